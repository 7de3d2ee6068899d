#pragma once
// The first start of a new data folder: what the folder starts with and the
// superuser's password, typed twice.
#include "controls/runtime/FormRuntime.h"
#include "store/PrimerInicio.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace talvex {
class TMyButton;

// What a new data folder can start with.  Each choice fills the folder after
// its tables were created; the empty folder needs nothing more.
struct TPrimerInicio_Contenido {
    QString Id;      // objectName of its radio button: "EdContenido" + Id
    QString Texto;
    std::function<void(TData&)> Llena;   // empty: nothing to add
};
const QList<TPrimerInicio_Contenido>& PrimerInicio_Contenidos();

class TDlg_PrimerInicio_Form : public TForm {
    Q_OBJECT
public:
    explicit TDlg_PrimerInicio_Form(QWidget* parent = nullptr);
    bool Form_OnCloseQuery(int modalResult) override;
    int Contenido() const;

    QLabel* LabCarpeta = nullptr;
    QButtonGroup* GrupoContenido = nullptr;
    QLineEdit* EdClave1 = nullptr;
    QLineEdit* EdClave2 = nullptr;
    TMyButton* ButtonOk = nullptr;
    TMyButton* ButtonExit = nullptr;
};

// The shell's answer to the first start's questions, through the form.
class TPrimerInicio_Form : public TPrimerInicio_Preguntas {
public:
    explicit TPrimerInicio_Form(QString Carpeta) : FCarpeta(std::move(Carpeta)) {}
    bool PideClaveSuperusuario(QString& clave) override;
    // The chosen entry of PrimerInicio_Contenidos() (0 before asking).
    int Contenido() const { return FContenido; }

private:
    QString FCarpeta;
    int FContenido = 0;
};

// The first start when the data folder is new: the form, the folder made,
// then filled with the chosen content.  False when the folder is not new; a
// failure raises after the folder's new files were removed again.
bool PrimerInicio_Ejecuta(TData& data);

} // namespace talvex
