/*
 * Keeps settings as sections of named text values and turns them into typed values and back. Typed
 * setters format their value and pass it to SetValue_String, which normalizes names and keeps
 * sections and items sorted; typed getters look the text up with FindValue and parse it with the
 * FileIniFormat functions. Apart from memo fields, which exchange plain text, loads and saves go
 * through an in-memory TFileBinary and meet in LoadFrom_FileBinary and SaveTo_FileBinary, where
 * binaryMode picks the counted layout or INI text. Loads replace the content, while assigning a
 * string merges into it.
 */
#include "foundation/formatos/FileIni.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileBinary_Blob.h"
#include "foundation/formatos/FileBinary_Values.h"
#include "foundation/formatos/FileText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypedText.h"
#include "platform/db/Field.h"

#include <QDate>

#include <cmath>

namespace talvex {

namespace {

// Names are compared in this form, so " Main " and "MAIN" address the same entry. A name of blanks
// alone becomes empty, which SetValue_String refuses.
QString normName(const QString& name) { return General::Str_Upper(General::Str_Trim(name)); }

// Linear scan by exact comparison through a member pointer, so one function serves sections and
// items. The caller must pass a name that has already been through normName; -1 means not found.
template <class List, class Key>
qsizetype findIn(const List& list, const QString& name, Key key)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].*key == name)
            return i;
    return -1;
}

// Index before the first entry whose name is greater (ordinal UTF-16 order).
template <class List, class Key>
qsizetype sortedPlace(const List& list, const QString& name, Key key)
{
    // SetValue_String calls this just after findIn has failed, so no equal name exists and the new
    // entry lands strictly between its neighbours.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (QStringView(list[i].*key).compare(name, Qt::CaseSensitive) > 0)
            return i;
    return list.size();
}

} // namespace

// ---------------------------------------------------------------- value texts

namespace FileIniFormat {

// Both words are among those TextToBoolean and the Abort getter accept, so a stored Boolean reads
// back through either.
QString BooleanToText(bool value) { return value ? QStringLiteral("SI") : QStringLiteral("NO"); }

// The result tells whether the text was recognized and value carries the meaning: "no" returns
// true with value false, while "maybe" returns false, also with value false.
bool TextToBoolean(const QString& text, bool& value)
{
    static const char* const kTrue[] = {"TRUE", "T", "SI", "S"};
    static const char* const kFalse[] = {"FALSE", "F", "NO", "N"};
    const QString t = normName(text);
    value = false;
    // The assignment inside the return sets value and reports success in one step.
    for (const char* w : kTrue)
        if (t == QLatin1StringView(w))
            return value = true;
    for (const char* w : kFalse)
        if (t == QLatin1StringView(w))
            return true;
    return false;
}

QString IntegerToText(qint32 value) { return QString::number(value); }

// The false argument refuses a bare "x" as hexadecimal prefix. Blanks are trimmed here, before the
// shared parser sees the text.
bool TextToInteger(const QString& text, qint32& value)
{
    return FileValues::TextToInt32(General::Str_Trim(text), false, value);
}

QString DoubleToText(double value) { return FileValues::FloatToGeneral(value, u','); }

// The decimal mark is fixed to a comma to match DoubleToText, whatever the user's locale says.
bool TextToDouble(const QString& text, double& value)
{
    return FileValues::TextToFloat(General::Str_Trim(text), u',', value);
}

// Day and month are padded to two digits and the year to four, so 5 March 2024 gives "05/03/2024".
QString DateToText(TDateTime value)
{
    int y, m, d;
    FileValues::DecodeDate(value, y, m, d);
    return QStringLiteral("%1/%2/%3")
        .arg(d, 2, 10, QChar(u'0'))
        .arg(m, 2, 10, QChar(u'0'))
        .arg(y, 4, 10, QChar(u'0'));
}

namespace {

// Splits "a<sep>b<sep>c" into numbers of at most maxDigits digits each.
bool splitNumbers(QStringView text, QChar sep, int parts[], int minCount, int maxCount, int maxDigits[], int& count)
{
    // count is both the number of parts stored so far and the index into maxDigits, so each
    // position has its own digit limit. After a failure it may hold a partial count and parts may
    // be partly filled.
    count = 0;
    const auto pieces = text.split(sep);
    if (pieces.size() < minCount || pieces.size() > maxCount)
        return false;
    for (const auto& piece : pieces) {
        // An empty piece fails, so "5//2024" is refused. The length limit, at most four digits
        // with these callers, also keeps v far from overflowing.
        if (piece.isEmpty() || piece.size() > maxDigits[count])
            return false;
        int v = 0;
        for (QChar c : piece) {
            // Only ASCII digits pass; signs, inner blanks and the digits of other scripts make the
            // whole text fail.
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        parts[count++] = v;
    }
    return true;
}

// Reads day, month and year in that order, all three required, and hands them to EncodeDate as
// year, month, day.
bool parseDate(QStringView text, TDateTime& value)
{
    int parts[3];
    int maxDigits[3] = {2, 2, 4};
    int count;
    if (!splitNumbers(text, u'/', parts, 3, 3, maxDigits, count))
        return false;
    int year = parts[2];
    // Counts the digits as written rather than testing the number, so "5/3/24" gets a century from
    // CenturyYear, relative to the current year, while "5/3/0024" stays in year 24.
    const qsizetype yearDigits = text.size() - text.lastIndexOf(u'/') - 1;
    if (yearDigits <= 2)
        year = talvex::TypedText::CenturyYear(year, QDate::currentDate().year());
    return FileValues::EncodeDate(year, parts[1], parts[0], value);
}

// Accepts hours and minutes with optional seconds and an optional AM or PM in either case: "3:05
// pm" becomes 15, 5, 0. Without a suffix the hour is taken as a 24-hour value.
bool parseTime(QStringView text, TDateTime& value)
{
    QStringView clock = text.trimmed();
    int ampm = 0; // 1 AM, 2 PM
    if (clock.size() >= 2) {
        const QStringView tail = clock.right(2);
        if (tail.compare(u"AM", Qt::CaseInsensitive) == 0)
            ampm = 1;
        else if (tail.compare(u"PM", Qt::CaseInsensitive) == 0)
            ampm = 2;
        // The second trim removes the blank between the digits and the suffix, which splitNumbers
        // would otherwise reject as part of the last number.
        if (ampm)
            clock = clock.left(clock.size() - 2).trimmed();
    }
    int parts[3] = {0, 0, 0};
    int maxDigits[3] = {2, 2, 2};
    int count;
    if (!splitNumbers(clock, u':', parts, 2, 3, maxDigits, count))
        return false;
    int hour = parts[0];
    if (ampm) {
        // A 12-hour clock runs from 1 to 12, so "0:30 AM" and "13:00 PM" are refused. Without a
        // suffix the hour goes to EncodeTime as it is.
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the afternoon offset is added: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15.
        hour = hour % 12 + (ampm == 2 ? 12 : 0);
    }
    return FileValues::EncodeTime(hour, parts[1], count == 3 ? parts[2] : 0, value);
}

} // namespace

// value is zeroed first, so text that does not split into three numbers leaves it at 0.
bool TextToDate(const QString& text, TDateTime& value)
{
    value = 0;
    return parseDate(General::Str_Trim(text), value);
}

QString TimeToText(TDateTime value)
{
    int h, m, s;
    FileValues::DecodeTime(value, h, m, s);
    // Hours 0 and 12 both show as 12 and the suffix tells them apart: midnight is "12:00:00 AM",
    // noon "12:00:00 PM", and hour 15 becomes "03".
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12, 2, 10, QChar(u'0'))
        .arg(m, 2, 10, QChar(u'0'))
        .arg(s, 2, 10, QChar(u'0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool TextToTime(const QString& text, TDateTime& value)
{
    value = 0;
    return parseTime(General::Str_Trim(text), value);
}

// The time is left out when it decodes to 0:00:00, so a whole day is stored as the date alone;
// TextToDateTime reads that form back as midnight.
QString DateTimeToText(TDateTime value)
{
    QString text = DateToText(value);
    int h, m, s;
    FileValues::DecodeTime(value, h, m, s);
    if (h != 0 || m != 0 || s != 0)
        text += u' ' + TimeToText(value);
    return text;
}

bool TextToDateTime(const QString& text, TDateTime& value)
{
    value = 0;
    const QString t = General::Str_Trim(text);
    // Splits at the first blank only, because the time part holds another one before AM or PM:
    // "05/03/2024 03:05:00 PM" gives the date and "03:05:00 PM".
    const qsizetype space = t.indexOf(u' ');
    TDateTime date, time = 0;
    if (!parseDate(space < 0 ? QStringView(t) : QStringView(t).left(space), date))
        return false;
    if (space >= 0 && !parseTime(QStringView(t).mid(space + 1), time))
        return false;
    // In a TDateTime before day 0 the fraction still counts forward through the day, as a
    // magnitude. Day -2 at 06:00 is therefore -2.25, and adding 0.25 would give -1.75, another
    // day.
    value = date < 0 ? date - time : date + time;
    return true;
}

} // namespace FileIniFormat

// ---------------------------------------------------------------- typed getters

namespace {

// Each of these traits pairs a value type V with a From that parses stored text and reports
// success. The getter macro below is instantiated with them; this one accepts every text.
struct IniString {
    using V = QString;
    static bool From(const QString& t, V& v) { return v = t, true; }
};
struct IniBoolean {
    using V = bool;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToBoolean(t, v); }
};
struct IniInteger {
    using V = qint32;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToInteger(t, v); }
};
using IniColor = IniInteger;
struct IniDouble {
    using V = double;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToDouble(t, v); }
};
struct IniDate {
    using V = TDateTime;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToDate(t, v); }
};
struct IniTime {
    using V = TDateTime;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToTime(t, v); }
};
struct IniDateTime {
    using V = TDateTime;
    static bool From(const QString& t, V& v) { return FileIniFormat::TextToDateTime(t, v); }
};

// Shared core of the getters. A null text, meaning the item does not exist, fails just like text
// that cannot be parsed.
template <class T> bool convert(const QString* text, typename T::V& value)
{
    // Parsing goes into a local because several parsers reset their output before they fail.
    // Writing straight to value would break GetValueNoChange_, which promises to keep the caller's
    // value.
    typename T::V v{};
    if (!text || !T::From(*text, v))
        return false;
    value = v;
    return true;
}

// The Abort form of Boolean takes the stored text as it is.
template <class T> bool convertAbort(const QString* text, typename T::V& value)
{
    // Stored text is compared without normName, so "si" satisfies GetValue_Boolean but makes
    // GetValueAbort_Boolean throw. Other types share the ordinary conversion.
    if constexpr (std::is_same_v<T, IniBoolean>) {
        if (!text)
            return false;
        static const char* const kTrue[] = {"TRUE", "T", "SI", "S"};
        static const char* const kFalse[] = {"FALSE", "F", "NO", "N"};
        for (const char* w : kTrue)
            if (*text == QLatin1StringView(w))
                return value = true;
        // The assignment yields false, so its negation sets value to false and still reports
        // success.
        for (const char* w : kFalse)
            if (*text == QLatin1StringView(w))
                return !(value = false);
        return false;
    } else {
        return convert<T>(text, value);
    }
}

} // namespace

// Defines the five getters of one type. They differ only on failure: GetValue_ resets value to its
// default and returns false, GetValueAbort_ throws EAbort with value untouched, and
// GetValueNoChange_ ignores the failure. The forms returning a value start from a default and call
// the reference form.
#define TALVEX_INI_GETTERS(Name, Traits)                                                                   \
    bool TFileIni::GetValue_##Name(const QString& s, const QString& i, Traits::V& value) const              \
    {                                                                                                      \
        if (convert<Traits>(FindValue(s, i), value))                                                       \
            return true;                                                                                   \
        value = Traits::V{};                                                                               \
        return false;                                                                                      \
    }                                                                                                      \
    Traits::V TFileIni::GetValue_##Name(const QString& s, const QString& i) const                          \
    {                                                                                                      \
        Traits::V v{};                                                                                     \
        GetValue_##Name(s, i, v);                                                                          \
        return v;                                                                                          \
    }                                                                                                      \
    void TFileIni::GetValueAbort_##Name(const QString& s, const QString& i, Traits::V& value) const        \
    {                                                                                                      \
        if (!convertAbort<Traits>(FindValue(s, i), value))                                                 \
            throw EAbort();                                                                                \
    }                                                                                                      \
    Traits::V TFileIni::GetValueAbort_##Name(const QString& s, const QString& i) const                     \
    {                                                                                                      \
        Traits::V v{};                                                                                     \
        GetValueAbort_##Name(s, i, v);                                                                     \
        return v;                                                                                          \
    }                                                                                                      \
    void TFileIni::GetValueNoChange_##Name(const QString& s, const QString& i, Traits::V& value) const     \
    {                                                                                                      \
        convert<Traits>(FindValue(s, i), value);                                                           \
    }
// This list must match the one in FileIni.h, name by name, and each V must equal the type declared
// there; otherwise the definitions do not fit their declarations.
TALVEX_INI_GETTERS(String, IniString)
TALVEX_INI_GETTERS(Boolean, IniBoolean)
TALVEX_INI_GETTERS(Integer, IniInteger)
TALVEX_INI_GETTERS(Double, IniDouble)
TALVEX_INI_GETTERS(Date, IniDate)
TALVEX_INI_GETTERS(Time, IniTime)
TALVEX_INI_GETTERS(DateTime, IniDateTime)
TALVEX_INI_GETTERS(Color, IniColor)
#undef TALVEX_INI_GETTERS

// ---------------------------------------------------------------- store

TFileIni::TFileIni() = default;
TFileIni::~TFileIni() = default;

// Drops the content only; the text format and the line-end setting survive.
void TFileIni::Clear() { FSections.clear(); }

bool TFileIni::ExistsSection(const QString& section) const
{
    return findIn(FSections, normName(section), &TFileIni_Section::Section) >= 0;
}

bool TFileIni::ExistsItem(const QString& section, const QString& item) const
{
    return FindValue(section, item) != nullptr;
}

// The pointer leads into the store's own list, so use it before anything is set, deleted, cleared
// or loaded. Null means that the section or the item is missing, whereas an item with an empty
// value gives a pointer to an empty string.
const QString* TFileIni::FindValue(const QString& section, const QString& item) const
{
    const qsizetype s = findIn(FSections, normName(section), &TFileIni_Section::Section);
    if (s < 0)
        return nullptr;
    const auto& items = FSections[s].Items;
    const qsizetype i = findIn(items, normName(item), &TFileIni_Item::Item);
    return i < 0 ? nullptr : &items[i].Value;
}

void TFileIni::DeleteSection(const QString& section)
{
    const qsizetype s = findIn(FSections, normName(section), &TFileIni_Section::Section);
    if (s >= 0)
        FSections.removeAt(s);
}

// The section stays even when its last item goes; it still counts for ExistsSection and is saved
// as a bare header.
void TFileIni::DeleteItem(const QString& section, const QString& item)
{
    const qsizetype s = findIn(FSections, normName(section), &TFileIni_Section::Section);
    if (s < 0)
        return;
    auto& items = FSections[s].Items;
    const qsizetype i = findIn(items, normName(item), &TFileIni_Item::Item);
    if (i >= 0)
        items.removeAt(i);
}

// The typed setters and the INI text reader all end here. An existing item is overwritten, so of
// duplicate lines in a text the last one wins. A missing section or item is first inserted at its
// sorted place.
void TFileIni::SetValue_String(const QString& section, const QString& item, const QString& value)
{
    const QString sName = normName(section);
    const QString iName = normName(item);
    // An entry with an empty name is silently ignored, and the check comes before the insertion so
    // that no empty section is left behind.
    if (sName.isEmpty() || iName.isEmpty())
        return;
    qsizetype s = findIn(FSections, sName, &TFileIni_Section::Section);
    if (s < 0) {
        s = sortedPlace(FSections, sName, &TFileIni_Section::Section);
        FSections.insert(s, TFileIni_Section{sName, {}});
    }
    // Taken only after a possible insertion, since inserting into FSections may move its elements
    // and invalidate an earlier reference.
    auto& items = FSections[s].Items;
    qsizetype i = findIn(items, iName, &TFileIni_Item::Item);
    if (i < 0) {
        i = sortedPlace(items, iName, &TFileIni_Item::Item);
        items.insert(i, TFileIni_Item{iName, QString()});
    }
    items[i].Value = General::Str_Trim(value);
}

void TFileIni::SetValue_Boolean(const QString& s, const QString& i, bool v)
{
    SetValue_String(s, i, FileIniFormat::BooleanToText(v));
}
void TFileIni::SetValue_Integer(const QString& s, const QString& i, qint32 v)
{
    SetValue_String(s, i, FileIniFormat::IntegerToText(v));
}
// The text keeps 15 significant digits, so a double that needs more reads back slightly changed:
// 0.30000000000000004 is stored as "0,3".
void TFileIni::SetValue_Double(const QString& s, const QString& i, double v)
{
    SetValue_String(s, i, FileIniFormat::DoubleToText(v));
}
void TFileIni::SetValue_Date(const QString& s, const QString& i, TDateTime v)
{
    SetValue_String(s, i, FileIniFormat::DateToText(v));
}
void TFileIni::SetValue_Time(const QString& s, const QString& i, TDateTime v)
{
    SetValue_String(s, i, FileIniFormat::TimeToText(v));
}
void TFileIni::SetValue_DateTime(const QString& s, const QString& i, TDateTime v)
{
    SetValue_String(s, i, FileIniFormat::DateTimeToText(v));
}
// A colour is stored as a signed decimal number, exactly like an Integer, so either getter reads
// it.
void TFileIni::SetValue_Color(const QString& s, const QString& i, qint32 v)
{
    SetValue_String(s, i, FileIniFormat::IntegerToText(v));
}

// ---------------------------------------------------------------- INI text

namespace {

// One line of INI text: "[name]" makes the section current; "name=value"
// under a section sets that value.
void iniAddLine(TFileIni& ini, const QString& line, QString& current)
{
    // The header ends at the first "]" and the rest of the line is ignored. "[]" gives an empty
    // section name, which discards the values that follow until a named header comes. A line with
    // "[" but no "]" is tried as name=value instead.
    const qsizetype close = line.indexOf(u']');
    if (line.startsWith(u'[') && close > 0) {
        current = normName(line.mid(1, close - 1));
        return;
    }
    // Splits at the first "=", so "path=a=b" gives the value "a=b". Lines without one, blank lines
    // included, are skipped.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    const QString name = General::Str_Trim(line.left(eq));
    // Values that come before the first header have no section and are dropped.
    if (!current.isEmpty() && !name.isEmpty())
        ini.SetValue_String(current, name, line.mid(eq + 1));
}

} // namespace

// Ends every line with CR LF, the last one too, and ignores the Save_EolAsLf setting;
// SaveTo_FileBinary instead puts line ends between lines only.
QString TFileIni::AsUnicodeString() const
{
    QString text;
    for (const auto& section : FSections) {
        text += u'[' + section.Section + QStringLiteral("]\r\n");
        for (const auto& item : section.Items)
            text += item.Item + u'=' + item.Value + QStringLiteral("\r\n");
    }
    return text;
}

void TFileIni::SetAsUnicodeString(const QString& value)
{
    // Carries the section from line to line. It starts empty, so appended text must name its
    // section again, even one that already exists.
    QString current;
    const QStringList lines = FileText::SplitLines(value);
    for (const QString& line : lines)
        iniAddLine(*this, line, current);
}

QByteArray TFileIni::AsAnsiString() const { return Cp1252::encode(AsUnicodeString()); }

void TFileIni::SetAsAnsiString(const QByteArray& value) { SetAsUnicodeString(Cp1252::decode(value)); }

// ---------------------------------------------------------------- streams

void TFileIni::loadText(TFileBinary& file)
{
    // The mark must be consumed and the character format set before the first line is read. The
    // detected format is kept in FTextFormat, so a later text save uses the encoding that was
    // read.
    FTextFormat = FileText::DetectMark(file, FTextFormat);
    FileText::SetCharFormat(file, FTextFormat);
    QString current;
    while (!file.ReadedAll()) {
        // Trimming lets an indented "[name]" count as a header, since iniAddLine looks for the
        // bracket in the first place.
        iniAddLine(*this, General::Str_Trim(file.Read_CharsLine()), current);
    }
}

void TFileIni::loadBinary(TFileBinary& file)
{
    // Counts come from the data: nothing is reserved from them, and every
    // entry must be read from bytes that are present.
    const quint32 sections = file.Read_Longword();
    // Mirrors the layout SaveTo_FileBinary writes: per section its name, an item count, then name
    // and value pairs. Entries are appended as read, so the data must already carry normalized
    // names in sorted order, as a saved store does.
    for (quint32 s = 0; s < sections; ++s) {
        TFileIni_Section section;
        section.Section = file.Read_String();
        const quint32 items = file.Read_Longword();
        for (quint32 i = 0; i < items; ++i) {
            TFileIni_Item item;
            item.Item = file.Read_String();
            item.Value = file.Read_String();
            section.Items.append(std::move(item));
        }
        FSections.append(std::move(section));
    }
}

void TFileIni::LoadFrom_FileBinary(TFileBinary* file, bool binaryMode)
{
    // loadText may replace FTextFormat before reading fails, so the old one is kept for the catch
    // block.
    const TFileTextFormat remembered = FTextFormat;
    Clear();
    if (!file)
        return;
    try {
        if (binaryMode)
            loadBinary(*file);
        else
            loadText(*file);
    } catch (const EAbort&) {
        // Discards whatever was read before the failure, so callers see either a whole store or an
        // empty one. Exceptions other than EAbort pass through.
        Clear();
        FTextFormat = remembered;
    }
}

void TFileIni::LoadFrom_File(const QString& fileName, bool binaryMode)
{
    // Clearing before the attempt means that a file that cannot be loaded leaves an empty store,
    // not the previous content.
    Clear();
    TFileBinary file;
    if (file.LoadFrom_FileTrimmed(fileName))
        LoadFrom_FileBinary(&file, binaryMode);
}

void TFileIni::LoadFrom_Stream(QIODevice* stream, bool binaryMode)
{
    Clear();
    if (!stream)
        return;
    TFileBinary file;
    file.LoadFrom_Stream(stream, 0);
    LoadFrom_FileBinary(&file, binaryMode);
}

void TFileIni::LoadFrom_Bytes(const QByteArray& bytes, bool binaryMode)
{
    TFileBinary file;
    file.LoadFrom_Bytes(bytes, 0);
    LoadFrom_FileBinary(&file, binaryMode);
}

void TFileIni::LoadFrom_Pointer(const void* pointer, qint32 size, bool binaryMode)
{
    Clear();
    if (!pointer)
        return;
    TFileBinary file;
    file.LoadFrom_Pointer(pointer, size);
    LoadFrom_FileBinary(&file, binaryMode);
}

void TFileIni::LoadFrom_BlobField(db::TField* field, bool binaryMode)
{
    // Needed for the memo branch, since SetAsUnicodeString only adds to what is there.
    Clear();
    if (FileBlob::IsMemo(field)) {
        // Memo text is already decoded: binaryMode is ignored, no mark is looked for and
        // FTextFormat stays as it is.
        SetAsUnicodeString(field->AsString());
        return;
    }
    if (!FileBlob::IsByteBlob(field))
        return;
    TFileBinary file;
    file.LoadFrom_BlobField(field, 0);
    LoadFrom_FileBinary(&file, binaryMode);
}

void TFileIni::SaveTo_BlobField(db::TField* field, bool binaryMode) const
{
    // A memo gets INI text whatever binaryMode says, matching the way it is loaded.
    if (FileBlob::IsMemo(field)) {
        field->SetAsString(AsUnicodeString());
        return;
    }
    TFileBinary file;
    SaveTo_FileBinary(&file, binaryMode);
    file.SaveTo_BlobField(field);
}

// Any change to the binary layout must be made in loadBinary too. Text mode writes the mark of
// FTextFormat and then the lines; an empty store gives just the mark, if the format has one.
void TFileIni::SaveTo_FileBinary(TFileBinary* file, bool binaryMode) const
{
    if (!file)
        return;
    if (binaryMode) {
        file->Write_Longword(quint32(FSections.size()));
        for (const auto& section : FSections) {
            file->Write_String(section.Section);
            file->Write_Longword(quint32(section.Items.size()));
            for (const auto& item : section.Items) {
                file->Write_String(item.Item);
                file->Write_String(item.Value);
            }
        }
        return;
    }
    FileText::SetCharFormat(*file, FTextFormat);
    const QByteArray mark = FileText::MarkOf(FTextFormat);
    // Written as raw bytes ahead of all text, where DetectMark looks for it on loading; for
    // formats without a mark the size is 0.
    file->Write_Buffer(mark.constData(), qint32(mark.size()));
    const QString eol = FSave_EolAsLf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    bool first = true;
    // Puts the line end before each line except the first, so the text does not finish with one.
    auto line = [&](const QString& text) {
        if (!first)
            file->Write_Chars(eol);
        first = false;
        file->Write_Chars(text);
    };
    for (const auto& section : FSections) {
        line(u'[' + section.Section + u']');
        for (const auto& item : section.Items)
            line(item.Item + u'=' + item.Value);
    }
}

void TFileIni::SaveTo_File(const QString& fileName, bool binaryMode) const
{
    // A blank name makes the save do nothing, without an error.
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return;
    TFileBinary file;
    SaveTo_FileBinary(&file, binaryMode);
    file.SaveTo_File(name);
}

void TFileIni::SaveTo_Stream(QIODevice* stream, bool binaryMode) const
{
    if (!stream)
        return;
    // The content is built completely in memory before the stream is touched.
    TFileBinary file;
    SaveTo_FileBinary(&file, binaryMode);
    file.SaveTo_Stream(stream);
}

void TFileIni::SaveTo_Bytes(QByteArray& bytes, bool binaryMode) const
{
    TFileBinary file;
    SaveTo_FileBinary(&file, binaryMode);
    file.SaveTo_Bytes(bytes);
}

} // namespace talvex
