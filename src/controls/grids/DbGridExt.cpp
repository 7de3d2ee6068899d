#include "controls/grids/DbGridExt.h"

#include <QToolButton>

namespace talvex {

namespace {

constexpr TMyDbGrid_Button Slots[] = {
    mdgb_Exit, mdgb_Ok, mdgb_First, mdgb_Previous, mdgb_Next, mdgb_Last, mdgb_Add, mdgb_Delete, mdgb_Edit,
    mdgb_Show, mdgb_EditOk, mdgb_EditCancel, mdgb_Order, mdgb_UserF2, mdgb_UserF3, mdgb_UserF4, mdgb_UserF5,
    mdgb_UserF6, mdgb_UserF7, mdgb_UserF8, mdgb_UserF9, mdgb_UserF10, mdgb_UserF11, mdgb_UserF12,
    mdgb_SelectAll, mdgb_SelectNone, mdgb_SelectUnselect};

// The form's mode as the table edit mode of the newer grid.
constexpr TTableEditMode Modes[] = {tem_SelectOne, tem_Edit, tem_Show, tem_SelectMultiple};

} // namespace

TDbGridExt::TDbGridExt(QWidget* parent) : TMyDbGrid(parent) { SetTableEditMode(tem_Edit); }

TMyDbGrid_Button TDbGridExt::ToButton(TDbGridExtIndBot bot) { return Slots[bot]; }

TDbGridExtIndBot TDbGridExt::ToBot(TMyDbGrid_Button button)
{
    for (int b = 0; b <= ibgSelAlt; ++b)
        if (Slots[b] == button)
            return TDbGridExtIndBot(b);
    return ibgSalir;
}

// The grid's own hints, but for three that this older grid words with "el"
// or "un" where the newer one says "este".
QString TDbGridExt::Hint(TDbGridExtIndBot bot)
{
    switch (bot) {
    case ibgSup:
        return QStringLiteral("Pulse para suprimir un registro (<Supr>)");
    case ibgMod:
        return QStringLiteral("Pulse para modificar el registro (<Intro>)");
    case ibgVer:
        return QStringLiteral("Pulse para ver el registro (<Espacio>)");
    default:
        return ButtonHint(ToButton(bot), false);
    }
}

void TDbGridExt::Activa(bool setHints)
{
    ActiveOn(setHints);
    if (!setHints)
        for (int b = 0; b <= ibgSelAlt; ++b)
            if (QAbstractButton* button = QueBtn(TDbGridExtIndBot(b)))
                button->setToolTip(QString());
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
    SetTableEditMode(Modes[value]);
}

void TDbGridExt::PonBtn(TDbGridExtIndBot bot, QWidget* control)
{
    if (!control) {
        SetButton(ToButton(bot), nullptr);
        return;
    }
    if (auto* tool = qobject_cast<QToolButton*>(control))
        SetButton(ToButton(bot), tool);
}

void TDbGridExt::SetOnBoton(TDbGridExtProcBot e)
{
    if (!e) {
        SetOnButton(nullptr);
        return;
    }
    SetOnButton([this, e = std::move(e)](TMyDbGrid*, TMyDbGrid_Button button, bool& defProc) {
        e(this, ToBot(button), defProc);
    });
}

} // namespace talvex
