#pragma once
// The single-choice option list.
#include "controls/dialogs/DlgBase.h"

#include <QStringList>

class QListWidget;

namespace talvex {
class TMyButton;
class TMyPanel;

class TDlgSelectOptionList_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 23;
    static constexpr int DesignedListHeight = 8 * ItemHeight;
    static constexpr int BarHeight = 56;

    explicit TDlgSelectOptionList_Form(QWidget* parent = nullptr);
    // The list, designed eight items high, doubles the form for more options.
    static bool DoublesHeightFor(int optionCount)
    {
        return DesignedListHeight < ItemHeight * (optionCount + 1);
    }
    bool Form_OnCloseQuery(int modalResult) override;

    TMyPanel* Panel_Buttons;
    TMyButton* Button_Save;
    TMyButton* Button_Exit;
    QListWidget* ListBox_Options;
};

// Index: the preselected position in, the chosen one out (unchanged unless True).
bool DlgSelectOptionList_Show(const QString& title, const QStringList& options, int& index);

} // namespace talvex
