#pragma once
// The data module: one table object per table of the program (38), each with
// its read-only twin ("AUX", none for KorvaData) and two data sources ("DS"
// on the table, "DSA" on the twin), bound to the declared layouts of
// Data_Schema.  Nothing is opened on construction.
//
//   Data->Perfiles           the table (GeneralApollo::TApolloTable2)
//   Data->PerfilesAUX        its read-only twin (lookups, existence checks)
//   Data->PerfilesDS / DSA   the data sources
//   Data->AbreTodas()        opens every table (and twin) in catalogue order
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/DataSource.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace DataSchema {
struct TTabla;
}

// Tables with a twin, in catalogue order (KorvaData, second in the catalogue,
// has none and is declared apart).
#define TALVEX_DATA_TABLAS_CON_GEMELA(X)                                                                   \
    X(Configur) X(Usuarios) X(Paises) X(Ivas) X(Formaspa) X(Acabados) X(Series) X(Reagrupa) X(Subutili)    \
    X(Operario) X(Concepto) X(Proveedo) X(Clientes) X(MateLibr) X(MateLib2) X(Cajones) X(Paneles)          \
    X(Paneles2) X(Vidrios) X(VidriosFam) X(Barrotil) X(Barroti2) X(Accesori) X(Accesor2) X(Perfiles)       \
    X(Tabjunqu) X(Lamas) X(Frailero) X(Estructu) X(Presupue) X(Presupu1) X(Pedidos) X(Pedidos1)             \
    X(Albarane) X(Albaran1) X(Facturas) X(Factura1)

class TData {
public:
    // CarpetaDatos: the data folder (empty: General::Folder_Exe()).
    explicit TData(const QString& CarpetaDatos = QString());
    ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    // The data path of every table (alias "TALVEX").
    db::TApolloDatabase Database;

#define TALVEX_DATA_MIEMBROS(N)                                                                             \
    db::TApolloTable N##AUX{QStringLiteral(#N "AUX")};                                                      \
    GeneralApollo::TApolloTable2 N{QStringLiteral(#N)};                                                     \
    db::TDataSource N##DS{&N, QStringLiteral(#N "DS")};                                                     \
    db::TDataSource N##DSA{&N##AUX, QStringLiteral(#N "DSA")};
    TALVEX_DATA_TABLAS_CON_GEMELA(TALVEX_DATA_MIEMBROS)
#undef TALVEX_DATA_MIEMBROS
    GeneralApollo::TApolloTable2 KorvaData{QStringLiteral("KorvaData")};

    QString CarpetaDatos() const { return Database.DataPath(); }
    void SetCarpetaDatos(const QString& carpeta);

    // The profiles table password (a setting; see ClavePerfilesDefecto).
    const QByteArray& ClavePerfiles() const { return FClavePerfiles; }
    void SetClavePerfiles(const QByteArray& clave);
    // The password the profiles table has always been encrypted with; the
    // default of the setting.
    static QByteArray ClavePerfilesDefecto();
    // The setting as TALVEX.INI holds it ([TABLAS] CLAVEPERFILES), else the default.
    static QByteArray ClavePerfilesDeIni(const QString& ficheroIni);

    // The 38 tables in catalogue order, and their declarations.
    const std::vector<GeneralApollo::TApolloTable2*>& Tablas() const { return FTablas; }
    GeneralApollo::TApolloTable2* Tabla(const QString& componente) const;
    static const DataSchema::TTabla& Declaracion(const GeneralApollo::TApolloTable2* tabla);

    // Opens every table (nested opens) in catalogue order; on a failure the
    // tables opened so far are closed again and the error goes on.
    void AbreTodas();
    // Closes every table whatever its open count.
    void CierraTodas();

    // The first data or memo file of the start-up check that does not exist,
    // in catalogue order (full path); empty when all are there.
    QString FicheroQueFalta() const;
    // Raises "No existe el fichero:" with the file's path as it is on disk (a
    // folder in capitals would name another one) when one is missing.
    void ComprobarFicheros() const;

private:
    void DataCreate();
    static void AjustaCampos(GeneralApollo::TApolloTable2* tabla);

    std::vector<GeneralApollo::TApolloTable2*> FTablas;
    QByteArray FClavePerfiles;
};

// The single data module of the run (nullptr until one is created; the first
// TData created registers itself).
extern TData* Data;
