/*
 * Turns the costing data stored in a cut-list line into amounts and into the texts that explain
 * them. The four simple lines fill one result through a shared helper, while glass has its own
 * calculation with surcharges, edge work and bars. Amounts come from the raw values, never from
 * the texts, so rounding in a formula does not reach a total. The texts are built from optional
 * parts: a part worth nothing becomes an empty string, and the joining functions drop it before
 * placing plus signs and parentheses. Everything works on its arguments alone, with no shared
 * state.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece_Reglas.h"

#include "foundation/general/General_NumberText.h"
#include "store/Global_Formulas.h"
#include "structure/Estructura_Despiece.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Despiece {

namespace {

// Dropping blanks before joining prevents dangling plus signs, and lets callers count only the
// parts that will really appear.
QStringList limpias(const QStringList& Partes)
{
    QStringList r;
    for (const QString& p : Partes)
        if (const QString t = p.trimmed(); !t.isEmpty())
            r << t;
    return r;
}

// Texto, or nothing when Vacia.
QString parte(bool Vacia, const QString& Texto)
{
    // Texto is already built when this is called, even if it is then discarded, so it must be an
    // expression that is valid for zero values too.
    return Vacia ? QString() : Texto;
}

// "precio €/m x medida m": empty when either is zero.
QString producto(double Precio, const QString& PorUnidad, double Medida, const QString& Unidad)
{
    // The zero test uses the exact value, not the rounded text, so a tiny price still produces a
    // formula.
    return parte(Precio == 0 || Medida == 0, Cifra(Precio) + PorUnidad + Cifra(Medida) + Unidad);
}

// The final formula of the four simple lines: the unit cost and the tail,
// only when a discount is not zero.
TCosteLinea completa(double Bruto, double Dto1, double Dto2, double Unidades)
{
    // FormulaBruto is left for the caller, since each kind of line measures its gross cost
    // differently.
    TCosteLinea c;
    c.Bruto = Bruto;
    c.Neto = Global::AplicaDescuentos(Bruto, Dto1, Dto2);
    if (Dto1 != 0 || Dto2 != 0)
        c.FormulaNeto = Cifra(Bruto) + QStringLiteral(" €/ud.") + ColaDescuentos(Dto1, Dto2);
    c.Unidades = Unidades;
    c.Total = Unidades * c.Neto;
    return c;
}

} // namespace

QString UnePlano(const QStringList& Partes)
{
    return limpias(Partes).join(QStringLiteral(" + "));
}

QString UneGrupo(const QStringList& Partes)
{
    const QStringList p = limpias(Partes);
    const QString r = p.join(QStringLiteral(" + "));
    // Parentheses depend on the parts that survive: "a" and "b" give "( a + b )", but "a" and a
    // blank give plain "a".
    return p.size() >= 2 ? QStringLiteral("( ") + r + QStringLiteral(" )") : r;
}

// Here each term gets its own parentheses, because a term may itself be a sum or a product: "a"
// and "b" give "( a ) + ( b )", and a lone "a" stays bare.
QString UneTerminos(const QStringList& Partes)
{
    QStringList p = limpias(Partes);
    if (p.size() >= 2)
        for (QString& t : p)
            t = QStringLiteral("( ") + t + QStringLiteral(" )");
    return p.join(QStringLiteral(" + "));
}

QString Cifra(double Valor)
{
    return General::Float_ToStrShort0(0, 3, Valor);
}

QString Porcentaje(double Valor)
{
    return General::Float_ToStrShort0(0, 2, Valor);
}

QString ColaDescuentos(double Dto1, double Dto2)
{
    // Each discount brings its own leading " - ", so the result can be appended directly to a
    // price, and is empty when both are zero.
    QString r;
    for (double d : {Dto1, Dto2})
        if (d != 0)
            r += QStringLiteral(" - ") + Porcentaje(d) + QStringLiteral(" %dto.");
    return r;
}

bool MuestraCostes(bool CalcPresupOk, bool VerCostes)
{
    return CalcPresupOk && VerCostes;
}

TCosteLinea CostePerfil(const TEstructuraDesPerfil& L)
{
    // Medida is in millimetres and the price per metre: 2500 at 4 €/m is shown as 2.5 m and gives
    // a gross cost of 10 € per unit.
    const double metros = L.Medida / 1000.0;
    TCosteLinea c = completa(L.Medida * L.Presup_ProvCoste / 1000.0, L.Presup_ProvDto1, L.Presup_ProvDto2,
                             L.Cantidad);
    c.FormulaBruto = producto(L.Presup_ProvCoste, QStringLiteral(" €/m x "), metros, QStringLiteral(" m"));
    return c;
}

TCosteLinea CosteAccesorio(const TEstructuraDesAccesorio& L)
{
    TCosteLinea c = completa(L.Presup_ProvCoste, L.Presup_ProvDto1, L.Presup_ProvDto2, L.Unidades);
    // The final formula starts from the price itself.
    if (!c.FormulaNeto.isEmpty())
        c.FormulaNeto = Cifra(L.Presup_ProvCoste) + QStringLiteral(" €/ud.") +
                        ColaDescuentos(L.Presup_ProvDto1, L.Presup_ProvDto2);
    return c;
}

TCosteLinea CosteCajon(const TEstructuraDesCajon& L)
{
    // The gross cost is per unit, so 12 €/m² over 1.5 m² gives 18 €; Cantidad enters only in the
    // total.
    TCosteLinea c = completa(L.Presup_ProvCoste * L.Presup_M2, L.Presup_ProvDto1, L.Presup_ProvDto2, L.Cantidad);
    c.FormulaBruto = producto(L.Presup_ProvCoste, QStringLiteral(" €/m² x "), L.Presup_M2, QStringLiteral(" m²"));
    return c;
}

TCosteLinea CostePanel(const TEstructuraDesPanel& L)
{
    // Only the price per square metre counts here; the surcharge, weight and edge fields of the
    // same structure are used by CosteVidrio.
    TCosteLinea c = completa(L.Presup_Panel_ProvCoste_M2 * L.Presup_Panel_M2, L.Presup_ProvDto1, L.Presup_ProvDto2,
                             L.Cantidad);
    c.FormulaBruto =
        producto(L.Presup_Panel_ProvCoste_M2, QStringLiteral(" €/m² x "), L.Presup_Panel_M2, QStringLiteral(" m²"));
    return c;
}

TCosteVidrio CosteVidrio(const TEstructuraDesPanel& L, bool CalcPresupOk)
{
    TCosteVidrio v;
    // Without a valid costing the result goes back as constructed, with no amounts or texts filled
    // in.
    if (!CalcPresupOk)
        return v;
    const double MH = L.Presup_Panel_MH, MV = L.Presup_Panel_MV, M2 = L.Presup_Panel_M2, KG = L.Presup_Panel_Kg;
    const double RE = L.Presup_Panel_ProvCoste_RE, PM2 = L.Presup_Panel_ProvCoste_M2;
    const double R1P = L.Presup_Panel_ProvCoste_M2_R1P, R1V = L.Presup_Panel_ProvCoste_M2_R1V;
    const double R2P = L.Presup_Panel_ProvCoste_M2_R2P, R2V = L.Presup_Panel_ProvCoste_M2_R2V;
    const double MC = L.Presup_Panel_ProvCoste_MC, MCP = L.Presup_Panel_ProvCoste_MC_RP;
    const double MCV = L.Presup_Panel_ProvCoste_MC_RV;
    const double MI = L.Presup_Panel_ProvCoste_MI, MIP = L.Presup_Panel_ProvCoste_MI_RP;
    const double MIV = L.Presup_Panel_ProvCoste_MI_RV;

    v.Perimetro = 2 * MH + 2 * MV;
    // The price per kilo is turned into a price per square metre by the weight KG, then added to
    // the direct one: 2 €/kg at 20 kg/m² plus 10 €/m² gives 50.
    v.Base = RE * KG + PM2;
    const double B = v.Base;
    // Both percentages apply to the base, not to each other: a base of 50 with 10 % and 20 % plus
    // a fixed 3 gives 50 + 5 + 10 + 3 = 68.
    v.CosteM2 = B + B * R1P / 100 + R1V + B * R2P / 100 + R2V;
    v.CosteMl = MC + MC * MCP / 100 + MCV + MI + MI * MIP / 100 + MIV;
    v.CosteVid = v.CosteM2 * M2 + v.CosteMl * v.Perimetro;
    // A code made only of spaces counts as no bars, whatever prices the line holds.
    if (!L.BarroCodigo.trimmed().isEmpty())
        v.CosteBar = L.Presup_Barro_ProvCoste_M * L.Presup_Barro_Metros + L.Presup_Barro_ProvCoste_C * L.BarroCruces;
    // Glass and bars are added first, so the discounts reach both.
    v.Neto = Global::AplicaDescuentos(v.CosteVid + v.CosteBar, L.Presup_ProvDto1, L.Presup_ProvDto2);
    v.Total = L.Cantidad * v.Neto;

    const QString rec = QStringLiteral(" %rec.");
    // The base is grouped because the percentages after it refer to the whole of it; they are left
    // out when the base is zero, as they would add nothing, while fixed surcharges remain.
    v.TextoCosteM2 = UnePlano({
        UneGrupo({parte(PM2 == 0, Cifra(PM2) + QStringLiteral(" €/m²")),
                  parte(RE == 0 || KG == 0, Cifra(RE) + QStringLiteral(" €/kg x ") + Cifra(KG) +
                                                QStringLiteral(" kg/m²"))}),
        parte(R1P == 0 || B == 0, Porcentaje(R1P) + rec),
        parte(R1V == 0, Cifra(R1V) + QStringLiteral(" €/m².rec.")),
        parte(R2P == 0 || B == 0, Porcentaje(R2P) + rec),
        parte(R2V == 0, Cifra(R2V) + QStringLiteral(" €/m².rec.")),
    });
    // A percentage needs a price to act on, but the fixed surcharge V is shown even when M is
    // zero, matching the sum in CosteMl.
    const auto metro = [&](double M, double P, double V) {
        return UnePlano({parte(M == 0, Cifra(M) + QStringLiteral(" €/m")), parte(P == 0 || M == 0, Porcentaje(P) + rec),
                         parte(V == 0, Cifra(V) + QStringLiteral(" €/m.rec."))});
    };
    v.TextoCosteMl = UneTerminos({metro(MC, MCP, MCV), metro(MI, MIP, MIV)});
    // Uses the finished CosteM2, CosteMl and Perimetro, so it must stay after their calculation.
    v.TextoCosteUd = UneTerminos({producto(v.CosteM2, QStringLiteral(" €/m² x "), M2, QStringLiteral(" m²")),
                                  producto(v.CosteMl, QStringLiteral(" €/m x "), v.Perimetro, QStringLiteral(" m"))});
    v.TextoBarro = UneTerminos(
        {producto(L.Presup_Barro_ProvCoste_M, QStringLiteral(" €/m x "), L.Presup_Barro_Metros, QStringLiteral(" m")),
         parte(L.Presup_Barro_ProvCoste_C == 0 || L.BarroCruces == 0,
               Cifra(L.Presup_Barro_ProvCoste_C) + QStringLiteral(" €/ud.cr. x ") +
                   General::Int_ToStrGrouped(L.BarroCruces) + QStringLiteral(" cr."))});
    // The check avoids a discount tail with no amount before it. When both costs exist they are
    // grouped, so the tail reads as applying to their sum.
    if (v.CosteVid != 0 || v.CosteBar != 0)
        v.TextoFinal = UneGrupo({parte(v.CosteVid == 0, Cifra(v.CosteVid) + QStringLiteral(" €/ud.vid.")),
                                 parte(v.CosteBar == 0, Cifra(v.CosteBar) + QStringLiteral(" €/ud.bar."))}) +
                       ColaDescuentos(L.Presup_ProvDto1, L.Presup_ProvDto2);
    return v;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_Despiece
