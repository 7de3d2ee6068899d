/*
 * Checks that the abort helpers throw the right exception type and carry their message, and that
 * the conditional forms do nothing when the condition is false.
 */
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"

#include "TestPrint.h"

#include <gtest/gtest.h>

using namespace General;

TEST(GeneralAbort, Kinds)
{
    EXPECT_THROW(AbortSilent(), talvex::EAbort);
    EXPECT_NO_THROW(AbortIf(false));
    EXPECT_THROW(AbortIf(true), talvex::EAbort);
    EXPECT_THROW(AbortMsg("  "), talvex::EAbort);
    EXPECT_NO_THROW(AbortMsgIf(false, "x"));
    try {
        AbortMsgIf(true, QStringLiteral("Código duplicado"));
        // Reached when nothing was thrown. An exception of another type passes the catch below and
        // fails the test too.
        FAIL();
    } catch (const talvex::EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código duplicado"));
        EXPECT_FALSE(e.isSilent());
    }
    try {
        RaiseParamErrorIf(true, "Control_SetFocus", "control = <nil>");
        FAIL();
    } catch (const talvex::EParamError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Error en parámetros de \"Control_SetFocus\". Parámetros: control = <nil>"));
    }
    EXPECT_NO_THROW(RaiseParamErrorIf(false, "x", "y"));
}
