/*
 * Keeps the one installed set of hooks and passes the two requests on to it, answering False while
 * there is none.
 */
#include "store/Global_DiarioHooks.h"

#include <utility>

namespace talvex::Global {

namespace {
std::shared_ptr<TDiarioHooks>& hooks()
{
    static std::shared_ptr<TDiarioHooks> h;
    return h;
}
} // namespace

std::shared_ptr<TDiarioHooks> SetDiarioHooks(std::shared_ptr<TDiarioHooks> Hooks)
{
    return std::exchange(hooks(), std::move(Hooks));
}

bool DiarioHooks_Instalados()
{
    return hooks() != nullptr;
}

bool Diario_AbrirCliente(Datos::TDatosDiario Diario, const QString& Cliente)
{
    // The local copy of the shared pointer keeps the hooks alive until the call returns, even if
    // they are replaced meanwhile.
    const std::shared_ptr<TDiarioHooks> h = hooks();
    return h && h->Diario_AbrirCliente(Diario, Cliente);
}

bool DescuentoPorcentajes_Abrir(int Caso, bool Modificar, const QString& Campo)
{
    const std::shared_ptr<TDiarioHooks> h = hooks();
    return h && h->DescuentoPorcentajes_Abrir(Caso, Modificar, Campo);
}

} // namespace talvex::Global
