/*
 * Opens a data file as a new engine table and deletes, moves, copies, creates or rebuilds the set
 * of files that makes up one table. The path-based routines strip the extension from the given
 * name and append each suffix of Apollo_ExtensionesTabla in turn, so a caller may pass the path of
 * the data file or just its base. Deleting, renaming and copying answer with a bool, while
 * opening, creating and reformatting report bad parameters or failures by raising. Copying and the
 * cleanup after a failed creation both rely on Tabla_BorraFicheros.
 */
#include "foundation/tablas/GeneralTable_Files.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Cp1252.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace GeneralTable {

namespace {

// A blank folder means the program's own. The result may or may not end in a backslash, so each
// caller adds or removes it as it needs.
QString carpetaDe(const QString& Carpeta)
{
    return Carpeta.trimmed().isEmpty() ? General::Folder_Exe() : Carpeta.trimmed();
}

// Runs op on each existing file of table Desde with the name the same file
// takes for table Hacia; false at the first failure.  A blank name names no
// files.
bool tablaPorFichero(const QString& Desde, const QString& Hacia,
                     const std::function<bool(const QString&, const QString&)>& op)
{
    if (Desde.trimmed().isEmpty() || Hacia.trimmed().isEmpty())
        return true;
    const QString de = GeneralApollo::Apollo_SinExtension(Desde.trimmed());
    const QString a = GeneralApollo::Apollo_SinExtension(Hacia.trimmed());
    // A file that does not exist is skipped and does not count as a failure, so a table without a
    // memo or index file still succeeds. When op fails, the files already handled stay as op left
    // them; nothing is rolled back.
    for (const QString& ext : GeneralApollo::Apollo_ExtensionesTabla())
        if (const QString f = GeneralApollo::Apollo_FicheroExistente(de + ext); !f.isEmpty() && !op(f, a + ext))
            return false;
    return true;
}

} // namespace

std::unique_ptr<db::TApolloTable> Tabla_Abre(const QString& Carpeta, const QString& Nombre, const QString& Clave,
                                             const QString& Indice, bool Exclusiva, bool SoloLectura, bool Vaciar,
                                             const QStringList& Blobs)
{
    const QString rutina = QStringLiteral("Tabla_Abre");
    General::RaiseParamErrorIf(Nombre.trimmed().isEmpty(), rutina, QStringLiteral("tabla no indicada"));
    // Checked before the table object exists, so a wrong call cannot touch the file.
    General::RaiseParamErrorIf(Vaciar && !Exclusiva, rutina,
                               QStringLiteral("especificado vaciarla sin indicar uso exclusivo \"") + Nombre +
                                   QStringLiteral("\""));
    GeneralApollo::ProcessMessages();
    auto tabla = std::make_unique<db::TApolloTable>(Nombre.trimmed());
    // Everything down to the password is set while the table is still closed, because Apollo_Abre
    // opens it with these settings. If a later step raises, the unique_ptr destroys the table.
    tabla->SetCommitLevel(db::clNone);
    tabla->SetDatabaseName(General::Folder_RemoveBackslash(carpetaDe(Carpeta)));
    tabla->SetExclusive(Exclusiva);
    tabla->SetOEMTranslate(false);
    tabla->SetReadOnly(SoloLectura);
    tabla->SetSequenced(false);
    tabla->SetTableName(Nombre.trimmed());
    tabla->SetTableType(db::ttSXNSX);
    // Turbo reading is switched on only when the table is both exclusive and read-only, so that no
    // one, this program included, writes to it meanwhile.
    tabla->SetTurboRead(Exclusiva && SoloLectura);
    tabla->SetPassword(talvex::Cp1252::encode(Clave));
    GeneralApollo::Apollo_Abre(tabla.get());
    // The fields can be looked up only now that the table is open. Names that are not found, or
    // that are not blob fields, are passed over.
    for (const QString& b : Blobs)
        if (db::TField* f = tabla->FindField(b.trimmed()); f && f->IsBlob())
            f->SetBlobType(db::ftBlob);
    if (Vaciar)
        tabla->Zap();
    tabla->SetIndexName(Indice);
    return tabla;
}

// Stops at the first file that cannot be removed and leaves the remaining ones in place. A blank
// path or a table with no files counts as success.
bool Tabla_BorraFicheros(const QString& Ruta)
{
    if (Ruta.trimmed().isEmpty())
        return true;
    const QString base = GeneralApollo::Apollo_SinExtension(Ruta.trimmed());
    for (const QString& ext : GeneralApollo::Apollo_ExtensionesTabla())
        if (const QString f = GeneralApollo::Apollo_FicheroExistente(base + ext); !f.isEmpty() && !QFile::remove(f))
            return false;
    return true;
}

bool Tabla_RenombraFicheros(const QString& Desde, const QString& Hacia)
{
    // Unlike the copy, this does not delete the files of Hacia first; what happens when one exists
    // is up to File_Move.
    return tablaPorFichero(Desde, Hacia, General::File_Move);
}

bool Tabla_CopiaFicheros(const QString& Desde, const QString& Hacia)
{
    // QFile::copy refuses to overwrite, so the destination's files must go first. If the copy then
    // fails, the former destination table is already gone.
    if (!Tabla_BorraFicheros(Hacia))
        return false;
    return tablaPorFichero(Desde, Hacia, [](const QString& de, const QString& a) { return QFile::copy(de, a); });
}

QString Tabla_CreaTemporal(const QString& Carpeta, const QString& Nombre, const QStringList& DefsCampos,
                           const QStringList& DefsTags)
{
    const QString carpeta = General::Folder_AddBackslash(carpetaDe(Carpeta));
    QString ruta;
    // With a blank name the path comes from File_TempName, and an empty path from it aborts.
    // Otherwise the name loses its extension and gets ".dbf", so "VENTAS" in "C:\DATOS\" gives
    // "C:\DATOS\VENTAS.dbf".
    if (Nombre.trimmed().isEmpty()) {
        ruta = General::File_TempName(carpeta, QStringLiteral(".DBF"), QStringLiteral("TMP_"), true);
        General::AbortMsgIf(ruta.isEmpty(), QStringLiteral("No se ha podido crear la tabla: ") + carpeta);
    } else {
        ruta = carpeta + GeneralApollo::Apollo_SinExtension(Nombre.trimmed()) + QStringLiteral(".dbf");
    }
    GeneralApollo::ProcessMessages();
    try {
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, DefsCampos, DefsTags);
    } catch (...) {
        // Creation may fail with part of the files written, so whatever exists under that name is
        // deleted before the same exception goes on to the caller.
        Tabla_BorraFicheros(ruta);
        throw;
    }
    return ruta;
}

void Tabla_Reformatea(const QString& Carpeta, const QString& Nombre, const QString& Clave,
                      const QStringList& DefsCampos, const QStringList& DefsTags, talvex::Progress* Ptje)
{
    General::RaiseParamErrorIf(Nombre.trimmed().isEmpty(), QStringLiteral("Tabla_Reformatea"),
                               QStringLiteral("tabla no indicada"));
    GeneralApollo::ProcessMessages();
    // The folder and the name are joined as plain text below, hence the closing backslash.
    const QString carpeta = General::Folder_AddBackslash(carpetaDe(Carpeta));
    GeneralApollo::Apollo_Convierte(carpeta + Nombre.trimmed(), DefsCampos, DefsTags, talvex::Cp1252::encode(Clave),
                                    Ptje, nullptr, nullptr, nullptr, QString());
}

} // namespace GeneralTable
