/*
 * Modal editor for one structure record: a document line or a catalogue entry. Abrir checks the
 * rights and the record's position, then runs the form; Form_OnShow binds the tables, starts the
 * insert or edit and loads the blobs into FEstructura, FMateriales and FConceptos. A button click
 * passes through Button_OnClick to Accion, and the pages it marks stale are redrawn when they come
 * to the front. Saving runs from Form_OnCloseQuery through Guarda to Post, where Tabla_BeforePost
 * validates and writes the blobs. FValidar is false while code, not the user, changes things,
 * which keeps the handlers from re-entering.
 */
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Numeracion.h"
#include "foundation/general/General_Abort.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Grids_Reglas.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_Modulos.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QSignalBlocker>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace talvex {

namespace Reglas = DiarioPresupuestos_Edit_LineaEstructura;
using namespace Datos;
using GeneralTable::TablaCampo_GetAsBoolean;
using GeneralTable::TablaCampo_GetAsFloat;
using GeneralTable::TablaCampo_GetAsInteger;
using GeneralTable::TablaCampo_GetAsString;

namespace {
// The form's texts.
const QString kCaptionLE = QStringLiteral("Línea de estructura");
const QString kHintVistaLE = QStringLiteral("Muestra el dibujo de la ventana");
const QString kHintDiseLE =
    QStringLiteral("Es el dibujo de la ventana, en el cual puede ver y modificar su diseño y apariencia");
const QString kHintContLE = QStringLiteral("Es el dibujo de la ventana, en el cual puede ver y modificar los elementos "
                                         "finales que contiene (perfiles, accesorios, etc)");
const QString kMsgSalirLE = QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?");
const QString kTituloErroresLE = QStringLiteral("Se han encontrado los siguientes errores");
const QString kMsgMaterialesNoGuardadosLE =
    QStringLiteral("No se han podido guardar los materiales añadidos de la línea: hay una cifra fuera de rango.");
const QString kMsgConceptosNoGuardadosLE =
    QStringLiteral("No se han podido guardar los conceptos de la línea: hay una cifra fuera de rango.");
const QString kMsgNoCalcularYFijadoLE = QStringLiteral(
    "No puede activar al mismo tiempo el botón de no calcular desglose, y el botón de meter importe a mano. Con que "
    "active el de no calcular desglose es suficiente (incluye meter el importe a mano).");
const QString kMsgCabFijadoNoCalcularLE =
    QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, no puede también en "
                   "una linea marcar el botón de no calcular desglose");
const QString kMsgCabFijadoFijadoLE =
    QStringLiteral("Si ya tiene en la cabecera marcado el botón de indicar importe total a mano, no puede también en "
                   "una linea marcar el botón de meter a mano el importe");
const QString kMsgDetalladoNoCalcularLE =
    QStringLiteral("No puede indicar descuento desglosado si ha marcado el botón de no calcular desglose");
const QString kMsgLineaRepetidaLE = QStringLiteral("Ya existe otra linea con este número");
const QString kMsgEstructuraIlegibleLE = QStringLiteral(
    "La estructura guardada en esta línea no se pudo leer, y se ha rehecho a partir de sus datos.\n\n"
    "¿ Desea sustituir la estructura y el dibujo guardados por los de la estructura rehecha ?");

struct TPaginaDefLE {
    const char* Nombre;
    const char* Caption;
};
// Indexed by TPagina value: Construye names the widget at position p from entry p and then reads
// it back as FPaginas[pDat0], FPaginas[pDat1] and so on. Reordering one without the other would
// put captions on the wrong pages.
constexpr TPaginaDefLE kPaginasDefLE[] = {
    {"Dat0_Pagina", "Datos 0"},        {"Dat1_Pagina", "Datos 1"},          {"Dise_Pagina", "Diseño"},
    {"Cont_Pagina", "Contenido"},      {"Desp_Pagina", "Despiece"},         {"Mate_Pagina", "Materiales extra"},
    {"Conc_Pagina", "Conceptos extra"}, {"Nota_Pagina", "Notas"},
};

QString qLE(const char* s)
{
    return QString::fromUtf8(s);
}

// Optional-field name: a field the table lacks is skipped on write and read
// as its default.
QString opcLE(const QString& Campo)
{
    return Campo + GeneralTable::TablaCampo_MarcaOpcional();
}

// The variant's own type picks the setter, so callers must pass the type the field expects: enums
// are cast to int and a zero percentage is written as 0.0, not 0. A type outside the three named
// cases is stored as text.
void escribeLE(db::TDataSet* t, const QString& campo, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: GeneralTable::TablaCampo_SetAsBoolean(t, opcLE(campo), v.toBool()); break;
    case QMetaType::Int: GeneralTable::TablaCampo_SetAsInteger(t, opcLE(campo), v.toInt()); break;
    case QMetaType::Double: GeneralTable::TablaCampo_SetAsFloat(t, opcLE(campo), v.toDouble()); break;
    default: GeneralTable::TablaCampo_SetAsString(t, opcLE(campo), v.toString()); break;
    }
}

// A missing field reads as 0, and callers pass that 0 straight to the DeInteger converters, so a
// table without the column behaves as if 0 were stored there.
int enteroLE(db::TDataSet* t, const char* campo)
{
    return TablaCampo_GetAsInteger(t, opcLE(qLE(campo)), 0);
}

// A missing field reads as false. This lets the same code ask for NOCALCULAR or FIJADO without
// first checking that the table has them.
bool logicoLE(db::TDataSet* t, const char* campo)
{
    return TablaCampo_GetAsBoolean(t, opcLE(qLE(campo)), false);
}

// The configuration record's USUACTMODI.
bool sellaAlModificarLE()
{
    // Without an open configuration table or a record in it the answer is false. First() moves the
    // cursor of ConfigurAUX, so a caller must not rely on that table's position afterwards.
    db::TApolloTable* c = Data ? &Data->ConfigurAUX : nullptr;
    if (!c || !c->Active())
        return false;
    c->First();
    return !c->Eof() && TablaCampo_GetAsBoolean(c, opcLE(QStringLiteral("USUACTMODI")), false);
}

// Takes the plain name, without the optional mark, and gives null when the table lacks the field.
// Callers test the result before loading or saving.
db::TField* blobLE(db::TDataSet* t, const char* campo)
{
    return t->FindField(qLE(campo));
}
} // namespace

TDiarioPresupuestos_Edit_LineaEstructura_Form::TDiarioPresupuestos_Edit_LineaEstructura_Form(QWidget* parent)
    : TForm(parent)
{
    // Widgets alone are built here. The state and the owned objects are set in Form_OnCreate, and
    // the tables are not bound until Form_OnShow.
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_Form"));
    Construye();
}

TDiarioPresupuestos_Edit_LineaEstructura_Form::~TDiarioPresupuestos_Edit_LineaEstructura_Form() = default;

// Numero is the button's identity throughout the form: it is the slot in FBotones, the value
// Accion switches on and the key of the rules in Reglas. Two buttons given the same number would
// leave the first one unreachable, because the second takes its slot and BotonANumero would no
// longer find the first.
TMyButton* TDiarioPresupuestos_Edit_LineaEstructura_Form::NuevoBoton(QWidget* Parent, int Numero, const QString& Nombre,
                                                                    const QString& Caption, const QString& Glyph,
                                                                    const QString& Hint)
{
    auto* b = new TMyButton(Parent);
    b->setObjectName(Nombre);
    General::MyStyle_LoadButton(b, Glyph, Caption, QString());
    EstructuraEditor::Hint(b, Hint);
    b->setMinimumSize(44, 44);
    // Pulsado gives a value for numbers that have a pressed state, even with a default state
    // passed in. Those become state buttons; the others stay plain push buttons, and
    // ActualizaBotones later skips them by the same test.
    if (Reglas::Pulsado(Numero, {}).has_value())
        b->SetBehaviour(mybtnb_Estado);
    b->SetOnClick([this, b] { Button_OnClick(b); });
    FBotones[size_t(Numero)] = b;
    return b;
}

// Shorthand for the tables of button definitions: the prefix and the short name make the object
// name, so "Cont_Ctrl_Button_" with "Add" becomes "Cont_Ctrl_Button_Add".
TMyButton* TDiarioPresupuestos_Edit_LineaEstructura_Form::NuevoBoton(QWidget* Parent, const QString& Prefijo,
                                                                    const TBotonDef& d)
{
    return NuevoBoton(Parent, d.Numero, Prefijo + qLE(d.Nombre), qLE(d.Caption), qLE(d.Glyph), qLE(d.Hint));
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Construye()
{
    setWindowTitle(kCaptionLE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas, 1);
    // The pages are created as children of Paginas but not added as tabs. Which tabs exist depends
    // on the record, so Form_OnShow adds them.
    for (int p = 0; p < kPaginas; ++p) {
        auto* w = new QWidget(Paginas);
        w->setObjectName(qLE(kPaginasDefLE[p].Nombre));
        FPaginas[size_t(p)] = w;
    }
    Dat0_Pagina = FPaginas[pDat0];
    Dat1_Pagina = FPaginas[pDat1];
    Dise_Pagina = FPaginas[pDise];
    Cont_Pagina = FPaginas[pCont];
    Desp_Pagina = FPaginas[pDesp];
    Mate_Pagina = FPaginas[pMate];
    Conc_Pagina = FPaginas[pConc];
    Nota_Pagina = FPaginas[pNota];

    // The data pages: their fields come beside the preview.
    const auto panelVista = [](QWidget* pagina, const QString& nombre) {
        // The stretch and the panel both have factor 1, so the preview takes the right half of the
        // page and leaves the left half for the data fields.
        auto* l = new QHBoxLayout(pagina);
        auto* p = new QWidget(pagina);
        p->setObjectName(nombre);
        auto* lp = new QVBoxLayout(p);
        lp->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        l->addWidget(p, 1);
        return p;
    };
    Dat0_PanelControl = panelVista(Dat0_Pagina, QStringLiteral("Dat0_PanelControl"));
    Dat1_PanelControl = panelVista(Dat1_Pagina, QStringLiteral("Dat1_PanelControl"));

    // Design: the tool bar, the measures, the view.
    {
        auto* l = new QVBoxLayout(Dise_Pagina);
        l->setContentsMargins(2, 2, 2, 2);
        auto* barra = new QWidget(Dise_Pagina);
        barra->setObjectName(QStringLiteral("Dise_PanelBotones"));
        auto* lb = new QHBoxLayout(barra);
        lb->setContentsMargins(0, 0, 0, 0);
        lb->setSpacing(2);
        lb->addWidget(NuevoBoton(barra, 11, QStringLiteral("Dise_Button_Clear"), QString(),
                                 QStringLiteral("BUTTON_CLEAR"), QStringLiteral("Pulse para borrar todo")));
        lb->addWidget(NuevoBoton(barra, 12, QStringLiteral("Dise_Button_Load"), QString(),
                                 QStringLiteral("BUTTON_LOAD"),
                                 QStringLiteral("Pulse para copiar todo desde otra estructura del fichero de "
                                                "estructuras")));
        lb->addWidget(NuevoBoton(barra, 13, QStringLiteral("Dise_Button_Modulos"), QString(),
                                 QStringLiteral("BUTTON_DISENYO_MODULOS"),
                                 QStringLiteral("Pulse para cambiar cuantos módulos hay, o si hay precerco")));
        lb->addSpacing(8);
        lb->addWidget(NuevoBoton(barra, 14, QStringLiteral("Dise_Button_Show"), QString(),
                                 QStringLiteral("BUTTON_SHOW"),
                                 QStringLiteral("Pulse para poner el diseño en modo mostrar")));
        lb->addWidget(NuevoBoton(barra, 15, QStringLiteral("Dise_Button_Cotas"), QString(),
                                 QStringLiteral("BUTTON_DISENYO_MODOCOTAS"),
                                 QStringLiteral("Pulse para poner el diseño en modo cotas")));
        lb->addWidget(NuevoBoton(barra, 16, QStringLiteral("Dise_Button_Delete"), QString(),
                                 QStringLiteral("BUTTON_DELETE"),
                                 QStringLiteral("Pulse para poner el diseño en modo eliminar")));
        lb->addSpacing(8);
        // Tool names by button number less 17: button 17 is "Relleno" and button 30, the last of
        // the fourteen, is "DivisorH". A tool added to Herramientas() needs a number in 17 to 30
        // or a longer list here, otherwise the index runs past the end.
        static const char* const kNombres[] = {"Relleno", "Recuadro", "LadosLTR", "LadosLBR", "LadosTLB",
                                               "LadosTRB", "LadosLR", "LadosTB", "LadosL", "LadosT",
                                               "LadosR", "LadosB", "DivisorV", "DivisorH"};
        for (const Reglas::THerramienta& h : Reglas::Herramientas())
            lb->addWidget(NuevoBoton(barra, h.Numero, QStringLiteral("Dise_Button_") + qLE(kNombres[h.Numero - 17]),
                                     qLE(h.Caption), qLE(h.Glyph), qLE(h.Hint)));
        lb->addStretch(1);
        lb->addSpacing(8);
        Dise_Panel_X = EstructuraEditor::Etiqueta(barra, QStringLiteral("Dise_Panel_X"), QString());
        Dise_Panel_Y = EstructuraEditor::Etiqueta(barra, QStringLiteral("Dise_Panel_Y"), QString());
        // Room is reserved for a long sample text, so the tool bar does not shift as the measures
        // change from, say, three digits to five.
        for (QLabel* e : {Dise_Panel_X, Dise_Panel_Y}) {
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("Ancho=99.999")) + 8);
            lb->addWidget(e);
        }
        barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        l->addWidget(barra);
        Dise_PanelControl = new QWidget(Dise_Pagina);
        Dise_PanelControl->setObjectName(QStringLiteral("Dise_PanelControl"));
        (new QVBoxLayout(Dise_PanelControl))->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Dise_PanelControl, 1);
    }

    // Contents: the tool bar and view, the splitter, the item grid's panel.
    {
        auto* l = new QVBoxLayout(Cont_Pagina);
        l->setContentsMargins(2, 2, 2, 2);
        Cont_Splitter = new QSplitter(Qt::Horizontal, Cont_Pagina);
        Cont_Splitter->setObjectName(QStringLiteral("Cont_Splitter"));
        Cont_Ctrl_Panel = new QWidget(Cont_Splitter);
        Cont_Ctrl_Panel->setObjectName(QStringLiteral("Cont_Ctrl_Panel"));
        auto* lc = new QVBoxLayout(Cont_Ctrl_Panel);
        lc->setContentsMargins(0, 0, 0, 0);
        auto* barra = new QWidget(Cont_Ctrl_Panel);
        barra->setObjectName(QStringLiteral("Cont_Ctrl_PanelBotones"));
        auto* lb = new QHBoxLayout(barra);
        lb->setContentsMargins(0, 0, 0, 0);
        lb->setSpacing(2);
        static const TBotonDef kCont[] = {
            {31, "Perfiles1", "Per1", "BUTTON_CONTENIDO_MODOPERFILES1", "Pulse para poner el modo perfiles primarios"},
            {32, "Perfiles2", "Per2", "BUTTON_CONTENIDO_MODOPERFILES2",
             "Pulse para poner el modo perfiles secundarios"},
            {33, "Accesorios", "Acc", "BUTTON_CONTENIDO_MODOACCESORIOS", "Pulse para poner el modo accesorios"},
            {34, "Paneles", "Vid", "BUTTON_CONTENIDO_MODOPANELES", "Pulse para poner el modo paneles"},
            {35, "Cajones", "Caj", "BUTTON_CONTENIDO_MODOCAJONES", "Pulse para poner el modo cajones"},
            {36, "Add", "Add", "BUTTON_ADD", "Pulse para añadir"},
            {37, "Delete", "Del", "BUTTON_DELETE", "Pulse para eliminar"},
            {38, "Edit", "Edit", "BUTTON_EDIT", "Pulse para modificar"},
            {39, "Show", "Show", "BUTTON_SHOW", "Pulse para mostrar"},
            {40, "List", "Grid", "BUTTON_LIST", "Pulse para mostrar/ocultar la lista de elementos del contenido"},
        };
        for (const TBotonDef& d : kCont) {
            // The gaps split the bar into three groups: what is shown (31 to 35), the operation on
            // it (36 to 39) and the switch that hides the list (40).
            if (d.Numero == 36 || d.Numero == 40)
                lb->addSpacing(8);
            lb->addWidget(NuevoBoton(barra, QStringLiteral("Cont_Ctrl_Button_"), d));
        }
        lb->addStretch(1);
        barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        lc->addWidget(barra);
        Cont_Grid_Panel = new QWidget(Cont_Splitter);
        Cont_Grid_Panel->setObjectName(QStringLiteral("Cont_Grid_Panel"));
        (new QVBoxLayout(Cont_Grid_Panel))->setContentsMargins(0, 0, 0, 0);
        // When the window grows, the drawing takes three parts of the extra width and the item
        // list one.
        Cont_Splitter->setStretchFactor(0, 3);
        Cont_Splitter->setStretchFactor(1, 1);
        l->addWidget(Cont_Splitter, 1);
    }

    // The grids have to exist before the loop further down that gives their focus frames the Exit
    // and Save buttons.
    ConstruyeGrids();

    PanelBotones = new TMyPanel(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    auto* lb = new QHBoxLayout(PanelBotones);
    Button_Calc = NuevoBoton(PanelBotones, 1, QStringLiteral("Button_Calc"), QStringLiteral("&Calcular"),
                             QStringLiteral("BUTTON_CALC"), QStringLiteral("Pulse para calcular el acoplamiento"));
    Button_Calc->setMinimumSize(120, 44);
    Button_Exit = new TMyButton(PanelBotones);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    Button_Save = new TMyButton(PanelBotones);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Label_Estado = new QLabel(PanelBotones);
    Label_Estado->setObjectName(QStringLiteral("Label_Estado"));
    // Messages can carry text typed by the user. Plain text keeps characters such as "<" from
    // being taken as markup.
    Label_Estado->setTextFormat(Qt::PlainText);
    Label_Estado->setWordWrap(true);
    // An ignored horizontal size hint lets a long message wrap inside the space left between the
    // buttons instead of forcing the window wider.
    Label_Estado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    {
        QPalette p = Label_Estado->palette();
        p.setColor(QPalette::WindowText, QColor(0x99, 0, 0));
        Label_Estado->setPalette(p);
        QFont f = Label_Estado->font();
        f.setBold(true);
        Label_Estado->setFont(f);
    }
    // The label becomes the form's status line. Form_OnCloseQuery reads it back through
    // Form_StatusText to learn whether a failed save has already explained itself.
    General::Form_SetStatusLine(this, Label_Estado);
    lb->addWidget(Button_Calc);
    lb->addSpacing(12);
    lb->addWidget(Label_Estado, 1);
    lb->addWidget(Button_Exit);
    lb->addWidget(Button_Save);
    layout->addWidget(PanelBotones);
    // Each grid takes Enter and Esc while it has the focus.
    for (QWidget* g : std::initializer_list<QWidget*>{Cont_Grid, Desp_Grid, Mate_Grid, Conc_Grid})
        TFocusFrame::Of(g)->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    ConstruyeDatos();
    // Tab changes made by code while FValidar is false are ignored here; the code making them
    // refreshes the page itself.
    connect(Paginas, &QTabWidget::currentChanged, this, [this] {
        if (FValidar)
            Paginas_OnChange();
    });
}

QWidget* TDiarioPresupuestos_Edit_LineaEstructura_Form::Pagina(TPagina P) const
{
    return FPaginas[size_t(P)];
}

// Visible means that the page has a tab for this record, not that it is the one in front. indexOf
// gives -1 for a page that was left out or removed.
bool TDiarioPresupuestos_Edit_LineaEstructura_Form::PaginaVisible(TPagina P) const
{
    return Paginas->indexOf(Pagina(P)) >= 0;
}

// Tells the form's two uses apart. When it is false the record belongs to the catalogue and
// FTablaCab is null, so header fields may be read only after this test.
bool TDiarioPresupuestos_Edit_LineaEstructura_Form::EsLinea() const
{
    return Reglas::EsLineaDiario(FDiarioLOE);
}

// ---- Life cycle ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Form_OnCreate()
{
    // Neutral starting values. Abrir overwrites FDiarioLOE, FEditMode and FTipoLinea after
    // creating the form and before ShowModal, and Form_OnShow depends on those three.
    FDiarioLOE = ddloe_Unknow;
    FEditMode = General::rem_Show;
    FTipoLinea = dtlUnknow;
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FEstructura = std::make_unique<TEstructura>();
    FMateriales = std::make_unique<TDatos_MaterialesExtra>();
    FConceptos = std::make_unique<TDatos_Conceptos>();
    FTabla = FTablaCab = nullptr;
    FTabla_Aux = nullptr;
    FDatasource = nullptr;
    // Events are ignored until Form_OnShow has bound the tables and loaded the structure.
    FValidar = false;
    FExitSaveDefaults = true;
    FOld_Estructu.clear();
    // The four pages with a drawing hold a degree of staleness: 0 is up to date, 1 needs
    // DisplayChange and 2 needs DisplayAll. The other four hold a plain flag, where false means
    // stale. Both kinds start stale.
    FPaginaOkDat0 = FPaginaOkDat1 = FPaginaOkDise = FPaginaOkCont = 2;
    FPaginaOkDesp = FPaginaOkMate = FPaginaOkConc = FPaginaOkNota = false;
    // The item list opens as it was left the last time the form was closed with Ok; Form_OnHide
    // stores it.
    FVerGridCont = Global::Glo_EditEstructuraConGrid;
    FModoDisenyo = demgDisMostrar;
    FModoContenidoCon = demcPerfiles1;
    FModoContenidoOpe = demgConMostrar;
    FModoDespiece = demdPerfiles;
}

// Collects everything the default values depend on, appends the record and then writes the
// defaults. SiguienteLinea may abort when no line number is left, and it runs before Append, so
// that abort does not leave the table in insert state.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::IniciaRegistro()
{
    Reglas::TOrigenDefectos o;
    o.DiarioLOE = FDiarioLOE;
    o.TipoLinea = FTipoLinea;
    o.Linea = SiguienteLinea();
    if (EsLinea()) {
        o.Numero = TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), QString());
        o.Version = enteroLE(FTablaCab, "VERSION");
        // The customer's own discounts matter only when the header says that discounts are given
        // in the lines. With another header setting, a blank customer or one not found,
        // o.Cliente.Encontrado is not set here.
        o.CabeceraPtjDtoQueC = enteroLE(FTablaCab, "PTJDTOQUEC");
        o.ManoEnLineas = enteroLE(FTablaCab, "MANOQUE") == dmodEnLineas;
        const QString cliente = TablaCampo_GetAsString(FTablaCab, QStringLiteral("CLIENTE"), QString());
        if (o.CabeceraPtjDtoQueC == dpdqcIndicadoEnLineas && !General::Str_IsBlank(cliente) && Data &&
            Data->ClientesAUX.Active() &&
            GeneralApollo::Apollo_Busca(&Data->ClientesAUX, QStringLiteral("COD"),
                                        General::Str_PadRight(cliente, 9))) {
            db::TApolloTable* c = &Data->ClientesAUX;
            o.Cliente.Encontrado = true;
            o.Cliente.PtjDtoQueC = enteroLE(c, "PTJDTOQUEC");
            o.Cliente.PtjDtoQueL = enteroLE(c, "PTJDTOQUEL");
            QStringList campos = Reglas::CamposPtjDetallados();
            campos << QStringLiteral("PTJDTOUNI1") << QStringLiteral("PTJDTOUNI2");
            for (const QString& campo : campos)
                o.ClientePtj.insert(campo, TablaCampo_GetAsFloat(c, opcLE(campo), 0));
        }
    }
    if (Data && Data->ConfigurAUX.Active()) {
        db::TApolloTable* c = &Data->ConfigurAUX;
        // Each option goes into the map with the type of its field, because escribeLE later
        // chooses its setter by the variant's type.
        c->First();
        if (!c->Eof()) {
            for (const QString& campo : Reglas::CamposOpcionesConfiguracion() + Reglas::CamposManoConfiguracion()) {
                db::TField* f = c->FindField(campo);
                if (!f)
                    continue;
                // MANOCOPE has to be tested before the MANOC prefix below. It is text, and the
                // prefix test would otherwise catch it and read it as a number.
                if (campo == QLatin1String("VIDRIO") || campo == QLatin1String("MANOCOPE"))
                    o.Configuracion.insert(campo, f->AsString());
                else if (campo == QLatin1String("MICROVENTI"))
                    o.Configuracion.insert(campo, f->AsBoolean());
                else if (campo.startsWith(QLatin1String("MANOC")))
                    o.Configuracion.insert(campo, f->AsFloat());
                else
                    o.Configuracion.insert(campo, f->AsInteger());
            }
        }
    }
    // The order matters: Inicializa prepares the blank record, and the defaults are then written
    // over it.
    FTabla->Append();
    GeneralTable::TablaRegistro_Inicializa(FTabla);
    for (const auto& [campo, valor] : Reglas::Defectos(o))
        escribeLE(FTabla, campo, valor);
}

// Catalogue records have no line number, so 1 is just a filler there. For a document the last line
// of this number and version is looked up, and Reglas gives the next one or nothing when the
// maximum is reached, which aborts with a message.
int TDiarioPresupuestos_Edit_LineaEstructura_Form::SiguienteLinea()
{
    if (!EsLinea())
        return 1;
    // The number shown; the line takes the next free one when it is saved,
    // should another line take this one meanwhile.
    const std::optional<int> siguiente = Reglas::SiguienteLinea(Documento::UltimaLinea(
        Reglas::Diario(FDiarioLOE), TablaCampo_GetAsString(FTablaCab, QStringLiteral("NUMERO"), {}),
        enteroLE(FTablaCab, "VERSION")));
    General::AbortMsgIf(!siguiente, Reglas::kMsgLineaMaxima);
    return *siguiente;
}

// Fills the objects in memory from the record. For a normal line or a catalogue entry whose
// structure cannot be loaded, the structure is cleared and rebuilt from the record's plain fields,
// so the form still opens with something to edit.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::CargaBlobs()
{
    FEstructuraIlegible = false;
    if (FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal) {
        db::TField* f = blobLE(FTabla, "ESTRUCTURA");
        if (!f || !FEstructura->LoadFromField(f, true, true)) {
            // An empty blob (a new record) fails without a message; anything
            // else stored there is kept until the user agrees to replace it.
            FEstructuraIlegible = f && f->BlobSize() > 0;
            FEstructura->Clear();
            TablaAEstructura();
        }
    }
    // Set before the load, since it governs how the load treats the descriptions.
    FMateriales->SetLoadDescripciones(true);
    if (db::TField* f = blobLE(FTabla, "MATERIADDS"))
        FMateriales->LoadFrom_BlobField(f);
    if (db::TField* f = blobLE(FTabla, "CONCEPTOS"))
        FConceptos->LoadFrom_BlobField(f);
    // Calculated prices are dropped for catalogue entries and for lines whose header is not marked
    // OKCALC. Invoice lines are the exception: with OKCALC false in the header, an invoice line
    // still keeps its prices. This changes the objects in memory; the blobs get the result if the
    // record is saved.
    const bool sinPrecios = FDiarioLOE == ddloe_Estructuras ||
                            (EsLinea() && FDiarioLOE != ddloe_Facturas && !logicoLE(FTablaCab, "OKCALC"));
    if (sinPrecios) {
        FEstructura->ClearCalcsPresup();
        FMateriales->ClearCalcs();
        FConceptos->ClearCalcs();
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Form_OnShow()
{
    // Binding comes first, then saving the tables' state, then the insert or edit, then the blobs,
    // then the linked fields. Later steps use the earlier ones: IniciaRegistro reads the header
    // through FTablaCab, and CargaBlobs reads the record that has just been appended or locked.
    if (EsLinea()) {
        const TDatosDiario d = Reglas::Diario(FDiarioLOE);
        FTabla = Global::Diario_TablaLineas(d);
        FTabla_Aux = Global::Diario_TablaLineasAux(d);
        FDatasource = Global::Diario_DataSourceLineas(d);
        FTablaCab = Global::Diario_TablaCabecera(d);
    } else {
        FTabla = &Data->Estructu;
        FTabla_Aux = &Data->EstructuAUX;
        FDatasource = &Data->EstructuDS;
        FTablaCab = nullptr;
    }
    // The state is recorded before this form appends, edits or installs its handler, so that
    // Form_OnDestroy can give the tables back as they were.
    if (FTablaCab)
        FSaved->Add(FTablaCab, 0);
    FSaved->Add(FTabla, GeneralTable::tso_SetEdit);

    if (FEditMode == General::rem_Add)
        IniciaRegistro();
    else if (FEditMode == General::rem_Edit) {
        // Held by another workstation: the retry box names the document's
        // line or the catalogue structure, as the user knows it.
        if (EsLinea())
            Global::Diario_EditReintentando(FTabla);
        else
            GeneralTable::Tabla_EditReintentando(
                FTabla, QStringLiteral("Estructuras"),
                TablaCampo_GetAsString(FTabla, QStringLiteral("CODIGO"), QString()).trimmed());
    }
    FOld_Estructu = TablaCampo_GetAsString(FTabla, opcLE(QStringLiteral("ESTRUCTU")), QString());
    CargaBlobs();
    // Installed after FSaved has recorded the table. From here any Post on it, such as the ones in
    // Guarda, runs the checks and writes the blobs.
    FTabla->SetBeforePost([this](db::TDataSet* d) { Tabla_BeforePost(d); });
    EnlazaDatos();
    // From here on clicks, tab changes and changes in the views are acted upon.
    FValidar = true;

    setWindowTitle(kCaptionLE);
    General::MyStyle_LoadPanel(PanelBotones);
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, Editable());

    // The pages this record has.
    const bool normal = FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal;
    {
        // FValidar is already true, so the signals are blocked while the tabs are rebuilt;
        // otherwise currentChanged would refresh pages whose views do not exist yet. clear()
        // removes the tabs without deleting the pages.
        const QSignalBlocker sinSenales(Paginas);
        Paginas->clear();
        for (int p = 0; p < kPaginas; ++p) {
            // Example: a document line of loose materials gets "Datos 1", "Materiales extra",
            // "Conceptos extra" and "Notas". A normal line also gets the design, contents and
            // cut-list pages, although ActualizaControles takes the last two away again while
            // NOCALCULAR is set.
            const bool hay = p == pDat0   ? !EsLinea()
                             : p == pDat1 ? EsLinea()
                             : p == pDise ? normal
                             : p == pCont || p == pDesp ? normal
                                          : true;
            if (hay)
                Paginas->addTab(Pagina(TPagina(p)), qLE(kPaginasDefLE[p].Caption));
        }
        // A page the record does not have stays out of sight.
        for (int p = 0; p < kPaginas; ++p)
            if (!PaginaVisible(TPagina(p)))
                Pagina(TPagina(p))->hide();
    }

    FModoContenidoOpe = Editable() ? demgConModificar : demgConMostrar;
    CreaControles();
    if (EsLinea()) {
        // Profit percentages from the header. With a single percentage, the two parts are added
        // and serve both lists: PTJBENUNI1 = 10 and PTJBENUNI2 = 5 give 15 for materials and 15
        // for concepts. With separate ones, each list adds its own pair. Any other setting leaves
        // both at 0.
        double materiales = 0, conceptos = 0;
        switch (DatosPtjBeneficio_Que_DeInteger(enteroLE(FTablaCab, "PTJBENQUE"))) {
        case dpbqUnico:
            materiales = conceptos = TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENUNI1")), 0) +
                                     TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENUNI2")), 0);
            break;
        case dpbqVarios:
            materiales = TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENLIB1")), 0) +
                         TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENLIB2")), 0);
            conceptos = TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENCOO1")), 0) +
                        TablaCampo_GetAsFloat(FTablaCab, opcLE(QStringLiteral("PTJBENCOO2")), 0);
            break;
        default: break;
        }
        FMateriales_PtjBeneficio = materiales;
        FConceptos_PtjBeneficio = conceptos;
    }
    FMateriales_IncluirBeneficio = FConceptos_IncluirBeneficio = !Global::Permiso(7);
    FMateriales_MostrarCalculos = FConceptos_MostrarCalculos = EsLinea();
    // The set of tabs is settled before one is chosen. PaginasCambiadas then marks the pages stale
    // and draws the one in front; the rest wait until the user opens them.
    ActualizaControles();
    Paginas->setCurrentWidget(EsLinea() ? Dat1_Pagina : Dat0_Pagina);
    PaginasCambiadas(true);
    General::Form_ScaleAndPlace(this, 0);
    General::Control_SetFocus(Button_Exit);
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Form_OnHide()
{
    // The list's visibility is remembered only when the form closes with Ok, so leaving without
    // saving also leaves this preference alone.
    if (ModalResult() == mrOk)
        Global::Glo_EditEstructuraConGrid = FVerGridCont;
    FValidar = false;
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Form_OnDestroy()
{
    // Everything is taken down in reverse dependency order: event filters, then views, then the
    // tables' state, then the data objects. FValidar goes false first so that late signals find
    // nothing to do.
    FValidar = false;
    for (int n = 1; n <= 4; ++n)
        if (TMyDrawGrid* g = NumeroAGrid(n))
            g->removeEventFilter(this);
    // The views first: they point at the structure.
    for (TEstructuraCtrl** c : {&FControlDat0, &FControlDat1, &FControlDise, &FControlCont}) {
        // Views that were not created for this record are null, and deleting null does nothing.
        delete *c;
        *c = nullptr;
    }
    // The tables get back their state, handlers and positions.
    FSaved.reset();
    FEstructura.reset();
    FMateriales.reset();
    FConceptos.reset();
}

// Decides whether the form may close. In show mode it may. With Ok it closes only if Guarda
// finished without an error or abort; otherwise the form stays open with the record still being
// edited. With any other result the user must confirm, and Cancel then drops the insert or the
// edit.
bool TDiarioPresupuestos_Edit_LineaEstructura_Form::Form_OnCloseQuery(int ModalResult)
{
    if (!Editable())
        return true;
    if (ModalResult == mrOk) {
        if (Guard::run([&] { Guarda(); }))
            return true;
        // A field that stopped the save without saying why: name it.
        if (General::Form_StatusText(this).isEmpty())
            if (QWidget* foco = focusWidget(); foco && foco != Button_Save)
                General::Control_SayWhy(foco, Reglas::MotivoGuardar(EtiquetaDe(foco)));
        return false;
    }
    if (!General::Msg_Confirm(kMsgSalirLE))
        return false;
    FTabla->Cancel();
    return true;
}

// ---- Views ----

TEstructuraCtrl* TDiarioPresupuestos_Edit_LineaEstructura_Form::CreaControl(QWidget* Panel, const QString& Hint,
                                                                            TDatosEstructura_ModoContenidos Con,
                                                                            TDatosEstructura_ModoGrafico Modo,
                                                                            bool Eventos, bool SelOnMove)
{
    // Eventos separates the two uses. The previews on the data pages get false: no scroll bars and
    // no change handler. The design and contents views get true and report edits to
    // Control_OnChange. The view borrows FEstructura, which the form owns, so it must be deleted
    // before the structure.
    auto* c = new TEstructuraCtrl(Panel);
    c->setObjectName(Panel->objectName() + QStringLiteral("_Estructura"));
    if (auto* l = qobject_cast<QBoxLayout*>(Panel->layout()))
        l->addWidget(c, 1);
    EstructuraEditor::Hint(c, Hint);
    c->setSelNone(false);
    c->setScrollBars(Eventos);
    c->setSelOnMove(SelOnMove);
    c->setEstructura(FEstructura.get());
    c->setModoContenido(Con);
    c->setModoGrafico(Modo);
    if (Eventos)
        c->OnChange = [this](TEstructuraCtrl* s) { Control_OnChange(s); };
    c->show();
    c->DisplayAll();
    return c;
}

// Creates the views this record needs and leaves the other pointers null. A line without a
// structure gets none, which is why RefrescaControl and Accion test the pointer before using it.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::CreaControles()
{
    const bool normal = FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal;
    if (!EsLinea())
        FControlDat0 = CreaControl(Dat0_PanelControl, kHintVistaLE, demcPerfiles1, demgDisMostrar, false, false);
    else if (normal)
        FControlDat1 = CreaControl(Dat1_PanelControl, kHintVistaLE, demcPerfiles1, demgDisMostrar, false, false);
    if (normal) {
        FControlDise = CreaControl(Dise_PanelControl, kHintDiseLE, demcPerfiles1, demgDisMostrar, true, false);
        FControlCont = CreaControl(Cont_Ctrl_Panel, kHintContLE, FModoContenidoCon, FModoContenidoOpe, true, true);
        FControlCont->OnChangeSel = [this](TEstructuraCtrl* s) { ControlCont_OnChangeSel(s); };
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Control_OnChange(TEstructuraCtrl*)
{
    // Runs when the user edits the structure in a view. FValidar stays false during the refresh,
    // so changes that the refresh itself causes do not come back here; the rollback restores it on
    // leaving, also after an error.
    if (!FValidar)
        return;
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    Guard::run([&] {
        ActualizaCalculo();
        PaginasCambiadas(true);
    });
}

// Keeps the item list in step with the drawing: the element selected in the view is translated to
// a grid line, which is then selected. A place with no line in the current list gives an index
// outside the grid's range and the list stays as it is.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::ControlCont_OnChangeSel(TEstructuraCtrl* Sender)
{
    if (!FValidar || !Sender || !FEstructura)
        return;
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    Guard::run([&] {
        const int linea = DiarioPresupuestos_Edit_LineaEstructura_Grids::LineaDeLugar(
            *FEstructura, FModoContenidoCon, Sender->ConSelectedE, Sender->ConSelectedZ, Sender->ConSelectedS);
        if (linea >= 0 && linea < Cont_Grid->LinesCount()) {
            if (FModoContenidoCon == demcPerfiles2 || FModoContenidoCon == demcAccesorios)
                Cont_Grid->viewport()->update();
            Cont_Grid->SetLineSelected(linea);
        }
    });
}

// ---- Pages ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::PaginasCambiadas(bool Todo)
{
    FPaginaOkDat0 = FPaginaOkDat1 = FPaginaOkDise = FPaginaOkCont = Todo ? 2 : 1;
    FPaginaOkDesp = FPaginaOkMate = FPaginaOkConc = FPaginaOkNota = false;
    Paginas_OnChange();
    ActualizaCalculo();
}

// Refreshes the page in front if it is stale. The first four pages look in estados and the rest in
// flags, offset by pDesp: pMate is 5 and pDesp is 4, so it reads flags[1], FPaginaOkMate.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::Paginas_OnChange()
{
    QWidget* activa = Paginas->currentWidget();
    const int estados[] = {FPaginaOkDat0, FPaginaOkDat1, FPaginaOkDise, FPaginaOkCont};
    const bool flags[] = {FPaginaOkDesp, FPaginaOkMate, FPaginaOkConc, FPaginaOkNota};
    for (int p = 0; p < kPaginas; ++p) {
        const bool atrasada = p < pDesp ? estados[p] != 0 : !flags[p - pDesp];
        if (Pagina(TPagina(p)) == activa && atrasada && PaginaVisible(TPagina(p))) {
            // Filling a page changes its controls, and with FValidar false those changes are not
            // taken for the user's. The old value is put back rather than true, because callers
            // such as Control_OnChange have already set it to false.
            const bool validar = std::exchange(FValidar, false);
            Guard::run([&] { RefrescaPagina(TPagina(p)); });
            FValidar = validar;
            break;
        }
    }
}

// Estado is passed by reference and returns to 0 once the drawing has succeeded, or at once when
// the record has no such view. If the drawing throws, Estado keeps its value and the next visit to
// the page tries again.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::RefrescaControl(TEstructuraCtrl* Control, int& Estado)
{
    if (Control) {
        if (Estado == 1)
            Control->DisplayChange();
        else if (Estado == 2)
            Control->DisplayAll();
    }
    Estado = 0;
}

// Brings one page up to date. The flags of the grid pages are set after ActualizaGrids, so a
// refresh that fails leaves the page stale and it is repeated the next time the page is shown.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::RefrescaPagina(TPagina P)
{
    switch (P) {
    case pDat0:
        ActualizaBotones(Reglas::BotonesDePagina(0));
        RefrescaControl(FControlDat0, FPaginaOkDat0);
        break;
    case pDat1:
        RefrescaTotales();
        ActualizaBotones(Reglas::BotonesDePagina(1));
        RefrescaControl(FControlDat1, FPaginaOkDat1);
        break;
    case pDise:
        RefrescaControl(FControlDise, FPaginaOkDise);
        ActualizaBotones(Reglas::BotonesDePagina(2));
        Dise_Panel_X->setText(Reglas::TextoMedida(QStringLiteral("Ancho="), FEstructura->Ancho()));
        Dise_Panel_Y->setText(Reglas::TextoMedida(QStringLiteral("Alto="), FEstructura->Alto()));
        break;
    case pCont:
        RefrescaControl(FControlCont, FPaginaOkCont);
        ActualizaBotones(Reglas::BotonesDePagina(3));
        ActualizaGrids({1}, true, -1);
        break;
    case pDesp:
        ActualizaBotones(Reglas::BotonesDePagina(4));
        ActualizaGrids({2}, true, -1);
        FPaginaOkDesp = true;
        break;
    case pMate:
        ActualizaGrids({3}, true, -1);
        FPaginaOkMate = true;
        break;
    case pConc:
        ActualizaGrids({4}, true, -1);
        FPaginaOkConc = true;
        break;
    case pNota: FPaginaOkNota = true; break;
    case kPaginas: break;
    }
}

// ---- Record and structure ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::TablaAEstructura()
{
    // Copies the record's fields into the structure, the reverse of EstructuraATabla. An option
    // added to one of the two has to be added to the other, or it will be lost in one direction.
    TEstructura& e = *FEstructura;
    db::TDataSet* t = FTabla;
    // The record's measures as shown: the structure's own when they show alike.
    const auto medida = [t](const char* Campo, double Actual) {
        // The record holds whole numbers while the structure may hold fractions. If the record
        // says 1200 and the structure 1200.4, and MismaMedida accepts them as the same, 1200.4 is
        // kept; a record saying 1300 would replace it.
        const int v = enteroLE(t, Campo);
        return Reglas::MismaMedida(v, Actual) ? Actual : double(v);
    };
    e.SetAnchoAltoSep(medida("ANCHO", e.Ancho()), medida("ALTO", e.Alto()), e.SepVano());
    e.SetSerie(TablaCampo_GetAsString(t, opcLE(QStringLiteral("SERIE")), QString()));
    e.SetVidrio(TablaCampo_GetAsString(t, opcLE(QStringLiteral("VIDRIO")), QString()));
    e.SetMetrosSelladoExtQue(DatosManoObra_Lados_DeInteger(enteroLE(t, "MANOQSEE")));
    e.SetMetrosRecercadoQue(DatosManoObra_Lados_DeInteger(enteroLE(t, "MANOQREC")));
    // The fields below exist only where DiarioConOpciones() says so. Elsewhere they would read as
    // 0 or false and overwrite what the structure already has, including its SEPVANO, which the
    // first SetAnchoAltoSep left untouched.
    if (!DiarioConOpciones())
        return;
    // Width and height were settled above, so they are passed back unchanged and only the third
    // measure is new.
    e.SetAnchoAltoSep(e.Ancho(), e.Alto(), medida("SEPVANO", e.SepVano()));
    e.SetVidrioCantos(DatosEstructura_VidrioCantos_DeInteger(enteroLE(t, "VIDRIOCANT")));
    e.SetVidrioIntercalario(logicoLE(t, "VIDRIOINTE"));
    e.SetVidrioInc(enteroLE(t, "VIDRIOINC"));
    e.SetPanelInc(enteroLE(t, "PANELINC"));
    e.SetJunquillos(DatosEstructura_Junquillos_DeInteger(enteroLE(t, "JUNQUILLOS")));
    e.SetSellado(DatosEstructura_Sellado_DeInteger(enteroLE(t, "SELLADO")));
    e.SetJuntaCentral(DatosEstructura_JuntaCentral_DeInteger(enteroLE(t, "ANGUJUNTAC")));
    e.SetTipoCierre(DatosEstructura_Cerradura_DeInteger(enteroLE(t, "PUERTACERR")));
    e.SetCanal16(DatosEstructura_Canal16_DeInteger(enteroLE(t, "CANAL16")));
    e.SetCalidad(DatosEstructura_Calidad_DeInteger(enteroLE(t, "CALIDAD")));
    e.SetMicroventilacion(logicoLE(t, "MICROVENTI"));
}

// Writes the structure's values into the record being edited; in show mode there is no edit to
// write to, so it leaves at once. The sealing and surround metres are results of the structure,
// which is why TablaAEstructura does not read them back.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::EstructuraATabla()
{
    if (!Editable())
        return;
    // Writing these fields can make linked controls change. With FValidar false those changes are
    // not treated as edits by the user.
    const bool validar = std::exchange(FValidar, false);
    const TEstructura& e = *FEstructura;
    db::TDataSet* t = FTabla;
    const auto pon = [t](const char* campo, const QVariant& v) { escribeLE(t, qLE(campo), v); };
    pon("ANCHO", Reglas::MedidaEntera(e.Ancho()));
    pon("ALTO", Reglas::MedidaEntera(e.Alto()));
    pon("SERIE", e.Serie());
    pon("VIDRIO", e.Vidrio());
    pon("MANOMSEI", e.MetrosSelladoInt());
    pon("MANOMSEE", e.MetrosSelladoExt());
    pon("MANOMREC", e.MetrosRecercado());
    // Enums are cast to int so that escribeLE sees an integer variant and uses the integer setter.
    pon("MANOQSEE", int(e.MetrosSelladoExtQue()));
    pon("MANOQREC", int(e.MetrosRecercadoQue()));
    if (DiarioConOpciones()) {
        pon("SEPVANO", Reglas::MedidaEntera(e.SepVano()));
        pon("VIDRIOCANT", int(e.VidrioCantos()));
        pon("VIDRIOINTE", e.VidrioIntercalario());
        pon("VIDRIOINC", e.VidrioInc());
        pon("PANELINC", e.PanelInc());
        pon("JUNQUILLOS", int(e.Junquillos()));
        pon("SELLADO", int(e.Sellado()));
        pon("ANGUJUNTAC", int(e.JuntaCentral()));
        pon("PUERTACERR", int(e.TipoCierre()));
        pon("CANAL16", int(e.Canal16()));
        pon("CALIDAD", int(e.Calidad()));
        pon("MICROVENTI", e.Microventilacion());
    }
    FValidar = validar;
}

// Refreshes what the record keeps of the calculation. A line marked NOCALCULAR counts as
// calculated even if the structure is not: NOCALCULAR true with CalcOk() false still stores OKCALC
// true. In show mode, or without options, it returns before ActualizaControles, so callers that
// need the controls updated must call that themselves.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::ActualizaCalculo()
{
    if (!Editable() || !DiarioConOpciones())
        return;
    const TEstructura& e = *FEstructura;
    // A line of loose materials has no structure to calculate: it keeps its OKCALC.
    if (FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal)
        escribeLE(FTabla, QStringLiteral("OKCALC"), (EsLinea() && logicoLE(FTabla, "NOCALCULAR")) || e.CalcOk());
    escribeLE(FTabla, QStringLiteral("MANOMSEI"), e.MetrosSelladoInt());
    escribeLE(FTabla, QStringLiteral("MANOMSEE"), e.MetrosSelladoExt());
    escribeLE(FTabla, QStringLiteral("MANOMREC"), e.MetrosRecercado());
    ActualizaControles();
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ActualizaControles()
{
    const bool normal = FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal;
    const bool noCalcular = EsLinea() && logicoLE(FTabla, "NOCALCULAR");
    // The contents and cut-list pages follow NOCALCULAR.
    for (TPagina p : {pCont, pDesp}) {
        // Both pages need a structure and a line that is to be calculated. As NOCALCULAR can
        // change while the form is open, the tabs are added and removed here and not only in
        // Form_OnShow.
        const bool hay = normal && !noCalcular;
        const int i = Paginas->indexOf(Pagina(p));
        // A page goes back just after its neighbour, and pCont is handled before pDesp so that the
        // neighbour is already there. With "Datos 1" at 0 and "Diseño" at 1, the contents go in at
        // 2 and the cut list at 3.
        if (hay && i < 0)
            Paginas->insertTab(Paginas->indexOf(Pagina(p == pCont ? pDise : pCont)) + 1, Pagina(p),
                               qLE(kPaginasDefLE[p].Caption));
        else if (!hay && i >= 0) {
            // removeTab does not delete the page, so the same widget can be inserted again later.
            // It stays a child widget and is hidden explicitly.
            Paginas->removeTab(i);
            Pagina(p)->hide();
        }
    }
    AplicaAspecto(Reglas::Aspecto(EstadoDatos()));
    // In show mode buttons 14 and 15 stay enabled because they change how the drawing is
    // displayed, not the structure. Slots in this range with no button are skipped.
    for (int n = 11; n <= 30; ++n)
        if (FBotones[size_t(n)])
            FBotones[size_t(n)]->SetEnabled(Editable() || n == 14 || n == 15);
    FBotones[36]->SetEnabled(Reglas::AddHabilitado(Editable(), FModoContenidoCon));
    FBotones[37]->SetEnabled(Editable());
    FBotones[38]->SetEnabled(Editable());
    Cont_Grid_Panel->setVisible(FVerGridCont);
    ActualizaGrids({}, false, -1);
    ActualizaBotones({});
}

// Sets the pressed state of the given buttons from the form's current modes. An empty list means
// every button from 1 to kBotones; numbers without a button or without a pressed state are passed
// over.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::ActualizaBotones(const std::vector<int>& Numeros)
{
    Reglas::TEstadoBotones e;
    e.NoCalcular = EsLinea() && logicoLE(FTabla, "NOCALCULAR");
    e.Fijado = EsLinea() && logicoLE(FTabla, "FIJADO");
    e.ModoDisenyo = FModoDisenyo;
    e.ModoContenidoCon = FModoContenidoCon;
    e.ModoContenidoOpe = FModoContenidoOpe;
    e.ModoDespiece = FModoDespiece;
    e.VerGridCont = FVerGridCont;
    const auto uno = [&](int n) {
        if (TMyButton* b = NumeroABoton(n))
            if (const std::optional<bool> p = Reglas::Pulsado(n, e))
                b->SetDown(*p);
    };
    if (Numeros.empty())
        for (int n = 1; n <= Reglas::kBotones; ++n)
            uno(n);
    for (int n : Numeros)
        uno(n);
}

// ---- Buttons ----

int TDiarioPresupuestos_Edit_LineaEstructura_Form::BotonANumero(const QObject* Boton) const
{
    // Needed because an unused slot in FBotones is null too, and a null sender would otherwise
    // match it. 0 means that the sender is not one of the numbered buttons.
    if (!Boton)
        return 0;
    for (int n = 1; n <= Reglas::kBotones; ++n)
        if (FBotones[size_t(n)] == Boton)
            return n;
    return 0;
}

// Numbers outside 1 to kBotones give null, and so does a slot with no button, so the caller has to
// test the result.
TMyButton* TDiarioPresupuestos_Edit_LineaEstructura_Form::NumeroABoton(int Numero) const
{
    return Numero >= 1 && Numero <= Reglas::kBotones ? FBotones[size_t(Numero)] : nullptr;
}

// Needs FControlDise; Accion checks it before coming here. The mode is kept in the form as well as
// in the view, because ActualizaBotones works from the form's copy.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::ModoDisenyo(TDatosEstructura_ModoGrafico Modo)
{
    FModoDisenyo = Modo;
    FControlDise->setModoGrafico(Modo);
    FControlDise->DisplayAll();
    ActualizaBotones(Reglas::BotonesDePagina(2));
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Accion(int Numero, bool& Marcar, bool& Todo)
{
    const bool editable = Editable();
    switch (Numero) {
    case 1: {
        if (!editable || !(FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal))
            return;
        Marcar = true;
        Todo = false;
        QStringList errores;
        // A calculation that fails halfway may already have altered the structure, so OKCALC and
        // the controls are updated before the exception goes on.
        try {
            FEstructura->Calcular(errores);
        } catch (...) {
            ActualizaCalculo();
            ActualizaControles();
            throw;
        }
        if (!errores.isEmpty())
            General::Msg_WarningList(kTituloErroresLE, errores);
        // ActualizaCalculo leaves early for a document without options and would then not reach
        // ActualizaControles, hence the second call.
        ActualizaCalculo();
        ActualizaControles();
        return;
    }
    case 11:
        if (!editable)
            return;
        Marcar = Todo = true;
        // The record follows the structure straight away, so the width, height and options on the
        // data page do not keep the values from before the clearing.
        FEstructura->Clear();
        EstructuraATabla();
        return;
    case 12:
        // A cancelled dialog returns false and leaves Marcar unset, so no page is redrawn.
        if (!editable || !DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(FEstructura.get()))
            return;
        Marcar = Todo = true;
        EstructuraATabla();
        return;
    case 13:
        if (!editable || !DiarioPresupuestos_Edit_LineaEstructura_Modulos::Abrir(FEstructura.get()))
            return;
        Marcar = Todo = true;
        // Changing the modules can alter the overall size, so the two measures are copied to the
        // record here; ActualizaCalculo then updates OKCALC and the metres.
        escribeLE(FTabla, QStringLiteral("ANCHO"), Reglas::MedidaEntera(FEstructura->Ancho()));
        escribeLE(FTabla, QStringLiteral("ALTO"), Reglas::MedidaEntera(FEstructura->Alto()));
        ActualizaCalculo();
        return;
    default: break;
    }
    if (Numero >= 2 && Numero <= 10) {
        AccionDatos(Numero, Marcar, Todo);
        return;
    }
    if (Numero >= 14 && Numero <= 30) {
        if (!FControlDise)
            return;
        if (Numero <= 16) {
            // demgUnknow means that this button's mode is not allowed now, and the current mode
            // stays.
            const TDatosEstructura_ModoGrafico m = Reglas::ModoDisenyoBoton(Numero, editable);
            if (m != demgUnknow)
                ModoDisenyo(m);
            return;
        }
        const Reglas::THerramienta* h = Reglas::Herramienta(Numero);
        // The dialog starts from the element type used last in the view, while the zones start at
        // 1 and horizontal each time.
        TDatosEstructura_ElementoTipo tipo = FControlDise->DisInsTipo;
        int zonas = 1;
        bool hor = true;
        TEstructuraElementoInfo info;
        if (!editable || !h ||
            !DiarioPresupuestos_Edit_LineaEstructura_DisenyoEto::Abrir(h->Forma, tipo, zonas, hor, info)) {
            // Cancelled or not allowed: the design mode has not changed, so the buttons are set
            // again to show the one still in force.
            ActualizaBotones(Reglas::BotonesDePagina(2));
            return;
        }
        Marcar = true;
        Todo = false;
        // The mode first: setting it resets the element to insert.
        FModoDisenyo = h->Modo;
        FControlDise->setModoGrafico(h->Modo);
        FControlDise->DisInsForma = h->Forma;
        FControlDise->DisInsTipo = tipo;
        FControlDise->DisInsInfo = info;
        FControlDise->DisInsZonasCount = zonas;
        FControlDise->DisInsZonasHor = hor;
        FControlDise->DisplayAll();
        ActualizaBotones(Reglas::BotonesDePagina(2));
        return;
    }
    if (Numero >= 31 && Numero <= 40) {
        if (!FControlCont)
            return;
        if (Numero <= 35) {
            FModoContenidoCon = Reglas::ContenidoBoton(Numero);
            FControlCont->setModoContenido(FModoContenidoCon);
            FBotones[36]->SetEnabled(Reglas::AddHabilitado(editable, FModoContenidoCon));
            // Insert mode survives a change of contents only if the new kind can be added to.
            // Otherwise the view would stay in a mode whose button has just been disabled, so it
            // falls back to modify.
            if (FModoContenidoOpe == demgConInsertar && !Reglas::AddHabilitado(true, FModoContenidoCon))
                FModoContenidoOpe = demgConModificar;
            FControlCont->setModoGrafico(FModoContenidoOpe);
            FControlCont->DisplayAll();
            ActualizaGrids({1}, true, -1);
        } else if (Numero <= 39) {
            // No value means the operation is not permitted for this kind of contents or in show
            // mode. The mode stays, and the ActualizaBotones call below sets the pressed button
            // back to it.
            const std::optional<TDatosEstructura_ModoGrafico> op =
                Reglas::OperacionPermitida(Numero, editable, FModoContenidoCon);
            if (op) {
                FModoContenidoOpe = *op;
                FControlCont->setModoGrafico(FModoContenidoOpe);
                FControlCont->DisplayAll();
            }
        } else {
            FVerGridCont = !FVerGridCont;
            Cont_Grid_Panel->setVisible(FVerGridCont);
        }
        ActualizaBotones(Reglas::BotonesDePagina(3));
    }
    if (Numero >= 41 && Numero <= 44) {
        // The enum value is the button number less 40: button 41 gives 1 and button 44 gives 4.
        // The buttons must therefore keep the order of TDatosEstructura_ModoDespiece.
        FModoDespiece = TDatosEstructura_ModoDespiece(Numero - 40);
        ActualizaGrids({2}, true, -1);
        ActualizaBotones(Reglas::BotonesDePagina(4));
    }
}

// Common entry for the numbered buttons. FValidar is false while the action runs, so a second
// click or a change in a view during a dialog is ignored until the first has finished.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::Button_OnClick(QObject* Sender)
{
    const int n = BotonANumero(Sender);
    if (!FValidar || n == 0)
        return;
    const QScopedValueRollback<bool> sinValidar(FValidar, false);
    bool marcar = false, todo = false;
    try {
        Accion(n, marcar, todo);
    } catch (...) {
        // Also after an error or abort: the pages show what the action left.
        if (marcar)
            Guard::run([&] { PaginasCambiadas(todo); });
        throw;
    }
    if (marcar)
        Guard::run([&] { PaginasCambiadas(todo); });
}

// ---- Save ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Guarda()
{
    // An existing record needs no new key, so it is posted directly. Post still runs ReglasEnPost
    // through Tabla_BeforePost.
    if (FTabla->State() != db::dsInsert) {
        FTabla->Post();
        return;
    }
    // The fields' checks first, and any code chosen in its browse, with the
    // table's turn free: a user choosing holds up no other workstation's new
    // line.  Then a new line's number (the next free one taken) or a new
    // structure's code is checked and the record stored under its table's
    // turn, so that another workstation never stores it meanwhile.
    ReglasEnPost();
    // Holds the table's turn until the function returns, after Post or through an exception. It is
    // an optional because the name it is taken under depends on the branch. ReglasEnPost runs
    // again inside Post, but by then any code the user had to choose is already filled in.
    std::optional<GeneralTable::TTurnoClaves> turno;
    if (EsLinea())
        turno.emplace(FTabla, Global::Diario_NombreRegistro(FTabla).Nombre);
    else
        turno.emplace(FTabla, QStringLiteral("Estructuras"));
    FTabla->Post();
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Tabla_BeforePost(db::TDataSet* Sender)
{
    // Runs inside Post, so an abort here stops the record from being stored and leaves it in edit
    // or insert. The checks come first and the blobs later.
    db::TDataSet* t = Sender;
    ReglasEnPost();
    if (EsLinea()) {
        const bool noCalcular = logicoLE(t, "NOCALCULAR"), fijado = logicoLE(t, "FIJADO");
        const bool cabFijado = logicoLE(FTablaCab, "FIJADO");
        const int cabQue = enteroLE(FTablaCab, "PTJDTOQUEC");
        const int linQue = enteroLE(t, "PTJDTOQUEL");
        // Must come before the key is built below, because it may change LINEA when another
        // workstation has taken the number shown.
        if (t->State() == db::dsInsert)
            Documento::LineaNueva_TomaLibre(Reglas::Diario(FDiarioLOE), t);
        // NOCALCULAR and FIJADO exclude each other in the line, and a header with FIJADO allows
        // neither. A detailed discount is refused together with NOCALCULAR, but only if the header
        // leaves discounts to the lines.
        General::AbortMsgIf(noCalcular && fijado, kMsgNoCalcularYFijadoLE);
        General::AbortMsgIf(cabFijado && noCalcular, kMsgCabFijadoNoCalcularLE);
        General::AbortMsgIf(cabFijado && fijado, kMsgCabFijadoFijadoLE);
        General::AbortMsgIf(cabQue == dpdqcIndicadoEnLineas && Reglas::DescuentoDetallado(TDatosPtjDescuento_QueLin(
                                                                   DatosPtjDescuento_QueLin_DeInteger(linQue))) &&
                                noCalcular,
                            kMsgDetalladoNoCalcularLE);
        // The number, version and line are joined into the key of the NUM index, and FTabla_Aux is
        // used to look for another record that already has it.
        const QString clave = Global::Diario_ClaveLinea(TablaCampo_GetAsString(t, QStringLiteral("NUMERO"), {}),
                                                        enteroLE(t, "VERSION"), enteroLE(t, "LINEA"),
                                                        Reglas::Diario(FDiarioLOE));
        General::AbortMsgIf(GeneralApollo::Apollo_Repetido(FTabla, FTabla_Aux, QStringLiteral("NUM"), clave),
                            kMsgLineaRepetidaLE);
        // When the header does not leave discounts to the lines, whatever discount the line
        // carried is reset, so no percentage remains stored that the document does not use.
        if (cabQue != dpdqcIndicadoEnLineas) {
            escribeLE(t, QStringLiteral("PTJDTOQUEL"), int(dpdqlSinDescuento));
            escribeLE(t, QStringLiteral("PTJDTOUNI1"), 0.0);
            escribeLE(t, QStringLiteral("PTJDTOUNI2"), 0.0);
            for (const QString& c : Reglas::CamposPtjDetallados())
                escribeLE(t, c, 0.0);
        }
    }
    // DESCRIPCOP holds the first 200 characters of DESCRIPCIO; a shorter description is copied
    // whole.
    escribeLE(t, QStringLiteral("DESCRIPCOP"),
            TablaCampo_GetAsString(t, opcLE(QStringLiteral("DESCRIPCIO")), QString()).left(200));
    if (FDiarioLOE == ddloe_Estructuras || FTipoLinea == dtlNormal) {
        // A stored structure that could not be read is replaced only when the user agrees.
        if (!FEstructuraIlegible || General::Msg_Confirm(kMsgEstructuraIlegibleLE)) {
            // The structure and its picture are written together so that the catalogue's preview
            // matches the data. If the user refuses to replace an unreadable structure, both blobs
            // stay as they were and the rest of the record is still saved.
            if (db::TField* f = blobLE(t, "ESTRUCTURA"))
                FEstructura->SaveToField(f);
            if (db::TField* f = blobLE(t, "IMG"))
                Datos_Estructura_Control::EstructuraToField(FEstructura.get(), f, 0, 0);
        }
    }
    // A list its reader would refuse is not written, and the line is not saved.
    if (db::TField* f = blobLE(t, "MATERIADDS"))
        General::AbortMsgIf(!FMateriales->SaveTo_BlobField(f), kMsgMaterialesNoGuardadosLE);
    if (db::TField* f = blobLE(t, "CONCEPTOS"))
        General::AbortMsgIf(!FConceptos->SaveTo_BlobField(f), kMsgConceptosNoGuardadosLE);
    // Applies to the catalogue only. A new entry gets the current user; an edited one does so only
    // when USUACTMODI is set in the configuration, and otherwise keeps the user it had.
    if (FDiarioLOE == ddloe_Estructuras && (FEditMode == General::rem_Add || sellaAlModificarLE()))
        escribeLE(t, QStringLiteral("USUARIO"), Global::UsuarioActual);
}

// ---- Entries ----

namespace DiarioPresupuestos_Edit_LineaEstructura {

// Opens the editor on the record where the table stands, or on a new one. The result is true only
// if the user closed with Ok in edit or add mode; a plain viewing returns false, so callers can
// take true as "something was saved".
bool Abrir(TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode, TDatosTipoLinea TipoLinea)
{
    const TRequisitos r = Requisitos(DiarioLOE, EditMode, TipoLinea);
    if (!r.Valido || !Data)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        GeneralApollo::TApolloTable2* tabla = nullptr;
        GeneralApollo::TApolloTable2* cabecera = nullptr;
        if (DiarioLOE == ddloe_Estructuras) {
            tabla = &Data->Estructu;
            if (EditMode != General::rem_Add) {
                // The catalogue entry is read again before the permission checks, so that the
                // owner test below does not work on an outdated copy.
                GeneralTable::Tabla_AbortSiNoEnRegistroValido(tabla);
                // Its rights and what is shown as the file holds it now.
                GeneralTable::Tabla_Relee(tabla, QStringLiteral("Estructuras"),
                                          TablaCampo_GetAsString(tabla, QStringLiteral("CODIGO"), {}).trimmed());
            }
        } else {
            tabla = Global::Diario_TablaLineas(Diario(DiarioLOE));
            cabecera = Global::Diario_TablaCabecera(Diario(DiarioLOE));
            General::AbortIf(!tabla || !cabecera);
            if (EditMode != General::rem_Add) {
                GeneralTable::Tabla_AbortSiNoEnRegistroValido(tabla);
                // The lines table must stand on a line of the document the header table stands on.
                // A different number or version aborts, because the form reads discounts, profit
                // and flags from that header.
                General::AbortIf(GeneralTable::TablaCampo_DistintoAsString(
                                     tabla, QStringLiteral("NUMERO"),
                                     TablaCampo_GetAsString(cabecera, QStringLiteral("NUMERO"), {})) ||
                                 enteroLE(tabla, "VERSION") != enteroLE(cabecera, "VERSION"));
            } else {
                // A new line needs no current line, just a valid header to hang from.
                GeneralTable::Tabla_AbortSiNoEnRegistroValido(cabecera);
            }
        }
        Global::CompruebaPermiso(r.Permiso, false);
        // For a document line the owner is looked up in the header, and for the catalogue in the
        // entry itself.
        if (r.PermisoAjeno)
            Global::CompruebaPermisoSiAjeno(r.PermisoAjeno, DiarioLOE == ddloe_Estructuras ? tabla : cabecera);
        // Creation sets the neutral values and ShowModal brings on Form_OnShow, so the fields have
        // to be assigned between the two.
        auto form = Form_Create<TDiarioPresupuestos_Edit_LineaEstructura_Form>(Dlg_Owner());
        form->FDiarioLOE = DiarioLOE;
        form->FEditMode = EditMode;
        form->FTipoLinea = DiarioLOE == ddloe_Estructuras ? dtlNormal : TipoLinea;
        // For an existing line the stored TIPO decides which pages are shown, not the argument.
        // TipoLinea therefore counts only when a line is added.
        if (EditMode != General::rem_Add && DiarioLOE != ddloe_Estructuras)
            form->FTipoLinea = DatosTipoLinea_DeInteger(enteroLE(tabla, "TIPO"));
        return form->ShowModal() == mrOk && EditMode != General::rem_Show;
    });
}

// Finds a record by its key and opens it in show mode. For the catalogue, Numero is the
// structure's code, and Version and Linea are not used. The result is false when nothing is found,
// and also after a normal viewing, since Abrir returns false in show mode.
bool AbrirClave(TDatosDiarioLinOEstructura DiarioLOE, const QString& Numero, int Version, int Linea)
{
    if (DiarioLOE < ddloe_Presupuestos || DiarioLOE > ddloe_Estructuras || General::Str_IsBlank(Numero) || !Data)
        return false;
    if (DiarioLOE == ddloe_Estructuras) {
        GeneralApollo::TApolloTable2* t = &Data->Estructu;
        // The search moves the table's cursor, so it is made only when the table is open and
        // browsing, not in the middle of an edit. The code is padded to 15 characters to match the
        // COD index.
        if (!t->Active() || t->State() != db::dsBrowse ||
            !GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), General::Str_PadRight(Numero, 15)))
            return false;
        return Abrir(DiarioLOE, General::rem_Show, dtlNormal);
    }
    const TDatosDiario d = Diario(DiarioLOE);
    GeneralApollo::TApolloTable2* t = Global::Diario_TablaLineas(d);
    if (!t || !t->Active() || t->State() != db::dsBrowse ||
        !GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveLinea(Numero, Version, Linea, d)))
        return false;
    // The stored type picks the form: normal lines and material lines open here, while concept
    // lines have their own dialog. Any other type opens nothing.
    switch (DatosTipoLinea_DeInteger(enteroLE(t, "TIPO"))) {
    case dtlNormal: return Abrir(DiarioLOE, General::rem_Show, dtlNormal);
    case dtlMateriales: return Abrir(DiarioLOE, General::rem_Show, dtlMateriales);
    case dtlConcepto: return Diario_LineaConceptoVisible(DiarioLOE, General::rem_Show);
    default: return false;
    }
}

} // namespace DiarioPresupuestos_Edit_LineaEstructura

} // namespace talvex
