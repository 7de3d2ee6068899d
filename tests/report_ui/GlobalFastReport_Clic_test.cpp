// Click navigation: the click codes decoded as a table of cases (seven- and
// ten-character codes, keys cut by position, numbers read leniently, texts
// no code stands for) and each kind handed to the routine installed for it;
// nothing opens, and nothing is said, without a routine, for a blank code
// or a record the routine does not find.
#include "report_ui/GlobalFastReport_Clic.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace GlobalFastReport;
using namespace talvex::Datos;

TEST(FR_ClickDecodifica, TablaDeCodigos)
{
    const struct {
        const char* TagStr;
        TFR_Clic Clic;
        TDatosDiario Diario;
        const char* Codigo;
        int Version, Linea;
    } casos[] = {
        {"PRESUPC2024/00012 3", fclDocumento, dd_Presupuestos, "2024/00012", 3, 0},
        {"PRESUPC2024/0001203", fclDocumento, dd_Presupuestos, "2024/00012", 3, 0},
        {"PRESUPC2024/00012", fclDocumento, dd_Presupuestos, "2024/00012", 0, 0},
        {"PEDIDOC2024/00007", fclDocumento, dd_Pedidos, "2024/00007", 0, 0},
        {"PEDIDOC2024/00007 5", fclDocumento, dd_Pedidos, "2024/00007", 0, 0},
        {"ALBARAC2025/00001", fclDocumento, dd_Albaranes, "2025/00001", 0, 0},
        {"FACTURC2025/00100", fclDocumento, dd_Facturas, "2025/00100", 0, 0},
        {"PRESUPL2024/00012 3  12", fclLinea, dd_Presupuestos, "2024/00012", 3, 12},
        {"PEDIDOL2024/00007 9   4", fclLinea, dd_Pedidos, "2024/00007", 0, 4},
        {"ALBARAL2024/00007    40", fclLinea, dd_Albaranes, "2024/00007", 0, 40},
        {"FACTURL2024/00007  0001", fclLinea, dd_Facturas, "2024/00007", 0, 1},
        {"PRESUPL2024/00012xx  1x", fclLinea, dd_Presupuestos, "2024/00012", 0, 0},
        {"ESTRUCTV2H-PR60", fclEstructura, dd_Unknow, "V2H-PR60", 0, 0},
        {"ESTRUCTCODIGO-MUY-LARGO-DE-MAS", fclEstructura, dd_Unknow, "CODIGO-MUY-LARG", 0, 0},
        {"REAGRUPMONTXX", fclReagrupamiento, dd_Unknow, "MONT", 0, 0},
        {"CLIENTE000000003", fclCliente, dd_Unknow, "000000003", 0, 0},
        {"PROVEED000000002", fclProveedor, dd_Unknow, "000000002", 0, 0},
        {"VIDRVID4-16-4", fclVidrio, dd_Unknow, "4-16-4", 0, 0},
        {"VIDRFAMCAMARA", fclVidrioFam, dd_Unknow, "CAMARA", 0, 0},
        {"ACCESORIO_BIS-PR", fclAccesorio, dd_Unknow, "BIS-PR", 0, 0},
        {"PERFILPERFPR60-M", fclPerfil, dd_Unknow, "PR60-M", 0, 0},
        {"TABLAJUNQUTJ-PR60", fclTablaJunquillos, dd_Unknow, "TJ-PR60", 0, 0},
        {"ACABADO___BL", fclAcabado, dd_Unknow, "BL", 0, 0},
        // The ten-character supplier code is not taken for "PROVEED".
        {"PROVEEDOR_000000004", fclProveedor, dd_Unknow, "000000004", 0, 0},
        // Codes compare with case; short and unknown texts open nothing.
        {"cliente000000003", fclNada, dd_Unknow, "", 0, 0},
        {"CLI", fclNada, dd_Unknow, "", 0, 0},
        {"", fclNada, dd_Unknow, "", 0, 0},
        {"SERIES_PR60", fclNada, dd_Unknow, "", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.TagStr);
        const TFR_ClicClave r = FR_ClickDecodifica(QString::fromLatin1(c.TagStr));
        EXPECT_EQ(r.Clic, c.Clic);
        EXPECT_EQ(r.Diario, c.Diario);
        EXPECT_EQ(r.Codigo, QString::fromLatin1(c.Codigo));
        EXPECT_EQ(r.Version, c.Version);
        EXPECT_EQ(r.Linea, c.Linea);
    }
}

class FR_ClickObjetoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDoc = FR_SetAbrirDocumento([this](TDatosDiario d, const QString& n, int v) {
            abiertos << QStringLiteral("doc %1 %2 %3").arg(int(d)).arg(n).arg(v);
            return encontrado;
        });
        FLin = FR_SetAbrirLinea([this](TDatosDiarioLinOEstructura d, const QString& n, int v, int l) {
            abiertos << QStringLiteral("lin %1 %2 %3 %4").arg(int(d)).arg(n).arg(v).arg(l);
            return encontrado;
        });
        for (TFR_Clic m : {fclCliente, fclAcabado})
            FCod.push_back(FR_SetAbrirCodigo(m, [this, m](const QString& c) {
                abiertos << QStringLiteral("cod %1 %2").arg(int(m)).arg(c);
                return encontrado;
            }));
        FVid = FR_SetAbrirCodigo(fclVidrio, {});
    }
    void TearDown() override
    {
        FR_SetAbrirDocumento(FDoc);
        FR_SetAbrirLinea(FLin);
        FR_SetAbrirCodigo(fclCliente, FCod[0]);
        FR_SetAbrirCodigo(fclAcabado, FCod[1]);
        FR_SetAbrirCodigo(fclVidrio, FVid);
    }
    QStringList abiertos;
    bool encontrado = true;
    TFR_AbrirDocumento FDoc;
    TFR_AbrirLinea FLin;
    std::vector<TFR_AbrirCodigo> FCod;
    TFR_AbrirCodigo FVid;
};

TEST_F(FR_ClickObjetoTest, CadaCodigoASuRutina)
{
    FR_ClickObjeto(QStringLiteral("PRESUPC2024/00012 3"));
    FR_ClickObjeto(QStringLiteral("FACTURL2025/00100    7"));
    FR_ClickObjeto(QStringLiteral("ESTRUCTV2H-PR60"));
    FR_ClickObjeto(QStringLiteral("CLIENTE000000003"));
    FR_ClickObjeto(QStringLiteral("ACABADO___BL"));
    EXPECT_EQ(abiertos, QStringList({"doc 1 2024/00012 3", "lin 4 2025/00100 0 7", "lin 5 V2H-PR60 0 0",
                                     QStringLiteral("cod %1 000000003").arg(int(fclCliente)),
                                     QStringLiteral("cod %1 BL").arg(int(fclAcabado))}));
}

// Nothing opens for a blank text, an unknown code, a blank key or a kind
// without a routine (glass until its forms are installed); a record not
// found is the routine's false, and nothing more happens.
TEST_F(FR_ClickObjetoTest, NadaQueAbrir)
{
    for (const char* t : {"", "   ", "XYZ", "CLIENTE", "CLIENTE         ", "VIDRVID4-16-4", "PROVEED000000002"})
        FR_ClickObjeto(QString::fromLatin1(t));
    EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(u'|').toStdString();
    encontrado = false;
    FR_ClickObjeto(QStringLiteral("PEDIDOC2024/99999"));
    EXPECT_EQ(abiertos, QStringList{"doc 2 2024/99999 0"});
}

TEST_F(FR_ClickObjetoTest, RutinaFueraDeRangoNoSeInstala)
{
    EXPECT_FALSE(FR_SetAbrirCodigo(fclDocumento, [](const QString&) { return true; }));
    EXPECT_FALSE(FR_SetAbrirCodigo(TFR_Clic(200), [](const QString&) { return true; }));
    FR_ClickObjeto(QStringLiteral("PRESUPC2024/00012 3"));
    EXPECT_EQ(abiertos, QStringList{"doc 1 2024/00012 3"});
}

} // namespace
