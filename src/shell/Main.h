#pragma once
// The main window with the program's menu.  Every entry is shown by the
// user's permission (or always, never, or for the superuser only), a group
// when one of the entries that count for it is shown; one dispatcher sends
// each entry to its form.  An entry with no action (help) is shown
// disabled.
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class TData;

namespace talvex {
class TLabel3D;
class TMyPanel;

namespace Main {

enum TMenuVisible { mv_Permiso, mv_Siempre, mv_Superusuario, mv_Nunca };

struct TMenuEntrada {
    const char* Nombre;    // objectName of the action
    const char* Grupo;     // objectName of the menu holding it
    const char* Texto;
    TMenuVisible Visible;
    int Permiso;           // for mv_Permiso
    bool SeparadorAntes;
    void (*Accion)();      // nullptr: none (shown disabled)
};
struct TMenuGrupo {
    const char* Nombre;
    const char* Padre;     // nullptr: on the menu bar
    const char* Texto;
    const char* AntesDe;   // the parent's entry it stands before (nullptr: at the end)
    QStringList Cuentan;   // entries and groups whose visibility shows it
};
const QList<TMenuEntrada>& Entradas();
const QList<TMenuGrupo>& Grupos();

// The visibility of every entry and group by name, for a user with the given
// permissions.
QHash<QString, bool> Menu_Visibilidad(const std::function<bool(int)>& Permiso, bool EsSuperusuario);

// What a click does: False when it is ignored (the start-up did not complete
// and the entry is not "Salir", or the entry is not available).
bool MainMenu_Accion(const QString& Nombre, bool Iniciado);

} // namespace Main

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TData& data, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The start-up sequence, then the window maximised with the company,
    // the user and the menu; False (and the window closed) when it failed.
    bool MainForm_OnShow(const QStringList& Parametros, const QString& Programa);
    void MainMenu_OnClick(const QString& Nombre);
    void Menu_AplicaPermisos();
    void Empresa_Muestra();
    QAction* Accion(const QString& Nombre) const { return FAcciones.value(Nombre); }
    QMenu* Grupo(const QString& Nombre) const { return FGrupos.value(Nombre); }

    TMyPanel* PanelForm = nullptr;
    TLabel3D* LabEmpresa = nullptr;
    TLabel3D* LabTit = nullptr;
    TLabel3D* LabUsuario = nullptr;

private:
    void CreaMenu();
    TData& FData;
    QHash<QString, QAction*> FAcciones;
    QHash<QString, QMenu*> FGrupos;
};

} // namespace talvex
