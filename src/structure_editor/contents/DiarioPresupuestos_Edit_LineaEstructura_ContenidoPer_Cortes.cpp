/*
 * Works out, as plain values, which cuts the two ends of a profile may take, which one to propose
 * and how buttons and corner pictures present the choice. A side code and a cut rule yield a
 * TCortes set, from which the proposal functions pick one cut; for primary profiles, Extremo reads
 * the structure to supply the neighbour that both steps depend on. TSelector has fields for the
 * sets and cuts of both ends; Click changes the cuts, and the other methods derive button states
 * and resource names from them. The button order depends on the side, so the button-to-end mapping
 * must agree across the selector methods.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Cortes.h"

#include "foundation/enums/Enums_Routines.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer {

using namespace Datos;

int LadoSimple(int S)
{
    switch (S) {
    case 1: case 7: case 8: return 1;
    case 2: case 6: case 9: case 10: return 2;
    case 3: case 5: case 11: case 12: return 3;
    case 4: case 13: case 14: return 4;
    default: return -1;
    }
}

// True for exactly the codes that LadoSimple reduces to 2 or 4, so a side code added to one switch
// must be added to the other.
bool LadoHorizontal(int S)
{
    switch (S) {
    case 2: case 4: case 6: case 9: case 10: case 13: case 14: return true;
    default: return false;
    }
}

TCortes::TCortes(std::initializer_list<TDatosPerfil_Corte> Cortes)
{
    // The enum value is the bit position; values outside dpc0 to dpc9090 are dropped and
    // duplicates set the same bit again.
    for (TDatosPerfil_Corte c : Cortes)
        if (c >= dpc0 && c <= dpc9090)
            FBits |= std::uint8_t(1u << int(c));
}

bool TCortes::Contains(TDatosPerfil_Corte Corte) const
{
    // The range test runs before the shift, because shifting by a negative value is undefined.
    return Corte >= dpc0 && Corte <= dpc9090 && (FBits & (1u << int(Corte))) != 0;
}

int TCortes::Count() const
{
    int n = 0;
    for (TDatosPerfil_Corte c : {dpc0, dpc45, dpc90, dpc9090})
        n += Contains(c) ? 1 : 0;
    return n;
}

TDatosPerfil_Corte TCortes::Unico() const
{
    if (Count() != 1)
        return dpcUnknow;
    for (TDatosPerfil_Corte c : {dpc0, dpc45, dpc90, dpc9090})
        if (Contains(c))
            return c;
    return dpcUnknow;
}

TCortes PermitidosPrimario(TDatosPerfil_Utilizacion_Cortes Regla, int S, bool TieneVecino)
{
    // A missing neighbour overrides the rule: even dpuc_Solo45 gives dpc0 here.
    if (!TieneVecino)
        return {dpc0};
    const bool h = LadoHorizontal(S);
    switch (Regla) {
    case dpuc_Solo45: return {dpc45};
    case dpuc_Solo0o90: return {dpc0, dpc90, dpc9090};
    case dpuc_Solo0: return {dpc0};
    case dpuc_Solo90: return {dpc90, dpc9090};
    case dpuc_Solo9090: return {dpc9090};
    case dpuc_SoloH90V0: return {h ? dpc90 : dpc0};
    case dpuc_SoloH0V90: return {h ? dpc0 : dpc90};
    // The dpuc_Preferible rules land here too: they forbid nothing and only steer DefectoPrimario.
    default: return {dpc0, dpc45, dpc90, dpc9090};
    }
}

TDatosPerfil_Corte DefectoPrimario(const TCortes& Permitidos, TDatosPerfil_Corte Vecino,
                                   TDatosPerfil_Utilizacion_Cortes Regla, int S)
{
    if (Permitidos.Count() == 1)
        return Permitidos.Unico();
    if (Vecino != dpcUnknow && Permitidos.Contains(Vecino))
        return Vecino;
    // The rule's cut is returned without a test against Permitidos, so the set must come from the
    // same Regla and S. For example, dpuc_Solo90 with a neighbour at dpc45 allows dpc90 and
    // dpc9090, the neighbour's cut is refused, and the result is dpc90.
    const bool h = LadoHorizontal(S);
    switch (Regla) {
    case dpuc_Unknow: case dpuc_Indiferente: case dpuc_Preferible45: case dpuc_Solo45: return dpc45;
    case dpuc_Preferible90: case dpuc_Solo90: return dpc90;
    case dpuc_Preferible9090: case dpuc_Solo9090: return dpc9090;
    case dpuc_PreferibleH90V0: case dpuc_SoloH90V0: return h ? dpc90 : dpc0;
    case dpuc_PreferibleH0V90: case dpuc_SoloH0V90: return h ? dpc0 : dpc90;
    default: return dpc0;
    }
}

TCortes PermitidosSecundario(TDatosPerfil_Utilizacion_Cortes Regla)
{
    switch (Regla) {
    case dpuc_Solo45: return {dpc45};
    // Rules that demand some 90 degree cut still leave a secondary profile with dpc0, as its set
    // never holds dpc90 or dpc9090.
    case dpuc_Solo0o90: case dpuc_Solo0: case dpuc_Solo90: case dpuc_Solo9090: case dpuc_SoloH90V0:
    case dpuc_SoloH0V90: return {dpc0};
    default: return {dpc0, dpc45};
    }
}

TDatosPerfil_Corte DefectoSecundario(const TCortes& Permitidos, TDatosPerfil_Utilizacion_Cortes Regla)
{
    if (Permitidos.Count() == 1)
        return Permitidos.Unico();
    // These comparisons rely on the declaration order of the enum; a rule inserted inside either
    // range would also propose dpc0.
    if ((Regla >= dpuc_Preferible0o90 && Regla <= dpuc_PreferibleH0V90)
        || (Regla >= dpuc_Solo0o90 && Regla <= dpuc_SoloH0V90))
        return dpc0;
    return dpc45;
}

TExtremo Extremo(const TEstructura& Estructura, int E, int Z, int S, bool Derecho)
{
    TExtremo x;
    const TEstructuraElemento* el = Estructura.Elementos().EnUso(E);
    // An unknown element keeps the defaults: a neighbour is assumed, but its cut is dpcUnknow and
    // so proposes nothing.
    if (!el)
        return x;
    const TEstructuraPerfiles1& p1 = Estructura.Perfiles1();
    // The neighbour's facing end, as this end takes it.
    auto corte = [&](int Zv, int Sv) {
        if (!p1.HayAlgo(E, Zv, Sv))
            return dpcUnknow;
        const TEstructuraPerfil1* p = p1.Items(p1.IndexOf(E, Zv, Sv));
        // A right end meets the neighbour's left end and the reverse. The exchange makes the two
        // cuts complementary: a neighbour cut at dpc90 suggests dpc0 here.
        return DatosPerfil_Corte_Intercambia0y90(Derecho ? p->CorteI : p->CorteD);
    };
    if (el->Forma == deef_Irregular) {
        const int t = Estructura.Elementos().TrozosIndexOf(E, Z, S);
        const int n = el->TrozosCount();
        if (t < 0 || n == 0)
            return x;
        const TEstructuraElementoTrozo& trozo = el->Trozos[size_t(t)];
        // Mark 1 means that nothing meets this end and mark 2 that the piece is turned there;
        // other marks mean a plain joint.
        const int marca = Derecho ? trozo.CD : trozo.CI;
        x.Inverso = marca == 2;
        x.TieneVecino = marca != 1;
        if (!x.TieneVecino) {
            x.Vecino = dpc0;
            return x;
        }
        // The pieces form a closed ring. Adding n before subtracting keeps the index from going
        // negative: with n = 5, the piece before 0 is 4. The neighbour may have another Z, unlike
        // in the regular forms below.
        const TEstructuraElementoTrozo& otro = el->Trozos[size_t(Derecho ? (t + 1) % n : (t + n - 1) % n)];
        x.Vecino = corte(otro.Z, otro.S);
        return x;
    }
    x.TieneVecino = Derecho ? Datos_Estructura::FormaTieneLadoSiguiente(el->Forma, S)
                            : Datos_Estructura::FormaTieneLadoAnterior(el->Forma, S);
    if (!x.TieneVecino) {
        x.Vecino = dpc0;
        return x;
    }
    x.Vecino = corte(Z, Derecho ? Datos_Estructura::LadoSiguiente(S) : Datos_Estructura::LadoAnterior(S));
    return x;
}

namespace {

// The second group mirrors the first, so buttons b and 7 - b carry the same cut.
const TDatosPerfil_Corte kCortesBoton[kBotones] = {dpc0, dpc45, dpc90, dpc9090, dpc9090, dpc90, dpc45, dpc0};

bool izquierdaOAbajo(int Lado) { return Lado == 1 || Lado == 4; }

QString posicion(int Lado)
{
    switch (Lado) {
    case 1: return QStringLiteral("IZQ");
    case 3: return QStringLiteral("DER");
    case 4: return QStringLiteral("INF");
    default: return QStringLiteral("SUP");
    }
}

int opuesto(int Lado)
{
    switch (Lado) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return Lado;
    }
}

QString angulo(TDatosPerfil_Corte Corte)
{
    switch (Corte) {
    case dpc0: return QStringLiteral("0");
    case dpc45: return QStringLiteral("45");
    case dpc90: return QStringLiteral("90");
    case dpc9090: return QStringLiteral("90C");
    default: return {};
    }
}

const QString kRecurso = QStringLiteral("BUTTON_CONTENIDO_CORTES");

} // namespace

TDatosPerfil_Corte CorteBoton(int Boton)
{
    return Boton >= 0 && Boton < kBotones ? kCortesBoton[Boton] : dpcUnknow;
}

bool BotonEsDerecho(int LadoSimple, int Boton)
{
    const bool primero = Boton < 4;
    // On side 2, button 1 sets the left end and button 5 the right; on side 1 they trade ends.
    return primero == izquierdaOAbajo(LadoSimple);
}

QString EtiquetaGrupo(int LadoSimple, int Grupo)
{
    // Buttons 0 and 4 stand for their whole groups, so the label follows the same mapping as the
    // clicks.
    return BotonEsDerecho(LadoSimple, Grupo == 0 ? 0 : 4) ? QStringLiteral("Derecho") : QStringLiteral("Izquierdo");
}

QString HintBoton(int LadoSimple, int Boton)
{
    QString texto;
    switch (CorteBoton(Boton)) {
    case dpc0: texto = QStringLiteral(" sea a 0 grados (en recto sin tope)"); break;
    case dpc45: texto = QStringLiteral(" sea a 45 grados (en inglete)"); break;
    case dpc90: texto = QStringLiteral(" sea a 90 grados (en recto con el otro perfil como tope)"); break;
    default: texto = QStringLiteral(" sea a 90 grados (en recto con los dos perfiles haciendo tope entre si)"); break;
    }
    return QStringLiteral("Pulse para que el corte ") + EtiquetaGrupo(LadoSimple, Boton < 4 ? 0 : 1).toLower()
           + texto;
}

bool TSelector::Habilitado(int Boton) const
{
    return (BotonEsDerecho(LadoSimple, Boton) ? PermitidosD : PermitidosI).Contains(CorteBoton(Boton));
}

bool TSelector::Pulsado(int Boton) const
{
    return (BotonEsDerecho(LadoSimple, Boton) ? CorteD : CorteI) == CorteBoton(Boton);
}

void TSelector::Click(int Boton)
{
    const TDatosPerfil_Corte c = CorteBoton(Boton);
    if (c == dpcUnknow)
        return;
    // This end takes the cut without a test of its own Permitidos, so callers should check
    // Habilitado first.
    const bool derecho = BotonEsDerecho(LadoSimple, Boton);
    (derecho ? CorteD : CorteI) = c;
    // On side 2, button 1 puts dpc45 at the left and, if PermitidosD holds it, at the right too;
    // button 6 changes the right end alone.
    if (Boton < 4 && (derecho ? PermitidosI : PermitidosD).Contains(c))
        (derecho ? CorteI : CorteD) = c;
}

QString TSelector::Glyph(int Boton) const
{
    if (Boton < 0 || Boton >= kBotones)
        return {};
    const int posI = InversoI ? opuesto(LadoSimple) : LadoSimple;
    const int posD = InversoD ? opuesto(LadoSimple) : LadoSimple;
    // The first group shows the left end on a top or right side.
    const bool arribaODerecha = LadoSimple == 2 || LadoSimple == 3;
    const bool primero = Boton < 4;
    // Picks the same end as BotonEsDerecho, but tests the real side, since an inverted end is
    // drawn as the opposite one.
    const int pos = primero == arribaODerecha ? posI : posD;
    // Tested on the drawn side: button 1 on side 2 ends in SUPIZQ45, or in INFDER45 when InversoI
    // is set.
    const QString extremo = primero == izquierdaOAbajo(pos) ? QStringLiteral("DER") : QStringLiteral("IZQ");
    return kRecurso + posicion(pos) + extremo + angulo(CorteBoton(Boton));
}

std::array<TSelector::TImagen, 4> TSelector::Imagenes() const
{
    std::array<TImagen, 4> r{};
    // The corner tables below are indexed by the side, so other values must leave here, with all
    // pictures hidden.
    if (LadoSimple < 1 || LadoSimple > 4)
        return r;
    enum { TL, TR, BL, BR };
    const int L = LadoSimple;
    r[TL].Visible = L == 1 || L == 2;
    r[TR].Visible = L == 2 || L == 3;
    r[BL].Visible = L == 1 || L == 4;
    r[BR].Visible = L == 3 || L == 4;
    // Ends run clockwise: the right corner of each side is the left corner of the next, and the
    // left side goes from bottom to top. Entry 0 is filler.
    const int esquinaI[5] = {0, BL, TL, TR, BR};
    const int esquinaD[5] = {0, TL, TR, BR, BL};
    auto imagen = [&](TDatosPerfil_Corte Corte, bool Inverso, bool Derecho) {
        if (Corte == dpcUnknow || Corte == dpc135)
            return QString();
        const int pos = Inverso ? opuesto(L) : L;
        // Inversion swaps the end as well as the side, matching Glyph: on side 1 a right end at
        // dpc90 ends in IZQDER90, or in DERIZQ90 when inverted.
        const QString extremo = Derecho != Inverso ? QStringLiteral("DER") : QStringLiteral("IZQ");
        return kRecurso + posicion(pos) + extremo + angulo(Corte);
    };
    r[size_t(esquinaI[L])].Recurso = imagen(CorteI, InversoI, false);
    r[size_t(esquinaD[L])].Recurso = imagen(CorteD, InversoD, true);
    return r;
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer
