// The profile listing: the demo's profiles "Normal" to PDF with their count;
// "Solo códigos" in six page columns; the general filters and the state read
// as 0 outside 1..4; the texts of the rows; the detail kinds with their
// filters, texts and lines, a profile without a passing item neither printed
// nor counted; the options window's pages; the cost kind and right 7.
#include "ListadosTestSupport.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "listings/catalogo/Listado_Catalogo.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "report/PreparedPages.h"
#include "report/ReportViews.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>
#include <QTabWidget>

#include <set>

namespace {

using namespace listadostest;
using namespace talvex::Listado_Fichero_Perfiles;

// Fixture for the profile listing. Tests add rows or detail items to the demo data, run one kind
// through Lista, and then check the recorded rows, the prepared pages or the text of the PDF.
class ListadoPerfiles : public ListadoTest {
protected:
    using Ajuste = std::function<void(TListado_Fichero_Perfiles_Parametros&)>;
    // Builds the form, sends it to a PDF and runs it. Ajusta runs last before Listar, so it can
    // override anything set here. Ok is the expected result of Listar, and the form is returned
    // either way so that its rows and pages can be inspected.
    FormPtr<TListado_Fichero_Perfiles_Form> Lista(int Listado, const Ajuste& Ajusta = {}, bool Ok = true)
    {
        auto f = Form_Create<TListado_Fichero_Perfiles_Form>();
        f->FParametrosPerfiles.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosPerfiles.Listado = std::uint8_t(Listado);
        f->FGuardarFilas = true;
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (Ajusta)
            Ajusta(f->FParametrosPerfiles);
        EXPECT_EQ(f->Listar(), Ok);
        return f;
    }
    // Reads the PDF by the title that all kinds share, so it gives the text of the latest run.
    // Call it before the next Lista in the same test.
    QString Texto() const { return TextoPdf(QStringLiteral("Listado - fichero de perfiles")); }
    // Lists one field of the rows in their order; a missing key gives an empty string, so the
    // length always equals the number of rows.
    static QStringList Campo(const QList<QVariantMap>& filas, const char* campo)
    {
        QStringList r;
        for (const auto& f : filas)
            r << f.value(QLatin1String(campo)).toString();
        return r;
    }
    // A profile row of the table (the model has no items of it).
    void Perfil(const QString& codigo, const QVariant& estado = 3, const QString& nuevo = QString())
    {
        // Series ZZ keeps these rows apart from the demo's, so a test can filter on it and see
        // only its own profiles. The name is "Perfil " plus the code, which the detail tests look
        // for in the text.
        Demo::Alta(p.D.Perfiles, {{"CODIGO", codigo}, {"NOMBRE", QStringLiteral("Perfil ") + codigo},
                                  {"SERIE", QStringLiteral("ZZ")}, {"ESTADO", estado}, {"CODIGONUE", nuevo}});
    }
};

// The demo's twelve profiles (src/demo/Demo_Codigos.h), in code order, and
// their count.
TEST_F(ListadoPerfiles, NormalConLosPerfilesDelDemo)
{
    auto f = Lista(lfpl_Normal);
    // The slats and their support belong to the casement series.
    const QStringList codigos = {"CR70-H", "CR70-J", "CR70-M", "LM40", "LM40-S", "PR60-H",
                                 "PR60-I", "PR60-J", "PR60-M", "PR60-PC", "PR60-T", "PR60-TJ"};
    // Compares codes and order together: three CR70, two LM40 and seven PR60 make the 12 read.
    EXPECT_EQ(Campo(f->FFilasMaster, "CODIGO"), codigos);
    EXPECT_EQ(f->FLeidos, 12);
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains("Listado del fichero de perfiles"));
    for (const QString& c : codigos) {
        const QString serie = c.startsWith("CR70") ? Demo::kSerieCorredera : Demo::kSeriePracticable;
        // The code is escaped because it goes into a pattern. Each row must hold the code, then
        // its series, and end with the state text OK just before the newline.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\b%1\\s+%2\\s.*\\sOK\\n").arg(QRegularExpression::escape(c), serie))))
            << c.toStdString() << texto.toStdString();
    }
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+12\\b"))));
    // With no filter set, the order line is the last of the title; a filter line after it would
    // break this check.
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("Ordenado por \"Código\".")));
}

// Ordered by name, the names come in alphabetical order: small letters and
// capitals together, accented letters with their letter, "ñ" after "n".
TEST_F(ListadoPerfiles, PorNombreEnOrdenAlfabetico)
{
    // The codes ZZ-1 to ZZ-7 follow this shuffled sequence, so a listing that still sorted by code
    // would return the names as written here and fail.
    const char* nombres[] = {"Zócalo", "acero lacado", "Ángulo", "Ñandú", "escuadra", "Ángulo de unión", "Nudo"};
    int i = 0;
    for (const char* n : nombres)
        Demo::Alta(p.D.Perfiles, {{"CODIGO", QStringLiteral("ZZ-%1").arg(++i)}, {"NOMBRE", QString::fromUtf8(n)},
                                  {"SERIE", QStringLiteral("ZZ")}, {"ESTADO", 3}});
    auto f = Lista(lfpl_Normal, [](auto& p) {
        p.FilSerie->SetTexto(QStringLiteral("ZZ"));
        p.Orden = 1;
    });
    // Comparing plain character codes would put "acero lacado" after "Zócalo", and "Ángulo" and
    // "Ñandú" later still. "Nudo" before "Ñandú" shows that ñ is a letter of its own: read as an
    // accented n, "Ñandú" would come first, since a precedes u.
    EXPECT_EQ(Campo(f->FFilasMaster, "NOMBRE"),
              QStringList({"acero lacado", QString::fromUtf8("Ángulo"), QString::fromUtf8("Ángulo de unión"),
                           "escuadra", "Nudo", QString::fromUtf8("Ñandú"), QString::fromUtf8("Zócalo")}));
}

// Six columns, down then across: with enough codes the first column holds
// the first ones, and page 1 shows six column edges.
TEST_F(ListadoPerfiles, SoloCodigosEnSeisColumnas)
{
    // Padding to three digits makes the code order equal to the numeric order, Z000 to Z399, which
    // the column check below relies on.
    for (int i = 0; i < 400; ++i)
        Perfil(QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0')));
    auto f = Lista(lfpl_SoloCodigos, [](auto& p) { p.FilSerie->SetTexto(QStringLiteral("ZZ")); });
    const report::TPreparedPages& pages = f->ReportSoloCodigos.PreparedPages();
    ASSERT_GE(pages.Count(), 2);
    // Keyed by the left edge, so iterating gives the columns from left to right. Within a column
    // the codes keep the order of the page's items. This relies on the items of a column sharing
    // exactly the same left coordinate.
    std::map<double, QStringList> columnas;
    for (const auto& item : pages.Page(0).Items)
        if (item.Kind == report::pkText && item.Text && item.Text->Text.startsWith(u'Z') &&
            item.ClickCode.startsWith(QStringLiteral("PERFILPERF")))
            columnas[item.Rect.left()] << item.Text->Text;
    // Fatal on purpose: the lines below dereference the first and second entries of the map.
    ASSERT_EQ(columnas.size(), 6u);
    const QStringList primera = columnas.begin()->second;
    EXPECT_EQ(primera.first(), "Z000");
    // Numbering starts at 0, so the first code of the second column equals the number of codes in
    // the first. With 55 per column, page 1 holds 330 codes, the first column ends at Z054 and the
    // second starts at Z055.
    EXPECT_EQ(std::next(columnas.begin())->second.first(), QStringLiteral("Z%1").arg(primera.size(), 3, 10, QLatin1Char('0')));
    // Each column under its caption (page 1 full, page 2 with the last 70 in
    // two columns); the count of all.
    int captions = 0;
    for (const auto& item : pages.Page(0).Items)
        captions += item.Kind == report::pkText && item.Text && item.Text->Text == "Perfil";
    EXPECT_EQ(captions, 6);
    const QString texto = Texto();
    // The count is case-sensitive, so "perfiles" in the title does not add to it. The names, which
    // begin with "Perfil", are not printed in this kind; if they were, the count would go far
    // beyond 8.
    EXPECT_EQ(texto.count(QStringLiteral("Perfil")), 6 + 2) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+400\\b"))));
}

// The general filters, one row each: code, series, state, material, new code.
TEST_F(ListadoPerfiles, FiltrosGenerales)
{
    // The record is used here without a form, so the test handles its life itself: Parametros_Crea
    // before the first use, Parametros_Init before each case and Parametros_Libera at the end.
    TListado_Fichero_Perfiles_Parametros p;
    Listados::Parametros_Crea(p);
    // The row that each case starts from. Its last two values are the material, 1, and the state,
    // 3; the new code is empty.
    const TFilaPerfil base{"PR60-M", "PR60", "000000002", "PERF", "TJ-PR60", "", 1, 3};
    // Each case changes the filters, the row or both, and states whether the row should pass. For
    // the new code, filter 1 asks for profiles that have one and 2 for those that do not; a code
    // of blanks counts as none. The range "TJ-A .. TJ-Q" takes TJ-PR60, since P falls between A
    // and Q.
    const struct {
        const char* Caso;
        std::function<void(TListado_Fichero_Perfiles_Parametros&, TFilaPerfil&)> Pon;
        bool Pasa;
    } casos[] = {
        {"sin filtros", [](auto&, auto&) {}, true},
        {"serie distinta", [](auto& p, auto&) { p.FilSerie->SetTexto("CR70"); }, false},
        {"lista de códigos", [](auto& p, auto&) { p.FilPerfil->SetTexto("CR70-M, PR60-M"); }, true},
        {"proveedor", [](auto& p, auto&) { p.FilProveedor->SetTexto("000000003"); }, false},
        {"tabla junquillos", [](auto& p, auto&) { p.FilTabJunquillos->SetTexto("TJ-A .. TJ-Q"); }, true},
        {"estado igual", [](auto& p, auto&) { p.FilEstado = 3; }, true},
        {"estado distinto", [](auto& p, auto&) { p.FilEstado = 1; }, false},
        {"material distinto", [](auto& p, auto&) { p.FilMaterial = 4; }, false},
        {"con código nuevo, sin él", [](auto& p, auto&) { p.FilCodigoNuevo = 1; }, false},
        {"con código nuevo de blancos", [](auto& p, auto& f) { p.FilCodigoNuevo = 1; f.CodigoNuevo = "   "; }, false},
        {"sin código nuevo, de blancos", [](auto& p, auto& f) { p.FilCodigoNuevo = 2; f.CodigoNuevo = "   "; }, true},
        {"con código nuevo", [](auto& p, auto& f) { p.FilCodigoNuevo = 1; f.CodigoNuevo = "PR60-M2"; }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // Clears the filters of the previous case, which would otherwise add to this one. The row
        // is copied from base for the same reason, because some cases change it.
        Listados::Parametros_Init(p);
        TFilaPerfil f = base;
        c.Pon(p, f);
        EXPECT_EQ(PasaGenerales(p, f), c.Pasa);
    }
    Listados::Parametros_Libera(p);
}

// A state outside 1..4 is state 0: only "<Todos>" lets it through, and it
// prints in state 0's colour (red), as a discontinued article struck out.
TEST_F(ListadoPerfiles, EstadoFueraDeRangoComoCero)
{
    Perfil(QStringLiteral("ZEST7"), 7);
    Perfil(QStringLiteral("ZEST1"), 1);
    auto todos = Lista(lfpl_Normal, [](auto& p) { p.FilPerfil->SetTexto("ZEST1, ZEST7"); });
    // In code order ZEST1 comes first and keeps its 1; the 7 of ZEST7 is already 0 in the recorded
    // row.
    EXPECT_EQ(Campo(todos->FFilasMaster, "ESTADO"), QStringList({"1", "0"}));
    auto ok = Lista(lfpl_Normal, [](auto& p) {
        p.FilPerfil->SetTexto("ZEST1, ZEST7");
        p.FilEstado = daeOk;
    });
    // Neither 1 nor the 0 made from 7 equals daeOk, so the second run lists nothing.
    EXPECT_TRUE(ok->FFilasMaster.isEmpty());

    // Finds the first text on page 1 that equals the given one as a whole, or returns null. The
    // pointer refers into the form's pages, so it is good only while the form lives. The return
    // type is written out because nullptr and the pointer would deduce different types.
    const auto memoDe = [](const report::TPreparedPages& pages, const QString& texto) -> const report::TPrimitive* {
        for (const auto& item : pages.Page(0).Items)
            if (item.Kind == report::pkText && item.Text && item.Text->Text == texto)
                return &item;
        return nullptr;
    };
    const auto* siete = memoDe(todos->ReportNormal.PreparedPages(), "ZEST7");
    const auto* uno = memoDe(todos->ReportNormal.PreparedPages(), "ZEST1");
    // Both texts must have been found before the pointers are followed below.
    ASSERT_TRUE(siete && uno);
    EXPECT_EQ(siete->Text->Color, QColor(255, 0, 0));
    EXPECT_FALSE(siete->Text->Font.strikeOut());
    EXPECT_TRUE(uno->Text->Font.strikeOut());
    EXPECT_EQ(Listados::EstadoAColorFuente(7), Listados::EstadoAColorFuente(0));
}

TEST_F(ListadoPerfiles, TextosDeLasFilas)
{
    // The two formats differ in zero and in decimals: a measure of 0 prints "0" and a cost of 0
    // nothing; 12.5 gives "12,5" as a measure and "12,500" as a cost. Whole values print without
    // decimals in both, with a dot for thousands.
    const struct {
        double Valor;
        const char* Medida;
        const char* Coste;
    } casos[] = {{0, "0", ""}, {1250, "1.250", "1.250"}, {12.5, "12,5", "12,500"}, {12, "12", "12"}};
    for (const auto& c : casos) {
        EXPECT_EQ(MedidaTexto(c.Valor), c.Medida) << c.Valor;
        EXPECT_EQ(CosteTexto(c.Valor), c.Coste) << c.Valor;
    }
    // The second argument is the index to start from: with 3, the entries a, b and c are skipped,
    // the empty one is dropped, and X and Y are bracketed and joined by two spaces.
    EXPECT_EQ(CondicionesUnidas({"a", "b", "c", "X", "", "Y"}, 3), "[X]  [Y]");
    EXPECT_EQ(CondicionesUnidas({"a", "b", "c", "", ""}, 3), "");
    EXPECT_EQ(UtilizacionYSubutilizacionATexto(dpuPriCerco, ""), DatosPerfil_Utilizacion_Texto(dpuPriCerco, 13));
    EXPECT_EQ(UtilizacionYSubutilizacionATexto(dpuPriCerco, "INT"),
              DatosPerfil_Utilizacion_Texto(dpuPriCerco, 13) + " (INT)");
    // A use outside the known ones gives an empty text.
    EXPECT_EQ(UtilizacionYSubutilizacionATexto(99, ""), "");
    EXPECT_EQ(PuntoCasoANombre(dptcAcoplaPerfil), DatosPerfilPunto_Caso_Texto(dptcAcoplaPerfil, 0));
}

// The "Datos técnicos" row: the supplier's name, and the click codes of the
// profile, its supplier and its bead table.
TEST_F(ListadoPerfiles, DatosTecnicosConSusClics)
{
    auto f = Lista(lfpl_DatosTecnicos, [](auto& p) { p.FilPerfil->SetTexto(Demo::kMarcoPR); });
    ASSERT_EQ(f->FFilasMaster.size(), 1);
    // The row holds the supplier twice: PROVEEDOR_ is the code, which the click uses, and
    // PROVEEDOR the text to print.
    const QVariantMap& fila = f->FFilasMaster[0];
    EXPECT_EQ(fila.value("PROVEEDOR_"), Demo::kProveedorPerfiles);
    EXPECT_FALSE(fila.value("PROVEEDOR").toString().isEmpty());
    EXPECT_EQ(fila.value("TABJUNQCOD"), Demo::kTablaJunquillosPR);
    // A click code is a ten-character prefix that tells the kind of record, followed by the key of
    // that record. "PROVEEDOR_" therefore includes its underscore, and the long prefixes are cut,
    // as in "TABLAJUNQU".
    std::set<QString> clics;
    for (const auto& item : f->ReportDatosTecnicos.PreparedPages().Page(0).Items)
        if (!item.ClickCode.isEmpty())
            clics.insert(item.ClickCode);
    EXPECT_TRUE(clics.count("PERFILPERF" + Demo::kMarcoPR));
    EXPECT_TRUE(clics.count("PROVEEDOR_" + Demo::kProveedorPerfiles));
    EXPECT_TRUE(clics.count("TABLAJUNQU" + Demo::kTablaJunquillosPR));
}

// "Datos gráficos": cards four across, each with its drawing and measures.
TEST_F(ListadoPerfiles, DatosGraficosEnTarjetas)
{
    // The series holds the seven PR60 profiles and the slats; each card shows
    // the drawing its row holds.
    int conDibujo = 0;
    // Counts the profiles of the series that have a drawing, straight from the table: each
    // comparison adds 0 or 1. Taking the figure from the data keeps the image check below right if
    // a slat has no drawing.
    for (p.D.Perfiles.First(); !p.D.Perfiles.Eof(); p.D.Perfiles.Next())
        conDibujo += p.D.Perfiles.FieldByName("SERIE")->AsString().trimmed() == Demo::kSeriePracticable &&
                     !p.D.Perfiles.FieldByName("DIBBMP")->AsBytes().isEmpty();
    ASSERT_GE(conDibujo, 7);
    auto f = Lista(lfpl_DatosGraficos, [](auto& p) { p.FilSerie->SetTexto(Demo::kSeriePracticable); });
    // Seven PR60 profiles and two slats.
    ASSERT_EQ(f->FFilasMaster.size(), 9);
    std::set<double> izquierdas;
    int dibujos = 0;
    // Each card has one "Serie:" text, so the distinct left edges of those texts give the number
    // of cards across. Nine cards fill two rows of four and leave one over, which still gives four
    // edges.
    for (const auto& item : f->ReportDatosGraficos.PreparedPages().Page(0).Items) {
        if (item.Kind == report::pkImage && item.Image)
            ++dibujos;
        if (item.Kind == report::pkText && item.Text && item.Text->Text.startsWith("Serie:"))
            izquierdas.insert(item.Rect.left());
    }
    EXPECT_EQ(izquierdas.size(), 4u);
    // Only page 1 was scanned, so this also requires all the drawings to fit on it.
    EXPECT_EQ(dibujos, conDibujo);
    EXPECT_TRUE(Texto().contains(QRegularExpression(QStringLiteral("Total registros:\\s+9\\b"))));
}

// --- The detail kinds ---------------------------------------------------------------------------

TEST_F(ListadoPerfiles, FiltrosDeCadaDetalle)
{
    TListado_Fichero_Perfiles_Parametros p;
    Listados::Parametros_Crea(p);
    // One item of each detail kind, shared by all the cases. The use and the point belong to
    // dpuPriCerco, while the associated profile and the accessory belong to dpuPriHoja, so a
    // filter on the use splits them.
    TDatos_Perfil_Utilizaciones_Item u{"A", dpuPriCerco, "INT", dpgNinguno, dptaNormal, dpusaIndiferente,
                                       dpuslIndiferente, dpuc_Indiferente};
    TDatos_Perfil_Acabados_Item a{"A", "BL", 1.5};
    TDatos_Perfil_Perfiles_Item pp;
    pp.Perfil = "A";
    pp.Utilizacion = dpuPriHoja;
    pp.PerfilAsociadoCod = "B";
    pp.PerfilAsociadoUti = dpuPriJunquillo;
    pp.PerfilAsociadoSub = "EXT";
    pp.SiLado = dppslUnknow;
    TDatos_Perfil_Accesorios_Item ac;
    ac.Perfil = "A";
    ac.Utilizacion = dpuPriHoja;
    ac.Tipo = dpatUnknow;
    ac.Accesorio = "BISAGRA";
    TDatos_Perfil_Puntos_Item pt;
    pt.Perfil = "A";
    pt.Utilizacion = dpuPriCerco;
    // The flag is on but the code is empty: the other's sub-use is asked for and must be blank.
    // This is what tells the three values of the point filter apart in the cases below.
    pt.OtroSubutilizacionSi = true;
    pt.OtroSubutilizacionCual = "";
    const struct {
        const char* Caso;
        std::function<void(TListado_Fichero_Perfiles_Parametros&)> Pon;
        // The expected results, one per detail kind, in the order in which the loop checks them.
        bool Uso, Acabado, Asociado, Accesorio, Punto;
    } casos[] = {
        {"sin filtros", [](auto&) {}, true, true, true, true, true},
        {"utilización del cerco", [](auto& p) {
             // Sets the same use in the four kinds that have one. The use and the point pass, the
             // associated profile and the accessory fail, and the finish, which has no use, is not
             // affected.
             p.FilUtilizacion_Utilizacion = dpuPriCerco;
             p.FilPerfilAsociado_Utilizacion = dpuPriCerco;
             p.FilAccesorioAsociado_Utilizacion = dpuPriCerco;
             p.FilPunto_Utilizacion = dpuPriCerco;
         }, true, true, false, false, true},
        {"subutilización", [](auto& p) { p.FilUtilizacion_Subutilizacion->SetTexto("EXT"); }, false, true, true, true, true},
        {"giro", [](auto& p) { p.FilUtilizacion_Giro = dpgHorizontal; }, false, true, true, true, true},
        {"acabado", [](auto& p) { p.FilAcabado_Acabado->SetTexto("NG, PL"); }, true, false, true, true, true},
        {"asociado por código", [](auto& p) { p.FilPerfilAsociado_OtroCodigo->SetTexto("B"); }, true, true, true, true, true},
        {"asociado en estado", [](auto& p) { p.FilPerfilAsociado_OtroEstado = daeOk; }, true, true, false, true, true},
        {"asociado subutilización", [](auto& p) { p.FilPerfilAsociado_OtroSubutilizacion->SetTexto("INT"); }, true, true, false, true, true},
        {"accesorio", [](auto& p) { p.FilAccesorioAsociado_Accesorio->SetTexto("B .. C"); }, true, true, true, true, true},
        {"accesorio de otro código", [](auto& p) { p.FilAccesorioAsociado_Accesorio->SetTexto("MANILLA"); }, true, true, true, false, true},
        {"otro sin subutilización", [](auto& p) { p.FilPunto_OtroSubutilizacionTip = 1; }, true, true, true, true, false},
        {"otro con subutilización vacía", [](auto& p) { p.FilPunto_OtroSubutilizacionTip = 2; }, true, true, true, true, true},
        // 3 with an empty code filter: every point whose flag is on, an empty sub-use included.
        {"otro con subutilización rellena", [](auto& p) { p.FilPunto_OtroSubutilizacionTip = 3; }, true, true, true, true, true},
        {"otro de la subutilización INT", [](auto& p) {
             // The code filter narrows value 3 further: the point's empty code is not INT, so it
             // fails although its flag is on.
             p.FilPunto_OtroSubutilizacionTip = 3;
             p.FilPunto_OtroSubutilizacionCod->SetTexto("INT");
         }, true, true, true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Listados::Parametros_Init(p);
        c.Pon(p);
        // All five functions run in every case, so a filter is also shown to leave the other kinds
        // alone.
        EXPECT_EQ(PasaUtilizacion(p, u), c.Uso);
        EXPECT_EQ(PasaAcabado(p, a), c.Acabado);
        // The state of the associated profile is passed in by the caller, as the item does not
        // hold it. Here it is daeSinStock, so the filter on daeOk rejects it.
        EXPECT_EQ(PasaPerfilAsociado(p, pp, daeSinStock), c.Asociado);
        EXPECT_EQ(PasaAccesorioAsociado(p, ac), c.Accesorio);
        EXPECT_EQ(PasaPunto(p, pt), c.Punto);
    }
    Listados::Parametros_Libera(p);
}

// A profile whose uses all fail the use filter is neither printed nor
// counted; the others print their passing uses only.
TEST_F(ListadoPerfiles, SinDetalleQuePaseNiSeImprimeNiSeCuenta)
{
    Perfil(QStringLiteral("ZU1"));
    Perfil(QStringLiteral("ZU2"));
    // The uses go into the model's own set, apart from the table rows added above; the listing
    // joins both by the profile's code. ItemAdd reports a failure with a negative result.
    auto* usos = Datos_Perfil::DatosPerfilesUtilizaciones;
    for (const auto& [perfil, uso] : std::vector<std::pair<QString, TDatosPerfil_Utilizacion>>{
             {"ZU1", dpuPriCerco}, {"ZU1", dpuPriHoja}, {"ZU2", dpuPriHoja}})
        ASSERT_GE(usos->ItemAdd(perfil, uso, QString(), dpgNinguno, dptaNormal, dpusaIndiferente, dpuslIndiferente,
                                dpuc_Preferible45),
                  0);
    auto f = Lista(lfpl_Utilizaciones, [](auto& p) {
        p.FilPerfil->SetTexto("ZU1, ZU2");
        p.FilUtilizacion_Utilizacion = dpuPriCerco;
    });
    // ZU1 stays for one of its two uses, and ZU2, whose single use is dpuPriHoja, drops out.
    EXPECT_EQ(Campo(f->FFilasMaster, "CODIGO"), QStringList({"ZU1"}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "UTILIZAC"), QStringList({QString::number(dpuPriCerco)}));
    // The conditions text starts with a bold mark, kept as markup in the row. Only the cut adds a
    // text, since the other conditions of this use are indifferent.
    EXPECT_EQ(f->FFilasDetalle[0].value("CONDICIONS").toString(),
              QStringLiteral("<b>» </b>") + DatosPerfil_Utilizacion_Cortes_Texto(dpuc_Preferible45, -1));
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+1\\b"))));
    EXPECT_FALSE(texto.contains("ZU2 - Perfil ZU2"));
    EXPECT_TRUE(texto.contains("ZU1 - Perfil ZU1"));
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("Solo perfiles de la utilización: ") +
                                    DatosPerfil_Utilizacion_Texto(dpuPriCerco, 0)));
    // Without the use filter both print, and are counted.
    auto todos = Lista(lfpl_Utilizaciones, [](auto& p) { p.FilPerfil->SetTexto("ZU1, ZU2"); });
    EXPECT_EQ(Campo(todos->FFilasMaster, "CODIGO"), QStringList({"ZU1", "ZU2"}));
    // Two uses of ZU1 and one of ZU2.
    EXPECT_EQ(todos->FFilasDetalle.size(), 3);
    EXPECT_TRUE(Texto().contains(QRegularExpression(QStringLiteral("Total registros:\\s+2\\b"))));
}

// Associated accessories: the quantity text ("x1,5 (min.2)", 3 whatever the
// factor), the conditions joined, an all-indifferent line with none, the
// lines numbered in their order per profile.
TEST_F(ListadoPerfiles, AccesoriosAsociadosConSusTextos)
{
    Perfil(QStringLiteral("ZAC"));
    auto* set = Datos_Perfil::DatosPerfilesAccesorios;
    // Adds one accessory line to ZAC. The lambda returns nothing, as ASSERT_GE requires; a failure
    // there leaves only the lambda, and the test goes on.
    const auto linea = [&](const QString& accesorio, int unidades, double factor, int minimas,
                           TDatosPerfilAccesorio_SiLado lado) {
        TDatos_Perfil_Accesorios_Item i;
        i.Perfil = "ZAC";
        i.Utilizacion = dpuPriHoja;
        i.Tipo = TDatosPerfilAccesorio_Tipo(1);
        i.Accesorio = accesorio;
        // Both lines go in with -1 and come out of the listing as 1 and 2.
        i.Linea = -1;
        i.Unidades = unidades;
        i.Factor = factor;
        i.UnidadesMinimas = minimas;
        // Every condition indifferent (1) but the side.
        i.SiEmparejado = decltype(i.SiEmparejado)(1);
        // Each condition has its own type; decltype casts the 1 to it without having to name it.
        i.SiMecanismo = decltype(i.SiMecanismo)(1);
        i.SiCanal16 = decltype(i.SiCanal16)(1);
        i.SiApertura = decltype(i.SiApertura)(1);
        i.SiLado = lado;
        i.SiXUnidades = decltype(i.SiXUnidades)(1);
        i.SiTipoCierre = decltype(i.SiTipoCierre)(1);
        i.SiSellado = decltype(i.SiSellado)(1);
        i.SiJuntaCentral = decltype(i.SiJuntaCentral)(1);
        i.SiCalidad = decltype(i.SiCalidad)(1);
        i.SiMicroventilacion = decltype(i.SiMicroventilacion)(1);
        QString motivo;
        ASSERT_GE(set->UpdateItem(i, &motivo), 0) << motivo.toStdString();
    };
    // With 0 units the quantity comes from the factor and the minimum, giving "x1,5 (min.2)". The
    // next line has 3 units, which print as they are. Side 1 is indifferent and adds no condition;
    // side 2 adds one.
    linea("ZBISAGRA", 0, 1.5, 2, TDatosPerfilAccesorio_SiLado(1));
    linea("ZMANILLA", 3, 0, 0, TDatosPerfilAccesorio_SiLado(2));
    auto f = Lista(lfpl_AccesoriosAsociados, [](auto& p) { p.FilPerfil->SetTexto("ZAC"); });
    ASSERT_EQ(f->FFilasDetalle.size(), 2);
    EXPECT_EQ(Campo(f->FFilasDetalle, "TEXTO_1"), QStringList({"ZBISAGRA", "ZMANILLA"}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "TEXTO_2"), QStringList({"x1,5 (min.2)", "3"}));
    EXPECT_EQ(Campo(f->FFilasDetalle, "LINEA"), QStringList({"1", "2"}));
    EXPECT_EQ(f->FFilasDetalle[0].value("TEXTO_3A14").toString(), "");
    // With only the side set, the joined text is that single condition in brackets.
    EXPECT_EQ(f->FFilasDetalle[1].value("TEXTO_3A14").toString(),
              u'[' + DatosPerfilAccesorio_SiLado_Texto(TDatosPerfilAccesorio_SiLado(2), -1) + u']');
    // The accessory opens from its code.
    bool clic = false;
    for (const auto& item : f->ReportAccesorios.PreparedPages().Page(0).Items)
        clic = clic || item.ClickCode == "ACCESORIO_ZMANILLA";
    EXPECT_TRUE(clic);
}

// Finishes: the cost text, the profile's code only on its first finish.
TEST_F(ListadoPerfiles, AcabadosConSuCoste)
{
    Perfil(QStringLiteral("ZACB"));
    auto* set = Datos_Perfil::DatosPerfilesAcabados;
    ASSERT_GE(set->ItemAdd("ZACB", "BL", 12), 0);
    ASSERT_GE(set->ItemAdd("ZACB", "NG", 12.5), 0);
    ASSERT_GE(set->ItemAdd("ZACB", "PL", 0), 0);
    auto f = Lista(lfpl_Acabados, [](auto& p) { p.FilPerfil->SetTexto("ZACB"); });
    EXPECT_EQ(Campo(f->FFilasDetalle, "COSTE"), QStringList({"12", "12,500", ""}));
    int codigos = 0;
    // Counts the texts that are exactly the code. With three finishes on the page, a code repeated
    // on each line would give 3.
    for (const auto& item : f->ReportAcabados.PreparedPages().Page(0).Items)
        if (item.Kind == report::pkText && item.Text && item.Text->Text == "ZACB")
            ++codigos;
    EXPECT_EQ(codigos, 1);
    EXPECT_TRUE(Texto().contains(QRegularExpression(QStringLiteral("ZACB\\s+BL\\s+12\\b"))));
}

// Costs are for the users with right 7: the kind cannot be chosen, and a
// record that holds it outputs nothing.
TEST_F(ListadoPerfiles, AcabadosSoloConPermiso7)
{
    // Everything is allowed but right 7, so the refusals below can come from no other right.
    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    Lista(lfpl_Acabados, {}, false);
    // Nothing may be written when Listar refuses. This needs a folder with no earlier PDF of that
    // title, so no successful run may come before it in this test.
    EXPECT_FALSE(QFile::exists(Pdf(QStringLiteral("Listado - fichero de perfiles"))));
    dialogos.Then([&](TForm& f) {
        auto* listado = Ctl<TMyComboBox>(f, "EdtListado");
        EXPECT_EQ(listado->count(), 9);
        // Kinds are numbered from 1 and the combo's items from 0, hence i + 1. Every item must
        // stay enabled except the finishes, so the cost kind is still listed but greyed out.
        for (int i = 0; i < listado->count(); ++i)
            EXPECT_EQ(bool(listado->model()->flags(listado->model()->index(i, 0)) & Qt::ItemIsEnabled),
                      i + 1 != lfpl_Acabados)
                << i;
    });
    EXPECT_FALSE(Listado_Fichero_Perfiles::Abrir());
}

// --- The options window ---------------------------------------------------------------------------

TEST_F(ListadoPerfiles, PaginasVisiblesPorListado)
{
    // Goes through every kind with every value of the point filter. The general page always shows,
    // plus the kind's own page if PaginaDe gives another one. The code of the other's sub-use
    // needs both the points kind and value 3.
    for (int l = lfpl_Normal; l <= lfpl_Puntos; ++l)
        for (int tip = 0; tip <= 3; ++tip) {
            const TVisibles v = FiltrosVisibles(l, tip);
            for (int pg = 0; pg < kPaginas; ++pg)
                EXPECT_EQ(v.Paginas[size_t(pg)], pg == pfFiltros || pg == PaginaDe(l)) << l << " " << pg;
            EXPECT_EQ(v.OtroSubutilizacionCod, l == lfpl_Puntos && tip == 3);
        }
    EXPECT_EQ(PaginaDe(lfpl_DatosTecnicos), pfFiltros);
    EXPECT_EQ(PaginaDe(lfpl_Acabados), pfAcabado);
}

// The window: its controls named "Edt", the kind's page shown, the point
// sub-use code by its two combos; a value typed on a page then hidden is
// kept in the record and ignored by the kind chosen.
TEST_F(ListadoPerfiles, VentanaConSusPaginas)
{
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de perfiles");
        auto* paginas = Ctl<QTabWidget>(f, "PageControl");
        auto* listado = Ctl<TMyComboBox>(f, "EdtListado");
        auto* tip = Ctl<TMyComboBox>(f, "EdtFilPunto_OtroSubutilizacionTip");
        EXPECT_EQ(listado->currentText(), "Normal");
        EXPECT_EQ(f.focusWidget(), listado);
        for (const char* n : {"EdtDestino", "EdtImpresora", "EdtColor", "EdtDuplex", "EdtOrden", "EdtFilPerfil",
                              "BtnFilPerfil", "BtnFilAcabado_Acabado", "LabFilPunto_Recomendado", "PagFiltrosPunto"})
            Ctl(f, n);
        EXPECT_EQ(Ctl<TMyComboBox>(f, "EdtFilMaterial")->itemText(0), "<Todos>");
        // Names the tabs now visible, in tab order, so one comparison checks both which pages show
        // and that no others do.
        const auto visibles = [&] {
            QStringList r;
            for (int i = 0; i < paginas->count(); ++i)
                if (paginas->isTabVisible(i))
                    r << paginas->widget(i)->objectName();
            return r.join(u',');
        };
        EXPECT_EQ(visibles(), "PagFiltros");
        // Finishes: its page; a filter typed there.
        listado->setCurrentIndex(lfpl_Acabados - 1);
        // Setting the index does not emit activated in Qt, so it is emitted by hand, here and
        // below, to make the window react as it does to a user.
        emit listado->activated(lfpl_Acabados - 1);
        EXPECT_EQ(visibles(), "PagFiltros,PagFiltrosAcabado");
        Teclea(f, "EdtFilAcabado_Acabado", "ng");
        // Points with a filled other sub-use show the code edit.
        listado->setCurrentIndex(lfpl_Puntos - 1);
        emit listado->activated(lfpl_Puntos - 1);
        auto* cod = Ctl<QLineEdit>(f, "EdtFilPunto_OtroSubutilizacionCod");
        // The points page alone is not enough: the code edit waits for value 3 in the other combo.
        EXPECT_TRUE(cod->isHidden());
        tip->setCurrentIndex(3);
        emit tip->activated(3);
        EXPECT_FALSE(cod->isHidden());
        EXPECT_EQ(visibles(), "PagFiltros,PagFiltrosPunto");
        Teclea(f, "EdtFilPunto_OtroSubutilizacionCod", "int");
        tip->setCurrentIndex(1);
        // Hides the edit but does not clear it: the "int" typed above is still expected in the
        // saved record.
        emit tip->activated(1);
        EXPECT_TRUE(cod->isHidden());
        // Back to Normal, and OK.
        listado->setCurrentIndex(0);
        emit listado->activated(0);
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        Acepta(f);
    });
    EXPECT_TRUE(Listado_Fichero_Perfiles::Abrir());
    // Parametros returns the common base type, so the cast is needed to reach the fields of this
    // listing. It is right only because this window saves its own record type.
    auto& guardado = static_cast<TListado_Fichero_Perfiles_Parametros&>(Listado_Fichero_Perfiles::Guardado().Parametros());
    EXPECT_EQ(guardado.Listado, lfpl_Normal);
    // Typed as "ng" and stored in capitals, although its page was hidden when the window was
    // accepted.
    EXPECT_EQ(guardado.FilAcabado_Acabado->Texto(), "NG");
    EXPECT_EQ(guardado.FilPunto_OtroSubutilizacionTip, 1);
    EXPECT_EQ(guardado.FilPunto_OtroSubutilizacionCod->Texto(), "INT");
    // Normal ignores them: every profile, no title line of theirs.
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+12\\b"))));
    EXPECT_FALSE(texto.contains("Solo acabados"));
}

TEST_F(ListadoPerfiles, TituloDeCadaDetalle)
{
    TListado_Fichero_Perfiles_Parametros p;
    Listados::Parametros_Crea(p);
    Listados::Parametros_Init(p);
    // The filters of several kinds are set at once and only Listado changes below, so each title
    // shows which of them its kind takes.
    p.FilSerie->SetTexto("PR60");
    p.FilAcabado_Acabado->SetTexto("BL .. NG");
    p.FilPunto_Subutilizacion->SetTexto("INT");
    p.FilPunto_Tipo = dptcAcoplaPerfil;
    p.FilPunto_OtroSubutilizacionTip = 3;
    p.FilPunto_OtroSubutilizacionCod->SetTexto("EXT");
    const QString serie = QStringLiteral("Solo perfiles de la serie \"PR60\"");
    p.Listado = lfpl_Normal;
    // Ending at the series line means that neither the finish nor the point filters leak into this
    // kind.
    EXPECT_TRUE(Titulo(p).endsWith(serie)) << Titulo(p).toStdString();
    p.Listado = lfpl_Acabados;
    // The range is worded with both ends, on a new line after the general filters.
    EXPECT_TRUE(Titulo(p).endsWith(serie + "\r\nDel acabado \"BL\" al \"NG\"")) << Titulo(p).toStdString();
    p.Listado = lfpl_Puntos;
    // The finish range is gone and the point filters follow in a fixed order. Value 3 together
    // with a code gives two lines, one for the filled sub-use and one for the code itself.
    EXPECT_TRUE(Titulo(p).endsWith(serie + "\r\nSolo perfiles de la subutilización \"INT\"\r\nSolo puntos de tipo: " +
                                   DatosPerfilPunto_Caso_Texto(dptcAcoplaPerfil, 0) +
                                   "\r\nSolo puntos con el otro con subutilización rellena"
                                   "\r\nSolo puntos con el otro de la subutilización \"EXT\""))
        << Titulo(p).toStdString();
    Listados::Parametros_Libera(p);
}

} // namespace
