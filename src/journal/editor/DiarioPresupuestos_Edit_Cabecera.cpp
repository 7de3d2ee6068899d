/*
 * Holds the rules of a document header while it is being created, edited or shown: defaults for a
 * new one, checks on what is typed, effects of one column on others and on the lines, and the save
 * or the way out. Engancha hangs the validators on the header table's fields and they run through
 * valida, which compares against the last accepted values in FLast and blocks re-entry with
 * FValidar. A change that affects the amounts ends in marca, which drops the calculation; Calcular
 * makes it again. Posting repeats the checks in TablaCab_BeforePost, so Guarda, GuardaClave and
 * Calcular all pass through the same rules. FClaveGuardada tells whether the key is stored
 * already, and FCambios holds what can still be undone until Guarda commits it.
 */
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Global_Configuracion.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/base/TypedText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QScopedValueRollback>
#include <QDate>

#include <cmath>
#include <exception>
#include <optional>

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Edit_Reglas;
using General::TRecordEditMode;

namespace {

// The orders handed to Apollo_Busca: kNum for headers and lines by document key, kCod for the
// masters by their code.
const QString kNum = QStringLiteral("NUM");
const QString kCod = QStringLiteral("COD");

// The order matters: Nuevo, manoObraALineas and ManoQue_OnValidate walk this list side by side
// with arrays of six configuration rates, so a column moved here must move in those arrays too.
const char* const kTarifas[] = {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"};
const char* const kManoComo[] = {"MANOQSEI", "MANOQSEE", "MANOQREC"};

// The columns typed with a range from 0: their maximum.
const struct {
    // The struct has no name because the rows below are its one use. A column listed here gets
    // numeroTecleado as its text handler in Engancha.
    const char* Campo;
    double Maximo;
} kRangos[] = {
    {"VERSION", kVersionMaxima},       {"MANOCELA", kTarifaMaxima},       {"MANOCCOL", kTarifaMaxima},
    {"MANOCSEI", kTarifaMaxima},       {"MANOCSEE", kTarifaMaxima},       {"MANOCREC", kTarifaMaxima},
    {"MANOCOTR", kTarifaMaxima},       {"PTJBENUNI1", kBeneficioMaximo},  {"PTJBENUNI2", kBeneficioMaximo},
    {"PTJDTOUNI1", kDescuentoMaximo},  {"PTJDTOUNI2", kDescuentoMaximo},
};

// A column that is not in the table yields 0, and any positive value would then be out of range,
// so ask for listed columns.
double maximoDe(const QString& Campo)
{
    for (const auto& r : kRangos)
        if (Campo == QLatin1String(r.Campo))
            return r.Maximo;
    return 0;
}

// For plain ASCII column names; the bytes are read as Latin-1, so accented text must not go
// through here.
QString S(const char* c)
{
    return QLatin1String(c);
}

// The per-category keys: profit (categories, DPT, OFE) and discount
// (categories, NOC, DPT, OFE), in the order the checks walk them.
QStringList clavesCategoria(bool Descuento)
{
    // The slice drops the first key and the last two. With five keys UNI, A, B, DPT, OFE it is
    // mid(1, 2), which leaves A and B; the tail is then added again so that NOC can go in before
    // DPT for discounts.
    const QStringList& b = DataSchema::ClavesBeneficio();   // UNI, categories, DPT, OFE
    QStringList r = b.mid(1, b.size() - 3);
    if (Descuento)
        r << QStringLiteral("NOC");
    r << QStringLiteral("DPT") << QStringLiteral("OFE");
    return r;
}

// Each key gives two columns, suffixed 1 and 2: family PTJBEN with key DPT gives PTJBENDPT1 and
// PTJBENDPT2.
QStringList columnasCategoria(const char* Familia, bool Descuento)
{
    QStringList r;
    for (const QString& k : clavesCategoria(Descuento))
        r << QLatin1String(Familia) + k + u'1' << QLatin1String(Familia) + k + u'2';
    return r;
}

const QString kMsgOfertasNoGuardadas =
    QStringLiteral("No se han podido guardar las ofertas de accesorios del documento: hay una cifra fuera de rango.");

// Null when the table lacks the column. The journals do not share all their columns, so the
// helpers below test for it.
db::TField* campo(db::TDataSet* t, const QString& c)
{
    return t->FindField(c);
}

// A missing column reads as empty text here and as 0 in the two functions that follow, so a caller
// cannot tell it from a blank value.
QString texto(db::TDataSet* t, const QString& c)
{
    db::TField* f = campo(t, c);
    return f ? f->AsString() : QString();
}

double numero(db::TDataSet* t, const QString& c)
{
    db::TField* f = campo(t, c);
    return f ? f->AsFloat() : 0;
}

int entero(db::TDataSet* t, const QString& c)
{
    db::TField* f = campo(t, c);
    return f ? f->AsInteger() : 0;
}

// Writes only when the column exists and the value differs.
void pon(db::TDataSet* t, const QString& c, const QVariant& v)
{
    // An equal value is not written, so the field's handlers do not run and the record is not
    // touched for nothing.
    db::TField* f = campo(t, c);
    if (!f)
        return;
    // The type of the variant picks the accessor, not the type of the column: pass 0.0 for a
    // decimal figure, a cast int for an enumeration, and a bool for a flag. Other types are
    // compared and written as text.
    switch (v.typeId()) {
    case QMetaType::Bool: if (f->AsBoolean() != v.toBool()) f->SetAsBoolean(v.toBool()); break;
    case QMetaType::Int: if (f->AsInteger() != v.toInt()) f->SetAsInteger(v.toInt()); break;
    case QMetaType::Double: if (f->AsFloat() != v.toDouble()) f->SetAsFloat(v.toDouble()); break;
    default: if (f->AsString() != v.toString()) f->SetAsString(v.toString()); break;
    }
}

// Written as a negated "inside" so that a NaN, which fails both comparisons, counts as out of
// range. Both ends are allowed: with a maximum of 8, 0 and 8 pass and 9 does not.
bool fueraDe(double v, double maximo)
{
    return !(v >= 0 && v <= maximo);
}

// A master's twin on a code padded to its width.
bool busca(db::TApolloTable* twin, const QString& codigo, int ancho)
{
    // On success the twin stays on the record found, and callers read its columns straight after.
    // A null twin counts as not found.
    return twin && GeneralApollo::Apollo_Busca(twin, kCod, Global::ClaveCodigo(codigo, ancho));
}

// The chooser of a master for a code that is not there; False when none is
// installed or nothing was chosen.
bool elige(Global::TFicheroMaestro fichero, bool (*selecciona)(QString*), QString& codigo)
{
    // The chooser works on a copy, so the caller's code keeps what was typed when the choice is
    // given up, and the refusal can name it.
    if (!Global::AbrirFichero(fichero))
        return false;
    QString t = codigo;
    if (!selecciona(&t))
        return false;
    codigo = t.trimmed();
    return true;
}

} // namespace

// The tables belong to the journal and are shared with the rest of the program; the optimisation,
// offers and supplier conditions are this object's own copies, loaded by Carga and written back
// before posting.
TDiarioPresupuestos_Edit_Cabecera::TDiarioPresupuestos_Edit_Cabecera(TDatosDiario Diario, TRecordEditMode Modo)
    : FDiario(Diario), FEditMode(Modo), FTablaCab(Global::Diario_TablaCabecera(Diario)),
      FTablaCab_Aux(Global::Diario_TablaCabeceraAux(Diario)), FTablaLin(Global::Diario_TablaLineas(Diario)),
      FOptimizacion(std::make_unique<TDatos_Optimizacion>()), FOfertas(std::make_unique<TDatos_Ofertas>()),
      FCondiciones(std::make_unique<TDatos_CondicionesProveedores>())
{
    // Opened before the session writes anything, so that header and lines can be put back
    // together. In the other modes FCambios stays null, and its users test for that.
    if (Modo == General::rem_Edit || Modo == General::rem_Add)
        FCambios.reset(new GeneralTable::TUndoScope({FTablaCab, FTablaLin}));
}

TDiarioPresupuestos_Edit_Cabecera::~TDiarioPresupuestos_Edit_Cabecera()
{
    // Not saved: the session's changes are undone (the validators are no
    // longer needed for that).
    FCambios.reset();
    // Without Engancha there are no earlier handlers to restore, and the loops below would have
    // nothing valid to put back. The table outlives this object, while the handlers hung on it
    // capture this, so they must come off here.
    if (!FEnganchado || !FTablaCab)
        return;
    for (auto it = FAnterioresValidate.begin(); it != FAnterioresValidate.end(); ++it)
        if (db::TField* f = campo(FTablaCab, it.key()))
            f->SetOnValidate(it.value());
    for (auto it = FAnterioresChange.begin(); it != FAnterioresChange.end(); ++it)
        if (db::TField* f = campo(FTablaCab, it.key()))
            f->SetOnChange(it.value());
    for (auto it = FAnterioresSetText.begin(); it != FAnterioresSetText.end(); ++it)
        if (db::TField* f = campo(FTablaCab, it.key()))
            f->SetOnSetText(it.value());
    FTablaCab->SetBeforePost(FAnteriorBeforePost);
}

// The key combines number and version by the journal's own rule; it is taken from the header's
// current record, so it changes while the number is being typed.
QString TDiarioPresupuestos_Edit_Cabecera::Clave() const
{
    return Global::Diario_ClaveCabecera(texto(FTablaCab, QStringLiteral("NUMERO")),
                                        entero(FTablaCab, QStringLiteral("VERSION")), FDiario);
}

// ---- New document, loading, attaching ----

void TDiarioPresupuestos_Edit_Cabecera::Nuevo()
{
    // Fills a new header record from the program configuration. The look-ups come first, so the
    // append starts with every default at hand; the number is a proposal that compruebaNumeroLibre
    // may still replace when the record is posted.
    const Global::TConfiguracionPrograma& c = Global::Configuracion_Programa;
    // Cleared first so that a configuration table that is closed or empty leaves no conditions
    // from an earlier load.
    FCondiciones->Clear();
    if (Data && Data->ConfigurAUX.Active()) {
        Data->ConfigurAUX.First();
        if (!Data->ConfigurAUX.Eof())
            FCondiciones->LoadFrom_BlobField(campo(&Data->ConfigurAUX, QStringLiteral("PROVEEDCON")));
    }
    // These stay at zero when the configured VAT type is not in its table.
    double iva = 0, rec = 0, ret = 0;
    if (db::TApolloTable* ivas = Data ? &Data->IvasAUX : nullptr; busca(ivas, c.TipoIva, 4)) {
        iva = numero(ivas, QStringLiteral("IVA"));
        rec = numero(ivas, QStringLiteral("REC"));
        ret = numero(ivas, QStringLiteral("RET"));
    }
    const bool enCabecera = c.ManoQue == dmodEnCabecera;
    db::TDataSet* t = FTablaCab;
    // From here the record is in insert state, which PostCabecera and compruebaNumeroLibre use to
    // recognise a new document.
    t->Append();
    // With no free number left the proposal is empty. It is remembered so that a number the
    // program gave can later be told from one the user typed.
    FNumeroPropuesto = Documento::NumeroNuevo(FDiario, QString()).value_or(QString());
    pon(t, S("NUMERO"), FNumeroPropuesto);
    pon(t, S("VERSION"), 0);
    for (const char* n : {"CLIENTE", "LUGARENT", "OBSERVAC", "OBSERVAIMP"})
        pon(t, S(n), QString());
    GeneralTable::TablaCampo_SetAsDate(t, QStringLiteral("FECHA"), General::Date_Today());
    GeneralTable::TablaCampo_SetAsDate(t, QStringLiteral("FECHAPREV?"), 0);
    pon(t, S("FORMAPAGO"), c.FormaPago);
    pon(t, S("TIPOIVA"), c.TipoIva);
    for (const char* n : {"ABONO", "FIJADO", "IMPRISIVA", "OKCALC"})
        pon(t, S(n), false);
    pon(t, S("PTJBENQUE"), int(c.PtjBenQue));
    const QStringList& kb = DataSchema::ClavesBeneficio();
    // Bounded by both the key list and the configuration arrays, so neither is read past its end
    // if one of them grows.
    for (int i = 0; i < kb.size() && i < Global::kClavesBeneficio; ++i) {
        pon(t, QStringLiteral("PTJBEN") + kb[i] + u'1', c.PtjBen1[size_t(i)]);
        pon(t, QStringLiteral("PTJBEN") + kb[i] + u'2', c.PtjBen2[size_t(i)]);
    }
    pon(t, S("PTJDTOQUEC"), int(c.PtjDtoQueC));
    // The mode comes from the configuration but the percentages start at zero; the customer brings
    // them in AplicaDescuentosCliente.
    for (const QString& k : DataSchema::ClavesDescuento()) {
        pon(t, QStringLiteral("PTJDTO") + k + u'1', 0.0);
        pon(t, QStringLiteral("PTJDTO") + k + u'2', 0.0);
    }
    pon(t, S("PTJIVA"), iva);
    pon(t, S("PTJREC"), rec);
    pon(t, S("PTJRET"), ret);
    pon(t, S("DPTPERTIP"), int(c.DptPerTip));
    pon(t, S("DPTPERPRO"), c.DptPerPro);
    pon(t, S("DPTOFETIP"), int(c.DptOfeTip));
    pon(t, S("DPTOFEPRO"), c.DptOfePro);
    pon(t, S("DPTPROIMP"), c.DptProImp);
    pon(t, S("DPTPTJMED"), c.DptPtjMed);
    pon(t, S("DPTOPTNIV"), c.DptOptNiv);
    pon(t, S("DPTMEDBAR"), 0);
    pon(t, S("MANOQUE"), int(c.ManoQue));
    pon(t, S("MANOQSEI"), int(c.ManoQSeI));
    pon(t, S("MANOQSEE"), int(c.ManoQSeE));
    pon(t, S("MANOQREC"), int(c.ManoQRec));
    // Operator and rates live in the header or in the lines, not in both. When the configuration
    // places them in the lines, the header gets blank and zero here.
    pon(t, S("MANOCOPE"), enCabecera ? c.ManoCOpe : QString());
    const double tarifas[] = {c.ManoCEla, c.ManoCCol, c.ManoCSeI, c.ManoCSeE, c.ManoCRec, c.ManoCOtr};
    for (int i = 0; i < 6; ++i)
        pon(t, S(kTarifas[i]), enCabecera ? tarifas[i] : 0.0);
    // Totals are found by the start of their name, so a new TOTCOS or TOTIMP column is zeroed
    // without a change here. Blobs and fields that are not stored data are passed over.
    for (int i = 0; i < t->FieldCount(); ++i) {
        db::TField* f = t->Fields(i);
        const QString n = f->FieldName();
        if (f->IsBlob() || f->FieldKind() != db::fkData)
            continue;
        if (n.startsWith(QLatin1String("TOTCOS")) || n.startsWith(QLatin1String("TOTIMP")) ||
            n.startsWith(QLatin1String("TOTDTOO")) || n.startsWith(QLatin1String("TOTDTOV")) ||
            n == QLatin1String("IMPPAGADO"))
            pon(t, n, 0.0);
    }
    pon(t, S("PRIORIDAD"), int(dpdMedia));
    pon(t, S("ESTADO"), int(dedNoValido));
    // Stored at once, so the record's blob matches the conditions in memory from the start.
    if (db::TField* f = campo(t, QStringLiteral("PROVEEDCON")))
        FCondiciones->SaveTo_BlobField(f);
}

namespace {
// The validated columns whose last value is kept.
const char* const kUltimos[] = {"NUMERO", "VERSION", "CLIENTE", "MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC",
                                "MANOCOPE", "MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC",
                                "MANOCOTR", "PTJBENQUE", "PTJBENUNI1", "PTJBENUNI2", "PTJDTOQUEC", "PTJDTOUNI1",
                                "PTJDTOUNI2", "FORMAPAGO", "TIPOIVA", "FIJADO", "TOTIMPCIVA"};
} // namespace

// Takes the values the validators compare against and unpacks the blobs into the working objects.
// Call it with the header on its document, before typing starts: a stale FLast would make an
// unchanged value look changed, or hide a change.
void TDiarioPresupuestos_Edit_Cabecera::Carga()
{
    FLast.clear();
    for (const char* n : kUltimos)
        if (db::TField* f = campo(FTablaCab, S(n)))
            FLast.insert(S(n), f->AsVariant());
    // Invoices keep no optimisation, offers or supplier conditions to load; TablaCab_BeforePost
    // skips writing them in the same way.
    if (FDiario == dd_Facturas)
        return;
    FOptimizacion->LoadFrom_BlobField(campo(FTablaCab, QStringLiteral("OPTIMIZCOR")));
    FOfertas->LoadFrom_BlobField(campo(FTablaCab, QStringLiteral("OFERTAS")));
    FCondiciones->LoadFrom_BlobField(campo(FTablaCab, QStringLiteral("PROVEEDCON")));
}

// Hangs the handlers on the header's fields and keeps those that were there, for the destructor to
// restore. Columns the journal lacks are skipped, so one list serves all journals. Validation is
// turned on at the very end.
void TDiarioPresupuestos_Edit_Cabecera::Engancha()
{
    db::TDataSet* t = FTablaCab;
    auto change = [&](const char* c, std::function<void()> v) {
        if (!campo(t, S(c)))
            return;
        // Each earlier handler is stored under its column name. It is replaced, not chained: the
        // new one calls just the rule given.
        std::function<void(db::TField*)> anterior;
        GeneralTable::TablaCampo_SetOnchange(t, S(c), anterior, [v](db::TField*) { v(); });
        FAnterioresChange.insert(S(c), anterior);
    };
    auto validate = [&](const char* c, std::function<void()> v) {
        if (!campo(t, S(c)))
            return;
        std::function<void(db::TField*)> anterior;
        GeneralTable::TablaCampo_SetOnValidate(t, S(c), anterior, [v](db::TField*) { v(); });
        FAnterioresValidate.insert(S(c), anterior);
    };
    change("NUMERO", [this] { Numero_OnChange(); });
    change("VERSION", [this] { Version_OnChange(); });
    change("CLIENTE", [this] { Cliente_OnChange(); });
    change("MANOCOPE", [this] { ManoCOpe_OnChange(); });
    change("FORMAPAGO", [this] { FormaPago_OnChange(); });
    change("TIPOIVA", [this] { TipoIva_OnChange(); });
    change("TOTIMPCIVA", [this] { TotImpCIva_OnChange(); });
    validate("ABONO", [this] { Abono_OnValidate(); });
    validate("MANOQUE", [this] { ManoQue_OnValidate(); });
    // Capturing the pointer by value is enough, as it points to a literal in a static array and
    // not to the loop variable.
    for (const char* c : kManoComo)
        validate(c, [this, c] { ManoComo_OnValidate(S(c)); });
    for (const char* c : kTarifas)
        validate(c, [this, c] { ManoCTarifa_OnValidate(S(c)); });
    validate("PTJBENQUE", [this] { PtjBenQue_OnValidate(); });
    validate("PTJBENUNI1", [this] { PtjBenUni_OnValidate(QStringLiteral("PTJBENUNI1")); });
    validate("PTJBENUNI2", [this] { PtjBenUni_OnValidate(QStringLiteral("PTJBENUNI2")); });
    validate("PTJDTOQUEC", [this] { PtjDtoQueC_OnValidate(); });
    validate("PTJDTOUNI1", [this] { PtjDtoUni_OnValidate(QStringLiteral("PTJDTOUNI1")); });
    validate("PTJDTOUNI2", [this] { PtjDtoUni_OnValidate(QStringLiteral("PTJDTOUNI2")); });
    auto setText = [&](const QString& c, std::function<void(db::TField*, const QString&)> v) {
        if (!campo(t, c))
            return;
        std::function<void(db::TField*, const QString&)> anterior;
        GeneralTable::TablaCampo_SetOnSetText(t, c, anterior, std::move(v));
        FAnterioresSetText.insert(c, anterior);
    };
    setText(S("FECHA"), [this](db::TField*, const QString& s) { fechaTecleada(S("FECHA"), s); });
    setText(S("FECHAPREV"), [this](db::TField*, const QString& s) { FechaPrev_OnSetText(s); });
    // These columns are checked twice: as text here, before the value reaches the field, and again
    // by their own validator or change handler.
    for (const auto& r : kRangos)
        setText(S(r.Campo), [this](db::TField* f, const QString& s) { numeroTecleado(f, s); });
    // The checks before posting hang on the table itself, so they run whoever posts the record,
    // GuardaClave and Guarda included.
    FAnteriorBeforePost = t->BeforePost();
    t->SetBeforePost([this](db::TDataSet*) { TablaCab_BeforePost(); });
    FEnganchado = true;
    // A document that exists already has its key stored, and the number and version validators
    // then do nothing. For a new one they work until GuardaClave or Guarda has stored the header.
    FClaveGuardada = FEditMode != General::rem_Add;
    FValidar = true;
}

// ---- The common frame ----

bool TDiarioPresupuestos_Edit_Cabecera::escribible(const QString& Campo) const
{
    // A column that is missing can't be written. With no callback installed, every column present
    // counts as writable.
    if (!campo(FTablaCab, Campo))
        return false;
    return !Escribible || Escribible(Campo);
}

void TDiarioPresupuestos_Edit_Cabecera::rechaza(const QString& Campo, const QString& Mensaje) const
{
    // Naming the box the form shows the column in ("«Forma pago»: …").
    throw ERechazo(Campo, General::Motivo_ConNombre(etiqueta(Campo), Mensaje));
}

// Empty when the form gives no label.
QString TDiarioPresupuestos_Edit_Cabecera::etiqueta(const QString& Campo) const
{
    return Etiqueta ? Etiqueta(Campo) : QString();
}

// The number of decimals goes into the message so that the limits are shown as the column would
// write them; a missing column shows them without decimals.
QString TDiarioPresupuestos_Edit_Cabecera::motivoRango(const QString& Campo) const
{
    const db::TField* f = campo(FTablaCab, Campo);
    return General::Motivo_FueraDeRango(etiqueta(Campo), 0, maximoDe(Campo), f ? f->Decimals() : 0);
}

// Narrows what the column can hold to whole cents, rounding inwards so that both limits still fit.
// A column holding -999.999 to 999.999 gives -999.99 to 999.99; rounding to the nearest would give
// 1000.00, which does not fit.
void TDiarioPresupuestos_Edit_Cabecera::RangoTotalFijado(const db::TField& Total, double& Menor, double& Mayor)
{
    TypedText::ColumnRange(Total.Width(), Total.Decimals(), Menor, Mayor);
    Menor = std::ceil(Menor * 100) / 100;
    Mayor = std::floor(Mayor * 100) / 100;
}

// The same table the validators use, handed out as a copy so that other code need not repeat the
// limits.
std::vector<std::pair<QString, double>> TDiarioPresupuestos_Edit_Cabecera::Rangos()
{
    std::vector<std::pair<QString, double>> r;
    for (const auto& c : kRangos)
        r.emplace_back(QLatin1String(c.Campo), c.Maximo);
    return r;
}

// Takes the text typed into a numeric column, before any value is stored. A refusal throws, so the
// field keeps what it had.
void TDiarioPresupuestos_Edit_Cabecera::numeroTecleado(db::TField* Campo, const QString& Texto)
{
    const QString c = Campo->FieldName();
    if (General::Str_IsBlank(Texto)) {
        Campo->SetAsString(QString());   // as the table takes a blank: empty
        return;
    }
    // A column without decimals is read strictly as an integer: text with a fraction is refused
    // with the integer wording instead of being rounded.
    const bool entero = Campo->Decimals() == 0;
    double v = 0;
    long long n = 0;
    if (entero ? !TypedText::ReadInteger(Texto, n) : !TypedText::ReadNumber(Texto, v))
        rechaza(c, General::Motivo_NoEsNumero(etiqueta(c), Texto, entero));
    if (entero)
        v = double(n);
    // The range is skipped while validation is off or when the user may not write the column; that
    // the text is a number is checked in any case.
    if (FValidar && escribible(c) && fueraDe(v, maximoDe(c)))
        rechaza(c, motivoRango(c));
    // The integer is stored from n and not from its copy in v, so it does not pass through
    // floating point.
    if (entero)
        Campo->SetAsLargeInt(n);
    else
        Campo->SetAsTypedFloat(v);
}

// A blank clears the date. As 0 stands for "no date", it also serves as the sign that the text
// could not be read, and that is refused.
void TDiarioPresupuestos_Edit_Cabecera::fechaTecleada(const QString& Campo, const QString& Texto)
{
    if (General::Str_IsBlank(Texto)) {
        GeneralTable::TablaCampo_SetAsDate(FTablaCab, Campo, 0);
        return;
    }
    const General::TDateTime fecha = General::Str_ToDate(Texto, false);
    if (fecha == 0)
        rechaza(Campo, General::Motivo_NoEsFecha(etiqueta(Campo), Texto));
    GeneralTable::TablaCampo_SetAsDate(FTablaCab, Campo, fecha);
}

// The dialog opens on the column; a change marks the document; the save
// stops silently and the user saves again.
void TDiarioPresupuestos_Edit_Cabecera::rechazaDetalle(TDetalle Detalle, const QString& Campo,
                                                        const QString& Mensaje)
{
    // Without a dialog installed this is an ordinary refusal with its message. With one, the
    // dialog takes the place of the message. In either case the function throws and does not
    // return, so the checks that call it stop at the first bad column.
    if (!AbreDetalle)
        rechaza(Campo, Mensaje);
    if (AbreDetalle(Detalle, Campo))
        marca();
    General::AbortSilent();
}

// The gate in front of the column rules. It does nothing while validation is off, when the user
// may not write the column, or, for key columns, once the key is stored. Otherwise it runs the
// body with validation off, so the other columns the body writes do not set off their own rules.
template <class F> void TDiarioPresupuestos_Edit_Cabecera::valida(const char* Campo, bool EsClave, F&& Cuerpo)
{
    const QString c = S(Campo);
    if (!FValidar || !escribible(c) || (EsClave && FClaveGuardada))
        return;
    // The last accepted value: a refused one is not (an on-validate field
    // gets its previous value back once the refusal leaves), so typing the
    // previous value again changes nothing.
    struct Fin {
        // The destructor does the closing work, so that it happens on each way out of the body:
        // the early returns as well as the refusals.
        TDiarioPresupuestos_Edit_Cabecera* e;
        QString c;
        int excepciones;
        ~Fin()
        {
            // Setting true is the same as restoring, since the body is not reached unless FValidar
            // was true on entry.
            e->FValidar = true;
            // Compared with the count at entry rather than with zero: if this validator runs while
            // some other exception is already unwinding, an accepted value is still recorded.
            if (std::uncaught_exceptions() > excepciones)
                return;
            // Read after the body, so what is remembered is the tidied value: customer "123" is
            // kept as "000000123".
            if (db::TField* f = campo(e->FTablaCab, c))
                e->FLast.insert(c, f->AsVariant());
        }
    } fin{this, c, std::uncaught_exceptions()};
    // Done after the guard exists, so nothing can leave validation off for good.
    FValidar = false;
    Cuerpo();
}

void TDiarioPresupuestos_Edit_Cabecera::marca()
{
    MarcaSinCalcular();
}

// Any change that alters the amounts comes here. The optimisation and offers were worked out from
// the old data, so they are emptied along with OKCALC, and Calcular will accept to run again.
// Invoices are left alone, as Calcular does not handle them.
void TDiarioPresupuestos_Edit_Cabecera::MarcaSinCalcular()
{
    if (FDiario == dd_Facturas)
        return;
    {
        // OKCALC is written by the program, not typed, so no rule should run. The rollback puts
        // back whatever was there, which matters because valida often calls this with validation
        // already off.
        const QScopedValueRollback<bool> sinValidar(FValidar, false);
        pon(FTablaCab, S("OKCALC"), false);
    }
    FOptimizacion->Clear();
    FOfertas->Clear();
    if (OnRefresca)
        OnRefresca();
}

// ---- Validators ----

void TDiarioPresupuestos_Edit_Cabecera::Numero_OnChange()
{
    // A blank number is answered with a proposal and still refused, so that the user sees it
    // before going on. A number typed is brought to its standard form, and refused if it has none.
    valida("NUMERO", true, [&] {
        const QString n = texto(FTablaCab, S("NUMERO")).trimmed();
        if (n.isEmpty()) {
            // A proposal starts at version 0, and compruebaNumeroLibre demands that version before
            // it replaces a proposal on its own.
            const std::optional<QString> nuevo = Documento::NumeroNuevo(FDiario, QString());
            pon(FTablaCab, S("VERSION"), 0);
            if (!nuevo)
                rechaza(S("NUMERO"), QStringLiteral("No quedan números libres este año: escriba el número (aaaa/nnnnn)"));
            pon(FTablaCab, S("NUMERO"), *nuevo);
            // Remembered before the refusal is thrown, so a user who keeps the proposal is still
            // treated as having taken the program's number.
            FNumeroPropuesto = *nuevo;
            rechaza(S("NUMERO"), QStringLiteral("Se propone el número ") + *nuevo);
        }
        const std::optional<QString> bien = Documento::NumeroNormaliza(n);
        if (!bien)
            rechaza(S("NUMERO"), Documento::NumeroTextoRechazo());
        pon(FTablaCab, S("NUMERO"), *bien);
    });
}

void TDiarioPresupuestos_Edit_Cabecera::Version_OnChange()
{
    // A value set without passing through numeroTecleado is checked here as well.
    valida("VERSION", true, [&] {
        const int v = entero(FTablaCab, S("VERSION"));
        if (v < 0 || v > kVersionMaxima)
            rechaza(S("VERSION"), motivoRango(S("VERSION")));
    });
}

void TDiarioPresupuestos_Edit_Cabecera::FechaPrev_OnSetText(const QString& Texto)
{
    // The expected date belongs to quotes and orders; in the other journals what is typed is
    // ignored.
    db::TField* f = campo(FTablaCab, S("FECHAPREV"));
    if (!f || (FDiario != dd_Presupuestos && FDiario != dd_Pedidos))
        return;
    QString t = Texto;
    // Blanks inside the date are dropped, so "12 / 05" is read as "12/05".
    t.remove(u' ');
    fechaTecleada(S("FECHAPREV"), t);
}

// Copies the three percentages into the header, so the document keeps them even if the VAT table
// changes later. A code not found sets all three to zero.
void TDiarioPresupuestos_Edit_Cabecera::ponIva(const QString& Codigo)
{
    db::TApolloTable* ivas = &Data->IvasAUX;
    const bool hay = busca(ivas, Codigo, 4);
    pon(FTablaCab, S("PTJIVA"), hay ? numero(ivas, S("IVA")) : 0.0);
    pon(FTablaCab, S("PTJREC"), hay ? numero(ivas, S("REC")) : 0.0);
    pon(FTablaCab, S("PTJRET"), hay ? numero(ivas, S("RET")) : 0.0);
}

void TDiarioPresupuestos_Edit_Cabecera::Cliente_OnChange()
{
    // A new customer brings payment term, VAT type and discounts, which replace those in the
    // header and, where needed, in the lines. The same customer changes nothing, so what the user
    // adjusted afterwards survives the repeat of this check before posting.
    valida("CLIENTE", false, [&] {
        QString c = texto(FTablaCab, S("CLIENTE")).trimmed();
        bool reemplazado = false;
        // Padded, the code is the customer typed: the one the document has,
        // typed short, is no new customer.
        if (c.size() < 9) {
            // A code of three characters gets six zeros in front: "123" becomes "000000123". A
            // blank one becomes nine zeros and is then looked up like any other.
            c = QString(9 - c.size(), u'0') + c;
            pon(FTablaCab, S("CLIENTE"), c);
        }
        db::TApolloTable* clientes = &Data->ClientesAUX;
        if (!busca(clientes, c, 9)) {
            // The second search is needed even after a choice: it places ClientesAUX on the chosen
            // customer, whose columns are read below.
            if (!elige(Global::fm_Clientes, &Global::Clientes_Selecciona, c) || !busca(clientes, c, 9))
                rechaza(S("CLIENTE"), QStringLiteral("No existe el cliente ") + c);
            pon(FTablaCab, S("CLIENTE"), c);
            reemplazado = true;
        }
        // A customer picked in the chooser is applied even if it is the one the document had.
        if (!reemplazado && c == FLast.value(S("CLIENTE")).toString().trimmed())
            return;
        pon(FTablaCab, S("FORMAPAGO"), texto(clientes, S("FORMAPAGO")));
        pon(FTablaCab, S("TIPOIVA"), texto(clientes, S("TIPOIVA")));
        ponIva(texto(FTablaCab, S("TIPOIVA")));
        AplicaDescuentosCliente();
        // The customer's values are the last accepted ones: typing the
        // previous VAT type back must set its percentages again.
        for (const char* n : {"FORMAPAGO", "TIPOIVA", "PTJDTOQUEC", "PTJDTOUNI1", "PTJDTOUNI2"})
            if (db::TField* f = campo(FTablaCab, S(n)))
                FLast.insert(S(n), f->AsVariant());
        // After AplicaDescuentosCliente, because the lines follow the discount mode just written
        // in the header. Lines that were rewritten mean the session is no longer without changes.
        if (AplicaDescuentosClienteALineas())
            FCanCancel = false;
        marca();
    });
}

// Copies the customer's discount mode and just the percentages that mode uses; the rest are set to
// zero, so none from the previous customer remain. It searches for the customer itself and does
// not rely on where the twin stands.
void TDiarioPresupuestos_Edit_Cabecera::AplicaDescuentosCliente()
{
    db::TApolloTable* cli = &Data->ClientesAUX;
    const QString codigo = texto(FTablaCab, S("CLIENTE")).trimmed();
    const bool hay = !codigo.isEmpty() && busca(cli, codigo, 9);
    TDatosPtjDescuento_QueCab modo = hay ? DatosPtjDescuento_QueCab_DeInteger(entero(cli, S("PTJDTOQUEC")))
                                         : dpdqcSinDescuento;
    // A mode stored in the customer that is not recognised counts as no discount, and does not
    // stop the user.
    if (modo == dpdqcUnknow)
        modo = dpdqcSinDescuento;
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    pon(FTablaCab, S("PTJDTOQUEC"), int(modo));
    const bool unico = modo == dpdqcUnicoOculto || modo == dpdqcUnicoVisible;
    const bool varios = modo == dpdqcVariosOcultos || modo == dpdqcVariosVisibles;
    for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
        pon(FTablaCab, S(n), unico ? numero(cli, S(n)) : 0.0);
    for (const QString& n : columnasCategoria("PTJDTO", true))
        pon(FTablaCab, n, varios ? numero(cli, n) : 0.0);
}

// Runs a change over the lines of the document, one by one. The function given gets each line in
// edit state and returns whether it changed it: changed lines are posted, the others released. The
// result tells whether any was written.
bool TDiarioPresupuestos_Edit_Cabecera::enLineas(const std::function<bool(db::TDataSet*)>& Reescribe)
{
    GeneralApollo::TApolloTable2* lin = FTablaLin;
    // A new document has no lines until its key is stored: what is under the
    // number it proposes is another workstation's document.
    if (!lin || !lin->Active() || !FClaveGuardada)
        return false;
    const QString clave = Clave();
    bool escrito = false;
    // All the lines or none: if a post or the change throws halfway, the scope ends without its
    // Commit and the lines already rewritten are put back.
    GeneralTable::TUndoScope scope;
    if (GeneralApollo::Apollo_Busca(lin, kNum, clave)) {
        // The search stops at the first line under the key; the lines follow one another in that
        // order, so the first with another key ends the document.
        while (!lin->Eof() && GeneralApollo::Apollo_ClaveEs(lin, clave)) {
            // A line another workstation holds (its served quantity) is waited for.
            Global::Diario_EditReintentando(lin);
            if (Reescribe(lin)) {
                lin->Post();
                escrito = true;
            } else {
                lin->Cancel();
            }
            lin->Next();
        }
    }
    scope.Commit();
    return escrito;
}

// Gives the lines the discount that goes with the header's mode. Unless the header says the
// discount is given in the lines, they end with none, so it is not applied twice.
bool TDiarioPresupuestos_Edit_Cabecera::AplicaDescuentosClienteALineas()
{
    db::TApolloTable* cli = &Data->ClientesAUX;
    const QString codigo = texto(FTablaCab, S("CLIENTE")).trimmed();
    TDatosPtjDescuento_QueLin modo = dpdqlSinDescuento;
    if (DatosPtjDescuento_QueCab_DeInteger(entero(FTablaCab, S("PTJDTOQUEC"))) == dpdqcIndicadoEnLineas &&
        !codigo.isEmpty() && busca(cli, codigo, 9)) {
        // A customer whose own mode is also "in the lines" supplies its line mode directly.
        // Otherwise its header mode is translated: a single hidden discount, for instance, has to
        // be expressed as a line mode.
        const TDatosPtjDescuento_QueCab suyo = DatosPtjDescuento_QueCab_DeInteger(entero(cli, S("PTJDTOQUEC")));
        modo = suyo == dpdqcIndicadoEnLineas ? DatosPtjDescuento_QueLin_DeInteger(entero(cli, S("PTJDTOQUEL")))
                                             : DatosPtjDescuento_QueCab_AQueLin(suyo);
        if (modo == dpdqlUnknow)
            modo = dpdqlSinDescuento;
    }
    const bool unico = modo == dpdqlUnicoOculto || modo == dpdqlUnicoVisible;
    const bool varios = modo == dpdqlVariosOcultos || modo == dpdqlVariosVisibles;
    // Worked out once before the walk, so that each line is compared with plain values and the
    // customer twin is not read again.
    QHash<QString, double> quiere;
    for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
        quiere.insert(S(n), unico ? numero(cli, S(n)) : 0.0);
    for (const QString& n : columnasCategoria("PTJDTO", true))
        quiere.insert(n, varios ? numero(cli, n) : 0.0);
    return enLineas([&](db::TDataSet* l) {
        // Compared first so that a line that is already right is not posted and does not count as
        // a change of the session.
        bool distinto = entero(l, S("PTJDTOQUEL")) != int(modo);
        for (auto it = quiere.cbegin(); it != quiere.cend() && !distinto; ++it)
            distinto = numero(l, it.key()) != it.value();
        if (!distinto)
            return false;
        pon(l, S("PTJDTOQUEL"), int(modo));
        for (auto it = quiere.cbegin(); it != quiere.cend(); ++it)
            pon(l, it.key(), it.value());
        return true;
    });
}

void TDiarioPresupuestos_Edit_Cabecera::Abono_OnValidate()
{
    // There is no value to check: the credit-note flag changes how the form is shown, so a refresh
    // is enough and the calculation stands.
    valida("ABONO", false, [&] {
        if (OnRefresca)
            OnRefresca();
    });
}

bool TDiarioPresupuestos_Edit_Cabecera::manoObraALineas(bool EnCabecera)
{
    const Global::TConfiguracionPrograma& c = Global::Configuracion_Programa;
    const double conf[] = {c.ManoCEla, c.ManoCCol, c.ManoCSeI, c.ManoCSeE, c.ManoCRec, c.ManoCOtr};
    // The lines get the opposite of the header.
    const QString operario = EnCabecera ? QString() : c.ManoCOpe;
    // A line is rewritten if its operator or one of its six rates differs from the target. With
    // the labour in the header the target is blank and zeros; with it in the lines, the
    // configuration's values.
    return enLineas([&](db::TDataSet* l) {
        bool distinto = texto(l, S("MANOCOPE")).trimmed() != operario.trimmed();
        for (int i = 0; i < 6 && !distinto; ++i)
            distinto = numero(l, S(kTarifas[i])) != (EnCabecera ? 0.0 : conf[i]);
        if (!distinto)
            return false;
        pon(l, S("MANOCOPE"), operario);
        for (int i = 0; i < 6; ++i)
            pon(l, S(kTarifas[i]), EnCabecera ? 0.0 : conf[i]);
        return true;
    });
}

void TDiarioPresupuestos_Edit_Cabecera::ManoQue_OnValidate()
{
    // Moves the labour data between header and lines when the place where it is calculated
    // changes.
    valida("MANOQUE", false, [&] {
        const int v = entero(FTablaCab, S("MANOQUE"));
        if (DatosManoObra_Donde_DeInteger(v) == dmodUnknow)
            rechaza(S("MANOQUE"), QStringLiteral("Indique dónde se calcula la mano de obra"));
        // The same place as before leaves operator and rates untouched. Without this, the repeat
        // before posting would put the configuration's rates over those the user typed.
        if (v == FLast.value(S("MANOQUE")).toInt())
            return;
        const bool enCabecera = v == dmodEnCabecera;
        const Global::TConfiguracionPrograma& c = Global::Configuracion_Programa;
        const double conf[] = {c.ManoCEla, c.ManoCCol, c.ManoCSeI, c.ManoCSeE, c.ManoCRec, c.ManoCOtr};
        pon(FTablaCab, S("MANOCOPE"), enCabecera ? c.ManoCOpe : QString());
        for (int i = 0; i < 6; ++i)
            pon(FTablaCab, S(kTarifas[i]), enCabecera ? conf[i] : 0.0);
        // The operator and rates given are the last accepted ones: the
        // operator's check before posting must not take them for a new
        // operator and put its rates over those typed since.
        QStringList dados{S("MANOCOPE")};
        for (const char* n : kTarifas)
            dados << S(n);
        for (const QString& n : dados)
            if (db::TField* f = campo(FTablaCab, n))
                FLast.insert(n, f->AsVariant());
        // Lines rewritten here must also be undone on leaving, so the session can't be taken as
        // unchanged.
        if (manoObraALineas(enCabecera))
            FCanCancel = false;
        marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::ManoComo_OnValidate(const QString& Campo)
{
    // The temporary Latin-1 copy lives until the call ends, and valida takes its own QString from
    // it at the start, so the pointer does not dangle. The other rules that take a column name do
    // the same.
    valida(Campo.toLatin1().constData(), false, [&] {
        const int v = entero(FTablaCab, Campo);
        if (DatosManoObra_Como_DeInteger(v) == dmocUnknow)
            rechaza(Campo, QStringLiteral("Indique cómo se cobra este trabajo: por hora o por metro"));
        if (v != FLast.value(Campo).toInt())
            marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::ManoCOpe_OnChange()
{
    // Unlike the customer, the operator may be blank. A new operator brings its six rates to the
    // header; the same one leaves the rates as typed.
    valida("MANOCOPE", false, [&] {
        QString c = texto(FTablaCab, S("MANOCOPE")).trimmed();
        bool reemplazado = false;
        db::TApolloTable* ope = &Data->OperarioAUX;
        if (!c.isEmpty() && !busca(ope, c, 4)) {
            if (!elige(Global::fm_Operarios, &Global::Operario_Selecciona, c) || !busca(ope, c, 4))
                rechaza(S("MANOCOPE"), QStringLiteral("No existe el operario ") + c);
            reemplazado = true;
        }
        pon(FTablaCab, S("MANOCOPE"), c);   // as found, without a leading blank
        if (!reemplazado && c == FLast.value(S("MANOCOPE")).toString().trimmed())
            return;
        db::TApolloTable* origen = ope;
        // With no operator the rates come from the first configuration record, or are zero if that
        // table is empty. The columns have the same names in both tables, so one loop serves.
        if (c.isEmpty()) {
            origen = &Data->ConfigurAUX;
            origen->First();
        }
        for (const char* n : kTarifas)
            pon(FTablaCab, S(n), origen->Eof() ? 0.0 : numero(origen, S(n)));
        marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::ManoCTarifa_OnValidate(const QString& Campo)
{
    // The rates share this rule. A rate that is accepted but equal to the last one does not drop
    // the calculation.
    valida(Campo.toLatin1().constData(), false, [&] {
        const double v = numero(FTablaCab, Campo);
        if (fueraDe(v, kTarifaMaxima))
            rechaza(Campo, motivoRango(Campo));
        if (v != FLast.value(Campo).toDouble())
            marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::PtjBenQue_OnValidate()
{
    // Each profit mode uses its own columns: the single mode the PTJBENUNI pair, the several mode
    // those per category. The columns the mode does not use are set to zero, so no percentages
    // from another mode stay behind unseen.
    valida("PTJBENQUE", false, [&] {
        const TDatosPtjBeneficio_Que q = DatosPtjBeneficio_Que_DeInteger(entero(FTablaCab, S("PTJBENQUE")));
        if (q != dpbqUnico)
            for (const char* n : {"PTJBENUNI1", "PTJBENUNI2"})
                pon(FTablaCab, S(n), 0.0);
        if (q != dpbqVarios)
            for (const QString& n : columnasCategoria("PTJBEN", false))
                pon(FTablaCab, n, 0.0);
        if (q == dpbqUnknow)
            rechaza(S("PTJBENQUE"), QStringLiteral("Indique cómo se calcula el beneficio"));
        if (int(q) != FLast.value(S("PTJBENQUE")).toInt())
            marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::PtjBenUni_OnValidate(const QString& Campo)
{
    // An accepted percentage becomes the last one when valida ends, so typing it again later keeps
    // the calculation.
    valida(Campo.toLatin1().constData(), false, [&] {
        const double v = numero(FTablaCab, Campo);
        if (fueraDe(v, kBeneficioMaximo))
            rechaza(Campo, motivoRango(Campo));
        if (v != FLast.value(Campo).toDouble())
            marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::PtjDtoQueC_OnValidate()
{
    // As with profit, percentages foreign to the mode are zeroed. Hidden and visible variants use
    // the same columns, so changing between them keeps the figures.
    valida("PTJDTOQUEC", false, [&] {
        const TDatosPtjDescuento_QueCab q = DatosPtjDescuento_QueCab_DeInteger(entero(FTablaCab, S("PTJDTOQUEC")));
        if (q != dpdqcUnicoOculto && q != dpdqcUnicoVisible)
            for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
                pon(FTablaCab, S(n), 0.0);
        if (q != dpdqcVariosOcultos && q != dpdqcVariosVisibles)
            for (const QString& n : columnasCategoria("PTJDTO", true))
                pon(FTablaCab, n, 0.0);
        if (q == dpdqcUnknow)
            rechaza(S("PTJDTOQUEC"), QStringLiteral("Indique cómo se aplica el descuento"));
        if (int(q) == FLast.value(S("PTJDTOQUEC")).toInt())
            return;
        // Moving into or out of "in the lines" changes what the lines must carry, and so does no
        // other reason to write them here. FCanCancel changes if one of them was in fact
        // rewritten.
        if (AplicaDescuentosClienteALineas())
            FCanCancel = false;
        marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::PtjDtoUni_OnValidate(const QString& Campo)
{
    // The same rule as the profit percentages, with the discount's own maximum.
    valida(Campo.toLatin1().constData(), false, [&] {
        const double v = numero(FTablaCab, Campo);
        if (fueraDe(v, kDescuentoMaximo))
            rechaza(Campo, motivoRango(Campo));
        if (v != FLast.value(Campo).toDouble())
            marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::FormaPago_OnChange()
{
    // The payment term can't be blank: a blank opens the chooser, and giving up there is refused.
    // It does not enter into the amounts, so OKCALC stays as it is.
    valida("FORMAPAGO", false, [&] {
        QString c = texto(FTablaCab, S("FORMAPAGO")).trimmed();
        db::TApolloTable* fp = &Data->FormaspaAUX;
        if (c.isEmpty() || !busca(fp, c, 4)) {
            if (!elige(Global::fm_FormasPago, &Global::Formaspa_Selecciona, c) || !busca(fp, c, 4))
                rechaza(S("FORMAPAGO"), c.isEmpty() ? QStringLiteral("Indique la forma de pago")
                                                    : QStringLiteral("No existe la forma de pago ") + c);
        }
        // Stored as it was found: a code typed with a leading blank is found
        // trimmed and would be kept with its blank.
        pon(FTablaCab, S("FORMAPAGO"), c);
    });
}

void TDiarioPresupuestos_Edit_Cabecera::TipoIva_OnChange()
{
    // Works like the payment term, but a different type also replaces the percentages and drops
    // the calculation.
    valida("TIPOIVA", false, [&] {
        QString c = texto(FTablaCab, S("TIPOIVA")).trimmed();
        bool reemplazado = false;
        db::TApolloTable* ivas = &Data->IvasAUX;
        if (c.isEmpty() || !busca(ivas, c, 4)) {
            if (!elige(Global::fm_TiposIva, &Global::Ivas_Selecciona, c) || !busca(ivas, c, 4))
                rechaza(S("TIPOIVA"), c.isEmpty() ? QStringLiteral("Indique el tipo de IVA")
                                                  : QStringLiteral("No existe el tipo de IVA ") + c);
            reemplazado = true;
        }
        pon(FTablaCab, S("TIPOIVA"), c);   // as found, without a leading blank
        // With the same code the percentages stored in the document are kept, even if the VAT
        // table has changed since.
        if (!reemplazado && c == FLast.value(S("TIPOIVA")).toString().trimmed())
            return;
        ponIva(c);
        marca();
    });
}

void TDiarioPresupuestos_Edit_Cabecera::TotImpCIva_OnChange()
{
    // Applies to a total fixed by hand. While FIJADO is off the figure comes from the calculation
    // and is accepted as it is.
    valida("TOTIMPCIVA", false, [&] {
        db::TField* fijado = campo(FTablaCab, S("FIJADO"));
        if (!fijado || !fijado->AsBoolean())
            return;
        // A fixed total is money the customer is charged: in cents, as the
        // calculation keeps it, within what the column holds.
        db::TField* f = campo(FTablaCab, S("TOTIMPCIVA"));
        const double v = DiarioPresupuestos_Edit_Calcular::ImporteCentimos(f->AsFloat());
        double menor = 0, mayor = 0;
        RangoTotalFijado(*f, menor, mayor);
        if (v < menor || v > mayor) {
            // Put back by hand before refusing, because this rule hangs on the change of the field
            // and not on its validation.
            pon(FTablaCab, S("TOTIMPCIVA"), FLast.value(S("TOTIMPCIVA")).toDouble());
            rechaza(S("TOTIMPCIVA"), QStringLiteral("«%1» tiene que estar entre %2 y %3.")
                                         .arg(f->DisplayLabel(), TypedText::Write(menor, 2), TypedText::Write(mayor, 2)));
        }
        pon(FTablaCab, S("TOTIMPCIVA"), v);
        // The comparison is made after reducing to cents, so a difference below one cent does not
        // drop the calculation.
        if (v != FLast.value(S("TOTIMPCIVA")).toDouble())
            marca();
    });
}

// ---- Checks before posting ----

namespace {
// States in which the record can be written; the checks below have no meaning while browsing.
bool editando(db::TDataSet* t)
{
    return t->State() == db::dsEdit || t->State() == db::dsInsert;
}
} // namespace

// These columns have no handler in Engancha, so they are checked before posting. Each failure
// opens the trim dialog on its column and ends the save, so the user meets one problem at a time.
void TDiarioPresupuestos_Edit_Cabecera::Despunte_Valida()
{
    if (FDiario == dd_Facturas || !editando(FTablaCab))
        return;
    db::TDataSet* t = FTablaCab;
    if (DatosDptPerfiles_Que_DeInteger(entero(t, S("DPTPERTIP"))) == ddpqUnknow)
        rechazaDetalle(detDespunte, S("DPTPERTIP"),
                       QStringLiteral("Despunte: indique cómo se cobra el despunte de los perfiles"));
    if (DatosDptOfertas_Que_DeInteger(entero(t, S("DPTOFETIP"))) == ddoqUnknow)
        rechazaDetalle(detDespunte, S("DPTOFETIP"),
                       QStringLiteral("Despunte: indique si se descuentan las ofertas"));
    if (fueraDe(numero(t, S("DPTPTJMED")), kDespuntePtjMaximo))
        rechazaDetalle(detDespunte, S("DPTPTJMED"),
                       QStringLiteral("Despunte: el porcentaje debe estar entre 0 y 999,99"));
    if (fueraDe(entero(t, S("DPTOPTNIV")), kNivelMaximo))
        rechazaDetalle(detDespunte, S("DPTOPTNIV"),
                       QStringLiteral("Despunte: el nivel de optimización debe estar entre 0 y 8"));
    if (fueraDe(entero(t, S("DPTMEDBAR")), kMedidaBarraMaxima))
        rechazaDetalle(detDespunte, S("DPTMEDBAR"),
                       QStringLiteral("Despunte: la medida de barra debe estar entre 0 y 9999"));
}

void TDiarioPresupuestos_Edit_Cabecera::PtjBenDetalle_Valida()
{
    // Percentages the user may not see (nor their mode) are not put before
    // her to correct: the check goes with the profit-mode box, as every
    // validator goes with its own.
    if (FDiario == dd_Facturas || !editando(FTablaCab) || !escribible(S("PTJBENQUE")) ||
        DatosPtjBeneficio_Que_DeInteger(entero(FTablaCab, S("PTJBENQUE"))) != dpbqVarios)
        return;
    // Follows the order of clavesCategoria, and the first percentage out of range is the one the
    // dialog opens on.
    for (const QString& n : columnasCategoria("PTJBEN", false))
        if (fueraDe(numero(FTablaCab, n), kBeneficioMaximo))
            rechazaDetalle(detBeneficio, n, QStringLiteral("Beneficio por componentes: ") + n +
                           QStringLiteral(" debe estar entre 0 y 999,99"));
}

void TDiarioPresupuestos_Edit_Cabecera::PtjDtoDetalle_Valida()
{
    // As the profit's: the check goes with the discount-mode box (an
    // invoice's percentages are kept as its amounts are).
    if (!editando(FTablaCab) || !escribible(S("PTJDTOQUEC")))
        return;
    // In the other modes the per-category columns are not used and PtjDtoQueC_OnValidate has set
    // them to zero, so there is nothing to check.
    const TDatosPtjDescuento_QueCab q = DatosPtjDescuento_QueCab_DeInteger(entero(FTablaCab, S("PTJDTOQUEC")));
    if (q != dpdqcVariosOcultos && q != dpdqcVariosVisibles)
        return;
    for (const QString& n : columnasCategoria("PTJDTO", true))
        if (fueraDe(numero(FTablaCab, n), kDescuentoMaximo))
            rechazaDetalle(detDescuento, n, QStringLiteral("Descuento por componentes: ") + n +
                           QStringLiteral(" debe estar entre 0 y 100"));
}

// Makes sure that the key about to be stored is free. It must come after Numero_OnChange, which
// gives the number its standard form, or the same number written differently would pass as free.
void TDiarioPresupuestos_Edit_Cabecera::compruebaNumeroLibre()
{
    // Refreshed so that headers stored by other workstations are seen.
    FTablaCab_Aux->Refresh();
    const bool nuevo = FTablaCab->State() == db::dsInsert;
    // A new document's number is taken by a header or by lines under it.
    const auto ocupado = [&] {
        if (nuevo)
            return Documento::NumeroOcupado(FDiario, texto(FTablaCab, S("NUMERO")), entero(FTablaCab, S("VERSION")));
        return GeneralApollo::Apollo_Repetido(FTablaCab, FTablaCab_Aux, kNum, Clave());
    };
    if (!ocupado())
        return;
    // The number proposed, taken by another workstation meanwhile: the next
    // free one, as the copy takes it; what the user typed is refused.
    const QString numero = texto(FTablaCab, S("NUMERO")).trimmed();
    // The program changes the number by itself just when the user left its proposal as it was,
    // with version 0. In any other case the duplicate is refused, because the user chose that key.
    if (!nuevo || FEditMode != General::rem_Add || FNumeroPropuesto.isEmpty() ||
        numero != FNumeroPropuesto.trimmed() || entero(FTablaCab, S("VERSION")) != 0)
        rechaza(S("NUMERO"), MensajeDuplicado(FDiario));
    const std::optional<QString> siguiente = Documento::NumeroNuevo(FDiario, QString());
    if (!siguiente)
        rechaza(S("NUMERO"), QStringLiteral("No quedan números libres este año: escriba el número (aaaa/nnnnn)"));
    // The first number is kept if this happens twice. Proposed 00012, moved to 00013 by the checks
    // and to 00014 under the turn, the notice says 00012 became 00014.
    if (FRenumeradoDe.isEmpty())
        FRenumeradoDe = numero;
    {
        // The number is right already, so its rule is not run; for that reason FLast is updated by
        // hand below.
        const QScopedValueRollback<bool> sinValidar(FValidar, false);
        pon(FTablaCab, S("NUMERO"), *siguiente);
    }
    FNumeroPropuesto = *siguiente;
    FLast.insert(S("NUMERO"), *siguiente);
}

QString TDiarioPresupuestos_Edit_Cabecera::TextoRenumerado(Datos::TDatosDiario Diario, const QString& Propuesto,
                                                           const QString& Dado)
{
    return QStringLiteral("Otro puesto ha guardado el ") + Palabra(Diario) + u' ' + Propuesto.trimmed() +
           QStringLiteral(" mientras tanto: el nuevo ") + Palabra(Diario) + QStringLiteral(" es el ") +
           Dado.trimmed() + u'.';
}

// Refuses two combinations that contradict each other: a total fixed in the header with amounts
// fixed in a line, and discounts given in the lines with trim or offers shown apart.
void TDiarioPresupuestos_Edit_Cabecera::CompruebaIncompatibles()
{
    db::TDataSet* t = FTablaCab;
    if (campo(t, S("FIJADO")) && t->FieldByName(S("FIJADO"))->AsBoolean() && FTablaLin && FTablaLin->Active()) {
        const QString clave = Clave();
        // The twin is walked instead of FTablaLin, so the line the user is on does not move; it is
        // refreshed first to include lines just stored.
        db::TApolloTable* lin = Global::Diario_TablaLineasAux(FDiario);
        lin->Refresh();
        if (GeneralApollo::Apollo_Busca(lin, kNum, clave))
            for (; !lin->Eof() && GeneralApollo::Apollo_ClaveEs(lin, clave); lin->Next())
                if ((campo(lin, S("NOCALCULAR")) && lin->FieldByName(S("NOCALCULAR"))->AsBoolean()) ||
                    (campo(lin, S("FIJADO")) && lin->FieldByName(S("FIJADO"))->AsBoolean()))
                    throw EMessageAbort(QStringLiteral(
                        "Ha marcado en cabecera importe total a mano, y al mismo tiempo tambien ha marcado en "
                        "alguna linea el botón de meter el importe a mano. No puede hacer las dos cosas"));
    }
    // A column the journal lacks (invoices keep no trim settings) takes no part.
    const auto prorrateado = [t](const QString& c) { return !campo(t, c) || t->FieldByName(c)->AsBoolean(); };
    // Both flags must be on when the discount goes in the lines, since trim or offers not spread
    // over them would have no line to carry their discount.
    if (DatosPtjDescuento_QueCab_DeInteger(entero(t, S("PTJDTOQUEC"))) == dpdqcIndicadoEnLineas &&
        !(prorrateado(S("DPTPERPRO")) && prorrateado(S("DPTOFEPRO"))))
        throw EMessageAbort(QStringLiteral(
            "Ha marcado en cabecera que el descuento se indica en las lineas, y al mismo tiempo que se pueda ver el "
            "despunte u ofertas. No puede hacerlo ya que no se podría indicar el descuento del despunte u ofertas"));
}

void TDiarioPresupuestos_Edit_Cabecera::TablaCab_BeforePost()
{
    db::TDataSet* t = FTablaCab;
    // Also called directly by PostCabecera and Calcular, not just by the table, so the state is
    // checked here.
    if (!editando(t))
        return;
    // Each column rule runs again, as a value may have arrived without passing through its box.
    // Those already accepted match FLast and cost little. Where labour is calculated goes before
    // operator and rates, because changing it rewrites them.
    Numero_OnChange();
    Version_OnChange();
    Cliente_OnChange();
    Abono_OnValidate();
    ManoQue_OnValidate();
    for (const char* c : kManoComo)
        ManoComo_OnValidate(S(c));
    ManoCOpe_OnChange();
    for (const char* c : kTarifas)
        ManoCTarifa_OnValidate(S(c));
    Despunte_Valida();
    PtjBenQue_OnValidate();
    PtjBenUni_OnValidate(S("PTJBENUNI1"));
    PtjBenUni_OnValidate(S("PTJBENUNI2"));
    PtjBenDetalle_Valida();
    PtjDtoQueC_OnValidate();
    PtjDtoUni_OnValidate(S("PTJDTOUNI1"));
    PtjDtoUni_OnValidate(S("PTJDTOUNI2"));
    PtjDtoDetalle_Valida();
    FormaPago_OnChange();
    TipoIva_OnChange();
    // Once the key has its final form and before anything is packed; the check on lines that
    // follows uses the number as it may have been changed here.
    compruebaNumeroLibre();
    CompruebaIncompatibles();
    // Past this point the program writes what it has in memory into the record, and none of that
    // is to be validated.
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    if (FDiario != dd_Facturas) {
        FOptimizacion->SaveTo_BlobField(campo(t, S("OPTIMIZCOR")));
        // Offers their reader would refuse are not written, and the document is not saved.
        if (db::TField* f = campo(t, S("OFERTAS")))
            General::AbortMsgIf(!FOfertas->SaveTo_BlobField(f), kMsgOfertasNoGuardadas);
        FCondiciones->SaveTo_BlobField(campo(t, S("PROVEEDCON")));
    }
    // A new document takes the current user; an edited one keeps its own unless the configuration
    // asks for the last one who changed it.
    if (FEditMode == General::rem_Add || Global::Configuracion_Programa.UsuActModi)
        pon(t, S("USUARIO"), General::Str_TrimRight(Global::UsuarioActual));
}

// Returns false, with nothing done, for invoices, for a header that is not being edited, and when
// OKCALC says the figures are current. The checks run first, so the calculation works on accepted
// values; a refusal leaves by exception.
bool TDiarioPresupuestos_Edit_Cabecera::Calcular()
{
    if (FDiario < dd_Presupuestos || FDiario > dd_Albaranes || !editando(FTablaCab) ||
        GeneralTable::TablaCampo_GetAsBoolean(FTablaCab, S("OKCALC?"), false))
        return false;
    TablaCab_BeforePost();
    // The calculation may write to the lines too, so from here the session can't be taken as
    // unchanged.
    FCanCancel = false;
    const Global::TConfiguracionPrograma& cfg = Global::Configuracion_Programa;
    DiarioPresupuestos_Edit_Calcular::TCalcularOpciones opciones;
    opciones.OptimizarLineasSeparadas = cfg.DptOptSep;
    opciones.PtjBarraExcesiva = cfg.DptOptExc;
    opciones.PtjAvisoExcesivo = cfg.DptOptExTo;
    {
        // The figures the calculation writes are no typing to validate.
        struct Validar {
            // Saves the flag and clears it in one step, and the destructor restores it even if the
            // calculation throws.
            bool& v;
            const bool antes = std::exchange(v, false);
            ~Validar() { v = antes; }
        } validar{FValidar};
        const GeneralApollo::TCursorEspera cursor;
        const TEstructuraAcabadosDef acabados{};
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(FDiario, *FCondiciones, *FOptimizacion, *FOfertas, false,
                                                            acabados, true, opciones);
        // Set after the calculation returns, so one that fails does not leave the document marked
        // as calculated.
        GeneralTable::TablaCampo_SetAsBoolean(FTablaCab, S("OKCALC"), true);
    }
    // The calculated total becomes the last accepted one, so the next check before posting does
    // not take it for a figure typed by the user.
    if (db::TField* f = campo(FTablaCab, S("TOTIMPCIVA")))
        FLast.insert(S("TOTIMPCIVA"), f->AsVariant());
    return true;
}

void TDiarioPresupuestos_Edit_Cabecera::PostCabecera()
{
    // An existing document is simply posted: the table's before-post handler runs the checks, and
    // its key needs no turn.
    if (FTablaCab->State() != db::dsInsert) {
        FTablaCab->Post();
        return;
    }
    // A new document: every check first, and a customer, payment term or VAT
    // type chosen in its browse, with the journal's turn free (a user
    // choosing holds up no other workstation's new document); then its
    // number is checked again (before-post) and stored under the turn, so
    // another workstation never stores it meanwhile.
    FRenumeradoDe.clear();
    TablaCab_BeforePost();
    // Held until the function ends. The post runs TablaCab_BeforePost a second time, now under the
    // turn, and that is when the number is settled.
    const Documento::TTurnoNumeros turno(FDiario);
    FTablaCab->Post();
    if (FRenumeradoDe.isEmpty())
        return;
    // Told where the document went, as the copy tells it.
    const QString aviso = TextoRenumerado(FDiario, FRenumeradoDe, texto(FTablaCab, S("NUMERO")));
    FRenumeradoDe.clear();
    if (OnAviso)
        OnAviso(aviso);
}

// Stores the header, passes quantities on to the source documents and commits the whole session.
// If something throws before the commit, FCambios can still undo all of it, and the list in
// Previos is still full for another try.
void TDiarioPresupuestos_Edit_Cabecera::Guarda(TDiarioPresupuestos_EtosPrevio* Previos)
{
    // Orders and delivery notes are the ones that come from an earlier journal and have something
    // to pass back.
    const bool pasa = Previos && (FDiario == dd_Pedidos || FDiario == dd_Albaranes);
    // What a stored document's save passes on to its sources is read while
    // its header is still held: once the header is stored another
    // workstation may take the document (delete it, pass it on), and the
    // lines read then would be what it left.
    std::optional<TDiarioPresupuestos_EtosPrevio> netos;
    if (editando(FTablaCab)) {
        // A quote's or order's own state follows its lines as saved, as the
        // chain keeps a source's (a line added that nothing passed on makes
        // a served order pending); the user's states stay.
        if (FDiario == dd_Presupuestos || FDiario == dd_Pedidos) {
            const TDatosDocumentoEstado antes =
                DatosDocumentoEstado_DeInteger(entero(FTablaCab, QStringLiteral("ESTADO")));
            const TDatosDocumentoEstado ahora = DiarioPresupuestos::EstadoEncadenado(
                antes, DiarioPresupuestos::EstadoSegunLineas(FDiario, texto(FTablaCab, QStringLiteral("NUMERO")),
                                                             entero(FTablaCab, QStringLiteral("VERSION"))) == dedServido);
            if (ahora != antes)
                pon(FTablaCab, S("ESTADO"), int(ahora));
        }
        // For a stored document alone. A new one has its final key after PostCabecera, so it goes
        // through Previos_Aplicar further down.
        if (pasa && FTablaCab->State() == db::dsEdit)
            netos = DiarioPresupuestos::Previos_Netos(FDiario, Clave(), *Previos);
        PostCabecera();
    }
    FClaveGuardada = true;
    // Taken after the post, which may have given the document another number.
    FClaveDocumento = Clave();
    if (pasa) {
        // The served quantities of the source lines are part of the save.
        const TDatosDiario previo = TDatosDiario(int(FDiario) - 1);
        // The source tables join the undo before they are written, so a failure later also
        // restores their served quantities.
        if (FCambios)
            FCambios->Hold({Global::Diario_TablaCabecera(previo), Global::Diario_TablaLineas(previo)});
        if (netos) {
            DiarioPresupuestos::Previos_AplicarNetos(FDiario, *netos);
        } else {
            // A copy is passed, so the caller's list stays whole until the commit has gone
            // through.
            TDiarioPresupuestos_EtosPrevio aplicados = *Previos;
            DiarioPresupuestos::Previos_Aplicar(FDiario, FClaveDocumento, aplicados);
        }
    }
    // The header, the lines the session wrote and what they passed on are
    // kept as one.
    if (FCambios) {
        FCambios->Commit();
        FCambios.reset();
    }
    // Emptied so that a second save does not pass the same quantities on again.
    if (Previos)
        Previos->clear();
}

// Stores a new header early, because lines need a key to hang from. After it number and version
// are no longer validated, enLineas starts to work on the lines, and the header is put back in
// edit. Calling it again does nothing.
void TDiarioPresupuestos_Edit_Cabecera::GuardaClave()
{
    if (FClaveGuardada)
        return;
    PostCabecera();
    FClaveGuardada = true;
    // SalirSinGuardar finds by this key the header it has to delete.
    FClaveDocumento = Clave();
    // Another workstation may have taken the stored header meanwhile.
    Global::Diario_EditReintentando(FTablaCab);
}

namespace {
// The values of the header's stored fields, blobs included.
QVariantList valoresCabecera(db::TDataSet* t)
{
    // Two results can be compared directly, as the fields come in table order. Calculated fields
    // are left out, since they may vary without an edit.
    QVariantList v;
    for (int i = 0; i < t->FieldCount(); ++i)
        if (db::TField* f = t->Fields(i); f->FieldKind() == db::fkData)
            v << f->AsVariant();
    return v;
}
} // namespace

// Records how the document was when editing began. For a new one nothing is recorded, so
// SinCambios is false and leaving it counts as leaving changes.
void TDiarioPresupuestos_Edit_Cabecera::AnotaApertura()
{
    FAnotada = FEditMode == General::rem_Edit && editando(FTablaCab);
    if (!FAnotada)
        return;
    FApertura = valoresCabecera(FTablaCab);
    // Kept apart from the header values because the optimisation lives in memory and reaches its
    // blob field just before posting.
    FAperturaOptimizacion = FOptimizacion->SaveTo_Bytes();
}

// True when there is nothing to lose on leaving. A value typed and then typed back counts as no
// change, since contents are compared and not events.
bool TDiarioPresupuestos_Edit_Cabecera::SinCambios() const
{
    // Lines written clear FCanCancel.
    return FAnotada && FCanCancel && !FCondicionesCambiadas && editando(FTablaCab) &&
           valoresCabecera(FTablaCab) == FApertura &&
           FOptimizacion->SaveTo_Bytes() == FAperturaOptimizacion;
}

// Leaves the tables as if the session had not happened. For a new document whose header
// GuardaClave stored, the record is also deleted.
void TDiarioPresupuestos_Edit_Cabecera::SalirSinGuardar()
{
    db::TDataSet* t = FTablaCab;
    // Cancelling and deleting move values in the fields, and no rule should react to that.
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    // Header and lines as last saved: the lines put back while the header is
    // still held, so that a workstation waiting for the document never reads
    // the lines of this session.
    FCambios.reset();
    // After the undo above, so the hold on the header lasts until its lines are back.
    if (editando(t))
        t->Cancel();
    if (FEditMode == General::rem_Add && FClaveGuardada && !FClaveDocumento.isEmpty()) {
        // The new header stored for its lines is gone with them; whatever is
        // still under its key (lines another document left) goes too.
        GeneralTable::TUndoScope scope;
        // Read while the header record is still there, to name it if deleting its lines needs a
        // message.
        const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(FTablaCab);
        GeneralApollo::Apollo_BorraClave(FTablaLin, kNum, FClaveDocumento, nombre.Nombre, nombre.Detalle);
        if (GeneralApollo::Apollo_Busca(FTablaCab, kNum, FClaveDocumento))
            Global::Diario_BorraReintentando(FTablaCab);
        // Lines and header are deleted together; a failure in either leaves both in place.
        scope.Commit();
    }
}

void TDiarioPresupuestos_Edit_Cabecera::ConmutaImprimirSinIva()
{
    // The edit state is required because the button can be pressed while the document is just
    // being shown.
    if (FDiario == dd_Facturas || !editando(FTablaCab))
        return;
    // It affects the printed document and not the amounts, so the calculation is kept.
    pon(FTablaCab, S("IMPRISIVA"), !FTablaCab->FieldByName(S("IMPRISIVA"))->AsBoolean());
    if (OnRefresca)
        OnRefresca();
}

void TDiarioPresupuestos_Edit_Cabecera::ConmutaFijado()
{
    if (FDiario == dd_Facturas || !editando(FTablaCab))
        return;
    pon(FTablaCab, S("FIJADO"), !FTablaCab->FieldByName(S("FIJADO"))->AsBoolean());
    // FIJADO has no rule of its own in Engancha, so its last value is noted here.
    FLast.insert(S("FIJADO"), FTablaCab->FieldByName(S("FIJADO"))->AsBoolean());
    // Fixing or freeing the total changes how the amounts are worked out, so the document has to
    // be calculated again.
    marca();
}

} // namespace talvex
