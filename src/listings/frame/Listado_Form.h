#pragma once
// The options window every listing shares and its entry routine.
//
// A listing's form derives from TListado_Form: its constructor adds its
// order combo, options and filters with the Add… helpers (each control
// named as the record's field, "Ed" + its name), sets the window caption
// and the order and kind captions, and points FGuardado and FParametros at
// its saved and working records; it implements Listar.  The frame binds the
// record's fields (TListado_Parametros::Campos) to those controls: shown on
// Form_OnShow, checked on OK (Form_OnCloseQuery), read back and saved on
// Form_OnHide.
#include "controls/runtime/FormRuntime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace talvex {
class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;
} // namespace talvex

namespace talvex::Listados {

class TGuardado;
class TListado_Parametros;

// The chooser a Find button opens (Global::Series_Selecciona …): it takes
// the edit's text and, on OK, gives the chosen code.
using TSelecciona = bool (*)(QString* Texto);

// The hint of a code filter's edit.
extern const char* const kHintFiltro;

class TListado_Form : public TForm {
    Q_OBJECT
public:
    explicit TListado_Form(QWidget* parent = nullptr);
    ~TListado_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // The destination combo and the Find buttons.
    void Edit_OnExit(QObject* Sender);
    // Builds the datasets and runs the report; true when a report was produced.
    virtual bool Listar() = 0;

    // The shared components.
    TMyPanel* Panel_Destino = nullptr;
    QLabel *LabDestino = nullptr, *LabColor = nullptr, *LabImpresora = nullptr;
    TMyComboBox *EdDestino = nullptr, *EdColor = nullptr, *EdImpresora = nullptr;
    TMyCheckBox* EdDuplex = nullptr;
    TMyButton *Button_Print = nullptr, *Button_Exit = nullptr;
    TMyComboBox* EdOrden = nullptr;

    // The window caption (the listing's title) and the captions of the
    // order and kind combos.
    QString FCaption;
    QStringList FOrdenes, FListados;
    // The listing's saved record and the window's working record.
    TGuardado* FGuardado = nullptr;
    TListado_Parametros* FParametros = nullptr;
    // On OK the filter edits that are hidden (a filter of another kind of
    // the listing) keep the text they hold, when it parses; otherwise a
    // hidden edit leaves its field as it was.
    bool FLeeFiltrosOcultos = false;

    // A filter's edit (letters turned into capitals as typed) and, with a
    // chooser, its Find button "Btn" + the field's name.
    QLineEdit* FiltroEdit(const QString& Nombre) const;
    TMyButton* FiltroBoton(const QString& Nombre) const;

protected:
    // The rows of the options panel: a label "Lab" + the field's name, then
    // the control (and a Find button).  Each takes the next row.
    TMyComboBox* AddCombo(const QString& Control, const QString& Caption);
    TMyCheckBox* AddCasilla(const QString& Control, const QString& Caption);
    QLineEdit* AddFiltro(const QString& Control, const QString& Caption, const QString& Hint,
                         TSelecciona Selecciona = nullptr, const QString& Boton = QString());
    // The label of a row added under Control.
    QLabel* Etiqueta(const QString& Control) const;
    QGridLayout* FOpciones = nullptr;
    // The panel the next rows go to (a page of the listing's own), each in
    // the next row of that panel; with Filas, in blocks of that many rows
    // side by side.  Null: the options panel again.  Controls named with the
    // prefix "Edt" get their label and Find button named as those of "Ed".
    void AddEn(QGridLayout* Panel, int Filas = 0);

    // Hooks of Form_OnShow: the combos besides the order and the kind (step
    // 5), what the listing does once the values are shown (after step 7),
    // and where the focus goes (step 8: the first that can take it).
    virtual void LlenaCombos() {}
    virtual void AlMostrar() {}
    virtual std::vector<QWidget*> ControlesFoco() const;

private:
    struct TBoton {
        TMyButton* Boton;
        QLineEdit* Edit;
        TSelecciona Selecciona;
    };
    std::vector<TBoton> FBotones;
    std::vector<std::pair<QWidget*, QString>> FHints;
    int FFila = 0;
    struct TPanel {
        int Fila = 0;
        int Filas = 0;
    };
    std::map<QGridLayout*, TPanel> FPaneles;
    QGridLayout* FDestino = nullptr;
    QGridLayout* destino() const;
    QWidget* control(const QString& Nombre) const;
    void addFila(QLabel* Label, QWidget* Control, QWidget* Boton = nullptr);
};

// The entry routine of a listing: false at once (no window, no message)
// when TablaAbierta is false; then the start-up check, the permission
// ("No tiene permiso para la operación."), the printer list, the window;
// on OK the result of Listar.  Any error is reported and gives false; the
// form is always freed.  Crea makes the form (Form_OnCreate run) with the
// owner it is given and may set it up before it is shown.
bool Abrir(bool TablaAbierta, int Permiso, const std::function<FormPtr<TListado_Form>(QWidget* Owner)>& Crea);

} // namespace talvex::Listados
