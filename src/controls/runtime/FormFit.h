#pragma once
// How a window gets its size and place on the screen, for every window of the
// program: sized from its layout, never larger than the screen's available
// area with the window frame counted, centred on its owner unless the program
// placed it, and kept inside that area.  A page or a form whose content does
// not fit scrolls, keeping its tab bar and its button rows in view, so that a
// form's minimum size is what must stay visible.  TForm applies it before it
// shows; General::Form_ScaleAndPlace applies it to the windows it places.
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

namespace talvex::FormRuntime {

// The frame the window system puts around a window (title bar, borders): the
// window's own when it is shown, else that of its owner or of the main form,
// else an estimate (32 pixels of title bar, 4 of border).  Frameless windows
// have none.
QMargins FrameMargins(const QWidget* window);
// Tests fix the frame; clear with ResetFrameMarginsOverride.
void SetFrameMarginsOverride(const QMargins& margins);
void ResetFrameMarginsOverride();

// Where the window's client area may lie: the work area of its owner's screen
// (General::Screen_WorkArea) less the frame.
QRect Room(const QWidget* window);

// The rule above.  Idempotent; a maximised or full-screen window is left alone.
// A framed window is also at least as wide as its title needs
// (TitleWidth), within the room, so that the window system does not cut it.
void FitToScreen(QWidget* window);

// The client width a title bar needs to show Title whole: the text in the
// application's font (bold, as title bars write it) and room for the window
// menu and the three buttons.
int TitleWidth(const QString& Title);

// A window whose place the program set (General::Form_ScaleAndPlace): the fit
// keeps its place, only moving it inside the room; otherwise it centres it on
// its owner.
void SetPlaced(QWidget* window, bool placed);
bool IsPlaced(const QWidget* window);

// Moves a shown window whose frame (now known) sticks out of the work area
// back inside it.
void KeepInside(QWidget* window);

} // namespace talvex::FormRuntime
