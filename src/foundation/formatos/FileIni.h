#pragma once
// TFileIni: an in-memory store of named sections holding named items with a
// text value, read and written as INI text or in a compact binary form.
// Section and item names are trimmed and upper-cased; both are kept sorted by
// ordinal comparison. Values are converted with the store's own fixed
// settings (decimal ",", dates "dd/mm/yyyy", times "hh:mm:ss AMPM"), never
// the user's. Getters come in the forms GetValue_ (zero value or false),
// GetValueAbort_ (silent abort) and GetValueNoChange_ (caller's value kept).
#include "foundation/formatos/FileBinary_Formats.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
namespace db {
class TField;
}

namespace talvex {

class TFileBinary;

struct TFileIni_Item {
    QString Item;
    QString Value;
};
using TFileIni_Items = QList<TFileIni_Item>;

struct TFileIni_Section {
    QString Section;
    TFileIni_Items Items;
};
using TFileIni_Sections = QList<TFileIni_Section>;

// Value texts of the store (used by the setters and getters).
namespace FileIniFormat {
QString BooleanToText(bool value);
bool TextToBoolean(const QString& text, bool& value); // TRUE T SI S / FALSE F NO N
QString IntegerToText(qint32 value);
bool TextToInteger(const QString& text, qint32& value); // decimal, "$" or "0x" hex
QString DoubleToText(double value);                     // 15 digits, ","
bool TextToDouble(const QString& text, double& value);
QString DateToText(TDateTime value);                    // dd/mm/yyyy
bool TextToDate(const QString& text, TDateTime& value);
QString TimeToText(TDateTime value);                    // hh:mm:ss AM|PM
bool TextToTime(const QString& text, TDateTime& value);
QString DateTimeToText(TDateTime value);
bool TextToDateTime(const QString& text, TDateTime& value);
} // namespace FileIniFormat

class TFileIni {
public:
    TFileIni();
    ~TFileIni();
    TFileIni(const TFileIni&) = delete;
    TFileIni& operator=(const TFileIni&) = delete;

    void Clear();

    TFileTextFormat TextFormat() const { return FTextFormat; }
    void SetTextFormat(TFileTextFormat value) { FTextFormat = value; }
    bool Save_EolAsLf() const { return FSave_EolAsLf; }
    void SetSave_EolAsLf(bool value) { FSave_EolAsLf = value; }
    const TFileIni_Sections& Sections() const { return FSections; }

    // The whole store as INI text, each line ended by CR LF. Assigning adds
    // the items found (the store is not cleared first).
    QByteArray AsAnsiString() const; // Windows-1252
    void SetAsAnsiString(const QByteArray& value);
    QString AsUnicodeString() const;
    void SetAsUnicodeString(const QString& value);

    bool ExistsSection(const QString& section) const;
    bool ExistsItem(const QString& section, const QString& item) const;
    void DeleteSection(const QString& section);
    void DeleteItem(const QString& section, const QString& item);

    void SetValue_String(const QString& section, const QString& item, const QString& value);
    void SetValue_Boolean(const QString& section, const QString& item, bool value);
    void SetValue_Integer(const QString& section, const QString& item, qint32 value);
    void SetValue_Double(const QString& section, const QString& item, double value);
    void SetValue_Date(const QString& section, const QString& item, TDateTime value);
    void SetValue_Time(const QString& section, const QString& item, TDateTime value);
    void SetValue_DateTime(const QString& section, const QString& item, TDateTime value);
    void SetValue_Color(const QString& section, const QString& item, qint32 value);

    // The stored text of an item, or nullptr.
    const QString* FindValue(const QString& section, const QString& item) const;

#define TALVEX_INI_GETTERS(Name, Type)                                                          \
    bool GetValue_##Name(const QString& section, const QString& item, Type& value) const;       \
    Type GetValue_##Name(const QString& section, const QString& item) const;                    \
    void GetValueAbort_##Name(const QString& section, const QString& item, Type& value) const;  \
    Type GetValueAbort_##Name(const QString& section, const QString& item) const;                \
    void GetValueNoChange_##Name(const QString& section, const QString& item, Type& value) const;
    TALVEX_INI_GETTERS(String, QString)
    TALVEX_INI_GETTERS(Boolean, bool)
    TALVEX_INI_GETTERS(Integer, qint32)
    TALVEX_INI_GETTERS(Double, double)
    TALVEX_INI_GETTERS(Date, TDateTime)
    TALVEX_INI_GETTERS(Time, TDateTime)
    TALVEX_INI_GETTERS(DateTime, TDateTime)
    TALVEX_INI_GETTERS(Color, qint32)
#undef TALVEX_INI_GETTERS

    // Reads the store from file (expected at its start); an unreadable source
    // leaves the store empty and TextFormat unchanged, raising nothing.
    void LoadFrom_FileBinary(TFileBinary* file, bool binaryMode);
    void LoadFrom_File(const QString& fileName, bool binaryMode);
    void LoadFrom_Stream(QIODevice* stream, bool binaryMode);
    void LoadFrom_Bytes(const QByteArray& bytes, bool binaryMode);
    void LoadFrom_Pointer(const void* pointer, qint32 size, bool binaryMode);
    // Byte blob: as a file; memo: its text through AsUnicodeString.
    void LoadFrom_BlobField(db::TField* field, bool binaryMode);

    void SaveTo_FileBinary(TFileBinary* file, bool binaryMode) const;
    void SaveTo_File(const QString& fileName, bool binaryMode) const;
    void SaveTo_Stream(QIODevice* stream, bool binaryMode) const;
    void SaveTo_Bytes(QByteArray& bytes, bool binaryMode) const;
    void SaveTo_BlobField(db::TField* field, bool binaryMode) const;

private:
    void loadText(TFileBinary& file);
    void loadBinary(TFileBinary& file);

    TFileIni_Sections FSections;
    TFileTextFormat FTextFormat = ftf_UTF8;
    bool FSave_EolAsLf = false;
};

} // namespace talvex
