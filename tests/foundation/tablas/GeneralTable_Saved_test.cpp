/*
 * Checks that a TTableSaved snapshot clears or suspends the state of a dataset while it lives and
 * puts it back when it is destroyed: index, scope, filter, position, event handlers and opening
 * count. The tests take a snapshot in an inner block, disturb the dataset there and compare after
 * the block. The option flags decide what is lifted and restored, and a dataset in edit state has
 * less saved. TTablesSaved keeps several snapshots together, and client datasets are covered as
 * well.
 */
#include "TableLayerTestSupport.h"

#include "foundation/tablas/GeneralTable.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"

using namespace GeneralTable;

namespace {

class SavedTest : public tabletest::TableLayerTest {
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        createArticulo();
        t = articulo();
        t->Abre();
        // The codes are added out of order, so record numbers (C=1, A=2, B=3, AB=4, D=5) differ
        // from the order of the COD index and a wrong position or index shows up.
        for (const char* c : {"C", "A", "B", "AB", "D"})
            add(*t, c, QString("N") + c);
    }
    void TearDown() override
    {
        t.reset();
        TableLayerTest::TearDown();
    }
    std::unique_ptr<GeneralApollo::TApolloTable2> t;
};

TEST_F(SavedTest, SnapshotOfAClosedTableOpensAndClosesItThroughTheCount)
{
    t->CierraSiempre();
    {
        TTableSaved s(t.get(), tso_SetFull);
        EXPECT_TRUE(t->Active());
        EXPECT_EQ(t->Opens(), 1);
    }
    EXPECT_FALSE(t->Active());
    EXPECT_EQ(t->Opens(), 0);
    t->Abre();
    {
        // The table is already open, so the snapshot adds nothing to the count and leaves the
        // table open when it ends.
        TTableSaved s(t.get(), tso_SetFull);
        EXPECT_EQ(t->Opens(), 1);
    }
    EXPECT_TRUE(t->Active());
}

TEST_F(SavedTest, IndexScopeFilterAndPositionArePutBack)
{
    t->SetIndexName("COD");
    t->SetScope("A", "A");
    // The scope alone admits A and AB; the filter narrows it to AB. The position can thus be right
    // only if index, scope and filter are all put back.
    t->SetQuery("NOMBRE = 'NAB'");
    t->First();
    ASSERT_EQ(t->FieldByName("CODIGO")->AsString(), QString("AB"));
    const int rec = t->RecNo();
    {
        TTableSaved s(t.get(), tso_SetFull);
        EXPECT_EQ(t->GetScope(0), QString());   // cleared
        EXPECT_EQ(t->Query(), QString());
        t->SetIndexName("NOM");
        t->Last();
    }
    EXPECT_EQ(t->IndexName(), QString("COD"));
    EXPECT_EQ(t->GetScope(0), QString("A"));
    EXPECT_EQ(t->Query(), QString("NOMBRE = 'NAB'"));
    EXPECT_EQ(t->RecNo(), rec);
}

TEST_F(SavedTest, ARangeScopeComesBackWhole)
{
    t->SetIndexName("COD");
    t->SetScope("A", "B");
    {
        TTableSaved s(t.get(), tso_SetFull);
        // Index 1 is the upper limit of the scope. It has to be cleared and restored like the
        // lower one, or the range A to B would come back wrong.
        EXPECT_EQ(t->GetScope(1), QString());
    }
    EXPECT_EQ(t->GetScope(0), QString("A"));
    EXPECT_EQ(t->GetScope(1), QString("B"));
    int n = 0;
    for (t->First(); !t->Eof(); t->Next())
        ++n;
    EXPECT_EQ(n, 3);   // A, AB, B
}

TEST_F(SavedTest, ClearFilterAloneLiftsNoScope)
{
    t->SetIndexName("COD");
    t->SetScope("A", "A");
    {
        TTableSaved s(t.get(), tso_ClearFilter);
        EXPECT_EQ(t->GetScope(0), QString("A"));
    }
    EXPECT_EQ(t->GetScope(0), QString("A"));
}

TEST_F(SavedTest, SnapshotInEditStateSavesOnlyTheEvents)
{
    t->SetIndexName("COD");
    t->Go(2);
    t->Edit();
    {
        // Nothing here forces browse state, so the snapshot is taken during the edit and saves
        // neither index nor position. The changes made in the block therefore stay.
        TTableSaved s(t.get(), tso_RestoreIndexAndFilter | tso_RestorePosition);
        t->Cancel();
        t->SetIndexName("NOM");
        t->Go(4);
    }
    EXPECT_EQ(t->IndexName(), QString("NOM"));
    EXPECT_EQ(t->RecNo(), 4);
}

TEST_F(SavedTest, ForceBrowseCancelsAndEventsComeBack)
{
    int scrolls = 0, changes = 0, dataChanges = 0;
    t->SetAfterScroll([&](db::TDataSet*) { ++scrolls; });
    t->FieldByName("NOMBRE")->SetOnChange([&](db::TField*) { ++changes; });
    t->FieldByName("NOMBRE")->SetEditMask("!AAA");
    db::TDataSource ds(t.get());
    ds.SetOnDataChange([&](db::TDataSource*, db::TField*) { ++dataChanges; });
    t->First();
    // Moving to the first record may already have fired the handler, so the count starts again
    // from zero.
    scrolls = 0;
    t->Edit();
    {
        // The full options force browse state, which cancels the edit. The handlers of the table,
        // its fields and the attached data source are taken off, so the move inside the block is
        // not counted.
        TTableSaved s(t.get(), tso_SetFull | tso_DisableControls);
        EXPECT_EQ(t->State(), db::dsBrowse);
        EXPECT_FALSE(t->AfterScroll());
        EXPECT_FALSE(t->FieldByName("NOMBRE")->OnChange());
        EXPECT_FALSE(ds.OnDataChange());
        t->FieldByName("NOMBRE")->SetEditMask("");
        t->Next();
        EXPECT_EQ(scrolls, 0);
    }
    EXPECT_TRUE(t->AfterScroll());
    EXPECT_TRUE(t->FieldByName("NOMBRE")->OnChange());
    EXPECT_TRUE(ds.OnDataChange());
    EXPECT_EQ(t->FieldByName("NOMBRE")->EditMask(), QString("!AAA"));
    EXPECT_EQ(t->RecNo(), 2);   // taken in edit state: no position saved
    const int before = scrolls;
    t->Next();
    EXPECT_EQ(scrolls, before + 1);
}

TEST_F(SavedTest, SnapshotsOfOneDatasetNest)
{
    t->SetIndexName("COD");
    t->Go(1);
    {
        TTablesSaved list;
        list.Add(t.get(), tso_SetFull);
        t->SetIndexName("NOM");
        t->Go(3);
        // The second snapshot sees what the block has set by then: index NOM and record 3.
        // Positions outside the list give null instead of failing.
        list.Add(t.get(), tso_SetFull);
        t->SetIndexName("");
        t->Go(5);
        EXPECT_EQ(list.ItemsCount(), 2);
        EXPECT_NE(list.Items(1), nullptr);
        EXPECT_EQ(list.Items(2), nullptr);
        EXPECT_EQ(list.Items(-1), nullptr);
        EXPECT_EQ(list.Items(0)->Options(), tso_SetFull);
    }
    // Restored in the order added: the last one restored wins.
    EXPECT_EQ(t->IndexName(), QString("NOM"));
    EXPECT_EQ(t->RecNo(), 3);
}

TEST_F(SavedTest, SavedRecordDeletedMeanwhileMovesToTheNextOne)
{
    t->Go(2);
    {
        TTableSaved s(t.get(), tso_RestorePosition);
        // Record 2 no longer exists for the restore, so it settles on the next one in record
        // order, 3, and not on record 5 where the block left the table.
        t->Delete();
        t->Go(5);
    }
    EXPECT_EQ(t->RecNo(), 3);
}

TEST_F(SavedTest, DeletedRecordsCanBeSeenAndRecalled)
{
    // Deleted records are made visible so that the table can return to one and recall it. The
    // setting belongs to the shared environment, so it is switched back before the test ends.
    GeneralApollo::Apollo_Env().SetDeleted(false);
    t->Go(2);
    Tabla_Borra(t.get());
    t->Go(2);
    EXPECT_TRUE(Tabla_EsBorrado(t.get()));
    Tabla_Recupera(t.get());
    EXPECT_FALSE(Tabla_EsBorrado(t.get()));
    GeneralApollo::Apollo_Env().SetDeleted(true);
    Tabla_Borra(nullptr);
    EXPECT_FALSE(Tabla_EsBorrado(nullptr));
}

TEST(SavedClient, RangeIndexAndBookmarkOfAClientDataset)
{
    db::TClientDataSet c("Mem");
    ClientDataset_Initialize(&c, {"NUM; String; 10", "LIN; Integer"});
    for (int i = 1; i <= 6; ++i) {
        c.Append();
        c.FieldByName("NUM")->SetAsString(i <= 3 ? "A" : "B");
        c.FieldByName("LIN")->SetAsInteger(i);
        c.Post();
    }
    c.SetIndexFieldNames("NUM;LIN");
    // Rows 4 to 6 have NUM "B", so the second row of the range has LIN 5. After the block the
    // range must again hold three rows, with the same one current.
    Tabla_SetRango(&c, {"B"});
    c.First();
    c.Next();
    ASSERT_EQ(c.FieldByName("LIN")->AsInteger(), 5);
    {
        TTableSaved s(&c, tso_SetFull);
        EXPECT_EQ(c.RecordCount(), 6);   // range lifted
        c.SetIndexFieldNames("LIN");
        c.First();
    }
    EXPECT_EQ(c.IndexFieldNames(), QString("NUM;LIN"));
    EXPECT_EQ(c.RecordCount(), 3);
    EXPECT_EQ(c.FieldByName("LIN")->AsInteger(), 5);
    // A null dataset is accepted, and the snapshot then has nothing to save or restore.
    TTableSaved none(nullptr, tso_SetFull);
}

} // namespace
