/*
 * Converts booleans, numbers, colours and dates to and from their XML text, and holds an XML
 * document in memory as a tree of keys with lookup, creation and entity encoding. The document
 * owns the top-level keys and each key owns its subkeys, so the plain pointers handed out must not
 * be deleted by callers and are dead after Clear or the destructor. Calls that take a full name
 * split it into a parent key and a last name, then go on to the call that takes those two.
 * Creation returns null when a name or an attribute list is refused, while the _Abort lookups
 * throw EAbort when nothing is found.
 */
#include "foundation/formatos/FileXml.h"

#include "foundation/formatos/FileBinary_Values.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"

#include <cmath>

namespace talvex {

// ---------------------------------------------------------------- value texts

namespace FileXmlValue {

QString Trim(const QString& text) { return General::Str_Trim(text); }

// Throws the same exception as the _Abort lookups, so a caller can catch both in one place.
void AbortSilent() { throw EAbort(); }

QString Boolean::ToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The result tells whether the text was understood, not which value it held. Case is ignored, and
// value is left untouched when the text is neither word.
bool Boolean::From(const QString& t, bool& value)
{
    if (t.compare(QLatin1StringView("TRUE"), Qt::CaseInsensitive) == 0)
        return value = true;
    // The assignment yields false, so the negation makes the function report success while value
    // is false.
    if (t.compare(QLatin1StringView("FALSE"), Qt::CaseInsensitive) == 0)
        return !(value = false);
    return false;
}

QString Integer::ToText(qint32 value) { return QString::number(value); }
bool Integer::From(const QString& t, qint32& value) { return FileValues::TextToInt32(t, true, value); }
// A colour is stored as a plain signed decimal number, so 255 is written as "255" and not in a
// hexadecimal form.
QString Color::ToText(qint32 value) { return QString::number(value); }
bool Color::From(const QString& t, qint32& value) { return FileValues::TextToInt32(t, true, value); }

// A negative decs asks for the general form, zero or more for that many decimals. The point is
// passed explicitly, and From reads with the same one, so the text does not depend on a regional
// decimal sign.
QString Double::ToText(double value, int decs)
{
    // Zero is written as a bare "0" whatever decs says, so with two decimals it does not become
    // "0.00". Negative zero compares equal to 0 and takes this path too, which keeps a minus sign
    // out of the text.
    if (value == 0)
        return QStringLiteral("0");
    return decs < 0 ? FileValues::FloatToGeneral(value, u'.') : FileValues::FloatToFixed(value, decs, u'.');
}

bool Double::From(const QString& t, double& value) { return FileValues::TextToFloat(t, u'.', value); }

namespace {

// Pads with zeros to the YYYY-MM-DD form, so the fifth of March 2024 gives "2024-03-05".
// DateTime::From cuts the date off at ten characters and relies on this width.
QString dateText(TDateTime value)
{
    int y, m, d;
    FileValues::DecodeDate(value, y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

// Digits only, at most maxDigits of them.
bool number(QStringView text, int maxDigits, int& value)
{
    // The length limit also keeps the sum below within an int, as callers ask for at most four
    // digits. An empty part, as in "2024--05", is refused here.
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (QChar c : text) {
        // Only ASCII digits pass. A sign, a space or a digit of another script fails, and value
        // may then hold part of the number.
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

// The limits are maximum lengths, so "2024-3-5" is read like "2024-03-05". The checks run from
// left to right, and EncodeDate is reached only once y, m and d have all been filled.
bool parseYMD(QStringView t, TDateTime& value)
{
    const auto parts = t.split(u'-');
    int y, m, d;
    return parts.size() == 3 && number(parts[0], 4, y) && number(parts[1], 2, m) && number(parts[2], 2, d) &&
           FileValues::EncodeDate(y, m, d, value);
}

// Exactly three parts are needed, so "10:20" without seconds is refused. As with dates, single
// digits are accepted.
bool parseHMS(QStringView t, TDateTime& value)
{
    const auto parts = t.split(u':');
    int h, m, s;
    return parts.size() == 3 && number(parts[0], 2, h) && number(parts[1], 2, m) && number(parts[2], 2, s) &&
           FileValues::EncodeTime(h, m, s, value);
}

} // namespace

// The whole part of the value is the day and the fraction is the time. A value such as 0.75 has a
// time but no day and is written as "0", the text that From reads back as 0.
QString Date::ToText(TDateTime value) { return std::trunc(value) == 0 ? QStringLiteral("0") : dateText(value); }

bool Date::From(const QString& t, TDateTime& value)
{
    if (t == u"0")
        return value = 0, true;
    return parseYMD(t, value);
}

QString DateTime::ToText(TDateTime value)
{
    // Only an exact 0 is written as "0". Unlike in Date::ToText, 0.75 keeps its time here and is
    // written in full, with the date of day zero in front.
    if (value == 0)
        return QStringLiteral("0");
    int h, m, s;
    FileValues::DecodeTime(value, h, m, s);
    return dateText(value) + QStringLiteral("T%1:%2:%3")
                                 .arg(h, 2, 10, QChar(u'0'))
                                 .arg(m, 2, 10, QChar(u'0'))
                                 .arg(s, 2, 10, QChar(u'0'));
}

// Reads a date alone or a date followed by a time, and changes value only when the whole reading
// succeeds.
bool DateTime::From(const QString& t, TDateTime& value)
{
    if (t == u"0")
        return value = 0, true;
    TDateTime date, time = 0;
    // With a time behind it the date must fill all ten characters: in "2024-3-5T10:00:00" the
    // first ten are "2024-3-5T1", whose last part is no number. A short date on its own still
    // passes.
    if (!parseYMD(QStringView(t).left(10), date))
        return false;
    // The character at index 10 is skipped without a check, so a space serves as well as "T".
    // Eight characters are then read from index 11, and whatever follows, such as fractions of a
    // second, is ignored. A text that ends right after the separator fails, because the time is
    // empty.
    if (t.size() > 10 && !parseHMS(QStringView(t).mid(11, 8), time))
        return false;
    // In a TDateTime the fraction counts forward within the day even when the day is negative. Six
    // in the morning of day -2 is therefore -2.25, and adding 0.25 would give -1.75, which lies on
    // another day.
    value = date < 0 ? date - time : date + time;
    return true;
}

} // namespace FileXmlValue

// ---------------------------------------------------------------- keys

TFileXml_Key::TFileXml_Key(TFileXml* fileOwner, TFileXml_Key* parentKey, TFileXml_KeyType keyType,
                           const QString& name, const QString& text)
    : FileOwner(fileOwner), ParentKey(parentKey), KeyType(keyType), Name(FileXmlValue::Trim(name)), Text(text)
{
    // The new key hands itself over to the list that will delete it, so it has to be created with
    // new. A parent takes precedence over the file, and with neither of them the creator stays the
    // owner. The name is stored trimmed, the text exactly as given.
    if (parentKey)
        parentKey->Subkeys.emplace_back(this);
    else if (fileOwner)
        fileOwner->FKeys.emplace_back(this);
}

TFileXml_Key::~TFileXml_Key() = default;

// The type is tested as well because an instruction can carry the same name as an element.
bool TFileXml_Key::IsTypeElementAndSameName(const QString& name) const
{
    return KeyType == fxkt_Element && TFileXml::NamesMatch(Name, name);
}

// Returns the first attribute of that name, or null when there is none, which sets a missing
// attribute apart from an empty one. The pointer leads into the attribute list itself, so do not
// keep it across changes to that list.
const QString* TFileXml_Key::FindAttribute(const QString& attribute) const
{
    for (const auto& a : Attributes)
        if (TFileXml::NamesMatch(a.Name, attribute))
            return &a.Value;
    return nullptr;
}

// Appends without looking for an attribute of the same name. After a repeated name, FindAttribute
// still returns the earlier value.
void TFileXml_Key::AddAttribute_String(const QString& attribute, const QString& value)
{
    Attributes.append(TFileXml_Attribute{FileXmlValue::Trim(attribute), value});
}

void TFileXml_Key::SetAttribute_String(const QString& attribute, const QString& value)
{
    for (auto& a : Attributes)
        if (TFileXml::NamesMatch(a.Name, attribute)) {
            // Only the value is replaced. The attribute keeps its place and the spelling of its
            // name, so setting "ID" on an existing "id" leaves "id" in the list.
            a.Value = value;
            return;
        }
    AddAttribute_String(attribute, value);
}

// ---------------------------------------------------------------- names

namespace {

// Both ends belong to the range. The values are single UTF-16 units.
struct CharRange {
    char16_t from, to;
};

// Follows the XML rule for the first character of a name. The gaps are deliberate parts of it:
// 0x00D7 and 0x00F7 are the multiplication and division signs. Surrogates lie in none of the
// ranges, so characters above U+FFFF are not accepted in names.
constexpr CharRange kNameStart[] = {
    {u':', u':'},       {u'A', u'Z'},       {u'_', u'_'},       {u'a', u'z'},       {0x00C0, 0x00D6},
    {0x00D8, 0x00F6},   {0x00F8, 0x02FF},   {0x0370, 0x037D},   {0x037F, 0x1FFF},   {0x200C, 0x200D},
    {0x2070, 0x218F},   {0x2C00, 0x2FEF},   {0x3001, 0xD7FF},   {0xF900, 0xFDCF},   {0xFDF0, 0xFFFD},
};
// Characters allowed after the first one, in addition to those above. This is why "a-1" is a name
// and "1-a" is not.
constexpr CharRange kNameMore[] = {
    {u'-', u'-'}, {u'.', u'.'}, {u'0', u'9'}, {0x00B7, 0x00B7}, {0x0300, 0x036F}, {0x203F, 0x2040},
};

template <size_t N> bool inRanges(const CharRange (&ranges)[N], char16_t c)
{
    for (const auto& r : ranges)
        if (c >= r.from && c <= r.to)
            return true;
    return false;
}

} // namespace

bool TFileXml::IsNameStartChar(QChar c) { return inRanges(kNameStart, c.unicode()); }
bool TFileXml::IsNameChar(QChar c) { return inRanges(kNameStart, c.unicode()) || inRanges(kNameMore, c.unicode()); }

// Tests the trimmed name, which is also the form the key and attribute constructors of this unit
// store, so outer blanks are harmless. A blank inside the name makes it invalid, and so does an
// empty name.
bool TFileXml::IsValidName(const QString& name)
{
    const QString t = FileXmlValue::Trim(name);
    if (t.isEmpty() || !IsNameStartChar(t[0]))
        return false;
    for (qsizetype i = 1; i < t.size(); ++i)
        if (!IsNameChar(t[i]))
            return false;
    return true;
}

// Names are compared trimmed and without regard to case, so " Item" matches "ITEM", although XML
// itself tells them apart. Every lookup of keys and attributes relies on this rule.
bool TFileXml::NamesMatch(const QString& a, const QString& b)
{
    const QString ta = FileXmlValue::Trim(a);
    const QString tb = FileXmlValue::Trim(b);
    if (ta.size() != tb.size())
        return false;
    // Equal units are accepted before the more costly upper-case comparison. Working unit by unit
    // is possible because the lengths are already known to be equal.
    for (qsizetype i = 0; i < ta.size(); ++i)
        if (ta[i] != tb[i] && ta[i].toUpper() != tb[i].toUpper())
            return false;
    return true;
}

// Empty parts are dropped, so with "/" as the separator both "/a//b" and "a/b/" give "a" and "b".
// No part can therefore match the empty name of a comment or CDATA key.
QStringList TFileXml::FullNameParts(const QString& fullName) const
{
    QStringList parts;
    for (const QString& p : FileXmlValue::Trim(fullName).split(FFullnameSeparator)) {
        const QString t = FileXmlValue::Trim(p);
        if (!t.isEmpty())
            parts << t;
    }
    return parts;
}

// With "/" as the separator, "a/b/c" gives the name "c" and the key found at "a/b". The parent is
// looked up and never created, and a null parent stands for the top level of the document. A name
// that ends in the separator leaves name empty, which the creating calls then refuse.
void TFileXml::SplitFullName(const QString& fullName, TFileXml_Key*& parent, QString& name) const
{
    const QString t = FileXmlValue::Trim(fullName);
    const qsizetype last = t.lastIndexOf(FFullnameSeparator);
    parent = nullptr;
    // Covers no separator at all (-1) and a single leading one (0), so "a" and "/a" both name a
    // top-level key.
    if (last <= 0) {
        name = FileXmlValue::Trim(last == 0 ? t.mid(1) : t);
        return;
    }
    name = FileXmlValue::Trim(t.mid(last + 1));
    parent = GetKey(FileXmlValue::Trim(t.left(last)));
}

// Goes through the source text once and never scans its own output, so the "&" of an inserted
// entity is not encoded again: "a<b&c" becomes "a&lt;b&amp;c". Where several entities fit at one
// position, the first in FEntities wins.
QString TFileXml::CodifyEntities(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& e : FEntities) {
            // An entity with an empty value has to be skipped: it would match everywhere and move
            // i by nothing, so the loop would never end.
            if (!e.ValueFinal.isEmpty() && QStringView(text).mid(i).startsWith(e.ValueFinal)) {
                out += u'&' + e.Name + u';';
                i += e.ValueFinal.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// ---------------------------------------------------------------- document

TFileXml::TFileXml() { Clear(); }

// The handler runs before the members are destroyed, so the keys still exist during the call. The
// true tells it that the document itself is going away, where Clear passes false.
TFileXml::~TFileXml()
{
    if (FOnKeysGone)
        FOnKeysGone(*this, true);
}

void TFileXml::Clear()
{
    // Must come before the keys are deleted, so that holders of key pointers can let go of them
    // while they are still valid.
    if (FOnKeysGone)
        FOnKeysGone(*this, false);
    FKeys.clear();
    // Puts back the five entities that XML predefines and drops any others. The constructor gets
    // its starting list this way as well.
    FEntities = {
        {QStringLiteral("amp"), QStringLiteral("&"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">"), QStringLiteral(">")},
        {QStringLiteral("apos"), QStringLiteral("'"), QStringLiteral("'")},
        {QStringLiteral("quot"), QStringLiteral("\""), QStringLiteral("\"")},
    };
}

// Lets the lookups treat the top level and the inside of a key alike: a null parent selects the
// document's own list.
const std::vector<std::unique_ptr<TFileXml_Key>>& TFileXml::listOf(TFileXml_Key* parent) const
{
    return parent ? parent->Subkeys : FKeys;
}

// Walks down one level for each part of the name and takes the first key that matches, whatever
// its type. It does not go back to try a later key of the same name when the rest of the path
// fails.
TFileXml_Key* TFileXml::findFullName(const QString& fullName, TFileXml_KeyType type) const
{
    const QStringList parts = FullNameParts(fullName);
    if (parts.isEmpty())
        return nullptr;
    const auto* list = &FKeys;
    TFileXml_Key* found = nullptr;
    for (const QString& part : parts) {
        found = nullptr;
        for (const auto& k : *list)
            if (NamesMatch(k->Name, part)) {
                found = k.get();
                break;
            }
        if (!found)
            return nullptr;
        list = &found->Subkeys;
    }
    // The type counts only for the last key. If an instruction "cfg" stands before an element
    // "cfg", asking for the element by full name gives null, while GetKey with a parent passes
    // over the instruction and finds it.
    return found->KeyType == type ? found : nullptr;
}

TFileXml_Key* TFileXml::GetKey(const QString& fullName) const { return findFullName(fullName, fxkt_Element); }

TFileXml_Key* TFileXml::GetKey(TFileXml_Key* parentKey, const QString& keyName) const
{
    const QString name = FileXmlValue::Trim(keyName);
    if (name.isEmpty())
        return nullptr;
    // Keys of other types are passed over, so the result is the first element of that name, even
    // behind an instruction with the same one.
    for (const auto& k : listOf(parentKey))
        if (k->IsTypeElementAndSameName(name))
            return k.get();
    return nullptr;
}

TFileXml_Key* TFileXml::GetKey_AsInstruction(const QString& fullName) const
{
    return findFullName(fullName, fxkt_Instruction);
}

TFileXml_Key* TFileXml::GetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName) const
{
    const QString name = FileXmlValue::Trim(keyName);
    if (name.isEmpty())
        return nullptr;
    // Here the first key of that name decides: if it is not an instruction, the answer is null and
    // later keys are not tried.
    for (const auto& k : listOf(parentKey))
        if (NamesMatch(k->Name, name))
            return k->KeyType == fxkt_Instruction ? k.get() : nullptr;
    return nullptr;
}

// The pointer is assigned on failure too, so key is null after a false result and never keeps an
// earlier value.
bool TFileXml::GetKey(const QString& f, TFileXml_Key*& key) const { return (key = GetKey(f)) != nullptr; }
bool TFileXml::GetKey(TFileXml_Key* p, const QString& n, TFileXml_Key*& key) const
{
    return (key = GetKey(p, n)) != nullptr;
}
bool TFileXml::GetKey_AsInstruction(const QString& f, TFileXml_Key*& key) const
{
    return (key = GetKey_AsInstruction(f)) != nullptr;
}
bool TFileXml::GetKey_AsInstruction(TFileXml_Key* p, const QString& n, TFileXml_Key*& key) const
{
    return (key = GetKey_AsInstruction(p, n)) != nullptr;
}

namespace {
TFileXml_Key* orAbort(TFileXml_Key* key)
{
    if (!key)
        throw EAbort();
    return key;
}
} // namespace

TFileXml_Key* TFileXml::GetKey_Abort(const QString& f) const { return orAbort(GetKey(f)); }
TFileXml_Key* TFileXml::GetKey_Abort(TFileXml_Key* p, const QString& n) const { return orAbort(GetKey(p, n)); }
TFileXml_Key* TFileXml::GetKey_AsInstruction_Abort(const QString& f) const { return orAbort(GetKey_AsInstruction(f)); }
TFileXml_Key* TFileXml::GetKey_AsInstruction_Abort(TFileXml_Key* p, const QString& n) const
{
    return orAbort(GetKey_AsInstruction(p, n));
}
// The assignment takes place before the test, so a caller that catches the exception finds key set
// to null.
void TFileXml::GetKey_Abort(const QString& f, TFileXml_Key*& key) const { orAbort(key = GetKey(f)); }
void TFileXml::GetKey_Abort(TFileXml_Key* p, const QString& n, TFileXml_Key*& key) const
{
    orAbort(key = GetKey(p, n));
}
void TFileXml::GetKey_AsInstruction_Abort(const QString& f, TFileXml_Key*& key) const
{
    orAbort(key = GetKey_AsInstruction(f));
}
void TFileXml::GetKey_AsInstruction_Abort(TFileXml_Key* p, const QString& n, TFileXml_Key*& key) const
{
    orAbort(key = GetKey_AsInstruction(p, n));
}

// ---------------------------------------------------------------- creating keys

TFileXml_Key* TFileXml::addNamedKey(TFileXml_Key* parentKey, const QString& keyName, TFileXml_KeyType type,
                                     bool reuse)
{
    // The name is checked first, for reuse as well as for a new key, so a refused name leaves the
    // tree unchanged.
    if (!IsValidName(keyName))
        return nullptr;
    // A key that is found comes back as it is, with its text, attributes and subkeys. This is the
    // whole difference between the Set and the Add calls: adding "a" twice gives two keys, setting
    // it twice gives one.
    if (reuse)
        if (TFileXml_Key* key = type == fxkt_Instruction ? GetKey_AsInstruction(parentKey, keyName)
                                                         : GetKey(parentKey, keyName))
            return key;
    // Nothing is lost by returning the plain pointer, as the constructor has already placed the
    // key in its owner's list.
    return new TFileXml_Key(this, parentKey, type, keyName, QString());
}

TFileXml_Key* TFileXml::AddKey(TFileXml_Key* parentKey, const QString& keyName)
{
    return addNamedKey(parentKey, keyName, fxkt_Element, false);
}

TFileXml_Key* TFileXml::SetKey(TFileXml_Key* parentKey, const QString& keyName)
{
    return addNamedKey(parentKey, keyName, fxkt_Element, true);
}

TFileXml_Key* TFileXml::AddKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName)
{
    return addNamedKey(parentKey, keyName, fxkt_Instruction, false);
}

TFileXml_Key* TFileXml::SetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName)
{
    return addNamedKey(parentKey, keyName, fxkt_Instruction, true);
}

// Body of the calls that take a full name. It needs a parameter called fullName, declares parent
// and name for use inside Call, and ends with the return, so it has to be the last statement of
// the function.
#define TALVEX_XML_BY_FULLNAME(Call)                                                                              \
    TFileXml_Key* parent;                                                                                         \
    QString name;                                                                                                 \
    SplitFullName(fullName, parent, name);                                                                        \
    return Call;

TFileXml_Key* TFileXml::AddKey(const QString& fullName) { TALVEX_XML_BY_FULLNAME(AddKey(parent, name)) }
TFileXml_Key* TFileXml::SetKey(const QString& fullName) { TALVEX_XML_BY_FULLNAME(SetKey(parent, name)) }
TFileXml_Key* TFileXml::AddKey_AsInstruction(const QString& fullName)
{
    TALVEX_XML_BY_FULLNAME(AddKey_AsInstruction(parent, name))
}
TFileXml_Key* TFileXml::SetKey_AsInstruction(const QString& fullName)
{
    TALVEX_XML_BY_FULLNAME(SetKey_AsInstruction(parent, name))
}

// Comments, document types and CDATA sections have no name, so they are created directly:
// addNamedKey would refuse the empty name. Each call makes a new key, and the text is not checked
// or altered.
TFileXml_Key* TFileXml::AddKey_AsComment(TFileXml_Key* parentKey, const QString& text)
{
    return new TFileXml_Key(this, parentKey, fxkt_Comment, QString(), text);
}
// An empty parent name finds no key, and the resulting null puts the comment at the top level.
TFileXml_Key* TFileXml::AddKey_AsComment(const QString& parentFullName, const QString& text)
{
    return AddKey_AsComment(GetKey(parentFullName), text);
}
TFileXml_Key* TFileXml::AddKey_AsDocType(TFileXml_Key* parentKey, const QString& text)
{
    return new TFileXml_Key(this, parentKey, fxkt_DocType, QString(), text);
}
TFileXml_Key* TFileXml::AddKey_AsDocType(const QString& parentFullName, const QString& text)
{
    return AddKey_AsDocType(GetKey(parentFullName), text);
}
TFileXml_Key* TFileXml::AddKey_AsCData(TFileXml_Key* parentKey, const QString& text)
{
    return new TFileXml_Key(this, parentKey, fxkt_CData, QString(), text);
}
TFileXml_Key* TFileXml::AddKey_AsCData(const QString& parentFullName, const QString& text)
{
    return AddKey_AsCData(GetKey(parentFullName), text);
}

namespace {

// Takes names and values in turn: "id", "7", "lang", "es" gives the names "id", "lang" and the
// values "7", "es". An odd count is refused before anything is added, and an empty list is
// accepted as no attributes.
bool splitPairs(const QStringList& attributes, QStringList& names, QStringList& values)
{
    if (attributes.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < attributes.size(); i += 2) {
        names << attributes[i];
        values << attributes[i + 1];
    }
    return true;
}

// Runs before a key is created or changed, so a bad list leaves no half-filled key behind. Equal
// counts also let withAttributes use one index for both lists.
bool shapeIsValid(const QStringList& names, const QStringList& values)
{
    if (names.size() != values.size())
        return false;
    for (const QString& n : names)
        if (!TFileXml::IsValidName(n))
            return false;
    return true;
}

} // namespace

// Passes on the null of a refused key name. A null text means that the key's text stays as it is,
// which the instruction calls use. Attributes of a reused key that are not in names are kept.
TFileXml_Key* TFileXml::withAttributes(TFileXml_Key* key, bool setAttributes, const QStringList& names,
                                       const QStringList& values, const QString* text)
{
    if (!key)
        return nullptr;
    if (text)
        key->Text = *text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (setAttributes)
            key->SetAttribute_String(names[i], values[i]);
        else
            key->AddAttribute_String(names[i], values[i]);
    }
    return key;
}

TFileXml_Key* TFileXml::AddKey_AsInstruction(TFileXml_Key* p, const QString& k, const QStringList& names,
                                             const QStringList& values)
{
    if (!shapeIsValid(names, values))
        return nullptr;
    // Attributes are appended here, so a name given twice is stored twice.
    return withAttributes(AddKey_AsInstruction(p, k), false, names, values, nullptr);
}

TFileXml_Key* TFileXml::SetKey_AsInstruction(TFileXml_Key* p, const QString& k, const QStringList& names,
                                             const QStringList& values)
{
    if (!shapeIsValid(names, values))
        return nullptr;
    return withAttributes(SetKey_AsInstruction(p, k), true, names, values, nullptr);
}

TFileXml_Key* TFileXml::AddKey(TFileXml_Key* p, const QString& k, const QString& text, const QStringList& names,
                               const QStringList& values)
{
    if (!shapeIsValid(names, values))
        return nullptr;
    // The key is new, yet the attributes are set and not appended, so a repeated name gives one
    // attribute with the last value: "id" = "1" followed by "ID" = "2" leaves "id" = "2".
    return withAttributes(AddKey(p, k), true, names, values, &text);
}

TFileXml_Key* TFileXml::SetKey(TFileXml_Key* p, const QString& k, const QString& text, const QStringList& names,
                               const QStringList& values)
{
    if (!shapeIsValid(names, values))
        return nullptr;
    // On an existing key the text is replaced, even by an empty one, while the attributes are
    // merged into those it has.
    return withAttributes(SetKey(p, k), true, names, values, &text);
}

// Body of the calls that take one mixed list. It needs a parameter called attributes, declares
// names and values for Call, and returns on both paths.
#define TALVEX_XML_PAIRS(Call)                                                                                    \
    QStringList names, values;                                                                                    \
    if (!splitPairs(attributes, names, values))                                                                   \
        return nullptr;                                                                                           \
    return Call;

TFileXml_Key* TFileXml::AddKey_AsInstruction(TFileXml_Key* p, const QString& k, const QStringList& attributes)
{
    TALVEX_XML_PAIRS(AddKey_AsInstruction(p, k, names, values))
}
TFileXml_Key* TFileXml::SetKey_AsInstruction(TFileXml_Key* p, const QString& k, const QStringList& attributes)
{
    TALVEX_XML_PAIRS(SetKey_AsInstruction(p, k, names, values))
}
TFileXml_Key* TFileXml::AddKey(TFileXml_Key* p, const QString& k, const QString& text, const QStringList& attributes)
{
    TALVEX_XML_PAIRS(AddKey(p, k, text, names, values))
}
TFileXml_Key* TFileXml::SetKey(TFileXml_Key* p, const QString& k, const QString& text, const QStringList& attributes)
{
    TALVEX_XML_PAIRS(SetKey(p, k, text, names, values))
}

TFileXml_Key* TFileXml::AddKey_AsInstruction(const QString& fullName, const QStringList& attributes)
{
    QStringList n, v;
    // The attributes are checked before the full name is looked up. The call below checks them
    // again, as it also serves callers that come to it directly.
    if (!splitPairs(attributes, n, v) || !shapeIsValid(n, v))
        return nullptr;
    TALVEX_XML_BY_FULLNAME(AddKey_AsInstruction(parent, name, n, v))
}
TFileXml_Key* TFileXml::AddKey_AsInstruction(const QString& fullName, const QStringList& n, const QStringList& v)
{
    TALVEX_XML_BY_FULLNAME(AddKey_AsInstruction(parent, name, n, v))
}
TFileXml_Key* TFileXml::SetKey_AsInstruction(const QString& fullName, const QStringList& attributes)
{
    QStringList n, v;
    if (!splitPairs(attributes, n, v))
        return nullptr;
    TALVEX_XML_BY_FULLNAME(SetKey_AsInstruction(parent, name, n, v))
}
TFileXml_Key* TFileXml::SetKey_AsInstruction(const QString& fullName, const QStringList& n, const QStringList& v)
{
    TALVEX_XML_BY_FULLNAME(SetKey_AsInstruction(parent, name, n, v))
}
TFileXml_Key* TFileXml::AddKey(const QString& fullName, const QString& text, const QStringList& attributes)
{
    QStringList n, v;
    if (!splitPairs(attributes, n, v))
        return nullptr;
    TALVEX_XML_BY_FULLNAME(AddKey(parent, name, text, n, v))
}
TFileXml_Key* TFileXml::AddKey(const QString& fullName, const QString& text, const QStringList& n,
                               const QStringList& v)
{
    TALVEX_XML_BY_FULLNAME(AddKey(parent, name, text, n, v))
}
TFileXml_Key* TFileXml::SetKey(const QString& fullName, const QString& text, const QStringList& attributes)
{
    QStringList n, v;
    if (!splitPairs(attributes, n, v))
        return nullptr;
    TALVEX_XML_BY_FULLNAME(SetKey(parent, name, text, n, v))
}
TFileXml_Key* TFileXml::SetKey(const QString& fullName, const QString& text, const QStringList& n,
                               const QStringList& v)
{
    TALVEX_XML_BY_FULLNAME(SetKey(parent, name, text, n, v))
}

// With set, an existing element of that name gets the new text and keeps its attributes and
// subkeys. Without it, another element is added even if the name is already there.
TFileXml_Key* TFileXml::KeyAndText(bool set, TFileXml_Key* parent, const QString& keyName, const QString& text)
{
    TFileXml_Key* key = set ? SetKey(parent, keyName) : AddKey(parent, keyName);
    if (key)
        key->Text = text;
    return key;
}

TFileXml_Key* TFileXml::KeyAndText(bool set, const QString& fullName, const QString& text)
{
    TALVEX_XML_BY_FULLNAME(KeyAndText(set, parent, name, text))
}

TFileXml_Key* TFileXml::KeyAndAttribute(bool set, TFileXml_Key* parent, const QString& keyName,
                                        const QString& attribute, const QString& text)
{
    // Checked before the key is fetched or created, because otherwise a bad attribute name would
    // leave a new key without its attribute.
    if (!IsValidName(attribute))
        return nullptr;
    TFileXml_Key* key = set ? SetKey(parent, keyName) : AddKey(parent, keyName);
    if (key) {
        // The same choice applies to key and attribute: set reuses both where they exist, and
        // otherwise both are new.
        if (set)
            key->SetAttribute_String(attribute, text);
        else
            key->AddAttribute_String(attribute, text);
    }
    return key;
}

TFileXml_Key* TFileXml::KeyAndAttribute(bool set, const QString& fullName, const QString& attribute,
                                        const QString& text)
{
    if (!IsValidName(attribute))
        return nullptr;
    TALVEX_XML_BY_FULLNAME(KeyAndAttribute(set, parent, name, attribute, text))
}

#undef TALVEX_XML_BY_FULLNAME
#undef TALVEX_XML_PAIRS

// Without a handler this does nothing.
void TFileXml::afterLoad()
{
    if (FOnAfterLoad)
        FOnAfterLoad(*this);
}

} // namespace talvex
