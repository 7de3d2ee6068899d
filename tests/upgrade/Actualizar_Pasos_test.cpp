// The conversion steps by version band: the configuration, the masters and
// the structure catalogue, on folders of older versions written by the test
// writer of old layouts.
#include "EscritorViejo.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/formatos/FileIni.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Direcciones.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"
#include "upgrade/Actualizar_Pasos.h"
#include "upgrade/Actualizar_Renombrar.h"

#include <QRegularExpression>
#include <QSet>

using namespace talvex;
using namespace talvex::Actualizar;
using namespace upgradetest;

namespace {

// Fixture that writes a data folder of an old version in a temporary directory and opens it as the
// program's data. The program folder and ProgramaIniciado are global, and the destructor puts them
// back to empty and false, so two of these must not be alive at once; tests that need several
// folders give each its own scope or loop turn.
struct Carpeta {
    explicit Carpeta(const QString& version)
    {
        // The order counts: the old tables have to be on disk and the global folder set before
        // TData is built on the same path.
        EscribeCarpetaVieja(Datos(), version);
        General::Folder_SetExe(Datos());
        Global::ProgramaIniciado = true;
        data = std::make_unique<TData>(Datos());
    }
    ~Carpeta()
    {
        // Tables are closed and TData destroyed while the folder still exists, because the
        // temporary directory deletes its contents when dir is destroyed, after this body. The
        // globals are reset last so that the next test starts without them.
        data->CierraTodas();
        data.reset();
        General::Folder_SetExe(QString());
        Global::ProgramaIniciado = false;
    }
    // A subfolder, so the path handed to the writer is not the directory that QTemporaryDir itself
    // creates.
    QString Datos() const { return QDir(dir.path()).filePath(QStringLiteral("d")); }
    QString Fichero(const QString& f) const { return QDir(Datos()).filePath(f); }
    // Replaces the configuration record's values (the one record).
    void Configuracion(const Valores& v)
    {
        // Edits the first record in place. Fields missing from v keep what the writer of old
        // layouts put there, so a test names just the values it cares about, using the column
        // names of its own version.
        auto t = Abre(Datos(), QStringLiteral("CONFIGUR"));
        t->First();
        t->Edit();
        for (const auto& [campo, valor] : v)
            t->FieldByName(campo)->SetAsVariant(valor);
        t->Post();
        t->Close();
    }
    // Runs the whole upgrade on the folder and turns its outcome into text: empty when it
    // finished, otherwise the message of the Exception. Tests compare with QString() so that a
    // failure prints its reason. An exception of another type is not caught here and fails the
    // test in GoogleTest.
    QString Actualiza(bool conCatalogo = false)
    {
        TActualizar_Opciones o;
        o.CarpetaDatos = Datos();
        o.CarpetaActualizaciones = Fichero(QStringLiteral("Actualizaciones"));
        o.CarpetaLogs = Fichero(QStringLiteral("Logs"));
        o.FicheroIni = Fichero(QStringLiteral("TALVEX.INI"));
                // A catalogue is simulated with three empty tables in the present layout, taken
                // from the declarations. Being empty, they bring no records; they let a test see
                // what the upgrade does when catalogue files are there.
                if (conCatalogo) {
            QDir().mkpath(o.CarpetaActualizaciones);
            for (const char* t : {"ACCESORI", "ACCESOR2", "SERIES"}) {
                const DataSchema::TTabla& d = Declaracion(QLatin1String(t));
                GeneralApollo::Apollo_CreaFicheroAbort(QDir(o.CarpetaActualizaciones).filePath(d.Fichero),
                                                       DataSchema::DefsCampos(d), DataSchema::DefsTags(d));
            }
        }
        UiPrueba ui;
        try {
            TActualizar a(ui, o);
            a.Actualizar();
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
    // The record of a table with that code (or the first one), field by field.
    Valores Registro(const QString& tabla, const QString& codigo = QString()) const
    {
        // One list of fields serves whatever table is asked for: DATOS belongs to VIDRIOS,
        // ESTRUCTURA and IMG to ESTRUCTU, DISTVIDPAN to CONFIGUR. A test that reads another such
        // field through this method has to add it here.
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false,
                                          {QStringLiteral("DATOS"), QStringLiteral("ESTRUCTURA"), QStringLiteral("IMG"),
                                           QStringLiteral("PROVEEDCON"), QStringLiteral("DISTVIDPAN"),
                                           QStringLiteral("CONCEPTOS"), QStringLiteral("MATERIADDS")});
        // Stays empty when no record has the code. The accessories test relies on this to tell
        // that a record was removed.
        Valores r;
        for (t->First(); !t->Eof(); t->Next()) {
            // The stored code is trimmed before comparing, since character fields can come back
            // padded with blanks. The codigo argument is not trimmed, so callers pass it without
            // blanks.
            if (!codigo.isEmpty() && t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() != codigo)
                continue;
            for (int i = 0; i < t->FieldCount(); ++i)
                r[t->Fields(i)->FieldName()] = t->Fields(i)->AsVariant();
            break;
        }
        t->Close();
        return r;
    }
    // Opens the table in the upgraded folder, so a result of 0 shows that the table exists and is
    // empty, not merely that nothing was found.
    int Cuenta(const QString& tabla) const
    {
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false, QStringList());
        const int n = t->RecordCount();
        t->Close();
        return n;
    }
    // The log is written in Windows-1252 and has to be decoded before its accented words can be
    // compared with the literals. If the file cannot be opened the result is an empty text.
    QString Log() const
    {
        QFile f(Fichero(QStringLiteral("Logs/Actualización.txt")));
        f.open(QIODevice::ReadOnly);
        return Cp1252::decode(f.readAll());
    }
    // Declared before data, so that it is destroyed after it: members go in reverse order, and the
    // folder has to outlive the tables opened in it.
    QTemporaryDir dir;
    std::unique_ptr<TData> data;
};

// Reads a field as a number. The lookup with at() throws when the field is not in the map, so a
// column that is missing from the upgraded table, or a record not found, fails the test instead of
// passing as 0.
double D(const Valores& v, const char* campo)
{
    return v.at(QLatin1String(campo)).toDouble();
}
// Reads a field as trimmed text. Blanks at either end are lost, so a test that cares about them
// has to read the value another way, as the glass notes do.
QString S(const Valores& v, const char* campo)
{
    return v.at(QLatin1String(campo)).toString().trimmed();
}

} // namespace

// Profit percentages: -1 was one percentage per category; other values the
// only one.  Before 2.25ß other fields fed co-ordination and the libre
// category had none.
TEST(ActualizarConfiguracion, ProfitPercentagesByBand)
{
    // Each case gives the version, the old DEFPTJEBEN and the values expected after the upgrade.
    // With 2.40 and -1, the 10 of DEFPTJBPRE is expected in PRP1 and PRA1, and 7, 3 and 4 in LIB1,
    // COO1 and COV1. With 15, the mode is 1, UNI1 takes 15 and the category columns are 0,
    // although the old record still holds their percentages.
    const struct {
        QString version;
        double beneficio;
        int que;
        double uni1, prp1, lib1, coo1, cov1;
    } casos[] = {
        {QStringLiteral("2.40"), -1, 2, 0, 10, 7, 3, 4},
        {QStringLiteral("2.40"), 15, 1, 15, 0, 0, 0, 0},
        {QStringLiteral("2.22"), -1, 2, 0, 10, 0, 5, 6},
        {QStringLiteral("2.22"), 15, 1, 15, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.version.toStdString() + " " + std::to_string(c.beneficio));
        Carpeta f(c.version);
        Valores v = {{QStringLiteral("DEFPTJEBEN"), c.beneficio}, {QStringLiteral("DEFPTJBPRE"), 10},
                     {QStringLiteral("DEFPTJBDPT"), 2}};
        // The two layouts do not share these columns, so each version is given its own. For 2.22
        // the 5 of DEFPTJBCON has to reach COO1 and the 6 of DEFPTJBCOG has to reach COV1, while
        // LIB1 stays 0 for lack of a source.
        if (V(c.version) >= V(Beta()))
            v.insert({{QStringLiteral("DEFPTJBLIB"), 7}, {QStringLiteral("DEFPTJBCOO"), 3}, {QStringLiteral("DEFPTJBCOV"), 4}});
        else
            v.insert({{QStringLiteral("DEFPTJBCON"), 5}, {QStringLiteral("DEFPTJBCOG"), 6}});
        f.Configuracion(v);
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores r = f.Registro(QStringLiteral("CONFIGUR"));
        EXPECT_EQ(D(r, "PTJBENQUE"), c.que);
        EXPECT_EQ(D(r, "PTJBENDETA"), 1);
        EXPECT_EQ(D(r, "PTJBENUNI1"), c.uni1);
        EXPECT_EQ(D(r, "PTJBENPRP1"), c.prp1);
        EXPECT_EQ(D(r, "PTJBENPRA1"), c.prp1);
        EXPECT_EQ(D(r, "PTJBENLIB1"), c.lib1);
        EXPECT_EQ(D(r, "PTJBENCOO1"), c.coo1);
        EXPECT_EQ(D(r, "PTJBENCOV1"), c.cov1);
        // The 2 expected here is the percentage set in DEFPTJBDPT, which counts just in the mode
        // of one percentage per category; that the mode is also numbered 2 is a coincidence.
        EXPECT_EQ(D(r, "PTJBENOFE1"), c.que == 2 ? 2 : 0);
        // PTJBENMOT1 and PTJBENPRP2 have no source among the old values set above and must stay at
        // 0 in both modes.
        EXPECT_EQ(D(r, "PTJBENMOT1"), 0);
        EXPECT_EQ(D(r, "PTJBENPRP2"), 0);
        // The version in the record is the last one of the chain, so this also proves that the
        // later steps ran after the conversion of the percentages.
        EXPECT_EQ(S(r, "VERSION"), QStringLiteral("3.19"));
    }
}

TEST(ActualizarConfiguracion, TrimOffersStructureDefaultsAndLogo)
{
    {   // 2.22: trim type as text, offers from the conditions, no country.
        Carpeta f(QStringLiteral("2.22"));
        // DEFDPTTIPO is text in this version but is counted from 0 all the same: "2" has to become
        // 3. EMPLOGOBIG is a yes or no, and yes becomes logo size 2.
        f.Configuracion({{QStringLiteral("DEFDPTTIPO"), QStringLiteral("2")}, {QStringLiteral("EMPLOGOBIG"), true},
                         {QStringLiteral("EMPCODPOS"), QStringLiteral("28001")},
                         {QStringLiteral("DEFVIDRCOD"), QStringLiteral("4-12-4")}, {QStringLiteral("PREPRODTO"), true}});
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores r = f.Registro(QStringLiteral("CONFIGUR"));
        // The expected province comes from the program's own postcode lookup, so the test does not
        // depend on how the name is spelt. The check that it is not empty keeps the later
        // comparison from passing with two empty texts.
        QString madrid;
        Global::ProvinciaDeCodigoPostal(QStringLiteral("28001"), madrid);
        EXPECT_FALSE(madrid.isEmpty());
        EXPECT_EQ(D(r, "DPTPERTIP"), 3);
        EXPECT_EQ(D(r, "DPTOFETIP"), 1);    // no offers in the (empty) conditions
        EXPECT_EQ(D(r, "EMPLOGOTAM"), 2);
        EXPECT_EQ(S(r, "EMPPAIS"), QStringLiteral("ES"));
        EXPECT_EQ(S(r, "EMPPROVIN"), madrid);
        EXPECT_EQ(S(r, "VIDRIO"), QStringLiteral("4-12-4"));
        // PREPRODTO was set above and gives 2; the 2.72 record in the next block, written without
        // it, gives 3.
        EXPECT_EQ(D(r, "PTJDTOQUEC"), 2);
        // No old value was set for these five, and each must take 1, the first choice, and not be
        // left at 0.
        for (const char* n : {"JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CALIDAD"})
            EXPECT_EQ(D(r, n), 1) << n;
        // Unlike the five before it, this one has 2 as its default, the same that Canal16DeViejo
        // returns for 0 and for codes it does not know.
        EXPECT_EQ(D(r, "CANAL16"), 2);
    }
    {   // 2.72: numeric trim and offer types counted from 0, logo size from 0.
        Carpeta f(QStringLiteral("2.72"));
        // Here the three types go up by one: 0 becomes 1, and 1 becomes 2 in both the offer type
        // and the logo size. The bead and sealing codes, 4 and 2, are already in the new numbering
        // and must pass unchanged.
        f.Configuracion({{QStringLiteral("DEFDPTTIPO"), 0}, {QStringLiteral("PREOFETIPO"), 1},
                         {QStringLiteral("EMPLOGOTAM"), 1}, {QStringLiteral("DEFJUNQUIL"), 4},
                         {QStringLiteral("DEFSELLADO"), 2}, {QStringLiteral("DEFCANAL16"), 3},
                         {QStringLiteral("DEFCOSTEEL"), 21.5}, {QStringLiteral("DEFCOSTESE"), 9}});
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores r = f.Registro(QStringLiteral("CONFIGUR"));
        EXPECT_EQ(D(r, "DPTPERTIP"), 1);
        EXPECT_EQ(D(r, "DPTOFETIP"), 2);
        EXPECT_EQ(D(r, "EMPLOGOTAM"), 2);
        EXPECT_EQ(D(r, "JUNQUILLOS"), 4);
        EXPECT_EQ(D(r, "SELLADO"), 2);
        // The old 3 becomes 1 through the code table of Canal16DeViejo; adding one, as for the
        // types above, would be wrong for this column.
        EXPECT_EQ(D(r, "CANAL16"), 1);
        EXPECT_EQ(D(r, "MANOCELA"), 21.5);
        EXPECT_EQ(D(r, "MANOCSEE"), 9);
        // The two labour costs set above go to their own columns; this third one was given no
        // value and must be 0, not a copy of either.
        EXPECT_EQ(D(r, "MANOCOTR"), 0);
        EXPECT_EQ(D(r, "PTJDTOQUEC"), 3);
    }
    {   // Types plus 1 wider than their fields are unset and logged; before, a
        // 9 became a 10 the field cannot hold and stopped the upgrade.
        Carpeta f(QStringLiteral("2.72"));
        f.Configuracion({{QStringLiteral("DEFDPTTIPO"), 9}, {QStringLiteral("PREOFETIPO"), 9},
                         {QStringLiteral("EMPLOGOTAM"), 9}});
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores r = f.Registro(QStringLiteral("CONFIGUR"));
        // An unset value is 0, not the largest that fits, so a 9 cannot turn into some other valid
        // choice.
        for (const char* n : {"DPTPERTIP", "DPTOFETIP", "EMPLOGOTAM"})
            EXPECT_EQ(D(r, n), 0) << n;
        // The columns of one record share a single log line, in the order they were converted.
        // CONFIGUR is named without a record code because it holds one record. The leading blanks
        // are part of the text compared.
        EXPECT_TRUE(f.Log().contains(QStringLiteral(
            "        Valores fuera de rango, se toman los de por defecto: CONFIGUR (DPTPERTIP, DPTOFETIP, EMPLOGOTAM)")));
    }
}

// The default glass and panel distances the upgrade writes, from any old
// version: the general row for every profile and 25 rows of profile groups
// numbered 01 to 24 (16 twice), each with its profiles and deductions.
TEST(ActualizarConfiguracion, TheDefaultDistancesAreTheTwentySixRows)
{
    for (const QString& version : {QStringLiteral("2.22"), QStringLiteral("2.72")}) {
        SCOPED_TRACE(version.toStdString());
        Carpeta f(version);
        f.Configuracion({});
        ASSERT_EQ(f.Actualiza(), QString());
        // Opened here and not through Registro because LoadFrom_BlobField needs the field itself.
        // Once loaded, d is used after the table is closed.
        auto t = GeneralTable::Tabla_Abre(f.Datos(), QStringLiteral("CONFIGUR"), QString(), QString(), false, true,
                                          false, {QStringLiteral("DISTVIDPAN")});
        t->First();
        TDatos_DistanciasVidrios d;
        EXPECT_EQ(d.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DISTVIDPAN"))), ddvlLeida);
        t->Close();
        // An ASSERT and not an EXPECT, because the lines below index the rows and would run past
        // the end of a shorter list.
        ASSERT_EQ(d.Items_Count(), 26);
        EXPECT_EQ(d.Items_Get(0)->Descripcion, QStringLiteral("# General #"));
        EXPECT_EQ(d.Items_Get(0)->VidrioInc, 12);
        EXPECT_EQ(d.Items_Get(0)->PanelInc, 18);
        // An empty profile list is what marks the general row; the rows checked in the loop must
        // have at least one profile.
        EXPECT_TRUE(d.Items_Get(0)->Perfiles.isEmpty());
        // Two digits, a colon, one blank and then something that is not a blank, so a row with a
        // number but no name is rejected.
        const QRegularExpression numerada(QStringLiteral("^(\\d\\d): \\S"));
        QList<int> numeros;
        QSet<QString> perfiles;
        // Starts at 1 to skip the general row, which has neither number nor profiles.
        for (int i = 1; i < d.Items_Count(); ++i) {
            const TDatos_DistanciasVidrios_Item& e = *d.Items_Get(i);
            SCOPED_TRACE(e.Descripcion.toStdString());
            const auto m = numerada.match(e.Descripcion);
            ASSERT_TRUE(m.hasMatch());
            numeros << m.captured(1).toInt();
            // These limits are a sanity range for the deductions, not exact values; the lookups
            // further down check that each profile gets precisely the numbers of its row.
            EXPECT_GE(e.VidrioInc, 6);
            EXPECT_LE(e.VidrioInc, 12);
            EXPECT_GE(e.PanelInc, 6);
            EXPECT_LE(e.PanelInc, 30);
            ASSERT_FALSE(e.Perfiles.isEmpty());
            // Each profile of the group takes the group's deductions.
            for (const QString& p : e.Perfiles.split(u',')) {
                // The set spans all the rows, so a profile listed in two groups fails here. Such a
                // profile would have two candidate deductions, and the lookup can return just one
                // of them.
                EXPECT_TRUE(perfiles.contains(p.trimmed()) == false) << p.toStdString();
                perfiles.insert(p.trimmed());
                // The second argument chooses the deduction: true gives the one for glass, false
                // the one for panels.
                EXPECT_EQ(d.GetDistancia(p.trimmed(), true, 0), e.VidrioInc) << p.toStdString();
                EXPECT_EQ(d.GetDistancia(p.trimmed(), false, 0), e.PanelInc) << p.toStdString();
            }
        }
        QList<int> esperados;
        for (int n = 1; n <= 24; ++n)
            esperados << n;
        // The list holds 1 to 24 at positions 0 to 23, so inserting at position 16 puts the second
        // 16 right after the first: 15, 16, 16, 17. That makes 25 numbers, one for each row after
        // the general one. Comparing lists also checks the order of the rows.
        esperados.insert(16, 16);
        EXPECT_EQ(numeros, esperados);
        // Any other profile takes the general row's.
        EXPECT_EQ(d.GetDistancia(QStringLiteral("OTRO"), true, 0), 12);
    }
}

TEST(ActualizarConfiguracion, Canal16Codes)
{
    // Pairs of old and new code. 2 and 3 have codes of their own, 3 and 1; 0 and 1 give 2, and so
    // do values outside the range, such as 4 and -1.
    const int casos[][2] = {{0, 2}, {1, 2}, {2, 3}, {3, 1}, {4, 2}, {-1, 2}};
    for (const auto& c : casos)
        EXPECT_EQ(Canal16DeViejo(c[0]), c[1]) << c[0];
    // The function is checked directly above; this run shows that the configuration step applies
    // it, with 0 stored as 2.
    Carpeta f(QStringLiteral("2.66"));
    f.Configuracion({{QStringLiteral("DEFCANAL16"), 0}});
    ASSERT_EQ(f.Actualiza(), QString());
    EXPECT_EQ(D(f.Registro(QStringLiteral("CONFIGUR")), "CANAL16"), 2);
}

TEST(ActualizarConfiguracion, OnlyTheFirstRecordAndTheIniSettings)
{
    Carpeta f(QStringLiteral("2.40"));
    // The extra record is appended, so Configuracion, which edits the first one, still changes the
    // original. The names tell which of the two survived.
    Anyade(f.Datos(), QStringLiteral("CONFIGUR"), {{{QStringLiteral("VERSION"), QStringLiteral("2.40")},
                                                     {QStringLiteral("EMPNOMBRE"), QStringLiteral("Segundo")}}});
    f.Configuracion({{QStringLiteral("EMPNOMBRE"), QStringLiteral("Taller Primero")}});
    {
        QFile ini(f.Fichero(QStringLiteral("TALVEX.INI")));
        ini.open(QIODevice::WriteOnly);
        // Three of these settings have to move to columns of CONFIGUR, Otra is unknown to the
        // upgrade and must survive, and CambiarFuenteMenus has to be dropped. The inner block
        // closes the file, so its contents are on disk before the upgrade reads it.
        ini.write("[Varios]\r\nDespunteExcesivo=7\r\nExcesivasTotales=30\r\nActualizarUsuarioModificar=True\r\n"
                  "CambiarFuenteMenus=1\r\nOtra=5\r\n");
    }
    ASSERT_EQ(f.Actualiza(), QString());
    EXPECT_EQ(f.Cuenta(QStringLiteral("CONFIGUR")), 1);
    const Valores r = f.Registro(QStringLiteral("CONFIGUR"));
    EXPECT_EQ(S(r, "EMPNOMBRE"), QStringLiteral("Taller Primero"));
    // The settings reach the record with their values: 7 from DespunteExcesivo, 30 from
    // ExcesivasTotales and yes from ActualizarUsuarioModificar.
    EXPECT_EQ(D(r, "DPTOPTEXC"), 7);
    EXPECT_EQ(D(r, "DPTOPTEXTO"), 30);
    EXPECT_TRUE(r.at(QStringLiteral("USUACTMODI")).toBool());
    QFile ini(f.Fichero(QStringLiteral("TALVEX.INI")));
    ini.open(QIODevice::ReadOnly);
    TFileIni leido;
    leido.SetAsAnsiString(ini.readAll());
    EXPECT_FALSE(leido.ExistsItem(QStringLiteral("Varios"), QStringLiteral("DespunteExcesivo")));
    EXPECT_FALSE(leido.ExistsItem(QStringLiteral("Varios"), QStringLiteral("CambiarFuenteMenus")));
    EXPECT_EQ(leido.GetValue_Integer(QStringLiteral("Varios"), QStringLiteral("Otra")), 5);
    // The preview size was not in the file written above, so 400 by 300 is what the upgrade adds
    // by itself.
    EXPECT_EQ(leido.GetValue_Integer(QStringLiteral("Varios"), QStringLiteral("PrevisualEstructuraX")), 400);
    EXPECT_EQ(leido.GetValue_Integer(QStringLiteral("Varios"), QStringLiteral("PrevisualEstructuraY")), 300);
}

// A failure after the INI was prepared leaves TALVEX.INI as it was: it is
// swapped in with the table, and a retry reads the same settings.
TEST(ActualizarConfiguracion, IniRestoredWhenTheStepFails)
{
    Carpeta f(QStringLiteral("2.40"));
    // Kept as bytes so that the final comparison is exact, line ends included.
    const QByteArray texto = "[Varios]\r\nDespunteExcesivo=7\r\n";
    {
        QFile ini(f.Fichero(QStringLiteral("TALVEX.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write(texto);
    }
    // A missing old field of the configuration stops the step.
    {
        const QStringList campos = CamposViejos(QStringLiteral("CONFIGUR"), QStringLiteral("2.40"));
        QStringList sin = campos;
        // The entries are field definitions that begin with the column name, hence the match by
        // prefix and not by equality.
        sin.removeIf([](const QString& d) { return d.startsWith(QLatin1String("DEFMEDBAR")); });
        // Rewrites the table without the removed columns, so the folder still says 2.40 but lacks
        // something that the step needs to read.
        GeneralApollo::Apollo_Convierte(f.Fichero(QStringLiteral("CONFIGUR.DBF")), sin, QStringList(), QByteArray(),
                                        nullptr, nullptr, nullptr, nullptr, QString());
    }
    // Any message will do: what matters is that the upgrade stopped, for without a failure the
    // checks below would prove nothing.
    EXPECT_FALSE(f.Actualiza().isEmpty());
    QFile ini(f.Fichero(QStringLiteral("TALVEX.INI")));
    ini.open(QIODevice::ReadOnly);
    EXPECT_EQ(ini.readAll(), texto);
    // Files whose name begins with # are the upgrade's working copies; a failed run must not leave
    // them among the data.
    EXPECT_TRUE(QDir(f.Datos()).entryList({QStringLiteral("#*")}, QDir::Files).isEmpty());
}

TEST(ActualizarMaestros, CustomersOperatorsSuppliers)
{
    Carpeta f(QStringLiteral("2.22"));
    // C1 has 0 in the first discount and 5 in the second, to show that one discount other than 0
    // is enough to change the mode: PTJDTOQUEC is 2 for C1 and 1 for C2, which has none. The 0 and
    // the 5 keep their places in UNI1 and UNI2.
    Anyade(f.Datos(), QStringLiteral("CLIENTES"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("C1")}, {QStringLiteral("PORDTO1"), 0}, {QStringLiteral("PORDTO2"), 5},
             {QStringLiteral("CODPOS"), QStringLiteral("28001")}},
            {{QStringLiteral("CODIGO"), QStringLiteral("C2")}}});
    Anyade(f.Datos(), QStringLiteral("OPERARIO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("OP")}, {QStringLiteral("COSTEELAB"), 12},
             {QStringLiteral("COSTEOBRA"), 14}, {QStringLiteral("COSTESELLA"), 3.5}}});
    Anyade(f.Datos(), QStringLiteral("PROVEEDO"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("P1")}, {QStringLiteral("CODPOS"), QStringLiteral("46001")}}});
    ASSERT_EQ(f.Actualiza(), QString());
    QString madrid, valencia;
    Global::ProvinciaDeCodigoPostal(QStringLiteral("28001"), madrid);
    Global::ProvinciaDeCodigoPostal(QStringLiteral("46001"), valencia);
    const Valores c1 = f.Registro(QStringLiteral("CLIENTES"), QStringLiteral("C1"));
    EXPECT_EQ(D(c1, "PTJDTOQUEC"), 2);
    EXPECT_EQ(D(c1, "PTJDTOQUEL"), 1);
    EXPECT_EQ(D(c1, "PTJDTOUNI1"), 0);
    EXPECT_EQ(D(c1, "PTJDTOUNI2"), 5);
    EXPECT_EQ(S(c1, "PAIS"), QStringLiteral("ES"));
    EXPECT_EQ(S(c1, "PROVIN"), madrid);
    EXPECT_EQ(D(f.Registro(QStringLiteral("CLIENTES"), QStringLiteral("C2")), "PTJDTOQUEC"), 1);
    const Valores op = f.Registro(QStringLiteral("OPERARIO"));
    EXPECT_EQ(D(op, "MANOCELA"), 12);
    EXPECT_EQ(D(op, "MANOCCOL"), 14);
    // The old operator had one sealing cost, and its 3.5 has to be copied to the three columns
    // that replace it.
    for (const char* n : {"MANOCSEI", "MANOCSEE", "MANOCREC"})
        EXPECT_EQ(D(op, n), 3.5) << n;
    EXPECT_EQ(S(f.Registro(QStringLiteral("PROVEEDO")), "PROVIN"), valencia);
    // Tables the version lacked.
    EXPECT_EQ(f.Cuenta(QStringLiteral("MATELIBR")), 0);
    EXPECT_EQ(f.Cuenta(QStringLiteral("MATELIB2")), 0);
    EXPECT_EQ(f.Cuenta(QStringLiteral("VIDRIOSFAM")), 0);
}

TEST(ActualizarMaestros, AccessoriesOf240)
{
    for (bool catalogo : {false, true}) {
        SCOPED_TRACE(catalogo);
        Carpeta f(QStringLiteral("2.40"));
        // A1 and K1 differ in the supplier that matters here: K1 has 000000001, which marks it as
        // belonging to the catalogue, and A1 has 000000004. A2 has no supplier and, like A1, must
        // survive both runs.
        Anyade(f.Datos(), QStringLiteral("ACCESORI"),
               {{{QStringLiteral("CODIGO"), QStringLiteral("A1")}, {QStringLiteral("NOMBRE_ES"), QStringLiteral("Manilla")},
                 {QStringLiteral("UNIDAD"), 0}, {QStringLiteral("SUSTICOD"), QStringLiteral("A9")},
                 {QStringLiteral("SUSTIUDS"), 2}, {QStringLiteral("PROVEEDOR"), QStringLiteral("000000004")},
                 {QStringLiteral("NOTAS_ES"), QStringLiteral("{\\rtf1\\ansi Texto \\b negrita\\b0\\par}")}},
                {{QStringLiteral("CODIGO"), QStringLiteral("K1")}, {QStringLiteral("NOMBRE_ES"), QStringLiteral("Del catálogo")},
                 {QStringLiteral("PROVEEDOR"), QStringLiteral("000000001")}},
                {{QStringLiteral("CODIGO"), QStringLiteral("A2")}, {QStringLiteral("UNIDAD"), 9}}});
        ASSERT_EQ(f.Actualiza(catalogo), QString());
        const Valores a = f.Registro(QStringLiteral("ACCESORI"), QStringLiteral("A1"));
        EXPECT_EQ(S(a, "NOMBRE"), QStringLiteral("Manilla"));
        EXPECT_EQ(D(a, "TIPO"), 1);
        EXPECT_EQ(D(a, "ESTADO"), 3);
        EXPECT_EQ(D(a, "UNIDAD"), 1);
        // The substitute's code and units move to the two OFERTPA columns, the A9 and the 2
        // unchanged; the unit of measure above goes from 0 to 1.
        EXPECT_EQ(S(a, "OFERTPACOD"), QStringLiteral("A9"));
        EXPECT_EQ(D(a, "OFERTPAUDS"), 2);
        // The notes come out of RTF as plain text: the bold codes go, the words and the blank
        // between them stay.
        EXPECT_EQ(S(a, "NOTAS"), QStringLiteral("Texto negrita"));
        // A unit plus 1 wider than its field is unset and logged.
        EXPECT_EQ(D(f.Registro(QStringLiteral("ACCESORI"), QStringLiteral("A2")), "UNIDAD"), 0);
        EXPECT_TRUE(f.Log().contains(QStringLiteral("Valores fuera de rango, se toman los de por defecto: ACCESORI A2 (UNIDAD)")));
        // The catalogue's accessory goes only when a catalogue brings it back.
        EXPECT_EQ(f.Registro(QStringLiteral("ACCESORI"), QStringLiteral("K1")).empty(), catalogo);
    }
}

TEST(ActualizarMaestros, FreeMaterialsGlassAndUsers)
{
    Carpeta f(QStringLiteral("2.40"));
    // M2's kind plus 1 is wider than its field: unset and logged; before,
    // it stopped the upgrade.  Its unit plus 1 fits and is kept.
    Anyade(f.Datos(), QStringLiteral("MATELIBR"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("M1")}, {QStringLiteral("MATERIAL"), 0}, {QStringLiteral("UNIDAD"), 2}},
            {{QStringLiteral("CODIGO"), QStringLiteral("M2")}, {QStringLiteral("MATERIAL"), 9}, {QStringLiteral("UNIDAD"), 5}}});
    Anyade(f.Datos(), QStringLiteral("VIDRIOS"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("V1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Climalit")},
             {QStringLiteral("ESPESOR"), 20}, {QStringLiteral("COSTEM2"), 31.25},
             {QStringLiteral("NOTAS"), QStringLiteral("{\\rtf1\\ansi Nota\\par}")}},
            {{QStringLiteral("CODIGO"), QStringLiteral("V2")}, {QStringLiteral("NOTAS"), QStringLiteral("  llana  ")}},
            // A thickness the glass record cannot hold takes 0 and is logged;
            // before, it stopped the upgrade.
            {{QStringLiteral("CODIGO"), QStringLiteral("V3")}, {QStringLiteral("NOMBRE"), QStringLiteral("Roto")},
             {QStringLiteral("ESPESOR"), -5}, {QStringLiteral("ESPESORVID"), 6}, {QStringLiteral("PESO"), 2.5}}});
    Anyade(f.Datos(), QStringLiteral("USUARIOS"),
           {{{QStringLiteral("CODIGO"), QStringLiteral("ANA")}, {QStringLiteral("CLAVE"), QStringLiteral("s3creta")}}});
    ASSERT_EQ(f.Actualiza(), QString());
    const Valores m = f.Registro(QStringLiteral("MATELIBR"), QStringLiteral("M1"));
    // M1 shows the normal case, 0 to 1 and 2 to 3. In M2 the kind goes from 9 to 10 and is unset,
    // while the unit goes from 5 to 6, so one bad value does not undo its neighbours.
    EXPECT_EQ(D(m, "MATERIAL"), 1);
    EXPECT_EQ(D(m, "UNIDAD"), 3);
    const Valores m2 = f.Registro(QStringLiteral("MATELIBR"), QStringLiteral("M2"));
    EXPECT_EQ(D(m2, "MATERIAL"), 0);
    EXPECT_EQ(D(m2, "UNIDAD"), 6);
    EXPECT_TRUE(f.Log().contains(QStringLiteral("Valores fuera de rango, se toman los de por defecto: MATELIBR M2 (MATERIAL)")));
    EXPECT_FALSE(f.Log().contains(QStringLiteral("MATELIBR M2 (UNIDAD)")));
    // Opened with the COD order because Apollo_Busca looks the codes up by it. The glass data now
    // lives inside the DATOS field, so it is read back through TDatos_VidrioVid and not column by
    // column.
    auto t = GeneralTable::Tabla_Abre(f.Datos(), QStringLiteral("VIDRIOS"), QString(), QStringLiteral("COD"), false,
                                      true, false, {QStringLiteral("DATOS")});
    TDatos_VidrioVid v;
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(t.get(), QStringLiteral("COD"), QStringLiteral("V1")));
    EXPECT_EQ(t->FieldByName(QStringLiteral("ESPESOR"))->AsInteger(), 20);
    v.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
    EXPECT_TRUE(v.Ok());
    EXPECT_EQ(v.Nombre().trimmed(), QStringLiteral("Climalit"));
    EXPECT_EQ(v.Coste_M2(), 31.25);
    EXPECT_EQ(v.Notas(), QStringLiteral("Nota"));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(t.get(), QStringLiteral("COD"), QStringLiteral("V2")));
    v.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
    // Notes that are not RTF are kept exactly, with their outer blanks; the RTF ones of V1 lose
    // their codes and the final paragraph mark.
    EXPECT_EQ(v.Notas(), QStringLiteral("  llana  "));
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(t.get(), QStringLiteral("COD"), QStringLiteral("V3")));
    // The thickness is held twice, in the column and inside DATOS, and both must be 0. The glass
    // thickness of 6 and the weight of 2.5 show that the rest of the record was kept.
    EXPECT_EQ(t->FieldByName(QStringLiteral("ESPESOR"))->AsInteger(), 0);
    v.LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
    EXPECT_TRUE(v.Ok());
    EXPECT_EQ(v.EspesorTotal(), 0);
    EXPECT_EQ(v.EspesorVidrio(), 6);
    EXPECT_EQ(v.Peso(), 2.5);
    EXPECT_TRUE(f.Log().contains(
        QStringLiteral("        Valores fuera de rango, se toman los de por defecto: VIDRIOS vidrio V3 (ESPESOR)")));
    t->Close();
    // The old plain password is kept for the log-in to replace, never logged.
    EXPECT_EQ(S(f.Registro(QStringLiteral("USUARIOS"), QStringLiteral("ANA")), "CLAVE"), QStringLiteral("s3creta"));
    EXPECT_FALSE(f.Log().contains(QStringLiteral("s3creta")));
}

TEST(ActualizarEstructuras, GlazingBeadsAndSealingCodes)
{
    // From 2.46 on the code goes up by one: 3 gives 4 and 7 gives 8. Before it, 2 gives 3, but 3
    // gives 5 and 6 gives 8, as one place is skipped, so 7 has no equivalent and falls to 1.
    // Empty, non-numeric and too large texts also give 1.
    const struct {
        const char* tipo;
        bool desde246;
        int valor;
    } casos[] = {{"3", true, 4},  {"3", false, 5}, {"7", true, 8},  {"7", false, 1}, {"12", true, 1},
                 {"0", false, 1}, {"6", false, 8}, {"", true, 1},   {"x", true, 1},  {"2", false, 3}};
    for (const auto& c : casos)
        EXPECT_EQ(Utilidad_Actualizar::JunquillosDeTipoJun(QString::fromLatin1(c.tipo), c.desde246), c.valor)
            << c.tipo << " " << c.desde246;
    EXPECT_EQ(Utilidad_Actualizar::SelladoDeUsaGoma(QStringLiteral("G")), 1);
    EXPECT_EQ(Utilidad_Actualizar::SelladoDeUsaGoma(QStringLiteral("S")), 2);
    // An empty mark counts as 2, the same as S; the 2.40 structure further down depends on this.
    EXPECT_EQ(Utilidad_Actualizar::SelladoDeUsaGoma(QString()), 2);
}

TEST(ActualizarEstructuras, RenamingCodesWithTablesOfTheTest)
{
    TEstructura e;
    TEstructuraPanel lamas;
    lamas.PanelTipo = Datos::deptLamas;
    // The blanks around the code show that it is trimmed before the table is searched, and that
    // the new code is stored without them.
    lamas.Codigo = QStringLiteral("  L45 ");
    TEstructuraPanel vidrio;
    vidrio.PanelTipo = Datos::deptVidrio;
    // The same code on a glass panel must stay as it is: the panel type decides, not the code
    // alone.
    vidrio.Codigo = QStringLiteral("L45");
    e.Paneles().Lista() = {lamas, vidrio};
    const std::vector<Utilidad_Actualizar::TCodigoLama> tablaLamas = {{QStringLiteral("L45"), QStringLiteral("LN45")}};
    EXPECT_TRUE(Utilidad_Actualizar::RenombrarCodigosLamas(e, tablaLamas));
    EXPECT_EQ(e.Paneles()[0]->Codigo, QStringLiteral("LN45"));
    EXPECT_EQ(e.Paneles()[1]->Codigo, QStringLiteral("L45"));
    EXPECT_FALSE(Utilidad_Actualizar::RenombrarCodigosLamas(e));   // the shipped table is empty

    TEstructuraAccesorio marcado, sinMarca, rango, sinRango;
    marcado.Codigo = QStringLiteral("A1");
    marcado.MedidaDe = 300;
    marcado.MedidaA = 600;
    sinMarca.Codigo = QStringLiteral("B1");
    rango.Codigo = QStringLiteral("R1");
    // A range with just one end above 0 still counts as a range, so this accessory must take the
    // new limits, while sinRango, with the same code and both ends at 0, must not.
    rango.MedidaDe = 100;
    rango.MedidaA = 0;
    sinRango.Codigo = QStringLiteral("R1");
    e.Accesorios().Lista() = {marcado, sinMarca, rango, sinRango};
    // Three rules in three rows: a blank mark disables a row, codes are compared trimmed ("A1 "
    // matches A1), and the first matching row wins, so A3 is never used.
    const std::vector<Utilidad_Actualizar::TCodigoAccesorio> codigos = {
        {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral(" ")},
        {QStringLiteral("A1 "), QStringLiteral("A2"), QStringLiteral("x")},
        {QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("x")}};
    // The limits are texts with leading blanks and must be read as numbers. There is no row for
    // A1, so A2's limits can be reached just by way of the renamed code.
    const std::vector<Utilidad_Actualizar::TRangoAccesorio> rangos = {
        {QStringLiteral("A2"), QStringLiteral(" 400"), QStringLiteral(" 900")},
        {QStringLiteral("R1"), QStringLiteral(" 150"), QStringLiteral(" 250")}};
    // With false the same tables change nothing and the call reports it; the call with true below
    // then starts from untouched accessories.
    EXPECT_FALSE(Utilidad_Actualizar::RenombrarCodigosAccesorios(e, false, codigos, rangos));
    EXPECT_EQ(e.Accesorios()[0]->Codigo, QStringLiteral("A1"));
    EXPECT_TRUE(Utilidad_Actualizar::RenombrarCodigosAccesorios(e, true, codigos, rangos));
    const auto& a = e.Accesorios().Lista();
    EXPECT_EQ(a[0].Codigo, QStringLiteral("A2"));   // the first marked row
    EXPECT_EQ(a[0].MedidaDe, 400);                   // the range of the new code
    EXPECT_EQ(a[0].MedidaA, 900);
    EXPECT_EQ(a[1].Codigo, QStringLiteral("B1"));   // blank mark: kept
    EXPECT_EQ(a[2].MedidaDe, 150);
    EXPECT_EQ(a[2].MedidaA, 250);
    EXPECT_EQ(a[3].MedidaDe, 0);                     // no range: kept
    EXPECT_EQ(a[3].MedidaA, 0);
}

namespace {

// The bytes of an empty structure as the present code saves it, enough for the upgrade to load,
// convert and draw.
QByteArray BlobEstructura()
{
    TEstructura e;
    return e.SaveToBytes();
}

} // namespace

TEST(ActualizarEstructuras, CatalogueOf240And266)
{
    {
        Carpeta f(QStringLiteral("2.40"));
        // E1 is a good structure and E2 has bytes that are not one. They share a folder so that
        // the test also shows that the bad one does not stop the upgrade or spoil its neighbour.
        Anyade(f.Datos(), QStringLiteral("ESTRUCTU"),
               {{{QStringLiteral("CODIGO"), QStringLiteral("E1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Ventana")},
                 {QStringLiteral("CONTENIDO"), BlobEstructura()}, {QStringLiteral("VIDRIOCOD"), QStringLiteral("4-16-4")},
                 {QStringLiteral("TIPOJUN"), QStringLiteral("3")}, {QStringLiteral("USAGOMA"), QString()},
                 {QStringLiteral("HORASELAB"), 1.5}, {QStringLiteral("HORASOBRA"), 2}, {QStringLiteral("OKCALC"), true}},
                {{QStringLiteral("CODIGO"), QStringLiteral("E2")}, {QStringLiteral("NOMBRE"), QStringLiteral("Rota")},
                 {QStringLiteral("CONTENIDO"), QByteArray("no es una estructura")}}});
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores e1 = f.Registro(QStringLiteral("ESTRUCTU"), QStringLiteral("E1"));
        // This version had one name and no long description, so NOMBRE fills both; in the 2.66
        // block the two differ and must remain apart.
        EXPECT_EQ(S(e1, "DESCRIPCOP"), QStringLiteral("Ventana"));
        EXPECT_EQ(S(e1, "DESCRIPCIO"), QStringLiteral("Ventana"));
        EXPECT_EQ(S(e1, "VIDRIO"), QStringLiteral("4-16-4"));
        // TIPOJUN was 3 in a version before 2.46, which gives 5 and not 4. The empty USAGOMA gives
        // sealing 2.
        EXPECT_EQ(D(e1, "JUNQUILLOS"), 5);
        EXPECT_EQ(D(e1, "SELLADO"), 2);
        EXPECT_EQ(D(e1, "VIDRIOCANT"), 1);
        EXPECT_EQ(D(e1, "CALIDAD"), 1);
        EXPECT_EQ(D(e1, "CANAL16"), 2);
        // The hours move as they are, 1.5 and 2.
        EXPECT_EQ(D(e1, "MANOHELA"), 1.5);
        EXPECT_EQ(D(e1, "MANOHCOL"), 2);
        EXPECT_EQ(D(e1, "MANOQSEE"), 1);
        EXPECT_FALSE(e1.at(QStringLiteral("OKCALC")).toBool());   // a new structure is not calculated
        TEstructura leida;
        // The stored blob must load again, and the structure read from it is the one drawn below
        // for the comparison.
        EXPECT_TRUE(leida.LoadFromBytes(e1.at(QStringLiteral("ESTRUCTURA")).toByteArray(), false, false));
        // Before 2.72 the preview is drawn again from the converted structure.
        const QByteArray img = e1.at(QStringLiteral("IMG")).toByteArray();
        // BM are the first two bytes of a Windows bitmap.
        EXPECT_TRUE(img.startsWith("BM"));
        EXPECT_EQ(img, Datos_Estructura_Control::EstructuraToBmp(&leida, 0, 0));
        // An unreadable blob keeps its bytes and its code is logged; no preview is drawn.
        const Valores e2 = f.Registro(QStringLiteral("ESTRUCTU"), QStringLiteral("E2"));
        EXPECT_EQ(e2.at(QStringLiteral("ESTRUCTURA")).toByteArray(), QByteArray("no es una estructura"));
        EXPECT_TRUE(e2.at(QStringLiteral("IMG")).toByteArray().isEmpty());
        EXPECT_TRUE(f.Log().contains(QStringLiteral("Estructura ilegible, se conserva como estaba: E2")));
    }
    {
        Carpeta f(QStringLiteral("2.66"));
        Anyade(f.Datos(), QStringLiteral("ESTRUCTU"),
               {{{QStringLiteral("CODIGO"), QStringLiteral("E1")}, {QStringLiteral("NOMBRE"), QStringLiteral("Puerta")},
                 {QStringLiteral("DESCRIPCIO"), QStringLiteral("Puerta larga")},
                 {QStringLiteral("ESTRUCTURA"), QByteArray("\x01\x02roto", 6)}, {QStringLiteral("CANAL16"), 2},
                 {QStringLiteral("JUNTACENTR"), 2}, {QStringLiteral("TIPOCIERRE"), 3}}});
        ASSERT_EQ(f.Actualiza(), QString());
        const Valores e1 = f.Registro(QStringLiteral("ESTRUCTU"), QStringLiteral("E1"));
        EXPECT_EQ(S(e1, "DESCRIPCOP"), QStringLiteral("Puerta"));
        EXPECT_EQ(S(e1, "DESCRIPCIO"), QStringLiteral("Puerta larga"));
        // The old 2 becomes 3 by the table of Canal16DeViejo, while the central joint and the
        // closing type just change column and keep their 2 and 3.
        EXPECT_EQ(D(e1, "CANAL16"), 3);
        EXPECT_EQ(D(e1, "ANGUJUNTAC"), 2);
        EXPECT_EQ(D(e1, "PUERTACERR"), 3);
        // As with E2 above, the unreadable bytes come through untouched, and the other columns of
        // the record are converted all the same.
        EXPECT_EQ(e1.at(QStringLiteral("ESTRUCTURA")).toByteArray(), QByteArray("\x01\x02roto", 6));
    }
}
