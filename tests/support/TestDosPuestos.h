#pragma once
// Two workstations (forked children, TestChildProcess.h) running one step in
// step: each stops at its first write of the table layer ('w') until the
// test lets it go on ('c'); one that waits for the other's turn to store a
// key says so from its retry box ('b'); each ends the step with '=', a line
// and '\n'. The test lets both write once both stopped, or one as soon as
// the other has ended or waits for it, so that two checks of one key are
// made together and only what the program serialises is serialised. A
// workstation may also stop at any write of its operation ('p'), to be
// killed there or let go (ParadaEnEscritura).
// Header only: the program links the table library.
#include "TestChildProcess.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/db/TableUndo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include <unistd.h>

namespace talvex_test {

// In the child: the step's first write waits for the test's word.
class ParadaPrimeraEscritura {
public:
    explicit ParadaPrimeraEscritura(const ChildProcess::Channel& ch)
        : FVigia(0, [this, ch](int n, bool hecha) {
              if (n == 1 && !hecha && !FParado) {
                  FParado = true;
                  ch.send('w');
                  ch.receive();
              }
          })
    {
    }

private:
    bool FParado = false;
    db::TWriteFailure FVigia;
};

// In the child: write number Escritura of the table layer (counted from the
// construction) stops before anything of it reaches the file or, with
// Hecha, once its record is written and before its index follows it; the
// child tells the test ('p') and waits for its word ('c' goes on), so that
// the test kills it there or lets it go on later.  Escritura 0: no stop.
class ParadaEnEscritura {
public:
    ParadaEnEscritura(const ChildProcess::Channel& ch, int Escritura, bool Hecha)
        : FVigia(0, [ch, Escritura, Hecha](int n, bool hecha) {
              if (n == Escritura && hecha == Hecha) {
                  ch.send('p');
                  ch.receive();
              }
          })
    {
    }
    int Escrituras() const { return FVigia.Writes(); }

private:
    db::TWriteFailure FVigia;
};

// In the child: every retry box (a record or a turn another workstation
// holds) told to the test ('b') and answered "Reintentar" after a pause, at
// most Veces times; then given up.  The captions asked are kept.
class ReintentoAvisado : public talvex::UiHooks::RetryAsker {
public:
    explicit ReintentoAvisado(const ChildProcess::Channel& ch, int Veces = 500) : FCanal(ch), FVeces(Veces) {}
    void Retry(const QString& caption, const QString& message, int) override { anota(caption, message); }
    bool RetryCancel(const QString& caption, const QString& message, int) override
    {
        return anota(caption, message);
    }
    QStringList Titulos;

private:
    bool anota(const QString& caption, const QString&)
    {
        if (!Titulos.contains(caption))
            Titulos << caption;
        FCanal.send('b');
        ::usleep(20000);
        return --FVeces > 0;
    }
    ChildProcess::Channel FCanal;
    int FVeces;
};

// In the test, once the child sent '=': the line it ended its step with
// (EnviaFin's), up to its line end or the end of the channel.
inline QString RecibeFin(ChildProcess& hijo)
{
    QByteArray linea;
    for (char x = hijo.receive(); x != '\n' && x != '\0'; x = hijo.receive())
        linea += x;
    return QString::fromUtf8(linea);
}

// In the test: reads what the child sends until it ends a step ('=' and its
// line: true, the line in Linea) or stops at a write ('p': false); a 'b'
// calls Espera. A child that ends without a word gives "!".
inline bool LeeHastaParadaOFin(ChildProcess& hijo, QString& Linea, const std::function<void()>& Espera = {})
{
    for (;;) {
        const char c = hijo.receive();
        if (c == 'p')
            return false;
        if (c == 'b') {
            if (Espera)
                Espera();
            continue;
        }
        if (c == '=') {
            Linea = RecibeFin(hijo);
            return true;
        }
        Linea = QStringLiteral("!");
        return true;
    }
}

// In the child: the retry box answered "Reintentar"; the turn's counted,
// its last text kept, and told to the test.
class EsperaAvisada : public talvex::UiHooks::RetryAsker {
public:
    explicit EsperaAvisada(const ChildProcess::Channel& ch) : FCanal(ch) {}
    void Retry(const QString& caption, const QString& message, int) override { anota(caption, message); }
    bool RetryCancel(const QString& caption, const QString& message, int) override
    {
        anota(caption, message);
        return true;
    }
    int Veces = 0;
    QString Texto;

private:
    void anota(const QString& caption, const QString& message)
    {
        if (caption != GeneralTable::Turno_TituloEspera())
            return;
        ++Veces;
        Texto = message;
        FCanal.send('b');
    }
    ChildProcess::Channel FCanal;
};

// In the child: the step's end.
inline void EnviaFin(const ChildProcess::Channel& ch, const QString& linea)
{
    ch.send('=');
    for (char c : linea.toUtf8())
        ch.send(c);
    ch.send('\n');
}

// In the test: both children run the step (started with 'g'); the lines
// they ended it with ("!" when one ended without one). Should neither come
// to a stop the other needs, the one stopped is let go after 10 s.
inline std::pair<QString, QString> PasoALaVez(ChildProcess& a, ChildProcess& b)
{
    struct Estado {
        bool Parado = false;
        bool Esperando = false;
        bool Hecho = false;
        QString Linea;
    } estados[2];
    ChildProcess* hijos[] = {&a, &b};
    for (ChildProcess* h : hijos)
        h->send('g');
    QElapsedTimer solo;
    while (!(estados[0].Hecho && estados[1].Hecho)) {
        for (int i = 0; i < 2; ++i) {
            Estado& e = estados[i];
            if (e.Hecho || !hijos[i]->readable(20))
                continue;
            const char c = hijos[i]->receive();
            if (c == 'w') {
                e.Parado = true;
                e.Esperando = false;
                solo.start();
            } else if (c == 'b') {
                e.Esperando = true;
            } else if (c == '=') {
                e.Linea = RecibeFin(*hijos[i]);
                e.Hecho = true;
            } else {
                e.Linea = QStringLiteral("!");
                e.Hecho = true;
            }
        }
        const bool ambos = estados[0].Parado && estados[1].Parado;
        for (int i = 0; i < 2; ++i) {
            Estado& e = estados[i];
            const Estado& otro = estados[1 - i];
            if (e.Parado && (ambos || otro.Hecho || otro.Esperando || solo.elapsed() > 10000)) {
                e.Parado = false;
                hijos[i]->send('c');
                solo.start();
            }
        }
    }
    return {estados[0].Linea, estados[1].Linea};
}

} // namespace talvex_test
