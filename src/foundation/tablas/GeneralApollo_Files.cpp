// Whole-file operations of the table layer: schema strings, creation, format
// and index checks, conversion, pack, reindex and the swap of a table's files.
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralApollo_Indices.h"

#include "platform/db/ControlsOff.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Files.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/db/Field.h"
#include "platform/xbase/NsxCheck.h"
#include "platform/xbase/SwapJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

namespace GeneralApollo {

namespace {

// Blanks and dots are dropped before the conversion, so "1.000" reads as 1000. An empty text gives
// 0 and any other text that is no number gives -1, a value Apollo_DefCampoValida refuses as the
// width of C and N and as the decimals of N.
int leeEntero(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('.'));
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : -1;
}

// Deletes the data, memo and index files that share the base name of ruta, each looked up without
// regard to case. A file that is not there is skipped, and a deletion that fails is not reported.
void borraTrio(const QString& ruta)
{
    const QString base = Apollo_SinExtension(ruta);
    for (const QString& ext : Apollo_ExtensionesTabla())
        if (const QString f = Apollo_FicheroExistente(base + ext); !f.isEmpty())
            QFile::remove(f);
}

// The names a table's files take (data, memo, index) from its data file's.
QStringList trioDe(const QString& ruta)
{
    const QString base = Apollo_SinExtension(ruta);
    QStringList out;
    for (const QString& ext : Apollo_ExtensionesTabla())
        out << base + ext;
    return out;
}

// Byte blobs declared (B, P) among the definitions.
QStringList blobsDeclarados(const QStringList& defs)
{
    QStringList out;
    for (const QString& s : defs) {
        // The raw definition is split here because Apollo_LeeDefCampo turns B and P into M and the
        // difference would be lost. "FOTO; B" puts FOTO in the list, while "NOTAS; M" does not.
        const QStringList parts = s.split(QLatin1Char(';'));
        if (parts.size() >= 2) {
            const QString t = parts[1].trimmed();
            if (t == QLatin1String("B") || t == QLatin1String("P"))
                out << parts[0].trimmed().toUpper();
        }
    }
    return out;
}

// Marks the named fields as byte blobs. Names that are no field of the table, or whose field is no
// blob, are skipped. The callers below run it right after each opening, so a table that is closed
// and opened again gets its marks back.
void ponBlobs(db::TApolloTable& tabla, const QStringList& nombres)
{
    for (const QString& n : nombres)
        if (db::TField* f = tabla.FindField(n); f && f->IsBlob())
            f->SetBlobType(db::ftBlob);
}

} // namespace

// --- File names -------------------------------------------------------------------

const QStringList& Apollo_ExtensionesTabla()
{
    // The order is relied on: Apollo_SustituyeFicheros takes entry 0 as the data file and derives
    // the names of the others from it.
    static const QStringList extensiones = {QStringLiteral(".DBF"), QStringLiteral(".SMT"), QStringLiteral(".NSX")};
    return extensiones;
}

// Cuts the last suffix and its dot: "C:/D/CLI.DBF" has 12 characters, 12 - 3 - 1 leaves the first
// 8, "C:/D/CLI". A name with several dots loses just the last part, and a path without a suffix
// comes back whole.
QString Apollo_SinExtension(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const QString suffix = fi.suffix();
    return suffix.isEmpty() ? ruta : ruta.left(ruta.size() - suffix.size() - 1);
}

QString Apollo_FicheroExistente(const QString& ruta)
{
    // The exact name is tried first, and the folder is listed when that fails. The result then
    // carries the spelling found on disk, which callers need for renaming and deleting where file
    // names are case sensitive.
    if (QFileInfo(ruta).isFile())
        return ruta;
    const QFileInfo fi(ruta);
    const QDir dir = fi.dir();
    if (!dir.exists())
        return {};
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

namespace {

// A failure of the system while an operation builds a table's new files
// (a copy under a temporary name) told on the table it works on: the user
// knows the table, not the temporary name.  A failure on one of the table's
// own files (its data, memo, index or swap journal) already names it.
[[noreturn]] void lanzaEnLaTabla(const talvex::ESystemAbort& e, const QString& dbf, const QString& accion)
{
    // The base names are compared without folder, extension or case, so a failure on CLI.NSX while
    // working on cli.dbf goes on as it is. A failure on the temporary copy is raised again with
    // the table's path and the same system error number.
    if (QFileInfo(e.path()).completeBaseName().compare(QFileInfo(dbf).completeBaseName(), Qt::CaseInsensitive) == 0)
        throw e;
    throw talvex::ESystemAbort(dbf, accion, e.error());
}

} // namespace

// --- Progress hook -------------------------------------------------------------

// The progress of one engine operation: the overall bar goes through
// NumPasos steps, the step bar through the current one.
class TApollo_GaugeHook : public Progress {
public:
    // The hook is hung on the table when there is an overall bar and at least one step;
    // SetPosition divides by FNumPasos, so a count of 0 must not be registered. Both bars start at
    // 0 in any case.
    TApollo_GaugeHook(Progress* Ptje1, db::TApolloTable* Tabla, int NumPasos, Progress* Ptje2)
        : FPtje1(Ptje1), FPtje2(Ptje2), FNumPasos(NumPasos), FTabla(Tabla)
    {
        talvex::Progress_SetPosition(FPtje1, 0);
        talvex::Progress_SetPosition(FPtje2, 0);
        if (FPtje1 && NumPasos > 0 && FTabla) {
            FTabla->SetProgress(this);
            FRegistrado = true;
        }
    }
    // The table keeps a bare pointer to the hook, so it is taken off before the object dies. The
    // hook must therefore be destroyed while the table object still exists.
    ~TApollo_GaugeHook() override
    {
        if (FRegistrado && FTabla)
            FTabla->SetProgress(nullptr);
        talvex::Progress_SetPosition(FPtje1, 0);
        talvex::Progress_SetPosition(FPtje2, 0);
    }

    // Takes the percentage of the current step. With 3 steps and one already ended, a report of 50
    // sets the overall bar to (1 * 100 + 50) / 3 = 50 and the step bar to 50. A report of 100 ends
    // the step, and the next report counts towards the following one.
    void SetPosition(int percent) override
    {
        percent = std::clamp(percent, 0, 100);
        talvex::Progress_SetPosition(FPtje1, int((qint64(FPaso) * 100 + percent) / FNumPasos));
        talvex::Progress_SetPosition(FPtje2, percent);
        ProcessMessages();
        if (percent == 100)
            ++FPaso;
        ProcessMessages();
    }

private:
    Progress* FPtje1;
    Progress* FPtje2;
    int FNumPasos;
    // Steps already ended; each report of 100 adds one, after the bars have been painted with the
    // old value.
    int FPaso = 0;
    db::TApolloTable* FTabla;
    bool FRegistrado = false;
};

// --- Schema strings ---------------------------------------------------------------

void Apollo_NormalizaCampo(TDefCampo& def)
{
    // The size test is needed because contains() is also true for an empty string and for the
    // whole "PB"; without it a missing type would become M.
    if (def.Tipo.size() == 1 && QStringLiteral("PB").contains(def.Tipo))
        def.Tipo = QStringLiteral("M");
    if (def.Tipo == QLatin1String("M"))
        def.Ancho = 10;
    else if (def.Tipo == QLatin1String("D"))
        def.Ancho = 8;
    else if (def.Tipo == QLatin1String("L"))
        def.Ancho = 1;
    // The decimals of N stay as read, for Apollo_DefCampoValida to judge. The other types listed
    // lose whatever was given, so a stray number there neither invalidates a definition nor shows
    // up as a difference in the format check.
    if (def.Tipo.size() == 1 && QStringLiteral("CDMPB").contains(def.Tipo))
        def.Decimales = 0;
}

bool Apollo_DefCampoValida(const TDefCampo& def)
{
    // B and P are not among the accepted letters, so a definition has to pass through
    // Apollo_NormalizaCampo first. Type letters are case sensitive: "c" is refused.
    if (def.Nombre.isEmpty() || def.Tipo.size() != 1 || !QStringLiteral("LCNDM").contains(def.Tipo))
        return false;
    if ((def.Tipo == QLatin1String("C") || def.Tipo == QLatin1String("N")) && def.Ancho < 1)
        return false;
    // Decimals need room for the point and at least one digit before it. A width of 5 with 3
    // decimals passes (3 + 1 = 4 is less than 5), with 4 decimals it fails (4 + 1 = 5). Without
    // decimals a width of 1 is enough.
    if (def.Tipo == QLatin1String("N"))
        if (def.Decimales < 0 || (def.Decimales != 0 && def.Decimales + 1 >= def.Ancho))
            return false;
    return true;
}

// Missing parts read as empty, so "FOTO; B" is complete: its width 0 becomes 10 when normalised. "
// codigo ; C ; 10" gives CODIGO, C, 10 and 0 decimals. The structure def is overwritten even when
// the result is false, so it must not be used then.
bool Apollo_LeeDefCampo(const QString& definicion, TDefCampo& def)
{
    const QStringList parts = definicion.split(QLatin1Char(';'));
    def = TDefCampo();
    def.Nombre = parts.value(0).trimmed().toUpper();
    def.Tipo = parts.value(1).trimmed();
    def.Ancho = leeEntero(parts.value(2));
    def.Decimales = leeEntero(parts.value(3));
    if (parts.size() > 4)
        return false;
    Apollo_NormalizaCampo(def);
    return Apollo_DefCampoValida(def);
}

bool Apollo_LeeDefTag(const QString& definicion, TDefTag& def)
{
    const QStringList parts = definicion.split(QLatin1Char(';'));
    def = TDefTag();
    def.Tag = parts.value(0).trimmed();
    def.Expresion = parts.value(1).trimmed();
    // Whatever follows the second semicolon belongs to the condition and is joined again, so a
    // condition may itself hold semicolons: "T;A;B;C" gives the condition "B;C".
    def.Condicion = parts.mid(2).join(QLatin1Char(';')).trimmed();
    return !def.Tag.isEmpty() && !def.Expresion.isEmpty();
}

// Each field yields one entry, an empty string when it cannot be declared, so entry i - 1 belongs
// to field i. creaFichero refuses an empty definition, and therefore a pack by copy stops there
// instead of dropping the field.
QStringList Apollo_DefsCamposDeTabla(db::TApolloTable* Tabla)
{
    QStringList out;
    for (int i = 1; i <= Tabla->ApolloFieldCount(); ++i) {
        const QString name = Tabla->FieldName(i);
        const QChar t = Tabla->FieldType(name);
        const int w = Tabla->FieldWidth(name);
        const int d = Tabla->FieldDecimals(name);
        QString def;
        if (name.size() <= 10) {
            if (QStringLiteral("DLMPBI").contains(t))
                def = name + QLatin1Char(';') + t;
            else if (t == QLatin1Char('C') && w > 0 && w < 256)
                def = name + QStringLiteral(";C;") + QString::number(w);
            else if (t == QLatin1Char('N') && w > 0 && w < 256 && d >= 0 && !(d != 0 && d + 1 >= w))
                def = name + QStringLiteral(";N;") + QString::number(w) +
                      (d != 0 ? QLatin1Char(';') + QString::number(d) : QString());
        }
        out << def;
    }
    return out;
}

QStringList Apollo_DefsTagsDeTabla(db::TApolloTable* Tabla)
{
    QStringList out;
    for (const db::TApolloIndexDef& d : Tabla->IndexDefs()) {
        const QString tag = d.Name.trimmed().toUpper();
        QString exp = d.Expression.trimmed().toUpper();
        // An index described by its field list instead of an expression gets one made from the
        // list: "CODIGO;FECHA" becomes "CODIGO+FECHA".
        if (exp.isEmpty())
            exp = d.Fields.trimmed().toUpper().replace(QLatin1Char(';'), QLatin1Char('+'));
        const QString cond = d.Condition.trimmed().toUpper();
        // A tag that cannot be declared keeps its place as an empty string. Apollo_LeeDefTag
        // refuses it, so a copy made from this list fails rather than losing the tag unnoticed.
        if (tag.isEmpty() || tag.size() > 255 || exp.isEmpty() || exp.size() > 255 || cond.size() >= 256)
            out << QString();
        else
            out << tag + QLatin1Char(';') + exp + (cond.isEmpty() ? QString() : QLatin1Char(';') + cond);
    }
    return out;
}

// --- Creation -----------------------------------------------------------------------

namespace {

// Outcome of creaFichero. Valida false means the definitions were refused before the disk was
// touched; Valida true with Ok false means the creation was tried, failed and had its files
// removed.
struct TCreacion {
    bool Valida = true;   // the definitions could be read
    bool Ok = false;
    QString Ruta;         // the data file's name as created
    QString Motivo;       // the file and the system's reason, when known
    int Sistema = 0;      // the system's errno, when the system refused
};

TCreacion creaFichero(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                      const QByteArray& Password)
{
    TCreacion r;
    // The extensions keep the case of the name given (".DBF" or ".dbf").
    const QString suffix = QFileInfo(FileName.trimmed()).suffix();
    // Decides the case of the extensions: "CLI.DBF" creates .DBF and .NSX, while "cli.dbf",
    // "cli.Dbf" and a bare "CLI" create .dbf and .nsx. Any suffix given is replaced by that of the
    // data file.
    const bool mayusculas = !suffix.isEmpty() && suffix == suffix.toUpper();
    const QString ruta = FileName.trimmed().isEmpty()
                             ? QString()
                             : Apollo_SinExtension(FileName.trimmed()) + (mayusculas ? QStringLiteral(".DBF") : QStringLiteral(".dbf"));
    r.Ruta = ruta;
    const QString indice =
        ruta.isEmpty() ? QString() : Apollo_SinExtension(ruta) + (mayusculas ? QStringLiteral(".NSX") : QStringLiteral(".nsx"));
    QVector<TDefCampo> campos;
    QVector<TDefTag> tags;
    bool valido = !ruta.isEmpty() && !DefsCampos.isEmpty();
    // All definitions are read before anything is written, so one bad field or tag leaves the
    // files already on disk as they were.
    for (const QString& s : DefsCampos) {
        if (!valido)
            break;
        TDefCampo def;
        valido = Apollo_LeeDefCampo(s, def);
        campos << def;
    }
    for (const QString& s : DefsTags) {
        if (!valido)
            break;
        TDefTag def;
        valido = Apollo_LeeDefTag(s, def);
        tags << def;
    }
    if (!valido) {
        r.Valida = false;
        return r;
    }
    // Files that already stand under this name are deleted here, and they are not brought back if
    // the creation then fails.
    borraTrio(ruta);
    bool ok = false;
    {
        // The table object lives in this inner block so that it is gone before borraTrio may have
        // to delete its files.
        db::TApolloTable tabla;
        tabla.SetExclusive(true);
        tabla.SetPassword(Password);
        tabla.CreateNew(ruta, db::ttSXNSX, int(campos.size()));
        for (const TDefCampo& c : campos)
            tabla.CreateField(c.Nombre, c.Tipo.at(0), c.Ancho, c.Decimales);
        ok = tabla.CreateExec();
        if (!ok) {
            r.Motivo = tabla.CreateError();
            r.Sistema = tabla.CreateSystemError();
        }
        // The tags are built after the new file has been opened again by name. The first one that
        // fails ends the loop, since a file with part of its tags counts as a failed creation.
        if (ok && !tags.isEmpty()) {
            try {
                tabla.SetTableName(ruta);
                tabla.Open();
                for (const TDefTag& t : tags)
                    if (tabla.IndexTag(indice, t.Tag, t.Expresion, 0, false, t.Condicion) <= 0) {
                        ok = false;
                        break;
                    }
            } catch (const talvex::ESystemAbort& e) {
                ok = false;
                r.Motivo = e.message();
                r.Sistema = e.error();
            } catch (const talvex::Exception& e) {
                ok = false;
                r.Motivo = e.message();
            } catch (...) {
                ok = false;
            }
        }
        // Closing can perform the last writes, so a system failure here makes the creation fail as
        // well. When something had already failed, that first reason is kept.
        try {
            tabla.Close();
        } catch (const talvex::ESystemAbort& e) {
            if (ok) {
                ok = false;
                r.Motivo = e.message();
                r.Sistema = e.error();
            }
        }
    }
    r.Ok = ok;
    if (!ok)
        borraTrio(ruta);
    return r;
}

// The copy an operation builds of Tabla, created under a temporary name: a
// refusal of the system is raised as such (the operation tells it on the
// table), any other failure names the table.
void creaCopia(const QString& Temporal, const QStringList& DefsCampos, const QStringList& DefsTags,
               const QByteArray& Password, const QString& Tabla)
{
    const TCreacion r = creaFichero(Temporal, DefsCampos, DefsTags, Password);
    if (r.Ok)
        return;
    if (r.Sistema)
        throw talvex::ESystemAbort(r.Ruta, QStringLiteral("error al crear"), r.Sistema);
    throw talvex::EMessageAbort(QStringLiteral("No se ha podido crear la tabla: ") + Tabla);
}

} // namespace

bool Apollo_CreaFichero(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                        bool ShowErrors, const QByteArray& Password)
{
    const TCreacion r = creaFichero(FileName, DefsCampos, DefsTags, Password);
    if (!r.Valida) {
        if (ShowErrors)
            MostrarError(talvex::EParamError(QStringLiteral("Apollo_CreaFichero"), QString()).message());
        return false;
    }
    // The message carries the file name as it was created, with its final extension, and the
    // reason on a second line when one is known.
    if (!r.Ok && ShowErrors)
        MostrarError(QStringLiteral("No se ha podido crear la tabla: ") + r.Ruta +
                     (r.Motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + r.Motivo));
    return r.Ok;
}

void Apollo_CreaFicheroAbort(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                             const QByteArray& Password)
{
    // Errors are shown by Apollo_CreaFichero itself (ShowErrors is true), so the user has had the
    // message before the abort is raised.
    General::AbortIf(!Apollo_CreaFichero(FileName, DefsCampos, DefsTags, true, Password));
}

// --- Checks ---------------------------------------------------------------------------

namespace {

// Opens the file read-only and shared, so a check does not ask for exclusive use of the table.
// Failures to open are left to the caller, which turns them into its result text.
std::unique_ptr<db::TApolloTable> abreParaComprobar(const QString& FileName)
{
    auto tabla = std::make_unique<db::TApolloTable>();
    tabla->SetTableName(QFileInfo(FileName.trimmed()).absoluteFilePath());
    tabla->SetTableType(db::ttSXNSX);
    tabla->SetReadOnly(true);
    tabla->SetExclusive(false);
    tabla->Open();
    return tabla;
}

} // namespace

// Returns the first difference as text for the user, or an empty string when the layout matches.
// The number of fields is compared first and then each declared field is looked up by name, so a
// different order of the fields is not a difference.
QString Apollo_CompruebaFormato(const QString& FileName, const QStringList& DefsCampos)
{
    try {
        auto tabla = abreParaComprobar(FileName);
        const int n = tabla->ApolloFieldCount();
        if (n != DefsCampos.size())
            return QStringLiteral("No coincide el número de campos (tiene ") + QString::number(n) +
                   QStringLiteral(" en vez de ") + QString::number(DefsCampos.size()) + QStringLiteral(")");
        for (const QString& s : DefsCampos) {
            TDefCampo def;
            if (!Apollo_LeeDefCampo(s, def))
                return QStringLiteral("Error en parámetros de 'Apollo_CompruebaFormato'");
            if (tabla->FieldNum(def.Nombre) == 0)
                return QStringLiteral("Le falta el campo '") + def.Nombre + QStringLiteral("'");
            TDefCampo file;
            file.Nombre = def.Nombre;
            file.Tipo = QString(tabla->FieldType(def.Nombre));
            file.Ancho = tabla->FieldWidth(def.Nombre);
            file.Decimales = tabla->FieldDecimals(def.Nombre);
            // Both sides pass through the same normalisation, otherwise equal layouts would
            // differ: a field stored as B and one declared as P both become M with width 10 and no
            // decimals.
            Apollo_NormalizaCampo(file);
            if (file.Tipo != def.Tipo)
                return QStringLiteral("No coincide el tipo del campo '") + def.Nombre + QStringLiteral("'");
            if (file.Ancho != def.Ancho)
                return QStringLiteral("No coincide el tamaño del campo '") + def.Nombre + QStringLiteral("'");
            if (file.Decimales != def.Decimales)
                return QStringLiteral("No coincide el número de decimales del campo '") + def.Nombre +
                       QStringLiteral("'");
        }
        return {};
    } catch (...) {
        // Any exception ends up here, not just a failed opening, so the caller gets a text in
        // every case and no exception.
        return QStringLiteral("NO SE HA PODIDO ABRIR LA TABLA");
    }
}

namespace {

// The first difference between a file's tags (each with the expression
// expresion gives it) and the declared ones, or "".
QString diferenciaIndices(const QVector<db::TApolloIndexDef>& defs, const QStringList& DefsTags,
                          const std::function<QString(const db::TApolloIndexDef&)>& expresion)
{
    // With equal counts it is enough to look for each declared tag by name among those of the
    // file; their order does not matter. Names and expressions are compared in upper case and
    // without surrounding blanks.
    if (defs.size() != DefsTags.size())
        return QStringLiteral("No coincide el número de indices (tiene ") + QString::number(defs.size()) +
               QStringLiteral(" en vez de ") + QString::number(DefsTags.size()) + QStringLiteral(")");
    for (const QString& s : DefsTags) {
        TDefTag def;
        if (!Apollo_LeeDefTag(s, def))
            return QStringLiteral("Error en parámetros de 'Apollo_CompruebaIndices'");
        const QString buscado = def.Tag.toUpper();
        // Points into defs, which the caller keeps alive and unchanged for the whole comparison.
        const db::TApolloIndexDef* found = nullptr;
        for (const db::TApolloIndexDef& d : defs)
            if (d.Name.trimmed().toUpper() == buscado)
                found = &d;
        if (!found)
            return QStringLiteral("Falta el indice '") + def.Tag + QStringLiteral("'");
        if (expresion(*found).trimmed().toUpper() != def.Expresion.toUpper())
            return QStringLiteral("No coincide la expresión del indice '") + def.Tag + QStringLiteral("'");
    }
    return {};
}

} // namespace

QString Apollo_CompruebaIndices(const QString& FileName, const QStringList& DefsTags)
{
    try {
        auto tabla = abreParaComprobar(FileName);
        return diferenciaIndices(tabla->IndexDefs(), DefsTags, [&tabla](const db::TApolloIndexDef& d) {
            QString exp = d.Expression;
            // The expression is taken from the first source that has one: the definition's
            // expression, its field list, or the key the table reports once the tag is selected.
            // Selecting it changes the order of this private table object alone, not that of a
            // table the user has open.
            if (exp.trimmed().isEmpty())
                exp = d.Fields;
            if (exp.trimmed().isEmpty()) {
                tabla->SetIndexName(d.Name);
                exp = tabla->IndexKey();
            }
            return exp;
        });
    } catch (...) {
        return QStringLiteral("NO SE HA PODIDO ABRIR LA TABLA");
    }
}

// Judges the index file from outside, without opening Tabla: just its file names, password and
// declared tags are used. A table that declares no tags gets the initial result, whatever lies on
// disk.
TIndiceRevisado Apollo_RevisaIndice(const TApolloTable2* Tabla)
{
    TIndiceRevisado r;
    const QStringList& DefsTags = Tabla->DefsTags();
    const QString nsx = Apollo_NombreFicheroNSX(Tabla);
    if (DefsTags.isEmpty())
        return r;
    if (!QFile::exists(nsx)) {
        r.Estado = TIndiceRevisado::irFalta;
        return r;
    }
    using State = xbase::NsxInspection::State;
    const QString dbf = Apollo_FicheroExistente(Apollo_NombreFichero(Tabla));
    const xbase::NsxInspection visto = xbase::inspectIndex(dbf.isEmpty() ? Apollo_NombreFichero(Tabla) : dbf,
                                                           Tabla->Password());
    r.Motivo = visto.reason;
    switch (visto.state) {
    case State::Absent: r.Estado = TIndiceRevisado::irFalta; return r;
    case State::Damaged: r.Estado = TIndiceRevisado::irDanyado; return r;
    case State::Lost: r.Estado = TIndiceRevisado::irSinClaves; return r;
    case State::Foreign: r.Estado = TIndiceRevisado::irAjeno; return r;
    // An index that was not closed properly goes on to the comparison of tags like a good one,
    // while the states above return at once. If its tags differ from the declared ones, irAjeno
    // replaces irSinCerrar, as does the reason.
    case State::Unclean: r.Estado = TIndiceRevisado::irSinCerrar; break;
    case State::Good: break;
    }
    // Its tags are those the table declares, whatever its trees hold.
    QVector<db::TApolloIndexDef> defs;
    for (const xbase::NsxInspection::Tag& t : visto.tags)
        defs.push_back({t.name, t.expression, QString(), t.condition});
    const QString diferencia =
        diferenciaIndices(defs, DefsTags, [](const db::TApolloIndexDef& d) { return d.Expression; });
    if (!diferencia.isEmpty()) {
        r.Estado = TIndiceRevisado::irAjeno;
        r.Motivo = QStringLiteral("El índice \"%1\" no es el que declara su tabla: %2. Hay que regenerar los índices.")
                       .arg(nsx, diferencia);
    }
    return r;
}

// --- Swapping files ------------------------------------------------------------------------

void Apollo_SustituyeFicheros(const QString& Destino, const QString& Nuevo, xbase::SwapJournal* Diario)
{
    const QString fallo = QStringLiteral("No se han podido sustituir los ficheros de la tabla: ") + Destino;
    const QString destBase = Apollo_SinExtension(Destino);
    const QString nuevoBase = Apollo_SinExtension(Nuevo);
    const QDir destDir = QFileInfo(Destino).absoluteDir();
    const QStringList& extensiones = Apollo_ExtensionesTabla();
    const int n = int(extensiones.size());
    // The lists of this routine run in parallel: position i is the same extension in each, and an
    // empty string marks a file that does not exist. A table without memos thus has nothing at
    // position 1.
    QStringList nuevos, viejos;
    for (const QString& ext : extensiones) {
        nuevos << Apollo_FicheroExistente(nuevoBase + ext);
        viejos << Apollo_FicheroExistente(destBase + ext);
    }
    // The names the engine derives from the data file's: ".dbf" gives
    // ".smt"/".nsx", any other case ".SMT"/".NSX".
    const QString dbfFinal = viejos[0].isEmpty() ? Destino : viejos[0];
    const bool minusculas = QFileInfo(dbfFinal).suffix() == QLatin1String("dbf");
    QStringList finales;
    finales << dbfFinal;
    // The spelling on disk decides the final names: when Destino is "CLI.DBF" but the folder holds
    // "cli.dbf", the new files end up as cli.dbf, cli.smt and cli.nsx.
    for (int i = 1; i < n; ++i)
        finales << Apollo_SinExtension(dbfFinal) + (minusculas ? extensiones[i].toLower() : extensiones[i]);
    // Without a new data file there is nothing to swap in; this is tested before any file is
    // copied or renamed.
    if (nuevos[0].isEmpty())
        throw talvex::EMessageAbort(fallo);

    // 1. New files brought into the table's folder under temporary names.
    QStringList entrantes = nuevos;
    // Files built in another folder are copied next to the table first, which leaves plain renames
    // within one folder for the steps that follow. When the folder is the same, entrantes are the
    // new files themselves.
    const bool copiados = QFileInfo(Nuevo).absoluteDir() != destDir;
    if (copiados) {
        for (int i = 0; i < n; ++i) {
            if (nuevos[i].isEmpty())
                continue;
            entrantes[i] = General::File_TempName(destDir.absolutePath(), extensiones[i], QStringLiteral("#NEW_"),
                                                  false);
            if (entrantes[i].isEmpty() || !QFile::copy(nuevos[i], entrantes[i])) {
                // The range includes i, because the copy that failed may have left part of a file
                // behind.
                for (int j = 0; j <= i; ++j)
                    if (!nuevos[j].isEmpty() && !entrantes[j].isEmpty())
                        QFile::remove(entrantes[j]);
                throw talvex::EMessageAbort(fallo);
            }
        }
    }
    // Removes just the copies made above. Without copies entrantes names the caller's own files,
    // which have to survive a failure.
    auto descartaEntrantes = [&]() {
        if (copiados)
            for (int i = 0; i < n; ++i)
                if (!nuevos[i].isEmpty())
                    QFile::remove(entrantes[i]);
    };

    // 2. Old files renamed aside.  The renames of 2 to 4 are journaled
    // first: a process killed among them leaves a journal the next open of
    // the table plays to its end (every new file is complete by now).
    const QString aparte = destDir.filePath(QStringLiteral("#OLD_") + General::File_RandomName8());
    QStringList apartados(n);
    // Each step is a pair of old and new name, and an empty new name means deletion. The order is
    // the one carried out below: a table with data and index, replaced by the same two files,
    // gives two renames aside, two renames in and two deletions.
    std::vector<xbase::SwapJournal::Step> pasos;
    for (int i = 0; i < n; ++i)
        if (!viejos[i].isEmpty()) {
            apartados[i] = aparte + extensiones[i];
            pasos.push_back({viejos[i], apartados[i]});
        }
    for (int i = 0; i < n; ++i)
        if (!nuevos[i].isEmpty())
            pasos.push_back({entrantes[i], finales[i]});
    for (const QString& f : apartados)
        if (!f.isEmpty())
            pasos.push_back({f, QString()});
    // Sources copied from another folder are not in the journal, which names
    // only files of the table's folder: a kill leaves them where they were.
    xbase::SwapJournal propio;
    xbase::SwapJournal& diario = Diario ? *Diario : propio;
    try {
        // The journal has to be written before the first rename. If that fails no file of the
        // table has been moved, so dropping the copies is all the undoing needed.
        diario.begin(dbfFinal, pasos);
    } catch (const talvex::EMessageAbort&) {
        descartaEntrantes();
        throw talvex::EMessageAbort(fallo);
    }
    for (int i = 0; i < n; ++i) {
        if (viejos[i].isEmpty())
            continue;
        // When file i cannot be moved, those before it get their names back. A file that is in use
        // by another program is a typical cause.
        if (!QFile::rename(viejos[i], apartados[i])) {
            diario.end();
            for (int j = 0; j < i; ++j)
                if (!apartados[j].isEmpty())
                    QFile::rename(apartados[j], viejos[j]);
            descartaEntrantes();
            throw talvex::EMessageAbort(fallo);
        }
    }

    // 3. New files renamed in.
    QStringList colocados(n);
    for (int i = 0; i < n; ++i) {
        if (nuevos[i].isEmpty())
            continue;
        const QString& destino = finales[i];
        if (!QFile::rename(entrantes[i], destino)) {
            // The new files already in place are moved out first, since QFile::rename does not
            // overwrite and the old ones could not return to an occupied name.
            for (int j = 0; j < i; ++j)
                if (!colocados[j].isEmpty())
                    QFile::rename(colocados[j], entrantes[j]);
            for (int j = 0; j < n; ++j)
                if (!apartados[j].isEmpty())
                    QFile::rename(apartados[j], viejos[j]);
            diario.end();
            descartaEntrantes();
            throw talvex::EMessageAbort(fallo);
        }
        colocados[i] = destino;
    }
    // From here the new table is in place and nothing is undone any more: the deletions that
    // follow are not checked, and one that fails does not raise a message.
    diario.markRenamed();

    // 4. Old files deleted; copied sources removed.
    for (const QString& f : apartados)
        if (!f.isEmpty())
            QFile::remove(f);
    // The sources in the other folder are kept until now, so that any earlier failure leaves the
    // caller its complete new files.
    if (copiados)
        for (const QString& f : nuevos)
            if (!f.isEmpty())
                QFile::remove(f);
    diario.end();
}

// --- Reindex ----------------------------------------------------------------------------------

void Apollo_Indexa(db::TApolloTable* Tabla, const QStringList& DefsTags, Progress* Ptje1,
                   Progress* Ptje2, Progress* Lab1, Progress* Lab2)
{
    // With no declared tags the routine returns before touching anything: the table is not closed
    // and an index file on disk stays.
    if (!Tabla || DefsTags.isEmpty())
        return;
    const QString dbf = Apollo_NombreFichero(Tabla);
    const QString nsx = Apollo_SinExtension(dbf) + QStringLiteral(".NSX");
    talvex::Progress_SetText(Lab1, QStringLiteral("Fichero: ") + nsx);
    talvex::Progress_SetText(Lab2, QString());
    ProcessMessages();
    Tabla->Close();
    // The table opens in natural order (a tag selected before, applied at the
    // next open, is not there yet); the selection comes back afterwards.
    struct TIndiceElegido {
        db::TApolloTable* Tabla;
        QString Indice;
        ~TIndiceElegido()
        {
            // Being a destructor, this also runs when an exception leaves the routine. The
            // selection is put back on a closed table and takes effect at its next opening.
            if (!Tabla->Active())
                Tabla->SetIndexName(Indice);
        }
    } elegido{Tabla, Tabla->IndexName()};
    // Has to come after elegido has read the selected name, which would otherwise be lost.
    Tabla->SetIndexName(QString());
    // The old index is kept aside until the new one is built; the table's
    // journal names it first, so that a process killed meanwhile leaves it
    // for the next open of the table to remove (the index left then is
    // rebuilt as any damaged one).
    const QString viejo = Apollo_FicheroExistente(nsx);
    // Stays empty when there was no index before; the later steps test it to know whether there is
    // one to put back or delete.
    QString apartado;
    xbase::SwapJournal diario;
    if (!viejo.isEmpty()) {
        apartado = General::File_TempName(QFileInfo(viejo).absolutePath(), QStringLiteral(".NSX"),
                                          QStringLiteral("#OLD_"), false);
        const QString tabla = Apollo_FicheroExistente(dbf);
        if (!apartado.isEmpty())
            diario.beginTemporaries(tabla.isEmpty() ? dbf : tabla, {apartado});
        // If the old index cannot be moved aside nothing has been rebuilt yet, so the journal is
        // ended and the old index remains in use.
        if (apartado.isEmpty() || !QFile::rename(viejo, apartado)) {
            diario.end();
            throw talvex::EMessageAbort(QStringLiteral("No se ha podido reindexar la tabla: ") + dbf);
        }
    }
    // A tag that cannot be built does not stop the others. The names are gathered and told
    // together at the end.
    QStringList fallidos;
    try {
        Tabla->SetExclusive(true);
        // Held by another workstation: the retry box, as every open offers.
        Apollo_Abre(Tabla);
        std::unique_ptr<TApollo_GaugeHook> hook;
        if (Ptje1 || Ptje2)
            hook = std::make_unique<TApollo_GaugeHook>(Ptje1, Tabla, int(DefsTags.size()), Ptje2);
        for (const QString& s : DefsTags) {
            TDefTag def;
            Apollo_LeeDefTag(s, def);
            talvex::Progress_SetText(Lab2, QStringLiteral("Tag: ") + def.Tag);
            talvex::Progress_SetPosition(Ptje2, 0);
            ProcessMessages();
            // When the definition has no tag name to show, its raw text is used in the message
            // instead.
            if (Tabla->IndexTag(QString(), def.Tag, def.Expresion, 0, false, def.Condicion) <= 0)
                fallidos << (def.Tag.isEmpty() ? s.trimmed() : def.Tag);
        }
        // The hook is dropped before the table closes, which also sets the bars back to 0. If an
        // exception comes earlier, it is destroyed on the way to the handler below.
        hook.reset();
        // Kept inside the try block because the last writes of the new index may fail while
        // closing; the old index is then put back.
        Tabla->Close();
        Tabla->SetExclusive(false);
    } catch (...) {
        // The failure being handled is the one told: a close that fails too
        // (the new index's pending writes) must not keep the old index aside.
        try {
            Tabla->Close();
        } catch (...) {
        }
        Tabla->SetExclusive(false);
        if (!apartado.isEmpty()) {
            // The unfinished index is removed first, since the old one could not be renamed to a
            // name still in use.
            if (const QString nuevo = Apollo_FicheroExistente(nsx); !nuevo.isEmpty())
                QFile::remove(nuevo);
            QFile::rename(apartado, viejo);
        }
        diario.end();
        throw;
    }
    // The old index goes even when some tags failed: the new file with the tags that could be
    // built stays, and the message below names the rest.
    if (!apartado.isEmpty())
        QFile::remove(apartado);
    diario.end();
    if (!fallidos.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("No se ha podido crear el indice '") +
                                    fallidos.join(QStringLiteral("', '")) + QStringLiteral("' de la tabla: ") + dbf);
}

// --- Conversion --------------------------------------------------------------------------------

void Apollo_Convierte(const QString& FileName, const QStringList& DefsCampos, const QStringList& DefsTags,
                      const QByteArray& Password, Progress* Ptje1, Progress* Ptje2, Progress* Lab1,
                      Progress* Lab2, const QString& Carpeta)
{
    const QString ruta = FileName.trimmed();
    QString carpeta = Carpeta.trimmed();
    if (!carpeta.isEmpty())
        carpeta = General::Folder_AddBackslash(carpeta);
    // The file name is added to the text the label already shows, so the caller can set a prefix
    // before the call.
    if (Lab1)
        Lab1->SetText(Lab1->Text() + ruta);
    talvex::Progress_SetText(Lab2, QStringLiteral("IMPORTANDO DATOS"));

    const QString temp = General::File_TempName(carpeta.isEmpty() ? QFileInfo(ruta).absolutePath() : carpeta,
                                                QStringLiteral(".DBF"), QStringLiteral("TMP_"), true);
    General::AbortMsgIf(temp.isEmpty(), QStringLiteral("No se ha podido crear la tabla: ") + ruta);
    // The copy is in the table's journal before it exists: a kill while it
    // is built leaves it for the next open of the table to remove.
    const QString existente = Apollo_FicheroExistente(ruta);
    const QString tabla = existente.isEmpty() ? ruta : existente;
    xbase::SwapJournal diario;
    // The journal names files of the table's folder only: a copy built in
    // another folder is removed on failure, not after a kill.
    if (QFileInfo(temp).absolutePath() == QFileInfo(tabla).absolutePath())
        diario.beginTemporaries(tabla, trioDe(temp));
    try {
        // The copy is created without tags. They are built in one go once all the records are in,
        // instead of being updated at each record added.
        creaCopia(temp, DefsCampos, QStringList(), Password, tabla);
        // Hides the records marked deleted, which is how the loop below leaves them out of the new
        // file.
        Apollo_Env().SetDeleted(true);
        const QStringList blobs = blobsDeclarados(DefsCampos);
        {
            db::TApolloTable destino;
            destino.SetTableName(temp);
            destino.SetExclusive(true);
            destino.SetPassword(Password);
            destino.SetCommitLevel(db::clNone);
            destino.SetTurboRead(true);
            destino.SetOEMTranslate(false);
            destino.Open();
            ponBlobs(destino, blobs);

            db::TApolloTable origen;
            origen.SetTableName(ruta);
            origen.SetReadOnly(true);
            // Exclusive use keeps other workstations from changing the old table while it is
            // copied; their changes would be lost when the files are swapped. OEM translation is
            // off on both sides so that the text passes across unchanged.
            origen.SetExclusive(true);
            origen.SetPassword(Password);
            origen.SetCommitLevel(db::clNone);
            origen.SetTurboRead(true);
            origen.SetOEMTranslate(false);
            origen.Open();
            ponBlobs(origen, blobs);

            talvex::Progress_SetPosition(Ptje1, 0);
            talvex::Progress_SetPosition(Ptje2, 0);
            const int total = origen.RecCount();
            for (origen.First(); !origen.Eof(); origen.Next()) {
                if (Ptje1 && total > 0) {
                    // The percentage follows the record number, not a count of copied records:
                    // record 50 of 200 shows 25 even if deleted ones before it were skipped. It
                    // goes to the second bar when there is one, otherwise to the first.
                    const int pct = int(std::lround(double(origen.RecNo()) * 100.0 / total));
                    talvex::Progress_SetPosition(Ptje2 ? Ptje2 : Ptje1, pct);
                    ProcessMessages();
                }
                GeneralTable::TablaRegistro_CopiaAddPost(&origen, &destino, QStringList(), QStringList());
            }
            // The old table is closed here and the new one by the reindexing, because the swap
            // afterwards has to rename and delete the files of both.
            origen.Close();
            Apollo_Indexa(&destino, DefsTags, nullptr, nullptr, nullptr, nullptr);
        }
    } catch (const talvex::ESystemAbort& e) {
        // The copy is deleted before the journal ends, so a process killed between the two still
        // leaves a journal that names the files to remove.
        borraTrio(temp);
        diario.end();
        lanzaEnLaTabla(e, tabla, QStringLiteral("no se ha podido convertir"));
    } catch (...) {
        borraTrio(temp);
        diario.end();
        throw;
    }
    // The new files replace the old ones only once complete.
    Apollo_SustituyeFicheros(tabla, temp, &diario);
}

// --- Pack ---------------------------------------------------------------------------------------

void Apollo_Comprime(db::TApolloTable* Tabla, const QByteArray& Password, Progress* Ptje, Progress* Lab)
{
    // The state to give back is read before anything changes: open or closed, exclusive or shared,
    // the environment's filter of deleted records, the selected index and the record. A record of
    // -1 stands for a table that was closed.
    const bool abierta = Tabla->Active();
    const bool exclusiva = Tabla->Exclusive();
    db::TApolloEnv& env = envOf(Tabla);
    const bool deleted = env.Deleted();
    const QString indice = Tabla->IndexName();
    const int reg = abierta ? Tabla->RecNo() : -1;
    const QString dbf = Apollo_NombreFichero(Tabla);
    // Owns the progress window opened when the caller gives no bar; Ptje then points into it, so
    // it has to live until the routine ends.
    std::unique_ptr<Progress> ventana;
    if (!Ptje) {
        ventana = talvex::UiHooks::OpenProgress(QStringLiteral("Comprimiendo: ") + dbf, true);
        Ptje = ventana.get();
    }
    // Lives until the routine returns, so attached controls also stay quiet while restaura closes
    // and opens the table again. A closed table has nothing to hold back.
    const db::TControlsOff apagados(abierta ? Tabla : nullptr);

    // Read from the fields as they are now set, since the distinction between byte blobs and memos
    // is not kept by a reopening. blobs is applied again each time; memos just helps choose
    // between the engine's pack and the copy.
    QStringList blobs, memos;
    for (int i = 0; i < Tabla->FieldCount(); ++i) {
        db::TField* f = Tabla->Fields(i);
        if (f->IsBlob())
            (f->DataType() == db::ftBlob ? blobs : memos) << f->FieldName().toUpper();
    }

    QString temp;
    xbase::SwapJournal diario;
    std::unique_ptr<db::TApolloTable> copia;
    std::unique_ptr<TApollo_GaugeHook> hook;
    // Runs after success and after failure alike. The hook goes first because it points to the
    // table, and the copy is closed before its files are deleted. After a completed swap the
    // temporary names no longer exist, so there is nothing to delete.
    auto restaura = [&]() {
        hook.reset();
        if (copia) {
            copia->Close();
            copia.reset();
        }
        if (!temp.isEmpty() && !Apollo_FicheroExistente(temp).isEmpty())
            borraTrio(temp);
        diario.end();
        env.SetDeleted(deleted);
        Tabla->Close();
        Tabla->SetExclusive(exclusiva);
        if (abierta) {
            Tabla->Open();
            ponBlobs(*Tabla, blobs);
            Tabla->SetIndexName(indice);
            if (reg > 0)
                Tabla->Go(reg);
        }
    };

    try {
        env.SetDeleted(true);
        // A pending edit is dropped before the table closes, so a half-typed record is not written
        // by the pack.
        Tabla->Cancel();
        Tabla->Close();
        Tabla->SetExclusive(true);
        // Held by another workstation: the retry box names the file and why
        // (Cancel: a silent abort); a file that cannot be written says why.
        Apollo_Abre(Tabla);
        ponBlobs(*Tabla, blobs);
        // Without a selected index the copy reads the records in their natural order, so their
        // sequence in the file is kept.
        Tabla->SetIndexName(QString());
        talvex::Progress_SetText(Lab, QStringLiteral("Fichero: ") + dbf);
        ProcessMessages();

        if (blobs.isEmpty() && memos.isEmpty()) {
            // One step for the data and one for each tag, so a table with 3 tags divides the bar
            // into 4 parts.
            hook = std::make_unique<TApollo_GaugeHook>(Ptje, Tabla, int(Tabla->IndexDefs().size()) + 1, nullptr);
            Tabla->Pack();
        } else {
            // The copy is built in the table's own folder: the journal names files of that folder,
            // and the swap then needs renames alone.
            temp = General::File_TempName(QFileInfo(dbf).absolutePath(), QStringLiteral(".DBF"),
                                          QStringLiteral("#TMP_"), true);
            General::AbortMsgIf(temp.isEmpty(), QStringLiteral("No se ha podido crear la tabla: ") + dbf);
            diario.beginTemporaries(dbf, trioDe(temp));
            // The layout comes from the file itself, not from the declared definitions, so a pack
            // does not convert a table whose layout is out of date.
            creaCopia(temp, Apollo_DefsCamposDeTabla(Tabla), Apollo_DefsTagsDeTabla(Tabla), Password, dbf);
            copia = std::make_unique<db::TApolloTable>();
            copia->SetTableName(temp);
            copia->SetExclusive(true);
            copia->SetPassword(Password);
            copia->SetOEMTranslate(false);
            copia->Open();
            ponBlobs(*copia, blobs);
            const int total = Tabla->RecCount();
            // The fields of the copy, matched by name once.
            std::vector<std::pair<db::TField*, db::TField*>> pares;
            for (int i = 0; i < Tabla->FieldCount(); ++i) {
                db::TField* ori = Tabla->Fields(i);
                if (db::TField* des = copia->FindField(ori->FieldName()))
                    pares.emplace_back(ori, des);
            }
            int k = 0;
            // Last percentage painted. With 10000 records the bar is set and messages are
            // processed at most 101 times, for 0 to 100, instead of once per record.
            int mostrado = -1;
            for (Tabla->First(); !Tabla->Eof(); Tabla->Next()) {
                ++k;
                if (Ptje && total > 0) {
                    const int p = int(std::lround(double(k) * 100.0 / total));
                    if (p != mostrado) {
                        mostrado = p;
                        Ptje->SetPosition(p);
                        ProcessMessages();
                    }
                }
                copia->Append();
                // A single field that cannot be copied abandons the whole pack, so the original is
                // not replaced by a copy that lacks a value. The message gives the field and the
                // record number in the original.
                for (const auto& [ori, des] : pares)
                    if (!GeneralTable::TablaCampo_Copia(ori, des, false))
                        throw talvex::EMessageAbort(QStringLiteral("No se ha podido copiar el campo '") +
                                                    ori->FieldName() + QStringLiteral("' del registro ") +
                                                    QString::number(Tabla->RecNo()) + QStringLiteral(" de ") + dbf);
                copia->Post();
            }
            // Both tables must be closed before the swap, which renames and deletes their files.
            copia->Close();
            copia.reset();
            Tabla->Close();
            Apollo_SustituyeFicheros(dbf, temp, &diario);
        }
    } catch (const talvex::ESystemAbort& e) {
        // The table is put back before the error goes on, so the caller finds it open or closed as
        // it was when the message is shown.
        restaura();
        lanzaEnLaTabla(e, dbf, QStringLiteral("no se ha podido comprimir"));
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
}

} // namespace GeneralApollo
