#pragma once
// Helpers of the profile-system master tests: the controls' state read back,
// and pictures of the forms for looking at them by eye (written only when
// TALVEX_CAPTURAS names a folder; run under Xvfb at 1366 x 768 to take them).
#include "../masters_common/MastersTestSupport.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace masterstest {

// Saves a picture of the form's window into $TALVEX_CAPTURAS/<nombre>.png.
inline void Captura(QWidget& form, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("TALVEX_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    form.raise();
    QApplication::processEvents();
    QTest::qWait(50);
    QPixmap p = form.grab();
    if (QScreen* s = form.screen(); s && QGuiApplication::platformName() == QLatin1String("xcb"))
        p = s->grabWindow(0);
    p.save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

// The texts of a draw grid's cells, line by line, columns joined by "|".
inline QStringList Celdas(const talvex::TMyDrawGrid* g)
{
    QStringList r;
    for (int l = 0; l < g->LinesCount(); ++l) {
        QStringList c;
        for (int k = 0; k < g->Columns_Count(); ++k)
            c << g->CellText(l, k);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

// Whether every control of the list is read-only (edits, combos, check boxes).
inline bool SoloLectura(const QList<QWidget*>& controles)
{
    for (QWidget* w : controles) {
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
            return false;
        if (auto* c = qobject_cast<talvex::TMyComboBox*>(w); c && !c->ReadOnly())
            return false;
        if (auto* k = qobject_cast<talvex::TMyCheckBox*>(w); k && !k->ReadOnly())
            return false;
    }
    return true;
}

} // namespace masterstest
