// The extra material dialog on the demo folder: adding the profile PR60-M,
// the change of kind, the ranges, the amount with profit, show.
#include "CatalogoTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo_Codigos.h"
#include "documents/Documento_Materiales.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace catalogotest;
using talvex::test::DialogScope;
using Form = talvex::TDiarioPresupuestos_Edit_EditMaterialExtra_Form;
namespace EM = talvex::DiarioPresupuestos_Edit_EditMaterialExtra;

namespace {

// ASSERT_TRUE returns from this helper alone: on a disabled button the failure is recorded, no
// click is sent and the calling test goes on.
void clic(QWidget* w)
{
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}

// Save must be refused with the focus on Control.
void rechazado(Form& f, QWidget* Control)
{
    // A refusal is seen by two signs: the form stays open and its focus sits on the faulty box.
    // The focus is asked of the form itself, not of the application, so the check does not hang on
    // which window is active.
    QTest::mouseClick(f.Button_Save, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.focusWidget(), Control) << Control->objectName().toStdString();
}

} // namespace

// One list goes through three dialogs: an Add that saves a profile, an Edit of that item left with
// Cancel, and an Add left with Cancel. The later steps use the item and index that the first
// leaves behind.
TEST(EditMaterialExtra, AddTheFrameProfileThenChangeKind)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_MaterialesExtra materiales;
    // Abrir writes the new item's index here; -1 can't be mistaken for the 0 expected after the
    // first Add.
    int item = -1;

    // The handler has to be queued before Abrir is called, because Abrir returns only when the
    // dialog has ended. The handler plays the user and must end the dialog itself.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.windowTitle(), "Añadiendo material extra");
        EXPECT_EQ(f.EdLinea->text(), "1");
        EXPECT_EQ(f.EdMaterialExtraTipo->currentText(), "Material libre");
        EXPECT_EQ(f.EdCalcUnidad->currentText(), "Unidades");
        EXPECT_FALSE(f.EdTipoAcabado->isVisibleTo(&f));
        EXPECT_TRUE(f.EdMedida2->isVisibleTo(&f));
        // Profile: the finish combo on "Normal", no second measure.
        f.EdMaterialExtraTipo->setCurrentIndex(1);
        EXPECT_TRUE(f.EdTipoAcabado->isVisibleTo(&f));
        EXPECT_EQ(f.EdTipoAcabado->currentText(), "Normal");
        EXPECT_FALSE(f.EdMedida2->isVisibleTo(&f));
        EXPECT_FALSE(f.EdMicroventilacion->isVisibleTo(&f));
        f.EdCodigo->setText(Demo::kMarcoPR);
        // setText does not move the focus, so the exit handler is called by hand to look the code
        // up and fill in its description.
        f.EdCodigo_OnExit();
        EXPECT_EQ(f.PanCodigo->text(), "Marco PR60");
        // Units 0 and 100000 refused.
        f.EdMedida1->setText(QStringLiteral("1500"));
        // The code and the first measure are already valid, so the units alone can cause the
        // refusal. Both values lie just outside the accepted range, one at each end.
        for (const char* u : {"0", "100000"}) {
            f.EdUnidades->setText(QLatin1String(u));
            rechazado(f, f.EdUnidades);
        }
        f.EdUnidades->setText(QStringLiteral("2"));
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EM::Abrir(General::rem_Add, &materiales, item, true, 0, false));
    ASSERT_EQ(item, 0);
    const TDatos_MaterialesExtra_Item* m = materiales.Items_Get(0);
    EXPECT_EQ(m->Linea, 1);
    EXPECT_EQ(m->MaterialExtraTipo, Datos::dmetPerfil);
    EXPECT_EQ(m->Codigo, Demo::kMarcoPR);
    EXPECT_EQ(m->TipoAcabado, Datos::dptaNormal);
    EXPECT_EQ(m->Unidades, 2);
    EXPECT_DOUBLE_EQ(m->Medida1, 1500);
    // A profile has no second measure on screen, and the item is stored with 0 in it.
    EXPECT_EQ(m->Medida2, 0);

    // Profile to accessory: no finish, the microventilation check shown and
    // clear, the code kept and then sought among the accessories: the
    // browse opens and Cancel keeps the focus on the code.
    int browses = 0;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdMaterialExtraTipo->setCurrentIndex(2);
        EXPECT_FALSE(f.EdTipoAcabado->isVisibleTo(&f));
        EXPECT_TRUE(f.EdMicroventilacion->isVisibleTo(&f));
        EXPECT_FALSE(f.EdMicroventilacion->Checked());
        EXPECT_EQ(f.EdCodigo->text(), Demo::kMarcoPR);
        // The browse opens from inside the save, so its handler is queued within the outer one and
        // before the click that brings it up.
        dialogos.Then([&](TForm& browse) {
            ++browses;
            browse.SetModalResult(mrCancel);
        });
        rechazado(f, f.EdCodigo);
        // The refused save leaves the dialog open; without this the modal Abrir below would not
        // return.
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(EM::Abrir(General::rem_Edit, &materiales, item, true, 0, false));
    EXPECT_EQ(browses, 1);
    // The kind was changed on screen only. After Cancel the stored item is still the profile, so
    // the dialog must not write to the list before a save.
    EXPECT_EQ(materiales.Items_Get(0)->MaterialExtraTipo, Datos::dmetPerfil);

    // A panel's second measure of 0 is refused.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // The combo's index 4 is the panel, as 1 was the profile and 2 the accessory; the position
        // in the list decides the kind.
        f.EdMaterialExtraTipo->setCurrentIndex(4);
        f.EdCodigo->setText(Demo::kPanel);
        f.EdUnidades->setText(QStringLiteral("1"));
        f.EdMedida1->setText(QStringLiteral("1"));
        f.EdMedida2->setText(QStringLiteral("0"));
        // The same 0 was stored without complaint for the profile: the second measure is checked
        // only for a kind that shows it.
        rechazado(f, f.EdMedida2);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(EM::Abrir(General::rem_Add, &materiales, item, true, 0, false));
}

TEST(EditMaterialExtra, AmountWithProfitAndShow)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_MaterialesExtra materiales;
    // The item is put in the list directly, past the dialog's checks, so an accessory can carry a
    // profile's code here. Show has to display it all the same.
    int item = materiales.Items_Add(1, Datos::dmetAccesorio, false, Demo::kMarcoPR, Datos::dptaUnknow, 2, 1, 0);
    TDatos_MaterialesExtra_Item* m = materiales.Items_Get(item);
    m->CalcCoste = 10;
    m->CalcDto1 = 10;
    m->CalcDto2 = 10;
    m->CalcMedida = 1;

    // 10 × 0,9 × 0,9 × 1,2 = 9,72: no discounts, no total.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.windowTitle(), "Mostrando material extra");
        EXPECT_EQ(f.EdCalcCoste->text(), "9,720");
        EXPECT_EQ(f.LabCalcCoste->text(), "x Importe unitario");
        EXPECT_FALSE(f.EdCalcDto1->isVisibleTo(&f));
        EXPECT_FALSE(f.EdCalcCosteTot->isVisibleTo(&f));
        EXPECT_FALSE(f.Button_Save->isEnabled());
        EXPECT_TRUE(f.EdCodigo->isReadOnly());
        // Even closed with mrOk, Show makes Abrir return false, so a caller that acts on true
        // never takes a viewing for a change.
        forma.SetModalResult(mrOk);
    });
    EXPECT_FALSE(EM::Abrir(General::rem_Show, &materiales, item, true, 20, true));

    // Without profit: 10 less 10 % and 10 % = 8,1 × 2 units × 1 = 16,2.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        EXPECT_EQ(f.EdCalcCoste->text(), "10,000");
        EXPECT_EQ(f.EdCalcDto1->text(), "10,00");
        EXPECT_EQ(f.EdCalcCosteTot->text(), "16,200");
        forma.SetModalResult(mrCancel);
    });
    // The percentage is still 20, but the last argument is false, so it is ignored and the plain
    // cost, the discounts and the total are shown.
    EXPECT_FALSE(EM::Abrir(General::rem_Show, &materiales, item, true, 20, false));
}

// A measure typed with more decimals than the material keeps shows, once its
// box is left, the figure the save keeps.
TEST(EditMaterialExtra, AMeasureTypedShowsOnLeavingWhatTheSaveKeeps)
{
    Entorno e;
    DialogScope dialogos;
    TDatos_MaterialesExtra materiales;
    int item = -1;
    // Both texts are read inside the handler, while the boxes still exist, and compared after the
    // dialog has closed.
    QString ancho, alto;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.EdMaterialExtraTipo->setCurrentIndex(4);
        f.EdCodigo->setText(Demo::kPanel);
        f.EdUnidades->setText(QStringLiteral("1"));
        // Each pair joins a box to the address of the string that receives its text, so both
        // measures go through the same steps.
        for (auto [caja, texto] : {std::pair{f.EdMedida1, &ancho}, std::pair{f.EdMedida2, &alto}}) {
            caja->setFocus();
            // The whole text is selected so that the keys replace it. Real keys and a Tab are used
            // because the rounding happens on leaving the box.
            caja->selectAll();
            QTest::keyClicks(caja, QStringLiteral("1,23456789"));
            QTest::keyClick(caja, Qt::Key_Tab);
            *texto = caja->text();
        }
        clic(f.Button_Save);
    });
    ASSERT_TRUE(EM::Abrir(General::rem_Add, &materiales, item, true, 0, false));
    // 1,23456789 is cut to three decimals and rounds up to 1,235; the stored values below must be
    // that same figure, not the longer one typed.
    EXPECT_EQ(ancho, "1,235");
    EXPECT_EQ(alto, "1,235");
    ASSERT_EQ(item, 0);
    EXPECT_DOUBLE_EQ(materiales.Items_Get(0)->Medida1, 1.235);
    EXPECT_DOUBLE_EQ(materiales.Items_Get(0)->Medida2, 1.235);
}
