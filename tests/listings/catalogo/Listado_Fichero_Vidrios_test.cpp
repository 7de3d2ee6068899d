// The glass listing on the demo folder: "Normal" with the family's supplier
// and thickness; "Costes" in A4 landscape with the family's mark after each
// value it sets and "+" for the price steps; the pass over the family key for
// one family or a range, over the code for a list.
#include "ListadosTestSupport.h"

#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "listings/catalogo/Listado_Fichero_Vidrios.h"
#include "report/PreparedPages.h"
#include "report/ReportText.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>

namespace {

using namespace listadostest;
using namespace talvex::Listado_Fichero_Vidrios;

class ListadoVidrios : public ListadoTest {
protected:
    using Ajuste = std::function<void(TListado_Fichero_Vidrios_Parametros&)>;
    FormPtr<TListado_Fichero_Vidrios_Form> Lista(int Listado, const Ajuste& Ajusta = {}, bool Ok = true)
    {
        auto f = Form_Create<TListado_Fichero_Vidrios_Form>();
        f->FParametrosVidrios.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosVidrios.Listado = Listado;
        f->FGuardarFilas = true;
        if (Ajusta)
            Ajusta(f->FParametrosVidrios);
        EXPECT_EQ(f->Listar(), Ok);
        return f;
    }
    QString Texto() const { return TextoPdf(QStringLiteral("Listado - fichero de vidrios")); }
    static QStringList Campo(const QList<QVariantMap>& filas, const char* campo)
    {
        QStringList r;
        for (const auto& f : filas)
            r << f.value(QLatin1String(campo)).toString();
        return r;
    }
    // A glass of its own family (VIDRIOS row with its record).
    void Vidrio(const QString& codigo, const QString& familia)
    {
        TDatos_VidrioVid v;
        v.SetCodigo(codigo);
        v.SetNombre(QStringLiteral("Vidrio ") + codigo);
        v.SetFamilia(familia);
        v.SetCoste_M2(12.5);
        p.D.Vidrios.First();
        v.SaveToDatabase(true);
        p.D.VidriosAUX.Refresh();
    }
};

// The four demo glasses of family CAMARA (src/demo/Demo_Catalogo.cpp): the
// family sets the supplier and the total thickness (24).
TEST_F(ListadoVidrios, NormalConLosDelDemo)
{
    auto f = Lista(lvNormal);
    EXPECT_EQ(Campo(f->FFilas, "CODIGO"), QStringList({"33.1-14-4", "4-16-4", "4-16-4BE", "4MATE-16-4"}));
    EXPECT_EQ(Campo(f->FFilas, "ESPESOR"), QStringList({"24", "24", "24", "24"}));
    EXPECT_EQ(Campo(f->FFilas, "ESPESORVID"), QStringList({"10", "8", "8", "8"}));
    EXPECT_EQ(Campo(f->FFilas, "PROVEEDOR"), QStringList(4, Demo::kProveedorVidrios));
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("4-16-4\\s+CAMARA\\s+Cámara 4/16/4\\s+24\\s+8\\s"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Pag. 1/1")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+4\\b"))));
}

// Costs of 4-16-4: weight 20, 32,5 a square metre (its own, no mark), the
// family's minimum of 0,5 with the mark, its price steps as "+"; a cost of 0
// prints nothing.  The page is A4 landscape.
TEST_F(ListadoVidrios, CostesConLasMarcasDeLaFamilia)
{
    auto f = Lista(lvCostes, [](auto& p) { p.FilVidrio->SetTexto(Demo::kVidrioCamara); });
    ASSERT_EQ(f->FFilas.size(), 1);
    const QVariantMap& v = f->FFilas[0];
    const QString marca = QString(QChar(0x00A9));
    EXPECT_EQ(v.value("PESO"), "20,000");
    EXPECT_EQ(v.value("PESOF"), "");
    EXPECT_EQ(v.value("C_M2"), "32,500");
    EXPECT_EQ(v.value("C_M2F"), "");
    EXPECT_EQ(v.value("C_M2_MIN"), "0,500");
    EXPECT_EQ(v.value("C_M2_MINF"), marca);
    EXPECT_EQ(v.value("C_M_PULID"), "");
    EXPECT_EQ(v.value("TRAMOS"), "+");
    const report::TPreparedPages& pages = f->ReportCostes.PreparedPages();
    EXPECT_GT(pages.Page(0).Width, pages.Page(0).Height);
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("20,000\\s+32,500\\s+0,500\\s*\u2665\\s+\\+"))))
        << texto.toStdString();
}

// A glass whose family is not in VIDRIOSFAM prints no marks; 12,5 as 12,500.
TEST_F(ListadoVidrios, SinFamiliaNiMarcas)
{
    Vidrio(QStringLiteral("ZSUELTO"), QStringLiteral("NOEXISTE"));
    auto f = Lista(lvCostes, [](auto& p) { p.FilVidrio->SetTexto("ZSUELTO"); });
    ASSERT_EQ(f->FFilas.size(), 1);
    EXPECT_EQ(f->FFilas[0].value("C_M2"), "12,500");
    for (const TCosteVidrio& c : Costes())
        EXPECT_EQ(f->FFilas[0].value(QLatin1String(c.Campo) + u'F'), "") << c.Campo;
    EXPECT_EQ(f->FFilas[0].value("TRAMOS"), "");
}

// One family, or a range, walks the family key; a list of two walks the code.
TEST_F(ListadoVidrios, LaFamiliaAcotaLaPasada)
{
    Vidrio(QStringLiteral("ZA"), QStringLiteral("ZFAM"));
    Vidrio(QStringLiteral("ZB"), QStringLiteral("ZFAM"));
    const struct {
        const char* Familia;
        const char* Indice;
        int Leidos;
        int Filas;
    } casos[] = {
        {"CAMARA", "FAMCOD", 4, 4},
        {"ZFAM", "FAMCOD", 2, 2},
        {"A .. CZ", "FAMCOD", 4, 4},
        {"CAMARA, ZFAM", "COD", 6, 6},
        {"", "COD", 6, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Familia);
        auto f = Lista(lvNormal, [&](auto& p) { p.FilFamilia->SetTexto(QString::fromUtf8(c.Familia)); });
        EXPECT_EQ(f->FIndice, c.Indice);
        EXPECT_EQ(f->FLeidos, c.Leidos);
        EXPECT_EQ(f->FFilas.size(), c.Filas);
    }
    // "Familia+código": by family, then code.
    auto f = Lista(lvNormal, [](auto& p) { p.Orden = 2; });
    EXPECT_EQ(Campo(f->FFilas, "CODIGO"), QStringList({"33.1-14-4", "4-16-4", "4-16-4BE", "4MATE-16-4", "ZA", "ZB"}));
}

// A code of the field's thirteen characters prints whole in the code
// column of both kinds (the cost list held some eleven).
TEST_F(ListadoVidrios, CodigoDeTreceCaracteresEntero)
{
    const QStringList codigos = {QStringLiteral("33.1-14-4-BE2"), QStringLiteral("4MATE-16-4BEX")};
    for (const QString& c : codigos)
        Vidrio(c, QStringLiteral("ZFAM"));
    for (int listado : {int(lvNormal), int(lvCostes)}) {
        SCOPED_TRACE(listado);
        auto f = Lista(listado, [&](auto& p) { p.FilVidrio->SetTexto(codigos.join(QStringLiteral(", "))); });
        const auto& informe = listado == lvNormal ? f->ReportNormal : f->ReportCostes;
        QStringList vistos;
        for (const auto& item : informe.PreparedPages().Page(0).Items) {
            if (item.Kind != report::pkText || !item.Text || !codigos.contains(item.Text->Text))
                continue;
            vistos << item.Text->Text;
            ASSERT_TRUE(item.Text->Layout);
            for (const auto& linea : item.Text->Layout->Lines)
                EXPECT_LE(linea.Box.width(), item.Content.width()) << item.Text->Text.toStdString();
        }
        EXPECT_EQ(vistos, codigos);
    }
}

TEST_F(ListadoVidrios, CostesSoloConPermiso7)
{
    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    Lista(lvCostes, {}, false);
    Lista(lvNormal);
}

} // namespace
