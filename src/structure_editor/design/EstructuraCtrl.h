#pragma once
// TEstructuraCtrl: the design control. Shows one structure through the
// structure display and turns clicks and separator drags into edits of it:
// inserting and deleting elements, moving separators, opening the content
// editors and the dimension editor. It edits the structure in memory; the
// owner decides when it is stored.
#include "controls/drawing/GraphicObjectsCtrl.h"
#include "foundation/enums/Enums_Structure.h"
#include "structure/Estructura_Elementos.h"

#include <QPoint>

#include <functional>

namespace talvex {

class TEstructura;

class TEstructuraCtrl : public GraphicObjects::TGraphicObjectsCtrl {
    Q_OBJECT
public:
    explicit TEstructuraCtrl(QWidget* parent = nullptr);
    ~TEstructuraCtrl() override;

    // Not owned. Writing it resets both modes, the DisIns fields and the
    // selected place; it neither redraws nor changes the base mode.
    TEstructura* Estructura() const { return FEstructura; }
    void setEstructura(TEstructura* Val);
    Datos::TDatosEstructura_ModoGrafico ModoGrafico() const { return FModoGrafico; }
    void setModoGrafico(Datos::TDatosEstructura_ModoGrafico Val);
    Datos::TDatosEstructura_ModoContenidos ModoContenido() const { return FModoContenido; }
    void setModoContenido(Datos::TDatosEstructura_ModoContenidos Val);

    // The element a click inserts in the insert modes.
    Datos::TDatosEstructura_ElementoForma DisInsForma = Datos::deef_Relleno;
    Datos::TDatosEstructura_ElementoTipo DisInsTipo = Datos::deetVidrio;
    TEstructuraElementoInfo DisInsInfo;
    int DisInsZonasCount = 0;
    bool DisInsZonasHor = false;
    // The contents place under the mouse (contents modes); -1 for none.
    int ConSelectedE = -1, ConSelectedZ = -1, ConSelectedS = -1;

    // Fired after every click or sizer action that reached an operation or
    // an editor, and when the contents place under the mouse changes.
    std::function<void(TEstructuraCtrl*)> OnChange;
    std::function<void(TEstructuraCtrl*)> OnChangeSel;

    // Rebuilds the drawing with the zoom reset / kept.
    void DisplayAll();
    void DisplayChange();
    // Highlights the selected contents place.
    void DisplaySel();

    // The control's pixel of a drawing point (valid once it has painted).
    QPoint PixelDeMundo(double X, double Y) const;

protected:
    void DoRegionMove(int RegionId) override;
    void DoRegionClick(int RegionId) override;
    void DoSizerSizedF(int SizerId, float NewPos) override;
    void DoSizerClick(int SizerId) override;
    void DoChange();
    void DoChangeSel();

private:
    void resetDisIns();
    void resetSelected();
    void construye();
    // The element clicked, when it is one the control may work on.
    const TEstructuraElemento* elementoUsable(int E) const;
    // The place of a sizer and the index of its dimension; -1 when its
    // element is not usable or has no dimension there.
    int cotaDeSizer(int SizerId, int& E, int& Z, int& S) const;
    // Runs an edit, then rebuilds keeping the zoom and fires OnChange, also
    // when the edit raises.
    void enBloque(const std::function<void()>& Edicion);
    void insertaElemento(int E);
    void suprimeElemento(int E);
    void abreEditor(int E, int Z, int S);
    void suprimeContenido(int E, int Z, int S);

    TEstructura* FEstructura = nullptr;
    Datos::TDatosEstructura_ModoGrafico FModoGrafico = Datos::demgDisMostrar;
    Datos::TDatosEstructura_ModoContenidos FModoContenido = Datos::demcPerfiles1;
};

} // namespace talvex
