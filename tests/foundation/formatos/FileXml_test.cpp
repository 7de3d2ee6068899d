/*
 * Checks the XML tree of TFileXml: how keys are found, created and reused, and how typed values
 * are turned into text and read back. Apart from the test on value texts, each test builds a small
 * tree, then queries it through the document or through the key pointers it was handed. Add calls
 * make a new key, while Set calls first look for one of the right type and fall back to making it.
 * The getters come in plain, variable, NoChange and Abort forms, which differ in what happens when
 * a value is missing or unreadable.
 */
#include "foundation/formatos/FileXml.h"

#include "FileTest_helpers.h"
#include "foundation/formatos/FileBinary_Values.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

using namespace talvex;

using talvex::test::fixture;
using talvex::test::date;

namespace {


} // namespace

TEST(FileXml, FindingKeysByNameAndFullName)
{
    TFileXml x;
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    TFileXml_Key* cab = x.AddKey(doc, QStringLiteral("Cabecera"));
    // Empty path segments are skipped, so the leading, doubled and trailing slashes still resolve
    // to Document, then Cabecera.
    EXPECT_EQ(x.GetKey(QStringLiteral("/Document//Cabecera/")), cab);
    EXPECT_EQ(x.GetKey(QStringLiteral("document/CABECERA")), cab);
    EXPECT_EQ(x.GetKey(QString()), nullptr);
    EXPECT_EQ(x.GetKey(nullptr, QStringLiteral("   ")), nullptr);
    EXPECT_EQ(x.GetKey(nullptr, QStringLiteral("  DOCUMENT ")), doc);
    // Both ends of the range are probed: index -1 and index KeysCount() give null instead of
    // failing.
    EXPECT_EQ(x.Keys(-1), nullptr);
    EXPECT_EQ(x.Keys(x.KeysCount()), nullptr);
    EXPECT_THROW(x.GetKey_Abort(nullptr, QStringLiteral("nope")), EAbort);
    // k starts on a real key so that the null seen afterwards proves the call cleared it before
    // throwing.
    TFileXml_Key* k = cab;
    EXPECT_THROW(x.GetKey_Abort(QStringLiteral("Document/nope"), k), EAbort);
    EXPECT_EQ(k, nullptr);
    EXPECT_TRUE(x.ExistsKey(doc, QStringLiteral("cabecera")));

    // The name is trimmed when it is stored; lookups then ignore case and trailing blanks, so
    // three spellings reach one attribute.
    cab->AddAttribute_String(QStringLiteral(" Version "), QStringLiteral("1"));
    EXPECT_EQ(cab->Attributes[0].Name, QStringLiteral("Version"));
    EXPECT_EQ(cab->GetAttribute_Integer(QStringLiteral("Version        ")), 1);
    EXPECT_EQ(cab->GetAttribute_Integer(QStringLiteral("version")), 1);
}

TEST(FileXml, InstructionsAndElementsOfTheSameName)
{
    TFileXml x;
    // The order of these two calls matters: the lookup by path stops at the first key of that
    // name, while the lookup under a parent goes on to the element.
    TFileXml_Key* instr = x.AddKey_AsInstruction(nullptr, QStringLiteral("xml"));
    TFileXml_Key* elem = x.AddKey(nullptr, QStringLiteral("xml"));
    EXPECT_EQ(x.GetKey(nullptr, QStringLiteral("xml")), elem);
    EXPECT_EQ(x.GetKey(QStringLiteral("xml")), nullptr); // the first key so named is the instruction
    EXPECT_EQ(x.GetKey_AsInstruction(nullptr, QStringLiteral("xml")), instr);
    EXPECT_EQ(x.GetKey_AsInstruction(QStringLiteral("xml")), instr);

    TFileXml y; // an element placed first hides a later instruction
    y.AddKey(nullptr, QStringLiteral("p"));
    y.AddKey_AsInstruction(nullptr, QStringLiteral("p"));
    EXPECT_EQ(y.GetKey_AsInstruction(nullptr, QStringLiteral("p")), nullptr);
}

TEST(FileXml, SettingAKeyReusesOnlyOneOfItsType)
{
    TFileXml x;
    TFileXml_Key* instr = x.AddKey_AsInstruction(nullptr, QStringLiteral("p"));
    // The instruction is no element: a new element is made beside it.
    TFileXml_Key* elem = x.SetKey(nullptr, QStringLiteral("P"));
    ASSERT_NE(elem, nullptr);
    EXPECT_NE(elem, instr);
    EXPECT_EQ(elem->KeyType, fxkt_Element);
    // The name differs in case from the "P" used above, yet the same element comes back, so SetKey
    // matches without regard to case.
    EXPECT_EQ(x.SetKey(nullptr, QStringLiteral("p")), elem);
    EXPECT_EQ(x.SetKey_AsInstruction(nullptr, QStringLiteral("p")), instr);
    // One instruction and one element: the two repeated Set calls added nothing.
    EXPECT_EQ(x.KeysCount(), 2);

    TFileXml y; // the element found first hides the instruction: a new one is made
    TFileXml_Key* e = y.AddKey(nullptr, QStringLiteral("q"));
    TFileXml_Key* i = y.SetKey_AsInstruction(nullptr, QStringLiteral("q"));
    ASSERT_NE(i, nullptr);
    EXPECT_NE(i, e);
    EXPECT_EQ(i->KeyType, fxkt_Instruction);

    // The refused names start with a digit, are empty or hold an inner blank. Each call returns
    // null, and the count of x must still be 2 after the loop.
    for (const char* bad : {"1abc", "", "a b"}) {
        EXPECT_EQ(x.SetKey(nullptr, QString::fromLatin1(bad)), nullptr) << bad;
        EXPECT_EQ(x.AddKey_AsInstruction(nullptr, QString::fromLatin1(bad)), nullptr) << bad;
        EXPECT_EQ(x.SetKey_AsInstruction(nullptr, QString::fromLatin1(bad)), nullptr) << bad;
    }
    EXPECT_EQ(x.KeysCount(), 2);
}

TEST(FileXml, CreatingKeysChecksNamesAndArrays)
{
    TFileXml x;
    // A hyphen is refused as the first character but accepted further on, as "a:b-c.d_1" shows
    // below. A name of blanks is trimmed to nothing and refused as well.
    for (const char* bad : {"1abc", "", "a b", "-a", "  "})
        EXPECT_EQ(x.AddKey(nullptr, QString::fromLatin1(bad)), nullptr) << bad;
    EXPECT_EQ(x.KeysCount(), 0);
    TFileXml_Key* k = x.AddKey(nullptr, QStringLiteral("  Cabecera "));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Name, QStringLiteral("Cabecera"));
    EXPECT_TRUE(TFileXml::IsValidName(QStringLiteral("Optimización")));
    EXPECT_TRUE(TFileXml::IsValidName(QStringLiteral("a:b-c.d_1")));

    TFileXml y;
    TFileXml_Key* orphan = y.AddKey(QStringLiteral("Document/Cabecera"));
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->ParentKey, nullptr); // no Document: created at the top level
    // Whichever call runs first makes the key and the other finds it, so the result does not
    // depend on the order in which the arguments are evaluated. AddKey on the next line makes two
    // separate keys of the same name.
    EXPECT_EQ(y.SetKey(nullptr, QStringLiteral("A")), y.SetKey(nullptr, QStringLiteral("a")));
    EXPECT_NE(y.AddKey(nullptr, QStringLiteral("B")), y.AddKey(nullptr, QStringLiteral("B")));
    // Now that Document exists, a path through it finds its parent, unlike the orphan above.
    TFileXml_Key* doc = y.AddKey(nullptr, QStringLiteral("Document"));
    EXPECT_EQ(y.AddKey(QStringLiteral("Document/Lineas"))->ParentKey, doc);

    TFileXml z;
    // The list alternates names and values: a=1, a=2. An instruction keeps both pairs, whereas an
    // element holds one attribute per name and the later value, 2, wins.
    const QStringList pairs = {QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("2")};
    TFileXml_Key* i = z.AddKey_AsInstruction(nullptr, QStringLiteral("x"), pairs);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Attributes.size(), 2);
    TFileXml_Key* e = z.AddKey(nullptr, QStringLiteral("x"), QString(), pairs);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Attributes.size(), 1);
    EXPECT_EQ(e->Attributes[0].Value, QStringLiteral("2"));
    // The count is taken before the bad calls to show that a refused attribute leaves no half-made
    // key behind. The cases are a name without a value, a name starting with a digit, one name
    // against two values, and a name with a blank.
    const int before = z.KeysCount();
    EXPECT_EQ(z.AddKey(nullptr, QStringLiteral("y"), QString(), QStringList{QStringLiteral("a")}), nullptr);
    EXPECT_EQ(z.AddKey(nullptr, QStringLiteral("y"), QString(), QStringList{QStringLiteral("2a"), QStringLiteral("v")}),
              nullptr);
    EXPECT_EQ(z.AddKey(nullptr, QStringLiteral("y"), QString(), QStringList{QStringLiteral("a")},
                       QStringList{QStringLiteral("1"), QStringLiteral("2")}),
              nullptr);
    EXPECT_EQ(z.AddKeyAndAttribute_Integer(nullptr, QStringLiteral("K"), QStringLiteral("bad name"), 5), nullptr);
    EXPECT_EQ(z.KeysCount(), before);

    // The instruction already holds a=1 and a=2. Setting a=9 overwrites the one that a lookup
    // finds, and b=8 is new, so the total goes from 2 to 3.
    TFileXml_Key* s = z.SetKey_AsInstruction(nullptr, QStringLiteral("x"), {QStringLiteral("a"), QStringLiteral("9"),
                                                                           QStringLiteral("b"), QStringLiteral("8")});
    EXPECT_EQ(s, i);
    EXPECT_EQ(i->GetAttribute_String(QStringLiteral("a")), QStringLiteral("9"));
    EXPECT_EQ(i->Attributes.size(), 3);
}

TEST(FileXml, WrittenValueTexts)
{
    using namespace FileXmlValue;
    // The second argument is the number of decimals, and -1 writes just the digits needed. Zero is
    // written as a bare "0" even when two decimals are asked for.
    EXPECT_EQ(Double::ToText(0, 2), QStringLiteral("0"));
    EXPECT_EQ(Double::ToText(1.5, -1), QStringLiteral("1.5"));
    EXPECT_EQ(Double::ToText(1.5, 3), QStringLiteral("1.500"));
    EXPECT_EQ(Double::ToText(1, -1), QStringLiteral("1"));
    EXPECT_EQ(Double::ToText(1e15, -1), QStringLiteral("1E15"));
    // The sum is 0.30000000000000004 as a double, so the expected "0.3" requires the writer to
    // round off the last binary digits.
    EXPECT_EQ(Double::ToText(0.1 + 0.2, -1), QStringLiteral("0.3"));
    EXPECT_EQ(Boolean::ToText(true), QStringLiteral("true"));
    EXPECT_EQ(Integer::ToText(0), QStringLiteral("0"));
    EXPECT_EQ(Date::ToText(0), QStringLiteral("0"));
    EXPECT_EQ(Date::ToText(date(2024, 5, 17)), QStringLiteral("2024-05-17"));
    // A day is 1.0, so 9.5 / 24 is half past nine in the morning.
    EXPECT_EQ(DateTime::ToText(date(2024, 5, 17) + 9.5 / 24), QStringLiteral("2024-05-17T09:30:00"));
}

TEST(FileXml, GetterFormsOnTextsAndAttributes)
{
    TFileXml x;
    TFileXml_Key* k = x.AddKey(nullptr, QStringLiteral("K"));
    k->AddAttribute_String(QStringLiteral("b"), QStringLiteral(" true "));
    k->AddAttribute_String(QStringLiteral("one"), QStringLiteral("1"));
    k->AddAttribute_String(QStringLiteral("int"), QStringLiteral("12abc"));
    k->AddAttribute_String(QStringLiteral("comma"), QStringLiteral("1,5"));
    k->AddAttribute_String(QStringLiteral("ymd"), QStringLiteral("2024-05-17"));
    k->AddAttribute_String(QStringLiteral("dmy"), QStringLiteral("17/05/2024"));
    k->AddAttribute_String(QStringLiteral("empty"), QString());
    k->AddAttribute_String(QStringLiteral("x"), QStringLiteral("x"));
    k->AddAttribute_String(QStringLiteral("three"), QStringLiteral(" 3 "));
    k->AddAttribute_String(QStringLiteral("hex"), QStringLiteral("x1F"));

    EXPECT_TRUE(k->GetAttribute_Boolean(QStringLiteral("b")));
    // b starts as true so that the false below proves the getter wrote to it. The text "1" does
    // not read as true.
    bool b = true;
    EXPECT_FALSE(k->GetAttribute_Boolean(QStringLiteral("one"), b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(k->GetAttribute_Boolean(QStringLiteral("empty")));
    // Trailing letters make the whole text unreadable: "12abc" does not yield 12, and the variable
    // goes from 5 to 0.
    qint32 i = 5;
    EXPECT_FALSE(k->GetAttribute_Integer(QStringLiteral("int"), i));
    EXPECT_EQ(i, 0);
    // A leading x marks hexadecimal: x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(k->GetAttribute_Integer(QStringLiteral("hex")), 31);
    double d = 0;
    EXPECT_FALSE(k->GetAttribute_Double(QStringLiteral("comma"), d));
    TDateTime t = 0;
    EXPECT_TRUE(k->GetAttribute_Date(QStringLiteral("ymd"), t));
    EXPECT_EQ(t, date(2024, 5, 17));
    EXPECT_FALSE(k->GetAttribute_Date(QStringLiteral("dmy"), t));

    // An absent attribute, an empty one and unreadable text are treated alike for numbers.
    // NoChange leaves the 7 alone, while Abort throws and, when given a variable, zeroes it first.
    for (const char* name : {"missing", "empty", "x"}) {
        qint32 v = 7;
        k->GetAttribute_NoChange_Integer(QLatin1String(name), v);
        EXPECT_EQ(v, 7) << name;
        EXPECT_THROW(k->GetAttribute_Abort_Integer(QLatin1String(name)), EAbort);
        v = 7;
        EXPECT_THROW(k->GetAttribute_Abort_Integer(QLatin1String(name), v), EAbort);
        EXPECT_EQ(v, 0);
    }
    qint32 v = 7;
    k->GetAttribute_NoChange_Integer(QStringLiteral("three"), v);
    EXPECT_EQ(v, 3);

    // Strings: untrimmed, missing only when absent.
    QString s = QStringLiteral("keep");
    // On the key itself a missing string leaves the variable as it was; the same read through the
    // document, further down, empties it.
    EXPECT_FALSE(k->GetAttribute_String(QStringLiteral("missing"), s));
    EXPECT_EQ(s, QStringLiteral("keep"));
    EXPECT_EQ(k->GetAttribute_String(QStringLiteral("b")), QStringLiteral(" true "));
    EXPECT_EQ(k->GetAttribute_Abort_String(QStringLiteral("empty")), QString());
    EXPECT_THROW(k->GetAttribute_Abort_String(QStringLiteral("missing")), EAbort);
    // The attribute exists, so its empty text is a real value and replaces "keep" even in the
    // NoChange form.
    k->GetAttribute_NoChange_String(QStringLiteral("empty"), s);
    EXPECT_TRUE(s.isEmpty());

    k->SetText_String(QStringLiteral("0"));
    // Starting from 99 shows that "0" is read as a valid date of value 0 and not taken for a
    // missing one, which would have left 99.
    t = 99;
    k->GetText_NoChange_Date(t);
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(k->GetText_String(s));

    // Through the document: a missing element counts as a missing value, and
    // the forms with a variable reset it first (except no-change).
    s = QStringLiteral("keep");
    EXPECT_FALSE(x.GetKeyAttribute_String(QStringLiteral("Nope"), QStringLiteral("b"), s));
    EXPECT_TRUE(s.isEmpty());
    v = 7;
    x.GetKeyAttribute_NoChange_Integer(nullptr, QStringLiteral("Nope"), QStringLiteral("three"), v);
    EXPECT_EQ(v, 7);
    x.GetKeyAttribute_NoChange_Integer(nullptr, QStringLiteral("k"), QStringLiteral("three"), v);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(x.GetKeyAttribute_Abort_Integer(QStringLiteral("K"), QStringLiteral("three")), 3);
    EXPECT_THROW(x.GetKeyAttribute_Abort_Integer(QStringLiteral("Nope"), QStringLiteral("three")), EAbort);
    EXPECT_EQ(x.GetKeyText_Date(QStringLiteral("K")), 0);
}

TEST(FileXml, TypedCreationAndCodifyEntities)
{
    TFileXml x;
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    // The negative number checks that a colour is accepted as a signed value.
    x.AddKeyAndAttribute_Color(doc, QStringLiteral("Colores"), QStringLiteral("Fondo"), -16777201);
    // Set finds the Colores key made by the line above and adds Gris to it, hence the two
    // attributes counted below. An Add call here would have made a second Colores.
    x.SetKeyAndAttribute_Boolean(doc, QStringLiteral("Colores"), QStringLiteral("Gris"), true);
    x.AddKeyAndText_Double(QStringLiteral("Document/Precio"), 2.25, -1);
    x.SetKeyAndText_String(QStringLiteral("Document/Nota"), QStringLiteral("a<b & 'c'"));
    EXPECT_EQ(x.GetKey(QStringLiteral("Document/Colores"))->Attributes.size(), 2);
    bool gris = false;
    x.GetKeyAttribute_NoChange_Boolean(doc, QStringLiteral("Colores"), QStringLiteral("gris"), gris);
    EXPECT_TRUE(gris);
    EXPECT_EQ(x.GetKeyText_Double(QStringLiteral("Document/Precio")), 2.25);
    // Values are kept as given; the writer does the escaping.
    EXPECT_EQ(x.GetKeyText_String(QStringLiteral("Document/Nota")), QStringLiteral("a<b & 'c'"));
    // The ampersands produced by the escapes must not be escaped again: "<" becomes "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(x.CodifyEntities(QStringLiteral("a<b & 'c'")), QStringLiteral("a&lt;b &amp; &apos;c&apos;"));
    x.Clear();
    EXPECT_EQ(x.KeysCount(), 0);
    // Clear drops the keys, but the document still has its five entities afterwards.
    EXPECT_EQ(x.Entities().size(), 5);
}
