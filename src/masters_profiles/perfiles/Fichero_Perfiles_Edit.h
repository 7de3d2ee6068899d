#pragma once
// The profile form (TFichero_Perfiles_Edit_Form): the record of PERFILES and
// the profile's definition in the profile model, shown.  Pages " General "
// (the record's fields with the names of their codes, the finishes and uses
// grids, the section picture and its drawing), "Perfiles" and "Accesorios"
// (the related profiles and the accessory lines as trees, the selected line's
// name and picture), "Puntos" (the points, the matching points of another
// profile, the section drawn with them and with the matching profile placed
// against it), "Notas ".  Every list opens its lines' dialogs to show and
// copies itself to the clipboard; nothing is written.
#include "masters_common/Fichero_Edit.h"
#include "masters_profiles/perfiles/Perfiles_Dibujo.h"

#include <memory>

class QFrame;
class QLabel;
class QSplitter;

namespace DwgDraw {
class TDwgsControl;
}

namespace talvex {

class TDatos_Perfil_Accesorios_Arbol;
class TDatos_Perfil_Perfiles_Arbol;
class TDatos_Perfil_Puntos_Arbol;
class TMyDrawGrid;
class TMyImage;
class TPerfilesArbol;
class TPerfilesEncuentros;

class TFichero_Perfiles_Edit_Form : public TFichero_Edit_Form {
    Q_OBJECT
public:
    TFichero_Perfiles_Edit_Form(const TMaestro& Maestro, QWidget* parent = nullptr);
    ~TFichero_Perfiles_Edit_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;
    void ActualizaControles() override;

    // The finishes' and uses' grids (bit 0 and 1 of Cuales, 0 both): with
    // Montaje their columns and lines set again; a line selected when 0 or more.
    void ActualizaGrids(unsigned Cuales, bool Montaje, int Linea);
    void Button_OnClick(QWidget* Boton);
    void Perfiles_Tree_OnChangeSel(int Linea);
    void Accesorios_Tree_OnChangeSel(int Linea);
    void Paginas_OnChange(int Pagina);
    // The point selected in the tree (-1: none): its matching points listed,
    // the list shown for a coupling with a profile while "List" is down.
    void Puntos_Tree_OnChangeSel(int Punto);
    // The drawing of the points page with matching point N (-1: none).
    void Puntos_Encuentros_OnChangeSel(int N);
    void Puntos_Dibujo_OnMouseMove(const QPoint& Pixel);

    QWidget* PagGeneral = nullptr;
    QWidget* PagPerfiles = nullptr;
    QWidget* PagAccesorios = nullptr;
    TMyDrawGrid* Acabados_Grid = nullptr;
    TMyDrawGrid* Utilizaciones_Grid = nullptr;
    QFrame* ImagenPanel = nullptr;
    TMyImage* Imagen = nullptr;
    TPerfilesArbol* Perfiles_Tree = nullptr;
    QLabel* Perfiles_PanelInfo = nullptr;
    TMyImage* Perfiles_Imagen = nullptr;
    TPerfilesArbol* Accesorios_Tree = nullptr;
    QLabel* Accesorios_PanelInfo = nullptr;
    TMyImage* Accesorios_Imagen = nullptr;
    QWidget* PagPuntos = nullptr;
    QSplitter* Puntos_Splitter = nullptr;             // the points column and the drawing
    QSplitter* Puntos_Encuentros_Splitter = nullptr;  // the tree and the matching points
    TPerfilesArbol* Puntos_Tree = nullptr;
    QWidget* Puntos_Encuentros_Panel = nullptr;
    QLabel* Puntos_Encuentros_PanelInfo = nullptr;
    TPerfilesEncuentros* Puntos_Encuentros = nullptr;
    QLabel* Puntos_PanelX = nullptr;
    QLabel* Puntos_PanelY = nullptr;
    QLabel* Puntos_PanelW = nullptr;
    QLabel* Puntos_PanelH = nullptr;
    DwgDraw::TDwgsControl* Puntos_Dibujo = nullptr;
    // The profile's own section is on the drawing (loaded once a form).
    bool FPuntos_Dibujo_Loaded = false;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void ConstruyeGeneral();
    void ConstruyePuntos();
    void ActualizaZoom();
    // The section's placement before any turn, by where it was drawn from.
    bool ColocacionBase(const PerfilesDibujo::TSeccion& Seccion, PerfilesDibujo::TFuente Fuente,
                        DwgDraw::TExtents& Original, DwgDraw::TDwgRotated& Rotated, DwgDraw::TExtents& Virtual) const;
    // The section of a matching profile, read once while the form shows the
    // record (nothing is written meanwhile); nullptr when the profile is not
    // there.  Valid until the next call.
    const PerfilesDibujo::TSeccion* SeccionOtra(const QString& Codigo, double Ancho, double Alto);
    QWidget* ConstruyeLista(const char* Prefijo, const char* Palabra, const char* HintClear, TPerfilesArbol*& Tree,
                            QLabel*& Info, TMyImage*& Imagen);
    QWidget* ConstruyeGrid(QWidget* Parent, const char* Prefijo, const char* Palabra, TMyDrawGrid*& Grid);
    QToolButton* Boton(QWidget* Parent, const QString& Nombre, const char* Glifo, const QString& Hint);
    // Frames Control's panel while it has the focus, handing it Enter and Esc.
    void Marco(QWidget* Control);
    void VinculaVistas();
    void DesvinculaVistas();

    std::unique_ptr<TDatos_Perfil_Perfiles_Arbol> FPerfilesArbol;
    std::unique_ptr<TDatos_Perfil_Accesorios_Arbol> FAccesoriosArbol;
    std::unique_ptr<TDatos_Perfil_Puntos_Arbol> FPuntosArbol;
    PerfilesDibujo::TSeccion FSeccion;                          // the profile's own section
    PerfilesDibujo::TFuente FFuente = PerfilesDibujo::pdf_Nada;   // what it was drawn from
    QHash<QString, PerfilesDibujo::TSeccion> FSeccionesOtras;     // SeccionOtra's, by code
    QHash<QString, QToolButton*> FBotones;   // the page buttons by name
};

namespace Fichero_Perfiles_Edit {
// What the points page keeps for the rest of the run (none of it is saved):
// the points column's width (0: not yet), "List", "Compo", the margin.
struct TRecuerdoPuntos {
    int Ancho = 0;
    bool Lista = true;
    bool Compo = true;
    double Margen = 20.0;
};
TRecuerdoPuntos& RecuerdoPuntos();
} // namespace Fichero_Perfiles_Edit

} // namespace talvex
