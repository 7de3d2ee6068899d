// A band taller than a page: its stretching text runs on over the next pages,
// each word printed once and in order, and what follows prints after it.
#include "ReportTestSupport.h"
#include "TestPdf.h"

#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportPdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

constexpr int kPalabras = 700;

QString Palabras(int n)
{
    QStringList p;
    for (int i = 1; i <= n; ++i)
        p << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    return p.join(QLatin1Char(' '));
}

std::unique_ptr<db::TClientDataSet> Filas(const QStringList& textos)
{
    auto ds = std::make_unique<db::TClientDataSet>(QStringLiteral("Lineas"));
    ds->FieldDefs().Add(QStringLiteral("TEXTO"), db::ftMemo);
    ds->CreateDataSet();
    for (const QString& t : textos) {
        ds->Append();
        ds->FieldByName(QStringLiteral("TEXTO"))->SetAsString(t);
        ds->Post();
    }
    ds->First();
    return ds;
}

// The words of the PDF in reading order, each with its page.
QList<talvex_test::PdfWord> Leidas(const TReport& r, const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("partida.pdf"));
    QString error;
    EXPECT_TRUE(ExportPdf(r.PreparedPages(), file, TPdfOptions{}, &error)) << error.toStdString();
    return talvex_test::PdfWords(file);
}

enum class Donde { Filas, Columnas, Resumen };

class ReportSplit : public ::testing::TestWithParam<Donde> {};

TEST_P(ReportSplit, EveryWordOnceInOrderAndWhatFollowsAfterIt)
{
    const Donde donde = GetParam();
    auto ds = Filas({QStringLiteral("antes"),
                     donde == Donde::Resumen ? QStringLiteral("medio") : Palabras(kPalabras),
                     QStringLiteral("despues")});
    TReport r;
    SmallPage(r);
    if (donde == Donde::Columnas)
        r.Page().Columns = 2;
    r.PageHeader().SetHeight(30).Memo("Cabecera", 0, 0, 200, 20, "cabecera");
    r.PageFooter().SetHeight(20).Memo("Pie", 0, 0, 200, 20, "pie");
    const double ancho = donde == Donde::Columnas ? 180 : 300;
    TDataBand& filas = r.Master(*ds);
    filas.SetHeight(30).SetStretch(true);
    filas.Box("Marco", 0, 0, ancho, 30).SetStretchToBand(true);
    filas.Memo("Texto", 2, 2, ancho - 4, 18, "[TEXTO]").SetStretch(true);
    // Under the text, moving with it: it follows the last word.
    filas.Memo("Abajo", 2, 22, ancho - 4, 6, "abajo").SetShiftMode(smAlways);
    TBand& resumen = r.Summary().SetHeight(24).SetStretch(true);
    if (donde == Donde::Resumen) {
        resumen.AtPageFoot();
        resumen.Memo("Texto", 0, 0, 300, 20, Palabras(kPalabras)).SetStretch(true);
    }
    resumen.Child().SetHeight(20).Memo("Total", 0, 0, 200, 20, "total");
    ASSERT_TRUE(r.Prepare());
    ASSERT_GE(r.PreparedPages().Count(), 3);

    QTemporaryDir dir;
    const QList<talvex_test::PdfWord> leidas = Leidas(r, dir);
    QStringList orden;   // the words other than the headers and footers, in order
    int paginaAntes = 0, paginaPrimera = 0;
    for (const auto& w : leidas) {
        if (w.text == QLatin1String("cabecera") || w.text == QLatin1String("pie"))
            continue;
        if (w.text == QLatin1String("antes"))
            paginaAntes = w.page;
        if (w.text == QLatin1String("w0001"))
            paginaPrimera = w.page;
        orden << w.text;
    }
    // Each row prints "abajo" under its text.
    const QStringList palabras = Palabras(kPalabras).split(QLatin1Char(' '));
    QStringList esperado{QStringLiteral("antes"), QStringLiteral("abajo")};
    if (donde == Donde::Resumen)
        esperado << QStringLiteral("medio") << QStringLiteral("abajo") << QStringLiteral("despues")
                 << QStringLiteral("abajo") << palabras;
    else
        esperado << palabras << QStringLiteral("abajo") << QStringLiteral("despues") << QStringLiteral("abajo");
    esperado << QStringLiteral("total");
    // Two columns read across a page: compare the words as a set per page.
    if (donde == Donde::Columnas) {
        QStringList a = orden, b = esperado;
        a.sort();
        b.sort();
        EXPECT_EQ(a.join(' ').toStdString(), b.join(' ').toStdString());
        // In order down the columns: the prepared pages keep it.
        QStringList enPaginas;
        for (int i = 0; i < r.PreparedPages().Count(); ++i)
            for (const TPrimitive& p : r.PreparedPages().Page(i).Items)
                if (p.Kind == pkText && p.Text)
                    for (const QString& w : p.Text->Text.split(QRegularExpression(QStringLiteral("\\s+")),
                                                               Qt::SkipEmptyParts))
                        if (w != QLatin1String("cabecera") && w != QLatin1String("pie"))
                            enPaginas << w;
        EXPECT_EQ(enPaginas.join(' ').toStdString(), esperado.join(' ').toStdString());
    } else {
        EXPECT_EQ(orden.join(' ').toStdString(), esperado.join(' ').toStdString());
    }
    // What fits under the row before stays on its page.
    if (donde != Donde::Resumen) {
        EXPECT_EQ(paginaPrimera, paginaAntes);
    }
    // No text runs into the page footer.
    for (int i = 0; i < r.PreparedPages().Count(); ++i)
        for (const TPrimitive& p : r.PreparedPages().Page(i).Items) {
            if (p.Kind == pkText && p.Text && p.Text->Text != QLatin1String("pie")) {
                EXPECT_LE(p.Content.top() + p.Text->Height, r.PreparedPages().Page(i).Height - 20 + 0.01)
                    << "page " << i + 1 << ": " << p.Text->Text.left(20).toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Bandas, ReportSplit, ::testing::Values(Donde::Filas, Donde::Columnas, Donde::Resumen));

// A solid view taller than any page still prints whole, once, past the margin.
TEST(ReportSplitSolid, ASolidViewTallerThanAPagePrintsOnceOnItsOwnPage)
{
    auto ds = Filas({QStringLiteral("antes"), QStringLiteral("alto"), QStringLiteral("despues")});
    TReport r;
    SmallPage(r);
    TDataBand& filas = r.Master(*ds);
    filas.SetHeight(20);
    TMemo& texto = filas.Memo("Texto", 0, 0, 200, 18, "[TEXTO]");
    filas.SetOnAfterCalcHeight([&](TEngine&) {
        if (filas.RowNo() == 2) {
            filas.SetHeight(500);
            texto.SetHeight(500);
        }
    });
    ASSERT_TRUE(r.Prepare());
    ASSERT_EQ(r.PreparedPages().Count(), 3);
    EXPECT_EQ(r.PreparedPages().Page(1).Items.size(), 1u);
    EXPECT_EQ(r.PreparedPages().Page(1).Items[0].Text->Text, "alto");
    EXPECT_EQ(r.PreparedPages().Page(2).Items[0].Text->Text, "despues");
}

// Rows taller than a page whose views all print on their first page: the
// blank rest of a row takes no page of its own, so no page is left with only
// its header and footer, and the next row starts on the next page.  A box
// down the whole row still runs on over the next page.
TEST(ReportSplitSolid, TheBlankRestOfARowTallerThanAPageTakesNoPage)
{
    struct Caso {
        const char* nombre;
        int filas;
        double alto;
        bool cabecera, pie, marco;
        QStringList paginas;   // the rows on each page, joined by ","
    };
    const Caso casos[] = {
        {"una fila", 1, 500, false, false, false, {"R1"}},
        {"apenas más alta que la página", 1, 378, false, false, false, {"R1"}},
        {"con cabecera y pie", 1, 500, true, true, false, {"R1"}},
        {"dos filas con pie", 2, 500, false, true, false, {"R1", "R2"}},
        {"tres filas con cabecera y pie", 3, 500, true, true, false, {"R1", "R2", "R3"}},
        {"un marco a lo alto de la fila", 1, 500, false, false, true, {"R1", ""}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto ds = Numbered(k.filas);
        TReport r;
        SmallPage(r);
        if (k.cabecera)
            r.PageHeader().SetHeight(20).Memo("Pag", 0, 0, 100, 18, "P [PAGE#]/[TOTALPAGES]");
        if (k.pie)
            r.PageFooter().SetHeight(20).Memo("Pie", 0, 0, 100, 18, "F [PAGE#]/[TOTALPAGES]");
        TDataBand& filas = r.Master(*ds).SetHeight(k.alto);
        filas.Memo("C", 0, 0, 100, 18, "[CODIGO]");
        if (k.marco)
            filas.Box("Marco", 0, 0, 200, k.alto);
        ASSERT_TRUE(r.Prepare());
        QStringList paginas;
        for (int p = 0; p < r.PreparedPages().Count(); ++p) {
            QStringList enPagina;
            for (const auto& it : r.PreparedPages().Page(p).Items)
                if (it.Text && it.Text->Text.startsWith(QLatin1Char('R')))
                    enPagina << it.Text->Text;
            paginas << enPagina.join(QLatin1Char(','));
        }
        EXPECT_EQ(paginas, k.paginas) << paginas.join(QLatin1Char('|')).toStdString();
    }
}

// A line box as the offers lay it out: a marked-up bold text of accented
// words on top, stretching; rows of labels and figures placed under it once
// its height is known; a filled box and a picture frame down the whole band.
// For texts whose split leaves from one line to many on the last page (a
// page header of several lines in between), every word prints once, in
// order, each part's lines within its page above the footer, and the rows
// follow the last word.
TEST(ReportSplitLineBox, EveryWordOnceWhateverTheLastPartHolds)
{
    static const char* const kRaices[] = {"Ñandú", "Álvarez", "peña", "García", "Muñoz", "Ibáñez", "cigüeña"};
    const QRegularExpression palabra(QStringLiteral("^\\S+\\d{4}$"));
    for (int n = 150; n <= 330; n += 9) {
        SCOPED_TRACE(n);
        QStringList palabras;
        for (int i = 1; i <= n; ++i)
            palabras << QString::fromUtf8(kRaices[i % 7]) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        auto ds = Filas({palabras.join(QLatin1Char(' ')), QStringLiteral("corta0000")});
        TReport r;
        SmallPage(r, 150);
        TBand& cabecera = r.PageHeader().SetHeight(64);
        cabecera.Memo("Empresa", 0, 0, 200, 20, "Empresa");
        cabecera.Memo("Cliente", 200, 20, 170, 20, "Ibáñez cigüeña Óscar");
        cabecera.Memo("Pagina", 200, 40, 170, 20, "Página [PAGE#]");
        r.PageFooter().SetHeight(20).Memo("Pie", 0, 0, 200, 20, "pie");
        TDataBand& filas = r.Master(*ds);
        filas.SetHeight(60);
        TBox& caja = filas.Box("Caja", 0, 0, 370, 56);
        caja.SetFill(QColor(240, 240, 240));
        TBox& marco = filas.Box("Marco", 4, 4, 90, 48);
        TMemo& texto = filas.Memo("Texto", 100, 4, 266, 18, "<b>[TEXTO]</b>");
        texto.SetMarkup(true).SetStretch(true).SetFont("Arial", 10, true);
        TMemo& etiqueta = filas.Memo("Etiqueta", 100, 0, 60, 16, "Unidades");
        TMemo& valor = filas.Memo("Valor", 160, 0, 60, 18, "fila0000");
        filas.SetOnAfterCalcHeight([&](TEngine&) {
            const double y = texto.Bottom();
            etiqueta.SetTop(y + 2);
            valor.SetTop(y + 1);
            caja.SetHeight(y + 24);
            marco.SetHeight(y + 16);
            filas.SetHeight(y + 28);
        });
        ASSERT_TRUE(r.Prepare());
        ASSERT_GE(r.PreparedPages().Count(), 2);
        QStringList leidas;
        int paginaPrimera = 0, paginaUltima = 0;
        for (int i = 0; i < r.PreparedPages().Count(); ++i) {
            const TPreparedPage& pagina = r.PreparedPages().Page(i);
            for (const TPrimitive& p : pagina.Items) {
                if (p.Kind != pkText || !p.Text)
                    continue;
                for (const QString& w : p.Text->Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                    if (!palabra.match(w).hasMatch())
                        continue;
                    leidas << w;
                    if (w == palabras.front())
                        paginaPrimera = i + 1;
                    if (w == palabras.back())
                        paginaUltima = i + 1;
                }
                if (p.Text->Text != QLatin1String("pie")) {
                    EXPECT_LE(p.Content.top() + p.Text->Height, pagina.Height - 20 + 0.01)
                        << "page " << i + 1 << ": " << p.Text->Text.left(20).toStdString();
                }
            }
        }
        // The text is split: it starts on one page and ends on another.
        EXPECT_LT(paginaPrimera, paginaUltima);
        const QStringList esperadas = palabras + QStringList{QStringLiteral("fila0000"), QStringLiteral("corta0000"),
                                                             QStringLiteral("fila0000")};
        EXPECT_EQ(leidas.join(' ').toStdString(), esperadas.join(' ').toStdString());
    }
}

} // namespace

// A rich text taller than a page, in a row or in the closing block kept at
// the page's foot: each of its paragraphs prints once, in order, within its
// page above the footer, and what follows prints after the last one.
class ReportSplitRich : public ::testing::TestWithParam<Donde> {};

TEST_P(ReportSplitRich, EveryParagraphOnceInOrder)
{
    const Donde donde = GetParam();
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    QStringList parrafos;
    for (int i = 1; i <= 120; ++i) {
        parrafos << QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0'));
        rtf += QStringLiteral("%1 {\\b negrita}\\par ").arg(parrafos.back());
    }
    rtf += u'}';
    auto ds = Filas({QStringLiteral("antes"), donde == Donde::Filas ? rtf : QString()});
    TReport r;
    SmallPage(r);
    r.PageHeader().SetHeight(30).Memo("Cabecera", 0, 0, 200, 20, "cabecera");
    r.PageFooter().SetHeight(20).Memo("Pie", 0, 0, 200, 20, "pie");
    TDataBand& filas = r.Master(*ds);
    filas.SetHeight(22).SetStretch(true);
    filas.Memo("Texto", 2, 2, 300, 18, "[TEXTO]").SetRtf(donde == Donde::Filas).SetStretch(true);
    filas.Memo("Abajo", 2, 20, 300, 2, "").SetShiftMode(smAlways);
    TBand& resumen = r.Summary().SetHeight(24).SetStretch(true);
    if (donde == Donde::Resumen) {
        resumen.AtPageFoot();
        resumen.Memo("Texto", 0, 0, 300, 20, rtf).SetRtf(true).SetStretch(true);
    }
    resumen.Child().SetHeight(20).Memo("Total", 0, 0, 200, 20, "total");
    ASSERT_TRUE(r.Prepare());
    ASSERT_GE(r.PreparedPages().Count(), 3);

    QTemporaryDir dir;
    const QList<talvex_test::PdfWord> leidas = Leidas(r, dir);
    const QList<QSizeF> tamanos = talvex_test::PdfPageSizes(dir.filePath(QStringLiteral("partida.pdf")));
    QStringList orden;
    for (const auto& w : leidas) {
        if (w.text == QLatin1String("cabecera") || w.text == QLatin1String("pie") ||
            w.text == QLatin1String("negrita"))
            continue;
        orden << w.text;
        // Within its page, above the footer.
        EXPECT_LE(w.box.bottom(), tamanos.value(w.page - 1).height() - 20 * 72 / 96.0 + 0.5) << w.text.toStdString();
    }
    QStringList esperado{QStringLiteral("antes")};
    esperado << parrafos << QStringLiteral("total");
    EXPECT_EQ(orden.join(' ').toStdString(), esperado.join(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Bandas, ReportSplitRich, ::testing::Values(Donde::Filas, Donde::Resumen));

// A page header's child taller than the room under the header (notes shown
// on the first page only): it runs on over the next pages after the
// header's other children, every paragraph once and in order, and the rows
// follow it.
TEST(ReportSplitHeader, NotesTallerThanAPageRunOn)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    QStringList parrafos;
    for (int i = 1; i <= 60; ++i) {
        parrafos << QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));
        rtf += parrafos.back() + QStringLiteral("\\par ");
    }
    rtf += u'}';
    auto ds = Filas({QStringLiteral("fila1"), QStringLiteral("fila2")});
    TReport r;
    SmallPage(r);
    TBand& cabecera = r.PageHeader().SetHeight(20);
    cabecera.Memo("Cabecera", 0, 0, 200, 20, "cabecera");
    TBand& notas = cabecera.Child().SetHeight(20).SetStretch(true);
    notas.Memo("Notas", 0, 0, 300, 20, rtf).SetRtf(true).SetStretch(true);
    notas.SetOnBeforePrint([&](TEngine& e) { notas.SetVisible(e.PageNo() == 1); });
    notas.SetPrintChildIfHidden(true);
    notas.Child().SetHeight(20).Memo("Columnas", 0, 0, 200, 20, "columnas");
    r.PageFooter().SetHeight(20).Memo("Pie", 0, 0, 200, 20, "pie");
    r.Master(*ds).SetHeight(20).Memo("Texto", 0, 0, 200, 20, "[TEXTO]");
    ASSERT_TRUE(r.Prepare());

    QTemporaryDir dir;
    const QList<talvex_test::PdfWord> leidas = Leidas(r, dir);
    const QList<QSizeF> tamanos = talvex_test::PdfPageSizes(dir.filePath(QStringLiteral("partida.pdf")));
    QStringList orden;
    int paginas = 0;
    for (const auto& w : leidas) {
        paginas = std::max(paginas, w.page);
        EXPECT_LE(w.box.bottom(), tamanos.value(w.page - 1).height() + 0.5) << w.text.toStdString();
        if (w.text != QLatin1String("cabecera") && w.text != QLatin1String("pie") &&
            w.text != QLatin1String("columnas"))
            orden << w.text;
        else if (w.text != QLatin1String("pie")) {
            EXPECT_LE(w.box.top(), 40 * 72 / 96.0 + 0.5) << w.text.toStdString() << " en la página " << w.page;
        }
    }
    QStringList esperado = parrafos;
    esperado << QStringLiteral("fila1") << QStringLiteral("fila2");
    EXPECT_EQ(orden.join(' ').toStdString(), esperado.join(' ').toStdString());
    EXPECT_GE(paginas, 2);
}
