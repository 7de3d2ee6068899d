// Two workstations on one folder copy a record to the same new code, or
// change two records to the same code, at the same instant: each stops at
// its first write, and the test lets them write once both got there (or
// once the other one says it waits for this one, its retry box). One
// stores the code; the other is refused with the master's message, and no
// code is ever stored twice.
#include "MastersTestSupport.h"
#include "../support/TestDosPuestos.h"
#include "demo/Demo_Codigos.h"
#include "foundation/general/UiHooks.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace talvex;
using namespace masterstest;

namespace {

using Canal = talvex_test::ChildProcess::Channel;

const QString kNuevo = QStringLiteral("PAN24C");

// A workstation: the program on the folder; at the test's word it copies
// the demo panel to kNuevo (Renombra: changes the code of Codigo to kNuevo),
// stops at its first write until told to go on, and ends with 'k' (stored),
// 'd' (refused with the master's message: the code exists) or 'e'.
int Puesto(const QString& carpeta, bool Renombra, const QString& Codigo, const Canal& ch)
{
    TData d(carpeta);
    Data = &d;
    d.AbreTodas();
    UiHooks::SetProgressFactory(nullptr);
    UiHooks::SetRetryAsker(std::make_shared<talvex_test::EsperaAvisada>(ch));
    GeneralTable::Turno_SetEsperaCallada(300);
    const TMaestro& m = Maestro_Basico(Global::fm_Paneles);
    if (ch.receive() != 'g')
        return 5;
    const talvex_test::ParadaPrimeraEscritura parada(ch);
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
    talvex_test::EnviaFin(ch, QString(QLatin1Char(r)));
    return 0;
}

struct DosPuestos : ::testing::Test {
    Carpeta c;
    // Two workstations at once, one on CodigoA and one on CodigoB: how each
    // ended, sorted.
    QString AlaVez(bool Renombra, const QString& CodigoA, const QString& CodigoB)
    {
        const QString carpeta = c.dir.path();
        c.data->CierraTodas();
        QString r;
        {
            talvex_test::ChildProcess a([&](const Canal& ch) { return Puesto(carpeta, Renombra, CodigoA, ch); });
            talvex_test::ChildProcess b([&](const Canal& ch) { return Puesto(carpeta, Renombra, CodigoB, ch); });
            const auto [fa, fb] = talvex_test::PasoALaVez(a, b);
            r = fa + fb;
        }
        c.data->AbreTodas();
        std::sort(r.begin(), r.end());
        return r;
    }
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
    EXPECT_EQ(AlaVez(false, Demo::kPanel, Demo::kPanel), QStringLiteral("dk"));
    EXPECT_EQ(Veces(kNuevo), 1);
}

TEST_F(DosPuestos, TwoChangesToOneCodeAtOnceStoreItOnce)
{
    // A second panel to rename beside the demo's.
    Maestro_Copiar(Maestro_Basico(Global::fm_Paneles), Demo::kPanel, QStringLiteral("PAN-OTRO"));
    EXPECT_EQ(AlaVez(true, Demo::kPanel, QStringLiteral("PAN-OTRO")), QStringLiteral("dk"));
    EXPECT_EQ(Veces(kNuevo), 1);
    EXPECT_EQ(Veces(Demo::kPanel) + Veces(QStringLiteral("PAN-OTRO")), 1);
}
