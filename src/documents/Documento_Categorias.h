#pragma once
// The cost categories of a journal document and the percentage rules shared
// by the recalculation and the breakdowns.
//
// Every cost, amount and discount of a header or line is split into the same
// 22 categories, each named by a three-letter key that appears in field and
// column names ("TOTCOS" + "PRP"). The families of fields and columns are
// generated from the key table here, never typed one by one.
//
// Profit percentages of a category add; discount percentages compound
// (10 and 5 give 14.5). Arithmetic runs in long double; results are Doubles
// and nothing is rounded until a table stores it.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvex::Documento {

// The 22 categories in the order of the key table (NoC before the trims).
enum TCategoria : std::int8_t {
    catPrP, catPrA, catPer, catAcc, catMic, catVid, catPan, catCaj, catLib, catEla, catCol,
    catSeI, catSeE, catRec, catMOt, catCoO, catCoV, catNoC, catDpO, catDpV, catOfO, catOfV
};
inline constexpr int kNumCategorias = 22;

// Percentage keys: Uni (one pair for every category), the 17 categories that
// have their own pair, Dpt (both trims), Ofe (both offers) and, for
// discounts only, NoC.
enum TClavePtj : std::int8_t {
    ptjUni, ptjPrP, ptjPrA, ptjPer, ptjAcc, ptjMic, ptjVid, ptjPan, ptjCaj, ptjLib, ptjEla, ptjCol,
    ptjSeI, ptjSeE, ptjRec, ptjMOt, ptjCoO, ptjCoV, ptjDpt, ptjOfe, ptjNoC
};
inline constexpr int kNumClavesBeneficio = 20;   // ptjUni .. ptjOfe
inline constexpr int kNumClavesDescuento = 21;   // and ptjNoC

struct TCategoriaInfo {
    const char* Clave;          // "MOt": mixed case in field names
    const char* Etiqueta;       // label of the breakdown dialogs (UTF-8)
    TClavePtj Ptj;              // its discount pair, and its profit pair unless NoC
    bool TieneBeneficio;        // NoC has no cost and no profit
    bool TieneCoste;            // every category but NoC
};

// The key table, indexed by TCategoria.
const TCategoriaInfo& Categoria(TCategoria Cat);
QString Categoria_Clave(TCategoria Cat);
QString Categoria_Etiqueta(TCategoria Cat);
// The profit pair of a category; ptjUni is never returned. Only meaningful
// when TieneBeneficio.
TClavePtj Categoria_PtjBeneficio(TCategoria Cat);
// The key of a percentage pair ("Uni", "Dpt", "NoC").
QString ClavePtj_Clave(TClavePtj Clave);

// The sets of the records, in field order:
// costs: the 21 categories without NoC (trims and offers last);
std::span<const TCategoria> CategoriasCoste();
// amounts and discounts: the cost categories, then NoC;
std::span<const TCategoria> CategoriasImporte();
// header breakdown: all 22 in key-table order.
std::span<const TCategoria> CategoriasDesglose();
// Profit keys (20) and discount keys (21) of the percentage pairs.
std::span<const TClavePtj> ClavesBeneficio();
std::span<const TClavePtj> ClavesDescuento();

// A column of a family: the prefix and the key in capitals
// (Columna("TOTCOS", catMOt) is "TOTCOSMOT").
QString Columna(const QString& Prefijo, TCategoria Cat);
// A percentage column: Columna("PTJDTO", ptjUni, 2) is "PTJDTOUNI2".
QString Columna(const QString& Prefijo, TClavePtj Clave, int Cual);

} // namespace talvex::Documento

// The percentage rules of the recalculation.
namespace talvex::DiarioPresupuestos_Edit_Calcular {

// Profit percentage of one category: Uni1 + Uni2 for dpbqUnico, Cat1 + Cat2
// for dpbqVarios, 0 for any other mode.
double PtjBeneficioTotal(Datos::TDatosPtjBeneficio_Que Que, double Cat1, double Cat2, double Uni1, double Uni2);
// Compound discount of one category under a header mode alone: the Uni pair
// for the two single modes, the category's pair for the two several modes,
// 0 otherwise.
double PtjDescuentoTotal(Datos::TDatosPtjDescuento_QueCab Que, double Cat1, double Cat2, double Uni1,
                         double Uni2);
// Compound discount of one category of one line: the header's pairs when the
// header mode is one of the four discount modes, else the line's pairs by the
// line mode; 0 otherwise.
double PtjDescuentoElegido(Datos::TDatosPtjDescuento_QueCab QueC, Datos::TDatosPtjDescuento_QueLin QueL,
                           double CabCat1, double CabCat2, double CabUni1, double CabUni2, double LinCat1,
                           double LinCat2, double LinUni1, double LinUni2);
// The tax percentages of a header: VAT and surcharge add, the withholding
// (whatever its stored sign) is taken off.
double PtjImpuestosTotal(double PtjIva, double PtjRec, double PtjRet);

// 100 - (1 - D1/100) x 100 x (1 - D2/100), each percentage taken within
// 0..100 (every compound discount of a document goes through it).
double DescuentoCompuesto(double D1, double D2);
// Cost x (Ptj/100 + 1).
double ImporteConBeneficio(double Coste, double PtjBeneficio);
// PtjDescuento x Importe / 100.
double Descuento(double Importe, double PtjDescuento);

// A figure with Decimales decimals (0 to 9): halves away from zero, judged on
// the decimal value the double stands for (1,005 is a half though its double
// lies below it).
double RedondeoMostrado(double Valor, int Decimales);
// A money amount in cents: RedondeoMostrado(Importe, 2).
double ImporteCentimos(double Importe);
// The decimals the journal tables keep of every cost, amount and discount.
inline constexpr int kDecimalesGuardados = 3;
// The one rounding of a figure shown (an amount, a cost, a percentage, in a
// form, a printout or a listing): the figure as a column of Guardados
// decimals keeps it (General::Float_Round, halves to even, as the table
// writes it), then to Decimales halves away from zero (RedondeoMostrado).  A
// stored 23,5 % shows 24 with no decimals, a computed 23,4999999 % too.
double CifraMostrada(double Valor, int Decimales, int Guardados = kDecimalesGuardados);
// A stored figure shown in cents, one rounding wherever it shows: the figure
// as a column of Decimales decimals keeps it (General::Float_Round, halves to
// even in extended precision, as the table writes it), then in cents
// (ImporteCentimos).  A figure the calculation has just left at full
// precision so shows as it will once saved and read back (946,4847 is kept
// as 946,485: 946,49 both times).
double ImporteMostrado(double Valor, int Decimales = kDecimalesGuardados);
// A - B of two figures in cents, exactly in cents.
double DiferenciaCentimos(double A, double B);
// The rows of a column shown so that they add up to its total as shown:
// Exactos are the rows' figures and Total the total shown, both counted in
// the column's last decimal (cents, or thousandths).  Each row is taken down
// to a whole unit and the units the total leaves over go one by one to the
// rows with the largest remainders; a row that is already whole stays as it
// is.  None when the rows cannot make up the total that way.
std::optional<std::vector<long long>> FilasQueSuman(const std::vector<long double>& Exactos, long long Total);
// Figures kept as the journal tables keep them (kDecimalesGuardados) so that
// they add up to Total as the table keeps it: Exactos are the figures at
// full precision, apportioned in thousandths by FilasQueSuman.  None when
// they cannot make up the total that way.
std::optional<std::vector<double>> GuardadasQueSuman(const std::vector<long double>& Exactos, long double Total);
// The same where Total and the figures taken off it to make it were each
// rounded on their own, so that it may lie a thousandth or two beyond what
// the figures' remainders take: GuardadasQueSuman, else each figure at its
// nearest thousandth and the thousandths left over or short one by one to
// the figure whose exact value lies furthest that way. None when there are
// no figures, or when they are Holgura thousandths or more off Total (not
// a matter of rounding).
std::optional<std::vector<double>> GuardadasQueSumanConHolgura(const std::vector<long double>& Exactos,
                                                                long double Total, int Holgura);
// A document's total with taxes and its parts, each in cents: Base is the
// amount after discounts; Ret (the withholding) is negative, kept back from
// the customer whatever the sign of its percentage; Total = Base + Iva + Rec
// + Ret exactly.
struct TImportesConImpuestos {
    double Base = 0, Iva = 0, Rec = 0, Ret = 0, Total = 0;
};
TImportesConImpuestos ImportesConImpuestos(double ImporteCDto, double PtjIva, double PtjRec, double PtjRet);
// ImportesConImpuestos(...).Total.
double TotalConImpuestos(double ImporteCDto, double PtjIva, double PtjRec, double PtjRet);
// What is left to pay of an invoice: max(Total - Pagado, 0), both in cents.
double ImportePendiente(double Total, double Pagado);

// Folds a hidden value V into two categories in proportion to them (both
// shares taken before either changes). When both are 0 the whole value goes
// to B, so that the categories still add up to the total (a proportional
// split would drop it).
void PliegaEnCategorias(double V, double& A, double& B);

} // namespace talvex::DiarioPresupuestos_Edit_Calcular
