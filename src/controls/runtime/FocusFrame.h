#pragma once
// The one way a form marks the grid (or memo) that has the focus: the panel
// round it is framed black while the control has the focus and in the button
// face otherwise, and meanwhile the form's Save and Exit hand the control the
// roles of Enter and Esc (neither is the default or the cancel button), taking
// them back when it leaves.
//
// Entering: the focus reaching the control for any reason, its window coming
// back too.  Leaving: the focus going elsewhere, but not a window or pop-up
// taking it away (a dialog the grid opened, a menu): the control is still its
// window's focus and stays marked.  If that window comes back with its focus
// moved elsewhere meanwhile, the control has left.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace talvex {

class TMyButton;

// How the panel shows the mark.
enum TFocusFrame_Look : unsigned char {
    fflLine,   // a QFrame box: the colour of its line
    fflFill,   // a panel whose margin shows round the control: its background
               // (a TMyPanel its own colour, its gradient off)
};

// The form's Exit and Save whose roles the control takes; they keep the
// enabled states the form gives them.
struct TFocusFrame_Roles {
    TMyButton* Exit = nullptr;
    TMyButton* Save = nullptr;
    // The form's own flag (true: Enter presses Save and Esc Exit), which its
    // refreshes apply too; false while the control has the focus.
    bool* Defaults = nullptr;
};

class TFocusFrame : public QObject {
    Q_OBJECT
public:
    // Watches Control, whose child it becomes.  Panel (nullptr: the roles
    // alone) shows the mark as Look says, from now: marked only if Control
    // has the focus.
    TFocusFrame(QWidget* Control, QWidget* Panel, TFocusFrame_Look Look);

    // The form's Exit and Save hand Control their roles while it has the
    // focus (from the next time it is entered).
    void SetRoles(TFocusFrame_Roles Roles);
    // Run each time Control is entered, after the mark and the roles (a new
    // record's key stored before its rows, say); an exception is reported.
    void SetOnEnter(std::function<void()> OnEnter);

    bool Inside() const { return FInside; }

    // The frame watching Control; nullptr when none.
    static TFocusFrame* Of(const QWidget* Control);
    // Whether Panel shows the mark as Look paints it.
    static bool Marked(const QWidget* Panel, TFocusFrame_Look Look);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Enter();
    void Leave();
    void Paint();
    void ApplyRoles();

    QWidget* FControl;
    QPointer<QWidget> FPanel;
    TFocusFrame_Look FLook;
    QPointer<TMyButton> FExit, FSave;
    bool* FDefaults = nullptr;
    std::function<void()> FOnEnter;
    bool FInside = false;
    // Control's window while a window or pop-up has taken the focus away
    // with Control inside.
    QPointer<QWidget> FAway;
};

} // namespace talvex
