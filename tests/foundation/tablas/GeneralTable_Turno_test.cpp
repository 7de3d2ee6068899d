// A table's turn to store new keys: held by one process at a time, waited
// for in silence and then through the retry box naming the table (Cancel
// gives up), nested within a process, given back when its holder dies; a
// table open exclusive or a closed one takes none. The turn's lock is a
// byte of the data file no engine locks: the table itself is untouched.
#include "TestChildProcess.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/Table.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using GeneralApollo::TApolloTable2;
using GeneralTable::TTurnoClaves;

namespace {

using Canal = talvex_test::ChildProcess::Channel;

const QStringList kDefs = {"CODIGO    ; C; 9", "NOMBRE    ; C; 30"};
const QStringList kTags = {"COD; CODIGO"};

// The clients' table of the folder, open (shared unless told).
void abre(TApolloTable2& t, const QString& carpeta, bool exclusiva = false)
{
    t.SetDatabaseName(carpeta);
    t.SetTableName(QStringLiteral("CLIENTES"));
    t.SetDefsCampos(kDefs);
    t.SetDefsTags(kTags);
    t.SetUsar2(false);
    t.SetExclusive(exclusiva);
    t.Abre();
}

// The retry box answered as told, its texts kept.
class Respuestas : public talvex::UiHooks::RetryAsker {
public:
    explicit Respuestas(bool reintenta) : FReintenta(reintenta) {}
    void Retry(const QString& caption, const QString& message, int) override { anota(caption, message); }
    bool RetryCancel(const QString& caption, const QString& message, int) override
    {
        anota(caption, message);
        return FReintenta;
    }
    QStringList Textos;

private:
    void anota(const QString& caption, const QString& message) { Textos << caption + QStringLiteral(": ") + message; }
    bool FReintenta;
};

class Turno : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(dir.path() + "/CLIENTES.DBF", kDefs, kTags, true));
        Abre(tabla);
        FEspera = GeneralTable::Turno_SetEsperaCallada(200);
    }
    void TearDown() override
    {
        GeneralTable::Turno_SetEsperaCallada(FEspera);
        talvex::UiHooks::SetRetryAsker(nullptr);
    }
    void Abre(TApolloTable2& t, bool exclusiva = false) { abre(t, dir.path(), exclusiva); }
    // Whether some other open of the data file holds the turn.
    bool TomadoFuera() const
    {
        xbase::FileHandle f;
        f.open(dir.path() + "/CLIENTES.DBF", xbase::FileHandle::Mode::ReadWrite);
        return f.lockedElsewhere(xbase::LockOffsets::kKeyTurn, 1, xbase::FileHandle::LockKind::Write);
    }

    QTemporaryDir dir;
    TApolloTable2 tabla{QStringLiteral("Clientes")};
    int FEspera = 0;
};

// A second workstation: the table opened, the turn taken at the test's
// word; 't' when it got it, 'a' when it gave up at the retry box. It holds
// what it took until the next word, and ends.
int Puesto(const QString& carpeta, bool reintenta, const Canal& ch)
{
    GeneralTable::Turno_SetEsperaCallada(200);
    auto respuestas = std::make_shared<Respuestas>(reintenta);
    talvex::UiHooks::SetRetryAsker(respuestas);
    TApolloTable2 t(QStringLiteral("Clientes"));
    abre(t, carpeta);
    ch.send('r');
    if (ch.receive() != 'g')
        return 5;
    try {
        TTurnoClaves turno(&t, QStringLiteral("Clientes"));
        ch.send(respuestas->Textos.isEmpty() ? 't' : 'T');
        ch.receive();
    } catch (const talvex::EAbort&) {
        const QString caja = GeneralTable::Turno_TituloEspera() + QStringLiteral(": ") +
                             GeneralTable::Turno_TextoEspera(QStringLiteral("Clientes"));
        ch.send(respuestas->Textos == QStringList{caja} ? 'a' : 'x');
        ch.receive();
    }
    return 0;
}

} // namespace

TEST_F(Turno, AnotherWorkstationWaitsSaysSoAndMayGiveUp)
{
    // Taken here: the other one waits in silence, then asks; "Cancelar"
    // gives up without taking it.
    {
        TTurnoClaves turno(&tabla, QStringLiteral("Clientes"));
        talvex_test::ChildProcess otro([&](const Canal& ch) { return Puesto(dir.path(), false, ch); });
        ASSERT_EQ(otro.receive(), 'r');
        QElapsedTimer reloj;
        reloj.start();
        otro.send('g');
        EXPECT_EQ(otro.receive(), 'a');
        EXPECT_GE(reloj.elapsed(), 200);   // the silent wait first
        otro.send('.');
        EXPECT_EQ(otro.wait(), 0);
    }
    // Given back: the other one takes it at once, without asking.
    talvex_test::ChildProcess otro([&](const Canal& ch) { return Puesto(dir.path(), false, ch); });
    ASSERT_EQ(otro.receive(), 'r');
    otro.send('g');
    EXPECT_EQ(otro.receive(), 't');
    EXPECT_TRUE(TomadoFuera());
    otro.send('.');
    EXPECT_EQ(otro.wait(), 0);
    EXPECT_FALSE(TomadoFuera());
}

TEST_F(Turno, AWaitingWorkstationGoesOnOnceTheHolderIsDone)
{
    auto turno = std::make_unique<TTurnoClaves>(&tabla, QStringLiteral("Clientes"));
    talvex_test::ChildProcess otro([&](const Canal& ch) { return Puesto(dir.path(), true, ch); });
    ASSERT_EQ(otro.receive(), 'r');
    otro.send('g');
    // Still waiting after several retry boxes.
    EXPECT_FALSE(otro.readable(700));
    turno->Suelta();
    EXPECT_EQ(otro.receive(), 'T');   // it got the turn, having said it waited
    EXPECT_TRUE(TomadoFuera());
    otro.send('.');
    EXPECT_EQ(otro.wait(), 0);
}

TEST_F(Turno, AHolderThatDiesGivesItBack)
{
    talvex_test::ChildProcess otro([&](const Canal& ch) { return Puesto(dir.path(), false, ch); });
    ASSERT_EQ(otro.receive(), 'r');
    otro.send('g');
    ASSERT_EQ(otro.receive(), 't');
    EXPECT_TRUE(TomadoFuera());
    otro.kill();
    EXPECT_FALSE(TomadoFuera());
    TTurnoClaves turno(&tabla, QStringLiteral("Clientes"));
    EXPECT_TRUE(TomadoFuera());
}

TEST_F(Turno, NestedTurnsOfOneProcessHoldUntilTheOutermostEnds)
{
    {
        TTurnoClaves fuera(&tabla, QStringLiteral("Clientes"));
        {
            TApolloTable2 otraApertura{QStringLiteral("Clientes")};
            Abre(otraApertura);
            // Another open of the same file in this process: the same turn.
            TTurnoClaves dentro(&otraApertura, QStringLiteral("Clientes"));
            EXPECT_TRUE(TomadoFuera());
        }
        EXPECT_TRUE(TomadoFuera());
        fuera.Suelta();
        EXPECT_FALSE(TomadoFuera());
        fuera.Suelta();   // once only
        EXPECT_FALSE(TomadoFuera());
    }
    EXPECT_FALSE(TomadoFuera());
}

TEST_F(Turno, NoTurnWithoutOtherWorkstations)
{
    // A closed table, an exclusive one and no table take nothing.
    tabla.CierraSiempre();
    {
        TTurnoClaves turno(&tabla, QStringLiteral("Clientes"));
        EXPECT_FALSE(TomadoFuera());
    }
    Abre(tabla, true);
    {
        TTurnoClaves turno(&tabla, QStringLiteral("Clientes"));
        EXPECT_FALSE(TomadoFuera());
    }
    TTurnoClaves nada(nullptr, QStringLiteral("Clientes"));
    EXPECT_FALSE(TomadoFuera());
}

// The turn's byte is none of the engines' locks: while one workstation holds
// the turn, another appends and edits records of the table as always.
TEST_F(Turno, OrdinaryWritesOfAnotherWorkstationGoOn)
{
    TTurnoClaves turno(&tabla, QStringLiteral("Clientes"));
    const QString carpeta = dir.path();
    talvex_test::ChildProcess otro([&](const Canal& ch) {
        TApolloTable2 t(QStringLiteral("Clientes"));
        abre(t, carpeta);
        t.Append();
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("000000001"));
        t.Post();
        t.Edit();
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Escrito"));
        t.Post();
        ch.send('k');
        return 0;
    });
    ASSERT_TRUE(otro.readable(5000));
    EXPECT_EQ(otro.receive(), 'k');
    EXPECT_EQ(otro.wait(), 0);
    tabla.Refresh();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&tabla, QStringLiteral("COD"), QStringLiteral("000000001")));
    EXPECT_EQ(tabla.FieldByName(QStringLiteral("NOMBRE"))->AsString(), QStringLiteral("Escrito"));
}
