#pragma once
// One row of the standard glass and panel distances: shown, edited (the two
// increments) or added.
#include "controls/runtime/FormRuntime.h"

class QLineEdit;
class QPlainTextEdit;

namespace talvex {
class TDatos_DistanciasVidrios;
class TMyButton;

class TOpciones_Programa_EditDistanciaVidrio_Form : public TForm {
    Q_OBJECT
public:
    TOpciones_Programa_EditDistanciaVidrio_Form(TDatos_DistanciasVidrios& Distancias, int Modo, int Item,
                                               QWidget* parent = nullptr);
    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // The row saved (edit: the same; add: the new row's index).
    int Item() const { return FItem; }

    QLineEdit* EdDescripcion = nullptr;
    QPlainTextEdit* EdPerfiles = nullptr;
    QLineEdit* EdVidrios = nullptr;
    QLineEdit* EdPaneles = nullptr;
    TMyButton* ButtonSave = nullptr;
    TMyButton* ButtonExit = nullptr;

private:
    TDatos_DistanciasVidrios& FDistancias;
    int FModo;
    int FItem;
};

namespace Opciones_Programa_EditDistanciaVidrio {

enum { modoMostrar = 0, modoEditar = 1, modoAnyadir = 2 };

// Why a row cannot be saved, empty when it can; Vidrio and Panel receive the
// increments.  Duplicado is set (and the text left empty) when an added row
// repeats a description and filter already present: that refusal is silent.
QString Valida(const TDatos_DistanciasVidrios& Distancias, int Modo, const QString& Descripcion,
               const QString& Perfiles, const QString& TextoVidrio, const QString& TextoPanel, int& Vidrio,
               int& Panel, bool& Duplicado);

// Show (0), edit (1) or add (2) one row; True on Save, Item then the row.
// Show and edit need an existing row.
bool Abrir(TDatos_DistanciasVidrios& Distancias, int Modo, int& Item);

} // namespace Opciones_Programa_EditDistanciaVidrio

} // namespace talvex
