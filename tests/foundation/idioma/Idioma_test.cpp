/*
 * Tests TIdioma_Idioma, the sets of numbered texts behind a language file, and the global
 * functions that serve its texts. The fixture points the program folder at a temporary one, so an
 * id such as FR resolves to Idioma.FR there. A translation takes its structure from the Spanish
 * base; texts it lacks stay Spanish and are marked as substitutes. Further tests cover editing,
 * the plain-text source format, and whether the shipped texts satisfy the references in the
 * program's sources. Indexes count from 0 and -1 means not found, while ids are free numbers.
 */
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Common.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/idioma/Idioma.h"
#include "foundation/general/MainHooks.h"
#include "platform/base/Exceptions.h"
#include "TestFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace talvex;

namespace {

const QString kFixtures = talvex_test::Fixture(QStringLiteral("lang/"));

// A program (data) folder of its own for each test.
class IdiomaTest : public ::testing::Test {
protected:
    // The program folder, the global language and the menu hooks belong to the whole process. They
    // are reset before and after a test so that nothing carries over.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        General::Folder_SetExe(dir_.path());
        Idioma::IdiomaGlobal_Libera();
        Main::SetMenuHooks(nullptr);
    }
    void TearDown() override
    {
        General::Folder_SetExe(QString());
        Idioma::IdiomaGlobal_Libera();
        Main::SetMenuHooks(nullptr);
    }
    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    // A failed copy ends this helper only; the test goes on and fails later for lack of the file.
    void copyFixtures(const QStringList& names)
    {
        for (const QString& n : names)
            ASSERT_TRUE(QFile::copy(kFixtures + n, path(n))) << n.toStdString();
    }
    void copyAllFixtures()
    {
        copyFixtures({"Idioma.ES", "Idioma.FR", "Idioma.XX", "Idioma.ESP", "Idioma.DA", "Idioma.ZZ"});
    }

    QTemporaryDir dir_;
};

TEST_F(IdiomaTest, LoadsSpanishWithDescriptions)
{
    copyFixtures({"Idioma.ES"});
    TIdioma_Idioma es;
    // The id may come in lower case; Id() answers in capitals. The flag true keeps the set names
    // and text descriptions.
    es.Load(QStringLiteral("es"), true);
    EXPECT_EQ(es.Id(), "ES");
    EXPECT_EQ(es.Nombre(), QStringLiteral("Español"));
    EXPECT_FALSE(es.Sustituto());
    ASSERT_EQ(es.GetConjuntosCount(), 2);
    EXPECT_EQ(es.GetConjunto(100), "Mensajes");
    EXPECT_EQ(es.GetTexto(100, 2), QStringLiteral("Adiós"));
    EXPECT_EQ(es.GetTextoDescripcion(0, 1), "Despedida");
    EXPECT_FALSE(es.GetTextoSustituto(0, 1));
    EXPECT_EQ(es.GetTextoTextoPlano(1, 0), QStringLiteral("a--") + QChar(0xAD) + QStringLiteral(">b"));

    // Loading again into the same object replaces its content. With false the texts arrive but
    // names and descriptions stay empty.
    es.Load(QStringLiteral("ES"), false);
    EXPECT_EQ(es.GetConjunto(100), "");
    EXPECT_EQ(es.GetTextoDescripcion(0, 1), "");
    EXPECT_EQ(es.GetTexto(100, 1), "Hola");
}

TEST_F(IdiomaTest, OverlayFallsBackToSpanishAndMarksSubstitutes)
{
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    TIdioma_Idioma fr;
    fr.Load(QStringLiteral("fr"), true);
    EXPECT_EQ(fr.Id(), "FR");
    EXPECT_EQ(fr.IdBase(), "ES");
    EXPECT_EQ(fr.Nombre(), QStringLiteral("Français"));
    EXPECT_EQ(fr.GetTexto(100, 1), "Bonjour");
    EXPECT_FALSE(fr.GetTextoSustituto(0, 0));
    // Text 2 is missing in the French file, so the Spanish one stands in. A single substitute
    // marks its text, its set and the whole language.
    EXPECT_EQ(fr.GetTexto(100, 2), QStringLiteral("Adiós"));
    EXPECT_TRUE(fr.GetTextoSustituto(0, 1));
    EXPECT_TRUE(fr.GetConjuntoSustituto(0));
    EXPECT_TRUE(fr.Sustituto());
    // The overlay's text and set that the base lacks are ignored.
    EXPECT_EQ(fr.GetTexto(100, 9), "");
    EXPECT_EQ(fr.GetConjuntoIndex(300), -1);
    // Descriptions come from the Spanish file only.
    EXPECT_EQ(fr.GetConjunto(100), "Mensajes");
}

TEST_F(IdiomaTest, IdIsCutToThreeLetters)
{
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    TIdioma_Idioma l;
    try {
        // "frances" is cut to "FRA", and no shorter id is tried: the load fails although Idioma.FR
        // exists. The message names the full path that was sought.
        l.Load(QStringLiteral("frances"), false);
        ADD_FAILURE() << "loaded";
    } catch (const EMessageAbort& e) {
        EXPECT_TRUE(e.message().contains(path("Idioma.FRA") + "\r\n")) << e.message().toStdString();
    }
    l.Load(QStringLiteral(" fr"), false);
    EXPECT_EQ(l.Id(), "FR");
    EXPECT_EQ(l.GetTexto(100, 1), "Bonjour");
}

TEST_F(IdiomaTest, BlankIdKeepsSpanishTextsWithoutHeader)
{
    copyFixtures({"Idioma.ES"});
    TIdioma_Idioma l;
    // A blank id still reads the Spanish texts, but the id, base id and name stay empty.
    l.Load(QStringLiteral("  "), false);
    EXPECT_EQ(l.Id(), "");
    EXPECT_EQ(l.IdBase(), "");
    EXPECT_EQ(l.Nombre(), "");
    EXPECT_EQ(l.GetTexto(100, 1), "Hola");
}

TEST_F(IdiomaTest, SetFilterKeepsOnlyTheListedSets)
{
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    TIdioma_Idioma fr;
    // Only set 200 is kept, so it moves to index 0 and a lookup in set 100 gives an empty text.
    fr.Load(QStringLiteral("FR"), false, {200});
    ASSERT_EQ(fr.GetConjuntosCount(), 1);
    EXPECT_EQ(fr.GetConjuntoId(0), 200);
    EXPECT_EQ(fr.GetTexto(100, 1), "");
    EXPECT_EQ(fr.GetTexto(200, 5), "a\r\nb");
}

TEST_F(IdiomaTest, FailedLoadsLeaveTheLanguageEmpty)
{
    copyFixtures({"Idioma.ES", "Idioma.XX", "Idioma.DA"});
    struct Case {
        const char* id;
        bool silent; // damaged or foreign file: silent abort; missing file: message
    };
    const Case cases[] = {{"FR", false}, {"XX", true}, {"DA", true}};
    for (const Case& c : cases) {
        TIdioma_Idioma l;
        // Filling the object first shows that a failed load clears the earlier texts instead of
        // leaving them or a mixture.
        l.Load(QStringLiteral("ES"), true);
        try {
            l.Load(QString::fromLatin1(c.id), true);
            ADD_FAILURE() << c.id << " loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.isSilent(), c.silent) << c.id;
            if (!c.silent) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Imposible abrir el fichero ") +
                                                   path("Idioma.FR") + "\r\n"))
                    << e.message().toStdString();
            }
        }
        EXPECT_EQ(l.GetConjuntosCount(), 0) << c.id;
        EXPECT_EQ(l.Id(), "") << c.id;
        // LoadFn reports the same failures as false, without an exception.
        EXPECT_FALSE(l.LoadFn(QString::fromLatin1(c.id), true)) << c.id;
    }
}

TEST_F(IdiomaTest, IdsCannotNameFilesElsewhere)
{
    copyFixtures({"Idioma.ES"});
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::copy(kFixtures + "Idioma.FR", path("sub/Idioma.FR")));
    TIdioma_Idioma l;
    l.Load(QStringLiteral("ES"), false);
    // Three characters are enough to leave the folder: this id would make the name "Idioma./..".
    // The refusal also empties the Spanish texts loaded before.
    EXPECT_THROW(l.Load(QStringLiteral("/.."), false), EParamError);
    EXPECT_EQ(l.GetConjuntosCount(), 0);
    EXPECT_FALSE(l.LoadFn(QStringLiteral("\\a"), false));
    // SetId accepts any text. The check comes in Save, before a file is created, as the folder
    // listing below confirms.
    l.SetId(QStringLiteral("a/b"));
    EXPECT_THROW(l.Save(), EParamError);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"Idioma.ES"}));
}

TEST_F(IdiomaTest, DamagedOrForeignBaseFileIsRefused)
{
    // Wrong marks, a cut file, a base that says it is another language.
    QByteArray es;
    {
        QFile f(kFixtures + "Idioma.ES");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        es = f.readAll();
    }
    QByteArray badMark = es;
    // The second byte belongs to the two-byte mark that opens the file, so a single changed byte
    // has to be noticed.
    badMark[1] = 1;
    QByteArray en;
    {
        QFile f(kFixtures + "Idioma.XX");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        en = f.readAll();
    }
    // Four ways to fail: a wrong mark, the last byte missing, a header with another language, and
    // an empty file. A file short by one byte must not leave its earlier sets loaded.
    for (const QByteArray& bytes : {badMark, es.left(es.size() - 1), en, QByteArray()}) {
        QFile f(path("Idioma.ES"));
        // The rounds reuse one file name, so the previous bytes have to go first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TIdioma_Idioma l;
        EXPECT_FALSE(l.LoadFn(QStringLiteral("ES"), true));
        EXPECT_EQ(l.GetConjuntosCount(), 0);
    }
}

TEST_F(IdiomaTest, TextLongerThanTheLimitIsRefused)
{
    // A hand-made file whose only text holds 4,096 characters, then 4,097.
    for (int n : {4096, 4097}) {
        // File header: mark, length and text of the id, zero lengths for base id and name, and a
        // count of one set. The explicit size 12 is needed because the zero bytes would end a C
        // string early.
        QByteArray b("\x01\x00\x02\x00" "ES" "\x00\x00" "\x00\x00" "\x01\x00", 12);
        // The set: its id in four bytes, an empty description and a count of one text.
        b += QByteArray("\x01\x00\x00\x00" "\x00\x00" "\x01\x00", 8);
        b += QByteArray("\x01\x00\x00\x00" "\x00\x00", 6);
        // Lengths go low byte first: 4096 is 0x1000 and is written 00 10, while 4097 is written 01
        // 10.
        b += char(n & 0xFF);
        b += char(n >> 8);
        b += QByteArray(n, 'x');
        QFile f(path("Idioma.ES"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        TIdioma_Idioma l;
        EXPECT_EQ(l.LoadFn(QStringLiteral("ES"), false), n == 4096) << n;
        // After a refusal the lookup finds no text, hence size 0.
        EXPECT_EQ(l.GetTexto(1, 1).size(), n == 4096 ? 4096 : 0);
    }
}

TEST_F(IdiomaTest, SaveWritesTheFileFormatAndOnlyTranslations)
{
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    TIdioma_Idioma es;
    es.Load(QStringLiteral("ES"), true);
    // With the copied file gone, the comparison below can only see bytes that Save wrote.
    ASSERT_TRUE(QFile::remove(path("Idioma.ES")));
    es.Save();
    QFile saved(path("Idioma.ES"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QFile original(kFixtures + "Idioma.ES");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), original.readAll());

    TIdioma_Idioma fr;
    fr.Load(QStringLiteral("FR"), true);
    fr.Save();
    QFile f(path("Idioma.FR"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Header, then set 100 with its one translation, set 200 with none; no descriptions.
    const QByteArray expected =
        QByteArray("\x01\x00" "\x02\x00" "FR" "\x02\x00" "ES" "\x08\x00" "Fran\xE7" "ais" "\x02\x00", 22) +
        QByteArray("\x64\x00\x00\x00" "\x00\x00" "\x01\x00", 8) +
        QByteArray("\x01\x00\x00\x00" "\x00\x00" "\x07\x00" "Bonjour", 15) +
        QByteArray("\xC8\x00\x00\x00" "\x00\x00" "\x00\x00", 8);
    // The 22 header bytes are the mark (2), id (4), base id (4), name (10) and set count (2). The
    // name literal is split after \xE7 because the "a" that follows would be read as another hex
    // digit. Set 100 lists text 1 only: the Spanish substitute for text 2 is not saved, so it
    // stays untranslated on the next load.
    EXPECT_EQ(f.readAll(), expected);

    TIdioma_Idioma blank;
    // Without an id there is no file to name; Save does nothing and does not throw, so the folder
    // still holds two files.
    blank.Save();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(IdiomaTest, SaveRefusesTextsTheFileCannotHold)
{
    TIdioma_Idioma es;
    es.SetId(QStringLiteral("ES"));
    es.AddConjunto(1, QStringLiteral("x"));
    // "€" is a Windows-1252 byte; "Ω" has none.
    es.AddTexto(1, 1, QString(), QStringLiteral("10 Ω"));
    // SaveFn answers false where Save throws.
    EXPECT_FALSE(es.SaveFn());
    // One character above the 4,096 that loading accepts. Refusing it here avoids a file that
    // could not be read again.
    es.ModificaTexto(1, 1, QString(), QString(4097, QLatin1Char('a')));
    EXPECT_THROW(es.Save(), EMessageAbort);
    EXPECT_FALSE(QFile::exists(path("Idioma.ES")));
}

TEST_F(IdiomaTest, SaveRefusesAHeaderTheFileCannotHold)
{
    // The name, the id and the base id go through the same 8-bit file as the
    // texts: none may come back as "?".
    const struct {
        // Each row spoils one field only, so the message has to name that very field.
        const char* id;
        const char* idBase;
        const char* nombre;
        const char* error;
    } cases[] = {
        {"CS", "ES", "Čeština", "El idioma no se puede guardar: el nombre tiene caracteres no admitidos"},
        {"ČZ", "ES", "Czech", "El idioma no se puede guardar: el identificador tiene caracteres no admitidos"},
        {"CS", "ŁA", "Czech",
         "El idioma no se puede guardar: el identificador del idioma base tiene caracteres no admitidos"},
    };
    for (const auto& c : cases) {
        TIdioma_Idioma l;
        l.SetId(QString::fromUtf8(c.id));
        l.SetIdBase(QString::fromUtf8(c.idBase));
        l.SetNombre(QString::fromUtf8(c.nombre));
        try {
            l.Save();
            ADD_FAILURE() << c.nombre << " saved";
        } catch (const EMessageAbort& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
        // The header is checked before the file is created, so a refusal leaves nothing behind.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0) << c.nombre;
    }
    // "€" and the accents of Western names have their byte and read back.
    TIdioma_Idioma fr;
    fr.SetId(QStringLiteral("FR"));
    fr.SetIdBase(QStringLiteral("ES"));
    fr.SetNombre(QStringLiteral("Français €"));
    fr.Save();
    // The list is read from the files on disk, so the name below has made the full trip through
    // its 8-bit form.
    Idioma::Idiomas_Busca();
    ASSERT_EQ(Idioma::Idiomas_Count(), 1);
    EXPECT_EQ(Idioma::Idiomas_GetNombre(0), QStringLiteral("Français €"));
}

TEST_F(IdiomaTest, EditOperations)
{
    TIdioma_Idioma es;
    es.SetId(QStringLiteral("es"));
    // Added out of order, the sets are kept sorted by id: 10, 20, 30. Set 20 therefore sits at
    // index 1, which the calls below rely on.
    for (int id : {30, 10, 20})
        es.AddConjunto(id, QStringLiteral("c%1").arg(id));
    ASSERT_EQ(es.GetConjuntosCount(), 3);
    EXPECT_EQ(es.GetConjuntoId(0), 10);
    EXPECT_EQ(es.GetConjuntoId(2), 30);
    EXPECT_EQ(es.GetConjuntoIdLast(), 30);
    EXPECT_THROW(es.AddConjunto(20, QString()), EAbort);

    es.AddTexto(20, 5, QStringLiteral("d5"), QStringLiteral("cinco"));
    es.AddTexto(20, 1, QStringLiteral("d1"), QStringLiteral("uno"));
    // An id already taken and an unknown set are both refused with EAbort.
    EXPECT_THROW(es.AddTexto(20, 5, QString(), QString()), EAbort);
    EXPECT_THROW(es.AddTexto(99, 1, QString(), QString()), EAbort);
    EXPECT_EQ(es.GetTextoId(1, 0), 1);
    EXPECT_EQ(es.GetTextoIdLast(1), 5);

    // Number 5 is in use, so the move is refused and text 1 keeps its number and content.
    EXPECT_FALSE(es.RenumeraTexto(20, 1, 5));
    EXPECT_EQ(es.GetTexto(20, 1), "uno");
    // Moving 1 to 9 also changes its place: the order becomes 5, 9 and the text goes from index 0
    // to 1, taking its description along.
    EXPECT_TRUE(es.RenumeraTexto(20, 1, 9));
    EXPECT_EQ(es.GetTextoId(1, 1), 9);
    EXPECT_EQ(es.GetTexto(20, 9), "uno");
    EXPECT_EQ(es.GetTextoDescripcion(1, 1), "d1");

    // The copy lands between 5 and 9, at index 1.
    EXPECT_TRUE(es.CopiaTexto(20, 5, 7));
    EXPECT_EQ(es.GetTextoIndex(1, 7), 1);
    EXPECT_FALSE(es.CopiaTexto(20, 5, 9));
    // A set is copied with its texts, including the fresh text 7. The order is now 10, 15, 20, 30,
    // so set 20 has moved to index 2.
    EXPECT_TRUE(es.CopiaConjunto(20, 15));
    EXPECT_EQ(es.GetConjuntoIndex(15), 1);
    EXPECT_EQ(es.GetTexto(15, 7), "cinco");
    EXPECT_FALSE(es.CopiaConjunto(99, 16));

    es.ModificaTexto(15, 7, QStringLiteral("nueva"), QStringLiteral("siete"));
    EXPECT_EQ(es.GetTexto(15, 7), "siete");
    // ModificaTexto changes existing texts and does not add missing ones.
    EXPECT_THROW(es.ModificaTexto(15, 8, QString(), QString()), EAbort);
    es.SuprimeTexto(15, 7);
    // Deleting what is already gone is allowed and changes nothing, both here and for sets.
    es.SuprimeTexto(15, 7);
    EXPECT_EQ(es.GetTexto(15, 7), "");
    es.SuprimeConjunto(15);
    es.SuprimeConjunto(15);
    EXPECT_EQ(es.GetConjuntoIndex(15), -1);

    // Navigation outside the lists gives the neutral answers.
    EXPECT_EQ(es.GetConjuntoId(-1), -1);
    // Only the sets 10, 20 and 30 are left, so index 7 lies outside. Set 10 at index 0 exists but
    // has no texts.
    EXPECT_EQ(es.GetTextosCount(7), 0);
    EXPECT_EQ(es.GetTextoId(0, 3), -1);
    EXPECT_EQ(es.GetTextoTexto(1, 99), "");
    EXPECT_FALSE(es.GetTextoSustituto(-2, 0));
    EXPECT_EQ(es.GetTextoIdLast(0), -1);
}

TEST_F(IdiomaTest, StructuralEditsOnlyOnSpanish)
{
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    TIdioma_Idioma fr;
    fr.Load(QStringLiteral("FR"), false);
    // The structure belongs to the Spanish base: a translation cannot add sets or texts, nor
    // change a set's description.
    EXPECT_THROW(fr.AddConjunto(500, QString()), EAbort);
    EXPECT_THROW(fr.AddTexto(100, 50, QString(), QString()), EAbort);
    EXPECT_THROW(fr.ModificaConjunto(100, QString()), EAbort);
    EXPECT_EQ(fr.GetConjuntoIndex(500), -1);
    // Translating the missing text clears the marks once recomputed.
    fr.ModificaTexto(100, 2, QStringLiteral("ignorada"), QStringLiteral("Au revoir"));
    EXPECT_FALSE(fr.GetTextoSustituto(0, 1));
    // The description passed along is dropped without an error, while the text itself is taken.
    EXPECT_EQ(fr.GetTextoDescripcion(0, 1), "");
    EXPECT_TRUE(fr.GetConjuntoSustituto(0));
    // ModificaTexto clears only the text's own mark. The set keeps its old one until this call, so
    // it is needed after editing.
    fr.RecalcConjunto(100);
    EXPECT_FALSE(fr.GetConjuntoSustituto(0));
    EXPECT_TRUE(fr.Sustituto()); // set 200 is still untranslated
}

TEST_F(IdiomaTest, LanguageListReadsHeadersOnly)
{
    copyAllFixtures();
    Idioma::Idiomas_Busca();
    QStringList ids, names;
    // Six files give four entries. The id comes from the header and not from the file name, so
    // Idioma.XX appears as EN in the last place.
    for (int i = 0; i < Idioma::Idiomas_Count(); ++i) {
        ids << Idioma::Idiomas_GetId(i);
        names << Idioma::Idiomas_GetNombre(i);
    }
    // Sorted by file name; ES listed once; the short file skipped; XX holds EN.
    EXPECT_EQ(ids, QStringList({"DA", "ES", "FR", "EN"}));
    EXPECT_EQ(names.at(1), QStringLiteral("Español"));
    EXPECT_EQ(Idioma::Idiomas_GetIdBase(2), "ES");
    // Index 4 is one past the end and gives an empty id.
    EXPECT_EQ(Idioma::Idiomas_GetId(4), "");
}

TEST_F(IdiomaTest, GlobalTextoLines)
{
    copyFixtures({"Idioma.ES"});
    EXPECT_EQ(Global::Texto(200, 5, 0), ""); // nothing loaded yet
    Global::CargarIdioma();
    EXPECT_EQ(Global::IdiomaActual(), "ES");
    // The third argument picks a line: 0 returns the whole text, 1 and up a single line, and a
    // number past the last line gives an empty text.
    EXPECT_EQ(Global::Texto(200, 5, 0), "a\r\nb");
    EXPECT_EQ(Global::Texto(200, 5, 1), "a");
    EXPECT_EQ(Global::Texto(200, 5, 2), "b");
    EXPECT_EQ(Global::Texto(200, 5, 3), "");
    EXPECT_EQ(Global::Texto(200, 6, 1), "");
    EXPECT_EQ(Global::Texto(999, 5), "");
}

TEST_F(IdiomaTest, StartUpListsTheLanguageFiles)
{
    Idioma::Idiomas_Busca(); // an empty folder: no list left from elsewhere
    ASSERT_EQ(Idioma::Idiomas_Count(), 0);
    copyFixtures({"Idioma.ES", "Idioma.FR"});
    // The list has to be filled by this call itself, as no new search is made after the files were
    // copied.
    Global::CargarIdioma();
    ASSERT_EQ(Idioma::Idiomas_Count(), 2);
    EXPECT_EQ(Idioma::Idiomas_GetId(0), "ES");
    EXPECT_EQ(Idioma::Idiomas_GetId(1), "FR");
}

TEST_F(IdiomaTest, CargarIdiomaRebuildsTheMenuOrReportsTheError)
{
    struct CountingMenu : Main::MenuHooks {
        void Menu_AplicaPermisos() override { ++count; }
        int count = 0;
    };
    auto menu = std::make_shared<CountingMenu>();
    // The count lives inside the hooks object. The local pointer keeps that object alive after the
    // hooks are removed below, so this reference stays valid.
    const int& menus = menu->count;
    Main::SetMenuHooks(menu);
    try {
        Global::CargarIdioma();
        ADD_FAILURE() << "loaded without a file";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), "Error leyendo idioma 'IDIOMA.ES'");
    }
    // A failed load must not touch the menu.
    EXPECT_EQ(menus, 0);
    // Even after the failure a global language exists, only with an empty id.
    ASSERT_NE(Idioma::IdiomaGlobal(), nullptr);
    EXPECT_EQ(Global::IdiomaActual(), "");

    copyFixtures({"Idioma.ES"});
    Global::CargarIdioma();
    EXPECT_EQ(menus, 1);
    Main::SetMenuHooks(nullptr);
    Global::CargarIdioma(); // no main window: nothing to apply
    EXPECT_EQ(menus, 1);
}

TEST_F(IdiomaTest, SourceFormatErrorsNameTheLine)
{
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"[1] a\n2 b\n|x\n1 c\n", "línea 4: texto fuera de orden"},
        {"[2] a\n[1] b\n", "línea 2: conjunto fuera de orden"},
        {"1 texto\n", "línea 1: texto fuera de un conjunto"},
        {"[1] a\n|x\n", "línea 2: línea de texto sin número de texto"},
        {"[x] a\n", "línea 1: número no válido"},
        {"[1] a\n1 b\n|10 \u03a9\n", "línea 3: carácter no admitido"},
    };
    for (const auto& c : cases) {
        TIdioma_Idioma l;
        try {
            Idioma::ParseSource(QString::fromUtf8(c.source), l);
            ADD_FAILURE() << c.source;
        } catch (const EMessageAbort& e) {
            EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.error))) << e.message().toStdString();
        }
    }
    TIdioma_Idioma l;
    // "#" starts a comment, "[7] Siete" a set, "3 tres" a text with its description, and each "|"
    // line adds one line of content. The bare "|" is an empty first line, so text 3 is "\r\nb".
    // Text 4 has no "|" line and is empty.
    Idioma::ParseSource(QStringLiteral("# c\n[7] Siete\n3 tres\n|\n|b\n\n4 vacío\n"), l);
    EXPECT_EQ(l.GetConjunto(7), "Siete");
    EXPECT_EQ(l.GetTexto(7, 3), "\r\nb");
    EXPECT_EQ(l.GetTextoDescripcion(0, 1), QStringLiteral("vacío"));
    EXPECT_EQ(l.GetTexto(7, 4), "");

    // What the 8-bit file holds, the source takes: "€" is stored and read back.
    TIdioma_Idioma euro;
    Idioma::ParseSource(QStringLiteral("[1] Precios\n1 Unidad\n|€/m2\n"), euro);
    // No id is set by hand: parsing makes the language Spanish, so this writes the Idioma.ES that
    // the load below reads.
    euro.Save();
    TIdioma_Idioma leido;
    leido.Load(QStringLiteral("ES"), true);
    EXPECT_EQ(leido.GetTexto(1, 1), QStringLiteral("€/m2"));
}

// Every (set, text) written in the sources as IdiomaRef{…} or as a literal
// Global::Texto(set, text …) call must exist in the shipped Spanish texts.
TEST_F(IdiomaTest, ShippedTextsCoverEveryReference)
{
    TIdioma_Idioma es;
    Idioma::ParseSource(Idioma::ShippedSource(), es);
    // Stops at once if the shipped source gave no sets; the lookups below would otherwise report
    // each reference as missing.
    ASSERT_GT(es.GetConjuntosCount(), 0);

    // IdiomaRef{set, text}, Global::Texto(set, text, ...) and every helper
    // named ...Texto that passes a pair on, with or without an argument of
    // its own first: AbortTexto(Enlaces, 49, 17), optTexto(49, 15); also in
    // string literals (a report text's [Texto(8, 201, 0)]), not in comments.
    const QRegularExpression ref(QStringLiteral(
        R"((?:IdiomaRef\s*\{|\b\w*Texto\s*\(\s*(?:[A-Za-z_][\w:.>-]*\s*,\s*)?)(\d+)\s*,\s*(\d+)\s*[,)}])"));
    // Strings and comments are matched by one pattern so that whichever starts first wins. A "//"
    // inside a string is then no comment, and a quote inside a comment opens no string.
    const QRegularExpression comentarioOCadena(QStringLiteral(R"("(?:\\.|[^"\\\n])*"|//[^\n]*|/\*[\s\S]*?\*/)"));
    // A set keeps one entry for a pair that the sources mention many times.
    std::set<std::pair<int, int>> refs;
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        // Comments out, string literals kept.
        QString codigo;
        // End of the previous match. The code between two matches is copied from here, and the
        // rest after the last match is added below the loop.
        qsizetype desde = 0;
        for (auto m = comentarioOCadena.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            codigo += QStringView(text).mid(desde, hit.capturedStart() - desde);
            // A match that starts with a quote is a string and is kept; otherwise it is a comment
            // and is left out.
            if (hit.captured().startsWith(QLatin1Char('"')))
                codigo += hit.captured();
            desde = hit.capturedEnd();
        }
        codigo += QStringView(text).mid(desde);
        text = codigo;
        for (auto m = ref.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            refs.insert({hit.captured(1).toInt(), hit.captured(2).toInt()});
        }
    }
    // Without a lower bound, a pattern that no longer matched would leave nothing to check and the
    // test would still pass.
    EXPECT_GE(refs.size(), 58u) << "the scan found too few references";
    // A missing set gives index -1, for which no text is found either, so one comparison covers
    // both kinds of gap.
    for (const auto& [set, text] : refs)
        EXPECT_GE(es.GetTextoIndex(es.GetConjuntoIndex(set), text), 0)
            << "missing text " << set << "/" << text << " in resources/Idioma.ES.txt";

    // An enumeration's language text has exactly one line per value.
    for (const Datos::detail::EnumTextos* e : Datos::detail::Enumeraciones())
        for (const Datos::detail::TextoIdioma& t : e->Idioma)
            EXPECT_EQ(es.GetTexto(t.Ref.Conjunto, t.Ref.Texto).count(QStringLiteral("\r\n")), e->Last)
                << e->Nombre << " text " << t.Ref.Texto;
}

TEST_F(IdiomaTest, ShippedBaseInstallsAndDrivesTheEnumerationTexts)
{
    // This has to come first: CargarIdioma throws when the folder has no Idioma.ES.
    Idioma::InstallShippedBase(dir_.path());
    Global::CargarIdioma();
    using namespace Datos;
    // The last argument chooses the form: 0 is the full text, -1 another wording without a width,
    // and a positive number a short text of at most that many characters. "Oferta" fills its 6
    // exactly.
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascAtornillar, 0), "Herraje de atornillar");
    EXPECT_EQ(DatosPerfilAccesorio_SiCanal16_Texto(dpascAtornillar, -1), "Atornillar");
    EXPECT_EQ(DatosAccesorio_Unidad_Texto(dauMetrosCuadrados, 6), "m2");
    EXPECT_EQ(DatosDocumentoEstado_Texto(dedServido, dd_Pedidos, 0), "Servido");
    EXPECT_EQ(DatosTipoLinea_Texto(dtlOfertas, 6), "Oferta");
    EXPECT_EQ(DatosPerfilPunto_Recomendado_Texto(dptrOk, 0), "Correcto");
    // Short Formas fit their width.
    for (const detail::EnumTextos* e : detail::Enumeraciones())
        for (const detail::TextoIdioma& t : e->Idioma)
            if (t.Forma > 0) {
                // Last is itself a valid value, so the loop includes it: an enumeration with Last
                // 2 has the three values 0, 1 and 2.
                for (int v = 0; v <= e->Last; ++v) {
                    EXPECT_LE(detail::Texto(*e, v, t.Forma).size(), t.Forma) << e->Nombre << " " << v;
                }
            }
}

} // namespace
