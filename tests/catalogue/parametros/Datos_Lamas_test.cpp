/*
 * Exercises TDatos_Lamas in memory and as a blob: field round trip, exact byte layout, sorted
 * accessories, and refusal of damaged input or of values too large to store. Ejemplo supplies a
 * valid set, a BlobRecord stores it, and the tests load the bytes back as written or after
 * changing them. A refused load must leave the set as EsperaLimpio expects, and a refused save
 * must leave the record's blob empty. The layout test fixes positions that follow from the codes
 * in Ejemplo, so changing those codes means recalculating its offsets.
 */
#include "catalogue/parametros/Datos_Lamas.h"

#include "CatalogueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvex;
using namespace talvex::Datos;

namespace lamastest {

// Several values sit on the edges of 16 signed bits, 32767 and -32768, and others are negative, so
// a wrong width or a lost sign breaks the round trip.
void Ejemplo(TDatos_Lamas& l)
{
    l.LamasDistancia = 40;
    l.LamasDistanciaInicial = -7;
    l.HuecoMinimo = 300;
    l.HuecoMaximo = 32767;
    l.Perfil_Lama_Codigo = "LAMA";
    l.Perfil_Lama_Acabado = dptaExterno;
    l.Perfil_Lama_Cortes = dpc90;
    l.Perfil_Lama_MedidaDif = -3;
    l.Perfil_CompensadorInf_Codigo = "INF";
    l.Perfil_CompensadorInf_Acabado = dptaInterno;
    l.Perfil_CompensadorInf_Cortes = dpc45;
    l.Perfil_CompensadorInf_MedidaDif = 11;
    l.Perfil_CompensadorSup_Codigo = "SUP";
    l.Perfil_CompensadorSup_Acabado = dptaMadera;
    l.Perfil_CompensadorSup_Cortes = dpc135;
    l.Perfil_CompensadorSup_MedidaDif = 22;
    l.Perfil_SoporteCompensador_Codigo = "SOC";
    l.Perfil_SoporteCompensador_MedidaDif = -32768;
    l.Perfil_SoporteLamas_Codigo = "SOL";
    l.Perfil_SoporteLamas_Cortes = dpc9090;
    l.Perfil_SoporteLamas_TrozosDistancia = 500;
    l.Perfil_SoporteLamas_TrozosMedidaCorte = 480;
    // After the code come position, from, to, quantity and factor. TAPA is added first but sorts
    // after CLIP.
    l.Accesorios_Add("TAPA", 2, 0, 0, 2, 0);
    l.Accesorios_Add("CLIP", 0, 100, 2000, 0, 1.5);
}

// Samples each profile and the spacing values. Ejemplo sets all of them to something else, so a
// reader that fails without clearing is caught.
void EsperaLimpio(const TDatos_Lamas& l)
{
    EXPECT_EQ(l.LamasDistancia, 0);
    EXPECT_EQ(l.HuecoMaximo, 0);
    EXPECT_TRUE(l.Perfil_Lama_Codigo.isEmpty());
    EXPECT_TRUE(l.Perfil_SoporteLamas_Codigo.isEmpty());
    EXPECT_EQ(l.Perfil_CompensadorSup_Acabado, dptaNormal);
    EXPECT_EQ(l.Perfil_CompensadorInf_Cortes, dpc0);
    EXPECT_EQ(l.Perfil_SoporteCompensador_MedidaDif, 0);
    EXPECT_EQ(l.Perfil_SoporteLamas_TrozosMedidaCorte, 0);
    EXPECT_EQ(l.Accesorios_Count(), 0);
}

} // namespace lamastest

TEST(DatosLamas, RoundTripKeepsEveryField)
{
    TDatos_Lamas a;
    lamastest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    TDatos_Lamas b;
    ASSERT_TRUE(b.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(b.LamasDistancia, 40);
    EXPECT_EQ(b.LamasDistanciaInicial, -7);
    EXPECT_EQ(b.HuecoMinimo, 300);
    EXPECT_EQ(b.HuecoMaximo, 32767);
    EXPECT_EQ(b.Perfil_Lama_Codigo, "LAMA");
    EXPECT_EQ(b.Perfil_Lama_Acabado, dptaExterno);
    EXPECT_EQ(b.Perfil_Lama_Cortes, dpc90);
    EXPECT_EQ(b.Perfil_Lama_MedidaDif, -3);
    EXPECT_EQ(b.Perfil_CompensadorInf_Codigo, "INF");
    EXPECT_EQ(b.Perfil_CompensadorInf_Acabado, dptaInterno);
    EXPECT_EQ(b.Perfil_CompensadorInf_Cortes, dpc45);
    EXPECT_EQ(b.Perfil_CompensadorInf_MedidaDif, 11);
    EXPECT_EQ(b.Perfil_CompensadorSup_Codigo, "SUP");
    EXPECT_EQ(b.Perfil_CompensadorSup_Acabado, dptaMadera);
    EXPECT_EQ(b.Perfil_CompensadorSup_Cortes, dpc135);
    EXPECT_EQ(b.Perfil_CompensadorSup_MedidaDif, 22);
    EXPECT_EQ(b.Perfil_SoporteCompensador_Codigo, "SOC");
    EXPECT_EQ(b.Perfil_SoporteCompensador_MedidaDif, -32768);
    EXPECT_EQ(b.Perfil_SoporteLamas_Codigo, "SOL");
    EXPECT_EQ(b.Perfil_SoporteLamas_Cortes, dpc9090);
    // Ejemplo leaves this finish unset, so the default must come back too and not a neighbour's
    // value.
    EXPECT_EQ(b.Perfil_SoporteLamas_Acabado, dptaNormal);
    EXPECT_EQ(b.Perfil_SoporteLamas_TrozosDistancia, 500);
    EXPECT_EQ(b.Perfil_SoporteLamas_TrozosMedidaCorte, 480);
    // CLIP now comes first, although it was added last.
    ASSERT_EQ(b.Accesorios_Count(), 2);
    const TDatos_Lamas_Accesorio* c = b.Accesorios_Get(0);
    EXPECT_EQ(c->Codigo, "CLIP");
    EXPECT_EQ(c->Posicion, 0);
    EXPECT_EQ(c->De, 100);
    EXPECT_EQ(c->A, 2000);
    EXPECT_EQ(c->Cantidad, 0);
    EXPECT_EQ(c->Factor, 1.5);
    EXPECT_EQ(b.Accesorios_Get(1)->Codigo, "TAPA");
    EXPECT_EQ(b.Accesorios_Get(1)->Posicion, 2);
}

// Texts in the 8-bit blob come back as written ("€" was written as its low
// byte AC and read back as "¬"); a character it cannot hold is refused.
TEST(DatosLamas, TextsComeBackAsWrittenOrAreRefused)
{
    const QString texto = QStringLiteral("Ancho – 10 € ñ “x”");
    TDatos_Lamas a;
    lamastest::Ejemplo(a);
    a.Perfil_Lama_Codigo = texto;
    a.Accesorios_Add(texto, 1, 0, 0, 1, 0);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    TDatos_Lamas b;
    ASSERT_TRUE(b.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(b.Perfil_Lama_Codigo, texto);
    // The place where this code sorts is not assumed, so the whole list is searched.
    bool hallado = false;
    for (int i = 0; i < b.Accesorios_Count(); ++i)
        hallado = hallado || b.Accesorios_Get(i)->Codigo == texto;
    EXPECT_TRUE(hallado);

    a.Perfil_CompensadorSup_Codigo = QStringLiteral("SUP Ω");
    // The whole message is compared, so the user learns both which data failed and which character
    // caused it.
    EXPECT_EQ(a.PuedeGuardarse(),
              QStringLiteral("Los datos de las lamas no se pueden guardar: El texto no admite el carácter \"Ω\"."));
    catalogotest::BlobRecord s;
    EXPECT_FALSE(s.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    EXPECT_TRUE(s.Bytes().isEmpty());
}

// Pins the stored layout, which a round trip alone cannot: a reader and a writer that swapped the
// same two fields would still agree with each other.
TEST(DatosLamas, ByteOrderOfTheBlob)
{
    TDatos_Lamas a;
    lamastest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray b = r.Bytes();
    // Signature, version, then the four 16-bit spacing values.
    EXPECT_TRUE(b.startsWith(QByteArray("\x0C\x00TALVEX-Lamas\x01\x28\x00\xF9\xFF\x2C\x01\xFF\x7F", 23)));
    // Each profile: code, finish kind, cut, 16-bit difference; the upper
    // compensator is stored before the lower one.
    const qsizetype lama = b.indexOf(QByteArray("\x04\x00LAMA", 6));
    const qsizetype sup = b.indexOf(QByteArray("\x03\x00SUP", 5));
    const qsizetype inf = b.indexOf(QByteArray("\x03\x00INF", 5));
    // The signature takes 14 bytes with its length, the version 1 and the four spacing values 8,
    // so the first profile starts at 23.
    ASSERT_EQ(lama, 23);
    // Finish 3, cut 3, then -3 as FD FF, low byte first. The 6 bytes skipped are the code and its
    // length.
    EXPECT_EQ(b.mid(lama + 6, 4), QByteArray("\x03\x03\xFD\xFF", 4));
    EXPECT_EQ(sup, lama + 10);
    // Finish 4 and cut 5 differ, so this line fixes their order: finish first, the reverse of the
    // Frailero blob. The difference 22 is hex 16.
    EXPECT_EQ(b.mid(sup + 5, 4), QByteArray("\x04\x05\x16\x00", 4));
    EXPECT_EQ(inf, sup + 9);
    EXPECT_EQ(b.mid(inf + 5, 4), QByteArray("\x02\x02\x0B\x00", 4));
    // A finish byte out of range reads as unknown; so does a cut byte.
    QByteArray m = b;
    // dptaMadera is stored as 4 and dpc135 as 5, so 5 for the finish and 6 for the cut are the
    // next values up, and both read as unknown.
    m[lama + 6] = 5;
    m[sup + 6] = 6;
    r.Pon(m);
    TDatos_Lamas c;
    ASSERT_TRUE(c.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(c.Perfil_Lama_Acabado, dptaUnknow);
    // The neighbours of the two altered bytes must keep their values: each enumeration is judged
    // on its own.
    EXPECT_EQ(c.Perfil_Lama_Cortes, dpc90);
    EXPECT_EQ(c.Perfil_CompensadorSup_Cortes, dpcUnknow);
    EXPECT_EQ(c.Perfil_CompensadorSup_Acabado, dptaMadera);
}

TEST(DatosLamas, AccessoriesSortedEditKeepsOrMovesPlace)
{
    TDatos_Lamas l;
    EXPECT_EQ(l.Accesorios_Add("M", 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(l.Accesorios_Add("B", 1, 0, 0, 1, 0), 0);
    // Equal codes keep the order in which they were added: the list is now B, M with position 0, M
    // with position 2.
    EXPECT_EQ(l.Accesorios_Add("M", 2, 0, 0, 1, 0), 2);
    EXPECT_EQ(l.Accesorios_Edit(1, "M", 1, 5, 6, 7, 0.5), 1);
    EXPECT_EQ(l.Accesorios_Get(1)->De, 5);
    // B leaves place 0 and both M entries move down, so Z ends at 2.
    EXPECT_EQ(l.Accesorios_Edit(0, "Z", 1, 0, 0, 1, 0), 2);
    EXPECT_EQ(l.Accesorios_Get(0)->Codigo, "M");
    // Three entries make 3 the first index out of range, for Edit and for Delete alike.
    EXPECT_EQ(l.Accesorios_Edit(3, "Z", 1, 0, 0, 1, 0), -1);
    EXPECT_FALSE(l.Accesorios_Delete(3));
    l.Accesorios_Clear();
    EXPECT_EQ(l.Accesorios_Count(), 0);
}

TEST(DatosLamas, ForeignOrDamagedBlobsGiveAClearedSet)
{
    TDatos_Lamas a;
    lamastest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    QByteArray version = bueno;
    // Byte 14 is the version, right after the signature; byte 13 is the signature's final letter,
    // so its case matters.
    version[14] = 0;
    QByteArray firma = bueno;
    firma[13] = 'S';
    // The first 40 bytes end just after the upper compensator's cut, before its difference. The
    // last sample is too short even to hold the signature.
    for (const QByteArray& malo : {version, firma, bueno.left(40), bueno.chopped(8), QByteArray("TALVEX")}) {
        r.Pon(malo);
        TDatos_Lamas l;
        lamastest::Ejemplo(l);
        EXPECT_FALSE(l.LoadFrom_BlobField(r.Blob()));
        lamastest::EsperaLimpio(l);
    }
    TDatos_Lamas l;
    lamastest::Ejemplo(l);
    // A null field counts as a failed load: it returns false and clears the set.
    EXPECT_FALSE(l.LoadFrom_BlobField(nullptr));
    lamastest::EsperaLimpio(l);
}

TEST(DatosLamas, WriterRefusesValuesThatDoNotFitTheirBits)
{
    struct Caso {
        const char* nombre;
        std::function<void(TDatos_Lamas&)> cambia;
    };
    // Each case breaks one limit: 16 signed bits for distances, gaps, measures and quantities, and
    // 8 signed bits for the position, where 128 is one too many.
    const Caso casos[] = {
        {"distancia", [](TDatos_Lamas& l) { l.LamasDistancia = 40000; }},
        {"hueco", [](TDatos_Lamas& l) { l.HuecoMinimo = -32769; }},
        {"medida", [](TDatos_Lamas& l) { l.Perfil_CompensadorInf_MedidaDif = 70000; }},
        {"trozos", [](TDatos_Lamas& l) { l.Perfil_SoporteLamas_TrozosMedidaCorte = 32768; }},
        {"posicion", [](TDatos_Lamas& l) { l.Accesorios_Add("P", 128, 0, 0, 0, 0); }},
        {"cantidad", [](TDatos_Lamas& l) { l.Accesorios_Add("P", 0, 0, 0, -40000, 0); }},
        // A factor the reader would refuse: the whole set would come back cleared.
        {"factor nan", [](TDatos_Lamas& l) { l.Accesorios_Add("P", 0, 0, 0, 1, std::nan("")); }},
        {"factor infinito", [](TDatos_Lamas& l) { l.Accesorios_Add("P", 0, 0, 0, 1, HUGE_VAL); }},
        {"factor enorme", [](TDatos_Lamas& l) { l.Accesorios_Edit(0, "CLIP", 0, 100, 2000, 0, -1e16); }},
    };
    for (const Caso& c : casos) {
        TDatos_Lamas l;
        lamastest::Ejemplo(l);
        // The change is made to a valid set, so nothing else can explain the refusal.
        c.cambia(l);
        EXPECT_FALSE(l.PuedeGuardarse().isEmpty()) << c.nombre;
        catalogotest::BlobRecord r;
        EXPECT_FALSE(r.Guarda([&](db::TField* f) { return l.SaveTo_BlobField(f); })) << c.nombre;
        EXPECT_TRUE(r.Bytes().isEmpty()) << c.nombre;
    }
    TDatos_Lamas l;
    lamastest::Ejemplo(l);
    catalogotest::BlobRecord r;
    EXPECT_FALSE(l.SaveTo_BlobField(r.Blob())); // not in edit state
    // With the record in edit state, the wrong field is the only reason left to refuse. Cancel
    // then drops the edit.
    r.T.Edit();
    EXPECT_FALSE(l.SaveTo_BlobField(r.Memo()));
    r.T.Cancel();
}

TEST(DatosLamas, FuzzedBlobsReadWholeOrCleared)
{
    TDatos_Lamas a;
    lamastest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    // A constant seed gives the same mutations on each run, so a failure can be reproduced.
    std::mt19937 rng(4142);
    for (int i = 0; i < catalogotest::Rondas(300); ++i) {
        r.Pon(catalogotest::Muta(rng, bueno));
        TDatos_Lamas l;
        // A mutation may leave a readable blob, so only a false result is followed by a check: no
        // partly read field or accessory may remain.
        if (!l.LoadFrom_BlobField(r.Blob()))
            lamastest::EsperaLimpio(l);
    }
}
