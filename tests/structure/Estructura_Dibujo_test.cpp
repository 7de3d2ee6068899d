/*
 * Checks the layout pass that gives elements their drawing coordinates, the queries that read them
 * and the pointer hit test. SetModulos builds the modules with their box, cover strip and
 * sub-frame layers; ponElemento and ponDivisor then hang elements into zones, and CalcularDibujo
 * must run after such changes before drawn rectangles or hits are read. Drawn values differ from
 * real ones because a divisor between modules takes 20 from each side, while GetCotaAbsLado and
 * GetRectAbs give real measures. Layouts that cannot be drawn end in EAbort, and the values left
 * behind must still be finite.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponDivisor;
using talvex::test::ponElemento;

namespace {

// Expected rectangle, with x1, y1 as the lower left corner: y grows upwards, so tops have the
// larger value.
struct R {
    double x1, y1, x2, y2;
};

void esperaRect(const TEstructuraRect& r, const R& e, const char* que)
{
    EXPECT_DOUBLE_EQ(r.x1, e.x1) << que;
    EXPECT_DOUBLE_EQ(r.y1, e.y1) << que;
    EXPECT_DOUBLE_EQ(r.x2, e.x2) << que;
    EXPECT_DOUBLE_EQ(r.y2, e.y2) << que;
}

TEstructuraRect rectDe(const TEstructuraElementoTrozo& t) { return {t.DibX1, t.DibY1, t.DibX2, t.DibY2}; }
TEstructuraRect rectDe(const TEstructuraModulo& m) { return {m.DibX1, m.DibY1, m.DibX2, m.DibY2}; }
TEstructuraRect cajaDe(const TEstructura& e) { return {e.DibX1(), e.DibY1(), e.DibX2(), e.DibY2()}; }

// Result of one hit test, compared as a whole: element, zone and side. The cases below expect side
// 0 inside an opening, 1 to 4 on a border, 5 on a separator, and -1 in all three fields for a
// miss.
struct Golpe {
    int E, Z, S;
    bool operator==(const Golpe&) const = default;
};

// Lets a failed EXPECT_EQ print element/zone/side. It has to live in Golpe's namespace, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Golpe& g) { return os << g.E << "/" << g.Z << "/" << g.S; }

Golpe golpe(const TEstructura& est, double x, double y)
{
    Golpe g{};
    est.ElementoFromWorld(x, y, g.E, g.Z, g.S);
    return g;
}

// Every drawing value of the structure is a finite number.
void esperaFinito(const TEstructura& est)
{
    auto finito = [](double v) { return std::isfinite(v); };
    EXPECT_TRUE(finito(est.DibX1()) && finito(est.DibY1()) && finito(est.DibX2()) && finito(est.DibY2()));
    for (int m = 0; m < est.ModulosCount(); ++m) {
        const TEstructuraModulo* mod = est.Modulos(m);
        EXPECT_TRUE(finito(mod->DibX1) && finito(mod->DibY1) && finito(mod->DibX2) && finito(mod->DibY2));
    }
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        const TEstructuraElemento* el = est.Elementos().EnUso(e);
        if (!el)
            continue;
        EXPECT_TRUE(finito(el->DibX1) && finito(el->DibY1) && finito(el->DibX2) && finito(el->DibY2) &&
                    finito(el->DibT))
            << e;
        for (double s : el->DibSeps)
            EXPECT_TRUE(finito(s)) << e;
        for (const TEstructuraElementoTrozo& t : el->Trozos)
            EXPECT_TRUE(finito(t.DibX1) && finito(t.DibY1) && finito(t.DibX2) && finito(t.DibY2)) << e;
        // An element without zones is still queried once, and 1 + z % 4 moves through sides 1 to 4
        // as the zones go up. An answer of -1 passes too, being finite.
        for (int z = 0; z < std::max(el->ZonasCount, 1); ++z) {
            const double c = est.GetCotaAbsLado(e, z, 1 + z % 4);
            EXPECT_TRUE(finito(c)) << e;
        }
    }
}

} // namespace

TEST(EstructuraDibujo, UnModulo)
{
    // A new structure already has one 1000 x 1000 module: element 0 is the modules layer and
    // element 1 its opening.
    TEstructura est;
    esperaRect(est.Elementos().Items(0)->DibRect(), {0, 0, 1000, 1000}, "modules");
    esperaRect(est.Elementos().Items(1)->DibRect(), {0, 0, 1000, 1000}, "opening");
    esperaRect(cajaDe(est), {0, 0, 1000, 1000}, "structure");
}

TEST(EstructuraDibujo, DosModulosConDivisor)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1000), modulo(800, 1000)});
    // The joint lies at x = 1000 and the divisor is 40 wide, so each module is drawn 20 short: the
    // first ends at 980, the second starts at 1020.
    esperaRect(rectDe(*est.Modulos(0)), {0, 0, 980, 1000}, "module 0");
    esperaRect(rectDe(*est.Modulos(1)), {1020, 0, 1800, 1000}, "module 1");
    esperaRect(rectDe(est.Elementos().Items(0)->Trozos[0]), {980, 0, 1020, 1000}, "divisor");
    EXPECT_EQ(est.Elementos().Items(0)->Trozos[0].DibT, 40);
    EXPECT_EQ(est.Elementos().Items(0)->DibSeps, std::vector<double>{1000});
    esperaRect(est.Elementos().Items(est.Elementos().Items(0)->Childs[1])->DibRect(), {1020, 0, 1800, 1000},
               "opening 1");
}

TEST(EstructuraDibujo, TapajuntasPorAbajo)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, true, false, true, {modulo(1000, 1000), modulo(800, 1000)});
    const TEstructuraElemento* tapa = est.Elementos().Items(1);
    ASSERT_EQ(tapa->TrozosCount(), 4);
    // Strips 30 wide lie outside the 1800 x 1000 modules. The side strips run the full height from
    // -30 to 1030 and so share the corners with the top and bottom ones.
    esperaRect(rectDe(tapa->Trozos[0]), {-30, -30, 0, 1030}, "left");
    esperaRect(rectDe(tapa->Trozos[1]), {-30, 1000, 1830, 1030}, "top");
    esperaRect(rectDe(tapa->Trozos[2]), {1800, -30, 1830, 1030}, "right");
    esperaRect(rectDe(tapa->Trozos[3]), {-30, -30, 1830, 0}, "bottom");
    EXPECT_EQ(tapa->Trozos[0].DibT, 30);
    esperaRect(cajaDe(est), {-30, -30, 1830, 1030}, "structure");
    esperaRect(tapa->DibRect(), {-30, -30, 1830, 1030}, "layer");
}

TEST(EstructuraDibujo, CajonConTapajuntas)
{
    TEstructura est;
    est.SetModulos(1, {}, true, false, true, false, true, {modulo(1000, 1000)});
    esperaRect(est.Elementos().Items(1)->DibRect(), {0, 1000, 1000, 1140}, "box");
    esperaRect(rectDe(est.Elementos().Items(1)->Trozos[0]), {0, 1000, 1000, 1140}, "box piece");
    EXPECT_EQ(est.DibY2(), 1140);

    est.SetModulos(1, {}, true, true, false, false, true, {modulo(1000, 1000)});
    const TEstructuraElemento* tapa = est.Elementos().Items(2);
    ASSERT_EQ(tapa->Tipo, deetModulosTapajuntas);
    // The box stands 140 high on the module and the strip wraps round both, so its top piece runs
    // from 1000 + 140 = 1140 to 1170.
    esperaRect(rectDe(tapa->Trozos[1]), {-30, 1140, 1030, 1170}, "cover strip top");
    // Without the bottom piece the sides end free at the floor.
    esperaRect(rectDe(tapa->Trozos[0]), {-30, 0, 0, 1170}, "cover strip left");
    EXPECT_EQ(est.DibY2(), 1170);
    EXPECT_EQ(est.DibY1(), 0);
}

TEST(EstructuraDibujo, MarcoDemasiadoEstrechoAbortaEnSilencio)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1000), modulo(70, 1000)});
    // Module 1 is drawn 50 wide: a frame of 30 each side leaves nothing inside.
    ponElemento(est, 0, 1, deef_Recuadro, deetCerco, 1, false);
    EXPECT_THROW(est.CalcularDibujo(), EAbort);

    // An opening under 5 x 5 is refused too.
    TEstructura est2;
    EXPECT_THROW(est2.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1000), modulo(24, 1000)}),
                 EAbort); // drawn 4 wide
    // The divisor takes 20 of the module's width, hence 24 - 20 = 4 above and 25 - 20 = 5 here.
    // The same object is reused after the refusal, which must not block a later valid call.
    EXPECT_NO_THROW(est2.SetModulos(2, {true}, false, false, true, false, true,
                                    {modulo(1000, 1000), modulo(25, 1000)})); // exactly 5
    EXPECT_THROW(est2.SetModulos(1, {}, false, false, true, false, true, {modulo(4, 1000)}), EAbort);
}

TEST(EstructuraDibujo, RectanguloInteriorDeMarco)
{
    TEstructura est;
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, false);
    est.CalcularDibujo();
    esperaRect(est.GetRectIntZona(marco, 0), {30, 30, 970, 970}, "frame in the module");
    TEstructuraElemento* el = est.Elementos().Items(marco);
    // Written straight into the stored values: the queries read them without a new layout pass, so
    // the inner rectangle starts at 100 + 30 = 130.
    el->DibX1 = el->DibY1 = 100;
    esperaRect(est.GetRectIntZona(marco, 0), {130, 130, 970, 970}, "frame at 100");
    esperaRect(est.GetRectExtZona(marco, 0), {100, 100, 1000, 1000}, "outer");
    // Four values of -1 mean there is no rectangle to give, so a caller has to test for that
    // before using the result.
    esperaRect(est.GetRectIntZona(marco, 1), {-1, -1, -1, -1}, "no zone 1");
    esperaRect(est.GetRectExtZona(0, 0), {-1, -1, -1, -1}, "irregular");
    esperaRect(est.GetRectExtZona(99, 0), {-1, -1, -1, -1}, "no element");

    // A frame open at the bottom keeps the zone's bottom edge.
    const int ltr = ponElemento(est, marco, 0, deef_LadosLTR, deetCerco, 1, false);
    est.CalcularDibujo();
    // The outer frame leaves 30 to 970; this one takes another 30 at left, right and top, giving
    // 60, 940 and 940, and leaves the bottom at 30.
    esperaRect(est.GetRectIntZona(ltr, 0), {60, 30, 940, 940}, "three sides");
}

TEST(EstructuraDibujo, DivisorDeTresZonas)
{
    TEstructura est;
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(900, 1000)});
    const int d = ponDivisor(est, 0, 0, 3, true);
    est.CalcularDibujo();
    EXPECT_EQ(est.Elementos().Items(d)->DibSeps, (std::vector<double>{300, 600}));
    // Separators at 300 and 600 are 40 wide: the inner rectangle stops 20 short of each, 320 to
    // 580, while the outer one below reaches the separator itself at 600.
    esperaRect(est.GetRectIntZona(d, 1), {320, 0, 580, 1000}, "middle zone");
    esperaRect(est.GetRectIntZona(d, 0), {0, 0, 280, 1000}, "first zone");
    esperaRect(est.GetRectExtZona(d, 2), {600, 0, 900, 1000}, "last zone outer");
    const int hijo = est.Elementos().Items(d)->Childs[1];
    esperaRect(est.Elementos().Items(hijo)->DibRect(), {320, 0, 580, 1000}, "middle opening");

    // Stacked zones are numbered from the bottom up.
    const int h = ponDivisor(est, d, 2, 2, false);
    est.CalcularDibujo();
    esperaRect(est.GetRectIntZona(h, 0), {620, 0, 900, 480}, "lower zone");
    esperaRect(est.GetRectIntZona(h, 1), {620, 520, 900, 1000}, "upper zone");

    // An absolute separator is placed where it says.
    est.Cotas().Add(d, 0, false, 250, 0, 0, QString());
    est.CalcularDibujo();
    EXPECT_EQ(est.Elementos().Items(d)->DibSeps[0], 250);
}

TEST(EstructuraDibujo, CotaAbsolutaDeLados)
{
    TEstructura est;
    // Module 1 has its base at 200, so in real measures it spans x 1000 to 1900 and y 200 to 1200.
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(1000, 1200), modulo(900, 1000, 200)});
    const int d = ponDivisor(est, 0, 1, 3, true);
    est.CalcularDibujo();
    // Each zone is 900 / 3 = 300 wide, so the real separators are at 1000 + 300 = 1300 and at
    // 1600.
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 1, 1), 1300); // the real first separator, not the drawn one
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 0, 1), 1000); // the module's left side
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 1, 3), 1600);
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 2, 3), 1900);
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 1, 2), 1200); // zones side by side: the module's top
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(d, 1, 4), 200);
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(0, 0, 3), 1000);
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(0, 1, 2), 1200);
    // Sides run from 1 to 4; other side numbers and unknown elements give -1.
    EXPECT_EQ(est.GetCotaAbsLado(d, 1, 5), -1);
    EXPECT_EQ(est.GetCotaAbsLado(d, 1, 0), -1);
    EXPECT_EQ(est.GetCotaAbsLado(77, 0, 1), -1);

    const int h = ponDivisor(est, d, 2, 2, false);
    est.Cotas().Add(h, 0, true, 0, 1, 4, QString());
    est.CalcularDibujo();
    // The relative separator sits at 1/4 of the 1000 high module, counted from its base: 200 + 250
    // = 450.
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(h, 1, 4), 200 + 1000 / 4.0);
    EXPECT_DOUBLE_EQ(est.GetCotaAbsLado(h, 0, 2), 450);
    const TEstructuraRect r = est.GetRectAbs(h);
    esperaRect(r, {1600, 200, 1900, 1200}, "real rectangle");
    const int hueco = est.Elementos().Items(h)->Childs[1];
    esperaRect(est.GetRectAbs(hueco), {1600, 450, 1900, 1200}, "opening's real rectangle");

    TEstructura capas;
    capas.SetModulos(1, {}, true, true, true, false, true, {modulo(1000, 1000)});
    EXPECT_EQ(capas.GetCotaAbsLado(1, 0, 2), -1); // box layer
    EXPECT_EQ(capas.GetCotaAbsLado(2, 0, 1), -1); // cover-strip layer
}

TEST(EstructuraDibujo, CotaRelativaImposibleNuncaDivide)
{
    TEstructura est;
    // ponDivisor stores its separator as a relative value in Cotas, so entry 0 of that list is the
    // one altered below.
    const int d = ponDivisor(est, 0, 0, 2, true);
    est.CalcularDibujo();
    // Forced past the checks, as a damaged record might hold it.
    est.Cotas().Lista()[0].ValorRel2 = 0;
    // A second value of 0 would mean dividing by zero; the layout pass has to refuse with EAbort
    // and the query with -1.
    EXPECT_THROW(est.CalcularDibujo(), EAbort);
    EXPECT_EQ(est.GetCotaAbsLado(d, 1, 1), -1);
    // 3/2 can be divided but puts the separator beyond the zone it splits, which is refused in the
    // same way.
    est.Cotas().Lista()[0].ValorRel2 = 2;
    est.Cotas().Lista()[0].ValorRel1 = 3;
    EXPECT_THROW(est.CalcularDibujo(), EAbort);
    EXPECT_EQ(est.GetCotaAbsLado(d, 0, 3), -1);
    esperaFinito(est);
}

TEST(EstructuraDibujo, OrdenDeBusquedaDelPuntero)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, true, true, true, true, {modulo(1000, 1000), modulo(800, 1000)});
    // E 0 modules, 1 cover strip, 2 sub-frame, 3 and 4 the openings.
    const int d = ponDivisor(est, 0, 0, 2, true);
    const int marco = ponElemento(est, 0, 1, deef_Recuadro, deetCerco, 1, false);
    est.CalcularDibujo();
    const int hueco0 = est.Elementos().Items(d)->Childs[0];
    const int huecoMarco = est.Elementos().Items(marco)->Childs[0];

    struct Caso {
        double x, y;
        Golpe esperado;
    };
    // The frame cases follow from module 1 being drawn from 1020 to 1800: with borders 30 wide, x
    // = 1030 falls in the left one, 1790 in the right one and y = 990 in the top one. The cover
    // strip takes -30 to 0, so -10 hits it and -40 reaches the sub-frame outside.
    const Caso casos[] = {
        {1000, 500, {0, 0, 5}},           // divisor between modules first
        {100, 500, {hueco0, 0, 0}},       // opening in module 0
        {485, 500, {d, 0, 5}},            // band of zone 0 of the divisor
        {505, 500, {d, 0, 5}},            // band of zone 1: the same separator
        {1030, 500, {marco, 0, 1}},       // left band of the frame
        {1400, 990, {marco, 0, 2}},       // top band
        {1790, 500, {marco, 0, 3}},
        {1400, 10, {marco, 0, 4}},
        {1400, 500, {huecoMarco, 0, 0}},
        {-10, 500, {1, 0, 1}},            // cover strip, left
        {900, 1020, {1, 0, 2}},           // cover strip, top
        {-40, 500, {2, 0, 1}},            // sub-frame outside it
        {900, -45, {2, 0, 4}},
        {-100, -100, {-1, -1, -1}},
        {5000, 500, {-1, -1, -1}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(golpe(est, c.x, c.y), c.esperado) << c.x << "," << c.y;
}

TEST(EstructuraDibujo, ElCajonSeBuscaTrasLosModulos)
{
    TEstructura est;
    est.SetModulos(1, {}, true, false, true, false, true, {modulo(1000, 1000)});
    // The box layer reports its piece as side 2, unlike the openings, which report side 0.
    EXPECT_EQ(golpe(est, 500, 1100), (Golpe{1, 0, 2}));
    EXPECT_EQ(golpe(est, 500, 1000), (Golpe{2, 0, 0})); // the shared edge belongs to the module's opening
}

TEST(EstructuraDibujo, ElementoAceptaIns)
{
    TEstructura est;
    est.SetModulos(1, {}, true, false, true, false, true, {modulo(1000, 1000)});
    const int v = ponElemento(est, 0, 0, deef_Relleno, deetVidrio);
    est.CalcularDibujo();
    struct Caso {
        int E;
        TDatosEstructura_ModoContenidos c;
        bool acepta;
    };
    // Here v is the glass filling, 0 the modules layer and 1 the box layer; 55 does not exist.
    // Primary profiles go with the modules, secondary ones and boxes with the box layer, and glass
    // takes panels.
    const Caso casos[] = {
        {v, demcPerfiles1, false}, {v, demcPaneles, true},      {v, demcCajones, false},
        {0, demcPerfiles1, true},  {0, demcAccesorios, true},   {0, demcPaneles, false},
        {1, demcPerfiles1, false}, {1, demcPerfiles2, true},    {1, demcCajones, true},
        {1, demcAccesorios, true}, {v, demcUnknow, false},      {55, demcPaneles, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(est.ElementoAceptaIns(c.E, 0, 0, c.c), c.acepta) << c.E << " " << int(c.c);

    TEstructura sash;
    const int h = ponElemento(sash, 0, 0, deef_Recuadro, deetHojaOscilo, 1, false);
    EXPECT_TRUE(sash.ElementoAceptaIns(h, 0, 1, demcPerfiles1));
    // A box used as a filling inside the sash takes boxes but no secondary profiles, unlike the
    // box layer above.
    const int c = ponElemento(sash, h, 0, deef_Relleno, deetCajon);
    EXPECT_TRUE(sash.ElementoAceptaIns(c, 0, 0, demcCajones));
    EXPECT_FALSE(sash.ElementoAceptaIns(c, 0, 0, demcPerfiles2));
}

TEST(EstructuraDibujo, ArbolesGeneradosNuncaDanCoordenadasNoFinitas)
{
    // The fixed seed repeats the same trees on each run with one standard library; the
    // distribution's algorithm is left to the implementation, so another library may draw other
    // values.
    std::mt19937 rng(20261213);
    auto uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const TDatosEstructura_ElementoForma formas[] = {deef_Recuadro, deef_LadosLTR, deef_LadosLR, deef_LadoB,
                                                     deef_LadosTRB};
    const TDatosEstructura_ElementoTipo tipos[] = {deetCerco, deetHojaAbisagrada, deetJunquillo, deetAcople,
                                                   deetVidrioFrailero};
    int dibujadas = 0, refusadas = 0;
    for (int caso = 0; caso < 300; ++caso) {
        const int n = uniforme(1, 4);
        std::vector<TEstructuraModulo> mods;
        std::vector<bool> divs;
        for (int i = 0; i < n; ++i) {
            mods.push_back(modulo(uniforme(1, 1500), uniforme(1, 2000), uniforme(0, 2) == 0 ? uniforme(0, 400) : 0));
            divs.push_back(uniforme(0, 1) == 1);
        }
        TEstructura est;
        try {
            est.SetModulos(n, divs, false, uniforme(0, 1) == 1, uniforme(0, 1) == 1, uniforme(0, 1) == 1,
                           uniforme(0, 1) == 1, mods);
        } catch (const EAbort&) {
            // Refused modules are checked as well, since the object outlives the exception.
            esperaFinito(est);
            ++refusadas;
            continue;
        }
        // Grow a random tree: frames and divisors, relative and absolute separators.
        std::vector<std::pair<int, int>> zonas;
        for (int i = 0; i < n; ++i)
            zonas.emplace_back(0, i);
        for (int paso = 0; paso < 8 && !zonas.empty(); ++paso) {
            const size_t k = size_t(uniforme(0, int(zonas.size()) - 1));
            // p and z are copies, which matters because the erase on the next line would leave
            // references dangling. Removing the zone also stops it from being filled twice.
            const auto [p, z] = zonas[k];
            zonas.erase(zonas.begin() + qsizetype(k));
            int e;
            if (uniforme(0, 1) == 0) {
                e = ponElemento(est, p, z, formas[uniforme(0, 4)], tipos[uniforme(0, 4)], 1, false);
            } else {
                const int nz = uniforme(2, 4);
                e = ponDivisor(est, p, z, nz, uniforme(0, 1) == 1);
                // The range from -100 to 3000 lets the separator fall outside its zone or past the
                // next separator.
                if (uniforme(0, 2) == 0)
                    est.Cotas().Add(e, 0, false, uniforme(-100, 3000), 0, 0, QString());
                // Aims at the last separator, index nz - 2, with a ratio such as 7/2 that may
                // exceed 1. The denominator starts at 1, as zero is covered by
                // CotaRelativaImposibleNuncaDivide.
                if (uniforme(0, 2) == 0)
                    est.Cotas().Add(e, nz - 2, true, 0, uniforme(0, 7), uniforme(1, 7), QString());
            }
            for (int zz = 0; zz < est.Elementos().Items(e)->ZonasCount; ++zz)
                zonas.emplace_back(e, zz);
        }
        try {
            est.CalcularDibujo();
            ++dibujadas;
        } catch (const EAbort&) {
            ++refusadas;
        }
        // Runs after both outcomes: a refusal may stop the pass midway, and what it leaves must be
        // finite.
        esperaFinito(est);
        int e, z, s;
        est.ElementoFromWorld(uniforme(-50, 3000), uniforme(-50, 2500), e, z, s);
        EXPECT_TRUE(e >= -1 && e < est.Elementos().Count());
    }
    // Both outcomes occur, so the assertions above cover drawn and refused layouts.
    EXPECT_GT(dibujadas, 0);
    EXPECT_GT(refusadas, 0);
}

TEST(EstructuraDibujo, MedidasNoFinitasSeRechazan)
{
    TEstructura est;
    EXPECT_THROW(est.SetModulos(1, {}, false, false, true, false, true,
                                {modulo(std::numeric_limits<double>::quiet_NaN(), 1000)}),
                 EAbort);
    EXPECT_THROW(est.SetModulos(2, {true}, false, true, true, false, true,
                                {modulo(1000, 1000), modulo(std::numeric_limits<double>::infinity(), 1000)}),
                 EAbort);
    esperaFinito(est);
}

TEST(EstructuraDibujo, PiezaSinSegmentoEsErrorInterno)
{
    TEstructura est;
    est.SetModulos(1, {}, false, true, true, false, true, {modulo(1000, 1000)});
    // Adds a piece to the cover strip that matches none of its segments. That is an internal
    // inconsistency, so an EMessageAbort with a text is expected and not the silent EAbort of an
    // impossible layout.
    est.Elementos().Items(1)->Trozos.push_back({3, 2, 3, 0, 0});
    try {
        est.CalcularDibujo();
        FAIL() << "expected an error";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QString("Error interno"));
    }
}

TEST(EstructuraDibujo, ArbolConBucleNoCuelga)
{
    // A damaged tree whose frame holds itself: the pass refuses it, the hit
    // test and the removal end.
    TEstructura est;
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, false);
    const int hueco = est.Elementos().Items(marco)->Childs[0];
    // The frame's zone 0 now leads back to the frame, so code that follows Childs without a limit
    // would not end.
    est.Elementos().Items(marco)->Childs[0] = marco;
    EXPECT_THROW(est.CalcularDibujo(), EAbort);
    int e, z, s;
    for (double x : {2.0, 100.0, 500.0}) {
        est.ElementoFromWorld(x, 500, e, z, s);
        EXPECT_TRUE(e == -1 || e == marco) << x;
    }
    est.ElementoSuprime(marco, true);
    EXPECT_EQ(est.Elementos().EnUso(marco), nullptr);
    EXPECT_NE(est.Elementos().EnUso(hueco), nullptr); // no longer reachable, left alone
    EXPECT_EQ(est.Elementos().Items(0)->Childs[0], -1);
}

TEST(EstructuraElementos, IndiceFueraDelCodigoEmpaquetadoRechazado)
{
    TEstructuraElementos els;
    EXPECT_EQ(els.Add(TEstructuraElementos::kMaxElemento + 1, deef_Hueco, deetHueco, {}, -1, -1, 0, false), -1);
    EXPECT_EQ(els.Count(), 0);
    // An index of -1 lets the list choose the slot, here 0. Shifts group from the left, so the
    // argument 1 << 30 >> 20 is (1 << 30) >> 20 = 1024.
    EXPECT_EQ(els.Add(-1, deef_Hueco, deetHueco, {}, -1, -1, 1 << 30 >> 20, false), 0);
}
