// Every catalogue structure of the demo folder drawn in three modes, checked
// against its control image (tests/fixtures/render/estructura_<code>_<mode>.png).
#include "../demo/DemoTestSupport.h"
#include "DisplayTestSupport.h"
#include "TestRender.h"

#include "platform/db/Field.h"

#include <QImage>

using namespace disptest;

namespace {

// One way of drawing the structures. nombre closes the control image's name, so changing it points
// the test at another picture.
struct Modo {
    TDatosEstructura_ModoGrafico modo;
    TDatosEstructura_ModoContenidos contenido;
    const char* nombre;
};

// Builds the display list first and rasterises it afterwards, into an image that already has its
// size; a size other than 480 x 360 would change each picture compared.
QImage dibuja(const TEstructura& est, const Modo& m)
{
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, m.modo, m.contenido, 0, kColorBotonFondoDefecto);
    QImage img(480, 360, QImage::Format_ARGB32_Premultiplied);
    d.DisplayToBitmap(img);
    return img;
}

} // namespace

TEST(EstructuraADisplayDemo, CadaEstructuraDelCatalogoComoSuImagenDeControl)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.AbreTodas();
    const Modo modos[] = {
        {demgDisMostrar, demcPerfiles1, "mostrar"},
        {demgConModificar, demcPerfiles1, "perfiles"},
        {demgImprimirBN, demcPerfiles1, "bn"},
    };
    int vistas = 0;
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next()) {
        const QString codigo = d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        SCOPED_TRACE(codigo.toStdString());
        // A new structure for each record, so nothing of the one before stays in the drawing; a
        // record that fails to load ends the whole test.
        TEstructura est;
        ASSERT_TRUE(est.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, false));
        est.CalcularDibujo();
        for (const Modo& m : modos) {
            const QString nombre = QStringLiteral("estructura_%1_%2").arg(codigo.toLower(), QLatin1String(m.nombre));
            EXPECT_TRUE(talvex_test::RenderMatches(dibuja(est, m), nombre, {16, 40}));
        }
        ++vistas;
    }
    // Without this count an empty table would pass, since the loop would compare nothing.
    EXPECT_EQ(vistas, 8);
}
