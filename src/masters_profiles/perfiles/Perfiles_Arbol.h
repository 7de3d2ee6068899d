#pragma once
// The widget of the profile form's trees (related profiles, accessory lines,
// points): it shows a tree model of the profile model and hands it what the
// user does: the current node to SetSeleccion, the keys to Tecla, a double
// click to DobleClic.  It follows the node the model selects, paints the
// selected node in the model's colours and the background in the model's,
// and closes its form on the model's Esc.  A group node's text, which is
// only in the first column, runs across the line.
#include <QListView>
#include <QTreeView>

#include <functional>

namespace talvex {

class TArbolPerfilModelo;
class TDatos_Perfil_Encuentros;

class TPerfilesArbol : public QTreeView {
    Q_OBJECT
public:
    explicit TPerfilesArbol(QWidget* parent = nullptr);
    ~TPerfilesArbol() override;

    // Binds the model (nullptr: none); the model lives elsewhere and must
    // be unbound before it goes.
    void SetModelo(TArbolPerfilModelo* Modelo);
    TArbolPerfilModelo* Modelo() const { return FModelo; }

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
    void currentChanged(const QModelIndex& Actual, const QModelIndex& Anterior) override;

private:
    void Colorea();
    void Despliega();            // expands all, a group's text across the line
    TArbolPerfilModelo* FModelo = nullptr;
    bool FSiguiendo = false;     // a node the model asked for, not the user
};

// The matching-points list of the points page: space on a line adds its
// profile's code to the point's codes or takes it out (while the points are
// editable), Esc closes the form.
class TPerfilesEncuentros : public QListView {
    Q_OBJECT
public:
    explicit TPerfilesEncuentros(QWidget* parent = nullptr);

    // Binds the list (nullptr: none); SoloLectura tells whether the points
    // may be changed now.
    void SetModelo(TDatos_Perfil_Encuentros* Modelo, std::function<bool()> SoloLectura);

protected:
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    TDatos_Perfil_Encuentros* FModelo = nullptr;
    std::function<bool()> FSoloLectura;
};

} // namespace talvex
