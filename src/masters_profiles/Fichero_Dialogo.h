#pragma once
// The dialogs that show one line of an object held in memory (an accessory
// of a slat set, a line of a glazing-bead table, a use of a profile …):
// Save and Exit on the button bar, labelled rows of edits, combos and check
// boxes with the name panels of their codes.  These masters are shown, not
// maintained: every field is read-only, Save stays off, so Exit (the default
// and cancel button) is the only way out and nothing changes.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <QList>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace talvex {

class TMyButton;
class TMyCheckBox;
class TMyComboBox;
class TMyPanel;

class TFichero_Dialogo_Form : public TForm {
    Q_OBJECT
public:
    // Nombre: the form's name without "T" ("Fichero_Lamas_Edit_EditAccesorio_Form").
    TFichero_Dialogo_Form(const QString& Nombre, const QString& Caption, QWidget* parent = nullptr);
    ~TFichero_Dialogo_Form() override;

    General::TRecordEditMode FEditMode = General::rem_Show;
    // A dialog that only shows, whatever mode it is opened in: its fields
    // stay read-only and Save off, so it never closes saying it stored a line.
    bool FSoloMuestra = false;

    TMyPanel* PanelBotones = nullptr;
    QWidget* PanelDatos = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

protected:
    // A new row: the label, the edit (Caracteres wide), and the edit's name
    // panel beside it when Panel is given.
    QLineEdit* Edit(const char* Nombre, const QString& Etiqueta, const QString& Hint = QString(), int Caracteres = 14);
    QLabel* Panel(QLineEdit* Edit, const char* Nombre,
                  const QString& Hint = QStringLiteral("Muestra el nombre del elemento"));
    TMyComboBox* Combo(const char* Nombre, const QString& Etiqueta, const QString& Hint = QString());
    TMyCheckBox* Check(const char* Nombre, const QString& Caption, const QString& Hint = QString());
    // A labelled row of its own for a control the dialog made (a panel of several).
    void Fila(const QString& Etiqueta, QWidget* Control, const char* NombreEtiqueta = nullptr);
    // The rows that follow go into a framed group, under the groups before
    // it in column Columna of the data panel.
    void Grupo(const char* Nombre, const QString& Titulo, int Columna);
    QGridLayout* Datos() const { return FActual; }

    // What every dialog does on show, after its values: the caption, the
    // styled bar, Exit and Save (Save only outside rem_Show), every field
    // read-only in rem_Show or when it only shows, the size kept inside the
    // work area and the focus on the first of Foco that takes it.
    void Presenta(const QString& Titulo, const std::vector<QWidget*>& Foco);

    // The fields made by Edit, Combo and Check, in order.
    QList<QWidget*> FCampos;

private:
    QGridLayout* FDatos = nullptr;     // the data panel
    QGridLayout* FActual = nullptr;    // where the next rows go: the panel or a group
    QList<QVBoxLayout*> FColumnas;     // the columns of groups
};

// Runs Lee (a catalogue blob reader) without the reader's notice of a
// damaged blob: the forms that only show a set show such a blob as an empty
// set, saying nothing (nothing is ever saved over it from them).
void Dialogo_LeeSinAviso(const std::function<void()>& Lee);

// The texts of a code's name panel: the name, or empty for a blank code.
QString Dialogo_NombrePerfil(const QString& Codigo);
QString Dialogo_NombreAccesorio(const QString& Codigo);

} // namespace talvex
