// The selection of documents to pass on: the lines state of each header,
// the chosen quantities, the header keys.
#include "CadenaTestSupport.h"
#include "documents/Datos_DiarioSeleccion.h"

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::TLin;

namespace selecciontest {
namespace {

// P1 sorts before P2 as text, which the key order test relies on: it adds P2 first and expects it
// last.
const QString P1 = QStringLiteral("2024/00012");
const QString P2 = QStringLiteral("2024/00013");

class Seleccion : public cadenatest::Cadena {};

TEST_F(Seleccion, AQuoteAllServedAddedByWhatIsPendingIsListedWithNothingChosen)
{
    Documento(dd_Presupuestos, P1, 0, dedServido, {{1, 10, 10}, {2, 5, 7}});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(P1, 0, false);
    // A header can be listed without a single chosen line, so the header count and the line list
    // are checked apart.
    EXPECT_EQ(s.CabecerasCount(), 1);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelNinguna);
    EXPECT_TRUE(s.Lineas().empty());

    // Whole: every line with its full quantity, served or not.
    s.CabeceraAdd(P1, 0, true);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 1), 10);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 2), 5);
    // Adding the same key again changes the entry already there; a duplicate would make this 2.
    EXPECT_EQ(s.CabecerasCount(), 1);
}

TEST_F(Seleccion, PendingQuantitiesAreTakenAndALineSetToZeroMayDropItsHeader)
{
    // Line 1: 10, 4 served (6 pending); line 2: 3 with a negative served
    // count (3 pending); line 3 nothing (not chosen).
    Documento(dd_Pedidos, P1, 0, dedPendiente, {{1, 10, 4}, {2, 3, -2}, {3, 0}});
    TDatos_DiarioSeleccion s(dd_Pedidos);
    s.CabeceraAdd(P1, 0, false);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 1), 6);
    // The negative served count is taken as 0: the result is 3, not 3 - (-2) = 5.
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 2), 3);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 3), 0);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);

    s.LineaSetCantidad(P1, 0, 1, 0);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 1), 0);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelAlgunas);
    s.LineaSetCantidad(P1, 0, 2, -1);
    EXPECT_EQ(s.CabecerasCount(), 0);
    EXPECT_TRUE(s.Lineas().empty());

    // Ticked again from nothing: the header comes back.
    s.LineaSetCantidad(P1, 0, 2, 3);
    EXPECT_EQ(s.CabecerasCount(), 1);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelAlgunas);
    // More than pending counts as full.
    s.LineaSetCantidad(P1, 0, 1, 60);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
    s.LineaSetCantidad(P1, 0, 1, 5.5);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelAlgunas);
}

// Line a pending 5 not chosen, line b pending 3 chosen 3: some, whichever
// comes first.
TEST_F(Seleccion, APendingLineNotChosenBesideAChosenOneGivesSomeInEitherOrder)
{
    Documento(dd_Presupuestos, P1, 0, dedPendiente, {{1, 5}, {2, 3}});
    Documento(dd_Presupuestos, P2, 0, dedPendiente, {{1, 3}, {2, 5}});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    // Setting a line's quantity is enough to bring its header in; CabeceraAdd is not called here.
    s.LineaSetCantidad(P1, 0, 2, 3);
    s.LineaSetCantidad(P2, 0, 1, 3);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelAlgunas);
    EXPECT_EQ(s.CabeceraGetEstado(P2, 0), sdelAlgunas);
    s.LineaSetCantidad(P1, 0, 1, 5);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
}

TEST_F(Seleccion, DeliveryNotesAreChosenWhole)
{
    Documento(dd_Albaranes, P1, 0, dedPendiente, {{1, 5}, {2, 3}});
    Documento(dd_Albaranes, P2, 0, dedPendiente, {});
    TDatos_DiarioSeleccion s(dd_Albaranes);
    s.CabeceraAdd(P1, 0, false);
    s.CabeceraAdd(P2, 0, false);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
    EXPECT_EQ(s.CabeceraGetEstado(P2, 0), sdelNinguna);
    // For delivery notes a quantity per line is ignored: no line is stored, and the state stays at
    // all although every line reads 0.
    s.LineaSetCantidad(P1, 0, 1, 2);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 1), 0);
    EXPECT_TRUE(s.Lineas().empty());
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
}

TEST_F(Seleccion, HeadersAreKeptInKeyOrderOnceEachWithTheJournalsKey)
{
    Documento(dd_Presupuestos, P2, 0, dedPendiente, {{1, 1}});
    Documento(dd_Presupuestos, P1, 3, dedPendiente, {{1, 1}});
    Documento(dd_Presupuestos, P1, 1, dedPendiente, {{1, 1}});
    TDatos_DiarioSeleccion s(dd_Presupuestos);
    s.CabeceraAdd(P2, 0, false);
    s.CabeceraAdd(P1, 3, false);
    s.CabeceraAdd(P1, 1, false);
    // P1 version 3 is already in, so this must leave three headers and three lines, not four.
    s.CabeceraAdd(P1, 3, true);
    ASSERT_EQ(s.CabecerasCount(), 3);
    EXPECT_EQ(s.CabecerasClave(0), P1 + QStringLiteral(" 1"));
    EXPECT_EQ(s.CabecerasClave(1), P1 + QStringLiteral(" 3"));
    EXPECT_EQ(s.CabecerasClave(2), P2 + QStringLiteral(" 0"));
    // An index outside 0 to count - 1 gives an empty key.
    EXPECT_EQ(s.CabecerasClave(3), QString());
    EXPECT_EQ(s.CabecerasClave(-1), QString());
    EXPECT_EQ(s.Lineas().size(), 3u);

    // Removing a header takes its chosen lines with it, and the other version of the same number
    // stays.
    s.CabeceraSup(P1, 3);
    EXPECT_EQ(s.CabecerasCount(), 2);
    EXPECT_EQ(s.LineaGetCantidad(P1, 3, 1), 0);
    EXPECT_EQ(s.Lineas().size(), 2u);

    // Orders: the number alone, versions stored as 0.
    Documento(dd_Pedidos, P1, 0, dedPendiente, {{1, 1}});
    // Changing the journal empties the selection.
    s.SetDiario(dd_Pedidos);
    EXPECT_EQ(s.CabecerasCount(), 0);
    s.CabeceraAdd(P1, 7, false);
    EXPECT_EQ(s.CabecerasClave(0), P1);
    EXPECT_EQ(s.Cabeceras()[0].Version, 0);
    EXPECT_EQ(s.CabeceraGetEstado(P1, 0), sdelTodas);
    EXPECT_EQ(s.LineaGetCantidad(P1, 0, 1), 1);
}

// Quantities are stored with two decimals: what is pending is the stored
// quantity less the stored served quantity at those decimals, never the
// binary difference of the two (1,1 - 0,2 is 0,90000000000000013).
struct TPendiente {
    // One case: the ordered and served quantities, and the exact double expected as pending.
    double Cantidad, Servido, Pendiente;
};
const TPendiente kPendientes[] = {
    {1.1, 0.2, 0.9}, {0.3, 0.1, 0.2}, {2.3, 1.1, 1.2}, {0.7, 0.1, 0.6}, {10.2, 0.1, 10.1},
    {999999.99, 0.01, 999999.98}, {0.03, 0.02, 0.01}, {5, 4.99, 0.01},
};

TEST_F(Seleccion, ALineChosenByItsPendingQuantityAsShownCountsAsChosenInFull)
{
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas})
        for (const char* campo : {"CANTIDAD", "CANTIDADSE"}) {
            const db::TField* f = Lineas(d)->FindField(QLatin1String(campo));
            // A journal without the column is skipped. Where it exists, its decimals must match
            // the constant, or pending quantities would be rounded differently from the stored
            // ones.
            if (f) {
                EXPECT_EQ(f->Decimals(), TDatos_DiarioSeleccion::kDecimalesCantidad) << campo;
            }
        }
    int n = 100;
    for (const TPendiente& c : kPendientes) {
        SCOPED_TRACE(c.Cantidad);
        // Each case gets its own number, from 2024/00101 on, so its document does not clash with
        // those of earlier cases.
        const QString num = QStringLiteral("2024/%1").arg(++n, 5, 10, QLatin1Char('0'));
        Documento(dd_Pedidos, num, 0, dedPendiente, {{1, c.Cantidad, c.Servido}});
        TDatos_DiarioSeleccion s(dd_Pedidos);
        EXPECT_EQ(TDatos_DiarioSeleccion::Pendiente(c.Cantidad, c.Servido), c.Pendiente);
        s.CabeceraAdd(num, 0, false);
        EXPECT_EQ(s.LineaGetCantidad(num, 0, 1), c.Pendiente);
        EXPECT_EQ(s.CabeceraGetEstado(num, 0), sdelTodas);
        s.LineaSetCantidad(num, 0, 1, c.Pendiente);
        EXPECT_EQ(s.CabeceraGetEstado(num, 0), sdelTodas);
        // A hundredth less is part of the line.
        s.LineaSetCantidad(num, 0, 1, c.Pendiente - 0.01);
        // With 0.9 pending, 0.89 is a part. With 0.01 pending, a hundredth less is 0, which
        // unticks the line, so the state must not be some.
        EXPECT_EQ(s.CabeceraGetEstado(num, 0) == sdelAlgunas, c.Pendiente > 0.01);
    }
}

} // namespace
} // namespace selecciontest
