#pragma once
// The window of the data upgrade run by ACTUALIZAR: the log console, the two
// status lines and the progress bar, over the upgrade of the upgrade library.
#include "controls/runtime/FormRuntime.h"
#include "upgrade/Actualizar.h"

class QLabel;
class QProgressBar;

namespace talvex {
class TMyLog;
class TMyPanel;

class TUtilidad_Actualizar_Form : public TForm, public Actualizar::TActualizar_Interfaz {
    Q_OBJECT
public:
    explicit TUtilidad_Actualizar_Form(QWidget* parent = nullptr);

    void Form_OnCreate() override {}
    void Form_OnShow() override;

    // The upgrade's interface.
    void Titulo(const QString& Texto) override;
    void Linea(const QString& Texto) override;
    TLogFile* FicheroLog() override;
    void Estado1(const QString& Texto) override;
    void Estado2(const QString& Texto) override;
    void Porcentaje(int Valor) override;
    void ProcesaMensajes() override;
    bool ElegirVersion(const QStringList& Versiones, QString& Version) override;

    QWidget* PanelForm = nullptr;
    TMyLog* Log = nullptr;   // the console that also writes the upgrade's log file
    TMyPanel* PanelDatos = nullptr;
    QLabel* LabEstado1 = nullptr;
    QLabel* LabEstado2 = nullptr;
    QProgressBar* PorcentajeBar = nullptr;   // objectName "Porcentaje"
};

namespace Utilidad_Actualizar {
// The upgrade with the program's steps; True when it ran to its end.  Any
// failure is reported (the log has it too) and gives False.
bool Abrir();
// The same with other options (tests plug steps in).
bool Abrir(const Actualizar::TActualizar_Opciones& Opciones);
} // namespace Utilidad_Actualizar

} // namespace talvex
