#pragma once
// What the open-file and save-file boxes share: the folder panel, the file
// list filtered by extensions, the list/details menu and the folder button.
#include "controls/dialogs/DlgBase.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;

namespace talvex {
class TMyButton;

class TDlgFileBase_Form : public TDlgBaseForm {
    Q_OBJECT
public:
    TDlgFileBase_Form(QWidget* parent, bool save);
    bool IsSaveBox() const { return FSave; }

    QLabel* Label_Folder;
    // The folder: typed (Enter or leaving the field) when it may be changed.
    QLineEdit* Panel_Folder;
    QLabel* Label_File;
    QLabel* Panel_File = nullptr;  // open box
    QLineEdit* Edit_File = nullptr; // save box
    TMyButton* Button_Carpeta;
    TMyButton* Button_Guardar;
    TMyButton* Button_Salir;
    QTreeWidget* ListView;
    QMenu* Menu_ListView;

    void Setup(const QString& extensions, const QString& folder, const QString& fileName, bool canChangeFolder);
    void FillList();
    void SetDetails(bool details);
    bool Form_OnCloseQuery(int modalResult) override;
    // The file chosen, with its folder (valid after OK).
    QString ChosenPath() const;
    QString Folder() const { return FFolder; }
    // True when the file name has one of the listed extensions (or none are listed).
    bool ExtensionListed(const QString& fileName) const;
    // Follows the folder typed in Panel_Folder: an existing one is listed,
    // anything else puts the current folder back.  True when it was followed.
    bool FollowTypedFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChanged();
    QString TypedName() const;

    bool FSave;
    QString FExtensions;
    QString FFolder;
    QString FFileName;
};

// Chooses a folder (the folder button); replaceable by tests.
using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
FolderChooser DlgFile_SetFolderChooser(FolderChooser chooser);

// Fills, places and runs an open or save box; on OK sets Folder and FileName.
bool DlgFile_RunForm(TDlgFileBase_Form& form, const QString& extensions, QString& folder, QString& fileName,
                     bool canChangeFolder);

} // namespace talvex
