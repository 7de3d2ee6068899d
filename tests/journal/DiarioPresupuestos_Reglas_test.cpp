// The journal browser's rules as tables: commands by journal and rights,
// sort orders, columns, calculated texts, cell colours, questions and toggles.
#include "journal/browser/DiarioPresupuestos_Reglas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Datos;
namespace R = talvex::DiarioPresupuestos_Reglas;

namespace {

// Builds a rights check that answers true just for the listed permission numbers. The list is
// copied into p and p into the lambda, because the array behind an initializer_list ends with the
// calling expression while the returned function may be kept longer.
std::function<bool(int)> con(std::initializer_list<int> permisos)
{
    const QList<int> p(permisos);
    return [p](int n) { return p.contains(n); };
}

// Reduces the column table to its field names in the order Columnas gives them, so one comparison
// checks both which columns there are and their order.
QStringList campos(TDatosDiario d)
{
    QStringList c;
    for (const R::TColumna& col : R::Columnas(d))
        c << QLatin1String(col.Campo);
    return c;
}

} // namespace

// Within a journal the six numbers run on from the opening right: 229 opens orders, and 230 to 234
// are add, edit, another user's document, delete and show.
TEST(DiarioReglas, PermissionsOfEachJournal)
{
    const struct {
        TDatosDiario D;
        int Abrir, Anyadir, Modificar, Ajeno, Borrar, Mostrar;
    } casos[] = {{dd_Presupuestos, 1, 2, 3, 4, 5, 6},
                 {dd_Pedidos, 229, 230, 231, 232, 233, 234},
                 {dd_Albaranes, 236, 237, 238, 239, 240, 241},
                 {dd_Facturas, 243, 244, 245, 246, 247, 248}};
    for (const auto& c : casos) {
        const R::TConstantes* k = R::Constantes(c.D);
        // Constantes gives null for a journal it doesn't know, so the pointer is checked before
        // its fields are read.
        ASSERT_TRUE(k);
        EXPECT_EQ((std::vector<int>{k->PermisoAbrir, k->PermisoAnyadir, k->PermisoModificar, k->PermisoAjeno,
                                    k->PermisoBorrar, k->PermisoMostrar}),
                  (std::vector<int>{c.Abrir, c.Anyadir, c.Modificar, c.Ajeno, c.Borrar, c.Mostrar}));
    }
    EXPECT_EQ(R::Constantes(dd_Unknow), nullptr);
    EXPECT_EQ(R::Constantes(TDatosDiario(5)), nullptr);
    // The delivery-note warning has no closing full stop.
    EXPECT_EQ(QString::fromUtf8(R::Constantes(dd_Albaranes)->AvisoServido),
              QStringLiteral("No debería eliminar un albarán que se ha facturado ya"));
}

TEST(DiarioReglas, ConversionNeedsTheNextJournalsAddRight)
{
    // Orders: edit 231; the next journal's add is 237 (delivery notes).
    EXPECT_TRUE(R::Derechos(dd_Pedidos, con({231, 237})).AnyadirSiguiente);
    // 230 is the add right of orders themselves, which doesn't count: the flag looks at the
    // journal the document would be passed to.
    EXPECT_FALSE(R::Derechos(dd_Pedidos, con({231, 230})).AnyadirSiguiente);
    // 244 alone is enough for this flag, without the edit right 238; Botones joins the two for F7
    // and F8.
    EXPECT_TRUE(R::Derechos(dd_Albaranes, con({244})).AnyadirSiguiente);
    // Nothing follows invoices, so the flag stays false even for a user who holds their own add
    // right, 244.
    EXPECT_FALSE(R::Derechos(dd_Facturas, con({244, 245})).AnyadirSiguiente);
}

TEST(DiarioReglas, ButtonsByJournalRightsAndRestriction)
{
    // The flags are filled by position: the third is the edit right and the fifth the next
    // journal's add right, as the cases below show. Reordering the fields of TDerechos would still
    // compile and change what these rows mean.
    const R::TDerechos todo{true, true, true, true, true};
    const R::TDerechos nada{};
    const R::TBotones pre = R::Botones(dd_Presupuestos, todo, false);
    // Shown and enabled by the rights.
    EXPECT_TRUE(pre.Anyadir.Visible);
    EXPECT_TRUE(pre.Borrar.Habilitado);
    EXPECT_TRUE(pre.F2.Habilitado);
    EXPECT_TRUE(pre.F9.Habilitado && pre.F10.Habilitado);
    EXPECT_TRUE(pre.Orden.Habilitado);
    EXPECT_TRUE(pre.Anyadir.Habilitado && pre.Modificar.Habilitado && pre.Mostrar.Habilitado);
    EXPECT_TRUE(pre.F4.Visible && pre.F4.Habilitado);
    EXPECT_TRUE(pre.F5.Visible && pre.F5.Habilitado && pre.F6.Visible && pre.F6.Habilitado);
    // Passing on needs the edit right here and the add right in the next journal.
    EXPECT_TRUE(pre.F7.Visible && pre.F7.Habilitado && pre.F8.Visible && pre.F8.Habilitado);
    const R::TBotones sinSiguiente = R::Botones(dd_Presupuestos, {true, true, true, true, false}, false);
    const R::TBotones sinModificar = R::Botones(dd_Presupuestos, {true, true, false, true, true}, false);
    EXPECT_FALSE(sinSiguiente.F7.Habilitado || sinSiguiente.F8.Habilitado);
    EXPECT_FALSE(sinModificar.F7.Habilitado || sinModificar.F8.Habilitado);
    EXPECT_FALSE(pre.F11.Visible);

    const R::TBotones fac = R::Botones(dd_Facturas, todo, false);
    EXPECT_FALSE(fac.Anyadir.Visible);
    for (const R::TBoton& b : {fac.F5, fac.F6, fac.F7, fac.F8, fac.F9, fac.F10})
        EXPECT_FALSE(b.Visible);
    EXPECT_TRUE(fac.F11.Visible && fac.F11.Habilitado);
    EXPECT_TRUE(fac.F2.Visible && fac.F4.Visible);

    // The opposite extreme: no rights, and a browser restricted to one customer. F2 stays enabled
    // because it hangs on neither.
    const R::TBotones sin = R::Botones(dd_Pedidos, nada, true);
    EXPECT_FALSE(sin.Borrar.Habilitado);
    EXPECT_FALSE(sin.Anyadir.Habilitado || sin.Modificar.Habilitado || sin.Mostrar.Habilitado);
    EXPECT_FALSE(sin.F9.Habilitado || sin.F10.Habilitado || sin.F11.Habilitado);
    EXPECT_FALSE(sin.Orden.Habilitado);   // restricted to a customer
    EXPECT_TRUE(sin.F2.Habilitado);
}

TEST(DiarioReglas, SortOrders)
{
    // Each entry is a sort code, a semicolon and the caption. Invoices have no EST entry, so their
    // positions stop at 2.
    EXPECT_EQ(R::Ordenes(dd_Presupuestos, QString()),
              (QStringList{"NUM;Presupuesto", "CLI;Cliente", "FEC;Fecha", "EST;Estado"}));
    EXPECT_EQ(R::Ordenes(dd_Facturas, QString()), (QStringList{"NUM;Factura", "CLI;Cliente", "FEC;Fecha"}));
    EXPECT_EQ(R::Ordenes(dd_Albaranes, QStringLiteral("000000004")),
              (QStringList{QStringLiteral("CLI;Albarán del cliente 000000004")}));
    // The saved position is brought into the range of the journal's list: 3 becomes 2 in invoices,
    // 7 becomes 3 in orders and -1 becomes 0. A restricted browser has a single order, so a saved
    // 2 gives 0.
    const struct {
        TDatosDiario D;
        int Guardado;
        bool Restringido;
        int Esperado;
    } casos[] = {{dd_Presupuestos, 3, false, 3}, {dd_Facturas, 3, false, 2}, {dd_Pedidos, -1, false, 0},
                 {dd_Pedidos, 7, false, 3},      {dd_Pedidos, 2, true, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(R::OrdenInicial(c.D, c.Guardado, c.Restringido), c.Esperado) << c.D << ' ' << c.Guardado;
    // The code is padded with spaces on the right to nine characters, the length of a code such as
    // 000000004.
    EXPECT_EQ(R::Filtro(QStringLiteral("4")), QStringLiteral("4        "));
}

TEST(DiarioReglas, ColumnsOfEachJournal)
{
    EXPECT_EQ(campos(dd_Presupuestos),
              (QStringList{"NUMERO", "VERSION", "FECHA", "ClienteStr", "PrioridadStr", "EstadoStr", "OkCalcStr",
                           "FijadoStr", "TOTIMPCIVA", "OBSERVAC"}));
    EXPECT_EQ(campos(dd_Albaranes), (QStringList{"NUMERO", "FECHA", "ClienteStr", "EstadoStr", "OkCalcStr",
                                                 "FijadoStr", "TOTIMPCIVA", "OBSERVAC"}));
    EXPECT_EQ(campos(dd_Facturas),
              (QStringList{"NUMERO", "FECHA", "ClienteStr", "TOTIMPCIVA", "PendienteStr", "OBSERVAC"}));
}

TEST(DiarioReglas, PendingNeverBelowZero)
{
    // The text is right-aligned in twelve characters: 2.605,80 takes eight, after four spaces. A
    // figure too long for that width, as 1e12 below, becomes twelve asterisks instead of a cut
    // number.
    EXPECT_EQ(R::PendienteStr(3605.8, 1000), QStringLiteral("    2.605,80"));
    EXPECT_EQ(R::PendienteStr(42.35, 50), QStringLiteral("        0,00"));
    EXPECT_EQ(R::PendienteStr(1e12, 0), QStringLiteral("************"));
    // Both in cents, halves away from zero: a total stored unrounded
    // (337,005) is owed as 337,01, and paying that leaves nothing.
    EXPECT_EQ(R::PendienteStr(337.005, 0), QStringLiteral("      337,01"));
    EXPECT_EQ(R::PendienteStr(337.005, 337.01), QStringLiteral("        0,00"));
    // 33,335 is rounded to 33,34 before subtracting, giving 66,66; subtracting first would leave
    // 66,665 and round to 66,67.
    EXPECT_EQ(R::PendienteStr(100, 33.335), QStringLiteral("       66,66"));
    EXPECT_EQ(R::OkCalcStr(true), QString());
    EXPECT_FALSE(R::OkCalcStr(false).isEmpty());
    EXPECT_FALSE(R::FijadoStr(true).isEmpty());
    EXPECT_EQ(R::FijadoStr(false), QString());
}

TEST(DiarioReglas, CellColours)
{
    // An empty Texto means the rule sets no colour. Not valid is grey in either column; pending is
    // bold in either but coloured by priority just in the priority column; the other states get
    // neither. Grey, blue and purple have a lighter variant for a selected row.
    const struct {
        TDatosDocumentoEstado Estado;
        TDatosDocumentoPrioridad Prioridad;
        bool ColumnaPrioridad, Seleccionada;
        std::optional<QRgb> Texto;
        bool Negrita;
    } casos[] = {
        {dedNoValido, dpdAlta, true, false, qRgb(128, 128, 128), false},
        {dedNoValido, dpdAlta, false, true, qRgb(192, 192, 192), false},
        {dedPendiente, dpdBaja, true, false, qRgb(0, 0, 255), true},
        {dedPendiente, dpdBaja, true, true, qRgb(0, 255, 255), true},
        {dedPendiente, dpdMedia, true, false, qRgb(128, 0, 128), true},
        {dedPendiente, dpdMedia, true, true, qRgb(255, 0, 255), true},
        {dedPendiente, dpdAlta, true, true, qRgb(255, 0, 0), true},
        {dedPendiente, dpdAlta, false, false, std::nullopt, true},
        {dedServido, dpdAlta, true, false, std::nullopt, false},
        {dedNoPendiente, dpdBaja, true, false, std::nullopt, false},
    };
    for (const auto& c : casos) {
        const R::TEstiloCelda e = R::EstiloCelda(c.Estado, c.Prioridad, c.ColumnaPrioridad, c.Seleccionada);
        EXPECT_EQ(e.Texto, c.Texto) << int(c.Estado) << ' ' << int(c.Prioridad) << ' ' << c.Seleccionada;
        EXPECT_EQ(e.Negrita, c.Negrita) << int(c.Estado);
    }
}

TEST(DiarioReglas, DeleteQuestions)
{
    // The two warnings come before the plain question, so a served document takes three answers
    // where a pending one takes one.
    EXPECT_EQ(R::PreguntasBorrar(dd_Pedidos, dedServido),
              (QStringList{"No debería eliminar un pedido que se ha servido ya.\n¿ Está seguro de hacerlo ?",
                           "No debería eliminar un pedido que se ha servido ya.\n¿ Está realmente seguro de hacerlo ?",
                           "¿ Esta seguro de eliminar el registro ?"}));
    EXPECT_EQ(R::PreguntasBorrar(dd_Pedidos, dedPendiente), (QStringList{"¿ Esta seguro de eliminar el registro ?"}));
    // Invoices have no state: one question.
    EXPECT_EQ(R::PreguntasBorrar(dd_Facturas, dedServido), (QStringList{"¿ Esta seguro de eliminar el registro ?"}));
}

TEST(DiarioReglas, StateToggles)
{
    // Supplies the state when a mark is taken off. It returns dedServido, which is neither mark,
    // so a Nuevo of dedServido shows that the callback decided.
    const auto segun = [] { return dedServido; };
    // Marca is the state the toggle sets. A document already in that state loses it and takes the
    // callback's; otherwise it takes the mark, so a not pending one marked not valid goes straight
    // to not valid.
    const struct {
        TDatosDocumentoEstado Estado, Marca;
        const char* Pregunta;
        TDatosDocumentoEstado Nuevo;
    } casos[] = {
        {dedNoValido, dedNoValido, "¿ Esta seguro de dar por aceptado el registro ?", dedServido},
        {dedPendiente, dedNoValido, "¿ Esta seguro de dar por no aceptado el registro ?", dedNoValido},
        {dedNoPendiente, dedNoValido, "¿ Esta seguro de dar por no aceptado el registro ?", dedNoValido},
        {dedNoPendiente, dedNoPendiente, "¿ Esta seguro de dar por pendiente el registro ?", dedServido},
        {dedServido, dedNoPendiente, "¿ Esta seguro de dar por no pendiente el registro ?", dedNoPendiente},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(R::PreguntaConmutar(c.Estado, c.Marca), QString::fromUtf8(c.Pregunta));
        EXPECT_EQ(R::EstadoConmutado(c.Estado, c.Marca, segun), c.Nuevo) << int(c.Estado) << ' ' << int(c.Marca);
    }
    EXPECT_FALSE(R::EstadoConmutable(dedUnknow));
    EXPECT_TRUE(R::EstadoConmutable(dedServido));
    EXPECT_FALSE(R::EstadoConmutable(TDatosDocumentoEstado(5)));
}
