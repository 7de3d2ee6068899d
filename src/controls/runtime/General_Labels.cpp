#include "controls/runtime/General_Labels.h"

#include "controls/inputs/MyCheckBox.h"
#include "platform/base/TypedText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

QString sinMarcas(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

// In a grid layout, the nearest widget on the control's left in its row,
// when it is a label or a check box (whose caption names the value beside
// it, as the glass families' inherited values).
QString gridRowLabel(const QWidget* control)
{
    const auto* g = control->parentWidget() ? qobject_cast<QGridLayout*>(control->parentWidget()->layout()) : nullptr;
    const int i = g ? g->indexOf(const_cast<QWidget*>(control)) : -1;
    if (i < 0)
        return {};
    int fila = 0, columna = 0, filas = 0, columnas = 0;
    g->getItemPosition(i, &fila, &columna, &filas, &columnas);
    for (int c = columna - 1; c >= 0; --c) {
        QLayoutItem* item = g->itemAtPosition(fila, c);
        const QWidget* w = item ? item->widget() : nullptr;
        if (!w || w == control)
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            return sinMarcas(l->text());
        if (const auto* k = qobject_cast<const talvex::TMyCheckControl*>(w))
            return sinMarcas(k->Caption());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            return sinMarcas(b->text());
        return {};
    }
    return {};
}

} // namespace

namespace General {

QString Control_Label(const QWidget* control)
{
    if (!control)
        return {};
    const QWidget* label = nullptr;
    for (const QLabel* l : control->window()->findChildren<QLabel*>())
        if (l->buddy() == control)
            label = l;
    // A form layout's row names its field without a buddy.
    if (!label && control->parentWidget())
        if (auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout()))
            label = form->labelForField(const_cast<QWidget*>(control));
    // The forms' naming: the label of "EdAncho" is "LabAncho" ("Dat1_EdAncho":
    // "Dat1_LabAncho").
    if (!label) {
        const QString nombre = control->objectName();
        const qsizetype ed = nombre.indexOf(QLatin1String("Ed"));
        if (ed >= 0 && (ed == 0 || nombre.at(ed - 1) == QLatin1Char('_')))
            label = control->window()->findChild<QLabel*>(nombre.left(ed) + QLatin1String("Lab") + nombre.mid(ed + 2));
    }
    const auto* l = qobject_cast<const QLabel*>(label);
    // A box whose label is blank (the second line of an address) is named
    // by its accessible name.
    if (l && l->text().trimmed().isEmpty())
        l = nullptr;
    if (!l && !control->accessibleName().trimmed().isEmpty())
        return control->accessibleName().trimmed();
    if (!l)
        return gridRowLabel(control);
    QString t = l->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

namespace {
const char* const kRangeMin = "talvexRangeMin";
const char* const kRangeMax = "talvexRangeMax";
const char* const kRangeDecimals = "talvexRangeDecimals";
const char* const kNumberBox = "talvexNumberBox";
} // namespace

int NumberBoxLength(double min, double max, int decimals)
{
    return talvex::TypedText::GroupedLength(min, max, decimals < 0 ? 0 : decimals) + 1;
}

void Control_SetRange(QWidget* control, double min, double max, int decimals)
{
    if (!control)
        return;
    control->setProperty(kRangeMin, min);
    control->setProperty(kRangeMax, max);
    control->setProperty(kRangeDecimals, decimals);
    if (auto* e = qobject_cast<QLineEdit*>(control); e && e->inputMask().isEmpty())
        e->setMaxLength(std::max(e->maxLength(), NumberBoxLength(min, max, decimals)));
}

bool Control_Range(const QWidget* control, TBoxRange& range)
{
    const QVariant decimals = control ? control->property(kRangeDecimals) : QVariant();
    if (!decimals.isValid())
        return false;
    range = {control->property(kRangeMin).toDouble(), control->property(kRangeMax).toDouble(), decimals.toInt()};
    return true;
}

bool Control_IsNumberBox(const QWidget* control)
{
    TBoxRange range;
    return control && (Control_Range(control, range) || control->property(kNumberBox).toBool());
}

void Control_SetNumberBox(QWidget* control, bool number)
{
    if (control)
        control->setProperty(kNumberBox, number);
}

namespace {

const char* const kFigure = "talvexFigure";

// The figure of a label given one, as it fits the label now.
void showFigure(QLabel* label)
{
    const QString figure = label->property(kFigure).toString();
    const QFontMetrics fm(label->font());
    // The indent a framed label takes by itself on its aligned side: half an "x".
    const int indent = label->indent() >= 0 ? label->indent()
                                            : label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    if (figure.isEmpty() || fm.horizontalAdvance(figure) <= room) {
        label->setText(figure);
        label->setToolTip(QString());
        return;
    }
    QString marks(figure.size(), u'*');
    while (marks.size() > 1 && fm.horizontalAdvance(marks) > room)
        marks.chop(1);
    label->setText(marks);
    label->setToolTip(figure);
}

// Shows a label's figure again when its size or font changes (a form is
// scaled after it is filled).
class FigureFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            if (auto* label = qobject_cast<QLabel*>(watched))
                showFigure(label);
        return false;
    }
};

} // namespace

void Label_SetFigure(QLabel* label, const QString& figure)
{
    if (!label)
        return;
    if (!label->property(kFigure).isValid())
        label->installEventFilter(new FigureFit(label));
    label->setProperty(kFigure, figure);
    showFigure(label);
}

} // namespace General
