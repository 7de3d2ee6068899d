#pragma once
// The journal's dialogs that lower libraries open, installed at start-up:
// the structure line editor's hook (TDialogosDiario).
namespace talvex::Diario {

void InstalaDialogos();

} // namespace talvex::Diario
