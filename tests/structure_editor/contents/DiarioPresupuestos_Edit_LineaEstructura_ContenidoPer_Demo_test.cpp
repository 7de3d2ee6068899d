// The profile editors opened from the design control on the demo folder's
// FIJO-MONT (a 1000 × 1500 frame PR60-M, mitred, a transom at 2/3, glass in
// both lights), driven with the mouse and the keyboard.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace editortest;
using talvex::test::DialogScope;
using Per1 = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form;
using Per2 = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form;

namespace {

// The catalogue models the editors and the calculation read.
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

// The content editors installed for the scope.
class Editores {
public:
    Editores()
        : FAnterior(EstructuraCtrl::EditoresContenido())
    {
        EstructuraEditor::InstalaEditores();
    }
    ~Editores()
    {
        EstructuraCtrl::SetEditoresContenido(FAnterior);
        Global::SetAbrirPerfilesDeUtilizacion({});
        Global::SetAbrirPerfilYSusUtilizaciones({});
    }

private:
    EstructuraCtrl::TEditoresContenido FAnterior;
};

void carga(TData& d, TEstructura& e, const QString& codigo)
{
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
        if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == codigo) {
            ASSERT_TRUE(e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        }
    e.CalcularDibujo();
}

int primeroTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            return i;
    return -1;
}

std::pair<TDatosPerfil_Corte, TDatosPerfil_Corte> cortes(const TEstructura& e, int E, int Z, int S)
{
    const TEstructuraPerfil1* p = e.Perfiles1().Items(e.Perfiles1().IndexOf(E, Z, S));
    return p ? std::pair{p->CorteI, p->CorteD} : std::pair{dpcUnknow, dpcUnknow};
}

// The design control in a window at half a pixel per millimetre.
struct Ventana {
    QWidget w;
    Ctrl* c = new Ctrl;
    explicit Ventana(TEstructura& e)
    {
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(c);
        w.resize(640, 960);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        c->setEstructura(&e);
    }
    void modo(TDatosEstructura_ModoGrafico g, TDatosEstructura_ModoContenidos m = demcPerfiles1)
    {
        c->setModoContenido(m);
        c->setModoGrafico(g);
        refresca();
    }
    void refresca()
    {
        c->DisplayAll();
        c->repaint();
        c->setZoom(0.5f / c->Display().DisplayScale());
        c->repaint();
    }
    void click(double x, double y) { QTest::mouseClick(c, Qt::LeftButton, {}, c->PixelDeMundo(x, y)); }
};

} // namespace

TEST(ContenidoPerDemo, FrameTransomAndSecondaryOnFijoMont)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    Editores editores;
    TEstructura e;
    carga(d, e, QStringLiteral("FIJO-MONT"));
    const int marco = primeroTipo(e, deetCerco);
    ASSERT_GE(marco, 0);
    for (int s = 1; s <= 4; ++s)
        ASSERT_EQ(cortes(e, marco, 0, s), (std::pair{dpc45, dpc45})) << s;

    DialogScope dialogos;
    Ventana v(e);
    v.modo(demgConModificar);

    // The frame's top side, drawn 30 thick at the top (1470 … 1500).
    bool visto = false;
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        visto = true;
        EXPECT_EQ(f.windowTitle(), "Modificando perfil primario");
        EXPECT_EQ(p.FS, 2);
        EXPECT_EQ(p.EdPerfil->text(), "PR60-M");
        EXPECT_EQ(p.PanPerfil->text(), "Marco PR60");
        EXPECT_EQ(p.EdUtilizacion->currentIndex(), int(dpupPriCerco) - 1);
        EXPECT_EQ(p.EdTipoAcabado->currentIndex(), int(dptaNormal) - 1);
        // Mitred at both ends: the 45 of the first group and its mirror.
        EXPECT_TRUE(p.Button_Corte[1]->Down());
        EXPECT_TRUE(p.Button_Corte[6]->Down());
        EXPECT_EQ(p.LabCortesI->text(), "Izquierdo");
        // Every side of the frame is the same: "Todos".
        EXPECT_TRUE(p.FCuales->Button_CualesTodos->Down());
        EXPECT_TRUE(p.FCuales->Button_CualesTodos->isVisible());
        // The frame's rule allows every cut: 90 in the first group sets both
        // ends and presses the mirrored 90.
        QTest::mouseClick(p.Button_Corte[2], Qt::LeftButton);
        EXPECT_TRUE(p.Button_Corte[2]->Down());
        EXPECT_TRUE(p.Button_Corte[5]->Down());
        EXPECT_FALSE(p.Button_Corte[6]->Down());
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
    });
    v.click(500, 1485);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(dialogos.Runner->StillOpenAfterScript);
    // Top (90, 90) written on every side: the sides before and after take
    // 90 with 0 and 90 exchanged (0, 0), the opposite side the cuts mirrored
    // (90, 90) — the horizontals run through, the verticals butt.
    EXPECT_EQ(cortes(e, marco, 0, 1), (std::pair{dpc0, dpc0}));
    EXPECT_EQ(cortes(e, marco, 0, 2), (std::pair{dpc90, dpc90}));
    EXPECT_EQ(cortes(e, marco, 0, 3), (std::pair{dpc0, dpc0}));
    EXPECT_EQ(cortes(e, marco, 0, 4), (std::pair{dpc90, dpc90}));
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(e.Perfiles1().GetEtoCodigo(marco, 0, s), "PR60-M");

    // The demo catalogue joins its frame only mitred: back to 45 from the
    // bottom side. On a bottom side the first group is the right
    // end; 45 there sets both ends, and the three other sides follow.
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        EXPECT_EQ(p.FS, 4);
        EXPECT_EQ(p.LabCortesI->text(), "Derecho");
        EXPECT_TRUE(p.Button_Corte[2]->Down());   // 90 at both ends
        EXPECT_TRUE(p.Button_Corte[5]->Down());
        QTest::mouseClick(p.Button_Corte[1], Qt::LeftButton);
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
    });
    v.refresca();
    v.click(500, 15);
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(cortes(e, marco, 0, s), (std::pair{dpc45, dpc45})) << s;

    // Delete the transom (drawn at 30 + 1440 × 2/3 = 990) and insert a
    // horizontal divisor at half height with the insertion dialog.
    v.modo(demgDisSuprimir);
    v.click(500, 990);
    ASSERT_EQ(primeroTipo(e, deetDivisor), -1);
    dialogos.Then([&](TForm& f) { QTest::keyClick(&f, Qt::Key_Return); });
    TDatosEstructura_ElementoTipo tipo = deetUnknow;
    int zonas = 0;
    bool hor = true;
    TEstructuraElementoInfo info;
    ASSERT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(deef_DivisorH, tipo, zonas, hor, info));
    v.modo(demgDisInsSeparadorH);
    v.c->DisInsForma = deef_DivisorH;
    v.c->DisInsTipo = tipo;
    v.c->DisInsInfo = info;
    v.c->DisInsZonasCount = zonas;
    v.c->DisInsZonasHor = hor;
    v.refresca();
    v.click(35, 750);   // on the bead of the light
    const int t = primeroTipo(e, deetDivisor);
    ASSERT_GE(t, 0);

    // The new transom: the divisor use with no code. A code without that use
    // opens the profiles of the use, answered PR60-T.
    int consultas = 0;
    TDatosPerfil_Utilizacion usoPedido = dpuUnknow;
    QString seriePedida;
    Global::SetAbrirPerfilesDeUtilizacion([&](TDatosPerfil_Utilizacion u, const TDatosPerfil_Utilizacion_SiAperturas&,
                                              const TDatosPerfil_Utilizacion_SiLados&, const QString& serie,
                                              QString& perfil, QString& sub) {
        ++consultas;
        usoPedido = u;
        seriePedida = serie;
        perfil = QStringLiteral("PR60-T");
        sub.clear();
        return true;
    });
    v.modo(demgConModificar);
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<Per1&>(f);
        EXPECT_EQ(p.FE, t);
        EXPECT_EQ(p.EdUtilizacion->currentIndex(), int(dpupPriDivisor) - 1);
        EXPECT_TRUE(p.EdPerfil->text().isEmpty());
        EXPECT_EQ(f.focusWidget(), p.EdPerfil);
        QTest::keyClicks(p.EdPerfil, QStringLiteral("PR60-M"));
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(p.EdPerfil->text(), "PR60-T");
        EXPECT_EQ(p.PanPerfil->text(), QString::fromUtf8("Travesaño y montante PR60"));
    });
    v.click(500, 750);
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(usoPedido, dpuPriDivisor);
    EXPECT_EQ(seriePedida, e.Serie());
    EXPECT_FALSE(dialogos.Runner->StillOpenAfterScript);
    EXPECT_EQ(e.Perfiles1().GetEtoCodigo(t, 0, 6), "PR60-T");
    EXPECT_EQ(e.Perfiles1().GetEtoUtilizacion(t, 0, 6), dpuPriDivisor);
    // A transom meets no side of its own: straight at both ends.
    EXPECT_EQ(cortes(e, t, 0, 6), (std::pair{dpc0, dpc0}));

    QStringList avisos;
    e.Calcular(avisos);
    int medida = -1;
    for (int i = 0; i < e.DesPerfiles().Count(); ++i)
        if (e.DesPerfiles().Items(i)->Codigo == "PR60-T")
            medida = e.DesPerfiles().Items(i)->Medida;
    // The transom's line: the frame is 1000 wide; its zone starts at the
    // frame's opening point, 10 in from each outer face (PR60-M "Vano" -10),
    // so 1000 − 2 × 10 = 980 between the frame's sides; each straight end
    // stops at the frame's point for a transom cut square, 55 (PR60-M
    // "CorteRecto90" with PR60-T): 980 − 2 × 55 = 870.
    EXPECT_EQ(e.Perfiles1().GetEtoCalcInfC(marco, 0, 1), 10);
    EXPECT_EQ(e.Perfiles1().GetEtoCalcInfI(t, 0, 6), 55);
    EXPECT_EQ(medida, 870);

    // Secondary profiles, add: a click on the frame's left side (0 … 30).
    v.modo(demgConInsertar, demcPerfiles2);
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<Per2&>(f);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Añadiendo perfil secundario"));
        EXPECT_EQ(p.FS, 1);
        EXPECT_EQ(p.EdUtilizacion->currentIndex(), int(dpusSecAcople) - 1);
        EXPECT_EQ(p.LabCortesI->text(), "Derecho");
        EXPECT_EQ(p.LabCortesD->text(), "Izquierdo");
        p.EdUtilizacion->setCurrentIndex(int(dpusSecInversora) - 1);
        p.EdPerfil->setFocus();
        QTest::keyClicks(p.EdPerfil, QStringLiteral("PR60-I"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    v.click(15, 750);
    EXPECT_FALSE(dialogos.Runner->StillOpenAfterScript);
    const TEstructuraPerfiles2& p2 = e.Perfiles2();
    const TEstructuraPerfil2* s = p2.Items(p2.IndexOf(marco, 0, 1, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Codigo, "PR60-I");
    EXPECT_EQ(s->Utilizacion, dpuSecInversora);
    EXPECT_TRUE(s->Manual);
    // The inversora's rule allows 0 and 45 and prefers 45.
    EXPECT_EQ(s->CorteI, dpc45);
    EXPECT_EQ(s->CorteD, dpc45);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}
