/*
 * Trims codes, moves blob bytes to and from database fields, and writes and checks the header of a
 * profile blob; EscribeCabecera and LeeCabecera must keep the same field order and version number.
 */
#include "catalogue/perfiles/Datos_Perfil_Blob.h"

#include "platform/base/Guard.h"
#include "platform/db/Field.h"

namespace talvex::DatosPerfilComun {

QString Recorta(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= 0x20)
        ++a;
    // Stops at a, so a text of blanks alone gives an empty string.
    while (b > a && text[b - 1].unicode() <= 0x20)
        --b;
    if (a == 0 && b == text.size())
        return text;
    return text.mid(a, b - a);
}

QByteArray BytesDeCampo(db::TField* Field)
{
    return Field && !Field->IsNull() ? Field->AsBytes() : QByteArray();
}

void GuardaEnCampo(db::TField* Field, const std::function<QByteArray()>& bytes)
{
    if (!Field)
        return;
    try {
        // bytes() runs inside the try, so a failure while building the blob never reaches
        // SetAsBytes.
        Field->SetAsBytes(bytes());
    } catch (...) {
        Guard::reportCurrentException();
    }
}

bool TextoGuardable(const QString& text, TFileCharFormat format)
{
    if (text.size() > kMaxLenString)
        return false;
    return format != fcf_Ansi8 || TFileBinary::Ansi8_CanHold(text);
}

void EscribeCabecera(TFileBinary& f, const QString& firma, qint32 count)
{
    f.Write_String(firma);
    f.Write_Shortint(1);
    f.Write_Longint(count);
}

bool LeeCabecera(TFileBinary& f, const QString& firma, qint32& count)
{
    QString s;
    qint8 version = 0;
    count = 0;
    // Stops at the first mismatch, so a wrong signature or version leaves count at 0.
    return f.Read_String(s) && s == firma && f.Read_Shortint(version) && version == 1 &&
           f.Read_Longint(count) && count >= 0;
}

} // namespace talvex::DatosPerfilComun
