// The nine simple master listings on the demo folder: each one lists its
// table's records with its title, file name and count; the concepts'
// second filter and their cost column (right 7); the operators' labour
// costs; the regroupings' short code bounds; the window of each; the click
// handler of all but the finishes.
#include "report/PreparedPages.h"
#include "ListadosTestSupport.h"

#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"
#include "listings/masters/Listado_Fichero_Simples.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>

namespace {

using namespace listadostest;
using namespace talvex::Listados;

class ListadosSimples : public ListadoTest {
protected:
    FormPtr<TListado_Simple_Form> Lista(TSimple S, const std::function<void(TListado_Simple_Parametros&)>& Ajusta = {})
    {
        FormPtr<TListado_Simple_Form> f = Form_Create<TListado_Simple_Form>(S);
        f->FParametrosSimple.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (Ajusta)
            Ajusta(f->FParametrosSimple);
        EXPECT_TRUE(f->Listar());
        return f;
    }
    QString Texto(TSimple S) const { return TextoPdf(QString::fromUtf8(ListadoSimple(S).Fichero)); }
    static QStringList Codigos(GeneralApollo::TApolloTable2& t)
    {
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        return r;
    }
};

// Every listing prints every record of its table, its title and its count,
// into the file of its name.
TEST_F(ListadosSimples, CadaListadoConSusRegistros)
{
    const struct {
        TSimple S;
        GeneralApollo::TApolloTable2* Tabla;
        const char* Titulo;
    } casos[] = {
        {lsSeries, &p.D.Series, "Listado del fichero de series"},
        {lsSubutilizaciones, &p.D.Subutili, "Listado del fichero de subutilizaciones"},
        {lsReagrupamientos, &p.D.Reagrupa, "Listado del fichero de reagrupamientos"},
        {lsTiposIva, &p.D.Ivas, "Listado del fichero de tipos de IVA"},
        {lsUsuarios, &p.D.Usuarios, "Listado del fichero de usuarios"},
        {lsAcabados, &p.D.Acabados, "Listado del fichero de acabados"},
        {lsFormasPago, &p.D.Formaspa, "Listado del fichero de formas de pago"},
        {lsConceptos, &p.D.Concepto, "Listado del fichero de conceptos"},
        {lsOperarios, &p.D.Operario, "Listado del fichero de operarios"},
    };
    // The demo has no sub-uses of its own.
    Demo::Alta(p.D.Subutili, {{"CODIGO", QStringLiteral("INT")}, {"NOMBRE", QStringLiteral("Interior")}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Titulo);
        const QStringList codigos = Codigos(*c.Tabla);
        ASSERT_FALSE(codigos.isEmpty());
        FormPtr<TListado_Simple_Form> f = Lista(c.S);
        EXPECT_EQ(f->FLeidos, codigos.size());
        const QString texto = Texto(c.S);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.Titulo)));
        for (const QString& codigo : codigos)
            EXPECT_TRUE(texto.contains(codigo)) << codigo.toStdString();
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+%1\\b").arg(codigos.size()))));
        // The click handler reaches FR_ClickObjeto in all but the finishes.
        EXPECT_EQ(bool(f->Report.OnClickObject()), c.S != lsAcabados);
    }
}

// A concept whose regrouping the second filter leaves out is not listed,
// even when its own code passes; the title has a line per filter.
TEST_F(ListadosSimples, ConceptosPorReagrupamiento)
{
    FormPtr<TListado_Simple_Form> f = Lista(lsConceptos, [](auto& p) {
        p.Fil[0]->SetTexto(QStringLiteral("A .. Z"));
        p.Fil[1]->SetTexto(Demo::kReagrupaPortes);
    });
    const QString texto = Texto(lsConceptos);
    EXPECT_TRUE(texto.contains(Demo::kConceptoTransporte));
    EXPECT_FALSE(texto.contains(Demo::kConceptoColocacion));
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("\r\nDel concepto \"A\" al \"Z\"\r\nSolo de los reagrupamientos \"PORT\"")))
        << f->FTitulo.toStdString();
}

// The unit cost with right 7: three decimals, a minus sign, nothing for 0;
// without it no cost column and no cost.
TEST_F(ListadosSimples, CosteDeLosConceptosSoloConPermiso)
{
    Demo::Alta(p.D.Concepto, {{"CODIGO", QStringLiteral("ZNEG")}, {"NOMBRE", QStringLiteral("Abono")},
                              {"REAGRUPAMI", Demo::kReagrupaMontaje}, {"COSTEUNIT", -1.5}});
    Demo::Alta(p.D.Concepto, {{"CODIGO", QStringLiteral("ZCER")}, {"NOMBRE", QStringLiteral("Sin coste")},
                              {"REAGRUPAMI", Demo::kReagrupaMontaje}, {"COSTEUNIT", 0}});
    Lista(lsConceptos, [](auto& p) { p.Fil[0]->SetTexto(QStringLiteral("ZCER, ZNEG")); });
    QString texto = Texto(lsConceptos);
    EXPECT_TRUE(texto.contains("Coste/ud"));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZNEG\\s+Abono\\s+MONT\\s+-1,500"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZCER\\s+Sin coste\\s+MONT\\s*\\n"))))
        << texto.toStdString();

    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    Lista(lsConceptos, [](auto& p) { p.Fil[0]->SetTexto(QStringLiteral("ZCER, ZNEG")); });
    texto = Texto(lsConceptos);
    EXPECT_FALSE(texto.contains("Coste/ud"));
    EXPECT_FALSE(texto.contains("1,500"));
}

// The operators' six labour costs with three decimals; none prints six
// empty cells.
TEST_F(ListadosSimples, CostesDeLosOperarios)
{
    Demo::Alta(p.D.Operario, {{"CODIGO", QStringLiteral("ZZ")}, {"NOMBRE", QStringLiteral("Aprendiz")}});
    Demo::Alta(p.D.Operario, {{"CODIGO", QStringLiteral("ZY")}, {"NOMBRE", QStringLiteral("Jefe")},
                              {"MANOCELA", 234.5}, {"MANOCOTR", 0.125}});
    Lista(lsOperarios, [](auto& p) { p.Fil[0]->SetTexto(QStringLiteral("ZY .. ZZ")); });
    const QString texto = Texto(lsOperarios);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZY\\s+Jefe\\s+234,500\\s+0,125\\s*\\n"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("ZZ\\s+Aprendiz\\s*\\n"))));
}

// The regroupings' code filter is padded to four characters for its bounds.
TEST_F(ListadosSimples, ReagrupamientosPorCodigo)
{
    FormPtr<TListado_Simple_Form> f = Lista(lsReagrupamientos, [](auto& p) { p.Fil[0]->SetTexto(Demo::kReagrupaMontaje); });
    EXPECT_EQ(f->FLeidos, 1);
    const QString texto = Texto(lsReagrupamientos);
    EXPECT_TRUE(texto.contains(Demo::kReagrupaMontaje));
    EXPECT_FALSE(texto.contains(Demo::kReagrupaPortes));
}

// Each window: its caption, its filter's label, edit and Find button.
TEST_F(ListadosSimples, VentanaDeCadaListado)
{
    const struct {
        bool (*Abrir)();
        const char* Caption;
        const char* Edit;
        const char* Boton;
        const char* Etiqueta;
    } casos[] = {
        {&Listado_Fichero_Series::Abrir, "Listado del fichero de series", "EdFilSerie", "BtnFilSerie", "Serie"},
        {&Listado_Fichero_Subutilizaciones::Abrir, "Listado del fichero de subutilizaciones", "EdFilSubutilizacion",
         "BtnFilSubutilizacion", "Subutilización"},
        {&Listado_Fichero_Reagrupamientos::Abrir, "Listado del fichero de reagrupamientos", "EdFilReagrupamiento",
         "BtnFilReagrupamiento", "Reagrupamiento"},
        {&Listado_Fichero_TiposIva::Abrir, "Listado del fichero de tipos de IVA", "EdFilTipoIva", "BtnFilTipoIva",
         "Tipo IVA"},
        {&Listado_Fichero_Usuarios::Abrir, "Listado del fichero de usuarios", "EdFilUsuario", "BtnFilUsuario", "Usuario"},
        {&Listado_Fichero_Acabados::Abrir, "Listado del fichero de acabados", "EdFilAcabado", "BtnFilAcabado", "Acabado"},
        {&Listado_Fichero_FormasPago::Abrir, "Listado del fichero de formas de pago", "EdFilFormaPago",
         "BtnFilFormaPago", "Forma pago"},
        {&Listado_Fichero_Conceptos::Abrir, "Listado del fichero de conceptos", "EdFilConcepto", "BtnFilReagrupamiento",
         "Concepto"},
        {&Listado_Fichero_Operarios::Abrir, "Listado del fichero de operarios", "EdFilOperario", "BtnFilOperario",
         "Operario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caption);
        dialogos.Then([&](TForm& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.Caption));
            EXPECT_NE(Ctl<QLineEdit>(f, QLatin1String(c.Edit)), nullptr);
            EXPECT_NE(Ctl<TMyButton>(f, QLatin1String(c.Boton)), nullptr);
            EXPECT_EQ(Ctl<QLabel>(f, QStringLiteral("Lab") + QLatin1String(c.Edit).mid(2))->text(),
                      QString::fromUtf8(c.Etiqueta));
            EXPECT_EQ(Listado(f).EdOrden->count(), 2);
        });
        EXPECT_FALSE(c.Abrir());
    }
    EXPECT_EQ(dialogos.Runner->Runs, 9);
}

} // namespace

namespace {

// A second run from the same window, with the costs' column now asked for,
// prints each record once, with the new columns (each run designs anew).
TEST_F(ListadosSimples, UnaSegundaVezDesdeLaMismaVentanaListaCadaRegistroUnaVez)
{
    const QStringList codigos = Codigos(p.D.Series);
    ASSERT_FALSE(codigos.isEmpty());
    FormPtr<TListado_Simple_Form> f = Lista(lsSeries);
    EXPECT_TRUE(f->Listar());
    EXPECT_EQ(f->Report.Masters().size(), 1u);
    const QString texto = Texto(lsSeries);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+%1\\b").arg(codigos.size()))))
        << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Listado del fichero de series")), f->Report.PreparedPages().Count());
}

} // namespace
