// Structure pictures: the 1-bit BMP preview of a blob field, the printout's
// vector picture and bitmap, their sizes and what happens when drawing fails.
#include "DisplayTestSupport.h"
#include "TestRender.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QImage>
#include <QPicture>
#include <QtEndian>

#include <limits>

using namespace disptest;
using namespace talvex::Datos_Estructura_Control;

namespace {

// 1200 x 1500: a frame with a transom at two thirds, a two-leaf hinged sash
// below it and a glass above.
void ventanaImpresa(TEstructura& est)
{
    const int raiz = unModulo(est, 1200, 1500);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int trav = pon(est, cerco, 0, deef_DivisorH, deetDivisor, 2, false);
    TEstructuraElementoInfo info;
    info.HojaAbi_Apertura = deha2HojasInt2;
    const int hoja = pon(est, trav, 0, deef_Recuadro, deetHojaAbisagrada, 2, true, info);
    relleno(est, hoja, 0, deetVidrio);
    relleno(est, hoja, 1, deetVidrio);
    relleno(est, trav, 1, deetVidrio, false, 1, 0);
    est.CalcularDibujo();
}

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// The configured preview size, put back afterwards.
struct TamanyoPrevio {
    int w = Datos_Configuracion::Configuracion->Previsual_Estructura_W;
    int h = Datos_Configuracion::Configuracion->Previsual_Estructura_H;
    TamanyoPrevio(int W, int H)
    {
        Datos_Configuracion::Configuracion->Previsual_Estructura_W = W;
        Datos_Configuracion::Configuracion->Previsual_Estructura_H = H;
    }
    ~TamanyoPrevio()
    {
        Datos_Configuracion::Configuracion->Previsual_Estructura_W = w;
        Datos_Configuracion::Configuracion->Previsual_Estructura_H = h;
    }
};

// A dataset of one record with a blob field IMG holding Bytes, in browse state.
struct Registro {
    db::TClientDataSet d{"Lineas"};
    explicit Registro(const QByteArray& bytes)
    {
        d.FieldDefs().Add("IMG", db::ftBlob);
        d.CreateDataSet();
        d.Append();
        campo()->SetAsBytes(bytes);
        d.Post();
    }
    db::TField* campo() { return d.FieldByName(QStringLiteral("IMG")); }
};

} // namespace

TEST(DatosEstructuraControl, BmpDeUnBitConSuCabecera)
{
    TEstructura est;
    ventanaImpresa(est);
    const QByteArray b = EstructuraToBmp(&est, 400, 300);
    // 400 pixels: 50 bytes, padded to 52 a row.
    ASSERT_EQ(b.size(), 14 + 40 + 8 + 52 * 300);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(u32(b, 2), quint32(b.size()));
    EXPECT_EQ(u32(b, 6), 0u);
    EXPECT_EQ(u32(b, 10), 62u);   // pixels after the headers and the two colours
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(qint32(u32(b, 18)), 400);
    EXPECT_EQ(qint32(u32(b, 22)), 300);   // bottom-up
    EXPECT_EQ(u16(b, 26), 1);
    EXPECT_EQ(u16(b, 28), 1);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), 52u * 300);
    EXPECT_EQ(u32(b, 46), 2u);
    EXPECT_EQ(u32(b, 54), 0x00000000u);   // colour 0 black
    EXPECT_EQ(u32(b, 58), 0x00FFFFFFu);   // colour 1 white

    // Read back as the picture controls read it: the 1-bit drawing, black
    // lines on white, the bottom row last in the file's first row.
    const QImage leida = QImage::fromData(b, "BMP");
    ASSERT_EQ(leida.size(), QSize(400, 300));
    QImage mono;
    EstructuraToBitmap(&est, mono, false, 0, 1.0f, 400, 300);
    ASSERT_EQ(mono.format(), QImage::Format_Mono);
    int negros = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool negro = qGray(leida.pixel(x, y)) < 128;
            ASSERT_EQ(negro, mono.pixelIndex(x, y) == 0) << x << "," << y;
            negros += negro;
        }
    EXPECT_GT(negros, 1000);
    EXPECT_LT(negros, 400 * 300 / 3);
    // Row 0 of the file is the picture's bottom row.
    const uchar* fila0 = reinterpret_cast<const uchar*>(b.constData()) + 62;
    for (int x = 0; x < 400; ++x)
        EXPECT_EQ(((fila0[x >> 3] >> (7 - (x & 7))) & 1) == 0, mono.pixelIndex(x, 299) == 0) << x;
}

TEST(DatosEstructuraControl, UnBmpDeOtraProcedenciaSeSigueLeyendo)
{
    // 8 x 2, 1 bit, top-down rows, white first in the colour table, 3780
    // pixels a metre and no colours-used count: another writer's choices.
    QByteArray b(62 + 2 * 4, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(62, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(8, b.data() + 18);
    qToLittleEndian<qint32>(-2, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(1, b.data() + 28);
    qToLittleEndian<quint32>(3780, b.data() + 38);
    qToLittleEndian<quint32>(3780, b.data() + 42);
    qToLittleEndian<quint32>(0x00FFFFFF, b.data() + 54);   // colour 0 white
    b[62] = char(0x81);                                     // top row: black at both ends
    b[66] = char(0x00);                                     // bottom row: black
    const QImage img = QImage::fromData(b, "BMP");
    ASSERT_EQ(img.size(), QSize(8, 2));
    EXPECT_EQ(qGray(img.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(img.pixel(3, 0)), 255);
    EXPECT_EQ(qGray(img.pixel(7, 0)), 0);
    EXPECT_EQ(qGray(img.pixel(3, 1)), 255);
    // Re-encoded by the preview writer, the same pixels.
    const QImage otra = QImage::fromData(BitmapToBmp1(img), "BMP");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(qGray(otra.pixel(x, y)), qGray(img.pixel(x, y))) << x << "," << y;
}

TEST(DatosEstructuraControl, CampoConElTamanyoConfiguradoOElPedido)
{
    TEstructura est;
    ventanaImpresa(est);
    const TamanyoPrevio previo(200, 150);
    Registro r("ANTES");
    r.d.Edit();
    EstructuraToField(&est, r.campo(), 0, 0);
    EXPECT_EQ(QImage::fromData(r.campo()->AsBytes(), "BMP").size(), QSize(200, 150));
    EstructuraToField(&est, r.campo(), 400, 300);
    EXPECT_EQ(QImage::fromData(r.campo()->AsBytes(), "BMP").size(), QSize(400, 300));
    EXPECT_EQ(r.campo()->AsBytes(), EstructuraToBmp(&est, 400, 300));
    r.d.Post();
    // Without a structure: the background only, white.
    r.d.Edit();
    EstructuraToField(nullptr, r.campo(), 40, 30);
    const QImage blanca = QImage::fromData(r.campo()->AsBytes(), "BMP");
    ASSERT_EQ(blanca.size(), QSize(40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(qGray(blanca.pixel(x, y)), 255);
}

TEST(DatosEstructuraControl, UnFalloAlDibujarDejaElCampoComoEstaba)
{
    TEstructura est;
    ventanaImpresa(est);
    Registro r("ANTES");
    // The dataset in browse state: the field refuses, the exception passes.
    EXPECT_THROW(EstructuraToField(&est, r.campo(), 400, 300), talvex::EMessageAbort);
    EXPECT_EQ(r.campo()->AsBytes(), QByteArray("ANTES"));
    // A damaged drawing (a coordinate that is not a number) cannot be
    // fitted: the exception passes, the field keeps its picture.
    const int cerco = est.Elementos().Items(est.ElementoPrimero())->Childs[0];
    est.Elementos().Items(cerco)->DibX1 = std::numeric_limits<double>::quiet_NaN();
    r.d.Edit();
    EXPECT_THROW(EstructuraToField(&est, r.campo(), 400, 300), talvex::EMessageAbort);
    EXPECT_EQ(r.campo()->AsBytes(), QByteArray("ANTES"));
    QImage antes(3, 3, QImage::Format_RGB32);
    antes.fill(Qt::red);
    QImage img = antes;
    EXPECT_THROW(EstructuraToBitmap(&est, img, true, 0, 0, 100, 100), talvex::EMessageAbort);
    EXPECT_EQ(img, antes);
    QPicture pic;
    pic.setBoundingRect(QRect(0, 0, 50, 40));
    EXPECT_THROW(EstructuraToMetafile(&est, pic, false, 3, 0), talvex::EMessageAbort);
    EXPECT_EQ(pic.boundingRect(), QRect(0, 0, 50, 40));
    EXPECT_EQ(pic.size(), 0u);
}

TEST(DatosEstructuraControl, TamanyosAcotados)
{
    TEstructura est;
    ventanaImpresa(est);
    struct Caso {
        const char* que;
        int w, h;
        QSize esperado;
    };
    const Caso casos[] = {
        {"as asked", 640, 480, {640, 480}},
        {"a side too large", 20000, 300, {kMaxLadoImagen, 300}},
        {"a height too large", 300, 1 << 30, {300, kMaxLadoImagen}},
        // A zero or negative side: both from the drawing (1200 x 1500 and the pen).
        {"width 0", 0, 600, {1201, 1501}},
        {"negative", -7, 300, {1201, 1501}},
    };
    for (const Caso& c : casos) {
        QImage img;
        EstructuraToBitmap(&est, img, true, 0, 1.0f, c.w, c.h);
        EXPECT_EQ(img.size(), c.esperado) << c.que;
    }
    // A hand-edited INI: a huge width and a negative height.
    {
        const TamanyoPrevio previo(50000, -7);
        EXPECT_EQ(QImage::fromData(EstructuraToBmp(&est, 0, 0), "BMP").size(), QSize(1201, 1501));
        const TamanyoPrevio previo2(50000, 300);
        EXPECT_EQ(QImage::fromData(EstructuraToBmp(&est, 0, 0), "BMP").size(), QSize(kMaxLadoImagen, 300));
    }
    // A damaged structure ten kilometres wide: the drawing's own size is
    // scaled down to fit, keeping its proportion.
    TEstructura ancha;
    unModulo(ancha, 1e7, 2e6);
    ancha.CalcularDibujo();
    QImage img;
    EstructuraToBitmap(&ancha, img, false, 0, 1.0f, 0, 0);
    EXPECT_EQ(img.width(), kMaxLadoImagen);
    EXPECT_NEAR(img.height(), kMaxLadoImagen / 5, 2);
    QPicture pic;
    EstructuraToMetafile(&ancha, pic, true, 0, 0);
    EXPECT_EQ(pic.boundingRect().width(), kMaxLadoImagen);
    // An empty drawing: an empty bitmap.
    EstructuraToBitmap(nullptr, img, true, 0, 1.0f, 0, 0);
    EXPECT_TRUE(img.isNull());
}

TEST(DatosEstructuraControl, GrosorDePlumaYColores)
{
    TEstructura est;
    ventanaImpresa(est);
    // The picture is sized by the drawing with the pen: 1200 + 4 with pen 0
    // (taken as 4), 1200 + 2.5 (halves to even) with 2.5.
    for (const auto& [pluma, w, h] : {std::tuple{0.0f, 1204, 1504}, std::tuple{2.5f, 1202, 1502}}) {
        QPicture pic;
        EstructuraToMetafile(&est, pic, false, 0, pluma);
        EXPECT_EQ(pic.boundingRect(), QRect(0, 0, w, h)) << pluma;
        QImage img;
        EstructuraToBitmap(&est, img, true, 0, pluma, 0, 0);
        EXPECT_EQ(img.size(), QSize(w, h)) << pluma;
    }
    // A picture with a size keeps it.
    QPicture fija;
    fija.setBoundingRect(QRect(0, 0, 300, 200));
    EstructuraToMetafile(&est, fija, true, 3, 4);
    EXPECT_EQ(fija.boundingRect(), QRect(0, 0, 300, 200));

    // Black and white: 1 bit, only black and white; colour: 32 bits with the
    // print palette's glass.
    QImage bn;
    EstructuraToBitmap(&est, bn, false, 3, 2, 300, 375);
    EXPECT_EQ(bn.format(), QImage::Format_Mono);
    EXPECT_EQ(bn.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    QImage color;
    EstructuraToBitmap(&est, color, true, 3, 2, 300, 375);
    EXPECT_EQ(color.depth(), 32);
    const QRgb vidrio = QColor::fromRgba(GraphicObjects::ColorToARGB(
                                             quint32(Datos_Configuracion::Configuracion->Colores_EstructuraImp_Get(deco_Vidrio))))
                            .rgb();
    int deVidrio = 0;
    for (int y = 0; y < color.height(); ++y)
        for (int x = 0; x < color.width(); ++x)
            deVidrio += color.pixel(x, y) == vidrio;
    EXPECT_GT(deVidrio, 300 * 375 / 4);
}

TEST(DatosEstructuraControl, ImpresoConCotasNiveles013)
{
    TEstructura est;
    ventanaImpresa(est);
    for (int nivel : {0, 1, 3}) {
        QImage img;
        EstructuraToBitmap(&est, img, true, nivel, 2.0f, 480, 480);
        // Text depends on the fonts installed: an allowance for the labels.
        EXPECT_TRUE(talvex_test::RenderMatches(img, QStringLiteral("estructura_impresa_cotas%1").arg(nivel),
                                               {24, nivel == 0 ? 20 : 600}))
            << nivel;
    }
}
