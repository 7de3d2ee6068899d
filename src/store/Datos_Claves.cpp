#include "store/Datos_Claves.h"

#include "platform/base/Exceptions.h"
#include "platform/base/Pbkdf2.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/db/Field.h"
#include "store/Data_Schema.h"

#include <QRandomGenerator>
#include <QStringList>

namespace DatosClaves {

namespace {

const QString kPrefijo = QStringLiteral("PBKDF2-SHA256");
// A hash made from a legacy plain password: it keeps that password's rule.
const QString kPrefijoAntigua = QStringLiteral("PBKDF2-SHA256-8");
constexpr int kLongSal = 16;
constexpr int kLongHash = 32;
// Bounds on what a stored hash may ask for (the table is outside input).
constexpr int kRondasMin = 100000;
constexpr int kRondasMax = 5000000;

QByteArray deriva(const QString& clave, const QByteArray& sal, int rondas)
{
    return talvex::Pbkdf2HmacSha256(clave.toUtf8(), sal, rondas, kLongHash);
}

// A legacy password as it was compared: its first 8 characters, trailing
// blanks ignored.
QString comoAntigua(const QString& clave)
{
    QString t = clave.left(8);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString hashCon(const QString& prefijo, const QString& clave)
{
    QByteArray sal(kLongSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(sal.data()),
                                         reinterpret_cast<quint32*>(sal.data() + sal.size()));
    const QByteArray hash = deriva(clave, sal, Rondas);
    return QStringList{prefijo, QString::number(Rondas), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool igualesTiempoConstante(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

db::TField* campo(db::TDataSet* usuarios, const char* nombre)
{
    if (!usuarios)
        throw talvex::EParamError(QStringLiteral("Usuario_Clave"), QStringLiteral("usuarios = <nil>"));
    return usuarios->FindField(QString::fromLatin1(nombre));
}

QString valor(db::TDataSet* usuarios, const char* nombre)
{
    db::TField* f = campo(usuarios, nombre);
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

QString Clave_Hash(const QString& clave)
{
    return hashCon(kPrefijo, clave);
}

QString Clave_HashAntigua(const QString& clave)
{
    return hashCon(kPrefijoAntigua, comoAntigua(clave));
}

bool Clave_Verifica(const QString& clave, const QString& hash)
{
    const QStringList partes = hash.trimmed().split(QLatin1Char('$'));
    if (partes.size() != 4 || (partes[0] != kPrefijo && partes[0] != kPrefijoAntigua))
        return false;
    const QString texto = partes[0] == kPrefijoAntigua ? comoAntigua(clave) : clave;
    bool ok = false;
    const int rondas = partes[1].toInt(&ok);
    if (!ok || rondas < kRondasMin || rondas > kRondasMax)
        return false;
    const auto sal = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto esperado =
        QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sal || !esperado || sal.decoded.isEmpty() || esperado.decoded.size() != kLongHash)
        return false;
    return igualesTiempoConstante(deriva(texto, sal.decoded, rondas), esperado.decoded);
}

QString MarcaClave()
{
    return QStringLiteral("********");
}

bool Usuario_TieneClave(db::TDataSet* usuarios)
{
    return !valor(usuarios, DataSchema::CampoClaveHash).isEmpty() || !valor(usuarios, "CLAVE").isEmpty();
}

void Usuario_PonClave(db::TDataSet* usuarios, const QString& clave)
{
    db::TField* hash = campo(usuarios, DataSchema::CampoClaveHash);
    if (!hash)
        throw talvex::EMessageAbort(
            QStringLiteral("La tabla de usuarios no tiene el campo CLAVEHASH: actualice los datos antes de "
                           "cambiar claves."));
    db::TField* marca = usuarios->FieldByName(QStringLiteral("CLAVE"));
    if (clave.isEmpty()) {
        hash->SetAsString(QString());
        marca->SetAsString(QString());
    } else {
        hash->SetAsString(Clave_Hash(clave));
        marca->SetAsString(MarcaClave());
    }
}

bool Usuario_VerificaClave(db::TDataSet* usuarios, const QString& clave)
{
    const QString hash = valor(usuarios, DataSchema::CampoClaveHash);
    if (!hash.isEmpty())
        return Clave_Verifica(clave, hash);
    // No hash: CLAVE is empty (no password) or an older plain password,
    // compared as it always was: both cut or padded with blanks to 8.
    db::TField* plano = usuarios->FieldByName(QStringLiteral("CLAVE"));
    const QString guardada = plano->AsString();
    const bool coincide = comoAntigua(guardada) == comoAntigua(clave);
    db::TField* campoHash = campo(usuarios, DataSchema::CampoClaveHash);
    if (!coincide || guardada.trimmed().isEmpty() || !campoHash)
        return coincide;
    // The plain password is replaced by its hash when the record can be
    // taken now; while another workstation holds it (the users' master open
    // on it) the password stays as it is until a later log-in.
    try {
        usuarios->Edit();
    } catch (const db::ERecordChanged&) {
        throw;
    } catch (const talvex::EMessageAbort&) {
        return true;
    }
    try {
        campoHash->SetAsString(Clave_HashAntigua(clave));
        plano->SetAsString(MarcaClave());
        usuarios->Post();
    } catch (...) {
        usuarios->Cancel();
        throw;
    }
    return true;
}

} // namespace DatosClaves
