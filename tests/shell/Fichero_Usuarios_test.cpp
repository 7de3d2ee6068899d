// The users master and the password forms: the superuser's rights, the
// permission rows and texts, passwords set, changed and cleared (never shown).
#include "ShellTestSupport.h"
#include "controls/inputs/MyDbEdit.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/base/Exceptions.h"
#include "shell/Fichero_Usuarios.h"
#include "shell/Opciones_Clave.h"
#include "shell/Permisos_Filas.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <cstring>
#include <gtest/gtest.h>

using namespace talvex;
using shelltest::Carpeta;

namespace {

// A started program logged in as Codigo.
struct Arrancado : ::testing::Test {
    Carpeta c;
    test::DialogScope dialogos;

    void Arranca(const QString& codigo, const QString& clave)
    {
        shelltest::UiFalsa ui;
        ui.Entradas = {{true, codigo, clave}};
        ASSERT_TRUE(Global::Inicio(*c.data, ui, {}, QStringLiteral("talvex")))
            << dialogos.Reporter->messages.join('\n').toStdString();
        Global::CargarIdioma();
    }
    bool Busca(const QString& codigo)
    {
        return GeneralApollo::Apollo_Busca(&c.data->Usuarios, QStringLiteral("COD"),
                                           General::Str_PadRight(codigo, 8));
    }
    QString Campo(const char* n) { return c.data->Usuarios.FieldByName(QLatin1String(n))->AsString(); }
    QStringList Mensajes() const { return dialogos.Reporter->messages; }
    // The next message box: its text recorded, then closed.
    void EsperaMensaje(QString* texto)
    {
        dialogos.Then([texto](TForm& f) {
            *texto = f.findChild<QLabel*>(QStringLiteral("Label_Message"))->text();
            f.SetModalResult(mrOk);
        });
    }
};

} // namespace

TEST(Permisos, RowsCoverTheNumberingOnce)
{
    const auto& filas = Permisos_Filas();
    QList<int> numeros;
    for (const TPermisoFila& f : filas)
        if (f.Numero >= 0)
            numeros << f.Numero;
    EXPECT_EQ(numeros.size(), 237);
    EXPECT_EQ(numeros.count(15), 2);
    QList<int> sinFila;
    for (int n = 0; n < 256; ++n)
        if (!numeros.contains(n))
            sinFila << n;
    EXPECT_EQ(sinFila, (QList<int>{8, 16, 21, 71, 72, 73, 74, 75, 76, 172, 177, 195, 204, 205, 209, 210, 211, 212, 213, 214}));
    for (int f = kFilasPermisos - 13; f < kFilasPermisos; ++f)
        EXPECT_EQ(filas[size_t(f)].Numero, -1);
}

TEST(Permisos, EditorTextKeepsRowOrderAndLeavesMissingNumbersBlank)
{
    const QString texto = Permisos_Texto(Permisos_Marcas(QString()));
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto.count(u'N'), 236);
    EXPECT_EQ(texto[8], u' ');
    EXPECT_EQ(texto[214], u' ');
    // 228 copies 7 only while the text is shorter than 229.
    QString corto(200, QLatin1Char('N'));
    corto[7] = u'S';
    QVector<bool> m = Permisos_Marcas(corto);
    EXPECT_TRUE(m[0]);   // row 0 is number 228
    QString largo = Permisos_Texto(m);
    EXPECT_EQ(largo[228], u'S');
    largo[228] = u'N';
    EXPECT_FALSE(Permisos_Marcas(largo)[0]);
    // Round trip of a full text.
    QString todo(256, QLatin1Char('S'));
    for (int n : {8, 16, 21})
        todo[n] = u' ';
    EXPECT_EQ(Permisos_Texto(Permisos_Marcas(todo)).count(u'S'), 236);
}

TEST_F(Arrancado, EveryPermissionRowHasItsText)
{
    Arranca(QString(), shelltest::kClaveSuper);
    for (int f = 0; f < kFilasPermisos; ++f)
        EXPECT_FALSE(Permisos_TextoFila(f).trimmed().isEmpty()) << f;
    EXPECT_EQ(Permisos_TextoFila(1), QStringLiteral("Ver los costes"));
}

TEST_F(Arrancado, OnlyTheSuperuserOpensTheList)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("ana"), QString(256, QLatin1Char('S')));
    Arranca(QStringLiteral("ANA"), QStringLiteral("ana"));
    EXPECT_FALSE(Fichero_Usuarios::Abrir(General::tem_Edit));
    EXPECT_EQ(Mensajes(), QStringList{"Opcion solo permitida al superusuario"});
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    // Where the operation runs, not only where a button is offered.
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_THROW(Fichero_Usuarios::BorraClave(), talvex::EMessageAbort);
    EXPECT_THROW(Fichero_Usuarios::Borra(), talvex::EMessageAbort);
    EXPECT_TRUE(DatosClaves::Usuario_TieneClave(&c.data->Usuarios));
}

TEST_F(Arrancado, SuperuserPermissionsAndRecordAreProtected)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QString());
    Arranca(QStringLiteral("SUPER"), shelltest::kClaveSuper);
    ASSERT_TRUE(Busca(QStringLiteral("SUPER")));
    try {
        Fichero_Usuarios::EditaPermisos();
        ADD_FAILURE();
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede modificar los permisos del superusuario"));
    }
    EXPECT_THROW(Fichero_Usuarios::Borra(), talvex::EMessageAbort);
    EXPECT_TRUE(Busca(QStringLiteral("SUPER")));

    // F3 on SUPER clears its password.
    Fichero_Usuarios::BorraClave();
    EXPECT_FALSE(DatosClaves::Usuario_TieneClave(&c.data->Usuarios));
    EXPECT_TRUE(Campo("CLAVE").isEmpty());

    // Another user's permissions: the editor's rows accepted as they are.
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    QString titulo;
    dialogos.Then([&](TForm& f) {
        titulo = f.windowTitle();
        f.SetModalResult(mrOk);
    });
    Fichero_Usuarios::EditaPermisos();
    EXPECT_EQ(titulo, QStringLiteral("Permisos del usuario ANA"));
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_EQ(Campo("PERMISOS").size(), 256);
    EXPECT_EQ(Campo("PERMISOS").count(u'N'), 236);

    // Deleting another user asks first.
    dialogos.Then([](TForm& f) { f.SetModalResult(mrOk); });
    Fichero_Usuarios::Borra();
    EXPECT_FALSE(Busca(QStringLiteral("ANA")));
}

// Another workstation gives ANA one more right while this one's list stands
// on her: the permissions editor starts from the stored permissions, so
// accepted as they are it keeps that right (before, the rows the list had
// read were stored over it). While the other workstation holds ANA, F3 and
// the delete ask through the retry box naming her, not the data file
// (before, the engine's message with the file's path).
TEST_F(Arrancado, PermissionsStartFromTheStoredRecordAndALockNamesTheUser)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("ana1"));
    Arranca(QStringLiteral("SUPER"), shelltest::kClaveSuper);
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    QVector<bool> marcas = Permisos_Marcas(Campo("PERMISOS"));
    ASSERT_FALSE(marcas.isEmpty());
    marcas[0] = !marcas[0];
    const QString otros = Permisos_Texto(marcas);
    ASSERT_NE(Permisos_Texto(Permisos_Marcas(Campo("PERMISOS"))), otros);

    TData otro(c.dir.path());
    otro.Usuarios.Abre();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&otro.Usuarios, QStringLiteral("COD"),
                                            General::Str_PadRight(QStringLiteral("ANA"), 8)));
    otro.Usuarios.Edit();
    otro.Usuarios.FieldByName(QStringLiteral("PERMISOS"))->SetAsString(otros);
    otro.Usuarios.Post();

    dialogos.Then([](TForm& f) { f.SetModalResult(mrOk); });
    Fichero_Usuarios::EditaPermisos();
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_EQ(Campo("PERMISOS"), otros);

    class Reintentos : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return false;
        }
        QStringList Textos;
    };
    auto reintentos = std::make_shared<Reintentos>();
    const auto anterior = UiHooks::SetRetryAsker(reintentos);
    otro.Usuarios.Edit();
    EXPECT_THROW(Fichero_Usuarios::BorraClave(), talvex::EAbort);
    EXPECT_THROW(Fichero_Usuarios::Borra(), talvex::EAbort);
    UiHooks::SetRetryAsker(anterior);
    otro.Usuarios.Cancel();
    otro.CierraTodas();
    const QString texto = QStringLiteral("Registro bloqueado en \"Usuarios\" (\"ANA\")");
    EXPECT_EQ(reintentos->Textos, (QStringList{texto, texto}));
    EXPECT_EQ(c.data->Usuarios.State(), db::dsBrowse);
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_TRUE(DatosClaves::Usuario_TieneClave(&c.data->Usuarios));
}

TEST_F(Arrancado, SetPasswordIsTypedTwiceAndStoredOnlyAsAHash)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QString());
    Arranca(QStringLiteral("SUPER"), shelltest::kClaveSuper);
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    QString error;
    dialogos.Then([&](TForm& f) {
        auto* c1 = test::Find<QLineEdit>(f, "EdClave1");
        auto* c2 = test::Find<QLineEdit>(f, "EdClave2");
        EXPECT_EQ(c1->echoMode(), QLineEdit::Password);
        EXPECT_EQ(c2->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(test::Find<QLineEdit>(f, "EdClaveActual")->isVisible());
        // Blank is refused here (F3 removes a password).
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        c1->setText(QStringLiteral("clave-de-ana"));
        c2->setText(QStringLiteral("clave-de-ana "));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);   // another password, by its blank
        c2->setText(QStringLiteral("clave-de-ana"));
        f.SetModalResult(mrOk);
    });
    EsperaMensaje(&error);
    Fichero_Usuarios::PonClave();
    EXPECT_EQ(error, QStringLiteral("La clave no puede estar vacía."));
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&c.data->Usuarios, QStringLiteral("clave-de-ana")));
    EXPECT_FALSE(Campo("CLAVE").contains(QStringLiteral("clave")));
}

TEST_F(Arrancado, EditFormRefusesADuplicateCode)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QString());
    Arranca(QStringLiteral("SUPER"), shelltest::kClaveSuper);
    c.data->UsuariosAUX.SetIndexName(QStringLiteral("COD"));
    QString error;
    dialogos.Then([&](TForm& f) {
        auto* e = qobject_cast<TFichero_Usuarios_Edit_Form*>(&f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo usuario"));
        e->EdCodigo->setText(QStringLiteral("ANA"));
        e->EdNombre->setText(QStringLiteral("Otra Ana"));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        error = Mensajes().value(0);
        // " ANA" would stand beside ANA and pass as ANA wherever a code is
        // trimmed: refused, with the reason.
        e->EdCodigo->setText(QStringLiteral(" ANA"));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(Mensajes().value(1), QStringLiteral("El código no puede empezar con un espacio en blanco"));
        e->EdCodigo->setText(QStringLiteral("LUIS"));
        f.SetModalResult(mrOk);
    });
    EXPECT_TRUE(Fichero_Usuarios_Edit::Abrir(2));
    EXPECT_EQ(error, QStringLiteral("Ya existe otro usuario con este código"));
    EXPECT_TRUE(Busca(QStringLiteral("LUIS")));
    EXPECT_EQ(Campo("NOMBRE"), QStringLiteral("Otra Ana"));
}

// A value the table refuses when the box hands it over (a letter the
// one-byte texts cannot hold, a level that is no whole number) leaves the
// focus in that box, and the second try stores what was typed again.
TEST_F(Arrancado, ARefusedBoxKeepsTheFocusAndTheSecondTrySaves)
{
    Arranca(QStringLiteral("SUPER"), shelltest::kClaveSuper);
    const struct {
        const char* Caja;
        const char* Nombre;
        const char* Nivel;
        const char* Bueno;
    } casos[] = {{"EdNombre", "Łukasz", "1", "Lucas"}, {"EdNivel", "Ana", "2,5", "2"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.Caja);
        const QString codigo = QString::fromLatin1(k.Caja).mid(2, 4).toUpper();
        QString foco;
        bool rechazado = false;
        dialogos.Then([&](TForm& f) {
            auto* e = qobject_cast<TFichero_Usuarios_Edit_Form*>(&f);
            ASSERT_NE(e, nullptr);
            e->EdCodigo->setText(codigo);
            e->EdNombre->setText(QString::fromUtf8(k.Nombre));
            e->EdNivel->setText(QString::fromUtf8(k.Nivel));
            e->EdCodigo->setFocus();
            f.SetModalResult(mrOk);
            rechazado = f.ModalResult() == mrNone;
            foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            test::Find<QLineEdit>(f, k.Caja)->setText(QString::fromUtf8(k.Bueno));
            f.SetModalResult(mrOk);
        });
        EXPECT_TRUE(Fichero_Usuarios_Edit::Abrir(2));
        EXPECT_TRUE(rechazado);
        EXPECT_EQ(foco, QLatin1String(k.Caja));
        ASSERT_TRUE(Busca(codigo));
        EXPECT_EQ(Campo(std::strcmp(k.Caja, "EdNombre") == 0 ? "NOMBRE" : "NIVEL").trimmed(), QString::fromUtf8(k.Bueno));
    }
}

TEST(Claves, RulesOfANewPassword)
{
    EXPECT_EQ(Clave_Comprueba(false, "a", "a", true), ce_ActualIncorrecta);
    EXPECT_EQ(Clave_Comprueba(true, "abc", "abd", true), ce_Distintas);
    // Compared as typed, as the log-in compares them: a blank at either end
    // makes another password ("clave1 " was taken as "clave1" and stored
    // with its blank, and the log-in with "clave1" then refused).
    EXPECT_EQ(Clave_Comprueba(true, "clave1 ", "clave1", false), ce_Distintas);
    EXPECT_EQ(Clave_Comprueba(true, " abc", "abc", true), ce_Distintas);
    EXPECT_EQ(Clave_Comprueba(true, " abc ", " abc ", false), ce_Ok);
    EXPECT_EQ(Clave_Comprueba(true, "", "", true), ce_Ok);
    EXPECT_EQ(Clave_Comprueba(true, "  ", "  ", false), ce_Vacia);
    EXPECT_EQ(Clave_Comprueba(true, "  ", "", false), ce_Distintas);
}

TEST_F(Arrancado, PasswordChangeAsksTheCurrentOneFirst)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("vieja"), QString(256, QLatin1Char('S')));
    Arranca(QStringLiteral("ANA"), QStringLiteral("vieja"));
    QString error;
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cambio de clave de entrada"));
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdUsuario")->text(), QStringLiteral("ANA     "));
        EXPECT_EQ(test::Find<QLineEdit>(f, "EdClaveActual")->echoMode(), QLineEdit::Password);
        test::Find<QLineEdit>(f, "EdClaveActual")->setText(QStringLiteral("otra"));
        test::Find<QLineEdit>(f, "EdClave1")->setText(QStringLiteral(" nueva"));
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral(" nueva"));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        test::Find<QLineEdit>(f, "EdClaveActual")->setText(QStringLiteral("vieja"));
        // The second box without the blank is another password: refused.
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("nueva"));
        f.SetModalResult(mrOk);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(f.focusWidget(), test::Find<QLineEdit>(f, "EdClave1"));
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral(" nueva"));
        f.SetModalResult(mrOk);
    });
    EsperaMensaje(&error);
    QString distintas;
    EsperaMensaje(&distintas);
    Opciones_Clave::Abrir();
    EXPECT_EQ(error, QStringLiteral("La clave actual no es correcta."));
    // Two boxes that differ are told, not refused in silence.
    EXPECT_EQ(distintas, QStringLiteral("Las dos claves nuevas no coinciden."));
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    // Stored as typed, leading blank included, and the log-in asks it so.
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&c.data->Usuarios, QStringLiteral(" nueva")));
    EXPECT_FALSE(DatosClaves::Usuario_VerificaClave(&c.data->Usuarios, QStringLiteral("nueva")));
}

// The user's record held by another workstation as the new password is
// stored: the retry box names the user, and giving up keeps the old password.
TEST_F(Arrancado, PasswordChangeWaitsForTheUsersRecordByItsName)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("vieja"), QString(256, QLatin1Char('S')));
    Arranca(QStringLiteral("ANA"), QStringLiteral("vieja"));
    class Reintentos : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return false;
        }
        QStringList Textos;
    };
    TData otro(c.dir.path());
    otro.Usuarios.Abre();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&otro.Usuarios, QStringLiteral("COD"),
                                            General::Str_PadRight(QStringLiteral("ANA"), 8)));
    otro.Usuarios.Edit();
    dialogos.Then([](TForm& f) {
        test::Find<QLineEdit>(f, "EdClaveActual")->setText(QStringLiteral("vieja"));
        test::Find<QLineEdit>(f, "EdClave1")->setText(QStringLiteral("nueva"));
        test::Find<QLineEdit>(f, "EdClave2")->setText(QStringLiteral("nueva"));
        f.SetModalResult(mrOk);
    });
    auto reintentos = std::make_shared<Reintentos>();
    const auto anterior = UiHooks::SetRetryAsker(reintentos);
    Opciones_Clave::Abrir();
    UiHooks::SetRetryAsker(anterior);
    otro.Usuarios.Cancel();
    otro.CierraTodas();
    EXPECT_EQ(reintentos->Textos, QStringList{QStringLiteral("Registro bloqueado en \"Usuarios\" (\"ANA\")")});
    EXPECT_EQ(c.data->Usuarios.State(), db::dsBrowse);
    ASSERT_TRUE(Busca(QStringLiteral("ANA")));
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&c.data->Usuarios, QStringLiteral("vieja")));
}

TEST_F(Arrancado, PasswordChangeNeedsItsPermission)
{
    c.AnyadeUsuario(QStringLiteral("ANA"), QStringLiteral("vieja"), QString(203, QLatin1Char('S')) + QLatin1Char('N'));
    Arranca(QStringLiteral("ANA"), QStringLiteral("vieja"));
    Opciones_Clave::Abrir();
    EXPECT_EQ(Mensajes(), QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(dialogos.Runner->Runs, 0);
}
