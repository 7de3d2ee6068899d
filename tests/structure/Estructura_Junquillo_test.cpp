// The bead data of a side over a real glass table and a profile model
// holding a profile with a bead table.
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponDivisor;
using talvex::test::ponElemento;

namespace prueba_junquillo {

// Gives each test a temporary database with one glass, V24, 24 thick, a profile M1 that names bead
// table TJ1, and a frame with M1 on its four sides. The tests add only the filling and then ask
// for the bead data of a side.
class DatosJunquillo : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = std::make_unique<TData>(Dir.path());
        // The global pointer is kept so that TearDown can put it back; D dies with the fixture and
        // would leave Data dangling.
        Anterior = Data;
        Data = D.get();
        D->Vidrios.Crea();
        D->Vidrios.Abre();
        D->Vidrios.Append();
        D->Vidrios.FieldByName("CODIGO")->SetAsString(QStringLiteral("V24"));
        D->Vidrios.FieldByName("ESPESOR")->SetAsInteger(24);
        D->Vidrios.Post();
        D->VidriosAUX.Refresh();

        Datos_Perfil::Crea();
        TDatos_Perfil_Basicos_Item b;
        b.Perfil = QStringLiteral("M1");
        b.Nombre = QStringLiteral("Marco");
        b.Serie = QStringLiteral("S1");
        b.Estado = daeOk;
        b.Material = dpmAluminio;
        b.DibAncho = 50;
        b.DibAlto = 70;
        b.MedidaBarra = 6000;
        b.MedidaDescabezado = -1;
        b.TablaJunquillos = QStringLiteral("TJ1");
        // A fatal failure here leaves SetUp at once and GoogleTest skips the test body, but
        // TearDown still runs.
        ASSERT_TRUE(Datos_Perfil::DatosPerfilesBasicos->UpdateItem(b));

        est.SetModulos(1, {}, false, false, true, false, true, {modulo(1000, 1000)});
        marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1, true);
        for (int s = 1; s <= 4; ++s)
            est.Perfiles1().Add(marco, 0, s, QStringLiteral("M1"), dpuPriCerco, QStringLiteral("AE"), dpc45, dpc45,
                                false, false, dptaNormal, false, false);
    }
    void TearDown() override
    {
        // The profile model is released while the tables are still open and Data still points to
        // them.
        Datos_Perfil::Libera();
        D->CierraTodas();
        Data = Anterior;
    }

    // Returns the element number, not the panel's position; Paneles().IndexOf converts it when the
    // panel has to be changed.
    int ponVidrio(int P, int Z, const QString& codigo)
    {
        const int v = ponElemento(est, P, Z, deef_Relleno, deetVidrio, 0, false);
        est.Paneles().Add(v, deptVidrio, codigo, QString(), QString(), false, false, 0, 0, false);
        return v;
    }

    bool datos(int S)
    {
        return est.DatosJunquilloLado(marco, 0, S, Tabla, Espesor, Sub, Acabado);
    }

    void esperaVacio()
    {
        EXPECT_TRUE(Tabla.isEmpty());
        EXPECT_TRUE(Sub.isEmpty());
        EXPECT_EQ(Espesor, 0);
        EXPECT_EQ(Acabado, dptaInterno);
    }

    // Declared before D so that it is destroyed after it: the directory must outlive the tables
    // stored in it.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
    TEstructura est;
    int marco = -1;
    QString Tabla, Sub;
    // Espesor and Acabado start at values no test expects, so a failed call that left them
    // untouched would be caught by esperaVacio.
    int Espesor = -1;
    TDatosPerfil_TipoAcabado Acabado = dptaMadera;
};

TEST_F(DatosJunquillo, VidrioDirectoEnElMarco)
{
    ponVidrio(marco, 0, QStringLiteral("V24"));
    ASSERT_TRUE(datos(1));
    // The answer joins three sources: TJ1 from the profile's record, AE from the side's own entry,
    // and 24 from the glass table.
    EXPECT_EQ(Tabla, QStringLiteral("TJ1"));
    EXPECT_EQ(Sub, QStringLiteral("AE"));
    EXPECT_EQ(Acabado, dptaExterno);
    EXPECT_EQ(Espesor, 24);
}

TEST_F(DatosJunquillo, VidrioDesconocidoOSinCodigo)
{
    const int v = ponVidrio(marco, 0, QStringLiteral("NOESTA"));
    // The side's profile still has its bead table, yet Tabla must come back empty: without a known
    // glass nothing is filled in.
    EXPECT_FALSE(datos(1));
    esperaVacio();
    est.Paneles().Modifica(est.Paneles().IndexOf(v), deptVidrio, QString(), QString(), QString(), false, false, 0, 0, false);
    EXPECT_FALSE(datos(1));
    esperaVacio();
}

TEST_F(DatosJunquillo, JunquilloEnMedioNada)
{
    const int j = ponElemento(est, marco, 0, deef_Recuadro, deetJunquillo, 1, true);
    // The glass is the known V24, so only the bead element between it and the frame makes the call
    // fail.
    ponVidrio(j, 0, QStringLiteral("V24"));
    EXPECT_FALSE(datos(1));
    esperaVacio();
}

TEST_F(DatosJunquillo, DosVidriosNada)
{
    const int div = ponDivisor(est, marco, 0, 2, true);
    // Both panes have the same code and thickness, so it is meeting two of them that makes the top
    // side fail, not a difference between them.
    ponVidrio(div, 0, QStringLiteral("V24"));
    ponVidrio(div, 1, QStringLiteral("V24"));
    EXPECT_FALSE(datos(2)); // the top side meets both
    esperaVacio();
    EXPECT_TRUE(datos(1));  // the left side only the first
}

} // namespace prueba_junquillo
