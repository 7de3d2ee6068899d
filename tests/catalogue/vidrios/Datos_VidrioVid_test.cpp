// The glass record: round trip of the current form, the two older forms,
// foreign and damaged records, what the writer refuses, the blob field and
// the table row, and the inheritance from a family.
#include "catalogue/vidrios/Datos_VidrioVid.h"

#include "VidriosTestSupport.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace vidriostest;

namespace {

// A glass with a distinct value in every field.
void rellena(TDatos_VidrioVid& v)
{
    // Other tests repeat these literals: BlobFieldAndTableRow compares the code, family, total
    // thickness and last-change stamp with the table columns, and the family test expects the
    // code, family and notes. A value changed here has to be changed there too.
    v.SetCodigo("VID-1");
    v.SetNombre("Climalit 4/16/4 baja emisión");
    v.SetFamilia("DOBLE");
    v.SetProveedor("000000012");
    v.SetReagrupamiento("VI");
    v.SetEspesorTotal(24);
    v.SetEspesorVidrio(8);
    v.SetPeso(20.5);
    v.SetTransmitancia(1.1);
    v.SetCoste_M2(31.25);
    v.SetCoste_M2_Minimo(0.5);
    v.SetCoste_M2_MultiplosHor(0.06);
    v.SetCoste_M2_MultiplosVer(0.03);
    v.SetCoste_RecargoEnergetico(0.12);
    v.SetCoste_M_Pulido(2.5);
    v.SetCoste_M_Biselado(3.5);
    v.SetCoste_M_Intercalario(1.75);
    v.SetCoste_M_IntercalarioUds(2);
    // The five step tables get 2, 1, 1, 1 and 2 steps with different contents, so a table read
    // into another one's place shows up in the comparison.
    v.Coste_Tramos_M2_M2_Add(2, 10, true);
    v.Coste_Tramos_M2_M2_Add(4, 5, true);
    v.Coste_Tramos_M2_M_Add(2.5, 12, false);
    v.Coste_Tramos_M_Pulido_Add(6, 1, false);
    v.Coste_Tramos_M_Biselado_Add(6, 2, true);
    // Both steps have threshold 8, so the round trip also checks that equal thresholds keep their
    // order, value 3 before value 4.
    v.Coste_Tramos_M_Intercalario_Add(8, 3, false);
    v.Coste_Tramos_M_Intercalario_Add(8, 4, false);
    v.SetObservaciones("observación");
    // The accented letters and the CR LF pair have to come back from the stored form unchanged.
    v.SetNotas("línea 1\r\nlínea 2");
    v.SetUltUsuario("ANA");
    v.SetUltCuando("20240305101112");
}

// Compares with EXPECT, not ASSERT, so one run reports every field that differs. Doubles are
// compared exactly, because storing must not alter them. Ok() is left out on purpose: a glass
// filled by setters is not Ok while the same glass read from bytes is.
void esperaIguales(const TDatos_VidrioVid& a, const TDatos_VidrioVid& b)
{
    EXPECT_EQ(a.Codigo(), b.Codigo());
    EXPECT_EQ(a.Nombre(), b.Nombre());
    EXPECT_EQ(a.Familia(), b.Familia());
// The two field lists expand to one comparison per entry, so a field added to a list is compared
// here without an edit. #Nombre puts the field's name in the failure message. Fields outside the
// lists, such as the code and the texts, need their own line.
#define TALVEX_TEST_IGUAL(Tipo, Nombre) EXPECT_EQ(a.Nombre(), b.Nombre()) << #Nombre;
#define TALVEX_TEST_IGUAL_COSTE(Nombre) TALVEX_TEST_IGUAL(double, Nombre)
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_TEST_IGUAL)
    TALVEX_VIDRIO_COSTES(TALVEX_TEST_IGUAL_COSTE)
#undef TALVEX_TEST_IGUAL
#undef TALVEX_TEST_IGUAL_COSTE
    for (int t = 0; t < kVidrioTramos; ++t)
        EXPECT_EQ(a.Tramos(TDatos_Vidrio_Tramo(t)), b.Tramos(TDatos_Vidrio_Tramo(t))) << t;
    EXPECT_EQ(a.Observaciones(), b.Observaciones());
    EXPECT_EQ(a.Notas(), b.Notas());
    EXPECT_EQ(a.UltUsuario(), b.UltUsuario());
    EXPECT_EQ(a.UltCuando(), b.UltCuando());
}

// The glass is returned whether or not the bytes could be read; callers tell the two cases apart
// with Ok().
TDatos_VidrioVid leido(const QByteArray& bytes)
{
    TDatos_VidrioVid v;
    rellena(v); // loading must clear first
    v.LoadFrom_Bytes(bytes);
    return v;
}

// Since leido fills its glass before loading, equality with a new object shows that a refused
// record wipes the earlier values and does not just turn Ok() off.
void esperaVacio(const TDatos_VidrioVid& v)
{
    EXPECT_FALSE(v.Ok());
    esperaIguales(v, TDatos_VidrioVid());
}

} // namespace

TEST(VidrioVid, WrittenRecordReadsBackEqual)
{
    // leido starts from these same values, so equality alone would also hold if loading did
    // nothing. The Ok() check on r is what proves that the bytes were read.
    TDatos_VidrioVid v;
    rellena(v);
    QByteArray bytes;
    ASSERT_TRUE(v.SaveTo_Bytes(bytes));
    const TDatos_VidrioVid r = leido(bytes);
    EXPECT_TRUE(r.Ok());
    esperaIguales(r, v);
    EXPECT_FALSE(v.Ok()); // only a read record is Ok
}

TEST(VidrioVid, VersionTwoStepsTakeThePercentageElseTheAmount)
{
    // Each old step is threshold, percentage, amount. {2, 0, 12} has no percentage and becomes an
    // amount of 12; {3, 5, 12} has both and becomes 5 %, its amount dropped; {1, 0, 0} has neither
    // and stays as an amount of 0. Four lists are given, and the fifth table, M_Intercalario, must
    // read as empty.
    const TDatos_VidrioVid v = leido(VidrioV2({std::vector<Antiguo>{{2, 0, 12}, {3, 5, 12}, {1, 0, 0}},
                                               std::vector<Antiguo>{{1.5, 7, 0}},
                                               std::vector<Antiguo>{},
                                               std::vector<Antiguo>{{6, 0, 4}}}));
    ASSERT_TRUE(v.Ok());
    // Every old step kept, in stored order.
    EXPECT_EQ(v.Tramos(vtr_M2_M2),
              (TDatos_Vidrio_CosteTramo_Etos{{2, 12, false}, {3, 5, true}, {1, 0, false}}));
    EXPECT_EQ(v.Tramos(vtr_M2_M), (TDatos_Vidrio_CosteTramo_Etos{{1.5, 7, true}}));
    EXPECT_TRUE(v.Tramos(vtr_M_Pulido).empty());
    EXPECT_EQ(v.Tramos(vtr_M_Biselado), (TDatos_Vidrio_CosteTramo_Etos{{6, 4, false}}));
    EXPECT_TRUE(v.Tramos(vtr_M_Intercalario).empty());
    // The costs in their old order.
    EXPECT_EQ(v.Coste_RecargoEnergetico(), 0.25);
    // These numbers belong to the record VidrioV2 builds. rellena had left 31.25 here, so that
    // value would mean the load had not replaced it.
    EXPECT_EQ(v.Coste_M2(), 30);
    EXPECT_EQ(v.Coste_M2_Minimo(), 0.5);
    EXPECT_EQ(v.Coste_M2_MultiplosHor(), 0.1);
    EXPECT_EQ(v.Coste_M2_MultiplosVer(), 0.2);
    EXPECT_EQ(v.Coste_M_Pulido(), 3);
    EXPECT_EQ(v.Coste_M_Biselado(), 4);
    // rellena had set 1.75 and 2 in these two costs; the zeros show that neither survives the
    // load.
    EXPECT_EQ(v.Coste_M_Intercalario(), 0);
    EXPECT_EQ(v.Coste_M_IntercalarioUds(), 0);
    // The common fields and closing texts.
    EXPECT_EQ(v.Codigo(), "V1");
    EXPECT_EQ(v.Familia(), "FAM");
    EXPECT_EQ(v.EspesorTotal(), 24);
    EXPECT_EQ(v.Peso(), 10.5);
    EXPECT_EQ(v.Notas(), "notas\r\nde dos líneas");
    EXPECT_EQ(v.UltCuando(), "20240102030405");
}

TEST(VidrioVid, VersionOnePairsAndTheSameMultipleBothWays)
{
    // The pairs are threshold and percentage. {2, 10} becomes a 10 % step, {0, 0} is no step at
    // all, and {4, 0} is kept as an amount of 0, because a step counts as a percentage only when
    // its percentage is not zero.
    const TDatos_VidrioVid v =
        leido(VidrioV1(false, CincoPares({{2, 10}, {0, 0}, {4, 0}}), CincoPares({{1, 3}}), CincoPares({{9, 9}})));
    ASSERT_TRUE(v.Ok());
    // A pair with a threshold or a percentage is a step; the third table is dropped.
    EXPECT_EQ(v.Tramos(vtr_M2_M2), (TDatos_Vidrio_CosteTramo_Etos{{2, 10, true}, {4, 0, false}}));
    EXPECT_EQ(v.Tramos(vtr_M2_M), (TDatos_Vidrio_CosteTramo_Etos{{1, 3, true}}));
    EXPECT_TRUE(v.Tramos(vtr_M_Pulido).empty());
    // The first argument of VidrioV1 decides this value: with false the vertical multiple is 0.2,
    // with true, as in the second record below, it is 0.1.
    EXPECT_EQ(v.Coste_M2_MultiplosVer(), 0.2);
    EXPECT_EQ(v.Coste_M_Pulido(), 3);
    EXPECT_EQ(v.Coste_M2(), 30);

    // With all the pairs zero, no table may receive a step, not even an empty one.
    const TDatos_VidrioVid ceros = leido(VidrioV1(true, CincoPares({}), CincoPares({}), CincoPares({})));
    ASSERT_TRUE(ceros.Ok());
    for (int t = 0; t < kVidrioTramos; ++t)
        EXPECT_TRUE(ceros.Tramos(TDatos_Vidrio_Tramo(t)).empty());
    EXPECT_EQ(ceros.Coste_M2_MultiplosVer(), 0.1); // equal to the horizontal one
}

TEST(VidrioVid, ForeignDamagedAndShortRecordsReadAsAClearedGlass)
{
    // CincoPares gives five pairs; cutting them to four makes a version 1 record whose only oddity
    // is its count.
    std::vector<Par> cuatro = CincoPares({{2, 10}});
    cuatro.resize(4);
    TDatos_VidrioVid bueno;
    rellena(bueno);
    QByteArray completo;
    ASSERT_TRUE(bueno.SaveTo_Bytes(completo));
    // familia and version4 hold just a header. The cases below complete each one with the bytes of
    // a good record from the same offset on, so the result has the full length and cannot be
    // refused for being short.
    talvex::TFileBinary familia;
    CabeceraVidrio(familia, 3, "TalvexVidrioFamilia");
    talvex::TFileBinary version4;
    CabeceraVidrio(version4, 4);

    const std::vector<std::pair<const char*, QByteArray>> casos = {
        {"count 4 in version 1", VidrioV1(false, cuatro, CincoPares({}), CincoPares({}))},
        {"family signature", familia.Bytes() + completo.mid(familia.Bytes().size())},
        {"version 4", version4.Bytes() + completo.mid(version4.Bytes().size())},
        {"empty", QByteArray()},
        {"cut short", completo.left(completo.size() - 3)},
        {"garbage", QByteArray("\xff\xff\x01\x02\x03", 5)},
    };
    // Each case has to end in the same state, a cleared glass that is not Ok, and without an
    // exception: leido catches nothing, so a throw would fail the test.
    for (const auto& [nombre, bytes] : casos) {
        SCOPED_TRACE(nombre);
        esperaVacio(leido(bytes));
    }
}

TEST(VidrioVid, TheWriterRefusesWhatTheReaderWouldNotRead)
{
    // A text over the blob reader's limit would be written and then read as
    // an empty glass: it is refused instead.
    TDatos_VidrioVid v;
    rellena(v);
    // The limit is checked from both sides: a text of exactly kMaxLenStr characters is written and
    // reads back, one character more is refused.
    v.SetNotas(QString(TDatos_VidrioVid::kMaxLenStr, QLatin1Char('x')));
    QByteArray bytes;
    ASSERT_TRUE(v.SaveTo_Bytes(bytes));
    EXPECT_TRUE(leido(bytes).Ok());

    v.SetNotas(QString(TDatos_VidrioVid::kMaxLenStr + 1, QLatin1Char('x')));
    // The marker shows that a refused save leaves the caller's buffer as it was instead of
    // emptying it or filling it in part.
    bytes = "previo";
    EXPECT_FALSE(v.SaveTo_Bytes(bytes));
    EXPECT_EQ(bytes, "previo");

    talvex::TFileBinary f;
    // v still holds the notes that are one character too long. With one byte already in the file,
    // a size of 1 afterwards shows that the refusal comes before the first byte is written.
    f.Write_Byte(7);
    EXPECT_FALSE(v.SaveTo_FileBinary(&f));
    EXPECT_EQ(f.Size(), 1); // nothing appended
    EXPECT_FALSE(v.SaveTo_FileBinary(nullptr));

    struct Caso {
        const char* nombre;
        void (*cambia)(TDatos_VidrioVid&);
    };
    // 65,536 is one past what 16 unsigned bits hold, 32,768 is one past 16 signed bits, and -1 is
    // below zero. The save must fail rather than store a wrapped number.
    for (const Caso& c : {Caso{"thickness 65536", [](TDatos_VidrioVid& x) { x.SetEspesorTotal(65536); }},
                          Caso{"negative glass thickness", [](TDatos_VidrioVid& x) { x.SetEspesorVidrio(-1); }},
                          Caso{"spacers 32768", [](TDatos_VidrioVid& x) { x.SetCoste_M_IntercalarioUds(32768); }}}) {
        // A new glass for each case, because the notes of v are still too long and would cause the
        // refusal by themselves.
        TDatos_VidrioVid w;
        rellena(w);
        c.cambia(w);
        EXPECT_FALSE(w.SaveTo_Bytes(bytes)) << c.nombre;
    }
}

TEST(VidrioVid, EveryTextOfTheGlassIsBounded)
{
    // The glass's own texts (family, supplier, regrouping) as well as the
    // shared ones: 4,096 characters written, one more refused.
    using Pone = void (TDatos_VidrioVid::*)(const QString&);
    // Pointers to the setters let the same two checks run on each text. A new text field of the
    // glass has to be added here to be covered; the notes have their check in the test above.
    const Pone pones[] = {&TDatos_VidrioVid::SetFamilia, &TDatos_VidrioVid::SetProveedor,
                          &TDatos_VidrioVid::SetReagrupamiento, &TDatos_VidrioVid::SetCodigo,
                          &TDatos_VidrioVid::SetUltUsuario};
    for (Pone pone : pones) {
        // Filled anew for each setter, so the overlong text of the previous turn cannot be the
        // reason for this one's refusal.
        TDatos_VidrioVid v;
        rellena(v);
        (v.*pone)(QString(TDatos_VidrioVid::kMaxLenStr, QLatin1Char('x')));
        QByteArray bytes;
        EXPECT_TRUE(v.SaveTo_Bytes(bytes));
        EXPECT_TRUE(leido(bytes).Ok());
        (v.*pone)(QString(TDatos_VidrioVid::kMaxLenStr + 1, QLatin1Char('x')));
        bytes = "previo";
        EXPECT_FALSE(v.SaveTo_Bytes(bytes));
        EXPECT_EQ(bytes, "previo");
    }
}

TEST(VidrioVid, UpdateFromFamiliaTakesOnlyTheFixedValues)
{
    TDatos_VidrioFam fam;
    // The _Has flag is what makes a family value fixed. The weight of 25 below is set without its
    // flag, so the glass must keep its 20.
    fam.SetCoste_M2_Has(true);
    fam.SetCoste_M2(40);
    fam.SetPeso(25); // not fixed
    fam.SetProveedor_Has(true);
    fam.SetProveedor("000000099");
    // A fixed table with no steps is an instruction too: it has to remove the step that rellena
    // put in the glass.
    fam.SetCoste_Tramos_M_Pulido_Has(true); // fixed and empty
    fam.SetCoste_Tramos_M2_M2_Has(true);
    // The fixed table replaces the glass's own and is not merged with it: the steps at 2 and 4 go
    // and just {1, 1, true} remains.
    fam.Coste_Tramos_M2_M2_Add(1, 1, true);
    fam.SetCodigo("OTRA");
    fam.SetNotas("de la familia");

    TDatos_VidrioVid v;
    rellena(v);
    v.SetCoste_M2(30);
    v.SetPeso(20);
    v.UpdateFromFamilia(&fam);
    EXPECT_EQ(v.Coste_M2(), 40);
    EXPECT_EQ(v.Peso(), 20);
    EXPECT_EQ(v.Proveedor(), "000000099");
    EXPECT_TRUE(v.Tramos(vtr_M_Pulido).empty());
    EXPECT_EQ(v.Tramos(vtr_M2_M2), (TDatos_Vidrio_CosteTramo_Etos{{1, 1, true}}));
    EXPECT_EQ(v.Coste_Tramos_M_Biselado_Count(), 1); // not fixed: kept
    // Code, family and texts are the glass's own.
    EXPECT_EQ(v.Codigo(), "VID-1");
    EXPECT_EQ(v.Familia(), "DOBLE");
    EXPECT_EQ(v.Notas(), "línea 1\r\nlínea 2");

    // A null family must change nothing, so the result is compared with a second glass filled the
    // same way.
    TDatos_VidrioVid sin;
    rellena(sin);
    sin.UpdateFromFamilia(nullptr);
    TDatos_VidrioVid igual;
    rellena(igual);
    esperaIguales(sin, igual);
}

TEST(VidrioVid, BlobFieldAndTableRow)
{
    TablasVidrios tablas;
    auto& t = tablas.D->Vidrios;
    TDatos_VidrioVid v;
    rellena(v);
    // With true the glass is stored as a new row; with false, further down, it is written to the
    // row the table stands on.
    v.SaveToDatabase(true);
    ASSERT_EQ(t.State(), db::dsBrowse);
    // These columns repeat values that are also inside DATOS; the save has to write both, so that
    // searches and lists agree with the record.
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "CODIGO", ""), "VID-1");
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "FAMILIA", ""), "DOBLE");
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsInteger(&t, "ESPESOR", 0), 24);
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "ULTCUANDO", ""), "20240305101112");
    TDatos_VidrioVid r;
    r.LoadFrom_BlobField(t.FieldByName("DATOS"));
    EXPECT_TRUE(r.Ok());
    esperaIguales(r, v);

    // A record that cannot be stored: the row is cancelled, the message
    // reaches the caller, and the stored row is as it was.
    const QByteArray antes = t.FieldByName("DATOS")->AsBytes();
    // The new name is valid by itself. If it reached the NOMBRE column while DATOS was refused,
    // the row would be half changed, which the check of NOMBRE below would show.
    v.SetNombre("otro nombre");
    v.SetNotas(QString(TDatos_VidrioVid::kMaxLenStr + 1, QLatin1Char('x')));
    try {
        v.SaveToDatabase(false);
        ADD_FAILURE() << "no failure";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), "No se han podido guardar los datos del vidrio VID-1");
    }
    EXPECT_EQ(t.State(), db::dsBrowse);
    EXPECT_EQ(t.FieldByName("DATOS")->AsBytes(), antes);
    EXPECT_EQ(GeneralTable::TablaCampo_GetAsString(&t, "NOMBRE", ""), QString("Climalit 4/16/4 baja emisión"));
    // A failed insertion must not leave an empty row behind, so the row count is compared as well.
    const int filas = t.RecordCount();
    EXPECT_THROW(v.SaveToDatabase(true), talvex::EMessageAbort);
    EXPECT_EQ(t.RecordCount(), filas);

    // Not a blob field: nothing read, nothing written.
    r.LoadFrom_BlobField(t.FieldByName("NOMBRE"));
    // r was Ok from the load above, so this also shows that trying to read a field of another kind
    // takes the earlier Ok away.
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.SaveTo_BlobField(t.FieldByName("NOMBRE")));
    EXPECT_FALSE(r.SaveTo_BlobField(nullptr));
}
