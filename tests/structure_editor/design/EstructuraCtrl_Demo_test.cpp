// The walk on the demo folder's FIJO-MONT (a 1000 × 1500 frame, a transom at
// 2/3 of its height, glass in both lights): the design control in a window,
// driven with the mouse as a user would, and the three dialogs on the way.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/inputs/MyRadioButton.h"
#include "platform/db/Field.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"
#include "structure_editor/design/EstructuraCtrl_Reglas.h"
#include "foundation/general/General_NumberText.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace editortest;
using talvex::test::DialogScope;
using GraphicObjects::goObjSizer;

namespace {

// The glass sizes of the cut list, lower light first (the larger first).
std::vector<std::pair<int, int>> vidrios(TEstructura& e)
{
    QStringList avisos;
    e.Calcular(avisos);
    EXPECT_EQ(avisos, QStringList{});
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < e.DesPaneles().Count(); ++i)
        r.emplace_back(e.DesPaneles().Items(i)->PanelAncho, e.DesPaneles().Items(i)->PanelAlto);
    std::sort(r.begin(), r.end(), [](auto a, auto b) { return a.second > b.second; });
    return r;
}

int cuentaTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    int n = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i))
            n += el->Tipo == tipo ? 1 : 0;
    return n;
}

int primeroTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            return i;
    return -1;
}

// The catalogue models the calculation reads, for the test's folder.
class Modelos {
public:
    explicit Modelos(TData& d)
    {
        d.AbreTodas();
        EXPECT_TRUE(Datos_Perfil::Inicia());
        EXPECT_TRUE(DatosTablasJunquillos->Load().isEmpty());
        d.Configur.First();
        EXPECT_EQ(DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), QString());
    }
    ~Modelos()
    {
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
    }
};

} // namespace

TEST(EstructuraCtrlDemo, WalkOnTheFixedLightWithFanlight)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura e;
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
        if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String("FIJO-MONT")) {
            ASSERT_TRUE(e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        }
    e.CalcularDibujo();
    const int t = primeroTipo(e, deetDivisor);
    ASSERT_GE(t, 0);
    // The stored layout, relative 2/3: 864 × 926 below, 864 × 432 above.
    // So the frame takes (1000 − 864) / 2 = 68 mm off each side of a light
    // and, with the transom, 1500 − 926 − 432 = 142 = 2 × 68 + 2 × 3: the
    // transom takes 3 mm off each light from its centre line.
    EXPECT_EQ(vidrios(e), (std::vector<std::pair<int, int>>{{864, 926}, {864, 432}}));

    // Every dialog runs through the scripted runner; one not expected is cancelled.
    DialogScope dialogos;
    QWidget ventana;
    auto* layout = new QVBoxLayout(&ventana);
    auto* c = new Ctrl;
    layout->addWidget(c);
    ventana.resize(640, 960);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    c->setEstructura(&e);
    c->setModoGrafico(demgDisModCotas);
    c->DisplayAll();
    c->repaint();
    // Half a pixel per millimetre, so that whole pixels are whole millimetres.
    c->setZoom(0.5f / c->Display().DisplayScale());
    c->repaint();

    // Dimension mode: the transom's sizer is drawn 2/3 up the frame's drawn
    // inside (30 … 1470): 30 + 1440 × 2/3 = 990. A release over the sizer
    // itself is a click, so it goes up to 1200 first, then down to 1000.
    const int id = EZSToRegionId(t, 0, kLadoSeparadorH);
    const GraphicObjects::TGORecObjSizer* s = nullptr;
    for (int i = 0; i < c->Display().ObjCount(); ++i)
        if (c->Display().Obj(i).ObjType == goObjSizer && c->Display().Obj(i).Sizer.SizerId == id)
            s = &c->Display().Obj(i).Sizer;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->y, 990);
    auto arrastra = [&](double desde, double hasta) {
        const QPoint a = c->PixelDeMundo(500, desde), b = c->PixelDeMundo(500, hasta);
        QTest::mousePress(c, Qt::LeftButton, {}, a);
        QTest::mouseMove(c, b);
        QTest::mouseRelease(c, Qt::LeftButton, {}, b);
        c->repaint();
    };
    arrastra(990, 1200);
    arrastra(1200, 1000);
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(c->Cambios, 2);
    const TEstructuraCota* cota = e.Cotas().Items(e.Cotas().IndexOf(t, 0));
    EXPECT_FALSE(cota->EsRelativa);
    EXPECT_NEAR(cota->ValorAbs, 1000, 0.01);
    // Transom at 1000: below 1000 − 68 − 3 = 929, above 1500 − 1000 − 68 − 3
    // = 429; both 1000 − 2 × 68 = 864 wide.
    EXPECT_EQ(vidrios(e), (std::vector<std::pair<int, int>>{{864, 929}, {864, 429}}));

    // A click on the sizer: the dimension editor, answered 1/3.
    int min = -1, max = -1;
    dialogos.Then([&](TForm& f) {
        auto& dc = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form&>(f);
        min = dc.FMin;
        max = dc.FMax;
        QTest::mouseClick(dc.EdRelativa, Qt::LeftButton);
        dc.EdValorRel1->setText(QStringLiteral("1"));
        dc.EdValorRel2->setText(QStringLiteral("3"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    const QPoint sizer1000 = c->PixelDeMundo(500, 1000);
    QTest::mouseClick(c, Qt::LeftButton, {}, sizer1000);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_FALSE(dialogos.Runner->StillOpenAfterScript);
    // The span is the frame's inside as the layout places it, 0 … 1500 in
    // the structure's coordinates; a third of it is 500.
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 1500);
    EXPECT_TRUE(cota->EsRelativa);
    EXPECT_EQ(cota->ValorRel1, 1);
    EXPECT_EQ(cota->ValorRel2, 3);
    EXPECT_DOUBLE_EQ(e.GetCotaAbsLado(t, 0, 2), 500);
    EXPECT_EQ(c->Cambios, 3);

    // Delete mode: a click on the transom (drawn at 30 + 1440 / 3 = 510).
    c->setModoGrafico(demgDisSuprimir);
    c->DisplayAll();
    c->repaint();
    c->setZoom(0.5f / c->Display().DisplayScale());
    c->repaint();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PixelDeMundo(500, 510));
    EXPECT_EQ(c->Cambios, 4);
    EXPECT_EQ(cuentaTipo(e, deetDivisor), 0);
    EXPECT_EQ(cuentaTipo(e, deetVidrio), 1);   // one light remains

    // The horizontal divisor tool through the insertion dialog: "Divisor",
    // 2 divisions, then a click on the light's bead.
    c->setModoGrafico(demgDisInsSeparadorH);
    dialogos.Then([&](TForm& f) {
        auto* divisiones = f.findChild<QLineEdit*>(QStringLiteral("EdZonasNum"));
        EXPECT_EQ(divisiones->text(), "2");
        QTest::keyClick(&f, Qt::Key_Return);
    });
    TDatosEstructura_ElementoTipo tipo = deetUnknow;
    int zonas = 0;
    bool hor = true;
    TEstructuraElementoInfo info;
    ASSERT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(deef_DivisorH, tipo, zonas, hor, info));
    c->DisInsForma = deef_DivisorH;
    c->DisInsTipo = tipo;
    c->DisInsInfo = info;
    c->DisInsZonasCount = zonas;
    c->DisInsZonasHor = hor;
    c->DisplayAll();
    c->repaint();
    c->setZoom(0.5f / c->Display().DisplayScale());
    c->repaint();
    // The bead is drawn 10 mm wide inside the frame's 30: its left bar
    // spans x 30 … 40.
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PixelDeMundo(35, 750));
    EXPECT_EQ(c->Cambios, 5);
    const int t2 = primeroTipo(e, deetDivisor);
    ASSERT_GE(t2, 0);
    EXPECT_FALSE(e.Elementos().Items(t2)->ZonasHor);
    EXPECT_EQ(cuentaTipo(e, deetVidrio), 2);
    const TEstructuraCota* mitad = e.Cotas().Items(e.Cotas().IndexOf(t2, 0));
    EXPECT_TRUE(mitad->EsRelativa);
    EXPECT_EQ(mitad->ValorRel1, 1);
    EXPECT_EQ(mitad->ValorRel2, 2);
    EXPECT_DOUBLE_EQ(e.GetCotaAbsLado(t2, 0, 2), 750);   // half of 0 … 1500

    // The modules dialog: 600 + 400 side by side.
    dialogos.Then([&](TForm& f) {
        auto* count = f.findChild<QLineEdit*>(QStringLiteral("EdCount"));
        count->setText(QStringLiteral("2"));
        static_cast<TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form&>(f).Refresca();
        f.findChild<QLineEdit*>(QStringLiteral("EdAncho0"))->setText(QStringLiteral("600"));
        f.findChild<QLineEdit*>(QStringLiteral("EdAncho1"))->setText(QStringLiteral("400"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    ASSERT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(&e));
    ASSERT_EQ(e.ModulosCount(), 2);
    EXPECT_DOUBLE_EQ(e.ModuloR(1) - e.ModuloL(0), 1000);
    EXPECT_EQ(e.Modulos(0)->Ancho, 600);
    EXPECT_EQ(e.Modulos(1)->Ancho, 400);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// The dimension editor offers the transom the positions the structure takes:
// the ends of the frame's inside are not, since each light keeps room for its
// bead and glass.  A position beyond them, typed or given by a fraction, is
// refused in the dialog with the range, instead of closing it for the
// structure to refuse without a word.
TEST(EstructuraCtrlDemo, TheDimensionEditorOffersThePositionsTheStructureTakes)
{
    namespace Cota = DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota;
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura e;
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
        if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String("FIJO-MONT")) {
            ASSERT_TRUE(e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        }
    e.CalcularDibujo();
    const int t = primeroTipo(e, deetDivisor);
    ASSERT_GE(t, 0);
    int min = 0, max = 0;
    EstructuraCtrl::LimitesCota(e, t, kLadoSeparadorH, min, max);
    ASSERT_EQ(min, 0);
    ASSERT_EQ(max, 1500);
    const Cota::TAdmitidas a = EstructuraCtrl::CotasAdmitidas(e, t, 0, min, max);
    ASSERT_TRUE(a.Conocidas);
    EXPECT_GT(a.Desde, min);
    EXPECT_LT(a.Hasta, max);
    const auto toma = [&](int Posicion) {
        TEstructura prueba = e;
        return prueba.SetCota(t, 0, false, Posicion, 0, 0, QString()).Estado != eeeRechazada;
    };
    EXPECT_TRUE(toma(a.Desde));
    EXPECT_TRUE(toma(a.Hasta));
    EXPECT_FALSE(toma(a.Desde - 1));
    EXPECT_FALSE(toma(a.Hasta + 1));

    Cota::TPantalla p;
    p.ValorAbs = QString::number(min);
    const QString rango = QStringLiteral("de %1 a %2").arg(General::Int_ToStrGrouped(a.Desde), General::Int_ToStrGrouped(a.Hasta));
    EstructuraEditor::TRechazo r = Cota::Rechazo(p, min, max, a);
    EXPECT_EQ(r.Control, QStringLiteral("EdValorAbs"));
    EXPECT_TRUE(r.Motivo.contains(rango)) << r.Motivo.toStdString();
    p.ValorAbs = QString::number(a.Hasta);
    EXPECT_EQ(Cota::Rechazo(p, min, max, a).Control, QString());
    // A fiftieth of the span leaves the transom 30 mm from the frame's bottom.
    p.Relativa = true;
    p.ValorRel1 = QStringLiteral("1");
    p.ValorRel2 = QStringLiteral("50");
    r = Cota::Rechazo(p, min, max, a);
    EXPECT_EQ(r.Control, QStringLiteral("EdValorRel1"));
    EXPECT_TRUE(r.Motivo.contains(QStringLiteral("«Cota (mm.)» en 30"))) << r.Motivo.toStdString();
    p.ValorRel2 = QStringLiteral("2");
    EXPECT_EQ(Cota::Rechazo(p, min, max, a).Control, QString());
}
