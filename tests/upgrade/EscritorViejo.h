#pragma once
// Test-side writer of data folders of older versions: each table the upgrade
// converts is written in the layout of that version, taken from the fields
// the upgrade's steps read (today's declaration, less the fields a step
// adds, plus the old fields it reads in that version's band).  No bytes are
// typed by hand: the tables are made by the engine from those field lists.
#include "UpgradeTestSupport.h"

#include "CamposViejos.h"
#include "upgrade/Actualizar.h"

namespace upgradetest {

// The tables the writer gives old layouts.
inline const QStringList& TablasViejas()
{
    static const QStringList t = {"CONFIGUR", "USUARIOS", "OPERARIO", "CONCEPTO", "PROVEEDO", "CLIENTES",
                                  "MATELIBR", "MATELIB2", "VIDRIOS", "VIDRIOSFAM", "ACCESORI", "ESTRUCTU"};
    return t;
}

// The folder of a version: a first start's tables, those above rewritten
// empty in their old layouts (index tag COD on CODIGO), the configuration
// record copied over with VERSION.
inline void EscribeCarpetaVieja(const QString& carpeta, const QString& version)
{
    CopiaCarpeta(Plantilla(), carpeta);
    for (const QString& t : TablasViejas()) {
        const QString ruta = QDir(carpeta).filePath(Declaracion(t).Fichero);
        GeneralTable::Tabla_BorraFicheros(ruta);
        const QStringList campos = CamposViejos(t, version);
        if (campos.isEmpty())
            continue;
        const bool conCodigo = campos.join(QLatin1Char('|')).contains(QLatin1String("CODIGO    ;"));
        GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos,
                                               conCodigo ? QStringList{QStringLiteral("COD; CODIGO")} : QStringList());
    }
    Anyade(carpeta, QStringLiteral("CONFIGUR"), {{{QStringLiteral("VERSION"), version}}});
    EscribeDiariosViejos(carpeta, version);
}

} // namespace upgradetest
