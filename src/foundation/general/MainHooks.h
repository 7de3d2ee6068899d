#pragma once
// Calls from the foundation into the application shell, through a hook that
// the main window installs once it exists.  Until then they do nothing.
// docs/architecture.md: one hook style.
#include <memory>

namespace talvex::Main {

class MenuHooks {
public:
    virtual ~MenuHooks() = default;
    // Re-applies the main menu from the logged-in user's permissions; must not throw.
    virtual void Menu_AplicaPermisos() = 0;
};

// Installs hooks (nullptr uninstalls: the main window does so when it
// closes); returns the ones replaced.
std::shared_ptr<MenuHooks> SetMenuHooks(std::shared_ptr<MenuHooks> hooks);

// Re-applies the main menu through the installed hooks; a no-op before.
void Menu_AplicaPermisos();

} // namespace talvex::Main
