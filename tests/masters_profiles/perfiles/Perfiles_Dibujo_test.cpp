// A profile's section drawn from what its record holds: the placement of the
// matching profile, the natural extents as the drawing dialog shows them,
// the points dialog's panels and the zoom, and the three sources with their
// failures (no temporary file left behind by any).
#include "controls/drawing/DwgDraw.h"
#include "demo/Demo_Secciones.h"
#include "foundation/general/General_Paths.h"
#include "masters_profiles/perfiles/Perfiles_Dibujo.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace PD = talvex::PerfilesDibujo;
using DwgDraw::TDwgRotation;

// The expected origin is P less the turned point. For drNormal90 the point (8, 0) of a 68 x 72
// drawing turns to (0, 60), and (50, 0) less that is (50, -60). The width and height passed are
// those before the turn.
TEST(PerfilesDibujo, TheOtherProfileIsPlacedSoThatItsPointLiesOnTheSelectedOne)
{
    // The sash's point (8, 0) of a 68 x 72 drawing against the frame's (50, 0),
    // and a point off the axis (10, 20) of a 40 x 30 drawing against (5, 7):
    // the origin is P less the point as the turn moves it (DwgRotatePoint).
    struct Caso {
        TDwgRotation giro;
        // The point to be matched, in the coordinates of the other profile's own drawing; p is the
        // selected point on the profile being edited.
        General::TPointDouble q;
        double w, h;
        General::TPointDouble p, origen;
    };
    // Width and height differ in both drawings, and the second point has neither coordinate at 0,
    // so swapping the sides or the axes gives another origin.
    const Caso casos[] = {
        {DwgDraw::drNormal, {8, 0}, 68, 72, {50, 0}, {42, 0}},
        {DwgDraw::drNormal90, {8, 0}, 68, 72, {50, 0}, {50, -60}},     // (y, W − x) = (0, 60)
        {DwgDraw::drNormal180, {8, 0}, 68, 72, {50, 0}, {-10, -72}},   // (W − x, H − y) = (60, 72)
        {DwgDraw::drNormal270, {8, 0}, 68, 72, {50, 0}, {-22, -8}},    // (H − y, x) = (72, 8)
        {DwgDraw::drInvert, {10, 20}, 40, 30, {5, 7}, {-25, -13}},     // (W − x, y) = (30, 20)
        {DwgDraw::drInvert90, {10, 20}, 40, 30, {5, 7}, {-15, -3}},    // (y, x) = (20, 10)
        {DwgDraw::drInvert180, {10, 20}, 40, 30, {5, 7}, {-5, -3}},    // (x, H − y) = (10, 10)
        {DwgDraw::drInvert270, {10, 20}, 40, 30, {5, 7}, {-5, -23}},   // (H − y, W − x) = (10, 30)
    };
    for (const Caso& c : casos) {
        const General::TPointDouble o = PD::OrigenOtro(c.giro, c.q, c.w, c.h, c.p);
        EXPECT_DOUBLE_EQ(o.x, c.origen.x) << int(c.giro);
        EXPECT_DOUBLE_EQ(o.y, c.origen.y) << int(c.giro);
    }
}

TEST(PerfilesDibujo, NaturalExtentsAreRoundedToOneDecimalBelowTheLimit)
{
    struct Caso {
        double w, h, ew, eh;
    };
    // The tie is settled towards the even digit: 0.25 is 2.5 tenths and gives 0.2, 0.75 is 7.5
    // tenths and gives 0.8. 9999.8 is still rounded and 9999.95 no longer is. A side of 0 also
    // leaves the other as it was, so 3.33 stays.
    const Caso casos[] = {
        {123.456, 10, 123.5, 10},
        {0.25, 0.75, 0.2, 0.8},              // halves to even
        {9999.8, 0.04, 9999.8, 0},
        {10000.123, 5.55, 10000.123, 5.55},  // one above the limit: both as they are
        {5.55, 9999.95, 5.55, 9999.95},
        {0, 3.33, 0, 3.33},
    };
    for (const Caso& c : casos) {
        // The function rounds both values in place, so it is given copies and the row keeps its
        // input for the failure text.
        double w = c.w, h = c.h;
        PD::RedondeaExtension(w, h);
        EXPECT_DOUBLE_EQ(w, c.ew) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(h, c.eh) << c.w << " x " << c.h;
    }
}

TEST(PerfilesDibujo, ThePointDialogsPanelsFollowTheCase)
{
    using V = Perfiles::TVisiblesPunto;
    struct Caso {
        TDatosPerfilPunto_Caso caso;
        bool otroSub;
        V visibles;
        Perfiles::TNombresOtros nombres;
    };
    // The first two rows differ only in otroSub, and only the second panel follows it. With
    // dptcAcoplaLamas otroSub is true and that panel stays hidden, so the flag counts only in the
    // cases that show the first panel.
    const Caso casos[] = {
        {dptcAcoplaPerfil, true, {true, true, true, true}, Perfiles::pno_Perfiles},
        {dptcAcoplaPerfil, false, {true, false, true, true}, Perfiles::pno_Perfiles},
        {dptcCorteInglete, true, {true, true, false, true}, Perfiles::pno_Perfiles},
        {dptcCorteRecto90, false, {true, false, false, true}, Perfiles::pno_Perfiles},
        {dptcAcoplaLamas, true, {false, false, false, true}, Perfiles::pno_Lamas},
        {dptcAcoplaFrailero, false, {false, false, false, true}, Perfiles::pno_Fraileros},
        {dptcAcoplaVidrioPanel, false, {false, false, false, false}, Perfiles::pno_Ninguno},
        {dptcVano, true, {false, false, false, false}, Perfiles::pno_Ninguno},
        {dptcUnknow, true, {false, false, false, false}, Perfiles::pno_Ninguno},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Perfiles::VisiblesPunto(c.caso, c.otroSub), c.visibles) << int(c.caso);
        EXPECT_EQ(Perfiles::NombresOtros(c.caso), c.nombres) << int(c.caso);
    }
}

TEST(PerfilesDibujo, TheMarginMovesInStepsOfTenWithinItsRange)
{
    // ZoomMenos adds 10 to the margin and stops at 1000: 995 would give 1005 and is held. ZoomMas
    // takes 10 away and stops at 0, so 5 gives 0 and not -5.
    EXPECT_EQ(Perfiles::ZoomMenos(990), 1000);
    EXPECT_EQ(Perfiles::ZoomMenos(1000), 1000);
    EXPECT_EQ(Perfiles::ZoomMenos(995), 1000);
    EXPECT_EQ(Perfiles::ZoomMas(10), 0);
    EXPECT_EQ(Perfiles::ZoomMas(0), 0);
    EXPECT_EQ(Perfiles::ZoomMas(5), 0);
    // The first flag is for ZoomMenos and the second for ZoomMas; each goes off at the end where
    // its step would no longer change the margin.
    EXPECT_EQ(Perfiles::BotonesZoom(1000), (Perfiles::TBotonesZoom{false, true}));
    EXPECT_EQ(Perfiles::BotonesZoom(0), (Perfiles::TBotonesZoom{true, false}));
    EXPECT_EQ(Perfiles::BotonesZoom(20), (Perfiles::TBotonesZoom{true, true}));
    // The points column: as kept, else 700/1920 of the screen.
    EXPECT_EQ(Perfiles::AnchoColumnaPuntos(0, 1920), 700);
    // 1366 x 700 / 1920 is 498.02, kept as 498. A kept width of 0 stands for none; any other, as
    // the 350 below, is used whatever the screen.
    EXPECT_EQ(Perfiles::AnchoColumnaPuntos(0, 1366), 498);
    EXPECT_EQ(Perfiles::AnchoColumnaPuntos(350, 1366), 350);
}

namespace {

// One record with the three section blobs, in a program folder whose Temp
// folder is watched.
struct Seccion : ::testing::Test {
    QTemporaryDir dir;
    db::TClientDataSet t{QStringLiteral("Perfiles")};
    Seccion()
    {
        // The Temp folder is found from the program folder, so this must come before anything is
        // loaded; otherwise Temporales would look at another place.
        General::Folder_SetExe(dir.path());
        t.FieldDefs().Add("CODIGO", db::ftString, 13);
        for (const char* b : {"DIBDWG", "DIBINFO", "DIBBMP"})
            t.FieldDefs().Add(b, db::ftBlob);
        t.CreateDataSet();
        // One empty record is posted and stays current, so Pon can edit it again and again without
        // searching.
        t.Append();
        t.Post();
        DwgDraw::DwgLibraryStart();
    }
    // The program folder is a global. It is put back here, while the temporary directory still
    // exists, because the members are destroyed after this body.
    ~Seccion() override { General::Folder_SetExe(QString()); }
    // Writes all three fields on each call, clearing those not asked for, so that nothing from the
    // previous case can serve as a source in the next.
    void Pon(const QByteArray& dibujo, bool colocacion, bool imagen)
    {
        t.Edit();
        dibujo.isEmpty() ? t.FieldByName("DIBDWG")->Clear() : t.FieldByName("DIBDWG")->SetAsBytes(dibujo);
        Global::TInfoDibujo info;
        info.OriginalExtents = {30, 27.5, 60, 55};
        info.Rotated = {drNormal, 60, 55};
        info.VirtualExtents = {0, 0, 60, 55};
        if (colocacion)
            Global::InfoDibujo_Guarda(info, &t);
        else
            t.FieldByName("DIBINFO")->Clear();
        if (imagen) {
            QByteArray png;
            // The buffer writes straight into png, so the array is complete as soon as save
            // returns and can be stored.
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            Demo::SeccionImagen(60, 55, {50}).save(&b, "PNG");
            t.FieldByName("DIBBMP")->SetAsBytes(png);
        } else {
            t.FieldByName("DIBBMP")->Clear();
        }
        t.Post();
    }
    QStringList Temporales() const
    {
        // Hidden files are listed too. A folder that does not exist gives an empty list, the same
        // as one with nothing in it.
        return QDir(Global::CarpetaTemp()).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(Seccion, EachSourceIsDrawnOrTheNextIsTriedAndNoFileIsLeft)
{
    const QByteArray dxf = Demo::SeccionDxf(60, 55, {50});
    // Only the start is that of a DWG; the rest is filler. It is enough for the drawing to be
    // recognised as DWG, which is all these cases need.
    const QByteArray dwg = QByteArray("AC1015") + QByteArray(200, '\x01');
    struct Caso {
        const char* nombre;
        QByteArray dibujo;
        bool colocacion, imagen, sinColocacion;
        PD::TFuente esperada;
    };
    // A DXF needs a placement unless sinColocacion allows it without one. The DWG is not drawn
    // itself: with an image the image is used, and without one the result is nothing, even with a
    // placement. The damaged DXF has an x where a number is due, so loading fails and the image
    // takes its place.
    const Caso casos[] = {
        {"DXF colocado", dxf, true, true, false, PD::pdf_Dxf},
        {"DXF sin colocación: la imagen sobre ancho x alto", dxf, false, true, false, PD::pdf_Imagen},
        {"DXF sin colocación, en el diálogo", dxf, false, false, true, PD::pdf_Dxf},
        {"DWG con imagen", dwg, true, true, false, PD::pdf_Imagen},
        {"DWG sin imagen", dwg, true, false, true, PD::pdf_Nada},
        {"DXF dañado con imagen", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n"), true, true, false,
         PD::pdf_Imagen},
        {"nada", QByteArray(), false, false, true, PD::pdf_Nada},
    };
    for (const Caso& c : casos) {
        Pon(c.dibujo, c.colocacion, c.imagen);
        const PD::TSeccion s = PD::LeeSeccion(&t, 60, 55);
        EXPECT_EQ(s.Dwg, c.dibujo.startsWith("AC1")) << c.nombre;
        DwgDraw::TDwgsSurface surface;
        EXPECT_EQ(PD::Carga(surface, s, c.sinColocacion, false, DwgDraw::clBlack), c.esperada) << c.nombre;
        // Counts drawings and pictures together: a DXF that failed must leave nothing behind on
        // the surface before the image is added.
        EXPECT_EQ(surface.DwgsCount() + surface.PicturesCount(), c.esperada == PD::pdf_Nada ? 0 : 1) << c.nombre;
        if (c.esperada == PD::pdf_Imagen) {
            // Laid on the placement, else on the model's size: 60 x 55 either way here.
            EXPECT_DOUBLE_EQ(surface.Pictures(0)->VirtualExtents.w, 60) << c.nombre;
            EXPECT_DOUBLE_EQ(surface.Pictures(0)->VirtualExtents.h, 55) << c.nombre;
        }
        // Without a placement the DXF keeps extents of its own, so the size is checked only when
        // the record gave one.
        if (c.esperada == PD::pdf_Dxf && c.colocacion) {
            EXPECT_DOUBLE_EQ(surface.Dwgs(0)->VirtualExtents.w, 60) << c.nombre;
        }
        EXPECT_TRUE(Temporales().isEmpty()) << c.nombre << ": " << Temporales().join(' ').toStdString();
    }
}

TEST_F(Seccion, APlacementWithAnUnknownTurnIsNoPlacement)
{
    // No image is stored, so a rejected placement cannot be covered up by falling back to the
    // picture.
    Pon(Demo::SeccionDxf(60, 55, {}), true, false);
    // The stored turn byte (offset 32) made 9.
    t.Edit();
    QByteArray info = t.FieldByName("DIBINFO")->AsBytes();
    // Stops the test if the stored size is different, before the byte at 32 is written by
    // position.
    ASSERT_EQ(info.size(), Global::kInfoDibujo_Bytes);
    info[32] = 9;
    t.FieldByName("DIBINFO")->SetAsBytes(info);
    t.Post();
    const PD::TSeccion s = PD::LeeSeccion(&t, 60, 55);
    EXPECT_FALSE(s.Colocacion);
    // The placement is rejected but the drawing remains: nothing can be drawn where a placement is
    // required, and the DXF is still the source where it is not.
    EXPECT_EQ(PD::Fuente(s, false), PD::pdf_Nada);
    EXPECT_EQ(PD::Fuente(s, true), PD::pdf_Dxf);
}
