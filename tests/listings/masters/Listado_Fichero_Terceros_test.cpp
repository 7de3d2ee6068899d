// The customer and supplier listings on the demo folder: the demo check
// (customers, addresses kind, to PDF), the discount percentages by the
// customer's discount mode and the equivalent-discount filter, the
// supplier's percentages, the order by tax id in every kind, the postal-code
// filter as text, and the options window.
#include "report/PreparedPages.h"
#include "ListadosTestSupport.h"
#include "TestPrint.h"

#include "demo/Demo.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "store/Data.h"

#include <QRegularExpression>
#include <QToolTip>

namespace {

using namespace listadostest;
using Form = TListado_Fichero_Terceros_Form;

class ListadoTerceros : public ListadoTest {
protected:
    FormPtr<Form> Lista(bool Proveedores, const std::function<void(TListado_Fichero_Terceros_Parametros&)>& Ajusta = {})
    {
        FormPtr<Form> f = Form_Create<Form>(Proveedores);
        f->FGuardarFilas = true;
        f->Parametros().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        if (Ajusta)
            Ajusta(f->Parametros());
        EXPECT_TRUE(f->Listar());
        return f;
    }
    static QStringList Columna(const QList<QVariantMap>& filas, const char* campo)
    {
        QStringList r;
        for (const QVariantMap& m : filas)
            r << m.value(QLatin1String(campo)).toString();
        return r;
    }
    // Every record of a table: code and the text of a field, in code order.
    static QList<std::pair<QString, QString>> Registros(GeneralApollo::TApolloTable2& t, const char* campo)
    {
        QList<std::pair<QString, QString>> r;
        t.SetIndexName(QStringLiteral("COD"));
        for (t.First(); !t.Eof(); t.Next())
            r << std::pair{t.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(),
                           t.FieldByName(QLatin1String(campo))->AsString().trimmed()};
        return r;
    }
    void PonCampos(GeneralApollo::TApolloTable2& t, const QString& Codigo,
                   std::initializer_list<std::pair<const char*, QVariant>> Campos)
    {
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), Codigo));
        t.Edit();
        for (const auto& [c, v] : Campos)
            t.FieldByName(QLatin1String(c))->SetAsVariant(v);
        t.Post();
    }
};

// The demo check: the customers' address list to PDF, every demo customer
// with its town, and the count.
TEST_F(ListadoTerceros, ClientesDireccionesDemo)
{
    const auto clientes = Registros(p.D.Clientes, "NOMBRE");
    const auto poblaciones = Registros(p.D.Clientes, "POBLAC");
    ASSERT_EQ(clientes.size(), 6);
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de clientes");
        EXPECT_EQ(f.objectName(), "Listado_Fichero_Clientes_Form");
        EXPECT_EQ(Ctl<TMyComboBox>(f, "EdListado")->count(), 3);
        EXPECT_NE(Ctl<TMyButton>(f, "BtnFilCliente"), nullptr);
        EXPECT_EQ(f.findChild<TMyButton*>("BtnFilCodPos"), nullptr);
        Destino(f, GlobalFastReport::FR_Destino_FicheroPDF);
        Ctl<TMyComboBox>(f, "EdListado")->setCurrentIndex(1);
        Acepta(f);
    });
    ASSERT_TRUE(Listado_Fichero_Clientes::Abrir());
    const QString texto = TextoPdf(QStringLiteral("Listado - fichero de Clientes"));
    EXPECT_TRUE(texto.contains("Listado del fichero de clientes"));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Población")));
    // Long names are cut by their column: their start is printed.
    for (int i = 0; i < clientes.size(); ++i) {
        EXPECT_TRUE(texto.contains(clientes[i].first)) << clientes[i].first.toStdString();
        EXPECT_TRUE(texto.contains(clientes[i].second.left(24))) << clientes[i].second.toStdString();
        EXPECT_TRUE(texto.contains(poblaciones[i].second)) << poblaciones[i].second.toStdString();
    }
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+6\\b")))) << texto.toStdString();
}

// Single discounts 10 and 5 make 14.5; the several-discount modes and the
// discount given in the lines count none, so a filter of 0 keeps them.
TEST_F(ListadoTerceros, DescuentoEquivalenteDeLosClientes)
{
    const auto clientes = Registros(p.D.Clientes, "NOMBRE");
    const QString a = clientes[0].first, b = clientes[1].first, c = clientes[2].first;
    PonCampos(p.D.Clientes, a, {{"PTJDTOQUEC", int(dpdqcUnicoVisible)}, {"PTJDTOUNI1", 10}, {"PTJDTOUNI2", 5}});
    PonCampos(p.D.Clientes, b, {{"PTJDTOQUEC", int(dpdqcVariosVisibles)}, {"PTJDTOUNI1", 20}, {"PTJDTOUNI2", 0}});
    PonCampos(p.D.Clientes, c, {{"PTJDTOQUEC", int(dpdqcUnicoOculto)}, {"PTJDTOUNI1", 0}, {"PTJDTOUNI2", 7.5}});
    // The others: discounts given in the lines, or none.
    PonCampos(p.D.Clientes, clientes[3].first, {{"PTJDTOQUEC", int(dpdqcIndicadoEnLineas)}, {"PTJDTOUNI1", 12}});
    for (int i = 4; i < clientes.size(); ++i)
        PonCampos(p.D.Clientes, clientes[i].first, {{"PTJDTOQUEC", int(dpdqcSinDescuento)}});

    FormPtr<Form> f = Lista(false, [&](auto& p) {
        p.Listado = 2;
        p.FilCodigo()->SetTexto(a + QStringLiteral(" .. ") + c);
    });
    ASSERT_EQ(f->FFilas.size(), 3);
    EXPECT_EQ(Columna(f->FFilas, "PORDTO1"), QStringList({"10,00", "", ""}));
    EXPECT_EQ(Columna(f->FFilas, "PORDTO2"), QStringList({"5,00", "", "7,50"}));
    EXPECT_FALSE(f->FFilas[0]["TIPOIVAN"].toString().isEmpty());
    EXPECT_FALSE(f->FFilas[0]["FORMAPAGON"].toString().isEmpty());

    FormPtr<Form> g = Lista(false, [](auto& p) { p.FilDescuento->SetTexto(QStringLiteral("14.5")); });
    EXPECT_EQ(Columna(g->FFilas, "CODIGO"), QStringList{a});
    EXPECT_TRUE(g->FTitulo.endsWith("Solo de los descuentos 14,5")) << g->FTitulo.toStdString();
    FormPtr<Form> h = Lista(false, [](auto& p) { p.FilDescuento->SetTexto(QStringLiteral("0")); });
    EXPECT_EQ(h->FFilas.size(), 4);
    EXPECT_FALSE(Columna(h->FFilas, "CODIGO").contains(a));
    EXPECT_FALSE(Columna(h->FFilas, "CODIGO").contains(c));
    EXPECT_TRUE(Columna(h->FFilas, "CODIGO").contains(b));
}

// A supplier's percentages are its own, always: 0 and 5 print "" and "5,00".
TEST_F(ListadoTerceros, DescuentosDeLosProveedores)
{
    const auto proveedores = Registros(p.D.Proveedo, "NOMBRE");
    ASSERT_FALSE(proveedores.isEmpty());
    const QString codigo = proveedores[0].first;
    PonCampos(p.D.Proveedo, codigo, {{"PORDTO1", 0}, {"PORDTO2", 5}});
    FormPtr<Form> f = Lista(true, [&](auto& p) {
        p.Listado = 2;
        p.FilCodigo()->SetTexto(codigo);
    });
    ASSERT_EQ(f->FFilas.size(), 1);
    EXPECT_EQ(f->FFilas[0]["PORDTO1"].toString(), "");
    EXPECT_EQ(f->FFilas[0]["PORDTO2"].toString(), "5,00");
    EXPECT_EQ(f->FLeidos, 1);
    EXPECT_TRUE(f->FTitulo.endsWith(QStringLiteral("Solo proveedores \"%1\"").arg(codigo)));
    EXPECT_TRUE(QFile::exists(Pdf(QStringLiteral("Listado - fichero de proveedores"))));
}

// The order by tax id works in all three kinds (the rows carry it, only
// the normal kind prints it).
TEST_F(ListadoTerceros, OrdenPorCifEnCadaListado)
{
    QStringList cifs;
    for (const auto& r : Registros(p.D.Clientes, "CIFNIF"))
        cifs << r.second;
    std::sort(cifs.begin(), cifs.end());
    for (int listado = 0; listado < 3; ++listado) {
        SCOPED_TRACE(listado);
        FormPtr<Form> f = Lista(false, [&](auto& p) {
            p.Listado = listado;
            p.Orden = 2;
        });
        EXPECT_EQ(Columna(f->FFilas, "CIFNIF"), cifs);
        EXPECT_TRUE(f->FTitulo.contains("Ordenado por \"CIF/NIF\"."));
        // The title names the order; only the normal kind has the column.
        EXPECT_EQ(TextoPdf(QStringLiteral("Listado - fichero de Clientes")).count("CIF/NIF"), listado == 0 ? 2 : 1);
    }
}

// The postal code compared as text: a range keeps the codes inside it, a
// list those codes only.
TEST_F(ListadoTerceros, CodigoPostalComoTexto)
{
    const auto clientes = Registros(p.D.Clientes, "NOMBRE");
    const char* const codigos[] = {"08001", "28001", "28013", "29001", "46001", "50001"};
    for (int i = 0; i < clientes.size(); ++i)
        PonCampos(p.D.Clientes, clientes[i].first, {{"CODPOS", QLatin1String(codigos[i])}});
    const struct {
        const char* Filtro;
        int Filas;
    } casos[] = {{"28000 .. 28999", 2}, {"28013, 50001", 2}, {"29 ..", 3}, {".. 08001", 1}, {"9", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Filtro);
        FormPtr<Form> f = Lista(false, [&](auto& p) { p.FilCodPos->SetTexto(QLatin1String(c.Filtro)); });
        EXPECT_EQ(f->FFilas.size(), c.Filas);
        EXPECT_EQ(f->FLeidos, 6);
    }
}

// The discount filter of both listings refuses what is no number saying why
// beside it, and lists what is.
TEST_F(ListadoTerceros, UnDescuentoRechazadoDiceElMotivo)
{
    const struct {
        bool (*Abrir)();
        const char* Texto;
        const char* Motivo;   // nullptr: accepted
    } casos[] = {
        {&Listado_Fichero_Clientes::Abrir, "diez", "«Descuento»: «DIEZ» no es un número (los decimales van con punto: 1234.56)."},
        {&Listado_Fichero_Proveedores::Abrir, "5 .. 5", "«Descuento»: el rango «5 .. 5» tiene que ir de menor a mayor."},
        {&Listado_Fichero_Clientes::Abrir, "14.5", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        dialogos.Then([&](TForm& f) {
            Teclea(f, "EdFilDescuento", QString::fromUtf8(caso.Texto));
            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            Acepta(f);
            EXPECT_EQ(f.ModalResult(), caso.Motivo ? mrNone : mrOk);
            if (caso.Motivo) {
                EXPECT_EQ(f.focusWidget(), Ctl<QLineEdit>(f, "EdFilDescuento"));
                EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromUtf8(caso.Motivo));
            }
            f.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(caso.Abrir());
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// A kind outside the three prints nothing.
TEST_F(ListadoTerceros, ListadoFueraDeRango)
{
    FormPtr<Form> f = Form_Create<Form>(false);
    f->Parametros().FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    f->Parametros().Listado = 3;
    EXPECT_FALSE(f->Listar());
    EXPECT_FALSE(QFile::exists(Pdf(QStringLiteral("Listado - fichero de Clientes"))));
}

} // namespace

namespace {

// A second run from the same window prints each customer once, as the first
// (the layout was added again at each run: every row twice, the count 12).
TEST_F(ListadoTerceros, UnaSegundaVezDesdeLaMismaVentanaListaCadaRegistroUnaVez)
{
    FormPtr<Form> f = Lista(false);
    const int paginas = f->ReportNormal.PreparedPages().Count();
    EXPECT_TRUE(f->Listar());
    EXPECT_EQ(f->ReportNormal.Masters().size(), 1u);
    EXPECT_EQ(f->ReportNormal.PreparedPages().Count(), paginas);
    const QString texto = TextoPdf(QStringLiteral("Listado - fichero de Clientes"));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+6\\b")))) << texto.toStdString();
}

} // namespace
