// Password hashes and the one-time migration of a legacy plain password.
#include "store/Datos_Claves.h"

#include "StoreTestSupport.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Data_Schema.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

using namespace DatosClaves;

// Hashes the same text twice: the results must differ yet both verify, so a stored hash can be
// checked through Clave_Verifica but not by comparing two hash strings.
TEST(DatosClaves, HashIsSaltedAndVerifies)
{
    const QString a = Clave_Hash(QStringLiteral("ñandú 1"));
    const QString b = Clave_Hash(QStringLiteral("ñandú 1"));
    EXPECT_NE(a, b);   // a fresh salt every time
    // The scheme and the round count are written into the hash itself, ahead of the remaining
    // parts, with "$" between them.
    EXPECT_TRUE(a.startsWith(QStringLiteral("PBKDF2-SHA256$%1$").arg(Rondas)));
    EXPECT_GE(Rondas, 100000);
    EXPECT_LE(a.size(), 120);   // fits CLAVEHASH
    EXPECT_FALSE(a.contains(QStringLiteral("ñandú")));
    EXPECT_TRUE(Clave_Verifica(QStringLiteral("ñandú 1"), a));
    EXPECT_TRUE(Clave_Verifica(QStringLiteral("ñandú 1"), b));
    EXPECT_FALSE(Clave_Verifica(QStringLiteral("ñandú 2"), a));
    // A trailing blank counts here: a hash made by Clave_Hash compares the whole text, unlike the
    // 8-character rule kept for legacy passwords.
    EXPECT_FALSE(Clave_Verifica(QStringLiteral("ñandú 1 "), a));
    EXPECT_FALSE(Clave_Verifica(QString(), a));
}

TEST(DatosClaves, MalformedHashesNeverVerify)
{
    // The cases below derive from one valid hash of "x" and are tried with the right password, so
    // only the damage can make them fail.
    const QString bueno = Clave_Hash(QStringLiteral("x"));
    QStringList partes = bueno.split(QLatin1Char('$'));
    // Swaps one part in a copy, leaving partes intact for the next case. Part 0 is the scheme and
    // part 1 the rounds: con(1, "1000") keeps everything but the round count.
    auto con = [&](int i, const QString& v) {
        QStringList p = partes;
        p[i] = v;
        return p.join(QLatin1Char('$'));
    };
    // Covers an empty text, text without parts, unknown schemes, round counts too low, too high or
    // not numeric, an empty or unreadable part 2, a wrong part 3 and a surplus fifth part.
    const QString casos[] = {
        QString(), QStringLiteral("x"), con(0, QStringLiteral("MD5")), con(0, QStringLiteral("PBKDF2-SHA256-9")), con(1, QStringLiteral("1000")),
        con(1, QStringLiteral("999999999")), con(1, QStringLiteral("abc")), con(2, QString()),
        con(2, QStringLiteral("@@@")), con(3, QStringLiteral("AAAA")), bueno + QStringLiteral("$extra"),
    };
    for (const QString& h : casos)
        EXPECT_FALSE(Clave_Verifica(QStringLiteral("x"), h)) << h.toStdString();
}

namespace {

// Gives each test its own empty users table in a temporary folder. The password functions work on
// the current record, so tests depend on which record was appended or moved to last.
class UsuariosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with D
        // unset.
        ASSERT_TRUE(Dir.isValid());
        D = std::make_unique<TData>(Dir.path());
        D->Usuarios.Crea();
        D->Usuarios.Abre();
    }
    // Writes the plain text straight into CLAVE, bypassing Usuario_PonClave, which is the shape of
    // a legacy record. The new record stays current for the checks that follow.
    void Alta(const QString& codigo, const QString& clavePlana)
    {
        D->Usuarios.Append();
        D->Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
        D->Usuarios.FieldByName(QStringLiteral("CLAVE"))->SetAsString(clavePlana);
        D->Usuarios.Post();
    }
    QString Campo(const char* n) { return D->Usuarios.FieldByName(QString::fromLatin1(n))->AsString(); }
    QTemporaryDir Dir;
    // Declared after Dir so that it is destroyed first: the tables go before their folder is
    // removed.
    std::unique_ptr<TData> D;
};

} // namespace

TEST_F(UsuariosTest, SetPasswordStoresHashAndMarkOnly)
{
    D->Usuarios.Append();
    D->Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("ANA"));
    // Usuario_PonClave fills the fields of a record already in Append or Edit; storing it is left
    // to the caller's Post.
    Usuario_PonClave(&D->Usuarios, QStringLiteral("secreta"));
    D->Usuarios.Post();
    EXPECT_EQ(Campo("CLAVE"), MarcaClave());
    EXPECT_TRUE(Usuario_TieneClave(&D->Usuarios));
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreta")));
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("SECRETA")));
    // The mark itself is not the password.
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, MarcaClave()));

    D->Usuarios.Edit();
    // Setting an empty password removes it: afterwards the empty text verifies and the former
    // password no longer does.
    Usuario_PonClave(&D->Usuarios, QString());
    D->Usuarios.Post();
    EXPECT_FALSE(Usuario_TieneClave(&D->Usuarios));
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QString()));
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreta")));
}

// Follows one plain password through a failed log-in, the successful one that replaces it with a
// hash, and a reopening of the table.
TEST_F(UsuariosTest, LegacyPlainPasswordIsVerifiedOnceAndReplaced)
{
    Alta(QStringLiteral("PEPE"), QStringLiteral("abc"));
    EXPECT_TRUE(Usuario_TieneClave(&D->Usuarios));
    // A wrong password changes nothing.
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("abd")));
    EXPECT_EQ(Campo("CLAVE"), QStringLiteral("abc"));
    EXPECT_TRUE(Campo(DataSchema::CampoClaveHash).isEmpty());

    // Compared padded with blanks to 8, as it always was.
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("abc  ")));
    // The successful check did the replacement itself: CLAVE now holds the mark and the hash field
    // a hash that accepts the typed text.
    EXPECT_EQ(Campo("CLAVE"), MarcaClave());
    EXPECT_TRUE(Clave_Verifica(QStringLiteral("abc  "), Campo(DataSchema::CampoClaveHash)));
    EXPECT_FALSE(Campo(DataSchema::CampoClaveHash).contains(QStringLiteral("abc")));
    // The check also posted its own change, so a caller has no pending edit to finish.
    EXPECT_EQ(D->Usuarios.State(), db::dsBrowse);

    // Stored: read again from the file.
    D->Usuarios.CierraSiempre();
    D->Usuarios.Abre();
    D->Usuarios.First();
    EXPECT_EQ(Campo("CLAVE"), MarcaClave());
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("abc  ")));
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("abc")));   // the same rule
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("abd")));
    // Closes the table before the file is read by a separate DBF reader, which shows what is
    // really on disk.
    D->Usuarios.CierraSiempre();

    QString error;
    const QJsonObject leido = storetest::LeeConDbfread({GeneralApollo::Apollo_NombreFichero(&D->Usuarios)}, &error);
    // The reader's result is keyed by file name, with the rows under "records"; the error text is
    // printed if the single row isn't there.
    const QJsonArray recs = leido.value(QStringLiteral("USUARIOS.DBF")).toObject().value(QStringLiteral("records")).toArray();
    ASSERT_EQ(recs.size(), 1) << error.toStdString();
    EXPECT_EQ(recs[0].toObject().value(QStringLiteral("CLAVE")).toString().trimmed(), MarcaClave());
}

// A legacy plain password compares on 8 characters, both sides cut or
// padded with blanks; the hash it is replaced by keeps that rule, so every
// text that opened before still opens and no other does.
TEST_F(UsuariosTest, LegacyPlainPasswordKeepsItsRuleOnceHashed)
{
    // Each row is a stored text, the first text typed and whether it opens. "ABCDEFGHXYZ" is cut
    // to "ABCDEFGH" and matches; " abc" and "abc" differ because leading blanks count.
    const struct {
        const char* Guardada;
        const char* Tecleada;   // the first log-in, which re-keys it
        bool Entra;
    } casos[] = {
        {"ABCDEFGH", "ABCDEFGHXYZ", true}, {"ABCDEFGH", "ABCDEFGH", true},  {"ABCDEFGH", "ABCDEFG", false},
        {"ABCDEFGH", "ABCDEFGX", false},   {"ABCDEFGH", "abcdefghXYZ", false}, {"abc", "abc     extra", true},
        {"abc", "abc", true},              {"abc", "abcd", false},          {"abc", "abc ", true},
        {"secreto1", "secreto1X", true},   {" abc", "abc", false},
    };
    // Texts tried after the first log-in.
    const char* const despues[] = {"ABCDEFGH", "ABCDEFGHXYZ", "ABCDEFGH ", "ABCDEFG", "abc", "abc ", "abc     extra",
                                   "abc!",     "abcd",        " abc",      "secreto1", "secreto1X", "secreto",
                                   "SECRETO1", ""};
    // States the expected rule independently of the tested code: "abc" becomes "abc" plus five
    // blanks, and "ABCDEFGHXYZ" is cut to "ABCDEFGH".
    const auto a8 = [](const QString& t) { return t.leftJustified(8, QLatin1Char(' '), true); };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Guardada) + " / " + c.Tecleada);
        const QString guardada = QString::fromLatin1(c.Guardada);
        Alta(QStringLiteral("U%1").arg(++n), guardada);   // the current record
        EXPECT_EQ(Usuario_VerificaClave(&D->Usuarios, QString::fromLatin1(c.Tecleada)), c.Entra);
        // A refused first log-in must leave the record as it was: no hash, and the plain text
        // still in CLAVE.
        EXPECT_EQ(Campo(DataSchema::CampoClaveHash).isEmpty(), !c.Entra);
        EXPECT_EQ(Campo("CLAVE"), c.Entra ? MarcaClave() : guardada);
        // If the first log-in failed, the record is still plain here and the first matching text
        // re-keys it halfway through the list, so both forms are held to the same rule.
        for (const char* t : despues) {
            SCOPED_TRACE(t);
            const QString texto = QString::fromLatin1(t);
            EXPECT_EQ(Usuario_VerificaClave(&D->Usuarios, texto), a8(texto) == a8(guardada));
        }
    }
}

// A password set after the re-keying is compared in full again.
TEST_F(UsuariosTest, PasswordSetAfterLegacyIsExact)
{
    Alta(QStringLiteral("PEPE"), QStringLiteral("secreto1"));
    ASSERT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreto1X")));
    // The "-8" in the scheme name marks a hash that compares on 8 characters; without it the whole
    // text counts.
    EXPECT_TRUE(Campo(DataSchema::CampoClaveHash).startsWith(QStringLiteral("PBKDF2-SHA256-8$")));
    D->Usuarios.Edit();
    Usuario_PonClave(&D->Usuarios, QStringLiteral("secreto1X"));
    D->Usuarios.Post();
    EXPECT_TRUE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreto1X")));
    // All three texts share their first 8 characters, so these refusals show that the new hash has
    // dropped the legacy rule.
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreto1")));
    EXPECT_FALSE(Usuario_VerificaClave(&D->Usuarios, QStringLiteral("secreto1Y")));
}

TEST(DatosClavesSinCampo, OlderLayoutVerifiesButNeverStoresInClear)
{
    QTemporaryDir dir;
    TData d(dir.path());
    QStringList defs = d.Usuarios.DefsCampos();
    // Relies on CLAVEHASH being the last definition; a field added after it would be the one
    // dropped here instead.
    defs.removeLast();   // a users table without CLAVEHASH
    ASSERT_TRUE(GeneralApollo::Apollo_CreaFichero(GeneralApollo::Apollo_NombreFichero(&d.Usuarios), defs,
                                                  d.Usuarios.DefsTags(), false));
    d.Usuarios.Abre();
    d.Usuarios.Append();
    d.Usuarios.FieldByName(QStringLiteral("CLAVE"))->SetAsString(QStringLiteral("vieja"));
    d.Usuarios.Post();
    EXPECT_TRUE(Usuario_VerificaClave(&d.Usuarios, QStringLiteral("vieja")));
    // With no field for a hash, a correct password is accepted but the record is left unchanged.
    EXPECT_EQ(d.Usuarios.FieldByName(QStringLiteral("CLAVE"))->AsString(), QStringLiteral("vieja"));
    d.Usuarios.Edit();
    // Setting a new password throws instead of putting "nueva" in CLAVE. The edit is still open
    // afterwards, hence the Cancel.
    EXPECT_THROW(Usuario_PonClave(&d.Usuarios, QStringLiteral("nueva")), talvex::EMessageAbort);
    d.Usuarios.Cancel();
}
