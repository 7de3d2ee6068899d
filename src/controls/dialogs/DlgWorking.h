#pragma once
// TDlgWorking: the progress window of long operations.  It opens at once,
// blocks input to the program's other windows while it exists, and processes
// pending events on every change so that it repaints.
#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace talvex {

class TDlgWorking_Form : public QWidget {
    Q_OBJECT
public:
    explicit TDlgWorking_Form(QWidget* owner);

    QWidget* Panel_Main;
    QLabel* Image_State;
    QWidget* Panel_Titles;
    QLabel* Label_Title;
    QLabel* Label_Subtitle;
    QProgressBar* ProgressBar_State;
};

class TDlgWorking {
public:
    TDlgWorking(const QString& title, bool usePosition, QWidget* previousForm = nullptr);
    ~TDlgWorking();
    TDlgWorking(const TDlgWorking&) = delete;
    TDlgWorking& operator=(const TDlgWorking&) = delete;

    QString Title() const;
    void SetTitle(const QString& title);
    QString SubTitle() const;
    void SetSubTitle(const QString& subTitle);
    int Position() const;
    void SetPosition(int position);
    bool UsePosition() const { return FUsePosition; }
    void SetUsePosition(bool usePosition);
    QProgressBar* ProgressBar() const;
    // Handles pending events (repaints, timers) while an operation waits on
    // other threads; the window's modality keeps input to the others out.
    void ProcessEvents();
    TDlgWorking_Form* Form() const { return FDlg; }

private:
    QPointer<TDlgWorking_Form> FDlg;
    bool FUsePosition = false;
    bool FCursorSet = false;
    QPointer<QWidget> FOldForm;
};

} // namespace talvex
