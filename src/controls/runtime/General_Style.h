#pragma once
// The program's look for button bars and buttons: gradient bars, glyphs by
// action name, and the standard exit, OK, save and print buttons.
#include <QColor>
#include <QString>

class QPixmap;
class QWidget;

namespace talvex {
class TMyButton;
class TMyPanel;
} // namespace talvex

namespace General {

// The program's bar end colour (red CA, green E8, blue FF).
extern const unsigned int MyStyle_ColorEnd;

// Loads the picture resource ResourceName into Bitmap (an empty name empties
// it).  A name the program does not contain raises the message abort.
void Bitmap_LoadResource(QPixmap& bitmap, const QString& resourceName);
void Bitmap_LoadResource_Alias(QPixmap& bitmap, const QString& resourceName);

void MyStyle_LoadPanel(talvex::TMyPanel* panel);
// Button: a TMyButton or a tool button (the speed button).  Name with or
// without the "BUTTON_" prefix, in any case.
void MyStyle_LoadButton(QWidget* button, const QString& name, const QString& hint);
void MyStyle_LoadButton(QWidget* button, const QString& name, const QString& caption, const QString& hint);
void MyStyle_LoadButton_Exit(talvex::TMyButton* button, bool accelerator);
void MyStyle_LoadButton_Ok(talvex::TMyButton* button, bool accelerator);
void MyStyle_LoadButton_Save(talvex::TMyButton* button, bool accelerator);
void MyStyle_LoadButton_Print(talvex::TMyButton* button, bool accelerator);
void MyStyle_SetButtons_ExitOk(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonOk, bool setDefaults,
                               bool exitEnabled, bool okEnabled);
void MyStyle_SetButtons_ExitSave(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonSave,
                                 bool setDefaults, bool exitEnabled, bool saveEnabled);
void MyStyle_SetButtons_ExitPrint(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonPrint,
                                  bool setDefaults, bool exitEnabled, bool printEnabled);
// Only the Enter and Esc roles of an exit button and its partner (Save, OK,
// Print), as the three routines above give them, from the buttons' enabled
// states: with SetDefaults the partner is the default button (Exit when the
// partner is disabled) and an enabled Exit the cancel one; without, neither.
void MyStyle_SetButtons_Roles(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonOther, bool setDefaults);
void MyStyle_LoadButtons_ExitOk(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonOk, bool okEnabled);
void MyStyle_LoadButtons_ExitSave(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonSave,
                                  bool saveEnabled);
void MyStyle_LoadButtons_ExitPrint(talvex::TMyButton* buttonExit, talvex::TMyButton* buttonPrint,
                                   bool printEnabled);

// A text colour readable on Fondo: Texto itself when their contrast ratio
// (relative luminance, (L1 + 0.05) / (L2 + 0.05)) reaches Contraste, else
// Texto moved towards white or black, whichever needs the smaller change,
// just as far as the ratio asks (pure white or black when neither reaches
// it).  For colours a form gives text on the selection, which the platform
// paints in its own colour.
QColor Color_Legible(const QColor& Texto, const QColor& Fondo, double Contraste = 3.0);
double Color_Contraste(const QColor& A, const QColor& B);

} // namespace General
