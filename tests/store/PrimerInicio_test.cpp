// First start of a new data folder, and a folder that misses a table.
#include "store/PrimerInicio.h"

#include "StoreTestSupport.h"
#include "TestDosPuestos.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Datos_Claves.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

QJsonObject registro(const QJsonObject& leido, const char* fichero)
{
    const QJsonArray r = leido.value(QLatin1String(fichero)).toObject().value(QStringLiteral("records")).toArray();
    return r.size() == 1 ? r[0].toObject() : QJsonObject();
}

} // namespace

TEST(PrimerInicio, NewFolderGetsTablesLanguageConfigurationAndSuperuser)
{
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("datos"));   // made by the initialiser
    TData d(carpeta);
    storetest::Respuesta r(QStringLiteral("Cl4ve-Segura"));
    EXPECT_TRUE(PrimerInicio::CarpetaNueva(d));
    ASSERT_TRUE(PrimerInicio::Prepara(d, r));
    EXPECT_EQ(r.Preguntas, 1);
    EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("Idioma.ES"))));
    for (GeneralApollo::TApolloTable2* t : d.Tablas()) {
        EXPECT_FALSE(t->Active());
        EXPECT_EQ(t->DistintoFormato(), QString()) << t->Name().toStdString();
    }

    // A second start neither asks nor changes anything.
    EXPECT_FALSE(PrimerInicio::Prepara(d, r));
    EXPECT_EQ(r.Preguntas, 1);

    d.AbreTodas();
    ASSERT_EQ(d.Usuarios.RecordCount(), 1);
    d.Usuarios.First();
    EXPECT_EQ(d.Usuarios.FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("SUPER"));
    EXPECT_EQ(d.Usuarios.FieldByName(QStringLiteral("NOMBRE"))->AsString(),
              QStringLiteral("Administrador del programa"));
    EXPECT_EQ(d.Usuarios.FieldByName(QStringLiteral("NIVEL"))->AsInteger(), 0);
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&d.Usuarios, QStringLiteral("Cl4ve-Segura")));
    EXPECT_FALSE(DatosClaves::Usuario_VerificaClave(&d.Usuarios, QString()));
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(&d.Usuarios, QStringLiteral("COD"), QStringLiteral("SUPER   ")));

    ASSERT_EQ(d.Configur.RecordCount(), 1);
    d.Configur.First();
    auto entero = [&](const char* n) { return d.Configur.FieldByName(QString::fromLatin1(n))->AsInteger(); };
    using namespace talvex::Datos;
    EXPECT_EQ(d.Configur.FieldByName(QStringLiteral("VERSION"))->AsString(), QStringLiteral("3.19"));
    EXPECT_EQ(DatosPtjBeneficio_Que_DeInteger(entero("PTJBENQUE")), dpbqUnico);
    EXPECT_NE(DatosPtjDescuento_QueCab_DeInteger(entero("PTJDTOQUEC")), dpdqcUnknow);
    EXPECT_NE(DatosDptPerfiles_Que_DeInteger(entero("DPTPERTIP")), ddpqUnknow);
    EXPECT_NE(DatosDptOfertas_Que_DeInteger(entero("DPTOFETIP")), ddoqUnknow);
    EXPECT_GT(entero("DPTMEDBAR"), 2 * (entero("DPTMEDDES") + entero("DPTMEDSIE")));
    EXPECT_GT(entero("DPTMEDSIE"), 0);
    EXPECT_GT(entero("DPTMEDDES"), 0);
    // The fast level: a 100-line quote optimised in well under a second.
    EXPECT_EQ(entero("DPTOPTNIV"), 1);
    EXPECT_NE(DatosManoObra_Donde_DeInteger(entero("MANOQUE")), dmodUnknow);
    d.CierraTodas();

    // An independent reader sees the same records, and no password in clear.
    QString error;
    const QJsonObject leido = storetest::LeeConDbfread(
        {GeneralApollo::Apollo_NombreFichero(&d.Usuarios), GeneralApollo::Apollo_NombreFichero(&d.Configur)}, &error);
    const QJsonObject u = registro(leido, "USUARIOS.DBF");
    ASSERT_FALSE(u.isEmpty()) << error.toStdString();
    EXPECT_EQ(u.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("SUPER"));
    EXPECT_EQ(u.value(QStringLiteral("CLAVE")).toString(), DatosClaves::MarcaClave());
    EXPECT_TRUE(u.value(QStringLiteral("CLAVEHASH")).toString().startsWith(QStringLiteral("PBKDF2-SHA256$")));
    EXPECT_EQ(registro(leido, "CONFIGUR.DBF").value(QStringLiteral("DPTMEDBAR")).toInt(), 6500);
    QFile f(GeneralApollo::Apollo_NombreFichero(&d.Usuarios));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Cl4ve-Segura"));
}

TEST(PrimerInicio, FolderWithTablesButOneMissingStopsWithTheMessage)
{
    QTemporaryDir dir;
    {
        TData d(dir.path());
        storetest::Respuesta r(QStringLiteral("x1"));
        ASSERT_TRUE(PrimerInicio::Inicializa(d, r));
    }
    TData d(dir.path());
    const QString falta = GeneralApollo::Apollo_NombreFichero(&d.Pedidos1);
    ASSERT_TRUE(QFile::remove(falta));
    storetest::Respuesta r(QStringLiteral("x2"));
    EXPECT_FALSE(PrimerInicio::CarpetaNueva(d));
    try {
        PrimerInicio::Prepara(d, r);
        FAIL() << "no stop";
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No existe el fichero:\n") + falta);
    }
    // Nothing was created again, nobody was asked.
    EXPECT_EQ(r.Preguntas, 0);
    EXPECT_FALSE(QFile::exists(falta));
}

TEST(PrimerInicio, CancelledOrEmptyPasswordLeavesTheFolderEmpty)
{
    QTemporaryDir dir;
    TData d(dir.path());
    storetest::Respuesta cancela(QStringLiteral("x"), false);
    EXPECT_THROW(PrimerInicio::Inicializa(d, cancela), talvex::EAbort);
    storetest::Respuesta vacia{QString()};
    EXPECT_THROW(PrimerInicio::Inicializa(d, vacia), talvex::EMessageAbort);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(PrimerInicio::CarpetaNueva(d));
}

TEST(PrimerInicio, FailedCreationRemovesWhatWasMade)
{
    QTemporaryDir dir;
    TData d(dir.path());
    // A declaration the table layer refuses, late in the catalogue.
    QStringList defs = d.Factura1.DefsCampos();
    defs[0] = QStringLiteral("NUMERO    ; N;   3;  2");
    d.Factura1.SetDefsCampos(defs);
    storetest::Respuesta r(QStringLiteral("x"));
    EXPECT_ANY_THROW(PrimerInicio::Inicializa(d, r));
    QStringList restos = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_TRUE(restos.isEmpty()) << restos.join(QLatin1Char(' ')).toStdString();
}

namespace {

// The password of the first start typed at the test's word: the question
// waits ('w') until the test lets it go on.
class ClaveEnPaso : public TPrimerInicio_Preguntas {
public:
    ClaveEnPaso(const talvex_test::ChildProcess::Channel& ch, QString clave) : FCanal(ch), FClave(std::move(clave)) {}
    bool PideClaveSuperusuario(QString& clave) override
    {
        FCanal.send('w');
        FCanal.receive();
        clave = FClave;
        return true;
    }

private:
    talvex_test::ChildProcess::Channel FCanal;
    QString FClave;
};

// A workstation starting first on the folder; it ends with "k" or "!" and
// what it was told.
int PuestoPrimerInicio(const QString& carpeta, const QString& clave, const talvex_test::ChildProcess::Channel& ch)
{
    TData d(carpeta);
    Data = &d;
    ClaveEnPaso preguntas(ch, clave);
    if (ch.receive() != 'g')
        return 5;
    QString fin = QStringLiteral("k");
    try {
        if (!PrimerInicio::Inicializa(d, preguntas))
            fin = QStringLiteral("n");
    } catch (const talvex::Exception& e) {
        fin = QStringLiteral("! ") + e.message();
    }
    talvex_test::EnviaFin(ch, fin);
    return 0;
}

} // namespace

// Two workstations start at once on one new folder and both are given a
// superuser's password: one fills the folder, the other waits for it and
// then ends telling why.  Before, the second made every table again over the
// first's, its superuser's password silently lost.
TEST(PrimerInicio, TwoFirstStartsOnOneFolderFillItOnce)
{
    QTemporaryDir dir;
    const QString carpeta = dir.path();
    std::pair<QString, QString> r;
    {
        talvex_test::ChildProcess a([&](const auto& ch) { return PuestoPrimerInicio(carpeta, QStringLiteral("clave-a"), ch); });
        talvex_test::ChildProcess b([&](const auto& ch) { return PuestoPrimerInicio(carpeta, QStringLiteral("clave-b"), ch); });
        r = talvex_test::PasoALaVez(a, b);
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    const QString otro = QStringLiteral("! Otro puesto acaba de preparar la carpeta de datos. Vuelva a entrar en el programa.");
    ASSERT_TRUE((r.first == QStringLiteral("k") && r.second == otro) || (r.first == otro && r.second == QStringLiteral("k")))
        << r.first.toStdString() << " / " << r.second.toStdString();
    const QString ganadora = r.first == QStringLiteral("k") ? QStringLiteral("clave-a") : QStringLiteral("clave-b");
    TData d(carpeta);
    for (GeneralApollo::TApolloTable2* t : d.Tablas())
        EXPECT_EQ(t->DistintoFormato(), QString()) << t->Name().toStdString();
    d.AbreTodas();
    ASSERT_EQ(d.Usuarios.RecordCount(), 1);
    d.Usuarios.First();
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&d.Usuarios, ganadora));
    EXPECT_EQ(d.Configur.RecordCount(), 1);
    d.CierraTodas();
    // Nothing of the turn is left in the folder.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".LCK"), Qt::CaseInsensitive),
              QStringList());
}

// A workstation starting while another fills the new folder (here, while its
// content is written) waits for the filling to end before it looks at the
// tables.  Before, it went on at once on a half-filled folder.
TEST(PrimerInicio, AStartWaitsWhileAnotherWorkstationFillsTheFolder)
{
    QTemporaryDir dir;
    const QString carpeta = dir.path();
    talvex_test::ChildProcess a([&](const talvex_test::ChildProcess::Channel& ch) {
        TData d(carpeta);
        Data = &d;
        storetest::Respuesta r(QStringLiteral("clave-a"));
        const bool hecho = PrimerInicio::Inicializa(d, r, [&](TData&) {
            ch.send('l');
            ch.receive();
        });
        ch.send(hecho ? 'k' : '!');
        return 0;
    });
    ASSERT_EQ(a.receive(), 'l');
    talvex_test::ChildProcess b([&](const talvex_test::ChildProcess::Channel& ch) {
        TData d(carpeta);
        Data = &d;
        ch.send('s');
        const bool nueva = PrimerInicio::CarpetaNueva(d);
        ch.send(nueva ? 'y' : 'n');
        d.ComprobarFicheros();
        d.AbreTodas();
        d.Usuarios.First();
        ch.send(DatosClaves::Usuario_VerificaClave(&d.Usuarios, QStringLiteral("clave-a")) ? 'k' : '!');
        d.CierraTodas();
        return 0;
    });
    ASSERT_EQ(b.receive(), 's');
    EXPECT_FALSE(b.readable(700)) << "went on while the folder was being filled";
    a.send('c');
    EXPECT_EQ(a.receive(), 'k');
    EXPECT_EQ(b.receive(), 'n');
    EXPECT_EQ(b.receive(), 'k');
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
}
