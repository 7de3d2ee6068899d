// Bulk changes of glasses and glass families over real tables: modes, the
// family's fixed values, the filters, unreadable rows, a write failure half
// way, the rights, and the tables' index, scope and record put back.
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"

#include "TestTables.h"
#include "VidriosTestSupport.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "platform/xbase/Table.h"
#include "store/Filtros_Classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace vidriostest;

namespace {

// The tables are a member of the fixture, so each test starts with its own. Tests write through
// vid() and fam() and read results back through the auxiliary tables, which leaves the index,
// scope and record of the main ones where the code under test put them.
class CambiosMasivos : public ::testing::Test {
protected:
    TData& d() { return *T.D; }
    GeneralApollo::TApolloTable2& vid() { return T.D->Vidrios; }
    GeneralApollo::TApolloTable2& fam() { return T.D->VidriosFam; }

    // Stores a glass with an old, fixed stamp, so a stamp set by a run can be told from it, and
    // with one polishing and one bevelling step, so a table that was emptied or replaced shows.
    void altaVidrio(const QString& codigo, const QString& familia, double costeM2, double peso = 10)
    {
        TDatos_VidrioVid v;
        v.SetCodigo(codigo);
        v.SetNombre("Vidrio " + codigo);
        v.SetFamilia(familia);
        v.SetCoste_M2(costeM2);
        v.SetPeso(peso);
        v.SetEspesorTotal(4);
        v.Coste_Tramos_M_Pulido_Add(3, 1, false);
        v.Coste_Tramos_M_Biselado_Add(3, 2, false);
        v.SetUltUsuario("ANA");
        v.SetUltCuando("20200101000000");
        v.SaveToDatabase(true);
    }
    void altaFamilia(const TDatos_VidrioFam& f)
    {
        // The stamp goes on a copy, so the caller can reuse its family for another code. The
        // auxiliary table is refreshed after the save for the new row to be seen through it.
        TDatos_VidrioFam copia = f;
        copia.SetUltUsuario("ANA");
        copia.SaveToDatabase(true);
        fam().TablaAux()->Refresh();
    }
    // A row whose DATOS no reader accepts.
    void altaIlegible(GeneralApollo::TApolloTable2& t, const QString& codigo, const QString& familia = QString())
    {
        // The row is written field by field because the record classes could not produce such
        // contents. It has a code, so a run can still name it in its list of unreadable rows.
        t.Append();
        t.FieldByName("CODIGO")->SetAsString(codigo);
        // Just the glass table gets a family here; for a row of the family table the argument is
        // ignored.
        if (&t == &vid())
            t.FieldByName("FAMILIA")->SetAsString(familia);
        t.FieldByName("DATOS")->SetAsBytes("basura que no es un registro");
        t.Post();
    }

    // Reads the stored glass again on each call, after a refresh, so a test sees the table and not
    // a remembered copy. A code that is not found gives a new glass that is not Ok and has zeros,
    // with no failure of its own.
    TDatos_VidrioVid vidrio(const QString& codigo)
    {
        TDatos_VidrioVid v;
        d().VidriosAUX.Refresh();
        if (GeneralApollo::Apollo_Busca(&d().VidriosAUX, "COD", General_PadCodigo(codigo)))
            v.LoadFrom_BlobField(d().VidriosAUX.FieldByName("DATOS"));
        return v;
    }
    // The counterpart of vidrio for families, with the same refresh and the same empty result for
    // a code that is not found.
    TDatos_VidrioFam familia(const QString& codigo)
    {
        TDatos_VidrioFam f;
        d().VidriosFamAUX.Refresh();
        if (GeneralApollo::Apollo_Busca(&d().VidriosFamAUX, "COD", General_PadCodigo(codigo)))
            f.LoadFrom_BlobField(d().VidriosFamAUX.FieldByName("DATOS"));
        return f;
    }
    // Fills the code with blanks up to 13 characters for the search by COD; a longer one is
    // returned as it is.
    static QString General_PadCodigo(const QString& c) { return c.leftJustified(13, ' '); }

    // Every row of a table as stored (fields and DATOS), by record number.
    std::map<int, QList<QVariant>> filas(GeneralApollo::TApolloTable2& t)
    {
        // Keyed by record number, so two snapshots compare row by row even if the walk meets the
        // rows in another order. The walk uses the auxiliary table and does not move the main one.
        std::map<int, QList<QVariant>> r;
        db::TApolloTable& aux = *t.TablaAux();
        aux.Refresh();
        for (aux.First(); !aux.Eof(); aux.Next()) {
            QList<QVariant> valores;
            for (int i = 0; i < aux.FieldCount(); ++i)
                valores.append(aux.Fields(i)->AsVariant());
            r[aux.RecNo()] = valores;
        }
        return r;
    }

    TablasVidrios T;
};

TEST_F(CambiosMasivos, ModesApplyToTheGlassesAndTheFamilyWins)
{
    // F1 fixes the base cost at 40. Glass B starts at 30 on purpose, a value that is neither the
    // family's nor the result of the percentage.
    TDatos_VidrioFam f1;
    f1.SetCodigo("F1");
    f1.SetCoste_M2_Has(true);
    f1.SetCoste_M2(40);
    altaFamilia(f1);
    altaVidrio("A", "", 50);
    altaVidrio("B", "F1", 30, 10);
    altaVidrio("C", "", 0);

    // Adds 10 % to the base cost: A goes from 50 to 55 and C stays at 0. B would become 33, but
    // its family's fixed 40 is applied after the change and wins.
    TDatos_VidrioVid_Changes c;
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2(10);
    c.SetCoste_M2_Como(2);
    c.SetPeso_Change(true);
    c.SetPeso(30);
    c.SetTransmitancia(9); // not to change: cleared by AutoCheck
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();

    EXPECT_EQ(r.Modificados, (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(r.Ilegibles.isEmpty());
    EXPECT_DOUBLE_EQ(vidrio("A").Coste_M2(), 55);
    EXPECT_DOUBLE_EQ(vidrio("B").Coste_M2(), 40); // the family's
    EXPECT_DOUBLE_EQ(vidrio("C").Coste_M2(), 0);
    EXPECT_DOUBLE_EQ(vidrio("B").Peso(), 30);      // not fixed by the family
    EXPECT_DOUBLE_EQ(vidrio("A").Transmitancia(), 0);
    EXPECT_EQ(c.Transmitancia(), 0);
    // Stamped in the record and in the row.
    EXPECT_EQ(vidrio("A").UltUsuario(), talvex::Global::UsuarioActual);
    EXPECT_EQ(vidrio("A").UltCuando().size(), 14);
    EXPECT_NE(vidrio("A").UltCuando(), "20200101000000");
    d().VidriosAUX.Refresh();
    // The stamp is stored twice, inside DATOS and in a column, and both have to come from the same
    // moment.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d().VidriosAUX, "COD", General_PadCodigo("A")));
    EXPECT_EQ(d().VidriosAUX.FieldByName("ULTCUANDO")->AsString(), vidrio("A").UltCuando());
    EXPECT_TRUE(r.Texto().contains("Vidrios modificados (3): A, B, C"));

    // Mode 1 with a negative amount, then mode 0.
    c.Clear();
    // Clear also emptied the filters, so the next two runs are narrowed to A. Its cost goes from
    // 55 to 50 with mode 1 and then to 60 with mode 0.
    c.FiltroVidrios().SetTexto("A");
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Como(1);
    c.SetCoste_M2(-5);
    c.DoIt();
    EXPECT_DOUBLE_EQ(vidrio("A").Coste_M2(), 50);
    // The same object runs again: its filter and its change flag are still set after DoIt, so just
    // the mode and the value are given anew.
    c.SetCoste_M2_Como(0);
    c.SetCoste_M2(60);
    c.DoIt();
    EXPECT_DOUBLE_EQ(vidrio("A").Coste_M2(), 60);
}

TEST_F(CambiosMasivos, FiltersSelectTheGlasses)
{
    TDatos_VidrioFam f1;
    f1.SetCodigo("F1");
    altaFamilia(f1);
    // A and B belong to F1; C, D and E have no family.
    for (const char* c : {"A", "B", "C", "D", "E"})
        altaVidrio(c, QString(c) < "C" ? "F1" : "", 10);

    struct Caso {
        const char* vidrios;
        const char* familias;
        QStringList cambiados;
    };
    // Ranges include both ends and may be open on either side. A list may be in any order, but the
    // result comes in code order. The two filters narrow each other: B .. E with F1 leaves just B.
    // Both empty select every glass, and an unknown code selects none.
    const Caso casos[] = {
        {"C", "", {"C"}},
        {"B .. D", "", {"B", "C", "D"}},
        {".. B", "", {"A", "B"}},
        {"D ..", "", {"D", "E"}},
        {"E, A, C", "", {"A", "C", "E"}},
        {"", "F1", {"A", "B"}},
        {"B .. E", "F1", {"B"}},
        {"", "", {"A", "B", "C", "D", "E"}},
        {"X", "", {}},
    };
    int espesor = 10;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.vidrios) + " / " + k.familias);
        TDatos_VidrioVid_Changes c;
        c.FiltroVidrios().SetTexto(k.vidrios);
        c.FiltroFamilias().SetTexto(k.familias);
        c.SetEspesorTotal_Change(true);
        // Counting up from 11 gives each run a thickness that no glass has yet, so each selected
        // row really differs afterwards.
        c.SetEspesorTotal(++espesor); // every run changes what it selects
        const auto antes = filas(vid());
        EXPECT_EQ(c.DoIt().Modificados, k.cambiados);
        const auto despues = filas(vid());
        // The list DoIt returns is not taken on its word: the rows that differ in the table are
        // counted too, which would show a glass changed outside the filters.
        int distintas = 0;
        for (const auto& [recno, valores] : despues)
            distintas += valores != antes.at(recno);
        EXPECT_EQ(distintas, k.cambiados.size());
    }
}

TEST_F(CambiosMasivos, ChangingTheFamilyAppliesTheNewFamilysFixedValues)
{
    TDatos_VidrioFam f2;
    f2.SetCodigo("F2");
    f2.SetPeso_Has(true);
    f2.SetPeso(44);
    f2.SetCoste_Tramos_M_Pulido_Has(true); // fixed and empty
    altaFamilia(f2);
    altaVidrio("A", "", 10, 5);

    TDatos_VidrioVid_Changes c;
    // The glass moves to F2 in the same run that asks for a weight of 1. F2's fixed values are
    // applied last, so the weight ends at 44, and the polishing step is removed because F2 fixes
    // that table as empty.
    c.SetFamilia_Change(true);
    c.SetFamilia("F2");
    c.SetPeso_Change(true);
    c.SetPeso(1); // the family fixes it
    c.SetCoste_M_IntercalarioUds_Change(true);
    c.SetCoste_M_IntercalarioUds(2);
    c.SetCoste_Tramos_M_Biselado_Change(true);
    // The two steps are given as 5, then 2, and must be stored as 2, then 5. They replace the
    // glass's own bevelling step at 3.
    c.Coste_Tramos_M_Biselado_Add(5, 7, true);
    c.Coste_Tramos_M_Biselado_Add(2, 3, false);
    c.DoIt();

    const TDatos_VidrioVid a = vidrio("A");
    EXPECT_EQ(a.Familia(), "F2");
    EXPECT_DOUBLE_EQ(a.Peso(), 44);
    EXPECT_EQ(a.Coste_M_IntercalarioUds(), 2);
    EXPECT_TRUE(a.Tramos(vtr_M_Pulido).empty());
    EXPECT_EQ(a.Tramos(vtr_M_Biselado), (TDatos_Vidrio_CosteTramo_Etos{{2, 3, false}, {5, 7, true}}));
    // The family has to change in the column as well as inside DATOS, since the family filter and
    // the family indexes work on rows.
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&d().VidriosAUX, "COD", General_PadCodigo("A")));
    EXPECT_EQ(d().VidriosAUX.FieldByName("FAMILIA")->AsString().trimmed(), "F2");
}

// A few hundred glasses, some unreadable; a write fails half way: nothing is
// left changed, and the run repeated adds the percentage once.
TEST_F(CambiosMasivos, AFailureHalfWayChangesNothingAndARetryAppliesOnce)
{
    constexpr int kVidrios = 300;
    // Codes V0000 to V0299 with costs 100 to 399, so each glass has its own expected result.
    for (int i = 0; i < kVidrios; ++i)
        altaVidrio(QString("V%1").arg(i, 4, 10, QChar('0')), "", 100 + i);
    // Each of these codes sorts right behind a readable one, near the start, in the middle and at
    // the end, so the run has to skip unreadable rows at different points.
    for (const char* c : {"V0010X", "V0150X", "V0299X"})
        altaIlegible(vid(), c);

    // The browse form's index, record and scope.
    vid().SetIndexName("NOM");
    // The scope covers names from V00 to V01, fewer than the 300 glasses, and the record chosen
    // lies inside it. All three settings differ from what a walk over the whole table needs, so
    // the run has to change them and put them back.
    vid().SetScope("VIDRIO V00", "VIDRIO V01");
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&vid(), "NOM", "VIDRIO V0042"));
    const int recno = vid().RecNo();

    const auto antes = filas(vid());
    TDatos_VidrioVid_Changes c;
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Como(2);
    c.SetCoste_M2(10);

    int posts = 0;
    // The exception comes before the 150th row is stored, when 149 glasses have already been
    // written and have to be undone.
    vid().SetBeforePost([&](db::TDataSet*) {
        if (++posts == 150)
            throw talvex::EMessageAbort("Error de escritura simulado");
    });
    try {
        c.DoIt();
        ADD_FAILURE() << "no failure";
    } catch (const talvex::EMessageAbort& e) {
        // The original error has to come first in the message, followed by the statement that
        // nothing was modified; both parts are checked.
        EXPECT_TRUE(e.message().startsWith("Error de escritura simulado")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("No se ha modificado ningún registro")) << e.message().toStdString();
    }
    EXPECT_EQ(filas(vid()), antes);
    EXPECT_EQ(vid().IndexName(), "NOM");
    EXPECT_EQ(vid().RecNo(), recno);
    EXPECT_EQ(vid().GetScope(0), "VIDRIO V00");
    EXPECT_EQ(vid().GetScope(1), "VIDRIO V01");
    EXPECT_EQ(vid().State(), db::dsBrowse);
    // The controls are disabled during a run; left that way after a failure, the browse form would
    // stop following the table.
    EXPECT_FALSE(vid().ControlsDisabled());

    vid().SetBeforePost(nullptr);
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();
    EXPECT_EQ(r.Modificados.size(), kVidrios); // the scope did not narrow the walk
    EXPECT_EQ(r.Ilegibles, (QStringList{"V0010X", "V0150X", "V0299X"}));
    EXPECT_TRUE(r.Texto().contains("no se han podido leer")) << r.Texto().toStdString();
    // The glasses checked are the two ends and the two around the point of failure. V0149 goes
    // from 249 to 273.9; had the failed run left its 10 % behind, it would be 301.29.
    for (int i : {0, 149, 150, 299})
        EXPECT_DOUBLE_EQ(vidrio(QString("V%1").arg(i, 4, 10, QChar('0'))).Coste_M2(), (100 + i) * 1.1) << i;
    // The unreadable rows are as they were.
    const auto despues = filas(vid());
    for (const auto& [recno2, valores] : despues) {
        // The first column is the code, and just the unreadable rows have one ending in X.
        if (valores[0].toString().trimmed().endsWith('X')) {
            EXPECT_EQ(valores, antes.at(recno2));
        }
    }
    EXPECT_EQ(vid().IndexName(), "NOM");
    EXPECT_EQ(vid().RecNo(), recno);
}

// A row that cannot be put back after a failure (another workstation holds
// its lock) is named; the table layer says it will be put back at the next
// open of the table, and that open does it.
TEST_F(CambiosMasivos, RowsThatCannotBePutBackAreNamed)
{
    for (const char* c : {"A", "B", "C"})
        altaVidrio(c, "", 10);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&vid(), "COD", General_PadCodigo("A")));
    // The record number is needed to reach the same row through the engine, which works without
    // the codes.
    const int recnoA = vid().RecNo();
    const auto antes = filas(vid());
    TDatos_VidrioVid_Changes c;
    c.SetPeso_Change(true);
    c.SetPeso(3);
    // Catches what the table layer reports while it undoes the run; the previous reporter is kept
    // to be put back.
    auto avisos = std::make_shared<talvex::RecordingReporter>();
    const auto anterior = talvex::Guard::setReporter(avisos);
    // A second opening of the same file, outside the table object of the run, plays the other
    // workstation.
    xbase::Table otroPuesto;
    int posts = 0;
    // The third write fails while another workstation holds the lock of A,
    // already written.
    vid().SetBeforePost([&](db::TDataSet*) {
        if (++posts != 3)
            return;
        // By the third write A and B are stored. Locking A just now lets the run write it but
        // keeps the undo from restoring it, while B can be put back.
        otroPuesto.open(vid().Engine().path(), {false, false, {}});
        otroPuesto.go(quint32(recnoA));
        otroPuesto.edit();
        throw talvex::EMessageAbort("Disco lleno");
    });
    try {
        c.DoIt();
        ADD_FAILURE() << "no failure";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().startsWith("Disco lleno")) << e.message().toStdString();
        // The message has to end with A alone: B was restored and must not be named.
        EXPECT_TRUE(e.message().endsWith("ya modificados: A")) << e.message().toStdString();
    }
    vid().SetBeforePost(nullptr);
    // Put back before the ASSERT below, which would leave the test at once and the recording
    // reporter in place for the tests that follow.
    talvex::Guard::setReporter(anterior);
    ASSERT_EQ(avisos->messages.size(), 1);
    EXPECT_TRUE(avisos->messages[0].contains("Se desharán al abrirla de nuevo")) << avisos->messages[0].toStdString();
    // The lock has to go before the table is opened again, or A could not be put back this time
    // either.
    otroPuesto.cancel();
    otroPuesto.close();
    // The next open of the table puts A back.
    vid().Cierra();
    vid().Abre();
    EXPECT_EQ(filas(vid()), antes);
}

// Another workstation saves a glass between the two passes: that glass is
// not written over, and the run changes nothing.
TEST_F(CambiosMasivos, ARowChangedElsewhereDuringTheRunIsNotWrittenOver)
{
    for (const char* c : {"A", "B", "C"})
        altaVidrio(c, "", 10);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&vid(), "COD", General_PadCodigo("C")));
    // C is the last glass in code order, so A and B come before it in the run and are written by
    // the time the conflict is met.
    const int recnoC = vid().RecNo();
    const auto antes = filas(vid());

    // The other workstation writes through the engine alone: its change is
    // none of this run's undo scope, as another process's would be.
    xbase::Table otro;
    otro.open(vid().Engine().path(), {false, false, {}});
    bool hecho = false;
    // BeforeEdit first fires when the run begins to write, after it has read all the glasses. The
    // flag makes the other workstation's change happen once, although the event comes again for
    // each row.
    vid().SetBeforeEdit([&](db::TDataSet*) {
        if (hecho)
            return;
        hecho = true;
        otro.go(quint32(recnoC));
        otro.edit();
        // Changing the stamp column is enough for the run to notice that the row is no longer the
        // one it read.
        otro.setString(QStringLiteral("ULTCUANDO"), QStringLiteral("20991231235959"));
        otro.post();
    });
    TDatos_VidrioVid_Changes c;
    c.SetPeso_Change(true);
    c.SetPeso(3);
    try {
        c.DoIt();
        ADD_FAILURE() << "no failure";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains("C ha sido modificado por otro usuario")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("No se ha modificado ningún registro")) << e.message().toStdString();
    }
    vid().SetBeforeEdit(nullptr);
    auto despues = filas(vid());
    // The undo must not take the other workstation's change with it, so C is expected with the new
    // stamp and not as it was at the start.
    EXPECT_EQ(despues.at(recnoC)[6].toString(), "20991231235959"); // ULTCUANDO: the other workstation's
    // C is taken out of both snapshots because it rightly differs; the other rows have to equal
    // those from before the run.
    despues.erase(recnoC);
    auto esperado = antes;
    esperado.erase(recnoC);
    EXPECT_EQ(despues, esperado);
    otro.close();
}

TEST_F(CambiosMasivos, TheEntryPointChecksTheRights)
{
    altaVidrio("A", "", 10);
    const auto antes = filas(vid());
    TDatos_VidrioVid_Changes c;
    c.SetPeso_Change(true);
    c.SetPeso(3);
    TDatos_VidrioFam_Changes cf;

    // Each right is withheld by itself, so lacking either one is enough to stop both the glass
    // change and the family change.
    for (int sinPermiso : {kPermisoVidrios_Modificar, kPermisoVidrios_ModificarAjeno}) {
        // The rights are a string with one letter per right, S for granted and N for denied, and
        // the constant is the position in it.
        QString permisos(256, 'S');
        permisos[sinPermiso] = 'N';
        talvex::Global::Sesion_Inicia("PEPE", "Pepe", permisos);
        try {
            c.DoIt();
            ADD_FAILURE() << sinPermiso;
        } catch (const talvex::EMessageAbort& e) {
            EXPECT_EQ(e.message(), "No tiene permiso para la operación.");
        }
        EXPECT_THROW(cf.DoIt(), talvex::EMessageAbort);
    }
    talvex::Global::Sesion_Inicia("PEPE", "Pepe", QString(256, 'S'));
    // With every right granted, a program that is not started must still stop the run, this time
    // without a message.
    talvex::Global::ProgramaIniciado = false;
    try {
        c.DoIt();
        ADD_FAILURE();
    } catch (const talvex::EMessageAbort&) {
        ADD_FAILURE() << "silent abort expected";
    } catch (const talvex::EAbort&) {
    }
    // The flag is global: it has to be true again before the last run, which is expected to work.
    talvex::Global::ProgramaIniciado = true;
    EXPECT_EQ(filas(vid()), antes);
    c.DoIt();
    // The user's name is stored filled up to eight characters, so the expected text has four
    // blanks.
    EXPECT_EQ(vidrio("A").UltUsuario(), "PEPE    ");
}

TEST_F(CambiosMasivos, AFamilyChangeIsPassedOnToItsGlasses)
{
    TDatos_VidrioFam f;
    f.SetCodigo("F1");
    f.SetCoste_M2_Has(true);
    f.SetCoste_M2(40);
    altaFamilia(f);
    // The same object is stored again under a second code, so F2 fixes the same cost as F1 and any
    // difference between them afterwards comes from the run.
    f.SetCodigo("F2");
    altaFamilia(f);
    altaIlegible(fam(), "F3");
    altaVidrio("A", "F1", 40, 5);
    altaVidrio("B", "F1", 40, 6);
    altaVidrio("C", "F2", 40, 7);
    altaVidrio("D", "", 50, 8);
    altaIlegible(vid(), "E", "F1");
    // A glass of F1 that the change leaves as it was is not rewritten.
    {
        // G already has the weight of 30 that the family will fix, so its record would come out
        // the same; it must be missing from the list of glasses written.
        TDatos_VidrioVid v;
        v.SetCodigo("G");
        v.SetFamilia("F1");
        v.SetPeso(30);
        v.SetCoste_M2(40);
        v.SaveToDatabase(true);
    }
    // Indexes other than the one by code, to see that the run puts them back in both tables.
    fam().SetIndexName("NOM");
    vid().SetIndexName("FAMNOM");
    vid().First();
    const int recnoVid = vid().RecNo();

    TDatos_VidrioFam_Changes c;
    // F2 is left out of the filter; its family record and its glass C have to stay as they are.
    c.FiltroFamilias().SetTexto("F1, F3");
    c.SetPeso_Change(true);
    c.SetPeso_Has(true);
    c.SetPeso(30);
    c.SetCoste_M2_Change(true);
    // The change withdraws the fixed cost. The 99 and the mode given below then have no meaning
    // and are dropped, and the family's own cost goes to 0.
    c.SetCoste_M2_Has(false);
    c.SetCoste_M2(99);
    c.SetCoste_M2_Como(2);
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();

    EXPECT_EQ(r.Modificados, QStringList{"F1"});
    EXPECT_EQ(r.Ilegibles, QStringList{"F3"});
    // A and B are the glasses of F1 that really change. C belongs to F2, D to no family, G would
    // not differ, and E, which cannot be read, is listed separately.
    EXPECT_EQ(r.VidriosDeFamilias, (QStringList{"A", "B"}));
    EXPECT_EQ(r.VidriosIlegibles, QStringList{"E"});
    EXPECT_EQ(c.Coste_M2(), 0); // AutoCheck: not fixed
    const TDatos_VidrioFam f1 = familia("F1");
    EXPECT_TRUE(f1.Peso_Has());
    EXPECT_DOUBLE_EQ(f1.Peso(), 30);
    EXPECT_FALSE(f1.Coste_M2_Has());
    EXPECT_DOUBLE_EQ(f1.Coste_M2(), 0);
    EXPECT_EQ(f1.UltUsuario(), talvex::Global::UsuarioActual);
    EXPECT_TRUE(familia("F2").Coste_M2_Has());
    EXPECT_FALSE(familia("F2").Peso_Has());

    EXPECT_DOUBLE_EQ(vidrio("A").Peso(), 30);
    EXPECT_DOUBLE_EQ(vidrio("B").Peso(), 30);
    // A withdrawn value is not passed on: the glass had 40 from before and does not fall to the
    // family's 0.
    EXPECT_DOUBLE_EQ(vidrio("A").Coste_M2(), 40); // keeps its own base cost
    EXPECT_EQ(vidrio("A").UltUsuario(), "ANA");   // glasses keep their stamp
    EXPECT_DOUBLE_EQ(vidrio("C").Peso(), 7);
    EXPECT_DOUBLE_EQ(vidrio("D").Peso(), 8);
    EXPECT_EQ(fam().IndexName(), "NOM");
    EXPECT_EQ(vid().IndexName(), "FAMNOM");
    EXPECT_EQ(vid().RecNo(), recnoVid);
}

TEST_F(CambiosMasivos, AFamilyChangeThatFailsLeavesFamiliesAndGlassesAsTheyWere)
{
    TDatos_VidrioFam f;
    f.SetCodigo("F1");
    altaFamilia(f);
    for (const char* c : {"A", "B", "C"})
        altaVidrio(c, "F1", 10, 5);
    const auto antesFam = filas(fam());
    const auto antesVid = filas(vid());
    TDatos_VidrioFam_Changes c;
    c.SetPeso_Change(true);
    c.SetPeso_Has(true);
    c.SetPeso(30);
    int posts = 0;
    // The failure is at the second glass. F1 and the first glass are already written by then, so
    // the undo has to reach across both tables.
    vid().SetBeforePost([&](db::TDataSet*) {
        if (++posts == 2)
            throw talvex::EMessageAbort("Fallo");
    });
    EXPECT_THROW(c.DoIt(), talvex::EMessageAbort);
    vid().SetBeforePost(nullptr);
    EXPECT_EQ(filas(fam()), antesFam);
    EXPECT_EQ(filas(vid()), antesVid);
}

// A failure at each write of a glass change and of a family change in turn
// leaves both tables as they were, records and indexes; the run that meets
// no failure then applies the change once.
TEST_F(CambiosMasivos, AFailureAtAnyWriteLeavesBothTablesAsTheyWere)
{
    TDatos_VidrioFam f;
    f.SetCodigo("F1");
    altaFamilia(f);
    f.SetCodigo("F2");
    altaFamilia(f);
    // The costs 10 to 40 and the common weight of 5 make each result below attributable to one
    // glass and one run.
    altaVidrio("A", "F1", 10, 5);
    altaVidrio("B", "F1", 20, 5);
    altaVidrio("C", "F2", 30, 5);
    altaVidrio("D", "", 40, 5);

    TDatos_VidrioVid_Changes v;
    v.SetCoste_M2_Change(true);
    v.SetCoste_M2_Como(2);
    v.SetCoste_M2(10);
    // Four glasses, one write each.
    EXPECT_EQ(talvex_test::ExpectAllOrNothing({&vid(), &fam()}, [&] { v.DoIt(); }), 4);
    // 10 % was added once: 10 gives 11. If one of the failed attempts had left its change behind,
    // A would be at 12.1 or more.
    EXPECT_DOUBLE_EQ(vidrio("A").Coste_M2(), 11);
    EXPECT_DOUBLE_EQ(vidrio("D").Coste_M2(), 44);

    TDatos_VidrioFam_Changes c;
    c.SetPeso_Change(true);
    c.SetPeso_Has(true);
    c.SetPeso(30);
    // Two families, then their three glasses.
    EXPECT_EQ(talvex_test::ExpectAllOrNothing({&vid(), &fam()}, [&] { c.DoIt(); }), 5);
    EXPECT_DOUBLE_EQ(vidrio("C").Peso(), 30);
    EXPECT_DOUBLE_EQ(vidrio("D").Peso(), 5); // no family
    // The family record has to hold the new fixed value as well, not just its glass.
    EXPECT_TRUE(familia("F2").Peso_Has());
}

TEST_F(CambiosMasivos, CopiaDeCopiesFiltersFlagsAndEveryStep)
{
    TDatos_VidrioFam_Changes a;
    a.FiltroFamilias().SetTexto("F1 .. F9");
    a.SetPeso_Change(true);
    a.SetPeso_Has(true);
    a.SetPeso(3);
    // The mode is set although the cost itself is not marked to change: a copy has to carry each
    // setting, including those that have no effect yet.
    a.SetCoste_M_Pulido_Como(1);
    a.SetCoste_Tramos_M2_M_Change(true);
    a.SetCoste_Tramos_M2_M_Has(true);
    // Gives {0, 0, amount}, {1, 2, %}, {2, 4, amount} and {3, 6, %}. The first would never apply
    // to a measure, but it has to be copied all the same.
    for (int i = 0; i < 4; ++i)
        a.Coste_Tramos_M2_M_Add(i, i * 2, i % 2 == 1);
    TDatos_VidrioFam_Changes b;
    // A value that the source does not have: the copy must replace it with the source's 0, not
    // leave it.
    b.SetTransmitancia(5);
    b.CopiaDe(&a);
    EXPECT_EQ(b.FiltroFamilias().Texto(), a.FiltroFamilias().Texto());
    EXPECT_TRUE(b.Peso_Change() && b.Peso_Has());
    EXPECT_EQ(b.Peso(), 3);
    EXPECT_EQ(b.Coste_M_Pulido_Como(), 1);
    EXPECT_EQ(b.Transmitancia(), 0);
    EXPECT_TRUE(b.Coste_Tramos_M2_M_Has());
    EXPECT_EQ(b.Tramos(vtr_M2_M), a.Tramos(vtr_M2_M));
    EXPECT_EQ(b.Coste_Tramos_M2_M_Count(), 4);
    // Copying from null clears the object, flags and filters included, instead of leaving the
    // earlier contents.
    b.CopiaDe(nullptr);
    EXPECT_FALSE(b.Peso_Change());
    EXPECT_TRUE(b.FiltroFamilias().Vacio());

    TDatos_VidrioVid_Changes v;
    v.FiltroVidrios().SetTexto("A, B");
    v.SetFamilia_Change(true);
    v.SetFamilia("F1");
    v.Coste_Tramos_M_Intercalario_Add(1, 2, true);
    v.SetCoste_Tramos_M_Intercalario_Change(true);
    TDatos_VidrioVid_Changes w;
    w.CopiaDe(&v);
    EXPECT_EQ(w.FiltroVidrios().Texto(), v.FiltroVidrios().Texto());
    EXPECT_EQ(w.Familia(), "F1");
    EXPECT_EQ(w.Tramos(vtr_M_Intercalario), v.Tramos(vtr_M_Intercalario));
    // AutoCheck empties what is not to change.
    w.SetCoste_Tramos_M_Intercalario_Change(false);
    // Without their flags the family and the steps are leftovers, and AutoCheck has to remove
    // both.
    w.SetFamilia_Change(false);
    w.AutoCheck();
    EXPECT_TRUE(w.Tramos(vtr_M_Intercalario).empty());
    EXPECT_TRUE(w.Familia().isEmpty());
}

// Stands in for the progress window and notes how each one was opened; the window itself ignores
// its position, so nothing is shown.
class ProgresoGrabado : public talvex::UiHooks::ProgressFactory {
public:
    struct Ventana : talvex::Progress {
        void SetPosition(int) override {}
    };
    std::unique_ptr<talvex::Progress> Open(const QString& title, bool usePosition) override
    {
        Titulos.append(title);
        ConBarra.append(usePosition);
        return std::make_unique<Ventana>();
    }
    QStringList Titulos;
    QList<bool> ConBarra;
};

TEST_F(CambiosMasivos, TheProgressWindowShowsWhatIsProcessed)
{
    auto progreso = std::make_shared<ProgresoGrabado>();
    talvex::UiHooks::SetProgressFactory(progreso);
    // Neither change has a flag set and the tables are empty, yet each run opens its window.
    TDatos_VidrioVid_Changes().DoIt();
    TDatos_VidrioFam_Changes().DoIt();
    // The factory is shared by the whole program, so it is taken out again before the next test.
    talvex::UiHooks::SetProgressFactory(nullptr);
    EXPECT_EQ(progreso->Titulos, (QStringList{"Espere ...procesando vidrios", "Espere ...procesando familias"}));
    // Both windows are opened without asking for a position bar.
    EXPECT_EQ(progreso->ConBarra, (QList<bool>{false, false}));
}

} // namespace

namespace {

// What the forms take of a cost: 0 to 999,999 with three decimals. A change
// whose result leaves it is refused whole, naming the first glass, and
// writes nothing.
TEST_F(CambiosMasivos, AResultTheFormsWouldRefuseRefusesTheWholeChange)
{
    const struct {
        double CosteA, CosteZ;
        int Como;
        double Valor;
        const char* Fuera; // the glass named; none: applied
        double Nuevo;      // what that glass would become
    } casos[] = {
        {50, 10, 1, -20, "Z", -10},              // A would take 30: neither changes
        {30, 30, 2, -150, "A", -15},             // -150 % of 30
        {999, 999, 2, 999.99, "A", 10988.9},     // +999,99 % of 999
        {32.5, 32.5, 1, 999.999, "A", 1032.499}, // 32,50 + 999,999
        {32.5, 32.5, 1, -50, "A", -17.5},
    };
    int n = 0;
    for (const auto& k : casos) {
        // Numbered codes give each case its own pair of glasses in the same tables, and the filter
        // keeps the run to that pair.
        const QString a = QStringLiteral("A%1").arg(n), z = QStringLiteral("Z%1").arg(n);
        ++n;
        altaVidrio(a, "", k.CosteA);
        altaVidrio(z, "", k.CosteZ);
        const auto antes = filas(vid());
        TDatos_VidrioVid_Changes c;
        c.FiltroVidrios().SetTexto(a + QStringLiteral(", ") + z);
        c.SetCoste_M2_Change(true);
        c.SetCoste_M2_Como(k.Como);
        c.SetCoste_M2(k.Valor);
        const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();
        // n has already moved on to the next case, so the number of this pair is n - 1.
        const QString fuera = QString::fromLatin1(k.Fuera) + QString::number(n - 1);
        EXPECT_EQ(r.FueraDeRango, fuera) << k.Valor;
        EXPECT_EQ(r.FueraDeRangoValor, QStringLiteral("Coste_M2"));
        // The result is rounded to three decimals before it is reported: 999 plus 999.99 % is
        // 10,988.9001 and appears as 10,988.9. In the first case A would get a valid 30 and Z gets
        // 10 - 20 = -10, so Z is the one named.
        EXPECT_DOUBLE_EQ(r.FueraDeRangoNuevo, k.Nuevo) << k.Valor;
        EXPECT_TRUE(r.Modificados.isEmpty());
        // The refusal covers the glasses that would have been within range too: in the first case
        // A keeps its 50.
        EXPECT_EQ(filas(vid()), antes) << k.Valor;
        // The function passed to Texto turns the field's name into the label shown to the user;
        // here it gives the same label for any field.
        EXPECT_TRUE(r.Texto([](const QString&) { return QStringLiteral("Base (€/m²)"); })
                        .startsWith(QStringLiteral("No se ha modificado ningún vidrio: el vidrio ") + fuera +
                                    QStringLiteral(" quedaría con «Base (€/m²)» en ")))
            << r.Texto().toStdString();
    }
    // Within range, a result with more decimals is kept as the form keeps it.
    altaVidrio("M", "", 16.35);
    TDatos_VidrioVid_Changes c;
    c.FiltroVidrios().SetTexto(QStringLiteral("M"));
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Como(2);
    c.SetCoste_M2(7);
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();
    EXPECT_TRUE(r.FueraDeRango.isEmpty());
    EXPECT_EQ(r.Modificados, QStringList{"M"});
    const double m = vidrio("M").Coste_M2();
    // 17.4945 lies halfway between two values of three decimals, so either 17.494 or 17.495 is
    // accepted; the tolerance is just over half a thousandth.
    EXPECT_NEAR(m, 17.4945, 0.00051);                    // 16,35 + 7 %
    EXPECT_DOUBLE_EQ(m, std::round(m * 1000) / 1000);   // three decimals, not four
}

TEST_F(CambiosMasivos, AFamilyResultTheFormsWouldRefuseChangesNothing)
{
    TDatos_VidrioFam f;
    f.SetCodigo("F1");
    f.SetCoste_M2_Has(true);
    f.SetCoste_M2(32.5);
    altaFamilia(f);
    altaVidrio("A", "F1", 32.5);
    const auto familias = filas(fam());
    const auto vidrios = filas(vid());
    TDatos_VidrioFam_Changes c;
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2_Has(true);
    // Mode 1 adds the amount, so the family's 32.5 would become -17.5, below the range.
    c.SetCoste_M2_Como(1);
    c.SetCoste_M2(-50);
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();
    EXPECT_EQ(r.FueraDeRango, QStringLiteral("F1"));
    EXPECT_DOUBLE_EQ(r.FueraDeRangoNuevo, -17.5);
    EXPECT_TRUE(r.Modificados.isEmpty());
    // The family's own result is enough to refuse the change: none of its glasses may be listed or
    // written.
    EXPECT_TRUE(r.VidriosDeFamilias.isEmpty());
    EXPECT_EQ(filas(fam()), familias);
    EXPECT_EQ(filas(vid()), vidrios);
    EXPECT_TRUE(r.Texto().startsWith(QStringLiteral("No se ha modificado ninguna familia: la familia F1")));
    // Called without a label function, the text still gives the refused value and the limits, with
    // a decimal comma and, for the value, three decimals.
    EXPECT_TRUE(r.Texto().contains(QStringLiteral("-17,500"))) << r.Texto().toStdString();
    EXPECT_TRUE(r.Texto().contains(QStringLiteral("entre 0 y 999,999"))) << r.Texto().toStdString();
}

} // namespace
