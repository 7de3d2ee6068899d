// The profile form's page "Puntos": the points tree, the matching points of
// other profiles for a coupling point, and the section drawn with its
// points; with "Compo" the matching profile's section in blue, placed so
// that its matching point lies on the selected point.
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"
#include "controls/drawing/DwgDraw.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Reglas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Arbol.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

namespace DP = Datos_Perfil;
namespace PD = PerfilesDibujo;
using DwgDraw::TDwgRotated;
using DwgDraw::TExtents;

// The matching profile in blue ($FF0000 as the drawing layer's colours are written).
constexpr DwgDraw::TColor kAzul = 0xFF0000;

// Counterpart of PD::Girado, which ColocacionBase uses the other way: here a turn worked out with
// the drawing layer's type goes back into the type that TSeccion::Info holds.
Global::TDwgRotated aStore(const TDwgRotated& r)
{
    return {r.Rotation, r.w, r.h};
}

// The turn of the profile's drawing in a use: the first use's, replaced by
// that of the use group selected in the tree when the profile has that use.
Datos::TDatosPerfil_Giro giroDelGrupo(const TDatos_Perfil_Puntos_Arbol* Arbol)
{
    // With no view or an empty one, usos gives nothing and the result stays dpgNinguno, so the
    // section is drawn with no extra turn.
    const TDatos_Perfil_Utilizaciones* usos = DP::DatosPerfilUtilizaciones;
    Datos::TDatosPerfil_Giro g = Datos::dpgNinguno;
    if (usos && usos->ItemsCount() > 0)
        g = usos->Items(0)->Giro;
    // A null tree, no selected group, or a group whose use the profile lacks (index -1) leaves the
    // first use's turn in place. With two uses and the group of the second selected, ItemIndex
    // gives 1 and that use's turn wins.
    if (const auto* grupo = Arbol ? Arbol->TreeViewSelectedChild(0) : nullptr)
        if (const int i = usos ? usos->ItemIndex(grupo->Info.Utilizacion, grupo->Info.Subutilizacion) : -1; i >= 0)
            g = usos->Items(i)->Giro;
    return g;
}

// The "0.00" stands until real figures come: width and height when the page is shown, X and Y when
// the mouse moves over the drawing.
QLabel* panelNumero(QWidget* Parent, const char* Nombre)
{
    QLabel* p = MaestroFormas::Etiqueta(Parent, QLatin1String(Nombre), QStringLiteral("0.00"));
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumWidth(60);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return p;
}

} // namespace

namespace Fichero_Perfiles_Edit {
// One instance for the whole program, made at the first call and handed out by reference. The
// margin, Lista and Compo therefore outlive a form, and forms share them; a change made through
// the reference is what the next redraw reads.
TRecuerdoPuntos& RecuerdoPuntos()
{
    static TRecuerdoPuntos r;
    return r;
}
} // namespace Fichero_Perfiles_Edit

// Builds the page once; Paginas must already exist, as it becomes the parent. Widgets are owned
// through their Qt parents, so the member pointers are only borrowed. The other methods here rely
// on the members and button names set up in this one.
void TFichero_Perfiles_Edit_Form::ConstruyePuntos()
{
    PagPuntos = new QWidget(Paginas);
    PagPuntos->setObjectName(QStringLiteral("PagPuntos"));
    auto* v = new QVBoxLayout(PagPuntos);
    Puntos_Splitter = new QSplitter(Qt::Horizontal, PagPuntos);
    Puntos_Splitter->setObjectName(QStringLiteral("Puntos_Splitter"));
    v->addWidget(Puntos_Splitter);

    // Left: the bar, the tree and, under it, the matching points.
    auto* izquierda = new QWidget(Puntos_Splitter);
    izquierda->setObjectName(QStringLiteral("Puntos_PanelIzquierda"));
    auto* iv = new QVBoxLayout(izquierda);
    iv->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    const QString prefijo = QStringLiteral("Puntos");
    // Each suffix is joined to "Puntos" to form the button's name, for example
    // "Puntos_Button_Show". Other methods look the buttons up in FBotones by that full text, so a
    // suffix renamed here must be renamed there too.
    const struct {
        const char* Nombre;
        const char* Glifo;
        const char* Hint;
    } botones[] = {
        {"_Button_Add", "ADD", "Pulse para añadir un punto (<Ins>)"},
        {"_Button_Delete", "DELETE", "Pulse para suprimir este punto (<Supr>)"},
        {"_Button_Edit", "EDIT", "Pulse para modificar este punto (<Intro>)"},
        {"_Button_Show", "SHOW", "Pulse para ver este punto (<Espacio>)"},
        {"_Button_Clear", "CLEAR", "Pulse para borrar y eliminar todos los punto"},
        {"_Button_ClipCopy", "CLIPBOARDCOPY", "Pulse para copiar todo al portapapeles"},
        {"_Button_ClipPaste", "CLIPBOARDPASTE", "Pulse para pegar todo desde el portapapeles"},
        {"_Button_ClipPasteOptions", "CLIPBOARDPASTEOPTIONS", "Pulse para pegar desde el portapapeles solo lo que elija"},
        {"_Button_Select", "SELECTORUNSELECT", "Pulse para marcar/desmarcar el punto actual"},
        {"_Button_Encuentros", "LIST", "Pulse para activar/desactivar que se vea la lista de encuentros"},
    };
    // The hints hold accented letters and go through Utf8; the names are plain ASCII, so Latin-1
    // is enough for them.
    for (const auto& b : botones)
        barra->addWidget(Boton(izquierda, prefijo + QLatin1String(b.Nombre), b.Glifo, MaestroFormas::Utf8(b.Hint)));
    barra->addStretch(1);
    // Has to follow the loop that makes the buttons: value() gives a null pointer for a name not
    // yet registered, and it is used here without a test.
    FBotones.value(QStringLiteral("Puntos_Button_Encuentros"))->setCheckable(true);
    iv->addLayout(barra);
    // A QSplitter takes in widgets created with it as parent, in order of creation, so no
    // addWidget is needed. The frame with the tree becomes index 0 and the matching points index
    // 1, which the stretch factors below count on.
    Puntos_Encuentros_Splitter = new QSplitter(Qt::Vertical, izquierda);
    Puntos_Encuentros_Splitter->setObjectName(QStringLiteral("Puntos_Encuentros_Splitter"));
    auto* marco = new QFrame(Puntos_Encuentros_Splitter);
    marco->setObjectName(QStringLiteral("Puntos_Panel"));
    marco->setFrameStyle(QFrame::Box | QFrame::Plain);
    marco->setLineWidth(2);
    auto* mv = new QVBoxLayout(marco);
    mv->setContentsMargins(2, 2, 2, 2);
    Puntos_Tree = new TPerfilesArbol(marco);
    Puntos_Tree->setObjectName(QStringLiteral("Puntos_Tree"));
    mv->addWidget(Puntos_Tree);
    Marco(Puntos_Tree);
    Puntos_Encuentros_Panel = new QFrame(Puntos_Encuentros_Splitter);
    Puntos_Encuentros_Panel->setObjectName(QStringLiteral("Puntos_Encuentros_Panel"));
    auto* ev = new QVBoxLayout(Puntos_Encuentros_Panel);
    ev->setContentsMargins(2, 2, 2, 2);
    Puntos_Encuentros_PanelInfo =
        MaestroFormas::Etiqueta(Puntos_Encuentros_Panel, QStringLiteral("Puntos_Encuentros_PanelInfo"), QString());
    Puntos_Encuentros_PanelInfo->setFrameShape(QFrame::StyledPanel);
    ev->addWidget(Puntos_Encuentros_PanelInfo);
    Puntos_Encuentros = new TPerfilesEncuentros(Puntos_Encuentros_Panel);
    Puntos_Encuentros->setObjectName(QStringLiteral("Puntos_Encuentros"));
    ev->addWidget(Puntos_Encuentros, 1);
    Marco(Puntos_Encuentros);
    // Extra height is shared three to one: of 400 more pixels, about 300 go to the tree and 100 to
    // the matching points.
    Puntos_Encuentros_Splitter->setStretchFactor(0, 3);
    Puntos_Encuentros_Splitter->setStretchFactor(1, 1);
    iv->addWidget(Puntos_Encuentros_Splitter, 1);

    // Right: zoom, the pointer's place, the section's size, "Compo", the drawing.
    auto* derecha = new QWidget(Puntos_Splitter);
    derecha->setObjectName(QStringLiteral("Puntos_PanelDerecha"));
    auto* dv = new QVBoxLayout(derecha);
    dv->setContentsMargins(0, 0, 0, 0);
    auto* db = new QHBoxLayout;
    db->addWidget(Boton(derecha, QStringLiteral("Puntos_Button_ZoomOut"), "ZOOMOUT", QStringLiteral("Pulse para ampliar el zoom")));
    db->addWidget(Boton(derecha, QStringLiteral("Puntos_Button_ZoomIn"), "ZOOMIN", QStringLiteral("Pulse para reducir el zoom")));
    db->addSpacing(12);
    db->addWidget(MaestroFormas::Etiqueta(derecha, QStringLiteral("Puntos_LabXY"), QStringLiteral("X/Y")));
    db->addWidget(Puntos_PanelX = panelNumero(derecha, "Puntos_PanelX"));
    db->addWidget(Puntos_PanelY = panelNumero(derecha, "Puntos_PanelY"));
    db->addSpacing(12);
    db->addWidget(MaestroFormas::Etiqueta(derecha, QStringLiteral("Puntos_LabWH"), QStringLiteral("Ancho/alto")));
    db->addWidget(Puntos_PanelW = panelNumero(derecha, "Puntos_PanelW"));
    db->addWidget(Puntos_PanelH = panelNumero(derecha, "Puntos_PanelH"));
    db->addSpacing(12);
    QToolButton* otro = Boton(derecha, QStringLiteral("Puntos_Button_Otro"), "SHOWCOMPONENTS",
                              QStringLiteral("Pulse para activar/desactivar que se vea el otro perfil"));
    otro->setCheckable(true);
    db->addWidget(otro);
    db->addStretch(1);
    dv->addLayout(db);
    Puntos_Dibujo = new DwgDraw::TDwgsControl(derecha);
    Puntos_Dibujo->setObjectName(QStringLiteral("Puntos_Dibujo"));
    Puntos_Dibujo->SetAxis(true);
    Puntos_Dibujo->SetMonochrome(false);
    // Without tracking, Qt reports moves only while a mouse button is held down, and X/Y would
    // stand still as the pointer passes over the drawing.
    Puntos_Dibujo->setMouseTracking(true);
    // The form gets the drawing's events before the control does, so it can follow the pointer
    // without a subclass of the control.
    Puntos_Dibujo->installEventFilter(this);
    dv->addWidget(Puntos_Dibujo, 1);
    // Only the right side is given a stretch factor, so widening the form enlarges the drawing and
    // leaves the tree's width much as it was.
    Puntos_Splitter->setStretchFactor(1, 1);
}

// Selection changes that come while another page is shown draw nothing, so arriving here must
// refresh the sizes and redraw for the line now selected in the list. Without a list, -1 asks for
// the drawing with no matching profile.
void TFichero_Perfiles_Edit_Form::Paginas_OnChange(int Pagina)
{
    // The null test covers a page change that arrives before ConstruyePuntos has made the page.
    if (!PagPuntos || Paginas->widget(Pagina) != PagPuntos)
        return;
    // The keys named in the button hints, such as Ins and Supr, need the focus on the tree.
    Puntos_Tree->setFocus();
    const double ancho = DP::DatosPerfilBasicos ? DP::DatosPerfilBasicos->DibAncho() : 0;
    const double alto = DP::DatosPerfilBasicos ? DP::DatosPerfilBasicos->DibAlto() : 0;
    Puntos_PanelW->setText(Maestro_TextoNumero(General::Float_Round(ancho, 1), 1));
    Puntos_PanelH->setText(Maestro_TextoNumero(General::Float_Round(alto, 1), 1));
    // The drawing is made only for the page shown.
    Puntos_Encuentros_OnChangeSel(DP::DatosPerfilEncuentros ? DP::DatosPerfilEncuentros->ListSelectedItem() : -1);
}

void TFichero_Perfiles_Edit_Form::Puntos_Dibujo_OnMouseMove(const QPoint& Pixel)
{
    // PixelToWorld fills w in the drawing's own units, so the figures compare with the points' X
    // and Y whatever the zoom. A place at 12.34 shows as 12.3.
    General::TPointDouble w{0, 0};
    Puntos_Dibujo->PixelToWorld(Pixel, w);
    Puntos_PanelX->setText(Maestro_TextoNumero(General::Float_Round(w.x, 1), 1));
    Puntos_PanelY->setText(Maestro_TextoNumero(General::Float_Round(w.y, 1), 1));
}

// Only sets which zoom buttons can be pressed, from the remembered margin. It must run after the
// margin changes, and it does not redraw: the margin reaches the drawing at the end of
// Puntos_Encuentros_OnChangeSel.
void TFichero_Perfiles_Edit_Form::ActualizaZoom()
{
    const Perfiles::TBotonesZoom b = Perfiles::BotonesZoom(Fichero_Perfiles_Edit::RecuerdoPuntos().Margen);
    FBotones.value(QStringLiteral("Puntos_Button_ZoomOut"))->setEnabled(b.Menos);
    FBotones.value(QStringLiteral("Puntos_Button_ZoomIn"))->setEnabled(b.Mas);
}

// The drawing is reached by one of two ways: through the refilled list, whose new selection
// triggers it, or directly with -1 when there is no tree view or no list.
void TFichero_Perfiles_Edit_Form::Puntos_Tree_OnChangeSel(int Punto)
{
    // The matching points of the point: the list refilled, its first line
    // selected, and the drawing made for it (Puntos_Encuentros_OnChangeSel).
    if (FPuntosArbol && DP::DatosPerfilEncuentros)
        FPuntosArbol->GetEncuentros(Punto, DP::DatosPerfilEncuentros);
    else
        Puntos_Encuentros_OnChangeSel(-1);
    const TDatos_Perfil_Puntos_Item* p = DP::DatosPerfilPuntos ? DP::DatosPerfilPuntos->Items(Punto) : nullptr;
    // The list is shown for a coupling point and only while Lista is on. Hiding it does not empty
    // it, so "Compo" can still draw the selected match.
    const bool lista = p && p->Caso == Datos::dptcAcoplaPerfil && Fichero_Perfiles_Edit::RecuerdoPuntos().Lista;
    Puntos_Encuentros_Panel->setVisible(lista);
    FBotones.value(QStringLiteral("Puntos_Button_Show"))->setEnabled(p != nullptr);
    FBotones.value(QStringLiteral("Puntos_Button_Select"))->setEnabled(p != nullptr);
}

// Gives the placement before any turn of a use is added. A DXF with a stored placement takes it as
// it is; other cases are left to ColocacionImagen. The three results may be used only when it
// returns true, and callers then add their turns to them.
bool TFichero_Perfiles_Edit_Form::ColocacionBase(const PD::TSeccion& Seccion, PD::TFuente Fuente, TExtents& Original,
                                                 TDwgRotated& Rotated, TExtents& Virtual) const
{
    if (Fuente == PD::pdf_Dxf && Seccion.Colocacion) {
        Original = Seccion.Info.OriginalExtents;
        Rotated = PD::Girado(Seccion.Info.Rotated);
        Virtual = Seccion.Info.VirtualExtents;
        return true;
    }
    return PD::ColocacionImagen(Seccion, Original, Rotated, Virtual);
}

// Returns a pointer into the cache, good only until the next insertion or clearing, so the caller
// copies the section at once. Null means the twin table is not open or the code was not found;
// that is not remembered, and the next call searches again.
const PD::TSeccion* TFichero_Perfiles_Edit_Form::SeccionOtra(const QString& Codigo, double Ancho, double Alto)
{
    // Size is part of the key because LeeSeccion is given it: code A10 at 50 by 30.5 is kept as
    // "A10|50|30.5", apart from the same code at another size.
    const QString clave = Codigo + QLatin1Char('|') + QString::number(Ancho) + QLatin1Char('|') + QString::number(Alto);
    if (auto i = FSeccionesOtras.constFind(clave); i != FSeccionesOtras.cend())
        return &*i;
    // The search moves the table's current record, so it is done on the twin; the main table must
    // stay on the profile open in the form, whose section is read from there.
    db::TApolloTable* gemela = Maestro().TablaGemela();
    if (!gemela || !gemela->Active() ||
        !GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"), Maestro().Clave(Codigo)))
        return nullptr;
    // A few dozen at most: a point matches the profiles of its series.
    if (FSeccionesOtras.size() >= 64)
        FSeccionesOtras.clear();
    // If LeeSeccion throws, nothing is inserted and the caller's catch leaves the match out. With
    // 64 sections held, a new one empties the cache and goes in alone.
    return &*FSeccionesOtras.insert(clave, PD::LeeSeccion(gemela, Ancho, Alto));
}

// Makes the whole drawing from the present state: own section, selected point, and the match at
// line N when "Compo" is on. An N with no row simply means no match. It can be called again at
// will, since what the last call added is removed first.
void TFichero_Perfiles_Edit_Form::Puntos_Encuentros_OnChangeSel(int N)
{
    // Made when the page is shown (Paginas_OnChange).
    if (!Puntos_Dibujo || Paginas->currentWidget() != PagPuntos)
        return;
    DwgDraw::TDwgsSurface* s = Puntos_Dibujo->DwgsSurface();
    // The profile's own section, once a form; a section that cannot be drawn
    // is left out, without a word, and tried again at the next selection.
    if (!FPuntos_Dibujo_Loaded) {
        // An earlier try may have failed after adding something, and the previous match may still
        // be there, so loading starts from an empty surface.
        s->DwgsClear();
        s->PicturesClear();
        s->PointsClear();
        // Reset before the try: if reading or loading throws, the source stays pdf_Nada, the
        // loaded flag below stays false, and the next call tries again.
        FFuente = PD::pdf_Nada;
        try {
            const double ancho = DP::DatosPerfilBasicos ? DP::DatosPerfilBasicos->DibAncho() : 0;
            const double alto = DP::DatosPerfilBasicos ? DP::DatosPerfilBasicos->DibAlto() : 0;
            FSeccion = PD::LeeSeccion(Maestro().TablaPrincipal(), ancho, alto);
            FFuente = PD::Carga(*s, FSeccion, false, false, DwgDraw::clBlack);
        } catch (...) {
            s->DwgsClear();
            s->PicturesClear();
        }
        FPuntos_Dibujo_Loaded = FFuente != PD::pdf_Nada;
    }
    // Declared outside the try so that the label is written even after a failure; left empty, it
    // wipes the name of the previous match.
    QString nombreOtro;
    try {
        s->PointsClear();
        // Every drawing but the own goes.
        for (int i = s->DwgsCount() - 1; i >= (FFuente == PD::pdf_Dxf ? 1 : 0); --i)
            s->DwgsDelete(i);
        // Going from the end keeps the remaining indexes valid. The own section is index 0 of
        // whichever list its source belongs to. If it is a DXF and the match an image, the first
        // loop spares drawing 0 and this one removes picture 0.
        for (int i = s->PicturesCount() - 1; i >= (FFuente == PD::pdf_Imagen ? 1 : 0); --i)
            s->PicturesDelete(i);

        const int punto = FPuntosArbol ? FPuntosArbol->TreeViewSelectedItem() : -1;
        const TDatos_Perfil_Puntos_Item* P = DP::DatosPerfilPuntos ? DP::DatosPerfilPuntos->Items(punto) : nullptr;
        // G turns the own section as its use asks; T is the turn the selected point asks of the
        // other profile, and is not applied to the own section.
        const Datos::TDatosPerfil_Giro G = giroDelGrupo(FPuntosArbol.get());
        const Datos::TDatosPerfil_Giro T = P ? P->GirarOtro : Datos::dpgNinguno;
        const TDatos_Perfil_Encuentros_Item* Q = DP::DatosPerfilEncuentros ? DP::DatosPerfilEncuentros->Items(N) : nullptr;
        if (Q && DP::DatosPerfilesBasicos)
            nombreOtro = DP::DatosPerfilesBasicos->NameOf(Q->Perfil);
        if (P)
            s->PointsAdd({P->X, P->Y});

        // The own section, turned as its use is.
        TExtents original, virtual_;
        // These three are used first for the own section and then for the match; ColocacionBase
        // fills them anew each time.
        TDwgRotated rotated;
        // The base is taken again from FSeccion, which is not altered here, so the turn is added
        // to the unturned placement on each call and does not build up from one selection to the
        // next.
        if (FPuntos_Dibujo_Loaded && ColocacionBase(FSeccion, FFuente, original, rotated, virtual_)) {
            DwgDraw::DwgAddRotation(Datos::DatosPerfil_Giro_ADwgRotation(G), original, rotated, virtual_);
            if (FFuente == PD::pdf_Dxf)
                s->DwgsSetParams(0, original, rotated, virtual_, true, false, DwgDraw::clBlack);
            else if (DwgDraw::TDwgPicture* p = s->Pictures(0)) {
                // The picture is already on the surface and is changed in place; a null p means
                // there is nothing to place.
                p->Rotated = rotated;
                p->VirtualExtents = virtual_;
            }
        }

        // The matching profile, in blue, its point on the selected one.
        const PD::TSeccion* leida = nullptr;
        if (Fichero_Perfiles_Edit::RecuerdoPuntos().Compo && P && Q)
            leida = SeccionOtra(Q->Perfil, Q->W, Q->H);
        if (leida) {
            // Works on a copy because the placement and perhaps the drawing are changed below.
            // Written into the cached section, those changes would be the starting point next time
            // and the turns would be added twice.
            PD::TSeccion otra = *leida;
            // The source is settled before loading because ColocacionBase needs it to choose the
            // starting placement.
            const PD::TFuente fuente = PD::Fuente(otra, false);
            if (fuente != PD::pdf_Nada && ColocacionBase(otra, fuente, original, rotated, virtual_)) {
                // The match takes two turns, one after the other: that of its own use, then the
                // one the selected point asks for.
                DwgDraw::DwgAddRotation(Datos::DatosPerfil_Giro_ADwgRotation(Q->Giro), original, rotated, virtual_);
                DwgDraw::DwgAddRotation(Datos::DatosPerfil_Giro_ADwgRotation(T), original, rotated, virtual_);
                // Computed after the turns, as they change the extents. Only the corner is then
                // replaced, to bring Q's point onto P's; the rest of virtual_ stays as the turns
                // left it.
                const General::TPointDouble origen = PD::OrigenOtro(Datos::DatosPerfil_Giro_ADwgRotation(T),
                                                                    {Q->X, Q->Y}, Q->W, Q->H, {P->X, P->Y});
                virtual_.x = origen.x;
                virtual_.y = origen.y;
                // Puts the finished placement into the copy and marks it as placed, so that Carga
                // below receives the turned and moved section even if none was stored.
                otra.Info = {original, aStore(rotated), virtual_};
                otra.Colocacion = true;
                // Drawn from where it would be drawn unturned.
                if (fuente == PD::pdf_Imagen)
                    otra.Dibujo.clear();
                // Added after the own section, which keeps index 0. If that one could not be
                // loaded, the match may be at 0 itself, and the clean-up of the next call then
                // starts from 0 and removes it.
                PD::Carga(*s, otra, false, true, kAzul);
            }
        }
    } catch (...) {
        // What cannot be drawn is left out.
    }
    // From here on the steps run even when something above threw, so the name, the margin and the
    // screen agree with what is left on the surface.
    Puntos_Encuentros_PanelInfo->setText(nombreOtro);
    Puntos_Dibujo->SetMarginPercent(Fichero_Perfiles_Edit::RecuerdoPuntos().Margen);
    Puntos_Dibujo->Redraw();
}

} // namespace talvex
