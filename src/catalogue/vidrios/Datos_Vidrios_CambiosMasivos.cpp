/*
 * Applies one set of new values to many glass rows, or to many glass-family rows and their
 * glasses, in a single run. A request object holds the filters, the values and a _Change flag for
 * each value. Its DoIt gives ejecutaCambios a planning function that walks the table in key order,
 * decodes DATOS, applies the flagged values and queues a TCambioFila per row, writing nothing.
 * escribeFilas then writes the queue. The code per value comes from macros run over two lists,
 * TALVEX_VIDRIO_VALORES_SIMPLES and TALVEX_VIDRIO_COSTES, so Clear, CopiaDe, AutoCheck and DoIt
 * all cover the same values.
 */
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Filtros_Classes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QVariant>

#include <map>

namespace VidTramos = Datos_Vidrio_Tramos;

namespace {

// Width given to the code filters and to Str_PadRight before a search on COD or FAMCOD. A code of
// 5 characters gets 8 more, so that it can be compared with a whole key.
constexpr int kLongitudCodigoVidrio = 13;

// One row to rewrite: its ordinary fields and DATOS as they were read (the
// row must still hold them when it is written, and again once a failed run
// is undone) and as they shall be.
struct TCambioFila {
    // Not owned: it points at a table of TData, which must stay open until escribeFilas has
    // finished with the row.
    db::TApolloTable* Tabla = nullptr;
    QString NombreTabla;
    // The second pass goes back to the row by this number, not by a key search.
    int RecNo = 0;
    QString Codigo;
    QStringList Campos;
    // Both lists run parallel to Campos: entry i of each belongs to column Campos[i]. nuevaFila
    // fills Antes itself, but the caller must give Despues in the same order and length.
    QVariantList Antes, Despues;
    QByteArray DatosAntes, DatosDespues;
};

// What the first pass found: the rows to write and the rows skipped.
struct TPlanCambios {
    // Written in this order. A row may be queued once only: the first write changes it, so a
    // second entry would fail filaComoSeLeyo and undo the run.
    std::vector<TCambioFila> Filas;
    TDatos_Vidrios_Cambios_Resultado Resultado;
};

QString codigoDeFila(db::TDataSet* t)
{
    // Trimmed for messages, result lists and filter checks; code that searches by key pads it
    // again first.
    return General::Str_Trim(GeneralTable::TablaCampo_GetAsString(t, QStringLiteral("CODIGO"), QString()));
}

db::TField* campoDatos(db::TDataSet* t) { return GeneralTable::Tabla_FieldByName(t, QStringLiteral("DATOS")); }

// A row of the current record of Tabla, to be given the new values.
TCambioFila nuevaFila(db::TApolloTable* Tabla, const QString& NombreTabla, const QString& Codigo,
                      const QStringList& Campos, const QVariantList& Despues, const QByteArray& DatosDespues)
{
    TCambioFila f;
    f.Tabla = Tabla;
    f.NombreTabla = NombreTabla;
    // The record number and the old values come from the current record, so this must be called
    // while the walk still stands on the row.
    f.RecNo = Tabla->RecNo();
    f.Codigo = Codigo;
    f.Campos = Campos;
    for (const QString& c : Campos)
        f.Antes.append(GeneralTable::Tabla_FieldByName(Tabla, c)->AsVariant());
    f.Despues = Despues;
    // Kept as raw bytes, not as a decoded object, so that the later comparison notices a change in
    // any byte of DATOS.
    f.DatosAntes = campoDatos(Tabla)->AsBytes();
    f.DatosDespues = DatosDespues;
    return f;
}

// Whether the row still holds what the first pass read (every field
// compared as read): a row another workstation changed in between is not
// written over.
bool filaComoSeLeyo(const TCambioFila& f)
{
    // Reads the current record of the table, so the caller must have moved to f.RecNo. Just the
    // columns in Campos and DATOS are compared, the same ones that escribeFila sets.
    for (int i = 0; i < f.Campos.size(); ++i)
        if (GeneralTable::Tabla_FieldByName(f.Tabla, f.Campos[i])->AsVariant() != f.Antes[i])
            return false;
    return campoDatos(f.Tabla)->AsBytes() == f.DatosAntes;
}

// The row, as it was read, gets its new values.
void escribeFila(const TCambioFila& f)
{
    f.Tabla->Go(f.RecNo);
    // The row may have been deleted since the first pass; aborting here makes escribeFilas undo
    // the rows before it.
    General::AbortMsgIf(f.Tabla->Eof() || f.Tabla->Deleted(),
                        QStringLiteral("No se encuentra el registro ") + f.Codigo);
    // The comparison runs inside the callback, just before the fields are set, so a row that
    // differs is refused before any of its fields is touched.
    Datos_Vidrio_Filas::GuardaFila(f.Tabla, false, f.NombreTabla, f.Codigo, [&] {
        General::AbortMsgIf(!filaComoSeLeyo(f),
                            QStringLiteral("El registro ") + f.Codigo +
                                QStringLiteral(" ha sido modificado por otro usuario mientras se procesaba."));
        for (int i = 0; i < f.Campos.size(); ++i)
            GeneralTable::Tabla_FieldByName(f.Tabla, f.Campos[i])->SetAsVariant(f.Despues[i]);
        campoDatos(f.Tabla)->SetAsBytes(f.DatosDespues);
    });
}

// Gets the text of a captured exception by throwing it again and catching it by type. An empty
// text has a meaning for escribeFilas: it then passes the original exception on instead of
// building a message.
QString mensajeDe(const std::exception_ptr& error)
{
    try {
        // The talvex::Exception handler stands first so that its text is taken from message() as a
        // QString, without the conversion from local 8-bit text that what() needs.
        std::rethrow_exception(error);
    } catch (const talvex::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return {};
}

// Whether the row is back as it was read: the rows a failed second pass had
// written, once its scope is undone.
bool filaRestaurada(const TCambioFila& f)
{
    f.Tabla->Go(f.RecNo);
    // The order of the tests matters: the fields are read only once the record is known to exist.
    // A missing or deleted row counts as not restored.
    return !f.Tabla->Eof() && !f.Tabla->Deleted() && filaComoSeLeyo(f);
}

// The second pass, in one undo scope: every row written or none, also when
// the program dies half way (the next open of the tables undoes the scope).
// On a failure the scope puts back the rows already written and the failure
// goes on, telling that nothing was changed (or which rows could not be put
// back; the table layer has said they will be at the next open).
void escribeFilas(const std::vector<TCambioFila>& filas)
{
    // Declared outside the try so that the handler knows how many rows were finished. If filas[2]
    // fails, hechas is 2, and rows 1 and 0 are the ones to check.
    size_t hechas = 0;
    try {
        // Lives inside the try block, so it is destroyed before the handler runs. By then the undo
        // has taken place, and filaRestaurada sees its outcome.
        GeneralTable::TUndoScope todo;
        for (; hechas < filas.size(); ++hechas)
            escribeFila(filas[hechas]);
        // Leaving the block before this point undoes everything. If Commit itself throws, hechas
        // equals filas.size() and all the rows are checked.
        todo.Commit();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        QStringList sinRestaurar;
        // The test comes before the decrement, so an unsigned index can count down to 0: with
        // hechas at 2 the body sees 1 and then 0, and with hechas at 0 it does not run.
        for (size_t i = hechas; i-- > 0;) {
            // A failure while checking one row must not replace the first error or stop the other
            // checks, so that row is just listed as not restored.
            try {
                if (!filaRestaurada(filas[i]))
                    sinRestaurar.append(filas[i].Codigo);
            } catch (...) {
                sinRestaurar.append(filas[i].Codigo);
            }
        }
        const QString mensaje = mensajeDe(error);
        // Tested before the empty message, so rows left changed are reported even when the
        // original exception carries no text.
        if (!sinRestaurar.isEmpty())
            throw talvex::EMessageAbort(
                mensaje + QStringLiteral("\r\nNo se han podido dejar como estaban estos registros, ya modificados: ") +
                sinRestaurar.join(QStringLiteral(", ")));
        if (mensaje.isEmpty())
            std::rethrow_exception(error); // the user cancelled: nothing was changed
        // The first error's text is kept, but from here on the exception has the type
        // EMessageAbort, whatever was thrown.
        throw talvex::EMessageAbort(mensaje + QStringLiteral("\r\nNo se ha modificado ningún registro."));
    }
}

// Opens the tables for the run (nested opens) and closes them again.
class TAbreTablas {
public:
    explicit TAbreTablas(std::initializer_list<GeneralApollo::TApolloTable2*> tablas)
    {
        for (GeneralApollo::TApolloTable2* t : tablas) {
            // Added to the list only after Abre has returned, so the destructor closes just the
            // tables this object opened.
            t->Abre();
            FTablas.push_back(t);
        }
    }
    ~TAbreTablas()
    {
        // Closed in the reverse of the order in which they were opened, as nested opens call for.
        for (auto it = FTablas.rbegin(); it != FTablas.rend(); ++it)
            (*it)->Cierra();
    }
    // A copy would call Cierra a second time on the same tables.
    TAbreTablas(const TAbreTablas&) = delete;
    TAbreTablas& operator=(const TAbreTablas&) = delete;

private:
    std::vector<GeneralApollo::TApolloTable2*> FTablas;
};

// The run shared by both bulk changes: guards, tables opened (Leidas only
// through their twins), the walked tables' index, scope and record kept and
// put back, their display controls stopped, the progress window, the first
// pass (Planifica) and the second.
TDatos_Vidrios_Cambios_Resultado ejecutaCambios(const QString& Titulo,
                                                std::initializer_list<GeneralApollo::TApolloTable2*> Recorridas,
                                                std::initializer_list<GeneralApollo::TApolloTable2*> Leidas,
                                                const std::function<void(TPlanCambios&)>& Planifica)
{
    // These three checks come before any table is opened, so a refused run has nothing to put
    // back.
    talvex::Global::CompruebaIniciado();
    talvex::Global::CompruebaPermiso(kPermisoVidrios_Modificar, false);
    talvex::Global::CompruebaPermiso(kPermisoVidrios_ModificarAjeno, false);
    // The order of these declarations matters. Locals are destroyed in reverse, so the progress
    // window goes first, then guardadas puts back index, scope and position while the tables are
    // still open, and only then are the tables closed.
    TAbreTablas abiertas(Recorridas);
    TAbreTablas abiertasLeidas(Leidas);
    // The walk sees every row, whatever scope or query a browse form has set.
    GeneralTable::TTablesSaved guardadas;
    // Only the walked tables are saved. Planning moves their record and changes their index tag,
    // and the second pass moves the record again.
    for (GeneralApollo::TApolloTable2* t : Recorridas)
        guardadas.Add(t, GeneralTable::tso_ForceBrowse | GeneralTable::tso_RestoreIndexAndFilter |
                             GeneralTable::tso_RestorePosition | GeneralTable::tso_DisableControls |
                             GeneralTable::tso_ClearFilter);
    // Held until the function returns, so the window covers both passes.
    const std::unique_ptr<talvex::Progress> progreso = talvex::UiHooks::OpenProgress(Titulo, false);
    TPlanCambios plan;
    // An exception from planning leaves here, before a single row is written. That is what lets
    // noAlmacenable say that nothing was changed.
    Planifica(plan);
    // With an empty plan, as fueraDeRango leaves it, no row is written and the result still
    // reaches the caller.
    escribeFilas(plan.Filas);
    return plan.Resultado;
}

// Positions Tabla on tag "COD" at the first key not below Inferior.
void alPrincipio(db::TApolloTable* Tabla, const QString& Inferior)
{
    // Both branches must leave tag COD in use, because the callers go on with Next and compare the
    // current key with their upper bound.
    if (Inferior.isEmpty()) {
        GeneralTable::Tabla_SetIndexName(Tabla, QStringLiteral("COD"));
        Tabla->First();
    } else {
        GeneralApollo::Apollo_BuscaAproximado(Tabla, QStringLiteral("COD"), Inferior);
    }
}

// The record cannot be stored as worked out: the run stops before writing.
[[noreturn]] void noAlmacenable(const QString& que, const QString& codigo)
{
    // Must be called from planning only, since its text is true only while no row has been
    // written. The noreturn mark relies on AbortMsg throwing.
    General::AbortMsg(QStringLiteral("No se pueden guardar los datos de ") + que + codigo +
                      QStringLiteral(".\r\nNo se ha modificado ningún registro."));
}

// A cost the forms would refuse: the plan is dropped whole, so nothing is
// written, and the result says which record and value.
void fueraDeRango(TPlanCambios& plan, const QString& codigo, const char* valor, double nuevo)
{
    plan.Filas.clear();
    // Familias is saved over the reset because Texto picks its wording by it. The other lists must
    // go: if the third row fails, the two codes already in Modificados belong to rows that will
    // not be written.
    const bool familias = plan.Resultado.Familias;
    plan.Resultado = TDatos_Vidrios_Cambios_Resultado{};
    plan.Resultado.Familias = familias;
    // A code here is the sign by which Texto tells this outcome from a finished run.
    plan.Resultado.FueraDeRango = codigo;
    plan.Resultado.FueraDeRangoValor = QLatin1String(valor);
    plan.Resultado.FueraDeRangoNuevo = nuevo;
}

QString listaCodigos(const QString& titulo, const QStringList& codigos)
{
    // Two codes give, for example, "Vidrios modificados (2): A1, B2".
    return titulo + QStringLiteral(" (") + QString::number(codigos.size()) + QStringLiteral("): ") +
           codigos.join(QStringLiteral(", "));
}

} // namespace

// --- Result ----------------------------------------------------------------

QString TDatos_Vidrios_Cambios_Resultado::Texto(const std::function<QString(const QString&)>& Etiqueta) const
{
    // This outcome is told alone, as fueraDeRango has emptied the lists. Etiqueta may be an empty
    // function, and then the value's name in the code is shown. Value and limit are printed with
    // the same number of decimals, so they can be compared.
    if (!FueraDeRango.isEmpty())
        return (Familias ? QStringLiteral("No se ha modificado ninguna familia: la familia ")
                         : QStringLiteral("No se ha modificado ningún vidrio: el vidrio ")) +
               FueraDeRango + QStringLiteral(" quedaría con «") +
               (Etiqueta ? Etiqueta(FueraDeRangoValor) : FueraDeRangoValor) + QStringLiteral("» en ") +
               General::Float_ToStrFixed(0, VidTramos::kCosteDecimales, FueraDeRangoNuevo) +
               QStringLiteral(", y tiene que estar entre 0 y ") +
               General::Float_ToStrFixed(0, VidTramos::kCosteDecimales, VidTramos::kCosteMaximo) + QLatin1Char('.');
    // The first part is present in every text, even when no row changed; each later part appears
    // only if its list has codes. A blank line separates the parts.
    QStringList partes;
    if (Modificados.isEmpty())
        partes.append(Familias ? QStringLiteral("No se ha modificado ninguna familia.")
                               : QStringLiteral("No se ha modificado ningún vidrio."));
    else
        partes.append(listaCodigos(Familias ? QStringLiteral("Familias modificadas")
                                            : QStringLiteral("Vidrios modificados"),
                                   Modificados));
    if (!VidriosDeFamilias.isEmpty())
        partes.append(listaCodigos(QStringLiteral("Vidrios actualizados con los valores de su familia"),
                                   VidriosDeFamilias));
    if (!Ilegibles.isEmpty())
        partes.append(
            listaCodigos(Familias ? QStringLiteral("Familias cuyos datos no se han podido leer, no modificadas")
                                  : QStringLiteral("Vidrios cuyos datos no se han podido leer, no modificados"),
                         Ilegibles));
    if (!VidriosIlegibles.isEmpty())
        partes.append(listaCodigos(QStringLiteral("Vidrios cuyos datos no se han podido leer, no modificados"),
                                   VidriosIlegibles));
    return partes.join(QStringLiteral("\r\n\r\n"));
}

// --- Glass request ---------------------------------------------------------

TDatos_VidrioVid_Changes::TDatos_VidrioVid_Changes()
    : FFiltroVidrios(std::make_unique<TFiltros_String>(kLongitudCodigoVidrio)),
      FFiltroFamilias(std::make_unique<TFiltros_String>(kLongitudCodigoVidrio))
{
    // Comes after the initializer list because Clear sets the text of both filters and so needs
    // them to exist.
    Clear();
}

// Defined here, where the filter class is complete, as a unique_ptr needs the full type to delete
// its object.
TDatos_VidrioVid_Changes::~TDatos_VidrioVid_Changes() = default;

void TDatos_VidrioVid_Changes::Clear()
{
    FFiltroVidrios->SetTexto(QString());
    FFiltroFamilias->SetTexto(QString());
    FFamilia_Change = false;
    FFamilia.clear();
// The backslashes make this one macro of two assignments, expanded once per listed value;
// F##Nombre builds the field names. A value added to the list needs matching F, _Change and, for
// costs, _Como fields.
#define TALVEX_VIDCHANGES_LIMPIA(Tipo, Nombre)                                                          \
    F##Nombre##_Change = false;                                                                         \
    F##Nombre = Tipo{};
#define TALVEX_VIDCHANGES_LIMPIA_COSTE(Nombre)                                                          \
    TALVEX_VIDCHANGES_LIMPIA(double, Nombre)                                                            \
    F##Nombre##_Como = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_LIMPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_LIMPIA_COSTE)
#undef TALVEX_VIDCHANGES_LIMPIA
#undef TALVEX_VIDCHANGES_LIMPIA_COSTE
    FTramos_Change.fill(false);
    ClearTramos();
}

void TDatos_VidrioVid_Changes::CopiaDe(const TDatos_VidrioVid_Changes* Other)
{
    // Clearing first means a null Other leaves an empty request. Other must be a different object,
    // or its values would be gone before they are copied. Data is not copied, so the copy needs
    // its own before DoIt.
    Clear();
    if (!Other)
        return;
    // Only the text is copied, as each request owns its filter objects.
    FFiltroVidrios->SetTexto(Other->FFiltroVidrios->Texto());
    FFiltroFamilias->SetTexto(Other->FFiltroFamilias->Texto());
    FFamilia_Change = Other->FFamilia_Change;
    FFamilia = Other->FFamilia;
#define TALVEX_VIDCHANGES_COPIA(Tipo, Nombre)                                                           \
    F##Nombre##_Change = Other->F##Nombre##_Change;                                                     \
    F##Nombre = Other->F##Nombre;
#define TALVEX_VIDCHANGES_COPIA_COSTE(Nombre)                                                           \
    TALVEX_VIDCHANGES_COPIA(double, Nombre)                                                             \
    F##Nombre##_Como = Other->F##Nombre##_Como;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_COPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_COPIA_COSTE)
#undef TALVEX_VIDCHANGES_COPIA
#undef TALVEX_VIDCHANGES_COPIA_COSTE
    FTramos_Change = Other->FTramos_Change;
    FTramos = Other->FTramos;
}

// Drops what was entered for a value whose _Change flag is off, so the request holds nothing that
// DoIt would not apply. DoIt calls it before the walk and so may alter the request itself.
void TDatos_VidrioVid_Changes::AutoCheck()
{
    if (!FFamilia_Change)
        FFamilia.clear();
#define TALVEX_VIDCHANGES_AUTOCHECK(Tipo, Nombre)                                                       \
    if (!F##Nombre##_Change)                                                                            \
        F##Nombre = Tipo{};
// A cost and its _Como are reset together, since CambiaCoste reads them as a pair.
#define TALVEX_VIDCHANGES_AUTOCHECK_COSTE(Nombre)                                                       \
    if (!F##Nombre##_Change) {                                                                          \
        F##Nombre = 0;                                                                                  \
        F##Nombre##_Como = 0;                                                                           \
    }
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_AUTOCHECK)
    TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_AUTOCHECK_COSTE)
#undef TALVEX_VIDCHANGES_AUTOCHECK
#undef TALVEX_VIDCHANGES_AUTOCHECK_COSTE
    for (size_t i = 0; i < FTramos.size(); ++i)
        if (!FTramos_Change[i])
            FTramos[i].clear();
}

TDatos_Vidrios_Cambios_Resultado TDatos_VidrioVid_Changes::DoIt()
{
    // Checked before Data is dereferenced on the next line.
    General::RaiseParamErrorIf(!Data, QStringLiteral("TDatos_VidrioVid_Changes.DoIt"), QStringLiteral("Data=nil"));
    TData& d = *Data;
    return ejecutaCambios(QStringLiteral("Espere ...procesando vidrios"), {&d.Vidrios}, {&d.VidriosFam},
                          [&](TPlanCambios& plan) {
        QString inferior, superior;
        // The filter gives the lower and upper key of the walk. These bounds just shorten it:
        // ValorOk still decides on each row.
        FFiltroVidrios->AddEnApolloScopes(inferior, superior);
        AutoCheck();
        // User and time are read once, so all the rows of a run carry the same stamp.
        const QString usuario = talvex::Global::UsuarioActual;
        const QString sello = talvex::Global::SelloAhora();

        // Families are read once each, from the twin so that the family
        // table's own record stays.
        std::map<QString, std::unique_ptr<TDatos_VidrioFam>> familias;
        // Returns null for a blank code. A code that is not found gets an unloaded
        // TDatos_VidrioFam, which is cached too, so it is searched for only once. Padding gives a
        // code one cache entry with or without its trailing blanks. The map holds unique_ptr, so a
        // returned pointer stays valid as more families are added.
        auto familia = [&](const QString& codigo) -> const TDatos_VidrioFam* {
            if (General::Str_Trim(codigo).isEmpty())
                return nullptr;
            const QString clave = General::Str_PadRight(codigo, kLongitudCodigoVidrio);
            auto it = familias.find(clave);
            if (it == familias.end()) {
                auto fam = std::make_unique<TDatos_VidrioFam>();
                if (GeneralApollo::Apollo_Busca(&d.VidriosFamAUX, QStringLiteral("COD"), clave))
                    fam->LoadFrom_BlobField(campoDatos(&d.VidriosFamAUX));
                it = familias.emplace(clave, std::move(fam)).first;
            }
            return it->second.get();
        };

        db::TApolloTable* t = &d.Vidrios;
        // Nothing is written during the walk, so a changed column cannot move a row within the
        // index while Next is following it.
        for (alPrincipio(t, inferior); !GeneralApollo::Apollo_ClaveEofOMayor(t, superior); t->Next()) {
            const QString codigo = codigoDeFila(t);
            const QString familiaFila = GeneralTable::TablaCampo_GetAsString(t, QStringLiteral("FAMILIA"), QString());
            if (!FFiltroVidrios->ValorOk(codigo) || !FFiltroFamilias->ValorOk(familiaFila))
                continue;
            TDatos_VidrioVid vidrio;
            vidrio.LoadFrom_BlobField(campoDatos(t));
            // An unreadable row is listed and passed over and the run goes on, whereas a row that
            // cannot be encoded further down stops the whole run.
            if (!vidrio.Ok()) {
                plan.Resultado.Ilegibles.append(codigo);
                continue;
            }
            // Must come before the family is looked up: the glass then takes the values of its new
            // family, and the tests below ask that family, not the old one, which values it fixes.
            if (FFamilia_Change)
                vidrio.SetFamilia(FFamilia);
            const TDatos_VidrioFam* fam = familia(vidrio.Familia());
            vidrio.UpdateFromFamilia(fam);
            // A value the family fixes stays the family's.
#define TALVEX_VIDCHANGES_APLICA(Tipo, Nombre)                                                          \
    if (F##Nombre##_Change && !(fam && fam->Nombre##_Has()))                                            \
        vidrio.Set##Nombre(F##Nombre);
// The return inside the macro leaves the whole planning function, so the first cost out of range
// ends the walk. A cost fixed by the family is skipped before CambiaCoste and cannot cause this.
// #Nombre passes on the name of the value as text.
#define TALVEX_VIDCHANGES_APLICA_COSTE(Nombre)                                                          \
    if (F##Nombre##_Change && !(fam && fam->Nombre##_Has())) {                                          \
        double nuevo = 0;                                                                               \
        if (!VidTramos::CambiaCoste(vidrio.Nombre(), F##Nombre, F##Nombre##_Como, nuevo))               \
            return fueraDeRango(plan, codigo, #Nombre, nuevo);                                          \
        vidrio.Set##Nombre(nuevo);                                                                      \
    }
            TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_VIDCHANGES_APLICA)
            TALVEX_VIDRIO_COSTES(TALVEX_VIDCHANGES_APLICA_COSTE)
#undef TALVEX_VIDCHANGES_APLICA
#undef TALVEX_VIDCHANGES_APLICA_COSTE
            for (int i = 0; i < kVidrioTramos; ++i) {
                // The flags are indexed by number and the stretches by TDatos_Vidrio_Tramo; the
                // cast ties the two together. A flagged stretch is replaced whole, not merged.
                const auto tr = TDatos_Vidrio_Tramo(i);
                if (FTramos_Change[size_t(i)] && !(fam && fam->Tramos_Has(tr)))
                    vidrio.Tramos(tr) = Tramos(tr);
            }
            // The stamp is set before encoding, and the same two variables go into the columns
            // ULTUSUARIO and ULTCUANDO below.
            vidrio.SetUltUsuario(usuario);
            vidrio.SetUltCuando(sello);
            QByteArray datos;
            if (!vidrio.SaveTo_Bytes(datos))
                noAlmacenable(QStringLiteral("el vidrio "), codigo);
            // FAMILIA and ESPESOR are taken from the object just encoded, so the columns and DATOS
            // are written in step. The two lists pair by position: FAMILIA with Familia(), ESPESOR
            // with EspesorTotal().
            plan.Filas.push_back(nuevaFila(
                t, QStringLiteral("Vidrios"), codigo,
                {QStringLiteral("FAMILIA"), QStringLiteral("ESPESOR"), QStringLiteral("ULTUSUARIO"),
                 QStringLiteral("ULTCUANDO")},
                {vidrio.Familia(), vidrio.EspesorTotal(), usuario, sello}, datos));
            // Each readable glass that passes the filters is queued and counted, even if its
            // values end up the same, because its stamp is renewed.
            plan.Resultado.Modificados.append(codigo);
        }
    });
}

// --- Family request --------------------------------------------------------

TDatos_VidrioFam_Changes::TDatos_VidrioFam_Changes()
    : FFiltroFamilias(std::make_unique<TFiltros_String>(kLongitudCodigoVidrio))
{
    Clear();
}

TDatos_VidrioFam_Changes::~TDatos_VidrioFam_Changes() = default;

void TDatos_VidrioFam_Changes::Clear()
{
    FFiltroFamilias->SetTexto(QString());
// A family value has two flags: _Change says that the request touches it, _Has whether the family
// is to fix it for its glasses. _Change on with _Has off therefore makes the family stop fixing
// the value.
#define TALVEX_FAMCHANGES_LIMPIA(Tipo, Nombre)                                                          \
    F##Nombre##_Change = false;                                                                         \
    F##Nombre##_Has = false;                                                                            \
    F##Nombre = Tipo{};
#define TALVEX_FAMCHANGES_LIMPIA_COSTE(Nombre)                                                          \
    TALVEX_FAMCHANGES_LIMPIA(double, Nombre)                                                            \
    F##Nombre##_Como = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_LIMPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_LIMPIA_COSTE)
#undef TALVEX_FAMCHANGES_LIMPIA
#undef TALVEX_FAMCHANGES_LIMPIA_COSTE
    FTramos_Change.fill(false);
    FTramos_Has.fill(false);
    ClearTramos();
}

void TDatos_VidrioFam_Changes::CopiaDe(const TDatos_VidrioFam_Changes* Other)
{
    Clear();
    if (!Other)
        return;
    FFiltroFamilias->SetTexto(Other->FFiltroFamilias->Texto());
#define TALVEX_FAMCHANGES_COPIA(Tipo, Nombre)                                                           \
    F##Nombre##_Change = Other->F##Nombre##_Change;                                                     \
    F##Nombre##_Has = Other->F##Nombre##_Has;                                                           \
    F##Nombre = Other->F##Nombre;
#define TALVEX_FAMCHANGES_COPIA_COSTE(Nombre)                                                           \
    TALVEX_FAMCHANGES_COPIA(double, Nombre)                                                             \
    F##Nombre##_Como = Other->F##Nombre##_Como;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_COPIA)
    TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_COPIA_COSTE)
#undef TALVEX_FAMCHANGES_COPIA
#undef TALVEX_FAMCHANGES_COPIA_COSTE
    FTramos_Change = Other->FTramos_Change;
    FTramos_Has = Other->FTramos_Has;
    FTramos = Other->FTramos;
}

void TDatos_VidrioFam_Changes::AutoCheck()
{
// The order of the two tests matters. With _Change off, _Has on and a value of 4, the first turns
// _Has off and the second then resets the value to 0. With _Change on and _Has off the value is
// reset too, but the change remains for DoIt to apply.
#define TALVEX_FAMCHANGES_AUTOCHECK(Tipo, Nombre)                                                       \
    if (!F##Nombre##_Change)                                                                            \
        F##Nombre##_Has = false;                                                                        \
    if (!F##Nombre##_Has)                                                                               \
        F##Nombre = Tipo{};
#define TALVEX_FAMCHANGES_AUTOCHECK_COSTE(Nombre)                                                       \
    TALVEX_FAMCHANGES_AUTOCHECK(double, Nombre)                                                         \
    if (!F##Nombre##_Has)                                                                               \
        F##Nombre##_Como = 0;
    TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_AUTOCHECK)
    TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_AUTOCHECK_COSTE)
#undef TALVEX_FAMCHANGES_AUTOCHECK
#undef TALVEX_FAMCHANGES_AUTOCHECK_COSTE
    for (size_t i = 0; i < FTramos.size(); ++i) {
        // Same order as in the macro: the _Change flag settles _Has, and _Has then settles whether
        // the stretch is kept.
        if (!FTramos_Change[i])
            FTramos_Has[i] = false;
        if (!FTramos_Has[i])
            FTramos[i].clear();
    }
}

TDatos_Vidrios_Cambios_Resultado TDatos_VidrioFam_Changes::DoIt()
{
    General::RaiseParamErrorIf(!Data, QStringLiteral("TDatos_VidrioFam_Changes.DoIt"), QStringLiteral("Data=nil"));
    TData& d = *Data;
    // Vidrios is listed as walked too, because its rows are visited through FAMCOD and rewritten,
    // so its index and position must be put back as well.
    return ejecutaCambios(QStringLiteral("Espere ...procesando familias"), {&d.VidriosFam, &d.Vidrios}, {},
                          [&](TPlanCambios& plan) {
        // Set before the walk, since fueraDeRango carries it over and Texto words the result by
        // it.
        plan.Resultado.Familias = true;
        QString inferior, superior;
        FFiltroFamilias->AddEnApolloScopes(inferior, superior);
        AutoCheck();
        const QString usuario = talvex::Global::UsuarioActual;
        const QString sello = talvex::Global::SelloAhora();

        // The families changed, as they will be stored.
        std::vector<std::pair<QString, std::unique_ptr<TDatos_VidrioFam>>> cambiadas;
        db::TApolloTable* tf = &d.VidriosFam;
        for (alPrincipio(tf, inferior); !GeneralApollo::Apollo_ClaveEofOMayor(tf, superior); tf->Next()) {
            const QString codigo = codigoDeFila(tf);
            if (!FFiltroFamilias->ValorOk(codigo))
                continue;
            auto fam = std::make_unique<TDatos_VidrioFam>();
            fam->LoadFrom_BlobField(campoDatos(tf));
            if (!fam->Ok()) {
                plan.Resultado.Ilegibles.append(codigo);
                continue;
            }
#define TALVEX_FAMCHANGES_APLICA(Tipo, Nombre)                                                          \
    if (F##Nombre##_Change) {                                                                           \
        fam->Set##Nombre##_Has(F##Nombre##_Has);                                                        \
        fam->Set##Nombre(F##Nombre);                                                                    \
    }
// The new cost is worked out from the one the family holds now, before the setters replace it.
// Where _Has is off, AutoCheck has already made both the amount and _Como 0.
#define TALVEX_FAMCHANGES_APLICA_COSTE(Nombre)                                                          \
    if (F##Nombre##_Change) {                                                                           \
        double nuevo = 0;                                                                               \
        if (!VidTramos::CambiaCoste(fam->Nombre(), F##Nombre, F##Nombre##_Como, nuevo))                 \
            return fueraDeRango(plan, codigo, #Nombre, nuevo);                                          \
        fam->Set##Nombre##_Has(F##Nombre##_Has);                                                        \
        fam->Set##Nombre(nuevo);                                                                        \
    }
            TALVEX_VIDRIO_VALORES_SIMPLES(TALVEX_FAMCHANGES_APLICA)
            TALVEX_VIDRIO_COSTES(TALVEX_FAMCHANGES_APLICA_COSTE)
#undef TALVEX_FAMCHANGES_APLICA
#undef TALVEX_FAMCHANGES_APLICA_COSTE
            for (int i = 0; i < kVidrioTramos; ++i) {
                const auto tr = TDatos_Vidrio_Tramo(i);
                if (FTramos_Change[size_t(i)]) {
                    fam->SetTramos_Has(tr, FTramos_Has[size_t(i)]);
                    fam->Tramos(tr) = Tramos(tr);
                }
            }
            fam->SetUltUsuario(usuario);
            fam->SetUltCuando(sello);
            // Written as stored (AutoCheck included), so its glasses take what is stored.
            QByteArray datos;
            if (!fam->SaveTo_Bytes(datos))
                noAlmacenable(QStringLiteral("la familia "), codigo);
            // Family rows go into the queue before all glass rows, so they are also written first.
            plan.Filas.push_back(nuevaFila(tf, QStringLiteral("Familias de vidrios"), codigo,
                                           {QStringLiteral("ULTUSUARIO"), QStringLiteral("ULTCUANDO")},
                                           {usuario, sello}, datos));
            plan.Resultado.Modificados.append(codigo);
            // Moved last, after its final use here. The second loop needs these objects because
            // the table still holds the old families until the plan is written.
            cambiadas.emplace_back(codigo, std::move(fam));
        }

        // Their glasses, through tag "FAMCOD"; their own stamps stay.  A glass
        // the family leaves as it was is not rewritten.
        db::TApolloTable* tv = &d.Vidrios;
        for (const auto& [codigoFamilia, fam] : cambiadas) {
            const QString clave = General::Str_PadRight(codigoFamilia, kLongitudCodigoVidrio);
            // The search puts the first glass of the family under the cursor, and Next follows
            // FAMCOD until the key differs from clave or the table ends. The padded code is needed
            // for both the search and that comparison.
            for (GeneralApollo::Apollo_Busca(tv, QStringLiteral("FAMCOD"), clave);
                 !GeneralApollo::Apollo_ClaveEofODistinta(tv, clave); tv->Next()) {
                const QString codigo = codigoDeFila(tv);
                TDatos_VidrioVid vidrio;
                vidrio.LoadFrom_BlobField(campoDatos(tv));
                // Kept in a list apart from Ilegibles, which holds family codes here; the family
                // itself is still changed.
                if (!vidrio.Ok()) {
                    plan.Resultado.VidriosIlegibles.append(codigo);
                    continue;
                }
                // Uses the family in memory with its new values, not the row in the table.
                vidrio.UpdateFromFamilia(fam.get());
                QByteArray datos;
                if (!vidrio.SaveTo_Bytes(datos))
                    noAlmacenable(QStringLiteral("el vidrio "), codigo);
                // Built before it is known to be needed, because it reads the old DATOS and
                // ESPESOR that the next test compares.
                TCambioFila fila = nuevaFila(tv, QStringLiteral("Vidrios"), codigo, {QStringLiteral("ESPESOR")},
                                             {vidrio.EspesorTotal()}, datos);
                // Both must match for the row to be left out. If DATOS comes out the same but the
                // ESPESOR column says 6 and the glass adds up to 8, the row is still written to
                // bring the column into line.
                if (fila.DatosAntes == fila.DatosDespues && fila.Antes.first().toInt() == vidrio.EspesorTotal())
                    continue;
                plan.Filas.push_back(std::move(fila));
                plan.Resultado.VidriosDeFamilias.append(codigo);
            }
        }
    });
}
