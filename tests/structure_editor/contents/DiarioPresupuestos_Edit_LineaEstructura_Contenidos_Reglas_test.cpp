// The fill, box and accessory editors' rules on structures built in code.
#include "EditorTestSupport.h"

#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Reglas.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Reglas.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Reglas.h"

using namespace editortest;
using EstructuraEditor::TCampo;
namespace Pan = DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan;
namespace Caj = DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj;
namespace Acc = DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc;

namespace {

// One module 1000 × 1500, a frame split into five stacked lights: three
// glass, a glass with inner shutter and slats (V0, V1, V2, F, L).
struct Rellenos {
    TEstructura e;
    int V0 = -1, V1 = -1, V2 = -1, F = -1, L = -1;
    Rellenos()
    {
        e.SetModulos(1, {}, false, false, false, false, false, {modulo(1000, 1500)});
        const int marco = pon(e, e.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
        const int t = pon(e, marco, 0, deef_DivisorH, deetDivisor, 5, false);
        const TDatosEstructura_ElementoTipo tipos[] = {deetVidrio, deetVidrio, deetVidrio, deetVidrioFrailero,
                                                       deetLamas};
        int* r[] = {&V0, &V1, &V2, &F, &L};
        for (int z = 0; z < 5; ++z)
            *r[z] = pon(e, t, z, deef_Relleno, tipos[z], 0, false);
    }
    // Sets the fill of E (kind by its element type).
    void llena(int E, const QString& codigo, const QString& barrotillo = {}, int hor = 0, int ver = 0,
               const QString& frailero = {})
    {
        const TDatosEstructura_PanelTipo tipo = Pan::PanelTipoDe(e.Elementos().Items(E)->Tipo);
        const int i = e.Paneles().IndexOf(E);
        if (i < 0)
            e.Paneles().Add(E, tipo, codigo, barrotillo, frailero, false, false, hor, ver, false);
        else
            e.Paneles().Modifica(i, tipo, codigo, barrotillo, frailero, false, false, hor, ver, false);
    }
    const TEstructuraPanel& relleno(int E) const { return *e.Paneles().Items(e.Paneles().IndexOf(E)); }
};

Pan::TParametros nuevo(TDatosEstructura_PanelTipo tipo, const char* codigo, int cuales)
{
    Pan::TParametros p;
    p.PanelTipo = tipo;
    p.Codigo = QString::fromLatin1(codigo);
    p.Cuales = cuales;
    return p;
}

} // namespace

TEST(ContenidoPanReglas, OpensOnAFillElementButNeverToAdd)
{
    Rellenos r;
    r.llena(r.V0, QStringLiteral("4-16-4"));
    r.llena(r.V1, QString());
    struct Caso {
        General::TRecordEditMode Modo;
        int E;
        bool Admite;
    } casos[] = {
        {General::rem_Add, r.V0, false},  {General::rem_Show, r.V0, true}, {General::rem_Edit, r.V0, true},
        {General::rem_Show, r.V1, false},  // no code to show
        {General::rem_Edit, r.V1, true},   {General::rem_Edit, 999, false}, {General::rem_Edit, -1, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Pan::Admite(c.Modo, &r.e, c.E), c.Admite) << c.Modo << " E " << c.E;
    EXPECT_FALSE(Pan::Admite(General::rem_Edit, nullptr, r.V0));
}

TEST(ContenidoPanReglas, ValuesComeFromTheFillOrFromTheElementType)
{
    Rellenos r;
    r.llena(r.V0, QStringLiteral("4-16-4"), QStringLiteral("BAR"), 2, 3);
    const Pan::TParametros p = Pan::ParametrosDe(r.e, r.V0);
    EXPECT_EQ(p.PanelTipo, deptVidrio);
    EXPECT_EQ(p.Codigo, "4-16-4");
    EXPECT_EQ(p.CodigoBarrotillo, "BAR");
    EXPECT_EQ(p.BarrotillosHor, 2);
    EXPECT_EQ(p.BarrotillosVer, 3);
    // Without a fill record the kind follows the type, nothing chosen.
    r.e.Paneles().SuprimeVarios(r.F);
    const Pan::TParametros f = Pan::ParametrosDe(r.e, r.F);
    EXPECT_EQ(f.PanelTipo, deptVidrioFrailero);
    EXPECT_TRUE(f.Codigo.isEmpty());
    EXPECT_FALSE(f.Horizontal);
    EXPECT_EQ(f.BarrotillosHor, 0);
    EXPECT_EQ(Pan::PanelTipoDe(deetCerco), deptUnknow);
}

TEST(ContenidoPanReglas, StartingScopeOverTheOtherFillsOfTheSameType)
{
    struct Caso {
        const char* V0;
        const char* V1;
        const char* V2;
        int BarrasV1;
        int Cuales;
    } casos[] = {
        {"A", "A", "A", 0, 2},  // all identical
        {"A", "A", "B", 0, 1},  // some
        {"A", "B", "B", 0, 0},  // none
        {"A", "A", "A", 2, 1},  // a different bar count is not identical
        {"", "", "", 0, 0},     // no code: nothing counts as identical
    };
    for (const Caso& c : casos) {
        Rellenos r;
        r.llena(r.V0, QString::fromLatin1(c.V0));
        r.llena(r.V1, QString::fromLatin1(c.V1), c.BarrasV1 ? QStringLiteral("BAR") : QString(), c.BarrasV1);
        r.llena(r.V2, QString::fromLatin1(c.V2));
        r.llena(r.F, QString::fromLatin1(c.V0));   // another type: never counted
        const Pan::TParametros old = Pan::ParametrosDe(r.e, r.V0);
        EXPECT_EQ(Pan::CualesInicial(r.e, r.V0, old), c.Cuales) << c.V0 << c.V1 << c.V2 << c.BarrasV1;
    }
    // The only fill of its type: all (none) are identical.
    Rellenos r;
    r.llena(r.L, QString());
    EXPECT_EQ(Pan::CualesInicial(r.e, r.L, Pan::ParametrosDe(r.e, r.L)), 2);
}

TEST(ContenidoPanReglas, WhatEachKindShows)
{
    struct Caso {
        TDatosEstructura_PanelTipo Tipo;
        bool Horizontal, Barrotillo, Frailero, Manual, Junquillos;
    } casos[] = {
        {deptVidrio, false, true, false, true, true},
        {deptPanel, false, false, false, false, true},
        {deptLamas, true, false, false, false, false},
        {deptVidrioFrailero, true, true, true, true, true},
    };
    for (const Caso& c : casos) {
        const Pan::TVisibilidad v = Pan::Visibilidad(c.Tipo);
        EXPECT_EQ(v.Horizontal, c.Horizontal) << c.Tipo;
        EXPECT_EQ(v.Barrotillo, c.Barrotillo) << c.Tipo;
        EXPECT_EQ(v.Frailero, c.Frailero) << c.Tipo;
        EXPECT_EQ(Pan::EsManual(c.Tipo), c.Manual) << c.Tipo;
        EXPECT_EQ(Pan::LlevaJunquillos(c.Tipo), c.Junquillos) << c.Tipo;
    }
}

TEST(ContenidoPanReglas, BarCountsAndTheGlazingBarGoTogether)
{
    struct Cuenta {
        const char* Texto;
        bool Valida;
    } cuentas[] = {{"", true}, {"0", true}, {"99", true}, {"100", false}, {"-1", false}, {"x", false}};
    for (const Cuenta& c : cuentas)
        EXPECT_EQ(Pan::BarrotillosValido({QString::fromLatin1(c.Texto), true}), c.Valida) << c.Texto;
    // "1.000" typed into the box of two digits leaves "1.0": refused with
    // the range, not read as 10 bars.
    EXPECT_FALSE(Pan::BarrotillosValido({QStringLiteral("1.0"), true}));
    EXPECT_EQ(Pan::MotivoBarrotillos({QStringLiteral("1.0"), true}),
              QString::fromUtf8("«1.0» no es un número entero de 0 a 99."));

    struct Caso {
        bool Visible;
        const char* Codigo;
        const char* Hor;
        const char* Ver;
        const char* Enfoca;
    } casos[] = {
        {true, "", "", "", ""},                       // neither: accepted
        {true, "BAR", "0", "0", "EdBarrotillosHor"},  // a code without bars
        {true, "BAR", "", "", "EdBarrotillosHor"},
        {true, "BAR", "0", "2", ""},
        {true, "BAR", "1", "0", ""},
        {true, " ", "1", "0", "EdCodigoBarrotillo"},  // bars without a code
        {true, "", "0", "3", "EdCodigoBarrotillo"},
        {false, "", "3", "3", ""},                    // not shown: not checked
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Pan::CompruebaBarrotillos(c.Visible, QString::fromLatin1(c.Codigo),
                                            {QString::fromLatin1(c.Hor), true}, {QString::fromLatin1(c.Ver), true}),
                  QString::fromLatin1(c.Enfoca))
            << c.Codigo << "/" << c.Hor << "/" << c.Ver;
}

TEST(ContenidoPanReglas, ScopeDecidesWhichFillsAreWritten)
{
    struct Caso {
        int Cuales;
        const char* Old;   // V0 and V1 hold Old, V2 holds "B"
        bool V1, V2;       // written besides V0
    } casos[] = {
        {0, "A", false, false},
        {1, "A", true, false},
        {2, "A", true, true},
        {1, "", false, false},   // no opening code: only this one
    };
    for (const Caso& c : casos) {
        Rellenos r;
        r.llena(r.V0, QString::fromLatin1(c.Old));
        r.llena(r.V1, QString::fromLatin1(c.Old));
        r.llena(r.V2, QStringLiteral("B"));
        r.llena(r.F, QString::fromLatin1(c.Old));
        const Pan::TParametros old = Pan::ParametrosDe(r.e, r.V0);
        Pan::Aplica(r.e, r.V0, old, nuevo(deptVidrio, "4MATE-16-4", c.Cuales));
        EXPECT_EQ(r.relleno(r.V0).Codigo, "4MATE-16-4");
        EXPECT_TRUE(r.relleno(r.V0).Manual);
        EXPECT_EQ(r.relleno(r.V1).Codigo == "4MATE-16-4", c.V1) << c.Cuales << c.Old;
        EXPECT_EQ(r.relleno(r.V2).Codigo == "4MATE-16-4", c.V2) << c.Cuales << c.Old;
        // "Todos" keeps to the element type: the inner-shutter glass is another.
        EXPECT_EQ(r.relleno(r.F).Codigo, QString::fromLatin1(c.Old));
        EXPECT_EQ(r.relleno(r.L).Codigo, QString());
    }
}

TEST(ContenidoPanReglas, AFillWithoutRecordGetsOneAndSlatsAreNotManual)
{
    Rellenos r;
    r.e.Paneles().SuprimeVarios(r.V1);
    Pan::Aplica(r.e, r.V0, Pan::ParametrosDe(r.e, r.V0), nuevo(deptVidrio, "4-16-4", 2));
    ASSERT_GE(r.e.Paneles().IndexOf(r.V1), 0);
    EXPECT_EQ(r.relleno(r.V1).Codigo, "4-16-4");
    EXPECT_EQ(r.relleno(r.V1).PanelTipo, deptVidrio);

    Pan::TParametros lamas = nuevo(deptLamas, "LAMAS40", 0);
    lamas.Horizontal = true;
    Pan::Aplica(r.e, r.L, Pan::ParametrosDe(r.e, r.L), lamas);
    EXPECT_FALSE(r.relleno(r.L).Manual);
    EXPECT_TRUE(r.relleno(r.L).Horizontal);
    // A free slot is never written.
    Pan::Aplica(r.e, 999, {}, nuevo(deptVidrio, "X", 2));
    EXPECT_EQ(r.relleno(r.V0).Codigo, "4-16-4");
}

namespace {

// One module 1000 × 1500 with its box (M) and, inside the frame, three
// stacked zones: two box elements (C1, C2) and a glass.
struct Cajones {
    TEstructura e;
    int M = -1, C1 = -1, C2 = -1, V = -1;
    Cajones()
    {
        e.SetModulos(1, {}, true, false, false, false, false, {modulo(1000, 1500)});
        for (int i = 0; i < e.Elementos().Count(); ++i)
            if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == deetModulosCajon)
                M = i;
        int hueco = -1;
        for (int i = 0; i < e.Elementos().Count(); ++i)
            if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == deetHueco)
                hueco = el->ParentE;
        const int marco = pon(e, hueco, 0, deef_Recuadro, deetCerco, 1, true);
        const int t = pon(e, marco, 0, deef_DivisorH, deetDivisor, 3, false);
        C1 = pon(e, t, 0, deef_Relleno, deetCajon, 1, false);
        C2 = pon(e, t, 1, deef_Relleno, deetCajon, 1, false);
        V = pon(e, t, 2, deef_Relleno, deetVidrio, 0, false);
    }
    void pone(int E, const QString& codigo)
    {
        const int i = e.Cajones().IndexOf(E);
        if (i < 0)
            e.Cajones().Add(E, codigo, false);
        else
            e.Cajones().Modifica(i, codigo, false);
    }
    QString codigo(int E) const { return Caj::CodigoDe(e, E); }
};

} // namespace

TEST(ContenidoCajReglas, ScopeOverBoxElementsOfBothTypes)
{
    {
        Cajones c;
        ASSERT_GE(c.M, 0);
        EXPECT_TRUE(Caj::Admite(General::rem_Edit, &c.e, c.C1));
        EXPECT_FALSE(Caj::Admite(General::rem_Show, &c.e, c.C1));   // an empty box
        EXPECT_FALSE(Caj::Admite(General::rem_Add, &c.e, c.C1));
        EXPECT_FALSE(Caj::Admite(General::rem_Edit, nullptr, c.C1));
    }
    struct Caso {
        const char* M;
        const char* C1;
        const char* C2;
        int Cuales;
    } casos[] = {
        {"CAJ180", "CAJ180", "CAJ180", 2}, {"CAJ180", "CAJ180", "X", 1}, {"X", "CAJ180", "X", 0},
        {"", "", "", 0},
    };
    for (const Caso& k : casos) {
        Cajones c;
        c.pone(c.M, QString::fromLatin1(k.M));
        c.pone(c.C1, QString::fromLatin1(k.C1));
        c.pone(c.C2, QString::fromLatin1(k.C2));
        EXPECT_EQ(Caj::CualesInicial(c.e, c.C1, c.codigo(c.C1)), k.Cuales) << k.M << k.C1 << k.C2;
        EXPECT_TRUE(Caj::Admite(General::rem_Show, &c.e, c.C1) == (k.C1[0] != 0));
    }
}

TEST(ContenidoCajReglas, TodosWritesEveryBoxElementEvenWithoutRecord)
{
    struct Caso {
        int Cuales;
        const char* Old;
        bool M, C2;
    } casos[] = {
        {0, "CAJ180", false, false}, {1, "CAJ180", true, false}, {2, "CAJ180", true, true}, {1, "", false, false},
    };
    for (const Caso& k : casos) {
        Cajones c;
        c.pone(c.C1, QString::fromLatin1(k.Old));
        c.pone(c.M, QString::fromLatin1(k.Old));
        c.e.Cajones().SuprimeVarios(c.C2);   // no box record at all
        Caj::Aplica(c.e, c.C1, c.codigo(c.C1), {QStringLiteral("CAJ200"), k.Cuales});
        EXPECT_EQ(c.codigo(c.C1), "CAJ200");
        EXPECT_EQ(c.codigo(c.M) == "CAJ200", k.M) << k.Cuales << k.Old;
        EXPECT_EQ(c.codigo(c.C2) == "CAJ200", k.C2) << k.Cuales << k.Old;
        EXPECT_EQ(c.e.Cajones().IndexOf(c.V), -1);   // a glass never gets a box
    }
}

TEST(ContenidoAccReglas, OpensWithTheAccessoryOrTheDefaults)
{
    Rellenos r;
    TEstructura& e = r.e;
    const int V = r.V0;
    EXPECT_TRUE(Acc::Admite(General::rem_Add, &e, V, 0, 1, 0));
    EXPECT_TRUE(Acc::Admite(General::rem_Edit, &e, V, 0, 1, 0));     // a side without accessories adds one
    EXPECT_FALSE(Acc::Admite(General::rem_Show, &e, V, 0, 1, 0));
    EXPECT_FALSE(Acc::Admite(General::rem_Add, nullptr, V, 0, 1, 0));
    EXPECT_FALSE(Acc::Admite(General::rem_Add, &e, 999, 0, 1, 0));

    const Acc::TParametros defecto = Acc::ParametrosDe(e, General::rem_Edit, V, 0, 1, 0);
    EXPECT_EQ(defecto, Acc::TParametros{});
    EXPECT_EQ(defecto.Cantidad, 1);
    e.Accesorios().Add(V, 0, 1, QStringLiteral("RUEDA"), 0, 2.5, 3, 100, 900, 0, false, true, false);
    const Acc::TParametros p = Acc::ParametrosDe(e, General::rem_Edit, V, 0, 1, 0);
    EXPECT_EQ(p.Codigo, "RUEDA");
    EXPECT_EQ(p.Cantidad, 0);
    EXPECT_DOUBLE_EQ(p.Factor, 2.5);
    EXPECT_EQ(p.UnidadesMinimas, 3);
    EXPECT_EQ(p.MedidaDe, 100);
    EXPECT_EQ(p.MedidaA, 900);
    EXPECT_TRUE(p.Microventilacion);
    EXPECT_TRUE(Acc::Admite(General::rem_Show, &e, V, 0, 1, 0));
    // Add mode starts from the defaults whatever the side holds.
    EXPECT_EQ(Acc::ParametrosDe(e, General::rem_Add, V, 0, 1, 0), Acc::TParametros{});
    EXPECT_EQ(Acc::FactorTexto(2.5), "2,5000");
    EXPECT_EQ(Acc::FactorTexto(0), "0,0000");
}

TEST(ContenidoAccReglas, SaveChecks)
{
    struct Caso {
        const char* Cantidad;
        const char* Factor;
        const char* Minimas;
        const char* De;
        const char* A;
        const char* Enfoca;
    } casos[] = {
        {"1", "0,0000", "0", "0", "0", ""},                     // add mode's defaults pass
        {"1", "2", "0", "0", "0", "EdCantidad"},                // both given
        {"0", "0", "0", "0", "0", "EdCantidad"},                // neither
        {"", "", "", "", "", "EdCantidad"},                     // blanks read 0
        {"0", "2", "3", "0", "0", ""},
        {"2", "0", "3", "0", "0", "EdFactor"},                  // minimum units without a factor
        {"10000", "0", "0", "0", "0", "EdCantidad"},            // out of range
        {"0", "9999,9999", "0", "0", "0", ""},
        {"0", "10000", "0", "0", "0", "EdFactor"},
        {"0", "-1", "0", "0", "0", "EdFactor"},
        {"0", "1,5", "x", "0", "0", "EdUnidadesMinimas"},
        {"1", "0", "0", "9999", "10000", "EdMedidaA"},
        {"1", "0", "0", "-5", "0", "EdMedidaDe"},
        {"0", "0,00001", "0", "0", "0", "EdCantidad"},          // 0 at four decimals: no factor
    };
    for (const Caso& c : casos) {
        Acc::TPantalla p;
        p.Cantidad = {QString::fromLatin1(c.Cantidad), true};
        p.Factor = {QString::fromUtf8(c.Factor), true};
        p.UnidadesMinimas = {QString::fromLatin1(c.Minimas), true};
        p.MedidaDe = {QString::fromLatin1(c.De), true};
        p.MedidaA = {QString::fromLatin1(c.A), true};
        EXPECT_EQ(Acc::Comprueba(p), QString::fromLatin1(c.Enfoca))
            << c.Cantidad << " / " << c.Factor << " / " << c.Minimas << " / " << c.De << " / " << c.A;
    }
    Acc::TPantalla p;
    p.Cantidad = {QString(), true};
    p.Factor = {QStringLiteral("1.234,56789"), true};
    p.UnidadesMinimas = {QStringLiteral("3"), true};
    p.MedidaA = {QStringLiteral("1.200"), true};
    const Acc::TParametros v = Acc::Lee(QStringLiteral("RUEDA"), p);
    EXPECT_EQ(v.Cantidad, 0);
    EXPECT_DOUBLE_EQ(v.Factor, 1234.5679);   // four decimals
    EXPECT_EQ(v.MedidaA, 1200);
    EXPECT_EQ(v.MedidaDe, 0);
}

TEST(ContenidoAccReglas, AddAppendsUntiedAndEditKeepsTheTie)
{
    Rellenos r;
    TEstructura& e = r.e;
    const int V = r.V0;
    e.Accesorios().Add(V, 0, 1, QStringLiteral("BIS-PR"), 2, 0, 0, 0, 0, 1, false, false, false);
    Acc::TParametros p;
    p.Codigo = QStringLiteral("RUEDA");
    p.Cantidad = 0;
    p.Factor = 2;
    p.UnidadesMinimas = 3;

    Acc::Aplica(e, General::rem_Add, V, 0, 1, 0, p);
    ASSERT_EQ(e.Accesorios().CuantosHay(V, 0, 1), 2);
    const TEstructuraAccesorio* nuevo = e.Accesorios().Items(e.Accesorios().IndexOf(V, 0, 1, 1));
    EXPECT_EQ(nuevo->Codigo, "RUEDA");
    EXPECT_EQ(nuevo->AsociadoAPerfil, -1);
    EXPECT_TRUE(nuevo->Manual);
    EXPECT_DOUBLE_EQ(nuevo->Factor, 2);
    EXPECT_EQ(nuevo->UnidadesMinimas, 3);

    // Editing N 0 keeps its tie to secondary profile 1 and marks it manual.
    p.Codigo = QStringLiteral("MAN-PR");
    Acc::Aplica(e, General::rem_Edit, V, 0, 1, 0, p);
    const TEstructuraAccesorio* cero = e.Accesorios().Items(e.Accesorios().IndexOf(V, 0, 1, 0));
    EXPECT_EQ(cero->Codigo, "MAN-PR");
    EXPECT_EQ(cero->AsociadoAPerfil, 1);
    EXPECT_TRUE(cero->Manual);
    EXPECT_EQ(e.Accesorios().CuantosHay(V, 0, 1), 2);

    // Edit mode on a side without accessories, or on a number past the
    // last, appends instead of losing the accessory.
    Acc::Aplica(e, General::rem_Edit, V, 0, 3, 0, p);
    EXPECT_EQ(e.Accesorios().CuantosHay(V, 0, 3), 1);
    Acc::Aplica(e, General::rem_Edit, V, 0, 1, 7, p);
    EXPECT_EQ(e.Accesorios().CuantosHay(V, 0, 1), 3);
    // No other side changed.
    EXPECT_EQ(e.Accesorios().CuantosHay(V, 0, 2), 0);
}
