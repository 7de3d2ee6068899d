#pragma once
// The preview of a prepared report: a modal form with the pages one under
// the other, fitted to the width at first, with print, zoom, find, page
// setup, page navigation, full screen and close.  Nothing is loaded, saved,
// exported or edited here.  A view's hint shows under the mouse; a click on
// a view with a click code goes to the report's click handler.
#include "controls/runtime/FormRuntime.h"
#include "report/ReportFind.h"
#include "report_ui/GlobalFastReport.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPageLayout;
class QToolButton;

namespace report {
class TPreparedPages;
class TReport;
struct TPrimitive;
} // namespace report

namespace talvex {
class TMyButton;
}

namespace GlobalFastReport {

// Zoom steps of the buttons and the combo, in per cent.
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The pages at a zoom (1: one unit, 1/96 inch, per pixel).
class TReportPreview_View : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TReportPreview_View(QWidget* parent = nullptr);
    ~TReportPreview_View() override;

    void SetPages(std::shared_ptr<const report::TPreparedPages> pages);
    int PageCount() const;
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    // Zoom that fits the page width in the view, kept on resizing.
    void FitWidth();
    bool FittingWidth() const { return FFitWidth; }
    // The page at the top of the view (0-based).
    int PageIndex() const;
    void GoToPage(int index);
    // The page and point (units) under a point of the viewport; false when
    // the point is between pages.
    bool PageAt(const QPoint& viewportPoint, int& page, QPointF& unitsPoint) const;
    const report::TPrimitive* ItemAt(const QPoint& viewportPoint, bool clickCode) const;
    // Where a point of a page (units) is shown in the viewport.
    QPointF ViewportPoint(int page, const QPointF& unitsPoint) const;
    // Pages drawn since the pages were set (for the tests of the cache).
    int RenderCount() const { return FRenderCount; }
    // Marks boxes of a page (units) over the page, as a found text; an empty
    // list clears them.
    void SetMarks(int page, std::vector<QRectF> marks);
    int MarkedPage() const { return FMarkedPage; }
    const std::vector<QRectF>& Marks() const { return FMarks; }
    // Scrolls so that a box of a page (units) is in view.
    void ShowBox(int page, const QRectF& box);

    std::function<void(const QString& clickCode)> OnClickObject;

signals:
    void PageChanged(int index);
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyZoom(double zoom, bool fitWidth);
    void relayout();
    double pageTop(int index) const;
    QSizeF pageSize(int index) const;
    double contentWidth() const;
    const QImage& pageImage(int index);
    void notifyPage();

    std::shared_ptr<const report::TPreparedPages> FPages;
    std::vector<double> FTops;   // page tops in pixels at the current zoom
    double FZoom = 1;
    bool FFitWidth = true;
    int FLastPage = -1;
    int FRenderCount = 0;
    QHash<int, QImage> FCache;   // page images at FCacheZoom
    double FCacheZoom = 0;
    int FMarkedPage = -1;
    std::vector<QRectF> FMarks;
};

class TReportPreview_Form : public talvex::TForm {
    Q_OBJECT
public:
    explicit TReportPreview_Form(report::TReport& report, QWidget* parent = nullptr);
    // Prints with the printer, copies and duplex of P.
    TReportPreview_Form(report::TReport& report, const TFR_Parametros& P, QWidget* parent = nullptr);
    ~TReportPreview_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;

    void Zoom_AjustarAncho();
    void Zoom_Aumentar();
    void Zoom_Reducir();
    void Pagina_Ir(int numero);   // 1-based, clamped to the pages
    void Pagina_IrEscrita();      // the page the page box names
    void PantallaCompleta(bool si);
    // Prints the pages with the run's printer settings and the page setup.
    bool Imprimir();
    // The next match of the text after the one found last (from the page in
    // view for a new text), shown and marked; "No se encuentra" when none.
    bool Buscar(const QString& texto);
    // The paper and margins of a print from here; true when changed.
    bool PrepararPagina();
    // The page setup chosen (null: each page on paper of its own size).
    const QPageLayout* Ajuste() const { return FAjuste.get(); }

    QWidget* Panel_Botones = nullptr;
    QToolButton* BtnImprimir = nullptr;
    QToolButton* BtnPrepararPagina = nullptr;
    QToolButton* BtnAjustarAncho = nullptr;
    QToolButton* BtnZoomMenos = nullptr;
    QComboBox* CbZoom = nullptr;
    QToolButton* BtnZoomMas = nullptr;
    QToolButton* BtnPrimera = nullptr;
    QToolButton* BtnAnterior = nullptr;
    QLineEdit* EdPagina = nullptr;
    QLabel* LabPaginas = nullptr;
    QToolButton* BtnSiguiente = nullptr;
    QToolButton* BtnUltima = nullptr;
    QToolButton* BtnPantallaCompleta = nullptr;
    QLineEdit* EdBuscar = nullptr;
    QToolButton* BtnBuscar = nullptr;
    talvex::TMyButton* BtnCerrar = nullptr;
    TReportPreview_View* Paginas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void muestraPagina(int index);
    void muestraZoom(double zoom);

    report::TReport& FReport;
    TFR_Parametros FParametros;
    std::unique_ptr<QPageLayout> FAjuste;
    QString FBuscado;              // the text found last
    report::TFound FEncontrado;    // where
};

// Shows the report's prepared pages in the modal preview; its print button
// prints with P's printer settings.
void FR_Previsualizar(report::TReport& Report);
void FR_Previsualizar(report::TReport& Report, const TFR_Parametros& P);

} // namespace GlobalFastReport
