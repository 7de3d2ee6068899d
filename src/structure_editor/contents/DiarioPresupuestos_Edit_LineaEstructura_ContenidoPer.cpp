#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/inputs/ButtonGlyphs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "foundation/enums/Enums_Routines.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"
#include "structure_editor/contents/EstructuraEditor_Abrir.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace talvex {

namespace CP = DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer;
using namespace Datos;
using EstructuraEditor::Etiqueta;
using EstructuraEditor::Hint;

namespace {

// The widths of the profile and sub-use codes in their masters.
constexpr int kAnchoPerfil = 13;
constexpr int kAnchoSubutilizacion = 4;

// The label starts empty; MuestraNombres fills it from the code typed beside it.
QLabel* panelNombre(QWidget* Parent, const QString& Nombre, const QString& Texto)
{
    QLabel* l = Etiqueta(Parent, Nombre, QString());
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(260);
    Hint(l, Texto);
    return l;
}

// First word of the window title. Caption() begins with a space, so edit mode gives "Modificando
// perfil primario".
QString palabraModo(General::TRecordEditMode Modo)
{
    switch (Modo) {
    case General::rem_Show: return QStringLiteral("Mostrando");
    case General::rem_Edit: return QStringLiteral("Modificando");
    default: return QStringLiteral("Añadiendo");
    }
}

// The enabled half of a button picture, for the corner pictures.
QPixmap imagenCorte(const QString& Recurso)
{
    // The left half of the picture is kept: one of 40 by 20 gives its left 20 by 20. A picture
    // that fails to load is returned null before its size is used.
    const QPixmap p = ButtonGlyphs::Load(Recurso);
    if (p.isNull())
        return p;
    return p.copy(0, 0, p.width() / 2, p.height());
}

} // namespace

// Builds the widgets and registers the field steps without reading the structure; values arrive in
// Form_OnShow. FFilaCuales is left empty here for the derived constructor to fill or hide.
TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form(
    bool Secundario, QWidget* parent)
    : TForm(parent), FSecundario(Secundario)
{
    setWindowTitle(Secundario ? QStringLiteral("Editar contenido de perfil secundario")
                              : QStringLiteral("Editar contenido de perfil primario"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    EdUtilizacion = new TMyComboBox(this);
    EdUtilizacion->setObjectName(QStringLiteral("EdUtilizacion"));
    EdPerfil = EstructuraEditor::EditCodigo(this, QStringLiteral("EdPerfil"),
                                            QStringLiteral("Debe escribir el código del elemento"), kAnchoPerfil);
    PanPerfil = panelNombre(this, QStringLiteral("PanPerfil"), QStringLiteral("Muestra el nombre del elemento"));
    EdSubutilizacion = EstructuraEditor::EditCodigo(
        this, QStringLiteral("EdSubutilizacion"),
        QStringLiteral("Puede escribir el código de una subutilización del elemento"), kAnchoSubutilizacion);
    PanSubutilizacion = panelNombre(this, QStringLiteral("PanSubutilizacion"),
                                    QStringLiteral("Muestra el nombre de la subutilización"));
    EdTipoAcabado = new TMyComboBox(this);
    EdTipoAcabado->setObjectName(QStringLiteral("EdTipoAcabado"));
    Hint(EdTipoAcabado, QStringLiteral("Debe seleccionar que tipo de acabado lleva este elemento"));
    campos->addWidget(Etiqueta(this, QStringLiteral("LabUtilizacion"), QStringLiteral("Utilización")), 0, 0);
    campos->addWidget(EdUtilizacion, 0, 1, 1, 2);
    campos->addWidget(Etiqueta(this, QStringLiteral("LabPerfil"), QStringLiteral("Perfil")), 1, 0);
    campos->addWidget(EdPerfil, 1, 1);
    campos->addWidget(PanPerfil, 1, 2);
    campos->addWidget(Etiqueta(this, QStringLiteral("LabSubutilizacion"), QStringLiteral("Subutilizac.")), 2, 0);
    campos->addWidget(EdSubutilizacion, 2, 1);
    campos->addWidget(PanSubutilizacion, 2, 2);
    campos->addWidget(Etiqueta(this, QStringLiteral("LabTipoAcabado"), QStringLiteral("Acabado")), 3, 0);
    campos->addWidget(EdTipoAcabado, 3, 1);
    campos->addWidget(Etiqueta(this, QStringLiteral("LabCortes"), QStringLiteral("Cortes")), 4, 0,
                      Qt::AlignTop);

    // The cut selector: the two groups, and the four corners of the side
    // beside them showing how its ends are cut.
    PanelCortes = new QFrame(this);
    PanelCortes->setObjectName(QStringLiteral("PanelCortes"));
    auto* gc = new QGridLayout(PanelCortes);
    gc->setContentsMargins(0, 0, 0, 0);
    auto* esquinas = new QFrame(PanelCortes);
    esquinas->setObjectName(QStringLiteral("PanelEsquinas"));
    esquinas->setFrameShape(QFrame::StyledPanel);
    esquinas->setFrameShadow(QFrame::Sunken);
    auto* ge = new QGridLayout(esquinas);
    ge->setSpacing(2);
    for (int k = 0; k < 4; ++k) {
        auto* img = new QLabel(esquinas);
        img->setObjectName(QStringLiteral("ImgCortes%1").arg(k + 1));
        img->setFixedSize(36, 36);
        img->setAlignment(Qt::AlignCenter);
        QSizePolicy sp = img->sizePolicy();
        // RefrescaSelector hides corners one by one; keeping their space stops the other pictures
        // from moving in the grid.
        sp.setRetainSizeWhenHidden(true);
        img->setSizePolicy(sp);
        ImgCortes[size_t(k)] = img;
        // Row is k / 2 and column k % 2, so pictures 0 and 1 form the top row and 2 and 3 the
        // bottom one.
        ge->addWidget(img, k / 2, k % 2);
    }
    gc->addWidget(esquinas, 0, 2, Qt::AlignTop);
    for (int g = 0; g < 2; ++g) {
        auto* grupo = new QWidget(PanelCortes);
        grupo->setObjectName(g == 0 ? QStringLiteral("GrupoCortesI") : QStringLiteral("GrupoCortesD"));
        auto* v = new QVBoxLayout(grupo);
        v->setContentsMargins(0, 0, 0, 0);
        auto* fila = new QHBoxLayout;
        // Group 0 owns buttons 0 to 3 and group 1 owns 4 to 7. Form_OnCloseQuery walks the same
        // ranges, so both loops must agree.
        for (int k = g * 4; k < g * 4 + 4; ++k) {
            auto* b = new TMyButton(grupo);
            b->setObjectName(QStringLiteral("Button_Corte%1").arg(k));
            b->SetBehaviour(mybtnb_Option);
            // Each row has its own group index, 2 or 3, so that the cuts of the two ends are
            // chosen independently.
            b->SetGroupIndex(2 + g);
            b->setFixedSize(40, 40);
            // k is captured by value because the loop variable is gone by the time the button is
            // clicked.
            b->SetOnClick([this, k] { Button_Corte_OnClick(k); });
            Button_Corte[size_t(k)] = b;
            fila->addWidget(b);
        }
        v->addLayout(fila);
        QLabel* lab = Etiqueta(grupo, g == 0 ? QStringLiteral("LabCortesI") : QStringLiteral("LabCortesD"), QString());
        lab->setAlignment(Qt::AlignCenter);
        v->addWidget(lab);
        (g == 0 ? LabCortesI : LabCortesD) = lab;
        gc->addWidget(grupo, 0, g);
    }
    // The empty fourth column takes the spare width, which keeps the buttons and corner pictures
    // together on the left.
    gc->setColumnStretch(3, 1);
    campos->addWidget(PanelCortes, 4, 1, 1, 2);
    campos->setColumnStretch(2, 1);
    layout->addLayout(campos);
    FFilaCuales = new QWidget(this);
    FFilaCuales->setObjectName(QStringLiteral("PanelCuales"));
    layout->addWidget(FFilaCuales);
    layout->addStretch(1);
    EstructuraEditor::Botonera(this, layout, Button_Save, Button_Exit);

    // Each editable field has its step here, in the order of the form; Form_OnCloseQuery closes
    // through the same FPasos. A new field with a check on leaving has to be added here too.
    FPasos.Agrega(EdUtilizacion, [this] { EstructuraEditor::PasoCombo(EdUtilizacion); });
    FPasos.Agrega(EdPerfil, [this] { EdPerfil_OnExit(); });
    FPasos.Agrega(EdSubutilizacion, [this] { EdSubutilizacion_OnExit(); });
    FPasos.Agrega(EdTipoAcabado, [this] { EstructuraEditor::PasoCombo(EdTipoAcabado); });
}

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form() =
    default;

TDatosPerfil_Utilizacion TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Utilizacion() const
{
    // Rows count from 0 and the conversion is given i + 1, so row 0 becomes integer 1. Without a
    // selected row the use is unknown. FSecundario decides which of the two enumerations the row
    // belongs to.
    const int i = EdUtilizacion->currentIndex();
    if (i < 0)
        return dpuUnknow;
    return FSecundario ? DatosPerfil_UtilizacionSecundaria_AUtilizacion(DatosPerfil_UtilizacionSecundaria_DeInteger(i + 1))
                       : DatosPerfil_UtilizacionPrimaria_AUtilizacion(DatosPerfil_UtilizacionPrimaria_DeInteger(i + 1));
}

TDatosPerfil_Utilizacion_Cortes TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Regla() const
{
    // The cutting rule is read only when the profile really has this use with this sub-use.
    // Otherwise dpuc_Unknow goes on to the functions that work out the permitted cuts.
    const QString p = EdPerfil->text(), s = EdSubutilizacion->text();
    if (!Global::Perfil_TieneUtilizacion(p, Utilizacion(), s))
        return dpuc_Unknow;
    return Global::Perfil_UtilizacionCortes(p, Utilizacion(), s);
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Form_OnShow()
{
    // FEstructura, FEditMode and the position must be set before the form is shown, since
    // everything below reads them. Iniciales is supplied by the derived form, so the same loading
    // code serves both kinds.
    FS_Simple = CP::LadoSimple(FS);
    FParametros = Iniciales();
    setWindowTitle(palabraModo(FEditMode) + Caption());
    const bool escribible = Escribible();
    General::MyStyle_SetButtons_ExitOk(Button_Exit, Button_Save, true, true, escribible);
    if (FSecundario)
        DatosPerfil_UtilizacionSecundaria_LlenaCombo(EdUtilizacion, false);
    else
        DatosPerfil_UtilizacionPrimaria_LlenaCombo(EdUtilizacion, false);
    // The four finishes by name (the enumeration's own text for the first
    // one is a placeholder).
    EdTipoAcabado->ClearItemsAndValues();
    // The order matters: the row is converted to the enumeration as row + 1, here when loading and
    // again in Form_OnHide. Moving a name would store a different finish.
    EdTipoAcabado->addItems({QStringLiteral("Normal"), QStringLiteral("Interno"), QStringLiteral("Externo"),
                             QStringLiteral("Madera")});
    // The reverse of Utilizacion(): a value of 3 in the list's enumeration selects row 2.
    EdUtilizacion->SetItemIndex(
        (FSecundario ? int(DatosPerfil_Utilizacion_ASecundaria(FParametros.Utilizacion))
                     : int(DatosPerfil_Utilizacion_APrimaria(FParametros.Utilizacion)))
        - 1);
    // Setting the text from code leaves a QLineEdit unmodified, so loading does not count as a
    // change and the exit steps do not replace the stored finish and cuts on that account.
    EdPerfil->setText(FParametros.Perfil);
    EdSubutilizacion->setText(FParametros.Subutilizacion);
    EdTipoAcabado->SetItemIndex(int(FParametros.TipoAcabado) - 1);
    LabCortesI->setText(CP::EtiquetaGrupo(FS_Simple, 0));
    LabCortesD->setText(CP::EtiquetaGrupo(FS_Simple, 1));
    for (int k = 0; k < CP::kBotones; ++k)
        Hint(Button_Corte[size_t(k)], CP::HintBoton(FS_Simple, k));
    // The stored cuts go into the selector before the refresh. Passing false then works out the
    // permitted cuts while keeping these values, even where the rule would propose others.
    FSelector.LadoSimple = FS_Simple;
    FSelector.CorteI = FParametros.CorteI;
    FSelector.CorteD = FParametros.CorteD;
    RefrescaCortes(false);
    MuestraNombres();

    // The use can be changed only in the secondary editor; in the primary one it stays read-only
    // even while the other fields can be written.
    EdUtilizacion->SetReadOnly(!(FSecundario && escribible));
    EdPerfil->setReadOnly(!escribible);
    EdSubutilizacion->setReadOnly(!escribible);
    EdTipoAcabado->SetReadOnly(!escribible);
    for (TMyButton* b : Button_Corte)
        b->SetReadOnly(!escribible);
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // The first control able to take the focus gets it. Button_Exit comes last as the fallback
    // when none of the three fields can.
    for (QWidget* w : {static_cast<QWidget*>(EdUtilizacion), static_cast<QWidget*>(EdPerfil),
                       static_cast<QWidget*>(EdSubutilizacion), static_cast<QWidget*>(Button_Exit)})
        if (General::Control_GetFocusable(w)) {
            General::Control_SetFocus(w);
            break;
        }
}

// Reads the codes from the edits and not from FParametros, so the names follow what has been typed
// before anything is saved.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::MuestraNombres()
{
    PanPerfil->setText(Global::Perfil_Nombre(EdPerfil->text()));
    QString nombre;
    Global::Subutili_Nombre(EdSubutilizacion->text(), nombre);
    PanSubutilizacion->setText(nombre);
}

// Replaces the finish and both cuts with the ones that belong to the current profile, use and
// sub-use. Any choice made by hand is lost, which is why the exit steps call it only after a code
// has changed.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::ActualizaDeUtilizacion()
{
    const TDatosPerfil_TipoAcabado acabado =
        Global::Perfil_UtilizacionTipoAcabado(EdPerfil->text(), Utilizacion(), EdSubutilizacion->text());
    EdTipoAcabado->SetItemIndex(int(acabado) - 1);
    RefrescaCortes(true);
}

// Checks the profile against the current use and offers the selection list through PasoSeleccion.
// The openings and sides valid at this position are fetched first and handed to the list.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::EdPerfil_OnExit()
{
    const TDatosPerfil_Utilizacion u = Utilizacion();
    TDatosPerfil_Utilizacion_SiAperturas aperturas;
    TDatosPerfil_Utilizacion_SiLados lados;
    FEstructura->ValidasPerfilUtilizacionGet(FE, FZ, FS, aperturas, lados);
    const bool elegido = EstructuraEditor::PasoSeleccion(
        EdPerfil, Global::Perfil_TieneUtilizacionAlguna(EdPerfil->text(), u), [&] {
            // The choice is received in local variables, so leaving the list without choosing
            // changes neither edit. A choice sets profile and sub-use together, since the list
            // returns them as a pair.
            QString perfil, sub;
            if (!Global::AbrirPerfilesDeUtilizacion(u, aperturas, lados, FEstructura->Serie(), perfil, sub))
                return false;
            EdPerfil->setText(perfil);
            EdSubutilizacion->setText(sub);
            return true;
        });
    // Both tests are needed: setText clears the modified flag, so a code taken from the list would
    // not be noticed by isModified alone.
    if (elegido || EdPerfil->isModified()) {
        // Clearing the flag makes the refresh happen once per change. Otherwise passing through
        // the field again would overwrite a finish or cut chosen in the meantime.
        EdPerfil->setModified(false);
        ActualizaDeUtilizacion();
    }
    MuestraNombres();
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::EdSubutilizacion_OnExit()
{
    // The profile step runs first because the sub-use is checked against the profile, and because
    // choosing a profile from the list may also replace the sub-use.
    EdPerfil_OnExit();
    const TDatosPerfil_Utilizacion u = Utilizacion();
    TDatosPerfil_Utilizacion_SiAperturas aperturas;
    TDatosPerfil_Utilizacion_SiLados lados;
    FEstructura->ValidasPerfilUtilizacionGet(FE, FZ, FS, aperturas, lados);
    // Unlike the profile step, which accepts any sub-use of the profile, this test asks for the
    // exact combination of profile, use and sub-use.
    const bool elegido = EstructuraEditor::PasoSeleccion(
        EdSubutilizacion, Global::Perfil_TieneUtilizacion(EdPerfil->text(), u, EdSubutilizacion->text()), [&] {
            TDatosPerfil_Utilizacion elegida = dpuUnknow;
            QString sub;
            if (!Global::AbrirPerfilYSusUtilizaciones(EdPerfil->text(), u, aperturas, lados, elegida, sub))
                return false;
            EdSubutilizacion->setText(sub);
            return true;
        });
    if (elegido || EdSubutilizacion->isModified()) {
        EdSubutilizacion->setModified(false);
        ActualizaDeUtilizacion();
    }
    MuestraNombres();
}

// Brings the selector in line with the profile's rule and the two ends of the side. With Recalcula
// the cuts are reset to their defaults; without it just the permitted sets and the inversion flags
// change.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::RefrescaCortes(bool Recalcula)
{
    const TDatosPerfil_Utilizacion_Cortes regla = Regla();
    const CP::TExtremo izq = CP::Extremo(*FEstructura, FE, FZ, FS, false);
    const CP::TExtremo der = CP::Extremo(*FEstructura, FE, FZ, FS, true);
    FSelector.InversoI = izq.Inverso;
    FSelector.InversoD = der.Inverso;
    if (FSecundario) {
        // For a secondary profile the permitted cuts depend on the rule alone, so both ends share
        // one set.
        FSelector.PermitidosI = FSelector.PermitidosD = CP::PermitidosSecundario(regla);
    } else {
        // For a primary profile each end is worked out separately, because one may have a
        // neighbour and the other not.
        FSelector.PermitidosI = CP::PermitidosPrimario(regla, FS, izq.TieneVecino);
        FSelector.PermitidosD = CP::PermitidosPrimario(regla, FS, der.TieneVecino);
    }
    // The defaults are picked from the permitted sets, so these must already be up to date. For a
    // primary profile the neighbour's data at that end also takes part.
    if (Recalcula) {
        if (FSecundario) {
            FSelector.CorteI = CP::DefectoSecundario(FSelector.PermitidosI, regla);
            FSelector.CorteD = CP::DefectoSecundario(FSelector.PermitidosD, regla);
        } else {
            FSelector.CorteI = CP::DefectoPrimario(FSelector.PermitidosI, izq.Vecino, regla, FS);
            FSelector.CorteD = CP::DefectoPrimario(FSelector.PermitidosD, der.Vecino, regla, FS);
        }
    }
    RefrescaSelector();
}

// Redraws all buttons and corners from FSelector. Code that changes the selector must call this
// afterwards, or the screen keeps showing the previous cuts.
void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::RefrescaSelector()
{
    for (int k = 0; k < CP::kBotones; ++k) {
        TMyButton* b = Button_Corte[size_t(k)];
        b->SetEnabled(FSelector.Habilitado(k));
        // Every button is set, pressed or not, so the earlier choice is released. A stored cut
        // that matches no button leaves its whole group up, which the check on closing looks for.
        b->SetDown(FSelector.Pulsado(k));
        b->SetGlyph(ButtonGlyphs::Load(FSelector.Glyph(k)));
    }
    const auto imagenes = FSelector.Imagenes();
    for (size_t k = 0; k < 4; ++k) {
        ImgCortes[k]->setVisible(imagenes[k].Visible);
        // An empty resource name puts in an empty pixmap, so the picture of an earlier cut does
        // not stay behind.
        ImgCortes[k]->setPixmap(imagenes[k].Recurso.isEmpty() ? QPixmap() : imagenCorte(imagenes[k].Recurso));
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Button_Corte_OnClick(int Boton)
{
    // The mode is checked here as well as on the buttons, so a click cannot alter the selector
    // when the form is not writable.
    if (!Escribible())
        return;
    FSelector.Click(Boton);
    RefrescaSelector();
}

bool TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Form_OnCloseQuery(int ModalResult)
{
    // The closing goes through FPasos.Cierra, which receives the result, whether the form can be
    // written, and the checks below: first the cuts, then the opening and the side.
    return FPasos.Cierra(ModalResult, Escribible(), [this] {
        // A side's cut with no button (a stored value the buttons do not
        // have) is chosen again: said, on the side's first button it may take.
        for (int g = 0; g < 2; ++g) {
            // pulsado gathers the state of the four buttons of one group, while primero remembers
            // the first that can take the focus, for the message to point at.
            bool pulsado = false;
            QWidget* primero = nullptr;
            for (int k = g * 4; k < g * 4 + 4; ++k) {
                TMyButton* b = Button_Corte[size_t(k)];
                pulsado |= b->Down();
                if (!primero && General::Control_GetFocusable(b))
                    primero = b;
            }
            if (!pulsado)
                General::Control_Error(primero, QStringLiteral("«Cortes»: elija el corte ") +
                                                    (g == 0 ? LabCortesI : LabCortesD)->text().toLower() +
                                                    QLatin1Char('.'));
        }
        const TDatosPerfil_Utilizacion u = Utilizacion();
        const QString p = EdPerfil->text(), s = EdSubutilizacion->text();
        const TDatosPerfil_Utilizacion_SiApertura apertura = Global::Perfil_UtilizacionSiApertura(p, u, s);
        const TDatosPerfil_Utilizacion_SiLado lado = Global::Perfil_UtilizacionSiLado(p, u, s);
        // Opening and side are checked in two calls, each with the other condition set to
        // indifferent. That way the message can name the condition that fails; a single call with
        // both would not tell which one it was.
        if (!FEstructura->ValidaPerfilUtilizacion(FE, FZ, FS, apertura, dpuslIndiferente))
            General::Control_Error(EdPerfil, CP::MensajePosicion(DatosPerfil_Utilizacion_SiApertura_Texto(apertura, 0)));
        if (!FEstructura->ValidaPerfilUtilizacion(FE, FZ, FS, dpusaIndiferente, lado))
            General::Control_Error(EdPerfil, CP::MensajePosicion(DatosPerfil_Utilizacion_SiLado_Texto(lado, 0)));
    });
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Form_OnHide()
{
    // On any result but mrOk, FParametros keeps the values read at opening.
    if (ModalResult() != mrOk)
        return;
    FParametros.Utilizacion = Utilizacion();
    FParametros.Perfil = EstructuraEditor::Codigo(EdPerfil);
    FParametros.Subutilizacion = EstructuraEditor::Codigo(EdSubutilizacion);
    // Row + 1, matching the loading in Form_OnShow: row 0, "Normal", gives integer 1.
    FParametros.TipoAcabado = DatosPerfil_TipoAcabado_DeInteger(EdTipoAcabado->currentIndex() + 1);
    FParametros.CorteI = FSelector.CorteI;
    FParametros.CorteD = FSelector.CorteD;
}

// ---- Primary ----

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form(false, parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form"));
    // The base form creates this row without a layout; the primary editor puts its scope buttons
    // in it.
    auto* fila = new QHBoxLayout(FFilaCuales);
    fila->setContentsMargins(0, 0, 0, 0);
    FCuales = std::make_unique<EstructuraEditor::TBotonesCuales>(FFilaCuales, fila, QStringLiteral("PERFILES"));
}

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::~TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form() =
    default;

CP::TPerfil TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::Iniciales()
{
    // Called from the base Form_OnShow, once the position and the structure are known.
    return CP::PrimarioInicial(*FEstructura, FE, FZ, FS);
}

QString TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::Caption() const
{
    return QStringLiteral(" perfil primario");
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::Form_OnShow()
{
    // The base must run first because it fills FParametros. FOld is copied straight afterwards and
    // stays untouched, as the reference for finding identical profiles both here and in
    // AplicaPrimario.
    TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Form_OnShow();
    FOld = FParametros;
    // A scope is proposed only in edit mode; otherwise it stays at this element and the row of
    // buttons is hidden.
    Cuales = FEditMode == General::rem_Edit ? CP::CualesInicial(*FEstructura, FE, FZ, FS, FOld)
                                            : EstructuraEditor::cuEste;
    FCuales->Muestra(Cuales, FEditMode == General::rem_Edit);
    FFilaCuales->setVisible(FEditMode == General::rem_Edit);
}

void TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form::Form_OnHide()
{
    // The base copies the profile values and this override adds the scope. When the form is not
    // accepted, Cuales keeps its opening value.
    TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form::Form_OnHide();
    if (ModalResult() == mrOk)
        Cuales = FCuales->Lee();
}

// ---- Secondary ----

TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form::TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer_Form(true, parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form"));
    // The secondary editor offers no scope, so the row is hidden and Abrir passes one single
    // position on.
    FFilaCuales->hide();
}

CP::TPerfil TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form::Iniciales()
{
    // FN and the edit mode are passed as well, because this editor can also be opened to add a
    // profile.
    return CP::SecundarioInicial(*FEstructura, FE, FZ, FS, FN, FEditMode);
}

QString TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form::Caption() const
{
    return QStringLiteral(" perfil secundario");
}

// ---- Entries ----

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1 {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S)
{
    // The tests run from left to right, so the structure is not used until it is known to exist.
    // Add mode is refused; show mode needs a profile on this side, while edit mode also opens on a
    // side without one.
    const bool admitido = EditMode != General::rem_Add && Estructura && Estructura->Elementos().EnUso(E) &&
                          (EditMode != General::rem_Show || Estructura->Perfiles1().HayAlgo(E, Z, S));
    using Forma = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1_Form;
    return EstructuraEditor::AbreEditor<Forma>(admitido, EditMode, Estructura, {E, Z, S}, [&](const Forma& f) {
        CP::TAplicaPrimario a;
        a.Valores = f.FParametros;
        a.Cuales = f.Cuales;
        const CP::TPerfil& v = a.Valores;
        // The opening and side conditions are read again from the accepted codes, since the form
        // uses them in its closing check without storing them.
        a.SiApertura = Global::Perfil_UtilizacionSiApertura(v.Perfil, v.Utilizacion, v.Subutilizacion);
        a.SiLado = Global::Perfil_UtilizacionSiLado(v.Perfil, v.Utilizacion, v.Subutilizacion);
        // Every place or none: a failure halfway puts the structure back.
        CP::TodoONada(*Estructura, [&] { CP::AplicaPrimario(*Estructura, E, Z, S, f.FOld, a); });
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer1

namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2 {

bool Abrir(General::TRecordEditMode EditMode, TEstructura* Estructura, int E, int Z, int S, int N)
{
    // Add mode is admitted here, unlike for the primary profile. Only show mode requires an entry
    // N to exist on the side.
    const bool admitido = Estructura && Estructura->Elementos().EnUso(E) &&
                          (EditMode != General::rem_Show || Estructura->Perfiles2().IndexOf(E, Z, S, N) >= 0);
    using Forma = TDiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2_Form;
    return EstructuraEditor::AbreEditor<Forma>(admitido, EditMode, Estructura, {E, Z, S, N}, [&](const Forma& f) {
        CP::TodoONada(*Estructura, [&] { CP::AplicaSecundario(*Estructura, E, Z, S, N, EditMode, f.FParametros); });
    });
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer2

} // namespace talvex
