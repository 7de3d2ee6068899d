#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"

#include <QCollator>
#include <QLocale>

namespace General {

namespace {

QString applyWidth(const QString& text, int width)
{
    return width == 0 ? Str_TrimRight(text) : Str_PadRight(text, width, QLatin1Char(' '));
}

// Building a collator is costly: one per thread and case mode.
const QCollator& collator(bool caseInsensitive)
{
    auto make = [](Qt::CaseSensitivity cs) {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(cs);
        c.setIgnorePunctuation(false);
        c.setNumericMode(false);
        return c;
    };
    thread_local const QCollator sensitive = make(Qt::CaseSensitive);
    thread_local const QCollator insensitive = make(Qt::CaseInsensitive);
    return caseInsensitive ? insensitive : sensitive;
}

} // namespace

int Str_Collate(const QString& a, const QString& b, int width, bool caseInsensitive)
{
    return collator(caseInsensitive).compare(applyWidth(a, width), applyWidth(b, width));
}

bool Str_Equal(const QString& a, const QString& b, int width)
{
    return applyWidth(a, width) == applyWidth(b, width);
}

bool Str_NotEqual(const QString& a, const QString& b, int width)
{
    return !Str_Equal(a, b, width);
}

bool Str_EqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) == 0;
}

bool Str_Greater(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) > 0;
}

bool Str_Less(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) < 0;
}

bool Str_GreaterOrEqual(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) >= 0;
}

bool Str_LessOrEqual(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, false) <= 0;
}

bool Str_GreaterOrEqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) >= 0;
}

bool Str_LessOrEqualNoCase(const QString& a, const QString& b, int width)
{
    return Str_Collate(a, b, width, true) <= 0;
}

int Str_Compare(const QString& a, const QString& b)
{
    if (Str_Equal(a, b, 0))
        return 0;
    return Str_Less(a, b, 0) ? -1 : 1;
}

} // namespace General
