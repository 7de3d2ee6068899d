#pragma once
// Real tables in a temporary folder for the table-layer tests.
#include "TestPrint.h"
#include "TestMessages.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>


namespace tabletest {

inline const QStringList& defsArticulo()
{
    // Each entry is name, type, width and decimals, parted by semicolons: PRECIO is numeric, 10
    // wide with 2 decimals.
    static const QStringList defs = {
        "CODIGO    ; C; 10",  "NOMBRE    ; C; 30", "CANTIDAD  ; N;  5", "PRECIO    ; N; 10; 2",
        "FECHA     ; D     ", "ACTIVO    ; L",     "NOTAS     ; M",     "DATOS     ; B",
    };
    return defs;
}

inline const QStringList& tagsArticulo()
{
    // Tag name, then key expression. NOM is built on upper-cased names, so a key sought in it must
    // be upper case too.
    static const QStringList tags = {"COD; CODIGO", "NOM; UPPER(NOMBRE)"};
    return tags;
}

// Records what the retry boxes were asked; answers from a script.
class ScriptedRetry : public talvex::UiHooks::RetryAsker {
public:
    void Retry(const QString& caption, const QString& message, int seconds) override
    {
        // The answer is dropped, but the call is recorded and counted like any other.
        RetryCancel(caption, message, seconds);
    }
    bool RetryCancel(const QString& caption, const QString& message, int seconds) override
    {
        captions << caption;
        messages << message;
        autoSeconds = seconds;
        // The caption is already stored, so the first call is number 1. A script returning call <
        // 3 accepts twice and then refuses; with no script, the answer is false.
        return answer ? answer(int(captions.size())) : false;
    }
    QStringList captions, messages;
    // Holds the seconds of the latest call only; -1 means that nothing was asked.
    int autoSeconds = -1;
    std::function<bool(int call)> answer;
};

// Installs the scripted retry asker and a recording message reporter; both
// are put back when the fixture ends.
class TableLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Set again before each test, so that a test which changes these settings does not affect
        // the next one.
        GeneralApollo::Apollo_Env().SetDeleted(true);
        GeneralApollo::Apollo_Env().SetSoftSeek(false);
        GeneralApollo::Apollo_Env().SetExact(false);
        retry = std::make_shared<ScriptedRetry>();
        talvex::UiHooks::SetRetryAsker(retry);
        reporter = std::make_shared<talvex::RecordingReporter>();
        oldReporter = talvex::Guard::setReporter(reporter);
    }
    void TearDown() override
    {
        talvex::UiHooks::SetRetryAsker(nullptr);
        talvex::Guard::setReporter(oldReporter);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void createArticulo(const QString& name = QStringLiteral("ARTICULO.DBF"))
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(path(name), defsArticulo(), tagsArticulo(), true));
    }

    // A table object on ARTICULO with its twin, declared like the data store does.
    std::unique_ptr<GeneralApollo::TApolloTable2> articulo()
    {
        auto t = std::make_unique<GeneralApollo::TApolloTable2>(QStringLiteral("Articulos"));
        t->SetDatabaseName(dir.path());
        t->SetTableName(QStringLiteral("ARTICULO"));
        t->SetDefsCampos(defsArticulo());
        t->SetDefsTags(tagsArticulo());
        twin = std::make_unique<db::TApolloTable>(QStringLiteral("ArticulosAUX"));
        // The table gets a raw pointer while the fixture owns the twin. A second call replaces the
        // twin, so the table from the first call must not be used afterwards.
        t->SetTablaAux(twin.get());
        return t;
    }

    // Appends records (codigo, nombre) to an open table.
    static void add(db::TDataSet& t, const QString& codigo, const QString& nombre = QString(), int cantidad = 0)
    {
        t.Append();
        t.FieldByName("CODIGO")->SetAsString(codigo);
        t.FieldByName("NOMBRE")->SetAsString(nombre);
        t.FieldByName("CANTIDAD")->SetAsInteger(cantidad);
        t.Post();
    }

    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Declared first and so destroyed last: the folder is removed after the twin is gone.
    QTemporaryDir dir;
    std::shared_ptr<ScriptedRetry> retry;
    std::shared_ptr<talvex::RecordingReporter> reporter;
    std::shared_ptr<talvex::Reporter> oldReporter;
    std::unique_ptr<db::TApolloTable> twin;
};

} // namespace tabletest
