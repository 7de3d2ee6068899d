#pragma once
// TDatos_VidrioFam: a glass family, the record stored in the blob DATOS of a
// row of VIDRIOSFAM.  For each value a glass can inherit, a flag (_Has) says
// whether the family fixes it; its glasses take the fixed values through
// TDatos_VidrioVid::UpdateFromFamilia.
//
// Stored form: a binary record "TalvexVidrioFamilia", version 3 written;
// versions 1 and 2 read.  AutoCheck (run before every write) empties every
// value whose flag is off.  Reading is all or nothing; the values read are not
// passed through AutoCheck.  Writers report failure as the glass's do.
#include "catalogue/vidrios/Datos_Vidrio_Registro.h"

#include <QString>

class TDatos_VidrioFam : public TDatos_Vidrio_Registro {
public:
    TDatos_VidrioFam();
    ~TDatos_VidrioFam();

    void Clear() override;

#define TALVEX_VIDRIOFAM_VALOR(Tipo, Nombre)                                                            \
    TALVEX_VIDRIO_PROPIEDAD(bool, Nombre##_Has)                                                         \
    TALVEX_VIDRIO_PROPIEDAD(Tipo, Nombre)
#define TALVEX_VIDRIOFAM_COSTE(Nombre) TALVEX_VIDRIOFAM_VALOR(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOFAM_VALOR)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOFAM_COSTE)
#undef TALVEX_VIDRIOFAM_VALOR
#undef TALVEX_VIDRIOFAM_COSTE

    // Whether the family fixes a step table.
    bool Tramos_Has(TDatos_Vidrio_Tramo t) const { return FTramos_Has[size_t(t)]; }
    void SetTramos_Has(TDatos_Vidrio_Tramo t, bool v) { FTramos_Has[size_t(t)] = v; }
#define TALVEX_VIDRIOFAM_TRAMO_HAS(Nombre, T)                                                           \
    bool Nombre##_Has() const { return FTramos_Has[T]; }                                                \
    void Set##Nombre##_Has(bool v) { FTramos_Has[T] = v; }
    TALVEX_VIDRIO_TRAMOS(TALVEX_VIDRIOFAM_TRAMO_HAS)
#undef TALVEX_VIDRIOFAM_TRAMO_HAS

    // Every value whose flag is off becomes empty, 0 or an empty table.
    void AutoCheck() override;
    bool Almacenable() const override;

    // Writes the record into the current row of VIDRIOSFAM (a new row when
    // Add) and posts it; as TDatos_VidrioVid::SaveToDatabase.
    void SaveToDatabase(bool Add);

protected:
    void lee(talvex::TFileBinary& f) override;
    // Version 3.
    void escribe(talvex::TFileBinary& f) const override;
    // Texts are read without a limit of their own: what a String holds.
    int maxLenStr() const override { return 0; }

private:
#define TALVEX_VIDRIOFAM_CAMPO(Tipo, Nombre)                                                            \
    bool F##Nombre##_Has = false;                                                                       \
    Tipo F##Nombre{};
#define TALVEX_VIDRIOFAM_CAMPO_COSTE(Nombre) TALVEX_VIDRIOFAM_CAMPO(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOFAM_CAMPO)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOFAM_CAMPO_COSTE)
#undef TALVEX_VIDRIOFAM_CAMPO
#undef TALVEX_VIDRIOFAM_CAMPO_COSTE
    std::array<bool, kVidrioTramos> FTramos_Has{};
};
