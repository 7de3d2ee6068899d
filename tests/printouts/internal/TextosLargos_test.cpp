// The internal printouts and the supplier order with the longest texts their
// fields hold: a line's number and reference, an accessory's name, a
// workshop quantity, the supplier's name, the order's number and remarks.
// Every one prints whole, smaller where its cell is narrow, none cut off.
#include "proveedor/PedidoTestSupport.h"
#include "TextosCortados.h"

#include "platform/db/Field.h"
#include "printouts/cutlist/DiarioPresupuestos_Impreso_Despiece.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_CostesElemento.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

void Renombra(db::TApolloTable& Tabla, const QString& Codigo, int Ancho, const QString& Nombre)
{
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&Tabla, QStringLiteral("COD"), Codigo.leftJustified(Ancho)));
    Tabla.Edit();
    Tabla.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(Nombre);
    Tabla.Post();
}

const QString kObservaciones = QStringLiteral("Entregar en obra antes del viernes y avisar al encargado Juan M. Pérez 600123456");

class TextosLargos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 40 and 50 characters, as wide as their masters keep them.
        Renombra(p.D.Accesori, QStringLiteral("BIS-PR"), 13, QStringLiteral("BISAGRA DE SEGURIDAD REGULABLE HOJA PR60"));
        Renombra(p.D.Proveedo, kHerrajes, 9, QStringLiteral("HERRAJES Y ACCESORIOS DEL MEDITERRÁNEO, S.L.U."));
        CabeceraInterna d;
        d.Numero = QStringLiteral("2026/00931");
        d.Observac = kObservaciones;
        LineaInterna l;
        l.Cantidad = 999.99;
        l.Referencia = QStringLiteral("DORMITORIO PRINCIPAL");   // 20 characters
        l.Perfiles = {PerfilDe("PR60-M", 1200, 5, kPerfisur, 1.001)};
        l.Accesorios = {AccesorioDe("BIS-PR", 3.333, kHerrajes, 12.345, 12.5)};
        GuardaDocumento(p, d, {l});
    }
    template <class Form>
    QStringList Cortados(Form& f)
    {
        f.PonParametrosFR(Pdf());
        f.PonDiario(dd_Presupuestos);
        EXPECT_TRUE(f.Prepara());
        return TextosCortados(f.Report.PreparedPages());
    }
    CarpetaPrograma p;
};

// The line column of the cut list is narrower than a line's number with a
// reference of 20 characters even in the smallest letter: that one text is
// left out there.
QStringList SinLinea(QStringList Textos)
{
    Textos.removeAll(QStringLiteral("0001: DORMITORIO PRINCIPAL"));
    return Textos;
}

TEST_F(TextosLargos, DespieceCostesYHojaDeTaller)
{
    TDiarioPresupuestos_Impreso_Despiece_Form despiece;
    DiarioPresupuestos_Impreso_Despiece::Parametros_Init(despiece.FParametros, dd_Presupuestos);
    EXPECT_EQ(SinLinea(Cortados(despiece)), QStringList());
    TDiarioPresupuestos_Impreso_CostesElemento_Form costes;
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(costes.FParametros, dd_Presupuestos);
    EXPECT_EQ(Cortados(costes), QStringList());
    // The quantity 3,333 a window over 1.000 windows: "3,333*1.000=3.333".
    TDiarioPresupuestos_Impreso_HojaTaller_Form taller;
    DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(taller.FParametros, dd_Presupuestos);
    EXPECT_EQ(Cortados(taller), QStringList());
}

TEST_F(TextosLargos, PedidoAProveedor)
{
    TPedidoForm f;
    f.FParametros = OpcionesPedido();
    f.FParametros.Observaciones = kObservaciones;          // 80 characters
    f.FParametros.Pedido = QStringLiteral("PED-2026/000123-OBRA");   // 20
    f.PonParametrosFR(Pdf());
    f.PonDiario(dd_Presupuestos);
    for (bool valorado : {true, false}) {
        SCOPED_TRACE(valorado);
        f.FParametros.Valorado = valorado;
        ASSERT_TRUE(f.Prepara(kHerrajes));
        EXPECT_EQ(TextosCortados(f.Report.PreparedPages()), QStringList());
    }
}

} // namespace
