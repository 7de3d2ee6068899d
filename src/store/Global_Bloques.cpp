// Address blocks read from the configuration record, a customer or a supplier
// (through the read-only twins).
#include "store/Global_Direcciones.h"

#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Lookups.h"

namespace talvex::Global {

namespace {

// Gives empty text for a field the table lacks, so a block can be built from tables with differing
// structures. Only trailing blanks go; leading ones stay.
QString campo(db::TApolloTable* t, const char* nombre)
{
    const db::TField* f = t->FindField(QLatin1String(nombre));
    return f ? General::Str_TrimRight(f->AsString()) : QString();
}

// Customer (Email: EMAILADMIN) or supplier (EMAIL) of code Codigo; False when
// not found.
bool leeTercero(db::TApolloTable* t, const QString& codigo, const char* email, TDireccionCampos& c)
{
    // Must come before the reads, which take their values from the record the lookup leaves
    // current. On failure c is not touched.
    if (!BuscaCodigo(t, 9, codigo))
        return false;
    c.Nombre = campo(t, "NOMBRE");
    c.Direccion1 = campo(t, "DIRECC1");
    c.Direccion2 = campo(t, "DIRECC2");
    c.Poblacion = campo(t, "POBLAC");
    c.CodigoPostal = campo(t, "CODPOS");
    c.Provincia = campo(t, "PROVIN");
    c.Pais = campo(t, "PAIS");
    c.CifNif = campo(t, "CIFNIF");
    // The one field whose name depends on the table, hence the parameter; the other names are
    // common to customers and suppliers.
    c.Email = campo(t, email);
    c.Telefono1 = campo(t, "TFNO1");
    c.Telefono2 = campo(t, "TFNO2");
    c.Fax = campo(t, "FAX");
    c.Persona = campo(t, "PERSONA");
    return true;
}

} // namespace

// Both results are emptied first, so each early return leaves them blank rather than holding an
// earlier company's text.
void Empresa_BloqueDireccion(Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque)
{
    Nombre.clear();
    Bloque.clear();
    db::TApolloTable* t = Data ? &Data->ConfigurAUX : nullptr;
    if (!t || !t->Active())
        return;
    // The company data come from the first record alone; being at the end right after First means
    // the table is empty.
    t->First();
    if (t->Eof())
        return;
    TDireccionCampos c;
    c.Nombre = campo(t, "EMPNOMBRE");
    c.Direccion1 = campo(t, "EMPDIR1");
    c.Direccion2 = campo(t, "EMPDIR2");
    c.Poblacion = campo(t, "EMPPOBLAC");
    c.CodigoPostal = campo(t, "EMPCODPOS");
    c.Provincia = campo(t, "EMPPROVIN");
    c.Pais = campo(t, "EMPPAIS");
    c.CifNif = campo(t, "EMPNIF");
    c.Email = campo(t, "EMPEMAIL");
    c.Telefono1 = campo(t, "EMPTFNO1");
    c.Telefono2 = campo(t, "EMPTFNO2");
    c.Fax = campo(t, "EMPFAX");
    c.Persona = campo(t, "EMPPERSCO");
    // The configuration object may not exist yet; the tax number option then counts as off.
    const auto* cfg = Datos_Configuracion::Configuracion.get();
    Nombre = c.Nombre;
    Empresa_BloqueDe(c, Diario, cfg && cfg->Empresa_NifEnPresupYPedido, Bloque);
}

// Codigo must not be the same variable as Nombre or Bloque: these are cleared before the lookup
// reads the code. An unknown code leaves both empty.
void Clientes_BloqueDireccion(const QString& Codigo, Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque,
                              bool SoloDireccion, bool ConNif)
{
    Nombre.clear();
    Bloque.clear();
    TDireccionCampos c;
    if (!leeTercero(Data ? &Data->ClientesAUX : nullptr, Codigo, "EMAILADMIN", c))
        return;
    Nombre = c.Nombre;
    Clientes_BloqueDe(c, Diario, SoloDireccion, ConNif, Bloque);
}

// Works as the customer version does, with the same rule on Codigo, but has no options for the
// block's contents.
void Proveedo_BloqueDireccion(const QString& Codigo, Datos::TDatosDiario Diario, QString& Nombre, QString& Bloque)
{
    Nombre.clear();
    Bloque.clear();
    TDireccionCampos c;
    if (!leeTercero(Data ? &Data->ProveedoAUX : nullptr, Codigo, "EMAIL", c))
        return;
    Nombre = c.Nombre;
    Proveedo_BloqueDe(c, Diario, Bloque);
}

} // namespace talvex::Global
