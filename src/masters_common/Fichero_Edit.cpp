/*
 * Shows, edits or adds one record of a master in a window generated from TMaestro's lists of
 * controls, references, ranges and detail rows. AbrirConGuardas checks state and rights before the
 * form exists; the constructor builds and binds the widgets, and Form_OnShow starts the insert or
 * edit and hooks the field handlers. Values are checked on entry and again by Tabla_BeforePost
 * when Form_OnCloseQuery stores. FEditMode decides what is writable, FValidar switches the checks,
 * and FClaveGuardada tells whether the record is in the table yet: with detail rows, GuardaClave
 * stores a new one early, and leaving without OK deletes it again.
 */
#include "masters_common/Fichero_Edit.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/DbRichEditExt.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Fichero_Edit_EditAcabado.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTabBar>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

#include <optional>
#include <utility>

namespace talvex {

namespace {

using MaestroFormas::kCod;
using MaestroFormas::kCodigo;
using MaestroFormas::TSinValidar;
using MaestroFormas::kPermisoCostes;
using MaestroFormas::Utf8;


// A null control counts as not writable. The checks below use this to pass over a field that has
// no box in the form, as well as one whose box is read-only.
bool escribible(QWidget* control)
{
    return control && General::Control_GetWritable(control);
}

// Decides which fields get numeric editing and formatting in Form_OnShow; fields of other types
// keep their own text handling.
bool esNumero(const db::TField* f)
{
    const db::TFieldType t = f->DataType();
    return t == db::ftFloat || t == db::ftInteger || t == db::ftSmallint || t == db::ftLargeint;
}

} // namespace

TFichero_Edit_Form::TFichero_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TForm(parent), FMaestro(Maestro)
{
    setObjectName(QStringLiteral("Fichero_") + Maestro.Nombre + QStringLiteral("_Edit_Form"));
    setWindowTitle(Maestro.CaptionFicha);
    Construye();
}

TFichero_Edit_Form::~TFichero_Edit_Form() = default;

// Builds in dependent steps: header, listed controls, name panels of the references, hidden
// controls, then rows and picture. Bound controls go into FControles under their field name, and
// the reference panels, range checks and read-only switching find them there, so a control left
// out of it would escape all three.
void TFichero_Edit_Form::Construye()
{
    db::TDataSource* ds = FMaestro.DataSource();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    PanelBotones = MaestroFormas::BarraBotones(this, layout, Button_Save, Button_Exit);

    const auto edit = [&](QWidget* parent, const QString& nombre, const QString& campo, bool mayusculas) {
        auto* e = new TMyDbEdit(parent);
        e->setObjectName(nombre);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetUpperCase(mayusculas);
        FControles.insert(campo, e);
        return e;
    };
    // A combo of stored values, filled by its Llena when it has one.
    const auto combo = [&](QWidget* parent, const TMaestro_Control& c) {
        // The list is filled before the combo is bound, so that the items are there when the
        // field's value first arrives.
        auto* k = new TMyDbComboBox(parent);
        k->setObjectName(QLatin1String(c.Nombre));
        if (c.Llena)
            c.Llena(k);
        k->SetDataSource(ds);
        k->SetDataField(QLatin1String(c.Campo));
        FControles.insert(QLatin1String(c.Campo), k);
        return k;
    };

    auto* datos = new QWidget(this);
    datos->setObjectName(QStringLiteral("PanelDatos"));
    auto* cab = new QGridLayout(datos);
    cab->setContentsMargins(12, 10, 12, 6);
    EdCodigo = edit(datos, QStringLiteral("EdCodigo"), kCodigo, true);
    EdNombre = edit(datos, QStringLiteral("EdNombre"), FMaestro.CampoNombre, false);
    MaestroFormas::Hint(EdCodigo, Utf8(FMaestro.HintCodigo));
    MaestroFormas::Hint(EdNombre, Utf8(FMaestro.HintNombre));
    // Half the width of a W for each character, for at most 13 characters, plus 24 pixels. With a
    // W of 12 pixels, a code of 6 gets 12 * 6 / 2 + 24 = 60, and a code of 20 is counted as 13 and
    // gets 102.
    EdCodigo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::min(FMaestro.Ancho, 13) / 2 + 24);
    EdNombre->setMinimumWidth(320);
    cab->addWidget(MaestroFormas::Etiqueta(datos, QStringLiteral("LabCodigo"), Utf8(FMaestro.EtiquetaCodigo)), 0, 0);
    cab->addWidget(EdCodigo, 0, 1);
    if (FMaestro.EtiquetaNombre) {
        // A long name on a row of its own, labelled.
        cab->addWidget(MaestroFormas::Etiqueta(datos, QStringLiteral("LabNombre"), Utf8(FMaestro.EtiquetaNombre)), 1, 0);
        cab->addWidget(EdNombre, 1, 1, 1, 3);
    } else {
        cab->addWidget(EdNombre, 0, 2, 1, 2);
        // Beside the code without a label of its own: named by its field's.
        if (const db::TField* f = FMaestro.TablaPrincipal()->FindField(FMaestro.CampoNombre))
            EdNombre->setAccessibleName(f->DisplayLabel());
    }
    cab->setColumnStretch(3, 1);
    layout->addWidget(datos);

    // The pages and groups, made when a control first needs them.
    QHash<QString, QGridLayout*>& grupos = FGrupos;
    QGridLayout*& general = FGeneral;
    FCabecera = cab;
    QGroupBox* ultimaCaja = nullptr;
    QWidget* notas = nullptr;
    // Gives the grid layout of a page, making the tab set and the page on first use. The notes
    // page has a plain vertical layout, so for it the answer is null, and a caller that accepts
    // notes then adds its widget to notas itself.
    const auto pagina = [&](TMaestro_Pagina p) -> QGridLayout* {
        if (p == mpg_Cabecera)
            return cab;
        if (!Paginas) {
            Paginas = new QTabWidget(this);
            Paginas->setObjectName(QStringLiteral("Paginas"));
            // Tab goes from the header to the page's controls.
            Paginas->tabBar()->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(Paginas, 1);
        }
        if (p == mpg_General) {
            if (!general) {
                auto* w = new QWidget(Paginas);
                w->setObjectName(QStringLiteral("PaginaGeneral"));
                general = new QGridLayout(w);
                general->setColumnStretch(3, 1);
                // Inserted at 0 because a notes control may come first in the list and have made
                // its page already; General still becomes the first tab.
                Paginas->insertTab(0, w, FMaestro.PaginaGeneral);
            }
            return general;
        }
        if (!notas) {
            notas = new QWidget(Paginas);
            notas->setObjectName(QStringLiteral("PaginaNotas"));
            new QVBoxLayout(notas);
            Paginas->addTab(notas, QStringLiteral("Notas"));
        }
        return nullptr;
    };
    // Gives the layout a control goes into: the page's own when it names no group, otherwise that
    // of its group box, made on first use. Groups are found by title alone, so a title used again
    // on another page leads to the box made first. Groups do not apply on the notes page.
    const auto destino = [&](const TMaestro_Control& c) -> QGridLayout* {
        QGridLayout* g = pagina(c.Pagina);
        if (!*c.Grupo || !g)
            return g;
        const QString titulo = Utf8(c.Grupo);
        if (!grupos.contains(titulo)) {
            auto* caja = new QGroupBox(titulo, g->parentWidget());
            caja->setObjectName(QStringLiteral("Panel") + QString::number(grupos.size() + 1));
            grupos.insert(titulo, new QGridLayout(caja));
            QGroupBox* anterior = nullptr;
            int fila = 0, col = 0, rs = 0, cs = 0;
            // A group with Columna above 0 joins the box made just before it, if that box is on
            // the same page and still spans all four columns. With box A on row 3, B moves A to
            // columns 0 and 1 and takes 2 and 3. A third such group finds B spanning 2 and starts
            // a row of its own.
            if (c.Columna > 0 && ultimaCaja && ultimaCaja->parentWidget() == caja->parentWidget()) {
                anterior = ultimaCaja;
                g->getItemPosition(g->indexOf(anterior), &fila, &col, &rs, &cs);
            }
            if (anterior && cs == 4) {
                // Two groups side by side, sharing the width.
                g->removeWidget(anterior);
                g->addWidget(anterior, fila, 0, 1, 2);
                g->addWidget(caja, fila, 2, 1, 2);
                g->setColumnStretch(1, 1);
            } else {
                g->addWidget(caja, g->rowCount(), 0, 1, 4);
            }
            ultimaCaja = caja;
        }
        return grupos.value(titulo);
    };

    QList<QWidget*> ocultos;
    // A box without a label under a labelled one of its group continues it
    // (the second line of an address, a second telephone): it is named by
    // that label.
    const TMaestro_Control* anterior = nullptr;
    for (const TMaestro_Control& c : FMaestro.Controles) {
        // The previous control is moved on here, ahead of the branches that leave with continue,
        // so continua is the entry just before in the master's list, whichever branch that one
        // took.
        const TMaestro_Control* continua = anterior;
        anterior = &c;
        const QString nombre = QLatin1String(c.Nombre);
        const QString campo = QLatin1String(c.Campo);
        const bool coste = c.Opciones & mco_Coste;
        if (c.Opciones & mco_SinColocar) {
            // Made and bound here; the master's own form places it (and
            // fills a combo without Llena).
            QWidget* w = c.Tipo == mct_Combo ? static_cast<QWidget*>(combo(this, c))
                                              : edit(this, nombre, campo, c.Opciones & mco_Mayusculas);
            if (auto* e = qobject_cast<TMyDbEdit*>(w))
                e->SetLowerCase(c.Opciones & mco_Minusculas);
            MaestroFormas::Hint(w, Utf8(c.Hint));
            if (coste)
                FCostes << w;
            continue;
        }
        if (c.Tipo == mct_Memo || c.Tipo == mct_RichText) {
            QWidget* m = nullptr;
            if (c.Tipo == mct_Memo) {
                auto* memo = new TDBMemo(this);
                memo->SetDataSource(ds);
                memo->SetDataField(campo);
                m = memo;
            } else {
                auto* rico = new TDbRichEditExt(this);
                rico->SetDataSource(ds);
                rico->SetDataField(campo);
                MaestroFormas::Hint(rico->Editor(), Utf8(c.Hint));
                m = rico;
            }
            m->setObjectName(nombre);
            FControles.insert(campo, m);
            if (QGridLayout* g = destino(c))
                g->addWidget(m, g->rowCount(), 0, 1, 4);
            else
                notas->layout()->addWidget(m);
            MaestroFormas::Hint(m, Utf8(c.Hint));
            if (campo == QLatin1String("NOTAS"))
                EdNotas = m;
            continue;
        }
        // From here on a grid layout is needed: checks, edits and combos belong on the header or
        // the General page, and the notes page is for memos and rich text. Reading rowCount as the
        // next row puts each control under the last one.
        QGridLayout* g = destino(c);
        const int fila = g->rowCount();
        if (c.Tipo == mct_Check) {
            auto* k = new TMyDBCheckBox(g->parentWidget());
            k->setObjectName(nombre);
            k->SetCaption(Utf8(c.Etiqueta));
            k->SetDataSource(ds);
            k->SetDataField(campo);
            FControles.insert(campo, k);
            MaestroFormas::Hint(k, Utf8(c.Hint));
            g->addWidget(k, fila, 0, 1, 4);
            continue;
        }
        QWidget* control = nullptr;
        if (c.Tipo == mct_Combo) {
            control = combo(g->parentWidget(), c);
        } else {
            auto* e = edit(g->parentWidget(), nombre, campo, c.Opciones & mco_Mayusculas);
            e->SetLowerCase(c.Opciones & mco_Minusculas);
            control = e;
            if (!*c.Etiqueta && *c.Grupo && continua && continua->Tipo == mct_Edit && *continua->Etiqueta &&
                std::strcmp(continua->Grupo, c.Grupo) == 0)
                e->setAccessibleName(Utf8(continua->Etiqueta));
        }
        MaestroFormas::Hint(control, Utf8(c.Hint));
        // The first two letters of the control's name give way to "Lab": "EdCodigo" is labelled by
        // "LabCodigo".
        QLabel* l = MaestroFormas::Etiqueta(g->parentWidget(), QStringLiteral("Lab") + nombre.mid(2), Utf8(c.Etiqueta));
        l->setBuddy(control);
        g->addWidget(l, fila, 0);
        // A wide control spans columns 1 to 3. Any other keeps to column 1 with a capped width,
        // which leaves columns 2 and 3 free for the name panel that a reference adds below; a
        // reference with a panel therefore should not be marked mco_Ancho.
        if (c.Opciones & mco_Ancho) {
            g->addWidget(control, fila, 1, 1, 3);
        } else {
            g->addWidget(control, fila, 1);
            control->setMaximumWidth(c.Tipo == mct_Combo ? 260 : 180);
        }
        if (coste)
            FCostes << l << control;
        if (c.Opciones & mco_Oculto)
            ocultos << l << control;
    }
    // Runs after the control loop, because a panel is placed on the row its control already has.
    // References without a panel name or without a control get none, and MuestraNombre then has
    // nothing to write for them.
    for (const TMaestro_Referencia& r : FMaestro.Referencias) {
        QWidget* e = FControles.value(QLatin1String(r.Campo));
        if (!e || !r.Panel)
            continue;
        // A control marked mco_SinColocar still has the form itself as parent, whose layout is
        // vertical; the cast gives null and its panel is not made here.
        auto* g = qobject_cast<QGridLayout*>(e->parentWidget()->layout());
        if (!g)
            continue;
        int fila = 0, col = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(e), &fila, &col, &rs, &cs);
        QLabel* p = MaestroFormas::Etiqueta(e->parentWidget(), QLatin1String(r.Panel), QStringLiteral("Nombre..."));
        MaestroFormas::Hint(p, Utf8(r.HintPanel));
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(260);
        g->addWidget(p, fila, 2, 1, 2);
        FPaneles.insert(QLatin1String(r.Campo), p);
        if (ocultos.contains(e))
            ocultos << p;
    }
    for (QWidget* w : ocultos)
        w->hide();
    // Asking for the General page first makes sure it exists: a master with rows but no control on
    // that page would otherwise leave general null.
    if (FMaestro.FilasDetalle()) {
        pagina(mpg_General);
        ConstruyeFilas(general->parentWidget());
    } else if (general) {
        // Spare height goes below the controls, not between the button bar and them.
        general->setRowStretch(general->rowCount(), 1);
    }
    if (!Paginas)
        layout->addStretch(1);
    if (Paginas)
        Paginas->setCurrentIndex(0);
    if (FMaestro.CampoImagen && !FMaestro.TituloImagen.isEmpty())
        ConstruyeImagen();
    if (FMaestro.AnchoPorCampo)
        AjustaAnchos();
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    Button_Save->setVisible(FMaestro.BotonGuardar);
    MaestroFormas::Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    MaestroFormas::Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
}

// Builds the framed grid and its four buttons but binds no data. The binding waits for
// ActualizaFilas, because the rows are filtered by the master's code, which a new record does not
// have yet.
void TFichero_Edit_Form::ConstruyeFilas(QWidget* Pagina)
{
    const TMaestro_Filas& filas = *FMaestro.FilasDetalle();
    auto* g = qobject_cast<QGridLayout*>(Pagina->layout());
    Grid_Panel = new QFrame(Pagina);
    Grid_Panel->setObjectName(QLatin1String(filas.Panel));
    Grid_Panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    Grid_Panel->setLineWidth(2);
    auto* v = new QVBoxLayout(Grid_Panel);
    v->setContentsMargins(3, 3, 3, 3);
    v->setSpacing(2);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(2, 0, 2, 0);
    Grid = new TMyDbGrid(Grid_Panel);
    Grid->setObjectName(QStringLiteral("Grid"));
    const auto boton = [&](TMyDbGrid_Button b, const char* nombre, const char* glifo) {
        // Tab goes from the fields into the grid.
        QToolButton* t =
            MaestroFormas::BotonBarra(Grid_Panel, QLatin1String(nombre), glifo, TMyDbGrid::ButtonHint(b, false));
        Grid->SetButton(b, t);
        botones->addWidget(t);
        return t;
    };
    Grid_Button_Add = boton(mdgb_Add, "Grid_Button_Add", "ADD");
    Grid_Button_Delete = boton(mdgb_Delete, "Grid_Button_Delete", "DELETE");
    Grid_Button_Edit = boton(mdgb_Edit, "Grid_Button_Edit", "EDIT");
    Grid_Button_Show = boton(mdgb_Show, "Grid_Button_Show", "SHOW");
    Grid_ControlState = MaestroFormas::Etiqueta(Grid_Panel, QStringLiteral("Grid_ControlState"), QString());
    botones->addWidget(Grid_ControlState, 1, Qt::AlignCenter);
    v->addLayout(botones);
    v->addWidget(Grid, 1);
    Grid->SetStateControl(Grid_ControlState);
    // Only its own buttons act: Enter and Esc stay inside it (no Exit or OK).
    for (int b = 0; b < MyDbGrid_ButtonCount; ++b)
        Grid->SetButtonsEnabled(TMyDbGrid_Button(b), false);
    Grid->SetOnButton([this](TMyDbGrid*, TMyDbGrid_Button b, bool& defProc) { Grid_OnButton(b, defProc); });
    Grid->setMinimumHeight(fontMetrics().height() * 9);
    const int fila = g->rowCount();
    g->addWidget(Grid_Panel, fila, 0, 1, 4);
    g->setRowStretch(fila, 1);
    // The grid, framed, and the notes of a master whose notes keep no defaults
    // take Enter and Esc while they have the focus; entering the grid stores
    // a new master's key.
    auto* marco = new TFocusFrame(Grid, Grid_Panel, fflLine);
    marco->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    // GuardaClave leaves by exception when a check refuses the new master, so ProponeAcabados is
    // reached only after it has returned normally.
    marco->SetOnEnter([this] {
        GuardaClave();
        ProponeAcabados();
    });
    if (EdNotas && filas.NotasSinDefectos)
        (new TFocusFrame(EdNotas, nullptr, fflLine))->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    // Esc in the notes of a master whose notes keep the defaults presses Exit.
    if (EdNotas && !filas.NotasSinDefectos)
        FormRuntime::SetWantsDialogKeys(EdNotas, false);
}

// Starts with the flags off, so that nothing is validated while Form_OnShow fills the record. The
// main table's state is saved along with that of the looked-up tables and the detail, which the
// form will move; all this has to happen before Form_OnShow installs handlers.
void TFichero_Edit_Form::Form_OnCreate()
{
    FEditMode = General::rem_Show;
    FExitSaveDefaults = FCanCancel = FValidar = FClaveGuardada = FAddedAcabados = false;
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FSaved->Add(FMaestro.TablaPrincipal(), GeneralTable::tso_SetEdit);
    QList<db::TDataSet*> otras;
    // Two references to the same master share one table, which is added once; closed tables are
    // left out.
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        if (db::TDataSet* t = Maestro_Basico(r.Fichero).TablaPrincipal(); t && t->Active() && !otras.contains(t))
            otras << t;
    if (db::TDataSet* d = FMaestro.TablaDetalle(); d && d->Active())
        otras << d;
    for (db::TDataSet* t : otras)
        FSaved->Add(t, GeneralTable::tso_SetFull);
}

// The grid lets go of the detail table before that table's state is put back, so the restoring
// moves no bound grid. The column titles are returned by hand from FEtiquetas.
void TFichero_Edit_Form::Form_OnDestroy()
{
    if (Grid) {
        Grid->ActiveOff();
        Grid->SetDataSource(nullptr);
    }
    for (const auto& [campo, etiqueta] : FEtiquetas)
        campo->SetDisplayLabel(etiqueta);
    FEtiquetas.clear();
    // The handlers go, the looked-up tables get back their order and record.
    FSaved.reset();
}

// The insert or edit begins and the first values are written before the field handlers are
// installed and FValidar is set; done the other way round, the defaults of a new record could be
// refused as if the user had typed them.
void TFichero_Edit_Form::Form_OnShow()
{
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (FEditMode == General::rem_Add) {
        t->Append();
        GeneralTable::TablaRegistro_Inicializa(t);
        // The master's own first values come after the general initialisation and so win over it;
        // IniciaRegistro runs last and can still change both.
        for (const auto& [campo, valor] : FMaestro.Iniciales)
            t->FieldByName(QLatin1String(campo))->SetAsVariant(valor);
        IniciaRegistro(t);
    } else if (FEditMode == General::rem_Edit) {
        GeneralTable::Tabla_EditReintentando(t, FMaestro.Caption, t->FieldByName(kCodigo)->AsString());
    }

    t->FieldByName(kCodigo)->SetOnValidate([this](db::TField* f) { Codigo_OnValidate(f); });
    t->FieldByName(FMaestro.CampoNombre)->SetOnValidate([this](db::TField* f) { Nombre_OnValidate(f); });
    // The lambda holds r by reference. It is an element of the master's own list, so that list
    // must not be altered while the form is open.
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        t->FieldByName(QLatin1String(r.Campo))->SetOnChange([this, &r](db::TField*) { Referencia_OnChange(r); });
    // Numbers are typed and shown for editing with "," as the decimal point.
    for (const TMaestro_Control& c : FMaestro.Controles) {
        db::TField* f = t->FieldByName(QLatin1String(c.Campo));
        if (c.Tipo == mct_Edit && esNumero(f))
            MaestroFormas::NumeroEditable(f, FControles.value(QLatin1String(c.Campo)), c.Opciones & mco_Agrupado);
    }
    for (const TMaestro_Rango& r : FMaestro.Rangos) {
        db::TField* f = t->FieldByName(QLatin1String(r.Campo));
        QWidget* control = FControles.value(QLatin1String(r.Campo));
        // The range is the box's: a number typed is checked against it first.
        General::Control_SetRange(control, r.Min, r.Max, std::max(0, f->Decimals()));
        // The handler already on the field, such as one left by the numeric set-up in the loop
        // above, is kept and called once the range has been passed. That loop therefore has to run
        // first, or its handler would replace the range check.
        const db::TFieldSetTextEvent escribe = f->OnSetText();
        // The range is checked on the typed number, before a value too wide
        // for the field reaches it.
        f->SetOnSetText([this, &r, control, escribe](db::TField* f, const QString& texto) {
            double v = 0;
            // Text that does not read as a number goes on to the field's own handler. With limits
            // 0 and 100, "150" is refused here and the field keeps its old value, while "100" is
            // passed on.
            if (FValidar && escribible(control) && Maestro_LeeNumero(texto, v) && (v < r.Min || v > r.Max)) {
                General::Control_Refuse(control, General::Motivo_FueraDeRango(General::Control_Label(control), r.Min,
                                                                              r.Max, f->Decimals()));
                General::AbortSilent();
            }
            escribe ? escribe(f, texto) : f->SetAsString(texto);
        });
        f->SetOnValidate([this, &r](db::TField*) { Rango_OnValidate(r); });
    }
    // One event serves two moments: the full checks normally, and the short check of the code
    // while PostNuevo holds the turn. FBajoTurno is read at each post, not when the handler is
    // installed.
    t->SetBeforePost([this](db::TDataSet* d) { FBajoTurno ? Tabla_BeforePostClave(d) : Tabla_BeforePost(d); });
    InstalaEventos(t);

    if (const TMaestro_Filas* filas = FMaestro.FilasDetalle()) {
        // The rows' columns carry this form's titles while it is open.
        db::TDataSet* d = FMaestro.TablaDetalle();
        if (filas->OnCalcFields)
            d->SetOnCalcFields(filas->OnCalcFields);
        QStringList campos;
        for (const TMaestro_Columna& c : filas->Columnas) {
            db::TField* f = d->FieldByName(QLatin1String(c.Campo));
            // The original title is stored before it is replaced; Form_OnDestroy reads the pairs
            // back.
            FEtiquetas.emplace_back(f, f->DisplayLabel());
            f->SetDisplayLabel(Utf8(c.Titulo));
            if (esNumero(f))
                f->SetOnGetText([](db::TField* f, QString& texto, bool) {
                    texto = General::Float_FormatNumber(f->AsFloat(), 15, f->Decimals(), true);
                });
        }
    }

    FExitSaveDefaults = FCanCancel = FValidar = true;
    // A record being edited or shown is in the table already, so its key counts as saved and its
    // rows can be bound at once. Only an added one starts without.
    FClaveGuardada = FEditMode != General::rem_Add;
    setWindowTitle(Maestro_CaptionFicha(FMaestro, FEditMode));
    General::MyStyle_LoadPanel(PanelBotones);
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        MuestraNombre(r);
    ActualizaControles();
    MuestraImagen();
    if (Paginas)
        Paginas->setCurrentIndex(0);
    adjustSize();
    General::Form_ScaleAndPlace(this, FMaestro.AlturaCompleta ? 2 : 3);
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdNombre, Button_Exit});
}

// Brings the controls into line with FEditMode and FClaveGuardada. It runs on show and again from
// GuardaClave, where the code becomes fixed and the form may have dropped to showing only, so it
// has to work from any earlier state.
void TFichero_Edit_Form::ActualizaControles()
{
    setWindowTitle(Maestro_CaptionFicha(FMaestro, FEditMode));
    const bool escribe = FEditMode != General::rem_Show;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, FExitSaveDefaults, FCanCancel, escribe);
    Button_Save->setVisible(FMaestro.BotonGuardar);
    // With rows, the code is fixed once the key is saved.
    EdCodigo->SetReadOnly(FEditMode != General::rem_Add || FClaveGuardada);
    // The code box is passed over because its rule, set just above, is stricter than that of the
    // rest. The control types have no common read-only call, hence the chain of casts; a new type
    // of control needs its own branch here or it stays as it was built.
    for (auto it = FControles.cbegin(); it != FControles.cend(); ++it) {
        if (it.value() == EdCodigo)
            continue;
        if (auto* e = qobject_cast<TMyDbEdit*>(it.value()))
            e->SetReadOnly(!escribe);
        else if (auto* m = qobject_cast<TDBMemo*>(it.value()))
            m->SetReadOnly(!escribe);
        else if (auto* k = qobject_cast<TMyDBCheckBox*>(it.value()))
            k->SetDbReadOnly(!escribe);
        else if (auto* r = qobject_cast<TDbRichEditExt*>(it.value()))
            r->SetReadOnly(!escribe);
        else if (auto* c = qobject_cast<TMyDbComboBox*>(it.value()))
            c->SetReadOnly(!escribe);
    }
    const bool costes = Global::Permiso(kPermisoCostes);
    for (QWidget* w : FCostes)
        w->setVisible(costes);
    if (Grid)
        ActualizaFilas();
    ActualizaImagen();
}

// Can be called repeatedly: the buttons and the cost columns follow the current state each time,
// while the binding is made once, when the rows can first be linked to a saved master.
void TFichero_Edit_Form::ActualizaFilas()
{
    const TMaestro_Filas& filas = *FMaestro.FilasDetalle();
    const TMaestro_EstadoFilas e = Maestro_EstadoFilas(FEditMode, FClaveGuardada, Global::Permiso(kPermisoCostes));
    for (TMyDbGrid_Button b : {mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last})
        Grid->SetButtonsEnabled(b, true);
    Grid->SetButtonsEnabled(mdgb_Show, e.Show);
    Grid->SetButtonsEnabled(mdgb_Edit, e.Edit);
    Grid->SetButtonsEnabled(mdgb_Add, e.Add);
    Grid->SetButtonsEnabled(mdgb_Delete, e.Delete);
    DbControl_SetReadOnlyLook(Grid, !e.Editable);
    // The Active test keeps a later call from binding again, which would lose the user's place in
    // the rows.
    if (e.Enlazada && !Grid->Active()) {
        QStringList campos;
        for (const TMaestro_Columna& c : filas.Columnas)
            campos << QLatin1String(c.Campo);
        Grid->BeginUpdate();
        Grid->SetDataSource(FMaestro.DataSourceDetalle());
        Grid->SetColumns(campos);
        Grid->SetAutoEdit(false);
        Grid->SetTableEditMode(FEditMode == General::rem_Show ? General::tem_Show : General::tem_Edit);
        Grid->SetTitle(QString());
        Grid->SetTitleMode1(QString());
        Grid->SetTitleMode2(QString());
        Grid->SetIndexList({QStringLiteral("COD;")});
        Grid->SetIndexNo(0);
        // Limits the grid to the rows of this master. The filter is built from the code as it
        // stands now, one more reason for fixing the code once the key is saved.
        Grid->SetFilter(Maestro_ClaveFilas(FMaestro.TablaPrincipal()->FieldByName(kCodigo)->AsString()));
        Grid->EndUpdate();
        Grid->ActiveOn(Global::Glo_MostrarHints);
        const int ancho = Grid->fontMetrics().averageCharWidth();
        // At least ten characters wide, or as many as the title has. With an average character of
        // 7 pixels, a title of 14 gives 14 * 7 + 16 = 114. strlen counts bytes, so an accented
        // letter in UTF-8 adds two.
        for (int c = 0; c < int(filas.Columnas.size()); ++c)
            Grid->setColumnWidth(c, std::max(10, int(std::strlen(filas.Columnas[size_t(c)].Titulo))) * ancho + 16);
    }
    for (int c = 0; c < int(filas.Columnas.size()); ++c)
        Grid->setColumnHidden(c, filas.Columnas[size_t(c)].Coste && !e.Costes);
    if (Grid->Active())
        Grid->UpdateButtons();
    else
        // Unbound: nothing to act on.
        for (QToolButton* b : {Grid_Button_Add, Grid_Button_Delete, Grid_Button_Edit, Grid_Button_Show})
            b->setEnabled(false);
}

// Stores the current record. Outside an insert a plain Post is enough: its before-post event runs
// Tabla_BeforePost. This also covers a new master whose key was saved early, since its record is
// then in edit state. In an insert the full checks are called directly, and the event raised by
// Post runs only Tabla_BeforePostClave.
void TFichero_Edit_Form::PostNuevo(GeneralApollo::TApolloTable2* Tabla)
{
    if (Tabla->State() != db::dsInsert) {
        Tabla->Post();
        return;
    }
    // Every check, question and choice first, with the table's turn free: a
    // user answering holds up no other workstation's new record.  Then the
    // code is checked again and the record stored under the turn, so that
    // another workstation never stores that code meanwhile.
    Tabla_BeforePost(Tabla);
    // The turn lasts until this object goes out of scope, so it is given back on a normal return
    // and on an exception alike.
    const GeneralTable::TTurnoClaves turno(Tabla, FMaestro.Caption);
    const bool antes = std::exchange(FBajoTurno, true);
    try {
        Tabla->Post();
    } catch (...) {
        // Without this, a failed write would leave the flag up, and the next attempt would check
        // the code alone and let the name, references and ranges through.
        FBajoTurno = antes;
        throw;
    }
    FBajoTurno = antes;
}

// Stores a new master before its first row so that the rows have a code to hang from. It does
// nothing when the key is saved already, when the master has no rows, or when the form only shows.
void TFichero_Edit_Form::GuardaClave()
{
    if (FClaveGuardada || !FMaestro.FilasDetalle() || FEditMode == General::rem_Show)
        return;
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    // Every check runs on the post; a refusal keeps the key unsaved and the
    // focus on the field it names.
    t->UpdateRecord();
    PostNuevo(t);
    try {
        // Taken again, waiting through the retry box for another workstation
        // that took it meanwhile.
        GeneralTable::Tabla_EditReintentando(t, FMaestro.Caption, t->FieldByName(kCodigo)->AsString());
    } catch (const talvex::Exception&) {
        // Stored, but no longer ours to change (given up, or deleted
        // elsewhere): the form only shows it.
        FEditMode = General::rem_Show;
    }
    // Set even when the record could not be taken again, because it is in the table either way. In
    // that case FEditMode is rem_Show, so the controls become read-only and Form_OnCloseQuery
    // closes without storing or deleting.
    FClaveGuardada = true;
    ActualizaControles();
}

// Handles the four row commands itself and leaves the others to the grid. With ClaveEnBotones the
// key is stored first; a refusal there leaves by exception, and no row form opens.
void TFichero_Edit_Form::Grid_OnButton(int Boton, bool& DefProc)
{
    const auto b = TMyDbGrid_Button(Boton);
    if (b != mdgb_Show && b != mdgb_Edit && b != mdgb_Add && b != mdgb_Delete)
        return;
    DefProc = false;
    if (FMaestro.FilasDetalle()->ClaveEnBotones)
        GuardaClave();
    if (!FClaveGuardada)
        return;
    // Read after GuardaClave, which may have changed the form to showing only; a value taken
    // earlier would still allow rows to be written.
    const bool escribe = FEditMode != General::rem_Show;
    switch (b) {
    case mdgb_Show: Fichero_Edit_EditAcabado::Abrir(FMaestro, General::rem_Show, FEditMode); break;
    case mdgb_Edit:
        if (escribe)
            Fichero_Edit_EditAcabado::Abrir(FMaestro, General::rem_Edit, FEditMode);
        break;
    case mdgb_Add:
        if (escribe)
            Fichero_Edit_EditAcabado::Abrir(FMaestro, General::rem_Add, FEditMode);
        break;
    case mdgb_Delete:
        if (escribe) {
            GeneralApollo::TApolloTable2* d = FMaestro.TablaDetalle();
            // The check for a valid row comes before the question, so the user is not asked about
            // deleting a row that is not there.
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(d);
            if (General::Msg_Confirm(QStringLiteral("¿ Está seguro de borrar el registro ?")))
                GeneralTable::Tabla_BorraReintentando(d, FMaestro.FilasDetalle()->CaptionFicha,
                                                      d->FieldByName(kCodigo)->AsString().trimmed());
        }
        break;
    default: break;
    }
    Grid->viewport()->update();
}

// Acts only while the code can be typed, that is, when adding and before the key is saved. A blank
// code is refused first, then one that CodigoTecleado_Rechazo objects to, and last one already in
// use, looked up by the key that Clave makes of it.
void TFichero_Edit_Form::Codigo_OnValidate(db::TField* Sender)
{
    if (!FValidar || !escribible(EdCodigo))
        return;
    const QString codigo = Sender->AsString();
    General::Control_RefuseIf(EdCodigo, General::Str_IsBlank(codigo),
                              General::Motivo_Vacio(General::Control_Label(EdCodigo)));
    const QString rechazo = Global::CodigoTecleado_Rechazo(codigo);
    if (!rechazo.isEmpty())
        General::Control_Error(EdCodigo, rechazo);
    if (GeneralApollo::Apollo_Repetido(FMaestro.TablaPrincipal(), FMaestro.TablaGemela(), kCod, FMaestro.Clave(codigo)))
        General::Control_Error(EdCodigo, FMaestro.MensajeDuplicado);
}

// Runs on entry and again from Tabla_BeforePost, because a name box the user never touched raises
// no validation event and a blank name would otherwise be stored.
void TFichero_Edit_Form::Nombre_OnValidate(db::TField* Sender)
{
    if (!FValidar || !escribible(EdNombre))
        return;
    General::Control_RefuseIf(EdNombre, General::Str_IsBlank(Sender->AsString()),
                              General::Motivo_Vacio(General::Control_Label(EdNombre)));
}

// Looks the name up in the twin of the referenced master, so that its main table keeps its record.
// A blank code, a code not found or a closed twin gives an empty panel, which clears the name of
// the previous code.
void TFichero_Edit_Form::MuestraNombre(const TMaestro_Referencia& r)
{
    QLabel* p = Panel(QLatin1String(r.Campo));
    if (!p)
        return;
    QString nombre;
    const TMaestro& otro = Maestro_Basico(r.Fichero);
    const QString codigo = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo))->AsString();
    db::TApolloTable* gemela = otro.TablaGemela();
    if (!General::Str_IsBlank(codigo) && gemela && gemela->Active() &&
        GeneralApollo::Apollo_Busca(gemela, kCod, otro.Clave(codigo)))
        nombre = General::Str_TrimRight(gemela->FieldByName(otro.CampoNombre)->AsString());
    p->setText(nombre);
}

// Completes the typed code, looks it up in the twin and acts on the verdict of Maestro_Busqueda:
// refuse, let the user choose in the browse, or accept. It also runs from the before-post checks,
// so a browse can open while a record is being stored; PostNuevo does this ahead of taking the
// turn for that reason.
void TFichero_Edit_Form::Referencia_OnChange(const TMaestro_Referencia& r)
{
    QWidget* control = ControlDe(QLatin1String(r.Campo));
    if (!FValidar || !escribible(control))
        return;
    // The function writes to the very field whose change called it. With FValidar off until it
    // returns or aborts, those writes come back here and stop at the first test, instead of
    // starting the search over again.
    const TSinValidar sinValidar(FValidar);
    db::TField* f = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo));
    const TMaestro& otro = Maestro_Basico(r.Fichero);
    const QString codigo = Maestro_CodigoReferencia(f->AsString(), otro.Ancho, r.CerosIzquierda);
    // Written back only if completing the code changed it, which spares the field a needless
    // change; trailing blanks are not counted as a difference.
    if (codigo != General::Str_TrimRight(f->AsString()))
        f->SetAsString(codigo);
    db::TApolloTable* gemela = otro.TablaGemela();
    const bool blanco = codigo.isEmpty();
    // A missing or closed twin counts as not found, so the code is not taken as good without
    // having been looked up.
    const bool hallado = !blanco && gemela && gemela->Active() && GeneralApollo::Apollo_Busca(gemela, kCod, otro.Clave(codigo));
    const TMaestro_Busqueda busqueda = Maestro_Busqueda(r, blanco, hallado);
    // A code no record has, or a blank one that must be given, with no
    // choice made in the browse, is refused naming the box.
    const auto rehusa = [&] {
        MuestraNombre(r);
        General::Control_Refuse(control, General::Motivo_NoExiste(General::Control_Label(control), codigo));
        General::AbortSilent();
    };
    // rehusa leaves by AbortSilent and does not return. The code after each call depends on it:
    // past the browse, gemela is used without another null test.
    if (busqueda == mbu_Rehusa)
        rehusa();
    if (busqueda == mbu_AbreBrowse) {
        const Global::TAbrirFichero& abrir = Global::AbrirFichero(r.Fichero);
        if (!abrir || !abrir(General::tem_SelectOne) || !gemela || !GeneralTable::Tabla_EnRegistroValido(gemela))
            rehusa();
        // The browse moved the twin to the record chosen with Ok, so the code is taken from there.
        f->SetAsString(General::Str_TrimRight(gemela->FieldByName(kCodigo)->AsString()));
    }
    MuestraNombre(r);
}

// Both limits are allowed: with 0 and 100, a value of 100 passes and 100.01 is refused. The typed
// text was compared earlier, in the set-text handler; this looks at the field's value, and so
// covers values that arrived by another way and boxes left untouched at the time of storing.
void TFichero_Edit_Form::Rango_OnValidate(const TMaestro_Rango& r)
{
    QWidget* control = ControlDe(QLatin1String(r.Campo));
    if (!FValidar || !escribible(control))
        return;
    const db::TField* f = FMaestro.TablaPrincipal()->FieldByName(QLatin1String(r.Campo));
    const double v = f->AsFloat();
    if (v < r.Min || v > r.Max) {
        General::Control_Refuse(control,
                                General::Motivo_FueraDeRango(General::Control_Label(control), r.Min, r.Max, f->Decimals()));
        General::AbortSilent();
    }
}

// Repeats the entry checks on the whole record, since fields the user did not visit have raised no
// event. The stamp comes last, so a refused record is not stamped.
void TFichero_Edit_Form::Tabla_BeforePost(db::TDataSet* Sender)
{
    Codigo_OnValidate(Sender->FieldByName(kCodigo));
    Nombre_OnValidate(Sender->FieldByName(FMaestro.CampoNombre));
    // A list of checks replaces the default sequence: references and ranges run in the order of
    // the listed fields, and one whose field is not listed is not checked again here.
    if (!FMaestro.Comprobaciones.empty()) {
        for (const char* campo : FMaestro.Comprobaciones)
            Comprueba(campo);
        SellaUsuario(Sender);
        return;
    }
    const auto referencias = [&] {
        for (const TMaestro_Referencia& r : FMaestro.Referencias)
            Referencia_OnChange(r);
    };
    // The first failure stops the post, so this order decides which box the user is sent to when a
    // reference and a range are both wrong.
    if (!FMaestro.RangosAntesQueReferencias)
        referencias();
    for (const TMaestro_Rango& r : FMaestro.Rangos)
        Rango_OnValidate(r);
    if (FMaestro.RangosAntesQueReferencias)
        referencias();
    SellaUsuario(Sender);
}

// Used under the turn, where nothing may wait for the user: it looks at the code alone, since
// another workstation may have stored it after the full checks. The stamp is written again, closer
// to the moment of storing.
void TFichero_Edit_Form::Tabla_BeforePostClave(db::TDataSet* Sender)
{
    Codigo_OnValidate(Sender->FieldByName(kCodigo));
    SellaUsuario(Sender);
}

// A field may have both a reference and a range; the reference goes first, because it can still
// change the value. A name found in neither list does nothing.
void TFichero_Edit_Form::Comprueba(const char* Campo)
{
    for (const TMaestro_Referencia& r : FMaestro.Referencias)
        if (qstrcmp(r.Campo, Campo) == 0)
            Referencia_OnChange(r);
    for (const TMaestro_Rango& r : FMaestro.Rangos)
        if (qstrcmp(r.Campo, Campo) == 0)
            Rango_OnValidate(r);
}

// A new record is stamped in every case, a changed one only when SellaAlModificar says so. The
// time depends on the user stamp: without a stamp field, CampoCuando is not written either. A new
// master whose key was saved early keeps rem_Add, so its final post is stamped as new.
void TFichero_Edit_Form::SellaUsuario(db::TDataSet* Tabla)
{
    const QString sello = FMaestro.CampoSello();
    if (!sello.isEmpty() && (FEditMode == General::rem_Add || MaestroFormas::SellaAlModificar())) {
        Tabla->FieldByName(sello)->SetAsString(Global::UsuarioActual);
        if (db::TField* cuando = FMaestro.CampoCuando ? Tabla->FindField(QLatin1String(FMaestro.CampoCuando)) : nullptr)
            cuando->SetAsString(Global::SelloAhora());
    }
}

// Gives the layouts made by Construye. The notes page has no grid and gives null, and so does
// General when nothing has needed that page.
QGridLayout* TFichero_Edit_Form::LayoutPagina(TMaestro_Pagina Pagina) const
{
    return Pagina == mpg_Cabecera ? FCabecera : Pagina == mpg_General ? FGeneral : nullptr;
}

// With OK the window closes only if everything was stored: Guard::run gives False when a check or
// the write fails, and the user stays on the form. A form that only shows closes without touching
// the table.
bool TFichero_Edit_Form::Form_OnCloseQuery(int ModalResult)
{
    if (FEditMode == General::rem_Show)
        return true;
    GeneralApollo::TApolloTable2* t = FMaestro.TablaPrincipal();
    if (ModalResult == mrOk) {
        return Guard::run([&] {
            // An open row is stored before the master. UpdateRecord then brings the text still
            // pending in the controls into the fields, so that the checks see what is on screen.
            if (GeneralApollo::TApolloTable2* d = FMaestro.TablaDetalle();
                d && FMaestro.FilasDetalle() && (d->State() == db::dsEdit || d->State() == db::dsInsert))
                d->Post();
            t->UpdateRecord();
            PostNuevo(t);
        });
    }
    // Cancel could not undo this case, as the record was stored by GuardaClave. The grid is
    // released first so that it does not follow the rows being deleted, and the window closes
    // whatever the deletion returns.
    if (FEditMode == General::rem_Add && FClaveGuardada) {
        // The new master and the rows added to it go, together or not at all.
        if (Grid)
            Grid->ActiveOff();
        Guard::run([&] { Maestro_BorraNuevo(FMaestro); });
        return true;
    }
    t->Cancel();
    return true;
}

namespace Fichero_Edit {

// Runs Muestra only after the checks have passed, and gives back its result. Adding needs no
// current record, so it also works on an empty table; the other modes require one.
bool AbrirConGuardas(const TMaestro& Maestro, General::TRecordEditMode Modo, const std::function<bool()>& Muestra)
{
    GeneralApollo::TApolloTable2* t = Maestro.TablaPrincipal();
    if (!t || !t->Active() || t->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        if (Modo != General::rem_Add)
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(t);
        // A master that is shown, never written, opens only to show.
        General::AbortIf(!Maestro.Escribe() && Modo != General::rem_Show);
        // Shown and checked as the file holds it now; edited, taken for the
        // whole form (a form that keeps its data apart from the table, as
        // glass does, stores over no other workstation's change).
        const db::TField* campo = t->FindField(kCodigo);
        const QString codigo = campo ? campo->AsString().trimmed() : QString();
        // Declared outside the branch so that the hold on the record lasts until Muestra has
        // returned. Inside the if it would end before the form was even created.
        std::optional<GeneralTable::TRegistroTomado> tomado;
        if (Modo == General::rem_Edit)
            tomado.emplace(t, Maestro.Caption, codigo);
        else if (Modo == General::rem_Show)
            GeneralTable::Tabla_Relee(t, Maestro.Caption, codigo);
        // Checked after the record was taken or read again, so that a requirement depending on its
        // contents is judged on the current ones.
        Maestro_CompruebaRequisitos(Maestro_RequisitosFicha(Maestro, Modo), t);
        return Muestra();
    });
}

// AbrirFicha replaces the whole path, guards included, so a master that supplies it has to make
// its own checks. True means that the form closed with OK in a mode that writes; a record merely
// shown gives False however it was closed.
bool Abrir(const TMaestro& Maestro, General::TRecordEditMode Modo)
{
    if (Maestro.AbrirFicha)
        return Maestro.AbrirFicha(Modo);
    if (!Maestro.TieneFicha())
        return false;
    return AbrirConGuardas(Maestro, Modo, [&] {
        FormPtr<TFichero_Edit_Form> form;
        // The master's own check, after the rights and before any form.
        if (Maestro.CompruebaFicha)
            Maestro.CompruebaFicha(Modo);
        // The master's own form skips Form_Create, so Form_OnCreate is called here, ahead of
        // setting FEditMode, which it resets to rem_Show.
        if (Maestro.CreaFicha) {
            form.reset(Maestro.CreaFicha(Maestro, Dlg_Owner()));
            form->Form_OnCreate();
        } else {
            form = Form_Create<TFichero_Edit_Form>(Maestro, Dlg_Owner());
        }
        form->FEditMode = Modo;
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

// Shows the record with the given code. A blank code, a table not open in browse state or a code
// not found gives False with no form shown.
bool AbrirCodigo(const TMaestro& Maestro, const QString& Codigo)
{
    GeneralApollo::TApolloTable2* t = Maestro.TablaPrincipal();
    if (General::Str_IsBlank(Codigo) || !t || !t->Active() || t->State() != db::dsBrowse)
        return false;
    // No stored code is longer than the field: the seek, cut to the key's
    // length, would stand on another record ("BL  X" on "BL").
    if (General::Str_Trim(Codigo).size() > Maestro.Ancho)
        return false;
    // The search moves the main table itself, since Abrir shows the record it stands on; the table
    // is not put back afterwards.
    if (!GeneralApollo::Apollo_Busca(t, kCod, Maestro.Clave(Codigo)))
        return false;
    return Abrir(Maestro, General::rem_Show);
}

} // namespace Fichero_Edit

} // namespace talvex
