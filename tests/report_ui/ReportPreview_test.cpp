// The preview form driven as a user would: it fits the screen, fits the page
// width, pages, zooms, goes full screen, shows hints, hands clicks over and
// closes.
#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"
#include "ReportUiTestSupport.h"
#include "TestPdf.h"

#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report_ui/GlobalFastReport.h"
#include "report_ui/ReportPageSetup.h"
#include "report_ui/ReportPreview.h"
#include "controls/runtime/General_Focus.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace GlobalFastReport;

namespace {

// Nine rows of 300 units on A4 (1046.9 units printable): three pages.
struct Informe {
    // ds comes before r, so the dataset is there before the report binds to it and goes after it.
    // clics gathers the click codes the report hands over.
    db::TClientDataSet ds{"Lineas"};
    report::TReport r{"Paginas"};
    QStringList clics;
    Informe()
    {
        ds.FieldDefs().Add("CODIGO", db::ftString, 10);
        ds.CreateDataSet();
        for (int i = 1; i <= 9; ++i) {
            ds.Append();
            ds.FieldByName("CODIGO")->SetAsString(QStringLiteral("C%1").arg(i));
            ds.Post();
        }
        // With the 30 units of the heading, three rows reach 930 of the 1046.9 units and a fourth
        // would need 1230. So the pages hold C1 to C3, C4 to C6 and C7 to C9, which the tests
        // below count on.
        r.PageHeader().SetHeight(30).Memo("Pag", 0, 0, 300, 20, "Página [PAGE#] de [TOTALPAGES]");
        // The field is filled in for each row in the text, the hint and the click code alike: the
        // row C3 gets the hint "Código C3" and the code "ESTRUCTC3".
        r.Master(ds).SetHeight(300).Memo("Codigo", 0, 0, 200, 20, "[CODIGO]").SetHint("Código [CODIGO]").SetClickCode(
            "ESTRUCT[CODIGO]");
        // The handler keeps a pointer to this object, so an Informe must stay where it was built:
        // a copy would go on writing to the clics of the first.
        r.SetOnClickObject([this](const QString& c) { clics << c; });
    }
};

// Turns the middle of an item, in page coordinates, into a point of the viewport for the mouse
// calls. The result fits the view as it is now, so take it again after a zoom or a scroll.
QPoint centreOf(const TReportPreview_View& view, const report::TPrimitive& item, int page)
{
    return view.ViewportPoint(page, item.Rect.center()).toPoint();
}

TEST(ReportPreview, AUserWalksThroughThePages)
{
    Informe i;
    talvex::test::DialogScope dialogos;
    // An ASSERT inside the handler leaves only the handler, not the test. This flag is set on its
    // last line and checked after the run, so a walk cut short, or never begun, is noticed.
    bool recorrido = false;
    dialogos.Then([&](talvex::TForm& form) {
        auto* f = dynamic_cast<TReportPreview_Form*>(&form);
        ASSERT_NE(f, nullptr);
        TReportPreview_View* v = f->Paginas;
        // Inside the screen, the page fitted to the width.
        EXPECT_TRUE(f->screen()->availableGeometry().contains(f->frameGeometry()));
        EXPECT_TRUE(v->FittingWidth());
        EXPECT_EQ(f->CbZoom->currentIndex(), 0);
        // Zoom 1 is 96 dots per inch, so the 210 mm of an A4 page are about 794 pixels wide at
        // that zoom. The fitted page may be up to 60 pixels narrower than the viewport, but not
        // wider.
        const double pageWidth = v->Zoom() * 210 / 25.4 * 96;
        EXPECT_LE(pageWidth, v->viewport()->width());
        EXPECT_GE(pageWidth, v->viewport()->width() - 60);
        EXPECT_EQ(f->LabPaginas->text(), "de 3");
        EXPECT_EQ(f->EdPagina->text(), "1");
        EXPECT_FALSE(f->BtnAnterior->isEnabled());

        QTest::mouseClick(f->BtnSiguiente, Qt::LeftButton);
        EXPECT_EQ(f->EdPagina->text(), "2");
        EXPECT_EQ(v->PageIndex(), 1);
        QTest::mouseClick(f->BtnUltima, Qt::LeftButton);
        EXPECT_EQ(f->EdPagina->text(), "3");
        EXPECT_FALSE(f->BtnSiguiente->isEnabled());
        // Return shows the page without leaving the box; the Tab cases further on go through the
        // check made when the focus leaves.
        f->EdPagina->setFocus();
        f->EdPagina->selectAll();
        QTest::keyClicks(f->EdPagina, "2");
        QTest::keyClick(f->EdPagina, Qt::Key_Return);
        EXPECT_EQ(v->PageIndex(), 1);
        // A number that names no page is refused on leaving the box, naming
        // it and the pages there are; the page in view stays.
        QStringList dicho;
        // The call hands back the listener that was set before, which has to be put back once the
        // refusals are done, as this one writes to a local list.
        auto oyente = General::Control_SetReasonListener([&](QWidget*, const QString& r) { dicho << r; });
        // A fraction, a page past the last, a page before the first and a text that is no number.
        // Each is typed over the selected text, and the box must keep both the focus and what was
        // typed.
        for (const char* t : {"2,6", "4", "0", "x"}) {
            dicho.clear();
            f->EdPagina->setFocus();
            f->EdPagina->selectAll();
            QTest::keyClicks(f->EdPagina, t);
            QTest::keyClick(f->EdPagina, Qt::Key_Tab);
            EXPECT_TRUE(f->EdPagina->hasFocus()) << t;
            EXPECT_EQ(f->EdPagina->text(), QString::fromLatin1(t));
            EXPECT_EQ(v->PageIndex(), 1) << t;
            // Asserted, because dicho[0] is read next and an empty list has no first element.
            ASSERT_EQ(dicho.size(), 1) << t;
            EXPECT_TRUE(dicho[0].contains(QStringLiteral("«Página»")) && dicho[0].contains(QStringLiteral("entre 1 y 3")))
                << dicho[0].toStdString();
        }
        // Left with Tab, the page typed is shown.
        f->EdPagina->selectAll();
        // The box still has the focus and the refused "x", so the good number is typed over it and
        // Tab now goes through.
        QTest::keyClicks(f->EdPagina, "3");
        QTest::keyClick(f->EdPagina, Qt::Key_Tab);
        EXPECT_EQ(v->PageIndex(), 2);
        EXPECT_FALSE(f->EdPagina->hasFocus());
        General::Control_SetReasonListener(oyente);
        QTest::mouseClick(f->BtnPrimera, Qt::LeftButton);
        EXPECT_EQ(f->EdPagina->text(), "1");

        // Zoom by steps and back to the width.
        const double fit = v->Zoom();
        // fit is kept from before the steps, so that the return to the page width can be checked
        // against the very same zoom.
        QTest::mouseClick(f->BtnZoomMas, Qt::LeftButton);
        EXPECT_GT(v->Zoom(), fit);
        EXPECT_FALSE(v->FittingWidth());
        EXPECT_EQ(f->CbZoom->currentText(), QString("%1 %").arg(int(std::lround(v->Zoom() * 100))));
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user, so the signal is emitted by hand. The data of an entry is its percentage: 50
        // gives a zoom of 0.5.
        f->CbZoom->setCurrentIndex(f->CbZoom->findData(50));
        emit f->CbZoom->activated(f->CbZoom->currentIndex());
        EXPECT_DOUBLE_EQ(v->Zoom(), 0.5);
        QTest::mouseClick(f->BtnZoomMenos, Qt::LeftButton);
        // One step down from 50 % is 25 %, the lowest step, so the button is disabled there.
        EXPECT_DOUBLE_EQ(v->Zoom(), 0.25);
        EXPECT_FALSE(f->BtnZoomMenos->isEnabled());
        QTest::mouseClick(f->BtnAjustarAncho, Qt::LeftButton);
        EXPECT_TRUE(v->FittingWidth());
        EXPECT_DOUBLE_EQ(v->Zoom(), fit);
        EXPECT_EQ(f->EdPagina->text(), "1");

        // Full screen and back.
        QTest::mouseClick(f->BtnPantallaCompleta, Qt::LeftButton);
        EXPECT_TRUE(f->windowState() & Qt::WindowFullScreen);
        QTest::mouseClick(f->BtnPantallaCompleta, Qt::LeftButton);
        EXPECT_FALSE(f->windowState() & Qt::WindowFullScreen);

        // The first row's code: its hint under the mouse, its click code on a click.
        const report::TPreparedPages& pages = i.r.PreparedPages();
        // The loop does not stop at the first match, so the last item with a click code on the
        // page is kept. That is the third row, hence C3 in the hint and in the click code below.
        const report::TPrimitive* codigo = nullptr;
        for (const auto& item : pages.Page(0).Items)
            if (!item.ClickCode.isEmpty())
                codigo = &item;
        ASSERT_NE(codigo, nullptr);
        const QPoint at = centreOf(*v, *codigo, 0);
        ASSERT_NE(v->ItemAt(at, false), nullptr);
        EXPECT_EQ(v->ItemAt(at, false)->Hint, "Código C3");
        QTest::mouseMove(v->viewport(), at);
        EXPECT_EQ(v->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(i.clics, QStringList{"ESTRUCTC3"});
        // 200 pixels below C3, the last row of the page, there is nothing to click, so the list
        // must stay at one entry.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at + QPoint(0, 200));
        EXPECT_EQ(i.clics.size(), 1);

        // Esc closes it.
        QTest::keyClick(f, Qt::Key_Escape);
        // Closing with Esc gives the form mrCancel, yet FR_Ejecutar still answers true below: a
        // preview that was shown counts as done, however it is closed.
        EXPECT_EQ(f->ModalResult(), talvex::mrCancel);
        recorrido = true;
    });
    TFR_Parametros p;
    FR_Parametros_Init(p);
    EXPECT_TRUE(FR_Ejecutar(i.r, p, QString(), true));
    EXPECT_TRUE(recorrido);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

TEST(ReportPreview, AUserFindsAWordPrintsAndPrintsAgainOnOtherPaper)
{
    reportuitest::SystemPrinters sistema({"Laser planta", "Oficina"}, "Laser planta");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("impreso.pdf");
    // The print job goes to a PDF file, so that the pages, their sizes and their words can be read
    // back.
    reportuitest::PdfPrinter impresora(pdf);
    Informe i;
    talvex::test::DialogScope dialogos;
    bool recorrido = false;
    dialogos.Then([&](talvex::TForm& form) {
        auto* f = dynamic_cast<TReportPreview_Form*>(&form);
        ASSERT_NE(f, nullptr);
        TReportPreview_View* v = f->Paginas;
        // Ctrl+F, a code typed in lower case and Enter: its page, marked.
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(f->EdBuscar->hasFocus());
        QTest::keyClicks(f->EdBuscar, "c5");
        QTest::keyClick(f->EdBuscar, Qt::Key_Return);
        // The box counts pages from 1, while MarkedPage, PageIndex and Page count from 0. C5 is in
        // the middle of the second page, so the box says 2 and the mark is on page 1.
        EXPECT_EQ(f->EdPagina->text(), "2");
        EXPECT_EQ(v->MarkedPage(), 1);
        const report::TPrimitive* c5 = nullptr;
        for (const auto& item : i.r.PreparedPages().Page(1).Items)
            if (item.Text && item.Text->Text == "C5")
                c5 = &item;
        ASSERT_NE(c5, nullptr);
        // Asserted before the first mark is read. There is one mark, as C5 occurs once in the
        // report.
        ASSERT_EQ(v->Marks().size(), 1u);
        const QRectF marca = v->Marks()[0];
        // One unit of slack on each side allows for rounding between the measured text and the
        // rectangle of its memo.
        EXPECT_TRUE(c5->Rect.adjusted(-1, -1, 1, 1).contains(marca)) << marca.top() << " " << c5->Rect.top();
        // Finding the page is not enough: the view must also have scrolled so that the middle of
        // the mark can be seen.
        EXPECT_TRUE(v->viewport()->rect().contains(v->ViewportPoint(1, marca.center()).toPoint()));
        // "+" in the box is typed, not a zoom.
        const double zoom = v->Zoom();
        // The preview handles keys of its own, so a key typed in the search box must reach the box
        // first. The text grows and the zoom stays as it was.
        QTest::keyClick(f->EdBuscar, Qt::Key_Plus);
        EXPECT_EQ(f->EdBuscar->text(), "c5+");
        EXPECT_DOUBLE_EQ(v->Zoom(), zoom);
        QTest::keyClick(f->EdBuscar, Qt::Key_Backspace);

        // The page heading is on every page: F3 goes on and comes round.
        f->EdBuscar->setText("Página");
        QTest::mouseClick(f->BtnBuscar, Qt::LeftButton);
        EXPECT_EQ(v->MarkedPage(), 1);   // from the page in view
        QTest::keyClick(f, Qt::Key_F3);
        EXPECT_EQ(v->MarkedPage(), 2);
        EXPECT_EQ(f->EdPagina->text(), "3");
        // The mark was on the last page, index 2, so the next search starts over at index 0.
        QTest::keyClick(f, Qt::Key_F3);
        EXPECT_EQ(v->MarkedPage(), 0);
        EXPECT_EQ(f->EdPagina->text(), "1");

        // Nothing found: told, the mark cleared.
        QString mensaje;
        // This handler is set before the search because Return does not come back until the
        // message is closed. It serves the dialog opened on top of the preview, whose own handler
        // is still running.
        dialogos.Then([&](talvex::TForm& m) {
            mensaje = m.findChild<QLabel*>("Label_Message")->text();
            m.SetModalResult(talvex::mrOk);
        });
        f->EdBuscar->setText("no está");
        QTest::keyClick(f->EdBuscar, Qt::Key_Return);
        EXPECT_EQ(mensaje, "No se encuentra el texto \"no está\".");
        // -1 stands for no marked page; 0 would be the first page.
        EXPECT_EQ(v->MarkedPage(), -1);

        // Print: the run's printer and copies, the pages in their size.
        QTest::mouseClick(f->BtnImprimir, Qt::LeftButton);
        EXPECT_EQ(impresora.Requested, QStringList{"Oficina"});
        EXPECT_EQ(impresora.Printer->copyCount(), 2);
        QList<QSizeF> paginas = talvex_test::PdfPageSizes(pdf);
        EXPECT_EQ(paginas.size(), 6);   // two copies of three pages
        // The width is in points: 210 mm / 25.4 * 72 = 595.3, an A4 page at its own size.
        EXPECT_NEAR(paginas.value(0).width(), 595.3, 0.5);
        // The heading of the second page is found twice, once for each copy, so both copies hold
        // the whole report.
        EXPECT_EQ(talvex_test::PdfText(pdf).count("Página 2 de 3"), 2);

        // Page setup: A5 across with 10 mm margins, then print again.
        dialogos.Then([&](talvex::TForm& m) {
            // Runs inside the click on BtnPrepararPagina further down, which returns only when
            // this dialog closes. A form of another type would give a null pointer here.
            auto* ps = dynamic_cast<TReportPageSetup_Form*>(&m);
            ASSERT_NE(ps, nullptr);
            EXPECT_EQ(ps->EdPapel->currentText(), "A4");   // the report's paper at first
            EXPECT_EQ(ps->EdMargenIzquierdo->text(), "0,0");
            ps->EdPapel->setCurrentIndex(ps->EdPapel->findText("A5"));
            // Entry 1 is landscape, as the layout read back after the dialog shows.
            ps->EdOrientacion->setCurrentIndex(1);
            for (QLineEdit* e : {ps->EdMargenIzquierdo, ps->EdMargenDerecho, ps->EdMargenSuperior,
                                 ps->EdMargenInferior})
                e->setText("10");
            QTest::mouseClick(ps->Button_Ok, Qt::LeftButton);
        });
        QTest::mouseClick(f->BtnPrepararPagina, Qt::LeftButton);
        // The preview has a layout of its own only once the page setup was accepted, so the
        // pointer is checked before it is used.
        ASSERT_NE(f->Ajuste(), nullptr);
        EXPECT_EQ(f->Ajuste()->pageSize().id(), QPageSize::A5);
        EXPECT_EQ(f->Ajuste()->orientation(), QPageLayout::Landscape);
        QTest::mouseClick(f->BtnImprimir, Qt::LeftButton);
        // The file is read again after the second print. It still has six pages: the new paper
        // changes their size but not the copies or the page breaks, since each prepared page is
        // scaled as a whole.
        paginas = talvex_test::PdfPageSizes(pdf);
        ASSERT_EQ(paginas.size(), 6);
        EXPECT_NEAR(paginas[0].width(), 595.3, 0.5);   // A5 across: 210 x 148 mm
        EXPECT_NEAR(paginas[0].height(), 419.5, 0.5);
        // The A4 page is scaled into the 128 mm between the margins.
        // A4 into 190 x 128 mm: by k = 128 / 297, centred across (from 10 + 49.7
        // mm), the code at the report's 10 mm margin.
        int c1 = 0;
        // With k = 0.431 the page is 90.5 mm wide. It starts at 10 + 49.7 mm, and its own margin
        // of 10 mm shrinks to 4.3 mm, so C1 begins at about 64.1 mm, or 181.6 points. Looking at
        // one page leaves out the C1 of the other copy.
        for (const auto& w : talvex_test::PdfWords(pdf)) {
            if (w.page == 1 && w.text == "C1") {
                ++c1;
                const double k = 128.0 / 297;
                EXPECT_NEAR(w.box.left(), (10 + (190 - 210 * k) / 2 + 10 * k) / 25.4 * 72, 1);
            }
        }
        // Without this count the loop would pass even if C1 were nowhere on the page.
        EXPECT_EQ(c1, 1);

        QTest::keyClick(f, Qt::Key_Escape);
        recorrido = true;
    });
    TFR_Parametros p;
    FR_Parametros_Init(p);
    // Oficina is not the first of the two printers listed, so finding it in Requested shows that
    // the choice made for the run reached the printer.
    p.Impresora = "Oficina";
    p.Copias = 2;
    EXPECT_TRUE(FR_Ejecutar(i.r, p, QString(), true));
    EXPECT_TRUE(recorrido);
}

TEST(ReportPreview, ThePageSetupTakesMarginsFrom0To50Millimetres)
{
    const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    struct Caso {
        const char* izquierdo;
        const char* derecho;
        bool acepta;
    };
    // Both ends of the range are tried: 60 and -1 lie outside, and 50 on each side is still taken,
    // leaving 48 mm of the 148 mm of an A5 page. Decimals are written with a comma.
    for (const Caso& c : {Caso{"60", "0", false}, Caso{"abc", "0", false}, Caso{"", "0", false},
                          Caso{"-1", "0", false}, Caso{"50", "50", true}, Caso{"10,5", "7", true}}) {
        SCOPED_TRACE(c.izquierdo);
        talvex::test::DialogScope dialogos;
        QString mensaje;
        dialogos.Then([&](talvex::TForm& m) {
            auto* ps = dynamic_cast<TReportPageSetup_Form*>(&m);
            ASSERT_NE(ps, nullptr);
            ps->EdMargenIzquierdo->setText(c.izquierdo);
            ps->EdMargenDerecho->setText(c.derecho);
            // The margins are checked as soon as mrOk is set. When one is refused, the result goes
            // back to mrNone and the focus moves to the box at fault.
            ps->SetModalResult(talvex::mrOk);
            if (!c.acepta) {
                EXPECT_EQ(ps->ModalResult(), talvex::mrNone);   // stays open
                EXPECT_EQ(ps->focusWidget(), ps->EdMargenIzquierdo);
                // A refused form stays open, so it has to be cancelled here or the modal run would
                // never end. The cancel is also what makes FR_PrepararPagina answer false.
                ps->SetModalResult(talvex::mrCancel);
            }
        });
        QPageLayout layout = a5;
        EXPECT_EQ(FR_PrepararPagina(layout), c.acepta);
        if (c.acepta) {
            EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(),
                        QString(c.izquierdo).replace(',', '.').toDouble(), 0.01);
        }
    }
}

// A margin with more decimals than the page keeps shows, on leaving its box,
// the tenth of a millimetre the page takes; one outside 0 to 50 is refused
// there, naming the box and its range.
TEST(ReportPreview, AMarginShowsOnLeavingItsBoxWhatThePageTakes)
{
    const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    talvex::test::DialogScope dialogos;
    QStringList dicho;
    auto oyente = General::Control_SetReasonListener([&](QWidget*, const QString& r) { dicho << r; });
    QString mostrado;
    dialogos.Then([&](talvex::TForm& m) {
        auto* ps = dynamic_cast<TReportPageSetup_Form*>(&m);
        ASSERT_NE(ps, nullptr);
        // The form is shown and its events are handled before the keys are sent, since a widget
        // has the focus only once its window is up and active.
        m.show();
        QApplication::processEvents();
        ps->EdMargenIzquierdo->setFocus();
        ps->EdMargenIzquierdo->selectAll();
        QTest::keyClicks(ps->EdMargenIzquierdo, "60");
        QTest::keyClick(ps->EdMargenIzquierdo, Qt::Key_Tab);
        EXPECT_TRUE(ps->EdMargenIzquierdo->hasFocus());
        ASSERT_EQ(dicho.size(), 1);
        EXPECT_TRUE(dicho[0].contains(QStringLiteral("«Margen izquierdo (mm)»")) && dicho[0].contains(QStringLiteral("entre 0 y 50")))
            << dicho[0].toStdString();
        // The refused 60 still stands in the box, so it is selected to be typed over.
        ps->EdMargenIzquierdo->selectAll();
        QTest::keyClicks(ps->EdMargenIzquierdo, "12,34");
        QTest::keyClick(ps->EdMargenIzquierdo, Qt::Key_Tab);
        EXPECT_FALSE(ps->EdMargenIzquierdo->hasFocus());
        mostrado = ps->EdMargenIzquierdo->text();
        ps->SetModalResult(talvex::mrOk);
    });
    QPageLayout layout = a5;
    EXPECT_TRUE(FR_PrepararPagina(layout));
    EXPECT_EQ(mostrado, QStringLiteral("12,3"));
    // 12,34 becomes 12.3 in the layout as well. The narrow tolerance would catch a page that kept
    // 12.34 while the box showed 12,3.
    EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), 12.3, 1e-9);
    // The listener holds a reference to dicho, so it must be replaced before this test ends and
    // the list is gone.
    General::Control_SetReasonListener(oyente);
}

TEST(ReportPreview, TheFormNeverOpensLargerThanTheWorkArea)
{
    // The last area is small and does not start at 0,0, so the form has to shrink and also be
    // placed inside it: a form of the right size left at the origin would fail.
    for (const QRect area : {QRect(0, 0, 1366, 728), QRect(0, 0, 1280, 984), QRect(100, 50, 640, 400)}) {
        SCOPED_TRACE(area.width());
        // Set before the form is created, because the size is checked right after creation,
        // without showing it.
        General::Screen_SetWorkAreaOverride(area);
        Informe i;
        ASSERT_TRUE(i.r.Prepare());
        auto f = talvex::Form_Create<TReportPreview_Form>(i.r);
        EXPECT_TRUE(area.contains(f->geometry())) << f->geometry().width() << "x" << f->geometry().height();
        // A minimum size larger than the area would keep the form from shrinking to fit, so it is
        // checked apart from the geometry.
        EXPECT_LE(f->minimumWidth(), area.width());
        EXPECT_LE(f->minimumHeight(), area.height());
        // An empty rectangle takes the override away, so the next tests see the real screen again.
        General::Screen_SetWorkAreaOverride(QRect());
    }
}

// The program's fit check (frame and closing buttons on a small screen).
TEST(ReportPreview, FitsTheSmallScreens)
{
    // The report is prepared first, as FR_Previsualizar is called here with a report that already
    // has its pages. The lambda uses it by reference while the check runs.
    Informe i;
    ASSERT_TRUE(i.r.Prepare());
    talvex::test::ExpectFormsFit({{"ReportPreview_Form", [&] { FR_Previsualizar(i.r); }}});
}

TEST(ReportPreview, PagesAreDrawnOnceForAZoomAndAgainWhenItChanges)
{
    Informe i;
    ASSERT_TRUE(i.r.Prepare());
    TReportPreview_View v;
    v.resize(800, 600);
    v.SetPages(i.r.SharedPages());
    // A fixed zoom, so that the count below depends on the calls made here and not on a fit to the
    // width of the viewport.
    v.SetZoom(0.5);
    v.show();
    QApplication::processEvents();
    // The number of pages drawn at first depends on how many are in view, so it is taken as a
    // starting point and not compared with a fixed figure.
    const int first = v.RenderCount();
    EXPECT_GE(first, 1);
    // repaint() paints at once, before it returns, so the counter can be read on the next line. An
    // equal count means the pages already drawn were used again.
    v.viewport()->repaint();
    EXPECT_EQ(v.RenderCount(), first);
    v.SetZoom(0.75);
    // The new zoom makes the kept drawings useless. The repaint forces the new ones to be made
    // before the counter is read, where update() would only put the painting off.
    v.viewport()->repaint();
    EXPECT_GT(v.RenderCount(), first);
}

} // namespace
