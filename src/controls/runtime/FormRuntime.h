#pragma once
// The form runtime every form of the program is built on: the life cycle
// (create, Form_OnCreate, Form_OnShow, modal run, Form_OnHide, result,
// Form_OnDestroy), the modal result, the injectable modal runner, and the
// dialog keys Enter and Esc routed to the default and cancel buttons.
#include <QDialog>
#include <functional>
#include <memory>

namespace talvex {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Life-cycle handlers, overridden by the forms.
    virtual void Form_OnCreate() {}
    virtual void Form_OnShow() {}
    virtual void Form_OnHide() {}
    virtual void Form_OnDestroy() {}
    // Asked before a modal form closes with a result; False keeps it open.
    virtual bool Form_OnCloseQuery(int modalResult);

    int ModalResult() const { return FModalResult; }
    // A non-zero result closes a running modal form (when the close query
    // agrees; otherwise the result goes back to mrNone).
    void SetModalResult(int result);

    // Runs Form_OnShow, the modal runner and Form_OnHide; gives the result.
    int ShowModal();
    bool IsRunningModal() const { return FRunningModal; }

    void done(int r) override;
    void accept() override;
    void reject() override;
    // Showing a window first fits it to the screen (FormFit.h).
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int FModalResult = mrNone;
    bool FRunningModal = false;
    bool FClosing = false;
};

// Runs a shown form until it has a modal result.  The program runs the event
// loop; tests replace the runner to drive forms without blocking.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int Run(TForm& form) = 0;
};

namespace FormRuntime {
// Replaces the runner; returns the previous one.  nullptr restores the event loop.
std::shared_ptr<ModalRunner> SetModalRunner(std::shared_ptr<ModalRunner> runner);
ModalRunner& Runner();

// The application's main form (placement mode 0 maximises it).
void SetMainForm(QWidget* form);
QWidget* MainForm();

// Enter and Esc step aside (the default and cancel buttons are not pressed)
// while the focus is in a grid, a memo, or a widget marked with this.
void SetWantsDialogKeys(QWidget* widget, bool wants);
bool WantsDialogKeys(const QWidget* widget);

// Hints: every control's hint is its tool tip; whether tool tips show at all
// is the user's setting, asked of this function whenever one would show, for
// every window of the program (the first form made installs the filter).  The
// program installs the setting; without it hints show.  Returns the function
// it replaces.
std::function<bool()> SetHintsShown(std::function<bool()> shown);
bool HintsShown();

// Presses the form's default (Enter) or cancel (Esc) button as the focused
// control allows; returns True when a button took the key.
bool HandleDialogKey(QWidget* form, int key);

struct FormDeleter {
    void operator()(TForm* form) const;
};
} // namespace FormRuntime

template <class T>
using FormPtr = std::unique_ptr<T, FormRuntime::FormDeleter>;

// Creates a form and runs its Form_OnCreate; Form_OnDestroy runs when the
// pointer frees it.
template <class T, class... Args>
FormPtr<T> Form_Create(Args&&... args)
{
    FormPtr<T> form(new T(std::forward<Args>(args)...));
    form->Form_OnCreate();
    return form;
}

} // namespace talvex
