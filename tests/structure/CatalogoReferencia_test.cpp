// The reference catalogue reads back through the program's own lookups.
#include "CatalogoReferencia.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "store/Global_Lookups.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::referencia;

TEST(CatalogoReferencia, SeLeeConLasConsultasDelPrograma)
{
    // Not named again below, yet it has to come first and live to the end of the test: the lookups
    // go through globals and take no catalogue argument.
    CatalogoReferencia cat;
    EXPECT_TRUE(Global::Perfil_TieneUtilizacion(kHoja, dpuPriHoja, QString()));
    EXPECT_EQ(Global::Perfil_TablaJunquillos(kMarco), kTablaJunquillos);
    EXPECT_EQ(Global::Perfil_Serie(kHoja), kSerie);
    EXPECT_DOUBLE_EQ(Global::Perfil_DibAncho(kJunquillo), 70);
    EXPECT_EQ(Global::Accesori_Unidad(QStringLiteral("JUN")), dauMetros);
    EXPECT_EQ(Global::Accesori_Unidad(QStringLiteral("BIS")), dauUnidades);
    EXPECT_EQ(DatosDistanciasVidrios->GetDistancia(kJunquillo, true, 0), 12);
    EXPECT_EQ(DatosDistanciasVidrios->GetDistancia(kJunquillo, false, 0), 10);

    TDatosEstructura_JunquillosExt tipo = dejeRectoCliparH0V90;
    QString j1, j2, ji, esq;
    // The four strings are outputs told apart by position alone: first bead, second bead, gasket,
    // corner piece. The assertion stops the test here, since without a row they would hold nothing
    // worth comparing.
    ASSERT_TRUE(DatosTablasJunquillos->Get(kTablaJunquillos, tipo, desGoma, 24, j1, j2, ji, esq));
    EXPECT_EQ(j1, kJunquillo);
    EXPECT_EQ(ji, QStringLiteral("JINT"));
    EXPECT_TRUE(esq.isEmpty());

    // The glass reaches the structure and the bead data of the sash side.
    TEstructura est;
    const TVentanaReferencia v = VentanaReferencia(est);
    for (int z = 0; z < 2; ++z) {
        // IndexOf turns the fill's element number into a position in the panel list, and that
        // position is what Items takes.
        const TEstructuraPanel* p = est.Paneles().Items(est.Paneles().IndexOf(v.Vidrio[z]));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Codigo, kVidrio);
    }
    QString tabla, sub;
    int espesor = 0;
    TDatosPerfil_TipoAcabado acabado = dptaUnknow;
    // On false the four outputs are not looked at.
    EXPECT_FALSE(est.DatosJunquilloLado(v.Hoja, 0, 1, tabla, espesor, sub, acabado)); // a bead lies between
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(v.Marco, 0, 2), kMarco);
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(v.Hoja, 1, 3), kHoja);
}
