/*
 * Exercises TDatos_Frailero as an editable set and as a blob: its accessory list, its round trip,
 * and what its reader and writer refuse. Most tests fill a set with Ejemplo, save it through a
 * BlobRecord, alter the stored bytes and load them into another set. EsperaLimpio then checks that
 * a refused load left nothing behind. The byte offsets used depend on the signature's length and
 * on the two-letter code that Ejemplo gives the horizontal leaf, so a change to either moves them.
 */
#include "catalogue/parametros/Datos_Frailero.h"

#include "CatalogueTestSupport.h"
#include "foundation/formatos/FileBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace talvex;
using namespace talvex::Datos;

namespace fraileotest {

// No profile field gets zero, an empty text, dpc0 or dptaNormal, so a field lost in a round trip
// shows up as a difference.
void Ejemplo(TDatos_Frailero& f)
{
    f.Perfil_HojaHor_Cod = "HH";
    f.Perfil_HojaHor_Dif = -12.5;
    f.Perfil_HojaHor_Cor = dpc45;
    f.Perfil_HojaHor_Aca = dptaInterno;
    f.Perfil_HojaVer_Cod = "HV";
    f.Perfil_HojaVer_Dif = 3;
    f.Perfil_HojaVer_Cor = dpc9090;
    f.Perfil_HojaVer_Aca = dptaExterno;
    f.Perfil_Fraile_Cod = "FR";
    f.Perfil_Fraile_DifH = 1.25;
    f.Perfil_Fraile_DifV = -2;
    f.Perfil_Fraile_Anc = 95;
    f.Perfil_Fraile_Cor = dpc135;
    f.Perfil_Fraile_Aca = dptaMadera;
    // Z1 goes in before A1 so that the stored order, A1 then Z1, proves the sort. A1 also carries
    // the lowest 16-bit quantity.
    f.Accesorios_Add("Z1", 4, 0, false);
    f.Accesorios_Add("A1", -32768, 1.5, true);
}

// Looks at a sample of fields from each of the three profiles plus the accessory count. Ejemplo
// gives each of them another value, so contents left over from before a failed load are noticed.
void EsperaLimpio(const TDatos_Frailero& f)
{
    EXPECT_TRUE(f.Perfil_HojaHor_Cod.isEmpty());
    EXPECT_TRUE(f.Perfil_Fraile_Cod.isEmpty());
    EXPECT_EQ(f.Perfil_HojaVer_Dif, 0);
    EXPECT_EQ(f.Perfil_Fraile_Anc, 0);
    EXPECT_EQ(f.Perfil_HojaHor_Cor, dpc0);
    EXPECT_EQ(f.Perfil_Fraile_Aca, dptaNormal);
    EXPECT_EQ(f.Accesorios_Count(), 0);
}

} // namespace fraileotest

using namespace fraileotest;

// Add and Edit return the place where the accessory ends up, which callers need because sorting
// may put it anywhere.
TEST(DatosFrailero, AccessoriesStaySortedByCode)
{
    TDatos_Frailero f;
    EXPECT_EQ(f.Accesorios_Add("B", 1, 0, false), 0);
    EXPECT_EQ(f.Accesorios_Add("A", 2, 0, false), 0);
    EXPECT_EQ(f.Accesorios_Add("B", 3, 0, false), 2); // after the earlier B
    // Upper and lower case are not folded together: "a" sorts after both B entries instead of next
    // to "A".
    EXPECT_EQ(f.Accesorios_Add("a", 4, 0, false), 3);
    EXPECT_EQ(f.Accesorios_Edit(1, "B", 9, 2.5, true), 1); // same code: in place
    EXPECT_EQ(f.Accesorios_Get(1)->Cantidad, 9);
    EXPECT_TRUE(f.Accesorios_Get(1)->Horizontal);
    // With A gone from place 0 the two B entries slide to 0 and 1, so C lands at 2, ahead of "a".
    EXPECT_EQ(f.Accesorios_Edit(0, "C", 2, 0, false), 2); // new code: moved
    EXPECT_EQ(f.Accesorios_Get(2)->Codigo, "C");
    // The list holds four entries, so 4 is one past the end: Edit answers -1 and Get a null
    // pointer, and neither changes the list.
    EXPECT_EQ(f.Accesorios_Edit(4, "C", 2, 0, false), -1);
    EXPECT_EQ(f.Accesorios_Get(4), nullptr);
    EXPECT_FALSE(f.Accesorios_Delete(-1));
    EXPECT_TRUE(f.Accesorios_Delete(0));
    EXPECT_EQ(f.Accesorios_Count(), 3);
}

TEST(DatosFrailero, RoundTripKeepsEveryFieldAndTheStoredOrder)
{
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray b = r.Bytes();
    // Signature in one byte per character, then the horizontal leaf: code,
    // difference, cut before finish kind.
    EXPECT_TRUE(b.startsWith(QByteArray("\x0F\x00TALVEX-Frailero\x01\x02\x00HH", 22)));
    // Offset 30 is 17 bytes of signature with its length, 1 of version, 4 of code and 8 of
    // difference. dpc45 and dptaInterno are both stored as 2.
    EXPECT_EQ(b.mid(30, 2), QByteArray("\x02\x02", 2));
    TDatos_Frailero c;
    ASSERT_TRUE(c.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(c.Perfil_HojaHor_Cod, "HH");
    EXPECT_EQ(c.Perfil_HojaHor_Dif, -12.5);
    EXPECT_EQ(c.Perfil_HojaHor_Cor, dpc45);
    EXPECT_EQ(c.Perfil_HojaHor_Aca, dptaInterno);
    EXPECT_EQ(c.Perfil_HojaVer_Cod, "HV");
    EXPECT_EQ(c.Perfil_HojaVer_Dif, 3);
    EXPECT_EQ(c.Perfil_HojaVer_Cor, dpc9090);
    EXPECT_EQ(c.Perfil_HojaVer_Aca, dptaExterno);
    EXPECT_EQ(c.Perfil_Fraile_Cod, "FR");
    EXPECT_EQ(c.Perfil_Fraile_DifH, 1.25);
    EXPECT_EQ(c.Perfil_Fraile_DifV, -2);
    EXPECT_EQ(c.Perfil_Fraile_Anc, 95);
    EXPECT_EQ(c.Perfil_Fraile_Cor, dpc135);
    EXPECT_EQ(c.Perfil_Fraile_Aca, dptaMadera);
    ASSERT_EQ(c.Accesorios_Count(), 2);
    EXPECT_EQ(c.Accesorios_Get(0)->Codigo, "A1");
    EXPECT_EQ(c.Accesorios_Get(0)->Cantidad, -32768);
    EXPECT_EQ(c.Accesorios_Get(0)->Factor, 1.5);
    EXPECT_TRUE(c.Accesorios_Get(0)->Horizontal);
    EXPECT_EQ(c.Accesorios_Get(1)->Codigo, "Z1");

    // Accessories are kept in the stored order, not sorted again.
    QByteArray invertido = b;
    const qsizetype z = invertido.indexOf(QByteArray("\x02\x00Z1", 4));
    // The literal is split because a hex escape takes as many digits as follow: joined, the A and
    // the 1 would become part of it.
    const qsizetype x = invertido.indexOf(QByteArray("\x02\x00" "A1", 4));
    ASSERT_GT(z, x);
    // The accessories close the blob, so the second piece runs to its end. Swapping the pieces
    // leaves the count and the total length as they were.
    const QByteArray primero = invertido.mid(x, z - x), segundo = invertido.mid(z);
    invertido = invertido.left(x) + segundo + primero;
    r.Pon(invertido);
    // c still holds A1 and Z1 from the first load, so a load that appended instead of replacing
    // would leave A1 in front.
    ASSERT_TRUE(c.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(c.Accesorios_Get(0)->Codigo, "Z1");
}

// Texts in the 8-bit blob come back as written ("€" was written as its low
// byte AC and read back as "¬"); a character it cannot hold is refused.
TEST(DatosFrailero, TextsComeBackAsWrittenOrAreRefused)
{
    // The dash, the euro and the curly quotes lie above U+00FF, so keeping only the low byte would
    // lose them; the ñ would survive even that.
    const QString texto = QStringLiteral("Ancho – 10 € ñ “x”");
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    a.Perfil_Fraile_Cod = texto;
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    TDatos_Frailero b;
    ASSERT_TRUE(b.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(b.Perfil_Fraile_Cod, texto);

    a.Perfil_HojaVer_Cod = QStringLiteral("HV Ω");
    EXPECT_FALSE(a.PuedeGuardarse().isEmpty());
    // A fresh record is needed: r already holds a good blob, so only an empty s can show that
    // nothing was written.
    catalogotest::BlobRecord s;
    EXPECT_FALSE(s.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    EXPECT_TRUE(s.Bytes().isEmpty());
}

TEST(DatosFrailero, ForeignOrDamagedBlobsGiveAClearedSet)
{
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    QByteArray version2 = bueno;
    // Byte 17 follows the 2 length bytes and the 15 characters of the signature: it is the
    // version, written as 1.
    version2[17] = 2;
    QByteArray otraFirma = bueno;
    otraFirma[2] = 't';
    QByteArray cuentaNegativa = bueno;
    // The accessory count is the 16-bit value just before the first accessory, A1. Two FF bytes
    // make it -1.
    const qsizetype n = bueno.indexOf(QByteArray("\x02\x00" "A1", 4)) - 2;
    cuentaNegativa[n] = char(0xFF);
    cuentaNegativa[n + 1] = char(0xFF);
    for (const QByteArray& malo : {version2, otraFirma, cuentaNegativa, bueno.chopped(1), QByteArray()}) {
        r.Pon(malo);
        TDatos_Frailero f;
        // f is filled before loading, so the check fails if the reader returns false without
        // clearing.
        fraileotest::Ejemplo(f);
        EXPECT_FALSE(f.LoadFrom_BlobField(r.Blob()));
        EsperaLimpio(f);
    }
    TDatos_Frailero f;
    fraileotest::Ejemplo(f);
    EXPECT_FALSE(f.LoadFrom_BlobField(r.Memo()));
    EsperaLimpio(f);
}

TEST(DatosFrailero, OutOfRangeEnumerationsReadAsUnknown)
{
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    QByteArray b = r.Bytes();
    // Only these two bytes change, so the fields after them stay aligned and still load: a bad
    // enumeration value does not condemn the blob.
    b[30] = 7; // horizontal leaf's cut
    b[31] = 9; // its finish kind
    r.Pon(b);
    TDatos_Frailero c;
    ASSERT_TRUE(c.LoadFrom_BlobField(r.Blob()));
    EXPECT_EQ(c.Perfil_HojaHor_Cor, dpcUnknow);
    EXPECT_EQ(c.Perfil_HojaHor_Aca, dptaUnknow);
    EXPECT_EQ(c.Perfil_HojaVer_Cod, "HV");
    EXPECT_EQ(c.Accesorios_Count(), 2);
}

TEST(DatosFrailero, WriterRefusesWhatDoesNotFitAndReportsFailure)
{
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    catalogotest::BlobRecord r;
    EXPECT_FALSE(a.SaveTo_BlobField(r.Blob())); // not in edit state
    // The quantity is kept in 16 signed bits, so 40000 is over the limit of 32767.
    a.Accesorios_Add("M", 40000, 0, false);
    EXPECT_FALSE(a.PuedeGuardarse().isEmpty());
    EXPECT_FALSE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    EXPECT_TRUE(r.Bytes().isEmpty());
    a.Accesorios_Delete(a.Accesorios_Count() - 1);
    a.Perfil_Fraile_Cod = QString(4097, 'x');
    EXPECT_FALSE(a.PuedeGuardarse().isEmpty());
}

// A real the reader would refuse (not finite, or beyond what the blobs
// hold) is refused by the writer with its reason: else the whole set would
// be written and then come back cleared.
TEST(DatosFrailero, WriterRefusesRealsItsReaderWouldRefuse)
{
    const std::function<void(TDatos_Frailero&)> casos[] = {
        [](TDatos_Frailero& f) { f.Perfil_HojaHor_Dif = std::nan(""); },
        [](TDatos_Frailero& f) { f.Perfil_HojaVer_Dif = 1e16; },
        [](TDatos_Frailero& f) { f.Perfil_Fraile_DifH = -HUGE_VAL; },
        [](TDatos_Frailero& f) { f.Perfil_Fraile_DifV = HUGE_VAL; },
        [](TDatos_Frailero& f) { f.Perfil_Fraile_Anc = std::nan(""); },
        [](TDatos_Frailero& f) { f.Accesorios_Edit(0, "A1", -32768, -1e16, true); },
    };
    // The lambdas have no name to print, so n tells which case failed.
    int n = 0;
    for (const auto& cambia : casos) {
        TDatos_Frailero a;
        fraileotest::Ejemplo(a);
        // The set is valid until this call, so the one changed real is the sole cause of the
        // refusal.
        cambia(a);
        EXPECT_FALSE(a.PuedeGuardarse().isEmpty()) << n;
        catalogotest::BlobRecord r;
        EXPECT_FALSE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); })) << n;
        EXPECT_TRUE(r.Bytes().isEmpty()) << n;
        ++n;
    }
}

TEST(DatosFrailero, FuzzedBlobsReadWholeOrCleared)
{
    TDatos_Frailero a;
    fraileotest::Ejemplo(a);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(4141);
    for (int i = 0; i < catalogotest::Rondas(300); ++i) {
        r.Pon(catalogotest::Muta(rng, bueno));
        // A mutated blob may still load, so true is accepted. On false, f must not keep the fields
        // read before the damage was found.
        TDatos_Frailero f;
        if (!f.LoadFrom_BlobField(r.Blob()))
            EsperaLimpio(f);
    }
}
