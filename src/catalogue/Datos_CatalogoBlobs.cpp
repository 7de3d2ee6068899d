/*
 * Moves catalogue records between blob fields and in-memory XML or binary documents, and checks
 * the numbers on the way. The writers let a callback fill a fresh document and touch the field
 * only once it has returned; LeeBinario loads the blob first and then hands it to its callback.
 * Inside the callbacks a bad signature, a missing element or a real out of range aborts by
 * exception, which the Guarda functions and LeeBinario turn into false.
 */
#include "catalogue/Datos_CatalogoBlobs.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <algorithm>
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

// Insertion and lookup both go through this key, so " distancia0" finds "Distancia0". Upper-casing
// character by character keeps the length: "ß" stays itself and does not become "SS".
QString claveDeNombre(const QString& nombre)
{
    QString k = FileXmlValue::Trim(nombre);
    for (QChar& c : k)
        c = c.toUpper();
    return k;
}

} // namespace

// The table holds plain pointers into the document and owns none of them, so the document must
// outlive it and keep these keys.
Documento_Elementos::Documento_Elementos(const TFileXml_Key* Parent)
{
    for (int i = 0; i < Parent->SubkeysCount(); ++i) {
        TFileXml_Key* k = Parent->Subkey(i);
        if (k->KeyType != fxkt_Element)
            continue;
        const QString clave = claveDeNombre(k->Name);
        // Without this test insert would replace the first element of a name with the last.
        if (!FPorNombre.contains(clave))
            FPorNombre.insert(clave, k);
    }
}

// For "Distancia" and 3 the key looked up is "DISTANCIA3"; value() gives null when it is absent,
// and that becomes the abort.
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
        // Catches everything, so an abort raised in Escribe also ends as false and never reaches
        // the caller.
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
        // An empty blob makes Lee fail as well, but it holds nothing that could be lost, so it
        // gives false without a message.
        if (file.Size() > 0)
            AvisaIlegible(Field);
        return false;
    }
}

double Real(double Valor, double Min, double Max)
{
    General::AbortIf(!RealValido(Valor, Min, Max));
    return Valor;
}

bool RealValido(double Valor, double Min, double Max)
{
    // Both bounds are inclusive. The finite test also refuses an infinity when the caller's own
    // bound is infinite.
    return std::isfinite(Valor) && Valor >= Min && Valor <= Max;
}

// An empty list counts as valid.
bool RealesValidos(std::initializer_list<double> Valores)
{
    return std::all_of(Valores.begin(), Valores.end(), [](double v) { return RealValido(v); });
}

double LeeReal(TFileBinary& File, double Min, double Max)
{
    return Real(File.Read_Double(), Min, Max);
}

// The range is checked after the read, so on false Valor may already hold the refused number.
bool LeeRealValido(TFileBinary& File, double& Valor)
{
    return File.Read_Double(Valor) && RealValido(Valor);
}

void AvisaIlegible(db::TField* Field)
{
    // The tests run in this order because each one makes the next call possible.
    if (!Field || !Field->DataSet() || Field->BlobSize() <= 0)
        return;
    const db::TDataSet* tabla = Field->DataSet();
    // The place is built from what is known: table "X" at record 12 gives ' de la tabla "X"
    // (registro 12)', and an unnamed table without a record number adds nothing.
    QString donde = tabla->Name().isEmpty() ? QString() : QStringLiteral(" de la tabla \"%1\"").arg(tabla->Name());
    if (tabla->RecNo() > 0)
        donde += QStringLiteral(" (registro %1)").arg(tabla->RecNo());
    if (auto reporter = Guard::reporter())
        reporter->report(QStringLiteral("No se ha podido leer el campo \"%1\"%2: su contenido está dañado y se deja "
                                        "vacío. Si se guarda, se perderá lo que tenía.")
                             .arg(Field->FieldName(), donde));
}

void LeeFirma(TFileBinary& File, const QString& Firma, int Version)
{
    const QString firma = File.Read_String();
    const int version = File.Read_Shortint();
    General::AbortIf(firma != Firma || version != Version);
}

int RedondeaEntero(double Value)
{
    // NaN compares false with both limits below and would reach the cast.
    if (std::isnan(Value))
        return 0;
    const double r = General::Float_Round(Value, 0);
    // Clamped before the cast, since converting a double outside int is undefined behaviour: 3e9
    // gives 2147483647.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace talvex::CatalogoBlobs
