/*
 * Turns the columns of a journal record into typed values and back, one call for each column. The
 * reader and the writer both build the column's literal through the same helper, which decides
 * whether a missing column is an error or is passed over. The writer first asks whether the
 * column's group belongs to this save, then hands the value to the table layer. When a text or a
 * figure does not fit, the naming functions turn the column name into the label the user knows, so
 * the message speaks of a box and not of a database field.
 */
#include "documents/Documento_Columnas.h"

#include "documents/Documento_Categorias.h"
#include "foundation/general/General_Typed.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace talvex::DocumentoColumnas {

using namespace GeneralTable;

// Gives the journal's own bit so it can be tested against a column's Tablas mask: orders give 2,
// and 2 & tbPPA (7) is not zero, while invoices give 8 and 8 & 7 is 0. The 0 of an unknown journal
// matches no mask at all.
int Diario_Bit(Datos::TDatosDiario Diario)
{
    switch (Diario) {
    case Datos::dd_Presupuestos: return tbPre;
    case Datos::dd_Pedidos: return tbPed;
    case Datos::dd_Albaranes: return tbAlb;
    case Datos::dd_Facturas: return tbFac;
    default: return 0;
    }
}

QString Literal(const QString& Columna, int Tablas, bool Estricto)
{
    // Both conditions are needed for the bare name. A column with mask 7 gets the optional mark
    // even in a strict load, because some journal lacks it, and a lenient load marks every column.
    if (Estricto && Tablas == tbTodas)
        return Columna;
    return Columna + TablaCampo_MarcaOpcional();
}

db::TField* CampoSiExiste(db::TDataSet* Tabla, const QString& Columna)
{
    // A null table is answered like a missing column, so callers have a single null case to
    // handle.
    return Tabla ? Tabla->FindField(Columna) : nullptr;
}

void LimpiaCampo(db::TField* Campo)
{
    // Takes the result of CampoSiExiste directly; a missing column is simply nothing to clear.
    if (Campo)
        Campo->Clear();
}

void BlobNoGuardado(const QString& Col)
{
    // Told by what the column keeps, as the user knows it.
    static const struct {
        const char* Columna;
        const char* Nombre;
    } kObjetos[] = {{"ESTRUCTURA", "la estructura"},
                    {"CONCEPTOS", "los conceptos"},
                    {"MATERIADDS", "los materiales añadidos"},
                    {"OPTIMIZCOR", "la optimización"},
                    {"OFERTAS", "las ofertas"}};
    // The first match leaves the function by throwing, so the general message after the loop is
    // reached only by a column outside the table. That last throw also keeps the promise that this
    // function does not return.
    for (const auto& o : kObjetos)
        if (Col == QLatin1String(o.Columna))
            throw EMessageAbort(QStringLiteral("No se ha podido guardar ") + QString::fromUtf8(o.Nombre));
    throw EMessageAbort(QStringLiteral("No se ha podido guardar el campo '%1'").arg(Col));
}

// The group is accepted and ignored by the reading methods: a read fills every column, and the
// parameter is there so that one walk over the columns can drive the reader and the writer alike.
void TLector::Texto(const QString& Col, int Tablas, QString& Valor, TGrupo)
{
    Valor = TablaCampo_GetAsString(FTabla, Literal(Col, Tablas, FEstricto), QString());
}

// The only reader whose default comes from the caller. Enum relies on it: the default passes
// through the range function like a stored value does.
void TLector::Entero(const QString& Col, int Tablas, int& Valor, int Defecto, TGrupo)
{
    Valor = TablaCampo_GetAsInteger(FTabla, Literal(Col, Tablas, FEstricto), Defecto);
}

void TLector::Doble(const QString& Col, int Tablas, double& Valor, TGrupo)
{
    Valor = TablaCampo_GetAsFloat(FTabla, Literal(Col, Tablas, FEstricto), 0);
}

void TLector::Logico(const QString& Col, int Tablas, bool& Valor, TGrupo)
{
    Valor = TablaCampo_GetAsBoolean(FTabla, Literal(Col, Tablas, FEstricto), false);
}

void TLector::Fecha(const QString& Col, int Tablas, General::TDateTime& Valor, TGrupo)
{
    Valor = TablaCampo_GetAsDate(FTabla, Literal(Col, Tablas, FEstricto), 0);
}

namespace {

// The figure a total column keeps, in the words of the breakdown ("Coste de
// Conceptos visibles"); empty for any other column.
QString nombreTotal(const QString& Col)
{
    // A column may start with two of these prefixes. When the rest after TOTDTOO or TOTDTOV names
    // no category, the loop goes on and TOTDTO is tried too, with a key that then begins with O or
    // V.
    static const struct {
        const char* Prefijo;
        const char* Nombre;
    } kFamilias[] = {{"TOTCOS", "Coste"},           {"TOTIMP", "Importe"},          {"TOTDTOO", "Descuento oculto"},
                     {"TOTDTOV", "Descuento visible"}, {"TOTDTO", "Descuento"}};
    // This total and the next also begin with TOTIMP, so they are settled before the families,
    // where CDTO or CIVA would be looked up as a category key.
    if (Col == QLatin1String("TOTIMPCDTO"))
        return QStringLiteral("Importe con descuento");
    if (Col == QLatin1String("TOTIMPCIVA"))
        return QStringLiteral("Total con impuestos");
    for (const auto& f : kFamilias) {
        const QLatin1String prefijo(f.Prefijo);
        if (!Col.startsWith(prefijo))
            continue;
        const QString clave = Col.mid(prefijo.size());
        // Nothing after the prefix means the grand total: TOTCOS becomes "Coste total".
        if (clave.isEmpty())
            return QString::fromUtf8(f.Nombre) + QStringLiteral(" total");
        // Walks the categories by number, both ends included, so it depends on the enumeration
        // having no gaps between catPrP and catOfV. Keys are raised to capitals because column
        // names are written that way.
        for (int c = Documento::catPrP; c <= Documento::catOfV; ++c)
            if (Documento::Categoria_Clave(Documento::TCategoria(c)).toUpper() == clave)
                return QString::fromUtf8(f.Nombre) + QStringLiteral(" de ") +
                       Documento::Categoria_Etiqueta(Documento::TCategoria(c));
    }
    return {};
}

// A profit or discount percentage ("PTJDTOUNI1", "PTJBENVID2") as the
// document's percentage boxes show it; empty for any other column.
QString nombrePorcentaje(const QString& Col)
{
    static const struct {
        const char* Prefijo;
        const char* Nombre;
    } kFamilias[] = {{"PTJBEN", "Beneficio"}, {"PTJDTO", "Descuento"}};
    static const struct {
        Documento::TClavePtj Clave;
        const char* Nombre;
    } kSinCategoria[] = {{Documento::ptjDpt, "del despunte"},
                         {Documento::ptjOfe, "de las ofertas"},
                         {Documento::ptjNoC, "de lo no computable"}};
    for (const auto& f : kFamilias) {
        const QLatin1String prefijo(f.Prefijo);
        // The name must be exactly prefix, three-letter key and one digit: PTJDTOUNI1 is 6 + 3 + 1
        // = 10 characters. The length test keeps longer or shorter names from being cut into a
        // false key.
        if (!Col.startsWith(prefijo) || Col.size() != prefijo.size() + 4)
            continue;
        const QString clave = Col.mid(prefijo.size(), 3);
        const QString cual = Col.right(1);
        if (cual != QLatin1String("1") && cual != QLatin1String("2"))
            continue;
        QString nombre = QString::fromUtf8(f.Nombre) + u' ' + cual;
        // UNI stands for no category, so PTJDTOUNI1 is told as "Descuento 1" with nothing after
        // it.
        if (clave == QLatin1String("UNI"))
            return nombre;
        // These keys are tried before the categories because their wording carries its own article
        // and takes no " de ".
        for (const auto& k : kSinCategoria)
            if (Documento::ClavePtj_Clave(k.Clave).toUpper() == clave)
                return nombre + u' ' + QString::fromUtf8(k.Nombre);
        for (int c = Documento::catPrP; c <= Documento::catOfV; ++c)
            if (Documento::Categoria_Clave(Documento::TCategoria(c)).toUpper() == clave)
                return nombre + QStringLiteral(" de ") + Documento::Categoria_Etiqueta(Documento::TCategoria(c));
    }
    return {};
}

// The box or figure a numeric column of a document holds, as its editors
// and breakdowns name it ("Unidades", "Importe total"); empty for a column
// the user never sees.
QString nombreColumna(const QString& Col)
{
    static const struct {
        const char* Columna;
        const char* Nombre;
    } kCajas[] = {
        {"CANTIDAD", "Unidades"},
        {"CANTIDADSE", "Unidades pedidas o servidas"},
        {"CONCEPCOST", "Coste ud.med."},
        {"LINEA", "Línea"},
        {"VERSION", "Versión"},
        {"VIENEDEVER", "Viene de (versión)"},
        {"VIENEDELIN", "Viene de (línea)"},
        {"ANCHO", "Ancho"},
        {"ALTO", "Alto"},
        {"SEPVANO", "Sep.vano"},
        {"VIDRIOINC", "Incremento del vidrio"},
        {"PANELINC", "Incremento del panel"},
        {"MANOHELA", "Horas de elaboración"},
        {"MANOHCOL", "Horas de colocación"},
        {"MANOHSEI", "Horas de sellado int."},
        {"MANOHSEE", "Horas de sellado ext."},
        {"MANOHREC", "Horas de recercado"},
        {"MANOHOTR", "Horas de otros"},
        {"MANOMSEI", "Metros de sellado int."},
        {"MANOMSEE", "Metros de sellado ext."},
        {"MANOMREC", "Metros de recercado"},
        {"MANOCELA", "Mano de obra de fabricación"},
        {"MANOCCOL", "Mano de obra de colocación"},
        {"MANOCSEI", "Mano de obra de sellado int."},
        {"MANOCSEE", "Mano de obra de sellado ext."},
        {"MANOCREC", "Mano de obra de recercado"},
        {"MANOCOTR", "Mano de obra de otros"},
        {"PTJIVA", "IVA"},
        {"PTJREC", "Rec."},
        {"PTJRET", "Ret."},
        {"DPTPTJMED", "Porcentaje del despunte"},
        {"DPTOPTNIV", "Nivel de optimización"},
        {"DPTMEDBAR", "Medida de barra"},
        {"IMPPAGADO", "Pagado"},
    };
    // Exact names go first; only a column not listed here is taken apart by prefix as a total and
    // then as a percentage.
    for (const auto& c : kCajas)
        if (Col == QLatin1String(c.Columna))
            return QString::fromUtf8(c.Nombre);
    if (QString n = nombreTotal(Col); !n.isEmpty())
        return n;
    return nombrePorcentaje(Col);
}

// The box a text column of a document is typed in, as the editors label it
// ("Referen.obra", "Lugar entrega"); empty for a column the user never sees.
QString nombreTexto(const QString& Col)
{
    static const struct {
        const char* Columna;
        const char* Nombre;
    } kCajas[] = {
        {"NUMERO", "Número"},
        {"VIENEDENUM", "Viene de"},
        {"DESCRIPCOP", "Descripción"},
        {"REFERENCIA", "Referen.obra"},
        {"SERIE", "Serie"},
        {"ESTRUCTU", "Estructura"},
        {"CONCEPCODI", "Concepto"},
        {"CONCEPREAG", "Reagrupamiento"},
        {"VIDRIO", "Vidrio"},
        {"MANOCOPE", "Operario"},
        {"CLIENTE", "Cliente"},
        {"LUGARENT", "Lugar entrega"},
        {"FORMAPAGO", "Forma pago"},
        {"TIPOIVA", "Tipo IVA"},
        {"OBSERVAC", "Observaciones"},
        {"OBSERVAIMP", "A imprimir"},
        {"USUARIO", "Usuario"},
    };
    // The line's finishes, and their sub-finishes beside them.
    static const struct {
        const char* Clave;
        const char* Nombre;
    } kAcabados[] = {{"PER", "Ac.perfiles"},   {"PERI", "Perf.intern."}, {"PERE", "Perf.extern"},
                     {"PERM", "Perf.madera"},  {"ACC", "Ac.accesor."},   {"PAN", "Paneles"},
                     {"BAR", "Barrotillos"},   {"LIB", "Mater.libres"}};
    for (const auto& c : kCajas)
        if (Col == QLatin1String(c.Columna))
            return QString::fromUtf8(c.Nombre);
    // Whole names are compared, so PER does not swallow PERI or PERE. ACABPERI gives
    // "Perf.intern." and SUBACAPERI gives "Subacabado de Perf.intern.".
    for (const auto& a : kAcabados) {
        if (Col == QLatin1String("ACAB") + QLatin1String(a.Clave))
            return QString::fromUtf8(a.Nombre);
        if (Col == QLatin1String("SUBACA") + QLatin1String(a.Clave))
            return QStringLiteral("Subacabado de ") + QString::fromUtf8(a.Nombre);
    }
    return {};
}

// Runs a write; a figure that does not fit is told by what it is, not by
// its column.
template <class Escritura>
void nombraLoQueNoCabe(const QString& Col, Escritura&& Escribe)
{
    // Only a message abort that quotes the column between « and » is reworded: «TOTCOS» becomes
    // «Coste total» and the rest of the text stays. Exceptions of other types pass through
    // untouched.
    try {
        Escribe();
    } catch (const EMessageAbort& e) {
        const QString nombre = nombreColumna(Col);
        const QString columna = QStringLiteral("«%1»").arg(Col);
        // Rethrows the original exception when the column has no label or the message does not
        // quote it, so no detail is lost.
        if (nombre.isEmpty() || !e.message().contains(columna))
            throw;
        throw EMessageAbort(QString(e.message()).replace(columna, QStringLiteral("«%1»").arg(nombre)));
    }
}

} // namespace

// Writes go through the strict literal: a column of every table must exist.
// A text longer than its column (one a conversion, a copy or the invoicing
// took from elsewhere) is told by its box, not by the column.
void TEscritor::Texto(const QString& Col, int Tablas, const QString& Valor, TGrupo g)
{
    // In a partial save a column of gNinguno stops here, since 0 & FGrupos is 0; with FGrupos at
    // -1 every column goes on.
    if (!escribe(g))
        return;
    // The length is checked before the write so that the message can name the box and its limit.
    // Columns that are missing, not of string type or without a declared size skip the check, and
    // so does a text column that has no label; the table layer then decides.
    if (const db::TField* f = CampoSiExiste(FTabla, Col);
        f && f->DataType() == db::ftString && f->Size() > 0 && Valor.size() > f->Size())
        if (const QString nombre = nombreTexto(Col); !nombre.isEmpty())
            throw EMessageAbort(General::Motivo_Largo(nombre, f->Size()));
    TablaCampo_SetAsString(FTabla, Literal(Col, Tablas, true), Valor);
}

// The unnamed integer fills the place of the reader's default, which a write has no use for, and
// keeps both signatures callable from the same walk.
void TEscritor::Entero(const QString& Col, int Tablas, int Valor, int, TGrupo g)
{
    if (escribe(g))
        nombraLoQueNoCabe(Col, [&] { TablaCampo_SetAsInteger(FTabla, Literal(Col, Tablas, true), Valor); });
}

void TEscritor::Doble(const QString& Col, int Tablas, double Valor, TGrupo g)
{
    if (escribe(g))
        nombraLoQueNoCabe(Col, [&] { TablaCampo_SetAsFloat(FTabla, Literal(Col, Tablas, true), Valor); });
}

// Booleans and dates are written without the rewording wrapper, so an error from the table layer
// keeps its own text.
void TEscritor::Logico(const QString& Col, int Tablas, bool Valor, TGrupo g)
{
    if (escribe(g))
        TablaCampo_SetAsBoolean(FTabla, Literal(Col, Tablas, true), Valor);
}

void TEscritor::Fecha(const QString& Col, int Tablas, General::TDateTime Valor, TGrupo g)
{
    if (escribe(g))
        TablaCampo_SetAsDate(FTabla, Literal(Col, Tablas, true), Valor);
}

} // namespace talvex::DocumentoColumnas
