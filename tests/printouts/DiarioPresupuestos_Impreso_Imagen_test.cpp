// The structure picture of a line: the kind, pen, colour and size handed to
// the installed drawing, the bytes stored in IMAGEN, the lines that get one,
// and a run without a drawing installed.
#include "OfertaTestSupport.h"

#include "foundation/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "report/ReportPictures.h"
#include "store/Datos_Configuracion.h"
#include "structure/Estructura.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;
using Colu = TDiarioPresupuestos_Impreso_OfertaClienteColu_Form;

// Records each call; draws a 300 × 150 frame, or fills the bitmap it is asked
// for in the format the colour flag says.
class DibujoPrueba : public TDibujoEstructura {
public:
    struct Llamada {
        bool Bitmap, Color;
        int Cotas;
        float Pen;
        int Ancho, Alto;
    };
    std::vector<Llamada> Llamadas;
    bool Vacio = false;

    void Metafile(const talvex::TEstructura&, QPicture& Picture, bool Color, int NivelCotas, float PenWidth) override
    {
        Llamadas.push_back({false, Color, NivelCotas, PenWidth, 0, 0});
        if (Vacio)
            return;
        QPainter p(&Picture);
        p.drawRect(0, 0, 300, 150);
    }
    void Bitmap(const talvex::TEstructura&, QImage& Bitmap, bool Color, int NivelCotas, float PenWidth, int Ancho,
                int Alto) override
    {
        Llamadas.push_back({true, Color, NivelCotas, PenWidth, Ancho, Alto});
        if (Vacio) {
            Bitmap = QImage();
            return;
        }
        Bitmap = QImage(Ancho, Alto, Color ? QImage::Format_RGB32 : QImage::Format_Mono);
        Bitmap.fill(1);
    }
};

// Installs a drawing for one test and puts the earlier one back.
class ConDibujo {
public:
    explicit ConDibujo(std::shared_ptr<TDibujoEstructura> d) : FAnterior(SetDibujoEstructura(std::move(d))) {}
    ~ConDibujo() { SetDibujoEstructura(FAnterior); }

private:
    std::shared_ptr<TDibujoEstructura> FAnterior;
};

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

QByteArray unaEstructura()
{
    talvex::TEstructura e;
    talvex::TEstructuraModulo m;
    m.Ancho = 1200;
    m.Alto = 1000;
    e.SetModulos(1, {}, false, false, false, false, false, {m});
    return e.SaveToBytes();
}

// Vector pictures with pen 4, bitmaps with pen 2 of the INI size (a third of
// each side for a colour file), 1-bit unless in colour; never dimension lines.
TEST(ImagenEstructura, ClaseColorPlumaYTamanyo)
{
    const struct {
        bool Bitmap, Color, Fichero;
        report::TPictureFormat Formato;
        float Pen;
        int Ancho, Alto, Bits;
    } casos[] = {
        {false, false, false, report::pfVector, 4.0f, 0, 0, 0},
        {false, true, true, report::pfVector, 4.0f, 0, 0, 0},
        {true, false, false, report::pfBmp, 2.0f, 1200, 600, 1},
        {true, false, true, report::pfBmp, 2.0f, 1200, 600, 1},
        {true, true, false, report::pfBmp, 2.0f, 1200, 600, 24},
        {true, true, true, report::pfBmp, 2.0f, 400, 200, 24},
    };
    Blob b(unaEstructura());
    for (const auto& c : casos) {
        auto d = std::make_shared<DibujoPrueba>();
        ConDibujo instalado(d);
        TImagenOpciones o;
        o.Bitmap = c.Bitmap;
        o.Color = c.Color;
        o.Fichero = c.Fichero;
        o.AnchoBmp = 1200;
        o.AltoBmp = 600;
        const QByteArray bytes = ImagenEstructura(b.Campo(), o);
        const std::string caso = std::to_string(c.Bitmap) + std::to_string(c.Color) + std::to_string(c.Fichero);
        ASSERT_EQ(d->Llamadas.size(), 1u) << caso;
        const DibujoPrueba::Llamada& l = d->Llamadas[0];
        EXPECT_EQ(l.Bitmap, c.Bitmap) << caso;
        EXPECT_EQ(l.Color, c.Color) << caso;
        EXPECT_EQ(l.Cotas, 0) << caso;
        EXPECT_EQ(l.Pen, c.Pen) << caso;
        EXPECT_EQ(l.Ancho, c.Ancho) << caso;
        EXPECT_EQ(l.Alto, c.Alto) << caso;
        ASSERT_EQ(report::SniffPicture(bytes), c.Formato) << caso;
        const report::TDecodedPicture p = report::DecodePicture(bytes);
        if (c.Bitmap) {
            ASSERT_TRUE(p.Image) << caso;
            EXPECT_EQ(p.Image->size(), QSize(c.Ancho, c.Alto)) << caso;
            EXPECT_GE(quint8(bytes[28]), c.Bits) << caso;   // the BMP's bits per pixel
            EXPECT_LE(quint8(bytes[28]), c.Bits == 1 ? 1 : 32) << caso;
        } else {
            ASSERT_TRUE(p.Vector) << caso;
            EXPECT_EQ(p.Vector->boundingRect().size(), QSize(300, 150)) << caso;
        }
    }
}

// Nothing to draw: no drawing installed, an empty blob, an empty drawing.
// A blob that is no structure ends the printout with a message.
TEST(ImagenEstructura, SinDibujoVacioEIlegible)
{
    TImagenOpciones o;
    Blob b(unaEstructura());
    ASSERT_FALSE(HayDibujoEstructura());
    EXPECT_TRUE(ImagenEstructura(b.Campo(), o).isEmpty());

    auto d = std::make_shared<DibujoPrueba>();
    ConDibujo instalado(d);
    Blob vacio{QByteArray()};
    EXPECT_TRUE(ImagenEstructura(vacio.Campo(), o).isEmpty());
    EXPECT_TRUE(d->Llamadas.empty());

    d->Vacio = true;
    EXPECT_TRUE(ImagenEstructura(b.Campo(), o).isEmpty());
    o.Bitmap = true;
    EXPECT_TRUE(ImagenEstructura(b.Campo(), o).isEmpty());
    EXPECT_EQ(d->Llamadas.size(), 2u);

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
// none for the concept line; by columns nothing is drawn.  Without a drawing
// installed the rows are the same with empty pictures.
TEST(ImagenEstructura, LineasDelPresupuestoDemo)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    {
        auto d = std::make_shared<DibujoPrueba>();
        ConDibujo instalado(d);
        auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos), Pdf(dic_Color));
        QStringList imagenes;
        for (const QVariantMap& fila : Filas(f->TmpLineas))
            imagenes << fila.value(QStringLiteral("ESTRUCTU")).toString().trimmed() + u'=' +
                            QString::number(report::SniffPicture(fila.value(QStringLiteral("IMAGEN")).toByteArray()));
        // pfVector is 6, pfNone 0 (the concept line COLO).
        EXPECT_EQ(imagenes,
                  QStringList({"V2H-PR60=6", "COR2H-CR70=6", "FIJO-MONT=6", "V2H-OBRA=6", "V2H-CAJON=6", "=0"}));
        ASSERT_EQ(d->Llamadas.size(), 5u);
        for (const auto& l : d->Llamadas) {
            EXPECT_FALSE(l.Bitmap);
            EXPECT_TRUE(l.Color);
        }
        // The pictures reach the page.
        ASSERT_TRUE(f->Prepara());
        int vectores = 0;
        for (const report::TPrimitive& it : f->Report.PreparedPages().Page(0).Items)
            vectores += it.Kind == report::pkVector && it.Vector;
        EXPECT_GE(vectores, 1);

        d->Llamadas.clear();
        auto c = GeneraDatos<Colu>(dd_Presupuestos, Columnas(dd_Presupuestos), Pdf(dic_Color));
        EXPECT_TRUE(d->Llamadas.empty());
    }
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos), Pdf(dic_Color));
    for (const QVariantMap& fila : Filas(f->TmpLineas))
        EXPECT_TRUE(fila.value(QStringLiteral("IMAGEN")).toByteArray().isEmpty());
}

} // namespace
