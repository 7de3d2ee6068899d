#pragma once
// TDatos_VidrioVid: a glass article, the record stored in the blob DATOS of a
// row of VIDRIOS.  Loaded on demand, never cached.
//
// Stored form: a binary record "TalvexVidrioVidrio", version 3 written;
// versions 1 and 2 are read too.  Reading is all or nothing: a foreign,
// damaged or short record leaves the glass cleared with Ok False.
//
// Writers report failure (False) instead of storing what the reader would
// refuse: a text over 4,096 characters, a thickness outside 0..65,535, a
// spacer count outside a 16-bit signed number, a table of more than 65,535
// steps.  SaveToDatabase then cancels the row and raises the message.
#include "catalogue/Datos_Vidrio_Tramos.h"

#include <QByteArray>
#include <QString>

class TDatos_VidrioFam;

namespace db {
class TField;
}

class TDatos_VidrioVid : public TDatos_Vidrio_TablasTramos {
public:
    // Longest text the reader of a blob accepts.
    static constexpr int kMaxLenStr = 4096;

    TDatos_VidrioVid();
    ~TDatos_VidrioVid();

    void Clear();
    // True when the record was read completely from a stored blob.
    bool Ok() const { return FOk; }

    TALVEX_VIDRIO_PROPIEDAD(QString, Codigo)
    TALVEX_VIDRIO_PROPIEDAD(QString, Nombre)
    TALVEX_VIDRIO_PROPIEDAD(QString, Familia)
#define TALVEX_VIDRIOVID_VALOR(Tipo, Nombre) TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)
#define TALVEX_VIDRIOVID_COSTE(Nombre) TALVEX_VIDRIO_PROPIEDAD(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_VALOR)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_COSTE)
#undef TALVEX_VIDRIOVID_VALOR
#undef TALVEX_VIDRIOVID_COSTE
    TALVEX_VIDRIO_PROPIEDAD(QString, Observaciones)
    TALVEX_VIDRIO_PROPIEDAD(QString, Notas)
    TALVEX_VIDRIO_PROPIEDAD(QString, UltUsuario)
    TALVEX_VIDRIO_PROPIEDAD(QString, UltCuando)

    // The fix-up before writing: a glass has none.
    void AutoCheck() {}
    // Whether the record can be written as it is (see the header comment).
    bool Almacenable() const;

    void LoadFrom_FileBinary(talvex::TFileBinary* Fichero);
    // Appends version 3; False, and nothing appended, when the record cannot
    // be stored or Fichero is missing.
    bool SaveTo_FileBinary(talvex::TFileBinary* Fichero);
    void LoadFrom_Bytes(const QByteArray& Bytes);
    bool SaveTo_Bytes(QByteArray& Bytes);
    void LoadFrom_BlobField(db::TField* Field);
    // False when Field is not a blob of an open dataset or the record cannot
    // be stored; the field is then left as it was.
    bool SaveTo_BlobField(db::TField* Field);
    // Writes the record into the current row of VIDRIOS (a new row when Add)
    // and posts it.  When the record cannot be stored the row is cancelled
    // and the message abort raised; errors of the table layer go on.
    void SaveToDatabase(bool Add);

    // Takes over every value the family fixes (its _Has flags); a step table
    // is replaced whole.  Code, name, family, texts and stamp never change.
    void UpdateFromFamilia(const TDatos_VidrioFam* DatosFam);

private:
    // Reads the stored form; the silent abort on the first bad value.
    void lee(talvex::TFileBinary& f);

    bool FOk = false;
    QString FCodigo, FNombre, FFamilia;
#define TALVEX_VIDRIOVID_CAMPO(Tipo, Nombre) Tipo F##Nombre{};
#define TALVEX_VIDRIOVID_CAMPO_COSTE(Nombre) double F##Nombre = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_CAMPO)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_CAMPO_COSTE)
#undef TALVEX_VIDRIOVID_CAMPO
#undef TALVEX_VIDRIOVID_CAMPO_COSTE
    QString FObservaciones, FNotas, FUltUsuario, FUltCuando;
};
