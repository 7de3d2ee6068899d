#pragma once
// The program's forms as the program opens them on the demo folder, the
// program started as the superuser (DemoPrograma): from the menu entry, then
// through the forms on the way (a browse's Edit on its first record, a
// document's line, a line editor's button).  The fit check and the form
// prober both run this one table.
#include "../controls/FormFitTestSupport.h"

#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/FormRuntime.h"
#include "demo/Demo_Diarios.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "shell/Main.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "platform/db/Field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <vector>

namespace formas {

using talvex::TForm;
using talvex::test::FormFitCase;

// A button of a form on the way pressed, as the user presses it.
inline void Pulsa(TForm& f, const char* nombre)
{
    auto* b = f.findChild<QWidget*>(QLatin1String(nombre));
    if (qEnvironmentVariableIsSet("TALVEX_PROBE_TRAZA"))
        qInfo("pulsa %s: %d %d %d", nombre, b != nullptr, b && b->isEnabled(), b && b->isVisible());
    if (b && b->isEnabled() && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        QApplication::processEvents();
    }
}

inline std::function<void()> Menu(const char* entrada)
{
    return [entrada] { talvex::Main::MainMenu_Accion(QLatin1String(entrada), true); };
}

inline std::function<void(TForm&)> Boton(const char* nombre)
{
    return [nombre](TForm& f) { Pulsa(f, nombre); };
}

// A master's record form opened from its browse to modify the record the
// browse stands on.
inline FormFitCase Ficha(const char* forma, const char* entrada, const char* browse, const char* editar = "Button_Edit")
{
    return {forma, Menu(entrada), {{QLatin1String(browse), Boton(editar)}}};
}

// A page of a tab widget shown, as a click on its tab shows it.
inline void Pagina(TForm& f, const char* pagina)
{
    if (auto* p = f.findChild<QWidget*>(QLatin1String(pagina)))
        for (QWidget* w = p->parentWidget(); w; w = w->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(w)) {
                t->setCurrentWidget(p);
                QApplication::processEvents();
                break;
            }
}

// The first button of the list that can be pressed.
inline void PulsaUno(TForm& f, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (auto* b = f.findChild<QWidget*>(QLatin1String(n)); b && b->isEnabled() && b->isVisible()) {
            Pulsa(f, n);
            return;
        }
}

// The first row of a grid clicked, then Edit; Add when it has none.
inline void EditaOAnyade(TForm& f, const char* grid, const char* editar, const char* anyadir)
{
    auto* g = f.findChild<QAbstractItemView*>(QLatin1String(grid));
    auto* d = qobject_cast<talvex::TMyDrawGrid*>(g);
    const int filas = d ? d->LinesCount() : g && g->model() ? g->model()->rowCount() : 0;
    if (filas == 0) {
        Pulsa(f, anyadir);
        return;
    }
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QApplication::processEvents();
    Pulsa(f, editar);
}

// The catalogue structure Codigo modified from its browse.
inline std::function<void(TForm&)> EditaEstructura(const char* codigo)
{
    return [codigo](TForm& f) {
        GeneralApollo::Apollo_Busca(&Data->Estructu, QStringLiteral("COD"),
                                    General::Str_PadRight(QLatin1String(codigo), 15));
        Pulsa(f, "Button_Edit");
    };
}

// A quote of the demo modified from the journal's browse.
inline std::function<void(TForm&)> EditaPresupuesto(const QString& numero)
{
    return [numero](TForm& f) {
        GeneralApollo::Apollo_Busca(talvex::Global::Diario_TablaCabecera(talvex::Datos::dd_Presupuestos), QStringLiteral("NUM"),
                                    talvex::Global::Diario_ClaveCabecera(numero, 0, talvex::Datos::dd_Presupuestos));
        Pulsa(f, "Button_Edit");
    };
}

// A form opened from the line editor of catalogue structure Codigo: Paso
// opens it from the editor.
inline FormFitCase DesdeEstructura(const char* forma, const char* codigo, std::function<void(TForm&)> paso,
                                   bool guarda = true)
{
    return {forma,
            Menu("Menu_Fic_Estructuras"),
            {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura(codigo)},
             {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), std::move(paso)}},
            guarda};
}

// The contents page of the line editor in a kind's mode, its grid's first
// row edited (added when the kind has none).
inline std::function<void(TForm&)> Contenido(const char* modo)
{
    return [modo](TForm& f) {
        Pagina(f, "Cont_Pagina");
        Pulsa(f, modo);
        EditaOAnyade(f, "Cont_Grid", "Cont_Grid_Button_Edit", "Cont_Grid_Button_Add");
    };
}

// A form opened from the editor of a quote of the demo: Paso opens it.
inline FormFitCase DesdeDocumento(const char* forma, const QString& numero, std::function<void(TForm&)> paso,
                                  bool guarda = true)
{
    return {forma,
            Menu("Menu_Dia_Presupuestos"),
            {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(numero)},
             {QStringLiteral("DiarioPresupuestos_Edit_Form"), std::move(paso)}},
            guarda};
}

// A form opened from a journal's browse by one of its buttons.
inline FormFitCase DesdeDiario(const char* forma, const char* entrada, const char* boton, bool guarda = false)
{
    return {forma, Menu(entrada), {{QStringLiteral("DiarioPresupuestos_Form"), Boton(boton)}}, guarda};
}

// The lines page of the document editor, its first line taken by Boton.
inline std::function<void(TForm&)> Lineas(const char* boton)
{
    return [boton](TForm& f) {
        Pagina(f, "PagLineas");
        EditaOAnyade(f, "Lineas_Grid", boton, boton);
    };
}

inline const std::vector<FormFitCase>& FormasDelPrograma()
{
    static const std::vector<FormFitCase> formas = {
        Ficha("Fichero_Cajones_Edit_Form", "Menu_Fic_Cajones", "Fichero_Cajones_Form"),
        Ficha("Fichero_Paneles_Edit_Form", "Menu_Fic_Paneles", "Fichero_Paneles_Form"),
        Ficha("Fichero_Series_Edit_Form", "Menu_Fic_Series", "Fichero_Series_Form"),
        Ficha("Fichero_Conceptos_Edit_Form", "Menu_Fic_Conceptos", "Fichero_Conceptos_Form"),
        Ficha("Fichero_Accesorios_Edit_Form", "Menu_Fic_Accesorios", "Fichero_Accesorios_Form"),
        Ficha("Fichero_Clientes_Edit_Form", "Menu_Fic_Clientes", "Fichero_Clientes_Form"),
        Ficha("Fichero_Proveedores_Edit_Form", "Menu_Fic_Proveedores", "Fichero_Proveedores_Form"),
        Ficha("Fichero_Operarios_Edit_Form", "Menu_Fic_Operarios", "Fichero_Operarios_Form"),
        {"DiarioPresupuestos_Edit_LineaEstructura_Form",
         Menu("Menu_Fic_Estructuras"),
         {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura("V2H-PR60")}}},
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form", "V2H-PR60",
                        Boton("Dat0_Button_Vidrio")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_Cargar_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Dise_Pagina");
                            Pulsa(f, "Dise_Button_Load");
                        },
                        false),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_Modulos_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Dise_Pagina");
                            Pulsa(f, "Dise_Button_Modulos");
                        }),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Perfiles1")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Perfiles2")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Accesorios")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form", "V2H-PR60",
                        Contenido("Cont_Ctrl_Button_Paneles")),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form", "V2H-CAJON",
                        Contenido("Cont_Ctrl_Button_Cajones")),
        DesdeEstructura("DiarioPresupuestos_Edit_EditMaterialExtra_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Mate_Pagina");
                            EditaOAnyade(f, "Mate_Grid", "Mate_Button_Edit", "Mate_Button_Add");
                        }),
        DesdeEstructura("DiarioPresupuestos_Edit_EditConcepto_Form", "V2H-PR60",
                        [](TForm& f) {
                            Pagina(f, "Conc_Pagina");
                            EditaOAnyade(f, "Conc_Grid", "Conc_Button_Edit", "Conc_Button_Add");
                        }),
        {"DiarioPresupuestos_Edit_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)}}},
        DesdeDocumento("DiarioPresupuestos_Edit_CopiarLinea_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Lineas("Lineas_ButtonUserF3"), false),
        DesdeDocumento("DiarioPresupuestos_Edit_LineaConceptoVisible_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Lineas("Lineas_ButtonUserF6"), false),
        DesdeDocumento("DiarioPresupuestos_Edit_BeneficioPorcentajes_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Boton("Button_PtjBeneficio")),
        DesdeDocumento("DiarioPresupuestos_Edit_DescuentoPorcentajes_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Boton("Button_PtjDescuento")),
        DesdeDocumento("DiarioPresupuestos_Edit_DespunteModo_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Boton("Button_Despunte")),
        DesdeDocumento("DiarioPresupuestos_Edit_EditCondicionProveedor_Form", talvex::Demo::kPresupuestoNoPendiente,
                       [](TForm& f) {
                           Pagina(f, "PagProveedores");
                           EditaOAnyade(f, "Proveedores_Grid", "Proveedores_ButtonEdit", "Proveedores_ButtonAdd");
                       }),
        // The hourly costs kept in the lines: the header's labour in the
        // lines, then a line's labour button.
        {"DiarioPresupuestos_Edit_LineaEstructura_CostesMano_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"),
           [](TForm& f) {
               if (auto* c = talvex::Global::Diario_TablaCabecera(talvex::Datos::dd_Presupuestos))
                   c->FieldByName(QStringLiteral("MANOQUE"))->SetAsInteger(talvex::Datos::dmodEnLineas);
               Lineas("Lineas_ButtonEdit")(f);
           }},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_CostesHoraMano")}}},
        {"DiarioPresupuestos_Edit_LineaEstructura_VidrioDef_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"), Lineas("Lineas_ButtonEdit")},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_Vidrio")}}},
        DesdeDiario("DiarioPresupuestos_Buscar_Form", "Menu_Dia_Presupuestos", "Button_UserF2"),
        DesdeDiario("DiarioPresupuestos_Copiar_Form", "Menu_Dia_Presupuestos", "Button_UserF5"),
        DesdeDiario("DiarioPresupuestos_ChangeColor_Form", "Menu_Dia_Presupuestos", "Button_UserF6"),
        DesdeDiario("DiarioPresupuestos_Facturar_Form", "Menu_Dia_Albaranes", "Button_UserF8"),
        DesdeDiario("DiarioPresupuestos_Pagar_Form", "Menu_Dia_Facturas", "Button_UserF11", true),
        Ficha("Fichero_Usuarios_Edit_Form", "Menu_Fic_Usuarios", "Fichero_Usuarios_Form", "ButtonEdit"),
        Ficha("Fichero_Vidrios_Edit_Form", "Menu_Fic_Vidrios", "Fichero_Vidrios_Form"),
        Ficha("Fichero_VidriosFam_Edit_Form", "Menu_Fic_VidriosFam", "Fichero_VidriosFam_Form"),
        {"Dlg_CopiarEnFichero_Form", Menu("Menu_Fic_Cajones"), {{QStringLiteral("Fichero_Cajones_Form"), Boton("Button_UserF3")}}, false},
        {"Dlg_ModificarCodigo_Form", Menu("Menu_Fic_Cajones"), {{QStringLiteral("Fichero_Cajones_Form"), Boton("Button_UserF4")}}, false},
        {"Opciones_Usuario_Form", Menu("Menu_Opc_Usuario")},
        {"Opciones_Programa_Form", Menu("Menu_Opc_Programa")},
    };
    return formas;
}

} // namespace formas
