#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/db/SortPrefix.h"
#include "platform/base/TextCollation.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace db;

namespace {

// The order the in-memory dataset promises: nulls first, texts by the Spanish
// collation (only identical texts equal), numbers by value (-0 equals +0);
// values of different types are not compared here.
bool prefixIsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

int referenceCompare(const QVariant& a, const QVariant& b)
{
    if (prefixIsNull(a) || prefixIsNull(b))
        return prefixIsNull(a) == prefixIsNull(b) ? 0 : (prefixIsNull(a) ? -1 : 1);
    switch (a.metaType().id()) {
    case QMetaType::QString:
        return talvex::CompareCollated(a.toString(), b.toString());
    case QMetaType::LongLong:
        return a.toLongLong() < b.toLongLong() ? -1 : (b.toLongLong() < a.toLongLong() ? 1 : 0);
    default:
        return a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
    }
}

QVariant text(const char16_t* units, int n) { return QString(reinterpret_cast<const QChar*>(units), n); }

QList<QVariant> prefixEdgeValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    const char16_t nulA[] = {u'a', 0}, nulOnly[] = {0}, abcdNul[] = {u'a', u'b', u'c', u'd', 0};
    const char16_t high[] = {0xFFFF}, surrogate[] = {0xD800, 0xDC00}, privateUse[] = {0xE000};
    return {QVariant(), QVariant(QString()), QString(""), QString("a"), text(nulA, 2), text(nulOnly, 1),
            QString("ab"), QString("abcd"), text(abcdNul, 5), QString("abcde"), QString("abcdf"),
            QString("abce"), QString("abc"), QString("B"), QString("b"), QString::fromUtf8("á"),
            QString::fromUtf8("Á"), text(high, 1), text(surrogate, 2), text(privateUse, 1),
            QString("abcdefgh"), QString("abcdefghi"), QString("abcdefgi"), QString("abcdefg"),
            QString::fromUtf8("ÿ"), QString::fromUtf8("Ā"), QString::fromUtf8("€uro"), QString::fromUtf8("abcdefgh€"),
            QString::fromUtf8("abcd€"), QString::fromUtf8("abcde€"), QString::fromUtf8("Zócalo"),
            QString::fromUtf8("acero lacado"), QString::fromUtf8("Ángulo"), QString::fromUtf8("Ñandú"),
            QString::fromUtf8("escuadra"), QString::fromUtf8("Ángulo de unión"), QString("A"), QString("a-b"),
            QString("a b"), QString("ab "), QString::fromUtf8("abcdefgh\u0301"), QString("10"), QString("9"),
            QVariant(std::numeric_limits<qint64>::min()), QVariant(qint64(-1)), QVariant(qint64(0)),
            QVariant(qint64(1)), QVariant(std::numeric_limits<qint64>::max()), QVariant(-inf), QVariant(-1.5),
            QVariant(-0.0), QVariant(0.0), QVariant(1e-300), QVariant(2.5), QVariant(inf),
            QVariant(std::nan("")), QVariant(QDate(2024, 5, 1))};
}

bool sameKind(const QVariant& a, const QVariant& b)
{
    return prefixIsNull(a) || prefixIsNull(b) || a.metaType() == b.metaType();
}

} // namespace

TEST(SortPrefix, NeverDisagreesWithTheFullComparison)
{
    // Every pair, as the first of two fields: a decision must be the full
    // comparison's; a tie must name where the full comparison takes over.
    const QList<QVariant> values = prefixEdgeValues();
    for (const QVariant& a : values)
        for (const QVariant& b : values) {
            const QList<QVariant> ra{a, QVariant(qint64(1))}, rb{b, QVariant(qint64(2))};
            const SortPrefix pa = makeSortPrefix(ra, {0, 1}), pb = makeSortPrefix(rb, {0, 1});
            int resume = -1;
            const int c = compareSortPrefixes(pa, pb, 2, resume);
            const bool nan = (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble()))
                             || (b.metaType().id() == QMetaType::Double && std::isnan(b.toDouble()));
            if (!sameKind(a, b) || nan || a.metaType().id() == QMetaType::QDate) {
                // Nothing to say about their order here but that a prefix must not invent one.
                if (c != 0 || resume != 0) {
                    EXPECT_TRUE(prefixIsNull(a) != prefixIsNull(b) && c == (prefixIsNull(a) ? -1 : 1))
                        << a.toString().toStdString() << " / " << b.toString().toStdString();
                }
                continue;
            }
            const int ref = referenceCompare(a, b);
            if (ref != 0) {
                if (c != 0)
                    EXPECT_EQ(c, ref) << a.toString().toStdString() << " / " << b.toString().toStdString();
                else
                    EXPECT_EQ(resume, 0) << a.toString().toStdString() << " / " << b.toString().toStdString();
            } else {
                // Equal first fields: decided by the second (1 < 2) or left to the full comparison.
                EXPECT_TRUE(c == -1 || (c == 0 && (resume == 0 || resume == 1)))
                    << a.toString().toStdString() << " / " << b.toString().toStdString();
            }
        }
}

TEST(SortPrefix, DecidesWhatItHoldsAndLeavesTheRest)
{
    struct Case {
        QVariant a, b;
        int expected;     // decision, or 0
        int resumeAt;     // when undecided
    };
    const Case cases[] = {
        {QString("abc"), QString("abd"), -1, 0},
        {QString("abcdefghX"), QString("abcdefghY"), 0, 0},   // equal in the prefix, different after it
        {QString("abcdX"), QString("abcdY"), -1, 0},           // eight characters are held
        {QString::fromUtf8("Zócalo"), QString("acero"), 1, 0}, // the collation's order, not the code units'
        {QString::fromUtf8("Ángulo"), QString("escuadra"), -1, 0},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("Zócalo"), -1, 0},
        {QString("a"), QString("A"), 0, 0},                    // one letter: the full comparison tells the case
        {QString::fromUtf8("€bcdX"), QString::fromUtf8("€bcdY"), 0, 0},   // unranked characters: full comparison
        {QString("abc"), QString::fromUtf8("€"), 0, 0},
        {QString::fromUtf8("abcdefgh€"), QString("abcdefghX"), 0, 0},   // what follows the prefix unranked
        {QString::fromUtf8("abcdefgh\u0301"), QString("abcdefghX"), 0, 0},   // a combining accent after it
        {QString::fromUtf8("ÿ"), QString::fromUtf8("Ā"), 0, 0},
        {QString("ab"), QString("abcdX"), -1, 0},     // shorter than the prefix
        {QString("ab"), QString("ab"), 0, 0},         // equal texts: the full comparison says so
        {QString("AB-1"), QString("AB-1"), -1, 0},    // a code held whole: equal, the second field decides
        {QString::fromUtf8("ÑU"), QString::fromUtf8("ÑU"), -1, 0},
        {QString("AB-1"), QString("ab-1"), 0, 0},     // the same letters, one of them not the code's
        {QString("abcdefghX"), QString("abcdefghX"), 0, 0},
        {QVariant(), QString(""), -1, 0},             // null before the empty text
        {QVariant(), QVariant(), -1, 0},
        {QVariant(-0.0), QVariant(0.0), -1, 0},       // equal numbers: the second field decides
        {QVariant(qint64(3)), QVariant(3.5), 0, 0},   // different types: full comparison
    };
    for (const Case& k : cases) {
        const SortPrefix pa = makeSortPrefix({k.a, QVariant(qint64(1))}, {0, 1});
        const SortPrefix pb = makeSortPrefix({k.b, QVariant(qint64(2))}, {0, 1});
        int resume = -1;
        EXPECT_EQ(compareSortPrefixes(pa, pb, 2, resume), k.expected) << k.a.toString().toStdString();
        if (k.expected == 0) {
            EXPECT_EQ(resume, k.resumeAt) << k.a.toString().toStdString();
        }
    }
    // Fields past the prefix are left to the full comparison.
    const QList<QVariant> row{QVariant(qint64(5)), QVariant(qint64(1)), QString("x")};
    int resume = -1;
    EXPECT_EQ(compareSortPrefixes(makeSortPrefix(row, {0, 1, 2}), makeSortPrefix(row, {0, 1, 2}), 3, resume), 0);
    EXPECT_EQ(resume, SortPrefix::Words);
}

TEST(SortPrefix, OrderedDataSetMatchesAStableSortThroughAppendsAndEdits)
{
    // Three order fields (one past the prefix) drawn from edge values: texts
    // sharing their first units, shorter than the prefix, empty and null;
    // numbers null, negative, -0 and +0.  Each post goes after its equals.
    TClientDataSet d;
    d.FieldDefs().Add("T", ftString, 10);
    d.FieldDefs().Add("F", ftFloat);
    d.FieldDefs().Add("U", ftString, 10);
    d.FieldDefs().Add("ID", ftInteger);
    d.CreateDataSet();
    d.SetIndexFieldNames("T;F;U");
    const char16_t surrogate[] = {0xD83D, 0xDE00};
    const QList<QVariant> texts{QVariant(), QString(""), QString("a"), QString("ab"), QString("abcd"),
                                QString("abcdX"), QString("abcdY"), QString("abcdXZ"), QString("B"),
                                QString::fromUtf8("á"), text(surrogate, 2), QString(QChar(0xFFFD)),
                                QString("abcdefghX"), QString("abcdefghY"), QString("abcdefgh"),
                                QString::fromUtf8("abcdefgh€"), QString::fromUtf8("€bcdX"), QString::fromUtf8("€bcdY"),
                                QString::fromUtf8("Zócalo"), QString("acero"), QString::fromUtf8("Ángulo"),
                                QString("A"), QString::fromUtf8("Ñandú"), QString("a b")};
    const QList<QVariant> floats{QVariant(), QVariant(-2.5), QVariant(-0.0), QVariant(0.0), QVariant(1.0)};
    struct ModelRow {
        QVariantList key;
        int id;
    };
    std::vector<ModelRow> model;
    auto modelLess = [](const QVariantList& a, const QVariantList& b) {
        for (int i = 0; i < a.size(); ++i)
            if (const int c = referenceCompare(a[i], b[i]))
                return c < 0;
        return false;
    };
    auto place = [&](ModelRow row) {
        const auto it = std::upper_bound(model.begin(), model.end(), row.key,
                                         [&](const QVariantList& k, const ModelRow& r) { return modelLess(k, r.key); });
        model.insert(it, std::move(row));
    };
    auto setKey = [&](const QVariantList& key) {
        for (int i = 0; i < 3; ++i) {
            TField* f = d.Fields(i == 0 ? 0 : (i == 1 ? 1 : 2));
            if (prefixIsNull(key[i]))
                f->Clear();
            else if (i == 1)
                f->SetAsFloat(key[i].toDouble());
            else
                f->SetAsString(key[i].toString());
        }
    };
    std::mt19937 rng(5);
    auto pick = [&](const QList<QVariant>& pool) { return pool[int(rng() % quint32(pool.size()))]; };
    for (int step = 0; step < 3000; ++step) {
        const QVariantList key{pick(texts), pick(floats), pick(texts)};
        if (!model.empty() && rng() % 4 == 0) {
            const int pos = int(rng() % quint32(model.size()));
            d.First();
            d.MoveBy(pos);
            const int id = d.FieldByName("ID")->AsInteger();
            ASSERT_EQ(id, model[size_t(pos)].id) << "step " << step;
            d.Edit();
            setKey(key);
            d.Post();
            model.erase(model.begin() + pos);
            place({key, id});
        } else {
            d.Append();
            setKey(key);
            d.FieldByName("ID")->SetAsInteger(step);
            d.Post();
            place({key, step});
        }
    }
    ASSERT_EQ(d.RecordCount(), int(model.size()));
    d.First();
    for (size_t i = 0; i < model.size(); ++i, d.Next())
        ASSERT_EQ(d.FieldByName("ID")->AsInteger(), model[i].id) << "at " << i;
    // Choosing the order again sorts every row: equals then keep the order in
    // which they were added (ID rises with it).
    std::stable_sort(model.begin(), model.end(), [&](const ModelRow& a, const ModelRow& b) {
        return modelLess(a.key, b.key) || (!modelLess(b.key, a.key) && a.id < b.id);
    });
    d.SetIndexFieldNames("ID");
    d.SetIndexFieldNames("T;F;U");
    d.First();
    for (size_t i = 0; i < model.size(); ++i, d.Next())
        ASSERT_EQ(d.FieldByName("ID")->AsInteger(), model[i].id) << "after re-sorting, at " << i;
}
