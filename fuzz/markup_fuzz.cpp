// The report texts' markup (report::ParseMarkup): the input as UTF-8 text.
// The text read has no line feed or carriage return (they are line breaks
// by then) and is no longer than the input; its formatted runs lie inside
// it, in order, without overlapping, none empty.  A text escaped for the
// markup (EscapaHtml) reads back as itself, its lines broken as PlainLines
// breaks them, without any format.
#include "FuzzTarget.h"

#include "report/ReportMarkup.h"

#include <cstdio>
#include <cstdlib>

namespace {

void fault(const char* what)
{
    std::fprintf(stderr, "markup: %s\n", what);
    std::abort();
}

} // namespace

TALVEX_FUZZ_TARGET(markup)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const report::TMarkupText m = report::ParseMarkup(source);
    if (m.Text.size() > source.size())
        fault("the text read is longer than the markup");
    if (m.Text.contains(QLatin1Char('\n')) || m.Text.contains(QLatin1Char('\r')))
        fault("a line feed or carriage return is left in the text");
    int end = 0;
    for (const auto& r : m.Formats) {
        if (r.start < end || r.length <= 0 || qsizetype(r.start) + r.length > m.Text.size())
            fault("a formatted run outside the text, empty or overlapping");
        end = r.start + r.length;
    }
    const report::TMarkupText plain = report::ParseMarkup(report::EscapaHtml(source));
    if (plain.Text != report::PlainLines(source) || !plain.Formats.isEmpty())
        fault("an escaped text does not read back as itself");
    return 0;
}
