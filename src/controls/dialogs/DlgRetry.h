#pragma once
// The retry box, which retries by itself after some seconds; and the clock
// that drives it, replaceable by tests.
#include "controls/dialogs/DlgBase.h"

#include <functional>
#include <memory>

class QLabel;

namespace talvex {
class TMyButton;

// Calls its tick once a second from Start until Stop or destruction.
class SecondTicker {
public:
    virtual ~SecondTicker() = default;
    virtual void Start(std::function<void()> tick) = 0;
    virtual void Stop() = 0;
};
using SecondTickerFactory = std::function<std::unique_ptr<SecondTicker>()>;
// Replaces the clock of the retry boxes (an empty factory restores the timer).
SecondTickerFactory DlgRetry_SetTickerFactory(SecondTickerFactory factory);
std::unique_ptr<SecondTicker> DlgRetry_NewTicker();

class TDlgRetry_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    explicit TDlgRetry_Form(QWidget* parent = nullptr, bool withCancel = false);
    ~TDlgRetry_Form() override;

    QLabel* Label_Message;
    TMyButton* Button_Reintentar;
    TMyButton* Button_Cancelar = nullptr;

    void SetSecondsToAutoRetry(int seconds) { FSecondsToAutoRetry = seconds; }
    int Seconds() const { return FSeconds; }
    void Timer_OnTimer();
    void StopTimer();

private:
    int FSecondsToAutoRetry = -1;
    int FSeconds = 0;
    std::unique_ptr<SecondTicker> FTimer;
};

// Fills, places and runs a retry form; True when it closed with Retry.
bool DlgRetry_RunForm(TDlgRetry_Form& form, const QString& caption, const QString& message,
                      int secondsToAutoRetry);

// Waits until the user retries or SecondsToAutoRetry seconds pass (-1 never).
void DlgRetry_Show(const QString& caption, const QString& message, int secondsToAutoRetry);

} // namespace talvex
