// The undo scope: every append, edit, delete and recall of a scope that does
// not commit is undone, whichever write fails, in a process that dies inside
// the scope too; a committed scope leaves nothing behind.
#include "TestChildProcess.h"
#include "TableLayerTestSupport.h"
#include "TestTables.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/Field.h"
#include "platform/db/TableUndo.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

using GeneralApollo::TApolloTable2;
using GeneralTable::TUndoScope;
using talvex_test::ExpectAllOrNothing;
using talvex_test::IndexDisagreement;
using talvex_test::SnapshotDifference;
using talvex_test::SnapshotTables;

namespace {

const QStringList kDefsCab = {"NUM       ; C; 10", "CLIENTE   ; C; 20", "TOTAL     ; N; 12; 2", "NOTAS     ; M"};
const QStringList kTagsCab = {"NUM; NUM", "CLI; UPPER(CLIENTE)+NUM"};
const QStringList kDefsLin = {"NUM       ; C; 10", "LINEA     ; N;  4", "DESCRIP   ; C; 30", "CANT      ; N;  8; 2",
                              "DATOS     ; B"};
const QStringList kTagsLin = {"NUM; NUM+STR(LINEA,4)", "DES; UPPER(DESCRIP)"};

QStringList journals(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("TVXUNDO_*")}, QDir::Files);
}

// A document header table and its lines, in one folder.
struct Tables {
    explicit Tables(const QString& folder, bool exclusive = false)
    {
        for (auto [t, name, defs, tags] : {std::tuple{&cab, "CAB", &kDefsCab, &kTagsCab},
                                           std::tuple{&lin, "LIN", &kDefsLin, &kTagsLin}}) {
            t->SetDatabaseName(folder);
            t->SetTableName(QString::fromLatin1(name));
            t->SetDefsCampos(*defs);
            t->SetDefsTags(*tags);
            t->SetUsar2(false);
            t->SetExclusive(exclusive);
        }
    }
    void create(const QString& folder)
    {
        ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(folder + "/CAB.DBF", kDefsCab, kTagsCab, true));
        ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(folder + "/LIN.DBF", kDefsLin, kTagsLin, true));
    }
    void open()
    {
        cab.Abre();
        lin.Abre();
    }
    void close()
    {
        cab.CierraSiempre();
        lin.CierraSiempre();
    }
    std::vector<db::TApolloTable*> all() { return {&cab, &lin}; }

    TApolloTable2 cab{QStringLiteral("Cabeceras")};
    TApolloTable2 lin{QStringLiteral("Lineas")};
};

void addCab(db::TDataSet& t, const QString& num, const QString& cliente, double total, const QString& notas)
{
    t.Append();
    t.FieldByName("NUM")->SetAsString(num);
    t.FieldByName("CLIENTE")->SetAsString(cliente);
    t.FieldByName("TOTAL")->SetAsFloat(total);
    t.FieldByName("NOTAS")->SetAsString(notas);
    t.Post();
}

void addLin(db::TDataSet& t, const QString& num, int linea, const QString& descrip, const QByteArray& datos = {})
{
    t.Append();
    t.FieldByName("NUM")->SetAsString(num);
    t.FieldByName("LINEA")->SetAsInteger(linea);
    t.FieldByName("DESCRIP")->SetAsString(descrip);
    t.FieldByName("CANT")->SetAsFloat(linea * 1.25);
    if (!datos.isEmpty())
        t.FieldByName("DATOS")->SetAsBytes(datos);
    t.Post();
}

// The NUM tag's key of a line.
QString lineKey(const QString& num, int linea)
{
    return num.leftJustified(10) + QString::number(linea).rightJustified(4);
}

bool seek(TApolloTable2& t, const QString& tag, const QString& key)
{
    return GeneralApollo::Apollo_Busca(&t, tag, key);
}

void setField(db::TDataSet& t, const char* field, const QString& value)
{
    t.Edit();
    t.FieldByName(field)->SetAsString(value);
    t.Post();
}

// Three documents; the second line of the third is deleted.
void fill(Tables& t)
{
    addCab(t.cab, "0001", "Ana", 100, "Primera nota");
    addCab(t.cab, "0002", "Benito", 200.5, "");
    addCab(t.cab, "0003", "Carmen", 0, QStringLiteral("Tercera ").repeated(40));
    addLin(t.lin, "0001", 1, "Perfil", QByteArray("\x00\x01\x02\xff", 4));
    addLin(t.lin, "0001", 2, "Vidrio");
    addLin(t.lin, "0002", 1, "Herraje");
    addLin(t.lin, "0003", 1, "Junta");
    addLin(t.lin, "0003", 2, "Tornillo");
    t.lin.Delete();
}

struct ScopeCase {
    const char* name;
    std::function<void(Tables&)> run;
    // Checked on the tables once the run committed.
    std::function<void(Tables&)> committed;
};

const std::vector<ScopeCase>& scopeCases()
{
    static const std::vector<ScopeCase> cases = {
        {"appends to two tables",
         [](Tables& t) {
             addCab(t.cab, "0004", "Daniel", 50, "Nueva");
             addLin(t.lin, "0004", 1, "Persiana", "abc");
             addLin(t.lin, "0004", 2, "Motor");
         },
         [](Tables& t) {
             EXPECT_TRUE(seek(t.cab, "CLI", "DANIEL"));
             EXPECT_TRUE(seek(t.lin, "NUM", lineKey("0004", 2)));
         }},
        {"edit of a field no tag uses",
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0002"));
             setField(t.cab, "TOTAL", "999.99");
         },
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0002"));
             EXPECT_DOUBLE_EQ(t.cab.FieldByName("TOTAL")->AsFloat(), 999.99);
         }},
        {"key changes in both tables and both tags",
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0001"));
             t.cab.Edit();
             t.cab.FieldByName("NUM")->SetAsString("0009");
             t.cab.FieldByName("CLIENTE")->SetAsString("Zoe");
             t.cab.Post();
             while (seek(t.lin, "NUM", "0001")) {
                 t.lin.Edit();
                 t.lin.FieldByName("NUM")->SetAsString("0009");
                 t.lin.FieldByName("DESCRIP")->SetAsString("Cambiada " + t.lin.FieldByName("DESCRIP")->AsString());
                 t.lin.Post();
             }
         },
         [](Tables& t) {
             EXPECT_FALSE(seek(t.lin, "NUM", "0001"));
             EXPECT_TRUE(seek(t.lin, "DES", "CAMBIADA PERFIL"));
             EXPECT_TRUE(seek(t.cab, "CLI", "ZOE"));
         }},
        {"memo and blob edits, a memo emptied",
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0001"));
             setField(t.cab, "NOTAS", QStringLiteral("Nota larga ").repeated(300));
             ASSERT_TRUE(seek(t.cab, "NUM", "0003"));
             setField(t.cab, "NOTAS", "");
             ASSERT_TRUE(seek(t.lin, "NUM", lineKey("0001", 1)));
             t.lin.Edit();
             t.lin.FieldByName("DATOS")->SetAsBytes(QByteArray(700, '\x7f'));
             t.lin.Post();
         },
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0003"));
             EXPECT_EQ(t.cab.FieldByName("NOTAS")->AsString(), "");
             ASSERT_TRUE(seek(t.lin, "NUM", lineKey("0001", 1)));
             EXPECT_EQ(t.lin.FieldByName("DATOS")->AsBytes(), QByteArray(700, '\x7f'));
         }},
        {"a document and its lines deleted",
         [](Tables& t) {
             while (seek(t.lin, "NUM", "0001"))
                 t.lin.Delete();
             ASSERT_TRUE(seek(t.cab, "NUM", "0001"));
             t.cab.Delete();
         },
         [](Tables& t) {
             EXPECT_FALSE(seek(t.cab, "NUM", "0001"));
             EXPECT_FALSE(seek(t.lin, "NUM", "0001"));
         }},
        {"a deleted line recalled",
         [](Tables& t) {
             t.lin.Go(5);
             ASSERT_TRUE(t.lin.Deleted());
             t.lin.Recall();
         },
         [](Tables& t) { EXPECT_TRUE(seek(t.lin, "NUM", lineKey("0003", 2))); }},
        {"one record edited three times, then deleted",
         [](Tables& t) {
             ASSERT_TRUE(seek(t.cab, "NUM", "0003"));
             setField(t.cab, "CLIENTE", "Xavier");
             setField(t.cab, "NOTAS", "Otra");
             setField(t.cab, "TOTAL", "3");
             t.cab.Delete();
         },
         [](Tables& t) { EXPECT_FALSE(seek(t.cab, "NUM", "0003")); }},
        {"an appended record edited, and another deleted",
         [](Tables& t) {
             addCab(t.cab, "0005", "Elena", 5, "");
             setField(t.cab, "NOTAS", "Añadida");
             setField(t.cab, "CLIENTE", "Elena Sanz");
             addLin(t.lin, "0005", 1, "Cristal");
             t.lin.Delete();
         },
         [](Tables& t) {
             EXPECT_TRUE(seek(t.cab, "CLI", "ELENA SANZ"));
             EXPECT_FALSE(seek(t.lin, "NUM", "0005"));
         }},
        {"a deleted record recalled and edited, a line moved between documents",
         [](Tables& t) {
             t.lin.Go(5);
             t.lin.Recall();
             setField(t.lin, "DESCRIP", "Tornillo M6");
             ASSERT_TRUE(seek(t.lin, "NUM", lineKey("0002", 1)));
             t.lin.Edit();
             t.lin.FieldByName("NUM")->SetAsString("0003");
             t.lin.FieldByName("LINEA")->SetAsInteger(3);
             t.lin.Post();
         },
         [](Tables& t) {
             EXPECT_TRUE(seek(t.lin, "DES", "TORNILLO M6"));
             EXPECT_TRUE(seek(t.lin, "NUM", lineKey("0003", 3)));
         }},
    };
    return cases;
}

class UndoScopeTest : public tabletest::TableLayerTest {
protected:
    // Fresh tables with the three documents, open.
    std::unique_ptr<Tables> fresh(bool exclusive = false)
    {
        ++folders;
        const QString folder = path(QStringLiteral("f%1").arg(folders));
        EXPECT_TRUE(QDir().mkpath(folder));
        auto t = std::make_unique<Tables>(folder, exclusive);
        t->create(folder);
        t->open();
        fill(*t);
        return t;
    }
    QString folderOf(int n) const { return path(QStringLiteral("f%1").arg(n)); }
    void expectIndexesAgree(Tables& t)
    {
        EXPECT_EQ(IndexDisagreement(t.cab), QString());
        EXPECT_EQ(IndexDisagreement(t.lin), QString());
    }
    int folders = 0;
};

TEST_F(UndoScopeTest, AScopeLeftWithoutCommitPutsEveryTableBack)
{
    for (const ScopeCase& c : scopeCases()) {
        SCOPED_TRACE(c.name);
        auto t = fresh();
        const auto before = SnapshotTables(t->all());
        {
            TUndoScope scope;
            c.run(*t);
            EXPECT_FALSE(journals(folderOf(folders)).isEmpty()) << "no journal on disk inside the scope";
        }
        EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString());
        expectIndexesAgree(*t);
        EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
        EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
        // The tables stand on visible records and go on working.
        EXPECT_FALSE(t->cab.Deleted());
        addCab(t->cab, "0100", "Después", 1, "");
        EXPECT_TRUE(seek(t->cab, "NUM", "0100"));
    }
}

TEST_F(UndoScopeTest, AFailureAtAnyWriteLeavesEveryTableAsBefore)
{
    for (const ScopeCase& c : scopeCases()) {
        SCOPED_TRACE(c.name);
        auto t = fresh();
        const auto before = SnapshotTables(t->all());
        const int writes = ExpectAllOrNothing(t->all(), [&] {
            TUndoScope scope;
            c.run(*t);
            scope.Commit();
        });
        EXPECT_GT(writes, 0);
        // The run without a failure committed.
        EXPECT_NE(SnapshotDifference(before, SnapshotTables(t->all())), QString());
        c.committed(*t);
        expectIndexesAgree(*t);
        EXPECT_TRUE(journals(folderOf(folders)).isEmpty()) << "a committed scope leaves its journal";
    }
}

TEST_F(UndoScopeTest, TablesOpenedExclusiveAreUndoneThroughTheirOwnEngine)
{
    for (const ScopeCase& c : scopeCases()) {
        SCOPED_TRACE(c.name);
        auto t = fresh(true);
        const auto before = SnapshotTables(t->all());
        for (int n = 1;; ++n) {
            db::TWriteFailure failure(n);
            try {
                TUndoScope scope;
                c.run(*t);
                scope.Commit();
            } catch (const talvex::EMessageAbort&) {
            }
            if (!failure.Fired())
                break;
            ASSERT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString()) << "failure at write " << n;
        }
        c.committed(*t);
        // The indexes on disk once the tables let go of them.
        const auto after = SnapshotTables(t->all());
        t->close();
        t->cab.SetExclusive(false);
        t->lin.SetExclusive(false);
        t->open();
        EXPECT_EQ(SnapshotDifference(after, SnapshotTables(t->all())), QString());
        expectIndexesAgree(*t);
    }
}

TEST_F(UndoScopeTest, NestedScopesJoinTheOuterOne)
{
    auto t = fresh();
    const auto before = SnapshotTables(t->all());
    {
        TUndoScope outer;
        addCab(t->cab, "0004", "Daniel", 1, "");
        {
            TUndoScope inner;
            EXPECT_EQ(db::Undo::Level(), 2);
            addLin(t->lin, "0004", 1, "Persiana");
            inner.Commit();
        }
        // Only the outermost commit is final.
    }
    EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString());
    EXPECT_EQ(db::Undo::Level(), 0);

    // An inner scope that ends without commit undoes its own part only.
    {
        TUndoScope outer;
        addCab(t->cab, "0004", "Daniel", 1, "");
        try {
            TUndoScope inner;
            addLin(t->lin, "0004", 1, "Persiana");
            ASSERT_TRUE(seek(t->cab, "NUM", "0001"));
            setField(t->cab, "CLIENTE", "Interior");
            throw talvex::EMessageAbort("falla la parte interior");
        } catch (const talvex::EMessageAbort&) {
        }
        addLin(t->lin, "0004", 2, "Motor");
        outer.Commit();
    }
    EXPECT_TRUE(seek(t->cab, "NUM", "0004"));
    EXPECT_TRUE(seek(t->cab, "CLI", "ANA"));
    EXPECT_FALSE(seek(t->lin, "NUM", lineKey("0004", 1)));
    EXPECT_TRUE(seek(t->lin, "NUM", lineKey("0004", 2)));
    expectIndexesAgree(*t);
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
}

TEST_F(UndoScopeTest, AScopeWithoutChangesWritesNothing)
{
    auto t = fresh();
    {
        TUndoScope scope;
        ASSERT_TRUE(seek(t->cab, "NUM", "0002"));
        EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
        scope.Commit();
    }
    {
        TUndoScope scope;
    }
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
}

TEST_F(UndoScopeTest, TheCursorLeavesAnUndoneAppend)
{
    auto t = fresh();
    {
        TUndoScope scope;
        addCab(t->cab, "0004", "Daniel", 1, "");
        ASSERT_EQ(t->cab.FieldByName("NUM")->AsString(), "0004");
    }
    EXPECT_FALSE(t->cab.Deleted());
    EXPECT_NE(t->cab.FieldByName("NUM")->AsString(), "0004");
    EXPECT_FALSE(seek(t->cab, "NUM", "0004"));
}

TEST_F(UndoScopeTest, AFailedPostIsCancelledByTheRollback)
{
    auto t = fresh();
    ASSERT_TRUE(seek(t->cab, "NUM", "0002"));
    {
        TUndoScope scope;
        db::TWriteFailure failure(1);
        t->cab.Edit();
        t->cab.FieldByName("CLIENTE")->SetAsString("Nunca");
        EXPECT_THROW(t->cab.Post(), talvex::EMessageAbort);
        EXPECT_EQ(t->cab.State(), db::dsEdit);
    }
    EXPECT_EQ(t->cab.State(), db::dsBrowse);
    EXPECT_EQ(t->cab.FieldByName("CLIENTE")->AsString(), "Benito");
    // The record lock went with the edit: another table edits it.
    TApolloTable2 other{QStringLiteral("Otra")};
    other.SetDatabaseName(folderOf(folders));
    other.SetTableName("CAB");
    other.SetUsar2(false);
    other.Abre();
    ASSERT_TRUE(seek(other, "NUM", "0002"));
    setField(other, "CLIENTE", "Otra vez");
    other.Cierra();
}

// A record another workstation keeps locked cannot be put back: the
// rollback says so, keeps the journal, and the next open of the table
// finishes it.
TEST_F(UndoScopeTest, ARollbackStepThatFailsIsReportedAndFinishedByTheNextOpen)
{
    auto t = fresh();
    const auto before = SnapshotTables(t->all());
    xbase::Table elsewhere;
    {
        TUndoScope scope;
        ASSERT_TRUE(seek(t->cab, "NUM", "0002"));
        setField(t->cab, "CLIENTE", "Bloqueado");
        addLin(t->lin, "0002", 2, "Nueva");
        elsewhere.open(folderOf(folders) + "/CAB.DBF", {false, false, {}});
        elsewhere.go(2);
        elsewhere.edit();   // holds the record lock
    }
    ASSERT_EQ(reporter->messages.size(), 1);
    EXPECT_TRUE(reporter->messages[0].contains("CAB.DBF")) << reporter->messages[0].toStdString();
    EXPECT_TRUE(reporter->messages[0].contains("Se desharán al abrirla de nuevo")) << reporter->messages[0].toStdString();
    EXPECT_EQ(journals(folderOf(folders)).size(), 1);
    elsewhere.cancel();
    elsewhere.close();

    t->close();
    t->open();
    EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString());
    expectIndexesAgree(*t);
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
    EXPECT_EQ(reporter->messages.size(), 1);
}

TEST_F(UndoScopeTest, AnOuterScopeWhoseInnerPartCouldNotBeUndoneCannotCommit)
{
    auto t = fresh();
    const auto before = SnapshotTables(t->all());
    xbase::Table elsewhere;
    {
        TUndoScope outer;
        addLin(t->lin, "0002", 2, "Nueva");
        {
            TUndoScope inner;
            ASSERT_TRUE(seek(t->cab, "NUM", "0002"));
            setField(t->cab, "CLIENTE", "Bloqueado");
            elsewhere.open(folderOf(folders) + "/CAB.DBF", {false, false, {}});
            elsewhere.go(2);
            elsewhere.edit();
        }
        elsewhere.cancel();
        EXPECT_THROW(outer.Commit(), talvex::EMessageAbort);
    }
    elsewhere.close();
    EXPECT_EQ(db::Undo::Level(), 0);
    // The outer rollback undid both parts, the inner one at its second try.
    t->close();
    t->open();
    EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString());
    expectIndexesAgree(*t);
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
}

TEST_F(UndoScopeTest, PackAndZapAreRefusedInsideAScope)
{
    auto t = fresh(true);
    const auto before = SnapshotTables(t->all());
    {
        TUndoScope scope;
        addCab(t->cab, "0004", "Daniel", 1, "");
        EXPECT_THROW(t->lin.Pack(), talvex::EMessageAbort);
        EXPECT_THROW(t->lin.Zap(), talvex::EMessageAbort);
    }
    EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t->all())), QString());
    t->lin.Pack();   // outside a scope
    EXPECT_EQ(t->lin.RecCount(), 4);
}

// A scope given tables holds what is changed through them alone: the other
// table's changes stay whatever the scope does, and so do those an inner
// scope commits; an inner scope that does not commit undoes all of its own.
TEST_F(UndoScopeTest, AScopeGivenTablesHoldsOnlyTheirChanges)
{
    auto t = fresh();
    const auto before = SnapshotTables(t->all());
    std::vector<std::pair<int, bool>> writes;
    const std::function<void(int, bool)> watch = [&](int n, bool done) { writes.emplace_back(n, done); };
    {
        db::TWriteFailure counter(0, watch);
        TUndoScope session({&t->cab});
        addCab(t->cab, "0004", "Daniel", 1, "");
        addLin(t->lin, "0004", 1, "Fuera del ámbito");
        {
            TUndoScope inner;
            addLin(t->lin, "0004", 2, "Interior guardada");
            ASSERT_TRUE(seek(t->cab, "NUM", "0001"));
            setField(t->cab, "CLIENTE", "Interior");
            inner.Commit();
        }
        try {
            TUndoScope inner;
            addLin(t->lin, "0004", 3, "Interior deshecha");
            ASSERT_TRUE(seek(t->cab, "NUM", "0002"));
            setField(t->cab, "CLIENTE", "Deshecho");
            throw talvex::EMessageAbort("falla la parte interior");
        } catch (const talvex::EMessageAbort&) {
        }
        EXPECT_FALSE(seek(t->lin, "NUM", lineKey("0004", 3)));
        EXPECT_TRUE(seek(t->cab, "CLI", "BENITO"));
        EXPECT_TRUE(seek(t->cab, "CLI", "INTERIOR"));
    }
    // Every write was seen before and after it reached the file.
    ASSERT_EQ(writes.size(), 12u);
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i], std::make_pair(int(i / 2) + 1, i % 2 == 1));
    // The header table is as before; the lines keep what was not held.
    EXPECT_EQ(SnapshotDifference({before[0]}, SnapshotTables({&t->cab})), QString());
    EXPECT_TRUE(seek(t->lin, "NUM", lineKey("0004", 1)));
    EXPECT_TRUE(seek(t->lin, "NUM", lineKey("0004", 2)));
    EXPECT_FALSE(seek(t->lin, "NUM", lineKey("0004", 3)));
    expectIndexesAgree(*t);
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();

    // Committed, it keeps its own; a table it does not hold may be packed,
    // not one it holds.
    t->close();
    t->cab.SetExclusive(true);
    t->lin.SetExclusive(true);
    t->open();
    {
        TUndoScope session({&t->cab});
        addCab(t->cab, "0005", "Elena", 1, "");
        EXPECT_NO_THROW(t->lin.Pack());
        EXPECT_THROW(t->cab.Pack(), talvex::EMessageAbort);
        session.Commit();
    }
    EXPECT_TRUE(seek(t->cab, "NUM", "0005"));
    EXPECT_EQ(t->lin.RecCount(), 6);   // the deleted line packed away
    EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
}

// A holding scope told to hold another table: from then on that table's
// changes, also those an inner scope commits, are the session's, undone with
// it; what the table changed before stays final. Committed, all are kept.
TEST_F(UndoScopeTest, ATableHeldLaterIsKeptOrUndoneWithTheSession)
{
    for (bool guarda : {false, true}) {
        SCOPED_TRACE(guarda ? "guardada" : "deshecha");
        auto t = fresh();
        {
            TUndoScope session({&t->cab});
            addCab(t->cab, "0004", "Daniel", 1, "");
            addLin(t->lin, "0004", 1, "Antes de tenerla");
            session.Hold({&t->lin});
            {
                TUndoScope inner;
                addLin(t->lin, "0004", 2, "Interior tenida");
                inner.Commit();
            }
            addLin(t->lin, "0004", 3, "Tenida");
            if (guarda)
                session.Commit();
        }
        EXPECT_EQ(seek(t->cab, "NUM", "0004"), guarda);
        EXPECT_TRUE(seek(t->lin, "NUM", lineKey("0004", 1)));
        EXPECT_EQ(seek(t->lin, "NUM", lineKey("0004", 2)), guarda);
        EXPECT_EQ(seek(t->lin, "NUM", lineKey("0004", 3)), guarda);
        expectIndexesAgree(*t);
        EXPECT_TRUE(journals(folderOf(folders)).isEmpty());
        EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
        t->close();
    }
}

// A table whose records are enciphered keeps them so in the journal too.
TEST_F(UndoScopeTest, EncryptedTablesAreJournalledEnciphered)
{
    const QString folder = path("cifrada");
    ASSERT_TRUE(QDir().mkpath(folder));
    TApolloTable2 t{QStringLiteral("Perfiles")};
    t.SetDatabaseName(folder);
    t.SetTableName("PERFILES");
    t.SetDefsCampos(kDefsCab);
    t.SetDefsTags(kTagsCab);
    t.SetUsar2(false);
    t.SetPassword("clave123");
    t.Crea();
    t.Abre();
    addCab(t, "0001", "Secreto original", 1, "");
    const auto before = SnapshotTables({&t});
    {
        TUndoScope scope;
        setField(t, "CLIENTE", "Secreto cambiado");
        const QStringList files = journals(folder);
        ASSERT_EQ(files.size(), 1);
        QFile f(folder + "/" + files[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("Secreto"));
    }
    EXPECT_EQ(SnapshotDifference(before, SnapshotTables({&t})), QString());
    EXPECT_EQ(IndexDisagreement(t), QString());
    t.Cierra();
}

// --- A process killed inside a scope ---------------------------------------------------

// The changes of the killed writers' scope, step() after each write.
void writeScope(Tables& t, const std::function<void()>& step)
{
    addCab(t.cab, "0004", "Daniel", 7, "Nota del hijo");
    step();
    addLin(t.lin, "0004", 1, "Persiana", QByteArray(300, 'p'));
    step();
    seek(t.cab, "NUM", "0001");
    setField(t.cab, "NOTAS", QStringLiteral("Reescrita ").repeated(100));
    step();
    setField(t.cab, "NUM", "0008");
    step();
    while (seek(t.lin, "NUM", "0001")) {
        setField(t.lin, "NUM", "0008");
        step();
    }
    seek(t.lin, "NUM", "0002");
    t.lin.Delete();
    step();
    t.lin.Go(5);
    t.lin.Recall();
    step();
}

// The child's part: one scope over both tables, a message after each write;
// with `pause` it waits for the go-ahead after each.
int killedWriter(const QString& folder, bool pause, const talvex_test::ChildProcess::Channel& ch)
{
    GeneralApollo::Apollo_Env().SetDeleted(true);
    Tables t(folder);
    t.open();
    auto step = [&] {
        ch.send('w');
        if (pause)
            ch.receive();
    };
    TUndoScope scope;
    writeScope(t, step);
    scope.Commit();
    ch.send('c');
    ch.receive();
    return 0;
}

class KilledScopeTest : public UndoScopeTest {
protected:
    // The tables after the child is gone, opened as the program opens them.
    talvex_test::TablesSnapshot reopened(const QString& folder)
    {
        Tables t(folder);
        t.open();
        auto s = SnapshotTables(t.all());
        expectIndexesAgree(t);
        t.close();
        return s;
    }
};

TEST_F(KilledScopeTest, AProcessKilledAfterAnyWriteIsUndoneAtTheNextOpen)
{
    auto t = fresh();
    const QString folder = folderOf(folders);
    const auto before = SnapshotTables(t->all());
    t->close();
    for (int writes = 0;; ++writes) {
        SCOPED_TRACE(writes);
        talvex_test::ChildProcess child([&](const auto& ch) { return killedWriter(folder, true, ch); });
        bool committed = false;
        for (int i = 0; i < writes; ++i) {
            const char c = child.receive();
            ASSERT_TRUE(c == 'w' || c == 'c') << "the writer stopped";
            committed = c == 'c';
            if (committed)
                break;
            if (i + 1 < writes)
                child.send('g');
        }
        if (committed) {
            child.kill();
            child.wait();
            // The scope committed: its changes stay and its journal is gone.
            EXPECT_TRUE(journals(folder).isEmpty());
            EXPECT_NE(SnapshotDifference(before, reopened(folder)), QString());
            break;
        }
        child.kill();
        child.wait();
        if (writes > 0) {
            EXPECT_EQ(journals(folder).size(), 1);
        }
        EXPECT_EQ(SnapshotDifference(before, reopened(folder)), QString());
        EXPECT_TRUE(journals(folder).isEmpty());
        EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
        ASSERT_LT(writes, 20);
    }
}

// A process killed inside a scope that holds the header table only: the next
// open undoes the headers' changes and the lines' change of an inner scope
// that had not committed, and keeps the lines' other changes.
TEST_F(KilledScopeTest, AProcessKilledInsideAScopeGivenTablesUndoesOnlyWhatItHeld)
{
    auto t = fresh();
    const QString folder = folderOf(folders);
    const auto before = SnapshotTables(t->all());
    t->close();
    talvex_test::ChildProcess child([&](const auto& ch) {
        GeneralApollo::Apollo_Env().SetDeleted(true);
        Tables c(folder);
        c.open();
        TUndoScope session({&c.cab});
        addCab(c.cab, "0004", "Daniel", 7, "Nota del hijo");
        seek(c.cab, "NUM", "0001");
        setField(c.cab, "CLIENTE", "Cambiada");
        addLin(c.lin, "0004", 1, "Fuera del ámbito");
        {
            TUndoScope inner;
            addLin(c.lin, "0004", 2, "Interior guardada");
            inner.Commit();
        }
        TUndoScope pending;
        addLin(c.lin, "0004", 3, "Interior pendiente");
        ch.send('w');
        ch.receive();
        return 0;
    });
    ASSERT_EQ(child.receive(), 'w');
    child.kill();
    child.wait();
    Tables r(folder);
    r.open();
    EXPECT_EQ(SnapshotDifference({before[0]}, SnapshotTables({&r.cab})), QString());
    EXPECT_TRUE(seek(r.lin, "NUM", lineKey("0004", 1)));
    EXPECT_TRUE(seek(r.lin, "NUM", lineKey("0004", 2)));
    EXPECT_FALSE(seek(r.lin, "NUM", lineKey("0004", 3)));
    expectIndexesAgree(r);
    r.close();
    EXPECT_TRUE(journals(folder).isEmpty());
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

// Killed at any moment, inside a write included: the tables hold all of the
// scope or none of it.
TEST_F(KilledScopeTest, AProcessKilledAtAnyMomentLeavesAllOrNothing)
{
    auto t = fresh();
    const QString pristine = folderOf(folders);
    const auto before = SnapshotTables(t->all());
    t->close();
    int copies = 0;
    auto copyOfPristine = [&] {
        const QString folder = path(QStringLiteral("copia%1").arg(++copies));
        QDir().mkpath(folder);
        for (const QString& f : QDir(pristine).entryList(QDir::Files))
            QFile::copy(pristine + "/" + f, folder + "/" + f);
        return folder;
    };
    // Once to its end, to learn the state after the scope and how long it takes.
    const QString whole = copyOfPristine();
    QElapsedTimer clock;
    clock.start();
    {
        talvex_test::ChildProcess child([&](const auto& ch) { return killedWriter(whole, false, ch); });
        while (child.receive() != 'c') {
        }
        child.kill();
        child.wait();
    }
    const qint64 spanUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 2000);
    const auto after = reopened(whole);
    ASSERT_NE(SnapshotDifference(before, after), QString());

    std::mt19937 random(46);
    int undone = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const QString folder = copyOfPristine();
        talvex_test::ChildProcess child([&](const auto& ch) { return killedWriter(folder, false, ch); });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % spanUs));
        child.kill();
        child.wait();
        const auto now = reopened(folder);
        undone += SnapshotDifference(before, now).isEmpty();
        EXPECT_TRUE(SnapshotDifference(before, now).isEmpty() || SnapshotDifference(after, now).isEmpty())
            << SnapshotDifference(before, now).toStdString();
        EXPECT_TRUE(journals(folder).isEmpty());
    }
    EXPECT_GT(undone, 0) << "no kill landed inside the scope";
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

// Another workstation killed inside a scope at any write, before anything
// of it reached the file or once its record is in the file and before its
// keys, while this one keeps the tables open: this one undoes what the dead
// one left through its own open tables, so that it goes on from the
// tables as they were. Through an open of its own the undo is refused
// when the dead writer left a record without its keys (a new open refuses
// that index while the table is open elsewhere), and the dead work stayed
// until every workstation closed the tables.
TEST_F(KilledScopeTest, AWorkstationThatKeepsTheTablesOpenUndoesWhatAKilledOneLeft)
{
    auto pristine = fresh();
    const QString original = folderOf(folders);
    const auto before = SnapshotTables(pristine->all());
    pristine->close();
    int rounds = 0;
    for (int n = 1; n < 20; ++n) {
        bool ended = false;
        for (bool written : {false, true}) {
            SCOPED_TRACE(QStringLiteral("escritura %1 %2").arg(n).arg(written ? "escrita" : "sin escribir").toStdString());
            const QString folder = path(QStringLiteral("viva%1%2").arg(n).arg(written));
            QDir().mkpath(folder);
            for (const QString& f : QDir(original).entryList(QDir::Files))
                QFile::copy(original + "/" + f, folder + "/" + f);
            Tables t(folder);
            t.open();
            talvex_test::ChildProcess child([&](const talvex_test::ChildProcess::Channel& ch) {
                GeneralApollo::Apollo_Env().SetDeleted(true);
                Tables d(folder);
                d.open();
                const db::TWriteFailure watch(0, [&](int w, bool done) {
                    if (w == n && done == written) {
                        ch.send('k');
                        for (;;)
                            ch.receive();
                    }
                });
                TUndoScope scope;
                addCab(d.cab, "0004", "Daniel", 7, "Nota del hijo");
                addLin(d.lin, "0004", 1, "Persiana", QByteArray(300, 'p'));
                seek(d.cab, "NUM", "0001");
                setField(d.cab, "NOTAS", QStringLiteral("Reescrita ").repeated(100));
                setField(d.cab, "NUM", "0008");
                seek(d.lin, "NUM", "0002");
                d.lin.Delete();
                scope.Commit();
                ch.send('c');
                return 0;
            });
            if (child.receive() != 'k') {
                ended = true;
                t.close();
                break;
            }
            child.kill();
            ++rounds;
            QStringList failures = t.cab.RecoverOrphanJournals();
            failures << t.lin.RecoverOrphanJournals();
            EXPECT_EQ(failures.join('\n').toStdString(), "");
            EXPECT_EQ(SnapshotDifference(before, SnapshotTables(t.all())), QString());
            expectIndexesAgree(t);
            EXPECT_TRUE(journals(folder).isEmpty());
            // And it goes on writing keys where the dead one left none.
            addCab(t.cab, "0009", "Eva", 9, "");
            EXPECT_TRUE(seek(t.cab, "NUM", "0009"));
            EXPECT_FALSE(seek(t.cab, "NUM", "0004"));
            EXPECT_FALSE(seek(t.cab, "NUM", "0008"));
            EXPECT_TRUE(seek(t.cab, "NUM", "0001"));
            t.close();
        }
        if (ended)
            break;
    }
    EXPECT_GE(rounds, 10);
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

// --- Putting back a dead workstation's work, killed or racing -------------------------

// A writer that dies inside its scope: with every change of it in the
// tables, or (stopAt) at its write stopAt, before anything of it reached the
// file or (written) with the record in the file and before its keys.
int deadWriter(const QString& folder, int stopAt, bool written, const talvex_test::ChildProcess::Channel& ch)
{
    GeneralApollo::Apollo_Env().SetDeleted(true);
    Tables t(folder);
    t.open();
    const db::TWriteFailure watch(0, [&](int w, bool done) {
        if (w == stopAt && done == written) {
            ch.send('e');
            for (;;)
                ch.receive();
        }
    });
    TUndoScope scope;
    writeScope(t, [] {});
    ch.send('e');
    for (;;)
        ch.receive();
}

// A workstation that opened the tables before the writer died ('o'); at the
// go-ahead it puts back what the dead one left (as every Refresh does) and
// stops before its write number stopAt to a file of the folder (records,
// memos, keys, the journal's own marks) with 'k', going on at 'g'.  Then it
// tells how the play went: 'd' its tables as they were before the dead
// writer began, 'x' they are not, 'f' something could not be undone.
int recoverer(const QString& folder, int stopAt, const talvex_test::ChildProcess::Channel& ch)
{
    GeneralApollo::Apollo_Env().SetDeleted(true);
    Tables t(folder);
    t.open();
    const auto before = SnapshotTables(t.all());
    ch.send('o');
    ch.receive();
    const QString inside = QDir(folder).absolutePath() + u'/';
    int writes = 0;
    const xbase::WriteFault old = xbase::setWriteFault([&](const QString& p, qint64, qint64) {
        if (p.startsWith(inside) && ++writes == stopAt) {
            ch.send('k');
            while (ch.receive() != 'g') {
            }
        }
        return 0;
    });
    const QStringList failures = db::Undo::RecoverFolder(folder);
    xbase::setWriteFault(old);
    if (!failures.isEmpty())
        ch.send('f');
    else
        ch.send(SnapshotDifference(before, SnapshotTables(t.all())).isEmpty() ? 'd' : 'x');
    for (;;)
        ch.receive();
}

class RecoverFolderTest : public KilledScopeTest {
protected:
    // A folder of the three documents, a copy of the first made.
    QString freshFolder()
    {
        if (original.isEmpty()) {
            auto t = fresh();
            original = folderOf(folders);
            before = SnapshotTables(t->all());
            t->close();
        }
        const QString folder = path(QStringLiteral("r%1").arg(++copies));
        QDir().mkpath(folder);
        for (const QString& f : QDir(original).entryList(QDir::Files))
            QFile::copy(original + "/" + f, folder + "/" + f);
        return folder;
    }
    // The writer dies in folder with its scope's changes made (or at its
    // write stopAt, see deadWriter).
    void writerDies(const QString& folder, int stopAt = 0, bool written = false)
    {
        talvex_test::ChildProcess writer([&](const auto& ch) { return deadWriter(folder, stopAt, written, ch); });
        ASSERT_EQ(writer.receive(), 'e');
        writer.kill();
        // Killed before its first write reached anything, it left no journal.
        ASSERT_EQ(journals(folder).size(), stopAt == 1 && !written ? 0 : 1);
    }
    QString original;
    talvex_test::TablesSnapshot before;
    int copies = 0;
};

// A workstation killed at each write while it puts back what a dead one
// left: the next to look (another workstation that keeps the tables open
// and refreshes, or the next start) finishes the play, and the tables are
// as they were before the dead writer began, keys and memos included.
TEST_F(RecoverFolderTest, AWorkstationKilledWhilePuttingBackADeadOnesWorkLeavesItToTheNext)
{
    int kills = 0;
    bool ended = false;
    for (int n = 1; !ended; ++n) {
        for (bool live : {true, false}) {
            SCOPED_TRACE(QStringLiteral("escritura %1 %2").arg(n).arg(live ? "tercero abierto" : "tercero al abrir").toStdString());
            const QString folder = freshFolder();
            std::unique_ptr<Tables> third;
            if (live) {
                third = std::make_unique<Tables>(folder);
                third->open();
            }
            talvex_test::ChildProcess second([&](const auto& ch) { return recoverer(folder, n, ch); });
            ASSERT_EQ(second.receive(), 'o');
            writerDies(folder);
            second.send('g');
            const char said = second.receive();
            second.kill();
            ASSERT_TRUE(said == 'k' || said == 'd') << said;
            if (said == 'd') {
                ended = true;
            } else {
                ++kills;
            }
            if (third) {
                EXPECT_EQ(db::Undo::RecoverFolder(folder).join('\n').toStdString(), "");
                EXPECT_EQ(SnapshotDifference(before, SnapshotTables(third->all())), QString());
                expectIndexesAgree(*third);
                third->close();
            }
            EXPECT_EQ(SnapshotDifference(before, reopened(folder)), QString());
            EXPECT_TRUE(journals(folder).isEmpty());
            ASSERT_LT(n, 2000);
        }
    }
    EXPECT_GE(kills, 40);
    // The writer dead at each write of its scope, before anything of it
    // reached the file or between the record and its keys; the second plays
    // it whole, the third keeps the tables open.
    for (int writerAt = 1; writerAt <= 8; ++writerAt) {
        for (bool written : {false, true}) {
            SCOPED_TRACE(QStringLiteral("el que escribe muere en %1%2").arg(writerAt).arg(written ? " escrita" : "").toStdString());
            const QString folder = freshFolder();
            Tables third(folder);
            third.open();
            talvex_test::ChildProcess second([&](const auto& ch) { return recoverer(folder, 0, ch); });
            ASSERT_EQ(second.receive(), 'o');
            writerDies(folder, writerAt, written);
            second.send('g');
            EXPECT_EQ(second.receive(), 'd');
            second.kill();
            EXPECT_EQ(db::Undo::RecoverFolder(folder).join('\n').toStdString(), "");
            EXPECT_EQ(SnapshotDifference(before, SnapshotTables(third.all())), QString());
            expectIndexesAgree(third);
            third.close();
            EXPECT_TRUE(journals(folder).isEmpty());
        }
    }
    // On demand (TALVEX_CRASH_ROUNDS, scripts/crash-test.sh): the writer
    // dies at a random write of its scope too, inside it or between a record
    // and its keys, and the player at a random write of its play.
    std::mt19937 random(137);
    const int rounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS");
    int played = 0;
    for (int round = 0; round < rounds; ++round) {
        const int writerAt = 1 + int(random() % 8);
        const bool written = random() % 2 != 0;
        const int n = 1 + int(random() % 60);
        const bool live = random() % 2 != 0;
        SCOPED_TRACE(QStringLiteral("vuelta %1: el que escribe muere en %2%3, el que deshace en %4%5")
                         .arg(round).arg(writerAt).arg(written ? " escrita" : "").arg(n)
                         .arg(live ? ", tercero abierto" : "").toStdString());
        const QString folder = freshFolder();
        std::unique_ptr<Tables> third;
        if (live) {
            third = std::make_unique<Tables>(folder);
            third->open();
        }
        talvex_test::ChildProcess second([&](const auto& ch) { return recoverer(folder, n, ch); });
        ASSERT_EQ(second.receive(), 'o');
        writerDies(folder, writerAt, written);
        second.send('g');
        const char said = second.receive();
        second.kill();
        ASSERT_TRUE(said == 'k' || said == 'd') << said;
        played += said == 'd';
        if (third) {
            EXPECT_EQ(db::Undo::RecoverFolder(folder).join('\n').toStdString(), "");
            EXPECT_EQ(SnapshotDifference(before, SnapshotTables(third->all())), QString());
            expectIndexesAgree(*third);
            third->close();
        }
        EXPECT_EQ(SnapshotDifference(before, reopened(folder)), QString());
        EXPECT_TRUE(journals(folder).isEmpty());
    }
    std::printf("recover folder: %d write positions of the play killed; %d random rounds, the play killed in %d, "
                "ended in %d\n", kills / 2, rounds, rounds - played, played);
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

// Two workstations find the same dead writer's journal at once: together
// they give what one gives, and neither goes on from the tables before the
// dead work is wholly put back, whether they meet at random or one stops at
// any write of its play while the other looks.
TEST_F(RecoverFolderTest, TwoWorkstationsPuttingBackOneDeadWritersWorkGiveWhatOneGives)
{
    const int rounds = qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TALVEX_CRASH_ROUNDS") : 6;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString folder = freshFolder();
        talvex_test::ChildProcess one([&](const auto& ch) { return recoverer(folder, 0, ch); });
        talvex_test::ChildProcess other([&](const auto& ch) { return recoverer(folder, 0, ch); });
        ASSERT_EQ(one.receive(), 'o');
        ASSERT_EQ(other.receive(), 'o');
        writerDies(folder);
        one.send('g');
        other.send('g');
        EXPECT_EQ(one.receive(), 'd');
        EXPECT_EQ(other.receive(), 'd');
        one.kill();
        other.kill();
        EXPECT_EQ(SnapshotDifference(before, reopened(folder)), QString());
        EXPECT_TRUE(journals(folder).isEmpty());
    }
    bool ended = false;
    for (int n = 1; !ended; ++n) {
        SCOPED_TRACE(QStringLiteral("escritura %1").arg(n).toStdString());
        const QString folder = freshFolder();
        talvex_test::ChildProcess one([&](const auto& ch) { return recoverer(folder, n, ch); });
        talvex_test::ChildProcess other([&](const auto& ch) { return recoverer(folder, 0, ch); });
        ASSERT_EQ(one.receive(), 'o');
        ASSERT_EQ(other.receive(), 'o');
        writerDies(folder);
        one.send('g');
        const char first = one.receive();
        ASSERT_TRUE(first == 'k' || first == 'd') << first;
        ended = first == 'd';
        other.send('g');
        if (!ended) {
            // The other looks while the first is stopped inside its play:
            // it waits for it (or takes the play over), never returning early.
            EXPECT_FALSE(other.readable(150));
            one.send('g');
            EXPECT_EQ(one.receive(), 'd');
        }
        EXPECT_EQ(other.receive(), 'd');
        one.kill();
        other.kill();
        EXPECT_EQ(SnapshotDifference(before, reopened(folder)), QString());
        EXPECT_TRUE(journals(folder).isEmpty());
        ASSERT_LT(n, 2000);
    }
    EXPECT_TRUE(reporter->messages.isEmpty()) << reporter->messages.join('\n').toStdString();
}

} // namespace
