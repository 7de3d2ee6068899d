// The structure picture of a line: vector or bitmap, its colour depth and
// size, the lines that get one, an empty or unreadable blob.
#include "OfertaTestSupport.h"

#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "report/ReportPictures.h"
#include "store/Datos_Configuracion.h"

#include <QImage>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;
using Colu = TDiarioPresupuestos_Impreso_OfertaClienteColu_Form;

// A dataset of one row whose ESTRUCTURA holds Bytes.
class Blob {
public:
    explicit Blob(const QByteArray& Bytes)
    {
        GeneralTable::ClientDataset_Initialize(&FDs, {QStringLiteral("ESTRUCTURA; Blob       ")});
        FDs.Append();
        if (!Bytes.isEmpty())
            Campo()->SetAsBytes(Bytes);
        FDs.Post();
    }
    db::TField* Campo() { return FDs.FieldByName(QStringLiteral("ESTRUCTURA")); }

private:
    db::TClientDataSet FDs{QStringLiteral("Blob")};
};

// The ESTRUCTURA blob of the demo quote's first line (V2H-PR60).
QByteArray ventanaDemo(PresupuestoDemo& p)
{
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
    f->TmpLineas.First();
    return f->TmpLineas.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
}

// Vector pictures, or bitmaps of the INI size (a third of each side for a
// colour file), 1-bit unless in colour.
TEST(ImagenEstructura, ClaseColorYTamanyo)
{
    const struct {
        bool Bitmap, Color, Fichero;
        report::TPictureFormat Formato;
        int Ancho, Alto, Bits;
    } casos[] = {
        {false, false, false, report::pfVector, 0, 0, 0},
        {false, true, true, report::pfVector, 0, 0, 0},
        {true, false, false, report::pfBmp, 1200, 600, 1},
        {true, false, true, report::pfBmp, 1200, 600, 1},
        {true, true, false, report::pfBmp, 1200, 600, 24},
        {true, true, true, report::pfBmp, 400, 200, 24},
    };
    PresupuestoDemo demo;
    Blob b(ventanaDemo(demo));
    for (const auto& c : casos) {
        TImagenOpciones o;
        o.Bitmap = c.Bitmap;
        o.Color = c.Color;
        o.Fichero = c.Fichero;
        o.AnchoBmp = 1200;
        o.AltoBmp = 600;
        const QByteArray bytes = ImagenEstructura(b.Campo(), o);
        const std::string caso = std::to_string(c.Bitmap) + std::to_string(c.Color) + std::to_string(c.Fichero);
        ASSERT_EQ(report::SniffPicture(bytes), c.Formato) << caso;
        const report::TDecodedPicture p = report::DecodePicture(bytes);
        if (c.Bitmap) {
            ASSERT_TRUE(p.Image) << caso;
            EXPECT_EQ(p.Image->size(), QSize(c.Ancho, c.Alto)) << caso;
            EXPECT_GE(quint8(bytes[28]), c.Bits) << caso;   // the BMP's bits per pixel
            EXPECT_LE(quint8(bytes[28]), c.Bits == 1 ? 1 : 32) << caso;
            // Something is drawn: not every pixel is the background's.
            const QImage img = p.Image->convertToFormat(QImage::Format_RGB32);
            bool dibujado = false;
            for (int y = 0; y < img.height() && !dibujado; ++y)
                for (int x = 0; x < img.width() && !dibujado; ++x)
                    dibujado = img.pixel(x, y) != img.pixel(0, 0);
            EXPECT_TRUE(dibujado) << caso;
        } else {
            ASSERT_TRUE(p.Vector) << caso;
            EXPECT_GT(p.Vector->boundingRect().width(), 10) << caso;
            EXPECT_GT(p.Vector->boundingRect().height(), 10) << caso;
        }
    }
}

// Nothing to draw: no field, an empty blob.  A blob that is no structure
// ends the printout with a message.
TEST(ImagenEstructura, VacioEIlegible)
{
    TImagenOpciones o;
    EXPECT_TRUE(ImagenEstructura(nullptr, o).isEmpty());
    Blob vacio{QByteArray()};
    EXPECT_TRUE(ImagenEstructura(vacio.Campo(), o).isEmpty());
    o.Bitmap = true;
    EXPECT_TRUE(ImagenEstructura(vacio.Campo(), o).isEmpty());
    Blob roto(QByteArray("no es una estructura"));
    EXPECT_THROW(ImagenEstructura(roto.Campo(), o), talvex::EMessageAbort);
}

// The run decides colour and file: colour only in mode dic_Color, a file for
// every destination but the screen and the printer; PrintBmp and the sizes
// from the program's settings.
TEST(ImagenEstructura, OpcionesDeLaEjecucion)
{
    using namespace GlobalFastReport;
    auto& c = talvex::Datos_Configuracion::Configuracion;
    auto anterior = std::move(c);
    c = std::make_unique<talvex::Datos_Configuracion::TDatos_Configuracion>();
    c->PrintBmp = true;
    const struct {
        TFR_Destino Destino;
        TDatosImpreso_Color Color;
        bool EsColor, Fichero;
    } casos[] = {
        {FR_Destino_Pantalla, dic_Color, true, false}, {FR_Destino_Impresora, dic_Gris, false, false},
        {FR_Destino_FicheroPDF, dic_Color, true, true}, {FR_Destino_FicheroPNG, dic_BN, false, true},
    };
    for (const auto& k : casos) {
        Norm f;
        TFR_Parametros fr;
        FR_Parametros_Init(fr);
        fr.Destino = k.Destino;
        fr.Color = k.Color;
        f.PonParametrosFR(fr);
        const TImagenOpciones o = f.ImagenOpciones(900, 450);
        EXPECT_EQ(o.Color, k.EsColor) << k.Destino;
        EXPECT_EQ(o.Fichero, k.Fichero) << k.Destino;
        EXPECT_TRUE(o.Bitmap);
        EXPECT_EQ(o.AnchoBmp, 900);
        EXPECT_EQ(o.AltoBmp, 450);
    }
    c->PrintBmp = false;
    EXPECT_FALSE(Norm().ImagenOpciones(900, 450).Bitmap);
    c = std::move(anterior);
}

// The demo quote in the normal layout: a picture for each structure line,
// none for the concept line, and the pictures reach the page; by columns no
// row has one.
TEST(ImagenEstructura, LineasDelPresupuestoDemo)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos), Pdf(dic_Color));
    QStringList imagenes;
    for (const QVariantMap& fila : Filas(f->TmpLineas))
        imagenes << fila.value(QStringLiteral("ESTRUCTU")).toString().trimmed() + u'=' +
                        QString::number(report::SniffPicture(fila.value(QStringLiteral("IMAGEN")).toByteArray()));
    // pfVector is 6, pfNone 0 (the concept line COLO).
    EXPECT_EQ(imagenes,
              QStringList({"V2H-PR60=6", "COR2H-CR70=6", "FIJO-MONT=6", "V2H-OBRA=6", "V2H-CAJON=6", "=0"}));
    ASSERT_TRUE(f->Prepara());
    int vectores = 0;
    for (const report::TPrimitive& it : f->Report.PreparedPages().Page(0).Items)
        vectores += it.Kind == report::pkVector && it.Vector;
    EXPECT_GE(vectores, 1);

    auto c = GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos), Pdf(dic_Color));
    for (const QVariantMap& fila : Filas(c->TmpLineas))
        EXPECT_TRUE(fila.value(QStringLiteral("IMAGEN")).toByteArray().isEmpty());
}

} // namespace
