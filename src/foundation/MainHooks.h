#pragma once
// Calls from the foundation into the application shell, as hooks that the
// shell installs once its main window exists. Until then they do nothing.
#include <functional>

namespace talvex::Main {

// Re-applies the main menu from the logged-in user's permissions. Installed
// by the main window; a no-op before. The installed hook must not throw.
void Menu_AplicaPermisos();

using Menu_AplicaPermisosHook = std::function<void()>;
const Menu_AplicaPermisosHook& GetMenu_AplicaPermisos();
// An empty function uninstalls the hook (the main window does so when it closes).
void SetMenu_AplicaPermisos(Menu_AplicaPermisosHook hook);

} // namespace talvex::Main
