/*
 * Keeps one menu hook for the whole program, created on first use; running it while none is set
 * does nothing.
 */
#include "foundation/MainHooks.h"

namespace talvex::Main {

namespace {
Menu_AplicaPermisosHook& hook()
{
    static Menu_AplicaPermisosHook h;
    return h;
}
} // namespace

void Menu_AplicaPermisos()
{
    if (hook())
        hook()();
}

const Menu_AplicaPermisosHook& GetMenu_AplicaPermisos() { return hook(); }

void SetMenu_AplicaPermisos(Menu_AplicaPermisosHook h) { hook() = std::move(h); }

} // namespace talvex::Main
