// The accessories as a new user works them on the demo folder: the white
// hinge made dearer and a quote recalculated with it; a new accessory whose
// finishes are proposed, its picture loaded from a PNG, a DXF and a DWG,
// then left.  Then the protected catalogue articles, the row rights, the
// costs right, the substitutes and offer articles, the once-only proposal.
#include "../../masters_common/MastersTestSupport.h"
#include "../../printouts/PresupuestoDemo.h"
#include "../../controls/FormFitTestSupport.h"
#include "../../controls/drawing/DwgTest_helpers.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/MastersBusiness.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Imagen.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/base/Exceptions.h"
#include "store/Datos_Configuracion.h"

#include <QBuffer>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolTip>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;
using namespace talvex::Datos;

namespace {

constexpr std::initializer_list<int> kDerechosAccesorios = {7, 65, 66, 67, 68, 69, 70, 78, 79, 82};

TMyDbGrid* GridDe(TForm& f) { return test::Find<TMyDbGrid>(f, "Grid"); }
TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
QString Texto(TForm& f, const char* n) { return test::Find<QLabel>(f, n)->text(); }
void Pulsa(TForm& f, const char* n) { QTest::mouseClick(test::Find<QWidget>(f, n), Qt::LeftButton); }

// The rows a grid shows: its visible columns joined by "|".
QStringList Rejilla(TMyDbGrid* g)
{
    QStringList r;
    for (int f = 0; f < g->model()->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                celdas << g->model()->index(f, c).data().toString();
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

QStringList Titulos(TMyDbGrid* g)
{
    QStringList r;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            r << g->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

// The finish rows of an accessory: "finish cost discount" in key order.
QStringList Filas(TData& data, const QString& codigo)
{
    QStringList r;
    db::TApolloTable& t = data.Accesor2AUX;
    const QString clave = General::Str_PadRight(codigo, 13);
    for (bool hay = GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), clave);
         hay && !t.Eof() && GeneralApollo::Apollo_ClaveEs(&t, clave); t.Next())
        r << Campo(t, "ACABADO") + QLatin1Char(' ') + QString::number(t.FieldByName(QStringLiteral("COSTE"))->AsFloat()) +
                 (t.FieldByName(QStringLiteral("HAYDTO"))->AsBoolean() ? QStringLiteral(" D") : QString());
    return r;
}

bool Existe(TData& data, const QString& codigo)
{
    return GeneralApollo::Apollo_Busca(&data.AccesoriAUX, QStringLiteral("COD"), General::Str_PadRight(codigo, 13));
}

// Ticks the finish of a code in the list of finishes.
void Marca(TForm& f, const QString& acabado)
{
    auto* g = test::Find<QTableWidget>(f, "Grid");
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 1)->text().startsWith(General::Str_PadRight(acabado, 4))) {
            g->setCurrentCell(r, 1);
            Pulsa(f, "Button_SelectUnselect");
            return;
        }
    ADD_FAILURE() << "no está el acabado " << acabado.toStdString();
}

// Chooses a file of the open box by name and opens it.
void Elige(TForm& f, const QString& nombre)
{
    auto* lista = test::Find<QTreeWidget>(f, "ListView");
    const auto items = lista->findItems(nombre, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << nombre.toStdString();
    lista->clearSelection();
    lista->setCurrentItem(items.first());
    items.first()->setSelected(true);
    Pulsa(f, "Button_Guardar");
}

QByteArray Png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(Qt::darkBlue));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// What the tests of this file share besides their folder: the masters
// installed, the screen the forms are made for, the accessory pictures in
// a folder of their own.
class Entorno {
public:
    Entorno()
    {
        Maestros::InstalaPlanos();
        MastersBusiness::Instala();
        General::Form_SetDesignSize(1024, 768);
        General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
        FCarpetaImagenes = Datos_Configuracion::Configuracion->Folder_ImgAccesorios;
        Datos_Configuracion::Configuracion->Folder_ImgAccesorios = Imagenes.path();
    }
    ~Entorno()
    {
        Datos_Configuracion::Configuracion->Folder_ImgAccesorios = FCarpetaImagenes;
        Global::SetSeleccionaOpciones({});
        for (int i = 0; i < Global::fm_Cuantos; ++i)
            Global::SetAbrirFichero(Global::TFicheroMaestro(i), {});
        General::Screen_SetWorkAreaOverride(QRect());
    }
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

    QString Imagen(const QString& nombre, const QByteArray& bytes) const
    {
        QFile f(QDir(Imagenes.path()).filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    QTemporaryDir Imagenes;

private:
    QString FCarpetaImagenes;
};

// The program started on a new demo folder, with a user holding the
// accessories' rights.
struct AccesoriosDemo : ::testing::Test {
    printoutstest::CarpetaPrograma p;
    Entorno e;
    test::DialogScope d;
    static inline const QString kNumero = QStringLiteral("2026/00007");

    AccesoriosDemo() { Global::Sesion_Inicia(QStringLiteral("ANA"), QStringLiteral("ANA"), Permisos(kDerechosAccesorios)); }
    TData& data() { return p.D; }

    // One V2H-PR60 in white, calculated as the document editor leaves it.
    void Presupuesto()
    {
        TDatos_DiarioCabecera c;
        p.CabeceraNueva(c, dd_Presupuestos, kNumero, 0, Demo::kClienteParticular, QDate(2026, 3, 5));
        p.GuardaCabecera(c);
        TDatos_DiarioLinea l;
        p.LineaEstructura(l, c, 1, QStringLiteral("V2H-PR60"), 1);
        p.GuardaLinea(l);
        p.Calcula(dd_Presupuestos, kNumero);
    }
    std::unique_ptr<TDatos_DiarioLinea> Linea()
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(dd_Presupuestos);
        t->Refresh();
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kNumero, 0, 1, dd_Presupuestos)));
        auto l = std::make_unique<TDatos_DiarioLinea>();
        l->Load(t, dd_Presupuestos, true, false, false, false);
        return l;
    }
};

// A copy of the demo folder with a user of chosen rights.
struct Accesorios : ::testing::Test {
    Carpeta c;
    Entorno e;
    test::DialogScope d;
    Accesorios() { c.Entra(QStringLiteral("ANA"), Permisos(kDerechosAccesorios)); }
    TData& data() { return *c.data; }
};

} // namespace

// The demo quote's window V2H-PR60 (1200 x 1200 in white) hangs each of its
// two sashes on two BIS-PR hinges: 4 hinges, bought from the hardware
// supplier whose accessories the configuration's supplier conditions
// discount by 8 % (x 0,92):
//   before: 4 x 3,500 x 0,92 = 12,880
//   after:  4 x 4,000 x 0,92 = 14,720, that is 1,840 more.
// The line's accessories (BIS 12,88 + MAN 11,04 + ESC-H 5,40 + ESC-M 3,06 +
// JUN-HC 3,55968 + JUN-INT 6,392 m x 0,36 = 2,30112: 38,2408) become 40,0808,
// and its cost (profiles 99,290808 + accessories 38,2408 + glass 33,111936 +
// labour 57 + trim 7,94326464 = 235,58680864; the figures of the demo check,
// tests/printouts/offers/OfertaCliente_Demo_test.cpp) becomes 237,42680864:
// the hinges' rise and nothing else.  The line keeps them to three decimals:
// 38,241 and 40,081, 235,587 and 237,427.
TEST_F(AccesoriosDemo, ANewUserRaisesTheHingesCostAndAddsAnAccessoryWithItsPicture)
{
    Presupuesto();
    const auto antes = Linea();
    // The line keeps its figures to three decimals.
    EXPECT_NEAR(antes->FTotCosCat[Documento::catAcc], 38.241, 1e-9);
    EXPECT_NEAR(antes->FTotCos, 235.587, 1e-9);

    const QByteArray png = Png(40, 30);
    e.Imagen(QStringLiteral("BIS-NEW.PNG"), png);
    e.Imagen(QStringLiteral("BIS-NEW.DXF"), QByteArray::fromStdString(dwgtest::Dxf().rect(0, 0, 400, 300).text()));
    e.Imagen(QStringLiteral("PLANO.DWG"), QByteArray("AC1018") + QByteArray(64, 'x'));

    QStringList filasAntes, filasDespues, filasNuevas, titulosFila, imagenes;
    QString tituloFila, panCodigo, panAcabado, costeFila, tituloLista, tituloCaja, preseleccion, mensajeDwg;
    bool descuento = false, existeAlEntrar = false, existeAntes = true;
    int dibujo = 0;
    // 1. The browse from the menu.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(),
                  QStringLiteral("Fichero de accesorios (ordenado por código)"));
        TMyDbGrid* g = GridDe(f);
        Teclea(g, QStringLiteral("BIS-PR"));
        EXPECT_EQ(Campo(data().Accesori, "CODIGO"), QStringLiteral("BIS-PR"));
        QTest::keyClick(g, Qt::Key_Return);   // 2, 3
        QTest::keyClick(g, Qt::Key_Insert);   // 4 to 9
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // 2. BIS-PR: the white row from 3,5 to 4.
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificando accesorio"));
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), Demo::kProveedorHerrajes);
        EXPECT_EQ(Texto(f, "PanProveedor"), QStringLiteral("Herrajes y Persianas Málaga, S.L."));
        TMyDbGrid* g = GridDe(f);
        ASSERT_TRUE(g->Active());
        titulosFila = Titulos(g);
        filasAntes = Rejilla(g);
        g->setFocus();
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_Return);
        filasDespues = Rejilla(g);
        Pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // 3. The row form.
    d.Then([&](TForm& f) {
        tituloFila = f.windowTitle();
        panCodigo = Texto(f, "PanCodigo");
        panAcabado = Texto(f, "PanAcabado");
        EXPECT_TRUE(Edit(f, "EdAcabado")->isReadOnly());
        costeFila = Edit(f, "EdCoste")->text();
        descuento = test::Find<TMyDBCheckBox>(f, "EdHayDto")->Checked();
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCoste"), QStringLiteral("4")));
        Pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    // 4. BIS-NEW: the defaults, supplier "4", Tab into the grid.
    d.Then([&](TForm& f) {
        auto& form = static_cast<TFichero_Edit_Form&>(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo accesorio"));
        db::TDataSet& t = data().Accesori;
        EXPECT_EQ(Campo(t, "PROVEEDOR"), QStringLiteral("000000000"));
        EXPECT_EQ(Campo(t, "REAGRUPAMI"), QStringLiteral("AVAR"));
        EXPECT_EQ(t.FieldByName(QStringLiteral("TIPO"))->AsInteger(), int(Datos::datVarios));
        EXPECT_EQ(t.FieldByName(QStringLiteral("ESTADO"))->AsInteger(), int(Datos::daeOk));
        EXPECT_EQ(t.FieldByName(QStringLiteral("UNIDAD"))->AsInteger(), int(Datos::dauUnidades));
        EXPECT_FALSE(t.FieldByName(QStringLiteral("MICROVENTI"))->AsBoolean());
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("bis-new")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Bisagra de prueba")));
        EXPECT_TRUE(Edit(f, "EdObservac")->hasFocus());
        QTest::keyClick(Edit(f, "EdObservac"), Qt::Key_Tab);
        EXPECT_TRUE(Edit(f, "EdProveedor")->hasFocus());
        Edit(f, "EdProveedor")->selectAll();
        Teclea(Edit(f, "EdProveedor"), QStringLiteral("4"));
        existeAntes = Existe(data(), QStringLiteral("BIS-NEW"));
        TMyDbGrid* g = GridDe(f);
        // Tab by Tab: the list of finishes takes the activation on the way.
        for (int i = 0; i < 20 && f.focusWidget() != g; ++i) {
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            QApplication::setActiveWindow(&f);
            QApplication::processEvents();
        }
        ASSERT_EQ(f.focusWidget(), g);
        // Stored on entering, the two finishes ticked proposed at 0 with the discount.
        existeAlEntrar = Existe(data(), QStringLiteral("BIS-NEW"));
        EXPECT_TRUE(form.FAddedAcabados);
        filasNuevas = Rejilla(g);
        // Out and in again: nothing more is proposed.
        const int vistas = d.Runner->Runs;
        Edit(f, "EdObservac")->setFocus();
        g->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d.Runner->Runs, vistas);
        EXPECT_EQ(Rejilla(g).size(), 2);

        // The picture: the PNG, then the DXF, then a DWG refused; Delete.
        db::TField* img = t.FieldByName(QStringLiteral("IMG"));
        auto* imagen = test::Find<TMyImage>(f, "EdImagen");
        Pulsa(f, "Imagen_Button_Add");
        imagenes << QString::number(imagen->Picture().Width());
        EXPECT_EQ(img->AsBytes(), png);
        Pulsa(f, "Imagen_Button_Add");
        const QImage bmp = QImage::fromData(img->AsBytes(), "BMP");
        imagenes << QStringLiteral("%1x%2").arg(bmp.width()).arg(bmp.height());
        dibujo = int(img->BlobSize());
        Pulsa(f, "Imagen_Button_Add");
        EXPECT_EQ(int(img->BlobSize()), dibujo);
        Pulsa(f, "Imagen_Button_Delete");
        EXPECT_EQ(img->BlobSize(), 0);
        EXPECT_TRUE(imagen->Picture().Empty());
        Pulsa(f, "Button_Exit");
        EXPECT_EQ(f.ModalResult(), mrCancel);
    });
    // 5. The finishes to propose: white and silver.
    d.Then([&](TForm& f) {
        tituloLista = f.windowTitle();
        Marca(f, Demo::kAcabadoBlanco);
        Marca(f, Demo::kAcabadoPlata);
        Pulsa(f, "Button_Aceptar");
    });
    // 6. The open box: the code's own drawing comes chosen; the PNG is taken.
    d.Then([&](TForm& f) {
        tituloCaja = f.windowTitle();
        preseleccion = Texto(f, "Panel_File");
        Elige(f, QStringLiteral("BIS-NEW.PNG"));
    });
    // 7. The drawing.
    d.Then([&](TForm& f) { Elige(f, QStringLiteral("BIS-NEW.DXF")); });
    // 8, 9. A DWG drawing and its message.
    d.Then([&](TForm& f) { Elige(f, QStringLiteral("PLANO.DWG")); });
    EsperaMensaje(d, &mensajeDwg);

    EXPECT_FALSE(Fichero_Accesorios::Abrir(General::tem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(d.Runner->Runs, 9);
    EXPECT_TRUE(d.Runner->Scripts.empty());

    // BIS-PR: four finishes; white from 3,500 to 4,000.
    EXPECT_EQ(titulosFila, (QStringList{"Acab", "Coste", "D"}));
    ASSERT_EQ(filasAntes.size(), 4);
    EXPECT_EQ(filasAntes.first(), QStringLiteral("BL|3,500| "));
    EXPECT_EQ(filasDespues.first(), QStringLiteral("BL|4,000| "));
    EXPECT_EQ(filasDespues.mid(1), filasAntes.mid(1));
    EXPECT_EQ(tituloFila, QStringLiteral("Modificando acabado de accesorio"));
    EXPECT_EQ(panCodigo, QStringLiteral("Bisagra de dos palas"));
    EXPECT_EQ(panAcabado, QStringLiteral("Lacado blanco"));
    EXPECT_EQ(costeFila, QStringLiteral("3,500"));
    EXPECT_TRUE(descuento);
    EXPECT_EQ(Filas(data(), QStringLiteral("BIS-PR")).first(), QStringLiteral("BL 4 D"));

    // BIS-NEW: stored on entering its rows, given the two finishes, then gone.
    EXPECT_FALSE(existeAntes);
    EXPECT_TRUE(existeAlEntrar);
    EXPECT_EQ(tituloLista, QStringLiteral("Selecione los acabados"));
    EXPECT_EQ(filasNuevas, (QStringList{"BL|0,000| ", "PL|0,000| "}));
    EXPECT_EQ(tituloCaja, QStringLiteral("Cargar imagen de accesorio"));
    EXPECT_EQ(preseleccion, QStringLiteral("BIS-NEW.DXF"));
    EXPECT_EQ(imagenes, (QStringList{"40", "400x300"}));
    EXPECT_EQ(mensajeDwg, DwgDraw::DwgFormatMessage());
    EXPECT_FALSE(Existe(data(), QStringLiteral("BIS-NEW")));
    EXPECT_TRUE(Filas(data(), QStringLiteral("BIS-NEW")).isEmpty());
    EXPECT_TRUE(QDir(Global::CarpetaTemp()).entryList({QStringLiteral("TMP*")}, QDir::Files).isEmpty());

    // The quote recalculated: the hinges' 1,84 and nothing else.
    p.Calcula(dd_Presupuestos, kNumero);
    const auto despues = Linea();
    EXPECT_NEAR(despues->FTotCosCat[Documento::catAcc], 40.081, 1e-9);
    EXPECT_NEAR(despues->FTotCos, 237.427, 1e-9);
    EXPECT_NEAR(despues->FTotCos - antes->FTotCos, 4 * (4.0 - 3.5) * 0.92, 1e-9);
    EXPECT_DOUBLE_EQ(despues->FTotCosCat[Documento::catPer], antes->FTotCosCat[Documento::catPer]);
}

// An accessory of the catalogue's supplier: the browse shows it, copies it,
// gives it a new code and deletes it; only changing it is refused, with the
// message, before any form opens.
TEST_F(Accesorios, AProtectedArticleIsShownCopiedRenamedAndDeletedButNeverChanged)
{
    // A copy of a hinge, with its rows: the demo's own are named by its
    // structures, which keep their code.
    Maestro_Copiar(Maestro_Accesorios(), QStringLiteral("BIS-PR"), QStringLiteral("BIS-LIB"));
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-LIB"), 13));
    data().Accesori.Edit();
    data().Accesori.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QStringLiteral("000000001"));
    data().Accesori.Post();
    QString hintCopia, mostrado, pregunta;
    d.Then([&](TForm& f) {
        hintCopia = test::Find<QToolButton>(f, "Button_UserF3")->toolTip();
        TMyDbGrid* g = GridDe(f);
        Teclea(g, QStringLiteral("BIS-LIB"));
        QTest::keyClick(g, Qt::Key_Return);   // refused: no form
        QTest::keyClick(g, Qt::Key_Space);    // 2
        QTest::keyClick(g, Qt::Key_F3);       // 3: BIS-PR2
        ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-LIB"), 13));
        QTest::keyClick(g, Qt::Key_F4);       // 4: BIS-PR3
        ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-LIB2"), 13));
        QTest::keyClick(g, Qt::Key_Delete);   // 5: the copy BIS-PR2 goes
        QTest::keyClick(g, Qt::Key_Escape);
    });
    d.Then([&](TForm& f) {
        mostrado = f.windowTitle();
        f.SetModalResult(mrCancel);
    });
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copiar accesorio"));
        QTest::keyClicks(test::Find<QLineEdit>(f, "EdCodigoA"), QStringLiteral("BIS-LIB2"));
        QTest::keyClick(test::Find<QLineEdit>(f, "EdCodigoA"), Qt::Key_Return);
    });
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Renombrar accesorio"));
        QTest::keyClicks(test::Find<QLineEdit>(f, "EdCodigoA"), QStringLiteral("BIS-LIB3"));
        QTest::keyClick(test::Find<QLineEdit>(f, "EdCodigoA"), Qt::Key_Return);
    });
    Responde(d, true, &pregunta);
    EXPECT_FALSE(Fichero_Accesorios::Abrir(General::tem_Edit));
    EXPECT_EQ(d.Reporter->messages, QStringList{QStringLiteral("No puede modificar un accesorio de KORVA")});
    EXPECT_EQ(d.Runner->Runs, 5);
    EXPECT_EQ(hintCopia, QStringLiteral("Pulse para hacer una copia del accesorio (<F3>)"));
    EXPECT_EQ(mostrado, QStringLiteral("Mostrando accesorio"));
    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de borrar el registro ?"));
    EXPECT_FALSE(Existe(data(), QStringLiteral("BIS-LIB")));
    EXPECT_FALSE(Existe(data(), QStringLiteral("BIS-LIB2")));
    EXPECT_TRUE(Filas(data(), QStringLiteral("BIS-LIB2")).isEmpty());
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-LIB3"), 13));
    EXPECT_EQ(Campo(data().Accesori, "PROVEEDOR"), QStringLiteral("000000001"));
    EXPECT_EQ(Filas(data(), QStringLiteral("BIS-LIB3")).size(), 4);

    // Any other supplier's accessory is changed as usual; the entry checks
    // the protection itself, whoever calls it.
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-LIB3"), 13));
    d.Reporter->messages.clear();
    EXPECT_FALSE(Fichero_Accesorios_Edit::Abrir(General::rem_Edit));
    EXPECT_EQ(d.Reporter->messages.size(), 1);
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("MAN-PR"), 13));
    d.Then([](TForm& f) { Pulsa(f, "Button_Save"); });
    EXPECT_TRUE(Fichero_Accesorios_Edit::Abrir(General::rem_Edit));
    EXPECT_EQ(d.Reporter->messages.size(), 1);
}

TEST_F(Accesorios, RowsNeedTheirOwnRightsButNotToBeDeleted)
{
    struct Caso {
        std::initializer_list<int> derechos;
        General::TRecordEditMode modo;
        bool abre;
    };
    // The accessory's own rights (65 to 70) give no row.
    const Caso casos[] = {
        {{65, 66, 67, 68, 69, 70}, General::rem_Show, false}, {{65, 66, 67, 68, 69, 70}, General::rem_Edit, false},
        {{65, 66, 67, 68, 69, 70}, General::rem_Add, false},  {{65, 82}, General::rem_Show, true},
        {{65, 82}, General::rem_Edit, false},                 {{65, 79}, General::rem_Edit, true},
        {{65, 79}, General::rem_Add, false},                  {{65, 78}, General::rem_Add, true},
        {{65, 78}, General::rem_Show, false},
    };
    for (const Caso& caso : casos) {
        c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
        ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
        ASSERT_TRUE(Busca(data().Accesor2, QStringLiteral("BIS-PR"), 13));
        d.Reporter->messages.clear();
        const int antes = d.Runner->Runs;
        d.Then([](TForm& f) { f.SetModalResult(mrCancel); });
        Fichero_Accesorios_Edit_EditAcabado::Abrir(caso.modo);
        EXPECT_EQ(d.Runner->Runs - antes, caso.abre ? 1 : 0) << int(caso.modo);
        EXPECT_EQ(d.Reporter->messages, caso.abre ? QStringList{} : QStringList{"No tiene permiso para la operación."})
            << int(caso.modo);
        d.Runner->Scripts.clear();
        EXPECT_EQ(data().Accesor2.State(), db::dsBrowse);
    }
    // Deleting a row asks, and needs no right of the rows.
    c.Entra(QStringLiteral("ANA"), Permisos({65, 67, 68}));
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    QString pregunta;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = GridDe(f);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(g->model()->rowCount(), 3);
        Pulsa(f, "Button_Save");
    });
    Responde(d, true, &pregunta);
    d.Reporter->messages.clear();
    EXPECT_TRUE(Fichero_Accesorios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de borrar el registro ?"));
    EXPECT_EQ(Filas(data(), QStringLiteral("BIS-PR")).size(), 3);
}

// A row added with the row form starts with the discount cleared; a finish
// already there is refused with its message.
TEST_F(Accesorios, ARowAddedByHandStartsWithoutTheDiscount)
{
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("SILICONA"), 13));
    ASSERT_EQ(Filas(data(), QStringLiteral("SILICONA")), QStringList{"BL 4.2 D"});
    QString mensaje;
    bool marcaInicial = true;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo acabado de accesorio"));
        marcaInicial = test::Find<TMyDBCheckBox>(f, "EdHayDto")->Checked();
        Teclea(Edit(f, "EdAcabado"), Demo::kAcabadoBlanco);
        Pulsa(f, "Button_Save");
        EXPECT_EQ(f.ModalResult(), mrNone);
        mensaje = d.Reporter->messages.value(0);
        Edit(f, "EdAcabado")->selectAll();
        Teclea(Edit(f, "EdAcabado"), Demo::kAcabadoNegro);
        QTest::keyClick(Edit(f, "EdAcabado"), Qt::Key_Tab);
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCoste"), QStringLiteral("4,8")));
        Pulsa(f, "Button_Save");
    });
    EXPECT_TRUE(Fichero_Accesorios_Edit_EditAcabado::Abrir(General::rem_Add));
    EXPECT_FALSE(marcaInicial);
    EXPECT_EQ(mensaje, QStringLiteral("Ya existe otro acabado del accesorio con este código de acabado"));
    EXPECT_EQ(Filas(data(), QStringLiteral("SILICONA")), (QStringList{"BL 4.2 D", "NG 4.8"}));
}

TEST_F(Accesorios, WithoutTheCostsRightOnlyTheFinishIsSeen)
{
    c.Entra(QStringLiteral("ANA"), Permisos({65, 70, 82}));
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    QStringList vistas;
    bool costesFila = true;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = GridDe(f);
        vistas = Titulos(g);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Space);
        f.SetModalResult(mrCancel);
    });
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mostrando acabado de accesorio"));
        costesFila = Edit(f, "EdCoste")->isVisibleTo(&f) || test::Find<QWidget>(f, "EdHayDto")->isVisibleTo(&f) ||
                     f.findChild<QLabel*>(QStringLiteral("LabCoste"))->isVisibleTo(&f);
        f.SetModalResult(mrCancel);
    });
    Fichero_Accesorios_Edit::Abrir(General::rem_Show);
    EXPECT_EQ(vistas, QStringList{"Acab"});
    EXPECT_FALSE(costesFila);
    EXPECT_EQ(d.Runner->Runs, 2);
}

// Substitutes and offer articles: a blank one passes, an unknown one keeps
// the focus on its own edit and opens nothing, a known one shows its name.
TEST_F(Accesorios, SubstitutesAndOffersNeedOnlyToExist)
{
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    struct Caso {
        const char* edit;
        const char* panel;   // "": none
        const char* texto;
        bool tomado;
        const char* nombre;
    };
    const Caso casos[] = {
        {"EdOfertUdCo2", "PanOfertUdCo2", "NO-EXISTE", false, ""},
        {"EdOfertUdCo2", "PanOfertUdCo2", "man-pr", true, "Maneta con cremona"},
        {"EdOfertUdCo1", "PanOfertUdCo1", "NADA", false, ""},
        {"EdOfertPaCod", "PanOfertPaCod", "BIS-FRA", true, "Bisagra de contraventana"},
        {"EdCodigoNue", "PanCodigoNue", "XX", false, ""},
        {"EdCodigoNue", "PanCodigoNue", "BIS-FRA", true, "Bisagra de contraventana"},
        {"EdCodigoNueI", "", "YY", false, ""},
        {"EdCodigoNueI", "", "", true, ""},
        // Counts are never negative.
        {"EdOfertPaUds", "", "-1", false, ""},
        {"EdOfertPaUds", "", "12", true, ""},
    };
    int vistas = 0;
    d.Then([&](TForm& f) {
        vistas = d.Runner->Runs;
        for (const Caso& c : casos) {
            EXPECT_EQ(TecleaYSale(Edit(f, c.edit), QString::fromUtf8(c.texto)), c.tomado) << c.edit << " " << c.texto;
            if (*c.panel) {
                EXPECT_EQ(Texto(f, c.panel), QString::fromUtf8(c.nombre)) << c.edit << " " << c.texto;
            }
            if (!c.tomado) {
                // Mended before the next one.
                Edit(f, c.edit)->selectAll();
                QTest::keyClick(Edit(f, c.edit), Qt::Key_Delete);
                QTest::keyClick(Edit(f, c.edit), Qt::Key_Tab);
            }
        }
        vistas = d.Runner->Runs - vistas;
        Pulsa(f, "Button_Save");
    });
    EXPECT_TRUE(Fichero_Accesorios_Edit::Abrir(General::rem_Edit));
    EXPECT_EQ(vistas, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    EXPECT_EQ(Campo(data().Accesori, "OFERTUDCO2"), QStringLiteral("MAN-PR"));
    EXPECT_EQ(Campo(data().Accesori, "OFERTPACOD"), QStringLiteral("BIS-FRA"));
    EXPECT_EQ(Campo(data().Accesori, "CODIGONUE"), QStringLiteral("BIS-FRA"));
    EXPECT_EQ(Campo(data().Accesori, "CODIGONUEI"), QString());
    EXPECT_EQ(data().Accesori.FieldByName(QStringLiteral("OFERTPAUDS"))->AsInteger(), 12);
    // Where BIS-FRA is used now: the accessories that name it (as substitute
    // and offer), and the demo's inner shutter, whose blob lists it.
    const TMaestro_Usos usos = Maestro_BuscaUsos(Maestro_Accesorios(), QStringLiteral("BIS-FRA"));
    EXPECT_EQ(usos.Otros, QStringList{"Accesorios"});
    EXPECT_EQ(usos.Documentos, QStringList{"Fraileros"});
}

// A new accessory whose code already has rows (left by an old one) gets no
// proposal; the rows it has are its own.
TEST_F(Accesorios, NoFinishesAreProposedToACodeThatHasRows)
{
    GeneralApollo::TApolloTable2& filas = data().Accesor2;
    filas.Append();
    filas.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("HUERFANO"));
    filas.FieldByName(QStringLiteral("ACABADO"))->SetAsString(Demo::kAcabadoNegro);
    filas.FieldByName(QStringLiteral("COSTE"))->SetAsFloat(2);
    filas.Post();
    QStringList vistas;
    int dialogos = -1;
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("HUERFANO"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Accesorio con filas"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("2"));
        const int antes = d.Runner->Runs;
        GridDe(f)->setFocus();
        QApplication::processEvents();
        dialogos = d.Runner->Runs - antes;
        vistas = Rejilla(GridDe(f));
        Pulsa(f, "Button_Save");
    });
    EXPECT_TRUE(Fichero_Accesorios_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(vistas, QStringList{"NG|2,000|N"});
    EXPECT_EQ(Filas(data(), QStringLiteral("HUERFANO")), QStringList{"NG 2"});
}

TEST_F(Accesorios, ShownByCodeForTheReports)
{
    QString titulo;
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Accesorios_Edit::AbrirCodigo(QStringLiteral("man-pr")));
    EXPECT_EQ(titulo, QString());   // a code is sought as it is written
    EXPECT_FALSE(Fichero_Accesorios_Edit::AbrirCodigo(QStringLiteral("NO-EXISTE")));
    EXPECT_FALSE(Fichero_Accesorios_Edit::AbrirCodigo(QStringLiteral("  ")));
    EXPECT_EQ(d.Runner->Runs, 0);
    EXPECT_FALSE(Fichero_Accesorios_Edit::AbrirCodigo(QStringLiteral("MAN-PR")));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando accesorio"));
    EXPECT_EQ(Campo(data().Accesori, "CODIGO"), QStringLiteral("MAN-PR"));
}

TEST_F(Accesorios, TheFormsFitTheScreen)
{
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("BIS-PR"), 13));
    ASSERT_TRUE(Busca(data().Accesor2, QStringLiteral("BIS-PR"), 13));
    test::ExpectFormsFit({
        {"Fichero_Accesorios_Form", [] { Fichero_Accesorios::Abrir(General::tem_Edit); }},
        {"Fichero_Accesorios_Edit_Form", [] { Fichero_Accesorios_Edit::Abrir(General::rem_Edit); }},
        {"Fichero_Accesorios_Edit_EditAcabado_Form",
         [] { Fichero_Accesorios_Edit_EditAcabado::Abrir(General::rem_Edit); }},
    });
}

// The proposed rows go in together or not at all: a row refused half-way
// (another workstation holding the table) leaves none, and the accessory
// stays as it was stored.
TEST_F(Accesorios, AProposalThatFailsHalfWayLeavesNoRow)
{
    int filas = -1;
    d.Then([&](TForm& f) {
        TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("MEDIO"));
        TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Propuesta a medias"));
        TecleaYSale(Edit(f, "EdProveedor"), QStringLiteral("2"));
        // The second row cannot be written.
        int escritas = 0;
        data().Accesor2.SetBeforePost([&escritas](db::TDataSet*) {
            if (++escritas == 2)
                throw talvex::EMessageAbort(QStringLiteral("No se puede escribir la fila"));
        });
        GridDe(f)->setFocus();
        QApplication::processEvents();
        filas = GridDe(f)->model()->rowCount();
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
    });
    d.Then([](TForm& f) {
        Marca(f, Demo::kAcabadoBlanco);
        Marca(f, Demo::kAcabadoNegro);
        Marca(f, Demo::kAcabadoPlata);
        Pulsa(f, "Button_Aceptar");
    });
    EXPECT_TRUE(Fichero_Accesorios_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No se puede escribir la fila"});
    EXPECT_EQ(filas, 0);
    EXPECT_TRUE(Filas(data(), QStringLiteral("MEDIO")).isEmpty());
    EXPECT_TRUE(Existe(data(), QStringLiteral("MEDIO")));
}

// A cost wider than its column (N 7.3) is refused on its box, saying why with
// its label and the numbers as the boxes show them; the row keeps what it had.
TEST_F(Accesorios, ACostTooWideForItsColumnIsRefusedSayingWhy)
{
    ASSERT_TRUE(Busca(data().Accesori, QStringLiteral("SILICONA"), 13));
    QString motivo, motivoTexto;
    bool tomado = true, tomadoTexto = true;
    d.Then([&](TForm& f) {
        Teclea(Edit(f, "EdAcabado"), Demo::kAcabadoNegro);
        QTest::keyClick(Edit(f, "EdAcabado"), Qt::Key_Tab);
        tomado = TecleaYSale(Edit(f, "EdCoste"), QStringLiteral("1.234,5"));
        motivo = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        tomadoTexto = TecleaYSale(Edit(f, "EdCoste"), QStringLiteral("1,2,3"));
        motivoTexto = QToolTip::isVisible() ? QToolTip::text() : QString();
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCoste"), QStringLiteral("999,999")));
        Pulsa(f, "Button_Save");
    });
    EXPECT_TRUE(Fichero_Accesorios_Edit_EditAcabado::Abrir(General::rem_Add));
    EXPECT_FALSE(tomado);
    EXPECT_FALSE(tomadoTexto);
    EXPECT_EQ(motivo, QStringLiteral("«Coste» tiene que estar entre -99,999 y 999,999."));
    EXPECT_EQ(motivoTexto, QStringLiteral("«Coste»: escriba un número entre -99,999 y 999,999 («1,2,3» no lo es)."));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join(u'|').toStdString();
    EXPECT_EQ(Filas(data(), QStringLiteral("SILICONA")), (QStringList{"BL 4.2 D", "NG 999.999"}));
}
