#include "foundation/tablas/GeneralTable_Turno.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/UiHooks.h"
#include "platform/db/ApolloTable.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/Table.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace GeneralTable {

namespace {

constexpr int kPausa = 20;   // ms between tries while waiting in silence
int esperaCallada = 1000;

// The turns this process holds, by data file: the open that holds the lock
// and how many owners share it. A forked child inherits the map but not the
// turns: it takes its own.
struct TTurnos {
    struct TTurno {
        std::unique_ptr<xbase::FileHandle> Fichero;
        int Duenyos = 0;
    };
    std::mutex Cerrojo;
    pid_t Proceso = 0;
    std::map<QString, TTurno> PorFichero;

    std::map<QString, TTurno>& Propios()
    {
        if (Proceso != ::getpid()) {
            // Inherited: closing the child's copies leaves the parent's
            // locks as they are (they belong to the open, which the
            // parent's descriptor keeps).
            PorFichero.clear();
            Proceso = ::getpid();
        }
        return PorFichero;
    }
};

TTurnos& turnos()
{
    static TTurnos t;
    return t;
}

QString ficheroDe(db::TDataSet* Tabla)
{
    auto* t = dynamic_cast<db::TApolloTable*>(Tabla);
    if (!t || !t->Active() || t->Exclusive())
        return {};
    const QString ruta = t->FileName();
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    return canonica.isEmpty() ? ruta : canonica;
}

// Takes the turn of Fichero when this process holds it or nobody does.
bool intenta(const QString& Fichero)
{
    TTurnos& t = turnos();
    const std::lock_guard<std::mutex> cerrojo(t.Cerrojo);
    auto& propios = t.Propios();
    if (auto i = propios.find(Fichero); i != propios.end()) {
        ++i->second.Duenyos;
        return true;
    }
    auto f = std::make_unique<xbase::FileHandle>();
    f->open(Fichero, xbase::FileHandle::Mode::ReadWrite);
    if (!f->tryLock(xbase::LockOffsets::kKeyTurn, 1, xbase::FileHandle::LockKind::Write))
        return false;
    propios[Fichero] = TTurnos::TTurno{std::move(f), 1};
    return true;
}

void suelta(const QString& Fichero) noexcept
{
    TTurnos& t = turnos();
    const std::lock_guard<std::mutex> cerrojo(t.Cerrojo);
    auto& propios = t.Propios();
    auto i = propios.find(Fichero);
    if (i == propios.end() || --i->second.Duenyos > 0)
        return;
    // Closing the open lets the lock go.
    propios.erase(i);
}

} // namespace

QString Turno_TituloEspera()
{
    return QStringLiteral("Numeración ocupada");
}

QString Turno_TextoEspera(const QString& Nombre)
{
    return QStringLiteral("Otro puesto está guardando un número o código nuevo en \"") + Nombre +
           QStringLiteral("\". Se seguirá en cuanto termine.");
}

int Turno_SetEsperaCallada(int Milisegundos)
{
    return std::exchange(esperaCallada, Milisegundos);
}

TTurnoClaves::TTurnoClaves(db::TDataSet* Tabla, const QString& Nombre) : FFichero(ficheroDe(Tabla))
{
    if (FFichero.isEmpty())
        return;
    try {
        if (intenta(FFichero))
            return;
        const GeneralApollo::TCursorEspera cursor;
        for (;;) {
            QElapsedTimer reloj;
            reloj.start();
            while (reloj.elapsed() < esperaCallada) {
                QThread::msleep(kPausa);
                if (intenta(FFichero))
                    return;
            }
            if (!talvex::UiHooks::Retry().RetryCancel(Turno_TituloEspera(), Turno_TextoEspera(Nombre), 2))
                General::AbortSilent();
            if (intenta(FFichero))
                return;
        }
    } catch (...) {
        FFichero.clear();
        throw;
    }
}

TTurnoClaves::~TTurnoClaves()
{
    Suelta();
}

void TTurnoClaves::Suelta() noexcept
{
    if (FFichero.isEmpty())
        return;
    suelta(FFichero);
    FFichero.clear();
}

} // namespace GeneralTable
