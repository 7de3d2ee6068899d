/*
 * Holds an XML document in memory as a tree of owned keys and moves typed values in and out of it.
 * A document owns its top-level keys and each key owns its subkeys, while the pointers upwards to
 * parent and owner are plain. Setters turn a value into text through the FileXmlValue types and
 * store that text; getters find a text or attribute, pass it to Convert, and differ just in what
 * they do when Convert fails. The macros stamp out one set of members per value type, so a change
 * in a macro reaches all of its types at once. Loading replaces the whole tree, so key pointers
 * taken before it must not be used after it.
 */
#pragma once
// TFileXml: a small XML document as a tree of keys (elements, comments,
// processing instructions, DOCTYPE declarations, CDATA sections) with typed
// access to texts and attributes, and its own text reader and writer
// (FileXml_Text.cpp).
//
// Values are held as plain text: the writer escapes what XML needs ("&", "<",
// ">", the double quote, line ends and other control characters), and the
// reader decodes it, so a value written always reads back as it was (within
// the documented space and line-end options). The reader resolves no external
// entity, expands no DTD entity (only the five standard entities and numeric
// references are known) and bounds the input size and the nesting depth.
//
// Typed getters come in five forms per type: plain (zero value), with success
// (bool result), _Abort (silent abort), _Abort into a variable and _NoChange
// (the caller's value is kept). Stored numbers use "." and dates
// "yyyy-mm-dd" whatever the user's settings.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>
#include <memory>
#include <vector>

class QIODevice;
namespace db {
class TField;
}

namespace talvex {

class TFileBinary;
class TFileXml;

// The kind decides which fields of a key reach the file: an element writes name, attributes, text
// and subkeys, an instruction name and attributes, and a comment, DOCTYPE or CDATA section just
// its text. A key of kind fxkt_Unknow writes nothing, its subkeys included.
enum TFileXml_KeyType : quint8 {
    fxkt_Unknow,
    fxkt_Element,
    fxkt_Comment,
    fxkt_Instruction,
    fxkt_DocType,
    fxkt_CData
};

// Attributes are kept in a list and not in a map, so their order in the document survives a load
// and a save. The list itself does not prevent two entries with the same name; the writer would
// put out both.
struct TFileXml_Attribute {
    QString Name;
    QString Value;
};
using TFileXml_Attributes = QList<TFileXml_Attribute>;

// When the reader meets a reference such as "&lt;", it compares the part between "&" and ";" with
// Name, case included, and puts ValueFinal in its place.
struct TFileXml_Entity {
    QString Name;
    QString Value;
    QString ValueFinal;
};

// Value types of the typed access: texts and conversions (fixed settings).
namespace FileXmlValue {
// Each struct is a tag for Convert and the macros below: V is the C++ type handed to callers,
// ToText makes the stored form, and From parses it back. From can count on text that is trimmed
// and not empty, because Convert tests both first.
#define TALVEX_XML_VALUE_TYPE(Name, Type)                     \
    struct Name {                                             \
        using V = Type;                                       \
        static QString ToText(V value);                       \
        static bool From(const QString& trimmedText, V& value); \
    };
// Integer and Color share qint32, and Date and DateTime share TDateTime. The conversion is
// therefore picked by the tag struct and not by V, and callers choose it through the member's
// name.
TALVEX_XML_VALUE_TYPE(Boolean, bool)
TALVEX_XML_VALUE_TYPE(Integer, qint32)
TALVEX_XML_VALUE_TYPE(Color, qint32)
TALVEX_XML_VALUE_TYPE(Date, TDateTime)
TALVEX_XML_VALUE_TYPE(DateTime, TDateTime)
#undef TALVEX_XML_VALUE_TYPE
struct Double {
    using V = double;
    // "0" for zero; decs < 0: general form, 15 digits; else exactly decs decimals.
    static QString ToText(V value, int decs);
    // Takes no decs, as the number of decimals matters just when writing; the same reader serves
    // every stored form.
    static bool From(const QString& trimmedText, V& value);
};
// Has no From: Convert treats this type in a branch of its own, and since that branch is chosen
// with "if constexpr", the call to From is not compiled for it.
struct String {
    using V = QString;
    // Returns the text untouched, so that templates and macros can call ToText for this type as
    // for the others.
    static QString ToText(const V& value) { return value; }
};

// Trimming removes characters 0 to 32 at both ends.
QString Trim(const QString& text);

// The outcome of reading a text or attribute (nullptr: missing) as T.
template <class T> bool Convert(const QString* source, typename T::V& value)
{
    // A string is handed over untrimmed, and an empty one counts as a success. For the other types
    // a text of blanks is a failure, so the same attribute a="" succeeds as String and fails as
    // Integer.
    if constexpr (std::is_same_v<T, String>) {
        if (!source)
            return false;
        value = *source;
        return true;
    } else {
        if (!source)
            return false;
        const QString t = Trim(*source);
        // Parsed into a local first, so value stays as it was on every failure, even if From has
        // already written something. GetNoChange and the String case of GetOk depend on this.
        typename T::V v{};
        // The source " 12 " reaches From as "12", while "   " becomes empty and fails before From
        // is called.
        if (t.isEmpty() || !T::From(t, v))
            return false;
        value = v;
        return true;
    }
}
// Does not return, so the statements after a call to it run just on success. GetAbort relies on
// this to hand back a value that was really read.
[[noreturn]] void AbortSilent();
} // namespace FileXmlValue

// A node of the tree. The constructor puts the new key into a list that owns it, so code creates
// keys with a bare new and must not delete them; they go when their parent or the document drops
// them.
class TFileXml_Key {
public:
    // Appends itself to ParentKey's subkeys, or to the owner's top level.
    TFileXml_Key(TFileXml* fileOwner, TFileXml_Key* parentKey, TFileXml_KeyType keyType, const QString& name,
                 const QString& text);
    ~TFileXml_Key();
    // Copying is barred because the subkeys are held by unique_ptr, and because a copied key would
    // sit in no list while its ParentKey claimed that it did.
    TFileXml_Key(const TFileXml_Key&) = delete;
    TFileXml_Key& operator=(const TFileXml_Key&) = delete;

    TFileXml* FileOwner = nullptr;
    // Is nullptr for a key at the top level. The reader climbs through this pointer at each end
    // tag, so it must agree with the list that holds the key.
    TFileXml_Key* ParentKey = nullptr;
    // Keys are held through pointers, so a TFileXml_Key* stays valid when the list grows and its
    // slots move. Removing an entry destroys that key with everything below it.
    std::vector<std::unique_ptr<TFileXml_Key>> Subkeys;
    TFileXml_KeyType KeyType = fxkt_Unknow;
    // The reader leaves this empty for comments, DOCTYPE declarations and CDATA sections, which
    // have no name.
    QString Name;
    // An element has one text, whatever stands between its subkeys. Reading <a>x<b/>y</a> gives
    // the text "xy" and the subkey b, and saving puts the text before the subkeys, so the position
    // of mixed text is not kept.
    QString Text;
    TFileXml_Attributes Attributes;

    int SubkeysCount() const { return int(Subkeys.size()); }
    // Accepts any index: one that is negative or past the end gives nullptr, so callers can probe
    // without asking for the count first.
    TFileXml_Key* Subkey(int index) const
    {
        return index >= 0 && index < SubkeysCount() ? Subkeys[size_t(index)].get() : nullptr;
    }

    // Leaves attributes and subkeys alone, so a key can get a new text without losing the rest.
    void ClearText() { Text.clear(); }
    void ClearAttributes() { Attributes.clear(); }
    bool IsTypeElementAndSameName(const QString& name) const;
    // Value of the first attribute whose name matches, or nullptr.
    const QString* FindAttribute(const QString& attribute) const;

    // Setters store values unchanged (the writer escapes them).
    void AddAttribute_String(const QString& attribute, const QString& value);
    // The typed setters below end here or in AddAttribute_String once their value has become text,
    // so these two decide how attributes are stored for all types.
    void SetAttribute_String(const QString& attribute, const QString& value);
    void SetText_String(const QString& value) { Text = value; }
    // The Double setters are written out by hand because they carry decs, which the macro below
    // has no place for.
    void SetText_Double(double value, int decs) { Text = FileXmlValue::Double::ToText(value, decs); }
    void AddAttribute_Double(const QString& a, double v, int decs) { AddAttribute_String(a, FileXmlValue::Double::ToText(v, decs)); }
    void SetAttribute_Double(const QString& a, double v, int decs) { SetAttribute_String(a, FileXmlValue::Double::ToText(v, decs)); }
// Makes three setters per type, each turning the value into text and passing it to the String
// form. String itself is left out of the list below, since its setters are the hand-written ones
// above.
#define TALVEX_XMLKEY_SETTERS(Name, T)                                                                           \
    void SetText_##Name(T::V value) { Text = T::ToText(value); }                                                 \
    void AddAttribute_##Name(const QString& a, T::V value) { AddAttribute_String(a, T::ToText(value)); }         \
    void SetAttribute_##Name(const QString& a, T::V value) { SetAttribute_String(a, T::ToText(value)); }
    TALVEX_XMLKEY_SETTERS(Boolean, FileXmlValue::Boolean)
    TALVEX_XMLKEY_SETTERS(Integer, FileXmlValue::Integer)
    TALVEX_XMLKEY_SETTERS(Color, FileXmlValue::Color)
    TALVEX_XMLKEY_SETTERS(Date, FileXmlValue::Date)
    TALVEX_XMLKEY_SETTERS(DateTime, FileXmlValue::DateTime)
#undef TALVEX_XMLKEY_SETTERS

    // Generic getters; the named members below are thin wrappers.
    template <class T> typename T::V Get(const QString* source) const
    {
        // Starts from the zero value, and a failed Convert leaves it there, so the result of
        // Convert can be ignored: a missing or unreadable source gives false, 0 or an empty
        // string.
        typename T::V v{};
        FileXmlValue::Convert<T>(source, v);
        return v;
    }
    // A false result comes with a zero value for every type but String. A blank text read as
    // Integer sets value to 0 and returns false, whatever value held before.
    template <class T> bool GetOk(const QString* source, typename T::V& value) const
    {
        if (FileXmlValue::Convert<T>(source, value))
            return true;
        // Convert fails for String just when the source is nullptr, so this test amounts to "a
        // String is never cleared here". The document's bool getters clear value themselves before
        // they call down to this.
        if (!(std::is_same_v<T, FileXmlValue::String> && !source))
            value = typename T::V{}; // a missing String attribute leaves value alone
        return false;
    }
    // The value is zeroed before the abort, so a caller that catches it further out does not find
    // an old value in its variable.
    template <class T> void GetAbort(const QString* source, typename T::V& value) const
    {
        if (!FileXmlValue::Convert<T>(source, value)) {
            value = typename T::V{};
            FileXmlValue::AbortSilent();
        }
    }
    // Shares the work of the form above; the return is reached just when the conversion succeeded.
    template <class T> typename T::V GetAbort(const QString* source) const
    {
        typename T::V v{};
        GetAbort<T>(source, v);
        return v;
    }
    // Ignoring the result is what makes this form work: value already holds the caller's default,
    // and Convert writes to it on success alone.
    template <class T> void GetNoChange(const QString* source, typename T::V& value) const
    {
        FileXmlValue::Convert<T>(source, value);
    }

// Makes ten getters per type, five for the text and the same five for an attribute. &Text is never
// nullptr, so "missing" can come just from FindAttribute; a key without text counts as an empty
// source instead.
#define TALVEX_XMLKEY_GETTERS(Name, T)                                                                             \
    T::V GetText_##Name() const { return Get<T>(&Text); }                                                          \
    bool GetText_##Name(T::V& value) const { return GetOk<T>(&Text, value); }                                      \
    T::V GetText_Abort_##Name() const { return GetAbort<T>(&Text); }                                               \
    void GetText_Abort_##Name(T::V& value) const { GetAbort<T>(&Text, value); }                                    \
    void GetText_NoChange_##Name(T::V& value) const { GetNoChange<T>(&Text, value); }                              \
    T::V GetAttribute_##Name(const QString& a) const { return Get<T>(FindAttribute(a)); }                          \
    bool GetAttribute_##Name(const QString& a, T::V& value) const { return GetOk<T>(FindAttribute(a), value); }    \
    T::V GetAttribute_Abort_##Name(const QString& a) const { return GetAbort<T>(FindAttribute(a)); }               \
    void GetAttribute_Abort_##Name(const QString& a, T::V& value) const { GetAbort<T>(FindAttribute(a), value); }  \
    void GetAttribute_NoChange_##Name(const QString& a, T::V& value) const { GetNoChange<T>(FindAttribute(a), value); }
    // The variables passed to the reference forms must have exactly the type V, for instance
    // qint32 for Integer, since a non-const reference binds to no converted value.
    TALVEX_XMLKEY_GETTERS(String, FileXmlValue::String)
    TALVEX_XMLKEY_GETTERS(Boolean, FileXmlValue::Boolean)
    TALVEX_XMLKEY_GETTERS(Integer, FileXmlValue::Integer)
    TALVEX_XMLKEY_GETTERS(Color, FileXmlValue::Color)
    TALVEX_XMLKEY_GETTERS(Double, FileXmlValue::Double)
    TALVEX_XMLKEY_GETTERS(Date, FileXmlValue::Date)
    TALVEX_XMLKEY_GETTERS(DateTime, FileXmlValue::DateTime)
#undef TALVEX_XMLKEY_GETTERS
};

// The document may hold several keys at its top level, such as an instruction, comments and more
// than one element: the reader does not insist on a single root.
class TFileXml {
public:
    // Input limits of the reader: larger or deeper documents load as empty.
    static constexpr qint64 kMaxLoadBytes = 64 * 1024 * 1024;
    // A top-level element has depth 1, so a 257th nested element with content makes the load fail.
    // One closed by "/>" is not counted, as it is not descended into. The reader calls itself once
    // per level, and this bound keeps its stack use in check.
    static constexpr int kMaxDepth = 256;

    TFileXml();
    ~TFileXml();
    // A copy would share nothing useful: the keys are owned once, and each of them points back to
    // the document it was made for.
    TFileXml(const TFileXml&) = delete;
    TFileXml& operator=(const TFileXml&) = delete;

    // Runs at the start of each load and again after a failed parse, which removes the keys read
    // so far. Key pointers held elsewhere are dead once it has run.
    void Clear();

    // Options.
    TFileTextFormat TextFormat() const { return FTextFormat; }
    // Decides the mark and the character coding of the next save. A successful load may replace it
    // with the format detected in the data.
    void SetTextFormat(TFileTextFormat v) { FTextFormat = v; }
    QChar FullnameSeparator() const { return FFullnameSeparator; }
    // Concerns just the full names given to this class; neither the reader nor the writer looks at
    // it.
    void SetFullnameSeparator(QChar v) { FFullnameSeparator = v; }
    bool Load_SupressSpaces() const { return FLoad_SupressSpaces; }
    // Trims and reduces each run of spaces to one, so "  a   b " loads as "a b". It covers element
    // texts and attributes as well as comments, CDATA sections and DOCTYPE declarations, which all
    // pass through the same step.
    void SetLoad_SupressSpaces(bool v) { FLoad_SupressSpaces = v; }
    bool Load_SupressSpecials() const { return FLoad_SupressSpecials; }
    // Turns each tab and each line end into a space, a CR LF pair counting as one. It leaves no
    // line end over, so Load_EolAsLf then has no effect.
    void SetLoad_SupressSpecials(bool v) { FLoad_SupressSpecials = v; }
    bool Load_EolAsLf() const { return FLoad_EolAsLf; }
    // When off, line ends come back as CR LF whatever the input used. Those written as numeric
    // references are included, because decoding comes first.
    void SetLoad_EolAsLf(bool v) { FLoad_EolAsLf = v; }
    bool Save_SupressSpaces() const { return FSave_SupressSpaces; }
    void SetSave_SupressSpaces(bool v) { FSave_SupressSpaces = v; }
    bool Save_SupressSpecials() const { return FSave_SupressSpecials; }
    void SetSave_SupressSpecials(bool v) { FSave_SupressSpecials = v; }
    bool Save_EolAsLf() const { return FSave_EolAsLf; }
    // Sets the line end both between tags and inside texts. Saving converts whatever line ends the
    // values hold, so the CR LF of a default load does not leak into a file saved with LF.
    void SetSave_EolAsLf(bool v) { FSave_EolAsLf = v; }
    bool Save_CodifyEolInValue() const { return FSave_CodifyEolInValue; }
    // Applies to element texts and attribute values, and just while Save_SupressSpecials is off;
    // comments and CDATA sections keep their line ends as they are.
    void SetSave_CodifyEolInValue(bool v) { FSave_CodifyEolInValue = v; }
    bool Save_SimplifyEnds() const { return FSave_SimplifyEnds; }
    // When on, an element with neither text nor subkeys is written as <a/>, otherwise as <a></a>.
    // Both load as the same key.
    void SetSave_SimplifyEnds(bool v) { FSave_SimplifyEnds = v; }
    bool Save_SimplifyAttributes() const { return FSave_SimplifyAttributes; }
    // When on, an attribute whose written value is empty is left out. After reading back it is
    // missing and not empty, so the bool String getter then answers false where it answered true
    // before.
    void SetSave_SimplifyAttributes(bool v) { FSave_SimplifyAttributes = v; }
    int Save_IndentLength() const { return FSave_IndentLength; }
    // Spaces per level: with 4, a key at depth 2 starts after 8 spaces. A negative value acts as
    // zero.
    void SetSave_IndentLength(int v) { FSave_IndentLength = v; }

    // Called after every load, successful or not (the tree display hooks here).
    const std::function<void(TFileXml&)>& OnAfterLoad() const { return FOnAfterLoad; }
    // Holds one handler; setting another replaces it. It also runs when the load has left the
    // document empty, so it must cope with a tree without keys.
    void SetOnAfterLoad(std::function<void(TFileXml&)> handler) { FOnAfterLoad = std::move(handler); }
    // Called before the keys go, by Clear (Destroying false) and by the
    // destructor (true): whoever holds a key must let it go.
    using TOnKeysGone = std::function<void(TFileXml&, bool Destroying)>;
    const TOnKeysGone& OnKeysGone() const { return FOnKeysGone; }
    void SetOnKeysGone(TOnKeysGone handler) { FOnKeysGone = std::move(handler); }

    int KeysCount() const { return int(FKeys.size()); }
    // Gives nullptr outside the range, as Subkey does. The document keeps ownership of the key
    // returned.
    TFileXml_Key* Keys(int index) const
    {
        return index >= 0 && index < KeysCount() ? FKeys[size_t(index)].get() : nullptr;
    }
    const QList<TFileXml_Entity>& Entities() const { return FEntities; }

    // Names.
    static bool IsValidName(const QString& name);
    // The reader takes one start character and then name characters for as long as they last, so
    // this function and IsNameChar together fix where a tag or attribute name ends in the input.
    static bool IsNameStartChar(QChar c);
    static bool IsNameChar(QChar c);
    static bool NamesMatch(const QString& a, const QString& b);
    QStringList FullNameParts(const QString& fullName) const;
    // Parent (nullptr: top level) and trimmed name for creating a key.
    void SplitFullName(const QString& fullName, TFileXml_Key*& parent, QString& name) const;
    // Every ValueFinal of the entity table replaced by its reference.
    QString CodifyEntities(const QString& text) const;

    // Finding keys.
    TFileXml_Key* GetKey(const QString& fullName) const;
    TFileXml_Key* GetKey(TFileXml_Key* parentKey, const QString& keyName) const;
    TFileXml_Key* GetKey_AsInstruction(const QString& fullName) const;
    TFileXml_Key* GetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName) const;
    bool GetKey(const QString& fullName, TFileXml_Key*& key) const;
    bool GetKey(TFileXml_Key* parentKey, const QString& keyName, TFileXml_Key*& key) const;
    bool GetKey_AsInstruction(const QString& fullName, TFileXml_Key*& key) const;
    bool GetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName, TFileXml_Key*& key) const;
    // The typed _Abort getters below use the result through "->" without a test. This family must
    // therefore leave by aborting when the key is missing, and must not return nullptr.
    TFileXml_Key* GetKey_Abort(const QString& fullName) const;
    TFileXml_Key* GetKey_Abort(TFileXml_Key* parentKey, const QString& keyName) const;
    TFileXml_Key* GetKey_AsInstruction_Abort(const QString& fullName) const;
    TFileXml_Key* GetKey_AsInstruction_Abort(TFileXml_Key* parentKey, const QString& keyName) const;
    void GetKey_Abort(const QString& fullName, TFileXml_Key*& key) const;
    void GetKey_Abort(TFileXml_Key* parentKey, const QString& keyName, TFileXml_Key*& key) const;
    void GetKey_AsInstruction_Abort(const QString& fullName, TFileXml_Key*& key) const;
    void GetKey_AsInstruction_Abort(TFileXml_Key* parentKey, const QString& keyName, TFileXml_Key*& key) const;
    bool ExistsKey(const QString& fullName) const { return GetKey(fullName) != nullptr; }
    bool ExistsKey(TFileXml_Key* parentKey, const QString& keyName) const { return GetKey(parentKey, keyName) != nullptr; }

    // Creating keys (nullptr when a name is not valid).
    TFileXml_Key* AddKey(TFileXml_Key* parentKey, const QString& keyName);
    TFileXml_Key* AddKey(const QString& fullName);
    // The Set forms take up a key of the same name and type if there is one, where the Add forms
    // append another beside it. Use Add for lists of equally named elements.
    TFileXml_Key* SetKey(TFileXml_Key* parentKey, const QString& keyName);
    TFileXml_Key* SetKey(const QString& fullName);
    TFileXml_Key* AddKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName);
    TFileXml_Key* AddKey_AsInstruction(const QString& fullName);
    TFileXml_Key* SetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName);
    TFileXml_Key* SetKey_AsInstruction(const QString& fullName);
    // Comments, DOCTYPE declarations and CDATA sections have no Set form, since without a name
    // there is nothing to find an earlier one by.
    TFileXml_Key* AddKey_AsComment(TFileXml_Key* parentKey, const QString& text);
    TFileXml_Key* AddKey_AsComment(const QString& parentFullName, const QString& text);
    // The text is what follows the opening word: "html" is written as <!DOCTYPE html>.
    TFileXml_Key* AddKey_AsDocType(TFileXml_Key* parentKey, const QString& text);
    TFileXml_Key* AddKey_AsDocType(const QString& parentFullName, const QString& text);
    // Makes a subkey of its own. Its content is not part of the parent's Text, so the parent's
    // text getters do not show it.
    TFileXml_Key* AddKey_AsCData(TFileXml_Key* parentKey, const QString& text);
    TFileXml_Key* AddKey_AsCData(const QString& parentFullName, const QString& text);

    // With attributes: pairs name, value, name, value … or two arrays in step.
    TFileXml_Key* AddKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName, const QStringList& attributes);
    TFileXml_Key* AddKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName, const QStringList& names,
                                       const QStringList& values);
    TFileXml_Key* AddKey_AsInstruction(const QString& fullName, const QStringList& attributes);
    TFileXml_Key* AddKey_AsInstruction(const QString& fullName, const QStringList& names, const QStringList& values);
    TFileXml_Key* SetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName, const QStringList& attributes);
    TFileXml_Key* SetKey_AsInstruction(TFileXml_Key* parentKey, const QString& keyName, const QStringList& names,
                                       const QStringList& values);
    TFileXml_Key* SetKey_AsInstruction(const QString& fullName, const QStringList& attributes);
    TFileXml_Key* SetKey_AsInstruction(const QString& fullName, const QStringList& names, const QStringList& values);
    TFileXml_Key* AddKey(TFileXml_Key* parentKey, const QString& keyName, const QString& text,
                         const QStringList& attributes);
    TFileXml_Key* AddKey(TFileXml_Key* parentKey, const QString& keyName, const QString& text,
                         const QStringList& names, const QStringList& values);
    TFileXml_Key* AddKey(const QString& fullName, const QString& text, const QStringList& attributes);
    TFileXml_Key* AddKey(const QString& fullName, const QString& text, const QStringList& names,
                         const QStringList& values);
    TFileXml_Key* SetKey(TFileXml_Key* parentKey, const QString& keyName, const QString& text,
                         const QStringList& attributes);
    TFileXml_Key* SetKey(TFileXml_Key* parentKey, const QString& keyName, const QString& text,
                         const QStringList& names, const QStringList& values);
    TFileXml_Key* SetKey(const QString& fullName, const QString& text, const QStringList& attributes);
    TFileXml_Key* SetKey(const QString& fullName, const QString& text, const QStringList& names,
                         const QStringList& values);

    // Typed creation families (Double members take decs after the value).
    TFileXml_Key* KeyAndText(bool set, TFileXml_Key* parent, const QString& keyName, const QString& text);
    // These four take text that is already converted, so the typed families below are one-line
    // wrappers. The flag set chooses between reusing a key (true) and appending one (false).
    TFileXml_Key* KeyAndAttribute(bool set, TFileXml_Key* parent, const QString& keyName, const QString& attribute,
                                  const QString& text);
    TFileXml_Key* KeyAndText(bool set, const QString& fullName, const QString& text);
    TFileXml_Key* KeyAndAttribute(bool set, const QString& fullName, const QString& attribute, const QString& text);

// ARGS is an optional tail of the parameter list and TEXT the expression that turns value into
// text. Eight members come out per type: Add or Set, text or attribute, by full name or by parent
// and name.
#define TALVEX_XMLDOC_CREATE(Name, T, ARGS, TEXT)                                                                  \
    TFileXml_Key* AddKeyAndText_##Name(const QString& fullName, T::V value ARGS)                                  \
    { return KeyAndText(false, fullName, TEXT); }                                                                 \
    TFileXml_Key* AddKeyAndText_##Name(TFileXml_Key* parent, const QString& keyName, T::V value ARGS)             \
    { return KeyAndText(false, parent, keyName, TEXT); }                                                       \
    TFileXml_Key* SetKeyAndText_##Name(const QString& fullName, T::V value ARGS)                                  \
    { return KeyAndText(true, fullName, TEXT); }                                                                  \
    TFileXml_Key* SetKeyAndText_##Name(TFileXml_Key* parent, const QString& keyName, T::V value ARGS)             \
    { return KeyAndText(true, parent, keyName, TEXT); }                                                        \
    TFileXml_Key* AddKeyAndAttribute_##Name(const QString& fullName, const QString& attribute, T::V value ARGS)   \
    { return KeyAndAttribute(false, fullName, attribute, TEXT); }                                                 \
    TFileXml_Key* AddKeyAndAttribute_##Name(TFileXml_Key* parent, const QString& keyName, const QString& attribute, \
                                            T::V value ARGS)                                                      \
    { return KeyAndAttribute(false, parent, keyName, attribute, TEXT); }                                          \
    TFileXml_Key* SetKeyAndAttribute_##Name(const QString& fullName, const QString& attribute, T::V value ARGS)   \
    { return KeyAndAttribute(true, fullName, attribute, TEXT); }                                                  \
    TFileXml_Key* SetKeyAndAttribute_##Name(TFileXml_Key* parent, const QString& keyName, const QString& attribute, \
                                            T::V value ARGS)                                                      \
    { return KeyAndAttribute(true, parent, keyName, attribute, TEXT); }
#define TALVEX_XML_NOARGS
// The comma belongs to the macro because a bare ", int decs" in the call would be split into two
// arguments. Arguments are separated before they are expanded, so the name passes as one and then
// yields "double value , int decs".
#define TALVEX_XML_DECS , int decs
    // The comma in ToText(value, decs) needs no such care, as it stands inside parentheses.
    TALVEX_XMLDOC_CREATE(String, FileXmlValue::String, TALVEX_XML_NOARGS, value)
    TALVEX_XMLDOC_CREATE(Boolean, FileXmlValue::Boolean, TALVEX_XML_NOARGS, FileXmlValue::Boolean::ToText(value))
    TALVEX_XMLDOC_CREATE(Integer, FileXmlValue::Integer, TALVEX_XML_NOARGS, FileXmlValue::Integer::ToText(value))
    TALVEX_XMLDOC_CREATE(Color, FileXmlValue::Color, TALVEX_XML_NOARGS, FileXmlValue::Color::ToText(value))
    TALVEX_XMLDOC_CREATE(Date, FileXmlValue::Date, TALVEX_XML_NOARGS, FileXmlValue::Date::ToText(value))
    TALVEX_XMLDOC_CREATE(DateTime, FileXmlValue::DateTime, TALVEX_XML_NOARGS, FileXmlValue::DateTime::ToText(value))
    TALVEX_XMLDOC_CREATE(Double, FileXmlValue::Double, TALVEX_XML_DECS, FileXmlValue::Double::ToText(value, decs))
#undef TALVEX_XML_NOARGS
#undef TALVEX_XML_DECS
#undef TALVEX_XMLDOC_CREATE

    // Typed getters through the document: the element is found first; a
    // missing element counts as a missing text or attribute.
#define TALVEX_XMLDOC_GETTERS(Name, T)                                                                              \
    T::V GetKeyText_##Name(const QString& fullName) const                                                           \
    { auto* k = GetKey(fullName); return k ? k->GetText_##Name() : T::V{}; }                                        \
    T::V GetKeyText_##Name(TFileXml_Key* parent, const QString& keyName) const                                      \
    { auto* k = GetKey(parent, keyName); return k ? k->GetText_##Name() : T::V{}; }                                 \
    bool GetKeyText_##Name(const QString& fullName, T::V& value) const                                              \
    { value = T::V{}; auto* k = GetKey(fullName); return k && k->GetText_##Name(value); }                           \
    bool GetKeyText_##Name(TFileXml_Key* parent, const QString& keyName, T::V& value) const                         \
    { value = T::V{}; auto* k = GetKey(parent, keyName); return k && k->GetText_##Name(value); }                    \
    T::V GetKeyText_Abort_##Name(const QString& fullName) const                                                     \
    { return GetKey_Abort(fullName)->GetText_Abort_##Name(); }                                                      \
    T::V GetKeyText_Abort_##Name(TFileXml_Key* parent, const QString& keyName) const                                \
    { return GetKey_Abort(parent, keyName)->GetText_Abort_##Name(); }                                               \
    void GetKeyText_Abort_##Name(const QString& fullName, T::V& value) const                                        \
    { value = T::V{}; GetKey_Abort(fullName)->GetText_Abort_##Name(value); }                                        \
    void GetKeyText_Abort_##Name(TFileXml_Key* parent, const QString& keyName, T::V& value) const                   \
    { value = T::V{}; GetKey_Abort(parent, keyName)->GetText_Abort_##Name(value); }                                 \
    void GetKeyText_NoChange_##Name(const QString& fullName, T::V& value) const                                     \
    { if (auto* k = GetKey(fullName)) k->GetText_NoChange_##Name(value); }                                          \
    void GetKeyText_NoChange_##Name(TFileXml_Key* parent, const QString& keyName, T::V& value) const                \
    { if (auto* k = GetKey(parent, keyName)) k->GetText_NoChange_##Name(value); }                                   \
    T::V GetKeyAttribute_##Name(const QString& fullName, const QString& a) const                                    \
    { auto* k = GetKey(fullName); return k ? k->GetAttribute_##Name(a) : T::V{}; }                                  \
    T::V GetKeyAttribute_##Name(TFileXml_Key* parent, const QString& keyName, const QString& a) const               \
    { auto* k = GetKey(parent, keyName); return k ? k->GetAttribute_##Name(a) : T::V{}; }                           \
    bool GetKeyAttribute_##Name(const QString& fullName, const QString& a, T::V& value) const                       \
    { value = T::V{}; auto* k = GetKey(fullName); return k && k->GetAttribute_##Name(a, value); }                   \
    bool GetKeyAttribute_##Name(TFileXml_Key* parent, const QString& keyName, const QString& a, T::V& value) const  \
    { value = T::V{}; auto* k = GetKey(parent, keyName); return k && k->GetAttribute_##Name(a, value); }            \
    T::V GetKeyAttribute_Abort_##Name(const QString& fullName, const QString& a) const                              \
    { return GetKey_Abort(fullName)->GetAttribute_Abort_##Name(a); }                                               \
    T::V GetKeyAttribute_Abort_##Name(TFileXml_Key* parent, const QString& keyName, const QString& a) const         \
    { return GetKey_Abort(parent, keyName)->GetAttribute_Abort_##Name(a); }                                        \
    void GetKeyAttribute_Abort_##Name(const QString& fullName, const QString& a, T::V& value) const                 \
    { value = T::V{}; GetKey_Abort(fullName)->GetAttribute_Abort_##Name(a, value); }                                \
    void GetKeyAttribute_Abort_##Name(TFileXml_Key* parent, const QString& keyName, const QString& a, T::V& value) const \
    { value = T::V{}; GetKey_Abort(parent, keyName)->GetAttribute_Abort_##Name(a, value); }                        \
    void GetKeyAttribute_NoChange_##Name(const QString& fullName, const QString& a, T::V& value) const              \
    { if (auto* k = GetKey(fullName)) k->GetAttribute_NoChange_##Name(a, value); }                                  \
    void GetKeyAttribute_NoChange_##Name(TFileXml_Key* parent, const QString& keyName, const QString& a, T::V& value) const \
    { if (auto* k = GetKey(parent, keyName)) k->GetAttribute_NoChange_##Name(a, value); }
    TALVEX_XMLDOC_GETTERS(String, FileXmlValue::String)
    TALVEX_XMLDOC_GETTERS(Boolean, FileXmlValue::Boolean)
    TALVEX_XMLDOC_GETTERS(Integer, FileXmlValue::Integer)
    TALVEX_XMLDOC_GETTERS(Color, FileXmlValue::Color)
    TALVEX_XMLDOC_GETTERS(Double, FileXmlValue::Double)
    TALVEX_XMLDOC_GETTERS(Date, FileXmlValue::Date)
    TALVEX_XMLDOC_GETTERS(DateTime, FileXmlValue::DateTime)
#undef TALVEX_XMLDOC_GETTERS

    // ---- Text form (FileXml_Text.cpp) ----
    void SaveTo_FileBinary(TFileBinary* file) const;
    // Never passes a parse failure on: the document is then empty and
    // TextFormat as before.
    void LoadFrom_FileBinary(TFileBinary* file);
    // The name is trimmed, and a blank one writes nothing and raises no error.
    void SaveTo_File(const QString& fileName) const;
    // A blank name or a file above kMaxLoadBytes leaves the document empty without an error. A
    // failure while reading the file is passed on as an exception, unlike a parse failure, and the
    // document is empty then too.
    void LoadFrom_File(const QString& fileName);
    void SaveTo_BlobField(db::TField* field) const;
    // The data is fetched before the document is touched, so if fetching throws, the old keys are
    // still there and OnAfterLoad is not called. The stream form works the same way.
    void LoadFrom_BlobField(db::TField* field);
    void SaveTo_Stream(QIODevice* stream) const;
    void LoadFrom_Stream(QIODevice* stream);
    // The bytes start with the mark that belongs to TextFormat, if it has one, followed by the
    // text in that coding.
    void SaveTo_Bytes(QByteArray& bytes) const;
    void LoadFrom_Bytes(const QByteArray& bytes);
    void LoadFrom_Pointer(const void* pointer, qint32 size);
    // Lines come back joined with CR LF whatever Save_EolAsLf says.
    void SaveTo_String(QString& text) const;
    // The text is first encoded in TextFormat and then loaded as bytes, so it meets the same
    // limits and the same parser as a file.
    void LoadFrom_String(const QString& text);

private:
    // A key puts itself into the top-level list when it has no parent, and that list is private.
    friend class TFileXml_Key;
    friend struct FileXmlReader;
    const std::vector<std::unique_ptr<TFileXml_Key>>& listOf(TFileXml_Key* parent) const;
    // The type is part of the search, so an element and an instruction may carry the same name
    // without hiding each other.
    TFileXml_Key* findFullName(const QString& fullName, TFileXml_KeyType type) const;
    // A new element or instruction (nullptr when the name is not valid); with
    // reuse, the key of that name and type already there.
    TFileXml_Key* addNamedKey(TFileXml_Key* parentKey, const QString& keyName, TFileXml_KeyType type, bool reuse);
    TFileXml_Key* withAttributes(TFileXml_Key* key, bool setAttributes, const QStringList& names,
                                 const QStringList& values, const QString* text);
    // Comes last in a load, when keys and TextFormat have their final state, so that a handler
    // does not see a half-read tree.
    void afterLoad();

    TFileTextFormat FTextFormat = ftf_UTF8;
    QChar FFullnameSeparator = u'/';
    bool FLoad_SupressSpaces = true;
    // Being on by default, this also removes the line ends and indentation that the writer puts
    // around subkeys, which would otherwise be gathered into the parent's Text.
    bool FLoad_SupressSpecials = false;
    bool FLoad_EolAsLf = false;
    bool FSave_SupressSpaces = true;
    bool FSave_SupressSpecials = false;
    bool FSave_EolAsLf = true;
    // On by default so that line ends and tabs inside values come back as such, and are not
    // mistaken for layout.
    bool FSave_CodifyEolInValue = true;
    bool FSave_SimplifyEnds = true;
    bool FSave_SimplifyAttributes = false;
    int FSave_IndentLength = 4;
    // The order of this list is the order in the file, for loading and saving alike.
    std::vector<std::unique_ptr<TFileXml_Key>> FKeys;
    QList<TFileXml_Entity> FEntities;
    std::function<void(TFileXml&)> FOnAfterLoad;
    TOnKeysGone FOnKeysGone;
};

} // namespace talvex
