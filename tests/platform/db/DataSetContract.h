#pragma once
// Behaviour every dataset kind shares, run against each kind.  A kind makes
// an open, empty dataset with the contract layout:
//   CODIGO String(10), NOMBRE String(30), CANTIDAD Integer, PRECIO Float,
//   FECHA Date, ACTIVO Boolean, NOTAS Memo, DATOS Blob (byte blob)
// in insertion order (no index selected).
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

struct DataSetKind {
    std::string name;
    std::function<std::unique_ptr<db::TDataSet>(const QString& folder)> make;
    // A second cursor on the same storage (read-only); null when the kind
    // has none.
    std::function<std::unique_ptr<db::TDataSet>(const QString& folder)> makeReader;
};

inline std::string PrintToString(const DataSetKind& k) { return k.name; }
inline void PrintTo(const DataSetKind& k, std::ostream* os) { *os << k.name; }

struct DataSetKindName {
    std::string operator()(const ::testing::TestParamInfo<DataSetKind>& info) const { return info.param.name; }
};

class DataSetContract : public ::testing::TestWithParam<DataSetKind> {
protected:
    void SetUp() override;
    db::TField* F(const char* name) const;
    // Appends and posts one record.
    void Add(const QString& code, const QString& name = QString(), int qty = 0, double price = 0);
    void AddCodes(const QStringList& codes);
    // CODIGO of every record from the first on (moves the cursor).
    QStringList Codes();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<db::TDataSet> ds;
};
