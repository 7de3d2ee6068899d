// Our markup: the few tags texts use, entities, line breaks, and everything
// else printed as written.
#include "report/ReportMarkup.h"

#include <QTextCharFormat>

#include <gtest/gtest.h>

using namespace report;

namespace {

// "text" with each formatted run as {b,i,u,#rrggbb:text}.
QString describe(const TMarkupText& m)
{
    // The runs must come in ascending order without overlapping: `at` is the end of the last run
    // copied, and the plain text up to the next start is taken from there. For "a > b <b>c</b> <i"
    // the run starts at 6 with length 1, so `at` becomes 7 and the tail " <i" is added last.
    QString r;
    int at = 0;
    for (const auto& f : m.Formats) {
        r += m.Text.mid(at, f.start - at);
        QStringList flags;
        if (f.format.fontWeight() >= QFont::Bold)
            flags << "b";
        if (f.format.fontItalic())
            flags << "i";
        if (f.format.fontUnderline())
            flags << "u";
        // Without the property, foreground() gives a default brush whose colour is black, so an
        // uncoloured run would read as #000000.
        if (f.format.hasProperty(QTextFormat::ForegroundBrush))
            flags << f.format.foreground().color().name();
        r += u'{' + flags.join(u',') + u':' + m.Text.mid(f.start, f.length) + u'}';
        at = f.start + f.length;
    }
    r += m.Text.mid(at);
    // A "/" already in the text looks the same as a line break here.
    return r.replace(QChar(0x2028), u'/');
}

TEST(ReportMarkup, TagsEntitiesAndEverythingElseAsWritten)
{
    // Nested equal tags are counted: in "<b>a<b>b</b>c</b>d" the first </b> leaves c bold, and the
    // three letters form one run.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>negrita</b> normal", "{b:negrita} normal"},
        {"<B>sin cerrar", "{b:sin cerrar}"},
        {"<b><i>a</i>b</b>c", "{b,i:a}{b:b}c"},
        {"<b>a<b>b</b>c</b>d", "{b:abc}d"},
        {"<u>s</u>", "{u:s}"},
        {"</b>suelto", "suelto"},
        {"uno<br>dos<BR/>tres<br />cuatro", "uno/dos/tres/cuatro"},
        {"uno\r\ndos\nel\rfin", "uno/dos/el/fin"},
        {"<font color=\"#FF0000\">rojo</font> negro", "{#ff0000:rojo} negro"},
        {"<font color=#00AA00>a<font color='#0000FF'>b</font>c</font>", "{#00aa00:a}{#0000ff:b}{#00aa00:c}"},
        {"<font color=red>r", "{#ff0000:r}"},
        {"<font color=\"javascript:alert(1)\">x</font>y", "xy"},
        {"&lt;b&gt; &amp;amp; &LT;", "<b> &amp; <"},
        {"&nbsp;&quot;", "&nbsp;&quot;"},
        {"<img src=\"http://servidor/x.png\">", "<img src=\"http://servidor/x.png\">"},
        {"<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"<a href=x>enlace</a>", "<a href=x>enlace</a>"},
        {"5 < 6 > 4", "5 < 6 > 4"},
        {"<b x=1>no</b>", "<b x=1>no"},
        {"<fontcolor=red>", "<fontcolor=red>"},
        {"<", "<"},
        // Tags after a ">" found earlier, and "<" past the last ">": the
        // parser remembers the next ">" and must look again once it passes it.
        {"<<b>x</b>", "<{b:x}"},
        {"a > b <b>c</b> <i", "a > b {b:c} <i"},
        {"<x<y>z<b>w<", "<x<y>z{b:w<}"},
        {"<<<<<", "<<<<<"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(describe(ParseMarkup(QString::fromUtf8(in))), QString::fromUtf8(out)) << in;
}

TEST(ReportMarkup, EscapedDataPrintsAsTyped)
{
    for (const char* data : {"<b>Ventana</b> & <br> cía", "a&lt;b", "&amp;", "<<>>", "Ana's \"x\""}) {
        // Quotes must pass through EscapaHtml unchanged, since ParseMarkup leaves &quot; as
        // written.
        const QString typed = QString::fromUtf8(data);
        const TMarkupText m = ParseMarkup(QStringLiteral("<b>") + EscapaHtml(typed) + QStringLiteral("</b>"));
        EXPECT_EQ(m.Text, typed) << data;
        // One run as long as the typed text shows that a typed </b> did not end the outer bold.
        ASSERT_EQ(m.Formats.size(), 1);
        EXPECT_EQ(m.Formats[0].length, typed.size());
    }
    EXPECT_EQ(EscapaHtml("a<b>&c"), "a&lt;b&gt;&amp;c");
}

} // namespace
