/*
 * Turns the values of old journal records into the fields of today's header and line records,
 * without opening or writing a table: old values are asked for by name through TViejo. Bandas is
 * worked out once from the old version and steers the rest. For each document Cabecera goes first,
 * then TipoLinea, Linea and Descuentos for each line, and LineaConcepto last, since each step
 * reads what the earlier ones left in the header. Descuentos also writes back into the header's
 * totals. A whole number that cannot be used is noted on the TViejo and replaced by the field's
 * default, so that a damaged record does not stop the conversion.
 */
#include "upgrade/Actualizar_Documentos_Reglas.h"

#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"
#include "upgrade/Actualizar_Renombrar.h"

#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Conceptos.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "store/Global_Formulas.h"

#include <cmath>
#include <limits>
#include <optional>

namespace talvex::Actualizar::Documentos {

using namespace Documento;

namespace {

// Both versions go through VersionValor, so they are compared on one scale, and with Float_Less
// rather than a bare < on doubles.
bool menor(double v, const char* umbral)
{
    return General::Float_Less(v, VersionValor(QLatin1String(umbral)));
}

// One old percentage may feed several of today's: SEL goes to ptjSeI, ptjSeE and ptjRec. The first
// name is the suffix from 2.25ß on, the second the one below it; nullptr means there was none, and
// the percentage becomes 0.
const TBeneficioViejo kBeneficios[] = {
    {ptjPrP, "PRE", "PRE"}, {ptjPrA, "PRE", "PRE"}, {ptjPer, "PER", "PER"}, {ptjAcc, "ACC", "ACC"},
    {ptjMic, "ACC", "ACC"}, {ptjVid, "VID", "VID"}, {ptjPan, "PAN", "PAN"}, {ptjCaj, "CAJ", "CAJ"},
    {ptjLib, "LIB", nullptr}, {ptjEla, "ELA", "ELA"}, {ptjCol, "OBR", "OBR"}, {ptjSeI, "SEL", "SEL"},
    {ptjSeE, "SEL", "SEL"}, {ptjRec, "SEL", "SEL"}, {ptjCoO, "COO", "CON"}, {ptjCoV, "COV", "COG"},
    {ptjDpt, "DPT", "DPT"}, {ptjOfe, "DPT", "DPT"},
};

double campo(const TViejo& V, const char* prefijo, const char* sufijo)
{
    // Joins the two parts of the name: COSTE and PRP read COSTEPRP. The joined text lives only
    // until the call ends.
    return V.N((QByteArray(prefijo) + sufijo).constData());
}

// An old whole number as the rules take it (Mas added); none when the
// result is outside int (a damaged or hand-edited table), the field then
// noted on the record.
std::optional<int> entero(const TViejo& V, const char* Campo, double Valor, int Mas = 0)
{
    // Decimals are cut towards zero before Mas is added: 2.9 with Mas 1 gives 3. The range is
    // checked while the value is still a double, because converting one that does not fit an int
    // is undefined. A NaN fails both comparisons and is noted too.
    const double v = std::trunc(Valor) + Mas;
    if (v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max()))
        return int(v);
    V.AnotaFueraDeRango(Campo);
    return std::nullopt;
}

// For fields that are numbers in the table. The overload above takes the value apart from the
// name, for one stored as text.
std::optional<int> entero(const TViejo& V, const char* Campo, int Mas = 0)
{
    return entero(V, Campo, V.N(Campo), Mas);
}

// Today's fields with their values after Clear: what a value out of range
// gives.
const TDatos_DiarioCabecera_Campos& cabeceraVacia()
{
    static const TDatos_DiarioCabecera_Campos c;
    return c;
}

const TDatos_DiarioLinea_Campos& lineaVacia()
{
    static const TDatos_DiarioLinea_Campos l;
    return l;
}

// The optimisation level: 0 to 8 as the options allow (level 9, which the
// optimiser refuses, as 8 wherever a level is stored).
int nivelOptimizacion(const TViejo& V)
{
    const std::optional<int> n = entero(V, "DPTNIVEL");
    if (n && *n >= 0 && *n <= 9)
        return TDatos_Optimizacion::NivelUsable(*n);
    // Without a value entero has already noted the field; a number that fits an int but not the
    // scale, such as 12, is noted here. Both end in the default level.
    if (n)
        V.AnotaFueraDeRango("DPTNIVEL");
    return cabeceraVacia().FDptOptNiv;
}

// Trim and offers of a header: split into hidden (prorated) and visible.
void reparte(double valor, bool prorrateado, double& oculto, double& visible)
{
    // One of the two is always 0 and their sum is valor, so the header's totals do not depend on
    // the mark. 80 prorated gives 80 hidden and 0 visible.
    oculto = prorrateado ? valor : 0;
    visible = prorrateado ? 0 : valor;
}

} // namespace

void TViejo::AnotaFueraDeRango(const char* Campo) const
{
    const QString campo = QLatin1String(Campo);
    // A field can be read twice for one record, as TIPO is by conviertePlena and again by Linea;
    // it is listed once.
    if (!FFueraDeRango.contains(campo))
        FFueraDeRango << campo;
}

// The flags nest: an older version sets every later threshold as well. For 2.50, Antes249 is
// false, Mayor249 is true, and Antes255 and those after it are true.
TBandas Bandas(const QString& Version)
{
    const double v = VersionValor(Version);
    TBandas b;
    b.Antes225b = General::Float_Less(v, VersionValor(QStringLiteral("2.25") + QChar(0x00DF)));
    b.Antes225 = menor(v, "2.25");
    b.Antes226 = menor(v, "2.26");
    b.Antes229 = menor(v, "2.29");
    b.Antes246 = menor(v, "2.46");
    b.Antes249 = menor(v, "2.49");
    // Strictly above: 2.49 itself sets neither Antes249 nor Mayor249.
    b.Mayor249 = General::Float_Greater(v, 2.49);
    b.Antes255 = menor(v, "2.55");
    b.Antes265 = menor(v, "2.65");
    b.Antes266 = menor(v, "2.66");
    b.Antes272 = menor(v, "2.72");
    b.Antes276 = menor(v, "2.76");
    // True for 2.76 alone, the version whose hidden discounts Descuentos has to turn round.
    b.Igual276 = General::Float_Equal(v, 2.76);
    b.Antes277 = menor(v, "2.77");
    return b;
}

// The clamp keeps the index inside the array, so a number outside 1 to 4 gives the nearest
// journal's name instead of reading past the end.
const char* CampoNumeroViejo(int Diario)
{
    static const char* const n[] = {"PRESUPUEST", "PEDIDO", "ALBARAN", "FACTURA"};
    return n[std::clamp(Diario, 1, 4) - 1];
}

const char* TagViejo(int Diario)
{
    static const char* const n[] = {"PRE", "PED", "ALB", "FAC"};
    return n[std::clamp(Diario, 1, 4) - 1];
}

QString ClaveLineas(const TBandas& B, int Diario, const QString& Numero, int Version)
{
    // Must match the key of the old index character by character, or a document's lines are not
    // found. The number is padded or cut to 10 places, and quotes from 2.25ß add the version in
    // two: quote 125, version 3, gives "125", seven spaces and " 3".
    QString k = Numero.leftJustified(10, QLatin1Char(' '), true);
    if (Diario == 1 && !B.Antes225b)
        k += QString::number(Version).rightJustified(2);
    return k;
}

int QueDescuento(double Dto1, double Dto2, bool Prorrateado)
{
    // With both percentages at 0 the answer is 1 whatever the prorating mark says. 5 and 0 give 2
    // when prorated and 3 when not. The numbers go to the conversions of the header's and the
    // line's discount alike.
    if (Dto1 == 0 && Dto2 == 0)
        return 1;
    return Prorrateado ? 2 : 3;
}

std::span<const TBeneficioViejo> BeneficiosViejos()
{
    return kBeneficios;
}

Datos::TDatosDocumentoPrioridad PrioridadVieja(int Prioridad)
{
    switch (Prioridad) {
    case 0: return Datos::dpdAlta;
    case 2: return Datos::dpdBaja;
    // 1 and any unknown number give the medium priority.
    default: return Datos::dpdMedia;
    }
}

Datos::TDatosDocumentoEstado EstadoViejo(int Estado, bool Bloqueado)
{
    // The blocked mark decides only for states 2 and 3; every other number is not valid, blocked
    // or not.
    switch (Estado) {
    case 2: return Bloqueado ? Datos::dedNoPendiente : Datos::dedPendiente;
    case 3: return Bloqueado ? Datos::dedNoPendiente : Datos::dedServido;
    default: return Datos::dedNoValido;
    }
}

Datos::TDatosDocumentoEstado EstadoViejoTexto(const QString& Estado)
{
    // Below 2.25ß the state was text and had no separate blocked mark. Only 1 and 5 carry over,
    // compared without the blanks around them.
    const QString e = Estado.trimmed();
    return e == QLatin1String("1") || e == QLatin1String("5") ? Datos::dedNoPendiente : Datos::dedNoValido;
}

Datos::TDatosTipoLinea TipoViejo(int Tipo, bool Factura)
{
    switch (Tipo) {
    case 1: return Datos::dtlConcepto;
    case 2: return Datos::dtlMateriales;
    // 8 and 9 have a meaning of their own only in invoices; in the other journals such a line is
    // taken as a structure.
    case 8: return Factura ? Datos::dtlDespunte : Datos::dtlNormal;
    case 9: return Factura ? Datos::dtlOfertas : Datos::dtlNormal;
    default: return Datos::dtlNormal;
    }
}

Datos::TDatosTipoLinea TipoLinea(const TBandas& B, int Diario, const TViejo& V, Datos::TDatosTipoLinea Leido)
{
    // No type is read below 2.25ß: every line is a structure. Below 2.76 the type comes from the
    // old field and Leido is ignored, from 2.76 Leido is returned as it is, so a second call on
    // the same line gives the same answer.
    if (B.Antes225b)
        return Datos::dtlNormal;
    if (B.Antes276) {
        const std::optional<int> tipo = entero(V, "TIPO");
        return tipo ? TipoViejo(*tipo, Diario == 4) : lineaVacia().FTipo;
    }
    return Leido;
}

// Works in an order that matters: the prorating marks are set before the amounts are split by
// them, and the categories before they are added up. Returns whether the lines are calculated,
// which Linea needs.
bool Cabecera(const TBandas& B, int Diario, const TViejo& V, bool OldHayOfertas, int NivelOptimizacion,
              TDatos_DiarioCabecera_Campos& Cab)
{
    const bool factura = Diario == 4;
    // H4.
    bool calcularLineas = true;
    // The field is read only from 2.29 up to below 2.76; for other versions the answer stays true.
    if (!B.Antes229 && B.Antes276)
        calcularLineas = V.L("CALCULARLI");
    // H5.
    if (B.Antes276)
        Cab.FNumero = V.C(CampoNumeroViejo(Diario));
    if (B.Antes225b && Diario == 1)
        Cab.FVersion = 0;
    // From 2.76 the header is already in today's form and stays as it was loaded.
    if (!B.Antes276)
        return calcularLineas;
    // H6. Profit: -1 was the mark of one percentage per category.
    if (!factura) {
        const double p = V.N("PTJEBEN");
        const bool varios = General::Float_Equal(p, -1);
        Cab.FPtjBenQue = varios ? Datos::dpbqVarios : Datos::dpbqUnico;
        // PTJEBEN 30 gives 30 in ptjUni and 0 in the categories of the table; -1 gives 0 in ptjUni
        // and each category its own field, ptjPer from PTJEBENPER.
        Cab.FPtjBen[ptjUni][0] = varios ? 0 : p;
        for (const TBeneficioViejo& b : kBeneficios) {
            const char* fuente = B.Antes225b ? b.Antes225b : b.Desde225b;
            Cab.FPtjBen[b.Clave][0] = varios && fuente ? campo(V, "PTJEBEN", fuente) : 0;
        }
        // The second percentage of each pair has no old field here and becomes 0. ptjMOt is
        // skipped and keeps its pair.
        for (size_t k = 0; k < Cab.FPtjBen.size(); ++k)
            if (k != size_t(ptjMOt))
                Cab.FPtjBen[k][1] = 0;
    }
    // H7. Discount.
    for (auto& par : Cab.FPtjDto)
        par = {0, 0};
    // With discounts by line the header keeps the zeros just set, and Linea reads the percentages
    // from each line instead.
    if (factura && V.L("DTOPORLIN")) {
        Cab.FPtjDtoQueC = Datos::dpdqcIndicadoEnLineas;
    } else {
        const double d1 = V.N("PTJEDTO1"), d2 = V.N("PTJEDTO2");
        Cab.FPtjDto[ptjUni] = {d1, d2};
        Cab.FPtjDtoQueC = Datos::DatosPtjDescuento_QueCab_DeInteger(QueDescuento(d1, d2, V.L("PRORRADTO")));
    }
    // H8.
    Cab.FPtjIva = V.N("PTJEIVA");
    Cab.FPtjRec = V.N("PTJEREC");
    Cab.FPtjRet = V.N("PTJERET");
    if (!factura) {
        // H9. Trim and offers.
        const std::optional<int> perfiles =
            B.Antes225b ? entero(V, "DPTTIPO", General::Str_ToInt(V.C("DPTTIPO")), 1) : entero(V, "DPTTIPO", 1);
        // Today's number is the old one plus 1, so a stored 0 becomes 1. Below 2.25ß the old field
        // was text, read as a number first. OFETIPO below is moved by the same 1.
        Cab.FDptPerTip = perfiles ? Datos::DatosDptPerfiles_Que_DeInteger(*perfiles) : cabeceraVacia().FDptPerTip;
        if (!B.Antes225b) {
            const std::optional<int> ofertas = entero(V, "OFETIPO", 1);
            Cab.FDptOfeTip = ofertas ? Datos::DatosDptOfertas_Que_DeInteger(*ofertas) : cabeceraVacia().FDptOfeTip;
        } else {
            // There was no field for this below 2.25ß: it follows from whether the supplier
            // conditions, loaded beforehand, had offers.
            Cab.FDptOfeTip = OldHayOfertas ? Datos::ddoqCalcularlas : Datos::ddoqNoIncluir;
        }
        Cab.FDptPerPro = V.L("PRORRADPT");
        Cab.FDptOfePro = V.L("PRORRAOFE");
        Cab.FDptProImp = V.L("PRORRADPTI");
        Cab.FDptPtjMed = V.N("DPTPTJE");
        // Below 2.25 the level is the one from the optimisation blob that the caller has loaded;
        // from 2.25 it has its own field.
        Cab.FDptOptNiv = B.Antes225 ? NivelOptimizacion : nivelOptimizacion(V);
        // H10. Labour in the header.
        Cab.FManoQue = Datos::dmodEnCabecera;
        Cab.FManoQSeI = Cab.FManoQSeE = Cab.FManoQRec = Datos::dmocPorHora;
        Cab.FManoCOpe = V.C("OPERARIO");
        // The old header has three rates for six places; the last three become 0.
        Cab.FManoC = {V.N("COSTEELAB"), V.N("COSTEOBRA"), V.N("COSTESELLA"), 0, 0, 0};
    }
    // H11, H12. Costs and amounts; trim and offers hidden or visible.
    auto& cos = Cab.FTotCosCat;
    auto& imp = Cab.FTotImpCat;
    cos[catCol] = V.N("TOTCOSOBR");
    cos[catSeI] = V.N("TOTCOSSEL");
    // Sealing was a single figure and went whole to catSeI. The others are set to 0 so that it is
    // counted once in the sums below.
    cos[catSeE] = cos[catRec] = cos[catMOt] = 0;
    imp[catCol] = V.N("TOTIMPOBR");
    imp[catSeI] = V.N("TOTIMPSEL");
    imp[catSeE] = imp[catRec] = imp[catMOt] = 0;
    if (B.Antes225b) {
        cos[catCoO] = V.N("TOTCOSCON");
        cos[catCoV] = V.N("TOTCOSCOG");
        imp[catCoO] = V.N("TOTIMPCON");
        imp[catCoV] = V.N("IMPCONCEPT");
    }
    // Invoices have separate fields for the hidden and the visible part. The other journals have
    // one figure, which reparte places by the header's prorating mark.
    if (factura) {
        cos[catDpO] = V.N("TOTCOSDPTL");
        cos[catDpV] = V.N("TOTCOSDPTG");
        cos[catOfO] = V.N("TOTCOSOFEL");
        cos[catOfV] = V.N("TOTCOSOFEG");
        imp[catDpO] = V.N("TOTIMPDPTL");
        imp[catDpV] = V.N("TOTIMPDPTG");
        imp[catOfO] = V.N("TOTIMPOFEL");
        imp[catOfV] = V.N("TOTIMPOFEG");
    } else {
        reparte(V.N("TOTCOSDPT"), Cab.FDptPerPro, cos[catDpO], cos[catDpV]);
        reparte(V.N("TOTCOSOFE"), Cab.FDptOfePro, cos[catOfO], cos[catOfV]);
        reparte(V.N(B.Antes225b ? "IMPOPTIMIZ" : "TOTIMPDPT"), Cab.FDptPerPro, imp[catDpO], imp[catDpV]);
        reparte(V.N(B.Antes225b ? "IMPOFERTAS" : "TOTIMPOFE"), Cab.FDptOfePro, imp[catOfO], imp[catOfV]);
    }
    Cab.FTotCos = 0;
    double sumaImp = 0;
    for (TCategoria c : CategoriasCoste()) {
        Cab.FTotCos += cos[c];
        sumaImp += imp[c];
    }
    // Below 2.26 the total is the sum of the categories; from 2.26 it is read from IMPLINEAS.
    Cab.FTotImp = B.Antes226 ? sumaImp : V.N("IMPLINEAS");
    // Without calculated lines the whole amount goes to catNoC, set once the sum above has been
    // taken.
    if (!calcularLineas)
        imp[catNoC] = Cab.FTotImp;
    // H13.
    Cab.FTotDtoOCat = {};
    // The discount totals start at 0 because Descuentos adds to them line by line.
    Cab.FTotDtoO = 0;
    Cab.FTotDtoVCat = {};
    Cab.FTotDtoV = 0;
    Cab.FTotImpCDto = V.N("IMPCDTO");
    Cab.FTotImpCIva = V.N("IMPCIVA");
    if (!factura) {
        // H14.
        Cab.FImpriSIva = B.Antes229 ? false : !V.L("VERIVA");
        // H16.
        if (B.Antes225b) {
            Cab.FEstado = EstadoViejoTexto(V.C("ESTADO"));
        } else {
            const std::optional<int> estado = entero(V, "ESTADO");
            Cab.FEstado = estado ? EstadoViejo(*estado, V.L("ESTADOBLO")) : cabeceraVacia().FEstado;
        }
    }
    // H15.
    if (Diario == 1 || Diario == 2) {
        const std::optional<int> prioridad = entero(V, "PRIORIDAD");
        Cab.FPrioridad = prioridad ? PrioridadVieja(*prioridad) : cabeceraVacia().FPrioridad;
    }
    return calcularLineas;
}

// Needs Lin loaded from the record V stands on and Cab already through Cabecera. Metros holds the
// inner sealing, the outer sealing and the surround metres of the line's structure, in that order.
// Only Lin is written.
void Linea(const TBandas& B, int Diario, const TViejo& V, const TDatos_DiarioCabecera_Campos& Cab,
           bool CalcularLineas, const std::array<double, 3>& Metros, TDatos_DiarioLinea_Campos& Lin)
{
    const bool factura = Diario == 4;
    Lin.FTipo = TipoLinea(B, Diario, V, Lin.FTipo);
    // L5.
    if (B.Antes276) {
        Lin.FNoCalcular = !CalcularLineas;
        Lin.FNumero = V.C(CampoNumeroViejo(Diario));
        Lin.FDescripCop = V.C("DESCRIPCIO");
    }
    if (B.Antes225b && Diario == 1)
        Lin.FVersion = 0;
    if (B.Antes225b)
        Lin.FSerie = V.C("ESTRUCSER");
    // L6.
    if (!factura && B.Antes249)
        Lin.FEstructu = V.C(B.Antes225b ? "ESTRUCCOD" : "ESTRUCCODI");
    // L7.
    if (B.Antes249)
        Lin.FVidrio = V.C("VIDRIOCOD");
    Lin.FVidrioCant = Datos::devcNormales;
    if (B.Antes276)
        Lin.FVidrioInc = Lin.FPanelInc = 0;
    if (!factura) {
        // L8.
        if (B.Antes249) {
            // The old text code is read differently from 2.46 on, hence the flag. The caller then
            // hands the result to the structure, so this must be set before that.
            Lin.FJunquillos = Datos::DatosEstructura_Junquillos_DeInteger(
                Utilidad_Actualizar::JunquillosDeTipoJun(V.C("TIPOJUN"), !B.Antes246));
            Lin.FSellado = Datos::TDatosEstructura_Sellado(Utilidad_Actualizar::SelladoDeUsaGoma(V.C("USAGOMA")));
        }
        // L9.
        if (B.Antes265) {
            // Below 2.65 there is nothing to read and fixed values are given; up to below 2.76 the
            // two old fields are converted; from 2.76 the loaded values stay.
            Lin.FAnguJuntaC = Datos::dejcConAngulo;
            Lin.FPuertaCerr = Datos::dece_ConCerradura;
            Lin.FCalidad = Datos::deca_Normal;
        } else if (B.Antes276) {
            const std::optional<int> junta = entero(V, "JUNTACENTR");
            const std::optional<int> cierre = entero(V, "TIPOCIERRE");
            Lin.FAnguJuntaC = junta ? Datos::DatosEstructura_JuntaCentral_DeInteger(*junta) : lineaVacia().FAnguJuntaC;
            Lin.FPuertaCerr = cierre ? Datos::DatosEstructura_Cerradura_DeInteger(*cierre) : lineaVacia().FPuertaCerr;
        }
        if (B.Antes266) {
            // Same pattern with the limit at 2.66: coming from 2.65, the joint is read from its
            // field but the channel still gets the fixed value.
            Lin.FCanal16 = Datos::TDatosEstructura_Canal16(2);
        } else if (B.Antes276) {
            const std::optional<int> canal = entero(V, "CANAL16");
            Lin.FCanal16 = canal ? Datos::TDatosEstructura_Canal16(Canal16DeViejo(*canal)) : lineaVacia().FCanal16;
        }
        if (B.Antes276)
            Lin.FMicroventi = false;
    }
    // L11.
    if (B.Antes225b && (Diario == 1 || Diario == 2))
        Lin.FCantidadSe = 0;
    // L17.
    if (B.Antes225b && !factura)
        Lin.FOkCalc = V.L("OKCALCEST");
    // From here on the old line has to be rebuilt, which only versions below 2.76 need.
    if (!B.Antes276)
        return;
    // L10. Labour.
    Lin.FManoH = {V.N("HORASELAB"), V.N("HORASOBRA"), V.N("HORASSELLA"), 0, 0, 0};
    // The metres come from the structure and not from the record; a line without a readable
    // structure gets those of an emptied one.
    Lin.FManoM = {Metros[0], Metros[1], Metros[2]};
    Lin.FManoQSeE = Lin.FManoQRec = Datos::dmolTodos;
    Lin.FManoCOpe.clear();
    Lin.FManoC = {};
    // L12. The line's discount (invoices with discounts by line only).
    Lin.FPtjDtoQueL = Datos::dpdqlUnknow;
    for (auto& par : Lin.FPtjDto)
        par = {0, 0};
    // In every other case the line's percentages stay at 0 and Descuentos works with the header's.
    if (factura && Cab.FPtjDtoQueC == Datos::dpdqcIndicadoEnLineas) {
        const double d1 = V.N("PTJEDTO1"), d2 = V.N("PTJEDTO2");
        Lin.FPtjDto[ptjUni] = {d1, d2};
        Lin.FPtjDtoQueL = Datos::DatosPtjDescuento_QueLin_DeInteger(QueDescuento(d1, d2, V.L("PRORRADTO")));
    }
    // L13, L14. Costs and amounts; a trim or offers line holds its own in
    // the visible category.
    const bool despunte = Lin.FTipo == Datos::dtlDespunte;
    const bool ofertas = Lin.FTipo == Datos::dtlOfertas;
    struct TPar {
        TCategoria Cat;
        const char* Sufijo;
    };
    // Suffixes that COSTE and IMPORTE share. Trim and offers inside a line go to the hidden
    // categories catDpO and catOfO.
    static const TPar kPares[] = {{catPrP, "PRP"}, {catPrA, "PRA"}, {catPer, "PER"}, {catAcc, "ACC"},
                                  {catVid, "VID"}, {catPan, "PAN"}, {catCaj, "CAJ"}, {catEla, "ELA"},
                                  {catCol, "OBR"}, {catSeI, "SEL"}, {catDpO, "DPT"}, {catOfO, "OFE"}};
    auto familia = [&](const char* prefijo, const char* total, TDatos_DiarioLinea_Campos::TCategorias& cat) {
        // Emptied first, so categories without an old field end at 0.
        cat = {};
        for (const TPar& p : kPares)
            cat[p.Cat] = campo(V, prefijo, p.Sufijo);
        const double t = V.N(total);
        // An invoice line of old type 8 with IMPORTEFIN 50 puts 50 in catDpV; on any other line
        // that category is 0.
        cat[catDpV] = despunte ? t : 0;
        cat[catOfV] = ofertas ? t : 0;
        if (!B.Antes225b) {
            cat[catLib] = campo(V, prefijo, "LIB");
            cat[catCoO] = campo(V, prefijo, "COO");
            cat[catCoV] = campo(V, prefijo, "COV");
        } else {
            cat[catCoO] = campo(V, prefijo, "CON");
        }
    };
    familia("COSTE", "COSTE", Lin.FTotCosCat);
    // COSTE does not include trim and offers, so they are added: 100, 5 and 3 give 108. IMPORTEFIN
    // below is taken as the whole amount.
    Lin.FTotCos = V.N("COSTE") + V.N("COSTEDPT") + V.N("COSTEOFE");
    familia("IMPORTE", "IMPORTEFIN", Lin.FTotImpCat);
    Lin.FTotImp = V.N("IMPORTEFIN");
    // Set after familia, which empties the categories.
    Lin.FTotImpCat[catNoC] = Lin.FNoCalcular ? Lin.FTotImp : 0;
}

// Settles one line's discount and carries the change to the header, so it must run exactly once
// per line and after Linea. From 2.76 it changes amounts only in the case of the reversed sign.
void Descuentos(const TBandas& B, int Diario, double ImpCDtoViejo, TDatos_DiarioCabecera_Campos& Cab,
                TDatos_DiarioLinea_Campos& Lin)
{
    const bool oculto = Datos::DatosPtjDescuento_EsOculto(Cab.FPtjDtoQueC, Lin.FPtjDtoQueL);
    const bool visible = Datos::DatosPtjDescuento_EsVisible(Cab.FPtjDtoQueC, Lin.FPtjDtoQueL);
    // The 23 amounts: the categories with NoC, then the total.
    auto cada = [&](auto&& f) {
        // Each amount is treated on its own, the total included, so the rounded categories need
        // not add up exactly to the rounded total.
        for (TCategoria c : CategoriasImporte())
            f(Lin.FTotImpCat[c], Lin.FTotDtoCat[c], Cab.FTotImpCat[c], Cab.FTotDtoOCat[c], Cab.FTotDtoVCat[c]);
        f(Lin.FTotImp, Lin.FTotDto, Cab.FTotImp, Cab.FTotDtoO, Cab.FTotDtoV);
    };
    // Decided once and kept, because the sign of FTotDto is turned below and the test would no
    // longer hold when the net amount is set.
    const bool caso1 = B.Igual276 && oculto && Lin.FTotDto < 0;
    if (caso1) {
        // 2.76 stored hidden discounts with the wrong sign.
        cada([](double&, double& dto, double& cabImp, double& cabDtoO, double&) {
            // With one line of discount -10, a header amount of 90 and a header discount of -10:
            // dto becomes 10, the amount 100, and the discount -10 + 20 = 10. The factor 2 undoes
            // the wrong figure and adds the right one.
            dto = -dto;
            cabImp += dto;
            cabDtoO += 2 * dto;
        });
    } else if (B.Antes276 && oculto) {
        // The amounts were stored net of the hidden discount: grossed up again.
        const bool deCab = Cab.FPtjDtoQueC == Datos::dpdqcUnicoOculto;
        const double d1 = deCab ? Cab.FPtjDto[ptjUni][0] : Lin.FPtjDto[ptjUni][0];
        const double d2 = deCab ? Cab.FPtjDto[ptjUni][1] : Lin.FPtjDto[ptjUni][1];
        // The second discount applies to what the first leaves: 10 and 5 give 0.9 * 0.95 = 0.855.
        const double f = (1 - d1 / 100) * (1 - d2 / 100);
        cada([f](double& imp, double& dto, double& cabImp, double& cabDtoO, double&) {
            // A stored 85.5 gives 85.5 / 0.855 = 100, so d is 14.5. The line's amount becomes 100
            // and its discount 14.5, and the header grows by the same 14.5.
            const double d = General::Float_Round(Global::Divide(imp, f), 3) - imp;
            imp += d;
            dto = d;
            cabImp += d;
            cabDtoO += d;
        });
    } else if (B.Antes276 && visible) {
        const bool deCab = Cab.FPtjDtoQueC == Datos::dpdqcUnicoVisible;
        const double d1 = deCab ? Cab.FPtjDto[ptjUni][0] : Lin.FPtjDto[ptjUni][0];
        const double d2 = deCab ? Cab.FPtjDto[ptjUni][1] : Lin.FPtjDto[ptjUni][1];
        cada([d1, d2](double& imp, double& dto, double&, double&, double& cabDtoV) {
            // Here the stored amount is still whole and does not change; only the discount is
            // worked out. 200 with 10 and 5 gives 200 - 171 = 29, added to the header's visible
            // discount.
            const long double a = imp;
            dto = double(General::Float_RoundExt(a - (1 - d1 / 100.0L) * a * (1 - d2 / 100.0L), 3));
            cabDtoV += dto;
        });
    } else if (B.Antes276) {
        // Without a discount both are emptied, so the subtraction below gives the full amount.
        // Invoices above 2.49 keep their stored net amount instead.
        Lin.FTotDtoCat = {};
        Lin.FTotDto = 0;
    }
    // L16.
    if (caso1)
        Lin.FTotImpCDto = Lin.FTotImp - Lin.FTotDto;
    else if (B.Antes276)
        Lin.FTotImpCDto = Diario == 4 && B.Mayor249 ? ImpCDtoViejo : Lin.FTotImp - Lin.FTotDto;
}

// Builds a whole line out of one concept of an old header. It needs the header's concept cost and
// amount already filled in.
void LineaConcepto(const TDatos_DiarioCabecera_Campos& Cab, const TDatos_Conceptos_Item& Concepto, int Numero,
                   TDatos_DiarioLinea_Campos& Lin)
{
    // The header's margin on concepts, applied alike to each one. A cost of 400 and an amount of
    // 500 give 1.25, so a concept costing 200 is charged at 250.
    const double ratio = Global::Divide(Cab.FTotImpCat[catCoV], Cab.FTotCosCat[catCoV]);
    const double coste = Concepto.CalcCoste * Concepto.Unidades;
    // Resets every field first, so nothing of the line written before is carried over.
    Lin = TDatos_DiarioLinea_Campos();
    Lin.FDiario = Cab.FDiario;
    Lin.FNumero = Cab.FNumero;
    Lin.FVersion = Cab.FVersion;
    Lin.FLinea = Numero;
    Lin.FDescripcio = Concepto.Descripcion;
    Lin.FTipo = Datos::dtlConcepto;
    Lin.FConcepCodi = Concepto.Codigo;
    Lin.FConcepReag = Concepto.CalcReagrupa;
    Lin.FConcepCost = Concepto.CalcCoste;
    Lin.FConcepFija = Concepto.Fijado;
    Lin.FCantidad = Concepto.Unidades;
    // From here to FMicroventi come the same kind of fixed values that Linea gives where an old
    // version had no field.
    Lin.FJunquillos = Datos::DatosEstructura_Junquillos_DeInteger(1);
    Lin.FSellado = Datos::desGoma;
    Lin.FAnguJuntaC = Datos::dejcConAngulo;
    Lin.FPuertaCerr = Datos::dece_ConCerradura;
    Lin.FCalidad = Datos::deca_Normal;
    Lin.FCanal16 = Datos::TDatosEstructura_Canal16(2);
    Lin.FMicroventi = false;
    Lin.FManoQSeE = Lin.FManoQRec = Datos::dmolTodos;
    // The concept line carries no discount, which is why its net amount below equals its amount.
    Lin.FPtjDtoQueL = Datos::dpdqlSinDescuento;
    Lin.FTotCosCat[catCoV] = Lin.FTotCos = coste;
    Lin.FTotImpCat[catCoV] = Lin.FTotImp = Lin.FTotImpCDto = coste * ratio;
    Lin.FFijado = false;
    Lin.FNoCalcular = false;
    Lin.FOkCalc = true;
}

} // namespace talvex::Actualizar::Documentos
