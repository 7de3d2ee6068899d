#pragma once
// The open-file box: a file of Folder with one of Extensions (".RTF;.TXT").
#include "controls/dialogs/DlgFileBase.h"

namespace talvex {

class TDlgFileOpen_Form : public TDlgFileBase_Form {
    Q_OBJECT
public:
    explicit TDlgFileOpen_Form(QWidget* parent = nullptr) : TDlgFileBase_Form(parent, false) {}
};

bool DlgFileOpen_Show(const QString& extensions, QString& folder, QString& fileName, bool canChangeFolder);

} // namespace talvex
