#pragma once
// Helpers of the upgrade tests: a data folder as the first start leaves it
// (made once, copied for each test) made "old" by a stored version and a
// table in another layout, an update folder with a catalogue, and snapshots
// of a whole folder to compare runs.
#include "../support/TestTables.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Cp1252.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"
#include "upgrade/Actualizar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <map>

namespace upgradetest {

class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("Cl4ve-Super");
        return true;
    }
};

// A folder made by the first start, copied from a template built once.
inline QString Plantilla()
{
    static QTemporaryDir plantilla;
    static bool hecha = false;
    if (!hecha) {
        TData d(plantilla.path());
        Respuesta r;
        PrimerInicio::Inicializa(d, r);
        d.CierraTodas();
        hecha = true;
    }
    return plantilla.path();
}

inline void CopiaCarpeta(const QString& de, const QString& a)
{
    QDir().mkpath(a);
    for (const QString& f : QDir(de).entryList(QDir::Files))
        QFile::copy(QDir(de).filePath(f), QDir(a).filePath(f));
}

inline const DataSchema::TTabla& Declaracion(const QString& tabla)
{
    for (const DataSchema::TTabla& d : DataSchema::Tablas())
        if (GeneralApollo::Apollo_SinExtension(d.Fichero).compare(tabla, Qt::CaseInsensitive) == 0)
            return d;
    throw std::runtime_error("tabla desconocida");
}

// Opens a table of a folder exclusively for writing.
inline std::unique_ptr<db::TApolloTable> Abre(const QString& carpeta, const QString& tabla,
                                              const QString& indice = QString())
{
    QStringList blobs;
    for (const DataSchema::TCampo& c : Declaracion(tabla).Campos)
        if (c.Tipo == 'B')
            blobs << c.Nombre;
    return GeneralTable::Tabla_Abre(carpeta, tabla, QString(), indice, true, false, false, blobs);
}

using Valores = std::map<QString, QVariant>;

inline void Anyade(const QString& carpeta, const QString& tabla, const std::vector<Valores>& filas)
{
    auto t = Abre(carpeta, tabla);
    for (const Valores& v : filas) {
        t->Append();
        for (const auto& [campo, valor] : v)
            t->FieldByName(campo)->SetAsVariant(valor);
        t->Post();
    }
    t->Close();
}

// Every visible record of a table, one text per record.
inline QStringList Filas(const QString& carpeta, const QString& tabla)
{
    auto t = GeneralTable::Tabla_Abre(carpeta, tabla, QString(), QString(), false, true, false, QStringList());
    QStringList r;
    for (const auto& [n, valores] : talvex_test::SnapshotTable(*t).rows)
        r << valores.join(QLatin1Char('|'));
    t->Close();
    return r;
}

// A data folder of the first start, "old": CONFIGUR.VERSION set and CLIENTES
// rebuilt with one field more than declared (so the folder is not in
// today's layouts).  The program folder points at it for the test's life.
class CarpetaVieja {
public:
    explicit CarpetaVieja(const QString& version = QStringLiteral("3.16"))
    {
        CopiaCarpeta(Plantilla(), Datos());
        General::Folder_SetExe(Datos());
        talvex::Global::ProgramaIniciado = true;
        PonVersion(version);
        const DataSchema::TTabla& c = Declaracion(QStringLiteral("CLIENTES"));
        QStringList campos = DataSchema::DefsCampos(c);
        campos << QStringLiteral("PORDTO1   ; N;   5; 2");
        GeneralApollo::Apollo_Convierte(QDir(Datos()).filePath(QStringLiteral("CLIENTES.DBF")), campos,
                                        DataSchema::DefsTags(c), QByteArray(), nullptr, nullptr, nullptr, nullptr,
                                        QString());
    }
    ~CarpetaVieja()
    {
        General::Folder_SetExe(QString());
        talvex::Global::ProgramaIniciado = false;
    }
    QString Datos() const { return QDir(dir.path()).filePath(QStringLiteral("datos")); }
    QString Fichero(const QString& f) const { return QDir(Datos()).filePath(f); }
    QString Actualizaciones() const { return Fichero(QStringLiteral("Actualizaciones")); }

    void PonVersion(const QString& version)
    {
        auto t = Abre(Datos(), QStringLiteral("CONFIGUR"));
        t->First();
        t->Edit();
        t->FieldByName(QStringLiteral("VERSION"))->SetAsString(version);
        t->Post();
        t->Close();
    }
    QString Version() const
    {
        auto t = GeneralTable::Tabla_Abre(Datos(), QStringLiteral("CONFIGUR"), QString(), QString(), false, true,
                                          false, QStringList());
        t->First();
        const QString v = t->FieldByName(QStringLiteral("VERSION"))->AsString().trimmed();
        t->Close();
        return v;
    }

    // The update folder with an empty catalogue in today's layouts.
    void CreaCatalogo()
    {
        QDir().mkpath(Actualizaciones());
        for (const char* t : {"ACCESORI", "ACCESOR2", "SERIES"}) {
            const DataSchema::TTabla& d = Declaracion(QLatin1String(t));
            GeneralApollo::Apollo_CreaFicheroAbort(QDir(Actualizaciones()).filePath(d.Fichero),
                                                   DataSchema::DefsCampos(d), DataSchema::DefsTags(d));
        }
    }

    // Each file of the folder (sub-folders too, but not the logs, the
    // backups, the update folder and the step journal) with its digest.
    QStringList Huella(bool todo = false) const
    {
        QStringList r;
        QDirIterator it(Datos(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString rel = QDir(Datos()).relativeFilePath(f);
            if (!todo && (rel.startsWith(QLatin1String("Logs/")) || rel.startsWith(QLatin1String("Copias/")) ||
                          rel.startsWith(QLatin1String("Actualizaciones/")) || rel == QLatin1String("ACTUALIZA.JNL")))
                continue;
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            r << rel + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
        r.sort();
        return r;
    }

    // The rows of every table of the folder.
    QStringList Contenido() const
    {
        QStringList r;
        for (const DataSchema::TTabla& d : DataSchema::Tablas()) {
            if (d.Fichero.startsWith(QLatin1String("PERFILES")))
                continue;
            if (GeneralApollo::Apollo_FicheroExistente(Fichero(d.Fichero)).isEmpty())
                continue;
            r << d.Fichero;
            r << Filas(Datos(), GeneralApollo::Apollo_SinExtension(d.Fichero));
        }
        return r;
    }

    // A folder beside the data folder holding A.TXT and B.TXT (each holding
    // its own name), for step journals that name files elsewhere.
    QString CarpetaAjena() const
    {
        const QString otra = QDir(dir.path()).filePath(QStringLiteral("otra"));
        QDir().mkpath(otra);
        for (const char* n : {"A.TXT", "B.TXT"}) {
            QFile f(QDir(otra).filePath(QLatin1String(n)));
            if (f.open(QIODevice::WriteOnly))
                f.write(n);
        }
        return otra;
    }
    // Writes the step journal of a run stopped while the step "prueba"
    // swapped its files in, with one replacement; its bytes.
    QByteArray PlantaDiario(const QString& Sustituye) const
    {
        const QByteArray texto = "TALVEX-DiarioActualizacion 1\nDesde=3.16\nHacia=3.19\n"
                                 "Empezada=01/02/2024 10:00:00\nCopia=Copias/Actualizacion_20240201_100000\n"
                                 "Estado=EnCurso\nPendiente=prueba\nSustituye=" +
                                 Sustituye.toUtf8() + '\n';
        QFile f(Fichero(QStringLiteral("ACTUALIZA.JNL")));
        if (f.open(QIODevice::WriteOnly))
            f.write(texto);
        return texto;
    }

    QString Log() const
    {
        QFile f(Fichero(QStringLiteral("Logs/Actualización.txt")));
        f.open(QIODevice::ReadOnly);
        return talvex::Cp1252::decode(f.readAll());
    }

    QTemporaryDir dir;
};

// What the upgrade showed.
class UiPrueba : public talvex::Actualizar::TActualizar_Interfaz {
public:
    void Titulo(const QString& t) override { Titulos << t; }
    void Linea(const QString& l) override { Lineas << l; }
    void Estado2(const QString& e) override { Estados2 << e; }
    bool ElegirVersion(const QStringList& versiones, QString& version) override
    {
        Ofrecidas = versiones;
        version = Elegida;
        return !Elegida.isEmpty();
    }
    QStringList Titulos, Lineas, Estados2, Ofrecidas;
    QString Elegida;
};

} // namespace upgradetest
