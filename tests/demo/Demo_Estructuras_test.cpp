// The demo folder's catalogue structures, read back as the program reads
// them, calculate and cost without a warning; their glazing beads are cut as
// the bead kind says.
#include "DemoTestSupport.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QImage>

#include <map>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The demo folder's tables open and the catalogue models the calculation
// reads loaded from them, as the start-up loads them; released at the end.
struct ModelosCatalogo {
    explicit ModelosCatalogo(TData& d)
    {
        d.AbreTodas();
        d.Configur.First();
        Leidos = Datos_Perfil::Inicia() && DatosTablasJunquillos->Load().isEmpty() &&
                 DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))).isEmpty();
    }
    ~ModelosCatalogo()
    {
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
    }
    ModelosCatalogo(const ModelosCatalogo&) = delete;
    ModelosCatalogo& operator=(const ModelosCatalogo&) = delete;
    bool Leidos = false;
};

} // namespace

TEST(DemoEstructuras, CadaEstructuraDelCatalogoSeCalculaYCuestaSinAvisos)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    ModelosCatalogo modelos(d);
    ASSERT_TRUE(modelos.Leidos);

    QStringList codigos;
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next()) {
        const QString codigo = d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        codigos << codigo;
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_TRUE(d.Estructu.FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
        TEstructura est;
        ASSERT_TRUE(est.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        QStringList avisos;
        Demo::CalculaEstructuraDemo(est, avisos);
        EXPECT_EQ(avisos, QStringList{});
        EXPECT_TRUE(est.CalcOk());
        EXPECT_TRUE(est.CalcPresupOk());
        EXPECT_GT(est.Calculados().PresupCostePer, 0);
        EXPECT_GT(est.Calculados().PresupCosteAcc, 0);
        EXPECT_GT(est.DesPerfiles().Count(), 0);
        EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ANCHO"))->AsFloat(), est.Ancho());
        EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ALTO"))->AsFloat(), est.Alto());
        // Its preview: the 1-bit drawing at the configured 400 x 300.
        const QByteArray img = d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
        EXPECT_EQ(QImage::fromData(img, "BMP").size(), QSize(400, 300));
        est.CalcularDibujo();
        EXPECT_EQ(img, Datos_Estructura_Control::EstructuraToBmp(&est, 400, 300));
    }
    QStringList esperados;
    for (const Demo::TEstructuraDemo& e : Demo::EstructurasDemo())
        esperados << e.Codigo;
    EXPECT_EQ(codigos, esperados);
}

// The glazing beads of the demo structures, derived from the bead table,
// the junction points of the demo catalogue and the bead kind's rule. Every
// structure has the kind "Rectos clipar 0/90 (horizontales largos)", the
// one kind tables TJ-PR60 and TJ-CR70 offer: the horizontal beads are cut
// square at 0 and run through, the vertical ones are cut at 90 and stop
// against them. A bead's end is the neighbouring bead's face offset plus
// that bead's point for the cut: "corte recto 0" at 5, its seat (where it
// meets the sash or frame), so a horizontal runs from seat to seat;
// "corte recto 90" at 20, its inner edge (where the glass shows), so a
// vertical runs between the horizontals' inner edges. A bead's face stands
// 5 - 5 = 0 inside a sash's inner rectangle, 55 - 5 = 50 inside a frame's
// zone and 5 past a transom's axis; the glass enters 12 under the bead
// (glass point 20, distance 12).
//
// V2H-PR60 1200 x 1200: frame inner rectangle 10..1190; leaves 42 inside it
//   and 4 past the meeting axis at 600: leaf 0 is x 52..604 (552) by
//   y 52..1148 (1096), leaf 1 the same. Per leaf: horizontals 552 - 5 - 5 =
//   542, verticals 1096 - 20 - 20 = 1056; two leaves: 542 x 4, 1056 x 4.
//   Glass 552 - 2 x 8 = 536 by 1096 - 16 = 1080, x 2.
// COR2H-CR70 1600 x 1200: frame inner 10..1590, separator at 52 + 1496 / 2
//   = 800, leaves 42 in and overlapping 20: leaf 0 is x 52..820 (768) by
//   1096. Horizontals 768 - 10 = 758 x 4, verticals 1056 x 4; glass 752 x
//   1080 x 2.
// FIJO-MONT 1000 x 1500: frame inner 10..990 by 10..1490; transom at 10 +
//   1480 x 2 / 3 = 996,67, 997. Horizontals 980 - (50 + 5) x 2 = 870, two in
//   each zone: 870 x 4. Fanlight (997..1490, 493 high) verticals 493 -
//   (-5 + 20) - (50 + 20) = 408 x 2; light (10..997, 987 high) 987 - (50 +
//   20) - (-5 + 20) = 902 x 2. Glass 864 x 432 and 864 x 926.
// Before the catalogue was mended (its bead points 90 at 0 and 0 at 20) the
// verticals ran to the sash's outside (1096, longer than the 1080 pane) and
// the horizontals stopped 20 short of it (512), the other way round from
// what the kind says.
TEST(DemoEstructuras, LosJunquillosSeCortanComoDiceSuTipo)
{
    struct TCaso {
        const char* Codigo;
        QString Junquillo;
        std::map<int, int> Medidas;          // length: pieces
        std::map<std::pair<int, int>, int> Vidrios;   // width, height: panes
    };
    const TCaso casos[] = {
        {"V2H-PR60", Demo::kJunquilloPR, {{542, 4}, {1056, 4}}, {{{536, 1080}, 2}}},
        {"COR2H-CR70", Demo::kJunquilloCR, {{758, 4}, {1056, 4}}, {{{752, 1080}, 2}}},
        {"FIJO-MONT", Demo::kJunquilloPR, {{870, 4}, {408, 2}, {902, 2}}, {{{864, 432}, 1}, {{864, 926}, 1}}},
    };
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    ModelosCatalogo modelos(d);
    ASSERT_TRUE(modelos.Leidos);
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Codigo);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.EstructuAUX, QStringLiteral("COD"),
                                                QString::fromLatin1(c.Codigo).leftJustified(15)));
        TEstructura est;
        ASSERT_TRUE(est.LoadFromField(d.EstructuAUX.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        EXPECT_EQ(est.Junquillos(), Datos::dejRectoCliparH0V90);
        QStringList avisos;
        Demo::CalculaEstructuraDemo(est, avisos);
        ASSERT_TRUE(est.CalcOk()) << avisos.join(u' ').toStdString();
        std::map<int, int> medidas;
        for (const TEstructuraDesPerfil& l : est.DesPerfiles().Lista())
            if (l.Codigo.trimmed() == c.Junquillo)
                medidas[l.Medida] += l.Cantidad;
        EXPECT_EQ(medidas, c.Medidas);
        std::map<std::pair<int, int>, int> vidrios;
        for (const TEstructuraDesPanel& p : est.DesPaneles().Lista())
            vidrios[{p.PanelAncho, p.PanelAlto}] += p.Cantidad;
        EXPECT_EQ(vidrios, c.Vidrios);
    }
}
