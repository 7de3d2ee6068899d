#pragma once
// What the two profile use queries share: a select-one draw grid with Exit,
// OK and the four moves on the button bar, the status panels, OK refused
// without a chosen row, Esc as Exit, and the rows drawn in their state's
// colours.
#include "controls/runtime/FormRuntime.h"

class QBoxLayout;
class QLabel;
class QToolButton;

namespace talvex {

class TMyDrawGrid;
class TMyPanel;
namespace ConsultasUtilizaciones {
struct TAspecto;
}

class TFichero_ConsultaUtilizaciones_Form : public TForm {
    Q_OBJECT
public:
    // The right both queries ask for, silently.
    static constexpr int kPermisoConsulta = 41;

    bool Form_OnCloseQuery(int ModalResult) override;
    // The row a closing with OK gives; -1 when none.
    int Seleccionada() const;
    virtual int Filas() const = 0;

    TMyPanel* PanelBotones = nullptr;
    QToolButton* Button_Exit = nullptr;
    QToolButton* Button_First = nullptr;
    QToolButton* Button_Previous = nullptr;
    QToolButton* Button_Next = nullptr;
    QToolButton* Button_Last = nullptr;
    QToolButton* Button_Ok = nullptr;
    QLabel* ControlState = nullptr;
    TMyDrawGrid* Grid = nullptr;
    TMyPanel* PanelEstado = nullptr;
    QLabel* PanelUltUsuario = nullptr;
    QLabel* PanelUltCuando = nullptr;
    QLabel* PanelSobrante = nullptr;

protected:
    explicit TFichero_ConsultaUtilizaciones_Form(QWidget* parent);
    // The bar's buttons before OK (F3 of the profiles of a use).
    QBoxLayout* Barra() const { return FBarra; }
    QToolButton* Boton(const char* Nombre, const char* Glifo, const QString& Hint);
    // Hints, placement, styles and the status panel, as the browses do.
    void Prepara();
    // Sets the rows and rebuilds the grid.
    void Reconstruye(int Filas);
    // Draws one cell with a row's look; always draws it.
    void DibujaCelda(const ConsultasUtilizaciones::TAspecto& Aspecto, const QString& Texto, bool Seleccionada,
                     QPainter& Canvas, const QRect& Rect, Qt::Alignment Alineacion);
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    void Mueve(int Linea);
    QBoxLayout* FBarra = nullptr;
};

} // namespace talvex
