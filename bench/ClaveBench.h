// The first start of a benchmark's data folder, answered with a fixed
// superuser password.
#pragma once

#include "store/PrimerInicio.h"

#include <QString>

#include <utility>

namespace talvex::bench {

class ClaveFija : public TPrimerInicio_Preguntas {
public:
    explicit ClaveFija(QString clave = QStringLiteral("clave-de-prueba")) : clave_(std::move(clave)) {}
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = clave_;
        return true;
    }

private:
    QString clave_;
};

} // namespace talvex::bench
