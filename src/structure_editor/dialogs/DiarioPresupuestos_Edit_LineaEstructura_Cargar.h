#pragma once
// The load dialog ("Cargar desde otra estructura"): asks for a code of the
// structure catalogue, lets the user pick one from the catalogue's browse,
// and replaces the editor's structure by a copy of the catalogue's design.
#include "controls/runtime/FormRuntime.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace talvex {

class TEstructura;
class TMyButton;
class TMyPanel;

struct TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Parametros {
    QString Codigo;
};

class TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    // The code check: a code in the catalogue passes; an empty or unknown
    // one opens the catalogue's browse, whose cancel aborts with the focus
    // back in the edit.
    void EdCodigo_OnExit();

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
    QLabel* LabCodigo = nullptr;
    QLineEdit* EdCodigo = nullptr;

    TEstructura* FEstructura = nullptr;
    TDiarioPresupuestos_Edit_LineaEstructura_Cargar_Parametros FParametros;
};

namespace DiarioPresupuestos_Edit_LineaEstructura_Cargar {

constexpr int kCodigoLongitud = 15;

// The load step: the catalogue's design of Codigo read into a separate
// structure and, only when the read succeeded, put in place of Estructura.
// False, Estructura untouched, for a code not in the catalogue, an empty or
// unreadable design (the reader's message shown), or any failure.
bool Carga(TEstructura& Estructura, const QString& Codigo);

// False at once without a structure; True when a catalogue design replaced it.
bool Abrir(TEstructura* Estructura);

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Cargar

} // namespace talvex
