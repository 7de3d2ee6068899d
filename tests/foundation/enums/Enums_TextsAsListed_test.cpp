// Every value of the enumerations with its ordinal and its display texts in
// each Forma, letter for letter; a Forma an enumeration does not have gives
// the empty text.
#include "foundation/enums/Enums_Routines.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace talvex::Datos;

namespace {

// Works at compile time: E is named by the caller, N is deduced from the braced list, and element
// i must convert to the integer i. For {0, 1, 3} the check fails at i = 2, because 3 != 2, so a
// skipped, repeated or swapped enumerator stops the build. A list that merely ends too early still
// passes, so an enumerator appended to an enumeration has to be appended to its list as well.
template <typename E, std::size_t N>
constexpr bool EnOrden(const E (&v)[N])
{
    // Stops at the first position whose value differs from its index, so the first entry must be 0
    // and no gap is tolerated afterwards.
    for (std::size_t i = 0; i < N; ++i)
        if (int(v[i]) != int(i))
            return false;
    // Reached when the listed values are exactly 0 to N-1 in order. This is what lets the text
    // tables be indexed by ordinal and lets the loop in CompruebaTextos build values with E(v).
    return true;
}

// One row of an expected-text table: the Forma passed to the text function and the strings it must
// return, with the position in the vector standing for the enumerator's ordinal. Rows of the same
// table need equal lengths, because CompruebaTextos takes the count from the first row and indexes
// the others with it.
struct TextosForma {
    // Compared for equality with the Forma under test, so rows can be in any order. In the tables
    // below no text under a positive Forma has more characters than that number: "VIERT/RECO" has
    // 10 under Forma 10, and "RectoClip 90 HLa" has 16 under Forma 16.
    int Forma;
    // The pointers refer to string literals, which live for the whole program, so the vector owns
    // no text. Position 0 is "" in all the tables below.
    std::vector<const char*> Textos;   // by ordinal
};

// Texto(v, f) for every value and every Forma of the table; the other Formas
// from -1 to 20 give "" for every value.
template <typename E>
void CompruebaTextos(QString (*Texto)(E, int), const char* nombre, std::initializer_list<TextosForma> formas)
{
    // The number of values comes from the first row, so the table must hold at least one row. A
    // row with 8 texts makes v run from 0 to 7.
    const int n = int(formas.begin()->Textos.size());
    // Walks 22 Formas, from -1 to 20. A row with a Forma outside this range would never be
    // reached, so the bounds must grow if a text function gains a higher or lower one.
    for (int f = -1; f <= 20; ++f) {
        // Reset for each Forma; staying null means that the table has no row for f, and the
        // expected text is then empty for all the values.
        const TextosForma* dada = nullptr;
        // A linear search without an early exit: if two rows had the same Forma, the later one
        // would be used.
        for (const TextosForma& t : formas)
            if (t.Forma == f)
                dada = &t;
        // The expected text is decoded with fromUtf8 because the literals contain accented letters
        // and signs such as º and ª. Where there is no row, QString() is expected; Qt treats a
        // null and an empty string as equal, so either one returned by Texto passes. EXPECT_EQ
        // does not abort, so one run reports all the wrong texts, and the message gives the
        // enumeration, ordinal and Forma to look up in the table.
        for (int v = 0; v < n; ++v)
            EXPECT_EQ(Texto(E(v), f), dada ? QString::fromUtf8(dada->Textos[v]) : QString())
                << nombre << " " << v << " Forma " << f;
    }
}


// Fixes the ordinals 0 to 7 that index the row of DatosPerfil_Material_Texto in the test. Moving
// an enumerator breaks the build here, before any text can be compared with the wrong entry.
static_assert(EnOrden<TDatosPerfil_Material>({dpmUnknow, dpmAluminio, dpmHierro, dpmAcero, dpmPVC, dpmMadera,
    dpmAluminioMadera, dpmOtros}));
// Ordinals 1 to 9 are the Pri values and 10 to 15 the Sec values. The text table relies on that
// split, with the first group in capitals and the second in lower case.
static_assert(EnOrden<TDatosPerfil_Utilizacion>({dpuUnknow, dpuPriPrecerco, dpuPriTapajuntas, dpuPriGuia,
    dpuPriRecogeVierte, dpuPriCerco, dpuPriDivisor, dpuPriHoja, dpuPriJunquillo, dpuPriAcople,
    dpuSecTapajuntas, dpuSecGuia, dpuSecRecogeVierte, dpuSecAcople, dpuSecInversora, dpuSecPletina}));
// Has the same ordinals as the Pri part of TDatosPerfil_Utilizacion: dpupPriCerco and dpuPriCerco
// are both 5.
static_assert(EnOrden<TDatosPerfil_UtilizacionPrimaria>({dpupUnknow, dpupPriPrecerco, dpupPriTapajuntas,
    dpupPriGuia, dpupPriRecogeVierte, dpupPriCerco, dpupPriDivisor, dpupPriHoja, dpupPriJunquillo,
    dpupPriAcople}));
// Follows the order of the Sec part of TDatosPerfil_Utilizacion but starts at 1, so the two differ
// by 9: dpusSecInversora is 5 and dpuSecInversora is 14.
static_assert(EnOrden<TDatosPerfil_UtilizacionSecundaria>({dpusUnknow, dpusSecTapajuntas, dpusSecGuia,
    dpusSecRecogeVierte, dpusSecAcople, dpusSecInversora, dpusSecPletina}));
static_assert(EnOrden<TDatosPerfil_Giro>({dpgUnknow, dpgNinguno, dpgHorizontal, dpgVertical,
    dpgHorizontalVertical}));
static_assert(EnOrden<TDatosPerfil_TipoAcabado>({dptaUnknow, dptaNormal, dptaInterno, dptaExterno, dptaMadera}));
// The number in the name is not the ordinal: dpc45 is 2, dpc90 is 3 and dpc135 is 5. Converting an
// angle directly to this type would give the wrong value.
static_assert(EnOrden<TDatosPerfil_Corte>({dpcUnknow, dpc0, dpc45, dpc90, dpc9090, dpc135}));
// From 5 to 20 the values come in pairs, the odd one Int and the following even one Ext: 9 is
// Int_Lat1234 and 10 is Ext_Lat1234. The Ext names carry no Osc part, so 5 ends in Hor_Ple_Osc12
// while its partner 6 ends in Hor_Ple.
static_assert(EnOrden<TDatosPerfil_Utilizacion_SiApertura>({dpusaUnknow, dpusaIndiferente, dpusaHojaCorredera,
    dpusaHojaAbisagrada, dpusaHojaAbiBatiente, dpusaHojaAbiBatienteInt_Lat1234_Hor_Ple_Osc12,
    dpusaHojaAbiBatienteExt_Lat1234_Hor_Ple, dpusaHojaAbiBatienteInt_Lat1234_Hor,
    dpusaHojaAbiBatienteExt_Lat1234_Hor, dpusaHojaAbiBatienteInt_Lat1234, dpusaHojaAbiBatienteExt_Lat1234,
    dpusaHojaAbiBatienteInt_Lat12_Hor_Osc12, dpusaHojaAbiBatienteExt_Lat12_Hor,
    dpusaHojaAbiBatienteInt_Lat12_HAb_Osc12, dpusaHojaAbiBatienteExt_Lat12_HAb, dpusaHojaAbiBatienteInt_Lat12,
    dpusaHojaAbiBatienteExt_Lat12, dpusaHojaAbiBatienteInt_Lat1_Hor_Osc1, dpusaHojaAbiBatienteExt_Lat1_Hor,
    dpusaHojaAbiBatienteInt_Ple, dpusaHojaAbiBatienteExt_Ple, dpusaHojaAbiPivotante, dpusaHojaAbiVaiven}));
// The Excepto values do not repeat the order of the Central ones. Central runs ConCierre 12,
// SinCierre 13, Inversora 14, Maneta 15, whereas Excepto runs Inversora 16, Maneta 17, ConCierre
// 18, SinCierre 19, so no fixed offset leads from one group to the other.
static_assert(EnOrden<TDatosPerfil_Utilizacion_SiLado>({dpuslUnknow, dpuslIndiferente, dpuslHorizontal,
    dpuslVertical, dpuslSuperior, dpuslInferior, dpuslIzquierdo, dpuslDerecho, dpuslLateral,
    dpuslLateralHorizontal, dpuslLateralVertical, dpuslCentral, dpuslCentralConCierre, dpuslCentralSinCierre,
    dpuslCentralInversora, dpuslCentralManeta, dpuslExceptoCentralInversora, dpuslExceptoCentralManeta,
    dpuslExceptoCentralConCierre, dpuslExceptoCentralSinCierre}));
// The Solo values repeat the order of the Preferible ones 7 places later: dpuc_Preferible45 is 2
// and dpuc_Solo45 is 9, dpuc_PreferibleH0V90 is 8 and dpuc_SoloH0V90 is 15.
static_assert(EnOrden<TDatosPerfil_Utilizacion_Cortes>({dpuc_Unknow, dpuc_Indiferente, dpuc_Preferible45,
    dpuc_Preferible0o90, dpuc_Preferible0, dpuc_Preferible90, dpuc_Preferible9090, dpuc_PreferibleH90V0,
    dpuc_PreferibleH0V90, dpuc_Solo45, dpuc_Solo0o90, dpuc_Solo0, dpuc_Solo90, dpuc_Solo9090, dpuc_SoloH90V0,
    dpuc_SoloH0V90}));
static_assert(EnOrden<TDatosPerfilPerfil_CopiarCorte>({dppccUnknow, dppccIgual, dppcc0, dppcc45}));
// The order inside a pair counts: dppseCercoCHoja is 4 and dppseHojaCCerco is 5, with different
// texts. The Divisor pairs, 9 to 11, exist with Divisor first and have no reversed counterpart.
static_assert(EnOrden<TDatosPerfilPerfil_SiEmparejado>({dppseUnknow, dppseIndiferente, dppseCercoCPrecerco,
    dppseCercoCJunquillo, dppseCercoCHoja, dppseHojaCCerco, dppseHojaCJunquillo, dppseJunquilloCCerco,
    dppseJunquilloCHoja, dppseDivisorCJunquillo, dppseDivisorCHoja, dppseDivisorCCerco}));
static_assert(EnOrden<TDatosPerfilPerfil_SiMecanismo>({dppsmUnknow, dppsmIndiferente, dppsmHojaBisagraCCerco,
    dppsmHojaBisagraCHoja, dppsmCercoBisagra, dppsmHojaManeta, dppsmHojaContramaneta, dppsmCercoContramaneta,
    dppsmHojaBisagraOscilo, dppsmHojaBisagraOscilo2, dppsmHojaMecanismoOscilo, dppsmHojaInversora}));
// The Oscilo block, 12 to 20, mirrors the Batiente block, 3 to 11, at a distance of 9:
// dppsaBatienteIzq is 6 and dppsaOsciloIzq is 15. The combined BatiOsci values, 21 to 23, exist
// for Secundaria alone.
static_assert(EnOrden<TDatosPerfilPerfil_SiApertura>({dppsaUnknow, dppsaIndiferente, dppsaCorredera,
    dppsaBatiente, dppsaBatientePrimaria, dppsaBatienteSecundaria, dppsaBatienteIzq, dppsaBatienteIzqPrimaria,
    dppsaBatienteIzqSecundaria, dppsaBatienteDer, dppsaBatienteDerPrimaria, dppsaBatienteDerSecundaria,
    dppsaOscilo, dppsaOsciloPrimaria, dppsaOsciloSecundaria, dppsaOsciloIzq, dppsaOsciloIzqPrimaria,
    dppsaOsciloIzqSecundaria, dppsaOsciloDer, dppsaOsciloDerPrimaria, dppsaOsciloDerSecundaria,
    dppsaBatiOsciSecundaria, dppsaBatiOsciIzqSecundaria, dppsaBatiOsciDerSecundaria, dppsaPivotante,
    dppsaVaiven, dppsaPlegable}));
// Agrees with TDatosPerfil_Utilizacion_SiLado from 0 to 13 and then diverges: 14 is
// dppslCentralConCierre1 here but dpuslCentralInversora there. A cast between the two types
// changes the meaning from 14 upwards.
static_assert(EnOrden<TDatosPerfilPerfil_SiLado>({dppslUnknow, dppslIndiferente, dppslHorizontal,
    dppslVertical, dppslSuperior, dppslInferior, dppslIzquierdo, dppslDerecho, dppslLateral,
    dppslLateralHorizontal, dppslLateralVertical, dppslCentral, dppslCentralConCierre, dppslCentralSinCierre,
    dppslCentralConCierre1, dppslCentralSinCierre1}));
static_assert(EnOrden<TDatosPerfilPerfil_SiTipoCierre>({dppstUnknow, dppstIndiferente, dppstConCerradura,
    dppstSinCerradura}));
static_assert(EnOrden<TDatosPerfilPerfil_SiCalidad>({dppsdUnknow, dppsdIndiferente, dppsdNormal, dppsdAlta}));
// Here 90-90 comes first, at 2, and 45-45 follows at 3, the reverse of TDatosPerfil_Corte, where
// dpc45 precedes dpc90.
static_assert(EnOrden<TDatosPerfilPerfil_SiCorte>({dppscUnknow, dppscIndiferente, dppsc9090, dppsc4545,
    dppsc4590}));
// Has no Indiferente entry, so 1 is already a concrete kind, dpatmVarios. In the Si enumerations
// with an Indiferente value, that value occupies 1.
static_assert(EnOrden<TDatosPerfilAccesorio_TipoMaestro>({dpatmUnknow, dpatmVarios, dpatmUnion, dpatmJunta,
    dpatmTapa, dpatmRueda, dpatmBisagra, dpatmCierre, dpatmTransmision, dpatmKit, dpatmTipoExtendido}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiEmparejado>({dpaseUnknow, dpaseIndiferente,
    dpaseCercoConPrecerco, dpaseCercoODConVidrio, dpaseCercoODConHoja, dpaseHojaConCercoOD,
    dpaseHojaConVidrio, dpaseCercoConHojaRecta, dpaseCercoConHojaInglete, dpaseHojasConCercoRecto,
    dpaseHojasConCercoInglete}));
// Ordinals 2 to 9 are the BisagraHoCe group, with the general value at 2 and its variants after
// it. The same layout recurs with ManetaHoja at 12 before Lateral and Central, and MecanismoOscilo
// at 17 before Izq and Der.
static_assert(EnOrden<TDatosPerfilAccesorio_SiMecanismo>({dpasmUnknow, dpasmIndiferente, dpasmBisagraHoCe,
    dpasmBisagraHoCeNormal, dpasmBisagraHoCeMasDe2, dpasmBisagraHoCeOscilo1, dpasmBisagraHoCeOscilo2,
    dpasmBisagraHoCePivotante, dpasmBisagraHoCeVaiven, dpasmBisagraHoCePlegable, dpasmBisagraHojaHoja,
    dpasmContrabisagraCerco, dpasmManetaHoja, dpasmManetaHojaLateral, dpasmManetaHojaCentral,
    dpasmContramanetaHoja, dpasmContramanetaCerco, dpasmMecanismoOscilo, dpasmMecanismoOsciloIzq,
    dpasmMecanismoOsciloDer, dpasmInversora}));
// Values 2 and 3 match dec16_IncluirDeAtornillar and dec16_IncluirDePletina of
// TDatosEstructura_Canal16, but 1 does not: it is dpascIndiferente here and dec16_NoIncluir there.
// The value 4, dpascAmbos, has no counterpart in that type.
static_assert(EnOrden<TDatosPerfilAccesorio_SiCanal16>({dpascUnknow, dpascIndiferente, dpascAtornillar,
    dpascDePletina, dpascAmbos}));
// The Osc block, 16 to 24, repeats the Lat block, 4 to 12, at a distance of 12: Lat_Izq is 7 and
// Osc_Izq is 19. The numbering is not that of TDatosPerfilPerfil_SiApertura, because AbiBatiente
// has its own value 3 before Lat, and Hor takes 13 to 15.
static_assert(EnOrden<TDatosPerfilAccesorio_SiApertura>({dpasaUnknow, dpasaIndiferente, dpasaCorredera,
    dpasaAbiBatiente, dpasaAbiBatiente_Lat, dpasaAbiBatiente_Lat_Primaria, dpasaAbiBatiente_Lat_Secundaria,
    dpasaAbiBatiente_Lat_Izq, dpasaAbiBatiente_Lat_IzqPrimaria, dpasaAbiBatiente_Lat_IzqSecundaria,
    dpasaAbiBatiente_Lat_Der, dpasaAbiBatiente_Lat_DerPrimaria, dpasaAbiBatiente_Lat_DerSecundaria,
    dpasaAbiBatiente_Hor, dpasaAbiBatiente_Hor_Abajo, dpasaAbiBatiente_Hor_Arriba, dpasaAbiBatiente_Osc,
    dpasaAbiBatiente_Osc_Primaria, dpasaAbiBatiente_Osc_Secundaria, dpasaAbiBatiente_Osc_Izq,
    dpasaAbiBatiente_Osc_IzqPrimaria, dpasaAbiBatiente_Osc_IzqSecundaria, dpasaAbiBatiente_Osc_Der,
    dpasaAbiBatiente_Osc_DerPrimaria, dpasaAbiBatiente_Osc_DerSecundaria, dpasaAbiBatiente_LatUOsc_Secundaria,
    dpasaAbiBatiente_LatUOsc_SecundariaIzq, dpasaAbiBatiente_LatUOsc_SecundariaDer, dpasaAbiBatiente_Ple,
    dpasaAbiPivotante, dpasaAbiVaiven}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiXUnidades>({dpasxUnknow, dpasxIndiferente,
    dpasxCadaCorte90Perfil, dpasxCadaCorte90PerfilSimilar, dpasxCadaCorte45Comun, dpasxCadaUnionHojas}));
static_assert(EnOrden<TDatosPerfilPunto_Caso>({dptcUnknow, dptcAcoplaPerfil, dptcAcoplaVidrioPanel,
    dptcAcoplaLamas, dptcAcoplaFrailero, dptcAcoplaCajon, dptcCorteRecto90, dptcCorteRecto0,
    dptcCorteParalelo, dptcCorteInglete, dptcVano, dptcComienzoCajon, dptcPuntoMedio}));
// The favourable value dptrOk sits at 1, directly after Unknow, and the remaining cases fill 2 to
// 15. A comparison with 0 therefore does not separate Ok from the other cases.
static_assert(EnOrden<TDatosPerfilPunto_Recomendado>({dptrUnknow, dptrOk, dptrTapajuntasManipulado,
    dptrTapajuntasSuelto, dptrJunquilloExterno, dptrPocoapoyoCercoCerco, dptrPocoApoyoGuiaCerco,
    dptrGuiaRompeRoturaSiEntra, dptrGuiaRompeRotura, dptrGuiaSuelta, dptrEsquineroRompeRotura,
    dptrUnionRompeRotura, dptrUnionSuelta, dptrHojaTravesanoNoExacto, dptrCercoTravesanoNoExacto,
    dptrTapajuntasRompeRotura}));
// Shares 0 to 7 with the two other SiLado enumerations, but 8 is dptslAntesCercoORecoge here and
// Lateral in those.
static_assert(EnOrden<TDatosPerfilPunto_SiLado>({dptslUnknow, dptslIndiferente, dptslHorizontal,
    dptslVertical, dptslSuperior, dptslInferior, dptslIzquierdo, dptslDerecho, dptslAntesCercoORecoge,
    dptslAntesGuia}));
// Is numbered independently of TDatosPerfilAccesorio_TipoMaestro even where the names agree:
// datKit is 2 and dpatmKit is 9, datBisagra is 15 and dpatmBisagra is 6.
static_assert(EnOrden<TDatosAccesorio_Tipo>({datUnknow, datVarios, datKit, datPack, datAnclaje, datUnionAOtro,
    datEscuadraUnion, datEscuadraAlineamiento, datSoporte, datTransmision, datTapa, datJunta, datCierre,
    datCerradura, datRueda, datBisagra, datTirador, datManeta, datVentilacion, datDesague}));
// The concrete values start at 1, one lower than in the matching conditions dppsd and dpasd, which
// keep 1 for Indiferente: deca_Alta is 2, dpasdAlta is 3. Cerradura, JuntaCentral and Sellado
// below have the same shift against their dpast, dpasj and dpass conditions.
static_assert(EnOrden<TDatosEstructura_Calidad>({deca_Unknow, deca_Normal, deca_Alta}));
static_assert(EnOrden<TDatosEstructura_Canal16>({dec16_Unknow, dec16_NoIncluir, dec16_IncluirDeAtornillar,
    dec16_IncluirDePletina}));
static_assert(EnOrden<TDatosEstructura_Cerradura>({dece_Unknow, dece_ConCerradura, dece_SinCerradura}));
static_assert(EnOrden<TDatosEstructura_JuntaCentral>({dejcUnknow, dejcConAngulo, dejcSinAngulo}));
static_assert(EnOrden<TDatosEstructura_Sellado>({desUnknow, desGoma, desSilicona}));
static_assert(EnOrden<TDatosEstructura_VidrioCantos>({devcUnknow, devcNormales, devcPulidos, devcBiselados}));
static_assert(EnOrden<TDatosEstructura_Junquillos>({dejUnknow, dejRectoCliparH0V90, dejRectoCliparH90V0,
    dejRectoClipar90, dejRectoClipar45, dejCurvoClipar90, dejCurvoGrapa45, dejCurvoHGrapa45VClipar45,
    dejCurvoIGrapa45RClipar45}));
// Extends TDatosEstructura_Junquillos: 0 to 8 have the same meaning in both, and dejeReductor is
// added at 9. A value inserted before 9 in one of them would have to be inserted in the other to
// keep that match.
static_assert(EnOrden<TDatosEstructura_JunquillosExt>({dejeUnknow, dejeRectoCliparH0V90, dejeRectoCliparH90V0,
    dejeRectoClipar90, dejeRectoClipar45, dejeCurvoClipar90, dejeCurvoGrapa45, dejeCurvoHGrapa45VClipar45,
    dejeCurvoIGrapa45RClipar45, dejeReductor}));
// The order is not that of TDatosPerfil_Utilizacion: deco_Divisor is 17 and comes after deco_Hoja
// at 14, whereas dpuPriDivisor is 6 and comes before dpuPriHoja at 7.
static_assert(EnOrden<TDatosEstructura_Color>({deco_Unknow, deco_Fondo, deco_SelectedFondo, deco_Muros,
    deco_Cajon, deco_Panel, deco_Vidrio, deco_Lamas, deco_Frailero, deco_Precerco, deco_Tapajuntas, deco_Guia,
    deco_RecogeVierte, deco_Cerco, deco_Hoja, deco_Junquillo, deco_Acople, deco_Divisor, deco_Barrotillo,
    deco_Herrajes, deco_CotasFondo, deco_CotasTexto, deco_Lineas}));
static_assert(EnOrden<TDatosEstructura_PanelTipo>({deptUnknow, deptVidrio, deptPanel, deptLamas,
    deptVidrioFrailero}));
// Keeps Vidrio at 1 and Panel at 2, as in TDatosEstructura_PanelTipo, and stops there.
static_assert(EnOrden<TDatosEstructura_DesPanelTipo>({dedp_Unknow, dedp_Vidrio, dedp_Panel}));
// Ordinals 0 to 7 coincide with TDatosArticulo_TipoBasico, and 0 to 6 also with
// TDatosMaterialExtra_Tipo, for example Vidrio at 4 in all three. The values from
// dateTablaJunquillos, 8, onwards exist in this type alone.
static_assert(EnOrden<TDatosArticulo_TipoExtendido>({dateUnknow, dateMaterialLibre, datePerfil, dateAccesorio,
    dateVidrio, datePanel, dateCajon, dateBarrotillo, dateTablaJunquillos, dateLamas, dateFrailero,
    dateEstructura}));
// Perfil has three values, 1 to 3, and the other materials two. From 4 on, even ordinals are
// Descuento and odd ones Importe, as with 6 and 7 for Vidrio; the rule does not hold for Perfil,
// where Descuento is 1.
static_assert(EnOrden<TDatosCondicionesProveedores_Tipo>({dcptUnknow, dcptPerfilDescuento, dcptPerfilImporte,
    dcptPerfilMedida, dcptAccesorioDescuento, dcptAccesorioImporte, dcptVidrioDescuento, dcptVidrioImporte,
    dcptPanelDescuento, dcptPanelImporte, dcptCajonDescuento, dcptCajonImporte}));
static_assert(EnOrden<TDatosImpreso_Color>({dic_Unknow, dic_BN, dic_Gris, dic_Color}));
// Fondo and Texto have the same six places, so dicc_FondoGrupo at 6 corresponds to dicc_TextoGrupo
// at 12. Etiqueta, TextoRes and EtiquetaRes have three places each, starting at 13, 16 and 19,
// with no entry for Ventanilla, Columnas or Grupo.
static_assert(EnOrden<TDatosImpreso_ColorCual>({dicc_Unknow, dicc_Fondo, dicc_FondoCabeceraCla,
    dicc_FondoCabeceraOsc, dicc_FondoVentanilla, dicc_FondoColumnas, dicc_FondoGrupo, dicc_Texto,
    dicc_TextoCabeceraCla, dicc_TextoCabeceraOsc, dicc_TextoVentanilla, dicc_TextoColumnas, dicc_TextoGrupo,
    dicc_Etiqueta, dicc_EtiquetaCabeceraCla, dicc_EtiquetaCabeceraOsc, dicc_TextoRes,
    dicc_TextoResCabeceraCla, dicc_TextoResCabeceraOsc, dicc_EtiquetaRes, dicc_EtiquetaResCabeceraCla,
    dicc_EtiquetaResCabeceraOsc, dicc_Lineas, dicc_LineasAtenu, dicc_LineasAtenuCabeceraCla,
    dicc_LineasAtenuCabeceraOsc, dicc_LineasAtenuColumnas}));
// Con and Sin are 2 and 3 here because 1 is Indiferente; in TDatosEstructura_Cerradura they are 1
// and 2. Comparing the raw integers would match dece_SinCerradura with dpastConCerradura.
static_assert(EnOrden<TDatosPerfilAccesorio_SiTipoCierre>({dpastUnknow, dpastIndiferente, dpastConCerradura,
    dpastSinCerradura}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiSellado>({dpassUnknow, dpassIndiferente, dpassSelladoGoma,
    dpassSelladoSilicona}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiJuntaCentral>({dpasjUnknow, dpasjIndiferente, dpasjConAngulo,
    dpasjSinAngulo}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiCalidad>({dpasdUnknow, dpasdIndiferente, dpasdNormal, dpasdAlta}));
static_assert(EnOrden<TDatosPerfilAccesorio_SiMicroventilacion>({dpasvUnknow, dpasvIndiferente,
    dpasvConMicroventilacion, dpasvSinMicroventilacion}));
// The Hoja kinds are contiguous from 12 to 17, and the fillings from 19 to 22 keep the order of
// TDatosEstructura_PanelTipo, 18 higher: deptLamas is 3 and deetLamas is 21.
static_assert(EnOrden<TDatosEstructura_ElementoTipo>({deetUnknow, deetModulosDivisor, deetModulosCajon,
    deetModulosTapajuntas, deetModulosPrecerco, deetHueco, deetCajon, deetGuia, deetTapajuntas,
    deetRecogeVierte, deetCerco, deetDivisor, deetHojaCorredera, deetHojaAbisagrada, deetHojaOscilo,
    deetHojaPivotante, deetHojaVaiven, deetHojaPlegable, deetJunquillo, deetVidrio, deetPanel, deetLamas,
    deetVidrioFrailero, deetAcople}));
// Relleno to DivisorH, 3 to 16, follow the same order as the insert modes of
// TDatosEstructura_ModoGrafico, one place higher: deef_LadosLTR is 5 and demgDisInsLadosLTR is 4,
// deef_DivisorH is 16 and demgDisInsSeparadorH is 15.
static_assert(EnOrden<TDatosEstructura_ElementoForma>({deef_Unknow, deef_Irregular, deef_Hueco, deef_Relleno,
    deef_Recuadro, deef_LadosLTR, deef_LadosLBR, deef_LadosTLB, deef_LadosTRB, deef_LadosLR, deef_LadosTB,
    deef_LadoL, deef_LadoT, deef_LadoR, deef_LadoB, deef_DivisorV, deef_DivisorH}));
// For one Hoja, each Ext value is its Int value plus 4: IntIzq is 1, ExtIzq is 5. For several, the
// digit at the end of the name counts down, so deha2HojasInt2 is 9 and deha2HojasInt1 is 10;
// listing them in ascending digit order would fail this check.
static_assert(EnOrden<TDatosEstructura_HojaAbisagrada>({dehaUnknow, deha1HojaIntIzq, deha1HojaIntDer,
    deha1HojaIntAba, deha1HojaIntArr, deha1HojaExtIzq, deha1HojaExtDer, deha1HojaExtAba, deha1HojaExtArr,
    deha2HojasInt2, deha2HojasInt1, deha2HojasExt2, deha2HojasExt1, deha3HojasInt3, deha3HojasInt2I,
    deha3HojasInt2D, deha3HojasInt1, deha3HojasExt3, deha3HojasExt2I, deha3HojasExt2D, deha3HojasExt1,
    deha4HojasInt3, deha4HojasInt2, deha4HojasExt3, deha4HojasExt2}));
// In the multi-track names the letters after Hojas number as many as the leaves: EII for 3, EIIE
// for 4, EMIIME for 6. A digit after them distinguishes values with the same arrangement, the
// higher digit first: EIIE3 is 9 and EIIE2 is 10.
static_assert(EnOrden<TDatosEstructura_HojaCorredera>({dehcUnknow, dehc2Carriles2HojasEI,
    dehc2Carriles2HojasIE, dehc2Carriles3HojasIEI, dehc2Carriles3HojasEIE, dehc2Carriles3HojasEII3,
    dehc2Carriles3HojasEII2, dehc2Carriles3HojasIIE2, dehc2Carriles3HojasIIE1, dehc2Carriles4HojasEIIE3,
    dehc2Carriles4HojasEIIE2, dehc2Carriles4HojasIEEI3, dehc2Carriles4HojasIEEI2, dehc3Carriles3HojasEMI,
    dehc3Carriles3HojasIME, dehc3Carriles6HojasEMIIME4, dehc3Carriles6HojasEMIIME3,
    dehc3Carriles6HojasIMEEMI4, dehc3Carriles6HojasIMEEMI3, dehc1CarrilFijoYHoja, dehc1CarrilHojaYFijo}));
static_assert(EnOrden<TDatosEstructura_HojaOscilo>({dehoUnknow, deho1HojaIzq, deho1HojaDer, deho2Hojas2,
    deho2Hojas1}));
static_assert(EnOrden<TDatosEstructura_HojaPivotante>({dehpUnknow, dehp1HojaIzq, dehp1HojaDer, dehp1HojaAba,
    dehp1HojaArr}));
static_assert(EnOrden<TDatosEstructura_HojaVaiven>({dehvUnknow, dehv1HojaIzq, dehv1HojaDer, dehv2Hojas}));
// The Dis modes occupy 1 to 18, the Con modes 19 to 22 and the two print modes 23 and 24. A new
// Dis mode placed inside its group would move all the later ordinals and fail this check.
static_assert(EnOrden<TDatosEstructura_ModoGrafico>({demgUnknow, demgDisMostrar, demgDisInsRelleno,
    demgDisInsRecuadro, demgDisInsLadosLTR, demgDisInsLadosLBR, demgDisInsLadosTLB, demgDisInsLadosTRB,
    demgDisInsLadosLR, demgDisInsLadosTB, demgDisInsLadoL, demgDisInsLadoT, demgDisInsLadoR, demgDisInsLadoB,
    demgDisInsSeparadorV, demgDisInsSeparadorH, demgDisVerCotas, demgDisModCotas, demgDisSuprimir,
    demgConMostrar, demgConModificar, demgConSuprimir, demgConInsertar, demgImprimir, demgImprimirBN}));
// Perfiles takes two values here, so the following ones are one higher than in
// TDatosEstructura_ModoDespiece: demcAccesorios is 3 and demdAccesorios is 2.
static_assert(EnOrden<TDatosEstructura_ModoContenidos>({demcUnknow, demcPerfiles1, demcPerfiles2,
    demcAccesorios, demcPaneles, demcCajones}));
static_assert(EnOrden<TDatosEstructura_ModoDespiece>({demdUnknow, demdPerfiles, demdAccesorios, demdPaneles,
    demdCajones}));
// Has no Unknow: 0 is deqc_Ninguna, a real choice. TDatosEstructura_QueElemento is built the same
// way, with deqe_Perfiles at 0, so a zero-initialised variable of either type already holds a
// usable value.
static_assert(EnOrden<TDatosEstructura_QueCotas>({deqc_Ninguna, deqc_Pocas, deqc_Medio, deqc_Muchas}));
static_assert(EnOrden<TDatosEstructura_QueElemento>({deqe_Perfiles, deqe_Accesorios, deqe_Paneles,
    deqe_Vidrios, deqe_Cajones, deqe_Libres}));
static_assert(EnOrden<TDatosDiario>({dd_Unknow, dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas}));
// Repeats TDatosDiario from 0 to 4 and adds Estructuras at 5. TDatosDiarioCabOConfiguracion does
// the same but has Configuracion at 5, so 5 cannot be carried from one type to the other.
static_assert(EnOrden<TDatosDiarioLinOEstructura>({ddloe_Unknow, ddloe_Presupuestos, ddloe_Pedidos,
    ddloe_Albaranes, ddloe_Facturas, ddloe_Estructuras}));
// The Cab values 1 to 4 match TDatosDiario, and the Lin values are 4 higher: Pedidos_Cab is 2 and
// Pedidos_Lin is 6. Clientes, at 9, has no Cab/Lin pair.
static_assert(EnOrden<TDatosDiarioCabLinOCliente>({ddcloc_Unknow, ddcloc_Presupuestos_Cab, ddcloc_Pedidos_Cab,
    ddcloc_Albaranes_Cab, ddcloc_Facturas_Cab, ddcloc_Presupuestos_Lin, ddcloc_Pedidos_Lin,
    ddcloc_Albaranes_Lin, ddcloc_Facturas_Lin, ddcloc_Clientes}));
static_assert(EnOrden<TDatosDiarioCabOConfiguracion>({ddcoc_Unknow, ddcoc_Presupuestos, ddcoc_Pedidos,
    ddcoc_Albaranes, ddcoc_Facturas, ddcoc_Configuracion}));
static_assert(EnOrden<TDatosTipoLinea>({dtlUnknow, dtlNormal, dtlConcepto, dtlMateriales, dtlDespunte,
    dtlOfertas}));
static_assert(EnOrden<TDatosDocumentoPrioridad>({dpdUnknow, dpdBaja, dpdMedia, dpdAlta}));
static_assert(EnOrden<TDatosDocumentoEstado>({dedUnknow, dedNoValido, dedPendiente, dedNoPendiente, dedServido}));
static_assert(EnOrden<TDatosArticulo_TipoBasico>({datbUnknow, datbMaterialLibre, datbPerfil, datbAccesorio,
    datbVidrio, datbPanel, datbCajon, datbBarrotillo}));
// Ok is 3 here, between daeSinStock at 2 and daeTodaViaNoDisponible at 4, so neither a test for
// nonzero nor one for "at least Ok" selects just the available state.
static_assert(EnOrden<TDatosArticulo_Estado>({daeUnknow, daeDesaparecido, daeSinStock, daeOk,
    daeTodaViaNoDisponible}));
static_assert(EnOrden<TDatosMaterialExtra_Tipo>({dmetUnknow, dmetMaterialLibre, dmetPerfil, dmetAccesorio,
    dmetVidrio, dmetPanel, dmetCajon}));
static_assert(EnOrden<TDatosPtjBeneficio_Que>({dpbqUnknow, dpbqUnico, dpbqVarios}));
static_assert(EnOrden<TDatosPtjBeneficio_Detalle>({dpbdUnknow, dpbdUnPorcentaje, dpbdDosPorcentajes}));
static_assert(EnOrden<TDatosPtjDescuento_Detalle>({dpddUnknow, dpddSimple, dpddDetallado}));
static_assert(EnOrden<TDatosDptPerfiles_Que>({ddpqUnknow, ddpqPorcentajeFijo, ddpqOptimizacion}));
static_assert(EnOrden<TDatosDptOfertas_Que>({ddoqUnknow, ddoqNoIncluir, ddoqCalcularlas}));
static_assert(EnOrden<TDatosManoObra_Detalle>({dmodtUnknow, dmodtSimple, dmodtDetallado}));
static_assert(EnOrden<TDatosManoObra_Donde>({dmodUnknow, dmodEnCabecera, dmodEnLineas}));
static_assert(EnOrden<TDatosManoObra_Como>({dmocUnknow, dmocPorHora, dmocPorMetro}));
static_assert(EnOrden<TDatosManoObra_Lados>({dmolUnknow, dmolTodos, dmolExceptoAbajo}));
static_assert(EnOrden<TDatosEmpresaLogo_Tamanyo>({deltUnknow, deltPequenyo, deltMediano, deltGrande}));

} // namespace

// Makes one independent call per text function, and the failures are non-fatal, so a wrong table
// does not hide the following ones. E is deduced from the function pointer; the name string is
// used in failure messages alone. A new enumerator needs its text in all the rows of its table and
// its place in the EnOrden list above.
TEST(EnumTextsAsListed, EveryValueInEveryForma)
{
    // The single row for Forma 0 also states that -1 and 1 to 20 return nothing: 8 values by 22
    // Formas make 176 comparisons, of which 8 use the row.
    CompruebaTextos(&DatosPerfil_Material_Texto, "TDatosPerfil_Material",
                    {
         {0, {"", "Alumino", "Hierro", "Acero", "PVC", "Madera", "Madera-aluminio", "Otros"}}});
    // Letter case carries information: ordinal 2 is "TAPAJUNTAS" and ordinal 10 is "Tapajuntas",
    // and the comparison is case-sensitive. Formas 10 and 13 differ in the ordinals 4 and 12,
    // where the text is cut to 10 or 13 characters.
    CompruebaTextos(&DatosPerfil_Utilizacion_Texto, "TDatosPerfil_Utilizacion",
                    {
         {0, {"", "PRECERCO", "TAPAJUNTAS", "GUIA PERSIANA", "VIERTEAGUAS/RECOGEVAHOS", "CERCO", "DIVISOR",
              "HOJA", "JUNQUILLO", "ACOPLE", "Tapajuntas", "Guia persiana", "Vierteaguas/recogevahos",
              "Acople", "Inversora", "Pletina cremona"}},
         {10, {"", "PRECERCO", "TAPAJUNTAS", "GUIA", "VIERT/RECO", "CERCO", "DIVISOR", "HOJA", "JUNQUILLO",
              "ACOPLE", "Tapajuntas", "Guia", "Viert/reco", "Acople", "Inversora", "Pletina"}},
         {13, {"", "PRECERCO", "TAPAJUNTAS", "GUIA", "VIERT/RECOGEV", "CERCO", "DIVISOR", "HOJA", "JUNQUILLO",
              "ACOPLE", "Tapajuntas", "Guia", "Viert/recogev", "Acople", "Inversora", "Pletina"}}});
    // These are the same strings as ordinals 1 to 9 of TDatosPerfil_Utilizacion in Forma 0. The
    // shorter Formas 10 and 13 of that type do not exist here and must return an empty text.
    CompruebaTextos(&DatosPerfil_UtilizacionPrimaria_Texto, "TDatosPerfil_UtilizacionPrimaria",
                    {
         {0, {"", "PRECERCO", "TAPAJUNTAS", "GUIA PERSIANA", "VIERTEAGUAS/RECOGEVAHOS", "CERCO", "DIVISOR",
              "HOJA", "JUNQUILLO", "ACOPLE"}}});
    // Matches ordinals 10 to 15 of TDatosPerfil_Utilizacion in Forma 0, shifted down by 9, so a
    // changed wording there has to be changed here too if both are to stay alike.
    CompruebaTextos(&DatosPerfil_UtilizacionSecundaria_Texto, "TDatosPerfil_UtilizacionSecundaria",
                    {
         {0, {"", "Tapajuntas", "Guia persiana", "Vierteaguas/recogevahos", "Acople", "Inversora",
              "Pletina cremona"}}});
    // The neutral value dpgNinguno shows "..." in Forma 0 but nothing in Forma 2, where it cannot
    // be told apart from dpgUnknow. The same holds for dptaNormal between Formas 0 and 3 in the
    // next table.
    CompruebaTextos(&DatosPerfil_Giro_Texto, "TDatosPerfil_Giro",
                    {
         {0, {"", "...", "Horizontal", "Vertical", "Horizontal+vertical"}},
         {2, {"", "", "H", "V", "HV"}}});
    CompruebaTextos(&DatosPerfil_TipoAcabado_Texto, "TDatosPerfil_TipoAcabado",
                    {
         {0, {"", "...", "Interno", "Externo", "Madera"}},
         {3, {"", "", "Int", "Ext", "Mad"}}});
    CompruebaTextos(&DatosPerfil_Corte_Texto, "TDatosPerfil_Corte",
                    {
         {0, {"", "0º", "45º", "90º", "90º-90º", "135º"}}});
    // Forma -1 condenses what Forma 0 spells out. Ordinal 11 shows how: "L12 H1 O12" stands
    // against "lateral 1/2h. + horizontal 1h. + oscilo 1/2h."; at 13, HAb1 stands against
    // "horizontal abajo 1h.". When one text is edited, its partner at the same ordinal should
    // still describe the same combination.
    CompruebaTextos(&DatosPerfil_Utilizacion_SiApertura_Texto, "TDatosPerfil_Utilizacion_SiApertura",
                    {
         {-1, {"", "", "H.corredera", "H.abisagrada", "H.abis. ap.int./ext.",
              "H.abis. ap.int. L1234 H1 P1 O12", "H.abis. ap.ext. L1234 H1 P1", "H.abis. ap.int. L1234 H1",
              "H.abis. ap.ext. L1234 H1", "H.abis. ap.int. L1234", "H.abis. ap.ext. L1234",
              "H.abis. ap.int. L12 H1 O12", "H.abis. ap.ext. L12 H1", "H.abis. ap.int. L12 HAb1 O12",
              "H.abis. ap.ext. L12 HAb1", "H.abis. ap.int. L12", "H.abis. ap.ext. L12",
              "H.abis. ap.int. L1 H1 O1", "H.abis. ap.ext. L1 H1", "H.abis. ap.int. P1", "H.abis. ap.ext. P1",
              "H.abis. pivotante", "H.abis. vaivén"}},
         {0, {"", "...", "Hoja corredera", "Hoja abisagrada", "Hoja abisagrada apertura interior/exterior",
              "Hoja abisagrada apertura interior (lateral 1/2/3/4h. + horizontal 1h. + plegable Xh. + oscilo 1/2h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2/3/4h. + horizontal 1h. + plegable Xh.)",
              "Hoja abisagrada apertura interior (lateral 1/2/3/4h. + horizontal 1h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2/3/4h. + horizontal 1h.)",
              "Hoja abisagrada apertura interior (lateral 1/2/3/4h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2/3/4h.)",
              "Hoja abisagrada apertura interior (lateral 1/2h. + horizontal 1h. + oscilo 1/2h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2h. + horizontal 1h.)",
              "Hoja abisagrada apertura interior (lateral 1/2h. + horizontal abajo 1h. + oscilo 1/2h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2h. + horizontal abajo 1h.)",
              "Hoja abisagrada apertura interior (lateral 1/2h.)",
              "Hoja abisagrada apertura exterior (lateral 1/2h.)",
              "Hoja abisagrada apertura interior (lateral 1h. + horizontal 1h. + oscilo 1h.)",
              "Hoja abisagrada apertura exterior (lateral 1h. + horizontal 1h.)",
              "Hoja abisagrada apertura interior (plegable Xh)",
              "Hoja abisagrada apertura exterior (plegable Xh)", "Hoja abisagrada pivotante",
              "Hoja abisagrada de vaivén"}}});
    // In Forma -1 the abbreviations differ from those of TDatosPerfilPerfil_SiLado even for equal
    // ordinals: 12 is "Central c.cie" here and "Central c.cierre" there, so the two rows are not
    // interchangeable.
    CompruebaTextos(&DatosPerfil_Utilizacion_SiLado_Texto, "TDatosPerfil_Utilizacion_SiLado",
                    {
         {-1, {"", "", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
              "Lateral horz.", "Lateral vert.", "Central", "Central c.cie", "Central s.cie", "Central inver",
              "Central manet", "Ex.cent.inver", "Ex.cent.manet", "Ex.cent.c.cie", "Ex.cent.s.cie"}},
         {0, {"", "...", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
              "Lateral horizontal", "Lateral vertical", "Central", "Central con cierre", "Central sin cierre",
              "Central en inversora", "Central en maneta", "Excepto en central de inversora",
              "Excepto en central de maneta", "Excepto en central con cierre", "Excepto en central sin cierre"}}});
    // Unlike the other tables with an Indiferente value, this one expects "..." for it in Forma -1
    // as well as in Forma 0. Forma -1 gives the angles where Forma 0 uses words: ordinal 2 is
    // "Pref.45" against "Preferible inglete".
    CompruebaTextos(&DatosPerfil_Utilizacion_Cortes_Texto, "TDatosPerfil_Utilizacion_Cortes",
                    {
         {-1, {"", "...", "Pref.45", "Pref.0/90", "Pref.0", "Pref.90", "Pref.90-90", "Pref.H90V0",
              "Pref.H0V90", "Solo 45", "Solo 0/90", "Solo 0", "Solo 90", "Solo 90-90", "Solo H90V0",
              "Solo H0V90"}},
         {0, {"", "...", "Preferible inglete", "Preferible recto", "Preferible recto 0º",
              "Preferible recto 90º", "Preferible recto 90º/90º", "Preferible recto hor.90º / ver.0º",
              "Preferible recto hor.0º / ver.90º", "Solo inglete", "Solo recto", "Solo recto 0º",
              "Solo recto 90º", "Solo recto 90º/90º", "Solo recto hor.90º / ver.0º",
              "Solo recto hor.0º / ver.90º"}}});
    // Ordinal 1 is a real instruction here, not a neutral value, so Forma -1 gives "=" instead of
    // an empty text. Ordinals 2 and 3 return "0" and "45", which are display strings and not the
    // ordinals.
    CompruebaTextos(&DatosPerfilPerfil_CopiarCorte_Texto, "TDatosPerfilPerfil_CopiarCorte",
                    {
         {-1, {"", "=", "0", "45"}},
         {0, {"", "Igual", "Recto 0º", "Inglete 45º"}}});
    CompruebaTextos(&DatosPerfilPerfil_SiEmparejado_Texto, "TDatosPerfilPerfil_SiEmparejado",
                    {
         {-1, {"", "", "Cerco-prec", "Cerco-junq", "Cerco-hoja", "Hoja-cerco", "Hoja-junqu", "Junq-cerco",
              "Junq-hoja", "TDiv-junqu", "TDiv-hoja", "TDiv-cerco"}},
         {0, {"", "...", "Cerco con precerco", "Cerco con junquillo", "Cerco con hoja", "Hoja con cerco",
              "Hoja con junquillo", "Junquillo con cerco", "Junquillo con hoja", "TDivisoria con junquillo",
              "TDivisoria con hoja", "TDivisoria con cerco"}}});
    CompruebaTextos(&DatosPerfilPerfil_SiMecanismo_Texto, "TDatosPerfilPerfil_SiMecanismo",
                    {
         {-1, {"", "", "Bisag.HoCe", "Bisag.HoHo", "Bisag.cerc", "Maneta hoj", "C.Man.hoja", "C.Man.cerc",
              "Bisag.HoOs", "Bisag.HoCo", "Mecan.osci", "Inversora"}},
         {0, {"", "...", "Bisagra hoja (cerco)", "Bisagra hoja (hoja)", "Bisagra cerco", "Maneta hoja",
              "Contramaneta hoja", "Contramaneta cerco", "Bisagra hoja oscilo", "Bisagra contrahoja oscilo",
              "Mecanismo oscilo", "Inversora"}}});
    // The two rows order their words differently: ordinal 7 is "Batiente 1ª hoja izq." in Forma -1
    // and "Batiente izq. hoja primaria" in Forma 0. Neither text can be obtained by shortening the
    // other, so both have to be maintained.
    CompruebaTextos(&DatosPerfilPerfil_SiApertura_Texto, "TDatosPerfilPerfil_SiApertura",
                    {
         {-1, {"", "", "Corredera", "Batiente", "Batiente 1ª hoja", "Batiente 2ª hoja", "Batiente izq.",
              "Batiente 1ª hoja izq.", "Batiente 2ª hoja izq.", "Batiente der.", "Batiente 1ª hoja der.",
              "Batiente 2ª hoja der.", "Oscilobatiente", "Oscilob. 1ª hoja", "Oscilob. 2ª hoja",
              "Oscilob. izq.", "Oscilob. 1ª hoja izq.", "Oscilob. 2ª hoja izq.", "Oscilob. der.",
              "Oscilob. 1ª hoja der.", "Oscilob. 2ª hoja der.", "Bat./osc. 2ª hoja", "Bat./osc. 2ª hoja izq.",
              "Bat./osc. 2ª hoja der.", "Pivotante", "Vaiven", "Acordeon"}},
         {0, {"", "...", "Corredera", "Batiente", "Batiente hoja primaria", "Batiente hoja secundaria",
              "Batiente izq.", "Batiente izq. hoja primaria", "Batiente izq. hoja secundaria",
              "Batiente der.", "Batiente der. hoja primaria", "Batiente der. hoja secundaria",
              "Oscilobatiente", "Oscilobatiente hoja primaria", "Oscilobatiente hoja secundaria",
              "Oscilobatiente izq.", "Oscilobatiente izq. hoja primaria",
              "Oscilobatiente izq. hoja secundaria", "Oscilobatiente der.",
              "Oscilobatiente der. hoja primaria", "Oscilobatiente der. hoja secundaria",
              "Batiente/oscilo hoja secundaria", "Batiente/oscilo izq. hoja secundaria",
              "Batiente/oscilo der. hoja secundaria", "Pivotante", "Vaiven", "Acordeón"}}});
    CompruebaTextos(&DatosPerfilPerfil_SiLado_Texto, "TDatosPerfilPerfil_SiLado",
                    {
         {-1, {"", "", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
              "Lateral horizontal", "Lateral vertical", "Central", "Central c.cierre", "Central s.cierre",
              "Central c.cierre 1", "Central s.cierre 1"}},
         {0, {"", "...", "Horizontal", "Vertical", "Superior", "Inferior", "Izquierdo", "Derecho", "Lateral",
              "Lateral horizontal", "Lateral vertical", "Central", "Central con cierre", "Central sin cierre",
              "Central con cierre 1", "Central sin cierre 1"}}});
    CompruebaTextos(&DatosPerfilPerfil_SiTipoCierre_Texto, "TDatosPerfilPerfil_SiTipoCierre",
                    {
         {-1, {"", "", "Con cerrad", "Sin cerrad"}},
         {0, {"", "...", "Con cerradura", "Sin cerradura"}}});
    // The rows differ at ordinal 1 alone, empty in Forma -1 and "..." in Forma 0; "Normal" and
    // "Alta" need no shortening.
    CompruebaTextos(&DatosPerfilPerfil_SiCalidad_Texto, "TDatosPerfilPerfil_SiCalidad",
                    {
         {-1, {"", "", "Normal", "Alta"}},
         {0, {"", "...", "Normal", "Alta"}}});
    // Ordinal 4 covers both orders of the two cuts, which Forma 0 states as "45/90 o 90/45" and
    // Forma -1 reduces to "45-90".
    CompruebaTextos(&DatosPerfilPerfil_SiCorte_Texto, "TDatosPerfilPerfil_SiCorte",
                    {
         {-1, {"", "", "90", "45", "45-90"}},
         {0, {"", "...", "Ambos a 90º", "Ambos a 45º", "45/90 o 90/45"}}});
    // Both rows hold the same texts, yet both are needed: without the row for -1, CompruebaTextos
    // would expect empty strings there. The square brackets around the last text are part of what
    // is returned.
    CompruebaTextos(&DatosPerfilAccesorio_TipoMaestro_Texto, "TDatosPerfilAccesorio_TipoMaestro",
                    {
         {-1, {"", "Varios", "Unión", "Junta", "Tapa", "Rueda", "Bisagra", "Cierre", "Transmisión", "Kit",
              "[Tipo extendido]"}},
         {0, {"", "Varios", "Unión", "Junta", "Tapa", "Rueda", "Bisagra", "Cierre", "Transmisión", "Kit",
              "[Tipo extendido]"}}});
    CompruebaTextos(&DatosPerfilAccesorio_SiEmparejado_Texto, "TDatosPerfilAccesorio_SiEmparejado",
                    {
         {-1, {"", "", "Cerco - precerco", "Cerco/div - vidrio", "Cerco/div - hoja", "Hoja - cerco/div",
              "Hoja - vidrio", "Cerco - hoja recta", "Cerco - hoja inglete", "Hoja - cerco recto",
              "Hoja - cerco inglete"}},
         {0, {"", "...", "Cerco con precerco", "Cerco/divisor con vidrio", "Cerco/divisor con hoja",
              "Hoja con cerco/divisor", "Hoja con vidrio", "Cerco con hoja recta", "Cerco con hoja inglete",
              "Hoja con cerco recto", "Hoja con cerco inglete"}}});
    // Forma -1 drops "-cerco" from the hinge texts, so ordinal 2 is "Bisagra hoja", while ordinal
    // 10 keeps "hoja-hoja" and stays distinguishable. MasDe2, at 4, is worded as "3 o 4" in both
    // rows.
    CompruebaTextos(&DatosPerfilAccesorio_SiMecanismo_Texto, "TDatosPerfilAccesorio_SiMecanismo",
                    {
         {-1, {"", "", "Bisagra hoja", "Bisagra hoja normal", "Bisagra hoja 3 o 4", "Bisagra hoja 1ª oscilo",
              "Bisagra hoja 2ª oscilo", "Bisagra hoja pivotante", "Bisagra hoja vaivén",
              "Bisagra hoja plegable", "Bisagra hoja-hoja", "Contrabisagra cerco", "Maneta hoja",
              "Maneta hoja lateral", "Maneta hoja central", "Contramaneta hoja", "Contramaneta cerco",
              "Mecanismo oscilo", "Mecanismo oscilo izq", "Mecanismo oscilo der", "Inversora"}},
         {0, {"", "...", "Bisagra hoja-cerco", "Bisagra hoja-cerco normal", "Bisagra hoja-cerco 3 o 4 hojas",
              "Bisagra hoja-cerco oscilo primaria", "Bisagra hoja-cerco oscilo secundaria",
              "Bisagra hoja-cerco pivotante", "Bisagra hoja-cerco vaivén", "Bisagra hoja-cerco plegable",
              "Bisagra hoja-hoja", "Contrabisagra cerco", "Maneta hoja", "Maneta hoja lateral",
              "Maneta hoja central", "Contramaneta hoja", "Contramaneta cerco", "Mecanismo oscilo",
              "Mecanismo oscilo a izquierdas", "Mecanismo oscilo a derechas", "Inversora"}}});
    // The parentheses at ordinals 6 and 7 tell the two straight cuts apart: at 90 this side limits
    // the other, at 0 the other side limits this one.
    CompruebaTextos(&DatosPerfilPunto_Caso_Texto, "TDatosPerfilPunto_Caso",
                    {
         {0, {"", "Acoplamiento con perfiles", "Acoplamiento con vidrios/paneles", "Acoplamiento con lamas",
              "Acoplamiento con frailero", "Acoplamiento con cajones",
              "Cortes en angulo recto 90 (somos el límite del otro)",
              "Cortes en angulo recto 0 (nos limita el otro)", "Cortes en paralelo", "Cortes en inglete",
              "Comienzo del vano", "Comienzo del cajón", "Punto medio travesaño asimétrico"}}});
    CompruebaTextos(&DatosEstructura_Calidad_Texto, "TDatosEstructura_Calidad",
                    {
         {0, {"", "Normal", "Alta"}}});
    CompruebaTextos(&DatosEstructura_Canal16_Texto, "TDatosEstructura_Canal16",
                    {
         {0, {"", "No usar", "Usar de atornillar", "Usar de pletina"}}});
    CompruebaTextos(&DatosEstructura_Cerradura_Texto, "TDatosEstructura_Cerradura",
                    {
         {0, {"", "Con cerradura", "Sin cerradura"}}});
    // The texts answer yes or no and do not name the angle: dejcConAngulo gives "Si" and
    // dejcSinAngulo gives "No", so they make sense beside a caption that supplies the question.
    CompruebaTextos(&DatosEstructura_JuntaCentral_Texto, "TDatosEstructura_JuntaCentral",
                    {
         {0, {"", "Si", "No"}}});
    // Forma 1 returns a single letter, the initial of the Forma 0 text, and the two initials are
    // distinct.
    CompruebaTextos(&DatosEstructura_Sellado_Texto, "TDatosEstructura_Sellado",
                    {
         {0, {"", "Goma", "Silicona"}},
         {1, {"", "G", "S"}}});
    // The angle brackets in "<Normal>" are literal characters of the text and are compared like
    // the others.
    CompruebaTextos(&DatosEstructura_VidrioCantos_Texto, "TDatosEstructura_VidrioCantos",
                    {
         {0, {"", "<Normal>", "Pulidos", "Biselados"}}});
    CompruebaTextos(&DatosEstructura_Junquillos_Texto, "TDatosEstructura_Junquillos",
                    {
         {0, {"", "Rectos clipar 0/90 (horizontales largos)", "Rectos clipar 0/90 (verticales largos)",
              "Rectos clipar 90 (sin tocarse)", "Rectos clipar 45 (montados en hoja)",
              "Curvos clipar 90 (sin tocarse) + esquin.", "Curvos grapa 45",
              "Curvos 45 (horiz.=grapa, vertic.=clipar)", "Curvos 45 (inferior=grapa, resto=clipar)"}}});
    // The first nine texts of Forma 0 are those of TDatosEstructura_Junquillos. Forma 16 belongs
    // to this type alone, and the former's table requires an empty text for it.
    CompruebaTextos(&DatosEstructura_JunquillosExt_Texto, "TDatosEstructura_JunquillosExt",
                    {
         {0, {"", "Rectos clipar 0/90 (horizontales largos)", "Rectos clipar 0/90 (verticales largos)",
              "Rectos clipar 90 (sin tocarse)", "Rectos clipar 45 (montados en hoja)",
              "Curvos clipar 90 (sin tocarse) + esquin.", "Curvos grapa 45",
              "Curvos 45 (horiz.=grapa, vertic.=clipar)", "Curvos 45 (inferior=grapa, resto=clipar)",
              "Reductores"}},
         {16, {"", "RectoClip 90 HLa", "RectoClip 90 VLa", "RectoClip 90 sin", "RectoClip 45",
              "CurvoClip 90+esq", "CurvoGrapa 45", "Curvo 45 HGraVCl", "Curvo 45 IGraRCl", "Reductor"}}});
    CompruebaTextos(&DatosEstructura_Color_Texto, "TDatosEstructura_Color",
                    {
         {0, {"", "Fondo", "Fondo seleccionado", "Muros", "Cajón persiana", "Paneles", "Vidrios", "Lamas",
              "Frailero", "Precerco", "Tapajuntas", "Cuia", "Vierteaguas/recogevahos", "Cerco", "Hoja",
              "Junquillo", "Acople", "Divisor", "Barrotillo", "Herrajes", "Cotas (fondo)", "Cotas (texto)",
              "Lineas"}}});
    CompruebaTextos(&DatosEstructura_PanelTipo_Texto, "TDatosEstructura_PanelTipo",
                    {
         {0, {"", "Vidrio", "Panel", "Lama", "Vidrio+Frailero"}},
         {6, {"", "Vidrio", "Panel", "Lamas", "VidFra"}}});
    // Formas 0 and 6 return the same words because neither exceeds 6 characters. Both rows must be
    // present, since an omitted one would mean that an empty text is expected.
    CompruebaTextos(&DatosEstructura_DesPanelTipo_Texto, "TDatosEstructura_DesPanelTipo",
                    {
         {0, {"", "Vidrio", "Panel"}},
         {6, {"", "Vidrio", "Panel"}}});
    CompruebaTextos(&DatosImpreso_Color_Texto, "TDatosImpreso_Color",
                    {
         {0, {"", "B/N", "Gris", "Color"}}});
    // The wording is shortened step by step as the names grow: "cabecera" at 8, "cabec." at 17 and
    // "cab." at 20. With 27 entries it is easy to slip by one; the ordinal in the failure message,
    // counted from 0, finds the entry.
    CompruebaTextos(&DatosImpreso_ColorCual_Texto, "TDatosImpreso_ColorCual",
                    {
         {0, {"", "Fondo", "Fondo cabecera claro", "Fondo cabecera oscuro", "Fondo ventanilla cliente",
              "Fondo columnas", "Fondo grupo", "Texto", "Texto cabecera claro", "Texto cabecera oscuro",
              "Texto ventanilla cliente", "Texto columnas", "Texto grupo", "Etiqueta",
              "Etiqueta cabecera claro", "Etiqueta cabecera oscuro", "Texto resaltado",
              "Texto resalt.cabec.claro", "Texto resalt.cabec.oscuro", "Etiqueta resaltada",
              "Etiqueta resalt.cab.claro", "Etiqueta resalt.cab.oscuro", "Lineas", "Lineas atenuadas",
              "Lineas aten.cabec.claro", "Lineas aten.cabec.oscuro", "Lineas aten.columnas"}}});
}
