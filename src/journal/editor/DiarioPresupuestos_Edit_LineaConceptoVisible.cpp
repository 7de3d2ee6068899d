/*
 * Runs the modal dialog that adds, edits or shows one visible concept line of a journal document,
 * working on the record buffer of the journal's line table. Abrir checks the tables, lets the
 * caller attach callbacks, then calls Prepara, which puts the record in insert or edit state,
 * installs the before-post handler and binds the boxes. Steps registered in FPasos check what is
 * typed and write it to the record; the state and figure refreshes read the record back, so the
 * write has to come first. FValidar is off until binding ends and while code rewrites related
 * columns, which keeps the handlers quiet. Saving posts through Tabla_BeforePost, and
 * Form_OnDestroy releases the tables.
 */
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/editor/DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/base/TypedText.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Reglas.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace talvex {

using namespace Datos;
namespace RC = DiarioPresupuestos_Edit_LineaConceptoVisible_Reglas;
namespace LE = DiarioPresupuestos_Edit_LineaEstructura;
using EstructuraEditor::Rechaza;

namespace {

// Text colours for colorCV; the red also marks the pressed toggle buttons.
const QColor kAzulCV(0, 0, 255), kTealCV(0, 128, 128), kRojoCV(255, 0, 0);

// The read helpers take the bare column name and append the '?' themselves, so callers must not
// add it. The last argument is the fallback passed on: empty text here, 0 or false in the others.
QString textoCV(db::TDataSet* t, const QString& c)
{
    return GeneralTable::TablaCampo_GetAsString(t, c + u'?', QString());
}
double numeroCV(db::TDataSet* t, const QString& c)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, c + u'?', 0);
}
int enteroCV(db::TDataSet* t, const QString& c)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, c + u'?', 0);
}
bool logicoCV(db::TDataSet* t, const QString& c)
{
    return GeneralTable::TablaCampo_GetAsBoolean(t, c + u'?', false);
}
// The type held by the variant picks the setter, so callers must pass the type the column needs:
// 0.0 goes through the float setter, a plain 0 through the integer one.
void ponCV(db::TDataSet* t, const QString& c, const QVariant& v)
{
    const QString campo = c + u'?';
    switch (v.typeId()) {
    case QMetaType::Bool: GeneralTable::TablaCampo_SetAsBoolean(t, campo, v.toBool()); break;
    case QMetaType::Int: GeneralTable::TablaCampo_SetAsInteger(t, campo, v.toInt()); break;
    case QMetaType::Double: GeneralTable::TablaCampo_SetAsFloat(t, campo, v.toDouble()); break;
    // Whatever is not a bool, int or double is written as text, a 64-bit integer included.
    default: GeneralTable::TablaCampo_SetAsString(t, campo, v.toString()); break;
    }
}

// A master's record by code on its twin.
bool buscaCV(db::TApolloTable* twin, const QString& codigo, int ancho)
{
    // A blank code, or one longer than the key's width, counts as not found without touching the
    // twin.
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c.size() > ancho)
        return false;
    twin->Refresh();
    // The key is compared at its full width, so with width 4 the code "12" is padded to four
    // places first. When it is found the twin stays on that record, and the callers read its
    // columns from there.
    return GeneralApollo::Apollo_Busca(twin, QStringLiteral("COD"), General::Str_PadRight(c, ancho));
}

// Two palette roles are set because edits draw their text with Text and labels with WindowText. A
// colour other than Azul or Teal comes out red.
void colorCV(QWidget* w, RC::TColor c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, c == RC::TColor::Azul ? kAzulCV : c == RC::TColor::Teal ? kTealCV : kRojoCV);
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
    w->setPalette(pal);
}

// A sunken, right-aligned box for a calculated figure; it starts empty.
QLabel* panelCV(QWidget* parent, const char* nombre)
{
    QLabel* l = Diario_Etiqueta(parent, QLatin1String(nombre), QString());
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

// Builds the widgets and layouts without touching a table: the boxes only learn their column names
// here and get their data source in Prepara. The object names matter, because RefrescaEstados
// matches them against the rules' sets and derives each box's label name from them.
TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::TDiarioPresupuestos_Edit_LineaConceptoVisible_Form(
    QWidget* parent)
    : TForm(parent), FSaved(std::make_unique<GeneralTable::TTablesSaved>())
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaConceptoVisible_Form"));
    setWindowTitle(QStringLiteral("Editar concepto visible"));
    auto* raiz = new QVBoxLayout(this);
    auto* cuerpo = new QHBoxLayout;
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    // The width given is a minimum; the loop further down turns it into a fixed width for the
    // short boxes. Columns that hold codes are typed in upper case.
    const auto edit = [this](const char* nombre, const char* campo, int ancho) {
        auto* e = new TMyDbEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->SetDataField(QLatin1String(campo));
        e->SetUpperCase(DiarioPresupuestos_Edit_LineaEstructura::CampoDeCodigo(QLatin1String(campo)));
        e->setMinimumWidth(ancho);
        return e;
    };
    const auto etiqueta = [this](const char* nombre, const char* texto) {
        return Diario_Etiqueta(this, QLatin1String(nombre), QString::fromUtf8(texto));
    };
    const auto boton = [this](const char* nombre, const char* glifo, const char* hint) {
        auto* b = new TMyButton(this);
        b->setObjectName(QLatin1String(nombre));
        General::MyStyle_LoadButton(b, QLatin1String(glifo), QString::fromUtf8(hint));
        b->setMinimumSize(36, 28);
        return b;
    };

    EdNumero = edit("EdNumero", "NUMERO", 100);
    EdVersion = edit("EdVersion", "VERSION", 30);
    EdLinea = edit("EdLinea", "LINEA", 50);
    EdVieneDeNum = edit("EdVieneDeNum", "VIENEDENUM", 100);
    EdVieneDeVer = edit("EdVieneDeVer", "VIENEDEVER", 30);
    EdVieneDeLin = edit("EdVieneDeLin", "VIENEDELIN", 50);
    EdReferencia = edit("EdReferencia", "REFERENCIA", 200);
    EdConcepCodi = edit("EdConcepCodi", "CONCEPCODI", 60);
    EdDescripcio = new TDBMemo(this);
    EdDescripcio->setObjectName(QStringLiteral("EdDescripcio"));
    EdDescripcio->SetDataField(QStringLiteral("DESCRIPCIO"));
    EdDescripcio->setMinimumSize(360, 70);
    EdConcepReag = edit("EdConcepReag", "CONCEPREAG", 60);
    EdConcepCost = edit("EdConcepCost", "CONCEPCOST", 100);
    EdCantidad = edit("EdCantidad", "CANTIDAD", 100);
    EdPtjDtoQueL = new TMyDbComboBox(this);
    EdPtjDtoQueL->setObjectName(QStringLiteral("EdPtjDtoQueL"));
    EdPtjDtoQueL->SetDataField(QStringLiteral("PTJDTOQUEL"));
    EdPtjDtoUni1 = edit("EdPtjDtoUni1", "PTJDTOUNI1", 60);
    EdPtjDtoUni2 = edit("EdPtjDtoUni2", "PTJDTOUNI2", 60);
    EdTotImp = edit("EdTotImp", "TOTIMP", 110);
    EdTotImpCDto = edit("EdTotImpCDto", "TOTIMPCDTO", 110);
    for (TMyDbEdit* e : {EdConcepCost, EdCantidad, EdPtjDtoUni1, EdPtjDtoUni2, EdTotImp, EdTotImpCDto})
        e->setAlignment(Qt::AlignRight);
    // EdReferencia, EdTotImp and EdTotImpCDto are left out, so they keep just a minimum width and
    // can grow with their cell.
    for (TMyDbEdit* e : {EdNumero, EdVersion, EdLinea, EdVieneDeNum, EdVieneDeVer, EdVieneDeLin, EdConcepCodi,
                         EdConcepReag, EdConcepCost, EdCantidad, EdPtjDtoUni1, EdPtjDtoUni2})
        e->setFixedWidth(e->minimumWidth());
    // Built by hand instead of with panelCV because it shows a name, not a figure, and so is not
    // right-aligned.
    PanConcepReag = Diario_Etiqueta(this, QStringLiteral("PanConcepReag"), QString());
    PanConcepReag->setFrameShape(QFrame::Panel);
    PanConcepReag->setFrameShadow(QFrame::Sunken);
    PanConcepReag->setMinimumWidth(220);
    PanCantidadSe = panelCV(this, "PanCantidadSe");
    PanCantidadPn = panelCV(this, "PanCantidadPn");
    PanTotCosCon = panelCV(this, "PanTotCosCon");
    PanTotCosPro = panelCV(this, "PanTotCosPro");
    PanTotCos = panelCV(this, "PanTotCos");
    PanSinCalculos = panelCV(this, "PanSinCalculos");
    PanTotUni = panelCV(this, "PanTotUni");
    PanTotDto = panelCV(this, "PanTotDto");
    PanTotBenC = panelCV(this, "PanTotBenC");
    Diario_Hint(PanTotUni, QStringLiteral("Es el importe unitario antes de descuento"));

    Button_Descripcio = boton("Button_Descripcio", "BUTTON_EDIT", "Pulse para modificar la descripción");
    Button_ConcepFija = boton("Button_ConcepFija", "BUTTON_LOCK",
                              "Pulse para bloquear el coste unitario que calcula el programa y poner en su lugar un "
                              "coste fijo");
    Button_NoCalcular =
        boton("Button_NoCalcular", "BUTTON_CALC", "Pulse para activar/desactivar que no se calcule el despiece");
    Button_Fijado =
        boton("Button_Fijado", "BUTTON_LOCK", "Pulse para activar/desactivar que el importe se meta a mano");
    Button_PtjDescuento = new TMyButton(this);
    Button_PtjDescuento->setObjectName(QStringLiteral("Button_PtjDescuento"));
    Button_PtjDescuento->SetCaption(QStringLiteral("Detalle"));
    Button_PtjDescuento->setMinimumSize(80, 28);
    Button_Importes =
        boton("Button_Importes", "BUTTON_SHOW", "Pulse para ver los importes mas detalladamente");
    // Their state follows the line's flags.
    for (TMyButton* b : {Button_ConcepFija, Button_NoCalcular, Button_Fijado}) {
        b->SetBehaviour(mybtnb_Estado);
        b->SetColorDown(kRojoCV);
    }

    // Left: the line's data.
    LabNumero = etiqueta("LabNumero", "Presupuesto");
    LabCantidadSe = etiqueta("LabCantidadSe", "Pedidas");
    // The current grid row. A row's label is added with f and its last item with f++, so the label
    // has to be added first or it would land one row lower.
    int f = 0;
    auto* numero = new QHBoxLayout;
    numero->addWidget(EdNumero);
    numero->addWidget(EdVersion);
    numero->addSpacing(12);
    numero->addWidget(etiqueta("LabLinea", "Línea"));
    numero->addWidget(EdLinea);
    numero->addStretch(1);
    g->addWidget(LabNumero, f, 0);
    g->addLayout(numero, f++, 1, 1, 3);
    auto* viene = new QHBoxLayout;
    viene->addWidget(EdVieneDeNum);
    viene->addWidget(EdVieneDeVer);
    viene->addWidget(EdVieneDeLin);
    viene->addStretch(1);
    g->addWidget(etiqueta("LabVieneDeNum", "Viene de"), f, 0);
    g->addLayout(viene, f++, 1, 1, 3);
    g->addWidget(etiqueta("LabReferencia", "Referen.obra"), f, 0);
    g->addWidget(EdReferencia, f++, 1, 1, 3);
    auto* concepto = new QHBoxLayout;
    concepto->addWidget(EdConcepCodi);
    concepto->addWidget(Button_ConcepFija);
    concepto->addStretch(1);
    g->addWidget(etiqueta("LabConcepCodi", "Concepto"), f, 0);
    g->addLayout(concepto, f++, 1, 1, 3);
    auto* descripcion = new QHBoxLayout;
    descripcion->addWidget(EdDescripcio, 1);
    descripcion->addWidget(Button_Descripcio, 0, Qt::AlignTop);
    g->addWidget(etiqueta("LabDescripcio", "Descripción"), f, 0, Qt::AlignTop);
    g->addLayout(descripcion, f++, 1, 1, 3);
    auto* reag = new QHBoxLayout;
    reag->addWidget(EdConcepReag);
    reag->addWidget(PanConcepReag, 1);
    g->addWidget(etiqueta("LabConcepReag", "Reagrupamiento"), f, 0);
    g->addLayout(reag, f++, 1, 1, 3);
    g->addWidget(etiqueta("LabConcepCost", "Coste ud.med."), f, 0);
    g->addWidget(EdConcepCost, f++, 1);
    auto* cantidad = new QHBoxLayout;
    cantidad->addWidget(EdCantidad);
    cantidad->addSpacing(12);
    cantidad->addWidget(LabCantidadSe);
    cantidad->addWidget(PanCantidadSe);
    cantidad->addWidget(etiqueta("LabCantidadPn", "Pendientes"));
    cantidad->addWidget(PanCantidadPn);
    cantidad->addStretch(1);
    g->addWidget(etiqueta("LabCantidad", "Unidades"), f, 0);
    g->addLayout(cantidad, f++, 1, 1, 3);
    auto* dto = new QHBoxLayout;
    dto->addWidget(EdPtjDtoQueL);
    dto->addWidget(EdPtjDtoUni1);
    dto->addWidget(EdPtjDtoUni2);
    dto->addWidget(Button_PtjDescuento);
    dto->addStretch(1);
    g->addWidget(etiqueta("LabPtjDtoQueL", "Descuento"), f, 0);
    g->addLayout(dto, f++, 1, 1, 3);
    // The empty row after the last one takes the spare height and keeps the boxes together at the
    // top.
    g->setRowStretch(f, 1);
    cuerpo->addLayout(g, 1);

    // Right: the figures.
    FCifras = new QGridLayout;
    int c = 0;
    // Adds one label and figure as a row and moves c on to the next row, so the order of the calls
    // below is the order on screen.
    const auto cifra = [&](QWidget* w, const char* etiquetaNombre, const char* texto) {
        FCifras->addWidget(etiqueta(etiquetaNombre, texto), c, 0);
        FCifras->addWidget(w, c++, 1);
    };
    cifra(PanTotCosCon, "LabTotCosCon", "Conceptos");
    cifra(PanTotCosPro, "LabTotCosPro", "+Prorrateo");
    cifra(PanTotCos, "LabTotCos", "=Costes");
    cifra(PanSinCalculos, "LabSinCalculos", "Sin cálculos");
    // The row of the amount before discount is remembered, as FFilaImpCDto is for the discounted
    // one, because RefrescaEstados moves Button_Fijado between them. Counting from 0 they are rows
    // 4 and 7.
    FFilaImp = c;
    cifra(EdTotImp, "LabTotImp", "=Importe");
    cifra(PanTotUni, "LabTotUni", "(Imp.unit.)");
    cifra(PanTotDto, "LabTotDto", "-Descuento");
    FFilaImpCDto = c;
    cifra(EdTotImpCDto, "LabTotImpCDto", "=Imp.c.dto.");
    cifra(PanTotBenC, "LabTotBenC", "(Ben.c.dto.)");
    FCifras->addWidget(Button_Fijado, FFilaImp, 2);
    // After nine rows of figures c is 9, so this button sits on row 9, Button_Importes on row 10,
    // and row 11 takes the spare height.
    FCifras->addWidget(Button_NoCalcular, c, 2);
    FCifras->addWidget(Button_Importes, c + 1, 2);
    FCifras->setRowStretch(c + 2, 1);
    cuerpo->addSpacing(16);
    cuerpo->addLayout(FCifras);
    raiz->addLayout(cuerpo, 1);
    const TDiarioBarra b = Diario_BarraBotones(this, raiz, false);
    Button_Save = b.Save;
    Button_Exit = b.Exit;

    // The callback and FDiario are looked up at the click, not here, so the caller may attach
    // callbacks after construction. Before Prepara ends FValidar is false and the click does
    // nothing.
    Button_Descripcio->SetOnClick([this] {
        if (OnDescripcion && FValidar)
            OnDescripcion(FDiario, editando());
    });
    Button_ConcepFija->SetOnClick([this] { ConmutaConcepFija(); });
    Button_NoCalcular->SetOnClick([this] { ConmutaNoCalcular(); });
    Button_Fijado->SetOnClick([this] { ConmutaFijado(); });
    // The empty column name asks for the dialog without pointing at a percentage, unlike
    // Tabla_BeforePost, which passes the one out of range. The states are refreshed only when the
    // callback answers true.
    Button_PtjDescuento->SetOnClick([this] {
        if (OnDescuentoPorcentajes && FValidar && OnDescuentoPorcentajes(FDiario, editando(), QString()))
            RefrescaEstados();
    });
    Button_Importes->SetOnClick([this] {
        if (OnCostesEImportes && FValidar)
            OnCostesEImportes(FDiario);
    });

    // These steps can run more than once for the same text, on leaving the box and again before
    // the post, so they have to give the same result when repeated.
    FPasos.Agrega(EdConcepCodi, [this] { ConcepCodi_OnExit(); });
    FPasos.Agrega(EdConcepReag, [this] { ConcepReag_OnExit(); });
    // A line whose cost the document cannot hold is refused where it is typed.
    const auto costeLinea = [this](QWidget* caja) {
        // Both values come from the boxes and not from the record, because the box being checked
        // has not been written yet. The limit depends on units and cost together, so either box
        // can break it and both steps call this check, each passing itself as the box refused.
        double coste = 0, unidades = 0;
        General::ControlAValor_Double(EdConcepCost, coste, 4, 0);
        General::ControlAValor_Double(EdCantidad, unidades, 2, 0);
        const QString motivo = RC::MotivoCosteLinea(unidades, coste);
        General::Control_RefuseIf(caja, !motivo.isEmpty(), motivo);
    };
    // A box's step takes the place of the write that leaving it makes: once
    // the check passes, the value typed goes to the line, so that what
    // follows (the figures, the discount mode's boxes) sees it.
    // The texts keep one byte a character: one they cannot hold is refused
    // naming the box, not the column.
    FPasos.Agrega(EdReferencia, [this] {
        const QString motivo = General::Motivo_NoAdmite(General::Control_Label(EdReferencia), EdReferencia->text());
        General::Control_RefuseIf(EdReferencia, !motivo.isEmpty(), motivo);
        EdReferencia->UpdateRecord();
    });
    FPasos.Agrega(EdDescripcio, [this] {
        const QString motivo =
            General::Motivo_NoAdmite(General::Control_Label(EdDescripcio), EdDescripcio->toPlainText());
        General::Control_RefuseIf(EdDescripcio, !motivo.isEmpty(), motivo);
        EdDescripcio->UpdateRecord();
    });
    // The box's own range goes first, then the joint check with the units, and the write last: a
    // refusal leaves the earlier cost in the record.
    FPasos.Agrega(EdConcepCost, [this, costeLinea] {
        General::ControlAbortSiNo_Double(EdConcepCost, true, 0, 999999.999);
        costeLinea(EdConcepCost);
        EdConcepCost->UpdateRecord();
    });
    FPasos.Agrega(EdCantidad, [this, costeLinea] {
        General::ControlAbortSiNo_Double(EdCantidad, true, 0, RC::kCantidadMaxima);
        costeLinea(EdCantidad);
        EdCantidad->UpdateRecord();
        // The figures are calculated from the record, so they are refreshed after UpdateRecord;
        // before it they would still show the old quantity.
        RefrescaCifras();
    });
    FPasos.Agrega(EdPtjDtoQueL, [this] {
        // PtjDtoQueL_OnExit reads the mode from the record, so the chosen one has to be written
        // before the call.
        EdPtjDtoQueL->UpdateRecord();
        PtjDtoQueL_OnExit();
    });
    for (TMyDbEdit* e : {EdPtjDtoUni1, EdPtjDtoUni2})
        FPasos.Agrega(e, [e] {
            General::ControlAbortSiNo_Double(e, true, 0, RC::kPtjMaximo);
            e->UpdateRecord();
        });
    for (TMyDbEdit* e : {EdTotImp, EdTotImpCDto})
        FPasos.Agrega(e, [e] {
            // Within what the column holds: N 11,3 keeps no amount below
            // -999.999,999.
            double menor = -RC::kImporteMaximo, mayor = RC::kImporteMaximo;
            // Without a bound field, or with one that gives no width, the rule's own limits stand
            // alone.
            if (const db::TField* f = e->Field(); f && f->Width() > 0) {
                double columnaMenor = 0, columnaMayor = 0;
                TypedText::ColumnRange(f->Width(), f->Decimals(), columnaMenor, columnaMayor);
                // The narrower limit wins at each end. In N 11,3 the sign takes one of the eleven
                // places, which is why the lower end stops at -999.999,999 whenever kImporteMaximo
                // is larger than that.
                menor = std::max(menor, columnaMenor);
                mayor = std::min(mayor, columnaMayor);
            }
            General::ControlAbortSiNo_Double(e, true, menor, mayor);
            e->UpdateRecord();
        });
}

TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::~TDiarioPresupuestos_Edit_LineaConceptoVisible_Form()
{
    // After Abrir has closed the form this does nothing, since FCerrado is set. It matters when an
    // exception leaves before that call: the pending record is then cancelled and the handler that
    // captures this form is removed.
    Form_OnDestroy();
}

// Takes the form from built to ready. The record is put in its state and filled first, then the
// handler is installed, the combo filled and the controls bound, and only then is FValidar
// switched on. Call it once, after the callbacks are attached, with the journal's header on the
// document the line belongs to.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::Prepara(TDatosDiario Diario, General::TRecordEditMode EditMode)
{
    FDiario = Diario;
    FEditMode = EditMode;
    FTablaCab = Global::Diario_TablaCabecera(Diario);
    FTabla = Global::Diario_TablaLineas(Diario);
    FTabla_Aux = Global::Diario_TablaLineasAux(Diario);
    FDatasource = Global::Diario_DataSourceLineas(Diario);
    General::AbortIf(!FTablaCab || !FTabla || !FTabla_Aux);
    // Both tables are held in FSaved until Form_OnDestroy resets it, which happens after the line
    // has been posted or cancelled.
    FSaved->Add(FTablaCab, GeneralTable::tso_RestorePosition);
    FSaved->Add(FTabla, GeneralTable::tso_SetEdit | GeneralTable::tso_RestorePosition);

    if (FEditMode == General::rem_Add) {
        const QString numero = textoCV(FTablaCab, QStringLiteral("NUMERO"));
        const int version = enteroCV(FTablaCab, QStringLiteral("VERSION"));
        // The number shown; the line takes the next free one when it is
        // saved, should another line take this one meanwhile.
        const std::optional<int> ultima = Documento::UltimaLinea(Diario, numero, version);
        // Checked before Append, so that a document with no line number left is refused without
        // leaving a record half inserted.
        General::AbortMsgIf(!Documento::LineaSiguiente(ultima), Documento::LineaTextoAgotada());
        RC::TCliente cliente;
        const int cabQue = enteroCV(FTablaCab, QStringLiteral("PTJDTOQUEC"));
        db::TApolloTable* cli = &Data->ClientesAUX;
        // The customer's discounts matter only when the header leaves the discount to its lines.
        // In another header mode, or with a blank or unknown customer, Encontrado is not set and
        // the defaults are worked out without them, with no refusal.
        if (cabQue == dpdqcIndicadoEnLineas && buscaCV(cli, textoCV(FTablaCab, QStringLiteral("CLIENTE")), 9)) {
            cliente.Encontrado = true;
            cliente.PtjDtoQueC = enteroCV(cli, QStringLiteral("PTJDTOQUEC"));
            cliente.PtjDtoQueL = enteroCV(cli, QStringLiteral("PTJDTOQUEL"));
            for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
                cliente.Ptj.insert(QLatin1String(n), numeroCV(cli, QLatin1String(n)));
            for (const QString& n : LE::CamposPtjDetallados())
                cliente.Ptj.insert(n, numeroCV(cli, n));
        }
        FTabla->Append();
        // The record is initialised before the defaults are written, so that they land on top of
        // it. Each default reaches its setter through ponCV by the type of its value.
        GeneralTable::TablaRegistro_Inicializa(FTabla);
        for (const auto& [campo, valor] : RC::Defectos(numero, version, ultima, cabQue, cliente))
            ponCV(FTabla, campo, valor);
    } else if (FEditMode == General::rem_Edit) {
        // Show mode takes neither branch: the record is not put in edit state, so closing has
        // nothing to post or cancel.
        Global::Diario_EditReintentando(FTabla);
    }
    // The code the line opens with. Leaving the box without changing it must not bring the
    // master's description and cost over those stored in the line.
    FOld_ConcepCodi = textoCV(FTabla, QStringLiteral("CONCEPCODI")).trimmed();
    // The handler captures this form, so it must not outlive it; Form_OnDestroy takes it away.
    FTabla->SetBeforePost([this](db::TDataSet* t) { Tabla_BeforePost(t); });

    // The discount modes, before binding.
    const int cabQue = enteroCV(FTablaCab, QStringLiteral("PTJDTOQUEC"));
    // Whether the rules offer the mode dpdqlVariosOcultos for this configuration, header mode and
    // the line's present mode; the combo is filled with or without it accordingly.
    bool varios = false;
    for (TDatosPtjDescuento_QueLin m :
         RC::ModosOfrecidos(Global::Configuracion_Programa.PtjDtoDeta, cabQue, enteroCV(FTabla, QStringLiteral("PTJDTOQUEL"))))
        varios = varios || m == dpdqlVariosOcultos;
    DatosPtjDescuento_QueLin_LlenaCombo(EdPtjDtoQueL, false, varios);
    // Controls are found by type, not by a list, so a new data box is bound without a change here.
    // One whose column the journal's line table lacks stays unbound.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            if (FTabla->FindField(d->DataField()))
                d->SetDataSource(FDatasource);
    // Switched on only now, so that no handler reacted to the filling and binding above.
    FValidar = true;

    // Null for a journal that has no texts for this dialog. Abrir refuses those journals before
    // creating the form, and another caller of Prepara would have to do the same.
    const RC::TTextos* t = RC::Textos(Diario);
    setWindowTitle(RC::Titulo(Diario, EditMode));
    LabNumero->setText(QString::fromUtf8(t->LabNumero));
    LabCantidadSe->setText(QString::fromUtf8(t->LabCantidadSe));
    Diario_Hint(EdNumero, QString::fromUtf8(t->HintNumero));
    Diario_Hint(EdVersion, QString::fromUtf8(t->HintNumero));
    Diario_Hint(EdVieneDeNum, QString::fromUtf8(t->HintVieneDe));
    Diario_Hint(EdVieneDeVer, QString::fromUtf8(t->HintVieneDe));
    Diario_Hint(PanCantidadSe, QString::fromUtf8(t->HintCantidadSe));
    // The permission also passed to RC::Estado and RC::Cifras; here it chooses whether the hints
    // speak of costs or of amounts.
    const bool costes = Global::Permiso(7);
    Diario_Hint(PanTotCosCon, costes ? QStringLiteral("Muestra el coste de los conceptos visibles")
                                     : QStringLiteral("Muestra el importe de los conceptos visibles"));
    Diario_Hint(PanTotCosPro, costes ? QStringLiteral("Muestra el coste del prorrateo (despunte)")
                                     : QStringLiteral("Muestra el importe del prorrateo (despunte)"));
    Diario_Hint(EdTotImp, costes ? QStringLiteral("Muestra el importe final antes de descuentos")
                                 : QStringLiteral("Muestra el importe final antes de descuentos (la suma de todos los "
                                                  "importes anteriores)"));
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, editando());
    Button_Save->setVisible(editando());

    // Comes before the focus is placed, because it decides which boxes are writable and the loop
    // below asks for that.
    RefrescaEstados();
    RefrescaCifras();
    // The focus goes to the line number if it is writable, else to the reference, else to the exit
    // button, which is accepted without the question so that the loop ends on some control.
    for (QWidget* w : {static_cast<QWidget*>(EdLinea), static_cast<QWidget*>(EdReferencia),
                       static_cast<QWidget*>(Button_Exit)})
        if (w == Button_Exit || General::Control_GetWritable(w)) {
            w->setFocus();
            break;
        }
}

// Undoes Prepara, once: a second call, or one made before the line table was assigned, returns at
// once. The controls are unbound and the handler removed before Cancel, so neither reacts to it,
// and FSaved goes last, when no edit is pending.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::Form_OnDestroy()
{
    if (FCerrado || !FTabla)
        return;
    FCerrado = true;
    FValidar = false;
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(nullptr);
    FTabla->SetBeforePost({});
    // After a save the table is already in browse state and nothing is cancelled; this covers a
    // form that goes away with the record still open.
    if (FTabla->Active() && FTabla->State() != db::dsBrowse)
        FTabla->Cancel();
    FSaved.reset();
}

// Reads the code from the record, so the caller writes CONCEPREAG first. An empty code skips the
// lookup and blanks the panel.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::nombreReagrupa()
{
    QString nombre;
    const QString codigo = textoCV(FTabla, QStringLiteral("CONCEPREAG")).trimmed();
    if (!codigo.isEmpty())
        Global::Reagrupa_Nombre(codigo, nombre);
    PanConcepReag->setText(nombre);
}

// The regrouping and the unit cost (and with Codigo the description) from
// the concept master; empty and 0 for an empty or unknown code.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::conceptoDelMaestro(bool Codigo)
{
    const QString codigo = textoCV(FTabla, QStringLiteral("CONCEPCODI")).trimmed();
    db::TApolloTable* con = &Data->ConceptoAUX;
    const bool hay = buscaCV(con, codigo, 4);
    {
        // Validation is off just for these writes and comes back at the end of the block, even if
        // one of them throws.
        const QScopedValueRollback<bool> sinValidar(FValidar, false);
        if (Codigo)
            ponCV(FTabla, QStringLiteral("DESCRIPCIO"), hay ? textoCV(con, QStringLiteral("NOMBRE")).trimmed() : QString());
        // With a fixed cost, a change of code replaces the description alone and keeps the line's
        // regrouping and cost. Called with Codigo false, when the lock is released, both are taken
        // from the master again.
        if (!Codigo || !logicoCV(FTabla, QStringLiteral("CONCEPFIJA"))) {
            ponCV(FTabla, QStringLiteral("CONCEPREAG"), hay ? textoCV(con, QStringLiteral("REAGRUPAMI")) : QString());
            ponCV(FTabla, QStringLiteral("CONCEPCOST"), hay ? numeroCV(con, QStringLiteral("COSTEUNIT")) : 0.0);
        }
    }
    nombreReagrupa();
}

// A known code is kept, an unknown one opens the selector, and giving that up refuses the box. A
// blank code is accepted and clears what came from the master, except the regrouping and cost of a
// line with a fixed cost.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::ConcepCodi_OnExit()
{
    if (!FValidar)
        return;
    QString codigo = EdConcepCodi->text().trimmed();
    bool elegido = false;
    if (!codigo.isEmpty() && !buscaCV(&Data->ConceptoAUX, codigo, 4)) {
        if (!Global::Concepto_Selecciona(&codigo))
            Rechaza(EdConcepCodi, General::Motivo_NoExiste(General::Control_Label(EdConcepCodi), codigo));
        codigo = codigo.trimmed();
        elegido = true;
    }
    ponCV(FTabla, QStringLiteral("CONCEPCODI"), codigo);
    // A code picked in the selector reloads the master even when it equals the old one: with 0012
    // in the line, typing an unknown 0099 and picking 0012 loads its description again. A typed
    // code that has not changed keeps what the user edited.
    if (elegido || codigo != FOld_ConcepCodi)
        conceptoDelMaestro(true);
    FOld_ConcepCodi = codigo;
}

// Follows the same path as the concept code, but without comparing with the old one: writing the
// same code again changes nothing else in the line, and only the name shown depends on it.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::ConcepReag_OnExit()
{
    if (!FValidar)
        return;
    QString codigo = EdConcepReag->text().trimmed();
    if (!codigo.isEmpty() && !buscaCV(&Data->ReagrupaAUX, codigo, 4)) {
        if (!Global::Reagrupa_Selecciona(&codigo))
            Rechaza(EdConcepReag, General::Motivo_NoExiste(General::Control_Label(EdConcepReag), codigo));
        codigo = codigo.trimmed();
    }
    ponCV(FTabla, QStringLiteral("CONCEPREAG"), codigo);
    nombreReagrupa();
}

// Settles the percentages after a change of discount mode. It works on the mode already written to
// the record, and one that is not recognised is refused as an empty box.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::PtjDtoQueL_OnExit()
{
    if (!FValidar)
        return;
    const TDatosPtjDescuento_QueLin modo =
        DatosPtjDescuento_QueLin_DeInteger(enteroCV(FTabla, QStringLiteral("PTJDTOQUEL")));
    if (modo == dpdqlUnknow)
        Rechaza(EdPtjDtoQueL, General::Motivo_Vacio(General::Control_Label(EdPtjDtoQueL)));
    {
        const QScopedValueRollback<bool> sinValidar(FValidar, false);
        // Percentages the new mode does not use are set to zero, so none stays in the line out of
        // sight. Going from a single discount of 10 to a detailed mode leaves PTJDTOUNI1 at 0 and
        // keeps the detailed columns; a mode that is neither empties both groups. Columns already
        // at zero are not written.
        if (!LE::DescuentoUnico(modo))
            for (const char* n : {"PTJDTOUNI1", "PTJDTOUNI2"})
                if (numeroCV(FTabla, QLatin1String(n)) != 0)
                    ponCV(FTabla, QLatin1String(n), 0.0);
        if (!LE::DescuentoDetallado(modo))
            for (const QString& n : LE::CamposPtjDetallados())
                if (numeroCV(FTabla, n) != 0)
                    ponCV(FTabla, n, 0.0);
    }
    RefrescaEstados();
}

// The last gate before the line is stored: throwing here stops the post and leaves the record
// open. The boxes' steps go first, so that what follows reads their values from the record, and
// the derived columns are filled last, once nothing refuses the line.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::Tabla_BeforePost(db::TDataSet* Tabla)
{
    FPasos.Todos();
    const int cabQue = enteroCV(FTablaCab, QStringLiteral("PTJDTOQUEC"));
    const int linQue = enteroCV(Tabla, QStringLiteral("PTJDTOQUEL"));
    // The detailed percentages are checked only when they apply: the header leaves the discount to
    // the lines and the line's mode is a detailed one.
    if (editando() && cabQue == dpdqcIndicadoEnLineas &&
        LE::DescuentoDetallado(DatosPtjDescuento_QueLin_DeInteger(linQue)))
        if (const std::optional<QString> fuera = RC::PtjCategoriaFuera([&](const QString& c) { return numeroCV(Tabla, c); })) {
            if (!OnDescuentoPorcentajes)
                throw EMessageAbort(QStringLiteral("El porcentaje de descuento ") + *fuera +
                                    QStringLiteral(" debe estar entre 0 y 100"));
            // The dialog opens on the column that is out of range. The post is abandoned even when
            // the user corrects it there, so saving has to be asked for again.
            if (OnDescuentoPorcentajes(FDiario, true, *fuera))
                RefrescaEstados();
            throw EAbort();
        }
    RC::TAntesDeGuardar a;
    a.NoCalcular = logicoCV(Tabla, QStringLiteral("NOCALCULAR"));
    a.Fijado = logicoCV(Tabla, QStringLiteral("FIJADO"));
    a.CabFijado = logicoCV(FTablaCab, QStringLiteral("FIJADO"));
    a.CabPtjDtoQueC = cabQue;
    a.LinPtjDtoQueL = linQue;
    // A new line settles its number here, before the key is built, so that the duplicate check
    // below looks for the number that will really be stored. Form_OnCloseQuery holds the line
    // table's turn meanwhile.
    if (Tabla->State() == db::dsInsert)
        Documento::LineaNueva_TomaLibre(FDiario, Tabla);
    const QString clave = Global::Diario_ClaveLinea(textoCV(Tabla, QStringLiteral("NUMERO")),
                                                    enteroCV(Tabla, QStringLiteral("VERSION")),
                                                    enteroCV(Tabla, QStringLiteral("LINEA")), FDiario);
    // The twin is refreshed just before the search, so that the check does not rest on an earlier
    // reading of the table.
    FTabla_Aux->Refresh();
    a.LineaRepetida = GeneralApollo::Apollo_Repetido(FTabla, FTabla_Aux, QStringLiteral("NUM"), clave);
    // An empty message means the line may be stored; otherwise the rules give one text for the
    // flags and modes gathered above, and it stops the post.
    const QString mensaje = RC::MensajeAntesDeGuardar(a);
    if (!mensaje.isEmpty())
        throw EMessageAbort(mensaje);
    // DESCRIPCOP is derived from the description on each post: a text of 250 characters leaves its
    // first 200 there, a shorter one is copied whole.
    ponCV(Tabla, QStringLiteral("DESCRIPCOP"), textoCV(Tabla, QStringLiteral("DESCRIPCIO")).left(200));
    // These columns are emptied on each post, so a line saved from this dialog keeps nothing in
    // them. One that the journal's table lacks is skipped.
    for (const char* b : {"ESTRUCTURA", "MATERIADDS", "CONCEPTOS", "IMG"})
        if (db::TField* f = Tabla->FindField(QLatin1String(b)))
            f->Clear();
}

// Locking leaves the present cost as it is. Unlocking replaces the regrouping and the cost with
// the master's, so a cost typed by hand is lost.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::ConmutaConcepFija()
{
    if (!FValidar || !editando())
        return;
    const bool fija = !logicoCV(FTabla, QStringLiteral("CONCEPFIJA"));
    ponCV(FTabla, QStringLiteral("CONCEPFIJA"), fija);
    if (!fija)
        conceptoDelMaestro(false);
    RefrescaEstados();
}

void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::ConmutaNoCalcular()
{
    if (!FValidar || !editando())
        return;
    const bool activa = !logicoCV(FTabla, QStringLiteral("NOCALCULAR"));
    // Only switching it on asks, since the final amount is then the user's to give; answering no
    // leaves the flag untouched. Switching it off goes straight through.
    if (activa && !General::Msg_Confirm(QStringLiteral("¿ Está seguro de activar que no se calcule el desglose interno, "
                                                       "y que además el importe final lo indique usted")))
        return;
    ponCV(FTabla, QStringLiteral("NOCALCULAR"), activa);
    RefrescaEstados();
}

void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::ConmutaFijado()
{
    if (!FValidar || !editando())
        return;
    // Flips the flag in the record first; the refresh then reads it to set the amount boxes, the
    // button's place and its pressed look.
    ponCV(FTabla, QStringLiteral("FIJADO"), !logicoCV(FTabla, QStringLiteral("FIJADO")));
    RefrescaEstados();
}

// Collects the mode, the permission and the flags of header and line, lets RC::Estado decide, and
// applies the answer to the controls. It reads the record and not the boxes, so it has to be
// called after the column that changed has been written.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::RefrescaEstados()
{
    RC::TEntradaEstado e;
    e.Diario = FDiario;
    e.Modo = FEditMode;
    e.Permiso7 = Global::Permiso(7);
    e.CabPtjDtoQueC = enteroCV(FTablaCab, QStringLiteral("PTJDTOQUEC"));
    e.LinPtjDtoQueL = enteroCV(FTabla, QStringLiteral("PTJDTOQUEL"));
    e.NoCalcular = logicoCV(FTabla, QStringLiteral("NOCALCULAR"));
    e.Fijado = logicoCV(FTabla, QStringLiteral("FIJADO"));
    e.ConcepFija = logicoCV(FTabla, QStringLiteral("CONCEPFIJA"));
    e.CabOkCalc = logicoCV(FTablaCab, QStringLiteral("OKCALC"));
    e.LinOkCalc = logicoCV(FTabla, QStringLiteral("OKCALC"));
    const RC::TEstado s = RC::Estado(e);

    // The controls the rules govern. One missing from this list keeps the visibility and
    // writability it was built with, and one listed here but absent from the rules' sets is hidden
    // and made read-only.
    const QList<QWidget*> controles{EdNumero,      EdVersion,      EdLinea,         EdVieneDeNum,      EdVieneDeVer,
                                    EdVieneDeLin,  EdReferencia,   EdConcepCodi,    EdDescripcio,      EdConcepReag,
                                    PanConcepReag, EdConcepCost,   EdCantidad,      PanCantidadSe,     PanCantidadPn,
                                    EdPtjDtoQueL,  EdPtjDtoUni1,   EdPtjDtoUni2,    EdTotImp,          EdTotImpCDto,
                                    PanTotCosCon,  PanTotCosPro,   PanTotCos,       PanSinCalculos,    PanTotUni,
                                    PanTotDto,     PanTotBenC,     Button_Descripcio, Button_ConcepFija,
                                    Button_NoCalcular, Button_Fijado, Button_PtjDescuento, Button_Importes};
    for (QWidget* w : controles) {
        const bool ver = s.Visibles.contains(w->objectName());
        w->setVisible(ver);
        // The label's name is the control's with its prefix changed: EdCantidad gives LabCantidad
        // and PanTotCos gives LabTotCos. Buttons yield names that match no label and are passed
        // over. EdConcepReag and PanConcepReag share LabConcepReag, and the later in the list
        // decides.
        const QString etiqueta = QStringLiteral("Lab") + w->objectName().mid(w->objectName().startsWith(u'E') ? 2 : 3);
        if (auto* l = findChild<QLabel*>(etiqueta))
            l->setVisible(ver);
        const bool escribe = s.Escribibles.contains(w->objectName());
        // Boxes become read-only, so their text can still be selected, while buttons are disabled.
        // The panels match none of the casts and need nothing.
        if (auto* ed = qobject_cast<TMyDbEdit*>(w))
            ed->SetReadOnly(!escribe);
        else if (auto* m = qobject_cast<TDBMemo*>(w))
            m->SetReadOnly(!escribe);
        else if (auto* c = qobject_cast<TMyDbComboBox*>(w))
            c->SetReadOnly(!escribe);
        else if (qobject_cast<TMyButton*>(w))
            w->setEnabled(escribe);
    }
    // The vieneDe label sits before the number only.
    if (auto* l = findChild<QLabel*>(QStringLiteral("LabVieneDeNum")))
        l->setVisible(EdVieneDeNum->isVisibleTo(this));
    // Placed after the loop so that it has the last word for these three buttons: whether they are
    // enabled depends on the caller having attached their callback, not on the writable set.
    Button_Descripcio->setEnabled(bool(OnDescripcion));
    Button_PtjDescuento->setEnabled(bool(OnDescuentoPorcentajes));
    Button_Importes->setEnabled(bool(OnCostesEImportes));

    // The button leaves its old cell before it goes beside the amount that is typed by hand: the
    // discounted one or the one before discount, as the rules say.
    FCifras->removeWidget(Button_Fijado);
    FCifras->addWidget(Button_Fijado, s.FijadoEnFilaCDto ? FFilaImpCDto : FFilaImp, 2);
    // Colours go by group: the typed amounts and units, the calculated panels, and the concept's
    // regrouping and cost.
    for (QWidget* w : {static_cast<QWidget*>(EdTotImp), static_cast<QWidget*>(EdTotImpCDto),
                       static_cast<QWidget*>(EdCantidad)})
        colorCV(w, s.Editables);
    for (QLabel* p : {PanTotCosCon, PanTotCosPro, PanTotCos, PanTotUni, PanTotDto, PanTotBenC})
        colorCV(p, s.Paneles);
    for (QWidget* w : {static_cast<QWidget*>(EdConcepReag), static_cast<QWidget*>(EdConcepCost)})
        colorCV(w, s.Concepto);
    // The buttons do not keep their own state; after each toggle the pressed look is set again
    // from the flags.
    Button_ConcepFija->SetDown(s.ConcepFijaAbajo);
    Button_NoCalcular->SetDown(s.NoCalcularAbajo);
    Button_Fijado->SetDown(s.FijadoAbajo);
}

// Recalculates the panels from the record's columns, handed to the rules by name. A value still
// being typed is not seen until its box has written it.
void TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::RefrescaCifras()
{
    nombreReagrupa();
    const RC::TCifras c = RC::Cifras([this](const QString& n) { return numeroCV(FTabla, n); }, Global::Permiso(7));
    PanCantidadSe->setText(c.CantidadSe);
    PanCantidadPn->setText(c.CantidadPn);
    PanTotCosCon->setText(c.Conceptos);
    PanTotCosPro->setText(c.Prorrateo);
    PanTotCos->setText(c.Costes);
    PanTotDto->setText(c.Descuento);
    PanTotBenC->setText(c.BenCDto);
    PanTotUni->setText(c.ImpUnit);
}

// Returns whether the dialog may close. Saving posts the line, and what Guard::run returns
// decides; leaving in another way asks first and cancels the record.
bool TDiarioPresupuestos_Edit_LineaConceptoVisible_Form::Form_OnCloseQuery(int modalResult)
{
    // Nothing left to lose once the record is no longer being edited.
    if (!editando() || FCerrado || FTabla->State() == db::dsBrowse)
        return true;
    if (modalResult == mrOk)
        return Guard::run([this] {
            // A line that already exists keeps its number, so it is posted without taking the
            // turn.
            if (FTabla->State() != db::dsInsert) {
                FTabla->Post();
                return;
            }
            // A new line: its number checked (the next free one taken) and
            // the line stored under the line table's turn.
            const Documento::TTurnoLineas turno(FDiario);
            // The turn lasts until the end of this block, so it covers both the choice of the free
            // number, made inside Tabla_BeforePost, and the storing of the line. Released between
            // the two, another workstation could take the same number.
            FTabla->Post();
        });
    if (!General::Msg_Confirm(QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")))
        return false;
    // Leaves the table in browse state, so Form_OnDestroy finds nothing to cancel.
    FTabla->Cancel();
    return true;
}

namespace DiarioPresupuestos_Edit_LineaConceptoVisible {

// Opens the dialog on the journal's current document and line. True means that the user accepted
// in add or edit mode; showing a line gives false however it is closed, so callers can take true
// as the sign that the line was stored.
bool Abrir(TDatosDiario Diario, General::TRecordEditMode EditMode,
           const std::function<void(TDiarioPresupuestos_Edit_LineaConceptoVisible_Form&)>& Preparar)
{
    // A journal without texts for this dialog is turned down quietly, while the conditions further
    // down raise an abort inside Dlg_Run.
    if (!RC::Textos(Diario))
        return false;
    return Dlg_Run([&] {
        General::AbortIf(!RC::PuedeAbrir(Diario, EditMode));
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
        GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
        General::AbortIf(!cab || !lin);
        // The current line must belong to the current header, in number and version: a line of
        // version 2 under a header of version 1 aborts. When adding there is no line to compare
        // yet.
        if (EditMode != General::rem_Add) {
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(lin);
            General::AbortIf(textoCV(lin, QStringLiteral("NUMERO")) != textoCV(cab, QStringLiteral("NUMERO")) ||
                             enteroCV(lin, QStringLiteral("VERSION")) != enteroCV(cab, QStringLiteral("VERSION")));
        }
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaConceptoVisible_Form>(Dlg_Owner());
        // The callbacks have to be in place before Prepara, because its first refresh disables the
        // buttons that have none.
        if (Preparar)
            Preparar(*form);
        form->Prepara(Diario, EditMode);
        Diario_Coloca(form.get());
        const bool ok = form->ShowModal() == mrOk;
        // Releases the tables as soon as the dialog closes; the destructor's own call then finds
        // FCerrado set and returns.
        form->Form_OnDestroy();
        return ok && EditMode != General::rem_Show;
    });
}

// Entry for callers that hold the wider enumeration. The range is checked before the cast because
// the cast keeps the number, so the journals from quotes to invoices must be numbered alike in
// both types. No callbacks are attached on this route, so the three buttons that depend on them
// stay disabled.
bool AbrirLOE(TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode)
{
    if (DiarioLOE < ddloe_Presupuestos || DiarioLOE > ddloe_Facturas)
        return false;
    return Abrir(TDatosDiario(int(DiarioLOE)), EditMode);
}

} // namespace DiarioPresupuestos_Edit_LineaConceptoVisible

} // namespace talvex
