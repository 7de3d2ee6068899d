#pragma once
// TDbRichEditExt: a memo field edited as formatted text, with a tool bar of
// buttons enabled by the state of the dataset and of the editor.  The field
// holds RTF written and read by our own reader/writer (Rtf).
#include "controls/inputs/DbFieldControl.h"

#include <QColor>
#include <QWidget>
#include <array>

class QAction;
class QComboBox;
class QTextEdit;
class QToolBar;

namespace talvex {

enum TDbRichEditExtBtn : unsigned char {
    rebAutoDisplay, rebExit, rebHelp, rebNew, rebLoad, rebSave, rebPrint, rebInsPicture, rebSep1, rebUndo,
    rebRedo, rebCut, rebCopy, rebPaste, rebSep2, rebFont, rebFontName, rebFontSize, rebFontBold, rebFontItalic,
    rebFontUnderline, rebFontSubscript, rebFontSuperscript, rebFontColor, rebFontBackground, rebSep3,
    rebAlignLeft, rebAlignCenter, rebAlignRight, rebAlignJustify, rebSep4, rebNumbering
};
constexpr int DbRichEditExt_BtnCount = rebNumbering + 1;
using TDbRichEditExtBtns = quint32;
constexpr TDbRichEditExtBtns DbRichEditExt_DefaultBtns = 0xFFFFFF78u;

class TDbRichEditExt : public QWidget, public TDbFieldControl {
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TDbRichEditExt(QWidget* parent = nullptr);
    ~TDbRichEditExt() override;

    QTextEdit* Editor() const { return FEditor; }
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool AutoDisplay() const { return FAutoDisplay; }
    void SetAutoDisplay(bool value);
    bool CanSave() const { return FCanSave; }
    void SetCanSave(bool value);
    // Folder and file name offered by the load and save buttons; with no
    // folder the user may browse to any.
    const QString& CarpetaUnica() const { return FCarpetaUnica; }
    void SetCarpetaUnica(const QString& value) { FCarpetaUnica = value; }
    const QString& Fichero() const { return FFichero; }
    void SetFichero(const QString& value) { FFichero = value; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    TDbRichEditExtBtns VisibleBtns() const { return FVisibleBtns; }
    void SetVisibleBtns(TDbRichEditExtBtns value);

    // The button of a value; nil when not shown.
    QAction* Button(TDbRichEditExtBtn btn) const { return FActions[btn]; }
    // The enabled rule of a value for the present state.
    bool ActionEnabled(TDbRichEditExtBtn btn) const;
    // Runs the action of a value when its rule holds; false otherwise.
    bool RunAction(TDbRichEditExtBtn btn, const QColor& color = QColor());
    void UpdateButtons();
    static QString Hint(TDbRichEditExtBtn btn);
    static const std::array<int, 20>& FontSizes();

    void DataChange();
    void UpdateData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void ShowFontColor(const QColor& colour);
    QColor FColor;
    bool FCanSave = false;
    QString FCarpetaUnica;
    QString FFichero;
    db::TField* PickFile(bool save, QString& fileName);
    void LoadFile();
    void SaveFile();
    bool FAutoDisplay = true;
    QToolBar* FBar = nullptr;
    QTextEdit* FEditor = nullptr;
    QComboBox* FFontName = nullptr;
    QComboBox* FFontSize = nullptr;
    TDbRichEditExtBtns FVisibleBtns = DbRichEditExt_DefaultBtns;
    bool FUpdatingBtns = false;
    QColor FOldColor;          // the text colour the colour button shows
    bool FColorShown = false;  // the button shows FOldColor
    bool FSetting = false;
    std::array<QAction*, DbRichEditExt_BtnCount> FActions{};
};

} // namespace talvex
