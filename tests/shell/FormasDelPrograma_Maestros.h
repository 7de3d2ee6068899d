#pragma once
// Forms of the program as it opens them on the demo folder: the masters the program consults (finishes, regroupings, sub-usages, countries, slats, guide rails, glazing-bead tables) and the finish dialogs of glazing bars and free materials
// (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"
#include "FormasDelPrograma_Diseno.h"
#include "FormasDelPrograma_Listados.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_common/Maestro.h"
#include "masters_profiles/Fichero_Barrotillos.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "report/PreparedPages.h"
#include "report_ui/ReportPreview.h"

namespace formas {

// The first row of a shown master's grid on page Pagina shown with its
// "Mostrar" (Prefijo_Grid, Prefijo_Button_Show).
inline std::function<void(TForm&)> MuestraFila(const char* pagina, const char* prefijo)
{
    return [pagina, prefijo](TForm& f) {
        const QByteArray p = prefijo;
        MuestraFila(pagina, (p + "_Grid").constData(), (p + "_Button_Show").constData())(f);
    };
}

// The demo's tables have no reducers and no curved beads: a table of them,
// as the catalogue writes it, written once.
inline const QString kTablaReductores = QStringLiteral("TJ-RED");

inline void EscribeTablaReductores()
{
    if (GeneralApollo::Apollo_Busca(&Data->Tabjunqu, QStringLiteral("COD"), Maestro_TablasJunquillos().Clave(kTablaReductores)))
        return;
    TDatos_TablaJunquillos t;
    t.Codigo = kTablaReductores;
    t.Nombre = QStringLiteral("Reductores");
    t.TiposDisponibles[Datos::dejeReductor] = true;
    t.TiposDisponibles[Datos::dejeCurvoClipar90] = true;
    t.TiposDisponibles[Datos::dejeCurvoGrapa45] = true;
    t.EspacioTotal = 30;
    t.EspacioSilicona = 2;
    t.JunquillosReductores_Add(6, Demo::kJunquilloPR, Demo::kTapajuntasPR);
    t.JunquillosReductores_Add(4, Demo::kInversoraPR, QString());
    t.JunquillosCurvosDeClipar_Add(6, Demo::kJunquilloPR);
    t.JunquillosCurvosDeGrapa_Add(6, Demo::kJunquilloPR);
    t.Items_Calc();
    t.SaveTo_Database(true);
    Data->TabjunquAUX.Refresh();
}

// A glazing-bead table's row dialog, from the record form of table Tabla.
inline FormFitCase FilaDeJunquillos(const char* forma, const char* pagina, const char* prefijo,
                                    const QString& tabla = Demo::kTablaJunquillosPR)
{
    return {forma,
            [tabla] {
                if (tabla == kTablaReductores)
                    EscribeTablaReductores();
                Menu("Menu_Fic_TabJunquillos")();
            },
            {{QStringLiteral("Fichero_TablasJunquillos_Form"),
              [tabla](TForm& f) {
                  GeneralApollo::Apollo_Busca(&Data->Tabjunqu, QStringLiteral("COD"), Maestro_TablasJunquillos().Clave(tabla));
                  Pulsa(f, "Button_Show");
              }},
             {QStringLiteral("Fichero_TablasJunquillos_Edit_Form"), MuestraFila(pagina, prefijo)}}};
}

// A set's accessory (slats, guide rails), from its record form's grid.
inline FormFitCase AccesorioDeConjunto(const char* forma, const char* entrada, const char* browse, const char* ficha)
{
    return {forma,
            Menu(entrada),
            {{QLatin1String(browse), Boton("Button_Show")},
             {QLatin1String(ficha), [](TForm& f) {
                  EditaOAnyade(f, "GridAccesorios", "Grid_Button_Show", "Grid_Button_Show");
              }}}};
}

// A click, as the user clicks it, on the first view of the preview whose
// click code starts with Codigo and names something (page by page).
inline void PulsaEnlace(TForm& f, const char* codigo)
{
    auto* v = f.findChild<GlobalFastReport::TReportPreview_View*>();
    if (!v)
        return;
    for (int pagina = 0; pagina < v->PageCount(); ++pagina) {
        v->GoToPage(pagina);
        QApplication::processEvents();
        const QRect r = v->viewport()->rect();
        for (int y = r.top(); y < r.bottom(); y += 3)
            for (int x = r.left(); x < r.right(); x += 6)
                if (const report::TPrimitive* p = v->ItemAt({x, y}, true);
                    p && p->ClickCode.startsWith(QLatin1String(codigo)) && p->ClickCode.size() > int(qstrlen(codigo))
                    && !p->ClickCode.mid(int(qstrlen(codigo))).trimmed().isEmpty()) {
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, {x, y});
                    QApplication::processEvents();
                    return;
                }
    }
}

// Text typed into box Caja of a form and the box left with Tab.
inline void Teclea(TForm& f, const char* caja, const QString& texto)
{
    TecleaDesconocido(f, caja, texto.toUtf8().constData());
}

// The record form of a master with finishes: a new record, as the user adds
// it (its code, name and supplier, the rest as it proposes), saved; a
// record modified, its finishes' first row edited (added when none).
inline void FichaConAcabados(TForm& f)
{
    auto* codigo = f.findChild<QLineEdit*>(QStringLiteral("EdCodigo"));
    if (codigo && !codigo->isReadOnly()) {
        Teclea(f, "EdCodigo", QStringLiteral("PRUEBA"));
        Teclea(f, "EdNombre", QStringLiteral("Prueba"));
        Teclea(f, "EdProveedor", Demo::kProveedorHerrajes);
        Pulsa(f, "Button_Save");
        return;
    }
    EditaOAnyade(f, "Grid", "Grid_Button_Edit", "Grid_Button_Add");
}

// The code of the record the probes of a master empty in the demo add.
inline const QString kCodigoNuevo = QStringLiteral("NUEVO");

// The record form of a master empty in the demo: a new record while it has
// none, given a code, a name and a supplier (the proposed one is not in the
// demo) as it opens, so that what is typed is stored; then the record the
// browse stands on modified, where what was stored is looked for.
inline FormFitCase FichaNueva(const char* forma, const char* entrada, const char* browse)
{
    FormFitCase c{forma, Menu(entrada),
                  {{QLatin1String(browse), [](TForm& f) {
                        auto* g = f.findChild<QAbstractItemView*>(QStringLiteral("Grid"));
                        const bool vacio = g && g->model() && g->model()->rowCount() == 0;
                        Pulsa(f, vacio ? "Button_Add" : "Button_Edit");
                    }}}};
    c.Fill = [](TForm& f) {
        auto* codigo = f.findChild<QLineEdit*>(QStringLiteral("EdCodigo"));
        if (!codigo || codigo->isReadOnly() || !codigo->text().trimmed().isEmpty())
            return;
        Teclea(f, "EdCodigo", kCodigoNuevo);
        Teclea(f, "EdNombre", QStringLiteral("Nuevo"));
        Teclea(f, "EdProveedor", Demo::kProveedorHerrajes);
    };
    return c;
}

// A new finish row is saved once it names a finish: the demo's white.
inline void AcabadoDeFila(TForm& f)
{
    auto* acabado = f.findChild<QLineEdit*>(QStringLiteral("EdAcabado"));
    if (acabado && !acabado->isReadOnly() && acabado->isEnabled() && acabado->text().trimmed().isEmpty())
        Teclea(f, "EdAcabado", Demo::kAcabadoBlanco);
}

// A finish of a master empty in the demo, as the user first reaches it: a
// record added, then modified, a finish added to it.
inline FormFitCase AcabadoNuevo(const char* forma, const char* entrada, const char* browse, const char* ficha)
{
    FormFitCase c{forma,
                  Menu(entrada),
                  {{QLatin1String(browse),
                    [](TForm& f) {
                        if (auto* g = f.findChild<QAbstractItemView*>(QStringLiteral("Grid"));
                            g && g->model() && g->model()->rowCount() == 0)
                            Pulsa(f, "Button_Add");
                        Pulsa(f, "Button_Edit");
                    }},
                   {QLatin1String(ficha), FichaConAcabados}}};
    c.Fill = AcabadoDeFila;
    return c;
}

// A finish stored before, edited again: a record with one finish, written
// once as the demo writes its masters; the record modified from its browse.
inline FormFitCase AcabadoGuardado(const char* forma, const TMaestro& (*maestro)(), const char* entrada, const char* browse,
                                   const char* ficha)
{
    static const QString kCodigo = QStringLiteral("CON-ACABADO");
    return {forma,
            [maestro, entrada] {
                const TMaestro& m = maestro();
                if (!GeneralApollo::Apollo_Busca(m.TablaPrincipal(), QStringLiteral("COD"), m.Clave(kCodigo))) {
                    Demo::Alta(*m.TablaPrincipal(), {{"CODIGO", kCodigo}, {"NOMBRE", QStringLiteral("Con un acabado")},
                                                     {"PROVEEDOR", Demo::kProveedorHerrajes}});
                    Demo::Alta(*m.TablaDetalle(), {{"CODIGO", kCodigo}, {"ACABADO", Demo::kAcabadoBlanco}});
                }
                Menu(entrada)();
            },
            {{QLatin1String(browse),
              [maestro](TForm& f) {
                  GeneralApollo::Apollo_Busca(maestro().TablaPrincipal(), QStringLiteral("COD"), maestro().Clave(kCodigo));
                  Pulsa(f, "Button_Edit");
              }},
             {QLatin1String(ficha), FichaConAcabados}}};
}

inline const std::vector<FormFitCase>& FormasMaestros()
{
    static const std::vector<FormFitCase> formas = {
        // The masters shown from Ficheros > Materiales, and their records.
        {"Fichero_Acabados_Form", Menu("Menu_Fic_Acabados")},
        Ficha("Fichero_Acabados_Edit_Form", "Menu_Fic_Acabados", "Fichero_Acabados_Form", "Button_Show"),
        {"Fichero_Reagrupamientos_Form", Menu("Menu_Fic_Reagrupamientos")},
        {"Fichero_Subutilizaciones_Form", Menu("Menu_Fic_Subutilizaciones")},
        {"Fichero_Lamas_Form", Menu("Menu_Fic_Lamas")},
        Ficha("Fichero_Lamas_Edit_Form", "Menu_Fic_Lamas", "Fichero_Lamas_Form", "Button_Show"),
        AccesorioDeConjunto("Fichero_Lamas_Edit_EditAccesorio_Form", "Menu_Fic_Lamas", "Fichero_Lamas_Form",
                            "Fichero_Lamas_Edit_Form"),
        {"Fichero_Fraileros_Form", Menu("Menu_Fic_Fraileros")},
        Ficha("Fichero_Fraileros_Edit_Form", "Menu_Fic_Fraileros", "Fichero_Fraileros_Form", "Button_Show"),
        AccesorioDeConjunto("Fichero_Fraileros_Edit_EditAccesorio_Form", "Menu_Fic_Fraileros",
                            "Fichero_Fraileros_Form", "Fichero_Fraileros_Edit_Form"),
        {"Fichero_TablasJunquillos_Form", Menu("Menu_Fic_TabJunquillos")},
        Ficha("Fichero_TablasJunquillos_Edit_Form", "Menu_Fic_TabJunquillos", "Fichero_TablasJunquillos_Form",
              "Button_Show"),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditJuntaInterna_Form", "PaginaParametros",
                         "JuntasInteriores"),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditJunquilloRecCli_Form", "PaginaJunquillos1",
                         "RectosDeClipar"),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditJunquilloReduct_Form", "PaginaJunquillos2", "Reductores",
                         kTablaReductores),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditJunquilloCurCli_Form", "PaginaJunquillos1", "CurvosDeClipar",
                         kTablaReductores),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditJunquilloCurGra_Form", "PaginaJunquillos2", "CurvosDeGrapa",
                         kTablaReductores),
        FilaDeJunquillos("Fichero_TablasJunquillos_Edit_EditElemento_Form", "PaginaElementos", "Elementos"),
        // The countries: a chooser, from a code no country has typed into
        // the customer's "País"; a country shown from it.
        {"Fichero_Paises_Form",
         Menu("Menu_Fic_Clientes"),
         {{QStringLiteral("Fichero_Clientes_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Clientes_Edit_Form"), [](TForm& f) { TecleaDesconocido(f, "EdPais", "QQ"); }}}},
        {"Fichero_Paises_Edit_Form",
         Menu("Menu_Fic_Clientes"),
         {{QStringLiteral("Fichero_Clientes_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Clientes_Edit_Form"), [](TForm& f) { TecleaDesconocido(f, "EdPais", "QQ"); }},
          {QStringLiteral("Fichero_Paises_Form"), Boton("Button_Show")}}},
        // A regrouping is shown from a listing's preview: a panel given one,
        // then the panels listed to the screen and its regrouping clicked.
        {"Fichero_Reagrupamientos_Edit_Form",
         [] {
             Menu("Menu_Fic_Paneles")();
             Menu("Menu_LisFic_Paneles")();
         },
         {{QStringLiteral("Fichero_Paneles_Form"), Boton("Button_Edit")},
          {QStringLiteral("Fichero_Paneles_Edit_Form"),
           [](TForm& f) {
               Teclea(f, "EdReagrupami", Demo::kReagrupaMontaje);
               Pulsa(f, "Button_Save");
           }},
          {QStringLiteral("Listado_Fichero_Paneles_Form"), ImprimeEnPantalla},
          {QStringLiteral("ReportPreview_Form"), [](TForm& f) { PulsaEnlace(f, "REAGRUP"); }}}},
        // The finishes of glazing bars and free materials, empty in the demo.
        AcabadoNuevo("Fichero_Barrotillos_Edit_EditAcabado_Form", "Menu_Fic_Barrotillos", "Fichero_Barrotillos_Form",
                     "Fichero_Barrotillos_Edit_Form"),
        AcabadoGuardado("Fichero_Barrotillos_Edit_EditAcabado_Form", &Maestro_Barrotillos, "Menu_Fic_Barrotillos",
                        "Fichero_Barrotillos_Form", "Fichero_Barrotillos_Edit_Form"),
        AcabadoNuevo("Fichero_MaterialesLibres_Edit_EditAcabado_Form", "Menu_Fic_Libres",
                     "Fichero_MaterialesLibres_Form", "Fichero_MaterialesLibres_Edit_Form"),
        AcabadoGuardado("Fichero_MaterialesLibres_Edit_EditAcabado_Form", &Maestro_MaterialesLibres, "Menu_Fic_Libres",
                        "Fichero_MaterialesLibres_Form", "Fichero_MaterialesLibres_Edit_Form"),
    };
    return formas;
}

} // namespace formas
