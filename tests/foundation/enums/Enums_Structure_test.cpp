/*
 * Checks the enumerations that describe a structure and its elements: accepted integer ranges,
 * fixed ordinals, sets of element classes, texts for each Forma and combo filling. Expected texts
 * are the ones held in the program, as no language is loaded. Many enumerations keep 0 for the
 * unknown value, but some use it for a real choice, and those are pinned separately because a zero
 * there can't be read as missing.
 */
#include "foundation/enums/Enums_Structure.h"

#include "EnumsTestSupport.h"
#include "FakeCombo.h"

using namespace talvex::Datos;

TEST(EnumsStructure, ClampsKeepTheOrdinalsOfEachEnumeration)
{
    // The number is the last valid ordinal. JunquillosExt reaches one further than Junquillos, so
    // their ranges are not interchangeable.
    ExpectClamps({
        CLAMP_CASE(DatosEstructura_Calidad, 2),
        CLAMP_CASE(DatosEstructura_Canal16, 3),
        CLAMP_CASE(DatosEstructura_Cerradura, 2),
        CLAMP_CASE(DatosEstructura_DesPanelTipo, 2),
        CLAMP_CASE(DatosEstructura_ElementoForma, 16),
        CLAMP_CASE(DatosEstructura_ElementoTipo, 23),
        CLAMP_CASE(DatosEstructura_HojaAbisagrada, 24),
        CLAMP_CASE(DatosEstructura_HojaCorredera, 20),
        CLAMP_CASE(DatosEstructura_HojaOscilo, 4),
        CLAMP_CASE(DatosEstructura_HojaPivotante, 4),
        CLAMP_CASE(DatosEstructura_HojaVaiven, 3),
        CLAMP_CASE(DatosEstructura_Junquillos, 8),
        CLAMP_CASE(DatosEstructura_JunquillosExt, 9),
        CLAMP_CASE(DatosEstructura_JuntaCentral, 2),
        CLAMP_CASE(DatosEstructura_PanelTipo, 4),
        CLAMP_CASE(DatosEstructura_VidrioCantos, 3),
        CLAMP_CASE(DatosEstructura_Sellado, 2),
    });
}

TEST(EnumsStructure, EnumerationsWithoutUnknownValue)
{
    // Value 0 is a real choice; the six element classes make the set value 63.
    EXPECT_EQ(deqc_Ninguna, 0);
    EXPECT_EQ(deqc_Muchas, 3);
    EXPECT_EQ(deqe_Perfiles, 0);
    // The set keeps one bit per ordinal. Ordinals 0 to 5 fill six bits, 1 + 2 + 4 + 8 + 16 + 32 =
    // 63, so changing the order or number of classes would alter the meaning of a set stored as a
    // number.
    TDatosEstructura_QueElementos all;
    for (int v = deqe_Perfiles; v <= deqe_Libres; ++v)
        all.Include(TDatosEstructura_QueElemento(v));
    EXPECT_EQ(all.Bits().to_ulong(), 63u);
    // Ordinal 0 owns the lowest bit, so an empty set and a set holding only deqe_Perfiles remain
    // different.
    EXPECT_TRUE(all.Contains(deqe_Perfiles));
    // The editor modes keep their places.
    EXPECT_EQ(demgImprimirBN, 24);
    // Drawers have different ordinals in the two mode enumerations, 5 and 4, so a value can't be
    // cast from one to the other.
    EXPECT_EQ(demcCajones, 5);
    EXPECT_EQ(demdCajones, 4);
}

TEST(EnumsStructure, TextsByForma)
{
    // Each width has its own wording and isn't cut from the full text: deptLamas is "Lama" in full
    // and "Lamas" at width 6. "VidFra" fills 6 characters and "CurvoClip 90+esq" fills 16. Width
    // 16 is answered for JunquillosExt but not for Junquillos, and sealing answers 1 but not 6.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {DatosEstructura_Sellado_Texto(desGoma, 1), "G"},
        {DatosEstructura_Sellado_Texto(desSilicona, 1), "S"},
        {DatosEstructura_Sellado_Texto(desSilicona, 0), "Silicona"},
        {DatosEstructura_Sellado_Texto(desGoma, 6), ""},
        {DatosEstructura_PanelTipo_Texto(deptLamas, 0), "Lama"},
        {DatosEstructura_PanelTipo_Texto(deptLamas, 6), "Lamas"},
        {DatosEstructura_PanelTipo_Texto(deptVidrioFrailero, 6), "VidFra"},
        {DatosEstructura_DesPanelTipo_Texto(dedp_Panel, 6), "Panel"},
        {DatosEstructura_JunquillosExt_Texto(dejeReductor, 16), "Reductor"},
        {DatosEstructura_JunquillosExt_Texto(dejeCurvoClipar90, 16), "CurvoClip 90+esq"},
        {DatosEstructura_Junquillos_Texto(dejCurvoHGrapa45VClipar45, 0),
         "Curvos 45 (horiz.=grapa, vertic.=clipar)"},
        {DatosEstructura_Junquillos_Texto(dejRectoClipar45, 16), ""},
        {DatosEstructura_VidrioCantos_Texto(devcNormales, 0), "<Normal>"},
        {DatosEstructura_JuntaCentral_Texto(dejcConAngulo, 0), "Si"},
        {DatosEstructura_Canal16_Texto(dec16_IncluirDeAtornillar, 0), "Usar de atornillar"},
        {DatosEstructura_Color_Texto(deco_Guia, 0), "Cuia"},
        {DatosEstructura_Color_Texto(deco_Lineas, 0), "Lineas"},
        {DatosEstructura_Color_Texto(deco_Unknow, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected)) << c.expected;
}

TEST(EnumsStructure, FillerWithTodosOnADataAwareCombo)
{
    FakeCombo db(true);
    // Old rows are put in first to show that the filler clears both texts and values before it
    // adds its own.
    db.items << "old";
    db.values << "9";
    DatosEstructura_Calidad_LlenaCombo(&db, true);
    EXPECT_EQ(db.items, QStringList({"<Todos>", "Normal", "Alta"}));
    EXPECT_EQ(db.values, QStringList({"", "1", "2"}));
    EXPECT_EQ(db.dropDown, 3);
}
