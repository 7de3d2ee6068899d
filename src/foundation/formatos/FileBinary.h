#pragma once
// TFileBinary: the binary record stream under every format the program stores
// itself. A growable in-memory buffer with a read position; typed values are
// appended little-endian with no tags or padding and read back in the same
// order. Characters are coded by CharFormat (not recorded in the data).
//
// Readers come in pairs: the value form throws the silent abort (EAbort) when
// the data cannot satisfy it, the form with a reference parameter returns false.
// Readers treat the buffer as hostile: every count is checked against the bytes
// that remain before anything is allocated.
//
// 8-bit form (fcf_Ansi8): each character is stored as its Windows-1252 byte,
// as the tables' texts are, so "€", the typographic dashes and quotes come
// back as written; a character outside Windows-1252 is written as "?".
// Editors of values that go to an 8-bit record refuse such characters where
// they are typed (Ansi8_CanHold, Ansi8_FirstUnholdable, Ansi8_Refusal).
// Records written by the original program kept the low byte of each
// character: they read as before, but for the bytes 0x80-0x9F, which only
// the C1 control characters gave and now read as Windows-1252's.
#include "foundation/formatos/FileBinary_Formats.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace db {
class TField;
}

namespace talvex {

class TFileBinary {
public:
    TFileBinary();
    ~TFileBinary();
    TFileBinary(const TFileBinary&) = delete;
    TFileBinary& operator=(const TFileBinary&) = delete;

    void Clear();
    void Clear(TFileCharFormat charFormat, const QString& encodePassword,
               TCrypt_Algorithm encodeAlgorithm);

    TFileCharFormat CharFormat() const { return FCharFormat; }
    void SetCharFormat(TFileCharFormat value) { FCharFormat = value; }
    qint32 Size() const { return qint32(FMem.size()); }
    qint32 Position() const { return FReadPos; }
    // Ignored unless 0 <= value < Size().
    void SetPosition(qint32 value);
    bool ReadedAll() const { return FReadPos >= Size(); }
    qint32 MaxLenStr() const { return FMaxLenStr; }
    void SetMaxLenStr(qint32 value) { FMaxLenStr = value; }
    qint32 GrowSize() const { return FWriteGrowSize; }
    void SetGrowSize(qint32 value) { FWriteGrowSize = value; }
    QString EncodePassword() const { return FEncodePassword; }
    void SetEncodePassword(const QString& value) { FEncodePassword = value; }
    TCrypt_Algorithm EncodeAlgorithm() const { return FEncodeAlgorithm; }
    void SetEncodeAlgorithm(TCrypt_Algorithm value) { FEncodeAlgorithm = value; }
    // The content (not encoded).
    const QByteArray& Bytes() const { return FMem; }

    // The 8-bit rule: true when every character of text has a Windows-1252 byte.
    static bool Ansi8_CanHold(const QString& text);
    // Index of the first character without one, or -1.
    static qsizetype Ansi8_FirstUnholdable(const QString& text);
    // Why text cannot be stored in 8 bits, naming its first such character;
    // empty when it can.
    static QString Ansi8_Refusal(const QString& text);

    // ---- Writers (append at Size) ----
    void Write_Byte(quint8 value);
    void Write_Word(quint16 value);
    void Write_Longword(quint32 value);
    void Write_UInt64(quint64 value);
    void Write_Shortint(qint8 value);
    void Write_Smallint(qint16 value);
    void Write_Longint(qint32 value);
    void Write_Int64(qint64 value);
    void Write_Single(float value);
    void Write_Double(double value);
    void Write_Extended(long double value);
    void Write_Boolean(bool value);
    void Write_Date(double value);
    void Write_DateTime(double value);
    void Write_Buffer(const void* buffer, qint32 size);
    void Write_Memory(const void* value, qint32 size);
    void Write_Stream(QIODevice* value);
    void Write_Char(QChar value);
    void Write_Chars(const QString& value);
    void Write_CharsLine(const QString& value, bool save_EolAsLf);
    void Write_String(const QString& value);

    // ---- Readers: value form (silent abort) and Boolean form ----
    quint8 Read_Byte();
    bool Read_Byte(quint8& value);
    quint16 Read_Word();
    bool Read_Word(quint16& value);
    quint32 Read_Longword();
    bool Read_Longword(quint32& value);
    quint64 Read_UInt64();
    bool Read_UInt64(quint64& value);
    qint8 Read_Shortint();
    bool Read_Shortint(qint8& value);
    qint16 Read_Smallint();
    bool Read_Smallint(qint16& value);
    qint32 Read_Longint();
    bool Read_Longint(qint32& value);
    qint64 Read_Int64();
    bool Read_Int64(qint64& value);
    float Read_Single();
    bool Read_Single(float& value);
    double Read_Double();
    bool Read_Double(double& value);
    long double Read_Extended();
    bool Read_Extended(long double& value);
    bool Read_Boolean();
    bool Read_Boolean(bool& value);
    double Read_Date();
    bool Read_Date(double& value);
    double Read_DateTime();
    bool Read_DateTime(double& value);

    void Read_Buffer(void* buffer, qint32 size);
    void Read_Buffer(void* buffer, qint32 size, bool& ok);
    // A counted block; value is replaced.
    void Read_Memory(QByteArray& value);
    void Read_Memory(QByteArray& value, bool& ok);
    // The stream is emptied, then receives the counted block from its start.
    void Read_Stream(QIODevice* value);
    void Read_Stream(QIODevice* value, bool& ok);

    QChar Read_Char();
    bool Read_Char(QChar& value);
    // The rest of the data, up to the first character that cannot be read.
    QString Read_Chars();
    QString Read_Chars(qint32 count);
    bool Read_Chars(QString& value, qint32 count);
    // One line ending in CR, LF, CR LF or LF CR (or the end of the data).
    // Fails when the data is exhausted, when the line exceeds MaxLenStr, or when
    // the data ends inside a character.
    QString Read_CharsLine();
    bool Read_CharsLine(QString& value);
    QString Read_String();
    bool Read_String(QString& value);

    // ---- Loading (each empties the buffer first) ----
    void LoadFrom_File(const QString& fileName, qint32 maxSize);
    // The whole file named, blanks trimmed; False, and nothing read, when the
    // name is blank.
    bool LoadFrom_FileTrimmed(const QString& fileName);
    void LoadFrom_BlobField(db::TField* field, qint32 maxSize);
    void LoadFrom_Stream(QIODevice* stream, qint32 maxSize);
    void LoadFrom_Bytes(const QByteArray& bytes, qint32 maxSize);
    void LoadFrom_Pointer(const void* pointer, qint32 size);

    // ---- Saving (the buffer passes through the encoding) ----
    // Written to a temporary file in the same folder, then renamed over fileName.
    void SaveTo_File(const QString& fileName) const;
    void SaveTo_BlobField(db::TField* field) const;
    void SaveTo_Stream(QIODevice* stream) const;
    void SaveTo_Bytes(QByteArray& bytes) const;
    // Frees *pointer (std::free), returns a std::malloc'ed copy; caller frees.
    void SaveTo_Pointer(void*& pointer, qint32& size) const;

    // The nine-byte document header check: "TALVEX" + a three-letter word
    // versus an XML document starting "<?xml ver".
    enum THeaderKind { hk_Unknown, hk_Xml, hk_Binary };
    // Reads the first nine bytes, returns the position to 0 and tells which.
    THeaderKind PeekHeader(const char* signature9);

private:
    bool canRead(qint64 n) const { return n >= 0 && qint64(FReadPos) + n <= qint64(FMem.size()); }
    void append(const void* data, qint32 n);
    template <class T> void writeLE(T value);
    template <class T> bool readLE(T& value);
    template <class T> T readLEOrAbort();
    bool readCharRaw(char16_t& unit);
    int encodeChar(char16_t unit, unsigned char bytes[4]) const;
    void loadDecoded(const char* data, qint64 size);
    QByteArray encoded() const;

    TFileCharFormat FCharFormat = fcf_UTF8;
    QByteArray FMem;
    qint32 FReadPos = 0;
    qint32 FWriteGrowSize = 1024;
    qint32 FMaxLenStr = 0;
    QString FEncodePassword;
    TCrypt_Algorithm FEncodeAlgorithm = tca_None;
};

// Message texts of the file errors ("Imposible abrir el fichero " …).
namespace FileBinaryErrors {
QString Text(const char* prefix, const QString& fileName, const QString& systemText);
}

} // namespace talvex
