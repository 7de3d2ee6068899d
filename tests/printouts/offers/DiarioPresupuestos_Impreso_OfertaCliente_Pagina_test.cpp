// The offers' shared page: the data box's reflow, the logo and company
// block, the envelope header, the invoice notes, the foot block at the foot
// of the last page.
#include "OfertaTestSupport.h"

#include "TestPdf.h"
#include "TextosCortados.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"
#include "store/Global_Ajustes.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Pagina;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;

// Number 0..124, date 124..200, expected date 200..276, user 276..352 and the
// last field to the right edge (699.21).
TEST(OfertaClientePagina, FilaDeArriba)
{
    const struct {
        bool Prevista, Usuario;
        double UsuarioLeft, UltimoLeft, UltimoWidth;
    } casos[] = {
        {true, true, 276, 352, 347.21},
        {false, true, 200, 276, 423.21},   // the user moves 76 left, the last field 76
        {true, false, 276, 276, 423.21},
        {false, false, 200, 200, 499.21},  // both hidden: 152 further
    };
    for (const auto& c : casos) {
        const TFilaArriba f = FilaArriba(c.Prevista, c.Usuario);
        EXPECT_DOUBLE_EQ(f.FechaPrevistaLeft, 200);
        EXPECT_DOUBLE_EQ(f.UsuarioLeft, c.UsuarioLeft);
        EXPECT_DOUBLE_EQ(f.UltimoLeft, c.UltimoLeft);
        EXPECT_NEAR(f.UltimoWidth, c.UltimoWidth, 1e-9);
    }
}

TEST(OfertaClientePagina, FilaDeAbajo)
{
    const struct {
        bool Primero, Observa;
        bool PrimeroVisible, ObservaVisible;
        double PrimeroWidth, ObservaLeft, ObservaWidth;
    } casos[] = {
        {true, true, true, true, 204, 204, 495.21},
        {true, false, true, false, 699.21, 0, 699.21},   // the one shown across the whole width
        {false, true, false, true, 699.21, 0, 699.21},
        {false, false, true, true, 204, 204, 495.21},
    };
    for (const auto& c : casos) {
        const TFilaAbajo f = FilaAbajo(c.Primero, c.Observa);
        EXPECT_EQ(f.PrimeroVisible, c.PrimeroVisible);
        EXPECT_EQ(f.ObservaVisible, c.ObservaVisible);
        if (f.PrimeroVisible) {
            EXPECT_NEAR(f.PrimeroWidth, c.PrimeroWidth, 1e-9);
        }
        if (f.ObservaVisible) {
            EXPECT_DOUBLE_EQ(f.ObservaLeft, c.ObservaLeft);
            EXPECT_NEAR(f.ObservaWidth, c.ObservaWidth, 1e-9);
        }
    }
}

TEST(OfertaClientePagina, LogotipoYEmpresaPorTamanyo)
{
    EXPECT_EQ(AltoLogotipo(true, true), 64);
    EXPECT_EQ(AltoLogotipo(false, true), 88);
    EXPECT_EQ(AltoLogotipo(false, false), 176);
    EXPECT_EQ(AltoLogotipo(true, false), 64);

    CarpetaPrograma p;
    Guarda(p, DocumentoPrueba{});
    const struct {
        int Tamanyo;
        bool Nombre, Direccion;
    } casos[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, false, false}};
    for (const auto& c : casos) {
        Demo::EditaConfiguracion(p.D, [&](GeneralApollo::TApolloTable2& t) {
            t.FieldByName("EMPLOGOTAM")->SetAsInteger(c.Tamanyo);
        });
        Norm f;
        f.PonParametros(Normal(dd_Presupuestos));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const TBanderas b = Banderas(f.TmpCabeceras, c.Tamanyo, dd_Presupuestos);
        EXPECT_EQ(b.HayNombreEmpresa, c.Nombre);
        EXPECT_EQ(b.HayDireccionEmpresa, c.Direccion);
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        EXPECT_EQ(Texto(pagina, QString::fromUtf8("Carpintería Demo, S.L.")) != nullptr, c.Nombre) << c.Tamanyo;
        bool direccion = false;
        for (const QString& t : TextosDe(pagina))
            direccion |= t.startsWith(QString::fromUtf8("Polígono Industrial La Isla"));
        EXPECT_EQ(direccion, c.Direccion) << c.Tamanyo;
    }
}

// The data box: the last field of the top row (payment method, or the place
// of delivery when there is one) moves left for each field hidden; the
// bottom row holds the other and the remarks, side by side or one across.
TEST(OfertaClientePagina, CajaDeDatos)
{
    const struct {
        bool Prevista, VariosUsuarios;
        const char *Lugar, *Observa;
        const char* Arriba;          // the last field's label
        double ArribaLeft;
        const char* Abajo;           // the bottom row's first label, or none
        const char* Remarks;         // the remarks' label, or none
        double RemarksLeft;
    } casos[] = {
        {false, false, "Obra calle Sierpes", "Entrega por la mañana", "Lugar de entrega", 200, "Forma de pago",
         "Observaciones", 204},
        {false, false, "", "Entrega por la mañana", "Forma de pago", 200, nullptr, "Observaciones", 0},
        {true, false, "", "", "Forma de pago", 276, "Lugar de entrega", "Observaciones", 204},
        {true, true, "Obra calle Sierpes", "", "Lugar de entrega", 352, "Forma de pago", nullptr, 0},
        {false, true, "", "", "Forma de pago", 276, "Lugar de entrega", "Observaciones", 204},
    };
    CarpetaPrograma p;
    int n = 200;
    for (const auto& c : casos) {
        DocumentoPrueba d;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        if (c.Prevista)
            d.FechaPrev = QDate(2026, 4, 1);
        d.LugarEnt = QString::fromUtf8(c.Lugar);
        d.ObservaImp = QString::fromUtf8(c.Observa);
        Guarda(p, d);
        Global::Glo_VariosUsuarios = c.VariosUsuarios;
        Norm f;
        f.PonParametros(Normal(dd_Presupuestos));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const report::TPreparedPage& pagina = f.Report.PreparedPages().Page(0);
        SCOPED_TRACE(d.Numero.toStdString());
        const double arriba = kArriba + 186, abajo = kArriba + 186 + 36;
        auto en = [&](const char* etiqueta, double top) -> const report::TPrimitive* {
            for (const report::TPrimitive* t : Textos(pagina, QString::fromUtf8(etiqueta)))
                if (std::abs(t->Rect.top() - top - 2) < 0.01)
                    return t;
            return nullptr;
        };
        const report::TPrimitive* ultimo = en(c.Arriba, arriba);
        ASSERT_NE(ultimo, nullptr);
        EXPECT_NEAR(ultimo->Rect.left(), kIzquierda + c.ArribaLeft + 4, 0.01);
        EXPECT_NEAR(ultimo->Rect.right(), kIzquierda + kAncho - 4, 0.01);
        EXPECT_EQ(en("Usuario", arriba) != nullptr, c.VariosUsuarios);
        EXPECT_EQ(en("Fecha prevista", arriba) != nullptr, c.Prevista);
        if (c.Abajo) {
            const report::TPrimitive* primero = en(c.Abajo, abajo);
            ASSERT_NE(primero, nullptr);
            EXPECT_NEAR(primero->Rect.left(), kIzquierda + 4, 0.01);
            EXPECT_NEAR(primero->Rect.width(), (c.Remarks ? 204 : kAncho) - 8, 0.01);
        } else {
            EXPECT_EQ(en("Forma de pago", abajo), nullptr);
            EXPECT_EQ(en("Lugar de entrega", abajo), nullptr);
        }
        const report::TPrimitive* remarks = en("Observaciones", abajo);
        ASSERT_EQ(remarks != nullptr, c.Remarks != nullptr);
        if (remarks) {
            EXPECT_NEAR(remarks->Rect.left(), kIzquierda + c.RemarksLeft + 4, 0.01);
        }
    }
    Global::Glo_VariosUsuarios = false;
}

// An invoice prints its notes under the header of page 1 only and has no
// acceptance box; a quote prints them inside the acceptance box on its last page.
TEST(OfertaClientePagina, NotasDeFacturaYDePresupuesto)
{
    CarpetaPrograma p;
    for (const TDatosDiario diario : {dd_Facturas, dd_Presupuestos}) {
        DocumentoPrueba d;
        d.Diario = diario;
        d.NotasImp = QStringLiteral("{\\rtf1\\ansi Notas del documento\\par}");
        d.Lineas.clear();
        for (int i = 1; i <= 30; ++i) {
            LineaPrueba l;
            l.Linea = i;
            l.Descripcion = QStringLiteral("Concepto %1").arg(i);
            d.Lineas.push_back(l);
        }
        Guarda(p, d);
        ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(Normal(diario), Pdf(), diario));
        const QString pdf = p.Listados() + (diario == dd_Facturas ? "/Factura" : "/Presupuesto") +
                            " 2026_00050 ParaClienteFormatoNormal.pdf";
        const QStringList paginas = talvex_test::PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_GE(paginas.size(), 2);
        for (int i = 0; i < paginas.size(); ++i) {
            const bool notas = diario == dd_Facturas ? i == 0 : i == paginas.size() - 1;
            EXPECT_EQ(paginas[i].contains("Notas del documento"), notas) << diario << " page " << i + 1;
            EXPECT_EQ(paginas[i].contains("Aceptado por el cliente"), diario != dd_Facturas && notas);
        }
    }
}

// Without a discount neither the discount nor the taxable base prints.
TEST(OfertaClientePagina, DescuentoYBaseSoloConDescuento)
{
    CarpetaPrograma p;
    for (const double ptj : {0.0, 10.0}) {
        DocumentoPrueba d;
        d.Numero = ptj ? QStringLiteral("2026/00301") : QStringLiteral("2026/00300");
        d.ModoDto = ptj ? dpdqcUnicoVisible : dpdqcSinDescuento;
        d.PtjDto = ptj;
        Guarda(p, d);
        Norm f;
        f.PonParametros(Normal(dd_Presupuestos));
        f.PonDiario(dd_Presupuestos);
        ASSERT_TRUE(f.Prepara());
        const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
        // 100 less 10 %: 90, VAT 18,90, total 108,90.
        EXPECT_EQ(t.contains("- Dcto. -10%"), ptj != 0) << t.join(" | ").toStdString();
        EXPECT_EQ(t.contains("= Base imponible"), ptj != 0);
        EXPECT_EQ(t.contains("-10,00"), ptj != 0);
        EXPECT_EQ(t.contains(ptj ? QString::fromUtf8("108,90 €") : QString::fromUtf8("121,00 €")), true);
    }
}

// A one-page offer whose lines fill the page moves the whole foot block to
// a second page, ending at its bottom.
TEST(OfertaClientePagina, PieAlFinalDeLaUltimaPagina)
{
    PresupuestoDemo p;
    p.Selecciona(dd_Presupuestos, PresupuestoDemo::kNumero);
    Norm f;
    f.PonParametros(Normal(dd_Presupuestos));
    f.PonDiario(dd_Presupuestos);
    ASSERT_TRUE(f.Prepara());
    const report::TPreparedPages& pp = f.Report.PreparedPages();
    ASSERT_EQ(pp.Count(), 2);
    EXPECT_EQ(Texto(pp.Page(0), "= Total"), nullptr);
    EXPECT_NE(Texto(pp.Page(0), "0006"), nullptr);   // every line on page 1
    const report::TPrimitive* total = Texto(pp.Page(1), "= Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(Texto(pp.Page(1), "0001"), nullptr);
    double fondo = 0;
    for (const report::TPrimitive& i : pp.Page(1).Items)
        fondo = std::max(fondo, i.Rect.bottom());
    EXPECT_NEAR(fondo, kAbajo, 1e-6);
    // The block (totals and acceptance, 52 + 104 units high after the thin
    // band of 4) stands at the foot, the page's lines area empty above it.
    EXPECT_GT(total->Rect.top(), kAbajo - 52 - 104 - 4);
}

// The envelope header: e-mail and phone only when there are (quotes and
// orders), the tax id for delivery notes and invoices.
TEST(OfertaClientePagina, CabeceraParaSobre)
{
    const struct {
        TDatosDiario Diario;
        QString Cliente;
        bool Email, Nif;
    } casos[] = {
        {dd_Presupuestos, Demo::kClienteParticular, true, false},
        {dd_Pedidos, Demo::kClienteVarios, false, false},   // a customer without e-mail
        {dd_Albaranes, Demo::kClienteParticular, false, true},
    };
    CarpetaPrograma p;
    int n = 310;
    for (const auto& c : casos) {
        DocumentoPrueba d;
        d.Diario = c.Diario;
        d.Numero = QStringLiteral("2026/%1").arg(++n, 5, 10, QLatin1Char('0'));
        d.Cliente = c.Cliente;
        if (c.Diario != dd_Albaranes)
            d.FechaPrev = QDate(2026, 4, 10);
        Guarda(p, d);
        auto P = Normal(c.Diario);
        P.AjustarVentanilla = true;
        Norm f;
        f.PonParametros(P);
        f.PonDiario(c.Diario);
        ASSERT_TRUE(f.Prepara());
        const QStringList t = TextosDe(f.Report.PreparedPages().Page(0));
        SCOPED_TRACE(d.Numero.toStdString());
        EXPECT_EQ(t.contains("Email cliente"), c.Email);
        EXPECT_EQ(t.contains(QString::fromUtf8("Teléfono cliente")), c.Email);
        EXPECT_EQ(t.contains("CIF cliente"), c.Nif);
        EXPECT_EQ(t.contains("Fecha / fecha prevista"), c.Diario != dd_Albaranes);
        EXPECT_EQ(t.contains("01/03/2026  /  10/04/2026"), c.Diario != dd_Albaranes);
        EXPECT_TRUE(t.contains("Página 1/1"));
        // The customer's name where the envelope's window is, not in the plain header's box.
        const auto nombres = Textos(f.Report.PreparedPages().Page(0), Campo(f.TmpCabeceras, "CABNOMCLIE"));
        ASSERT_EQ(nombres.size(), 1u);
        EXPECT_NEAR(nombres[0]->Rect.top(), kArriba + 148, 0.01);
    }
}

// The customer's window of the plain header holds the whole of the
// customer's block.  The owners' association has two address lines, the
// town, the postcode, the e-mail, the phone and the contact person; with an
// e-mail of its whole 50 characters the "Email: " line wraps, and the last
// line, the contact person, must still print whole inside the window
// (units of 1/96 inch from the page's top: the window 0 to 112 below the
// 10 mm margin, its text 28 to 108), read back from the PDF.
TEST(OfertaClientePagina, VentanaDelClienteConEmailLargo)
{
    CarpetaPrograma p;
    const QString email = QStringLiteral("administracion.fincassur.sevilla@correo-example.es");
    ASSERT_EQ(email.size(), 50);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&p.D.Clientes, QStringLiteral("COD"), Demo::kClienteComunidad));
    p.D.Clientes.Edit();
    p.D.Clientes.FieldByName(QStringLiteral("EMAILADMIN"))->SetAsString(email);
    p.D.Clientes.Post();
    p.D.ClientesAUX.Refresh();
    DocumentoPrueba d;
    d.Cliente = Demo::kClienteComunidad;
    Guarda(p, d);
    ASSERT_TRUE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(Normal(dd_Presupuestos), Pdf(), dd_Presupuestos));
    const QList<talvex_test::PdfWord> palabras =
        talvex_test::PdfWords(p.Listados() + "/Presupuesto 2026_00050 ParaClienteFormatoNormal.pdf");
    const double pt = 72.0 / 96;   // points a unit
    const double textoAbajo = (kArriba + 108) * pt, derecha = (kIzquierda + 380) * pt;
    auto palabra = [&](const QString& t) -> const talvex_test::PdfWord* {
        for (const talvex_test::PdfWord& w : palabras)
            if (w.page == 1 && w.text == t && w.box.left() >= derecha)
                return &w;
        return nullptr;
    };
    // The window's first line and the e-mail, then the last line.
    for (const char* t : {"Constitución,", "Email:", "Elena", "Prieto", "(administradora)"}) {
        const talvex_test::PdfWord* w = palabra(QString::fromUtf8(t));
        ASSERT_NE(w, nullptr) << t;
        EXPECT_LE(w->box.bottom(), textoAbajo + 0.01) << t << " at " << w->box.bottom();
    }
    QString enLaVentana;
    for (const talvex_test::PdfWord& w : palabras)
        if (w.page == 1 && w.box.left() >= derecha && w.box.bottom() <= textoAbajo + 0.01)
            enLaVentana += w.text;
    EXPECT_TRUE(enLaVentana.contains(email)) << enLaVentana.toStdString();
}

// The customer's box of every layout, in the plain header's window and in
// the envelope's, prints the whole customer when every field holds as much
// as it can: each value whole in the PDF, and every word inside the box it
// is printed in (the name was cut at about 37 characters, and the
// envelope's e-mail ran off the page).  Units of 1/96 inch from the
// printable area's top left.
TEST(OfertaClientePagina, CajaDelClienteConSusCamposLlenos)
{
    CarpetaPrograma p;
    const struct {
        const char* Campo;
        const char* Valor;
        int Ancho;
    } campos[] = {
        {"NOMBRE", "Comunidad de Propietarios Residencial Los Naranjos", 50},
        {"DIRECC1", "Avenida de la Constitución 128, Escalera", 40},
        {"DIRECC2", "Urbanización Huerta del Rey, portal 3 4º", 40},
        {"POBLAC", "Villanueva del Arzobispo de los Montes 2", 40},
        {"PROVIN", "Santa Cruz de Tenerife y Gran Canaria SL", 40},
        {"CODPOS", "38001", 5},
        {"EMAILADMIN", "administracion.fincassur.sevilla@correo-example.es", 50},
        {"TFNO1", "+34 954 123 456", 15},
        {"TFNO2", "+34 600 987 654", 15},
        {"PERSONA", "María del Carmen Fernández de Villavicen", 40},
        {"CIFNIF", "ESB12345678XYZW", 15},
    };
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&p.D.Clientes, QStringLiteral("COD"), Demo::kClienteComunidad));
    p.D.Clientes.Edit();
    for (const auto& c : campos) {
        const QString v = QString::fromUtf8(c.Valor);
        ASSERT_EQ(v.size(), c.Ancho) << c.Campo;
        ASSERT_EQ(p.D.Clientes.FieldByName(QLatin1String(c.Campo))->Size(), c.Ancho) << c.Campo;
        p.D.Clientes.FieldByName(QLatin1String(c.Campo))->SetAsString(v);
    }
    p.D.Clientes.Post();
    p.D.ClientesAUX.Refresh();
    DocumentoPrueba d;
    d.Cliente = Demo::kClienteComunidad;
    Guarda(p, d);

    const double pt = 72.0 / 96;   // points a unit
    struct Caja {
        double Left, Top, Right, Bottom;
    };
    const auto enPuntos = [&](const Caja& c) {
        return QRectF(QPointF((kIzquierda + c.Left) * pt, (kArriba + c.Top) * pt),
                      QPointF((kIzquierda + c.Right) * pt, (kArriba + c.Bottom) * pt));
    };
    const struct {
        const char* Sufijo;
        std::function<bool(bool Sobre)> Imprime;
    } layouts[] = {
        {"ParaClienteFormatoNormal",
         [](bool sobre) {
             auto P = Normal(dd_Presupuestos);
             P.AjustarVentanilla = sobre;
             P.MostrarCifCliente = true;
             return DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(P, Pdf(), dd_Presupuestos);
         }},
        {"ParaClienteFormatoColumnas",
         [](bool sobre) {
             auto P = Columnas(dd_Presupuestos);
             P.AjustarVentanilla = sobre;
             P.MostrarCifCliente = true;
             return DiarioPresupuestos_Impreso_OfertaClienteColu::Imprimir(P, Pdf(), dd_Presupuestos);
         }},
        {"ParaClienteFormatoResumido",
         [](bool sobre) {
             auto P = Resumido(dd_Presupuestos);
             P.AjustarVentanilla = sobre;
             P.MostrarCifCliente = true;
             return DiarioPresupuestos_Impreso_OfertaClienteResu::Imprimir(P, Pdf(), dd_Presupuestos);
         }},
        {"ParaClienteFormatoExtendido",
         [](bool sobre) {
             auto P = Extendido(dd_Presupuestos);
             P.AjustarVentanilla = sobre;
             P.MostrarCifCliente = true;
             return DiarioPresupuestos_Impreso_OfertaClienteExte::Imprimir(P, Pdf(), dd_Presupuestos);
         }},
        {"ParaClienteFormatoConstructora",
         [](bool sobre) {
             auto P = Constructora(dd_Presupuestos);
             P.AjustarVentanilla = sobre;
             P.MostrarCifCliente = true;
             return DiarioPresupuestos_Impreso_OfertaClienteCons::Imprimir(P, Pdf(), dd_Presupuestos);
         }},
    };
    const auto sinBlancos = [](QString t) { return t.remove(u' '); };
    for (const auto& l : layouts)
        for (const bool sobre : {false, true}) {
            SCOPED_TRACE(testing::Message() << l.Sufijo << (sobre ? " sobre" : " ventana"));
            ASSERT_TRUE(l.Imprime(sobre));
            const QList<talvex_test::PdfWord> palabras = talvex_test::PdfWords(
                p.Listados() + QStringLiteral("/Presupuesto 2026_00050 ") + QLatin1String(l.Sufijo) + ".pdf");
            // The boxes of the customer's lines: the plain header's window
            // (its text 8 units inside), or the envelope's window and its
            // rows of e-mail, phone and tax id.
            std::vector<QRectF> cajas;
            if (sobre)
                cajas = {enPuntos({380, 148, kAncho, 254}), enPuntos({476, 56, kAncho, 104})};
            else
                cajas = {enPuntos({388, 6, kAncho - 8, 108})};
            QString dentro;
            for (const talvex_test::PdfWord& w : palabras) {
                if (w.page != 1)
                    continue;
                for (const QRectF& c : cajas)
                    if (c.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
                        dentro += w.text;
            }
            for (const char* campo : {"NOMBRE", "DIRECC1", "DIRECC2", "POBLAC", "PROVIN", "CODPOS", "EMAILADMIN",
                                      "TFNO1", "PERSONA", "CIFNIF"}) {
                if (sobre && qstrcmp(campo, "PERSONA") == 0)
                    continue;   // the envelope's window holds the address only
                for (const auto& c : campos) {
                    if (qstrcmp(c.Campo, campo) == 0) {
                        EXPECT_TRUE(dentro.contains(sinBlancos(QString::fromUtf8(c.Valor))))
                            << campo << " in " << dentro.toStdString();
                    }
                }
            }
            if (!sobre) {
                EXPECT_TRUE(dentro.contains(sinBlancos(QString::fromUtf8("+34 600 987 654"))));
            }
        }
}

// A figure or caption wider than its cell prints smaller instead of losing
// its first digits or letters: the largest quantity a line holds, a
// reference of 20 characters, an amount in millions, the discount stated in
// the lines beside "- Dcto." and the envelope's "Fecha / fecha prevista",
// in the five layouts on plain paper and for a window envelope.
TEST(OfertaClientePagina, NingunTextoCortado)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    d.FechaPrev = QDate(2026, 4, 1);
    d.ModoDto = dpdqcIndicadoEnLineas;
    LineaPrueba grande;
    grande.Cantidad = 999999.99;
    grande.Referencia = QStringLiteral("12345678901234567890");
    grande.Importe = 1234567.891;
    grande.Descuento = 123456.789;
    grande.ModoDto = dpdqlUnicoVisible;
    grande.PtjDto = 10;
    LineaPrueba cientos;
    cientos.Linea = 2;
    cientos.Cantidad = 100.25;
    cientos.Importe = -999.999;
    d.Lineas = {grande, cientos};
    Guarda(p, d);
    const auto prepara = [](auto& f, const auto& P) {
        f.PonParametros(P);
        f.PonDiario(dd_Presupuestos);
        return f.Prepara();
    };
    for (bool sobre : {false, true}) {
        SCOPED_TRACE(sobre);
        const std::function<QStringList()> layouts[] = {
            [&] {
                auto P = Normal(dd_Presupuestos);
                P.AjustarVentanilla = sobre;
                TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form f;
                EXPECT_TRUE(prepara(f, P));
                return TextosCortados(f.Report.PreparedPages());
            },
            [&] {
                auto P = Columnas(dd_Presupuestos);
                P.AjustarVentanilla = sobre;
                TDiarioPresupuestos_Impreso_OfertaClienteColu_Form f;
                EXPECT_TRUE(prepara(f, P));
                return TextosCortados(f.Report.PreparedPages());
            },
            [&] {
                auto P = Resumido(dd_Presupuestos);
                P.AjustarVentanilla = sobre;
                TDiarioPresupuestos_Impreso_OfertaClienteResu_Form f;
                EXPECT_TRUE(prepara(f, P));
                return TextosCortados(f.Report.PreparedPages());
            },
            [&] {
                auto P = Extendido(dd_Presupuestos);
                P.AjustarVentanilla = sobre;
                TDiarioPresupuestos_Impreso_OfertaClienteExte_Form f;
                EXPECT_TRUE(prepara(f, P));
                return TextosCortados(f.Report.PreparedPages());
            },
            [&] {
                auto P = Constructora(dd_Presupuestos);
                P.AjustarVentanilla = sobre;
                TDiarioPresupuestos_Impreso_OfertaClienteCons_Form f;
                EXPECT_TRUE(prepara(f, P));
                return TextosCortados(f.Report.PreparedPages());
            },
        };
        int n = 0;
        for (const auto& layout : layouts)
            EXPECT_EQ(layout(), QStringList()) << "layout " << n++;
    }
}

} // namespace
