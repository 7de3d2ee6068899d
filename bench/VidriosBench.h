// The glasses of a data folder as their records hold them, read apart from
// the code the glass benchmarks time: the folder's VIDRIOS table opened on
// its own, read only, walked in record order and each record's data read.
#pragma once

#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralTable_Files.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace talvex::bench {

struct TVidrioLeido {
    QString Familia;
    double Coste_M2 = 0;
};

// Code -> family and base cost of every glass of the folder.
inline QHash<QString, TVidrioLeido> VidriosLeidos(const QString& carpeta)
{
    QHash<QString, TVidrioLeido> r;
    auto t = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("VIDRIOS"), QString(), QString(), false, true, false,
                                      {QStringLiteral("DATOS")});
    for (t->First(); !t->Eof(); t->Next()) {
        TDatos_VidrioVid v;
        v.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
        r.insert(t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(),
                 {t->FieldByName(QStringLiteral("FAMILIA"))->AsString().trimmed(), v.Coste_M2()});
    }
    t->Close();
    return r;
}

// How many glasses of the folder are of family `familia`.
inline int VidriosDeFamiliaLeidos(const QString& carpeta, const QString& familia)
{
    int n = 0;
    for (const TVidrioLeido& v : VidriosLeidos(carpeta))
        n += v.Familia == familia;
    return n;
}

} // namespace talvex::bench
