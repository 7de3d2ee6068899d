/*
 * Edits one supplier condition on a copy of its values and writes it back to the list only after
 * OK. Abrir fills FParametros, Form_OnShow puts it into the boxes, and Form_OnHide copies the
 * boxes back once Form_OnCloseQuery has let the form close. The kind chosen in EdTipo decides
 * which boxes show, their ranges and the article master a code is looked up in. The box checks run
 * when a box is left and again on closing. A condition is identified by kind, supplier, code,
 * series and finishes together, and that combination may appear only once in the list.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_EditCondicionProveedor.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgConfirmation.h"
#include "controls/General_Controls.h"
#include "foundation/general/General_Numbers.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Dialogos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "store/Data.h"
#include "store/Filtros.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace Datos;
namespace CondR = DiarioPresupuestos_Edit_EditCondicionProveedor;

namespace {

// The widths serve both as the boxes' maximum length and as the key width in the searches, so the
// two cannot drift apart. The last one is the width of a single finish in the list typed in
// EdAcabados.
constexpr int kAnchoProveedor = 9, kAnchoArticulo = 13, kAnchoSerie = 10, kAnchoAcabado = 4;

// The typed code is first brought to the key form of its width, as the search in COD works on that
// form and not on the text as typed.
bool condExiste(db::TApolloTable& Twin, const QString& Codigo, int Ancho)
{
    return GeneralApollo::Apollo_Busca(&Twin, QStringLiteral("COD"), Global::ClaveCodigo(Codigo, Ancho));
}

// The master's chooser for a code that is not there; False when none is
// installed or nothing was chosen.
bool condElige(Global::TFicheroMaestro Fichero, bool (*Selecciona)(QString*), QString& Codigo)
{
    if (!Global::AbrirFichero(Fichero))
        return false;
    // The chooser works on a copy, so a cancelled choice leaves the caller's code as it was.
    QString t = Codigo;
    if (!Selecciona(&t))
        return false;
    Codigo = t.trimmed();
    return true;
}

// What a check needs to look up one kind of article: the table to search, the master to open and
// its chooser. It lets Codigo_Valida treat the five articles alike. The table belongs to Data and
// is only pointed at.
struct TArticuloMaestro {
    db::TApolloTable* Twin;
    Global::TFicheroMaestro Fichero;
    bool (*Selecciona)(QString*);
};

// Must cover the same articles as condNombreArticulo, or a code would be checked in one master and
// named from another. Profiles are the default in both.
TArticuloMaestro condMaestro(CondR::TArticulo a)
{
    switch (a) {
    case CondR::caAccesorio: return {&Data->AccesoriAUX, Global::fm_Accesorios, &Global::Accesori_Selecciona};
    case CondR::caVidrio: return {&Data->VidriosAUX, Global::fm_Vidrios, &Global::Vidrios_Selecciona};
    case CondR::caPanel: return {&Data->PanelesAUX, Global::fm_Paneles, &Global::Paneles_Selecciona};
    case CondR::caCajon: return {&Data->CajonesAUX, Global::fm_Cajones, &Global::Cajones_Selecciona};
    default: return {&Data->PerfilesAUX, Global::fm_Perfiles, &Global::Perfiles_Selecciona};
    }
}

// Perfil_Nombre returns the name, while the other lookups fill n, which starts empty.
QString condNombreArticulo(CondR::TArticulo a, const QString& Codigo)
{
    QString n;
    switch (a) {
    case CondR::caAccesorio: Global::Accesori_Nombre(Codigo, n); break;
    case CondR::caVidrio: Global::Vidrios_Nombre(Codigo, n); break;
    case CondR::caPanel: Global::Paneles_Nombre(Codigo, n); break;
    case CondR::caCajon: Global::Cajones_Nombre(Codigo, n); break;
    default: n = Global::Perfil_Nombre(Codigo); break;
    }
    return n;
}

} // namespace

TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::TDiarioPresupuestos_Edit_EditCondicionProveedor_Form(
    QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_EditCondicionProveedor_Form"));
    setWindowTitle(QStringLiteral("Editar condición"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    const TDiarioBarraSuperior barra = Diario_BarraSuperior(this, raiz, true);
    PanelBotones = barra.Panel;
    Button_Exit = barra.Exit;
    Button_Save = barra.Save;

    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* g = new QGridLayout(datos);
    g->setContentsMargins(16, 12, 16, 16);
    // Every box is created with the data panel as parent, so Qt owns it and the form keeps plain
    // pointers.
    auto edit = [datos](const char* nombre, int ancho) {
        auto* e = new QLineEdit(datos);
        e->setObjectName(QLatin1String(nombre));
        e->setFixedWidth(ancho);
        return e;
    };
    auto panel = [datos](const char* nombre) {
        QLabel* l = Diario_Etiqueta(datos, QLatin1String(nombre), QString());
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(300);
        return l;
    };
    // The boxes are created from top to bottom because Qt's default tab order follows creation.
    // The grid below then places them.
    EdTipo = new TMyComboBox(datos);
    EdTipo->setObjectName(QStringLiteral("EdTipo"));
    EdTipo->setMinimumWidth(260);
    EdProveedor = edit("EdProveedor", 110);
    EdCodigo = edit("EdCodigo", 150);
    EdSerie = edit("EdSerie", 120);
    EdAcabados = edit("EdAcabados", 300);
    EdDato1 = edit("EdDato1", 110);
    EdDato2 = edit("EdDato2", 110);
    for (QLineEdit* e : {EdDato1, EdDato2})
        e->setAlignment(Qt::AlignRight);
    // EdAcabados gets no limit because it holds several finishes, not a single code.
    EdProveedor->setMaxLength(kAnchoProveedor);
    EdCodigo->setMaxLength(kAnchoArticulo);
    EdSerie->setMaxLength(kAnchoSerie);
    PanProveedor = panel("PanProveedor");
    PanCodigo = panel("PanCodigo");
    PanSerie = panel("PanSerie");
    LabCodigo = Diario_Etiqueta(datos, QStringLiteral("LabCodigo"), QStringLiteral("Perfil"));
    LabSerie = Diario_Etiqueta(datos, QStringLiteral("LabSerie"), QStringLiteral("Serie"));
    LabAcabados = Diario_Etiqueta(datos, QStringLiteral("LabAcabados"), QStringLiteral("Acabados"));
    LabDato1 = Diario_Etiqueta(datos, QStringLiteral("LabDato1"), QStringLiteral("%Dcto.1"));
    LabDato2 = Diario_Etiqueta(datos, QStringLiteral("LabDato2"), QStringLiteral("%Dcto.2"));
    g->addWidget(Diario_Etiqueta(datos, QStringLiteral("LabTipo"), QStringLiteral("Tipo")), 0, 0);
    g->addWidget(EdTipo, 0, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(Diario_Etiqueta(datos, QStringLiteral("LabProveedor"), QStringLiteral("Proveedor")), 1, 0);
    g->addWidget(EdProveedor, 1, 1);
    g->addWidget(PanProveedor, 1, 2);
    g->addWidget(LabCodigo, 2, 0);
    g->addWidget(EdCodigo, 2, 1);
    g->addWidget(PanCodigo, 2, 2);
    g->addWidget(LabSerie, 3, 0);
    g->addWidget(EdSerie, 3, 1);
    g->addWidget(PanSerie, 3, 2);
    g->addWidget(LabAcabados, 4, 0);
    g->addWidget(EdAcabados, 4, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(LabDato1, 5, 0);
    g->addWidget(EdDato1, 5, 1);
    g->addWidget(LabDato2, 6, 0);
    g->addWidget(EdDato2, 6, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(7, 1);
    raiz->addWidget(datos, 1);

    // The layout follows the kind chosen (a series or a second datum is
    // never kept for a kind that has none).
    connect(EdTipo, &QComboBox::currentIndexChanged, this, [this] { Guard::run([this] { Disposicion(); }); });
    // Ties a box to its check for the moment it is left. A box that is not writable is skipped, so
    // merely viewing an old condition never refuses it.
    const auto salida = [this](QWidget* w, void (TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::*f)()) {
        General::Control_SetExitCheck(w, [this, w, f] {
            if (General::Control_GetWritable(w))
                (this->*f)();
        });
    };
    // Form_OnCloseQuery repeats this list in the same order; a new box needs an entry in both.
    salida(EdTipo, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Tipo_Valida);
    salida(EdProveedor, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Proveedor_Valida);
    salida(EdCodigo, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Codigo_Valida);
    salida(EdSerie, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Serie_Valida);
    salida(EdAcabados, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Acabados_Valida);
    salida(EdDato1, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato1_Valida);
    salida(EdDato2, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato2_Valida);
}

// The combo starts at kind 1 without a blank entry, so index 0 is kind 1. With nothing selected,
// -1 becomes 0. Hiding a kind by removing its entry would shift the later ones.
TDatosCondicionesProveedores_Tipo TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::TipoElegido() const
{
    return DatosCondicionesProveedores_Tipo_DeInteger(EdTipo->currentIndex() + 1);
}

// Loads FParametros into the boxes, sets what may be written, and lays the form out last, when the
// kind and all texts are in place.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Form_OnShow()
{
    // Indexed by the edit mode: show, edit, add.
    static const char* const kTitulos[] = {"Mostrando condición de proveedor", "Modificando condición de proveedor",
                                           "Añadiendo condición de proveedor"};
    setWindowTitle(QString::fromUtf8(kTitulos[int(FEditMode)]));
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, escribible());
    Diario_Hint(Button_Save, QStringLiteral("Pulse para guardar los cambios (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios (<Esc>)"));
    DatosCondicionesProveedores_Tipo_LlenaCombo(EdTipo, false);
    {
        // Selecting the stored kind must not run Disposicion yet, since the boxes are still empty.
        // It is called directly further down.
        const QSignalBlocker b(EdTipo);
        EdTipo->setCurrentIndex(int(FParametros.Tipo) - 1);
    }
    EdProveedor->setText(FParametros.Proveedor);
    EdCodigo->setText(FParametros.Codigo);
    EdSerie->setText(FParametros.Serie);
    EdAcabados->setText(FParametros.Acabados);
    const CondR::TDisposicion d = CondR::Disposicion(FParametros.Tipo);
    // Shown by the one rounding; saved untouched, each keeps its value.
    General::ControlDeValor_Double(EdDato1, d.Decimales, FParametros.Dato1, 0);
    // Remembers how many decimals the first figure is shown with, so that Disposicion can tell
    // when a change of kind calls for showing it anew.
    FDato1Decimales = d.Decimales;
    General::ControlDeValor_Double(EdDato2, 2, FParametros.Dato2, 0);
    const QPalette pal = palette();
    // The second argument tells whether the box may be written: false locks it, as the call for
    // EdTipo further down does.
    for (QWidget* w : std::initializer_list<QWidget*>{EdTipo, EdProveedor, EdCodigo, EdSerie, EdAcabados, EdDato1,
                                                      EdDato2})
        General::Control_SetReadOnly(w, escribible(), pal.color(QPalette::Button), pal.color(QPalette::Base));
    // Without the costs right no price is offered: the price kinds cannot be
    // chosen, and a stored price keeps its kind (another kind would show the
    // price in its box).
    if (!Global::Permiso(7)) {
        // The price kinds are disabled rather than removed, which keeps index + 1 equal to the
        // kind. The current entry is spared so that a stored price can still be shown as selected.
        if (auto* m = qobject_cast<QStandardItemModel*>(EdTipo->model()))
            for (int i = 0; i < EdTipo->count(); ++i)
                if (QStandardItem* item = m->item(i);
                    item && i != EdTipo->currentIndex() &&
                    CondR::Disposicion(DatosCondicionesProveedores_Tipo_DeInteger(i + 1)).Precio)
                    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        if (d.Precio)
            General::Control_SetReadOnly(EdTipo, false, pal.color(QPalette::Button), pal.color(QPalette::Base));
    }
    Disposicion();
    nombres();
    // The buttons stay whole when the rows below have to scroll.
    PanelBotones->setMinimumHeight(PanelBotones->sizeHint().height());
    // The size is taken after Disposicion, when the rows that do not apply are already hidden.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdTipo, EdProveedor, Button_Exit});
}

// Fits the form to the kind in EdTipo, both on showing and at each change of the combo. Hidden
// series, finishes and second figure keep their text, so going back to the earlier kind brings
// them back. Form_OnHide is what leaves them out of the result.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Disposicion()
{
    const CondR::TDisposicion d = CondR::Disposicion(TipoElegido());
    LabCodigo->setText(QString::fromUtf8(d.EtiquetaCodigo));
    for (QWidget* w : std::initializer_list<QWidget*>{LabSerie, EdSerie, PanSerie})
        w->setVisible(d.Serie);
    for (QWidget* w : std::initializer_list<QWidget*>{LabAcabados, EdAcabados})
        w->setVisible(d.Acabados);
    for (QWidget* w : std::initializer_list<QWidget*>{LabDato2, EdDato2})
        w->setVisible(d.Dato2);
    // Prices only for those who may see costs: the box hidden holds no price.
    const bool dato1 = !d.Precio || Global::Permiso(7);
    LabDato1->setVisible(dato1);
    EdDato1->setVisible(dato1);
    if (!dato1)
        EdDato1->clear();
    LabDato1->setText(QString::fromUtf8(d.EtiquetaDato1));
    Diario_Hint(EdDato1, QString::fromUtf8(d.HintDato1));
    // The figures the boxes keep: more decimals are rounded off as they are left.
    General::Control_SetRange(EdDato1, 0, d.Maximo, d.Decimales);
    // A figure left as shown takes the decimals of the kind now chosen.
    double mostrado = 0;
    // A cost shown as 12.347 becomes 12.35 when a discount kind is chosen, because that kind has
    // two decimals. ControlValorMostrado is false for a figure the user has typed over, which is
    // then left alone. A negative FDato1Decimales means that no figure has been loaded yet.
    if (FDato1Decimales >= 0 && FDato1Decimales != d.Decimales && General::ControlValorMostrado(EdDato1, mostrado))
        General::ControlDeValor_Double(EdDato1, d.Decimales, General::Float_Round(mostrado, d.Decimales), 0);
    if (FDato1Decimales >= 0)
        FDato1Decimales = d.Decimales;
    General::Control_SetRange(EdDato2, 0, CondR::kDato2Maximo, 2);
    nombres();
}

// Refreshes the names beside the codes. The article's name depends on the kind too, so a change of
// kind must also come through here.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::nombres()
{
    QString n;
    Global::Proveedo_Nombre(EdProveedor->text().trimmed(), n);
    PanProveedor->setText(n);
    const QString codigo = EdCodigo->text().trimmed();
    PanCodigo->setText(codigo.isEmpty() ? QString() : condNombreArticulo(CondR::Articulo(TipoElegido()), codigo));
    // The supplier's name is still in n and would show up beside an empty series.
    n.clear();
    if (!EdSerie->text().trimmed().isEmpty())
        Global::Series_Nombre(EdSerie->text().trimmed(), n);
    PanSerie->setText(n);
}

void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Tipo_Valida()
{
    General::ControlAbortSiNo_ItemIndex(EdTipo);
}

// The supplier is required: an empty box goes to the chooser just like an unknown code, and is
// refused if nothing is picked there.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Proveedor_Valida()
{
    QString codigo = EdProveedor->text().trimmed();
    if (codigo.isEmpty() || !condExiste(Data->ProveedoAUX, codigo, kAnchoProveedor)) {
        // Kept apart because the chooser writes over codigo, while the refusal has to name what
        // was typed.
        const QString tecleado = codigo;
        General::Control_RefuseIf(EdProveedor,
                                  !condElige(Global::fm_Proveedores, &Global::Proveedo_Selecciona, codigo) ||
                                      codigo.isEmpty(),
                                  General::Motivo_NoExiste(General::Control_Label(EdProveedor), tecleado));
        EdProveedor->setText(codigo);
    }
    nombres();
}

// An empty code is accepted. A filled one must exist in the master of the current kind or be
// replaced from its chooser.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Codigo_Valida()
{
    QString codigo = EdCodigo->text().trimmed();
    if (!codigo.isEmpty()) {
        const TArticuloMaestro m = condMaestro(CondR::Articulo(TipoElegido()));
        if (!condExiste(*m.Twin, codigo, kAnchoArticulo)) {
            const QString tecleado = codigo;
            General::Control_RefuseIf(EdCodigo, !condElige(m.Fichero, m.Selecciona, codigo) || codigo.isEmpty(),
                                      General::Motivo_NoExiste(General::Control_Label(EdCodigo), tecleado));
            EdCodigo->setText(codigo);
        }
        // Code and series exclude each other. On closing, this check runs before the series one,
        // so if both boxes are filled the code stays and the series goes.
        EdSerie->clear();
    }
    nombres();
}

// The counterpart of Codigo_Valida: a valid series empties the code, and an empty one changes
// nothing.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Serie_Valida()
{
    QString serie = EdSerie->text().trimmed();
    if (!serie.isEmpty()) {
        if (!condExiste(Data->SeriesAUX, serie, kAnchoSerie)) {
            const QString tecleada = serie;
            General::Control_RefuseIf(EdSerie,
                                      !condElige(Global::fm_Series, &Global::Series_Selecciona, serie) ||
                                          serie.isEmpty(),
                                      General::Motivo_NoExiste(General::Control_Label(EdSerie), tecleada));
            EdSerie->setText(serie);
        }
        EdCodigo->clear();
    }
    nombres();
}

// Splits the text into finishes and requires each to exist. Capitals are tried before anything is
// refused.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Acabados_Valida()
{
    TFiltros_Strings items;
    const QString etiqueta = General::Control_Label(EdAcabados);
    TFiltros_TextoItemsTipo t = Filtros::Items_String(EdAcabados->text(), items, kAnchoAcabado);
    // Finishes typed in small letters are the stored ones when, in capitals,
    // every one of them is.
    const auto todos = [](const TFiltros_Strings& l) {
        return std::all_of(l.begin(), l.end(), [](const QString& a) { return Global::Acabados_Existe(a); });
    };
    // Tried only when the text can be read, has small letters and names some finish that does not
    // exist as typed. A finish really stored in small letters is therefore left as it is.
    if (const QString mayusculas = General::Str_Upper(EdAcabados->text());
        t != ftitError && mayusculas != EdAcabados->text() && !todos(items)) {
        TFiltros_Strings enMayusculas;
        // The capitals must read as the same sort of list and exist in full. If "bl" is missing
        // but "BL" is stored, the box becomes "BL"; if one finish is still missing, the text stays
        // as typed.
        if (Filtros::Items_String(mayusculas, enMayusculas, kAnchoAcabado) == t && todos(enMayusculas)) {
            EdAcabados->setText(mayusculas);
            // The final loop has to check the finishes now in the box, not the ones first read.
            items = enMayusculas;
        }
    }
    // Unreadable text is refused first, with its own reason, because its items mean nothing to the
    // loop that follows.
    General::Control_RefuseIf(
        EdAcabados, t == ftitError,
        QStringLiteral("«%1»: %2").arg(etiqueta, Filtros::Motivo_String(EdAcabados->text(), kAnchoAcabado)));
    for (const QString& a : items)
        General::Control_RefuseIf(EdAcabados, !Global::Acabados_Existe(a), General::Motivo_NoExiste(etiqueta, a));
}

// The upper limit follows the kind chosen now: 99.99 for a discount, 9999 for a measure and
// 999999.999 for a cost.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato1_Valida()
{
    General::ControlAbortSiNo_Double(EdDato1, true, 0, CondR::Disposicion(TipoElegido()).Maximo);
}

void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato2_Valida()
{
    General::ControlAbortSiNo_Double(EdDato2, true, 0, CondR::kDato2Maximo);
}

// Decides whether the form may close. Leaving without OK, or from a form that only shows, always
// passes, so wrong contents cannot trap the user.
bool TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Form_OnCloseQuery(int modalResult)
{
    if (!escribible() || modalResult != mrOk)
        return true;
    // Moving the focus to the button makes the box being edited run its exit check. If that
    // refuses, the button does not get the focus and the form stays open.
    if (!General::Control_TakeFocus(Button_Save) || !Button_Save->hasFocus())
        return false;
    // The checks refuse by breaking off the block, and Guard::run turns that into the false that
    // keeps the form open.
    return Guard::run([this] {
        // The kind comes first because the code, the first figure and the tests below depend on
        // it.
        const std::pair<QWidget*, void (TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::*)()> checks[] = {
            {EdTipo, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Tipo_Valida},
            {EdProveedor, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Proveedor_Valida},
            {EdCodigo, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Codigo_Valida},
            {EdSerie, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Serie_Valida},
            {EdAcabados, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Acabados_Valida},
            {EdDato1, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato1_Valida},
            {EdDato2, &TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Dato2_Valida},
        };
        // Exit checks run only for boxes the user has been in, so all the writable ones are
        // checked again here.
        for (const auto& [w, f] : checks)
            if (General::Control_GetWritable(w))
                (this->*f)();
        const CondR::TDisposicion d = CondR::Disposicion(TipoElegido());
        // A price the user may not see is never typed nor taken from another
        // kind's figure: only a stored price keeps its kind and its value.
        General::Control_RefuseIf(
            EdTipo,
            d.Precio && !Global::Permiso(7) && (FEditMode == General::rem_Add || TipoElegido() != FParametros.Tipo),
            QStringLiteral("No tiene permiso para ver costes: no puede poner una condición de precio."));
        // Looks for the same combination as it would be stored, with series and finishes blank for
        // kinds that have none. When editing item 3, finding 3 is the item itself and passes,
        // while finding 5 is refused. When adding, any match is refused.
        const int i = FCondiciones->Items_Index(TipoElegido(), EdProveedor->text(), EdCodigo->text(),
                                                d.Serie ? EdSerie->text() : QString(),
                                                d.Acabados ? EdAcabados->text() : QString());
        General::Control_RefuseIf(EdTipo, i >= 0 && (FEditMode == General::rem_Add || i != FItem),
                                  QStringLiteral("Ya existe otra condición igual para este proveedor"));
    });
}

// The only place where the boxes reach FParametros. After a cancel or a mere view it keeps the
// values it was opened with.
void TDiarioPresupuestos_Edit_EditCondicionProveedor_Form::Form_OnHide()
{
    if (!escribible() || ModalResult() != mrOk)
        return;
    const CondR::TDisposicion d = CondR::Disposicion(TipoElegido());
    FParametros.Tipo = TipoElegido();
    FParametros.Proveedor = EdProveedor->text().trimmed();
    FParametros.Codigo = EdCodigo->text().trimmed();
    // Text left over in a hidden box is dropped here, in the same way as in the duplicate search.
    FParametros.Serie = d.Serie ? EdSerie->text().trimmed() : QString();
    FParametros.Acabados = d.Acabados ? EdAcabados->text().trimmed() : QString();
    // A price hidden from the user keeps its value.
    if (EdDato1->isVisibleTo(this))
        General::ControlAValor_Double(EdDato1, FParametros.Dato1, d.Decimales, 0);
    // A second discount from an earlier kind must not survive under a kind without one.
    FParametros.Dato2 = 0;
    if (d.Dato2)
        General::ControlAValor_Double(EdDato2, FParametros.Dato2, 2, 0);
}

namespace DiarioPresupuestos_Edit_EditCondicionProveedor {

// Item is the condition to show or edit, and on success it holds the index where the saved one now
// stands. It is not used to choose anything when adding. A missing list or item gives false
// without opening the form.
bool Abrir(TDatos_CondicionesProveedores* Condiciones, General::TRecordEditMode Mode, int& Item)
{
    if (!Condiciones || (Mode != General::rem_Add && !Condiciones->Items_Get(Item)))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_EditCondicionProveedor_Form>(Dlg_Owner());
        form->FCondiciones = Condiciones;
        form->FEditMode = Mode;
        form->FItem = Item;
        // A reference into the form, so after ShowModal it holds what Form_OnHide saved. It is
        // valid only while the form lives.
        TDiarioPresupuestos_Edit_EditCondicionProveedor_Parametros& p = form->FParametros;
        if (Mode == General::rem_Add) {
            // A new condition starts as a profile discount with a supplier already filled in,
            // written in the full nine characters of its key.
            p.Tipo = dcptPerfilDescuento;
            p.Proveedor = QStringLiteral("000000001");
        } else {
            const TDatos_CondicionesProveedores_Item* i = Condiciones->Items_Get(Item);
            p.Tipo = DatosCondicionesProveedores_Tipo_DeInteger(int(i->Tipo));
            // The combo has no entry for an unknown kind, so such an item is shown as a profile
            // discount.
            if (p.Tipo == dcptUnknow)
                p.Tipo = dcptPerfilDescuento;
            p.Proveedor = i->Proveedor;
            p.Codigo = i->Codigo;
            p.Serie = i->Serie;
            p.Acabados = i->Acabados;
            p.Dato1 = i->Dato1;
            p.Dato2 = i->Dato2;
        }
        if (form->ShowModal() != mrOk || Mode == General::rem_Show)
            return false;
        // The edited combination still leads to the same item, so only the figures are replaced
        // and the item keeps its place.
        if (Mode == General::rem_Edit &&
            Condiciones->Items_Index(p.Tipo, p.Proveedor, p.Codigo, p.Serie, p.Acabados) == Item) {
            Condiciones->Items_Edit(Item, p.Dato1, p.Dato2);
            return true;
        }
        // Some part of the combination has changed: the old item goes and a new one is added under
        // the new combination, possibly at another index.
        if (Mode == General::rem_Edit)
            Condiciones->Items_Delete(Item);
        const int nuevo = Condiciones->Items_Add(p.Tipo, p.Proveedor, p.Codigo, p.Serie, p.Acabados, p.Dato1, p.Dato2);
        if (nuevo < 0)
            return false;
        Item = nuevo;
        return true;
    });
}

// Reopens the form after each saved condition until one is cancelled or fails, and returns how
// many were added. Saving two and then leaving gives 2, with Item on the second. If the first is
// cancelled, Item is unchanged.
int Anyadir(TDatos_CondicionesProveedores* Condiciones, int& Item)
{
    int n = 0;
    for (int i = Item; Abrir(Condiciones, General::rem_Add, i); ++n)
        Item = i;
    return n;
}

// The item is looked up before asking, so there is no question about one that does not exist. The
// deletion runs only after a yes, and its own result is returned.
bool Borrar(TDatos_CondicionesProveedores* Condiciones, int Item)
{
    if (!Condiciones || !Condiciones->Items_Get(Item))
        return false;
    return DlgConfirmation_Show(QStringLiteral("¿ Desea borrar el registro ?")) && Condiciones->Items_Delete(Item);
}

} // namespace DiarioPresupuestos_Edit_EditCondicionProveedor

} // namespace talvex
