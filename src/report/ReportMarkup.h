#pragma once
// Our own markup for report texts: <b> <i> <u> (and their closing tags),
// <br>, <font color="#RRGGBB"> … </font>, and the entities &lt; &gt; &amp;.
// Tags may be left open (they last to the end of the text); tag names are
// case-blind.  Anything else, other tags and entities included, prints as
// written: nothing is fetched, nothing runs.  CR LF, CR and LF break lines.
#include <QColor>
#include <QString>
#include <QTextLayout>
#include <QVector>

namespace report {

struct TMarkupText {
    QString Text;   // line breaks as U+2028
    QVector<QTextLayout::FormatRange> Formats;
};

TMarkupText ParseMarkup(const QString& source);
// A plain text with its line breaks as U+2028.
QString PlainLines(const QString& text);

// Data pasted into a marked-up text: "<", ">" and "&" print as typed.
QString EscapaHtml(const QString& text);

} // namespace report
