/*
 * Holds one glass family as a set of values, each with a flag that says whether the family defines
 * it, and turns it into a binary record and back. escribe writes only the newest layout, while lee
 * accepts three and brings the older two into the same fields. Clear and AutoCheck go through the
 * fields with macro lists, but lee, escribe and Almacenable name them by hand, so a new field has
 * to be added in each of those. The byte order in lee and escribe is the format itself and must
 * stay in step.
 */
#include "catalogue/vidrios/Datos_VidrioFam.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"
#include "store/Data.h"

#include <limits>

using talvex::TFileBinary;
namespace VidTramos = Datos_Vidrio_Tramos;

namespace {

const QString kFirmaFamilia = QStringLiteral("TalvexVidrioFamilia");
// The version escribe stamps. A new layout needs a higher number here, a wider range check in lee
// and a branch of its own there.
constexpr quint8 kVersionFamilia = 3;
// The longest text a String holds.
constexpr int kMaxLenStrFamilia = std::numeric_limits<qint16>::max();

} // namespace

// Clear gives a new object the same state as a cleared one: flags off and values at their
// defaults.
TDatos_VidrioFam::TDatos_VidrioFam() { Clear(); }

TDatos_VidrioFam::~TDatos_VidrioFam() = default;

void TDatos_VidrioFam::Clear()
{
    ClearComunes();
// The field lists call this once for each name, pasting it into the member and its flag: for Peso
// it resets FPeso_Has and FPeso.
#define TALVEX_VIDRIOFAM_LIMPIA(Tipo, Nombre)                                                           \
    F##Nombre##_Has = false;                                                                            \
    F##Nombre = Tipo{};
// The cost list passes only a name, so this adapter adds the type double before using the same
// macro.
#define TALVEX_VIDRIOFAM_LIMPIA_COSTE(Nombre) TALVEX_VIDRIOFAM_LIMPIA(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOFAM_LIMPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOFAM_LIMPIA_COSTE)
#undef TALVEX_VIDRIOFAM_LIMPIA
#undef TALVEX_VIDRIOFAM_LIMPIA_COSTE
    FTramos_Has.fill(false);
    ClearTramos();
}

void TDatos_VidrioFam::AutoCheck()
{
// Puts a value whose flag is off back to its default and leaves the flags alone. A weight of 20
// with FPeso_Has false becomes 0, so no leftover value stays behind an unset flag.
#define TALVEX_VIDRIOFAM_AUTOCHECK(Tipo, Nombre)                                                        \
    if (!F##Nombre##_Has)                                                                               \
        F##Nombre = Tipo{};
#define TALVEX_VIDRIOFAM_AUTOCHECK_COSTE(Nombre) TALVEX_VIDRIOFAM_AUTOCHECK(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOFAM_AUTOCHECK)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOFAM_AUTOCHECK_COSTE)
#undef TALVEX_VIDRIOFAM_AUTOCHECK
#undef TALVEX_VIDRIOFAM_AUTOCHECK_COSTE
    for (size_t i = 0; i < FTramos.size(); ++i)
        if (!FTramos_Has[i])
            FTramos[i].clear();
}

bool TDatos_VidrioFam::Almacenable() const
{
    // The three integers are the ones escribe narrows to 16 bits. Without a range check a
    // thickness of 70000 would be stored as 4464. The reals are the ten that escribe writes as
    // Double.
    return Caben({&FProveedor, &FReagrupamiento}, kMaxLenStrFamilia, FEspesorTotal, FEspesorVidrio,
                 FCoste_M_IntercalarioUds)
           && talvex::CatalogoBlobs::RealesValidos({FPeso, FTransmitancia, FCoste_M2, FCoste_M2_Minimo, FCoste_M2_MultiplosHor,
                           FCoste_M2_MultiplosVer, FCoste_RecargoEnergetico, FCoste_M_Pulido, FCoste_M_Biselado,
                           FCoste_M_Intercalario});
}

void TDatos_VidrioFam::lee(TFileBinary& f)
{
    const QString firma = f.Read_String();
    const int version = f.Read_Byte();
    // The signature and version sit in locals until here, so a foreign record is refused before
    // any field of the object changes.
    General::AbortIf(firma != kFirmaFamilia || version < 1 || version > 3);
    FCodigo = f.Read_String();
    FNombre = f.Read_String();
    FProveedor_Has = f.Read_Boolean();
    FProveedor = f.Read_String();
    FReagrupamiento_Has = f.Read_Boolean();
    FReagrupamiento = f.Read_String();
    FEspesorTotal_Has = f.Read_Boolean();
    FEspesorTotal = f.Read_Word();
    FEspesorVidrio_Has = f.Read_Boolean();
    FEspesorVidrio = f.Read_Word();
    FPeso_Has = f.Read_Boolean();
    FPeso = talvex::CatalogoBlobs::LeeReal(f);
    FTransmitancia_Has = f.Read_Boolean();
    FTransmitancia = talvex::CatalogoBlobs::LeeReal(f);
    // A flag and a Double.
    auto par = [&f](bool& has, double& valor) {
        has = f.Read_Boolean();
        valor = talvex::CatalogoBlobs::LeeReal(f);
    };
    // Same order as escribe. This is the only branch that reads the spacer costs; the other two
    // leave those fields as they were before the call.
    if (version == 3) {
        par(FCoste_M2_Has, FCoste_M2);
        par(FCoste_M2_Minimo_Has, FCoste_M2_Minimo);
        par(FCoste_M2_MultiplosHor_Has, FCoste_M2_MultiplosHor);
        par(FCoste_M2_MultiplosVer_Has, FCoste_M2_MultiplosVer);
        par(FCoste_RecargoEnergetico_Has, FCoste_RecargoEnergetico);
        par(FCoste_M_Pulido_Has, FCoste_M_Pulido);
        par(FCoste_M_Biselado_Has, FCoste_M_Biselado);
        par(FCoste_M_Intercalario_Has, FCoste_M_Intercalario);
        FCoste_M_IntercalarioUds_Has = f.Read_Boolean();
        FCoste_M_IntercalarioUds = f.Read_Smallint();
        // Tables are stored by array position, so the order of the TDatos_Vidrio_Tramo values is
        // part of the format.
        for (size_t i = 0; i < FTramos.size(); ++i) {
            FTramos_Has[i] = f.Read_Boolean();
            VidTramos::Lee(f, FTramos[i]);
        }
    } else if (version == 2) {
        // In this layout the energy surcharge comes before the area costs, not after the multiples
        // as in version 3.
        par(FCoste_RecargoEnergetico_Has, FCoste_RecargoEnergetico);
        par(FCoste_M2_Has, FCoste_M2);
        par(FCoste_M2_Minimo_Has, FCoste_M2_Minimo);
        par(FCoste_M2_MultiplosHor_Has, FCoste_M2_MultiplosHor);
        // One stored flag serves both multiples, so the vertical one copies it and only its value
        // is read.
        FCoste_M2_MultiplosVer_Has = FCoste_M2_MultiplosHor_Has;
        FCoste_M2_MultiplosVer = talvex::CatalogoBlobs::LeeReal(f);
        par(FCoste_M_Pulido_Has, FCoste_M_Pulido);
        par(FCoste_M_Biselado_Has, FCoste_M_Biselado);
        // Every old step is kept, whatever the table's flag.
        for (TDatos_Vidrio_Tramo t : {vtr_M2_M2, vtr_M2_M, vtr_M_Pulido, vtr_M_Biselado}) {
            FTramos_Has[size_t(t)] = f.Read_Boolean();
            // This reader is not given the flag, whereas LeePares in the version 1 branch is.
            VidTramos::LeeAntigua(f, Tramos(t));
        }
    } else {
        par(FCoste_RecargoEnergetico_Has, FCoste_RecargoEnergetico);
        par(FCoste_M2_Has, FCoste_M2);
        par(FCoste_M2_Minimo_Has, FCoste_M2_Minimo);
        FCoste_M2_MultiplosHor_Has = f.Read_Boolean();
        FCoste_M2_MultiplosVer_Has = FCoste_M2_MultiplosHor_Has;
        // The marker for equal multiples comes before both numbers, so it is kept here and applied
        // at the end of the branch.
        const bool mismoMultiplo = f.Read_Boolean();
        FCoste_M2_MultiplosHor = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosVer = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Pulido_Has = f.Read_Boolean();
        // Read only to move past it. This flag and the Double two lines down have no field here,
        // but skipping either would shift each later read.
        f.Read_Boolean();
        FCoste_M_Pulido = talvex::CatalogoBlobs::LeeReal(f);
        f.Read_Double();
        // The first record kept two tables: by area, and on polished edges
        // (a glass of the same age keeps its second one by sides instead).
        FTramos_Has[vtr_M2_M2] = f.Read_Boolean();
        VidTramos::LeePares(f, Tramos(vtr_M2_M2), FTramos_Has[vtr_M2_M2]);
        FTramos_Has[vtr_M_Pulido] = f.Read_Boolean();
        // Another flag with no field, consumed to reach the pairs that follow.
        f.Read_Boolean();
        VidTramos::LeePares(f, Tramos(vtr_M_Pulido), FTramos_Has[vtr_M_Pulido]);
        // A further list of pairs is still in the record. It is read into a throwaway so that
        // LeeCierre starts at the right byte.
        TDatos_Vidrio_CosteTramo_Etos descartados;
        VidTramos::LeePares(f, descartados, false);
        // With a horizontal multiple of 10, a stored vertical one of 5 and the marker on, both end
        // up as 10.
        if (mismoMultiplo)
            FCoste_M2_MultiplosVer = FCoste_M2_MultiplosHor;
    }
    // Shared by the three layouts, so each branch must stop exactly where the closing part begins.
    LeeCierre(f);
}

void TDatos_VidrioFam::escribe(TFileBinary& f) const
{
    f.Write_String(kFirmaFamilia);
    // A family read from version 1 or 2 is therefore written back as version 3.
    f.Write_Byte(kVersionFamilia);
    f.Write_String(FCodigo);
    f.Write_String(FNombre);
    f.Write_Boolean(FProveedor_Has);
    f.Write_String(FProveedor);
    f.Write_Boolean(FReagrupamiento_Has);
    f.Write_String(FReagrupamiento);
    f.Write_Boolean(FEspesorTotal_Has);
    // The cast keeps only the low 16 bits without complaint; Almacenable is where the range is
    // looked at.
    f.Write_Word(quint16(FEspesorTotal));
    f.Write_Boolean(FEspesorVidrio_Has);
    f.Write_Word(quint16(FEspesorVidrio));
    // Writes the flag and then the value, the order in which lee takes them. The value is written
    // even when the flag is off, so the record has the same fields in each case.
    auto par = [&f](bool has, double valor) {
        f.Write_Boolean(has);
        f.Write_Double(valor);
    };
    par(FPeso_Has, FPeso);
    par(FTransmitancia_Has, FTransmitancia);
    par(FCoste_M2_Has, FCoste_M2);
    par(FCoste_M2_Minimo_Has, FCoste_M2_Minimo);
    par(FCoste_M2_MultiplosHor_Has, FCoste_M2_MultiplosHor);
    par(FCoste_M2_MultiplosVer_Has, FCoste_M2_MultiplosVer);
    par(FCoste_RecargoEnergetico_Has, FCoste_RecargoEnergetico);
    par(FCoste_M_Pulido_Has, FCoste_M_Pulido);
    par(FCoste_M_Biselado_Has, FCoste_M_Biselado);
    par(FCoste_M_Intercalario_Has, FCoste_M_Intercalario);
    f.Write_Boolean(FCoste_M_IntercalarioUds_Has);
    f.Write_Smallint(qint16(FCoste_M_IntercalarioUds));
    // No table count is stored. lee loops over its own FTramos.size(), so changing the size of
    // that array changes the layout.
    for (size_t i = 0; i < FTramos.size(); ++i) {
        f.Write_Boolean(FTramos_Has[i]);
        VidTramos::Escribe(f, FTramos[i]);
    }
    EscribeCierre(f);
}

void TDatos_VidrioFam::SaveToDatabase(bool Add)
{
    // Must come before the next line, which takes the address of a table inside Data.
    General::RaiseParamErrorIf(!Data, QStringLiteral("TDatos_VidrioFam.SaveToDatabase"), QStringLiteral("Data=nil"));
    db::TDataSet* t = &Data->VidriosFam;
    GuardaEnTabla(t, Add, QStringLiteral("Familias de vidrios"), QStringLiteral("de la familia de vidrios "), nullptr);
}
