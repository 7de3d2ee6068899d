// talvex-prueba-chequeo CARPETA_DATOS: runs the internal check of the
// maintenance menu on a data folder without windows, as the data upgrade runs
// it (every table reindexed, then the relations between documents rebuilt),
// and tells whether it changed any record of the eight journal tables: every
// record, deleted ones too, is read before and after by its record number.
// Exit codes: 0 nothing to change; 1 the check changed something (each
// record named on standard error) or could not run; 2 wrong arguments.
// scripts/road.sh runs it on the folder its walk leaves.
#include "documents/Utilidad_Chequeo.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_System.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cstdio>

using namespace talvex;

namespace {

// Record number → the deleted mark ("*") and each stored field's value, by
// field name.
using TFoto = QMap<int, QMap<QString, QString>>;

TFoto foto(GeneralApollo::TApolloTable2& t)
{
    TFoto r;
    const int n = t.RecCount();
    for (int rec = 1; rec <= n; ++rec) {
        t.Go(rec);
        QMap<QString, QString>& fila = r[rec];
        fila.insert(QStringLiteral("*"), t.Deleted() ? QStringLiteral("borrado") : QString());
        for (int i = 0; i < t.FieldCount(); ++i) {
            const db::TField* f = t.Fields(i);
            if (!f->Calculated())
                fila.insert(f->FieldName(), f->IsBlob() ? QString::fromLatin1(f->AsBytes().toHex()) : f->AsString());
        }
    }
    return r;
}

// What changed in one record: "FIELD before → after", blobs by name only.
QStringList cambios(const QMap<QString, QString>& antes, const QMap<QString, QString>& despues)
{
    QStringList r;
    for (auto c = despues.cbegin(); c != despues.cend(); ++c)
        if (antes.value(c.key()) != c.value())
            r << (c.value().size() > 40 ? c.key() : QStringLiteral("%1 \"%2\" → \"%3\"")
                                                         .arg(c.key(), antes.value(c.key()), c.value()));
    return r;
}

std::vector<GeneralApollo::TApolloTable2*> diarios(TData& d)
{
    return {&d.Presupue, &d.Presupu1, &d.Pedidos, &d.Pedidos1, &d.Albarane, &d.Albaran1, &d.Facturas, &d.Factura1};
}

std::vector<TFoto> fotos(TData& d)
{
    d.AbreTodas();
    std::vector<TFoto> r;
    for (GeneralApollo::TApolloTable2* t : diarios(d))
        r.push_back(foto(*t));
    d.CierraTodas();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || !QFileInfo(args[1]).isDir()) {
        std::fputs("Uso: talvex-prueba-chequeo CARPETA_DATOS\n", stderr);
        return 2;
    }
    const QString carpeta = QDir(args[1]).absolutePath();
    try {
        General::Initialize();
        General::Folder_SetExe(carpeta);
        TData data(carpeta);
        data.SetClavePerfiles(TData::ClavePerfilesDeIni(QDir(carpeta).filePath(QStringLiteral("TALVEX.INI"))));
        const std::vector<TFoto> antes = fotos(data);
        Utilidad_Chequeo::Procesa(data, uco_Chequeo, nullptr);
        const std::vector<TFoto> despues = fotos(data);
        int cambiados = 0;
        const auto tablas = diarios(data);
        for (size_t i = 0; i < tablas.size(); ++i) {
            const QString nombre = QFileInfo(tablas[i]->TableName()).completeBaseName();
            for (auto r = despues[i].cbegin(); r != despues[i].cend(); ++r) {
                const QStringList c = antes[i].contains(r.key()) ? cambios(antes[i].value(r.key()), r.value())
                                                                 : QStringList{QStringLiteral("nuevo")};
                if (c.isEmpty())
                    continue;
                ++cambiados;
                std::fprintf(stderr, "%s, registro %d: %s\n", nombre.toLocal8Bit().constData(), r.key(),
                             c.join(QStringLiteral(", ")).toLocal8Bit().constData());
            }
        }
        if (cambiados) {
            std::fprintf(stderr, "talvex-prueba-chequeo: el chequeo interno ha cambiado %d registros\n", cambiados);
            return 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "talvex-prueba-chequeo: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvex-prueba-chequeo: %s\n", e.what());
        return 1;
    }
    std::printf("Chequeo interno sin cambios: %s\n", carpeta.toLocal8Bit().constData());
    return 0;
}
