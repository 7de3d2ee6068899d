// The offer and bar views: the values they show, their labels, and what
// opens them.
#include "../controls/ControlsTestSupport.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Ofertas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Vistas.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The quantities are fixed at 3 packs and 4 components per pack, and the tests below work their
// figures from them; only the two unit costs vary. The profit fields stay at their defaults.
TDatos_Ofertas ofertas(double pack, double componente)
{
    TDatos_Ofertas o;
    TDatos_Ofertas_Item i;
    i.PackCodigo = "BIS-PACK";
    i.PackUnidades = 3;
    i.PackCosteUd = pack;
    i.ComponenteCodigo = "BIS-PR";
    i.ComponenteUnidades = 4;
    i.ComponenteCosteUd = componente;
    o.Items_Add(i);
    return o;
}

TEST(Vistas, OfferPricesWithTheOffersProfitWhenIncluded)
{
    TDatos_Ofertas o = ofertas(10, 3);
    o.FIncluirBeneficio = true;
    o.FPtjBeneficio = 10;
    // With 10 % profit the pack goes from 10 to 11 and the component from 3 to 3,3.
    const auto p = DiarioPresupuestos_Edit_EditOferta::Valores(o, 0);
    EXPECT_NEAR(p.PackCosteUd, 11, 1e-9);
    EXPECT_NEAR(p.ComponenteCosteUd, 3.3, 1e-9);
    EXPECT_EQ(DiarioPresupuestos_Edit_EditOferta::EtiquetaPrecio(true), QStringLiteral("Importe/ud."));
    EXPECT_EQ(DiarioPresupuestos_Edit_EditOferta::EtiquetaPrecio(false), QStringLiteral("Coste/ud."));
    // A pack dearer than its components: 3 x (11 - 4 x 3,3) = -6,6.
    EXPECT_TRUE(p.Ahorro.endsWith(QStringLiteral(" = -6,60"))) << p.Ahorro.toStdString();
    // The percentage stays at 10, so getting 10 back shows that the flag alone decides, and that
    // the earlier call did not write its raised price into the offer.
    o.FIncluirBeneficio = false;
    EXPECT_NEAR(DiarioPresupuestos_Edit_EditOferta::Valores(o, 0).PackCosteUd, 10, 1e-9);
}

TEST(Vistas, TheOfferViewOpensOnlyToShowAnExistingOffer)
{
    test::DialogScope dialogos;
    QString titulo, etiqueta;
    // Queued before Abrir, because the checks run only once the dialog has closed; the texts are
    // copied out while the form exists.
    dialogos.Then([&](TForm& f) {
        titulo = f.windowTitle();
        etiqueta = f.findChild<QLabel*>(QStringLiteral("LabPackCosteUd"))->text();
        f.SetModalResult(mrCancel);
    });
    TDatos_Ofertas o = ofertas(10, 2);
    int item = 0;
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOferta::Abrir(&o, General::rem_Show, item));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando oferta"));
    EXPECT_EQ(etiqueta, QStringLiteral("Coste/ud."));
    // From here each call must be refused before a dialog runs, so the count must stay at this
    // value.
    const int vistas = dialogos.Runner->Runs;
    for (General::TRecordEditMode m : {General::rem_Edit, General::rem_Add})
        EXPECT_FALSE(DiarioPresupuestos_Edit_EditOferta::Abrir(&o, m, item));
    // The offer holds a single item, so index 5 is past the end.
    item = 5;
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOferta::Abrir(&o, General::rem_Show, item));
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOferta::Abrir(nullptr, General::rem_Show, item));
    EXPECT_EQ(dialogos.Runner->Runs, vistas);
}

TEST(Vistas, ABarShowsItsWasteAndOpensOnlyWhenItExists)
{
    TDatos_Optimizacion_Barra b;
    b.Perfil = "PR60-M";
    b.Medida = 6000;
    b.MedidaSob = 20;
    b.MedidaLibre = 280;
    // The waste adds both leftovers, 20 + 280 = 300, and 300 of 6000 is 5 %.
    const auto p = DiarioPresupuestos_Edit_EditOptimizacionBarra::Medidas(b);
    EXPECT_EQ(p.MedidaDespunte, 300);
    EXPECT_DOUBLE_EQ(p.PtjDespunte, 5);
    // One bar cut from two pieces, at level 0.
    TDatos_Optimizacion o;
    // Two pieces of 2500 take 5000 of the 6000 bar, so one bar is enough.
    o.AddTmpCorte(1, 6000, nullptr, {}, {}, "PR60-M", "BL", {}, {}, 2500, 2, Datos::dpcUnknow, Datos::dpcUnknow, 10,
                  0, 0);
    o.SetNivel(0);
    o.Calc();
    // Fatal on failure, since the calls below read bar 0.
    ASSERT_EQ(o.Barras_Count(), 1);
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOptimizacionBarra::Valores(o, 0).Cortes.isNull());
    test::DialogScope dialogos;
    QString titulo, medida;
    dialogos.Then([&](TForm& f) {
        titulo = f.windowTitle();
        medida = f.findChild<QLabel*>(QStringLiteral("EdMedidaBarra"))->text();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOptimizacionBarra::Abrir(&o, 0));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando barra optimizada"));
    EXPECT_EQ(medida, QStringLiteral("6000"));
    // Index 1 is just past the only bar.
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOptimizacionBarra::Abrir(&o, 1));
    EXPECT_FALSE(DiarioPresupuestos_Edit_EditOptimizacionBarra::Abrir(nullptr, 0));
    // The scope is new in this test, so the total is exactly the one view that opened.
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

} // namespace
