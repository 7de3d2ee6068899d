// The cut-list calculation: the orchestration (Calcular), the neighbour
// records of the first pass (RellenaEto) and the first pass of offsets from
// the junction points (CalcularPerfiles), over the element tree and then over
// the module outline and the outer layers.
#include "structure/Estructura.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/general/General_Abort.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure/Datos_Estructura.h"
#include "structure/Estructura_Puntos.h"

#include <QStringList>

namespace talvex {

using namespace Datos;

namespace {

// Used with AbortMsg, so an article without a code stops the calculation, whereas kCalculoHueco
// below is only added to the notices and the calculation carries on.
const QString kCalculoVacio = QStringLiteral("Uno de los elementos de la estructura no contiene nada");
const QString kCalculoHueco = QStringLiteral("****  Hay un hueco en la estructura, revísela  ****");

// Empty texts and repeats are dropped, so a structure with three holes still yields a single
// notice.
void calculoAnadeAviso(QStringList& Errores, const QString& Texto)
{
    if (!Texto.isEmpty() && !Errores.contains(Texto))
        Errores.append(Texto);
}

// The position message: the profile and the condition it breaks.
QString calculoMensajePosicion(const QString& Codigo, const QString& Condicion)
{
    return QStringLiteral("El perfil ") + Codigo + QStringLiteral(" no puede ir en la posición que pretende. ") +
           QStringLiteral("Solo puede ir en ") + QLatin1Char('"') + Condicion + QLatin1Char('"');
}

// The read-only twins the calculation's lookups go through (the slat and
// inner-shutter sets are sought too, so their twins are kept as well).
std::vector<db::TApolloTable*> calculoGemelas()
{
    // With no Data the list is empty, and the loop in Calcular then saves and changes nothing.
    if (!Data)
        return {};
    return {&Data->CajonesAUX, &Data->PanelesAUX,  &Data->VidriosAUX, &Data->AccesoriAUX,
            &Data->PerfilesAUX, &Data->TabjunquAUX, &Data->LamasAUX,   &Data->FraileroAUX};
}

} // namespace

// ---------------------------------------------------------------- Calcular

void TEstructura::Calcular(QStringList& Errores)
{
    // Lowered before anything else and raised only on the last line, so an error at any point in
    // between leaves the results marked as not valid.
    FCalc.CalcOk = false;
    Errores.clear();
    GeneralApollo::TCursorEspera cursor;
    // The masters do not change during the calculation: each name, unit and
    // flag it asks for is read once.
    Global::TCacheConsultas cache;
    {
        // Every lookup of the calculation reads the twins by code; whatever
        // they were set to is put back when this block ends, also after an error.
        GeneralTable::TTablesSaved guardadas;
        for (db::TApolloTable* t : calculoGemelas()) {
            // Inactive twins are neither saved nor re-indexed.
            if (!t->Active())
                continue;
            // The state has to be saved before SetIndexName; the other way round, the block would
            // restore the COD index instead of the one the table had.
            guardadas.Add(t, GeneralTable::tso_SetFull | GeneralTable::tso_DisableControls);
            t->SetIndexName(QStringLiteral("COD"));
        }
        try {
            // Old results go first, and CalcularPerfiles runs ahead of CalcularDespiece because it
            // is the pass that writes the offsets (CalcInfC, CalcInfI, CalcInfD) into the
            // profiles.
            ClearCalcs();
            ActualizaVidrios();
            ActualizaJunquillos();
            calculoAnadeAviso(Errores, DatosDistanciasVidrios->Aviso());
            CalcularPerfiles(Errores);
            CalcularDespiece(Errores);
            CalcularMetrosExteriores();
        } catch (...) {
            // No partial result survives a failed calculation.
            ClearCalcs();
            // Rethrown so that the caller learns of the failure; the tables are restored while the
            // exception leaves the block, and CalcOk stays false.
            throw;
        }
    }
    FCalc.CalcOk = true;
}

// ---------------------------------------------------------------- neighbour records

bool TEstructura::RellenaEto(const QString& Caso, int E, int Z, bool Avisar, TInfEto& Eto, int N, int S) const
{
    if (Caso == QLatin1String("C") || Caso == QLatin1String("N") || Caso == QLatin1String("V") ||
        Caso == QLatin1String("L") || Caso == QLatin1String("F")) {
        // RellenaEtoContenido is not given the zone, side and position, so they are written after
        // it returns.
        const bool r = RellenaEtoContenido(Caso, E, Avisar, Eto);
        Eto.Z = Z;
        Eto.S = S;
        Eto.N = N;
        return r;
    }
    // Callers may pass a record that already holds another piece, as the cajon branch does with
    // h[2], so it is emptied before filling.
    Eto = TInfEto{};
    Eto.E = E;
    Eto.Z = Z;
    Eto.S = S;
    Eto.N = N;
    Eto.Caso = Caso;
    if (const TEstructuraElemento* el = FElementos.EnUso(E)) {
        Eto.EtoForma = el->Forma;
        Eto.EtoTipo = el->Tipo;
    }
    // These two cases stand for a place without an article. False is their normal answer, and the
    // record still carries its position and type, which is why callers ask for them with Avisar
    // off.
    if (Caso == QLatin1String("M") || Caso == QLatin1String("S")) {
        Eto.TipoArticulo = Caso;
        return false;
    }
    const bool esPerfil = Caso == QLatin1String("P1") || Caso == QLatin1String("P2");
    // Both kinds of profile fill the same fields.
    auto ponPerfil = [&](const auto* p) {
        if (!p)
            return;
        Eto.TipoArticulo = QStringLiteral("P");
        Eto.Codigo = p->Codigo;
        Eto.Utilizacion = p->Utilizacion;
        Eto.Subutilizacion = p->Subutilizacion;
        Eto.CorteI = p->CorteI;
        Eto.CorteD = p->CorteD;
        Eto.SiLados = SiLadosPunto(E, Z, S);
    };
    if (Caso == QLatin1String("P1")) {
        ponPerfil(FPerfiles1.Items(FPerfiles1.IndexOf(E, Z, S)));
    } else if (Caso == QLatin1String("P2")) {
        ponPerfil(FPerfiles2.Items(FPerfiles2.IndexOf(E, Z, S, N)));
    } else if (Caso == QLatin1String("A")) {
        if (const TEstructuraAccesorio* a = FAccesorios.Items(FAccesorios.IndexOf(E, Z, S, N))) {
            Eto.TipoArticulo = QStringLiteral("A");
            Eto.Codigo = a->Codigo;
        }
    }
    const QString codigo = Eto.Codigo.trimmed();
    bool r = !codigo.isEmpty();
    if (!r && Avisar)
        General::AbortMsg(kCalculoVacio);
    // An accessory is settled by having a code at all; the checks below on use and position apply
    // only to profiles.
    if (!esPerfil || (!r && Caso == QLatin1String("P1")))
        return r;

    r = Global::Perfil_TieneUtilizacion(Eto.Codigo, Eto.Utilizacion, Eto.Subutilizacion);
    if (!r) {
        if (Avisar)
            General::AbortMsg(QStringLiteral("No se ha encontrado la ficha del elemento") + Estructura::kSaltoLinea +
                              Estructura::DescripcionArticulo(QStringLiteral("P"), Eto.Codigo, Eto.Utilizacion,
                                                              Eto.Subutilizacion));
        return false;
    }
    const TDatosPerfil_Utilizacion_SiApertura siApertura =
        Global::Perfil_UtilizacionSiApertura(Eto.Codigo, Eto.Utilizacion, Eto.Subutilizacion);
    const TDatosPerfil_Utilizacion_SiLado siLado =
        Global::Perfil_UtilizacionSiLado(Eto.Codigo, Eto.Utilizacion, Eto.Subutilizacion);
    // Opening and side are checked in two calls, each with the other condition set to indifferent,
    // so that the message can name the one the profile breaks.
    if (!ValidaPerfilUtilizacion(E, Z, S, siApertura, dpuslIndiferente)) {
        if (Avisar)
            General::AbortMsg(calculoMensajePosicion(codigo, DatosPerfil_Utilizacion_SiApertura_Texto(siApertura, 0)));
        return false;
    }
    r = ValidaPerfilUtilizacion(E, Z, S, dpusaIndiferente, siLado);
    if (!r && Avisar)
        General::AbortMsg(calculoMensajePosicion(codigo, DatosPerfil_Utilizacion_SiLado_Texto(siLado, 0)));
    return r;
}

// ---------------------------------------------------------------- first pass

namespace {

// A distance the first pass needs: with Avisar a missing point aborts the
// calculation; without it counts as 0.
double calculoDistancia(const TEstructura& est, const char* Codigo, const TInfEto& A, const TInfEto& B,
                        bool Avisar = true)
{
    double v = 0;
    if (!est.Distancia(QString::fromLatin1(Codigo), A, B, Avisar, v))
        return 0;
    return v;
}

} // namespace

void TEstructura::CalcularPerfiles(QStringList& Errores)
{
    // The root has no neighbours, hence the empty set, and the depth count starts at 0.
    calculaPerfilesElemento(FElementoPrimero, TInfEtos4{}, Errores, 0);
    calculaPerfilesContorno();
}

// Places the second-kind profiles fixed to one side. Each is measured from the side's own profile,
// Lado, and not from the previous one in the row, so the order of n has no effect on the offsets.
void TEstructura::calculaPerfiles2Lado(int E, int Z, int S, const TInfEto& Lado)
{
    const int n2 = FPerfiles2.CuantosHay(E, Z, S);
    for (int n = 0; n < n2; ++n) {
        TInfEto p2;
        RellenaEto(QStringLiteral("P2"), E, Z, true, p2, n, S);
        const double v = calculoDistancia(*this, "00", Lado, p2);
        if (TEstructuraPerfil2* p = FPerfiles2.Items(FPerfiles2.IndexOf(E, Z, S, n)))
            p->CalcInfC = v;
    }
}

// Walks the tree downwards. Etos holds, under indexes 1 to 4, the piece that borders the element
// on each side; every branch that has children builds such a set for each child, replacing the
// sides where the element puts a piece of its own and passing on the rest.
void TEstructura::calculaPerfilesElemento(int E, const TInfEtos4& Etos, QStringList& Errores, int Profundidad)
{
    const TEstructuraElemento* el = FElementos.EnUso(E);
    // A depth beyond the number of elements can only come from a child link that leads back to an
    // ancestor, so the recursion is cut here. The rest of the method uses el without testing it
    // again.
    if (!el || Profundidad > FElementos.Count())
        General::AbortSilent();
    const QString P1 = QStringLiteral("P1");

    if (el->Tipo == deetModulosDivisor) {
        // The divider between modules i and i + 1 is stored under zone i, side 5: three modules
        // have junctions 0 and 1 at most, and a junction may have no divider.
        for (int i = 0; i + 1 < FModulosCount; ++i) {
            if (!ModulosDivisoresHay(i))
                continue;
            TInfEto d;
            RellenaEto(P1, E, i, true, d, -1, 5);
            double c = 0;
            Estructura::DistanciaComienzoCajonMedio(d.Codigo, d.Utilizacion, d.Subutilizacion, d.SiLados, true, c);
            FPerfiles1.SetEtoCalcInfC(E, i, 5, c);
            FPerfiles1.SetEtoCalcInfI(E, i, 5, 0.0);
            FPerfiles1.SetEtoCalcInfD(E, i, 5, 0.0);
            calculaPerfiles2Lado(E, i, 5, d);
        }
        for (int i = 0; i < FModulosCount; ++i) {
            // Neighbours of module i: the divider if the junction has one, "S" if two modules meet
            // without one, "M" on the outside. With three modules and a divider only at junction
            // 0, module 0 gets M and the divider on sides 1 and 3, module 1 the divider and S,
            // module 2 S and M.
            TInfEtos4 m;
            if (i > 0 && ModulosDivisoresHay(i - 1))
                RellenaEto(P1, E, i - 1, true, m[1], -1, 5);
            else
                RellenaEto(i > 0 ? QStringLiteral("S") : QStringLiteral("M"), E, i, false, m[1], -1, 1);
            RellenaEto(QStringLiteral("M"), E, i, false, m[2], -1, 2);
            if (i == FModulosCount - 1)
                RellenaEto(QStringLiteral("M"), E, i, false, m[3], -1, 3);
            else if (ModulosDivisoresHay(i))
                RellenaEto(P1, E, i, true, m[3], -1, 5);
            else
                RellenaEto(QStringLiteral("S"), E, i, false, m[3], -1, 3);
            RellenaEto(QStringLiteral("M"), E, i, false, m[4], -1, 4);
            const TEstructuraElemento* mod = FElementos.EnUso(E);
            // There may be fewer children than modules; the modules left over are skipped.
            if (mod && i < int(mod->Childs.size()))
                calculaPerfilesElemento(mod->Childs[size_t(i)], m, Errores, Profundidad + 1);
        }
        return;
    }
    if (el->Forma == deef_Hueco) {
        calculoAnadeAviso(Errores, kCalculoHueco);
        return;
    }
    // A filling is a leaf: it is measured against its four neighbours and nothing is visited below
    // it.
    if (Datos_Estructura::EsRelleno(el->Tipo)) {
        CalcularInfRelleno(E, Etos);
        return;
    }
    const std::vector<int> hijos = el->Childs;
    const int zonas = el->ZonasCount;
    const bool hor = el->ZonasHor;
    if (el->Tipo == deetCajon) {
        CalcularInfCajon(E, Etos);
        // Only side 2 changes for what hangs below: there the child meets the cajon itself, and on
        // the other three sides it meets whatever bordered the cajon.
        TInfEtos4 h = Etos;
        RellenaEto(QStringLiteral("C"), E, 0, true, h[2], -1, 0);
        if (!hijos.empty())
            calculaPerfilesElemento(hijos[0], h, Errores, Profundidad + 1);
        return;
    }
    if (el->Tipo == deetDivisor) {
        // K is the side number under which the divider is stored, and H the side of zone i that it
        // closes. For zones laid out horizontally the divider closes side 3, so its ends meet
        // sides 2 and 4, which are H - 1 and H + 1; otherwise it closes side 2 and its ends meet
        // sides 1 and 3.
        const int K = hor ? 5 : 6;
        const int H = hor ? 3 : 2;
        std::vector<TInfEtos4> zs(size_t(std::max(zonas, 0)), Etos);
        for (int i = 0; i + 1 < zonas; ++i) {
            TInfEto d;
            RellenaEto(P1, E, i, true, d, -1, K);
            FPerfiles1.SetEtoCalcInfI(E, i, K, calculoDistancia(*this, "90", Etos[H - 1], d));
            FPerfiles1.SetEtoCalcInfD(E, i, K, calculoDistancia(*this, "90", Etos[H + 1], d));
            FPerfiles1.SetEtoCalcInfC(E, i, K, 0.0);
            calculaPerfiles2Lado(E, i, K, d);
            // One divider borders two zones, so it goes into both sets. With three horizontal
            // zones, zone 1 ends up with divider 0 on its side towards zone 0 and divider 1 on
            // side 3.
            zs[size_t(i)][H] = d;
            zs[size_t(i + 1)][Datos_Estructura::LadoOpuesto(H)] = d;
        }
        for (int z = 0; z < zonas && z < int(hijos.size()); ++z)
            calculaPerfilesElemento(hijos[size_t(z)], zs[size_t(z)], Errores, Profundidad + 1);
        return;
    }
    // Forms without sides end here, and their children are not visited.
    if (!Datos_Estructura::FormaConLados(el->Forma))
        return;

    const TDatosEstructura_ElementoForma forma = el->Forma;
    // Each zone starts from the outer neighbours and then takes its own profiles on the sides the
    // form has. A side the form lacks keeps the outer piece, so the child below is measured
    // against that. All zones must be filled before the next loop, which reads zone z + 1 as well.
    std::vector<TInfEtos4> zs(size_t(std::max(zonas, 0)), Etos);
    for (int z = 0; z < zonas; ++z)
        for (int s = 1; s <= 4; ++s)
            if (Datos_Estructura::FormaTieneLado(forma, s))
                RellenaEto(P1, E, z, true, zs[size_t(z)][s], -1, s);

    // Face offsets: against the next or previous zone of the same element,
    // else against what lies outside.
    const int haciaSiguiente = hor ? 3 : 2;
    const int haciaAnterior = hor ? 1 : 4;
    for (int z = 0; z < zonas; ++z)
        for (int j = 1; j <= 4; ++j) {
            const TInfEto& r = zs[size_t(z)][j];
            // The record belongs to another element, meaning the form has no profile on this side
            // and there is no offset to store.
            if (r.E != E)
                continue;
            double c;
            if (zonas > 1 && j == haciaSiguiente && z < zonas - 1)
                c = calculoDistancia(*this, "AD", zs[size_t(z + 1)][Datos_Estructura::LadoOpuesto(j)], r);
            else if (zonas > 1 && j == haciaAnterior && z > 0)
                c = calculoDistancia(*this, "AD", zs[size_t(z - 1)][Datos_Estructura::LadoOpuesto(j)], r);
            else
                c = calculoDistancia(*this, "AP", Etos[j], r);
            FPerfiles1.SetEtoCalcInfC(E, z, j, c);
        }

    // End offsets from the sides each end meets, by the cut at that end.
    for (int z = 0; z < zonas; ++z)
        for (int i = 1; i <= 4; ++i) {
            if (!Datos_Estructura::FormaTieneLado(forma, i))
                continue;
            const TInfEtos4& r = zs[size_t(z)];
            // Offset of one end of side i, where P is the side that end meets. It starts from the
            // face offset of P and corrects it by the cut: with c = 10 and a distance of 4, a 45
            // cut gives 6 and a 90 cut gives 14.
            auto extremo = [&](TDatosPerfil_Corte corte, int P) -> double {
                const double c = FPerfiles1.GetEtoCalcInfC(E, z, P);
                double v = 0;
                switch (corte) {
                case dpc45:
                    // A missing 45 point is tolerated: the end then stays at the face offset of
                    // the side it meets.
                    if (Distancia(QStringLiteral("45"), r[P], r[i], false, v))
                        return c - v;
                    return c;
                case dpc0:
                    // With a straight cut the adjoining side may not exist in this form. Then r[P]
                    // is still the outer neighbour, there is no own face offset to start from, and
                    // the end is measured directly against that outer piece.
                    if (r[P].E == E) {
                        Distancia(QStringLiteral("0"), r[P], r[i], false, v);
                        return c + v;
                    }
                    return calculoDistancia(*this, "90", Etos[P], r[i]);
                case dpc90:
                case dpc9090:
                    return c + calculoDistancia(*this, "90", r[P], r[i]);
                default:
                    return 0;
                }
            };
            FPerfiles1.SetEtoCalcInfI(E, z, i, extremo(FPerfiles1.GetEtoCorteI(E, z, i), Datos_Estructura::LadoAnterior(i)));
            FPerfiles1.SetEtoCalcInfD(E, z, i, extremo(FPerfiles1.GetEtoCorteD(E, z, i), Datos_Estructura::LadoSiguiente(i)));
            calculaPerfiles2Lado(E, z, i, r[i]);
        }

    for (int z = 0; z < zonas && z < int(hijos.size()); ++z)
        calculaPerfilesElemento(hijos[size_t(z)], zs[size_t(z)], Errores, Profundidad + 1);
}

// ---------------------------------------------------------------- outline and outer layers

namespace {

// The side an outline code is looked for on.
int calculoLadoContorno(int Codigo)
{
    // Codes 7, 8, 11 and 12 are the steps between modules of different height. 7 and 8 lie on the
    // flank towards the previous module, so the piece is sought on side 1; 11 and 12 lie on the
    // flank towards the next one, side 3. Codes 2, 3 and 4 are already sides.
    switch (Codigo) {
    case 1:
    case 7:
    case 8:
        return 1;
    case 11:
    case 12:
        return 3;
    default:
        return Codigo;
    }
}

} // namespace

// Finds the piece that forms the outline of module Z at code S by going down from the module's
// element until one has something on that side. One entry is appended per call; if nothing is
// found it stays a hole without a code, which is accepted.
void TEstructura::anadeEtoContorno(int Z, int S, TInfEtosList& Lista) const
{
    TInfEto r;
    r.E = -1;
    r.Z = Z;
    r.S = S;
    r.N = -1;
    r.EtoForma = deef_Irregular;
    r.EtoTipo = deetHueco;
    const int lado = calculoLadoContorno(S);
    const TEstructuraElemento* mods = FElementos.EnUso(FElementoPrimero);
    int e = mods && Z >= 0 && Z < int(mods->Childs.size()) ? mods->Childs[size_t(Z)] : -1;
    // The step limit ends the descent even if the child links form a loop.
    for (int paso = 0; paso <= FElementos.Count(); ++paso) {
        const TEstructuraElemento* el = FElementos.EnUso(e);
        if (!el)
            break;
        // Picks the zone that touches the wanted side: with three horizontal zones, side 3 is
        // reached through zone 2 and side 1 through zone 0.
        const int z = (lado == 3 && el->ZonasHor) || (lado == 2 && !el->ZonasHor) ? el->ZonasCount - 1 : 0;
        // Slats count as the outline piece themselves, so the search stops at them although they
        // have no side profiles.
        if (el->Forma == deef_Relleno && el->Tipo == deetLamas) {
            r.EtoTipo = el->Tipo;
            r.TipoArticulo = QStringLiteral("L");
            if (const TEstructuraPanel* p = FPaneles.Items(FPaneles.IndexOf(e)))
                r.Codigo = p->Codigo;
            break;
        }
        if (!Datos_Estructura::FormaTieneLado(el->Forma, lado)) {
            // With no zones z can be -1, so the count is tested before z is used as an index.
            if (el->ZonasCount <= 0 || z >= int(el->Childs.size()))
                break;
            e = el->Childs[size_t(z)];
            continue;
        }
        r.EtoTipo = el->Tipo;
        // A profile with a code on that side wins; failing that, the element's cajon gives the
        // code.
        if (const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(e, z, lado)); p && !p->Codigo.trimmed().isEmpty()) {
            r.TipoArticulo = QStringLiteral("P");
            r.Codigo = p->Codigo;
            r.Utilizacion = p->Utilizacion;
            r.Subutilizacion = p->Subutilizacion;
        } else if (const TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(e))) {
            r.TipoArticulo = QStringLiteral("C");
            r.Codigo = c->Codigo;
        }
        break;
    }
    // An element was reached but gave no code, unlike a true hole, which keeps the type deetHueco
    // and passes.
    if (r.EtoTipo != deetHueco && r.Codigo.trimmed().isEmpty())
        General::AbortMsg(kCalculoVacio);
    Lista.push_back(r);
}

// Builds the list of pieces around the joined modules, then goes through the outer layers from the
// inside out. Each layer is measured against the list and then takes its place in it, so the order
// of the layers matters.
void TEstructura::calculaPerfilesContorno()
{
    const int n = FModulosCount;
    if (n <= 0)
        return;
    TInfEtosList contorno;
    anadeEtoContorno(0, 1, contorno);
    for (int i = 0; i < n; ++i) {
        // A run of modules with equal ModuloT shares one code 2 entry, held by its first module.
        // For values 10, 10, 14, module 0 adds 2, module 1 adds nothing, and module 2 adds the
        // step 8 and then its own 2.
        if (i > 0 && ModuloT(i - 1) < ModuloT(i))
            anadeEtoContorno(i, 8, contorno);
        if (i == 0 || ModuloT(i) != ModuloT(i - 1))
            anadeEtoContorno(i, 2, contorno);
        if (i < n - 1 && ModuloT(i + 1) < ModuloT(i))
            anadeEtoContorno(i, 11, contorno);
    }
    anadeEtoContorno(n - 1, 3, contorno);
    // The way back uses ModuloB, and a run's code 4 entry is again held by its lowest-numbered
    // module. For values 0, 0, 5, module 2 adds 4, module 1 adds the step 12, and module 0 adds
    // the 4 that covers both.
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1 && ModuloB(i + 1) > ModuloB(i))
            anadeEtoContorno(i, 12, contorno);
        if (i == 0 || ModuloB(i) != ModuloB(i - 1))
            anadeEtoContorno(i, 4, contorno);
        if (i > 0 && ModuloB(i - 1) > ModuloB(i))
            anadeEtoContorno(i, 7, contorno);
    }

    const TEstructuraElemento* mods = FElementos.EnUso(FElementoPrimero);
    // The layers are the ancestors of the modules' element; ParentE leads outwards and a negative
    // value ends the walk.
    int L = mods ? mods->ParentE : -1;
    for (int paso = 0; paso <= FElementos.Count() && L >= 0; ++paso) {
        const TEstructuraElemento* capa = FElementos.EnUso(L);
        if (!capa)
            break;
        const TDatosEstructura_ElementoTipo tipo = capa->Tipo;
        const std::vector<TEstructuraElementoTrozo> trozos = capa->Trozos;
        const int siguiente = capa->ParentE;
        if (tipo == deetModulosCajon)
            CalcularInfCajonCapa(L);
        std::vector<TInfEto> piezas(trozos.size());
        for (size_t k = 0; k < trozos.size(); ++k) {
            const TEstructuraElementoTrozo& t = trozos[k];
            TInfEto& r = piezas[k];
            r.E = L;
            r.Z = t.Z;
            r.S = t.S;
            r.N = -1;
            r.EtoForma = capa->Forma;
            r.EtoTipo = tipo;
            // In a cajon layer all the pieces share the layer's single code, while in the other
            // layers each piece has its own profile, found by zone and side.
            if (tipo == deetModulosCajon) {
                r.TipoArticulo = QStringLiteral("C");
                if (const TEstructuraCajon* c = FCajones.Items(FCajones.IndexOf(L)))
                    r.Codigo = c->Codigo;
            } else if (const TEstructuraPerfil1* p = FPerfiles1.Items(FPerfiles1.IndexOf(L, t.Z, t.S))) {
                r.TipoArticulo = QStringLiteral("P");
                r.Codigo = p->Codigo;
                r.Utilizacion = p->Utilizacion;
                r.Subutilizacion = p->Subutilizacion;
                r.CorteI = p->CorteI;
                r.CorteD = p->CorteD;
            }
            if (r.Codigo.trimmed().isEmpty())
                General::AbortMsg(kCalculoVacio);
            int f = -1;
            // Zone and side code must both match, since the same code can occur on several
            // modules.
            for (int c = 0; c < int(contorno.size()); ++c)
                if (contorno[size_t(c)].Z == t.Z && contorno[size_t(c)].S == t.S) {
                    f = c;
                    break;
                }
            if (f < 0)
                continue; // a piece without its outline entry measures nothing
            if (tipo == deetModulosTapajuntas) {
                double c = 0;
                Estructura::DistanciaComienzoCajon(r.Codigo, r.Utilizacion, r.Subutilizacion, r.SiLados, true, c);
                FPerfiles1.SetEtoCalcInfC(L, t.Z, t.S, c);
            } else if (tipo == deetModulosPrecerco) {
                double c = 0;
                // The reference depends on what already lies inside: over a tapajuntas the piece
                // is placed by how the two profiles couple, plus FSepVano; otherwise it is placed
                // from the opening. There, with FSepVano = 10 and a returned value of -3, the
                // offset is 13.
                if (contorno[size_t(f)].EtoTipo == deetModulosTapajuntas) {
                    Estructura::DistanciaAcoplePerfiles(r, contorno[size_t(f)], true, c);
                    c += FSepVano;
                } else {
                    Estructura::DistanciaVano(r.Codigo, r.Utilizacion, r.Subutilizacion, r.SiLados, true, c);
                    c = FSepVano - c; // the opening point's X, DistanciaVano gives -X
                }
                FPerfiles1.SetEtoCalcInfC(L, t.Z, t.S, c);
            }
            // From here on this piece is the outline at that place, and the next layer outwards is
            // measured against it.
            contorno[size_t(f)] = r;
        }
        // The ends come after the whole layer has its face offsets, because each end reads the
        // CalcInfC of the neighbouring piece. Cajon layers have no profile ends to set here.
        if (tipo != deetModulosCajon) {
            const int cuantas = int(trozos.size());
            for (int k = 0; k < cuantas; ++k) {
                const TEstructuraElementoTrozo& t = trozos[size_t(k)];
                auto extremo = [&](int otra, int junta, TDatosPerfil_Corte corte) -> double {
                    // Joint values 1 and 2 fix the end at 0, whatever the cut or the neighbour.
                    if (junta == 1 || junta == 2 || cuantas < 1)
                        return 0;
                    const TInfEto& o = piezas[size_t(otra)];
                    const double c = FPerfiles1.GetEtoCalcInfC(L, o.Z, o.S);
                    double v = 0;
                    if (corte == dpc45) {
                        if (Distancia(QStringLiteral("45"), o, piezas[size_t(k)], false, v))
                            return c - v;
                    } else if (corte == dpc90 || corte == dpc9090) {
                        // The sign is the reverse of the one in calculaPerfilesElemento: with c =
                        // 12 and a distance of 5 the end goes to 7 here, where inside the tree it
                        // would go to 17.
                        return c - calculoDistancia(*this, "90", o, piezas[size_t(k)]);
                    }
                    return c;
                };
                // The pieces form a closed ring: with four of them, piece 0 has piece 3 before it
                // and piece 3 has piece 0 after it. A single piece is its own neighbour at both
                // ends.
                const int anterior = k > 0 ? k - 1 : cuantas - 1;
                const int posterior = k < cuantas - 1 ? k + 1 : 0;
                FPerfiles1.SetEtoCalcInfI(L, t.Z, t.S, extremo(anterior, t.CI, FPerfiles1.GetEtoCorteI(L, t.Z, t.S)));
                FPerfiles1.SetEtoCalcInfD(L, t.Z, t.S, extremo(posterior, t.CD, FPerfiles1.GetEtoCorteD(L, t.Z, t.S)));
            }
        }
        L = siguiente;
    }
}

} // namespace talvex
