#pragma once
// The retry/cancel box: True for retry (chosen or automatic).
#include "controls/dialogs/DlgRetry.h"

namespace talvex {

class TDlgRetryCancel_Form : public TDlgRetry_Form {
    Q_OBJECT
public:
    explicit TDlgRetryCancel_Form(QWidget* parent = nullptr) : TDlgRetry_Form(parent, true) {}
};

bool DlgRetryCancel_Show(const QString& caption, const QString& message, int secondsToAutoRetry);

} // namespace talvex
