// The XML text form of TFileXml: writer, reader and the load/save operations.
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileText.h"
#include "foundation/formatos/FileXml.h"
#include "foundation/general/General_Text.h"

#include <QFileInfo>

namespace talvex {

namespace {

// Carries no position or message. It is thrown at any depth of the reader and caught in
// LoadFrom_FileBinary, which throws away the keys made so far.
struct ParseError {};

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Every line end (CR LF, LF CR, CR, LF) replaced by eol.
QString normaliseLineEnds(const QString& text, const QString& eol)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineEnd(c)) {
            out += c;
            continue;
        }
        // Two line-end characters form one line end if they differ. "\r\n\r\n" thus counts as two
        // line ends, and "\n\n" also as two, because equal neighbours are not paired.
        if (i + 1 < text.size() && isLineEnd(text[i + 1]) && text[i + 1] != c)
            ++i;
        out += eol;
    }
    return out;
}

// Trimmed, and every run of spaces reduced to one.
QString collapseSpaces(const QString& text)
{
    // Trimming comes first so that no single space is left over at either end.
    const QString t = General::Str_Trim(text);
    QString out;
    out.reserve(t.size());
    // Looks at the character before in the source and not in the result, so of three spaces the
    // first is kept and the next two are dropped. Tabs are not spaces here; specialsToSpaces has
    // to run earlier if they should take part.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i] == u' ' && i > 0 && t[i - 1] == u' '))
            out += t[i];
    return out;
}

// Line ends go through normaliseLineEnds and not a plain replace, so a CR LF pair gives one space
// and not two.
QString specialsToSpaces(const QString& text)
{
    QString out = normaliseLineEnds(text, QStringLiteral(" "));
    out.replace(u'\t', u' ');
    return out;
}

} // namespace

// ---------------------------------------------------------------- writer

namespace {

// Walks the tree and sends each piece straight to the output. It keeps references to the document
// and the output, so both must outlive it; SaveTo_FileBinary makes one per save.
class Writer {
public:
    Writer(const TFileXml& doc, TFileBinary& out)
        : doc_(doc), out_(out), eol_(doc.Save_EolAsLf() ? QStringLiteral("\n") : QStringLiteral("\r\n"))
    {
    }

    // Writes one key with everything below it, calling itself for subkeys one level deeper. Each
    // key ends with a line end, which lets the caller put its own closing tag on a fresh line.
    void key(const TFileXml_Key& k, int depth)
    {
        // The lower bound of zero guards against a negative indent length, as a negative size is
        // no valid length for a string.
        const QString indent(std::max(0, depth * doc_.Save_IndentLength()), u' ');
        switch (k.KeyType) {
        case fxkt_Element: {
            // The text as written decides (a text of blanks is written empty).
            const QString text = value(k.Text);
            const bool simple = doc_.Save_SimplifyEnds() && text.isEmpty() && k.Subkeys.empty();
            put(indent + u'<' + General::Str_Trim(k.Name) + attributes(k));
            if (simple) {
                put(QStringLiteral("/>") + eol_);
                return;
            }
            put(QStringLiteral(">"));
            put(text);
            // The line end and the second indent are added just for elements with subkeys. A plain
            // <a>x</a> stays on one line, so no layout gets into its text.
            if (!k.Subkeys.empty()) {
                put(eol_);
                for (const auto& sub : k.Subkeys)
                    key(*sub, depth + 1);
                put(indent);
            }
            put(QStringLiteral("</") + General::Str_Trim(k.Name) + u'>' + eol_);
            return;
        }
        // Name and attributes are all that is written; a Text set on an instruction does not reach
        // the file.
        case fxkt_Instruction:
            put(indent + QStringLiteral("<?") + General::Str_Trim(k.Name) + attributes(k) + QStringLiteral("?>") + eol_);
            return;
        case fxkt_Comment:
            put(indent + comment(k.Text) + eol_);
            return;
        case fxkt_DocType:
            // Markup of its own (quoted identifiers, an internal subset), read
            // back raw: written as it is, escaping would pile up on each save.
            put(indent + QStringLiteral("<!DOCTYPE ") + docType(k.Text) + u'>' + eol_);
            return;
        case fxkt_CData:
            put(indent + cdata(k.Text) + eol_);
            return;
        case fxkt_Unknow:
            return;
        }
    }

private:
    void put(const QString& text) { out_.Write_Chars(text); }

    QString attributes(const TFileXml_Key& k) const
    {
        QString out;
        // Each value is converted before the emptiness test, so a value of blanks counts as empty
        // once the space option has trimmed it. An attribute without a name is left out whatever
        // its value.
        for (const auto& a : k.Attributes) {
            const QString name = General::Str_Trim(a.Name);
            const QString v = value(a.Value);
            if (name.isEmpty() || (v.isEmpty() && doc_.Save_SimplifyAttributes()))
                continue;
            out += u' ' + name + QStringLiteral("=\"") + v + u'"';
        }
        return out;
    }

    // The reader ends a DOCTYPE at the ">" that balances its "<"s: a text
    // read from a damaged file may not balance, and would then read back
    // otherwise.  A ">" that would end it early is dropped, and the "<"s
    // left open are closed.
    static QString docType(const QString& text)
    {
        QString s;
        s.reserve(text.size());
        // Starts at 1 for the "<" of "<!DOCTYPE" itself, as the reader's count does; the two must
        // stay in step. The text "a>b<c" becomes "ab<c>": the early ">" is dropped and the open
        // "<" is closed at the end.
        int depth = 1;
        for (QChar c : text) {
            if (c == u'<')
                ++depth;
            else if (c == u'>' && depth == 1)
                continue;
            else if (c == u'>')
                --depth;
            s += c;
        }
        while (depth-- > 1)
            s += u'>';
        return s;
    }

    // Attribute values and element texts. Everything that would
    // not read back is escaped: the markup characters including "&", and the
    // control characters and surrogates as numeric references.
    QString value(const QString& text) const
    {
        QString s;
        s.reserve(text.size());
        // One pass over the source, so the "&" of an inserted "&lt;" is not escaped again. The
        // single quote needs no escape, because attributes are written between double quotes.
        for (QChar c : text) {
            switch (c.unicode()) {
            case u'&': s += QStringLiteral("&amp;"); break;
            case u'<': s += QStringLiteral("&lt;"); break;
            case u'>': s += QStringLiteral("&gt;"); break;
            case u'"': s += QStringLiteral("&quot;"); break;
            default: s += c;
            }
        }
        // Trimmed (with the spaces collapsed) before line ends and tabs are
        // written as references, as the reader trims after reading them: a
        // value that began or ended with one came back without it, and so
        // changed again at the next save.
        if (doc_.Save_SupressSpecials()) {
            s = specialsToSpaces(s);
            if (doc_.Save_SupressSpaces())
                s = collapseSpaces(s);
        } else {
            // Line ends are made uniform before they become references: CR LF is written as
            // "&#10;" with the LF option and as "&#13;&#10;" without it.
            s = normaliseLineEnds(s, eol_);
            if (doc_.Save_SupressSpaces())
                s = collapseSpaces(s);
            // Comes after the escaping of "&", so the references put in here stay intact.
            if (doc_.Save_CodifyEolInValue()) {
                s.replace(u'\r', QStringLiteral("&#13;"));
                s.replace(u'\n', QStringLiteral("&#10;"));
                s.replace(u'\t', QStringLiteral("&#9;"));
            }
        }
        QString out;
        out.reserve(s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t u = s[i].unicode();
            // A valid pair becomes one hexadecimal reference to the whole character: U+1F600 is
            // written as "&#x1f600;", which the reader turns back into the same pair.
            if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
                out += QStringLiteral("&#x%1;").arg(uint(QChar::surrogateToUcs4(u, s[i + 1].unicode())), 0, 16);
                ++i;
            } else if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || QChar::isSurrogate(u)) {
                // Control characters and unpaired surrogates get decimal references, such as
                // "&#1;" or "&#55296;". This matters most for character 0, which would end the
                // text at loading if it were written raw.
                out += QStringLiteral("&#%1;").arg(int(u));
            } else {
                out += QChar(u);
            }
        }
        return out;
    }

    QString comment(const QString& text) const
    {
        // "--" may not appear inside a comment: break every pair apart.
        QString s = normaliseLineEnds(text, eol_);
        // One replacement is not enough for longer runs: "---" first becomes "- --", which still
        // holds a pair, and then "- - -".
        while (s.contains(QStringLiteral("--")))
            s.replace(QStringLiteral("--"), QStringLiteral("- -"));
        if (s.endsWith(u'-'))
            s += u' ';
        return QStringLiteral("<!-- ") + s + QStringLiteral(" -->");
    }

    QString cdata(const QString& text) const
    {
        QString s = normaliseLineEnds(text, eol_);
        // The end mark cannot be escaped inside a section, so it is divided between two. The text
        // "a]]>b" is written as two sections holding "a]]" and ">b", and the reader makes a key of
        // each.
        s.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        return QStringLiteral("<![CDATA[") + s + QStringLiteral("]]>");
    }

    const TFileXml& doc_;
    TFileBinary& out_;
    const QString eol_;
};

} // namespace

void TFileXml::SaveTo_FileBinary(TFileBinary* file) const
{
    if (!file)
        return;
    // The mark goes out as raw bytes ahead of the text, and the character format is set before the
    // first Write_Chars, since from there on the output encodes what the writer sends.
    const QByteArray mark = FileText::MarkOf(FTextFormat);
    file->Write_Buffer(mark.constData(), qint32(mark.size()));
    FileText::SetCharFormat(*file, FTextFormat);
    Writer writer(*this, *file);
    for (const auto& k : FKeys)
        writer.key(*k, 0);
}

// ---------------------------------------------------------------- reader

struct FileXmlReader {
    // Keeps a reference to the source text and no copy, so the string must live as long as the
    // reader does.
    FileXmlReader(TFileXml& doc, const QString& src) : doc_(doc), s_(src) {}

    // Handles the top level, where nothing but blanks may stand between keys. Running out of input
    // here is the normal end, so an empty text gives an empty document and no error.
    void run()
    {
        static const QStringList openers = {QStringLiteral("<?"), QStringLiteral("<!--"), QStringLiteral("<!DOCTYPE"),
                                            QStringLiteral("<![CDATA["), QStringLiteral("</"), QStringLiteral("<")};
        for (;;) {
            skipWhitespace();
            if (atEnd())
                return;
            const QString m = match(openers);
            if (m == u"<?")
                tag(Instruction);
            else if (m == u"<!--")
                comment();
            else if (m == u"<!DOCTYPE")
                doctype();
            else if (m == u"<![CDATA[")
                cdata();
            else if (m == u"<") {
                // tag returns nullptr for an element closed by "/>", which has no content to read.
                if (TFileXml_Key* element = tag(StartTag))
                    content(element, 1);
            } else
                throw ParseError(); // "</" or text at the top level
        }
    }

private:
    enum TagKind { Instruction, StartTag, EndTag };

    bool atEnd() const { return p_ >= s_.size(); }
    // Gives character 0 at the end of the data, so comparing it with "=" or a quote simply fails
    // and needs no separate test for the end.
    QChar cur() const { return atEnd() ? QChar(0) : s_[p_]; }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const QChar c = s_[p_];
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return;
            ++p_;
        }
    }

    // The longest of the strings that the input spells from here; consumed.
    QString match(const QStringList& list)
    {
        const QStringView rest = QStringView(s_).mid(p_);
        qsizetype best = -1;
        // The longest match wins and the order in the list does not matter. This is needed because
        // "<" is the start of all the other openers. Without a match nothing is consumed and the
        // result is empty.
        for (qsizetype i = 0; i < list.size(); ++i)
            if (rest.startsWith(list[i]) && (best < 0 || list[i].size() > list[best].size()))
                best = i;
        if (best < 0)
            return QString();
        p_ += list[best].size();
        return list[best];
    }

    // Returns an empty string and stays where it is if the first character cannot start a name;
    // callers treat that as an error.
    QString name()
    {
        const qsizetype start = p_;
        if (!atEnd() && TFileXml::IsNameStartChar(s_[p_])) {
            ++p_;
            while (!atEnd() && TFileXml::IsNameChar(s_[p_]))
                ++p_;
        }
        return s_.mid(start, p_ - start);
    }

    // Characters up to the terminator, which is consumed; the end of the data
    // before it is an error.
    QString until(const QString& terminator)
    {
        const qsizetype end = s_.indexOf(terminator, p_);
        if (end < 0)
            throw ParseError();
        const QString text = s_.mid(p_, end - p_);
        p_ = end + terminator.size();
        return text;
    }

    // Reads the rest of a tag whose opener is already consumed: name, attributes and terminator.
    // The kind then decides which terminator is acceptable. An element still open is returned so
    // that its content can be read; for end tags and elements closed by "/>" the result is
    // nullptr.
    TFileXml_Key* tag(TagKind kind)
    {
        static const QStringList terminators = {QStringLiteral("?>"), QStringLiteral("/>"), QStringLiteral(">")};
        const QString tagName = name();
        if (tagName.isEmpty())
            throw ParseError();
        TFileXml_Attributes attributes;
        QString end;
        for (;;) {
            skipWhitespace();
            // Terminators are tried before an attribute name, so a tag may end directly after its
            // name or after blanks.
            end = match(terminators);
            if (!end.isEmpty())
                break;
            TFileXml_Attribute a;
            a.Name = name();
            // The "=" must follow the name directly and the quote must follow the "=", so a = "1"
            // is a parse error.
            if (a.Name.isEmpty() || cur() != u'=')
                throw ParseError();
            ++p_;
            const QChar quote = cur();
            if (quote != u'"' && quote != u'\'')
                throw ParseError();
            ++p_;
            // The closing quote is searched in the raw text and the references are decoded
            // afterwards, so a "&quot;" inside the value does not end it. The value may contain
            // ">" and line ends.
            a.Value = loadValue(until(QString(quote)), true);
            attributes.append(std::move(a));
        }
        switch (kind) {
        case Instruction: {
            if (end != u"?>")
                throw ParseError();
            // The constructor hangs the key under current_, or at the top level when that is
            // nullptr, and the tree owns it from then on. If a ParseError follows, Clear removes
            // it.
            auto* key = new TFileXml_Key(&doc_, current_, fxkt_Instruction, tagName, QString());
            key->Attributes = std::move(attributes);
            return key;
        }
        case StartTag: {
            if (end == u"?>")
                throw ParseError();
            auto* key = new TFileXml_Key(&doc_, current_, fxkt_Element, tagName, QString());
            key->Attributes = std::move(attributes);
            return end == u"/>" ? nullptr : key;
        }
        case EndTag:
            // An end tag must name the innermost open element exactly, case included; overlapping
            // elements such as <a><b></a></b> end the load here.
            if (end != u">" || !current_ || current_->Name != tagName)
                throw ParseError();
            current_ = current_->ParentKey;
            return nullptr;
        }
        return nullptr;
    }

    // Reads everything up to the end tag of element, calling itself for each nested element.
    // Character data from all gaps between subkeys is collected in one string.
    void content(TFileXml_Key* element, int depth)
    {
        static const QStringList openers = {QStringLiteral("<?"), QStringLiteral("<!--"), QStringLiteral("<!DOCTYPE"),
                                            QStringLiteral("<![CDATA["), QStringLiteral("</"), QStringLiteral("<")};
        if (depth > TFileXml::kMaxDepth)
            throw ParseError();
        TFileXml_Key* const outer = current_;
        // From here on new keys attach to this element, so this must be set before any other part
        // of the content is read.
        current_ = element;
        QString data;
        while (!atEnd()) {
            const QString m = match(openers);
            if (m.isEmpty()) {
                data += s_[p_++];
            } else if (m == u"<?") {
                tag(Instruction);
            } else if (m == u"<!--") {
                comment();
            } else if (m == u"<!DOCTYPE") {
                doctype();
            } else if (m == u"<![CDATA[") {
                cdata();
            } else if (m == u"<") {
                if (TFileXml_Key* child = tag(StartTag))
                    content(child, depth + 1);
            } else { // "</"
                // The text is decoded once, when all of it has been gathered, and it is stored at
                // the end tag and nowhere else.
                element->Text = loadValue(data, true);
                // Also moves current_ back to the parent, which is why the return needs no
                // restoring of outer.
                tag(EndTag);
                return;
            }
        }
        current_ = outer; // the data ended inside the element: it stays open
    }

    // Comments and CDATA sections are not decoded, since the writer escapes nothing in them:
    // "&lt;" stays as these four characters.
    void comment() { new TFileXml_Key(&doc_, current_, fxkt_Comment, QString(), loadValue(until(QStringLiteral("-->")), false)); }
    void cdata() { new TFileXml_Key(&doc_, current_, fxkt_CData, QString(), loadValue(until(QStringLiteral("]]>")), false)); }

    void doctype()
    {
        // Counts brackets so that declarations inside the internal subset do not end it. In
        // "<!DOCTYPE a [<!ELEMENT a ANY>]>" the count goes 1, 2, 1, 0, and the last ">" closes.
        // Without a closing bracket the rest of the input becomes the text.
        int depth = 1;
        const qsizetype start = p_;
        qsizetype end = -1;
        while (!atEnd()) {
            const QChar c = s_[p_++];
            if (c == u'<')
                ++depth;
            else if (c == u'>' && --depth == 0) {
                end = p_ - 1;
                break;
            }
        }
        const QString text = s_.mid(start, (end < 0 ? p_ : end) - start);
        new TFileXml_Key(&doc_, current_, fxkt_DocType, QString(), loadValue(text, false));
    }

    QString decodeEntities(const QString& text) const
    {
        QString out;
        out.reserve(text.size());
        qsizetype i = 0;
        qsizetype nextSemi = 0; // first ";" at or after the scan, kept so that the scan stays linear
        while (i < text.size()) {
            // Searches again just when the remembered ";" lies behind the scan. Once none is left
            // the value is -1 and no further search is made, so a text with many "&" is not
            // scanned to its end for each.
            if (text[i] == u'&' && nextSemi >= 0 && nextSemi <= i)
                nextSemi = text.indexOf(u';', i + 1);
            const qsizetype semi = text[i] == u'&' ? nextSemi : -1;
            const QString ref = semi < 0 ? QString() : General::Str_Trim(text.mid(i + 1, semi - i - 1));
            // An "&" with no ";" after it, or with nothing between the two, is kept as an ordinary
            // character.
            if (ref.isEmpty()) {
                out += text[i++];
                continue;
            }
            out += reference(ref);
            i = semi + 1;
        }
        return out;
    }

    // Only numeric references and the entity table: nothing else is resolved.
    QString reference(const QString& ref) const
    {
        if (ref.startsWith(u'#')) {
            const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
            const QString digits = ref.mid(hex ? 2 : 1);
            // Eight digits at most fit a 32-bit number in either base, so the conversion cannot
            // overflow. The loop below then admits plain digits of that base and no sign or blank.
            bool ok = !digits.isEmpty() && digits.size() <= 8;
            for (QChar c : digits) {
                const char16_t u = c.unicode();
                ok = ok && ((u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))));
            }
            const uint code = ok ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
            // Malformed numbers and codes beyond the Unicode range become "?", as unknown names do
            // below, and the load goes on.
            if (!ok || code > 0x10FFFF)
                return QStringLiteral("?");
            // Codes above 0xFFFF need two QChars: "#x1F600" gives a surrogate pair, while "#65"
            // gives the single character "A".
            if (code > 0xFFFF) {
                const char32_t c32 = code;
                return QString::fromUcs4(&c32, 1);
            }
            return QString(QChar(char16_t(code)));
        }
        for (const auto& e : doc_.Entities())
            if (e.Name == ref)
                return e.ValueFinal;
        return QStringLiteral("?");
    }

    // The order matters: references are decoded first so that line ends written that way are
    // treated like real ones, and tabs become spaces before runs are reduced. With both suppress
    // options on, "a&#10;&#9;b" ends as "a b".
    QString loadValue(const QString& text, bool decode) const
    {
        QString s = decode ? decodeEntities(text) : text;
        s = normaliseLineEnds(s, doc_.Load_EolAsLf() ? QStringLiteral("\n") : QStringLiteral("\r\n"));
        if (doc_.Load_SupressSpecials())
            s = specialsToSpaces(s);
        if (doc_.Load_SupressSpaces())
            s = collapseSpaces(s);
        return s;
    }

    TFileXml& doc_;
    const QString& s_;
    qsizetype p_ = 0;
    // The innermost open element, or nullptr at the top level. tag and content are the two places
    // that change it.
    TFileXml_Key* current_ = nullptr;
};

void TFileXml::LoadFrom_FileBinary(TFileBinary* file)
{
    // Kept because detection may change the format before the parser finds out that the text is
    // not valid.
    const TFileTextFormat remembered = FTextFormat;
    Clear();
    if (!file) {
        afterLoad();
        return;
    }
    // Measures what is left from the current position and not the whole size, so a document may
    // follow other data in the same file.
    bool ok = qint64(file->Size()) - file->Position() <= kMaxLoadBytes;
    if (ok) {
        // Must come before the first Read_Char, as the format found here decides how bytes become
        // characters.
        FTextFormat = FileText::DetectMark(*file, FTextFormat);
        FileText::SetCharFormat(*file, FTextFormat);
        // The character 0 (and the end of the data) ends the text.
        QString text;
        text.reserve(file->Size() - file->Position());
        QChar c;
        while (file->Read_Char(c) && c != QChar(0))
            text += c;
        try {
            FileXmlReader(*this, text).run();
        } catch (const ParseError&) {
            ok = false;
        }
    }
    if (!ok) {
        // The parser builds keys in the document as it goes, so a failure in the last tag leaves
        // nearly the whole tree behind; it is emptied here.
        Clear();
        FTextFormat = remembered;
    }
    afterLoad();
}

// ---------------------------------------------------------------- load and save

void TFileXml::SaveTo_File(const QString& fileName) const
{
    if (fileName.trimmed().isEmpty())
        return;
    // The text is built in memory first, so the target file is not touched until the whole
    // document has been written out.
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_File(fileName.trimmed());
}

void TFileXml::LoadFrom_File(const QString& fileName)
{
    // Cleared before anything can fail, so the document is empty even when reading the file
    // throws.
    Clear();
    const QString name = fileName.trimmed();
    TFileBinary file;
    // A file that does not exist has size 0 here and goes on to the read below, which is where its
    // absence is dealt with.
    if (name.isEmpty() || QFileInfo(name).size() > kMaxLoadBytes) { // refused before it is read
        LoadFrom_FileBinary(nullptr);
        return;
    }
    try {
        file.LoadFrom_File(name, 0);
    } catch (...) {
        // The handler runs before the exception travels on, because LoadFrom_FileBinary, which
        // would otherwise call it, is not reached.
        afterLoad();
        throw;
    }
    LoadFrom_FileBinary(&file);
}

void TFileXml::SaveTo_BlobField(db::TField* field) const
{
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_BlobField(field);
}

void TFileXml::LoadFrom_BlobField(db::TField* field)
{
    TFileBinary file;
    file.LoadFrom_BlobField(field, 0);
    LoadFrom_FileBinary(&file);
}

void TFileXml::SaveTo_Stream(QIODevice* stream) const
{
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_Stream(stream);
}

// The size limit is tested in LoadFrom_FileBinary, after the stream's data has been fetched.
void TFileXml::LoadFrom_Stream(QIODevice* stream)
{
    TFileBinary file;
    file.LoadFrom_Stream(stream, 0);
    LoadFrom_FileBinary(&file);
}

void TFileXml::SaveTo_Bytes(QByteArray& bytes) const
{
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_Bytes(bytes);
}

void TFileXml::LoadFrom_Bytes(const QByteArray& bytes)
{
    TFileBinary file;
    file.LoadFrom_Bytes(bytes, 0);
    LoadFrom_FileBinary(&file);
}

void TFileXml::LoadFrom_Pointer(const void* pointer, qint32 size)
{
    TFileBinary file;
    file.LoadFrom_Pointer(pointer, size);
    LoadFrom_FileBinary(&file);
}

void TFileXml::SaveTo_String(QString& text) const
{
    text.clear();
    QByteArray bytes;
    SaveTo_Bytes(bytes);
    TFileText t;
    // Must match the format the bytes were just written in, so that they are decoded with the same
    // coding.
    t.SetTextFormat(FTextFormat);
    t.LoadFrom_Bytes(bytes);
    text = t.Text();
}

void TFileXml::LoadFrom_String(const QString& text)
{
    TFileText t;
    // The same format is used for encoding here and as the starting format of the load, so the
    // characters come through the trip by way of bytes.
    t.SetTextFormat(FTextFormat);
    t.SetText(text);
    QByteArray bytes;
    t.SaveTo_Bytes(bytes);
    LoadFrom_Bytes(bytes);
}

} // namespace talvex
