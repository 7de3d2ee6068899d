#pragma once
// The scope of a content editor's Save ("Modificar": this place only, the
// identical ones, all of them): the starting choice and the three option
// buttons the profile, fill and box editors share.
#include <QString>

class QBoxLayout;
class QLabel;
class QWidget;

namespace talvex {
class TMyButton;
}

namespace talvex::EstructuraEditor {

// The values of the scope (the buttons' tags).
enum TCuales : int { cuEste = 0, cuIdenticos = 1, cuTodos = 2 };

// The starting scope from the other places of the same kind and how many of
// them are identical: all (also none at all) Todos, some Los idénticos,
// none Solo este.
TCuales CualesInicial(int Otros, int Identicos);

// LabCuales "Modificar" and Button_CualesEste "Solo este",
// Button_CualesIdenticos "Los idénticos", Button_CualesTodos "Todos": option
// buttons of group 1 (tags 0, 1, 2 in the "Tag" property) with the glyphs
// "BUTTON_CONTENIDO_EDIT" + Que + "ESTE" / "IDENTICOS" / "TODOS" (Que:
// "PERFILES", "PANELES", "CAJONES"). The pressed one is in bold type.
class TBotonesCuales {
public:
    // Creates the label and the buttons as direct children of Parent and adds
    // them to Layout as one row.
    TBotonesCuales(QWidget* Parent, QBoxLayout* Layout, const QString& Que);

    // Presses the button of Cuales; label and buttons are shown and writable
    // only when Edicion (edit mode).
    void Muestra(TCuales Cuales, bool Edicion);
    // Cuales by the buttons: Solo este down 0, Los idénticos down 1, else 2.
    TCuales Lee() const;

    QLabel* LabCuales = nullptr;
    TMyButton* Button_CualesEste = nullptr;
    TMyButton* Button_CualesIdenticos = nullptr;
    TMyButton* Button_CualesTodos = nullptr;

private:
    void Resalta();
};

} // namespace talvex::EstructuraEditor
