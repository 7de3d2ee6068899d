/*
 * Shows the options dialog shared by the internal printouts and hands the accepted choice back to
 * the caller. AbreOpciones checks the rights and gives the form a copy of the options; the
 * constructor creates a control only for the optional members that hold a value, so later a null
 * control means "not offered". Form_OnShow loads the controls, Form_OnCloseQuery refuses an OK
 * with an incomplete choice, and Form_OnHide reads the controls back before AbreOpciones
 * overwrites the caller's options. The free functions at the top translate between list positions
 * and values and hold the acceptance rules without touching a control.
 */
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"

#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/general/General_NumberText.h"
#include "platform/base/Guard.h"
#include "store/Global_Permisos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QEvent>

namespace talvex::DiarioPresupuestos_Impreso_Interno {

using namespace Datos;

namespace {

// Position i here is item i of ItemsElementos. Both must keep the same order, panels before glass,
// or a selected item would stand for another material.
constexpr TDatosEstructura_QueElemento kElementos[6] = {deqe_Perfiles, deqe_Accesorios, deqe_Paneles,
                                                        deqe_Vidrios,  deqe_Cajones,    deqe_Libres};

} // namespace

const std::array<const char*, 6>& ItemsElementos()
{
    static const std::array<const char*, 6> k = {"Perfiles", "Accesorios", "Paneles",
                                                 "Vidrios",  "Cajones",    "Mat. libres"};
    return k;
}

TDatosEstructura_QueElementos ElementosDeSeleccion(const std::array<bool, 6>& Seleccion)
{
    // Items 0 and 3 selected give a set with deqe_Perfiles and deqe_Vidrios; SeleccionDeElementos
    // is the way back.
    TDatosEstructura_QueElementos e;
    for (size_t i = 0; i < Seleccion.size(); ++i)
        if (Seleccion[i])
            e.Include(kElementos[i]);
    return e;
}

std::array<bool, 6> SeleccionDeElementos(const TDatosEstructura_QueElementos& Elementos)
{
    // Asks only for the six listed elements. Any other member of the set has no item and would be
    // dropped when the selection is turned back into a set.
    std::array<bool, 6> s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = Elementos.Contains(kElementos[i]);
    return s;
}

bool PuedeAceptar(const TDatosEstructura_QueElementos& Elementos)
{
    return !Elementos.Empty();
}

QStringList ItemsLinea(const QStringList& Lineas)
{
    // The first item moves every line down by one place; IndiceDeLinea and LineaDeIndice both
    // allow for it.
    return QStringList{QStringLiteral("< Todas >")} + Lineas;
}

int IndiceDeLinea(const QStringList& Lineas, int Linea)
{
    if (Linea == -1)
        return 0;
    const int i = Lineas.indexOf(General::Int_ToStrZeros(Linea, 4));
    return i < 0 ? -1 : i + 1;
}

int LineaDeIndice(const QStringList& Lineas, int Indice)
{
    // Index 0 is < Todas > and gives -1, the value for all lines. Having nothing chosen gives -1
    // too, but Form_OnCloseQuery refuses that before this is called.
    if (Indice < 1 || Indice > Lineas.size())
        return -1;
    return Lineas[Indice - 1].toInt();
}

const std::array<const char*, 4>& ItemsCotas()
{
    // The form converts the item index to TDatosEstructura_QueCotas and back by a plain cast, so
    // the order must follow the enumerators.
    static const std::array<const char*, 4> k = {"Ninguna", "Pocas", "Medio", "Muchas"};
    return k;
}

TRechazo Rechazo(const TDatosEstructura_QueElementos& Elementos, std::optional<int> IndiceLinea,
                 std::optional<int> IndiceCotas)
{
    // Returns the first problem only, in the order of the controls on the dialog. An empty
    // optional means that the combo is not offered and passes unchecked; a negative index means
    // that it is offered but has no choice.
    if (!PuedeAceptar(Elementos))
        return trElementos;
    if (IndiceLinea && *IndiceLinea < 0)
        return trLinea;
    if (IndiceCotas && *IndiceCotas < 0)
        return trCotas;
    return trNinguno;
}

QString TextoRechazo(TRechazo Rechazo)
{
    switch (Rechazo) {
    case trElementos: return QStringLiteral("«Elementos»: elija al menos un tipo de material.");
    case trLinea: return QStringLiteral("«Linea»: elija una línea o < Todas >.");
    case trCotas: return QStringLiteral("«Cotas»: elija cuántas cotas quiere.");
    default: return {};
    }
}

bool AbreOpciones(bool Quiere, int Permiso, const QString& Nombre, const QString& Caption,
                  TOpcionesElementos& Opciones, const std::function<void(TOpcionesElementos&)>& Prepara)
{
    // Leaves before any rights are checked, so a printout that is not wanted raises no message.
    if (!Quiere)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(9, false);
        Global::CompruebaPermiso(Permiso, false);
        // Prepara and the dialog work on this copy; the caller's options stay as they were unless
        // the dialog closes with OK.
        TOpcionesElementos opciones = Opciones;
        // Must run before the form is created: the constructor decides from the optional members
        // which controls exist and copies the list of lines into the combo.
        if (Prepara)
            Prepara(opciones);
        auto form = Form_Create<TDiarioPresupuestos_Impreso_Opciones_Form>(opciones, Dlg_Owner());
        form->setObjectName(Nombre + QStringLiteral("_Form"));
        form->FCaption = Caption;
        if (form->ShowModal() != mrOk)
            return false;
        // Form_OnHide has already read the controls into FOpciones by the time ShowModal returns.
        Opciones = form->FOpciones;
        return true;
    });
}

} // namespace talvex::DiarioPresupuestos_Impreso_Interno

namespace talvex {

using namespace DiarioPresupuestos_Impreso_Interno;

namespace {

// A list of two columns of three items, filled down first, as high and wide
// as its items in the current font (the form's scaling changes it).
class TListaElementos : public QListWidget {
public:
    explicit TListaElementos(QWidget* parent) : QListWidget(parent)
    {
        setSelectionMode(QAbstractItemView::MultiSelection);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        // The scroll bars can be off because sizeHint always makes room for all the items.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Two columns by three rows fit the six items of ItemsElementos; another number of items
        // needs other factors here. The margin is the frame on both sides and two spare pixels.
        const QSize celda = celdaDeItems();
        const int marco = 2 * frameWidth() + 2;
        return QSize(2 * celda.width() + marco, 3 * celda.height() + marco);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* e) override
    {
        // Done on showing because the constructor runs before the items are added, when their
        // width is not known yet.
        setGridSize(celdaDeItems());
        QListWidget::showEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        // The form's scaling changes the font. The cells are measured again, and updateGeometry
        // makes the layout ask for the new sizeHint; without it the fixed size would stay that of
        // the old font.
        if (e->type() == QEvent::FontChange) {
            setGridSize(celdaDeItems());
            updateGeometry();
        }
        QListWidget::changeEvent(e);
    }

private:
    // An item's place: the widest item and a gap, a line and a little air.
    QSize celdaDeItems() const
    {
        // With a font 16 pixels high a cell is 22 high and as wide as the widest item plus 22. A
        // list still without items takes four heights, 88, as its width.
        const int alto = fontMetrics().height() + 6;
        return QSize(count() ? sizeHintForColumn(0) + alto : 4 * alto, alto);
    }
};

TMyCheckBox* casilla(QWidget* padre, QLayout* layout, const char* nombre, const char* caption, const char* hint)
{
    auto* c = new TMyCheckBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->SetCaption(QString::fromUtf8(caption));
    c->setToolTip(QString::fromUtf8(hint));
    // Measured after the caption is set, so that the layout cannot squeeze the text.
    c->setMinimumWidth(c->sizeHint().width());
    layout->addWidget(c);
    return c;
}

} // namespace

TDiarioPresupuestos_Impreso_Opciones_Form::TDiarioPresupuestos_Impreso_Opciones_Form(
    const TOpcionesElementos& Opciones, QWidget* parent)
    : TForm(parent), FOpciones(Opciones)
{
    // A general name; AbreOpciones replaces it with the one of the printout after creating the
    // form.
    setObjectName(QStringLiteral("DiarioPresupuestos_Impreso_Opciones_Form"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    PanelBotones = BarraBotones(this, raiz, Button_Exit, Button_Save);

    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* v = new QVBoxLayout(datos);
    v->setContentsMargins(16, 12, 16, 16);
    LabQueElementos = new QLabel(QStringLiteral("Elementos"), datos);
    LabQueElementos->setObjectName(QStringLiteral("LabQueElementos"));
    v->addWidget(LabQueElementos);

    EdQueElementos = NuevaListaElementos(datos);
    v->addWidget(EdQueElementos);

    // Tests whether the optional holds a value, not the value itself: an option that is false
    // still gets its box, unticked. The same goes for the other options below.
    if (FOpciones.DesglosarOfertas)
        EdDesglosarOfertas = casilla(datos, v, "EdDesglosarOfertas", "Desglosar ofertas",
                                     "Marque si quiere que se desglosen los accesorios que vienen en ofertas por pack");
    // Both picture boxes depend on Imagenes alone, so the second one exists whenever the first
    // does.
    if (FOpciones.Imagenes) {
        auto* fila2 = new QHBoxLayout();
        v->addLayout(fila2);
        EdImagenes = casilla(datos, fila2, "EdImagenes", "Imágenes",
                             "Marque si quiere que se impriman las imágenes de los perfiles y accesorios");
        EdImagenesSoloPer = casilla(datos, fila2, "EdImagenesSoloPer", "Solo perfiles",
                                    "Marque si quiere que se impriman solo las imágenes de los perfiles");
        fila2->addStretch(1);
        EdImagenes->SetOnClick([this] { EdImagenes_OnClick(); });
    }
    if (FOpciones.SoloTotales)
        EdSoloTotales = casilla(datos, v, "EdSoloTotales", "Solo totales",
                                "Marque si quiere que salgan solo los totales, es decir sin lineas");
    if (FOpciones.LineaXPagina)
        EdLineaXPagina = casilla(datos, v, "EdLineaXPagina", "Linea x página",
                                 "Marque si quiere que cada linea del presupuesto empiece en una página nueva");
    // Makes a labelled combo in a row of its own and stores both pointers in the members passed by
    // reference. The label's name comes from the combo's: "EdLinea" loses its first two letters
    // and becomes "LabLinea".
    auto combo = [&](const char* etiqueta, const char* nombre, QLabel*& lab, TMyComboBox*& ed, const QStringList& items,
                     const char* hint) {
        auto* fila = new QHBoxLayout();
        v->addLayout(fila);
        lab = new QLabel(QString::fromUtf8(etiqueta), datos);
        lab->setObjectName(QStringLiteral("Lab") + QLatin1String(nombre).mid(2));
        fila->addWidget(lab);
        ed = new TMyComboBox(datos);
        ed->setObjectName(QLatin1String(nombre));
        ed->addItems(items);
        ed->setToolTip(QString::fromUtf8(hint));
        lab->setBuddy(ed);
        fila->addWidget(ed, 1);
    };
    if (FOpciones.Linea)
        combo("Linea", "EdLinea", LabLinea, EdLinea, ItemsLinea(FOpciones.Lineas),
              "Elija la linea del presupuesto que quiere imprimir, o todas");
    if (FOpciones.Cotas) {
        QStringList items;
        for (const char* i : ItemsCotas())
            items << QString::fromUtf8(i);
        combo("Cotas", "EdCotas", LabCotas, EdCotas, items, "Elija cuántas cotas quiere en los dibujos");
    }
    // Only when both are offered; a single combo has nothing to line up with.
    if (LabLinea && LabCotas) {
        // The two combos' labels as wide as the wider one.
        const int ancho = std::max(LabLinea->sizeHint().width(), LabCotas->sizeHint().width());
        LabLinea->setMinimumWidth(ancho);
        LabCotas->setMinimumWidth(ancho);
    }
    // Takes the spare height, so the controls stay together at the top.
    v->addStretch(1);
    raiz->addWidget(datos, 1);
}

void TDiarioPresupuestos_Impreso_Opciones_Form::Form_OnShow()
{
    setWindowTitle(FCaption);
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    Button_Save->setToolTip(QStringLiteral("Pulse para aceptar las opciones (<Intro>)"));
    Button_Exit->setToolTip(QStringLiteral("Pulse para salir sin cambiar nada (<Esc>)"));
    // The items of the set's members; the boxes without firing their events.
    const std::array<bool, 6> s = SeleccionDeElementos(FOpciones.QueElementos);
    for (int i = 0; i < EdQueElementos->count(); ++i)
        EdQueElementos->item(i)->setSelected(s[size_t(i)]);
    if (EdDesglosarOfertas)
        EdDesglosarOfertas->SetChecked(FOpciones.DesglosarOfertas.value_or(false));
    if (EdImagenes) {
        EdImagenes->SetChecked(FOpciones.Imagenes.value_or(false));
        EdImagenesSoloPer->SetChecked(FOpciones.ImagenesSoloPer.value_or(false));
        // Called by hand, since setting the box does not fire its event and "Solo perfiles" would
        // otherwise keep its initial visibility.
        EdImagenes_OnClick();
    }
    if (EdSoloTotales)
        EdSoloTotales->SetChecked(FOpciones.SoloTotales.value_or(false));
    if (EdLineaXPagina)
        EdLineaXPagina->SetChecked(FOpciones.LineaXPagina.value_or(false));
    // Without a value the combo stands on < Todas >; a line missing from the list leaves it with
    // no choice.
    if (EdLinea)
        EdLinea->SetItemIndex(IndiceDeLinea(FOpciones.Lineas, FOpciones.Linea.value_or(-1)));
    if (EdCotas)
        EdCotas->SetItemIndex(int(FOpciones.Cotas.value_or(deqc_Pocas)));
    // The bar's height is taken once its buttons have their style, then the form is fitted to its
    // contents, and only that final size is scaled and placed.
    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdQueElementos, Button_Exit});
}

void TDiarioPresupuestos_Impreso_Opciones_Form::EdImagenes_OnClick()
{
    // The box is hidden, not unticked, so its mark comes back when the pictures are ticked again.
    // Form_OnHide tells LeeCasilla whether it was hidden.
    if (EdImagenesSoloPer)
        EdImagenesSoloPer->setVisible(SoloPerVisible(EdImagenes->Checked()));
}

std::array<bool, 6> TDiarioPresupuestos_Impreso_Opciones_Form::seleccion() const
{
    std::array<bool, 6> s{};
    // The second limit keeps the index inside the array of six, however many items the list has.
    for (int i = 0; i < EdQueElementos->count() && i < 6; ++i)
        s[size_t(i)] = EdQueElementos->item(i)->isSelected();
    return s;
}

bool TDiarioPresupuestos_Impreso_Opciones_Form::Form_OnCloseQuery(int modalResult)
{
    // Leaving without OK is never questioned, even with an incomplete choice.
    if (modalResult != mrOk)
        return true;
    // A combo that was not created gives an empty optional, which Rechazo skips. So trLinea and
    // trCotas come only with an existing combo, and control is null just when there is nothing to
    // refuse.
    auto indice = [](const TMyComboBox* c) { return c ? std::optional<int>(c->ItemIndex()) : std::nullopt; };
    const TRechazo r = Rechazo(ElementosDeSeleccion(seleccion()), indice(EdLinea), indice(EdCotas));
    QWidget* control = r == trElementos ? static_cast<QWidget*>(EdQueElementos)
                       : r == trLinea   ? static_cast<QWidget*>(EdLinea)
                       : r == trCotas   ? static_cast<QWidget*>(EdCotas)
                                        : nullptr;
    if (!control)
        return true;
    return Guard::run([&] { General::Control_Refuse(control, TextoRechazo(r)); });
}

void TDiarioPresupuestos_Impreso_Opciones_Form::Form_OnHide()
{
    // On any other way out FOpciones keeps the values the dialog was opened with.
    if (ModalResult() != mrOk)
        return;
    FOpciones.QueElementos = ElementosDeSeleccion(seleccion());
    // Uses isHidden, not isVisible: the latter is false for every child once the dialog itself is
    // hidden, while isHidden is true just for a box hidden on its own. A box that was not created
    // leaves its option as it was.
    auto lee = [](TMyCheckBox* c, std::optional<bool>& v) {
        if (c)
            v = LeeCasilla(!c->isHidden(), c->Checked());
    };
    lee(EdDesglosarOfertas, FOpciones.DesglosarOfertas);
    lee(EdImagenes, FOpciones.Imagenes);
    lee(EdImagenesSoloPer, FOpciones.ImagenesSoloPer);
    lee(EdSoloTotales, FOpciones.SoloTotales);
    lee(EdLineaXPagina, FOpciones.LineaXPagina);
    if (EdLinea)
        FOpciones.Linea = LineaDeIndice(FOpciones.Lineas, EdLinea->ItemIndex());
    // The cast needs a valid index; Form_OnCloseQuery has already refused OK with no choice in
    // this combo.
    if (EdCotas)
        FOpciones.Cotas = TDatosEstructura_QueCotas(EdCotas->ItemIndex());
}

namespace DiarioPresupuestos_Impreso_Interno {

// Puts the button bar at the end of Raiz, so it must be called before the rest of the contents to
// stand at the top. The two buttons go back through the references and belong to the panel, which
// belongs to Dialogo.
TMyPanel* BarraBotones(QWidget* Dialogo, QVBoxLayout* Raiz, TMyButton*& Exit, TMyButton*& Save)
{
    auto* panel = new TMyPanel(Dialogo);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    auto* botones = new QHBoxLayout(panel);
    Exit = new TMyButton(panel);
    Exit->setObjectName(QStringLiteral("Button_Exit"));
    botones->addWidget(Exit);
    Save = new TMyButton(panel);
    Save->setObjectName(QStringLiteral("Button_Save"));
    botones->addWidget(Save);
    // Keeps both buttons at the left, at their own width.
    botones->addStretch(1);
    Raiz->addWidget(panel);
    return panel;
}

QListWidget* NuevaListaElementos(QWidget* Padre)
{
    auto* lista = new TListaElementos(Padre);
    lista->setObjectName(QStringLiteral("EdQueElementos"));
    // A plain list box: Enter and Esc press the dialog's buttons.
    FormRuntime::SetWantsDialogKeys(lista, false);
    // Added in the order of ItemsElementos, with nothing selected; the caller marks the items, as
    // Form_OnShow does by position.
    for (const char* item : ItemsElementos())
        lista->addItem(QString::fromUtf8(item));
    return lista;
}

} // namespace DiarioPresupuestos_Impreso_Interno

} // namespace talvex
