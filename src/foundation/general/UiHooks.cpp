#include "foundation/general/UiHooks.h"

#include "platform/base/Exceptions.h"

#include <utility>

namespace talvex::UiHooks {
namespace {

class HeadlessRetryAsker : public RetryAsker {
public:
    void Retry(const QString&, const QString& message, int) override { throw EMessageAbort(message); }
    bool RetryCancel(const QString&, const QString&, int) override { return false; }
};

class SilentProgress : public Progress {
public:
    void SetPosition(int) override {}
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

std::shared_ptr<RetryAsker> SetRetryAsker(std::shared_ptr<RetryAsker> asker)
{
    auto previous = std::move(retryAsker());
    retryAsker() = asker ? std::move(asker) : std::make_shared<HeadlessRetryAsker>();
    return previous;
}

RetryAsker& Retry() { return *retryAsker(); }

std::shared_ptr<ProgressFactory> SetProgressFactory(std::shared_ptr<ProgressFactory> factory)
{
    return std::exchange(progressFactory(), std::move(factory));
}

std::unique_ptr<Progress> OpenProgress(const QString& title, bool usePosition)
{
    if (auto& factory = progressFactory())
        return factory->Open(title, usePosition);
    return std::make_unique<SilentProgress>();
}

} // namespace talvex::UiHooks
