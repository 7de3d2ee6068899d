/*
 * Lets the superuser list, add, change and delete users and set their passwords and permissions,
 * all on the one shared table Data->Usuarios. The list's buttons call free functions that act on
 * the record under the table's cursor, and the edit form's boxes are bound to that same record.
 * Changes follow one order: check session and rights, take the record, change it, then Post, or
 * Cancel on failure. The twin table UsuariosAUX serves the search for duplicate codes and hands
 * the chosen user back to the caller.
 */
#include "shell/Fichero_Usuarios.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "shell/Global_Usuario.h"
#include "shell/Opciones_Clave.h"
#include "shell/Permisos_Filas.h"
#include "shell/Shell_Formas.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace talvex {

namespace {

// Uses Data without a test of its own: both Abrir functions and compruebaRegistro test it before
// they come here.
GeneralApollo::TApolloTable2& usuarios()
{
    return Data->Usuarios;
}

QString campo(const char* nombre)
{
    return usuarios().FieldByName(QLatin1String(nombre))->AsString();
}

// As the log-in and the session compare codes: a code with a leading blank
// is another user's.
bool esSuper(const QString& codigo)
{
    return General::Str_TrimRight(codigo) == PrimerInicio::CodigoSuperusuario();
}

// The list's keys act on a real record, for the superuser only.
void compruebaRegistro()
{
    Global::CompruebaIniciado();
    Global::CompruebaSuperusuario();
    // The order of the tests matters: the first true one ends the expression, so the table is not
    // touched without Data, nor its cursor while it is closed. Eof is tested besides the count
    // because a table with records can also stand past its last one.
    General::AbortIf(!Data || !usuarios().Active() || usuarios().Eof() || usuarios().RecordCount() == 0);
}

// A user's record held elsewhere asks through the retry box, naming the user.
void tomaRegistro()
{
    GeneralTable::Tabla_EditReintentando(&usuarios(), QStringLiteral("Usuarios"),
                                         General::Str_TrimRight(campo("CODIGO")));
}

// Runs cambio with the record already taken and posts the result. Post is inside the try, so a
// failure in either one cancels the edit before the error goes on to the caller; otherwise the
// shared table would stay in edit and Fichero_Usuarios_Edit::Abrir, which wants dsBrowse, would
// refuse to open. Taking the record stays outside the try, as there is no change to undo yet.
void guardaRegistro(const std::function<void()>& cambio)
{
    tomaRegistro();
    try {
        cambio();
        usuarios().Post();
    } catch (...) {
        usuarios().Cancel();
        throw;
    }
}

// Indexed by the TTableEditMode value, so the order has to follow that enum. Abrir lets in only
// tem_SelectOne and tem_Edit, which use the last two titles.
const char* const kTitulos[] = {"Lista de usuarios", "Selección de usuarios", "Consulta de usuarios",
                                "Fichero de usuarios"};

} // namespace

// ---- List ------------------------------------------------------------------

TFichero_Usuarios_Form::TFichero_Usuarios_Form(General::TTableEditMode modo, QWidget* parent)
    : TForm(parent), Modo(modo)
{
    setObjectName(QStringLiteral("Fichero_Usuarios_Form"));
    setWindowTitle(QStringLiteral("Usuarios"));
    // The table is registered here before the code below sets its handler and binds the grid to
    // it, and the object lives as long as the form.
    FGuardadas = std::make_unique<GeneralTable::TTablesSaved>();
    FGuardadas->Add(&usuarios(), GeneralTable::tso_SetFull);
    // "Cla" tells only whether a user has no password; the password is never shown.
    usuarios().SetOnCalcFields([](db::TDataSet* t) {
        t->FieldByName(QStringLiteral("ClaveStr"))
            ->SetAsString(General::Str_IsBlank(t->FieldByName(QStringLiteral("CLAVE"))->AsString()) ? QStringLiteral("No")
                                                                                                : QString());
    });

    auto* layout = new QVBoxLayout(this);
    LabTitulo = Shell_Etiqueta(this, QStringLiteral("LabTitulo"), QString());
    layout->addWidget(LabTitulo);
    Grid = new TMyDbGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(Grid, 1);
    LabEstado = Shell_Etiqueta(this, QStringLiteral("LabEstado"), QString());
    layout->addWidget(LabEstado);
    auto* barra = new QHBoxLayout;
    layout->addLayout(barra);

    Grid->BeginUpdate();
    Grid->SetDataSource(&Data->UsuariosDS);
    Grid->SetColumns({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"), QStringLiteral("NIVEL"),
                      QStringLiteral("ClaveStr")});
    Grid->SetTitle(QLatin1String(kTitulos[Modo]));
    Grid->SetTitleControl(LabTitulo);
    Grid->SetStateControl(LabEstado);
    Grid->SetIndexList({QStringLiteral("COD;código"), QStringLiteral("NOM;nombre")});
    Grid->SetTableEditMode(Modo);
    Grid->SetAutoEdit(false);
    const struct {
        TMyDbGrid_Button Boton;
        const char* Glifo;
        const char* Hint;
    } kBotones[] = {
        {mdgb_First, "FIRST", ""},   {mdgb_Previous, "PREVIOUS", ""}, {mdgb_Next, "NEXT", ""},
        {mdgb_Last, "LAST", ""},     {mdgb_Add, "ADD", ""},           {mdgb_Delete, "DELETE", ""},
        {mdgb_Edit, "EDIT", ""},     {mdgb_Show, "SHOW", ""},         {mdgb_Order, "ORDER", ""},
        {mdgb_UserF3, "PASSWORDOFF", "Pulse para borrar la contraseña al usuario seleccionado (<F3>)"},
        {mdgb_UserF4, "PERMISSIONS", "Pulse para cambiar los permisos del usuario seleccionado (<F4>)"},
        {mdgb_UserF5, "PASSWORDEDIT", "Pulse para poner una contraseña al usuario seleccionado (<F5>)"},
        {mdgb_Ok, "OK", ""},         {mdgb_Exit, "EXIT", ""},
    };
    for (const auto& b : kBotones) {
        QToolButton* t = boton(b.Boton, QLatin1String(b.Glifo), QString::fromUtf8(b.Hint));
        barra->addWidget(t);
        // The stretch after the Order button keeps the moving and record buttons on the left and
        // pushes the password, permission, OK and Exit buttons to the right.
        if (b.Boton == mdgb_Order)
            barra->addStretch(1);
    }
    // The password and permission keys belong to maintenance; while a user is only being chosen
    // they are disabled.
    const bool mantener = Modo == General::tem_Edit;
    for (TMyDbGrid_Button b : {mdgb_UserF3, mdgb_UserF4, mdgb_UserF5})
        Grid->SetButtonsEnabled(b, mantener);
    Grid->SetOnButton([this](TMyDbGrid*, TMyDbGrid_Button b, bool& defProc) {
        // Runs one of our own operations in place of the grid's. defProc is cleared before f is
        // called, so the grid's default action stays off even when f fails, and the repaint
        // follows in both cases because the record may have changed behind the grid.
        const auto corre = [&](const std::function<void()>& f) {
            defProc = false;
            Guard::run(f);
            Grid->viewport()->update();
        };
        switch (b) {
        case mdgb_Show: corre([] { Fichero_Usuarios_Edit::Abrir(0); }); break;
        case mdgb_Edit: corre([] { Fichero_Usuarios_Edit::Abrir(1); }); break;
        case mdgb_Add: corre([] { Fichero_Usuarios_Edit::Abrir(2); }); break;
        case mdgb_Delete: corre(&Fichero_Usuarios::Borra); break;
        case mdgb_UserF3: corre(&Fichero_Usuarios::BorraClave); break;
        case mdgb_UserF4: corre(&Fichero_Usuarios::EditaPermisos); break;
        case mdgb_UserF5: corre(&Fichero_Usuarios::PonClave); break;
        // Buttons without a case, such as First, Order or Exit, leave defProc as it came, for the
        // grid to handle them itself.
        default: break;
        }
    });
    Grid->EndUpdate();
}

TFichero_Usuarios_Form::~TFichero_Usuarios_Form() = default;

// Makes one tool button and ties it to its grid function. The object name comes from the glyph, so
// "PASSWORDOFF" gives "ButtonPasswordoff", and an empty hint is replaced by the grid's own text
// for that button.
QToolButton* TFichero_Usuarios_Form::boton(int b, const QString& glifo, const QString& hint)
{
    auto* t = new QToolButton(this);
    t->setObjectName(QStringLiteral("Button") + glifo.left(1) + glifo.mid(1).toLower());
    General::MyStyle_LoadButton(t, glifo, hint.isEmpty() ? TMyDbGrid::ButtonHint(TMyDbGrid_Button(b), false) : hint);
    Shell_Hint(t, t->toolTip());
    Grid->SetButton(TMyDbGrid_Button(b), t);
    return t;
}

void TFichero_Usuarios_Form::Form_OnShow()
{
    Grid->SetIndexNo(0);
    // Paired with ActiveOff in Form_OnHide, so the grid is active only while the window shows.
    Grid->ActiveOn(Global::Glo_MostrarHints);
    Grid->setColumnWidth(1, 320);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setFocus();
}

void TFichero_Usuarios_Form::Form_OnHide()
{
    Grid->ActiveOff();
}

// ---- Edit form ----------------------------------------------------------------

TFichero_Usuarios_Edit_Form::TFichero_Usuarios_Edit_Form(int modo, QWidget* parent) : TForm(parent), Modo(modo)
{
    setObjectName(QStringLiteral("Fichero_Usuarios_Edit_Form"));
    const char* const kCaptions[] = {"Mostrando usuario", "Modificando usuario", "Añadiendo usuario"};
    // The clamp keeps the index inside the three captions: a mode of 5 would take the last one.
    setWindowTitle(QString::fromUtf8(kCaptions[std::clamp(modo, 0, 2)]));
    FGuardadas = std::make_unique<GeneralTable::TTablesSaved>();
    FGuardadas->Add(&usuarios(), GeneralTable::tso_SetEdit);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 24, 24, 16);
    // Each box is bound to the same data source as the list, so it shows and changes the current
    // record of Usuarios, not a copy.
    const auto edit = [&](const char* nombre, const char* field) {
        auto* e = new TMyDbEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->SetDataSource(&Data->UsuariosDS);
        e->SetDataField(QLatin1String(field));
        return e;
    };
    EdCodigo = edit("EdCodigo", "CODIGO");
    EdNombre = edit("EdNombre", "NOMBRE");
    EdNivel = edit("EdNivel", "NIVEL");
    EdNombre->setMinimumWidth(320);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabCodigo"), QStringLiteral("Usuario")), EdCodigo);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabNombre"), QStringLiteral("Nombre")), EdNombre);
    campos->addRow(Shell_Etiqueta(this, QStringLiteral("LabNivel"), QStringLiteral("Nivel")), EdNivel);
    layout->addLayout(campos);
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    ButtonSave = b.Save;
    ButtonExit = b.Exit;
    General::MyStyle_SetButtons_ExitSave(ButtonExit, ButtonSave, true, true, modo != 0);
    // The code can be typed only for a new user; once stored it is fixed, while name and level can
    // be changed in both edit and add.
    EdCodigo->SetReadOnly(modo != 2);
    EdNombre->SetReadOnly(modo == 0);
    EdNivel->SetReadOnly(modo == 0);
    if (modo != 0) {
        // UpdateData comes first because ValidaCodigo is given the field's value, not the text in
        // the box. This is only an early answer for a new code: Form_OnCloseQuery checks it again,
        // this time under the table's turn.
        General::Control_SetExitCheck(EdCodigo, [this] {
            EdCodigo->UpdateData();
            if (Modo == 2)
                Fichero_Usuarios_Edit::ValidaCodigo(campo("CODIGO"));
        });
    }
}

// Covers the ways out that do not pass through the close query, such as an error raised between
// Append and ShowModal: the pending record is cancelled so that the shared table does not stay in
// insert or edit. After a good Post the state is dsBrowse and nothing is done.
TFichero_Usuarios_Edit_Form::~TFichero_Usuarios_Edit_Form()
{
    if (usuarios().State() != db::dsBrowse && usuarios().Active())
        usuarios().Cancel();
}

// Decides whether the window may close. Showing has nothing to save, and leaving without OK drops
// the change. With OK, the outcome of Guard::run is the answer, so a refused value or a failed
// Post keeps the form open with the typed data still in it.
bool TFichero_Usuarios_Edit_Form::Form_OnCloseQuery(int modalResult)
{
    if (Modo == 0)
        return true;
    if (modalResult != mrOk) {
        usuarios().Cancel();
        return true;
    }
    return Guard::run([this] {
        // A refusal leaves the focus in the box it is about.
        const auto valida = [](QWidget* control, const std::function<void()>& f) {
            // Only talvex::Exception is tied to a box; an exception of another type goes straight
            // on to Guard::run.
            try {
                f();
            } catch (const talvex::Exception& e) {
                General::Control_Error(control, e.message());
            }
        };
        // Each box hands its text over first: the table refuses a letter it
        // cannot hold, the box a level that is no whole number.
        for (TMyDbEdit* e : {EdCodigo, EdNombre, EdNivel})
            valida(e, [e] { e->UpdateData(); });
        // A new user's code is checked and stored under the table's turn, so
        // that another workstation never stores it meanwhile.
        std::optional<GeneralTable::TTurnoClaves> turno;
        // The turn is optional because only a new record needs it, and it is declared outside the
        // if so that it lasts until the lambda ends. Limited to the if block, it would be given up
        // before the duplicate check and the Post.
        if (usuarios().State() == db::dsInsert)
            turno.emplace(&usuarios(), QStringLiteral("Usuarios"));
        valida(EdCodigo, [] { Fichero_Usuarios_Edit::ValidaCodigo(campo("CODIGO")); });
        valida(EdNombre, [] { Fichero_Usuarios_Edit::ValidaNombre(campo("NOMBRE")); });
        valida(EdNivel, [] { Fichero_Usuarios_Edit::ValidaNivel(usuarios().FieldByName(QStringLiteral("NIVEL"))->AsInteger()); });
        usuarios().Post();
    });
}

// ---- Entry points ------------------------------------------------------------

namespace Fichero_Usuarios {

bool Abrir(General::TTableEditMode Modo)
{
    // A mode other than these two, missing data or a closed table answers False with no message.
    if ((Modo != General::tem_SelectOne && Modo != General::tem_Edit) || !Data || !usuarios().Active())
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaSuperusuario();
        auto form = Form_Create<TFichero_Usuarios_Form>(Modo, Dlg_Owner());
        form->resize(760, 560);
        General::Form_ScaleAndPlace(form.get(), 2);
        const bool ok = form->ShowModal() == mrOk;
        // Read before form.reset(), which destroys FGuardadas along with the form. After that the
        // position of Usuarios is not relied on, and this number alone finds the user in the twin.
        const int registro = usuarios().RecNo();
        form.reset();
        // The chosen user is left on the twin, where the caller reads it.
        if (ok && Modo == General::tem_SelectOne && Data->UsuariosAUX.Active())
            Data->UsuariosAUX.Go(registro);
        return ok;
    });
}

void BorraClave()
{
    compruebaRegistro();
    // The same call as in PonClave with an empty password; no question is asked first.
    guardaRegistro([] { DatosClaves::Usuario_PonClave(&usuarios(), QString()); });
}

void PonClave()
{
    compruebaRegistro();
    QString clave;
    if (!Dlg_ClaveNueva::Pide(QStringLiteral("Clave del usuario"), campo("CODIGO"), clave))
        return;
    // Checked again because the password box may have stayed open for long, and the session or the
    // current record may have changed. The record is not held meanwhile; guardaRegistro takes it
    // only now.
    compruebaRegistro();
    guardaRegistro([&] { DatosClaves::Usuario_PonClave(&usuarios(), clave); });
}

void EditaPermisos()
{
    compruebaRegistro();
    const QString codigo = campo("CODIGO");
    General::AbortMsgIf(esSuper(codigo), QStringLiteral("No se puede modificar los permisos del superusuario"));
    // The rows start from the permissions as stored, and nobody changes them
    // while they are chosen.
    const GeneralTable::TRegistroTomado tomado(&usuarios(), QStringLiteral("Usuarios"), General::Str_TrimRight(codigo));
    // Mark f and text row f speak of the same permission, so both lists must keep the same order.
    // The dialog changes marcas in place, and Permisos_Texto turns the result back into the stored
    // text.
    QVector<bool> marcas = Permisos_Marcas(campo("PERMISOS"));
    QStringList filas;
    for (int f = 0; f < kFilasPermisos; ++f)
        filas << Permisos_TextoFila(f);
    if (!General::Dialog_SelectOptions(QStringLiteral("Permisos del usuario ") + codigo, filas, marcas))
        return;
    compruebaRegistro();
    // tomado is still alive here, so the record is held from the reading of the old permissions
    // until the new ones are posted.
    guardaRegistro([&] { usuarios().FieldByName(QStringLiteral("PERMISOS"))->SetAsString(Permisos_Texto(marcas)); });
}

void Borra()
{
    compruebaRegistro();
    // Only the superuser manages users: deleting it would leave nobody who can.
    General::AbortMsgIf(esSuper(campo("CODIGO")), QStringLiteral("No se puede borrar el superusuario"));
    // Held from before the question until after the deletion, so that the record the user confirms
    // is the one that goes.
    const GeneralTable::TRegistroTomado tomado(&usuarios(), QStringLiteral("Usuarios"),
                                               General::Str_TrimRight(campo("CODIGO")));
    if (!General::Msg_Confirm(QStringLiteral("¿ Está seguro de borrar el registro ?")))
        return;
    GeneralTable::Tabla_BorraReintentando(&usuarios(), QStringLiteral("Usuarios"),
                                          General::Str_TrimRight(campo("CODIGO")));
}

} // namespace Fichero_Usuarios

namespace Fichero_Usuarios_Edit {

// Goes from the cheapest test to the dearest: blank, then a code that may not be typed, then the
// search in the table. The first failure raises its message and skips the rest.
void ValidaCodigo(const QString& Codigo)
{
    General::AbortMsgIf(General::Str_IsBlank(Codigo), QStringLiteral("Escriba el código del usuario"));
    const QString rechazo = Global::CodigoTecleado_Rechazo(Codigo);
    General::AbortMsgIf(!rechazo.isEmpty(), rechazo);
    // Trailing blanks are dropped and the code is filled up to 8 characters, so "CAJA" and "CAJA
    // " give the same key, CAJA and four blanks.
    const QString clave = General::Str_PadRight(General::Str_TrimRight(Codigo), 8);
    // The twin is passed along because the main table stands on the record being typed, which is
    // not posted yet.
    General::AbortMsgIf(GeneralApollo::Apollo_Repetido(&usuarios(), &Data->UsuariosAUX, QStringLiteral("COD"), clave),
                        QStringLiteral("Ya existe otro usuario con este código"));
}

void ValidaNombre(const QString& Nombre)
{
    General::AbortMsgIf(General::Str_IsBlank(Nombre), QStringLiteral("Escriba el nombre del usuario"));
}

void ValidaNivel(int Nivel)
{
    General::AbortMsgIf(Nivel < 0 || Nivel > 9, QStringLiteral("El nivel debe estar entre 0 y 9"));
}

bool Abrir(int Modo)
{
    // Browse state is required because the form shares the table: opening it over a record already
    // being edited would mix two changes.
    if (!Data || !usuarios().Active() || usuarios().State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        const bool hayRegistro = !usuarios().Eof() && usuarios().RecordCount() > 0;
        // Adding works on an empty table too; showing and editing need a current record.
        General::AbortIf(Modo != 2 && !hayRegistro);
        // Showing a user asks only for a started session; the superuser is required just for
        // changes.
        if (Modo != 0)
            Global::CompruebaSuperusuario();
        // The form is created before Append or tomaRegistro, so that its destructor can cancel the
        // record if a later step fails.
        auto form = Form_Create<TFichero_Usuarios_Edit_Form>(Modo, Dlg_Owner());
        if (Modo == 2) {
            usuarios().Append();
            usuarios().FieldByName(QStringLiteral("NIVEL"))->SetAsInteger(0);
        } else if (Modo == 1) {
            tomaRegistro();
        }
        // The boxes were bound before the record was appended or taken, so they are filled again
        // by hand.
        form->EdCodigo->DataChange();
        form->EdNombre->DataChange();
        form->EdNivel->DataChange();
        Shell_Coloca(form.get());
        (Modo == 2 ? form->EdCodigo : Modo == 1 ? form->EdNombre : static_cast<QWidget*>(form->ButtonExit))->setFocus();
        // Show mode answers False even when closed with OK, so True means that a record was
        // posted.
        return form->ShowModal() == mrOk && Modo != 0;
    });
}

} // namespace Fichero_Usuarios_Edit

} // namespace talvex
