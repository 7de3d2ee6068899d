// The insertion dialog's pictures: the sample structures behind them and the
// pictures themselves.
#include "DisplayTestSupport.h"

#include "structure_display/Datos_Estructura_Imagenes.h"

#include <QImage>

#include <set>

using namespace disptest;
using namespace talvex::Datos_Estructura_Imagenes;

namespace {

// Pixels of a picture that are neither white nor the glass colour: lines.
int oscuros(const QImage& img)
{
    // Grey runs from 0 to 255 and white is 255, so a blank picture counts 0; the comparison adds 1
    // for each pixel darker than 100.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 100;
    return n;
}

} // namespace

// Builds the sample structure for each case and checks that ZonasApertura, the sash's zone count
// and the opening stored in its info agree with the table.
TEST(DatosEstructuraImagenes, HojasDeCadaApertura)
{
    struct Caso {
        TDatosEstructura_ElementoTipo tipo;
        int apertura, zonas;
    };
    // Rows with equal counts mark the ends of a run of codes: hinged codes 9 and 12 both give 2
    // zones, 13 and 20 both give 3. Codes between them are not tried here.
    const Caso casos[] = {
        {deetHojaCorredera, 1, 2},  {deetHojaCorredera, 2, 2},  {deetHojaCorredera, 3, 3},  {deetHojaCorredera, 8, 3},
        {deetHojaCorredera, 9, 4},  {deetHojaCorredera, 12, 4}, {deetHojaCorredera, 13, 3}, {deetHojaCorredera, 14, 3},
        {deetHojaCorredera, 15, 6}, {deetHojaCorredera, 18, 6}, {deetHojaCorredera, 19, 1}, {deetHojaCorredera, 20, 1},
        {deetHojaAbisagrada, 1, 1}, {deetHojaAbisagrada, 8, 1}, {deetHojaAbisagrada, 9, 2}, {deetHojaAbisagrada, 12, 2},
        {deetHojaAbisagrada, 13, 3}, {deetHojaAbisagrada, 20, 3}, {deetHojaAbisagrada, 21, 4},
        {deetHojaAbisagrada, 24, 4}, {deetHojaOscilo, 2, 1},    {deetHojaOscilo, 3, 2},     {deetHojaPivotante, 4, 1},
        {deetHojaVaiven, 2, 1},     {deetHojaVaiven, 3, 2},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ZonasApertura(c.tipo, c.apertura), c.zonas) << int(c.tipo) << " " << c.apertura;
        TEstructura est;
        EstructuraApertura(est, c.tipo, c.apertura);
        // A frame holding the sash, glass in every leaf.
        const TEstructuraElemento* cerco = est.Elementos().EnUso(est.Elementos().Items(est.ElementoPrimero())->Childs[0]);
        // Fatal checks here and for hoja, because the lines after them read through these
        // pointers.
        ASSERT_TRUE(cerco && cerco->Tipo == deetCerco);
        const TEstructuraElemento* hoja = est.Elementos().EnUso(cerco->Childs[0]);
        ASSERT_TRUE(hoja);
        EXPECT_EQ(hoja->Tipo, c.tipo);
        EXPECT_EQ(hoja->ZonasCount, c.zonas);
        EXPECT_TRUE(hoja->ZonasHor);
        const TEstructuraElementoInfo& i = hoja->Info;
        // Each sash type keeps its opening in its own info field. The last branch takes whatever
        // is left, here deetHojaVaiven, so a new type in the table needs its own branch.
        const int apertura = c.tipo == deetHojaCorredera    ? int(i.HojaCor_Apertura)
                             : c.tipo == deetHojaAbisagrada ? int(i.HojaAbi_Apertura)
                             : c.tipo == deetHojaOscilo     ? int(i.HojaOsc_Apertura)
                             : c.tipo == deetHojaPivotante  ? int(i.HojaPiv_Apertura)
                                                            : int(i.HojaVai_Apertura);
        EXPECT_EQ(apertura, c.apertura);
        for (int h : hoja->Childs)
            EXPECT_EQ(est.Elementos().Items(h)->Tipo, deetVidrio);
    }
    // Fewer openings can be offered than can be built: the table above builds sliding codes 19 and
    // 20, yet 18 are offered.
    EXPECT_EQ(AperturasOfrecidas(deetHojaCorredera), 18);
    EXPECT_EQ(AperturasOfrecidas(deetHojaAbisagrada), 24);
    EXPECT_EQ(AperturasOfrecidas(deetHojaOscilo), 4);
    EXPECT_EQ(AperturasOfrecidas(deetHojaPivotante), 4);
    EXPECT_EQ(AperturasOfrecidas(deetHojaVaiven), 3);
    EXPECT_EQ(AperturasOfrecidas(deetHojaPlegable), 0);
    EXPECT_EQ(AperturasOfrecidas(deetCerco), 0);
}

TEST(DatosEstructuraImagenes, CadaGlifoSeDibujaYEsDistinto)
{
    // Within a kind every opening looks different at a glyph's size. (Across
    // kinds not: a one-leaf swing sash is drawn as an inward hinged one.)
    int total = 0;
    for (auto tipo : {deetHojaCorredera, deetHojaAbisagrada, deetHojaOscilo, deetHojaPivotante, deetHojaVaiven}) {
        std::set<QByteArray> vistos;
        for (int a = 1; a <= AperturasOfrecidas(tipo); ++a) {
            const QImage img = ImagenApertura(tipo, a, 64, 48);
            ASSERT_EQ(img.size(), QSize(64, 48)) << int(tipo) << " " << a;
            EXPECT_GT(oscuros(img), 100) << int(tipo) << " " << a;
            // Copies the whole pixel buffer, so the set entry stays valid after img is gone. The
            // insert then gives false in second for a picture already seen.
            const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()));
            EXPECT_TRUE(vistos.insert(bytes).second) << "same picture as another: " << int(tipo) << " " << a;
            ++total;
        }
        // Codes start at 1, so 0 and one past the offered count must both give a null image. For
        // sliding sashes the latter is 19, which EstructuraApertura does build.
        EXPECT_TRUE(ImagenApertura(tipo, 0, 64, 48).isNull());
        EXPECT_TRUE(ImagenApertura(tipo, AperturasOfrecidas(tipo) + 1, 64, 48).isNull());
    }
    // 53 pictures in all. Without this sum, a type that offered no openings would skip its loop
    // and pass unnoticed in this test.
    EXPECT_EQ(total, 18 + 24 + 4 + 4 + 3);
    EXPECT_TRUE(ImagenApertura(deetCerco, 1, 64, 48).isNull());
}

TEST(DatosEstructuraImagenes, LasCatorceFormas)
{
    std::set<QByteArray> vistas;
    // Walks the enum by value, so it relies on the forms with a picture lying together from
    // deef_Relleno to deef_DivisorH.
    for (int f = deef_Relleno; f <= deef_DivisorH; ++f) {
        const auto forma = TDatosEstructura_ElementoForma(f);
        TEstructura est;
        EstructuraForma(est, forma);
        const TEstructuraElemento* el = est.Elementos().EnUso(est.Elementos().Items(est.ElementoPrimero())->Childs[0]);
        ASSERT_TRUE(el) << f;
        EXPECT_EQ(el->Forma, forma);
        const QImage img = ImagenForma(forma, 96, 96);
        ASSERT_EQ(img.size(), QSize(96, 96)) << f;
        EXPECT_GT(oscuros(img), 50) << f;
        vistas.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
    }
    // The set drops duplicates, so this checks both the number of forms and that their pictures
    // differ: two alike would leave 13.
    EXPECT_EQ(int(vistas.size()), kFormasConImagen);
    EXPECT_EQ(kFormasConImagen, 14);
    EXPECT_TRUE(ImagenForma(deef_Hueco, 96, 96).isNull());
    EXPECT_TRUE(ImagenForma(deef_Irregular, 96, 96).isNull());
}
