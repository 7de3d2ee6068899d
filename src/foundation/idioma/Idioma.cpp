/*
 * Reads, edits and writes the program's language files, each a sequence of numbered sets holding
 * numbered texts. A load takes the ES file as base and lays the chosen language over it, so a text
 * without translation shows in Spanish and is flagged Sustituto. Editing calls work on the sets in
 * memory until Save or SaveTo_File writes them. The Idioma functions at the end own the one shared
 * language object and the list of languages found, and build the ES file from its text source.
 */
#include "foundation/idioma/Idioma.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"

#include <QFile>

#include <algorithm>
#include <memory>

// The embedded resource lives in this static library; it must be initialised
// from the global namespace.
static void initIdiomaResource() { Q_INIT_RESOURCE(Idioma); }

namespace talvex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The same limit holds when reading, saving and parsing the source, so a text accepted by one is
// not too long for another.
constexpr int kMaxLenStr = 4096;
// Counts are written as 16-bit integers, whose greatest value is 32,767; this limit keeps the
// casts in SaveTo_File from overflowing.
constexpr int kMaxCount = 32000;
constexpr qint64 kHeaderBytes = 54;

// A language file in the binary record stream: one byte per character,
// strings of at most 4,096 characters on reading.
void prepare(TFileBinary& f)
{
    // Clearing comes first because Idiomas_Busca uses one object for many files.
    f.Clear();
    f.SetCharFormat(fcf_Ansi8);
    f.SetMaxLenStr(kMaxLenStr);
}

// The file by its exact name or, on a case-sensitive file system, by a name
// differing only in case (data folders copied from Windows).
QString resolveName(const QString& folder, const QString& name)
{
    return General::Path_MatchCase(folder + name);
}

// The cut comes before the trim, so leading blanks use up places: "espa" gives "ESP", but " espa"
// gives "ES".
QString cutId(const QString& s) { return General::Str_Trim(General::Str_Upper(s.left(3))); }

// A language id names a file beside the program: it may not reach elsewhere.
void checkFileId(const char* routine, const QString& id)
{
    // The id is appended to "Idioma." to form a file name, so separators, dots and control
    // characters are refused. An empty id passes; Load and Save treat it on their own.
    const bool bad = std::any_of(id.begin(), id.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') || c.unicode() < 0x20;
    });
    if (bad)
        throw EParamError(QString::fromLatin1(routine), QStringLiteral("Id: ") + id);
}

const QString kEs = QStringLiteral("ES");

// A value that the 8-bit file cannot hold or read back; what names it in the
// message ("un texto del conjunto 3", "el nombre").
void checkStorable(const QString& s, const QString& what)
{
    // Exactly 4,096 characters still pass. When a value is both too long and not encodable, the
    // length is the reason reported.
    const bool tooLong = s.size() > kMaxLenStr;
    const bool wide = !TFileBinary::Ansi8_CanHold(s);
    if (!tooLong && !wide)
        return;
    throw EMessageAbort(
        tooLong ? QStringLiteral("El idioma no se puede guardar: %1 tiene más de %2 caracteres")
                      .arg(what)
                      .arg(kMaxLenStr)
                : QStringLiteral("El idioma no se puede guardar: %1 tiene caracteres no admitidos").arg(what));
}

// A negative text number means the set's own description: (3, -1) gives "un texto del conjunto 3",
// and (3, 0) adds ", texto 0".
QString textoDel(int set, int text)
{
    QString where = QStringLiteral("un texto del conjunto %1").arg(set);
    if (text >= 0)
        where += QStringLiteral(", texto %1").arg(text);
    return where;
}

} // namespace

// ---------------------------------------------------------------------------
// TIdioma_Idioma

void TIdioma_Idioma::Clear()
{
    FId.clear();
    FNombre.clear();
    FIdBase.clear();
    FConjuntos.clear();
    FSustituto = false;
}

void TIdioma_Idioma::SetId(const QString& value) { FId = cutId(value); }
// Cut to 40 characters before trimming, so leading blanks count towards the 40.
void TIdioma_Idioma::SetNombre(const QString& value) { FNombre = General::Str_Trim(value.left(40)); }
void TIdioma_Idioma::SetIdBase(const QString& value) { FIdBase = cutId(value); }

void TIdioma_Idioma::Load(const QString& Id, bool Descripciones, const QList<int>& Conjuntos)
{
    const QString id = cutId(Id);
    // The old language is dropped before the id is checked, so any failure, even a bad id, leaves
    // the object empty and not with the previous texts.
    Clear();
    checkFileId("TIdioma_Idioma.Load", id);
    try {
        loadUnchecked(id, Descripciones, Conjuntos);
    } catch (...) {
        // Part of the sets and the header names may already be filled in when a read fails; a
        // half-loaded language must not remain.
        Clear();
        throw;
    }
}

// Turns exceptions derived from Exception into false, the object then being empty; others, such as
// a failed allocation, still reach the caller.
bool TIdioma_Idioma::LoadFn(const QString& Id, bool Descripciones, const QList<int>& Conjuntos)
{
    try {
        Load(Id, Descripciones, Conjuntos);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The file's marks, names and count of sets; a file of another language or
// not a language file aborts.
int TIdioma_Idioma::readHeader(TFileBinary& r, const QString& id)
{
    // The reads follow the order in which SaveTo_File writes the fields; changing one side alone
    // makes existing files unreadable.
    const int m1 = r.Read_Shortint();
    const int m2 = r.Read_Shortint();
    SetId(r.Read_String());
    SetIdBase(r.Read_String());
    SetNombre(r.Read_String());
    const int nSets = r.Read_Smallint();
    // FId was normalised by SetId, as id was by cutId, so case and outer blanks do not matter.
    // Comparing them catches a file renamed to another language. The fields are already
    // overwritten here, and Load clears them when this throws.
    if (m1 != 1 || m2 != 0 || FId != id || nSets < 0 || nSets > kMaxCount)
        throw EAbort();
    return nSets;
}

void TIdioma_Idioma::loadUnchecked(const QString& id, bool descripciones, const QList<int>& conjuntos)
{
    // An empty list means every set, not none.
    const bool filtro = !conjuntos.isEmpty();
    // For any language but ES, each text starts flagged as borrowed from the base, and the second
    // pass clears the flag where it finds a translation.
    const bool sustituto = id != kEs;
    const QString folder = General::Folder_Exe();
    TFileBinary r;
    prepare(r);

    {
        r.LoadFrom_File(resolveName(folder, QStringLiteral("Idioma.ES")), 0);
        const int nSets = readHeader(r, kEs);
        for (int i = 0; i < nSets; ++i) {
            const qint32 setId = r.Read_Longint();
            const QString setDesc = r.Read_String();
            const int nTexts = r.Read_Smallint();
            if (nTexts < 0 || nTexts > kMaxCount)
                throw EAbort();
            // A set that is not wanted is still read to its end, because the stream has no way
            // here to jump to the next set.
            const bool taken = !filtro || conjuntos.contains(setId);
            TIdioma_Conjunto c;
            c.Id = setId;
            c.Descripcion = descripciones ? setDesc : QString();
            c.Sustituto = sustituto;
            for (int j = 0; j < nTexts; ++j) {
                TIdioma_Texto t;
                t.Id = r.Read_Longint();
                const QString desc = r.Read_String();
                t.Texto = r.Read_String();
                if (!taken)
                    continue;
                t.Descripcion = descripciones ? desc : QString();
                t.Sustituto = sustituto;
                c.Textos.push_back(std::move(t));
            }
            if (taken)
                FConjuntos.push_back(std::move(c));
        }
    }

    // An empty id stops after the base: its texts stay, flagged Sustituto, but the object takes no
    // id or name from the ES header.
    if (id.isEmpty()) {
        FId.clear();
        FIdBase.clear();
        FNombre.clear();
        return;
    }
    if (id == kEs)
        return;

    r.LoadFrom_File(resolveName(folder, QStringLiteral("Idioma.") + id), 0);
    // Replaces the id, base id and name read from the ES header with this language's own.
    const int nSets = readHeader(r, id);
    for (int i = 0; i < nSets; ++i) {
        const qint32 setId = r.Read_Longint();
        // Descriptions come from ES alone; this one is read just to move past it.
        r.Read_String();
        const int nTexts = r.Read_Smallint();
        if (nTexts < 0 || nTexts > kMaxCount)
            throw EAbort();
        const bool taken = !filtro || conjuntos.contains(setId);
        // Null for a set filtered out or unknown to ES. Its texts are read and dropped, so a
        // translation can replace base texts but never add sets or numbers.
        TIdioma_Conjunto* base = taken ? findConjunto(setId) : nullptr;
        for (int j = 0; j < nTexts; ++j) {
            const qint32 textId = r.Read_Longint();
            r.Read_String();
            QString texto = r.Read_String();
            if (!base)
                continue;
            for (TIdioma_Texto& t : base->Textos) {
                // With ES texts 1, 2 and 3 and a file holding 1 and 3, text 2 stays in Spanish
                // with its flag set, and so its set and the whole language are flagged too.
                if (t.Id == textId) {
                    t.Texto = std::move(texto);
                    t.Sustituto = false;
                    break;
                }
            }
        }
        if (base)
            recalcConjunto(*base);
    }
    // Last, because it looks only at the flags of the sets, which the loop has just brought up to
    // date.
    recalcIdioma();
}

void TIdioma_Idioma::SaveTo_File(const QString& fileName) const
{
    // Trimmed and upper-cased as on reading, so that the id written matches the one readHeader
    // expects.
    const QString id = General::Str_Upper(General::Str_Trim(FId));
    const bool es = id == kEs;
    const auto nSets = std::min<std::size_t>(FConjuntos.size(), kMaxCount);
    const QString idBase = General::Str_Upper(General::Str_Trim(FIdBase));
    const QString nombre = General::Str_Trim(FNombre);
    checkStorable(id, QStringLiteral("el identificador"));
    checkStorable(idBase, QStringLiteral("el identificador del idioma base"));
    checkStorable(nombre, QStringLiteral("el nombre"));
    // Everything is gathered in this object and the file is named only at the end, so a text
    // refused by checkStorable leaves the existing file as it was.
    TFileBinary w;
    prepare(w);
    // The marks 1 and 0 are what readHeader and Idiomas_Busca demand of a language file.
    w.Write_Shortint(1);
    w.Write_Shortint(0);
    w.Write_String(id);
    w.Write_String(idBase);
    w.Write_String(nombre);
    w.Write_Smallint(qint16(nSets));
    for (std::size_t i = 0; i < nSets; ++i) {
        const TIdioma_Conjunto& c = FConjuntos[i];
        w.Write_Longint(c.Id);
        checkStorable(es ? c.Descripcion : QString(), textoDel(c.Id, -1));
        // Other languages store an empty description, but the field is still written because the
        // reader expects one in every set and text.
        w.Write_String(es ? c.Descripcion : QString());
        // Collected first because the count goes before the texts. Texts still flagged Sustituto
        // are left out, so the next load takes them from ES again, with whatever wording ES has by
        // then.
        std::vector<const TIdioma_Texto*> textos;
        for (const TIdioma_Texto& t : c.Textos)
            if (!t.Sustituto && textos.size() < std::size_t(kMaxCount))
                textos.push_back(&t);
        w.Write_Smallint(qint16(textos.size()));
        for (const TIdioma_Texto* t : textos) {
            checkStorable(es ? t->Descripcion : QString(), textoDel(c.Id, t->Id));
            checkStorable(t->Texto, textoDel(c.Id, t->Id));
            w.Write_Longint(t->Id);
            w.Write_String(es ? t->Descripcion : QString());
            w.Write_String(t->Texto);
        }
    }
    // Written to a temporary file and renamed over the old one.
    w.SaveTo_File(fileName);
}

void TIdioma_Idioma::Save() const
{
    const QString id = General::Str_Upper(General::Str_Trim(FId));
    // Without an id there is no file name, so nothing is written and no error raised; SaveFn then
    // returns true.
    if (id.isEmpty())
        return;
    checkFileId("TIdioma_Idioma.Save", id);
    SaveTo_File(General::Folder_Exe() + QStringLiteral("Idioma.") + id);
}

bool TIdioma_Idioma::SaveFn() const
{
    try {
        Save();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The pointer goes into FConjuntos, so it must not be used after a set is added or removed.
TIdioma_Conjunto* TIdioma_Idioma::findConjunto(int id)
{
    for (TIdioma_Conjunto& c : FConjuntos)
        if (c.Id == id)
            return &c;
    return nullptr;
}

const TIdioma_Conjunto* TIdioma_Idioma::findConjunto(int id) const
{
    // The cast only lets both versions share one search, which changes nothing.
    return const_cast<TIdioma_Idioma*>(this)->findConjunto(id);
}

QString TIdioma_Idioma::GetConjunto(int Id1) const
{
    const TIdioma_Conjunto* c = findConjunto(Id1);
    return c ? c->Descripcion : QString();
}

// Takes the numbers of set and text, unlike the Ind1 and Ind2 getters below, which take positions.
// A missing text and an empty one both give an empty result.
QString TIdioma_Idioma::GetTexto(int Id1, int Id2) const
{
    if (const TIdioma_Conjunto* c = findConjunto(Id1))
        for (const TIdioma_Texto& t : c->Textos)
            if (t.Id == Id2)
                return t.Texto;
    return {};
}

int TIdioma_Idioma::GetConjuntoIndex(int Id) const
{
    for (std::size_t i = 0; i < FConjuntos.size(); ++i)
        if (FConjuntos[i].Id == Id)
            return int(i);
    return -1;
}

// The id of the set in the last position. That is the highest id while the sets are in ascending
// order, which AddConjunto keeps but a load does not check.
int TIdioma_Idioma::GetConjuntoIdLast() const
{
    return FConjuntos.empty() ? -1 : FConjuntos.back().Id;
}

namespace {
// Gives null for a negative index or one past the end, so the getters need a single test. The
// return type follows the container: a constant one yields a pointer to constant.
template <typename V>
auto at(V& v, int i) -> decltype(&v[0])
{
    return (i >= 0 && std::size_t(i) < v.size()) ? &v[std::size_t(i)] : nullptr;
}
} // namespace

int TIdioma_Idioma::GetConjuntoId(int Ind1) const
{
    const auto* c = at(FConjuntos, Ind1);
    return c ? c->Id : -1;
}

QString TIdioma_Idioma::GetConjuntoDescripcion(int Ind1) const
{
    const auto* c = at(FConjuntos, Ind1);
    return c ? c->Descripcion : QString();
}

bool TIdioma_Idioma::GetConjuntoSustituto(int Ind1) const
{
    const auto* c = at(FConjuntos, Ind1);
    return c && c->Sustituto;
}

int TIdioma_Idioma::GetTextosCount(int Ind1) const
{
    const auto* c = at(FConjuntos, Ind1);
    return c ? int(c->Textos.size()) : 0;
}

int TIdioma_Idioma::GetTextoIndex(int Ind1, int Id) const
{
    if (const auto* c = at(FConjuntos, Ind1))
        for (std::size_t i = 0; i < c->Textos.size(); ++i)
            if (c->Textos[i].Id == Id)
                return int(i);
    return -1;
}

int TIdioma_Idioma::GetTextoIdLast(int Ind1) const
{
    const auto* c = at(FConjuntos, Ind1);
    return (c && !c->Textos.empty()) ? c->Textos.back().Id : -1;
}

int TIdioma_Idioma::GetTextoId(int Ind1, int Ind2) const
{
    const auto* c = at(FConjuntos, Ind1);
    // The text is looked up only when the set exists, so a bad index at either level ends in the
    // same -1.
    const auto* t = c ? at(c->Textos, Ind2) : nullptr;
    return t ? t->Id : -1;
}

QString TIdioma_Idioma::GetTextoDescripcion(int Ind1, int Ind2) const
{
    const auto* c = at(FConjuntos, Ind1);
    const auto* t = c ? at(c->Textos, Ind2) : nullptr;
    return t ? t->Descripcion : QString();
}

QString TIdioma_Idioma::GetTextoTexto(int Ind1, int Ind2) const
{
    const auto* c = at(FConjuntos, Ind1);
    const auto* t = c ? at(c->Textos, Ind2) : nullptr;
    return t ? t->Texto : QString();
}

QString TIdioma_Idioma::GetTextoTextoPlano(int Ind1, int Ind2) const
{
    return General::Str_LineBreaksToMarks(GetTextoTexto(Ind1, Ind2));
}

bool TIdioma_Idioma::GetTextoSustituto(int Ind1, int Ind2) const
{
    const auto* c = at(FConjuntos, Ind1);
    const auto* t = c ? at(c->Textos, Ind2) : nullptr;
    return t && t->Sustituto;
}

// ES borrows from nobody, so its sets are never flagged. In other languages one borrowed text is
// enough, and a set without texts is not flagged.
void TIdioma_Idioma::recalcConjunto(TIdioma_Conjunto& c)
{
    c.Sustituto = FId != kEs && std::any_of(c.Textos.begin(), c.Textos.end(),
                                            [](const TIdioma_Texto& t) { return t.Sustituto; });
}

void TIdioma_Idioma::recalcIdioma()
{
    FSustituto = FId != kEs && std::any_of(FConjuntos.begin(), FConjuntos.end(),
                                           [](const TIdioma_Conjunto& c) { return c.Sustituto; });
}

// Adding, renumbering and copying belong to the base language, since a translation can only fill
// numbers that ES has.
void TIdioma_Idioma::requireEs() const
{
    if (FId != kEs)
        throw EAbort();
}

void TIdioma_Idioma::AddConjunto(int Id1, const QString& Descripcion)
{
    requireEs();
    if (findConjunto(Id1))
        throw EAbort();
    // Goes before the first greater id: 5 added to 2 and 8 lands between them. Equality cannot
    // occur, as duplicates were refused above.
    auto pos = std::find_if(FConjuntos.begin(), FConjuntos.end(),
                            [Id1](const TIdioma_Conjunto& c) { return c.Id >= Id1; });
    TIdioma_Conjunto c;
    c.Id = Id1;
    c.Descripcion = Descripcion;
    FConjuntos.insert(pos, std::move(c));
}

namespace {
// Keeps the texts in ascending order of id but does not look for duplicates; callers check with
// findTexto first.
void insertTexto(TIdioma_Conjunto& c, TIdioma_Texto t)
{
    auto pos = std::find_if(c.Textos.begin(), c.Textos.end(),
                            [&t](const TIdioma_Texto& x) { return x.Id >= t.Id; });
    c.Textos.insert(pos, std::move(t));
}

// Accepts a null set, so the result of findConjunto can be passed straight in and one test covers
// a missing set or text.
TIdioma_Texto* findTexto(TIdioma_Conjunto* c, int id)
{
    if (c)
        for (TIdioma_Texto& t : c->Textos)
            if (t.Id == id)
                return &t;
    return nullptr;
}
} // namespace

void TIdioma_Idioma::AddTexto(int Id1, int Id2, const QString& Descripcion, const QString& Texto)
{
    requireEs();
    TIdioma_Conjunto* c = findConjunto(Id1);
    if (!c || findTexto(c, Id2))
        throw EAbort();
    insertTexto(*c, TIdioma_Texto{Id2, Descripcion, Texto, false});
}

void TIdioma_Idioma::ModificaConjunto(int Id1, const QString& Descripcion)
{
    requireEs();
    TIdioma_Conjunto* c = findConjunto(Id1);
    if (!c)
        throw EAbort();
    c->Descripcion = Descripcion;
    recalcConjunto(*c);
    recalcIdioma();
}

// Allowed in every language, as this is how a translation is entered. The text stops being
// borrowed, but the flags of its set and of the language stay as they were until RecalcConjunto is
// called.
void TIdioma_Idioma::ModificaTexto(int Id1, int Id2, const QString& Descripcion, const QString& Texto)
{
    TIdioma_Texto* t = findTexto(findConjunto(Id1), Id2);
    if (!t)
        throw EAbort();
    t->Texto = Texto;
    // Outside ES the new description is ignored, since SaveTo_File would not store it.
    if (FId == kEs)
        t->Descripcion = Descripcion;
    t->Sustituto = false;
}

// An id that does not exist is ignored without an error.
void TIdioma_Idioma::SuprimeConjunto(int Id1)
{
    std::erase_if(FConjuntos, [Id1](const TIdioma_Conjunto& c) { return c.Id == Id1; });
}

void TIdioma_Idioma::SuprimeTexto(int Id1, int Id2)
{
    if (TIdioma_Conjunto* c = findConjunto(Id1))
        std::erase_if(c->Textos, [Id2](const TIdioma_Texto& t) { return t.Id == Id2; });
}

bool TIdioma_Idioma::RenumeraTexto(int Id1, int Id2Old, int Id2New)
{
    requireEs();
    TIdioma_Conjunto* c = findConjunto(Id1);
    TIdioma_Texto* t = findTexto(c, Id2Old);
    // Also refuses renumbering a text to its own number, since that number is taken.
    if (!t || findTexto(c, Id2New))
        return false;
    // Removed and inserted again rather than changed in place, to keep the order: moving 2 to 9 in
    // 1, 2, 5 gives 1, 5, 9. The move leaves the integer Id intact, so the erase below still finds
    // the emptied entry; t is no longer valid after it.
    TIdioma_Texto moved = std::move(*t);
    moved.Id = Id2New;
    std::erase_if(c->Textos, [Id2Old](const TIdioma_Texto& x) { return x.Id == Id2Old; });
    insertTexto(*c, std::move(moved));
    return true;
}

bool TIdioma_Idioma::CopiaConjunto(int Id1Old, int Id1New)
{
    requireEs();
    const TIdioma_Conjunto* old = findConjunto(Id1Old);
    if (!old || findConjunto(Id1New))
        return false;
    // A full copy is made before the insertion, which may move the sets and leave old pointing
    // nowhere.
    TIdioma_Conjunto copy = *old;
    copy.Id = Id1New;
    copy.Sustituto = false;
    for (TIdioma_Texto& t : copy.Textos)
        t.Sustituto = false;
    auto pos = std::find_if(FConjuntos.begin(), FConjuntos.end(),
                            [Id1New](const TIdioma_Conjunto& c) { return c.Id >= Id1New; });
    FConjuntos.insert(pos, std::move(copy));
    return true;
}

bool TIdioma_Idioma::CopiaTexto(int Id1, int Id2Old, int Id2New)
{
    requireEs();
    TIdioma_Conjunto* c = findConjunto(Id1);
    const TIdioma_Texto* t = findTexto(c, Id2Old);
    if (!t || findTexto(c, Id2New))
        return false;
    // The new text is built completely before insertTexto runs, so t is no longer needed when the
    // list shifts.
    insertTexto(*c, TIdioma_Texto{Id2New, t->Descripcion, t->Texto, false});
    return true;
}

// The language's flag is worked out again even when no set has this id, which serves after a set
// has been removed.
void TIdioma_Idioma::RecalcConjunto(int Id1)
{
    if (TIdioma_Conjunto* c = findConjunto(Id1))
        recalcConjunto(*c);
    recalcIdioma();
}

// ---------------------------------------------------------------------------
// Unit Idioma

namespace Idioma {

namespace {
std::unique_ptr<TIdioma_Idioma>& global()
{
    static std::unique_ptr<TIdioma_Idioma> g;
    return g;
}

// What the list keeps of each language file; the sets are not read for it.
struct Entrada {
    QString Id, IdBase, Nombre;
};
std::vector<Entrada>& lista()
{
    static std::vector<Entrada> l;
    return l;
}
} // namespace

// Null until IdiomaGlobal_Crea is called and again after IdiomaGlobal_Libera, so callers have to
// test it.
TIdioma_Idioma* IdiomaGlobal() { return global().get(); }

// Repeated calls return the same object with its contents untouched; a reference obtained here
// dies with IdiomaGlobal_Libera.
TIdioma_Idioma& IdiomaGlobal_Crea()
{
    if (!global())
        global() = std::make_unique<TIdioma_Idioma>();
    return *global();
}

void IdiomaGlobal_Libera() { global().reset(); }

void Idiomas_Busca()
{
    auto& l = lista();
    l.clear();
    const QString folder = General::Folder_Exe();
    QStringList files;
    General::Folder_ListFiles(folder, files, false, true, QStringLiteral("Idioma.*"));
    TFileBinary r;
    for (const QString& name : files) {
        prepare(r);
        try {
            // One file that cannot be read is passed over without ending the search.
            r.LoadFrom_File(folder + name, kHeaderBytes);
        } catch (const Exception&) {
            continue;
        }
        qint8 m1 = 0, m2 = 0;
        QString id, idBase, nombre;
        // These reads report failure by returning false, and the chain stops at the first one, so
        // a short or foreign file is skipped without an exception.
        if (!r.Read_Shortint(m1) || !r.Read_Shortint(m2) || !r.Read_String(id) || !r.Read_String(idBase) ||
            !r.Read_String(nombre) || m1 != 1 || m2 != 0)
            continue; // not a language file
        // The id comes from the file's contents, not its name. If two files both declare ES, in
        // whatever case, the first one listed is kept.
        const QString key = General::Str_TrimRight(id);
        const bool listed = std::any_of(l.begin(), l.end(), [&key](const Entrada& e) {
            return e.Id.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            l.push_back({key, General::Str_TrimRight(idBase), General::Str_TrimRight(nombre)});
    }
}

int Idiomas_Count() { return int(lista().size()); }

QString Idiomas_GetId(int Index)
{
    const auto* e = at(lista(), Index);
    return e ? e->Id : QString();
}

QString Idiomas_GetIdBase(int Index)
{
    const auto* e = at(lista(), Index);
    return e ? e->IdBase : QString();
}

QString Idiomas_GetNombre(int Index)
{
    const auto* e = at(lista(), Index);
    return e ? e->Nombre : QString();
}

// Line format: "[3] Menús" opens set 3, "12 Saludo" opens text 12 with its description, and each
// following line starting with "|" adds one line of that text. Blank lines and those starting with
// "#" are skipped.
void ParseSource(const QString& source, TIdioma_Idioma& idioma)
{
    idioma.Clear();
    // AddConjunto and AddTexto demand that the language be ES, so the id has to be set before the
    // loop at the end.
    idioma.SetId(kEs);
    idioma.SetIdBase(kEs);
    idioma.SetNombre(QStringLiteral("Español"));
    const QStringList lines = source.split(QLatin1Char('\n'));
    TIdioma_Conjunto* set = nullptr;
    TIdioma_Texto* text = nullptr;
    bool firstLine = true;
    // Parsed into a local list first, so an error in the source leaves idioma with its names but
    // no sets.
    std::vector<TIdioma_Conjunto> sets;
    // Always throws; the code after each call relies on not being reached, for instance with a
    // null text or set.
    auto fail = [](int line, const QString& why) {
        throw EMessageAbort(QStringLiteral("Error en los textos del idioma, línea %1: %2").arg(line).arg(why));
    };
    auto parseHead = [&](const QString& s, int line, int& id, QString& desc) {
        // "12 Saludo" gives 12 and "Saludo", and "12" alone gives an empty description. A line
        // starting with a blank has an empty number part and fails.
        const qsizetype sp = s.indexOf(QLatin1Char(' '));
        bool ok = false;
        id = s.left(sp < 0 ? s.size() : sp).toInt(&ok);
        if (!ok)
            fail(line, QStringLiteral("número no válido"));
        desc = sp < 0 ? QString() : s.mid(sp + 1).trimmed();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString s = lines[i];
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        const int lineNo = int(i) + 1;
        if (!TFileBinary::Ansi8_CanHold(s))
            fail(lineNo, QStringLiteral("carácter no admitido"));
        // Tested before blank and comment lines, so a lone "|" adds an empty line to the text and
        // "|# x" keeps its mark.
        if (s.startsWith(QLatin1Char('|'))) {
            if (!text)
                fail(lineNo, QStringLiteral("línea de texto sin número de texto"));
            // A flag is needed because an empty text does not show whether a line was read: "|"
            // followed by "|b" must give a line break and then "b".
            if (!firstLine)
                text->Texto += kCrLf;
            text->Texto += s.mid(1);
            firstLine = false;
            // Each line break counts as two characters towards the limit.
            if (text->Texto.size() > kMaxLenStr)
                fail(lineNo, QStringLiteral("texto demasiado largo"));
            continue;
        }
        if (s.trimmed().isEmpty() || s.startsWith(QLatin1Char('#')))
            continue;
        if (s.startsWith(QLatin1Char('['))) {
            const qsizetype close = s.indexOf(QLatin1Char(']'));
            if (close < 0)
                fail(lineNo, QStringLiteral("falta ']'"));
            int id = 0;
            QString unused;
            // For "[12] Menús" the bracket closes at index 3, so two characters, "12", are taken.
            // Words after the number inside the brackets are discarded; the description is what
            // follows them.
            parseHead(s.mid(1, close - 1), lineNo, id, unused);
            // Strictly ascending ids also rule out duplicates, so the additions at the end cannot
            // be refused.
            if (!sets.empty() && id <= sets.back().Id)
                fail(lineNo, QStringLiteral("conjunto fuera de orden"));
            sets.push_back(TIdioma_Conjunto{id, s.mid(close + 1).trimmed(), false, {}});
            // Taken again after each push_back, which may move the sets. The text pointer is reset
            // so that a "|" line right after a set heading is an error and does not extend the
            // previous set.
            set = &sets.back();
            text = nullptr;
            continue;
        }
        if (!set)
            fail(lineNo, QStringLiteral("texto fuera de un conjunto"));
        int id = 0;
        QString desc;
        parseHead(s, lineNo, id, desc);
        if (!set->Textos.empty() && id <= set->Textos.back().Id)
            fail(lineNo, QStringLiteral("texto fuera de orden"));
        set->Textos.push_back(TIdioma_Texto{id, desc, QString(), false});
        text = &set->Textos.back();
        firstLine = true;
    }
    for (TIdioma_Conjunto& c : sets) {
        idioma.AddConjunto(c.Id, c.Descripcion);
        for (TIdioma_Texto& t : c.Textos)
            idioma.AddTexto(c.Id, t.Id, t.Descripcion, t.Texto);
    }
}

QString ShippedSource()
{
    // Resources in a static library are not registered by themselves when the linker drops their
    // object file; without this call the path below might not be found.
    initIdiomaResource();
    QFile f(QStringLiteral(":/talvex/Idioma.ES.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void InstallShippedBase(const QString& folder)
{
    TIdioma_Idioma es;
    ParseSource(ShippedSource(), es);
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // SaveTo_File is used because Save would write beside the program and not into the folder
    // given.
    es.SaveTo_File(dir + QStringLiteral("Idioma.ES"));
}

} // namespace Idioma
} // namespace talvex
