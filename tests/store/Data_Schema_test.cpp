// The declared layout against the data dictionary: totals, per-table counts,
// a sample of fields, every index tag.
#include "store/Data_Schema.h"

#include "foundation/tablas/GeneralApollo.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace DataSchema;

namespace {

// Pins the declared database layout against hand-written copies of it, so a changed table, field
// or tag fails here until both sides agree. The constant tables are read in step with Tablas():
// kCatalogo by table position, kTags as one flat run across tables, which makes the declaration
// order part of what is tested. campo() finds single fields for the sample, family and
// historic-form tests. The last two tests turn declarations into strings and compare what
// GeneralApollo's parser reads back. They share constant data alone and can run in any order.
struct TCuenta {
    const char* Componente;
    const char* Fichero;
    int Campos;
};

// The catalogue: order, file names and field counts of the historic layout.
const TCuenta kCatalogo[] = {
    {"Configur", "CONFIGUR.DBF", 120}, {"KorvaData", "KorvaData.dbf", 6}, {"Usuarios", "USUARIOS.DBF", 6},
    {"Paises", "PAISES.DBF", 2},       {"Ivas", "IVAS.DBF", 6},            {"Formaspa", "FORMASPA.DBF", 3},
    {"Acabados", "ACABADOS.DBF", 10},  {"Series", "SERIES.DBF", 10},       {"Reagrupa", "REAGRUPA.DBF", 3},
    {"Subutili", "SUBUTILI.DBF", 3},   {"Operario", "OPERARIO.DBF", 9},    {"Concepto", "CONCEPTO.DBF", 5},
    {"Proveedo", "PROVEEDO.DBF", 22},  {"Clientes", "CLIENTES.DBF", 67},   {"MateLibr", "MATELIBR.DBF", 14},
    {"MateLib2", "MATELIB2.DBF", 4},   {"Cajones", "CAJONES.DBF", 13},     {"Paneles", "PANELES.DBF", 8},
    {"Paneles2", "PANELES2.DBF", 6},   {"Vidrios", "VIDRIOS.DBF", 8},      {"VidriosFam", "VIDRIOSFAM.DBF", 6},
    {"Barrotil", "BARROTIL.DBF", 7},   {"Barroti2", "BARROTI2.DBF", 6},    {"Accesori", "ACCESORI.DBF", 20},
    {"Accesor2", "ACCESOR2.DBF", 4},   {"Perfiles", "PERFILES.DBF", 22},   {"Tabjunqu", "TABJUNQU.DBF", 5},
    {"Lamas", "LAMAS.DBF", 7},         {"Frailero", "FRAILERO.DBF", 6},    {"Estructu", "ESTRUCTU.DBF", 38},
    {"Presupue", "PRESUPUE.DBF", 220}, {"Presupu1", "PRESUPU1.DBF", 184},  {"Pedidos", "PEDIDOS.DBF", 219},
    {"Pedidos1", "PEDIDOS1.DBF", 186}, {"Albarane", "ALBARANE.DBF", 218},  {"Albaran1", "ALBARAN1.DBF", 184},
    {"Facturas", "FACTURAS.DBF", 152}, {"Factura1", "FACTURA1.DBF", 157},
};

// Every tag of every table, in declared order.
const char* const kTags[][3] = {
    {"Usuarios", "COD", "CODIGO"}, {"Usuarios", "NOM", "NOMBRE"},
    {"Paises", "COD", "CODIGO"}, {"Paises", "NOM", "UPPER(NOMBRE)"},
    {"Ivas", "COD", "CODIGO"}, {"Ivas", "NOM", "UPPER(NOMBRE)"},
    {"Formaspa", "COD", "CODIGO"}, {"Formaspa", "NOM", "UPPER(NOMBRE)"},
    {"Acabados", "COD", "CODIGO"}, {"Acabados", "NOM", "UPPER(NOMBRE)"},
    {"Series", "COD", "CODIGO"}, {"Series", "NOM", "UPPER(NOMBRE)"},
    {"Reagrupa", "COD", "CODIGO"}, {"Reagrupa", "NOM", "UPPER(NOMBRE)"},
    {"Subutili", "COD", "CODIGO"}, {"Subutili", "NOM", "UPPER(NOMBRE)"},
    {"Operario", "COD", "CODIGO"}, {"Operario", "NOM", "UPPER(NOMBRE)"},
    {"Concepto", "COD", "CODIGO"}, {"Concepto", "NOM", "UPPER(NOMBRE)"},
    {"Proveedo", "COD", "CODIGO"}, {"Proveedo", "NOM", "UPPER(NOMBRE)"}, {"Proveedo", "CIF", "CIFNIF"},
    {"Clientes", "COD", "CODIGO"}, {"Clientes", "NOM", "UPPER(NOMBRE)"}, {"Clientes", "CIF", "CIFNIF"},
    {"MateLibr", "COD", "CODIGO"}, {"MateLibr", "NOM", "UPPER(NOMBRE)"},
    {"MateLib2", "COD", "CODIGO+ACABADO"},
    {"Cajones", "COD", "CODIGO"}, {"Cajones", "NOM", "UPPER(NOMBRE)"},
    {"Paneles", "COD", "CODIGO"}, {"Paneles", "NOM", "UPPER(NOMBRE)"},
    {"Paneles2", "COD", "CODIGO+ACABADO"},
    {"Vidrios", "COD", "CODIGO"}, {"Vidrios", "NOM", "UPPER(NOMBRE)"}, {"Vidrios", "FAMCOD", "FAMILIA+CODIGO"},
    {"Vidrios", "FAMNOM", "FAMILIA+UPPER(NOMBRE)"},
    {"VidriosFam", "COD", "CODIGO"}, {"VidriosFam", "NOM", "UPPER(NOMBRE)"},
    {"Barrotil", "COD", "CODIGO"}, {"Barrotil", "NOM", "NOMBRE"},
    {"Barroti2", "COD", "CODIGO+ACABADO"},
    {"Accesori", "COD", "CODIGO"}, {"Accesori", "NOM", "UPPER(NOMBRE)"},
    {"Accesor2", "COD", "CODIGO+ACABADO"},
    {"Perfiles", "COD", "CODIGO"}, {"Perfiles", "NOM", "UPPER(NOMBRE)"}, {"Perfiles", "SERCOD", "SERIE+CODIGO"},
    {"Tabjunqu", "COD", "CODIGO"}, {"Tabjunqu", "NOM", "UPPER(NOMBRE)"},
    {"Lamas", "COD", "CODIGO"}, {"Lamas", "NOM", "UPPER(NOMBRE)"},
    {"Frailero", "COD", "CODIGO"}, {"Frailero", "NOM", "UPPER(NOMBRE)"},
    {"Estructu", "COD", "CODIGO"}, {"Estructu", "DES", "UPPER(DESCRIPCOP)"}, {"Estructu", "SERCOD", "SERIE+CODIGO"},
    {"Estructu", "SERDES", "SERIE+UPPER(DESCRIPCOP)"},
    {"Presupue", "NUM", "NUMERO+STR(VERSION,2)"}, {"Presupue", "CLI", "CLIENTE+NUMERO+STR(VERSION,2)"},
    {"Presupue", "FEC", "DTOS(FECHA)+NUMERO+STR(VERSION,2)"}, {"Presupue", "EST", "STR(ESTADO,1)+NUMERO+STR(VERSION,2)"},
    {"Presupu1", "NUM", "NUMERO+STR(VERSION,2)+STR(LINEA,4)"},
    {"Pedidos", "NUM", "NUMERO"}, {"Pedidos", "CLI", "CLIENTE+NUMERO"}, {"Pedidos", "FEC", "DTOS(FECHA)+NUMERO"},
    {"Pedidos", "EST", "STR(ESTADO,1)+NUMERO"},
    {"Pedidos1", "NUM", "NUMERO+STR(LINEA,4)"}, {"Pedidos1", "DE", "VIENEDENUM+STR(VIENEDEVER,2)+STR(VIENEDELIN,4)"},
    {"Albarane", "NUM", "NUMERO"}, {"Albarane", "CLI", "CLIENTE+NUMERO"}, {"Albarane", "FEC", "DTOS(FECHA)+NUMERO"},
    {"Albarane", "EST", "STR(ESTADO,1)+NUMERO"},
    {"Albaran1", "NUM", "NUMERO+STR(LINEA,4)"}, {"Albaran1", "DE", "VIENEDENUM+STR(VIENEDELIN,4)"},
    {"Facturas", "NUM", "NUMERO"}, {"Facturas", "CLI", "CLIENTE+NUMERO"}, {"Facturas", "FEC", "DTOS(FECHA)+NUMERO"},
    {"Factura1", "NUM", "NUMERO+STR(LINEA,4)"}, {"Factura1", "DE", "VIENEDENUM"},
};

// Searches by table and by exact, case-sensitive field name. Null means that the table or the
// field was not found, and posicion then keeps the value the caller gave it; on success it gets
// the zero-based index. The pointer refers into the table's own field list.
const TCampo* campo(const char* tabla, const char* nombre, int* posicion = nullptr)
{
    const TTabla* t = Tabla(QString::fromLatin1(tabla));
    if (!t)
        return nullptr;
    for (size_t i = 0; i < t->Campos.size(); ++i)
        if (t->Campos[i].Nombre == QLatin1String(nombre)) {
            if (posicion)
                *posicion = int(i);
            return &t->Campos[i];
        }
    return nullptr;
}

} // namespace

// Walks both lists with one index: historic fields are counted per table, added ones over the
// whole catalogue.
TEST(DataSchema, CatalogueOrderFilesAndFieldCounts)
{
    const auto& tablas = Tablas();
    // Fatal, because the loop indexes kCatalogo with positions of tablas and would read past its
    // end if the declarations had one table more.
    ASSERT_EQ(tablas.size(), std::size(kCatalogo));
    int campos = 0, anyadidos = 0, tags = 0;
    for (size_t i = 0; i < tablas.size(); ++i) {
        const TTabla& t = tablas[i];
        SCOPED_TRACE(t.Componente.toStdString());
        EXPECT_EQ(t.Componente, QLatin1String(kCatalogo[i].Componente));
        EXPECT_EQ(t.Fichero, QLatin1String(kCatalogo[i].Fichero));
        int propios = 0;
        // The conditional picks which counter to raise. In Usuarios six fields raise propios and
        // one raises anyadidos, so propios still equals the 6 in kCatalogo.
        for (const TCampo& c : t.Campos)
            (c.Anyadido ? anyadidos : propios)++;
        EXPECT_EQ(propios, kCatalogo[i].Campos);
        campos += propios;
        tags += int(t.Tags.size());
        EXPECT_EQ(t.Gemela, t.Componente != QLatin1String("KorvaData"));
    }
    // The sum of the Campos column of kCatalogo. The added field is not in it, so the declarations
    // hold 1967 fields altogether.
    EXPECT_EQ(campos, 1966);
    // Equals the number of rows in kTags; Configur and KorvaData contribute none.
    EXPECT_EQ(tags, 81);
    // The one added field: the password hash of the users table, at its end.
    EXPECT_EQ(anyadidos, 1);
    EXPECT_TRUE(Tabla("Usuarios")->Campos.back().Anyadido);
    EXPECT_EQ(Tabla("Usuarios")->Campos.back().Nombre, QLatin1String(CampoClaveHash));
}

// Compares the tags of all tables, as one sequence, with kTags. A tag inserted in the middle
// shifts the rows after it, so the first failure is the one to look at.
TEST(DataSchema, EveryTagExpression)
{
    int i = 0;
    for (const TTabla& t : Tablas())
        for (const TTag& tag : t.Tags) {
            // Stops before reading past kTags when more tags are declared than listed.
            ASSERT_LT(i, int(std::size(kTags)));
            SCOPED_TRACE(t.Componente.toStdString() + " " + tag.Nombre.toStdString());
            EXPECT_EQ(t.Componente, QLatin1String(kTags[i][0]));
            EXPECT_EQ(tag.Nombre, QLatin1String(kTags[i][1]));
            EXPECT_EQ(tag.Expresion, QLatin1String(kTags[i][2]));
            ++i;
        }
    // Catches the opposite case, a row of kTags with no declared tag left to match it.
    EXPECT_EQ(i, int(std::size(kTags)));
}

// Several samples are the last historic field of their table, such as Presupue.USUARIO at index
// 219 of 220 fields, so an insertion or removal before them shows up as a moved position.
TEST(DataSchema, SampleOfFields)
{
    struct TMuestra {
        const char* Tabla;
        const char* Campo;
        // Zero-based. A 0 means that the position is not checked, except for a field named CODIGO,
        // where it is a real first place.
        int Posicion;
        char Tipo;
        int Ancho, Decimales;
        const char* Titulo;
    };
    const TMuestra muestras[] = {
        {"Paises", "CODIGO", 0, 'C', 3, 0, "Cód"},
        {"Ivas", "RET", 4, 'N', 5, 2, "Reten"},
        {"Clientes", "PTJDTOQUEL", 20, 'N', 2, 0, ""},
        {"Clientes", "PTJDTOUNI1", 21, 'N', 6, 2, ""},
        {"Clientes", "PTJDTONOC2", 62, 'N', 6, 2, ""},
        {"Clientes", "USUARIO", 66, 'C', 8, 0, ""},
        {"Barroti2", "COSTEML", 2, 'N', 8, 4, "€/ml"},
        {"Paneles2", "COSTEMMIN", 3, 'N', 6, 3, "M² min"},
        {"Perfiles", "DIBINFO", 9, 'B', 0, 0, ""},
        {"Perfiles", "PESO", 20, 'N', 7, 4, ""},
        {"Estructu", "DESCRIPCIO", 1, 'M', 0, 0, "Descripción"},
        {"Configur", "PTJBENOFE2", 47, 'N', 6, 2, ""},
        {"Configur", "DISTVIDPAN", 119, 'B', 0, 0, ""},
        {"KorvaData", "PERFI_PUNT", 5, 'B', 0, 0, ""},
        {"Usuarios", "PERMISOS", 5, 'M', 0, 0, ""},
        {"Presupue", "VERSION", 1, 'N', 2, 0, ""},
        {"Presupue", "TOTDTOVNOC", 203, 'N', 11, 3, ""},
        {"Presupue", "USUARIO", 219, 'C', 8, 0, ""},
        {"Pedidos", "FECHAPREV", 3, 'D', 0, 0, ""},
        {"Albarane", "ABONO", 6, 'L', 0, 0, ""},
        {"Albarane", "TOTIMPMOT", 0, 'N', 11, 3, ""},
        {"Facturas", "IMPPAGADO", 146, 'N', 11, 3, ""},
        {"Facturas", "PTJDTOQUEC", 7, 'N', 2, 0, ""},
        {"Presupu1", "LINEA", 2, 'N', 4, 0, ""},
        {"Pedidos1", "VIENEDEVER", 5, 'N', 2, 0, ""},
        {"Pedidos1", "CANTIDADSE", 65, 'N', 9, 2, ""},
        {"Factura1", "TOTDTONOC", 0, 'N', 11, 3, ""},
        {"Factura1", "IMG", 156, 'B', 0, 0, ""},
    };
    for (const TMuestra& m : muestras) {
        SCOPED_TRACE(std::string(m.Tabla) + "." + m.Campo);
        int pos = -1;
        const TCampo* c = campo(m.Tabla, m.Campo, &pos);
        ASSERT_NE(c, nullptr);
        if (m.Posicion > 0 || QLatin1String(m.Campo) == QLatin1String("CODIGO")) {
            EXPECT_EQ(pos, m.Posicion);
        }
        EXPECT_EQ(c->Tipo, m.Tipo);
        EXPECT_EQ(c->Ancho, m.Ancho);
        EXPECT_EQ(c->Decimales, m.Decimales);
        // Titles hold characters such as € and ², so they are decoded as UTF-8; read as Latin-1,
        // the ² would become two characters.
        EXPECT_EQ(c->Titulo, QString::fromUtf8(m.Titulo));
    }
    // Fields a table must not have.
    EXPECT_EQ(campo("Facturas", "PTJBENUNI1"), nullptr);
    EXPECT_EQ(campo("Factura1", "CANTIDADSE"), nullptr);
    EXPECT_EQ(campo("Albaran1", "VIENEDEVER"), nullptr);
    EXPECT_EQ(campo("Pedidos", "VERSION"), nullptr);
}

// Checks the key lists by size and then through the field names built from them, since a key's
// place in its list decides where its fields stand in the table.
TEST(DataSchema, FamiliesFollowTheCategoryKeys)
{
    EXPECT_EQ(ClavesBeneficio().size(), 20);
    EXPECT_EQ(ClavesDescuento().size(), 21);
    EXPECT_EQ(ClavesCoste().size(), 21);
    EXPECT_EQ(ClavesImporte().size(), 22);
    // In the headers: every profit family after PTJBENQUE, in key order, first then second.
    int pos = -1;
    ASSERT_NE(campo("Presupue", "PTJBENQUE", &pos), nullptr);
    const TTabla* t = Tabla("Presupue");
    int i = pos + 1;
    for (const QString& k : ClavesBeneficio())
        for (const char* s : {"1", "2"}) {
            // With PTJBENQUE at pos, the first key takes pos+1 and pos+2, the second pos+3 and
            // pos+4, and the 20 keys fill 40 consecutive fields up to pos+40.
            EXPECT_EQ(t->Campos[size_t(i++)].Nombre, QStringLiteral("PTJBEN") + k + QLatin1String(s));
        }
    // Totals end with the key-less sum.
    ASSERT_NE(campo("Presupu1", "TOTDTOOFV", &pos), nullptr);
    // pos now belongs to TOTDTOOFV in another table. The sum stands two places on, so exactly one
    // field lies between them.
    EXPECT_EQ(Tabla("Presupu1")->Campos[size_t(pos + 2)].Nombre, QLatin1String("TOTDTO"));
}

// Field strings are compared part by part with their source. For tags it is enough that the parser
// accepts them, as EveryTagExpression already covers their text.
TEST(DataSchema, DeclarationStringsAreReadBackByTheTableLayer)
{
    QSet<QString> vistos;
    for (const TTabla& t : Tablas()) {
        const QStringList defs = DefsCampos(t);
        ASSERT_EQ(defs.size(), qsizetype(t.Campos.size()));
        vistos.clear();
        for (size_t i = 0; i < t.Campos.size(); ++i) {
            SCOPED_TRACE(defs[qsizetype(i)].toStdString());
            GeneralApollo::TDefCampo d;
            ASSERT_TRUE(GeneralApollo::Apollo_LeeDefCampo(defs[qsizetype(i)], d));
            EXPECT_EQ(d.Nombre, t.Campos[i].Nombre);
            // The DBF format has room for ten characters in a field name. PTJBENUNI1 uses them
            // all, so a profit key longer than three letters would not fit.
            EXPECT_LE(d.Nombre.size(), 10);
            EXPECT_FALSE(vistos.contains(d.Nombre));
            vistos.insert(d.Nombre);
            // Blob fields are written as memos, so 'B' has to come back as 'M'; the difference is
            // kept in the declaration.
            const char tipo = t.Campos[i].Tipo == 'B' ? 'M' : t.Campos[i].Tipo;
            EXPECT_EQ(d.Tipo, QString(QLatin1Char(tipo)));
            // Date, logical and memo fields have a size fixed by their type, and the samples above
            // declare them with 0, so their width is not compared.
            if (tipo == 'C' || tipo == 'N') {
                EXPECT_EQ(d.Ancho, t.Campos[i].Ancho);
            }
            EXPECT_EQ(d.Decimales, t.Campos[i].Decimales);
        }
        for (const QString& s : DefsTags(t)) {
            GeneralApollo::TDefTag d;
            EXPECT_TRUE(GeneralApollo::Apollo_LeeDefTag(s, d)) << s.toStdString();
        }
    }
    // The exact spelling: name padded to ten characters, width right-aligned to three, decimals to
    // two. A date has no size parts at all.
    EXPECT_EQ(DefCampo({"PTJBENUNI1", 'N', 6, 2, {}, false}), QLatin1String("PTJBENUNI1; N;   6;  2"));
    EXPECT_EQ(DefCampo({"FECHA", 'D', 0, 0, {}, false}), QLatin1String("FECHA     ; D"));
}

// Compares the parsed parts and not the strings, because the same field may be spelled in several
// ways that must all mean the same.
TEST(DataSchema, HistoricDeclarationFormsReadLikeTheGeneratedOnes)
{
    // Forms older declarations were written in: unpadded name, explicit
    // logical length, an empty fourth part.
    const struct {
        const char* Historica;
        const char* Tabla;
        const char* Campo;
    } casos[] = {
        {"TOTIMPMOT; N; 11; 3", "Albarane", "TOTIMPMOT"},
        {"HAYDTO    ; L;  1; 0", "MateLib2", "HAYDTO"},
        {"USUARIO   ; C;  8;  ", "Accesori", "USUARIO"},
        {"USUARIO   ; C;  8;  ", "Lamas", "USUARIO"},
        {"NIVEL     ; N;  1", "Usuarios", "NIVEL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Historica);
        GeneralApollo::TDefCampo historica, generada;
        ASSERT_TRUE(GeneralApollo::Apollo_LeeDefCampo(QString::fromLatin1(c.Historica), historica));
        const TCampo* campoDecl = campo(c.Tabla, c.Campo);
        ASSERT_NE(campoDecl, nullptr);
        ASSERT_TRUE(GeneralApollo::Apollo_LeeDefCampo(DefCampo(*campoDecl), generada));
        EXPECT_EQ(historica.Nombre, generada.Nombre);
        EXPECT_EQ(historica.Tipo, generada.Tipo);
        // HAYDTO spells out a length of 1, so the generated logical declaration has to read back
        // as 1 as well.
        EXPECT_EQ(historica.Ancho, generada.Ancho);
        // NIVEL ends after its width and USUARIO has a blank fourth part; both have to yield the
        // decimals of the generated form.
        EXPECT_EQ(historica.Decimales, generada.Decimales);
    }
}
