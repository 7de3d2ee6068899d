/*
 * Builds and fills the read-only dialogs that show one cut-list item of a structure: a profile, an
 * accessory, a shutter box, a panel or a glass. An Abrir function checks its pointers and, for
 * panels and glasses, the item's kind; desAbre then creates the form, sets FEstructura and FItem
 * and shows it modally. The constructors only lay out sections and rows and name the controls. The
 * values come later, in Form_OnShow, which settles FCostes, shows or hides the cost sections and
 * calls the derived Muestra. Muestra reaches the controls by name, so the names given to Fila and
 * those used in Muestra must match. The cost figures and formula texts come from ReglasDes.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece.h"

#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/enums/Enums_Profiles.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Despiece.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Despiece_Reglas.h"
#include "structure_editor/contents/EstructuraEditor_Calculados.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace ReglasDes = DiarioPresupuestos_Edit_LineaEstructura_Despiece;
using namespace EstructuraEditor;

namespace {

// The right to see costs.
constexpr int kDesPermisoCostes = 7;

// Turns a lookup that answers through an out parameter into one that returns the name, so that it
// can be used inside a call. The name starts empty: a lookup that leaves it untouched gives an
// empty text.
QString desNombre(void (*Busca)(const QString&, QString&), const QString& Codigo)
{
    QString n;
    Busca(Codigo, n);
    return n;
}

} // namespace

// ---------------------------------------------------------------- common frame

TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
    const QString& Nombre, const QString& Caption, QWidget* parent)
    : TForm(parent)
{
    setObjectName(Nombre);
    setWindowTitle(Caption);
    auto* todo = new QVBoxLayout(this);
    // The sections get a layout of their own, nested above the stretch and the button panel. The
    // derived constructors run after this one and add to FLayout, so their sections still land
    // above the button.
    FLayout = new QVBoxLayout;
    todo->addLayout(FLayout);
    // Takes the spare height, which would otherwise spread the sections apart or stretch them.
    todo->addStretch(1);
    auto* panel = new TMyPanel(this);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    auto* fila = new QHBoxLayout(panel);
    fila->addStretch(1);
    Button_Exit = new TMyButton(panel);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    fila->addWidget(Button_Exit);
    todo->addWidget(panel);
    General::MyStyle_LoadPanel(panel);
    General::MyStyle_LoadButton_Exit(Button_Exit, true);
    // The dialog has nothing to accept, so its single button serves as both the cancel and the
    // default one, and its result is mrCancel.
    Button_Exit->SetModalResult(mrCancel);
    Button_Exit->SetCancel(true);
    Button_Exit->SetDefault(true);
    // Taken after the styles are loaded, so that the hint measures the styled button; the panel
    // then cannot be squeezed below it.
    panel->setMinimumHeight(panel->sizeHint().height());
}

TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::~TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form() =
    default;

// Appends a titled group with an empty grid to FLayout. Sections appear in the order of these
// calls, and the box belongs to the form.
QGroupBox* TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Seccion(const char* Nombre, const QString& Titulo,
                                                                           bool Costes)
{
    auto* s = new QGroupBox(Titulo, this);
    s->setObjectName(QLatin1String(Nombre));
    // A dynamic property instead of a list of sections: Form_OnShow reads it back to find the
    // boxes that depend on the right to see costs.
    s->setProperty("costes", Costes);
    auto* g = new QGridLayout(s);
    // Column 0 holds the caption and columns 1 to 3 the fields; column 4 takes the spare width, so
    // that short fields stay packed to the left.
    g->setColumnStretch(4, 1);
    FLayout->addWidget(s);
    return s;
}

// Appends one row to a section: its caption in column 0, then the controls from column 1 on. A
// name or formula cell takes all the columns that are left, so it must be the last of its row. For
// {"EdCodigo", cCodigo}, {"PanCodigo", cNombre} the code sits in column 1 and the name starts at
// column 2 with a span of 5 - 2 = 3, covering columns 2, 3 and 4.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Fila(QGroupBox* S, const char* Texto,
                                                                  std::initializer_list<TControl> Controles)
{
    // The cast is unchecked: S must be a box made by Seccion, which gives it a grid.
    auto* g = static_cast<QGridLayout*>(S->layout());
    // An empty QGridLayout already counts one row, so the first caption goes to row 1 and row 0
    // stays unused; each later call takes the next row.
    const int f = g->rowCount();
    // The captions hold accents and signs such as "m²", hence UTF-8; the object names are plain
    // ASCII and go through QLatin1String.
    g->addWidget(Etiqueta(S, QString(), QString::fromUtf8(Texto)), f, 0);
    int col = 1;
    for (const TControl& c : Controles) {
        const QString n = QLatin1String(c.Nombre);
        QWidget* w = nullptr;
        int span = 1;
        switch (c.Celda) {
        case cEdit: w = EditNumero(S, n, QString(), 14); break;
        case cCodigo: w = EditCodigo(S, n, QString(), 15); break;
        case cNombre:
        case cFormula:
            w = PanelNombre(S, n);
            // A formula needs more room than a name, so its minimum is 320 against 220.
            w->setMinimumWidth(c.Celda == cFormula ? 320 : 220);
            span = 5 - col;
            break;
        case cCheck: {
            auto* k = new TMyCheckBox(S);
            k->setObjectName(n);
            w = k;
            break;
        }
        }
        // The edits and check boxes could take input, so they are locked here; the name and
        // formula panels are left as PanelNombre makes them.
        if (c.Celda != cNombre && c.Celda != cFormula)
            SoloLectura(w);
        // With an alignment the widget keeps its own size instead of being stretched over the
        // cells it spans.
        g->addWidget(w, f, col, 1, span, Qt::AlignLeft);
        col += span;
    }
}

// Searches the whole form, also inside the section boxes, so a name must be unique in the form and
// not just in its section. An unknown name gives a null pointer, which Si and Formula dereference:
// they must be called with names that Fila has created.
QWidget* TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Control(const char* Nombre) const
{
    return findChild<QWidget*>(QLatin1String(Nombre));
}

// Serves edits and labels alike, so that the callers need not know which one a cell became. A name
// that is missing, or that belongs to another kind of widget, is ignored.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Texto(const char* Nombre, const QString& Valor)
{
    QWidget* w = Control(Nombre);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(Valor);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Valor);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Numero(const char* Nombre, double Valor)
{
    General::ControlDeValor_Double(Control(Nombre), 3, Valor, 0);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Entero(const char* Nombre, long long Valor)
{
    General::ControlDeValor_Integer(Control(Nombre), Valor, 0, true);
}

// The cast is unchecked, so the name must be that of a cCheck cell.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Si(const char* Nombre, bool Valor)
{
    static_cast<TMyCheckBox*>(Control(Nombre))->SetChecked(Valor);
}

// Writes the formula and hides its panel when there is none, so that no blank box stays beside the
// figure. SeccionVisible is the visibility of the section around it: the panel must not be asked
// to show when its section is hidden.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Formula(const char* Nombre, const QString& Valor,
                                                                     bool SeccionVisible)
{
    Texto(Nombre, Valor);
    Control(Nombre)->setVisible(SeccionVisible && !Valor.isEmpty());
}

// The closing section shared by the five dialogs; its names are the ones MuestraFinal fills, so
// the two change together. It is marked as a cost section as a whole, which means that the
// supplier, the regrouping and the units disappear along with the costs.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::SeccionFinal(const char* Nombre)
{
    QGroupBox* s = Seccion(Nombre, QStringLiteral("- Final -"), true);
    Fila(s, "Proveedor", {{"EdProveedor", cCodigo}, {"PanProveedor", cNombre}});
    Fila(s, "Reagrupam.", {{"EdReagrupa", cCodigo}, {"PanReagrupa", cNombre}});
    Fila(s, "Coste/ud.", {{"EdCosteUd", cEdit}, {"PanFin_CosteUd", cFormula}});
    Fila(s, "Unidades", {{"EdUnidades", cEdit}});
    Fila(s, "Coste total.", {{"EdCosteTotal", cEdit}});
}

// Fills what SeccionFinal created. It reads FCostes, so it may run only once Form_OnShow has set
// it.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::MuestraFinal(const QString& Proveedor,
                                                                          const QString& Reagrupa, double Neto,
                                                                          const QString& FormulaNeto, double Unidades,
                                                                          bool UnidadesDecimales, double Total)
{
    Texto("EdProveedor", Proveedor);
    Texto("PanProveedor", desNombre(&Global::Proveedo_Nombre, Proveedor));
    Texto("EdReagrupa", Reagrupa);
    Texto("PanReagrupa", desNombre(&Global::Reagrupa_Nombre, Reagrupa));
    Numero("EdCosteUd", Neto);
    Formula("PanFin_CosteUd", FormulaNeto, FCostes);
    // The cast drops any fraction: 2.5 units would show as 2. A caller whose units may have
    // decimals must pass true, as the accessory dialog does.
    if (UnidadesDecimales)
        Numero("EdUnidades", Unidades);
    else
        Entero("EdUnidades", static_cast<long long>(Unidades));
    Numero("EdCosteTotal", Total);
}

// Shows a finish as its code and its looked-up name, and the subfinish as the bare text of the
// item, without a lookup. The three control names are parameters because the glass dialog uses it
// for the glazing bar, under other names.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::MuestraAcabado(const char* Edit, const char* Panel,
                                                                            const char* Sub, const QString& Acabado,
                                                                            const QString& Subacabado)
{
    Texto(Edit, Acabado);
    Texto(Panel, desNombre(&Global::Acabados_Nombre, Acabado));
    Texto(Sub, Subacabado);
}

// The order matters. FCostes comes first because Muestra passes it on to the formulas. The
// sections are switched before Muestra, which in the glass dialog overrides that choice for the
// glazing bar. The size is adjusted after both, so that hidden sections take no room, and the form
// is scaled and placed with that final size.
void TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form::Form_OnShow()
{
    // Replaces the caption given to the constructor, which is what the window has until it is
    // shown.
    setWindowTitle(Titulo());

    // Depends on the state of the structure's calculation and on the user's permission, both read
    // again at each showing. FEstructura is dereferenced here, so it must be set before the form
    // is shown.
    FCostes = ReglasDes::MuestraCostes(FEstructura->CalcPresupOk(), Global::Permiso(kDesPermisoCostes));
    // Boxes without the mark are left alone: the item's own data show whatever the user's rights.
    for (QGroupBox* s : findChildren<QGroupBox*>())
        if (s->property("costes").toBool())
            s->setVisible(FCostes);
    Muestra();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(Button_Exit);
}

// ---------------------------------------------------------------- profile

TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form::TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
          QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form"),
          QStringLiteral("Despiece de perfil"), parent)
{
    // The item's own data, not marked as costs; the two sections after it are the ones Form_OnShow
    // can hide.
    QGroupBox* d = Seccion("PanDatos", QStringLiteral("- Perfil -"), false);
    Fila(d, "Perfil", {{"EdCodigo", cCodigo}, {"PanCodigo", cNombre}});
    Fila(d, "Medida (mm.)", {{"EdMedida", cEdit}});
    Fila(d, "Tipo acabado", {{"EdTipoAcabado", cCodigo}});
    // Two codes share the row, the left cut in column 1 and the right one in column 2.
    Fila(d, "Cortes izq. y der.", {{"EdCorteI", cCodigo}, {"EdCorteD", cCodigo}});
    Fila(d, "Precerco", {{"EdEsPrecerco", cCheck}});
    QGroupBox* c = Seccion("PanCoste", QStringLiteral("- Coste -"), true);
    Fila(c, "Acabado", {{"EdAcabado", cCodigo}, {"PanAcabado", cNombre}});
    // No caption: the subfinish reads as a second line of the finish above it.
    Fila(c, "", {{"EdSubacabado", cCodigo}});
    Fila(c, "Coste/m", {{"EdCosteM", cEdit}});
    Fila(c, "Medida (m)", {{"EdMedidaM", cEdit}});
    Fila(c, "= Coste/ud.", {{"EdCosteBruto", cEdit}, {"PanCosteBruto", cFormula}});
    SeccionFinal("PanFin");
}

QString TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form::Titulo() const
{
    return QStringLiteral("Mostrando datos de despiece de un perfil");
}

void TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form::Muestra()
{
    const TEstructuraDesPerfil& l = *FItem;
    Texto("EdCodigo", l.Codigo);
    // This lookup returns the name itself, so it does not go through desNombre.
    Texto("PanCodigo", Global::Perfil_Nombre(l.Codigo));
    Entero("EdMedida", l.Medida);
    // The finish kinds by name (the enumeration's text of the first is a placeholder).
    static const char* const kTiposAcabado[] = {"", "Normal", "Interno", "Externo", "Madera"};
    const int tipo = int(l.TipoAcabado);
    // A value outside the table gives an empty text instead of a read past its end. The limit 5 is
    // the table's length: a new kind needs its name there and the limit raised. For example 2
    // gives "Interno", while 0 and 7 both give nothing.
    Texto("EdTipoAcabado", QLatin1String(tipo >= 0 && tipo < 5 ? kTiposAcabado[tipo] : ""));
    Texto("EdCorteI", Datos::DatosPerfil_Corte_Texto(l.CorteI, 0));
    Texto("EdCorteD", Datos::DatosPerfil_Corte_Texto(l.CorteD, 0));
    Si("EdEsPrecerco", l.EsPrecerco);
    const ReglasDes::TCosteLinea c = ReglasDes::CostePerfil(l);
    MuestraAcabado("EdAcabado", "PanAcabado", "EdSubacabado", l.Presup_Acabado, l.Presup_Subacabado);
    Numero("EdCosteM", l.Presup_ProvCoste);
    // The same length as EdMedida, in metres to go with the cost per metre: 1250 mm shows as 1.25.
    // The divisor is a double so that the fraction survives.
    Numero("EdMedidaM", l.Medida / 1000.0);
    Numero("EdCosteBruto", c.Bruto);
    Formula("PanCosteBruto", c.FormulaBruto, FCostes);
    // The unit cost shown at the end is the net one, with its own formula; the gross one stays in
    // the section above.
    MuestraFinal(l.Presup_Proveedor, l.Presup_Reagrupa, c.Neto, c.FormulaNeto, l.Cantidad, false, c.Total);
}

// ---------------------------------------------------------------- accessory

TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form::TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
          QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form"),
          QStringLiteral("Despiece de accesorio"), parent)
{
    QGroupBox* d = Seccion("PanDatos", QStringLiteral("- Accesorio -"), false);
    Fila(d, "Accesorio", {{"EdCodigo", cCodigo}, {"PanCodigo", cNombre}});
    Fila(d, "Microventilación", {{"EdEsMicroventilacion", cCheck}});
    Fila(d, "Precerco", {{"EdEsPrecerco", cCheck}});
    // There is no cost per measure and no gross cost here, only the finish; the cost of a unit
    // appears in the closing section.
    QGroupBox* c = Seccion("PanCoste", QStringLiteral("- Coste -"), true);
    Fila(c, "Acabado", {{"EdAcabado", cCodigo}, {"PanAcabado", cNombre}});
    Fila(c, "", {{"EdSubacabado", cCodigo}});
    SeccionFinal("PanFin");
}

QString TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form::Titulo() const
{
    return QStringLiteral("Mostrando datos de despiece de un accesorio");
}

void TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form::Muestra()
{
    const TEstructuraDesAccesorio& l = *FItem;
    Texto("EdCodigo", l.Codigo);
    Texto("PanCodigo", desNombre(&Global::Accesori_Nombre, l.Codigo));
    Si("EdEsMicroventilacion", l.EsMicroventilacion);
    Si("EdEsPrecerco", l.EsPrecerco);
    MuestraAcabado("EdAcabado", "PanAcabado", "EdSubacabado", l.Presup_Acabado, l.Presup_Subacabado);
    const ReglasDes::TCosteLinea c = ReglasDes::CosteAccesorio(l);
    // True keeps the decimals of the units; the other four dialogs pass a quantity to be shown
    // whole.
    MuestraFinal(l.Presup_Proveedor, l.Presup_Reagrupa, c.Neto, c.FormulaNeto, l.Unidades, true, c.Total);
}

// ---------------------------------------------------------------- shutter box

TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form::TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
          QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form"),
          QStringLiteral("Despiece de cajón"), parent)
{
    QGroupBox* d = Seccion("PanDatos", QStringLiteral("- Cajón -"), false);
    Fila(d, "Cajón", {{"EdCodigo", cCodigo}, {"PanCodigo", cNombre}});
    Fila(d, "Ancho (mm.)", {{"EdAncho", cEdit}});
    Fila(d, "Alto (mm.)", {{"EdAlto", cEdit}});
    Fila(d, "Hueco anc. (mm.)", {{"EdHueAncho", cEdit}});
    Fila(d, "Hueco alt. (mm.)", {{"EdHueAlto", cEdit}});
    // The opening's area appears twice: here worked out from the opening's measures, and in the
    // cost section as the figure stored with the item.
    Fila(d, "Hueco (m²)", {{"EdHueM2", cEdit}});
    QGroupBox* c = Seccion("PanCoste", QStringLiteral("- Coste -"), true);
    Fila(c, "Hueco (m²)", {{"EdM2", cEdit}});
    Fila(c, "Coste/m²", {{"EdCosteM2", cEdit}});
    Fila(c, "= Coste/ud.", {{"EdCosteBruto", cEdit}, {"PanCosteBruto", cFormula}});
    SeccionFinal("PanFin");
}

QString TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form::Titulo() const
{
    return QStringLiteral("Mostrando datos de despiece de un cajón");
}

void TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form::Muestra()
{
    const TEstructuraDesCajon& l = *FItem;
    Texto("EdCodigo", l.Codigo);
    Texto("PanCodigo", desNombre(&Global::Cajones_Nombre, l.Codigo));
    Entero("EdAncho", l.Ancho);
    Entero("EdAlto", l.Alto);
    Entero("EdHueAncho", l.HueAncho);
    Entero("EdHueAlto", l.HueAlto);
    // Millimetres to square metres. The first division makes the whole product floating point:
    // 1200 by 200 goes 1.2, then 240, then 0.24.
    Numero("EdHueM2", l.HueAncho / 1000.0 * l.HueAlto / 1000.0);
    const ReglasDes::TCosteLinea c = ReglasDes::CosteCajon(l);
    // The stored area is shown as it is and not worked out again, so it can differ from EdHueM2
    // above.
    Numero("EdM2", l.Presup_M2);
    Numero("EdCosteM2", l.Presup_ProvCoste);
    Numero("EdCosteBruto", c.Bruto);
    Formula("PanCosteBruto", c.FormulaBruto, FCostes);
    MuestraFinal(l.Presup_Proveedor, l.Presup_Reagrupa, c.Neto, c.FormulaNeto, l.Cantidad, false, c.Total);
}

// ---------------------------------------------------------------- panel

TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form::TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
          QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form"),
          QStringLiteral("Despiece de panel"), parent)
{
    QGroupBox* d = Seccion("PanDatos", QStringLiteral("- Panel -"), false);
    Fila(d, "Panel", {{"EdCodigo", cCodigo}, {"PanCodigo", cNombre}});
    Fila(d, "Ancho (mm.)", {{"EdAncho", cEdit}});
    Fila(d, "Alto (mm.)", {{"EdAlto", cEdit}});
    Fila(d, "Superficie (m²)", {{"EdSuperficie", cEdit}});
    QGroupBox* c = Seccion("PanCoste", QStringLiteral("- Coste -"), true);
    // The measures of the cost section have controls of their own, apart from the millimetres
    // above, because they come from other fields of the item.
    Fila(c, "Ancho (m.)", {{"EdMH", cEdit}});
    Fila(c, "Alto (m.)", {{"EdMV", cEdit}});
    Fila(c, "Superficie (m²)", {{"EdM2", cEdit}});
    Fila(c, "Acabado", {{"EdAcabado", cCodigo}, {"PanAcabado", cNombre}});
    Fila(c, "", {{"EdSubacabado", cCodigo}});
    Fila(c, "Coste/m²", {{"EdCosteM2", cEdit}});
    Fila(c, "= Coste/ud.", {{"EdCosteBruto", cEdit}, {"PanCosteBruto", cFormula}});
    SeccionFinal("PanFin");
}

QString TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form::Titulo() const
{
    return QStringLiteral("Mostrando datos de despiece de un panel");
}

void TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form::Muestra()
{
    const TEstructuraDesPanel& l = *FItem;
    Texto("EdCodigo", l.PanelCodigo);
    Texto("PanCodigo", desNombre(&Global::Paneles_Nombre, l.PanelCodigo));
    Entero("EdAncho", l.PanelAncho);
    Entero("EdAlto", l.PanelAlto);
    // The plain area of the panel, from its measures in millimetres: 800 by 500 gives 0.4. EdM2
    // below shows the stored one that goes with the costs.
    Numero("EdSuperficie", l.PanelAncho / 1000.0 * l.PanelAlto / 1000.0);
    Numero("EdMH", l.Presup_Panel_MH);
    Numero("EdMV", l.Presup_Panel_MV);
    Numero("EdM2", l.Presup_Panel_M2);
    MuestraAcabado("EdAcabado", "PanAcabado", "EdSubacabado", l.Presup_Panel_Acabado, l.Presup_Panel_Subacabado);
    const ReglasDes::TCosteLinea c = ReglasDes::CostePanel(l);
    Numero("EdCosteM2", l.Presup_Panel_ProvCoste_M2);
    Numero("EdCosteBruto", c.Bruto);
    Formula("PanCosteBruto", c.FormulaBruto, FCostes);
    MuestraFinal(l.Presup_Proveedor, l.Presup_Reagrupa, c.Neto, c.FormulaNeto, l.Cantidad, false, c.Total);
}

// ---------------------------------------------------------------- glass

TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form::TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form(
    QWidget* parent)
    : TDiarioPresupuestos_Edit_LineaEstructura_Despiece_Form(
          QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form"),
          QStringLiteral("Despiece de vidrio"), parent)
{
    // The sections are kept in members, unlike in the other dialogs: they are rearranged below,
    // and Muestra switches those of the glazing bar.
    PanVidD = Seccion("PanVidD", QStringLiteral("- Vidrio -"), false);
    Fila(PanVidD, "Vidrio", {{"EdCodigo", cCodigo}, {"PanCodigo", cNombre}});
    Fila(PanVidD, "Ancho (mm.)", {{"EdAncho", cEdit}});
    Fila(PanVidD, "Alto (mm.)", {{"EdAlto", cEdit}});
    Fila(PanVidD, "Superficie (m²)", {{"EdSuperficie", cEdit}});
    Fila(PanVidD, "Perímetro (m.)", {{"EdPerimetro", cEdit}});
    PanVidC = Seccion("PanVidC", QStringLiteral("- Coste del vidrio -"), true);
    // These four are edits like the rest, in spite of the Pan prefix; Muestra fills them under
    // these same names.
    Fila(PanVidC, "Ancho (m.)", {{"PanVidC_MH", cEdit}});
    Fila(PanVidC, "Alto (m.)", {{"PanVidC_MV", cEdit}});
    Fila(PanVidC, "Superficie (m²)", {{"PanVidC_M2", cEdit}});
    Fila(PanVidC, "Perímetro (m.)", {{"PanVidC_P", cEdit}});
    // The glass has two rates, by area and by perimeter, each with its own formula; both lead to
    // the cost per unit below.
    Fila(PanVidC, "Coste/m²", {{"EdVidC_CosteM2", cEdit}, {"PanVidC_CosteM2", cFormula}});
    Fila(PanVidC, "Coste/m. perim.", {{"EdVidC_CosteMl", cEdit}, {"PanVidC_CosteMl", cFormula}});
    Fila(PanVidC, "= Coste/ud.", {{"EdVidC_CosteUd", cEdit}, {"PanVidC_CosteUd", cFormula}});
    PanBarD = Seccion("PanBarD", QStringLiteral("- Barrotillo -"), false);
    Fila(PanBarD, "Barrotillo", {{"EdBarroCodigo", cCodigo}, {"PanBarroCodigo", cNombre}});
    Fila(PanBarD, "Palos horiz.", {{"EdBarroHor", cEdit}});
    Fila(PanBarD, "Palos vert.", {{"EdBarroVer", cEdit}});
    Fila(PanBarD, "Longitud (m.)", {{"EdBarroLongitud", cEdit}});
    Fila(PanBarD, "Cruces", {{"EdBarroCruces", cEdit}});
    PanBarC = Seccion("PanBarC", QStringLiteral("- Coste del barrotillo -"), true);
    Fila(PanBarC, "Acabado", {{"EdBarroAcabado", cCodigo}, {"PanBarroAcabado", cNombre}});
    Fila(PanBarC, "", {{"EdBarroSubacabado", cCodigo}});
    Fila(PanBarC, "Longitud (m.)", {{"EdBarroMetros", cEdit}});
    Fila(PanBarC, "Cruces", {{"EdBarroCrucesC", cEdit}});
    Fila(PanBarC, "Coste/m.", {{"EdBarroCosteM", cEdit}});
    Fila(PanBarC, "Coste/ud.cr.", {{"EdBarroCosteC", cEdit}});
    Fila(PanBarC, "= Coste/ud.", {{"EdBarC_CosteUd", cEdit}, {"PanBarC_CosteUd", cFormula}});
    SeccionFinal("PanFin");
    // SeccionFinal returns nothing, so its box is fetched by name.
    PanFin = findChild<QGroupBox*>(QStringLiteral("PanFin"));
    // The glazing bar beside the glass, so that both fit a 768-pixel screen.
    auto* columnas = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    // The boxes leave the vertical layout before they join the columns, so that a single layout
    // manages each. They remain children of the form, so the searches by name and by mark still
    // find them.
    for (QGroupBox* s : {PanVidD, PanVidC, PanBarD, PanBarC, PanFin})
        FLayout->removeWidget(s);
    izquierda->addWidget(PanVidD);
    izquierda->addWidget(PanVidC);
    // The two columns can differ in height, above all when the glazing bar is hidden; the stretch
    // at the foot of each keeps their sections at the top.
    izquierda->addStretch(1);
    derecha->addWidget(PanBarD);
    derecha->addWidget(PanBarC);
    derecha->addStretch(1);
    // The column layouts were created without a parent; adding them here hands over their
    // ownership, and that of columnas passes to FLayout below.
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);
    FLayout->addLayout(columnas);
    // Added after the columns, so that it runs below both at full width.
    FLayout->addWidget(PanFin);
}

QString TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form::Titulo() const
{
    return QStringLiteral("Mostrando datos de despiece de un vidrio");
}

void TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form::Muestra()
{
    const TEstructuraDesPanel& l = *FItem;
    // A code of blanks alone counts as no glazing bar.
    const bool barro = !l.BarroCodigo.trimmed().isEmpty();
    PanBarD->setVisible(barro);
    // Form_OnShow has already shown this section if costs may be seen; without a glazing bar it
    // must be hidden again. Its controls are still filled further down, which does no more than
    // set texts nobody sees.
    PanBarC->setVisible(barro && FCostes);
    Texto("EdCodigo", l.PanelCodigo);
    Texto("PanCodigo", desNombre(&Global::Vidrios_Nombre, l.PanelCodigo));
    Entero("EdAncho", l.PanelAncho);
    Entero("EdAlto", l.PanelAlto);
    Numero("EdSuperficie", l.PanelAncho / 1000.0 * l.PanelAlto / 1000.0);
    // Both sides twice, in metres: 1000 by 500 mm gives 2 + 1 = 3. PanVidC_P shows instead the
    // perimeter that CosteVidrio returns.
    Numero("EdPerimetro", 2 * l.PanelAncho / 1000.0 + 2 * l.PanelAlto / 1000.0);

    // Unlike the other cost rules, this one also takes the state of the structure's calculation.
    // Its result carries the costs of glass and glazing bar and the texts of their formulas.
    const ReglasDes::TCosteVidrio v = ReglasDes::CosteVidrio(l, FEstructura->CalcPresupOk());
    Numero("PanVidC_MH", l.Presup_Panel_MH);
    Numero("PanVidC_MV", l.Presup_Panel_MV);
    Numero("PanVidC_M2", l.Presup_Panel_M2);
    Numero("PanVidC_P", v.Perimetro);
    Numero("EdVidC_CosteM2", v.CosteM2);
    Numero("EdVidC_CosteMl", v.CosteMl);
    Numero("EdVidC_CosteUd", v.CosteVid);
    Formula("PanVidC_CosteM2", v.TextoCosteM2, FCostes);
    Formula("PanVidC_CosteMl", v.TextoCosteMl, FCostes);
    Formula("PanVidC_CosteUd", v.TextoCosteUd, FCostes);

    Texto("EdBarroCodigo", l.BarroCodigo);
    Texto("PanBarroCodigo", desNombre(&Global::Barrotil_Nombre, l.BarroCodigo));
    Entero("EdBarroHor", l.BarroHor);
    Entero("EdBarroVer", l.BarroVer);
    // The length is kept in millimetres and shown in metres; EdBarroMetros below is the stored
    // length for the costs.
    Numero("EdBarroLongitud", l.BarroMilim / 1000.0);
    Entero("EdBarroCruces", l.BarroCruces);
    MuestraAcabado("EdBarroAcabado", "PanBarroAcabado", "EdBarroSubacabado", l.Presup_Barro_Acabado,
                   l.Presup_Barro_Subacabado);
    Numero("EdBarroMetros", l.Presup_Barro_Metros);
    // The same count as EdBarroCruces, repeated beside the cost per crossing. It needs a control
    // of its own, since a name can stand only once in the form.
    Entero("EdBarroCrucesC", l.BarroCruces);
    Numero("EdBarroCosteM", l.Presup_Barro_ProvCoste_M);
    Numero("EdBarroCosteC", l.Presup_Barro_ProvCoste_C);
    Numero("EdBarC_CosteUd", v.CosteBar);
    // This section has two reasons to be hidden, so both go into the condition; FCostes alone
    // would not match what was set for PanBarC.
    Formula("PanBarC_CosteUd", v.TextoBarro, barro && FCostes);

    MuestraFinal(l.Presup_Proveedor, l.Presup_Reagrupa, v.Neto, v.TextoFinal, l.Cantidad, false, v.Total);
}

// ---------------------------------------------------------------- entries

namespace {

// Opens a dialog for one item. Both pointers must be set before ShowModal, because Form_OnShow and
// Muestra dereference them without a check. They are borrowed, so structure and item must outlive
// the dialog. The lambda captures by reference and is therefore valid only while this call lasts.
// The modal result is dropped, as the dialog returns no choice.
template <class Forma, class Linea>
void desAbre(TEstructura* Estructura, Linea* Item)
{
    Dlg_Run([&] {
        auto form = Form_Create<Forma>(Dlg_Owner());
        form->FEstructura = Estructura;
        form->FItem = Item;
        form->ShowModal();
        return true;
    });
}

} // namespace

namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePer {
// Without a structure or an item nothing opens and no message is given, so a caller may pass an
// empty selection.
void Abrir(TEstructura* Estructura, TEstructuraDesPerfil* Item)
{
    if (Estructura && Item)
        desAbre<TDiarioPresupuestos_Edit_LineaEstructura_DespiecePer_Form>(Estructura, Item);
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePer

namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc {
void Abrir(TEstructura* Estructura, TEstructuraDesAccesorio* Item)
{
    if (Estructura && Item)
        desAbre<TDiarioPresupuestos_Edit_LineaEstructura_DespieceAcc_Form>(Estructura, Item);
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceAcc

namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj {
void Abrir(TEstructura* Estructura, TEstructuraDesCajon* Item)
{
    if (Estructura && Item)
        desAbre<TDiarioPresupuestos_Edit_LineaEstructura_DespieceCaj_Form>(Estructura, Item);
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceCaj

namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePan {
void Abrir(TEstructura* Estructura, TEstructuraDesPanel* Item)
{
    // Panels and glasses share one item type, and the kind decides which dialog fits. An item of
    // another kind opens nothing here, since its code would be looked up among the panels.
    if (Estructura && Item && Item->DesPanelTipo == Datos::dedp_Panel)
        desAbre<TDiarioPresupuestos_Edit_LineaEstructura_DespiecePan_Form>(Estructura, Item);
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DespiecePan

namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceVid {
void Abrir(TEstructura* Estructura, TEstructuraDesPanel* Item)
{
    // The counterpart of the panel's check: only a glass gets the dialog with the perimeter and
    // the glazing bar.
    if (Estructura && Item && Item->DesPanelTipo == Datos::dedp_Vidrio)
        desAbre<TDiarioPresupuestos_Edit_LineaEstructura_DespieceVid_Form>(Estructura, Item);
}
} // namespace DiarioPresupuestos_Edit_LineaEstructura_DespieceVid

} // namespace talvex
