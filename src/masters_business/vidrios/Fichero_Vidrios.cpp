/*
 * Runs the glass browse, its filter by family and the stamp left in a glass record when it is
 * deleted. Maestro_Vidrios declares the master and creates TFichero_Vidrios_Form, which reads the
 * families each time it is shown. The combo and the F2 dialog both give a position in that same
 * list, and AplicaFamilia turns it into indexes, range and title for the grid. FFamiliaSelected
 * holds the position in force, so the list and the number must change together. The copy, rename
 * and bulk change buttons are built here for glasses and families alike.
 */
#include "masters_business/vidrios/Fichero_Vidrios.h"

#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrio_Filas.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "masters_business/vidrios/Fichero_Vidrios_Calc.h"
#include "masters_business/vidrios/Fichero_Vidrios_Copy.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// The families in code order, read through the twin (its place kept).
TFichero_Vidrios_FamiliaEtos leeFamilias()
{
    // An absent or closed table gives an empty list, not an error.
    TFichero_Vidrios_FamiliaEtos familias;
    db::TApolloTable* t = Data ? &Data->VidriosFamAUX : nullptr;
    if (!t || !t->Active())
        return familias;
    // Must come before the index is changed: it records the table's index, filter and position,
    // and puts them back when the function returns. The filter is cleared meanwhile so that no
    // family is left out.
    const GeneralTable::TTableSaved guardada(t, GeneralTable::tso_ClearFilter | GeneralTable::tso_RestoreIndexAndFilter |
                                                    GeneralTable::tso_RestorePosition);
    t->SetIndexName(QStringLiteral("COD"));
    // Code and name lose their trailing blanks, so that "AB   " is kept as "AB".
    for (t->First(); !t->Eof(); t->Next())
        familias.push_back({General::Str_TrimRight(t->FieldByName(QStringLiteral("CODIGO"))->AsString()),
                            General::Str_TrimRight(t->FieldByName(QStringLiteral("NOMBRE"))->AsString())});
    return familias;
}

} // namespace

const TMaestro& Maestro_Vidrios()
{
    static const TMaestro m = [] {
        TMaestro v = Maestro_Basico(Global::fm_Vidrios);
        v.Titulos = {QStringLiteral("Vidrios"), QStringLiteral("Vidrios"), QStringLiteral("Vidrios"),
                     QStringLiteral("Vidrios")};
        v.Columnas = {QStringLiteral("CODIGO"), QStringLiteral("FAMILIA"), QStringLiteral("NOMBRE")};
        v.Indices = Vidrios_Indices();
        v.CaptionFicha = QStringLiteral("Vidrio");
        v.CaptionsFicha = {QStringLiteral("Mostrando vidrio"), QStringLiteral("Modificando vidrio"),
                           QStringLiteral("Añadiendo vidrio")};
        v.EtiquetaCodigo = "Vidrio";
        // F2 carries no function of its own; TFichero_Vidrios_Form::Grid_OnButton attends to it,
        // because the filter needs the state of that form.
        v.BotonesUsuario = {
            {.Boton = mdgb_UserF2, .Nombre = "Button_UserF2", .Glifo = "MODE",
             .Hint = "Permite cambiar para que se vea solo los de una familia (<F2>)", .Pulsado = nullptr},
        };
        for (TMaestro_BotonUsuario& b : Vidrios::BotonesCopiaYCambios(false))
            v.BotonesUsuario.push_back(std::move(b));
        // The glass has its own record form, so the opening is redirected there instead of using a
        // form built from the declaration.
        v.AbrirFicha = [](General::TRecordEditMode Modo) { return Fichero_Vidrios_Edit::Abrir(Modo); };
        v.CreaBrowse = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Form* {
            return new TFichero_Vidrios_Form(maestro, parent);
        };
        v.SellaBorrado = &Vidrios::SellaDatos;
        // A glass is deleted with right 87 alone, whoever stamped it.
        v.BorrarPideAjeno = false;
        return v;
    }();
    return m;
}

namespace Vidrios {

std::vector<TMaestro_BotonUsuario> BotonesCopiaYCambios(bool Familias)
{
    using TPermiso = const std::function<bool(int)>&;
    // Both conditions receive the browse's mode and a function that answers for a right. A browse
    // opened for selection fails the first test, so these three buttons are enabled in maintenance
    // only.
    const auto modifica = [](General::TTableEditMode m, TPermiso p) {
        return m == General::tem_Edit && p(kPermisoVidrios_Modificar);
    };
    // Bulk changes can reach rows stamped by other users, so this condition asks for the second
    // right as well.
    const auto masivo = [](General::TTableEditMode m, TPermiso p) {
        return m == General::tem_Edit && p(kPermisoVidrios_Modificar) && p(kPermisoVidrios_ModificarAjeno);
    };
    // Familias is settled while the list is built: each button stores the function of one side or
    // the other, and the keys, glyphs and rights are the same for both.
    return {
        {.Boton = mdgb_UserF3, .Nombre = "Button_UserF3", .Glifo = "COPY",
         .Hint = "Pulse para hacer una copia del registro (<F3>)",
         .Pulsado = Familias ? &Fichero_VidriosFam_Copy::Abrir : &Fichero_Vidrios_Copy::Abrir, .Habilitado = modifica},
        {.Boton = mdgb_UserF4, .Nombre = "Button_UserF4", .Glifo = "RENAME",
         .Hint = "Pulse para modificar el código (<F4>)",
         .Pulsado = Familias ? &Fichero_VidriosFam_Rename::Abrir : &Fichero_Vidrios_Rename::Abrir,
         .Habilitado = modifica},
        {.Boton = mdgb_UserF5, .Nombre = "Button_UserF5", .Glifo = "CALC",
         .Hint = "Pulse para modificar varios registros (<F5>)",
         .Pulsado = Familias ? &Fichero_VidriosFam_Calc::Abrir : &Fichero_Vidrios_Calc::Abrir, .Habilitado = masivo},
    };
}

void SellaDatos(db::TDataSet* Tabla, const QString& Usuario, const QString& Cuando)
{
    db::TField* datos = Tabla->FieldByName(QStringLiteral("DATOS"));
    TDatos_VidrioVid vidrio;
    vidrio.LoadFrom_BlobField(datos);
    // Called before the record is checked, so it also happens for one that cannot be read.
    Datos_Vidrio_Filas::Cambiada();
    if (!vidrio.Ok())
        return;
    vidrio.SetUltUsuario(General::Str_TrimRight(Usuario));
    vidrio.SetUltCuando(Cuando);
    // A failed save aborts with the glass's code in the message, so the caller does not carry on
    // as if the stamp had been stored.
    General::AbortMsgIf(!vidrio.SaveTo_BlobField(datos),
                        QStringLiteral("No se han podido guardar los datos del vidrio ") + vidrio.Codigo());
}

} // namespace Vidrios

// --- The browse ----------------------------------------------------------------

TFichero_Vidrios_Form::TFichero_Vidrios_Form(const TMaestro& Maestro, QWidget* parent) : TFichero_Form(Maestro, parent)
{
    EdFamilias = new TMyComboBox(PanelBotones);
    EdFamilias->setObjectName(QStringLiteral("EdFamilias"));
    // Wide enough for "<Sin familia>" and two broad letters in the current font, with 30 pixels
    // more for the frame and arrow.
    EdFamilias->setMinimumWidth(EdFamilias->fontMetrics().horizontalAdvance(QStringLiteral("<Sin familia>WW")) + 30);
    // The cast relies on the button bar having a horizontal layout. The combo goes just before
    // ControlState.
    auto* barra = static_cast<QHBoxLayout*>(PanelBotones->layout());
    barra->insertWidget(barra->indexOf(ControlState), EdFamilias);
    // The signal activated comes from the user's choice only. Filling the combo and setting its
    // index in Form_OnShow do not fire it, so showing the form applies no filter.
    connect(EdFamilias, &QComboBox::activated, this, [this] { Guard::run([this] { EdFamilia_OnClick(); }); });
}

TFichero_Vidrios_Form::~TFichero_Vidrios_Form() = default;

void TFichero_Vidrios_Form::Form_OnCreate()
{
    TFichero_Form::Form_OnCreate();
    FFamilias.clear();
    FFamiliaSelected = 0;
}

void TFichero_Vidrios_Form::Form_OnShow()
{
    TFichero_Form::Form_OnShow();
    // The list is read again at each showing and the selection returns to entry 0. AplicaFamilia
    // takes that entry as the one already in view, so choosing it has no effect until another has
    // been applied.
    FFamilias = Vidrios_ListaFamilias(leeFamilias());
    FFamiliaSelected = 0;
    EdFamilias->clear();
    for (const TFichero_Vidrios_FamiliaEto& e : FFamilias)
        EdFamilias->addItem(Vidrios_TextoFamilia(e));
    EdFamilias->setCurrentIndex(0);
    // With no family to choose from, the combo and the F2 button are both hidden; Grid_OnButton
    // repeats the test because it can be reached without the button.
    const bool familias = Vidrios_HayFamilias(FFamilias);
    EdFamilias->setVisible(familias);
    if (QWidget* f2 = findChild<QToolButton*>(QStringLiteral("Button_UserF2")))
        f2->setVisible(familias);
    Grid->setFocus();
}

void TFichero_Vidrios_Form::EdFamilia_OnClick()
{
    // The index is -1 when the combo has no current entry. It is read before the focus moves to
    // the grid.
    const int n = EdFamilias->currentIndex();
    if (n < 0)
        return;
    Grid->setFocus();
    AplicaFamilia(n);
}

void TFichero_Vidrios_Form::AplicaFamilia(int N)
{
    // The entry in force and positions outside the list are ignored. With 4 entries and entry 2
    // applied, 2, -1 and 4 do nothing, while 0, 1 and 3 go on.
    if (N == FFamiliaSelected || N < 0 || N >= int(FFamilias.size()))
        return;
    // The grid's present order is passed in, so the new filter can be worked out from the order
    // the user was looking at.
    const TVidrios_Filtro f = Vidrios_FiltroFamilia(FFamilias, N, Grid->IndexNo());
    // Index list, order, range and title belong together and change inside one update. The list
    // goes before the order, since the order is a position within it.
    Grid->BeginUpdate();
    Grid->SetIndexList(f.Indices);
    Grid->SetIndexNo(f.Orden);
    Grid->SetFilter(f.Rango);
    Grid->SetTitleMode1(f.Sufijo);
    Grid->EndUpdate();
    FFamiliaSelected = N;
    Grid->viewport()->update();
}

void TFichero_Vidrios_Form::Grid_OnButton(int Boton, bool& DefProc)
{
    if (Boton == mdgb_UserF2) {
        // The dialog works on a copy: if it is cancelled, n keeps the present entry and
        // AplicaFamilia is not called.
        int n = FFamiliaSelected;
        if (Vidrios_HayFamilias(FFamilias) && Fichero_Vidrios_ModoFamilia::Abrir(FFamilias, n))
            AplicaFamilia(n);
        return;
    }
    TFichero_Form::Grid_OnButton(Boton, DefProc);
}

// --- The family filter's dialog -------------------------------------------------

TFichero_Vidrios_ModoFamilia_Form::TFichero_Vidrios_ModoFamilia_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Fichero_Vidrios_ModoFamilia_Form"));
    setWindowTitle(QStringLiteral("Filtrar solo los vidrios de una familia"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TMyPanel(this);
    panel->setObjectName(QStringLiteral("PanelBotones"));
    auto* fila = new QHBoxLayout(panel);
    Button_Exit = new TMyButton(panel);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    Button_Ok = new TMyButton(panel);
    Button_Ok->setObjectName(QStringLiteral("Button_Ok"));
    fila->addWidget(Button_Exit);
    fila->addStretch(1);
    fila->addWidget(Button_Ok);
    layout->addWidget(panel);
    Grid = new TMyDrawGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetEditMode(dgeemSelectOne);
    Grid->Columns_SetAll({QStringLiteral("Familia; 13; Left  ; ; True; True"),
                          QStringLiteral("Nombre ; 40; Left  ; ; True; True")},
                         true);
    // Texts are taken from the list as each cell is asked for, so the grid holds no copy. The
    // checks cover a call made before FFamilias is assigned, or for a line beyond its end.
    Grid->SetOnCellGet([this](TMyDrawGrid*, int linea, int columna, QString& texto) {
        if (!FFamilias || linea < 0 || linea >= int(FFamilias->size()))
            return;
        const TFichero_Vidrios_FamiliaEto& e = (*FFamilias)[size_t(linea)];
        texto = columna == 0 ? e.Codigo : e.Nombre;
    });
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid, 1);
    General::MyStyle_LoadPanel(panel);
    General::MyStyle_LoadButtons_ExitOk(Button_Exit, Button_Ok, true);
    Button_Exit->setToolTip(QString());
    Button_Ok->setToolTip(QString());
}

TFichero_Vidrios_ModoFamilia_Form::~TFichero_Vidrios_ModoFamilia_Form() = default;

void TFichero_Vidrios_ModoFamilia_Form::Form_OnShow()
{
    // FFamilias and FSelected must be assigned before the form is shown, as Abrir does. The line
    // count goes in first, so that the selected line exists when it is chosen.
    Grid->SetLinesCount(int(FFamilias->size()));
    Grid->UpdateAll();
    Grid->SetLineSelected(FSelected);
    const int ancho = Grid->fontMetrics().averageCharWidth() * 60 + 40;
    // Height for the entries plus two more rows and 90 pixels, up to 480. With rows of 20 pixels,
    // 5 entries give 7 * 20 + 90 = 230, and 30 entries would give 730 and stay at 480.
    resize(ancho, std::min(480, Grid->verticalHeader()->defaultSectionSize() * (int(FFamilias->size()) + 2) + 90));
    General::Form_ScaleAndPlace(this, 3);
    Grid->setFocus();
}

bool TFichero_Vidrios_ModoFamilia_Form::Form_OnCloseQuery(int ModalResult)
{
    if (ModalResult != mrOk)
        return true;
    const int linea = Grid->LineSelected();
    // OK is refused with no line chosen or with the line already in force, and FSelected is not
    // changed. If entry 2 is in force, OK on 2 gets the message and OK on 4 stores 4.
    if (linea < 0 || linea == FSelected)
        return Guard::run([&] {
            General::Control_Refuse(Grid, linea < 0 ? QStringLiteral("Elija una de las familias.")
                                                    : QStringLiteral("Ya se ven así: elija otra de las familias."));
        });
    FSelected = linea;
    return true;
}

namespace Fichero_Vidrios {

bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Vidrios(), Modo);
}

} // namespace Fichero_Vidrios

namespace Fichero_Vidrios_ModoFamilia {

bool Abrir(const TFichero_Vidrios_FamiliaEtos& Familias, int& Selected)
{
    GeneralApollo::TApolloTable2* t = Maestro_Vidrios().TablaPrincipal();
    if (!t || !t->Active())
        return false;
    // Selected is written only after OK, so the caller's value survives a cancel. The form keeps
    // just the address of Familias, which is enough because ShowModal ends before this function
    // returns.
    return Dlg_Run([&] {
        General::AbortIf(!Vidrios_HayFamilias(Familias));
        auto form = Form_Create<TFichero_Vidrios_ModoFamilia_Form>(Dlg_Owner());
        form->FFamilias = &Familias;
        form->FSelected = Selected;
        if (form->ShowModal() != mrOk)
            return false;
        Selected = form->FSelected;
        return true;
    });
}

} // namespace Fichero_Vidrios_ModoFamilia

} // namespace talvex
