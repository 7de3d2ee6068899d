/*
 * Checks the side and zone arithmetic of the structure model against literal results. Sides 1 to 4
 * run left, top, right, bottom, and 5 and 6 are the vertical and horizontal separators; the higher
 * numbers used here belong to families around the first four. The tests go from the neighbours of
 * a plain side, through families and the sides a shape has, to zones and the packed code of
 * element, zone and side. They share no state, so they can run in any order.
 */
#include "structure/Datos_Estructura.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace DE = talvex::Datos_Estructura;

TEST(Datos_Estructura, LadosVecinosYOpuestosPorTabla)
{
    // Position 0 maps to itself and 1 to 4 form a ring, so the next of 4 is 1 and the one before 1
    // is 4.
    const int anterior[] = {0, 4, 1, 2, 3}, siguiente[] = {0, 2, 3, 4, 1}, opuesto[] = {0, 3, 4, 1, 2};
    for (int s = 0; s <= 4; ++s) {
        EXPECT_EQ(DE::LadoAnterior(s), anterior[s]) << s;
        EXPECT_EQ(DE::LadoSiguiente(s), siguiente[s]) << s;
        EXPECT_EQ(DE::LadoOpuesto(s), opuesto[s]) << s;
    }
    // Side 8 has a family but no place in these tables, so it gives -1 like a negative number.
    for (int s : {-1, 5, 6, 8, 127}) {
        EXPECT_EQ(DE::LadoAnterior(s), -1);
        EXPECT_EQ(DE::LadoSiguiente(s), -1);
        EXPECT_EQ(DE::LadoOpuesto(s), -1);
    }
}

TEST(Datos_Estructura, FamiliasDeLados)
{
    struct Caso {
        int lado, otro;
        bool opuesto, anterior, siguiente;
    };
    const Caso casos[] = {
        {8, 11, true, false, false},  // left-facing and right-facing steps
        {5, 6, false, false, false},  // separators belong to no family
        {1, 12, true, false, false},
        {2, 7, false, true, false},   // left comes before top
        {2, 11, false, false, true},  // right comes after top
        {1, 14, false, true, false},  // bottom family before left
        {4, 9, true, false, false},
        {0, 1, false, false, false},
    };
    // The second argument is the one being placed: for (2, 7) the question is whether 7 comes
    // before 2.
    for (const Caso& c : casos) {
        EXPECT_EQ(DE::EsLadoOpuesto(c.lado, c.otro), c.opuesto) << c.lado << "," << c.otro;
        EXPECT_EQ(DE::EsLadoAnterior(c.lado, c.otro), c.anterior) << c.lado << "," << c.otro;
        EXPECT_EQ(DE::EsLadoSiguiente(c.lado, c.otro), c.siguiente) << c.lado << "," << c.otro;
    }
}

TEST(Datos_Estructura, LadosDeCadaForma)
{
    EXPECT_FALSE(DE::FormaTieneLado(deef_LadosLBR, 2));
    EXPECT_TRUE(DE::FormaTieneLado(deef_LadosLBR, 4));
    EXPECT_TRUE(DE::FormaTieneLado(deef_Hueco, 0));
    EXPECT_FALSE(DE::FormaTieneLado(deef_Hueco, 1));
    EXPECT_TRUE(DE::FormaTieneLado(deef_DivisorV, 5));
    EXPECT_FALSE(DE::FormaTieneLado(deef_DivisorV, 6));
    EXPECT_TRUE(DE::FormaTieneLado(deef_DivisorH, 6));
    EXPECT_TRUE(DE::FormaTieneLado(deef_Irregular, 12));
    EXPECT_FALSE(DE::FormaTieneLado(deef_Unknow, 1));
    EXPECT_TRUE(DE::FormaTieneLado(deef_LadosTB, 2));
    EXPECT_FALSE(DE::FormaTieneLado(deef_LadosTB, 1));

    EXPECT_FALSE(DE::FormaTieneLadoAnterior(deef_LadosLR, 1)); // no bottom side
    EXPECT_TRUE(DE::FormaTieneLadoSiguiente(deef_LadosLTR, 1));
    EXPECT_TRUE(DE::FormaTieneLadoAnterior(deef_Irregular, 3));
    EXPECT_FALSE(DE::FormaTieneLadoAnterior(deef_Irregular, 5));
    // Side 0 is its own neighbour in the table, but as a side of a shape it has none.
    EXPECT_FALSE(DE::FormaTieneLadoSiguiente(deef_Recuadro, 0));
}

TEST(Datos_Estructura, SeparadoresDeZonas)
{
    // Zone 0 of a stacked element is the lowest.
    EXPECT_TRUE(DE::ZonaLadoEsSeparador(0, 2, 3, false));
    EXPECT_FALSE(DE::ZonaLadoEsSeparador(0, 4, 3, false));
    EXPECT_TRUE(DE::ZonaLadoEsSeparador(2, 4, 3, false));
    EXPECT_FALSE(DE::ZonaLadoEsSeparador(2, 2, 3, false));
    EXPECT_TRUE(DE::ZonaLadoEsSeparador(1, 1, 2, true));
    EXPECT_FALSE(DE::ZonaLadoEsSeparador(1, 3, 2, true));
    EXPECT_FALSE(DE::ZonaLadoEsSeparador(0, 3, 0, true));
    EXPECT_TRUE(DE::ZonaLadoEsContorno(0, 1, 2, true));
    EXPECT_FALSE(DE::ZonaLadoEsContorno(0, 3, 2, true));
    EXPECT_FALSE(DE::ZonaLadoEsContorno(0, 5, 2, true));
}

TEST(Datos_Estructura, GrosorDibujoPorTipo)
{
    EXPECT_EQ(DE::GrosorDibujo(deetModulosDivisor), 40);
    EXPECT_EQ(DE::GrosorDibujo(deetModulosCajon), 140);
    EXPECT_EQ(DE::GrosorDibujo(deetModulosTapajuntas), 30);
    EXPECT_EQ(DE::GrosorDibujo(deetModulosPrecerco), 20);
    EXPECT_EQ(DE::GrosorDibujo(deetCerco), 30);
    EXPECT_EQ(DE::GrosorDibujo(deetVidrioFrailero), 70);
    EXPECT_EQ(DE::GrosorDibujo(deetLamas), 50);
    EXPECT_EQ(DE::GrosorDibujo(deetAcople), 10);
    EXPECT_EQ(DE::GrosorDibujo(deetVidrio), 0);
    // Looked up on the low seven bits.
    EXPECT_EQ(DE::GrosorDibujo(TDatosEstructura_ElementoTipo(-128 + 10)), 30);
}

TEST(Datos_Estructura, CodigoDeZonaLado)
{
    EXPECT_EQ(DE::ZonaLadoCodigo(3, 2, 5), 3 * 65536 + 2 * 256 + 5);
    int e, z, s;
    // The largest element and zone numbers: 32767 x 65536 + 127 x 256 + 14 still fits a signed
    // 32-bit int.
    DE::ZonaLadoDeCodigo(DE::ZonaLadoCodigo(32767, 127, 14), e, z, s);
    EXPECT_EQ(e, 32767);
    EXPECT_EQ(z, 127);
    EXPECT_EQ(s, 14);
    DE::ZonaLadoDeCodigo(-1, e, z, s);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(z, -1);
    EXPECT_EQ(s, -1);
    // A zone of 128 is one too many and gives the same -1 as a negative element, instead of a code
    // that would unpack to something else.
    EXPECT_EQ(DE::ZonaLadoCodigo(0, 128, 0), -1);
    EXPECT_EQ(DE::ZonaLadoCodigo(-1, 0, 0), -1);
}
