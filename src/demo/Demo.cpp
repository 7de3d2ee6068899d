#include "demo/Demo.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"

namespace talvex::Demo {

void Alta(GeneralApollo::TApolloTable2& tabla, TCampos campos)
{
    tabla.Append();
    for (const auto& [nombre, valor] : campos)
        tabla.FieldByName(QLatin1String(nombre))->SetAsVariant(valor);
    tabla.Post();
    if (tabla.TablaAux())
        tabla.TablaAux()->Refresh();
}

void Llena(TData& data)
{
    // The profile model, the bead tables and the distances are filled here
    // and left as the program's start-up expects to find them: not loaded.
    const bool creaPerfiles = !Datos_Perfil::PerfilCreated();
    if (creaPerfiles)
        Datos_Perfil::Crea();
    auto termina = [&] {
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
        if (creaPerfiles)
            Datos_Perfil::Libera();
        data.CierraTodas();
    };
    data.AbreTodas();
    try {
        LlenaMaestros(data);
        LlenaCatalogo(data);
        LlenaEstructuras(data);
    } catch (...) {
        termina();
        throw;
    }
    termina();
}

} // namespace talvex::Demo
