#pragma once
// The options dialog of the internal printouts that list materials (the cut
// list, the costs by element and by regrouping, the workshop sheet): the
// kinds of material in a two-column list ("Elementos") and the printout's
// check boxes ("Desglosar ofertas", "Imágenes" with "Solo perfiles", "Solo
// totales", "Linea x página") and combos ("Linea", "Cotas").  OK is refused,
// silently, while no kind, line or level is selected; a hidden box reads as
// unticked.  The rules are pure functions below; the form only binds them.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QVBoxLayout;

namespace talvex {
class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_Interno {

// What the dialog edits: the kinds of material and the boxes the printout
// has (an empty optional: the printout has no such box).
struct TOpcionesElementos {
    Datos::TDatosEstructura_QueElementos QueElementos;
    std::optional<bool> DesglosarOfertas;
    std::optional<bool> Imagenes;
    std::optional<bool> ImagenesSoloPer;   // with Imagenes
    std::optional<bool> SoloTotales;
    // The workshop sheet's: a line per page, the only line printed (-1 all)
    // among the document's line numbers Lineas ("0001" …), and the level of
    // dimension lines of the drawings.
    std::optional<bool> LineaXPagina;
    std::optional<int> Linea;
    QStringList Lineas;
    std::optional<Datos::TDatosEstructura_QueCotas> Cotas;
};

// --- Rules -----------------------------------------------------------------------
// The list's items, in the order of the set's members.
const std::array<const char*, 6>& ItemsElementos();
// The set from the items selected, and back.
Datos::TDatosEstructura_QueElementos ElementosDeSeleccion(const std::array<bool, 6>& Seleccion);
std::array<bool, 6> SeleccionDeElementos(const Datos::TDatosEstructura_QueElementos& Elementos);
// OK closes the dialog only with some kind selected.
bool PuedeAceptar(const Datos::TDatosEstructura_QueElementos& Elementos);
// "Solo perfiles" shows only while "Imágenes" is ticked.
inline bool SoloPerVisible(bool Imagenes) { return Imagenes; }
// A box reads as ticked only when it shows.
inline bool LeeCasilla(bool Visible, bool Marcada) { return Visible && Marcada; }
// The items of the line combo: "< Todas >" and the line numbers; the item
// of Linea (0 for -1, -1 when that line is gone) and back (-1 for "< Todas >"
// or nothing chosen).
QStringList ItemsLinea(const QStringList& Lineas);
int IndiceDeLinea(const QStringList& Lineas, int Linea);
int LineaDeIndice(const QStringList& Lineas, int Indice);
// The items of the dimension combo, in the order of the levels.
const std::array<const char*, 4>& ItemsCotas();
// Where OK is refused: no kind selected, no line, no dimension level (an
// index below 0; a combo the dialog lacks is not asked).
enum TRechazo { trNinguno, trElementos, trLinea, trCotas };
TRechazo Rechazo(const Datos::TDatosEstructura_QueElementos& Elementos, std::optional<int> IndiceLinea,
                 std::optional<int> IndiceCotas);
// What the refusal says (the supplier order's options say the same of its
// elements).
QString TextoRechazo(TRechazo Rechazo);

// The options dialogs' top bar, first in Raiz: the panel PanelBotones with
// Button_Exit and Button_Save at its left.
TMyPanel* BarraBotones(QWidget* Dialogo, QVBoxLayout* Raiz, TMyButton*& Exit, TMyButton*& Save);

// The list "Elementos" of a dialog: the six kinds in two columns of three,
// several selectable, as high and wide as its items.
QListWidget* NuevaListaElementos(QWidget* Padre);

// The dialog on Opciones: false at once unless Quiere (the printout is
// wanted and serves the journal); then the start-up check and the
// permissions 9 and Permiso ("No tiene permiso para la operación."); on OK
// Opciones takes the choices and the result is true.  An error is reported
// and gives false.  Nombre names the form (its objectName gets "_Form").
// Prepara, when given, completes the options once the checks passed (the
// workshop sheet reads the document's lines there).
bool AbreOpciones(bool Quiere, int Permiso, const QString& Nombre, const QString& Caption,
                  TOpcionesElementos& Opciones, const std::function<void(TOpcionesElementos&)>& Prepara = {});

} // namespace talvex::DiarioPresupuestos_Impreso_Interno

namespace talvex {

class TDiarioPresupuestos_Impreso_Opciones_Form : public TForm {
    Q_OBJECT
public:
    // The boxes the printout has are made from Opciones.
    TDiarioPresupuestos_Impreso_Opciones_Form(const DiarioPresupuestos_Impreso_Interno::TOpcionesElementos& Opciones,
                                              QWidget* parent = nullptr);

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void EdImagenes_OnClick();

    QString FCaption;
    DiarioPresupuestos_Impreso_Interno::TOpcionesElementos FOpciones;

    TMyPanel* PanelBotones = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    QLabel* LabQueElementos = nullptr;
    QListWidget* EdQueElementos = nullptr;
    TMyCheckBox* EdDesglosarOfertas = nullptr;
    TMyCheckBox* EdImagenes = nullptr;
    TMyCheckBox* EdImagenesSoloPer = nullptr;
    TMyCheckBox* EdSoloTotales = nullptr;
    TMyCheckBox* EdLineaXPagina = nullptr;
    QLabel* LabLinea = nullptr;
    TMyComboBox* EdLinea = nullptr;
    QLabel* LabCotas = nullptr;
    TMyComboBox* EdCotas = nullptr;

private:
    std::array<bool, 6> seleccion() const;
};

} // namespace talvex
