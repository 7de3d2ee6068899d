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
#include "catalogue/vidrios/Datos_Vidrio_Registro.h"

#include <QString>

class TDatos_VidrioFam;

class TDatos_VidrioVid : public TDatos_Vidrio_Registro {
public:
    // Longest text the reader of a blob accepts.
    static constexpr int kMaxLenStr = 4096;

    TDatos_VidrioVid();
    ~TDatos_VidrioVid();

    void Clear() override;

    TALVEX_VIDRIO_PROPIEDAD(QString, Familia)
#define TALVEX_VIDRIOVID_VALOR(Tipo, Nombre) TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)
#define TALVEX_VIDRIOVID_COSTE(Nombre) TALVEX_VIDRIO_PROPIEDAD(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_VALOR)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_COSTE)
#undef TALVEX_VIDRIOVID_VALOR
#undef TALVEX_VIDRIOVID_COSTE

    // The fix-up before writing: a glass has none.
    void AutoCheck() override {}
    // Whether the record can be written as it is (see the header comment).
    bool Almacenable() const override;

    // Writes the record into the current row of VIDRIOS (a new row when Add)
    // and posts it.  Any failure cancels the row and goes on to the caller; a
    // record that cannot be stored raises "No se han podido guardar los
    // datos del vidrio " + the code.
    void SaveToDatabase(bool Add);

    // Takes over every value the family fixes (its _Has flags); a step table
    // is replaced whole.  Code, name, family, texts and stamp never change.
    void UpdateFromFamilia(const TDatos_VidrioFam* DatosFam);

protected:
    void lee(talvex::TFileBinary& f) override;
    // Version 3.
    void escribe(talvex::TFileBinary& f) const override;
    int maxLenStr() const override { return kMaxLenStr; }

private:
    QString FFamilia;
#define TALVEX_VIDRIOVID_CAMPO(Tipo, Nombre) Tipo F##Nombre{};
#define TALVEX_VIDRIOVID_CAMPO_COSTE(Nombre) double F##Nombre = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_CAMPO)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_CAMPO_COSTE)
#undef TALVEX_VIDRIOVID_CAMPO
#undef TALVEX_VIDRIOVID_CAMPO_COSTE
};
