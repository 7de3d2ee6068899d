// The business fields of the demo's configuration record: the company, the
// defaults a new document starts with (VAT type, payment term, one profit
// percentage, a visible discount, trim charged as a fixed percentage, labour
// in the header at the first-class operator's rates) and the supplier
// conditions.  The catalogue fields (bar measures, glass, beads, distances)
// are the catalogue part's.
#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "foundation/enums/Enums_Documents.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Lookups.h"

#include <functional>

namespace talvex::Demo {

namespace {

using namespace Datos;

const char* const kCfgTarifas[] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};

// Agreements that new documents start with: they replace the master's
// discounts of every article of the supplier's kind.
void cfgCondiciones(TDatos_CondicionesProveedores& c)
{
    c.Items_Add(dcptPerfilDescuento, kProveedorPerfiles, {}, {}, {}, 10, 5);
    c.Items_Add(dcptAccesorioDescuento, kProveedorPerfiles, {}, {}, {}, 10, 0);
    c.Items_Add(dcptVidrioDescuento, kProveedorVidrios, {}, {}, {}, 12, 0);
    c.Items_Add(dcptAccesorioDescuento, kProveedorHerrajes, {}, {}, {}, 8, 0);
    c.Items_Add(dcptPanelDescuento, kProveedorHerrajes, {}, {}, {}, 5, 0);
    c.Items_Add(dcptCajonDescuento, kProveedorHerrajes, {}, {}, {}, 5, 0);
}

void cfgPon(GeneralApollo::TApolloTable2& t, const char* campo, const QVariant& valor)
{
    t.FieldByName(QLatin1String(campo))->SetAsVariant(valor);
}

void cfgEscribe(TData& data)
{
    GeneralApollo::TApolloTable2& t = data.Configur;
    QString nif, provincia;
    Global::Cif_Control(QStringLiteral("4100128"), false, nif);
    nif.prepend(QStringLiteral("B4100128"));
    Global::ProvinciaDeCodigoPostal(QStringLiteral("41703"), provincia);
    cfgPon(t, "EMPNOMBRE", kEmpresaNombre);
    cfgPon(t, "EMPNIF", nif);
    cfgPon(t, "EMPPAIS", kPaisEspanya);
    cfgPon(t, "EMPDIR1", QString::fromUtf8("Polígono Industrial La Isla"));
    cfgPon(t, "EMPDIR2", QString::fromUtf8("Calle Río Viejo, 12, nave 4"));
    cfgPon(t, "EMPPOBLAC", QStringLiteral("Dos Hermanas"));
    cfgPon(t, "EMPCODPOS", QStringLiteral("41703"));
    cfgPon(t, "EMPPROVIN", provincia);
    cfgPon(t, "EMPTFNO1", QStringLiteral("954 000 101"));
    cfgPon(t, "EMPEMAIL", QStringLiteral("taller@carpinteria-demo.example"));
    cfgPon(t, "EMPPERSCO", QString::fromUtf8("Antonio Jiménez"));

    cfgPon(t, "TIPOIVA", kIvaGeneral);
    cfgPon(t, "FORMAPAGO", kFormaPagoContado);
    // One profit percentage over the whole cost.
    cfgPon(t, "PTJBENDETA", int(dpbdUnPorcentaje));
    cfgPon(t, "PTJBENQUE", int(dpbqUnico));
    cfgPon(t, "PTJBENUNI1", 30.0);
    // A single discount shown to the customer; the customer's own mode
    // replaces it when one is chosen.
    cfgPon(t, "PTJDTODETA", int(dpddSimple));
    cfgPon(t, "PTJDTOQUEC", int(dpdqcUnicoVisible));
    // Profile trim charged as a fixed percentage, spread over the lines.
    cfgPon(t, "DPTPERTIP", int(ddpqPorcentajeFijo));
    cfgPon(t, "DPTPTJMED", 8.0);
    cfgPon(t, "DPTPERPRO", true);
    cfgPon(t, "DPTOFETIP", int(ddoqNoIncluir));
    cfgPon(t, "DPTOFEPRO", false);
    cfgPon(t, "DPTPROIMP", false);
    // Labour by the hour, given in the header.
    cfgPon(t, "MANODETA", int(dmodtSimple));
    cfgPon(t, "MANOQUE", int(dmodEnCabecera));
    for (const char* campo : {"MANOQSEI", "MANOQSEE", "MANOQREC"})
        cfgPon(t, campo, int(dmocPorHora));

    // The rates are the default operator's, as the options form copies them.
    db::TApolloTable* operarios = &data.OperarioAUX;
    if (!GeneralApollo::Apollo_Busca(operarios, QStringLiteral("COD"), Global::ClaveCodigo(kOperarioOficial, 4)))
        throw EMessageAbort(QStringLiteral("Falta el operario de la configuración: ") + kOperarioOficial);
    cfgPon(t, "MANOCOPE", kOperarioOficial);
    for (const char* campo : kCfgTarifas)
        cfgPon(t, campo, operarios->FieldByName(QLatin1String(campo))->AsFloat());

    TDatos_CondicionesProveedores condiciones;
    cfgCondiciones(condiciones);
    if (!condiciones.SaveTo_BlobField(t.FieldByName(QStringLiteral("PROVEEDCON"))))
        throw EMessageAbort(QStringLiteral("No se han podido guardar las condiciones de los proveedores."));
}

} // namespace

void EditaConfiguracion(TData& data, const std::function<void(GeneralApollo::TApolloTable2&)>& Escribe)
{
    GeneralApollo::TApolloTable2& t = data.Configur;
    t.First();
    if (t.Eof() || t.RecordCount() != 1)
        throw EMessageAbort(QStringLiteral("La configuración debe tener un único registro."));
    t.Edit();
    try {
        Escribe(t);
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
    if (t.TablaAux())
        t.TablaAux()->Refresh();
}

void LlenaConfiguracion(TData& data)
{
    EditaConfiguracion(data, [&](GeneralApollo::TApolloTable2&) { cfgEscribe(data); });
}

} // namespace talvex::Demo
