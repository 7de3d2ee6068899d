#pragma once
// Shared steps of the catalogue's stored forms: the head of their XML
// documents, writing a blob that reports failure, and the blob stream that a
// reader starts from.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>

namespace db {
class TField;
}

namespace talvex {

class TFileBinary;
class TFileXml;
class TFileXml_Key;

namespace CatalogoBlobs {

// Adds the declaration <?xml version="1" encoding="utf-8"?> and the root
// element "Document" with "NombreDocumento" and "Version"; returns the root.
TFileXml_Key* Documento_Nuevo(TFileXml& Xml, const QString& Nombre, int Version);
// The root "Document" when its "NombreDocumento" equals Nombre exactly and its
// "Version" is Version; the silent abort otherwise.
TFileXml_Key* Documento_Raiz(const TFileXml& Xml, const QString& Nombre, int Version);
// The elements under one key by name (trimmed, without regard to case, the
// first of a name), so that reading "Distancia" + i for every i of a count
// taken from the document stays linear.
class Documento_Elementos {
public:
    explicit Documento_Elementos(const TFileXml_Key* Parent);
    // The element Prefijo + Index ("Distancia0", "Condicion12"); the silent
    // abort when missing.
    TFileXml_Key* Get_Abort(const QString& Prefijo, int Index) const;

private:
    QHash<QString, TFileXml_Key*> FPorNombre;
};

// Builds the document with Escribe and stores it in Field. False, leaving the
// field as it was, when Field is not a byte blob of an open dataset or when
// building or storing fails (the record not in edit state, an exception of
// Escribe): the caller must then not post the record.
bool GuardaXml(db::TField* Field, const std::function<void(TFileXml&)>& Escribe);
// The same for a binary record in the character format Formato.
bool GuardaBinario(db::TField* Field, TFileCharFormat Formato, const std::function<void(TFileBinary&)>& Escribe);

// Loads the whole blob of Field into File (emptied first, keeping its
// character format and string limit); false when Field is not a byte blob of
// an open dataset.
bool CargaBinario(db::TField* Field, TFileBinary& File);
// Loads the blob as a record in Formato with strings of at most MaxLenStr
// characters (0: no limit) and runs Lee on it. False when Field is not a
// byte blob of an open dataset or Lee fails (the caller then clears its
// object; a blob that was not empty is reported, AvisaIlegible).
bool LeeBinario(db::TField* Field, TFileCharFormat Formato, qint32 MaxLenStr,
                const std::function<void(TFileBinary&)>& Lee);
// Reads the signature string and the Shortint version, both before checking
// them; the silent abort unless they are Firma and Version.
void LeeFirma(TFileBinary& File, const QString& Firma, int Version);

// Value rounded half to even to a whole number, within the range of int
// (a value that is not a number gives 0).
int RedondeaEntero(double Value);

// The largest magnitude a real of a stored record may have: beyond any
// measure, cost or factor, and written back exactly by the XML writer.
constexpr double kRealMaximo = 1e15;
// A real read from a blob (binary or XML): the silent abort, which is the
// readers' failure, when it is not finite or lies outside [Min, Max].
double Real(double Valor, double Min = -kRealMaximo, double Max = kRealMaximo);
// The Boolean form of the readers that return false instead.
bool RealValido(double Valor, double Min = -kRealMaximo, double Max = kRealMaximo);
// Every one of Valores RealValido within the default bounds: reals a writer
// may store, since its reader takes them back.
bool RealesValidos(std::initializer_list<double> Valores);
// Read_Double and Real.
double LeeReal(TFileBinary& File, double Min = -kRealMaximo, double Max = kRealMaximo);
// Read_Double and RealValido, in the Boolean form.
bool LeeRealValido(TFileBinary& File, double& Valor);

// Tells the user (the program's message reporter) that the blob of Field
// was refused and its list is left empty; nothing for an empty blob.
void AvisaIlegible(db::TField* Field);

} // namespace CatalogoBlobs
} // namespace talvex
