/*
 * Throws each kind of exception inside Guard::run and checks, through a recording reporter, that
 * it returns false and which message it reports.
 */
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"

#include <gtest/gtest.h>

using namespace talvex;

TEST(Guard, ReportsMessagesAndDropsSilentAborts)
{
    auto sink = std::make_shared<RecordingReporter>();
    auto previous = Guard::setReporter(sink);
    EXPECT_FALSE(Guard::run([] { throw EAbort(); }));
    EXPECT_FALSE(Guard::run([] { throw EMessageAbort(QStringLiteral("Falta el código")); }));
    EXPECT_FALSE(Guard::run([] { throw EParamError(QStringLiteral("Str_ToInt"), QStringLiteral("x = 1")); }));
    EXPECT_FALSE(Guard::run([] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(Guard::run([] {}));
    // Restored before the first ASSERT, which leaves the test on failure and would otherwise keep
    // this sink installed for later tests.
    Guard::setReporter(previous);
    // Four throws give three messages, since EAbort reports nothing.
    ASSERT_EQ(sink->messages.size(), 3);
    EXPECT_EQ(sink->messages[0], QStringLiteral("Falta el código"));
    EXPECT_EQ(sink->messages[1],
              QStringLiteral("Error en parámetros de \"Str_ToInt\". Parámetros: x = 1"));
    EXPECT_EQ(sink->messages[2], QStringLiteral("boom"));
}
