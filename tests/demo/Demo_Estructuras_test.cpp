// The demo folder's catalogue structures, read back as the program reads
// them, calculate and cost without a warning.
#include "DemoTestSupport.h"

#include "catalogue/Datos_DistanciasVidrios.h"
#include "catalogue/Datos_Perfil.h"
#include "catalogue/Datos_TablasJunquillos.h"
#include "demo/Demo_Estructuras.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace talvex;

TEST(DemoEstructuras, CadaEstructuraDelCatalogoSeCalculaYCuestaSinAvisos)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.AbreTodas();
    ASSERT_TRUE(Datos_Perfil::Inicia());
    ASSERT_TRUE(DatosTablasJunquillos->Load().isEmpty());
    d.Configur.First();
    ASSERT_EQ(DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), QString());

    QStringList codigos;
    for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next()) {
        const QString codigo = d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        codigos << codigo;
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_TRUE(d.Estructu.FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
        TEstructura est;
        ASSERT_TRUE(est.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
        QStringList avisos;
        Demo::CalculaEstructuraDemo(est, avisos);
        EXPECT_EQ(avisos, QStringList{});
        EXPECT_TRUE(est.CalcOk());
        EXPECT_TRUE(est.CalcPresupOk());
        EXPECT_GT(est.Calculados().PresupCostePer, 0);
        EXPECT_GT(est.Calculados().PresupCosteAcc, 0);
        EXPECT_GT(est.DesPerfiles().Count(), 0);
        EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ANCHO"))->AsFloat(), est.Ancho());
        EXPECT_EQ(d.Estructu.FieldByName(QStringLiteral("ALTO"))->AsFloat(), est.Alto());
        // Its preview: the 1-bit drawing at the configured 400 x 300.
        const QByteArray img = d.Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
        EXPECT_EQ(QImage::fromData(img, "BMP").size(), QSize(400, 300));
        est.CalcularDibujo();
        EXPECT_EQ(img, Datos_Estructura_Control::EstructuraToBmp(&est, 400, 300));
    }
    QStringList esperados;
    for (const Demo::TEstructuraDemo& e : Demo::EstructurasDemo())
        esperados << e.Codigo;
    EXPECT_EQ(codigos, esperados);
    Datos_Perfil::Termina();
    DatosTablasJunquillos->Clear();
    DatosDistanciasVidrios->Clear();
}
