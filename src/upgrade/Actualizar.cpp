/*
 * Upgrades a data folder in place to the program's current version, keeping a journal so that an
 * interrupted run can go on. Actualizar locks the folder, reads journal and version, makes its
 * checks and then runs the steps: layout conversions, merge with a catalogue from the update
 * folder, deletion of obsolete files and the new version number. ejecutaPaso carries them all
 * along one path: back up, build, journal, swap in, journal again. Builders such as ConvierteTabla
 * leave their results under temporary names and register them with Sustituye; the list, the
 * journal and the lock are shared through Impl.
 */
#include "upgrade/Actualizar.h"

#include "upgrade/Actualizar_Diario.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/MyLog.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/SwapJournal.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Global_Carpetas.h"
#include "store/Global_VersionDatos.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace talvex::Actualizar {

namespace {

// Marks the tables a step is still building in the data folder. Actualizar deletes the files that
// start with it before running the steps, so no lasting file may carry this prefix.
const QString kPrefijoTemporal = QStringLiteral("#ACT_");

// Files the current version no longer uses, deleted from the data folder.
const char* const kObsoletos[] = {
    "ACCESOR1.DBF", "ACCESOR1.NSX", "CAJONES1.DBF", "CAJONES1.NSX", "IDIOMA.000",    "IDIOMA.001",
    "IDIOMA.002",   "IDIOMA.EN",    "IDIOMA.FR",    "MUROS.DBF",    "MUROS.SMT",     "MUROS.NSX",
    "PERFILE1.DBF", "PERFILE1.NSX", "PERFILE2.DBF", "PERFILE2.NSX", "PERFILE3.DBF",  "PERFILE3.NSX",
    "PERFILE4.DBF", "PERFILE4.NSX", "PUNTOS.DBF",   "PUNTOS.NSX",   "SDE61.DLL",     "SDENSX61.DLL",
    "TALVEX_ES.PDF", "TALVEX_ES.RTF", "TABJUNQ1.DBF", "TABJUNQ1.NSX",
};

// The catalogue files the update folder must hold when it holds one.
const char* const kFicherosCatalogo[] = {"ACCESORI.DBF", "ACCESORI.NSX", "ACCESORI.SMT", "ACCESOR2.DBF",
                                          "ACCESOR2.NSX"};

// One merge: the main table, its table of lines, the text shown and logged, and the width to which
// a code is padded for the search in the COD index. Detalle is tested by its first character, so a
// table without lines needs an empty text there, not a null.
struct TMezcla {
    const char* Tabla;
    const char* Detalle;
    const char* Mensaje;
    int Ancho;
};
const TMezcla kMezclas[] = {
    {"ACCESORI", "ACCESOR2", "» MEZCLANDO ACCESORIOS", 13},
    {"SERIES", "", "» MEZCLANDO SERIES", 10},
};

// Records of the user's table with this PROVEEDOR are taken for catalogue records: mezclarTabla
// leaves them behind, so one that the new catalogue has dropped disappears from the merged table
// as well.
const QString kProveedorCatalogo = QStringLiteral("000000001");

// Compares names without extension, trimmed and whatever their case, so "perfiles" finds the
// declaration whose Fichero is PERFILES.DBF. The pointer goes into the list of
// DataSchema::Tablas() and holds only while that list does; null means the table is not declared.
const DataSchema::TTabla* declaracion(const QString& tabla)
{
    const QString t = tabla.trimmed().toUpper();
    for (const DataSchema::TTabla& d : DataSchema::Tablas())
        if (GeneralApollo::Apollo_SinExtension(d.Fichero).toUpper() == t)
            return &d;
    return nullptr;
}

// For callers that cannot go on without the declared fields and tags: an undeclared name throws
// EParamError instead of giving a null.
const DataSchema::TTabla& declaracionAbort(const QString& tabla)
{
    const DataSchema::TTabla* d = declaracion(tabla);
    if (!d)
        throw EParamError(QStringLiteral("TActualizar"), QStringLiteral("tabla ") + tabla);
    return *d;
}

QStringList blobsDeclarados(const DataSchema::TTabla& d)
{
    QStringList r;
    for (const DataSchema::TCampo& c : d.Campos)
        if (c.Tipo == 'B')
            r << c.Nombre;
    return r;
}

// A name without an extension is a table.
bool esTabla(const QString& fichero)
{
    return !fichero.contains(QLatin1Char('.'));
}

// The data file of a table of a folder, found whatever its case; the
// declared name when it does not exist.
QString ficheroTabla(const QString& carpeta, const QString& tabla)
{
    const QString existente = GeneralApollo::Apollo_FicheroExistente(carpeta + tabla + QStringLiteral(".DBF"));
    if (!existente.isEmpty())
        return existente;
    const DataSchema::TTabla* d = declaracion(tabla);
    return carpeta + (d ? d->Fichero : tabla + QStringLiteral(".DBF"));
}

// QFile::copy refuses an existing destination, so the old copy is removed first: a step repeated
// after an interruption finds the backups of its first try already there.
void copiaFichero(const QString& de, const QString& a)
{
    QFile::remove(a);
    QFile origen(de);
    General::AbortMsgIf(!origen.copy(a), QStringLiteral("No se ha podido copiar el fichero '") + de +
                                             QStringLiteral("' a la copia de seguridad (") + FileReason(origen) +
                                             u')');
}

// rename(2) replaces the destination in one step.
bool reemplazaFichero(const QString& de, const QString& a)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}

// The fields a conversion copies, found once by name: the copy of a record
// is then one typed copy per field.
struct TCampoCopia {
    // Both fields belong to the tables they were looked up in, so a plan must not be used once
    // either table is closed.
    db::TField* Origen;
    db::TField* Destino;
    bool Blob;
};

// Fields are paired by name, whatever their position. An old field with no namesake in the new
// table is dropped, a new one with no namesake stays as Append left it, and a name in excluidos is
// left for the caller's own code to fill.
std::vector<TCampoCopia> planCopia(db::TApolloTable& viejo, db::TApolloTable& nuevo, const QStringList& excluidos,
                                   const QStringList& blobs)
{
    std::vector<TCampoCopia> r;
    for (int i = 0; i < viejo.FieldCount(); ++i) {
        db::TField* fo = viejo.Fields(i);
        const QString nombre = fo->FieldName();
        if (excluidos.contains(nombre, Qt::CaseInsensitive))
            continue;
        if (db::TField* fd = nuevo.FindField(nombre))
            r.push_back({fo, fd, blobs.contains(nombre, Qt::CaseInsensitive)});
    }
    return r;
}

bool esTexto(const db::TField* f)
{
    return f->DataType() == db::ftString || f->DataType() == db::ftWideString || f->DataType() == db::ftMemo;
}

// The old record as the log names it: its number and, of its key fields,
// those it has ("CLIENTES, registro 7 (CODIGO 000000001)").
QString nombraRegistro(db::TApolloTable& viejo)
{
    QStringList claves;
    for (const char* k : {"CODIGO", "NUMERO", "VERSION", "LINEA"})
        if (const db::TField* f = viejo.FindField(QLatin1String(k)))
            claves << QLatin1String(k) + QLatin1Char(' ') + General::Str_Trim(f->AsString());
    QString r = viejo.TableName() + QStringLiteral(", registro ") + QString::number(viejo.RecNo());
    if (!claves.isEmpty())
        r += QStringLiteral(" (") + claves.join(QStringLiteral(", ")) + QLatin1Char(')');
    return r;
}

// A text longer than its new, narrower column goes in cut to the column's
// width, a character never split; Recorte is told of each cut with what was
// lost.  Trailing blanks are no loss.  False when the text fits.
bool copiaRecortado(const TCampoCopia& c, db::TApolloTable& viejo, const std::function<void(const QString&)>& Recorte)
{
    const int ancho = c.Destino->Size();
    // Blobs, columns without a positive width and fields that are not text on both sides are left
    // to the ordinary copy.
    if (c.Blob || ancho <= 0 || !esTexto(c.Origen) || !esTexto(c.Destino))
        return false;
    const QString texto = General::Str_TrimRight(c.Origen->AsString());
    if (texto.size() <= ancho)
        return false;
    // With a width of 10 and a text of 14 units, 10 are kept and 4 logged as lost. If the tenth is
    // the first half of a surrogate pair it goes too, leaving 9; the lost part is taken from
    // guardado's length on, so it then starts with the whole character.
    QString guardado = texto.left(ancho);
    if (guardado.back().isHighSurrogate())
        guardado.chop(1);
    c.Destino->SetAsString(guardado);
    Recorte(QStringLiteral("    ") + nombraRegistro(viejo) + QStringLiteral(": ") + c.Destino->FieldName() +
            QStringLiteral(" recortado a ") + QString::number(ancho) + QStringLiteral(" caracteres; se pierde «") +
            texto.mid(guardado.size()) + QStringLiteral("»"));
    return true;
}

// A new record starts blank: blank values are not copied.
void copiaCampos(const std::vector<TCampoCopia>& campos, db::TApolloTable& viejo,
                 const std::function<void(const QString&)>& Recorte)
{
    for (const TCampoCopia& c : campos) {
        // copiaRecortado has already written the field when it returns true, so the ordinary copy
        // must not follow with the text that is too long.
        if (c.Origen->IsNull() || copiaRecortado(c, viejo, Recorte))
            continue;
        const bool ok = c.Blob ? GeneralTable::TablaCampo_CopiaBlob(c.Origen, c.Destino)
                               : GeneralTable::TablaCampo_Copia(c.Origen, c.Destino, false);
        // One field that fails stops the whole conversion rather than leave a record incomplete;
        // ConvierteTabla then deletes the temporary table.
        if (!ok)
            throw EMessageAbort(QStringLiteral("No se ha podido copiar el campo '") + c.Origen->FieldName() +
                                QStringLiteral("' de la tabla ") + viejo.TableName());
    }
}

} // namespace

// Versions are compared as numbers. A trailing ß places one just below the plain version: "2.25ß"
// gives 2.25 - 0.005 = 2.245, above 2.22 and below 2.25. A text that reads as 0 stays 0 instead of
// going negative. Any tolerance used in comparing must stay under 0.005, or the two would count as
// equal.
double VersionValor(const QString& Version)
{
    QString t = Version.trimmed();
    if (t.endsWith(QChar(0x00DF))) {
        t.chop(1);
        const double v = General::Str_ToFloatPoint(t);
        return v == 0 ? 0 : v - 0.005;
    }
    return General::Str_ToFloatPoint(t);
}

// Offered to the user when the data do not tell their version: ascending up to 3.16, then the
// current version. The list is built once, on the first call, so a later change of
// Global::VersionDatos() would not show in it.
const QStringList& VersionesConocidas()
{
    static const QStringList v = {
        QStringLiteral("2.20"), QStringLiteral("2.22"), QString(QStringLiteral("2.25")) + QChar(0x00DF),
        QStringLiteral("2.25"), QStringLiteral("2.31"), QStringLiteral("2.32"),
        QStringLiteral("2.40"), QStringLiteral("2.45"), QStringLiteral("2.46"),
        QStringLiteral("2.49"), QStringLiteral("2.55"), QStringLiteral("2.57"),
        QStringLiteral("2.65"), QStringLiteral("2.66"), QStringLiteral("2.72"),
        QStringLiteral("2.76"), QStringLiteral("2.99"), QStringLiteral("3.02"),
        QStringLiteral("3.07"), QStringLiteral("3.16"), Global::VersionDatos(),
    };
    return v;
}

// The journal lives beside the data, so whichever workstation resumes the upgrade finds the same
// one.
QString FicheroDiario(const QString& CarpetaDatos)
{
    return QDir(CarpetaDatos).filePath(QStringLiteral("ACTUALIZA.JNL"));
}

// --- The driver's state ---------------------------------------------------------------------

struct TActualizar::Impl {
    TActualizar_Opciones Opciones;
    // Both folders are kept with a trailing separator, because file names are appended to them
    // directly.
    QString CarpetaDatos;
    QString CarpetaActualizaciones;
    TLogFile LogFile;
    // The journal in memory: a change counts for a later run only once escribeDiario has written
    // it.
    TDiarioActualizacion Diario;
    // The replacements the running step registered: (file, temporary).
    std::vector<std::pair<QString, QString>> Sustituciones;
    // Last value sent to the interface. It is reset to -2, which the code here does not report (it
    // uses -1 and 0 to 100), so that the first value of a new phase gets through even if it
    // repeats the last one.
    int UltimoPorcentaje = -2;
    // Old texts cut to a narrower column in this run, each logged.
    int Recortes = 0;
    QElapsedTimer Mensajes;
    // The data folder, opened while the run holds its whole-file lock.
    int Cerrojo = -1;

    // Closing the descriptor gives the folder up, so the lock lasts as long as the TActualizar
    // object and not just the call to Actualizar.
    ~Impl()
    {
        if (Cerrojo >= 0)
            ::close(Cerrojo);
    }
    // The data folder for this run alone: False while another run (another
    // workstation, or a second start here) holds it.
    bool tomaCarpeta()
    {
        if (Cerrojo >= 0)
            return true;
        // O_CLOEXEC keeps a child process from inheriting the descriptor and holding the lock
        // beyond the end of this run.
        Cerrojo = ::open(QFile::encodeName(CarpetaDatos).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that cannot be opened is told by the first step that reads it.
        if (Cerrojo < 0)
            return true;
        return xbase::tryWholeFileLock(Cerrojo, CarpetaDatos, xbase::FileHandle::LockKind::Write);
    }

    void hito(const QString& h) const
    {
        if (Opciones.Hito)
            Opciones.Hito(h);
    }
    QString rutaDiario() const { return FicheroDiario(CarpetaDatos); }
    void escribeDiario() { Diario.Escribe(rutaDiario()); }
    QString carpetaCopia() const { return QDir(CarpetaDatos).filePath(Diario.Copia); }
};

// Empty options fall back to the global folders, TALVEX.INI in the program folder and the list of
// Pasos(). An empty step list therefore means the standard steps, not none.
TActualizar::TActualizar(TActualizar_Interfaz& Ui, TActualizar_Opciones Opciones)
    : FUi(Ui), d(std::make_unique<Impl>())
{
    d->Opciones = std::move(Opciones);
    if (d->Opciones.Pasos.empty())
        d->Opciones.Pasos = Pasos();
    d->CarpetaDatos = General::Folder_AddBackslash(
        d->Opciones.CarpetaDatos.isEmpty() ? Global::CarpetaDatos() : d->Opciones.CarpetaDatos);
    d->CarpetaActualizaciones = General::Folder_AddBackslash(d->Opciones.CarpetaActualizaciones.isEmpty()
                                                                 ? Global::CarpetaActualizaciones()
                                                                 : d->Opciones.CarpetaActualizaciones);
    if (d->Opciones.CarpetaLogs.isEmpty())
        d->Opciones.CarpetaLogs = Global::CarpetaLogs();
    if (d->Opciones.FicheroIni.isEmpty())
        d->Opciones.FicheroIni = QDir(Global::CarpetaPrograma()).filePath(QStringLiteral("TALVEX.INI"));
    FNewVersion = Global::VersionDatos();
}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header does not
// have to know that type.
TActualizar::~TActualizar() = default;

QString TActualizar::CarpetaDatos() const
{
    return d->CarpetaDatos;
}

QString TActualizar::CarpetaActualizaciones() const
{
    return d->CarpetaActualizaciones;
}

QString TActualizar::FicheroIni() const
{
    return d->Opciones.FicheroIni;
}

const QByteArray& TActualizar::ClavePerfiles() const
{
    return d->Opciones.ClavePerfiles;
}

// This and the three comparisons below look at FOldVersion, the version the data had when the
// upgrade began, and not at the point reached so far. It stays the same from step to step, so a
// step may ask wherever it stands in the list, but not before leeVersion has run.
bool TActualizar::VersionIgual(const QString& v) const
{
    return General::Float_Equal(VersionValor(FOldVersion), VersionValor(v));
}

bool TActualizar::VersionMenor(const QString& v) const
{
    return General::Float_Less(VersionValor(FOldVersion), VersionValor(v));
}

bool TActualizar::VersionMayor(const QString& v) const
{
    return General::Float_Greater(VersionValor(FOldVersion), VersionValor(v));
}

bool TActualizar::VersionMayorOIgual(const QString& v) const
{
    return General::Float_GreaterOrEqual(VersionValor(FOldVersion), VersionValor(v));
}

void TActualizar::Hito(const QString& Punto)
{
    d->hito(Punto);
}

// The own log file is written only when the interface has none. An interface that offers a
// FicheroLog gets the text through Linea alone, so putting it in that file is left to the
// interface.
void TActualizar::Log(const QString& Linea)
{
    if (!FUi.FicheroLog())
        d->LogFile.AddLine(Linea);
    FUi.Linea(Linea);
}

// Repeated values are dropped, so loops may call it for every record: with 5000 records, 50 in a
// row give the same percentage and the interface is told about a hundred times. A changed value
// goes out at once, without the time limit of ProcesaMensajes.
void TActualizar::Porcentaje(int Valor)
{
    if (Valor == d->UltimoPorcentaje)
        return;
    d->UltimoPorcentaje = Valor;
    FUi.Porcentaje(Valor);
    FUi.ProcesaMensajes();
}

void TActualizar::ProcesaMensajes()
{
    // At most ten times a second: steps call it for every record.
    if (d->Mensajes.isValid() && d->Mensajes.elapsed() < 100)
        return;
    d->Mensajes.start();
    FUi.ProcesaMensajes();
}

// Logs before aborting, so that the reason stays in the log. Callers go straight on to code that
// needs the check to have passed, and so count on AbortMsg not returning.
void TActualizar::Error(bool Condicion, const QString& Mensaje)
{
    if (!Condicion)
        return;
    Log(QStringLiteral("        **** ") + Mensaje.toUpper() + QStringLiteral(" ****"));
    General::AbortMsg(Mensaje);
}

// --- Temporary tables and replacements ------------------------------------------------------

QString TActualizar::CreaTemporal(const QString& Tabla)
{
    const DataSchema::TTabla& decl = declaracionAbort(Tabla);
    const QString ruta = d->CarpetaDatos + kPrefijoTemporal + Tabla.toUpper() + QStringLiteral(".DBF");
    General::AbortMsgIf(!GeneralTable::Tabla_BorraFicheros(ruta),
                        QStringLiteral("No se ha podido borrar la tabla temporal: ") + ruta);
    const QByteArray clave = Tabla.compare(QLatin1String("PERFILES"), Qt::CaseInsensitive) == 0 ? ClavePerfiles()
                                                                                                 : QByteArray();
    GeneralApollo::Apollo_CreaFicheroAbort(ruta, DataSchema::DefsCampos(decl), QStringList(), clave);
    return ruta;
}

// Called when the records are in and the writer has closed the table, which is opened again here
// on its own. A table without declared tags gets no index.
void TActualizar::IndexaTemporal(const QString& Tabla, const QString& Temporal)
{
    const DataSchema::TTabla& decl = declaracionAbort(Tabla);
    const QStringList tags = DataSchema::DefsTags(decl);
    if (tags.isEmpty())
        return;
    db::TApolloTable t;
    t.SetTableName(Temporal);
    t.SetOEMTranslate(false);
    if (Tabla.compare(QLatin1String("PERFILES"), Qt::CaseInsensitive) == 0)
        t.SetPassword(ClavePerfiles());
    GeneralApollo::Apollo_Indexa(&t, tags, nullptr, nullptr, nullptr, nullptr);
}

// Registers a finished temporary; nothing is replaced until the step has built everything. A name
// without extension stands for a table with its companion files. Other names, and the temporary,
// may come with a full path but must lie directly in the data folder, or a parameter error is
// raised. It has to be called from within a step, since ejecutaPaso clears the list before
// building.
void TActualizar::Sustituye(const QString& Fichero, const QString& Temporal)
{
    // By name, files of the data folder only: the step journal never names
    // anything else.
    auto enCarpeta = [this](const QString& f) {
        const QFileInfo fi(QFileInfo(f).isAbsolute() ? f : d->CarpetaDatos + f);
        General::RaiseParamErrorIf(QDir::cleanPath(fi.absolutePath()) != QDir::cleanPath(d->CarpetaDatos),
                                   QStringLiteral("TActualizar::Sustituye"), f);
        return fi.fileName();
    };
    d->Sustituciones.emplace_back(esTabla(Fichero) ? Fichero : enCarpeta(Fichero), enCarpeta(Temporal));
}

// For a table that starts without records. The catch is needed because ejecutaPaso cleans up
// registered temporaries only, and this one is not registered until its index is built.
void TActualizar::CreaTablaVacia(const QString& Tabla)
{
    const QString temp = CreaTemporal(Tabla);
    try {
        IndexaTemporal(Tabla, temp);
    } catch (...) {
        GeneralTable::Tabla_BorraFicheros(temp);
        throw;
    }
    Sustituye(Tabla, temp);
}

// Rebuilds a table record by record in its declared layout: the fields both layouts share are
// copied, c.Registro sets or corrects the rest, and the result is indexed and registered. With
// c.Copiar false the plan is empty and c.Registro alone fills the records. c.Indice is the index
// the old table is read through, and so gives the order in which records are written.
void TActualizar::ConvierteTabla(const TConversion& c)
{
    const DataSchema::TTabla& decl = declaracionAbort(c.Tabla);
    // The declared blob fields are added to those the caller names, without repeats. Both tables
    // are opened with this full list, and planCopia uses it to choose the blob copy.
    QStringList blobs = c.Blobs;
    for (const QString& b : blobsDeclarados(decl))
        if (!blobs.contains(b, Qt::CaseInsensitive))
            blobs << b;
    const bool perfiles = c.Tabla.compare(QLatin1String("PERFILES"), Qt::CaseInsensitive) == 0;
    const QString clave = perfiles ? Cp1252::decode(ClavePerfiles()) : QString();
    const QString temp = CreaTemporal(c.Tabla);
    try {
        {
            // The inner block ends the life of both tables before the index is built and, after an
            // exception, before the catch deletes the temporary's files.
            auto nuevo = GeneralTable::Tabla_Abre(d->CarpetaDatos, QFileInfo(temp).fileName(), clave, QString(), true,
                                                  false, false, blobs);
            auto viejo = GeneralTable::Tabla_Abre(d->CarpetaDatos, c.Tabla, clave, c.Indice, true, true, false, blobs);
            const std::vector<TCampoCopia> campos = c.Copiar ? planCopia(*viejo, *nuevo, c.Excluidos, blobs)
                                                             : std::vector<TCampoCopia>();
            const int total = viejo->RecCount();
            int n = 0;
            for (viejo->First(); !viejo->Eof(); viejo->Next(), ++n) {
                // With 7 records the first gives 1 * 100 / 7 = 14. The cap covers a table that
                // yields more records than RecCount told at the start.
                Porcentaje(total > 0 ? std::min(100, (n + 1) * 100 / total) : 100);
                // Tested before Append, so a rejected record leaves no blank one behind.
                if (c.Incluir && !c.Incluir(*viejo))
                    continue;
                nuevo->Append();
                copiaCampos(campos, *viejo, [this](const QString& l) {
                    ++d->Recortes;
                    Log(l);
                });
                // Runs after the plain copy, so what the callback sets wins, and before Post,
                // which stores the record.
                if (c.Registro)
                    c.Registro(*viejo, *nuevo);
                nuevo->Post();
            }
            viejo->Close();
            nuevo->Close();
        }
        IndexaTemporal(c.Tabla, temp);
    } catch (...) {
        GeneralTable::Tabla_BorraFicheros(temp);
        throw;
    }
    Sustituye(c.Tabla, temp);
}

// Loads the profiles of the folder being upgraded, once for this object however many steps ask.
// Data is pointed at that folder if it looks elsewhere, and stays there afterwards. KorvaData is
// held open around the load and closed on the failing path too.
void TActualizar::CargaPerfiles()
{
    if (FPerfilesCargados)
        return;
    General::AbortMsgIf(!Data, QStringLiteral("No se pueden leer los datos de perfiles sin el módulo de datos"));
    if (General::Folder_AddBackslash(Data->CarpetaDatos()) != d->CarpetaDatos)
        Data->SetCarpetaDatos(d->CarpetaDatos);
    Datos_Perfil::Crea();
    GeneralApollo::TApolloTable2& korva = Data->KorvaData;
    korva.Abre();
    bool ok = false;
    try {
        ok = Datos_Perfil::LoadFromDatabase();
    } catch (...) {
        korva.Cierra();
        throw;
    }
    korva.Cierra();
    General::AbortMsgIf(!ok, QStringLiteral("No se han podido leer los datos de perfiles"));
    // Set last, so that a failed load is tried again by the next caller.
    FPerfilesCargados = true;
}

// --- Steps ----------------------------------------------------------------------------------

namespace {

// Brings the registered replacements in; those already done (a resumed run)
// are passed over.  A swap killed half-way is finished first.
void sustituye(const QString& carpeta, const std::vector<std::pair<QString, QString>>& sustituciones,
               const std::function<void(const QString&)>& hito)
{
    for (const auto& [fichero, temporal] : sustituciones) {
        const QString temp = carpeta + temporal;
        if (esTabla(fichero)) {
            const QString destino = ficheroTabla(carpeta, fichero);
            // Comes before looking for the temporary: a swap cut half-way may have moved some of
            // the table's files, so finding the temporary or not tells nothing until that swap is
            // settled.
            xbase::SwapJournal::recover(destino);
            if (!GeneralApollo::Apollo_FicheroExistente(temp).isEmpty())
                GeneralApollo::Apollo_SustituyeFicheros(destino, temp);
        } else if (QFile::exists(temp)) {
            General::AbortMsgIf(!reemplazaFichero(temp, carpeta + fichero),
                                QStringLiteral("No se ha podido sustituir el fichero: ") + carpeta + fichero);
        }
        if (hito)
            hito(QStringLiteral("sustituido:") + QFileInfo(fichero).fileName());
    }
}

} // namespace

// Runs one step in the order that lets a later run pick it up. Until the first journal write, a
// stop leaves the step out of Hechos and it is built again from the start. After it, Pendiente and
// Sustituciones let Actualizar finish the swaps without building. The second write marks it done.
// The Id goes into the journal and names the backup folder, so changing one would make a resumed
// upgrade repeat that step.
void TActualizar::ejecutaPaso(const QString& Id, const QStringList& Ficheros, const std::function<void()>& Construye)
{
    if (d->Diario.Hechos.contains(Id))
        return;
    // The files as they were before the step.
    const QString copia = QDir(d->carpetaCopia()).filePath(Id);
    // mkpath also succeeds when the folder exists, as it does when a stopped step is repeated.
    General::AbortMsgIf(!QDir().mkpath(copia),
                        QStringLiteral("No se ha podido crear la carpeta de la copia de seguridad: ") + copia);
    for (const QString& f : Ficheros) {
        if (esTabla(f)) {
            // A table is backed up with whichever companion files exist, not just its DBF, since
            // the swap replaces them as a set.
            const QString base = GeneralApollo::Apollo_SinExtension(ficheroTabla(d->CarpetaDatos, f));
            for (const QString& ext : GeneralApollo::Apollo_ExtensionesTabla())
                if (const QString e = GeneralApollo::Apollo_FicheroExistente(base + ext); !e.isEmpty())
                    copiaFichero(e, QDir(copia).filePath(QFileInfo(e).fileName()));
        } else {
            const QString ruta = QFileInfo(f).isAbsolute() ? f : d->CarpetaDatos + f;
            if (const QString e = GeneralApollo::Apollo_FicheroExistente(ruta); !e.isEmpty())
                copiaFichero(e, QDir(copia).filePath(QFileInfo(e).fileName()));
        }
    }
    d->hito(QStringLiteral("copia:") + Id);

    d->Sustituciones.clear();
    d->UltimoPorcentaje = -2;
    try {
        Construye();
    } catch (...) {
        // The build failed before any registered replacement was brought in: the temporaries go,
        // and the step stays out of Hechos so that a later run repeats it.
        for (const auto& s : d->Sustituciones) {
            if (esTabla(s.first))
                GeneralTable::Tabla_BorraFicheros(d->CarpetaDatos + s.second);
            else
                QFile::remove(d->CarpetaDatos + s.second);
        }
        d->Sustituciones.clear();
        throw;
    }
    // Must be on disk before the first swap. Without it, a stop between two swaps would leave some
    // files new and others old, and the next run would sweep away the remaining #ACT_ files
    // instead of bringing them in.
    d->Diario.Pendiente = Id;
    d->Diario.Sustituciones = d->Sustituciones;
    d->escribeDiario();
    d->hito(QStringLiteral("construido:") + Id);

    sustituye(d->CarpetaDatos, d->Sustituciones, d->Opciones.Hito);
    d->Sustituciones.clear();
    // The Id enters Hechos and leaves Pendiente in the same write, so the journal shows the step
    // as pending or as done, not as both.
    d->Diario.Hechos << Id;
    d->Diario.Pendiente.clear();
    d->Diario.Sustituciones.clear();
    d->escribeDiario();
    d->hito(QStringLiteral("hecho:") + Id);
}

// --- The driver -----------------------------------------------------------------------------

void TActualizar::leeVersion()
{
    // A run that stopped goes on from the version it started with.
    if (d->Diario.Estado == TDiarioActualizacion::kEnCurso) {
        // Going on towards another target would mix two upgrades in one journal, so an unfinished
        // run can be resumed only for the version it was begun for.
        Error(!General::Float_Equal(VersionValor(d->Diario.Hacia), VersionValor(FNewVersion)),
              QStringLiteral("Hay una actualización a la versión ") + d->Diario.Hacia +
                  QStringLiteral(" sin terminar"));
        FOldVersion = d->Diario.Desde;
        return;
    }
    // Tables already in today's layouts are today's data, whatever they say.
    bool actuales = true;
    for (const DataSchema::TTabla& t : DataSchema::Tablas()) {
        // Apollo_CompruebaFormato gives an empty text when the layout matches and the reason when
        // it does not. One missing or different table is enough to move on to the next source.
        const QString f = GeneralApollo::Apollo_FicheroExistente(d->CarpetaDatos + t.Fichero);
        if (f.isEmpty() || !GeneralApollo::Apollo_CompruebaFormato(f, DataSchema::DefsCampos(t)).isEmpty()) {
            actuales = false;
            break;
        }
    }
    if (actuales) {
        // With equal versions VersionMenor is false for thresholds up to the new version, so those
        // conversions are skipped, while the merge, the deletions and the version number still go
        // ahead.
        FOldVersion = FNewVersion;
        return;
    }
    QString version;
    if (!GeneralApollo::Apollo_FicheroExistente(d->CarpetaDatos + QStringLiteral("CONFIGUR.DBF")).isEmpty()) {
        auto t = GeneralTable::Tabla_Abre(d->CarpetaDatos, QStringLiteral("CONFIGUR"), QString(), QString(), false,
                                          true, false, QStringList());
        t->First();
        // An empty table or an old layout without the VERSION column leaves version empty, which
        // leads to the question below.
        if (!t->Eof())
            if (db::TField* f = t->FindField(QStringLiteral("VERSION")))
                version = f->AsString().trimmed();
        t->Close();
    }
    if (version.isEmpty()) {
        Log(QStringLiteral("Los datos no indican su versión"));
        // ElegirVersion runs first and fills version; the test for an empty text after || relies
        // on that order.
        Error(!FUi.ElegirVersion(VersionesConocidas(), version) || version.trimmed().isEmpty(),
              QStringLiteral("No se conoce la versión de los datos a actualizar"));
        version = version.trimmed();
    }
    FOldVersion = version;
}

void TActualizar::compruebaCatalogo()
{
    FHayCatalogo = false;
    const QString dir = d->CarpetaActualizaciones;
    if (!QFileInfo(dir).isDir() || GeneralApollo::Apollo_FicheroExistente(dir + QStringLiteral("ACCESORI.DBF")).isEmpty())
        return;
    for (const char* f : kFicherosCatalogo) {
        const QString ruta = dir + QLatin1String(f);
        Error(GeneralApollo::Apollo_FicheroExistente(ruta).isEmpty(),
              QStringLiteral("No existe el fichero de la actualización:") + QStringLiteral("\r\n") + ruta);
    }
    // Only tables: each must open and have its declared layout.
    for (const TMezcla& m : kMezclas)
        for (const char* t : {m.Tabla, m.Detalle}) {
            if (!*t)
                continue;
            const QString ruta = GeneralApollo::Apollo_FicheroExistente(dir + QLatin1String(t) + QStringLiteral(".DBF"));
            if (ruta.isEmpty())
                continue;
            const QString motivo = GeneralApollo::Apollo_CompruebaFormato(ruta, DataSchema::DefsCampos(declaracionAbort(
                                                                                     QLatin1String(t))));
            Error(!motivo.isEmpty(), QStringLiteral("El fichero de la actualización no es una tabla válida:") +
                                         QStringLiteral("\r\n") + ruta + QStringLiteral("\r\n") + motivo);
        }
    FHayCatalogo = true;
}

// The checks that can refuse the upgrade (lock, finished journal, versions, catalogue, steps
// without code) come before a new journal is written and before the first step, so a refused
// folder keeps its tables as they were. From then on the journal tells a later run where to
// continue.
void TActualizar::Actualizar()
{
    // As with SET DELETED ON in xBase, records marked as deleted are passed over, so neither a
    // conversion nor the merge brings them back.
    GeneralApollo::Apollo_Env().SetDeleted(true);
    // Two runs at once would each convert what the other already had.
    General::AbortMsgIf(!d->tomaCarpeta(), QStringLiteral("Los datos ya se están actualizando en otro puesto"));
    const QString rutaDiario = d->rutaDiario();
    // Without a journal, Diario keeps its default state. One finished for a different target
    // version is read too, and gives way to a new journal below.
    if (TDiarioActualizacion::Existe(rutaDiario))
        d->Diario.Lee(rutaDiario);
    // A finished upgrade is never run again: nothing is touched.
    if (d->Diario.Estado == TDiarioActualizacion::kTerminada &&
        General::Float_Equal(VersionValor(d->Diario.Hacia), VersionValor(FNewVersion)))
        General::AbortMsg(QStringLiteral("Los datos ya se actualizaron a la versión ") + d->Diario.Hacia +
                          QStringLiteral(". No se vuelven a actualizar."));

    General::Folder_Force(d->Opciones.CarpetaLogs);
    // The same choice as in Log: the interface's file when it has one, otherwise the own.
    TLogFile& log = FUi.FicheroLog() ? *FUi.FicheroLog() : d->LogFile;
    log.SetFileName(QDir(d->Opciones.CarpetaLogs).filePath(QStringLiteral("Actualización.txt")));
    log.Open();

    leeVersion();
    // Taken now, because further down a new run is set to kEnCurso as well.
    const bool reanuda = d->Diario.Estado == TDiarioActualizacion::kEnCurso;

    const QString titulo = QStringLiteral("Actualizando los datos desde la versión instalada ") + FOldVersion +
                           QStringLiteral(" a la versión") + QStringLiteral(" ") + FNewVersion;
    FUi.Titulo(titulo);
    Log(titulo);
    Log(QString());
    if (reanuda)
        Log(QStringLiteral("Continuando la actualización empezada el ") + d->Diario.Empezada);

    // A version text that VersionValor turns into 0 is refused here too.
    Error(VersionMenor(QStringLiteral("2.20")),
          QStringLiteral("Está intentando actualizar una versión instalada demasiado antigua (") + FOldVersion +
              QStringLiteral(")") + QStringLiteral("\r\n") + QStringLiteral("Solo se puede actualizar desde la 2.20 y posteriores"));
    Error(VersionMayor(FNewVersion),
          QStringLiteral("Está intentando actualizar una versión instalada que es mas moderna que esta"));
    compruebaCatalogo();

    // A step this build lacks refuses the folder before anything changes.
    for (const TPaso& p : d->Opciones.Pasos)
        Error(VersionMenor(p.Umbral) && !p.Ejecuta && !d->Diario.Hechos.contains(p.Id),
              QStringLiteral("Esta versión del programa no puede convertir los datos de la versión ") + FOldVersion +
                  QStringLiteral(": falta el paso ") + p.Titulo);

    // A resumed run keeps its journal, and with it the starting version, the steps done and the
    // backup folder of the first start. Copia carries the start time, so upgrades begun at
    // different times do not share a folder.
    if (!reanuda) {
        const QDateTime ahora = QDateTime::currentDateTime();
        d->Diario = TDiarioActualizacion();
        d->Diario.Desde = FOldVersion;
        d->Diario.Hacia = FNewVersion;
        d->Diario.Empezada = ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        d->Diario.Copia = QStringLiteral("Copias/Actualizacion_") + ahora.toString(QStringLiteral("yyyyMMdd_HHmmss"));
        d->Diario.Estado = TDiarioActualizacion::kEnCurso;
        d->escribeDiario();
    }
    // A step killed while its files were being swapped is finished first.
    if (!d->Diario.Pendiente.isEmpty()) {
        // Must come before the sweep of #ACT_ files below, which would delete the very temporaries
        // still waiting to be swapped in.
        sustituye(d->CarpetaDatos, d->Diario.Sustituciones, d->Opciones.Hito);
        d->Diario.Hechos << d->Diario.Pendiente;
        d->Diario.Pendiente.clear();
        d->Diario.Sustituciones.clear();
        d->escribeDiario();
    }
    // Temporary tables of a run that stopped while building them.
    for (const QString& f : QDir(d->CarpetaDatos).entryList({kPrefijoTemporal + QStringLiteral("*")}, QDir::Files))
        QFile::remove(d->CarpetaDatos + f);

    // Conversion goes first, so that the merge reads the user's tables as the conversions left
    // them.
    cambiarFormato();
    mezclarDatos();
    eliminarFicheros();
    // A step of its own after the others, so that CONFIGUR does not claim the new version while
    // there is still work to do. An empty table gets its first record here.
    ejecutaPaso(QStringLiteral("version"), {QStringLiteral("CONFIGUR")}, [this] {
        auto t = GeneralTable::Tabla_Abre(d->CarpetaDatos, QStringLiteral("CONFIGUR"), QString(), QString(), true,
                                          false, false, QStringList());
        t->First();
        if (t->Eof())
            t->Append();
        else
            t->Edit();
        t->FieldByName(QStringLiteral("VERSION"))->SetAsString(FNewVersion);
        t->Post();
        t->Close();
    });

    // Counts the cuts of this run alone; those of an earlier, interrupted run are not included.
    if (d->Recortes > 0) {
        Log(QString());
        Log(QStringLiteral("Textos recortados al ancho de su columna: ") + QString::number(d->Recortes) +
            QStringLiteral(" (anotados arriba)"));
    }
    Log(QString());
    Log(QStringLiteral("TODO CORRECTO"));
    FUi.Estado1(QStringLiteral("TODO CORRECTO"));
    FUi.Estado2(QString());
    Porcentaje(100);
    General::Folder_Force(d->CarpetaActualizaciones);
    General::AbortMsgIf(!General::File_CanCreate(d->CarpetaActualizaciones + QStringLiteral("Ok")),
                        QStringLiteral("No se ha podido crear el fichero: ") + d->CarpetaActualizaciones +
                            QStringLiteral("Ok"));
    // Written only after the check on the Ok file. If that fails the journal still says kEnCurso,
    // and the next run passes over the steps in Hechos and comes back to this point.
    d->Diario.Estado = TDiarioActualizacion::kTerminada;
    d->escribeDiario();
    d->hito(QStringLiteral("terminada"));
}

void TActualizar::cambiarFormato()
{
    const QString texto = QStringLiteral("CAMBIANDO EL FORMATO DE LOS DATOS EXISTENTES");
    FUi.Estado1(texto);
    Log(QString());
    Log(texto);
    ProcesaMensajes();
    for (const TPaso& p : d->Opciones.Pasos) {
        // A threshold is the first version that no longer needs the step: with Umbral 3.07, data
        // from 3.02 are converted and data from 3.07 are not. Steps run in list order, each on
        // what the earlier ones left.
        if (!VersionMenor(p.Umbral) || d->Diario.Hechos.contains(p.Id))
            continue;
        FUi.Estado2(p.Titulo);
        Log(p.Titulo);
        d->UltimoPorcentaje = -2;
        Porcentaje(0);
        ProcesaMensajes();
        ejecutaPaso(p.Id, p.Ficheros, [&] { p.Ejecuta(*this); });
    }
}

void TActualizar::mezclarDatos()
{
    const QString texto = QStringLiteral("MEZCLANDO DATOS EXISTENTES Y NUEVOS");
    FUi.Estado1(texto);
    Log(QString());
    Log(texto);
    ProcesaMensajes();
    // Returning here leaves "mezcla" out of Hechos, so if the run stops later and a catalogue has
    // arrived by then, the resumed run merges it.
    if (!FHayCatalogo) {
        Log(QStringLiteral("No hay catálogo en la carpeta de la actualización: no se mezcla nada"));
        return;
    }
    // The tables to back up, picked by the same presence test as the merging loop below, so that
    // what is about to be replaced has been copied.
    QStringList ficheros;
    for (const TMezcla& m : kMezclas)
        if (!GeneralApollo::Apollo_FicheroExistente(d->CarpetaActualizaciones + QLatin1String(m.Tabla) +
                                                    QStringLiteral(".DBF"))
                 .isEmpty()) {
            ficheros << QLatin1String(m.Tabla);
            if (*m.Detalle)
                ficheros << QLatin1String(m.Detalle);
        }
    // Every merged table is swapped in together, after all were built.
    ejecutaPaso(QStringLiteral("mezcla"), ficheros, [this] {
        for (const TMezcla& m : kMezclas) {
            if (GeneralApollo::Apollo_FicheroExistente(d->CarpetaActualizaciones + QLatin1String(m.Tabla) +
                                                       QStringLiteral(".DBF"))
                    .isEmpty()) {
                Log(QString(QLatin1String(m.Mensaje)) + QStringLiteral(": no está en la carpeta de la actualización"));
                continue;
            }
            mezclarTabla(QLatin1String(m.Tabla), QLatin1String(m.Detalle), QString::fromUtf8(m.Mensaje), m.Ancho);
        }
    });
}

// Starts from the shipped table and adds the user's records whose codes it lacks; where both have
// a code, the shipped record stays. The lines of an added record replace any shipped lines with
// its code. The live tables are not changed here: the results are registered for ejecutaPaso to
// swap in.
void TActualizar::mezclarTabla(const QString& Tabla, const QString& Detalle, const QString& Mensaje, int Ancho)
{
    const QString tabla = GeneralApollo::Apollo_SinExtension(Tabla);
    const QString detalle = GeneralApollo::Apollo_SinExtension(Detalle);
    FUi.Estado1(Mensaje);
    FUi.Estado2(QStringLiteral("Generando fichero temporal"));
    d->UltimoPorcentaje = -2;
    Porcentaje(0);
    Log(Mensaje);
    ProcesaMensajes();

    // The update folder's tables are copied in under temporary names and the
    // user's records added to the copies; the update folder stays as shipped.
    auto copiaTemporal = [this](const QString& t) {
        const QString temp = d->CarpetaDatos + kPrefijoTemporal + t.toUpper() + QStringLiteral(".DBF");
        const QString origen = GeneralApollo::Apollo_FicheroExistente(d->CarpetaActualizaciones + t +
                                                                      QStringLiteral(".DBF"));
        General::AbortMsgIf(origen.isEmpty() || !GeneralTable::Tabla_CopiaFicheros(origen, temp),
                            QStringLiteral("Error al copiar ") + d->CarpetaActualizaciones + t + QStringLiteral(".DBF"));
        // Registered as soon as it exists, so that ejecutaPaso deletes it if the merge fails later
        // on.
        Sustituye(t, temp);
        return temp;
    };
    const QString tempTabla = copiaTemporal(tabla);
    const QString tempDetalle = detalle.isEmpty() ? QString() : copiaTemporal(detalle);

    const QStringList blobs = blobsDeclarados(declaracionAbort(tabla));
    auto viejo = GeneralTable::Tabla_Abre(d->CarpetaDatos, tabla, QString(), QStringLiteral("COD"), true, true, false,
                                          blobs);
    auto nuevo = GeneralTable::Tabla_Abre(d->CarpetaDatos, QFileInfo(tempTabla).fileName(), QString(),
                                          QStringLiteral("COD"), true, false, false, blobs);
    std::unique_ptr<db::TApolloTable> viejoDet, nuevoDet;
    if (!detalle.isEmpty()) {
        viejoDet = GeneralTable::Tabla_Abre(d->CarpetaDatos, detalle, QString(), QStringLiteral("COD"), true, true,
                                            false, QStringList());
        nuevoDet = GeneralTable::Tabla_Abre(d->CarpetaDatos, QFileInfo(tempDetalle).fileName(), QString(),
                                            QStringLiteral("COD"), true, false, false, QStringList());
    }
    const int total = viejo->RecCount();
    int n = 0;
    for (viejo->First(); !viejo->Eof(); viejo->Next(), ++n) {
        Porcentaje(total > 0 ? std::min(100, (n + 1) * 100 / total) : 100);
        const QString codigo = viejo->FieldByName(QStringLiteral("CODIGO"))->AsString();
        // The COD index is searched with the code padded to its full width: "AB12" with Ancho 13
        // gets 9 blanks. leftJustified does not cut here, so a longer code is searched whole.
        const QString clave = codigo.leftJustified(Ancho, QLatin1Char(' '));
        const db::TField* proveedor = viejo->FindField(QStringLiteral("PROVEEDOR"));
        // A table without a PROVEEDOR field skips this test, and its records are judged by code
        // alone.
        if (proveedor && proveedor->AsString().trimmed() == kProveedorCatalogo)
            continue;
        if (GeneralApollo::Apollo_Busca(nuevo.get(), QStringLiteral("COD"), clave))
            continue;
        nuevo->Append();
        GeneralTable::TablaRegistro_Copia(viejo.get(), nuevo.get(), QStringList(), blobs);
        // An old table that has NOMBRE_ES gives that text to NOMBRE, over whatever the record copy
        // put there; hence its place after the copy and before Post.
        if (db::TField* es = viejo->FindField(QStringLiteral("NOMBRE_ES")))
            nuevo->FieldByName(QStringLiteral("NOMBRE"))->SetAsString(es->AsString());
        nuevo->Post();
        if (viejoDet) {
            // Shipped lines with this code go first, or they would end up mixed with the user's.
            GeneralApollo::Apollo_BorraClave(nuevoDet.get(), QStringLiteral("COD"), clave);
            // Walks the lines from the first with this code and stops at another code or at the
            // end of the table. That needs equal codes to be adjacent, which is why the table was
            // opened on COD.
            for (GeneralApollo::Apollo_Busca(viejoDet.get(), QStringLiteral("COD"), clave);
                 !GeneralApollo::Apollo_ClaveEofODistinta(viejoDet.get(), clave); viejoDet->Next())
                GeneralTable::TablaRegistro_CopiaAddPost(viejoDet.get(), nuevoDet.get(), QStringList(), QStringList());
        }
    }
    FUi.Estado2(QStringLiteral("Copiando fichero temporal"));
    Porcentaje(-1);
    ProcesaMensajes();
    // The tables must be closed before ejecutaPaso swaps their files. After an exception the smart
    // pointers are destroyed during unwinding, before its catch deletes the temporaries.
    viejo->Close();
    nuevo->Close();
    if (viejoDet) {
        viejoDet->Close();
        nuevoDet->Close();
    }
}

// Registers no replacements: the step deletes the files itself, so its journal entry has an empty
// list. It can be repeated after a stop, because files already gone are passed over both in the
// backup, where their earlier copies stay, and in the deletion.
void TActualizar::eliminarFicheros()
{
    const QString texto = QStringLiteral("ELIMINANDO FICHEROS DESAPARECIDOS");
    FUi.Estado2(texto);
    Log(QString());
    Log(texto);
    QStringList ficheros;
    for (const char* f : kObsoletos)
        ficheros << QLatin1String(f);
    // Copied to the backup folder first, like every file a step replaces.
    ejecutaPaso(QStringLiteral("obsoletos"), ficheros, [this, ficheros] {
        for (const QString& f : ficheros) {
            const QString ruta = GeneralApollo::Apollo_FicheroExistente(d->CarpetaDatos + f);
            if (!ruta.isEmpty())
                General::File_Delete(ruta);
        }
    });
}

} // namespace talvex::Actualizar
