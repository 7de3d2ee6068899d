// The rules suppliers and customers share, the customer's discount modes and
// the customer search's comparisons, without widgets or tables.
#include "masters_business/Clientes_Buscar_Reglas.h"
#include "masters_business/Clientes_Reglas.h"
#include "masters_business/Terceros_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Runs the business rules on literal values and compares what they return: codes, tax numbers,
// provinces, discount modes and customer searches. Most tests walk a table of cases and name the
// failing one in the message. Literals with accents are decoded from UTF-8 first, since the rules
// work on characters and not bytes. Some rules are checked as a chain: the line mode a header
// change returns decides the visible controls, and a search text is prepared before it is matched.
QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(TercerosCodigo, BlankTakesTheNextPaddedToNineDigitsOnly)
{
    struct Caso {
        const char* Texto;
        // The next free code counts only when the text is blank. The cases with typed text leave
        // it empty to show that it is not needed there.
        const char* Siguiente;
        const char* Codigo;
        bool Valido;
    };
    for (const Caso& c : {
             Caso{"", "000000001", "000000001", true},        // empty table
             Caso{"   ", "000000007", "000000007", true},
             Caso{"", "", "", false},                         // no free code left
             Caso{"42", "", "000000042", true},
             Caso{" 25 ", "", "000000025", true},
             Caso{"000000042", "", "000000042", true},
             Caso{"4A", "", "00000004A", false},              // a letter
             Caso{"12-4", "", "0000012-4", false},
             Caso{"1234567890", "", "1234567890", false},     // too long
         }) {
        // Blanks are trimmed and zeros added on the left even when the code is refused: "4A" comes
        // back as "00000004A", not valid. Ten digits come back whole, never cut to nine.
        const Terceros::TCodigo r = Terceros::Codigo_Normaliza(u8(c.Texto), u8(c.Siguiente));
        EXPECT_EQ(r.Codigo, u8(c.Codigo)) << c.Texto;
        EXPECT_EQ(r.Valido, c.Valido) << c.Texto;
    }
}

TEST(TercerosCifNif, NormalisedAndCheckedForSpainOnly)
{
    using namespace Terceros;
    struct Caso {
        const char* Texto;
        const char* Pais;
        const char* Resultado;
        TCifNif_Pregunta Pregunta;
    };
    // In B12345674 the odd places 1, 3, 5, 7 doubled give 2, 6, 1, 5 (the digits of 10 and 14
    // added up), 14 in all; with 2+4+6 that makes 26, so the check digit is 4 and a final 5 is
    // wrong. For an NIE the X counts as 0, so X1234567 leaves 19 as well and takes L.
    for (const Caso& c : {
             // 1234567 leaves 19 after 23: its letter is L, so Z is wrong.
             Caso{"1234567z", "ES", "01234567Z", cnp_Incorrecto},
             Caso{"1234567l", "es", "01234567L", cnp_Ninguna},          // NIF
             Caso{" 12345678Z ", "ES", "12345678Z", cnp_Ninguna},
             Caso{"b12345674", "ES", "B12345674", cnp_Ninguna},         // CIF
             Caso{"B12345675", "ES", "B12345675", cnp_Incorrecto},
             Caso{"x1234567l", "ES", "X1234567L", cnp_Ninguna},         // NIE
             Caso{"X1234567A", "ES", "X1234567A", cnp_Incorrecto},
             Caso{"   ", "ES", "", cnp_Vacio},
             // Abroad: kept as typed, never incorrect.
             Caso{"1234567z", "FR", "1234567z", cnp_Ninguna},
             Caso{"FR 123", "PT", "FR 123", cnp_Ninguna},
             Caso{"", "PT", "", cnp_Vacio},
         }) {
        // An incorrect number is still returned in its normalised form, in capitals and padded,
        // together with the question to ask. The country is accepted in small letters too.
        const TCifNif r = CifNif_Revisa(u8(c.Texto), u8(c.Pais));
        EXPECT_EQ(r.Texto, u8(c.Resultado)) << c.Texto << " " << c.Pais;
        EXPECT_EQ(r.Pregunta, c.Pregunta) << c.Texto << " " << c.Pais;
    }
    EXPECT_EQ(PreguntaCifNifRepetido(QStringLiteral("cliente"), u8("Construcciones Guadaíra, S.L.")),
              u8("Ya existe otro cliente con ese CIF/NIF (Construcciones Guadaíra, S.L.) ¿ Quiere dejarlo así de "
                 "todas formas ?"));
}

TEST(TercerosProvincia, OnlyAChangedSpanishPostalCodeWritesIt)
{
    using Terceros::Provincia_DeCambio;
    // The result serves as the reference for the next checks, so no province name is fixed here.
    // It must not be empty, or two calls that wrote nothing would pass as equal.
    const QString valencia = Provincia_DeCambio(QString(), QStringLiteral("46001"), QStringLiteral("ES"));
    EXPECT_FALSE(valencia.isEmpty());
    // The arguments are the old code, the new one and the country. 41001 to 46002 is a change, and
    // both codes starting with 46 give the same province.
    EXPECT_EQ(Provincia_DeCambio(QStringLiteral("41001"), QStringLiteral("46002"), QStringLiteral("es")), valencia);
    EXPECT_NE(Provincia_DeCambio(QString(), QStringLiteral("41001"), QStringLiteral("ES")), valencia);
    // Unchanged (blanks aside), abroad, or blank: nothing written.
    EXPECT_EQ(Provincia_DeCambio(QStringLiteral("46001"), QStringLiteral("46001"), QStringLiteral("ES")), QString());
    EXPECT_EQ(Provincia_DeCambio(QStringLiteral("46001"), QStringLiteral("46001 "), QStringLiteral("ES")), QString());
    EXPECT_EQ(Provincia_DeCambio(QString(), QStringLiteral("46001"), QStringLiteral("PT")), QString());
    EXPECT_EQ(Provincia_DeCambio(QStringLiteral("46001"), QStringLiteral("     "), QStringLiteral("ES")), QString());
}

// Header × line mode changes: the line mode left, which of the 42 percentages
// stay, and the controls then shown beside the header combo.
TEST(ClientesModos, HeaderChangesKeepOrClearThePercentages)
{
    using namespace Clientes;
    // A change to header mode 6 hands the previous header mode down to the line: 3 to 6 leaves
    // line mode 3. From 0 it becomes 1, and from 6 to 6 the line keeps its own. The other accepted
    // changes leave the line mode at 0.
    struct Caso {
        int Anterior, Nuevo, QueL;   // previous and new header mode, the row's line mode
        int QueLDespues;
        // Modes 2 and 3 keep the single percentages, 4 and 5 those by category, whether the mode
        // is the header's or, under header 6, the line's. Not calculated survives only when the
        // header itself is 4 or 5, so 4 to 6 clears it.
        bool Unicos, Categorias, NoCalculado, Refusado;
        bool VeLinea, VeUnicos, VeDetalles;
    };
    // clang-format off
    const Caso casos[] = {
        // Único visible → Indicado en lineas: line mode Único visible, the singles kept.
        {3, 6, 1,  3, true, false, false, false,  true, true, false},
        {2, 6, 1,  2, true, false, false, false,  true, true, false},
        {4, 6, 1,  4, false, true, false, false,  true, false, true},    // NOC only under header Varios
        {5, 6, 0,  5, false, true, false, false,  true, false, true},
        {1, 6, 3,  1, false, false, false, false, true, false, false},
        {0, 6, 3,  1, false, false, false, false, true, false, false},   // nothing before: Sin descuento
        {6, 6, 5,  5, false, true, false, false,  true, false, true},    // stays 6: the row's line mode
        // Varios ocultos → Sin descuento: all 42 cleared.
        {4, 1, 0,  0, false, false, false, false, false, false, false},
        {1, 4, 0,  0, false, true, true, false,   false, false, true},
        {1, 5, 0,  0, false, true, true, false,   false, false, true},
        {6, 3, 4,  0, true, false, false, false,  false, true, false},   // leaving 6 clears the line mode
        {6, 2, 2,  0, true, false, false, false,  false, true, false},
        {3, 0, 0,  0, false, false, false, true,  false, false, false},  // no mode: refused
        {3, 7, 0,  0, false, false, false, true,  false, false, false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const TCambio r = CambiaModoCabecera(c.Anterior, c.Nuevo, c.QueL);
        const std::string caso = std::to_string(c.Anterior) + "->" + std::to_string(c.Nuevo) + " L" +
                                 std::to_string(c.QueL);
        EXPECT_EQ(r.Refusado, c.Refusado) << caso;
        // A refused change has no further result to compare; the remaining columns of those rows
        // are only filler.
        if (c.Refusado)
            continue;
        EXPECT_EQ(r.QueL, c.QueLDespues) << caso;
        EXPECT_EQ(r.Conserva, (TConserva{c.Unicos, c.Categorias, c.NoCalculado})) << caso;
        // The line mode passed is the one the change returned, not the row's earlier one, so the
        // controls are checked for the state after the change.
        EXPECT_EQ(Visibles(c.Nuevo, r.QueL), (TVisibles{c.VeLinea, c.VeUnicos, c.VeDetalles})) << caso;
    }
}

TEST(ClientesModos, LineChangesAlwaysClearNotCalculated)
{
    using namespace Clientes;
    struct Caso {
        int Nuevo;
        bool Unicos, Categorias, Refusado;
    };
    // The line accepts modes 1 to 5. Mode 6 refers to the lines, so it has a meaning only in the
    // header and is refused here like 0.
    for (const Caso& c : {Caso{1, false, false, false}, Caso{2, true, false, false}, Caso{3, true, false, false},
                          Caso{4, false, true, false}, Caso{5, false, true, false}, Caso{0, false, false, true},
                          Caso{6, false, false, true}}) {
        const TCambio r = CambiaModoLinea(c.Nuevo);
        EXPECT_EQ(r.Refusado, c.Refusado) << c.Nuevo;
        if (!c.Refusado) {
            EXPECT_EQ(r.Conserva, (TConserva{c.Unicos, c.Categorias, false})) << c.Nuevo;
        }
    }
}

TEST(ClientesModos, VariosOfferedOnlyWithDetailByComponentsOrWhenChosen)
{
    using namespace Clientes;
    // With 2 as the first argument the choice is offered whatever the mode. With 0 or 1 it is
    // offered only while the header already stands on 4 or 5, so a customer who has it does not
    // lose it from the list.
    EXPECT_TRUE(OfreceVariosCabecera(2, 1));
    EXPECT_FALSE(OfreceVariosCabecera(1, 3));
    EXPECT_TRUE(OfreceVariosCabecera(1, 4));
    EXPECT_TRUE(OfreceVariosCabecera(0, 5));
    EXPECT_FALSE(OfreceVariosCabecera(1, 6));
    EXPECT_TRUE(OfreceVariosLinea(2, 1, 1));
    EXPECT_TRUE(OfreceVariosLinea(1, 6, 4));
    EXPECT_FALSE(OfreceVariosLinea(1, 5, 4));   // the line mode counts only under header 6
    EXPECT_FALSE(OfreceVariosLinea(1, 6, 3));
}

TEST(ClientesModos, TheFortyTwoPercentagesInTheTablesOrder)
{
    using namespace Clientes;
    EXPECT_EQ(CamposUnicos(), (QStringList{"PTJDTOUNI1", "PTJDTOUNI2"}));
    // The size is asserted first because first() and last() need a list that is not empty. The 38
    // here, the 2 singles and the 2 not calculated make up the 42.
    ASSERT_EQ(CamposCategorias().size(), 38);
    EXPECT_EQ(CamposCategorias().first(), QStringLiteral("PTJDTOPRP1"));
    EXPECT_EQ(CamposCategorias().last(), QStringLiteral("PTJDTOOFE2"));
    ASSERT_EQ(CamposVarios().size(), 40);
    EXPECT_EQ(CamposVarios().last(), QStringLiteral("PTJDTONOC2"));
    // Positions count from 0, so this field is the eleventh. A field inserted or moved before it
    // breaks the check even if the totals still agree.
    EXPECT_EQ(CamposVarios().indexOf(QStringLiteral("PTJDTOVID1")), 10);
    EXPECT_EQ(NombreCategoria(QStringLiteral("PTJDTOVID1")), QStringLiteral("Vidrios"));
    EXPECT_EQ(NombreCategoria(QStringLiteral("PTJDTONOC2")), QStringLiteral("No calculado"));
}

TEST(ClientesBuscar, FoldedContainmentAndTelephoneDigits)
{
    using namespace ClientesBuscar;
    EXPECT_EQ(Pliega(u8("María López García")), QStringLiteral("MARIA LOPEZ GARCIA"));
    // Folding also turns the cedilla into C and the ordinal sign into O; a character with no plain
    // equivalent, such as the euro sign, becomes a question mark.
    EXPECT_EQ(Pliega(u8("Peña, Çé nº 3 €")), QStringLiteral("PENA, CE NO 3 ?"));
    struct Caso {
        int En;
        const char* Buscar;
        const char* Valor;
        bool Coincide;
    };
    // Names match by containment after folding, blanks included: "lopezg" is not in "MARIA LOPEZ
    // GARCIA", while "LOPEZ G" is. Telephones are reduced to digits on both sides and must be
    // equal: "954-123456" gives 954123456 and matches, but "(954) 123 456 7" has one digit more. A
    // value without digits matches no number.
    for (const Caso& c : {
             Caso{en_Nombre, "maria", "María López García", true},
             Caso{en_Nombre, "LÓPEZ G", "MARIA LOPEZ GARCIA", true},
             Caso{en_Nombre, "lopezg", "María López García", false},
             Caso{en_Nombre, "maria", "", false},
             Caso{en_Poblacion, "sevil", "Dos Hermanas (Sevilla)", true},
             Caso{en_CodigoPostal, "410", "41001", true},
             Caso{en_Telefono, "954 12 34 56", "954-123456", true},
             Caso{en_Telefono, "954 12 34 56", "(954) 123 456 7", false},   // equal digits, not containment
             Caso{en_Telefono, "123456", "954123456", false},
             Caso{en_Telefono, "954123456", "sin número", false},
         }) {
        EXPECT_EQ(Coincide(c.En, Prepara(c.En, u8(c.Buscar)), u8(c.Valor)), c.Coincide) << c.Buscar << " / " << c.Valor;
    }
    EXPECT_EQ(Columnas(en_Nombre), (QStringList{"NOMBRE", "SOBNOMBRE"}));
    EXPECT_EQ(Columnas(en_Telefono), (QStringList{"TFNO1", "TFNO2", "FAX"}));
    EXPECT_TRUE(Valida(en_Nombre, QStringLiteral("x")));
    EXPECT_FALSE(Valida(en_Nombre, QStringLiteral("  ")));
    // A telephone search needs at least one digit, since letters are dropped and "abc" would leave
    // nothing to compare.
    EXPECT_FALSE(Valida(en_Telefono, QStringLiteral("abc")));
    EXPECT_FALSE(Valida(-1, QStringLiteral("x")));
}

// A text of marks alone ("´", "¨") folds to a blank, which every name with
// a blank holds: it is refused as a blank text is, instead of finding the
// first customer.
TEST(ClientesBuscar, ATextThatFoldsToBlanksIsRefused)
{
    using namespace ClientesBuscar;
    for (const char* t : {"´", "¨", " ´ ", "¸"}) {
        EXPECT_FALSE(Valida(en_Nombre, u8(t))) << t;
        EXPECT_EQ(Motivo(en_Poblacion, u8(t)), QStringLiteral("Escriba lo que quiere buscar.")) << t;
    }
    EXPECT_TRUE(Valida(en_Nombre, u8("ó")));
    // Only a text that is blank throughout is refused; a blank after other characters does no
    // harm.
    EXPECT_TRUE(Valida(en_Direccion, u8("c/ ")));
    // The accented letter folds to O, which is found in LOPEZ, so a single letter remains a valid
    // search.
    EXPECT_TRUE(Coincide(en_Nombre, Prepara(en_Nombre, u8("ó")), u8("GARCIA LOPEZ")));
}
