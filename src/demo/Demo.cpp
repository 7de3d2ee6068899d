#include "demo/Demo.h"

#include "foundation/GeneralApollo.h"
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
    data.AbreTodas();
    try {
        LlenaMaestros(data);
        LlenaCatalogo(data);
        LlenaEstructuras(data);
    } catch (...) {
        data.CierraTodas();
        throw;
    }
    data.CierraTodas();
}

} // namespace talvex::Demo
