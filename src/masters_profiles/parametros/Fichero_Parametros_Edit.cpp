/*
 * Builds and fills a record page that shows a master's profile set: its value rows, an accessory
 * grid and a picture. The constructor lays out the empty page once, and a derived form hangs its
 * own rows on it through FilaPerfil and Valor. At each showing the derived form reads the set, the
 * combos are filled, the values shown, and names and hidden rows worked out from the codes now on
 * screen. FFilas and FValores link the two stages: what is registered while building is what gets
 * filled, hidden and made read-only later.
 */
#include "masters_profiles/parametros/Fichero_Parametros_Edit.h"

#include "controls/General_Controls.h"
#include "controls/drawing/General_Pictures.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/parametros/Parametros_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

using MaestroFormas::Utf8;

// Buttons stand on the bar in the order of the calls. No click is connected here: the accessory
// grid takes its four buttons over through Buttons_Set, and the picture's two stay disabled.
QToolButton* botonBarra(QWidget* Parent, QBoxLayout* Barra, const char* Nombre, const char* Glifo, const QString& Hint)
{
    QToolButton* t = MaestroFormas::BotonBarra(Parent, QLatin1String(Nombre), Glifo, Hint);
    Barra->addWidget(t);
    return t;
}

} // namespace

TFichero_Parametros_Edit_Form::TFichero_Parametros_Edit_Form(const TMaestro& Maestro, QWidget* parent)
    : TFichero_Edit_Form(Maestro, parent)
{
    // The code and name are the form's header.
    if (QWidget* cabecera = findChild<QWidget*>(QStringLiteral("PanelDatos")))
        cabecera->setObjectName(QStringLiteral("PanelCabecera"));
    ConstruyePagina();
}

TFichero_Parametros_Edit_Form::~TFichero_Parametros_Edit_Form() = default;

// Runs from the constructor, when the derived part of the object does not exist yet, so it must
// not call CuantosAccesorios, CeldaAccesorio or MuestraAccesorio itself. They stand in lambdas
// that run when the grid asks for a cell or an operation.
void TFichero_Parametros_Edit_Form::ConstruyePagina()
{
    // Paginas can still be null here, and the page then starts without a parent; insertTab at the
    // end takes it over in both cases.
    PaginaParametros = new QWidget(Paginas);
    PaginaParametros->setObjectName(QStringLiteral("PaginaParametros"));
    auto* v = new QVBoxLayout(PaginaParametros);
    auto* valores = new QWidget(PaginaParametros);
    valores->setObjectName(QStringLiteral("PanelParametros"));
    // Kept as a member because derived forms reach it through LayoutParametros; it is installed on
    // valores, so FilaPerfil can get the parent widget back from the layout.
    FParametros = new QGridLayout(valores);
    FParametros->setContentsMargins(0, 0, 0, 0);
    v->addWidget(valores);

    // Bottom: the accessory grid and, at its right, the picture.
    auto* abajo = new QHBoxLayout;
    FMarco = new QFrame(PaginaParametros);
    FMarco->setObjectName(QStringLiteral("PanelAccesorios"));
    FMarco->setFrameStyle(QFrame::Box | QFrame::Plain);
    FMarco->setLineWidth(2);
    auto* m = new QVBoxLayout(FMarco);
    m->setContentsMargins(3, 3, 3, 3);
    m->setSpacing(2);
    auto* barra = new QHBoxLayout;
    // The grid gives its buttons their hints and enabled states.
    Grid_Button_Add = botonBarra(FMarco, barra, "Grid_Button_Add", "ADD", QString());
    Grid_Button_Delete = botonBarra(FMarco, barra, "Grid_Button_Delete", "DELETE", QString());
    Grid_Button_Edit = botonBarra(FMarco, barra, "Grid_Button_Edit", "EDIT", QString());
    Grid_Button_Show = botonBarra(FMarco, barra, "Grid_Button_Show", "SHOW", QString());
    Grid_ControlState = MaestroFormas::Etiqueta(FMarco, QStringLiteral("Grid_ControlState"), QString());
    barra->addWidget(Grid_ControlState, 1, Qt::AlignCenter);
    m->addLayout(barra);
    GridAccesorios = new TMyDrawGrid(FMarco);
    GridAccesorios->setObjectName(QStringLiteral("GridAccesorios"));
    GridAccesorios->setMinimumHeight(fontMetrics().height() * 8);
    GridAccesorios->SetOnCellGet([this](TMyDrawGrid*, int l, int c, QString& t) {
        // A line below 0 or beyond the set's list gives nothing.
        if (l >= 0 && l < CuantosAccesorios())
            t = CeldaAccesorio(l, c);
    });
    GridAccesorios->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation op, int l) {
        Guard::run([&] {
            if (op == dgeoShow)
                MuestraAccesorio(l);
        });
    });
    // Enter and Esc act in the grid while it has the focus.
    (new TFocusFrame(GridAccesorios, FMarco, fflLine))->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    m->addWidget(GridAccesorios, 1);
    GridAccesorios->Buttons_Set(dgebAdd, Grid_Button_Add);
    GridAccesorios->Buttons_Set(dgebDelete, Grid_Button_Delete);
    GridAccesorios->Buttons_Set(dgebEdit, Grid_Button_Edit);
    GridAccesorios->Buttons_Set(dgebShow, Grid_Button_Show);
    GridAccesorios->SetStateCtrl(Grid_ControlState);
    abajo->addWidget(FMarco, 1);

    auto* imagen = new QFrame(PaginaParametros);
    imagen->setObjectName(QStringLiteral("PanelImagen"));
    imagen->setFrameShape(QFrame::StyledPanel);
    auto* iv = new QVBoxLayout(imagen);
    auto* ib = new QHBoxLayout;
    Imagen_Button_Add = botonBarra(imagen, ib, "Imagen_Button_Add", "ADD", QStringLiteral("Pulse para cargar una imágen"));
    Imagen_Button_Delete =
        botonBarra(imagen, ib, "Imagen_Button_Delete", "DELETE", QStringLiteral("Pulse para eliminar la imágen"));
    ib->addStretch(1);
    iv->addLayout(ib);
    EdImagen = new TMyImage(imagen);
    EdImagen->setObjectName(QStringLiteral("EdImagen"));
    EdImagen->setFixedSize(200, 150);
    EdImagen->setCenter(true);
    EdImagen->setProportional(true);
    EdImagen->setStretch(true);
    EdImagen->setTransparent(true);
    iv->addWidget(EdImagen);
    iv->addStretch(1);
    abajo->addWidget(imagen);
    v->addLayout(abajo, 1);

    if (!Paginas) {
        // No declared page made them: the pages go under the header.
        Paginas = new QTabWidget(this);
        Paginas->setObjectName(QStringLiteral("Paginas"));
        layout()->addWidget(Paginas);
    }
    Paginas->insertTab(0, PaginaParametros, QStringLiteral("Parámetros"));
    Paginas->setCurrentIndex(0);
}

// Lays the row out from left to right, with col counting the grid's columns: label 0, code 1, name
// 2, finish 3 and 4, cuts 5 and 6, then two columns for each number. Two numbers thus take 7 to
// 10. Whatever goes into ConCodigo is hidden by ActualizaControles while the code is blank.
TFichero_Parametros_Edit_Form::TFilaPerfil& TFichero_Parametros_Edit_Form::FilaPerfil(
    QGridLayout* G, int Fila, const QString& Etiqueta, const char* Codigo, const char* Panel, const char* Acabado,
    const char* Corte, const std::vector<TNumero>& Numeros, const char* HintCodigo, const char* HintNumeros)
{
    QWidget* parent = G->parentWidget();
    TFilaPerfil f;
    f.Codigo = Valor(parent, Codigo, HintCodigo, false);
    f.Panel = MaestroFormas::Etiqueta(parent, QLatin1String(Panel), QString());
    f.Panel->setFrameShape(QFrame::StyledPanel);
    f.Panel->setMinimumWidth(220);
    MaestroFormas::Hint(f.Panel, QStringLiteral("Muestra el nombre del perfil"));
    // mid(2) drops the two letters before the name: EdPerfil_Lama_Codigo gives
    // LabPerfil_Lama_Codigo. This label stays out of ConCodigo, so an unused row still tells what
    // it is for.
    G->addWidget(MaestroFormas::Etiqueta(parent, QStringLiteral("Lab") + QLatin1String(Codigo).mid(2), Etiqueta), Fila, 0);
    G->addWidget(f.Codigo, Fila, 1);
    G->addWidget(f.Panel, Fila, 2);
    f.ConCodigo << f.Panel;
    int col = 3;
    // Captures col by reference and moves it on by two, so calls made in sequence fill
    // neighbouring columns; the combo also joins FValores to become read-only with the edits.
    const auto combo = [&](const char* nombre, const QString& etiqueta) {
        auto* c = new TMyComboBox(parent);
        c->setObjectName(QLatin1String(nombre));
        c->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9);
        QLabel* l = MaestroFormas::Etiqueta(parent, QStringLiteral("Lab") + QLatin1String(nombre).mid(2), etiqueta);
        G->addWidget(l, Fila, col++);
        G->addWidget(c, Fila, col++);
        f.ConCodigo << l << c;
        FValores << c;
        return c;
    };
    f.Acabado = combo(Acabado, QStringLiteral("Acab."));
    f.Corte = combo(Corte, QStringLiteral("Cortes"));
    for (const TNumero& n : Numeros) {
        // A number without a hint of its own takes the row's common one. Hint may be empty but not
        // null, as its first character is read.
        QLineEdit* e = Valor(parent, n.Nombre, *n.Hint ? n.Hint : HintNumeros);
        QLabel* l = MaestroFormas::Etiqueta(parent, QStringLiteral("Lab") + QLatin1String(n.Nombre).mid(2), Utf8(n.Etiqueta));
        G->addWidget(l, Fila, col++);
        G->addWidget(e, Fila, col++);
        f.ConCodigo << l << e;
        f.Numeros.push_back(e);
    }
    // f is a local, so the caller gets the stored copy. A deque keeps references to its elements
    // when more rows are pushed at the end, where a vector could move them.
    FFilas.push_back(f);
    return FFilas.back();
}

// Registers the edit in FValores, which is what makes ActualizaControles set it read-only. The
// width counts digits: with a digit 8 pixels wide, a number gets 7 * 8 + 12 = 68 pixels and a code
// 14 * 8 + 12 = 124.
QLineEdit* TFichero_Parametros_Edit_Form::Valor(QWidget* Parent, const char* Nombre, const char* Hint, bool Numero)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Nombre));
    const int digito = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    e->setFixedWidth(digito * (Numero ? 7 : 14) + 12);
    if (Numero)
        e->setAlignment(Qt::AlignRight);
    MaestroFormas::Hint(e, Utf8(Hint));
    FValores << e;
    return e;
}

// The order matters: the set is read before its values are shown, the codes are on screen before
// their names are looked up, and the visibility of the rows is settled after that because it
// depends on the codes.
void TFichero_Parametros_Edit_Form::Form_OnShow()
{
    TFichero_Edit_Form::Form_OnShow();
    // A blob that is empty or cannot be read leaves the set cleared: shown as empty values.
    Dialogo_LeeSinAviso([this] { LeeDatos(Maestro().TablaPrincipal()->FieldByName(QStringLiteral("PARAMETROS"))); });
    // Filled before MuestraValores, since a combo can only select an item it already holds.
    for (const TFilaPerfil& f : FFilas) {
        Datos::DatosPerfil_TipoAcabado_LlenaCombo(f.Acabado, false);
        Datos::DatosPerfil_Corte_LlenaCombo(f.Corte, false);
    }
    MuestraValores();
    for (const TFilaPerfil& f : FFilas)
        f.Panel->setText(Dialogo_NombrePerfil(f.Codigo->text()));

    // The accessory grid: read-only, Show only (the space bar and a double
    // click show a line; its buttons for adding, deleting and editing stay off).
    GridAccesorios->SetOperationsOk(1u << dgeoShow);
    GridAccesorios->SetEditMode(dgeemEditFull);
    General::Control_SetColor(GridAccesorios, palette().color(QPalette::Button));
    MaestroFormas::Hint(GridAccesorios, QStringLiteral("Son los accesorios que tiene asociados"));
    // Columns first, then the number of lines from the set just read, then the redraw; the cell
    // callback refuses lines beyond that same count.
    ColumnasAccesorios();
    GridAccesorios->SetLinesCount(CuantosAccesorios());
    GridAccesorios->UpdateAll();

    // A damaged picture shows nothing rather than stopping the form.
    try {
        General::Image_LoadField(EdImagen, Maestro().TablaPrincipal()->FindField(QStringLiteral("IMG")));
    } catch (const talvex::Exception&) {
        General::Image_Clear(EdImagen);
    }
    ActualizaControles();
    Paginas->setCurrentIndex(0);
    General::Form_ScaleAndPlace(this, 2);
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdNombre, Button_Exit});
}

// Works out each row's visibility anew from the text of its code, in both directions, so a row
// hidden for one record returns for the next one that has a code.
void TFichero_Parametros_Edit_Form::ActualizaControles()
{
    TFichero_Edit_Form::ActualizaControles();
    for (const TFilaPerfil& f : FFilas) {
        const bool visible = Parametros::FilaVisible(f.Codigo->text());
        for (QWidget* w : f.ConCodigo)
            w->setVisible(visible);
    }
    const QPalette& pal = palette();
    for (QWidget* w : FValores)
        General::Control_SetReadOnly(w, false, pal.color(QPalette::Button), pal.color(QPalette::Base));
    Imagen_Button_Add->setEnabled(false);
    Imagen_Button_Delete->setEnabled(false);
}

} // namespace talvex
