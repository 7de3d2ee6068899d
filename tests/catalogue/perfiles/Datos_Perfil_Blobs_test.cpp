// The six profile blobs: exact layouts, round trips, and the all-or-nothing
// readers (wrong signature or version, negative count, truncation, bad items).
#include "CatalogoTestSupport.h"
#include "foundation/formatos/FileBinary.h"

#include <gtest/gtest.h>

#include <functional>

using namespace catalogotest;
namespace DP = talvex::Datos_Perfil;

namespace {

// One part of the model seen through its blob.
struct ParteBlob {
    // Used only in the failure traces, so a failed expectation inside a loop says which blob it
    // was.
    const char* Nombre;
    // Must match the signature that Escribe writes, character for character, because its length is
    // used to find the version and count bytes inside a finished blob.
    const char* Firma;
    // Returns false when the blob is rejected. It works on the live set of the model, so calling
    // it replaces the items held there.
    std::function<bool(const QByteArray&)> Lee;
    std::function<QByteArray()> Escribe;
    // Number of items now in the live set. Comparing it around a call to Lee shows whether the set
    // was replaced, doubled or emptied.
    std::function<int()> Cuenta;
};

// Builds the table that lets one loop exercise all six sets. The lambdas capture nothing and reach
// the set through its DP global at each call, so an entry sees the set's current contents, not
// those at the time the table was built. The order matters only to the wrong-signature case, which
// borrows the blob of the next entry.
std::vector<ParteBlob> partesBlob()
{
    return {
        {"basicos", "TALVEX-DatosPerfilBasicos", [](const QByteArray& b) { return DP::DatosPerfilesBasicos->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesBasicos->SaveToBytes(); }, [] { return DP::DatosPerfilesBasicos->ItemsCount(); }},
        {"utilizaciones", "TALVEX-DatosPerfilUtilizaciones",
         [](const QByteArray& b) { return DP::DatosPerfilesUtilizaciones->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesUtilizaciones->SaveToBytes(); },
         [] { return DP::DatosPerfilesUtilizaciones->ItemsCount(); }},
        {"acabados", "TALVEX-DatosPerfilAcabados", [](const QByteArray& b) { return DP::DatosPerfilesAcabados->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesAcabados->SaveToBytes(); }, [] { return DP::DatosPerfilesAcabados->ItemsCount(); }},
        {"accesorios", "TALVEX-DatosPerfilAccesorios",
         [](const QByteArray& b) { return DP::DatosPerfilesAccesorios->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesAccesorios->SaveToBytes(); },
         [] { return DP::DatosPerfilesAccesorios->ItemsCount(); }},
        {"perfiles", "TALVEX-DatosPerfilPerfiles", [](const QByteArray& b) { return DP::DatosPerfilesPerfiles->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesPerfiles->SaveToBytes(); }, [] { return DP::DatosPerfilesPerfiles->ItemsCount(); }},
        {"puntos", "TALVEX-DatosPerfilPuntos", [](const QByteArray& b) { return DP::DatosPerfilesPuntos->LoadFromBytes(b); },
         [] { return DP::DatosPerfilesPuntos->SaveToBytes(); }, [] { return DP::DatosPerfilesPuntos->ItemsCount(); }},
    };
}

// Produces expected or deliberately bad bytes by hand, through the low-level writer and without
// the model. Expected layouts therefore stay independent of the SaveToBytes code they are compared
// with.
QByteArray bytesBlob(TFileCharFormat formato, const std::function<void(TFileBinary&)>& escribe)
{
    TFileBinary f;
    // The format has to be set before the callback runs, since it decides how each string written
    // afterwards is encoded.
    f.SetCharFormat(formato);
    escribe(f);
    return f.Bytes();
}

// Writes the header shared by the six blobs: signature string, one version byte, four-byte item
// count. Nothing ties n to what follows, so the caller must write exactly n items itself, or the
// blob would be refused for its count and not for the rule under test.
void cabeceraBlob(TFileBinary& f, const char* firma, qint32 n)
{
    f.Write_String(QString::fromLatin1(firma));
    f.Write_Shortint(1);
    f.Write_Longint(n);
}

class BlobsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own ModeloTemporal. The
    // layout test depends on starting with empty sets: it adds one item per part and expects a
    // count of 1 in the header.
    ModeloTemporal Modelo;
};

} // namespace

// Each blob is laid out field by field as stored data expects.
TEST_F(BlobsTest, EveryPartWritesItsExactLayout)
{
    // Only some fields are assigned below. Other values in the expected blob, such as S1, 50,
    // 70.5, 6000 or 1.2345, are not set in this test, so changing what Basico fills in means
    // changing the expected bytes too.
    TDatos_Perfil_Basicos_Item b = Basico(QStringLiteral("A1"), QStringLiteral("Año"));
    b.CodigoNue = QStringLiteral("A2");
    b.Ok = true;
    b.Proveedor = QStringLiteral("PR");
    b.Observac = QStringLiteral("obs");
    b.Notas = QStringLiteral("n");
    b.Reagrupamiento = QStringLiteral("RG");
    b.TablaJunquillos = QStringLiteral("TJ");
    ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(b));
    EXPECT_EQ(DP::DatosPerfilesBasicos->SaveToBytes(), bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilBasicos", 1);
                  // The literals are UTF-8 in the source, hence fromUtf8: it turns the two source
                  // bytes of "ñ" into one character, which the 8-bit format then writes as one
                  // byte. Reading them as Latin-1 would give two characters and a longer string.
                  // The empty strings hold the place of unset fields and cannot be left out.
                  for (const char* s : {"A1", "", "Año", "", "A2", "S1"})
                      f.Write_String(QString::fromUtf8(s));
                  f.Write_Shortint(daeOk);
                  f.Write_Boolean(true);
                  f.Write_String(QStringLiteral("PR"));
                  f.Write_Double(50);
                  f.Write_Double(70.5);
                  f.Write_String(QStringLiteral("obs"));
                  f.Write_String(QStringLiteral("n"));
                  f.Write_Shortint(dpmAluminio);
                  f.Write_String(QStringLiteral("RG"));
                  f.Write_String(QStringLiteral("TJ"));
                  // Three signed 16-bit values in a row; the -1 is stored as FF FF and must come
                  // back negative.
                  f.Write_Smallint(6000);
                  f.Write_Smallint(-1);
                  f.Write_Smallint(4);
                  f.Write_Double(1.2345);
                  // The three trailing spaces are part of the value, so the stored length is 8,
                  // not 5.
                  f.Write_String(QStringLiteral("SUPER   "));
              }));
    // One byte per character in the 8-bit parts: "ñ" is 0xF1.
    EXPECT_TRUE(DP::DatosPerfilesBasicos->SaveToBytes().contains(QByteArray("A\xF1o")));

    // ItemAdd answers with a number, and 0 already counts as success, so the check is "not
    // negative" and not "true".
    ASSERT_GE(DP::DatosPerfilesUtilizaciones->ItemAdd(QStringLiteral("A1"), dpuPriHoja, QStringLiteral("H"), dpgVertical,
                                                      dptaExterno, dpusaHojaCorredera, dpuslSuperior, dpuc_Solo9090),
              0);
    EXPECT_EQ(DP::DatosPerfilesUtilizaciones->SaveToBytes(), bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilUtilizaciones", 1);
                  f.Write_String(QStringLiteral("A1"));
                  f.Write_Shortint(dpuPriHoja);
                  f.Write_String(QStringLiteral("H"));
                  // The five values belong to different enum types. Casting each to int gives the
                  // braced list a single element type, and each is then narrowed to the one byte
                  // it takes in the blob.
                  for (int v : {int(dpgVertical), int(dptaExterno), int(dpusaHojaCorredera), int(dpuslSuperior),
                                int(dpuc_Solo9090)})
                      f.Write_Shortint(qint8(v));
              }));

    // 999.999 is just under the cost of 1000 that the reader refuses in a later test, and it is
    // stored as a full double with no rounding.
    ASSERT_GE(DP::DatosPerfilesAcabados->ItemAdd(QStringLiteral("A1"), QStringLiteral("NEG"), 999.999), 0);
    EXPECT_EQ(DP::DatosPerfilesAcabados->SaveToBytes(), bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilAcabados", 1);
                  f.Write_String(QStringLiteral("A1"));
                  f.Write_String(QStringLiteral("NEG"));
                  f.Write_Double(999.999);
              }));

    TDatos_Perfil_Accesorios_Item a = Accesorio(QStringLiteral("A1"), QStringLiteral("ESC"), 7);
    a.Tipo = dpatTipoExtendido;
    a.TipoExtendido = QStringLiteral("Mio");
    // The two limits differ from each other and from the 0 written before them, so swapped fields
    // would change the bytes.
    a.SiMedidaDe = 100;
    a.SiMedidaA = 2000;
    // Nearly all the neighbouring condition bytes are 1. Giving this one the value 3 makes its
    // position visible: it must be the fifth of the eleven bytes at the end of the item.
    a.SiLado = TDatosPerfilAccesorio_SiLado(3);
    // Unlike UpdateItem on the basic data, the relations and the points, this one is compared with
    // 0. ASSERT_TRUE would wrongly fail on a result of 0.
    ASSERT_GE(DP::DatosPerfilesAccesorios->UpdateItem(a), 0);
    EXPECT_EQ(DP::DatosPerfilesAccesorios->SaveToBytes(), bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilAccesorios", 1);
                  f.Write_String(QStringLiteral("A1"));
                  f.Write_Shortint(dpuPriHoja);
                  // An empty string still takes space: its two-byte length of 0 is written, and
                  // the fields after it depend on that.
                  f.Write_String(QString());
                  f.Write_Shortint(dpatTipoExtendido);
                  f.Write_String(QStringLiteral("Mio"));
                  f.Write_String(QStringLiteral("ESC"));
                  for (int v : {7, 2})
                      f.Write_Smallint(qint16(v));
                  f.Write_Double(0);
                  for (int v : {0, 100, 2000})
                      f.Write_Smallint(qint16(v));
                  for (int v : {1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1})
                      f.Write_Shortint(qint8(v));
              }));

    ASSERT_TRUE(DP::DatosPerfilesPerfiles->UpdateItem(Relacion(QStringLiteral("A1"), QStringLiteral("T1"), 3)));
    EXPECT_EQ(DP::DatosPerfilesPerfiles->SaveToBytes(), bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilPerfiles", 1);
                  f.Write_String(QStringLiteral("A1"));
                  f.Write_Shortint(dpuPriHoja);
                  f.Write_String(QString());
                  f.Write_String(QStringLiteral("T1"));
                  f.Write_Shortint(dpuSecTapajuntas);
                  f.Write_String(QString());
                  f.Write_Smallint(3);
                  // Nine one-byte conditions close a relation, against eleven for an accessory.
                  for (int i = 0; i < 9; ++i)
                      f.Write_Shortint(1);
              }));

    TDatos_Perfil_Puntos_Item p = Punto(QStringLiteral("A1"), dptcAcoplaPerfil, -12.5);
    p.Y = 3.25;
    // Chosen to separate characters from bytes: "Ñ" takes two bytes in UTF-8 and "€" three, so a
    // length counted in bytes would be 5 where the blob must say 2. "€" also does not exist in
    // Latin-1, so a one-byte Latin-1 encoding could not hold it.
    p.Subutilizacion = QStringLiteral("Ñ€");
    p.OtroSubutilizacionSi = true;
    p.OtroSubutilizacionCual = QStringLiteral("X");
    p.OtrosTodos = true;
    p.OtrosSeries = {QStringLiteral("SA"), QStringLiteral("SB")};
    p.OtrosCodigos = {QStringLiteral("C")};
    ASSERT_TRUE(DP::DatosPerfilesPuntos->UpdateItem(p));
    const QByteArray puntos = DP::DatosPerfilesPuntos->SaveToBytes();
    // The points are the one part expected in UTF-8; the other five use the 8-bit format. Building
    // this blob with fcf_Ansi8 would not give the same bytes for the subuse.
    EXPECT_EQ(puntos, bytesBlob(fcf_UTF8, [](TFileBinary& f) {
                  cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
                  f.Write_String(QStringLiteral("A1"));
                  f.Write_Shortint(dpuPriCerco);
                  f.Write_String(QStringLiteral("Ñ€"));
                  f.Write_Shortint(dptcAcoplaPerfil);
                  f.Write_Shortint(dpuPriHoja);
                  f.Write_Boolean(true);
                  f.Write_String(QStringLiteral("X"));
                  f.Write_Shortint(dptscIndiferente);
                  f.Write_Shortint(dptslIndiferente);
                  f.Write_Double(-12.5);
                  f.Write_Double(3.25);
                  f.Write_Shortint(dptrOk);
                  f.Write_Shortint(dpgNinguno);
                  f.Write_Boolean(true);
                  // A list is stored as a four-byte count followed by that many strings: 2, "SA",
                  // "SB", and then 1, "C" for the codes. An empty list is just the count 0.
                  f.Write_Longint(2);
                  f.Write_String(QStringLiteral("SA"));
                  f.Write_String(QStringLiteral("SB"));
                  f.Write_Longint(1);
                  f.Write_String(QStringLiteral("C"));
              }));
    // The points are UTF-8: "Ñ€" is C3 91 E2 82 AC after its count 2.
    EXPECT_TRUE(puntos.contains(QByteArray("\x02\x00\xC3\x91\xE2\x82\xAC", 7)));
}

// Writing what was read gives the same bytes, and reading gives the same items.
TEST_F(BlobsTest, EveryPartRoundTrips)
{
    LlenaPequeno();
    for (const ParteBlob& p : partesBlob()) {
        SCOPED_TRACE(p.Nombre);
        const QByteArray antes = p.Escribe();
        const int n = p.Cuenta();
        // With an empty set the comparisons below would hold without testing any item, so the test
        // stops here if the sample data left a part empty.
        ASSERT_GT(n, 0);
        ASSERT_TRUE(p.Lee(antes));
        // The blob is read into the set that already holds the same n items. A reader that
        // appended instead of replacing would give 2n here.
        EXPECT_EQ(p.Cuenta(), n);
        EXPECT_EQ(p.Escribe(), antes);
    }
    // Strings are kept as stored, untrimmed.
    const TDatos_Perfil_Basicos_Item* b = DP::DatosPerfilesBasicos->Items(0);
    // Items returns a pointer; the ASSERT ends the test before the next line could dereference a
    // null one.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Usuario, QStringLiteral("SUPER   "));
}

// A rejected blob leaves its set empty, never partly read.
TEST_F(BlobsTest, RejectedBlobsLoadAsEmptySets)
{
    LlenaPequeno();
    const std::vector<ParteBlob> ps = partesBlob();
    // Good copies are taken before any bad blob is read. Each rejection empties its set, so saving
    // later would give a blob without items.
    std::vector<QByteArray> buenos;
    for (const ParteBlob& p : ps)
        buenos.push_back(p.Escribe());

    // One way of spoiling a blob, applied to all six parts. It receives the index of the part as
    // well as its good bytes, because some cases need another part's blob or the length of this
    // part's signature.
    struct Caso {
        const char* Nombre;
        std::function<QByteArray(size_t parte, const QByteArray& bueno)> Bytes;
    };
    // Offset of the count: two bytes of string length, the signature, one version byte.
    // "TALVEX-DatosPerfilBasicos" has 25 characters, so its count starts at 2 + 25 + 1 = 28 and
    // its version is byte 27. Any change to the header layout must be repeated here, or the cases
    // below would spoil the wrong bytes.
    auto posCuenta = [&](size_t i) { return 2 + qsizetype(qstrlen(ps[i].Firma)) + 1; };
    const std::vector<Caso> casos = {
        {"otra firma", [&](size_t i, const QByteArray&) { return buenos[(i + 1) % buenos.size()]; }},
        {"version 2", [&](size_t i, const QByteArray& b) {
             // The good blob is shared by the cases and passed as const, so a copy is modified.
             QByteArray x = b;
             x[posCuenta(i) - 1] = 2;
             return x;
         }},
        {"cuenta negativa", [&](size_t i, const QByteArray& b) {
             QByteArray x = b;
             // The count is little-endian, so its fourth byte is the highest and 0x80 sets the
             // sign bit. A count of 2, for instance, becomes 0x80000002, which reads as
             // -2147483646.
             x[posCuenta(i) + 3] = char(0x80);
             return x;
         }},
        {"cuenta mayor que los datos", [&](size_t i, const QByteArray& b) {
             QByteArray x = b;
             // Changes only the lowest byte of the count. For a small set, a count of 2 becomes
             // 100 while the items stay the same, so the reader runs out of data after the last
             // real item.
             x[posCuenta(i)] = 100;
             return x;
         }},
        {"cortado dentro del segundo elemento", [&](size_t, const QByteArray& b) { return b.left(b.size() - 3); }},
        {"un byte de menos", [&](size_t, const QByteArray& b) { return b.left(b.size() - 1); }},
        {"solo la firma", [&](size_t i, const QByteArray& b) { return b.left(posCuenta(i) - 1); }},
    };
    // Seven ways of spoiling by six parts, 42 combinations, each starting from a freshly loaded
    // good set.
    for (const Caso& c : casos)
        for (size_t i = 0; i < ps.size(); ++i) {
            SCOPED_TRACE(std::string(c.Nombre) + " / " + ps[i].Nombre);
            // The set has to hold items before the bad read; otherwise finding it empty afterwards
            // would not show that the rejection cleared it.
            ASSERT_TRUE(ps[i].Lee(buenos[i]));
            ASSERT_GT(ps[i].Cuenta(), 0);
            EXPECT_FALSE(ps[i].Lee(c.Bytes(i, buenos[i])));
            // Holds also for the truncated blobs, where earlier items may have been read correctly
            // before the data ran out: none of them may remain.
            EXPECT_EQ(ps[i].Cuenta(), 0);
        }
    // No data at all is an empty set, not a rejection.
    for (const ParteBlob& p : ps) {
        EXPECT_TRUE(p.Lee(QByteArray()));
        EXPECT_EQ(p.Cuenta(), 0);
    }
}

// The first item that breaks the part's rule rejects the whole blob.
TEST_F(BlobsTest, AnItemBreakingTheRuleRejectsTheBlob)
{
    // A blob written by hand with one value out of its rule, plus the reader that must refuse it.
    // Writing it by hand gets values into the bytes without passing through the model's own
    // UpdateItem or ItemAdd.
    struct Caso {
        const char* Nombre;
        // Has to agree with the format the part itself uses: UTF-8 for the points, 8-bit for the
        // rest.
        TFileCharFormat Formato;
        std::function<void(TFileBinary&)> Escribe;
        std::function<bool(const QByteArray&)> Lee;
    };
    // Writes one basic item, varying only the profile, name, state and weight. The field order
    // must follow the layout test exactly; one missing field would shift the rest, and the blob
    // would be refused for a reason other than the rule being tested.
    auto basico = [](TFileBinary& f, const char* perfil, const char* nombre, int estado, double peso) {
        for (const char* s : {perfil, "", nombre, "", "", ""})
            f.Write_String(QString::fromLatin1(s));
        f.Write_Shortint(qint8(estado));
        f.Write_Boolean(false);
        f.Write_String(QString());
        f.Write_Double(1);
        f.Write_Double(1);
        f.Write_String(QString());
        f.Write_String(QString());
        f.Write_Shortint(dpmPVC);
        f.Write_String(QString());
        f.Write_String(QString());
        for (int m : {0, 0, 0})
            f.Write_Smallint(qint16(m));
        f.Write_Double(peso);
        f.Write_String(QString());
    };
    auto acab = [](TFileBinary& f, double coste) {
        f.Write_String(QStringLiteral("A"));
        f.Write_String(QStringLiteral("B"));
        f.Write_Double(coste);
    };
    // Same layout as the accessory in the first test. The varied condition is index 4, the fifth
    // of the eleven bytes, and the others stay at 1.
    auto acc = [](TFileBinary& f, int tipo, int unidades, double factor, int siLado) {
        f.Write_String(QStringLiteral("A"));
        f.Write_Shortint(dpuPriHoja);
        f.Write_String(QString());
        f.Write_Shortint(qint8(tipo));
        f.Write_String(QString());
        f.Write_String(QStringLiteral("X"));
        f.Write_Smallint(0);
        f.Write_Smallint(qint16(unidades));
        f.Write_Double(factor);
        for (int v : {0, 0, 0})
            f.Write_Smallint(qint16(v));
        for (int i = 0; i < 11; ++i)
            f.Write_Shortint(qint8(i == 4 ? siLado : 1));
    };
    // The condition that varies is index 4 of the nine; the line is narrowed to 16 bits, which
    // still holds both tested extremes, -5 and 10000.
    auto rel = [](TFileBinary& f, int linea, int siApertura) {
        f.Write_String(QStringLiteral("A"));
        f.Write_Shortint(dpuPriHoja);
        f.Write_String(QString());
        f.Write_String(QStringLiteral("T"));
        f.Write_Shortint(dpuPriHoja);
        f.Write_String(QString());
        f.Write_Smallint(qint16(linea));
        for (int i = 0; i < 9; ++i)
            f.Write_Shortint(qint8(i == 4 ? siApertura : 1));
    };
    // Both lists are written as bare counts with no strings after them. That is right for 0, and
    // it lets -1 be tried as a negative list length inside an otherwise complete item.
    auto punto = [](TFileBinary& f, int caso, double x, int recomendado, qint32 series) {
        f.Write_String(QStringLiteral("A"));
        f.Write_Shortint(dpuPriCerco);
        f.Write_String(QString());
        f.Write_Shortint(qint8(caso));
        f.Write_Shortint(dpuPriHoja);
        f.Write_Boolean(false);
        f.Write_String(QString());
        f.Write_Shortint(1);
        f.Write_Shortint(1);
        f.Write_Double(x);
        f.Write_Double(0);
        f.Write_Shortint(qint8(recomendado));
        f.Write_Shortint(dpgNinguno);
        f.Write_Boolean(false);
        f.Write_Longint(series);
        f.Write_Longint(0);
    };
    auto leeB = [](const QByteArray& b) { return DP::DatosPerfilesBasicos->LoadFromBytes(b); };
    auto leeA = [](const QByteArray& b) { return DP::DatosPerfilesAcabados->LoadFromBytes(b); };
    auto leeAc = [](const QByteArray& b) { return DP::DatosPerfilesAccesorios->LoadFromBytes(b); };
    auto leeR = [](const QByteArray& b) { return DP::DatosPerfilesPerfiles->LoadFromBytes(b); };
    auto leeP = [](const QByteArray& b) { return DP::DatosPerfilesPuntos->LoadFromBytes(b); };
    const std::vector<Caso> casos = {
        {"basico: segundo sin nombre", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilBasicos", 2);
             basico(f, "A", "N", daeOk, 1);
             // The name is two spaces, which must count as no name. The item before it has a name,
             // so the fault only appears once one item has been read.
             basico(f, "B", "  ", daeOk, 1);
         }, leeB},
        {"basico: peso 100", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilBasicos", 1);
             basico(f, "A", "N", daeOk, 100);
         }, leeB},
        {"basico: estado desconocido", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilBasicos", 1);
             basico(f, "A", "N", 9, 1);
         }, leeB},
        {"acabado: coste 1000", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilAcabados", 2);
             acab(f, 1);
             acab(f, 1000);
         }, leeA},
        {"accesorio: SiLado 0", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilAccesorios", 1);
             acc(f, dpatVarios, 1, 0, 0);
         }, leeAc},
        {"accesorio: tipo 71", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilAccesorios", 1);
             acc(f, 71, 1, 0, 1);
         }, leeAc},
        {"accesorio: unidades fijas con factor", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilAccesorios", 1);
             // Same accessory as the accepted one at the end of this test, except for the units: 2
             // with a factor of 0.5 is refused, 0 with 0.5 is read.
             acc(f, dpatVarios, 2, 0.5, 1);
         }, leeAc},
        {"perfil: linea -5", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPerfiles", 1);
             rel(f, -5, 1);
         }, leeR},
        {"perfil: linea 10000", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPerfiles", 1);
             rel(f, 10000, 1);
         }, leeR},
        {"perfil: apertura 0", fcf_Ansi8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPerfiles", 1);
             rel(f, 0, 0);
         }, leeR},
        {"punto: recomendado 0", fcf_UTF8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
             punto(f, dptcVano, 1, 0, 0);
         }, leeP},
        {"punto: caso 13", fcf_UTF8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
             punto(f, 13, 1, dptrOk, 0);
         }, leeP},
        {"punto: X 10000", fcf_UTF8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
             punto(f, dptcVano, 10000, dptrOk, 0);
         }, leeP},
        {"punto: series negativas", fcf_UTF8, [&](TFileBinary& f) {
             cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
             punto(f, dptcVano, 1, dptrOk, -1);
         }, leeP},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_FALSE(c.Lee(bytesBlob(c.Formato, c.Escribe)));
    }
    // The same layouts with valid values are read.
    EXPECT_TRUE(leeP(bytesBlob(fcf_UTF8, [&](TFileBinary& f) {
        cabeceraBlob(f, "TALVEX-DatosPerfilPuntos", 1);
        // Shows that the point helper writes a readable layout, so the refusals above are not
        // caused by a misplaced field. X at -9999.9 is inside the limit on the negative side,
        // while 10000 is outside it.
        punto(f, dptcVano, -9999.9, dptrOk, 0);
    })));
    EXPECT_TRUE(leeAc(bytesBlob(fcf_Ansi8, [&](TFileBinary& f) {
        cabeceraBlob(f, "TALVEX-DatosPerfilAccesorios", 1);
        // The counterpart of the refused accessory with units 2: a factor is accepted when the
        // units are 0.
        acc(f, dpatVarios, 0, 0.5, 1);
    })));
}

// Older numberings: the data upgrade reads uses and points with Old set.
TEST_F(BlobsTest, OldCodesAreRenumberedOnlyWhenAsked)
{
    // Built by hand because the bytes must hold chosen raw cut codes. The same blob is then read
    // twice, so the Old flag is the only difference between the two results.
    const QByteArray usos = bytesBlob(fcf_Ansi8, [](TFileBinary& f) {
        cabeceraBlob(f, "TALVEX-DatosPerfilUtilizaciones", 3);
        for (int corte : {5, 6, 12}) {
            f.Write_String(QStringLiteral("A"));
            f.Write_Shortint(dpuPriHoja);
            // The code is repeated as the subuse text, which keeps the three items distinct and
            // makes each recognisable.
            f.Write_String(QString::number(corte));
            for (int v : {1, 1, 1, 1})
                f.Write_Shortint(qint8(v));
            // The cut code is the last of the five bytes; the four before it stay at 1.
            f.Write_Shortint(qint8(corte));
        }
    });
    auto& u = *DP::DatosPerfilesUtilizaciones;
    // With Old set, the codes 5, 6 and 12 are translated to current values. The checks by index
    // also need the items in blob order: sorted as text, "12" would come first.
    ASSERT_TRUE(u.LoadFromBytes(usos, true));
    EXPECT_EQ(u.Items(0)->Cortes, dpuc_Preferible90);
    EXPECT_EQ(u.Items(1)->Cortes, dpuc_PreferibleH90V0);
    EXPECT_EQ(u.Items(2)->Cortes, dpuc_SoloH90V0);
    ASSERT_TRUE(u.LoadFromBytes(usos, false));
    // Without the flag the raw numbers must come through untouched, hence the casts from plain
    // integers in place of enum names.
    EXPECT_EQ(u.Items(0)->Cortes, TDatosPerfil_Utilizacion_Cortes(5));
    EXPECT_EQ(u.Items(1)->Cortes, TDatosPerfil_Utilizacion_Cortes(6));
    EXPECT_EQ(u.Items(2)->Cortes, TDatosPerfil_Utilizacion_Cortes(12));

    TDatos_Perfil_Puntos_Item p = Punto(QStringLiteral("A"), dptcCorteParalelo, 1);
    ASSERT_TRUE(DP::DatosPerfilesPuntos->UpdateItem(p));
    const QByteArray puntos = DP::DatosPerfilesPuntos->SaveToBytes();
    // The blob was saved with current codes but is read as if it were old. The number that now
    // means dptcCorteParalelo stood for dptcCorteInglete in the old numbering, so reading current
    // data with the flag set changes its meaning.
    ASSERT_TRUE(DP::DatosPerfilesPuntos->LoadFromBytes(puntos, true));
    EXPECT_EQ(DP::DatosPerfilesPuntos->Items(0)->Caso, dptcCorteInglete);
    // Uses the bytes saved before the first read. Saving again at this point would store the
    // already translated case.
    ASSERT_TRUE(DP::DatosPerfilesPuntos->LoadFromBytes(puntos, false));
    EXPECT_EQ(DP::DatosPerfilesPuntos->Items(0)->Caso, dptcCorteParalelo);
}
