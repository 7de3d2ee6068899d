/*
 * Keeps the installed menu hook in a function-local static, created on first use, and passes menu
 * refreshes to it while one is set.
 */
#include "foundation/general/MainHooks.h"

#include <utility>

namespace talvex::Main {

namespace {
std::shared_ptr<MenuHooks>& hooks()
{
    static std::shared_ptr<MenuHooks> h;
    return h;
}
} // namespace

std::shared_ptr<MenuHooks> SetMenuHooks(std::shared_ptr<MenuHooks> h) { return std::exchange(hooks(), std::move(h)); }

void Menu_AplicaPermisos()
{
    if (const auto& h = hooks())
        h->Menu_AplicaPermisos();
}

} // namespace talvex::Main
