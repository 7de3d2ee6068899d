#pragma once
// One demo data folder written for the whole test program, and the program's
// catalogue models loaded from it as the start-up loads them.
#include "demo/Demo.h"
#include "store/Data.h"
#include "store/PrimerInicio.h"

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace demotest {

class ClaveDemo : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("demo-clave");
        return true;
    }
};

// Writes a new demo folder in Dir; Data is registered while it lives.
class CarpetaDemo {
public:
    CarpetaDemo()
    {
        Anterior = Data;
        D = std::make_unique<TData>(Dir.path());
        Data = D.get();
        ClaveDemo clave;
        if (!PrimerInicio::Inicializa(*D, clave, &talvex::Demo::Llena))
            throw std::runtime_error("la carpeta de demostración no es nueva");
    }
    ~CarpetaDemo()
    {
        D->CierraTodas();
        Data = Anterior;
    }
    CarpetaDemo(const CarpetaDemo&) = delete;
    CarpetaDemo& operator=(const CarpetaDemo&) = delete;

    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
};

} // namespace demotest
