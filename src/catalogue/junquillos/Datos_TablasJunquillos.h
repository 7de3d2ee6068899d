#pragma once
// Glazing-bead tables: which bead, inner gasket and corner piece hold a glass
// or panel of a given thickness in a profile's rebate. A table's parameters
// (the rebate's spaces, the bead kinds offered, five lists of pieces with
// their widths) give its rows by Items_Calc; rows may also be edited by hand.
// Only the rows are consulted (TDatos_TablasJunquillos::Get).
//
// One record of TABJUNQU holds one table: code and name in fields, the whole
// table in the blob DATOS (binary record "TALVEX-TablaJunquillos", version 1).
// The reader is strict (codes of at most 13 characters, widths 0..999, at
// most 999 entries per list and 999 rows), so the writer refuses a table it
// could not read back instead of storing it.
//
// The program's tables live in DatosTablasJunquillos from load to exit; the
// start-up fills it with DatosTablasJunquillos->Load() after the tables are
// open, and the tables' edit forms call Load again after a save or delete.
#include "foundation/enums/Enums_Structure.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

// One inner gasket or one bead: the width it takes across the rebate.
struct TDatos_TablaJunquillos_Junquillo {
    double Espesor = 0;
    QString Codigo;
};
using TDatos_TablaJunquillos_Junta = TDatos_TablaJunquillos_Junquillo;

// One reducer: one or two bead codes.
struct TDatos_TablaJunquillos_Junquillo2 {
    double Espesor = 0;
    QString Codigo1;
    QString Codigo2;
};

// One row: the thickest glass (whole mm) that the pieces hold.
struct TDatos_TablaJunquillos_Item {
    Datos::TDatosEstructura_JunquillosExt TipoJunquillo = Datos::dejeUnknow;
    Datos::TDatosEstructura_Sellado TipoSellado = Datos::desUnknow;
    int Espesor = 0;
    QString Junquillo1;
    QString Junquillo2;
    QString JuntaInterna;
    QString Esquinero;
};

class TDatos_TablaJunquillos {
public:
    // Limits of the stored form.
    static constexpr int kMaxElementos = 999;
    static constexpr int kMaxLenCodigo = 13;
    static constexpr double kMaxEspesor = 999;

    TDatos_TablaJunquillos();
    ~TDatos_TablaJunquillos();
    TDatos_TablaJunquillos(const TDatos_TablaJunquillos&) = delete;
    TDatos_TablaJunquillos& operator=(const TDatos_TablaJunquillos&) = delete;

    void Clear();

    // Clears, then reads the blob; False (table cleared) unless the whole
    // record was read.
    bool LoadFrom_BlobField(db::TField* Field);
    // False when nothing was stored: not a byte blob, the record not in edit
    // state, or a table the reader would refuse (see PuedeGuardarse).
    bool SaveTo_BlobField(db::TField* Field) const;
    // Empty when the table can be stored and read back; otherwise why not.
    QString PuedeGuardarse() const;
    // Appends (Add) or edits the current record of TABJUNQU, sets its fields
    // and blob and posts. When the blob cannot be written the record is
    // cancelled and a message abort raised; engine errors cancel and go on.
    void SaveTo_Database(bool Add) const;

    int JuntasInternas_Index(double Espesor) const;
    int JuntasInternas_Add(double Espesor, const QString& Codigo);
    bool JuntasInternas_Edit(int Index, const QString& Codigo);
    bool JuntasInternas_Delete(int Index);
    int JunquillosRectosDeClipar_Index(double Espesor) const;
    int JunquillosRectosDeClipar_Add(double Espesor, const QString& Codigo);
    bool JunquillosRectosDeClipar_Edit(int Index, const QString& Codigo);
    bool JunquillosRectosDeClipar_Delete(int Index);
    int JunquillosCurvosDeClipar_Index(double Espesor) const;
    int JunquillosCurvosDeClipar_Add(double Espesor, const QString& Codigo);
    bool JunquillosCurvosDeClipar_Edit(int Index, const QString& Codigo);
    bool JunquillosCurvosDeClipar_Delete(int Index);
    int JunquillosCurvosDeGrapa_Index(double Espesor) const;
    int JunquillosCurvosDeGrapa_Add(double Espesor, const QString& Codigo);
    bool JunquillosCurvosDeGrapa_Edit(int Index, const QString& Codigo);
    bool JunquillosCurvosDeGrapa_Delete(int Index);
    int JunquillosReductores_Index(double Espesor) const;
    int JunquillosReductores_Add(double Espesor, const QString& Codigo1, const QString& Codigo2);
    bool JunquillosReductores_Edit(int Index, const QString& Codigo1, const QString& Codigo2);
    bool JunquillosReductores_Delete(int Index);

    int Items_Index(Datos::TDatosEstructura_JunquillosExt TipoJunquillo, Datos::TDatosEstructura_Sellado TipoSellado,
                    int Espesor) const;
    // Kept sorted by (kind, sealing, thickness), unique on them, at most 999.
    int Items_Add(Datos::TDatosEstructura_JunquillosExt TipoJunquillo, Datos::TDatosEstructura_Sellado TipoSellado,
                  int Espesor, const QString& Junquillo1, const QString& Junquillo2, const QString& JuntaInterna,
                  const QString& Esquinero);
    bool Items_Edit(int Index, const QString& Junquillo1, const QString& Junquillo2, const QString& JuntaInterna,
                    const QString& Esquinero);
    bool Items_Delete(int Index);
    // Recomputes every row from the parameters. Stops at 999 rows, the most
    // the table can store, and then returns the text that says so (empty when
    // every row fitted).
    QString Items_Calc();

    QString Codigo;
    QString Nombre;
    QString UltUsuario;
    QString UltCuando;
    double EspacioTotal = 0;
    double EspacioSilicona = 0;
    double EspacioJuntaExterna = 0;
    double EspacioJuntaFija = 0;
    QString Esquinero;
    std::array<bool, Datos::dejeReductor + 1> TiposDisponibles{};
    std::vector<TDatos_TablaJunquillos_Junta> JuntasInternas;
    std::vector<TDatos_TablaJunquillos_Junquillo> JunquillosRectosDeClipar;
    std::vector<TDatos_TablaJunquillos_Junquillo> JunquillosCurvosDeClipar;
    std::vector<TDatos_TablaJunquillos_Junquillo> JunquillosCurvosDeGrapa;
    std::vector<TDatos_TablaJunquillos_Junquillo2> JunquillosReductores;
    std::vector<TDatos_TablaJunquillos_Item> Items;

private:
    void leeBlob(TFileBinary& Blob);
    void escribeBlob(TFileBinary& Blob) const;
};

class TDatos_TablasJunquillos {
public:
    TDatos_TablasJunquillos() = default;
    ~TDatos_TablasJunquillos();
    TDatos_TablasJunquillos(const TDatos_TablasJunquillos&) = delete;
    TDatos_TablasJunquillos& operator=(const TDatos_TablasJunquillos&) = delete;

    void Clear();
    // Reads every record of TABJUNQU (on its read-only twin, in code order).
    // A record whose blob cannot be read stays as an empty table; the codes of
    // those records are returned so that the caller may tell the user.
    QStringList Load();

    int Tablas_Count() const { return int(Tablas.size()); }
    TDatos_TablaJunquillos* Tablas_Get(int Index) const;

    // The bead set of table Tabla for a glass of Espesor mm: the thinnest row
    // of the kind and sealing that holds it. When the table has no rows of
    // the kind with that sealing, the first bead kind it has rows for is used
    // (never for reducers) and returned in TipoJunquillo. False with empty
    // codes when no row serves.
    bool Get(const QString& Tabla, Datos::TDatosEstructura_JunquillosExt& TipoJunquillo,
             Datos::TDatosEstructura_Sellado TipoSellado, int Espesor, QString& Junquillo1, QString& Junquillo2,
             QString& JuntaInterna, QString& Esquinero) const;

    std::vector<std::unique_ptr<TDatos_TablaJunquillos>> Tablas;
};

// The program's glazing-bead tables (never null).
extern std::unique_ptr<TDatos_TablasJunquillos> DatosTablasJunquillos;

} // namespace talvex
