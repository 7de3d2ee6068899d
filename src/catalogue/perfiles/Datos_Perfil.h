#pragma once
// The profile model (unit Datos_Perfil): six all-profiles sets, the views of
// the profile being edited, and the whole-profile operations on the one
// record of table KorvaData, whose six blob fields hold the sets.
//
// Start-up: Datos_Perfil::Inicia() creates the thirteen instances and loads
// the sets from the data store (the tables must be open); Termina() frees
// them at exit. Every write takes the record into edit state (waiting, with
// the retry box, while another workstation holds it), re-reads the six blobs,
// applies its change, builds all six blobs and posts them together, or
// cancels and says why.
#include "catalogue/perfiles/Datos_Perfil_Encuentros.h"
#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"
#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"

#include <QStringList>

namespace talvex::Datos_Perfil {

// The thirteen instances (null until created).
extern TDatos_Perfiles_Basicos* DatosPerfilesBasicos;
extern TDatos_Perfiles_Utilizaciones* DatosPerfilesUtilizaciones;
extern TDatos_Perfiles_Acabados* DatosPerfilesAcabados;
extern TDatos_Perfiles_Accesorios* DatosPerfilesAccesorios;
extern TDatos_Perfiles_Perfiles* DatosPerfilesPerfiles;
extern TDatos_Perfiles_Puntos* DatosPerfilesPuntos;
extern TDatos_Perfil_Basicos* DatosPerfilBasicos;
extern TDatos_Perfil_Utilizaciones* DatosPerfilUtilizaciones;
extern TDatos_Perfil_Acabados* DatosPerfilAcabados;
extern TDatos_Perfil_Accesorios* DatosPerfilAccesorios;
extern TDatos_Perfil_Perfiles* DatosPerfilPerfiles;
extern TDatos_Perfil_Puntos* DatosPerfilPuntos;
extern TDatos_Perfil_Encuentros* DatosPerfilEncuentros;

// ---- Program start and end ----

// Creates the thirteen instances, empty (nothing when they exist).
void Crea();
// Frees them: the sets first, then the views. Nothing is saved.
void Libera();
// The start-up entry: creates the instances when needed and loads the sets
// from the data module's KorvaData table (Data must exist with its tables
// open). An unreadable part is reported to the user; its stored bytes are
// kept and never written over. False when the record could not be read.
bool Inicia();
// The end of the program: frees the instances.
void Termina();

// ---- Whole-model operations ----

// Empties the sets and views, then reads the sets under the record lock.
bool LoadFromDatabase();
// Writes the sets as they are (no re-read) into the record.
bool SaveToDatabase();
// Opens a profile in the views from the in-memory sets.
void LoadPerfil(const QString& Perfil);
// Clears the views and their profile code.
void ClosePerfil();
// Stores the profile being edited: under the lock, re-reads the sets,
// replaces the profile's items in each by the view's and writes all six. A
// view item that the set would refuse makes the whole save refused, with a
// message naming the item; nothing changes. False when nothing was stored.
bool SavePerfil();
// Under the lock: re-read, delete / copy / rename the profile in all six
// sets, write back. Copy and rename onto a code that has items in any part
// are refused before anything changes. The views are not touched.
bool DeletePerfil(const QString& Perfil);
bool CopyPerfil(const QString& Perfil, const QString& PerfilNuevo);
bool RenamePerfil(const QString& Perfil, const QString& PerfilNuevo);

// The blob fields whose stored bytes the last read rejected; their sets are
// empty and their bytes are left as stored by every write.
QStringList PartesIlegibles();
// The reason the last write refused or failed (empty after a success).
QString UltimoError();

// ---- Steps used by the operations above ----

bool FullsetsCreated();
bool PerfilCreated();
bool TableAvailable();
void ClearFullsets();
void ClearPerfil();
void SetPerfil(const QString& Perfil);
void LoadPerfilFromFullsets();
// False, with the reason, when a view holds an item its set would refuse;
// then no set has changed.
bool SavePerfilToFullsets(QString* Error = nullptr);
void LoadFullsetsFromFields();
// Builds the six blobs, then writes those that changed; false with the
// reason when any could not be built or written (the caller cancels).
bool SaveFullsetsToFields(QString* Error = nullptr);
void DeleteInFullsets(const QString& Perfil);
void RenameInFullsets(const QString& Perfil, const QString& PerfilNuevo);
void CopyInFullsets(const QString& Perfil, const QString& PerfilNuevo);
// Puts the table on its one record, held for an edit; an empty table gets it
// appended. Escritura: the append is made under the table's turn, held
// until CloseRecord, so that two workstations store one record.
void OpenRecord(bool& Opened, bool& Ready, bool Escritura = false);
// False when the post failed (the edit is then cancelled).
bool CloseRecord(bool Close, bool Post);

// The six blob field names in the record's order.
const QStringList& Campos();

} // namespace talvex::Datos_Perfil
