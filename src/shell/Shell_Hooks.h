#pragma once
// Hooks that need both a model library and the controls, installed here
// because only the shell sees both.  docs/architecture.md: one hook style.

namespace Shell {

// The filters (store) read and write the edit controls (controls) through these.
void InstallFiltrosHooks();
// The document recalculation (documents) shows its warnings as warning lists.
void InstallAvisosCalculoHook();

} // namespace Shell
