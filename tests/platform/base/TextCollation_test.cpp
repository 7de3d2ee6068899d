// The order the program shows texts sorted in, its image of a text's start,
// and the scan that keeps every sort of the program's texts on it.
#include "platform/base/TextCollation.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace talvex;

namespace {

QStringList ordenados(QStringList l)
{
    std::stable_sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return CompareCollated(a, b) < 0; });
    return l;
}

TEST(TextCollation, NamesComeInAlphabeticalOrder)
{
    EXPECT_EQ(ordenados({QString::fromUtf8("Zócalo"), QStringLiteral("acero lacado"), QString::fromUtf8("Ángulo"),
                         QString::fromUtf8("Ñandú"), QStringLiteral("escuadra"), QString::fromUtf8("Ángulo de unión"),
                         QStringLiteral("Nudo"), QStringLiteral("Escuadra"), QStringLiteral("angulo")}),
              (QStringList{QStringLiteral("acero lacado"), QStringLiteral("angulo"), QString::fromUtf8("Ángulo"),
                           QString::fromUtf8("Ángulo de unión"), QStringLiteral("escuadra"), QStringLiteral("Escuadra"),
                           QStringLiteral("Nudo"), QString::fromUtf8("Ñandú"), QString::fromUtf8("Zócalo")}));
    // Punctuation counts: it sorts before letters and digits.
    EXPECT_LT(CompareCollated(QStringLiteral("P-10"), QStringLiteral("P10")), 0);
    EXPECT_LT(CompareCollated(QStringLiteral("A B"), QStringLiteral("AB")), 0);
}

TEST(TextCollation, OnlyIdenticalTextsAreEqual)
{
    const QString conGuion = QStringLiteral("ab") + QChar(0x00AD);   // a soft hyphen the collation ignores
    EXPECT_EQ(SpanishCollator().compare(conGuion, QStringLiteral("ab")), 0);
    EXPECT_NE(CompareCollated(conGuion, QStringLiteral("ab")), 0);
    EXPECT_EQ(CompareCollated(conGuion, QStringLiteral("ab")), -CompareCollated(QStringLiteral("ab"), conGuion));
    EXPECT_EQ(CompareCollated(QStringLiteral("ab"), QStringLiteral("ab")), 0);
    const QByteArray a("\xC1ngulo"), b("angulo");   // Latin-1
    EXPECT_EQ(CompareCollatedLatin1(a.constData(), a.size(), b.constData(), b.size()),
              CompareCollated(QString::fromLatin1(a), QString::fromLatin1(b)));
    EXPECT_EQ(CompareCollatedLatin1(a.constData(), a.size(), a.constData(), a.size()), 0);
}

// The image of a text's start never contradicts the full comparison: drawn
// texts of letters of both cases and accents, digits, blanks, punctuation
// and a few characters without a rank.
TEST(TextCollation, TheImageOfATextsStartNeverContradictsTheOrder)
{
    const QString letras = QString::fromUtf8("aAbBcCeEnNñÑoOzZáÁéÉíóúÚüÜ0129 -./,&'()ª€\u0301ÿ") + QChar(0x00AD);
    std::mt19937 rng(135);
    const auto texto = [&] {
        QString s;
        const int n = int(rng() % 13);
        for (int i = 0; i < n; ++i)
            s += letras[int(rng() % quint32(letras.size()))];
        return s;
    };
    int decididas = 0;
    for (int i = 0; i < 40000; ++i) {
        const QString a = texto(), b = texto();
        quint64 wa = 0, wb = 0;
        if (!CollatedPrefix(a, wa) || !CollatedPrefix(b, wb) || wa == wb)
            continue;
        ++decididas;
        ASSERT_EQ(wa < wb ? -1 : 1, CompareCollated(a, b)) << a.toStdString() << " / " << b.toStdString();
    }
    EXPECT_GT(decididas, 5000);
    // Codes of capitals, digits and punctuation are compared by their ranks,
    // without the collator: the collator's order all the same.
    const QString codigo = QString::fromUtf8("ABCNÑOZ0129 -./_&");
    const auto unCodigo = [&] {
        QString s;
        const int n = int(rng() % 9);
        for (int i = 0; i < n; ++i)
            s += codigo[int(rng() % quint32(codigo.size()))];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = unCodigo(), b = unCodigo();
        const int icu = SpanishCollator().compare(a, b);
        const int esperado = icu != 0 ? (icu < 0 ? -1 : 1) : (a == b ? 0 : (a < b ? -1 : 1));
        ASSERT_EQ(CompareCollated(a, b), esperado) << a.toStdString() << " / " << b.toStdString();
        quint64 wa = 0, wb = 0;
        bool ea = false, eb = false;
        ASSERT_TRUE(CollatedPrefix(a, wa, &ea) && CollatedPrefix(b, wb, &eb));
        if (ea && eb && wa == wb) {
            ASSERT_EQ(a, b);
        }
    }
    bool exacto = true;
    quint64 wab = 0, wAB = 0;
    EXPECT_TRUE(CollatedPrefix(QStringLiteral("Ab"), wab, &exacto));
    EXPECT_FALSE(exacto);   // "Ab" and "AB" have the same image
    EXPECT_TRUE(CollatedPrefix(QStringLiteral("AB"), wAB, &exacto));
    EXPECT_TRUE(exacto);
    EXPECT_EQ(wab, wAB);
    // Latin-1 bytes give the image of the same text.
    quint64 w1 = 0, w2 = 0;
    const QByteArray l1("\xD1" "and\xFA");
    ASSERT_TRUE(CollatedPrefixLatin1(l1.constData(), l1.size(), w1));
    ASSERT_TRUE(CollatedPrefix(QString::fromLatin1(l1), w2));
    EXPECT_EQ(w1, w2);
    // No image when a character of the start, or the one after it, has no rank.
    EXPECT_FALSE(CollatedPrefix(QString::fromUtf8("€uro"), w1));
    EXPECT_FALSE(CollatedPrefix(QStringLiteral("abcdefgh") + QChar(0x0301), w1));
    EXPECT_TRUE(CollatedPrefix(QStringLiteral("abcdefgh") + QChar(0x20AC), w1) == false);
    EXPECT_TRUE(CollatedPrefix(QStringLiteral("abcdefg") + QChar(0x20AC), w1) == false);
    EXPECT_TRUE(CollatedPrefix(QString(), w1));
    EXPECT_EQ(w1, 0u);
}

// Every sort of texts in the program, and every ordering comparison of
// them, is the collation's (the in-memory datasets, Str_SortCollated,
// CompareCollated) or one reviewed here: an order of numbers, an order the
// stored format or the program's description fixes as ordinal, an internal
// list never shown.  A new one fails until it is looked at.
TEST(TextCollationScan, EverySortOfTextsIsTheCollationsOrAReviewedOne)
{
    const std::map<QString, const char*> revisados = {
        {QStringLiteral("platform/db/ClientDataSet.cpp"), "the in-memory dataset, by its collated comparison"},
        {QStringLiteral("foundation/general/General_Compare.cpp"), "the collated routines"},
        {QStringLiteral("report/ReportGrid.cpp"), "texts of a page by their positions"},
        {QStringLiteral("report/ReportEngine.cpp"), "bands by their order numbers"},
        {QStringLiteral("report/ReportRtfExport.cpp"), "tab stops by position"},
        {QStringLiteral("report/ReportText.cpp"), "format ranges by position"},
        {QStringLiteral("report/Report.cpp"), "the report's variable names, for the layouts' own lookups"},
        {QStringLiteral("controls/inputs/ButtonGlyphs.cpp"), "glyph names of the resources, internal"},
        {QStringLiteral("controls/inputs/DbRichEditExt.cpp"), "the system's font families"},
        {QStringLiteral("structure_display/EstructuraADisplay.cpp"), "profiles by their numeric keys"},
        {QStringLiteral("optimiser/Datos_Optimizacion_CotaLineal.cpp"), "pieces by length"},
        {QStringLiteral("optimiser/Datos_Optimizacion_Algoritmo1.cpp"), "pieces by length"},
        {QStringLiteral("demo/Demo_Secciones.cpp"), "positions of the demo's sections"},
        {QStringLiteral("documents/Datos_Optimizacion.cpp"), "bars by length; profile, finish, subfinish as stored (ordinal)"},
        {QStringLiteral("documents/Documento_Categorias.cpp"), "categories by their remainders"},
        {QStringLiteral("documents/Documento_Totales.cpp"), "figures by their size, to take a thousandth"},
        {QStringLiteral("documents/Utilidad_Chequeo.cpp"), "records by their numbers"},
        {QStringLiteral("documents/Datos_DiarioSeleccion.cpp"), "document numbers, ordinal as the selection keeps them"},
        {QStringLiteral("documents/FacturarProceso.cpp"), "source document keys, one fixed order for taking their holds"},
        {QStringLiteral("documents/Documento_Ofertas.cpp"), "offers by code and finish, ordinal as stored"},
        {QStringLiteral("documents/FacturarProceso.cpp"), "the sources' keys, the order every conversion holds them in, internal"},
        {QStringLiteral("catalogue/vidrios/Datos_DistanciasVidrios.cpp"), "distance rows, ordinal as stored"},
        {QStringLiteral("catalogue/costes/Datos_CondicionesProveedores.cpp"), "conditions, ordinal as stored"},
        {QStringLiteral("foundation/formatos/FileIni.cpp"), "INI sections and keys in the file's own order"},
        {QStringLiteral("catalogue/Datos_ListasOrdenadas.h"), "parameter sets' accessories, ordinal as described"},
    };
    static const QRegularExpression orden(QStringLiteral(
        R"(\bstd::(?:ranges::)?(?:stable_)?sort\s*\(|\.sort\s*\(|\bQString::compare\s*\(|\blocaleAwareCompare\s*\(|QStringView\s*\([^;]*\)\s*\.compare\s*\()"));
    const QDir src(QStringLiteral(TALVEX_SOURCE_DIR "/src"));
    QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int ficheros = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString ruta = src.relativeFilePath(f.fileName());
        if (ruta.startsWith(QLatin1String("platform/xbase/")) || ruta.startsWith(QLatin1String("platform/base/")))
            continue;   // the table engine's keys and the collation itself
        ++ficheros;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = orden.globalMatch(texto); m.hasNext();) {
            const auto hit = m.next();
            if (!revisados.count(ruta))
                ADD_FAILURE() << ruta.toStdString() << ": " << hit.captured().toStdString();
        }
    }
    EXPECT_GT(ficheros, 500);
}

} // namespace
