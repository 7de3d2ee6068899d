#pragma once
// Stand-in for the common routines until they land on this branch.
#include <QString>

namespace General {
enum TFileCharFormat { fcf_Ansi8, fcf_UTF8, fcf_UTF16BE, fcf_UTF16LE, fcf_UTF32BE, fcf_UTF32LE };
enum TFileTextFormat {
    ftf_Ansi8,
    ftf_UTF8,
    ftf_UTF16BE,
    ftf_UTF16LE,
    ftf_UTF32BE,
    ftf_UTF32LE,
    ftf_UTF8BOM,
    ftf_UTF16BEBOM,
    ftf_UTF16LEBOM,
    ftf_UTF32BEBOM,
    ftf_UTF32LEBOM
};
using TDateTime = double;

inline QString Str_Trim(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

inline QString Str_Upper(const QString& text)
{
    QString r = text;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}
} // namespace General
