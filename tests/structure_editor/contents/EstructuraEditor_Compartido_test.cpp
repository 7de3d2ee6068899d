// The scope buttons and the field steps the content editors share.
#include "ControlsTestSupport.h"
#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "platform/base/Exceptions.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"
#include "structure_editor/contents/EstructuraEditor_Pasos.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::EstructuraEditor;

// The starting scope follows from two counts, the other places and how many of them are identical.
// Equal counts give cuTodos, no identical one among several gives cuEste, and anything between
// gives cuIdenticos. The row with 0 and 0 fixes the order of the tests: asking first whether
// Identicos is 0 would answer cuEste there.
TEST(EditorCuales, StartingScopeFromTheOtherPlaces)
{
    struct Caso {
        int Otros, Identicos;
        TCuales Esperado;
    };
    const Caso casos[] = {
        {0, 0, cuTodos},      // nothing else: all of them are identical
        {3, 3, cuTodos},
        {3, 1, cuIdenticos},
        {3, 2, cuIdenticos},
        {3, 0, cuEste},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CualesInicial(c.Otros, c.Identicos), c.Esperado) << c.Otros << " " << c.Identicos;
}

TEST(EditorCuales, ButtonsPressOneReadBackAndHideOutsideEditMode)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    TBotonesCuales b(&w, l, QStringLiteral("PERFILES"));
    EXPECT_EQ(b.LabCuales->text(), "Modificar");
    EXPECT_EQ(b.Button_CualesIdenticos->Caption(), "Los idénticos");
    EXPECT_FALSE(b.Button_CualesTodos->Glyph().isNull());
    // A child of a window that was never shown reports isVisible as false, so without this call
    // the two visibility checks further down would pass whatever Muestra did.
    w.show();

    b.Muestra(cuIdenticos, true);
    EXPECT_TRUE(b.Button_CualesIdenticos->Down());
    EXPECT_TRUE(b.Button_CualesIdenticos->font().bold());
    EXPECT_FALSE(b.Button_CualesEste->font().bold());
    EXPECT_EQ(b.Lee(), cuIdenticos);

    // A click moves the pressed state and the bold font together, and Lee follows it without
    // another call to Muestra.
    b.Button_CualesEste->Click();
    EXPECT_TRUE(b.Button_CualesEste->Down());
    EXPECT_FALSE(b.Button_CualesIdenticos->Down());
    EXPECT_TRUE(b.Button_CualesEste->font().bold());
    EXPECT_FALSE(b.Button_CualesIdenticos->font().bold());
    EXPECT_EQ(b.Lee(), cuEste);

    b.Muestra(cuTodos, false);
    EXPECT_FALSE(b.LabCuales->isVisible());
    EXPECT_FALSE(b.Button_CualesTodos->isVisible());
    // With the second argument of Muestra false the click is ignored, so Lee still gives the scope
    // last passed in.
    b.Button_CualesEste->Click();   // read-only: no change
    EXPECT_EQ(b.Lee(), cuTodos);
}

TEST(EditorPasos, StepsRunOnlyOnWritableControlsInOrderAndStopAtARefusal)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    auto* c = new QLineEdit(&w);
    for (QLineEdit* e : {a, b, c})
        l->addWidget(e);
    w.show();
    QStringList hechos;
    TPasosCampo pasos;
    // The steps capture hechos and the edits by reference. These are declared before pasos, so
    // they outlive the steps that use them.
    pasos.Agrega(a, [&] { hechos << "a"; });
    pasos.Agrega(b, [&] {
        hechos << "b";
        if (b->text().isEmpty())
            Rechaza(b, QStringLiteral("Escriba algo."));
    });
    pasos.Agrega(c, [&] { hechos << "c"; });

    // The focus starts on c, so finding it on b afterwards proves that the refusal moved it.
    c->setFocus();
    EXPECT_THROW(pasos.Todos(), EAbort);
    EXPECT_EQ(hechos, (QStringList{"a", "b"}));
    EXPECT_EQ(w.focusWidget(), b);

    hechos.clear();
    b->setText(QStringLiteral("x"));
    // b now passes its step and a is skipped for being read-only, so the second run records b and
    // c and ends without an exception.
    a->setReadOnly(true);
    pasos.Todos();
    EXPECT_EQ(hechos, (QStringList{"b", "c"}));

    hechos.clear();
    pasos.Ejecuta(a);   // read-only
    c->hide();
    pasos.Ejecuta(c);   // hidden
    EXPECT_TRUE(hechos.isEmpty());
}

TEST(EditorPasos, TheExitCheckKeepsTheFocusOnARefusal)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    l->addWidget(a);
    l->addWidget(b);
    w.show();
    w.activateWindow();
    // activateWindow only asks the window system for activation, which may come later. Setting the
    // active window directly lets setFocus take effect at once.
    QApplication::setActiveWindow(&w);
    TPasosCampo pasos;
    pasos.Agrega(a, [&] {
        if (a->text() != "ok")
            Rechaza(a, QStringLiteral("Escriba ok."));
    });
    a->setFocus();
    EXPECT_FALSE(General::Control_TakeFocus(b));
    EXPECT_EQ(w.focusWidget(), a);
    a->setText(QStringLiteral("ok"));
    EXPECT_TRUE(General::Control_TakeFocus(b));
}

// Every refusal of a step says why, naming the control by its label: a combo
// left empty, a code whose chooser was cancelled (before, both kept the focus
// in silence, "Guardar" too), a reason that does not name the control.
TEST(EditorPasos, ComboAndSelectionSteps)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* combo = new TMyComboBox(&w);
    auto* e = new QLineEdit(&w);
    auto* etiquetaCombo = new QLabel(QStringLiteral("Tipo"), &w);
    auto* etiquetaEdit = new QLabel(QStringLiteral("Concepto"), &w);
    etiquetaCombo->setBuddy(combo);
    etiquetaEdit->setBuddy(e);
    for (QWidget* x : {static_cast<QWidget*>(etiquetaCombo), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(etiquetaEdit), static_cast<QWidget*>(e)})
        l->addWidget(x);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // The throw is expected inside the callback, so EAbort does not escape through SaidWhy and the
    // text shown can still be compared.
    EXPECT_EQ(test::SaidWhy(&w, [&] { EXPECT_THROW(PasoCombo(combo), EAbort); }),
              QString::fromUtf8("«Tipo» no puede quedar vacío."));
    // The label's text goes in front of the reason, whose first letter turns to lower case:
    // "Escriba" becomes "escriba" after the colon.
    EXPECT_EQ(test::SaidWhy(&w, [&] { EXPECT_THROW(Rechaza(e, QStringLiteral("Escriba un número.")), EAbort); }),
              QString::fromUtf8("«Concepto»: escriba un número."));
    combo->addItem(QStringLiteral("Normal"));
    combo->setCurrentIndex(0);
    EXPECT_NO_THROW(PasoCombo(combo));

    int abiertas = 0;
    // With true as second argument the chooser is not opened and the step answers false, so the
    // counter stays at 0.
    EXPECT_FALSE(PasoSeleccion(e, true, [&] { return ++abiertas, true; }));
    EXPECT_EQ(abiertas, 0);
    EXPECT_TRUE(PasoSeleccion(e, false, [&] {
        ++abiertas;
        e->setText(QStringLiteral("PR60-M"));
        return true;
    }));
    EXPECT_EQ(e->text(), "PR60-M");
    // The focus is moved away from e so that the last check shows the refusal bringing it back.
    combo->setFocus();
    e->setText(QStringLiteral("ZZZ"));
    // A chooser that answers false makes the step refuse, quoting the text typed. The counter
    // reaches 2, one opening for the accepted choice and one for this.
    EXPECT_EQ(test::SaidWhy(&w, [&] { EXPECT_THROW(PasoSeleccion(e, false, [&] { return ++abiertas, false; }), EAbort); }),
              QString::fromUtf8("«Concepto»: no existe el código «ZZZ»."));
    EXPECT_EQ(abiertas, 2);
    EXPECT_EQ(w.focusWidget(), e);
}
