/*
 * Checks a console control that keeps recent lines and shows the newest rows that fit, and a log
 * built on it that also writes to a file. The control has to be shown and measured before it can
 * hold lines, so most tests show it and wait for exposure first. Its line capacity follows the
 * visible rows upwards but not downwards. Tests that need an exact number of rows size the control
 * from its own font, frame and bevel.
 */
#include "controls/inputs/MyConsoleOut.h"
#include "platform/base/Exceptions.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Resizes the console so that exactly `rows` rows of its font fit.
void fitRows(TMyConsoleOut& c, int rows)
{
    // The control's own font, frame and bevel are read here, so border style, bevel width and font
    // have to be set before the call. Frame and bevel count twice, once per side.
    const QFontMetrics fm(c.Font());
    const int frameAndBevel = 2 * (c.frameWidth() + c.BevelWidth());
    c.resize(40 * fm.averageCharWidth() + frameAndBevel, rows * fm.lineSpacing() + frameAndBevel);
}

QStringList numbered(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("linea %1").arg(i);
    return l;
}

} // namespace

TEST(MyConsoleOut, StartsAsAFixedPitchConsoleOfItsSize)
{
    TMyConsoleOut c;
    // Size and properties are read without showing the control, so they are construction defaults.
    EXPECT_EQ(c.size(), QSize(160, 88));
    EXPECT_EQ(c.Bevel(), bvLowered);
    EXPECT_EQ(c.BevelWidth(), 1);
    EXPECT_EQ(c.BorderStyle(), bsSingle);
    EXPECT_FALSE(c.WordWrap());
    EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(c.Font().family(), "Courier New");
    EXPECT_TRUE(QFontInfo(c.Font()).fixedPitch());
    EXPECT_EQ(c.Color(), QApplication::palette().color(QPalette::Button));
}

TEST(MyConsoleOut, LinesBeforeTheFirstMeasuringAreDropped)
{
    TMyConsoleOut c;
    c.AddLine("perdida");
    // Until it is measured the capacity is 0, and a line added then is lost for good. Showing the
    // control does not bring it back.
    EXPECT_EQ(c.Capacity(), 0);
    EXPECT_TRUE(c.Lines().isEmpty());
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_GT(c.Capacity(), 0);
    EXPECT_TRUE(c.Lines().isEmpty());
    c.AddLine("guardada");
    EXPECT_EQ(c.Lines(), QStringList{"guardada"});
}

TEST(MyConsoleOut, KeepsTheNewestLinesOfItsRows)
{
    TMyConsoleOut c;
    fitRows(c, 5);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    ASSERT_EQ(c.ScreenLines(), 5);
    for (const QString& l : numbered(1, 7))
        c.AddLine(l);
    // Seven lines into five rows drop the two oldest.
    EXPECT_EQ(c.Lines(), numbered(3, 7));
    EXPECT_EQ(c.ScreenRows(), numbered(3, 7));

    // A line holding CR LF takes two rows; the newest rows stay in view.
    c.AddLine("a\r\nb");
    // The buffer now holds five lines but six rows: 4, 5, 6, 7, a and b. The limit on stored lines
    // counts lines and the view counts rows, so linea 4 is stored yet out of sight.
    EXPECT_EQ(c.ScreenRows(), numbered(5, 7) + QStringList({"a", "b"}));

    // A taller console keeps more lines; a shorter one never loses its buffer.
    fitRows(c, 8);
    EXPECT_EQ(c.Capacity(), 8);
    // Shrinking to three rows leaves the capacity at 8 and narrows only the view to its last three
    // rows.
    fitRows(c, 3);
    EXPECT_EQ(c.ScreenLines(), 3);
    EXPECT_EQ(c.Capacity(), 8);
    EXPECT_EQ(c.ScreenRows(), (QStringList{"linea 7", "a", "b"}));
}

TEST(MyConsoleOut, WrapsLongLinesToItsColumnsWhenAsked)
{
    TMyConsoleOut c;
    fitRows(c, 6);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    const int columns = c.ScreenColumns();
    ASSERT_GT(columns, 5);
    // The line is four characters longer than a row, with its space exactly at the row end.
    const QString line = QString(columns, QLatin1Char('x')) + QStringLiteral(" fin");
    c.AddLine(line);
    EXPECT_EQ(c.ScreenRows(), QStringList{line});
    // Lines already stored are laid out again. The break falls on the space, which appears in
    // neither row.
    c.SetWordWrap(true);
    EXPECT_EQ(c.ScreenRows(), (QStringList{QString(columns, QLatin1Char('x')), "fin"}));
}

TEST(MyConsoleOut, AProportionalFontIsRefusedAndCourierNewStays)
{
    const QFont sans(QStringLiteral("DejaVu Sans"));
    // QFontInfo describes the font really used. If the named one is missing and its substitute is
    // fixed-pitch, there is nothing to refuse and the test is skipped.
    if (QFontInfo(sans).fixedPitch())
        GTEST_SKIP() << "no proportional font installed";
    TMyConsoleOut c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    try {
        c.SetFont(sans);
        // Reached only if SetFont did not throw.
        ADD_FAILURE() << "proportional font taken";
    } catch (const EMessageAbort& e) {
        EXPECT_EQ(e.message(), QStringLiteral("TMyConsoleOut: ") + QFontInfo(sans).family() +
                                   QStringLiteral(" no es una fuente fija"));
    }
    EXPECT_EQ(c.Font().family(), "Courier New");
    EXPECT_TRUE(QFontInfo(c.Font()).fixedPitch());

    // A fixed-pitch font is taken and measured again: a larger one fits fewer rows.
    const int rows = c.ScreenLines();
    // Starts from the accepted font, so only the size changes: the same height then holds fewer
    // rows.
    QFont big = c.Font();
    big.setPointSizeF(c.Font().pointSizeF() * 2);
    c.SetFont(big);
    EXPECT_LT(c.ScreenLines(), rows);
}

TEST(MyConsoleOut, PaintsItsColourAndALoweredBevel)
{
    TMyConsoleOut c;
    c.SetColor(QColor(10, 20, 30));
    // Without a border the bevel begins at pixel (0, 0). These settings come before fitRows, which
    // uses them to compute the size.
    c.SetBorderStyle(bsNone);
    c.SetBevelWidth(2);
    fitRows(c, 3);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.AddLine("x");
    const QImage img = c.grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), c.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), c.palette().color(QPalette::Light).rgb());
    // The bevel takes the last two columns and rows, so four pixels in from the corner lies the
    // background. The single letter at the top left does not reach it.
    EXPECT_EQ(img.pixel(img.width() - 4, img.height() - 4), qRgb(10, 20, 30));
}

TEST(MyLog, EveryLineGoesToTheFileAndTheConsole)
{
    // Declared before the log, so the folder is removed after the log has been destroyed.
    QTemporaryDir dir;
    TMyLog log;
    EXPECT_TRUE(log.Autosave());
    EXPECT_FALSE(log.CreateNew());
    EXPECT_TRUE(log.FileName().isEmpty());
    EXPECT_TRUE(log.IncludeTimestamp());
    fitRows(log, 4);
    log.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));

    log.AddLine("sin fichero"); // no file: the console alone
    const QString name = dir.filePath("Actualiza.log");
    log.SetFileName(name);
    // A timestamp would make the bytes of the file unpredictable.
    log.SetIncludeTimestamp(false);
    log.Open();
    log.AddLine("Paso 1");
    log.AddLine("Año €");
    log.Close();
    // The console keeps the line written before Open, while the file holds just the two written
    // between Open and Close.
    EXPECT_EQ(log.Lines(), (QStringList{"sin fichero", "Paso 1", "Año €"}));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file uses one byte per character in Windows-1252, where ñ is F1 and € is 80, and ends
    // its lines with CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("Paso 1\r\nA\xF1o \x80\r\n"));
}
