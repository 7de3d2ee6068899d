/*
 * Gives a test a fresh, open and empty dataset of the kind under test, in a temporary folder of
 * its own, and short ways to fill and list it. SetUp has to succeed before the others run, since
 * they all work through ds. Adding leaves the cursor on the new record, and listing leaves it at
 * the end.
 */
#include "DataSetContract.h"

#include "platform/db/Field.h"

void DataSetContract::SetUp()
{
    dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    ds = GetParam().make(dir->path());
    ASSERT_TRUE(ds);
    ASSERT_TRUE(ds->Active());
}

db::TField* DataSetContract::F(const char* name) const
{
    return ds->FieldByName(QString::fromLatin1(name));
}

void DataSetContract::Add(const QString& code, const QString& name, int qty, double price)
{
    ds->Append();
    F("CODIGO")->SetAsString(code);
    // An empty name is not written at all, so NOMBRE keeps what a new record starts with.
    if (!name.isEmpty())
        F("NOMBRE")->SetAsString(name);
    F("CANTIDAD")->SetAsInteger(qty);
    F("PRECIO")->SetAsFloat(price);
    ds->Post();
}

void DataSetContract::AddCodes(const QStringList& codes)
{
    for (const QString& c : codes)
        Add(c);
}

QStringList DataSetContract::Codes()
{
    QStringList out;
    ds->First();
    while (!ds->Eof()) {
        out << F("CODIGO")->AsString();
        ds->Next();
    }
    return out;
}
