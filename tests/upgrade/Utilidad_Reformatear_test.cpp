// Table reformatting: the question, KorvaData in the declared layout with its
// uses blob re-saved, the profiles table with its password, and a failure at
// any write leaving the old table as it was.
#include "UpgradeTestSupport.h"

#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"
#include "platform/db/TableUndo.h"
#include "upgrade/Utilidad_Reformatear.h"

using namespace talvex;
using namespace upgradetest;

namespace {

// Passed as the blob fields each time a test opens KorvaData, for writing as well as for reading,
// so the bytes stored and the bytes compared go through the same list.
const QStringList kBlobsKorva = {QStringLiteral("PERFI_BASI"), QStringLiteral("PERFI_UTIL"),
                                 QStringLiteral("PERFI_ACAB"), QStringLiteral("PERFI_ACCE"),
                                 QStringLiteral("PERFI_PERF"), QStringLiteral("PERFI_PUNT")};

// KorvaData with one field more than declared and one record.
QString KorvaVieja(const QTemporaryDir& dir, const QByteArray& util)
{
    const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("KorvaData"));
    QStringList campos = DataSchema::DefsCampos(d);
    // The extra field makes the file differ from the declaration, which gives the reformatting
    // something to do.
    campos << QStringLiteral("VIEJO     ; C;   5");
    const QString ruta = QDir(dir.path()).filePath(d.Fichero);
    GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos, QStringList());
    auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString(), QString(), true, false, false, kBlobsKorva);
    t->Append();
    // The length is explicit because the first byte is zero, which would end a plain C string. The
    // 11 bytes are the ten written ones and the closing zero of the literal. The literal is split
    // so that the "ba" of the text is not read as part of the hexadecimal escape.
    t->FieldByName(QStringLiteral("PERFI_BASI"))->SetAsBytes(QByteArray("\x00\x01" "basicos\xff", 11));
    t->FieldByName(QStringLiteral("PERFI_UTIL"))->SetAsBytes(util);
    t->FieldByName(QStringLiteral("VIEJO"))->SetAsString(QStringLiteral("x"));
    t->Post();
    // Closed before the path is returned, since the tests go on to read the file directly and to
    // reformat it.
    t->Close();
    return ruta;
}

// Raw bytes of the one file named, so the comparisons below concern the table file and not the
// .smt beside it.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(Reformatear, SwitchIsOff)
{
    // Pins the value of the constant: turning it on makes this test fail.
    EXPECT_FALSE(Utilidad_Reformatear::ReformatearTablas);
}

TEST(Reformatear, NoChangesNothingYesRebuildsKorvaData)
{
    QTemporaryDir dir;
    const QString ruta = KorvaVieja(dir, QByteArray("no es un blob de utilizaciones"));
    const QByteArray antes = Leer(ruta);
    QStringList preguntas;
    // The answer is no, and the question is recorded to check that it is asked exactly once and
    // with this text.
    Utilidad_Reformatear::Reformatear(
        [&](const QString& p) {
            preguntas << p;
            return false;
        },
        dir.path());
    EXPECT_EQ(preguntas, QStringList{QStringLiteral("¿ Quiere reformatear las tablas que han cambiado ?")});
    EXPECT_EQ(Leer(ruta), antes);

    // The same folder serves for the second run, as the first one has just been shown to leave the
    // table file untouched.
    Utilidad_Reformatear::Reformatear([](const QString&) { return true; }, dir.path());
    const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("KorvaData"));
    // An empty text means that the layout matches. The last test relies on the opposite, a text
    // that is not empty for a differing layout.
    EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(ruta, DataSchema::DefsCampos(d)), QString());
    auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString(), QString(), false, true, false, kBlobsKorva);
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("PERFI_BASI"))->AsBytes(), QByteArray("\x00\x01" "basicos\xff", 11));
    // An unreadable uses blob is written back as an empty set.
    EXPECT_EQ(t->FieldByName(QStringLiteral("PERFI_UTIL"))->AsBytes(), TDatos_Perfiles_Utilizaciones().SaveToBytes());
    t->Close();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("TMP_*"), QStringLiteral("#*")}, QDir::Files).isEmpty());
}

TEST(Reformatear, ProfilesTableKeepsItsPassword)
{
    QTemporaryDir dir;
    const QByteArray clave = "Cl4ve-Perf";
    const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("Perfiles"));
    QStringList viejos = DataSchema::DefsCampos(d);
    // Here the old layout is one field short, where KorvaVieja has one too many.
    viejos.removeLast();
    const QString ruta = QDir(dir.path()).filePath(d.Fichero);
    // Created without tags, so the COD tag used at the end can only come from the reformatting.
    GeneralApollo::Apollo_CreaFicheroAbort(ruta, viejos, QStringList(), clave);
    {
        auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString::fromLatin1(clave), QString(), true, false,
                                          false, QStringList());
        t->Append();
        t->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("P-100"));
        t->Post();
        t->Close();
    }
    // Calls the step for a single table directly, with no question, and hands it the password as
    // the last argument.
    Utilidad_Reformatear::ReformatearTabla(Utilidad_Reformatear::kTipoPerfiles, dir.path(), QStringLiteral("PERFILES"),
                                           DataSchema::DefsCampos(d), QStringLiteral("Perfiles"), nullptr,
                                           QStringList(), QStringList(), DataSchema::DefsTags(d), clave);
    EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(ruta, DataSchema::DefsCampos(d)), QString());
    auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString::fromLatin1(clave), QStringLiteral("COD"), false,
                                      true, false, QStringList());
    EXPECT_TRUE(GeneralApollo::Apollo_Busca(t.get(), QStringLiteral("COD"), QStringLiteral("P-100")));
    t->Close();
    // Still enciphered: the code is not in the file in the clear.
    EXPECT_FALSE(Leer(ruta).contains("P-100"));
}

TEST(Reformatear, FailureAtAnyWriteKeepsTheOldTable)
{
    // Each round makes a later write fail, and the loop ends with the first round in which the
    // failure is never reached. If a run made five writes, rounds 1 to 5 would fail and round 6
    // would finish normally.
    for (int n = 1;; ++n) {
        QTemporaryDir dir;
        const QString ruta = KorvaVieja(dir, QByteArray());
        const QByteArray antes = Leer(ruta);
        // Set up after the old table has been written and read, so that the failure falls in the
        // reformatting and not in the preparation.
        db::TWriteFailure fallo(n);
        bool fallado = false;
        try {
            Utilidad_Reformatear::Reformatear([](const QString&) { return true; }, dir.path());
        } catch (const Exception&) {
            fallado = true;
        }
        if (!fallo.Fired()) {
            EXPECT_FALSE(fallado);
            // Ending in the first round would mean that no write was ever intercepted, and the
            // test would have proved nothing.
            EXPECT_GT(n, 1);
            break;
        }
        SCOPED_TRACE(n);
        // The failure has to reach the caller as an exception, and the old file must still be the
        // same byte for byte.
        EXPECT_TRUE(fallado);
        EXPECT_EQ(Leer(ruta), antes);
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("TMP_*")}, QDir::Files).isEmpty());
    }
}

// An empty KorvaData becomes an empty table in the declared layout.
TEST(Reformatear, AnEmptyTableBecomesAnEmptyOneInTheDeclaredLayout)
{
    QTemporaryDir dir;
    const DataSchema::TTabla& d = *DataSchema::Tabla(QStringLiteral("KorvaData"));
    QStringList campos = DataSchema::DefsCampos(d);
    campos << QStringLiteral("VIEJO     ; C;   5");
    const QString ruta = QDir(dir.path()).filePath(d.Fichero);
    GeneralApollo::Apollo_CreaFicheroAbort(ruta, campos, QStringList());
    // Checks the starting point: if the layouts already matched, the check after the run would
    // pass without any work done.
    ASSERT_NE(GeneralApollo::Apollo_CompruebaFormato(ruta, DataSchema::DefsCampos(d)), QString());
    Utilidad_Reformatear::Reformatear([](const QString&) { return true; }, dir.path());
    EXPECT_EQ(GeneralApollo::Apollo_CompruebaFormato(ruta, DataSchema::DefsCampos(d)), QString());
    auto t = GeneralTable::Tabla_Abre(dir.path(), d.Fichero, QString(), QString(), false, true, false, kBlobsKorva);
    EXPECT_EQ(t->RecCount(), 0);
    t->Close();
    // The exact list also shows that no temporary file is left behind. QDir sorts by name, so the
    // .dbf comes first.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("KorvaData.dbf"), QStringLiteral("KorvaData.smt")}));
}
