// The element insertion dialog's rules: the buttons each form enables, the
// first allowed type, the panels by type, Save's checks and the answers.
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto;
using namespace talvex::Datos;

namespace {

// The enabled buttons of a form as one letter each, in the dialog's order:
// Cajón, Guia, Tapajuntas, Vierteaguas, Cerco, Divisor, six sashes
// (corredera, abisagrada, oscilo, pivotante, vaivén, plegable), Junquillo,
// Acople, Vidrio, Panel, Lamas, Vidrio+frailero.
std::string habilitados(TDatosEstructura_ElementoForma forma)
{
    std::string s;
    // Character i stands for button i, so the expected strings depend on the order of the buttons.
    // A type inserted in the middle shifts each column after it.
    for (int i = 0; i < kTipos; ++i)
        s += TipoHabilitado(i, forma) ? 'x' : '.';
    return s;
}

// Builds the screen state that Comprueba, Rechazo and Respuesta take, filled with the defaults
// PanelesTipo gives for the type and form. A test then changes only the field it is about.
TPantalla pantalla(TDatosEstructura_ElementoTipo tipo, TDatosEstructura_ElementoForma forma)
{
    const TPaneles p = PanelesTipo(tipo, forma);
    TPantalla s;
    s.Tipo = tipo;
    // Each edit is a pair of its text and whether it is shown. The text is filled in even for a
    // hidden edit, which lets the tests see that a hidden "1" does not decide the zones of a sash.
    s.ZonasNum = {QString::number(p.ZonasNumDefecto), p.ZonasNum};
    s.ZonasHorVisible = p.ZonasHor;
    s.ZonasHor = p.ZonasHorDefecto;
    s.ManHoja = {QStringLiteral("1"), p.Plegable};
    s.Apertura = p.Aperturas.Defecto;
    return s;
}

} // namespace

// In each row the initial type is the leftmost x. For deef_LadosLR the string ".xx.x" has its
// first x at position 1, which is EdTipo_Guia. A form that enables nothing has no initial type.
TEST(DisenyoEtoReglas, FormsEnableTheirTypes)
{
    struct Caso { TDatosEstructura_ElementoForma Forma; const char* Habilitados; const char* Inicial; };
    const Caso casos[] = {
        //                    CGTVCD corr..pleg JA VPLF
        {deef_Relleno,       "..............xxxx", "EdTipo_Vidrio"},
        {deef_Recuadro,      "..x.x.xxxxxxxx....", "EdTipo_Tapajuntas"},
        {deef_LadosLTR,      "..x.x.......xx....", "EdTipo_Tapajuntas"},
        {deef_LadosLR,       ".xx.x.......xx....", "EdTipo_Guia"},
        {deef_LadoL,         ".xx.x.......xx....", "EdTipo_Guia"},
        {deef_LadoT,         "x.x.x.......xx....", "EdTipo_Cajon"},
        {deef_LadoB,         "..xxx.......xx....", "EdTipo_Tapajuntas"},
        {deef_DivisorV,      ".....x............", "EdTipo_Divisor"},
        {deef_DivisorH,      ".....x............", "EdTipo_Divisor"},
        {deef_Hueco,         "..................", ""},
        {deef_Irregular,     "..................", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(habilitados(c.Forma), c.Habilitados) << int(c.Forma);
        const int i = TipoInicial(c.Forma);
        // TipoInicial is negative when the form enables no type, as with deef_Hueco. This has to
        // be tested before indexing, because the cast to size_t would turn it into a huge index.
        EXPECT_EQ(i < 0 ? std::string() : std::string(TiposBotones()[size_t(i)].Nombre), c.Inicial) << int(c.Forma);
    }
}

TEST(DisenyoEtoReglas, PanelsByType)
{
    struct Caso {
        TDatosEstructura_ElementoTipo Tipo;
        TDatosEstructura_ElementoForma Forma;
        TPaneles Esperado;
    };
    // The expected values are four visibility flags, the default number of zones, the default
    // direction, and a pair with the number of openings and the one pressed at first. {24, 9}
    // means 24 openings with the ninth pressed. An empty list is a type that shows no panel.
    const Caso casos[] = {
        {deetGuia, deef_LadosLR, {true, true, false, false, 1, true, {}}},
        {deetGuia, deef_LadoL, {true, false, false, false, 1, true, {}}},
        {deetCerco, deef_Recuadro, {true, true, true, false, 1, true, {}}},
        {deetCerco, deef_LadosTB, {true, true, false, false, 1, true, {}}},
        {deetJunquillo, deef_LadoB, {true, false, false, false, 1, true, {}}},
        {deetDivisor, deef_DivisorV, {true, true, false, false, 2, true, {}}},
        {deetHojaPlegable, deef_Recuadro, {true, true, false, true, 1, true, {}}},
        {deetHojaCorredera, deef_Recuadro, {false, false, false, false, 1, true, {18, 1}}},
        {deetHojaAbisagrada, deef_Recuadro, {false, false, false, false, 1, true, {24, 9}}},
        {deetHojaOscilo, deef_Recuadro, {false, false, false, false, 1, true, {4, 3}}},
        {deetHojaPivotante, deef_Recuadro, {false, false, false, false, 1, true, {4, 3}}},
        {deetHojaVaiven, deef_Recuadro, {false, false, false, false, 1, true, {3, 2}}},
        {deetTapajuntas, deef_Recuadro, {}},
        {deetVidrio, deef_Relleno, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PanelesTipo(c.Tipo, c.Forma), c.Esperado) << int(c.Tipo) << " " << int(c.Forma);
}

TEST(DisenyoEtoReglas, SaveChecks)
{
    // No type chosen.
    EXPECT_EQ(Comprueba(deef_Recuadro, TPantalla{}), "EdTipo");
    // A divisor needs two divisions at least; other forms one; at most 99.
    TPantalla div = pantalla(deetDivisor, deef_DivisorH);
    // Comprueba answers with the name of the refused control, or an empty string when Save may go
    // on. The divisor's default of 2 passes as it stands.
    EXPECT_EQ(Comprueba(deef_DivisorH, div), "");
    div.ZonasNum.Texto = QStringLiteral("1");
    EXPECT_EQ(Comprueba(deef_DivisorH, div), "EdZonasNum");
    TPantalla cerco = pantalla(deetCerco, deef_Recuadro);
    // 0 and 100 are the values just outside the range; the blank and the word cannot be read as
    // numbers. All four are refused on the same edit.
    for (const char* t : {"0", "100", "", "dos"}) {
        cerco.ZonasNum.Texto = QString::fromUtf8(t);
        EXPECT_EQ(Comprueba(deef_Recuadro, cerco), "EdZonasNum") << t;
    }
    cerco.ZonasNum.Texto = QStringLiteral("99");
    EXPECT_EQ(Comprueba(deef_Recuadro, cerco), "");
    // The handle leaf lies within the leaves typed, one leaf included.
    TPantalla ple = pantalla(deetHojaPlegable, deef_Recuadro);
    struct Hoja { const char* Zonas; const char* Man; const char* Refusado; };
    const Hoja hojas[] = {{"4", "4", ""}, {"4", "5", "EdHojaPle_ManHoja"}, {"4", "0", "EdHojaPle_ManHoja"},
                          {"1", "1", ""}, {"1", "2", "EdHojaPle_ManHoja"}, {"3", "", "EdHojaPle_ManHoja"}};
    // Both texts are set on every turn because the limit of the second is the number in the first:
    // leaf 4 of 4 passes and leaf 5 of 4 does not.
    for (const Hoja& h : hojas) {
        ple.ZonasNum.Texto = QString::fromUtf8(h.Zonas);
        ple.ManHoja.Texto = QString::fromUtf8(h.Man);
        EXPECT_EQ(Comprueba(deef_Recuadro, ple), QString::fromUtf8(h.Refusado)) << h.Zonas << " " << h.Man;
    }
    // A sash with openings needs one pressed.
    TPantalla abi = pantalla(deetHojaAbisagrada, deef_Recuadro);
    EXPECT_EQ(Comprueba(deef_Recuadro, abi), "");
    // 0 stands for no opening pressed. The refusal names the whole panel, as no single button is
    // at fault.
    abi.Apertura = 0;
    EXPECT_EQ(Comprueba(deef_Recuadro, abi), "PanelAperturas");
}

// Each refusal of Save says why.
TEST(DisenyoEtoReglas, SaveRefusalsSayWhy)
{
    EXPECT_EQ(Rechazo(deef_Recuadro, TPantalla{}).Motivo, QStringLiteral("Elija el tipo de elemento."));
    // The lower limit in the message follows the type, 2 for a divisor. A number out of range gets
    // only the range, while a text that is not a whole number is quoted as well.
    TPantalla div = pantalla(deetDivisor, deef_DivisorV);
    div.ZonasNum.Texto = QStringLiteral("1");
    EXPECT_EQ(Rechazo(deef_DivisorV, div).Motivo, QString::fromUtf8("Escriba un número de 2 a 99."));
    div.ZonasNum.Texto = QStringLiteral("dos");
    EXPECT_EQ(Rechazo(deef_DivisorV, div).Motivo, QString::fromUtf8("«dos» no es un número entero de 2 a 99."));
    TPantalla ple = pantalla(deetHojaPlegable, deef_Recuadro);
    ple.ZonasNum.Texto = QStringLiteral("2");
    ple.ManHoja.Texto = QStringLiteral("3");
    // The 2 in this message is the number of leaves typed just above, not a fixed text.
    EXPECT_EQ(Rechazo(deef_Recuadro, ple).Motivo, QString::fromUtf8("La maneta tiene que ir en una de las 2 hojas."));
    ple.ManHoja.Texto = QString();
    EXPECT_EQ(Rechazo(deef_Recuadro, ple).Motivo, QString::fromUtf8("Escriba un número."));
    TPantalla abi = pantalla(deetHojaAbisagrada, deef_Recuadro);
    abi.Apertura = 0;
    EXPECT_EQ(Rechazo(deef_Recuadro, abi).Motivo, QString::fromUtf8("Elija la apertura de la hoja."));
    // An empty reason means the screen was accepted.
    EXPECT_EQ(Rechazo(deef_Recuadro, pantalla(deetCerco, deef_Recuadro)).Motivo, QString());
}

TEST(DisenyoEtoReglas, AnswersByFormAndType)
{
    // The neutral info is what an answer carries in the fields its type does not use.
    // HojaPle_Interno is true and HojaPle_ManHoja is 1 in it, so the expected answers start from a
    // copy of it and change only the fields of the chosen type.
    TEstructuraElementoInfo neutra = InfoNeutra();
    EXPECT_TRUE(neutra.HojaPle_Interno);
    EXPECT_EQ(neutra.HojaPle_ManHoja, 1);

    // A fill: no zones.
    EXPECT_EQ(Respuesta(deef_Relleno, pantalla(deetVidrio, deef_Relleno)),
              (TRespuesta{deetVidrio, 0, true, neutra}));
    // The hinged default, opening 9 (two leaves inward): two zones side by side.
    TEstructuraElementoInfo abi = neutra;
    // The opening decides the zones here: the hidden zones edit still holds "1", yet the answer
    // has 2.
    abi.HojaAbi_Apertura = deha2HojasInt2;
    EXPECT_EQ(Respuesta(deef_Recuadro, pantalla(deetHojaAbisagrada, deef_Recuadro)),
              (TRespuesta{deetHojaAbisagrada, 2, true, abi}));
    // Stacked zones for the forms open at top and bottom and the horizontal divisor.
    for (TDatosEstructura_ElementoForma f : {deef_LadosTLB, deef_LadosTRB, deef_LadosTB, deef_DivisorH})
        EXPECT_FALSE(Respuesta(f, pantalla(TiposBotones()[size_t(TipoInicial(f))].Tipo, f)).ZonasHor) << int(f);
    // TipoInicial is used directly as an index in both loops, so only forms that enable at least
    // one type can be listed. deef_Hueco would index with a negative value.
    for (TDatosEstructura_ElementoForma f : {deef_LadosLTR, deef_LadosLR, deef_LadoT, deef_DivisorV})
        EXPECT_TRUE(Respuesta(f, pantalla(TiposBotones()[size_t(TipoInicial(f))].Tipo, f)).ZonasHor) << int(f);
    // The frame's "En horizontal" unchecked stacks its zones.
    TPantalla cerco = pantalla(deetCerco, deef_Recuadro);
    cerco.ZonasNum.Texto = QStringLiteral("3");
    // deef_Recuadro gives zones side by side by default; for the frame the check box overrides
    // that.
    cerco.ZonasHor = false;
    EXPECT_EQ(Respuesta(deef_Recuadro, cerco), (TRespuesta{deetCerco, 3, false, neutra}));
    // "Divisor", 2 divisions, horizontal.
    EXPECT_EQ(Respuesta(deef_DivisorH, pantalla(deetDivisor, deef_DivisorH)),
              (TRespuesta{deetDivisor, 2, false, neutra}));
    // The folding sash keeps its fields.
    TPantalla ple = pantalla(deetHojaPlegable, deef_Recuadro);
    ple.ZonasNum.Texto = QStringLiteral("4");
    ple.ManHoja.Texto = QStringLiteral("3");
    ple.Interno = false;
    ple.ManIzq = true;
    TEstructuraElementoInfo pleInfo = neutra;
    // false and 3 differ from the neutral true and 1, so a field that Respuesta failed to copy
    // from the screen would show up.
    pleInfo.HojaPle_Interno = false;
    pleInfo.HojaPle_ManHoja = 3;
    pleInfo.HojaPle_ManIzq = true;
    EXPECT_EQ(Respuesta(deef_Recuadro, ple), (TRespuesta{deetHojaPlegable, 4, true, pleInfo}));
}

// The number of zones cannot be computed from the opening's number. For the sliding sash 9 gives
// 4, 13 gives 3 and 15 gives 6, and the same number differs by type: 3 gives three zones there but
// two for deetHojaVaiven.
TEST(DisenyoEtoReglas, ZonesFollowTheOpening)
{
    struct Caso { TDatosEstructura_ElementoTipo Tipo; int Apertura; int Zonas; };
    const Caso casos[] = {
        {deetHojaCorredera, 1, 2}, {deetHojaCorredera, 3, 3}, {deetHojaCorredera, 9, 4},
        {deetHojaCorredera, 13, 3}, {deetHojaCorredera, 15, 6}, {deetHojaCorredera, 18, 6},
        {deetHojaAbisagrada, 8, 1}, {deetHojaAbisagrada, 12, 2}, {deetHojaAbisagrada, 13, 3},
        {deetHojaAbisagrada, 24, 4}, {deetHojaOscilo, 2, 1}, {deetHojaOscilo, 3, 2},
        {deetHojaPivotante, 4, 1}, {deetHojaVaiven, 2, 1}, {deetHojaVaiven, 3, 2},
    };
    for (const Caso& c : casos) {
        TPantalla p = pantalla(c.Tipo, deef_Recuadro);
        // This replaces the default opening that pantalla put in, while the zones text stays at
        // "1". Opening 24 of the hinged sash must still answer 4.
        p.Apertura = c.Apertura;
        EXPECT_EQ(Respuesta(deef_Recuadro, p).ZonasNum, c.Zonas) << int(c.Tipo) << " " << c.Apertura;
    }
}
