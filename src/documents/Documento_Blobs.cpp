/*
 * Reads an owned blob through whichever of two callbacks fits its header, turning any throw inside
 * them into a reported False. The other functions are checks for such readers: they abort on a bad
 * value, so a reader needs no error paths of its own.
 */
#include "documents/Documento_Blobs.h"

#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Abort.h"

namespace talvex::DocumentoBlobs {

bool Lee(db::TField* Field, const char* Firma9, const std::function<void(TFileXml&)>& LeeXml,
         const std::function<void(TFileBinary&)>& LeeBinario)
{
    TFileBinary blob;
    blob.SetCharFormat(fcf_Ansi8);
    if (!CatalogoBlobs::CargaBinario(Field, blob))
        return false;
    try {
        switch (blob.PeekHeader(Firma9)) {
        case TFileBinary::hk_Xml: {
            TFileXml xml;
            xml.SetFullnameSeparator(u'/');
            xml.LoadFrom_FileBinary(&blob);
            LeeXml(xml);
            return true;
        }
        case TFileBinary::hk_Binary:
            LeeBinario(blob);
            return true;
        // An unknown header throws nothing; it leaves the switch and reaches the same report as a
        // failed reader.
        default:
            break;
        }
    } catch (...) {
    }
    CatalogoBlobs::AvisaIlegible(Field);
    return false;
}

TFileXml_Key* Raiz(TFileXml& Xml, const QString& Nombre, int Version)
{
    TFileXml_Key* raiz = Xml.GetKey_Abort(nullptr, QStringLiteral("Document"));
    General::AbortIf(raiz->GetAttribute_Abort_String(QStringLiteral("NombreDocumento")) != Nombre);
    // Compared as a number: "1.0" is version 1.
    General::AbortIf(raiz->GetAttribute_Abort_Double(QStringLiteral("Version")) != Version);
    return raiz;
}

int CuentaCabecera(TFileXml& Xml, TFileXml_Key* Raiz, const QString& Atributo, TFileXml_Key** Cabecera)
{
    TFileXml_Key* cab = Xml.GetKey_Abort(Raiz, QStringLiteral("Cabecera"));
    const int count = cab->GetAttribute_Abort_Integer(Atributo);
    General::AbortIf(count < 0);
    if (Cabecera)
        *Cabecera = cab;
    return count;
}

void AbortSiNegativo(double Valor)
{
    // Called for its check alone: 0 is the lowest value accepted, and the result is dropped.
    CatalogoBlobs::Real(Valor, 0);
}

} // namespace talvex::DocumentoBlobs
