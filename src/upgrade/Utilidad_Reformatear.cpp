/*
 * Rebuilds a table by copying its records into a temporary one in the same folder and then
 * swapping the files. The entry point asks first, takes the current field definitions from the
 * schema and hands them to the general routine, which creates, fills and closes the temporary
 * table before the old files are replaced. An error during the copy or the swap removes the
 * temporary files and passes on to the caller.
 */
#include "upgrade/Utilidad_Reformatear.h"

#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Progress.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data_Schema.h"

#include <QDir>
#include <QFileInfo>

namespace talvex::Utilidad_Reformatear {

void ReformatearTabla(int Tipo, const QString& Carpeta, const QString& Tabla, const QStringList& Campos,
                      const QString& Titulo, Progress* Progreso, const QStringList& Blobs,
                      const QStringList& Excluidos, const QStringList& Tags, const QByteArray& ClavePerfiles)
{
    TDatos_Perfiles_Utilizaciones utilizaciones;
    Progress_SetText(Progreso, Titulo);
    // Any other Tipo works with an empty key, even if the caller passed one in ClavePerfiles. The
    // same key creates the new table and opens both.
    const QByteArray clave = Tipo == kTipoPerfiles ? ClavePerfiles : QByteArray();
    const QString carpeta = General::Folder_AddBackslash(Carpeta);
    const QString viejo = GeneralApollo::Apollo_FicheroExistente(carpeta + Tabla + QStringLiteral(".DBF"));
    General::AbortMsgIf(viejo.isEmpty(), QStringLiteral("No existe el fichero: ") + carpeta + Tabla);
    const QString temp = General::File_TempName(carpeta, QStringLiteral(".DBF"), QStringLiteral("TMP_"), true);
    General::AbortMsgIf(temp.isEmpty(), QStringLiteral("No se ha podido crear la tabla: ") + viejo);
    try {
        GeneralTable::Tabla_BorraFicheros(temp);
        GeneralApollo::Apollo_CreaFicheroAbort(temp, Campos, QStringList(), clave);
        {
            // This inner block ends the life of both table objects before the swap. If the copy
            // throws, they are destroyed before the catch deletes the temporary files.
            const QString claveTexto = Cp1252::decode(clave);
            auto nuevo = GeneralTable::Tabla_Abre(carpeta, QFileInfo(temp).fileName(), claveTexto, QString(), true,
                                                  false, true, Blobs);
            auto origen = GeneralTable::Tabla_Abre(carpeta, QFileInfo(viejo).fileName(), claveTexto, QString(), true,
                                                   true, false, Blobs);
            const int total = origen->RecCount();
            int n = 0;
            for (origen->First(); !origen->Eof(); origen->Next(), ++n) {
                // Record 125 of 250 gives 125 * 100 / 250 = 50. The cap holds the position at 100
                // should the walk pass more records than RecCount gave, and the test on total
                // avoids a division by zero.
                Progress_SetPosition(Progreso, total > 0 ? std::min(100, (n + 1) * 100 / total) : 100);
                GeneralApollo::ProcessMessages();
                nuevo->Append();
                GeneralTable::TablaRegistro_Copia(origen.get(), nuevo.get(), Excluidos, Blobs);
                if (Tipo == 0) {
                    // One object serves every record, so it is cleared first to keep the previous
                    // record's uses out of this one. The second Clear drops whatever a failed load
                    // left behind, so no half-read set is saved.
                    utilizaciones.Clear();
                    if (!utilizaciones.LoadFromBytes(origen->FieldByName(QStringLiteral("PERFI_UTIL"))->AsBytes(), true))
                        utilizaciones.Clear();
                    utilizaciones.SaveToField(nuevo->FieldByName(QStringLiteral("PERFI_UTIL")));
                }
                nuevo->Post();
            }
            origen->Close();
            // The index is built once all the records are in, while nuevo is still open.
            if (!Tags.isEmpty())
                GeneralApollo::Apollo_Indexa(nuevo.get(), Tags, nullptr, nullptr, nullptr, nullptr);
            nuevo->Close();
        }
        // The swap stays inside the try so that a failure here also removes the temporary files.
        GeneralApollo::Apollo_SustituyeFicheros(viejo, temp);
    } catch (...) {
        GeneralTable::Tabla_BorraFicheros(temp);
        throw;
    }
}

void Reformatear(const std::function<bool(const QString&)>& Confirma, const QString& Carpeta)
{
    // An empty Confirma counts as a no: the function returns without asking and without an error.
    if (!Confirma || !Confirma(QStringLiteral("¿ Quiere reformatear las tablas que han cambiado ?")))
        return;
    const DataSchema::TTabla* korva = DataSchema::Tabla(QStringLiteral("KorvaData"));
    General::AbortMsgIf(!korva, QStringLiteral("No se encuentra la tabla KorvaData"));
    const QStringList blobs = {QStringLiteral("PERFI_BASI"), QStringLiteral("PERFI_UTIL"), QStringLiteral("PERFI_ACAB"),
                               QStringLiteral("PERFI_ACCE"), QStringLiteral("PERFI_PERF"), QStringLiteral("PERFI_PUNT")};
    // The window closes when it goes out of scope, also on failure.
    std::unique_ptr<Progress> ventana = UiHooks::OpenProgress(QStringLiteral("Por favor espere reformateando tablas"), true);
    // Tipo 0 turns on the rewriting of PERFI_UTIL, which is why that field is in the excluded
    // list: the loop writes it from the loaded uses. It stays in blobs as well, since both tables
    // are opened with that list.
    ReformatearTabla(0, Carpeta, GeneralApollo::Apollo_SinExtension(korva->Fichero), DataSchema::DefsCampos(*korva),
                     QStringLiteral("Reformateando datos de perfiles"), ventana.get(), blobs,
                     {QStringLiteral("PERFI_UTIL")}, QStringList());
}

} // namespace talvex::Utilidad_Reformatear
