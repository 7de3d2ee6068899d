/*
 * These tests cover reading and writing XML: which documents are accepted, how values are escaped,
 * trimmed and normalised, and whether a written document reads back as the same tree. Most build a
 * tree or parse a literal, then compare a compact dump() of the tree or the text from written(). A
 * refused document shows up as a tree with no keys rather than as an exception. The
 * supplier-conditions builder and reader act as a sample client and are shared by several tests.
 * The last tests pass saved files to the external tool xmllint, if it is installed, as an
 * independent check.
 */
#include "foundation/formatos/FileXml.h"

#include "FileTest_helpers.h"
#include "foundation/formatos/FileBinary.h"
#include "platform/base/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using talvex::test::hex;

namespace {

// Gives an empty string when there are no attributes, so a bare element dumps as its name alone.
// Order and duplicates are kept: x="1" x="2" gives [x=1;x=2].
QString attrs(const TFileXml_Key& k)
{
    if (k.Attributes.isEmpty())
        return QString();
    QStringList parts;
    for (const auto& a : k.Attributes)
        parts << a.Name + u'=' + a.Value;
    return u'[' + parts.join(u';') + u']';
}

// A compact picture of a tree: element name[attrs]{text}(children), comment
// !--text, instruction ?name[attrs], DOCTYPE !D:text, CDATA #text.
QString dump(const TFileXml_Key& k)
{
    // Text and children are shown apart, so the place of the text among the children is lost:
    // x<b/>y inside a gives a{xy}(b). Values are not escaped, which makes the result fit for
    // comparison but not for parsing.
    QString out;
    switch (k.KeyType) {
    case fxkt_Element:
        out = k.Name + attrs(k);
        if (!k.Text.isEmpty())
            out += u'{' + k.Text + u'}';
        break;
    case fxkt_Comment: out = QStringLiteral("!--") + k.Text; break;
    case fxkt_Instruction: out = u'?' + k.Name + attrs(k); break;
    case fxkt_DocType: out = QStringLiteral("!D:") + k.Text; break;
    case fxkt_CData: out = u'#' + k.Text; break;
    case fxkt_Unknow: out = u'~'; break;
    }
    if (!k.Subkeys.empty()) {
        QStringList children;
        for (const auto& s : k.Subkeys)
            children << dump(*s);
        out += u'(' + children.join(u',') + u')';
    }
    return out;
}

// Joins the top-level keys with blanks. A document without keys gives an empty string, so tests
// for refusal look at KeysCount instead.
QString dump(const TFileXml& x)
{
    QStringList top;
    for (int i = 0; i < x.KeysCount(); ++i)
        top << dump(*x.Keys(i));
    return top.join(u' ');
}

// Decodes the bytes as UTF-8, so it is meant for documents saved in that format. Tests of other
// formats work on the bytes themselves.
QString written(const TFileXml& x)
{
    QByteArray bytes;
    x.SaveTo_Bytes(bytes);
    return QString::fromUtf8(bytes);
}

// Compared by address, not by content, so a table row must use this constant itself; an equal
// string literal would be taken for an expected tree.
const char* const kRefused = "<refused>";

// The five-line supplier-conditions document and its builder.
const char* const kCondiciones =
    "<?xml version=\"1\" encoding=\"utf-8\"?>\n"
    "<Document NombreDocumento=\"TalvexCondiciones\" Version=\"1\">\n"
    "    <Cabecera CondicionesCount=\"1\"/>\n"
    "    <Condicion0 Proveedor=\"P&amp;01\" Descripcion=\"Dto. &quot;A&quot; &lt;5%&gt;\" Dto=\"12.5\" Activa=\"true\"/>\n"
    "</Document>\n";

// Builds the document in exactly the order in which it is to be written, since keys and attributes
// keep their insertion order. A null parent puts a key at the top level, and the xml declaration
// is an ordinary instruction key that has to be added first.
void buildCondiciones(TFileXml& x, const QString& proveedor, const QString& descripcion)
{
    TFileXml_Key* decl = x.AddKey_AsInstruction(nullptr, QStringLiteral("xml"));
    decl->AddAttribute_Double(QStringLiteral("version"), 1, -1);
    decl->AddAttribute_String(QStringLiteral("encoding"), QStringLiteral("utf-8"));
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    doc->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexCondiciones"));
    doc->AddAttribute_Double(QStringLiteral("Version"), 1, -1);
    x.AddKey(doc, QStringLiteral("Cabecera"))->AddAttribute_Integer(QStringLiteral("CondicionesCount"), 1);
    TFileXml_Key* c = x.AddKey(doc, QStringLiteral("Condicion0"));
    c->AddAttribute_String(QStringLiteral("Proveedor"), proveedor);
    c->AddAttribute_String(QStringLiteral("Descripcion"), descripcion);
    // With -1 the number is written without padding decimals: 12.5 stays "12.5" and the version 1
    // is written as "1". The separator is a point here, not a comma.
    c->AddAttribute_Double(QStringLiteral("Dto"), 12.5, -1);
    c->AddAttribute_Boolean(QStringLiteral("Activa"), true);
}

// A blob reader in the program's manner: name and version checked, then the
// abort forms; any failure rejects the document.
bool readCondiciones(const TFileXml& x, QString& proveedor, double& dto)
{
    try {
        TFileXml_Key* doc = x.GetKey_Abort(nullptr, QStringLiteral("Document"));
        if (doc->GetAttribute_Abort_String(QStringLiteral("NombreDocumento")) != u"TalvexCondiciones" ||
            doc->GetAttribute_Abort_Double(QStringLiteral("Version")) != 1)
            throw EAbort();
        TFileXml_Key* cab = x.GetKey_Abort(doc, QStringLiteral("Cabecera"));
        // The header states how many conditions follow. They are looked up as Condicion0 up to
        // count - 1, and a gap in the numbering makes GetKey_Abort throw and the whole document
        // fail.
        const int count = cab->GetAttribute_Abort_Integer(QStringLiteral("CondicionesCount"));
        for (int i = 0; i < count; ++i) {
            TFileXml_Key* c = x.GetKey_Abort(doc, QStringLiteral("Condicion%1").arg(i));
            // The output variables are filled as the loop goes, so they keep the values of the
            // last condition and may already be changed when the result is false.
            proveedor = c->GetAttribute_Abort_String(QStringLiteral("Proveedor"));
            dto = c->GetAttribute_Abort_Double(QStringLiteral("Dto"));
            // The result is not used; the call is there so that a missing or malformed flag
            // rejects the document.
            c->GetAttribute_Abort_Boolean(QStringLiteral("Activa"));
        }
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

} // namespace

TEST(FileXmlText, ShortDocumentsGiveTreesOrAreRefused)
{
    const struct {
        // Blanks around the equals sign, unquoted values and end tags that differ in case are
        // refused, but a missing blank between attributes is accepted, and so are elements still
        // open at the end. Text that no tag follows is dropped: <a><b>text gives a(b).
        const char* xml;
        // An unknown, malformed or out-of-range reference becomes one question mark, as with
        // &nbsp; or &#x110000;, which lies beyond the last Unicode character. An entity declared
        // in the DOCTYPE is not expanded either. An ampersand that starts no reference stays as it
        // is, and line ends inside attribute values come out as CR LF.
        const char* tree;
    } cases[] = {
        {"", ""},
        {"  \r\n\t ", ""},
        {"<a/>", "a"},
        {"<a></a>", "a"},
        {"<a x=\"1\"y=\"2\">", "a[x=1;y=2]"},
        {"<a x = \"1\">", kRefused},
        {"<a x =\"1\">", kRefused},
        {"<a x=1>", kRefused},
        {"<a x=\"1>", kRefused},
        {"<a>x<b/>y</a>", "a{xy}(b)"},
        {"<a></A>", kRefused},
        {"</a>", kRefused},
        {"text", kRefused},
        {"<a/>text", kRefused},
        {"<1a/>", kRefused},
        {"<a b=\"1\" / >", kRefused},
        {"<a?>", kRefused},
        {"<?xml version=\"1\">", kRefused},
        {"<?xml version=\"1\" encoding=\"utf-8\"?><Document/>", "?xml[version=1;encoding=utf-8] Document"},
        {"<!-- c --><a/>", "!--c a"},
        {"<!-- c ", kRefused},
        {"<a><![CDATA[x<y & z]]></a>", "a(#x<y & z)"},
        {"<![CDATA[x", kRefused},
        {"<!doctype a>", kRefused},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
         "!D:a [<!ENTITY e SYSTEM \"file:///etc/passwd\">] a{?}"},
        {"<!DOCTYPE a", "!D:a"},
        {"<a t=\"&amp;&#65;&#x41;&#X41;&AMP;&nbsp;&;& b\"/>", "a[t=&AAA??&;& b]"},
        {"<a>&#x1F600;</a>", "a{\xF0\x9F\x98\x80}"},
        {"<a>&#99999999999;&#x110000;&#12a;</a>", "a{???}"},
        {"<a x='q\"t' y=\"it's\"/>", "a[x=q\"t;y=it's]"},
        {"<a x=\"1\" x=\"2\"/>", "a[x=1;x=2]"},
        {"<a><b>", "a(b)"},
        {"<a><b>text", "a(b)"},
        {"<a/><b/>", "a b"},
        {"<a>  x   y  </a>", "a{x y}"},
        {"<a x=\"l1&#10;l2\"/>", "a[x=l1\r\nl2]"},
        {"<a x=\"l1\nl2\"/>", "a[x=l1\r\nl2]"},
        {"<a>\n    <b/>\n</a>", "a(b)"},
        {"<a><?pi x=\"1\"?><!--c--></a>", "a(?pi[x=1],!--c)"},
    };
    for (const auto& c : cases) {
        // A new reader for each row, so a refused document cannot be confused with keys left over
        // from the row before.
        TFileXml x;
        x.LoadFrom_Bytes(QByteArray(c.xml));
        const QString tree = dump(x);
        if (c.tree == kRefused)
            EXPECT_EQ(x.KeysCount(), 0) << c.xml << " gave " << tree.toStdString();
        else
            EXPECT_EQ(tree, QString::fromUtf8(c.tree)) << c.xml;
    }
    TFileXml x; // the character 0 ends the text
    // The length is given because the literal contains a zero byte: eight bytes for the first
    // element, the zero, and four for the second make 13. The b element after the zero must not
    // appear.
    x.LoadFrom_Bytes(QByteArray("<a>1</a>\0<b/>", 13));
    EXPECT_EQ(dump(x), QStringLiteral("a{1}"));
}

TEST(FileXmlText, SupplierConditionsDocumentIsWrittenByteForByte)
{
    TFileXml x;
    buildCondiciones(x, QStringLiteral("P&01"), QStringLiteral("Dto. \"A\" <5%>"));
    QByteArray bytes;
    x.SaveTo_Bytes(bytes);
    // Compares every byte, so attribute order, the indent of four blanks, LF line ends, the
    // escapes and the final line end are all fixed by this check.
    EXPECT_EQ(bytes, QByteArray(kCondiciones));
    EXPECT_TRUE(bytes.startsWith("<?xml ver"));

    TFileXml back;
    back.LoadFrom_Bytes(bytes);
    QString proveedor;
    double dto = 0;
    ASSERT_TRUE(readCondiciones(back, proveedor, dto));
    EXPECT_EQ(proveedor, QStringLiteral("P&01"));
    EXPECT_EQ(dto, 12.5);
    EXPECT_EQ(back.GetKeyAttribute_String(QStringLiteral("Document/Condicion0"), QStringLiteral("Descripcion")),
              QStringLiteral("Dto. \"A\" <5%>"));
    EXPECT_EQ(dump(back), dump(x));

    TFileBinary blob;
    blob.LoadFrom_Bytes(bytes, 0);
    // The same bytes are classed as XML although the header asked for is a different one.
    EXPECT_EQ(blob.PeekHeader("TALVEXCos"), TFileBinary::hk_Xml);

    // A wrong name or version rejects the document.
    x.GetKey(nullptr, QStringLiteral("Document"))->SetAttribute_Double(QStringLiteral("Version"), 2, -1);
    // The changed document still loads as XML; it is the version check in readCondiciones that
    // turns it down.
    back.LoadFrom_String(written(x));
    EXPECT_FALSE(readCondiciones(back, proveedor, dto));
}

TEST(FileXmlText, ValuesReadBackAsTheyWereWritten)
{
    // Each value would change if it were written unescaped: a plain &#65; would read back as A.
    // None has blanks or control characters at the ends or doubled blanks, because the default
    // options would remove those.
    const QString hostile[] = {
        QStringLiteral("a&b;c"),        QStringLiteral("&amp; literally"), QStringLiteral("&#65;"),
        QStringLiteral("<tag attr=\"v\">"), QStringLiteral("it's"),       QStringLiteral("tab\there"),
        QStringLiteral("ctl\x01\x1F end"),  QString::fromUtf8("emoji \xF0\x9F\x98\x80 ñ €"), QStringLiteral("&;&"),
    };
    for (const QString& v : hostile) {
        TFileXml x;
        TFileXml_Key* k = x.AddKey(nullptr, QStringLiteral("K"));
        // The same value goes into an attribute and into the element text, since both places have
        // to escape it.
        k->AddAttribute_String(QStringLiteral("v"), v);
        k->SetText_String(v);
        TFileXml back;
        back.LoadFrom_String(written(x));
        ASSERT_EQ(back.KeysCount(), 1) << v.toStdString();
        EXPECT_EQ(back.Keys(0)->GetAttribute_String(QStringLiteral("v")), v);
        EXPECT_EQ(back.Keys(0)->Text, v);
    }
}

// With the default options the reader trims what it reads (characters 0 to
// 32 at both ends): a value that begins or ends with a tab, a line end or
// another control character is written without them, so that reading it and
// writing it again gives the same document (found by fuzzing the blobs: such
// a value was written as a reference, read back trimmed, and the next save
// differed).
TEST(FileXmlText, ValuesWithBlanksAtTheEndsAreWrittenAsTheyReadBack)
{
    struct Case {
        QString value, read;
    };
    const Case cases[] = {
        {QStringLiteral("\t"), QString()},
        {QStringLiteral("R\n"), QStringLiteral("R")},
        {QStringLiteral("\r\nl1\r\nl2\r\n"), QStringLiteral("l1\r\nl2")},
        {QString::fromUtf16(u"\t\u0000" u"1\u000C\u0000Conce", 10), QString::fromUtf16(u"1\u000C\u0000Conce", 8)},
        {QStringLiteral(" \t a  b \t "), QStringLiteral("a b")},
        {QStringLiteral("\x01x\tx\x02"), QStringLiteral("x\tx")},
    };
    for (const Case& c : cases) {
        // Names the failing value in the test output, which matters because some of these values
        // are invisible when printed as they are.
        SCOPED_TRACE(testing::PrintToString(c.value.toStdU16String()));
        TFileXml x;
        TFileXml_Key* k = x.AddKey(nullptr, QStringLiteral("K"));
        k->AddAttribute_String(QStringLiteral("v"), c.value);
        k->SetText_String(c.value);
        const QString first = written(x);
        TFileXml back;
        back.LoadFrom_String(first);
        ASSERT_EQ(back.KeysCount(), 1);
        EXPECT_EQ(back.Keys(0)->GetAttribute_String(QStringLiteral("v")), c.read);
        EXPECT_EQ(back.Keys(0)->Text, c.read);
        // Saving what was read must give the first text again, so repeated load and save cycles do
        // not alter a document.
        EXPECT_EQ(written(back), first);
    }
}

TEST(FileXmlText, WriterOptions)
{
    TFileXml x;
    TFileXml_Key* a = x.AddKey(nullptr, QStringLiteral("a"));
    a->AddAttribute_String(QStringLiteral("e"), QString());
    a->AddAttribute_String(QStringLiteral("s"), QStringLiteral("  two   words "));
    a->AddAttribute_String(QStringLiteral("n"), QStringLiteral("l1\r\nl2"));
    // Default output: an empty attribute is kept, blanks are trimmed and collapsed, a CR LF inside
    // a value becomes a single &#10;, and an element without content is closed with "/>".
    EXPECT_EQ(written(x), QStringLiteral("<a e=\"\" s=\"two words\" n=\"l1&#10;l2\"/>\n"));

    // In this combination the empty attribute e disappears, the element gets a separate end tag,
    // the line end inside n becomes a blank, and the file's own line end becomes CR LF.
    x.SetSave_SimplifyAttributes(true);
    x.SetSave_SimplifyEnds(false);
    x.SetSave_SupressSpecials(true);
    x.SetSave_EolAsLf(false);
    EXPECT_EQ(written(x), QStringLiteral("<a s=\"two words\" n=\"l1 l2\"></a>\r\n"));

    // Options set earlier stay on, so e is still missing. The line end in n is now written raw and
    // the blanks of s are kept; the new subkey puts the content on its own line, indented by two.
    x.SetSave_SupressSpecials(false);
    x.SetSave_CodifyEolInValue(false);
    x.SetSave_SupressSpaces(false);
    x.SetSave_IndentLength(2);
    x.AddKey(a, QStringLiteral("b"))->SetText_String(QStringLiteral("t"));
    EXPECT_EQ(written(x), QStringLiteral("<a s=\"  two   words \" n=\"l1\r\nl2\">\r\n  <b>t</b>\r\n</a>\r\n"));

    TFileXml y; // with text and subkeys: the text right after the start tag
    TFileXml_Key* p = y.AddKey(nullptr, QStringLiteral("p"));
    p->SetText_String(QStringLiteral("x"));
    y.AddKey(p, QStringLiteral("c"));
    // Neither a comment nor a CDATA section can hold its own terminator. Hyphens in a row are
    // separated by a blank, and "]]>" is split over two CDATA sections, "a]]" and ">b".
    y.AddKey_AsComment(p, QStringLiteral("no -- here -->"));
    y.AddKey_AsCData(p, QStringLiteral("a]]>b"));
    y.AddKey_AsDocType(nullptr, QStringLiteral("p"));
    EXPECT_EQ(written(y), QStringLiteral("<p>x\n    <c/>\n    <!-- no - - here - -> -->\n"
                                         "    <![CDATA[a]]]]><![CDATA[>b]]>\n</p>\n<!DOCTYPE p>\n"));
    TFileXml back;
    back.LoadFrom_String(written(y));
    // The split CDATA section comes back as two keys, so in this case the tree read is not the
    // tree that was written.
    EXPECT_EQ(dump(back), QStringLiteral("p{x}(c,!--no - - here - ->,#a]],#>b) !D:p"));
}

TEST(FileXmlText, ReaderOptions)
{
    // The options are switched on one after another and add up, while each load replaces the tree.
    // By default the ends are trimmed and the two blanks before the line end shrink to one, but
    // the tab stays.
    const QByteArray text = "<a v=\"  x\ty  &#13;&#10;z  \"/>";
    TFileXml x;
    x.LoadFrom_Bytes(text);
    EXPECT_EQ(x.Keys(0)->Attributes[0].Value, QStringLiteral("x\ty \r\nz"));
    x.SetLoad_EolAsLf(true);
    x.LoadFrom_Bytes(text);
    EXPECT_EQ(x.Keys(0)->Attributes[0].Value, QStringLiteral("x\ty \nz"));
    // Tab and line end turn into blanks, and these are then collapsed together with their
    // neighbours into "x y z".
    x.SetLoad_SupressSpecials(true);
    x.LoadFrom_Bytes(text);
    EXPECT_EQ(x.Keys(0)->Attributes[0].Value, QStringLiteral("x y z"));
    // Without collapsing, the two blanks after y plus the one that replaces the line end make
    // three. The line end counts once because it is still read as a single LF.
    x.SetLoad_SupressSpaces(false);
    x.LoadFrom_Bytes(text);
    EXPECT_EQ(x.Keys(0)->Attributes[0].Value, QStringLiteral("  x y   z  "));
}

TEST(FileXmlText, MarksAndFormats)
{
    TFileXml x;
    // The length of 20 is needed because of the zero bytes. The literal is split before the letter
    // a, which would otherwise be read as one more digit of the hex escape.
    x.LoadFrom_Bytes(QByteArray("\xFF\xFE\x00\x00<\x00\x00\x00" "a\x00\x00\x00/\x00\x00\x00>\x00\x00\x00", 20));
    EXPECT_EQ(int(x.TextFormat()), int(ftf_UTF32LEBOM));
    EXPECT_EQ(dump(x), QStringLiteral("a"));
    x.LoadFrom_Bytes(QByteArray("\xFF\xFE<\x00" "a\x00/\x00>\x00", 10));
    EXPECT_EQ(int(x.TextFormat()), int(ftf_UTF16LEBOM));
    x.LoadFrom_Bytes("\xEF\xBB\xBF<a/>");
    EXPECT_EQ(int(x.TextFormat()), int(ftf_UTF8BOM));
    // Without a mark the format drops from UTF-8 with a mark to plain UTF-8 instead of keeping the
    // earlier value.
    x.LoadFrom_Bytes("<a/>");
    EXPECT_EQ(int(x.TextFormat()), int(ftf_UTF8));
    x.LoadFrom_Bytes("<a>"); // loads: unterminated is accepted
    x.SetTextFormat(ftf_UTF16BEBOM);
    x.LoadFrom_Bytes("</a>"); // refused: the format returns to the one before
    EXPECT_EQ(int(x.TextFormat()), int(ftf_UTF16BEBOM));

    for (int f = ftf_Ansi8; f <= ftf_UTF32LEBOM; ++f) {
        TFileXml y;
        // The declaration says utf-8 in every pass, yet the format read back is f: the mark or the
        // preset decides how the bytes are decoded, not the encoding attribute.
        buildCondiciones(y, QStringLiteral("Año"), QStringLiteral("5 €"));
        y.SetTextFormat(TFileTextFormat(f));
        QByteArray bytes;
        y.SaveTo_Bytes(bytes);
        TFileXml back;
        back.SetTextFormat(TFileTextFormat(f)); // a text without a mark needs the preset
        back.LoadFrom_Bytes(bytes);
        EXPECT_EQ(int(back.TextFormat()), f);
        EXPECT_EQ(dump(back), dump(y)) << f;
    }
}

TEST(FileXmlText, StringsStreamsFilesAndPointers)
{
    TFileXml x;
    buildCondiciones(x, QStringLiteral("P1"), QStringLiteral("d"));
    QString s;
    x.SaveTo_String(s);
    // A string is written with CR LF line ends, whereas SaveTo_Bytes uses LF by default.
    EXPECT_TRUE(s.startsWith(QStringLiteral("<?xml version=\"1\" encoding=\"utf-8\"?>\r\n<Document")));

    TFileXml back;
    back.LoadFrom_String(s);
    EXPECT_EQ(dump(back), dump(x));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    x.SaveTo_Stream(&buffer);
    // The buffer is handed over as the save left it, without being rewound by the caller.
    back.LoadFrom_Stream(&buffer);
    EXPECT_EQ(dump(back), dump(x));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    x.SaveTo_File(path);
    back.LoadFrom_File(path);
    EXPECT_EQ(dump(back), dump(x));
    // A missing file raises an exception and also empties the document that was loaded before.
    EXPECT_THROW(back.LoadFrom_File(dir.filePath(QStringLiteral("none.xml"))), EMessageAbort);
    EXPECT_EQ(back.KeysCount(), 0);

    const QByteArray bytes = written(x).toUtf8();
    back.LoadFrom_Pointer(bytes.constData(), qint32(bytes.size()));
    EXPECT_EQ(dump(back), dump(x));

    int loads = 0;
    // The handler runs after a refused load as well, so one bad and one good document count as
    // two. A handler must not assume that the tree has keys.
    back.SetOnAfterLoad([&](TFileXml&) { ++loads; });
    back.LoadFrom_Bytes("</bad>");
    back.LoadFrom_Bytes("<good/>");
    EXPECT_EQ(loads, 2);
}

TEST(FileXmlText, BlobShapedDocumentsRoundTrip)
{
    // Distances: a list document with a header and numbered items.
    TFileXml d;
    // The list alternates names and values, so it needs an even number of entries.
    d.AddKey_AsInstruction(nullptr, QStringLiteral("xml"),
                           {QStringLiteral("version"), QStringLiteral("1"), QStringLiteral("encoding"), QStringLiteral("utf-8")});
    TFileXml_Key* doc = d.AddKey(nullptr, QStringLiteral("Document"), QString(),
                                 {QStringLiteral("NombreDocumento"), QStringLiteral("TalvexDistanciasVidriosOPaneles"),
                                  QStringLiteral("Version"), QStringLiteral("1")});
    d.AddKeyAndAttribute_Integer(doc, QStringLiteral("Cabecera"), QStringLiteral("DistanciasCount"), 3);
    for (int i = 0; i < 3; ++i) {
        TFileXml_Key* k = d.AddKey(doc, QStringLiteral("Distancia%1").arg(i));
        // For i = 2 this gives "S-2 & <4>", which brings characters that need escaping into the
        // round trip.
        k->AddAttribute_String(QStringLiteral("Serie"), QStringLiteral("S-%1 & <%2>").arg(i).arg(i * 2));
        k->AddAttribute_Double(QStringLiteral("Distancia"), i * 0.1, -1);
        k->AddAttribute_Integer(QStringLiteral("Tipo"), -i);
    }
    // Configuration: named groups with colours and options.
    TFileXml c;
    c.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("1")});
    TFileXml_Key* cdoc = c.AddKey(nullptr, QStringLiteral("Document"));
    cdoc->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexCfg"));
    // Odd numbers get the negative colour and even ones a positive value that differs from key to
    // key, so both signs make the round trip.
    for (int i = 0; i < 22; ++i)
        c.AddKeyAndAttribute_Color(cdoc, QStringLiteral("ColorPantalla%1").arg(i), QStringLiteral("Color"),
                                   i % 2 ? -16777201 : 0x00FF8040 + i);
    c.AddKeyAndAttribute_Boolean(cdoc, QStringLiteral("Empresa"), QStringLiteral("NifEnPresupYPedido"), true);
    // Addresses the new key by path: Document already exists, and Guardado is added under it. The
    // fraction in the value checks that the time of day is kept along with the date.
    c.AddKeyAndText_DateTime(QStringLiteral("Document/Guardado"), 45429.5);

    for (TFileXml* x : {&d, &c}) {
        TFileXml back;
        back.LoadFrom_String(written(*x));
        EXPECT_EQ(dump(back), dump(*x));
        // The tree comparison alone would miss a difference in escaping or layout, so the texts
        // are compared too.
        EXPECT_EQ(written(back), written(*x)); // and writes the same bytes again
    }
    TFileXml back;
    back.LoadFrom_String(written(d));
    // Attribute names are found whatever their case: the document has Distancia.
    EXPECT_EQ(back.GetKeyAttribute_Double(QStringLiteral("Document/Distancia1"), QStringLiteral("distancia")), 0.1);
    EXPECT_EQ(back.GetKeyAttribute_String(QStringLiteral("Document/Distancia2"), QStringLiteral("Serie")),
              QStringLiteral("S-2 & <4>"));
    back.LoadFrom_String(written(c));
    // This getter leaves the variable alone on failure, so a result other than 0 proves that the
    // colour was found. Key 3 is odd and therefore holds the negative value.
    qint32 color = 0;
    back.GetKeyAttribute_NoChange_Color(back.GetKey(nullptr, QStringLiteral("Document")), QStringLiteral("ColorPantalla3"),
                                        QStringLiteral("Color"), color);
    EXPECT_EQ(color, -16777201);
    EXPECT_EQ(back.GetKeyText_DateTime(QStringLiteral("Document/Guardado")), 45429.5);
}

TEST(FileXmlText, DepthAndSizeAreBounded)
{
    // Elements left open are accepted, so the start tags alone make a valid document and the
    // nesting depth is the sole reason for the refusal.
    QByteArray deep;
    for (int i = 0; i < TFileXml::kMaxDepth + 10; ++i)
        deep += "<a>";
    TFileXml x;
    x.LoadFrom_Bytes(deep);
    EXPECT_EQ(x.KeysCount(), 0);
    deep.clear();
    // One level below the limit must still load, and as the elements are nested in one another
    // there is a single top-level key.
    for (int i = 0; i < TFileXml::kMaxDepth - 1; ++i)
        deep += "<a>";
    x.LoadFrom_Bytes(deep);
    EXPECT_EQ(x.KeysCount(), 1);
    EXPECT_GT(TFileXml::kMaxLoadBytes, 1024 * 1024); // blob documents are far smaller
}

TEST(FileXmlText, WrittenDocumentsAreWellFormedForXmllint)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QTemporaryDir dir;
    const QString value = QString::fromUtf8("Dto. \"A\" <5%> & 'b' ñ € \xF0\x9F\x98\x80");

    // The program's declaration says version="1", which libxml2 refuses;
    // the cross-check is about the body, so these documents declare "1.0".
    TFileXml cond;
    buildCondiciones(cond, QStringLiteral("P&01"), value);
    // Key 0 is the declaration, because the builder adds it first.
    cond.Keys(0)->SetAttribute_String(QStringLiteral("version"), QStringLiteral("1.0"));
    TFileXml various;
    TFileXml_Key* root = various.AddKey(nullptr, QStringLiteral("Document"));
    // Content that would break the markup if it were written unchanged: the end of a comment, the
    // end of a CDATA section, a line end and reserved characters.
    various.AddKey_AsComment(root, QStringLiteral("a -- b -->"));
    various.AddKey_AsCData(root, QStringLiteral("x ]]> y"));
    various.AddKey(root, QStringLiteral("Nota"))->SetText_String(QStringLiteral("l1\nl2 & <x>"));
    TFileXml_Key* empty = various.AddKey(root, QStringLiteral("Vacio"));
    empty->AddAttribute_String(QStringLiteral("v"), QString());

    const struct {
        TFileXml* doc;
        TFileTextFormat format;
        const char* xpath;
        QString expected;
    } cases[] = {
        {&cond, ftf_UTF8, "string(/Document/Condicion0/@Descripcion)", value},
        {&cond, ftf_UTF8BOM, "string(/Document/Condicion0/@Proveedor)", QStringLiteral("P&01")},
        {&cond, ftf_UTF16LEBOM, "string(/Document/@NombreDocumento)", QStringLiteral("TalvexCondiciones")},
        {&various, ftf_UTF8, "string(/Document/Nota)", QStringLiteral("l1\nl2 & <x>")},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Rows share the same documents, so the format has to be set again right before each save.
        c.doc->SetTextFormat(c.format);
        const QString path = dir.filePath(QStringLiteral("d%1.xml").arg(n++));
        c.doc->SaveTo_File(path);
        QProcess q;
        q.start(xmllint, {QStringLiteral("--xpath"), QString::fromLatin1(c.xpath), path});
        ASSERT_TRUE(q.waitForFinished(20000));
        EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardError().toStdString();
        // The tool prints a line end after the result, and the last character is cut off for that
        // reason.
        EXPECT_EQ(QString::fromUtf8(q.readAllStandardOutput()).chopped(1), c.expected) << c.xpath;
    }
}

// A DOCTYPE is markup of its own: read raw, so written raw.  Escaping it made
// the first save invalid and added a layer of escaping on every save.
TEST(FileXmlText, DocTypeIsWrittenAsRead)
{
    TFileXml x;
    x.LoadFrom_File(talvex::test::fixture("doctype.xml"));
    // The DOCTYPE is the second top-level key of the fixture. The assertion stops the test here if
    // that changes, as the checks below depend on it.
    ASSERT_EQ(x.Keys(1)->KeyType, fxkt_DocType);
    const QString once = written(x);
    EXPECT_TRUE(once.contains(QStringLiteral("<!DOCTYPE lista [")));
    EXPECT_TRUE(once.contains(QStringLiteral("<!ELEMENT lista (item*)>")));
    EXPECT_FALSE(once.contains(QStringLiteral("&lt;")));
    TFileXml again;
    again.LoadFrom_String(once);
    // A second pass must change nothing; any escaping added on saving would show up here as a
    // growing text.
    EXPECT_EQ(written(again), once);
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Returns instead of skipping, because the checks above have already run and should count as a
    // result.
    if (xmllint.isEmpty())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.xml"));
    again.SaveTo_File(path);
    QProcess q;
    // With --valid the tool checks the document against the DTD it carries, so a damaged DOCTYPE
    // gives a non-zero exit code even if the rest is well formed.
    q.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--valid"), path});
    ASSERT_TRUE(q.waitForFinished(20000));
    EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardError().toStdString();
}
