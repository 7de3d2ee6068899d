#pragma once
// TDBListBox: a list whose selected item is the value of a field.
#include <QListWidget>
#include <memory>

namespace db {
class TDataSource;
class TField;
class TFieldDataLink;
} // namespace db

namespace talvex {

class TDBListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDBListBox(QWidget* parent = nullptr);
    ~TDBListBox() override;
    db::TDataSource* DataSource() const;
    void SetDataSource(db::TDataSource* source);
    QString DataField() const;
    void SetDataField(const QString& name);
    db::TField* Field() const;
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    void DataChange();
    void UpdateData();

private:
    std::unique_ptr<db::TFieldDataLink> FDataLink;
    bool FSetting = false;
    bool FStarting = false;
};

} // namespace talvex
