#pragma once
// The users master, for the superuser only: the list of USUARIOS with the
// edit form of one user, the password keys (clear, set: typed twice, masked;
// a password is never shown) and the permission editor.
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <memory>

class QLabel;
class QToolButton;

namespace GeneralTable {
class TTablesSaved;
}

namespace talvex {
class TMyDbGrid;
class TMyDbEdit;
class TMyButton;

class TFichero_Usuarios_Form : public TForm {
    Q_OBJECT
public:
    explicit TFichero_Usuarios_Form(General::TTableEditMode Modo, QWidget* parent = nullptr);
    ~TFichero_Usuarios_Form() override;
    void Form_OnShow() override;
    void Form_OnHide() override;

    General::TTableEditMode Modo;
    QLabel* LabTitulo = nullptr;
    QLabel* LabEstado = nullptr;
    TMyDbGrid* Grid = nullptr;

private:
    QToolButton* boton(int Boton, const QString& Glifo, const QString& Hint);
    std::unique_ptr<GeneralTable::TTablesSaved> FGuardadas;
};

class TFichero_Usuarios_Edit_Form : public TForm {
    Q_OBJECT
public:
    explicit TFichero_Usuarios_Edit_Form(int Modo, QWidget* parent = nullptr);
    ~TFichero_Usuarios_Edit_Form() override;
    bool Form_OnCloseQuery(int modalResult) override;

    int Modo;   // 0 show, 1 edit, 2 add
    TMyDbEdit* EdCodigo = nullptr;
    TMyDbEdit* EdNombre = nullptr;
    TMyDbEdit* EdNivel = nullptr;
    TMyButton* ButtonSave = nullptr;
    TMyButton* ButtonExit = nullptr;

private:
    std::unique_ptr<GeneralTable::TTablesSaved> FGuardadas;
};

namespace Fichero_Usuarios {
// Mode 2 (choose one) or 3 (maintain); True when closed with OK.
bool Abrir(General::TTableEditMode Modo);

// The operations of the list's keys, on the current record of USUARIOS; each
// checks the superuser where it runs.
// F3: the password is removed.
void BorraClave();
// Set password: a new one typed twice.
void PonClave();
// F4: the permission editor ("No se puede modificar los permisos del
// superusuario" for SUPER).
void EditaPermisos();
// Delete, after a question; the superuser is never deleted.
void Borra();
} // namespace Fichero_Usuarios

namespace Fichero_Usuarios_Edit {
// 0 show, 1 edit, 2 add; True when closed with Save.
bool Abrir(int Modo);
// The checks of a user record before it is posted (the code's duplicates
// through the twin); raise the field's message.
void ValidaCodigo(const QString& Codigo);
void ValidaNombre(const QString& Nombre);
void ValidaNivel(int Nivel);
} // namespace Fichero_Usuarios_Edit

} // namespace talvex
