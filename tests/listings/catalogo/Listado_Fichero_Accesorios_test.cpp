// The accessory listing on the demo folder: the filters on type, state,
// unit, offer and new code; the finish costs from ACCESOR2 (the accessory
// written once, before its first accepted finish; 12 as 12,000, 0 blank);
// the picture cards six across; the finish filter hidden and kept for the
// other kinds; costs with right 7 only.
#include "ListadosTestSupport.h"

#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "report/PreparedPages.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <set>

namespace {

using namespace listadostest;
using namespace talvex::Listado_Fichero_Accesorios;

// Runs the accessory listing to a PDF on the demo folder and checks it at three levels: the rows
// kept by the form, the items on its prepared pages and the text read back from the file. Most
// tests go through Lista, which sets the parameters, lists and hands back the form; the row
// filters are also tried directly, without a report, and the options window is driven by scripts.
// Records that a test adds have codes starting with Z, so a filter on the code can separate them
// from the demo's own.
class ListadoAccesorios : public ListadoTest {
protected:
    using Ajuste = std::function<void(TListado_Fichero_Accesorios_Parametros&)>;
    // Ok is the result expected from Listar, so a test can also ask for a refusal. The form is
    // returned still holding its rows, title and prepared pages for the caller to inspect.
    FormPtr<TListado_Fichero_Accesorios_Form> Lista(int Listado, const Ajuste& Ajusta = {}, bool Ok = true)
    {
        auto f = Form_Create<TListado_Fichero_Accesorios_Form>();
        f->FParametrosAccesorios.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosAccesorios.Listado = Listado;
        // Asks the form to keep the rows it lists; the tests read them from FFilasMaster and
        // FFilasDetalle.
        f->FGuardarFilas = true;
        // Applied last before listing, so a test's changes override the defaults set above.
        if (Ajusta)
            Ajusta(f->FParametrosAccesorios);
        EXPECT_EQ(f->Listar(), Ok);
        return f;
    }
    // The file name is the same for the different kinds of listing, so a test must read the text
    // before it lists again.
    QString Texto() const { return TextoPdf(QStringLiteral("Listado - fichero de accesorios")); }
    // A row that lacks the field gives an empty string, because QVariantMap::value returns an
    // invalid variant for a missing key; the result keeps one entry for each row.
    static QStringList Campo(const QList<QVariantMap>& filas, const char* campo)
    {
        QStringList r;
        for (const auto& f : filas)
            r << f.value(QLatin1String(campo)).toString();
        return r;
    }
};

// Ordered by name, "escuadra" comes before "Ángulo de unión" no more: the
// names come in alphabetical order.
TEST_F(ListadoAccesorios, PorNombreEnOrdenAlfabetico)
{
    // The codes run from ZZ-1 for "escuadra" to ZZ-4 for "acero", so the order by code differs
    // from the order by name that is expected below.
    int i = 0;
    for (const char* n : {"escuadra", "Ángulo de unión", "Ñandú", "acero"})
        Demo::Alta(p.D.Accesori, {{"CODIGO", QStringLiteral("ZZ-%1").arg(++i)}, {"NOMBRE", QString::fromUtf8(n)},
                                  {"ESTADO", 3}});
    auto f = Lista(laNormal, [](auto& p) {
        p.FilAccesorio->SetTexto(QStringLiteral("ZZ-1 .. ZZ-9"));
        p.Orden = 1;
    });
    // A plain comparison of character codes would put "Ángulo" after "escuadra", since Á lies
    // beyond the unaccented letters; the expected order files it under A.
    EXPECT_EQ(Campo(f->FFilasMaster, "NOMBRE"),
              QStringList({"acero", QString::fromUtf8("Ángulo de unión"), "escuadra", QString::fromUtf8("Ñandú")}));
}

// The demo's thirteen accessories (src/demo/Demo_Catalogo.cpp).
TEST_F(ListadoAccesorios, NormalConLosDelDemo)
{
    auto f = Lista(laNormal);
    EXPECT_EQ(Campo(f->FFilasMaster, "CODIGO"),
              QStringList({"BIS-FRA", "BIS-PR", "CIERRE-CR", "ESC-H", "ESC-M", "FELPUDO", "JUN-HC", "JUN-INT", "MAN-PR",
                           "RUEDA", "SILICONA", "TAPA-L", "UNION-T"}));
    const QString texto = Texto();
    // The columns are matched with \s+ because only the order of the texts matters here, not the
    // width of the gaps between them.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("MAN-PR\\s+Maneta con cremona\\s+OK"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+13\\b"))));
}

// Calls PasaFiltros on a row built by hand, so each case exercises one filter without preparing a
// report.
TEST_F(ListadoAccesorios, FiltrosDeLaFila)
{
    TListado_Fichero_Accesorios_Parametros p;
    Listados::Parametros_Crea(p);
    // Every case starts from this row: supplier 000000004, regrouping HERR, and neither an
    // equivalent on offer nor a new code.
    const TFilaAccesorio base{"MAN-PR", "000000004", "HERR", "", "", 3, 3, 1};
    // For FilOferta and FilCodigoNuevo, 1 asks for rows that have the code and 2 for rows without
    // it. An offer code of two blanks counts as having none, so it fails with FilOferta = 1.
    const struct {
        const char* Caso;
        std::function<void(TListado_Fichero_Accesorios_Parametros&, TFilaAccesorio&)> Pon;
        bool Pasa;
    } casos[] = {
        {"sin filtros", [](auto&, auto&) {}, true},
        {"tipo igual", [](auto& p, auto&) { p.FilTipo = 3; }, true},
        {"tipo distinto", [](auto& p, auto&) { p.FilTipo = 4; }, false},
        {"estado distinto", [](auto& p, auto&) { p.FilEstado = 1; }, false},
        {"unidad distinta", [](auto& p, auto&) { p.FilUnidad = 2; }, false},
        {"proveedor", [](auto& p, auto&) { p.FilProveedor->SetTexto("000000002"); }, false},
        {"reagrupamiento", [](auto& p, auto&) { p.FilReagrupamiento->SetTexto("A .. Z"); }, true},
        {"con otro en oferta, sin él", [](auto& p, auto&) { p.FilOferta = 1; }, false},
        {"con otro en oferta de blancos", [](auto& p, auto& f) { p.FilOferta = 1; f.OfertaCodigo = "  "; }, false},
        {"con otro en oferta", [](auto& p, auto& f) { p.FilOferta = 1; f.OfertaCodigo = "MAN-PR2"; }, true},
        {"sin otro en oferta", [](auto& p, auto& f) { p.FilOferta = 2; f.OfertaCodigo = "MAN-PR2"; }, false},
        {"sin código nuevo", [](auto& p, auto&) { p.FilCodigoNuevo = 2; }, true},
        {"con código nuevo", [](auto& p, auto& f) { p.FilCodigoNuevo = 1; f.CodigoNuevo = "X"; }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // Resets the filters left by the previous case; otherwise the FilTipo = 4 of one case
        // would go on rejecting the rows of the next ones. The row is likewise copied afresh from
        // base.
        Listados::Parametros_Init(p);
        TFilaAccesorio f = base;
        c.Pon(p, f);
        EXPECT_EQ(PasaFiltros(p, f), c.Pasa);
    }
    // Pairs with Parametros_Crea above. The loop uses EXPECT and not ASSERT, so a failed case does
    // not return early and skip this release.
    Listados::Parametros_Libera(p);
}

// The finish costs: an accessory with several finishes of which one passes
// prints one line, the accessory once before it; 12 prints 12,000; costs of
// 0 print nothing and a finish without discount "N".
TEST_F(ListadoAccesorios, AcabadosConSusCostes)
{
    // ZCERO has one finish with cost 0 and no discount, to show that such a finish keeps its row
    // and only its cost is left blank.
    Demo::Alta(p.D.Accesori, {{"CODIGO", QStringLiteral("ZCERO")}, {"NOMBRE", QStringLiteral("Sin coste")},
                              {"ESTADO", 3}});
    Demo::Alta(p.D.Accesor2, {{"CODIGO", QStringLiteral("ZCERO")}, {"ACABADO", QStringLiteral("BL")},
                              {"COSTE", 0}, {"HAYDTO", false}});
    auto f = Lista(laAcabados, [](auto& p) {
        p.FilAccesorio->SetTexto("MAN-PR, ZCERO, ESC-M");
        p.FilAcabado->SetTexto("BL");
    });
    // The filter names MAN-PR, ZCERO, ESC-M, but the rows come in code order.
    EXPECT_EQ(Campo(f->FFilasMaster, "CODIGO"), QStringList({"ESC-M", "MAN-PR", "ZCERO"}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "CODIGO"), QStringList({"ESC-M", "MAN-PR", "ZCERO"}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "COSTE"), QStringList({"0,850", "12,000", ""}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "HAYDTO"), QStringList({"", "", "N"}));
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("MAN-PR\\s+BL\\s+12,000"))));
    // Nothing stands between BL and N on the printed line: the zero cost leaves its column empty.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZCERO\\s+BL\\s+N"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+3\\b"))));
    EXPECT_TRUE(f->FTitulo.contains("Solo de los acabados \"BL\""));

    // All four finishes of the handle, its code once; an accessory without
    // any left out.
    auto todos = Lista(laAcabados, [](auto& p) { p.FilAccesorio->SetTexto("MAN-PR, ZNADA"); });
    EXPECT_EQ(Campo(todos->FFilasMaster, "CODIGO"), QStringList({"MAN-PR"}));
    EXPECT_EQ(Campo(todos->FFilasDetalle, "ACABADO"), QStringList({"BL", "MA", "NG", "PL"}));
    int codigos = 0;
    // Counts only items whose whole text is MAN-PR, so a longer text that merely contains the code
    // does not add to the total. Item.Text is tested before it is read, as an item may have none.
    for (const auto& item : todos->ReportAcabados.PreparedPages().Page(0).Items)
        codigos += item.Kind == report::pkText && item.Text && item.Text->Text == "MAN-PR";
    EXPECT_EQ(codigos, 1);
}

// Ordered by name, the code-only and finish kinds too.
TEST_F(ListadoAccesorios, OrdenPorNombreEnCadaListado)
{
    for (int l : {laSoloCodigos, laAcabados}) {
        SCOPED_TRACE(l);
        auto f = Lista(l, [](auto& p) {
            p.Orden = 1;
            p.FilAccesorio->SetTexto("BIS-PR, MAN-PR, CIERRE-CR");
        });
        // "Bisagra…", "Cierre…", "Maneta…".
        EXPECT_EQ(Campo(f->FFilasMaster, "CODIGO"), QStringList({"BIS-PR", "CIERRE-CR", "MAN-PR"}));
    }
}

// Picture cards six across, each with its picture.
TEST_F(ListadoAccesorios, TarjetasConSuImagen)
{
    // The picture is encoded to PNG in memory, as the record's IMG field takes the bytes of an
    // image file; the buffer must be open for writing before save.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    for (int i = 0; i < 8; ++i)
        Demo::Alta(p.D.Accesori,
                   {{"CODIGO", QStringLiteral("ZIMG%1").arg(i)}, {"NOMBRE", QStringLiteral("Con imagen")}, {"IMG", png}});
    auto f = Lista(laDatosGraficos, [](auto& p) { p.FilAccesorio->SetTexto("ZIMG0 .. ZIMG9"); });
    // Cards in the same column share their left edge, so the set counts columns: eight cards at
    // six across fill one row and put two in the next, giving 8 pictures but 6 distinct edges.
    // Only the first page is looked at, so all eight must fit on it.
    std::set<double> izquierdas;
    int imagenes = 0;
    for (const auto& item : f->ReportDatosGraficos.PreparedPages().Page(0).Items)
        if (item.Kind == report::pkImage && item.Image) {
            ++imagenes;
            izquierdas.insert(item.Rect.left());
        }
    EXPECT_EQ(imagenes, 8);
    EXPECT_EQ(izquierdas.size(), 6u);
}

// Each active filter adds its own line to the title, joined by \r\n in a fixed order: supplier,
// state, offer, new code. The finish filter is set as well, but this kind of listing neither
// mentions it nor narrows its rows by it.
TEST_F(ListadoAccesorios, TituloConTodosLosFiltros)
{
    auto f = Lista(laNormal, [](auto& p) {
        p.FilProveedor->SetTexto("000000004");
        p.FilAcabado->SetTexto("BL");   // not this kind's: no line
        p.FilEstado = daeOk;
        p.FilOferta = 2;
        p.FilCodigoNuevo = 2;
    });
    // The state's wording comes from the program's own function, so the test follows it if the
    // text changes.
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("Solo de los proveedores \"000000004\"\r\nSolo los en estado ") +
                                    DatosArticulo_Estado_Texto(daeOk, 0) +
                                    "\r\nSolo los que no tienen otro equivalente en oferta"
                                    "\r\nSolo los que no tienen código nuevo"))
        << f->FTitulo.toStdString();
    // The hardware supplier's six: BIS-PR, MAN-PR, RUEDA, CIERRE-CR, BIS-FRA, SILICONA.
    EXPECT_EQ(f->FFilasMaster.size(), 6);
}

// The finish filter shows with its kind only; typed and then hidden it is
// kept; without right 7 the finish kind cannot be chosen.
TEST_F(ListadoAccesorios, FiltroDeAcabadoYPermiso7)
{
    // This script runs inside the Abrir call below, while the options window is open.
    dialogos.Then([&](TForm& f) {
        auto* listado = Ctl<TMyComboBox>(f, "EdListado");
        auto* acabado = Ctl<QLineEdit>(f, "EdFilAcabado");
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de accesorios");
        // isHidden looks at the widget's own flag, whereas isVisible would also depend on its
        // parents being shown.
        EXPECT_TRUE(acabado->isHidden());
        listado->setCurrentIndex(laAcabados);
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so the signal is sent by hand for the window to react.
        emit listado->activated(laAcabados);
        EXPECT_FALSE(acabado->isHidden());
        EXPECT_FALSE(Ctl<QWidget>(f, "BtnFilAcabado")->isHidden());
        Teclea(f, "EdFilAcabado", "ng");
        listado->setCurrentIndex(laNormal);
        emit listado->activated(laNormal);
        EXPECT_TRUE(acabado->isHidden());
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        Acepta(f);
    });
    EXPECT_TRUE(Listado_Fichero_Accesorios::Abrir());
    auto& g = static_cast<TListado_Fichero_Accesorios_Parametros&>(Listado_Fichero_Accesorios::Guardado().Parametros());
    // The text was typed as "ng" and is kept in capitals, even though its edit was hidden again
    // before OK.
    EXPECT_EQ(g.FilAcabado->Texto(), "NG");
    // All 13 accessories are listed, so the kept finish NG does not narrow the normal listing.
    EXPECT_TRUE(Texto().contains(QRegularExpression(QStringLiteral("Total registros:\\s+13\\b"))));

    // Grants every right and then takes away the one at index 7, counted from zero; the new
    // session applies from here to the end of the test.
    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    // Listar itself must refuse the finish kind, not just the window, because the parameters can
    // be set without passing through it.
    Lista(laAcabados, {}, false);
    dialogos.Then([&](TForm& f) {
        auto* listado = Ctl<TMyComboBox>(f, "EdListado");
        // The combo box's model marks the finish entry as disabled while the technical data entry
        // stays selectable.
        EXPECT_FALSE(listado->model()->flags(listado->model()->index(laAcabados, 0)) & Qt::ItemIsEnabled);
        EXPECT_TRUE(listado->model()->flags(listado->model()->index(laDatosTecnicos, 0)) & Qt::ItemIsEnabled);
    });
    // The script ends without accepting the window, so Abrir returns false.
    EXPECT_FALSE(Listado_Fichero_Accesorios::Abrir());
}

} // namespace
