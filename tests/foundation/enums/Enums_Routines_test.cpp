/*
 * Checks the routines that convert between enumerations, classify their values and fill combos
 * from them. Input enters as an old code, an article code or an enumeration value, and input that
 * matches nothing comes out as the unknown value of the target type. Several conversions come in
 * pairs, and the tests run them there and back or compare the two halves with the whole. The last
 * test walks the shared registry of program-held texts and checks the rules that the lookups for
 * individual enumerations depend on.
 */
#include "foundation/enums/Enums_Routines.h"
#include "platform/base/Exceptions.h"

#include "FakeCombo.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;

// Old codes are trimmed at both ends and then matched exactly: " 45 " works, but "4 5" and the
// lower-case "c0" don't. Several codes may lead to one use, as "35" and "45" do, or "G0" and "90",
// so the old code can't be rebuilt from the value.
TEST(EnumsRoutines, LegacyUseCodes)
{
    const struct {
        const char* code;
        TDatosPerfil_Utilizacion value;
    } cases[] = {
        {" 45 ", dpuPriRecogeVierte}, {"35", dpuPriRecogeVierte}, {"C0", dpuSecTapajuntas},
        {"c0", dpuUnknow},            {"", dpuUnknow},           {"   ", dpuUnknow},
        {"10", dpuPriPrecerco},       {"80", dpuPriCerco},       {"00", dpuPriDivisor},
        {"65", dpuPriAcople},         {"G0", dpuSecAcople},      {"90", dpuSecAcople},
        {"D0", dpuSecRecogeVierte},   {"F0", dpuSecPletina},     {"4 5", dpuUnknow},
        {"0", dpuUnknow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatosPerfil_Utilizacion_DeCodigoAntiguo(QString::fromLatin1(c.code)), c.value)
            << c.code;
}

TEST(EnumsRoutines, LegacyBeadAndSealingCodes)
{
    // "0" is a real bead code, so it must not be treated like an empty string, which gives
    // dejUnknow. Codes end at "7".
    EXPECT_EQ(DatosEstructura_Junquillos_DeCodigoAntiguo("0"), dejRectoCliparH0V90);
    EXPECT_EQ(DatosEstructura_Junquillos_DeCodigoAntiguo(" 7"), dejCurvoIGrapa45RClipar45);
    EXPECT_EQ(DatosEstructura_Junquillos_DeCodigoAntiguo("8"), dejUnknow);
    EXPECT_EQ(DatosEstructura_Junquillos_DeCodigoAntiguo(""), dejUnknow);
    EXPECT_EQ(DatosEstructura_Sellado_DeCodigoAntiguo("G"), desGoma);
    EXPECT_EQ(DatosEstructura_Sellado_DeCodigoAntiguo("S "), desSilicona);
    // Sealing codes are trimmed too but stay case-sensitive, so "s" is not silicone.
    EXPECT_EQ(DatosEstructura_Sellado_DeCodigoAntiguo("s"), desUnknow);
    EXPECT_EQ(DatosEstructura_Sellado_DeCodigoAntiguo(""), desUnknow);
}

TEST(EnumsRoutines, CutConversions)
{
    // These are all six cuts, 0 to 5, including the unknown one. A new cut has to be added here
    // and in the table below.
    const TDatosPerfil_Corte all[] = {dpcUnknow, dpc0, dpc45, dpc90, dpc9090, dpc135};
    for (TDatosPerfil_Corte c : all) {
        // dppcc45 and dppcc0 impose their cut whatever comes in, even dpcUnknow. dppccIgual and
        // the unknown mode pass the given cut through.
        EXPECT_EQ(DatosPerfil_Corte_SegunCopiarCorte(c, dppcc45), dpc45);
        EXPECT_EQ(DatosPerfil_Corte_SegunCopiarCorte(c, dppcc0), dpc0);
        EXPECT_EQ(DatosPerfil_Corte_SegunCopiarCorte(c, dppccIgual), c);
        EXPECT_EQ(DatosPerfil_Corte_SegunCopiarCorte(c, dppccUnknow), c);
        // With the flag off the 135 conversion is the identity, so callers may apply it
        // unconditionally.
        EXPECT_EQ(DatosPerfil_Corte_Aplica135(c, false), c);
    }
    // Each column is a separate conversion of the first. The swap exchanges only 0 and 90, so
    // applying it twice restores the cut. RectoA0 folds 90 and 9090 into 0 and can't be undone.
    // The 135 conversion touches only 45.
    const struct {
        TDatosPerfil_Corte in, swapped, recto, with135;
    } cases[] = {
        {dpcUnknow, dpcUnknow, dpcUnknow, dpcUnknow}, {dpc0, dpc90, dpc0, dpc0},
        {dpc45, dpc45, dpc45, dpc135},                {dpc90, dpc0, dpc0, dpc90},
        {dpc9090, dpc9090, dpc0, dpc9090},            {dpc135, dpc135, dpc135, dpc135},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatosPerfil_Corte_Intercambia0y90(c.in), c.swapped) << int(c.in);
        EXPECT_EQ(DatosPerfil_Corte_RectoA0(c.in), c.recto) << int(c.in);
        EXPECT_EQ(DatosPerfil_Corte_Aplica135(c.in, true), c.with135) << int(c.in);
    }
}

TEST(EnumsRoutines, TurnsAsDrawingRotations)
{
    // An unknown turn yields the same rotation as dpgNinguno, so unset data is treated as not
    // turned. The other three turns each have a rotation of their own.
    const struct {
        TDatosPerfil_Giro giro;
        TDwgRotation rotation;
    } cases[] = {{dpgUnknow, drNormal},
                 {dpgNinguno, drNormal},
                 {dpgHorizontal, drInvert},
                 {dpgVertical, drInvert180},
                 {dpgHorizontalVertical, drNormal180}};
    for (const auto& c : cases)
        EXPECT_EQ(DatosPerfil_Giro_ADwgRotation(c.giro), c.rotation) << int(c.giro);
}

TEST(EnumsRoutines, PrimaryAndSecondaryUses)
{
    // One enumeration holds both kinds of use: 1 to 9 are primary and 10 to 15 secondary.
    for (int u = 0; u <= dpuSecPletina; ++u) {
        const auto use = TDatosPerfil_Utilizacion(u);
        const int pri = DatosPerfil_Utilizacion_APrimaria(use);
        const int sec = DatosPerfil_Utilizacion_ASecundaria(use);
        // Exactly one half is nonzero for a known use, so a zero result also tells the caller that
        // the use belongs to the other half.
        EXPECT_EQ(pri, (u >= 1 && u <= 9) ? u : 0) << u;
        // Secondary ordinals restart at 1, hence the offset of 9: use 15 becomes secondary 6, and
        // use 10 becomes 1.
        EXPECT_EQ(sec, (u >= 10) ? u - 9 : 0) << u;
        // The texts of both halves agree with the whole.
        if (pri) {
            EXPECT_EQ(DatosPerfil_UtilizacionPrimaria_Texto(TDatosPerfil_UtilizacionPrimaria(pri), 0),
                      DatosPerfil_Utilizacion_Texto(use, 0));
        }
        if (sec) {
            // The secondary list has its own text table, so the two wordings could drift apart.
            // Comparing them here keeps them equal in the full Forma.
            EXPECT_EQ(DatosPerfil_UtilizacionSecundaria_Texto(TDatosPerfil_UtilizacionSecundaria(sec), 0),
                      DatosPerfil_Utilizacion_Texto(use, 0));
        }
    }
    EXPECT_EQ(DatosPerfil_UtilizacionPrimaria_AUtilizacion(dpupPriAcople), dpuPriAcople);
    EXPECT_EQ(DatosPerfil_UtilizacionPrimaria_AUtilizacion(dpupUnknow), dpuUnknow);
    EXPECT_EQ(DatosPerfil_UtilizacionSecundaria_AUtilizacion(dpusSecTapajuntas), dpuSecTapajuntas);
    EXPECT_EQ(DatosPerfil_UtilizacionSecundaria_AUtilizacion(dpusSecPletina), dpuSecPletina);
    // Zero has to be handled apart from the offset: adding 9 to it would give 9, which is a
    // primary use.
    EXPECT_EQ(DatosPerfil_UtilizacionSecundaria_AUtilizacion(dpusUnknow), dpuUnknow);
}

TEST(EnumsRoutines, FillingsAndArticleTypes)
{
    // Each row follows one filling through the chain: the element gives a panel type, and that
    // panel type gives both the despanel type and the article type. Information is lost on the
    // way, since deetVidrioFrailero ends as plain glass. Lamas have an article type but no
    // despanel type.
    const struct {
        TDatosEstructura_ElementoTipo element;
        TDatosEstructura_PanelTipo panel;
        TDatosEstructura_DesPanelTipo despanel;
        TDatosArticulo_TipoExtendido article;
    } cases[] = {
        {deetVidrio, deptVidrio, dedp_Vidrio, dateVidrio},
        {deetPanel, deptPanel, dedp_Panel, datePanel},
        {deetLamas, deptLamas, dedp_Unknow, dateLamas},
        {deetVidrioFrailero, deptVidrioFrailero, dedp_Vidrio, dateVidrio},
        {deetHojaOscilo, deptUnknow, dedp_Unknow, dateUnknow},
        {deetUnknow, deptUnknow, dedp_Unknow, dateUnknow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatosEstructura_ElementoTipo_APanelTipo(c.element), c.panel) << int(c.element);
        // The expected panel of the row is the input here, so a fault in the first conversion
        // doesn't hide or cause a failure in this one.
        EXPECT_EQ(DatosEstructura_PanelTipo_ADesPanelTipo(c.panel), c.despanel) << int(c.element);
        EXPECT_EQ(DatosEstructura_PanelTipo_ATipoExtendido(c.panel), c.article) << int(c.element);
    }
    // The direct route from a despanel type must give the same article type as the route from the
    // panel type above.
    EXPECT_EQ(DatosEstructura_DesPanelTipo_ATipoExtendido(dedp_Vidrio), dateVidrio);
    EXPECT_EQ(DatosEstructura_DesPanelTipo_ATipoExtendido(dedp_Panel), datePanel);
    EXPECT_EQ(DatosEstructura_DesPanelTipo_ATipoExtendido(dedp_Unknow), dateUnknow);

    EXPECT_EQ(DatosMaterialExtra_Tipo_ATipoBasico(dmetCajon), datbCajon);
    EXPECT_EQ(DatosMaterialExtra_Tipo_ATipoBasico(dmetMaterialLibre), datbMaterialLibre);
    EXPECT_EQ(DatosMaterialExtra_Tipo_ATipoBasico(dmetUnknow), datbUnknow);

    // The position is the ordinal of the supplier condition: 1 to 3 are profiles, 4 and 5
    // accessories, 6 and 7 glass, 8 and 9 panels, 10 and 11 drawers.
    const TDatosArticulo_TipoBasico byCondition[] = {
        datbUnknow,    datbPerfil, datbPerfil, datbPerfil, datbAccesorio, datbAccesorio,
        datbVidrio,    datbVidrio, datbPanel,  datbPanel,  datbCajon,     datbCajon};
    // The loop runs through ordinal 11 and the array has twelve entries. A new condition at the
    // end needs a new entry, or the index would leave the array.
    for (int v = 0; v <= dcptCajonImporte; ++v)
        EXPECT_EQ(DatosCondicionesProveedores_Tipo_ATipoBasico(TDatosCondicionesProveedores_Tipo(v)),
                  byCondition[v])
            << v;
}

TEST(EnumsRoutines, ArticleTypeFromCode)
{
    // Unlike the old use codes, article codes ignore case: "vid " and " Est" are accepted. The
    // whole code must match, so neither the prefix "VI" nor the longer "VIDR" is taken for glass.
    const struct {
        const char* code;
        TDatosArticulo_TipoExtendido value;
    } cases[] = {{"vid ", dateVidrio}, {"VID", dateVidrio}, {" Est", dateEstructura},
                 {"MAT", dateMaterialLibre}, {"", dateUnknow}, {"   ", dateUnknow},
                 {"XYZ", dateUnknow}, {"VI", dateUnknow}, {"VIDR", dateUnknow}};
    for (const auto& c : cases)
        EXPECT_EQ(DatosArticulo_TipoExtendido_DeCodigo(QString::fromLatin1(c.code)), c.value) << c.code;
    // Going to the code and back proves that no two types share one. The loop starts at 1 because
    // the unknown type has an empty code.
    for (int v = 1; v <= dateEstructura; ++v) {
        const auto t = TDatosArticulo_TipoExtendido(v);
        EXPECT_EQ(DatosArticulo_TipoExtendido_DeCodigo(DatosArticulo_TipoExtendido_Codigo(t)), t);
    }
}

TEST(EnumsRoutines, AccessoryTypeGroups)
{
    // A type is split into its group and its zero-based position there. dpatBisagraPivotante is
    // position 5 of the hinges, which start at ordinal 24, so it is type 29. Groups that stand for
    // a single type report -1 instead of a position.
    const struct {
        TDatosPerfilAccesorio_Tipo tipo;
        TDatosPerfilAccesorio_TipoMaestro maestro;
        int indice;
    } cases[] = {
        {dpatUnknow, dpatmUnknow, -1},         {dpatVarios, dpatmVarios, -1},
        {dpatUnionVarias, dpatmUnion, 0},      {dpatUnionParalela, dpatmUnion, 5},
        {dpatJuntaVarias, dpatmJunta, 0},      {dpatJuntaHojaCristal, dpatmJunta, 7},
        {dpatTapaEsquinera, dpatmTapa, 6},     {dpatRueda, dpatmRueda, -1},
        {dpatBisagraBatienteNormal, dpatmBisagra, 0}, {dpatBisagraPivotante, dpatmBisagra, 5},
        {dpatBisagraHojaSupTapa, dpatmBisagra, 19},   {dpatCierreContracierre, dpatmCierre, 4},
        {dpatTransmisionSuperior, dpatmTransmision, 0}, {dpatTransmisionPletinaCon, dpatmTransmision, 14},
        {dpatKitCorredera2Hojas, dpatmKit, 5}, {dpatTipoExtendido, dpatmTipoExtendido, -1},
    };
    for (const auto& c : cases) {
        TDatosPerfilAccesorio_TipoMaestro m = dpatmKit;
        // No row expects 99, so a call that failed to write the position would be noticed.
        int i = 99;
        DatosPerfilAccesorio_Tipo_AMaestro(c.tipo, m, i);
        EXPECT_EQ(m, c.maestro) << int(c.tipo);
        EXPECT_EQ(i, c.indice) << int(c.tipo);
    }
    // Every type round-trips through its group and position.
    for (int t = 0; t <= dpatTipoExtendido; ++t) {
        TDatosPerfilAccesorio_TipoMaestro m;
        int i;
        DatosPerfilAccesorio_Tipo_AMaestro(TDatosPerfilAccesorio_Tipo(t), m, i);
        // DeMaestro has to accept the -1 that AMaestro returns for single-type groups; otherwise
        // these types would not survive the trip.
        EXPECT_EQ(DatosPerfilAccesorio_Tipo_DeMaestro(m, i), t);
    }
    EXPECT_EQ(DatosPerfilAccesorio_Tipo_DeMaestro(dpatmBisagra, 5), dpatBisagraPivotante);
    // For a group of one type the position is ignored, so 7 still gives dpatRueda.
    EXPECT_EQ(DatosPerfilAccesorio_Tipo_DeMaestro(dpatmRueda, 7), dpatRueda);
    // The union group has positions 0 to 5. Position 6 would be ordinal 2 + 6 = 8, the first joint
    // type, so the limit check stops a value from sliding into the next group.
    EXPECT_EQ(DatosPerfilAccesorio_Tipo_DeMaestro(dpatmUnion, 6), dpatUnknow);
    EXPECT_EQ(DatosPerfilAccesorio_Tipo_DeMaestro(dpatmUnion, -1), dpatUnknow);
}

TEST(EnumsRoutines, AccessoryTypeMasks)
{
    // Each group with subtypes covers one unbroken range of type ordinals. Inserting a type in the
    // middle shifts the ranges after it. Ordinals 0, 1, 23 and 70 lie in no range, and the groups
    // without subtypes give an empty set.
    const struct {
        TDatosPerfilAccesorio_TipoMaestro maestro;
        int first, last; // -1: empty
    } cases[] = {{dpatmUnknow, -1, -1}, {dpatmVarios, -1, -1},   {dpatmUnion, 2, 7},
                 {dpatmJunta, 8, 15},   {dpatmTapa, 16, 22},     {dpatmRueda, -1, -1},
                 {dpatmBisagra, 24, 43}, {dpatmCierre, 44, 48},  {dpatmTransmision, 49, 63},
                 {dpatmKit, 64, 69},    {dpatmTipoExtendido, -1, -1}};
    for (const auto& c : cases) {
        TDatosPerfilAccesorio_Tipos tipos;
        tipos.Include(dpatTipoExtendido); // replaced, not added to
        DatosPerfilAccesorio_TipoMaestro_Tipos(c.maestro, tipos);
        // Testing all ordinals, not just those of the range, also catches members that should have
        // been left out.
        for (int t = 0; t <= dpatTipoExtendido; ++t)
            EXPECT_EQ(tipos.Contains(TDatosPerfilAccesorio_Tipo(t)), t >= c.first && t <= c.last && c.first >= 0)
                << int(c.maestro) << " " << t;
    }

    FakeCombo db(true);
    // The stored values are ordinals of the full type list, 44 to 48, not positions within the
    // group, so a selection converts straight to a type.
    DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(&db, true, dpatmCierre);
    EXPECT_EQ(db.items, QStringList({"<Todos>", "Cierre tirador", "Cierre maneta", "Cierre cerradura",
                                     "Cierre cierre", "Cierre contracierre"}));
    EXPECT_EQ(db.values, QStringList({"", "44", "45", "46", "47", "48"}));
    EXPECT_EQ(db.dropDown, 6);
    // The same combo is filled again without being cleared by the test, so this also shows that
    // the filler replaces the earlier rows. A single-type group adds no rows of its own.
    DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(&db, true, dpatmRueda);
    EXPECT_EQ(db.items, QStringList({"<Todos>"}));
    DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(&db, false, dpatmRueda);
    EXPECT_TRUE(db.items.isEmpty());
}

TEST(EnumsRoutines, PointCasePredicates)
{
    // The rows cover all thirteen cases, 0 to 12. Only dptcAcoplaPerfil uses the turn and Y. A
    // case that uses the other's utilisation also reports otros, but not the reverse: lamas and
    // frailero have otros alone.
    const struct {
        TDatosPerfilPunto_Caso caso;
        bool otroUtilizacion, girarOtro, y, otros;
    } cases[] = {
        {dptcUnknow, false, false, false, false},       {dptcAcoplaPerfil, true, true, true, true},
        {dptcAcoplaVidrioPanel, false, false, false, false}, {dptcAcoplaLamas, false, false, false, true},
        {dptcAcoplaFrailero, false, false, false, true}, {dptcAcoplaCajon, false, false, false, false},
        {dptcCorteRecto90, true, false, false, true},    {dptcCorteRecto0, true, false, false, true},
        {dptcCorteParalelo, true, false, false, true},   {dptcCorteInglete, true, false, false, true},
        {dptcVano, false, false, false, false},          {dptcComienzoCajon, false, false, false, false},
        {dptcPuntoMedio, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatosPerfilPunto_Caso_UsaOtroUtilizacion(c.caso), c.otroUtilizacion) << int(c.caso);
        EXPECT_EQ(DatosPerfilPunto_Caso_UsaGirarOtro(c.caso), c.girarOtro) << int(c.caso);
        EXPECT_EQ(DatosPerfilPunto_Caso_UsaY(c.caso), c.y) << int(c.caso);
        EXPECT_EQ(DatosPerfilPunto_Caso_UsaOtros(c.caso), c.otros) << int(c.caso);
    }
}

TEST(EnumsRoutines, DiscountModePredicates)
{
    // Rows: header mode; columns: hidden/visible for the header alone, then
    // for each line mode 0..5 when the header defers to the lines.
    for (int cab = 0; cab <= dpdqcIndicadoEnLineas; ++cab) {
        const auto qc = TDatosPtjDescuento_QueCab(cab);
        const bool oculto = cab == dpdqcUnicoOculto || cab == dpdqcVariosOcultos;
        const bool visible = cab == dpdqcUnicoVisible || cab == dpdqcVariosVisibles;
        EXPECT_EQ(DatosPtjDescuento_QueCab_EsOculto(qc), oculto) << cab;
        EXPECT_EQ(DatosPtjDescuento_QueCab_EsVisible(qc), visible) << cab;
        // Header modes 2 to 5 keep their ordinal as line modes. The others become "no discount":
        // mode 6 has no line counterpart, and mode 0 doesn't stay unknown.
        EXPECT_EQ(DatosPtjDescuento_QueCab_AQueLin(qc),
                  (cab >= 2 && cab <= 5) ? TDatosPtjDescuento_QueLin(cab) : dpdqlSinDescuento)
            << cab;
        for (int lin = 0; lin <= dpdqlVariosVisibles; ++lin) {
            const auto ql = TDatosPtjDescuento_QueLin(lin);
            const bool enLineas = cab == dpdqcIndicadoEnLineas;
            EXPECT_EQ(DatosPtjDescuento_EsOculto(qc, ql),
                      oculto || (enLineas && (lin == dpdqlUnicoOculto || lin == dpdqlVariosOcultos)));
            EXPECT_EQ(DatosPtjDescuento_EsVisible(qc, ql),
                      visible || (enLineas && (lin == dpdqlUnicoVisible || lin == dpdqlVariosVisibles)));
        }
    }
}

TEST(EnumsRoutines, GenericFillers)
{
    FakeCombo plain(false);
    // Empty texts are skipped, and the drop-down count follows the rows actually added: two, not
    // three.
    Combo_LlenaDeTextos(&plain, {"a", "", "b"});
    EXPECT_EQ(plain.items, QStringList({"a", "b"}));
    EXPECT_EQ(plain.dropDown, 2);
    // Filling from an array also clears what was there; the rows "a" and "b" are gone.
    Combo_LlenaDeArray(&plain, {"c"});
    EXPECT_EQ(plain.items, QStringList({"c"}));

    FakeCombo db(true);
    db.items << "keep";
    // The text-only filler leaves a data-aware combo untouched, since its rows would have no
    // values. The count of -1 shows that not even the drop-down size was set.
    Combo_LlenaDeTextos(&db, {"x"});
    EXPECT_EQ(db.items, QStringList({"keep"}));
    EXPECT_EQ(db.dropDown, -1);

    // A skipped empty text takes its value with it, so "tres" stays paired with "3" instead of
    // moving to "2".
    DbCombo_LlenaDeTextosYValores(&db, {"uno", "", "tres"}, {"1", "2", "3"});
    EXPECT_EQ(db.items, QStringList({"uno", "tres"}));
    EXPECT_EQ(db.values, QStringList({"1", "3"}));
    EXPECT_EQ(db.dropDown, 2);
    // Lists of different length can't be paired and raise EParamError.
    EXPECT_THROW(DbCombo_LlenaDeTextosYValores(&db, {"a", "b"}, {"1"}), EParamError);

    // The reverse mismatch is ignored as well: a plain combo given texts with values keeps its
    // earlier row.
    DbCombo_LlenaDeTextosYValores(&plain, {"z"}, {"9"});
    EXPECT_EQ(plain.items, QStringList({"c"}));
    // A null combo is accepted by both fillers and nothing is done, so callers needn't check
    // first.
    Combo_LlenaDeTextos(nullptr, {"a"});
    DbCombo_LlenaDeTextosYValores(nullptr, {"a"}, {"1"});
}

// The program-held tables: value 0 is empty in every Forma, an abbreviation
// fits its width, and a Forma an enumeration does not answer gives nothing.
TEST(EnumsRoutines, ProgramTextTables)
{
    // Counts the tables visited, so the test can't pass merely because the registry came back
    // empty or much reduced.
    int tables = 0;
    for (const detail::EnumTextos* e : detail::Enumeraciones()) {
        for (const detail::TextoForma& f : e->Programa) {
            ++tables;
            // Tables are indexed by ordinal with a slot for value 0, so the size is the last
            // ordinal plus one. A table that missed an entry would shift the texts after it. The
            // ASSERT stops before any lookup in a table of the wrong size.
            ASSERT_EQ(int(f.Textos.size()), e->Last + 1) << e->Nombre;
            EXPECT_EQ(detail::Texto(*e, 0, f.Forma), "") << e->Nombre << " Forma " << f.Forma;
            for (int v = 1; v <= e->Last; ++v) {
                const QString t = detail::Texto(*e, v, f.Forma);
                // Only positive Formas are widths. Zero and the negative short Forma have no limit
                // to check.
                if (f.Forma > 0) {
                    EXPECT_LE(t.size(), f.Forma) << e->Nombre << " " << v;
                }
                // The full Forma must name every value except 0. Short Formas may leave gaps, as
                // the accessory value dpasmIndiferente does at -1.
                if (f.Forma == 0) {
                    EXPECT_FALSE(t.isEmpty()) << e->Nombre << " " << v;
                }
            }
        }
        for (int v = 0; v <= e->Last; ++v) {
            // No enumeration in the registry answers Forma 99 or -2. The lookup must give an empty
            // text and not fall back to another Forma.
            EXPECT_EQ(detail::Texto(*e, v, 99), "") << e->Nombre;
            EXPECT_EQ(detail::Texto(*e, v, -2), "") << e->Nombre;
        }
        // One past the last ordinal must give an empty text, not read beyond the table.
        EXPECT_EQ(detail::Texto(*e, e->Last + 1, 0), "") << e->Nombre;
    }
    EXPECT_GE(tables, 50);
}
