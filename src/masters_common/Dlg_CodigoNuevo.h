#pragma once
// The copy-record and change-code dialogs: the record's code and name, the
// new code (upper case, at most the code width), Ok and Exit.  The entries
// check the rights of the master (copy: add; change of code: edit, and
// others' for a record another user stamped), refuse a change of code that
// journal headers would lose and name the other uses first; the dialog
// stays open until the new code is not empty, unpadded, different and free.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

class QLabel;
class QLineEdit;

namespace db {
class TApolloTable;
}

namespace talvex {

class TMaestro;
class TMyButton;

class TDlg_CodigoNuevo_Form : public TForm {
    Q_OBJECT
public:
    explicit TDlg_CodigoNuevo_Form(QWidget* parent = nullptr);
    ~TDlg_CodigoNuevo_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    Datos::TDatosArticulo_TipoExtendido FCaso = Datos::dateUnknow;
    const TMaestro* FMaestro = nullptr;
    db::TApolloTable* FTabla = nullptr;
    db::TApolloTable* FTablaAux = nullptr;
    int FLen = 0;
    QString FCodigoDe;
    QString FCodigoA;

    QLineEdit* EdCodigoDe = nullptr;
    QLabel* PanCodigoDe = nullptr;
    QLineEdit* EdCodigoA = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

protected:
    virtual QString CaptionDe(const TMaestro& Maestro) const = 0;
    QLabel* LabCodigoA = nullptr;
};

class TDlg_CopiarEnFichero_Form : public TDlg_CodigoNuevo_Form {
    Q_OBJECT
public:
    explicit TDlg_CopiarEnFichero_Form(QWidget* parent = nullptr);

protected:
    QString CaptionDe(const TMaestro& Maestro) const override;
};

class TDlg_ModificarCodigo_Form : public TDlg_CodigoNuevo_Form {
    Q_OBJECT
public:
    explicit TDlg_ModificarCodigo_Form(QWidget* parent = nullptr);

protected:
    QString CaptionDe(const TMaestro& Maestro) const override;
};

namespace Dlg_CopiarEnFichero {
// Copies the current record of the master of Tipo under the code the user
// gives; True when the dialog closed with Ok (the table then stands on the
// copy).  False at once for a kind the dialog does not serve.
bool Abrir(Datos::TDatosArticulo_TipoExtendido Tipo);
} // namespace Dlg_CopiarEnFichero

namespace Dlg_ModificarCodigo {
// Gives the current record of the master of Tipo the code the user types,
// moving its per-finish rows.
bool Abrir(Datos::TDatosArticulo_TipoExtendido Tipo);
// Before a change of code: refused (message) when a journal header holds
// the code; the other uses named in a question.  False when the user said No.
bool ConfirmaUsos(const TMaestro& Maestro, const QString& Codigo);
} // namespace Dlg_ModificarCodigo

} // namespace talvex
