#pragma once
// Copy (F3) and change of code (F4) of glasses and glass families: the
// layout of the copy-record dialogs ("De", read-only; "A", upper case, up to
// 13), their own checks and messages, and their own routines: a copy is
// stamped with the user and the time; a family's change of code carries its
// glasses; a glass's warns of the uses that keep the old code.
#include "masters_common/Dlg_CodigoNuevo.h"

namespace talvex {

class TFichero_Vidrios_Copy_Form : public TDlg_CodigoNuevo_Form {
    Q_OBJECT
public:
    // Nombre: the form's name; Recurso: the caption it is made with;
    // Caption: the one set on opening.
    TFichero_Vidrios_Copy_Form(const char* Nombre, const char* Recurso, const char* Caption, bool Renombra,
                               QWidget* parent = nullptr);
    bool Form_OnCloseQuery(int ModalResult) override;

protected:
    QString CaptionDe(const TMaestro&) const override { return FCaption; }

private:
    QString FCaption;
    bool FRenombra;
};

// Each: False for a table not open; the current record (silent otherwise);
// the rights (copy: 84, and 86 for another user's record; change of code:
// 85, and 86); True when the dialog closed with Ok and the record was written.
namespace Fichero_Vidrios_Copy {
bool Abrir();
}
namespace Fichero_Vidrios_Rename {
bool Abrir();
}
namespace Fichero_VidriosFam_Copy {
bool Abrir();
}
namespace Fichero_VidriosFam_Rename {
bool Abrir();
}

} // namespace talvex
