/*
 * Keeps the profile data of a one-record table in memory and writes it back. Six blobs are decoded
 * into six full sets, and six views hold the parts of a single profile being edited. Loading goes
 * from the fields to the sets and from there to the views. Saving takes the record, usually
 * re-reads the sets, applies a change, rebuilds the blobs and posts them together. A per-part
 * state remembers the stored bytes and marks rejected blobs, which are then left alone. Crea must
 * run before the rest does anything useful, and an OpenRecord must be matched by a CloseRecord.
 */
#include "catalogue/perfiles/Datos_Perfil.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <array>
#include <functional>
#include <optional>

namespace talvex::Datos_Perfil {

// The full sets, one for each blob of the record. They are null until Crea and again after Libera,
// so the functions that may be called early test FullsetsCreated first.
TDatos_Perfiles_Basicos* DatosPerfilesBasicos = nullptr;
TDatos_Perfiles_Utilizaciones* DatosPerfilesUtilizaciones = nullptr;
TDatos_Perfiles_Acabados* DatosPerfilesAcabados = nullptr;
TDatos_Perfiles_Accesorios* DatosPerfilesAccesorios = nullptr;
TDatos_Perfiles_Perfiles* DatosPerfilesPerfiles = nullptr;
TDatos_Perfiles_Puntos* DatosPerfilesPuntos = nullptr;
// The views of one profile. LoadPerfilFromFullsets fills them from the sets, and their edits reach
// the sets only through SavePerfilToFullsets.
TDatos_Perfil_Basicos* DatosPerfilBasicos = nullptr;
TDatos_Perfil_Utilizaciones* DatosPerfilUtilizaciones = nullptr;
TDatos_Perfil_Acabados* DatosPerfilAcabados = nullptr;
TDatos_Perfil_Accesorios* DatosPerfilAccesorios = nullptr;
TDatos_Perfil_Perfiles* DatosPerfilPerfiles = nullptr;
TDatos_Perfil_Puntos* DatosPerfilPuntos = nullptr;
// Has no full set and no blob here: it is created, cleared and freed with the views but is neither
// loaded nor saved with them.
TDatos_Perfil_Encuentros* DatosPerfilEncuentros = nullptr;

namespace {

// What the frame does with each part, in the record's order.
struct TParte {
    // Field name in the record, which Campos and PartesIlegibles also hand out.
    const char* Campo;
    const char* Nombre; // for messages
    // False means the bytes were rejected, and the part then counts as unreadable until a later
    // read succeeds.
    std::function<bool(const QByteArray&)> Lee;
    std::function<QByteArray()> Escribe;
    // The set's change count, compared with TEstado::Cambios to tell whether the set was altered
    // since its bytes were read or posted.
    std::function<std::uint64_t()> Cambios;
    std::function<bool(const QString&)> Tiene;
    std::function<void(const QString&)> Borra;
    std::function<void(const QString&, const QString&)> Renombra;
    std::function<void(const QString&, const QString&)> Copia;
    // Passes the view's data into the full set. The error pointer may be null, as
    // SavePerfilToFullsets passes it.
    std::function<bool(QString*)> VistaAlConjunto;
    // Tells whether the view holds something that would be lost if its part were skipped: a name
    // for the basic data, at least one item for the others.
    std::function<bool()> VistaConDatos;
};

// What the model knows of each stored blob: the bytes last read or written,
// and the set's change count then, so that a re-read of the same bytes into
// an unchanged set is skipped and an unchanged set is not rebuilt.
struct TEstado {
    QByteArray Bytes;
    std::uint64_t Cambios = 0;
    bool Igual = false;    // the set is exactly what Bytes read as
    bool Ilegible = false; // Bytes were rejected: never written over
};

// Indexed like partesModelo, as are the two arrays below; changing the order or number of parts
// means changing them together with the list of rejections in SavePerfilToFullsets.
std::array<TEstado, 6> estadosPartes;
std::array<QByteArray, 6> blobsPendientes; // bytes written, known once posted
std::array<bool, 6> camposEscritos{};
// Text of the last failed write, emptied when the next write starts so that an old message is not
// shown for a new failure.
QString ultimoErrorModelo;
// The table's turn, held from the append of the one record into an empty
// table until it is posted or cancelled.
std::optional<GeneralTable::TTurnoClaves> turnoAlta;

// Built once, on first use. The functions look up the global pointers when they are called, so the
// table stays valid after Libera and a new Crea, but calling them needs existing instances.
const std::array<TParte, 6>& partesModelo()
{
    static const std::array<TParte, 6> p = {{
        {"PERFI_BASI", "datos básicos", [](const QByteArray& b) { return DatosPerfilesBasicos->LoadFromBytes(b); },
         [] { return DatosPerfilesBasicos->SaveToBytes(); }, [] { return DatosPerfilesBasicos->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesBasicos->IndexOfItem(c) >= 0; },
         [](const QString& c) { DatosPerfilesBasicos->DeleteItem(c); },
         [](const QString& a, const QString& b) { DatosPerfilesBasicos->RenameItem(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesBasicos->CopyItem(a, b, false); },
         [](QString* e) { return DatosPerfilBasicos->SaveToFullset(DatosPerfilesBasicos, e); },
         [] { return !DatosPerfilBasicos->Nombre().isEmpty(); }},
        {"PERFI_UTIL", "utilizaciones", [](const QByteArray& b) { return DatosPerfilesUtilizaciones->LoadFromBytes(b); },
         [] { return DatosPerfilesUtilizaciones->SaveToBytes(); },
         [] { return DatosPerfilesUtilizaciones->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesUtilizaciones->ItemIndexFirst(c) >= 0; },
         [](const QString& c) { DatosPerfilesUtilizaciones->ItemsDelete(c); },
         [](const QString& a, const QString& b) { DatosPerfilesUtilizaciones->ItemsRename(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesUtilizaciones->ItemsCopy(a, b, false); },
         [](QString* e) { return DatosPerfilUtilizaciones->SaveToFullset(DatosPerfilesUtilizaciones, e); },
         [] { return DatosPerfilUtilizaciones->ItemsCount() > 0; }},
        {"PERFI_ACAB", "acabados", [](const QByteArray& b) { return DatosPerfilesAcabados->LoadFromBytes(b); },
         [] { return DatosPerfilesAcabados->SaveToBytes(); }, [] { return DatosPerfilesAcabados->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesAcabados->ItemIndexFirst(c) >= 0; },
         [](const QString& c) { DatosPerfilesAcabados->ItemsDelete(c); },
         [](const QString& a, const QString& b) { DatosPerfilesAcabados->ItemsRename(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesAcabados->ItemsCopy(a, b, false); },
         [](QString* e) { return DatosPerfilAcabados->SaveToFullset(DatosPerfilesAcabados, e); },
         [] { return DatosPerfilAcabados->ItemsCount() > 0; }},
        {"PERFI_ACCE", "accesorios", [](const QByteArray& b) { return DatosPerfilesAccesorios->LoadFromBytes(b); },
         [] { return DatosPerfilesAccesorios->SaveToBytes(); },
         [] { return DatosPerfilesAccesorios->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesAccesorios->IndexOfFirstItem(c) >= 0; },
         [](const QString& c) { DatosPerfilesAccesorios->DeleteItems(c); },
         [](const QString& a, const QString& b) { DatosPerfilesAccesorios->RenameItems(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesAccesorios->CopyItems(a, b, false); },
         [](QString* e) { return DatosPerfilAccesorios->SaveToFullset(DatosPerfilesAccesorios, e); },
         [] { return DatosPerfilAccesorios->ItemsCount() > 0; }},
        {"PERFI_PERF", "perfiles asociados", [](const QByteArray& b) { return DatosPerfilesPerfiles->LoadFromBytes(b); },
         [] { return DatosPerfilesPerfiles->SaveToBytes(); }, [] { return DatosPerfilesPerfiles->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesPerfiles->IndexOfFirstItem(c) >= 0; },
         [](const QString& c) { DatosPerfilesPerfiles->DeleteItems(c); },
         [](const QString& a, const QString& b) { DatosPerfilesPerfiles->RenameItems(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesPerfiles->CopyItems(a, b, false); },
         [](QString* e) { return DatosPerfilPerfiles->SaveToFullset(DatosPerfilesPerfiles, e); },
         [] { return DatosPerfilPerfiles->ItemsCount() > 0; }},
        {"PERFI_PUNT", "puntos", [](const QByteArray& b) { return DatosPerfilesPuntos->LoadFromBytes(b); },
         [] { return DatosPerfilesPuntos->SaveToBytes(); }, [] { return DatosPerfilesPuntos->Conjunto().Cambios; },
         [](const QString& c) { return DatosPerfilesPuntos->IndexOfFirstItem(c) >= 0; },
         [](const QString& c) { DatosPerfilesPuntos->DeleteItems(c); },
         [](const QString& a, const QString& b) { DatosPerfilesPuntos->RenameItems(a, b, false); },
         [](const QString& a, const QString& b) { DatosPerfilesPuntos->CopyItems(a, b, false); },
         [](QString* e) { return DatosPerfilPuntos->SaveToFullset(DatosPerfilesPuntos, e); },
         [] { return DatosPerfilPuntos->ItemsCount() > 0; }},
    }};
    return p;
}

// Dereferences Data, so TableAvailable must have been true before.
GeneralApollo::TApolloTable2& tablaKorva() { return Data->KorvaData; }

// Takes the pointer by reference so that the global itself becomes null; FullsetsCreated and
// PerfilCreated then answer false and Crea can build again.
template <class T> void liberaInstancia(T*& p)
{
    delete p;
    p = nullptr;
}

void reportaIlegibles()
{
    const QStringList ilegibles = PartesIlegibles();
    if (ilegibles.isEmpty())
        return;
    // The message gives the readable name and the field, for example "puntos (PERFI_PUNT)".
    QStringList nombres;
    for (size_t i = 0; i < estadosPartes.size(); ++i)
        if (estadosPartes[i].Ilegible)
            nombres << QString::fromUtf8(partesModelo()[i].Nombre) + QStringLiteral(" (") +
                           QString::fromLatin1(partesModelo()[i].Campo) + QLatin1Char(')');
    GeneralApollo::MostrarError(QStringLiteral("No se han podido leer los datos de perfiles de: ") +
                                nombres.join(QStringLiteral(", ")) +
                                QStringLiteral(".\r\nSe conservan tal como están guardados y no se modificarán."));
}

// One write under the record lock: re-read (unless told not to), apply,
// build and post all six blobs; on any refusal or failure cancel and say why.
bool escribeRegistro(bool releer, const std::function<bool(QString&)>& cambio)
{
    // Emptied first because the fallback message further down takes whatever CloseRecord leaves
    // here.
    ultimoErrorModelo.clear();
    if (!FullsetsCreated() || !TableAvailable())
        return false;
    const GeneralApollo::TCursorEspera cursor;
    bool opened = false, ready = false;
    OpenRecord(opened, ready, true);
    QString error;
    bool post = false, silencio = !ready; // giving up the wait was the user's choice
    try {
        if (ready) {
            // Re-reading brings in what other workstations stored and drops changes left in the
            // sets by an earlier failed attempt, since those moved the change count.
            if (releer)
                LoadFullsetsFromFields();
            // The blobs are built only if the change was accepted; a refusal leaves post false and
            // the record is cancelled below.
            post = cambio(error) && SaveFullsetsToFields(&error);
        }
    } catch (const EAbort&) {
        // An abort is the user's own choice, so it cancels the write without the general failure
        // message. It needs its own handler ahead of the one for Exception.
        post = false;
        silencio = true;
    } catch (const Exception& e) {
        error = e.message();
        post = false;
    } catch (...) {
        CloseRecord(opened, false); // never leave the record held
        throw;
    }
    // CloseRecord stands first in the condition because it must run even when nothing is to be
    // posted: it cancels the edit, closes the table if it was opened here and gives up the turn.
    const bool posted = CloseRecord(opened, post) && post;
    if (!posted && !silencio && error.isEmpty())
        error = !ultimoErrorModelo.isEmpty() ? ultimoErrorModelo
                                             : QStringLiteral("No se han podido guardar los datos de perfiles.");
    // Shown only after CloseRecord, so the record is not held while the user reads the message.
    if (!error.isEmpty()) {
        ultimoErrorModelo = error;
        GeneralApollo::MostrarError(error);
    }
    return posted;
}

} // namespace

const QStringList& Campos()
{
    static const QStringList c = [] {
        QStringList l;
        for (const TParte& p : partesModelo())
            l << QString::fromLatin1(p.Campo);
        return l;
    }();
    return c;
}

// ---------------------------------------------------------------- instances

void Crea()
{
    // Only the six full sets are tested, as the views are created and freed along with them. A
    // second call therefore changes nothing.
    if (FullsetsCreated())
        return;
    DatosPerfilesBasicos = new TDatos_Perfiles_Basicos;
    DatosPerfilesUtilizaciones = new TDatos_Perfiles_Utilizaciones;
    DatosPerfilesAcabados = new TDatos_Perfiles_Acabados;
    DatosPerfilesAccesorios = new TDatos_Perfiles_Accesorios;
    DatosPerfilesPerfiles = new TDatos_Perfiles_Perfiles;
    DatosPerfilesPuntos = new TDatos_Perfiles_Puntos;
    DatosPerfilBasicos = new TDatos_Perfil_Basicos;
    DatosPerfilUtilizaciones = new TDatos_Perfil_Utilizaciones;
    DatosPerfilAcabados = new TDatos_Perfil_Acabados;
    DatosPerfilAccesorios = new TDatos_Perfil_Accesorios;
    DatosPerfilPerfiles = new TDatos_Perfil_Perfiles;
    DatosPerfilPuntos = new TDatos_Perfil_Puntos;
    DatosPerfilEncuentros = new TDatos_Perfil_Encuentros;
    // New sets have read nothing yet; a state kept from earlier instances could make
    // LoadFullsetsFromFields skip a read that is needed.
    estadosPartes = {};
}

void Libera()
{
    liberaInstancia(DatosPerfilesBasicos);
    liberaInstancia(DatosPerfilesUtilizaciones);
    liberaInstancia(DatosPerfilesAcabados);
    liberaInstancia(DatosPerfilesAccesorios);
    liberaInstancia(DatosPerfilesPerfiles);
    liberaInstancia(DatosPerfilesPuntos);
    liberaInstancia(DatosPerfilBasicos);
    liberaInstancia(DatosPerfilUtilizaciones);
    liberaInstancia(DatosPerfilAcabados);
    liberaInstancia(DatosPerfilAccesorios);
    liberaInstancia(DatosPerfilPerfiles);
    liberaInstancia(DatosPerfilPuntos);
    liberaInstancia(DatosPerfilEncuentros);
    estadosPartes = {};
}

// False means the record could not be read; the instances exist all the same, with empty sets, and
// Termina is still needed to free them.
bool Inicia()
{
    Crea();
    return LoadFromDatabase();
}

void Termina() { Libera(); }

bool FullsetsCreated()
{
    return DatosPerfilesBasicos && DatosPerfilesUtilizaciones && DatosPerfilesAcabados && DatosPerfilesAccesorios &&
           DatosPerfilesPerfiles && DatosPerfilesPuntos;
}

// Leaves out DatosPerfilEncuentros, which is why ClearPerfil tests that pointer on its own.
bool PerfilCreated()
{
    return DatosPerfilBasicos && DatosPerfilUtilizaciones && DatosPerfilAcabados && DatosPerfilAccesorios &&
           DatosPerfilPerfiles && DatosPerfilPuntos;
}

// Says only that the data module exists. The table may still be closed, so code that touches
// fields also checks Active.
bool TableAvailable() { return Data != nullptr; }

// Follows the order of partesModelo. Empty when no part was rejected, which is also the case
// before the first load.
QStringList PartesIlegibles()
{
    QStringList l;
    for (size_t i = 0; i < estadosPartes.size(); ++i)
        if (estadosPartes[i].Ilegible)
            l << QString::fromLatin1(partesModelo()[i].Campo);
    return l;
}

// Stays empty when a write ended because the record could not be obtained, although the write
// itself returned false.
QString UltimoError() { return ultimoErrorModelo; }

// ---------------------------------------------------------------- steps

void ClearFullsets()
{
    if (!FullsetsCreated())
        return;
    DatosPerfilesBasicos->Clear();
    DatosPerfilesUtilizaciones->Clear();
    DatosPerfilesAcabados->Clear();
    DatosPerfilesAccesorios->Clear();
    DatosPerfilesPerfiles->Clear();
    DatosPerfilesPuntos->Clear();
}

void ClearPerfil()
{
    if (!PerfilCreated())
        return;
    DatosPerfilBasicos->Clear();
    DatosPerfilUtilizaciones->Clear();
    DatosPerfilAcabados->Clear();
    DatosPerfilAccesorios->Clear();
    DatosPerfilPerfiles->Clear();
    DatosPerfilPuntos->Clear();
    if (DatosPerfilEncuentros)
        DatosPerfilEncuentros->Clear();
    // Leaves the views without a code, and SavePerfilToFullsets refuses an empty code.
    SetPerfil(QString());
}

// The six views must carry the same code: SavePerfilToFullsets takes it from the basic data alone
// for its check and its messages.
void SetPerfil(const QString& Perfil)
{
    if (!PerfilCreated())
        return;
    DatosPerfilBasicos->SetPerfil(Perfil);
    DatosPerfilUtilizaciones->SetPerfil(Perfil);
    DatosPerfilAcabados->SetPerfil(Perfil);
    DatosPerfilAccesorios->SetPerfil(Perfil);
    DatosPerfilPerfiles->SetPerfil(Perfil);
    DatosPerfilPuntos->SetPerfil(Perfil);
}

void LoadPerfilFromFullsets()
{
    if (!FullsetsCreated() || !PerfilCreated())
        return;
    DatosPerfilBasicos->LoadFromFullset(DatosPerfilesBasicos);
    DatosPerfilUtilizaciones->LoadFromFullset(DatosPerfilesUtilizaciones);
    DatosPerfilAcabados->LoadFromFullset(DatosPerfilesAcabados);
    DatosPerfilAccesorios->LoadFromFullset(DatosPerfilesAccesorios);
    DatosPerfilPerfiles->LoadFromFullset(DatosPerfilesPerfiles);
    DatosPerfilPuntos->LoadFromFullset(DatosPerfilesPuntos);
}

// Changes the sets in memory only; SaveFullsetsToFields and a post are still needed to store them.
// Error may be null, and it stays untouched when the instances are missing.
bool SavePerfilToFullsets(QString* Error)
{
    if (!FullsetsCreated() || !PerfilCreated())
        return false;
    const QString perfil = DatosPerfilBasicos->Perfil();
    auto falla = [&](const QString& texto) {
        if (Error)
            *Error = QStringLiteral("No se puede guardar el perfil '") + perfil + QStringLiteral("':\r\n") + texto;
        return false;
    };
    if (perfil.isEmpty())
        return falla(QStringLiteral("no tiene código."));
    // Everything is checked before any set changes: all parts or none.
    const QString rechazos[] = {DatosPerfilBasicos->Rechazo(),  DatosPerfilUtilizaciones->Rechazo(),
                                DatosPerfilAcabados->Rechazo(), DatosPerfilAccesorios->Rechazo(),
                                DatosPerfilPerfiles->Rechazo(), DatosPerfilPuntos->Rechazo()};
    // An unreadable part stops the save only if the view has data for it. With PERFI_PUNT
    // unreadable and no points in the view, the other five parts are saved; with one point in it,
    // the whole save is refused.
    for (size_t i = 0; i < partesModelo().size(); ++i) {
        if (!rechazos[i].isEmpty())
            return falla((i == 0 ? QStringLiteral("Datos básicos: ") : QString()) + rechazos[i] + QLatin1Char('.'));
        if (estadosPartes[i].Ilegible && partesModelo()[i].VistaConDatos())
            return falla(QStringLiteral("los datos guardados de ") + QString::fromUtf8(partesModelo()[i].Nombre) +
                         QStringLiteral(" no se han podido leer y no se pueden modificar."));
    }
    // Unreadable parts are passed over here; the check above has made sure that their views are
    // empty.
    for (size_t i = 0; i < partesModelo().size(); ++i)
        if (!estadosPartes[i].Ilegible && !partesModelo()[i].VistaAlConjunto(nullptr))
            return falla(QStringLiteral("error al pasar los datos de ") + QString::fromUtf8(partesModelo()[i].Nombre) +
                         QLatin1Char('.'));
    return true;
}

void LoadFullsetsFromFields()
{
    if (!FullsetsCreated() || !TableAvailable() || !tablaKorva().Active())
        return;
    for (size_t i = 0; i < partesModelo().size(); ++i) {
        const TParte& p = partesModelo()[i];
        TEstado& e = estadosPartes[i];
        db::TField* campo = tablaKorva().FindField(QString::fromLatin1(p.Campo));
        // A missing field and a null one both read as empty bytes, so the set is still handed
        // something to load and does not keep old contents.
        const QByteArray bytes = campo && !campo->IsNull() ? campo->AsBytes() : QByteArray();
        // With the count at 7 when the bytes were read, 7 now and equal bytes, the part is
        // skipped. After an edit makes it 8, the blob is read again and the edit is dropped. A
        // rejected part is tried again each time.
        if (e.Igual && !e.Ilegible && p.Cambios() == e.Cambios && bytes == e.Bytes)
            continue; // the set already holds exactly what these bytes read as
        const bool ok = p.Lee(bytes);
        e.Bytes = bytes;
        e.Ilegible = !ok;
        e.Igual = ok;
        // Taken after the read, because loading may itself move the count.
        e.Cambios = p.Cambios();
    }
}

// Needs the record in edit or insert state. On false some fields may already be set, so the caller
// must cancel the record, as escribeRegistro does.
bool SaveFullsetsToFields(QString* Error)
{
    camposEscritos = {};
    if (!FullsetsCreated() || !TableAvailable() || !tablaKorva().Active())
        return false;
    // All six are built before any field is touched.
    std::array<QByteArray, 6> nuevos;
    for (size_t i = 0; i < partesModelo().size(); ++i) {
        const TEstado& e = estadosPartes[i];
        if (e.Ilegible)
            continue;
        // A set unchanged since its last read or post gives back the very bytes it came from,
        // which saves the rebuild and keeps the stored form identical.
        nuevos[i] = e.Igual && partesModelo()[i].Cambios() == e.Cambios ? e.Bytes : partesModelo()[i].Escribe();
    }
    for (size_t i = 0; i < partesModelo().size(); ++i) {
        if (estadosPartes[i].Ilegible)
            continue;
        db::TField* campo = tablaKorva().FindField(QString::fromLatin1(partesModelo()[i].Campo));
        // Reading tolerates a missing field, but writing refuses, since that part's data would
        // otherwise vanish without notice.
        if (!campo) {
            if (Error)
                *Error = QStringLiteral("No existe el campo ") + QString::fromLatin1(partesModelo()[i].Campo) +
                         QStringLiteral(" en la tabla de datos de perfiles.");
            return false;
        }
        const QByteArray actual = campo->IsNull() ? QByteArray() : campo->AsBytes();
        // An equal field is left alone, so an unchanged part does not count as modified.
        if (actual != nuevos[i])
            campo->SetAsBytes(nuevos[i]);
        // Marked even when the field already held these bytes: after the post they are what the
        // set corresponds to, and CloseRecord must record that.
        camposEscritos[i] = true;
    }
    // Kept apart from estadosPartes until the post succeeds; a cancelled record then leaves the
    // known bytes as they were.
    blobsPendientes = nuevos;
    return true;
}

void DeleteInFullsets(const QString& Perfil)
{
    // The sets must exist, which escribeRegistro has checked. An unreadable part is skipped, so
    // its blob stays exactly as stored.
    for (size_t i = 0; i < partesModelo().size(); ++i)
        if (!estadosPartes[i].Ilegible)
            partesModelo()[i].Borra(Perfil);
}

void RenameInFullsets(const QString& Perfil, const QString& PerfilNuevo)
{
    for (size_t i = 0; i < partesModelo().size(); ++i)
        if (!estadosPartes[i].Ilegible)
            partesModelo()[i].Renombra(Perfil, PerfilNuevo);
}

void CopyInFullsets(const QString& Perfil, const QString& PerfilNuevo)
{
    for (size_t i = 0; i < partesModelo().size(); ++i)
        if (!estadosPartes[i].Ilegible)
            partesModelo()[i].Copia(Perfil, PerfilNuevo);
}

// Leaves the record in edit or insert state, even for a plain read, so CloseRecord must follow
// whatever the result. Opened tells whether the table was opened here and can be true while Ready
// is false.
void OpenRecord(bool& Opened, bool& Ready, bool Escritura)
{
    Opened = false;
    Ready = false;
    turnoAlta.reset();
    if (!TableAvailable())
        return;
    GeneralApollo::TApolloTable2& t = tablaKorva();
    QString nombre = Global::Texto(90, 104);
    if (nombre.isEmpty())
        nombre = QStringLiteral("Datos de perfiles");
    try {
        if (!t.Active()) {
            t.Abre();
            Opened = true;
        }
        t.First();
        if (t.Eof() && Escritura) {
            // The one record is stored under the table's turn: another
            // workstation saving into the empty table at once may have
            // stored it meanwhile, and then that record is written.
            turnoAlta.emplace(&t, nombre);
            // Looks again now that the turn is held: a record stored while waiting for it shows up
            // here, the turn is given back and that record is edited instead of adding a second
            // one.
            t.First();
            if (!t.Eof())
                turnoAlta.reset();
        }
        // A reader that finds the table empty also lands in the append, without the turn;
        // LoadFromDatabase then cancels it and nothing is stored.
        if (t.Eof())
            t.Append();
        else
            GeneralTable::Tabla_EditReintentando(&t, nombre, QString());
        // Set last, so an exception in any earlier step leaves it false.
        Ready = true;
    } catch (const Exception&) {
        // The table could not be opened or read, or the user gave up waiting.
        turnoAlta.reset();
    }
}

// Close should be the Opened value from OpenRecord, so that a table which was already open stays
// open.
bool CloseRecord(bool Close, bool Post)
{
    if (!TableAvailable())
        return false;
    GeneralApollo::TApolloTable2& t = tablaKorva();
    bool ok = true;
    if (t.Active()) {
        const bool editando = t.State() == db::dsEdit || t.State() == db::dsInsert;
        if (editando && Post) {
            try {
                t.Post();
                // Only after a successful post do the written bytes count as the stored ones. The
                // next LoadFullsetsFromFields can then skip these parts if nobody else has changed
                // them.
                for (size_t i = 0; i < estadosPartes.size(); ++i)
                    if (camposEscritos[i]) {
                        estadosPartes[i].Bytes = blobsPendientes[i];
                        estadosPartes[i].Cambios = partesModelo()[i].Cambios();
                        estadosPartes[i].Igual = true;
                    }
            } catch (const Exception& e) {
                ok = false;
                if (!e.message().isEmpty())
                    ultimoErrorModelo = e.message();
                // A failure while cancelling is swallowed, so the message of the failed post
                // remains the one reported.
                try {
                    t.Cancel();
                } catch (const Exception&) {
                }
            }
        } else if (editando) {
            t.Cancel();
        }
        if (Close)
            t.Cierra();
    }
    // Released last, after the post or cancel, so that the next workstation to get the turn finds
    // the new record already stored.
    turnoAlta.reset();
    camposEscritos = {};
    blobsPendientes = {};
    return ok && Post;
}

// ---------------------------------------------------------------- operations

bool LoadFromDatabase()
{
    ClearFullsets();
    ClearPerfil();
    // Forgets the known bytes too, since the sets were just emptied and every part has to be read
    // afresh.
    estadosPartes = {};
    if (!FullsetsCreated() || !TableAvailable())
        return false;
    const GeneralApollo::TCursorEspera cursor;
    bool opened = false, ready = false;
    OpenRecord(opened, ready);
    try {
        if (ready)
            LoadFullsetsFromFields();
    } catch (const Exception&) {
        ready = false;
    }
    // Cancels the edit or append that OpenRecord started, as nothing is to be stored.
    CloseRecord(opened, false);
    reportaIlegibles();
    // Unreadable parts do not make this false; they are reported above and listed by
    // PartesIlegibles.
    return ready;
}

bool SaveToDatabase()
{
    // No re-read, because it would discard the very changes in the sets that are to be stored. The
    // sets win over whatever the fields hold, apart from unreadable parts.
    return escribeRegistro(false, [](QString&) { return true; });
}

// Works from the sets in memory without touching the table. The code must be set before loading,
// as LoadFromFullset is given only the set.
void LoadPerfil(const QString& Perfil)
{
    ClearPerfil();
    SetPerfil(Perfil);
    LoadPerfilFromFullsets();
}

void ClosePerfil() { ClearPerfil(); }

bool SavePerfil()
{
    if (!PerfilCreated())
        return false;
    // The sets are re-read under the lock and the view is then passed into them, so changes other
    // workstations made to other profiles are kept.
    return escribeRegistro(true, [](QString& error) { return SavePerfilToFullsets(&error); });
}

bool DeletePerfil(const QString& Perfil)
{
    // The code is not checked: the record is posted even if no part has it. The views are left as
    // they are.
    return escribeRegistro(true, [&](QString&) {
        DeleteInFullsets(Perfil);
        return true;
    });
}

namespace {

// Copy and rename need two different codes and a new code that has nothing
// in any part: replacing its items would lose them silently.
bool destinoLibre(const QString& Perfil, const QString& PerfilNuevo, const char* accion, QString& error)
{
    // Both codes are compared in the form Recorta gives them, so two spellings that it makes equal
    // count as the same code.
    const QString p = DatosPerfilComun::Recorta(Perfil), pn = DatosPerfilComun::Recorta(PerfilNuevo);
    const QString cabecera = QStringLiteral("No se puede ") + QString::fromUtf8(accion) + QStringLiteral(" el perfil '") +
                             p + QStringLiteral("' a '") + pn + QStringLiteral("': ");
    if (p.isEmpty() || pn.isEmpty()) {
        error = cabecera + QStringLiteral("falta un código.");
        return false;
    }
    if (p == pn) {
        error = cabecera + QStringLiteral("los dos códigos son iguales.");
        return false;
    }
    QStringList con;
    // Goes through all parts before refusing, so the message names each one in the way, for
    // example "acabados, puntos".
    for (const TParte& parte : partesModelo())
        if (parte.Tiene(pn))
            con << QString::fromUtf8(parte.Nombre);
    if (!con.isEmpty()) {
        error = cabecera + QStringLiteral("el perfil '") + pn + QStringLiteral("' ya tiene ") +
                con.join(QStringLiteral(", ")) + QLatin1Char('.');
        return false;
    }
    return true;
}

} // namespace

bool CopyPerfil(const QString& Perfil, const QString& PerfilNuevo)
{
    // The check runs inside the write, after the re-read, so a new code that another workstation
    // has stored meanwhile is also noticed. A refusal cancels the record before any set is
    // changed.
    return escribeRegistro(true, [&](QString& error) {
        if (!destinoLibre(Perfil, PerfilNuevo, "copiar", error))
            return false;
        CopyInFullsets(Perfil, PerfilNuevo);
        return true;
    });
}

bool RenamePerfil(const QString& Perfil, const QString& PerfilNuevo)
{
    // Same order as in CopyPerfil: the destination is checked against the fresh sets first, since
    // renaming onto a code in use would mix or replace its data.
    return escribeRegistro(true, [&](QString& error) {
        if (!destinoLibre(Perfil, PerfilNuevo, "cambiar de código", error))
            return false;
        RenameInFullsets(Perfil, PerfilNuevo);
        return true;
    });
}

} // namespace talvex::Datos_Perfil
