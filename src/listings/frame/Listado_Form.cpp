/*
 * Runs the options dialog that the listings share and hands its choices to the listing. A derived
 * constructor adds its controls and sets the caption, the texts and the pointers to its working
 * and saved records. Form_OnShow copies the saved record into the working one and fills the
 * controls, Form_OnCloseQuery checks them after an OK, and Form_OnHide reads them back and saves
 * them. Abrir leads through this order and calls Listar last. Record fields and controls are tied
 * together by the control's name, so the two have to agree.
 */
#include "listings/frame/Listado_Form.h"

#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Text.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/Memory.h"
#include "report_ui/GlobalFastReport.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

#include <variant>

namespace talvex::Listados {

const char* const kHintFiltro =
    "Puede indicar un filtro de la forma \"valor1, valor2, valor3\" o de la forma \"valor1 .. valor3\"";

namespace {

// Letters become capitals as they are typed (and pasted).
class Mayusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts whatever it is given; whether the filter makes sense
    // is checked when the dialog closes with OK.
    State validate(QString& input, int&) const override
    {
        input = General::Str_Upper(input);
        return Acceptable;
    }
};

QLabel* etiquetaListado(QWidget* parent, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, parent);
    l->setObjectName(nombre);
    return l;
}

// A control's name without its prefix: "EdFilSerie" and "EdtFilSerie" -> "FilSerie".
QString sinPrefijo(const QString& control)
{
    // "Edt" is tried first because such a name also begins with "Ed": the other way round
    // "EdtFilSerie" would give "tFilSerie".
    if (control.startsWith(QLatin1String("Edt")))
        return control.mid(3);
    return control.startsWith(QLatin1String("Ed")) ? control.mid(2) : control;
}

// "EdFilSerie" -> "LabFilSerie".
QString nombreEtiqueta(const QString& control) { return QStringLiteral("Lab") + sinPrefijo(control); }

// A hidden filter's text, kept when it parses.
template <class Filtro>
void leeOculto(Filtro& F, const QString& Texto)
{
    // The user cannot correct an edit that is hidden, so a refused text is dropped here without a
    // message.
    try {
        F.SetTexto_Abort(Texto, QString());
    } catch (const Exception&) {
    }
}

// Why a filter's text is refused ("" when its kind takes it).
QString motivoFiltro(const TFiltros_String& F, const QString& Texto) { return Filtros::Motivo_String(Texto, F.PadLen()); }
// One overload per kind of filter lets the generic branch of Form_OnCloseQuery pick the right
// check by type. A new kind of filter in TCampo needs its own overload here to compile.
QString motivoFiltro(const TFiltros_Double& F, const QString& Texto)
{
    return Filtros::Motivo_Double(Texto, F.Min(), F.Max());
}
QString motivoFiltro(const TFiltros_Date&, const QString& Texto) { return Filtros::Motivo_Date(Texto); }
QString motivoFiltro(const TFiltros_StringFormateado& F, const QString& Texto)
{
    return Filtros::Motivo_StringFormateado(Texto, F.Formato());
}

// Joins several lambdas into one visitor for std::visit. The ones with an exact pointer type win
// over the one taking auto*, which so receives the filters. Those arrive as pointers to smart
// pointers, which is why they are used as (*f)->.
template <class... F>
struct PorTipo : F... {
    using F::operator()...;
};
// Lets the lambdas' types be deduced from the braces, as they have no names that could be written
// out.
template <class... F>
PorTipo(F...) -> PorTipo<F...>;

} // namespace

// Builds what the listings have in common: the destination panel on top, the options grid below it
// and the order combo as the first option. Derived constructors run afterwards, so their controls
// follow that combo.
TListado_Form::TListado_Form(QWidget* parent) : TForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);

    Panel_Destino = new TMyPanel(this);
    Panel_Destino->setObjectName(QStringLiteral("Panel_Destino"));
    auto* rejilla = new QGridLayout(Panel_Destino);
    rejilla->setHorizontalSpacing(8);
    LabDestino = etiquetaListado(Panel_Destino, QStringLiteral("LabDestino"), QStringLiteral("Destino"));
    LabColor = etiquetaListado(Panel_Destino, QStringLiteral("LabColor"), QStringLiteral("Color"));
    LabImpresora = etiquetaListado(Panel_Destino, QStringLiteral("LabImpresora"), QStringLiteral("Impresora"));
    EdDestino = new TMyComboBox(Panel_Destino);
    EdDestino->setObjectName(QStringLiteral("EdDestino"));
    EdDestino->setMinimumWidth(200);
    EdColor = new TMyComboBox(Panel_Destino);
    EdColor->setObjectName(QStringLiteral("EdColor"));
    EdColor->setMinimumWidth(90);
    EdImpresora = new TMyComboBox(Panel_Destino);
    EdImpresora->setObjectName(QStringLiteral("EdImpresora"));
    EdImpresora->setMinimumWidth(280);
    EdDuplex = new TMyCheckBox(Panel_Destino);
    EdDuplex->setObjectName(QStringLiteral("EdDuplex"));
    EdDuplex->SetCaption(QStringLiteral("Duplex"));
    EdDuplex->setMinimumWidth(EdDuplex->sizeHint().width());
    Button_Print = new TMyButton(Panel_Destino);
    Button_Print->setObjectName(QStringLiteral("Button_Print"));
    Button_Print->setMinimumSize(110, 44);
    Button_Exit = new TMyButton(Panel_Destino);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    Button_Exit->setMinimumSize(110, 44);
    rejilla->addWidget(LabDestino, 0, 0);
    rejilla->addWidget(EdDestino, 0, 1);
    rejilla->addWidget(LabColor, 0, 2);
    rejilla->addWidget(EdColor, 0, 3);
    rejilla->addWidget(EdDuplex, 0, 4);
    rejilla->addWidget(LabImpresora, 1, 0);
    // Spans columns 1 to 4, under the destination, colour and duplex controls. The empty column 5
    // takes the spare width and keeps the two buttons at the right edge.
    rejilla->addWidget(EdImpresora, 1, 1, 1, 4);
    rejilla->addWidget(Button_Print, 0, 6, 2, 1);
    rejilla->addWidget(Button_Exit, 0, 7, 2, 1);
    rejilla->setColumnStretch(5, 1);
    layout->addWidget(Panel_Destino);

    auto* opciones = new QWidget(this);
    opciones->setObjectName(QStringLiteral("Panel_Opciones"));
    FOpciones = new QGridLayout(opciones);
    FOpciones->setColumnStretch(3, 1);
    layout->addWidget(opciones);
    layout->addStretch(1);

    // Needs FOpciones, since destino() falls back on that grid as long as no panel has been chosen
    // with AddEn.
    EdOrden = AddCombo(QStringLiteral("EdOrden"), QStringLiteral("Ordenado por"));

    General::MyStyle_LoadPanel(Panel_Destino);
    General::MyStyle_LoadButtons_ExitPrint(Button_Exit, Button_Print, true);
    // The activated signal comes from the user's choice and not from a value set by code, so
    // filling the combo in Form_OnShow does not run this.
    connect(EdDestino, &QComboBox::activated, this, [this] { Guard::run([this] { Edit_OnExit(EdDestino); }); });
}

// Runs once the listing's own members (its data and its report's pages) are
// gone: what they took goes back to the system, not kept under the next
// listing of the sitting.
TListado_Form::~TListado_Form()
{
    returnFreeMemory();
}

// Chooses the grid for the controls added from here on; null goes back to the options grid. Filas
// is the number of rows before a new group of columns starts, and 0 means no limit. The panel's
// row counter is left alone, so coming back to a panel goes on below its last control.
void TListado_Form::AddEn(QGridLayout* Panel, int Filas)
{
    FDestino = Panel;
    if (Panel)
        FPaneles[Panel].Filas = Filas;
}

QGridLayout* TListado_Form::destino() const { return FDestino ? FDestino : FOpciones; }

void TListado_Form::addFila(QLabel* Label, QWidget* Control, QWidget* Boton)
{
    int fila = FFila++, columna = 0;
    if (FDestino) {
        TPanel& p = FPaneles[FDestino];
        fila = p.Fila++;
        if (p.Filas > 0) {
            // A group is three grid columns wide: label, control and button. With Filas 4 the
            // sixth control has fila 5, so it goes to column 5 / 4 * 3 = 3 and row 5 % 4 = 1. The
            // column must be worked out first, because the next line overwrites fila.
            columna = fila / p.Filas * 3;
            fila %= p.Filas;
        }
    }
    QGridLayout* g = destino();
    if (Label)
        g->addWidget(Label, fila, columna);
    g->addWidget(Control, fila, columna + 1);
    if (Boton)
        g->addWidget(Boton, fila, columna + 2);
}

TMyComboBox* TListado_Form::AddCombo(const QString& Control, const QString& Caption)
{
    auto* combo = new TMyComboBox(destino()->parentWidget());
    combo->setObjectName(Control);
    combo->setMinimumWidth(220);
    // The label's name comes from the control's, which is how Etiqueta finds it again later.
    addFila(etiquetaListado(destino()->parentWidget(), nombreEtiqueta(Control), Caption), combo);
    return combo;
}

TMyCheckBox* TListado_Form::AddCasilla(const QString& Control, const QString& Caption)
{
    auto* casilla = new TMyCheckBox(destino()->parentWidget());
    casilla->setObjectName(Control);
    casilla->SetCaption(Caption);
    casilla->setMinimumWidth(casilla->sizeHint().width());
    // The caption belongs to the check box itself, so the label column stays empty and the box
    // lines up with the other controls.
    addFila(nullptr, casilla);
    return casilla;
}

QLineEdit* TListado_Form::AddFiltro(const QString& Control, const QString& Caption, const QString& Hint,
                                    TSelecciona Selecciona, const QString& Boton)
{
    QWidget* padre = destino()->parentWidget();
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(Control);
    // The edit owns the validator, which is freed with it.
    edit->setValidator(new Mayusculas(edit));
    edit->setMinimumWidth(320);
    // Hints are collected here and become tooltips in Form_OnShow.
    FHints.emplace_back(edit, Hint);
    TMyButton* boton = nullptr;
    if (Selecciona) {
        boton = new TMyButton(padre);
        // Without a name of its own the button takes the edit's: "EdFilVidrio" gives
        // "BtnFilVidrio".
        boton->setObjectName(Boton.isEmpty() ? QStringLiteral("Btn") + sinPrefijo(Control) : Boton);
        General::MyStyle_LoadButton(boton, QStringLiteral("FIND"), QStringLiteral("Pulse para seleccionar"));
        boton->setFixedSize(26, 24);
        FHints.emplace_back(boton, QStringLiteral("Pulse para seleccionar"));
        // The click goes to Edit_OnExit, which looks the button up in FBotones to find its edit
        // and its selection function, so a button has to be entered there to work.
        boton->SetOnClick([this, boton] { Edit_OnExit(boton); });
        FBotones.push_back({boton, edit, Selecciona});
    }
    addFila(etiquetaListado(padre, nombreEtiqueta(Control), Caption), edit, boton);
    return edit;
}

QLabel* TListado_Form::Etiqueta(const QString& Control) const
{
    return findChild<QLabel*>(nombreEtiqueta(Control));
}

QWidget* TListado_Form::control(const QString& Nombre) const
{
    // A field of the record without its control is an error in the listing's setup. Throwing here
    // shows it on the first opening, where skipping it would silently lose the option.
    QWidget* c = findChild<QWidget*>(Nombre);
    if (!c)
        throw EParamError(QStringLiteral("TListado_Form"), QStringLiteral("falta el control ") + Nombre);
    return c;
}

QLineEdit* TListado_Form::FiltroEdit(const QString& Nombre) const
{
    return findChild<QLineEdit*>(QStringLiteral("Ed") + Nombre);
}

TMyButton* TListado_Form::FiltroBoton(const QString& Nombre) const
{
    // Gives null for a filter without a selection button, as AddFiltro enters just those that have
    // one.
    for (const TBoton& b : FBotones)
        if (b.Edit == FiltroEdit(Nombre))
            return b.Boton;
    return nullptr;
}

std::vector<QWidget*> TListado_Form::ControlesFoco() const { return {EdOrden, Button_Exit}; }

void TListado_Form::Form_OnShow()
{
    // 1, 2. The saved record (the defaults on the first showing of the run).
    FGuardado->AlMostrar();
    // The dialog works on a copy, so leaving it without OK keeps the saved record as it was.
    Parametros_Copia(*FParametros, FGuardado->Parametros());
    // 3. Caption and hints (the form runtime shows them by the user's setting).
    setWindowTitle(FCaption);
    for (const auto& [w, h] : FHints)
        w->setToolTip(h);
    // 5. The order and kind combos, and the listing's own.
    Datos::Combo_LlenaDeTextos(EdOrden, FOrdenes);
    // A listing of a single kind has no such combo, so its absence is not an error.
    if (auto* listado = findChild<TMyComboBox*>(QStringLiteral("EdListado")))
        Datos::Combo_LlenaDeTextos(listado, FListados);
    // Comes after the combos are filled, so a listing can alter their items, and before the values
    // are set, so that the positions are applied to the final lists.
    LlenaCombos();
    // 6. The destination controls (no copies).
    GlobalFastReport::FR_Parametros_AControl(FParametros->FR, EdDestino, EdImpresora, nullptr, LabImpresora, EdDuplex,
                                             nullptr, EdColor);
    // 7. The record's values.
    for (const TCampo& c : FParametros->Todos()) {
        // A byte field may start at a number other than 0: with Desplazamiento 1 the value 3
        // selects item 2. Form_OnHide adds the same amount back.
        QWidget* w = control(c.Control);
        std::visit(PorTipo{
                       [w](std::int32_t* v) { General::ControlDeValor_ItemIndex(w, *v); },
                       [w](bool* v) { General::ControlDeValor_Boolean(w, *v); },
                       [&](std::uint8_t* v) { General::ControlDeValor_ItemIndex(w, *v - c.Desplazamiento); },
                       [w](auto* f) { (*f)->AControl(w); },
                   },
                   c.Valor);
    }
    AlMostrar();
    // 4. Size and place, once the controls hold their texts.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // 8. The focus.
    General::Control_SetFocus(ControlesFoco());
}

bool TListado_Form::Form_OnCloseQuery(int modalResult)
{
    // Leaving without OK skips the checks, so a half-typed filter does not keep the user in the
    // dialog.
    if (modalResult != mrOk)
        return true;
    return Guard::run([this] {
        // The printer matters just when it is the destination; otherwise null is passed and its
        // combo is left out of the check.
        const bool impresora = EdDestino->currentIndex() == GlobalFastReport::FR_Destino_Impresora;
        GlobalFastReport::FR_Parametros_ControlCheck(EdDestino, impresora ? EdImpresora : nullptr, EdColor, nullptr);
        const std::vector<TCampo> campos = FParametros->Todos();
        // The combos are checked in a round of their own, so a missing choice is reported before a
        // faulty filter, even if the filter stands higher in the record.
        for (const TCampo& c : campos)
            if (std::holds_alternative<std::int32_t*>(c.Valor) || std::holds_alternative<std::uint8_t*>(c.Valor))
                General::ControlAbortSiNo_ItemIndex(control(c.Control));
        for (const TCampo& c : campos) {
            QWidget* w = control(c.Control);
            // The empty branches are needed because the visitor must take all the types; without
            // them those pointers would fall into the filters' branch and fail to compile.
            std::visit(PorTipo{
                           [](std::int32_t*) {},
                           [](bool*) {},
                           [](std::uint8_t*) {},
                           [&](auto* f) {
                               QString texto;
                               // The reason is looked for here first so that the message can name
                               // the filter by its label, as in «Vidrios»: and the reason. The
                               // filter's own ControlCheck still runs after it, also for a control
                               // that gives no text.
                               if (Filtros::Control_GetTexto(w, texto)) {
                                   const QString motivo = motivoFiltro(**f, texto);
                                   const QLabel* etiqueta = Etiqueta(c.Control);
                                   General::Control_RefuseIf(
                                       w, !motivo.isEmpty(),
                                       etiqueta ? QStringLiteral("«%1»: %2").arg(etiqueta->text(), motivo) : motivo);
                               }
                               (*f)->ControlCheck(w);
                           },
                       },
                       c.Valor);
        }
    });
}

void TListado_Form::Form_OnHide()
{
    // Without OK neither the working record nor the saved one is touched.
    if (ModalResult() != mrOk)
        return;
    GlobalFastReport::FR_Parametros_DeControl(FParametros->FR, EdDestino, EdImpresora, EdColor, nullptr, EdDuplex);
    for (const TCampo& c : FParametros->Todos()) {
        QWidget* w = control(c.Control);
        std::visit(PorTipo{
                       [&](std::int32_t* v) {
                           int i = 0;
                           // Oculto goes along as the field's own fallback, and i starts at 0 so
                           // that it is defined even if the call leaves it alone.
                           General::ControlAValor_ItemIndex(w, i, c.Oculto);
                           *v = i;
                       },
                       [w](bool* v) { General::ControlAValor_Boolean(w, *v); },
                       [&](std::uint8_t* v) {
                           int i = 0;
                           // Item 2 with Desplazamiento 1 is stored as 3. The fallback is passed
                           // with the sign changed, so that the addition below cancels it and
                           // leaves 0. A result outside 0 to 255 is stored as 0 instead of
                           // wrapping round in the byte.
                           General::ControlAValor_ItemIndex(w, i, -c.Desplazamiento);
                           i += c.Desplazamiento;
                           *v = std::uint8_t(i >= 0 && i <= 255 ? i : 0);
                       },
                       [this, w](auto* f) {
                           auto* e = qobject_cast<QLineEdit*>(w);
                           // Just listings that set FLeeFiltrosOcultos have a hidden edit's text
                           // parsed here; in the others the filter's DeControl deals with it. A
                           // control that is not a line edit gives a null e and goes the same way.
                           if (FLeeFiltrosOcultos && e && !General::Control_GetVisible(e))
                               leeOculto(**f, e->text());
                           else
                               (*f)->DeControl(w);
                       },
                   },
                   c.Valor);
    }
    // Comes last, once the working record holds all the controls' values; the next showing starts
    // from this copy.
    Parametros_Copia(FGuardado->Parametros(), *FParametros);
}

// Serves two kinds of sender: the destination combo, which adjusts the controls that depend on it,
// and the selection buttons of the filters. Any other sender is ignored.
void TListado_Form::Edit_OnExit(QObject* Sender)
{
    if (Sender == EdDestino) {
        GlobalFastReport::FR_Parametros_ControlEnable(EdDestino, EdImpresora, EdColor, nullptr, EdDuplex, LabImpresora,
                                                      nullptr);
        return;
    }
    for (const TBoton& b : FBotones)
        if (b.Boton == Sender) {
            // The selection starts from what the edit holds and works on a copy, so a cancelled
            // one leaves the edit unchanged. Trailing blanks of a chosen code are cut before it is
            // shown.
            QString texto = b.Edit->text();
            if (b.Selecciona(&texto))
                b.Edit->setText(General::Str_TrimRight(texto));
            return;
        }
}

// Opens a listing from start to finish. It gives false when the table is not open, when the dialog
// is left without OK or when Listar itself says so.
bool Abrir(bool TablaAbierta, int Permiso, const std::function<FormPtr<TListado_Form>(QWidget* Owner)>& Crea)
{
    if (!TablaAbierta)
        return false;
    return Dlg_Run([&] {
        // The start-up and permission checks come before the form exists, so a refusal shows no
        // dialog. The printers are loaded before it as well, because Form_OnShow fills the printer
        // combo.
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(Permiso, false);
        GlobalFastReport::FR_CargarImpresoras();
        FormPtr<TListado_Form> form = Crea(Dlg_Owner());
        if (form->ShowModal() != mrOk)
            return false;
        // Runs once the dialog has closed with OK, as Listar works from the record that
        // Form_OnHide filled. The form is still alive here, since form holds it until the return.
        return form->Listar();
    });
}

} // namespace talvex::Listados
