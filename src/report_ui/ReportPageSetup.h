#pragma once
// The preview's page setup: the paper, its orientation and the margins of a
// print from the preview.  The pages are scaled into the margins.
#include "controls/runtime/FormRuntime.h"

#include <QPageLayout>

class QComboBox;
class QLineEdit;

namespace talvex {
class TMyButton;
}

namespace GlobalFastReport {

// The papers offered, in the combo's order.
struct TFR_Papel {
    const char16_t* Texto;
    QPageSize::PageSizeId Id;
};
inline constexpr TFR_Papel kFR_Papeles[] = {
    {u"A4", QPageSize::A4}, {u"A3", QPageSize::A3}, {u"A5", QPageSize::A5},
    {u"Carta", QPageSize::Letter}, {u"Legal", QPageSize::Legal},
};
// Margins from 0 to this many millimetres: on the smallest paper (A5, 148 mm
// across) they leave 48 mm for the page.
inline constexpr double kFR_MargenMaximo = 50;

class TReportPageSetup_Form : public talvex::TForm {
    Q_OBJECT
public:
    explicit TReportPageSetup_Form(const QPageLayout& Layout, QWidget* parent = nullptr);

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void Form_OnHide() override;

    QPageLayout FLayout;

    QComboBox* EdPapel = nullptr;
    QComboBox* EdOrientacion = nullptr;
    QLineEdit* EdMargenIzquierdo = nullptr;
    QLineEdit* EdMargenDerecho = nullptr;
    QLineEdit* EdMargenSuperior = nullptr;
    QLineEdit* EdMargenInferior = nullptr;
    talvex::TMyButton* Button_Ok = nullptr;
    talvex::TMyButton* Button_Exit = nullptr;
};

// Shows the page setup with Layout; true, and Layout changed, on OK.
bool FR_PrepararPagina(QPageLayout& Layout);

} // namespace GlobalFastReport
