/*
 * Holds what is specific to a glass record: its stored layout, its row columns and the values it
 * takes from its family. The base class drives loading and saving and calls back into lee,
 * escribe, Almacenable and Clear. The reader and the writer agree only through the order of their
 * calls, so a field added to one must be added at the same place in the other, under a new
 * version. UpdateFromFamilia changes the record in memory; storing it takes a later save.
 */
#include "catalogue/vidrios/Datos_VidrioVid.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "store/Data.h"

using talvex::TFileBinary;
namespace VidTramos = Datos_Vidrio_Tramos;

namespace {

// First text of every record written; lee rejects a record that starts with anything else, so
// changing it makes the stored glasses unreadable.
const QString kFirmaVidrio = QStringLiteral("TalvexVidrioVidrio");
// Raising this is not enough by itself: lee compares with the literal 3, both in its range check
// and in its choice of layout.
constexpr quint8 kVersionVidrio = 3;

} // namespace

TDatos_VidrioVid::TDatos_VidrioVid() { Clear(); }

TDatos_VidrioVid::~TDatos_VidrioVid() = default;

void TDatos_VidrioVid::Clear()
{
    ClearComunes();
    FFamilia.clear();
// Tipo{} gives an empty text for QString and 0 for the numbers.
#define TALVEX_VIDRIOVID_LIMPIA(Tipo, Nombre) F##Nombre = Tipo{};
#define TALVEX_VIDRIOVID_LIMPIA_COSTE(Nombre) F##Nombre = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_LIMPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_LIMPIA_COSTE)
#undef TALVEX_VIDRIOVID_LIMPIA
#undef TALVEX_VIDRIOVID_LIMPIA_COSTE
    ClearTramos();
}

// Has to hold before escribe runs, because the casts there narrow silently: a thickness of 65,536
// would be stored as 0.
bool TDatos_VidrioVid::Almacenable() const
{
    return Caben({&FFamilia, &FProveedor, &FReagrupamiento}, kMaxLenStr, FEspesorTotal, FEspesorVidrio,
                 FCoste_M_IntercalarioUds)
           && talvex::CatalogoBlobs::RealesValidos({FPeso, FTransmitancia, FCoste_M2, FCoste_M2_Minimo, FCoste_M2_MultiplosHor,
                           FCoste_M2_MultiplosVer, FCoste_RecargoEnergetico, FCoste_M_Pulido, FCoste_M_Biselado,
                           FCoste_M_Intercalario});
}

// Expects a cleared record, since the table readers append and the older layouts leave some values
// unassigned. An abort halfway leaves fields already filled; LoadFrom_FileBinary clears them.
void TDatos_VidrioVid::lee(TFileBinary& f)
{
    const QString firma = f.Read_String();
    const int version = f.Read_Byte();
    General::AbortIf(firma != kFirmaVidrio || version < 1 || version > 3);
    FCodigo = f.Read_String();
    FNombre = f.Read_String();
    FFamilia = f.Read_String();
    FProveedor = f.Read_String();
    FReagrupamiento = f.Read_String();
    FEspesorTotal = f.Read_Word();
    FEspesorVidrio = f.Read_Word();
    FPeso = talvex::CatalogoBlobs::LeeReal(f);
    FTransmitancia = talvex::CatalogoBlobs::LeeReal(f);
    if (version == 3) {
        FCoste_M2 = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_Minimo = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosHor = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosVer = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_RecargoEnergetico = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Pulido = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Biselado = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Intercalario = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_IntercalarioUds = f.Read_Smallint();
        // Follows the order of TDatos_Vidrio_Tramo, which makes the order of that enum part of the
        // stored format.
        for (TDatos_Vidrio_CosteTramo_Etos& t : FTramos)
            VidTramos::Lee(f, t);
    } else if (version == 2) {
        // Version 2 puts the energy surcharge ahead of the base cost and holds no spacer cost,
        // count or table; those keep their cleared values.
        FCoste_RecargoEnergetico = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2 = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_Minimo = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosHor = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosVer = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Pulido = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M_Biselado = talvex::CatalogoBlobs::LeeReal(f);
        for (TDatos_Vidrio_Tramo t : {vtr_M2_M2, vtr_M2_M, vtr_M_Pulido, vtr_M_Biselado})
            VidTramos::LeeAntigua(f, Tramos(t));
    } else {
        FCoste_RecargoEnergetico = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2 = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_Minimo = talvex::CatalogoBlobs::LeeReal(f);
        // Read here but applied only after the tables, because both multiples are stored whatever
        // it says. With the flag on, 6 and 3 end up as 6 and 6.
        const bool mismoMultiplo = f.Read_Boolean();
        FCoste_M2_MultiplosHor = talvex::CatalogoBlobs::LeeReal(f);
        FCoste_M2_MultiplosVer = talvex::CatalogoBlobs::LeeReal(f);
        // Reads whose result is dropped still matter: they move the position on to the next value
        // kept.
        f.Read_Boolean();
        FCoste_M_Pulido = talvex::CatalogoBlobs::LeeReal(f);
        f.Read_Double();
        VidTramos::LeePares(f, Tramos(vtr_M2_M2), true);
        f.Read_Boolean();
        VidTramos::LeePares(f, Tramos(vtr_M2_M), true);
        // The third block of pairs is read only to reach the closing texts. A version 1 glass
        // therefore keeps just the two tables on the base cost, and its bevel and spacer costs
        // stay 0.
        TDatos_Vidrio_CosteTramo_Etos descartados;
        VidTramos::LeePares(f, descartados, false);
        if (mismoMultiplo)
            FCoste_M2_MultiplosVer = FCoste_M2_MultiplosHor;
    }
    LeeCierre(f);
}

// Mirrors the version 3 branch of lee call by call. It checks nothing itself; SaveTo_FileBinary
// has run Almacenable before.
void TDatos_VidrioVid::escribe(TFileBinary& f) const
{
    f.Write_String(kFirmaVidrio);
    f.Write_Byte(kVersionVidrio);
    f.Write_String(FCodigo);
    f.Write_String(FNombre);
    f.Write_String(FFamilia);
    f.Write_String(FProveedor);
    f.Write_String(FReagrupamiento);
    f.Write_Word(quint16(FEspesorTotal));
    f.Write_Word(quint16(FEspesorVidrio));
    f.Write_Double(FPeso);
    f.Write_Double(FTransmitancia);
    f.Write_Double(FCoste_M2);
    f.Write_Double(FCoste_M2_Minimo);
    f.Write_Double(FCoste_M2_MultiplosHor);
    f.Write_Double(FCoste_M2_MultiplosVer);
    f.Write_Double(FCoste_RecargoEnergetico);
    f.Write_Double(FCoste_M_Pulido);
    f.Write_Double(FCoste_M_Biselado);
    f.Write_Double(FCoste_M_Intercalario);
    f.Write_Smallint(qint16(FCoste_M_IntercalarioUds));
    for (const TDatos_Vidrio_CosteTramo_Etos& t : FTramos)
        VidTramos::Escribe(f, t);
    EscribeCierre(f);
}

void TDatos_VidrioVid::SaveToDatabase(bool Add)
{
    General::RaiseParamErrorIf(!Data, QStringLiteral("TDatos_VidrioVid.SaveToDatabase"), QStringLiteral("Data=nil"));
    db::TDataSet* t = &Data->Vidrios;
    // FAMILIA and ESPESOR repeat values that are also inside the blob, and ESPESOR takes the total
    // thickness, not that of the glass alone. Loading reads the blob only.
    GuardaEnTabla(t, Add, QStringLiteral("Vidrios"), QStringLiteral("del vidrio "), [&] {
        GeneralTable::TablaCampo_SetAsString(t, QStringLiteral("FAMILIA"), FFamilia);
        GeneralTable::TablaCampo_SetAsInteger(t, QStringLiteral("ESPESOR"), FEspesorTotal);
    });
}

// The flag decides, not the value: a family with Peso_Has on and a Peso of 0 sets the weight of
// the glass to 0. A null family changes nothing.
void TDatos_VidrioVid::UpdateFromFamilia(const TDatos_VidrioFam* DatosFam)
{
    if (!DatosFam)
        return;
// Expands to one test and one copy per listed value, so a value added to the shared lists is
// inherited without touching this method.
#define TALVEX_VIDRIOVID_HEREDA(Tipo, Nombre)                                                           \
    if (DatosFam->Nombre##_Has())                                                                       \
        F##Nombre = DatosFam->Nombre();
#define TALVEX_VIDRIOVID_HEREDA_COSTE(Nombre) TALVEX_VIDRIOVID_HEREDA(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDRIOVID_HEREDA)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDRIOVID_HEREDA_COSTE)
#undef TALVEX_VIDRIOVID_HEREDA
#undef TALVEX_VIDRIOVID_HEREDA_COSTE
    for (int i = 0; i < kVidrioTramos; ++i) {
        const auto t = TDatos_Vidrio_Tramo(i);
        // The assignment copies the steps, so later edits to the family's table do not reach the
        // glass.
        if (DatosFam->Tramos_Has(t))
            FTramos[size_t(i)] = DatosFam->Tramos(t);
    }
}
