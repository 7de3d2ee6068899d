#pragma once
// The window "Vaciar diarios": the first date kept and the journals to empty,
// two questions, then the emptying of the documents library with every
// table closed and reopened around it.
#include "controls/runtime/FormRuntime.h"
#include "documents/Utilidad_VaciarDiarios.h"

#include <QDate>

class QCheckBox;
class QLineEdit;
class TData;

namespace talvex {
class TMyButton;
class TMyPanel;

namespace Utilidad_VaciarDiarios {

// January 1 of Hoy's year: the date the window proposes.
QDate Fecha_Propuesta(const QDate& Hoy);
// The date typed ("dd/mm/yyyy"); invalid when blank or not a date.
QDate Fecha_Lee(const QString& Texto);
// The two questions asked before emptying.
QString Pregunta1(const QDate& Fecha);
QString Pregunta2(const QDate& Fecha);

// The emptying with its right (255) checked, a progress window, every table
// closed exclusively first and reopened afterwards, also when it fails (the
// failure goes on).
void Ejecutar(TData& Data, const QDate& Desde, const TDiarios& Diarios);

// The window, and on OK the emptying.
void Abrir();

} // namespace Utilidad_VaciarDiarios

class TUtilidad_VaciarDiarios_Form : public TForm {
    Q_OBJECT
public:
    explicit TUtilidad_VaciarDiarios_Form(QWidget* parent = nullptr);

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    // The emptying as the window asks.
    void Vaciar();

    QDate Fecha() const;
    Utilidad_VaciarDiarios::TDiarios Diarios() const;

    TMyPanel* PaneDatos = nullptr;
    QLineEdit* EdFecha = nullptr;
    QCheckBox* EdDiarioPresupuestos = nullptr;
    QCheckBox* EdDiarioPedidos = nullptr;
    QCheckBox* EdDiarioAlbaranes = nullptr;
    QCheckBox* EdDiarioFacturas = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
};

} // namespace talvex
