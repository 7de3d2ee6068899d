// Saving the program options: everything or nothing.
#include "platform/base/WholeFile.h"
#include "platform/base/SystemReason.h"
#include "shell/Opciones_Programa.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"

#include <QFile>
#include <QTemporaryDir>

namespace talvex::Opciones_Programa {

namespace {

const char* const kCamposLogo[4] = {"EMPLOGO", "EMPLOGOBN", "EMPLOGO2", "EMPLOGO2BN"};

// The INI text after saving the configuration: its own sections replaced,
// every other section and key of the file kept (the profile key, the update
// address of other builds). Empty, or the reason it could not be made.
QString iniNuevo(const QString& Fichero, const Datos_Configuracion::TDatos_Configuracion& Configuracion,
                 QByteArray& Bytes)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return SystemReasonOfText(dir.errorString());
    const QString tmp = dir.filePath(QStringLiteral("TALVEX.INI"));
    if (const QString error = Configuracion.SaveTo_IniFile(tmp); !error.isEmpty())
        return error;
    // TALVEX.INI is a Windows-1252 text without a mark: both are read as
    // such, or a letter beyond ASCII would be taken for the start of a
    // UTF-8 sequence and swallow the characters (and lines) after it.
    TFileIni nuevo;
    nuevo.SetTextFormat(General::ftf_Ansi8);
    nuevo.LoadFrom_File(tmp, false);
    TFileIni ini;
    ini.SetTextFormat(General::ftf_Ansi8);
    if (QFile::exists(Fichero))
        ini.LoadFrom_File(Fichero, false);
    ini.SetTextFormat(nuevo.TextFormat());
    for (const TFileIni_Section& s : nuevo.Sections())
        for (const TFileIni_Item& i : s.Items)
            ini.SetValue_String(s.Section, i.Item, i.Value);
    ini.SaveTo_Bytes(Bytes, false);
    return Bytes.isEmpty() ? QStringLiteral("el fichero de configuración queda vacío") : QString();
}

// Writes the file whole: empty, or the file and the system's reason.
QString escribe(const QString& Fichero, const QByteArray& Bytes)
{
    if (const QString motivo = talvex::SaveWhole(Fichero, Bytes); !motivo.isEmpty())
        return Fichero + QStringLiteral(" (") + motivo + u')';
    return QString();
}

} // namespace

QString Guarda(GeneralApollo::TApolloTable2& Tabla, const TValores& Valores, const std::array<QByteArray, 4>& Logos,
               const std::array<bool, 4>& LogoCambiado,
               const Datos_Configuracion::TDatos_Configuracion& Configuracion,
               const TDatos_DistanciasVidrios& Distancias, const TDatos_CondicionesProveedores& Condiciones,
               const QString& FicheroIni)
{
    const QString fallo = QStringLiteral("No se han podido guardar las opciones del programa: ");
    if (Tabla.State() != db::dsEdit && Tabla.State() != db::dsInsert)
        return fallo + QStringLiteral("el registro no está en edición");
    try {
        for (auto v = Valores.cbegin(); v != Valores.cend(); ++v)
            Tabla.FieldByName(v.key())->SetAsVariant(v.value());
        for (size_t i = 0; i < 4; ++i)
            if (LogoCambiado[i]) {
                db::TField* f = Tabla.FieldByName(QLatin1String(kCamposLogo[i]));
                if (Logos[i].isEmpty())
                    f->Clear();
                else
                    f->SetAsBytes(Logos[i]);
            }
        Configuracion.SaveTo_BlobField(Tabla.FieldByName(QStringLiteral("CONFIGURAC")));
    } catch (const std::exception& e) {
        return fallo + QString::fromUtf8(e.what());
    }
    if (!Distancias.SaveTo_BlobField(Tabla.FieldByName(QStringLiteral("DISTVIDPAN"))))
        return fallo + QStringLiteral("las distancias de vidrios y paneles");
    if (!Condiciones.SaveTo_BlobField(Tabla.FieldByName(QStringLiteral("PROVEEDCON"))))
        return fallo + QStringLiteral("las condiciones de proveedores");

    QByteArray nuevo;
    const bool existia = QFile::exists(FicheroIni);
    QByteArray antiguo;
    try {
        if (existia) {
            QFile f(FicheroIni);
            if (!f.open(QIODevice::ReadOnly))
                return fallo + FicheroIni + QStringLiteral(" (") + FileReason(f) + u')';
            antiguo = f.readAll();
        }
        if (const QString error = iniNuevo(FicheroIni, Configuracion, nuevo); !error.isEmpty())
            return fallo + FicheroIni + QStringLiteral(" (") + error + u')';
    } catch (const std::exception& e) {
        return fallo + QString::fromUtf8(e.what());
    }
    if (const QString error = escribe(FicheroIni, nuevo); !error.isEmpty())
        return fallo + error;
    try {
        Tabla.Post();
    } catch (const std::exception& e) {
        // The record was not stored: the INI file goes back to what it was.
        if (existia)
            escribe(FicheroIni, antiguo);
        else
            QFile::remove(FicheroIni);
        return fallo + QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace talvex::Opciones_Programa
