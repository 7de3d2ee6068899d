/*
 * Checks how a document line is saved to and loaded from the line tables of the journals, and how
 * misfit values are refused. Most tests fill a line with distinctive values, append, save and post
 * it, then load the same record into a second line and compare. The expected result is derived
 * from the saved line by resetting the fields whose columns that journal lacks. The structure,
 * concepts and materials blobs are checked apart from the plain fields, because whether they are
 * written or read depends on the line kind, the strict flag and the blobs flag. The last tests
 * write oversized figures and texts and look at the wording of the refusal.
 */
#include "documents/Documento_Linea.h"

#include "DocumentoRegistrosTestSupport.h"
#include "TestMessages.h"
#include "structure/Estructura.h"
#include "documents/Documento_Columnas.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"

#include <QRegularExpression>

#include <cmath>

using namespace talvex;
using namespace talvex::Datos;
using namespace talvex::Documento;
using documentostest::DiariosTest;
using documentostest::kDiarios;

namespace {

using CamposLin = TDatos_DiarioLinea_Campos;

// Every field distinct and away from both its Clear default and its
// missing-column default, at the precision the columns keep.
void LlenaLinea(TDatos_DiarioLinea& l, double base = 0)
{
    // The identifying and structural fields do not depend on base. Only costs, labour, discounts,
    // totals, sub-finishes and the codes inside the blobs shift with it, so two lines with
    // different bases still look like the same document line.
    l.FNumero = QStringLiteral("2024/00017");
    l.FVersion = 2;
    l.FLinea = 12;
    l.FDescripcio = QStringLiteral("Ventana de dos hojas\ncon persiana");
    l.FDescripCop = QStringLiteral("Ventana de dos hojas");
    l.FVieneDeNum = QStringLiteral("2024/00003");
    l.FVieneDeVer = 4;
    l.FVieneDeLin = 7;
    l.FTipo = dtlNormal;
    l.FReferencia = QStringLiteral("V-1");
    l.FSerie = QStringLiteral("S70");
    l.FEstructu = QStringLiteral("VENT2H");
    l.FConcepCodi = QStringLiteral("TRAN");
    l.FConcepReag = QStringLiteral("REA");
    l.FConcepCost = base + 12.3456;
    l.FConcepFija = true;
    l.FAncho = 1200;
    l.FAlto = 1350;
    l.FSepVano = 15;
    l.FVidrio = QStringLiteral("4/16/4");
    l.FVidrioCant = devcBiselados;
    l.FVidrioInte = true;
    l.FVidrioInc = 12;
    l.FPanelInc = 9;
    l.FJunquillos = dejCurvoGrapa45;
    l.FSellado = desGoma;                     // the missing default is desSilicona
    l.FAnguJuntaC = dejcSinAngulo;
    l.FPuertaCerr = dece_SinCerradura;
    l.FCanal16 = dec16_IncluirDePletina;
    l.FCalidad = deca_Alta;
    l.FMicroventi = false;                    // against FVidrioInte: each from its own field
    // With base 0 the sub-finishes run from SUB0 to SUB7 and with base 100 from SUB100 to SUB107,
    // while the finishes stay A0 to A7 for either.
    for (size_t i = 0; i < 8; ++i) {
        l.FAcab[i] = QStringLiteral("A%1").arg(i);
        l.FSubAca[i] = QStringLiteral("SUB%1").arg(i + int(base));
    }
    // The offsets 1.25, 20.125 and 3.125 keep the three labour arrays apart, so a value loaded
    // into the wrong array or the wrong slot makes the comparison fail. The fractions are exact in
    // binary, which lets the tests compare with plain equality.
    for (size_t i = 0; i < 6; ++i) {
        l.FManoH[i] = base + 1.25 + double(i);
        l.FManoC[i] = base + 20.125 + double(i);
    }
    for (size_t i = 0; i < 3; ++i)
        l.FManoM[i] = base + 3.125 + double(i);
    l.FManoQSeE = dmolExceptoAbajo;
    l.FManoQRec = dmolExceptoAbajo;
    l.FManoCOpe = QStringLiteral("OP2");
    l.FCantidad = 3.5;
    l.FCantidadSe = 1.25;
    l.FPtjDtoQueL = dpdqlVariosVisibles;
    // Each key gets two different percentages. With base 0 the first key holds 1.25 and 40.5 and
    // the second 2.25 and 41.5, so swapping the pair or shifting the key shows up.
    for (size_t k = 0; k < l.FPtjDto.size(); ++k)
        l.FPtjDto[k] = {base + 1 + double(k) + 0.25, base + 40 + double(k) + 0.5};
    // Costs start at 100, amounts at 200 and discounts at 300, with thousandths 1, 2 and 3. A
    // total read from a neighbouring category or from another group therefore cannot match by
    // chance.
    for (TCategoria c : CategoriasCoste())
        l.FTotCosCat[size_t(c)] = base + 100 + int(c) + 0.001;
    l.FTotCos = base + 999.5;
    for (TCategoria c : CategoriasImporte()) {
        l.FTotImpCat[size_t(c)] = base + 200 + int(c) + 0.002;
        l.FTotDtoCat[size_t(c)] = base + 300 + int(c) + 0.003;
    }
    l.FTotImp = base + 2000.25;
    l.FTotDto = base + 3000.125;
    l.FTotImpCDto = base + 4000.75;
    l.FFijado = true;
    l.FNoCalcular = true;
    l.FOkCalc = true;
    l.FNotas = QStringLiteral("Notas");
    // The codes in the three blobs carry the base: S0, C0 and M0 by default, S100, C100 and M100
    // for base 100. Tests recognise from them whose blob ended up in the record.
    l.Estructura().SetSerie(QStringLiteral("S%1").arg(base));
    l.Conceptos().Items_Add(1, QStringLiteral("C%1").arg(base), QStringLiteral("Transporte"), 2, QString(), 0,
                            false);
    l.MateriAdds().Items_Add(1, dmetAccesorio, false, QStringLiteral("M%1").arg(base), dptaNormal, 3, 0, 0);
}

// What a lenient load gives back for a journal whose line table lacks some
// columns: their defaults for a missing column.
CamposLin SegunDiarioLin(CamposLin l, TDatosDiario d)
{
    // The parameter is a copy, so the caller's fields stay as they were. Each condition names the
    // journals that do have the column; a journal outside it must read the default instead of the
    // saved value.
    if (d != dd_Presupuestos)
        l.FVersion = 0;
    if (d == dd_Presupuestos)
        l.FVieneDeNum.clear();
    if (d != dd_Pedidos)
        l.FVieneDeVer = 0;
    // Orders and delivery notes both keep the source line number, but only orders keep the source
    // version, which is why the two conditions differ.
    if (d != dd_Pedidos && d != dd_Albaranes)
        l.FVieneDeLin = 0;
    if (d != dd_Presupuestos && d != dd_Pedidos)
        l.FCantidadSe = 0;
    // Invoices lack the largest set of columns. The values given here are those a lenient load
    // uses for an absent column, and for FSellado that differs from what Clear sets.
    if (d == dd_Facturas) {
        l.FEstructu.clear();
        l.FConcepCodi.clear();
        l.FConcepReag.clear();
        l.FConcepCost = 0;
        l.FConcepFija = false;
        l.FSepVano = 0;
        l.FVidrioCant = devcNormales;
        l.FVidrioInte = l.FMicroventi = false;
        l.FVidrioInc = l.FPanelInc = 0;
        l.FJunquillos = dejRectoCliparH0V90;
        l.FSellado = desSilicona;
        l.FAnguJuntaC = dejcConAngulo;
        l.FPuertaCerr = dece_ConCerradura;
        l.FCanal16 = dec16_IncluirDeAtornillar;
        l.FCalidad = deca_Normal;
        l.FManoCOpe.clear();
        l.FManoC = {};
        l.FFijado = l.FOkCalc = false;
    }
    return l;
}

// The cast keeps just the base part of the line, so an equality test on the result compares the
// plain fields and leaves the blob objects out. Those need their own checks.
CamposLin CamposDeLin(const TDatos_DiarioLinea& l) { return static_cast<const CamposLin&>(l); }

// The codes of the first concept and extra material; empty without items.
QString PrimerConcepto(const TDatos_DiarioLinea& l)
{
    // The count is tested first so that a line without concepts gives an empty code instead of
    // asking for item 0 of an empty list.
    return l.Conceptos().Items_Count() ? l.Conceptos().Items_Get(0)->Codigo : QString();
}
QString PrimerMaterial(const TDatos_DiarioLinea& l)
{
    return l.MateriAdds().Items_Count() ? l.MateriAdds().Items_Get(0)->Codigo : QString();
}

// One flag per blob column, true when a line of the given kind is expected to store it and a
// strict load to read it.
struct BlobsEsperados {
    bool Estructura, Conceptos, MateriAdds;
};

// The rule the save and the strict load must share: a normal line has all three blobs, a materials
// line has concepts and materials but no structure, and the remaining kinds have none.
BlobsEsperados BlobsDeTipo(TDatosTipoLinea t)
{
    return {t == dtlNormal, t == dtlNormal || t == dtlMateriales, t == dtlNormal || t == dtlMateriales};
}

// A kind added to the enumeration has to be added here too, or the blob test will not go through
// it.
const TDatosTipoLinea kTipos[] = {dtlNormal, dtlConcepto, dtlMateriales, dtlDespunte, dtlOfertas};

} // namespace

// Adds the append, save and post sequence to the shared journal fixture. The tests load straight
// from the same dataset afterwards, so they rely on the record just posted still being the current
// one.
class DocumentoLineaTest : public DiariosTest {
protected:
    // The order matters: Save writes into the record being edited, so Append has to open one first
    // and Post has to store it before a load can read it back.
    void Guarda(TDatos_DiarioLinea& l, TDatosDiario d, bool blobs = true)
    {
        Lineas(d)->Append();
        l.Save(Lineas(d), d, blobs);
        Lineas(d)->Post();
    }
};

TEST_F(DocumentoLineaTest, EveryJournalRoundTripsItsOwnColumnsAndBlobs)
{
    // One pass per journal, because each line table has its own set of columns and the expected
    // fields change with it.
    for (TDatosDiario d : kDiarios) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioLinea l;
        LlenaLinea(l);
        Guarda(l, d);

        TDatos_DiarioLinea r;
        // The four flags after the journal are: read the blobs, be strict about columns and line
        // kinds, labour belongs to the lines, discounts belong to the lines. This load is lenient,
        // so both last flags can be false without losing values.
        r.Load(Lineas(d), d, true, false, false, false);
        EXPECT_TRUE(CamposDeLin(r) == SegunDiarioLin(CamposDeLin(l), d));
        EXPECT_EQ(r.FDiario, d);
        // Every line table, invoices included, keeps the three blobs.
        EXPECT_EQ(r.Estructura().SaveToBytes(), l.Estructura().SaveToBytes());
        EXPECT_EQ(PrimerConcepto(r), QStringLiteral("C0"));
        EXPECT_EQ(PrimerMaterial(r), QStringLiteral("M0"));
        // A strict load raises when a column is missing, so this shows that the table of each
        // journal has the columns the strict rules ask of that journal.
        EXPECT_NO_THROW(r.Load(Lineas(d), d, true, true, true, true));
    }
}

// An invoice line read leniently: the structure options it lacks take the
// defaults of a missing column, not those of Clear.
TEST_F(DocumentoLineaTest, InvoiceLineReadsMissingOptionsWithTheirColumnDefaults)
{
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    Guarda(l, dd_Facturas);
    TDatos_DiarioLinea r;
    // Blobs are skipped and the load is lenient; a strict one would follow other rules for what it
    // keeps.
    r.Load(Lineas(dd_Facturas), dd_Facturas, false, false, true, true);
    EXPECT_EQ(r.FSellado, desSilicona);
    EXPECT_EQ(r.FCanal16, dec16_IncluirDeAtornillar);
    EXPECT_EQ(r.FJunquillos, dejRectoCliparH0V90);
    // Invoices do keep the number of the source document, so it survives while the version and
    // line beside it fall to 0.
    EXPECT_EQ(r.FVieneDeNum, QStringLiteral("2024/00003"));
    EXPECT_EQ(r.FVieneDeVer, 0);
    EXPECT_EQ(r.FVieneDeLin, 0);
    // Clear sets desGoma, whereas the missing column gave desSilicona a few lines above. Merging
    // the two sets of defaults would break one of these checks.
    r.Clear();
    EXPECT_EQ(r.FSellado, desGoma);
    EXPECT_EQ(r.FCantidad, 0);
}

TEST_F(DocumentoLineaTest, StrictLoadKeepsLabourAndDiscountsOnlyWhenTheHeaderLeavesThemToTheLines)
{
    // Guardado is the discount mode written and Leido the one a strict load must return. Uni and
    // Cat say whether the single percentage or those per category must survive. A single mode
    // keeps only the first, a multiple mode only the second, and without discounts in the lines
    // the mode falls back to dpdqlSinDescuento and both are dropped.
    const struct {
        bool ManoEnLineas, DctoEnLineas;
        TDatosPtjDescuento_QueLin Guardado, Leido;
        bool Uni, Cat;
    } casos[] = {
        {false, false, dpdqlVariosVisibles, dpdqlSinDescuento, false, false},
        {true, false, dpdqlUnicoOculto, dpdqlSinDescuento, false, false},
        {false, true, dpdqlUnicoOculto, dpdqlUnicoOculto, true, false},
        {false, true, dpdqlUnicoVisible, dpdqlUnicoVisible, true, false},
        {true, true, dpdqlVariosOcultos, dpdqlVariosOcultos, false, true},
        {true, true, dpdqlVariosVisibles, dpdqlVariosVisibles, false, true},
        {true, true, dpdqlSinDescuento, dpdqlSinDescuento, false, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.ManoEnLineas << k.DctoEnLineas << " " << int(k.Guardado));
        TDatos_DiarioLinea l;
        LlenaLinea(l);
        l.FPtjDtoQueL = k.Guardado;
        // The whole line is stored in each case, with all its percentages, so whatever is absent
        // afterwards was dropped by the load and not by the save.
        Guarda(l, dd_Pedidos);
        TDatos_DiarioLinea r;
        r.Load(Lineas(dd_Pedidos), dd_Pedidos, false, true, k.ManoEnLineas, k.DctoEnLineas);
        EXPECT_EQ(r.FPtjDtoQueL, k.Leido);
        // In the third case, single hidden discount with discounts in the lines, the ptjUni pair
        // comes back as 1.25 and 40.5 and the percentages of the other keys come back as 0.
        for (TClavePtj p : ClavesDescuento()) {
            const bool guardado = p == ptjUni ? k.Uni : k.Cat;
            EXPECT_EQ(r.PtjDto(p, 1), guardado ? l.PtjDto(p, 1) : 0) << ClavePtj_Clave(p).toStdString();
            EXPECT_EQ(r.PtjDto(p, 2), guardado ? l.PtjDto(p, 2) : 0) << ClavePtj_Clave(p).toStdString();
        }
        // The operator code and the FManoC values are dropped when the header keeps labour for
        // itself.
        EXPECT_EQ(r.FManoCOpe, k.ManoEnLineas ? l.FManoCOpe : QString());
        EXPECT_EQ(r.FManoC, k.ManoEnLineas ? l.FManoC : decltype(l.FManoC){});
        EXPECT_EQ(r.FManoH, l.FManoH);   // hours are the line's own in any case

        // A lenient load keeps every value whatever the flags say.
        r.Load(Lineas(dd_Pedidos), dd_Pedidos, false, false, k.ManoEnLineas, k.DctoEnLineas);
        EXPECT_TRUE(CamposDeLin(r) == SegunDiarioLin(CamposDeLin(l), dd_Pedidos));
    }
}

// Save writes the structure for structure lines only and the concepts and
// materials for structure and materials lines; the other columns are
// cleared. A strict load reads them by the same rule, a lenient one always.
TEST_F(DocumentoLineaTest, BlobsBelongToTheirLineKinds)
{
    for (TDatosDiario d : {dd_Presupuestos, dd_Facturas}) {
        // The three stored blobs of a structure line, to put under every kind.
        db::TDataSet* tabla = Lineas(d);
        TDatos_DiarioLinea completa;
        LlenaLinea(completa);
        Guarda(completa, d);
        const QByteArray bE = Bytes(tabla, "ESTRUCTURA"), bC = Bytes(tabla, "CONCEPTOS"),
                         bM = Bytes(tabla, "MATERIADDS");
        // With empty bytes the later comparisons for stored and cleared columns would expect the
        // same thing and prove nothing, so the test stops here.
        ASSERT_FALSE(bC.isEmpty());
        ASSERT_FALSE(bM.isEmpty());

        for (TDatosTipoLinea t : kTipos) {
            SCOPED_TRACE(testing::Message() << int(d) << " kind " << int(t));
            const BlobsEsperados e = BlobsDeTipo(t);
            tabla->Append();
            // Placeholder bytes go in before the save. If a column that should be cleared were
            // merely skipped, the word would still be there and the check would fail.
            PonBytes(tabla, "ESTRUCTURA", "antes");
            PonBytes(tabla, "CONCEPTOS", "antes");
            PonBytes(tabla, "MATERIADDS", "antes");
            PonBytes(tabla, "IMG", "imagen");
            TDatos_DiarioLinea l;
            LlenaLinea(l);
            l.FTipo = t;
            l.Save(tabla, d, true);
            tabla->Post();
            EXPECT_EQ(Bytes(tabla, "ESTRUCTURA"), e.Estructura ? l.Estructura().SaveToBytes() : QByteArray());
            // The line is filled with the same base as the complete one, so its concepts and
            // materials must give exactly the bytes captured earlier.
            EXPECT_EQ(Bytes(tabla, "CONCEPTOS"), e.Conceptos ? bC : QByteArray());
            EXPECT_EQ(Bytes(tabla, "MATERIADDS"), e.MateriAdds ? bM : QByteArray());
            EXPECT_EQ(Bytes(tabla, "IMG"), QByteArray("imagen"));   // never touched

            // Every blob present under the kind: the strict load picks by kind.
            tabla->Edit();
            PonBytes(tabla, "ESTRUCTURA", bE);
            PonBytes(tabla, "CONCEPTOS", bC);
            PonBytes(tabla, "MATERIADDS", bM);
            tabla->Post();
            TDatos_DiarioLinea r;
            r.Load(tabla, d, true, true, true, true);
            // A default structure still serialises to something, so an unread one is compared with
            // the bytes of a fresh object and not with an empty array.
            EXPECT_EQ(r.Estructura().SaveToBytes(), e.Estructura ? bE : TEstructura().SaveToBytes());
            EXPECT_EQ(PrimerConcepto(r), e.Conceptos ? QStringLiteral("C0") : QString());
            EXPECT_EQ(PrimerMaterial(r), e.MateriAdds ? QStringLiteral("M0") : QString());
            // The same record read leniently ignores the kind and takes all three blobs, even for
            // a kind that would not save any.
            r.Load(tabla, d, true, false, true, true);
            EXPECT_EQ(r.Estructura().SaveToBytes(), bE);
            EXPECT_EQ(PrimerConcepto(r), QStringLiteral("C0"));
            EXPECT_EQ(PrimerMaterial(r), QStringLiteral("M0"));
            // With the blobs flag off the three objects end up empty although the previous load
            // had filled them. Reusing a line object must not leave another load's contents
            // behind.
            r.Load(tabla, d, false, false, true, true);
            EXPECT_TRUE((r.Estructura().SaveToBytes() == TEstructura().SaveToBytes()));
            EXPECT_EQ(r.Conceptos().Items_Count(), 0);
            EXPECT_EQ(r.MateriAdds().Items_Count(), 0);
        }
    }
}

// A blob its reader refuses leaves that object empty; the load goes on.
TEST_F(DocumentoLineaTest, UnreadableBlobLeavesItsObjectEmpty)
{
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    Guarda(l, dd_Presupuestos);
    Lineas(dd_Presupuestos)->Edit();
    // Both blobs are replaced inside a record that was stored correctly, so the materials blob
    // beside them stays readable and shows that one refusal does not affect the others.
    PonBytes(Lineas(dd_Presupuestos), "CONCEPTOS", "<?xml version roto");
    PonBytes(Lineas(dd_Presupuestos), "ESTRUCTURA", "TALVEXEst roto");
    Lineas(dd_Presupuestos)->Post();
    TDatos_DiarioLinea r;
    // The load is strict, yet damaged contents do not raise as a missing column does. The object
    // stays empty and the plain fields are read.
    r.Load(Lineas(dd_Presupuestos), dd_Presupuestos, true, true, true, true);
    EXPECT_EQ(r.Conceptos().Items_Count(), 0);
    EXPECT_EQ(r.Estructura().SaveToBytes(), TEstructura().SaveToBytes());
    EXPECT_EQ(PrimerMaterial(r), QStringLiteral("M0"));
    EXPECT_EQ(r.FLinea, 12);
}

TEST_F(DocumentoLineaTest, SaveWithoutBlobsClearsAllThree)
{
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    Guarda(l, dd_Albaranes, true);
    // Makes sure there is something to clear. The line is a normal one, which would store its
    // blobs, so the nulls found at the end come from the flag and not from the kind.
    ASSERT_FALSE(EsNulo(Lineas(dd_Albaranes), "ESTRUCTURA"));
    Lineas(dd_Albaranes)->Edit();
    l.Save(Lineas(dd_Albaranes), dd_Albaranes, false);
    Lineas(dd_Albaranes)->Post();
    for (const char* col : {"ESTRUCTURA", "CONCEPTOS", "MATERIADDS"})
        EXPECT_TRUE(EsNulo(Lineas(dd_Albaranes), col)) << col;
}

TEST_F(DocumentoLineaTest, SaveParcialWritesExactlyTheChosenGroups)
{
    struct Caso {
        bool Acabados, Metros, Costes, Importes, Estructura, OkCalc;
    };
    // Each group is tried alone, then all together, then none. The single cases catch a group that
    // writes another's columns, and the last one shows that nothing changes without a flag.
    const Caso casos[] = {{true, false, false, false, false, false}, {false, true, false, false, false, false},
                          {false, false, true, false, false, false}, {false, false, false, true, false, false},
                          {false, false, false, false, true, false}, {false, false, false, false, false, true},
                          {true, true, true, true, true, true},      {false, false, false, false, false, false}};
    for (TDatosDiario d : {dd_Pedidos, dd_Facturas}) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(testing::Message() << int(d) << ": " << k.Acabados << k.Metros << k.Costes << k.Importes
                                            << k.Estructura << k.OkCalc);
            TDatos_DiarioLinea a, b;
            LlenaLinea(a);
            LlenaLinea(b, 100);   // every value different
            // Line a has FOkCalc true, so b needs false for the written flag to be visible.
            b.FOkCalc = false;
            b.FTipo = dtlMateriales;   // its kind is not written: the blobs follow b's kind
            // The complete line a is stored first and b is then written over the same record.
            // Whatever b writes outside the chosen groups would show as a difference from a.
            Guarda(a, d);
            Lineas(d)->Edit();
            b.SaveParcial(Lineas(d), d, k.Acabados, k.Metros, k.Costes, k.Importes, k.Estructura, k.OkCalc);
            Lineas(d)->Post();

            // The expected fields start as those of a and take only the chosen groups from b. With
            // costs chosen, for example, FTotCos goes from 999.5 to 1099.5 and the amounts stay at
            // their old values.
            CamposLin e = CamposDeLin(a);
            if (k.Acabados) {
                e.FAcab = b.FAcab;
                e.FSubAca = b.FSubAca;
            }
            if (k.Metros)
                e.FManoM = b.FManoM;
            if (k.Costes) {
                e.FTotCosCat = b.FTotCosCat;
                e.FTotCos = b.FTotCos;
            }
            // Amounts and discounts form a single group: writing one without the other would leave
            // FTotImpCDto out of step with the totals it sits beside.
            if (k.Importes) {
                e.FTotImpCat = b.FTotImpCat;
                e.FTotImp = b.FTotImp;
                e.FTotDtoCat = b.FTotDtoCat;
                e.FTotDto = b.FTotDto;
                e.FTotImpCDto = b.FTotImpCDto;
            }
            if (k.OkCalc)
                e.FOkCalc = false;
            TDatos_DiarioLinea r;
            r.Load(Lineas(d), d, true, false, false, false);
            // The partial result goes through the same journal rule as a full one, so for invoices
            // the calculated flag reads false whichever case is run.
            EXPECT_TRUE(CamposDeLin(r) == SegunDiarioLin(e, d));
            // A materials line clears the structure and writes its concepts
            // and materials.
            EXPECT_EQ(r.Estructura().SaveToBytes(),
                      k.Estructura ? TEstructura().SaveToBytes() : a.Estructura().SaveToBytes());
            // With the structure group chosen the code read is C100, from b; otherwise it is still
            // C0.
            EXPECT_EQ(PrimerConcepto(r), PrimerConcepto(k.Estructura ? b : a));
            EXPECT_EQ(PrimerMaterial(r), PrimerMaterial(k.Estructura ? b : a));
        }
    }
}

TEST_F(DocumentoLineaTest, MissingRequiredColumnRaisesInStrictLoadAndSave)
{
    // Copies the quotation table without four columns: one total, the line kind, the discount mode
    // and one blob.
    auto t = TablaSin(Lineas(dd_Presupuestos), {QStringLiteral("TOTDTONOC"), QStringLiteral("TIPO"),
                                                           QStringLiteral("PTJDTOQUEL"), QStringLiteral("CONCEPTOS")});
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    t->Append();
    EXPECT_THROW(l.Save(t.get(), dd_Presupuestos, true), talvex::EMessageAbort);
    // Discards the record the failed save had started to fill, so the next Append begins with a
    // fresh one.
    t->Cancel();

    t->Append();
    // The row is written field by field because Save refuses this table. It only needs values that
    // can be recognised afterwards.
    GeneralTable::TablaCampo_SetAsInteger(t.get(), QStringLiteral("LINEA"), 5);
    GeneralTable::TablaCampo_SetAsFloat(t.get(), QStringLiteral("TOTDTOOFV"), 2.5);
    t->Post();
    TDatos_DiarioLinea r;
    EXPECT_THROW(r.Load(t.get(), dd_Presupuestos, true, true, true, true), talvex::EMessageAbort);
    // Fields are filled while the load advances, so the line number is already there when the
    // missing column raises. A line whose load has raised is partly filled and must not be taken
    // as unchanged.
    EXPECT_EQ(r.FLinea, 5);
    // A stale 9 is planted so that the 0 read afterwards proves the missing column's default was
    // assigned and the field was not simply left alone.
    r.FTotDtoCat[catNoC] = 9;
    r.Load(t.get(), dd_Presupuestos, true, false, true, true);
    EXPECT_EQ(r.FTotDtoCat[catNoC], 0);
    EXPECT_EQ(r.FTotDtoCat[catOfV], 2.5);
    // Missing, the line kind and the discount mode read as 1.
    EXPECT_EQ(r.FTipo, dtlNormal);
    EXPECT_EQ(r.FPtjDtoQueL, dpdqlSinDescuento);
}

TEST_F(DocumentoLineaTest, ClearParcialResetsOnlyItsGroups)
{
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    // The first flag resets the FManoM values and leaves the hours and the cost totals as they
    // were. The other four flags are tried together further down.
    l.ClearParcial(true, false, false, false, false);
    EXPECT_EQ(l.FManoM, decltype(l.FManoM){});
    EXPECT_EQ(l.FManoH[lmEla], 1.25);
    EXPECT_EQ(l.FTotCos, 999.5);

    l.ClearParcial(false, true, true, true, true);
    EXPECT_EQ(l.FTotCos, 0);
    EXPECT_EQ(l.FTotCosCat, TDatos_DiarioLinea::TCategorias{});
    EXPECT_EQ(l.FTotImpCat, TDatos_DiarioLinea::TCategorias{});
    EXPECT_EQ(l.FTotDtoCat, TDatos_DiarioLinea::TCategorias{});
    EXPECT_EQ(l.FTotImpCDto, 0);
    EXPECT_FALSE(l.FOkCalc);
    // The 1.25 is the first percentage given to the first key with base 0.
    EXPECT_EQ(l.PtjDto(ptjUni, 1), 1.25);   // percentages are not part of any group
    EXPECT_EQ(l.Estructura().Serie(), "S0"); // the stored structure is not calculated data
}

// A structure line whose table holds ESTRUCTURA as a text memo cannot store
// its blob: the save raises rather than let the record be posted without it.
TEST_F(DocumentoLineaTest, BlobThatCannotBeWrittenRaises)
{
    auto t = std::make_unique<GeneralApollo::TApolloTable2>(QStringLiteral("Memo"));
    // The table goes into a directory of its own below the fixture's, and that directory must
    // exist before the table is created.
    QDir().mkpath(Dir.filePath(QStringLiteral("memo")));
    t->SetDatabaseName(Dir.filePath(QStringLiteral("memo")));
    t->SetTableName(QStringLiteral("MEMO"));
    // Takes the column definitions of the order lines and changes the type of ESTRUCTURA alone, so
    // nothing else can be the cause of the failure.
    QStringList defs = Lineas(dd_Pedidos)->DefsCampos();
    for (QString& def : defs)
        if (def.startsWith(QStringLiteral("ESTRUCTURA")))
            def = QStringLiteral("ESTRUCTURA; M");
    t->SetDefsCampos(defs);
    t->Crea();
    t->Abre();
    TDatos_DiarioLinea l;
    LlenaLinea(l);
    t->Append();
    EXPECT_THROW(l.Save(t.get(), dd_Pedidos, true), talvex::EMessageAbort);
    // Told by what the column keeps, not by the column.
    EXPECT_EQ(talvex_test::MessageOrSilent([&] { l.Save(t.get(), dd_Pedidos, true); }),
              QStringLiteral("No se ha podido guardar la estructura"));
    t->Cancel();
    // A concept line only clears the column.
    l.FTipo = dtlConcepto;
    t->Append();
    EXPECT_NO_THROW(l.Save(t.get(), dd_Pedidos, true));
    t->Post();
    t->Cierra();
}

// A line's units beyond what their column holds are refused naming the box
// the line editors show ("Unidades"), not the column.
TEST_F(DocumentoLineaTest, UnitsThatDoNotFitAreToldByTheirBox)
{
    for (TDatosDiario d : kDiarios) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioLinea l;
        l.FNumero = QStringLiteral("2024/00017");
        l.FLinea = 1;
        l.FTipo = dtlConcepto;
        // Eight integer digits, a figure no journal's units column is expected to take.
        l.FCantidad = 12345678;
        Lineas(d)->Append();
        const QString dicho = talvex_test::MessageOrSilent([&] { l.Save(Lineas(d), d, false); });
        // The refused record is dropped, so it is neither posted nor left open when the next
        // journal is tried.
        Lineas(d)->Cancel();
        EXPECT_TRUE(dicho.contains(QStringLiteral("«Unidades»"))) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("CANTIDAD"))) << dicho.toStdString();
    }
}

// Every numeric column a document's line or header is written to refuses a
// figure too wide for it naming what the user sees, never the column (the
// enumerations aside: their values always fit).
TEST_F(DocumentoLineaTest, EveryFigureThatDoesNotFitIsToldByWhatTheUserSees)
{
    // Numeric columns that hold an enumeration are left out of the loop. A new enumeration column
    // has to be listed here, or the test will demand a caption for it.
    static const QStringList kEnumeraciones = {
        QStringLiteral("TIPO"),       QStringLiteral("VIDRIOCANT"), QStringLiteral("JUNQUILLOS"),
        QStringLiteral("SELLADO"),    QStringLiteral("ANGUJUNTAC"), QStringLiteral("PUERTACERR"),
        QStringLiteral("CANAL16"),    QStringLiteral("CALIDAD"),    QStringLiteral("MANOQSEE"),
        QStringLiteral("MANOQREC"),   QStringLiteral("MANOQSEI"),   QStringLiteral("MANOQUE"),
        QStringLiteral("PTJDTOQUEL"), QStringLiteral("PTJBENQUE"),  QStringLiteral("PTJDTOQUEC"),
        QStringLiteral("DPTPERTIP"),  QStringLiteral("DPTOFETIP"),  QStringLiteral("PRIORIDAD"),
        QStringLiteral("ESTADO")};
    const QRegularExpression nombrado(QStringLiteral("«[^»]+»"));
    // Counts the columns really tried. Without the check at the end, a filter that skipped every
    // field would let the test pass.
    int vistas = 0;
    for (TDatosDiario d : kDiarios)
        for (db::TDataSet* t : {Lineas(d), Cabecera(d)}) {
            SCOPED_TRACE(t->Name().toStdString());
            t->Append();
            DocumentoColumnas::TEscritor escritor(t, -1);
            for (int i = 0; i < t->FieldCount(); ++i) {
                db::TField* f = t->Fields(i);
                const db::TFieldType tipo = f->DataType();
                if (f->Calculated() || f->Width() <= 0 || kEnumeraciones.contains(f->FieldName()) ||
                    (tipo != db::ftFloat && tipo != db::ftInteger && tipo != db::ftSmallint &&
                     tipo != db::ftLargeint && tipo != db::ftWord))
                    continue;
                ++vistas;
                // Ten to the power of the width has one digit more than the column holds: width 5
                // gives 100000, which has six.
                const double grande = std::pow(10.0, f->Width());
                const QString dicho = talvex_test::MessageOrSilent([&] {
                    // Width 9 gives 1,000,000,000, which still fits a 32-bit int, but width 10
                    // would overflow it. From there on, and for columns with decimals, the figure
                    // is written as a double.
                    if (f->Decimals() > 0 || f->Width() >= 10)
                        escritor.Doble(f->FieldName(), DocumentoColumnas::tbTodas, grande);
                    else
                        escritor.Entero(f->FieldName(), DocumentoColumnas::tbTodas, int(grande));
                });
                EXPECT_TRUE(nombrado.match(dicho).hasMatch()) << f->FieldName().toStdString() << ": " << dicho.toStdString();
                // Only the column name between the quotation marks counts as a failure here, so a
                // caption may contain the same word as part of a longer text.
                EXPECT_FALSE(dicho.contains(u'«' + f->FieldName() + u'»'))
                    << f->FieldName().toStdString() << ": " << dicho.toStdString();
            }
            t->Cancel();
        }
    EXPECT_GT(vistas, 100);
}


// Every text column a document's line or header is written to refuses a
// text one character longer than it holds naming the box the user types it
// in, never the column (as the conversion, the copy and the invoicing write
// what they took from elsewhere).
TEST_F(DocumentoLineaTest, EveryTextThatDoesNotFitIsToldByWhatTheUserSees)
{
    const QRegularExpression nombrado(QStringLiteral("«[^»]+»"));
    int vistas = 0;
    for (TDatosDiario d : kDiarios)
        for (db::TDataSet* t : {Lineas(d), Cabecera(d)}) {
            SCOPED_TRACE(t->Name().toStdString());
            t->Append();
            DocumentoColumnas::TEscritor escritor(t, -1);
            for (int i = 0; i < t->FieldCount(); ++i) {
                db::TField* f = t->Fields(i);
                if (f->Calculated() || f->DataType() != db::ftString || f->Size() <= 0)
                    continue;
                ++vistas;
                // One character over the limit is the smallest text that must be refused. Together
                // with the text of exactly Size characters written below, it pins both sides of
                // the boundary.
                const QString dicho = talvex_test::MessageOrSilent(
                    [&] { escritor.Texto(f->FieldName(), DocumentoColumnas::tbTodas, QString(f->Size() + 1, u'X')); });
                EXPECT_TRUE(nombrado.match(dicho).hasMatch()) << f->FieldName().toStdString() << ": " << dicho.toStdString();
                EXPECT_FALSE(dicho.contains(f->FieldName())) << f->FieldName().toStdString() << ": " << dicho.toStdString();
                // What fits is written as it is.
                const QString cabe(f->Size(), u'Y');
                EXPECT_NO_THROW(escritor.Texto(f->FieldName(), DocumentoColumnas::tbTodas, cabe));
                EXPECT_EQ(f->AsString(), cabe);
            }
            t->Cancel();
        }
    EXPECT_GT(vistas, 60);
    // A line saved with a reference taken from elsewhere, as a conversion
    // saves it.
    for (TDatosDiario d : kDiarios) {
        SCOPED_TRACE(int(d));
        TDatos_DiarioLinea l;
        l.FNumero = QStringLiteral("2024/00017");
        l.FLinea = 1;
        l.FTipo = dtlConcepto;
        // One character more than the 20 the message announces.
        l.FReferencia = QString(21, u'R');
        Lineas(d)->Append();
        EXPECT_EQ(talvex_test::MessageOrSilent([&] { l.Save(Lineas(d), d, false); }),
                  QStringLiteral("«Referen.obra» admite como mucho 20 caracteres."));
        Lineas(d)->Cancel();
    }
}
