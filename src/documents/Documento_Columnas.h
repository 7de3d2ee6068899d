#pragma once
// Reading and writing the columns of a journal record (header or line).
//
// Each record walks its columns once, in field order, through a visitor
// (`Columnas(V&)`); the reader, the writer and the partial writer are the
// visitors here. A column names the journal tables that have it: a column of
// all four tables is required in a strict load and on every write, any other
// is addressed with the table layer's optional mark (a missing one reads as
// its default and is skipped on write).
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"

#include <QString>

namespace db {
class TDataSet;
class TField;
} // namespace db

namespace talvex {
class TEstructura;
}

namespace talvex::DocumentoColumnas {

// The journal tables that have a column.
enum TTablas : int { tbPre = 1, tbPed = 2, tbAlb = 4, tbFac = 8, tbTodas = 15, tbPPA = 7 };
// Bit of a journal; 0 for dd_Unknow.
int Diario_Bit(Datos::TDatosDiario Diario);

// The groups a partial save writes; gNinguno is never written partially.
enum TGrupo : int {
    gNinguno = 0,
    gAcabados = 1,
    gMetrosMano = 2,
    gCostes = 4,
    gImportesYDtos = 8,
    gOkCalc = 16,
};

// The literal that addresses a column: with the optional mark unless the
// column is required (in every table, and Estricto).
QString Literal(const QString& Columna, int Tablas, bool Estricto);

// The field of a column, nullptr when the table lacks it.
db::TField* CampoSiExiste(db::TDataSet* Tabla, const QString& Columna);

// Reads every column into its field; a missing optional column gives its
// "missing" default. Estricto: columns of all four tables are required.
class TLector {
public:
    TLector(db::TDataSet* Tabla, bool Estricto) : FTabla(Tabla), FEstricto(Estricto) {}

    void Texto(const QString& Col, int Tablas, QString& Valor, TGrupo = gNinguno);
    void Entero(const QString& Col, int Tablas, int& Valor, int Defecto = 0, TGrupo = gNinguno);
    void Doble(const QString& Col, int Tablas, double& Valor, TGrupo = gNinguno);
    void Logico(const QString& Col, int Tablas, bool& Valor, TGrupo = gNinguno);
    void Fecha(const QString& Col, int Tablas, General::TDateTime& Valor, TGrupo = gNinguno);
    template <class E>
    void Enum(const QString& Col, int Tablas, E& Valor, int Defecto, E (*Rango)(int), TGrupo g = gNinguno)
    {
        int v = 0;
        Entero(Col, Tablas, v, Defecto, g);
        Valor = Rango(v);
    }

private:
    db::TDataSet* FTabla;
    bool FEstricto;
};

// Writes the columns of the chosen groups (every column when Grupos is -1)
// into the current record, which the caller has put in edit or insert state.
class TEscritor {
public:
    TEscritor(db::TDataSet* Tabla, int Grupos) : FTabla(Tabla), FGrupos(Grupos) {}

    void Texto(const QString& Col, int Tablas, const QString& Valor, TGrupo g = gNinguno);
    void Entero(const QString& Col, int Tablas, int Valor, int = 0, TGrupo g = gNinguno);
    void Doble(const QString& Col, int Tablas, double Valor, TGrupo g = gNinguno);
    void Logico(const QString& Col, int Tablas, bool Valor, TGrupo g = gNinguno);
    void Fecha(const QString& Col, int Tablas, General::TDateTime Valor, TGrupo g = gNinguno);
    template <class E>
    void Enum(const QString& Col, int Tablas, E Valor, int, E (*)(int), TGrupo g = gNinguno)
    {
        Entero(Col, Tablas, int(Valor), 0, g);
    }

private:
    bool escribe(TGrupo g) const { return FGrupos == -1 || (int(g) & FGrupos) != 0; }
    db::TDataSet* FTabla;
    int FGrupos;
};

// Clears a field to null.
void LimpiaCampo(db::TField* Campo);
// Raises "No se ha podido guardar" and what the column keeps ("la
// estructura"): a record must not be posted with a blob that was meant to be
// written and was not.
[[noreturn]] void BlobNoGuardado(const QString& Col);

// Writes a blob column when the table has it: the owned object's blob when
// Guarda, else the column cleared to null.
// The owned object writes its blob; the structure's writer has its own name.
template <class O>
bool GuardaObjeto(const O& Objeto, db::TField* f)
{
    return Objeto.SaveTo_BlobField(f);
}
bool GuardaObjeto(const TEstructura& Objeto, db::TField* f);

template <class O>
void GuardaBlob(db::TDataSet* Tabla, const QString& Col, const O& Objeto, bool Guarda)
{
    db::TField* f = CampoSiExiste(Tabla, Col);
    if (!f)
        return;
    if (!Guarda)
        LimpiaCampo(f);
    else if (!GuardaObjeto(Objeto, f))
        BlobNoGuardado(Col);
}

} // namespace talvex::DocumentoColumnas
