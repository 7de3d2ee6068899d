// The glass forms' rules as tables: the family filter of the browse (orders,
// key ranges, title), the values read from their boxes, the weight from the
// glass thickness, the step grids' cells and the step dialog's caption.
#include "masters_business/vidrios/Vidrios_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Two families go in, and the list puts two fixed entries in front of them, so CAMARA sits at
// index 2 and LAMINAR at index 3. The filter cases below pass these indexes, so a change to the
// order or the number of families here shifts what they mean.
TFichero_Vidrios_FamiliaEtos lista()
{
    return Vidrios_ListaFamilias({{QStringLiteral("CAMARA"), QStringLiteral("Doble acristalamiento")},
                                  {QStringLiteral("LAMINAR"), QStringLiteral("Laminados")}});
}

} // namespace

TEST(VidriosReglas, TheFamilyListStartsWithAllAndWithoutFamily)
{
    const TFichero_Vidrios_FamiliaEtos l = lista();
    // Two fixed entries plus the two families. The test stops here on another size, because l[3]
    // below would read past the end of a shorter list.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(Vidrios_TextoFamilia(l[0]), QStringLiteral("<Todos>"));
    EXPECT_EQ(l[0].Nombre, QStringLiteral("Todos los vidrios"));
    EXPECT_EQ(Vidrios_TextoFamilia(l[1]), QStringLiteral("<Sin familia>"));
    EXPECT_EQ(l[1].Nombre, QStringLiteral("Vidrios sin familia especificada"));
    EXPECT_EQ(Vidrios_TextoFamilia(l[3]), QStringLiteral("LAMINAR"));
    EXPECT_TRUE(Vidrios_HayFamilias(l));
    EXPECT_FALSE(Vidrios_HayFamilias(Vidrios_ListaFamilias({})));
    // A family without a code shows its name.
    EXPECT_EQ(Vidrios_TextoFamilia({QString(), QStringLiteral("Sin código")}), QStringLiteral("Sin código"));
}

TEST(VidriosReglas, TheFamilyFilterIsAKeyRangeWithItsOwnOrders)
{
    // The key range of glasses whose family is empty: a family key is filled with blanks to 13
    // characters, so no family is 13 blanks. That differs from an empty Rango, which goes with all
    // the glasses and sets no range.
    const QString blancos13(13, QLatin1Char(' '));
    // entrada is an index into lista(), orden the order in use before the choice. The rest is what
    // the filter must give back: how many orders it offers, the order then in use, the key range
    // and the title's suffix.
    struct Caso {
        const char* nombre;
        int entrada;
        int orden;
        int indices;
        int ordenEsperado;
        QString rango;
        QString sufijo;
    };
    // All the glasses offer four orders, numbered 0 to 3; one family offers two. Orders 0 and 1
    // keep their number on entering a family, while 2 becomes 0 and 3 becomes 1, as the family
    // part no longer sorts anything. The way back does not undo this: order 1 stays 1 and does not
    // return to 3.
    const Caso casos[] = {
        {"todos, por nombre", 0, 1, 4, 1, QString(), QString()},
        {"familia desde código", 2, 0, 2, 0, QStringLiteral("CAMARA       "), QStringLiteral("solo familia CAMARA")},
        {"familia desde nombre", 2, 1, 2, 1, QStringLiteral("CAMARA       "), QStringLiteral("solo familia CAMARA")},
        {"familia+vidrio pasa a vidrio", 3, 2, 2, 0, QStringLiteral("LAMINAR      "),
         QStringLiteral("solo familia LAMINAR")},
        {"familia+nombre pasa a nombre", 2, 3, 2, 1, QStringLiteral("CAMARA       "),
         QStringLiteral("solo familia CAMARA")},
        {"sin familia: la familia vacía", 1, 3, 2, 1, blancos13, QStringLiteral("solo familia <Sin familia>")},
        {"de una familia a todos guarda el número", 0, 1, 4, 1, QString(), QString()},
    };
    for (const Caso& c : casos) {
        const TVidrios_Filtro f = Vidrios_FiltroFamilia(lista(), c.entrada, c.orden);
        EXPECT_EQ(f.Indices.size(), c.indices) << c.nombre;
        EXPECT_EQ(f.Orden, c.ordenEsperado) << c.nombre;
        EXPECT_EQ(f.Rango, c.rango) << c.nombre;
        EXPECT_EQ(f.Sufijo, c.sufijo) << c.nombre;
    }
    // Each entry is the index name, a semicolon and the text shown for it. FAMNOM serves both
    // lists: within one family it reads "Nombre" at position 1, over all glasses "Familia+nombre"
    // at position 3.
    EXPECT_EQ(Vidrios_FiltroFamilia(lista(), 2, 0).Indices,
              (QStringList{QStringLiteral("FAMCOD;Vidrio"), QStringLiteral("FAMNOM;Nombre")}));
    EXPECT_EQ(Vidrios_FiltroFamilia(lista(), 0, 0).Indices.at(3), QStringLiteral("FAMNOM;Familia+nombre"));
    // A family code that looks like query text is only a key.
    const TFichero_Vidrios_FamiliaEtos raras =
        Vidrios_ListaFamilias({{QStringLiteral("A\".OR.\"B"), QString()}});
    // The code has 8 characters, so 5 blanks fill it to 13. Its quotes and dots go into the key
    // unchanged.
    EXPECT_EQ(Vidrios_FiltroFamilia(raras, 2, 0).Rango, QStringLiteral("A\".OR.\"B     "));
}

TEST(VidriosReglas, NumbersAndCodesAsTypedIntoTheBoxes)
{
    const TVidrios_ValorDef& peso = Vidrios_Valor(vva_Peso);
    const TVidrios_ValorDef& uds = Vidrios_Valor(vva_Coste_M_IntercalarioUds);
    // valor counts only where ok is true. A refused text must give its motivo, an accepted one an
    // empty motivo.
    struct Caso {
        const TVidrios_ValorDef* def;
        const char* texto;
        bool ok;
        double valor;
        const char* motivo; // why it is refused, said of a box labelled "Casilla"
    };
    // The comma is the decimal sign and the dot groups thousands, so "1.000" is one thousand. A
    // weight keeps three decimals: 12,3456 becomes 12,346, and 999,9996 would become 1000, above
    // the maximum. An empty box reads as 0, and the refusal quotes the text without its outer
    // blanks.
    const Caso casos[] = {
        {&peso, "", true, 0, ""},
        {&peso, "30", true, 30, ""},
        {&peso, "12,3456", true, 12.346, ""},
        {&peso, "1.000", false, 0, "«Casilla» tiene que estar entre 0 y 999,999."}, // 1000 > 999,999
        {&peso, "999,999", true, 999.999, ""},
        {&peso, "999,9996", false, 0, "«Casilla» tiene que estar entre 0 y 999,999."}, // 1000 as kept
        {&peso, "-1", false, 0, "«Casilla» tiene que estar entre 0 y 999,999."},
        {&peso, "abc", false, 0, "«Casilla»: escriba un número («abc» no lo es)."},
        {&peso, " 3 kg ", false, 0, "«Casilla»: escriba un número («3 kg» no lo es)."},
        {&uds, "2", true, 2, ""},
        {&uds, "10", false, 0, "«Casilla» tiene que estar entre 0 y 9."},
        {&uds, "1,5", false, 0, "«Casilla»: escriba un número entero («1,5» no lo es)."}, // whole numbers only
    };
    for (const Caso& c : casos) {
        // No case expects -7, so a reader that accepts a text without writing its value is caught.
        double v = -7;
        const bool entero = c.def->Tipo == vti_Entero;
        const bool ok = Vidrios_LeeNumero(QLatin1String(c.texto), Vidrios_Rango(*c.def), entero, v);
        EXPECT_EQ(ok, c.ok) << c.def->Nombre << " '" << c.texto << "'";
        if (ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.def->Nombre << " '" << c.texto << "'";
        }
        // Asked for accepted texts too: reader and message must agree on what is refused, or a box
        // could refuse without a reason or give a reason for a value it takes.
        EXPECT_EQ(Vidrios_MotivoNumero(QStringLiteral("Casilla"), QLatin1String(c.texto), Vidrios_Rango(*c.def), entero),
                  QString::fromUtf8(c.motivo))
            << c.def->Nombre << " '" << c.texto << "'";
    }
    QString codigo;
    // A supplier's code loses its outer blanks and is filled with zeros on the left to 9
    // characters.
    EXPECT_TRUE(Vidrios_LeeCodigo(QStringLiteral(" 3 "), Vidrios_Valor(vva_Proveedor), codigo));
    EXPECT_EQ(codigo, QStringLiteral("000000003"));
    // An empty code is valid and stays empty; filling it would give nine zeros, a code nobody
    // typed.
    EXPECT_TRUE(Vidrios_LeeCodigo(QString(), Vidrios_Valor(vva_Proveedor), codigo));
    EXPECT_EQ(codigo, QString());
    // Ten characters are refused even though the extra ones are leading zeros: the length is
    // checked on the text, not on its number.
    EXPECT_FALSE(Vidrios_LeeCodigo(QStringLiteral("0000000003"), Vidrios_Valor(vva_Proveedor), codigo));
    // A regrouping code is not filled with zeros, unlike the supplier's. Five characters are too
    // many for it, and fourteen for a family.
    EXPECT_TRUE(Vidrios_LeeCodigo(QStringLiteral("AV"), Vidrios_Valor(vva_Reagrupamiento), codigo));
    EXPECT_EQ(codigo, QStringLiteral("AV"));
    EXPECT_FALSE(Vidrios_LeeCodigo(QStringLiteral("AVARX"), Vidrios_Valor(vva_Reagrupamiento), codigo));
    EXPECT_FALSE(Vidrios_LeeCodigo(QStringLiteral("12345678901234"), Vidrios_Familia(), codigo));
}

TEST(VidriosReglas, TheWeightFollowsANewGlassThickness)
{
    // Both variables carry over from call to call: ultimo is the thickness last turned into a
    // weight, peso the current weight. The checks below depend on their order.
    int ultimo = 0;
    double peso = 18;
    // 4 mm: 10 kg/m².
    EXPECT_TRUE(Vidrios_PesoDeEspesor(4, ultimo, peso));
    EXPECT_DOUBLE_EQ(peso, 10);
    EXPECT_EQ(ultimo, 4);
    // The same thickness again leaves a weight typed by hand.
    peso = 11.5;
    // A false result means the thickness equals ultimo and peso was left alone. Without that
    // comparison, leaving the thickness box again would wipe out a weight typed by hand.
    EXPECT_FALSE(Vidrios_PesoDeEspesor(4, ultimo, peso));
    EXPECT_DOUBLE_EQ(peso, 11.5);
    // 12 mm: 30; back to 0: 0.
    EXPECT_TRUE(Vidrios_PesoDeEspesor(12, ultimo, peso));
    EXPECT_DOUBLE_EQ(peso, 30);
    EXPECT_TRUE(Vidrios_PesoDeEspesor(0, ultimo, peso));
    EXPECT_DOUBLE_EQ(peso, 0);
}

TEST(VidriosReglas, StepCellsAndCaptions)
{
    // A step is its threshold, its increment and whether the increment is a percentage. In the
    // cells the threshold shows three fixed decimals (2,500), while the increment is rounded to
    // three and drops trailing zeros (10 and 12,346).
    const TDatos_Vidrio_CosteTramo_Eto a{2.5, 10, true}, b{0, 12.3456, false}, c{4, 20, false};
    EXPECT_EQ(Vidrios_TextoTramo(a, 0), QStringLiteral("2,500"));
    EXPECT_EQ(Vidrios_TextoTramo(a, 1), QStringLiteral("10"));
    EXPECT_EQ(Vidrios_TextoTramo(a, 2), QStringLiteral("%"));
    EXPECT_EQ(Vidrios_TextoTramo(b, 0), QString());   // a step from 0: an empty cell
    EXPECT_EQ(Vidrios_TextoTramo(b, 1), QStringLiteral("12,346"));
    EXPECT_EQ(Vidrios_TextoTramo(c, 2), QStringLiteral("€"));
    EXPECT_EQ(Vidrios_TextoTramo(c, 3), QString());
    EXPECT_EQ(Vidrios_CaptionTramo(General::rem_Add, vtr_M2_M2),
              QStringLiteral("Añadiendo tramo de incremento de coste €/m² si superamos area"));
    EXPECT_EQ(Vidrios_CaptionTramo(General::rem_Show, vtr_M_Intercalario),
              QStringLiteral("Mostrando tramo de incremento de coste €/m intercalario si superamos perímetro"));
    // Grid numbers 0 and 6 have no table and give null, so a caller must check the result before
    // using it.
    EXPECT_EQ(Vidrios_TablaDeGrid(0), nullptr);
    EXPECT_EQ(Vidrios_TablaDeGrid(6), nullptr);
    ASSERT_NE(Vidrios_TablaDeGrid(3), nullptr);
    EXPECT_EQ(Vidrios_TablaDeGrid(3)->Tabla, vtr_M_Pulido);
}

TEST(VidriosReglas, TheRangeOfACostFollowsItsMode)
{
    const TVidrios_ValorDef& base = Vidrios_Valor(vva_Coste_M2);
    const TVidrios_ValorDef& minimo = Vidrios_Valor(vva_Coste_M2_Minimo);
    struct Caso {
        const TVidrios_ValorDef* def;
        int modo;
        const char* texto;
        bool ok;
        double valor;
    };
    // Mode 0 sets a new cost, 1 adds an amount and 2 applies a percentage; only the last two take
    // negatives. In mode 2, -999,991 would round to -999,99, which is in range, yet it is refused:
    // rounding does not rescue a number typed beyond the bound.
    const Caso casos[] = {
        {&base, 0, "7", true, 7},
        {&base, 0, "-5", false, 0},           // a new cost is not negative
        {&base, 1, "-5", true, -5},           // an amount may lower it
        {&base, 1, "-999,999", true, -999.999},
        {&base, 1, "-1.000", false, 0},
        {&base, 2, "10", true, 10},
        {&base, 2, "-999,99", true, -999.99},
        {&base, 2, "-999,999", false, 0},     // kept with two decimals it would be -1.000
        {&base, 2, "-999,991", false, 0},     // below -999,99, the lowest it keeps
        {&base, 2, "999,99", true, 999.99},
        {&base, 2, "999,999", false, 0},      // a percentage up to 999,99
        {&base, 2, "5,556", true, 5.56},      // two decimals
        {&minimo, 2, "-1", false, 0},         // a value without modes keeps its own range
    };
    for (const Caso& c : casos) {
        double v = -7;
        const bool ok = Vidrios_LeeNumero(QLatin1String(c.texto), Vidrios_Rango(*c.def, c.modo), false, v);
        EXPECT_EQ(ok, c.ok) << c.def->Nombre << " modo " << c.modo << " '" << c.texto << "'";
        if (ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.def->Nombre << " modo " << c.modo << " '" << c.texto << "'";
        }
    }
    EXPECT_EQ(Vidrios_Rango(base, 2).Decimales, 2);
    // The refusal names bounds the box takes itself.
    EXPECT_EQ(Vidrios_MotivoNumero(QStringLiteral("Base"), QStringLiteral("-1.000"), Vidrios_Rango(base, 2), false),
              QString::fromUtf8("«Base» tiene que estar entre -999,99 y 999,99."));
    double v = 0;
    // The lower bound named in the message above, typed back as it is written, must be accepted.
    EXPECT_TRUE(Vidrios_LeeNumero(QStringLiteral("-999,99"), Vidrios_Rango(base, 2), false, v));
    EXPECT_EQ(Vidrios_Rango(base, 1).Decimales, 3);
    // The position of each text is its mode number, so reordering them would change what a choice
    // does.
    EXPECT_EQ(Vidrios_Modos(),
              (QStringList{"Cambiar valor", "Valor +/ cantidad", "Valor +/- porcentaje"}));
}

TEST(VidriosReglas, TheNewCodeOfACopyOrAChangeOfCode)
{
    // Existing: 4-16-4 and 4-16-4C.
    const auto existe = [](const QString& clave) {
        // The lookup gets the key as stored: upper case and filled with blanks to 13 characters.
        // That is why "4-16-4c" below is found as 4-16-4C, and why a key passed without its blanks
        // would match nothing here.
        return clave == QStringLiteral("4-16-4       ") || clave == QStringLiteral("4-16-4C      ");
    };
    struct Caso {
        const char* nuevo;
        const char* viejo;
        bool renombra;
        TVidrios_CodigoNuevo esperado;
    };
    // The order of the checks shows where two answers would fit: 4-16-4 copied onto itself also
    // exists, but the answer is vcnMismo, the more exact reason. The old code is looked up only
    // when renombra is true.
    const Caso casos[] = {
        {"4-16-4D", "4-16-4", false, vcnAcepta},
        {"4-16-4d", "4-16-4", true, vcnAcepta},   // typed in lower case
        {"  ", "4-16-4", false, vcnVacio},
        {"4-16-4", "4-16-4", false, vcnMismo},
        {"4-16-4c", "4-16-4", false, vcnExiste},
        {"4-16-4D", "6-6", false, vcnAcepta},      // a copy does not look for the old code
        {"4-16-4D", "6-6", true, vcnNoExisteViejo},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Vidrios_CompruebaCodigoNuevo(QLatin1String(c.nuevo), QLatin1String(c.viejo), c.renombra, existe),
                  c.esperado)
            << c.nuevo << " " << c.viejo;
    EXPECT_EQ(Vidrios_MensajeCodigoNuevo(vcnMismo), QStringLiteral("No puede ser el mismo código"));
    EXPECT_EQ(Vidrios_MensajeCodigoNuevo(vcnExiste), QStringLiteral("Ya existe el código nuevo"));
    EXPECT_EQ(Vidrios_MensajeCodigoNuevo(vcnNoExisteViejo), QStringLiteral("No existe el código antíguo"));
    // An empty new code is refused without a text, so a caller must go by the result and not by
    // whether there is a message.
    EXPECT_EQ(Vidrios_MensajeCodigoNuevo(vcnVacio), QString());
}

TEST(VidriosReglas, EveryCodeAFilterNamesMustExist)
{
    const QStringList existentes = {"A", "B", "C", "ABCD", "EFGH", "IJKL", "1234567890123"};
    QStringList preguntados;
    const auto existe = [&](const QString& clave) {
        preguntados << clave;
        // The size test makes an existing code fail unless it is asked for as a full 13-character
        // key, so the filter must fill each code with blanks before looking it up.
        return existentes.contains(clave.trimmed()) && clave.size() == 13;
    };
    struct Caso {
        const char* texto;
        bool ok;
    };
    // The 13-character limit applies to each code, not to the whole text. An open range needs only
    // its one named end to exist. In "C .. A" and "A, A" every code exists, so what refuses them
    // is the direction of the range and the repeated code.
    const Caso casos[] = {
        {"", true},
        {"A .. C", true},
        {"A, C", true},
        {"A ..", true},
        {".. C", true},
        {"A .. Z", false},                     // the end of a range must exist too
        {"A, X", false},
        {"ABCD, EFGH, IJKL", true},            // 16 characters with its separators
        {"1234567890123", true},
        {"12345678901234", false},             // 14 characters
        {"C .. A", false},                     // a range must go up
        {"A, A", false},                       // a list does not repeat
        {"\"A\"", false},                      // quotes are part of a code
        {"A.AND.B", false},
        {"A' .OR. 'B", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Vidrios_FiltroValido(QLatin1String(c.texto), existe), c.ok) << c.texto;
}
