#pragma once
// The record forms of a glass ("Vidrio") and of a glass family, not bound to
// the table: the record (TDatos_VidrioVid, TDatos_VidrioFam) is read from
// DATOS, edited through plain boxes checked as they are left, and written in
// one step on Save (SaveToDatabase), stamped with the user and the time.
// TVidrios_Edit_Form holds what both share: the header, the fifteen values,
// the five step tables, the checks in order, Save and Exit.
//
// A glass shows the values its family fixes locked, each with its mark, and
// takes them again whenever its family changes; leaving a family keeps them
// as its own.  A new glass thickness sets the weight (thickness × 2,5).
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"

#include <QHash>

#include <array>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPixmap;
class QPlainTextEdit;
class QTabWidget;
class TDatos_Vidrio_Registro;
class TDatos_VidrioFam;
class TDatos_VidrioVid;

namespace talvex {

class TMaestro;
class TMyButton;
class TMyCheckBox;
class TMyPanel;
class TVidrios_Tramos;

class TVidrios_Edit_Form : public TForm {
    Q_OBJECT
public:
    ~TVidrios_Edit_Form() override;

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    // A box left (or ticked): checked, stored in the record and shown again
    // from it; a refusal keeps the focus on it.  Only for a writable box.
    void Edit_OnExit(QWidget* Sender);
    // Buttons, read-only states, marks and the grids' operations.
    virtual void ActualizaControles();
    // Every box shown again from the record, the step grids rebuilt.
    void MuestraTodo();

    General::TRecordEditMode FEditMode = General::rem_Show;
    bool FExitSaveDefaults = true;
    int FLast_EspesorVidrio = 0;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdNombre = nullptr;
    QLineEdit* EdObservaciones = nullptr;
    QPlainTextEdit* EdNotas = nullptr;
    QTabWidget* Paginas = nullptr;
    TVidrios_Tramos* Tramos = nullptr;
    std::array<QLineEdit*, kVidriosValores> EdValores{};
    std::array<QLabel*, kVidriosValores> PanValores{};   // the names of supplier and regrouping
    std::array<QLabel*, kVidriosValores> NotasValores{};
    std::array<QWidget*, kVidriosValores> EtiquetasValores{};

protected:
    TVidrios_Edit_Form(const TMaestro& Maestro, QWidget* parent);
    // Builds the form on the record (the derived form's, set first).
    void Construye(TDatos_Vidrio_Registro* Registro);

    // What a glass and a family do differently.
    // The record read from the current row (or empty when adding).
    virtual void Carga() = 0;
    virtual QVariant LeeValor(TVidrios_Valor Valor) const = 0;
    virtual void EscribeValor(TVidrios_Valor Valor, const QVariant& Dato) = 0;
    // The rows above the values of the first column (the glass's family).
    virtual void ConstruyeCabecera(QGridLayout* Columna) { (void)Columna; }
    // The label of a value (a family's check box, which then shows the box).
    virtual QWidget* CreaEtiqueta(QWidget* Parent, const TVidrios_ValorDef& Def);
    virtual QWidget* CreaEtiquetaTramo(QWidget* Parent, const TVidrios_TablaDef& Def);
    // The mark beside a value or a table (the glass: inherited); nullptr: none.
    virtual QLabel* CreaMarca(QWidget*, const QString& Nombre) { (void)Nombre; return nullptr; }
    // Whether the family fixes a value or a table (the glass: locked).
    virtual bool Fijado(TVidrios_Valor) const { return false; }
    virtual bool TramoFijado(TDatos_Vidrio_Tramo) const { return false; }
    // Whether a value's box is shown (a family: while its check box is ticked).
    virtual bool Visible(TVidrios_Valor) const { return true; }
    virtual bool TramoVisible(TDatos_Vidrio_Tramo) const { return true; }
    // A box of the master's own left; False when it is not one of them.
    virtual bool SaleDePropio(QWidget*) { return false; }
    // The boxes in the order Save checks them.
    virtual std::vector<QWidget*> Orden() const;
    // Writes the record (stamped) and whatever goes with it.
    virtual void Guarda() = 0;
    // The step dialog of the owner.
    virtual bool AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item) = 0;

    const TMaestro& FMaestro;
    TDatos_Vidrio_Registro* FRegistro = nullptr;
    QWidget* FPaginaGeneral = nullptr;

private:
    void MuestraValor(TVidrios_Valor Valor);
};

class TFichero_Vidrios_Edit_Form : public TVidrios_Edit_Form {
    Q_OBJECT
public:
    explicit TFichero_Vidrios_Edit_Form(QWidget* parent = nullptr);
    ~TFichero_Vidrios_Edit_Form() override;

    void Form_OnCreate() override;
    void ActualizaControles() override;

    std::unique_ptr<TDatos_VidrioVid> FDatos;
    std::unique_ptr<TDatos_VidrioFam> FDatosFam;   // the glass's family as last read
    QString FLast_Familia;

    QLineEdit* EdFamilia = nullptr;
    QLabel* PanFamilia = nullptr;
    // The inheritance marks, by objectName (ImgProveedor …, ImgCoste_Tramos_M2_M2 …).
    QHash<QString, QLabel*> FMarcas;

protected:
    void Carga() override;
    QVariant LeeValor(TVidrios_Valor Valor) const override;
    void EscribeValor(TVidrios_Valor Valor, const QVariant& Dato) override;
    void ConstruyeCabecera(QGridLayout* Columna) override;
    QLabel* CreaMarca(QWidget* Parent, const QString& Nombre) override;
    bool Fijado(TVidrios_Valor Valor) const override;
    bool TramoFijado(TDatos_Vidrio_Tramo Tabla) const override;
    bool SaleDePropio(QWidget* Sender) override;
    std::vector<QWidget*> Orden() const override;
    void Guarda() override;
    bool AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item) override;

private:
    // The family's record read again (empty for none or an unknown code).
    void LeeFamilia();
};

namespace Fichero_Vidrios_Edit {
// False when VIDRIOS is not open; Show and Edit on its current glass; the
// rights 84 (add), 85 and 86 for another user's glass (edit), 88 (show);
// True when the form closed with Save.
bool Abrir(General::TRecordEditMode Modo);
// Shows the glass of a code (padded to 13, sought on COD of VIDRIOS, which
// stays on it); False for a blank or unknown code.
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_Vidrios_Edit

namespace Vidrios {
// The inheritance mark's picture.
QPixmap MarcaHeredado();
} // namespace Vidrios

} // namespace talvex
