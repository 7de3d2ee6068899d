#pragma once
// TDbGridExt: the older browse grid, kept with its Spanish names.  It works
// as TMyDbGrid does (same keyboard, buttons, orders, title and state labels,
// editing), with these differences: its order, filter, query and search work
// on engine tables only (the filter is the table's scope, the query its
// filter expression, the search a seek on the current tag, exact or to the
// nearest key); only tool buttons can be bound; its title puts a blank
// inside each bracket; its form's handler does not make it busy.
#include "controls/grids/MyDbGrid.h"

namespace db {
class TApolloTable;
}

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
    // Starts the grid; the bound buttons get their hints only with SetHints
    // (otherwise they keep those they have).
    void Activa(bool setHints);
    // Stops the grid: the table's scope is lifted, and its filter expression
    // when the grid has a query.
    void Desactiva() { ActiveOff(); }
    TDbGridExtEstado Estado() const;
    TModoFich ModoFich() const { return FModoFich; }
    void SetModoFich(TModoFich value);
    // The grid refuses adding, editing and deleting while read-only.
    bool SoloLectura() const { return FSoloLectura; }
    int Indice() const { return IndexNo(); }
    void SetIndice(int value) { SetIndexNo(value); }
    // The order list; the current entry falls back to 0 when it is no entry
    // of the new list, and the order, scope and title are set again.
    void PonIndices(const QStringList& value) { SetIndexList(value); }
    void SetIndexList(const QStringList& value) override;
    const QString& Filtro() const { return Filter(); }
    void SetFiltro(const QString& value) { SetFilter(value); }
    // The table's filter expression in the engine's query language.
    const QString& Query() const { return FQuery; }
    void SetQuery(const QString& value) { FQuery = value; }
    void ActualizaQuery();
    bool BusquedaExacta() const { return FBusquedaExacta; }
    void SetBusquedaExacta(bool value) { FBusquedaExacta = value; }
    bool BusquedaYa() const { return FBusquedaYa; }
    void SetBusquedaYa(bool value) { FBusquedaYa = value; }
    bool BusquedaUpper() const { return SearchUpper(); }
    void SetBusquedaUpper(bool value) { SetSearchUpper(value); }
    int BusquedaPadr() const { return SearchPad(); }
    void SetBusquedaPadr(int value) { SetSearchPad(value); }
    int BusquedaPadr2() const { return FBusquedaPadr2; }
    void SetBusquedaPadr2(int value) { FBusquedaPadr2 = value; }
    // The title texts are kept as given, blanks included.
    const QString& Titulo() const { return FTitulo; }
    void SetTitulo(const QString& value);
    void SetModo1(const QString& value);
    void SetModo2(const QString& value);
    QString TitleText() const override;
    void SetLabTitulo(QLabel* label) { SetTitleControl(label); }
    // The title's second place, used when there is no title label.
    void SetPanTitulo(QLabel* panel);
    void SetCtrlEstado(QLabel* label) { SetStateControl(label); }
    // Binds a tool button to a slot; other controls are ignored.
    void PonBtn(TDbGridExtIndBot bot, QWidget* control) { SetButton(ToButton(bot), control); }
    QWidget* QueBtn(TDbGridExtIndBot bot) const { return Buttons(ToButton(bot)); }
    void PonEnabledBtns(TDbGridExtIndBot bot, bool value) { SetButtonsEnabled(ToButton(bot), value); }
    bool QueEnabledBtns(TDbGridExtIndBot bot) const { return ButtonsEnabled(ToButton(bot)); }
    void SetOnBoton(TDbGridExtProcBot e);
    static QString Hint(TDbGridExtIndBot bot);

    bool Allowed(TMyDbGrid_Button button) const override;
    void UpdateIndex() override;
    void UpdateFilter() override;
    void UpdateStyle() override;

protected:
    bool AcceptsButton(const QWidget* control) const override;
    QString SlotHint(int slot) const override { return Hint(ToBot(TMyDbGrid_Button(slot))); }
    bool SelectsWithSpace() const override { return false; }
    bool HintsOnActive(bool setHints) const override { return setHints; }
    bool BusyWhileOnButton() const override { return false; }
    // The older grid keeps only the two handlers its OnBoton wrapper puts back.
    bool SnapshotAroundOnButton() const override { return false; }
    bool SearchKey(const QString& text) override;
    void PutBackOrderAndRange() override;
    void LiftRange() override;
    void ShowTitle(const QString& text) override;

private:
    // The grid's table when it is an engine table and open; none otherwise.
    db::TApolloTable* Tabla() const;

    TModoFich FModoFich = tmfNormal;
    bool FSoloLectura = false;
    bool FBusquedaExacta = false;
    bool FBusquedaYa = false;
    int FBusquedaPadr2 = 0;
    QString FQuery;
    QString FTitulo, FModo1, FModo2;
    QPointer<QLabel> FPanTitulo;
};

} // namespace talvex
