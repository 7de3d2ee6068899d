// The line editor's item grids on the demo's FIJO-MONT, driven by mouse and
// keys: rows of each kind, a row picked moves the view's place and shows the
// article's name, the operations reach recording editors and dialogs, the
// focus frames the grid's panel and takes Enter and Esc from Save and Exit.
#include "LineaEstructuraTestSupport.h"

#include "ControlsTestSupport.h"
#include "controls/dialogs/DlgConfirmation.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "structure/Estructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids.h"
#include "structure_editor/design/EstructuraCtrl.h"

#include <QLabel>
#include <QTabWidget>

using namespace lineatest;
using talvex::test::DialogScope;
namespace LE = talvex::DiarioPresupuestos_Edit_LineaEstructura;
namespace LG = talvex::DiarioPresupuestos_Edit_LineaEstructura_Grids;
using Form = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;

namespace {

const QString kFijoMontG = QStringLiteral("FIJO-MONT");

// A click on a row of a grid, as a user does it.
void clicFila(TMyDrawGrid* g, int Linea)
{
    // Painting first gives the grid the chance to settle its layout before the row's rectangle is
    // read. The rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the grid itself. A failed assertion here leaves this helper but not the test that called it.
    g->repaint();
    const QRect r = g->visualRect(g->model()->index(Linea, 0));
    ASSERT_TRUE(r.isValid()) << Linea;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

void tecla(TMyDrawGrid* g, Qt::Key k)
{
    // The focus is moved first, so each key sent through this helper also sets off whatever the
    // form does when a grid gains the focus.
    g->setFocus();
    QTest::keyClick(g, k);
}

// Answers the next confirmation, checking its text.
void responde(DialogScope& d, bool Si, const QString& Texto)
{
    // The answer is queued, so this must be called before the key or button that raises the
    // question: that action does not come back until the dialog is closed. The code
    // c->Label_Message is read only once the form is known to be a confirmation.
    d.Then([Si, Texto](TForm& forma) {
        auto* c = dynamic_cast<TDlgConfirmation_Form*>(&forma);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Label_Message->text(), Texto);
        forma.SetModalResult(Si ? mrOk : mrCancel);
    });
}

// The call as the editor received it. Editors without an N are noted with -1, the same value that
// a new item has.
struct Llamada {
    int Modo;
    int E, Z, S, N;
};

// Content editors that only note their calls.
struct EditoresQueAnotan {
    std::vector<std::pair<int, Llamada>> Llamadas;  // (kind, call)
    EstructuraCtrl::TEditoresContenido Anterior;
    // Replaces the editors for the life of this object. The functions hold a pointer to it, so it
    // has to outlive each form that can call them, and a copy would keep noting into the first
    // object.
    EditoresQueAnotan()
    {
        EstructuraCtrl::TEditoresContenido t;
        t.Perfiles1 = [this](General::TRecordEditMode m, TEstructura*, int e, int z, int s) {
            Llamadas.push_back({demcPerfiles1, {m, e, z, s, -1}});
            return true;
        };
        t.Perfiles2 = [this](General::TRecordEditMode m, TEstructura*, int e, int z, int s, int n) {
            Llamadas.push_back({demcPerfiles2, {m, e, z, s, n}});
            return true;
        };
        t.Accesorios = [this](General::TRecordEditMode m, TEstructura*, int e, int z, int s, int n) {
            Llamadas.push_back({demcAccesorios, {m, e, z, s, n}});
            return true;
        };
        // This editor receives just the element, so Z, S and N are filled in here and say nothing
        // about what the form passed.
        t.Paneles = [this](General::TRecordEditMode m, TEstructura*, int e) {
            Llamadas.push_back({demcPaneles, {m, e, 0, 0, -1}});
            return true;
        };
        // The 2 is written by the recorder to match the S that a drawer's row reports. It does not
        // come from the call.
        t.Cajones = [this](General::TRecordEditMode m, TEstructura*, int e) {
            Llamadas.push_back({demcCajones, {m, e, 0, 2, -1}});
            return true;
        };
        // Setting the editors hands back the earlier ones, which the destructor puts back so that
        // the next test does not call into a destroyed object.
        Anterior = EstructuraCtrl::SetEditoresContenido(t);
    }
    ~EditoresQueAnotan() { EstructuraCtrl::SetEditoresContenido(Anterior); }
};

// Stands in for the grids' dialogs. Each cut-list view notes a prefix and the code, so a test can
// tell which view was opened and for which item. Materials and concepts share one list of modes,
// the concepts with 100 added.
struct DialogosQueAnotan {
    std::vector<QString> Vistas;
    std::vector<int> Modos;
    int Aceptar = 0;  // add dialogs accepted before the user cancels
    LG::TDialogos Anterior;
    DialogosQueAnotan()
    {
        LG::TDialogos d;
        d.DespiecePer = [this](TEstructura*, TEstructuraDesPerfil* p) { Vistas.push_back("Per " + p->Codigo); };
        d.DespieceAcc = [this](TEstructura*, TEstructuraDesAccesorio* p) { Vistas.push_back("Acc " + p->Codigo); };
        d.DespiecePan = [this](TEstructura*, TEstructuraDesPanel* p) { Vistas.push_back("Pan " + p->PanelCodigo); };
        d.DespieceVid = [this](TEstructura*, TEstructuraDesPanel* p) { Vistas.push_back("Vid " + p->PanelCodigo); };
        d.DespieceCaj = [this](TEstructura*, TEstructuraDesCajon* p) { Vistas.push_back("Caj " + p->Codigo); };
        d.Material = [this](General::TRecordEditMode m, TDatos_MaterialesExtra* l, int& item, bool, double, bool) {
            Modos.push_back(m);
            if (m != General::rem_Add)
                return m == General::rem_Edit;
            // The count goes down on each Add, even the refused one. With 2 it accepts two,
            // refuses the third and is left at -1, so a test must set it again before the next
            // round.
            if (Aceptar-- <= 0)
                return false;
            // The new line takes the last number plus one, and item receives what the list
            // returns, from which the grid knows the row to select.
            item = l->Items_Add(l->GetUltimaLinea() + 1, dmetAccesorio, false, QStringLiteral("ESC"), dptaUnknow, 2,
                                0, 0);
            return true;
        };
        d.Concepto = [this](General::TRecordEditMode m, TDatos_Conceptos* l, int& item, bool, double, bool) {
            Modos.push_back(100 + m);
            // The mode is tested first, so Edit and Show do not use up an accepted Add. A refused
            // Add falls into the return below and gives false because its mode is not Edit.
            if (m != General::rem_Add || Aceptar-- <= 0)
                return m == General::rem_Edit;
            item = l->Items_Add(l->GetUltimaLinea() + 1, QStringLiteral("MO"), QStringLiteral("Montaje"), 1, {}, 5,
                                true);
            return true;
        };
        Anterior = LG::SetDialogos(d);
    }
    ~DialogosQueAnotan() { LG::SetDialogos(Anterior); }
};

// The key is padded with blanks to 13 characters for the search. A hit leaves the table on the
// record, and the name is then read from there; a miss gives an empty text.
QString nombrePerfil(TData& d, const QString& Codigo)
{
    if (!GeneralApollo::Apollo_Busca(&d.PerfilesAUX, QStringLiteral("COD"), Codigo.leftJustified(13)))
        return {};
    return GeneralTable::TablaCampo_GetAsString(&d.PerfilesAUX, QStringLiteral("NOMBRE"), QString()).trimmed();
}

} // namespace

TEST(LineaEstructuraGridsDemo, ContentsGridPicksThePlaceOpensTheEditorsAndDeletesWithoutAsking)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMontG));
    EditoresQueAnotan editores;
    DialogScope dialogos;
    // The body is queued here and runs while LE::Abrir, further down, has the form open. What it
    // captures by reference must therefore live until that call returns.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // A widget on a page that is not current does not count as visible, so the page has to be
        // chosen before the next check and before any click.
        f.Paginas->setCurrentWidget(f.Cont_Pagina);
        EXPECT_TRUE(f.Cont_Grid_Panel->isVisible()) << "the grid shows until the user hides it";
        TMyDrawGrid* g = hijo<TMyDrawGrid>(f, "Cont_Grid");
        const TEstructura& e = *f.FEstructura;
        // Rows 1 and 2 are used below, which needs at least three profiles.
        ASSERT_GE(e.Perfiles1().Count(), 3);
        EXPECT_EQ(g->LinesCount(), e.Perfiles1().Count());
        EXPECT_EQ(g->Columns_Get(0)->Text, QStringLiteral("Código"));
        // A copy and not a reference: the place and code are compared again after the structure
        // has been changed by the delete.
        const TEstructuraPerfil1 p1 = *e.Perfiles1().Items(1);
        ASSERT_FALSE(p1.Codigo.trimmed().isEmpty());
        EXPECT_EQ(g->CellText(1, 0), p1.Codigo);

        // A row picked: the view's place, the profile's name.
        clicFila(g, 1);
        EXPECT_EQ(g->LineSelected(), 1);
        EXPECT_EQ(std::tuple(f.FControlCont->ConSelectedE, f.FControlCont->ConSelectedZ, f.FControlCont->ConSelectedS),
                  std::tuple(p1.E, p1.Z, p1.S));
        const QString nombre = nombrePerfil(entorno.D(), p1.Codigo);
        // If the lookup failed, an empty label would match an empty name, so the name must have
        // text for the next comparison to mean something.
        EXPECT_FALSE(nombre.isEmpty());
        EXPECT_EQ(hijo<QLabel>(f, "Cont_Grid_Info")->text(), nombre);

        // Enter edits the row's side; Insert is not offered for primary profiles.
        tecla(g, Qt::Key_Return);
        tecla(g, Qt::Key_Insert);
        ASSERT_EQ(editores.Llamadas.size(), 1u);
        EXPECT_EQ(editores.Llamadas[0].first, int(demcPerfiles1));
        const Llamada& l = editores.Llamadas[0].second;
        EXPECT_EQ(std::tuple(l.Modo, l.E, l.Z, l.S), std::tuple(int(General::rem_Edit), p1.E, p1.Z, p1.S));
        EXPECT_TRUE(f.isVisible()) << "Enter in the grid does not save";

        // The focus frames the grid's panel and takes Save's default role.
        g->setFocus();
        // Lets pending focus events be handled before the flags and the colour are read.
        QApplication::processEvents();
        EXPECT_FALSE(f.FExitSaveDefaults);
        EXPECT_FALSE(f.Button_Save->Default());
        EXPECT_EQ(hijo<TMyPanel>(f, "Cont_Grid_Marco")->palette().color(QPalette::Window), QColor(Qt::black));
        // Moving the focus out of the grid must undo all three effects: the flag, the default role
        // of Save and the black frame.
        f.Button_Exit->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(f.FExitSaveDefaults);
        EXPECT_TRUE(f.Button_Save->Default());
        EXPECT_NE(hijo<TMyPanel>(f, "Cont_Grid_Marco")->palette().color(QPalette::Window), QColor(Qt::black));

        // A place picked on the view selects its row.
        const TEstructuraPerfil1 p2 = *e.Perfiles1().Items(2);
        // The three parts of the place are set first and the handler is called once by hand
        // afterwards, so it sees the whole new place and not a mixture of old and new.
        f.FControlCont->ConSelectedE = p2.E;
        f.FControlCont->ConSelectedZ = p2.Z;
        f.FControlCont->ConSelectedS = p2.S;
        f.FControlCont->OnChangeSel(f.FControlCont);
        EXPECT_EQ(g->LineSelected(), 2);

        // Delete without a question: the side is left undefined, the calculation goes.
        tecla(g, Qt::Key_Delete);
        // The item is still there after the delete, with its code emptied: a primary side keeps
        // its row. No answer has been queued for this key, since no question is expected.
        EXPECT_TRUE(e.Perfiles1().Items(2)->Codigo.isEmpty());
        EXPECT_EQ(g->CellText(2, 0), QStringLiteral("[NO DEFINIDO]"));
        EXPECT_EQ(g->CellText(2, 3), QString());
        EXPECT_FALSE(e.CalcOk());

        // Accessories: Add at the view's place, a new item.
        pulsa(f, "Cont_Ctrl_Button_Accesorios");
        // The button changes the kind shown by the same grid object, so g stays valid but its rows
        // and columns are now those of the accessories.
        EXPECT_EQ(f.FModoContenidoCon, demcAccesorios);
        EXPECT_TRUE(f.FValidar);
        EXPECT_EQ(g->LinesCount(), e.Accesorios().Count());
        EXPECT_TRUE(g->OperationsOks_Get(dgeoAdd));
        EXPECT_EQ(g->EditMode(), dgeemEditFull);
        EXPECT_EQ(g->Columns_Get(2)->Text, QStringLiteral("µ"));
        // The place moved to the third profile earlier, so it is set back to the second one here.
        // The handler is not called this time: Add must read the place from the view when the
        // button is pressed.
        f.FControlCont->ConSelectedE = p1.E;
        f.FControlCont->ConSelectedZ = p1.Z;
        f.FControlCont->ConSelectedS = p1.S;
        pulsa(f, "Cont_Grid_Button_Add");
        ASSERT_EQ(editores.Llamadas.size(), 2u);
        const Llamada& a = editores.Llamadas[1].second;
        EXPECT_EQ(editores.Llamadas[1].first, int(demcAccesorios));
        EXPECT_EQ(std::tuple(a.Modo, a.E, a.Z, a.S, a.N),
                  std::tuple(int(General::rem_Add), p1.E, p1.Z, p1.S, -1));

        // Fills: Show opens the fill editor of the row's element.
        pulsa(f, "Cont_Ctrl_Button_Paneles");
        ASSERT_GT(g->LinesCount(), 0);
        clicFila(g, 0);
        pulsa(f, "Cont_Grid_Button_Show");
        ASSERT_EQ(editores.Llamadas.size(), 3u);
        EXPECT_EQ(editores.Llamadas[2].first, int(demcPaneles));
        EXPECT_EQ(editores.Llamadas[2].second.Modo, int(General::rem_Show));
        // The fill editor is called by element, so the row has to be turned into the E of its
        // item. The row number itself would not do.
        EXPECT_EQ(editores.Llamadas[2].second.E, e.Paneles().Items(0)->E);
        // The buttons follow the operations of the kind: fills allow deleting but not adding,
        // while accessories a moment ago allowed both.
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Grid_Button_Add")->isEnabled());
        EXPECT_TRUE(hijo<TMyButton>(f, "Cont_Grid_Button_Delete")->isEnabled());

        // The delete has changed the structure, so leaving asks first. The answer must be waiting
        // before Exit is pressed.
        responde(dialogos, true, QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?"));
        pulsa(f, "Button_Exit");
    });
    // Opening blocks until the queued body has closed the form. It returns false because the form
    // was left without saving.
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

TEST(LineaEstructuraGridsDemo, CutListKindsShowTheirViewsMaterialsAddUntilCancelledAndAskBeforeDeleting)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMontG));
    DialogosQueAnotan vistas;
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        const TEstructura& e = *f.FEstructura;
        // The cut list comes from a finished calculation, so without one the row checks below
        // would have nothing to compare.
        ASSERT_TRUE(e.CalcOk());
        f.Paginas->setCurrentWidget(f.Desp_Pagina);
        TMyDrawGrid* g = hijo<TMyDrawGrid>(f, "Desp_Grid");
        ASSERT_GT(e.DesPerfiles().Count(), 0);
        EXPECT_EQ(g->LinesCount(), e.DesPerfiles().Count());
        EXPECT_EQ(g->CellText(0, 0), e.DesPerfiles().Items(0)->Codigo);
        EXPECT_EQ(g->CellText(0, 4), QString::number(e.DesPerfiles().Items(0)->Medida));
        // Not priced yet: no finish and no cost columns.
        EXPECT_EQ(g->ColumnsVisible_Count(), 7);
        // Although the form is open for editing, the cut list offers Show and nothing else, as it
        // is worked out and not typed in.
        EXPECT_EQ(g->OperationsOk(), 1u << dgeoShow);
        tecla(g, Qt::Key_Space);
        ASSERT_EQ(vistas.Vistas.size(), 1u);
        EXPECT_EQ(vistas.Vistas[0], "Per " + e.DesPerfiles().Items(0)->Codigo);

        pulsa(f, "Desp_Button_Paneles");
        EXPECT_EQ(f.FModoDespiece, demdPaneles);
        EXPECT_TRUE(hijo<TMyButton>(f, "Desp_Button_Paneles")->Down());
        EXPECT_FALSE(hijo<TMyButton>(f, "Desp_Button_Perfiles")->Down());
        ASSERT_GT(e.DesPaneles().Count(), 0);
        EXPECT_EQ(g->LinesCount(), e.DesPaneles().Count());
        clicFila(g, 0);
        pulsa(f, "Desp_Button_Show");
        ASSERT_EQ(vistas.Vistas.size(), 2u);
        // Fills have two views, noted as "Pan" and "Vid". The item's kind picks one of them, and
        // the first fill of this structure must open the glass one.
        EXPECT_EQ(vistas.Vistas[1], "Vid " + e.DesPaneles().Items(0)->PanelCodigo);
        pulsa(f, "Desp_Button_Cajones");
        // The count of drawers may well be zero, so only the agreement between grid and structure
        // is checked and no row is opened.
        EXPECT_EQ(g->LinesCount(), e.DesCajones().Count());

        // Materials: two accepted, the third cancelled; OKCALC stays.
        const bool okcalc = f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
        f.Paginas->setCurrentWidget(f.Mate_Pagina);
        TMyDrawGrid* m = hijo<TMyDrawGrid>(f, "Mate_Grid");
        EXPECT_EQ(m->LinesCount(), 0);
        vistas.Aceptar = 2;
        tecla(m, Qt::Key_Insert);
        // Three dialogs for two items: the third, refused, is what ends the loop that a single
        // press of Insert started.
        EXPECT_EQ(vistas.Modos, std::vector<int>({General::rem_Add, General::rem_Add, General::rem_Add}));
        EXPECT_EQ(m->LinesCount(), 2);
        // The selection ends on the last item accepted, row 1, and is not moved by the refused
        // dialog.
        EXPECT_EQ(m->LineSelected(), 1);
        EXPECT_EQ(m->CellText(1, 4), QStringLiteral("ESC"));
        // Extra materials are not part of the calculation, so adding them must leave it valid,
        // unlike deleting a profile in the contents grid.
        EXPECT_TRUE(e.CalcOk());
        EXPECT_EQ(f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean(), okcalc);

        // Delete asks; No keeps the row, Yes removes it.
        const QString pregunta = QStringLiteral("¿ Está seguro de borrar el registro ?");
        // Each question uses up one queued answer, so No and Yes are queued separately, each just
        // before its key.
        responde(dialogos, false, pregunta);
        tecla(m, Qt::Key_Delete);
        EXPECT_EQ(f.FMateriales->Items_Count(), 2);
        responde(dialogos, true, pregunta);
        // The row is picked again before the second Delete, so the test does not lean on where the
        // selection was left after answering No.
        clicFila(m, 0);
        tecla(m, Qt::Key_Delete);
        EXPECT_EQ(f.FMateriales->Items_Count(), 1);
        EXPECT_EQ(m->LinesCount(), 1);
        EXPECT_TRUE(e.CalcOk());

        // Concepts: cancelling the first dialog adds nothing.
        f.Paginas->setCurrentWidget(f.Conc_Pagina);
        TMyDrawGrid* c = hijo<TMyDrawGrid>(f, "Conc_Grid");
        // The materials round left this at -1. Setting it to 0 makes the first concept dialog the
        // cancelled one.
        vistas.Aceptar = 0;
        pulsa(f, "Conc_Button_Add");
        EXPECT_EQ(c->LinesCount(), 0);
        // The 100 proves that the last dialog was the concept one, since the material dialogs
        // before it noted the bare mode.
        EXPECT_EQ(vistas.Modos.back(), 100 + General::rem_Add);

        responde(dialogos, true, QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?"));
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

TEST(LineaEstructuraGridsDemo, ShowModeGridsOfferOnlyShow)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMontG));
    DialogosQueAnotan vistas;
    EditoresQueAnotan editores;
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // All four grids are checked at once, whichever page is current, because the operations
        // depend on the mode of the form and not on the page.
        for (const char* n : {"Cont_Grid", "Desp_Grid", "Mate_Grid", "Conc_Grid"})
            EXPECT_EQ(hijo<TMyDrawGrid>(f, n)->OperationsOk(), 1u << dgeoShow) << n;
        f.Paginas->setCurrentWidget(f.Cont_Pagina);
        for (const char* b : {"Cont_Grid_Button_Edit", "Cont_Grid_Button_Add", "Cont_Grid_Button_Delete",
                              "Mate_Button_Add", "Conc_Button_Delete"})
            EXPECT_FALSE(hijo<TMyButton>(f, b)->isEnabled()) << b;
        EXPECT_TRUE(hijo<TMyButton>(f, "Cont_Grid_Button_Show")->isEnabled());
        TMyDrawGrid* g = hijo<TMyDrawGrid>(f, "Cont_Grid");
        clicFila(g, 0);
        // Neither recorder may note anything for a key whose operation is not offered, so an empty
        // list is the whole proof here.
        tecla(g, Qt::Key_Delete);
        EXPECT_TRUE(editores.Llamadas.empty());
        // Enter asks for Edit, which is not offered: nothing opens; the space
        // bar shows the row, its editor in show mode.
        tecla(g, Qt::Key_Return);
        EXPECT_TRUE(editores.Llamadas.empty());
        tecla(g, Qt::Key_Space);
        ASSERT_EQ(editores.Llamadas.size(), 1u);
        EXPECT_EQ(editores.Llamadas[0].first, int(demcPerfiles1));
        EXPECT_EQ(editores.Llamadas[0].second.Modo, int(General::rem_Show));
        // The Delete key sent earlier must not have emptied the code of the first side, even
        // though deleting there asks no question.
        EXPECT_FALSE(f.FEstructura->Perfiles1().Items(0)->Codigo.isEmpty());
        f.Paginas->setCurrentWidget(f.Mate_Pagina);
        tecla(hijo<TMyDrawGrid>(f, "Mate_Grid"), Qt::Key_Insert);
        EXPECT_TRUE(vistas.Modos.empty());
        // No answer is queued before Exit, as nothing has changed and the form is expected to
        // close without asking.
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Show, dtlNormal));
    // One run is the form itself, so a confirmation or any other dialog opened on the way would
    // raise this count.
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}
