// The demo folder as files: every table passes the program's format and
// index checks, every tag agrees with its records, an independent reader
// opens every table, and two folders written apart are equal.
#include "DemoTestSupport.h"

#include "../platform/xbase/IndexCheck.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

QByteArray demoLee(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Record counts per file as Debian's dbfread sees the tables (memo pointers
// read as bytes: it knows no SMT memo file); empty on a failure, with Error.
QJsonObject demoCuentaConDbfread(const QStringList& ficheros, QString& error)
{
    static const char* kScript = R"(
import sys, json
from dbfread import DBF, FieldParser
class P(FieldParser):
    def parseM(self, field, data):
        return data.hex()
out = {}
for f in sys.argv[1:]:
    t = DBF(f, encoding='cp1252', parserclass=P, ignore_missing_memofile=True, char_decode_errors='strict')
    out[f.replace('\\', '/').split('/')[-1].upper()] = sum(1 for _ in t)
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(kScript)} + ficheros);
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(DemoCarpeta, CadaTablaPasaLasComprobacionesYSusIndicesCoincidenConLosRegistros)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.CierraTodas();
    QStringList dbfs;
    for (GeneralApollo::TApolloTable2* t : d.Tablas()) {
        const QString fichero = GeneralApollo::Apollo_NombreFichero(t);
        SCOPED_TRACE(fichero.toStdString());
        EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(fichero, t->DefsCampos()), QString());
        if (!t->DefsTags().isEmpty()) {
            EXPECT_EQ(GeneralApollo::Apollo_CompruebaIndices(fichero, t->DefsTags()), QString());
            xbase::Table x;
            x.open(fichero, {false, true, t == &d.Perfiles ? d.ClavePerfiles() : QByteArray()});
            EXPECT_EQ(xbase_test::indexDisagreement(x), QString());
        }
        // The profiles table is encrypted: no other reader can see into it.
        if (t != &d.Perfiles)
            dbfs << fichero;
    }
    QString error;
    const QJsonObject cuentas = demoCuentaConDbfread(dbfs, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(cuentas.size(), dbfs.size());
    // What the catalogue holds, seen from outside.
    auto registros = [&](const char* f) { return cuentas.value(QLatin1String(f)).toInt(-1); };
    EXPECT_EQ(registros("SERIES.DBF"), 2);
    EXPECT_EQ(registros("ACABADOS.DBF"), 4);
    EXPECT_EQ(registros("TABJUNQU.DBF"), 2);
    EXPECT_EQ(registros("VIDRIOSFAM.DBF"), 1);
    EXPECT_EQ(registros("VIDRIOS.DBF"), 4);
    EXPECT_EQ(registros("ESTRUCTU.DBF"), 8);
    EXPECT_GE(registros("ACCESORI.DBF"), 10);
    EXPECT_EQ(registros("CONFIGUR.DBF"), 1);
}

// The users table differs: the superuser's password hash is salted afresh.
TEST(DemoCarpeta, DosCarpetasEscritasAparteSonIgualesSalvoLaClaveDelSuperusuario)
{
    demotest::CarpetaDemo a;
    a.D->CierraTodas();
    demotest::CarpetaDemo b;
    b.D->CierraTodas();
    const QDir da(a.Dir.path()), db(b.Dir.path());
    const QStringList ficheros = da.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(ficheros, db.entryList(QDir::Files, QDir::Name));
    ASSERT_GT(ficheros.size(), 38);
    for (const QString& f : ficheros) {
        if (f.compare(QLatin1String("USUARIOS.DBF"), Qt::CaseInsensitive) == 0)
            continue;
        EXPECT_TRUE(demoLee(da.filePath(f)) == demoLee(db.filePath(f))) << f.toStdString();
    }
}
