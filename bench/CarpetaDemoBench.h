// Shared scaffolding of the benchmarks on a demo data folder: the folder
// written and opened with the catalogue models the calculation reads, and the
// superuser's session for the forms.
#pragma once

#include "ClaveBench.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "demo/Demo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QTemporaryDir>

#include <memory>

namespace talvex::bench {

// A new demo folder, every table open, the profile, glazing-bead and glass
// distance models loaded.
struct CarpetaDemo {
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;

    CarpetaDemo()
    {
        D = std::make_unique<TData>(Dir.path());
        Data = D.get();
        ClaveFija clave(QStringLiteral("bench"));
        PrimerInicio::Inicializa(*D, clave, &Demo::Llena);
        D->AbreTodas();
        Datos_Perfil::Inicia();
        DatosTablasJunquillos->Load();
        D->Configur.First();
        DatosDistanciasVidrios_Lee(D->Configur.FieldByName(QStringLiteral("DISTVIDPAN")));
    }
    ~CarpetaDemo()
    {
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
        D->CierraTodas();
        Data = nullptr;
    }
    CarpetaDemo(const CarpetaDemo&) = delete;
    CarpetaDemo& operator=(const CarpetaDemo&) = delete;
};

// The superuser logged in on a started program, with the options read, as
// the forms expect.
inline void IniciaSesionSuper()
{
    Datos_Configuracion::Configuracion = std::make_unique<Datos_Configuracion::TDatos_Configuracion>();
    Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Super"), QString());
    Global::ProgramaIniciado = true;
}

} // namespace talvex::bench
