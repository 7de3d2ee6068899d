/*
 * Lets the user pick exactly one entry of a list, with a bar of two buttons above it.
 * DlgSelectOptionList_Show fills and preselects the list, runs the form and writes the caller's
 * index only after an accepted choice. The close query keeps the form open when it is accepted
 * with nothing selected, so an mrOk result normally comes with a selection.
 */
#include "controls/dialogs/DlgSelectOptionList.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "platform/base/Guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace talvex {

TDlgSelectOptionList_Form::TDlgSelectOptionList_Form(QWidget* parent) : TDlgBaseForm(parent)
{
    setObjectName(QStringLiteral("DlgSelectOptionList_Form"));
    resize(640, BarHeight + DesignedListHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_Buttons = new TMyPanel(this);
    Panel_Buttons->setObjectName(QStringLiteral("Panel_Buttons"));
    Panel_Buttons->setFixedHeight(BarHeight);
    auto* bar = new QHBoxLayout(Panel_Buttons);
    bar->setContentsMargins(4, 4, 4, 4);
    Button_Save = new TMyButton(Panel_Buttons);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Exit = new TMyButton(Panel_Buttons);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    for (TMyButton* b : {Button_Save, Button_Exit})
        b->setMinimumWidth(150);
    bar->addWidget(Button_Save);
    bar->addWidget(Button_Exit);
    bar->addStretch(1);
    layout->addWidget(Panel_Buttons);
    ListBox_Options = new QListWidget(this);
    ListBox_Options->setObjectName(QStringLiteral("ListBox_Options"));
    ListBox_Options->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Options->setUniformItemSizes(true);
    // The style fixes the row height to the same constant that DoublesHeightFor counts with;
    // change both together.
    ListBox_Options->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(ItemHeight));
    // A list box is no grid: Enter and Esc go to the bar's buttons.
    FormRuntime::SetWantsDialogKeys(ListBox_Options, false);
    layout->addWidget(ListBox_Options, 1);
    // A double click accepts at once, with the clicked row as the selection.
    connect(ListBox_Options, &QListWidget::itemDoubleClicked, this,
            [this] { Guard::run([this] { SetModalResult(mrOk); }); });
}

bool TDlgSelectOptionList_Form::Form_OnCloseQuery(int modalResult)
{
    // Only acceptance needs a selection; with other results the form may close with none.
    if (modalResult != mrOk || !ListBox_Options->selectedItems().isEmpty())
        return true;
    General::Control_SayWhy(ListBox_Options, QStringLiteral("Elija una de las opciones."));
    return false;
}

bool DlgSelectOptionList_Show(const QString& title, const QStringList& options, int& index)
{
    return Dlg_Run([&] {
        auto form = Form_Create<TDlgSelectOptionList_Form>(Dlg_Owner());
        General::MyStyle_LoadPanel(form->Panel_Buttons);
        General::MyStyle_LoadButton_Exit(form->Button_Exit, true);
        General::MyStyle_LoadButton_Ok(form->Button_Save, true);
        form->setWindowTitle(title.isEmpty() ? QStringLiteral("Seleccione una opción") : title);
        // Seven options need 23 * 8 = 184 pixels, just the designed height, so the form stays at
        // 240; from eight on it grows to 480.
        if (TDlgSelectOptionList_Form::DoublesHeightFor(int(options.size())))
            form->resize(form->width(), form->height() * 2);
        form->ListBox_Options->addItems(options);
        // The items must be in the list before a row can be made current. An index out of range,
        // such as -1, selects nothing, so the user has to choose before accepting.
        if (index >= 0 && index < options.size())
            form->ListBox_Options->setCurrentRow(index);
        else
            form->ListBox_Options->setCurrentRow(-1, QItemSelectionModel::Clear);
        General::Form_ScaleAndPlace(form.get(), 2, TDlgBaseForm::DesignWidth, TDlgBaseForm::DesignHeight);
        form->ListBox_Options->setFocus();
        if (form->ShowModal() != mrOk)
            return false;
        // The selection is read, not the current row, because a list widget can have a current row
        // that is not selected.
        const auto selected = form->ListBox_Options->selectedItems();
        if (selected.isEmpty())
            return false;
        index = form->ListBox_Options->row(selected.first());
        return true;
    });
}

} // namespace talvex
