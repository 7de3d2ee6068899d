/*
 * Keeps one retry asker and one progress factory for the whole process. Both sit in function-local
 * statics, so they are ready at the first call, even from another static's initialiser. Callers
 * get whatever is installed at that moment.
 */
#include "foundation/UiHooks.h"

#include "platform/base/Exceptions.h"

namespace talvex::UiHooks {
namespace {

class HeadlessRetryAsker : public RetryAsker {
public:
    void Retry(const QString&, const QString& message, int) override { throw EMessageAbort(message); }
    bool RetryCancel(const QString&, const QString&, int) override { return false; }
};

class SilentProgress : public ProgressWindow {
public:
    void SetTitle(const QString&) override {}
    void SetSubTitle(const QString&) override {}
    void SetPosition(int) override {}
    void SetUsePosition(bool) override {}
};

std::shared_ptr<RetryAsker>& retryAsker()
{
    static std::shared_ptr<RetryAsker> asker = std::make_shared<HeadlessRetryAsker>();
    return asker;
}

std::shared_ptr<ProgressFactory>& progressFactory()
{
    static std::shared_ptr<ProgressFactory> factory;
    return factory;
}

} // namespace

void SetRetryAsker(std::shared_ptr<RetryAsker> asker)
{
    // Null brings the headless asker back, so Retry() has an object to dereference.
    retryAsker() = asker ? std::move(asker) : std::make_shared<HeadlessRetryAsker>();
}

// Do not keep the reference across SetRetryAsker, which may destroy the asker behind it.
RetryAsker& Retry() { return *retryAsker(); }

void SetProgressFactory(std::shared_ptr<ProgressFactory> factory) { progressFactory() = std::move(factory); }

std::unique_ptr<ProgressWindow> OpenProgress(const QString& title, bool usePosition)
{
    if (auto& factory = progressFactory())
        return factory->Open(title, usePosition);
    return std::make_unique<SilentProgress>();
}

} // namespace talvex::UiHooks
