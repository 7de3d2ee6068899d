/*
 * Holds the options dialog of the supplier order and the small rules that turn its list rows into
 * parameter values and back. The constructor copies the parameters and builds the controls;
 * Form_OnShow fills them from FParametros, Form_OnCloseQuery checks them on acceptance, and
 * Form_OnHide writes them back into FParametros. That copy is the state the three share, and it
 * stays as it was unless the dialog ends with mrOk. The supplier codes and names are parallel
 * lists, shown under a first row that stands for all suppliers, so a row number is one more than
 * the index of its code.
 */
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Opciones.h"

#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Opciones.h"

#include "controls/General_Controls.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/general/General_Arrays.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Ajustes.h"

#include <QFormLayout>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

// The position of each text is the numeric value of its trim mode: Form_OnShow selects the row
// with int(p.DespunteModo) and Form_OnHide casts the row back. Reordering these texts without the
// enumeration would save another mode than the one chosen.
const std::array<const char*, 3>& ItemsDespunte()
{
    static const std::array<const char*, 3> k = {
        "Metros usados (ajustando a la barra)",
        "Metros usados mas porcentaje despunte (ajustando a la barra)",
        "La optimización calculada por el programa",
    };
    return k;
}

int IndiceProveedor(const QStringList& Codigos, const QString& SoloProveedor)
{
    if (General::Str_IsBlank(SoloProveedor))
        return 0;
    // With codes A and B, B is at index 1 and gives row 2. A code that is not found, index -1,
    // gives row 0, the same as a blank one.
    return General::StrArray_IndexOf(Codigos, SoloProveedor) + 1;
}

// Adds the saved supplier at the end when the document does not have it. Without this
// IndiceProveedor would fall to row 0, and accepting the dialog untouched would change the order
// to all suppliers. Document A, B with C saved gives A, B, C, and C is selected at row 3.
QStringList ProveedoresDelDialogo(const QStringList& Documento, const QString& SoloProveedor)
{
    if (General::Str_IsBlank(SoloProveedor) || General::StrArray_IndexOf(Documento, SoloProveedor) >= 0)
        return Documento;
    return Documento + QStringList{SoloProveedor};
}

// The inverse of IndiceProveedor: row 2 gives Codigos[1]. Row 0, a negative row and one past the
// end give the empty code, which IndiceProveedor reads as all suppliers.
QString ProveedorDeIndice(const QStringList& Codigos, int Indice)
{
    return Indice >= 1 && Indice <= Codigos.size() ? Codigos[Indice - 1] : QString();
}

bool PtjVisible(TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte Modo)
{
    return Modo == dpippd_MetrosMasPtje;
}

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor

namespace talvex {

using namespace DiarioPresupuestos_Impreso_PedidoProveedor;
using Datos::TDatosEstructura_QueElementos;
namespace Interno = DiarioPresupuestos_Impreso_Interno;

namespace {

// A panel with its bold title over its controls.
QFormLayout* panel(QWidget* padre, QVBoxLayout* raiz, QWidget*& Panel, const char* nombre, const char* titulo)
{
    // Panel is an output: the caller's member is set here, so its value can be used as a parent
    // only after this call. The returned form is where the caller adds its rows.
    Panel = new QWidget(padre);
    Panel->setObjectName(QLatin1String(nombre));
    auto* v = new QVBoxLayout(Panel);
    v->setContentsMargins(16, 8, 16, 8);
    auto* t = new QLabel(QString::fromUtf8(titulo), Panel);
    t->setObjectName(QLatin1String(nombre) + QStringLiteral("_Titulo"));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    v->addWidget(t);
    auto* form = new QFormLayout();
    // Fields keep their own width instead of stretching to the width of the panel.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    v->addLayout(form);
    raiz->addWidget(Panel);
    return form;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const char* texto)
{
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

TMyCheckBox* casilla(QWidget* padre, const char* nombre, const char* caption)
{
    auto* c = new TMyCheckBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->SetCaption(QString::fromUtf8(caption));
    // The caption has to be set before this, since the size hint is measured with it; the layout
    // then cannot squeeze the box below its text.
    c->setMinimumWidth(c->sizeHint().width());
    return c;
}

QLineEdit* edit(QWidget* padre, const char* nombre, int ancho, int longitud)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setFixedWidth(ancho);
    // A length of 0 leaves the limit of QLineEdit as it is, for boxes whose value is checked on
    // acceptance instead.
    if (longitud > 0)
        e->setMaxLength(longitud);
    return e;
}

void hint(QWidget* w, const char* texto)
{
    // The setting is read at the time of the call, so a change in it shows the next time the form
    // is filled. An empty text leaves the control without a tooltip.
    w->setToolTip(Global::Glo_MostrarHints ? QString::fromUtf8(texto) : QString());
}

} // namespace

// Codigos and Nombres must have the same length and order: the names fill the rows and the chosen
// row is looked up in the codes.
TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form::TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form(
    const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& Parametros, const QStringList& Codigos,
    const QStringList& Nombres, QWidget* parent)
    : TForm(parent), FParametros(Parametros), FListaProveedoresCod(Codigos), FListaProveedoresNom(Nombres)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Impreso_PedidoProveedor_Form"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    PanelBotones = Interno::BarraBotones(this, raiz, Button_Exit, Button_Save);

    QFormLayout* que = panel(this, raiz, PanelQueImprimirYComo, "PanelQueImprimirYComo", "Que imprimir y como");
    QWidget* p1 = PanelQueImprimirYComo;
    EdQueElementos = Interno::NuevaListaElementos(p1);
    que->addRow(etiqueta(p1, "LabQueElementos", "Elementos"), EdQueElementos);
    EdProveedor = new QListWidget(p1);
    EdProveedor->setObjectName(QStringLiteral("EdProveedor"));
    EdProveedor->setSelectionMode(QAbstractItemView::SingleSelection);
    FormRuntime::SetWantsDialogKeys(EdProveedor, false);
    EdProveedor->setMinimumWidth(360);
    // Room for six rows of text height plus 4, and 4 more for the list: a font 16 high gives 6 *
    // 20 + 4 = 124. Further suppliers are reached by scrolling.
    EdProveedor->setFixedHeight(6 * (EdProveedor->fontMetrics().height() + 4) + 4);
    que->addRow(etiqueta(p1, "LabProveedor", "Proveedores"), EdProveedor);
    EdValorado = casilla(p1, "EdValorado", "Valorado");
    // The empty label keeps the box in the field column, in line with the other controls.
    que->addRow(etiqueta(p1, "LabValorado", ""), EdValorado);
    EdDespunteModo = new TMyComboBox(p1);
    EdDespunteModo->setObjectName(QStringLiteral("EdDespunteModo"));
    for (const char* item : ItemsDespunte())
        EdDespunteModo->addItem(QString::fromUtf8(item));
    que->addRow(etiqueta(p1, "LabDespunteModo", "Redondeo perfiles"), EdDespunteModo);
    LabDespuntePtje = etiqueta(p1, "LabDespuntePtje", "%");
    // A number box takes what is typed whole: out of range, the save refuses it.
    EdDespuntePtje = edit(p1, "EdDespuntePtje", 80, 0);
    que->addRow(LabDespuntePtje, EdDespuntePtje);

    QFormLayout* opciones = panel(this, raiz, PanelOpciones, "PanelOpciones", "Opciones");
    QWidget* p2 = PanelOpciones;
    EdOfertas = casilla(p2, "EdOfertas", "Ofertas accesorios");
    opciones->addRow(etiqueta(p2, "LabOfertas", ""), EdOfertas);
    EdPedido = edit(p2, "EdPedido", 200, 20);
    opciones->addRow(etiqueta(p2, "LabPedido", "Pedido nº"), EdPedido);
    EdFecha = edit(p2, "EdFecha", 100, 10);
    opciones->addRow(etiqueta(p2, "LabFecha", "Fecha"), EdFecha);
    EdObservaciones = edit(p2, "EdObservaciones", 480, 80);
    opciones->addRow(etiqueta(p2, "LabObservaciones", "Observaciones"), EdObservaciones);
    raiz->addStretch(1);
    // One column of labels for both panels.
    int ancho = 0;
    // The widest label has to be known over both forms before any is set, hence two passes: with
    // widest labels of 90 and 70, both columns become 90 wide.
    for (QFormLayout* f : {que, opciones})
        for (int i = 0; i < f->rowCount(); ++i)
            if (QLayoutItem* e = f->itemAt(i, QFormLayout::LabelRole); e && e->widget())
                ancho = std::max(ancho, e->widget()->sizeHint().width());
    for (QFormLayout* f : {que, opciones})
        for (int i = 0; i < f->rowCount(); ++i)
            if (QLayoutItem* e = f->itemAt(i, QFormLayout::LabelRole); e && e->widget())
                e->widget()->setMinimumWidth(ancho);
}

void TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form::Form_OnShow()
{
    setWindowTitle(QString::fromUtf8("Opciones de impresión (pedido a proveedor)"));
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    hint(EdQueElementos, "Seleccione que tipos de elementos quiere imprimir");
    hint(EdProveedor, "Puede seleccionar que salgan los de todos los proveedores, o seleccionar solo uno en concreto");
    hint(EdValorado, "Marque si quiere que salga valorado");
    hint(EdDespunteModo, "Seleccione si quiere redondear a barras los perfiles a pedir");
    hint(EdDespuntePtje, "Es el porcentaje que incrementamos a los perfiles extrictamente necesarios, antes de "
                         "redondear a barras");
    hint(EdOfertas, "Marque si quiere que se pidan los packs en oferta, en vez de los componentes");
    hint(EdPedido, "Es el número de pedido que quiere asignar en el impreso, para poder identificarlo");
    hint(EdFecha, "Es la fecha que saldrá impresa");
    hint(EdObservaciones, "Son unas observaciones que puede sacar en el impreso");
    hint(Button_Save, "Pulse para guardar los cambios (<Intro>)");
    hint(Button_Exit, "Pulse para salir sin guardar los cambios (<Esc>)");

    // The document's suppliers after "<Todos>".
    EdProveedor->clear();
    // This row has no entry in FListaProveedoresCod, which is why the row helpers add and take
    // one. The rows must be in place before the supplier is selected below.
    EdProveedor->addItem(QStringLiteral("<Todos>"));
    for (const QString& n : FListaProveedoresNom)
        EdProveedor->addItem(n);

    const TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& p = FParametros;
    const std::array<bool, 6> s = Interno::SeleccionDeElementos(p.QueElementos);
    // Rows and positions of s correspond one to one, so the list must not have more than the six
    // rows s can answer for.
    for (int i = 0; i < EdQueElementos->count(); ++i)
        EdQueElementos->item(i)->setSelected(s[size_t(i)]);
    General::ControlDeValor_ItemIndex(EdProveedor, IndiceProveedor(FListaProveedoresCod, p.SoloProveedor));
    General::ControlDeValor_Boolean(EdValorado, p.Valorado);
    General::ControlDeValor_ItemIndex(EdDespunteModo, int(p.DespunteModo));
    General::ControlDeValor_Double(EdDespuntePtje, -1, p.DespuntePtje, 0);
    General::ControlDeValor_Boolean(EdOfertas, p.Ofertas);
    General::ControlDeValor_String(EdPedido, p.Pedido);
    General::ControlDeValor_Date(EdFecha, p.Fecha, 0);
    General::ControlDeValor_String(EdObservaciones, p.Observaciones);
    // Shown by the mode saved: choosing another mode does not show or hide it.
    const bool ptj = PtjVisible(p.DespunteModo);
    // Hiding takes the box only out of sight: Form_OnCloseQuery still checks its value and
    // Form_OnHide still stores it, whatever the mode.
    LabDespuntePtje->setVisible(ptj);
    EdDespuntePtje->setVisible(ptj);

    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    // The size is taken once styles, texts and visibility are settled, and before the form is
    // scaled and placed.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdQueElementos, Button_Exit});
}

// Reads the list in the row order Form_OnShow selects it in; positions without a row stay false.
std::array<bool, 6> TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form::seleccion() const
{
    std::array<bool, 6> s{};
    for (int i = 0; i < EdQueElementos->count() && i < 6; ++i)
        s[size_t(i)] = EdQueElementos->item(i)->isSelected();
    return s;
}

bool TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form::Form_OnCloseQuery(int modalResult)
{
    // Leaving without saving skips the checks, so a wrong entry never keeps the user in the
    // dialog.
    if (modalResult != mrOk)
        return true;
    // Each failing check takes the focus to its control, saying why.
    try {
        // The checks run in this order and the first to fail throws EAbort, which skips the rest
        // and keeps the form open. Other exceptions are not caught here.
        General::Control_RefuseIf(EdQueElementos, !Interno::PuedeAceptar(Interno::ElementosDeSeleccion(seleccion())),
                                  Interno::TextoRechazo(Interno::trElementos));
        General::ControlAbortSiNo_ItemIndex(EdProveedor);
        General::ControlAbortSiNo_ItemIndex(EdDespunteModo);
        General::ControlAbortSiNo_Date(EdFecha, true);
        General::ControlAbortSiNo_Double(EdDespuntePtje, true, 0, kPtjMaximo);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

// Works on values that Form_OnCloseQuery has already accepted. Parameters without a control here
// keep the values they came with.
void TDiarioPresupuestos_Impreso_PedidoProveedor_Opciones_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros& p = FParametros;
    p.QueElementos = Interno::ElementosDeSeleccion(seleccion());
    int indice = 0;
    General::ControlAValor_ItemIndex(EdProveedor, indice, 0);
    // The row becomes a code again: row 0 stores an empty SoloProveedor, which means all
    // suppliers.
    p.SoloProveedor = ProveedorDeIndice(FListaProveedoresCod, indice);
    General::ControlAValor_Boolean(EdValorado, p.Valorado);
    General::ControlAValor_Boolean(EdOfertas, p.Ofertas);
    int modo = 0;
    General::ControlAValor_ItemIndex(EdDespunteModo, modo, 0);
    // The row is held within the three modes before the cast, so -1 becomes 0 and no value outside
    // 0 to 2 is stored.
    p.DespunteModo = TDiarioPresupuestos_Impreso_PedidoProveedor_Despunte(std::clamp(modo, 0, 2));
    General::ControlAValor_Double(EdDespuntePtje, p.DespuntePtje, -1, 0);
    General::ControlAValor_String(EdPedido, p.Pedido);
    General::ControlAValor_Date(EdFecha, p.Fecha, 0);
    General::ControlAValor_String(EdObservaciones, p.Observaciones);
}

} // namespace talvex
