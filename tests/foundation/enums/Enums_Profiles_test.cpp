/*
 * Checks the profile enumerations: the integer range each one accepts, the wording of each text
 * for a given Forma, and the rows its filler writes to a combo. No language is loaded, so the
 * expected strings are the ones held in the program. Value ordinals tie the parts together, since
 * the fillers list values in ordinal order from 1 and store the ordinal as the row's value in a
 * data-aware combo.
 */
#include "foundation/enums/Enums_Profiles.h"

#include "EnumsTestSupport.h"
#include "FakeCombo.h"

using namespace talvex::Datos;

TEST(EnumsProfiles, ClampsKeepTheOrdinalsOfEachEnumeration)
{
    // The number is the last valid ordinal, so it must grow with its enumeration.
    ExpectClamps({
        CLAMP_CASE(DatosPerfil_Material, 7),
        CLAMP_CASE(DatosPerfil_Utilizacion, 15),
        CLAMP_CASE(DatosPerfil_UtilizacionPrimaria, 9),
        CLAMP_CASE(DatosPerfil_UtilizacionSecundaria, 6),
        CLAMP_CASE(DatosPerfil_Giro, 4),
        CLAMP_CASE(DatosPerfil_TipoAcabado, 4),
        CLAMP_CASE(DatosPerfil_Corte, 5),
        CLAMP_CASE(DatosPerfil_Utilizacion_SiApertura, 22),
        CLAMP_CASE(DatosPerfil_Utilizacion_SiLado, 19),
        CLAMP_CASE(DatosPerfil_Utilizacion_Cortes, 15),
        CLAMP_CASE(DatosPerfilPerfil_CopiarCorte, 3),
        CLAMP_CASE(DatosPerfilPerfil_SiEmparejado, 11),
        CLAMP_CASE(DatosPerfilPerfil_SiMecanismo, 11),
        CLAMP_CASE(DatosPerfilPerfil_SiApertura, 26),
        CLAMP_CASE(DatosPerfilPerfil_SiLado, 15),
        CLAMP_CASE(DatosPerfilPerfil_SiTipoCierre, 3),
        CLAMP_CASE(DatosPerfilPerfil_SiCalidad, 3),
        CLAMP_CASE(DatosPerfilPerfil_SiCorte, 4),
    });
    // The upper bound is inclusive: 7 is still a real material and must not fall back to the
    // unknown value.
    EXPECT_EQ(DatosPerfil_Material_DeInteger(7), dpmOtros);
}

TEST(EnumsProfiles, TextsByForma)
{
    // A positive Forma is a width in characters. "VIERT/RECO" fills 10 and "VIERT/RECOGEV" fills
    // 13, while Forma 0 has no limit. A width the enumeration doesn't answer gives an empty text,
    // as 3 does for the turns, which know 2. The neutral values vary: dpgNinguno is "..." in full
    // but empty at width 2, and dpuc_Indiferente stays "..." even in the short Forma.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {DatosPerfil_Material_Texto(dpmAluminio, 0), "Alumino"},
        {DatosPerfil_Material_Texto(dpmAluminioMadera, 0), "Madera-aluminio"},
        {DatosPerfil_Utilizacion_Texto(dpuPriRecogeVierte, 0), "VIERTEAGUAS/RECOGEVAHOS"},
        {DatosPerfil_Utilizacion_Texto(dpuPriRecogeVierte, 10), "VIERT/RECO"},
        {DatosPerfil_Utilizacion_Texto(dpuPriRecogeVierte, 13), "VIERT/RECOGEV"},
        {DatosPerfil_Utilizacion_Texto(dpuSecPletina, 10), "Pletina"},
        {DatosPerfil_Utilizacion_Texto(dpuSecGuia, 0), "Guia persiana"},
        {DatosPerfil_UtilizacionSecundaria_Texto(dpusSecPletina, 0), "Pletina cremona"},
        {DatosPerfil_Giro_Texto(dpgHorizontalVertical, 2), "HV"},
        {DatosPerfil_Giro_Texto(dpgNinguno, 0), "..."},
        {DatosPerfil_Giro_Texto(dpgNinguno, 2), ""},
        {DatosPerfil_Giro_Texto(dpgVertical, 3), ""},
        {DatosPerfil_TipoAcabado_Texto(dptaMadera, 3), "Mad"},
        {DatosPerfil_Corte_Texto(dpc9090, 0), "90º-90º"},
        {DatosPerfil_Corte_Texto(dpc45, -1), ""},
        {DatosPerfil_Utilizacion_Cortes_Texto(dpuc_Indiferente, 0), "..."},
        {DatosPerfil_Utilizacion_Cortes_Texto(dpuc_Indiferente, -1), "..."},
        {DatosPerfil_Utilizacion_Cortes_Texto(dpuc_SoloH0V90, -1), "Solo H0V90"},
        {DatosPerfil_Utilizacion_SiApertura_Texto(dpusaIndiferente, 0), "..."},
        {DatosPerfil_Utilizacion_SiApertura_Texto(dpusaIndiferente, -1), ""},
        {DatosPerfil_Utilizacion_SiApertura_Texto(dpusaHojaAbiVaiven, 0), "Hoja abisagrada de vaivén"},
        {DatosPerfil_Utilizacion_SiApertura_Texto(dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12, -1),
         "H.abis. ap.int. L12 HAb1 O12"},
        {DatosPerfil_Utilizacion_SiLado_Texto(dpuslExceptoCentralManeta, -1), "Ex.cent.manet"},
        {DatosPerfilPerfil_CopiarCorte_Texto(dppccIgual, -1), "="},
        {DatosPerfilPerfil_SiEmparejado_Texto(dppseDivisorCHoja, 0), "TDivisoria con hoja"},
        {DatosPerfilPerfil_SiMecanismo_Texto(dppsmHojaBisagraOscilo2, -1), "Bisag.HoCo"},
        {DatosPerfilPerfil_SiApertura_Texto(dppsaPlegable, 0), "Acordeón"},
        {DatosPerfilPerfil_SiApertura_Texto(dppsaPlegable, -1), "Acordeon"},
        {DatosPerfilPerfil_SiApertura_Texto(dppsaBatiOsciDerSecundaria, -1), "Bat./osc. 2ª hoja der."},
        {DatosPerfilPerfil_SiLado_Texto(dppslCentralSinCierre1, -1), "Central s.cierre 1"},
        {DatosPerfilPerfil_SiTipoCierre_Texto(dppstConCerradura, -1), "Con cerrad"},
        {DatosPerfilPerfil_SiCalidad_Texto(dppsdAlta, 0), "Alta"},
        {DatosPerfilPerfil_SiCorte_Texto(dppsc4590, -1), "45-90"},
    };
    // The literals hold accents and ordinal signs as UTF-8 bytes, so they are decoded explicitly
    // before comparing. The comparison is exact, so rewording a program text means changing its
    // row too.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected)) << c.expected;
}

TEST(EnumsProfiles, FillerListsEveryValueFromOne)
{
    FakeCombo plain(false);
    // The first row, "...", is dpgNinguno with value 1. The unknown value 0 is not offered.
    DatosPerfil_Giro_LlenaCombo(&plain, false);
    EXPECT_EQ(plain.items, QStringList({"...", "Horizontal", "Vertical", "Horizontal+vertical"}));
    // A combo that isn't data-aware receives texts only, so a selection has to be mapped back by
    // row.
    EXPECT_TRUE(plain.values.isEmpty());
    EXPECT_EQ(plain.dropDown, 4);

    FakeCombo db(true);
    DatosPerfil_Utilizacion_LlenaCombo(&db, true);
    ASSERT_EQ(db.items.size(), 16);
    EXPECT_EQ(db.items.front(), "<Todos>");
    EXPECT_EQ(db.items.at(dpuSecPletina), "Pletina cremona");
    EXPECT_EQ(db.values.front(), "");
    EXPECT_EQ(db.values.at(dpuSecPletina), "15");
    DatosPerfil_Material_LlenaCombo(nullptr, true); // nothing happens
}
