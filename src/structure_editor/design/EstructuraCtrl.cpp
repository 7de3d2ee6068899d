/*
 * Turns mouse events on the drawing into edits of the structure it points to. The region or sizer
 * id of an event is decoded into an E, Z, S place, the element is checked, and the current modes
 * choose the operation. Region edits run through enBloque, which redraws and fires OnChange; the
 * sizer handlers do both themselves. The two modes depend on each other, so a change of either
 * readjusts the graphic mode.
 */
#include "structure_editor/design/EstructuraCtrl.h"

#include "controls/dialogs/General_Dialogs.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "structure/Estructura.h"
#include "structure_display/EstructuraADisplay.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/design/EstructuraCtrl_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include <QPalette>

#include <utility>

namespace talvex {

using namespace Datos;

namespace {

const QString kSuprimirFallido =
    QStringLiteral("No se ha podido suprimir el elemento; el diseño queda como estaba.");

// A refused edit shows the model's message when it has one.
void avisaRechazo(const TEstructuraEdicion& r)
{
    // A refusal without a message passes silently.
    if (r.Rechazada() && !r.Mensaje.isEmpty())
        General::Msg_Error(r.Mensaje);
}

} // namespace

TEstructuraCtrl::TEstructuraCtrl(QWidget* parent) : TGraphicObjectsCtrl(parent)
{
    resetDisIns();
    DisInsInfo = {};
}

TEstructuraCtrl::~TEstructuraCtrl() = default;

// DisInsInfo is left as it is; only the constructor clears it.
void TEstructuraCtrl::resetDisIns()
{
    DisInsForma = deef_Relleno;
    DisInsTipo = deetVidrio;
    DisInsZonasCount = 0;
    DisInsZonasHor = false;
}

void TEstructuraCtrl::resetSelected()
{
    ConSelectedE = ConSelectedZ = ConSelectedS = -1;
}

// The modes are written straight to the fields, so setMode is not called and the old drawing stays
// until a Display method runs.
void TEstructuraCtrl::setEstructura(TEstructura* Val)
{
    FEstructura = Val;
    FModoGrafico = demgDisMostrar;
    FModoContenido = demcPerfiles1;
    resetDisIns();
    resetSelected();
}

void TEstructuraCtrl::setModoGrafico(TDatosEstructura_ModoGrafico Val)
{
    resetDisIns();
    resetSelected();
    // The adjusted mode can differ from the one asked for, so the base mode is derived from the
    // stored field and not from Val.
    FModoGrafico = EstructuraCtrl::ModoGraficoAjustado(Val, FModoContenido);
    setMode(EstructuraCtrl::ModoBase(FModoGrafico));
}

void TEstructuraCtrl::setModoContenido(TDatosEstructura_ModoContenidos Val)
{
    // Stored first, because the adjustment below depends on the new contents mode.
    FModoContenido = Val;
    resetSelected();
    FModoGrafico = EstructuraCtrl::ModoGraficoAjustado(FModoGrafico, FModoContenido);
}

void TEstructuraCtrl::construye()
{
    const QColor boton = palette().color(QPalette::Button);
    // Packs the colour with red in the low byte: red 1, green 2, blue 3 gives 0x030201.
    const qint32 colorBoton = qint32(boton.red() | (boton.green() << 8) | (boton.blue() << 16));
    TEstructuraADisplay(FEstructura, Display(), FModoGrafico, FModoContenido, 3, colorBoton);
    Display().RegionSel = EZSToRegionId(ConSelectedE, ConSelectedZ, ConSelectedS);
    Invalidate();
}

void TEstructuraCtrl::DisplayAll()
{
    construye();
}

void TEstructuraCtrl::DisplayChange()
{
    // Read before construye, which resets the zoom and its centre.
    const float zoom = Zoom();
    const float cx = ZoomCenterXF(), cy = ZoomCenterYF();
    construye();
    Display().Zoom = zoom;
    Display().ZoomCenterXf = cx;
    Display().ZoomCenterYf = cy;
    Invalidate();
}

void TEstructuraCtrl::DisplaySel()
{
    setRegionSel(EZSToRegionId(ConSelectedE, ConSelectedZ, ConSelectedS));
}

// The display works in bitmap pixels, so the bitmap's corner is added to reach control pixels. The
// cast is there because Display() is called on a non-const control.
QPoint TEstructuraCtrl::PixelDeMundo(double X, double Y) const
{
    int fx = 0, fy = 0;
    const_cast<TEstructuraCtrl*>(this)->Display().WorldToFinal(float(X), float(Y), fx, fy);
    return RectBitmap().topLeft() + QPoint(fx, fy);
}

void TEstructuraCtrl::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TEstructuraCtrl::DoChangeSel()
{
    if (OnChangeSel)
        OnChangeSel(this);
}

// Outside the contents modes the selected place stays untouched. The highlight is not moved here;
// that takes a call to DisplaySel.
void TEstructuraCtrl::DoRegionMove(int RegionId)
{
    if (!EstructuraCtrl::EsModoContenidos(FModoGrafico))
        return;
    RegionIdToEZS(RegionId, ConSelectedE, ConSelectedZ, ConSelectedS);
    DoChangeSel();
}

// A non-null result also proves that FEstructura is set, which the callers rely on when they use
// it without a further test.
const TEstructuraElemento* TEstructuraCtrl::elementoUsable(int E) const
{
    if (!FEstructura)
        return nullptr;
    return FEstructura->Elementos().EnUso(E);
}

// E, Z and S are filled in even when the result is -1. The dimension is looked up by E and Z
// alone; S only tells the direction of the separator.
int TEstructuraCtrl::cotaDeSizer(int SizerId, int& E, int& Z, int& S) const
{
    RegionIdToEZS(SizerId, E, Z, S);
    if (!elementoUsable(E))
        return -1;
    return FEstructura->Cotas().IndexOf(E, Z);
}

void TEstructuraCtrl::enBloque(const std::function<void()>& Edicion)
{
    // An edit that raises may already have changed part of the structure, so the drawing and the
    // owner are brought up to date before the same exception goes on to the caller.
    try {
        Edicion();
    } catch (...) {
        Guard::run([this] {
            DisplayChange();
            DoChange();
        });
        throw;
    }
    DisplayChange();
    DoChange();
}

void TEstructuraCtrl::DoRegionClick(int RegionId)
{
    int E, Z, S;
    RegionIdToEZS(RegionId, E, Z, S);
    const TEstructuraElemento* el = elementoUsable(E);
    if (!el)
        return;
    // Irregular elements accept neither insertion nor removal, and gaps (deef_Hueco) accept
    // insertion only. In the contents modes the structure decides whether the exact place takes
    // the current kind of content.
    if (EstructuraCtrl::EsModoInsertar(FModoGrafico)) {
        if (el->Forma != deef_Irregular)
            insertaElemento(E);
    } else if (FModoGrafico == demgDisSuprimir) {
        if (el->Forma != deef_Irregular && el->Forma != deef_Hueco)
            suprimeElemento(E);
    } else if (FModoGrafico == demgConMostrar || FModoGrafico == demgConModificar ||
               FModoGrafico == demgConInsertar) {
        if (FEstructura->ElementoAceptaIns(E, Z, S, FModoContenido))
            abreEditor(E, Z, S);
    } else if (FModoGrafico == demgConSuprimir) {
        if (FEstructura->ElementoAceptaIns(E, Z, S, FModoContenido))
            suprimeContenido(E, Z, S);
    }
}

void TEstructuraCtrl::insertaElemento(int E)
{
    enBloque([&] {
        const TEstructuraEdicion r =
            FEstructura->ElementoAdd(E, DisInsForma, DisInsTipo, DisInsInfo, DisInsZonasCount, DisInsZonasHor);
        if (r.Rechazada()) {
            // Nothing changed: the automatic contents stay as they are.
            avisaRechazo(r);
            // Leaves only the lambda: enBloque still redraws and fires OnChange after a refusal.
            return;
        }
        FEstructura->ActualizaJunquillos();
        FEstructura->ActualizaPerfiles2YAccesorios();
    });
}

void TEstructuraCtrl::suprimeElemento(int E)
{
    enBloque([&] {
        // The removal is no transaction of the model: a failure of the
        // layout would leave half a design, so the control keeps the whole
        // structure and puts it back.
        TEstructura antes = *FEstructura;
        // Both handlers assign into *FEstructura, so the owner's pointer stays valid. An Exception
        // is reported and ends here; anything else is rethrown through enBloque after the design
        // is restored.
        try {
            FEstructura->ElementoSuprime(E);
            FEstructura->ActualizaJunquillos();
            FEstructura->ActualizaPerfiles2YAccesorios();
        } catch (const Exception& e) {
            *FEstructura = std::move(antes);
            const QString detalle = e.message();
            General::Msg_Error(detalle.isEmpty() ? kSuprimirFallido
                                                 : kSuprimirFallido + QStringLiteral("\n") + detalle);
        } catch (...) {
            *FEstructura = std::move(antes);
            throw;
        }
    });
}

void TEstructuraCtrl::abreEditor(int E, int Z, int S)
{
    const EstructuraCtrl::TEditoresContenido& ed = EstructuraCtrl::EditoresContenido();
    const General::TRecordEditMode modo = EstructuraCtrl::ModoRegistro(FModoGrafico);
    // Stays empty when no editor is registered for the contents mode; the click then does nothing,
    // without a redraw or OnChange. The lambdas capture locals by reference, so they must run
    // before this method returns.
    std::function<void()> abre;
    switch (FModoContenido) {
    case demcPerfiles1:
        if (ed.Perfiles1)
            abre = [&] { ed.Perfiles1(modo, FEstructura, E, Z, S); };
        break;
    case demcPerfiles2:
        if (ed.Perfiles2)
            abre = [&] { ed.Perfiles2(modo, FEstructura, E, Z, S, 0); };
        break;
    case demcAccesorios:
        if (ed.Accesorios)
            abre = [&] { ed.Accesorios(modo, FEstructura, E, Z, S, 0); };
        break;
    case demcPaneles:
        if (ed.Paneles)
            abre = [&] { ed.Paneles(modo, FEstructura, E); };
        break;
    case demcCajones:
        if (ed.Cajones)
            abre = [&] { ed.Cajones(modo, FEstructura, E); };
        break;
    default:
        break;
    }
    if (abre)
        enBloque(abre);
}

// The early return comes before enBloque, so those two kinds cause neither a redraw nor OnChange.
void TEstructuraCtrl::suprimeContenido(int E, int Z, int S)
{
    // Without an item number a secondary profile or an accessory cannot be
    // named: nothing is removed and the calculation is kept.
    if (FModoContenido == demcPerfiles2 || FModoContenido == demcAccesorios)
        return;
    enBloque([&] { FEstructura->ContenidoSup(E, Z, S, -1, FModoContenido); });
}

void TEstructuraCtrl::DoSizerSizedF(int SizerId, float NewPos)
{
    int E, Z, S;
    const int ind = cotaDeSizer(SizerId, E, Z, S);
    if (ind < 0)
        return;
    const QString descripcion = FEstructura->Cotas().Items(ind)->Descripcion;
    // Dimensions are whole millimetres: the pixel a drag ends on is not.
    const int ultima = FEstructura->Elementos().Items(E)->ZonasCount - 1;
    // The drag limits run from the first zone to the last: sides 1 and 3 for a vertical separator,
    // sides 4 and 2 otherwise.
    const bool vertical = S == kLadoSeparadorV;
    const int pos = EstructuraCtrl::PosicionArrastre(NewPos, FEstructura->GetCotaAbsLado(E, 0, vertical ? 1 : 4),
                                                     FEstructura->GetCotaAbsLado(E, ultima, vertical ? 3 : 2));
    // Dragging makes the dimension absolute, with both relative values at 0; the description is
    // passed along so that it is not lost.
    const TEstructuraEdicion r = FEstructura->SetCota(E, Z, false, pos, 0, 0, descripcion);
    avisaRechazo(r);
    // Runs after a refusal too, so the separator is drawn again where the structure has it.
    DisplayChange();
    DoChange();
}

void TEstructuraCtrl::DoSizerClick(int SizerId)
{
    int E, Z, S;
    const int ind = cotaDeSizer(SizerId, E, Z, S);
    if (ind < 0)
        return;
    int min = 0, max = 0;
    EstructuraCtrl::LimitesCota(*FEstructura, E, S, min, max);
    // A copy, so the original values are still at hand when ValorAbsDevuelto compares them with
    // what the editor returns.
    const TEstructuraCota c = *FEstructura->Cotas().Items(ind);
    bool esRelativa = c.EsRelativa;
    // The editor works on whole numbers and writes its results into these locals; the structure
    // changes only through SetCota, once Abrir returns True.
    int valorAbs = EstructuraEditor::RedondeaEntero(c.ValorAbs);
    int rel1 = c.ValorRel1, rel2 = c.ValorRel2;
    QString descripcion = c.Descripcion;
    if (DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota::Abrir(
            esRelativa, valorAbs, rel1, rel2, descripcion, min, max,
            EstructuraCtrl::CotasAdmitidas(*FEstructura, E, Z, min, max)))
        avisaRechazo(FEstructura->SetCota(E, Z, esRelativa,
                                          EstructuraCtrl::ValorAbsDevuelto(c, esRelativa, valorAbs, rel1, rel2),
                                          rel1, rel2, descripcion));
    // Reached after a cancelled editor as well.
    DisplayChange();
    DoChange();
}

} // namespace talvex
