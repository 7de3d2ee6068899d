/*
 * Recalculates one quote, order or delivery note whose header and line tables are already open.
 * The header is loaded and its results cleared, then the lines are loaded, costed, priced and
 * summed into it while their pieces are fed to the caller's optimisation and offers. Only after
 * the last line are trim and offers calculated, spread back over the lines, and followed by manual
 * amounts, discounts and totals. The final pass writes lines first and header last. One run object
 * holds the header, lines, warnings and cost cache, and its steps depend on that order.
 */
#include "documents/Documento_Calcular.h"

#include "platform/db/ControlsOff.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Columnas.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_DespunteOfertas.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Documento_Totales.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Progress.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "structure/Estructura.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace talvex::DiarioPresupuestos_Edit_Calcular {

using namespace Documento;
namespace CCA = Datos_Estructura_CalcCosteArticulo;

namespace {

// The 17 categories a line costs and prices (PrP .. CoV).
constexpr int kCalcularCategorias = 17;

// Holds the process-wide receiver of the warnings. It is null until SetAvisosCalculo installs one,
// and a run with no receiver simply shows nothing.
std::shared_ptr<AvisosCalculo>& calcularAvisos()
{
    static std::shared_ptr<AvisosCalculo> avisos;
    return avisos;
}

// The default branch can stand for delivery notes because CalcularDocumento lets no other journal
// through besides the two named above it.
QString calcularNombreDiario(Datos::TDatosDiario Diario)
{
    switch (Diario) {
    case Datos::dd_Presupuestos: return QStringLiteral("presupuesto");
    case Datos::dd_Pedidos: return QStringLiteral("pedido");
    default: return QStringLiteral("albarán");
    }
}

// Gathers the line's finish arrays into the named fields that the costing calls take.
// calcularPonAcabados does the reverse, so a new finish kind has to be added to both.
TEstructuraAcabadosDef calcularAcabadosDeLinea(const TDatos_DiarioLinea& L)
{
    TEstructuraAcabadosDef a;
    a.AcabadoPer = L.FAcab[laPer];
    a.SubacabadoPer = L.FSubAca[laPer];
    a.AcabadoPerI = L.FAcab[laPerI];
    a.SubacabadoPerI = L.FSubAca[laPerI];
    a.AcabadoPerE = L.FAcab[laPerE];
    a.SubacabadoPerE = L.FSubAca[laPerE];
    a.AcabadoPerM = L.FAcab[laPerM];
    a.SubacabadoPerM = L.FSubAca[laPerM];
    a.AcabadoAcc = L.FAcab[laAcc];
    a.SubacabadoAcc = L.FSubAca[laAcc];
    a.AcabadoPan = L.FAcab[laPan];
    a.SubacabadoPan = L.FSubAca[laPan];
    a.AcabadoBar = L.FAcab[laBar];
    a.SubacabadoBar = L.FSubAca[laBar];
    a.AcabadoLib = L.FAcab[laLib];
    a.SubacabadoLib = L.FSubAca[laLib];
    return a;
}

void calcularPonAcabados(TDatos_DiarioLinea& L, const TEstructuraAcabadosDef& a)
{
    // The loop below stores by position, so the pairs must stand in the numeric order of the la*
    // indices. Swapping two entries would silently give one material the finish of another.
    const std::pair<const QString*, const QString*> porAcabado[8] = {
        {&a.AcabadoPer, &a.SubacabadoPer}, {&a.AcabadoPerI, &a.SubacabadoPerI},
        {&a.AcabadoPerE, &a.SubacabadoPerE}, {&a.AcabadoPerM, &a.SubacabadoPerM},
        {&a.AcabadoAcc, &a.SubacabadoAcc}, {&a.AcabadoPan, &a.SubacabadoPan},
        {&a.AcabadoBar, &a.SubacabadoBar}, {&a.AcabadoLib, &a.SubacabadoLib}};
    for (size_t i = 0; i < 8; ++i) {
        L.FAcab[i] = *porAcabado[i].first;
        L.FSubAca[i] = *porAcabado[i].second;
    }
}

// Labour of one sealing or surround kind: by hours or by metres as the
// header says, nothing for any other mode.
double calcularCantidadMano(Datos::TDatosManoObra_Como Como, double Horas, double Metros)
{
    switch (Como) {
    case Datos::dmocPorHora: return Horas;
    case Datos::dmocPorMetro: return Metros;
    default: return 0;
    }
}

// Builds the line's costs by adding into FTotCosCat, so the categories must be zero on entry; a
// second call on the same line would double them. Structure and extra materials may both add to
// one category: quantity 2 with profile costs of 30 and 5 gives catPer 2*30 + 2*5 = 70.
void calcularCostesLinea(const TDatos_DiarioCabecera& Cab, TDatos_DiarioLinea& L)
{
    const double cant = L.FCantidad;
    auto& cos = L.FTotCosCat;
    auto suma = [&](TCategoria c, double v) { cos[size_t(c)] += v; };
    if (L.FTipo == Datos::dtlNormal) {
        const TEstructuraCalculados& e = L.Estructura().Calculados();
        suma(catPrP, cant * e.PresupCostePrP);
        suma(catPrA, cant * e.PresupCostePrA);
        suma(catPer, cant * e.PresupCostePer);
        suma(catAcc, cant * e.PresupCosteAcc);
        suma(catMic, cant * e.PresupCosteMic);
        suma(catVid, cant * e.PresupCosteVid);
        suma(catPan, cant * e.PresupCostePan);
        suma(catCaj, cant * e.PresupCosteCaj);
    }
    // A normal line passes through here as well as through the block above, so its extras and
    // labour come on top of its structure. A materials line has only this part.
    if (L.FTipo == Datos::dtlNormal || L.FTipo == Datos::dtlMateriales) {
        const TDatos_MaterialesExtra& m = L.MateriAdds();
        suma(catPer, cant * m.CalcCostePer());
        suma(catAcc, cant * m.CalcCosteAcc());
        suma(catMic, cant * m.CalcCosteMic());
        suma(catVid, cant * m.CalcCosteVid());
        suma(catPan, cant * m.CalcCostePan());
        suma(catCaj, cant * m.CalcCosteCaj());
        suma(catLib, cant * m.CalcCosteLib());

        // Rates come from the header or from the line, but the choice between hours and metres for
        // sealing and surround is read from the header in both cases. For example, with quantity
        // 2, 3.5 metres and a rate of 4, charging by metre gives 2 * 3.5 * 4 = 28, whatever hours
        // the line holds.
        const auto& tarifas = Cab.FManoQue == Datos::dmodEnCabecera ? Cab.FManoC : L.FManoC;
        auto tarifa = [&](TLineaMano k) { return tarifas[size_t(k)]; };
        suma(catEla, tarifa(lmEla) * (cant * L.FManoH[lmEla]));
        suma(catCol, tarifa(lmCol) * (cant * L.FManoH[lmCol]));
        suma(catSeI, cant * calcularCantidadMano(Cab.FManoQSeI, L.FManoH[lmSeI], L.FManoM[lmmSeI]) * tarifa(lmSeI));
        suma(catSeE, cant * calcularCantidadMano(Cab.FManoQSeE, L.FManoH[lmSeE], L.FManoM[lmmSeE]) * tarifa(lmSeE));
        suma(catRec, cant * calcularCantidadMano(Cab.FManoQRec, L.FManoH[lmRec], L.FManoM[lmmRec]) * tarifa(lmRec));
        suma(catMOt, tarifa(lmOtr) * (cant * L.FManoH[lmOtr]));

        suma(catCoO, cant * L.Conceptos().CalcCoste());
    }
    if (L.FTipo == Datos::dtlConcepto)
        suma(catCoV, cant * L.FConcepCost);
    // Kept as the table keeps them: priced again from the stored costs (no
    // Recalcular), the document gives the same amounts and totals.
    for (int c = 0; c < kCalcularCategorias; ++c)
        cos[size_t(c)] = General::Float_Round(cos[size_t(c)], kDecimalesGuardados);
}

// The line's total cost and its 17 amounts with the header's profit.
void calcularBeneficioLinea(const TDatos_DiarioCabecera& Cab, TDatos_DiarioLinea& L)
{
    // Summed in long double from costs that are already rounded, and narrowed once at the end, so
    // the additions themselves bring in as little error as possible.
    long double total = 0;
    for (int c = 0; c < kCalcularCategorias; ++c)
        total += L.FTotCosCat[size_t(c)];
    L.FTotCos = double(total);
    for (int c = 0; c < kCalcularCategorias; ++c) {
        // Each cost category is mapped to its profit key. The general pair (ptjUni) is passed
        // along with the category's own pair, and FPtjBenQue tells PtjBeneficioTotal how to use
        // them.
        const TClavePtj k = Categoria_PtjBeneficio(TCategoria(c));
        const double ptj = PtjBeneficioTotal(Cab.FPtjBenQue, Cab.PtjBen(k, 1), Cab.PtjBen(k, 2),
                                             Cab.PtjBen(ptjUni, 1), Cab.PtjBen(ptjUni, 2));
        L.FTotImpCat[size_t(c)] = ImporteConBeneficio(L.FTotCosCat[size_t(c)], ptj);
    }
}

// Without Recalcular a line's costs stay as stored, but its shares of the
// hidden trim and offers are spread again: they are stored, and its stored
// total cost moves by them, so that the lines' shares add up to the header's.
void calcularGuardaRepartos(db::TDataSet* TablaLin, const TDatos_DiarioLinea& L)
{
    // Works on the record still in edit state and moves the stored total by the difference between
    // new and old shares. With a total of 100, a trim share going from 5 to 7 and offers
    // unchanged, the total becomes 102. As the new share replaces the old one in its column,
    // writing the same line again adds nothing more.
    db::TField* total = TablaLin->FieldByName(QStringLiteral("TOTCOS"));
    long double t = total->AsFloat();
    for (TCategoria c : {catDpO, catOfO}) {
        db::TField* f = TablaLin->FieldByName(Columna(QStringLiteral("TOTCOS"), c));
        t += (long double)L.FTotCosCat[size_t(c)] - f->AsFloat();
        f->SetAsFloat(L.FTotCosCat[size_t(c)]);
    }
    total->SetAsFloat(General::Float_Round(double(t), kDecimalesGuardados));
}

// Each text once: the same warning from several lines is shown once.
void calcularAnadeAvisos(QStringList& Lista, const QStringList& Nuevos)
{
    for (const QString& t : Nuevos)
        if (!Lista.contains(t))
            Lista.append(t);
}

// Warnings gathered during the whole run and shown together at its end. Errores receives those of
// the structures and of the optimisation, Listas is filled while articles are costed, and Excesivo
// is set once the bars are known.
struct TCalcularAvisos {
    QStringList Excesivo;
    QStringList Errores;
    CCA::TListasCoste Listas;
};

// Hands each non-empty list, sorted without regard to case, to the receiver under its own title.
// The lists are sorted in place, so their order of discovery is lost.
void calcularMuestraAvisos(const TDatos_DiarioCabecera& Cab, TCalcularAvisos& A)
{
    const std::pair<QString, QStringList*> listas[] = {
        {QStringLiteral("Usted está cobrando solo un despunte fijo del ") + General::Float_ToStr2(Cab.FDptPtjMed) +
             QStringLiteral("% y sin embargo en algunas barras se va mucho el despunte real. A lo mejor debería "
                            "cobrar por optimización."),
         &A.Excesivo},
        {QStringLiteral("Se han encontrado los siguientes errores"), &A.Errores},
        {QStringLiteral("Los siguientes elementos tienen el precio a cero. Puede que los tenga así a propósito, "
                        "pero si no es así revise el presupuesto."),
         &A.Listas.Ceros},
        {QStringLiteral("Los siguientes elementos no tienen el acabado seleccionado y el programa ha tomado otro, "
                        "reviselo."),
         &A.Listas.Alterados},
        {QStringLiteral("Los siguientes elementos son artículos cuyo proveedor no tiene en stock. Revise si puede "
                        "usar otros."),
         &A.Listas.SinStock},
        {QStringLiteral("!!!! Los siguientes elementos son artículos DESAPARECIDOS en el proveedor. Revise si puede "
                        "usar otros. !!!!"),
         &A.Listas.Desaparecidos}};
    // A copy of the pointer, not a reference: the receiver stays alive through the loop even if
    // SetAvisosCalculo replaces it during a call to Aviso.
    const std::shared_ptr<AvisosCalculo> avisos = calcularAvisos();
    for (const auto& [titulo, lista] : listas) {
        if (lista->isEmpty())
            continue;
        lista->sort(Qt::CaseInsensitive);
        if (avisos)
            avisos->Aviso(titulo, *lista);
    }
}

// The position of line I of M in pass P (0 reading, 1 costing, 2 writing).
void calcularPosicion(Progress* P, int Pasada, int I, int M)
{
    Progress_SetPosition(P, M > 0 ? (Pasada * M + I) * 100 / (3 * M) : Pasada * 100 / 3);
}

// State of a single run. Conditions, optimisation, offers and finishes are references to the
// caller's objects, so they must outlive it; the options are copied. The cost cache is shared by
// all the lines of the run.
class TCalcularRun {
public:
    TCalcularRun(Datos::TDatosDiario Diario, const TDatos_CondicionesProveedores& Condiciones,
                 TDatos_Optimizacion& Optimizacion, TDatos_Ofertas& Ofertas, bool CambiarAcabados,
                 const TEstructuraAcabadosDef& Acabados, bool Recalcular, const TCalcularOpciones& Opciones)
        : FDiario(Diario), FCondiciones(Condiciones), FOptimizacion(Optimizacion), FOfertas(Ofertas),
          FCambiarAcabados(CambiarAcabados), FAcabados(Acabados), FRecalcular(Recalcular), FOpciones(Opciones),
          FTablaCab(Global::Diario_TablaCabecera(Diario)), FTablaLin(Global::Diario_TablaLineas(Diario))
    {
        if (!FTablaCab || !FTablaLin)
            throw EMessageAbort(QStringLiteral("No están abiertas las tablas del diario"));
    }

    void Ejecuta();

private:
    void inicializaCabecera();
    void inicializaLineas();
    void calculaLineas();
    // Completo: every row must have its line record (else the silent abort);
    // after a failure the rows not loaded yet are left as they are.
    void escribe(bool Completo);
    std::vector<TDatos_DiarioLinea*> punteros() const;
    TDatos_DiarioLinea* lineaDeNumero(int Linea) const;
    void saveParcialLinea(TDatos_DiarioLinea& L);

    Datos::TDatosDiario FDiario;
    const TDatos_CondicionesProveedores& FCondiciones;
    TDatos_Optimizacion& FOptimizacion;
    TDatos_Ofertas& FOfertas;
    bool FCambiarAcabados;
    const TEstructuraAcabadosDef& FAcabados;
    bool FRecalcular;
    TCalcularOpciones FOpciones;
    db::TApolloTable* FTablaCab;
    db::TApolloTable* FTablaLin;

    TDatos_DiarioCabecera FCab;
    std::vector<std::unique_ptr<TDatos_DiarioLinea>> FLineas;
    QString FClaveCab;   // set once the header is loaded and cleared
    TCalcularAvisos FAvisos;
    CCA::TCalcCosteArticulo_Cache FCache;
    std::unique_ptr<Progress> FProgreso;
};

// Non-owning pointers for the steps that treat the lines as a set. They stay valid while FLineas
// keeps its elements, which no step after calculaLineas changes.
std::vector<TDatos_DiarioLinea*> TCalcularRun::punteros() const
{
    std::vector<TDatos_DiarioLinea*> v;
    v.reserve(FLineas.size());
    for (const auto& l : FLineas)
        v.push_back(l.get());
    return v;
}

// Returns null when no loaded line has that number, which escribe uses to recognise a row that the
// run did not load.
TDatos_DiarioLinea* TCalcularRun::lineaDeNumero(int Linea) const
{
    for (const auto& l : FLineas)
        if (l->FLinea == Linea)
            return l.get();
    return nullptr;
}

void TCalcularRun::saveParcialLinea(TDatos_DiarioLinea& L)
{
    // Acts on the current record, so the caller must have placed the cursor on this line's row.
    // The shares have to be written between SaveParcial and Post, while the row is still open for
    // editing.
    Global::Diario_EditReintentando(FTablaLin);
    L.SaveParcial(FTablaLin, FDiario, FCambiarAcabados, FRecalcular, FRecalcular, true, FRecalcular, true);
    if (!FRecalcular)
        calcularGuardaRepartos(FTablaLin, L);
    FTablaLin->Post();
}

void TCalcularRun::Ejecuta()
{
    FProgreso = UiHooks::OpenProgress(QStringLiteral("Por favor espere, recalculando ") + calcularNombreDiario(FDiario),
                                      true);
    // The passes move through the line table, so its index and position are noted here for
    // restaura to put back on success and on failure alike.
    const QString indice = FTablaLin->IndexName();
    const int registro = FTablaLin->RecNo();
    // Declared before the work starts and destroyed on leaving the function, after restaura has
    // run, so the controls come back only when the cursor is in its old place.
    const db::TControlsOff apagados(FTablaLin);
    // These belong to the caller and may hold the results of an earlier run. Lines only add items
    // to them, so without this the old pieces would be counted again.
    FOptimizacion.Clear();
    FOfertas.Clear();

    // A row left open by a failure is cancelled before the index changes and the cursor moves, so
    // a half-written line is not carried along. The jump is skipped when there was no positive
    // record number to return to.
    auto restaura = [&] {
        FProgreso.reset();
        if (FTablaLin->State() == db::dsEdit || FTablaLin->State() == db::dsInsert)
            FTablaLin->Cancel();
        FTablaLin->SetIndexName(indice);
        if (registro > 0)
            FTablaLin->Go(registro);
    };

    try {
        inicializaCabecera();
        inicializaLineas();
        calculaLineas();

        const std::vector<TDatos_DiarioLinea*> lineas = punteros();
        Progress_SetText(FProgreso.get(), QStringLiteral("Optimizando material"));
        // Needs the pieces of all the lines, so it cannot move into the line loop.
        // DespunteExcesivo reads the bars it produces, and the header must receive trim and offers
        // before they are spread over the lines.
        FOptimizacion.Calc();
        calcularAnadeAvisos(FAvisos.Errores, FOptimizacion.Avisos());
        FOfertas.Calc(&FCondiciones);
        Progress_SetText(FProgreso.get(), QStringLiteral("Guardando optimización"));
        FAvisos.Excesivo = DespunteExcesivo(FCab, FOptimizacion.Barras(), FOpciones.PtjBarraExcesiva,
                                            FOpciones.PtjAvisoExcesivo);
        CargaDespunteYOfertas(FCab, FOptimizacion, FOfertas);
        Progress_SetText(FProgreso.get(), QStringLiteral("Prorrateando optimización"));
        ProrrateaDespunteYOfertas(FCab, lineas);

        Progress_SetText(FProgreso.get(),
                         QStringLiteral("Reajustando lineas con importe manual (sin descuento oculto)"));
        // Lines with a manual amount are readjusted on either side of CalculaDescuentos. Those
        // without hidden discount keep FTotImp, the amount before discount, so they go first;
        // those with it keep FTotImpCDto, which can only be matched once the discount has been
        // worked out.
        ReajustaFijadasSinDtoOculto(FCab, lineas);
        Progress_SetText(FProgreso.get(), QStringLiteral("Calculando el descuento"));
        CalculaDescuentos(FCab, lineas);
        Progress_SetText(FProgreso.get(),
                         QStringLiteral("Reajustando lineas con importe manual (con descuento oculto)"));
        ReajustaFijadasConDtoOculto(FCab, lineas);
        CalculaTotales(FCab, lineas);
        CategoriasComoSeGuardan(FCab, lineas);

        FCab.FOkCalc = true;
        // Still inside the try: if the receiver throws, the run counts as failed and the header
        // goes back to not calculated.
        calcularMuestraAvisos(FCab, FAvisos);
    } catch (...) {
        // What was computed is stored and the header stays not calculated. A
        // failure of this write must not hide the one that stopped the run.
        FCab.FOkCalc = false;
        try {
            escribe(false);
        } catch (...) {
        }
        restaura();
        throw;
    }
    // A separate try, so a failure in the final write is not answered with a second write. The
    // header is written after the lines, hence an abort on a line leaves its OKCALC as
    // inicializaCabecera cleared it.
    try {
        escribe(true);
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
}

void TCalcularRun::inicializaCabecera()
{
    Progress_SetText(FProgreso.get(), QStringLiteral("Inicializando cabecera"));
    FCab.Load(FTablaCab, FDiario, false, true);
    FCab.ClearParcial(true, true, true, true);
    FOptimizacion.SetNivel(FCab.FDptOptNiv);
    // ClearParcial has just reset this amount, but a fixed document must keep its total. It is
    // read again from the record, and this has to happen before SaveParcial below overwrites the
    // column.
    if (FCab.FFijado)
        FCab.FTotImpCIva = FTablaCab->FieldByName(QStringLiteral("TOTIMPCIVA"))->AsFloat();
    // From here on a failure lets escribe store what there is. If Load fails, the key stays null
    // and escribe leaves both tables alone.
    FClaveCab = Global::Diario_ClaveCabecera(FCab.FNumero, FCab.FVersion, FDiario);
    FCab.SaveParcial(FTablaCab, FDiario, true, true, true, true);
}

void TCalcularRun::inicializaLineas()
{
    Progress_SetText(FProgreso.get(), QStringLiteral("Inicializando lineas"));
    const QString nums = QStringLiteral("NUM");
    // A first walk only counts the rows, so that the second can show its progress. Both start at
    // the first row of the document's key and stop at the end of the table or at another key.
    int m = 0;
    for (bool hay = GeneralApollo::Apollo_Busca(FTablaLin, nums, FClaveCab);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(FTablaLin, FClaveCab); FTablaLin->Next())
        ++m;

    const bool manoEnLineas = FCab.FManoQue == Datos::dmodEnLineas;
    const bool dctoEnLineas = FCab.FPtjDtoQueC == Datos::dpdqcIndicadoEnLineas;
    int i = 0;
    for (bool hay = GeneralApollo::Apollo_Busca(FTablaLin, nums, FClaveCab);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(FTablaLin, FClaveCab); FTablaLin->Next()) {
        calcularPosicion(FProgreso.get(), 0, i++, m);
        auto L = std::make_unique<TDatos_DiarioLinea>();
        L->Load(FTablaLin, FDiario, true, true, manoEnLineas, dctoEnLineas);
        L->ClearParcial(FRecalcular, FRecalcular, true, FRecalcular || L->FNoCalcular, true);
        // These lines keep the amount stored in the table, taken after the clearing and before
        // saveParcialLinea writes the row. With a hidden discount the amount kept is the
        // discounted one, otherwise the one before discount.
        if (L->FFijado || L->FNoCalcular) {
            if (Datos::DatosPtjDescuento_EsOculto(FCab.FPtjDtoQueC, L->FPtjDtoQueL))
                L->FTotImpCDto = FTablaLin->FieldByName(QStringLiteral("TOTIMPCDTO"))->AsFloat();
            else
                L->FTotImp = FTablaLin->FieldByName(QStringLiteral("TOTIMP"))->AsFloat();
        }
        // Replaced before the line is saved and before calculaLineas reads the finishes back from
        // it, so the new ones are both stored and used in the costing.
        if (FCambiarAcabados)
            calcularPonAcabados(*L, FAcabados);
        saveParcialLinea(*L);
        // Added only after its row was saved. If that save fails, the line is not in the list and
        // the write after the failure skips its row.
        FLineas.push_back(std::move(L));
    }
}

void TCalcularRun::calculaLineas()
{
    Progress_SetText(FProgreso.get(), QStringLiteral("Calculando costes de lineas"));
    const int m = int(FLineas.size());
    for (int i = 0; i < m; ++i) {
        calcularPosicion(FProgreso.get(), 1, i, m);
        TDatos_DiarioLinea& L = *FLineas[size_t(i)];
        const TEstructuraAcabadosDef acabados = calcularAcabadosDeLinea(L);
        const int veces = VecesDeCantidad(L.FCantidad);
        const QString origen = FOpciones.OptimizarLineasSeparadas ? QString::number(L.FLinea) : QString();
        const QString referencia = FOpciones.OptimizarLineasSeparadas ? L.FReferencia : QString();
        // A line marked FNoCalcular is not costed and gives no pieces to the optimisation or
        // offers, yet it is still priced and added to the header below.
        const bool calcula = !L.FNoCalcular;
        const bool conMateriales = L.FTipo == Datos::dtlNormal || L.FTipo == Datos::dtlMateriales;

        if (L.FTipo == Datos::dtlNormal && calcula) {
            TEstructura& e = L.Estructura();
            if (FRecalcular) {
                // The calculation starts its list afresh: each line gets its
                // own, added to the document's after the lines before it.
                QStringList errores;
                e.Calcular(errores);
                e.CalcularPresupuesto(acabados, &FCondiciones, errores, FAvisos.Listas, &FCache);
                calcularAnadeAvisos(FAvisos.Errores, errores);
                // The metres come from the structure just calculated and must be set before
                // calcularCostesLinea, which charges sealing and surround by them when the header
                // says so.
                L.FManoM[lmmSeI] = e.MetrosSelladoInt();
                L.FManoM[lmmSeE] = e.MetrosSelladoExt();
                L.FManoM[lmmRec] = e.MetrosRecercado();
            }
            FOptimizacion.AddItemsFrom_Estructura(&e, veces, FCab.FDptMedBar, &FCondiciones, origen, referencia);
            FOfertas.AddItemsFrom_Estructura(&e, veces);
        }
        if (conMateriales && calcula) {
            if (FRecalcular) {
                L.MateriAdds().Calc(acabados, &FCondiciones, FAvisos.Listas, &FCache);
                L.Conceptos().Calc();
            }
            FOptimizacion.AddItemsFrom_MaterialesExtra(&L.MateriAdds(), veces, FCab.FDptMedBar, &FCondiciones,
                                                       origen, referencia);
            FOfertas.AddItemsFrom_MaterialesExtra(&L.MateriAdds(), veces);
        }
        // The hidden trim and offers are spread afresh (a share kept from
        // the stored costs would no longer be the header's).
        L.FTotCosCat[catDpO] = L.FTotCosCat[catOfO] = 0;
        if (FRecalcular && calcula)
            calcularCostesLinea(FCab, L);
        // The order matters: the category amounts feed the line's amount, and the header can add
        // the line only when both are ready.
        calcularBeneficioLinea(FCab, L);
        ImporteLinea(FCab, L);
        SumaLineaEnCabecera(FCab, L);

        L.FOkCalc = true;
        // The loop runs over the lines in memory, so the cursor must be brought to the matching
        // row before editing. If the row is no longer there, the run stops with the silent abort.
        if (!GeneralApollo::Apollo_Busca(FTablaLin, QStringLiteral("NUM"),
                                         Global::Diario_ClaveLinea(L.FNumero, L.FVersion, L.FLinea, FDiario)))
            throw EAbort();
        Global::Diario_EditReintentando(FTablaLin);
        // Only the last group is written now. Costs and amounts wait for escribe, because the
        // spreading, the discounts and the readjustments still change them.
        L.SaveParcial(FTablaLin, FDiario, false, false, false, false, false, true);
        FTablaLin->Post();
    }
}

void TCalcularRun::escribe(bool Completo)
{
    if (FClaveCab.isNull())
        return;   // the header could not be read: nothing to store
    Progress_SetText(FProgreso.get(), QString());
    const int m = int(FLineas.size());
    int i = 0;
    // Walks the rows of the table rather than FLineas, so a row that the run never loaded is
    // noticed.
    for (bool hay = GeneralApollo::Apollo_Busca(FTablaLin, QStringLiteral("NUM"), FClaveCab);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(FTablaLin, FClaveCab); FTablaLin->Next()) {
        calcularPosicion(FProgreso.get(), 2, i++, m);
        TDatos_DiarioLinea* L = lineaDeNumero(FTablaLin->FieldByName(QStringLiteral("LINEA"))->AsInteger());
        if (L)
            saveParcialLinea(*L);
        else if (Completo)
            throw EAbort();
    }
    // The optimisation group is left out because FCab's own optimisation and offers are empty in
    // this run; the results are in the caller's objects, which the loop below stores. This class
    // neither opens nor posts the header record itself, unlike the line rows.
    FCab.SaveParcial(FTablaCab, FDiario, true, true, false, true);
    for (const char* col : {"OPTIMIZCOR", "OFERTAS"}) {
        db::TField* f = FTablaCab->FieldByName(QString::fromLatin1(col));
        const bool ok = qstrcmp(col, "OFERTAS") == 0 ? FOfertas.SaveTo_BlobField(f) : FOptimizacion.SaveTo_BlobField(f);
        if (!ok)
            DocumentoColumnas::BlobNoGuardado(QString::fromLatin1(col));
    }
    Progress_SetPosition(FProgreso.get(), 100);
}

} // namespace

// Returns the previous receiver, so a caller can install its own for a while and then put the old
// one back. Passing null turns the warnings off.
std::shared_ptr<AvisosCalculo> SetAvisosCalculo(std::shared_ptr<AvisosCalculo> Avisos)
{
    return std::exchange(calcularAvisos(), std::move(Avisos));
}

// Turns a quantity into a whole number of pieces, with halves going to the even number: 2.5 gives
// 2, 3.5 gives 4 and 0.4 gives 0. Infinite, NaN or out-of-range quantities give 0, since
// converting them to int would be undefined.
int VecesDeCantidad(double Cantidad)
{
    if (!std::isfinite(Cantidad) || Cantidad >= double(INT_MAX) || Cantidad <= double(INT_MIN))
        return 0;
    // nearbyint follows the thread's current rounding mode, so the mode is fixed for this one call
    // and then put back for the rest of the program.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(Cantidad);
    std::fesetround(modo);
    return int(r);
}

void CalcularDocumento(Datos::TDatosDiario Diario, const TDatos_CondicionesProveedores& Condiciones,
                       TDatos_Optimizacion& Optimizacion, TDatos_Ofertas& Ofertas, bool CambiarAcabados,
                       const TEstructuraAcabadosDef& Acabados, bool Recalcular, const TCalcularOpciones& Opciones)
{
    // Invoices and an unset journal return without any message, leaving the optimisation and
    // offers as the caller passed them.
    if (Diario != Datos::dd_Presupuestos && Diario != Datos::dd_Pedidos && Diario != Datos::dd_Albaranes)
        return;
    TCalcularRun(Diario, Condiciones, Optimizacion, Ofertas, CambiarAcabados, Acabados, Recalcular, Opciones)
        .Ejecuta();
}

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
