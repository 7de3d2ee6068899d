#pragma once
// TDbGridExt: the older browse grid, kept with its Spanish names.  It works
// as TMyDbGrid does (same keyboard, search, orders, buttons and editing);
// its form mode, button slots and event are translated to those of
// TMyDbGrid, and only tool buttons can be bound.
#include "controls/grids/MyDbGrid.h"

class QToolButton;

namespace talvex {

enum TDbGridExtEstado { mgeBrowse, mgeInsert, mgeEdit };
enum TModoFich { tmfConsulta, tmfNormal, tmfMostrar, tmfSeleccionar };
enum TDbGridExtIndBot {
    ibgSalir, ibgAceptar, ibgIni, ibgAnt, ibgSig, ibgFin, ibgAdd, ibgSup, ibgMod, ibgVer, ibgEditOk,
    ibgEditCancel, ibgOrd, ibgUserF2, ibgUserF3, ibgUserF4, ibgUserF5, ibgUserF6, ibgUserF7, ibgUserF8,
    ibgUserF9, ibgUserF10, ibgUserF11, ibgUserF12, ibgSelTodo, ibgSelNada, ibgSelAlt
};
class TDbGridExt;
using TDbGridExtProcBot = std::function<void(TDbGridExt* sender, TDbGridExtIndBot bot, bool& defProc)>;

class TDbGridExt : public TMyDbGrid {
    Q_OBJECT
public:
    explicit TDbGridExt(QWidget* parent = nullptr);

    static TMyDbGrid_Button ToButton(TDbGridExtIndBot bot);
    static TDbGridExtIndBot ToBot(TMyDbGrid_Button button);

    bool Activo() const { return Active(); }
    void Activa(bool setHints);
    void Desactiva() { ActiveOff(); }
    TDbGridExtEstado Estado() const;
    TModoFich ModoFich() const { return FModoFich; }
    void SetModoFich(TModoFich value);
    int Indice() const { return IndexNo(); }
    void SetIndice(int value) { SetIndexNo(value); }
    void PonIndices(const QStringList& value) { SetIndexList(value); }
    const QString& Filtro() const { return Filter(); }
    void SetFiltro(const QString& value) { SetFilter(value); }
    void SetTitulo(const QString& value) { SetTitle(value); }
    void SetModo1(const QString& value) { SetTitleMode1(value); }
    void SetModo2(const QString& value) { SetTitleMode2(value); }
    bool BusquedaUpper() const { return SearchUpper(); }
    void SetBusquedaUpper(bool value) { SetSearchUpper(value); }
    void SetBusquedaPadr(int value) { SetSearchPad(value); }
    // Binds a tool button to a slot; other controls are ignored.
    void PonBtn(TDbGridExtIndBot bot, QWidget* control);
    QAbstractButton* QueBtn(TDbGridExtIndBot bot) const { return Buttons(ToButton(bot)); }
    void PonEnabledBtns(TDbGridExtIndBot bot, bool value) { SetButtonsEnabled(ToButton(bot), value); }
    bool QueEnabledBtns(TDbGridExtIndBot bot) const { return ButtonsEnabled(ToButton(bot)); }
    void SetOnBoton(TDbGridExtProcBot e);
    static QString Hint(TDbGridExtIndBot bot);

protected:
    QString HintOf(TMyDbGrid_Button button) const override { return Hint(ToBot(button)); }

private:
    TModoFich FModoFich = tmfNormal;
};

} // namespace talvex
