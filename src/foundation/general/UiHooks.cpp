/*
 * Holds the installed retry asker and progress factory in function-local statics and supplies what
 * happens when there is none. The asker slot always ends up filled, by a headless object if need
 * be, while the factory slot may be null and is tested at each use. Installing an asker also
 * decides whether the file layer's lock waits reach the user, through AskLockWait.
 */
#include "foundation/general/UiHooks.h"

#include "platform/base/Exceptions.h"
#include "platform/xbase/FileHandle.h"

#include <utility>

namespace talvex::UiHooks {
namespace {

class HeadlessRetryAsker : public RetryAsker {
public:
    // Returning would mean "try again", which with nobody to answer could repeat for ever, so it
    // throws instead.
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

// A lock the engine has waited for beyond its patience: the retry box, naming
// the file; Cancel gives up what the user was doing.
static bool AskLockWait(const QString& path)
{
    const QString texto = QStringLiteral("El fichero %1 está bloqueado por otro puesto desde hace unos segundos "
                                         "(puede que ese puesto se haya quedado parado).\r\n"
                                         "Reintentar sigue esperando; Cancelar deja la operación.")
                              .arg(path);
    // The box retries by itself after 5 seconds. Giving up leaves by exception, so the only value
    // returned is true, to go on waiting.
    if (!Retry().RetryCancel(QStringLiteral("Fichero bloqueado"), texto, 5))
        throw EAbort();
    return true;
}

std::shared_ptr<RetryAsker> SetRetryAsker(std::shared_ptr<RetryAsker> asker)
{
    // Moving out leaves the slot null until it is filled again below.
    auto previous = std::move(retryAsker());
    // Without someone to ask, locks are waited for as they always were.
    xbase::setLockWait(asker ? xbase::LockWait(AskLockWait) : xbase::LockWait());
    // Never left null, because Retry dereferences it without a test.
    retryAsker() = asker ? std::move(asker) : std::make_shared<HeadlessRetryAsker>();
    return previous;
}

// The reference is good only until the next SetRetryAsker, which may release the object.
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
