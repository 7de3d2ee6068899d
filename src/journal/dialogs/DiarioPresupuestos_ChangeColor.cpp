/*
 * Lets the user replace the finishes and sub-finishes of a document and has it recalculated with
 * them. Abrir rereads the header, checks permissions, asks for confirmation where the document's
 * state calls for it, and fills the form from the first line. The form shows eight rows, and one
 * index from 0 to 7 links kFilas, the three widget arrays and the DP::Acabado and DP::Subacabado
 * accessors. Exit checks validate each edit and run again on OK. Form_OnHide then writes the texts
 * into FAcabados, which Abrir copies and passes to DP::CambiarAcabados.
 */
#include "journal/dialogs/DiarioPresupuestos_ChangeColor.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyButton.h"
#include "documents/Documento_CambiarAcabados.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

using namespace Datos;
namespace DP = DiarioPresupuestos;

namespace DiarioPresupuestos_ChangeColor {

// The position of a row is its kind index for DP::Acabado and DP::Subacabado, so reordering rows
// here would put finishes on the wrong kind. Row 0 is also the one EdAcabado_OnExit treats as
// required.
const std::array<TFila, 8> kFilas{{
    {"EdAcabadoPerfiles", "EdSubacabadoPerfiles", "PanAcabadoPerfiles", "Ac. perfiles"},
    {"EdAcabadoPerfilesInt", "EdSubacabadoPerfilesInt", "PanAcabadoPerfilesInt", "Ac. perf. int."},
    {"EdAcabadoPerfilesExt", "EdSubacabadoPerfilesExt", "PanAcabadoPerfilesExt", "Ac. perf. ext."},
    {"EdAcabadoPerfilesMad", "EdSubacabadoPerfilesMad", "PanAcabadoPerfilesMad", "Ac. perf. mad."},
    {"EdAcabadoAccesorios", "EdSubacabadoAccesorios", "PanAcabadoAccesorios", "Ac. accesorios"},
    {"EdAcabadoPaneles", "EdSubacabadoPaneles", "PanAcabadoPaneles", "Ac. paneles"},
    {"EdAcabadoBarrotillos", "EdSubacabadoBarrotillos", "PanAcabadoBarrotillos", "Ac. barrotillos"},
    {"EdAcabadoMateriales", "EdSubacabadoMateriales", "PanAcabadoMateriales", "Ac. mat. libres"},
}};

} // namespace DiarioPresupuestos_ChangeColor

namespace {

// A blank code gives an empty name without a lookup, which clears the name panel of an unused row.
QString nombreAcabado(const QString& codigo)
{
    QString nombre;
    if (!General::Str_IsBlank(codigo))
        Global::Acabados_Nombre(codigo, nombre);
    return nombre;
}

} // namespace

TDiarioPresupuestos_ChangeColor_Form::TDiarioPresupuestos_ChangeColor_Form(TDatosDiario Diario,
                                                                           const TEstructuraAcabadosDef& Acabados,
                                                                           QWidget* parent)
    : TForm(parent), FDiario(Diario), FAcabados(Acabados)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_ChangeColor_Form"));
    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(24, 20, 24, 12);
    rejilla->setHorizontalSpacing(8);
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabAcabado"), QStringLiteral("Acabado")), 0, 1);
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabSubacabado"), QStringLiteral("Subacabado")), 0, 3);
    // Each box takes what the lines' field holds (finish 4, sub-finish 10).
    const auto largo = [this](const char* Campo, int Defecto) {
        db::TDataSet* lineas = Global::Diario_TablaLineas(FDiario);
        db::TField* campo = lineas ? lineas->FindField(QLatin1String(Campo)) : nullptr;
        return campo && campo->Size() > 0 ? campo->Size() : Defecto;
    };
    // One field of each sort is measured, and its size serves all eight rows.
    const int largoAcabado = largo("ACABPER", 4);
    const int largoSubacabado = largo("SUBACAPER", 10);
    for (int i = 0; i < 8; ++i) {
        const auto& f = DiarioPresupuestos_ChangeColor::kFilas[size_t(i)];
        auto* acabado = new QLineEdit(this);
        acabado->setObjectName(QLatin1String(f.Acabado));
        acabado->setMaxLength(largoAcabado);
        acabado->setFixedWidth(60);
        auto* sub = new QLineEdit(this);
        sub->setObjectName(QLatin1String(f.Subacabado));
        sub->setMaxLength(largoSubacabado);
        // Wide enough for the longest code in the widest usual letter: a size of 10 measures ten
        // "M" and adds 12 pixels for the frame and margins.
        sub->setFixedWidth(sub->fontMetrics().horizontalAdvance(QString(largoSubacabado, QLatin1Char('M'))) + 12);
        // Under the column's heading, in its row: named by both.
        sub->setAccessibleName(QStringLiteral("Subacabado (") + QString::fromUtf8(f.Etiqueta) + QLatin1Char(')'));
        QLabel* nombre = Diario_Etiqueta(this, QLatin1String(f.Nombre), QString());
        nombre->setFrameShape(QFrame::Panel);
        nombre->setFrameShadow(QFrame::Sunken);
        nombre->setMinimumWidth(240);
        // Adding 2 skips the "Ed" of the edit's name, so "EdAcabadoPerfiles" gives the label name
        // "LabAcabadoPerfiles".
        rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("Lab") + QLatin1String(f.Acabado + 2),
                                           QString::fromUtf8(f.Etiqueta)),
                           i + 1, 0);
        rejilla->addWidget(acabado, i + 1, 1);
        rejilla->addWidget(nombre, i + 1, 2);
        rejilla->addWidget(sub, i + 1, 3);
        EdAcabado[size_t(i)] = acabado;
        EdSubacabado[size_t(i)] = sub;
        PanNombre[size_t(i)] = nombre;
        // The lambdas capture i by value, so each edit keeps its own row number after the loop
        // ends.
        General::Control_SetExitCheck(acabado, [this, i] { EdAcabado_OnExit(i); });
        General::Control_SetExitCheck(sub, [this, i] { EdSubacabado_OnExit(i); });
    }
    layout->addLayout(rejilla);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, true);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
}

void TDiarioPresupuestos_ChangeColor_Form::Form_OnShow()
{
    setWindowTitle(QStringLiteral("Modificación de acabados ") + DiarioPresupuestos_Edit_Reglas::DelDocumento(FDiario));
    Diario_Hint(Button_Save, QStringLiteral("Pulse para aplicar los acabados y recalcular (<Intro>)"));
    Diario_Hint(Button_Exit, QStringLiteral("Pulse para salir sin cambiar los acabados (<Esc>)"));
    // The names are looked up directly rather than through EdAcabado_OnExit, which could open the
    // selection list while the form is being shown.
    for (int i = 0; i < 8; ++i) {
        EdAcabado[size_t(i)]->setText(DP::Acabado(FAcabados, i));
        EdSubacabado[size_t(i)]->setText(DP::Subacabado(FAcabados, i));
        PanNombre[size_t(i)]->setText(nombreAcabado(DP::Acabado(FAcabados, i)));
    }
    EdAcabado[0]->setFocus();
}

// Checks one finish code and refreshes its name. A known code passes as typed; an unknown one, or
// an empty one in row 0, opens the selection list. In rows 1 to 7 an empty code skips the list and
// just clears the name.
void TDiarioPresupuestos_ChangeColor_Form::EdAcabado_OnExit(int I)
{
    QLineEdit* ed = EdAcabado[size_t(I)];
    QString codigo = ed->text().trimmed();
    // The profile finish is required; the others may stay empty.
    if (!codigo.isEmpty() || I == 0) {
        if (codigo.isEmpty() || !Global::Acabados_Existe(codigo)) {
            // Kept because the selection works on codigo itself, while the refusal must quote what
            // the user typed.
            const QString tecleado = codigo;
            if (!Global::Acabados_Selecciona(&codigo))
                General::Control_Refuse(ed, General::Motivo_NoExiste(General::Control_Label(ed), tecleado));
            codigo = codigo.trimmed();
            ed->setText(codigo);
        }
    }
    PanNombre[size_t(I)]->setText(nombreAcabado(codigo));
}

void TDiarioPresupuestos_ChangeColor_Form::EdSubacabado_OnExit(int I)
{
    // The lines keep one-byte texts: a character they cannot hold would stop
    // the recalculation half way and leave the document not calculated.
    QLineEdit* ed = EdSubacabado[size_t(I)];
    // The code is only tested for what can be stored, not looked up like a finish. The test below
    // treats an empty reason as acceptance, so Motivo_ConNombre must leave an empty reason empty.
    const QString rechazo =
        General::Motivo_ConNombre(General::Control_Label(ed), Global::CodigoTecleado_Rechazo(ed->text().trimmed()));
    General::Control_RefuseIf(ed, !rechazo.isEmpty(), rechazo);
}

bool TDiarioPresupuestos_ChangeColor_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    // All eight rows are checked again, so a text whose edit has not lost the focus is covered
    // too.
    return Guard::run([this] {
        bool alguno = false;
        for (int i = 0; i < 8; ++i) {
            EdAcabado_OnExit(i);
            EdSubacabado_OnExit(i);
            // Read after EdAcabado_OnExit, which may have replaced the text with the code selected
            // from the list.
            alguno = alguno || !General::Str_IsBlank(EdAcabado[size_t(i)]->text());
        }
        General::AbortIf(!alguno);
    });
}

// Copies the edits back only on OK. The texts are trimmed here because the exit checks test a
// trimmed copy and may leave the spaces in the edit.
void TDiarioPresupuestos_ChangeColor_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    for (int i = 0; i < 8; ++i) {
        DP::Acabado(FAcabados, i) = EdAcabado[size_t(i)]->text().trimmed();
        DP::Subacabado(FAcabados, i) = EdSubacabado[size_t(i)]->text().trimmed();
    }
}

namespace DiarioPresupuestos_ChangeColor {

// Returns false without changes when the kind or table does not qualify, a question is declined or
// the form is cancelled.
bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    if (Diario < dd_Presupuestos || Diario > dd_Albaranes || !cab || !cab->Active() ||
        cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
        // The document as the file holds it now.
        Global::Diario_Relee(cab);
        // The permission checks come after the reread, so that the one for another user's document
        // judges the current record, and before any question is put.
        const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
        Global::CompruebaPermiso(k->PermisoModificar, false);
        Global::CompruebaPermisoSiAjeno(k->PermisoAjeno, cab);
        const TDatosDocumentoEstado estado = DatosDocumentoEstado_DeInteger(
            GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("ESTADO"), 0));
        // Each question needs its own confirmation; the first refusal ends the run before the form
        // is built.
        for (const QString& pregunta : DiarioPresupuestos_Edit_Reglas::PreguntasServido(Diario, estado))
            if (!General::Msg_Confirm(pregunta))
                return false;
        TEstructuraAcabadosDef acabados = DP::Acabados_PrimeraLinea(Diario);
        {
            auto form = Form_Create<TDiarioPresupuestos_ChangeColor_Form>(Diario, acabados, Dlg_Owner());
            Diario_Coloca(form.get());
            if (form->ShowModal() != mrOk)
                return false;
            // Taken out before the form is destroyed at the end of this block; the recalculation
            // runs with the dialog gone.
            acabados = form->FAcabados;
        }
        // Lives until the lambda returns, so the wait cursor covers the whole recalculation.
        const GeneralApollo::TCursorEspera cursor;
        DP::CambiarAcabados(Diario, acabados);
        return true;
    });
}

} // namespace DiarioPresupuestos_ChangeColor

} // namespace talvex
