#pragma once
// The bulk changes of glasses ("Modificación de datos de vidrios") and of
// glass families ("Modificación de datos de familias de vidrios"): the
// codes they reach (filters whose every code must exist), and value by value
// whether and how to change it (a family also whether its glasses inherit
// it); the five costs by a mode.  Confirmed, the change set is applied by the
// catalogue's DoIt (two passes, all or nothing) and its summary shown.  The
// last confirmed set is kept for the run; the first opening starts empty.
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;
class TDatos_VidrioFam_Changes;
class TDatos_VidrioVid_Changes;
class TFiltros_String;

namespace talvex {

class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;
class TVidrios_Tramos;

// What both bulk-change forms share.
class TVidrios_Calc_Form : public TForm {
    Q_OBJECT
public:
    ~TVidrios_Calc_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    // A box left, a check box ticked, a mode chosen: checked, read into the
    // change set, shown again; a refusal keeps the focus on it.
    void Edit_OnExit(QWidget* Sender);

    TMyPanel* PanelFiltros = nullptr;
    QLineEdit* EdFiltroVidrios = nullptr;   // glasses only
    QLineEdit* EdFiltroFamilias = nullptr;
    TMyButton* Button_Ok = nullptr;
    TMyButton* Button_Exit = nullptr;
    QTabWidget* Paginas = nullptr;
    TMyCheckBox* EdFamilia_Change = nullptr;   // glasses only
    QLineEdit* EdFamilia = nullptr;
    QLabel* PanFamilia = nullptr;
    std::array<TMyCheckBox*, kVidriosValores> Cambios{};
    std::array<TMyCheckBox*, kVidriosValores> Herencias{};   // families only
    std::array<QLineEdit*, kVidriosValores> Valores{};
    std::array<QLabel*, kVidriosValores> Paneles{};
    std::array<TMyComboBox*, kVidriosValores> Modos{};
    std::array<TMyCheckBox*, kVidrioTramos> CambiosTramos{};
    std::array<TMyCheckBox*, kVidrioTramos> HerenciasTramos{};   // families only
    TVidrios_Tramos* Tramos = nullptr;
    bool FExitSaveDefaults = true;

protected:
    explicit TVidrios_Calc_Form(bool Familias, QWidget* parent);
    void Construye(TDatos_Vidrio_TablasTramos* Parametros);

    // The change set of the form, value by value.
    virtual QVariant LeeValor(TVidrios_Valor v) const = 0;
    virtual void EscribeValor(TVidrios_Valor v, const QVariant& x) = 0;
    virtual bool LeeCambio(TVidrios_Valor v) const = 0;
    virtual void EscribeCambio(TVidrios_Valor v, bool x) = 0;
    virtual bool LeeHerencia(TVidrios_Valor) const { return false; }
    virtual void EscribeHerencia(TVidrios_Valor, bool) {}
    virtual int LeeModo(TVidrios_Valor v) const = 0;
    virtual void EscribeModo(TVidrios_Valor v, int x) = 0;
    virtual bool LeeCambioTramo(TDatos_Vidrio_Tramo t) const = 0;
    virtual void EscribeCambioTramo(TDatos_Vidrio_Tramo t, bool x) = 0;
    virtual bool LeeHerenciaTramo(TDatos_Vidrio_Tramo) const { return false; }
    virtual void EscribeHerenciaTramo(TDatos_Vidrio_Tramo, bool) {}
    virtual TFiltros_String* FiltroVidrios() { return nullptr; }
    virtual TFiltros_String& FiltroFamilias() = 0;
    // A box of the glasses' own (the family); False for another.
    virtual bool SaleDePropio(QWidget*) { return false; }
    virtual void MuestraPropio() {}
    // Whether anything is to change; the set's values not to change cleared.
    virtual bool AlgoCambia() const = 0;
    virtual void Limpia() = 0;
    // The set kept for the run: taken on opening, given back after an OK.
    virtual void TomaGuardados() = 0;
    virtual void DevuelveGuardados() = 0;
    virtual bool AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item) = 0;
    virtual std::vector<QWidget*> Orden() const;

    void MuestraTodo();
    void MuestraValor(TVidrios_Valor v);
    void ActualizaVisibles();

    bool FFamilias;
};

// What the two forms do alike on their own change sets (instantiated for
// TDatos_VidrioVid_Changes and TDatos_VidrioFam_Changes).
template <class TCambios>
class TVidrios_CalcDe : public TVidrios_Calc_Form {
public:
    ~TVidrios_CalcDe() override;
    std::unique_ptr<TCambios> FParametros;

protected:
    TVidrios_CalcDe(bool Familias, QWidget* parent);
    QVariant LeeValor(TVidrios_Valor v) const override;
    void EscribeValor(TVidrios_Valor v, const QVariant& x) override;
    bool LeeCambio(TVidrios_Valor v) const override;
    void EscribeCambio(TVidrios_Valor v, bool x) override;
    int LeeModo(TVidrios_Valor v) const override;
    void EscribeModo(TVidrios_Valor v, int x) override;
    bool LeeCambioTramo(TDatos_Vidrio_Tramo t) const override;
    void EscribeCambioTramo(TDatos_Vidrio_Tramo t, bool x) override;
    TFiltros_String& FiltroFamilias() override;
    bool AlgoCambia() const override;
    void Limpia() override;
    void TomaGuardados() override;
    void DevuelveGuardados() override;
    bool AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item) override;
};

class TFichero_Vidrios_Calc_Form : public TVidrios_CalcDe<TDatos_VidrioVid_Changes> {
    Q_OBJECT
public:
    explicit TFichero_Vidrios_Calc_Form(QWidget* parent = nullptr);
    ~TFichero_Vidrios_Calc_Form() override;

protected:
    TFiltros_String* FiltroVidrios() override;
    bool SaleDePropio(QWidget* Sender) override;
    void MuestraPropio() override;
    bool AlgoCambia() const override;
    std::vector<QWidget*> Orden() const override;
};

class TFichero_VidriosFam_Calc_Form : public TVidrios_CalcDe<TDatos_VidrioFam_Changes> {
    Q_OBJECT
public:
    explicit TFichero_VidriosFam_Calc_Form(QWidget* parent = nullptr);
    ~TFichero_VidriosFam_Calc_Form() override;

protected:
    bool LeeHerencia(TVidrios_Valor v) const override;
    void EscribeHerencia(TVidrios_Valor v, bool x) override;
    bool LeeHerenciaTramo(TDatos_Vidrio_Tramo t) const override;
    void EscribeHerenciaTramo(TDatos_Vidrio_Tramo t, bool x) override;
};

// Each: nothing for a table not open; rights 85, then 86 ("No tiene permiso
// para la operación."); the form, and on OK the change applied and its
// summary shown.  True when a change was applied.
namespace Fichero_Vidrios_Calc {
bool Abrir();
// The set kept for the run forgotten (as at start-up).
void Olvida();
} // namespace Fichero_Vidrios_Calc
namespace Fichero_VidriosFam_Calc {
bool Abrir();
void Olvida();
} // namespace Fichero_VidriosFam_Calc

} // namespace talvex
