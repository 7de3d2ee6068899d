// The profile clipboard's four blocks, byte for byte: headers, counts, the
// fixed part of each line, strings as a count of UTF-16 units each in one to
// three UTF-8 bytes; and one copy replacing whatever the clipboard held.
#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "foundation/formatos/FileBinary.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace C = talvex::Fichero_Perfiles_Edit_Clipboard;

namespace {

// Runs one writer over a fresh stream and returns what it wrote. The character format is set
// before writing, because the strings expected in these tests are UTF-8.
QByteArray bloque(const std::function<void(TFileBinary&)>& escribe)
{
    TFileBinary b;
    b.SetCharFormat(fcf_UTF8);
    escribe(b);
    return b.Bytes();
}

// Blanks in the literals only separate fields and are dropped before decoding.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

// The conditions are left at their indifferent value, written as 01, except SiMecanismo, written
// as 02; that one byte shows where the run of eleven conditions places it. The Ñ makes units and
// bytes differ in the string.
TDatos_Perfil_Accesorios_Item accesorio()
{
    TDatos_Perfil_Accesorios_Item a;
    a.Perfil = QStringLiteral("P1");
    a.Utilizacion = dpuPriHoja;
    a.Subutilizacion = QStringLiteral("AÑ");
    a.Tipo = dpatBisagraBatienteNormal;
    a.Accesorio = QStringLiteral("BIS");
    a.Linea = 0;
    a.Unidades = 2;
    a.SiEmparejado = dpaseIndiferente;
    a.SiMecanismo = dpasmBisagraHoCe;
    a.SiCanal16 = dpascIndiferente;
    a.SiApertura = dpasaIndiferente;
    a.SiLado = dpaslIndiferente;
    a.SiXUnidades = dpasxIndiferente;
    a.SiTipoCierre = dpastIndiferente;
    a.SiSellado = dpassIndiferente;
    a.SiJuntaCentral = dpasjIndiferente;
    a.SiCalidad = dpasdIndiferente;
    a.SiMicroventilacion = dpasvIndiferente;
    return a;
}

} // namespace

// Each header is a two-byte count, low byte first, and its text; a four-byte count of lines ends
// the block. Profiles take 2 + 15 + 4 = 21 bytes and accessories 2 + 17 + 4 = 23.
TEST(PerfilesClipboard, EmptyListsAreTheirHeaderAndACountOfZero)
{
    TDatos_Perfil_Perfiles perfiles;
    TDatos_Perfil_Accesorios accesorios;
    TDatos_Perfil_Puntos puntos;
    const QByteArray p = bloque([&](TFileBinary& b) { C::Escribe_Perfiles(b, perfiles); });
    const QByteArray a = bloque([&](TFileBinary& b) { C::Escribe_Accesorios(b, accesorios); });
    const QByteArray u = bloque([&](TFileBinary& b) { C::Escribe_Puntos(b, puntos); });
    EXPECT_EQ(p.size(), 21);
    EXPECT_EQ(p, hex("0f00") + "TALVEX-PERFILES" + hex("00000000"));
    EXPECT_EQ(a.size(), 23);
    EXPECT_EQ(a, hex("1100") + "TALVEX-ACCESORIOS" + hex("00000000"));
    // Points: the header, the only-marked flag off, the count.
    EXPECT_EQ(u, hex("0d00") + "TALVEX-PUNTOS" + hex("00") + hex("00000000"));
}

TEST(PerfilesClipboard, AnAccessoryLineIsThirtySevenBytesAndItsStrings)
{
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("P1"));
    // The item carries the same profile code as the list. A refused item would leave the list
    // empty, so the test stops here instead of comparing bytes.
    ASSERT_GE(v.UpdateItem(accesorio()), 0);
    const QByteArray b = bloque([&](TFileBinary& f) { C::Escribe_Accesorios(f, v); });
    // "AÑ" is two units, three bytes (Ñ takes two); "" none; "BIS" three.
    EXPECT_EQ(b.size(), 19 + 4 + 37 + 3 + 0 + 3);
    // Skips the header of 19 bytes and the count of 4. The 37 fixed bytes include the two-byte
    // counts of the strings but not their text, and the line does not repeat the owning profile
    // P1.
    const QByteArray linea = b.mid(23);
    EXPECT_EQ(linea, hex("07") + hex("0200") + "A" + hex("c391") + hex("18") + hex("0000") + hex("0300") + "BIS" +
                         hex("0000") + hex("0200") + hex("0000000000000000") + hex("0000 0000 0000") +
                         hex("01 02 01 01 01 01 01 01 01 01 01"));
}

TEST(PerfilesClipboard, ARelatedProfileLineIsNineteenBytesAndItsStrings)
{
    TDatos_Perfil_Perfiles v;
    v.SetPerfil(QStringLiteral("P1"));
    TDatos_Perfil_Perfiles_Item r;
    r.Perfil = QStringLiteral("P1");
    r.Utilizacion = dpuPriHoja;
    r.PerfilAsociadoCod = QStringLiteral("P2");
    r.PerfilAsociadoUti = dpuSecInversora;
    // 300 is 0x012C and is expected as 2c 01, so the order of its two bytes is checked, which a
    // number below 256 would show less clearly.
    r.Linea = 300;
    r.CorteIzq = dppccIgual;
    r.CorteDer = dppcc45;
    r.SiEmparejado = dppseIndiferente;
    r.SiMecanismo = dppsmHojaInversora;
    r.SiApertura = dppsaIndiferente;
    r.SiLado = dppslIndiferente;
    r.SiTipoCierre = dppstIndiferente;
    r.SiCalidad = dppsdIndiferente;
    r.SiCorte = dppscIndiferente;
    ASSERT_GE(v.UpdateItem(r), 0);
    const QByteArray b = bloque([&](TFileBinary& f) { C::Escribe_Perfiles(f, v); });
    EXPECT_EQ(b.size(), 21 + 19 + 2);
    // The count follows the header's 2 + 15 bytes: one line.
    EXPECT_EQ(b.mid(17, 4), hex("01000000"));
    // Fixed bytes: 1 + 2 for the use and an empty string, 2 for the count of "P2", 1 + 2 for the
    // other use and its empty string, 2 for the line number and 9 for cuts and conditions, 19 in
    // all.
    EXPECT_EQ(b.mid(21), hex("07 0000 0200") + "P2" + hex("0e 0000 2c01 01 03 01 0b 01 01 01 01 01"));
}

TEST(PerfilesClipboard, PointsCarryTheirListsAndOnlyTheMarkedOnesWhenAnyIs)
{
    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("P1"));
    TDatos_Perfil_Puntos_Item p;
    p.Perfil = QStringLiteral("P1");
    p.Utilizacion = dpuPriCerco;
    p.Caso = dptcAcoplaPerfil;
    p.OtroUtilizacion = dpuPriHoja;
    p.SiCorte = dptscIndiferente;
    p.SiLado = dptslIndiferente;
    p.X = 50;
    p.Recomendado = dptrOk;
    p.GirarOtro = dpgNinguno;
    ASSERT_TRUE(v.UpdateItem(p));
    TDatos_Perfil_Puntos_Item q = p;
    // A different X makes this a second point next to the first, as the count of two below
    // confirms.
    q.X = 60;
    q.OtrosSeries = {QStringLiteral("S1  ")};
    ASSERT_TRUE(v.UpdateItem(q));
    const QByteArray todos = bloque([&](TFileBinary& f) { C::Escribe_Puntos(f, v); });
    // Two points of 37 bytes, the second with one series of two letters
    // (its trailing blanks cut): 2 bytes of count and 2 of text.
    EXPECT_EQ(todos.size(), 15 + 1 + 4 + 37 + 37 + 4);
    EXPECT_EQ(todos.mid(15, 5), hex("00 02000000"));
    // A point with empty lists ends with two zero Longints.
    EXPECT_EQ(todos.mid(20 + 37 - 8, 8), hex("00000000 00000000"));
    // Skips the 20 bytes before the points, the first point's 37, and the 29 of the second that
    // come before its lists. The eight bytes are a count of one, a length of two and the text.
    EXPECT_EQ(todos.mid(20 + 37 + 29, 8), hex("01000000 0200") + "S1");

    // Marked points only, when any is (never in the profile form, whose tree is read-only).
    for (int i = 0; i < v.ItemsCount(); ++i)
        v.ItemParaEditar(i)->Marked = i == 1;
    const QByteArray marcados = bloque([&](TFileBinary& f) { C::Escribe_Puntos(f, v); });
    // The marked point is the one with a series, so 37 + 4 bytes remain after the 20 at the start;
    // the flag turns to 01 and the count to one.
    EXPECT_EQ(marcados.size(), 15 + 1 + 4 + 37 + 4);
    EXPECT_EQ(marcados.mid(15, 5), hex("01 01000000"));
}

TEST(PerfilesClipboard, OtherProfilesOfAPointWithTodosAndOneSeriesAreThirtyThreeBytes)
{
    const QByteArray b =
        bloque([](TFileBinary& f) { C::Escribe_PuntoOtros(f, true, {QStringLiteral("S1")}, QStringList()); });
    // 2 + 18 for the header, 1 for the flag, 4 + 2 + 2 for the series list and 4 for the empty
    // profile list make 33.
    EXPECT_EQ(b.size(), 33);
    EXPECT_EQ(b, hex("1200") + "TALVEX-PUNTOSOTROS" + hex("01 01000000 0200") + "S1" + hex("00000000"));
}

TEST(PerfilesClipboard, ACopyReplacesWhateverTheClipboardHeld)
{
    QClipboard* c = QGuiApplication::clipboard();
    // Text is put there first so that its absence later proves the copy replaced it and did not
    // just add a format.
    c->setText(QStringLiteral("texto de antes"));
    ASSERT_TRUE(C::Clipboard_CopiarPuntoOtros(false, {QStringLiteral("S1")}, {QStringLiteral("P2   ")}));
    const QMimeData* m = c->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->formats(), QStringList{C::kMimePuntoOtros});
    EXPECT_FALSE(m->hasText());
    // The codes without their trailing blanks.
    EXPECT_TRUE(m->data(C::kMimePuntoOtros).endsWith(hex("01000000 0200") + "P2"));
    // The next copy drops that block too.
    TFileBinary b;
    // Any content will do here, since only the format's name is checked; the stream just must not
    // be empty.
    b.Write_String(QStringLiteral("X"));
    ASSERT_TRUE(C::Clipboard_PonerFileBinary(C::kMimePuntos, b));
    // The data is asked for again because the earlier pointer may no longer be valid once the
    // clipboard has changed.
    EXPECT_EQ(c->mimeData()->formats(), QStringList{C::kMimePuntos});
    // An empty stream puts nothing.
    TFileBinary vacio;
    EXPECT_FALSE(C::Clipboard_PonerFileBinary(C::kMimePerfiles, vacio));
    // The refused copy must also leave the previous block in place, not clear the clipboard.
    EXPECT_EQ(c->mimeData()->formats(), QStringList{C::kMimePuntos});
}
