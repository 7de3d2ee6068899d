#pragma once
// The form prober: every input box of a form typed into with the values that
// catch a box keeping something else than it shows, each followed by Tab and
// by the form's save (its "Guardar" or OK).  What must hold for each:
//  - the value is kept as the box shows it: the box shows after Tab what it
//    keeps (decimals beyond those it keeps may be rounded off before the
//    user's eyes, but a whole-number box takes no decimals), and the form
//    opened again after the save shows it the same (a dialog that hands its
//    values back to the form that opened it: opened again by that form);
//  - or it is refused with a word (beside the box, in the status line, in a
//    message) that names the box by its label; a range the word gives is the
//    range the box takes (its ends are taken, beyond them is refused);
//  - no word names a stored column ("CODIGO", «MANOCELA»);
//  - nothing is refused in silence, on leaving the box or at the save.
// The forms are the fit check's rows (FormFitCase).
#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "platform/base/Guard.h"
#include "platform/base/TypedText.h"
#include "platform/db/Field.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace talvex::test {

// A form as the fit check lists it: its objectName, how the program opens
// it, the forms on the way and whether reopening shows what was saved.
using FormProbeCase = FormFitCase;

// One thing the prober found wrong: "form · box «label» · input: what".
struct ProbeFinding {
    QString Form, Box, Input, What;
    QString Text() const
    {
        return Form + QStringLiteral(" · ") + Box + QStringLiteral(" · ") + Input + QStringLiteral(": ") + What;
    }
};

// What a probe run saw, for the report and for the tests' own checks.
struct ProbeReport {
    std::vector<ProbeFinding> Findings;
    int Forms = 0, Boxes = 0, Probes = 0, Openings = 0;
    // Values a dialog handed back, looked for as its caller opened it again.
    int HandedBack = 0;
    // Values whose making was checked after the OK of a dialog that makes something.
    int Made = 0;
    // Values stored and looked for again (the form opened again, the caller's
    // copy, what a dialog made, a grid's stored row).
    int ReadBack = 0;
    // Forms that took a value and looked for none again, with why.
    QStringList ReadNothing;
    // Forms not shown, boxes skipped and why (not findings).
    QStringList NotReached;
    // Each form with its boxes, probes and milliseconds.
    QStringList Forms_Text;
    QStringList Findings_Text() const
    {
        QStringList r;
        for (const ProbeFinding& f : Findings)
            r << f.Text();
        return r;
    }
};

namespace probe {

// A number as the boxes show it ("1.234,5"), or nothing.
inline std::optional<double> Number(const QString& text)
{
    double v = 0;
    if (!talvex::TypedText::ReadNumber(text, v))
        return std::nullopt;
    return v;
}

// The decimals a shown number has.
inline int Decimals(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    return coma < 0 ? 0 : int(t.size() - coma - 1);
}

// The same value as two boxes show it: equal texts (trimmed; case aside),
// or equal numbers, a blank number box standing for 0.
inline bool SameShown(const QString& a, const QString& b)
{
    if (a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    const auto na = a.trimmed().isEmpty() ? std::optional<double>(0) : Number(a);
    const auto nb = b.trimmed().isEmpty() ? std::optional<double>(0) : Number(b);
    if (!na || !nb || (a.trimmed().isEmpty() && b.trimmed().isEmpty()))
        return false;
    return std::fabs(*na - *nb) <= 1e-9 * std::max(1.0, std::fabs(*na));
}

// The range a word gives ("entre -99,999 y 999,999", "de 0 a 9.999") and
// the decimals its ends are written with.  A range given for another box
// than Label (the last «label» named before it) is not Label's: a box
// refused since another it sets would not fit («Espesor»: … y «Peso» tiene
// que estar entre 0 y 999,999).
inline bool StatedRange(const QString& word, double& min, double& max, int& decimals, const QString& Label = QString())
{
    static const QRegularExpression re(
        QStringLiteral("(?:entre|de) (-?[0-9][0-9.]*(?:,[0-9]+)?) (?:y|a) (-?[0-9][0-9.]*(?:,[0-9]+)?)"));
    const QRegularExpressionMatch m = re.match(word);
    if (!m.hasMatch())
        return false;
    if (!Label.isEmpty()) {
        const QString antes = word.left(m.capturedStart());
        const qsizetype fin = antes.lastIndexOf(QStringLiteral("»"));
        const qsizetype inicio = fin < 0 ? -1 : antes.lastIndexOf(QStringLiteral("«"), fin);
        if (inicio >= 0 && antes.mid(inicio + 1, fin - inicio - 1).compare(Label, Qt::CaseInsensitive) != 0)
            return false;
    }
    QString b = m.captured(2);
    while (b.endsWith(QLatin1Char('.')))
        b.chop(1);
    const auto x = Number(m.captured(1)), y = Number(b);
    if (!x || !y)
        return false;
    min = *x;
    max = *y;
    decimals = std::max(Decimals(m.captured(1)), Decimals(b));
    return true;
}

inline QString Write(double v, int decimals)
{
    return talvex::TypedText::Write(v, decimals);
}

} // namespace probe

// The runner that probes one form at a time.  Each opening of the probed
// form runs one probe (the first lists the boxes and tries "Guardar" on the
// form as it opened); the forms on the way run their step again while probes
// are left, so that the way is walked once.  Other forms are messages (their
// text heard), questions (heard, answered yes) or choosers (left without a
// choice).
class FormProber : public ModalRunner {
public:
    // Stored column names no word may give (a box labelled so aside).
    QSet<QString> Columns;
    // More inputs: below and above every range a word gives.
    bool Thorough = false;

    ProbeReport Report;

    void ProbeCase(const FormProbeCase& c)
    {
        FCase = &c;
        FTarget = QLatin1String(c.Name);
        ++Report.Forms;
        FSurveyed = false;
        FBoxes.clear();
        FQueue.clear();
        FVerify.clear();
        FMade.clear();
        FRangeEnds.clear();
        FRanges.clear();
        FSolos.clear();
        FFound.clear();
        FTaken = FReadBack = 0;
        FSaveRefused = 0;
        FSavedBeforeFill = false;
        for (int vuelta = 0; vuelta < 1000 && !done(); ++vuelta) {
            const int antes = FOpenings;
            FWords.clear();
            open();
            if (FOpenings == antes) {
                const QStringList dicho = takeWords();
                Report.NotReached << FTarget
                                         + (FSurveyed ? QStringLiteral(": not shown again, probes left: ")
                                                            + QString::number(FQueue.size())
                                                      : QStringLiteral(": not shown"))
                                         + (dicho.isEmpty() ? QString() : QStringLiteral(" (") + dicho.join(QStringLiteral(" | ")) + QLatin1Char(')'));
                break;
            }
        }
        Report.Openings += FOpenings;
        Report.ReadBack += FReadBack;
        if (FTaken > 0 && FReadBack == 0)
            Report.ReadNothing << FTarget
                                      + (!FCase->Keeps && !FCase->HandsBack && !FCase->Made
                                             ? QStringLiteral(": its values go elsewhere (not kept, not handed back, nothing made)")
                                         : !FSavesUntouched ? QStringLiteral(": does not save as it opens")
                                                            : QStringLiteral(": every save refused (%1)").arg(FSaveRefused));
        FOpenings = 0;
        FCase = nullptr;
    }

    int Run(TForm& form) override
    {
        // The window system gives the activation back to the window that
        // opened the form when it closes; the offscreen platform does not.
        const QPointer<QWidget> abridor = QApplication::activeWindow();
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        const QString name = form.objectName();
        if (name == FTarget && !FInTarget && FCaller && FOpenedInStep) {
            // Opened again by its caller within one step (a new row after
            // each one saved): left at once; the step, run again, opens it
            // as the way opens it.
            form.SetModalResult(mrCancel);
        } else if (name == FTarget && !FInTarget) {
            FInTarget = true;
            FOpenedInStep = true;
            ++FOpenings;
            Guard::run([&] { onTarget(form); });
            closeForm(form);
            FInTarget = false;
        } else if (const auto* step = wayStep(name); step && !FInTarget) {
            // Walked once: its step again while probes are left.
            const QPointer<QWidget> llamador = std::exchange(FCaller, &form);
            const bool abierto = FOpenedInStep;
            for (int i = 0; i < 1000 && !done() && form.ModalResult() == mrNone; ++i) {
                const int antes = FOpenings;
                FOpenedInStep = false;
                Guard::run([&] { (*step)(form); });
                QApplication::processEvents();
                checkMade(&form);
                if (FOpenings == antes)
                    break;
            }
            FCaller = llamador;
            FOpenedInStep = abierto;
            closeForm(form);
        } else if (name == QLatin1String("DlgMensaje_Form") || name == QLatin1String("DlgMessageList_Form")
                   || name == QLatin1String("DlgConfirmation_Form")) {
            FWords << texts(form);
            form.SetModalResult(mrOk);
        } else {
            form.SetModalResult(mrCancel);
        }
        form.hide();
        if (abridor) {
            abridor->activateWindow();
            QApplication::setActiveWindow(abridor);
        }
        QApplication::processEvents();
        return form.ModalResult() == mrNone ? int(mrCancel) : form.ModalResult();
    }

    // Hears what forms say beside their boxes while the prober runs.
    void Listen(bool on)
    {
        if (on)
            FOldListener = General::Control_SetReasonListener([this](QWidget*, const QString& r) { FWords << r; });
        else
            General::Control_SetReasonListener(std::move(FOldListener));
    }

private:
    struct Box {
        QString Name, Label;
        int MaxLength = 32767;
        QString Original;
        // What it showed as this opening began (a form that opens on other
        // values each time): the first text a refused probe types back.
        QString AtOpening;
        // A column of an editable grid: its cell on a new row is the box.
        int Column = -1;
        // A drop-down list: each probe chooses an item (its index).
        bool Combo = false;
        // A number box (its field is a number, or it opened on a number),
        // and its stored column when it is bound to one: characters of a
        // text, width and decimals of a number (0: unknown).
        bool Numeric = false;
        int ColumnSize = 0, ColumnWidth = 0, ColumnDecimals = 0;
        QString Id() const { return Name + QStringLiteral(" «") + Label + QStringLiteral("»"); }
    };
    struct Probe {
        size_t Box;
        QString Input, Text;
        // A part of a wave whose save was refused, typed again without the
        // rest (0: none): the probes of one part go in one wave.
        int Part = 0;
        // A number the box must read whole or refuse (not cut to its length).
        bool Whole = false;
    };
    struct Verify {
        size_t Box;
        QString Input, Shown;
    };

    bool done() const { return FSurveyed && FQueue.empty() && FVerify.empty(); }

    void inputs(size_t b)
    {
        if (FBoxes[b].Combo) {
            comboInputs(b);
            return;
        }
        const int largo = FBoxes[b].MaxLength > 0 && FBoxes[b].MaxLength < 1000 ? FBoxes[b].MaxLength + 5 : 260;
        QString texto;
        while (texto.size() < largo)
            texto += QStringLiteral("ABCDEFGHIJ");
        texto.truncate(largo);
        for (const auto& [n, t] : std::initializer_list<std::pair<const char*, QString>>{
                 {"more decimals", QStringLiteral("1,23456789")},
                 {"a decimal", QStringLiteral("2,6")},
                 {"above", QStringLiteral("99999999999")},
                 {"below", QStringLiteral("-99999999999")},
                 {"too long", texto},
                 {"a letter", QStringLiteral("x")},
                 {"empty", QString()}})
            FQueue.push_back({b, QLatin1String(n), t});
        const Box& box = FBoxes[b];
        if (box.Numeric) {
            // The grouped texts of the column's ends, and the first grouped
            // value longer than the box: read whole, or refused.
            if (box.ColumnWidth > 0) {
                double min = 0, max = 0;
                talvex::TypedText::ColumnRange(box.ColumnWidth, box.ColumnDecimals, min, max);
                for (const auto& [n, v] : std::initializer_list<std::pair<const char*, double>>{
                         {"the column's largest value, grouped", max}, {"the column's smallest value, grouped", min}})
                    FQueue.push_back({b, QLatin1String(n), probe::Write(v, box.ColumnDecimals), false, true});
            }
            if (box.MaxLength > 0 && box.MaxLength < 20) {
                double v = 1;
                while (probe::Write(v, 0).size() <= box.MaxLength)
                    v *= 10;
                FQueue.push_back({b, QStringLiteral("a grouped value longer than the box"), probe::Write(v, 0), false, true});
            }
        } else {
            // Characters the 8-bit store has no byte for, and a text one
            // character longer than its column.
            FQueue.push_back({b, QStringLiteral("a letter outside Windows-1252"), QStringLiteral("Łódź")});
            FQueue.push_back({b, QStringLiteral("an emoji"), QStringLiteral("A\U0001F600B")});
            if (box.ColumnSize > 0 && box.ColumnSize < 1000 && box.ColumnSize + 1 != largo) {
                QString t;
                while (t.size() <= box.ColumnSize)
                    t += QStringLiteral("abcdefghij");
                t.truncate(box.ColumnSize + 1);
                FQueue.push_back({b, QStringLiteral("the column's length plus one"), t});
            }
        }
    }

    // What the survey knows of a line edit: its stored column, if bound.
    static void describe(Box& b, QLineEdit* e)
    {
        const db::TField* f = nullptr;
        if (auto* d = dynamic_cast<TMyDbEdit*>(e))
            f = d->Field();
        if (f && f->DataType() == db::ftString) {
            b.ColumnSize = f->Size();
        } else if (f && (f->DataType() == db::ftFloat || f->DataType() == db::ftInteger || f->DataType() == db::ftSmallint
                         || f->DataType() == db::ftLargeint || f->DataType() == db::ftWord)) {
            b.Numeric = true;
            b.ColumnWidth = f->Width();
            b.ColumnDecimals = f->Decimals();
        } else if (!f) {
            b.Numeric = !e->text().trimmed().isEmpty() && probe::Number(e->text()).has_value();
        }
    }

    void add(size_t b, const QString& input, const QString& text, bool whole = false)
    {
        const QString clave = FBoxes[b].Name + QLatin1Char('\n') + text;
        if (FQueued.contains(clave))
            return;
        FQueued.insert(clave);
        FQueue.push_back({b, input, text, 0, whole});
    }

    // What is reported (a message box of the program) is a word said.
    class Oido : public Reporter {
    public:
        explicit Oido(QStringList& words) : FWords(words) {}
        void report(const QString& message) override { FWords << message; }

    private:
        QStringList& FWords;
    };

    void open()
    {
        const auto old = Guard::setReporter(std::make_shared<Oido>(FWords));
        {
            const ShownWindowWatch shown(FTarget, [this](QWidget& w) { onShown(w); });
            Guard::run(FCase->Open);
        }
        Guard::setReporter(old);
        QApplication::processEvents();
        checkMade(nullptr);
    }

    // A window the program shows without running it modally (a splash, the
    // window of a long operation): an opening, its boxes listed.  What is
    // typed into it has no save and no opening again to be seen in, so its
    // boxes are not probed: they are listed among what was not reached.
    void onShown(QWidget& w)
    {
        ++FOpenings;
        if (FSurveyed)
            return;
        FSurveyed = true;
        QStringList cajas;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (isBox(e, w))
                cajas << e->objectName();
        for (QComboBox* c : w.findChildren<QComboBox*>())
            if (isCombo(c, w))
                cajas << c->objectName();
        const size_t antes = FBoxes.size();
        surveyGrids(w);
        for (size_t b = antes; b < FBoxes.size(); ++b)
            cajas << FBoxes[b].Name;
        FBoxes.resize(antes);
        Report.Boxes += int(cajas.size());
        if (!cajas.isEmpty())
            Report.NotReached << FTarget + QStringLiteral(": shown without being run modally, its boxes not probed: ")
                                     + cajas.join(QStringLiteral(", "));
    }

    const std::function<void(TForm&)>* wayStep(const QString& name) const
    {
        if (FCase)
            for (const auto& [n, step] : FCase->Way)
                if (n == name)
                    return &step;
        return nullptr;
    }

    static QString texts(QWidget& w)
    {
        QStringList r;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty())
                r << l->text();
        for (QListWidget* l : w.findChildren<QListWidget*>())
            for (int i = 0; i < l->count(); ++i)
                r << l->item(i)->text();
        return r.join(QLatin1Char(' '));
    }

    // Leaves the form without saving (a question to leave is answered yes).
    static void closeForm(TForm& form)
    {
        if (form.ModalResult() == mrNone)
            form.SetModalResult(mrCancel);
    }

    static bool isBox(QLineEdit* e, QWidget& form)
    {
        if (e->window() != &form || e->objectName().isEmpty() || e->echoMode() != QLineEdit::Normal
            || !General::Control_GetFocusable(e))
            return false;
        for (QWidget* p = e->parentWidget(); p && p != &form; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p))
                return false;
        return true;
    }

    static bool isCombo(QComboBox* c, QWidget& form)
    {
        return c->window() == &form && !c->objectName().isEmpty() && c->isVisible() && c->isEnabled() && c->count() > 0
               && !c->property("readOnly").toBool() && General::Control_GetFocusable(c);
    }

    // Each item a drop-down list lets be chosen (the first, the last and a
    // few between; every one when thorough).
    void comboInputs(size_t b)
    {
        if (!FCombo)
            return;
        QComboBox* c = findCombo(*FCombo, FBoxes[b].Name);
        if (!c)
            return;
        const int n = c->count();
        QList<int> items;
        for (int i = 0; i < n; ++i)
            if (Thorough || n <= 8 || i <= 1 || i == n / 2 || i >= n - 2)
                items << i;
        for (int i : items) {
            const auto* m = qobject_cast<const QStandardItemModel*>(c->model());
            if (m && m->item(i) && !m->item(i)->isEnabled())
                continue;
            FQueue.push_back({b, QStringLiteral("the item «") + c->itemText(i) + QStringLiteral("»"), QString::number(i)});
        }
        // Last, the item it had: the form is left as it opened.
        if (c->currentIndex() >= 0)
            FQueue.push_back({b, QStringLiteral("the item it had «") + c->currentText() + QStringLiteral("»"),
                              QString::number(c->currentIndex())});
    }

    static QComboBox* findCombo(QWidget& form, const QString& name)
    {
        for (QComboBox* c : form.findChildren<QComboBox*>(name))
            if (c->window() == &form)
                return c;
        return nullptr;
    }

    // The box of a probe as the form now has it: its line edit or its list.
    QWidget* findBox(QWidget& form, const Box& b) const
    {
        if (b.Combo)
            return findCombo(form, b.Name);
        return find(form, b.Name);
    }

    static QString shownIn(QWidget* w)
    {
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        return QString();
    }

    static TMyButton* saveButton(QWidget& form)
    {
        static const QRegularExpression nombre(QStringLiteral("^Button_?(Save|Ok|OK|Guardar|Aceptar)$"));
        TMyButton* porModal = nullptr;
        for (TMyButton* b : form.findChildren<TMyButton*>()) {
            if (b->window() != &form || !b->isVisible() || !b->isEnabled())
                continue;
            if (nombre.match(b->objectName()).hasMatch())
                return b;
            if (!porModal && b->ModalResult() == mrOk)
                porModal = b;
        }
        return porModal;
    }

    static QLineEdit* find(QWidget& form, const QString& name)
    {
        for (QLineEdit* e : form.findChildren<QLineEdit*>(name))
            if (e->window() == &form)
                return e;
        return nullptr;
    }

    static bool holds(QWidget* box)
    {
        QWidget* f = QApplication::focusWidget();
        if (!f || f->window() != box->window())
            f = box->window()->focusWidget();
        return f == box || (f && box->isAncestorOf(f));
    }

    // An opening runs a wave of probes, one for each box that has one left:
    // each typed and left with Tab (a refused one pressed "Guardar" on, then
    // given its first text back), then "Guardar" keeps what was taken, and
    // the next opening checks that each box shows it again.
    void onTarget(TForm& form)
    {
        // What a dialog handed back is looked for only when the same caller
        // opens it again (the caller gives it what it took).
        if (FHandedBack && (FVerifyCaller.isNull() || FVerifyCaller != FCaller))
            FVerify.clear();
        if (FHandedBack)
            Report.HandedBack += int(FVerify.size());
        FHandedBack = false;
        for (const Verify& v : FVerify)
            verifyIn(form, v);
        FReadBack += int(FVerify.size());
        FVerify.clear();
        if (FCase->Fill) {
            // First, "Guardar" on the form exactly as it opened: a new row
            // refused until its code is given says so.
            if (!FSurveyed && !std::exchange(FSavedBeforeFill, true)) {
                const bool guardada = saveAsOpened(form, QStringLiteral("before its values are given"));
                if (guardada || form.ModalResult() != mrNone)
                    return;
            }
            Guard::run([&] { FCase->Fill(form); });
            QApplication::processEvents();
            clearWords();
        }
        if (!FSurveyed) {
            survey(form);
            return;
        }
        for (Box& b : FBoxes)
            if (QWidget* w = b.Column < 0 ? findBox(form, b) : nullptr)
                b.AtOpening = shownIn(w);
        // A grid's cell is probed alone in an opening.
        if (!FQueue.empty() && FBoxes[FQueue.front().Box].Column >= 0) {
            const Probe p = FQueue.front();
            FQueue.pop_front();
            ++Report.Probes;
            probeGrid(form, p);
            return;
        }
        // The lists are chosen once the boxes are done: a list's item may
        // hide or rename the boxes (a mode), which are probed as they opened.
        const bool cajas = std::any_of(FQueue.begin(), FQueue.end(), [&](const Probe& p) {
            return p.Part == 0 && FBoxes[p.Box].Column < 0 && !FBoxes[p.Box].Combo;
        });
        std::vector<Probe> ola;
        QSet<size_t> vistas;
        // A part of a refused wave is a wave of its own.
        const auto conParte = std::find_if(FQueue.begin(), FQueue.end(), [](const Probe& p) { return p.Part != 0; });
        const int parte = conParte == FQueue.end() ? 0 : conParte->Part;
        if (parte != 0) {
            for (auto it = FQueue.begin(); it != FQueue.end();) {
                if (it->Part == parte) {
                    ola.push_back(*it);
                    it = FQueue.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto it = FQueue.begin(); parte == 0 && it != FQueue.end();)
            if (it->Part != 0 || FBoxes[it->Box].Column >= 0 || (cajas && FBoxes[it->Box].Combo)) {
                ++it;
            } else if (!vistas.contains(it->Box)) {
                vistas.insert(it->Box);
                ola.push_back(*it);
                it = FQueue.erase(it);
            } else {
                ++it;
            }
        std::vector<Verify> tomados;
        QSet<size_t> alSalir;   // the boxes whose probe was taken on leaving
        for (size_t i = 0; i < ola.size(); ++i) {
            ++Report.Probes;
            bool seguir = true;
            FTakenOnLeaving = false;
            if (const std::optional<QString> mostrado = probeIn(form, ola[i], seguir))
                tomados.push_back({ola[i].Box, ola[i].Input, *mostrado});
            if (FTakenOnLeaving)
                alSalir.insert(ola[i].Box);
            if (!seguir || form.ModalResult() != mrNone) {
                // The rest of the wave waits for the next opening.
                FQueue.insert(FQueue.begin(), ola.begin() + std::ptrdiff_t(i) + 1, ola.end());
                break;
            }
        }
        TMyButton* save = saveButton(form);
        if (tomados.empty() || !save || form.ModalResult() != mrNone)
            return;
        // What is kept is what each box shows as "Guardar" is pressed (a
        // list chosen later in the wave may have changed or hidden it).
        for (auto it = tomados.begin(); it != tomados.end();)
            if (QWidget* w = findBox(form, FBoxes[it->Box]); w && w->isVisible()) {
                it->Shown = shownIn(w);
                ++it;
            } else {
                it = tomados.erase(it);
            }
        clearWords();
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
        QApplication::processEvents();
        if (form.ModalResult() == mrOk) {
            const bool otraFila = std::any_of(tomados.begin(), tomados.end(), [&](const Verify& t) {
                return FCase->Reorders.contains(FBoxes[t.Box].Name) && t.Shown != FBoxes[t.Box].Original;
            });
            if (FCase->Made)
                FMade = tomados;
            if (FCase->Keeps && !otraFila) {
                FVerify = tomados;
            } else if (FCase->HandsBack && FCaller) {
                FVerify = tomados;
                FHandedBack = true;
                FVerifyCaller = FCaller;
            }
            return;
        }
        if (form.ModalResult() != mrNone)
            return;
        ++FSaveRefused;
        // Refused at the save: said (on every form), naming the box that
        // holds the focus.
        const QStringList words = takeWords();
        if (qEnvironmentVariableIntValue("TALVEX_PROBE_TRAZA") != 0) {
            QStringList tecleado;
            for (const Verify& t : tomados)
                tecleado << FBoxes[t.Box].Name + QLatin1Char('=') + t.Shown;
            qInfo("  save refused: %s: %s", qPrintable(tecleado.join(QStringLiteral(", "))),
                  qPrintable(words.join(QStringLiteral(" | "))));
        }
        if (words.isEmpty())
            finding(QString(), tomados.front().Input, QStringLiteral("\"Guardar\" refused in silence"));
        for (const Verify& t : tomados)
            if (QWidget* box = findBox(form, FBoxes[t.Box]); box && holds(box)) {
                capture(form, FBoxes[t.Box]);
                checkWords(t.Box, t.Input, words, QStringLiteral("at \"Guardar\""));
                // The rest of the wave taken on leaving, typed again without
                // the refused value (a form that checks its boxes only at the
                // save), so that each is stored and looked for, or refused.
                std::vector<Probe> resto;
                for (const Probe& p : ola)
                    if (p.Box != t.Box && alSalir.contains(p.Box))
                        resto.push_back(p);
                if (FSavesUntouched && !resto.empty()) {
                    const int otraParte = ++FParts;
                    for (Probe p : resto) {
                        if (parte == 0)
                            p.Input += QStringLiteral(" (typed again without the rest of its wave)");
                        p.Part = otraParte;
                        FQueue.push_back(p);
                    }
                }
                return;
            }
        // Wherever the focus is, what the save says names no stored column.
        checkColumnWords(FBoxes[tomados.front().Box], tomados.front().Input, words);
        // Refused by a rule between the boxes of the wave, the focus on none
        // of them (said, above): its values again in two halves, the other
        // boxes as the form opened, halved while refused down to one value
        // alone (a combination the rule takes), so that each is stored and
        // looked for, or refused alone.  A box is halved from one wave only
        // (a rule that refuses a wave refuses the next ones).
        if (!FSavesUntouched)
            return;
        std::vector<Probe> otra;
        for (const Probe& p : ola)
            if (alSalir.contains(p.Box) && (parte != 0 || !std::exchange(FSolos[p.Box], true)))
                otra.push_back(p);
        if (otra.size() < 2)
            return;
        const size_t mitad = otra.size() / 2;
        const int partes[] = {++FParts, ++FParts};
        for (size_t i = 0; i < otra.size(); ++i) {
            Probe p = otra[i];
            if (parte == 0)
                p.Input += QStringLiteral(" (typed again without the rest of its wave)");
            p.Part = partes[i < mitad ? 0 : 1];
            FQueue.push_back(p);
        }
    }

    // With TALVEX_PROBE_CAPTURAS naming a folder, the screen as a box's first
    // refusal leaves it (to look at under a display server), one per box, and
    // as each form run modally first opens ("-abierta").
    void capture(QWidget& form, const Box& b)
    {
        const QString carpeta = qEnvironmentVariable("TALVEX_PROBE_CAPTURAS");
        const QString nombre = FTarget + QLatin1Char('-') + b.Name;
        if (carpeta.isEmpty() || FCapturas.contains(nombre))
            return;
        FCapturas.insert(nombre);
        // A form just shown is drawn once the display server shows it.
        static_cast<void>(QTest::qWaitForWindowExposed(&form, 2000));
        QApplication::processEvents();
        if (QScreen* pantalla = form.screen())
            pantalla->grabWindow(0).save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }

    // The screen as the form first opens (TALVEX_PROBE_CAPTURAS).
    void capturaAbierta(QWidget& form)
    {
        Box abierta;
        abierta.Name = QStringLiteral("abierta");
        capture(form, abierta);
    }

    // The box's first text typed back; false when the form does not take it.
    bool restore(TForm& form, const Box& b)
    {
        if (b.Combo) {
            QComboBox* c = findCombo(form, b.Name);
            if (!c || !General::Control_GetFocusable(c))
                return true;
            clearWords();
            choose(c, c->findText(b.AtOpening));
            QTest::keyClick(c, Qt::Key_Tab);
            QApplication::processEvents();
            clearWords();
            return !holds(c) && form.ModalResult() == mrNone;
        }
        QLineEdit* box = find(form, b.Name);
        if (!box || !General::Control_GetFocusable(box))
            return true;
        clearWords();
        typeInto(box, b.AtOpening);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        clearWords();
        return !holds(box) && form.ModalResult() == mrNone;
    }

    // An item chosen as the user chooses it: the list's current item and
    // its activation.
    static void choose(QComboBox* c, int item)
    {
        General::Control_SetFocus(c);
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c->setCurrentIndex(item);
        if (item >= 0)
            emit c->activated(item);
        QApplication::processEvents();
    }

    static void typeInto(QLineEdit* box, const QString& text)
    {
        General::Control_SetFocus(box);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        // Characters beyond ASCII ("ñ", "€", an emoji) go as keys that only
        // carry their text.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 128)
                QTest::keyClick(box, c.toLatin1());
            else if (c.isHighSurrogate() && i + 1 < text.size())
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i++, 2), Qt::NoModifier);
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void survey(TForm& form)
    {
        FSurveyed = true;
        FQueued.clear();
        capturaAbierta(form);
        for (QLineEdit* e : form.findChildren<QLineEdit*>())
            if (isBox(e, form)) {
                FBoxes.push_back({e->objectName(), General::Control_Label(e), e->maxLength(), e->text(), e->text()});
                describe(FBoxes.back(), e);
            }
        for (QComboBox* c : form.findChildren<QComboBox*>())
            if (isCombo(c, form))
                FBoxes.push_back({c->objectName(), General::Control_Label(c), 0, c->currentText(), c->currentText(), -1, true});
        surveyGrids(form);
        Report.Boxes += int(FBoxes.size());
        FCombo = &form;
        for (size_t b = 0; b < FBoxes.size(); ++b)
            inputs(b);
        FCombo = nullptr;
        // Whether the form saves as it opened: when it does not, a save
        // refused after a probe may be the form's and not the box's.
        FSavesUntouched = saveAsOpened(form, QString());
    }

    // "Guardar" pressed on the form as it opened (When: before what), true
    // when it saved; refused, it must say why.
    bool saveAsOpened(TForm& form, const QString& When)
    {
        TMyButton* save = saveButton(form);
        if (!save)
            return false;
        clearWords();
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
        QApplication::processEvents();
        if (form.ModalResult() != mrNone)
            return form.ModalResult() == mrOk;
        Box guardar;
        guardar.Name = QStringLiteral("Guardar");
        capture(form, guardar);
        const QStringList dicho = takeWords();
        const QString cuando = When.isEmpty() ? QString() : QLatin1Char(' ') + When;
        Report.NotReached << FTarget + QStringLiteral(": does not save as it opens") + cuando + QStringLiteral(" (")
                                 + (dicho.isEmpty() ? QStringLiteral("nothing said") : dicho.join(QStringLiteral(" | ")))
                                 + QLatin1Char(')');
        if (dicho.isEmpty())
            finding(QString(), QStringLiteral("untouched") + cuando,
                    QStringLiteral("\"Guardar\" refused in silence on the form as it opened") + cuando);
        return false;
    }

    void finding(const QString& box, const QString& input, const QString& what)
    {
        const QString clave = box + QLatin1Char('\n') + what;
        if (FFound.contains(clave))
            return;
        FFound.insert(clave);
        Report.Findings.push_back({FTarget, box, input, what});
    }

    void clearWords()
    {
        FWords.clear();
        QToolTip::hideText();
    }

    QStringList takeWords()
    {
        QStringList r = FWords;
        FWords.clear();
        return r;
    }

    // A word's checks: it names the box, no column, and a range it gives is
    // the box's (its ends are probed).
    void checkWords(size_t b, const QString& input, const QStringList& words, const QString& when)
    {
        const Box& box = FBoxes[b];
        if (words.isEmpty()) {
            finding(box.Id(), input, QStringLiteral("refused in silence ") + when);
            return;
        }
        const QString all = words.join(QStringLiteral(" | "));
        if (box.Label.isEmpty())
            finding(box.Id(), input, QStringLiteral("the box has no label to be named by: ") + all);
        else if (!all.contains(box.Label, Qt::CaseInsensitive))
            finding(box.Id(), input, QStringLiteral("the word does not name the box ") + when + QStringLiteral(": ") + all);
        for (const QString& c : namedColumns(all))
            if (c != box.Label)
                finding(box.Id(), input, QStringLiteral("the word names the column ") + c + QStringLiteral(": ") + all);
        for (const QString& w : words) {
            double min = 0, max = 0;
            int d = 0;
            if (!probe::StatedRange(w, min, max, d, box.Label))
                continue;
            // One box, one range: on leaving it and at "Guardar" alike.
            const QString rango = probe::Write(min, d) + QStringLiteral(" .. ") + probe::Write(max, d);
            const QString clave = box.Name + QLatin1Char('\n') + box.Label;
            if (const auto dicho = FRanges.constFind(clave); dicho == FRanges.constEnd())
                FRanges.insert(clave, {rango, w});
            else if (dicho->first != rango)
                finding(box.Id(), input, QStringLiteral("two ranges for one box: «") + dicho->second + QStringLiteral("» and, ")
                                             + when + QStringLiteral(", «") + w + QStringLiteral("»"));
            for (const auto& [n, t] : std::initializer_list<std::pair<const char*, double>>{
                     {"the range's low end", min}, {"the range's high end", max}}) {
                const QString texto = probe::Write(t, d);
                FRangeEnds.insert(box.Name + QLatin1Char('\n') + box.Label + QLatin1Char('\n') + texto);
                // A range's end is typed whole into its box: one that cuts it
                // ("9.999,99" to "9.999,9") takes another number.
                add(b, QLatin1String(n) + QStringLiteral(" («") + w + QStringLiteral("»)"), texto, true);
            }
            if (Thorough) {
                const double paso = std::pow(10.0, -d);
                add(b, QStringLiteral("below the range («") + w + QStringLiteral("»)"), probe::Write(min - paso, d));
                add(b, QStringLiteral("above the range («") + w + QStringLiteral("»)"), probe::Write(max + paso, d));
            }
        }
    }

    // An end of a range a word gave, refused by a word that gives another
    // range: one box, two ranges.  (Refused by another rule, one between
    // boxes, it is no finding.)
    void otherRange(const Box& b, const Probe& p, const QStringList& words)
    {
        if (!FRangeEnds.contains(b.Name + QLatin1Char('\n') + b.Label + QLatin1Char('\n') + p.Text))
            return;
        for (const QString& w : words) {
            double min = 0, max = 0;
            int d = 0;
            if (probe::StatedRange(w, min, max, d, b.Label))
                finding(b.Id(), p.Input, QStringLiteral("two ranges for one box: ") + p.Text + QStringLiteral(" refused: ")
                                             + w);
        }
    }

    // Types a probe into its box and leaves it with Tab.  Taken, gives what
    // the box shows; refused, presses "Guardar" (which must refuse again,
    // saying so) and types the box's first text back (Seguir false when the
    // form does not take it: the wave ends).
    std::optional<QString> probeIn(TForm& form, const Probe& p, bool& Seguir)
    {
        const Box& b = FBoxes[p.Box];
        if (b.Combo)
            return probeCombo(form, p, Seguir);
        QLineEdit* box = find(form, b.Name);
        if (!box || !General::Control_GetFocusable(box)) {
            Report.NotReached << FTarget + QStringLiteral(" · ") + b.Name + QStringLiteral(": not writable when opened again");
            return std::nullopt;
        }
        // A form may name a box after a list's choice ("Perfil", "Accesorio").
        FBoxes[p.Box].Label = General::Control_Label(box);
        typeInto(box, p.Text);
        const QString typed = box->text();
        clearWords();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        if (!holds(box) || form.ModalResult() != mrNone) {
            const QString shown = box->text();
            // Taken: what the box shows is what was typed, rounded at most, or said.
            if (takeWords().isEmpty()) {
                // A number read whole: a box that cut it to its length
                // ("1.000" to "1.00", read 100) took another number.
                if (p.Whole && !probe::SameShown(typed, p.Text))
                    finding(b.Id(), p.Input, QStringLiteral("cut in silence: typed «") + p.Text + QStringLiteral("», the box took «")
                                                 + typed + QStringLiteral("» and shows «") + shown + QStringLiteral("»"));
                else
                    checkShown(b, p.Input, typed, shown);
            }
            ++FTaken;
            FTakenOnLeaving = true;
            return shown;
        }
        const QStringList words = takeWords();
        capture(form, b);
        checkWords(p.Box, p.Input, words, QStringLiteral("on leaving the box"));
        otherRange(b, p, words);
        if (TMyButton* save = saveButton(form)) {
            clearWords();
            QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
            QApplication::processEvents();
            if (form.ModalResult() == mrOk) {
                finding(b.Id(), p.Input, QStringLiteral("refused on leaving, yet \"Guardar\" closed the form"));
                Seguir = false;
                return std::nullopt;
            }
            checkWords(p.Box, p.Input, takeWords(), QStringLiteral("at \"Guardar\""));
        }
        Seguir = form.ModalResult() == mrNone && restore(form, b);
        // After the refusal the form's checks are still at work: the first
        // text typed back (one the form saved as it opened) is taken, and
        // stored with the wave.
        if (!Seguir) {
            if (form.ModalResult() == mrNone && FSavesUntouched)
                finding(b.Id(), p.Input, QStringLiteral("after the refusal, its first text «") + b.AtOpening
                                             + QStringLiteral("» is not taken back"));
            return std::nullopt;
        }
        if (QLineEdit* e = find(form, b.Name); e && e->isVisible() && General::Control_GetFocusable(e)) {
            checkShown(b, p.Input + QStringLiteral(", then its first text"), b.AtOpening, e->text());
            ++FTaken;
            return e->text();
        }
        return std::nullopt;
    }

    // An item of a drop-down list chosen and left with Tab: taken, the list
    // shows it; refused, said naming the list (and again at "Guardar").
    std::optional<QString> probeCombo(TForm& form, const Probe& p, bool& Seguir)
    {
        const Box& b = FBoxes[p.Box];
        QComboBox* c = findCombo(form, b.Name);
        const int item = p.Text.toInt();
        if (!c || !General::Control_GetFocusable(c) || item >= c->count()) {
            Report.NotReached << FTarget + QStringLiteral(" · ") + b.Name + QStringLiteral(": not choosable when opened again");
            return std::nullopt;
        }
        const QString elegido = c->itemText(item);
        clearWords();
        choose(c, item);
        QTest::keyClick(c, Qt::Key_Tab);
        QApplication::processEvents();
        if (!holds(c) || form.ModalResult() != mrNone) {
            const QString shown = c->currentText();
            if (takeWords().isEmpty() && shown != elegido)
                finding(b.Id(), p.Input, QStringLiteral("changed in silence on leaving: chose «") + elegido
                                             + QStringLiteral("», shows «") + shown + QStringLiteral("»"));
            ++FTaken;
            FTakenOnLeaving = true;
            return shown;
        }
        const QStringList words = takeWords();
        capture(form, b);
        checkWords(p.Box, p.Input, words, QStringLiteral("on leaving the list"));
        if (TMyButton* save = saveButton(form)) {
            clearWords();
            QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(8, save->height() / 2));
            QApplication::processEvents();
            if (form.ModalResult() == mrOk) {
                finding(b.Id(), p.Input, QStringLiteral("refused on leaving, yet \"Guardar\" closed the form"));
                Seguir = false;
                return std::nullopt;
            }
            checkWords(p.Box, p.Input, takeWords(), QStringLiteral("at \"Guardar\""));
        }
        Seguir = form.ModalResult() == mrNone && restore(form, b);
        return std::nullopt;
    }

    // The editor a grid has open on its current cell, if any.
    static QLineEdit* gridEditor(QAbstractItemView* g)
    {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && g->isAncestorOf(e) ? e : nullptr;
    }

    // A grid that edits its rows in place (automatic edit): each column it
    // may write is a box, named by its title.  A grid laid out so that takes
    // no new row (a master only shown) has no cell to type into.
    void surveyGrids(QWidget& form)
    {
        for (TMyDbGrid* g : form.findChildren<TMyDbGrid*>()) {
            if (g->window() != &form || g->objectName().isEmpty() || !g->isVisible() || !g->model() || !g->AutoEdit())
                continue;
            if (!g->Allowed(mdgb_Add)) {
                Report.NotReached << FTarget + QStringLiteral(" · ") + g->objectName() + QStringLiteral(": takes no new row");
                continue;
            }
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (const db::TField* f = g->ColumnField(c); f && !f->ReadOnly() && !f->Calculated()) {
                    FBoxes.push_back({g->objectName() + QLatin1Char('.') + QString::number(c),
                                      g->model()->headerData(c, Qt::Horizontal).toString().trimmed(),
                                      f->DataType() == db::ftString ? f->Size() : 32767, QString(), QString(), c});
                    Box& b = FBoxes.back();
                    b.Numeric = f->DataType() != db::ftString;
                    b.ColumnSize = f->DataType() == db::ftString ? f->Size() : 0;
                    b.ColumnWidth = b.Numeric ? f->Width() : 0;
                    b.ColumnDecimals = b.Numeric ? f->Decimals() : 0;
                }
        }
    }

    // A new row of the grid: the cells before the probed one get a value
    // they take (a code no row has, a name, 1), the probe is typed into its
    // cell and left with Tab (refused: said, naming the column), then Enter
    // stores the row (refused: said, naming no stored column).  What the
    // grid keeps is not read back.
    void probeGrid(TForm& form, const Probe& p)
    {
        const Box& b = FBoxes[p.Box];
        auto* g = form.findChild<TMyDbGrid*>(b.Name.section(QLatin1Char('.'), 0, 0));
        if (!g)
            return;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Insert);
        QApplication::processEvents();
        QLineEdit* e = gridEditor(g);
        // The new row's code, to find the row once stored.
        QString codigo;
        for (int i = 0; e && g->currentIndex().column() < b.Column && i < g->model()->columnCount(); ++i) {
            const db::TField* f = g->ColumnField(g->currentIndex().column());
            const bool texto = f && f->DataType() == db::ftString;
            typeInto(e, !texto                                ? QStringLiteral("1")
                        : g->currentIndex().column() == 0     ? QStringLiteral("Q%1").arg(++FFila % 1000)
                                                              : QStringLiteral("Prueba"));
            if (g->currentIndex().column() == 0)
                codigo = e->text();
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
            e = gridEditor(g);
        }
        if (!e || g->currentIndex().column() != b.Column) {
            Report.NotReached << FTarget + QStringLiteral(" · ") + b.Name + QStringLiteral(": no editor on a new row");
            return;
        }
        typeInto(e, p.Text);
        const QString typed = e->text();
        clearWords();
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
        // Tab stays on the last column: there, only a word tells a refusal.
        const bool ultima = std::none_of(FBoxes.begin(), FBoxes.end(), [&](const Box& o) {
            return o.Column > b.Column && o.Name.section(QLatin1Char('.'), 0, 0) == b.Name.section(QLatin1Char('.'), 0, 0);
        });
        if (gridEditor(g) && g->currentIndex().column() == b.Column && (!ultima || !FWords.isEmpty())) {
            checkWords(p.Box, p.Input, takeWords(), QStringLiteral("on leaving the cell"));
            return;
        }
        const QStringList alSalir = takeWords();
        checkColumnWords(b, p.Input, alSalir);
        QLineEdit* abierto = gridEditor(g);
        const QString shown = abierto && g->currentIndex().column() == b.Column
                                  ? abierto->text()
                                  : g->model()->index(g->currentIndex().row(), b.Column).data().toString();
        if (alSalir.isEmpty())
            checkShown(b, p.Input, typed, shown);
        if (b.Column == 0)
            codigo = shown;
        clearWords();
        const int fila = g->currentIndex().row();
        if (QWidget* f = QApplication::focusWidget())
            QTest::keyClick(f, Qt::Key_Return);
        QApplication::processEvents();
        const QStringList words = takeWords();
        checkColumnWords(b, p.Input, words);
        // The row still edited was refused (a stored one is followed by a new
        // row at once): said.
        const bool rehusada = gridEditor(g) && g->currentIndex().row() == fila && g->Editing();
        if (words.isEmpty() && rehusada)
            finding(b.Id(), p.Input, QStringLiteral("the row refused in silence"));
        // Stored: the row, wherever its code puts it, shows the cell as it
        // was left.
        if (!rehusada && alSalir.isEmpty() && words.isEmpty())
            ++FTaken;
        if (!rehusada && alSalir.isEmpty() && words.isEmpty())
            if (const std::optional<QString> guardado = storedCell(g, b.Column, codigo); guardado && (++FReadBack, true)
                && !probe::SameShown(shown, *guardado) && !(shown.trimmed().isEmpty() && b.Column > 0))
                finding(b.Id(), p.Input, QStringLiteral("stored as «") + *guardado + QStringLiteral("», the cell showed «")
                                             + shown + QStringLiteral("»"));
    }

    // The text a grid's column shows on the row whose first column holds
    // Codigo (the row a new row was stored as).
    static std::optional<QString> storedCell(TMyDbGrid* g, int column, const QString& codigo)
    {
        if (codigo.isEmpty())
            return std::nullopt;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 0).data().toString().trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
                return g->model()->index(r, column).data().toString();
        return std::nullopt;
    }

    // The stored columns a word names: a name in quotes («CODIGO», "CODIGO")
    // or after "campo" (the store's own refusal names its column so).
    QStringList namedColumns(const QString& all) const
    {
        static const QRegularExpression nombrado(
            QStringLiteral("[«\"]([A-Z][A-Z0-9_]{2,9})[»\"]|\\bcampo ([A-Z][A-Z0-9_]{2,9})\\b"));
        QStringList r;
        for (auto it = nombrado.globalMatch(all); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString c = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            if (Columns.contains(c) && !r.contains(c))
                r << c;
        }
        return r;
    }

    // What a grid's post (or a refused save) said names no stored column.
    void checkColumnWords(const Box& b, const QString& input, const QStringList& words)
    {
        const QString all = words.join(QStringLiteral(" | "));
        for (const QString& c : namedColumns(all))
            if (c != b.Label)
                finding(b.Id(), input, QStringLiteral("the word names the column ") + c + QStringLiteral(": ") + all);
    }

    void checkShown(const Box& b, const QString& input, const QString& typed, const QString& shown)
    {
        // An emptied box may take the form's default (the next number, a
        // code proposed): what it then shows is what must be kept.
        if (probe::SameShown(typed, shown) || typed.trimmed().isEmpty())
            return;
        const auto t = probe::Number(typed), s = probe::Number(shown);
        if (t && s) {
            const int d = probe::Decimals(shown);
            if (d == 0 && std::fabs(*t - std::round(*t)) > 1e-12) {
                finding(b.Id(), input, QStringLiteral("a decimal rounded in silence: «") + typed
                                           + QStringLiteral("» shows «") + shown + QStringLiteral("»"));
                return;
            }
            // Decimals beyond those kept, rounded where the user sees it.
            if (std::fabs(*s - *t) <= 0.5 * std::pow(10.0, -d) + 1e-12)
                return;
        }
        finding(b.Id(), input, QStringLiteral("changed in silence on leaving: typed «") + typed
                                   + QStringLiteral("», shows «") + shown + QStringLiteral("»"));
    }

    // What the dialog made of the values it showed at its last OK, once
    // the form that opened it (Caller) has taken them.
    void checkMade(TForm* Caller)
    {
        if (!FCase || !FCase->Made) {
            FMade.clear();
            return;
        }
        const std::vector<Verify> hechos = std::exchange(FMade, {});
        for (const Verify& v : hechos) {
            ++Report.Made;
            ++FReadBack;
            const QString mal = FCase->Made(Caller, FBoxes[v.Box].Name, v.Shown);
            if (!mal.isEmpty())
                finding(FBoxes[v.Box].Id(), v.Input, QStringLiteral("saved as «") + v.Shown + QStringLiteral("»: ") + mal);
        }
    }

    void verifyIn(TForm& form, const Verify& v)
    {
        const Box& b = FBoxes[v.Box];
        QWidget* box = findBox(form, b);
        if (!box)
            finding(b.Id(), v.Input, QStringLiteral("the box is gone when the form opens again"));
        else if (!probe::SameShown(v.Shown, shownIn(box)))
            finding(b.Id(), v.Input, QStringLiteral("saved as «") + v.Shown + QStringLiteral("», shows «")
                                         + shownIn(box) + QStringLiteral("» when opened again"));
    }

    const FormProbeCase* FCase = nullptr;
    QString FTarget;
    bool FInTarget = false;
    // The form on the way whose step runs (it opened the target).
    QPointer<QWidget> FCaller;
    // The target was opened by the step FCaller runs.
    bool FOpenedInStep = false;
    // FVerify holds what a dialog handed back to FVerifyCaller.
    bool FHandedBack = false;
    QPointer<QWidget> FVerifyCaller;
    bool FSurveyed = false;
    bool FSavesUntouched = false;
    // "Guardar" was pressed on the form as it opened, before its Fill.
    bool FSavedBeforeFill = false;
    int FOpenings = 0;
    std::vector<Box> FBoxes;
    QWidget* FCombo = nullptr;   // the form surveyed, while its lists' items are listed
    std::deque<Probe> FQueue;
    QSet<QString> FQueued;
    std::vector<Verify> FVerify;
    // The values shown at the last OK of a dialog that makes something.
    std::vector<Verify> FMade;
    QSet<QString> FRangeEnds;
    // The first range a word gave for each box, and the word.
    QHash<QString, std::pair<QString, QString>> FRanges;
    // Values taken on leaving (and first texts taken back), values looked
    // for again, saves refused: of the form probed.
    int FTaken = 0, FReadBack = 0, FSaveRefused = 0;
    bool FTakenOnLeaving = false;
    // The boxes whose value was typed again alone.
    std::map<size_t, bool> FSolos;
    int FParts = 0;
    QSet<QString> FFound;
    QSet<QString> FCapturas;
    QStringList FWords;
    int FFila = 0;
    General::TReasonListener FOldListener;
};

// Probes every case; the report lists what it found.
inline ProbeReport ProbeForms(const std::vector<FormProbeCase>& cases, const QSet<QString>& columns, bool thorough)
{
    auto prober = std::make_shared<FormProber>();
    prober->Columns = columns;
    prober->Thorough = thorough;
    auto oldRunner = FormRuntime::SetModalRunner(prober);
    prober->Listen(true);
    // TALVEX_PROBE_TRAZA=1: each form named as its probing starts, and each
    // refused save with the values of its wave and what it said.
    const bool traza = qEnvironmentVariableIntValue("TALVEX_PROBE_TRAZA") != 0;
    for (const FormProbeCase& c : cases) {
        if (traza)
            qInfo("probing %s", c.Name);
        QElapsedTimer reloj;
        reloj.start();
        const ProbeReport antes = prober->Report;
        prober->ProbeCase(c);
        const ProbeReport& r = prober->Report;
        prober->Report.Forms_Text << QStringLiteral("%1: %2 boxes, %3 probes, %4 openings, %5 ms")
                                         .arg(QLatin1String(c.Name))
                                         .arg(r.Boxes - antes.Boxes)
                                         .arg(r.Probes - antes.Probes)
                                         .arg(r.Openings - antes.Openings)
                                         .arg(reloj.elapsed())
                                     + (c.HandsBack ? QStringLiteral(", %1 handed back and shown again")
                                                          .arg(r.HandedBack - antes.HandedBack)
                                                    : QString())
                                     + (c.Made ? QStringLiteral(", %1 made and looked for").arg(r.Made - antes.Made) : QString());
    }
    prober->Listen(false);
    FormRuntime::SetModalRunner(oldRunner);
    return prober->Report;
}

} // namespace talvex::test
