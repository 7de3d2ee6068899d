// Every form of the program on the demo folder opened as a user lacking one
// right at a time.  First, for each form, the rights that change it are
// found by opening it with sets of rights taken away (halved down to one
// right) and comparing each box (shown, writable, its text, its stored
// field) with what a user with every right sees.  Then, for each such right,
// the user lacking it types into every box he can reach and saves; the form
// opened again by a user with every right must show, in each box hidden,
// locked or emptied for him, what the same save by a user with every right
// leaves there (the value it had, or what the form works out anew), and
// in each box he typed into, what he typed.  A form he cannot open says why
// in words, or is not offered (its menu entry hidden, the button that opens
// it locked).
#include "../controls/FormProbeTestSupport.h"
#include "FormasDelPrograma.h"

#include "controls/inputs/DbFieldControl.h"
#include "shell/Main.h"
#include "store/Global_Permisos.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <vector>

using namespace talvex;

namespace {

const QString kUsuario = QStringLiteral("PRUEBA");

// Logs in a user (not the superuser) with every right but those of Sin.
void Como(const std::set<int>& Sin)
{
    QString t(Global::kPermisos, QLatin1Char('S'));
    for (int n : Sin)
        t[n] = QLatin1Char('N');
    Global::Sesion_Inicia(kUsuario, QStringLiteral("Usuario de prueba"), t);
}

// A box of a form as a user sees it.
struct Caja {
    QString Etiqueta;
    bool Visible = false, Escribible = false;
    QString Texto;
    // The stored field it is bound to (name and value), if any.
    QString Campo, Valor;
    bool Numero = false;
    // A column of a grid: only whether it is shown.
    bool Columna = false;
    bool Linea = false;   // a line edit: typed into
};
using Cajas = std::map<QString, Caja>;

bool EnVista(QWidget* w, QWidget& form)
{
    for (QWidget* p = w->parentWidget(); p && p != &form; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p))
            return true;
    return false;
}

// Every named box of the form: line edits, lists, checks, texts and the
// columns of its grids.
Cajas Lee(QWidget& form)
{
    Cajas r;
    const auto pon = [&](QWidget* w, Caja c) {
        QString clave = w->objectName();
        for (int i = 2; r.count(clave); ++i)
            clave = w->objectName() + QLatin1Char('#') + QString::number(i);
        c.Etiqueta = General::Control_Label(w);
        c.Visible = General::Control_GetVisible(w);
        c.Escribible = General::Control_GetFocusable(w);
        if (auto* d = dynamic_cast<TDbFieldControl*>(w); d && d->Field()) {
            c.Campo = d->Field()->FieldName();
            c.Valor = d->Field()->AsString();
            c.Numero = d->Field()->DataType() != db::ftString;
        }
        r[clave] = c;
    };
    for (QLineEdit* e : form.findChildren<QLineEdit*>())
        if (e->window() == &form && !e->objectName().isEmpty() && !EnVista(e, form)) {
            Caja c;
            c.Texto = e->text();
            c.Linea = e->echoMode() == QLineEdit::Normal;
            c.Numero = !c.Texto.trimmed().isEmpty() && test::probe::Number(c.Texto).has_value();
            pon(e, c);
        }
    for (QComboBox* e : form.findChildren<QComboBox*>())
        if (e->window() == &form && !e->objectName().isEmpty() && !EnVista(e, form)) {
            Caja c;
            c.Texto = e->currentText();
            pon(e, c);
        }
    for (QAbstractButton* e : form.findChildren<QAbstractButton*>())
        if (e->window() == &form && !e->objectName().isEmpty() && e->isCheckable() && !EnVista(e, form)) {
            Caja c;
            c.Texto = e->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
            pon(e, c);
        }
    for (QPlainTextEdit* e : form.findChildren<QPlainTextEdit*>())
        if (e->window() == &form && !e->objectName().isEmpty()) {
            Caja c;
            c.Texto = e->toPlainText();
            pon(e, c);
        }
    // Named labels (captions, and values shown as a box would): shown or
    // hidden, their text.
    for (QLabel* e : form.findChildren<QLabel*>())
        if (e->window() == &form && !e->objectName().isEmpty() && !EnVista(e, form)) {
            Caja c;
            c.Texto = e->text();
            pon(e, c);
        }
    for (QTableView* g : form.findChildren<QTableView*>())
        if (g->window() == &form && !g->objectName().isEmpty() && g->model())
            for (int i = 0; i < g->model()->columnCount(); ++i) {
                Caja c;
                c.Columna = true;
                c.Etiqueta = g->model()->headerData(i, Qt::Horizontal).toString().trimmed();
                c.Visible = !g->isColumnHidden(i);
                r[g->objectName() + QLatin1Char('.') + QString::number(i)] = c;
            }
    return r;
}

// How a box differs for the user lacking a right (empty: it does not).
QString Diferencia(const Caja& todos, const Caja* el)
{
    if (!el)
        return QStringLiteral("missing");
    QStringList r;
    if (todos.Visible && !el->Visible)
        r << QStringLiteral("hidden");
    if (!todos.Visible && el->Visible)
        r << QStringLiteral("shown");
    if (todos.Escribible && !el->Escribible && el->Visible)
        r << QStringLiteral("locked");
    if (!todos.Escribible && el->Escribible)
        r << QStringLiteral("unlocked");
    if (!todos.Columna && todos.Texto != el->Texto)
        r << (el->Texto.trimmed().isEmpty() ? QStringLiteral("emptied") : QStringLiteral("shows «") + el->Texto + QStringLiteral("»"));
    if (!test::probe::SameShown(todos.Valor, el->Valor) && !(todos.Valor.isEmpty() && el->Valor.isEmpty()))
        r << QStringLiteral("its field holds «") + el->Valor + QStringLiteral("»");
    return r.join(QStringLiteral(", "));
}

struct Apertura {
    bool Vista = false;
    Cajas Estado;
    QStringList Palabras;
    // The buttons of the forms on the way: enabled and shown, by form and name.
    std::map<QString, bool> Botones;
    // What the target's step did (typed values, the save).
    QString Nota;
};

// Runs the forms as the program opens a case: the forms on the way run
// their step once, the target runs Destino, messages are heard (answered
// yes), any other form is cancelled.
class Ejecutor : public ModalRunner {
public:
    Ejecutor(const test::FormFitCase& Caso, std::function<void(TForm&, Apertura&)> Destino)
        : FCaso(Caso), FDestino(std::move(Destino))
    {
    }

    Apertura R;

    int Run(TForm& form) override
    {
        const QPointer<QWidget> abridor = QApplication::activeWindow();
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        const QString nombre = form.objectName();
        const std::function<void(TForm&)>* paso = nullptr;
        for (const auto& [n, p] : FCaso.Way)
            if (n == nombre)
                paso = &p;
        // The target once: a form that opens it again after its OK (to add
        // another row) has it cancelled.
        if (nombre == QLatin1String(FCaso.Name) && !FDentro && !R.Vista) {
            FDentro = true;
            R.Vista = true;
            if (FCaso.Fill) {
                Guard::run([&] { FCaso.Fill(form); });
                QApplication::processEvents();
            }
            Guard::run([&] { FDestino(form, R); });
            FDentro = false;
        } else if (paso && !FDentro && !FPasados.contains(nombre)) {
            FPasados.insert(nombre);
            const auto botones = [&](const QString& cuando) {
                QList<QWidget*> lista;
                for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
                    if (!b->isCheckable())
                        lista << b;
                for (TMyButton* b : form.findChildren<TMyButton*>())
                    lista << b;
                for (QWidget* b : lista)
                    if (b->window() == &form && !b->objectName().isEmpty())
                        R.Botones[nombre + QStringLiteral(" · ") + b->objectName() + cuando] =
                            b->isEnabled() && General::Control_GetVisible(b);
            };
            botones(QString());
            Guard::run([&] { (*paso)(form); });
            QApplication::processEvents();
            botones(QStringLiteral(" (after its step)"));
        } else if (nombre == QLatin1String("DlgMensaje_Form") || nombre == QLatin1String("DlgMessageList_Form")
                   || nombre == QLatin1String("DlgConfirmation_Form")) {
            QStringList t;
            for (QLabel* l : form.findChildren<QLabel*>())
                if (!l->text().trimmed().isEmpty())
                    t << l->text();
            R.Palabras << t.join(QLatin1Char(' '));
            form.SetModalResult(mrOk);
        }
        if (form.ModalResult() == mrNone)
            form.SetModalResult(mrCancel);
        form.hide();
        if (abridor) {
            abridor->activateWindow();
            QApplication::setActiveWindow(abridor);
        }
        QApplication::processEvents();
        return form.ModalResult();
    }

private:
    const test::FormFitCase& FCaso;
    std::function<void(TForm&, Apertura&)> FDestino;
    bool FDentro = false;
    QSet<QString> FPasados;
};

class Oido : public Reporter {
public:
    explicit Oido(QStringList& w) : FW(w) {}
    void report(const QString& m) override { FW << m; }

private:
    QStringList& FW;
};

// Opens the case as a user lacking the rights of Sin; Destino acts on the
// target (by default it is read and left).
Apertura Abre(const test::FormFitCase& Caso, const std::set<int>& Sin,
              std::function<void(TForm&, Apertura&)> Destino = {})
{
    Como(Sin);
    formas::UltimaEntrada().clear();
    auto e = std::make_shared<Ejecutor>(Caso, [&](TForm& f, Apertura& a) {
        if (Destino)
            Destino(f, a);
        else
            a.Estado = Lee(f);
    });
    const auto anterior = FormRuntime::SetModalRunner(e);
    const auto informes = Guard::setReporter(std::make_shared<Oido>(e->R.Palabras));
    auto oyente = General::Control_SetReasonListener([&](QWidget*, const QString& w) { e->R.Palabras << w; });
    Guard::run(Caso.Open);
    QApplication::processEvents();
    General::Control_SetReasonListener(std::move(oyente));
    Guard::setReporter(informes);
    FormRuntime::SetModalRunner(anterior);
    return e->R;
}

bool Igual(const Cajas& a, const Cajas& b, const QSet<QString>& Inestables)
{
    if (a.size() != b.size())
        return false;
    for (const auto& [k, c] : a) {
        const auto o = b.find(k);
        if (o == b.end())
            return false;
        if (!Inestables.contains(k) && !Diferencia(c, &o->second).isEmpty())
            return false;
    }
    return true;
}

// The buttons of the forms on the way that a user with every right may
// press and this one may not.
QStringList BotonesCerrados(const Apertura& todos, const Apertura& el)
{
    QStringList r;
    for (const auto& [b, abierto] : todos.Botones)
        if (abierto && el.Botones.count(b) && !el.Botones.at(b))
            r << b;
    return r;
}

// Each input typed as the user types it, then Tab.
void Teclea(QLineEdit* box, const QString& text)
{
    General::Control_SetFocus(box);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text)
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QLineEdit* Busca(QWidget& form, const QString& clave)
{
    const QString nombre = clave.section(QLatin1Char('#'), 0, 0);
    const int n = clave.contains(QLatin1Char('#')) ? clave.section(QLatin1Char('#'), 1).toInt() : 1;
    int i = 0;
    for (QLineEdit* e : form.findChildren<QLineEdit*>(nombre))
        if (e->window() == &form && !EnVista(e, form) && ++i == n)
            return e;
    return nullptr;
}

bool Retiene(QWidget* box)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != box->window())
        f = box->window()->focusWidget();
    return f == box || (f && box->isAncestorOf(f));
}

// Types Texto into the box and leaves it: the text it then shows, or
// nothing when it is refused (its first text typed back).
std::optional<QString> Escribe(TForm& form, const QString& clave, const QString& Texto, QStringList& Palabras)
{
    QLineEdit* e = Busca(form, clave);
    if (!e || !General::Control_GetFocusable(e))
        return std::nullopt;
    const QString antes = e->text();
    formas::MuestraPagina(e);
    const int dichas = int(Palabras.size());
    Teclea(e, Texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    if (form.ModalResult() != mrNone)
        return std::nullopt;
    if (!Retiene(e) && Palabras.size() == dichas)
        return e->text();
    Teclea(e, antes);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    while (Palabras.size() > dichas)
        Palabras.removeLast();
    return std::nullopt;
}

TMyButton* Guardar(QWidget& form)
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

// Presses the save: true when the form closed saving.
bool Pulsa(TForm& form, Apertura& a)
{
    TMyButton* b = Guardar(form);
    if (!b) {
        a.Nota = QStringLiteral("no save button");
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QApplication::processEvents();
    if (form.ModalResult() == mrOk)
        return true;
    a.Nota = QStringLiteral("the save refused: ") + a.Palabras.join(QStringLiteral(" | "));
    return false;
}

// A value each box takes as the prober types it: a number with a decimal,
// a letter.
QString Valor(const Caja& c)
{
    return c.Numero ? QStringLiteral("2,6") : QStringLiteral("x");
}

// KNOWN FINDINGS, not yet mended: the form, a part of what was found, and
// why it is left.  Mended, its row goes.
struct TConocido {
    const char* Forma;
    const char* Que;
    const char* Motivo;
};
const std::vector<TConocido> kConocidos = {};

struct Informe {
    QStringList Hallazgos;   // form · right · what
    QStringList Notas;
    int Aperturas = 0;
};

// The rights of Candidatos that change the case: sets of them taken away,
// halved while they change it.
void BuscaDerechos(const test::FormFitCase& Caso, const Apertura& todos, const QSet<QString>& inestables,
                   std::vector<int> Candidatos, std::map<int, Apertura>& Hallados, Informe& inf)
{
    const std::set<int> sin(Candidatos.begin(), Candidatos.end());
    const Apertura a = Abre(Caso, sin);
    ++inf.Aperturas;
    if (a.Vista && Igual(todos.Estado, a.Estado, inestables))
        return;
    if (Candidatos.size() == 1) {
        Hallados[Candidatos.front()] = a;
        return;
    }
    const size_t antes = Hallados.size();
    const size_t mitad = Candidatos.size() / 2;
    BuscaDerechos(Caso, todos, inestables, {Candidatos.begin(), Candidatos.begin() + std::ptrdiff_t(mitad)}, Hallados, inf);
    BuscaDerechos(Caso, todos, inestables, {Candidatos.begin() + std::ptrdiff_t(mitad), Candidatos.end()}, Hallados, inf);
    if (Hallados.size() == antes)
        inf.Notas << QLatin1String(Caso.Name) + QStringLiteral(": changed with rights %1..%2 off together, by none alone")
                                                   .arg(Candidatos.front())
                                                   .arg(Candidatos.back());
}

void Hallazgo(Informe& inf, const test::FormFitCase& Caso, int Derecho, const QString& Que)
{
    const QString t = QLatin1String(Caso.Name) + QStringLiteral(" · without right %1 · ").arg(Derecho) + Que;
    for (const TConocido& k : kConocidos)
        if (QLatin1String(Caso.Name) == QLatin1String(k.Forma) && Que.contains(QLatin1String(k.Que))) {
            inf.Notas << QStringLiteral("known: ") + t + QStringLiteral(" (") + QLatin1String(k.Motivo) + QLatin1Char(')');
            return;
        }
    inf.Hallazgos << t;
}

// The user lacking Derecho types into every box he reaches (Teclea; else
// he only saves) and saves; the hidden, locked and emptied boxes must hold,
// opened again, what the same save by a user with every right leaves there
// (their values as the form opened typed back first), the typed ones what
// he typed.  False when his save or the other is refused.
bool PruebaGuardar(const test::FormFitCase& Caso, int Derecho, const QStringList& ocultas, const Apertura& el,
                   const QSet<QString>& inestables, bool Teclea, Informe& inf, QString& Motivo)
{
    QStringList alcanzables;
    for (const auto& [k, c] : el.Estado)
        if (Teclea && c.Linea && c.Visible && c.Escribible && !inestables.contains(k) && !ocultas.contains(k)
            && !Caso.Reorders.contains(k.section(QLatin1Char('#'), 0, 0)))
            alcanzables << k;
    // The stored values as a user with every right sees them now.
    const Apertura antes = Abre(Caso, {});
    // What the user lacking the right typed and the boxes showed.
    std::map<QString, QString> tecleado;
    bool guardado = false;
    const Apertura suya = Abre(Caso, {Derecho}, [&](TForm& f, Apertura& a) {
        for (const QString& k : alcanzables)
            if (const auto v = Escribe(f, k, Valor(el.Estado.at(k)), a.Palabras))
                tecleado[k] = *v;
        guardado = Pulsa(f, a);
    });
    const Apertura despues = Abre(Caso, {});
    // The same save by a user with every right.
    bool guardadoTodos = false;
    const Apertura todosGuardan = Abre(Caso, {}, [&](TForm& f, Apertura& a) {
        for (const QString& k : ocultas)
            if (antes.Estado.count(k) && antes.Estado.at(k).Linea)
                Escribe(f, k, antes.Estado.at(k).Texto, a.Palabras);
        for (const auto& [k, v] : tecleado)
            Escribe(f, k, v, a.Palabras);
        guardadoTodos = Pulsa(f, a);
    });
    const Apertura esperado = Abre(Caso, {});
    inf.Aperturas += 5;
    if (!antes.Vista || !suya.Vista || !despues.Vista || !todosGuardan.Vista || !esperado.Vista) {
        Hallazgo(inf, Caso, Derecho, QStringLiteral("not opened again for the save's check"));
        return true;
    }
    inf.Notas << QLatin1String(Caso.Name)
                     + QStringLiteral(" · without right %1: %2 boxes hidden/locked/emptied, %3 of %4 typed, saved: %5%6")
                           .arg(Derecho)
                           .arg(ocultas.size())
                           .arg(tecleado.size())
                           .arg(alcanzables.size())
                           .arg(guardado ? QStringLiteral("yes") : QStringLiteral("no (") + suya.Nota + QLatin1Char(')'))
                           .arg(guardadoTodos ? QString()
                                              : QStringLiteral("; with every right not saved (") + todosGuardan.Nota + QLatin1Char(')'));
    Motivo = suya.Nota;
    if (!guardado || !guardadoTodos)
        return false;
    const auto campo = [](const Caja& c, const Caja& v) {
        return c.Campo.isEmpty() ? QString() : QStringLiteral(" (") + c.Campo + QStringLiteral(" «") + v.Valor + QStringLiteral("»)");
    };
    for (const QString& k : ocultas) {
        const auto a = antes.Estado.find(k), b = despues.Estado.find(k), c = esperado.Estado.find(k);
        if (a == antes.Estado.end() || b == despues.Estado.end() || c == esperado.Estado.end())
            continue;
        if (!test::probe::SameShown(b->second.Texto, c->second.Texto)
            || (!test::probe::SameShown(b->second.Valor, c->second.Valor) && b->second.Valor != c->second.Valor))
            Hallazgo(inf, Caso, Derecho,
                     k + QStringLiteral(" «") + a->second.Etiqueta + QStringLiteral("» (")
                         + Diferencia(a->second, el.Estado.count(k) ? &el.Estado.at(k) : nullptr)
                         + QStringLiteral(") changed by his save: it held «") + a->second.Texto + QStringLiteral("»")
                         + campo(a->second, a->second) + QStringLiteral(", after his save «") + b->second.Texto
                         + QStringLiteral("»") + campo(a->second, b->second)
                         + QStringLiteral(", after the same save with every right «") + c->second.Texto + QStringLiteral("»")
                         + campo(a->second, c->second));
    }
    for (const auto& [k, v] : tecleado) {
        const auto b = despues.Estado.find(k);
        if (b != despues.Estado.end() && !test::probe::SameShown(v, b->second.Texto))
            Hallazgo(inf, Caso, Derecho,
                     k + QStringLiteral(" «") + b->second.Etiqueta + QStringLiteral("»: typed «") + v
                         + QStringLiteral("», shows «") + b->second.Texto + QStringLiteral("» when opened again"));
    }
    return true;
}

// The save's check for a right that hides, locks or empties boxes of a
// form that keeps its values: with every box he reaches typed into, else
// (that save refused) as it opened.
void CompruebaGuardar(const test::FormFitCase& Caso, int Derecho, const Apertura& todos, const Apertura& el,
                      const QSet<QString>& inestables, Informe& inf)
{
    QStringList ocultas;
    for (const auto& [k, c] : todos.Estado) {
        const auto o = el.Estado.find(k);
        if (!c.Columna && !inestables.contains(k) && !Diferencia(c, o == el.Estado.end() ? nullptr : &o->second).isEmpty())
            ocultas << k;
    }
    if (ocultas.isEmpty())
        return;
    if (!Caso.Keeps) {
        inf.Notas << QLatin1String(Caso.Name)
                         + QStringLiteral(" · without right %1: it keeps nothing of its own (its values handed back, used at once or only shown), no save looked at")
                               .arg(Derecho);
        return;
    }
    QString motivo;
    if (!PruebaGuardar(Caso, Derecho, ocultas, el, inestables, true, inf, motivo)
        && !PruebaGuardar(Caso, Derecho, ocultas, el, inestables, false, inf, motivo)
        && motivo == QStringLiteral("the save refused: "))
        Hallazgo(inf, Caso, Derecho, QStringLiteral("its save, as it opened, refused in silence"));
}

// The forms of the table whose objectName matches Grupo (and
// TALVEX_PROBE_FORMAS, when set).
// Forms the table reaches only another way, where a right hides what a
// user enters: the line editor of a quote's line (its costs), the quote
// saved once the line editor is closed (the line is kept with the quote).
std::vector<test::FormFitCase> Otras()
{
    return {{"DiarioPresupuestos_Edit_LineaEstructura_Form",
             formas::Menu("Menu_Dia_Presupuestos"),
             {{QStringLiteral("DiarioPresupuestos_Form"), formas::EditaPresupuesto(talvex::Demo::kPresupuestoNoPendiente)},
              {QStringLiteral("DiarioPresupuestos_Edit_Form"), [](TForm& f) {
                   formas::Lineas("Lineas_ButtonEdit")(f);
                   if (TMyButton* b = Guardar(f); b && f.ModalResult() == mrNone) {
                       QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                       QApplication::processEvents();
                   }
               }}}}};
}

std::vector<test::FormFitCase> Formas(const QString& Grupo)
{
    const QRegularExpression grupo{Grupo};
    const QRegularExpression filtro(qEnvironmentVariable("TALVEX_PROBE_FORMAS"));
    std::vector<test::FormFitCase> r;
    std::vector<test::FormFitCase> todas = formas::Todas();
    for (const test::FormFitCase& c : Otras())
        todas.push_back(c);
    for (const test::FormFitCase& c : todas)
        if (grupo.match(QLatin1String(c.Name)).hasMatch() && filtro.match(QLatin1String(c.Name)).hasMatch())
            r.push_back(c);
    return r;
}

void Prueba(const QString& Grupo)
{
    QElapsedTimer reloj;
    reloj.start();
    const std::vector<test::FormFitCase> casos = Formas(Grupo);
    if (casos.empty())
        GTEST_SKIP() << "no form matches TALVEX_PROBE_FORMAS";
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    Informe inf;
    std::vector<int> todos;
    for (int i = 0; i < Global::kPermisos; ++i)
        todos.push_back(i);
    for (const test::FormFitCase& caso : casos) {
        QElapsedTimer r;
        r.start();
        const int aperturas = inf.Aperturas;
        const Apertura uno = Abre(caso, {}), dos = Abre(caso, {});
        inf.Aperturas += 2;
        // Not reached with every right (a window not run modally, a way
        // the demo does not give, the superuser's own forms): no right of
        // it is looked at; the form prober looks at its reaching.
        if (!uno.Vista) {
            inf.Notas << QLatin1String(caso.Name) + QStringLiteral(": not shown to a user with every right, no right looked at (")
                             + uno.Palabras.join(QStringLiteral(" | ")) + QLatin1Char(')');
            continue;
        }
        QSet<QString> inestables;
        for (const auto& [k, c] : uno.Estado)
            if (!dos.Estado.count(k) || !Diferencia(c, &dos.Estado.at(k)).isEmpty())
                inestables.insert(k);
        std::map<int, Apertura> hallados;
        BuscaDerechos(caso, uno, inestables, todos, hallados, inf);
        const QString entrada = formas::UltimaEntrada();
        QStringList derechos;
        for (const auto& [n, a] : hallados) {
            if (!a.Vista) {
                // Refused: said, or not offered at all.
                Como({n});
                const bool menu = entrada.isEmpty()
                                  || Main::Menu_Visibilidad([](int p) { return Global::Permiso(p); }, false).value(entrada, true);
                const QStringList cerrados = BotonesCerrados(uno, a);
                // A question to leave a form on the way says no reason.
                QStringList dicho;
                for (const QString& p : a.Palabras)
                    if (!p.trimmed().startsWith(QStringLiteral("¿")))
                        dicho << p;
                derechos << QStringLiteral("%1 (refused: %2)")
                                .arg(n)
                                .arg(!menu                 ? QStringLiteral("menu entry ") + entrada + QStringLiteral(" hidden")
                                     : !cerrados.isEmpty() ? QStringLiteral("locked ") + cerrados.join(QStringLiteral(", "))
                                     : !dicho.isEmpty()    ? dicho.join(QStringLiteral(" | "))
                                                           : QStringLiteral("nothing said: ") + a.Palabras.join(QStringLiteral(" | ")));
                if (dicho.isEmpty() && menu && cerrados.isEmpty())
                    Hallazgo(inf, caso, n, QStringLiteral("not opened and nothing said"));
                continue;
            }
            QStringList cambios;
            for (const auto& [k, c] : uno.Estado)
                if (!inestables.contains(k)) {
                    const auto o = a.Estado.find(k);
                    if (const QString d = Diferencia(c, o == a.Estado.end() ? nullptr : &o->second); !d.isEmpty())
                        cambios << k + QStringLiteral(": ") + d;
                }
            derechos << QStringLiteral("%1 (%2)").arg(n).arg(cambios.join(QStringLiteral("; ")));
            CompruebaGuardar(caso, n, uno, a, inestables, inf);
        }
        std::cout << "[ rights   ] " << caso.Name << ": " << (derechos.isEmpty() ? "none" : derechos.join(QStringLiteral(" · ")).toStdString())
                  << " (" << (inf.Aperturas - aperturas) << " openings, " << r.elapsed() << " ms)\n";
    }
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QString(), QString());
    for (const QString& n : inf.Notas)
        std::cout << "[ note     ] " << n.toStdString() << "\n";
    std::cout << "[ rights   ] " << casos.size() << " forms, " << inf.Aperturas << " openings, " << reloj.elapsed() << " ms\n";
    EXPECT_TRUE(inf.Hallazgos.isEmpty()) << inf.Hallazgos.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// The profiles and the masters the program consults, apart (their way is long).
constexpr const char* kConsultados = "Fichero_(Perfil|TablasJunquillos|Lamas|Fraileros|Reagrupamientos|Subutilizaciones|Acabados|Paises)";

TEST(FormProbe, SinDerechosMaestros)
{
    Prueba(QStringLiteral("^(?!") + QLatin1String(kConsultados) + QStringLiteral(")Fichero_|^Dlg_"));
}

TEST(FormProbe, SinDerechosConsultados)
{
    Prueba(QLatin1Char('^') + QLatin1String(kConsultados));
}

TEST(FormProbe, SinDerechosEstructuras)
{
    Prueba(QStringLiteral("^DiarioPresupuestos_Edit_LineaEstructura|^DiarioPresupuestos_Edit_Edit(MaterialExtra|Concepto)"));
}

TEST(FormProbe, SinDerechosDiarios)
{
    Prueba(QStringLiteral("^DiarioPresupuestos_(?!Edit_LineaEstructura|Edit_EditMaterialExtra|Edit_EditConcepto)"));
}

TEST(FormProbe, SinDerechosOtras)
{
    Prueba(QStringLiteral("^(?!Fichero_|Dlg_|DiarioPresupuestos_)"));
}
