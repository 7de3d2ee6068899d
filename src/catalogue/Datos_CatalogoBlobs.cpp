#include "catalogue/Datos_CatalogoBlobs.h"

#include "foundation/FileBinary.h"
#include "foundation/FileXml.h"
#include "foundation/GeneralTable.h"
#include "foundation/General_Abort.h"
#include "foundation/General_Numbers.h"

#include <cmath>
#include <limits>

namespace talvex::CatalogoBlobs {

TFileXml_Key* Documento_Nuevo(TFileXml& Xml, const QString& Nombre, int Version)
{
    Xml.SetTextFormat(ftf_UTF8);
    Xml.SetFullnameSeparator(u'/');
    Xml.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("encoding")},
                             {QStringLiteral("1"), QStringLiteral("utf-8")});
    TFileXml_Key* raiz = Xml.AddKey(nullptr, QStringLiteral("Document"));
    raiz->AddAttribute_String(QStringLiteral("NombreDocumento"), Nombre);
    raiz->AddAttribute_Integer(QStringLiteral("Version"), Version);
    return raiz;
}

TFileXml_Key* Documento_Raiz(const TFileXml& Xml, const QString& Nombre, int Version)
{
    TFileXml_Key* raiz = Xml.GetKey_Abort(nullptr, QStringLiteral("Document"));
    General::AbortIf(raiz->GetAttribute_Abort_String(QStringLiteral("NombreDocumento")) != Nombre);
    General::AbortIf(raiz->GetAttribute_Abort_Integer(QStringLiteral("Version")) != Version);
    return raiz;
}

namespace {

QString claveDeNombre(const QString& nombre)
{
    QString k = FileXmlValue::Trim(nombre);
    for (QChar& c : k)
        c = c.toUpper();
    return k;
}

} // namespace

Documento_Elementos::Documento_Elementos(const TFileXml_Key* Parent)
{
    for (int i = 0; i < Parent->SubkeysCount(); ++i) {
        TFileXml_Key* k = Parent->Subkey(i);
        if (k->KeyType != fxkt_Element)
            continue;
        const QString clave = claveDeNombre(k->Name);
        if (!FPorNombre.contains(clave))
            FPorNombre.insert(clave, k);
    }
}

TFileXml_Key* Documento_Elementos::Get_Abort(const QString& Prefijo, int Index) const
{
    TFileXml_Key* k = FPorNombre.value(claveDeNombre(Prefijo + QString::number(Index)));
    General::AbortIf(!k);
    return k;
}

bool GuardaXml(db::TField* Field, const std::function<void(TFileXml&)>& Escribe)
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    try {
        TFileXml xml;
        Escribe(xml);
        xml.SaveTo_BlobField(Field);
        return true;
    } catch (...) {
        return false;
    }
}

bool GuardaBinario(db::TField* Field, TFileCharFormat Formato, const std::function<void(TFileBinary&)>& Escribe)
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    try {
        TFileBinary file;
        file.SetCharFormat(Formato);
        Escribe(file);
        file.SaveTo_BlobField(Field);
        return true;
    } catch (...) {
        return false;
    }
}

bool CargaBinario(db::TField* Field, TFileBinary& File)
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    File.LoadFrom_BlobField(Field, 0);
    return true;
}

bool LeeBinario(db::TField* Field, TFileCharFormat Formato, qint32 MaxLenStr,
                const std::function<void(TFileBinary&)>& Lee)
{
    TFileBinary file;
    file.SetCharFormat(Formato);
    file.SetMaxLenStr(MaxLenStr);
    if (!CargaBinario(Field, file))
        return false;
    try {
        Lee(file);
        return true;
    } catch (...) {
        return false;
    }
}

void LeeFirma(TFileBinary& File, const QString& Firma, int Version)
{
    const QString firma = File.Read_String();
    const int version = File.Read_Shortint();
    General::AbortIf(firma != Firma || version != Version);
}

int RedondeaEntero(double Value)
{
    if (std::isnan(Value))
        return 0;
    const double r = General::Float_Round(Value, 0);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace talvex::CatalogoBlobs
