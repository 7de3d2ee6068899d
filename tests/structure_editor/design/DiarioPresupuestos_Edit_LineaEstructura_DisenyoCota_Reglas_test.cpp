// The dimension editor's rules: opening values, the switch that keeps the
// position, Save's checks in their order and the values given back.
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota;

TEST(DisenyoCotaReglas, OpeningShowsTheModesValuesAndThePositionOfAFraction)
{
    // Span 500 … 1500, 1/2: 500 + 1000 × 1/2 = 1000.
    const TPantalla rel = Apertura({true, 777, 1, 2, QStringLiteral("centro")}, 500, 1500);
    EXPECT_EQ(rel, (TPantalla{true, "1", "2", "1000", "centro"}));
    // An absolute one shows its value and a fraction 0/0.
    const TPantalla abs = Apertura({false, 640, 3, 4, QString()}, 500, 1500);
    EXPECT_EQ(abs, (TPantalla{false, "0", "0", "640", ""}));
    // A relative one without a denominator shows 0 instead of dividing by it.
    EXPECT_EQ(Apertura({true, 0, 1, 0, QString()}, 500, 1500).ValorAbs, "0");
}

TEST(DisenyoCotaReglas, PositionRoundsHalvesToEven)
{
    struct Caso { int Min, Max; long long N, Frac; int Esperado; };
    const Caso casos[] = {
        {0, 1001, 1, 2, 500},    // 500.5 → 500
        {0, 1003, 1, 2, 502},    // 501.5 → 502
        {0, 1000, 1, 3, 333},    // 333.33
        {0, 1000, 2, 3, 667},    // 666.67
        {100, 100, 1, 2, 100},
        {0, 1000, 5, 0, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PosicionFraccion(c.Min, c.Max, c.N, c.Frac), c.Esperado) << c.N << "/" << c.Frac;
}

TEST(DisenyoCotaReglas, SwitchingToAbsoluteKeepsThePosition)
{
    TPantalla p{true, "1", "2", "123", ""};
    p.Relativa = false;   // "Absoluta" clicked
    EXPECT_EQ(Cambio(p, 500, 1500).ValorAbs, "1000");
    // A denominator of 1 or less, or blank, leaves the absolute edit alone.
    for (const char* frac : {"1", "0", "", "x"}) {
        TPantalla q{false, "1", frac, "123", ""};
        EXPECT_EQ(Cambio(q, 500, 1500).ValorAbs, "123") << frac;
    }
    // Switching to relative changes no text.
    TPantalla r{true, "1", "2", "123", ""};
    EXPECT_EQ(Cambio(r, 500, 1500), r);
}

TEST(DisenyoCotaReglas, SaveChecksInOrder)
{
    struct Caso { TPantalla P; int Min, Max; const char* Refusado; };
    const Caso casos[] = {
        {{true, "1", "2", "", ""}, 0, 1000, ""},
        {{true, "2", "2", "", ""}, 0, 1000, ""},             // N/frac may be 1
        {{true, "3", "2", "", ""}, 0, 1000, "EdValorRel1"},  // above 1
        {{true, "", "2", "", ""}, 0, 1000, "EdValorRel1"},   // required
        {{true, "0", "2", "", ""}, 0, 1000, "EdValorRel1"},
        {{true, "100", "2", "", ""}, 0, 1000, "EdValorRel1"},
        {{true, "1", "1", "", ""}, 0, 1000, "EdValorRel2"},  // from 2
        {{true, "1", "100", "", ""}, 0, 1000, "EdValorRel2"},
        {{true, "1", "a", "", ""}, 0, 1000, "EdValorRel2"},
        {{true, "1", "2", "99999", ""}, 0, 1000, ""},        // hidden absolute edit not checked
        {{false, "", "", "500", ""}, 0, 1000, ""},           // hidden fraction not checked
        {{false, "", "", "1001", ""}, 0, 1000, "EdValorAbs"},
        {{false, "", "", "-1", ""}, 0, 1000, "EdValorAbs"},
        {{false, "", "", "", ""}, 0, 1000, "EdValorAbs"},
        // Equal bounds: any measure the stored structure holds.
        {{false, "", "", "32767", ""}, 700, 700, ""},
        {{false, "", "", "0", ""}, 700, 700, ""},
        {{false, "", "", "32768", ""}, 700, 700, "EdValorAbs"},
        {{false, "", "", "-1", ""}, 700, 700, "EdValorAbs"},
        {{false, "", "", "1.000", ""}, 0, 1000, ""},         // the thousands mark is read
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Comprueba(c.P, c.Min, c.Max), QString::fromUtf8(c.Refusado))
            << c.P.Relativa << " " << c.P.ValorRel1.toStdString() << "/" << c.P.ValorRel2.toStdString() << " "
            << c.P.ValorAbs.toStdString();
}

// The dialog says why beside the refused edit (before, it only took the focus).
TEST(DisenyoCotaReglas, ARefusalSaysWhy)
{
    struct Caso { TPantalla P; const char* Control; const char* Motivo; };
    const Caso casos[] = {
        {{false, "", "", "abc", ""}, "EdValorAbs", "«abc» no es un número entero de 0 a 1.000."},
        {{false, "", "", "-5", ""}, "EdValorAbs", "Escriba un número de 0 a 1.000."},
        {{false, "", "", "", ""}, "EdValorAbs", "Escriba un número."},
        {{true, "3", "2", "", ""}, "EdValorRel1",
         "La fracción no puede pasar de 1: el primer número tiene que ser menor o igual que el segundo."},
        {{false, "", "", "800", ""}, "", ""},
        // The description goes to the structure's 8-bit record: what
        // Windows-1252 holds is kept ("€", dashes and typographic quotes),
        // anything else is refused, never stored as another character.
        {{false, "", "", "800", "Ancho – 10 € ñ “x”"}, "", ""},
        {{false, "", "", "800", "Ancho Ω"}, "EdDescripcion", "El texto no admite el carácter \"Ω\""},
        {{false, "", "", "800", "Ancho 🙂"}, "EdDescripcion", "El texto no admite el carácter \"🙂\""},
    };
    for (const Caso& c : casos) {
        const talvex::EstructuraEditor::TRechazo r = Rechazo(c.P, 0, 1000);
        EXPECT_EQ(r.Control, QString::fromUtf8(c.Control)) << c.Motivo;
        EXPECT_EQ(r.Motivo, QString::fromUtf8(c.Motivo));
        EXPECT_EQ(Comprueba(c.P, 0, 1000), r.Control);
    }
}

TEST(DisenyoCotaReglas, ResultZeroesTheOtherModesValues)
{
    EXPECT_EQ(Resultado({true, "1", "3", "900", "a"}), (TValores{true, 0, 1, 3, "a"}));
    EXPECT_EQ(Resultado({false, "1", "3", "900", "b"}), (TValores{false, 900, 0, 0, "b"}));
    // A value beyond the int range is held to it.
    EXPECT_EQ(Resultado({false, "", "", "99999999999", ""}).ValorAbs, 2147483647);
}
