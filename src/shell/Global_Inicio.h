#pragma once
// The start-up sequence the main window runs when it first shows (unit
// Global).  What it asks or shows goes through TInicio_Interfaz, so that the
// sequence runs under tests with a scripted user interface.
#include <QString>
#include <QStringList>

class TData;

namespace talvex::Global {

class TInicio_Interfaz {
public:
    virtual ~TInicio_Interfaz() = default;
    virtual void Splash_Mostrar() = 0;
    virtual void Splash_Estado(const QString& Estado) = 0;
    virtual void Splash_Ocultar() = 0;
    // A yes/no question.
    virtual bool Confirma(const QString& Mensaje) = 0;
    // The log-in dialog; False when cancelled.
    virtual bool Entrada(bool SoloClave, QString& Codigo, QString& Clave) = 0;
    // A new superuser password (typed twice, masked) when the users table of
    // an existing folder is empty; False when cancelled.
    virtual bool ClaveSuperusuarioNueva(QString& Clave) = 0;
    // The latest changes, shown only when the user has not seen them.
    virtual void UltimosCambios() = 0;
};

// The log-in attempts the sequence allows.
constexpr int kIntentosEntrada = 3;

// Runs the sequence; True when every step succeeded.  Any failure is
// reported (a silent abort shows nothing), the tables are closed and the
// program flag is cleared.
bool Inicio(TData& data, TInicio_Interfaz& Ui, const QStringList& Parametros, const QString& Programa);

} // namespace talvex::Global
