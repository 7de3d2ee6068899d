#pragma once
// The structure editor's design and cut-list dialogs and the profile record's
// dialogs, as the program opens them on the demo folder: appended to the
// program's table (FormasDelPrograma.h, whose helpers they use).
#include "FormasDelPrograma.h"
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QTreeView>

namespace formas {

// The design page of the line editor in the mode of button Modo.
inline void Disenyo(TForm& f, const char* modo)
{
    Pagina(f, "Dise_Pagina");
    Pulsa(f, modo);
}

// A click on the first dimension's handle of the design, where the drawing
// has it now (a dimension changed moves it), as the user clicks it; the
// handle dragged first when Absoluta and the dimension is relative (a
// dragged dimension is absolute).
inline void PulsaCota(TForm& f, bool absoluta)
{
    Disenyo(f, "Dise_Button_Cotas");
    auto* panel = f.findChild<QWidget*>(QStringLiteral("Dise_PanelControl"));
    auto* c = panel ? panel->findChild<TEstructuraCtrl*>() : nullptr;
    if (!c)
        return;
    c->repaint();
    for (int i = 0; i < c->Display().ObjCount(); ++i)
        if (const GraphicObjects::TGORecObj& o = c->Display().Obj(i); o.ObjType == GraphicObjects::goObjSizer) {
            const GraphicObjects::TGORecObjSizer& s = o.Sizer;
            // The handle's line: at x along a vertical one, at y along a horizontal one.
            const QPoint p = s.Vertical ? c->PixelDeMundo(s.x, s.y + s.h / 2) : c->PixelDeMundo(s.x + s.w / 2, s.y);
            int E = 0, Z = 0, S = 0;
            RegionIdToEZS(s.SizerId, E, Z, S);
            const int k = c->Estructura()->Cotas().IndexOf(E, Z);
            if (absoluta && k >= 0 && c->Estructura()->Cotas().Items(k)->EsRelativa) {
                const QPoint q = p + (s.Vertical ? QPoint(20, 0) : QPoint(0, 20));
                QTest::mousePress(c, Qt::LeftButton, {}, p);
                QTest::mouseMove(c, q);
                QTest::mouseRelease(c, Qt::LeftButton, {}, q);
                QApplication::processEvents();
                PulsaCota(f, false);
                return;
            }
            QTest::mouseClick(c, Qt::LeftButton, {}, p);
            QApplication::processEvents();
            return;
        }
}

// The element dialog's values go to the element the design inserts next:
// after its OK the design (in the line editor, Caller) inserts as many
// divisions as the dialog showed.
inline QString DivisionesDelDisenyo(TForm* Caller, const QString& Box, const QString& Shown)
{
    if (!Caller || Box != QLatin1String("EdZonasNum"))
        return {};
    auto* panel = Caller->findChild<QWidget*>(QStringLiteral("Dise_PanelControl"));
    auto* c = panel ? panel->findChild<TEstructuraCtrl*>() : nullptr;
    if (!c)
        return QStringLiteral("the line editor has no design to look in");
    const std::optional<double> mostrado = test::probe::Number(Shown);
    if (!mostrado || *mostrado != double(c->DisInsZonasCount))
        return QStringLiteral("the design inserts %1 divisions").arg(c->DisInsZonasCount);
    return {};
}

// The cut list's page of the line editor in the mode of button Modo, its
// first row shown.
inline std::function<void(TForm&)> Despiece(const char* modo)
{
    return [modo](TForm& f) {
        Pagina(f, "Desp_Pagina");
        Pulsa(f, modo);
        EditaOAnyade(f, "Desp_Grid", "Desp_Button_Show", "Desp_Button_Show");
    };
}

// A code the catalogue lacks typed into box Caja of a form, and the box left
// as the user leaves it: the form offers its chooser.
inline void TecleaDesconocido(TForm& f, const char* caja, const char* codigo)
{
    auto* e = f.findChild<QLineEdit*>(QLatin1String(caja));
    if (!e || !e->isVisible() || !e->isEnabled())
        return;
    // On a window system the keys go to the active window only.
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, QLatin1String(codigo));
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}

// The profile Codigo shown from its browse.
inline std::function<void(TForm&)> MuestraPerfil(const char* codigo)
{
    return [codigo](TForm& f) {
        GeneralApollo::Apollo_Busca(&Data->Perfiles, QStringLiteral("COD"),
                                    General::Str_PadRight(QLatin1String(codigo), 13));
        Pulsa(f, "Button_Show");
    };
}

// The first row of a list, or the first leaf of a tree (its branches
// opened), clicked; then Mostrar.
inline void PrimeraHoja(TForm& f, const char* lista, const char* mostrar)
{
    auto* v = f.findChild<QAbstractItemView*>(QLatin1String(lista));
    auto* arbol = qobject_cast<QTreeView*>(v);
    if (!arbol) {
        EditaOAnyade(f, lista, mostrar, mostrar);
        return;
    }
    arbol->expandAll();
    QModelIndex i = arbol->model()->index(0, 0);
    while (i.isValid() && arbol->model()->hasChildren(i))
        i = arbol->model()->index(0, 0, i);
    if (!i.isValid())
        return;
    arbol->scrollTo(i);
    QApplication::processEvents();
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualRect(i).center());
    QApplication::processEvents();
    Pulsa(f, mostrar);
}

// A dialog of the record form of a profile (the frame's: a drawing, points,
// finishes and accessories; the sash's: a profile it brings), opened from
// its list or tree by Mostrar; Pagina is the page the list is on.
inline FormFitCase DesdePerfil(const char* forma, const char* pagina, const char* lista, const char* mostrar,
                               const char* perfil = "PR60-M")
{
    return {forma,
            Menu("Menu_Fic_Perfiles"),
            {{QStringLiteral("Fichero_Perfiles_Form"), MuestraPerfil(perfil)},
             {QStringLiteral("Fichero_Perfiles_Edit_Form"),
              [pagina, lista, mostrar](TForm& f) {
                  Pagina(f, pagina);
                  PrimeraHoja(f, lista, mostrar);
              }}},
            false};
}

// A form opened from the profile dialog of the line editor of V2H-PR60 (its
// first profile): Paso opens it.
inline FormFitCase DesdeContenidoPerfil(const char* forma, std::function<void(TForm&)> paso)
{
    return {forma,
            Menu("Menu_Fic_Estructuras"),
            {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura("V2H-PR60")},
             {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Contenido("Cont_Ctrl_Button_Perfiles1")},
             {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form"), std::move(paso)}},
            false};
}

inline const std::vector<FormFitCase>& FormasDelDisenyo()
{
    static const std::vector<FormFitCase> formas = {
        // The cut list's rows, shown from the line editor's cut list (of
        // structures the probes before leave as the demo has them).
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form", "FIJO-MONT",
                        Despiece("Desp_Button_Perfiles"), false),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form", "FIJO-MONT",
                        Despiece("Desp_Button_Accesorios"), false),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form", "FIJO-MONT",
                        Despiece("Desp_Button_Paneles"), false),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form", "V2H-CAJON",
                        Despiece("Desp_Button_Cajones"), false),
        // The design's dimension (the transom of the fixed light) and the
        // element a tool inserts.
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form", "FIJO-MONT",
                        [](TForm& f) { PulsaCota(f, false); }),
        DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form", "FIJO-MONT",
                        [](TForm& f) { PulsaCota(f, true); }),
        [] {
            FormFitCase c = DesdeEstructura("DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form", "FIJO-MONT",
                                            [](TForm& f) { Disenyo(f, "Dise_Button_DivisorH"); }, false);
            c.Made = DivisionesDelDisenyo;
            return c;
        }(),
        // The profile record form, shown, and its lists' rows.
        Ficha("Fichero_Perfiles_Edit_Form", "Menu_Fic_Perfiles", "Fichero_Perfiles_Form", "Button_Show"),
        DesdePerfil("Fichero_Perfiles_Edit_EditAcabado_Form", "PagGeneral", "Acabados_Grid", "Acabados_Button_Show"),
        DesdePerfil("Fichero_Perfiles_Edit_EditUtilizacion_Form", "PagGeneral", "Utilizaciones_Grid",
                    "Utilizaciones_Button_Show"),
        DesdePerfil("Fichero_Perfiles_Edit_EditPerfil_Form", "PagPerfiles", "Perfiles_Tree", "Perfiles_Button_Show",
                    "PR60-H"),
        DesdePerfil("Fichero_Perfiles_Edit_EditAccesorio_Form", "PagAccesorios", "Accesorios_Tree",
                    "Accesorios_Button_Show"),
        DesdePerfil("Fichero_Perfiles_Edit_EditPunto_Form", "PagPuntos", "Puntos_Tree", "Puntos_Button_Show"),
        // The profile's section drawing, shown from its picture.
        {"Fichero_Perfiles_Edit_EditDibujo_Form",
         Menu("Menu_Fic_Perfiles"),
         {{QStringLiteral("Fichero_Perfiles_Form"), MuestraPerfil("PR60-M")},
          {QStringLiteral("Fichero_Perfiles_Edit_Form"),
           [](TForm& f) {
               Pagina(f, "PagGeneral");
               Pulsa(f, "DibBmp_Button_Show");
           }}},
         false},
        // The profile choosers of the line editor's profile dialog: a profile
        // the catalogue lacks, a usage the profile lacks.
        DesdeContenidoPerfil("Fichero_PerfilesDeUtilizacion_Form",
                             [](TForm& f) { TecleaDesconocido(f, "EdPerfil", "NOEXISTE"); }),
        DesdeContenidoPerfil("Fichero_PerfilYSusUtilizaciones_Form",
                             [](TForm& f) { TecleaDesconocido(f, "EdSubutilizacion", "ZZ"); }),
    };
    return formas;
}

} // namespace formas
