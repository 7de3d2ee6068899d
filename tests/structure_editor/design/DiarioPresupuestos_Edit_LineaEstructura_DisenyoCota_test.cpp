// The dimension editor driven through its entry.
#include "ControlsTestSupport.h"
#include "controls/inputs/MyRadioButton.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace talvex;
using talvex::test::DialogScope;
using Form = TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form;

// The callback has to be registered before Abrir, which returns only once the dialog has closed.
// The values go in and come back through the same references, so the checks after the call see
// what was saved.
TEST(DisenyoCota, SwitchingToAbsoluteKeepsThePositionAndSavesIt)
{
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& c = static_cast<Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Modificar cotas");
        EXPECT_TRUE(c.EdRelativa->Checked());
        EXPECT_TRUE(c.EdValorRel1->isVisible());
        EXPECT_FALSE(c.EdValorAbs->isVisible());
        // The caller passed 0 as the absolute value, yet the hidden edit already holds the
        // position worked out from the fraction, so the switch has nothing to lose.
        EXPECT_EQ(c.EdValorAbs->text(), "1000");   // 500 + 1000 × 1/2
        c.EdAbsoluta->Click();
        EXPECT_FALSE(c.EdRelativa->Checked());
        EXPECT_TRUE(c.EdValorAbs->isVisible());
        EXPECT_FALSE(c.EdValorRel1->isVisible());
        EXPECT_EQ(c.EdValorAbs->text(), "1000");
        f.SetModalResult(mrOk);
    });
    bool rel = true;
    int abs = 0, n = 1, frac = 2;
    QString desc = QStringLiteral("mitad");
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(rel, abs, n, frac, desc, 500, 1500));
    EXPECT_FALSE(rel);
    EXPECT_EQ(abs, 1000);
    // Saving as absolute clears the fraction, so the 1/2 passed in does not come back.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(frac, 0);
    EXPECT_EQ(desc, "mitad");
}

TEST(DisenyoCota, RefusalsKeepTheDialogOpenOnTheEdit)
{
    DialogScope d;
    QStringList enfocados;
    d.Then([&](TForm& f) {
        auto& c = static_cast<Form&>(f);
        c.EdValorRel1->setText(QStringLiteral("3"));   // 3/2 above 1
        f.SetModalResult(mrOk);
        // A refused mrOk is put back to mrNone, which keeps the dialog open for the next try. If
        // it were accepted by mistake, an empty name would go into the list and the comparison
        // after the call would fail.
        enfocados << (f.ModalResult() == mrNone ? f.focusWidget()->objectName() : QString());
        c.EdValorRel1->setText(QStringLiteral("1"));
        c.EdValorRel2->setText(QStringLiteral("1"));   // below 2
        f.SetModalResult(mrOk);
        enfocados << (f.ModalResult() == mrNone ? f.focusWidget()->objectName() : QString());
        c.EdValorRel2->setText(QStringLiteral("3"));
        f.SetModalResult(mrOk);
    });
    bool rel = true;
    int abs = 0, n = 1, frac = 2;
    QString desc;
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(rel, abs, n, frac, desc, 0, 900));
    EXPECT_EQ(enfocados, (QStringList{"EdValorRel1", "EdValorRel2"}));
    EXPECT_TRUE(rel);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(frac, 3);
    // A relative result carries no absolute value: 0 comes back, not the 300 that 1/3 of 900 would
    // give.
    EXPECT_EQ(abs, 0);
}

TEST(DisenyoCota, ExitLeavesTheValues)
{
    DialogScope d;
    d.Then([&](TForm& f) {
        // 5 lies within 0 to 900 and would be accepted on Save, so it is the cancel alone that
        // keeps 640.
        static_cast<Form&>(f).EdValorAbs->setText(QStringLiteral("5"));
        f.SetModalResult(mrCancel);
    });
    bool rel = false;
    int abs = 640, n = 0, frac = 0;
    QString desc = QStringLiteral("x");
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(rel, abs, n, frac, desc, 0, 900));
    EXPECT_EQ(abs, 640);
}
