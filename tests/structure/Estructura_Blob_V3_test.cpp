// Structures of versions 3 and 5 and the old quote blob, written by a
// test-only writer of those layouts, read and converted to today's model.
#include "foundation/formatos/FileBinary.h"
#include "platform/base/Guard.h"
#include "structure/Estructura.h"
#include "TestMessages.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <random>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Writer of an old structure blob. Codes are the old ones: form f is the
// form f + 1, types by the old numbering (3 frame, 4 sash with a sub-kind).
class V3 {
public:
    // One element slot. A negative forma is a free slot, stored as a lone -1. subtipo goes out
    // only for the old types 3 and 4, and apertura only when it is not negative, so a sash sets
    // both and an opening neither. The length of hijos is the number of zones, with -1 for a zone
    // that holds nothing.
    struct Slot {
        int forma, tipo, subtipo = -1, apertura = -1, parentE = -1, parentZ = -1;
        std::vector<int> hijos;
        bool hor = false;
    };
    // uso is the old use number as text. The three values in inf and the measure are stored only
    // in calculated blobs, and a secondary profile keeps just the middle one.
    struct Perfil {
        int E, Z, S;
        QString codigo, uso;
        int ci = 2, cd = 2, acabado = 0;
        double inf[3] = {0, 0, 0};
        int medida = 0;
    };
    // unidades is the amount given and calc the calculated one, which is stored only when the
    // structure is calculated.
    struct Accesorio {
        int E, Z, S;
        QString codigo;
        QString uso = QStringLiteral("40");
        double unidades = 1, calc = 0;
    };
    // A relative boundary lies at rel1 / rel2 of the element's opening, such as 2 / 3; otherwise
    // abs gives its place.
    struct Cota {
        int E, Z;
        bool relativa;
        double abs;
        int rel1, rel2;
    };
    // A cut-list line. precerco marks a sub-frame piece and is stored only by version 5, so in a
    // version 3 blob the mark is lost.
    struct DesPerfil {
        QString codigo;
        int acabado, ci, cd, medida, cantidad;
        bool precerco = false;
    };
    struct DesAccesorio {
        QString codigo;
        double unidades;
        bool precerco = false;
    };

    int version = 3;
    double ancho = 1200, alto = 1400;
    bool calc = false; // all three calculation flags
    int primero = 0, precerco = -1;
    std::vector<Slot> huecos;
    std::vector<Cota> cotas;
    std::vector<Perfil> perfiles1;
    std::vector<Perfil> perfiles2;
    std::vector<Accesorio> accesorios;
    std::vector<DesPerfil> desPerfiles;
    std::vector<DesAccesorio> desAccesorios;

    // The stream has no tags to find the way back by: a field is known only by its place. The
    // conditions below on version, type and calc therefore have to match the reader's, or what
    // follows is read shifted.
    QByteArray bytes() const
    {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        // Nine characters without the closing zero, so the version byte is at offset 9.
        f.Write_Buffer("TALVEXEst", 9);
        f.Write_Shortint(qint8(version));
        f.Write_Double(ancho);
        f.Write_Double(alto);
        f.Write_Double(0);
        f.Write_String(QStringLiteral("S70"));
        f.Write_String(QStringLiteral("0"));
        f.Write_String(QStringLiteral("G"));
        f.Write_String(QStringLiteral("V4164"));
        f.Write_String(QString());
        for (int i = 0; i < 3; ++i)
            f.Write_Boolean(calc);
        f.Write_Smallint(qint16(primero));
        f.Write_Smallint(0);
        f.Write_Smallint(qint16(precerco));
        f.Write_Smallint(qint16(huecos.size()));
        for (size_t e = 0; e < huecos.size(); ++e) {
            const Slot& s = huecos[e];
            if (s.forma < 0) {
                f.Write_Smallint(-1);
                continue;
            }
            f.Write_Smallint(qint16(e));
            f.Write_Shortint(qint8(s.forma));
            f.Write_Shortint(qint8(s.tipo));
            if (s.tipo == 3 || s.tipo == 4)
                f.Write_Shortint(qint8(s.subtipo));
            if (s.apertura >= 0)
                f.Write_Shortint(qint8(s.apertura));
            f.Write_Smallint(qint16(s.parentE));
            f.Write_Shortint(qint8(s.parentZ));
            f.Write_Shortint(qint8(s.hijos.size()));
            f.Write_Boolean(s.hor);
            for (int h : s.hijos)
                f.Write_Smallint(qint16(h));
            for (size_t k = 0; k < 4 + s.hijos.size(); ++k) // 5 + (zones - 1) drawing values
                f.Write_Double(0);
        }
        f.Write_Smallint(qint16(cotas.size()));
        for (const Cota& c : cotas) {
            f.Write_Smallint(qint16(c.E));
            f.Write_Shortint(qint8(c.Z));
            f.Write_Boolean(c.relativa);
            f.Write_Double(c.abs);
            f.Write_Shortint(qint8(c.rel1));
            f.Write_Shortint(qint8(c.rel2));
            f.Write_String(QString());
        }
        // An empty collection still takes its count; leaving one out would shift the lists after
        // it.
        f.Write_Smallint(0); // obsolete collection
        f.Write_Smallint(0); // boxes
        f.Write_Smallint(0); // fills
        for (int tabla = 1; tabla <= 2; ++tabla) {
            const auto& lista = tabla == 1 ? perfiles1 : perfiles2;
            f.Write_Smallint(qint16(lista.size()));
            for (const Perfil& p : lista) {
                f.Write_Smallint(qint16(p.E));
                f.Write_Shortint(qint8(p.Z));
                f.Write_Shortint(qint8(p.S));
                f.Write_String(p.codigo);
                f.Write_String(p.uso);
                f.Write_String(QString());
                f.Write_Shortint(qint8(p.ci));
                f.Write_Shortint(qint8(p.cd));
                f.Write_Shortint(qint8(p.acabado));
                if (tabla == 1)
                    f.Write_Boolean(false);
                else
                    f.Write_Shortint(0);
                if (calc) {
                    if (tabla == 1) {
                        for (double x : p.inf)
                            f.Write_Double(x);
                    } else {
                        f.Write_Double(p.inf[1]);
                    }
                    f.Write_Smallint(qint16(p.medida));
                }
            }
        }
        f.Write_Smallint(qint16(accesorios.size()));
        for (const Accesorio& a : accesorios) {
            f.Write_Smallint(qint16(a.E));
            f.Write_Shortint(qint8(a.Z));
            f.Write_Shortint(qint8(a.S));
            f.Write_String(a.codigo);
            f.Write_String(a.uso);
            f.Write_String(QString());
            f.Write_Double(a.unidades);
            f.Write_Double(0);
            f.Write_Smallint(0);
            f.Write_Smallint(0);
            f.Write_Shortint(-1);
            if (calc)
                f.Write_Double(a.calc);
        }
        // The cut lists exist only in calculated blobs. The first two stay empty here; profiles
        // and accessories follow.
        if (calc) {
            f.Write_Smallint(0);
            f.Write_Smallint(0);
            f.Write_Smallint(qint16(desPerfiles.size()));
            for (const DesPerfil& d : desPerfiles) {
                if (version == 5)
                    f.Write_Boolean(d.precerco);
                f.Write_String(d.codigo);
                f.Write_Shortint(qint8(d.acabado));
                f.Write_Shortint(qint8(d.ci));
                f.Write_Shortint(qint8(d.cd));
                f.Write_Smallint(qint16(d.medida));
                f.Write_Smallint(qint16(d.cantidad));
            }
            f.Write_Smallint(qint16(desAccesorios.size()));
            for (const DesAccesorio& d : desAccesorios) {
                if (version == 5)
                    f.Write_Boolean(d.precerco);
                f.Write_String(d.codigo);
                f.Write_Double(d.unidades);
            }
        }
        QByteArray b;
        f.SaveTo_Bytes(b);
        return b;
    }
};

// Old codes used below.
constexpr int fIrregular = 0, fHueco = 1, fRecuadro = 3, fLadoL = 10, fDivisorV = 14, fSuprimida = 16;
constexpr int tModulos = 8, tHueco = 9, tMarco = 3, tHoja = 4, tPrecerco = 10, tDivisor = 7;

// Modules element 0 holding frame 1 (four sides) with an empty opening 2.
V3 ventana()
{
    V3 v;
    // Parent and child are stored at both ends: element 0 lists 1, and 1 names 0 and its zone 0. A
    // test that moves an element has to change both. The tests below start from this valid tree
    // and extend or break it.
    v.huecos = {
        {fIrregular, tModulos, -1, -1, -1, -1, {1}},
        {fRecuadro, tMarco, 4, -1, 0, 0, {2}},
        {fHueco, tHueco, -1, -1, 1, 0, {}},
    };
    for (int s = 1; s <= 4; ++s)
        v.perfiles1.push_back({1, 0, s, QStringLiteral("M70"), QStringLiteral("20")});
    return v;
}

TEST(EstructuraBlobV3, AWindowReadsIntoOneModule)
{
    for (int version : {3, 5}) {
        V3 v = ventana();
        v.version = version;
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true)) << version;
        EXPECT_EQ(est.Ancho(), 1200);
        EXPECT_EQ(est.Sellado(), desGoma);
        EXPECT_EQ(est.ModulosCount(), 1);
        ASSERT_NE(est.Modulos(0), nullptr);
        // The old layout has no modules, only one overall width and height; these become the size
        // of the single module.
        EXPECT_EQ(est.Modulos(0)->Ancho, 1200);
        EXPECT_EQ(est.Modulos(0)->Alto, 1400);
        EXPECT_FALSE(est.ModulosPrecercoHay());
        EXPECT_EQ(est.ElementoPrimero(), 0);
        EXPECT_EQ(est.Elementos().Items(0)->Tipo, deetModulosDivisor);
        EXPECT_EQ(est.Elementos().Items(0)->ParentE, -1);
        EXPECT_EQ(est.Elementos().Items(1)->Tipo, deetCerco);
        EXPECT_EQ(est.Elementos().Items(1)->Forma, deef_Recuadro);
        EXPECT_EQ(est.Perfiles1().Count(), 4);
        EXPECT_EQ(est.Perfiles1().Items(0)->Utilizacion, dpuPriCerco);
        EXPECT_FALSE(est.CalcOk());
        EXPECT_FALSE(est.CalcPresupOk());
    }
}

TEST(EstructuraBlobV3, OutOfRangeHeadersAndCodesAreRefused)
{
    // Each change breaks one thing in a window that otherwise reads well, so a refusal can have
    // only that cause.
    const std::pair<const char*, std::function<void(V3&)>> casos[] = {
        {"ancho", [](V3& v) { v.ancho = 100000; }},
        {"alto", [](V3& v) { v.alto = 100000; }},
        {"sin primero", [](V3& v) { v.primero = 7; }},
        {"tipo antiguo 11", [](V3& v) { v.huecos[2].tipo = 11; }},
        {"marco de subtipo 7", [](V3& v) { v.huecos[1].subtipo = 7; }},
        {"padre fuera", [](V3& v) { v.huecos[2].parentE = 9; }},
        {"perfil sin acabado válido", [](V3& v) { v.perfiles1[0].acabado = -1; }},
        {"perfil sin uso", [](V3& v) { v.perfiles1[0].uso = QStringLiteral("99"); }},
        {"hijo en dos zonas", [](V3& v) { v.huecos[1].hijos = {2}, v.huecos[0].hijos = {2}; }},
    };
    for (const auto& [nombre, cambia] : casos) {
        V3 v = ventana();
        cambia(v);
        TEstructura est;
        EXPECT_FALSE(est.LoadFromBytes(v.bytes(), false, true)) << nombre;
        // A refused blob must leave nothing behind, whatever was read before the error was found.
        EXPECT_EQ(est.Perfiles1().Count(), 0) << nombre;
    }
}

TEST(EstructuraBlobV3, DivisorSidesMoveAndRecordsOfMissingSidesOrSlotsAreDropped)
{
    V3 v = ventana();
    // The opening becomes a vertical divisor of three zones; slot 3 is a
    // left-side-only element, slot 4 a kind that no longer exists.
    v.huecos[1].hijos = {2};
    // Three zones with nothing in them; the two dimensions below give the boundaries between them.
    v.huecos[2] = {fDivisorV, tDivisor, -1, -1, 1, 0, {-1, -1, -1}, true};
    v.huecos.push_back({fLadoL, tMarco, 4, -1, -1, -1, {}});
    v.huecos.push_back({fSuprimida, tHueco, -1, -1, -1, -1, {}});
    v.cotas = {{2, 0, true, 0, 1, 3}, {2, 1, true, 0, 2, 3}};
    // Side 1 of zone 2 is the boundary with zone 1. Today's model keeps it once, as separator 5 of
    // zone 1, so the record moves from (2, 2, 1) to (2, 1, 5).
    v.perfiles1.push_back({2, 2, 1, QStringLiteral("D1"), QStringLiteral("00")});
    // The element in slot 3 has a left side only, so its top profile has nowhere to go. The
    // profile and the accessory on slot 4 fall with that slot.
    v.perfiles1.push_back({3, 0, 2, QStringLiteral("X"), QStringLiteral("20")});
    v.perfiles1.push_back({4, 0, 1, QStringLiteral("Y"), QStringLiteral("20")});
    v.accesorios.push_back({4, 0, 1, QStringLiteral("A")});
    TEstructura est;
    ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true));
    EXPECT_EQ(est.Perfiles1().Count(), 5);
    const int d = est.Perfiles1().IndexOf(2, 1, 5);
    ASSERT_GE(d, 0) << "side 1 of zone 2 is the separator after zone 1";
    EXPECT_EQ(est.Perfiles1().Items(d)->Codigo, "D1");
    EXPECT_EQ(est.Perfiles1().IndexOf(3, 0, 2), -1);
    EXPECT_EQ(est.Elementos().EnUso(4), nullptr);
    EXPECT_EQ(est.Accesorios().Count(), 0);
}

TEST(EstructuraBlobV3, TheSubFrameBecomesTheOuterLayerWithItsPieces)
{
    for (bool abajo : {false, true}) {
        // Modules element 0 -> sub-frame 3 -> frame 1 -> opening 2.
        V3 v = ventana();
        // The sub-frame goes in between at both ends of the link: 0 now lists 3, and frame 1 names
        // 3 as its parent. Reading turns the order round, so that 3 is the root and holds 0, and 0
        // holds the frame directly.
        v.huecos[0].hijos = {3};
        v.huecos[1].parentE = 3;
        v.huecos.push_back({fIrregular, tPrecerco, -1, -1, 0, 0, {1}});
        v.precerco = 3;
        // Whether the sub-frame has a bottom is told by its profiles alone: with sides 1 to 3 the
        // result has three pieces, with side 4 as well it has four.
        for (int s = 1; s <= (abajo ? 4 : 3); ++s)
            v.perfiles1.push_back({3, 0, s, QStringLiteral("PC"), QStringLiteral("10")});
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true)) << abajo;
        EXPECT_TRUE(est.ModulosPrecercoHay());
        EXPECT_EQ(est.ModulosPrecercoAbajo(), abajo);
        const TEstructuraElemento* p = est.Elementos().Items(3);
        EXPECT_EQ(p->Tipo, deetModulosPrecerco);
        EXPECT_EQ(p->ParentE, -1);
        EXPECT_EQ(p->Childs[0], 0);
        EXPECT_EQ(est.Elementos().Items(0)->ParentE, 3);
        EXPECT_EQ(est.Elementos().Items(0)->Childs[0], 1);
        EXPECT_EQ(est.Elementos().Items(1)->ParentE, 0);
        ASSERT_EQ(p->Trozos.size(), abajo ? 4u : 3u);
        EXPECT_EQ(p->Trozos[0].S, 1);
        // CI of the left piece and CD of the right one are their ends at the bottom; they are 1
        // only where no bottom piece closes the sub-frame.
        EXPECT_EQ(p->Trozos[0].CI, abajo ? 0 : 1);
        EXPECT_EQ(p->Trozos[2].S, 3);
        EXPECT_EQ(p->Trozos[2].CD, abajo ? 0 : 1);
    }
}

// The sub-frame is put around the first element after the tree was checked.
// When another element still holds the first one, the first element ends in
// two zones, which the reader of today's blob refuses: such a blob is refused
// here too, instead of being read and then stored as a structure that never
// reads back.  A converted tree is stored and read back.
TEST(EstructuraBlobV3, TheTreeWithItsSubFrameIsCheckedAsStoredTreesAre)
{
    // Modules element 0 -> sub-frame 3 -> frame 1 -> opening 2.
    V3 v = ventana();
    v.version = 5;
    v.huecos[0].hijos = {3};
    v.huecos[1].parentE = 3;
    v.huecos.push_back({fIrregular, tPrecerco, -1, -1, 0, 0, {1}});
    v.precerco = 3;
    TEstructura est;
    // Reading back what was just stored proves that the converted tree passes the current reader's
    // checks as well.
    ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, false));
    TEstructura leida;
    EXPECT_TRUE(leida.LoadFromBytes(est.SaveToBytes(), false, false));

    // The same with the modules element inside a frame 4 of its own: the
    // sub-frame would hold element 0, and so would frame 4.
    v.huecos[0].parentE = 4;
    v.huecos[0].parentZ = 0;
    v.huecos.push_back({fRecuadro, tMarco, 4, -1, -1, -1, {0}});
    // est still holds the structure read above, so the zero count also shows that a refusal clears
    // the old contents.
    EXPECT_FALSE(est.LoadFromBytes(v.bytes(), false, false));
    EXPECT_EQ(est.Perfiles1().Count(), 0);
}

TEST(EstructuraBlobV3, CalculatedStructuresGetTheirDimensionValuesBack)
{
    V3 v = ventana();
    v.calc = true;
    v.huecos[1].hijos = {2};
    v.huecos[2] = {fDivisorV, tDivisor, -1, -1, 1, 0, {-1, -1, -1}, true};
    // The first boundary is an absolute 612.5 and the second lies at 2 / 3. The blob holds no
    // calculated value for either, so both have to be worked out on reading.
    v.cotas = {{2, 0, false, 612.5, 0, 0}, {2, 1, true, 0, 2, 3}};
    for (V3::Perfil& p : v.perfiles1)
        p.inf[1] = 50; // the frame takes 50 off each side
    TEstructura est;
    ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true));
    ASSERT_TRUE(est.CalcOk());
    const TEstructuraCota* a = est.Cotas().Items(est.Cotas().IndexOf(2, 0));
    const TEstructuraCota* b = est.Cotas().Items(est.Cotas().IndexOf(2, 1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->CalcMedValorIni, 0);
    EXPECT_EQ(a->CalcMedValorAbs, 612) << "halves to even";
    // The divisor spans the frame's opening, 50 to 1150: 50 + 1100 x 2/3.
    EXPECT_EQ(b->CalcMedValorIni, 50);
    EXPECT_EQ(b->CalcMedValorAbs, 783);

    // Three zones need two boundaries. With only the first there is nothing to work the second one
    // out from, and the calculated structure is refused.
    v.cotas.pop_back(); // a boundary without its dimension
    EXPECT_FALSE(est.LoadFromBytes(v.bytes(), false, true));
}

TEST(EstructuraBlobV3, VersionThreeMovesSubFramePiecesToSubFrameLines)
{
    for (int version : {3, 5}) {
        V3 v = ventana();
        v.version = version;
        v.calc = true;
        v.huecos[0].hijos = {3};
        v.huecos[1].parentE = 3;
        v.huecos.push_back({fIrregular, tPrecerco, -1, -1, 0, 0, {1}});
        v.precerco = 3;
        // The old cut number 3 reads back as dpc0, which is what the searches below look for.
        V3::Perfil pc{3, 0, 2, QStringLiteral("PC"), QStringLiteral("10"), 3, 3, 0};
        pc.medida = 1200;
        v.perfiles1.push_back(pc);
        v.accesorios.push_back({3, 0, 2, QStringLiteral("TORN"), QStringLiteral("10"), 4, 4});
        // Two pieces and ten units in all, of which one piece and four units belong to the
        // sub-frame. Version 3 cannot mark this, so the share is found from the profile and the
        // accessory of element 3 and the lines are split: 2 into 1 and 1, 10 into 6 and 4.
        v.desPerfiles = {{QStringLiteral("PC"), 0, 3, 3, 1200, 2}};
        v.desAccesorios = {{QStringLiteral("TORN"), 10}};
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true)) << version;
        const auto& des = est.DesPerfiles();
        if (version == 3) {
            ASSERT_EQ(des.Count(), 2);
            const int normal = des.IndexOf(QStringLiteral("PC"), dpc0, dpc0, dptaNormal, 1200, false);
            const int pre = des.IndexOf(QStringLiteral("PC"), dpc0, dpc0, dptaNormal, 1200, true);
            ASSERT_GE(normal, 0);
            ASSERT_GE(pre, 0);
            EXPECT_EQ(des.Items(normal)->Cantidad, 1);
            EXPECT_EQ(des.Items(pre)->Cantidad, 1);
            const int acc = est.DesAccesorios().IndexOf(QStringLiteral("TORN"), true, false);
            ASSERT_GE(acc, 0);
            EXPECT_EQ(est.DesAccesorios().Items(acc)->Unidades, 4);
            EXPECT_EQ(est.DesAccesorios().Items(est.DesAccesorios().IndexOf(QStringLiteral("TORN"), false, false))->Unidades,
                      6);
        } else {
            // Version 5 stores the mark itself; here it is off, and the line is taken as written,
            // not split.
            ASSERT_EQ(des.Count(), 1);
            EXPECT_EQ(des.Items(0)->Cantidad, 2);
        }
    }
}

TEST(EstructuraBlobV3, HandedAccessoriesTakeTheirLeafsHand)
{
    struct Caso {
        int apertura; // stored value, one below today's
        int zona;
        const char* esperado;
    };
    // With two leaves the zone decides, 1 giving the right hand and 0 the left. A single leaf goes
    // by its opening: the third case has no hand and keeps its plain code.
    const Caso casos[] = {
        {int(deha2HojasInt2) - 1, 1, "MANILLA-DER"},
        {int(deha2HojasInt2) - 1, 0, "MANILLA-IZQ"},
        {int(deha1HojaIntAba) - 1, 0, "MANILLA"},
        {int(deha1HojaIntIzq) - 1, 0, "MANILLA-IZQ"},
    };
    for (const Caso& c : casos) {
        V3 v = ventana();
        v.calc = true;
        v.huecos[1].hijos = {2};
        v.huecos[2] = {fRecuadro, tHoja, 1, c.apertura, 1, 0, {-1, -1}, true};
        v.cotas = {{2, 0, true, 0, 1, 2}};
        v.accesorios.push_back({2, c.zona, 1, QStringLiteral("MANILLA"), QStringLiteral("40"), 1, 1});
        v.desAccesorios = {{QStringLiteral("MANILLA"), 1}};
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true)) << c.esperado;
        ASSERT_EQ(est.Accesorios().Count(), 1);
        EXPECT_EQ(est.Accesorios().Items(0)->Codigo, c.esperado);
        EXPECT_GE(est.DesAccesorios().IndexOf(QString::fromLatin1(c.esperado), false, false), 0) << c.esperado;
        // The renamed code has taken the unit over, and a line left with none is removed.
        EXPECT_EQ(est.DesAccesorios().Count(), 1) << "the old line gave all its units";
    }
    // The removal code goes from a left-hand tilt-and-turn sash, with its units.
    V3 v = ventana();
    v.calc = true;
    v.huecos[1].hijos = {2};
    v.huecos[2] = {fRecuadro, tHoja, 2, int(deho1HojaIzq) - 1, 1, 0, {-1}};
    v.accesorios.push_back({2, 0, 1, QStringLiteral("RETENEDOR"), QStringLiteral("40"), 1, 1});
    // TOPE comes straight after the one to be removed. Removing shifts it into that place, so a
    // loop that moved on regardless would miss it and leave its code unchanged.
    v.accesorios.push_back({2, 0, 1, QStringLiteral("TOPE"), QStringLiteral("40"), 1, 1});
    v.desAccesorios = {{QStringLiteral("RETENEDOR"), 1}, {QStringLiteral("TOPE"), 1}};
    TEstructura est;
    ASSERT_TRUE(est.LoadFromBytes(v.bytes(), false, true));
    ASSERT_EQ(est.Accesorios().Count(), 1);
    EXPECT_EQ(est.Accesorios().Items(0)->Codigo, "TOPE-GOMA") << "the next one is still visited";
    EXPECT_EQ(est.DesAccesorios().IndexOf(QStringLiteral("RETENEDOR"), false, false), -1);
    EXPECT_GE(est.DesAccesorios().IndexOf(QStringLiteral("TOPE-GOMA"), false, false), 0);
}

// Writer of the old quote blob, versions 1 and 3 to 8, with one profile line.
QByteArray presup(int version, bool euros, double coste, bool precerco = true, bool sinPareja = false)
{
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_Buffer("TALVEXPre", 9);
    f.Write_Shortint(qint8(version));
    f.Write_Boolean(true);
    for (int i = 0; i < 12; ++i)
        f.Write_String(QString());
    // The line's layout depends on the version: from 5 on it starts with the sub-frame mark,
    // version 1 has a string there, and 3 and 4 have nothing. Up to 5 there is one more number
    // before the quantity.
    auto perfilLinea = [&](const QString& codigo = QStringLiteral("PC")) {
        if (version >= 5)
            f.Write_Boolean(precerco);
        else if (version == 1)
            f.Write_String(QString());
        f.Write_String(codigo);
        f.Write_String(QStringLiteral("BL"));
        f.Write_String(QString());
        f.Write_Smallint(1200);
        f.Write_Shortint(1);
        f.Write_Shortint(1);
        if (version <= 5)
            f.Write_Double(0);
        // Measure 1200 and quantity 2 are those of the cut-list line in estructuraConPrecerco, to
        // which the cost has to find its way.
        f.Write_Smallint(2);
        f.Write_String(QString());
        f.Write_String(QStringLiteral("P1"));
        f.Write_Double(coste);
        f.Write_Double(10);
        f.Write_Double(0);
    };
    // Version 1 is laid out differently: a currency flag, three totals, then the profiles between
    // two lists that are empty here. The amount 1663.86 is 10 euros at 166.386 pesetas, so a test
    // can tell whether it was converted.
    if (version == 1) {
        f.Write_Boolean(euros);
        f.Write_Double(1663.86);
        f.Write_Double(16638.6);
        f.Write_Double(0);
        f.Write_Smallint(0);
        // The line without a partner goes first, so that the good one is read only if the reader
        // gets past it correctly.
        f.Write_Smallint(sinPareja ? 2 : 1);
        if (sinPareja)
            perfilLinea(QStringLiteral("ZZ"));
        perfilLinea();
        f.Write_Smallint(0);
    } else {
        if (version == 5 || version == 6)
            f.Write_Double(0);
        // Versions 5 and 6 have one leading number, 7 and later have two. The 77 is the stored
        // cost of the sub-frame profiles, where version 5 has to arrive at 12 x 0.9 x 2.4 = 25.92.
        if (version >= 7) {
            f.Write_Double(77);
            f.Write_Double(7);
        }
        f.Write_Double(100);
        f.Write_Double(0);
        f.Write_Double(0);
        if (version >= 4)
            f.Write_Double(0);
        f.Write_Double(0);
        f.Write_Smallint(sinPareja ? 2 : 1);
        if (sinPareja)
            perfilLinea(QStringLiteral("ZZ"));
        perfilLinea();
        for (int i = 0; i < 3; ++i)
            f.Write_Smallint(0);
    }
    QByteArray b;
    f.SaveTo_Bytes(b);
    return b;
}

// A version-5 structure whose cut list holds 2 sub-frame pieces PC of 1200.
QByteArray estructuraConPrecerco()
{
    V3 v = ventana();
    v.version = 5;
    v.calc = true;
    // Marked as sub-frame, as the quote lines of presup are by default; the cut number 1 is also
    // the same in both blobs.
    v.desPerfiles = {{QStringLiteral("PC"), 0, 1, 1, 1200, 2, true}};
    return v.bytes();
}

TEST(EstructuraBlobV3, TheOldQuoteBlobCostsTheCutList)
{
    struct Caso {
        int version;
        bool euros;
        double coste, esperado, prp;
    };
    const Caso casos[] = {
        // Pesetas: 1663.86 / 166.386 = 10.
        {1, false, 1663.86, 10, 0},
        {1, true, 12, 12, 0},
        // Versions 5 and 6 work the sub-frame profiles out: 12 less 10 %, 2.4 m.
        {5, true, 12, 12, 12 * 0.9 * 2.4},
        {7, true, 12, 12, 77},
    };
    for (const Caso& c : casos) {
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), presup(c.version, c.euros, c.coste), true, true))
            << c.version;
        ASSERT_TRUE(est.CalcPresupOk()) << c.version;
        ASSERT_EQ(est.DesPerfiles().Count(), 1);
        const TEstructuraDesPerfil& l = *est.DesPerfiles().Items(0);
        EXPECT_NEAR(l.Presup_ProvCoste, c.esperado, 1e-9) << c.version;
        EXPECT_EQ(l.Presup_Proveedor, "P1");
        EXPECT_EQ(l.Presup_ProvDto1, 10);
        EXPECT_TRUE(est.DesPerfiles().PresupOk());
        if (c.version == 1)
            EXPECT_NEAR(est.Calculados().PresupCosteVid, c.euros ? 1663.86 : 10, 1e-9);
        else
            EXPECT_NEAR(est.Calculados().PresupCostePrP, c.prp, 1e-9) << c.version;
    }
}

// What the program's reporter was given while alive.
class MensajesPresup {
public:
    MensajesPresup() : previo(Guard::setReporter(grabador)) {}
    // Puts the earlier reporter back when the scope ends, also when an assertion leaves the test
    // early.
    ~MensajesPresup() { Guard::setReporter(previo); }
    QStringList Mensajes() const { return grabador->messages; }

private:
    // Has to stay before previo: members are initialised in declaration order, and setReporter
    // needs the recorder to exist already.
    std::shared_ptr<RecordingReporter> grabador = std::make_shared<RecordingReporter>();
    std::shared_ptr<Reporter> previo;
};

TEST(EstructuraBlobV3, BrokenQuoteBlobsKeepTheStructure)
{
    const QByteArray v2 = [] {
        QByteArray b = presup(3, true, 12);
        // Byte 9 is the version, right after the nine characters of the signature. presup writes 1
        // and 3 to 8, so a 2 is made by changing that byte in a version 3 blob.
        b[9] = 2;
        return b;
    }();
    TEstructura est;
    // Not shown: the structure stays as read, without a costing.
    EXPECT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), v2, false, true));
    EXPECT_FALSE(est.CalcPresupOk());
    EXPECT_EQ(est.DesPerfiles().Count(), 1);
    // Shown: the version is told, and the structure still stays.
    {
        MensajesPresup mensajes;
        EXPECT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), v2, true, true));
        EXPECT_EQ(est.DesPerfiles().Count(), 1);
        EXPECT_EQ(mensajes.Mensajes(), QStringList{QStringLiteral("Presupuesto en formato desconocido")});
    }

    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.LoadFrom_Bytes(v2, 0);
    // Called directly, the quote reader ends with the error itself; above, LoadFromBytesOld turned
    // the same error into a structure without a costing.
    EXPECT_EQ(talvex_test::MessageOf([&] { est.LoadPresupFromFileBinaryOld(f, true); }),
              "Presupuesto en formato desconocido");

    // Cut short after a few lines: the costing read so far is never valid,
    // and nothing but the version is told.
    const QByteArray corto = presup(7, true, 12).left(120);
    for (bool mostrar : {false, true}) {
        MensajesPresup mensajes;
        ASSERT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), corto, mostrar, true));
        EXPECT_FALSE(est.CalcPresupOk());
        EXPECT_FALSE(est.DesPerfiles().PresupOk());
        EXPECT_EQ(est.DesPerfiles().Count(), 1);
        EXPECT_TRUE(mensajes.Mensajes().isEmpty());
    }
    // A negative count of a version-1 list is an error: no costing.
    TFileBinary n;
    n.SetCharFormat(fcf_Ansi8);
    n.Write_Buffer("TALVEXPre", 9);
    n.Write_Shortint(1);
    n.Write_Boolean(true);
    for (int i = 0; i < 12; ++i)
        n.Write_String(QString());
    n.Write_Boolean(true);
    for (int i = 0; i < 3; ++i)
        n.Write_Double(1);
    // A loop up to -1 would simply run no rounds and pass for an empty list, so the count needs a
    // check of its own.
    n.Write_Smallint(-1);
    QByteArray negativo;
    n.SaveTo_Bytes(negativo);
    ASSERT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), negativo, false, true));
    EXPECT_FALSE(est.CalcPresupOk());
}

// A cost that is not a number, infinite or beyond any figure is a damaged
// blob: the structure stays, its costing is not valid.
TEST(EstructuraBlobV3, ACostThatIsNotAFigureLeavesNoCosting)
{
    // These four versions have different line layouts, so the cost is reached by a different path
    // in each. 1e300 is a finite number, and a test for finite values alone would let it through.
    for (int version : {1, 3, 5, 8})
        for (double coste : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300}) {
            TEstructura est;
            ASSERT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), presup(version, true, coste), false, true));
            EXPECT_FALSE(est.CalcPresupOk()) << version << " " << coste;
            EXPECT_FALSE(est.DesPerfiles().PresupOk()) << version << " " << coste;
            EXPECT_EQ(est.DesPerfiles().Count(), 1);
        }
}

// An item the structure no longer has is skipped; the next one is still read.
TEST(EstructuraBlobV3, UnmatchedItemsAreSkipped)
{
    // ZZ is not in the cut list. Its whole line still has to be read, field by field, or PC after
    // it would start at the wrong place and lose its cost of 12.
    for (int version : {1, 3, 5, 8}) {
        TEstructura est;
        ASSERT_TRUE(est.LoadFromBytesOld(estructuraConPrecerco(), presup(version, true, 12, true, true), false, true));
        EXPECT_TRUE(est.CalcPresupOk()) << version;
        EXPECT_NEAR(est.DesPerfiles().Items(0)->Presup_ProvCoste, 12, 1e-9) << version;
    }
}

TEST(EstructuraBlobV3, MutatedOldBlobsNeverCrash)
{
    // Sub-frame, accessory with a hand, calculated values and cut list are all present, so that
    // damage can reach each of these conversions.
    V3 v = ventana();
    v.calc = true;
    v.version = 5;
    v.huecos[0].hijos = {3};
    v.huecos[1].parentE = 3;
    v.huecos.push_back({fIrregular, tPrecerco, -1, -1, 0, 0, {1}});
    v.precerco = 3;
    v.accesorios.push_back({1, 0, 1, QStringLiteral("MANILLA")});
    v.desPerfiles = {{QStringLiteral("M70"), 0, 2, 2, 1200, 2}};
    const QByteArray semillas[2][2] = {{v.bytes(), presup(8, true, 3)}, {estructuraConPrecerco(), presup(1, false, 9)}};
    // A fixed seed gives the same damage in each run, so a crash can be repeated.
    std::mt19937 azar(3);
    for (const auto& s : semillas) {
        for (int i = 0; i < 300; ++i) {
            QByteArray e = s[0], p = s[1];
            // Odd rounds damage the structure and even ones the quote, never both, so each reader
            // also meets damage beside a good partner.
            QByteArray& m = (i % 2) ? e : p;
            // The limit is drawn again at every check, but it lies between 1 and 3, so there is at
            // least one change and at most three. The test for empty also keeps the modulo below
            // from dividing by zero.
            for (int k = 0; k < 1 + int(azar() % 3) && !m.isEmpty(); ++k) {
                const int pos = int(azar() % m.size());
                if (azar() % 2)
                    m[pos] = char(azar());
                else
                    m.remove(pos, 1 + int(azar() % 4));
            }
            TEstructura est;
            // Damaged bytes may still read as a valid structure, so either answer is accepted;
            // only a refusal has to leave the structure empty.
            if (!est.LoadFromBytesOld(e, p, false, true)) {
                EXPECT_EQ(est.Perfiles1().Count(), 0);
            }
        }
    }
}

} // namespace
