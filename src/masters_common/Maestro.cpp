/*
 * Declares the facts common to the master files and ties them to the live data module. Two
 * constant tables, kBasicos and kTiposDialogo, are turned on the first request into one vector of
 * TMaestro, indexed by the chooser's number. Maestro_Basico hands out references into that vector,
 * and Maestro_DeTipo reaches the same entries by article kind. A declaration holds pointers to
 * members of TData instead of addresses, so it can be built while Data is still null. The table
 * and data source accessors join the two at each call.
 */
#include "masters_common/Maestro.h"

#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"

namespace talvex {

// Gives nullptr while Data is null or when the declaration names no table, so callers test the
// result. The address belongs to the current Data object and must not be kept beyond its life. The
// four accessors below work the same way.
GeneralApollo::TApolloTable2* TMaestro::TablaPrincipal() const
{
    return Data && Tabla ? &(Data->*Tabla) : nullptr;
}

db::TApolloTable* TMaestro::TablaGemela() const
{
    return Data && Gemela ? &(Data->*Gemela) : nullptr;
}

db::TDataSource* TMaestro::DataSource() const
{
    return Data && DS ? &(Data->*DS) : nullptr;
}

GeneralApollo::TApolloTable2* TMaestro::TablaDetalle() const
{
    return Data && Detalle ? &(Data->*Detalle) : nullptr;
}

db::TDataSource* TMaestro::DataSourceDetalle() const
{
    return Data && DetalleDS ? &(Data->*DetalleDS) : nullptr;
}

// Looks for the field in the open table, so a closed or missing table gives the same empty text as
// a table without a stamp. When both fields exist, USUARIO wins because it is tried first.
QString TMaestro::CampoSello() const
{
    const GeneralApollo::TApolloTable2* t = TablaPrincipal();
    if (!t || !t->Active())
        return {};
    for (const QString& campo : {QStringLiteral("USUARIO"), QStringLiteral("ULTUSUARIO")})
        if (t->FindField(campo))
            return campo;
    return {};
}

QString TMaestro::Clave(const QString& codigo) const
{
    return Global::ClaveCodigo(codigo, Ancho);
}

namespace {

using namespace Global;

// What every master has, one row per chooser (fm_).
struct TBasico {
    TFicheroMaestro Fichero;
    // Read as Latin-1, while Caption and Palabra are read as UTF-8: accented letters belong only
    // in those two.
    const char* Nombre;
    GeneralApollo::TApolloTable2 TData::*Tabla;
    db::TApolloTable TData::*Gemela;
    db::TDataSource TData::*DS;
    int Ancho;
    // The base of a run of six rights, or -1 for none. Cajones has 95, so open is 95 and show is
    // 95 + 5 = 100; Barrotillos starts at 101. Vidrios and VidriosFam share base 83 and so the
    // same rights.
    int Permiso;
    // Address of the global that keeps the user's order; nullptr for the masters that save none
    // (users, countries).
    int* Orden;
    const char* Caption;
    const char* Palabra;   // the plural of the titles: "cajones"
};

// Fills three neighbouring fields of TBasico at once: TALVEX_TABLA(Ivas) becomes &TData::Ivas,
// &TData::IvasAUX, &TData::IvasDS. Tabla, Gemela and DS must therefore stay together and in this
// order.
#define TALVEX_TABLA(N) &TData::N, &TData::N##AUX, &TData::N##DS

// The rows may stand in any order, since each one carries its own index in Fichero.
const TBasico kBasicos[] = {
    {fm_Usuarios, "Usuarios", TALVEX_TABLA(Usuarios), 8, -1, nullptr, "Usuarios", "usuarios"},
    {fm_TiposIva, "TiposIva", TALVEX_TABLA(Ivas), 4, 161, &Glo_FichIvasOrden, "Tipos de IVA", "tipos de IVA"},
    {fm_FormasPago, "FormasPago", TALVEX_TABLA(Formaspa), 4, 155, &Glo_FichFormasPaOrden, "Formas de pago",
     "formas de pago"},
    {fm_Acabados, "Acabados", TALVEX_TABLA(Acabados), 4, 149, &Glo_FichAcabadosOrden, "Acabados", "acabados"},
    {fm_Series, "Series", TALVEX_TABLA(Series), 10, 143, &Glo_FichSeriesOrden, "Series", "series"},
    {fm_Reagrupamientos, "Reagrupamientos", TALVEX_TABLA(Reagrupa), 4, 137, &Glo_FichReagrupaOrden,
     "Reagrupamientos", "reagrupamientos"},
    {fm_Subutilizaciones, "Subutilizaciones", TALVEX_TABLA(Subutili), 4, 131, &Glo_FichSubutiliOrden,
     "Subutilizaciones", "subutilizaciones"},
    {fm_Operarios, "Operarios", TALVEX_TABLA(Operario), 4, 125, &Glo_FichOperarioOrden, "Operarios", "operarios"},
    {fm_Conceptos, "Conceptos", TALVEX_TABLA(Concepto), 4, 119, &Glo_FichConceptoOrden, "Conceptos", "conceptos"},
    {fm_Proveedores, "Proveedores", TALVEX_TABLA(Proveedo), 9, 113, &Glo_FichProveedoOrden, "Proveedores",
     "proveedores"},
    {fm_Clientes, "Clientes", TALVEX_TABLA(Clientes), 9, 107, &Glo_FichClientesOrden, "Clientes", "clientes"},
    {fm_Cajones, "Cajones", TALVEX_TABLA(Cajones), 13, 95, &Glo_FichCajonesOrden, "Cajones", "cajones"},
    {fm_Vidrios, "Vidrios", TALVEX_TABLA(Vidrios), 13, 83, &Glo_FichVidriosOrden, "Vidrios", "vidrios"},
    {fm_VidriosFam, "VidriosFam", TALVEX_TABLA(VidriosFam), 13, 83, &Glo_FichVidriosFamOrden,
     "Familias de vidrios", "familias de vidrios"},
    {fm_Accesorios, "Accesorios", TALVEX_TABLA(Accesori), 13, 65, &Glo_FichAccesoriOrden, "Accesorios",
     "accesorios"},
    {fm_Perfiles, "Perfiles", TALVEX_TABLA(Perfiles), 13, 35, &Glo_FichPerfilesOrden, "Perfiles", "perfiles"},
    {fm_TablasJunquillos, "TablasJunquillos", TALVEX_TABLA(Tabjunqu), 13, 29, &Glo_FichTabJunquOrden,
     "Tablas de junquillos", "tablas de junquillos"},
    {fm_Estructuras, "Estructuras", TALVEX_TABLA(Estructu), 15, 23, &Glo_FichEstructuOrden, "Estructuras",
     "estructuras"},
    {fm_Paises, "Paises", TALVEX_TABLA(Paises), 3, -1, nullptr, "Paises", "paises"},
    {fm_MaterialesLibres, "MaterialesLibres", TALVEX_TABLA(MateLibr), 13, 167, &Glo_FichMaterialOrden,
     "Materiales libres", "materiales libres"},
    {fm_Paneles, "Paneles", TALVEX_TABLA(Paneles), 13, 89, &Glo_FichPanelesOrden, "Paneles", "paneles"},
    {fm_Barrotillos, "Barrotillos", TALVEX_TABLA(Barrotil), 13, 101, &Glo_FichBarrotilOrden, "Barrotillos",
     "barrotillos"},
    {fm_Lamas, "Lamas", TALVEX_TABLA(Lamas), 13, 216, &Glo_FichLamasOrden, "Lamas", "lamas"},
    {fm_Fraileros, "Fraileros", TALVEX_TABLA(Frailero), 13, 222, &Glo_FichFraileroOrden, "Fraileros",
     "fraileros"},
};
// Stops the build when a chooser is added without its row. It counts rows only: each must still
// name a different chooser, as a repeated one would overwrite its slot and leave another at the
// defaults.
static_assert(std::size(kBasicos) == fm_Cuantos);

#undef TALVEX_TABLA

// The masters of the copy and change-code dialogs.
struct TTipoDialogo {
    Datos::TDatosArticulo_TipoExtendido Tipo;
    TFicheroMaestro Fichero;
    // Singular, for the dialog captions, unlike the plural in TBasico.
    const char* Palabra;
    // nullptr for the masters declared without rows per finish (cajón, estructura).
    GeneralApollo::TApolloTable2 TData::*Detalle;
    db::TDataSource TData::*DetalleDS;
};
const TTipoDialogo kTiposDialogo[] = {
    {Datos::dateAccesorio, fm_Accesorios, "accesorio", &TData::Accesor2, &TData::Accesor2DS},
    {Datos::datePanel, fm_Paneles, "panel", &TData::Paneles2, &TData::Paneles2DS},
    {Datos::dateCajon, fm_Cajones, "cajón", nullptr, nullptr},
    {Datos::dateBarrotillo, fm_Barrotillos, "barrotillo", &TData::Barroti2, &TData::Barroti2DS},
    {Datos::dateEstructura, fm_Estructuras, "estructura", nullptr, nullptr},
};

std::vector<TMaestro> construyeBasicos()
{
    // All slots exist from the start, so rows can be stored by chooser number. Whatever is not
    // assigned below keeps the default of TMaestro, such as mcl_Mantenido for Clase.
    std::vector<TMaestro> r(fm_Cuantos);
    for (const TBasico& b : kBasicos) {
        TMaestro& m = r[b.Fichero];
        m.Nombre = QLatin1String(b.Nombre);
        m.Fichero = b.Fichero;
        m.Tabla = b.Tabla;
        m.Gemela = b.Gemela;
        m.DS = b.DS;
        m.Ancho = b.Ancho;
        m.Permiso = b.Permiso;
        m.Orden = b.Orden;
        m.Caption = QString::fromUtf8(b.Caption);
        const QString palabra = QString::fromUtf8(b.Palabra);
        // The position is the TTableEditMode, so the order of the four texts matters. For
        // "cajones" the first is "Lista de cajones" and the last "Fichero de cajones".
        m.Titulos = {QStringLiteral("Lista de ") + palabra, QStringLiteral("Selección de ") + palabra,
                     QStringLiteral("Consulta de ") + palabra, QStringLiteral("Fichero de ") + palabra};
    }
    // The structure catalogue is named by its description.
    TMaestro& e = r[fm_Estructuras];
    e.CampoNombre = QStringLiteral("DESCRIPCIO");
    e.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCOP")};
    // Each entry is an index tag and its label, parted by a semicolon. DES takes the place of the
    // default NOM, which goes with a name field.
    e.Indices = {QStringLiteral("COD;código"), QStringLiteral("DES;descripción")};
    // Masters not listed in kTiposDialogo keep dateUnknow in CopiaRenombra and so have no copy or
    // change of code. For "panel" the captions become "Copiar panel" and "Renombrar panel".
    for (const TTipoDialogo& t : kTiposDialogo) {
        TMaestro& m = r[t.Fichero];
        m.CopiaRenombra = t.Tipo;
        m.Detalle = t.Detalle;
        m.DetalleDS = t.DetalleDS;
        const QString palabra = QString::fromUtf8(t.Palabra);
        m.CaptionCopia = QStringLiteral("Copiar ") + palabra;
        m.CaptionRenombra = QStringLiteral("Renombrar ") + palabra;
    }
    // Free materials have detail rows but no entry in kTiposDialogo, so their pointers are set
    // here by hand.
    r[fm_MaterialesLibres].Detalle = &TData::MateLib2;
    r[fm_MaterialesLibres].DetalleDS = &TData::MateLib2DS;
    // Stamped with the time as well as the user.
    for (TFicheroMaestro f : {fm_Vidrios, fm_VidriosFam, fm_TablasJunquillos})
        r[f].CampoCuando = "ULTCUANDO";
    return r;
}

} // namespace

const TMaestro& Maestro_Basico(TFicheroMaestro Fichero)
{
    // Built once, at the first call, and never changed afterwards, so the references and pointers
    // given out stay valid until the program ends.
    static const std::vector<TMaestro> maestros = construyeBasicos();
    // at() throws std::out_of_range for a number outside the vector, among them fm_Cuantos, the
    // value a TMaestro has before its Fichero is set.
    return maestros.at(size_t(Fichero));
}

// Searches the dialog table by kind and returns a pointer into the shared vector, which the caller
// must not delete. datePanel, for example, leads to the entry of fm_Paneles.
const TMaestro* Maestro_DeTipo(Datos::TDatosArticulo_TipoExtendido Tipo)
{
    for (const TTipoDialogo& t : kTiposDialogo)
        if (t.Tipo == Tipo)
            return &Maestro_Basico(t.Fichero);
    return nullptr;
}

} // namespace talvex
