#pragma once
// Hooks through which the table layer asks the user without knowing about
// widgets: the retry boxes and the progress window.  The controls library
// installs its dialogs at start-up (General::Dialogs_InstallUiHooks); until
// then the fall-backs below apply.  docs/architecture.md: one hook style.
#include "platform/base/Progress.h"

#include <QString>
#include <memory>

namespace talvex::UiHooks {

class RetryAsker {
public:
    virtual ~RetryAsker() = default;
    // Waits until the user (or the automatic retry after SecondsToAutoRetry,
    // -1 never) asks to retry.
    virtual void Retry(const QString& caption, const QString& message, int secondsToAutoRetry) = 0;
    // True to retry, False to give up.
    virtual bool RetryCancel(const QString& caption, const QString& message,
                             int secondsToAutoRetry) = 0;
};

class ProgressFactory {
public:
    virtual ~ProgressFactory() = default;
    // Opens a progress window titled title at once; it closes when the object
    // is destroyed.  Its text is the window's second line.
    virtual std::unique_ptr<Progress> Open(const QString& title, bool usePosition) = 0;
};

// Without a user interface a retry cannot be waited for: Retry raises the
// message abort with the message, RetryCancel gives up, progress is dropped.
// Each setter installs its hook (nullptr: the fall-back) and returns the one
// it replaces.
std::shared_ptr<RetryAsker> SetRetryAsker(std::shared_ptr<RetryAsker> asker);
RetryAsker& Retry();
std::shared_ptr<ProgressFactory> SetProgressFactory(std::shared_ptr<ProgressFactory> factory);
std::unique_ptr<Progress> OpenProgress(const QString& title, bool usePosition);

} // namespace talvex::UiHooks
