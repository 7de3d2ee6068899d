/*
 * Checks how a document header travels to and from the journal tables and how it is reset. The
 * usual path is LlenaCabecera to fill a header, Guarda to store it and a load of the current
 * record into a second header, which is compared with the first. Because the journals do not share
 * the same columns, SegunDiario turns the saved fields into those a lenient load should return.
 * Owned objects such as the optimisation and the offers are compared apart, through small helpers.
 */
#include "documents/Documento_Cabecera.h"

#include "DocumentoRegistrosTestSupport.h"
#include "TestMessages.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Ofertas.h"
#include "platform/base/Exceptions.h"

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;
using documentostest::DiariosTest;
using documentostest::kDiarios;

namespace {

using Campos = TDatos_DiarioCabecera_Campos;

// Every field distinct and non-default, at the precision the columns keep.
void LlenaCabecera(TDatos_DiarioCabecera& c, double base = 0)
{
    // base moves the dates, amounts, totals and most percentages; texts, modes and flags are the
    // same for any base. A test that needs those to differ between two headers must change them
    // itself.
    c.FNumero = QStringLiteral("2024/00017");
    c.FVersion = 3;
    c.FCliente = QStringLiteral("CLI01");
    c.FFecha = 45300 + base;
    c.FFechaPrev = 45310 + base;
    c.FLugarEnt = QStringLiteral("Obra de la calle Mayor");
    c.FFormaPago = QStringLiteral("CON");
    c.FTipoIva = QStringLiteral("GEN");
    c.FAbono = true;
    c.FPtjBenQue = dpbqVarios;
    // The fractions keep the two values of a pair apart where the whole parts meet: with base 0,
    // entry 0 holds 1.25 and 2.5, and entry 1 holds 2.25 and 3.5. Two decimals are the most these
    // columns keep.
    for (size_t k = 0; k < c.FPtjBen.size(); ++k)
        c.FPtjBen[k] = {base + 1 + double(k) + 0.25, base + 2 + double(k) + 0.5};
    c.FPtjDtoQueC = dpdqcVariosVisibles;
    for (size_t k = 0; k < c.FPtjDto.size(); ++k)
        c.FPtjDto[k] = {base + 30 + double(k) + 0.75, base + 60 + double(k) + 0.1};
    c.FPtjIva = 21;
    c.FPtjRec = 5.2;
    c.FPtjRet = base + 1.5;
    c.FDptPerTip = ddpqOptimizacion;
    c.FDptPerPro = true;
    c.FDptOfeTip = ddoqCalcularlas;
    c.FDptOfePro = true;
    c.FDptProImp = true;
    c.FDptPtjMed = 3.5;
    c.FDptOptNiv = 7;
    c.FDptMedBar = 6500;
    c.FManoQue = dmodEnLineas;
    c.FManoQSeI = dmocPorMetro;
    c.FManoQSeE = dmocPorMetro;
    c.FManoQRec = dmocPorMetro;
    c.FManoCOpe = QStringLiteral("OP1");
    for (size_t i = 0; i < c.FManoC.size(); ++i)
        c.FManoC[i] = base + 10 + double(i) + 0.125;
    // The last decimal marks the group: .001 for costs, .002 for amounts, .003 and .004 for the
    // two discounts. A value read from another group's column therefore shows up. With base 0 the
    // cost of catPer is 100 + 2 + 0.001 = 102.001.
    for (TCategoria cat : CategoriasCoste())
        c.FTotCosCat[size_t(cat)] = base + 100 + int(cat) + 0.001;
    c.FTotCos = base + 999.999;
    for (TCategoria cat : CategoriasImporte()) {
        c.FTotImpCat[size_t(cat)] = base + 200 + int(cat) + 0.002;
        c.FTotDtoOCat[size_t(cat)] = base + 300 + int(cat) + 0.003;
        c.FTotDtoVCat[size_t(cat)] = base + 400 + int(cat) + 0.004;
    }
    c.FTotImp = base + 2000.5;
    c.FTotDtoO = base + 3000.25;
    c.FTotDtoV = base + 4000.125;
    c.FTotImpCDto = base + 5000.75;
    c.FTotImpCIva = base + 6000.875;
    c.FImpPagado = base + 700.5;
    c.FFijado = true;
    c.FImpriSIva = true;
    c.FPrioridad = dpdAlta;
    c.FEstado = dedServido;
    c.FOkCalc = true;
    c.FObservac = QStringLiteral("Observación");
    c.FObservaImp = QStringLiteral("Para imprimir");
    c.FNotas = QStringLiteral("Notas\nen dos líneas");
    c.FNotasImp = QStringLiteral("{\\rtf1 notas}");
    c.FUsuario = QStringLiteral("SUPER");
    c.ProveedCon().Items_Add(dcptPerfilDescuento, QStringLiteral("PROV1"), QStringLiteral("P100"), QString(),
                             QString(), 10, 5);
    // A calculated optimisation: one bar of profile "OPT" + base.
    TDatos_Optimizacion& o = c.OptimizCor();
    // Level 0 differs on purpose from the 7 in FDptOptNiv: after a load the object must show 7,
    // which proves that its level was taken from the header field.
    o.SetNivel(0);
    o.AddTmpCorte(1, 6000, nullptr, QStringLiteral("1"), QString(), QStringLiteral("OPT%1").arg(base),
                  QStringLiteral("BL"), QString(), QStringLiteral("PR"), 1500, 2, dpc90, dpc90, 10, 0, 0);
    // Has to run once the cuts are in: the round trip test needs an optimisation marked as
    // calculated. The profile code carries base, so OPT0 and OPT1000 tell two headers' bars apart.
    o.Calc();
    TDatos_Ofertas_Item oferta;
    oferta.PackCodigo = QStringLiteral("PACK%1").arg(base);
    oferta.PackUnidades = 2;
    oferta.ComponenteCodigo = QStringLiteral("ACC1");
    oferta.ComponenteUnidades = 10;
    c.Ofertas().Items_Add(oferta);
}

// What a lenient load gives back for a journal: the fields whose columns
// the journal's header table lacks take their defaults for a missing column.
Campos SegunDiario(Campos c, TDatosDiario d)
{
    // Each condition names the journals that do keep the field. For example, dd_Albaranes loses
    // FVersion, FFechaPrev, FPrioridad and FImpPagado but keeps FAbono.
    if (d != dd_Presupuestos)
        c.FVersion = 0;
    if (d != dd_Presupuestos && d != dd_Pedidos) {
        c.FFechaPrev = 0;
        c.FPrioridad = dpdMedia;
    }
    if (d != dd_Albaranes && d != dd_Facturas)
        c.FAbono = false;
    if (d != dd_Facturas)
        c.FImpPagado = 0;
    // Invoices lack the profit, optimisation, offer and labour settings altogether. The modes come
    // back as their usual defaults, not as unknown, and match what Clear sets. Discounts, taxes
    // and totals are left as saved because invoices do store them.
    if (d == dd_Facturas) {
        c.FPtjBenQue = dpbqUnico;
        c.FPtjBen = {};
        c.FDptPerTip = ddpqPorcentajeFijo;
        c.FDptOfeTip = ddoqNoIncluir;
        c.FDptPerPro = c.FDptOfePro = c.FDptProImp = false;
        c.FDptPtjMed = 0;
        c.FDptOptNiv = c.FDptMedBar = 0;
        c.FManoQue = dmodEnCabecera;
        c.FManoQSeI = c.FManoQSeE = c.FManoQRec = dmocPorHora;
        c.FManoCOpe.clear();
        c.FManoC = {};
        c.FFijado = c.FImpriSIva = c.FOkCalc = false;
        c.FEstado = dedNoValido;
    }
    return c;
}

// Copies out just the plain fields, so == on the result ignores the owned objects. Being a copy,
// it can be altered by SegunDiario without touching the header.
Campos CamposDe(const TDatos_DiarioCabecera& c) { return static_cast<const Campos&>(c); }

// The pack code of the first offer; empty without offers.
QString PrimerPack(const TDatos_DiarioCabecera& c)
{
    return c.Ofertas().Items_Count() ? c.Ofertas().Items_Get(0)->PackCodigo : QString();
}

// The optimisation's bars as text: profile, units, cuts.
QString BarrasDe(const TDatos_DiarioCabecera& c)
{
    // Starts with whether the result is calculated, so an object with neither calculation nor bars
    // gives exactly "no". Comparing texts also makes a failed check print both results.
    QString t = c.OptimizCor().CalcOk() ? QStringLiteral("ok") : QStringLiteral("no");
    for (const TDatos_Optimizacion_Barra& b : c.OptimizCor().Barras()) {
        t += QStringLiteral(" %1x%2:").arg(b.Perfil).arg(b.Unidades);
        for (const TDatos_Optimizacion_Corte& k : b.Cortes)
            t += QStringLiteral(" %1x%2").arg(k.Medida).arg(k.Cantidad);
    }
    return t;
}

bool SinOptimizacion(const TDatos_DiarioCabecera& c)
{
    // Both conditions are needed: bars left behind without the calculated mark, or the mark
    // without bars, would mean the object was not fully emptied.
    return !c.OptimizCor().CalcOk() && c.OptimizCor().Barras_Count() == 0;
}

} // namespace

// Adds the saving step to the table fixture. The tables are new for each test, so the record just
// posted is the one that the loads read.
class DocumentoCabeceraTest : public DiariosTest {
protected:
    // Appends a record saved from c (with blobs) and leaves the table on it.
    void Guarda(TDatos_DiarioCabecera& c, TDatosDiario d, bool blobs = true)
    {
        // Save only fills in the current record; opening it with Append or Edit and closing it
        // with Post is up to the caller. The partial save tests do the same by hand with Edit.
        Cabecera(d)->Append();
        c.Save(Cabecera(d), d, blobs);
        Cabecera(d)->Post();
    }
};

TEST_F(DocumentoCabeceraTest, EveryJournalRoundTripsItsOwnColumnsAndBlobs)
{
    for (TDatosDiario d : kDiarios) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioCabecera c;
        LlenaCabecera(c);
        Guarda(c, d);

        TDatos_DiarioCabecera l;
        // The load is lenient because a strict one would zero values that the filled header's
        // modes leave unused, such as the single profit under dpbqVarios and the labour values
        // under dmodEnLineas, and the comparison would fail.
        l.Load(Cabecera(d), d, true, false);
        Campos esperado = SegunDiario(CamposDe(c), d);
        EXPECT_TRUE(CamposDe(l) == esperado);
        EXPECT_EQ(l.FDiario, d);
        if (d == dd_Facturas) {
            // Invoices have no blob columns and never load blobs.
            EXPECT_EQ(l.ProveedCon().Items_Count(), 0);
            EXPECT_TRUE(SinOptimizacion(l));
            EXPECT_EQ(l.Ofertas().Items_Count(), 0);
        } else {
            ASSERT_EQ(l.ProveedCon().Items_Count(), 1);
            EXPECT_EQ(l.ProveedCon().Items_Get(0)->Codigo, QStringLiteral("P100"));
            EXPECT_EQ(l.ProveedCon().Items_Get(0)->Dato2, 5);
            EXPECT_EQ(BarrasDe(l), BarrasDe(c));
            EXPECT_EQ(PrimerPack(l), QStringLiteral("PACK0"));
        }

        if (d != dd_Facturas) {
            // Equal texts alone would also pass if both optimisations were empty; this rules that
            // out.
            EXPECT_NE(BarrasDe(l), QStringLiteral("no")) << "a calculated optimisation came back";
            EXPECT_EQ(l.OptimizCor().Nivel(), l.FDptOptNiv) << "the level follows the header";
        }

        // Without LoadBlobs the owned objects stay empty.
        l.Load(Cabecera(d), d, false, false);
        // l still held the owned objects from the first load, so outside invoices these checks
        // also prove that a load without blobs empties what was there.
        EXPECT_EQ(l.ProveedCon().Items_Count(), 0);
        EXPECT_TRUE(SinOptimizacion(l));
        EXPECT_EQ(l.Ofertas().Items_Count(), 0);

        // Every journal's table has the columns a strict load requires.
        EXPECT_NO_THROW(l.Load(Cabecera(d), d, true, true));
    }
}

TEST_F(DocumentoCabeceraTest, TablesKeepThreeDecimalsForTotalsAndTwoForPercentages)
{
    TDatos_DiarioCabecera c;
    // The single profit mode is required here: the strict load below would zero the ptjUni
    // percentage under dpbqVarios.
    c.FPtjBenQue = dpbqUnico;
    c.SetPtjBen(ptjUni, 1, 12.3456);
    c.FTotCosCat[catVid] = 1.23456;
    c.FTotImpCIva = 99.9994;
    Guarda(c, dd_Pedidos);
    TDatos_DiarioCabecera l;
    l.Load(Cabecera(dd_Pedidos), dd_Pedidos, false, true);
    // The values are rounded, not cut: 12.3456 goes up to 12.35 and 1.23456 up to 1.235, while
    // 99.9994 goes down to 99.999.
    EXPECT_DOUBLE_EQ(l.PtjBen(ptjUni, 1), 12.35);
    EXPECT_DOUBLE_EQ(l.FTotCosCat[catVid], 1.235);
    EXPECT_DOUBLE_EQ(l.FTotImpCIva, 99.999);
}

// A total its column cannot hold (11 characters with 3 decimals) is refused
// naming the figure in the words of the breakdown, not its column.
TEST_F(DocumentoCabeceraTest, ATotalThatDoesNotFitIsToldByWhatItIs)
{
    // With three decimals 12345678.5 becomes 12345678.500, which is 12 characters, one more than
    // fits; the negative case takes 13. A cost, an amount and the total with taxes are tried, each
    // with the name expected in the message.
    const struct {
        void (*Pon)(TDatos_DiarioCabecera&);
        const char* Nombre;
    } casos[] = {
        {[](TDatos_DiarioCabecera& c) { c.FTotCosCat[catCoV] = 12345678.5; }, "Coste de Conceptos visibles"},
        {[](TDatos_DiarioCabecera& c) { c.FTotImp = 12345678.5; }, "Importe total"},
        {[](TDatos_DiarioCabecera& c) { c.FTotImpCIva = -12345678.5; }, "Total con impuestos"},
    };
    for (const auto& caso : casos) {
        TDatos_DiarioCabecera c;
        caso.Pon(c);
        Cabecera(dd_Presupuestos)->Append();
        const QString dicho =
            talvex_test::MessageOrSilent([&] { c.Save(Cabecera(dd_Presupuestos), dd_Presupuestos, false); });
        // Drops the record that the failed save left half written, so that the next case can
        // append its own.
        Cabecera(dd_Presupuestos)->Cancel();
        EXPECT_TRUE(dicho.contains(QStringLiteral("«%1»").arg(QString::fromUtf8(caso.Nombre))))
            << dicho.toStdString();
        // The match is case sensitive, so «Total con impuestos» passes, while a quoted name
        // starting with TOT in capitals fails.
        EXPECT_FALSE(dicho.contains(QStringLiteral("«TOT"))) << dicho.toStdString();
    }
}

// Strict loads zero the percentages and labour values the modes leave
// unused; lenient loads keep every stored value.
TEST_F(DocumentoCabeceraTest, StrictLoadKeepsOnlyWhatTheModesUse)
{
    // The flags say what must survive: single profit, category profits, single discount, category
    // discounts and labour. In the second row dpbqVarios keeps the category profits,
    // dpdqcUnicoOculto keeps the single discount and dmodEnLineas drops the labour values. Unknown
    // modes keep nothing, and dpdqcIndicadoEnLineas keeps no header discount.
    const struct {
        TDatosPtjBeneficio_Que Ben;
        TDatosPtjDescuento_QueCab Dto;
        TDatosManoObra_Donde Mano;
        bool BenUni, BenCat, DtoUni, DtoCat, Mano_;
    } casos[] = {
        {dpbqUnico, dpdqcSinDescuento, dmodEnCabecera, true, false, false, false, true},
        {dpbqVarios, dpdqcUnicoOculto, dmodEnLineas, false, true, true, false, false},
        {dpbqUnknow, dpdqcUnicoVisible, dmodUnknow, false, false, true, false, false},
        {dpbqUnico, dpdqcVariosOcultos, dmodEnCabecera, true, false, false, true, true},
        {dpbqUnico, dpdqcVariosVisibles, dmodEnCabecera, true, false, false, true, true},
        {dpbqUnico, dpdqcIndicadoEnLineas, dmodEnCabecera, true, false, false, false, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << int(k.Ben) << "/" << int(k.Dto) << "/" << int(k.Mano));
        TDatos_DiarioCabecera c;
        LlenaCabecera(c);
        c.FPtjBenQue = k.Ben;
        c.FPtjDtoQueC = k.Dto;
        c.FManoQue = k.Mano;
        Guarda(c, dd_Presupuestos, false);

        TDatos_DiarioCabecera l;
        l.Load(Cabecera(dd_Presupuestos), dd_Presupuestos, false, true);
        for (TClavePtj p : ClavesBeneficio()) {
            // ptjUni is the single percentage and the other keys are per category, so each mode
            // keeps one side at most. LlenaCabecera gives no zeros, hence a 0 here can only come
            // from the pruning.
            const bool guardado = p == ptjUni ? k.BenUni : k.BenCat;
            EXPECT_EQ(l.PtjBen(p, 1), guardado ? c.PtjBen(p, 1) : 0) << ClavePtj_Clave(p).toStdString();
            EXPECT_EQ(l.PtjBen(p, 2), guardado ? c.PtjBen(p, 2) : 0) << ClavePtj_Clave(p).toStdString();
        }
        for (TClavePtj p : ClavesDescuento()) {
            const bool guardado = p == ptjUni ? k.DtoUni : k.DtoCat;
            EXPECT_EQ(l.PtjDto(p, 1), guardado ? c.PtjDto(p, 1) : 0) << ClavePtj_Clave(p).toStdString();
            EXPECT_EQ(l.PtjDto(p, 2), guardado ? c.PtjDto(p, 2) : 0) << ClavePtj_Clave(p).toStdString();
        }
        EXPECT_EQ(l.FManoCOpe, k.Mano_ ? c.FManoCOpe : QString());
        EXPECT_EQ(l.FManoC, k.Mano_ ? c.FManoC : decltype(c.FManoC){});
        // Nothing else is pruned.
        EXPECT_EQ(l.FPtjIva, c.FPtjIva);
        EXPECT_EQ(l.FTotCosCat, c.FTotCosCat);

        // Reading the same record leniently brings every value back, which shows that the pruning
        // belongs to the strict load and that Save stores unused values too.
        l.Load(Cabecera(dd_Presupuestos), dd_Presupuestos, false, false);
        EXPECT_TRUE(CamposDe(l) == SegunDiario(CamposDe(c), dd_Presupuestos));
    }
}

TEST_F(DocumentoCabeceraTest, EnumerationsOutOfRangeReadAsUnknown)
{
    TDatos_DiarioCabecera c;
    Guarda(c, dd_Presupuestos);
    // A valid record is stored first and then three columns are overwritten as plain integers,
    // putting in values that the header's own enumerations do not offer. Even the strict load must
    // accept them and give the unknown member instead of raising.
    Cabecera(dd_Presupuestos)->Edit();
    GeneralTable::TablaCampo_SetAsInteger(Cabecera(dd_Presupuestos), QStringLiteral("ESTADO"), 7);
    GeneralTable::TablaCampo_SetAsInteger(Cabecera(dd_Presupuestos), QStringLiteral("PTJDTOQUEC"), 9);
    GeneralTable::TablaCampo_SetAsInteger(Cabecera(dd_Presupuestos), QStringLiteral("MANOQUE"), 0);
    Cabecera(dd_Presupuestos)->Post();
    TDatos_DiarioCabecera l;
    l.Load(Cabecera(dd_Presupuestos), dd_Presupuestos, false, true);
    EXPECT_EQ(l.FEstado, dedUnknow);
    EXPECT_EQ(l.FPtjDtoQueC, dpdqcUnknow);
    EXPECT_EQ(l.FManoQue, dmodUnknow);
}

// A column every header table has is required by a strict load and by a
// save; a lenient load reads it with its type's default.
TEST_F(DocumentoCabeceraTest, MissingRequiredColumnRaisesInStrictLoadAndSave)
{
    // One required column and one optional blob column are left out, so the same table shows both
    // treatments.
    auto t = TablaSin(Cabecera(dd_Pedidos), {QStringLiteral("PTJIVA"), QStringLiteral("OFERTAS")});
    TDatos_DiarioCabecera c;
    LlenaCabecera(c);
    t->Append();
    EXPECT_THROW(c.Save(t.get(), dd_Pedidos, true), talvex::EMessageAbort);
    // The failed save leaves the appended record pending; it must be dropped before the next
    // Append.
    t->Cancel();

    // Record written without the column: a lenient load reads 0 for it.
    t->Append();
    // The columns are written one by one because Save refuses this table.
    GeneralTable::TablaCampo_SetAsString(t.get(), QStringLiteral("NUMERO"), QStringLiteral("2024/00001"));
    GeneralTable::TablaCampo_SetAsFloat(t.get(), QStringLiteral("PTJREC"), 4);
    t->Post();
    TDatos_DiarioCabecera l;
    // Set to 99 so that the 0 found after the lenient load proves the field was reset, not merely
    // skipped.
    l.FPtjIva = 99;
    // A strict load that raises does not undo its work: l keeps the fields read up to the missing
    // column, so a header must not be used as complete after a failure.
    EXPECT_THROW(l.Load(t.get(), dd_Pedidos, true, true), talvex::EMessageAbort);
    EXPECT_EQ(l.FNumero, QStringLiteral("2024/00001"));   // read before the failure
    l.Load(t.get(), dd_Pedidos, true, false);
    EXPECT_EQ(l.FPtjIva, 0);
    EXPECT_EQ(l.FPtjRec, 4);
    // An optional blob column missing is no error.
    EXPECT_EQ(l.Ofertas().Items_Count(), 0);
}

TEST_F(DocumentoCabeceraTest, SaveWithoutBlobsClearsTheBlobColumns)
{
    TDatos_DiarioCabecera c;
    LlenaCabecera(c);
    Guarda(c, dd_Albaranes, true);
    // Without this check the final one would prove nothing, as the columns could have been null
    // from the start.
    for (const char* col : {"PROVEEDCON", "OPTIMIZCOR", "OFERTAS"})
        EXPECT_FALSE(EsNulo(Cabecera(dd_Albaranes), col)) << col;
    Cabecera(dd_Albaranes)->Edit();
    // c still holds its supplier conditions, optimisation and offers; it is the false flag, not an
    // empty object, that sets the columns to null.
    c.Save(Cabecera(dd_Albaranes), dd_Albaranes, false);
    Cabecera(dd_Albaranes)->Post();
    for (const char* col : {"PROVEEDCON", "OPTIMIZCOR", "OFERTAS"})
        EXPECT_TRUE(EsNulo(Cabecera(dd_Albaranes), col)) << col;
}

// Level 9 always fails: a document stored with it reads as level 8, so that
// it can still be calculated.
TEST_F(DocumentoCabeceraTest, AStoredLevelNineReadsAsEight)
{
    TDatos_DiarioCabecera c;
    LlenaCabecera(c);
    c.FDptOptNiv = 9;
    Guarda(c, dd_Pedidos, true);
    // Both kinds of load must lower the level, and both places that hold it must agree: the header
    // field and the optimisation object.
    for (bool estricta : {false, true}) {
        TDatos_DiarioCabecera l;
        l.Load(Cabecera(dd_Pedidos), dd_Pedidos, true, estricta);
        EXPECT_EQ(l.FDptOptNiv, 8);
        EXPECT_EQ(l.OptimizCor().Nivel(), 8);
    }
}

// A partial save writes exactly its groups: every other column keeps what
// the full save before it stored.
TEST_F(DocumentoCabeceraTest, SaveParcialWritesExactlyTheChosenGroups)
{
    // Each group alone, then all together, then none; the last case must leave the record exactly
    // as the full save wrote it.
    const struct {
        bool Costes, Importes, Optimizacion, OkCalc;
    } casos[] = {{true, false, false, false}, {false, true, false, false}, {false, false, true, false},
                 {false, false, false, true}, {true, true, true, true},     {false, false, false, false}};
    // The two journals differ most in what they store: invoices have no blob columns and no
    // FOkCalc, so there a partial save must manage with groups whose columns do not exist.
    for (TDatosDiario d : {dd_Presupuestos, dd_Facturas}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(testing::Message() << int(d) << ": " << k.Costes << k.Importes << k.Optimizacion
                                            << k.OkCalc);
            TDatos_DiarioCabecera a, b;
            LlenaCabecera(a);
            LlenaCabecera(b, 1000);   // every value different
            // base does not change flags, so this one is set apart by hand: a stores true and b
            // would write false.
            b.FOkCalc = false;
            // Emptied so that a partial save that wrote the supplier conditions would show up as 0
            // items instead of the 1 that a stored.
            b.ProveedCon().Clear();
            Guarda(a, d);
            Cabecera(d)->Edit();
            b.SaveParcial(Cabecera(d), d, k.Costes, k.Importes, k.Optimizacion, k.OkCalc);
            Cabecera(d)->Post();

            // Starts from what the full save stored and takes b's values only for the groups
            // chosen, so a column written outside its group makes the comparison fail.
            Campos esperado = CamposDe(a);
            if (k.Costes) {
                esperado.FTotCosCat = b.FTotCosCat;
                esperado.FTotCos = b.FTotCos;
            }
            if (k.Importes) {
                esperado.FTotImpCat = b.FTotImpCat;
                esperado.FTotDtoOCat = b.FTotDtoOCat;
                esperado.FTotDtoVCat = b.FTotDtoVCat;
                esperado.FTotImp = b.FTotImp;
                esperado.FTotDtoO = b.FTotDtoO;
                esperado.FTotDtoV = b.FTotDtoV;
                esperado.FTotImpCDto = b.FTotImpCDto;
                esperado.FTotImpCIva = b.FTotImpCIva;
            }
            if (k.OkCalc)
                esperado.FOkCalc = false;
            TDatos_DiarioCabecera l;
            l.Load(Cabecera(d), d, true, false);
            // The journal's defaults are applied last, after the groups: for invoices FOkCalc is
            // expected false whatever was chosen, as there is no column to read it from.
            EXPECT_TRUE(CamposDe(l) == SegunDiario(esperado, d));
            if (d != dd_Facturas) {
                EXPECT_EQ(l.ProveedCon().Items_Count(), 1);   // never written partially
                // The bars and the offers belong to the same group, so both must come from the
                // same header.
                const TDatos_DiarioCabecera& fuente = k.Optimizacion ? b : a;
                EXPECT_EQ(BarrasDe(l), BarrasDe(fuente));
                EXPECT_EQ(PrimerPack(l), PrimerPack(fuente));
            }
        }
    }
}

TEST_F(DocumentoCabeceraTest, ClearAndClearParcial)
{
    TDatos_DiarioCabecera c;
    LlenaCabecera(c);
    // The flags follow the order of SaveParcial: costs, amounts, optimisation, calculated mark.
    // This call clears the amounts alone, and the checks after it make sure that the other groups
    // stay.
    c.ClearParcial(false, true, false, false);
    // The amount paid is not one of the calculated amounts, so neither partial clear touches it;
    // only Clear sets it to 0.
    EXPECT_EQ(c.FImpPagado, 700.5);
    EXPECT_EQ(c.FTotCos, 999.999);
    EXPECT_EQ(c.FTotCosCat[catPer], 102.001);
    EXPECT_EQ(c.FTotImpCat, TDatos_DiarioCabecera::TCategorias{});
    EXPECT_EQ(c.FTotDtoVCat[catNoC], 0);
    EXPECT_EQ(c.FTotImpCIva, 0);
    EXPECT_TRUE(c.FOkCalc);
    EXPECT_EQ(c.Ofertas().Items_Count(), 1);

    // The opposite choice: everything but the amounts, which the first call already cleared.
    c.ClearParcial(true, false, true, true);
    EXPECT_EQ(c.FTotCos, 0);
    EXPECT_EQ(c.FTotCosCat, TDatos_DiarioCabecera::TCategorias{});
    EXPECT_FALSE(c.FOkCalc);
    EXPECT_EQ(c.Ofertas().Items_Count(), 0);
    EXPECT_TRUE(SinOptimizacion(c));
    EXPECT_EQ(c.ProveedCon().Items_Count(), 1);   // not part of the optimisation group
    EXPECT_EQ(c.FImpPagado, 700.5);

    // Given a journal, as a load does, to show that Clear resets this as well.
    c.FDiario = dd_Pedidos;
    c.Clear();
    EXPECT_EQ(c.FDiario, dd_Unknow);
    // Clear leaves working defaults in the modes, not unknown values. They are the same ones that
    // SegunDiario expects for missing columns, so the two lists must change together.
    EXPECT_EQ(c.FPtjBenQue, dpbqUnico);
    EXPECT_EQ(c.FPtjDtoQueC, dpdqcSinDescuento);
    EXPECT_EQ(c.FDptPerTip, ddpqPorcentajeFijo);
    EXPECT_EQ(c.FDptOfeTip, ddoqNoIncluir);
    EXPECT_EQ(c.FManoQue, dmodEnCabecera);
    EXPECT_EQ(c.FManoQSeE, dmocPorHora);
    EXPECT_EQ(c.FPrioridad, dpdMedia);
    EXPECT_EQ(c.FEstado, dedNoValido);
    EXPECT_EQ(c.PtjBen(ptjOfe, 2), 0);
    EXPECT_EQ(c.FImpPagado, 0);
    EXPECT_TRUE(c.FNumero.isEmpty());
    // The supplier conditions survived both partial clears and go only with the full one.
    EXPECT_EQ(c.ProveedCon().Items_Count(), 0);
}
