// The summary and extended layouts: their rows (quantities, discount texts,
// trim and offer rows), their header, and the line band that grows with
// the composed text and the discount text under it.
#include "OfertaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using Resu = TDiarioPresupuestos_Impreso_OfertaClienteResu_Form;
using Exte = TDiarioPresupuestos_Impreso_OfertaClienteExte_Form;

// A quote with discounts stated in the lines: a materials line of 2,5 units
// with 10 % off, a concept without discount, and a trim row.
DocumentoPrueba documento()
{
    DocumentoPrueba d;
    d.ModoDto = dpdqcIndicadoEnLineas;
    LineaPrueba materiales;
    materiales.Linea = 1;
    materiales.Tipo = dtlMateriales;
    materiales.Descripcion = "Perfil suelto";
    materiales.Cantidad = 2.5;
    materiales.Importe = 50;
    materiales.ModoDto = dpdqlUnicoVisible;
    materiales.PtjDto = 10;
    materiales.Descuento = 5;
    LineaPrueba concepto;
    concepto.Linea = 2;
    concepto.Cantidad = 3;
    concepto.Importe = 30;
    d.Lineas = {materiales, concepto};
    d.Despunte = 4;
    return d;
}

TEST(OfertaClienteCompuesta, FilasResumidasYExtendidas)
{
    CarpetaPrograma p;
    Guarda(p, documento());
    const Fuentes f;
    const QString descr = QString::fromUtf8("Descripción: ");
    const struct {
        bool Resumido;
        const char* Unidades;   // of the materials line
    } casos[] = {{true, "2,500"}, {false, "2,50"}};   // 2,5 units of 20: 50 (printed "2" it read 2 x 20 = 50)
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Resumido);
        std::unique_ptr<DiarioPresupuestos_Impreso_OfertaCliente::TOfertaCliente_Form> form;
        if (c.Resumido)
            form = GeneraDatos<Resu>(dd_Presupuestos, Resumido(dd_Presupuestos));
        else
            form = GeneraDatos<Exte>(dd_Presupuestos, Extendido(dd_Presupuestos));
        ASSERT_TRUE(form->HayDescuentoLineas);
        EXPECT_EQ(form->TmpLineas.FieldCount(), 8);
        EXPECT_EQ(form->TmpCabeceras.FieldByName("CABOBSERVA")->Size(), c.Resumido ? 100 : 80);
        const std::vector<QVariantMap> filas = Filas(form->TmpLineas);
        ASSERT_EQ(filas.size(), 3u);
        EXPECT_EQ(filas[0]["CONTENIDOT"].toString(),
                  f.L(descr, "Perfil suelto") + f.L("\r\nLinea ", "0001") + f.L("\r\nUnidades ", c.Unidades) +
                      f.L(", precio ", "20") + f.L(", importe ", "<b>50,000</b>") +
                      f.L(", importe c.dto. ", "<b>45,000</b>"));
        EXPECT_EQ(filas[0]["CONTENIDOD"].toString(), f.L("Descuentos: ", "<b>5</b> (10%)"));
        EXPECT_EQ(filas[1]["CONTENIDOT"].toString(),
                  f.L(descr, "Concepto") + f.L("\r\nLinea ", "0002") + f.L("\r\nUnidades ", "3") +
                      f.L(", precio ", "10") + f.L(", importe ", "<b>30,000</b>") +
                      f.L(", importe c.dto. ", "<b>30,000</b>"));
        EXPECT_EQ(filas[1]["CONTENIDOD"].toString(), "");
        EXPECT_EQ(filas[2]["TIPO"].toInt(), dtlDespunte);
        EXPECT_EQ(filas[2]["LINEA"].toInt(), 3);
        EXPECT_EQ(filas[2]["CONTENIDOT"].toString(),
                  f.L(descr, "despunte perfiles") + f.L("\r\nLinea ", "0003") + f.L(", importe ", "<b>4,000</b>") +
                      f.L(", importe c.dto. ", "<b>4,000</b>"));
        EXPECT_EQ(filas[2]["CONTENIDOD"].toString(), "");
    }
}

// Each row's box holds its composed text and, when there is one, the
// discount text right under it: the next row starts 12 units below what the
// row printed last (4 inside the box, 4 to the band's foot, 4 above the
// next text).
TEST(OfertaClienteCompuesta, BandaCreceConElTextoYElDescuento)
{
    CarpetaPrograma p;
    Guarda(p, documento());
    Exte f;
    f.PonParametros(Extendido(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
    std::vector<const report::TPrimitive*> contenidos, descuentos;
    for (const report::TPrimitive& it : pagina.Items) {
        if (it.Kind != report::pkText || !it.Text)
            continue;
        if (it.Text->Text.startsWith(QString::fromUtf8("Descripción: ")))
            contenidos.push_back(&it);
        if (it.Text->Text.startsWith("Descuentos: "))
            descuentos.push_back(&it);
    }
    ASSERT_EQ(contenidos.size(), 3u);
    ASSERT_EQ(descuentos.size(), 1u);
    EXPECT_EQ(descuentos[0]->Text->Text, "Descuentos: 5 (10%)");
    EXPECT_NEAR(descuentos[0]->Rect.top(), contenidos[0]->Rect.bottom(), 0.01);
    EXPECT_NEAR(contenidos[1]->Rect.top(), descuentos[0]->Rect.bottom() + 12, 0.01);
    EXPECT_NEAR(contenidos[2]->Rect.top(), contenidos[1]->Rect.bottom() + 12, 0.01);
    // The second row's text: description, line, units and amounts.
    EXPECT_EQ(contenidos[1]->Text->Text.count(QChar(0x2028)), 2);
}

} // namespace
