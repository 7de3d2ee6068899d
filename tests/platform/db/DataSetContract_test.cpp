// Contract tests: run against every dataset kind (instantiated per kind).
#include "TestMessages.h"
#include "TestChildProcess.h"
#include "DataSetContract.h"

#include "platform/base/Exceptions.h"
#include "platform/db/DataSetTableModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QDateTime>
#include <QAbstractItemModelTester>
#include <QIODevice>
#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace db;

namespace {

// Records the dataset's events by name, in order.
struct EventLog {
    // Names in the order the handlers ran. The event test clears the list before each operation,
    // so a comparison covers that operation alone.
    QStringList events;
    void attach(TDataSet& d)
    {
        // Each handler holds the address of this log, so the log has to stay alive and in place
        // for as long as the dataset can raise events. The name is kept as a bare pointer, which
        // works because the callers pass string literals.
        auto rec = [this](const char* n) { return [this, n](TDataSet*) { events << QString::fromLatin1(n); }; };
        d.SetBeforeOpen(rec("BeforeOpen"));
        d.SetAfterOpen(rec("AfterOpen"));
        d.SetBeforeClose(rec("BeforeClose"));
        d.SetAfterClose(rec("AfterClose"));
        d.SetBeforeScroll(rec("BeforeScroll"));
        d.SetAfterScroll(rec("AfterScroll"));
        d.SetBeforeInsert(rec("BeforeInsert"));
        d.SetAfterInsert(rec("AfterInsert"));
        d.SetBeforeEdit(rec("BeforeEdit"));
        d.SetAfterEdit(rec("AfterEdit"));
        d.SetBeforePost(rec("BeforePost"));
        d.SetAfterPost(rec("AfterPost"));
        d.SetBeforeCancel(rec("BeforeCancel"));
        d.SetAfterCancel(rec("AfterCancel"));
        d.SetBeforeDelete(rec("BeforeDelete"));
        d.SetAfterDelete(rec("AfterDelete"));
        d.SetBeforeRefresh(rec("BeforeRefresh"));
        d.SetAfterRefresh(rec("AfterRefresh"));
        d.SetOnNewRecord(rec("OnNewRecord"));
    }
};

using talvex_test::MessageOrSilent;

} // namespace

// --- States and navigation ----------------------------------------------------------

TEST_P(DataSetContract, StatesFollowEditInsertPostCancelClose)
{
    // SetUp hands over an open dataset, so browse is the starting state. Post and Cancel both lead
    // back to it, from an insert or from an edit, and Close leads to inactive.
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Append();
    EXPECT_EQ(ds->State(), dsInsert);
    F("CODIGO")->SetAsString("A");
    ds->Post();
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Edit();
    EXPECT_EQ(ds->State(), dsEdit);
    ds->Cancel();
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Close();
    EXPECT_EQ(ds->State(), dsInactive);
    EXPECT_FALSE(ds->Active());
}

TEST_P(DataSetContract, EmptyDatasetIsAtBothEnds)
{
    // With no records both end flags are set at once, so a loop that runs until Eof does not enter
    // its body. Reading a field there gives null and does not raise.
    ds->First();
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_TRUE(F("CODIGO")->IsNull());
}

TEST_P(DataSetContract, NavigationSetsBofAndEof)
{
    AddCodes({"A", "B", "C"});
    struct Step {
        void (TDataSet::*move)();
        const char* code;
        bool bof, eof;
    };
    // The end flags tell that a move ran into the end, not that the cursor stands on the end
    // record. The second Next reaches C with Eof still false; the third stays on C and sets it.
    // Prior then goes to B, because the cursor was on C all along. First and Last set their flag
    // straight away.
    const Step steps[] = {
        {&TDataSet::First, "A", true, false}, {&TDataSet::Next, "B", false, false},
        {&TDataSet::Next, "C", false, false}, {&TDataSet::Next, "C", false, true},
        {&TDataSet::Prior, "B", false, false}, {&TDataSet::Prior, "A", false, false},
        {&TDataSet::Prior, "A", true, false}, {&TDataSet::Last, "C", false, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        (ds.get()->*s.move)();
        EXPECT_EQ(F("CODIGO")->AsString(), QString::fromLatin1(s.code)) << "step " << i;
        EXPECT_EQ(ds->Bof(), s.bof) << "step " << i;
        EXPECT_EQ(ds->Eof(), s.eof) << "step " << i;
        ++i;
    }
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_P(DataSetContract, MoveByStopsAtTheEnds)
{
    AddCodes({"A", "B", "C", "D"});
    ds->First();
    // MoveBy returns the signed number of records really moved. From A, 2 reaches C; from C, 5
    // finds just D and returns 1; from D, -9 goes back to A and returns -3. Falling short also
    // sets the flag of that end.
    EXPECT_EQ(ds->MoveBy(2), 2);
    EXPECT_EQ(F("CODIGO")->AsString(), "C");
    EXPECT_EQ(ds->MoveBy(5), 1);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->MoveBy(-9), -3);
    EXPECT_TRUE(ds->Bof());
}

TEST_P(DataSetContract, AppendPostsAndStandsOnTheNewRecord)
{
    AddCodes({"A", "B"});
    Add("C", "Tercero", 3, 2.5);
    // Post leaves the cursor on the record just added. This has to be read before Codes runs,
    // since that moves the cursor.
    EXPECT_EQ(F("CODIGO")->AsString(), "C");
    EXPECT_EQ(F("NOMBRE")->AsString(), "Tercero");
    EXPECT_EQ(Codes(), QStringList({"A", "B", "C"}));
}

TEST_P(DataSetContract, CancelOfInsertReturnsToThePreviousRecord)
{
    AddCodes({"A", "B"});
    // The insert starts from A and not from the last record, so a Cancel that fell back to B, the
    // neighbour of the appended place, would show.
    ds->First();
    ds->Append();
    F("CODIGO")->SetAsString("X");
    ds->Cancel();
    EXPECT_EQ(F("CODIGO")->AsString(), "A");
    EXPECT_EQ(ds->RecordCount(), 2);
}

TEST_P(DataSetContract, CancelOfEditRestoresTheValue)
{
    Add("A", "Uno");
    ds->Edit();
    F("NOMBRE")->SetAsString("Cambiado");
    // While editing, the field reads the new value and Modified is true. Cancel brings back both
    // the stored value and the unmodified state.
    EXPECT_EQ(F("NOMBRE")->AsString(), "Cambiado");
    EXPECT_TRUE(ds->Modified());
    ds->Cancel();
    EXPECT_EQ(F("NOMBRE")->AsString(), "Uno");
    EXPECT_FALSE(ds->Modified());
}

TEST_P(DataSetContract, EditPostKeepsTheChange)
{
    Add("A", "Uno");
    Add("B", "Dos");
    ds->First();
    ds->Edit();
    F("NOMBRE")->SetAsString("Primero");
    ds->Post();
    EXPECT_EQ(F("NOMBRE")->AsString(), "Primero");
    // Leaves the record and comes back, so that the last check does not rest on what the edit left
    // in the current record.
    ds->Last();
    ds->First();
    EXPECT_EQ(F("NOMBRE")->AsString(), "Primero");
}

TEST_P(DataSetContract, DeleteMovesToTheFollowingRecordElseThePrevious)
{
    AddCodes({"A", "B", "C"});
    ds->First();
    ds->Next();
    // With the cursor on B, the first Delete moves to C, the record that follows. Deleting C finds
    // nothing after it and falls back to A. Deleting A leaves the dataset empty, and one more
    // Delete raises an error.
    ds->Delete();
    EXPECT_EQ(F("CODIGO")->AsString(), "C");
    ds->Delete();
    EXPECT_EQ(F("CODIGO")->AsString(), "A");
    ds->Delete();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof() && ds->Eof());
    EXPECT_FALSE(MessageOrSilent([&] { ds->Delete(); }).isEmpty());
}

TEST_P(DataSetContract, InsertOnAnEmptyDatasetAndCancelLeavesItEmpty)
{
    ds->Insert();
    // Here there is no previous record to go back to, so Cancel has to return to the empty state
    // without leaving a blank record behind.
    ds->Cancel();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(ds->RecordCount(), 0);
}

TEST_P(DataSetContract, EditOfAnEmptyDatasetStartsANewRecord)
{
    // On an empty dataset Edit turns into an insert, so code that has called Edit can find itself
    // in dsInsert and not in dsEdit.
    ds->Edit();
    EXPECT_EQ(ds->State(), dsInsert);
}

TEST_P(DataSetContract, PostOutsideEditIsRefused)
{
    AddCodes({"A"});
    // In browse state both Post and a write to a field raise, and the refused write leaves the
    // value at A. Callers have to enter edit or insert first.
    EXPECT_FALSE(MessageOrSilent([&] { ds->Post(); }).isEmpty());
    EXPECT_FALSE(MessageOrSilent([&] { F("CODIGO")->SetAsString("B"); }).isEmpty());
    EXPECT_EQ(F("CODIGO")->AsString(), "A");
}

TEST_P(DataSetContract, MovingWhileEditingPostsTheChange)
{
    AddCodes({"A", "B"});
    ds->First();
    ds->Edit();
    F("NOMBRE")->SetAsString("Nuevo");
    // Next posts the pending edit of A before it moves, which is why the state is browse
    // afterwards. Going back to A shows that the change was stored and not dropped.
    ds->Next();
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->First();
    EXPECT_EQ(F("NOMBRE")->AsString(), "Nuevo");
}

TEST_P(DataSetContract, RefreshKeepsTheRecord)
{
    AddCodes({"A", "B", "C"});
    ds->First();
    // Stands on the middle record, so a Refresh that went back to the first or the last one would
    // be noticed.
    ds->Next();
    ds->Refresh();
    EXPECT_EQ(F("CODIGO")->AsString(), "B");
}

TEST_P(DataSetContract, ReadOnlyDatasetRefusesChanges)
{
    AddCodes({"A"});
    // Set after the record is added, since Add itself needs to write. Edit, Append and Delete each
    // raise, and the count shows that the refused calls neither added nor removed a record.
    ds->SetReadOnly(true);
    EXPECT_FALSE(ds->CanModify());
    EXPECT_FALSE(MessageOrSilent([&] { ds->Edit(); }).isEmpty());
    EXPECT_FALSE(MessageOrSilent([&] { ds->Append(); }).isEmpty());
    EXPECT_FALSE(MessageOrSilent([&] { ds->Delete(); }).isEmpty());
    EXPECT_EQ(ds->RecordCount(), 1);
}

// --- Events ------------------------------------------------------------------------------

TEST_P(DataSetContract, EventsComeInOrder)
{
    AddCodes({"A", "B"});
    EventLog log;
    log.attach(*ds);
    struct Case {
        std::function<void(TDataSet&)> op;
        QStringList expected;
    };
    // The cases run on one dataset and each starts from the state the one before left: Post needs
    // the Edit above it, Cancel the Append, Open the Close. They cannot be reordered or run alone.
    // Next raises both scroll events although the cursor is already on the last record, B.
    // OnNewRecord comes before AfterInsert, so defaults are in place by then, and Open raises
    // AfterScroll with no BeforeScroll.
    const Case cases[] = {
        {[](TDataSet& d) { d.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {[](TDataSet& d) { d.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {[](TDataSet& d) { d.Post(); }, {"BeforePost", "AfterPost"}},
        {[](TDataSet& d) { d.Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {[](TDataSet& d) { d.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {[](TDataSet& d) { d.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {[](TDataSet& d) { d.Refresh(); }, {"BeforeRefresh", "AfterRefresh"}},
        {[](TDataSet& d) { d.Close(); }, {"BeforeClose", "AfterClose"}},
        {[](TDataSet& d) { d.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Drops what the earlier case recorded, as the expected lists hold the events of one
        // operation.
        log.events.clear();
        c.op(*ds);
        EXPECT_EQ(log.events, c.expected) << "case " << i;
        ++i;
    }
}

TEST_P(DataSetContract, DestroyingAnOpenDatasetRunsNoHandlers)
{
    AddCodes({"A"});
    int calls = 0;
    // The dataset is destroyed while still open, without a call to Close. Its close handlers may
    // refer to objects that are already gone by then, so they must not run.
    ds->SetBeforeClose([&](TDataSet*) { ++calls; });
    ds->SetAfterClose([&](TDataSet*) { ++calls; });
    TDataSource src(ds.get());
    int states = 0;
    src.SetOnStateChange([&](TDataSource*) { ++states; });
    // The data source outlives its dataset here. It has to forget the pointer, and it reports one
    // state change so that what hangs from it can stop showing data.
    ds.reset();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(src.DataSet(), nullptr);
    EXPECT_EQ(states, 1);   // the source learns that it shows nothing now
}

TEST_P(DataSetContract, EventHandlersCanBeReadReplacedAndRestored)
{
    AddCodes({"A", "B"});
    int first = 0, second = 0;
    ds->SetAfterScroll([&](TDataSet*) { ++first; });
    // The handler is kept by value, so it still works after another takes its place. Next runs the
    // second handler, Prior the restored first one, and the last Next runs none, which leaves both
    // counters at 1.
    const TDataSetNotifyEvent saved = ds->AfterScroll();
    ds->SetAfterScroll([&](TDataSet*) { ++second; });
    ds->Next();
    ds->SetAfterScroll(saved);
    ds->Prior();
    ds->SetAfterScroll(nullptr);
    ds->Next();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ds->AfterScroll());
}

TEST_P(DataSetContract, BeforeEventThatRaisesStopsTheOperation)
{
    AddCodes({"A"});
    // An exception from a Before event leaves the dataset in the state it had: browse when
    // BeforeEdit raises, and still dsEdit when BeforePost does, so the user's change is not lost.
    ds->SetBeforeEdit([](TDataSet*) { throw talvex::EAbort(); });
    EXPECT_THROW(ds->Edit(), talvex::EAbort);
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->SetBeforePost([](TDataSet*) { throw talvex::EMessageAbort("no"); });
    // Taken off before the next Edit, which would otherwise be stopped by this handler and never
    // get as far as BeforePost.
    ds->SetBeforeEdit(nullptr);
    ds->Edit();
    F("NOMBRE")->SetAsString("X");
    EXPECT_THROW(ds->Post(), talvex::EMessageAbort);
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST_P(DataSetContract, OnNewRecordSetsDefaultsThatDoNotCountAsChanges)
{
    // What OnNewRecord writes does not set Modified, so an insert nobody has typed in still counts
    // as unchanged. The first write from outside the event sets it, and the default 7 is posted
    // along with that value.
    ds->SetOnNewRecord([](TDataSet* d) { d->FieldByName("CANTIDAD")->SetAsInteger(7); });
    ds->Append();
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 7);
    EXPECT_FALSE(ds->Modified());
    F("CODIGO")->SetAsString("A");
    EXPECT_TRUE(ds->Modified());
    ds->Post();
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 7);
}

TEST_P(DataSetContract, PostErrorEventDecidesWhatHappens)
{
    // Makes a Post with CODIGO left empty fail, which is the error the handlers below receive.
    F("CODIGO")->SetRequired(true);
    struct Case {
        TDataAction action;
        bool silent;
    };
    for (const Case c : {Case{daFail, false}, Case{daAbort, true}}) {
        QString seen;
        // The handler holds references to seen and to the loop's own c, so it has to be replaced
        // before a Post can fail after the loop; the retry handler does that.
        ds->SetOnPostError([&](TDataSet*, const std::exception& e, TDataAction& a) {
            seen = QString::fromUtf8(e.what());
            a = c.action;
        });
        ds->Append();
        const QString msg = MessageOrSilent([&] { ds->Post(); });
        // Both actions make Post fail and differ in how: daFail ends in an error with a message,
        // daAbort in a silent one. Either way the dataset stays in dsInsert and the record can
        // still be corrected, so the Cancel is needed before the next round.
        EXPECT_EQ(msg == "<silent>", c.silent);
        EXPECT_TRUE(seen.contains("CODIGO")) << seen.toStdString();
        EXPECT_EQ(ds->State(), dsInsert);
        ds->Cancel();
    }
    // Retry: the handler fixes the record and asks again.
    ds->SetOnPostError([](TDataSet* d, const std::exception&, TDataAction& a) {
        d->FieldByName("CODIGO")->SetAsString("R");
        a = daRetry;
    });
    // CODIGO is left empty, so the first try fails. The handler writes R and answers daRetry, and
    // Post tries again within the same call, so no error reaches the caller.
    ds->Append();
    ds->Post();
    EXPECT_EQ(F("CODIGO")->AsString(), "R");
}

TEST_P(DataSetContract, FilterRecordHidesRecordsAndCanBeLifted)
{
    AddCodes({"A", "B", "C", "D"});
    // The handler sees each candidate record through the dataset's own fields. Setting it hides
    // nothing until Filtered is turned on.
    ds->SetOnFilterRecord([](TDataSet* d, bool& accept) {
        accept = d->FieldByName("CODIGO")->AsString() != "B" && d->FieldByName("CODIGO")->AsString() != "D";
    });
    EXPECT_EQ(Codes(), QStringList({"A", "B", "C", "D"}));   // not filtered yet
    // From here the count, the walk and Last all go by the accepted records: 2 of the 4, ending on
    // C because D is rejected. Turning the filter off brings back all 4.
    ds->SetFiltered(true);
    EXPECT_EQ(Codes(), QStringList({"A", "C"}));
    EXPECT_EQ(ds->RecordCount(), 2);
    ds->Last();
    EXPECT_EQ(F("CODIGO")->AsString(), "C");
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 4);
}

TEST_P(DataSetContract, FilterThatRejectsEverythingLeavesNoRecord)
{
    AddCodes({"A", "B"});
    ds->SetOnFilterRecord([](TDataSet*, bool& accept) { accept = false; });
    ds->SetFiltered(true);
    // A filter that accepts nothing looks the same as an empty dataset: both end flags set, fields
    // null and an empty bookmark, although two records are stored.
    EXPECT_TRUE(ds->Bof() && ds->Eof());
    EXPECT_TRUE(F("CODIGO")->IsNull());
    EXPECT_TRUE(ds->GetBookmark().isEmpty());
}

TEST_P(DataSetContract, CalculatedFieldFollowsTheRecordAndIsReadOnlyOutsideItsEvent)
{
    // The calculated field is added while the dataset is closed, and its event is set before Open
    // so that records read from then on have a total.
    ds->Close();
    ds->AddCalculatedField("TOTAL", ftFloat);
    ds->SetOnCalcFields([](TDataSet* d) {
        d->FieldByName("TOTAL")->SetAsFloat(d->FieldByName("CANTIDAD")->AsInteger() *
                                            d->FieldByName("PRECIO")->AsFloat());
    });
    ds->Open();
    Add("A", "", 2, 1.5);
    // The totals are 2 * 1.5 = 3 for A and 3 * 2.0 = 6 for B.
    Add("B", "", 3, 2.0);
    ds->First();
    EXPECT_DOUBLE_EQ(F("TOTAL")->AsFloat(), 3.0);
    ds->Next();
    EXPECT_DOUBLE_EQ(F("TOTAL")->AsFloat(), 6.0);
    EXPECT_TRUE(F("TOTAL")->Calculated());
    ds->Edit();
    // Changing one of the source fields works out the total again at once, before any Post: 4 *
    // 2.0 = 8. A direct write to TOTAL outside the event is refused.
    F("CANTIDAD")->SetAsInteger(4);
    EXPECT_DOUBLE_EQ(F("TOTAL")->AsFloat(), 8.0);
    EXPECT_FALSE(MessageOrSilent([&] { F("TOTAL")->SetAsFloat(1); }).isEmpty());
}

// --- Controls and bookmarks ------------------------------------------------------------------

TEST_P(DataSetContract, DisabledControlsHearNothingUntilTheLastEnable)
{
    AddCodes({"A", "B", "C"});
    TDataSource src(ds.get());
    int changes = 0;
    src.SetOnDataChange([&](TDataSource*, TField*) { ++changes; });
    // Disabling is counted, so two calls need two EnableControls. The moves in between are not
    // reported; the last enable sends one notification for them all, which is why changes ends at
    // 1 and not at 2.
    ds->DisableControls();
    ds->DisableControls();
    ds->First();
    ds->Next();
    ds->EnableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_EQ(changes, 0);
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    EXPECT_EQ(changes, 1);
}

TEST_P(DataSetContract, BookmarkReturnsToTheRecord)
{
    AddCodes({"A", "B", "C"});
    ds->First();
    ds->Next();
    const TBookmark b = ds->GetBookmark();
    ds->Last();
    const TBookmark c = ds->GetBookmark();
    // Bookmarks compare by the place of their records in the dataset: B lies before C, so the
    // result is negative. Equal bookmarks give 0.
    EXPECT_LT(ds->CompareBookmarks(b, c), 0);
    EXPECT_EQ(ds->CompareBookmarks(b, b), 0);
    ds->GotoBookmark(b);
    EXPECT_EQ(F("CODIGO")->AsString(), "B");
    // Jumping to a bookmark clears the end flags, even though Last had set Eof just before.
    EXPECT_FALSE(ds->Bof() || ds->Eof());
    EXPECT_TRUE(ds->BookmarkValid(c));
    // Once its record is deleted, a bookmark is no longer valid, and going to it raises an error
    // and does not land on some other record. Code that keeps bookmarks across deletions has to
    // ask BookmarkValid first.
    ds->Delete();   // deletes B
    EXPECT_FALSE(ds->BookmarkValid(b));
    EXPECT_FALSE(MessageOrSilent([&] { ds->GotoBookmark(b); }).isEmpty());
}

TEST_P(DataSetContract, CollectAndPeekReadOtherRecordsWithoutMoving)
{
    AddCodes({"A", "B", "C"});
    ds->First();
    int scrolls = 0;
    ds->SetAfterScroll([&](TDataSet*) { ++scrolls; });
    const std::vector<TBookmark> marks = ds->CollectBookmarks();
    ASSERT_EQ(marks.size(), 3u);
    QString seen;
    // During the callback the fields read the marked record, here C. Afterwards they read A again,
    // and no scroll event has been raised, so bound code does not notice the visit.
    ds->PeekRecord(marks[2], [&] { seen = F("CODIGO")->AsString(); });
    EXPECT_EQ(seen, "C");
    EXPECT_EQ(F("CODIGO")->AsString(), "A");
    EXPECT_EQ(scrolls, 0);
}

// --- Fields -------------------------------------------------------------------------------------

TEST_P(DataSetContract, FieldsHaveTheContractTypes)
{
    const struct {
        const char* name;
        TFieldType type;
    } expected[] = {{"CODIGO", ftString}, {"NOMBRE", ftString}, {"CANTIDAD", ftInteger}, {"PRECIO", ftFloat},
                    {"FECHA", ftDate},    {"ACTIVO", ftBoolean}, {"NOTAS", ftMemo},      {"DATOS", ftBlob}};
    for (const auto& e : expected) {
        TField* f = ds->FindField(e.name);
        ASSERT_TRUE(f) << e.name;
        EXPECT_EQ(f->DataType(), e.type) << e.name;
    }
    EXPECT_EQ(F("CODIGO")->Size(), 10);
    // Field names are found whatever their case. For an unknown name FindField returns null while
    // FieldByName raises, so the first is the one to use when a field may be absent.
    EXPECT_EQ(ds->FindField("codigo"), F("CODIGO"));
    EXPECT_EQ(ds->FindField("NOEXISTE"), nullptr);
    EXPECT_FALSE(MessageOrSilent([&] { ds->FieldByName("NOEXISTE"); }).isEmpty());
}

TEST_P(DataSetContract, ValuesConvertBetweenAccessors)
{
    ds->Append();
    struct Case {
        const char* field;
        QString set;
        QString asString;
        double asFloat;
    };
    // SetAsString trims blanks around a number and takes either \".\" or \",\" as the decimal
    // sign, but AsString gives back a comma: \"3.25\" returns as \"3,25\". The zeros in the CODIGO
    // and FECHA rows are fillers, since the float check below skips text and date fields.
    const Case cases[] = {
        {"CANTIDAD", "42", "42", 42},
        {"CANTIDAD", " -7 ", "-7", -7},
        {"PRECIO", "12,5", "12,5", 12.5},
        {"PRECIO", "3.25", "3,25", 3.25},
        {"CODIGO", "ABC", "ABC", 0},
        {"FECHA", "03/05/2024", "03/05/2024", 0},
        {"ACTIVO", "True", "True", 1},
        {"ACTIVO", "N", "False", 0},
    };
    for (const Case& c : cases) {
        TField* f = ds->FieldByName(c.field);
        f->SetAsString(c.set);
        EXPECT_EQ(f->AsString(), c.asString) << c.field << " " << c.set.toStdString();
        if (f->DataType() != ftString && f->DataType() != ftDate) {
            EXPECT_DOUBLE_EQ(f->AsFloat(), c.asFloat) << c.field;
        }
    }
    // A date field drops the time of day: 14:00 goes in and midnight comes out.
    F("FECHA")->SetAsDateTime(QDateTime(QDate(2024, 5, 3), QTime(14, 0)));
    EXPECT_EQ(F("FECHA")->AsDateTime(), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    F("PRECIO")->SetAsFloat(2.5);
    F("CANTIDAD")->SetAsFloat(2.5);   // rounds half to even
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 2);
    // A text field converts when it is read, so \"15\" in CODIGO gives the integer 15. The variant
    // of a boolean field holds a real bool, not its text.
    F("CODIGO")->SetAsString("15");
    EXPECT_EQ(F("CODIGO")->AsInteger(), 15);
    EXPECT_TRUE(F("ACTIVO")->AsVariant().metaType().id() == QMetaType::Bool);
}

// AsDate / SetAsDate give what AsDateTime().date() / SetAsDateTime at
// midnight give, on the date field and on a text field holding a date.
TEST_P(DataSetContract, DateAccessorsAgreeWithTheDateTimeOnes)
{
    const QDate fechas[] = {QDate(2024, 5, 3), QDate(2024, 2, 29), QDate(1900, 1, 1), QDate(1899, 12, 30),
                            QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(9999, 12, 31), QDate()};
    // The text field is long enough for this, as a date like 31/12/2023 takes exactly the 10
    // characters of CODIGO.
    ds->Append();
    for (const char* campo : {"FECHA", "CODIGO"}) {
        TField* f = F(campo);
        for (const QDate& d : fechas) {
            // Writes the date one way and keeps what was stored, then writes it the other way over
            // it and compares. The invalid QDate at the end of the list is the null case: both
            // setters must leave the field null.
            f->SetAsDate(d);
            const QVariant porFecha = f->AsVariant();
            const QDate leida = f->AsDate();
            f->SetAsDateTime(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime());
            EXPECT_EQ(porFecha, f->AsVariant()) << campo << " " << d.toString().toStdString();
            EXPECT_EQ(leida, f->AsDateTime().date()) << campo << " " << d.toString().toStdString();
            EXPECT_EQ(leida, d) << campo;
            EXPECT_EQ(f->IsNull(), !d.isValid()) << campo;
        }
    }
    F("CODIGO")->SetAsString("31/12/2023");
    EXPECT_EQ(F("CODIGO")->AsDate(), QDate(2023, 12, 31));
    // The text field accepts the words; the error comes when they are read as a date.
    F("CODIGO")->SetAsString("NO FECHA");
    EXPECT_FALSE(MessageOrSilent([&] { F("CODIGO")->AsDate(); }).isEmpty());
}

TEST_P(DataSetContract, ClearMakesNullAndEmptyTextClearsNumbers)
{
    ds->Append();
    F("CANTIDAD")->SetAsInteger(5);
    EXPECT_FALSE(F("CANTIDAD")->IsNull());
    // Empty text makes a number null, not zero. AsInteger still returns 0 for null, so IsNull is
    // the way to tell the two apart. A cleared date likewise gives an invalid QDateTime.
    F("CANTIDAD")->SetAsString("");
    EXPECT_TRUE(F("CANTIDAD")->IsNull());
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 0);
    F("FECHA")->SetAsString("01/01/2020");
    F("FECHA")->Clear();
    EXPECT_TRUE(F("FECHA")->IsNull());
    EXPECT_FALSE(F("FECHA")->AsDateTime().isValid());
}

TEST_P(DataSetContract, ValuesThatDoNotFitAreRefusedAndTheOldValueStays)
{
    ds->Append();
    F("CODIGO")->SetAsString("OK");
    F("CANTIDAD")->SetAsInteger(3);
    struct Case {
        const char* field;
        QVariant value;
    };
    // The values fail for different reasons: too long, not a number, trailing letters, beyond a
    // 32-bit integer (3000000000 against a largest value of 2147483647), a day that does not exist
    // and a word that is no boolean. None is cut short or rounded to fit, and the message must
    // contain the field's name.
    const Case cases[] = {
        {"CODIGO", QString("ABCDEFGHIJK")},   // 11 characters in 10
        {"CANTIDAD", QString("abc")},
        {"CANTIDAD", QString("1,5x")},
        {"CANTIDAD", qint64(3000000000LL)},
        {"FECHA", QString("31/02/2024")},
        {"ACTIVO", QString("quizá")},
    };
    for (const Case& c : cases) {
        const QString msg = MessageOrSilent([&] { ds->FieldByName(c.field)->SetAsVariant(c.value); });
        EXPECT_TRUE(msg.contains(c.field)) << c.field << ": " << msg.toStdString();
    }
    // After the refusals each field holds what it had before: OK, 3, and null for the date that
    // was not set.
    EXPECT_EQ(F("CODIGO")->AsString(), "OK");
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 3);
    EXPECT_TRUE(F("FECHA")->IsNull());
}

TEST_P(DataSetContract, ReadingATextThatIsNotANumberIsAnError)
{
    ds->Append();
    F("CODIGO")->SetAsString("X1");
    // A text that is no number is refused when it is read as one, not turned into 0 as a null is.
    EXPECT_FALSE(MessageOrSilent([&] { F("CODIGO")->AsInteger(); }).isEmpty());
    EXPECT_FALSE(MessageOrSilent([&] { F("CODIGO")->AsFloat(); }).isEmpty());
}

TEST_P(DataSetContract, ValidateThatRaisesRefusesTheValue)
{
    Add("A");
    // OnValidate runs with the new value already readable through the field. When it raises, the
    // old value is put back, so after the refused -1 the field reads 5 again.
    F("CANTIDAD")->SetOnValidate([](TField* f) {
        if (f->AsInteger() < 0)
            throw talvex::EMessageAbort("negativo");
    });
    int changes = 0;
    F("CANTIDAD")->SetOnChange([&](TField*) { ++changes; });
    ds->Edit();
    F("CANTIDAD")->SetAsInteger(5);
    EXPECT_THROW(F("CANTIDAD")->SetAsInteger(-1), talvex::EMessageAbort);
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 5);
    // OnChange ran for the accepted 5 and not for the refused -1.
    EXPECT_EQ(changes, 1);
}

TEST_P(DataSetContract, GetTextAndSetTextEventsShapeTheText)
{
    ds->Append();
    // DisplayText asks with display true and gets square brackets, Text asks with false and gets
    // angle ones. AsString does not pass through this event, which is what lets the handler call
    // it without calling itself.
    F("CODIGO")->SetOnGetText([](TField* f, QString& text, bool display) {
        text = (display ? "[" : "<") + f->AsString() + (display ? "]" : ">");
    });
    F("CODIGO")->SetOnSetText([](TField* f, const QString& text) { f->SetAsString(text.toUpper()); });
    // SetText goes through OnSetText, which stores the upper-case form. SetAsString, used inside
    // that handler, writes the value directly.
    F("CODIGO")->SetText("abc");
    EXPECT_EQ(F("CODIGO")->AsString(), "ABC");
    EXPECT_EQ(F("CODIGO")->DisplayText(), "[ABC]");
    EXPECT_EQ(F("CODIGO")->Text(), "<ABC>");
    F("CODIGO")->SetOnGetText(nullptr);
    EXPECT_EQ(F("CODIGO")->DisplayText(), "ABC");
}

// Text typed into a bound box reaches a number or date field as the program
// shows it: "." thousands, "," decimals, two-digit years by one century rule.
TEST_P(DataSetContract, TypedTextIsReadAsTheProgramShowsNumbersAndDates)
{
    ds->Append();
    const struct {
        const char* field;
        const char* text;
        double value;
    } numbers[] = {
        {"PRECIO", "1.234,5", 1234.5}, {"PRECIO", "1.000", 1000}, {"PRECIO", "6.500", 6500},
        {"PRECIO", "-1.050,25", -1050.25}, {"PRECIO", "25", 25}, {"CANTIDAD", "6.500", 6500},
        {"CANTIDAD", "-4.000", -4000},
    };
    // SetText reads numbers by a stricter rule than SetAsString: here \"1.000\" is one thousand,
    // since \".\" groups thousands. The last rows leave PRECIO at 25 and CANTIDAD at -4000, and
    // the refusals below check against those values.
    for (const auto& n : numbers) {
        F(n.field)->SetText(QString::fromLatin1(n.text));
        EXPECT_DOUBLE_EQ(F(n.field)->AsFloat(), n.value) << n.field << " " << n.text;
    }
    // What a number field refuses is named by its label and left as it was.
    F("PRECIO")->SetDisplayLabel(QStringLiteral("Precio"));
    // Two decimal commas make no number. The message has to use the display label, which is why it
    // is set just before.
    const QString refused = MessageOrSilent([&] { F("PRECIO")->SetText(QStringLiteral("1,2,3")); });
    EXPECT_TRUE(refused.contains(QStringLiteral("Precio"))) << refused.toStdString();
    EXPECT_DOUBLE_EQ(F("PRECIO")->AsFloat(), 25);
    // A "." that groups no three digits is refused, not dropped ("2.5" was 25).
    EXPECT_FALSE(MessageOrSilent([&] { F("PRECIO")->SetText(QStringLiteral("2.5")); }).isEmpty());
    EXPECT_DOUBLE_EQ(F("PRECIO")->AsFloat(), 25);
    // An integer field refuses a typed fraction, whereas SetAsFloat rounds 2.5 to 2.
    EXPECT_FALSE(MessageOrSilent([&] { F("CANTIDAD")->SetText(QStringLiteral("1,5")); }).isEmpty());
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), -4000);
    // Blanks alone count as empty text and clear the field to null.
    F("PRECIO")->SetText(QStringLiteral("  "));
    EXPECT_TRUE(F("PRECIO")->IsNull());

    // The year 99 is read as 1999, and the day comes before the month, so 1/2/2024 is the first of
    // February. The impossible 31/02 is refused and that earlier date stays.
    F("FECHA")->SetText(QStringLiteral("15/06/99"));
    EXPECT_EQ(F("FECHA")->AsDate(), QDate(1999, 6, 15));
    F("FECHA")->SetText(QStringLiteral("1/2/2024"));
    EXPECT_EQ(F("FECHA")->AsDate(), QDate(2024, 2, 1));
    EXPECT_FALSE(MessageOrSilent([&] { F("FECHA")->SetText(QStringLiteral("31/02/2024")); }).isEmpty());
    EXPECT_EQ(F("FECHA")->AsDate(), QDate(2024, 2, 1));
}

TEST_P(DataSetContract, ReadOnlyFieldRefusesValues)
{
    ds->Append();
    // Read-only is set on one field here: NOMBRE refuses values, in a message that names it, while
    // CODIGO in the same record can still be changed.
    F("NOMBRE")->SetReadOnly(true);
    EXPECT_FALSE(F("NOMBRE")->CanModify());
    EXPECT_TRUE(MessageOrSilent([&] { F("NOMBRE")->SetAsString("X"); }).contains("NOMBRE"));
    EXPECT_TRUE(F("CODIGO")->CanModify());
}

TEST_P(DataSetContract, EditMaskAndDisplaySettingsAreKept)
{
    F("FECHA")->SetEditMask("!99/99/0000;1;_");
    F("FECHA")->SetDisplayLabel("Fecha");
    EXPECT_EQ(F("FECHA")->EditMask(), "!99/99/0000;1;_");
    EXPECT_EQ(F("FECHA")->DisplayLabel(), "Fecha");
    // A field with no display label of its own answers with its name.
    EXPECT_EQ(F("CODIGO")->DisplayLabel(), "CODIGO");
}

// --- Blobs -------------------------------------------------------------------------------------------

TEST_P(DataSetContract, BlobWrittenThroughAStreamReadsBack)
{
    // The 600 bytes run through all 256 values twice and stop partway through a third round, so
    // zero bytes, high bytes and the exact length are all put to the test.
    QByteArray bytes;
    for (int i = 0; i < 600; ++i)
        bytes.append(char(i % 256));
    ds->Append();
    F("CODIGO")->SetAsString("B");
    {
        // The stream lives in a block of its own, so it is closed and gone before Post stores the
        // record.
        auto w = ds->CreateBlobStream(F("DATOS"), bmWrite);
        w->write(bytes);
        w->close();
    }
    ds->Post();
    ds->First();
    EXPECT_EQ(F("DATOS")->BlobSize(), 600);
    auto r = ds->CreateBlobStream(F("DATOS"), bmRead);
    EXPECT_EQ(r->readAll(), bytes);
    EXPECT_EQ(F("DATOS")->AsBytes(), bytes);
}

TEST_P(DataSetContract, MemoKeepsAccentedText)
{
    ds->Append();
    F("CODIGO")->SetAsString("M");
    // Accents and the CR LF line break both have to come back unchanged; a memo must not have its
    // line ends rewritten.
    F("NOTAS")->SetAsString(QStringLiteral("Ventana corredera año 2024 ñ\r\nSegunda línea"));
    ds->Post();
    ds->First();
    EXPECT_EQ(F("NOTAS")->AsString(), QStringLiteral("Ventana corredera año 2024 ñ\r\nSegunda línea"));
    EXPECT_TRUE(F("NOTAS")->IsBlob());
    EXPECT_EQ(F("NOTAS")->BlobType(), ftMemo);
}

TEST_P(DataSetContract, EmptyBlobIsNullWithSizeZero)
{
    Add("A");
    EXPECT_TRUE(F("DATOS")->IsNull());
    EXPECT_EQ(F("DATOS")->BlobSize(), 0);
    // A blob that holds nothing can still be opened for reading and gives a stream of size 0, so
    // readers need no special case for null.
    auto r = ds->CreateBlobStream(F("DATOS"), bmRead);
    EXPECT_EQ(r->size(), 0);
}

TEST_P(DataSetContract, BlobTypeCanBeSwitchedWhileOpen)
{
    // The change shows in both BlobType and DataType, with no need to close the dataset. On a
    // field that is not a blob the call is ignored and raises nothing.
    F("NOTAS")->SetBlobType(ftBlob);
    EXPECT_EQ(F("NOTAS")->BlobType(), ftBlob);
    EXPECT_EQ(F("NOTAS")->DataType(), ftBlob);
    F("CODIGO")->SetBlobType(ftBlob);   // not a blob: no effect
    EXPECT_EQ(F("CODIGO")->DataType(), ftString);
    F("NOTAS")->SetBlobType(ftMemo);
    EXPECT_EQ(F("NOTAS")->BlobType(), ftMemo);
}

TEST_P(DataSetContract, BlobOfAClosedDatasetFailsCleanly)
{
    Add("A");
    // The field is fetched while the dataset is open and used after Close. All three ways of
    // reading the blob must then raise an error saying that the dataset is closed.
    TField* blob = F("DATOS");
    ds->Close();
    EXPECT_TRUE(MessageOrSilent([&] { ds->CreateBlobStream(blob, bmRead); }).contains("cerrada"));
    EXPECT_TRUE(MessageOrSilent([&] { blob->BlobSize(); }).contains("cerrada"));
    EXPECT_TRUE(MessageOrSilent([&] { blob->AsBytes(); }).contains("cerrada"));
}

TEST_P(DataSetContract, BlobWriteStreamNeedsEditState)
{
    Add("A");
    // In browse state a blob can be read but not opened for writing. A field that is not a blob
    // has no stream at all, not even for reading.
    EXPECT_FALSE(MessageOrSilent([&] { ds->CreateBlobStream(F("DATOS"), bmWrite); }).isEmpty());
    EXPECT_FALSE(MessageOrSilent([&] { ds->CreateBlobStream(F("CODIGO"), bmRead); }).isEmpty());
}

TEST_P(DataSetContract, BlobLoadsFromAndSavesToFiles)
{
    const QString in = dir->filePath("in.bin"), out = dir->filePath("out.bin");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data begins with a zero byte, which would end a plain C
        // string. Three escaped bytes and the five letters make 8; the p is no hexadecimal digit,
        // so the last escape stops before it.
        f.write("\x00\x01\xFFpieza", 8);
    }
    ds->Append();
    F("DATOS")->LoadFromFile(in);
    ds->Post();
    F("DATOS")->SaveToFile(out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x00\x01\xFFpieza", 8));
    // A full disk is a failure naming the file and the reason, never a
    // shorter file taken for the whole.  Not as the superuser: a writer that
    // replaced the file it writes would replace the system's device.
    if (QFile::exists(QStringLiteral("/dev/full")) && ::geteuid() != 0) {
        const QString m = MessageOrSilent([&] { F("DATOS")->SaveToFile(QStringLiteral("/dev/full")); });
        // The reason in brackets comes from the system, so its wording is not fixed here. The
        // length check asks for at least one character between the opening bracket and the closing
        // one.
        const QString inicio = QStringLiteral("No se ha podido escribir el fichero \"/dev/full\" (");
        EXPECT_TRUE(m.startsWith(inicio) && m.endsWith(u')') && m.size() > inicio.size() + 1) << m.toStdString();
    }
}

// A blob saved to a file that does not fit (the system refuses the bytes
// beyond 4 KiB, as a full disk does): all or nothing, with the system's
// reason; the file there before is kept.
TEST_P(DataSetContract, ABlobThatDoesNotFitLeavesTheFileAsItWas)
{
    const QString out = dir->filePath("out.bin");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes");
    }
    ds->Append();
    // The 20000 bytes are well over the 4096 allowed below, so the write is bound to stop partway.
    F("DATOS")->SetAsBytes(QByteArray(20000, 'b'));
    ds->Post();
    // The message is handed back as bytes, so it is encoded as UTF-8 here and decoded again for
    // the comparison.
    const QByteArray m = talvex_test::RunWithFileSizeLimit(
        4096, [&] { return MessageOrSilent([&] { F("DATOS")->SaveToFile(out); }).toUtf8(); });
    EXPECT_EQ(QString::fromUtf8(m), "No se ha podido escribir el fichero \"" + out + "\" (Fichero demasiado grande)");
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antes"));
    // Hidden files are listed too, so a partly written file left beside the target under a name
    // starting with out.bin would be found.
    EXPECT_EQ(QDir(dir->path()).entryList({"out.bin*"}, QDir::Files | QDir::Hidden), QStringList{"out.bin"});
}

// --- Data source and links ----------------------------------------------------------------------------

TEST_P(DataSetContract, DataSourceTellsRecordChangesFromFieldChanges)
{
    AddCodes({"A", "B"});
    TDataSource src(ds.get());
    QList<TField*> seen;
    src.SetOnDataChange([&](TDataSource*, TField* f) { seen << f; });
    ds->First();
    ds->Edit();
    // The moves and the Edit above send notifications of their own; they are dropped so that the
    // write to the field is counted alone.
    seen.clear();
    F("NOMBRE")->SetAsString("X");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], F("NOMBRE"));
    ds->Post();
    seen.clear();
    ds->Next();
    // A change of one field passes that field, a change of record passes null. A move may notify
    // more than once, so the check looks at the last call and not at their number.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), nullptr);
}

TEST_P(DataSetContract, DataSourceReportsStateChangesAndUpdateData)
{
    AddCodes({"A"});
    TDataSource src(ds.get());
    QList<TDataSetState> states;
    int updates = 0;
    src.SetOnStateChange([&](TDataSource* s) { states << s->State(); });
    // Post calls this before the record is stored, which is the moment for a control to put its
    // text into the field. The write succeeds because the dataset is still in edit then.
    src.SetOnUpdateData([&](TDataSource*) {
        ++updates;
        ds->FieldByName("NOMBRE")->SetAsString("desde el control");
    });
    ds->Edit();
    ds->Post();
    ds->Close();
    EXPECT_EQ(states, (QList<TDataSetState>{dsEdit, dsBrowse, dsInactive}));
    EXPECT_EQ(updates, 1);
    // Closes and opens again to see that the text written by the handler was stored with the
    // record.
    ds->Open();
    EXPECT_EQ(F("NOMBRE")->AsString(), "desde el control");
}

TEST_P(DataSetContract, DataSourceAutoEditPutsTheDatasetInEdit)
{
    AddCodes({"A"});
    TDataSource src(ds.get());
    // With AutoEdit off, Edit on the source does nothing and raises nothing, so a caller has to
    // look at the state to know whether editing began.
    src.SetAutoEdit(false);
    src.Edit();
    EXPECT_EQ(ds->State(), dsBrowse);
    src.SetAutoEdit(true);
    src.Edit();
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST_P(DataSetContract, FieldDataLinkShowsAndWritesItsField)
{
    Add("A", "Uno");
    Add("B", "Dos");
    TDataSource src(ds.get());
    TFieldDataLink link;
    QString shown;   // what a control would show
    QString typed;
    // The link has no field while the dataset is closed, so the handler must allow for null.
    link.SetOnDataChange([&] { shown = link.Field() ? link.Field()->DisplayText() : QString(); });
    link.SetOnUpdateData([&] { link.Field()->SetText(typed); });
    // The name is set before the source here and after it in the tests below; the link finds its
    // field in either order.
    link.SetFieldName("NOMBRE");
    link.SetDataSource(&src);
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(link.Field(), F("NOMBRE"));
    ds->First();
    EXPECT_EQ(shown, "Uno");
    ds->Next();
    EXPECT_EQ(shown, "Dos");
    // The user types: the control edits through the link and marks it modified.
    EXPECT_TRUE(link.Edit());
    EXPECT_TRUE(link.Editing());
    typed = "Segundo";
    // Tells the link that the control holds text the field does not have yet. Post then runs
    // OnUpdateData, which writes typed into NOMBRE, so typed has to be filled in by that time.
    link.Modified();
    ds->Post();
    EXPECT_EQ(F("NOMBRE")->AsString(), "Segundo");
    EXPECT_FALSE(link.Editing());
    ds->Close();
    // Closing the dataset makes the link inactive and its field null. A control must ask for the
    // field again and not keep the pointer.
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Field(), nullptr);
}

TEST_P(DataSetContract, FieldDataLinkResetDropsTheControlsChange)
{
    Add("A", "Uno");
    TDataSource src(ds.get());
    TFieldDataLink link;
    int shows = 0, writes = 0;
    link.SetOnDataChange([&] { ++shows; });
    link.SetOnUpdateData([&] { ++writes; });
    link.SetDataSource(&src);
    link.SetFieldName("NOMBRE");
    link.Edit();
    link.Modified();
    // Reset takes back the mark set by Modified, so the control's text is not written: writes
    // stays at 0.
    link.Reset();
    EXPECT_FALSE(link.IsModified());
    ds->Cancel();
    EXPECT_EQ(writes, 0);
    EXPECT_GT(shows, 0);
}

TEST_P(DataSetContract, LinksSurviveTheDatasetGoingAway)
{
    TDataSource src(ds.get());
    TFieldDataLink link;
    link.SetDataSource(&src);
    link.SetFieldName("CODIGO");
    // The source and the link outlive the dataset. Both must let go of it, so that they answer
    // null and inactive and do not point to a destroyed field.
    ds.reset();
    EXPECT_EQ(src.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Field(), nullptr);
}

// --- Table model ---------------------------------------------------------------------------------------------

TEST_P(DataSetContract, TableModelShowsRecordsAndFollowsTheCursor)
{
    Add("A", "Uno", 1, 1.5);
    Add("B", "Dos", 2, 2.5);
    Add("C", "Tres", 3, 3.5);
    TDataSource src(ds.get());
    TDataSetTableModel model(&src);
    // The order of the names sets the order of the columns: index(1, 1) is the NOMBRE of the
    // second record.
    model.SetColumns({"CODIGO", "NOMBRE", "PRECIO"});
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NOMBRE");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "Dos");
    // The cell gives the text the program shows, with a decimal comma, and not the raw number.
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "3,5");
    ds->First();
    EXPECT_EQ(model.CurrentRow(), 0);
    int reported = -1;
    QObject::connect(&model, &TDataSetTableModel::currentRowChanged, [&](int r) { reported = r; });
    // Model and cursor follow each other. Moving the dataset makes the model report row 2, and
    // SetCurrentRow(1) moves the dataset to B.
    ds->Last();
    EXPECT_EQ(reported, 2);
    model.SetCurrentRow(1);
    EXPECT_EQ(F("CODIGO")->AsString(), "B");
}

TEST_P(DataSetContract, TableModelReadsAWindowAroundTheCurrentRecord)
{
    // More records than a window: the model holds the rows near the current
    // record and reads more as the view goes towards an edge.
    const int n = 2 * TDataSetTableModel::kWindowRows + 100;
    QStringList codes;
    // The padded number equals the record's position, from R0000 on, so a code tells which record
    // a row holds.
    for (int i = 0; i < n; ++i)
        codes << QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
    AddCodes(codes);
    ds->First();
    TDataSource src(ds.get());
    TDataSetTableModel model(&src);
    model.SetColumns({"CODIGO"});
    // The first window is the current record and kWindowRows after it, hence the 1. Nothing lies
    // before the first record, so the start is known and the end is not.
    EXPECT_EQ(model.rowCount(), TDataSetTableModel::kWindowRows + 1);
    EXPECT_TRUE(model.AtStart());
    EXPECT_FALSE(model.AtEnd());
    EXPECT_EQ(model.CurrentRow(), 0);
    // The view scrolled to the bottom asks for more.
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    // One fetch adds another kWindowRows rows at the end. The last row then has index 2 *
    // kWindowRows, and its code must carry that same number.
    EXPECT_EQ(model.rowCount(), 2 * TDataSetTableModel::kWindowRows + 1);
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1, 0)).toString(),
              QStringLiteral("R%1").arg(2 * TDataSetTableModel::kWindowRows, 4, 10, QLatin1Char('0')));
    // The last record: a window around it, the start not read.
    ds->Last();
    EXPECT_TRUE(model.AtEnd());
    EXPECT_FALSE(model.AtStart());
    EXPECT_EQ(model.data(model.index(model.CurrentRow(), 0)).toString(), codes.last());
    // Rows read before the window keep the current record on its row.
    const int antes = model.CurrentRow();
    // Returns how many rows were put in front. Row numbers held from before the call have to be
    // raised by that amount to mean the same records, as CurrentRow does by itself.
    const int anyadidas = model.FetchBackward();
    EXPECT_GT(anyadidas, 0);
    EXPECT_EQ(model.CurrentRow(), antes + anyadidas);
    EXPECT_EQ(model.data(model.index(model.CurrentRow(), 0)).toString(), codes.last());
    // Moving near the start of the window reads what lies before it.
    model.SetCurrentRow(0);
    // Reading backwards gives the rows new numbers, so the chosen record need not be on row 0 any
    // more. The check asks for CurrentRow again.
    EXPECT_EQ(model.data(model.index(model.CurrentRow(), 0)).toString(), F("CODIGO")->AsString());
    EXPECT_TRUE(model.AtStart());
    // The rows still missing at the start have now been read as well, so the model holds all n
    // records.
    EXPECT_EQ(model.rowCount(), n);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

TEST_P(DataSetContract, CollectFromABookmarkGivesTheNearestRecords)
{
    AddCodes({"A", "B", "C", "D", "E"});
    const std::vector<TBookmark> all = ds->CollectBookmarks();
    ASSERT_EQ(all.size(), 5u);
    bool end = false;
    const auto codes = [&](const std::vector<TBookmark>& marks) {
        QStringList c;
        // Reads the codes in the order the marks came, so the comparisons below check the order of
        // the result as well as its content.
        for (const TBookmark& m : marks)
            ds->PeekRecord(m, [&] { c << F("CODIGO")->AsString(); });
        return c;
    };
    // The starting record is left out. Forward from B, two records are C and D, and end stays
    // false because E remains. Backward from B, five are asked for but A is all there is, so end
    // is true.
    EXPECT_EQ(codes(ds->CollectBookmarks(all[1], true, 2, end)), (QStringList{"C", "D"}));
    EXPECT_FALSE(end);
    EXPECT_EQ(codes(ds->CollectBookmarks(all[1], false, 5, end)), (QStringList{"A"}));
    EXPECT_TRUE(end);
    // An empty bookmark starts from the end that fits the direction: going back from the last
    // record gives E, then D, nearest first; going forward from the first gives all five and sets
    // end.
    EXPECT_EQ(codes(ds->CollectBookmarks({}, false, 2, end)), (QStringList{"E", "D"}));
    EXPECT_FALSE(end);
    EXPECT_EQ(codes(ds->CollectBookmarks({}, true, 5, end)), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_TRUE(end);
}

TEST_P(DataSetContract, ANewRecordStartsEmptyAfterAnotherWasRead)
{
    Add("A", "Uno", 7, 1.5);
    // Reads a filled record first, so its values are at hand when Append starts. None of them may
    // show through in the new record.
    ds->First();
    ASSERT_EQ(F("NOMBRE")->AsString(), "Uno");
    ds->Append();
    EXPECT_EQ(F("NOMBRE")->AsString(), QString());
    EXPECT_EQ(F("CODIGO")->AsString(), QString());
    ds->Cancel();
}

TEST_P(DataSetContract, TableModelFollowsFilterAndEdits)
{
    AddCodes({"A", "B", "C"});
    TDataSource src(ds.get());
    TDataSetTableModel model(&src);
    model.SetColumns({"CODIGO", "NOMBRE"});
    ds->SetOnFilterRecord([](TDataSet* d, bool& a) { a = d->FieldByName("CODIGO")->AsString() != "B"; });
    ds->SetFiltered(true);
    // The model counts the records the filter accepts, so row 1 is C and not the hidden B.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "C");
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    // A successful setData leaves the dataset in edit with the change not yet posted. The Post
    // below stores it, and would raise in browse state.
    EXPECT_TRUE(model.setData(model.index(1, 1), "Cambiado"));
    ds->Post();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "Cambiado");
    ds->Append();
    EXPECT_EQ(model.rowCount(), 3);   // the new record shows while inserting
    ds->Cancel();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_P(DataSetContract, TableModelRefusesABadValueWithoutThrowing)
{
    AddCodes({"A"});
    TDataSource src(ds.get());
    TDataSetTableModel model(&src);
    model.SetColumns({"CANTIDAD"});
    // The field raises on such text, but the model is called by Qt's views, so it must turn the
    // error into a false result. The quantity stays as it was.
    EXPECT_FALSE(model.setData(model.index(0, 0), "no es número"));
    EXPECT_EQ(F("CANTIDAD")->AsInteger(), 0);
}

TEST_P(DataSetContract, TableModelKeepsTheItemModelRules)
{
    AddCodes({"A", "B", "C"});
    TDataSource src(ds.get());
    TDataSetTableModel model(&src);
    // The tester listens to the model's signals and stops the run at the first broken rule. The
    // calls below take the model through edits, an insert, a deletion, a filter, closing and
    // opening, each of which must announce its row changes properly.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds->First();
    ds->Next();
    ds->Edit();
    F("NOMBRE")->SetAsString("x");
    ds->Post();
    ds->Append();
    F("CODIGO")->SetAsString("D");
    ds->Post();
    ds->Delete();
    ds->SetOnFilterRecord([](TDataSet* d, bool& a) { a = d->FieldByName("CODIGO")->AsString() != "A"; });
    ds->SetFiltered(true);
    // A closed dataset has no rows to show. The filter is still on after Open: D was deleted and A
    // is rejected, so B and C make the 2 rows.
    ds->Close();
    EXPECT_EQ(model.rowCount(), 0);
    ds->Open();
    EXPECT_EQ(model.rowCount(), 2);
}
