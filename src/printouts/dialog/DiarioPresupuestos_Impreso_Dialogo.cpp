/*
 * Lets the user choose which printouts of a document to make, with their options and destination,
 * and then runs them. Abrir checks the document, shows the form modally and calls the printing
 * functions with copies of the choices. The table returned by ImpresosDialogo drives it all: for
 * each printout it gives the tick, the extra boxes, the summary, the options dialog and the
 * printing function, and several of these may be null. The form loads the choices from the shared
 * state on showing and writes them back on hiding, only after OK. In between, FParametros is the
 * working copy and the panels are redrawn from it.
 */
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso;
using GeneralTable::TablaCampo_GetAsBoolean;

namespace {

// The option boxes: component name, caption and hint.
struct TCasillaDialogo {
    // Only the first half of the component's name: creaPanel adds an underscore and the name of
    // the printout.
    const char* Nombre;
    const char* Caption;
    const char* Hint;
};
// Indexed by the TCasilla value, so the entries must keep the order of that enumeration.
const TCasillaDialogo kCasillas[kNumCasillas] = {
    {"EdAjustarVentanilla", "Ajustar a ventanilla sobres",
     "Marque para indicar que el membrete con el nombre del cliente se ajuste a a la ventanilla de un sobre "
     "americano"},
    {"EdMostrarCifCliente", "Mostrar CIF cliente", "Marque para que se muestre en los datos del cliente"},
    {"EdSepararPorVieneDe", "Separar por presupuesto",
     "Marque para que se agrupe y separen las lineas según el documento del que vienen"},
    {"EdMostrarSerie", "Mostrar serie/estructura", "Marque para que se impriman la serie y el código de estructura"},
    {"EdPorCodigo", "Por código",
     "Marque si quiere que los elementos sálgan ordenador por código, en ez de por nombre."},
};
const char* const kHintSi = "Marque si quiere que se imprima este informe";
const char* const kHintResumen = "Muestra las opciones de este informe";
const char* const kHintOperacion = "Pulse para realizar la operación: abrir/cerrar/imprimir (<Intro>)";
const char* const kHintSalir = "Pulse para salir sin hacer nada (<Escape>)";
// The internal-use sheet's box keeps the hint of "Mostrar CIF cliente".
const char* const kHintSepararUsoInterno = "Marque para que se muestre en los datos del cliente";

// The messages of an uncalculated document, by journal.
const char* const kSinCalcular[3] = {"El presupuesto está sin calcular", "El pedido está sin calcular",
                                     "El albarán está sin calcular"};

// The literals hold accented letters in UTF-8, which a Latin-1 conversion would spoil.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Accepts null because the panels do not all have every box, button and summary, and hints()
// passes them without looking.
void hint(QWidget* control, const char* texto)
{
    if (control)
        control->setToolTip(u8(texto));
}

QLabel* etiqueta(QWidget* parent, const char* nombre, const char* texto)
{
    auto* l = new QLabel(u8(texto), parent);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// The minimum width is taken after the caption is set; asked earlier, the size hint would not
// count the text.
TMyCheckBox* casilla(QWidget* parent, const QString& nombre, const QString& caption)
{
    auto* c = new TMyCheckBox(parent);
    c->setObjectName(nombre);
    c->SetCaption(caption);
    c->setMinimumWidth(c->sizeHint().width());
    return c;
}

} // namespace

// Builds the controls of every printout, whatever the journal, since FDiario is assigned only
// after construction. Form_OnShow decides later what is seen.
TDiarioPresupuestos_Impreso_Form::TDiarioPresupuestos_Impreso_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Impreso_Form"));
    // Becomes the form's own layout, which creaPanel reaches through layout().
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);

    // The destination for all the printouts, and the buttons.
    Panel_Destino = new TMyPanel(this);
    Panel_Destino->setObjectName(QStringLiteral("Panel_Destino"));
    auto* rejilla = new QGridLayout(Panel_Destino);
    rejilla->setHorizontalSpacing(8);
    LabDestino = etiqueta(Panel_Destino, "LabDestino", "Destino");
    LabColor = etiqueta(Panel_Destino, "LabColor", "Color");
    LabCopias = etiqueta(Panel_Destino, "LabCopias", "Copias");
    LabImpresora = etiqueta(Panel_Destino, "LabImpresora", "Impresora");
    EdDestino = new TMyComboBox(Panel_Destino);
    EdDestino->setObjectName(QStringLiteral("EdDestino"));
    EdDestino->setMinimumWidth(200);
    EdColor = new TMyComboBox(Panel_Destino);
    EdColor->setObjectName(QStringLiteral("EdColor"));
    EdColor->setMinimumWidth(90);
    EdImpresora = new TMyComboBox(Panel_Destino);
    EdImpresora->setObjectName(QStringLiteral("EdImpresora"));
    EdImpresora->setMinimumWidth(300);
    EdCopias = new QLineEdit(Panel_Destino);
    EdCopias->setObjectName(QStringLiteral("EdCopias"));
    EdCopias->setMaxLength(5);
    EdCopias->setFixedWidth(60);
    EdDuplex = casilla(Panel_Destino, QStringLiteral("EdDuplex"), QStringLiteral("Duplex"));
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
    rejilla->addWidget(LabCopias, 0, 4);
    rejilla->addWidget(EdCopias, 0, 5);
    rejilla->addWidget(EdDuplex, 0, 6);
    rejilla->addWidget(LabImpresora, 1, 0);
    // Spans columns 1 to 6 under the other controls. Column 7 takes the spare width and pushes the
    // two buttons, each two rows high, to the right edge.
    rejilla->addWidget(EdImpresora, 1, 1, 1, 6);
    rejilla->addWidget(Button_Print, 0, 8, 2, 1);
    rejilla->addWidget(Button_Exit, 0, 9, 2, 1);
    rejilla->setColumnStretch(7, 1);
    layout->addWidget(Panel_Destino);

    // One panel per printout, in the printing order.
    for (int i = 0; i < kNumImpresos; ++i)
        creaPanel(TImpreso(i), this);
    layout->addStretch(1);

    General::MyStyle_LoadPanel(Panel_Destino);
    General::MyStyle_LoadButtons_ExitPrint(Button_Exit, Button_Print, true);
    // The activated signal comes only from a choice of the user, so filling the combos in
    // Form_OnShow does not call the handler. Guard::run keeps an exception from escaping into Qt's
    // event loop.
    connect(EdDestino, &QComboBox::activated, this, [this] { Guard::run([this] { EdDestino_OnClick(); }); });
    connect(EdColor, &QComboBox::activated, this, [this] { Guard::run([this] { EdDestino_OnClick(); }); });
}

TDiarioPresupuestos_Impreso_Form::~TDiarioPresupuestos_Impreso_Form() = default;

// Builds the row of one printout and keeps its controls in Paneles under the same index. Controls
// the printout lacks are not created, and the other methods test for null before using them.
void TDiarioPresupuestos_Impreso_Form::creaPanel(TImpreso I, QWidget* padre)
{
    const TImpresoDialogo& d = ImpresosDialogo()[size_t(I)];
    const QString sufijo = u'_' + QLatin1String(d.Nombre);
    TPanel& p = Paneles[size_t(I)];
    p.Panel = new QFrame(padre);
    p.Panel->setObjectName(QStringLiteral("Panel") + sufijo);
    p.Panel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* fila = new QHBoxLayout(p.Panel);
    fila->setContentsMargins(6, 2, 6, 2);
    p.EdSi = casilla(p.Panel, QStringLiteral("EdSi") + sufijo, u8(d.Caption));
    // One width for all, with room for the longest caption in bold.
    p.EdSi->setFixedWidth(300);
    // The filter is how the form sees double clicks on the tick, handled in eventFilter.
    p.EdSi->installEventFilter(this);
    // The flag tells the two uses of the handler apart: true for the printout's own tick, false
    // for the extra boxes.
    p.EdSi->SetOnClick([this, I] { EdSi_OnClick(I, true); });
    fila->addWidget(p.EdSi);
    for (int c = 0; c < kNumCasillas; ++c) {
        // Casilla gives the address of the option inside the parameters, or null when this
        // printout has no such option.
        if (!d.Casilla(FParametros, TCasilla(c)))
            continue;
        TMyCheckBox* box = casilla(p.Panel, QLatin1String(kCasillas[c].Nombre) + sufijo, u8(kCasillas[c].Caption));
        box->SetOnClick([this, I] { EdSi_OnClick(I, false); });
        p.Casillas[size_t(c)] = box;
        fila->addWidget(box);
    }
    // The options button and the summary are created together, only for a printout that can
    // describe its options.
    if (d.Resumen) {
        p.Button_Opciones = new TMyButton(p.Panel);
        p.Button_Opciones->setObjectName(QStringLiteral("Button_Opciones") + sufijo);
        p.Button_Opciones->SetCaption(QStringLiteral("Opciones..."));
        p.Button_Opciones->setMinimumWidth(96);
        p.Button_Opciones->SetOnClick([this, I] { Button_OnClick(I); });
        fila->addWidget(p.Button_Opciones);
        p.EdResumen = new QPlainTextEdit(p.Panel);
        p.EdResumen->setObjectName(QStringLiteral("EdResumen") + sufijo);
        p.EdResumen->setReadOnly(true);
        p.EdResumen->setFixedHeight(38);
        p.EdResumen->setMinimumWidth(320);
        fila->addWidget(p.EdResumen, 1);
    }
    // A summary already stretches to fill the row; without one, this spacer takes the rest and
    // keeps the boxes to the left.
    fila->addStretch(p.EdResumen ? 0 : 1);
    layout()->addWidget(p.Panel);
}

void TDiarioPresupuestos_Impreso_Form::hints()
{
    for (int i = 0; i < kNumImpresos; ++i) {
        const TPanel& p = Paneles[size_t(i)];
        hint(p.EdSi, kHintSi);
        for (int c = 0; c < kNumCasillas; ++c)
            hint(p.Casillas[size_t(c)], i == tiUsoInterno ? kHintSepararUsoInterno : kCasillas[c].Hint);
        hint(p.Button_Opciones, kHintOperacion);
        hint(p.EdResumen, kHintResumen);
    }
    hint(Button_Print, kHintOperacion);
    hint(Button_Exit, kHintSalir);
}

// Runs its steps in a fixed order: the parameters must be complete before the boxes are filled,
// the panels shown or hidden before the form is measured, and all of that before the focus is
// chosen.
void TDiarioPresupuestos_Impreso_Form::Form_OnShow()
{
    // 1. Caption, hints, size and place.
    setWindowTitle(QStringLiteral("Impresión de ") + NombreDiario(FDiario));
    hints();
    // 2. This journal's saved records and the shared destination.
    TEstadoDialogo& estado = Estado();
    // For these journals the saved record replaces the parameters Abrir put in the form.
    if (FDiario >= dd_Presupuestos && FDiario <= dd_Facturas)
        FParametros = estado.Guardados[size_t(FDiario - 1)];
    GlobalFastReport::FR_Parametros_Copia(FParametros_FR, estado.FR);
    SoloConstruidos(FParametros);
    // 3. Another document: the supplier order's trim from it.
    if (FTablaCab) {
        // Number and version identify the document; only quotes have a version, and the others
        // pass -1.
        const QString numero = GeneralTable::TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString());
        const int version = FDiario == dd_Presupuestos
                                ? GeneralTable::TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("VERSION?"), 0)
                                : -1;
        // DocumentoCambia stands first in the condition, so it is called for invoices too,
        // although they take no trim. When the document is the same as before, the trim in the
        // saved record stays.
        if (DocumentoCambia(estado, FDiario, numero, version) && FDiario != dd_Facturas)
            DespunteDelDocumento(
                FParametros.PedidoProveedor,
                GeneralTable::TablaCampo_GetAsInteger(FTablaCab, QStringLiteral("DPTPERTIP?"), 0),
                GeneralTable::TablaCampo_GetAsFloat(FTablaCab, QStringLiteral("DPTPTJMED?"), 0));
    }
    // 4. The destination controls.
    GlobalFastReport::FR_Parametros_AControl(FParametros_FR, EdDestino, EdImpresora, LabCopias, LabImpresora, EdDuplex,
                                             EdCopias, EdColor);
    // 5. The boxes from the records.
    for (int i = 0; i < kNumImpresos; ++i) {
        const TImpresoDialogo& d = ImpresosDialogo()[size_t(i)];
        TPanel& p = Paneles[size_t(i)];
        // The ticks are loaded from the record here; later changes go the other way, through
        // EdSi_OnClick.
        p.EdSi->SetChecked(d.Si(FParametros));
        for (int c = 0; c < kNumCasillas; ++c)
            if (TMyCheckBox* box = p.Casillas[size_t(c)])
                box->SetChecked(*d.Casilla(FParametros, TCasilla(c)));
    }
    // 6. Panels and summaries.
    RefrescaPaneles();
    RefrescaResumenes();
    // Measured only now, when the panels that do not apply are already hidden and take no room.
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    // 7. The focus.
    QWidget* foco = Button_Exit;
    // The first printout in focus order whose panel is shown and whose tick is enabled gets the
    // focus; if there is none, the exit button does. isHidden looks at the panel's own flag,
    // whereas isVisible would also depend on the form being on screen already.
    for (TImpreso i : OrdenFoco()) {
        const TPanel& p = Paneles[size_t(i)];
        if (!p.Panel->isHidden() && p.EdSi->isEnabled()) {
            foco = p.EdSi;
            break;
        }
    }
    foco->setFocus();
}

// Recomputes every panel from the parameters and the journal, not just the one clicked, so it can
// be called after any change.
void TDiarioPresupuestos_Impreso_Form::RefrescaPaneles()
{
    for (int i = 0; i < kNumImpresos; ++i) {
        const TVistaPanel v = VistaPanel(TImpreso(i), FParametros, FDiario);
        TPanel& p = Paneles[size_t(i)];
        p.Panel->setVisible(v.Visible);
        p.Panel->setEnabled(v.Habilitado);
        p.EdSi->SetEnabled(v.Habilitado);
        // Its size set too: the form's scaling then scales it once, as it
        // scales the others.
        QFont f = p.EdSi->font();
        // Qt gives -1 as the pixel size of a font measured in points, so the size is set again in
        // the unit it already has.
        if (f.pixelSize() > 0)
            f.setPixelSize(f.pixelSize());
        else
            f.setPointSizeF(f.pointSizeF());
        f.setBold(v.Marcado);
        p.EdSi->setFont(f);
        for (int c = 0; c < kNumCasillas; ++c)
            if (TMyCheckBox* box = p.Casillas[size_t(c)])
                box->setVisible(v.Casillas[size_t(c)]);
        // One test serves for both controls, as creaPanel makes them together.
        if (p.Button_Opciones) {
            p.Button_Opciones->setVisible(v.Opciones);
            p.EdResumen->setVisible(v.Opciones);
        }
    }
}

// Rewrites every summary, because an options dialog receives the whole parameter record and not
// only its own part.
void TDiarioPresupuestos_Impreso_Form::RefrescaResumenes()
{
    for (int i = 0; i < kNumImpresos; ++i) {
        const TImpresoDialogo& d = ImpresosDialogo()[size_t(i)];
        TPanel& p = Paneles[size_t(i)];
        if (!d.Resumen || !p.EdResumen)
            continue;
        p.EdResumen->setPlainText(d.Resumen(FParametros));
        // Leaves the first line in view, since the box is only 38 pixels high.
        p.EdResumen->verticalScrollBar()->setValue(0);
    }
}

// Only the printout's tick goes into FParametros at once, as the look of the panels depends on it.
// The extra boxes are collected in Form_OnHide.
void TDiarioPresupuestos_Impreso_Form::EdSi_OnClick(TImpreso Impreso, bool EsSi)
{
    TPanel& p = Paneles[size_t(Impreso)];
    if (EsSi)
        ImpresosDialogo()[size_t(Impreso)].Si(FParametros) = p.EdSi->Checked();
    RefrescaPaneles();
}

// Solo changes the marks in the record, so the ticks of all the panels are loaded again from it,
// not only the one double-clicked.
void TDiarioPresupuestos_Impreso_Form::EdSi_OnDblClick(TImpreso Impreso)
{
    Solo(FParametros, Impreso);
    for (int i = 0; i < kNumImpresos; ++i)
        Paneles[size_t(i)].EdSi->SetChecked(ImpresosDialogo()[size_t(i)].Si(FParametros));
    Paneles[size_t(Impreso)].EdSi->setFocus();
    RefrescaPaneles();
}

void TDiarioPresupuestos_Impreso_Form::Button_OnClick(TImpreso Impreso)
{
    const TImpresoDialogo& d = ImpresosDialogo()[size_t(Impreso)];
    // The options dialog writes into FParametros itself; a true result means there may be new
    // choices to summarise.
    if (d.Opciones && d.Opciones(FParametros, FDiario))
        RefrescaResumenes();
}

void TDiarioPresupuestos_Impreso_Form::EdDestino_OnClick()
{
    GlobalFastReport::FR_Parametros_ControlEnable(EdDestino, EdImpresora, EdColor, EdCopias, EdDuplex, LabImpresora,
                                                  LabCopias);
}

// Only closing with OK is checked; any other way out is let through. False keeps the dialog open.
bool TDiarioPresupuestos_Impreso_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    if (!AlgunoMarcado(FParametros)) {
        General::Msg_Error(QString::fromUtf8("No ha seleccionado ningún impreso"));
        return false;
    }
    // An exception from the check of the destination makes Guard::run return false, and the form
    // stays open for the user to correct it.
    return Guard::run([this] {
        GlobalFastReport::FR_Parametros_ControlCheck(EdDestino, EdImpresora, EdColor, EdCopias);
    });
}

// Gathers the destination and the extra boxes after OK and saves everything for the next opening.
// After a cancel nothing is stored, so the shared state keeps the earlier choices. Abrir reads the
// form's records once ShowModal returns and counts on this having run.
void TDiarioPresupuestos_Impreso_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    GlobalFastReport::FR_Parametros_DeControl(FParametros_FR, EdDestino, EdImpresora, EdColor, EdCopias, EdDuplex);
    for (int i = 0; i < kNumImpresos; ++i) {
        const TImpresoDialogo& d = ImpresosDialogo()[size_t(i)];
        // The ticks are missing here on purpose of the flow above: EdSi_OnClick and
        // EdSi_OnDblClick have already put them in the record.
        for (int c = 0; c < kNumCasillas; ++c)
            if (TMyCheckBox* box = Paneles[size_t(i)].Casillas[size_t(c)])
                *d.Casilla(FParametros, TCasilla(c)) = box->Checked();
    }
    TEstadoDialogo& estado = Estado();
    if (FDiario >= dd_Presupuestos && FDiario <= dd_Facturas)
        estado.Guardados[size_t(FDiario - 1)] = FParametros;
    GlobalFastReport::FR_Parametros_Copia(estado.FR, FParametros_FR);
}

// Qt sends press, release, double click and a second release. The first release has already
// toggled the box, so the double click is handled here and the second release is swallowed.
bool TDiarioPresupuestos_Impreso_Form::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on a tick box: the box takes the first click as a click;
    // the release that ends the double click is not a click of its own.
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kNumImpresos; ++i)
            if (Paneles[size_t(i)].EdSi == watched && Paneles[size_t(i)].EdSi->isEnabled()) {
                // Remembered before the handler runs, so the release that follows is recognised
                // even if the handler fails.
                FSoltarTrasDobleClic = Paneles[size_t(i)].EdSi;
                Guard::run([this, i] { EdSi_OnDblClick(TImpreso(i)); });
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == FSoltarTrasDobleClic) {
        // Cleared at once, so that just one release is lost and the next ordinary click works.
        FSoltarTrasDobleClic = nullptr;
        return true;
    }
    return TForm::eventFilter(watched, event);
}

namespace DiarioPresupuestos_Impreso {

// Returns false for a journal outside the range, after a cancel, or when no printing function
// returned true.
bool Abrir(TDatosDiario Diario)
{
    if (Diario < dd_Presupuestos || Diario > dd_Facturas)
        return false;
    return Dlg_Run([Diario] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(9, false);
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
        // Invoices are exempt from this check, which is why kSinCalcular has three messages: the
        // index counts from quotes, so 0 is the quote, 1 the order and 2 the delivery note.
        if (Diario != dd_Facturas && !TablaCampo_GetAsBoolean(cab, QStringLiteral("OKCALC"), false))
            throw EMessageAbort(QString::fromUtf8(kSinCalcular[Diario - dd_Presupuestos]));
        GlobalFastReport::FR_CargarImpresoras();
        // Declared outside the inner block, so the choices outlive the form, which is destroyed
        // before printing begins.
        TParametrosImpresos p;
        GlobalFastReport::TFR_Parametros fr;
        {
            auto form = Form_Create<TDiarioPresupuestos_Impreso_Form>(Dlg_Owner());
            // The journal, the header table and the parameters must be in place before ShowModal,
            // because Form_OnShow reads them.
            form->FDiario = Diario;
            form->FTablaCab = cab;
            form->FParametros = Parametros_Init(Diario);
            GlobalFastReport::FR_Parametros_Init(form->FParametros_FR);
            if (form->ShowModal() != mrOk)
                return false;
            p = form->FParametros;
            fr = form->FParametros_FR;
        }
        // Every one in turn: one that fails has told why, and the next runs;
        // but once the destination fails (a full disk, the printer) the rest
        // would fail alike, and that has been told once.
        bool alguno = false;
        // Spans the whole loop, so a destination that fails in one printout is known before the
        // next begins.
        const GlobalFastReport::TFR_Tanda tanda;
        for (const TImpresoDialogo& d : ImpresosDialogo()) {
            if (tanda.DestinoFallido())
                break;
            // Stays false if the printing function throws, so a failure never counts as done.
            bool hecho = false;
            // The ticks are not looked at here: each function receives the whole record and can
            // find its own there. Entries without a function are passed over.
            if (d.Imprimir)
                Guard::run([&] { hecho = d.Imprimir(p, fr, Diario); });
            alguno = alguno || hecho;
        }
        return alguno;
    });
}

} // namespace DiarioPresupuestos_Impreso

} // namespace talvex
