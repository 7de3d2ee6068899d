#pragma once
// The multiple-choice option list: options form a tree by their leading
// blanks; selecting an option selects its parents, deselecting it deselects
// its children; typing searches from the top.
#include "controls/dialogs/DlgBase.h"

#include <QStringList>
#include <QVector>

class QTableWidget;
class QWidget;

namespace talvex {
class TMyButton;

class TDlgSelectOptionsList_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    explicit TDlgSelectOptionsList_Form(QWidget* parent = nullptr);

    void Load(const QString& title, const QStringList& options, const QVector<bool>& selected);

    QWidget* Panel_Options;
    TMyButton* Button_Cancelar;
    TMyButton* Button_Aceptar;
    TMyButton* Button_SelectUnselect;
    TMyButton* Button_SelectAll;
    TMyButton* Button_SelectNone;
    QTableWidget* Grid;

    const QVector<bool>& OptionsSelected() const { return FOptionsSelected; }
    const QString& SearchText() const { return FGrid_SearchText; }

    void SelectUnselect();
    void SelectAll();
    void SelectNone();
    // A typed character of the incremental search.
    void Grid_Search(QChar c);
    // The grid's keys: Esc, Enter, blank, "+", "-", and search characters.
    bool Grid_Key(int key, Qt::KeyboardModifiers modifiers, const QString& text);

private:
    void Repaint();
    int Level(int row) const;

    QStringList FOptions;
    QVector<bool> FOptionsSelected;
    QString FGrid_SearchText;
    bool FGrid_Seeking = false;
};

bool DlgSelectOptionsList_Show(const QString& title, const QStringList& options, QVector<bool>& optionsSelected);

} // namespace talvex
