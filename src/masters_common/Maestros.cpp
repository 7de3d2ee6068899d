#include "masters_common/Maestros.h"

#include "masters_common/Fichero.h"
#include "masters_common/Maestro.h"

#include <array>

namespace talvex::Maestros {

const TMaestro& Plano(Global::TFicheroMaestro Fichero)
{
    static const std::array<TMaestro, Global::fm_Cuantos> planos = [] {
        std::array<TMaestro, Global::fm_Cuantos> r;
        for (int i = 0; i < Global::fm_Cuantos; ++i) {
            r[size_t(i)] = Maestro_Basico(Global::TFicheroMaestro(i));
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
        Global::SetAbrirFichero(f, [&m](General::TTableEditMode Modo) { return Fichero::Abrir(m, Modo); });
    }
}

void Instala(const TMaestro& Maestro)
{
    Global::SetAbrirFichero(Maestro.Fichero,
                            [&Maestro](General::TTableEditMode Modo) { return Fichero::Abrir(Maestro, Modo); });
}

} // namespace talvex::Maestros
