#pragma once
// A combo box for the filler tests: records what the fillers do to it.
#include "foundation/enums/Enums_Common.h"

#include <QStringList>

class FakeCombo : public talvex::Datos::ComboTarget {
public:
    explicit FakeCombo(bool db) : db_(db) {}
    bool HasStoredValues() const override { return db_; }
    void ClearItems() override { items.clear(); }
    void AddItem(const QString& text) override { items << text; }
    int ItemCount() const override { return int(items.size()); }
    void ClearValues() override { values.clear(); }
    void AddValue(const QString& value) override { values << value; }
    void SetDropDownCount(int count) override { dropDown = count; }

    QStringList items;
    QStringList values;
    int dropDown = -1;

private:
    bool db_;
};
