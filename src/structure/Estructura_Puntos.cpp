/*
 * Finds how far one piece of the structure stands from another, using points listed for the
 * profiles. A request becomes a set of search conditions, the first matching point gives X, and
 * the distance functions use that X as it is, with its sign changed, or measured from the
 * profile's middle. TEstructura::Distancia sits on top and picks the function from a short code
 * and the article kind of A. The points table is global and lookups fail while it is not loaded.
 * With Avisar a failed lookup ends in an abort message, otherwise in false.
 */
#include "structure/Estructura_Puntos.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos_Busqueda.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talvex {

using namespace Datos;

namespace {

using DatosPerfilComun::Recorta;

BusquedaPuntos::TCondiciones puntosCondiciones(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion,
                                               const QString& Subutilizacion, TDatosPerfilPunto_Caso Caso,
                                               TDatosPerfilPunto_SiCorte SiCorte, const TDatosPerfilPunto_SiLados& SiLados,
                                               const QString& OtroPerfil, TDatosPerfil_Utilizacion OtroUtilizacion,
                                               const QString& OtroSubutilizacion)
{
    BusquedaPuntos::TCondiciones c;
    c.Perfil = Recorta(Perfil);
    c.Utilizacion = Utilizacion;
    c.Subutilizacion = Recorta(Subutilizacion);
    c.Caso = Caso;
    c.SiCorte = SiCorte;
    c.SiLados = std::uint32_t(SiLados.Bits().to_ulong());
    c.OtroPerfil = Recorta(OtroPerfil);
    c.OtroUtilizacion = OtroUtilizacion;
    c.OtroSubutilizacion = Recorta(OtroSubutilizacion);
    // Only the profile cases compare the other profile's series.
    if (DatosPerfilPunto_Caso_UsaOtroUtilizacion(Caso))
        c.OtraSerie = Recorta(Global::Perfil_Serie(c.OtroPerfil));
    return c;
}

// A negative index means that the search found nothing. X, Y and GirarOtro are written only on
// success, so the cleared values set by the callers stand on failure.
bool puntosToma(int Indice, double& X, double& Y, TDatosPerfil_Giro& GirarOtro)
{
    const TDatos_Perfil_Puntos_Item* p = Indice >= 0 ? Datos_Perfil::DatosPerfilesPuntos->Items(Indice) : nullptr;
    if (!p)
        return false;
    X = p->X;
    Y = p->Y;
    GirarOtro = p->GirarOtro;
    return true;
}

// The first sentence of the message for a missing point, and whether it names
// the other article on a second line.
struct TPuntosMensaje {
    TDatosPerfilPunto_Caso Caso;
    const char* Frase;
    bool Dos;
};

// A case without a row keeps the general phrase of puntosFalta and names one article, so a new
// case that involves a second article needs a row with true.
constexpr TPuntosMensaje kPuntosMensajes[] = {
    {dptcAcoplaPerfil, "No existe puntos de acoplamiento entre", true},
    {dptcAcoplaVidrioPanel, "No existe puntos de acoplamiento con vidrios/paneles del", false},
    {dptcAcoplaLamas, "No existe puntos de acoplamiento con lamas entre", true},
    {dptcAcoplaFrailero, "No existe puntos de acoplamiento con frailero entre", true},
    {dptcAcoplaCajon, "No existe punto de acoplamiento con cajones del", false},
    {dptcCorteRecto90, "No existe puntos de corte en angulo recto 90 entre", true},
    {dptcCorteRecto0, "No existe puntos de corte en angulo recto 0 entre", true},
    {dptcCorteParalelo, "No existe puntos de corte en paralelo entre", true},
    {dptcCorteInglete, "No existe puntos de corte en inglete entre", true},
    {dptcVano, "No existe punto de comiento del vano del", false},
    {dptcComienzoCajon, "No existe punto de comiento del cajón del", false},
    {dptcPuntoMedio, "No existe punto medio de travesaño del", false},
};

[[noreturn]] void puntosFalta(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion,
                              const QString& Subutilizacion, TDatosPerfilPunto_Caso Caso, const QString& OtroPerfil,
                              TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion)
{
    double ancho = 0, alto = 0;
    // Aborts with the profile's own message if the profile itself cannot be found, so the message
    // about a missing point appears only for a known profile; the sizes are not used.
    Estructura::BuscarFichaPerfil(Perfil, ancho, alto, true);
    QString frase = QStringLiteral("No existe punto del");
    bool dos = false;
    for (const TPuntosMensaje& m : kPuntosMensajes)
        if (m.Caso == Caso) {
            frase = QString::fromUtf8(m.Frase);
            dos = m.Dos;
        }
    QString texto = frase + Estructura::kSaltoLinea +
                    Estructura::DescripcionArticulo(QStringLiteral("P"), Perfil, Utilizacion, Subutilizacion);
    if (dos) {
        QString d2;
        if (Caso == dptcAcoplaLamas)
            d2 = Estructura::DescripcionArticulo(QStringLiteral("L"), OtroPerfil, dpuUnknow, QString());
        else if (Caso == dptcAcoplaFrailero)
            d2 = Estructura::DescripcionArticulo(QStringLiteral("F"), OtroPerfil, dpuUnknow, QString());
        else
            d2 = Estructura::DescripcionArticulo(QStringLiteral("P"), OtroPerfil, OtroUtilizacion, OtroSubutilizacion);
        texto += Estructura::kSaltoLinea + d2;
    }
    // The function is declared noreturn, so AbortMsg must leave by itself: coming back from here
    // would be undefined behaviour.
    General::AbortMsg(texto);
}

// For these two types puntosX and DistanciaAcoplePerfiles can measure from the middle of the
// profile instead of using the X of the point as it is.
bool puntosEsDivisor(const TInfEto& Eto)
{
    return Eto.EtoTipo == deetModulosDivisor || Eto.EtoTipo == deetDivisor;
}

// The X of a point, measured from the middle when the profile is a divisor.
bool puntosX(const TInfEto& A, TDatosPerfilPunto_Caso Caso, const QString& OtroPerfil,
             TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, bool VarianteDivisor,
             bool Avisar, double& Valor)
{
    // Callers pass VarianteDivisor as false to keep the plain X even for a divider; Distancia does
    // so for code 0. Both ways search with dptscUnknow as the cut.
    if (VarianteDivisor && puntosEsDivisor(A))
        return Estructura::DistanciaPuntoMedio(A.Codigo, A.Utilizacion, A.Subutilizacion, A.SiLados, Caso, OtroPerfil,
                                               OtroUtilizacion, OtroSubutilizacion, Avisar, Valor);
    return Estructura::DistanciaPunto(A.Codigo, A.Utilizacion, A.Subutilizacion, A.SiLados, Caso, dptscUnknow,
                                      OtroPerfil, OtroUtilizacion, OtroSubutilizacion, Avisar, Valor);
}

bool puntosCero(double& Valor)
{
    Valor = 0;
    return true;
}

// The lookup that fills Valor is itself the first argument, so it has finished before the body
// reads Valor through the reference. The sign changes only on success: a point at 12 gives -12.
bool puntosNegado(bool Ok, double& Valor)
{
    if (Ok)
        Valor = -Valor;
    return Ok;
}

} // namespace

namespace Estructura {

int RedondeaMedida(double Medida)
{
    // Nothing measured is not a length (and gives the too-short error).
    if (!std::isfinite(Medida))
        return 0;
    // Rounded in 64 bits and then limited to the range of int, since converting a larger number
    // directly would be undefined: 3000000000 becomes 2147483647.
    const std::int64_t r = General::Float_RoundInt64(Medida);
    return int(std::clamp<std::int64_t>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool BuscarPunto(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                 TDatosPerfilPunto_Caso Caso, TDatosPerfilPunto_SiCorte SiCorte,
                 const TDatosPerfilPunto_SiLados& SiLados, const QString& OtroPerfil,
                 TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, double& X, double& Y,
                 TDatosPerfil_Giro& GirarOtro, bool Avisar)
{
    X = 0;
    Y = 0;
    GirarOtro = dpgUnknow;
    const BusquedaPuntos::TCondiciones c = puntosCondiciones(Perfil, Utilizacion, Subutilizacion, Caso, SiCorte,
                                                             SiLados, OtroPerfil, OtroUtilizacion, OtroSubutilizacion);
    // The table pointer is tested first because the search dereferences it, and a profile that is
    // not usable is refused before any point is looked for.
    if (Datos_Perfil::DatosPerfilesPuntos && PerfilUtilizable(c.Perfil) &&
        puntosToma(BusquedaPuntos::PrimerPunto(*Datos_Perfil::DatosPerfilesPuntos, c), X, Y, GirarOtro))
        return true;
    if (Avisar)
        puntosFalta(c.Perfil, Utilizacion, c.Subutilizacion, Caso, c.OtroPerfil, OtroUtilizacion,
                    c.OtroSubutilizacion);
    return false;
}

bool BuscarPuntoRecorrido(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                          TDatosPerfilPunto_Caso Caso, TDatosPerfilPunto_SiCorte SiCorte,
                          const TDatosPerfilPunto_SiLados& SiLados, const QString& OtroPerfil,
                          TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, double& X,
                          double& Y, TDatosPerfil_Giro& GirarOtro)
{
    // Same conditions and checks as BuscarPunto, but the point comes from PrimerPuntoRecorrido and
    // there is no message: a missing point is simply false.
    X = 0;
    Y = 0;
    GirarOtro = dpgUnknow;
    const BusquedaPuntos::TCondiciones c = puntosCondiciones(Perfil, Utilizacion, Subutilizacion, Caso, SiCorte,
                                                             SiLados, OtroPerfil, OtroUtilizacion, OtroSubutilizacion);
    return Datos_Perfil::DatosPerfilesPuntos && PerfilUtilizable(c.Perfil) &&
           puntosToma(BusquedaPuntos::PrimerPuntoRecorrido(*Datos_Perfil::DatosPerfilesPuntos, c), X, Y, GirarOtro);
}

// An empty code is refused before the global data are asked. The state must lie between
// daeDesaparecido and daeOk, both included, so the order of the enumeration's values matters, and
// Perfil_Ok must agree as well.
bool PerfilUtilizable(const QString& Perfil)
{
    const QString p = Recorta(Perfil);
    if (p.isEmpty())
        return false;
    const TDatosArticulo_Estado e = Global::Perfil_Estado(p);
    return e >= daeDesaparecido && e <= daeOk && Global::Perfil_Ok(p);
}

// Ancho and Alto are the sizes of the profile's drawing, and both are 0 when the profile is not
// found. PuntoMedio takes the middle from this width and DistanciaAcoplePerfiles the mirror image.
bool BuscarFichaPerfil(const QString& Perfil, double& Ancho, double& Alto, bool Avisar)
{
    Ancho = 0;
    Alto = 0;
    const QString p = Recorta(Perfil);
    if (PerfilUtilizable(p) && Global::Perfil_Existe(p)) {
        Ancho = Global::Perfil_DibAncho(p);
        Alto = Global::Perfil_DibAlto(p);
        return true;
    }
    if (Avisar)
        General::AbortMsg(QStringLiteral("No se ha encontrado la ficha del perfil") + kSaltoLinea + p);
    return false;
}

// The letter in Tipo chooses the word before the code, and a letter outside the six handled gives
// an empty text. Only a profile can carry its utilization, and only when that is known.
QString DescripcionArticulo(const QString& Tipo, const QString& Codigo, TDatosPerfil_Utilizacion Utilizacion,
                            const QString& Subutilizacion)
{
    const QString c = Recorta(Codigo);
    if (Tipo == u"C")
        return QStringLiteral("Cajón ") + c;
    if (Tipo == u"L")
        return QStringLiteral("Lama ") + c;
    if (Tipo == u"N")
        return QStringLiteral("Panel ") + c;
    if (Tipo == u"V")
        return QStringLiteral("Vidrio ") + c;
    if (Tipo == u"A")
        return QStringLiteral("Accesorio ") + c;
    if (Tipo != u"P")
        return QString();
    QString r = QStringLiteral("Perfil ") + c;
    if (Utilizacion != dpuUnknow)
        r += QStringLiteral(" (utilización=") + Recorta(DatosPerfil_Utilizacion_Texto(Utilizacion, 0)) +
             QStringLiteral(", subutilización=") + Recorta(Subutilizacion) + QStringLiteral(")");
    return r;
}

// Reduces the cuts of both ends to one condition. Left and right do not matter when they differ:
// dpc45 with dpc90 and dpc90 with dpc45 both give dptsc4590. An end with any other cut makes the
// whole answer unknown; without that first test it would end as dptsc4590.
TDatosPerfilPunto_SiCorte SiCorteDeCortes(TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD)
{
    auto recto = [](TDatosPerfil_Corte c) { return c == dpc0 || c == dpc90 || c == dpc9090; };
    auto inglete = [](TDatosPerfil_Corte c) { return c == dpc45 || c == dpc135; };
    if (!(recto(CorteI) || inglete(CorteI)) || !(recto(CorteD) || inglete(CorteD)))
        return dptscUnknow;
    if (recto(CorteI) && recto(CorteD))
        return dptsc9090;
    if (inglete(CorteI) && inglete(CorteD))
        return dptsc4545;
    return dptsc4590;
}

// A listed middle point wins; without one the middle is half the drawing's width, so 70 gives 35.
// The first search runs without a message even if Avisar is set, because the width can still
// answer; only a profile that cannot be found is a failure.
bool PuntoMedio(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                const TDatosPerfilPunto_SiLados& SiLados, bool Avisar, double& Medio)
{
    double y = 0;
    TDatosPerfil_Giro giro = dpgUnknow;
    if (BuscarPunto(Perfil, Utilizacion, Subutilizacion, dptcPuntoMedio, dptscUnknow, SiLados, QString(), dpuUnknow,
                    QString(), Medio, y, giro, false))
        return true;
    double ancho = 0, alto = 0;
    if (!BuscarFichaPerfil(Perfil, ancho, alto, Avisar))
        return false;
    Medio = ancho / 2;
    return true;
}

bool DistanciaCero(double& Valor) { return puntosCero(Valor); }

bool DistanciaPunto(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    const TDatosPerfilPunto_SiLados& SiLados, TDatosPerfilPunto_Caso Caso,
                    TDatosPerfilPunto_SiCorte SiCorte, const QString& OtroPerfil,
                    TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, bool Avisar,
                    double& Valor)
{
    double y = 0;
    TDatosPerfil_Giro giro = dpgUnknow;
    return BuscarPunto(Perfil, Utilizacion, Subutilizacion, Caso, SiCorte, SiLados, OtroPerfil, OtroUtilizacion,
                       OtroSubutilizacion, Valor, y, giro, Avisar);
}

// Distance of a point from the profile's middle, without sign: with the middle at 35, points at 20
// and 50 both give 15. Valor is written only after all three lookups succeed, and the profile must
// be found even when its middle is a listed point.
bool DistanciaPuntoMedio(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                         const TDatosPerfilPunto_SiLados& SiLados, TDatosPerfilPunto_Caso Caso,
                         const QString& OtroPerfil, TDatosPerfil_Utilizacion OtroUtilizacion,
                         const QString& OtroSubutilizacion, bool Avisar, double& Valor)
{
    double x = 0, ancho = 0, alto = 0, medio = 0;
    Valor = 0;
    if (!DistanciaPunto(Perfil, Utilizacion, Subutilizacion, SiLados, Caso, dptscUnknow, OtroPerfil, OtroUtilizacion,
                        OtroSubutilizacion, Avisar, x) ||
        !BuscarFichaPerfil(Perfil, ancho, alto, Avisar) ||
        !PuntoMedio(Perfil, Utilizacion, Subutilizacion, SiLados, Avisar, medio))
        return false;
    Valor = std::fabs(x - medio);
    return true;
}

// The sign is turned: a point at X 12 gives -12, while DistanciaComienzoCajon returns its X as
// found.
bool DistanciaVano(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                   const TDatosPerfilPunto_SiLados& SiLados, bool Avisar, double& Valor)
{
    return puntosNegado(DistanciaPunto(Perfil, Utilizacion, Subutilizacion, SiLados, dptcVano, dptscUnknow, QString(),
                                       dpuUnknow, QString(), Avisar, Valor),
                        Valor);
}

bool DistanciaComienzoCajon(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion,
                            const QString& Subutilizacion, const TDatosPerfilPunto_SiLados& SiLados, bool Avisar,
                            double& Valor)
{
    return DistanciaPunto(Perfil, Utilizacion, Subutilizacion, SiLados, dptcComienzoCajon, dptscUnknow, QString(),
                          dpuUnknow, QString(), Avisar, Valor);
}

bool DistanciaComienzoCajonMedio(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion,
                                 const QString& Subutilizacion, const TDatosPerfilPunto_SiLados& SiLados,
                                 bool Avisar, double& Valor)
{
    return DistanciaPuntoMedio(Perfil, Utilizacion, Subutilizacion, SiLados, dptcComienzoCajon, QString(), dpuUnknow,
                               QString(), Avisar, Valor);
}

// Needs two points, A's for coupling to B and B's for coupling to A, and fails if either is
// missing. The order of the arguments matters: B's X is taken away from A's, so swapping them can
// change the result.
bool DistanciaAcoplePerfiles(const TInfEto& A, const TInfEto& B, bool Avisar, double& Valor)
{
    Valor = 0;
    double xa = 0, ya = 0, xb = 0, yb = 0;
    TDatosPerfil_Giro giroA = dpgUnknow, giroB = dpgUnknow;
    if (!BuscarPunto(A.Codigo, A.Utilizacion, A.Subutilizacion, dptcAcoplaPerfil, dptscUnknow, A.SiLados, B.Codigo,
                     B.Utilizacion, B.Subutilizacion, xa, ya, giroA, Avisar) ||
        !BuscarPunto(B.Codigo, B.Utilizacion, B.Subutilizacion, dptcAcoplaPerfil, dptscUnknow, B.SiLados, A.Codigo,
                     A.Utilizacion, A.Subutilizacion, xb, yb, giroB, Avisar))
        return false;
    double ancho = 0, alto = 0;
    // On a divider A's point counts from the middle: with X 60, middle 35 and B's X 10 the value
    // is 25 - 10 = 15.
    if (puntosEsDivisor(A)) {
        double medio = 0, anchoA = 0, altoA = 0;
        if (!BuscarFichaPerfil(A.Codigo, anchoA, altoA, Avisar) || !BuscarFichaPerfil(B.Codigo, ancho, alto, Avisar) ||
            !PuntoMedio(A.Codigo, A.Utilizacion, A.Subutilizacion, A.SiLados, Avisar, medio))
            return false;
        Valor = std::fabs(xa - medio) - xb;
        return true;
    }
    if (!BuscarFichaPerfil(B.Codigo, ancho, alto, Avisar))
        return false;
    // The other profile's drawing turned as A's point says (a horizontal turn
    // mirrors X across the drawing's width).
    if (giroA == dpgHorizontal || giroA == dpgHorizontalVertical)
        xb = ancho - xb;
    // With xa 60, xb 10 and a drawing of B 70 wide, no horizontal turn gives 50; with one, xb
    // becomes 60 and the value 0.
    Valor = xa - xb;
    return true;
}

} // namespace Estructura

// ---- The distance dispatcher ----

namespace {

// The profile on side Lado of the element, descending into the zone that
// faces that side until an element has no zones.
bool puntosPerfilVecino(const TEstructura& Est, int E, int Lado, TInfEto& Eto)
{
    const TEstructuraElementos& els = Est.Elementos();
    // Each step goes one level down, and the limit on steps ends the search even if the child
    // links formed a ring.
    for (int paso = 0; paso <= els.Count(); ++paso) {
        const TEstructuraElemento* el = els.EnUso(E);
        if (!el || el->ZonasCount <= 0)
            return false;
        // For side 3 of zones set out horizontally the last zone is the one that faces it; in the
        // other cases the first zone is taken.
        const int z = (Lado == 3 && el->ZonasHor) ? el->ZonasCount - 1 : 0;
        if (const TEstructuraPerfil1* p = Est.Perfiles1().Items(Est.Perfiles1().IndexOf(E, z, Lado));
            p && !Recorta(p->Codigo).isEmpty()) {
            // The outermost profile with a code wins, and an empty code lets the search go on
            // inside. Sides and cuts keep their defaults in Eto; the AD distance it is used for
            // does not read them from A.
            Eto = TInfEto();
            Eto.E = E;
            Eto.Z = z;
            Eto.S = Lado;
            Eto.EtoForma = el->Forma;
            Eto.EtoTipo = el->Tipo;
            Eto.TipoArticulo = QStringLiteral("P");
            Eto.Codigo = p->Codigo;
            Eto.Utilizacion = p->Utilizacion;
            Eto.Subutilizacion = p->Subutilizacion;
            return true;
        }
        E = z < int(el->Childs.size()) ? el->Childs[size_t(z)] : -1;
    }
    return false;
}

} // namespace

bool TEstructura::Distancia(const QString& Codigo, const TInfEto& EtoA, const TInfEto& EtoB, bool Avisar,
                            double& Valor) const
{
    using namespace Estructura;
    Valor = 0;
    const TInfEto& A = EtoA;
    const TInfEto& B = EtoB;
    const QString& k = A.TipoArticulo;
    // The kind of A decides between branches that share a code: AP takes the dptcVano point of B
    // for M, 0 for C, the coupling of two profiles for P and the neighbouring module for S.
    const bool kM = k == u"M", kC = k == u"C", kP = k == u"P", kS = k == u"S";
    bool ok = false;
    // The first branch that fits decides, and codes such as AD, 45, 00 or AV do not look at A's
    // kind. 00 is the one branch that passes on the cuts of B. A code with no branch gives false
    // and no message, even with Avisar.
    if (Codigo == u"AP" && kM)
        ok = DistanciaVano(B.Codigo, B.Utilizacion, B.Subutilizacion, B.SiLados, Avisar, Valor);
    else if ((Codigo == u"90" || Codigo == u"AC") && kM)
        ok = puntosCero(Valor);
    else if ((Codigo == u"AP" || Codigo == u"90") && kC)
        ok = puntosCero(Valor);
    else if (Codigo == u"AD")
        ok = puntosNegado(DistanciaPunto(B.Codigo, B.Utilizacion, B.Subutilizacion, B.SiLados, dptcAcoplaPerfil,
                                         dptscUnknow, A.Codigo, A.Utilizacion, A.Subutilizacion, Avisar, Valor),
                          Valor);
    else if (Codigo == u"45")
        ok = DistanciaPunto(B.Codigo, B.Utilizacion, B.Subutilizacion, B.SiLados, dptcCorteInglete, dptscUnknow,
                            A.Codigo, A.Utilizacion, A.Subutilizacion, Avisar, Valor);
    else if (Codigo == u"00")
        ok = DistanciaPunto(B.Codigo, B.Utilizacion, B.Subutilizacion, B.SiLados, dptcCorteParalelo,
                            SiCorteDeCortes(B.CorteI, B.CorteD), A.Codigo, A.Utilizacion, A.Subutilizacion, Avisar,
                            Valor);
    else if (Codigo == u"AC" && kP)
        ok = puntosX(A, dptcComienzoCajon, QString(), dpuUnknow, QString(), true, Avisar, Valor);
    else if (Codigo == u"90" && kP)
        ok = puntosX(A, dptcCorteRecto90, B.Codigo, B.Utilizacion, B.Subutilizacion, true, Avisar, Valor);
    else if (Codigo == u"0" && kP)
        ok = puntosX(A, dptcCorteRecto0, B.Codigo, B.Utilizacion, B.Subutilizacion, false, Avisar, Valor);
    else if (Codigo == u"AP" && kP)
        ok = DistanciaAcoplePerfiles(A, B, Avisar, Valor);
    else if (Codigo == u"AV" || Codigo == u"AN")
        ok = puntosX(A, dptcAcoplaVidrioPanel, QString(), dpuUnknow, QString(), true, Avisar, Valor);
    else if (Codigo == u"AL")
        ok = puntosX(A, dptcAcoplaLamas, B.Codigo, dpuUnknow, QString(), true, Avisar, Valor);
    else if (Codigo == u"AF")
        ok = puntosX(A, dptcAcoplaFrailero, B.Codigo, dpuUnknow, QString(), true, Avisar, Valor);
    else if (Codigo == u"90" && kS)
        ok = puntosCero(Valor);
    else if (Codigo == u"AP" && kS) {
        // The frame profile of the neighbouring module, on the side facing B.
        const int m = ElementoAModulo(B.E);
        const TEstructuraElemento* modulos = FElementos.EnUso(FElementoPrimero);
        // Side 1 of B faces the module before, any other side the one after: from module 2, side 1
        // leads to module 1 and side 3 to module 3.
        const int otro = B.S == 1 ? m - 1 : m + 1;
        TInfEto vecino;
        const bool hay = m >= 0 && modulos && otro >= 0 && otro < int(modulos->Childs.size()) &&
                         puntosPerfilVecino(*this, modulos->Childs[size_t(otro)], Datos_Estructura::LadoOpuesto(B.S),
                                            vecino);
        if (!hay) {
            if (Avisar)
                General::AbortMsg(QStringLiteral("Uno de los elementos de la estructura no contiene nada"));
            return false;
        }
        // Taken as an ordinary AD distance with the neighbour's profile as A; that branch does not
        // call Distancia again, so the recursion goes one level deep.
        return Distancia(QStringLiteral("AD"), vecino, B, Avisar, Valor);
    }
    if (!ok)
        Valor = 0;
    return ok;
}

} // namespace talvex
