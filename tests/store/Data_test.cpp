// The data module: tables bound to their declarations, creation of every
// table, the format and index checks, an independent reader, twins and
// field kinds.
#include "store/Data.h"

#include "StoreTestSupport.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data_Schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// Exercises the data module on real files in a temporary folder made anew for each test.
// Constructing TData binds its tables to the declarations; a test that needs the files calls
// CreaTodas() first, or Crea() on a single table, before it opens or checks them. Many expected
// values come from DataSchema, so they follow a changed declaration, while fixed numbers such as
// the count of 38 files do not. Results are confirmed through file existence, raw bytes, an
// outside reader or a second TData on the same folder.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can use D without a
        // null check.
        ASSERT_TRUE(Dir.isValid());
        D = std::make_unique<TData>(Dir.path());
    }
    void CreaTodas()
    {
        for (GeneralApollo::TApolloTable2* t : D->Tablas())
            t->Crea();
    }
    // Must stay declared before D: members are destroyed in reverse order, so the module goes
    // first and the folder is deleted after it.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
};

} // namespace

TEST_F(DataTest, TablesAreBoundInCatalogueOrder)
{
    const auto& decl = DataSchema::Tablas();
    ASSERT_EQ(D->Tablas().size(), decl.size());
    for (size_t i = 0; i < decl.size(); ++i) {
        GeneralApollo::TApolloTable2* t = D->Tablas()[i];
        SCOPED_TRACE(decl[i].Componente.toStdString());
        EXPECT_EQ(t->Name(), decl[i].Componente);
        EXPECT_EQ(t->DefsCampos(), DataSchema::DefsCampos(decl[i]));
        EXPECT_EQ(t->DefsTags(), DataSchema::DefsTags(decl[i]));
        EXPECT_EQ(QFileInfo(GeneralApollo::Apollo_NombreFichero(t)).fileName(), decl[i].Fichero);
        EXPECT_EQ(QFileInfo(t->FileName()).absolutePath(), QDir(Dir.path()).absolutePath());
        EXPECT_EQ(t->AutoCalcFields(), decl[i].AutoCalcFields);
        // A twin takes the component name plus AUX and its data source the name plus DSA, as in
        // PresupueAUX and PresupueDSA. A table without one has Usar2 off and no child data source.
        if (decl[i].Gemela) {
            ASSERT_NE(t->TablaAux(), nullptr);
            EXPECT_EQ(t->TablaAux()->Name(), decl[i].Componente + QLatin1String("AUX"));
            ASSERT_NE(t->DataSourceHijo(), nullptr);
            EXPECT_FALSE(t->DataSourceHijo()->AutoEdit());
            EXPECT_EQ(t->DataSourceHijoAux()->Name(), decl[i].Componente + QLatin1String("DSA"));
        } else {
            EXPECT_EQ(t->TablaAux(), nullptr);
            EXPECT_FALSE(t->Usar2());
            EXPECT_EQ(t->DataSourceHijo(), nullptr);
        }
    }
    // The lookup ignores case and returns the module's own member, not a copy; an unknown name
    // gives null.
    EXPECT_EQ(D->Tabla(QStringLiteral("presupue")), &D->Presupue);
    EXPECT_EQ(D->Tabla(QStringLiteral("Nada")), nullptr);
    EXPECT_EQ(D->Perfiles.Password(), TData::ClavePerfilesDefecto());
    EXPECT_TRUE(D->Configur.Password().isEmpty());
}

TEST_F(DataTest, EveryCreatedTablePassesTheFormatAndIndexChecks)
{
    CreaTodas();
    for (GeneralApollo::TApolloTable2* t : D->Tablas()) {
        SCOPED_TRACE(t->Name().toStdString());
        EXPECT_TRUE(QFile::exists(GeneralApollo::Apollo_NombreFichero(t)));
        // A memo file must exist exactly when some field is of type M or B, and an index file
        // exactly when tags are declared, so a surplus file fails as well as a missing one.
        // Configur, with blobs but no tags, has the first and not the second.
        bool memos = false;
        for (const DataSchema::TCampo& c : TData::Declaracion(t).Campos)
            memos = memos || c.Tipo == 'M' || c.Tipo == 'B';
        EXPECT_EQ(QFile::exists(GeneralApollo::Apollo_NombreFicheroSMT(t)), memos);
        EXPECT_EQ(QFile::exists(GeneralApollo::Apollo_NombreFicheroNSX(t)), !t->DefsTags().isEmpty());
        EXPECT_EQ(t->DistintoFormato(), QString());
        if (!t->DefsTags().isEmpty()) {
            EXPECT_EQ(t->DistintoIndices(), QString());
        }
    }
    EXPECT_EQ(D->FicheroQueFalta(), QString());
    EXPECT_NO_THROW(D->ComprobarFicheros());

    // The check sees a changed declaration.
    QStringList defs = D->Ivas.DefsCampos();
    // Alters a copy and hands it back, so the declaration changes while the file on disk keeps its
    // old second field.
    defs[1] = QStringLiteral("NOMBRE    ; C;  31");
    D->Ivas.SetDefsCampos(defs);
    EXPECT_FALSE(D->Ivas.DistintoFormato().isEmpty());
}

// Uses a reader independent of the table layer, so a mistake made alike in that layer's writing
// and reading would still show.
TEST_F(DataTest, DbfPartOfEveryTableReadsWithDbfread)
{
    CreaTodas();
    QStringList ficheros;
    for (GeneralApollo::TApolloTable2* t : D->Tablas())
        ficheros << GeneralApollo::Apollo_NombreFichero(t);
    QString error;
    const QJsonObject leido = storetest::LeeConDbfread(ficheros, &error);
    ASSERT_EQ(leido.size(), 38) << error.toStdString();
    for (const DataSchema::TTabla& decl : DataSchema::Tablas()) {
        SCOPED_TRACE(decl.Componente.toStdString());
        const QJsonArray campos = leido.value(decl.Fichero).toObject().value(QStringLiteral("fields")).toArray();
        // Added fields count too, because they are real columns: Usuarios has 7 here.
        ASSERT_EQ(campos.size(), qsizetype(decl.Campos.size()));
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const QJsonArray f = campos[i].toArray();
            const DataSchema::TCampo& c = decl.Campos[size_t(i)];
            EXPECT_EQ(f[0].toString(), c.Nombre);
            const char tipo = c.Tipo == 'B' ? 'M' : c.Tipo;
            EXPECT_EQ(f[1].toString(), QString(QLatin1Char(tipo))) << c.Nombre.toStdString();
            // The format fixes 10 for memos, 8 for dates and 1 for logicals, whatever the
            // declaration says: Pedidos.FECHAPREV is declared with 0 and reads back as 8.
            const int ancho = tipo == 'M' ? 10 : tipo == 'D' ? 8 : tipo == 'L' ? 1 : c.Ancho;
            EXPECT_EQ(f[2].toInt(), ancho) << c.Nombre.toStdString();
            EXPECT_EQ(f[3].toInt(), c.Decimales) << c.Nombre.toStdString();
        }
    }
}

TEST_F(DataTest, OpenAllGivesTwinsBlobKindsAndDisplaySettings)
{
    CreaTodas();
    D->AbreTodas();
    for (GeneralApollo::TApolloTable2* t : D->Tablas()) {
        SCOPED_TRACE(t->Name().toStdString());
        EXPECT_TRUE(t->Active());
        EXPECT_EQ(t->Opens(), 1);
        const DataSchema::TTabla& decl = TData::Declaracion(t);
        for (const DataSchema::TCampo& c : decl.Campos) {
            if (c.Tipo != 'M' && c.Tipo != 'B')
                continue;
            db::TField* f = t->FieldByName(c.Nombre);
            // Both kinds are M in the file, so the distinction has to come from the declaration,
            // for the twin too.
            EXPECT_EQ(f->DataType(), c.Tipo == 'B' ? db::ftBlob : db::ftMemo) << c.Nombre.toStdString();
            if (t->TablaAux()) {
                EXPECT_EQ(t->TablaAux()->FieldByName(c.Nombre)->DataType(), f->DataType());
            }
        }
        for (const DataSchema::TCalculado& c : decl.Calculados) {
            db::TField* f = t->FindField(c.Nombre);
            ASSERT_NE(f, nullptr) << c.Nombre.toStdString();
            EXPECT_TRUE(f->Calculated());
        }
        if (t->TablaAux()) {
            EXPECT_TRUE(t->TablaAux()->Active());
            EXPECT_TRUE(t->TablaAux()->ReadOnly());
        }
    }
    EXPECT_EQ(D->Usuarios.FieldByName(QStringLiteral("CODIGO"))->DisplayLabel(), QStringLiteral("Código"));
    EXPECT_EQ(D->Usuarios.FieldByName(QStringLiteral("ClaveStr"))->DisplayLabel(), QStringLiteral("Cla"));
    EXPECT_EQ(D->Perfiles.FieldByName(QStringLiteral("OkStr"))->DisplayLabel(), QStringLiteral("Æ"));

    // Numbers show grouped and blank for zero; line numbers with four digits.
    D->Presupu1.Append();
    D->Presupu1.FieldByName(QStringLiteral("NUMERO"))->SetAsString(QStringLiteral("2026/00001"));
    D->Presupu1.FieldByName(QStringLiteral("LINEA"))->SetAsInteger(7);
    D->Presupu1.FieldByName(QStringLiteral("TOTIMP"))->SetAsFloat(12345.5);
    D->Presupu1.FieldByName(QStringLiteral("TOTCOS"))->SetAsFloat(0);
    D->Presupu1.Post();
    EXPECT_EQ(D->Presupu1.FieldByName(QStringLiteral("LINEA"))->DisplayText(), QStringLiteral("0007"));
    EXPECT_EQ(D->Presupu1.FieldByName(QStringLiteral("TOTIMP"))->DisplayText(), QStringLiteral("12.345,500"));
    EXPECT_EQ(D->Presupu1.FieldByName(QStringLiteral("TOTCOS"))->DisplayText(), QString());

    // The twin is a second cursor on the same file and refuses writes.
    db::TApolloTable* aux = D->Presupu1.TablaAux();
    // The twin was opened while the table was empty, so it is refreshed and moved to the first row
    // before reading what the other cursor posted.
    aux->Refresh();
    aux->First();
    EXPECT_EQ(aux->FieldByName(QStringLiteral("NUMERO"))->AsString(), QStringLiteral("2026/00001"));
    EXPECT_FALSE(aux->CanModify());
    EXPECT_THROW(aux->Edit(), std::exception);

    D->CierraTodas();
    for (GeneralApollo::TApolloTable2* t : D->Tablas()) {
        EXPECT_FALSE(t->Active());
        if (t->TablaAux()) {
            EXPECT_FALSE(t->TablaAux()->Active());
        }
    }
}

TEST_F(DataTest, ProfilesTableIsEncryptedWithTheSetting)
{
    // Set before Crea(), so that the file is created and filled under this password and not the
    // default one.
    D->SetClavePerfiles("otra");
    D->Perfiles.Crea();
    D->Perfiles.Abre();
    D->Perfiles.Append();
    D->Perfiles.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("P-100"));
    D->Perfiles.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("MARCO LATERAL"));
    D->Perfiles.Post();
    D->Perfiles.CierraSiempre();

    QFile f(GeneralApollo::Apollo_NombreFichero(&D->Perfiles));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("MARCO LATERAL"));

    // A second module starts with the default password, so it needs the same setting before
    // opening. Reading the name back shows that the row was stored intact, and the twin must have
    // received the setting as well.
    TData otro(Dir.path());
    otro.SetClavePerfiles("otra");
    otro.Perfiles.Abre();
    otro.Perfiles.First();
    EXPECT_EQ(otro.Perfiles.FieldByName(QStringLiteral("NOMBRE"))->AsString(), QStringLiteral("MARCO LATERAL"));
    EXPECT_EQ(otro.PerfilesAUX.Password(), QByteArray("otra"));
}

TEST_F(DataTest, ProfilesPasswordSettingComesFromTheIniFile)
{
    const QString ini = QDir(Dir.path()).filePath(QStringLiteral("TALVEX.INI"));
    // No file exists yet, and that gives the default instead of an error.
    EXPECT_EQ(TData::ClavePerfilesDeIni(ini), TData::ClavePerfilesDefecto());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[TABLAS]\r\nCLAVEPERFILES=secreta\r\n");
    // QFile buffers writes, so the text must be flushed by closing before the next call reads the
    // file by its path.
    f.close();
    EXPECT_EQ(TData::ClavePerfilesDeIni(ini), QByteArray("secreta"));
}

TEST_F(DataTest, MissingDataOrMemoFileIsReportedWithThePathInCapitals)
{
    CreaTodas();
    const QString smt = GeneralApollo::Apollo_NombreFicheroSMT(&D->Clientes);
    ASSERT_TRUE(QFile::remove(smt));
    // An index file is not part of this check.
    ASSERT_TRUE(QFile::remove(GeneralApollo::Apollo_NombreFicheroNSX(&D->Paises)));
    // Paises comes before Clientes in the catalogue, yet its lost index is passed over and the
    // memo file is the one named.
    EXPECT_EQ(D->FicheroQueFalta(), smt);
    try {
        D->ComprobarFicheros();
        FAIL() << "no error";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No existe el fichero:\n") + smt);
    }
}
