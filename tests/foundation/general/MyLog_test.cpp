/*
 * Checks the log file writer TLogFile and the in-memory line store TMyConsoleBuffer. The log tests
 * share a fixture with a temporary folder and a clock moved by hand, so timestamps and the
 * reopening delay are exact. They read the file back as raw bytes, which also covers encoding and
 * line ends.
 */
#include "foundation/general/MyLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The "<missing>" answer keeps a file that cannot be opened distinct from an empty one.
QByteArray readAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT_TRUE leaves this helper only; the calling test goes on.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("Logs"));
        name_ = dir_.path() + "/Logs/Actualizacion.log";
        log_.SetFileName(name_);
        // The lambda reads now_ at each call, so a test moves time by assigning to it.
        log_.SetClock([this] { return now_; });
    }
    QTemporaryDir dir_;
    QString name_;
    QDateTime now_{QDate(2026, 3, 5), QTime(7, 4, 9)};
    TLogFile log_;
};

} // namespace

TEST_F(LogFileTest, OneLinePerEventWithTimestampInWindows1252)
{
    log_.Open();
    log_.AddLine(QStringLiteral("Año 2026: 10 €"));
    // Twelve hours later 7:04:09 becomes 19:04:09. The hour has no leading zero, the minutes and
    // seconds do.
    now_ = now_.addSecs(3600 * 12);
    log_.AddLine(QStringLiteral("fin"));
    EXPECT_EQ(readAll(name_), QByteArray("05/03/2026 7:04:09 A\xF1o 2026: 10 \x80\r\n"
                                         "05/03/2026 19:04:09 fin\r\n"));
    EXPECT_FALSE(log_.IsOpen()); // Autosave closes after every line
}

TEST_F(LogFileTest, WithoutTimestampTheLineIsWrittenAsIs)
{
    log_.SetIncludeTimestamp(false);
    log_.Open();
    log_.AddLine(QStringLiteral("texto"));
    // A null text still writes its line end, hence the second "\r\n".
    log_.AddLine(QString());
    EXPECT_EQ(readAll(name_), QByteArray("texto\r\n\r\n"));
}

TEST_F(LogFileTest, OpenAppendsOrReplaces)
{
    log_.SetIncludeTimestamp(false);
    writeFile(name_, "antes\r\n");
    log_.Open();
    log_.AddLine("uno");
    EXPECT_EQ(readAll(name_), QByteArray("antes\r\nuno\r\n"));
    // From here Open empties the existing file, so "antes" and "uno" are gone.
    log_.SetCreateNew(true);
    log_.Open();
    log_.AddLine("dos");
    EXPECT_EQ(readAll(name_), QByteArray("dos\r\n"));
}

TEST_F(LogFileTest, LinesNeverCreateTheFile)
{
    log_.AddLine("sin abrir");
    EXPECT_FALSE(QFile::exists(name_));
    log_.SetAutosave(false);
    log_.AddLine("sin abrir");
    EXPECT_FALSE(QFile::exists(name_));
}

TEST_F(LogFileTest, EmptyFileNameTurnsTheLogOff)
{
    log_.SetFileName(QString());
    log_.Open();
    log_.AddLine("nada");
    EXPECT_FALSE(log_.IsOpen());
    EXPECT_TRUE(QDir(dir_.path() + "/Logs").isEmpty());
}

TEST_F(LogFileTest, WithoutAutosaveTheFileIsReopenedAfterTwoMinutes)
{
    log_.SetIncludeTimestamp(false);
    log_.SetAutosave(false);
    log_.Open();
    ASSERT_TRUE(log_.IsOpen());
    // Replace the file behind the open handle: only a reopening reaches the new one.
    ASSERT_TRUE(QFile::remove(name_));
    writeFile(name_, "");
    // The limit is strict. At 120 seconds the line still goes to the deleted file through the old
    // handle; at 121 the log reopens by name and reaches the new file.
    now_ = now_.addSecs(120);
    log_.AddLine("a los 120");
    EXPECT_EQ(readAll(name_), QByteArray());
    now_ = now_.addSecs(1);
    log_.AddLine("a los 121");
    EXPECT_EQ(readAll(name_), QByteArray("a los 121\r\n"));
    EXPECT_TRUE(log_.IsOpen());
}

TEST_F(LogFileTest, ChangingASettingClosesTheFile)
{
    log_.SetAutosave(false);
    log_.Open();
    ASSERT_TRUE(log_.IsOpen());
    log_.SetFileName(dir_.path() + "/Logs/otro.log");
    EXPECT_FALSE(log_.IsOpen());
    log_.Open();
    log_.SetCreateNew(true);
    EXPECT_FALSE(log_.IsOpen());
    log_.Open();
    log_.SetAutosave(true);
    EXPECT_FALSE(log_.IsOpen());
}

TEST(MyConsoleBuffer, KeepsTheNewestLinesUpToItsCapacity)
{
    TMyConsoleBuffer b;
    // Capacity is 0 until the first Grow, so this line is dropped.
    b.AddLine("antes de medir");
    EXPECT_EQ(b.LinesUsed(), 0);
    b.Grow(5);
    // Seven lines into five places push out "1" and "2".
    for (int i = 1; i <= 7; ++i)
        b.AddLine(QString::number(i));
    EXPECT_EQ(b.Lines(), QStringList({"3", "4", "5", "6", "7"}));
    b.Grow(3); // never shrinks
    EXPECT_EQ(b.Capacity(), 5);
    // Growing after lines were pushed out must keep the survivors in order.
    b.Grow(6);
    b.AddLine("8");
    EXPECT_EQ(b.Lines(), QStringList({"3", "4", "5", "6", "7", "8"}));
}

TEST(MyConsoleBuffer, RowsSplitAtLineBreaksAndKeepTheLast)
{
    TMyConsoleBuffer b;
    b.Grow(4);
    b.AddLine("a\r\nb");
    b.AddLine("c");
    EXPECT_EQ(b.Rows(10), QStringList({"a", "b", "c"}));
    // The limit counts rows from the end and may cut through a line: "b" stays without its "a".
    EXPECT_EQ(b.Rows(2), QStringList({"b", "c"}));
    // The limit applies after this function has run: "c" yields "c" and "C", which leaves one
    // place for "B".
    const auto halves = [](const QString& s) { return QStringList{s, s.toUpper()}; };
    EXPECT_EQ(b.Rows(3, halves), QStringList({"B", "c", "C"}));
}
