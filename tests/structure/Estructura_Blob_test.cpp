/*
 * Checks how a TEstructura is turned into a versioned block of bytes and read back. Tests build a
 * model, store it with SaveToBytes or, for older versions, BlobEscribeVersion, sometimes alter the
 * bytes or the model, and load the result into another structure. A good load is judged by
 * comparing text dumps and re-saved bytes; a refused blob must leave the default single opening,
 * not a half-read structure. The message reporter and the interior-sealing calculation are shared
 * by the whole process, so small guard objects install them for one scope and take them out in
 * their destructors.
 */
#include "structure/Estructura_Blob.h"

#include "../catalogue/CatalogueTestSupport.h"
#include "EstructuraBlobTestSupport.h"
#include "EstructuraTestSupport.h"
#include "demo/Demo_Estructuras.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "structure/Estructura.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <limits>
#include <memory>
#include <random>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::test;

namespace {

// Captures what would be shown to the user.
class BlobMensajes {
public:
    // setReporter hands back the reporter it replaces; keeping that one lets the destructor
    // restore it, so nested or successive captures do not disturb other tests.
    BlobMensajes() : previo(Guard::setReporter(grabador)) {}
    ~BlobMensajes() { Guard::setReporter(previo); }
    QStringList Mensajes() const { return grabador->messages; }

private:
    // Must stay declared before previo: members are built in declaration order, and previo's
    // initializer already passes this recorder to setReporter.
    std::shared_ptr<RecordingReporter> grabador = std::make_shared<RecordingReporter>();
    std::shared_ptr<Reporter> previo;
};

// The single 1000 x 1000 opening that Clear leaves.
bool esPorDefecto(const TEstructura& e)
{
    // A fresh opening still counts two elements, slot 0 and slot 1. CalcOk has to be false too,
    // otherwise calculated results of a refused blob could survive unnoticed.
    return e.ModulosCount() == 1 && e.Ancho() == 1000 && e.Alto() == 1000 && e.Elementos().Count() == 2 &&
           e.Perfiles1().Count() == 0 && !e.CalcOk();
}

// Emptied by ClearAll: no modules, no elements.
bool esVacia(const TEstructura& e) { return e.ModulosCount() == 0 && e.Elementos().Count() == 0; }

// Kept outside the function so that a test can see how often the reader called it.
// BlobConSelladoInt sets it to zero, and the version table does so again before each case.
double blobSelladoIntLlamadas = 0;
void blobSelladoIntPrueba(TEstructura& e)
{
    ++blobSelladoIntLlamadas;
    // An arbitrary figure that the version table passes to BlobEsperado as well, so a match shows
    // that the value came from this function and not from the blob.
    e.CalculadosEscribe().MetrosSelladoInt = 7.25;
}

// Installs the interior-sealing calculation for one test.
struct BlobConSelladoInt {
    BlobConSelladoInt()
    {
        blobSelladoIntLlamadas = 0;
        EstructuraBlob::SetCalculoSelladoInt(blobSelladoIntPrueba);
    }
    // Leaves no calculation installed, whatever was there before, so later tests do not depend on
    // the order in which they run.
    ~BlobConSelladoInt() { EstructuraBlob::SetCalculoSelladoInt(nullptr); }
};

// Every stored field, as text that a failure prints readably.
std::string volcado(const TEstructura& e) { return BlobVolcado(e).join(QLatin1Char('\n')).toStdString(); }

// Overwrites eight bytes in place with the machine's own representation of the double. memcpy is
// used because blob offsets such as 10 or 26 are not aligned for a double. The caller must make
// sure that pos + 8 does not pass the end.
void ponDouble(QByteArray& b, int pos, double d) { std::memcpy(b.data() + pos, &d, 8); }

} // namespace

TEST(EstructuraBlob, IdaYVueltaConservaCadaCampoGuardado)
{
    const TEstructura est = BlobModelo(true, true);
    ASSERT_GT(est.DesPaneles().Count(), 0);
    // The free slot matters because elements refer to each other by index: if the reader closed
    // the gap, the later indices would shift and the links would point to the wrong elements.
    ASSERT_EQ(est.Elementos().EnUso(6), nullptr) << "the model keeps a free slot in the middle";
    const QByteArray bytes = est.SaveToBytes();
    EXPECT_EQ(QByteArray(bytes.constData(), 9), QByteArray("TALVEXEst"));
    // The version is the single byte right after the nine-byte signature, at index 9. Other tests
    // patch this same byte.
    EXPECT_EQ(int(bytes[9]), 19);

    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(bytes, true, false));
    EXPECT_EQ(volcado(leida), volcado(est));
    // Saving the copy again catches differences that the text dump might not show.
    EXPECT_EQ(leida.SaveToBytes(), bytes);
    // The drawing is recomputed by the layout pass.
    for (int e = 0; e < est.Elementos().Count(); ++e)
        if (const TEstructuraElemento* el = est.Elementos().EnUso(e)) {
            EXPECT_EQ(leida.Elementos().Items(e)->DibX1, el->DibX1) << e;
            EXPECT_EQ(leida.Elementos().Items(e)->DibY2, el->DibY2) << e;
        }
    EXPECT_EQ(leida.DibX2(), est.DibX2());
}

// The record's texts are Windows-1252, as the tables keep them: a dimension
// described "Ancho – 10 € ñ “x”" and a glass "V€1" come back as written (the
// low byte of each character gave a control for "–" and "¬" for "€", a
// glass "V¬1" that does not exist).
TEST(EstructuraBlob, TextosEnWindows1252)
{
    TEstructura est = BlobModelo(true, true);
    ASSERT_GT(est.Cotas().Count(), 0);
    const QString texto = QStringLiteral("Ancho – 10 € ñ “x”");
    est.Cotas().Lista().front().Descripcion = texto;
    est.SetVidrio(QStringLiteral("V€1"));
    const QByteArray bytes = est.SaveToBytes();
    // The text is preceded by its length as two bytes, low byte first: 3, 0, then V, 0x80 for the
    // euro sign, and 1. The digit is written \x31 because a plain 1 after \x80 would be taken as
    // part of the hexadecimal escape.
    EXPECT_TRUE(bytes.contains(QByteArray("\x03\x00V\x80\x31", 5)));
    EXPECT_TRUE(bytes.contains(QByteArray("Ancho \x96 10 \x80 \xF1 \x93x\x94")));
    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(bytes, true, false));
    EXPECT_EQ(leida.Vidrio(), QStringLiteral("V€1"));
    EXPECT_EQ(leida.Cotas().Lista().front().Descripcion, texto);
    EXPECT_EQ(leida.SaveToBytes(), bytes);
}

TEST(EstructuraBlob, SecundariosYAccesoriosSeNumeranPorLadoEnOrden)
{
    TEstructura est = BlobModelo(false, false);
    // Leave a gap in the numbering of side (cerco, 0, 1): it is closed on reading.
    const int cerco = est.Perfiles2().Items(0)->E;
    // The first profile is saved with N 5, yet it must come back as number 0 and the next one on
    // that side as 1: the reader numbers them by their order in the blob.
    est.Perfiles2().Items(0)->N = 5;
    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(est.SaveToBytes(), false, false));
    EXPECT_EQ(leida.Perfiles2().IndexOf(cerco, 0, 1, 0), 0);
    EXPECT_EQ(leida.Perfiles2().IndexOf(cerco, 0, 1, 1), 1);
    EXPECT_EQ(leida.Accesorios().CuantosHay(cerco, 0, 1), 3);
}

// Ties the test writer to the real one. The tests of older versions rely on BlobEscribeVersion, so
// its output for version 19 must equal SaveToBytes byte for byte in each combination of calculated
// and costed data.
TEST(EstructuraBlob, EscritorDePruebaEnLaVersionActualDaLosMismosBytes)
{
    for (const auto& [calc, presup] : {std::pair{true, true}, {true, false}, {false, false}}) {
        const TEstructura est = BlobModelo(calc, presup);
        EXPECT_EQ(BlobEscribeVersion(est, 19), est.SaveToBytes()) << calc << presup;
    }
}

TEST(EstructuraBlob, GruposEscritosSoloSegunSusBanderas)
{
    struct Caso {
        bool calc, presup;
    };
    // Each case stores one more group than the one before, so the sizes must grow strictly:
    // neither group, then the calculations, then the calculations and the costing.
    qsizetype anterior = 0;
    for (const Caso& c : {Caso{false, false}, Caso{true, false}, Caso{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.calc << c.presup);
        // Everything calculated in memory; the flags decide what is stored.
        TEstructura est = BlobModelo(true, true);
        est.CalculadosEscribe().CalcOk = c.calc;
        est.CalculadosEscribe().CalcPresupOk = c.presup;
        const QByteArray bytes = est.SaveToBytes();
        EXPECT_GT(bytes.size(), anterior);
        anterior = bytes.size();

        TEstructura leida;
        ASSERT_TRUE(leida.LoadFromBytes(bytes, false, false));
        // The expected structure starts complete and loses what the flags left out. The costing is
        // removed separately from the calculations, since a structure may be calculated but not
        // costed.
        TEstructura esperada = BlobModelo(true, true);
        if (!c.presup)
            esperada.ClearCalcsPresup();
        if (!c.calc)
            BlobSinCalculos(esperada);
        EXPECT_EQ(volcado(leida), volcado(esperada));
        EXPECT_EQ(leida.DesPaneles().PresupOk(), c.presup);
        EXPECT_EQ(leida.DesCajones().Count() > 0, c.calc);
    }
}

TEST(EstructuraBlob, MedidasDeRellenoSegunSuTipo)
{
    TEstructura est = BlobModelo(true, false);
    // Points into the structure's own panel list, so changing PanelTipo through it changes what
    // est saves next. No panel may be added or removed while it is in use.
    TEstructuraPanel* lamas = nullptr;
    for (TEstructuraPanel& p : est.Paneles().Lista())
        if (p.PanelTipo == deptLamas)
            lamas = &p;
    ASSERT_TRUE(lamas);
    const qsizetype conLamas = est.SaveToBytes().size();
    lamas->PanelTipo = deptVidrio; // adds the third set: 4 Doubles, 2 Smallints
    const qsizetype conVidrio = est.SaveToBytes().size();
    lamas->PanelTipo = deptVidrioFrailero; // and the second one
    const qsizetype conFrailero = est.SaveToBytes().size();
    // Four doubles of 8 bytes and two 16-bit numbers make 32 + 4 = 36. Only the panel type changed
    // between the two saves, so the whole difference comes from the extra set of measures.
    EXPECT_EQ(conVidrio - conLamas, 36);
    EXPECT_EQ(conFrailero - conVidrio, 36);

    // Without CalcOk no fill stores any measure.
    est.CalculadosEscribe().CalcOk = false;
    const qsizetype sin = est.SaveToBytes().size();
    lamas->PanelTipo = deptLamas;
    EXPECT_EQ(est.SaveToBytes().size(), sin);
}

// Runs ten versions with two kinds of sealing, calculated or not: 40 cases. BlobEsperado gives
// what each version can still return, so a change to the reader's handling of an old version has
// to be matched there.
TEST(EstructuraBlob, TablaDeVersiones)
{
    const BlobConSelladoInt sellado;
    for (int v = 10; v <= 19; ++v)
        for (TDatosEstructura_Sellado s : {desSilicona, desGoma})
            for (const auto& [calc, presup] : {std::pair{true, true}, {false, false}}) {
                SCOPED_TRACE(testing::Message() << "version " << v << " sellado " << int(s) << " calc " << calc);
                blobSelladoIntLlamadas = 0;
                TEstructura leida;
                ASSERT_TRUE(leida.LoadFromBytes(BlobEscribeVersion(BlobModelo(calc, presup, s), v), true, false));
                EXPECT_EQ(volcado(leida), volcado(BlobEsperado(calc, presup, s, v, 7.25)));
                // Blobs before version 16 get their interior sealing from the installed function,
                // once per load, and only if they hold calculations. From 16 on it must not be
                // called, as that would replace the stored figure.
                EXPECT_EQ(blobSelladoIntLlamadas, calc && v < 16 ? 1 : 0);
                // Old bead accessories stay only with rubber sealing.
                bool junquillo = false;
                for (const TEstructuraAccesorio& a : leida.Accesorios().Lista())
                    junquillo = junquillo || a.Codigo == QStringLiteral("JQ-CLIP");
                // With silicone sealing, versions 10 to 13 lose the JQ-CLIP accessory on reading;
                // with rubber they keep it. From version 14 it stays in both cases.
                EXPECT_EQ(junquillo, v >= 14 || s == desGoma);
                // Versions 10 and 11 come back without a valid costing even when the model had
                // one. Here calc also stands for presup, because both pairs in the loop hold equal
                // values.
                EXPECT_EQ(leida.DesPerfiles().PresupOk(), calc && v >= 12);
            }
}

TEST(EstructuraBlob, VersionesAntiguasDeOpcionesYCosteNeto)
{
    TEstructura est = BlobModelo(true, true);
    est.SetTipoCierre(dece_SinCerradura);
    est.SetJuntaCentral(dejcConAngulo);
    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(BlobEscribeVersion(est, 14), false, false));
    EXPECT_EQ(leida.TipoCierre(), dece_SinCerradura);
    EXPECT_EQ(leida.JuntaCentral(), dejcConAngulo);

    est.SetCanal16(dec16_NoIncluir);
    QByteArray v15 = BlobEscribeVersion(est, 15);
    ASSERT_TRUE(leida.LoadFromBytes(v15, false, false));
    EXPECT_EQ(leida.Canal16(), dec16_NoIncluir);

    // A glass cost of 100 with 50 % and 25 % was stored as 37.5.
    est = BlobModelo(true, true);
    const QByteArray v17 = BlobEscribeVersion(est, 17);
    ASSERT_TRUE(leida.LoadFromBytes(v17, false, false));
    ASSERT_EQ(leida.DesPaneles().Items(0)->DesPanelTipo, dedp_Vidrio);
    // The reader undoes the discounts to get the gross cost: 100 x 0.50 x 0.75 = 37.5 was stored,
    // and 37.5 / 0.375 gives 100 again.
    EXPECT_EQ(leida.DesPaneles().Items(0)->Presup_ProvCoste, 100.0);
    EXPECT_TRUE(v17.contains(QByteArray::fromRawData("\0\0\0\0\0\xC0\x42\x40", 8))) << "stored as 37.5";
    EXPECT_TRUE(leida.CalcPresupOk());
}

// A 100 % discount makes the stored net cost 0, and dividing by the remaining factor, also 0,
// cannot give back the gross cost. The reader then drops the costing of the whole structure but
// keeps the calculations and the panels.
TEST(EstructuraBlob, DescuentoDel100EnUnVidrioAntiguoInvalidaElCosteo)
{
    TEstructura est = BlobModelo(true, true);
    int vidrio = -1;
    for (int i = 0; i < est.DesPaneles().Count(); ++i)
        if (est.DesPaneles().Items(i)->DesPanelTipo == dedp_Vidrio)
            vidrio = i;
    ASSERT_GE(vidrio, 0);
    est.DesPaneles().Items(vidrio)->Presup_ProvDto1 = 100;

    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(BlobEscribeVersion(est, 15), false, false));
    EXPECT_TRUE(leida.CalcOk());
    EXPECT_FALSE(leida.CalcPresupOk());
    EXPECT_EQ(leida.Calculados().PresupCosteVid, 0);
    EXPECT_FALSE(leida.DesPaneles().PresupOk());
    EXPECT_FALSE(leida.DesPerfiles().PresupOk());
    EXPECT_EQ(leida.DesPaneles().Count(), est.DesPaneles().Count());
    for (const TEstructuraDesPanel& p : leida.DesPaneles().Lista()) {
        EXPECT_EQ(p.Presup_ProvCoste, 0);
        // Guards against the 0 / 0 of such a recovery leaking into the figures as NaN or infinity.
        EXPECT_TRUE(std::isfinite(p.Presup_Panel_M2));
    }

    // From version 18 the cost is gross: nothing to recover.
    ASSERT_TRUE(leida.LoadFromBytes(BlobEscribeVersion(est, 18), false, false));
    EXPECT_TRUE(leida.CalcPresupOk());
    EXPECT_EQ(leida.DesPaneles().Items(vidrio)->Presup_ProvCoste, 100.0);
}

TEST(EstructuraBlob, MensajesDeVersion)
{
    const QByteArray bueno = BlobModelo(true, true).SaveToBytes();
    const QString desconocido = QStringLiteral("Estructura en formato desconocido");
    const QString antiguo = QStringLiteral("Estructura en formato demasiado antiguo");
    struct Caso {
        int version;
        QString mensaje;
    };
    // Version 1 is the only number here reported as too old; 0, negative values, gaps such as 2 or
    // 9, and numbers from 20 up are unknown. The byte is signed, hence the cases 127, -128 and -1.
    const Caso casos[] = {{2, desconocido},  {4, desconocido},   {6, desconocido}, {9, desconocido},
                          {20, desconocido}, {127, desconocido}, {-128, desconocido}, {-1, desconocido},
                          {0, desconocido},  {1, antiguo}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.version);
        QByteArray b = bueno;
        b[9] = char(c.version);
        for (bool mostrar : {true, false}) {
            const BlobMensajes mensajes;
            // The target already holds another model, so contents left over from before a failed
            // load would make esPorDefecto fail.
            TEstructura e = BlobModelo(false, false);
            EXPECT_FALSE(e.LoadFromBytes(b, mostrar, false));
            EXPECT_TRUE(esPorDefecto(e));
            // The flag decides only whether the message is shown; the load is refused and the
            // structure reset in both cases.
            EXPECT_EQ(mensajes.Mensajes(), mostrar ? QStringList{c.mensaje} : QStringList{});
        }
    }
    // Versions 3 and 5 go to the older-format reader; they never half-load.
    for (int v : {3, 5}) {
        QByteArray b = bueno;
        b[9] = char(v);
        TEstructura e;
        EXPECT_FALSE(e.LoadFromBytes(b, false, false));
        EXPECT_TRUE(esPorDefecto(e));
    }
    // A wrong signature fails silently.
    QByteArray firma = bueno;
    // Changes the last letter of TALVEXEst, so a comparison that stopped one character short would
    // be caught.
    firma[8] = 'x';
    const BlobMensajes mensajes;
    TEstructura e;
    EXPECT_FALSE(e.LoadFromBytes(firma, true, false));
    EXPECT_TRUE(esPorDefecto(e));
    EXPECT_TRUE(mensajes.Mensajes().isEmpty());
}

TEST(EstructuraBlob, ValoresFueraDeRangoFallanEnSilencio)
{
    // The default single opening: its blob ends with slot 1 (an opening, ten
    // bytes) and the six empty collections (twelve bytes).
    const QByteArray base = TEstructura().SaveToBytes();
    TEstructura conPerfil;
    conPerfil.Perfiles1().Add(1, 0, 0, QStringLiteral("P1"), dpuPriCerco, QString(), dpc45, dpc45, false, false,
                              dptaNormal, false, false);
    const QByteArray perfil = conPerfil.SaveToBytes(); // the record: 17 bytes before two counts
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* que;
        QByteArray bytes;
    };
    std::vector<Caso> casos;
    // Takes the bytes by value: each change is made on a copy, and base and perfil stay valid for
    // the next case and for the check at the end.
    const auto con = [&](const char* que, QByteArray b, auto cambia) {
        cambia(b);
        casos.push_back({que, b});
    };
    con("ancho 0", base, [](QByteArray& b) { ponDouble(b, 10, 0); });
    con("ancho 100000", base, [](QByteArray& b) { ponDouble(b, 10, 100000); });
    // NaN needs a case of its own because it compares false with both limits, so tests for too
    // small and too large alone would let it through.
    con("ancho NaN", base, [&](QByteArray& b) { ponDouble(b, 10, nan); });
    con("alto 0", base, [](QByteArray& b) { ponDouble(b, 18, 0); });
    con("separacion negativa", base, [](QByteArray& b) { ponDouble(b, 26, -1); });
    // Counting back from the end, twelve bytes of empty collections and ten of slot 1 put the
    // start of that slot at 22. Its own number becomes 0 although it is stored in position 1.
    con("hueco con otro E", base, [&](QByteArray& b) { b[b.size() - 22] = 0; });
    con("cuenta de huecos enorme", base, [&](QByteArray& b) {
        // The two bytes, low one first, form the count 0x7FFF, that is 32767 slots, far more than
        // the remaining bytes can hold.
        b[b.size() - 36] = char(0xFF);
        b[b.size() - 35] = char(0x7F);
    });
    // The two counts after the record take 4 bytes, so its 17 bytes start at size - 21, and offset
    // 11 within it is the cut. Zero is refused here because the profile has a code.
    con("perfil con codigo y corte 0", perfil, [&](QByteArray& b) { b[b.size() - 4 - 17 + 11] = 0; });
    con("vacio", QByteArray(), [](QByteArray&) {});

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const BlobMensajes mensajes;
        TEstructura e = BlobModelo(false, false);
        EXPECT_FALSE(e.LoadFromBytes(c.bytes, true, false));
        EXPECT_TRUE(esPorDefecto(e));
        EXPECT_TRUE(mensajes.Mensajes().isEmpty());
    }
    // The patched offsets are the ones meant: unpatched, both read.
    TEstructura e;
    EXPECT_TRUE(e.LoadFromBytes(base, false, false));
    EXPECT_TRUE(e.LoadFromBytes(perfil, false, false));
    EXPECT_EQ(e.Perfiles1().Items(0)->CorteI, dpc45);

    // A profile without code needs no use, cuts or finish.
    TEstructura blanco;
    blanco.Perfiles1().Add(1, 0, 0, QStringLiteral("   "), dpuUnknow, QString(), dpcUnknow, dpcUnknow, false, false,
                           dptaUnknow, false, false);
    EXPECT_TRUE(e.LoadFromBytes(blanco.SaveToBytes(), false, false));
    EXPECT_EQ(e.Perfiles1().Count(), 1);
}

TEST(EstructuraBlob, UnCosteQueNoEsUnNumeroRechazaElBlob)
{
    // A stored cost NaN, infinite or beyond any figure refuses the record, as
    // any other bad value does: it is never kept as a valid costing.
    TEstructura modelo = BlobModelo(true, true);
    // Both figures are exact in binary, since .0625 is 1/16, and unusual enough to find by their
    // eight bytes. The check with lastIndexOf proves that the pattern occurs once, so the patch
    // hits the intended cost.
    modelo.CalculadosEscribe().PresupCosteAcc = 1234.0625;
    modelo.CalculadosEscribe().PresupCosteCaj = 4321.0625;
    const QByteArray base = modelo.SaveToBytes();
    for (const double valor : {1234.0625, 4321.0625}) { // the accessories' and the boxes' costs
        QByteArray patron(8, 0);
        std::memcpy(patron.data(), &valor, 8);
        const qsizetype pos = base.indexOf(patron);
        ASSERT_GE(pos, 0);
        ASSERT_EQ(pos, base.lastIndexOf(patron)) << valor;
        // 1e300 is a finite number, so a test for NaN and infinity alone would accept it; the
        // reader also has to limit the size of a cost.
        for (const double malo : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  1e300}) {
            QByteArray b = base;
            ponDouble(b, int(pos), malo);
            TEstructura e;
            EXPECT_FALSE(e.LoadFromBytes(b, false, false)) << valor << " " << malo;
            EXPECT_FALSE(e.CalcPresupOk());
        }
    }
    TEstructura e;
    ASSERT_TRUE(e.LoadFromBytes(base, false, false));
    EXPECT_TRUE(e.CalcPresupOk());
}

TEST(EstructuraBlob, CuentaDeModulos)
{
    // More than 100 modules: a silent failure.
    std::vector<TEstructuraModulo> mods(101, modulo(100, 1000));
    TEstructura muchos;
    muchos.SetModulos(101, std::vector<bool>(100, false), false, false, true, false, true, mods);
    {
        const BlobMensajes mensajes;
        TEstructura e;
        EXPECT_FALSE(e.LoadFromBytes(muchos.SaveToBytes(), true, false));
        EXPECT_TRUE(esPorDefecto(e));
        EXPECT_TRUE(mensajes.Mensajes().isEmpty());
    }
    // No module: an error, shown when asked.
    TEstructura ninguno;
    ninguno.ClearAll(true);
    const BlobMensajes mensajes;
    TEstructura e;
    EXPECT_FALSE(e.LoadFromBytes(ninguno.SaveToBytes(), true, false));
    EXPECT_TRUE(esPorDefecto(e));
    EXPECT_EQ(mensajes.Mensajes(), QStringList{QStringLiteral("Estructura en formato desconocido")});
}

TEST(EstructuraBlob, CadaCorteDelBlobFallaSinMedioLeer)
{
    const QByteArray bytes = BlobModelo(true, true).SaveToBytes();
    // Tries each proper prefix, from no bytes up to one byte short of the whole. The full length
    // is left out because it is the valid blob.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TEstructura e = BlobModelo(false, false);
        ASSERT_FALSE(e.LoadFromBytes(bytes.left(n), false, false)) << n;
        ASSERT_TRUE(esPorDefecto(e)) << n;
    }
}

TEST(EstructuraBlob, CopiaDeDeshacer)
{
    TEstructura sinCopia = BlobModelo(true, true);
    // Restoring with no snapshot taken empties the structure; it does not keep the current
    // contents.
    sinCopia.LoadFromBackup();
    EXPECT_TRUE(esVacia(sinCopia));

    TEstructura est = BlobModelo(true, true);
    const std::string antes = volcado(est);
    est.SaveToBackup();
    EXPECT_EQ(est.Backup(), est.SaveToBytes());
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(700, 700)});
    est.LoadFromBackup();
    EXPECT_EQ(volcado(est), antes);
    // Restoring uses up the snapshot, so one SaveToBackup serves a single undo.
    EXPECT_TRUE(est.Backup().isEmpty());

    // A new snapshot replaces the one before.
    est.SaveToBackup();
    est.SetModulos(1, {}, false, false, true, false, true, {modulo(700, 800)});
    const std::string segunda = volcado(est);
    est.SaveToBackup();
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(700, 800), modulo(500, 800)});
    est.LoadFromBackup();
    // The result must be the 700 x 800 opening of the second snapshot, neither the model saved
    // first nor the two modules set afterwards.
    EXPECT_EQ(volcado(est), segunda);
    // Clear releases the snapshot.
    est.SaveToBackup();
    est.Clear();
    EXPECT_TRUE(est.Backup().isEmpty());
}

TEST(EstructuraBlob, EscrituraRechazaCuentasQueNoCaben)
{
    TEstructura est;
    est.SaveToBackup();
    // 128 is one more than a signed byte can hold. Written into such a count it would come back as
    // -128, so the save throws.
    est.Elementos().Items(0)->Trozos.resize(128);
    EXPECT_THROW(est.SaveToBytes(), EMessageAbort);
    EXPECT_THROW(est.SaveToBackup(), EMessageAbort);
    // The snapshot taken before the failure must go as well; otherwise an undo would bring back a
    // state older than the user expects.
    EXPECT_TRUE(est.Backup().isEmpty()) << "no older snapshot left behind";

    catalogotest::BlobRecord r;
    const BlobMensajes mensajes;
    // When saving to a field, the same refusal ends as a false result and one message to the user.
    EXPECT_FALSE(r.Guarda([&](db::TField* f) { return est.SaveToField(f); }));
    EXPECT_EQ(mensajes.Mensajes().size(), 1);
}

TEST(EstructuraBlob, FicherosYCampos)
{
    const TEstructura est = BlobModelo(true, true);
    TEstructura e = BlobModelo(false, false);
    // A blank name and a missing file leave the structure with no modules or elements. That
    // differs from bytes that were read and refused, such as the empty file further down, which
    // leave the default opening.
    EXPECT_FALSE(e.LoadFromFile(QStringLiteral("  "), true, false));
    EXPECT_TRUE(esVacia(e));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(e.LoadFromFile(dir.filePath(QStringLiteral("no_existe.est")), true, false));
    EXPECT_TRUE(esVacia(e));

    const QString fichero = dir.filePath(QStringLiteral("ventana.est"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(est.SaveToBytes());
    f.close();
    EXPECT_TRUE(e.LoadFromFile(fichero, true, false));
    EXPECT_EQ(volcado(e), volcado(est));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    EXPECT_FALSE(e.LoadFromFile(fichero, true, false));
    EXPECT_TRUE(esPorDefecto(e));

    catalogotest::BlobRecord r;
    EXPECT_FALSE(est.SaveToField(r.Memo()));
    ASSERT_TRUE(r.Guarda([&](db::TField* campo) { return est.SaveToField(campo); }));
    EXPECT_EQ(r.Bytes(), est.SaveToBytes());
    EXPECT_TRUE(e.LoadFromField(r.Blob(), true, false));
    EXPECT_EQ(volcado(e), volcado(est));
    EXPECT_FALSE(e.LoadFromField(r.Memo(), true, false));
    EXPECT_TRUE(esVacia(e));
    // An empty blob field counts as bad contents, so it gives the default opening, while the load
    // from Memo() just above emptied the structure.
    r.Pon(QByteArray());
    EXPECT_FALSE(e.LoadFromField(r.Blob(), true, false));
    EXPECT_TRUE(esPorDefecto(e));
}

// Mutations of valid blobs of several versions: every read ends in a
// structure or a refusal, and a structure read can be stored and read back
// to the same bytes.
TEST(EstructuraBlob, FuzzAcotadoDelLector)
{
    std::vector<QByteArray> semillas;
    for (const auto& [calc, presup] : {std::pair{true, true}, {true, false}, {false, false}})
        semillas.push_back(BlobModelo(calc, presup).SaveToBytes());
    // The older seeds send mutations through the conversions of earlier versions too, not just
    // through the current layout.
    for (int v : {10, 12, 15, 17})
        semillas.push_back(BlobEscribeVersion(BlobModelo(true, true, desGoma), v));
    // The fixed seed repeats the same sequence of random numbers on each run, so a failing round
    // can be reproduced.
    std::mt19937 rng(20261213);
    int leidas = 0;
    for (const QByteArray& semilla : semillas)
        for (int i = 0; i < catalogotest::Rondas(300); ++i) {
            const QByteArray m = catalogotest::Muta(rng, semilla);
            TEstructura e;
            if (!e.LoadFromBytes(m, false, false)) {
                ASSERT_TRUE(esPorDefecto(e));
                continue;
            }
            ++leidas;
            // The comparison starts from the re-saved bytes, not from the mutated ones: an
            // accepted mutation may be of an older version or be renumbered on reading, so its own
            // bytes need not come back.
            const QByteArray escrita = e.SaveToBytes();
            TEstructura otra;
            ASSERT_TRUE(otra.LoadFromBytes(escrita, false, false)) << i;
            ASSERT_EQ(otra.SaveToBytes(), escrita) << i;
        }
    // If each mutation were refused, the round-trip checks above would never run and the test
    // would prove nothing.
    EXPECT_GT(leidas, 0);
}

// A zone tree in which an element sits in both zones of the element above it,
// forty levels down: walking it would take 2^40 steps.
TEST(EstructuraBlob, ElementoEnDosZonasSeRechazaSinColgarse)
{
    TEstructura est;
    TEstructuraElementos& els = est.Elementos();
    const auto divide = [&](int e) {
        TEstructuraElemento* el = els.Items(e);
        el->Forma = deef_DivisorV;
        el->ZonasCount = 2;
        el->ZonasHor = true;
        el->Childs = {-1, -1};
        est.Cotas().Add(e, 0, true, 0, 1, 2, QString());
    };
    int padre = 1;
    divide(padre);
    for (int i = 0; i < 40; ++i) {
        const int e = els.Add(-1, deef_Hueco, deetHueco, {}, padre, 0, 0, false);
        divide(e);
        // Both zones name the same child, so the number of paths doubles at each level: 2 to the
        // first child, 4 to the second, 8 to the third. The reader must notice the repeated
        // element instead of following each path.
        els.Items(padre)->Childs = {e, e};
        padre = e;
    }
    TEstructura leida;
    EXPECT_FALSE(leida.LoadFromBytes(est.SaveToBytes(), false, false));
    EXPECT_TRUE(esPorDefecto(leida));

    // An element holding itself: a loop.
    TEstructura bucle;
    bucle.Elementos().Items(1)->ZonasCount = 1;
    // Element 1 is its own only child, so a walk without a record of visited elements would not
    // end.
    bucle.Elementos().Items(1)->Childs = {1};
    EXPECT_FALSE(leida.LoadFromBytes(bucle.SaveToBytes(), false, false));
    EXPECT_TRUE(esPorDefecto(leida));
}

// A demo window (frame 1, sash 2 with leaves 3 and 4 in its two zones, a
// glass in each leaf) whose blob has one element's parent link changed: the
// zone holding the element and the link disagree, and removing the element
// would relink its contents through the link into another zone.
TEST(EstructuraBlob, EnlaceAlPadreQueNoEsLaZonaQueLoTieneSeRechaza)
{
    TEstructura modelo;
    Demo::EstructurasDemo()[1].Dibuja(modelo);
    // The demo is picked by position, so its code and links are checked first: the cases below use
    // fixed element numbers that mean nothing in another window.
    ASSERT_EQ(Demo::EstructurasDemo()[1].Codigo, QStringLiteral("V2H-PR60"));
    const TEstructuraElementos& els = modelo.Elementos();
    ASSERT_EQ(els.Items(2)->Childs, (std::vector<int>{3, 4}));
    ASSERT_EQ(els.Items(3)->Childs, std::vector<int>{5});
    TEstructura leida;
    // The untouched window must load, so that the refusals below can be put down to the changed
    // link alone.
    ASSERT_TRUE(leida.LoadFromBytes(modelo.SaveToBytes(), false, false));

    struct TCaso {
        const char* Que;
        int E;
        int ParentE;
        int ParentZ;
    };
    const TCaso casos[] = {
        {"leaf held by zone 1 says zone 0", 4, 2, 0},
        {"glass held by leaf 3 says leaf 4", 5, 4, 0},
        {"held leaf says it has no parent", 3, -1, -1},
        {"first element, held by none, names the frame", 0, 1, 0},
        {"glass names a zone its parent does not have", 6, 4, 1},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        TEstructura danada = modelo;
        // Only the child's side of the link changes; the parent's Childs stays as it was. In the
        // first case element 4 is second in the list {3, 4} of element 2, so its zone is 1, but it
        // now claims zone 0.
        danada.Elementos().Items(c.E)->ParentE = c.ParentE;
        danada.Elementos().Items(c.E)->ParentZ = c.ParentZ;
        TEstructura e;
        EXPECT_FALSE(e.LoadFromBytes(danada.SaveToBytes(), false, false));
        EXPECT_TRUE(esPorDefecto(e));
    }
}

// The calculated measures are stored in 16 bits: a 40.000 mm one would come
// back as -25.536, so the save is refused, saying why; 32.767 still goes.
TEST(EstructuraBlob, UnaMedidaQueNoCabeEn16BitsNoSeGuarda)
{
    TEstructura est = BlobModelo(true, false);
    ASSERT_GT(est.Paneles().Count(), 0);
    est.Paneles()[0]->CalcMedAncho = EstructuraBlob::kMedidaMaxima;
    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromBytes(est.SaveToBytes(), false, false));
    EXPECT_EQ(leida.Paneles()[0]->CalcMedAncho, 32767);
    est.Paneles()[0]->CalcMedAncho = 40000;
    // Stays empty if nothing is thrown, so the final comparison also fails when the save goes
    // through without complaint.
    QString mensaje;
    try {
        est.SaveToBytes();
    } catch (const EMessageAbort& e) {
        mensaje = e.message();
    }
    EXPECT_EQ(mensaje, QStringLiteral("Estructura demasiado grande para guardarla: el valor 40.000 pasa de 32.767"));
}
