#pragma once
// Language tables. A text is addressed by a set id and a text id. Spanish
// ("ES") is the base language; another language overlays its translations on
// the Spanish texts, and a text it lacks keeps the Spanish wording, marked as
// substituted.
//
// Language file "Idioma." + id in the program folder (General::Folder_Exe),
// written through the binary record stream in fcf_Ansi8:
//   Shortint 1, Shortint 0, String Id, String IdBase, String Nombre,
//   Smallint set count, then per set: Longint Id, String Descripcion,
//   Smallint text count, then per text: Longint Id, String Descripcion,
//   String Texto.  String = Smallint count + that many bytes; at most 4096 on
//   reading. Descriptions are written only in the ES file.
//
// The shipped Spanish texts are kept as readable source in
// resources/Idioma.ES.txt (format in ParseSource below); a module that needs
// texts adds them there under its own set.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace talvex {

class TFileBinary;

struct TIdioma_Texto {
    qint32 Id = 0;
    QString Descripcion;
    QString Texto; // lines separated by CR LF
    bool Sustituto = false;
};

struct TIdioma_Conjunto {
    qint32 Id = 0;
    QString Descripcion;
    bool Sustituto = false;
    std::vector<TIdioma_Texto> Textos;
};

class TIdioma_Idioma {
public:
    TIdioma_Idioma() = default;
    void Clear();

    QString Id() const { return FId; }
    void SetId(const QString& value);      // first 3 characters, upper case, trimmed
    QString Nombre() const { return FNombre; }
    void SetNombre(const QString& value);  // first 40 characters, trimmed
    QString IdBase() const { return FIdBase; }
    void SetIdBase(const QString& value);  // as SetId
    bool Sustituto() const { return FSustituto; }

    // Loads "Idioma.ES" and, for another id, overlays "Idioma." + id. Throws
    // the file errors (EMessageAbort) or the silent abort for a damaged or
    // foreign file; a failed load leaves the language empty. Descripciones
    // false drops every description; a non-empty Conjuntos keeps only those sets.
    void Load(const QString& Id, bool Descripciones, const QList<int>& Conjuntos = {});
    bool LoadFn(const QString& Id, bool Descripciones, const QList<int>& Conjuntos = {});
    // Writes "Idioma." + Id (nothing for a blank id), translated texts only
    // for a language other than ES.
    void Save() const;
    bool SaveFn() const;
    // The same to/from an explicit file (Save/Load use the program folder).
    void SaveTo_File(const QString& fileName) const;

    QString GetConjunto(int Id1) const;
    QString GetTexto(int Id1, int Id2) const;

    // Navigation by position; indexes outside the lists give the neutral answer.
    int GetConjuntosCount() const { return int(FConjuntos.size()); }
    int GetConjuntoIndex(int Id) const;
    int GetConjuntoIdLast() const;
    int GetConjuntoId(int Ind1) const;
    QString GetConjuntoDescripcion(int Ind1) const;
    bool GetConjuntoSustituto(int Ind1) const;
    int GetTextosCount(int Ind1) const;
    int GetTextoIndex(int Ind1, int Id) const;
    int GetTextoIdLast(int Ind1) const;
    int GetTextoId(int Ind1, int Ind2) const;
    QString GetTextoDescripcion(int Ind1, int Ind2) const;
    QString GetTextoTexto(int Ind1, int Ind2) const;
    QString GetTextoTextoPlano(int Ind1, int Ind2) const;
    bool GetTextoSustituto(int Ind1, int Ind2) const;

    // Edit operations of the language editor. "Only on ES" ones take the
    // silent abort on any other language; see each for its refusals.
    void AddConjunto(int Id1, const QString& Descripcion);
    void AddTexto(int Id1, int Id2, const QString& Descripcion, const QString& Texto);
    void ModificaConjunto(int Id1, const QString& Descripcion);
    void ModificaTexto(int Id1, int Id2, const QString& Descripcion, const QString& Texto);
    void SuprimeConjunto(int Id1);
    void SuprimeTexto(int Id1, int Id2);
    bool RenumeraTexto(int Id1, int Id2Old, int Id2New);
    bool CopiaConjunto(int Id1Old, int Id1New);
    bool CopiaTexto(int Id1, int Id2Old, int Id2New);
    void RecalcConjunto(int Id1);

    const std::vector<TIdioma_Conjunto>& Conjuntos() const { return FConjuntos; }

private:
    void loadUnchecked(const QString& id, bool descripciones, const QList<int>& conjuntos);
    int readHeader(TFileBinary& r, const QString& id);
    void requireEs() const;
    TIdioma_Conjunto* findConjunto(int id);
    const TIdioma_Conjunto* findConjunto(int id) const;
    void recalcConjunto(TIdioma_Conjunto& c);
    void recalcIdioma();

    QString FId;
    QString FNombre;
    QString FIdBase;
    std::vector<TIdioma_Conjunto> FConjuntos;
    bool FSustituto = false;
};

namespace Idioma {

// The language the program runs in; null until created.
TIdioma_Idioma* IdiomaGlobal();
TIdioma_Idioma& IdiomaGlobal_Crea();
void IdiomaGlobal_Libera();

// The list of language files found in the program folder.
void Idiomas_Busca();
int Idiomas_Count();
QString Idiomas_GetId(int Index);
QString Idiomas_GetIdBase(int Index);
QString Idiomas_GetNombre(int Index);

// Reads the readable source of a language (the shipped Spanish texts):
//   # comment                 (ignored, as are blank lines)
//   [200] Description         a set: id and description
//   151 Description           a text of the last set: id and description
//   |first line               the text's lines, one per "|" line (none: empty text)
//   |second line
// Ids ascend within their list; every character must have its byte in the
// 8-bit file (Windows-1252: "€" has one, "Ω" none).
// Throws EMessageAbort naming the line of the first error.
void ParseSource(const QString& source, TIdioma_Idioma& idioma);
// The shipped Spanish texts (built into the program).
QString ShippedSource();
// Writes the shipped Spanish texts as "Idioma.ES" into folder (first start).
void InstallShippedBase(const QString& folder);

} // namespace Idioma
} // namespace talvex
