/*
 * Shows a frameless box with title, subtitle and either a progress bar or a picture while the
 * caller works. TDlgWorking ties the box to its own lifetime: the constructor shows it and sets
 * the wait cursor, the destructor removes both and reactivates the former window. As the caller's
 * work keeps the event loop from running, the setters process pending events themselves. Without a
 * window the getters give an empty text, 0 or null, and the text and position setters do nothing.
 */
#include "controls/dialogs/DlgWorking.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_FormScale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace talvex {

TDlgWorking_Form::TDlgWorking_Form(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DlgWorking_Form"));
    // While it runs no other window of the program takes input.
    setWindowModality(Qt::ApplicationModal);
    // Closing must not delete the window, since TDlgWorking deletes it itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(500, 150);
    Dlg_ApplyLook(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    static_cast<QFrame*>(Panel_Main)->setFrameShape(QFrame::Box);
    outer->addWidget(Panel_Main);
    auto* main = new QVBoxLayout(Panel_Main);
    auto* row = new QHBoxLayout;
    Image_State = new QLabel(Panel_Main);
    Image_State->setObjectName(QStringLiteral("Image_State"));
    Image_State->setPixmap(ButtonGlyphs::Picture(QStringLiteral("emblem-synchronizing"), 0xFF1C5FA8, 64));
    Image_State->setFixedSize(72, 72);
    Image_State->setAlignment(Qt::AlignCenter);
    row->addWidget(Image_State);
    Panel_Titles = new QWidget(Panel_Main);
    Panel_Titles->setObjectName(QStringLiteral("Panel_Titles"));
    auto* titles = new QVBoxLayout(Panel_Titles);
    Label_Title = new QLabel(Panel_Titles);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    Label_Title->setAlignment(Qt::AlignCenter);
    Label_Title->setWordWrap(true);
    Label_Subtitle = new QLabel(Panel_Titles);
    Label_Subtitle->setObjectName(QStringLiteral("Label_Subtitle"));
    Label_Subtitle->setAlignment(Qt::AlignCenter);
    titles->addWidget(Label_Title, 1);
    titles->addWidget(Label_Subtitle);
    row->addWidget(Panel_Titles, 1);
    main->addLayout(row, 1);
    ProgressBar_State = new QProgressBar(Panel_Main);
    ProgressBar_State->setObjectName(QStringLiteral("ProgressBar_State"));
    ProgressBar_State->setRange(0, 100);
    ProgressBar_State->setValue(0);
    ProgressBar_State->setTextVisible(false);
    main->addWidget(ProgressBar_State);
}

TDlgWorking::TDlgWorking(const QString& title, bool usePosition, QWidget* previousForm)
    : FUsePosition(usePosition)
{
    // Read before the box is shown, because showing it may change the active window.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        FOldForm = active;
    // A form given by the caller is preferred as owner, but the window reactivated at the end is
    // still the one that was active here.
    FDlg = new TDlgWorking_Form(previousForm ? previousForm : FOldForm.data());
    FDlg->Label_Title->setText(title);
    FDlg->Label_Subtitle->clear();
    FDlg->ProgressBar_State->setVisible(usePosition);
    FDlg->Image_State->setVisible(!usePosition);
    General::Form_ScaleAndPlace(FDlg, 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
    FDlg->show();
    // Paints at once instead of waiting for an event loop that the caller's work would hold up.
    FDlg->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorSet = true;
    QApplication::processEvents();
}

TDlgWorking::~TDlgWorking()
{
    if (FDlg) {
        FDlg->hide();
        delete FDlg.data();
    }
    // Qt keeps override cursors on a stack, so one restore must match the one set in the
    // constructor, even if the window is already gone.
    if (FCursorSet)
        QApplication::restoreOverrideCursor();
    // A window hidden in the meantime is left alone.
    if (FOldForm && FOldForm->isVisible())
        FOldForm->activateWindow();
}

QString TDlgWorking::Title() const { return FDlg ? FDlg->Label_Title->text() : QString(); }

void TDlgWorking::SetTitle(const QString& title)
{
    if (!FDlg)
        return;
    FDlg->Label_Title->setText(title);
    // Makes the new text appear during the work. Other pending events are handled too, so slots
    // and timers may run before this call returns.
    QApplication::processEvents();
}

QString TDlgWorking::SubTitle() const { return FDlg ? FDlg->Label_Subtitle->text() : QString(); }

void TDlgWorking::SetSubTitle(const QString& subTitle)
{
    if (!FDlg)
        return;
    FDlg->Label_Subtitle->setText(subTitle);
    QApplication::processEvents();
}

// Gives 0 while the bar is not in use, even if it still holds a value.
int TDlgWorking::Position() const
{
    return FDlg && FUsePosition ? FDlg->ProgressBar_State->value() : 0;
}

void TDlgWorking::SetPosition(int position)
{
    if (!FDlg || !FUsePosition)
        return;
    // Out-of-range values are cut to the bar's ends: 130 shows as 100 and -5 as 0.
    FDlg->ProgressBar_State->setValue(std::clamp(position, 0, 100));
    QApplication::processEvents();
}

// Swaps bar and picture, of which just one is shown. The bar keeps its value while hidden, so
// switching back on shows the earlier position.
void TDlgWorking::SetUsePosition(bool usePosition)
{
    FUsePosition = usePosition;
    if (FDlg) {
        FDlg->ProgressBar_State->setVisible(usePosition);
        FDlg->Image_State->setVisible(!usePosition);
    }
    QApplication::processEvents();
}

// For long steps that change neither text nor position, so that the box still gets repainted.
void TDlgWorking::ProcessEvents()
{
    if (FDlg)
        QApplication::processEvents();
}

// The bar belongs to the window, so the pointer must not be used after this object is destroyed.
QProgressBar* TDlgWorking::ProgressBar() const { return FDlg ? FDlg->ProgressBar_State : nullptr; }

} // namespace talvex
