// The preview form driven as a user would: it fits the screen, fits the page
// width, pages, zooms, goes full screen, shows hints, hands clicks over and
// closes.
#include "ControlsTestSupport.h"
#include "FormFitTestSupport.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report_ui/GlobalFastReport.h"
#include "report_ui/ReportPreview.h"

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
        r.PageHeader().SetHeight(30).Memo("Pag", 0, 0, 300, 20, "Página [PAGE#] de [TOTALPAGES]");
        r.Master(ds).SetHeight(300).Memo("Codigo", 0, 0, 200, 20, "[CODIGO]").SetHint("Código [CODIGO]").SetClickCode(
            "ESTRUCT[CODIGO]");
        r.SetOnClickObject([this](const QString& c) { clics << c; });
    }
};

QPoint centreOf(const TReportPreview_View& view, const report::TPrimitive& item, int page)
{
    return view.ViewportPoint(page, item.Rect.center()).toPoint();
}

TEST(ReportPreview, AUserWalksThroughThePages)
{
    Informe i;
    talvex::test::DialogScope dialogos;
    bool recorrido = false;
    dialogos.Then([&](talvex::TForm& form) {
        auto* f = dynamic_cast<TReportPreview_Form*>(&form);
        ASSERT_NE(f, nullptr);
        TReportPreview_View* v = f->Paginas;
        // Inside the screen, the page fitted to the width.
        EXPECT_TRUE(f->screen()->availableGeometry().contains(f->frameGeometry()));
        EXPECT_TRUE(v->FittingWidth());
        EXPECT_EQ(f->CbZoom->currentIndex(), 0);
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
        f->EdPagina->setFocus();
        f->EdPagina->selectAll();
        QTest::keyClicks(f->EdPagina, "2");
        QTest::keyClick(f->EdPagina, Qt::Key_Return);
        EXPECT_EQ(v->PageIndex(), 1);
        QTest::mouseClick(f->BtnPrimera, Qt::LeftButton);
        EXPECT_EQ(f->EdPagina->text(), "1");

        // Zoom by steps and back to the width.
        const double fit = v->Zoom();
        QTest::mouseClick(f->BtnZoomMas, Qt::LeftButton);
        EXPECT_GT(v->Zoom(), fit);
        EXPECT_FALSE(v->FittingWidth());
        EXPECT_EQ(f->CbZoom->currentText(), QString("%1 %").arg(int(std::lround(v->Zoom() * 100))));
        f->CbZoom->setCurrentIndex(f->CbZoom->findData(50));
        emit f->CbZoom->activated(f->CbZoom->currentIndex());
        EXPECT_DOUBLE_EQ(v->Zoom(), 0.5);
        QTest::mouseClick(f->BtnZoomMenos, Qt::LeftButton);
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
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at + QPoint(0, 200));
        EXPECT_EQ(i.clics.size(), 1);

        // Esc closes it.
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_EQ(f->ModalResult(), talvex::mrCancel);
        recorrido = true;
    });
    TFR_Parametros p;
    FR_Parametros_Init(p);
    EXPECT_TRUE(FR_Ejecutar(i.r, p, QString(), true));
    EXPECT_TRUE(recorrido);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
}

TEST(ReportPreview, TheFormNeverOpensLargerThanTheWorkArea)
{
    for (const QRect area : {QRect(0, 0, 1366, 728), QRect(0, 0, 1280, 984), QRect(100, 50, 640, 400)}) {
        SCOPED_TRACE(area.width());
        General::Screen_SetWorkAreaOverride(area);
        Informe i;
        ASSERT_TRUE(i.r.Prepare());
        auto f = talvex::Form_Create<TReportPreview_Form>(i.r);
        EXPECT_TRUE(area.contains(f->geometry())) << f->geometry().width() << "x" << f->geometry().height();
        EXPECT_LE(f->minimumWidth(), area.width());
        EXPECT_LE(f->minimumHeight(), area.height());
        General::Screen_SetWorkAreaOverride(QRect());
    }
}

// The program's fit check (frame and closing buttons on a small screen).
TEST(ReportPreview, FitsTheSmallScreens)
{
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
    v.SetZoom(0.5);
    v.show();
    QApplication::processEvents();
    const int first = v.RenderCount();
    EXPECT_GE(first, 1);
    v.viewport()->repaint();
    EXPECT_EQ(v.RenderCount(), first);
    v.SetZoom(0.75);
    v.viewport()->repaint();
    EXPECT_GT(v.RenderCount(), first);
}

} // namespace
