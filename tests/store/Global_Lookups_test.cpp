// Lookups by code against small tables in a temporary data folder.
#include "store/Global_Lookups.h"

#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace talvex;
using namespace talvex::Global;

namespace {

using Campos = std::initializer_list<std::pair<const char*, QVariant>>;

// Gives each test its own data module over a temporary folder. The lookups read the global Data
// pointer instead of taking a module as an argument, so the fixture points it at its own module
// and restores the former one afterwards.
class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        D = std::make_unique<TData>(Dir.path());
        Anterior = Data;
        Data = D.get();
        // Only these tables are created and opened here. A test that needs another one has to do
        // both itself, as the test over every chooser does.
        for (GeneralApollo::TApolloTable2* t : {&D->Clientes, &D->Proveedo, &D->Acabados, &D->Series, &D->Perfiles,
                                                &D->Accesori, &D->Lamas, &D->Estructu, &D->Paises, &D->Configur}) {
            t->Crea();
            t->Abre();
        }
    }
    void TearDown() override
    {
        D->CierraTodas();
        Data = Anterior;
        // The installed functions capture local variables of the tests by reference, and those are
        // gone by now. Removing them keeps a later test from calling one, and also brings back the
        // state with no browse form installed.
        for (int i = 0; i < fm_Cuantos; ++i)
            SetAbrirFichero(TFicheroMaestro(i), {});
        SetSeleccionaOpciones({});
        MedidasBarraConfiguracion = {};
    }
    // Adds a record with just the fields given. Lookups search the twin table and not the main
    // one, so the twin is refreshed after Post to let it see the new record. Some tables may have
    // no twin, hence the check.
    static void Alta(GeneralApollo::TApolloTable2& t, Campos campos)
    {
        t.Append();
        for (const auto& [nombre, valor] : campos)
            t.FieldByName(QLatin1String(nombre))->SetAsVariant(valor);
        t.Post();
        if (t.TablaAux())
            t.TablaAux()->Refresh();
    }
    // The folder is declared before the module because members are destroyed in reverse order: the
    // module goes first, while its files still exist.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
};

// Starts from a text of its own, so a code that is not found has to empty the name and not merely
// leave it alone.
QString nombreCliente(const QString& c)
{
    QString n = QStringLiteral("previo");
    Clientes_Nombre(c, n);
    return n;
}

} // namespace

// A lookup must not move the main table, since a form may be showing or editing its current
// record. The main cursor is placed on a known record, and its number is compared after six
// searches.
TEST_F(Lookups, NamesSeekTheTwinAndLeaveTheMainTable)
{
    Alta(D->Clientes, {{"CODIGO", "000000041"}, {"NOMBRE", "Aluminios Pérez"}, {"TFNO1", "911 222 333"},
                       {"EMAILADMIN", "adm@p.es"}, {"CIFNIF", "B12345674"}});
    Alta(D->Clientes, {{"CODIGO", "7"}, {"NOMBRE", "Siete"}});
    D->Clientes.First();
    const int antes = D->Clientes.RecNo();

    EXPECT_EQ(nombreCliente(QStringLiteral("000000041")), QStringLiteral("Aluminios Pérez"));
    EXPECT_EQ(nombreCliente(QStringLiteral("  000000041   ")), QStringLiteral("Aluminios Pérez"));
    EXPECT_EQ(nombreCliente(QStringLiteral("7")), QStringLiteral("Siete"));
    EXPECT_EQ(nombreCliente(QStringLiteral("00000004")), QString()); // a prefix is not the code
    EXPECT_EQ(nombreCliente(QStringLiteral("   ")), QString());
    EXPECT_EQ(nombreCliente(QStringLiteral("999")), QString());
    EXPECT_EQ(D->Clientes.RecNo(), antes);

    QString t;
    Clientes_Telefono(QStringLiteral("000000041"), t);
    EXPECT_EQ(t, QStringLiteral("911.222.333"));
    // This client has no telephone. The variable still holds the previous client's number, so the
    // result has to be cleared.
    Clientes_Telefono(QStringLiteral("7"), t);
    EXPECT_EQ(t, QString());
    Clientes_EmailAdmin(QStringLiteral("000000041"), t);
    EXPECT_EQ(t, QStringLiteral("adm@p.es"));
    Clientes_CifNif(QStringLiteral("000000041"), t);
    EXPECT_EQ(t, QStringLiteral("B12345674"));
    Clientes_CifNif(QStringLiteral("nadie"), t);
    EXPECT_EQ(t, QString());

    // Without a data module or with a closed table nothing is found.
    Data = nullptr;
    // TearDown closes the tables through D and not through Data, so a null pointer here does no
    // harm even if a check fails.
    EXPECT_EQ(nombreCliente(QStringLiteral("7")), QString());
    Data = D.get();
    Paises_Nombre(QStringLiteral("ES"), t);
    EXPECT_EQ(t, QString());
}

TEST_F(Lookups, ACodeNoTableCanHoldFindsNothing)
{
    // The tables and their keys are 8-bit: a character outside Windows-1252
    // would be sought as "?", finding the record that has a "?" in its place.
    Alta(D->Clientes, {{"CODIGO", "?1"}, {"NOMBRE", "Interrogante"}, {"DIRECC1", "Calle"}});
    Alta(D->Acabados, {{"CODIGO", "?X"}, {"NOMBRE", "Raro"}});
    // The bar length is there to expose a false match: if the omega were sought as "?", this
    // profile would answer 6100 instead of -1.
    Alta(D->Perfiles, {{"CODIGO", "P?"}, {"NOMBRE", "Marco"}, {"DPTMEDBAR", 6100}});
    const QString c1 = QString::fromUtf8("\u010C1"), cx = QString::fromUtf8("\u010CX");
    QString n = QStringLiteral("previo"), bloque;
    Clientes_Nombre(c1, n);
    EXPECT_EQ(n, QString());
    Clientes_BloqueDireccion(c1, Datos::dd_Presupuestos, n, bloque, false, false);
    EXPECT_EQ(n, QString());
    EXPECT_EQ(bloque, QString());
    EXPECT_FALSE(Acabados_Existe(cx));
    Acabados_Nombre(cx, n);
    EXPECT_EQ(n, QString());
    Articulo_Nombre(Datos::datePerfil, QString::fromUtf8("P\u03A9"), n);
    EXPECT_EQ(n, QString());
    // The search finds no profile, and the fixture leaves the configured measures empty, so
    // nothing remains to supply a bar and the answer is -1.
    int barra = 0, des = 0, corte = 0;
    Perfil_MedidasBarra(QString::fromUtf8("P\u03A9"), barra, des, corte);
    EXPECT_EQ(barra, -1);
    // The codes as stored are still found.
    Clientes_Nombre(QStringLiteral("?1"), n);
    EXPECT_EQ(n, QStringLiteral("Interrogante"));
    EXPECT_TRUE(Acabados_Existe(QStringLiteral("?X")));
}

// Existence checks ignore blanks at the end, but tables treat an overlong code differently. A
// finish code of more than four characters is refused: cutting "AL   X" to four would leave "AL"
// and match the wrong record. A slat code is cut to its thirteen characters and then sought.
TEST_F(Lookups, ExistenceChecksAndFields)
{
    Alta(D->Acabados, {{"CODIGO", "AL"}, {"NOMBRE", "Aluminio"}});
    Alta(D->Series, {{"CODIGO", "S70"}, {"NOMBRE", "Serie 70"}, {"MATERIAL", 4}, {"PROVEEDOR", "000000003"}});
    Alta(D->Series, {{"CODIGO", "S99"}, {"NOMBRE", "Rara"}, {"MATERIAL", 9}});
    Alta(D->Accesori, {{"CODIGO", "ACC1"}, {"NOMBRE", "Bisagra"}, {"ESTADO", 2}, {"UNIDAD", 7}, {"MICROVENTI", true}});
    Alta(D->Lamas, {{"CODIGO", "LAMA123456789"}, {"NOMBRE", "Lama larga"}});

    EXPECT_TRUE(Acabados_Existe(QStringLiteral("AL")));
    EXPECT_TRUE(Acabados_Existe(QStringLiteral("AL  ")));
    EXPECT_FALSE(Acabados_Existe(QStringLiteral("AL   X")));
    EXPECT_FALSE(Acabados_Existe(QStringLiteral("")));
    EXPECT_FALSE(Acabados_Existe(QStringLiteral("ALUMI"))); // longer than 4
    EXPECT_TRUE(Lamas_Existe(QStringLiteral("LAMA123456789XYZ"))); // cut to 13
    EXPECT_TRUE(Accesori_ExisteCodigo(QStringLiteral("ACC1")));

    QString n;
    Acabados_Nombre(QStringLiteral("AL"), n);
    EXPECT_EQ(n, QStringLiteral("Aluminio"));
    Series_Nombre(QStringLiteral("S70"), n);
    EXPECT_EQ(n, QStringLiteral("Serie 70"));
    Lamas_Nombre(QStringLiteral("LAMA123456789"), n);
    EXPECT_EQ(n, QStringLiteral("Lama larga"));

    EXPECT_EQ(Series_Material(QStringLiteral("S70")), Datos::dpmPVC);
    // A stored number outside the enumeration is reported as unknown, just like a missing record,
    // so callers never receive a value they have no case for. The unit 7 below goes the same way.
    EXPECT_EQ(Series_Material(QStringLiteral("S99")), Datos::dpmUnknow);
    EXPECT_EQ(Series_Material(QStringLiteral("NO")), Datos::dpmUnknow);
    Series_Proveedor(QStringLiteral("S70"), n);
    EXPECT_EQ(n, QStringLiteral("000000003"));
    EXPECT_EQ(Accesori_Estado(QStringLiteral("ACC1")), Datos::daeSinStock);
    EXPECT_EQ(Accesori_Unidad(QStringLiteral("ACC1")), Datos::dauUnknow);
    EXPECT_TRUE(Accesori_MicroVenti(QStringLiteral("ACC1")));
    // A code that is not found reads as false, the same answer as a record without the mark.
    EXPECT_FALSE(Accesori_MicroVenti(QStringLiteral("ACC2")));
}

// Codes are text, so their order is not that of the numbers: "9" sorts after "41". The next code
// comes from the highest value among the numeric ones, plus one, padded to nine digits. Codes such
// as "ZETA" do not count, and an empty table starts at 1.
TEST_F(Lookups, NextCodeTakesTheHighestNumericCode)
{
    QString c;
    ASSERT_TRUE(Clientes_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000001"));
    Alta(D->Clientes, {{"CODIGO", "41"}, {"NOMBRE", "a"}});
    Alta(D->Clientes, {{"CODIGO", "9"}, {"NOMBRE", "b"}});   // sorts after "41", smaller
    Alta(D->Clientes, {{"CODIGO", "ZETA"}, {"NOMBRE", "c"}}); // not a number
    ASSERT_TRUE(Clientes_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000042"));
    // Read from the end of the code order: the shorter codes after the
    // nine-digit ones are still weighed.
    Alta(D->Clientes, {{"CODIGO", "000000030"}, {"NOMBRE", "d"}});
    ASSERT_TRUE(Clientes_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000042"));
    Alta(D->Clientes, {{"CODIGO", "000000050"}, {"NOMBRE", "e"}});
    ASSERT_TRUE(Clientes_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000051"));

    // With no numeric code in the table the count starts at 1, the same as in an empty one.
    Alta(D->Proveedo, {{"CODIGO", "ABC"}, {"NOMBRE", "x"}});
    ASSERT_TRUE(Proveedo_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000001"));
    // The highest code taken: the lowest free nine-digit code instead, never
    // asterisks nor a refusal of every later add.
    Alta(D->Proveedo, {{"CODIGO", "999999999"}, {"NOMBRE", "y"}});
    ASSERT_TRUE(Proveedo_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000001"));
    for (const char* codigo : {"000000001", "000000002", "3", "000000004"})
        Alta(D->Proveedo, {{"CODIGO", codigo}, {"NOMBRE", "z"}});
    ASSERT_TRUE(Proveedo_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000003"));   // "3" is not a nine-digit code
    // Once the gap at 3 is filled, 1 to 4 are all taken and the search goes on to 5.
    Alta(D->Proveedo, {{"CODIGO", "000000003"}, {"NOMBRE", "z"}});
    ASSERT_TRUE(Proveedo_CodigoSiguiente(c));
    EXPECT_EQ(c, QStringLiteral("000000005"));
}

// The bar length is both input and output: a positive value from the caller is kept, and anything
// else is looked for in the profile, then in its series, then in the configuration. Trim and saw
// cut are outputs only, so what the caller had in them is lost.
TEST_F(Lookups, BarMeasuresFallBackFromProfileToSeriesToConfiguration)
{
    Alta(D->Series, {{"CODIGO", "S1"}, {"DPTMEDBAR", 6500}});
    Alta(D->Series, {{"CODIGO", "S2"}, {"DPTMEDBAR", 6000}, {"DPTMEDDES", 15}, {"DPTMEDSIE", 4}});
    Alta(D->Perfiles, {{"CODIGO", "P0"}, {"SERIE", "S1"}});
    // The series has its own trim of 15 and cut of 4, but this profile has a cut of 3. One measure
    // above zero is enough for its trim of 0 to count as a real value, so the result is 0 and 3
    // and not 15 and 4.
    Alta(D->Perfiles, {{"CODIGO", "P1"}, {"SERIE", "S2"}, {"DPTMEDDES", 0}, {"DPTMEDSIE", 3}});
    // The configuration holds decimals and the results are whole millimetres, rounded to the
    // nearest: 5800.4 gives 5800 and 10.6 gives 11.
    MedidasBarraConfiguracion = {5800.4, 10.6, 5};

    struct Caso {
        const char* perfil;
        int barraPrevia, barra, descabezado, corte;
    };
    for (const Caso& c : {Caso{"P0", 0, 6500, 11, 5},     // all 0: series bar, configuration trim and saw
                          Caso{"P0", 7000, 7000, 11, 5},  // a preset bar is kept
                          Caso{"P1", -5, 6000, 0, 3},     // profile's trim 0 counts
                          Caso{"NADA", 0, 5800, 11, 5}}) { // unknown profile: configuration
        int barra = c.barraPrevia, des = 99, corte = 99;
        Perfil_MedidasBarra(QString::fromLatin1(c.perfil), barra, des, corte);
        EXPECT_EQ(barra, c.barra) << c.perfil;
        EXPECT_EQ(des, c.descabezado) << c.perfil;
        EXPECT_EQ(corte, c.corte) << c.perfil;
    }
    // With no measure in any of the three places each result is -1, which a caller can tell apart
    // from a real trim of 0.
    MedidasBarraConfiguracion = {};
    int barra = 0, des = 0, corte = 0;
    Perfil_MedidasBarra(QStringLiteral("NADA"), barra, des, corte);
    EXPECT_EQ(barra, -1);
    EXPECT_EQ(des, -1);
    EXPECT_EQ(corte, -1);
}

TEST_F(Lookups, ArticleNameByKind)
{
    Alta(D->Perfiles, {{"CODIGO", "P1"}, {"NOMBRE", "Marco"}});
    // The two descriptions differ on purpose: a structure takes its name from DESCRIPCIO, and
    // reading DESCRIPCOP would give "No".
    Alta(D->Estructu, {{"CODIGO", "EST1"}, {"DESCRIPCOP", "No"}, {"DESCRIPCIO", "Ventana de dos hojas"}});
    QString n;
    Articulo_Nombre(Datos::datePerfil, QStringLiteral("P1"), n);
    EXPECT_EQ(n, QStringLiteral("Marco"));
    Articulo_Nombre(Datos::dateEstructura, QStringLiteral("EST1"), n);
    EXPECT_EQ(n, QStringLiteral("Ventana de dos hojas"));
    // The short kind is trimmed and may be in small letters. One that is unknown or empty clears
    // the name, although the code itself exists in a table.
    Articulo_NombreDeSigla(QStringLiteral(" per "), QStringLiteral("P1"), n);
    EXPECT_EQ(n, QStringLiteral("Marco"));
    Articulo_NombreDeSigla(QStringLiteral("XYZ"), QStringLiteral("P1"), n);
    EXPECT_EQ(n, QString());
    Articulo_NombreDeSigla(QString(), QStringLiteral("P1"), n);
    EXPECT_EQ(n, QString());
    // A kind outside the enumeration is accepted as an argument and simply has no table, so the
    // name comes back empty.
    Articulo_Nombre(Datos::TDatosArticulo_TipoExtendido(40), QStringLiteral("P1"), n);
    EXPECT_EQ(n, QString());
}

// Choosing a record is left to a function installed for each master file. The chooser places the
// table on the code typed, calls that function, and on true copies the code of the current record
// into the text. On false or a silent abort the text stays as the user wrote it.
TEST_F(Lookups, ChoosersGoThroughTheInstalledOpener)
{
    Alta(D->Clientes, {{"CODIGO", "000000001"}, {"NOMBRE", "Uno"}});
    Alta(D->Clientes, {{"CODIGO", "000000002"}, {"NOMBRE", "Dos"}});

    QString texto = QStringLiteral("000000002");
    // With no function installed the answer is false, even though the code exists. A null text is
    // accepted as well.
    EXPECT_FALSE(Clientes_Selecciona(&texto)); // no browse form installed
    EXPECT_FALSE(Clientes_Selecciona(nullptr));

    QString codigoAlAbrir;
    General::TTableEditMode modo = General::tem_Show;
    // Stands in for the browse form. It notes the mode and the record it was opened on, then moves
    // the cursor, which is how the chooser learns what was picked.
    SetAbrirFichero(fm_Clientes, [&](General::TTableEditMode m) {
        modo = m;
        codigoAlAbrir = D->Clientes.FieldByName(QStringLiteral("CODIGO"))->AsString();
        D->Clientes.First(); // the user picks the first record
        return true;
    });
    EXPECT_TRUE(Clientes_Selecciona(&texto));
    EXPECT_EQ(modo, General::tem_SelectOne);
    // The browse opens on the record typed and not at the top, even though the table was not there
    // before. The stored code is trimmed for the comparison because it may carry blanks.
    EXPECT_EQ(codigoAlAbrir.trimmed(), QStringLiteral("000000002"));
    EXPECT_EQ(texto, QStringLiteral("000000001"));

    SetAbrirFichero(fm_Clientes, [](General::TTableEditMode) { return false; });
    texto = QStringLiteral("lo escrito");
    EXPECT_FALSE(Clientes_Selecciona(&texto));
    EXPECT_EQ(texto, QStringLiteral("lo escrito"));

    SetAbrirFichero(fm_Clientes, [](General::TTableEditMode) -> bool { throw EAbort(); });
    EXPECT_FALSE(Clientes_Selecciona(&texto));
    EXPECT_EQ(texto, QStringLiteral("lo escrito"));
}

// Every chooser of a master: a code typed in small letters is the stored
// code in capitals, taken without opening the browse; a code in small
// letters that is stored as it is typed is found by its own key first.
TEST_F(Lookups, ACodeTypedInSmallLettersIsTheStoredCode)
{
    // Each row joins a table, its chooser and the file whose browse it opens. A chooser tied to
    // the wrong table or to another file's browse would fail in its own row, and the trace names
    // the table.
    const struct {
        GeneralApollo::TApolloTable2 TData::*Tabla;
        bool (*Selecciona)(QString*);
        TFicheroMaestro Fichero;
    } choosers[] = {
        {&TData::Usuarios, &Usuarios_Selecciona, fm_Usuarios},
        {&TData::Ivas, &Ivas_Selecciona, fm_TiposIva},
        {&TData::Formaspa, &Formaspa_Selecciona, fm_FormasPago},
        {&TData::Acabados, &Acabados_Selecciona, fm_Acabados},
        {&TData::Series, &Series_Selecciona, fm_Series},
        {&TData::Reagrupa, &Reagrupa_Selecciona, fm_Reagrupamientos},
        {&TData::Subutili, &Subutili_Selecciona, fm_Subutilizaciones},
        {&TData::Operario, &Operario_Selecciona, fm_Operarios},
        {&TData::Concepto, &Concepto_Selecciona, fm_Conceptos},
        {&TData::Proveedo, &Proveedo_Selecciona, fm_Proveedores},
        {&TData::Clientes, &Clientes_Selecciona, fm_Clientes},
        {&TData::Cajones, &Cajones_Selecciona, fm_Cajones},
        {&TData::Vidrios, &Vidrios_Selecciona, fm_Vidrios},
        {&TData::VidriosFam, &VidriosFam_Selecciona, fm_VidriosFam},
        {&TData::Accesori, &Accesori_Selecciona, fm_Accesorios},
        {&TData::Perfiles, &Perfiles_Selecciona, fm_Perfiles},
        {&TData::Tabjunqu, &Tabjunqu_Selecciona, fm_TablasJunquillos},
        {&TData::Estructu, &Estructu_Selecciona, fm_Estructuras},
        {&TData::Paneles, &Paneles_Selecciona, fm_Paneles},
        {&TData::Barrotil, &Barrotil_Selecciona, fm_Barrotillos},
        {&TData::Lamas, &Lamas_Selecciona, fm_Lamas},
        {&TData::Frailero, &Frailero_Selecciona, fm_Fraileros},
        {&TData::MateLibr, &MateLibr_Selecciona, fm_MaterialesLibres},
    };
    for (const auto& c : choosers) {
        // The pointer to member needs a plain pointer on its left, hence the get().
        GeneralApollo::TApolloTable2& t = D.get()->*c.Tabla;
        SCOPED_TRACE(t.TableName().toStdString());
        // SetUp has already opened some of these tables; creating one again would fail or discard
        // it, so only the closed ones are prepared.
        if (!t.Active()) {
            t.Crea();
            t.Abre();
        }
        Alta(t, {{"CODIGO", "G2"}});
        Alta(t, {{"CODIGO", "x1"}});   // an older code kept as it was typed
        int abiertas = 0;
        // Counts how often the browse opens and always declines, so a true answer can only come
        // from the code itself.
        SetAbrirFichero(c.Fichero, [&](General::TTableEditMode) {
            ++abiertas;
            return false;
        });
        // Blanks are removed first. "g2" is not stored as typed but "G2" is, so the chooser
        // answers true and rewrites the text with the stored code.
        QString texto = QStringLiteral(" g2 ");
        EXPECT_TRUE(c.Selecciona(&texto));
        EXPECT_EQ(texto, QStringLiteral("G2"));
        // Stored in small letters: not the capitals' record, the browse as before.
        texto = QStringLiteral("x1");
        EXPECT_FALSE(c.Selecciona(&texto));
        EXPECT_EQ(texto, QStringLiteral("x1"));
        // Neither way: the browse, as before.
        texto = QStringLiteral("zz");
        EXPECT_FALSE(c.Selecciona(&texto));
        // The two openings belong to "x1" and "zz", which proves that " g2 " was settled without
        // the browse.
        EXPECT_EQ(abiertas, 2);
    }
}

TEST_F(Lookups, MultipleChoiceOfFinishes)
{
    // The list starts with an entry to show that it is emptied even when there is nothing to
    // choose. The installed function would accept, so the false answer means it was not consulted.
    QStringList codigos{QStringLiteral("x")};
    SetSeleccionaOpciones([](const QString&, const QStringList&, QList<bool>&) { return true; });
    EXPECT_FALSE(Acabados_SeleccionaVarios(codigos, true)); // empty table: nothing shown
    EXPECT_TRUE(codigos.isEmpty());

    // The records are added out of code order, so the list can only come out as AL, BL, RAL if the
    // function sorts by code itself.
    Alta(D->Acabados, {{"CODIGO", "RAL"}, {"NOMBRE", "Lacado"}});
    Alta(D->Acabados, {{"CODIGO", "AL"}, {"NOMBRE", "Aluminio anodizado en su color natural"}});
    Alta(D->Acabados, {{"CODIGO", "BL"}, {"NOMBRE", "Blanco"}});
    // The table is left on its last record with no index selected. Building the list needs another
    // order and a walk through the records, and the checks further down require both the index and
    // the record to be put back.
    D->Acabados.SetIndexName(QString());
    D->Acabados.Last();
    const int registro = D->Acabados.RecNo();

    QString titulo;
    QStringList vistas;
    QList<bool> marcasIniciales;
    // The marks arrive with the first row already set, and the function changes them in place.
    // Adding the third row therefore selects AL and RAL.
    SetSeleccionaOpciones([&](const QString& t, const QStringList& o, QList<bool>& s) {
        titulo = t;
        vistas = o;
        marcasIniciales = s;
        s[2] = true; // also "RAL"
        return true;
    });
    ASSERT_TRUE(Acabados_SeleccionaVarios(codigos, true));
    EXPECT_EQ(titulo, QStringLiteral("Selecione los acabados"));
    ASSERT_EQ(vistas.size(), 3);
    // A row is the code padded to four characters, a blank, and at most thirty characters of the
    // name: 4+1+30=35. The word "natural" falls beyond that limit.
    EXPECT_EQ(vistas[0], QStringLiteral("AL   Aluminio anodizado en su color"));
    EXPECT_EQ(vistas[0].size(), 35);
    EXPECT_EQ(marcasIniciales, (QList<bool>{true, false, false}));
    // The codes come back padded to the four characters of the field, so a caller comparing them
    // with trimmed codes has to allow for the blanks.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("AL  "), QStringLiteral("RAL ")}));
    EXPECT_EQ(D->Acabados.RecNo(), registro);
    EXPECT_EQ(D->Acabados.IndexName(), QString());

    // Marks every row and then cancels. The marks must be ignored, and the two codes left by the
    // earlier choice must be cleared too.
    SetSeleccionaOpciones([](const QString&, const QStringList&, QList<bool>& s) {
        s.fill(true);
        return false;
    });
    EXPECT_FALSE(Acabados_SeleccionaVarios(codigos, true));
    EXPECT_TRUE(codigos.isEmpty());
    EXPECT_EQ(D->Acabados.RecNo(), registro);
}

// Errors raised while choosing do not reach the caller. They are passed to the reporter, and the
// chooser answers false as if the user had cancelled. Only the silent abort skips the report, so
// the message count tells the two apart.
TEST_F(Lookups, AnErrorWhileChoosingIsShownAndChoosesNothing)
{
    Alta(D->Acabados, {{"CODIGO", "AL"}, {"NOMBRE", "Aluminio"}});
    Alta(D->Acabados, {{"CODIGO", "BL"}, {"NOMBRE", "Blanco"}});
    Alta(D->Clientes, {{"CODIGO", "000000001"}, {"NOMBRE", "Uno"}});
    D->Acabados.SetIndexName(QString());
    D->Acabados.First();
    const int registro = D->Acabados.RecNo();
    const auto visto = std::make_shared<RecordingReporter>();
    // The reporter is shared by the whole program. The former one is kept and set again at the
    // end, so later tests do not write into this recorder.
    const auto anterior = Guard::setReporter(visto);

    // The list dialog's own error (the foundation's parameter error) reaches
    // the user; the finishes table is put back and nothing is chosen.
    SetSeleccionaOpciones([](const QString&, const QStringList&, QList<bool>&) -> bool {
        throw EParamError(QStringLiteral("DlgSelectOptionsList_Show"), QStringLiteral("length(Options)=0"));
    });
    QStringList codigos{QStringLiteral("x")};
    EXPECT_FALSE(Acabados_SeleccionaVarios(codigos, true));
    EXPECT_TRUE(codigos.isEmpty());
    // The error is thrown while the table may stand elsewhere and in code order, so its place and
    // index must be restored on this way out as well as on a normal return.
    EXPECT_EQ(D->Acabados.RecNo(), registro);
    EXPECT_EQ(D->Acabados.IndexName(), QString());
    ASSERT_EQ(visto->messages.size(), 1);
    EXPECT_TRUE(visto->messages[0].contains(QStringLiteral("DlgSelectOptionsList_Show")));

    // A browse form that fails to open says why; the edit keeps its text.
    SetAbrirFichero(fm_Clientes, [](General::TTableEditMode) -> bool {
        throw EMessageAbort(QStringLiteral("No se puede abrir el fichero de clientes"));
    });
    QString texto = QStringLiteral("lo escrito");
    EXPECT_FALSE(Clientes_Selecciona(&texto));
    EXPECT_EQ(texto, QStringLiteral("lo escrito"));
    ASSERT_EQ(visto->messages.size(), 2);
    EXPECT_EQ(visto->messages[1], QStringLiteral("No se puede abrir el fichero de clientes"));

    // A silent abort (the user gave up, a permission checked silently) stays silent.
    SetAbrirFichero(fm_Clientes, [](General::TTableEditMode) -> bool { throw EAbort(); });
    // The count stays at two: the abort cancels the choice without adding a message.
    EXPECT_FALSE(Clientes_Selecciona(&texto));
    EXPECT_EQ(visto->messages.size(), 2);
    Guard::setReporter(anterior);
}

// Only addresses are compared, so these tables need not be open. Each journal has header and line
// tables, twins of both, and a data source for each. An unknown journal, or a number outside the
// enumeration, gives a null pointer that callers must check before using it.
TEST_F(Lookups, JournalTablesByKind)
{
    EXPECT_EQ(Diario_TablaCabecera(Datos::dd_Presupuestos), &D->Presupue);
    EXPECT_EQ(Diario_TablaLineas(Datos::dd_Pedidos), &D->Pedidos1);
    EXPECT_EQ(Diario_TablaCabeceraAux(Datos::dd_Albaranes), &D->AlbaraneAUX);
    EXPECT_EQ(Diario_TablaLineasAux(Datos::dd_Facturas), &D->Factura1AUX);
    EXPECT_EQ(Diario_DataSourceCabecera(Datos::dd_Facturas), &D->FacturasDS);
    EXPECT_EQ(Diario_DataSourceLineas(Datos::dd_Presupuestos), &D->Presupu1DS);
    EXPECT_EQ(Diario_TablaCabecera(Datos::dd_Unknow), nullptr);
    EXPECT_EQ(Diario_TablaLineas(Datos::TDatosDiario(5)), nullptr);
}

TEST_F(Lookups, AddressBlocksFromTheRecords)
{
    // The postal code, town and tax id are complete here, so each line of the block can appear.
    // There is no fax, and the telephone line must then end after the number.
    Alta(D->Clientes, {{"CODIGO", "1"}, {"NOMBRE", "Cliente Uno"}, {"DIRECC1", "Calle 1"}, {"POBLAC", "Lugo"},
                       {"CODPOS", "27001"}, {"PROVIN", "LUGO"}, {"PAIS", "ES"}, {"CIFNIF", "12345678Z"},
                       {"EMAILADMIN", "c@u.es"}, {"TFNO1", "982111222"}, {"PERSONA", "Eva"}});
    // A foreign supplier without town, postal code or telephone: those lines are left out, not
    // printed blank, and the tax id takes the neutral label.
    Alta(D->Proveedo, {{"CODIGO", "2"}, {"NOMBRE", "Perfiles SA"}, {"DIRECC1", "Pol. 3"}, {"PAIS", "FR"},
                       {"CIFNIF", "FR999"}, {"EMAIL", "p@s.fr"}});
    // Both telephones and a fax are filled in, and the expected blocks show the two telephones
    // only.
    Alta(D->Configur, {{"EMPNOMBRE", "Mi Taller"}, {"EMPDIR1", "Av. 5"}, {"EMPPAIS", "ES"}, {"EMPNIF", "B12345674"},
                       {"EMPTFNO1", "911222333"}, {"EMPTFNO2", "600111222"}, {"EMPFAX", "911222334"}});
    QString nombre, bloque;
    Clientes_BloqueDireccion(QStringLiteral("1"), Datos::dd_Facturas, nombre, bloque, false, false);
    EXPECT_EQ(nombre, QStringLiteral("Cliente Uno"));
    EXPECT_EQ(bloque, QStringLiteral("Calle 1\r\nLugo\r\n27001 - LUGO\r\nNIF: 12345678Z\r\n"));
    Clientes_BloqueDireccion(QStringLiteral("1"), Datos::dd_Presupuestos, nombre, bloque, false, false);
    EXPECT_EQ(bloque, QStringLiteral("Calle 1\r\nLugo\r\n27001 - LUGO\r\nEmail: c@u.es\r\nTfno.: 982.111.222\r\nEva\r\n"));
    // A code that does not exist must clear both outputs, which still hold the data of the client
    // found just before.
    Clientes_BloqueDireccion(QStringLiteral("99"), Datos::dd_Presupuestos, nombre, bloque, false, false);
    EXPECT_EQ(nombre, QString());
    EXPECT_EQ(bloque, QString());

    Proveedo_BloqueDireccion(QStringLiteral("2"), Datos::dd_Facturas, nombre, bloque);
    EXPECT_EQ(bloque, QStringLiteral("Pol. 3\r\nCIF/NIF: FR999\r\n"));
    Proveedo_BloqueDireccion(QStringLiteral("2"), Datos::dd_Pedidos, nombre, bloque);
    EXPECT_EQ(bloque, QStringLiteral("Pol. 3\r\nEmail: p@s.fr\r\n"));

    // This is a reference to the shared configuration, not a copy, so the change is seen at once
    // by the company block. It also outlives the fixture, which is why the last line of the test
    // sets the option to false again.
    auto& cfg = *Datos_Configuracion::Configuracion;
    cfg.Empresa_NifEnPresupYPedido = false;
    Empresa_BloqueDireccion(Datos::dd_Presupuestos, nombre, bloque);
    EXPECT_EQ(nombre, QStringLiteral("Mi Taller"));
    EXPECT_EQ(bloque, QStringLiteral("Av. 5\r\nTfno.: 911.222.333 / 600.111.222\r\n"));
    cfg.Empresa_NifEnPresupYPedido = true;
    // The same record now gains the tax id, placed after the address and before the telephones.
    Empresa_BloqueDireccion(Datos::dd_Presupuestos, nombre, bloque);
    EXPECT_EQ(bloque, QStringLiteral("Av. 5\r\nCIF: B12345674\r\nTfno.: 911.222.333 / 600.111.222\r\n"));
    cfg.Empresa_NifEnPresupYPedido = false;
}
