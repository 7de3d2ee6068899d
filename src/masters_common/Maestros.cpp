/*
 * Keeps the installed master of each TFicheroMaestro and registers the function that opens its
 * browse. InstalaPlanos fills the slots with basic masters, and Instala replaces one slot and its
 * opener. InstalaPlanos must therefore run first, or it would overwrite what Instala set.
 */
#include "masters_common/Maestros.h"

#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"

#include <array>

namespace talvex::Maestros {

namespace {
std::array<const TMaestro*, Global::fm_Cuantos>& instalados()
{
    static std::array<const TMaestro*, Global::fm_Cuantos> r{};
    return r;
}
} // namespace

const TMaestro& Plano(Global::TFicheroMaestro Fichero)
{
    static const std::array<TMaestro, Global::fm_Cuantos> planos = [] {
        std::array<TMaestro, Global::fm_Cuantos> r;
        for (int i = 0; i < Global::fm_Cuantos; ++i) {
            r[size_t(i)] = Maestro_Basico(Global::TFicheroMaestro(i));
            // A basic master of the maintained class is lowered to show only; other classes stay
            // as they are.
            if (r[size_t(i)].Clase == mcl_Mantenido)
                r[size_t(i)].Clase = mcl_SoloMostrar;
        }
        return r;
    }();
    return planos.at(size_t(Fichero));
}

void InstalaPlanos()
{
    for (int i = 0; i < Global::fm_Cuantos; ++i) {
        const auto f = Global::TFicheroMaestro(i);
        if (f == Global::fm_Usuarios)
            continue;
        const TMaestro& m = Plano(f);
        instalados().at(size_t(f)) = &m;
        // The captured reference points into the static array of Plano, so it stays valid after
        // the loop.
        Global::SetAbrirFichero(f, [&m](General::TTableEditMode Modo) { return Fichero::Abrir(m, Modo); });
    }
}

// Only the address is kept, so Maestro must outlive its registration.
void Instala(const TMaestro& Maestro)
{
    instalados().at(size_t(Maestro.Fichero)) = &Maestro;
    Global::SetAbrirFichero(Maestro.Fichero,
                            [&Maestro](General::TTableEditMode Modo) { return Fichero::Abrir(Maestro, Modo); });
}

const TMaestro* Instalado(Global::TFicheroMaestro Fichero) { return instalados().at(size_t(Fichero)); }

} // namespace talvex::Maestros
