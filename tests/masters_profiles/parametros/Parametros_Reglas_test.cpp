// What the slat-set and inner-shutter forms show, over sets read back from
// the catalogue's blob writers: the 26 values by number, the accessory
// cells, the profile rows that need a code; a damaged blob shows as empty.
#include "../../catalogue/CatalogueTestSupport.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Parametros;

using catalogotest::BlobRecord;

TEST(ParametrosReglas, TheTwentySixValuesOfASetReadBackShowByTheirNumber)
{
    TDatos_Lamas l;
    l.LamasDistancia = 40;
    l.LamasDistanciaInicial = 0;
    l.HuecoMinimo = 1200;
    l.HuecoMaximo = 25000;
    l.Perfil_Lama_Codigo = QStringLiteral("LM40");
    l.Perfil_Lama_Acabado = Datos::dptaExterno;   // 3: the combo's third item
    l.Perfil_Lama_Cortes = Datos::dpc90;          // 3
    l.Perfil_Lama_MedidaDif = -4;
    l.Perfil_SoporteLamas_Codigo = QStringLiteral("LM40-S");
    l.Perfil_SoporteLamas_Acabado = Datos::dptaMadera;
    l.Perfil_SoporteLamas_Cortes = Datos::dpc135;
    l.Perfil_SoporteLamas_TrozosDistancia = 500;
    l.Perfil_SoporteLamas_TrozosMedidaCorte = 1000;
    BlobRecord b;
    ASSERT_TRUE(b.Guarda([&](db::TField* f) { return l.SaveTo_BlobField(f); }));
    TDatos_Lamas leida;
    ASSERT_TRUE(leida.LoadFrom_BlobField(b.Blob()));

    struct Caso {
        int numero;
        TLamas_Muestra esperada;
    };
    const Caso casos[] = {
        {1, {"40", -1}},       {2, {"", -1}},        // 0 shows empty
        {3, {"1.200", -1}},    {4, {"25.000", -1}},  // grouped
        {5, {"LM40", -1}},     {6, {"", 2}},     {7, {"", 2}}, {8, {"-4", -1}},
        // An empty group: no code, finish and cut at their defaults (1: the first item), no difference.
        {9, {"", -1}},         {10, {"", 0}},    {11, {"", 0}}, {12, {"", -1}},
        {21, {"LM40-S", -1}},  {22, {"", 3}},    {23, {"", 4}},
        {25, {"500", -1}},     {26, {"1.000", -1}},
        {0, {}},               {27, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Lamas_Valor(leida, c.numero), c.esperada) << c.numero;
    // Every number has its own control, in order.
    for (size_t i = 0; i < kLamas_Valores.size(); ++i)
        EXPECT_EQ(kLamas_Valores[i].Numero, int(i) + 1);
}

TEST(ParametrosReglas, ADamagedBlobShowsAsAnEmptySet)
{
    // A set whose accessory count says more than the bytes hold.
    TDatos_Lamas a;
    a.LamasDistancia = 40;
    a.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    BlobRecord b;
    ASSERT_TRUE(b.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    b.Pon(b.Bytes().chopped(6));
    TDatos_Lamas l;
    l.LamasDistancia = 40;
    EXPECT_FALSE(l.LoadFrom_BlobField(b.Blob()));
    EXPECT_EQ(l.Accesorios_Count(), 0);
    for (int n = 1; n <= 26; ++n)
        EXPECT_EQ(Lamas_Valor(l, n).Texto, QString()) << n;
}

TEST(ParametrosReglas, SlatAccessoryCells)
{
    struct Caso {
        TDatos_Lamas_Accesorio a;
        const char* celdas;
    };
    const Caso casos[] = {
        {{"TAPA-L", 0, 0, 0, 2, 0}, "TAPA-L|LAM|||2|"},
        {{"GUIA", 1, 1000, 2500, 1, 1.5}, "GUIA|Hor|1.000|2.500|1|1,5000"},
        {{"GUIA", 2, 0, 0, 0, 2}, "GUIA|Ver||||2"},
        // A position outside 0 to 2 shows an empty cell.
        {{"X", 3, 0, 0, 0, 0.1234}, "X|||||0,1234"},
        {{"X", -1, 0, 0, 0, 0}, "X|||||"},
    };
    for (const Caso& c : casos) {
        QStringList celdas;
        for (int k = 0; k < Lamas_Columnas().size(); ++k)
            celdas << Lamas_Celda(c.a, k);
        EXPECT_EQ(celdas.join(QLatin1Char('|')), QString::fromUtf8(c.celdas));
    }
    EXPECT_EQ(Lamas_Celda({"X", 0, 0, 0, 0, 0}, 6), QString());
    EXPECT_EQ(Lamas_ItemPosicion(2), 2);
    EXPECT_EQ(Lamas_ItemPosicion(3), -1);
}

TEST(ParametrosReglas, InnerShutterAccessoryCellsReadBackFromTheBlob)
{
    TDatos_Frailero f;
    f.Accesorios_Add(QStringLiteral("A"), 0, 1.5, false);
    f.Accesorios_Add(QStringLiteral("B"), 1200, 2, true);
    f.Accesorios_Add(QStringLiteral("C"), 3, 0, false);
    BlobRecord b;
    ASSERT_TRUE(b.Guarda([&](db::TField* c) { return f.SaveTo_BlobField(c); }));
    TDatos_Frailero leido;
    ASSERT_TRUE(leido.LoadFrom_BlobField(b.Blob()));
    QStringList filas;
    for (const TDatos_Frailero_Accesorio& a : leido.Accesorios()) {
        QStringList c;
        for (int k = 0; k < 4; ++k)
            c << Fraileros_Celda(a, k);
        filas << c.join(QLatin1Char('|'));
    }
    // Quantity 0 empty, factor 1,5 with four decimals, 2 whole, "H" for horizontal.
    EXPECT_EQ(filas, (QStringList{"A||1,5000|", "B|1.200|2|H", "C|3||"}));
}

TEST(ParametrosReglas, ComboItemsAndRowsThatNeedACode)
{
    const std::pair<int, int> items[] = {{0, -1}, {-3, -1}, {1, 0}, {4, 3}, {5, 4}};
    for (auto [valor, item] : items)
        EXPECT_EQ(ItemDeValor(valor), item) << valor;
    EXPECT_FALSE(FilaVisible(QString()));
    EXPECT_FALSE(FilaVisible(QStringLiteral("   ")));
    EXPECT_TRUE(FilaVisible(QStringLiteral(" X")));
}
