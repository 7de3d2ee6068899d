/*
 * Copies one line of a quote, order or delivery note within its own document, after asking for the
 * new number. Abrir takes the document from the header table and the source from the current line,
 * fills a parameter struct with a proposed number and passes it through the modal form, which
 * returns it with the number accepted. Copia then writes, reading the source from the auxiliary
 * line table and appending to the main one. The number is checked in the form, where the user can
 * still correct it, and again in Copia under the lines' turn, since another line may take it in
 * between.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"

#include "controls/runtime/General_Labels.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/General_Controls.h"
#include "controls/inputs/MyButton.h"
#include "controls/runtime/General_Focus.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "journal/Diario_Formas.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace talvex {

using namespace Datos;

namespace copialinea {

const QString kNum = QStringLiteral("NUM");
const QStringList kBlobs = {QStringLiteral("ESTRUCTURA"), QStringLiteral("MATERIADDS"), QStringLiteral("CONCEPTOS"),
                            QStringLiteral("IMG")};

// The "?" is appended here, so callers pass the bare field name; the default is an empty text.
QString texto(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', {});
}
int entero(db::TDataSet* t, const char* c)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(c) + u'?', 0);
}

} // namespace copialinea

// The source box is read-only and takes no focus, which leaves the target number as the one thing
// to type. The parameters are not known yet: Abrir sets FParametros after construction and
// Form_OnShow fills the boxes from it.
TDiarioPresupuestos_Edit_CopiarLinea_Form::TDiarioPresupuestos_Edit_CopiarLinea_Form(TDatosDiario Diario,
                                                                                     QWidget* parent)
    : TForm(parent), FDiario(Diario)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_CopiarLinea_Form"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 20, 24, 12);
    EdDeLinea = new QLineEdit(this);
    EdDeLinea->setObjectName(QStringLiteral("EdDeLinea"));
    EdDeLinea->setReadOnly(true);
    EdDeLinea->setFocusPolicy(Qt::NoFocus);
    EdALinea = new QLineEdit(this);
    EdALinea->setObjectName(QStringLiteral("EdALinea"));
    General::Control_SetRange(EdALinea, 0, DiarioPresupuestos_Edit_CopiarLinea::kLineaMaxima, 0);
    for (QLineEdit* e : {EdDeLinea, EdALinea}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(90);
    }
    campos->addRow(Diario_Etiqueta(this, QStringLiteral("LabDeLinea"), QStringLiteral("De linea")), EdDeLinea);
    campos->addRow(Diario_Etiqueta(this, QStringLiteral("LabALinea"), QStringLiteral("A linea")), EdALinea);
    layout->addLayout(campos);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, true);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
}

void TDiarioPresupuestos_Edit_CopiarLinea_Form::Form_OnShow()
{
    setWindowTitle(QStringLiteral("Copiar linea de ") + DiarioPresupuestos_Edit_Reglas::Palabra(FDiario));
    General::ControlDeValor_String(EdDeLinea, QString::number(FParametros.DeLinea));
    General::ControlDeValor_String(EdALinea, QString::number(FParametros.ALinea));
    EdALinea->setFocus();
    EdALinea->selectAll();
}

// Cancelling closes without a check. On OK, a number outside 0 to kLineaMaxima or one the document
// already has makes the guarded block fail, and the window stays open with the focus back on the
// target box.
bool TDiarioPresupuestos_Edit_CopiarLinea_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    const bool ok = Guard::run([this] {
        General::ControlAbortSiNo_Integer(EdALinea, true, 0, DiarioPresupuestos_Edit_CopiarLinea::kLineaMaxima);
        long long a = 0;
        General::ControlAValor_Integer(EdALinea, a, 0);
        General::Control_RefuseIf(
            EdALinea,
            DiarioPresupuestos_Edit_CopiarLinea::LineaExiste(FDiario, FParametros.Numero, FParametros.Version, int(a)),
            QStringLiteral("Ya existe una línea con este número"));
    });
    if (!ok)
        EdALinea->setFocus();
    return ok;
}

// The number goes back to FParametros on OK alone. ALineaPropuesta is left as it was, because
// Copia compares the two to tell a typed number from an accepted proposal.
void TDiarioPresupuestos_Edit_CopiarLinea_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    long long a = 0;
    General::ControlAValor_Integer(EdALinea, a, 0);
    FParametros.ALinea = int(a);
}

namespace DiarioPresupuestos_Edit_CopiarLinea {

std::optional<int> LineaPropuesta(TDatosDiario Diario, const QString& Numero, int Version)
{
    // LineaSiguiente gives a number for a document without lines, so past its test ultima holds a
    // value and can be dereferenced. The min below matters when the last stored number is itself
    // above kLineaMaxima: the search then starts at kLineaMaxima.
    const std::optional<int> ultima = Documento::UltimaLinea(Diario, Numero, Version);
    if (const std::optional<int> siguiente = Documento::LineaSiguiente(ultima))
        return siguiente;
    // No number above the last fits the box: the nearest free one below.
    for (int linea = std::min(*ultima - 1, kLineaMaxima); linea >= 1; --linea)
        if (!LineaExiste(Diario, Numero, Version, linea))
            return linea;
    return std::nullopt;
}

bool LineaExiste(TDatosDiario Diario, const QString& Numero, int Version, int Linea)
{
    return Documento::LineaExiste(Diario, Numero, Version, Linea);
}

bool Copia(TDatosDiario Diario, const TDiarioPresupuestos_Edit_CopiarLinea_Parametros& P, int* Linea)
{
    db::TApolloTable* aux = Global::Diario_TablaLineasAux(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    // Taken before the number is tested and held until Copia returns or throws, so the test and
    // the Post fall within the same turn.
    const Documento::TTurnoLineas turno(Diario);
    int linea = P.ALinea;
    if (LineaExiste(Diario, P.Numero, P.Version, linea)) {
        if (linea != P.ALineaPropuesta)
            throw EMessageAbort(QStringLiteral("Ya existe otra linea con este número"));
        const std::optional<int> libre = LineaPropuesta(Diario, P.Numero, P.Version);
        if (!libre)
            throw EMessageAbort(Documento::LineaTextoAgotada());
        linea = *libre;
    }
    aux->Refresh();
    // Searched before Append, so a source that has gone gives False with the line table still
    // browsing and nothing appended.
    if (!GeneralApollo::Apollo_Busca(aux, copialinea::kNum, Global::Diario_ClaveLinea(P.Numero, P.Version, P.DeLinea, Diario)))
        return false;
    // Appended on the line table itself, so that the editor's grid stands on
    // the copy; the source is read from the twin.
    lin->Append();
    try {
        GeneralTable::TablaRegistro_Copia(aux, lin, {}, copialinea::kBlobs);
        // The record copy brings the source's LINEA along, so the new number has to be set after
        // it. NUMERO and VERSION stay as copied, which keeps the new line in the same document.
        GeneralTable::TablaCampo_SetAsInteger(lin, QStringLiteral("LINEA"), linea);
        // Nothing of the copy has been passed on yet.
        GeneralTable::TablaCampo_SetAsFloat(lin, QStringLiteral("CANTIDADSE?"), 0);
        lin->Post();
    } catch (...) {
        // A failure before or in Post can leave the pending record open, and Abrir works only on a
        // browsing table. The record is dropped and the error passed on to the caller.
        if (lin->State() != db::dsBrowse)
            lin->Cancel();
        throw;
    }
    if (Linea)
        *Linea = linea;
    return true;
}

bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    if (Diario < dd_Presupuestos || Diario > dd_Albaranes || !lin || !lin->Active() || lin->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(lin);
        TDiarioPresupuestos_Edit_CopiarLinea_Parametros p;
        p.Numero = copialinea::texto(cab, "NUMERO");
        p.Version = copialinea::entero(cab, "VERSION");
        // The line table may stand on a line of another document than the header; the dialog then
        // ends without a message.
        if (copialinea::texto(lin, "NUMERO") != p.Numero || copialinea::entero(lin, "VERSION") != p.Version)
            General::AbortSilent();
        p.DeLinea = copialinea::entero(lin, "LINEA");
        const std::optional<int> propuesta = LineaPropuesta(Diario, p.Numero, p.Version);
        General::AbortMsgIf(!propuesta, Documento::LineaTextoAgotada());
        p.ALinea = p.ALineaPropuesta = *propuesta;
        {
            // The block destroys the form before Copia runs, so the accepted parameters are taken
            // out of it first.
            auto form = Form_Create<TDiarioPresupuestos_Edit_CopiarLinea_Form>(Diario, Dlg_Owner());
            form->FParametros = p;
            Diario_Coloca(form.get());
            if (form->ShowModal() != mrOk)
                return false;
            p = form->FParametros;
        }
        Copia(Diario, p);
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_CopiarLinea

} // namespace talvex
