// Tables this engine writes read correctly with another reader
// (Debian's python3-dbfread; memo files ignored).
#include "XbaseTestSupport.h"
#include "platform/xbase/Table.h"

#include <QJsonArray>
#include <QProcess>
#include <gtest/gtest.h>

using namespace xbase;
using namespace xbase_test;

// The rows array is both the input and the expected result. Each row goes through append, the
// setters and post, then a Python process dumps the file as JSON, which is compared with the same
// array. Adding a row therefore also changes the counts expected below.
TEST(DbfReadCrossCheck, WrittenTableReadsWithPythonDbfread)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/CRUCE.DBF";
    // NOTAS is the third field, so setMemo reaches it by the zero-based position 2; moving it in
    // this list would break that call and the fields[2] check.
    Table::create(path, { { "CODIGO", 'C', 9, 0 }, { "NOMBRE", 'C', 40, 0 }, { "NOTAS", 'M', 10, 0 },
                          { "FECHA", 'D', 8, 0 }, { "IMPORTE", 'N', 11, 3 }, { "UNIDADES", 'N', 5, 0 },
                          { "ACTIVO", 'L', 1, 0 } });
    struct Row {
        QString codigo, nombre;
        QDate fecha;
        double importe;
        int unidades;
        bool activo, deleted;
    };
    // Several values fill their field exactly: -266553.472 and 9999999.999 both take the 11
    // characters of IMPORTE, and -9999 the 5 of UNIDADES.
    const Row rows[] = {
        { "C00001", QString::fromUtf8("José-María Núñez €"), QDate(2024, 2, 29), -266553.472, 12, true, false },
        { "ÑU", QString::fromUtf8("Œuvre Šárka Ÿ ß ª «»"), QDate(1900, 1, 1), 9999999.999, -9999, false, false },
        { "BORRADO", "registro borrado", QDate(2026, 12, 13), 0.5, 0, true, true },
        { "", "", QDate(), 0, 0, false, false },
    };
    {
        // The table lives only in this block, so it is gone before Python opens the path.
        Table t;
        t.open(path, { true, false, {} });
        for (const Row& r : rows) {
            t.append();
            t.setString("CODIGO", r.codigo);
            t.setString("NOMBRE", r.nombre);
            t.setMemo(2, r.nombre);
            t.setDate("FECHA", r.fecha);
            if (!r.codigo.isEmpty()) { // the last row leaves N and L never assigned
                t.setNumber("IMPORTE", r.importe);
                t.setInteger("UNIDADES", r.unidades);
                t.setLogical("ACTIVO", r.activo);
            }
            t.post();
            // Deletion comes after post, so it marks a record that has already been added.
            if (r.deleted)
                t.deleteRecord();
        }
    }
    QProcess py;
    py.start("/usr/bin/python3", { talvex_test::Fixture(QStringLiteral("xbase/dbfread_dump.py")), path });
    // This also fails when the interpreter could not be started at all.
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonObject d = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    EXPECT_EQ(d["version"].toInt(), 0xE5);
    // The count includes the deleted record: 3 live and 1 deleted.
    EXPECT_EQ(d["count"].toInt(), 4);
    const QJsonArray fields = d["fields"].toArray();
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[4].toArray(), QJsonArray({ "IMPORTE", "N", 11, 3 }));
    EXPECT_EQ(fields[2].toArray(), QJsonArray({ "NOTAS", "M", 10, 0 }));

    const QJsonArray live = d["records"].toArray();
    const QJsonArray deleted = d["deleted"].toArray();
    ASSERT_EQ(live.size(), 3);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].toObject()["CODIGO"].toString(), "BORRADO");
    // i advances only for rows that are not deleted, so the fourth row is compared with live[2].
    int i = 0;
    for (const Row& r : rows) {
        if (r.deleted)
            continue;
        const QJsonObject o = live[i++].toObject();
        EXPECT_EQ(o["CODIGO"].toString(), r.codigo);
        EXPECT_EQ(o["NOMBRE"].toString(), r.nombre);
        if (r.fecha.isNull())
            EXPECT_TRUE(o["FECHA"].isNull());
        else
            EXPECT_EQ(o["FECHA"].toString(), r.fecha.toString(Qt::ISODate));
        // Fields never assigned must read as null, not as 0 or false.
        if (r.codigo.isEmpty()) {
            EXPECT_TRUE(o["IMPORTE"].isNull());
            EXPECT_TRUE(o["ACTIVO"].isNull());
            EXPECT_EQ(o["NOTAS"].toString(), QString("01000000000000000000")); // "" assigned
        } else {
            EXPECT_DOUBLE_EQ(o["IMPORTE"].toDouble(), r.importe);
            EXPECT_EQ(o["UNIDADES"].toInt(), r.unidades);
            EXPECT_EQ(o["ACTIVO"].toBool(), r.activo);
            EXPECT_TRUE(o["NOTAS"].toString().startsWith("0100")) << o["NOTAS"].toString().toStdString();
        }
    }
}
