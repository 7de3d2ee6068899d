/*
 * Runs a message box that closes itself with the retry result once enough seconds have gone by.
 * The form starts a ticker in its constructor, and each tick raises a counter that is compared
 * with the limit. DlgRetry_RunForm does the filling, placing and running for plain and cancellable
 * forms alike, and stops the ticker afterwards. The ticker comes from a replaceable factory, so
 * the clock can be driven by hand.
 */
#include "controls/dialogs/DlgRetry.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "platform/base/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {
namespace {

class TimerTicker : public SecondTicker {
public:
    void Start(std::function<void()> tick) override
    {
        FTick = std::move(tick);
        // FTimer is also the context object, so the connection ends with it and no tick can reach
        // a destroyed ticker.
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] {
            if (FTick)
                Guard::run(FTick);
        });
        FTimer.start(1000);
    }
    void Stop() override { FTimer.stop(); }

private:
    QTimer FTimer;
    std::function<void()> FTick;
};

// A function-local static is built on first use, so the factory can be set from any other static
// initializer.
SecondTickerFactory& factorySlot()
{
    static SecondTickerFactory factory;
    return factory;
}

} // namespace

SecondTickerFactory DlgRetry_SetTickerFactory(SecondTickerFactory factory)
{
    // The old factory is handed back so that the caller can put it back later.
    SecondTickerFactory previous = factorySlot();
    factorySlot() = std::move(factory);
    return previous;
}

std::unique_ptr<SecondTicker> DlgRetry_NewTicker()
{
    if (factorySlot())
        return factorySlot()();
    return std::make_unique<TimerTicker>();
}

TDlgRetry_Form::TDlgRetry_Form(QWidget* parent, bool withCancel) : TDlgBaseForm(parent)
{
    setObjectName(withCancel ? QStringLiteral("DlgRetryCancel_Form") : QStringLiteral("DlgRetry_Form"));
    auto* layout = new QVBoxLayout(this);
    Label_Message = Dlg_MessageLabel(this, layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (withCancel) {
        Button_Cancelar =
            Dlg_RowButton(this, QStringLiteral("Button_Cancelar"), QStringLiteral("🚫 Cancelar"), mrCancel, 190);
        Button_Cancelar->SetCancel(true);
        buttons->addWidget(Button_Cancelar);
        buttons->addSpacing(20);
    }
    Button_Reintentar = Dlg_RowButton(this, QStringLiteral("Button_Reintentar"),
                                      withCancel ? QStringLiteral("✔  Reintentar") : QStringLiteral("✔ Reintentar"),
                                      mrRetry, 190);
    Button_Reintentar->SetDefault(true);
    // Without a cancel button the retry button takes the cancel role too, so it answers for both
    // keys.
    Button_Reintentar->SetCancel(!withCancel);
    buttons->addWidget(Button_Reintentar);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The clock runs from the moment the form exists.
    FTimer = DlgRetry_NewTicker();
    FTimer->Start([this] { Timer_OnTimer(); });
}

// Covers forms destroyed without having been run; the tick holds a bare pointer to this form.
TDlgRetry_Form::~TDlgRetry_Form() { StopTimer(); }

void TDlgRetry_Form::StopTimer()
{
    if (FTimer)
        FTimer->Stop();
}

void TDlgRetry_Form::Timer_OnTimer()
{
    ++FSeconds;
    // With a limit of 5 the fifth tick closes the box; with 0 the first one does. At -1 the ticks
    // are only counted.
    if (FSecondsToAutoRetry != -1 && FSeconds >= FSecondsToAutoRetry)
        SetModalResult(mrRetry);
}

bool DlgRetry_RunForm(TDlgRetry_Form& form, const QString& caption, const QString& message,
                      int secondsToAutoRetry)
{
    form.setWindowTitle(caption);
    form.Label_Message->setText(message);
    // The width must be fixed before adjustSize, which derives the form's size from the label's.
    form.Label_Message->setFixedWidth(560);
    form.SetSecondsToAutoRetry(secondsToAutoRetry);
    form.adjustSize();
    // Centred at the size of its text: a box of a few lines stretched over
    // the whole height of the screen read as a blank window.
    General::Form_ScaleAndPlace(&form, 3, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
    form.Button_Reintentar->setFocus();
    const int result = form.ShowModal();
    // The form still exists after closing, so the clock is stopped here lest a late tick set a
    // result again.
    form.StopTimer();
    return result == mrRetry;
}

void DlgRetry_Show(const QString& caption, const QString& message, int secondsToAutoRetry)
{
    // The result is dropped: the caller goes on however the box was closed.
    Dlg_Run([&] {
        auto form = Form_Create<TDlgRetry_Form>(Dlg_Owner());
        return DlgRetry_RunForm(*form, caption, message, secondsToAutoRetry);
    });
}

} // namespace talvex
