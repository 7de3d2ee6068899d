#pragma once
// TLabel3D: a label whose caption is drawn raised or outlined: the text in
// the light and shadow colours at offsets of the depth, then in the text
// colour on top.  Its text is always plain text.
#include <QColor>
#include <QLabel>

namespace talvex {

enum TLabel3dEfecto { l3dNormal, l3dResaltadoProp, l3dResaltadoNormal, l3dRodeado, l3dHundido, l3dElevado };

class TLabel3D : public QLabel {
    Q_OBJECT
public:
    explicit TLabel3D(QWidget* parent = nullptr);

    int Profundidad() const { return FProfundidad; }
    void SetProfundidad(int value);
    TLabel3dEfecto Efecto() const { return FEfecto; }
    void SetEfecto(TLabel3dEfecto value);
    QColor ColorTexto() const { return FColorTexto; }
    void SetColorTexto(const QColor& value);
    QColor ColorLuz() const { return FColorLuz; }
    void SetColorLuz(const QColor& value);
    QColor ColorSombra() const { return FColorSombra; }
    void SetColorSombra(const QColor& value);

    // Offsets (x right, y down) and colours of each pass, in drawing order.
    struct TPasada {
        int X;
        int Y;
        QColor Color;
    };
    QList<TPasada> Pasadas() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FProfundidad = 0;
    TLabel3dEfecto FEfecto = l3dResaltadoProp;
    QColor FColorTexto;
    QColor FColorLuz;
    QColor FColorSombra;
};

// A Windows colour value $00BBGGRR as a colour.
QColor Label3D_ColorWin(unsigned int bgr);

} // namespace talvex
