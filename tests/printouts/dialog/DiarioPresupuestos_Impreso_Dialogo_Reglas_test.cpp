// The print dialog's rules as tables: panels by journal, option boxes by
// journal and tick, the option summaries, the double click, the state kept
// per journal and the document check.
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"

#include "foundation/general/General_Dates.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::DiarioPresupuestos_Impreso;

// Runs the predicate on each index from 0 to kNumImpresos - 1 and returns the accepted names in
// the order of ImpresosDialogo(). Comparing the result with a list therefore checks the order of
// the table as well as which printouts were chosen.
QStringList nombres(const std::function<bool(int)>& que)
{
    QStringList r;
    for (int i = 0; i < kNumImpresos; ++i)
        if (que(i))
            r << QLatin1String(ImpresosDialogo()[size_t(i)].Nombre);
    return r;
}

// The panels each journal shows; the printouts built so far are enabled.
TEST(DialogoImpresionReglas, PanelesPorDiario)
{
    // The expected lists are joined as offers, costs, workshop because nombres gives table order.
    // Moving an entry in ImpresosDialogo() means moving it here too.
    const QStringList ofertas = {"OfertaClienteNorm", "OfertaClienteResu", "OfertaClienteExte", "OfertaClienteCons",
                                 "OfertaClienteColu"};
    const QStringList construidos = ofertas + QStringList{"UsoInterno", "CostesReagrupa", "CostesElemento", "Despiece",
                                                          "HojaTaller", "HojaCortes", "PedidoProveedor"};
    const QStringList costes = {"UsoInterno", "CostesReagrupa", "CostesElemento"};
    const QStringList taller = {"Despiece", "HojaTaller", "HojaCortes", "PedidoProveedor"};
    const struct {
        TDatosDiario Diario;
        QStringList Visibles;
    } casos[] = {
        {dd_Presupuestos, ofertas + costes + taller},
        {dd_Pedidos, ofertas + costes + taller},
        {dd_Albaranes, ofertas + costes},
        {dd_Facturas, ofertas},
        {dd_Unknow, {}},
    };
    for (const auto& c : casos) {
        const TParametrosImpresos p = Parametros_Init(c.Diario);
        EXPECT_EQ(nombres([&](int i) { return VistaPanel(TImpreso(i), p, c.Diario).Visible; }), c.Visibles)
            << c.Diario;
        // Habilitado is expected to be the same for every journal, whether the panel is visible or
        // not. For dd_Facturas five panels are visible while all twelve are enabled, and for
        // dd_Unknow none is visible with the same twelve enabled, so a caller has to look at both
        // flags.
        EXPECT_EQ(nombres([&](int i) { return VistaPanel(TImpreso(i), p, c.Diario).Habilitado; }), construidos);
    }
}

// "CAJAS" of a ticked or unticked printout on a journal: A ventanilla, C CIF,
// S separar, M serie, P por código, O options button and summary.
QString cajas(TImpreso I, TDatosDiario Diario, bool Marcado)
{
    // The journal's defaults come first and the tick is then forced through the reference that Si
    // gives into p. This has to happen before VistaPanel, since the boxes it reports depend on the
    // tick.
    TParametrosImpresos p = Parametros_Init(Diario);
    ImpresosDialogo()[size_t(I)].Si(p) = Marcado;
    const TVistaPanel v = VistaPanel(I, p, Diario);
    QString r;
    // Each letter stands at the index of its box in Casillas, so the two orders must agree. Adding
    // a box without a letter would still compile and leave a null character in its place.
    const char letras[kNumCasillas] = {'A', 'C', 'S', 'M', 'P'};
    for (int c = 0; c < kNumCasillas; ++c)
        if (v.Casillas[size_t(c)])
            r += QLatin1Char(letras[c]);
    if (v.Opciones)
        r += u'O';
    EXPECT_EQ(v.Marcado, Marcado);
    return r;
}

TEST(DialogoImpresionReglas, CasillasPorDiarioYMarca)
{
    // The letters come out in the fixed order A, C, S, M, P, with O last, and the expected text
    // must follow it. The normal offer on an invoice gives "ASM" when ticked and an empty text
    // when not: the unticked cases here show no box and no options button.
    const struct {
        TImpreso Impreso;
        TDatosDiario Diario;
        bool Marcado;
        const char* Cajas;
    } casos[] = {
        // Offers: CIF for quotes and orders, "Separar por presupuesto" in its
        // place for delivery notes and invoices; the series on the normal one.
        {tiOfertaClienteNorm, dd_Presupuestos, true, "ACM"},
        {tiOfertaClienteNorm, dd_Pedidos, true, "ACM"},
        {tiOfertaClienteNorm, dd_Albaranes, true, "ASM"},
        {tiOfertaClienteNorm, dd_Facturas, true, "ASM"},
        {tiOfertaClienteNorm, dd_Facturas, false, ""},
        {tiOfertaClienteResu, dd_Presupuestos, true, "AC"},
        {tiOfertaClienteCons, dd_Facturas, true, "AS"},
        {tiOfertaClienteColu, dd_Albaranes, false, ""},
        // Internal use: its "Separar por presupuesto" for delivery notes only.
        {tiUsoInterno, dd_Albaranes, true, "S"},
        {tiUsoInterno, dd_Presupuestos, true, ""},
        {tiHojaCortes, dd_Pedidos, true, "P"},
        {tiHojaCortes, dd_Pedidos, false, ""},
        {tiCostesReagrupa, dd_Presupuestos, true, "O"},
        {tiPedidoProveedor, dd_Pedidos, true, "O"},
        {tiHojaTaller, dd_Presupuestos, false, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cajas(c.Impreso, c.Diario, c.Marcado), QLatin1String(c.Cajas))
            << ImpresosDialogo()[size_t(c.Impreso)].Nombre << " " << c.Diario << " " << c.Marcado;
}

TEST(DialogoImpresionReglas, SoloUnoYSoloConstruidos)
{
    TParametrosImpresos p = Parametros_Init(dd_Presupuestos);
    // Every printout serves quotes: all ticked at first.
    EXPECT_EQ(nombres([&](int i) { return ImpresosDialogo()[size_t(i)].Si(p); }).size(), kNumImpresos);
    // Solo unticks the other eleven as well as ticking its own, which is why one name is left from
    // the full set ticked above.
    Solo(p, tiPedidoProveedor);
    EXPECT_EQ(nombres([&](int i) { return ImpresosDialogo()[size_t(i)].Si(p); }), QStringList{"PedidoProveedor"});
    EXPECT_TRUE(AlgunoMarcado(p));
    // Every printout is built: the supplier order stays ticked alone.
    SoloConstruidos(p);
    EXPECT_EQ(nombres([&](int i) { return ImpresosDialogo()[size_t(i)].Si(p); }), QStringList{"PedidoProveedor"});
    Solo(p, tiDespiece);
    SoloConstruidos(p);
    EXPECT_EQ(nombres([&](int i) { return ImpresosDialogo()[size_t(i)].Si(p); }), QStringList{"Despiece"});
    // The defaults are taken afresh for invoices, dropping the ticks of the steps before. The five
    // left are as many as the offer printouts, the only panels this journal shows.
    p = Parametros_Init(dd_Facturas);
    SoloConstruidos(p);
    EXPECT_EQ(nombres([&](int i) { return ImpresosDialogo()[size_t(i)].Si(p); }).size(), 5);
}

TEST(DialogoImpresionReglas, OrdenDelFoco)
{
    // The focus runs alphabetically by printout name, not in table order: "CostesElemento" comes
    // first here, while nombres would start with the offers. The list must name all twelve, or a
    // panel would drop out of the focus order.
    QStringList orden;
    for (TImpreso i : OrdenFoco())
        orden << QLatin1String(ImpresosDialogo()[size_t(i)].Nombre);
    EXPECT_EQ(orden, QStringList({"CostesElemento", "CostesReagrupa", "Despiece", "HojaCortes", "HojaTaller",
                                  "OfertaClienteColu", "OfertaClienteCons", "OfertaClienteExte", "OfertaClienteNorm",
                                  "OfertaClienteResu", "PedidoProveedor", "UsoInterno"}));
}

// Builds a set from a braced list. The order in which the elements are written is lost, so the
// cases below can give them in any order.
TDatosEstructura_QueElementos elementos(std::initializer_list<TDatosEstructura_QueElemento> e)
{
    TDatosEstructura_QueElementos r;
    for (auto x : e)
        r.Include(x);
    return r;
}

TEST(DialogoImpresionReglas, TextoDeLosElementos)
{
    // The full set and the empty one have texts of their own; the others are "Solo" and the names
    // in a fixed order. Libres and Perfiles, given in that order, still read "perfiles, materiales
    // libres".
    const struct {
        TDatosEstructura_QueElementos E;
        const char* Texto;
    } casos[] = {
        {TodosLosElementos(), "Todos los elementos"},
        {{}, "Ningún elemento"},
        {elementos({deqe_Libres, deqe_Perfiles}), "Solo perfiles, materiales libres"},
        {elementos({deqe_Cajones, deqe_Vidrios, deqe_Paneles, deqe_Accesorios}),
         "Solo accesorios, paneles, vidrios, cajones"},
        {elementos({deqe_Vidrios}), "Solo vidrios"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoElementos(c.E), QString::fromUtf8(c.Texto));
}

TEST(DialogoImpresionReglas, ResumenesDeOpciones)
{
    // The summaries are compared whole, so spaces and full stops count. Those of the costs and of
    // the cut list end in a full stop and a space; those of the workshop sheet and the supplier
    // order do not.
    TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros reagrupa;
    DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(reagrupa, dd_Presupuestos);
    EXPECT_EQ(Resumen(reagrupa), "Todos los elementos. . ");
    reagrupa.SoloTotales = true;
    reagrupa.QueElementos = elementos({deqe_Perfiles});
    EXPECT_EQ(Resumen(reagrupa), "Solo perfiles. Solo totales. ");

    TDiarioPresupuestos_Impreso_CostesElemento_Parametros elemento;
    DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(elemento, dd_Presupuestos);
    EXPECT_EQ(Resumen(elemento), "Todos los elementos. No se desglosan los accesorios en oferta. ");
    elemento.DesglosarOfertas = true;
    EXPECT_EQ(Resumen(elemento), "Todos los elementos. Se desglosan los accesorios en oferta. ");

    // SoloPer counts only when Imagenes is set: the first case has it true and still reads as no
    // pictures.
    const struct {
        bool Imagenes, SoloPer;
        const char* Texto;
    } despieces[] = {
        {false, true, "No se muestran las imagenes"},
        {true, true, "Se muestran las imagenes solo de perfiles"},
        {true, false, "Se muestran las imagenes"},
    };
    for (const auto& c : despieces) {
        TDiarioPresupuestos_Impreso_Despiece_Parametros d;
        DiarioPresupuestos_Impreso_Despiece::Parametros_Init(d, dd_Pedidos);
        d.Imagenes = c.Imagenes;
        d.ImagenesSoloPer = c.SoloPer;
        EXPECT_EQ(Resumen(d), QStringLiteral("Todos los elementos. %1. No se desglosan los accesorios en oferta. ")
                                  .arg(QLatin1String(c.Texto)));
    }

    // Linea -1 stands for all the lines; another number is shown padded to four digits, 12 as
    // "0012". The pictures and the offers keep their values from Parametros_Init, so their
    // sentences stay the same in all four cases.
    const struct {
        int Linea;
        bool PorPagina;
        TDatosEstructura_QueCotas Cotas;
        const char* Texto;
    } talleres[] = {
        {-1, true, deqc_Pocas,
         "Todos los elementos. No se muestran las imagenes. Todas las lineas. Una linea de presupuesto por página. "
         "Pocas cotas. No se desglosan los accesorios en oferta"},
        {12, false, deqc_Ninguna,
         "Todos los elementos. No se muestran las imagenes. Solo linea 0012. Las lineas del presupuesto seguidas. "
         "Ninguna cota. No se desglosan los accesorios en oferta"},
        {3, true, deqc_Medio,
         "Todos los elementos. No se muestran las imagenes. Solo linea 0003. Una linea de presupuesto por página. "
         "Nivel medio de cotas. No se desglosan los accesorios en oferta"},
        {-1, true, deqc_Muchas,
         "Todos los elementos. No se muestran las imagenes. Todas las lineas. Una linea de presupuesto por página. "
         "Muchas cotas. No se desglosan los accesorios en oferta"},
    };
    for (const auto& c : talleres) {
        TDiarioPresupuestos_Impreso_HojaTaller_Parametros t;
        DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(t, dd_Presupuestos);
        t.Linea = c.Linea;
        t.LineaXPagina = c.PorPagina;
        t.Cotas = c.Cotas;
        EXPECT_EQ(Resumen(t), QString::fromUtf8(c.Texto));
    }
}

TEST(DialogoImpresionReglas, ResumenDelPedidoAProveedor)
{
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros p;
    DiarioPresupuestos_Impreso_PedidoProveedor::Parametros_Init(p, dd_Pedidos);
    // Resumen gets the supplier's name through this function, so the test needs no supplier table.
    // The answer contains the code, which proves that the chosen supplier was the one looked up.
    const auto nombre = [](const QString& c) { return QStringLiteral("Proveedor ") + c.trimmed(); };
    // A code of blanks only counts as no supplier chosen, and the function's answer must then not
    // appear in the text.
    p.SoloProveedor = QStringLiteral("   ");
    EXPECT_EQ(Resumen(p, nombre), QString::fromUtf8("Todos los elementos. Todos los proveedores. Según metros "
                                                    "mínimos. Sin valorar. Pedido: \"\". Fecha: \"\". "
                                                    "Observaciones: \"\""));
    // From here each option differs from the first summary, so that every sentence changes. The
    // date goes in as the program's own date value and comes out as day/month/year, 9 April 2026
    // as "09/04/2026".
    p.SoloProveedor = QStringLiteral("000000002");
    p.QueElementos = elementos({deqe_Accesorios});
    p.DespunteModo = dpippd_Optimizacion;
    p.Valorado = true;
    p.Pedido = QStringLiteral("P-77");
    p.Fecha = General::Date_FromQDate(QDate(2026, 4, 9));
    p.Observaciones = QStringLiteral("Urgente");
    EXPECT_EQ(Resumen(p, nombre),
              QString::fromUtf8("Solo accesorios. Solo del proveedor: \"Proveedor 000000002\". Según optimización. "
                                "Valorado. Pedido: \"P-77\". Fecha: \"09/04/2026\". Observaciones: \"Urgente\""));
    p.DespunteModo = dpippd_MetrosMasPtje;
    EXPECT_TRUE(Resumen(p, nombre).contains(QString::fromUtf8("Según porcentaje de despunte")));
}

// The state at the program's start, and the document check: a new document
// of the journal is remembered at once; the same one again changes nothing.
TEST(DialogoImpresionReglas, EstadoYCambioDeDocumento)
{
    // The state is shared by the whole process, so it is reset first; otherwise documents
    // remembered by an earlier test could change the results.
    Estado_Init();
    TEstadoDialogo& e = Estado();
    // The arrays hold one entry per journal at the journal's value less one, so quotes are at
    // index 0. dd_Unknow has no entry.
    for (int d = dd_Presupuestos; d <= dd_Facturas; ++d) {
        EXPECT_EQ(e.Version[size_t(d - 1)], -1);
        EXPECT_TRUE(e.Numero[size_t(d - 1)].isEmpty());
        EXPECT_EQ(e.Guardados[size_t(d - 1)].OfertaClienteNorm.Si, true);
        EXPECT_EQ(e.Guardados[size_t(d - 1)].Despiece.Si, d <= dd_Pedidos);
    }
    EXPECT_EQ(e.FR.Destino, GlobalFastReport::FR_Destino_Pantalla);
    // The steps build on each other and must keep their order. A change of version alone counts
    // (third step), and so does a change of number alone (fifth). The order's first step has
    // version -1, equal to the initial value, so its number alone makes it new. Its repeat gives
    // false although the quotes have moved on in between, since each journal remembers its own
    // document.
    const struct {
        TDatosDiario Diario;
        const char* Numero;
        int Version;
        bool Cambia;
    } pasos[] = {
        {dd_Presupuestos, "2026/00001", 0, true},  {dd_Presupuestos, "2026/00001", 0, false},
        {dd_Presupuestos, "2026/00001", 1, true},  {dd_Pedidos, "2026/00001", -1, true},
        {dd_Presupuestos, "2026/00002", 1, true},  {dd_Presupuestos, "2026/00002", 1, false},
        {dd_Pedidos, "2026/00001", -1, false},     {dd_Unknow, "2026/00001", -1, false},
    };
    for (const auto& p : pasos)
        EXPECT_EQ(DocumentoCambia(e, p.Diario, QLatin1String(p.Numero), p.Version), p.Cambia)
            << p.Diario << " " << p.Numero << " " << p.Version;
    Estado_Init();
    EXPECT_TRUE(Estado().Numero[0].isEmpty());
}

TEST(DialogoImpresionReglas, DespunteDelDocumento)
{
    // Only type 1 selects the percentage mode. Type 2 and the values outside the known ones (0, 7,
    // -1) give optimisation. The percentage is copied whatever the mode: type 2 with 3 still
    // leaves 3 in DespuntePtje.
    const struct {
        int Tipo;
        double Ptje;
        TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte Modo;
    } casos[] = {{1, 5, dpippd_MetrosMasPtje}, {2, 3, dpippd_Optimizacion}, {0, 0, dpippd_Optimizacion},
                 {7, 4, dpippd_Optimizacion}, {-1, 2, dpippd_Optimizacion}};
    for (const auto& c : casos) {
        TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros p;
        DespunteDelDocumento(p, c.Tipo, c.Ptje);
        EXPECT_EQ(p.DespunteModo, c.Modo) << c.Tipo;
        EXPECT_EQ(p.DespuntePtje, c.Ptje);
    }
}

} // namespace
