/*
 * Moves a document header between its record and a row of the journal's header table. One
 * template, columnasCabecera, lists the plain columns and is run with a reader by Load and with a
 * writer by Save and SaveParcial, so both directions share one list. Three owned objects travel
 * apart as blobs, which invoices skip. FDiario decides that, so the overloads without a journal
 * rely on one set earlier. ClearParcial and SaveParcial split the calculated values into the same
 * groups, so results can be reset and stored without touching the rest.
 */
#include "documents/Documento_Cabecera.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Columnas.h"
#include "documents/Documento_Ofertas.h"

namespace talvex {

using namespace Datos;
using namespace Documento;
using namespace DocumentoColumnas;

namespace {

// The blob columns stay out of columnasCabecera because their loading and saving can be switched
// off separately.
const QString kCabProveedCon = QStringLiteral("PROVEEDCON");
const QString kCabOptimizCor = QStringLiteral("OPTIMIZCOR");
const QString kCabOfertas = QStringLiteral("OFERTAS");

// The order is that of FManoC: entry i names the column of FManoC[i], so reordering one alone
// would swap stored values.
const char* const kCabManoC[6] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};

// Every column of a header table in field order; R is the record, const for
// the writers.
template <class V, class R>
void columnasCabecera(V& v, R& r)
{
    // A column added here is both read and written. The tb mask tells which journals it belongs
    // to, and the optional last argument puts it in a group that SaveParcial can write alone.
    const QString kPtjBen = QStringLiteral("PTJBEN"), kPtjDto = QStringLiteral("PTJDTO");
    v.Texto(QStringLiteral("NUMERO"), tbTodas, r.FNumero);
    v.Entero(QStringLiteral("VERSION"), tbPre, r.FVersion);
    v.Texto(QStringLiteral("CLIENTE"), tbTodas, r.FCliente);
    v.Fecha(QStringLiteral("FECHA"), tbTodas, r.FFecha);
    v.Fecha(QStringLiteral("FECHAPREV"), tbPre | tbPed, r.FFechaPrev);
    v.Texto(QStringLiteral("LUGARENT"), tbTodas, r.FLugarEnt);
    v.Texto(QStringLiteral("FORMAPAGO"), tbTodas, r.FFormaPago);
    v.Texto(QStringLiteral("TIPOIVA"), tbTodas, r.FTipoIva);
    v.Logico(QStringLiteral("ABONO"), tbAlb | tbFac, r.FAbono);
    // The mode is a column of its own; podaEstricta later uses it to decide which of the
    // percentages below count.
    v.Enum(QStringLiteral("PTJBENQUE"), tbPPA, r.FPtjBenQue, 1, &DatosPtjBeneficio_Que_DeInteger);
    for (TClavePtj k : ClavesBeneficio())
        for (int n = 1; n <= 2; ++n)
            v.Doble(Columna(kPtjBen, k, n), tbPPA, r.FPtjBen[size_t(k)][size_t(n - 1)]);
    v.Enum(QStringLiteral("PTJDTOQUEC"), tbTodas, r.FPtjDtoQueC, 0, &DatosPtjDescuento_QueCab_DeInteger);
    for (TClavePtj k : ClavesDescuento())
        for (int n = 1; n <= 2; ++n)
            v.Doble(Columna(kPtjDto, k, n), tbTodas, r.FPtjDto[size_t(k)][size_t(n - 1)]);
    v.Doble(QStringLiteral("PTJIVA"), tbTodas, r.FPtjIva);
    v.Doble(QStringLiteral("PTJREC"), tbTodas, r.FPtjRec);
    v.Doble(QStringLiteral("PTJRET"), tbTodas, r.FPtjRet);
    v.Enum(QStringLiteral("DPTPERTIP"), tbPPA, r.FDptPerTip, 1, &DatosDptPerfiles_Que_DeInteger);
    v.Logico(QStringLiteral("DPTPERPRO"), tbPPA, r.FDptPerPro);
    v.Enum(QStringLiteral("DPTOFETIP"), tbPPA, r.FDptOfeTip, 1, &DatosDptOfertas_Que_DeInteger);
    v.Logico(QStringLiteral("DPTOFEPRO"), tbPPA, r.FDptOfePro);
    v.Logico(QStringLiteral("DPTPROIMP"), tbPPA, r.FDptProImp);
    v.Doble(QStringLiteral("DPTPTJMED"), tbPPA, r.FDptPtjMed);
    v.Entero(QStringLiteral("DPTOPTNIV"), tbPPA, r.FDptOptNiv);
    v.Entero(QStringLiteral("DPTMEDBAR"), tbPPA, r.FDptMedBar);
    v.Enum(QStringLiteral("MANOQUE"), tbPPA, r.FManoQue, 1, &DatosManoObra_Donde_DeInteger);
    v.Enum(QStringLiteral("MANOQSEI"), tbPPA, r.FManoQSeI, 1, &DatosManoObra_Como_DeInteger);
    v.Enum(QStringLiteral("MANOQSEE"), tbPPA, r.FManoQSeE, 1, &DatosManoObra_Como_DeInteger);
    v.Enum(QStringLiteral("MANOQREC"), tbPPA, r.FManoQRec, 1, &DatosManoObra_Como_DeInteger);
    v.Texto(QStringLiteral("MANOCOPE"), tbPPA, r.FManoCOpe);
    for (size_t i = 0; i < 6; ++i)
        v.Doble(QString::fromLatin1(kCabManoC[i]), tbPPA, r.FManoC[i]);

    const QString kTotCos = QStringLiteral("TOTCOS");
    for (TCategoria c : CategoriasCoste())
        v.Doble(Columna(kTotCos, c), tbTodas, r.FTotCosCat[size_t(c)], gCostes);
    v.Doble(kTotCos, tbTodas, r.FTotCos, gCostes);
    // The double parentheses make decltype yield a reference, const when R is const. With single
    // ones the members would be copies, and a load would fill those copies instead of the record.
    struct Familia {
        QString Prefijo;
        decltype((r.FTotImpCat)) Valores;
        decltype((r.FTotImp)) Total;
    };
    const Familia familias[] = {{QStringLiteral("TOTIMP"), r.FTotImpCat, r.FTotImp},
                                {QStringLiteral("TOTDTOO"), r.FTotDtoOCat, r.FTotDtoO},
                                {QStringLiteral("TOTDTOV"), r.FTotDtoVCat, r.FTotDtoV}};
    for (const Familia& f : familias) {
        for (TCategoria c : CategoriasImporte())
            v.Doble(Columna(f.Prefijo, c), tbTodas, f.Valores[size_t(c)], gImportesYDtos);
        v.Doble(f.Prefijo, tbTodas, f.Total, gImportesYDtos);
    }
    v.Doble(QStringLiteral("TOTIMPCDTO"), tbTodas, r.FTotImpCDto, gImportesYDtos);
    v.Doble(QStringLiteral("TOTIMPCIVA"), tbTodas, r.FTotImpCIva, gImportesYDtos);

    v.Doble(QStringLiteral("IMPPAGADO"), tbFac, r.FImpPagado);
    v.Logico(QStringLiteral("FIJADO"), tbPPA, r.FFijado);
    v.Logico(QStringLiteral("IMPRISIVA"), tbPPA, r.FImpriSIva);
    v.Enum(QStringLiteral("PRIORIDAD"), tbPre | tbPed, r.FPrioridad, 2, &DatosDocumentoPrioridad_DeInteger);
    v.Enum(QStringLiteral("ESTADO"), tbPPA, r.FEstado, 1, &DatosDocumentoEstado_DeInteger);
    // A group of its own, so the flag can be stored with or without the totals.
    v.Logico(QStringLiteral("OKCALC"), tbPPA, r.FOkCalc, gOkCalc);
    v.Texto(QStringLiteral("OBSERVAC"), tbTodas, r.FObservac);
    v.Texto(QStringLiteral("OBSERVAIMP"), tbTodas, r.FObservaImp);
    v.Texto(QStringLiteral("NOTAS"), tbTodas, r.FNotas);
    v.Texto(QStringLiteral("NOTASIMP"), tbTodas, r.FNotasImp);
    v.Texto(QStringLiteral("USUARIO"), tbTodas, r.FUsuario);
}

} // namespace

TDatos_DiarioCabecera::TDatos_DiarioCabecera()
    : FProveedCon(std::make_unique<TDatos_CondicionesProveedores>()),
      FOptimizCor(std::make_unique<TDatos_Optimizacion>()),
      FOfertas(std::make_unique<TDatos_Ofertas>())
{
    // Clear dereferences the three owned objects, so they must be created first.
    Clear();
}

// Defaulted here, where the owned types are complete, as unique_ptr needs in order to delete them.
TDatos_DiarioCabecera::~TDatos_DiarioCabecera() = default;

double TDatos_DiarioCabecera::PtjImpuestosTotal() const
{
    return DiarioPresupuestos_Edit_Calcular::PtjImpuestosTotal(FPtjIva, FPtjRec, FPtjRet);
}

void TDatos_DiarioCabecera::Clear()
{
    // Assigning a fresh base resets the plain fields to their defaults; the owned objects are
    // cleared in place, so pointers to them stay valid.
    static_cast<TDatos_DiarioCabecera_Campos&>(*this) = TDatos_DiarioCabecera_Campos{};
    FProveedCon->Clear();
    FOptimizCor->Clear();
    FOfertas->Clear();
}

void TDatos_DiarioCabecera::ClearParcial(bool ClearCostes, bool ClearImportesYDtos, bool ClearOptimizacion,
                                         bool ClearOkCalc)
{
    if (ClearCostes) {
        FTotCosCat.fill(0);
        FTotCos = 0;
    }
    if (ClearImportesYDtos) {
        FTotImpCat.fill(0);
        FTotDtoOCat.fill(0);
        FTotDtoVCat.fill(0);
        FTotImp = FTotDtoO = FTotDtoV = FTotImpCDto = FTotImpCIva = 0;
    }
    // FProveedCon is left alone, here and in SaveParcial: only the optimization and the offers
    // belong to this group.
    if (ClearOptimizacion) {
        FOptimizCor->Clear();
        FOfertas->Clear();
    }
    if (ClearOkCalc)
        FOkCalc = false;
}

void TDatos_DiarioCabecera::Load(db::TDataSet* TablaCab, TDatosDiario Diario, bool LoadBlobs, bool Check)
{
    // Stored before the call, since the other overload reads FDiario to decide on the blobs.
    FDiario = Diario;
    Load(TablaCab, LoadBlobs, Check);
}

void TDatos_DiarioCabecera::Load(db::TDataSet* TablaCab, bool LoadBlobs, bool Check)
{
    TLector lector(TablaCab, Check);
    columnasCabecera(lector, static_cast<TDatos_DiarioCabecera_Campos&>(*this));
    // Runs after the whole row is read, because it weighs modes against values from different
    // columns.
    if (Check)
        podaEstricta();
    // Must come before the blobs: the corrected level is handed to FOptimizCor below.
    FDptOptNiv = TDatos_Optimizacion::NivelUsable(FDptOptNiv);

    // Cleared ahead of the early return, so an invoice or a load without blobs does not keep the
    // previous record's objects.
    FProveedCon->Clear();
    FOptimizCor->Clear();
    FOfertas->Clear();
    if (!LoadBlobs || FDiario == dd_Facturas)
        return;
    if (db::TField* f = CampoSiExiste(TablaCab, kCabProveedCon))
        FProveedCon->LoadFrom_BlobField(f);
    if (db::TField* f = CampoSiExiste(TablaCab, kCabOptimizCor)) {
        FOptimizCor->LoadFrom_BlobField(f);
        // Set after the blob is read, so the header column has the last word on the level.
        FOptimizCor->SetNivel(FDptOptNiv);
    }
    if (db::TField* f = CampoSiExiste(TablaCab, kCabOfertas))
        FOfertas->LoadFrom_BlobField(f);
}

// Values the document's modes do not use read as 0.
void TDatos_DiarioCabecera::podaEstricta()
{
    // With dpbqVarios the ptjUni pair is zeroed and the others stay; with dpbqUnico it is the
    // reverse. A mode that is neither zeroes them all.
    for (TClavePtj k : ClavesBeneficio()) {
        const bool usado = k == ptjUni ? FPtjBenQue == dpbqUnico : FPtjBenQue == dpbqVarios;
        if (!usado)
            FPtjBen[size_t(k)] = {0, 0};
    }
    // Hidden and visible variants count alike: dpdqcUnicoOculto and dpdqcUnicoVisible both keep
    // just ptjUni. Outside these four modes every discount is zeroed.
    const bool unico = FPtjDtoQueC == dpdqcUnicoOculto || FPtjDtoQueC == dpdqcUnicoVisible;
    const bool varios = FPtjDtoQueC == dpdqcVariosOcultos || FPtjDtoQueC == dpdqcVariosVisibles;
    for (TClavePtj k : ClavesDescuento()) {
        if (!(k == ptjUni ? unico : varios))
            FPtjDto[size_t(k)] = {0, 0};
    }
    if (FManoQue != dmodEnCabecera) {
        FManoCOpe.clear();
        FManoC.fill(0);
    }
}

void TDatos_DiarioCabecera::Save(db::TDataSet* TablaCab, TDatosDiario Diario, bool SaveBlobs)
{
    FDiario = Diario;
    Save(TablaCab, SaveBlobs);
}

void TDatos_DiarioCabecera::Save(db::TDataSet* TablaCab, bool SaveBlobs)
{
    // -1 has every bit set, so no group is filtered out.
    TEscritor escritor(TablaCab, -1);
    columnasCabecera(escritor, static_cast<const TDatos_DiarioCabecera_Campos&>(*this));
    if (FDiario == dd_Facturas)
        return;
    GuardaBlob(TablaCab, kCabProveedCon, *FProveedCon, SaveBlobs);
    GuardaBlob(TablaCab, kCabOptimizCor, *FOptimizCor, SaveBlobs);
    GuardaBlob(TablaCab, kCabOfertas, *FOfertas, SaveBlobs);
}

void TDatos_DiarioCabecera::SaveParcial(db::TDataSet* TablaCab, TDatosDiario Diario, bool SaveCostes,
                                        bool SaveImportesYDtos, bool SaveOptimizacion, bool SaveOkcCalc)
{
    FDiario = Diario;
    SaveParcial(TablaCab, SaveCostes, SaveImportesYDtos, SaveOptimizacion, SaveOkcCalc);
}

void TDatos_DiarioCabecera::SaveParcial(db::TDataSet* TablaCab, bool SaveCostes, bool SaveImportesYDtos,
                                        bool SaveOptimizacion, bool SaveOkcCalc)
{
    // Costs plus the flag, for example, give gCostes | gOkCalc, which leaves the gImportesYDtos
    // columns unwritten. A mask of 0 skips the column pass, as when only the optimization is
    // saved.
    const int grupos = (SaveCostes ? gCostes : 0) | (SaveImportesYDtos ? gImportesYDtos : 0) |
                       (SaveOkcCalc ? gOkCalc : 0);
    if (grupos != 0) {
        TEscritor escritor(TablaCab, grupos);
        columnasCabecera(escritor, static_cast<const TDatos_DiarioCabecera_Campos&>(*this));
    }
    // Independent of the mask, since blobs are not in the column list; invoices are excluded as in
    // Save.
    if (SaveOptimizacion && FDiario != dd_Facturas) {
        GuardaBlob(TablaCab, kCabOptimizCor, *FOptimizCor, true);
        GuardaBlob(TablaCab, kCabOfertas, *FOfertas, true);
    }
}

} // namespace talvex
