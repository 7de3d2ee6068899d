// The cut-list lines of one side: its primary profile, the secondary profiles
// along it and the accessories whose quantity follows from its length.
#include "structure/Estructura.h"

#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Arrays.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura_Puntos.h"

namespace talvex {

using namespace Datos;

namespace {

// Stops the cut list with a message when a rounded length is zero or negative; a length of 1 still
// passes. DespiecePerfil calls it before each FDesPerfiles.Add, so a line with such a length is
// not added.
void despieceCorto(const QString& Codigo, int Medida)
{
    if (Medida <= 0)
        General::AbortMsg(QStringLiteral("El perfil ") + Codigo + QStringLiteral(" se va a quedar demasiado corto.") +
                          Estructura::kSaltoLinea +
                          QStringLiteral("Revise la estructura a ver si alguna parte es demasiado pequeña."));
}

// The units of an accessory on a profile M long; 0 when its measure range
// leaves it out.
double despieceUnidades(const TEstructuraAccesorio& A, int M)
{
    // A bound of 0 means no limit at that end, and both bounds are inclusive: with a range of 500
    // to 1200, a length of 1200 passes and 1201 gives 0.
    if ((A.MedidaDe != 0 && M < A.MedidaDe) || (A.MedidaA != 0 && M > A.MedidaA))
        return 0;
    // Fixed units win over the factor, and they skip the rounding and the minimum below.
    if (A.Unidades > 0)
        return A.Unidades;
    if (A.Factor <= 0)
        return 0;
    // The factor is units per 1000 of length: a length of 2400 with factor 2.5 gives 6. The
    // minimum is compared after the rounding, so it has the last word.
    double u = M / 1000.0 * A.Factor;
    if (Global::Accesori_Unidad(A.Codigo) == dauUnidades)
        u = Estructura::RedondeaMedida(u);
    if (A.UnidadesMinimas > 0 && u < A.UnidadesMinimas)
        u = A.UnidadesMinimas;
    return u;
}

} // namespace

void TEstructura::DespiecePerfil(int E, int Z, int S, double Medida, bool EsPrecerco, QStringList& Errores)
{
    TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(E, Z, S));
    if (!p)
        General::AbortSilent();
    const int m = Estructura::RedondeaMedida(Medida);
    p->CalcMedMedida = m;
    despieceCorto(p->Codigo, m);
    const bool inversoI = p->InversoI, inversoD = p->InversoD;
    FDesPerfiles.Add(p->Codigo, DatosPerfil_Corte_Aplica135(p->CorteI, inversoI),
                     DatosPerfil_Corte_Aplica135(p->CorteD, inversoD), p->TipoAcabado, m, EsPrecerco, 1, QString(),
                     QString(), QString(), QString(), 0, 0, 0, true);

    const int secundarios = FPerfiles2.CuantosHay(E, Z, S);
    for (int n = 0; n < secundarios; ++n) {
        TEstructuraPerfil2* q = FPerfiles2.Items(FPerfiles2.IndexOf(E, Z, S, n));
        if (!q)
            continue;
        // Starts again from the unrounded Medida, not from m, so that the length is rounded only
        // once. The cuts below use the inversion flags of the primary profile, since both lie
        // along the same side.
        const int m2 = Estructura::RedondeaMedida(Medida + q->CalcInfC);
        q->CalcMedMedida = m2;
        despieceCorto(q->Codigo, m2);
        FDesPerfiles.Add(q->Codigo, DatosPerfil_Corte_Aplica135(q->CorteI, inversoI),
                         DatosPerfil_Corte_Aplica135(q->CorteD, inversoD), q->TipoAcabado, m2, EsPrecerco, 1,
                         QString(), QString(), QString(), QString(), 0, 0, 0, true);
    }

    const int accesorios = FAccesorios.CuantosHay(E, Z, S);
    for (int n = 0; n < accesorios; ++n) {
        TEstructuraAccesorio* a = FAccesorios.Items(FAccesorios.IndexOf(E, Z, S, n));
        if (!a)
            continue;
        // Stored even when it is 0, so that a figure from an earlier calculation does not stay
        // behind; only a positive quantity becomes a line.
        a->CalcMedUnidades = despieceUnidades(*a, m);
        if (a->CalcMedUnidades > 0)
            FDesAccesorios.Add(a->Codigo, EsPrecerco, a->Microventilacion, a->CalcMedUnidades, QString(), QString(),
                               QString(), QString(), 0, 0, 0, true);
    }

    // Workshop warnings.
    const TEstructuraElemento* el = FElementos.EnUso(E);
    if (!el)
        return;
    if (S == 2 && el->Tipo == deetHojaOscilo) {
        const TDatosEstructura_HojaOscilo ap = el->Info.HojaOsc_Apertura;
        // Picks the zone whose top side is measured; -1 matches no zone and so turns the check
        // off. Lengths from 391 to 1400, both included, give no warning.
        const int zonaMecanismo = ap == deho2Hojas2 ? 1
                                  : (ap == deho1HojaIzq || ap == deho1HojaDer || ap == deho2Hojas1) ? 0
                                                                                                    : -1;
        if (Z == zonaMecanismo && (m < 391 || m > 1400))
            General::StrArray_AddIfNew(
                Errores, QStringLiteral("Hay alguna ventana oscilo demasiado/poco ancha, el programa no añadira el kit oscilo"));
    }
    if (EsHojaAbisagradaMasDe2Hojas(E))
        General::StrArray_AddIfNew(Errores,
                                   QStringLiteral("Hay alguna ventana abisagrada de 3 o 4 hojas. En ellas conviene revisar "
                                                  "que el herraje y la inversora hoja-hoja sean los correctos."));
}

} // namespace talvex
