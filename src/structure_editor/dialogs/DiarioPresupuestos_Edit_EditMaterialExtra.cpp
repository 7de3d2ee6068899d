/*
 * Runs the modal dialog for one extra material of a structure line. Abrir sets the form's fields
 * and shows it, Form_OnShow loads the list item through FParametros into the controls, and
 * Form_OnHide reads the editable ones back for Abrir to store. The material kind steers the rest:
 * it selects the table and chooser for the code, and which of the finish, microventilation and
 * second measure controls are shown. The calculated section is for reading only and is never
 * written back to the list.
 */
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "documents/Documento_Materiales.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Lookups.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditMaterialExtra_Reglas.h"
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

namespace ReglasMat = DiarioPresupuestos_Edit_EditMaterialExtra;
using namespace EstructuraEditor;

namespace {

const QString kCaptionMat = QStringLiteral("Editar material añadido");

// The twin each kind's code is sought in, and its chooser.
struct TMatBusqueda {
    Datos::TDatosMaterialExtra_Tipo Tipo;
    // A pointer to a TData member rather than to a table, so the array can be built without a
    // TData object at hand.
    db::TApolloTable TData::*Gemela;
    bool (*Selecciona)(QString*);
};
// One row per kind offered in the combo. Rows are found by Tipo, so their order here is free, but
// a kind without a row can neither be searched nor chosen.
const TMatBusqueda kMatBusquedas[] = {
    {Datos::dmetMaterialLibre, &TData::MateLibrAUX, &Global::MateLibr_Selecciona},
    {Datos::dmetPerfil, &TData::PerfilesAUX, &Global::Perfiles_Selecciona},
    {Datos::dmetAccesorio, &TData::AccesoriAUX, &Global::Accesori_Selecciona},
    {Datos::dmetVidrio, &TData::VidriosAUX, &Global::Vidrios_Selecciona},
    {Datos::dmetPanel, &TData::PanelesAUX, &Global::Paneles_Selecciona},
    {Datos::dmetCajon, &TData::CajonesAUX, &Global::Cajones_Selecciona},
};

// Null for a kind without a row, dmetUnknow among them; callers must test the result.
const TMatBusqueda* matBusquedaDe(Datos::TDatosMaterialExtra_Tipo Tipo)
{
    for (const TMatBusqueda& b : kMatBusquedas)
        if (b.Tipo == Tipo)
            return &b;
    return nullptr;
}

// The kind's twin on the code; false when blank, missing or no kind.
bool matBuscaCodigo(Datos::TDatosMaterialExtra_Tipo Tipo, const QString& Codigo)
{
    const TMatBusqueda* b = matBusquedaDe(Tipo);
    // The null test comes first, so no table is touched while no kind is selected.
    return b && BuscaGemela(b->Gemela, ReglasMat::kAnchoCodigo, Codigo);
}

// Builds a named combo. The position of each text matters, as the form converts between index and
// enumerator by adding or taking 1.
TMyComboBox* matCombo(QWidget* Parent, const QString& Nombre, const QStringList& Textos)
{
    auto* c = new TMyComboBox(Parent);
    c->setObjectName(Nombre);
    c->addItems(Textos);
    return c;
}

// Shorthand for a numeric box without a hint, for the many figures of this form.
QLineEdit* matNumero(QWidget* Parent, const char* Nombre, int Caracteres)
{
    return EditNumero(Parent, QLatin1String(Nombre), QString(), Caracteres);
}

} // namespace

TDiarioPresupuestos_Edit_EditMaterialExtra_Form::TDiarioPresupuestos_Edit_EditMaterialExtra_Form(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_EditMaterialExtra_Form"));
    setWindowTitle(kCaptionMat);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    EdLinea = matNumero(this, "EdLinea", 4);
    EdLinea->setMaxLength(4);
    // The order of these texts is fixed by the enumerators: index i stands for the kind numbered i
    // + 1 in Tipo, Form_OnShow and Form_OnHide. A new text in the middle would shift the kinds
    // after it.
    EdMaterialExtraTipo = matCombo(this, QStringLiteral("EdMaterialExtraTipo"),
                                {QStringLiteral("Material libre"), QStringLiteral("Perfil"), QStringLiteral("Accesorio"),
                                 QStringLiteral("Vidrio"), QStringLiteral("Panel"), QStringLiteral("Cajón")});
    LabTipoAcabado = Etiqueta(this, QStringLiteral("LabTipoAcabado"), QStringLiteral("Tipo acab."));
    // Same convention as the kind: the index is the enumerator's number less 1, so the order must
    // not change.
    EdTipoAcabado = matCombo(this, QStringLiteral("EdTipoAcabado"),
                          {QStringLiteral("Normal"), QStringLiteral("Interno"), QStringLiteral("Externo"),
                           QStringLiteral("Madera")});
    EdMicroventilacion = new TMyCheckBox(this);
    EdMicroventilacion->setObjectName(QStringLiteral("EdMicroventilacion"));
    EdMicroventilacion->SetCaption(QStringLiteral("Microvent."));
    EdCodigo = EditCodigo(this, QStringLiteral("EdCodigo"), QStringLiteral("Debe escribir el código del material"), 13);
    PanCodigo = PanelNombre(this, QStringLiteral("PanCodigo"));
    EdUnidades = matNumero(this, "EdUnidades", 6);
    EdMedida1 = matNumero(this, "EdMedida1", 12);
    LabMedida2 = Etiqueta(this, QStringLiteral("LabMedida2"), QStringLiteral("Alto"));
    EdMedida2 = matNumero(this, "EdMedida2", 12);
    g->addWidget(Etiqueta(this, QStringLiteral("LabLinea"), QStringLiteral("Linea")), 0, 0);
    g->addWidget(EdLinea, 0, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(this, QStringLiteral("LabMaterialExtraTipo"), QStringLiteral("Tipo")), 1, 0);
    g->addWidget(EdMaterialExtraTipo, 1, 1);
    auto* acabado = new QHBoxLayout;
    acabado->addWidget(LabTipoAcabado);
    acabado->addWidget(EdTipoAcabado);
    acabado->addWidget(EdMicroventilacion);
    acabado->addStretch(1);
    g->addLayout(acabado, 1, 2);
    g->addWidget(Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Material")), 2, 0);
    g->addWidget(EdCodigo, 2, 1);
    g->addWidget(PanCodigo, 2, 2);
    g->addWidget(Etiqueta(this, QStringLiteral("LabUnidades"), QStringLiteral("Unidades")), 3, 0);
    g->addWidget(EdUnidades, 3, 1, Qt::AlignLeft);
    g->addWidget(Etiqueta(this, QStringLiteral("LabMedida1"), QStringLiteral("Medida (o ancho)")), 4, 0);
    g->addWidget(EdMedida1, 4, 1, Qt::AlignLeft);
    g->addWidget(LabMedida2, 5, 0);
    g->addWidget(EdMedida2, 5, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);

    PanelCalculos = new QGroupBox(QStringLiteral("Datos calculados"), this);
    PanelCalculos->setObjectName(QStringLiteral("PanelCalculos"));
    auto* c = new QGridLayout(PanelCalculos);
    QWidget* p = PanelCalculos;
    EdCalcAcabado = EditCodigo(p, QStringLiteral("EdCalcAcabado"), QString(), 4);
    PanCalcAcabado = PanelNombre(p, QStringLiteral("PanCalcAcabado"));
    EdCalcSubacabado = EditCodigo(p, QStringLiteral("EdCalcSubacabado"), QString(), 13);
    EdCalcReagrupa = EditCodigo(p, QStringLiteral("EdCalcReagrupa"), QString(), 4);
    PanCalcReagrupa = PanelNombre(p, QStringLiteral("PanCalcReagrupa"));
    EdCalcProveedor = EditCodigo(p, QStringLiteral("EdCalcProveedor"), QString(), 9);
    PanCalcProveedor = PanelNombre(p, QStringLiteral("PanCalcProveedor"));
    EdCalcMedida = matNumero(p, "EdCalcMedida", 12);
    // Also indexed by the enumerator's number less 1, though this combo is never read back.
    EdCalcUnidad = matCombo(p, QStringLiteral("EdCalcUnidad"),
                         {QStringLiteral("Metros"), QStringLiteral("Unidades"), QStringLiteral("Unidades fracionales"),
                          QStringLiteral("Kilos"), QStringLiteral("Litros"), QStringLiteral("Metros cuadrados")});
    EdCalcUnidades = matNumero(p, "EdCalcUnidades", 6);
    LabCalcCoste = Etiqueta(p, QStringLiteral("LabCalcCoste"), QStringLiteral("x Coste unitario"));
    EdCalcCoste = matNumero(p, "EdCalcCoste", 12);
    LabCalcDto = Etiqueta(p, QStringLiteral("LabCalcDto"), QStringLiteral("- Descuento"));
    EdCalcDto1 = matNumero(p, "EdCalcDto1", 6);
    EdCalcDto2 = matNumero(p, "EdCalcDto2", 6);
    LabCalcCosteTot = Etiqueta(p, QStringLiteral("LabCalcCosteTot"), QStringLiteral("= Coste total"));
    EdCalcCosteTot = matNumero(p, "EdCalcCosteTot", 12);
    int f = 0;
    // Adds one row: a label in column 0 and the controls from column 1 on, then moves f to the
    // next row. The lines after these calls place their own labels because ActualizaControles
    // needs those as members to hide or reword them.
    const auto fila = [&](const char* Nombre, const char* Texto, std::initializer_list<QWidget*> Controles) {
        c->addWidget(Etiqueta(p, QLatin1String(Nombre), QString::fromUtf8(Texto)), f, 0);
        int col = 1;
        for (QWidget* w : Controles)
            c->addWidget(w, f, col++);
        ++f;
    };
    fila("LabCalcAcabado", "Acabado", {EdCalcAcabado, PanCalcAcabado, EdCalcSubacabado});
    fila("LabCalcReagrupa", "Reagrupamiento", {EdCalcReagrupa, PanCalcReagrupa});
    fila("LabCalcProveedor", "Proveedor", {EdCalcProveedor, PanCalcProveedor});
    fila("LabCalcMedida", "Medida final", {EdCalcMedida, EdCalcUnidad});
    fila("LabCalcUnidades", "x Unidades", {EdCalcUnidades});
    // The five calls above filled rows 0 to 4, so cost, discounts and total go to rows 5, 6 and 7
    // as f advances.
    c->addWidget(LabCalcCoste, f, 0);
    c->addWidget(EdCalcCoste, f++, 1);
    c->addWidget(LabCalcDto, f, 0);
    auto* dtos = new QHBoxLayout;
    dtos->addWidget(EdCalcDto1);
    dtos->addWidget(EdCalcDto2);
    dtos->addStretch(1);
    // The two discounts share one cell group through their own layout, which spans columns 1 and
    // 2.
    c->addLayout(dtos, f++, 1, 1, 2);
    c->addWidget(LabCalcCosteTot, f, 0);
    c->addWidget(EdCalcCosteTot, f++, 1);
    c->setColumnStretch(2, 1);
    layout->addWidget(PanelCalculos);
    layout->addStretch(1);
    Botonera(this, layout, Button_Save, Button_Exit);

    // The calculated section is read-only in each mode. Unlike the hidden concept dialog there is
    // no lock here that would open a figure for typing.
    for (QWidget* w : std::initializer_list<QWidget*>{EdLinea, EdCalcAcabado, EdCalcSubacabado, EdCalcReagrupa,
                                                      EdCalcProveedor, EdCalcMedida, EdCalcUnidad, EdCalcUnidades,
                                                      EdCalcCoste, EdCalcDto1, EdCalcDto2, EdCalcCosteTot})
        SoloLectura(w);

    // Reacts as soon as the kind changes, so the visible controls match it while the user is still
    // in the combo.
    connect(EdMaterialExtraTipo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int) { EdMaterialExtraTipo_OnChange(); });
    // Runs the change handler again on leaving the combo, which does nothing if the kind has
    // already been handled, since it compares with FLast_MaterialExtraTipo.
    FPasos.Agrega(EdMaterialExtraTipo, [this] {
        PasoCombo(EdMaterialExtraTipo);
        EdMaterialExtraTipo_OnChange();
    });
    FPasos.Agrega(EdTipoAcabado, [this] { PasoCombo(EdTipoAcabado); });
    FPasos.Agrega(EdCodigo, [this] { EdCodigo_OnExit(); });
    // The measures the material keeps: shown so on leaving the box.
    for (QLineEdit* e : {EdMedida1, EdMedida2})
        General::Control_SetRange(e, ReglasMat::kMedidaMin, ReglasMat::kMedidaMax, 3);
    // The checks on leaving use the same constants as the ranges set on the boxes, so the limits
    // are defined once in the rules.
    FPasos.Agrega(EdUnidades, [this] {
        General::ControlAbortSiNo_Integer(EdUnidades, false, ReglasMat::kUnidadesMin, ReglasMat::kUnidadesMax);
    });
    FPasos.Agrega(EdMedida1,
                  [this] { General::ControlAbortSiNo_Double(EdMedida1, false, ReglasMat::kMedidaMin, ReglasMat::kMedidaMax); });
    FPasos.Agrega(EdMedida2,
                  [this] { General::ControlAbortSiNo_Double(EdMedida2, false, ReglasMat::kMedidaMin, ReglasMat::kMedidaMax); });
}

TDiarioPresupuestos_Edit_EditMaterialExtra_Form::~TDiarioPresupuestos_Edit_EditMaterialExtra_Form() = default;

// The selected kind, or dmetUnknow with nothing selected. Enumerators are numbered from 1 in the
// combo's order, so index 0 gives the kind numbered 1.
Datos::TDatosMaterialExtra_Tipo TDiarioPresupuestos_Edit_EditMaterialExtra_Form::Tipo() const
{
    const int i = EdMaterialExtraTipo->currentIndex();
    return i < 0 ? Datos::dmetUnknow : Datos::DatosMaterialExtra_Tipo_DeInteger(i + 1);
}

// Refreshes the four name panels from the codes now in their boxes. The material's name also
// depends on the selected kind, so the combo must be set before this runs.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::muestraNombres()
{
    QString nombre;
    // The kind is converted to a basic article type and then to the extended one, which is what
    // this lookup takes.
    Global::Articulo_Nombre(Datos::TDatosArticulo_TipoExtendido(Datos::DatosMaterialExtra_Tipo_ATipoBasico(Tipo())),
                            EdCodigo->text(), nombre);
    // The same variable serves the four lookups, so each name goes to its panel before the next
    // one is sought.
    PanCodigo->setText(nombre);
    Global::Acabados_Nombre(EdCalcAcabado->text(), nombre);
    PanCalcAcabado->setText(nombre);
    Global::Reagrupa_Nombre(EdCalcReagrupa->text(), nombre);
    PanCalcReagrupa->setText(nombre);
    Global::Proveedo_Nombre(EdCalcProveedor->text(), nombre);
    PanCalcProveedor->setText(nombre);
}

// Loads FParametros from the list and then fills the controls. The fields set by Abrir must be in
// place, as they decide the mode, the item and the figures.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::Form_OnShow()
{
    TDiarioPresupuestos_Edit_EditMaterialExtra_Parametros& p = FParametros;
    if (FEditMode == General::rem_Add) {
        // A new material starts from default values and has just its line number set, so its
        // calculated figures begin at their defaults.
        p = {};
        p.Linea = FMateriales->GetUltimaLinea();
    } else if (const TDatos_MaterialesExtra_Item* i = FMateriales->Items_Get(FItem)) {
        // Cost, discounts and total come from the rules and not straight from the item, because
        // they depend on whether profit is included.
        const ReglasMat::TCifras c = ReglasMat::Cifras(*i, FIncluirBeneficio, FPtjBeneficio);
        // Positional initialisation: the order must follow the fields of the Parametros struct, or
        // values of like type would change places unnoticed.
        p = {i->Linea, i->MaterialExtraTipo, i->TipoAcabado, i->Microventilacion, i->Codigo, i->Unidades,
             i->Medida1, i->Medida2, i->CalcAcabado, i->CalcSubacabado, i->CalcReagrupa, i->CalcProveedor,
             i->CalcMedida, i->CalcUnidad, c.Coste, c.Dto1, c.Dto2, c.CosteTot};
    }
    // Set along with the combo below, so that the first change the user makes is compared with the
    // loaded kind.
    FLast_MaterialExtraTipo = p.MaterialExtraTipo;
    setWindowTitle(ReglasMat::Titulo(FEditMode));
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, FEditMode != General::rem_Show);

    {
        // Loading the kind is not a user change: the handler would refresh controls that are not
        // filled yet. The block ends with this scope.
        const QSignalBlocker b(EdMaterialExtraTipo);
        // A kind numbered 2 selects index 1; one numbered 0 gives -1, which is no selection.
        EdMaterialExtraTipo->SetItemIndex(int(p.MaterialExtraTipo) - 1);
    }
    EdTipoAcabado->SetItemIndex(int(p.TipoAcabado) - 1);
    EdMicroventilacion->SetChecked(p.Microventilacion);
    General::ControlDeValor_Integer(EdLinea, p.Linea, -1, false);
    EdCodigo->setText(p.Codigo);
    General::ControlDeValor_Integer(EdUnidades, p.Unidades, 0, false);
    General::ControlDeValor_Double(EdMedida1, 3, p.Medida1, 0);
    General::ControlDeValor_Double(EdMedida2, 3, p.Medida2, 0);
    EdCalcAcabado->setText(p.CalcAcabado);
    EdCalcSubacabado->setText(p.CalcSubacabado);
    EdCalcReagrupa->setText(p.CalcReagrupa);
    EdCalcProveedor->setText(p.CalcProveedor);
    General::ControlDeValor_Double(EdCalcMedida, 3, p.CalcMedida, 0);
    EdCalcUnidad->SetItemIndex(int(p.CalcUnidad) - 1);
    // The calculation multiplies by the same quantity the user edits above, so it is shown a
    // second time here, as it was when the dialog was opened.
    General::ControlDeValor_Integer(EdCalcUnidades, p.Unidades, 0, false);
    General::ControlDeValor_Double(EdCalcCoste, 3, p.CalcCoste, 0);
    General::ControlDeValor_Double(EdCalcDto1, 2, p.CalcDto1, 0);
    General::ControlDeValor_Double(EdCalcDto2, 2, p.CalcDto2, 0);
    General::ControlDeValor_Double(EdCalcCosteTot, 3, p.CalcCosteTot, 0);
    // Needs the kind and the codes already in the controls, so it comes after they are filled.
    muestraNombres();
    // Must precede adjustSize: it hides rows and perhaps the whole calculated section, which
    // changes the size the form needs.
    ActualizaControles();
    adjustSize();
    General::Form_ScaleAndPlace(this, 3);
    EnfocaPrimero({EdMaterialExtraTipo, Button_Exit});
}

// Sets visibility, write state, texts and colours from the selected kind, the mode and the profit
// flag. It runs on show and whenever the kind changes.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::ActualizaControles()
{
    const ReglasMat::TVisibles v = ReglasMat::Visibles(Tipo());
    EdMicroventilacion->setVisible(v.Microventilacion);
    LabTipoAcabado->setVisible(v.TipoAcabado);
    EdTipoAcabado->setVisible(v.TipoAcabado);
    LabMedida2->setVisible(v.Medida2);
    EdMedida2->setVisible(v.Medida2);
    PanelCalculos->setVisible(FMostrarCalculos);
    // With profit included the discounts and the total are hidden, and the cost row is reworded by
    // Textos below.
    for (QWidget* w : {static_cast<QWidget*>(LabCalcDto), static_cast<QWidget*>(EdCalcDto1),
                       static_cast<QWidget*>(EdCalcDto2), static_cast<QWidget*>(LabCalcCosteTot),
                       static_cast<QWidget*>(EdCalcCosteTot)})
        w->setVisible(!FIncluirBeneficio);
    const bool edita = FEditMode != General::rem_Show;
    for (QWidget* w : std::initializer_list<QWidget*>{EdMaterialExtraTipo, EdMicroventilacion, EdTipoAcabado,
                                                      EdCodigo, EdUnidades, EdMedida1, EdMedida2})
        Escribe(w, edita);
    const ReglasMat::TTextos t = ReglasMat::Textos(FIncluirBeneficio);
    LabCalcCoste->setText(t.LabCalcCoste);
    Hint(EdCalcCoste, t.HintCalcCoste);
    LabCalcCosteTot->setText(t.LabCalcCosteTot);
    Hint(EdCalcCosteTot, t.HintCalcCosteTot);
    // The whole section takes one colour from the list's calculation state, as no figure here can
    // be locked.
    const QColor& color = FMateriales->CalcOk() ? ColorCalcOk() : ColorCalcMal();
    // Chosen by object name, so a new calculated control must begin with EdCalc or PanCalc to be
    // coloured. The LabCalc labels are passed over on purpose of that prefix test.
    for (QWidget* w : PanelCalculos->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("EdCalc")) || w->objectName().startsWith(QLatin1String("PanCalc")))
            ColorTexto(w, color);
}

// Adapts the form to a new kind. The finish and microventilation belong to the former kind and are
// reset; the code, quantity and measures are left as typed.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::EdMaterialExtraTipo_OnChange()
{
    const Datos::TDatosMaterialExtra_Tipo t = Tipo();
    // The second test makes repeated calls harmless: without it, leaving the combo would reset a
    // finish the user had already picked.
    if (t == Datos::dmetUnknow || t == FLast_MaterialExtraTipo)
        return;
    FLast_MaterialExtraTipo = t;
    // A profile starts with the first finish; another kind has none, and -1 clears the combo.
    EdTipoAcabado->SetItemIndex(t == Datos::dmetPerfil ? 0 : -1);
    EdMicroventilacion->SetChecked(false);
    ActualizaControles();
}

// Checks the code in the table of the selected kind, offers that kind's chooser through
// PasoSeleccion, and then refreshes the names.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::EdCodigo_OnExit()
{
    const Datos::TDatosMaterialExtra_Tipo tipo = Tipo();
    const QString codigo = General::Str_Trim(EdCodigo->text());
    PasoSeleccion(EdCodigo, matBuscaCodigo(tipo, codigo), [&] {
        const TMatBusqueda* b = matBusquedaDe(tipo);
        QString elegido = codigo;
        // Without a kind there is no chooser, so the step reports that nothing was picked. The
        // copy in elegido leaves the box untouched when the user cancels.
        if (!b || !b->Selecciona(&elegido))
            return false;
        EdCodigo->setText(General::Str_Trim(elegido));
        return true;
    });
    muestraNombres();
}

// The registered steps decide whether the form may close; they are told whether the mode allows
// editing.
bool TDiarioPresupuestos_Edit_EditMaterialExtra_Form::Form_OnCloseQuery(int ModalResult)
{
    return FPasos.Cierra(ModalResult, FEditMode != General::rem_Show, {});
}

// Copies the editable controls into FParametros for Abrir, after an accepted edit or add. The
// calculated values are not read back.
void TDiarioPresupuestos_Edit_EditMaterialExtra_Form::Form_OnHide()
{
    if (ModalResult() != mrOk || FEditMode == General::rem_Show)
        return;
    TDiarioPresupuestos_Edit_EditMaterialExtra_Parametros& p = FParametros;
    long long n = 0;
    General::ControlAValor_Integer(EdLinea, n, 0);
    p.Linea = int(n);
    // With nothing selected the index is -1, so the conversion receives 0.
    p.MaterialExtraTipo = Datos::DatosMaterialExtra_Tipo_DeInteger(EdMaterialExtraTipo->currentIndex() + 1);
    // Hidden controls read as off, none and 0.
    const ReglasMat::TVisibles v = ReglasMat::Visibles(p.MaterialExtraTipo);
    // What counts as hidden is asked of Visibles, the rule ActualizaControles also uses, with the
    // kind just read.
    p.Microventilacion = v.Microventilacion && EdMicroventilacion->Checked();
    // A visible combo at index 2 is converted from 3; a hidden one from 0, whatever it still has
    // selected.
    p.TipoAcabado = Datos::DatosPerfil_TipoAcabado_DeInteger(v.TipoAcabado ? EdTipoAcabado->currentIndex() + 1 : 0);
    p.Codigo = EstructuraEditor::Codigo(EdCodigo);
    General::ControlAValor_Integer(EdUnidades, n, 0);
    p.Unidades = int(n);
    General::ControlAValor_Double(EdMedida1, p.Medida1, 3, 0);
    // Cleared first, so a kind with a single measure does not keep the second one of the loaded
    // item.
    p.Medida2 = 0;
    if (v.Medida2)
        General::ControlAValor_Double(EdMedida2, p.Medida2, 3, 0);
}

namespace DiarioPresupuestos_Edit_EditMaterialExtra {

// Entry point of the dialog. It returns true only after a saved edit or add, and a null list or an
// unknown Item outside add mode returns false without opening a form.
bool Abrir(General::TRecordEditMode Mode, TDatos_MaterialesExtra* Materiales, int& Item, bool MostrarCalculos,
           double PtjBeneficio, bool IncluirBeneficio)
{
    if (!Materiales || (Mode != General::rem_Add && !Materiales->Items_Get(Item)))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TDiarioPresupuestos_Edit_EditMaterialExtra_Form>(Dlg_Owner());
        // Filled before ShowModal, since Form_OnShow and ActualizaControles read these fields; the
        // form uses the caller's list and does not copy it.
        form->FEditMode = Mode;
        form->FMateriales = Materiales;
        form->FItem = Item;
        form->FMostrarCalculos = MostrarCalculos;
        form->FPtjBeneficio = PtjBeneficio;
        form->FIncluirBeneficio = IncluirBeneficio;
        if (form->ShowModal() != mrOk || Mode == General::rem_Show)
            return false;
        const TDiarioPresupuestos_Edit_EditMaterialExtra_Parametros& p = form->FParametros;
        // Adding sets Item to the index the list returns; editing leaves it as it was and does not
        // pass the line number. In both calls the finish comes after the code, unlike in the
        // Parametros struct.
        if (Mode == General::rem_Add)
            Item = Materiales->Items_Add(p.Linea, p.MaterialExtraTipo, p.Microventilacion, p.Codigo, p.TipoAcabado,
                                         p.Unidades, p.Medida1, p.Medida2);
        else
            Materiales->Items_Edit(Item, p.MaterialExtraTipo, p.Microventilacion, p.Codigo, p.TipoAcabado,
                                   p.Unidades, p.Medida1, p.Medida2);
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_EditMaterialExtra

} // namespace talvex
