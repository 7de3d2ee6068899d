// The editor's detail dialogs: the rules as tables, then the profit and
// discount percentages, the trim settings and the breakdowns driven from the
// document editor on the example journals, as a user would.
#include "../controls/FormFitTestSupport.h"
#include "JournalTestSupport.h"
#include "demo/Demo_Codigos.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDrawGrid.h"
#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/General_Numbers.h"
#include "platform/db/Field.h"
#include "controls/General_Controls.h"
#include "foundation/general/General_Typed.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_DespunteModo.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "controls/runtime/General_Focus.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_EditCondicionProveedor.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "controls/inputs/MyComboBox.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "journal/editor/DiarioPresupuestos_Edit.h"
#include "shell/Opciones_Programa.h"
#include "shell/Shell_Hooks.h"
#include "store/Global_DiarioHooks.h"

#include <QApplication>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
namespace P = DiarioPresupuestos_Edit_Porcentajes;
namespace CeI = DiarioPresupuestos_Edit_CostesEImportes;

namespace {

// ---- Rules ----

TEST(PorcentajesReglas, KindsAndModesThatOpenTheDiscountDialog)
{
    // Each row gives a kind of record, the header's discount mode, the line's mode and the
    // expected answer. Header kinds are decided by the header mode: the order header set to "in
    // the lines" stays shut although its line mode is several. Line kinds need both, a header that
    // says "in the lines" and a line mode of several. A customer opens either way: several in the
    // header mode, or "in the lines" together with several in the line mode.
    const struct {
        TDatosDiarioCabLinOCliente Caso;
        // The modes are plain integers, as a table field would give them, which lets a row pass
        // 99, a number outside the enumeration, and expect a closed dialog instead of an arbitrary
        // one.
        int QueCab, QueLin;
        bool Abre;
    } casos[] = {
        {ddcloc_Presupuestos_Cab, dpdqcVariosOcultos, 0, true},
        {ddcloc_Facturas_Cab, dpdqcVariosVisibles, 0, true},   // invoices as the others
        {ddcloc_Pedidos_Cab, dpdqcIndicadoEnLineas, dpdqlVariosOcultos, false},   // given in the lines
        {ddcloc_Albaranes_Cab, dpdqcUnicoOculto, 0, false},
        {ddcloc_Presupuestos_Lin, dpdqcIndicadoEnLineas, dpdqlVariosVisibles, true},
        {ddcloc_Facturas_Lin, dpdqcIndicadoEnLineas, dpdqlVariosOcultos, true},
        {ddcloc_Pedidos_Lin, dpdqcVariosOcultos, dpdqlVariosOcultos, false},   // header not "in the lines"
        {ddcloc_Albaranes_Lin, dpdqcIndicadoEnLineas, dpdqlUnicoVisible, false},
        {ddcloc_Clientes, dpdqcVariosOcultos, 0, true},
        {ddcloc_Clientes, dpdqcIndicadoEnLineas, dpdqlUnicoOculto, false},
        {ddcloc_Clientes, dpdqcIndicadoEnLineas, dpdqlUnicoVisible, false},
        {ddcloc_Clientes, dpdqcIndicadoEnLineas, dpdqlVariosVisibles, true},
        {ddcloc_Clientes, 99, 0, false},   // clamped to unknown
        {ddcloc_Unknow, dpdqcVariosOcultos, dpdqlVariosOcultos, false},
    };
    // The kind and both modes go into the failure text because one kind is not enough to find the
    // row: ddcloc_Clientes alone has five, which differ only in their modes.
    for (const auto& k : casos)
        EXPECT_EQ(P::Descuento_Abre(k.Caso, k.QueCab, k.QueLin), k.Abre)
            << int(k.Caso) << " " << k.QueCab << " " << k.QueLin;
}

// Profit is decided by one mode field, with no line level as the discount has, so kind and mode
// are independent conditions and both must hold. The loop tries the four admitted kinds with both
// modes; the two checks after it keep the mode at several, so only the kind can be what refuses
// them.
TEST(PorcentajesReglas, KindsThatOpenTheProfitDialog)
{
    for (TDatosDiarioCabOConfiguracion c : {ddcoc_Presupuestos, ddcoc_Pedidos, ddcoc_Albaranes, ddcoc_Configuracion}) {
        EXPECT_TRUE(P::Beneficio_Abre(c, dpbqVarios)) << int(c);
        EXPECT_FALSE(P::Beneficio_Abre(c, dpbqUnico)) << int(c);
    }
    EXPECT_FALSE(P::Beneficio_Abre(ddcoc_Facturas, dpbqVarios));   // invoices carry no profit
    EXPECT_FALSE(P::Beneficio_Abre(ddcoc_Unknow, dpbqVarios));
}

// The pure functions behind the percentages, run without form or table: the range of a value, the
// ordered field lists, the name of the box for a row and column, and the reading of typed text.
// They are separate steps: "-3" reads well as a number here, and it is the range that refuses a
// negative.
TEST(PorcentajesReglas, RangesFieldListsAndTypedNumbers)
{
    // Both ends belong to the range: a profit goes from 0 to 999.99 and a discount from 0 to 100.
    // The rows step just outside each end, with 1000 and -0.01 for profit and 100.01 and -1 for
    // discount, so a comparison that lost its equal sign or gained one shows up here.
    const struct {
        P::TLista Lista;
        double Valor;
        bool Bien;
    } rangos[] = {
        {P::plBeneficio, 0, true},      {P::plBeneficio, 999.99, true}, {P::plBeneficio, 1000, false},
        {P::plBeneficio, -0.01, false}, {P::plDescuento, 100, true},    {P::plDescuento, 100.01, false},
        {P::plDescuento, 150, false},   {P::plDescuento, -1, false},
    };
    for (const auto& r : rangos)
        EXPECT_EQ(P::EnRango(r.Lista, r.Valor), r.Bien) << int(r.Lista) << " " << r.Valor;

    // The fields come in pairs, first and second percentage of the same category, so 38 fields are
    // 19 pairs and 40 are 20. Position 34 of the discount list is therefore the start of the
    // eighteenth pair, with two more pairs after it: 34 + 2 + 4 = 40. The order matters, because
    // it settles which field out of range is met first.
    const QStringList ben = P::Campos(P::plBeneficio), dto = P::Campos(P::plDescuento);
    EXPECT_EQ(ben.size(), 38);
    EXPECT_EQ(dto.size(), 40);
    EXPECT_EQ(ben.first(), QStringLiteral("PTJBENPRP1"));
    EXPECT_EQ(ben.last(), QStringLiteral("PTJBENOFE2"));
    // NoC comes before the trim and the offers, as in the save's check.
    EXPECT_EQ(dto.mid(34, 3), (QStringList{"PTJDTONOC1", "PTJDTONOC2", "PTJDTODPT1"}));
    // The box name keeps the category in mixed case, MOt, while the field names carry it in
    // capitals, as in PTJDTOMOT2. It can't be made from the field name by a change of case, and
    // the dialog tests find boxes and check the focus by these exact names.
    EXPECT_EQ(P::Control(P::plBeneficio, 14, 2), QStringLiteral("EdPtjBenMOt2"));

    // The comma is the decimal sign and the dot only groups thousands, in groups of three. So
    // "6.500" is 6500 and "1.000,25" is 1000.25, but "999.99" is refused because two digits follow
    // the dot, as is "1.2.3". Blank text counts as 0, so an emptied box is a valid entry. The
    // figure in the refused rows is a filler that is not compared.
    const struct {
        const char* Texto;
        bool Ok;
        double Valor;
    } numeros[] = {{"", true, 0},           {"12,5", true, 12.5},       {"999.99", false, 0},
                   {"1.000,25", true, 1000.25}, {"6.500", true, 6500},      {"1.000", true, 1000},
                   {"-3", true, -3},           {"1.2.3", false, 0},       {"1,2,3", false, 0},
                   {"abc", false, 0}};
    for (const auto& n : numeros) {
        // A value that no row expects: if the reader answered true without writing its result, -77
        // would come through and fail the comparison below.
        double v = -77;
        EXPECT_EQ(P::LeeNumero(QString::fromLatin1(n.Texto), v), n.Ok) << n.Texto;
        if (n.Ok) {
            EXPECT_DOUBLE_EQ(v, n.Valor) << n.Texto;
        }
    }
}

// The second column is shown for either of two reasons, the setting asking for two percentages or
// a stored second percentage other than zero. The latter keeps a figure that is in the record from
// being out of the user's sight when the setting says one.
TEST(PorcentajesReglas, TheSecondProfitColumn)
{
    // Twenty second percentages, the first of them PTJBENUNI2; the other nineteen match in number
    // the nineteen pairs of the profit list. One value in the middle and one at position 0 are
    // tried separately, so a scan that skipped the general percentage would be noticed.
    const std::vector<double> ceros(20, 0.0);
    std::vector<double> uno = ceros;
    uno[7] = 2.5;
    std::vector<double> soloUni2 = ceros;
    soloUni2[0] = 1;   // PTJBENUNI2
    EXPECT_FALSE(P::SegundoPorcentajeVisible(dpbdUnPorcentaje, ceros));
    EXPECT_TRUE(P::SegundoPorcentajeVisible(dpbdDosPorcentajes, ceros));
    EXPECT_TRUE(P::SegundoPorcentajeVisible(dpbdUnPorcentaje, uno));
    EXPECT_TRUE(P::SegundoPorcentajeVisible(dpbdUnPorcentaje, soloUni2));
    EXPECT_FALSE(P::SegundoPorcentajeVisible(7, ceros));   // clamped to unknown
}

// The rule receives the field by name and the value as a number, so one function serves boxes,
// lists and check boxes alike. The bounds differ from field to field, which is why the same 0 is
// good for DPTPTJMED and refused for DPTPERTIP.
TEST(DespunteReglas, EachFieldsRange)
{
    namespace D = DiarioPresupuestos_Edit_DespunteModo;
    // The two type fields do not admit 0, so a record whose types were left at 0 doesn't pass; the
    // dialog tests below store 1 in both before they open or save anything. The other rows stand
    // on the upper bounds: 999.99 and 1000, 9999 and 10000, 8 and 9.
    const struct {
        const char* Campo;
        double Valor;
        bool Bien;
    } casos[] = {
        {"DPTPERTIP", 0, false},  {"DPTPERTIP", 1, true},     {"DPTPERTIP", 3, false},
        {"DPTOFETIP", 2, true},   {"DPTOFETIP", 0, false},    {"DPTPTJMED", 0, true},
        {"DPTPTJMED", 999.99, true},   // the program options' range
        {"DPTPTJMED", 1000, false},    {"DPTPTJMED", -1, false}, {"DPTMEDBAR", 9999, true},
        {"DPTMEDBAR", 10000, false},   {"DPTOPTNIV", 8, true},
        {"DPTOPTNIV", 9, false},   // the optimiser never finishes level 9
        {"DPTPERPRO", 5, true},    // the check boxes have no check
    };
    for (const auto& k : casos)
        EXPECT_EQ(D::Valido(QLatin1String(k.Campo), k.Valor), k.Bien) << k.Campo << " " << k.Valor;
    // The table above tries six of the eight trim fields. The count fixes the length of the list,
    // so adding or dropping a trim field has to be a deliberate change here as well.
    EXPECT_EQ(D::Campos().size(), 8u);
}

// Each row as shown adds up: the amounts in cents, the discount what takes
// the amount to the final amount, each profit moved with the rounding of its
// amount (costs and profits keep three decimals); the final amount of the
// total row and "+IVA" make "=TOTAL".
TEST(CostesEImportesReglas, EachRowAddsUpAsShown)
{
    TDatos_DiarioCostesEImportesCabecera cab;
    const int tot = TDatos_DiarioCostesEImportesCabecera::kTotal;
    // Fills one row from its cost, its amount and its discount in money, and derives the rest
    // without rounding. For the profiles this leaves a final profit of 327.26754 - 280.1234 =
    // 47.14414, while the cell must read 47,147: the shown profit is worked out from the figures
    // shown, 327,27 - 280,123, not from the stored one.
    const auto fila = [&](int f, double coste, double importe, double descuento) {
        cab.FCoste[f] = coste;
        cab.FImporte[f] = importe;
        cab.FDescuento[f] = descuento;
        cab.FImporteC[f] = importe - descuento;
        cab.FBeneficio[f] = importe - coste;
        cab.FBeneficioC[f] = importe - descuento - coste;
    };
    // Profiles: 363,6306 less 10 % (36,36306) = 327,26754; cost 280,1234.
    fila(Documento::catPer, 280.1234, 363.6306, 36.36306);
    // The whole document: 993,63 less 99,363 = 894,267, stored 894,27; VAT
    // 21 % on 894,27.
    fila(tot, 700.0, 993.63, 99.363);
    // The total row takes its final amount from this stored base, not from FImporteC, which holds
    // 894.267. The three figures are set by hand as a saved document would have them: 21 % of
    // 894.27 is 187.7967, kept as 187.80, and 894.27 + 187.80 = 1082.07.
    cab.FImporteCDto = 894.27;
    cab.FIva = 187.80;
    cab.FTotal = 1082.07;
    // The expected texts follow from each other along a row. In the total row 993,63 - 894,27
    // gives the discount 99,36, and 894,27 - 700,000 gives the profit 194,270, where the unrounded
    // figures would have given 194,267.
    const struct {
        const char* Columna;
        int Fila;
        const char* Texto;
    } casos[] = {
        {"Imp", Documento::catPer, "363,63"},   {"Dto", Documento::catPer, "36,36"},
        {"Imc", Documento::catPer, "327,27"},   {"Cos", Documento::catPer, "280,123"},
        {"Ben", Documento::catPer, "83,507"},   // 363,63 - 280,123
        {"Bec", Documento::catPer, "47,147"},   // 327,27 - 280,123
        {"Imp", tot, "993,63"},                 {"Dto", tot, "99,36"},
        {"Imc", tot, "894,27"},                 // not 894,267
        {"Bec", tot, "194,270"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(CeI::Celda(cab, QLatin1String(k.Columna), k.Fila), QString::fromUtf8(k.Texto))
            << k.Columna << " " << k.Fila;
    // 894,27 + 187,80 = 1.082,07.
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotIvas")), QStringLiteral("187,80"));
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotImpCIva")), QStringLiteral("1.082,07"));

    // The base the document is charged on was rounded from its totals
    // (864,42) while its categories sum to 864,4278: the total row shows the
    // stored base, as the editor's "=Con dto." does, so 864,42 + 181,53 =
    // 1.045,95, and the discount 960,47 - 864,42.
    fila(tot, 700.0, 960.472, 96.0442);
    // The same record is filled again: only the total row and the stored sums change, and the
    // profile row of the first case stays behind without being read. Base and taxes must be
    // replaced together with the row, since the cells of the total are worked out from them.
    cab.FImporteCDto = 864.42;
    cab.FIva = 181.53;
    cab.FTotal = 1045.95;
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imc"), tot), QStringLiteral("864,42"));
    // Rounded by itself the discount 96.0442 would read 96,04. The cell instead shows what lies
    // between the two amounts beside it, 960,47 - 864,42 = 96,05, and the profit on the next line
    // follows the same way: 864,42 - 700 = 164,420.
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Dto"), tot), QStringLiteral("96,05"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Bec"), tot), QStringLiteral("164,420"));
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotIvas")), QStringLiteral("181,53"));
    // A total stored before it was formed in cents (100,004 charged, 121,005
    // kept): shown 121,01, the taxes are what it leaves over the base shown,
    // 21,01, as the editor's "+IVA" shows them.
    fila(tot, 80.0, 100.004, 0);
    cab.FImporteCDto = 100.004;
    cab.FIva = 21.00;
    cab.FTotal = 121.005;
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imc"), tot), QStringLiteral("100,00"));
    // FIva itself holds 21.00, yet the cell reads 21,01. It is the difference between the total
    // and the base as they are shown, 121,01 - 100,00, so that a reader who adds up the window
    // arrives at the total printed on it.
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotIvas")), QStringLiteral("21,01"));
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotImpCIva")), QStringLiteral("121,01"));
}

// Every money column adds up to the total shown beside it, to the last
// decimal it shows: three profile, accessory and glass amounts of 1,125
// showed 1,13 each beside a total of 3,38; they show 1,13, 1,13 and 1,12.
// The discount, final amount and profits add up with them, the line's final
// amount per unit too; rows already whole stay as they are.
TEST(CostesEImportesReglas, EveryColumnAddsUpToItsTotal)
{
    // Turns a shown figure back into a whole number of its last decimal, so sums are compared
    // exactly and not as floating point: "1.082,07" with two decimals becomes 108207. The grouping
    // dots must go before the comma becomes a dot, or both would look alike. An empty cell has no
    // number to read and counts as 0, which is what it stands for.
    const auto cifra = [](const QString& t, int decimales) {
        QString v = t;
        v.remove(u'.').replace(u',', u'.');
        return std::llround(v.toDouble() * std::pow(10.0, decimales));
    };
    // The position in this list ties the category to its figures in the table below: Importe[2]
    // belongs to the glass, rows[2]. The last entry is the category that the line record skips
    // further down.
    const int rows[] = {Documento::catPer, Documento::catAcc, Documento::catVid, Documento::catCoV,
                        Documento::catNoC};
    // Figures chosen so that cells rounded one by one miss their total. Five amounts of 0.335 sum
    // to 1.675, while five cells of 0,34 would make 1,70. The middle case mixes half cents with
    // discounts and costs of four decimals, so that the amount, discount and cost columns all have
    // something to distribute at once.
    const struct {
        double Importe[5], Descuento[5], Coste[5];
    } casos[] = {
        {{1.125, 1.125, 1.125, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 0, 0}},
        {{100.005, 200.005, 0.125, 40, 10.255}, {10.0005, 20.0005, 0, 4, 1.0255}, {80.0004, 150.0004, 0.1, 0, 0}},
        {{0.335, 0.335, 0.335, 0.335, 0.335}, {0.0335, 0.0335, 0.0335, 0.0335, 0.0335}, {0.2, 0.2, 0.2, 0.2, 0}},
    };
    for (const auto& k : casos) {
        // New records for each case: the totals below are built by adding, so they depend on every
        // row starting at zero.
        TDatos_DiarioCostesEImportesCabecera cab;
        TDatos_DiarioCostesEImportesLinea lin;
        const int tot = TDatos_DiarioCostesEImportesCabecera::kTotal, totL = TDatos_DiarioCostesEImportesLinea::kTotal;
        for (int i = 0; i < 5; ++i) {
            // Stores a figure in its row and adds it to the total row, which thus holds the
            // unrounded sum. The arrays of the document and of the line have their totals at
            // different positions, so the position is passed in and the array type is left open.
            const auto pon = [&](auto& F, int t, double v) {
                F[std::size_t(rows[i])] = v;
                F[std::size_t(t)] += v;
            };
            pon(cab.FImporte, tot, k.Importe[i]);
            pon(cab.FDescuento, tot, k.Descuento[i]);
            pon(cab.FCoste, tot, k.Coste[i]);
            if (rows[i] == Documento::catNoC)
                continue;   // a line carries it only when it is not calculated
            pon(lin.FImporte, totL, k.Importe[i]);
            pon(lin.FDescuento, totL, k.Descuento[i]);
            pon(lin.FCoste, totL, k.Coste[i]);
            // The final amount per unit for a line of two units. In the first case each row gives
            // 0.5625 and the total 1.6875: three cells of 0,56 make 1,68 beside a total of 1,69,
            // so this column needs its own distribution and can't borrow that of the final amount.
            pon(lin.FImporteCU, totL, (k.Importe[i] - k.Descuento[i]) / 2);
        }
        // Works out the profits, final amounts and percentages from the cost, amount and discount
        // set above. It has to run after all the rows and totals are in, because the total row is
        // derived from its own figures like any other.
        DocumentoDesglose::DesgloseDerivados<Documento::kNumCategorias>(
            Documento::catNoC, cab.FCoste, cab.FImporte, cab.FDescuento, cab.FBeneficio, cab.FImporteC,
            cab.FBeneficioC, cab.FPtjBen, cab.FPtjDto, cab.FPtjBenC);
        DocumentoDesglose::DesgloseDerivados<TDatos_DiarioCostesEImportesLinea::kNumFilas>(
            Documento::catNoC, lin.FCoste, lin.FImporte, lin.FDescuento, lin.FBeneficio, lin.FImporteC,
            lin.FBeneficioC, lin.FPtjBen, lin.FPtjDto, lin.FPtjBenC);
        // The header's total row shows the stored base, so the base must be set in cents as a
        // saved document has it; left at zero, the final amount column would have nothing to add
        // up to. With no taxes in these cases the total equals the base.
        cab.FImporteCDto = General::Float_Round(cab.FImporteC[std::size_t(tot)], 2);
        cab.FTotal = cab.FImporteCDto;
        // All the money columns go through the same check. Costs and both profits are compared in
        // thousandths and the rest in cents, because the sum has to hold at the last decimal each
        // column shows.
        for (const char* col : {"Cos", "Ben", "Imp", "Dto", "Imc", "Bec", "Icu"}) {
            const QString c = QLatin1String(col);
            const int decimales = c == QLatin1String("Cos") || c == QLatin1String("Ben") || c == QLatin1String("Bec") ? 3 : 2;
            const bool sinNoC = c == QLatin1String("Ben") || c == QLatin1String("Bec");   // the profits leave it out
            // Adds the cells above the total, which relies on the total row having the highest
            // index: rows 0 to t - 1 are the categories. It reads the text of the cells through
            // Celda, not the stored figures, since what is tested is the sum a user would get from
            // the screen.
            const auto suma = [&](auto& d, int t) {
                long long s = 0;
                for (int f = 0; f < t; ++f)
                    if (!(sinNoC && f == Documento::catNoC))
                        s += cifra(CeI::Celda(d, c, f), decimales);
                return s;
            };
            // The amount per unit exists for a line only; a whole document has no units to divide
            // by.
            if (c != QLatin1String("Icu")) {
                EXPECT_EQ(suma(cab, tot), cifra(CeI::Celda(cab, c, tot), decimales)) << col << " " << k.Importe[0];
            }
            EXPECT_EQ(suma(lin, totL), cifra(CeI::Celda(lin, c, totL), decimales)) << col << " " << k.Importe[0];
        }
    }
    // The first case row by row: two rows take the cent left over.
    TDatos_DiarioCostesEImportesCabecera cab;
    const int tot = TDatos_DiarioCostesEImportesCabecera::kTotal;
    for (const int f : {Documento::catPer, Documento::catAcc, Documento::catVid}) {
        // The amount and the final amount are filled alike, a row without discount, and nothing is
        // derived because the cells read here need only these two. The sum 3 x 1.125 = 3.375 is
        // what the total row holds, shown as 3,38.
        cab.FImporte[std::size_t(f)] = cab.FImporteC[std::size_t(f)] = 1.125;
        cab.FImporte[std::size_t(tot)] += 1.125;
        cab.FImporteC[std::size_t(tot)] += 1.125;
    }
    cab.FImporteCDto = cab.FTotal = 3.38;
    // Three cells of 1,12 make 3,36, two cents short of 3,38. Those two cents go one each to the
    // first two rows, so equal amounts end up with different texts and the glass keeps 1,12.
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), Documento::catPer), QStringLiteral("1,13"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), Documento::catAcc), QStringLiteral("1,13"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), Documento::catVid), QStringLiteral("1,12"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), tot), QStringLiteral("3,38"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imc"), tot), QStringLiteral("3,38"));
    // The glass row shows 1,12 both before and after the discount, so the difference is nil and
    // the cell stays blank. If the two columns were distributed differently, a discount of one
    // cent would appear where there is none.
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Dto"), Documento::catVid), QString());
}

// The breakdown after "Calcular" (figures at full precision) and once the
// document is read back (3 decimals, halves to even) shows the same cents:
// 1.230,4347 is kept as 1.230,435, so 1.230,44 both times (1.230,43 before);
// its discount 10 % 123,04347 is kept as 123,043: 1.230,44 - 1.107,39 (kept
// 1.107,391 -> 1.107,39) = 123,05.
TEST(CostesEImportesReglas, AmountsShowAlikeBeforeAndAfterSaving)
{
    // The figures are chosen on a rounding edge: 1230.4347 rounded straight to cents gives
    // 1230.43, but through three decimals it is 1230.435 and then 1230.44. The two paths only
    // agree if the unsaved figure is taken to three decimals before it is shown.
    const double imp = 1230.4347, dto = 123.04347, cos = 946.4847;
    for (const int decimales : {-1, 3}) {
        SCOPED_TRACE(decimales);
        // The pass with -1 leaves the figures as the calculation made them, and the pass with 3
        // rounds each one separately, as fields with three decimals would. Rounding each figure by
        // itself matters: the kept final amount is the rounded difference, not the difference of
        // two rounded figures.
        const auto kept = [&](double v) { return decimales < 0 ? v : General::Float_Round(v, decimales); };
        TDatos_DiarioCostesEImportesCabecera cab;
        const int f = Documento::catPer;
        cab.FCoste[f] = kept(cos);
        cab.FImporte[f] = kept(imp);
        cab.FDescuento[f] = kept(dto);
        cab.FImporteC[f] = kept(imp - dto);
        cab.FBeneficio[f] = kept(imp - cos);
        cab.FBeneficioC[f] = kept(imp - dto - cos);
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), f), QStringLiteral("1.230,44"));
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imc"), f), QStringLiteral("1.107,39"));
        // Taken alone the discount would read 123,04 in both passes. It shows 123,05 because it is
        // what separates the two amounts shown above it.
        EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Dto"), f), QStringLiteral("123,05"));
    }
}

TEST(CostesEImportesReglas, CellsOfTheHeaderAndLineBreakdowns)
{
    // One record serves all the cells, each category holding a figure for a different rule:
    // grouping of thousands, percentages around a half, a zero, and the amounts left out of the
    // calculation. No row is meant to be a coherent document.
    TDatos_DiarioCostesEImportesCabecera cab;
    const int tot = TDatos_DiarioCostesEImportesCabecera::kTotal;
    cab.FCoste[Documento::catPer] = 1234.5;
    cab.FPtjBen[Documento::catPer] = 33.4;
    // A percentage is worked out and kept nowhere: rounded once, halves to
    // even, as the program's formatter writes it.  23,49951 and 23,49949
    // show alike (to 3 decimals first, the one became 23,5 and showed 24
    // beside the other's 23).
    cab.FPtjBen[Documento::catAcc] = 23.5;
    cab.FPtjBen[Documento::catVid] = 23.4999999;
    cab.FPtjBen[Documento::catPan] = 22.5;
    cab.FPtjBen[Documento::catLib] = 23.49951;
    cab.FPtjBenC[Documento::catLib] = 23.49949;
    cab.FImporte[tot] = 0;
    cab.FImporte[Documento::catNoC] = 80;
    // The three figures are stored with their sign, FRet being negative, and sum to 11.20.
    // Together with the base of 100 they make the total of 111.20, so the taxes cell gives the
    // same result whether it is seen as the sum of the three or as total less base.
    cab.FIva = 21;
    cab.FRec = 5.2;
    cab.FRet = -15;
    cab.FPtjIva = 21;
    cab.FImporteCDto = 100;
    cab.FTotal = 111.20;
    // A zero is shown as an empty cell, so a blank alone does not tell a missing figure from a nil
    // one. The last rows show the difference made by the flag set further down: while it is off,
    // the costs of catNoC are blank, and its amount is shown in any case.
    const struct {
        const char* Columna;
        int Fila;
        const char* Texto;
    } casos[] = {
        {"Cos", Documento::catPer, "1.234,500"},
        {"Pbe", Documento::catPer, "33"},        // no decimals
        {"Pbe", Documento::catAcc, "24"},
        {"Pbe", Documento::catVid, "23"},
        {"Pbe", Documento::catPan, "22"},        // halves to even
        {"Pbe", Documento::catLib, "23"},
        {"Pbc", Documento::catLib, "23"},
        {"Imp", tot, ""},                        // 0 is an empty cell
        {"Imp", Documento::catNoC, "80,00"},     // the amounts of the row as any other, in cents
        {"Cos", Documento::catNoC, ""},          // no lines left out of the calculation
        {"Pbe", Documento::catNoC, ""},
    };
    for (const auto& k : casos)
        EXPECT_EQ(CeI::Celda(cab, QLatin1String(k.Columna), k.Fila), QString::fromUtf8(k.Texto))
            << k.Columna << " " << k.Fila;
    // +IVA is what the total leaves over the base: 21 + 5,2 - 15.
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdTotIvas")), QStringLiteral("11,20"));
    EXPECT_EQ(CeI::CeldaImpuestos(cab, QStringLiteral("EdPtjIva")), QStringLiteral("21,00"));
    // With the flag on, the cost and profits of the lines left out are not known, which a blank or
    // a zero would hide. The amount of the same row is known and stays 80,00. The mark is shorter
    // in the percentage columns, "*Des*", and shorter again in the line's cells below.
    cab.FHayLineasNoCalcular = true;
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Cos"), Documento::catNoC), QStringLiteral("*Desconocido*"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Bec"), Documento::catNoC), QStringLiteral("*Desconocido*"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Pbc"), Documento::catNoC), QStringLiteral("*Des*"));
    EXPECT_EQ(CeI::Celda(cab, QStringLiteral("Imp"), Documento::catNoC), QStringLiteral("80,00"));

    // The line's breakdown has its own rows and its own flag: FNoCalcular belongs to the line
    // itself, where the header only knows that some line is left out. Until it is set, the
    // per-unit cell of catNoC is blank.
    TDatos_DiarioCostesEImportesLinea lin;
    lin.FImporteCU[TDatos_DiarioCostesEImportesLinea::kDpt] = 2.5;
    EXPECT_EQ(CeI::Celda(lin, QStringLiteral("Icu"), TDatos_DiarioCostesEImportesLinea::kDpt),
              QStringLiteral("2,50"));
    EXPECT_EQ(CeI::Celda(lin, QStringLiteral("Icu"), Documento::catNoC), QString());
    lin.FNoCalcular = true;
    EXPECT_EQ(CeI::Celda(lin, QStringLiteral("Icu"), Documento::catNoC), QStringLiteral("*Desconoci*"));
    EXPECT_EQ(CeI::Celda(lin, QStringLiteral("Pbe"), Documento::catNoC), QStringLiteral("*De*"));

    // A line counts as calculated only with its header.
    lin.FOkCalc = true;
    // Both flags are needed: a line whose own calculation is finished still shows as not
    // calculated while its document is pending, because its figures may change with the document.
    lin.FOkCalc_Cab = false;
    EXPECT_FALSE(CeI::Calculado(lin));
    // Red marks figures that are not up to date. The window test further down reads the same
    // colour from the total's label of a quote not calculated.
    EXPECT_EQ(CeI::ColorEstado(false), QColor(255, 0, 0));
    EXPECT_EQ(CeI::ColorNormal(true), QColor(0, 0, 0));
}

TEST(CondicionReglas, LayoutOfEachKind)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    // The layouts follow a pattern. Discount kinds have two data of two decimals up to 99.99;
    // price kinds have one cost of three decimals; the profile length is a whole number up to
    // 9999. Only profiles depend on a series, and glass and shutter boxes have no finishes. A new
    // kind needs its row here and its place in the kind list.
    const struct {
        TDatosCondicionesProveedores_Tipo Tipo;
        const char* Codigo;
        bool Serie, Acabados, Dato2;
        const char* Dato1;
        int Decimales;
        double Maximo;
    } casos[] = {
        {dcptPerfilDescuento, "Perfil", true, true, true, "%Dcto.1", 2, 99.99},
        {dcptPerfilImporte, "Perfil", true, true, false, "Coste", 3, 999999.999},
        {dcptPerfilMedida, "Perfil", true, true, false, "Medida", 0, 9999},
        {dcptAccesorioDescuento, "Accesorio", false, true, true, "%Dcto.1", 2, 99.99},
        {dcptAccesorioImporte, "Accesorio", false, true, false, "Coste", 3, 999999.999},
        {dcptVidrioDescuento, "Vidrio", false, false, true, "%Dcto.1", 2, 99.99},
        {dcptVidrioImporte, "Vidrio", false, false, false, "Coste", 3, 999999.999},
        {dcptPanelDescuento, "Panel", false, true, true, "%Dcto.1", 2, 99.99},
        {dcptPanelImporte, "Panel", false, true, false, "Coste", 3, 999999.999},
        {dcptCajonDescuento, "Cajón", false, false, true, "%Dcto.1", 2, 99.99},
        {dcptCajonImporte, "Cajón", false, false, false, "Coste", 3, 999999.999},
    };
    for (const auto& k : casos) {
        const C::TDisposicion d = C::Disposicion(k.Tipo);
        EXPECT_EQ(QString::fromUtf8(d.EtiquetaCodigo), QString::fromUtf8(k.Codigo)) << int(k.Tipo);
        EXPECT_EQ(d.Serie, k.Serie) << int(k.Tipo);
        EXPECT_EQ(d.Acabados, k.Acabados) << int(k.Tipo);
        EXPECT_EQ(d.Dato2, k.Dato2) << int(k.Tipo);
        // Compared as text: the label is a plain character pointer, and comparing the pointers
        // would pass or fail by where the literals happen to be stored.
        EXPECT_STREQ(d.EtiquetaDato1, k.Dato1);
        EXPECT_EQ(d.Decimales, k.Decimales) << int(k.Tipo);
        EXPECT_DOUBLE_EQ(d.Maximo, k.Maximo);
        // There is no column for Precio, it is derived from the label: a kind is a price exactly
        // when its first datum is a cost. The length is neither a discount nor a price. A later
        // test relies on the distinction, since users without the costs right may not set a price
        // kind.
        EXPECT_EQ(d.Precio, QString::fromLatin1(k.Dato1) == QLatin1String("Coste")) << int(k.Tipo);
    }
}

// ---- Dialogs ----

void Teclea(QWidget* w, const QString& texto)
{
    // Each character is sent as text with no key code, so signs without a simple key, such as the
    // euro sign or accented letters, arrive like any other. The events are delivered before
    // sendEvent returns, so the box has handled one character before the next is sent.
    for (QChar ch : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Replaces the text of an edit and presses a key in it.
void Escribe(QWidget* e, const QString& texto, Qt::Key tecla)
{
    // The focus is given and its events are run before selecting, so whatever a box does to its
    // text or selection on entry is over. Selected after that, the whole text is replaced by the
    // first character typed.
    e->setFocus();
    QApplication::processEvents();
    // The cast is not checked, so callers must pass a box derived from QLineEdit.
    static_cast<QLineEdit*>(e)->selectAll();
    // With nothing to type, no character would replace the selection and the old text would stay;
    // the Delete key empties the box.
    if (texto.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    Teclea(e, texto);
    // The key settles what is tested. Tab leaves the box, so its value is judged and either taken
    // or refused; Return also confirms the dialog when the value is good. In both cases the
    // outcome is read only after the pending events have run.
    QTest::keyClick(e, tecla);
    QApplication::processEvents();
}

// Finds a control by its object name and type. A missing one is reported with its name, but the
// null pointer is still returned, so a misspelt name ends in a failure at the caller's next use.
// Asking for QWidget accepts any kind of control, which serves where only visibility matters.
template <class T> T* Ctl(QWidget& f, const char* n)
{
    T* w = f.findChild<T*>(QLatin1String(n));
    EXPECT_TRUE(w) << n;
    return w;
}

// The focus is returned as a name, not as a pointer, so tests can keep it and compare it after the
// dialog has gone. An empty text means that nothing has the focus.
QString Foco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Dialogs are modal: the call that opens one does not return until it closes. A test therefore
// queues, with dialogos.Then, the script that will act on the dialog, and only then opens it.
// Scripts are taken in order, an outer one may queue more for the dialogs it opens, and each must
// close its dialog. Results are kept in local variables and checked after the opening call
// returns.
class Detalles : public ::testing::Test {
protected:
    // Declared before the dialog scope and so destroyed after it: the tables outlive whatever the
    // scope still holds.
    Carpeta c;
    test::DialogScope dialogos;

    // The program settings are global. They are read from this test's own folder before each test
    // and cleared after it, so a test that changes one, such as PtjBenDeta, does not affect the
    // next.
    void SetUp() override { Global::LeerConfiguracion(*c.data); }
    void TearDown() override { Global::Configuracion_Programa = {}; }
    // What the program reported to the user while the test ran. Most tests end by requiring it to
    // be empty: a value out of range is refused by keeping the focus in its box, without a
    // message.
    QStringList Mensajes() const { return dialogos.Reporter->messages; }

    // Writes stored values into the current header.
    void Pon(TDatosDiario d, std::initializer_list<std::pair<const char*, double>> valores)
    {
        // The table must already stand on the document, so c.Ve comes first. Values are written
        // straight to the fields and stored, past the checks of the dialogs, which is how a test
        // gets a record with a discount of 150 or a level of 9. Whole numbers and flags go through
        // SetAsFloat too, OKCALC as 1.
        GeneralApollo::TApolloTable2* t = c.Cab(d);
        t->Edit();
        for (const auto& [campo, v] : valores)
            t->FieldByName(QLatin1String(campo))->SetAsFloat(v);
        t->Post();
    }
    double Valor(TDatosDiario d, const char* campo) const
    {
        // Reads the current record as it is at that moment, including values a dialog has put in
        // it that are not yet stored. To check what was stored, the tests find the document again
        // with c.Ve before reading.
        return c.Cab(d)->FieldByName(QLatin1String(campo))->AsFloat();
    }
};

// One editing session, three visits to the profit dialog. Together they separate what the dialog
// writes into the open record, what Esc undoes, and which results make the editor clear OKCALC.
TEST_F(Detalles, ProfitPercentagesFromTheEditor)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    // The dialog opens only with the mode several. OKCALC is set to 1 so that its loss can be
    // seen: it must survive a cancelled visit and a confirmation without changes, and go with a
    // real change.
    Pon(dd_Presupuestos, {{"PTJBENQUE", dpbqVarios}, {"PTJBENPER1", 30}, {"OKCALC", 1}});
    bool abiertoTras1000 = false, abiertoTras99999 = false;
    QString focoTras1000, textoTras1000;
    double trasAceptar = 0, trasEsc = 0, trasOkSinCambios = 0;
    bool calculadoTrasOkSinCambios = false, calculadoTrasCambio = true;
    dialogos.Then([&](TForm& e) {
        // 1. 1000 is refused: the dialog stays open with the focus in the edit.
        // 999.99 is accepted into the record; Esc puts 30 back.
        dialogos.Then([&](TForm& d) {
            auto* per = Ctl<TMyDbEdit>(d, "EdPtjBenPer1");
            Escribe(per, QStringLiteral("1000"), Qt::Key_Return);
            abiertoTras1000 = d.ModalResult() == mrNone;
            focoTras1000 = Foco();
            // Two checks in one step: the comma is read as the decimal sign, and the top of the
            // range is accepted. Tab and not Return, so the value reaches the record while the
            // dialog stays open and Esc still has something to undo.
            Escribe(per, QStringLiteral("999,99"), Qt::Key_Tab);
            trasAceptar = Valor(dd_Presupuestos, "PTJBENPER1");
            abiertoTras99999 = d.ModalResult() == mrNone;
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_PtjBeneficio"), Qt::LeftButton);
        trasEsc = Valor(dd_Presupuestos, "PTJBENPER1");
        // 2. OK without changes: False, the document stays calculated.
        dialogos.Then([&](TForm& d) { QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton); });
        // The dialog opens again on the record left by the first visit. Its OK with nothing typed
        // must count as no change; if any confirmation were taken as one, every look at the
        // percentages would force a new calculation.
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_PtjBeneficio"), Qt::LeftButton);
        trasOkSinCambios = Valor(dd_Presupuestos, "PTJBENPER1");
        calculadoTrasOkSinCambios = c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
        // 3. A change confirmed: the document is no longer calculated.
        dialogos.Then([&](TForm& d) {
            Escribe(Ctl<TMyDbEdit>(d, "EdPtjBenPer1"), QStringLiteral("35"), Qt::Key_Return);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_PtjBeneficio"), Qt::LeftButton);
        calculadoTrasCambio = c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_TRUE(abiertoTras1000);
    EXPECT_EQ(focoTras1000, QStringLiteral("EdPtjBenPer1"));
    EXPECT_DOUBLE_EQ(trasAceptar, 999.99);
    EXPECT_TRUE(abiertoTras99999);
    EXPECT_DOUBLE_EQ(trasEsc, 30);
    EXPECT_DOUBLE_EQ(trasOkSinCambios, 30);
    EXPECT_TRUE(calculadoTrasOkSinCambios);
    EXPECT_FALSE(calculadoTrasCambio);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    EXPECT_DOUBLE_EQ(Valor(dd_Presupuestos, "PTJBENPER1"), 35);
    // With the dialogs closed, the field must have no validation handler left on it. One that
    // stayed would go on judging values written by other code, on behalf of a form that is gone.
    EXPECT_FALSE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PTJBENPER1"))->OnValidate());
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// Covers a discount out of range from both sides: typed, where the dialog holds it, and already
// stored, where the editor's save finds it and brings the user to the box that needs correcting.
TEST_F(Detalles, ADiscountOf150IsRefusedAndTheSaveOpensTheDialogOnAStoredOne)
{
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    // The 150 is stored past the dialog's check. It is put in the second column of a middle
    // category so that the focus checked later can't be the dialog's usual first box.
    Pon(dd_Pedidos, {{"PTJDTOQUEC", dpdqcVariosVisibles}, {"PTJDTOVID2", 150}});
    bool abiertoTras150 = false;
    QString focoTras150, focoAlGuardar;
    double trasCorregir = 0;
    dialogos.Then([&](TForm& e) {
        dialogos.Then([&](TForm& d) {
            Escribe(Ctl<TMyDbEdit>(d, "EdPtjDtoAcc1"), QStringLiteral("150"), Qt::Key_Return);
            abiertoTras150 = d.ModalResult() == mrNone;
            focoTras150 = Foco();
            Escribe(Ctl<TMyDbEdit>(d, "EdPtjDtoAcc1"), QStringLiteral("12"), Qt::Key_Tab);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_PtjDescuento"), Qt::LeftButton);
        // Saving with the stored 150 opens the dialog on that column; once
        // corrected, the save stops silently and the second one stores.
        dialogos.Then([&](TForm& d) {
            // Read before anything is typed, so it tells which box the dialog chose to open on,
            // not where the typing left the focus.
            focoAlGuardar = Foco();
            Escribe(Ctl<TMyDbEdit>(d, "EdPtjDtoVid2"), QStringLiteral("15"), Qt::Key_Return);
        });
        // This save doesn't store: it finds the 150, opens the dialog and stops even though the
        // value is corrected there. The record then holds 15, still unsaved, and the editor stays
        // open, which is why the click is repeated below.
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        trasCorregir = Valor(dd_Pedidos, "PTJDTOVID2");
        EXPECT_EQ(e.ModalResult(), mrNone);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Pedidos, General::rem_Edit));
    EXPECT_TRUE(abiertoTras150);
    EXPECT_EQ(focoTras150, QStringLiteral("EdPtjDtoAcc1"));
    EXPECT_EQ(focoAlGuardar, QStringLiteral("EdPtjDtoVid2"));
    EXPECT_DOUBLE_EQ(trasCorregir, 15);
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    EXPECT_DOUBLE_EQ(Valor(dd_Pedidos, "PTJDTOACC1"), 0);   // Esc put it back
    EXPECT_DOUBLE_EQ(Valor(dd_Pedidos, "PTJDTOVID2"), 15);
    EXPECT_FALSE(c.Cab(dd_Pedidos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// Confirming judges all the percentages, not only the one being typed: PTJDTOPAN1 is wrong from
// the start and never touched, PTJDTOPAN2 is typed correctly, and OK still stops on the first.
TEST_F(Detalles, AStoredValueOutOfRangeIsShownRefusedOnOkAndPutBackOnCancel)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    Pon(dd_Facturas, {{"PTJDTOQUEC", dpdqcVariosOcultos}, {"PTJDTOPAN1", 150}, {"PTJDTOPAN2", 5}});
    // Opened directly and not from the editor, the dialog works on a record its caller has put
    // into edit mode. The test therefore also cancels the edit at the end, as an editor left
    // without saving would.
    c.Cab(dd_Facturas)->Edit();
    QString texto, foco;
    bool abierto = false;
    dialogos.Then([&](TForm& d) {
        texto = Ctl<TMyDbEdit>(d, "EdPtjDtoPan1")->text();
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjDtoPan2"), QStringLiteral("7"), Qt::Key_Tab);   // accepted
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        abierto = d.ModalResult() == mrNone;
        foco = Foco();
        // Leaving must be possible with a value out of range in the record, otherwise the user
        // would be shut in. It puts back every percentage as it was at opening: the accepted 7
        // returns to 5, and the stored 150 remains 150.
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Exit"), Qt::LeftButton);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Facturas_Cab, true, QString()));
    EXPECT_EQ(texto, QStringLiteral("150,00"));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(foco, QStringLiteral("EdPtjDtoPan1"));
    EXPECT_DOUBLE_EQ(Valor(dd_Facturas, "PTJDTOPAN1"), 150);
    EXPECT_DOUBLE_EQ(Valor(dd_Facturas, "PTJDTOPAN2"), 5);   // the accepted 7 went back
    c.Cab(dd_Facturas)->Cancel();
}

TEST_F(Detalles, ReadOnlyHiddenSecondColumnAndTheOldValueTypedBack)
{
    ASSERT_TRUE(c.Ve(dd_Albaranes, Demo::kAlbaranPendiente));
    Pon(dd_Albaranes, {{"PTJBENQUE", dpbqVarios}, {"PTJBENVID1", 20}});
    // With one percentage configured, the second column depends on the stored values alone. None
    // is stored yet, so it starts hidden; the third visit below stores one and expects it back.
    Global::Configuracion_Programa.PtjBenDeta = dpbdUnPorcentaje;
    // Read-only: the exit button has the focus and the result is False.
    bool soloLectura = false, guardar = true, segundo = true;
    QString foco;
    dialogos.Then([&](TForm& d) {
        soloLectura = Ctl<TMyDbEdit>(d, "EdPtjBenVid1")->ReadOnly();
        guardar = Ctl<TMyButton>(d, "Button_Save")->isEnabled();
        segundo = Ctl<QWidget>(d, "EdPtjBenVid2")->isVisible() || Ctl<QWidget>(d, "LabPtjBenVid_M")->isVisible();
        foco = Foco();
        // The button is disabled, so the click has no effect and Esc is what closes the dialog. If
        // the save did react, the dialog would already be closing with a result other than False.
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Albaranes, false, "PTJBENVID1"));
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(guardar);
    EXPECT_FALSE(segundo);
    EXPECT_EQ(foco, QStringLiteral("Button_Exit"));

    // A focus field naming a hidden second edit: the exit button.  A value
    // changed and typed back gives False.
    c.Cab(dd_Albaranes)->Edit();
    dialogos.Then([&](TForm& d) {
        foco = Foco();
        // The value goes to 25 and back to 20, and both steps are accepted. The result compares
        // the values at closing with those at opening, so having typed is not a change by itself.
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjBenVid1"), QStringLiteral("25"), Qt::Key_Tab);
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjBenVid1"), QStringLiteral("20"), Qt::Key_Tab);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    // The field asked for belongs to the hidden column. A hidden box can't take the focus, so it
    // falls to the exit button; the first visit ended there for another reason, being read-only.
    EXPECT_FALSE(DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Albaranes, true, "PTJBENVID2"));
    EXPECT_EQ(foco, QStringLiteral("Button_Exit"));
    EXPECT_EQ(dialogos.Runner->Runs, 2);

    // A single stored second percentage brings the column back.
    c.Cab(dd_Albaranes)->FieldByName(QStringLiteral("PTJBENOFE2"))->SetAsFloat(1);
    // PTJBENOFE2 was set on another category, yet the glass row's second box is visible: one
    // stored second percentage brings back the whole column. The same focus field as before now
    // finds its box.
    dialogos.Then([&](TForm& d) {
        segundo = Ctl<QWidget>(d, "EdPtjBenVid2")->isVisible();
        foco = Foco();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Albaranes, true, "PTJBENVID2");
    EXPECT_TRUE(segundo);
    EXPECT_EQ(foco, QStringLiteral("EdPtjBenVid2"));
    c.Cab(dd_Albaranes)->Cancel();

    // Invoices and modes other than several open nothing.
    const int antes = dialogos.Runner->Runs;
    // Three refusals, by kind for the invoice and by mode for the served quote, each without
    // opening a window. The count of dialogs run is compared because the False result alone could
    // also come from a dialog that was cancelled.
    EXPECT_FALSE(DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Facturas, true, QString()));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    EXPECT_FALSE(DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Presupuestos, true, QString()));
    EXPECT_FALSE(DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Presupuestos_Cab, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, TheProgramOptionsValuesAreEditedInACopy)
{
    // The program options keep the percentages in a map under the same names as the table fields.
    // The two settings travel in the same map: without PTJBENQUE as several the dialog would not
    // open. The percentages not listed are simply absent.
    QMap<QString, QVariant> valores{{"PTJBENQUE", int(dpbqVarios)}, {"PTJBENDETA", int(dpbdDosPorcentajes)},
                                    {"PTJBENCAJ1", 12.5}};
    dialogos.Then([&](TForm& d) {
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjBenCaj2"), QStringLiteral("3"), Qt::Key_Tab);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_BeneficioPorcentajes::AbrirValores(valores, true, QString()));
    // A cancelled visit leaves the caller's map without a new key, not even one with 0, so the
    // typing took place in a copy. The confirmed visit below does add the key and keeps the other
    // value, 12.5, as it was.
    EXPECT_FALSE(valores.contains(QStringLiteral("PTJBENCAJ2")));
    QString texto;
    dialogos.Then([&](TForm& d) {
        texto = Ctl<TMyDbEdit>(d, "EdPtjBenCaj1")->text();
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjBenCaj2"), QStringLiteral("3"), Qt::Key_Return);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_BeneficioPorcentajes::AbrirValores(valores, true, QString()));
    EXPECT_EQ(texto, QStringLiteral("12,50"));
    EXPECT_DOUBLE_EQ(valores.value(QStringLiteral("PTJBENCAJ2")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(valores.value(QStringLiteral("PTJBENCAJ1")).toDouble(), 12.5);
}

TEST_F(Detalles, TrimSettingsFromTheEditor)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    // The level is the only value out of range. The two types are set to 1 because 0 is outside
    // their range, and the save's check would then stop at one of them instead of the level.
    Pon(dd_Presupuestos, {{"DPTMEDBAR", 6000}, {"DPTOPTNIV", 9}, {"DPTPERTIP", 1}, {"DPTOFETIP", 1}});
    QString focoNivel, nivelMostrado;
    bool abiertoTras10000 = false;
    double medidaAceptada = 0, medidaTrasEsc = 0, nivelTrasEsc = 0;
    dialogos.Then([&](TForm& e) {
        // The save's check opens the dialog on the level: 9 is shown as 8,
        // the highest offered, which counts as a change.
        dialogos.Then([&](TForm& d) {
            focoNivel = Foco();
            nivelMostrado = Ctl<TMyDbComboBox>(d, "EdDptOptNiv")->currentText();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        // Esc leaves 9 in the record, although the list showed 8. Adjusting the level to one that
        // can be chosen is thus undone like any other change, and the next saves must deal with
        // the 9 again.
        nivelTrasEsc = Valor(dd_Presupuestos, "DPTOPTNIV");
        // The button: 10000 mm is refused, 6500 accepted; Esc puts back all.
        dialogos.Then([&](TForm& d) {
            auto* barra = Ctl<TMyDbEdit>(d, "EdDptMedBar");
            Escribe(barra, QStringLiteral("10000"), Qt::Key_Return);
            abiertoTras10000 = d.ModalResult() == mrNone && Foco() == QLatin1String("EdDptMedBar");
            Escribe(barra, QStringLiteral("6500"), Qt::Key_Tab);
            medidaAceptada = Valor(dd_Presupuestos, "DPTMEDBAR");
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Despunte"), Qt::LeftButton);
        medidaTrasEsc = Valor(dd_Presupuestos, "DPTMEDBAR");
        // Level 8 chosen and saved: the document is stored.
        dialogos.Then([&](TForm& d) { QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton); });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Despunte"), Qt::LeftButton);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(focoNivel, QStringLiteral("EdDptOptNiv"));
    EXPECT_EQ(nivelMostrado, QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(nivelTrasEsc, 9);
    EXPECT_TRUE(abiertoTras10000);
    EXPECT_DOUBLE_EQ(medidaAceptada, 6500);
    EXPECT_DOUBLE_EQ(medidaTrasEsc, 6000);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    EXPECT_DOUBLE_EQ(Valor(dd_Presupuestos, "DPTOPTNIV"), 8);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();

    // Focus on a named field; invoices open nothing.
    c.Cab(dd_Presupuestos)->Edit();
    QString foco;
    dialogos.Then([&](TForm& d) {
        foco = Foco();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    // False because nothing changed, even though the dialog was confirmed. The level is 8 by now,
    // so no adjustment is made on opening as happened with the 9.
    EXPECT_FALSE(DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Presupuestos, true, "DPTMEDBAR"));
    EXPECT_EQ(foco, QStringLiteral("EdDptMedBar"));
    c.Cab(dd_Presupuestos)->Cancel();
    const int antes = dialogos.Runner->Runs;
    EXPECT_FALSE(DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Facturas, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
}

// The bar length shows as "6.500" and reads back as 6500, not 6,5 (stored as
// 6 mm); a value typed back as shown is no change.
TEST_F(Detalles, TheTrimDialogReadsNumbersAsItShowsThem)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    // All the other fields hold valid values, and the level is below 9. Otherwise the dialog would
    // refuse the OK, or would count the adjusted level as a change and spoil the rows that expect
    // none.
    Pon(dd_Presupuestos, {{"DPTMEDBAR", 6500}, {"DPTPTJMED", 8}, {"DPTOPTNIV", 3}, {"DPTPERTIP", 1}, {"DPTOFETIP", 1}});
    struct Caso {
        const char* Texto;
        double Guardado;
        bool Cambio;
    };
    // nullptr: the text the box shows, typed back.
    const Caso casos[] = {{nullptr, 6500, false}, {"6.500", 6500, false}, {"9.999", 9999, true},
                          {"1.000", 1000, true},  {"6500", 6500, false}};
    QStringList mostrados;
    // Each row starts from 6500 again: the record is put into edit mode before the dialog and
    // cancelled after it. The result and the stored length are judged together, so "6.500" must
    // give both 6500 and no change, while "9.999" must give 9999 and a change.
    for (const Caso& k : casos) {
        c.Cab(dd_Presupuestos)->Edit();
        dialogos.Then([&](TForm& d) {
            auto* barra = Ctl<TMyDbEdit>(d, "EdDptMedBar");
            mostrados << barra->text();
            Escribe(barra, k.Texto ? QString::fromLatin1(k.Texto) : barra->text(), Qt::Key_Tab);
            QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        });
        const char* texto = k.Texto ? k.Texto : "(shown)";
        EXPECT_EQ(DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Presupuestos, true, "DPTMEDBAR"), k.Cambio) << texto;
        EXPECT_DOUBLE_EQ(Valor(dd_Presupuestos, "DPTMEDBAR"), k.Guardado) << texto;
        c.Cab(dd_Presupuestos)->Cancel();
    }
    // The length is shown grouped or plain, never with a decimal comma.
    EXPECT_TRUE(mostrados.first() == QStringLiteral("6.500") || mostrados.first() == QStringLiteral("6500"))
        << mostrados.join(u'|').toStdString();
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// A stored level 9 shows as 9 when the dialog only shows it.
TEST_F(Detalles, TheTrimDialogShowsAStoredLevel9ReadOnly)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoNoPendiente));
    // The same stored 9 that the dialog turns into 8 when it may write. Here it is opened for
    // showing only, on a record that is not in edit mode, so the level has to appear as it is
    // stored and nothing may be written.
    Pon(dd_Presupuestos, {{"DPTOPTNIV", 9}, {"DPTPERTIP", 1}, {"DPTOFETIP", 1}});
    QString mostrado;
    dialogos.Then([&](TForm& d) {
        mostrado = Ctl<TMyDbComboBox>(d, "EdDptOptNiv")->currentText();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Presupuestos, false, QString()));
    EXPECT_EQ(mostrado, QStringLiteral("9"));
    EXPECT_DOUBLE_EQ(Valor(dd_Presupuestos, "DPTOPTNIV"), 9);
}

// Every writable box of a number field in a dialog: each text typed and
// left is either refused (the focus stays, the field keeps its value) or
// read as every box reads it ("1.234,5" is 1234,5, "6.500" 6500), kept with
// the field's decimals. The text the box shows, typed back, is no change.
struct TCajaNumerica {
    // One entry for each text typed: the name of the box, the text, whether the box let the focus
    // go, and the field's value just after. Keeping the value for refused texts as well shows that
    // a refusal left the field alone.
    QString Caja;
    QString Texto;
    bool Tomado;
    double Valor;
};
// Walks an open dialog whose record is in edit mode, and returns what happened for the callers to
// look up single cases. It checks the general rules on its way, so a new number box in a dialog is
// covered without touching the test.
std::vector<TCajaNumerica> RecorreCajasNumericas(TForm& d)
{
    std::vector<TCajaNumerica> r;
    for (TMyDbEdit* e : d.findChildren<TMyDbEdit*>()) {
        db::TField* f = e->Field();
        if (!f || !e->isVisibleTo(&d) || !General::Control_GetWritable(e))
            continue;
        // The field is classified by how it is stored, so every integer or decimal type is
        // included whatever its declared type, and text and dates are left out.
        const db::TFieldStorage tipo = db::FieldTypeFacts(f->DataType()).storage;
        if (tipo != db::TFieldStorage::Integer && tipo != db::TFieldStorage::Float)
            continue;
        const double inicial = f->AsFloat();
        e->setFocus();
        QApplication::processEvents();
        const QString mostrado = e->text();
        // The mixture has to produce both outcomes: a bar length takes "1.000", a percentage
        // refuses it as above its range. The box's own text comes last, after other values have
        // gone through the field, so it must bring back the initial value from its text alone.
        for (const QString& t : {QStringLiteral("1.234,5"), QStringLiteral("1.000"), QStringLiteral("6.500"),
                                 QStringLiteral("-1.050,25"), QStringLiteral("2,5"), mostrado}) {
            const double antes = f->AsFloat();
            Escribe(e, t, Qt::Key_Tab);
            // The box that refuses a text keeps the focus, so losing it after Tab is the sign of
            // acceptance. This needs another control in the dialog that Tab can reach.
            const bool tomado = !e->hasFocus();
            r.push_back({e->objectName(), t, tomado, f->AsFloat()});
            double leido = 0;
            if (!tomado) {
                EXPECT_DOUBLE_EQ(f->AsFloat(), antes) << e->objectName().toStdString() << " " << t.toStdString();
            } else if (t == mostrado) {
                EXPECT_DOUBLE_EQ(f->AsFloat(), inicial) << e->objectName().toStdString() << " " << t.toStdString();
            } else {
                // The expectation comes from the general number reader and not from the dialog's
                // own code. The result is then rounded to the decimals of the field; the count is
                // kept from going below zero for fields that give a negative one.
                EXPECT_TRUE(General::Str_ReadNumber(t, leido)) << t.toStdString();
                EXPECT_DOUBLE_EQ(f->AsFloat(), General::Float_Round(leido, std::max(0, f->Decimals())))
                    << e->objectName().toStdString() << " " << t.toStdString();
            }
        }
        // Back to the value it had.
        Escribe(e, mostrado, Qt::Key_Tab);
    }
    return r;
}

// A percentage typed with more decimals than its column keeps is taken as
// the column keeps it at once: what the record holds when the dialog closes
// (and the calculation uses) is what the table stores, 12,55 for "12,555".
TEST_F(Detalles, APercentageTypedIsTakenAtTheDecimalsItsColumnKeeps)
{
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
    // Both modes are set to several on the same order, since each dialog has its own condition to
    // open and the rows use one or the other.
    Pon(dd_Pedidos, {{"PTJBENQUE", dpbqVarios}, {"PTJDTOQUEC", dpdqcVariosVisibles}});
    // 0,125 can be held exactly as a binary number, so it is a true half and goes to the even
    // neighbour, 0,12. The name in the first column chooses between the two opening functions; no
    // button of the editor is pressed.
    const struct {
        const char* Boton;
        const char* Caja;
        const char* Campo;
        const char* Texto;
        double Valor;
    } casos[] = {{"beneficio", "EdPtjBenPer1", "PTJBENPER1", "12,555", 12.55},
                 {"beneficio", "EdPtjBenVid1", "PTJBENVID1", "0,125", 0.12},
                 {"descuento", "EdPtjDtoAcc1", "PTJDTOACC1", "7,3349", 7.33}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Texto);
        GeneralApollo::TApolloTable2* t = c.Cab(dd_Pedidos);
        t->Edit();
        double enDialogo = -1;
        dialogos.Then([&](TForm& d) {
            Escribe(Ctl<TMyDbEdit>(d, k.Caja), QString::fromLatin1(k.Texto), Qt::Key_Tab);
            // Read with the dialog still open. The rounding has to happen when the box is left,
            // not when the record is stored, or a calculation made in between would use a figure
            // that the table never keeps.
            enDialogo = Valor(dd_Pedidos, k.Campo);
            QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        });
        if (QLatin1String(k.Boton) == QLatin1String("beneficio"))
            EXPECT_TRUE(DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Pedidos, true, QString()));
        else
            EXPECT_TRUE(DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Pedidos_Cab, true, QString()));
        // Compared exactly and not approximately: what matters is that the number in use and the
        // one read back after storing are the same, without a small difference hidden by a
        // tolerance.
        EXPECT_EQ(enDialogo, k.Valor);
        const double usado = Valor(dd_Pedidos, k.Campo);
        t->Post();
        ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoPendiente));
        EXPECT_EQ(usado, Valor(dd_Pedidos, k.Campo));
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, EveryNumberBoxOfTheDetailDialogsReadsAsItShows)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    Pon(dd_Presupuestos, {{"PTJBENQUE", dpbqVarios}, {"PTJDTOQUEC", dpdqcVariosVisibles}, {"DPTMEDBAR", 6500},
                          {"DPTPTJMED", 8}, {"DPTPERTIP", 1}, {"DPTOFETIP", 1}, {"PTJBENPER1", 30}});
    std::map<QString, std::vector<TCajaNumerica>> cajas;
    // Puts the header into edit mode, opens one dialog, runs the walk in it and leaves with Esc.
    // The edit is then cancelled, so each dialog starts from the values stored above whatever the
    // one before typed.
    const auto recorre = [&](const char* Dialogo, const std::function<void()>& Abre) {
        c.Cab(dd_Presupuestos)->Edit();
        dialogos.Then([&, Dialogo](TForm& d) {
            cajas[QLatin1String(Dialogo)] = RecorreCajasNumericas(d);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        Abre();
        c.Cab(dd_Presupuestos)->Cancel();
    };
    recorre("despunte", [] { DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Presupuestos, true, QString()); });
    recorre("beneficios",
            [] { DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Presupuestos, true, QString()); });
    recorre("descuentos",
            [] { DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Presupuestos_Cab, true, QString()); });
    // The boxes were there and each text was judged: the bar length takes
    // "6.500" as 6500; a percentage takes "2,5" and refuses "1.000" (above
    // its range).
    const auto busca = [&](const char* Dialogo, const char* Caja, const char* Texto) -> const TCajaNumerica* {
        for (const TCajaNumerica& k : cajas[QLatin1String(Dialogo)])
            if (k.Caja == QLatin1String(Caja) && k.Texto == QLatin1String(Texto))
                return &k;
        return nullptr;
    };
    ASSERT_TRUE(busca("despunte", "EdDptMedBar", "6.500"));
    EXPECT_TRUE(busca("despunte", "EdDptMedBar", "6.500")->Tomado);
    EXPECT_DOUBLE_EQ(busca("despunte", "EdDptMedBar", "6.500")->Valor, 6500);
    ASSERT_TRUE(busca("beneficios", "EdPtjBenPer1", "2,5"));
    EXPECT_TRUE(busca("beneficios", "EdPtjBenPer1", "2,5")->Tomado);
    EXPECT_FALSE(busca("beneficios", "EdPtjBenPer1", "1.000")->Tomado);
    ASSERT_TRUE(busca("descuentos", "EdPtjDtoPer1", "1.000"));
    EXPECT_FALSE(busca("descuentos", "EdPtjDtoPer1", "1.000")->Tomado);
    // At least one box for each of the 19 profit categories, with six texts in each: 114 entries.
    // Without this bound a dialog that showed no writable boxes would pass, there being nothing to
    // refuse.
    EXPECT_GE(cajas["beneficios"].size(), 6u * 19);
}

TEST_F(Detalles, TheBreakdownsByRightAndState)
{
    // Quote 4 is not calculated: it keeps the amounts of its last
    // calculation, V2H-OBRA x 2 at 361,582945152 (the derivation in
    // tests/demo/Demo_Diarios_test.cpp): 723,165890304, 723,17 in cents;
    // with 21 % VAT (151,87) 875,04.
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
    QString titulo, total, conIva;
    bool costeVisible = false;
    QColor color;
    dialogos.Then([&](TForm& e) {
        dialogos.Then([&](TForm& d) {
            titulo = d.windowTitle();
            total = Ctl<QLabel>(d, "EdImpTot")->text();
            conIva = Ctl<QLabel>(d, "EdTotImpCIva")->text();
            costeVisible = Ctl<QLabel>(d, "EdCosPer")->isVisible();
            // The state is shown by colour only, so the test reads it from the label's palette. It
            // is taken inside the script, while the label still exists.
            color = Ctl<QLabel>(d, "EdImpTot")->palette().color(QPalette::WindowText);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Importes"), Qt::LeftButton);
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
    EXPECT_EQ(titulo, QStringLiteral("Desglose de costes e importes del presupuesto"));
    EXPECT_EQ(total, QStringLiteral("723,17"));
    EXPECT_EQ(conIva, QStringLiteral("875,04"));
    EXPECT_TRUE(costeVisible);
    EXPECT_EQ(color, QColor(255, 0, 0));   // not calculated

    // Without right 7 the five cost and profit columns go; an invoice is
    // always calculated.
    Carpeta::Entra(QStringLiteral("BEA"), [] {
        // The user's rights are a string with one letter for each: all are granted with S and the
        // one at position 7 is withdrawn with N. Everything else stays allowed, so a difference in
        // the window can only come from that right.
        QString p(256, QLatin1Char('S'));
        p[7] = u'N';
        return p;
    }());
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaSobrepagada));
    QStringList ocultos;
    dialogos.Then([&](TForm& d) {
        // The names cover one cell of each cost and profit column, a heading, and several amounts
        // that must remain. Collecting only the hidden ones checks both halves at once: an amount
        // wrongly hidden would appear in the list too.
        titulo = d.windowTitle();
        for (const char* n : {"LabCos", "EdCosTot", "EdPbePer", "EdBenTot", "EdPbcTot", "EdBecNoC", "EdImpTot",
                              "EdPdtTot", "EdDtoTot", "EdImcTot", "EdTotImpCIva"})
            if (!Ctl<QWidget>(d, n)->isVisible())
                ocultos << QLatin1String(n);
        color = Ctl<QLabel>(d, "EdImcTot")->palette().color(QPalette::WindowText);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    CeI::Abrir(dd_Facturas);
    EXPECT_EQ(titulo, QStringLiteral("Desglose de costes e importes de la factura"));
    EXPECT_EQ(ocultos, (QStringList{"LabCos", "EdCosTot", "EdPbePer", "EdBenTot", "EdPbcTot", "EdBecNoC"}));
    EXPECT_EQ(color, QColor(0, 0, 255));

    // The line breakdown: the counter sale's 6 metres of sealing (SILI,
    // 4,50 a metre) at 30 % profit, 5,85 a unit; a line of another version
    // opens nothing.
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaSobrepagada));
    // The line's breakdown shows the line on which the table stands, so the line has to be found
    // first. The figure expected is 4.50 x 1.30 = 5.85 for one metre, whatever the six metres of
    // the line.
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Facturas);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kFacturaSobrepagada, 0, 1, dd_Facturas)));
    QString unidad;
    dialogos.Then([&](TForm& d) {
        titulo = d.windowTitle();
        unidad = Ctl<QLabel>(d, "EdIcuTot")->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(dd_Facturas);
    EXPECT_EQ(titulo, QStringLiteral("Desglose de costes e importes de la linea"));
    EXPECT_EQ(unidad, QStringLiteral("5,85"));
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente, 0));
    // The header stands on version 0 and the line belongs to version 1 of the same quote. Number
    // and line agree, so the version is what tells them apart, and the dialog must compare it as
    // well.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        c.Lin(dd_Presupuestos), QStringLiteral("NUM"),
        Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 1, 1, dd_Presupuestos)));
    const int antes = dialogos.Runner->Runs;
    DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(dd_Presupuestos);
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// A profit percentage of a cost of a thousandth, -80.000.000.100 %, is
// wider than its cell: it shows as marks, with the figure whole in the
// cell's tip, where the cell's edge cut its first digits off; every figure
// of the window fits its cell.
TEST_F(Detalles, AFigureWiderThanItsBreakdownCellShowsMarksAndItsWholeFigureInTheTip)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Presupuestos);
    cab->Edit();
    for (const char* n : {"TOTCOS", "TOTCOSPER"})
        cab->FieldByName(QLatin1String(n))->SetAsFloat(0.001);
    for (const char* n : {"TOTIMP", "TOTIMPPER"})
        cab->FieldByName(QLatin1String(n))->SetAsFloat(-800000);
    cab->Post();
    QString texto, consejo;
    QStringList cortadas;
    dialogos.Then([&](TForm& d) {
        auto* e = Ctl<QLabel>(d, "EdPbePer");
        texto = e->text();
        consejo = e->toolTip();
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (!l->objectName().startsWith(QLatin1String("Ed")) || !l->isVisibleTo(&d))
                continue;
            // The room left for the text is worked out as a label does it: with a frame and no
            // indent of its own, a label keeps half the width of an "x" free at the edge. Leaving
            // this out would accept a text that is cut by a few pixels.
            const int indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() - 2 * l->margin() - indent)
                cortadas << l->objectName() + u'=' + l->text();
        }
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    CeI::Abrir(dd_Presupuestos);
    // The cell must hold nothing but marks. A partial number would be worse than none, because it
    // could be taken for the real figure.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\*+$")).match(texto).hasMatch()) << texto.toStdString();
    EXPECT_EQ(consejo, QStringLiteral("-80.000.000.100"));
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u' ').toStdString();
}

// Without right 7 the cost and profit cells of both breakdowns, and the
// editor's cost and profit totals, are hidden and hold no figure: nothing a
// hidden cell keeps can be read off the window.
TEST_F(Detalles, WithoutTheCostsRightNoHiddenCostOrProfitHoldsAFigure)
{
    Carpeta::Entra(QStringLiteral("BEA"), [] {
        QString p(256, QLatin1Char('S'));
        p[7] = u'N';
        return p;
    }());
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaSobrepagada));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(c.Lin(dd_Facturas), QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kFacturaSobrepagada, 0, 1, dd_Facturas)));
    QStringList ocultasConCifra;
    int ocultas = 0, conCifra = 0;
    // The same reader serves both breakdowns. It sorts the value labels, those named Ed, into
    // visible ones with a figure and hidden ones, and notes any hidden label that still has text.
    // Visibility is asked relative to the dialog, so it does not depend on whether the window
    // itself is on the screen.
    const auto lee = [&](TForm& d) {
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (!l->objectName().startsWith(QLatin1String("Ed")))
                continue;
            if (l->isVisibleTo(&d))
                conCifra += !l->text().isEmpty();
            else if (++ocultas; !l->text().isEmpty())
                ocultasConCifra << d.objectName() + u'.' + l->objectName() + u'=' + l->text();
        }
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    dialogos.Then(lee);
    CeI::Abrir(dd_Facturas);
    dialogos.Then(lee);
    DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(dd_Facturas);
    // The two scripts are the same, so the number of dialogs run is what proves that both
    // breakdowns opened; the hidden cells counted below are the sum of the two.
    EXPECT_EQ(dialogos.Runner->Runs, 2);
    // Five columns of every row of each window.
    EXPECT_EQ(ocultas, int(5 * (CeI::FilasCabecera().size() + CeI::FilasLinea().size())));
    EXPECT_GT(conCifra, 0);   // the amounts are there
    EXPECT_TRUE(ocultasConCifra.isEmpty()) << ocultasConCifra.join(u' ').toStdString();

    // The editor's costs and profits of the quote, hidden too.
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
    QStringList costes;
    int vistos = 0;
    dialogos.Then([&](TForm& e) {
        for (QLabel* l : e.findChildren<QLabel*>()) {
            const QString n = l->objectName();
            if (!n.startsWith(QLatin1String("EdTotCos")) && !n.startsWith(QLatin1String("EdTotBen")))
                continue;
            ++vistos;
            EXPECT_FALSE(l->isVisibleTo(&e)) << n.toStdString();
            if (!l->text().isEmpty())
                costes << n + u'=' + l->text();
        }
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
    // The labels are found by the start of their names. If they were renamed the loop would find
    // none and the check for empty texts would pass without testing anything, so some must have
    // been seen.
    EXPECT_GT(vistos, 3);
    EXPECT_TRUE(costes.isEmpty()) << costes.join(u' ').toStdString();
}

// A condition whose discounts have more decimals than their boxes show,
// opened and saved untouched, keeps them; a discount typed is taken at two
// decimals.
// On the example folder, every document of the four journals and each of
// its lines: the breakdown's money columns add up, on screen, to the total
// shown beside them.
TEST_F(Detalles, EveryBreakdownOfTheFourJournalsAddsUpOnScreen)
{
    const auto cifra = [](const QString& t, int decimales) {
        QString v = t;
        v.remove(u'.').replace(u',', u'.');
        return std::llround(v.toDouble() * std::pow(10.0, decimales));
    };
    // Checks an open breakdown from its labels alone: the name of a cell is Ed, then the column,
    // then the row's key, and the row with the key Tot is the one the others must add up to. Cells
    // with marks have no figure to add, and the profits leave out the row NoC, as in the rule
    // tested above without a window.
    const auto comprueba = [&](TForm& d, bool Linea, const QString& Donde) {
        const auto filas = Linea ? CeI::FilasLinea() : CeI::FilasCabecera();
        for (const char* col : {"Cos", "Ben", "Imp", "Dto", "Imc", "Bec", "Icu"}) {
            if (!Linea && QLatin1String(col) == QLatin1String("Icu"))
                continue;
            const QString c = QLatin1String(col);
            const int decimales = c == QLatin1String("Cos") || c == QLatin1String("Ben") || c == QLatin1String("Bec") ? 3 : 2;
            long long suma = 0, total = 0;
            for (const CeI::TFila& f : filas) {
                const QString k = QLatin1String(f.Clave);
                const QString texto = Ctl<QLabel>(d, (QStringLiteral("Ed") + c + k).toLatin1().constData())->text();
                if (k == QLatin1String("Tot"))
                    total = cifra(texto, decimales);
                else if (!texto.startsWith(u'*') &&
                         !((c == QLatin1String("Ben") || c == QLatin1String("Bec")) && k == QLatin1String("NoC")))
                    suma += cifra(texto, decimales);
            }
            EXPECT_EQ(suma, total) << Donde.toStdString() << " " << col;
        }
    };
    int cabeceras = 0, lineas = 0;
    for (const TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas}) {
        GeneralApollo::TApolloTable2* cab = c.Cab(d);
        for (cab->First(); !cab->Eof(); cab->Next()) {
            const QString numero = cab->FieldByName(QStringLiteral("NUMERO"))->AsString();
            // Only quotes have versions, so the field is read for them alone and the other
            // journals use 0. The version is part of the key by which the lines are found below.
            const int version = d == dd_Presupuestos ? cab->FieldByName(QStringLiteral("VERSION"))->AsInteger() : 0;
            const QString donde = QString::number(int(d)) + u' ' + numero + u'/' + QString::number(version);
            // Queued again for each document. The breakdown shows the header on which the table
            // stands, so the loop must open it before moving to the next one.
            dialogos.Then([&](TForm& f) {
                comprueba(f, false, donde);
                QTest::keyClick(&f, Qt::Key_Escape);
            });
            CeI::Abrir(d);
            ++cabeceras;
            GeneralApollo::TApolloTable2* lin = c.Lin(d);
            const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
            // A document without lines has had its header checked and counted already, so only the
            // walk through its lines is skipped.
            if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
                continue;
            // The lines are in key order and the key starts with that of their header, so the
            // lines of one document are together. The walk ends at the end of the table or at the
            // first line with another header key.
            for (; !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next()) {
                const QString dondeLinea =
                    donde + QStringLiteral(" linea ") + QString::number(lin->FieldByName(QStringLiteral("LINEA"))->AsInteger());
                dialogos.Then([&](TForm& f) {
                    comprueba(f, true, dondeLinea);
                    QTest::keyClick(&f, Qt::Key_Escape);
                });
                DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(d);
                ++lineas;
            }
        }
    }
    EXPECT_GE(cabeceras, 8);
    EXPECT_GE(lineas, 8);
    // Each header and each line must have opened exactly one dialog. One that did not open would
    // leave its script in the queue for the next, which would then be compared under the wrong
    // name.
    EXPECT_EQ(dialogos.Runner->Runs, cabeceras + lineas);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('\n').toStdString();
}

TEST_F(Detalles, ASupplierConditionSavedUntouchedKeepsItsFigures)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    TDatos_CondicionesProveedores lista;
    // The first discount has three decimals and the second four, while the boxes of this kind show
    // two. Reading the boxes back on saving would therefore lose figures, which the exact
    // comparisons below would notice.
    ASSERT_EQ(lista.Items_Add(dcptPerfilDescuento, Demo::kProveedorPerfiles, {}, {}, {}, 12.345, 2.5625), 0);
    QString dato1, dato2;
    dialogos.Then([&](TForm& d) {
        dato1 = Ctl<QLineEdit>(d, "EdDato1")->text();
        dato2 = Ctl<QLineEdit>(d, "EdDato2")->text();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    int item = 0;
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    // 12.345 is held as 12.34500000000000064 (above the half): shown as the
    // program rounds it.
    EXPECT_EQ(dato1, QStringLiteral("12,35"));
    EXPECT_EQ(dato2, QStringLiteral("2,56"));
    EXPECT_EQ(lista.Items_Get(0)->Dato1, 12.345);
    EXPECT_EQ(lista.Items_Get(0)->Dato2, 2.5625);

    // Only the second box is typed in: 3,456 is taken as 3.46. The first still holds 12.345
    // afterwards, so whether a figure was touched is decided for each box separately and not for
    // the whole dialog.
    dialogos.Then([&](TForm& d) {
        Escribe(Ctl<QLineEdit>(d, "EdDato2"), QStringLiteral("3,456"), Qt::Key_Tab);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_EQ(lista.Items_Get(0)->Dato1, 12.345);
    EXPECT_EQ(lista.Items_Get(0)->Dato2, 3.46);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// A figure left untouched while the kind changes is shown and stored at the
// decimals of the kind chosen: a price of 12,345 becomes a discount of
// 12,35 %, a discount of 12,6 % a bar length of 13 mm.
TEST_F(Detalles, AConditionsFigureFollowsTheDecimalsOfTheKindChosen)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    // Each row goes from a kind to one with fewer decimals, three to two and two to none. An
    // untouched figure keeps its decimals only while its kind stays the same; here they must be
    // cut, or the condition would store more than its kind can show.
    const struct {
        TDatosCondicionesProveedores_Tipo De, A;
        double Dato1;
        const char* Mostrado;
        double Guardado;
    } casos[] = {{dcptPerfilImporte, dcptPerfilDescuento, 12.345, "12,35", 12.35},
                 {dcptPerfilDescuento, dcptPerfilMedida, 12.6, "13", 13}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Mostrado);
        TDatos_CondicionesProveedores lista;
        ASSERT_EQ(lista.Items_Add(k.De, Demo::kProveedorPerfiles, {}, {}, {}, k.Dato1, 0), 0);
        QString mostrado;
        dialogos.Then([&](TForm& d) {
            // The kinds are numbered from 1 and the list positions from 0, hence the minus one.
            // This relies on the list offering every kind in the order of the enumeration.
            Ctl<TMyComboBox>(d, "EdTipo")->setCurrentIndex(int(k.A) - 1);
            mostrado = Ctl<QLineEdit>(d, "EdDato1")->text();
            QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        });
        int item = 0;
        EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
        EXPECT_EQ(mostrado, QString::fromLatin1(k.Mostrado));
        // The kind is part of the sorting key, so saving may have moved the condition and changed
        // the index. It is checked before it is used to read the list.
        ASSERT_GE(item, 0);
        EXPECT_EQ(lista.Items_Get(item)->Tipo, k.A);
        EXPECT_DOUBLE_EQ(lista.Items_Get(item)->Dato1, k.Guardado);
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, SupplierConditionsAddedEditedAndShown)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    TDatos_CondicionesProveedores lista;
    ASSERT_EQ(lista.Items_Add(dcptPerfilDescuento, Demo::kProveedorPerfiles, {}, {}, {}, 10, 5), 0);
    ASSERT_EQ(lista.Items_Add(dcptCajonImporte, Demo::kProveedorHerrajes, {}, {}, {}, 40, 0), 1);

    // 1. Adding a condition equal to the first cannot be confirmed; switched
    // to glass price, the series and second-datum rows go and no second
    // datum is stored.
    bool abiertoIgual = true, serieAntes = false, serieDespues = true, dato2Despues = true;
    QString etiqueta;
    dialogos.Then([&](TForm& d) {
        Escribe(Ctl<QLineEdit>(d, "EdProveedor"), Demo::kProveedorPerfiles, Qt::Key_Tab);
        // The data differ from those of the stored condition, 12 and 3 against 10 and 5, and the
        // save is refused all the same. What makes two conditions equal is the key, with kind and
        // supplier, and not the discount they give.
        Escribe(Ctl<QLineEdit>(d, "EdDato1"), QStringLiteral("12"), Qt::Key_Tab);
        Escribe(Ctl<QLineEdit>(d, "EdDato2"), QStringLiteral("3"), Qt::Key_Tab);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        abiertoIgual = d.ModalResult() == mrNone;
        serieAntes = Ctl<QWidget>(d, "EdSerie")->isVisible();
        // The change of kind rearranges the open dialog at once. It also makes the key different
        // from the stored one, so the same save that was refused a moment ago now goes through,
        // and the 3 typed in the hidden box is not stored.
        Ctl<TMyComboBox>(d, "EdTipo")->setCurrentIndex(int(dcptVidrioImporte) - 1);
        serieDespues = Ctl<QWidget>(d, "EdSerie")->isVisible();
        dato2Despues = Ctl<QWidget>(d, "EdDato2")->isVisible();
        etiqueta = Ctl<QLabel>(d, "LabDato1")->text();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    int item = -1;
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Add, item));
    EXPECT_TRUE(abiertoIgual);
    EXPECT_TRUE(serieAntes);
    EXPECT_FALSE(serieDespues);
    EXPECT_FALSE(dato2Despues);
    EXPECT_EQ(etiqueta, QStringLiteral("Coste"));
    ASSERT_EQ(lista.Items_Count(), 3);
    EXPECT_EQ(item, 1);   // kind 7 between kinds 1 and 11
    EXPECT_EQ(lista.Items_Get(1)->Tipo, dcptVidrioImporte);
    EXPECT_DOUBLE_EQ(lista.Items_Get(1)->Dato1, 12);
    EXPECT_DOUBLE_EQ(lista.Items_Get(1)->Dato2, 0);

    // 2. Only the data changed: same place.  A blank first datum is 0.
    dialogos.Then([&](TForm& d) {
        // Emptying the box on purpose gives 0, which is different from leaving it untouched, when
        // the stored figure stays. The second datum is not touched here and keeps its 5.
        Escribe(Ctl<QLineEdit>(d, "EdDato1"), QString(), Qt::Key_Tab);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    item = 0;
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_EQ(item, 0);
    EXPECT_DOUBLE_EQ(lista.Items_Get(0)->Dato1, 0);
    EXPECT_DOUBLE_EQ(lista.Items_Get(0)->Dato2, 5);

    // 3. The key changed (kind to shutter-box discount): the condition moves
    // to its sorted place and the index follows it.
    dialogos.Then([&](TForm& d) {
        // The item is still 0 from the step before. With its kind changed from 1 to 10 the order
        // becomes 7, 10, 11, so the condition ends at position 1, the glass price moves up to 0
        // and the count stays at three: moved, not copied.
        Ctl<TMyComboBox>(d, "EdTipo")->setCurrentIndex(int(dcptCajonDescuento) - 1);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(lista.Items_Get(1)->Tipo, dcptCajonDescuento);
    EXPECT_EQ(lista.Items_Get(0)->Tipo, dcptVidrioImporte);
    EXPECT_EQ(lista.Items_Count(), 3);

    // 4. Shown: nothing changes, False; an item that is not there opens nothing.
    QString titulo;
    dialogos.Then([&](TForm& d) {
        titulo = d.windowTitle();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(C::Abrir(&lista, General::rem_Show, item));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando condición de proveedor"));
    const int antes = dialogos.Runner->Runs;
    // The list holds three conditions, so position 7 doesn't exist. Together with the null list on
    // the next call it fixes that bad input gives False before any window is shown.
    item = 7;
    EXPECT_FALSE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_FALSE(C::Abrir(nullptr, General::rem_Add, item));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// Finishes typed in small letters are the stored ones: taken in capitals,
// nothing refused.
TEST_F(Detalles, ASupplierConditionsFinishesTypedInSmallLettersAreTheStoredOnes)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    TDatos_CondicionesProveedores lista;
    ASSERT_EQ(lista.Items_Add(dcptPerfilDescuento, Demo::kProveedorPerfiles, {}, {}, {}, 10, 5), 0);
    QString mostrado;
    bool abierto = true;
    dialogos.Then([&](TForm& d) {
        // Two codes at once with a comma and a blank between them. The text is read again after
        // Tab, so the change to capitals is seen in the box itself and not only in what is stored.
        Escribe(Ctl<QLineEdit>(d, "EdAcabados"),
                Demo::kAcabadoBlanco.toLower() + QStringLiteral(", ") + Demo::kAcabadoNegro.toLower(), Qt::Key_Tab);
        mostrado = Ctl<QLineEdit>(d, "EdAcabados")->text();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        abierto = d.ModalResult() == mrNone;
        // If the save were refused the dialog would stay open and the test would wait for it for
        // ever. The Esc lets it end and fail at the check below.
        if (abierto)
            QTest::keyClick(&d, Qt::Key_Escape);
    });
    int item = 0;
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_FALSE(abierto);
    const QString esperado = Demo::kAcabadoBlanco + QStringLiteral(", ") + Demo::kAcabadoNegro;
    EXPECT_EQ(mostrado, esperado);
    ASSERT_NE(lista.Items_Get(item), nullptr);
    EXPECT_EQ(lista.Items_Get(item)->Acabados, esperado);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// A user who may not see costs saves a quote whose stored profit
// percentages by category hold one out of range: the save goes on, no
// profit dialog put before her (it opened on the column, showing every
// profit percentage the editor hides from her); with the right the dialog
// opens on it and the save stops.
TEST_F(Detalles, SavingWithoutTheCostsRightOpensNoProfitDialog)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    // The mode several makes the editor check each category, and -1 is below the range. The
    // percentage is one the user without the right can neither see nor correct.
    Pon(dd_Presupuestos, {{"PTJBENQUE", dpbqVarios}, {"PTJBENACC1", -1}});
    // The order matters. The run without the right comes first and stores "Cambiado"; the run with
    // it types "Otra", is stopped and leaves. Finding "Cambiado" after both shows that the first
    // did store and the second did not.
    for (const bool ver : {false, true}) {
        SCOPED_TRACE(ver);
        Carpeta::Entra(QStringLiteral("BEA"), [ver] {
            QString p(256, QLatin1Char('S'));
            p[7] = ver ? u'S' : u'N';
            return p;
        }());
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
        QStringList abiertos;
        QString foco;
        dialogos.Then([&](TForm& e) {
            dialogos.Then([&](TForm& d) {
                abiertos << d.objectName();
                foco = Foco();
                QTest::keyClick(&d, Qt::Key_Escape);
            });
            Escribe(Ctl<TMyDbEdit>(e, "EdObservac"), ver ? QStringLiteral("Otra") : QStringLiteral("Cambiado"),
                    Qt::Key_Tab);
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
            // With the right, the save has opened the dialog and left the editor open, so the
            // script has to leave by the exit button and accept the question about the unsaved
            // changes. Without it the editor is already closing and this is skipped.
            if (e.ModalResult() == mrNone) {
                dialogos.Then([](TForm& q) { q.SetModalResult(mrOk); });
                QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
            }
        });
        EXPECT_EQ(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit), !ver);
        dialogos.Runner->Scripts.clear();   // the dialog's script when none opened
        EXPECT_EQ(abiertos, ver ? QStringList{QStringLiteral("DiarioPresupuestos_Edit_BeneficioPorcentajes_Form")}
                                : QStringList());
        if (ver) {
            EXPECT_EQ(foco, QStringLiteral("EdPtjBenAcc1"));
        }
        // Saved without the right; with it, left unsaved after the dialog.
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
        // The -1 is still there after both runs: the save without the right stores it unchanged
        // and does not correct it in silence.
        EXPECT_EQ(c.Campo(dd_Presupuestos, "OBSERVAC").trimmed(), QStringLiteral("Cambiado"));
        EXPECT_DOUBLE_EQ(Valor(dd_Presupuestos, "PTJBENACC1"), -1);
    }
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// An invoice opened to change keeps its discounts as its amounts: the
// percentages by category are shown read-only, as its discount mode, and a
// stored one out of range stops no save (the dialog let them be changed,
// the amounts never following, and the save opened it on such a one).
TEST_F(Detalles, AnInvoicesDiscountsByCategoryAreShownOnly)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    // The 5 gives the dialog something valid to show and the 150 is there for the save to trip
    // over. On an order the same 150 opens the dialog on saving, as tested above.
    Pon(dd_Facturas, {{"PTJDTOQUEC", dpdqcVariosVisibles}, {"PTJDTOVID1", 5}, {"PTJDTOACC2", 150}});
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    bool modo = true, porcentaje = true, guardar = true;
    QStringList abiertos;
    dialogos.Then([&](TForm& e) {
        modo = General::Control_GetWritable(Ctl<QWidget>(e, "EdPtjDtoQueC"));
        dialogos.Then([&](TForm& d) {
            porcentaje = General::Control_GetWritable(Ctl<QWidget>(d, "EdPtjDtoVid1"));
            guardar = Ctl<TMyButton>(d, "Button_Save")->isEnabled();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_PtjDescuento"), Qt::LeftButton);
        Escribe(Ctl<TMyDbEdit>(e, "EdObservac"), QStringLiteral("Revisada"), Qt::Key_Tab);
        // Queued in case the save opens the dialog, to record its name and close it. In a good run
        // nobody uses it, which is why the queue is cleared once the editor has returned.
        dialogos.Then([&](TForm& d) {
            abiertos << d.objectName();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
        // Only reached if the save was refused: it leaves the editor so the test can go on to its
        // checks instead of waiting.
        if (e.ModalResult() == mrNone) {
            dialogos.Then([](TForm& q) { q.SetModalResult(mrOk); });
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        }
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Facturas, General::rem_Edit));
    dialogos.Runner->Scripts.clear();   // the dialog's script when none opened
    EXPECT_FALSE(modo);
    EXPECT_FALSE(porcentaje);
    EXPECT_FALSE(guardar);
    EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(u' ').toStdString();
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_EQ(c.Campo(dd_Facturas, "OBSERVAC").trimmed(), QStringLiteral("Revisada"));
    EXPECT_DOUBLE_EQ(Valor(dd_Facturas, "PTJDTOVID1"), 5);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, WithoutTheCostsRightNoPriceIsStoredFromAHiddenBox)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    Carpeta::Entra(QStringLiteral("BEA"), [] {
        QString p(256, QLatin1Char('S'));
        p[7] = u'N';
        return p;
    }());
    TDatos_CondicionesProveedores lista;
    ASSERT_EQ(lista.Items_Add(dcptPerfilDescuento, Demo::kProveedorPerfiles, {}, {}, {}, 10, 0), 0);
    ASSERT_EQ(lista.Items_Add(dcptCajonImporte, Demo::kProveedorHerrajes, {}, {}, {}, 40, 0), 1);
    QStringList razones;
    // The reasons for a refusal go to one global listener. Setting another returns the previous
    // one, which has to be put back at the end; the small struct does it in its destructor, so it
    // also happens when a failed assertion leaves the test early.
    const General::TReasonListener anterior =
        General::Control_SetReasonListener([&razones](QWidget*, const QString& r) { razones << r; });
    struct Devuelve {
        General::TReasonListener l;
        ~Devuelve() { General::Control_SetReasonListener(std::move(l)); }
    } devuelve{anterior};
    // Reads from the list's model whether a kind can be chosen by the user. A kind that is not
    // offered remains in the list, disabled, so the positions still match the kind numbers.
    const auto ofrecido = [](TForm& d, TDatosCondicionesProveedores_Tipo t) {
        auto* combo = Ctl<TMyComboBox>(d, "EdTipo");
        const QModelIndex i = combo->model()->index(int(t) - 1, 0);
        return bool(combo->model()->flags(i) & Qt::ItemIsEnabled);
    };

    // 1. Adding: the price kinds are not offered; chosen all the same, the
    // save is refused and nothing is stored.
    bool perfilesOfrecido = true, descuentoOfrecido = false, abierto = false;
    dialogos.Then([&](TForm& d) {
        perfilesOfrecido = ofrecido(d, dcptPerfilImporte);
        descuentoOfrecido = ofrecido(d, dcptAccesorioDescuento);
        Escribe(Ctl<QLineEdit>(d, "EdProveedor"), Demo::kProveedorHerrajes, Qt::Key_Tab);
        // Setting the position from code gets past the disabled entry. It tests the second
        // barrier: even with the kind selected, the save must refuse it, because the price box is
        // hidden and the user could not see what would be stored.
        Ctl<TMyComboBox>(d, "EdTipo")->setCurrentIndex(int(dcptPerfilImporte) - 1);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        abierto = d.ModalResult() == mrNone;
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    int item = -1;
    EXPECT_FALSE(C::Abrir(&lista, General::rem_Add, item));
    EXPECT_FALSE(perfilesOfrecido);
    EXPECT_TRUE(descuentoOfrecido);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(lista.Items_Count(), 2);

    // 2. A 10 % discount turned into a price: refused, the discount stays.
    dialogos.Then([&](TForm& d) {
        Ctl<TMyComboBox>(d, "EdTipo")->setCurrentIndex(int(dcptPerfilImporte) - 1);
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        abierto = d.ModalResult() == mrNone;
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    item = 0;
    EXPECT_FALSE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(lista.Items_Get(0)->Tipo, dcptPerfilDescuento);
    EXPECT_EQ(lista.Items_Get(0)->Dato1, 10);

    // 3. A stored price keeps its kind, locked, and its value, never shown.
    bool tipoEscribible = true;
    QString precioEnLaCaja = QStringLiteral("?");
    // The price is already stored, so the condition may be opened and saved, but its kind is
    // locked and the box is empty. The 40 must survive: an empty box that was not touched leaves
    // the figure as it is and does not count as a 0.
    dialogos.Then([&](TForm& d) {
        tipoEscribible = General::Control_GetWritable(Ctl<QWidget>(d, "EdTipo"));
        precioEnLaCaja = Ctl<QLineEdit>(d, "EdDato1")->text();
        QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
    });
    item = 1;
    EXPECT_TRUE(C::Abrir(&lista, General::rem_Edit, item));
    EXPECT_FALSE(tipoEscribible);
    EXPECT_EQ(precioEnLaCaja, QString());
    EXPECT_EQ(lista.Items_Get(1)->Tipo, dcptCajonImporte);
    EXPECT_EQ(lista.Items_Get(1)->Dato1, 40);
    // Exactly two reasons, one for each refused save of steps 1 and 2. The third step saves
    // without one, and the text names the box concerned and the cause.
    EXPECT_EQ(razones, QStringList(2, QStringLiteral("«Tipo»: no tiene permiso para ver costes: no puede poner una "
                                                       "condición de precio.")));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, TheEditorsSuppliersGridAddsAndDeletesThroughTheConditionDialog)
{
    // The pending quote with no supplier conditions (the configuration's six
    // it started with cleared).
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    c.Cab(dd_Presupuestos)->Edit();
    c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PROVEEDCON"))->Clear();
    c.Cab(dd_Presupuestos)->Post();
    int trasAnyadir = -1, trasBorrar = -1, dialogosAnyadir = 0;
    bool salirTrasAnyadir = true, calculadoTrasAnyadir = true;
    QStringList preguntas;
    dialogos.Then([&](TForm& e) {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        // The page has to be the current one before its buttons are clicked, since controls on a
        // hidden page are not visible.
        ed.Paginas->setCurrentWidget(ed.PagProveedores);
        // Add: one condition stored, then the repeated dialog cancelled.
        dialogos.Then([&](TForm& d) {
            ++dialogosAnyadir;
            Escribe(Ctl<QLineEdit>(d, "EdProveedor"), Demo::kProveedorPerfiles, Qt::Key_Tab);
            Escribe(Ctl<QLineEdit>(d, "EdDato1"), QStringLiteral("10"), Qt::Key_Tab);
            QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
        });
        dialogos.Then([&](TForm& d) {
            ++dialogosAnyadir;
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(Ctl<TMyButton>(e, "Proveedores_ButtonAdd"), Qt::LeftButton);
        trasAnyadir = ed.Proveedores_Grid->LinesCount();
        salirTrasAnyadir = Ctl<TMyButton>(e, "Button_Exit")->isEnabled();
        calculadoTrasAnyadir = c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
        // Save, reopened below: the condition is in the header's blob.
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(dialogosAnyadir, 2);
    EXPECT_EQ(trasAnyadir, 1);
    // The conditions are the header's (stored with it): the editor can still
    // be left without saving.
    EXPECT_TRUE(salirTrasAnyadir);
    EXPECT_FALSE(calculadoTrasAnyadir);

    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    // The stored field is read with a list of its own, apart from the one the editor holds, so the
    // check is on what reached the table.
    TDatos_CondicionesProveedores guardadas;
    guardadas.LoadFrom_BlobField(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PROVEEDCON")));
    ASSERT_EQ(guardadas.Items_Count(), 1);
    EXPECT_EQ(guardadas.Items_Get(0)->Proveedor, Demo::kProveedorPerfiles);
    EXPECT_DOUBLE_EQ(guardadas.Items_Get(0)->Dato1, 10);

    // Shown, the grid only shows; edited again, Delete asks and removes it.
    bool anyadirAlMostrar = true;
    dialogos.Then([&](TForm& e) {
        anyadirAlMostrar = Ctl<TMyButton>(e, "Proveedores_ButtonAdd")->isEnabled();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
    });
    DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Show);
    EXPECT_FALSE(anyadirAlMostrar);

    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& e) {
        auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
        ed.Paginas->setCurrentWidget(ed.PagProveedores);
        // Delete acts on the selected line of the grid, so one has to be selected first. The
        // confirmation is answered by a queued script that also keeps the question's text for the
        // check below.
        ed.Proveedores_Grid->SetLineSelected(0);
        dialogos.Then(journaltest::Responde(&preguntas, mrOk));
        QTest::mouseClick(Ctl<TMyButton>(e, "Proveedores_ButtonDelete"), Qt::LeftButton);
        trasBorrar = ed.Proveedores_Grid->LinesCount();
        QTest::mouseClick(Ctl<TMyButton>(e, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Desea borrar el registro ?")});
    EXPECT_EQ(trasBorrar, 0);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    // Loaded into the same list that held the earlier condition: a count of 0 shows both that the
    // field was emptied and that loading replaces what the list had.
    guardadas.LoadFrom_BlobField(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PROVEEDCON")));
    EXPECT_EQ(guardadas.Items_Count(), 0);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

// A supplier condition added to the quote not calculated (its optimisation
// empty) is held by the editor until "Guardar", as its header: "Salir" stays
// offered, asks before leaving (nothing else of the quote changed) and,
// answered "Sí", the quote keeps the conditions it had. Before, the
// condition disabled "Salir": the quote could only be saved.
TEST_F(Detalles, ASupplierConditionAddedIsLeftUnsavedAfterTheQuestion)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
    // The quote must start as not calculated. With a calculated one the new condition would also
    // change OKCALC, and the question on leaving could then be due to that and not to the
    // condition alone.
    ASSERT_FALSE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    c.Cab(dd_Presupuestos)->Edit();
    c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PROVEEDCON"))->Clear();
    c.Cab(dd_Presupuestos)->Post();
    bool salir = false;
    QStringList preguntas;
    {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
        dialogos.Then([&](TForm& e) {
            auto& ed = static_cast<TDiarioPresupuestos_Edit_Form&>(e);
            ed.Paginas->setCurrentWidget(ed.PagProveedores);
            dialogos.Then([&](TForm& d) {
                Escribe(Ctl<QLineEdit>(d, "EdProveedor"), Demo::kProveedorPerfiles, Qt::Key_Tab);
                Escribe(Ctl<QLineEdit>(d, "EdDato1"), QStringLiteral("10"), Qt::Key_Tab);
                QTest::mouseClick(Ctl<TMyButton>(d, "Button_Save"), Qt::LeftButton);
            });
            // The add button repeats the dialog after storing, so this second one has to be closed
            // before the click returns and the exit button can be tried.
            dialogos.Then([&](TForm& d) { QTest::keyClick(&d, Qt::Key_Escape); });
            QTest::mouseClick(Ctl<TMyButton>(e, "Proveedores_ButtonAdd"), Qt::LeftButton);
            salir = Ctl<TMyButton>(e, "Button_Exit")->isEnabled();
            dialogos.Then(journaltest::Responde(&preguntas, mrOk));
            QTest::mouseClick(Ctl<TMyButton>(e, "Button_Exit"), Qt::LeftButton);
        });
        EXPECT_FALSE(DiarioPresupuestos_Edit::Abrir(dd_Presupuestos, General::rem_Edit));
    }
    EXPECT_TRUE(salir);
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")});
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoSinCalcular));
    TDatos_CondicionesProveedores guardadas;
    guardadas.LoadFrom_BlobField(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("PROVEEDCON")));
    EXPECT_EQ(guardadas.Items_Count(), 0);
    // Leaving has to cancel the header's edit and not only forget the conditions. A table left in
    // edit mode would carry the change on to whoever uses it next.
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

TEST_F(Detalles, EveryDialogFitsTheScreen)
{
    namespace C = DiarioPresupuestos_Edit_EditCondicionProveedor;
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    // Both percentage dialogs open only with a mode of several. Without it they would return at
    // once and there would be no window to measure.
    Pon(dd_Presupuestos, {{"PTJBENQUE", dpbqVarios}, {"PTJDTOQUEC", dpdqcVariosOcultos}});
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        c.Lin(dd_Presupuestos), QStringLiteral("NUM"),
        Global::Diario_ClaveLinea(Demo::kPresupuestoPendiente, 0, 1, dd_Presupuestos)));
    Global::Configuracion_Programa.PtjBenDeta = dpbdDosPorcentajes;   // both columns: the widest
    TDatos_CondicionesProveedores lista;
    lista.Items_Add(dcptPerfilDescuento, Demo::kProveedorPerfiles, {}, {}, {}, 10, 5);
    // Each entry gives the name of the form expected and the call that opens it. The dialogs on
    // the quote are opened for showing only, so the record needs no edit; the condition is edited,
    // but in a local list.
    test::ExpectFormsFit({
        {"DiarioPresupuestos_Edit_BeneficioPorcentajes_Form",
         [] { DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(ddcoc_Presupuestos, false, QString()); }},
        {"DiarioPresupuestos_Edit_DescuentoPorcentajes_Form",
         [] { DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Presupuestos_Cab, false, QString()); }},
        {"DiarioPresupuestos_Edit_DespunteModo_Form",
         [] { DiarioPresupuestos_Edit_DespunteModo::Abrir(dd_Presupuestos, false, QString()); }},
        {"DiarioPresupuestos_Edit_CostesEImportes_Form", [] { CeI::Abrir(dd_Presupuestos); }},
        {"DiarioPresupuestos_Edit_Linea_CostesEImportes_Form",
         [] { DiarioPresupuestos_Edit_Linea_CostesEImportes::Abrir(dd_Presupuestos); }},
        {"DiarioPresupuestos_Edit_EditCondicionProveedor_Form",
         [&lista] {
             int i = 0;
             C::Abrir(&lista, General::rem_Edit, i);
         }},
    });
}

// Every record kind each detail dialog serves, with the same typing: "7,25"
// taken, "7€" and "-1" refused (the focus stays, the value as it was), the
// highest value taken, one above it refused; OK gives True and the record
// holds what was typed; Esc on a second opening puts it back.
TEST_F(Detalles, EveryRecordKindTakesAndRefusesAlike)
{
    // One row for each kind of record. Prepara finds the record, leaves it in edit mode and
    // returns its table, where Campo is read; Abre opens the dialog, its argument saying whether
    // it may write. The rest is the box, the highest text it takes, one above it, and the number
    // the highest stands for.
    struct Caso {
        const char* Nombre;
        std::function<db::TDataSet*()> Prepara;
        std::function<bool(bool)> Abre;
        const char* Caja;
        const char* Campo;
        const char* Maximo;
        const char* Encima;
        double ValorMaximo;
    };
    using Valores = std::vector<std::pair<const char*, double>>;
    // Returns a function to be run later, so the document, the number and the values are captured
    // as copies: the parameters are gone by the time the loop calls it. It checks with EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    const auto cabecera = [&](TDatosDiario d, const QString& n, Valores v) {
        return [=, this]() -> db::TDataSet* {
            EXPECT_TRUE(c.Ve(d, n));
            GeneralApollo::TApolloTable2* t = c.Cab(d);
            t->Edit();
            for (const auto& [campo, x] : v)
                t->FieldByName(QLatin1String(campo))->SetAsFloat(x);
            return t;
        };
    };
    // A line opens the dialog only if its header gives the discount in the lines and its own mode
    // is several. The header is stored first, through Pon, and then the line is found and left in
    // edit mode as the record under test.
    const auto linea = [&](TDatosDiario d, const QString& n) {
        return [=, this]() -> db::TDataSet* {
            EXPECT_TRUE(c.Ve(d, n));
            Pon(d, {{"PTJDTOQUEC", double(dpdqcIndicadoEnLineas)}});
            GeneralApollo::TApolloTable2* l = c.Lin(d);
            EXPECT_TRUE(GeneralApollo::Apollo_Busca(l, QStringLiteral("NUM"), Global::Diario_ClaveLinea(n, 0, 1, d)));
            l->Edit();
            l->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosOcultos);
            return l;
        };
    };
    const auto ben = [](TDatosDiarioCabOConfiguracion k) {
        return [k](bool m) { return DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(k, m, QString()); };
    };
    const auto dto = [](TDatosDiarioCabLinOCliente k) {
        return [k](bool m) { return DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(k, m, QString()); };
    };
    const auto dpt = [](TDatosDiario d) {
        return [d](bool m) { return DiarioPresupuestos_Edit_DespunteModo::Abrir(d, m, QString()); };
    };
    const Valores trim = {{"DPTPERTIP", 1}, {"DPTOFETIP", 1}};
    // The texts above the maximum are written in different ways on purpose: "1.000" with grouping,
    // "1000" without, and "999,995", which passes 999.99 by less than a cent and must not slip in
    // through rounding.
    std::vector<Caso> casos = {
        {"ben pre", cabecera(dd_Presupuestos, Demo::kPresupuestoPendiente, {{"PTJBENQUE", dpbqVarios}}),
         ben(ddcoc_Presupuestos), "EdPtjBenVid1", "PTJBENVID1", "999,99", "1.000", 999.99},
        {"ben ped", cabecera(dd_Pedidos, Demo::kPedidoPendiente, {{"PTJBENQUE", dpbqVarios}}), ben(ddcoc_Pedidos),
         "EdPtjBenOfe1", "PTJBENOFE1", "999,99", "999,995", 999.99},
        {"ben alb", cabecera(dd_Albaranes, Demo::kAlbaranPendiente, {{"PTJBENQUE", dpbqVarios}}),
         ben(ddcoc_Albaranes), "EdPtjBenPrP1", "PTJBENPRP1", "999,99", "1000", 999.99},
        {"ben conf",
         [&]() -> db::TDataSet* {
             c.data->Configur.First();
             c.data->Configur.Edit();
             c.data->Configur.FieldByName(QStringLiteral("PTJBENQUE"))->SetAsInteger(dpbqVarios);
             return &c.data->Configur;
         },
         ben(ddcoc_Configuracion), "EdPtjBenCaj1", "PTJBENCAJ1", "999,99", "1.000", 999.99},
    };
    const TDatosDiario diarios[] = {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas};
    const QString numeros[] = {Demo::kPresupuestoPendiente, Demo::kPedidoPendiente, Demo::kAlbaranPendiente,
                               Demo::kFacturaPagada};
    // The four journals are taken in the same order as the two arrays and the enumerations: adding
    // i to the first header or line kind gives that of each journal, so these values must stay
    // consecutive. Trim settings stop at the third, as invoices have none.
    for (int i = 0; i < 4; ++i) {
        casos.push_back({"dto cab", cabecera(diarios[i], numeros[i], {{"PTJDTOQUEC", dpdqcVariosVisibles}}),
                         dto(TDatosDiarioCabLinOCliente(ddcloc_Presupuestos_Cab + i)), "EdPtjDtoNoC2", "PTJDTONOC2",
                         "100", "100,01", 100});
        casos.push_back({"dto lin", linea(diarios[i], numeros[i]),
                         dto(TDatosDiarioCabLinOCliente(ddcloc_Presupuestos_Lin + i)), "EdPtjDtoPer1", "PTJDTOPER1",
                         "100", "101", 100});
        if (i < 3)
            casos.push_back({"dpt", cabecera(diarios[i], numeros[i], trim), dpt(diarios[i]), "EdDptPtjMed",
                             "DPTPTJMED", "999,99", "1.000", 999.99});
    }
    casos.push_back({"dto cli",
                     [&]() -> db::TDataSet* {
                         GeneralApollo::TApolloTable2& cli = c.data->Clientes;
                         EXPECT_TRUE(GeneralApollo::Apollo_Busca(&cli, QStringLiteral("COD"), Demo::kClienteConstructora));
                         cli.Edit();
                         cli.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcVariosOcultos);
                         return &cli;
                     },
                     dto(ddcloc_Clientes), "EdPtjDtoMOt1", "PTJDTOMOT1", "100", "100,5", 100});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Nombre);
        SCOPED_TRACE(k.Campo);
        // Prepared here and not when the table was built, because several rows use the same
        // document and each needs it found and put into edit mode at its own turn.
        db::TDataSet* t = k.Prepara();
        db::TField* f = t->FieldByName(QLatin1String(k.Campo));
        const double antes = f->AsFloat();
        struct Paso {
            QString Texto;
            bool Tomado;
            double Valor;
        };
        std::vector<Paso> pasos;
        // The texts follow one another in the same box, so each refusal must leave the value of
        // the last one taken: 7.25 remains after "7€", and 999.99 or 100 after the text above the
        // maximum. The exit button is then pressed with that refused text still in the box, which
        // must not stop it.
        dialogos.Then([&](TForm& d) {
            auto* e = Ctl<TMyDbEdit>(d, k.Caja);
            for (const QString& txt : {QStringLiteral("7,25"), QStringLiteral("7€"), QStringLiteral("-1"),
                                       QString::fromLatin1(k.Maximo), QString::fromLatin1(k.Encima)}) {
                Escribe(e, txt, Qt::Key_Tab);
                pasos.push_back({txt, !e->hasFocus(), f->AsFloat()});
            }
            QTest::mouseClick(Ctl<TMyButton>(d, "Button_Exit"), Qt::LeftButton);
        });
        EXPECT_FALSE(k.Abre(true));
        EXPECT_EQ(f->AsFloat(), antes);   // Esc puts it back
        ASSERT_EQ(pasos.size(), 5u);
        EXPECT_TRUE(pasos[0].Tomado);
        EXPECT_DOUBLE_EQ(pasos[0].Valor, 7.25);
        EXPECT_FALSE(pasos[1].Tomado);
        EXPECT_DOUBLE_EQ(pasos[1].Valor, 7.25);
        EXPECT_FALSE(pasos[2].Tomado);
        EXPECT_TRUE(pasos[3].Tomado);
        EXPECT_DOUBLE_EQ(pasos[3].Valor, k.ValorMaximo);
        EXPECT_FALSE(pasos[4].Tomado);
        EXPECT_DOUBLE_EQ(pasos[4].Valor, k.ValorMaximo);
        // OK keeps a value typed.
        dialogos.Then([&](TForm& d) {
            Escribe(Ctl<TMyDbEdit>(d, k.Caja), QStringLiteral("12,5"), Qt::Key_Return);
        });
        EXPECT_TRUE(k.Abre(true));
        EXPECT_DOUBLE_EQ(f->AsFloat(), 12.5);
        // Drops the 12.5 that the confirmed dialog left in the record. Storing it, or leaving the
        // table in edit mode, would reach the rows that use the same document afterwards.
        t->Cancel();
    }
}

TEST_F(Detalles, AnInvoiceLineAndACustomerThroughTheInstalledHooks)
{
    // Installs the program's global hooks, by which the customer master reaches the discount
    // dialog without calling it directly. They outlast the test unless removed, so the last lines
    // take them out again.
    Shell::InstallDiarioDialogos();
    // An invoice whose header gives the discount in the lines: its line,
    // with its own mode several, shows its own percentages.
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaSobrepagada));
    Pon(dd_Facturas, {{"PTJDTOQUEC", dpdqcIndicadoEnLineas}});
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Facturas);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                            Global::Diario_ClaveLinea(Demo::kFacturaSobrepagada, 0, 1, dd_Facturas)));
    lin->Edit();
    // The line is in edit mode with its own mode and its own percentage, 8. The dialog must show
    // this figure, which comes from the line's fields, and write the 2 typed there as well, not in
    // the header of the same invoice.
    lin->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosVisibles);
    lin->FieldByName(QStringLiteral("PTJDTOCOV1"))->SetAsFloat(8);
    QString texto;
    dialogos.Then([&](TForm& d) {
        texto = Ctl<TMyDbEdit>(d, "EdPtjDtoCoV1")->text();
        Escribe(Ctl<TMyDbEdit>(d, "EdPtjDtoCoV2"), QStringLiteral("2"), Qt::Key_Return);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Facturas_Lin, true, QString()));
    EXPECT_EQ(texto, QStringLiteral("8,00"));
    EXPECT_DOUBLE_EQ(lin->FieldByName(QStringLiteral("PTJDTOCOV2"))->AsFloat(), 2);
    lin->Cancel();
    // As a header, the same invoice opens nothing.
    const int antes = dialogos.Runner->Runs;
    // The counterpart of the visit above: the header says the discount is in the lines, so the
    // same invoice asked for as a header has no percentages of its own to show.
    EXPECT_FALSE(DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(ddcloc_Facturas_Cab, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, antes);

    // The customer master's call: modes 6 and 2 refused, 6 and 4 accepted.
    GeneralApollo::TApolloTable2& cli = c.data->Clientes;
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&cli, QStringLiteral("COD"), Demo::kClienteConstructora));
    cli.Edit();
    cli.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(dpdqcIndicadoEnLineas);
    cli.FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlUnicoOculto);
    // Called through the hook, as the customer master does. With the header mode fixed at "in the
    // lines", only the line mode changes between the two calls, from a single discount to several,
    // and it alone decides whether the dialog opens.
    EXPECT_FALSE(Global::DescuentoPorcentajes_Abrir(Global::kDescuentoPorcentajes_Cliente, true, QString()));
    EXPECT_EQ(dialogos.Runner->Runs, antes);
    cli.FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosOcultos);
    QString foco;
    dialogos.Then([&](TForm& d) {
        foco = Foco();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Global::DescuentoPorcentajes_Abrir(Global::kDescuentoPorcentajes_Cliente, true, "PTJDTOMOT2"));
    EXPECT_EQ(foco, QStringLiteral("EdPtjDtoMOt2"));
    cli.Cancel();
    // Removes the hooks installed at the start, each with its own call, since they are held in
    // different places. Tests that run later in the same program then start without them.
    Global::SetDiarioHooks(nullptr);
    Opciones_Programa::SetAbrirBeneficios({});
    Opciones_Programa::SetAbrirCondicion({});
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'|').toStdString();
}

} // namespace
