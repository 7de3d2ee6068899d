#pragma once
// The document editor: one modal form in which a document of any journal is
// shown, changed or created. This form holds the header ("Principal") and
// the two notes; the header's rules live in TDiarioPresupuestos_Edit_Cabecera.
#include "controls/FormRuntime.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/Enums_Documents.h"
#include "foundation/General_Types.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"

#include <QString>

#include <memory>

class QLabel;
class QTabWidget;

namespace GeneralTable {
class TTablesSaved;
}

namespace talvex {

class TDiarioPresupuestos_Edit_Cabecera;
class TMyButton;
class TMyDbComboBox;
class TMyDbEdit;
class TMyDBCheckBox;
class TMyPanel;

class TDiarioPresupuestos_Edit_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    void Form_OnDestroy() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The whole refresh: shown, writable, colours, names and totals.
    void Refresca();
    // The proposal for a new document of the form's journal (none at 99999).
    QString NumeroNuevo(const QString& Anyo) const;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    General::TRecordEditMode FEditMode = General::rem_Show;
    TDiarioPresupuestos_EtosPrevio FListaPrevios;
    std::unique_ptr<TDiarioPresupuestos_Edit_Cabecera> FCabecera;

    TMyPanel* PanelCabecera = nullptr;
    QTabWidget* Paginas = nullptr;
    QWidget *PagPrincipal = nullptr, *PagNotas = nullptr, *PagNotasImp = nullptr;
    QLabel *LabNumero = nullptr, *PanCliente = nullptr, *PanManoCOpe = nullptr, *PanFormaPago = nullptr,
           *PanTipoIva = nullptr;
    TMyDbEdit *EdNumero = nullptr, *EdVersion = nullptr, *EdCliente = nullptr, *EdFecha = nullptr,
              *EdFechaprev = nullptr, *EdUsuario = nullptr, *EdObservac = nullptr, *EdTotImpCIva = nullptr;
    TMyDBCheckBox* EdAbono = nullptr;
    TMyButton *Button_Save = nullptr, *Button_Exit = nullptr, *Button_Calc = nullptr, *Button_ImprimirSinIva = nullptr,
              *Button_Fijado = nullptr, *Button_Despunte = nullptr, *Button_PtjBeneficio = nullptr,
              *Button_PtjDescuento = nullptr, *Button_Importes = nullptr;

private:
    TMyDbEdit* edit(QWidget* parent, const char* Nombre, const char* Campo, int Ancho);
    TMyDbComboBox* combo(QWidget* parent, const char* Nombre, const char* Campo, int Ancho);
    DiarioPresupuestos_Edit_Reglas::TEstadoVista estado() const;
    void enfoca(const QString& Campo);
    void nombres();
    void totales(bool Calculado);

    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    bool FGuardarFallido = false;
};

namespace DiarioPresupuestos_Edit {
// Runs the editor on the current header of a journal (a new one for
// rem_Add); True when left with "Guardar". Nothing (False) unless the
// journal's header table is open and browsing.
bool Abrir(Datos::TDatosDiario Diario, General::TRecordEditMode Modo);
// Seeks the document (the version counts for quotes only) and shows it.
bool AbrirClave(Datos::TDatosDiario Diario, const QString& Numero, int Version);
} // namespace DiarioPresupuestos_Edit

} // namespace talvex
