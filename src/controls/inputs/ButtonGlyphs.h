#pragma once
// The program's button pictures, "BUTTON_" + action name: each a 64 x 32
// picture holding the enabled and the disabled image side by side.  Most are
// symbolic icons of the Adwaita theme tinted by meaning; the structure
// editor's pictures are drawn here.
#include <QPixmap>
#include <QStringList>

namespace talvex::ButtonGlyphs {

// Every resource name the program uses, "BUTTON_" included.
const QStringList& Names();
bool Contains(const QString& resourceName);
// The picture of a resource name (exact, upper case); a null pixmap when the
// program has no such picture.
QPixmap Load(const QString& resourceName);
// A fixed picture of the dialogs ("dialog-error", "emblem-synchronizing"),
// tinted, at the given side.
QPixmap Picture(const QString& iconName, unsigned int argbTint, int side);

} // namespace talvex::ButtonGlyphs
