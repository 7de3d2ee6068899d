/*
 * Runs the dialog functions of General against real forms and checks captions, messages, answers
 * and the values handed back to the caller. A handler queued with scope.Then gets the form that
 * the next call opens, so the handlers must be queued before that call and in the order of the
 * calls. Inside a handler the form is driven by keys and mouse clicks, and the modal result it
 * ends with decides what the General function returns. Boxes that count seconds are moved on by
 * the ticks of a FakeClock instead of real time. The tests that install the UI hooks clear them
 * again at their end, since the hooks are reached without any object and would outlive the test.
 */
#include "ControlsTestSupport.h"

#include "controls/dialogs/DlgConfirmation.h"
#include "controls/dialogs/DlgFileOpen.h"
#include "controls/dialogs/DlgFileSave.h"
#include "controls/dialogs/DlgMessage.h"
#include "controls/dialogs/DlgMessageList.h"
#include "controls/dialogs/DlgRetryCancel.h"
#include "controls/dialogs/DlgSelectOptionList.h"
#include "controls/dialogs/DlgSelectOptionsList.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "foundation/general/UiHooks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvex;
using talvex::test::DialogScope;
using talvex::test::FakeClock;
using talvex::test::Find;

namespace {

// ASSERT_NE returns from this helper alone: with a wrong button name the handler that called it
// goes on after a recorded failure, without the click having taken place.
void click(TForm& form, const char* button)
{
    TMyButton* b = Find<TMyButton>(form, button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The QFile closes when the helper returns, so the data is on disk before the next line of the
// test. The default content is a single byte, for tests that look at names and not at sizes.
void writeFile(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(Dialogs, ConfirmationAnswersSiAndNo)
{
    // The same question is asked twice. The first handler serves the first call and answers with
    // Enter, the second serves the second call and answers with Esc.
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Confirmación");
        EXPECT_EQ(Find<QLabel>(f, "Label_Message")->text(), "¿Borrar el perfil?");
        EXPECT_EQ(Find<TMyButton>(f, "Button_Si")->Caption(), "✔  Si");
        EXPECT_EQ(Find<TMyButton>(f, "Button_No")->Caption(), "🚫 No");
        // Si holds the focus when the box opens, which goes with Enter meaning yes further down.
        EXPECT_TRUE(Find<TMyButton>(f, "Button_Si")->hasFocus());
        QTest::keyClick(&f, Qt::Key_Return);
    });
    // Esc alone has to give "no"; the handler does not touch the No button.
    scope.Then([](TForm& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    EXPECT_TRUE(General::Msg_Confirm("¿Borrar el perfil?"));
    EXPECT_FALSE(General::Msg_Confirm("¿Borrar el perfil?"));
}

TEST(Dialogs, MessageBoxesTakeTheCaptionOfTheirKind)
{
    DialogScope scope;
    QStringList titles;
    QList<bool> pictures;
    // One handler for four kinds of box: it notes the title and whether the error picture shows,
    // then closes the box. The results are compared after the last call, in the order of the
    // calls.
    auto record = [&](TForm& f) {
        titles.append(f.windowTitle());
        // isVisibleTo asks whether the picture would show with its form, so the answer does not
        // depend on the form itself being on screen.
        pictures.append(Find<QLabel>(f, "Image_Error_1")->isVisibleTo(&f));
        click(f, "Button_Aceptar");
    };
    // The count must match the four General calls that come before Msg_WarningList2; with another
    // count the handler for "Lista" would meet the wrong box.
    for (int i = 0; i < 4; ++i)
        scope.Then(record);
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Lista");
        EXPECT_EQ(Find<QPlainTextEdit>(f, "Memo_Message")->toPlainText(), "uno\ndos");
        QTest::keyClick(&f, Qt::Key_Escape); // Aceptar is also the cancel button
    });
    General::Msg_Info("Hecho");
    General::Msg_Error("Fallo");
    General::Msg_ParamError("Apollo_Abre", "Tabla = nil");
    General::Msg_WarningList("", {"a"});
    General::Msg_WarningList2("Lista", {"uno", "dos"});
    // A parameter error has the title and the picture of a plain error. The list with the empty
    // caption falls back to "Aviso", the caption of its kind.
    EXPECT_EQ(titles, QStringList({"Información", "* ERROR *", "* ERROR *", "Aviso"}));
    EXPECT_EQ(pictures, QList<bool>({false, true, true, false}));
    // Four recorded boxes and the list make five. The count also proves that the checks inside the
    // last handler really ran.
    EXPECT_EQ(scope.Runner->Runs, 5);
}

// A list's caption is written whole above the list; a sentence too long for
// a title bar (the trim warning after "Calcular") leaves the window the
// kind's caption instead of a title the window system would cut.
TEST(Dialogs, AListsCaptionIsWrittenAboveItWhole)
{
    DialogScope scope;
    // Over 150 characters, far more than a title bar holds, so this text takes the path where
    // title and caption part ways.
    const QString largo = QStringLiteral(
        "Usted está cobrando solo un despunte fijo del 8,00% y sin embargo en algunas barras se va mucho el "
        "despunte real. A lo mejor debería cobrar por optimización.");
    QStringList titulos, cabeceras;
    for (int i = 0; i < 3; ++i)
        scope.Then([&](TForm& f) {
            titulos << f.windowTitle();
            auto* l = Find<QLabel>(f, "Label_Caption");
            // A hidden label is recorded as "<oculta>", which keeps it apart from a label that
            // shows but has no text.
            cabeceras << (l->isVisibleTo(&f) ? l->text() : QStringLiteral("<oculta>"));
            click(f, "Button_Aceptar");
        });
    General::Msg_WarningList(largo, {"PR60-M BL, 2 barras con 20%"});
    General::Msg_WarningList(QStringLiteral("Se han encontrado los siguientes errores"), {"a"});
    General::Msg_WarningList(QString(), {"a"});
    // Long caption: the title falls back to "Aviso". Short caption: it is the title as well. Empty
    // caption: "Aviso" again.
    EXPECT_EQ(titulos, (QStringList{"Aviso", "Se han encontrado los siguientes errores", "Aviso"}));
    // The long text comes back unchanged, character for character, and the short one is repeated
    // above the list although the title has it already. An empty caption hides the label.
    EXPECT_EQ(cabeceras, (QStringList{largo, "Se han encontrado los siguientes errores", "<oculta>"}));
}

TEST(Dialogs, ParamErrorMessageTextIsTheParameterError)
{
    DialogScope scope;
    // The text is put together from both arguments: the routine name goes between quotes and the
    // parameters follow as they were given.
    scope.Then([](TForm& f) {
        EXPECT_EQ(Find<QLabel>(f, "Label_Message")->text(),
                  "Error en parámetros de \"Apollo_Abre\". Parámetros: Tabla = nil");
        // Setting the modal result ends the box without going through a button, since this test is
        // about the text alone.
        f.SetModalResult(mrOk);
    });
    General::Msg_ParamError("Apollo_Abre", "Tabla = nil");
}

TEST(Dialogs, RetryCancelWithMinusOneWaitsForTheUser)
{
    DialogScope scope;
    FakeClock clock;
    scope.Then([&](TForm& f) {
        // Thirty ticks would use up a short countdown many times over. With -1 the modal result
        // must still be mrNone, so only the click that follows ends the box.
        for (int i = 0; i < 30; ++i)
            clock.Tick();
        EXPECT_EQ(f.ModalResult(), mrNone);
        click(f, "Button_Cancelar");
    });
    EXPECT_FALSE(General::Dialog_RetryCancel("Bloqueo", "La tabla está bloqueada", -1));
    // Once the box is gone no timer may be left running, or it would go on ticking for a form that
    // is closed.
    EXPECT_FALSE(clock.Running());
}

TEST(Dialogs, RetryCancelRetriesByItselfAfterItsSeconds)
{
    DialogScope scope;
    FakeClock clock;
    scope.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Bloqueo");
        EXPECT_EQ(Find<TMyButton>(f, "Button_Reintentar")->Caption(), "✔  Reintentar");
        // The limit is 3: after two ticks nothing is decided, and the third sets mrRetry. A
        // countdown that is off by one fails at one of the two checks around the last tick.
        clock.Tick();
        clock.Tick();
        EXPECT_EQ(f.ModalResult(), mrNone);
        clock.Tick();
        EXPECT_EQ(f.ModalResult(), mrRetry);
    });
    EXPECT_TRUE(General::Dialog_RetryCancel("Bloqueo", "La tabla está bloqueada", 3));

    // A limit of 0 does not skip the box: it opens, and its first tick retries.
    scope.Then([&](TForm& f) {
        clock.Tick();
        EXPECT_EQ(f.ModalResult(), mrRetry);
    });
    EXPECT_TRUE(General::Dialog_RetryCancel("Bloqueo", "x", 0));
}

TEST(Dialogs, RetryWithoutCancelTakesEscAsRetry)
{
    DialogScope scope;
    FakeClock clock;
    // The form without a cancel button has one blank after the tick mark in its caption, where the
    // one with Cancelar has two.
    scope.Then([](TForm& f) {
        EXPECT_EQ(Find<TMyButton>(f, "Button_Reintentar")->Caption(), "✔ Reintentar");
        // Find gives nullptr here, so the button does not exist in this form; it is not just
        // hidden.
        EXPECT_EQ(Find<TMyButton>(f, "Button_Cancelar"), nullptr);
        // With no way to cancel, Esc must not end in a refusal the caller has no answer for, so it
        // counts as a retry.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_EQ(f.ModalResult(), mrRetry);
    });
    General::Dialog_Retry("Bloqueo", "x", -1);
    // The checks live in the handler, so the run count is what shows that the box opened at all.
    EXPECT_EQ(scope.Runner->Runs, 1);
}

TEST(Dialogs, TheTableLayerAsksThroughTheInstalledHooks)
{
    DialogScope scope;
    FakeClock clock;
    // From here on UiHooks reaches the dialogs without naming them; the calls below go through
    // UiHooks and not through General.
    General::Dialogs_InstallUiHooks();
    scope.Then([](TForm& f) { click(f, "Button_Reintentar"); });
    EXPECT_TRUE(UiHooks::Retry().RetryCancel("Bloqueo", "x", -1));
    {
        // The inner block bounds the life of the progress object. The window is already modal when
        // OpenProgress returns, before any position is set.
        auto progress = UiHooks::OpenProgress("Reindexando", true);
        EXPECT_NE(QApplication::activeModalWidget(), nullptr);
        progress->SetPosition(10);
    }
    // Setting nullptr takes the dialogs out again. With no asker installed RetryCancel answers
    // false by itself, which the last check shows with no handler queued for a box.
    UiHooks::SetRetryAsker(nullptr);
    UiHooks::SetProgressFactory(nullptr);
    EXPECT_FALSE(UiHooks::Retry().RetryCancel("Bloqueo", "x", -1));
}

// An operation waiting for worker threads keeps the progress window alive:
// pending events (a timer here) are handled while the window, modal, keeps
// every other window out of reach.
TEST(Dialogs, TheProgressWindowHandlesEventsWhileAnOperationWaits)
{
    General::Dialogs_InstallUiHooks();
    {
        auto progress = UiHooks::OpenProgress("Optimizando barras...", true);
        QString modal;
        int veces = 0;
        // A zero timer is due at once but fires only when events are handled. It serves as the
        // pending event that KeepAlive has to let through.
        QTimer::singleShot(0, [&] {
            ++veces;
            // The modal window is looked up inside the timer call, at the very moment when other
            // events run, because that is when the rest of the program must be out of reach.
            if (QWidget* w = QApplication::activeModalWidget())
                modal = w->objectName();
        });
        progress->KeepAlive();
        // Exactly one: 0 would mean that KeepAlive handled no events.
        EXPECT_EQ(veces, 1);
        EXPECT_EQ(modal, QStringLiteral("DlgWorking_Form"));
    }
    // The progress object died with the block above, and its window must go with it. A modal
    // window left behind would lock the rest of the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    UiHooks::SetRetryAsker(nullptr);
    UiHooks::SetProgressFactory(nullptr);
}

TEST(Dialogs, SingleChoiceRefusesOkWithoutAChoice)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Seleccione una opción");
        auto* list = Find<QListWidget>(f, "ListBox_Options");
        // The index comes in as -1, which selects nothing, so OK has no choice to return.
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // SaidWhy runs the click and hands back the reason shown to the user. The refusal must
        // leave the box open and undecided, as the next two checks confirm.
        EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { click(f, "Button_Save"); }), "Elija una de las opciones.");
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.isVisible());
        // visualItemRect gives viewport coordinates, so the clicks go to list->viewport() and not
        // to the list. An empty rectangle would mean a row that is not laid out, and the click
        // would miss it.
        const QRect second = list->visualItemRect(list->item(1));
        ASSERT_FALSE(second.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(list->selectedItems().size(), 1);
        // A double click on a row chooses it and accepts the box in one go, with no button
        // pressed.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    });
    int index = -1;
    EXPECT_TRUE(General::Dialog_SelectOption("", {"Uno", "Dos", "Tres"}, index));
    // Indexes count from 0: the second row, "Dos", is 1.
    EXPECT_EQ(index, 1);
}

TEST(Dialogs, SingleChoiceTakesEnterAndEscFromItsList)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        auto* list = Find<QListWidget>(f, "ListBox_Options");
        EXPECT_TRUE(list->hasFocus());
        // Enter in the list goes through the same check as the button: with nothing selected it is
        // refused with the same words.
        EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { QTest::keyClick(list, Qt::Key_Return); }),
                  "Elija una de las opciones.");
        EXPECT_EQ(f.ModalResult(), mrNone);
        // End moves to the last of the three rows and selects it, so the Enter that follows
        // returns index 2.
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Return);
    });
    int index = -1;
    EXPECT_TRUE(General::Dialog_SelectOption("", {"Uno", "Dos", "Tres"}, index));
    EXPECT_EQ(index, 2);

    // This time the index comes in as 2, the choice made before. Esc gives false and leaves that
    // value alone.
    scope.Then([](TForm& f) { QTest::keyClick(Find<QListWidget>(f, "ListBox_Options"), Qt::Key_Escape); });
    EXPECT_FALSE(General::Dialog_SelectOption("", {"Uno", "Dos", "Tres"}, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(scope.Runner->Runs, 2);
}

TEST(Dialogs, SingleChoiceDoublesItsHeightFromEightOptions)
{
    // The limit lies between 7 and 8 options; both sides are checked because a slip of one would
    // show only there.
    EXPECT_FALSE(TDlgSelectOptionList_Form::DoublesHeightFor(7));
    EXPECT_TRUE(TDlgSelectOptionList_Form::DoublesHeightFor(8));
}

TEST(Dialogs, SingleChoicePreselectsAndKeepsTheIndexOnCancel)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Serie");
        EXPECT_EQ(Find<TMyButton>(f, "Button_Exit")->Caption(), "&Salir");
        EXPECT_EQ(Find<TMyButton>(f, "Button_Save")->Caption(), "&Aceptar");
        // The index is both input and output: 2 on entry puts the list on its third row, "C".
        EXPECT_EQ(Find<QListWidget>(f, "ListBox_Options")->currentRow(), 2);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    int index = 2;
    EXPECT_FALSE(General::Dialog_SelectOption("Serie", {"A", "B", "C"}, index));
    EXPECT_EQ(index, 2);
}

TEST(Dialogs, MultipleChoiceTreeRules)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        // The cast gives access to Grid and OptionsSelected. It holds because Dialog_SelectOptions
        // opens this form and no other; a handler queued for a different box must not use it.
        auto& form = static_cast<TDlgSelectOptionsList_Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Seleccione las opciones");
        // Rows follow the option list: 0 is A, 1 and 2 are its children, 3 is B. A leading blank
        // is what makes an option the child of the one above it without a blank.
        form.Grid->setCurrentCell(1, 1);
        QTest::keyClick(form.Grid, Qt::Key_Space); // select A1: A too
        EXPECT_EQ(form.OptionsSelected(), QVector<bool>({true, true, false, false}));
        // Space toggles the row and steps down, so the next Space reaches A2 without moving the
        // cell by hand.
        EXPECT_EQ(form.Grid->currentRow(), 2);
        QTest::keyClick(form.Grid, Qt::Key_Space); // select A2
        form.Grid->setCurrentCell(3, 1);
        QTest::keyClick(form.Grid, Qt::Key_Space); // select B
        EXPECT_EQ(form.Grid->currentRow(), 3);      // the last row stays
        form.Grid->setCurrentCell(0, 1);
        QTest::keyClick(form.Grid, Qt::Key_Space); // deselect A: A1, A2 too, not B
        EXPECT_EQ(form.OptionsSelected(), QVector<bool>({false, false, false, true}));
        // Plus selects every row and Minus clears every row, children included, whatever the
        // current row is.
        QTest::keyClick(form.Grid, Qt::Key_Plus);
        EXPECT_EQ(form.OptionsSelected(), QVector<bool>({true, true, true, true}));
        QTest::keyClick(form.Grid, Qt::Key_Minus);
        EXPECT_EQ(form.OptionsSelected(), QVector<bool>({false, false, false, false}));
        form.Grid->setCurrentCell(3, 1);
        QTest::keyClick(form.Grid, Qt::Key_Space);
        QTest::keyClick(form.Grid, Qt::Key_Return);
    });
    // The vector needs one entry per option, here four; it brings the starting selection in and
    // takes the answer out.
    QVector<bool> selected(4, false);
    EXPECT_TRUE(General::Dialog_SelectOptions("", {"A", " A1", " A2", "B"}, selected));
    EXPECT_EQ(selected, QVector<bool>({false, false, false, true}));

    scope.Then([](TForm& f) {
        auto& form = static_cast<TDlgSelectOptionsList_Form&>(f);
        QTest::keyClick(form.Grid, Qt::Key_Plus);
        QTest::keyClick(form.Grid, Qt::Key_Escape);
    });
    EXPECT_FALSE(General::Dialog_SelectOptions("Series", {"A", "B"}, selected));
    EXPECT_EQ(selected, QVector<bool>({false, false, false, true}));
}

TEST(Dialogs, MultipleChoiceIncrementalSearch)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        auto& form = static_cast<TDlgSelectOptionsList_Form&>(f);
        QTest::keyClicks(form.Grid, "z"); // starts no option: nothing changes
        EXPECT_EQ(form.Grid->currentRow(), 0);
        EXPECT_TRUE(form.SearchText().isEmpty());
        // Case is ignored, and the child " Practicable" in row 2 is passed over, so "p" stops at
        // "PVC" in row 3.
        QTest::keyClicks(form.Grid, "p");
        EXPECT_EQ(form.Grid->currentRow(), 3);
        EXPECT_EQ(form.SearchText(), "p");
        // Letters add up: "pu" no longer fits "PVC" and the search moves on to "Puerta" in row 4.
        QTest::keyClicks(form.Grid, "u");
        EXPECT_EQ(form.Grid->currentRow(), 4);
        EXPECT_EQ(form.SearchText(), "pu");
        // Another way of moving empties the search.
        form.Grid->setCurrentCell(0, 1);
        EXPECT_TRUE(form.SearchText().isEmpty());
        // Children (leading blanks) are not reached by letters.
        QTest::keyClicks(form.Grid, "c");
        // " Corredera" is the one option with a c in front, and it is a child. The letter finds
        // nothing and the row stays at 0.
        EXPECT_EQ(form.Grid->currentRow(), 0);
        // The accented letter is handed over as text with key code 0, so the match has to come
        // from the text and not from the key.
        form.Grid_Key(0, Qt::NoModifier, "é");
        EXPECT_EQ(form.Grid->currentRow(), 5);
        f.SetModalResult(mrCancel);
    });
    QVector<bool> selected(6, false);
    General::Dialog_SelectOptions("", {"Aluminio", " Corredera", " Practicable", "PVC", "Puerta", "éxito"},
                                  selected);
}

TEST(Dialogs, MultipleChoiceSearchTellsAccentedLettersApart)
{
    DialogScope scope;
    scope.Then([](TForm& f) {
        auto& form = static_cast<TDlgSelectOptionsList_Form&>(f);
        // Rows are Ébano 0, Óxido 1, Ñandú 2, Nogal 3 and Roble 4. Accented letters match in
        // either case, but "n" must pass over Ñandú and stop at Nogal.
        const struct {
            const char* typed;
            int row;
        } cases[] = {{"ó", 1}, {"ñ", 2}, {"n", 3}, {"É", 0}};
        for (const auto& c : cases) {
            // Row 4 is not expected for any of the letters. Going there first is a real move each
            // time, which empties the search, so letters of two cases never join into one word.
            form.Grid->setCurrentCell(4, 1);
            form.Grid_Key(0, Qt::NoModifier, QString::fromUtf8(c.typed));
            EXPECT_EQ(form.Grid->currentRow(), c.row) << c.typed;
        }
        f.SetModalResult(mrCancel);
    });
    QVector<bool> selected(5, false);
    General::Dialog_SelectOptions("", {"Ébano", "Óxido", "Ñandú", "Nogal", "Roble €"}, selected);
}

TEST(Dialogs, MultipleChoiceChecksItsArguments)
{
    DialogScope scope;
    // Two entries for three options: the call is refused before a form exists, and the message
    // names both lengths.
    QVector<bool> two(2, false);
    EXPECT_FALSE(General::Dialog_SelectOptions("", {"A", "B", "C"}, two));
    EXPECT_EQ(scope.Reporter->messages,
              QStringList({"Error en parámetros de \"DlgSelectOptionsList_Show\". Parámetros: "
                           "length(Options)=3, length(OptionsSelected)=2"}));
    // No options and no entries agree in length, so nothing is reported. The answer is still false
    // without a box, because there is nothing to choose.
    QVector<bool> none;
    EXPECT_FALSE(General::Dialog_SelectOptions("", {}, none));
    EXPECT_EQ(scope.Runner->Runs, 0);
    EXPECT_EQ(scope.Reporter->messages.size(), 1);
}

TEST(Dialogs, OpenBoxFiltersByExtensionAndPreselects)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("notas.rtf"), "12345");
    writeFile(dir.filePath("otra.RTF"));
    writeFile(dir.filePath("leeme.txt"));
    // Two entries that fit the extension and must stay out of the list all the same: a hidden file
    // and, below, a folder.
    writeFile(dir.filePath(".oculto.rtf"));
    QDir(dir.path()).mkdir("sub.rtf");
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Abrir fichero");
        auto* list = Find<QTreeWidget>(f, "ListView");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "notas.rtf");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "5");
        // The name asked for is "OTRA.rtf" and the file is "otra.RTF": they are matched without
        // regard to case.
        EXPECT_EQ(list->selectedItems().value(0)->text(0), "otra.RTF");
        EXPECT_EQ(Find<QLabel>(f, "Panel_File")->text(), "otra.RTF");
        // The last argument, false, forbids changing the folder, so the button for it is hidden.
        EXPECT_FALSE(Find<TMyButton>(f, "Button_Carpeta")->isVisibleTo(&f));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    QString folder = dir.path(), fileName = dir.filePath("OTRA.rtf");
    EXPECT_TRUE(General::Dialog_FileOpen(".RTF", folder, fileName, false));
    // The path that comes back has the name as written on disk, not as the caller spelled it.
    EXPECT_EQ(fileName, dir.filePath("otra.RTF"));
    EXPECT_EQ(folder, dir.path());

    scope.Then([](TForm& f) {
        auto* list = Find<QTreeWidget>(f, "ListView");
        EXPECT_EQ(list->selectedItems().value(0)->text(0), "leeme.txt"); // no match: the first
        // With the selection taken away there is no file to return, and OK must say so instead of
        // closing.
        list->clearSelection();
        EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { click(f, "Button_Guardar"); }), "Elija un fichero de la lista.");
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.SetModalResult(mrCancel);
    });
    // An empty extension lists all three visible files, and "leeme.txt" is the first by name.
    // After the cancel the caller's name is untouched.
    fileName = "nada.txt";
    EXPECT_FALSE(General::Dialog_FileOpen("", folder, fileName, false));
    EXPECT_EQ(fileName, "nada.txt");
}

TEST(Dialogs, OpenBoxWithoutMatchingFilesCannotCloseWithOk)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("leeme.txt"));
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(Find<QTreeWidget>(f, "ListView")->topLevelItemCount(), 0);
        // The reason differs from the one for a missing selection: here no file could be chosen
        // however the user tried.
        EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { click(f, "Button_Guardar"); }),
                  "No hay ningún fichero que abrir en esta carpeta.");
        EXPECT_EQ(f.ModalResult(), mrNone);
        click(f, "Button_Salir");
    });
    QString folder = dir.path(), fileName;
    EXPECT_FALSE(General::Dialog_FileOpen(".RTF", folder, fileName, false));
    EXPECT_EQ(scope.Runner->Runs, 1);
    // A folder that does not exist, and may not be changed, shows nothing.
    folder = dir.filePath("no-existe");
    EXPECT_FALSE(General::Dialog_FileOpen(".RTF", folder, fileName, false));
    // Still 1: the second call returned false without opening a box.
    EXPECT_EQ(scope.Runner->Runs, 1);
}

TEST(Dialogs, OpenBoxSaysAbrirAndFollowsATypedFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("otra");
    writeFile(dir.filePath("a.rtf"));
    writeFile(dir.filePath("otra/b.rtf"));
    DialogScope scope;
    scope.Then([&](TForm& f) {
        EXPECT_EQ(Find<TMyButton>(f, "Button_Guardar")->Caption(), "📂 Abrir");
        auto* carpeta = Find<QLineEdit>(f, "Panel_Folder");
        auto* list = Find<QTreeWidget>(f, "ListView");
        EXPECT_EQ(carpeta->text(), dir.path());
        carpeta->setFocus();
        // A folder that does not exist: the field shows the current one again.
        carpeta->setText(dir.filePath("no-existe"));
        // Enter on a folder that does not exist neither closes the box nor empties the list; text
        // and files go back to the current folder.
        QTest::keyClick(carpeta, Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(carpeta->text(), dir.path());
        EXPECT_EQ(list->topLevelItem(0)->text(0), "a.rtf");
        // Enter in the field follows the folder; it does not open a file.
        carpeta->setText(dir.filePath("otra") + "/");
        QTest::keyClick(carpeta, Qt::Key_Return);
        EXPECT_EQ(f.ModalResult(), mrNone);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "b.rtf");
        // Sent to the form this time, Enter accepts, and "b.rtf" is already the selected file.
        QTest::keyClick(&f, Qt::Key_Return);
    });
    QString folder = dir.path(), fileName;
    EXPECT_TRUE(General::Dialog_FileOpen(".RTF", folder, fileName, true));
    EXPECT_EQ(fileName, dir.filePath("otra/b.rtf"));
    // The folder was typed with a slash at its end and comes back without it. The caller's
    // variable has followed the user into "otra".
    EXPECT_EQ(folder, dir.filePath("otra"));

    // Without the folder button the folder cannot be typed either.
    scope.Then([](TForm& f) {
        EXPECT_TRUE(Find<QLineEdit>(f, "Panel_Folder")->isReadOnly());
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(General::Dialog_FileOpen(".RTF", folder, fileName, false));
    // The save box keeps its own caption.
    scope.Then([](TForm& f) {
        EXPECT_EQ(Find<TMyButton>(f, "Button_Guardar")->Caption(), "📂 Guardar");
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(General::Dialog_FileSave(".RTF", folder, fileName, true));
}

TEST(Dialogs, SaveBoxTakesOnlyAFileName)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("viejo.rtf"));
    DialogScope scope;
    scope.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Guardar fichero");
        auto* edit = Find<QLineEdit>(f, "Edit_File");
        EXPECT_EQ(edit->text(), "nuevo.rtf");
        EXPECT_TRUE(edit->hasFocus());
        // Blanks alone, or the extension alone, count as no name at all. A slash anywhere in the
        // text is refused, because the folder is not chosen in this field.
        const struct {
            const char* typed;
            const char* why;
        } refused[] = {
            {"   ", "«Fichero»: escriba el nombre del fichero."},
            {".rtf", "«Fichero»: escriba el nombre del fichero."},
            {"../fuera", "«Fichero»: escriba solo el nombre del fichero, sin carpeta."},
            {"a/b", "«Fichero»: escriba solo el nombre del fichero, sin carpeta."},
        };
        for (const auto& r : refused) {
            edit->setText(r.typed);
            EXPECT_EQ(talvex::test::SaidWhy(&f, [&] { click(f, "Button_Guardar"); }), QString::fromUtf8(r.why))
                << r.typed;
            EXPECT_EQ(f.ModalResult(), mrNone) << r.typed;
        }
        // The name loses its outer blanks and gains the extension: " informe " ends as
        // "informe.rtf", in small letters although the filter was given as ".RTF".
        edit->setText(" informe ");
        click(f, "Button_Guardar");
    });
    QString folder = dir.path(), fileName = dir.filePath("nuevo.rtf");
    EXPECT_TRUE(General::Dialog_FileSave(".RTF", folder, fileName, true));
    EXPECT_EQ(fileName, dir.filePath("informe.rtf"));

    scope.Then([](TForm& f) {
        auto* list = Find<QTreeWidget>(f, "ListView");
        list->clearSelection();
        // Selecting a row copies its name into the field, which replaces the name the box opened
        // with. Enter then takes it from there.
        list->topLevelItem(0)->setSelected(true);
        EXPECT_EQ(Find<QLineEdit>(f, "Edit_File")->text(), "viejo.rtf");
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_TRUE(General::Dialog_FileSave(".RTF", folder, fileName, false));
    EXPECT_EQ(fileName, dir.filePath("viejo.rtf"));
}
