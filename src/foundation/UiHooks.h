#pragma once
// Hooks through which the table layer asks the user without knowing about
// widgets: the retry boxes and the progress window.  The controls library
// installs its dialogs at start-up; until then the fall-backs below apply.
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

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetSubTitle(const QString& subTitle) = 0;
    virtual void SetPosition(int percent) = 0;
    virtual void SetUsePosition(bool usePosition) = 0;
};

class ProgressFactory {
public:
    virtual ~ProgressFactory() = default;
    // Opens a progress window at once; it closes when the object is destroyed.
    virtual std::unique_ptr<ProgressWindow> Open(const QString& title, bool usePosition) = 0;
};

// Without a user interface a retry cannot be waited for: Retry raises the
// message abort with the message, RetryCancel gives up, progress is dropped.
void SetRetryAsker(std::shared_ptr<RetryAsker> asker);
RetryAsker& Retry();
void SetProgressFactory(std::shared_ptr<ProgressFactory> factory);
std::unique_ptr<ProgressWindow> OpenProgress(const QString& title, bool usePosition);

} // namespace talvex::UiHooks
