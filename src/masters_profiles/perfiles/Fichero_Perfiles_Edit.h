#pragma once
// The profile form (TFichero_Perfiles_Edit_Form): the record of PERFILES and
// the profile's definition in the profile model, shown.  Pages " General "
// (the record's fields with the names of their codes, the finishes and uses
// grids, the section picture), "Perfiles" and "Accesorios" (the related
// profiles and the accessory lines as trees, the selected line's name and
// picture), "Notas ".  Every list opens its lines' dialogs to show and
// copies itself to the clipboard; nothing is written.
#include "masters_common/Fichero_Edit.h"

#include <memory>

class QFrame;
class QLabel;

namespace talvex {

class TDatos_Perfil_Accesorios_Arbol;
class TDatos_Perfil_Perfiles_Arbol;
class TMyDrawGrid;
class TMyImage;
class TPerfilesArbol;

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

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void ConstruyeGeneral();
    QWidget* ConstruyeLista(const char* Prefijo, const char* Palabra, const char* HintClear, TPerfilesArbol*& Tree,
                            QLabel*& Info, TMyImage*& Imagen);
    QWidget* ConstruyeGrid(QWidget* Parent, const char* Prefijo, const char* Palabra, TMyDrawGrid*& Grid);
    QToolButton* Boton(QWidget* Parent, const QString& Nombre, const char* Glifo, const QString& Hint);
    void Marco(QWidget* Control, bool Dentro);
    void VinculaVistas();
    void DesvinculaVistas();

    std::unique_ptr<TDatos_Perfil_Perfiles_Arbol> FPerfilesArbol;
    std::unique_ptr<TDatos_Perfil_Accesorios_Arbol> FAccesoriosArbol;
    QHash<QString, QToolButton*> FBotones;   // the page buttons by name
    QList<QWidget*> FMarcados;               // grids and trees framed while they have the focus
};

} // namespace talvex
