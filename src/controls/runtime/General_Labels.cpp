#include "controls/runtime/General_Labels.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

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
    if (!l)
        return control->accessibleName().trimmed();
    QString t = l->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

} // namespace General
