// The structure line editor on the demo folder: the catalogue's FIJO-MONT
// edited through the design page with the mouse, calculated and saved; a
// quote line added for a customer with a single visible discount; the
// entries' refusals; an unreadable stored structure; the wheel.
#include "EditorTestSupport.h"
#include "LineaEstructuraTestSupport.h"

#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"
#include "DemoTestSupport.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyRadioButton.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/contents/EstructuraEditor_Instala.h"
#include "structure_display/EstructuraADisplay.h"
#include "graphics/GraphicObjects.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/base/Exceptions.h"
#include "TestChildProcess.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtEndian>

using namespace editortest;
using namespace lineatest;
using talvex::test::DialogScope;
namespace LE = talvex::DiarioPresupuestos_Edit_LineaEstructura;
using Form = talvex::TDiarioPresupuestos_Edit_LineaEstructura_Form;

namespace {

// Written without padding. Comparisons with the stored code trim the field, and a search by key
// pads this text to 15 characters.
const QString kFijoMont = QStringLiteral("FIJO-MONT");

// A click on a drawing point of a view. Half a pixel per millimetre keeps
// the design's narrow bars (a 10 mm bead) clickable; Ajusta keeps the zoom
// that fits the drawing in the view.
void clic(TEstructuraCtrl* c, double x, double y, bool Ajusta = false)
{
    // repaint draws at once, unlike update, so the scale and the pixel position read below come
    // after a finished drawing.
    c->repaint();
    if (!Ajusta) {
        // The zoom is worked out from the display's scale: a scale of 0.25 gives a zoom of 2. At
        // half a pixel per millimetre a 10 mm bead is 5 pixels wide, enough to be hit.
        c->setZoom(0.5f / c->Display().DisplayScale());
        c->repaint();
    }
    const QPoint p = c->PixelDeMundo(x, y);
    // A point outside the view would send the click nowhere useful. The assertion leaves only this
    // helper; the calling test goes on and fails at its next expectation.
    ASSERT_TRUE(c->rect().contains(p)) << x << ", " << y;
    QTest::mouseMove(c, p);
    QTest::mouseClick(c, Qt::LeftButton, {}, p);
}

// Counts the elements of one type. Count() is the number of positions, and EnUso gives null for
// one that holds no element in use, so positions cannot simply be counted.
int cuentaTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    int n = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i))
            n += el->Tipo == tipo ? 1 : 0;
    return n;
}

// Gives the lowest position in use that holds the type, or -1 if there is none. The position is
// the element's index, which the walk below uses to find the measure that belongs to the transom.
int primeroTipo(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            return i;
    return -1;
}

// Width and height of the calculated glass cuts, tallest first, so a comparison does not depend on
// the order in which the calculation lists them: 864 × 429 and 864 × 929 come back with 929 in
// front. It reads the results of Calcular, which must have run before.
std::vector<std::pair<int, int>> vidrios(const TEstructura& e)
{
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < e.DesPaneles().Count(); ++i)
        r.emplace_back(e.DesPaneles().Items(i)->PanelAncho, e.DesPaneles().Items(i)->PanelAlto);
    std::sort(r.begin(), r.end(), [](auto a, auto b) { return a.second > b.second; });
    return r;
}

// A new line's required codes (its series and profile finish): a blank one
// opens the master's browse at save.
void codigosObligatorios(db::TDataSet* t, bool Serie)
{
    // Left out for a materials line, and by the test that wants the series to be missing at save.
    if (Serie)
        t->FieldByName(QStringLiteral("SERIE"))->SetAsString(Demo::kSeriePracticable);
    t->FieldByName(QStringLiteral("ACABPER"))->SetAsString(Demo::kAcabadoBlanco);
}

// Reads a 32-bit integer at any offset, whatever the byte order of the machine. The caller must
// make sure that four bytes are there.
qint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

} // namespace

// Takes one catalogue record through the whole editor: delete and insert a transom, move it,
// change its profile and one glass, calculate, save and read back. Every step builds on the design
// left by the one before, so the expected measures further down depend on the clicks above them.
TEST(LineaEstructuraDemo, WalkOnTheCatalogueFixedLightWithFanlight)
{
    Entorno entorno;
    TData& d = entorno.D();
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    // Kept to prove at the end that editing saved over the same record and added none.
    const int registros = d.Estructu.RecordCount();
    // The stored design's transom cut.
    int medidaTravesano = 0;
    {
        // The expected transom length is taken from the stored design before the editor touches
        // it. The new transom sits at another height but between the same side bars, so its cut
        // must stay at these 870 mm.
        TEstructura original;
        ASSERT_TRUE(original.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        QStringList avisos;
        original.Calcular(avisos);
        for (int i = 0; i < original.DesPerfiles().Count(); ++i)
            if (original.DesPerfiles().Items(i)->Codigo.trimmed() == Demo::kTravesanoPR)
                medidaTravesano = original.DesPerfiles().Items(i)->Medida;
        EXPECT_EQ(medidaTravesano, 870);
    }
    DialogScope dialogos;
    QByteArray guardada;
    // The expectations live inside a script. If the form never opened they would all be skipped
    // without a failure, and this flag makes that visible.
    bool visto = false;
    // Scripts are queued before the action that opens their dialog, because the dialog is modal
    // and the opening call does not return until it closes. The same order is kept for each dialog
    // below.
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        visto = true;
        // A catalogue record: Datos 0 first, no journal page.
        EXPECT_EQ(f.Paginas->currentWidget(), f.Dat0_Pagina);
        EXPECT_LT(f.Paginas->indexOf(f.Dat1_Pagina), 0);
        EXPECT_NE(f.FControlDat0, nullptr);
        // Its code boxes (the structure's code, series, glass, finishes)
        // take capitals, the form the catalogue's searches seek.
        int codigos = 0;
        for (TMyDbEdit* e : f.findChildren<TMyDbEdit*>()) {
            // CampoDeCodigo decides by the data field a box is bound to. Boxes that are not codes
            // pass the check whatever their setting.
            const bool codigo = LE::CampoDeCodigo(e->DataField());
            codigos += codigo ? 1 : 0;
            EXPECT_TRUE(!codigo || e->UpperCase()) << e->objectName().toStdString();
        }
        // A lower limit, so the loop above cannot pass by finding no code boxes.
        EXPECT_GE(codigos, 19);
        EXPECT_TRUE(f.findChild<TMyDbEdit*>(QStringLiteral("Dat0_EdCodigo"))->UpperCase());

        // Diseño. The stored transom at 2/3 of the frame's drawn inside
        // (30 … 1470) is drawn at 30 + 1440 × 2/3 = 990.
        f.Paginas->setCurrentWidget(f.Dise_Pagina);
        TEstructuraCtrl* c = f.FControlDise;
        // 0 marks the page as up to date after it has been shown.
        EXPECT_EQ(f.FPaginaOkDise, 0);
        EXPECT_EQ(f.Dise_Panel_X->text(), "Ancho=1.000");
        EXPECT_EQ(f.Dise_Panel_Y->text(), "Alto=1.500");
        pulsa(f, "Dise_Button_Delete");
        EXPECT_EQ(c->ModoGrafico(), demgDisSuprimir);
        EXPECT_TRUE(hijo<TMyButton>(f, "Dise_Button_Delete")->Down());
        // Any x inside the frame hits the transom, which runs across the whole width. Removing it
        // joins the two lights into one.
        clic(c, 500, 990);
        EXPECT_EQ(cuentaTipo(*f.FEstructura, deetDivisor), 0);
        EXPECT_EQ(cuentaTipo(*f.FEstructura, deetVidrio), 1);   // one light left

        // Tool "H": the insertion dialog offers "Divisor" in 2 divisions.
        dialogos.Then([&](TForm& eto) {
            EXPECT_EQ(eto.findChild<QLineEdit*>(QStringLiteral("EdZonasNum"))->text(), "2");
            QTest::keyClick(&eto, Qt::Key_Return);
        });
        pulsa(f, "Dise_Button_DivisorH");
        EXPECT_EQ(c->ModoGrafico(), demgDisInsSeparadorH);
        EXPECT_TRUE(hijo<TMyButton>(f, "Dise_Button_DivisorH")->Down());
        EXPECT_FALSE(hijo<TMyButton>(f, "Dise_Button_Delete")->Down());
        // The light's bead: drawn 10 mm wide inside the frame's 30, x 30 … 40.
        clic(c, 35, 750);
        // Deleting and inserting can give the transom another position than before, so its index
        // is looked up again and kept for its measure.
        const int t = primeroTipo(*f.FEstructura, deetDivisor);
        ASSERT_GE(t, 0);
        EXPECT_EQ(cuentaTipo(*f.FEstructura, deetVidrio), 2);
        // A change in the design clears the calculated mark, so the old cut list does not pass for
        // the new design.
        EXPECT_FALSE(f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());

        // Cotas: the new transom halves 0 … 1500, drawn at 30 + 1440 / 2 =
        // 750; its sizer's editor set to absolute 1000.
        pulsa(f, "Dise_Button_Cotas");
        EXPECT_EQ(c->ModoGrafico(), demgDisModCotas);
        dialogos.Then([&](TForm& cota) {
            auto& dc = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form&>(cota);
            // The measure is switched to absolute before the value is typed, since EdValorAbs is
            // the box for that kind of measure.
            QTest::mouseClick(dc.EdAbsoluta, Qt::LeftButton);
            dc.EdValorAbs->setText(QStringLiteral("1000"));
            QTest::keyClick(&cota, Qt::Key_Return);
        });
        clic(c, 500, 750);
        // The measure is found through the transom's index t, not by its place in the list. It
        // must have turned from relative to absolute and hold 1000.
        const TEstructuraCota* k = f.FEstructura->Cotas().Items(f.FEstructura->Cotas().IndexOf(t, 0));
        ASSERT_NE(k, nullptr);
        EXPECT_FALSE(k->EsRelativa);
        EXPECT_NEAR(k->ValorAbs, 1000, 0.01);

        // Contenido. Per1, Edit, a click on the new transom (drawn at 1000):
        // its profile PR60-T.
        f.Paginas->setCurrentWidget(f.Cont_Pagina);
        TEstructuraCtrl* cc = f.FControlCont;
        pulsa(f, "Cont_Ctrl_Button_Perfiles1");
        pulsa(f, "Cont_Ctrl_Button_Edit");
        EXPECT_EQ(cc->ModoGrafico(), demgConModificar);
        QString perfil;
        dialogos.Then([&](TForm& per) {
            auto& fp = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form&>(per);
            fp.EdPerfil->setText(Demo::kTravesanoPR);
            // Setting the text from code moves no focus, so the box's exit handler is called by
            // hand to have the code processed as if the user had left the box.
            fp.EdPerfil_OnExit();
            perfil = fp.EdPerfil->text();
            pulsa(per, "Button_Save");
        });
        // Taken just before the click, so the two comparisons that follow prove that each click
        // opened exactly one dialog.
        const int antes = dialogos.Runner->Runs;
        // The fitted zoom is enough here: the whole drawing is in view, and the point is given in
        // drawing millimetres as before.
        clic(cc, 500, 1000, true);
        EXPECT_EQ(dialogos.Runner->Runs, antes + 1);
        EXPECT_EQ(perfil.trimmed(), Demo::kTravesanoPR);
        // Vid, a click on the upper glass (1000 … 1470): 4MATE-16-4.
        pulsa(f, "Cont_Ctrl_Button_Paneles");
        dialogos.Then([&](TForm& pan) {
            auto& fp = static_cast<TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPan_Form&>(pan);
            // Both glasses are alike: the editor offers all of them; only this one.
            pulsa(pan, "Button_CualesEste");
            fp.EdCodigo->setText(Demo::kVidrioMate);
            pulsa(pan, "Button_Save");
        });
        // Drawing heights grow upwards, so the upper light is the one with the greatest lower
        // edge.
        const TEstructuraElemento* arriba = nullptr;
        for (int i = 0; i < f.FEstructura->Elementos().Count(); ++i)
            if (const TEstructuraElemento* el = f.FEstructura->Elementos().EnUso(i); el && el->Tipo == deetVidrio)
                if (!arriba || el->DibY1 > arriba->DibY1)
                    arriba = el;
        ASSERT_NE(arriba, nullptr);
        // A click at the centre of the drawn glass stays clear of the beads and bars around it.
        // Edges at 1000 and 1470 would give a height of 1235.
        clic(cc, (arriba->DibX1 + arriba->DibX2) / 2, (arriba->DibY1 + arriba->DibY2) / 2, true);
        EXPECT_EQ(dialogos.Runner->Runs, antes + 2);
        // Exactly one pane may carry the matt glass: two would mean that the choice of this one
        // only was not respected.
        int vidrioMate = 0;
        for (int i = 0; i < f.FEstructura->Paneles().Count(); ++i)
            vidrioMate += f.FEstructura->Paneles().Items(i)->Codigo.trimmed() == Demo::kVidrioMate ? 1 : 0;
        EXPECT_EQ(vidrioMate, 1);

        // Calcular. As the stored layout shows (864 × 926 and 864 × 432 at
        // 2/3), the frame takes (1000 − 864) / 2 = 68 mm off each side of a
        // light and the transom 3 mm off each light from its centre line:
        // with the transom at 1000, below 1000 − 68 − 3 = 929, above
        // 1500 − 1000 − 68 − 3 = 429, both 1000 − 2 × 68 = 864 wide.
        pulsa(f, "Button_Calc");
        EXPECT_EQ(vidrios(*f.FEstructura), (std::vector<std::pair<int, int>>{{864, 929}, {864, 429}}));
        EXPECT_TRUE(f.FEstructura->CalcOk());
        EXPECT_TRUE(f.FTabla->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
        // With nothing left to calculate the button is off until the design changes again.
        EXPECT_FALSE(hijo<TMyButton>(f, "Button_Calc")->isEnabled());
        // The frame's four bars: the outer measures, 1000 and 1500, two each.
        std::map<int, int> marco;
        for (int i = 0; i < f.FEstructura->DesPerfiles().Count(); ++i) {
            const TEstructuraDesPerfil* p = f.FEstructura->DesPerfiles().Items(i);
            if (p->Medida == 1000 || p->Medida == 1500)
                marco[p->Medida] += p->Cantidad;
        }
        EXPECT_EQ(marco, (std::map<int, int>{{1000, 2}, {1500, 2}}));
        // The transom PR60-T, one bar cut as the stored design's own transom
        // between the same frame bars.
        std::vector<std::pair<QString, int>> travesanos;
        for (int i = 0; i < f.FEstructura->DesPerfiles().Count(); ++i)
            if (const TEstructuraDesPerfil* p = f.FEstructura->DesPerfiles().Items(i); p->Codigo.trimmed() == Demo::kTravesanoPR)
                travesanos.emplace_back(p->Codigo.trimmed(), p->Medida * 100 + p->Cantidad);
        EXPECT_EQ(travesanos, (std::vector<std::pair<QString, int>>{{Demo::kTravesanoPR, medidaTravesano * 100 + 1}}));
        // The glass lines: the lower one as it was, the upper one matt.
        std::vector<std::pair<QString, std::pair<int, int>>> lineas;
        for (int i = 0; i < f.FEstructura->DesPaneles().Count(); ++i) {
            const TEstructuraDesPanel* p = f.FEstructura->DesPaneles().Items(i);
            lineas.push_back({p->PanelCodigo.trimmed(), {p->PanelAncho, p->PanelAlto}});
        }
        // Sorted by glass code and then by size, so the comparison does not depend on the order of
        // the cut list.
        std::sort(lineas.begin(), lineas.end());
        EXPECT_EQ(lineas, (std::vector<std::pair<QString, std::pair<int, int>>>{
                              {Demo::kVidrioCamara, {864, 929}}, {Demo::kVidrioMate, {864, 429}}}));

        // The form is gone once Save has closed it, so the bytes expected in the record are taken
        // from its structure just before.
        guardada = f.FEstructura->SaveToBytes();
        pulsa(f, "Button_Save");
    });
    // Opens the editor and runs the scripts queued above before it returns. True means that the
    // form was closed by saving.
    ASSERT_TRUE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    EXPECT_TRUE(visto);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
    // Saved on the same record, posted, the table back in browse state.
    EXPECT_EQ(d.Estructu.State(), db::dsBrowse);
    EXPECT_EQ(d.Estructu.RecordCount(), registros);
    EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(), kFijoMont);
    EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes(), guardada);
    TEstructura leida;
    ASSERT_TRUE(leida.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, false));
    // Reading the stored structure and writing it again must give the same bytes, so opening a
    // record and saving it unchanged does not alter its design.
    EXPECT_EQ(leida.SaveToBytes(), guardada);
    EXPECT_TRUE(d.Estructu.FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    // The preview: a 1-bpp BMP of the configured 400 × 300.
    const QByteArray img = d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
    // The file and information headers of a bitmap take 54 bytes together. Checking the size first
    // keeps the reads at 18, 22 and 28 inside the data.
    ASSERT_GT(img.size(), 54);
    EXPECT_EQ(img.left(2), "BM");
    EXPECT_EQ(le32(img, 18), 400);
    // A bitmap stored from the top down has a negative height, so only its size is compared.
    EXPECT_EQ(std::abs(le32(img, 22)), 300);
    EXPECT_EQ(qFromLittleEndian<quint16>(img.constData() + 28), 1);
    // The user who changed it, and the user setting kept on OK.
    EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("USUARIO"))->AsString().trimmed(),
              Global::UsuarioActual.trimmed());
}

// A new quote line takes its number and discounts from the document and the customer. Leaving it
// unsaved must then remove the line and give the table back as the caller had it: state, position
// and event handler.
TEST(LineaEstructuraDemo, QuoteLineForASingleVisibleDiscountCustomer)
{
    Entorno entorno;
    TData& d = entorno.D();
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    // The editor works on the header the table stands on, so the search that places it there is
    // part of the set-up and must succeed.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    const QString cliente = cab->FieldByName(QStringLiteral("CLIENTE"))->AsString();
    // The header leaves the discount to the lines; its customer has a
    // single visible discount of 10 + 5 and a glass discount of 7.
    cab->Edit();
    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcIndicadoEnLineas);
    cab->Post();
    // The customer code is padded to 9 characters to match the key of the index.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d.Clientes, QStringLiteral("COD"), cliente.leftJustified(9)));
    d.Clientes.Edit();
    d.Clientes.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcUnicoVisible);
    d.Clientes.FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(10);
    d.Clientes.FieldByName(QStringLiteral("PTJDTOUNI2"))->SetAsFloat(5);
    // This detailed discount is there to be ignored: with a single visible discount the new line
    // must show 0 for it.
    d.Clientes.FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(7);
    d.Clientes.Post();
    // The change was posted through another table object; the refresh lets this one read the new
    // discounts too.
    d.ClientesAUX.Refresh();
    // The document's last line.
    int ultima = 0, lineas = 0;
    // Finds the highest line of version 0 of this document, since the table holds the lines of
    // other documents as well. The new line must come out one above it.
    for (lin->First(); !lin->Eof(); lin->Next())
        if (lin->FieldByName(QStringLiteral("NUMERO"))->AsString() == Demo::kPresupuestoPendiente &&
            lin->FieldByName(QStringLiteral("VERSION"))->AsInteger() == 0) {
            ultima = std::max(ultima, lin->FieldByName(QStringLiteral("LINEA"))->AsInteger());
            ++lineas;
        }
    ASSERT_GT(lineas, 0);
    const int total = lin->RecordCount();
    // The caller's own before-post handler and record, put back when the editor closes.
    int propios = 0;
    // Counts the posts that reach the caller's handler. The editor must leave it in place
    // afterwards, which the Edit and Post at the end bring to light.
    lin->SetBeforePost([&](db::TDataSet*) { ++propios; });
    lin->First();
    const int recno = lin->RecNo();

    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        EXPECT_EQ(t->State(), db::dsInsert);
        EXPECT_EQ(t->FieldByName(QStringLiteral("LINEA"))->AsInteger(), ultima + 1);
        EXPECT_EQ(t->FieldByName(QStringLiteral("PTJDTOQUEL"))->AsInteger(), int(dpdqlUnicoVisible));
        EXPECT_EQ(t->FieldByName(QStringLiteral("PTJDTOUNI1"))->AsFloat(), 10);
        EXPECT_EQ(t->FieldByName(QStringLiteral("PTJDTOUNI2"))->AsFloat(), 5);
        EXPECT_EQ(t->FieldByName(QStringLiteral("PTJDTOVID1"))->AsFloat(), 0);
        EXPECT_FALSE(t->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
        EXPECT_EQ(f.Paginas->currentWidget(), f.Dat1_Pagina);
        EXPECT_GE(f.Paginas->indexOf(f.Cont_Pagina), 0);
        // Leaving without saving asks; no keeps the form open, yes drops the new line.
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Escape); });
        pulsa(f, "Button_Exit");
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(t->State(), db::dsInsert);
        // Return answers yes to the same question, and this time the form closes.
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    // The editor itself and the two exit questions.
    EXPECT_EQ(dialogos.Runner->Runs, 3);
    EXPECT_EQ(lin->RecordCount(), total);
    EXPECT_EQ(lin->State(), db::dsBrowse);
    EXPECT_EQ(lin->RecNo(), recno);
    lin->Edit();
    lin->Post();
    // One call comes from the post just above. A second would mean that the cancelled line had
    // also been posted, and none that the handler was not put back.
    EXPECT_EQ(propios, 1);
    // The handler holds a reference to a local counter, so it is taken off before that counter
    // goes out of scope.
    lin->SetBeforePost(nullptr);
}

// A materials line has no design: its structure pages are taken out of the tabs, no view is
// created for them, and the line is stored as already calculated.
TEST(LineaEstructuraDemo, MaterialsLineSavesWithoutStructurePages)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Pedidos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPedidoPendiente, 0, dd)));
    DialogScope dialogos;
    int linea = 0;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // indexOf gives -1 for a page that is not in the tab widget.
        EXPECT_LT(f.Paginas->indexOf(f.Dise_Pagina), 0);
        EXPECT_LT(f.Paginas->indexOf(f.Cont_Pagina), 0);
        EXPECT_LT(f.Paginas->indexOf(f.Desp_Pagina), 0);
        EXPECT_EQ(f.FControlDise, nullptr);
        EXPECT_FALSE(hijo<TMyButton>(f, "Button_Calc")->isVisible());
        // Only the finish is filled in: a materials line is saved here without a series.
        codigosObligatorios(f.FTabla, false);
        // A description over 200 characters.
        f.FTabla->FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(QString(250, u'x') + u'y');
        // Remembered to check that after saving the lines table stands on the line just added.
        linea = f.FTabla->FieldByName(QStringLiteral("LINEA"))->AsInteger();
        pulsa(f, "Button_Save");
    });
    ASSERT_TRUE(LE::Abrir(ddloe_Pedidos, General::rem_Add, dtlMateriales));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("LINEA"))->AsInteger(), linea);
    EXPECT_EQ(lin->FieldByName(QStringLiteral("TIPO"))->AsInteger(), int(dtlMateriales));
    EXPECT_TRUE(lin->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(lin->FieldByName(QStringLiteral("VIDRIO"))->AsString().trimmed(), "");
    EXPECT_EQ(lin->FieldByName(QStringLiteral("DESCRIPCIO"))->AsString().size(), 251);
    EXPECT_EQ(lin->FieldByName(QStringLiteral("DESCRIPCOP"))->AsString().trimmed(), QString(200, u'x'));
    // No structure stored for a materials line.
    EXPECT_EQ(lin->FieldByName(QStringLiteral("ESTRUCTURA"))->BlobSize(), 0);
}

// A new line whose number another line holds when it is saved takes the
// next free one instead of being refused (its number cannot be typed).
TEST(LineaEstructuraDemo, SaveRefusesFlagConflictsAndANewLineTakesTheNextFreeNumber)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        codigosObligatorios(t, true);
        // Both flags together are refused. The form must stay open on the same insert so the user
        // can correct them, which the test then does in the same form.
        t->FieldByName(QStringLiteral("NOCALCULAR"))->SetAsBoolean(true);
        t->FieldByName(QStringLiteral("FIJADO"))->SetAsBoolean(true);
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(t->State(), db::dsInsert);
        t->FieldByName(QStringLiteral("NOCALCULAR"))->SetAsBoolean(false);
        t->FieldByName(QStringLiteral("FIJADO"))->SetAsBoolean(false);
        // Line 1 exists already: the quote's only line.
        t->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(1);
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    // Only the flag conflict is reported; changing the line's number causes no message.
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1);
    EXPECT_EQ(dialogos.Reporter->messages[0],
              "No puede activar al mismo tiempo el botón de no calcular desglose, y el botón de meter importe a "
              "mano. Con que active el de no calcular desglose es suficiente (incluye meter el importe a mano).");
    EXPECT_EQ(lin->State(), db::dsBrowse);
    EXPECT_EQ(lin->FieldByName(QStringLiteral("LINEA"))->AsInteger(), 2);
    // The line that already held number 1 must still be there under its own key, not overwritten
    // by the new one.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd)));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("TIPO"))->AsInteger(), int(dtlNormal));
}

// Saving a new quote line without its series opens the series' browse to
// choose one with the lines table's turn free: while it is open another
// workstation takes the turn to store a line of its own.  Before, the browse
// opened under the turn, and the other workstation waited behind
// "Numeración ocupada" until the user chose.
TEST(LineaEstructuraDemo, AnotherWorkstationStoresALineWhileTheSeriesIsChosen)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    const int total = lin->RecordCount();
    // The other workstation: a process of its own taking the lines table's
    // turn (its retry box, answered Cancel, gives up after a short wait).
    const auto otroTomaElTurno = [lin] {
        talvex_test::ChildProcess otro([lin](const talvex_test::ChildProcess::Channel&) {
            // Answers every retry box with Cancel, so a turn that is held ends in EAbort and the
            // test does not hang.
            class Abandona : public UiHooks::RetryAsker {
            public:
                void Retry(const QString&, const QString&, int) override {}
                bool RetryCancel(const QString&, const QString&, int) override { return false; }
            };
            UiHooks::SetRetryAsker(std::make_shared<Abandona>());
            GeneralTable::Turno_SetEsperaCallada(200);
            try {
                // The turn is held by this object and given back when the block ends, so the child
                // leaves nothing taken behind it.
                const GeneralTable::TTurnoClaves turno(lin, QStringLiteral("Presupuestos"));
            } catch (const EAbort&) {
                return 1;
            }
            return 0;
        });
        return otro.wait() == 0;
    };
    // The series' browse: while it is open, the other workstation; then
    // closed without a choice.
    bool buscado = false, otroTomo = false;
    // Takes the place of the series' browse. It runs while the save is waiting for the choice, the
    // very moment at which the turn must be free. Returning false means that nothing was chosen,
    // so the save stops and the form stays open.
    Global::SetAbrirFichero(Global::fm_Series, [&](General::TTableEditMode) {
        buscado = true;
        otroTomo = otroTomaElTurno();
        return false;
    });
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        // The series is left blank on purpose: that is what makes the save open its browse.
        codigosObligatorios(f.FTabla, false);
        pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Exit, leaving the line unsaved.
        dialogos.Then([](TForm& q) { q.SetModalResult(mrOk); });
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    // The hook refers to locals of this test and must not outlive them.
    Global::SetAbrirFichero(Global::fm_Series, {});
    EXPECT_TRUE(buscado);
    EXPECT_TRUE(otroTomo);
    // No script may be left over: this proves that the exit question was really asked.
    EXPECT_TRUE(dialogos.Runner->Scripts.empty());
    EXPECT_EQ(lin->RecordCount(), total);
}

// Editing a catalogue structure or a quote line that another workstation
// holds waits in the retry box, which names the record as the user knows it
// (before, both were "Línea de estructura"), and the editor then shows what
// the other workstation stored.
TEST(LineaEstructuraDemo, AHeldRecordIsNamedInTheRetryBoxAndReadAfterTheWait)
{
    Entorno entorno;
    // A second set of tables on the same folder plays the other workstation, with record locks of
    // its own.
    TData otro(entorno.Carpeta.Dir.path());
    const TDatosDiario dd = dd_Presupuestos;
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(dd), QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    // A retry box that notes its text, lets the other side finish and then asks to try again.
    // Without the release, answering true would repeat the wait for ever.
    class Espera : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            if (Suelta)
                std::exchange(Suelta, nullptr)();
            return true;
        }
        QStringList Textos;
        std::function<void()> Suelta;
    };
    auto espera = std::make_shared<Espera>();
    // The previous asker is kept and put back at the end, so later tests do not meet this one.
    const auto anterior = UiHooks::SetRetryAsker(espera);
    // Each case pairs the same record as seen by both sides with its key, a text field to change
    // and the message expected. Suya belongs to the other workstation, Mia is the table the editor
    // uses.
    const struct {
        TDatosDiarioLinOEstructura Diario;
        GeneralApollo::TApolloTable2* Suya;
        GeneralApollo::TApolloTable2* Mia;
        QString Tag, Clave;
        const char *Campo, *Texto;
    } casos[] = {
        {ddloe_Estructuras, &otro.Estructu, &entorno.D().Estructu, QStringLiteral("COD"), kFijoMont.leftJustified(15),
         "OBSERVAC", "Registro bloqueado en \"Estructuras\" (\"FIJO-MONT\")"},
        {ddloe_Presupuestos, &otro.Presupu1, Global::Diario_TablaLineas(dd), QStringLiteral("NUM"),
         Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd), "REFERENCIA",
         "Registro bloqueado en \"Presupuestos - lineas\" (\"2026/00002 linea 1\")"},
    };
    for (const auto& c : casos) {
        espera->Textos.clear();
        c.Suya->Abre();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Suya, c.Tag, c.Clave));
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Mia, c.Tag, c.Clave));
        // Edit takes the lock on the other side. The change is left unposted, so the editor finds
        // the record held and has to wait.
        c.Suya->Edit();
        c.Suya->FieldByName(QLatin1String(c.Campo))->SetAsString(QStringLiteral("del otro puesto"));
        // Posting both stores the new text and frees the record. It happens inside the retry box,
        // after the editor has already met the lock.
        espera->Suelta = [&] { c.Suya->Post(); };
        QString leido;
        DialogScope dialogos;
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<Form&>(forma);
            // The editor must have read the record again after the wait: a copy from before the
            // lock would still show the old text.
            leido = f.FTabla->FieldByName(QLatin1String(c.Campo))->AsString().trimmed();
            dialogos.Then([](TForm& q) { QTest::keyClick(&q, Qt::Key_Return); });
            pulsa(f, "Button_Exit");
        });
        EXPECT_FALSE(LE::Abrir(c.Diario, General::rem_Edit, dtlNormal));
        // Exactly one text: the box appeared once, and the second try found the record free.
        EXPECT_EQ(espera->Textos, QStringList{QString::fromUtf8(c.Texto)}) << c.Campo;
        EXPECT_EQ(leido, "del otro puesto") << c.Campo;
    }
    UiHooks::SetRetryAsker(anterior);
}

TEST(LineaEstructuraDemo, NoLinePastTheKeysLastNumber)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(9999);
    lin->Post();
    const int total = lin->RecordCount();
    DialogScope dialogos;
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    // No dialog ran, so the user does not fill in a line that could not be stored.
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{LE::kMsgLineaMaxima});
    EXPECT_EQ(lin->RecordCount(), total);
    EXPECT_EQ(lin->State(), db::dsBrowse);
}

TEST(LineaEstructuraDemo, EntriesRefuseSilentlyOrWithThePermissionMessage)
{
    // Everything but showing catalogue structures (28).
    QString permisos(256, u'S');
    permisos[28] = u'N';
    Entorno entorno(permisos);
    DialogScope dialogos;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Show, dtlNormal));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    // Emptied here, so an empty list after the next calls shows that they refuse without a
    // message.
    dialogos.Reporter->messages.clear();
    // Silent: invoices are not edited, a catalogue add of a materials kind,
    // kinds and modes out of range, a line that is not the header's.
    EXPECT_FALSE(LE::Abrir(ddloe_Facturas, General::rem_Edit, dtlNormal));
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Add, dtlMateriales));
    EXPECT_FALSE(LE::Abrir(ddloe_Unknow, General::rem_Show, dtlNormal));
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::TRecordEditMode(3), dtlNormal));
    const TDatosDiario dd = dd_Presupuestos;
    // The header is placed on one document and the lines table on a line of another. The editor
    // must notice the mismatch and not edit a line under the wrong header.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Global::Diario_TablaCabecera(dd), QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(Global::Diario_TablaLineas(dd), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoNoPendiente, 0, 1, dd)));
    EXPECT_FALSE(LE::Abrir(ddloe_Presupuestos, General::rem_Edit, dtlNormal));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
    // By key: an unknown code, a blank number.
    EXPECT_FALSE(LE::AbrirClave(ddloe_Estructuras, QStringLiteral("NO-EXISTE"), 0, 0));
    // A number of blanks counts as no number and is refused like an unknown code.
    EXPECT_FALSE(LE::AbrirClave(ddloe_Presupuestos, QStringLiteral(" "), 0, 1));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
}

// Opening by key looks at the type of the line it finds. A concept line is handed to the journal's
// own dialog, whose answer becomes the result, and the structure form is not opened.
TEST(LineaEstructuraDemo, ByKeyAConceptLineGoesToTheJournalsEditor)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd)));
    // The demo line is turned into a concept line, and further down into other types, so the same
    // key leads to a different branch each time.
    lin->Edit();
    lin->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(dtlConcepto);
    lin->Post();
    class Dialogos : public LE::TDialogosDiario {
    public:
        bool LineaConceptoVisible(TDatosDiarioLinOEstructura D, General::TRecordEditMode M) override
        {
            Llamadas << QStringLiteral("concepto %1 %2").arg(int(D)).arg(int(M));
            return true;
        }
        bool Descripcion(TDatosDiarioLinOEstructura, bool) override { return false; }
        bool DescuentoPorcentajes(TDatosDiarioCabLinOCliente, bool, const QString&) override { return false; }
        void CostesEImportes(TDatosDiario) override {}
        QStringList Llamadas;
    };
    auto dialogosDiario = std::make_shared<Dialogos>();
    auto anteriores = LE::SetDialogosDiario(dialogosDiario);
    DialogScope dialogos;
    EXPECT_TRUE(LE::AbrirClave(ddloe_Presupuestos, Demo::kPresupuestoPendiente, 0, 1));
    // One call only, with the kind and the mode as numbers.
    EXPECT_EQ(dialogosDiario->Llamadas, QStringList{"concepto 1 0"});
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    // A cut-offcuts line opens nothing.
    lin->Edit();
    lin->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(dtlDespunte);
    lin->Post();
    EXPECT_FALSE(LE::AbrirClave(ddloe_Presupuestos, Demo::kPresupuestoPendiente, 0, 1));
    // With the previous dialogs back in place, the last check runs without the recording hook.
    LE::SetDialogosDiario(anteriores);
    // Without the journal's hook a concept line opens nothing either.
    lin->Edit();
    lin->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(dtlConcepto);
    lin->Post();
    EXPECT_FALSE(LE::AbrirClave(ddloe_Presupuestos, Demo::kPresupuestoPendiente, 0, 1));
}

// A stored structure that cannot be read is replaced in the form by one built from the record's
// measures. On saving the user is asked first, and without agreement the stored bytes and the
// preview must stay exactly as they were.
TEST(LineaEstructuraDemo, AnUnreadableStoredStructureIsKeptUnlessTheUserAgrees)
{
    Entorno entorno;
    TData& d = entorno.D();
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    // The length is given explicitly: one control byte and 28 characters of text.
    const QByteArray basura("\x07garbage that is no structure", 29);
    const QByteArray img = d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
    d.Estructu.Edit();
    d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(basura);
    d.Estructu.Post();
    // Refusing comes first: it leaves the unreadable bytes in the record, which the second round
    // needs in order to be asked again.
    for (const bool acepta : {false, true}) {
        SCOPED_TRACE(acepta);
        DialogScope dialogos;
        QStringList preguntas;
        dialogos.Then([&](TForm& forma) {
            auto& f = static_cast<Form&>(forma);
            // Rebuilt from the record's fields: one opening of the record's measures.
            EXPECT_TRUE(f.FEstructuraIlegible);
            EXPECT_EQ(f.FEstructura->Ancho(), 1000);
            EXPECT_EQ(f.FEstructura->Alto(), 1500);
            dialogos.Then([&](TForm& m) {
                preguntas << m.findChild<QLabel*>(QStringLiteral("Label_Message"))->text();
                // Return agrees to replace the stored structure, Escape keeps it. The save goes on
                // in both cases.
                QTest::keyClick(&m, acepta ? Qt::Key_Return : Qt::Key_Escape);
            });
            pulsa(f, "Button_Save");
        });
        while (dialogos.Runner->Scripts.size() > 1)
            dialogos.Runner->Scripts.pop_back();
        // The result is true even when the replacement is declined, as the rest of the record is
        // saved all the same.
        ASSERT_TRUE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_TRUE(preguntas[0].contains(QStringLiteral("no se pudo leer")));
        const QByteArray ahora = d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
        if (!acepta) {
            EXPECT_EQ(ahora, basura);
            EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes(), img);
        } else {
            TEstructura e;
            // After agreeing, the record holds a readable structure with the height of 1500 taken
            // from its fields, and a preview that is drawn anew.
            EXPECT_TRUE(e.LoadFromBytes(ahora, false, false));
            EXPECT_EQ(e.Alto(), 1500);
            EXPECT_NE(d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes(), img);
        }
    }
}

// In show mode the design and contents tools that change something are off. The wheel must act on
// the view under the mouse even when the keyboard focus is elsewhere.
TEST(LineaEstructuraDemo, ShowModeOffersOnlyShowAndCotasAndTheWheelReachesTheViewUnderTheMouse)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.Paginas->setCurrentWidget(f.Dise_Pagina);
        for (const char* b : {"Dise_Button_Clear", "Dise_Button_Modulos", "Dise_Button_Delete", "Dise_Button_Relleno",
                              "Dise_Button_DivisorH", "Button_Save"})
            EXPECT_FALSE(hijo<TMyButton>(f, b)->isEnabled()) << b;
        pulsa(f, "Dise_Button_Cotas");
        // The same button gives the mode for changing measures when the record is edited; here it
        // only lets them be seen.
        EXPECT_EQ(f.FControlDise->ModoGrafico(), demgDisVerCotas);
        EXPECT_TRUE(hijo<TMyButton>(f, "Dise_Button_Cotas")->Down());
        pulsa(f, "Dise_Button_Show");
        EXPECT_EQ(f.FControlDise->ModoGrafico(), demgDisMostrar);

        // The focus in the tab bar; the wheel over the design view zooms it.
        f.Paginas->setFocus();
        TEstructuraCtrl* c = f.FControlDise;
        c->repaint();
        // If the view had the focus, the zoom below would not show that the wheel was directed by
        // the position of the mouse.
        ASSERT_FALSE(c->hasFocus());
        const float antes = c->Zoom();
        const QPoint centro = c->mapTo(&f, c->rect().center());
        // The event goes to the form's native window, with the position in form coordinates, so it
        // takes the way of a real wheel turn and not a direct call to the view. 120 is one notch.
        QWheelEvent rueda(centro, f.mapToGlobal(centro), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.windowHandle(), &rueda);
        EXPECT_NE(c->Zoom(), antes);

        // Contents: kinds switch; Add is never offered in show mode.
        f.Paginas->setCurrentWidget(f.Cont_Pagina);
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Add")->isEnabled());
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Edit")->isEnabled());
        // Changing the kind is allowed in show mode, but the operation stays on showing, and Add
        // stays off even for accessories, which can be added when editing.
        pulsa(f, "Cont_Ctrl_Button_Accesorios");
        EXPECT_EQ(f.FControlCont->ModoContenido(), demcAccesorios);
        EXPECT_EQ(f.FControlCont->ModoGrafico(), demgConMostrar);
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Add")->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Show, dtlNormal));
    // Only the form itself ran: Escape closes show mode without an exit question.
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// The chosen operation is kept when the kind of contents changes, unless the new kind does not
// allow it. Going from accessories in Add to main profiles must fall back to Edit, in the view and
// in the buttons alike.
TEST(LineaEstructuraDemo, ContentsAddFallsBackToEditForKindsThatCannotBeAdded)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    // The user setting is global, so its value is remembered to compare against and to put back at
    // the end.
    const bool conGrid = Global::Glo_EditEstructuraConGrid;
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.Paginas->setCurrentWidget(f.Cont_Pagina);
        EXPECT_EQ(f.FControlCont->ModoGrafico(), demgConModificar);
        pulsa(f, "Cont_Ctrl_Button_Accesorios");
        pulsa(f, "Cont_Ctrl_Button_Add");
        EXPECT_EQ(f.FControlCont->ModoGrafico(), demgConInsertar);
        EXPECT_TRUE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Add")->Down());
        pulsa(f, "Cont_Ctrl_Button_Perfiles1");
        EXPECT_EQ(f.FControlCont->ModoContenido(), demcPerfiles1);
        EXPECT_EQ(f.FControlCont->ModoGrafico(), demgConModificar);
        EXPECT_TRUE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Edit")->Down());
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Add")->Down());
        EXPECT_FALSE(hijo<TMyButton>(f, "Cont_Ctrl_Button_Add")->isEnabled());
        // The grid toggled; the setting changes only with Save.
        pulsa(f, "Cont_Ctrl_Button_List");
        EXPECT_EQ(f.FVerGridCont, !conGrid);
        EXPECT_EQ(f.Cont_Grid_Panel->isVisible(), !conGrid);
        // Until Save the toggle lives only in the form, so leaving without saving would not change
        // the user's setting.
        EXPECT_EQ(Global::Glo_EditEstructuraConGrid, conGrid);
        pulsa(f, "Button_Save");
    });
    ASSERT_TRUE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    EXPECT_EQ(Global::Glo_EditEstructuraConGrid, !conGrid);
    // Put back so the tests that follow start from the setting they expect.
    Global::Glo_EditEstructuraConGrid = conGrid;
}

// Show mode is enough to lay out the form and lets it close without a question.
TEST(LineaEstructuraDemo, FitsSmallScreens)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    test::ExpectFormsFit({
        {"DiarioPresupuestos_Edit_LineaEstructura_Form",
         [] { LE::Abrir(ddloe_Estructuras, General::rem_Show, dtlNormal); }},
    });
}

// The header has the last word at save. With a single discount in the header, whatever the line
// carries is cleared, both its mode and its percentages, even if the fields were filled in after
// the defaults were set.
TEST(LineaEstructuraDemo, SaveResetsLineDiscountsUnlessTheHeaderLeavesThemToTheLines)
{
    Entorno entorno;
    const TDatosDiario dd = dd_Presupuestos;
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(dd);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(dd);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd)));
    cab->Edit();
    cab->FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcUnicoVisible);
    cab->Post();
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        codigosObligatorios(t, true);
        // One percentage of the single group and two detailed ones are filled in, so clearing only
        // the group of the line's mode would leave something behind.
        t->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosVisibles);
        t->FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(10);
        t->FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(4);
        t->FieldByName(QStringLiteral("PTJDTONOC2"))->SetAsFloat(2);
        pulsa(f, "Button_Save");
    });
    ASSERT_TRUE(LE::Abrir(ddloe_Presupuestos, General::rem_Add, dtlNormal));
    EXPECT_EQ(lin->FieldByName(QStringLiteral("PTJDTOQUEL"))->AsInteger(), int(dpdqlSinDescuento));
    for (const char* c : {"PTJDTOUNI1", "PTJDTOVID1", "PTJDTONOC2"})
        EXPECT_EQ(lin->FieldByName(QLatin1String(c))->AsFloat(), 0) << c;
}

// A width the structure holds with half a millimetre (scaled, 1002,5) is
// one figure wherever the user meets it, halves to even as the record's
// field keeps them: 1002 in the modules dialog, in ANCHO, in "Ancho=" over
// the design and on the drawing's width dimension.  Before, ANCHO and
// "Ancho=" took the half up (1003) beside a dimension and a modules dialog
// reading 1002.
TEST(LineaEstructuraDemo, AHalfMillimetreWidthIsStoredAsTheDrawingLabelsIt)
{
    Entorno entorno;
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    DialogScope dialogos;
    QString enModulos, panel;
    QStringList cotas;
    int ancho = 0;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        f.Paginas->setCurrentWidget(f.Dise_Pagina);
        pulsa(f, "Dise_Button_Clear");
        // The width is set on the structure itself, since every whole-number field on the way
        // would already have rounded the half. 1002.5 lies between 1002 and 1003, and halves to
        // even gives 1002.
        f.FEstructura->SetAnchoAltoSep(1002.5, f.FEstructura->Alto(), f.FEstructura->SepVano());
        // The modules dialog taken as it shows them.
        dialogos.Then([&](TForm& m) {
            enModulos = m.findChild<QLineEdit*>(QStringLiteral("EdAncho0"))->text();
            // Accepting the dialog unchanged writes its width back to the record, and the field
            // and the panel are read only afterwards.
            QTest::keyClick(&m, Qt::Key_Return);
        });
        pulsa(f, "Dise_Button_Modulos");
        ancho = f.FTabla->FieldByName(QStringLiteral("ANCHO"))->AsInteger();
        panel = f.Dise_Panel_X->text();
        // The drawing is calculated again so that the dimension texts below belong to the width
        // the dialog has just set.
        f.FEstructura->CalcularDibujo();
        GraphicObjects::TGraphicObjectsDisplay d;
        TEstructuraADisplay(f.FEstructura.get(), d, demgImprimir, demcPerfiles1, 1);
        // Among the drawn objects only horizontal texts are kept. That leaves out the height's
        // dimension, which is written vertically, so the list must hold the width alone.
        for (int k = 0; k < d.ObjCount(); ++k)
            if (d.Obj(k).ObjType == GraphicObjects::goObjTextAtPoint && !d.Obj(k).Vertical)
                cotas << d.Text(d.Obj(k).iText);
        // Agrees to leave without saving; the values needed were copied into locals before the
        // form closes.
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    EXPECT_EQ(enModulos, QStringLiteral("1002"));
    EXPECT_EQ(ancho, 1002);
    EXPECT_EQ(panel, QStringLiteral("Ancho=1.002"));
    EXPECT_EQ(cotas, QStringList{QStringLiteral("1002")});
}

// Clear and the modules dialog write the new measures into the record being edited at once, not
// only at save. Leaving the form must therefore cancel that edit, and the stored record must come
// back unchanged.
TEST(LineaEstructuraDemo, ClearAndModulesWriteTheMeasuresExitDropsThem)
{
    Entorno entorno;
    TData& d = entorno.D();
    ASSERT_TRUE(entorno.EnEstructura(kFijoMont));
    const QByteArray antes = d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes();
    DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Form&>(forma);
        db::TDataSet* t = f.FTabla;
        f.Paginas->setCurrentWidget(f.Dise_Pagina);
        // Clear: the new structure's single 1000 × 1000 opening, into the record.
        pulsa(f, "Dise_Button_Clear");
        EXPECT_EQ(t->FieldByName(QStringLiteral("ANCHO"))->AsInteger(), 1000);
        EXPECT_EQ(t->FieldByName(QStringLiteral("ALTO"))->AsInteger(), 1000);
        EXPECT_EQ(f.Dise_Panel_Y->text(), "Alto=1.000");
        // The visible page has been redrawn at once, while the contents page is only marked.
        EXPECT_EQ(f.FPaginaOkDise, 0);
        EXPECT_EQ(f.FPaginaOkCont, 2);   // not the active page: refreshed when shown
        // Modules: 600 + 500 side by side, 1000 high: ANCHO 1100.
        dialogos.Then([](TForm& m) {
            m.findChild<QLineEdit*>(QStringLiteral("EdCount"))->setText(QStringLiteral("2"));
            // The number of modules was set from code, so the dialog is told to refresh itself
            // before the second width is filled in.
            static_cast<TDiarioPresupuestos_Edit_LineaEstructura_Modulos_Form&>(m).Refresca();
            m.findChild<QLineEdit*>(QStringLiteral("EdAncho0"))->setText(QStringLiteral("600"));
            m.findChild<QLineEdit*>(QStringLiteral("EdAncho1"))->setText(QStringLiteral("500"));
            QTest::keyClick(&m, Qt::Key_Return);
        });
        pulsa(f, "Dise_Button_Modulos");
        // Two modules side by side add up their widths: 600 + 500 = 1100.
        EXPECT_EQ(t->FieldByName(QStringLiteral("ANCHO"))->AsInteger(), 1100);
        EXPECT_EQ(f.Dise_Panel_X->text(), "Ancho=1.100");
        dialogos.Then([](TForm& m) { QTest::keyClick(&m, Qt::Key_Return); });
        pulsa(f, "Button_Exit");
    });
    EXPECT_FALSE(LE::Abrir(ddloe_Estructuras, General::rem_Edit, dtlNormal));
    // The editor, the modules dialog and the exit question; Clear asks nothing.
    EXPECT_EQ(dialogos.Runner->Runs, 3);
    // Left without saving: the record as it was.
    EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ALTO"))->AsInteger(), 1500);
    // The bytes are compared as well as the height, since a design could change without changing
    // its outer measures.
    EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->AsBytes(), antes);
}
