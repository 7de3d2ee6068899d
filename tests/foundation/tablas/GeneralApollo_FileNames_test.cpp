/*
 * Checks how table file names are cut and looked up: the list of extensions, the removal of an
 * extension, and the search for a file whose name differs in case. The first two work on strings
 * alone; the search needs real files, so its test fills a temporary folder first.
 */
#include "foundation/tablas/GeneralApollo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GeneralApollo;

namespace {

void touchFile(const QString& path)
{
    // ASSERT_TRUE returns from this helper alone, so the calling test goes on after a failed open.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(TableFileNames, ExtensionsOfTheThreeFiles)
{
    EXPECT_EQ(Apollo_ExtensionesTabla(), QStringList({".DBF", ".SMT", ".NSX"}));
}

TEST(TableFileNames, NameWithoutExtension)
{
    EXPECT_EQ(Apollo_SinExtension("/d/ARTICULO.DBF"), "/d/ARTICULO");
    EXPECT_EQ(Apollo_SinExtension("/d/ARTICULO"), "/d/ARTICULO");
    EXPECT_EQ(Apollo_SinExtension("/d/ARTI.CULO.dbf"), "/d/ARTI.CULO");
    // The last dot belongs to the folder here, so nothing may be cut.
    EXPECT_EQ(Apollo_SinExtension("/d.x/ARTICULO"), "/d.x/ARTICULO");
}

TEST(TableFileNames, ExistingFileFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    touchFile(d.filePath("Articulo.dbf"));
    touchFile(d.filePath(".oculto.smt"));
    ASSERT_TRUE(d.mkdir("CARPETA.DBF"));

    EXPECT_EQ(Apollo_FicheroExistente(d.filePath("Articulo.dbf")), d.filePath("Articulo.dbf"));
    EXPECT_EQ(Apollo_FicheroExistente(d.filePath("ARTICULO.DBF")), d.filePath("Articulo.dbf"));
    EXPECT_EQ(Apollo_FicheroExistente(d.filePath(".OCULTO.SMT")), d.filePath(".oculto.smt"));
    // A folder is not a file; a name in a missing folder names nothing.
    EXPECT_EQ(Apollo_FicheroExistente(d.filePath("carpeta.dbf")), QString());
    EXPECT_EQ(Apollo_FicheroExistente(d.filePath("ARTICULO.NSX")), QString());
    EXPECT_EQ(Apollo_FicheroExistente(d.filePath("NOHAY/ARTICULO.DBF")), QString());
}
