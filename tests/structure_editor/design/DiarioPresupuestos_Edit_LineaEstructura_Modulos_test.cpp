// The modules dialog driven through its entry on structures built in code.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "controls/inputs/MyCheckBox.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace editortest;
using talvex::test::DialogScope;
using talvex::test::Find;
using Form = TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form;

TEST(Modulos, OneModuleOffersOnlyTheSubFrame)
{
    TEstructura e;
    e.SetModulos(1, {}, false, false, false, false, false, {modulo(1000, 1500)});
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& m = static_cast<Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Módulos");
        EXPECT_EQ(m.EdCount->text(), "1");
        EXPECT_TRUE(m.EdPrecercoHay->isVisible());
        EXPECT_FALSE(m.EdPrecercoAbajo->isVisible());
        EXPECT_FALSE(m.EdTapajuntasHay->isVisible());
        EXPECT_FALSE(m.EdCajonHay->isVisible());
        EXPECT_FALSE(m.EdSuelo[0]->isVisible());
        EXPECT_FALSE(m.EdAncho[1]->isVisible());
        EXPECT_NE(Find<QLabel>(f, "LAb4"), nullptr);
        // The sub-frame's "Abajo" follows its check.
        m.EdPrecercoHay->Click();
        EXPECT_TRUE(m.EdPrecercoAbajo->isVisible());
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_TRUE(e.ModulosPrecercoHay());
    EXPECT_FALSE(e.ModulosCajonHay());
    EXPECT_EQ(e.ModulosCount(), 1);
}

TEST(Modulos, RaisingTheCountShowsNewColumnsWithTheirDefaults)
{
    TEstructura e;
    e.SetModulos(2, {true}, false, false, false, false, false, {modulo(600, 1500), modulo(400, 1500)});
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& m = static_cast<Form&>(f);
        EXPECT_TRUE(m.EdDivisor[0]->Checked());
        EXPECT_FALSE(m.EdAncho[2]->isVisible());
        m.EdCount->setText(QStringLiteral("3"));
        m.Refresca();
        EXPECT_TRUE(m.EdAncho[2]->isVisible());
        EXPECT_EQ(m.EdAncho[2]->text(), "1000");
        EXPECT_EQ(m.EdAlto[2]->text(), "1500");
        EXPECT_EQ(m.EdSuelo[2]->text(), "0");
        EXPECT_TRUE(m.EdDivisor[1]->isVisible());
        EXPECT_FALSE(m.EdDivisor[1]->Checked());
        EXPECT_TRUE(m.EdDivisor[2]->Checked());   // a fourth column would bring one
        // A box hides the floors.
        m.EdCajonHay->Click();
        EXPECT_FALSE(m.EdSuelo[1]->isVisible());
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_EQ(e.ModulosCount(), 2);
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(nullptr));
}

TEST(Modulos, SplitsOneModuleInTwoAndRefusesAModuleAboveTheTallest)
{
    TEstructura e;
    e.SetModulos(1, {}, false, false, false, false, false, {modulo(1000, 1500)});
    DialogScope d;
    QString enfocado;
    d.Then([&](TForm& f) {
        auto& m = static_cast<Form&>(f);
        m.EdCount->setText(QStringLiteral("2"));
        m.Refresca();
        m.EdAncho[0]->setText(QStringLiteral("600"));
        m.EdAncho[1]->setText(QStringLiteral("400"));
        // 1500 + 100 above 1500: refused on its floor.
        m.EdSuelo[1]->setText(QStringLiteral("100"));
        f.SetModalResult(mrOk);
        enfocado = f.ModalResult() == mrNone ? f.focusWidget()->objectName() : QString();
        m.EdSuelo[1]->setText(QStringLiteral("0"));
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_EQ(enfocado, "EdSuelo1");
    // 600 + 400: two modules 1000 wide in all, the new one 1500 high.
    ASSERT_EQ(e.ModulosCount(), 2);
    EXPECT_EQ(e.Modulos(0)->Ancho, 600);
    EXPECT_EQ(e.Modulos(1)->Ancho, 400);
    EXPECT_EQ(e.Modulos(1)->Alto, 1500);
    EXPECT_DOUBLE_EQ(e.ModuloR(1) - e.ModuloL(0), 1000);
    EXPECT_FALSE(e.ModulosDivisoresHay(0));   // the column after the last module starts without
}

// The dialog shows each measure rounded; saving it unchanged keeps the
// structure's own measures (a 1001 wide row split in two stays 1001 wide).
TEST(Modulos, SavingUnchangedKeepsTheMeasuresOfTheStructure)
{
    TEstructura e;
    TEstructuraModulo alzado = modulo(500.5, 1200.25);
    alzado.Suelo = 300.25;
    e.SetModulos(2, {true}, false, false, false, false, false, {modulo(500.5, 1500.5), alzado});
    const double ancho = e.Ancho();
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& m = static_cast<Form&>(f);
        EXPECT_EQ(m.EdAncho[0]->text(), "500");
        EXPECT_EQ(m.EdAlto[1]->text(), "1200");
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_DOUBLE_EQ(e.Modulos(0)->Ancho, 500.5);
    EXPECT_DOUBLE_EQ(e.Modulos(1)->Ancho, 500.5);
    EXPECT_DOUBLE_EQ(e.Modulos(0)->Alto, 1500.5);
    EXPECT_DOUBLE_EQ(e.Modulos(1)->Alto, 1200.25);
    EXPECT_DOUBLE_EQ(e.Modulos(1)->Suelo, 300.25);
    EXPECT_DOUBLE_EQ(e.Ancho(), ancho);
    // A measure typed anew is taken as typed.
    d.Then([&](TForm& f) {
        static_cast<Form&>(f).EdAncho[1]->setText(QStringLiteral("600"));
        f.SetModalResult(mrOk);
    });
    ASSERT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_DOUBLE_EQ(e.Modulos(0)->Ancho, 500.5);
    EXPECT_DOUBLE_EQ(e.Modulos(1)->Ancho, 600);
}

// A module as wide as the line's width box takes (up to 32767) is saved as it is.
TEST(Modulos, AModuleWiderThan9999IsKept)
{
    TEstructura e;
    e.SetModulos(1, {}, false, false, false, false, false, {modulo(12000, 2500)});
    DialogScope d;
    bool cerrado = false;
    d.Then([&](TForm& f) {
        EXPECT_EQ(static_cast<Form&>(f).EdAncho[0]->text(), "12000");
        f.SetModalResult(mrOk);
        cerrado = f.ModalResult() == mrOk;
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_TRUE(cerrado);
    EXPECT_DOUBLE_EQ(e.Modulos(0)->Ancho, 12000);
}

// A module the design cannot take (narrower than its frame's profiles) is
// refused on its box, saying so, and the dialog stays open; before, "Guardar"
// closed it and the design silently stayed as it was.
TEST(Modulos, AModuleTheDesignCannotTakeIsRefusedOnItsBox)
{
    TEstructura e;
    e.SetModulos(1, {}, false, false, false, false, false, {modulo(1000, 1500)});
    const double ancho = e.Modulos(0)->Ancho;
    DialogScope d;
    QString dicho;
    bool abierto = false;
    d.Then([&](TForm& f) {
        auto& m = static_cast<Form&>(f);
        f.activateWindow();
        m.EdAncho[0]->setText(QStringLiteral("1"));
        dicho = talvex::test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        abierto = f.ModalResult() == mrNone;
        EXPECT_TRUE(m.EdAncho[0]->hasFocus());
        m.EdAncho[0]->setText(QString::number(ancho));
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(dicho, QString::fromUtf8("«Ancho 1»: la estructura no admite la medida 1."));
    EXPECT_DOUBLE_EQ(e.Modulos(0)->Ancho, ancho);
}

// A number typed longer than its box's range is kept whole and refused by the
// save with the focus on it, never cut into another number ("1.000" in the
// count was taken as "1.0", "123456789" in a width as 1234567).
TEST(Modulos, ANumberLongerThanItsBoxIsKeptWholeAndRefused)
{
    struct Caso {
        const char* Caja;
        const char* Tecleado;
    };
    const Caso casos[] = {{"EdCount", "1.000"}, {"EdCount", "100"}, {"EdAncho0", "1.000.000"},
                          {"EdAlto1", "123456789"}, {"EdSuelo1", "99999999999"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Tecleado);
        TEstructura e;
        e.SetModulos(2, {true}, false, false, false, false, false, {modulo(600, 1500), modulo(400, 1500)});
        DialogScope d;
        QString mostrado, enfocado;
        d.Then([&](TForm& f) {
            auto* caja = Find<QLineEdit>(f, c.Caja);
            caja->setFocus();
            caja->selectAll();
            QTest::keyClicks(caja, QLatin1String(c.Tecleado));
            mostrado = caja->text();
            f.SetModalResult(mrOk);
            enfocado = f.ModalResult() == mrNone && f.focusWidget() ? f.focusWidget()->objectName() : QString();
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
        EXPECT_EQ(mostrado, QLatin1String(c.Tecleado));
        EXPECT_EQ(enfocado, QLatin1String(c.Caja));
        EXPECT_EQ(e.Modulos(0)->Ancho, 600);
        EXPECT_EQ(e.Modulos(1)->Alto, 1500);
    }
}
