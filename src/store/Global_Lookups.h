#pragma once
// Lookups by code in the master tables (unit Global). Names, existence checks
// and field lookups seek the read-only twin of the table, so the main table
// keeps its record, index and range; choosers position the main table and open
// the master's browse form through a hook that the master-file modules install.
// Codes are trimmed and padded with blanks to the table's code width.
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/general/General_Types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class TApolloTable;
}

namespace talvex::Global {

// While one is alive, Articulo_Nombre and the accessory lookups (state, unit,
// micro-ventilation) answer a code they have read once from memory instead of
// seeking the table again. Only for a run of reads with no writes to those
// masters in between (the cut-list calculation); a nested one shares the
// outermost one's memory.
class TCacheConsultas {
public:
    TCacheConsultas();
    ~TCacheConsultas();
    TCacheConsultas(const TCacheConsultas&) = delete;
    TCacheConsultas& operator=(const TCacheConsultas&) = delete;

private:
    bool FPropia = false;
};

// ---- Name lookups: Nombre empty when Codigo is blank or not found ----
void Usuarios_Nombre(const QString& Codigo, QString& Nombre);
void Paises_Nombre(const QString& Codigo, QString& Nombre);
void Ivas_Nombre(const QString& Codigo, QString& Nombre);
void Formaspa_Nombre(const QString& Codigo, QString& Nombre);
void Acabados_Nombre(const QString& Codigo, QString& Nombre);
void Series_Nombre(const QString& Codigo, QString& Nombre);
void Reagrupa_Nombre(const QString& Codigo, QString& Nombre);
void Subutili_Nombre(const QString& Codigo, QString& Nombre);
void Operario_Nombre(const QString& Codigo, QString& Nombre);
void Proveedo_Nombre(const QString& Codigo, QString& Nombre);
void Clientes_Nombre(const QString& Codigo, QString& Nombre);
void Cajones_Nombre(const QString& Codigo, QString& Nombre);
void Paneles_Nombre(const QString& Codigo, QString& Nombre);
void Vidrios_Nombre(const QString& Codigo, QString& Nombre);
void Barrotil_Nombre(const QString& Codigo, QString& Nombre);
void VidriosFam_Nombre(const QString& Codigo, QString& Nombre);
void Accesori_Nombre(const QString& Codigo, QString& Nombre);
void Tabjunqu_Nombre(const QString& Codigo, QString& Nombre);
void Lamas_Nombre(const QString& Codigo, QString& Nombre);
void Frailero_Nombre(const QString& Codigo, QString& Nombre);

// ---- Existence checks: the twin stays on the record found ----
bool Acabados_Existe(const QString& Codigo);
bool Series_Existe(const QString& Codigo);
bool Subutili_Existe(const QString& Codigo);
bool Accesori_Existe(const QString& Codigo);
bool Accesori_ExisteCodigo(const QString& Codigo);
// A code longer than 13 is sought by its first 13 characters.
bool Lamas_Existe(const QString& Codigo);
bool Frailero_Existe(const QString& Codigo);
bool Vidrios_Existe(const QString& Codigo);
bool Paneles_Existe(const QString& Codigo);
bool Barrotil_Existe(const QString& Codigo);
bool Cajones_Existe(const QString& Codigo);
// The structure catalogue: codes of 15.
bool Estructu_Existe(const QString& Codigo);

// ---- Field lookups ----
Datos::TDatosPerfil_Material Series_Material(const QString& Codigo);
void Series_Proveedor(const QString& Codigo, QString& Proveedor);
Datos::TDatosArticulo_Estado Accesori_Estado(const QString& Codigo);
Datos::TDatosAccesorio_Unidad Accesori_Unidad(const QString& Codigo);
bool Accesori_MicroVenti(const QString& Codigo);
void Clientes_EmailAdmin(const QString& Codigo, QString& Email);
void Clientes_Telefono(const QString& Codigo, QString& Telefono);
void Clientes_CifNif(const QString& Codigo, QString& CifNif);

// ---- Choosers ----

// The browse forms that choosers open in the mode that chooses one record.
enum TFicheroMaestro {
    fm_Usuarios, fm_TiposIva, fm_FormasPago, fm_Acabados, fm_Series, fm_Reagrupamientos,
    fm_Subutilizaciones, fm_Operarios, fm_Conceptos, fm_Proveedores, fm_Clientes, fm_Cajones,
    fm_Vidrios, fm_VidriosFam, fm_Accesorios, fm_Perfiles, fm_TablasJunquillos, fm_Estructuras,
    fm_Paises, fm_MaterialesLibres, fm_Paneles, fm_Barrotillos, fm_Lamas, fm_Fraileros,
    fm_Cuantos
};
// Opens the master's browse form in Modo; True when the user accepted a record
// (the main table is then left on it). Installed by the master-file modules.
using TAbrirFichero = std::function<bool(General::TTableEditMode Modo)>;
void SetAbrirFichero(TFicheroMaestro Fichero, TAbrirFichero Abrir);
const TAbrirFichero& AbrirFichero(TFicheroMaestro Fichero);

// ---- Profile use queries ----

// The two select-one forms over the uses of the profile model, installed by
// the masters' library at start-up and called by the structure editor's
// profile editors.  Each call clears its outputs first (so a caller may pass
// the same variable as a filter and as an output) and gives False when the
// user chose nothing, the form refused to open or none is installed.
//
// The uses of a profile: those of SoloUtilizacion (dpuUnknow: any use)
// allowed for the openings and sides given (an empty set allows any); on
// True, Utilizacion and Subutilizacion hold the chosen use.
using TAbrirPerfilYSusUtilizaciones = std::function<bool(
    const QString& Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
    const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
    const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, Datos::TDatosPerfil_Utilizacion& Utilizacion,
    QString& Subutilizacion)>;
void SetAbrirPerfilYSusUtilizaciones(TAbrirPerfilYSusUtilizaciones Abrir);
bool AbrirPerfilYSusUtilizaciones(QString Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                                  Datos::TDatosPerfil_Utilizacion_SiAperturas SoloSiAperturas,
                                  Datos::TDatosPerfil_Utilizacion_SiLados SoloSiLados,
                                  Datos::TDatosPerfil_Utilizacion& Utilizacion, QString& Subutilizacion);
// The profiles of a use: those having SoloUtilizacion allowed for the
// openings and sides given, available (state "Sin stock" or "Ok" with the
// OK flag); the profiles of SoloSerie come first chosen and, on demand,
// alone.  On True, Perfil and Subutilizacion hold the chosen profile's code
// and sub-use.
using TAbrirPerfilesDeUtilizacion = std::function<bool(
    Datos::TDatosPerfil_Utilizacion SoloUtilizacion, const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
    const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, const QString& SoloSerie, QString& Perfil,
    QString& Subutilizacion)>;
void SetAbrirPerfilesDeUtilizacion(TAbrirPerfilesDeUtilizacion Abrir);
bool AbrirPerfilesDeUtilizacion(Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
                                Datos::TDatosPerfil_Utilizacion_SiAperturas SoloSiAperturas,
                                Datos::TDatosPerfil_Utilizacion_SiLados SoloSiLados, QString SoloSerie,
                                QString& Perfil, QString& Subutilizacion);

// Texto is the edit's text: the main table is put on that code, the browse form
// opened, and on acceptance Texto becomes the chosen record's code (True).
// A null Texto, a missing opener or a refused form give False, Texto unchanged;
// an error of the form is shown (a silent abort stays silent).
bool Usuarios_Selecciona(QString* Texto);
bool Ivas_Selecciona(QString* Texto);
bool Formaspa_Selecciona(QString* Texto);
bool Acabados_Selecciona(QString* Texto);
bool Series_Selecciona(QString* Texto);
bool Reagrupa_Selecciona(QString* Texto);
bool Subutili_Selecciona(QString* Texto);
bool Operario_Selecciona(QString* Texto);
bool Concepto_Selecciona(QString* Texto);
bool Proveedo_Selecciona(QString* Texto);
bool Clientes_Selecciona(QString* Texto);
bool Cajones_Selecciona(QString* Texto);
bool Vidrios_Selecciona(QString* Texto);
bool VidriosFam_Selecciona(QString* Texto);
bool Accesori_Selecciona(QString* Texto);
bool Perfiles_Selecciona(QString* Texto);
bool Tabjunqu_Selecciona(QString* Texto);
bool Estructu_Selecciona(QString* Texto);
bool Paneles_Selecciona(QString* Texto);
bool Barrotil_Selecciona(QString* Texto);
bool Lamas_Selecciona(QString* Texto);
bool Frailero_Selecciona(QString* Texto);
bool MateLibr_Selecciona(QString* Texto);

// ---- Next free code ----

// One above the highest numeric code (codes that are not whole numbers are
// skipped), nine digits with leading zeros, checked to be free; when the
// highest is 999999999, the lowest free nine-digit code. False with Codigo
// empty when the table cannot be read or no nine-digit code is left.
bool Clientes_CodigoSiguiente(QString& Codigo);
bool Proveedo_CodigoSiguiente(QString& Codigo);

// ---- Bar measures ----

// The configuration's defaults (DPTMEDBAR, DPTMEDDES, DPTMEDSIE of Configur),
// kept by the configuration reading.
struct TMedidasBarra {
    double Barra = 0;
    double Descabezado = 0;
    double Corte = 0;
};
extern TMedidasBarra MedidasBarraConfiguracion;

// Bar length, end trim and saw width of a profile, from the profile, else its
// series, else the configuration; -1 for what none defines. A preset Barra of
// 1 or more is kept.
void Perfil_MedidasBarra(const QString& Perfil, int& Barra, int& Descabezado, int& Corte);

// ---- Articles ----

void Articulo_Nombre(Datos::TDatosArticulo_TipoExtendido Tipo, const QString& Codigo, QString& Nombre);
void Articulo_NombreDeSigla(const QString& Sigla, const QString& Codigo, QString& Nombre);

// ---- Multiple choice of finishes ----

// Shows the list of options with their checks; True with Seleccion updated
// when the user accepts. Installed by the controls layer.
using TSeleccionaOpciones =
    std::function<bool(const QString& Titulo, const QStringList& Opciones, QList<bool>& Seleccion)>;
void SetSeleccionaOpciones(TSeleccionaOpciones Selecciona);

// Codigos: the padded codes checked, in table order. With MarcarAL the finish
// "AL" starts checked. The finishes table is put back as it was; an error on
// the way is shown and chooses nothing (False).
bool Acabados_SeleccionaVarios(QStringList& Codigos, bool MarcarAL);

// The padded key of Codigo for a code width (trimmed, then padded with blanks).
QString ClaveCodigo(const QString& Codigo, int Ancho);
// Seeks Codigo's key on Tabla's "COD" tag; False when the table is missing or
// closed, the code blank or holding a character no table can store.
bool BuscaCodigo(db::TApolloTable* Tabla, int Ancho, const QString& Codigo);
// Why a code typed for a new record cannot be stored as typed, or empty when
// it can: every key and lookup takes a code trimmed (ClaveCodigo), so a code
// kept with a leading blank (" CJ1") would stand beside "CJ1", escape the
// duplicate check and never be found; a character the tables' one-byte
// texts cannot hold would be refused only when the record is written.
// Every form that stores a typed code refuses such a code with this reason.
QString CodigoTecleado_Rechazo(const QString& Codigo);
// Codes are kept in capitals: a code typed in small letters that is not
// stored as typed but is in capitals gives the capitals (trimmed); any other
// code comes back as it was given.
QString CodigoGuardado(const std::function<bool(const QString&)>& Existe, const QString& Codigo);

} // namespace talvex::Global
