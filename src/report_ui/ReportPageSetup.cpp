/*
 * Lets the user change a page's paper, orientation and margins in a modal dialog.
 * FR_PrepararPagina gives the layout to the form, whose Form_OnShow puts it into the controls; on
 * Ok, Form_OnCloseQuery checks them and Form_OnHide builds a new FLayout from them, which is then
 * copied to the caller. Leaving in another way skips the check and the reading, and the caller's
 * layout stays as it was. The combos are tied to their meaning by item index, so their filling
 * order matters to the later steps.
 */
#include "report_ui/ReportPageSetup.h"

#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Style.h"
#include "platform/base/Guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace GlobalFastReport {

namespace {

// A margin box: millimetres with one decimal, 0 to the largest margin; on
// leaving it a figure outside is refused and more decimals are rounded off
// where the user sees them (the page takes what the box shows).
QLineEdit* margen(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    // Room for six characters, while the width is that of ten digits in the box's own font.
    e->setMaxLength(6);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    // The largest margin is used here, in the exit check and again in Form_OnCloseQuery; the three
    // must agree, or a figure taken on leaving the box could be refused on Ok.
    General::Control_SetRange(e, 0, kFR_MargenMaximo, 1);
    General::Control_SetExitCheck(e, [e] { General::ControlAbortSiNo_Double(e, false, 0, kFR_MargenMaximo); });
    return e;
}

} // namespace

TReportPageSetup_Form::TReportPageSetup_Form(const QPageLayout& Layout, QWidget* parent)
    : talvex::TForm(parent), FLayout(Layout)
{
    setObjectName(QStringLiteral("ReportPageSetup_Form"));
    setWindowTitle(QStringLiteral("Configurar página"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    auto* campos = new QFormLayout;
    EdPapel = new QComboBox(this);
    EdPapel->setObjectName(QStringLiteral("EdPapel"));
    // One item for each entry of kFR_Papeles, in its order: the item index is later used as the
    // index into that table.
    for (const TFR_Papel& p : kFR_Papeles)
        EdPapel->addItem(QString::fromUtf16(p.Texto));
    EdOrientacion = new QComboBox(this);
    EdOrientacion->setObjectName(QStringLiteral("EdOrientacion"));
    // Index 0 is portrait and 1 landscape, as Form_OnShow and Form_OnHide assume.
    EdOrientacion->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
    EdMargenIzquierdo = margen(this, "EdMargenIzquierdo");
    EdMargenDerecho = margen(this, "EdMargenDerecho");
    EdMargenSuperior = margen(this, "EdMargenSuperior");
    EdMargenInferior = margen(this, "EdMargenInferior");
    campos->addRow(QStringLiteral("Papel"), EdPapel);
    campos->addRow(QStringLiteral("Orientación"), EdOrientacion);
    campos->addRow(QStringLiteral("Margen izquierdo (mm)"), EdMargenIzquierdo);
    campos->addRow(QStringLiteral("Margen derecho (mm)"), EdMargenDerecho);
    campos->addRow(QStringLiteral("Margen superior (mm)"), EdMargenSuperior);
    campos->addRow(QStringLiteral("Margen inferior (mm)"), EdMargenInferior);
    layout->addLayout(campos);
    auto* nota = new QLabel(QStringLiteral("Las páginas se ajustan al espacio entre los márgenes."), this);
    nota->setObjectName(QStringLiteral("LabNota"));
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Button_Ok = new talvex::TMyButton(this);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    Button_Exit = new talvex::TMyButton(this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    General::MyStyle_LoadButtons_ExitOk(Button_Exit, Button_Ok, true);
    botones->addWidget(Button_Ok);
    botones->addWidget(Button_Exit);
    layout->addLayout(botones);
}

void TReportPageSetup_Form::Form_OnShow()
{
    // A paper that is not in the table shows as its first entry, and Ok then sets that paper.
    int papel = 0;
    for (int i = 0; i < int(std::size(kFR_Papeles)); ++i)
        if (FLayout.pageSize().id() == kFR_Papeles[i].Id)
            papel = i;
    General::ControlDeValor_ItemIndex(EdPapel, papel);
    General::ControlDeValor_ItemIndex(EdOrientacion, FLayout.orientation() == QPageLayout::Landscape ? 1 : 0);
    // Asked for in millimetres whatever unit the layout uses: a margin of one inch comes out as
    // 25.4.
    const QMarginsF m = FLayout.margins(QPageLayout::Millimeter);
    // The boxes hold one decimal, so Ok can move a margin slightly even when nothing was typed:
    // 0.75 inch is 19.05 mm, which one decimal cannot hold. NaN is passed where the copies box
    // passes 0, because a margin of 0 is a real figure that has to be shown.
    General::ControlDeValor_Double(EdMargenIzquierdo, 1, m.left(), std::nan(""));
    General::ControlDeValor_Double(EdMargenDerecho, 1, m.right(), std::nan(""));
    General::ControlDeValor_Double(EdMargenSuperior, 1, m.top(), std::nan(""));
    General::ControlDeValor_Double(EdMargenInferior, 1, m.bottom(), std::nan(""));
    EdPapel->setFocus();
}

bool TReportPageSetup_Form::Form_OnCloseQuery(int modalResult)
{
    // Only Ok needs valid controls; the user can leave with a wrong figure in a box otherwise.
    if (modalResult != talvex::mrOk)
        return true;
    // A check that fails raises; the guard's result decides whether the form may close.
    return talvex::Guard::run([this] {
        General::ControlAbortSiNo_ItemIndex(EdPapel);
        General::ControlAbortSiNo_ItemIndex(EdOrientacion);
        // All four boxes are checked again, so that Ok does not depend on the exit check of the
        // box last edited.
        for (QLineEdit* e : {EdMargenIzquierdo, EdMargenDerecho, EdMargenSuperior, EdMargenInferior})
            General::ControlAbortSiNo_Double(e, false, 0, kFR_MargenMaximo);
    });
}

void TReportPageSetup_Form::Form_OnHide()
{
    // On Ok the controls have already passed Form_OnCloseQuery, so they are read here without
    // another check.
    if (ModalResult() != talvex::mrOk)
        return;
    double izquierdo = 0, derecho = 0, superior = 0, inferior = 0;
    General::ControlAValor_Double(EdMargenIzquierdo, izquierdo, 1, 0);
    General::ControlAValor_Double(EdMargenDerecho, derecho, 1, 0);
    General::ControlAValor_Double(EdMargenSuperior, superior, 1, 0);
    General::ControlAValor_Double(EdMargenInferior, inferior, 1, 0);
    // With no paper selected the index would be -1; the maximum turns that into the first entry
    // and keeps the table access in range.
    FLayout = QPageLayout(QPageSize(kFR_Papeles[std::max(0, EdPapel->currentIndex())].Id),
                          EdOrientacion->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                          QMarginsF(izquierdo, superior, derecho, inferior), QPageLayout::Millimeter);
}

bool FR_PrepararPagina(QPageLayout& Layout)
{
    auto form = talvex::Form_Create<TReportPageSetup_Form>(Layout);
    if (form->ShowModal() != talvex::mrOk)
        return false;
    // FLayout holds the new page by now: Form_OnHide filled it when the form closed with Ok.
    Layout = form->FLayout;
    return true;
}

} // namespace GlobalFastReport
