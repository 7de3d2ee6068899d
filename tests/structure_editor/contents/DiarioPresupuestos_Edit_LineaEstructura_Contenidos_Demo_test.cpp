// The fill and accessory editors opened by clicks on the design control over
// the demo's V2H-PR60 (1200 × 1200, two leaves meeting at 600), and the load
// dialog over the demo catalogue.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/runtime/General_Focus.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "foundation/tablas/GeneralApollo.h"
#include "store/Global_Lookups.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using namespace editortest;
using talvex::test::DialogScope;

namespace {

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

// The content editors in the click table, and a chooser for one master
// that counts its openings and answers as told; both put back afterwards.
class Editores {
public:
    explicit Editores(Global::TFicheroMaestro Fichero) : FFichero(Fichero), FAntes(Global::AbrirFichero(Fichero))
    {
        FTabla = EstructuraCtrl::SetEditoresContenido({});
        EstructuraEditor::InstalaEditores();
        Global::SetAbrirFichero(Fichero, [this](General::TTableEditMode Modo) {
            EXPECT_EQ(Modo, General::tem_SelectOne);
            ++Aperturas;
            if (Acepta && Elige)
                Elige();
            return Acepta;
        });
    }
    ~Editores()
    {
        EstructuraCtrl::SetEditoresContenido(FTabla);
        Global::SetAbrirFichero(FFichero, FAntes);
    }
    int Aperturas = 0;
    bool Acepta = false;
    std::function<void()> Elige;   // puts the master's table on the chosen record

private:
    Global::TFicheroMaestro FFichero;
    Global::TAbrirFichero FAntes;
    EstructuraCtrl::TEditoresContenido FTabla;
};

bool cargaDemo(TData& d, const QString& codigo, TEstructura& e)
{
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
        if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == codigo)
            return e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
    return false;
}

std::vector<int> elementosTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    std::vector<int> r;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            r.push_back(i);
    return r;
}

// The centre of the first drawn object of a region, in drawing coordinates.
bool centroRegion(TEstructuraCtrl& c, int RegionId, double& x, double& y)
{
    for (int i = 0; i < c.Display().ObjCount(); ++i) {
        const GraphicObjects::TGORecObj& o = c.Display().Obj(i);
        if (o.RegionId != RegionId)
            continue;
        if (o.n > 0) {
            x = y = 0;
            const int n = std::min(o.n, 6);
            for (int k = 0; k < n; ++k) {
                x += o.pts[2 * k] / n;
                y += o.pts[2 * k + 1] / n;
            }
        } else {
            x = o.x + o.w / 2;
            y = o.y + o.h / 2;
        }
        return true;
    }
    return false;
}

// The control in a window at half a pixel per millimetre.
struct Ventana {
    QWidget w;
    Ctrl* c = new Ctrl;
    Ventana(TEstructura& e, TDatosEstructura_ModoContenidos contenido, TDatosEstructura_ModoGrafico modo)
    {
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(c);
        w.resize(800, 800);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        c->setEstructura(&e);
        c->setModoContenido(contenido);
        c->setModoGrafico(modo);
        c->DisplayAll();
        c->repaint();
        c->setZoom(0.5f / c->Display().DisplayScale());
        c->repaint();
    }
    void click(int E, int Z, int S)
    {
        double x = 0, y = 0;
        ASSERT_TRUE(centroRegion(*c, EZSToRegionId(E, Z, S), x, y)) << E << " " << Z << " " << S;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->PixelDeMundo(x, y));
    }
};

using LineaVidrio = std::tuple<QString, int, int, int>;   // code, width, height, quantity

std::vector<LineaVidrio> vidrios(TEstructura& e)
{
    QStringList avisos;
    e.Calcular(avisos);
    EXPECT_TRUE(e.CalcOk()) << avisos.join(u'\n').toStdString();
    std::vector<LineaVidrio> r;
    for (int i = 0; i < e.DesPaneles().Count(); ++i) {
        const auto* p = e.DesPaneles().Items(i);
        r.emplace_back(p->PanelCodigo.trimmed(), p->PanelAncho, p->PanelAlto, p->Cantidad);
    }
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TEST(ContenidosDemo, GlassOfTheLeftLeafOnly)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    Editores editores(Global::fm_Vidrios);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    e.CalcularDibujo();
    // As stored: leaves 552 wide inside a frame 10 in from the opening,
    // beads 20 wide, the glass 12 into each side of a leaf's bead opening
    // (512 + 2 × 12 = 536 wide, 1056 + 2 × 12 = 1080 high), both the
    // default 4-16-4: one line of two.
    EXPECT_EQ(vidrios(e), (std::vector<LineaVidrio>{{"4-16-4", 536, 1080, 2}}));

    std::vector<int> cristales = elementosTipo(e, deetVidrio);
    ASSERT_EQ(cristales.size(), 2u);
    std::sort(cristales.begin(), cristales.end(), [&](int a, int b) {
        return e.Elementos().Items(a)->DibX1 < e.Elementos().Items(b)->DibX1;
    });
    const int izq = cristales[0], der = cristales[1];

    DialogScope dialogos;
    Ventana v(e, demcPaneles, demgConModificar);
    bool seguiaAbierto = false;
    QString foco;
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Modificando panel/vidrio");
        EXPECT_EQ(p.EdCodigo->text(), "4-16-4");
        EXPECT_EQ(p.PanCodigo->text().isEmpty(), false);
        // The other glass holds the same: the dialog starts on "Todos".
        EXPECT_TRUE(p.FCuales->Button_CualesTodos->Down());
        EXPECT_TRUE(p.EdCodigoBarrotillo->isVisible());
        EXPECT_FALSE(p.EdCodigoFrailero->isVisible());
        EXPECT_FALSE(p.EdHorizontal->isVisible());
        // An unknown code opens the glass chooser; its Cancel keeps the
        // dialog open with the focus in the code.
        General::Control_SetFocus(p.EdCodigo);
        p.EdCodigo->selectAll();
        QTest::keyClicks(p.EdCodigo, QStringLiteral("NOHAY"));
        EXPECT_FALSE(General::Control_TakeFocus(p.EdBarrotillosHor));
        EXPECT_EQ(editores.Aperturas, 1);
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(&f, Qt::Key_Return);   // Save runs the same step
        EXPECT_EQ(editores.Aperturas, 2);
        seguiaAbierto = f.ModalResult() == mrNone;

        p.EdCodigo->selectAll();
        QTest::keyClicks(p.EdCodigo, QStringLiteral("4MATE-16-4"));
        QTest::mouseClick(p.FCuales->Button_CualesEste, Qt::LeftButton);
        EXPECT_TRUE(p.FCuales->Button_CualesEste->Down());
        EXPECT_FALSE(p.FCuales->Button_CualesTodos->Down());
        EXPECT_EQ(p.EdCodigo->text(), "4MATE-16-4");
        // The scope button holds the focus (Enter would press it): Save.
        QTest::mouseClick(p.Button_Save, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    v.click(izq, 0, 0);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_EQ(foco, "EdCodigo");
    EXPECT_EQ(editores.Aperturas, 2);
    EXPECT_EQ(v.c->Cambios, 1);

    const TEstructuraPanel* pi = e.Paneles().Items(e.Paneles().IndexOf(izq));
    const TEstructuraPanel* pd = e.Paneles().Items(e.Paneles().IndexOf(der));
    EXPECT_EQ(pi->Codigo, "4MATE-16-4");
    EXPECT_TRUE(pi->Manual);
    EXPECT_EQ(pd->Codigo, "4-16-4");
    EXPECT_FALSE(pd->Manual);
    // The calculation was discarded; a new one gives one line of each glass,
    // same size (the same 24 mm: the beads do not change).
    EXPECT_FALSE(e.CalcOk());
    EXPECT_EQ(vidrios(e),
              (std::vector<LineaVidrio>{{"4-16-4", 536, 1080, 1}, {"4MATE-16-4", 536, 1080, 1}}));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

TEST(ContenidosDemo, SavingAGlassPutsBackItsBeads)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    e.CalcularDibujo();
    auto beads = [&] {
        int n = 0;
        for (const TEstructuraPerfil1& p : e.Perfiles1().Lista())
            n += e.Perfiles1().EsJunquilloCalculado(p.E, p.Z, p.S) ? 1 : 0;
        return n;
    };
    // Four beads round each of the two glasses.
    ASSERT_EQ(beads(), 8);
    for (TEstructuraPerfil1& p : e.Perfiles1().Lista())
        if (p.Utilizacion == dpuPriJunquillo)
            p.Codigo.clear();
    ASSERT_EQ(beads(), 0);
    const int izq = elementosTipo(e, deetVidrio)[0];
    namespace Pan = DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan;
    Pan::TParametros p = Pan::ParametrosDe(e, izq);
    p.Cuales = 0;
    Pan::Aplica(e, izq, Pan::ParametrosDe(e, izq), p);
    EXPECT_EQ(beads(), 4);
    p.Cuales = 2;
    Pan::Aplica(e, izq, Pan::ParametrosDe(e, izq), p);
    EXPECT_EQ(beads(), 8);
}

TEST(ContenidosDemo, AccessoryByFactorOnTheHingeSide)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    Editores editores(Global::fm_Accesorios);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    e.CalcularDibujo();
    // The left leaf is zone 0 of the sash element; its hinge side is the
    // one holding the hinges.
    const std::vector<int> hojas = elementosTipo(e, deetHojaAbisagrada);
    ASSERT_EQ(hojas.size(), 1u);
    const int h = hojas[0];
    int lado = -1;
    for (const TEstructuraAccesorio& a : e.Accesorios().Lista())
        if (a.E == h && a.Z == 0 && a.Codigo.trimmed() == "BIS-PR")
            lado = a.S;
    ASSERT_GE(lado, 0);
    const int antes = e.Accesorios().CuantosHay(h, 0, lado);

    DialogScope dialogos;
    Ventana v(e, demcAccesorios, demgConInsertar);
    dialogos.Then([&](TForm& f) {
        auto& a = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Añadiendo accesorio");
        EXPECT_EQ(a.EdCantidad->text(), "1");
        EXPECT_EQ(a.EdFactor->text(), "0,0000");
        QTest::keyClicks(a.EdCodigo, QStringLiteral("RUEDA"));
        a.EdCantidad->setText(QStringLiteral("0"));
        a.EdFactor->setText(QStringLiteral("2"));
        a.EdUnidadesMinimas->setText(QStringLiteral("3"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    v.click(h, 0, lado);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_FALSE(dialogos.Runner->StillOpenAfterScript);
    EXPECT_EQ(editores.Aperturas, 0);   // a known code opens no chooser
    ASSERT_EQ(e.Accesorios().CuantosHay(h, 0, lado), antes + 1);
    const TEstructuraAccesorio* nuevo = e.Accesorios().Items(e.Accesorios().IndexOf(h, 0, lado, antes));
    EXPECT_EQ(nuevo->Codigo, "RUEDA");
    EXPECT_EQ(nuevo->AsociadoAPerfil, -1);
    EXPECT_TRUE(nuevo->Manual);

    // The leaf's side is 1096 long (1200 − 2 × 10 − 2 × 42): 1,096 m × 2 =
    // 2,192 wheels, rounded to 2 (a unit article), below the minimum: 3.
    QStringList avisos;
    e.Calcular(avisos);
    ASSERT_TRUE(e.CalcOk()) << avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(nuevo->CalcMedUnidades, 3);
    double ruedas = 0;
    for (int i = 0; i < e.DesAccesorios().Count(); ++i)
        if (e.DesAccesorios().Items(i)->Codigo.trimmed() == "RUEDA")
            ruedas += e.DesAccesorios().Items(i)->Unidades;
    EXPECT_DOUBLE_EQ(ruedas, 3);
}

namespace {

// The catalogue with two broken records: VACIA without a design and ROTA
// with half of one.
void registrosRotos(TData& d)
{
    TEstructura v;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), v));
    const QByteArray bytes = v.SaveToBytes();
    Demo::Alta(d.Estructu, {{"CODIGO", QStringLiteral("VACIA")}});
    d.Estructu.Append();
    d.Estructu.FieldByName(QStringLiteral("CODIGO"))->SetAsVariant(QStringLiteral("ROTA"));
    d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(bytes.left(bytes.size() / 2));
    d.Estructu.Post();
    d.EstructuAUX.Refresh();
}

} // namespace

TEST(ContenidosDemo, LoadOutcomes)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    registrosRotos(d);
    DialogScope dialogos;   // a message of the reader is recorded, not shown
    struct Caso {
        const char* Codigo;
        bool Carga;
    } casos[] = {{"CELOSIA", true}, {"NOEXISTE", false}, {"VACIA", false}, {"ROTA", false},
                 {"", false}};
    for (const Caso& c : casos) {
        TEstructura e;
        ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
        const QByteArray antes = e.SaveToBytes();
        EXPECT_EQ(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Carga(e, QString::fromLatin1(c.Codigo)), c.Carga)
            << c.Codigo;
        if (c.Carga)
            EXPECT_EQ(elementosTipo(e, deetLamas).size(), 1u);
        else
            EXPECT_EQ(e.SaveToBytes(), antes) << c.Codigo;   // the design as before
    }
}

TEST(ContenidosDemo, LoadDialogWalk)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    registrosRotos(d);
    Editores editores(Global::fm_Estructuras);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    const QByteArray antes = e.SaveToBytes();
    DialogScope dialogos;
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form;

    // Esc with an empty edit: False, nothing opened, nothing changed.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Cargar desde otra estructura");
        EXPECT_EQ(static_cast<Form&>(f).EdCodigo->text(), "");
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&e));
    EXPECT_EQ(editores.Aperturas, 0);
    EXPECT_EQ(e.SaveToBytes(), antes);
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(nullptr));

    // A damaged record: False and the design as before.
    dialogos.Then([&](TForm& f) {
        QTest::keyClicks(static_cast<Form&>(f).EdCodigo, QStringLiteral("rota"));
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&e));
    EXPECT_EQ(e.SaveToBytes(), antes);

    // OK on an empty edit opens the catalogue; its Cancel keeps the dialog;
    // then a code typed in lower case, shown in capitals and at most 15 long.
    bool abierto = false;
    QString mostrado, largo;
    dialogos.Then([&](TForm& f) {
        auto& c = static_cast<Form&>(f);
        QTest::keyClick(&f, Qt::Key_Return);
        abierto = f.ModalResult() == mrNone;
        EXPECT_EQ(editores.Aperturas, 1);
        EXPECT_EQ(QApplication::focusWidget(), c.EdCodigo);
        QTest::keyClicks(c.EdCodigo, QStringLiteral("celosia-de-lamas-xx"));
        largo = c.EdCodigo->text();
        c.EdCodigo->clear();
        QTest::keyClicks(c.EdCodigo, QStringLiteral("celosia"));
        mostrado = c.EdCodigo->text();
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&e));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(largo, "CELOSIA-DE-LAMA");
    EXPECT_EQ(mostrado, "CELOSIA");
    EXPECT_EQ(editores.Aperturas, 1);
    // The slats are in the design and drawn.
    const std::vector<int> lamas = elementosTipo(e, deetLamas);
    ASSERT_EQ(lamas.size(), 1u);
    EXPECT_EQ(e.Paneles().Items(e.Paneles().IndexOf(lamas[0]))->Codigo, Demo::kLamas);
    Ventana v(e, demcPaneles, demgConMostrar);
    double x = 0, y = 0;
    EXPECT_TRUE(centroRegion(*v.c, EZSToRegionId(lamas[0], 0, 0), x, y));
}

// A catalogue structure stored with its code in small letters (as an older
// line editor stored what was typed) is picked in the catalogue and loaded:
// the code chosen is taken as stored, not turned into capitals that no
// record holds.
TEST(ContenidosDemo, AStructureStoredInSmallLettersIsLoadedWhenPicked)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura celosia;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("CELOSIA"), celosia));
    d.Estructu.Append();
    d.Estructu.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("celosia-min"));
    d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(celosia.SaveToBytes());
    d.Estructu.Post();
    d.EstructuAUX.Refresh();
    Editores editores(Global::fm_Estructuras);
    editores.Acepta = true;
    editores.Elige = [&] {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Estructu, QStringLiteral("COD"),
                                                Global::ClaveCodigo(QStringLiteral("celosia-min"), 15)));
    };
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    DialogScope dialogos;
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form;
    QString elegido;
    dialogos.Then([&](TForm& f) {
        QTest::keyClick(&f, Qt::Key_Return);   // an empty code opens the catalogue
        elegido = static_cast<Form&>(f).EdCodigo->text();
        if (f.ModalResult() == mrNone)
            QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&e));
    EXPECT_EQ(elegido, QStringLiteral("celosia-min"));
    EXPECT_EQ(e.SaveToBytes(), celosia.SaveToBytes());
    EXPECT_EQ(editores.Aperturas, 1);
}

TEST(ContenidosDemo, BoxEditorNeverTakesAnEmptyCode)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    Editores editores(Global::fm_Cajones);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-CAJON"), e));
    e.CalcularDibujo();
    const int caja = elementosTipo(e, deetModulosCajon).at(0);
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form;
    DialogScope dialogos;

    // Show mode: nothing to write, no scope, no Save.
    dialogos.Then([&](TForm& f) {
        auto& c = static_cast<Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Mostrando cajón");
        EXPECT_EQ(c.EdCodigo->text(), "CAJ180");
        EXPECT_EQ(c.PanCodigo->text(), "Cajón de persiana 180 PVC");
        EXPECT_TRUE(c.EdCodigo->isReadOnly());
        EXPECT_FALSE(c.FCuales->LabCuales->isVisible());
        EXPECT_FALSE(c.FCuales->Button_CualesTodos->isVisible());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Show, &e, caja));

    // Edit: an emptied code opens the chooser; Cancel keeps the dialog with
    // the focus in the code; a chosen box is taken.
    bool abierto = false;
    QString foco;
    dialogos.Then([&](TForm& f) {
        auto& c = static_cast<Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Modificando cajón");
        EXPECT_TRUE(c.FCuales->Button_CualesTodos->Down());   // the only box: all are identical
        c.EdCodigo->clear();
        QTest::mouseClick(c.Button_Save, Qt::LeftButton);
        abierto = f.ModalResult() == mrNone;
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        editores.Acepta = true;
        editores.Elige = [&] { d.Cajones.First(); };   // the demo's only box
        QTest::mouseClick(c.Button_Save, Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &e, caja));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(foco, "EdCodigo");
    EXPECT_EQ(editores.Aperturas, 2);
    EXPECT_EQ(e.Cajones().Items(e.Cajones().IndexOf(caja))->Codigo, "CAJ180");
    // Add mode and a glass element are refused before any dialog.
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Add, &e, caja));
    EXPECT_EQ(dialogos.Runner->Runs, 2);
}

namespace {

// What applying an editor may change of a structure: its fills, profiles,
// accessories and boxes, and whether it is calculated.
QStringList huella(const TEstructura& e)
{
    QStringList h{e.CalcOk() ? QStringLiteral("calculada") : QStringLiteral("sin calcular")};
    for (const TEstructuraPanel& p : e.Paneles().Lista())
        h << QStringLiteral("V %1 %2 %3 %4").arg(p.E).arg(int(p.PanelTipo)).arg(p.Codigo).arg(p.Manual);
    for (const TEstructuraPerfil1& p : e.Perfiles1().Lista())
        h << QStringLiteral("P %1.%2.%3 %4 %5/%6 %7")
                 .arg(p.E).arg(p.Z).arg(p.S).arg(p.Codigo).arg(int(p.CorteI)).arg(int(p.CorteD)).arg(p.Manual);
    for (const TEstructuraPerfil2& p : e.Perfiles2().Lista())
        h << QStringLiteral("S %1.%2.%3.%4 %5").arg(p.E).arg(p.Z).arg(p.S).arg(p.N).arg(p.Codigo);
    for (const TEstructuraAccesorio& a : e.Accesorios().Lista())
        h << QStringLiteral("A %1.%2.%3.%4 %5").arg(a.E).arg(a.Z).arg(a.S).arg(a.N).arg(a.Codigo);
    for (const TEstructuraCajon& c : e.Cajones().Lista())
        h << QStringLiteral("C %1 %2").arg(c.E).arg(c.Codigo);
    return h;
}

// The N-th move of a table's cursor from now on (its seeks among them)
// raises, once.
class TFalloAlMover {
public:
    TFalloAlMover(db::TApolloTable& Tabla, int N) : FTabla(Tabla)
    {
        FTabla.SetBeforeScroll([this, N](db::TDataSet*) {
            if (++FVeces == N) {
                Disparado = true;
                throw EMessageAbort(QStringLiteral("Fallo provocado al leer"));
            }
        });
    }
    ~TFalloAlMover() { FTabla.SetBeforeScroll(nullptr); }
    TFalloAlMover(const TFalloAlMover&) = delete;
    TFalloAlMover& operator=(const TFalloAlMover&) = delete;
    bool Disparado = false;

private:
    db::TApolloTable& FTabla;
    int FVeces = 0;
};

} // namespace

// "Todos" in the glass/panel and box editors is all or nothing, as in the
// profile editors: a failure while reading the glass or box table at each
// of its reads in turn, once the dialog is closed with Save, leaves the
// calculated structure as it was (the fills, the beads recomputed for them,
// the boxes, the calculation). Without a failure both glasses of V2H-PR60
// take 4-16-4BE and keep their four beads each; the box of V2H-CAJON keeps
// its code and the calculation is discarded.
TEST(ContenidosDemo, TodosInTheFillAndBoxEditorsIsAllOrNothing)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    const struct {
        const char* Estructura;
        TDatosEstructura_ElementoTipo Tipo;
        db::TApolloTable TData::*Tabla;
        const char* Nuevo;
    } casos[] = {{"V2H-PR60", deetVidrio, &TData::VidriosAUX, "4-16-4BE"},
                 {"V2H-CAJON", deetModulosCajon, &TData::CajonesAUX, "CAJ180"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Estructura);
        const bool caja = k.Tipo == deetModulosCajon;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            ASSERT_LT(n, 200);
            TEstructura e;
            ASSERT_TRUE(cargaDemo(d, QLatin1String(k.Estructura), e));
            e.CalcularDibujo();
            QStringList avisos;
            e.Calcular(avisos);
            ASSERT_TRUE(e.CalcOk());
            const QStringList antes = huella(e);
            const std::vector<int> elementos = elementosTipo(e, k.Tipo);
            ASSERT_FALSE(elementos.empty());
            DialogScope dialogos;
            std::unique_ptr<TFalloAlMover> fallo;
            dialogos.Then([&](TForm& f) {
                auto* codigo = f.findChild<QLineEdit*>(QStringLiteral("EdCodigo"));
                ASSERT_TRUE(codigo);
                codigo->setText(QLatin1String(k.Nuevo));
                QTest::mouseClick(f.findChild<TMyButton*>(QStringLiteral("Button_CualesTodos")), Qt::LeftButton);
                QTest::mouseClick(f.findChild<TMyButton*>(QStringLiteral("Button_Save")), Qt::LeftButton);
                ASSERT_EQ(f.ModalResult(), mrOk);
                fallo = std::make_unique<TFalloAlMover>(d.*k.Tabla, n);
            });
            const bool hecho =
                caja ? DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &e, elementos[0])
                     : DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Edit, &e, elementos[0]);
            ASSERT_TRUE(fallo);
            const bool disparado = fallo->Disparado;
            fallo.reset();
            if (disparado) {
                EXPECT_FALSE(hecho);
                EXPECT_EQ(huella(e).join(u'\n').toStdString(), antes.join(u'\n').toStdString());
                EXPECT_EQ(dialogos.Reporter->messages, QStringList{"Fallo provocado al leer"});
                if (::testing::Test::HasFailure())
                    break;
                continue;
            }
            EXPECT_TRUE(hecho);
            EXPECT_FALSE(e.CalcOk());
            if (caja) {
                EXPECT_EQ(e.Cajones().Items(e.Cajones().IndexOf(elementos[0]))->Codigo, k.Nuevo);
            } else {
                for (int v : elementos)
                    EXPECT_EQ(e.Paneles().Items(e.Paneles().IndexOf(v))->Codigo, k.Nuevo) << v;
                int junquillos = 0;
                for (const TEstructuraPerfil1& p : e.Perfiles1().Lista())
                    junquillos += e.Perfiles1().EsJunquilloCalculado(p.E, p.Z, p.S) ? 1 : 0;
                EXPECT_EQ(junquillos, 8);
            }
            EXPECT_GT(n, 1);   // the apply read the table
            break;
        }
    }
}

TEST(ContenidosDemo, FillEditorShowsSlats)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("CELOSIA"), e));
    e.CalcularDibujo();
    const int lamas = elementosTipo(e, deetLamas).at(0);
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form;
    DialogScope dialogos;
    dialogos.Then([&](TForm& f) {
        auto& p = static_cast<Form&>(f);
        EXPECT_EQ(f.windowTitle(), "Mostrando panel/vidrio");
        EXPECT_EQ(p.EdPanelTipo->currentText(), "Lama");
        EXPECT_EQ(p.EdCodigo->text(), Demo::kLamas);
        EXPECT_FALSE(p.PanCodigo->text().isEmpty());
        EXPECT_TRUE(p.EdHorizontal->isVisible());
        EXPECT_TRUE(p.EdHorizontal->Checked());
        EXPECT_FALSE(p.EdCodigoBarrotillo->isVisible());
        EXPECT_FALSE(p.EdBarrotillosHor->isVisible());
        EXPECT_FALSE(p.EdCodigoFrailero->isVisible());
        EXPECT_FALSE(p.FCuales->LabCuales->isVisible());
        EXPECT_TRUE(p.EdCodigo->isReadOnly());
        EXPECT_FALSE(p.Button_Save->isEnabled());
        f.SetModalResult(mrOk);   // Save cannot close a shown fill
        EXPECT_EQ(f.ModalResult(), mrNone);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Show, &e, lamas));
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    // A fill without a code is not shown; add mode never opens.
    e.Paneles().Items(e.Paneles().IndexOf(lamas))->Codigo.clear();
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Show, &e, lamas));
    EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Add, &e, lamas));
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

TEST(ContenidosDemo, AccessorySaveWantsQuantityOrFactor)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    Modelos modelos(d);
    TEstructura e;
    ASSERT_TRUE(cargaDemo(d, QStringLiteral("V2H-PR60"), e));
    e.CalcularDibujo();
    const int h = elementosTipo(e, deetHojaAbisagrada).at(0);
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form;
    DialogScope dialogos;
    QStringList focos;
    dialogos.Then([&](TForm& f) {
        auto& a = static_cast<Form&>(f);
        auto foco = [&] {
            focos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        };
        a.EdCodigo->setText(QStringLiteral("MAN-PR"));
        a.EdFactor->setText(QStringLiteral("1,5"));   // a factor with the quantity still 1
        QTest::mouseClick(a.Button_Save, Qt::LeftButton);
        foco();
        a.EdCantidad->setText(QStringLiteral("2"));
        a.EdUnidadesMinimas->setText(QStringLiteral("2"));
        a.EdFactor->setText(QStringLiteral("0"));   // minimum units without a factor
        QTest::mouseClick(a.Button_Save, Qt::LeftButton);
        foco();
        a.EdCantidad->setText(QStringLiteral("0"));
        a.EdFactor->setText(QStringLiteral("1,5"));
        QTest::mouseClick(a.Button_Save, Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir(General::rem_Add, &e, h, 0, 3, 0));
    EXPECT_EQ(focos, (QStringList{"EdCantidad", "EdFactor"}));
    const int n = e.Accesorios().CuantosHay(h, 0, 3) - 1;
    const TEstructuraAccesorio* a = e.Accesorios().Items(e.Accesorios().IndexOf(h, 0, 3, n));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Codigo, "MAN-PR");
    EXPECT_DOUBLE_EQ(a->Factor, 1.5);
    EXPECT_EQ(a->UnidadesMinimas, 2);
    EXPECT_EQ(a->Unidades, 0);
}

TEST(ContenidosDemo, DialogsFitSmallScreens)
{
    static demotest::CarpetaDemo carpeta;
    static TEstructura v2h, cajon;
    carpeta.D->AbreTodas();
    ASSERT_TRUE(cargaDemo(*carpeta.D, QStringLiteral("V2H-PR60"), v2h));
    ASSERT_TRUE(cargaDemo(*carpeta.D, QStringLiteral("V2H-CAJON"), cajon));
    v2h.CalcularDibujo();
    cajon.CalcularDibujo();
    test::ExpectFormsFit({
        {"DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form",
         [] {
             DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Edit, &v2h,
                                                                         elementosTipo(v2h, deetVidrio).at(0));
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj_Form",
         [] {
             DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &cajon,
                                                                         elementosTipo(cajon, deetModulosCajon).at(0));
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Form",
         [] {
             DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir(
                 General::rem_Add, &v2h, elementosTipo(v2h, deetHojaAbisagrada).at(0), 0, 1, 0);
         }},
        {"DiarioPresupuestos_Edit_LineaEstructura_Cargar_Form",
         [] { DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&v2h); }},
    });
}
