/*
 * Detects and writes Unicode marks, splits text into lines and keeps a text document that can be
 * read line by line or as a whole. One table ties each text format to its character coding and
 * mark; FileIni uses the same helpers. TFileText holds its content twice, as FText and as FLines,
 * and every change must leave the two in step. Apart from memo fields, loading and saving pass
 * through LoadFrom_FileBinary and SaveTo_FileBinary, which handle the mark and the line ends.
 */
#include "foundation/formatos/FileText.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileBinary_Blob.h"
#include "platform/db/Field.h"
#include "platform/base/Exceptions.h"

#include <cstring>
#include <iterator>

namespace talvex {

namespace {

struct TextFormatInfo {
    TFileTextFormat format;
    TFileCharFormat charFormat;
    // For a format that has no mark this is the format itself.
    TFileTextFormat withoutMark;
    const char* mark;
    // Given explicitly because a mark may contain zero bytes: the UTF-32BE one starts with two, so
    // a C string length would be 0.
    int markLength;
};

// One row per text format: its character coding, its twin without a mark, its mark.
constexpr TextFormatInfo kTextFormats[] = {
    {ftf_Ansi8, fcf_Ansi8, ftf_Ansi8, "", 0},
    {ftf_UTF8, fcf_UTF8, ftf_UTF8, "", 0},
    {ftf_UTF16BE, fcf_UTF16BE, ftf_UTF16BE, "", 0},
    {ftf_UTF16LE, fcf_UTF16LE, ftf_UTF16LE, "", 0},
    {ftf_UTF32BE, fcf_UTF32BE, ftf_UTF32BE, "", 0},
    {ftf_UTF32LE, fcf_UTF32LE, ftf_UTF32LE, "", 0},
    {ftf_UTF8BOM, fcf_UTF8, ftf_UTF8, "\xEF\xBB\xBF", 3},
    {ftf_UTF16BEBOM, fcf_UTF16BE, ftf_UTF16BE, "\xFE\xFF", 2},
    {ftf_UTF16LEBOM, fcf_UTF16LE, ftf_UTF16LE, "\xFF\xFE", 2},
    {ftf_UTF32BEBOM, fcf_UTF32BE, ftf_UTF32BE, "\x00\x00\xFE\xFF", 4},
    {ftf_UTF32LEBOM, fcf_UTF32LE, ftf_UTF32LE, "\xFF\xFE\x00\x00", 4},
};

// The enum value is used directly as the row index, so the table rows must follow the order of
// TFileTextFormat. A value outside the table falls back to plain UTF-8.
const TextFormatInfo& infoOf(TFileTextFormat format)
{
    const int i = int(format);
    return kTextFormats[(i >= 0 && i < int(std::size(kTextFormats))) ? i : int(ftf_UTF8)];
}

// Marks in the order they are tested: the four-byte FF FE 00 00 before FF FE.
constexpr TFileTextFormat kMarkOrder[] = {ftf_UTF8BOM, ftf_UTF16BEBOM, ftf_UTF32BEBOM, ftf_UTF32LEBOM,
                                          ftf_UTF16LEBOM};

} // namespace

TFileCharFormat FileText::CharFormatOf(TFileTextFormat format) { return infoOf(format).charFormat; }

QByteArray FileText::MarkOf(TFileTextFormat format)
{
    const auto& info = infoOf(format);
    return QByteArray(info.mark, info.markLength);
}

void FileText::SetCharFormat(TFileBinary& file, TFileTextFormat format)
{
    file.SetCharFormat(CharFormatOf(format));
}

TFileTextFormat FileText::WithoutMark(TFileTextFormat format) { return infoOf(format).withoutMark; }

// Looks for a mark at the current position and steps over it when found. Otherwise the position
// stays and the result is current without its mark, so unmarked data read under ftf_UTF8BOM yields
// ftf_UTF8.
TFileTextFormat FileText::DetectMark(TFileBinary& file, TFileTextFormat current)
{
    const QByteArray& bytes = file.Bytes();
    const qsizetype at = file.Position();
    for (TFileTextFormat f : kMarkOrder) {
        const auto& info = infoOf(f);
        // The length test comes first so that memcmp never reads past the end of short data.
        if (bytes.size() - at >= info.markLength &&
            std::memcmp(bytes.constData() + at, info.mark, size_t(info.markLength)) == 0) {
            // Room for the longest mark; the bytes are read only to move the position.
            char skipped[4];
            file.Read_Buffer(skipped, info.markLength);
            return f;
        }
    }
    return WithoutMark(current);
}

// CR, LF, CR LF and LF CR each count as one break. Text that ends in a break gets a final empty
// line, so "a\r\n" gives "a" and "", while empty text gives no lines at all.
QStringList FileText::SplitLines(const QString& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Only the opposite character completes a pair, so "\n\n" stays two breaks with an empty
        // line between them.
        const QChar partner = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
        if (i + 1 < n && text[i + 1] == partner)
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

TFileText::TFileText() = default;
TFileText::~TFileText() = default;

void TFileText::Clear()
{
    FText.clear();
    FLines.clear();
}

// FText keeps the line breaks as given; they become CR LF only once rebuildText runs after an
// edit.
void TFileText::SetText(const QString& value)
{
    FText = value;
    FLines = FileText::SplitLines(value);
}

// Must follow every direct change to FLines, or the whole text would no longer match the lines.
void TFileText::rebuildText() { FText = FLines.join(QStringLiteral("\r\n")); }

QString TFileText::Get_Line(int line) const
{
    return line >= 0 && line < FLines.size() ? FLines[line] : QString();
}

// An index outside the existing lines is ignored; the list never grows here.
void TFileText::Set_Line(int line, const QString& value)
{
    if (line < 0 || line >= FLines.size())
        return;
    FLines[line] = value;
    rebuildText();
}

void TFileText::AddLine(const QString& line)
{
    FLines.append(line);
    rebuildText();
}

// Appends directly to the last line without adding a break. Splitting the joined text again also
// lets a CR at the old end pair with an LF at the new start.
void TFileText::AddText(const QString& text) { SetText(FText + text); }

void TFileText::LoadFrom_FileBinary(TFileBinary* file)
{
    const TFileTextFormat remembered = FTextFormat;
    Clear();
    if (!file)
        return;
    FTextFormat = FileText::DetectMark(*file, FTextFormat);
    FileText::SetCharFormat(*file, FTextFormat);
    // Lines are gathered locally and stored at the end, so data that breaks off inside a character
    // leaves the document empty and the old format restored.
    QStringList lines;
    QString current;
    // Remembers that the last character read was a break, so a trailing one yields a final empty
    // line, as in SplitLines.
    bool endedLine = false;
    QChar c;
    while (!file->ReadedAll()) {
        if (!file->Read_Char(c)) { // the data ends inside a character
            FTextFormat = remembered;
            return;
        }
        if (c == u'\r' || c == u'\n') {
            const QChar partner = c == u'\r' ? QChar(u'\n') : QChar(u'\r');
            if (!file->ReadedAll()) {
                // Reading is the only way to see the next character, so the position is saved and
                // restored when it is not the partner; that character is then handled in the next
                // round.
                const qint32 before = file->Position();
                QChar next;
                if (!file->Read_Char(next)) {
                    FTextFormat = remembered;
                    return;
                }
                if (next != partner)
                    file->SetPosition(before);
            }
            lines.append(current);
            current.clear();
            endedLine = true;
        } else {
            current.append(c);
            endedLine = false;
        }
    }
    if (!current.isEmpty() || endedLine)
        lines.append(current);
    FLines = std::move(lines);
    // The whole text is joined with CR LF, whichever breaks the data used.
    rebuildText();
}

void TFileText::LoadFrom_File(const QString& fileName)
{
    Clear();
    TFileBinary file;
    if (file.LoadFrom_FileTrimmed(fileName))
        LoadFrom_FileBinary(&file);
}

void TFileText::LoadFrom_BlobField(db::TField* field)
{
    // A field that is neither memo nor byte blob leaves the document empty.
    Clear();
    if (FileBlob::IsMemo(field)) {
        SetText(field->AsString()); // as it is: no mark, TextFormat unchanged
        return;
    }
    if (!FileBlob::IsByteBlob(field))
        return;
    TFileBinary file;
    file.LoadFrom_BlobField(field, 0);
    LoadFrom_FileBinary(&file);
}

void TFileText::LoadFrom_Stream(QIODevice* stream)
{
    Clear();
    if (!stream)
        return;
    TFileBinary file;
    file.LoadFrom_Stream(stream, 0);
    LoadFrom_FileBinary(&file);
}

void TFileText::LoadFrom_Bytes(const QByteArray& bytes)
{
    TFileBinary file;
    file.LoadFrom_Bytes(bytes, 0);
    LoadFrom_FileBinary(&file);
}

void TFileText::LoadFrom_Pointer(const void* pointer, qint32 size)
{
    Clear();
    if (!pointer)
        return;
    TFileBinary file;
    file.LoadFrom_Pointer(pointer, size);
    LoadFrom_FileBinary(&file);
}

// Breaks go between lines only, so the final empty line kept by loading brings back a trailing
// break: "a" and "" are written as "a" plus one line end.
void TFileText::SaveTo_FileBinary(TFileBinary* file) const
{
    if (!file)
        return;
    FileText::SetCharFormat(*file, FTextFormat);
    const QByteArray mark = FileText::MarkOf(FTextFormat);
    file->Write_Buffer(mark.constData(), qint32(mark.size()));
    const QString eol = FSave_EolAsLf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (i > 0)
            file->Write_Chars(eol);
        // Lines and breaks both go through Write_Chars, so the character format set above applies
        // to them alike, while the mark is written as raw bytes.
        file->Write_Chars(FLines[i]);
    }
}

void TFileText::SaveTo_File(const QString& fileName) const
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return;
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_File(name);
}

void TFileText::SaveTo_BlobField(db::TField* field) const
{
    if (FileBlob::IsMemo(field)) {
        // The memo receives the text with its present breaks; neither the mark nor the
        // Save_EolAsLf setting applies.
        field->SetAsString(FText);
        return;
    }
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_BlobField(field);
}

void TFileText::SaveTo_Stream(QIODevice* stream) const
{
    if (!stream)
        return;
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_Stream(stream);
}

void TFileText::SaveTo_Bytes(QByteArray& bytes) const
{
    TFileBinary file;
    SaveTo_FileBinary(&file);
    file.SaveTo_Bytes(bytes);
}

} // namespace talvex
