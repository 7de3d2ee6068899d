#pragma once
// The widget of the profile form's trees (related profiles, accessory lines,
// points): it shows a tree model of the profile model and hands it what the
// user does: the current node to SetSeleccion, the keys to Tecla, a double
// click to DobleClic.  It follows the node the model selects, paints the
// selected node in the model's colours and the background in the model's,
// and closes its form on the model's Esc.  A group node's text, which is
// only in the first column, runs across the line.
#include <QTreeView>

namespace talvex {

class TArbolPerfilModelo;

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

} // namespace talvex
