#pragma once
// The program's failure model: three exception kinds.
//  - EAbort: the silent abort; ends the operation and shows nothing.
//  - EMessageAbort: ends the operation; its Spanish text is shown to the user.
//  - EParamError: a message abort reporting a programming error in a call.
// Lower layers (table engine, datasets) throw EMessageAbort for ordinary failures.
#include <QString>
#include <exception>

namespace talvex {

class Exception : public std::exception {
public:
    const char* what() const noexcept override;
    virtual QString message() const { return {}; }
    virtual bool isSilent() const { return true; }

protected:
    mutable QByteArray whatCache_;
};

class EAbort : public Exception {
public:
    EAbort() = default;
};

class EMessageAbort : public Exception {
public:
    explicit EMessageAbort(QString message) : message_(std::move(message)) {}
    QString message() const override { return message_; }
    bool isSilent() const override { return false; }

private:
    QString message_;
};

class EParamError : public EMessageAbort {
public:
    // Text: Error en parámetros de "Routine". Parámetros: Parameters
    EParamError(const QString& routine, const QString& parameters);
};

} // namespace talvex
