/*
 * Fits the base grid TMyDbGrid to engine tables and to a Spanish-named interface. Two lookup
 * tables translate buttons and modes, while the overridden hooks turn the base's order, filter and
 * search requests into calls on the table. Those hooks reach it through Tabla(), which gives null
 * unless an open TApolloTable is bound, and then they do nothing. Order, scope and query are set
 * by the grid, checked again by PutBackOrderAndRange and lifted by LiftRange. The wrapper made in
 * SetOnBoton keeps a form's button handler from leaving the table or its source with other event
 * handlers.
 */
#include "controls/grids/DbGridExt.h"
#include "platform/db/ControlsOff.h"

#include "foundation/general/General_Text.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSource.h"

#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

namespace talvex {

using namespace GeneralApollo;

namespace {

// Indexed by TDbGridExtIndBot, so the order must follow that enum exactly: ibgOrd is 12 and
// Slots[12] is mdgb_Order. An entry added to one needs its partner at the same place in the other.
constexpr TMyDbGrid_Button Slots[] = {
    mdgb_Exit, mdgb_Ok, mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_Add, mdgb_Delete, mdgb_Edit,
    mdgb_Show, mdgb_EditOk, mdgb_EditCancel, mdgb_Order, mdgb_UserF2, mdgb_UserF3, mdgb_UserF4, mdgb_UserF5,
    mdgb_UserF6, mdgb_UserF7, mdgb_UserF8, mdgb_UserF9, mdgb_UserF10, mdgb_UserF11, mdgb_UserF12,
    mdgb_SelectAll, mdgb_SelectNone, mdgb_SelectUnselect};

// The form's mode as the table edit mode of the newer grid.
constexpr TTableEditMode Modes[] = {tem_SelectOne, tem_Edit, tem_Show, tem_SelectMultiple};

} // namespace

TDbGridExt::TDbGridExt(QWidget* parent) : TMyDbGrid(parent)
{
    // tem_Edit is the mode of tmfNormal, the initial FModoFich, so both start in step.
    SetTableEditMode(tem_Edit);
    // Called here because a virtual call made during the base constructor would not reach this
    // class's override.
    UpdateStyle();
}

TMyDbGrid_Button TDbGridExt::ToButton(TDbGridExtIndBot bot) { return Slots[bot]; }

TDbGridExtIndBot TDbGridExt::ToBot(TMyDbGrid_Button button)
{
    for (int b = 0; b <= ibgSelAlt; ++b)
        if (Slots[b] == button)
            return TDbGridExtIndBot(b);
    // A button with no slot gets the same answer as mdgb_Exit; the caller cannot tell the two
    // apart.
    return ibgSalir;
}

QString TDbGridExt::Hint(TDbGridExtIndBot bot) { return GridSlotHint(ToButton(bot), TGridHints::Older, false); }

bool TDbGridExt::AcceptsButton(const QWidget* control) const { return qobject_cast<const QToolButton*>(control); }

db::TApolloTable* TDbGridExt::Tabla() const
{
    // The cast gives null for another kind of dataset and for none, so callers need just one test.
    auto* tabla = dynamic_cast<db::TApolloTable*>(DataSet());
    return tabla && tabla->Active() ? tabla : nullptr;
}

void TDbGridExt::Activa(bool setHints)
{
    FSoloLectura = FModoFich == tmfMostrar;
    ActiveOn(setHints);
}

TDbGridExtEstado TDbGridExt::Estado() const
{
    switch (State()) {
    case mdgs_Inserting: return mgeInsert;
    case mdgs_Editing: return mgeEdit;
    default: return mgeBrowse;
    }
}

void TDbGridExt::SetModoFich(TModoFich value)
{
    FModoFich = value;
    FSoloLectura = value == tmfMostrar || value == tmfSeleccionar;
    // Modes is indexed by TModoFich: tmfConsulta selects one record, tmfNormal edits, tmfMostrar
    // shows and tmfSeleccionar selects several.
    SetTableEditMode(Modes[value]);
}

bool TDbGridExt::Allowed(TMyDbGrid_Button button) const
{
    if (!DataSet())
        return false;
    // The read-only test can only take permissions away; what passes it is still decided by the
    // base grid.
    if (FSoloLectura && (button == mdgb_Add || button == mdgb_Edit || button == mdgb_Delete))
        return false;
    return TMyDbGrid::Allowed(button);
}

void TDbGridExt::SetOnBoton(TDbGridExtProcBot e)
{
    // An empty handler is passed on as none, since wrapping it would make each button press call
    // an empty std::function, which throws.
    if (!e) {
        SetOnButton(nullptr);
        return;
    }
    SetOnButton([this, e = std::move(e)](TMyDbGrid*, TMyDbGrid_Button button, bool& defProc) {
        // The table's calculated-fields handler and the source's data-change
        // handler are the grid's to keep: whatever the form's handler does to
        // them, and whether it ends or fails, they are put back.
        db::TDataSet* tabla = DataSet();
        db::TDataSource* origen = DataSource();
        db::TDataSetNotifyEvent calculo = tabla ? tabla->OnCalcFields() : db::TDataSetNotifyEvent();
        db::TDataChangeEvent cambio = origen ? origen->OnDataChange() : db::TDataChangeEvent();
        // The guard runs when the lambda is left, after the catch block below. Each handler goes
        // back only if the grid still has the same table or source: the form may have bound
        // another one meanwhile, and the saved handler does not belong to that.
        const auto devuelve = qScopeGuard([&] {
            if (tabla && tabla == DataSet())
                tabla->SetOnCalcFields(std::move(calculo));
            if (origen && origen == DataSource())
                origen->SetOnDataChange(std::move(cambio));
        });
        try {
            e(this, ToBot(button), defProc);
        } catch (...) {
            // The order, scope and query too, as after a handler that ends.
            try {
                // A second failure here is swallowed so that the form's own exception is the one
                // that goes on.
                PutBackOrderAndRange();
            } catch (...) {
            }
            throw;
        }
    });
}

// --- Orders, scope and query ---------------------------------------------

void TDbGridExt::SetIndexList(const QStringList& value)
{
    TMyDbGrid::SetIndexList(value);
    SetIndexNo(IndexNo());
}

void TDbGridExt::UpdateIndex()
{
    if (Tabla())
        TMyDbGrid::UpdateIndex();
}

void TDbGridExt::UpdateFilter()
{
    db::TApolloTable* tabla = Tabla();
    if (!Active() || Updating() || IndexList().isEmpty() || !tabla)
        return;
    // Both ends of the scope are the filter itself, and SearchKey puts the same text before what
    // is sought. An empty filter sets an empty scope, which is how LiftRange removes it.
    tabla->SetScope(Filtro(), Filtro());
}

void TDbGridExt::ActualizaQuery()
{
    db::TApolloTable* tabla = Tabla();
    if (!Active() || Updating() || !tabla || FQuery.isEmpty())
        return;
    // SetQuery only stores the text; it is applied here. With an empty FQuery this method leaves
    // the table's expression alone.
    tabla->SetQuery(FQuery);
}

void TDbGridExt::PutBackOrderAndRange()
{
    db::TApolloTable* tabla = Tabla();
    if (!tabla || IndexList().isEmpty())
        return;
    // Each setting is compared first and written only if it differs, so an undisturbed table is
    // left alone. The tag goes first because the scope's limits are keys of the current order.
    if (GeneralTable::Tabla_GetIndexName(tabla).compare(IndexTag(), Qt::CaseInsensitive) != 0)
        GeneralTable::Tabla_SetIndexName(tabla, IndexTag());
    if (tabla->GetScope(0) != Filtro() || tabla->GetScope(1) != Filtro())
        tabla->SetScope(Filtro(), Filtro());
    if (tabla->Query() != FQuery)
        tabla->SetQuery(FQuery);
}

void TDbGridExt::LiftRange()
{
    db::TApolloTable* tabla = Tabla();
    if (!tabla)
        return;
    const bool scope = !tabla->GetScope(0).isEmpty() || !tabla->GetScope(1).isEmpty();
    // An expression on the table is lifted only when the grid has a query of its own; otherwise it
    // was set by someone else and stays.
    const bool query = !FQuery.isEmpty() && !tabla->Query().isEmpty();
    if (!scope && !query)
        return;
    // The record stays: a choice is read from it after the form closes.
    const bool valid = GeneralTable::Tabla_EnRegistroValido(tabla);
    // The mark must be taken before the limits go, as lifting them may move the table to another
    // record.
    const db::TBookmark mark = valid ? tabla->GetBookmark() : db::TBookmark();
    if (query)
        tabla->SetQuery(QString());
    if (scope)
        tabla->SetScope(QString(), QString());
    if (valid && tabla->BookmarkValid(mark))
        tabla->GotoBookmark(mark);
}

// The key is the filter and the text as one, upper-cased keeping accents and
// "ñ" (the keys hold them).  The exact seek puts order and record back when
// it fails; the nearest one always counts as found.
bool TDbGridExt::SearchKey(const QString& text)
{
    db::TApolloTable* tabla = Tabla();
    if (!tabla || IndexTag().isEmpty())
        return false;
    // With filter "01" and text "ab" the key sought is "01AB".
    const QString clave = General::Str_Upper(Filtro() + text);
    if (!FBusquedaExacta) {
        Apollo_BuscaAproximado(tabla, IndexTag(), clave);
        return true;
    }
    // Bound controls stay off until the method returns, so they do not follow the seek or the way
    // back from it.
    const db::TControlsOff off(tabla);
    const int orden = Apollo_IndiceQueI(tabla);
    const db::TBookmark mark = tabla->GetBookmark();
    if (Apollo_Busca(tabla, IndexTag(), clave))
        return true;
    // The order goes back before the record, so the bookmark is used under the order it was taken
    // in.
    Apollo_IndicePon(tabla, orden);
    if (tabla->BookmarkValid(mark))
        tabla->GotoBookmark(mark);
    return false;
}

// --- Title and look --------------------------------------------------------

void TDbGridExt::SetTitulo(const QString& value)
{
    // Set before the base is told, because TitleText reads this copy and not the base's.
    FTitulo = value;
    SetTitle(value);
}

void TDbGridExt::SetModo1(const QString& value)
{
    FModo1 = value;
    SetTitleMode1(value);
}

void TDbGridExt::SetModo2(const QString& value)
{
    FModo2 = value;
    SetTitleMode2(value);
}

void TDbGridExt::SetPanTitulo(QLabel* panel)
{
    FPanTitulo = panel;
    // Shows the current title in the new panel at once instead of at the next change.
    UpdateTitle();
}

QString TDbGridExt::TitleText() const
{
    const bool modo1 = !General::Str_IsBlank(FModo1);
    const bool modo2 = !General::Str_IsBlank(FModo2);
    const QString orden = IndexDescription();
    const bool ordenado = !General::Str_IsBlank(orden);
    QString text = FTitulo;
    if (!modo1 && !modo2 && !ordenado)
        return text;
    // Each part is preceded by " :" only when another one stands before it. Title "Clientes",
    // first mode "Alta", no second mode and order "Nombre" give "Clientes ( Alta : ordenado por
    // Nombre )".
    text += QStringLiteral(" (");
    if (modo1)
        text += QLatin1Char(' ') + FModo1;
    if (modo2)
        text += (modo1 ? QStringLiteral(" :") : QString()) + QLatin1Char(' ') + FModo2;
    if (ordenado)
        text += (modo1 || modo2 ? QStringLiteral(" :") : QString()) + QStringLiteral(" ordenado por ") + orden;
    return text + QStringLiteral(" )");
}

void TDbGridExt::ShowTitle(const QString& text)
{
    // The first place available wins: the title label, then the panel, then the window's caption.
    // FPanTitulo turns null when its label is deleted, so the text then moves on to the caption,
    // which is left alone if there is no title or the grid is itself the window.
    if (TitleControl())
        TitleControl()->setText(text);
    else if (FPanTitulo)
        FPanTitulo->setText(text);
    else if (!FTitulo.isEmpty() && window() != this)
        window()->setWindowTitle(text);
}

// The colour stays whatever the mode: only the border goes.
void TDbGridExt::UpdateStyle() { setFrameShape(QFrame::NoFrame); }

} // namespace talvex
