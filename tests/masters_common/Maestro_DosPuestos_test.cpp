// Two workstations on one folder copy a record to the same new code, or
// change two records to the same code, at the same instant: each stops at
// its first write, and the test lets them write once both got there (or
// once the other one says it waits for this one, its retry box). One
// stores the code; the other is refused with the master's message, and no
// code is ever stored twice.
#include "MastersTestSupport.h"
#include "../support/TestChildProcess.h"
#include "demo/Demo_Codigos.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "platform/base/Exceptions.h"
#include "platform/db/TableUndo.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

using Canal = talvex_test::ChildProcess::Channel;

const QString kNuevo = QStringLiteral("PAN24C");

// The retry box answered "Reintentar"; the turn's told to the test ('b').
class Reintenta : public UiHooks::RetryAsker {
public:
    explicit Reintenta(const Canal& ch) : FCanal(ch) {}
    void Retry(const QString& caption, const QString&, int) override { avisa(caption); }
    bool RetryCancel(const QString& caption, const QString&, int) override
    {
        avisa(caption);
        return true;
    }

private:
    void avisa(const QString& caption)
    {
        if (caption == GeneralTable::Turno_TituloEspera())
            FCanal.send('b');
    }
    Canal FCanal;
};

// A workstation: the program on the folder; at the test's word it copies
// the demo panel to kNuevo (Renombra: changes the code of Codigo to kNuevo),
// stops at its first write until told to go on, and answers 'k' (stored),
// 'd' (refused with the master's message: the code exists) or 'e'.
int Puesto(const QString& carpeta, bool Renombra, const QString& Codigo, const Canal& ch)
{
    TData d(carpeta);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    UiHooks::SetRetryAsker(std::make_shared<Reintenta>(ch));
    GeneralTable::Turno_SetEsperaCallada(300);
    const TMaestro& m = Maestro_Basico(Global::fm_Paneles);
    if (ch.receive() != 'g')
        return 5;
    bool parado = false;
    db::TWriteFailure vigia(0, [&](int n, bool hecha) {
        if (n == 1 && !hecha && !parado) {
            parado = true;
            ch.send('w');
            ch.receive();
        }
    });
    char r = 'e';
    try {
        if (Renombra) {
            GeneralApollo::Apollo_Busca(&d.Paneles, QStringLiteral("COD"), m.Clave(Codigo));
            Maestro_Renombrar(m, kNuevo);
        } else {
            Maestro_Copiar(m, Codigo, kNuevo);
        }
        r = 'k';
    } catch (const EMessageAbort& e) {
        // The master's message; the basic declaration has none of its own.
        const QString duplicado =
            m.MensajeDuplicado.isEmpty() ? QStringLiteral("Ya existe otro registro con este código") : m.MensajeDuplicado;
        if (e.message() == duplicado)
            r = 'd';
    }
    ch.send(r);
    ch.receive();
    return 0;
}

// Both workstations at once: the answers of each, in the order a, b.
std::pair<char, char> AlaVez(talvex_test::ChildProcess& a, talvex_test::ChildProcess& b)
{
    talvex_test::ChildProcess* hijos[] = {&a, &b};
    char fin[2] = {0, 0};
    bool parado[2] = {false, false}, esperando[2] = {false, false};
    for (auto* h : hijos)
        h->send('g');
    QElapsedTimer solo;
    while (!fin[0] || !fin[1]) {
        for (int i = 0; i < 2; ++i) {
            if (fin[i] || !hijos[i]->readable(20))
                continue;
            const char c = hijos[i]->receive();
            if (c == 'w') {
                parado[i] = true;
                esperando[i] = false;
                solo.start();
            } else if (c == 'b') {
                esperando[i] = true;
            } else {
                fin[i] = c ? c : '?';
            }
        }
        const bool ambos = parado[0] && parado[1];
        for (int i = 0; i < 2; ++i)
            if (parado[i] && (ambos || fin[1 - i] || esperando[1 - i] || solo.elapsed() > 10000)) {
                parado[i] = false;
                hijos[i]->send('c');
                solo.start();
            }
    }
    return {fin[0], fin[1]};
}

struct DosPuestos : ::testing::Test {
    Carpeta c;
    // How many records of the panels hold a code.
    int Veces(const QString& codigo)
    {
        int n = 0;
        db::TApolloTable* t = c.data->Paneles.TablaAux();
        t->Refresh();
        for (t->First(); !t->Eof(); t->Next())
            n += General::Str_TrimRight(t->FieldByName(QStringLiteral("CODIGO"))->AsString()) == codigo;
        return n;
    }
};

} // namespace

TEST_F(DosPuestos, ACopyToOneCodeAtOnceIsStoredOnce)
{
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    std::pair<char, char> r;
    {
        talvex_test::ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, false, Demo::kPanel, ch); });
        talvex_test::ChildProcess b([&](const Canal& ch) { return Puesto(carpeta, false, Demo::kPanel, ch); });
        r = AlaVez(a, b);
    }
    c.data->AbreTodas();
    EXPECT_EQ(std::min(r.first, r.second), 'd');
    EXPECT_EQ(std::max(r.first, r.second), 'k');
    EXPECT_EQ(Veces(kNuevo), 1);
}

TEST_F(DosPuestos, TwoChangesToOneCodeAtOnceStoreItOnce)
{
    // A second panel to rename beside the demo's.
    const TMaestro& m = Maestro_Basico(Global::fm_Paneles);
    Maestro_Copiar(m, Demo::kPanel, QStringLiteral("PAN-OTRO"));
    const QString carpeta = c.dir.path();
    c.data->CierraTodas();
    std::pair<char, char> r;
    {
        talvex_test::ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, true, Demo::kPanel, ch); });
        talvex_test::ChildProcess b(
            [&](const Canal& ch) { return Puesto(carpeta, true, QStringLiteral("PAN-OTRO"), ch); });
        r = AlaVez(a, b);
    }
    c.data->AbreTodas();
    EXPECT_EQ(std::min(r.first, r.second), 'd');
    EXPECT_EQ(std::max(r.first, r.second), 'k');
    EXPECT_EQ(Veces(kNuevo), 1);
    EXPECT_EQ(Veces(Demo::kPanel) + Veces(QStringLiteral("PAN-OTRO")), 1);
}
