/*
 * Moves one document line between memory and the current record of a line table, and resets it in
 * whole or in part. A single column list, columnasLinea, is run with a reader by Load and with a
 * writer by Save and SaveParcial, so both directions share the same names and fields. The three
 * owned objects live in blob columns outside that list and are handled after the fields, because
 * FTipo, itself a field, decides which of them the line carries.
 */
#include "documents/Documento_Linea.h"

#include "documents/Documento_BlobBytes.h"
#include "documents/Documento_Columnas.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"

namespace talvex {

using namespace Datos;
using namespace Documento;
using namespace DocumentoColumnas;

namespace {

// These blob columns are left out of columnasLinea: Load and the saves reach them by name, each
// under a test of the line's kind.
const QString kLinEstructura = QStringLiteral("ESTRUCTURA");
const QString kLinConceptos = QStringLiteral("CONCEPTOS");
const QString kLinMateriAdds = QStringLiteral("MATERIADDS");

// The order must follow TLineaAcabado, since one index picks both the suffix and the array slot: 4
// is laAcc, so FAcab[4] goes with ACABACC and FSubAca[4] with SUBACAACC.
const char* const kLinAcab[8] = {"PER", "PERI", "PERE", "PERM", "ACC", "PAN", "BAR", "LIB"};
const char* const kLinMano[6] = {"ELA", "COL", "SEI", "SEE", "REC", "OTR"};
// Indexed by TLineaMetros, not TLineaMano: the inner sealing is slot 0 here but slot 2 in
// kLinMano.
const char* const kLinMetros[3] = {"SEI", "SEE", "REC"};

// Every column of a line table in field order; R is the record, const for
// the writers.
template <class V, class R>
void columnasLinea(V& v, R& r)
{
    // The second argument names the tables that have the column; a trailing g constant, where
    // given, puts the column in a group that SaveParcial can pick.
    v.Texto(QStringLiteral("NUMERO"), tbTodas, r.FNumero);
    v.Entero(QStringLiteral("VERSION"), tbPre, r.FVersion);
    v.Entero(QStringLiteral("LINEA"), tbTodas, r.FLinea);
    v.Texto(QStringLiteral("DESCRIPCIO"), tbTodas, r.FDescripcio);
    v.Texto(QStringLiteral("DESCRIPCOP"), tbTodas, r.FDescripCop);
    v.Texto(QStringLiteral("VIENEDENUM"), tbPed | tbAlb | tbFac, r.FVieneDeNum);
    v.Entero(QStringLiteral("VIENEDEVER"), tbPed, r.FVieneDeVer);
    v.Entero(QStringLiteral("VIENEDELIN"), tbPed | tbAlb, r.FVieneDeLin);
    v.Enum(QStringLiteral("TIPO"), tbTodas, r.FTipo, 1, &DatosTipoLinea_DeInteger);
    v.Texto(QStringLiteral("REFERENCIA"), tbTodas, r.FReferencia);
    v.Texto(QStringLiteral("SERIE"), tbTodas, r.FSerie);
    v.Texto(QStringLiteral("ESTRUCTU"), tbPPA, r.FEstructu);
    v.Texto(QStringLiteral("CONCEPCODI"), tbPPA, r.FConcepCodi);
    v.Texto(QStringLiteral("CONCEPREAG"), tbPPA, r.FConcepReag);
    v.Doble(QStringLiteral("CONCEPCOST"), tbPPA, r.FConcepCost);
    v.Logico(QStringLiteral("CONCEPFIJA"), tbPPA, r.FConcepFija);
    v.Entero(QStringLiteral("ANCHO"), tbTodas, r.FAncho);
    v.Entero(QStringLiteral("ALTO"), tbTodas, r.FAlto);
    v.Entero(QStringLiteral("SEPVANO"), tbPPA, r.FSepVano);
    v.Texto(QStringLiteral("VIDRIO"), tbTodas, r.FVidrio);
    v.Enum(QStringLiteral("VIDRIOCANT"), tbPPA, r.FVidrioCant, 1, &DatosEstructura_VidrioCantos_DeInteger);
    v.Logico(QStringLiteral("VIDRIOINTE"), tbPPA, r.FVidrioInte);
    v.Entero(QStringLiteral("VIDRIOINC"), tbPPA, r.FVidrioInc);
    v.Entero(QStringLiteral("PANELINC"), tbPPA, r.FPanelInc);
    v.Enum(QStringLiteral("JUNQUILLOS"), tbPPA, r.FJunquillos, 1, &DatosEstructura_Junquillos_DeInteger);
    v.Enum(QStringLiteral("SELLADO"), tbPPA, r.FSellado, 2, &DatosEstructura_Sellado_DeInteger);
    v.Enum(QStringLiteral("ANGUJUNTAC"), tbPPA, r.FAnguJuntaC, 1, &DatosEstructura_JuntaCentral_DeInteger);
    v.Enum(QStringLiteral("PUERTACERR"), tbPPA, r.FPuertaCerr, 1, &DatosEstructura_Cerradura_DeInteger);
    v.Enum(QStringLiteral("CANAL16"), tbPPA, r.FCanal16, 2, &DatosEstructura_Canal16_DeInteger);
    v.Enum(QStringLiteral("CALIDAD"), tbPPA, r.FCalidad, 1, &DatosEstructura_Calidad_DeInteger);
    v.Logico(QStringLiteral("MICROVENTI"), tbPPA, r.FMicroventi);
    for (size_t i = 0; i < 8; ++i)
        v.Texto(QStringLiteral("ACAB") + QLatin1String(kLinAcab[i]), tbTodas, r.FAcab[i], gAcabados);
    for (size_t i = 0; i < 8; ++i)
        v.Texto(QStringLiteral("SUBACA") + QLatin1String(kLinAcab[i]), tbTodas, r.FSubAca[i], gAcabados);
    for (size_t i = 0; i < 6; ++i)
        v.Doble(QStringLiteral("MANOH") + QLatin1String(kLinMano[i]), tbTodas, r.FManoH[i]);
    for (size_t i = 0; i < 3; ++i)
        v.Doble(QStringLiteral("MANOM") + QLatin1String(kLinMetros[i]), tbTodas, r.FManoM[i], gMetrosMano);
    v.Enum(QStringLiteral("MANOQSEE"), tbTodas, r.FManoQSeE, 1, &DatosManoObra_Lados_DeInteger);
    v.Enum(QStringLiteral("MANOQREC"), tbTodas, r.FManoQRec, 1, &DatosManoObra_Lados_DeInteger);
    v.Texto(QStringLiteral("MANOCOPE"), tbPPA, r.FManoCOpe);
    for (size_t i = 0; i < 6; ++i)
        v.Doble(QStringLiteral("MANOC") + QLatin1String(kLinMano[i]), tbPPA, r.FManoC[i]);
    v.Doble(QStringLiteral("CANTIDAD"), tbTodas, r.FCantidad);
    v.Doble(QStringLiteral("CANTIDADSE"), tbPre | tbPed, r.FCantidadSe);
    v.Enum(QStringLiteral("PTJDTOQUEL"), tbTodas, r.FPtjDtoQueL, 1, &DatosPtjDescuento_QueLin_DeInteger);
    const QString kPtjDto = QStringLiteral("PTJDTO");
    // The member number in the column name counts from 1 and the array from 0: n = 2 goes with
    // FPtjDto[k][1], the value PtjDto(k, 2) returns.
    for (TClavePtj k : ClavesDescuento())
        for (int n = 1; n <= 2; ++n)
            v.Doble(Columna(kPtjDto, k, n), tbTodas, r.FPtjDto[size_t(k)][size_t(n - 1)]);

    // The bare prefix is the column of the total and the prefix with a category is its breakdown.
    // Nothing here adds them up, so whoever changes a category must also bring the total up to
    // date.
    const QString kTotCos = QStringLiteral("TOTCOS");
    for (TCategoria c : CategoriasCoste())
        v.Doble(Columna(kTotCos, c), tbTodas, r.FTotCosCat[size_t(c)], gCostes);
    v.Doble(kTotCos, tbTodas, r.FTotCos, gCostes);
    // Amounts and discounts run over the same categories and share one group, so a partial save
    // treats both breakdowns, their totals and TOTIMPCDTO as one set.
    const QString kTotImp = QStringLiteral("TOTIMP"), kTotDto = QStringLiteral("TOTDTO");
    for (TCategoria c : CategoriasImporte())
        v.Doble(Columna(kTotImp, c), tbTodas, r.FTotImpCat[size_t(c)], gImportesYDtos);
    v.Doble(kTotImp, tbTodas, r.FTotImp, gImportesYDtos);
    for (TCategoria c : CategoriasImporte())
        v.Doble(Columna(kTotDto, c), tbTodas, r.FTotDtoCat[size_t(c)], gImportesYDtos);
    v.Doble(kTotDto, tbTodas, r.FTotDto, gImportesYDtos);
    v.Doble(QStringLiteral("TOTIMPCDTO"), tbTodas, r.FTotImpCDto, gImportesYDtos);

    v.Logico(QStringLiteral("FIJADO"), tbPPA, r.FFijado);
    v.Logico(QStringLiteral("NOCALCULAR"), tbTodas, r.FNoCalcular);
    v.Logico(QStringLiteral("OKCALC"), tbPPA, r.FOkCalc, gOkCalc);
    v.Texto(QStringLiteral("NOTAS"), tbTodas, r.FNotas);
}

} // namespace

// The owned objects are created once and emptied rather than replaced, so references taken from
// Estructura(), Conceptos() and MateriAdds() hold for the life of the line.
TDatos_DiarioLinea::TDatos_DiarioLinea()
    : FEstructura(std::make_unique<TDatos_BlobBytes>()),
      FConceptos(std::make_unique<TDatos_Conceptos>()),
      FMateriAdds(std::make_unique<TDatos_MaterialesExtra>())
{
    Clear();
}

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// their complete types to delete them.
TDatos_DiarioLinea::~TDatos_DiarioLinea() = default;

void TDatos_DiarioLinea::Clear()
{
    // Assigning a fresh base part gives each plain field its initial value from the header, so a
    // new field needs no line here. FDiario goes back to dd_Unknow too.
    static_cast<TDatos_DiarioLinea_Campos&>(*this) = TDatos_DiarioLinea_Campos{};
    FEstructura->Clear();
    FConceptos->Clear();
    FMateriAdds->Clear();
}

void TDatos_DiarioLinea::ClearParcial(bool ClearMetrosMano, bool ClearCostes, bool ClearImportesYDtos,
                                      bool ClearEstructura, bool ClearOkCalc)
{
    if (ClearMetrosMano)
        FManoM.fill(0);
    if (ClearCostes) {
        FTotCosCat.fill(0);
        FTotCos = 0;
    }
    if (ClearImportesYDtos) {
        FTotImpCat.fill(0);
        FTotDtoCat.fill(0);
        FTotImp = FTotDto = FTotImpCDto = 0;
    }
    // Drops calculated results only; the list of extra materials itself stays and can be
    // calculated again.
    if (ClearEstructura) {
        FEstructura->ClearCalcs();
        FConceptos->ClearCalcs();
        FMateriAdds->ClearCalcs();
    }
    if (ClearOkCalc)
        FOkCalc = false;
}

// FDiario is not a column, so the journal has to come from the caller; the overload without it
// leaves FDiario as it was.
void TDatos_DiarioLinea::Load(db::TDataSet* TablaLin, TDatosDiario Diario, bool LoadBlobs, bool Check,
                              bool ManoEnLineas, bool DctoEnLineas)
{
    FDiario = Diario;
    Load(TablaLin, LoadBlobs, Check, ManoEnLineas, DctoEnLineas);
}

void TDatos_DiarioLinea::Load(db::TDataSet* TablaLin, bool LoadBlobs, bool Check, bool ManoEnLineas,
                              bool DctoEnLineas)
{
    TLector lector(TablaLin, Check);
    columnasLinea(lector, static_cast<TDatos_DiarioLinea_Campos&>(*this));

    // The hours and metres stay: only the rates and FManoCOpe depend on where the header keeps
    // labour.
    if (Check && !ManoEnLineas) {
        FManoCOpe.clear();
        FManoC.fill(0);
    }
    if (Check) {
        // Must come before the two tests below: with dpdqlSinDescuento both are false, and the
        // loop then zeroes the pairs of all the discount keys.
        if (!DctoEnLineas)
            FPtjDtoQueL = dpdqlSinDescuento;
        const bool unico = FPtjDtoQueL == dpdqlUnicoOculto || FPtjDtoQueL == dpdqlUnicoVisible;
        const bool varios = FPtjDtoQueL == dpdqlVariosOcultos || FPtjDtoQueL == dpdqlVariosVisibles;
        // Keeps the percentages that the discount mode uses. With dpdqlUnicoOculto the ptjUni pair
        // survives and the others become 0; with dpdqlVariosVisibles it is the reverse.
        for (TClavePtj k : ClavesDescuento()) {
            if (!(k == ptjUni ? unico : varios))
                FPtjDto[size_t(k)] = {0, 0};
        }
    }

    // Emptied even when the blobs are not wanted, so that the line never keeps objects of the
    // record loaded before.
    FEstructura->Clear();
    FConceptos->Clear();
    FMateriAdds->Clear();
    if (!LoadBlobs)
        return;
    // FTipo has just been read and decides here. A lenient load tries the blob for any kind of
    // line, and a table without the column leaves the object empty.
    if (llevaEstructura() || !Check) {
        if (db::TField* f = CampoSiExiste(TablaLin, kLinEstructura))
            FEstructura->LoadFrom_BlobField(f);
    }
    if (llevaMateriales() || !Check) {
        if (db::TField* f = CampoSiExiste(TablaLin, kLinConceptos))
            FConceptos->LoadFrom_BlobField(f);
        if (db::TField* f = CampoSiExiste(TablaLin, kLinMateriAdds)) {
            // Has to precede the load, since the reader asks for the description of each item as
            // it goes.
            FMateriAdds->SetLoadDescripciones(false);   // no master lookups while loading
            FMateriAdds->LoadFrom_BlobField(f);
        }
    }
}

void TDatos_DiarioLinea::Save(db::TDataSet* TablaLin, TDatosDiario Diario, bool SaveBlobs)
{
    FDiario = Diario;
    Save(TablaLin, SaveBlobs);
}

void TDatos_DiarioLinea::Save(db::TDataSet* TablaLin, bool SaveBlobs)
{
    // -1 has every bit set, so no group of columns is left out.
    TEscritor escritor(TablaLin, -1);
    columnasLinea(escritor, static_cast<const TDatos_DiarioLinea_Campos&>(*this));
    // The last argument is false when the blobs are not to be saved or when the line's kind does
    // not carry this one.
    GuardaBlob(TablaLin, kLinEstructura, *FEstructura, SaveBlobs && llevaEstructura());
    GuardaBlob(TablaLin, kLinConceptos, *FConceptos, SaveBlobs && llevaMateriales());
    GuardaBlob(TablaLin, kLinMateriAdds, *FMateriAdds, SaveBlobs && llevaMateriales());
}

void TDatos_DiarioLinea::SaveParcial(db::TDataSet* TablaLin, TDatosDiario Diario, bool SaveAcabados,
                                     bool SaveMetrosMano, bool SaveCostes, bool SaveImportesYDtos,
                                     bool SaveEstructura, bool SaveOkCalc)
{
    FDiario = Diario;
    SaveParcial(TablaLin, SaveAcabados, SaveMetrosMano, SaveCostes, SaveImportesYDtos, SaveEstructura,
                SaveOkCalc);
}

void TDatos_DiarioLinea::SaveParcial(db::TDataSet* TablaLin, bool SaveAcabados, bool SaveMetrosMano,
                                     bool SaveCostes, bool SaveImportesYDtos, bool SaveEstructura, bool SaveOkCalc)
{
    // Builds the mask the writer filters by: SaveCostes with SaveOkCalc gives gCostes | gOkCalc,
    // which covers the TOTCOS columns and OKCALC.
    const int grupos = (SaveAcabados ? gAcabados : 0) | (SaveMetrosMano ? gMetrosMano : 0) |
                       (SaveCostes ? gCostes : 0) | (SaveImportesYDtos ? gImportesYDtos : 0) |
                       (SaveOkCalc ? gOkCalc : 0);
    if (grupos != 0) {
        TEscritor escritor(TablaLin, grupos);
        columnasLinea(escritor, static_cast<const TDatos_DiarioLinea_Campos&>(*this));
    }
    // Unlike Save, which calls GuardaBlob in either case, this leaves the three blob columns
    // untouched when the flag is off.
    if (SaveEstructura) {
        GuardaBlob(TablaLin, kLinEstructura, *FEstructura, llevaEstructura());
        GuardaBlob(TablaLin, kLinMateriAdds, *FMateriAdds, llevaMateriales());
        GuardaBlob(TablaLin, kLinConceptos, *FConceptos, llevaMateriales());
    }
}

} // namespace talvex
