// The hidden concept dialog on the demo folder: adding COLO, the lock, the
// amount with profit, the quantity range, the browse on an empty code, show.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/inputs/MyButton.h"
#include "demo/Demo_Maestros.h"
#include "documents/Documento_Conceptos.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace catalogotest;
using talvex::test::DialogScope;
using Form = talvex::TDiarioPresupuestos_Edit_EditConcepto_Form;
namespace EC = talvex::DiarioPresupuestos_Edit_EditConcepto;

namespace {

void clic(QWidget* w)
{
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

TEST(EditConcepto, AddColoThenLockAndUnlock)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_Conceptos conceptos;
    int item = -1;

    // Add: line 1, quantity 1; COLO brings the master's regrouping MONT and
    // unit cost 35; quantity 2.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.windowTitle(), "Añadiendo concepto oculto");
        EXPECT_EQ(f.EdLinea->text(), "1");
        EXPECT_EQ(f.EdUnidades->text(), "1,00");
        EXPECT_TRUE(f.EdLinea->isReadOnly());
        EXPECT_TRUE(f.EdCalcCoste->isReadOnly());   // unlocked
        f.EdCodigo->setText(Demo::kConceptoColocacion);
        f.EdCodigo_OnExit();
        EXPECT_EQ(f.EdCalcReagrupa->text(), Demo::kReagrupaMontaje);
        EXPECT_EQ(f.EdCalcCoste->text(), "35,0000");
        EXPECT_FALSE(f.PanCalcReagrupa->text().isEmpty());
        f.EdUnidades->setText(QStringLiteral("2"));
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Add, &conceptos, item, true, 0, false));
    ASSERT_EQ(item, 0);
    const TDatos_Conceptos_Item* c = conceptos.Items_Get(0);
    EXPECT_EQ(c->Linea, 1);
    EXPECT_EQ(c->Codigo, Demo::kConceptoColocacion);
    EXPECT_EQ(c->Unidades, 2);
    EXPECT_EQ(c->CalcReagrupa, Demo::kReagrupaMontaje);
    EXPECT_EQ(c->CalcCoste, 35);
    EXPECT_FALSE(c->Fijado);

    // Edit: lock, type 50, unlock: the master's 35 again. Lock, 50, save.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.windowTitle(), "Modificando concepto oculto");
        clic(f.Button_Fijado);
        EXPECT_TRUE(f.Button_Fijado->Down());
        EXPECT_FALSE(f.EdCalcCoste->isReadOnly());
        f.EdCalcCoste->setText(QStringLiteral("50"));
        clic(f.Button_Fijado);
        EXPECT_FALSE(f.Button_Fijado->Down());
        EXPECT_EQ(f.EdCalcCoste->text(), "35,0000");
        EXPECT_EQ(f.EdCalcReagrupa->text(), Demo::kReagrupaMontaje);
        clic(f.Button_Fijado);
        f.EdCalcCoste->setText(QStringLiteral("50"));
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(conceptos.Items_Get(0)->CalcCoste, 50);
    EXPECT_TRUE(conceptos.Items_Get(0)->Fijado);

    // A locked concept keeps its cost when its code changes; only the
    // description follows the master.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdCodigo->setText(QStringLiteral("MEDI"));
        f.EdCodigo_OnExit();
        EXPECT_EQ(f.EdDescripcion->text(), "Toma de medidas en obra");
        EXPECT_EQ(f.EdCalcCoste->text(), "50,0000");
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(conceptos.Items_Get(0)->Codigo, Demo::kConceptoColocacion);

    // Adding after lines 1 and 5 proposes 6.
    conceptos.Items_Add(5, Demo::kConceptoColocacion, QString(), 1, QString(), 0, false);
    QString linea;
    dialogos.Then([&](TForm& forma) {
        linea = static_cast<Form&>(forma).EdLinea->text();
        forma.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(EC::Abrir(General::rem_Add, &conceptos, item, true, 0, false));
    EXPECT_EQ(linea, "6");
}

TEST(EditConcepto, AmountWithProfitRangesBrowseAndShow)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, Demo::kConceptoColocacion, QStringLiteral("Colocación"), 1, Demo::kReagrupaMontaje, 10,
                        false);
    int item = 0;

    // 25 % profit on 10: 12,5; the lock cannot be pressed.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_TRUE(f.EdCalcImporte->isVisibleTo(&f));
        EXPECT_FALSE(f.EdCalcCoste->isVisibleTo(&f));
        EXPECT_EQ(f.EdCalcImporte->text(), "12,5");
        EXPECT_FALSE(f.Button_Fijado->isEnabled());
        // A quantity of 1000000 is refused with the focus on it; 999999,99 goes.
        f.EdUnidades->setText(QStringLiteral("1000000"));
        QTest::mouseClick(f.Button_Save, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.focusWidget(), f.EdUnidades);
        f.EdUnidades->setText(QStringLiteral("999999,99"));
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 25, true));
    EXPECT_DOUBLE_EQ(conceptos.Items_Get(0)->Unidades, 999999.99);

    // An empty code opens the concepts' browse; cancelling keeps the focus.
    int corridas = 0;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdCodigo->clear();
        dialogos.Then([&](TForm& browse) { browse.SetModalResult(mrCancel); });
        corridas = dialogos.Runner->Runs;
        QTest::mouseClick(f.Button_Save, Qt::LeftButton);
        corridas = dialogos.Runner->Runs - corridas;
        EXPECT_EQ(f.focusWidget(), f.EdCodigo);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(corridas, 1);

    // Show: nothing writable, save disabled, nothing stored.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.windowTitle(), "Mostrando concepto oculto");
        EXPECT_FALSE(f.Button_Save->isEnabled());
        EXPECT_TRUE(f.EdCodigo->isReadOnly());
        EXPECT_FALSE(f.Button_Fijado->isEnabled());
        forma.SetModalResult(mrOk);
    });
    EXPECT_FALSE(EC::Abrir(General::rem_Show, &conceptos, item, true, 0, false));
    // An invalid index or no list: False at once.
    int fuera = 3;
    EXPECT_FALSE(EC::Abrir(General::rem_Edit, &conceptos, fuera, true, 0, false));
    EXPECT_FALSE(EC::Abrir(General::rem_Add, nullptr, fuera, true, 0, false));
    EXPECT_EQ(dialogos.Runner->Runs, 4);
}

// A concept whose unit cost and quantity have more decimals than their boxes
// show, opened and saved untouched, keeps them: showing a figure does not
// change it.  A cost typed is taken at the box's four decimals.
TEST(EditConcepto, AFigureShownAndSavedUntouchedIsKept)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, Demo::kConceptoColocacion, QStringLiteral("Colocación"), 1.125, Demo::kReagrupaMontaje,
                        0.03125, true);
    int item = 0;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.EdCalcCoste->text(), "0,0312");
        EXPECT_EQ(f.EdUnidades->text(), "1,12");
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(conceptos.Items_Get(0)->CalcCoste, 0.03125);
    EXPECT_EQ(conceptos.Items_Get(0)->Unidades, 1.125);

    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdCalcCoste->setText(QStringLiteral("0,04126"));
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(conceptos.Items_Get(0)->CalcCoste, 0.0413);
    EXPECT_EQ(conceptos.Items_Get(0)->Unidades, 1.125);
}

// A quantity or unit cost typed with more decimals than the concept keeps
// shows, once its box is left, the figure the save keeps.
TEST(EditConcepto, AFigureTypedShowsOnLeavingWhatTheSaveKeeps)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(1, Demo::kConceptoColocacion, QStringLiteral("Colocación"), 1, Demo::kReagrupaMontaje, 10,
                        true);
    int item = 0;
    QString unidades, coste;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdUnidades->setText(QStringLiteral("1,23456789"));
        f.EdUnidades_OnExit();
        unidades = f.EdUnidades->text();
        f.EdCalcCoste->setText(QStringLiteral("0,04126"));
        f.EdCalcCoste_OnExit();
        coste = f.EdCalcCoste->text();
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, true, 0, false));
    EXPECT_EQ(unidades, "1,23");
    EXPECT_EQ(coste, "0,0413");
    EXPECT_DOUBLE_EQ(conceptos.Items_Get(0)->Unidades, 1.23);
    EXPECT_DOUBLE_EQ(conceptos.Items_Get(0)->CalcCoste, 0.0413);
}

// A locked concept saved untouched keeps its unit cost also where its edit
// is not shown: calculations hidden, or the unit amount with profit in its
// place (the hidden edit was read as 0 and the concept lost its cost).
TEST(EditConcepto, AUnitCostNotShownIsKeptOnSave)
{
    Entorno e;
    DialogScope dialogos;
    const struct {
        bool MostrarCalculos, IncluirBeneficio;
    } casos[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.MostrarCalculos << " " << k.IncluirBeneficio);
        TDatos_Conceptos conceptos;
        conceptos.Items_Add(1, Demo::kConceptoColocacion, QStringLiteral("Colocación"), 2, Demo::kReagrupaMontaje,
                            0.03125, true);
        int item = 0;
        bool visible = true;
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<Form&>(forma);
            visible = f.EdCalcCoste->isVisible();
            f.EdDescripcion->setText(QStringLiteral("Colocación en obra"));
            clic(f.Button_Save);
        });
        ASSERT_TRUE(EC::Abrir(General::rem_Edit, &conceptos, item, k.MostrarCalculos, 25, k.IncluirBeneficio));
        EXPECT_EQ(visible, k.MostrarCalculos && !k.IncluirBeneficio);
        const TDatos_Conceptos_Item* c = conceptos.Items_Get(0);
        EXPECT_EQ(c->Descripcion, QStringLiteral("Colocación en obra"));
        EXPECT_EQ(c->CalcCoste, 0.03125);
        EXPECT_EQ(c->CalcReagrupa, Demo::kReagrupaMontaje);
        EXPECT_TRUE(c->Fijado);
    }
}
