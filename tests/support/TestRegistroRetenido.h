#pragma once
// Another workstation that holds one record: a forked child with its own data
// module on the folder takes the record (its lock, as a form that edits it
// does) and keeps it until told to let it go.  With ReintentoQueSuelta, the
// table layer's retry box of this process lets it go at the first question,
// so an action that waits through the box ends, and one that does not
// fails.  For test programs that link the data module (store).
#include "TestChildProcess.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralApollo.h"
#include "store/Data.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace talvex_test {

class RegistroRetenido {
public:
    // Componente: the data module's table ("Usuarios", "Presupu1"); the
    // record of Clave on index Indice.
    RegistroRetenido(const QString& Carpeta, const QString& Componente, const QString& Indice, const QString& Clave)
        : FHija([=](const ChildProcess::Channel& ch) {
              TData d(Carpeta);
              GeneralApollo::TApolloTable2* t = d.Tabla(Componente);
              if (!t)
                  return 5;
              t->Abre();
              if (!GeneralApollo::Apollo_Busca(t, Indice, Clave))
                  return 6;
              t->Edit();
              ch.send('h');
              ch.receive();
              t->Cancel();
              t->Cierra();
              ch.send('l');
              ch.receive();
              return 0;
          })
    {
        FRetenido = FHija.receive() == 'h';
    }
    // The child took the record.
    bool Retenido() const { return FRetenido; }
    // Lets the record go; true once the child no longer holds it.
    bool Suelta()
    {
        if (!FRetenido)
            return false;
        FRetenido = false;
        FHija.send('r');
        return FHija.receive() == 'l';
    }

private:
    ChildProcess FHija;
    bool FRetenido = false;
};

// The retry box: each question recorded; the first lets the record go and
// answers "Reintentar", a later one answers as Responde says.
class ReintentoQueSuelta : public talvex::UiHooks::RetryAsker {
public:
    explicit ReintentoQueSuelta(RegistroRetenido* Registro, bool Reintenta = true)
        : FRegistro(Registro), FReintenta(Reintenta)
    {
    }
    void Retry(const QString&, const QString& Mensaje, int) override { Textos << Mensaje; }
    bool RetryCancel(const QString&, const QString& Mensaje, int) override
    {
        Textos << Mensaje;
        if (FRegistro && FRegistro->Retenido()) {
            if (!FReintenta)
                return false;
            return FRegistro->Suelta();
        }
        return false;
    }
    QStringList Textos;

private:
    RegistroRetenido* FRegistro;
    bool FReintenta;
};

// Installs an asker for a scope and puts the previous one back.
class PreguntaReintento {
public:
    explicit PreguntaReintento(std::shared_ptr<talvex::UiHooks::RetryAsker> Asker)
        : FAnterior(talvex::UiHooks::SetRetryAsker(std::move(Asker)))
    {
    }
    ~PreguntaReintento() { talvex::UiHooks::SetRetryAsker(FAnterior); }
    PreguntaReintento(const PreguntaReintento&) = delete;
    PreguntaReintento& operator=(const PreguntaReintento&) = delete;

private:
    std::shared_ptr<talvex::UiHooks::RetryAsker> FAnterior;
};

} // namespace talvex_test
