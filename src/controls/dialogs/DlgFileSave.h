#pragma once
// The save-file box: the user types the name of a file of Folder.
#include "controls/dialogs/DlgFileBase.h"

namespace talvex {

class TDlgFileSave_Form : public TDlgFileBase_Form {
    Q_OBJECT
public:
    explicit TDlgFileSave_Form(QWidget* parent = nullptr) : TDlgFileBase_Form(parent, true) {}
};

bool DlgFileSave_Show(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder);

} // namespace talvex
