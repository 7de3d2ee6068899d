// The element insertion dialog driven through its entry: the first allowed
// type, the panels a type shows, the opening buttons, the refusals that keep
// it open and the double click that closes it.
#include "ControlsTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyRadioButton.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::DialogScope;
using talvex::test::Find;
using Form = TDiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Form;

namespace {

// Collects what Abrir writes through its references. The initial values are ones no accepted
// dialog here returns, so a result left unwritten stands out: Zonas starts at -1 because 0 is a
// real answer, the one for a fill.
struct Respuesta {
    bool Ok = false;
    TDatosEstructura_ElementoTipo Tipo = deetUnknow;
    int Zonas = -1;
    bool Hor = false;
    TEstructuraElementoInfo Info;
};

// Abrir returns only when the dialog has closed, so the callback given to DialogScope::Then must
// be registered before this is called. The checks on the answer come after it.
Respuesta abre(TDatosEstructura_ElementoForma forma)
{
    Respuesta r;
    r.Ok = DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(forma, r.Tipo, r.Zonas, r.Hor, r.Info);
    return r;
}

// Counts the opening buttons on view. Those a type does not offer stay in the array but hidden,
// and a hidden panel makes all of its buttons count as not visible.
int aperturasVisibles(Form& f)
{
    int n = 0;
    for (TMyButton* b : f.Button_Apertura)
        n += b->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST(DisenyoEto, FillFormOffersTheFourFillsWithGlassChosen)
{
    DialogScope d;
    QStringList habilitados;
    TDatosEstructura_ElementoTipo elegido = deetUnknow;
    d.Then([&](TForm& f) {
        auto& e = static_cast<Form&>(f);
        // The widgets are read while the dialog is open, and only names and values are carried out
        // to the checks after abre.
        for (TMyRadioButton* r : e.EdTipo)
            if (r->isEnabled())
                habilitados << r->objectName();
        elegido = e.TipoElegido();
        EXPECT_FALSE(e.PanelDivisiones->isVisible());
        EXPECT_FALSE(e.PanelAperturas->isVisible());
        f.SetModalResult(mrOk);
    });
    const Respuesta r = abre(deef_Relleno);
    EXPECT_EQ(habilitados, (QStringList{"EdTipo_Vidrio", "EdTipo_Panel", "EdTipo_Lamas", "EdTipo_VidrioFrailero"}));
    EXPECT_EQ(elegido, deetVidrio);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Tipo, deetVidrio);
    EXPECT_EQ(r.Zonas, 0);
}

TEST(DisenyoEto, HingedSashShowsItsOpeningsWithTheDefaultPressed)
{
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& e = static_cast<Form&>(f);
        EXPECT_EQ(e.TipoElegido(), deetTapajuntas);
        // The click replaces the initial type, deetTapajuntas, and from it follow the panel, its
        // visible buttons and the default opening pressed.
        Find<TMyRadioButton>(f, "EdTipo_HojaAbisagrada")->Click();
        EXPECT_EQ(e.TipoElegido(), deetHojaAbisagrada);
        EXPECT_FALSE(Find<TMyRadioButton>(f, "EdTipo_Tapajuntas")->Checked());
        EXPECT_TRUE(e.PanelAperturas->isVisible());
        EXPECT_EQ(aperturasVisibles(e), 24);
        EXPECT_EQ(e.AperturaElegida(), 9);
        // The names count from 1 with two digits, so Button_Apertura09 is the button of opening 9.
        EXPECT_TRUE(Find<TMyButton>(f, "Button_Apertura09")->Down());
        EXPECT_FALSE(Find<TMyButton>(f, "Button_Apertura09")->Glyph().isNull());
        // With its 24 openings the dialog still fits a 1366 x 768 screen
        // less a 40-pixel panel and a 30-pixel title bar.
        const QSize hint = f.sizeHint();
        EXPECT_LE(hint.width(), 1366);
        EXPECT_LE(hint.height(), 768 - 40 - 30);
        f.SetModalResult(mrOk);
    });
    const Respuesta r = abre(deef_Recuadro);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Tipo, deetHojaAbisagrada);
    EXPECT_EQ(r.Zonas, 2);
    EXPECT_TRUE(r.Hor);
    EXPECT_EQ(r.Info.HojaAbi_Apertura, deha2HojasInt2);
}

// All kinds are tried in one open dialog, so each click also has to undo the one before. Going
// from 18 openings to 4 must hide the other 14 and press the new default.
TEST(DisenyoEto, OpeningCountsByKind)
{
    struct Caso { const char* Boton; int Visibles; int Defecto; };
    const Caso casos[] = {{"EdTipo_HojaCorredera", 18, 1}, {"EdTipo_HojaOscilo", 4, 3},
                          {"EdTipo_HojaPivotante", 4, 3}, {"EdTipo_HojaVaiven", 3, 2}};
    DialogScope d;
    d.Then([&](TForm& f) {
        auto& e = static_cast<Form&>(f);
        for (const Caso& c : casos) {
            Find<TMyRadioButton>(f, c.Boton)->Click();
            EXPECT_EQ(aperturasVisibles(e), c.Visibles) << c.Boton;
            EXPECT_EQ(e.AperturaElegida(), c.Defecto) << c.Boton;
            // None of these kinds has 24 openings, so the last button carries -1 in each row, the
            // mark of a button without an opening.
            EXPECT_EQ(e.Button_Apertura[23]->property("Tag").toInt(), c.Visibles == 24 ? 24 : -1);
        }
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(abre(deef_Recuadro).Ok);
}

TEST(DisenyoEto, ADivisorNeedsTwoDivisionsAndStacksForTheHorizontalForm)
{
    DialogScope d;
    bool abiertoTrasRechazo = false;
    QString motivo;
    d.Then([&](TForm& f) {
        auto& e = static_cast<Form&>(f);
        EXPECT_EQ(e.TipoElegido(), deetDivisor);
        EXPECT_EQ(e.EdZonasNum->text(), "2");
        // The direction of a divisor comes from the form, not from the user. The check box is
        // hidden and the answer below is stacked because the form is deef_DivisorH.
        EXPECT_FALSE(e.EdZonasHor->isVisible());
        e.EdZonasNum->setText(QStringLiteral("1"));
        motivo = test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        // The refusal puts the result back to mrNone. It has to be read here, before the second
        // mrOk overwrites it.
        abiertoTrasRechazo = f.ModalResult() == mrNone;
        e.EdZonasNum->setText(QStringLiteral("3"));
        f.SetModalResult(mrOk);
    });
    const Respuesta r = abre(deef_DivisorH);
    EXPECT_TRUE(abiertoTrasRechazo);
    EXPECT_EQ(motivo, QString::fromUtf8("«Divisiones»: escriba un número de 2 a 99."));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Tipo, deetDivisor);
    EXPECT_EQ(r.Zonas, 3);
    EXPECT_FALSE(r.Hor);
}

TEST(DisenyoEto, FoldingSashChecksItsHandleLeaf)
{
    DialogScope d;
    bool abierto = false;
    QString motivo;
    d.Then([&](TForm& f) {
        auto& e = static_cast<Form&>(f);
        Find<TMyRadioButton>(f, "EdTipo_HojaPlegable")->Click();
        EXPECT_TRUE(e.EdHojaPle_ManHoja->isVisible());
        // The folding sash starts unchecked, although InfoNeutra holds true for this field. The
        // answer therefore has false, taken from the check box.
        EXPECT_FALSE(e.EdHojaPle_Interno->Checked());
        e.EdZonasNum->setText(QStringLiteral("3"));
        e.EdHojaPle_ManHoja->setText(QStringLiteral("4"));
        motivo = test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        abierto = f.ModalResult() == mrNone;
        // 3 divisions are valid by themselves, and it is leaf 4 that goes beyond them. The focus
        // therefore lands on the leaf edit.
        EXPECT_TRUE(e.EdHojaPle_ManHoja->hasFocus());
        e.EdHojaPle_ManHoja->setText(QStringLiteral("2"));
        e.EdHojaPle_ManIzq->SetChecked(true);
        f.SetModalResult(mrOk);
    });
    const Respuesta r = abre(deef_Recuadro);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(motivo, QString::fromUtf8("«Hoja con la maneta»: la maneta tiene que ir en una de las 3 hojas."));
    EXPECT_EQ(r.Tipo, deetHojaPlegable);
    EXPECT_EQ(r.Zonas, 3);
    EXPECT_FALSE(r.Info.HojaPle_Interno);
    EXPECT_EQ(r.Info.HojaPle_ManHoja, 2);
    EXPECT_TRUE(r.Info.HojaPle_ManIzq);
}

TEST(DisenyoEto, DoubleClickOnAnOpeningClosesAsOk)
{
    DialogScope d;
    d.Then([&](TForm& f) {
        Find<TMyRadioButton>(f, "EdTipo_HojaOscilo")->Click();
        // The callback never sets a modal result: the double click both chooses opening 2, in
        // place of the default 3, and accepts the dialog. One zone in the answer confirms the
        // choice, since opening 3 would give two.
        QTest::mouseDClick(Find<TMyButton>(f, "Button_Apertura02"), Qt::LeftButton);
    });
    const Respuesta r = abre(deef_Recuadro);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Tipo, deetHojaOscilo);
    EXPECT_EQ(r.Info.HojaOsc_Apertura, deho1HojaDer);
    EXPECT_EQ(r.Zonas, 1);
}

TEST(DisenyoEto, DoubleClickOnATypeClosesAsOk)
{
    DialogScope d;
    // For deef_LadoL the dialog starts on EdTipo_Guia, so deetAcople in the answer shows that the
    // double click chose the type before closing.
    d.Then([&](TForm& f) { QTest::mouseDClick(Find<TMyRadioButton>(f, "EdTipo_Acople"), Qt::LeftButton); });
    const Respuesta r = abre(deef_LadoL);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Tipo, deetAcople);
    EXPECT_EQ(r.Zonas, 1);
    EXPECT_TRUE(r.Hor);
}
