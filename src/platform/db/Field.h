#pragma once
// One column of a dataset: typed access to the current record's value, the
// per-field display settings and the four field events.  A field lives as
// long as its dataset keeps the same layout; it survives Close and Open.
#include "platform/db/DbTypes.h"

#include <QString>
#include <QVariant>

class QIODevice;
class QDate;
class QDateTime;

namespace db {

class TField {
public:
    TField(TDataSet* dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    const QString& FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    bool Calculated() const { return FFieldKind == fkCalculated; }
    // Characters of a text field, bytes of a bytes field; 0 for other types.
    int Size() const { return FSize; }
    // Position among the dataset's fields (0-based).
    int Index() const { return FIndex; }

    // Fixed-width numbers (xBase N): total width including sign and decimal
    // point, and decimals.  Width 0: no limit.
    int Width() const { return FWidth; }
    int Decimals() const { return FDecimals; }
    void SetNumericFormat(int width, int decimals);

    // Blob fields: ftBlob (bytes) or ftMemo (text).  The blob type can be
    // switched while the dataset is open; DataType follows it.
    bool IsBlob() const;
    TFieldType BlobType() const { return IsBlob() ? FDataType : ftUnknown; }
    void SetBlobType(TFieldType type);

    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& value) { FDisplayLabel = value; }
    int DisplayWidth() const;
    void SetDisplayWidth(int value) { FDisplayWidth = value; }
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& value) { FEditMask = value; }
    // Writable now: the dataset can modify and the field is not read-only
    // (calculated fields only while OnCalcFields runs).
    bool CanModify() const;

    bool IsNull() const;
    void Clear();

    QString AsString() const;
    void SetAsString(const QString& value);
    qint32 AsInteger() const;
    void SetAsInteger(qint32 value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    // A number the user typed: taken at the decimals a fixed-width column
    // keeps (Width > 0), so what is used before the record is saved is what
    // the table will hold.
    void SetAsTypedFloat(double value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    // Date fields give midnight; null gives an invalid QDateTime.
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value);
    // AsDateTime().date() and SetAsDateTime at midnight of the date, without
    // a QDateTime (and its time zone) for date fields.
    QDate AsDate() const;
    void SetAsDate(const QDate& value);
    // Typed value or a null QVariant.
    QVariant AsVariant() const;
    void SetAsVariant(const QVariant& value);
    // Blob bytes (memo: the stored bytes of the text).
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& value);

    // Text for editing and for display, through OnGetText when assigned.
    QString Text() const;
    QString DisplayText() const;
    // Sets the value from an edit's text, through OnSetText when assigned; a
    // number goes through SetAsTypedFloat.
    void SetText(const QString& value);

    // Blobs: size in bytes and stream access (see TDataSet::CreateBlobStream).
    qint64 BlobSize() const;
    void SaveToStream(QIODevice& stream) const;
    void LoadFromStream(QIODevice& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // Copies another field's value (null stays null), converting by type.
    void Assign(const TField& source);
    // The value converted to this field's storage type, without storing it;
    // raises the conversion error when it does not convert.
    QVariant ConvertValue(const QVariant& value) const;

    const TFieldNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TFieldNotifyEvent e) { FOnChange = std::move(e); }
    const TFieldGetTextEvent& OnGetText() const { return FOnGetText; }
    void SetOnGetText(TFieldGetTextEvent e) { FOnGetText = std::move(e); }
    const TFieldSetTextEvent& OnSetText() const { return FOnSetText; }
    void SetOnSetText(TFieldSetTextEvent e) { FOnSetText = std::move(e); }
    // A validate handler that raises refuses the value being set.
    const TFieldNotifyEvent& OnValidate() const { return FOnValidate; }
    void SetOnValidate(TFieldNotifyEvent e) { FOnValidate = std::move(e); }

private:
    friend class TDataSet;
    QVariant value() const;
    void setValue(const QVariant& value);
    QString defaultText(const QVariant& v) const;

    TDataSet* FDataSet;
    QString FFieldName;
    TFieldType FDataType;
    TFieldType FNaturalType;
    int FSize;
    TFieldKind FFieldKind;
    int FIndex = -1;
    int FSlot = -1;        // index in the record buffer (data) or calc buffer
    int FWidth = 0;
    int FDecimals = 0;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
    int FDisplayWidth = 0;
    QString FDisplayLabel;
    QString FEditMask;
    TFieldNotifyEvent FOnChange;
    TFieldGetTextEvent FOnGetText;
    TFieldSetTextEvent FOnSetText;
    TFieldNotifyEvent FOnValidate;
};

} // namespace db
