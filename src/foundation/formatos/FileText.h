#pragma once
// TFileText: a text held both as one string and as its lines, with the text
// format (character coding and byte-order mark) it is stored in. Lines split
// at CR, LF, CR LF and LF CR; the string rebuilt from lines joins them with
// CR LF. Loads and saves go through the binary record stream.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

namespace FileText {
// The character format that belongs to a text format.
TFileCharFormat CharFormatOf(TFileTextFormat format);
// Sets the stream's character format for a text in format; an 8-bit text is
// Windows-1252 ("ANSI"), as in the binary records.
void SetCharFormat(TFileBinary& file, TFileTextFormat format);
// The byte-order mark written before the characters (empty when none).
QByteArray MarkOf(TFileTextFormat format);
// The twin of a format without its mark (a format without a mark is kept).
TFileTextFormat WithoutMark(TFileTextFormat format);
// Looks for a byte-order mark at the start of file and moves its read position
// past it. Without a mark, current loses its mark (if it has one).
TFileTextFormat DetectMark(TFileBinary& file, TFileTextFormat current);
// Splits at CR, LF, CR LF, LF CR; a non-empty text ending in a line end has an
// empty last line; an empty text has no lines.
QStringList SplitLines(const QString& text);
} // namespace FileText

class TFileText {
public:
    TFileText();
    ~TFileText();
    TFileText(const TFileText&) = delete;
    TFileText& operator=(const TFileText&) = delete;

    void Clear();

    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    TFileTextFormat TextFormat() const { return FTextFormat; }
    void SetTextFormat(TFileTextFormat value) { FTextFormat = value; }
    bool Save_EolAsLf() const { return FSave_EolAsLf; }
    void SetSave_EolAsLf(bool value) { FSave_EolAsLf = value; }

    int LinesCount() const { return int(FLines.size()); }
    const QStringList& Lines() const { return FLines; }
    QString Get_Line(int line) const;
    void Set_Line(int line, const QString& value);
    void AddLine(const QString& line);
    void AddText(const QString& text);

    void LoadFrom_FileBinary(TFileBinary* file);
    void LoadFrom_File(const QString& fileName);
    // Byte blob: decoded with mark detection. Memo: its text as it is.
    void LoadFrom_BlobField(db::TField* field);
    void LoadFrom_Stream(QIODevice* stream);
    void LoadFrom_Bytes(const QByteArray& bytes);
    void LoadFrom_Pointer(const void* pointer, qint32 size);

    void SaveTo_FileBinary(TFileBinary* file) const;
    void SaveTo_File(const QString& fileName) const;
    void SaveTo_BlobField(db::TField* field) const;
    void SaveTo_Stream(QIODevice* stream) const;
    void SaveTo_Bytes(QByteArray& bytes) const;

private:
    void rebuildText();

    QString FText;
    QStringList FLines;
    TFileTextFormat FTextFormat = ftf_UTF8;
    bool FSave_EolAsLf = false;
};

} // namespace talvex
