// The line editor's four item grids: building them on their pages, their
// columns and texts, the cut figure, row selection, the operations and the
// focus frame.
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids.h"

#include "controls/dialogs/General_Dialogs.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Style.h"
#include "controls/drawing/ImageExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids_Reglas.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace talvex {

namespace LEGrids = DiarioPresupuestos_Edit_LineaEstructura_Grids;
using namespace Datos;

// ---- The dialogs table ----

namespace DiarioPresupuestos_Edit_LineaEstructura_Grids {
namespace {
// Holds only what SetDialogos installed. An empty entry means "use the default", which Dialogos
// resolves at each call.
TDialogos& dialogosGrids()
{
    static TDialogos d;
    return d;
}
} // namespace

// Replaces the whole table, not single entries: an entry left empty in the new table goes back to
// its default form. Passing the returned table in again restores the earlier state.
TDialogos SetDialogos(TDialogos Dialogos)
{
    return std::exchange(dialogosGrids(), std::move(Dialogos));
}

TDialogos Dialogos()
{
    // The defaults are filled into a copy, so the stored table keeps its empty entries and
    // SetDialogos returns exactly what was installed, without defaults mixed in.
    TDialogos d = dialogosGrids();
    if (!d.DespiecePer)
        d.DespiecePer = DiarioPresupuestos_Edit_LineaEstructura_DespiecePer::Abrir;
    if (!d.DespieceAcc)
        d.DespieceAcc = DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc::Abrir;
    if (!d.DespiecePan)
        d.DespiecePan = DiarioPresupuestos_Edit_LineaEstructura_DespiecePan::Abrir;
    if (!d.DespieceVid)
        d.DespieceVid = DiarioPresupuestos_Edit_LineaEstructura_DespieceVid::Abrir;
    if (!d.DespieceCaj)
        d.DespieceCaj = DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj::Abrir;
    if (!d.Material)
        d.Material = DiarioPresupuestos_Edit_EditMaterialExtra::Abrir;
    if (!d.Concepto)
        d.Concepto = DiarioPresupuestos_Edit_EditConcepto::Abrir;
    return d;
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_Grids

namespace {

// The operation number (0 Show, 1 Edit, 2 Add, 3 Delete) indexes these three arrays and the second
// dimension of FBotonesGrid, is the bit position in the operations mask and is cast to
// TMyDrawGrid_Operation. Reordering one of them alone would give a button the wrong picture, hint
// or action.
const char* const kGlyphOperacionLEG[] = {"BUTTON_SHOW", "BUTTON_EDIT", "BUTTON_ADD", "BUTTON_DELETE"};
const char* const kHintOperacionLEG[] = {"Pulse para mostrar (<Espacio>)", "Pulse para modificar (<Intro>)",
                                         "Pulse para añadir (<Ins>)", "Pulse para eliminar (<Supr>)"};
const char* const kNombreOperacionLEG[] = {"Show", "Edit", "Add", "Delete"};

// The read-only twin of each article kind's master.
db::TApolloTable* tablaArticuloLEG(TDatosArticulo_TipoExtendido Tipo)
{
    // Without the data store there is no table to search; MuestraArticulo takes nullptr as "no
    // article" and blanks its controls.
    if (!Data)
        return nullptr;
    switch (Tipo) {
    case dateMaterialLibre: return &Data->MateLibrAUX;
    case datePerfil: return &Data->PerfilesAUX;
    case dateAccesorio: return &Data->AccesoriAUX;
    case dateVidrio: return &Data->VidriosAUX;
    case datePanel: return &Data->PanelesAUX;
    case dateCajon: return &Data->CajonesAUX;
    case dateBarrotillo: return &Data->BarrotilAUX;
    case dateTablaJunquillos: return &Data->TabjunquAUX;
    case dateLamas: return &Data->LamasAUX;
    case dateFrailero: return &Data->FraileroAUX;
    case dateEstructura: return &Data->EstructuAUX;
    default: return nullptr;
    }
}

TMyDrawGrid_Columns columnasLEG(const std::vector<LEGrids::TColumna>& Columnas)
{
    // Hidden columns are carried over with their flag instead of being left out, so a column's
    // index in the grid stays its index in the rules, which the text and drawing events depend on.
    TMyDrawGrid_Columns r;
    r.reserve(Columnas.size());
    for (const LEGrids::TColumna& c : Columnas)
        r.push_back({c.Caption, c.Ancho, c.Alineacion, QString(), c.Visible, true});
    return r;
}

// A panel that frames a grid (its focus frame fills it): black while the grid
// has the focus.
TMyPanel* marcoLEG(QWidget* Parent, const QString& Nombre, QWidget*& Contenido)
{
    auto* p = new TMyPanel(Parent);
    p->setObjectName(Nombre);
    auto* l = new QVBoxLayout(p);
    // The two-pixel margin keeps the grid off the panel's edge, which leaves the frame visible
    // around it. The layout stays empty here; the grid is added to it later through
    // Marco->layout().
    l->setContentsMargins(2, 2, 2, 2);
    Contenido = p;
    return p;
}

} // namespace

// ---- Building ----

TMyButton* TDiarioPresupuestos_Edit_LineaEstructura_Form::BotonGrid(QWidget* Parent, const QString& Nombre,
                                                                   int Operacion, TMyDrawGrid* Grid)
{
    auto* b = new TMyButton(Parent);
    b->setObjectName(Nombre);
    General::MyStyle_LoadButton(b, QString::fromLatin1(kGlyphOperacionLEG[Operacion]), QString(), QString());
    EstructuraEditor::Hint(b, QString::fromUtf8(kHintOperacionLEG[Operacion]));
    b->setMinimumSize(36, 36);
    // The click goes through the grid's RunOperation instead of calling Grid_OnOperation directly,
    // so buttons use the grid's own entry point for operations.
    b->SetOnClick([Grid, Operacion] { Grid->RunOperation(TMyDrawGrid_Operation(Operacion)); });
    // The number is found by comparing Grid with the form's grid members, so the member must be
    // assigned before its bar is built. Otherwise the result is 0, the button is not registered
    // and ActualizaGrids can't enable or disable it.
    if (const int n = GridANumero(Grid))
        FBotonesGrid[size_t(n)][size_t(Operacion)] = b;
    return b;
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ConstruyeGrids()
{
    // Makes a grid inside a frame from marcoLEG and connects it to the form's shared handlers. The
    // handlers receive the grid itself and find out through GridANumero which of the four it is,
    // so one set serves them all.
    const auto nuevoGrid = [this](QWidget* Marco, const char* Nombre) {
        auto* g = new TMyDrawGrid(Marco);
        g->setObjectName(QString::fromLatin1(Nombre));
        g->Columns_Clear();
        g->SetLinesCount(0);
        g->SetEditMode(dgeemEditFull);
        // Only Show is allowed until ActualizaGrids sets the mask that fits the grid, the mode and
        // the editing state.
        g->SetOperationsOk(1u << dgeoShow);
        g->SetOnCellGet([this](TMyDrawGrid* s, int l, int c, QString& t) { Grid_OnCellGet(s, l, c, t); });
        g->SetOnLineSelect([this](TMyDrawGrid* s, int l) { Grid_OnLineSelect(s, l); });
        // Grid_OnOperation passes on exceptions from the editors after marking the change, so the
        // call is made inside Guard::run.
        g->SetOnOperation([this](TMyDrawGrid* s, TMyDrawGrid_Operation op, int l) {
            Guard::run([&] { Grid_OnOperation(s, int(op), l); });
        });
        new TFocusFrame(g, Marco, fflFill);
        // Rows as high as a line of text: the cut figure keeps its proportions.
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        // The header paints its own background; the frame shows only round the grid.
        QHeaderView* cabecera = g->horizontalHeader();
        QPalette pc = cabecera->palette();
        pc.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        cabecera->setPalette(pc);
        cabecera->setAutoFillBackground(true);
        g->UpdateAll();
        // Relies on the layout that marcoLEG gave the frame; a plain widget without a layout would
        // fail here.
        Marco->layout()->addWidget(g);
        return g;
    };
    // Builds a button row and returns both widget and layout, so the caller can append its own
    // buttons or spacing before placing it. Names combine prefix and operation: "Mate_" with
    // operation 2 gives "Mate_Button_Add". SoloShow stops the loop after operation 0.
    const auto barra = [this](QWidget* Parent, const QString& Prefijo, TMyDrawGrid* Grid, bool SoloShow) {
        auto* w = new QWidget(Parent);
        w->setObjectName(Prefijo + QStringLiteral("PanelBotones"));
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        for (int op = 0; op <= (SoloShow ? 0 : 3); ++op)
            l->addWidget(BotonGrid(w, Prefijo + QStringLiteral("Button_") + QString::fromLatin1(kNombreOperacionLEG[op]),
                                   op, Grid));
        // The fixed vertical policy holds the bar at its natural height, so extra room in the page
        // goes to the grid.
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return std::pair{w, l};
    };
    // Installed on the contents and cut-list grids only, the two with a cut figure. The cell text
    // and alignment arguments are ignored because Grid_OnCellDraw asks the grid for them when it
    // needs them.
    const auto dibuja = [this](TMyDrawGrid* s, int l, int c, const QString&, bool sel, QPainter& p, const QRect& r,
                               Qt::Alignment, bool& hecho) { Grid_OnCellDraw(s, l, c, sel, p, r, hecho); };

    // Contents: beside the view, with the article's name and picture.
    {
        // This panel must already have a QVBoxLayout, as the cast is unchecked. The other three
        // pages get their layout here and so must come without one.
        auto* l = static_cast<QVBoxLayout*>(Cont_Grid_Panel->layout());
        QWidget* marco = nullptr;
        marcoLEG(Cont_Grid_Panel, QStringLiteral("Cont_Grid_Marco"), marco);
        // The grid is created before its bar because the buttons need it, but the bar is added to
        // the layout first so that it appears on top. The other pages follow the same order.
        Cont_Grid = nuevoGrid(marco, "Cont_Grid");
        Cont_Grid->SetOnCellDraw(dibuja);
        auto [b, lb] = barra(Cont_Grid_Panel, QStringLiteral("Cont_Grid_"), Cont_Grid, false);
        lb->addStretch(1);
        l->addWidget(b);
        l->addWidget(marco, 1);
        Cont_Grid_Info = EstructuraEditor::Etiqueta(Cont_Grid_Panel, QStringLiteral("Cont_Grid_Info"), QString());
        Cont_Grid_Info->setFrameShape(QFrame::StyledPanel);
        // A minimum of one text line keeps the label from collapsing when the selected row has no
        // article name, which would make the grid above it jump.
        Cont_Grid_Info->setMinimumHeight(Cont_Grid_Info->fontMetrics().height() + 6);
        l->addWidget(Cont_Grid_Info);
        Cont_Grid_Imagen = new TMyImage(Cont_Grid_Panel);
        Cont_Grid_Imagen->setObjectName(QStringLiteral("Cont_Grid_Imagen"));
        Cont_Grid_Imagen->setProportional(true);
        Cont_Grid_Imagen->setCenter(true);
        Cont_Grid_Imagen->setFixedHeight(110);
        l->addWidget(Cont_Grid_Imagen);
        // The view three parts, the grid two.
        Cont_Splitter->setSizes({600, 400});
    }

    // Cut list: Show and the four kinds over the grid, the picture beside it.
    {
        auto* l = new QVBoxLayout(Desp_Pagina);
        l->setContentsMargins(2, 2, 2, 2);
        QWidget* marco = nullptr;
        marcoLEG(Desp_Pagina, QStringLiteral("Desp_Grid_Marco"), marco);
        Desp_Grid = nuevoGrid(marco, "Desp_Grid");
        Desp_Grid->SetOnCellDraw(dibuja);
        // Show is the only button made because Grid_OnOperation refuses every other operation on
        // the cut list. The remaining entries of this grid in FBotonesGrid are therefore never
        // filled by this bar.
        auto [b, lb] = barra(Desp_Pagina, QStringLiteral("Desp_"), Desp_Grid, true);
        lb->addSpacing(8);
        static const TBotonDef kDesp[] = {
            {41, "Perfiles", "Per", "BUTTON_CONTENIDO_MODOPERFILES1", "Pulse para poner el modo perfiles"},
            {42, "Accesorios", "Acc", "BUTTON_CONTENIDO_MODOACCESORIOS", "Pulse para poner el modo accesorios"},
            {43, "Paneles", "Vid", "BUTTON_CONTENIDO_MODOPANELES", "Pulse para poner el modo paneles"},
            {44, "Cajones", "Caj", "BUTTON_CONTENIDO_MODOCAJONES", "Pulse para poner el modo cajones"},
        };
        for (const TBotonDef& d : kDesp)
            lb->addWidget(NuevoBoton(b, QStringLiteral("Desp_Button_"), d));
        lb->addStretch(1);
        l->addWidget(b);
        auto* fila = new QHBoxLayout;
        // Only the grid has a stretch factor; the picture keeps its 200 pixels, so widening the
        // page widens the grid alone.
        fila->addWidget(marco, 1);
        Desp_Imagen = new TMyImage(Desp_Pagina);
        Desp_Imagen->setObjectName(QStringLiteral("Desp_Imagen"));
        Desp_Imagen->setProportional(true);
        Desp_Imagen->setCenter(true);
        Desp_Imagen->setFixedWidth(200);
        fila->addWidget(Desp_Imagen, 0, Qt::AlignTop);
        l->addLayout(fila, 1);
    }

    // Extra materials and concepts: the bar over the grid.
    const auto lista = [&](QWidget* Pagina, const QString& Prefijo, const char* Nombre, TMyDrawGrid*& Grid) {
        auto* l = new QVBoxLayout(Pagina);
        l->setContentsMargins(2, 2, 2, 2);
        QWidget* marco = nullptr;
        marcoLEG(Pagina, Prefijo + QStringLiteral("Grid_Marco"), marco);
        // Grid is a reference to the form's member, so this assignment already makes the grid
        // known to GridANumero when barra registers the buttons on the next line.
        Grid = nuevoGrid(marco, Nombre);
        auto [b, lb] = barra(Pagina, Prefijo, Grid, false);
        lb->addStretch(1);
        l->addWidget(b);
        l->addWidget(marco, 1);
    };
    lista(Mate_Pagina, QStringLiteral("Mate_"), "Mate_Grid", Mate_Grid);
    lista(Conc_Pagina, QStringLiteral("Conc_"), "Conc_Grid", Conc_Grid);
}

// ---- Numbers ----

int TDiarioPresupuestos_Edit_LineaEstructura_Form::GridANumero(const QObject* Grid) const
{
    // Needed before the search: a member grid that has not been built is also null and would match
    // a null argument. The answer 0 means "none of the four".
    if (!Grid)
        return 0;
    // Counts from gContenido to gConceptos, so the grid numbers must stay consecutive and
    // NumeroAGrid must know each of them.
    for (int n = LEGrids::gContenido; n <= LEGrids::gConceptos; ++n)
        if (NumeroAGrid(n) == Grid)
            return n;
    return 0;
}

TMyDrawGrid* TDiarioPresupuestos_Edit_LineaEstructura_Form::NumeroAGrid(int Numero) const
{
    switch (Numero) {
    case LEGrids::gContenido: return Cont_Grid;
    case LEGrids::gDespiece: return Desp_Grid;
    case LEGrids::gMateriales: return Mate_Grid;
    case LEGrids::gConceptos: return Conc_Grid;
    default: return nullptr;
    }
}

// ---- Refresh ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ActualizaGrids(const std::vector<int>& Grids, bool Reconstruir,
                                                                  int Linea)
{
    // An empty list stands for all four grids. Linea applies to every grid handled in the call, so
    // a caller that wants one row selected names that grid, as OperacionMaterialOConcepto does.
    const std::vector<int> todos = Grids.empty() ? std::vector<int>{1, 2, 3, 4} : Grids;
    LEGrids::TEstadoColumnas e;
    // Without a structure the columns are chosen as for one that is not costed.
    e.CalcPresupOk = FEstructura && FEstructura->CalcPresupOk();
    e.Costes = Global::Permiso(7);
    e.MateMostrarCalculos = FMateriales_MostrarCalculos;
    e.MateIncluirBeneficio = FMateriales_IncluirBeneficio;
    e.ConcMostrarCalculos = FConceptos_MostrarCalculos;
    e.ConcIncluirBeneficio = FConceptos_IncluirBeneficio;
    for (int n : todos) {
        TMyDrawGrid* g = NumeroAGrid(n);
        if (!g)
            continue;
        const auto grid = LEGrids::TGrid(n);
        const unsigned ops = LEGrids::OperacionesGrid(grid, Editable(), FModoContenidoCon);
        // Grid and buttons take the same mask, so they can't disagree about what is allowed. With
        // mask 5, binary 0101, bits 0 and 2 are set: Show and Add are enabled, Edit and Delete are
        // not.
        g->SetOperationsOk(ops);
        for (int op = 0; op < 4; ++op)
            if (TMyButton* b = FBotonesGrid[size_t(n)][size_t(op)])
                b->SetEnabled(ops & (1u << op));
        // The light refresh keeps columns and line count and only repaints, so it suits changes in
        // cell contents. When lines were added or removed, or a mode changed the columns,
        // Reconstruir must be true.
        if (!Reconstruir) {
            // A negative Linea leaves the selection as it is.
            if (Linea >= 0)
                g->SetLineSelected(Linea);
            g->viewport()->update();
            continue;
        }
        std::vector<LEGrids::TColumna> columnas;
        int lineas = 0;
        switch (grid) {
        case LEGrids::gContenido:
            columnas = LEGrids::ColumnasContenido(FModoContenidoCon);
            lineas = FEstructura ? LEGrids::LineasContenido(*FEstructura, FModoContenidoCon) : 0;
            break;
        case LEGrids::gDespiece:
            columnas = LEGrids::ColumnasDespiece(FModoDespiece, e);
            lineas = FEstructura ? LEGrids::LineasDespiece(*FEstructura, FModoDespiece) : 0;
            break;
        case LEGrids::gMateriales:
            columnas = LEGrids::ColumnasMateriales(e);
            lineas = FMateriales ? FMateriales->Items_Count() : 0;
            break;
        case LEGrids::gConceptos:
            columnas = LEGrids::ColumnasConceptos(e);
            lineas = FConceptos ? FConceptos->Items_Count() : 0;
            break;
        }
        // Columns and line count are set before the update, and the selection comes last so that
        // it is applied to the new set of lines.
        g->Columns_SetAll(columnasLEG(columnas));
        // A mode without columns also gets no lines, whatever the structure holds.
        g->SetLinesCount(columnas.empty() ? 0 : lineas);
        g->UpdateAll();
        if (Linea >= 0)
            g->SetLineSelected(Linea);
    }
}

// ---- Events ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Grid_OnCellGet(TMyDrawGrid* Grid, int Linea, int Columna,
                                                                  QString& Texto)
{
    // Cleared first, so an unknown grid or a missing structure, material list or concept list
    // gives an empty cell instead of leftover text.
    Texto.clear();
    switch (GridANumero(Grid)) {
    case LEGrids::gContenido:
        if (FEstructura)
            Texto = LEGrids::TextoContenido(*FEstructura, FModoContenidoCon, Linea, Columna);
        break;
    case LEGrids::gDespiece:
        if (FEstructura)
            Texto = LEGrids::TextoDespiece(*FEstructura, FModoDespiece, Linea, Columna);
        break;
    case LEGrids::gMateriales:
        if (FMateriales)
            Texto = LEGrids::TextoMaterial(*FMateriales, Linea, Columna, FMateriales_PtjBeneficio,
                                      FMateriales_IncluirBeneficio);
        break;
    case LEGrids::gConceptos:
        if (FConceptos)
            Texto = LEGrids::TextoConcepto(*FConceptos, Linea, Columna, FConceptos_PtjBeneficio,
                                      FConceptos_IncluirBeneficio);
        break;
    default: break;
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Grid_OnCellDraw(TMyDrawGrid* Grid, int Linea, int Columna,
                                                                   bool Seleccionada, QPainter& Painter,
                                                                   const QRect& Rect, bool& Dibujada)
{
    const int n = GridANumero(Grid);
    // Returning with Dibujada untouched leaves the cell to the grid's own drawing, which is what
    // happens for materials and concepts.
    if (!FEstructura || (n != LEGrids::gContenido && n != LEGrids::gDespiece))
        return;
    const int modo = n == LEGrids::gContenido ? int(FModoContenidoCon) : int(FModoDespiece);
    const QPalette& pal = Grid->palette();
    // A contents line is marked when it matches the element, Z and S currently selected in the
    // drawing control without being the grid's selected line. The selected line is excluded so
    // that its highlight colour wins.
    const bool marcada = n == LEGrids::gContenido && !Seleccionada && FControlCont &&
                         LEGrids::LineaMarcada(*FEstructura, FModoContenidoCon, Linea, FControlCont->ConSelectedE,
                                          FControlCont->ConSelectedZ, FControlCont->ConSelectedS);
    const QColor fondo = Seleccionada ? pal.color(QPalette::Highlight)
                         : marcada    ? pal.color(QPalette::Dark)
                                      : pal.color(QPalette::Base);
    const QColor tinta =
        Seleccionada || marcada ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    // The cut column is always drawn here, even for a row without cuts: the background is filled,
    // no polygon follows and Dibujada is still set. Its colours come from the same choice as other
    // cells, so the row looks uniform.
    if (Columna == LEGrids::ColumnaCortes(LEGrids::TGrid(n), modo)) {
        Painter.fillRect(Rect, fondo);
        if (const auto c = LEGrids::CortesFila(*FEstructura, LEGrids::TGrid(n), modo, Linea)) {
            const std::array<QPoint, 4> f = LEGrids::FiguraCorte(Rect, c->Izquierda, c->Derecha);
            Painter.setPen(QPen(tinta, 1, Qt::SolidLine));
            Painter.setBrush(Qt::NoBrush);
            Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            Painter.drawPolygon(f.data(), int(f.size()));
        }
        Dibujada = true;
    } else if (marcada) {
        // Marked rows need their text drawn here as well, because the background was replaced. The
        // text is read from the grid again, and a column that can't be found falls back to left
        // alignment.
        const TMyDrawGrid_Column* c = Grid->Columns_Get(Columna);
        Painter.fillRect(Rect, fondo);
        Painter.setPen(tinta);
        Painter.drawText(Rect.adjusted(3, 0, -3, 0), int((c ? c->Alignment : Qt::AlignLeft) | Qt::AlignVCenter),
                         Grid->CellText(Linea, Columna));
        Dibujada = true;
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::MuestraArticulo(TDatosArticulo_TipoExtendido Tipo,
                                                                   const QString& Codigo, QLabel* Info,
                                                                   TMyImage* Imagen)
{
    QString nombre;
    const db::TField* imagen = nullptr;
    const std::optional<LEGrids::TTablaArticulo> def = LEGrids::TablaArticulo(Tipo);
    db::TApolloTable* t = tablaArticuloLEG(Tipo);
    // The order of the tests matters: def and t are only dereferenced after their own checks, and
    // a blank code never reaches the search. The code is trimmed and then padded to the key width,
    // so with a width of 6 both "AB" and "AB   " search for "AB" plus four blanks.
    const bool hay = def && t && t->Active() && !General::Str_IsBlank(Codigo) &&
                     GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"),
                                                 General::Str_PadRight(General::Str_TrimRight(Codigo), def->Ancho));
    if (hay) {
        // Reads from the record the search has just positioned. Moving that record is harmless to
        // the master tables' own position, since the lookup uses their read-only twins.
        nombre = GeneralTable::TablaCampo_GetAsString(t, QStringLiteral("NOMBRE"), QString());
        if (!def->CampoImagen.isEmpty())
            imagen = t->FindField(def->CampoImagen);
    }
    // Set even when nothing was found, so the name of the previous row does not remain. The cut
    // list passes no label.
    if (Info)
        Info->setText(General::Str_TrimRight(nombre));
    if (!Imagen)
        return;
    // isVisible is also false while a parent page is hidden. The picture is then cleared and not
    // loaded, and it takes another call with the page showing to load it.
    if (imagen && Imagen->isVisible()) {
        // A damaged picture shows nothing rather than a message at every row.
        try {
            General::Image_LoadField(Imagen, imagen);
        } catch (const talvex::Exception&) {
            General::Image_Clear(Imagen);
        }
    } else {
        General::Image_Clear(Imagen);
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Grid_OnLineSelect(TMyDrawGrid* Grid, int Linea)
{
    const int n = GridANumero(Grid);
    if (!FEstructura || (n != LEGrids::gContenido && n != LEGrids::gDespiece))
        return;
    // Both rules give the same kind of row description: article kind and code, the position in the
    // structure and whether the line is valid.
    const LEGrids::TFilaArticulo f = n == LEGrids::gContenido ? LEGrids::FilaContenido(*FEstructura, FModoContenidoCon, Linea)
                                                    : LEGrids::FilaDespiece(*FEstructura, FModoDespiece, Linea);
    // FValidar must be on for a row change to move the selection in the view. It is switched off
    // while the view updates, so a line selection raised by that update skips this block instead
    // of looping; the rollback restores it on every way out.
    if (n == LEGrids::gContenido && FValidar && FControlCont && f.Valido) {
        const QScopedValueRollback<bool> sinValidar(FValidar, false);
        Guard::run([&] {
            FControlCont->ConSelectedE = f.E;
            FControlCont->ConSelectedZ = f.Z;
            FControlCont->ConSelectedS = f.S;
            FControlCont->DisplaySel();
            // The marked rows depend on the selection just changed, so rows other than the current
            // one may need new colours too.
            Grid->viewport()->update();
        });
    }
    // An invalid row is passed on with an empty code, which clears name and picture instead of
    // keeping those of the previous row.
    if (n == LEGrids::gContenido)
        MuestraArticulo(f.Tipo, f.Valido ? f.Codigo : QString(), Cont_Grid_Info, Cont_Grid_Imagen);
    else
        MuestraArticulo(f.Tipo, f.Valido ? f.Codigo : QString(), nullptr, Desp_Imagen);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Grid_OnOperation(TMyDrawGrid* Grid, int Operacion, int Linea)
{
    const int n = GridANumero(Grid);
    // Operations outside Show to Delete are dropped, and no grid reacts without a structure, not
    // even those for materials and concepts.
    if (!FEstructura || Operacion < LEGrids::opShow || Operacion > LEGrids::opDelete)
        return;
    if (n == LEGrids::gContenido) {
        if (!FControlCont)
            return;
        // The rule decides everything from the mode, the editing state, the row and the view's
        // selection: which editor, in which mode, on which element, and whether the pages count as
        // changed. The switch below only carries that out.
        const LEGrids::TAccionContenido a =
            LEGrids::AccionContenido(*FEstructura, FModoContenidoCon, Editable(), LEGrids::TOperacion(Operacion), Linea,
                                FControlCont->ConSelectedE, FControlCont->ConSelectedZ, FControlCont->ConSelectedS);
        const EstructuraCtrl::TEditoresContenido& ed = EstructuraCtrl::EditoresContenido();
        TEstructura* e = FEstructura.get();
        // Called on both the normal and the exception path, because an editor may have altered the
        // structure before it failed.
        const auto marca = [&] {
            if (a.Marca)
                PaginasCambiadas(false);
        };
        try {
            switch (a.Editor) {
            // Leaves without marking, unlike the other cases. An editor that is not installed
            // opens nothing but still reaches the marking step.
            case LEGrids::ecNinguno: return;
            case LEGrids::ecPerfil1:
                if (ed.Perfiles1)
                    ed.Perfiles1(a.Modo, e, a.E, a.Z, a.S);
                break;
            case LEGrids::ecPerfil2:
                if (ed.Perfiles2)
                    ed.Perfiles2(a.Modo, e, a.E, a.Z, a.S, a.N);
                break;
            case LEGrids::ecAccesorio:
                if (ed.Accesorios)
                    ed.Accesorios(a.Modo, e, a.E, a.Z, a.S, a.N);
                break;
            case LEGrids::ecPanel:
                if (ed.Paneles)
                    ed.Paneles(a.Modo, e, a.E);
                break;
            case LEGrids::ecCajon:
                if (ed.Cajones)
                    ed.Cajones(a.Modo, e, a.E);
                break;
            case LEGrids::ecSuprimir: e->ContenidoSup(a.E, a.Z, a.S, a.N, FModoContenidoCon); break;
            }
        } catch (...) {
            marca();
            // Rethrown so that the Guard::run around the grid's operation handler receives it.
            throw;
        }
        marca();
        return;
    }
    if (n == LEGrids::gDespiece) {
        // The cut list can only be looked at.
        if (Operacion != LEGrids::opShow)
            return;
        const LEGrids::TDialogos d = LEGrids::Dialogos();
        TEstructura* e = FEstructura.get();
        switch (FModoDespiece) {
        case demdPerfiles:
            // The line is resolved through the list of the current mode, and a null item opens
            // nothing. The other three modes work the same way.
            if (TEstructuraDesPerfil* p = e->DesPerfiles().Items(Linea))
                d.DespiecePer(e, p);
            break;
        case demdAccesorios:
            if (TEstructuraDesAccesorio* p = e->DesAccesorios().Items(Linea))
                d.DespieceAcc(e, p);
            break;
        case demdPaneles:
            // The panels mode lists panels and glass together, so the dialog is chosen by the
            // item: dedp_Panel opens the panel view, any other type the glass view.
            if (TEstructuraDesPanel* p = e->DesPaneles().Items(Linea))
                (p->DesPanelTipo == dedp_Panel ? d.DespiecePan : d.DespieceVid)(e, p);
            break;
        case demdCajones:
            if (TEstructuraDesCajon* p = e->DesCajones().Items(Linea))
                d.DespieceCaj(e, p);
            break;
        default: break;
        }
        return;
    }
    if (n == LEGrids::gMateriales || n == LEGrids::gConceptos)
        OperacionMaterialOConcepto(n, Operacion, Linea);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::OperacionMaterialOConcepto(int Grid, int Operacion, int Linea)
{
    const bool materiales = Grid == LEGrids::gMateriales;
    const LEGrids::TDialogos d = LEGrids::Dialogos();
    // Gives both lists one call shape. Item goes by reference, so the dialog can change which line
    // is current, and the caller then selects that line.
    const auto dialogo = [&](General::TRecordEditMode Modo, int& Item) {
        return materiales ? d.Material(Modo, FMateriales.get(), Item, FMateriales_MostrarCalculos,
                                       FMateriales_PtjBeneficio, FMateriales_IncluirBeneficio)
                          : d.Concepto(Modo, FConceptos.get(), Item, FConceptos_MostrarCalculos,
                                       FConceptos_PtjBeneficio, FConceptos_IncluirBeneficio);
    };
    const int cuantos = materiales ? FMateriales->Items_Count() : FConceptos->Items_Count();
    const bool existe = Linea >= 0 && Linea < cuantos;
    int item = Linea;
    switch (Operacion) {
    case LEGrids::opShow:
        if (existe)
            dialogo(General::rem_Show, item);
        break;
    case LEGrids::opEdit:
        // The tests run from left to right, so the dialog opens only for an existing line in an
        // editable structure, and the grid is rebuilt only when the dialog answers True.
        if (existe && Editable() && dialogo(General::rem_Edit, item))
            ActualizaGrids({Grid}, true, item);
        break;
    case LEGrids::opAdd:
        // No existing line is required, so adding also works on an empty list. The first callback
        // opens the dialog and reports its answer; the second rebuilds the grid and selects the
        // line it is given.
        if (Editable())
            LEGrids::BucleAnyadir([&](int& i) { return dialogo(General::rem_Add, i); },
                             [&](int i) { ActualizaGrids({Grid}, true, i); });
        break;
    case LEGrids::opDelete:
        // The confirmation comes last, so the user is not asked about a line that does not exist
        // or can't be deleted.
        if (!existe || !Editable() || !General::Msg_Confirm(LEGrids::kMsgBorrarRegistro))
            return;
        if (materiales)
            FMateriales->Items_Delete(Linea);
        else
            FConceptos->Items_Delete(Linea);
        ActualizaGrids({Grid}, true, Linea);
        break;
    default: break;
    }
}

} // namespace talvex
