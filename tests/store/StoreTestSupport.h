#pragma once
// Helpers of the data store tests: reading table files with python3-dbfread
// (an independent reader) and a first-start answer.
#include "store/PrimerInicio.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace storetest {

// dbfread's view of the DBF files (memo files ignored): per file name, its
// fields [name, type, length, decimals] and its records (memo values null).
inline QJsonObject LeeConDbfread(const QStringList& ficheros, QString* error = nullptr)
{
    static const char* kScript = R"(
import sys, json, datetime, dbfread
out = {}
for f in sys.argv[1:]:
    t = dbfread.DBF(f, encoding='cp1252', ignore_missing_memofile=True, char_decode_errors='strict')
    recs = []
    for r in t:
        recs.append({k: (v.isoformat() if isinstance(v, (datetime.date,)) else
                         (None if isinstance(v, bytes) else v)) for k, v in r.items()})
    out[f.replace('\\', '/').split('/')[-1]] = {
        'fields': [[fd.name, fd.type, fd.length, fd.decimal_count] for fd in t.fields],
        'records': recs}
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(kScript)} + ficheros);
    p.waitForFinished(60000);
    if (p.exitCode() != 0 || p.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class Respuesta : public TPrimerInicio_Preguntas {
public:
    explicit Respuesta(QString clave, bool acepta = true) : Clave(std::move(clave)), Acepta(acepta) {}
    bool PideClaveSuperusuario(QString& clave) override
    {
        ++Preguntas;
        clave = Clave;
        return Acepta;
    }
    QString Clave;
    bool Acepta;
    int Preguntas = 0;
};

} // namespace storetest
