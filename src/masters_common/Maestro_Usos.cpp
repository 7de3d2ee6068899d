#include "masters_common/Maestro_Usos.h"

#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "platform/base/Cp1252.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Codigos.h"

#include <array>

namespace talvex {

namespace {

using namespace Global;

constexpr const char* kSinTag = "";

// The four journal headers hold customers, payment terms, VAT types and the
// labour operator by code.
std::vector<TMaestro_Uso> cabeceras(const char* campo, const char* tag)
{
    return {{&TData::PresupueAUX, campo, tag, true, "Presupuestos"},
            {&TData::PedidosAUX, campo, tag, true, "Pedidos"},
            {&TData::AlbaraneAUX, campo, tag, true, "Albaranes"},
            {&TData::FacturasAUX, campo, tag, true, "Facturas"}};
}

std::vector<TMaestro_Uso> lineas(const char* campo)
{
    return {{&TData::Presupu1AUX, campo, kSinTag, false, "Líneas de presupuestos"},
            {&TData::Pedidos1AUX, campo, kSinTag, false, "Líneas de pedidos"},
            {&TData::Albaran1AUX, campo, kSinTag, false, "Líneas de albaranes"},
            {&TData::Factura1AUX, campo, kSinTag, false, "Líneas de facturas"}};
}

std::vector<TMaestro_Uso> une(std::initializer_list<std::vector<TMaestro_Uso>> partes)
{
    std::vector<TMaestro_Uso> r;
    for (const auto& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// The profile model's accessory lines that name Codigo (the model the
// calculation reads).
int accesoriosDePerfiles(const QString& codigo)
{
    const TDatos_Perfiles_Accesorios* reglas = Datos_Perfil::DatosPerfilesAccesorios;
    int n = 0;
    for (int i = 0; reglas && i < reglas->ItemsCount(); ++i)
        n += General::Str_Trim(reglas->Items(i)->Accesorio) == codigo;
    return n;
}

// The accessory lines of the parameter blobs (PARAMETROS) of a twin's records.
template <class TDatos>
int accesoriosEnParametros(db::TApolloTable* t, const QString& codigo)
{
    if (!t || !t->Active())
        return 0;
    db::TField* f = t->FindField(QStringLiteral("PARAMETROS"));
    if (!f)
        return 0;
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->SetIndexName(QString());
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        TDatos d;
        d.LoadFrom_BlobField(f);
        for (const auto& a : d.Accesorios())
            n += General::Str_Trim(a.Codigo) == codigo;
    }
    return n;
}

int accesoriosDeLamas(const QString& codigo)
{
    return accesoriosEnParametros<TDatos_Lamas>(&Data->LamasAUX, codigo);
}

int accesoriosDeFraileros(const QString& codigo)
{
    return accesoriosEnParametros<TDatos_Frailero>(&Data->FraileroAUX, codigo);
}

// The records of a twin whose stored structure (ESTRUCTURA) names Codigo as
// a code of the master.  Only a blob that holds the code's bytes is read.
int estructurasQueNombran(db::TApolloTable* t, TEstructuraMaestro maestro, const QString& codigo)
{
    if (!t || !t->Active())
        return 0;
    db::TField* f = t->FindField(QStringLiteral("ESTRUCTURA"));
    bool codificable = true;
    const QByteArray bytes = talvex::Cp1252::encode(codigo, &codificable);
    if (!f || !codificable || bytes.isEmpty())
        return 0;
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->SetIndexName(QString());
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const QByteArray blob = f->AsBytes();
        if (!blob.contains(bytes))
            continue;
        TEstructura e;
        n += e.LoadFromBytes(blob, false, false) && Estructura_CuentaCodigo(e, maestro, codigo) > 0;
    }
    return n;
}

template <db::TApolloTable TData::*Tabla, TEstructuraMaestro M>
int enEstructuras(const QString& codigo)
{
    return Data ? estructurasQueNombran(&(Data->*Tabla), M, codigo) : 0;
}

// The structures of the catalogue and of the journal lines that name a code
// of the master: a stored structure keeps nothing of the record but its code.
template <TEstructuraMaestro M>
std::vector<TMaestro_Uso> estructuras()
{
    return {{nullptr, "", kSinTag, true, "Estructuras", &enEstructuras<&TData::EstructuAUX, M>},
            {nullptr, "", kSinTag, true, "Líneas de presupuestos", &enEstructuras<&TData::Presupu1AUX, M>},
            {nullptr, "", kSinTag, true, "Líneas de pedidos", &enEstructuras<&TData::Pedidos1AUX, M>},
            {nullptr, "", kSinTag, true, "Líneas de albaranes", &enEstructuras<&TData::Albaran1AUX, M>},
            {nullptr, "", kSinTag, true, "Líneas de facturas", &enEstructuras<&TData::Factura1AUX, M>}};
}

std::array<std::vector<TMaestro_Uso>, fm_Cuantos> construyeUsos()
{
    std::array<std::vector<TMaestro_Uso>, fm_Cuantos> u;
    u[fm_Clientes] = cabeceras("CLIENTE", "CLI");
    u[fm_FormasPago] = une({cabeceras("FORMAPAGO", kSinTag),
                            {{&TData::ClientesAUX, "FORMAPAGO", kSinTag, false, "Clientes"},
                             {&TData::ProveedoAUX, "FORMAPAGO", kSinTag, false, "Proveedores"},
                             {&TData::ConfigurAUX, "FORMAPAGO", kSinTag, false, "Configuración"}}});
    u[fm_TiposIva] = une({cabeceras("TIPOIVA", kSinTag),
                          {{&TData::ClientesAUX, "TIPOIVA", kSinTag, false, "Clientes"},
                           {&TData::ProveedoAUX, "TIPOIVA", kSinTag, false, "Proveedores"},
                           {&TData::ConfigurAUX, "TIPOIVA", kSinTag, false, "Configuración"}}});
    u[fm_Operarios] = une({cabeceras("MANOCOPE", kSinTag), lineas("MANOCOPE"),
                           {{&TData::ConfigurAUX, "MANOCOPE", kSinTag, false, "Configuración"}}});
    u[fm_Paises] = {{&TData::ClientesAUX, "PAIS", kSinTag, false, "Clientes"},
                    {&TData::ProveedoAUX, "PAIS", kSinTag, false, "Proveedores"},
                    {&TData::ConfigurAUX, "EMPPAIS", kSinTag, false, "Configuración"}};
    const auto articulos = [](const char* campo) -> std::vector<TMaestro_Uso> {
        return {{&TData::SeriesAUX, campo, kSinTag, false, "Series"},
                {&TData::PerfilesAUX, campo, kSinTag, false, "Perfiles"},
                {&TData::AccesoriAUX, campo, kSinTag, false, "Accesorios"},
                {&TData::PanelesAUX, campo, kSinTag, false, "Paneles"},
                {&TData::CajonesAUX, campo, kSinTag, false, "Cajones"},
                {&TData::BarrotilAUX, campo, kSinTag, false, "Barrotillos"},
                {&TData::MateLibrAUX, campo, kSinTag, false, "Materiales libres"}};
    };
    u[fm_Proveedores] = articulos("PROVEEDOR");
    std::vector<TMaestro_Uso> reagrupa = articulos("REAGRUPAMI");
    reagrupa.erase(reagrupa.begin());   // series have no regrouping
    reagrupa.push_back({&TData::ConceptoAUX, "REAGRUPAMI", kSinTag, false, "Conceptos"});
    u[fm_Reagrupamientos] = une({reagrupa, lineas("CONCEPREAG")});
    u[fm_Series] = une({{{&TData::PerfilesAUX, "SERIE", "SERCOD", false, "Perfiles"},
                         {&TData::EstructuAUX, "SERIE", "SERCOD", false, "Estructuras"}},
                        lineas("SERIE")});
    u[fm_Conceptos] = lineas("CONCEPCODI");
    u[fm_Vidrios] = une({{{&TData::EstructuAUX, "VIDRIO", kSinTag, false, "Estructuras"},
                          {&TData::ConfigurAUX, "VIDRIO", kSinTag, false, "Configuración"}},
                         lineas("VIDRIO"), estructuras<TEstructuraMaestro::Vidrio>()});
    u[fm_VidriosFam] = {{&TData::VidriosAUX, "FAMILIA", "FAMCOD", false, "Vidrios"}};
    u[fm_Estructuras] = lineas("ESTRUCTU");
    u[fm_TablasJunquillos] = {{&TData::PerfilesAUX, "TABJUNQCOD", kSinTag, false, "Perfiles"}};
    u[fm_Accesorios] = {{&TData::AccesoriAUX, "CODIGONUE", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "CODIGONUEI", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTPACOD", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTUDCO1", kSinTag, false, "Accesorios"},
                        {&TData::AccesoriAUX, "OFERTUDCO2", kSinTag, false, "Accesorios"},
                        {nullptr, "", kSinTag, true, "Accesorios de perfiles", &accesoriosDePerfiles},
                        {nullptr, "", kSinTag, true, "Lamas", &accesoriosDeLamas},
                        {nullptr, "", kSinTag, true, "Fraileros", &accesoriosDeFraileros}};
    u[fm_Accesorios] = une({u[fm_Accesorios], estructuras<TEstructuraMaestro::Accesorio>()});
    u[fm_Paneles] = estructuras<TEstructuraMaestro::Panel>();
    u[fm_Barrotillos] = estructuras<TEstructuraMaestro::Barrotillo>();
    u[fm_Cajones] = estructuras<TEstructuraMaestro::Cajon>();
    // Masters the program never writes, their uses named all the same.
    u[fm_Perfiles] = estructuras<TEstructuraMaestro::Perfil>();
    u[fm_Lamas] = estructuras<TEstructuraMaestro::Lama>();
    u[fm_Fraileros] = estructuras<TEstructuraMaestro::Frailero>();
    return u;
}

// How many records of the twin hold Codigo in the field (with Todos False,
// 1 at the first); sought on the tag when there is one, else read through.
int cuenta(db::TApolloTable* t, const TMaestro_Uso& uso, const QString& codigo, bool todos)
{
    const db::TField* f = t->FindField(QLatin1String(uso.Campo));
    if (!f)
        return 0;
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    int n = 0;
    if (*uso.Tag) {
        const QString clave = General::Str_PadRight(codigo, f->Size());
        for (bool hay = GeneralApollo::Apollo_Busca(t, QLatin1String(uso.Tag), clave); hay && !t->Eof(); t->Next()) {
            if (!GeneralApollo::Apollo_ClaveEs(t, clave))
                break;
            ++n;
            if (!todos)
                break;
        }
        return n;
    }
    t->SetIndexName(QString());
    for (t->First(); !t->Eof(); t->Next())
        if (General::Str_TrimRight(f->AsString()) == codigo) {
            ++n;
            if (!todos)
                break;
        }
    return n;
}

} // namespace

const std::vector<TMaestro_Uso>& Maestro_TablaUsos(TFicheroMaestro Fichero)
{
    static const auto usos = construyeUsos();
    static const std::vector<TMaestro_Uso> ninguno;
    return Fichero >= 0 && Fichero < fm_Cuantos ? usos[size_t(Fichero)] : ninguno;
}

TMaestro_Usos Maestro_BuscaUsos(const TMaestro& Maestro, const QString& Codigo)
{
    TMaestro_Usos r;
    const QString codigo = General::Str_Trim(Codigo);
    if (!Data || codigo.isEmpty())
        return r;
    for (const TMaestro_Uso& uso : Maestro_TablaUsos(Maestro.Fichero)) {
        db::TApolloTable* t = uso.Tabla ? &(Data->*uso.Tabla) : nullptr;
        const QString texto = QString::fromUtf8(uso.Texto);
        QStringList& lista = uso.Documento ? r.Documentos : r.Otros;
        if ((!uso.Cuenta && !t->Active()) || lista.contains(texto))
            continue;
        if (const int n = uso.Cuenta ? uso.Cuenta(codigo) : cuenta(t, uso, codigo, uso.Documento)) {
            lista << texto;
            if (uso.Documento)
                r.CuentaDocumentos << n;
        }
    }
    return r;
}

QString TMaestro_Usos::TextoDocumentos() const
{
    QStringList partes;
    for (qsizetype i = 0; i < Documentos.size(); ++i)
        partes << Documentos[i] + QStringLiteral(" (") + QString::number(CuentaDocumentos.value(i)) + QLatin1Char(')');
    return partes.join(QStringLiteral(", "));
}

} // namespace talvex
