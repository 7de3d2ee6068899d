#pragma once
// The cut-list item views: five read-only dialogs on one line of a
// structure's profile, accessory, box or glass-and-panel cut list, showing
// its data and, for a costed structure to a user who may see costs, how its
// cost was made up.
#include "controls/runtime/FormRuntime.h"

#include <QString>
#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace talvex {

class TEstructura;
class TMyButton;
struct TEstructuraDesPerfil;
struct TEstructuraDesAccesorio;
struct TEstructuraDesCajon;
struct TEstructuraDesPanel;

// What the five share: sections of labelled rows, values shown read-only,
// the cost sections' visibility, the exit button.
class TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(const QString& Nombre, const QString& Caption,
                                                            QWidget* parent);
    ~TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form() override;

    void Form_OnShow() override;

    TEstructura* FEstructura = nullptr;
    TMyButton* Button_Exit = nullptr;
    // The cost sections are shown (costed structure, right to see costs).
    bool CostesVisibles() const { return FCostes; }

protected:
    // The dialog's own values.
    virtual void Muestra() = 0;
    // The final caption: "Mostrando datos de despiece de …".
    virtual QString Titulo() const = 0;

    enum TCelda { cEdit, cCodigo, cNombre, cFormula, cCheck };
    struct TControl {
        const char* Nombre;
        TCelda Celda;
    };
    QGroupBox* Seccion(const char* Nombre, const QString& Titulo, bool Costes);
    void Fila(QGroupBox* Seccion, const char* Etiqueta, std::initializer_list<TControl> Controles);
    QWidget* Control(const char* Nombre) const;
    void Texto(const char* Nombre, const QString& Valor);
    void Numero(const char* Nombre, double Valor);
    void Entero(const char* Nombre, long long Valor);
    void Si(const char* Nombre, bool Valor);
    // A formula panel: its text, shown only when its section is and the text is not empty.
    void Formula(const char* Nombre, const QString& Valor, bool SeccionVisible);
    // The supplier, regrouping, net cost, units and total rows of the final section.
    void SeccionFinal(const char* Nombre);
    void MuestraFinal(const QString& Proveedor, const QString& Reagrupa, double Neto, const QString& FormulaNeto,
                      double Unidades, bool UnidadesDecimales, double Total);
    void MuestraAcabado(const char* Edit, const char* Panel, const char* Sub, const QString& Acabado,
                        const QString& Subacabado);

    QVBoxLayout* FLayout = nullptr;   // the sections, over the button panel
    bool FCostes = false;
    QString FCaptionFinal;
};

class TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form(QWidget* parent = nullptr);
    TEstructuraDesPerfil* FItem = nullptr;

protected:
    void Muestra() override;
    QString Titulo() const override;
};

class TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form(QWidget* parent = nullptr);
    TEstructuraDesAccesorio* FItem = nullptr;

protected:
    void Muestra() override;
    QString Titulo() const override;
};

class TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form(QWidget* parent = nullptr);
    TEstructuraDesCajon* FItem = nullptr;

protected:
    void Muestra() override;
    QString Titulo() const override;
};

class TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form(QWidget* parent = nullptr);
    TEstructuraDesPanel* FItem = nullptr;

protected:
    void Muestra() override;
    QString Titulo() const override;
};

class TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form
    : public TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form(QWidget* parent = nullptr);
    TEstructuraDesPanel* FItem = nullptr;
    QGroupBox* PanVidD = nullptr;
    QGroupBox* PanVidC = nullptr;
    QGroupBox* PanBarD = nullptr;
    QGroupBox* PanBarC = nullptr;
    QGroupBox* PanFin = nullptr;

protected:
    void Muestra() override;
    QString Titulo() const override;
};

// Each entry refuses silently a nil argument (and the panel and glass ones a
// line of the other kind); otherwise it shows its dialog modally.
namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePer {
void Abrir(TEstructura* Estructura, TEstructuraDesPerfil* Item);
}
namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc {
void Abrir(TEstructura* Estructura, TEstructuraDesAccesorio* Item);
}
namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj {
void Abrir(TEstructura* Estructura, TEstructuraDesCajon* Item);
}
namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePan {
void Abrir(TEstructura* Estructura, TEstructuraDesPanel* Item);
}
namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceVid {
void Abrir(TEstructura* Estructura, TEstructuraDesPanel* Item);
}

} // namespace talvex
