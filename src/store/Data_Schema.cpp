/*
 * Describes the program's tables as plain data: what fields, index tags and calculated columns
 * each has, and how these are written as declaration strings. Tablas() runs construir() on its
 * first call and keeps the result; Tabla() searches that list, and the Def functions and
 * ClavesUnicas read one table from it. Stand-alone tables are filled through Constructor, while
 * the header and line tables of the four journals are cut from two shared field lists by a bit
 * mask. Field order is simply the order of the calls, so moving a call changes the layout. The
 * first call must come after this unit's constants are initialised, so not from a static
 * initialiser elsewhere.
 */
#include "store/Data_Schema.h"

namespace DataSchema {

namespace {

// Cost categories shared by every family, in field order.
const QStringList kCategorias = {"PRP", "PRA", "PER", "ACC", "MIC", "VID", "PAN", "CAJ", "LIB",
                                 "ELA", "COL", "SEI", "SEE", "REC", "MOT", "COO", "COV"};

// Joins the lists in the order given and keeps duplicates. The order matters because the key lists
// built here decide the order of the generated fields.
QStringList concat(std::initializer_list<QStringList> lists)
{
    QStringList r;
    for (const QStringList& l : lists)
        r += l;
    return r;
}

// Builds one table's field list.
class Constructor {
public:
    // Holds a reference to the caller's table and writes straight into it, so there is no final
    // step to hand the result over.
    Constructor(TTabla& t) : T(t) {}
    Constructor& C(const char* n, int w, const char* titulo = "") { return add(n, 'C', w, 0, titulo); }
    // The width w is followed by the decimals d, which default to 0: N("ALTO", 4) is a whole
    // number, N("IVA", 5, 2) has two decimals.
    Constructor& N(const char* n, int w, int d = 0, const char* titulo = "") { return add(n, 'N', w, d, titulo); }
    // L, D, M and B fields are stored with width 0, since DefCampo writes no width for these
    // types.
    Constructor& L(const char* n, const char* titulo = "") { return add(n, 'L', 0, 0, titulo); }
    Constructor& D(const char* n) { return add(n, 'D', 0, 0, ""); }
    Constructor& M(const char* n, const char* titulo = "") { return add(n, 'M', 0, 0, titulo); }
    Constructor& B(const char* n) { return add(n, 'B', 0, 0, ""); }
    // A family "PREFIX" + key (+ suffixes), all of the same numeric type.
    Constructor& Familia(const QString& prefijo, const QStringList& claves, const QStringList& sufijos, int w,
                         int d)
    {
        // Keys vary in the outer loop and suffixes in the inner one, so PTJBEN gives PTJBENUNI1,
        // PTJBENUNI2, PTJBENPRP1 and so on. Swapping the loops would reorder the table's fields.
        // Such names are already 10 characters long, the limit of a DBF field name, so neither
        // prefix nor key has room to grow.
        for (const QString& k : claves)
            for (const QString& s : sufijos)
                T.Campos.push_back({prefijo + k + s, 'N', w, d, {}, false});
        return *this;
    }
    Constructor& Tag(const char* n, const char* e)
    {
        // Unica is left at its default of false, so ClavesUnicas passes over this tag and repeated
        // keys are expected.
        T.Tags.push_back({QString::fromLatin1(n), QString::fromLatin1(e)});
        return *this;
    }
    // A tag whose key is a code: one record each.
    Constructor& TagUnica(const char* n, const char* e)
    {
        // The third value sets Unica, which makes ClavesUnicas report the expression.
        T.Tags.push_back({QString::fromLatin1(n), QString::fromLatin1(e), true});
        return *this;
    }
    Constructor& Calc(const char* n, int size, const char* titulo)
    {
        // Calculated columns go to their own list, so they do not appear in DefsCampos. A size of
        // 0 stands for a floating-point figure, even where the name ends in Str.
        T.Calculados.push_back({QString::fromLatin1(n), size, QString::fromUtf8(titulo)});
        return *this;
    }

private:
    Constructor& add(const char* n, char tipo, int w, int d, const char* titulo)
    {
        // The one place where the single-field methods append. Names are plain ASCII, but titles
        // such as "Código" hold accented letters and must be read as UTF-8.
        T.Campos.push_back({QString::fromLatin1(n), tipo, w, d, QString::fromUtf8(titulo), false});
        return *this;
    }
    // The table must stay at the same address while the Constructor is in use. In construir() the
    // table sits in a vector that may move its elements when it grows, so a Constructor must not
    // be used after the next tabla() call.
    TTabla& T;
};

// Leaves the flags at the defaults of TTabla: Gemela true, AutoCalcFields and ComprobarMemo false.
// Callers switch them afterwards where a table differs.
TTabla nueva(const char* componente, const char* fichero)
{
    TTabla t;
    t.Componente = QString::fromLatin1(componente);
    t.Fichero = QString::fromLatin1(fichero);
    return t;
}

// Index tags of a table with a CODIGO and a NOMBRE field; both must exist. COD is flagged as
// unique, NOM is not, so two records may share a name. With nombreEnMayusculas the name index
// ignores case; Usuarios and Barrotil pass false and index NOMBRE as it is stored.
void masterTags(Constructor& c, bool nombreEnMayusculas = true)
{
    c.TagUnica("COD", "CODIGO").Tag("NOM", nombreEnMayusculas ? "UPPER(NOMBRE)" : "NOMBRE");
}

// Journal headers and lines: one shared layout, each field present in the
// tables whose bit is set.
enum : int { kPre = 1, kPed = 2, kAlb = 4, kFac = 8, kTodas = 15, kPPA = 7 };

// Tablas is a mask of the bits above, not a single table. A field marked kPPA has 1 + 2 + 4 = 7,
// so it is kept for kAlb (7 & 4 = 4) and dropped for kFac (7 & 8 = 0).
struct TCampoDiario {
    TCampo Campo;
    int Tablas;
};

// Collects the fields of all four journals in one common order, each with its mask; Para() then
// extracts one table's share. Titles are left empty, as the methods take none.
class Diario {
public:
    // In every adding method the last argument is the mask. It is an int like the width and
    // decimals before it, so the compiler will not notice swapped arguments.
    void C(const char* n, int w, int m) { add({QString::fromLatin1(n), 'C', w, 0, {}, false}, m); }
    void N(const char* n, int w, int d, int m) { add({QString::fromLatin1(n), 'N', w, d, {}, false}, m); }
    void L(const char* n, int m) { add({QString::fromLatin1(n), 'L', 0, 0, {}, false}, m); }
    void D(const char* n, int m) { add({QString::fromLatin1(n), 'D', 0, 0, {}, false}, m); }
    void M(const char* n, int m) { add({QString::fromLatin1(n), 'M', 0, 0, {}, false}, m); }
    void B(const char* n, int m) { add({QString::fromLatin1(n), 'B', 0, 0, {}, false}, m); }
    void Lista(const QStringList& nombres, char tipo, int w, int d, int m)
    {
        for (const QString& n : nombres)
            add({n, tipo, w, d, {}, false}, m);
    }
    // Uses the same key-then-suffix order as Constructor::Familia, and gives one mask to the whole
    // family.
    void Familia(const QString& prefijo, const QStringList& claves, const QStringList& sufijos, int w, int d, int m)
    {
        for (const QString& k : claves)
            for (const QString& s : sufijos)
                add({prefijo + k + s, 'N', w, d, {}, false}, m);
    }
    // Keeps the order in which the fields were added. The caller passes one table's bit; a
    // combined mask would return the fields present in any of those tables, not in all of them.
    std::vector<TCampo> Para(int bit) const
    {
        std::vector<TCampo> r;
        for (const TCampoDiario& c : FCampos)
            if (c.Tablas & bit)
                r.push_back(c.Campo);
        return r;
    }

private:
    void add(TCampo c, int m) { FCampos.push_back({std::move(c), m}); }
    std::vector<TCampoDiario> FCampos;
};

const QStringList kUnoDos = {"1", "2"};
// Holds one element on purpose: Familia loops over the suffixes, so with an empty list it would
// add no fields at all.
const QStringList kSinSufijo = {""};

// Cost and amount totals of a header (two discount families) or a line (one).
void totales(Diario& j, const QStringList& familiasDto, int m)
{
    // Each family is followed by a field with the bare family name. With 21 cost keys and 22
    // amount keys, a header with two discount families gets 22 + 23 + 2 × 23 + 1 = 92 fields, and
    // a line with one family gets 69.
    j.Familia("TOTCOS", ClavesCoste(), kSinSufijo, 11, 3, m);
    j.N("TOTCOS", 11, 3, m);
    j.Familia("TOTIMP", ClavesImporte(), kSinSufijo, 11, 3, m);
    j.N("TOTIMP", 11, 3, m);
    for (const QString& f : familiasDto) {
        j.Familia(f, ClavesImporte(), kSinSufijo, 11, 3, m);
        // The braces build a one-name list, because f is a QString and N() takes a const char*.
        j.Lista({f}, 'N', 11, 3, m);
    }
    j.N("TOTIMPCDTO", 11, 3, m);
}

// Header fields of the four journals, in stored order. The masks here must agree with the index
// expressions and calculated columns that construir() chooses by journal.
Diario cabeceras()
{
    Diario j;
    j.C("NUMERO", 10, kTodas);
    // Present for kPre alone, which is why that header's index keys add STR(VERSION,2) and the
    // other journals' keys do not. The width of 2 matches the one in the expression.
    j.N("VERSION", 2, 0, kPre);
    j.C("CLIENTE", 9, kTodas);
    j.D("FECHA", kTodas);
    j.D("FECHAPREV", kPre | kPed);
    j.C("LUGARENT", 80, kTodas);
    j.C("FORMAPAGO", 4, kTodas);
    j.C("TIPOIVA", 4, kTodas);
    j.L("ABONO", kAlb | kFac);
    j.N("PTJBENQUE", 1, 0, kPPA);
    // Twenty keys with two suffixes make 40 fields; the PTJDTO family below has one key more and
    // makes 42.
    j.Familia("PTJBEN", ClavesBeneficio(), kUnoDos, 6, 2, kPPA);
    j.N("PTJDTOQUEC", 2, 0, kTodas);
    j.Familia("PTJDTO", ClavesDescuento(), kUnoDos, 6, 2, kTodas);
    j.Lista({"PTJIVA", "PTJREC", "PTJRET"}, 'N', 6, 2, kTodas);
    j.N("DPTPERTIP", 1, 0, kPPA);
    j.L("DPTPERPRO", kPPA);
    j.N("DPTOFETIP", 1, 0, kPPA);
    j.L("DPTOFEPRO", kPPA);
    j.L("DPTPROIMP", kPPA);
    j.N("DPTPTJMED", 6, 2, kPPA);
    j.N("DPTOPTNIV", 1, 0, kPPA);
    j.N("DPTMEDBAR", 4, 0, kPPA);
    j.Lista({"MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC"}, 'N', 1, 0, kPPA);
    j.C("MANOCOPE", 4, kPPA);
    j.Lista({"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"}, 'N', 7, 3, kPPA);
    totales(j, {"TOTDTOO", "TOTDTOV"}, kTodas);
    j.N("TOTIMPCIVA", 11, 3, kTodas);
    j.N("IMPPAGADO", 11, 3, kFac);
    j.L("FIJADO", kPPA);
    j.L("IMPRISIVA", kPPA);
    // Its mask matches the condition in construir() that gives PrioridadStr to the kPre and kPed
    // headers and leaves it out for kAlb.
    j.N("PRIORIDAD", 1, 0, kPre | kPed);
    // Missing from kFac, so construir() must not create the EST tag there: its expression uses
    // ESTADO.
    j.N("ESTADO", 1, 0, kPPA);
    j.L("OKCALC", kPPA);
    j.C("OBSERVAC", 80, kTodas);
    j.C("OBSERVAIMP", 80, kTodas);
    j.M("NOTAS", kTodas);
    j.M("NOTASIMP", kTodas);
    j.B("OPTIMIZCOR", kPPA);
    j.B("OFERTAS", kPPA);
    j.B("PROVEEDCON", kPPA);
    j.C("USUARIO", 8, kTodas);
    return j;
}

// Line fields of the four journals, in stored order. NUMERO, and VERSION for kPre, repeat the
// header's fields with the same widths, and LINEA completes the NUM index key.
Diario lineas()
{
    Diario j;
    j.C("NUMERO", 10, kTodas);
    j.N("VERSION", 2, 0, kPre);
    j.N("LINEA", 4, 0, kTodas);
    j.M("DESCRIPCIO", kTodas);
    j.C("DESCRIPCOP", 200, kTodas);
    // The three VIENEDE fields have different masks: kPed has all three, kAlb lacks VIENEDEVER,
    // kFac has VIENEDENUM alone and kPre has none. The DE tags in construir() are written to
    // match, so a change of mask here needs a change of expression there.
    j.C("VIENEDENUM", 10, kPed | kAlb | kFac);
    j.N("VIENEDEVER", 2, 0, kPed);
    j.N("VIENEDELIN", 4, 0, kPed | kAlb);
    j.N("TIPO", 1, 0, kTodas);
    j.C("REFERENCIA", 20, kTodas);
    j.C("SERIE", 10, kTodas);
    j.C("ESTRUCTU", 15, kPPA);
    j.C("CONCEPCODI", 4, kPPA);
    j.C("CONCEPREAG", 4, kPPA);
    j.N("CONCEPCOST", 11, 4, kPPA);
    j.L("CONCEPFIJA", kPPA);
    j.N("ANCHO", 5, 0, kTodas);
    j.N("ALTO", 5, 0, kTodas);
    j.N("SEPVANO", 5, 0, kPPA);
    j.C("VIDRIO", 13, kTodas);
    j.N("VIDRIOCANT", 1, 0, kPPA);
    j.L("VIDRIOINTE", kPPA);
    j.N("VIDRIOINC", 3, 0, kPPA);
    j.N("PANELINC", 3, 0, kPPA);
    j.Lista({"JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "CALIDAD"}, 'N', 1, 0, kPPA);
    j.L("MICROVENTI", kPPA);
    j.Lista({"ACABPER", "ACABPERI", "ACABPERE", "ACABPERM", "ACABACC", "ACABPAN", "ACABBAR", "ACABLIB"}, 'C', 4,
            0, kTodas);
    j.Lista({"SUBACAPER", "SUBACAPERI", "SUBACAPERE", "SUBACAPERM", "SUBACAACC", "SUBACAPAN", "SUBACABAR",
             "SUBACALIB"},
            'C', 10, 0, kTodas);
    j.Lista({"MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR"}, 'N', 6, 2, kTodas);
    j.Lista({"MANOMSEI", "MANOMSEE", "MANOMREC"}, 'N', 10, 3, kTodas);
    j.Lista({"MANOQSEE", "MANOQREC"}, 'N', 1, 0, kTodas);
    j.C("MANOCOPE", 4, kPPA);
    j.Lista({"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"}, 'N', 7, 3, kPPA);
    j.N("CANTIDAD", 9, 2, kTodas);
    j.N("CANTIDADSE", 9, 2, kPre | kPed);
    j.N("PTJDTOQUEL", 1, 0, kTodas);
    j.Familia("PTJDTO", ClavesDescuento(), kUnoDos, 6, 2, kTodas);
    totales(j, {"TOTDTO"}, kTodas);
    j.L("FIJADO", kPPA);
    j.L("NOCALCULAR", kTodas);
    j.L("OKCALC", kPPA);
    j.M("NOTAS", kTodas);
    j.B("ESTRUCTURA", kTodas);
    j.B("MATERIADDS", kTodas);
    j.B("CONCEPTOS", kTodas);
    j.B("IMG", kTodas);
    return j;
}

// PrioridadStr, when wanted, goes in second place, so the columns after it shift by one. Used for
// the kPre, kPed and kAlb headers; kFac gets a list of its own.
void calcCabecera(Constructor& c, bool prioridad)
{
    c.Calc("ClienteStr", 50, "Cliente");
    if (prioridad)
        c.Calc("PrioridadStr", 3, "Pri");
    c.Calc("EstadoStr", 3, "Est").Calc("OkCalcStr", 1, "Ë").Calc("FijadoStr", 1, "Ï").Calc("SelectedStr", 1, "S");
}

// The name and title of the pending column are parameters because the kPed lines call it
// "Pendientes" with no title, while the others use "PendientesStr" with one. The last three
// columns have size 0 and are therefore figures, not text.
void calcLineas(Constructor& c, const char* pendientes, const char* tituloPendientes)
{
    c.Calc("CantidadStr", 10, "Canti")
        .Calc("OkCalcStr", 1, "O")
        .Calc("FijadoStr", 1, "F")
        .Calc("NoCalcularStr", 1, "N")
        .Calc("TipoStr", 3, "Tip")
        .Calc("SelectedStr", 1, "S")
        .Calc("CantidadSelStr", 0, "Seleccions")
        .Calc(pendientes, 0, tituloPendientes)
        .Calc("ImporteStr", 0, "Importe");
}

// Fields of the settings table. It gets no index tags, so DefsTags and ClavesUnicas return empty
// lists for it.
void configuracion(Constructor& c)
{
    c.C("VERSION", 5).L("USUACTMODI").N("PTJDTODETA", 1).N("PTJDTOQUEC", 2).C("FORMAPAGO", 4).C("TIPOIVA", 4);
    c.N("PTJBENDETA", 1).N("PTJBENQUE", 1);
    c.Familia("PTJBEN", ClavesBeneficio(), kUnoDos, 6, 2);
    c.N("DPTPERTIP", 1).L("DPTPERPRO").N("DPTOFETIP", 1).L("DPTOFEPRO").L("DPTPROIMP");
    c.N("DPTPTJMED", 6, 2).N("DPTOPTEXC", 6, 2).N("DPTOPTEXTO", 6, 2).N("DPTOPTNIV", 1).L("DPTOPTSEP");
    c.N("DPTMEDBAR", 4).N("DPTMEDSIE", 4).N("DPTMEDDES", 4);
    c.N("MANODETA", 1).N("MANOQUE", 1).N("MANOQSEI", 1).N("MANOQSEE", 1).N("MANOQREC", 1).C("MANOCOPE", 4);
    // The names are written out in the array in field order; the loop saves repeating the shared
    // width and decimals.
    for (const char* n : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
        c.N(n, 7, 3);
    c.C("VIDRIO", 13);
    for (const char* n : {"JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "CALIDAD"})
        c.N(n, 1);
    c.L("MICROVENTI").B("PROVEEDCON");
    c.C("EMPPAIS", 3).C("EMPNOMBRE", 40).C("EMPNIF", 15).C("EMPDIR1", 40).C("EMPDIR2", 40).C("EMPPOBLAC", 40);
    c.C("EMPCODPOS", 5).C("EMPPROVIN", 40).C("EMPTFNO1", 15).C("EMPTFNO2", 15).C("EMPFAX", 15);
    c.C("EMPEMAIL", 50).C("EMPPERSCO", 40);
    c.B("EMPLOGO").B("EMPLOGOBN").B("EMPLOGO2").B("EMPLOGO2BN").N("EMPLOGOTAM", 1);
    c.M("MENSPREEXT").L("MENSPREEXL").M("MENSPREINT").L("MENSPREINL").M("MENSPREPRT").L("MENSPREPRL");
    c.M("MENSPEDEXT").L("MENSPEDEXL").M("MENSPEDINT").L("MENSPEDINL").M("MENSPEDPRT").L("MENSPEDPRL");
    c.M("MENSALBEXT").L("MENSALBEXL").M("MENSALBINT").L("MENSALBINL");
    c.M("MENSFACEXT").L("MENSFACEXL");
    c.B("CONFIGURAC").B("DISTVIDPAN");
}

// Customer and supplier address block, shared by both.
void direccion(Constructor& c, bool tituloPais)
{
    // Appends nine fields where it is called, so its place among the caller's other calls fixes
    // their position. The flag changes nothing but the title of PAIS; the stored layout is the
    // same for Proveedo and Clientes.
    c.C("DIRECC1", 40).C("DIRECC2", 40).C("POBLAC", 40).C("PROVIN", 40).C("CODPOS", 5);
    c.C("PAIS", 3, tituloPais ? "Pai" : "").C("TFNO1", 15).C("TFNO2", 15).C("FAX", 15);
}

// Builds the whole catalogue in order: thirty stand-alone tables, then a header and a line table
// for each of the four journals, 38 in all. Each table is filled inside its own block, so that its
// reference and its Constructor are gone before the next table is added.
std::vector<TTabla> construir()
{
    std::vector<TTabla> r;
    // The returned reference is good until the next call, since push_back may move the earlier
    // tables to new memory.
    auto tabla = [&](const char* componente, const char* fichero) -> TTabla& {
        r.push_back(nueva(componente, fichero));
        return r.back();
    };

    {
        TTabla& t = tabla("Configur", "CONFIGUR.DBF");
        Constructor c(t);
        configuracion(c);
    }
    {
        TTabla& t = tabla("KorvaData", "KorvaData.dbf");
        // The one table in the catalogue declared without a read-only twin and data sources.
        t.Gemela = false;
        Constructor c(t);
        for (const char* n : {"PERFI_BASI", "PERFI_UTIL", "PERFI_ACAB", "PERFI_ACCE", "PERFI_PERF", "PERFI_PUNT"})
            c.B(n);
    }
    {
        TTabla& t = tabla("Usuarios", "USUARIOS.DBF");
        Constructor c(t);
        c.C("CODIGO", 8, "Código").C("NOMBRE", 30, "Nombre").C("CLAVE", 8).N("NIVEL", 1, 0, "N");
        c.M("VALORESDEF").M("PERMISOS");
        // The salted password hash; CLAVE keeps only a mark that a password exists.
        t.Campos.push_back({QString::fromLatin1(CampoClaveHash), 'C', 120, 0, {}, true});
        // The added hash field has already been appended, so it comes last in the layout, after
        // the historic fields.
        masterTags(c, false);
        c.Calc("ClaveStr", 3, "Cla");
    }
    {
        TTabla& t = tabla("Paises", "PAISES.DBF");
        t.AutoCalcFields = true;
        Constructor c(t);
        c.C("CODIGO", 3, "Cód").C("NOMBRE", 40, "Descripción");
        masterTags(c);
    }
    {
        TTabla& t = tabla("Ivas", "IVAS.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 30, "Nombre").N("IVA", 5, 2, "Iva").N("REC", 5, 2, "Recgo");
        c.N("RET", 5, 2, "Reten").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Formaspa", "FORMASPA.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 30, "Nombre").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Acabados", "ACABADOS.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 40, "Descripción").L("VARIOS").L("BICOLOR").L("ENPERFILES");
        c.L("ENPERFILEI").L("ENPERFILEM").L("ENACCESORI").L("ENPANELES").C("USUARIO", 8);
        masterTags(c);
        c.Calc("VBStr", 2, "VB");
    }
    {
        TTabla& t = tabla("Series", "SERIES.DBF");
        Constructor c(t);
        c.C("CODIGO", 10, "Código").C("NOMBRE", 40, "Descripción").N("MATERIAL", 1).N("ESTADO", 1);
        c.N("DPTMEDBAR", 4).N("DPTMEDSIE", 4).N("DPTMEDDES", 4).C("PROVEEDOR", 9).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Reagrupa", "REAGRUPA.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 40, "Descripción").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Subutili", "SUBUTILI.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 40, "Descripción").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Operario", "OPERARIO.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 50, "Nombre");
        for (const char* n : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"})
            c.N(n, 7, 3);
        c.C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Concepto", "CONCEPTO.DBF");
        Constructor c(t);
        c.C("CODIGO", 4, "Código").C("NOMBRE", 250, "Descripción").C("REAGRUPAMI", 4);
        c.N("COSTEUNIT", 10, 3, "Coste.unit.").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Proveedo", "PROVEEDO.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 9, "Código").C("CIFNIF", 15, "CIF/NIF").C("NOMBRE", 50, "Nombre").C("SOBNOMBRE", 50);
        direccion(c, false);
        c.C("EMAIL", 50).C("PERSONA", 40).C("TIPOIVA", 4).C("FORMAPAGO", 4).N("PORDTO1", 5, 2).N("PORDTO2", 5, 2);
        c.C("OBSERVAC", 80).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
        // Not flagged as unique, so two suppliers with the same CIFNIF, or with none, are not
        // duplicates by this key. Clientes does the same.
        c.Tag("CIF", "CIFNIF");
    }
    {
        TTabla& t = tabla("Clientes", "CLIENTES.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 9, "Código").C("CIFNIF", 15, "CIF/NIF").C("NOMBRE", 50, "Nombre").C("SOBNOMBRE", 50);
        direccion(c, true);
        c.C("PERSONA", 40).C("EMAILADMIN", 50).C("EMAILGEREN", 50).C("EMAILTECNI", 50).C("TIPOIVA", 4);
        c.C("FORMAPAGO", 4).N("PTJDTOQUEC", 2).N("PTJDTOQUEL", 2);
        c.Familia("PTJDTO", ClavesDescuento(), kUnoDos, 6, 2);
        c.L("VARIOS").C("OBSERVAC", 80).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
        c.Tag("CIF", "CIFNIF");
    }
    {
        TTabla& t = tabla("MateLibr", "MATELIBR.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Descripción").C("PROVEEDOR", 9).C("REAGRUPAMI", 4);
        c.N("MATERIAL", 1).N("UNIDAD", 1).N("MEDBARRA", 5, 2).N("COSTEMMIN", 6, 3).N("COSTEMULX", 5, 3);
        c.N("COSTEMULY", 5, 3).B("IMG").C("OBSERVAC", 50).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("MateLib2", "MATELIB2.DBF");
        Constructor c(t);
        c.C("CODIGO", 13).C("ACABADO", 4, "Acab").N("COSTE", 7, 3).L("HAYDTO");
        // One CODIGO may have several records here, one for each ACABADO, so just the pair is
        // unique. CODIGO is 13 wide and ACABADO 4, which makes a key of 17 characters. The same
        // rule serves Paneles2, Barroti2 and Accesor2.
        c.TagUnica("COD", "CODIGO+ACABADO");
        c.Calc("HAYDTOStr", 1, "D");
    }
    {
        TTabla& t = tabla("Cajones", "CAJONES.DBF");
        t.AutoCalcFields = true;
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Nombre").C("PROVEEDOR", 9).C("REAGRUPAMI", 4);
        c.N("ALTO", 4).N("DISTHUEX", 4).N("COSTEM2", 7, 3).N("COSTEMMIN", 6, 3).N("COSTEMULX", 5, 3);
        c.N("COSTEMULY", 5, 3).C("OBSERVAC", 50).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Paneles", "PANELES.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Nombre").C("PROVEEDOR", 9).C("REAGRUPAMI", 4);
        c.N("ESPESOR", 3).C("OBSERVAC", 50).M("NOTAS").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Paneles2", "PANELES2.DBF");
        Constructor c(t);
        c.C("CODIGO", 13).C("ACABADO", 4, "Acab").N("COSTEM2", 7, 3, "Coste M").N("COSTEMMIN", 6, 3, "M² min");
        c.N("COSTEMULX", 5, 3, "MulAn").N("COSTEMULY", 5, 3, "MulAl");
        c.TagUnica("COD", "CODIGO+ACABADO");
    }
    {
        TTabla& t = tabla("Vidrios", "VIDRIOS.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Vidrio").C("NOMBRE", 50, "Nombre").C("FAMILIA", 13, "Familia").N("ESPESOR", 3);
        c.C("OBSERVAC", 80, "Observaciones").C("ULTUSUARIO", 8).C("ULTCUANDO", 14).B("DATOS");
        masterTags(c);
        // Both keys begin with FAMILIA, so the records of one family stand together, by code in
        // one index and by name without regard to case in the other.
        c.Tag("FAMCOD", "FAMILIA+CODIGO").Tag("FAMNOM", "FAMILIA+UPPER(NOMBRE)");
    }
    {
        TTabla& t = tabla("VidriosFam", "VIDRIOSFAM.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Familia").C("NOMBRE", 50, "Nombre").C("OBSERVAC", 80).C("ULTUSUARIO", 8);
        c.C("ULTCUANDO", 14).B("DATOS");
        masterTags(c);
    }
    {
        TTabla& t = tabla("Barrotil", "BARROTIL.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Nombre").C("PROVEEDOR", 9).C("REAGRUPAMI", 4);
        c.C("OBSERVAC", 50).M("NOTAS").C("USUARIO", 8);
        masterTags(c, false);
    }
    {
        TTabla& t = tabla("Barroti2", "BARROTI2.DBF");
        Constructor c(t);
        c.C("CODIGO", 13).C("ACABADO", 4, "Acab").N("COSTEML", 8, 4, "€/ml").N("COSTECRUZ", 8, 4, "€/cruz");
        c.N("COSTEMLMIN", 5, 3, "Ml.Min").N("COSTEMLMUL", 5, 3, "Ml.Mul");
        c.TagUnica("COD", "CODIGO+ACABADO");
    }
    {
        TTabla& t = tabla("Accesori", "ACCESORI.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 80, "Descripción").C("CODIGONUE", 13, "Código nuevo");
        c.C("CODIGONUEI", 13).N("TIPO", 2).L("MICROVENTI").N("ESTADO", 1).N("UNIDAD", 1).C("PROVEEDOR", 9);
        c.C("REAGRUPAMI", 4, "Reag").C("OFERTPACOD", 13).N("OFERTPAUDS", 4).C("OFERTUDCO1", 13);
        c.N("OFERTUDUD1", 4).C("OFERTUDCO2", 13).N("OFERTUDUD2", 4).B("IMG").C("OBSERVAC", 80).M("NOTAS");
        c.C("USUARIO", 8);
        masterTags(c);
        c.Calc("TipoStr", 15, "Tipo").Calc("UnidadStr", 6, "Unidad");
    }
    {
        TTabla& t = tabla("Accesor2", "ACCESOR2.DBF");
        Constructor c(t);
        c.C("CODIGO", 13).C("ACABADO", 4, "Acab").N("COSTE", 7, 3, "Coste").L("HAYDTO", "D");
        c.TagUnica("COD", "CODIGO+ACABADO");
        c.Calc("HAYDTOStr", 1, "D");
    }
    {
        TTabla& t = tabla("Perfiles", "PERFILES.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 80, "Descripción").C("CODIGONUE", 13, "Código nuevo");
        c.C("SERIE", 10, "Serie").N("ESTADO", 1).L("OK").C("PROVEEDOR", 9).B("DIBBMP").B("DIBDWG").B("DIBINFO");
        c.N("DIBALTO", 6, 1).N("DIBANCHO", 6, 1).C("OBSERVAC", 50).M("NOTAS").N("MATERIAL", 1);
        c.C("REAGRUPAMI", 4, "Reag").C("TABJUNQCOD", 13).N("DPTMEDBAR", 4).N("DPTMEDSIE", 4).N("DPTMEDDES", 4);
        c.N("PESO", 7, 4).C("USUARIO", 8);
        masterTags(c);
        c.Tag("SERCOD", "SERIE+CODIGO");
        c.Calc("OkStr", 1, "Æ");
    }
    {
        TTabla& t = tabla("Tabjunqu", "TABJUNQU.DBF");
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 80, "Descripción").C("ULTUSUARIO", 8).C("ULTCUANDO", 14);
        c.B("DATOS");
        masterTags(c);
    }
    {
        TTabla& t = tabla("Lamas", "LAMAS.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Descripción").B("PARAMETROS").L("ABIERTA").B("IMG");
        c.M("NOTAS").C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Frailero", "FRAILERO.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 13, "Código").C("NOMBRE", 40, "Descripción").B("PARAMETROS").B("IMG").M("NOTAS");
        c.C("USUARIO", 8);
        masterTags(c);
    }
    {
        TTabla& t = tabla("Estructu", "ESTRUCTU.DBF");
        t.ComprobarMemo = true;
        Constructor c(t);
        c.C("CODIGO", 15, "Código").M("DESCRIPCIO", "Descripción").C("DESCRIPCOP", 200, "Descripción");
        c.C("SERIE", 10, "Serie").N("ANCHO", 5).N("ALTO", 5).N("SEPVANO", 5).C("VIDRIO", 13).N("VIDRIOCANT", 1);
        c.L("VIDRIOINTE").N("VIDRIOINC", 3).N("PANELINC", 3);
        for (const char* n : {"JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "CALIDAD"})
            c.N(n, 1);
        c.L("MICROVENTI");
        for (const char* n : {"MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR"})
            c.N(n, 6, 2);
        c.N("MANOMSEI", 10, 3).N("MANOMSEE", 10, 3).N("MANOMREC", 10, 3).N("MANOQSEE", 1).N("MANOQREC", 1);
        c.L("OKCALC").B("ESTRUCTURA").B("CONCEPTOS").B("MATERIADDS").B("IMG").M("NOTAS").C("OBSERVAC", 50);
        c.C("USUARIO", 8);
        // masterTags() does not fit because this table has no NOMBRE field. The description
        // indexes use DESCRIPCOP, a character field of fixed width, and not the memo DESCRIPCIO,
        // which cannot serve as an index key.
        c.TagUnica("COD", "CODIGO").Tag("DES", "UPPER(DESCRIPCOP)").Tag("SERCOD", "SERIE+CODIGO");
        c.Tag("SERDES", "SERIE+UPPER(DESCRIPCOP)");
        c.Calc("OKCALCStr", 1, "!");
    }

    // Both lists are built once and then filtered for each journal in the loop below.
    const Diario cab = cabeceras();
    const Diario lin = lineas();
    struct TDiarioDef {
        const char* Cab;
        const char* FicheroCab;
        const char* Lin;
        const char* FicheroLin;
        int Bit;
    };
    // Each row ties two tables to the bit that selects their fields. The row order is the
    // catalogue order, with each header just before its lines.
    const TDiarioDef diarios[] = {{"Presupue", "PRESUPUE.DBF", "Presupu1", "PRESUPU1.DBF", kPre},
                                  {"Pedidos", "PEDIDOS.DBF", "Pedidos1", "PEDIDOS1.DBF", kPed},
                                  {"Albarane", "ALBARANE.DBF", "Albaran1", "ALBARAN1.DBF", kAlb},
                                  {"Facturas", "FACTURAS.DBF", "Factura1", "FACTURA1.DBF", kFac}};
    for (const TDiarioDef& d : diarios) {
        {
            TTabla& t = tabla(d.Cab, d.FicheroCab);
            t.ComprobarMemo = true;
            // Replaces the whole field vector, so it must come before any field is added through
            // the Constructor; what had been added earlier would be lost.
            t.Campos = cab.Para(d.Bit);
            Constructor c(t);
            // STR pads on the left to a fixed width, so version 3 becomes " 3" and sorts before
            // "12"; without the padding, text order would put 12 before 3.
            const char* clave = d.Bit == kPre ? "NUMERO+STR(VERSION,2)" : "NUMERO";
            const QByteArray k(clave);
            c.Tag("NUM", k.constData());
            // The number key is added at the end so that records with the same client, date or
            // state stay in number order. For kPre the first one reads
            // "CLIENTE+NUMERO+STR(VERSION,2)". DTOS writes a date as year, month, day, so text
            // order is date order. The byte arrays need to live just until Tag() has copied their
            // text.
            const QByteArray cli = "CLIENTE+" + k, fec = "DTOS(FECHA)+" + k, est = "STR(ESTADO,1)+" + k;
            c.Tag("CLI", cli.constData()).Tag("FEC", fec.constData());
            if (d.Bit != kFac)
                c.Tag("EST", est.constData());
            // The invoice header has no PRIORIDAD, ESTADO, OKCALC or FIJADO field, so it does not
            // use calcCabecera() and adds a pending amount column instead.
            if (d.Bit == kFac)
                c.Calc("ClienteStr", 50, "Cliente").Calc("SelectedStr", 1, "").Calc("PendienteStr", 12, "Pendiente");
            else
                calcCabecera(c, d.Bit != kAlb);
        }
        {
            TTabla& t = tabla(d.Lin, d.FicheroLin);
            t.ComprobarMemo = true;
            t.AutoCalcFields = true;
            t.Campos = lin.Para(d.Bit);
            Constructor c(t);
            // The NUM key is the header's key plus the line number padded to 4, which keeps the
            // lines of one document together and in order. The DE key is built from the VIENEDE
            // fields that the journal has. None of these tags is flagged as unique, so
            // ClavesUnicas returns nothing for the journals.
            switch (d.Bit) {
            case kPre:
                c.Tag("NUM", "NUMERO+STR(VERSION,2)+STR(LINEA,4)");
                calcLineas(c, "PendientesStr", "Pendientes");
                break;
            case kPed:
                c.Tag("NUM", "NUMERO+STR(LINEA,4)").Tag("DE", "VIENEDENUM+STR(VIENEDEVER,2)+STR(VIENEDELIN,4)");
                calcLineas(c, "Pendientes", "");
                break;
            case kAlb:
                c.Tag("NUM", "NUMERO+STR(LINEA,4)").Tag("DE", "VIENEDENUM+STR(VIENEDELIN,4)");
                calcLineas(c, "PendientesStr", "Pendientes");
                break;
            // Reached by kFac alone. Its lines have neither OKCALC nor FIJADO, so the two matching
            // columns are left out of this list.
            default:
                c.Tag("NUM", "NUMERO+STR(LINEA,4)").Tag("DE", "VIENEDENUM");
                c.Calc("TipoStr", 3, "Tip")
                    .Calc("CantidadStr", 10, "Canti")
                    .Calc("NoCalcularStr", 1, "N")
                    .Calc("SelectedStr", 1, "")
                    .Calc("CantidadSelStr", 0, "Seleccions")
                    .Calc("PendientesStr", 0, "Pendientes")
                    .Calc("ImporteStr", 0, "Importe");
                break;
            }
        }
    }
    // ComprobarMemo is set by hand and not worked out from the field types: adding an M or B field
    // to a table does not turn it on. The names are compared exactly here, with case, unlike in
    // Tabla().
    for (TTabla& t : r)
        if (t.Componente == QLatin1String("Configur") || t.Componente == QLatin1String("KorvaData") ||
            t.Componente == QLatin1String("Usuarios"))
            t.ComprobarMemo = true;
    return r;
}

} // namespace

const QStringList& ClavesBeneficio()
{
    // 1 + 17 + 2 = 20 keys. Built on the first call and then shared, so the returned reference
    // stays valid. A new key adds two fields to each table that uses the PTJBEN or PTJDTO family.
    static const QStringList k = concat({{"UNI"}, kCategorias, {"DPT", "OFE"}});
    return k;
}

const QStringList& ClavesDescuento()
{
    // The profit keys with NOC at the end, 21 in all; a key added to ClavesBeneficio() appears
    // here too.
    static const QStringList k = concat({ClavesBeneficio(), {"NOC"}});
    return k;
}

const QStringList& ClavesCoste()
{
    // 17 + 4 = 21 keys. DPT and OFE of the percentage lists are not among them; four separate keys
    // stand at the end instead.
    static const QStringList k = concat({kCategorias, {"DPO", "DPV", "OFO", "OFV"}});
    return k;
}

const QStringList& ClavesImporte()
{
    // The cost keys plus NOC, 22 in all, so the amount and discount families have one field more
    // than the cost family.
    static const QStringList k = concat({ClavesCoste(), {"NOC"}});
    return k;
}

const std::vector<TTabla>& Tablas()
{
    // Built once, on the first call, and constant from then on. Pointers and references into it
    // therefore stay valid until the program ends.
    static const std::vector<TTabla> t = construir();
    return t;
}

const TTabla* Tabla(const QString& componente)
{
    // Compares the component name, not the file name: "presupue" finds the table, "PRESUPUE.DBF"
    // gives nullptr. The pointer belongs to the catalogue and must not be deleted.
    for (const TTabla& t : Tablas())
        if (t.Componente.compare(componente, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString DefCampo(const TCampo& campo)
{
    // Pads the name to 10 characters but does not cut a longer one. Width is padded to 3 places
    // and decimals to 2, so TOTIMP gives "TOTIMP    ; N;  11;  3" and a 13-character CODIGO gives
    // "CODIGO    ; C;  13". Other types end after their letter, as in "NOTAS     ; M". Title and
    // Anyadido are not written.
    const QString nombre = campo.Nombre.leftJustified(10, QLatin1Char(' '));
    switch (campo.Tipo) {
    case 'C':
        return QStringLiteral("%1; C; %2").arg(nombre).arg(campo.Ancho, 3);
    case 'N':
        return QStringLiteral("%1; N; %2; %3").arg(nombre).arg(campo.Ancho, 3).arg(campo.Decimales, 2);
    default:
        return QStringLiteral("%1; %2").arg(nombre, QString(QLatin1Char(campo.Tipo)));
    }
}

QString DefTag(const TTag& tag)
{
    // Gives, for example, "NOM; UPPER(NOMBRE)", with no padding of the name. The Unica flag is
    // lost in this form; ClavesUnicas() is the way to obtain it.
    return tag.Nombre + QStringLiteral("; ") + tag.Expresion;
}

QStringList DefsCampos(const TTabla& tabla)
{
    // One string for each stored field, in layout order; calculated columns are left out.
    QStringList r;
    for (const TCampo& c : tabla.Campos)
        r << DefCampo(c);
    return r;
}

QStringList DefsTags(const TTabla& tabla)
{
    QStringList r;
    for (const TTag& t : tabla.Tags)
        r << DefTag(t);
    return r;
}

QStringList ClavesUnicas(const TTabla& tabla)
{
    // Returns expressions, not tag names: Clientes gives just "CODIGO", since its NOM and CIF tags
    // are not flagged, and MateLib2 gives "CODIGO+ACABADO". The list is empty when no tag is
    // flagged.
    QStringList r;
    for (const TTag& t : tabla.Tags)
        if (t.Unica)
            r << t.Expresion;
    return r;
}

} // namespace DataSchema
