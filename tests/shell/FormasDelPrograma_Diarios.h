#pragma once
// Forms of the program as it opens them on the demo folder: the document
// editor's cost and amount windows, its offer and bar-optimisation views and
// the panels' cut-list row (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"
#include "demo/Demo_Codigos.h"
#include "structure_editor/design/EstructuraCtrl.h"

namespace formas {

// A click at (X, Y) mm of the structure on the drawing the line editor's
// widget Panel holds, as the user clicks it.
inline void PulsaDibujo(TForm& f, const char* panel, double x, double y)
{
    auto* p = f.findChild<QWidget*>(QLatin1String(panel));
    auto* c = p ? p->findChild<TEstructuraCtrl*>() : nullptr;
    if (!c)
        return;
    c->repaint();
    const QPoint punto = c->PixelDeMundo(x, y);
    QTest::mouseMove(c, punto);
    QTest::mouseClick(c, Qt::LeftButton, {}, punto);
    QApplication::processEvents();
}

// The first row of a grid with a cell that reads Codigo clicked, then
// Mostrar; false when no row has one.
inline bool MuestraCodigo(TForm& f, const char* grid, const QString& codigo, const char* mostrar)
{
    auto* g = f.findChild<talvex::TMyDrawGrid*>(QLatin1String(grid));
    const int columnas = g && g->model() ? g->model()->columnCount() : 0;
    for (int i = 0; g && i < g->LinesCount(); ++i)
        for (int c = 0; c < columnas; ++c) {
            if (g->CellText(i, c).trimmed() != codigo)
                continue;
            const QModelIndex m = g->model()->index(i, 0);
            g->scrollTo(m);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m).center());
            QApplication::processEvents();
            Pulsa(f, mostrar);
            return true;
        }
    return false;
}

// The row of the line editor's cut list of the panel the line was given,
// shown; false when it has none.
inline bool MuestraPanel(TForm& f)
{
    Pagina(f, "Desp_Pagina");
    Pulsa(f, "Desp_Button_Paneles");
    return MuestraCodigo(f, "Desp_Grid", talvex::Demo::kPanel, "Desp_Button_Show");
}

// In the line editor, the fill at (X, Y) mm made a panel as the user makes
// it: the fill deleted on the design, a fill put in its place (DisenyoPanel
// chooses a panel), the panel's code chosen on the contents (CodigoPanel);
// then calculated.
inline void PonPanel(TForm& f, double x, double y)
{
    Pagina(f, "Dise_Pagina");
    Pulsa(f, "Dise_Button_Delete");
    PulsaDibujo(f, "Dise_PanelControl", x, y);
    Pulsa(f, "Dise_Button_Relleno");
    PulsaDibujo(f, "Dise_PanelControl", x, y);
    Pagina(f, "Cont_Pagina");
    Pulsa(f, "Cont_Ctrl_Button_Paneles");
    PulsaDibujo(f, "Cont_Ctrl_Panel", x, y);
    Pulsa(f, "Button_Calc");
}

inline std::pair<QString, std::function<void(TForm&)>> DisenyoPanel()
{
    return {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form"), [](TForm& f) {
                Pulsa(f, "EdTipo_Panel");
                Pulsa(f, "Button_Save");
            }};
}

inline std::pair<QString, std::function<void(TForm&)>> CodigoPanel()
{
    return {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form"), [](TForm& f) {
                TecleaDesconocido(f, "EdCodigo", qPrintable(talvex::Demo::kPanel));
                Pulsa(f, "Button_Save");
            }};
}

inline const std::vector<FormFitCase>& FormasDiarios()
{
    static const std::vector<FormFitCase> formas = {
        // The costs and amounts by category of the document, from its editor,
        // and of a line, from the line editor.
        DesdeDocumento("DiarioPresupuestos_Edit_CostesEImportes_Form", talvex::Demo::kPresupuestoNoPendiente,
                       Boton("Button_Importes"), false),
        {"DiarioPresupuestos_Edit_Linea_CostesEImportes_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"), Lineas("Lineas_ButtonEdit")},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"), Boton("Dat1_Button_Importes")}},
         false},
        // The views of the editor's optimisation and offers pages (the bars
        // of a quote no probe before changes: the concept lines added to
        // 2026/00003 leave it to calculate, its bars gone).
        DesdeDocumento("DiarioPresupuestos_Edit_EditOptimizacionBarra_Form", talvex::Demo::kPresupuestoServido,
                       MuestraFila("PagOptimizacion", "Optimizacion_Grid", "Optimizacion_Button_Show"), false),
        // No accessory of the demo has an offer: the frame's square ESC-M
        // given one (ESC-H from one unit) in its record form, then the quote
        // not yet calculated calculated and its first offer shown (the quote
        // is left unsaved).
        {"DiarioPresupuestos_Edit_EditOferta_Form",
         [] {
             Menu("Menu_Fic_Accesorios")();
             Menu("Menu_Dia_Presupuestos")();
         },
         {{QStringLiteral("Fichero_Accesorios_Form"),
           [](TForm& f) {
               GeneralApollo::Apollo_Busca(&Data->Accesori, QStringLiteral("COD"),
                                           General::Str_PadRight(QStringLiteral("ESC-M"), 13));
               Pulsa(f, "Button_Edit");
           }},
          {QStringLiteral("Fichero_Accesorios_Edit_Form"),
           [](TForm& f) {
               TecleaDesconocido(f, "EdOfertUdCo1", "ESC-H");
               TecleaDesconocido(f, "EdOfertUdUd1", "1");
               Pulsa(f, "Button_Save");
           }},
          {QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoSinCalcular)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"),
           [](TForm& f) {
               Pulsa(f, "Button_Calc");
               MuestraFila("PagOfertas", "Ofertas_Grid", "Ofertas_Button_Show")(f);
           }}},
         false},
        // A row of kind "Panel" of the cut list opens it (a glass row opens
        // the glass's), and no structure of the demo has a panel (CELOSIA's
        // slats give profiles and accessories): the lower light of FIJO-MONT
        // made a panel in its line editor; the structure is left unsaved.
        {"DiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form",
         Menu("Menu_Fic_Estructuras"),
         {{QStringLiteral("Fichero_Estructuras_Form"), EditaEstructura("FIJO-MONT")},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"),
           [](TForm& f) {
               PonPanel(f, 500, 500);
               MuestraPanel(f);
           }},
          DisenyoPanel(),
          CodigoPanel()},
         false},
        // Its costs show once the document is calculated: the left sash's
        // light of the line of a quote made a panel, the line saved, the
        // quote calculated, then the line edited again.
        {"DiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form",
         Menu("Menu_Dia_Presupuestos"),
         {{QStringLiteral("DiarioPresupuestos_Form"), EditaPresupuesto(talvex::Demo::kPresupuestoSinCalcular)},
          {QStringLiteral("DiarioPresupuestos_Edit_Form"),
           [](TForm& f) {
               Lineas("Lineas_ButtonEdit")(f);
               Pulsa(f, "Button_Calc");
               Lineas("Lineas_ButtonEdit")(f);
           }},
          {QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"),
           [](TForm& f) {
               if (MuestraPanel(f))
                   return;
               PonPanel(f, 300, 600);
               Pulsa(f, "Button_Save");
           }},
          DisenyoPanel(),
          CodigoPanel()},
         false},
    };
    return formas;
}

} // namespace formas
