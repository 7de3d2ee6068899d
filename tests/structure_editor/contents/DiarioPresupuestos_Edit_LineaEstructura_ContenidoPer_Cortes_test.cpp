// The cut selector of the profile editors, without a window.
#include "EditorTestSupport.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Cortes.h"

using namespace editortest;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer;

// Codes 1 to 4 stand for themselves and 5 to 14 fold onto them, for instance 6 to 2 and 13 to 4.
// The values 0, 15 and -1 have no side and give -1.
TEST(ContenidoPerCortes, SideCodesReduceToFourSides)
{
    const int esperado[16] = {-1, 1, 2, 3, 4, 3, 2, 1, 1, 2, 2, 3, 3, 4, 4, -1};
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(LadoSimple(s), esperado[s]) << s;
    EXPECT_EQ(LadoSimple(-1), -1);
    // The horizontal codes are exactly those that reduce to side 2 or 4 in the table above: 9
    // reduces to 2 and is horizontal, 7 reduces to 1 and is not.
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(LadoHorizontal(s), s == 2 || s == 4 || s == 6 || s == 9 || s == 10 || s == 13 || s == 14) << s;
}

// The allowed set is worked out first and the default is then picked from it. In the table, a
// "Preferible" rule leaves all four cuts open and only moves the default, while a "Solo" rule
// narrows the set itself.
TEST(ContenidoPerCortes, PrimaryAllowedAndDefaultByRuleAndOrientation)
{
    const TCortes todos{dpc0, dpc45, dpc90, dpc9090};
    struct Caso {
        TDatosPerfil_Utilizacion_Cortes Regla;
        int S;
        TCortes Permitidos;
        TDatosPerfil_Corte Defecto;   // with no neighbour's cut to follow
    };
    // The H and V rules depend on the orientation of S: under dpuc_SoloH0V90, code 13 is
    // horizontal and allows only dpc0, while code 7 is vertical and allows only dpc90.
    const Caso casos[] = {
        {dpuc_Unknow, 2, todos, dpc45},
        {dpuc_Indiferente, 1, todos, dpc45},
        {dpuc_Preferible45, 2, todos, dpc45},
        {dpuc_Preferible0o90, 2, todos, dpc0},
        {dpuc_Preferible0, 1, todos, dpc0},
        {dpuc_Preferible90, 2, todos, dpc90},
        {dpuc_Preferible9090, 3, todos, dpc9090},
        {dpuc_PreferibleH90V0, 2, todos, dpc90},
        {dpuc_PreferibleH90V0, 1, todos, dpc0},
        {dpuc_PreferibleH0V90, 4, todos, dpc0},
        {dpuc_PreferibleH0V90, 3, todos, dpc90},
        {dpuc_Solo45, 2, {dpc45}, dpc45},
        {dpuc_Solo0o90, 2, {dpc0, dpc90, dpc9090}, dpc0},
        {dpuc_Solo0, 3, {dpc0}, dpc0},
        {dpuc_Solo90, 1, {dpc90, dpc9090}, dpc90},
        {dpuc_Solo9090, 4, {dpc9090}, dpc9090},
        {dpuc_SoloH90V0, 6, {dpc90}, dpc90},    // a horizontal divisor is horizontal
        {dpuc_SoloH90V0, 5, {dpc0}, dpc0},      // a vertical one is not
        {dpuc_SoloH0V90, 13, {dpc0}, dpc0},
        {dpuc_SoloH0V90, 7, {dpc90}, dpc90},
    };
    for (const Caso& c : casos) {
        const TCortes p = PermitidosPrimario(c.Regla, c.S, true);
        EXPECT_EQ(p, c.Permitidos) << int(c.Regla) << " S " << c.S;
        EXPECT_EQ(DefectoPrimario(p, dpcUnknow, c.Regla, c.S), c.Defecto) << int(c.Regla) << " S " << c.S;
        // An end without a neighbour is cut straight whatever the rule.
        EXPECT_EQ(PermitidosPrimario(c.Regla, c.S, false), TCortes{dpc0});
        // A neighbour's cut of dpc90 is passed on purpose: it is not in the set {dpc0}, so it must
        // not win.
        EXPECT_EQ(DefectoPrimario(PermitidosPrimario(c.Regla, c.S, false), dpc90, c.Regla, c.S), dpc0);
    }
    // The neighbour's cut wins when allowed, not otherwise: a frame's top
    // side under "only 45" keeps 45 next to a side cut at 90.
    EXPECT_EQ(DefectoPrimario(todos, dpc9090, dpuc_Preferible45, 2), dpc9090);
    EXPECT_EQ(DefectoPrimario({dpc45}, dpc90, dpuc_Solo45, 2), dpc45);
    // The neighbour's dpc0 is outside the set, so the choice falls back to the rule's own dpc90.
    EXPECT_EQ(DefectoPrimario({dpc90, dpc9090}, dpc0, dpuc_Solo90, 2), dpc90);
}

// These functions take no side, so the H and V rules cannot tell orientations apart and both
// "Solo" forms give dpc0. The default is dpc45 for the unknown, indifferent and 45 rules, and dpc0
// for the others listed.
TEST(ContenidoPerCortes, SecondaryOnlyStraightOrMitre)
{
    struct Caso {
        TDatosPerfil_Utilizacion_Cortes Regla;
        TCortes Permitidos;
        TDatosPerfil_Corte Defecto;
    };
    const Caso casos[] = {
        {dpuc_Unknow, {dpc0, dpc45}, dpc45},        {dpuc_Indiferente, {dpc0, dpc45}, dpc45},
        {dpuc_Preferible45, {dpc0, dpc45}, dpc45},  {dpuc_Preferible0o90, {dpc0, dpc45}, dpc0},
        {dpuc_Preferible9090, {dpc0, dpc45}, dpc0}, {dpuc_PreferibleH0V90, {dpc0, dpc45}, dpc0},
        {dpuc_Solo45, {dpc45}, dpc45},              {dpuc_Solo0o90, {dpc0}, dpc0},
        {dpuc_Solo0, {dpc0}, dpc0},                 {dpuc_Solo90, {dpc0}, dpc0},
        {dpuc_Solo9090, {dpc0}, dpc0},              {dpuc_SoloH90V0, {dpc0}, dpc0},
        {dpuc_SoloH0V90, {dpc0}, dpc0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(PermitidosSecundario(c.Regla), c.Permitidos) << int(c.Regla);
        EXPECT_EQ(DefectoSecundario(PermitidosSecundario(c.Regla), c.Regla), c.Defecto) << int(c.Regla);
    }
}

TEST(ContenidoPerCortes, ButtonsLabelsAndHintsSwapOnLeftAndBottomSides)
{
    // The eight buttons are two mirrored groups of four: button b and button 7 - b carry the same
    // cut, so dpc90 is on 2 and on 5.
    const TDatosPerfil_Corte cortes[kBotones] = {dpc0, dpc45, dpc90, dpc9090, dpc9090, dpc90, dpc45, dpc0};
    for (int b = 0; b < kBotones; ++b)
        EXPECT_EQ(CorteBoton(b), cortes[b]);
    // The first group is the end seen at the left or the top of the screen. Going clockwise round
    // the frame each piece runs from its left end to its right end, so on sides 1 and 4 that first
    // end is the right one.
    for (int lado : {2, 3}) {
        EXPECT_FALSE(BotonEsDerecho(lado, 0));
        EXPECT_TRUE(BotonEsDerecho(lado, 7));
        EXPECT_EQ(EtiquetaGrupo(lado, 0), "Izquierdo");
        EXPECT_EQ(EtiquetaGrupo(lado, 1), "Derecho");
    }
    for (int lado : {1, 4}) {
        EXPECT_TRUE(BotonEsDerecho(lado, 3));
        EXPECT_FALSE(BotonEsDerecho(lado, 4));
        EXPECT_EQ(EtiquetaGrupo(lado, 0), "Derecho");
        EXPECT_EQ(EtiquetaGrupo(lado, 1), "Izquierdo");
    }
    EXPECT_EQ(HintBoton(1, 0), "Pulse para que el corte derecho sea a 0 grados (en recto sin tope)");
    EXPECT_EQ(HintBoton(2, 1), "Pulse para que el corte izquierdo sea a 45 grados (en inglete)");
    // Button 5 is in the second group, which is the right end on side 2, and its cut is dpc90; the
    // hint joins both facts.
    EXPECT_EQ(HintBoton(2, 5),
              "Pulse para que el corte derecho sea a 90 grados (en recto con el otro perfil como tope)");
    EXPECT_EQ(HintBoton(4, 4), "Pulse para que el corte izquierdo sea a 90 grados (en recto con los dos perfiles "
                               "haciendo tope entre si)");
}

// A click in the first group also sets the other end if that end allows the cut; a click in the
// second group changes its own end only. Habilitado looks only at the end its button belongs to.
TEST(ContenidoPerCortes, FirstGroupClickSetsBothEndsWhenAllowed)
{
    TSelector s;
    s.LadoSimple = 2;
    s.PermitidosI = s.PermitidosD = {dpc0, dpc45, dpc90, dpc9090};
    s.CorteI = s.CorteD = dpc45;
    EXPECT_TRUE(s.Pulsado(1));
    EXPECT_TRUE(s.Pulsado(6));
    s.Click(2);   // dpc90 in the first group
    EXPECT_EQ(s.CorteI, dpc90);
    EXPECT_EQ(s.CorteD, dpc90);
    EXPECT_TRUE(s.Pulsado(2));
    EXPECT_TRUE(s.Pulsado(5));   // the mirrored dpc90 of the second group
    EXPECT_FALSE(s.Pulsado(6));
    s.Click(7);   // dpc0 in the second group: that end only
    EXPECT_EQ(s.CorteI, dpc90);
    EXPECT_EQ(s.CorteD, dpc0);

    // The other end keeps its cut when it does not allow the new one.
    s.PermitidosD = {dpc0};
    // Asks for dpc45 through the first group: the left end takes it, while the right end, now
    // limited to dpc0, stays as it was.
    s.Click(1);
    EXPECT_EQ(s.CorteI, dpc45);
    EXPECT_EQ(s.CorteD, dpc0);
    EXPECT_TRUE(s.Habilitado(1));
    EXPECT_FALSE(s.Habilitado(6));
    EXPECT_TRUE(s.Habilitado(7));

    // On a left side the first group is the right (upper) end.
    TSelector l;
    l.LadoSimple = 1;
    l.PermitidosI = {dpc0};
    l.PermitidosD = {dpc0, dpc45, dpc90, dpc9090};
    l.CorteI = l.CorteD = dpc0;
    // Button 1 belongs to the right end here, so CorteD becomes dpc45; the left end allows only
    // dpc0 and is not carried along.
    l.Click(1);
    EXPECT_EQ(l.CorteD, dpc45);
    EXPECT_EQ(l.CorteI, dpc0);
    EXPECT_FALSE(l.Habilitado(6));   // second group: the left end, dpc45 not allowed
}

TEST(ContenidoPerCortes, GlyphRowsFollowTheSideAndTurnedEnds)
{
    TSelector s;
    s.LadoSimple = 2;
    // Joins the picture names of one group of four, without their common prefix. It reads s by
    // reference, so each call sees the side set just before it.
    auto fila = [&](int desde) {
        QStringList r;
        for (int b = desde; b < desde + 4; ++b)
            r << s.Glyph(b).mid(QStringLiteral("BUTTON_CONTENIDO_CORTES").size());
        return r.join(' ');
    };
    // A name is made of side, end and cut, with 90C for dpc9090. The second group runs through the
    // cuts backwards, matching the mirrored buttons.
    EXPECT_EQ(fila(0), "SUPIZQ0 SUPIZQ45 SUPIZQ90 SUPIZQ90C");
    EXPECT_EQ(fila(4), "SUPDER90C SUPDER90 SUPDER45 SUPDER0");
    s.LadoSimple = 1;
    EXPECT_EQ(fila(0), "IZQDER0 IZQDER45 IZQDER90 IZQDER90C");
    EXPECT_EQ(fila(4), "IZQIZQ90C IZQIZQ90 IZQIZQ45 IZQIZQ0");
    s.LadoSimple = 4;
    EXPECT_EQ(fila(0), "INFDER0 INFDER45 INFDER90 INFDER90C");
    s.LadoSimple = 3;
    EXPECT_EQ(fila(4), "DERDER90C DERDER90 DERDER45 DERDER0");
    // A turned left end of a top piece is drawn as a bottom one.
    s.LadoSimple = 2;
    // Only the left end is turned, so the first row changes to the opposite side and the other
    // end, SUPIZQ to INFDER, while the second row stays the same.
    s.InversoI = true;
    EXPECT_EQ(fila(0), "INFDER0 INFDER45 INFDER90 INFDER90C");
    EXPECT_EQ(fila(4), "SUPDER90C SUPDER90 SUPDER45 SUPDER0");
    // Every side, turned or not, has a picture for each of its buttons: 4 × 2 × 8 = 64 names
    // looked up among the glyphs.
    for (int lado = 1; lado <= 4; ++lado)
        for (bool inv : {false, true}) {
            s.LadoSimple = lado;
            s.InversoI = s.InversoD = inv;
            for (int b = 0; b < kBotones; ++b)
                EXPECT_TRUE(ButtonGlyphs::Contains(s.Glyph(b))) << s.Glyph(b).toStdString();
        }
}

TEST(ContenidoPerCortes, CornerPicturesOfEachSide)
{
    struct Caso {
        int Lado;
        const char* Esperado[4];   // top-left, top-right, bottom-left, bottom-right; "-" hidden
    };
    // With the left end at dpc0 and the right at dpc45, the corners show the clockwise run: side 2
    // starts at the top left and ends at the top right, side 4 starts at the bottom right and ends
    // at the bottom left.
    const Caso casos[] = {
        {1, {"IZQDER45", "-", "IZQIZQ0", "-"}},
        {2, {"SUPIZQ0", "SUPDER45", "-", "-"}},
        {3, {"-", "DERIZQ0", "-", "DERDER45"}},
        {4, {"-", "-", "INFDER45", "INFIZQ0"}},
    };
    for (const Caso& c : casos) {
        TSelector s;
        s.LadoSimple = c.Lado;
        s.CorteI = dpc0;
        s.CorteD = dpc45;
        const auto im = s.Imagenes();
        for (size_t k = 0; k < 4; ++k) {
            const QString e = QString::fromLatin1(c.Esperado[k]);
            EXPECT_EQ(im[k].Visible, e != "-") << c.Lado << " " << k;
            // A hidden corner must also have an empty resource name, not a leftover one.
            EXPECT_EQ(im[k].Recurso, e == "-" ? QString() : QStringLiteral("BUTTON_CONTENIDO_CORTES") + e)
                << c.Lado << " " << k;
        }
    }
    TSelector s;
    s.LadoSimple = 2;
    // Neither dpcUnknow nor dpc135 has a picture: the resource is empty, though the first corner
    // still counts as visible.
    s.CorteI = dpcUnknow;
    s.CorteD = dpc135;
    EXPECT_TRUE(s.Imagenes()[0].Visible);
    EXPECT_TRUE(s.Imagenes()[0].Recurso.isEmpty());
    EXPECT_TRUE(s.Imagenes()[1].Recurso.isEmpty());
    // A turned end: the opposite position, the other end's picture.
    s.CorteI = dpc90;
    s.InversoI = true;
    // The picture changes but its place does not: it remains in the top left corner, index 0.
    EXPECT_EQ(s.Imagenes()[0].Recurso, "BUTTON_CONTENIDO_CORTESINFDER90");
    // Side 0 is no side, so all four corners are hidden even though both cuts are still set.
    s.LadoSimple = 0;
    for (const auto& i : s.Imagenes())
        EXPECT_FALSE(i.Visible);
}
