/*
 * Feeds ClientDataset_Initialize lists of texts in the form name;type;size and inspects the
 * dataset it builds. A good list replaces old fields and records with an open, empty dataset; a
 * bad entry raises the parameter error and leaves it closed. A null dataset or an empty list
 * changes nothing.
 */
#include "foundation/tablas/GeneralTable.h"

#include "platform/base/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"

#include <gtest/gtest.h>

using namespace GeneralTable;
using namespace db;

namespace {

const QString kParamError = QStringLiteral("Error en parámetros de \"ClientDataset_Initialize\". Parámetros: ");

// An empty result means no error was raised; an exception of an unrelated kind passes through and
// fails the test.
QString errorOf(TClientDataSet& d, const QStringList& defs)
{
    try {
        ClientDataset_Initialize(&d, defs);
    } catch (const talvex::EParamError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(ClientDatasetInitialize, EachTypeNameMakesItsFieldType)
{
    // Blanks around the parts are trimmed and type names match in any case. A size counts only for
    // the string types, so the 12 of Float reads back as 0, and the dot in 1.000 separates
    // thousands, giving 1000.
    const struct {
        const char* def;
        TFieldType type;
        int size;
    } cases[] = {
        {"A ; String ; 13", ftString, 13}, {"A;WideString;5", ftWideString, 5}, {"A;Word", ftWord, 0},
        {"A;Smallint", ftSmallint, 0},     {"A;Integer", ftInteger, 0},         {"A;LargeInt", ftLargeint, 0},
        {"A;Float;12", ftFloat, 0},        {"A;Boolean", ftBoolean, 0},         {"A;date", ftDate, 0},
        {"A;TIME", ftTime, 0},             {"A;DateTime", ftDateTime, 0},       {"A;Blob", ftBlob, 0},
        {"CABNOTAS  ; Memo       ", ftMemo, 0}, {"A;String;1.000", ftString, 1000},
    };
    for (const auto& c : cases) {
        TClientDataSet d;
        ClientDataset_Initialize(&d, {c.def});
        ASSERT_EQ(d.FieldCount(), 1) << c.def;
        EXPECT_EQ(d.Fields(0)->DataType(), c.type) << c.def;
        EXPECT_EQ(d.Fields(0)->Size(), c.size) << c.def;
        EXPECT_TRUE(d.Active());
        EXPECT_TRUE(d.IsEmpty());
        EXPECT_FALSE(d.Fields(0)->Required());
    }
}

TEST(ClientDatasetInitialize, BuildsTheFieldsInOrderAndEmpty)
{
    TClientDataSet d;
    d.FieldDefs().Add("VIEJO", ftInteger);
    d.CreateDataSet();
    d.Append();
    d.FieldByName("VIEJO")->SetAsInteger(1);
    d.Post();
    ClientDataset_Initialize(&d, {"CABNUMERO ; String ; 13", "CABFECHA;Date", "CABNOTAS  ; Memo       "});
    EXPECT_EQ(d.FieldNames(), QStringList({"CABNUMERO", "CABFECHA", "CABNOTAS"}));
    EXPECT_EQ(d.RecordCount(), 0);
    EXPECT_EQ(d.FindField("VIEJO"), nullptr);
}

TEST(ClientDatasetInitialize, BadDefinitionsRaiseTheParameterError)
{
    // The two string types need a size above zero; an empty name, a missing type or an unknown one
    // fails as well.
    const char* bad[] = {"A;String;0", "A;String", "A;WideString; ", "A;Texto;5", " ;Integer", "A", "A;String;abc",
                         "A;String;-3"};
    for (const char* def : bad) {
        TClientDataSet d;
        EXPECT_EQ(errorOf(d, {def}), kParamError) << def;
    }
}

TEST(ClientDatasetInitialize, AfterAnErrorTheDatasetIsClosedWithTheDefinitionsReadSoFar)
{
    TClientDataSet d;
    // Entries are read in turn: A and B are stored before C fails.
    EXPECT_EQ(errorOf(d, {"A;Integer", "B;Float", "C;Nada"}), kParamError);
    EXPECT_FALSE(d.Active());
    ASSERT_EQ(d.FieldDefs().Count(), 2);
    EXPECT_EQ(d.FieldDefs()[1].Name, "B");
}

TEST(ClientDatasetInitialize, RepeatedNameIsAParameterError)
{
    TClientDataSet d;
    // Names clash whatever their case. Only the start of the message is compared, so more text may
    // follow it.
    EXPECT_TRUE(errorOf(d, {"A;Integer", "a;Float"}).startsWith(kParamError));
    EXPECT_FALSE(d.Active());
}

TEST(ClientDatasetInitialize, NullDatasetOrNoDefinitionsDoNothing)
{
    ClientDataset_Initialize(nullptr, {"A;Integer"});
    TClientDataSet d;
    d.FieldDefs().Add("X", ftInteger);
    d.CreateDataSet();
    ClientDataset_Initialize(&d, {});
    EXPECT_TRUE(d.Active());
    EXPECT_EQ(d.FieldNames(), QStringList({"X"}));
}
