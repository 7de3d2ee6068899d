#pragma once
// The description of the current line of a journal, or of the current record
// of the structure catalogue ("Edición de la descripción"): the memo
// DESCRIPCIO shown, or edited into the current record when Modificar; saving
// the record is the caller's business. A text the 8-bit store cannot keep is
// refused where it is typed and the dialog stays open with it; a text left
// as it was shown is not written back.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

class QPlainTextEdit;

namespace db {
class TDataSet;
}

namespace talvex {
class TMyButton;

class TDiarioPresupuestos_Edit_Linea_Descripcion_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_Edit_Linea_Descripcion_Form(db::TDataSet* Tabla, bool Modificar, QWidget* parent = nullptr);

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void Form_OnHide() override;

    db::TDataSet* FTabla;
    bool FModificar;
    bool FEscrito = false;
    QString FMostrado;   // the stored text as the memo shows it
    QPlainTextEdit* EdDescripcio = nullptr;
    TMyButton* Button_Exit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace DiarioPresupuestos_Edit_Linea_Descripcion {

// The table of a line-or-structure value (nullptr outside 1..5).
db::TDataSet* Tabla(Datos::TDatosDiarioLinOEstructura DiarioLOE);
// Opens the dialog on the current record: for a journal, a line of the
// current header; for the catalogue, a valid record. Otherwise nothing.
// True when the memo was written into the record.
bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, bool Modificar);

} // namespace DiarioPresupuestos_Edit_Linea_Descripcion

} // namespace talvex
