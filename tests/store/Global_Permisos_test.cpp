/*
 * Exercises the process-wide session state (current user, rights text, started flag) and the
 * guards that read it. The fixture opens a session for PEPE before a test and closes it
 * afterwards, so a test may log in again over it. Guards run inside corre, which turns the way
 * they end into a number and a text that can be compared. The last two tests build small tables
 * with tabla to check whose record is being touched.
 */
#include "store/Global_Permisos.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Global;

namespace {

// 0: passes, 1: silent abort, 2: message abort with that text.
struct Resultado {
    int tipo = 0;
    QString mensaje;
};

// Other exception types are not caught here, so they reach gtest and fail the test. The message
// abort comes first, so it keeps its text even if it is also a kind of EAbort.
template <class F> Resultado corre(F f)
{
    try {
        f();
    } catch (const EMessageAbort& e) {
        return {2, e.message()};
    } catch (const EAbort&) {
        return {1, {}};
    }
    return {};
}

// Fills the caller's dataset with one posted record and returns its address. A null campo gives a
// table with no stamp field, and sello is then ignored.
db::TClientDataSet* tabla(db::TClientDataSet& t, const char* campo, const QString& sello)
{
    t.FieldDefs().Add("CODIGO", db::ftString, 4);
    if (campo)
        t.FieldDefs().Add(campo, db::ftString, 8);
    t.CreateDataSet();
    t.Append();
    t.FieldByName("CODIGO")->SetAsString(QStringLiteral("A"));
    if (campo)
        t.FieldByName(campo)->SetAsString(sello);
    t.Post();
    return &t;
}

class Permisos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each position of the text is one right: S grants, N refuses. Here right 1 is refused,
        // while 0 and 3 are granted.
        Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), QStringLiteral("SNSS"));
        ProgramaIniciado = true;
    }
    void TearDown() override
    {
        Sesion_Cierra();
        ProgramaIniciado = false;
    }
};

const QString kSinPermiso = QStringLiteral("No tiene permiso para la operación.");

} // namespace

TEST_F(Permisos, LoginStateFromThePermissionText)
{
    // The code is held padded to eight characters, so PEPE carries four blanks.
    EXPECT_EQ(UsuarioActual, QStringLiteral("PEPE    "));
    EXPECT_EQ(UsuarioNombre, QStringLiteral("Pepe"));
    EXPECT_TRUE(Permiso(0));
    EXPECT_FALSE(Permiso(1));
    EXPECT_TRUE(Permiso(3));
    // The text covers 0 to 3; numbers past its end or out of range are refused, not an error.
    EXPECT_FALSE(Permiso(4));
    EXPECT_FALSE(Permiso(-1));
    EXPECT_FALSE(Permiso(256));
    EXPECT_FALSE(EsSuperusuario());

    Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("Jefe"), QString());
    EXPECT_TRUE(EsSuperusuario());
    EXPECT_TRUE(Permiso(0));
    EXPECT_TRUE(Permiso(255));
    Sesion_Inicia(QStringLiteral("super"), QStringLiteral("x"), QString());
    EXPECT_FALSE(EsSuperusuario());
    EXPECT_FALSE(Permiso(0));
}

TEST_F(Permisos, Guards)
{
    EXPECT_EQ(corre([] { CompruebaIniciado(); }).tipo, 0);
    EXPECT_EQ(corre([] { CompruebaPermiso(0, false); }).tipo, 0);
    const Resultado r = corre([] { CompruebaPermiso(1, false); });
    EXPECT_EQ(r.tipo, 2);
    EXPECT_EQ(r.mensaje, kSinPermiso);
    // The second argument chooses a silent abort in place of the message.
    EXPECT_EQ(corre([] { CompruebaPermiso(1, true); }).tipo, 1);
    EXPECT_EQ(corre([] { CompruebaPermiso(300, true); }).tipo, 1);
    const Resultado s = corre([] { CompruebaSuperusuario(); });
    EXPECT_EQ(s.tipo, 2);
    EXPECT_EQ(s.mensaje, QStringLiteral("Opcion solo permitida al superusuario"));
    EXPECT_EQ(corre([] { OperacionNoDisponible(); }).tipo, 1);

    Sesion_Inicia(QStringLiteral("SUPER"), QString(), QString());
    EXPECT_EQ(corre([] { CompruebaSuperusuario(); }).tipo, 0);
    ProgramaIniciado = false;
    EXPECT_EQ(corre([] { CompruebaIniciado(); }).tipo, 1);
}

TEST_F(Permisos, OtherUsersRecordsFailClosed)
{
    struct Caso {
        const char* campo;
        const char* sello;
        int permiso;
        int tipo;
    };
    for (const Caso& c : {Caso{"USUARIO", "PEPE", 1, 0},      // own record
                          Caso{"USUARIO", "JUAN", 1, 2},      // another user's, no right
                          Caso{"USUARIO", "JUAN", 0, 0},      // another user's, with the right
                          Caso{"USUARIO", "", 1, 2},          // empty stamp: another user's
                          Caso{"ULTUSUARIO", "PEPE", 1, 0},   // stamp of the catalogue tables
                          Caso{"ULTUSUARIO", "pepe", 1, 2},   // codes compare exactly
                          Caso{"USUARIO", " PEPE", 1, 2},     // a leading blank: another user
                          Caso{"USUARIO", "PEPE    ", 1, 0},  // the field's padding is no part
                          Caso{nullptr, "", 1, 2},            // no stamp at all
                          Caso{nullptr, "", 0, 0}}) {
        // A new dataset per case, because the stamp field differs or is absent.
        db::TClientDataSet t;
        tabla(t, c.campo, QString::fromUtf8(c.sello));
        const Resultado r = corre([&] { CompruebaPermisoSiAjeno(c.permiso, &t); });
        EXPECT_EQ(r.tipo, c.tipo) << (c.campo ? c.campo : "-") << " " << c.sello << " " << c.permiso;
        if (c.tipo == 2) {
            EXPECT_EQ(r.mensaje, kSinPermiso);
        }
    }
    // With no table there is no stamp, so right 1 is required and PEPE lacks it.
    EXPECT_EQ(corre([] { CompruebaPermisoSiAjeno(1, nullptr); }).tipo, 2);
}

TEST_F(Permisos, DetailTablesTakeTheirMastersStamp)
{
    db::TClientDataSet maestra, detalle, otraMaestra;
    tabla(maestra, "USUARIO", QStringLiteral("PEPE"));
    tabla(detalle, nullptr, QString());
    tabla(otraMaestra, "USUARIO", QStringLiteral("JUAN"));
    EXPECT_EQ(SelloUsuario(&detalle, &maestra), QStringLiteral("PEPE"));
    // PEPE lacks right 1, so the outcome depends on the stamp alone: the master's PEPE passes and
    // JUAN is refused.
    EXPECT_EQ(corre([&] { CompruebaPermisoSiAjeno(1, &detalle, &maestra); }).tipo, 0);
    EXPECT_EQ(corre([&] { CompruebaPermisoSiAjeno(1, &detalle, &otraMaestra); }).tipo, 2);
    // A table with its own stamp never looks at the master.
    EXPECT_EQ(corre([&] { CompruebaPermisoSiAjeno(1, &otraMaestra, &maestra); }).tipo, 2);
}
