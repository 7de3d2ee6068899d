// The profile editors' rules on small structures: places, identical places
// and the starting scope, what an empty side proposes, the apply steps.
#include "EditorTestSupport.h"

#include "foundation/enums/Enums_Routines.h"
#include "platform/base/Exceptions.h"
#include "structure/Datos_Estructura.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Cortes.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Reglas.h"

using namespace editortest;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer;
using talvex::EstructuraEditor::TCuales;
using talvex::EstructuraEditor::cuEste;
using talvex::EstructuraEditor::cuIdenticos;
using talvex::EstructuraEditor::cuTodos;

namespace {

const QString kMarco = QStringLiteral("PR60-M");
const QString kOtro = QStringLiteral("PR60-X");

void lado(TEstructura& e, int E, int S, const QString& codigo, TDatosPerfil_Corte ci, TDatosPerfil_Corte cd,
          TDatosPerfil_Utilizacion u = dpuPriCerco)
{
    TEstructuraPerfiles1& p = e.Perfiles1();
    const int i = p.IndexOf(E, 0, S);
    if (i < 0)
        p.Add(E, 0, S, codigo, u, QString(), ci, cd, false, false, dptaNormal, false, true);
    else
        p.Modifica(i, codigo, u, QString(), ci, cd, false, false, dptaNormal, false, true);
}

// A frame with its four sides (left, top, right, bottom) given.
struct Marco {
    TEstructura e;
    int marco = -1, travesano = -1;
    Marco(const QString& c1, const QString& c2, const QString& c3, const QString& c4)
    {
        fijoConMontante(e, marco, travesano);
        lado(e, marco, 1, c1, dpc45, dpc45);
        lado(e, marco, 2, c2, dpc45, dpc45);
        lado(e, marco, 3, c3, dpc45, dpc45);
        lado(e, marco, 4, c4, dpc45, dpc45);
    }
    std::pair<TDatosPerfil_Corte, TDatosPerfil_Corte> cortes(int S) const
    {
        const TEstructuraPerfil1* p = e.Perfiles1().Items(e.Perfiles1().IndexOf(marco, 0, S));
        return p ? std::pair{p->CorteI, p->CorteD} : std::pair{dpcUnknow, dpcUnknow};
    }
    QString codigo(int S) const { return e.Perfiles1().GetEtoCodigo(marco, 0, S); }
};

TPerfil perfil(const QString& codigo, TDatosPerfil_Corte ci, TDatosPerfil_Corte cd,
               TDatosPerfil_Utilizacion u = dpuPriCerco)
{
    TPerfil p;
    p.Utilizacion = u;
    p.Perfil = codigo;
    p.TipoAcabado = dptaNormal;
    p.CorteI = ci;
    p.CorteD = cd;
    return p;
}

} // namespace

TEST(ContenidoPerReglas, PlacesOfFrameTransomAndFill)
{
    Marco m(kMarco, kMarco, kMarco, kMarco);
    EXPECT_EQ(Lugares(m.e, m.marco), (std::vector<TLugar>{{0, 1, -1}, {0, 2, -1}, {0, 3, -1}, {0, 4, -1}}));
    // A divisor of two zones has one separator.
    EXPECT_EQ(Lugares(m.e, m.travesano), (std::vector<TLugar>{{0, 6, -1}}));
    EXPECT_TRUE(Lugares(m.e, 9999).empty());
}

TEST(ContenidoPerReglas, IrregularPiecesAreThePlaces)
{
    TEstructura e;
    // Two modules of different heights with a cover strip round them (not
    // below): an irregular element of pieces.
    e.SetModulos(2, {false}, false, true, false, false, false, {modulo(800, 1000), modulo(600, 1200)});
    int tapa = -1;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Forma == deef_Irregular)
            tapa = i;
    ASSERT_GE(tapa, 0);
    const TEstructuraElemento* el = e.Elementos().Items(tapa);
    const std::vector<TLugar> l = Lugares(e, tapa);
    ASSERT_EQ(int(l.size()), el->TrozosCount());
    ASSERT_GE(l.size(), 3u);
    for (size_t t = 0; t < l.size(); ++t) {
        EXPECT_EQ(l[t].Z, el->Trozos[t].Z);
        EXPECT_EQ(l[t].S, el->Trozos[t].S);
        EXPECT_EQ(l[t].Trozo, int(t));
    }
    // An end marked without a neighbour is straight; otherwise it takes the
    // facing cut of the piece before (left end) or after (right end),
    // cyclically, with 0 and 90 exchanged.
    const TDatosPerfil_Corte izq[3] = {dpc0, dpc45, dpc9090};
    const TDatosPerfil_Corte der[3] = {dpc45, dpc9090, dpc90};
    const size_t n = l.size();
    for (size_t t = 0; t < n; ++t)
        e.Perfiles1().Add(tapa, l[t].Z, l[t].S, kMarco, dpuPriTapajuntas, QString(), izq[t % 3], der[t % 3], false,
                          false, dptaNormal, false, true);
    int sinVecino = 0;
    for (size_t t = 0; t < n; ++t) {
        const TEstructuraElementoTrozo& tr = el->Trozos[t];
        const TExtremo i = Extremo(e, tapa, tr.Z, tr.S, false);
        const TExtremo d = Extremo(e, tapa, tr.Z, tr.S, true);
        EXPECT_EQ(i.TieneVecino, tr.CI != 1) << t;
        EXPECT_EQ(d.TieneVecino, tr.CD != 1) << t;
        EXPECT_EQ(i.Inverso, tr.CI == 2) << t;
        EXPECT_EQ(d.Inverso, tr.CD == 2) << t;
        sinVecino += (tr.CI == 1) + (tr.CD == 1);
        EXPECT_EQ(i.Vecino, tr.CI == 1 ? dpc0 : DatosPerfil_Corte_Intercambia0y90(der[(t + n - 1) % n % 3])) << t;
        EXPECT_EQ(d.Vecino, tr.CD == 1 ? dpc0 : DatosPerfil_Corte_Intercambia0y90(izq[(t + 1) % n % 3])) << t;
    }
    // Open at the bottom: the two lowest ends have no neighbour.
    EXPECT_EQ(sinVecino, 2);
}

TEST(ContenidoPerReglas, ApplyOnIrregularPiecesSetsTurnedEndsAndStraightOpenEnds)
{
    TEstructura e;
    e.SetModulos(2, {false}, false, true, false, false, false, {modulo(800, 1000), modulo(600, 1200)});
    int tapa = -1;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Forma == deef_Irregular)
            tapa = i;
    ASSERT_GE(tapa, 0);
    const std::vector<TEstructuraElementoTrozo> trozos = e.Elementos().Items(tapa)->Trozos;
    // Mark the second piece's right end as turned, as the layers of another
    // layout would, and save the first piece with "Todos".
    e.Elementos().Items(tapa)->Trozos[1].CD = 2;
    const TEstructuraElementoTrozo& t0 = trozos[0];
    TAplicaPrimario a;
    a.Valores = perfil(QStringLiteral("PR60-TJ"), dpc45, dpc45, dpuPriTapajuntas);
    a.Cuales = cuTodos;
    AplicaPrimario(e, tapa, t0.Z, t0.S, PrimarioInicial(e, tapa, t0.Z, t0.S), a);
    const std::vector<TEstructuraElementoTrozo>& tr = e.Elementos().Items(tapa)->Trozos;
    int abiertos = 0;
    for (size_t k = 0; k < tr.size(); ++k) {
        const TEstructuraPerfil1* p = e.Perfiles1().Items(e.Perfiles1().IndexOf(tapa, tr[k].Z, tr[k].S));
        ASSERT_NE(p, nullptr) << k;
        EXPECT_EQ(p->Codigo, "PR60-TJ") << k;
        EXPECT_EQ(p->InversoI, tr[k].CI == 2) << k;
        EXPECT_EQ(p->InversoD, tr[k].CD == 2) << k;
        if (tr[k].CI == 1) {
            EXPECT_EQ(p->CorteI, dpc0) << k;
            ++abiertos;
        }
        if (tr[k].CD == 1) {
            EXPECT_EQ(p->CorteD, dpc0) << k;
            ++abiertos;
        }
    }
    EXPECT_TRUE(e.Perfiles1().GetEtoInversoD(tapa, tr[1].Z, tr[1].S));
    EXPECT_EQ(abiertos, 2);
}

TEST(ContenidoPerReglas, EmptySideProposesTheTypesUseAndTheNeighboursCuts)
{
    struct Caso {
        TDatosEstructura_ElementoTipo Tipo;
        TDatosPerfil_UtilizacionPrimaria Uso;
    };
    const Caso casos[] = {
        {deetModulosDivisor, dpupPriDivisor},   {deetDivisor, dpupPriDivisor},
        {deetModulosTapajuntas, dpupPriTapajuntas}, {deetTapajuntas, dpupPriTapajuntas},
        {deetModulosPrecerco, dpupPriPrecerco}, {deetGuia, dpupPriGuia},
        {deetRecogeVierte, dpupPriRecogeVierte}, {deetCerco, dpupPriCerco},
        {deetHojaCorredera, dpupPriHoja},       {deetHojaPlegable, dpupPriHoja},
        {deetHojaOscilo, dpupPriHoja},          {deetJunquillo, dpupPriJunquillo},
        {deetAcople, dpupPriAcople},            {deetVidrio, dpupUnknow},
        {deetModulosCajon, dpupUnknow},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(UtilizacionDeTipo(c.Tipo), c.Uso) << int(c.Tipo);

    Marco m(kMarco, QString(), kMarco, kMarco);
    m.e.Perfiles1().Suprime(m.e.Perfiles1().IndexOf(m.marco, 0, 2));
    // No neighbour has a cut to give: dpc45 at both ends.
    lado(m.e, m.marco, 1, QString(), dpc90, dpc90);
    TPerfil p = PrimarioInicial(m.e, m.marco, 0, 2);
    EXPECT_EQ(p.Utilizacion, dpuPriCerco);
    EXPECT_TRUE(p.Perfil.isEmpty());
    EXPECT_EQ(p.TipoAcabado, dptaNormal);
    EXPECT_EQ(p.CorteD, dpc45);   // the right side's left cut is 45
    EXPECT_EQ(p.CorteI, dpc45);   // the left side has no code: no cut to follow
    // The left side's upper (right) end at 90 gives 0; the right side's
    // upper (left) end at 0 gives 90.
    lado(m.e, m.marco, 1, kMarco, dpc45, dpc90);
    lado(m.e, m.marco, 3, kMarco, dpc0, dpc45);
    p = PrimarioInicial(m.e, m.marco, 0, 2);
    EXPECT_EQ(p.CorteI, dpc0);
    EXPECT_EQ(p.CorteD, dpc90);
    // The transom has no sides before or after it: straight ends.
    p = PrimarioInicial(m.e, m.travesano, 0, 6);
    EXPECT_EQ(p.Utilizacion, dpuPriDivisor);
    EXPECT_EQ(p.CorteI, dpc0);
    EXPECT_EQ(p.CorteD, dpc0);
    // A side with a profile shows it.
    p = PrimarioInicial(m.e, m.marco, 0, 3);
    EXPECT_EQ(p.Perfil, kMarco);
    EXPECT_EQ(p.CorteI, dpc0);
    EXPECT_EQ(p.CorteD, dpc45);
}

TEST(ContenidoPerReglas, IdenticalPlacesAndStartingScope)
{
    {
        Marco m(kMarco, kMarco, kMarco, kMarco);
        const TPerfil old = PrimarioInicial(m.e, m.marco, 0, 2);
        EXPECT_EQ(CualesInicial(m.e, m.marco, 0, 2, old), cuTodos);
        // Another finish is not identical.
        m.e.Perfiles1().SetEtoTipoAcabado(m.marco, 0, 4, dptaMadera);
        EXPECT_FALSE(Identico(m.e, m.marco, {0, 4, -1}, old));
        EXPECT_EQ(CualesInicial(m.e, m.marco, 0, 2, old), cuIdenticos);
    }
    {
        Marco m(kOtro, kMarco, kOtro, kOtro);
        EXPECT_EQ(CualesInicial(m.e, m.marco, 0, 2, PrimarioInicial(m.e, m.marco, 0, 2)), cuEste);
    }
    {
        // With an empty code, records with an empty code are identical;
        // sides without a record are not.
        Marco m(QString(), QString(), kMarco, QString());
        m.e.Perfiles1().Suprime(m.e.Perfiles1().IndexOf(m.marco, 0, 4));
        const TPerfil old = PrimarioInicial(m.e, m.marco, 0, 2);
        EXPECT_TRUE(old.Perfil.isEmpty());
        EXPECT_TRUE(Identico(m.e, m.marco, {0, 1, -1}, old));
        EXPECT_FALSE(Identico(m.e, m.marco, {0, 3, -1}, old));
        EXPECT_FALSE(Identico(m.e, m.marco, {0, 4, -1}, old));
        EXPECT_EQ(CualesInicial(m.e, m.marco, 0, 2, old), cuIdenticos);
    }
    {
        // A transom has no other place: Todos.
        Marco m(kMarco, kMarco, kMarco, kMarco);
        EXPECT_EQ(CualesInicial(m.e, m.travesano, 0, 6, PrimarioInicial(m.e, m.travesano, 0, 6)), cuTodos);
    }
}

TEST(ContenidoPerReglas, ApplyUnderEachScopeMirrorsTheCuts)
{
    struct Caso {
        TCuales Cuales;
        // Codes and cuts of sides 1 … 4 after Save on the top side with
        // PR60-T, left cut 90, right cut 45.
        const char* Codigos[4];
        std::pair<TDatosPerfil_Corte, TDatosPerfil_Corte> Cortes[4];
    };
    // The frame opens as PR60-M, PR60-M, PR60-X, PR60-M at 45 everywhere.
    // Each side written sets its neighbours' facing ends (0 and 90
    // exchanged), so every corner ends up consistent:
    // Todos — left gets 90 → 0 both, right 45 both, bottom (45, 90).
    // Los idénticos — left and bottom are written, the right side keeps its
    //   code; its upper end follows the top's right end (45) and its lower end
    //   the bottom's left end (45).
    // Solo este — only the top; its neighbours' facing ends follow it.
    const Caso casos[] = {
        {cuTodos, {"PR60-T", "PR60-T", "PR60-T", "PR60-T"},
         {{dpc0, dpc0}, {dpc90, dpc45}, {dpc45, dpc45}, {dpc45, dpc90}}},
        {cuIdenticos, {"PR60-T", "PR60-T", "PR60-X", "PR60-T"},
         {{dpc0, dpc0}, {dpc90, dpc45}, {dpc45, dpc45}, {dpc45, dpc90}}},
        {cuEste, {"PR60-M", "PR60-T", "PR60-X", "PR60-M"},
         {{dpc45, dpc0}, {dpc90, dpc45}, {dpc45, dpc45}, {dpc45, dpc45}}},
    };
    for (const Caso& c : casos) {
        Marco m(kMarco, kMarco, kOtro, kMarco);
        const TPerfil old = PrimarioInicial(m.e, m.marco, 0, 2);
        TAplicaPrimario a;
        a.Valores = perfil(QStringLiteral("PR60-T"), dpc90, dpc45);
        a.Cuales = c.Cuales;
        AplicaPrimario(m.e, m.marco, 0, 2, old, a);
        for (int s = 1; s <= 4; ++s) {
            EXPECT_EQ(m.codigo(s), QString::fromLatin1(c.Codigos[s - 1])) << int(c.Cuales) << " side " << s;
            EXPECT_EQ(m.cortes(s), c.Cortes[s - 1]) << int(c.Cuales) << " side " << s;
            EXPECT_FALSE(m.e.Perfiles1().GetEtoManual(m.marco, 0, s));
        }
    }
}

TEST(ContenidoPerReglas, ApplyWritesEmptySidesStraightEndsAndManualBeads)
{
    Marco m(kMarco, kMarco, kMarco, kMarco);
    // The transom: no record yet, no neighbours: both ends straight.
    TAplicaPrimario a;
    a.Valores = perfil(QStringLiteral("PR60-T"), dpc45, dpc90, dpuPriDivisor);
    a.Cuales = cuTodos;
    AplicaPrimario(m.e, m.travesano, 0, 6, PrimarioInicial(m.e, m.travesano, 0, 6), a);
    const TEstructuraPerfil1* t = m.e.Perfiles1().Items(m.e.Perfiles1().IndexOf(m.travesano, 0, 6));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Codigo, "PR60-T");
    EXPECT_EQ(t->Utilizacion, dpuPriDivisor);
    EXPECT_EQ(t->CorteI, dpc0);
    EXPECT_EQ(t->CorteD, dpc0);
    EXPECT_FALSE(t->Manual);

    // A bead chosen by hand is marked so; only this side.
    a.Valores = perfil(QStringLiteral("PR60-J"), dpc45, dpc45, dpuPriJunquillo);
    a.Cuales = cuEste;
    AplicaPrimario(m.e, m.marco, 0, 1, PrimarioInicial(m.e, m.marco, 0, 1), a);
    EXPECT_TRUE(m.e.Perfiles1().GetEtoManual(m.marco, 0, 1));
    EXPECT_FALSE(m.e.Perfiles1().GetEtoManual(m.marco, 0, 2));
    EXPECT_EQ(m.codigo(2), kMarco);
}

TEST(ContenidoPerReglas, PlacesFailingThePositionCheckAreLeftAlone)
{
    Marco m(kMarco, kMarco, kMarco, kMarco);
    TAplicaPrimario a;
    a.Valores = perfil(QStringLiteral("PR60-T"), dpc45, dpc45);
    a.Cuales = cuTodos;
    a.SiLado = dpuslSuperior;   // top sides only
    ASSERT_TRUE(m.e.ValidaPerfilUtilizacion(m.marco, 0, 2, dpusaIndiferente, dpuslSuperior));
    ASSERT_FALSE(m.e.ValidaPerfilUtilizacion(m.marco, 0, 4, dpusaIndiferente, dpuslSuperior));
    AplicaPrimario(m.e, m.marco, 0, 2, PrimarioInicial(m.e, m.marco, 0, 2), a);
    EXPECT_EQ(m.codigo(2), "PR60-T");
    for (int s : {1, 3, 4})
        EXPECT_EQ(m.codigo(s), kMarco) << s;
}

TEST(ContenidoPerReglas, AFailureHalfwayPutsTheStructureBack)
{
    Marco m(kMarco, kMarco, kMarco, kMarco);
    const TEstructura antes = m.e;
    TAplicaPrimario a;
    a.Valores = perfil(QStringLiteral("PR60-T"), dpc90, dpc90);
    a.Cuales = cuTodos;
    EXPECT_THROW(TodoONada(m.e,
                           [&] {
                               AplicaPrimario(m.e, m.marco, 0, 2, PrimarioInicial(m.e, m.marco, 0, 2), a);
                               ASSERT_EQ(m.codigo(4), "PR60-T");
                               throw EMessageAbort(QStringLiteral("fallo"));
                           }),
                 EMessageAbort);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(m.codigo(s), kMarco);
        EXPECT_EQ(m.cortes(s), (std::pair{dpc45, dpc45}));
    }
    EXPECT_EQ(m.e.Perfiles1().Count(), antes.Perfiles1().Count());
}

TEST(ContenidoPerReglas, SecondaryAddAppendsEditChangesN)
{
    Marco m(kMarco, kMarco, kMarco, kMarco);
    TPerfil p = perfil(QStringLiteral("PR60-I"), dpc0, dpc45, dpuSecInversora);
    // Edit on a side without secondary profiles adds N 0.
    EXPECT_EQ(AplicaSecundario(m.e, m.marco, 0, 2, 0, General::rem_Edit, p), 0);
    // Add appends after the last.
    p.Perfil = QStringLiteral("PR60-P");
    EXPECT_EQ(AplicaSecundario(m.e, m.marco, 0, 2, 0, General::rem_Add, p), 1);
    EXPECT_EQ(AplicaSecundario(m.e, m.marco, 0, 2, 0, General::rem_Add, p), 2);
    EXPECT_EQ(m.e.Perfiles2().CuantosHay(m.marco, 0, 2), 3);
    // Edit changes item N only.
    p.Perfil = QStringLiteral("PR60-Q");
    p.CorteI = dpc45;
    EXPECT_EQ(AplicaSecundario(m.e, m.marco, 0, 2, 1, General::rem_Edit, p), 1);
    const TEstructuraPerfiles2& p2 = m.e.Perfiles2();
    EXPECT_EQ(p2.Items(p2.IndexOf(m.marco, 0, 2, 0))->Codigo, "PR60-I");
    EXPECT_EQ(p2.Items(p2.IndexOf(m.marco, 0, 2, 1))->Codigo, "PR60-Q");
    EXPECT_EQ(p2.Items(p2.IndexOf(m.marco, 0, 2, 1))->CorteI, dpc45);
    EXPECT_EQ(p2.Items(p2.IndexOf(m.marco, 0, 2, 2))->Codigo, "PR60-P");
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(p2.Items(p2.IndexOf(m.marco, 0, 2, n))->Manual) << n;
    // Editing an item the side does not have adds one instead.
    EXPECT_EQ(AplicaSecundario(m.e, m.marco, 0, 2, 7, General::rem_Edit, p), 3);

    const TPerfil v = SecundarioInicial(m.e, m.marco, 0, 2, 1, General::rem_Edit);
    EXPECT_EQ(v.Perfil, "PR60-Q");
    EXPECT_EQ(v.Utilizacion, dpuSecInversora);
    const TPerfil n = SecundarioInicial(m.e, m.marco, 0, 2, 1, General::rem_Add);
    EXPECT_TRUE(n.Perfil.isEmpty());
    EXPECT_EQ(n.Utilizacion, dpuSecAcople);
    EXPECT_EQ(n.TipoAcabado, dptaNormal);
    EXPECT_EQ(n.CorteI, dpc0);
    EXPECT_EQ(n.CorteD, dpc0);
}

TEST(ContenidoPerReglas, PositionMessage)
{
    EXPECT_EQ(MensajePosicion(QStringLiteral("Hoja abisagrada")),
              QString::fromUtf8("Este perfil no puede ir colocado en la posición que pretende.\r\n"
                                "Solo puede ir en: \"Hoja abisagrada\""));
}
