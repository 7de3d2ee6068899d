#pragma once
// The journal browser: the document headers of one journal (quotes, orders,
// delivery notes or invoices) in a grid, optionally restricted to one
// customer, and the commands on the current document (delete, search, the
// accepted and not-pending toggles, the paid amount of an invoice).
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QToolButton;

namespace db {
class TApolloTable;
class TDataSet;
class TDataSource;
class TField;
} // namespace db
namespace GeneralApollo {
class TApolloTable2;
}
namespace GeneralTable {
class TTablesSaved;
}

namespace talvex {
class TDiarioImportesCentimos;
class TMyDbGrid;
class TMyPanel;
enum TMyDbGrid_Button : int;

class TDiarioPresupuestos_Form : public TForm {
    Q_OBJECT
public:
    TDiarioPresupuestos_Form(Datos::TDatosDiario Diario, const QString& DeCliente, QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Form() override;

    void Form_OnShow() override;
    void Form_OnHide() override;

    void Grid_OnButton(TMyDbGrid* Sender, TMyDbGrid_Button Button, bool& DefProc);
    void Grid_OnDrawColumnCell(QPainter& Painter, const QRect& Rect, int Row, int Column, const QString& Text,
                               bool Selected, bool& DefaultDraw);
    void TablaCab_OnCalcFields(db::TDataSet* Tabla);
    void DatasourceCab_OnDataChange(db::TDataSource* Source, db::TField* Field);

    // The operations on the current document; each checks its rights.
    void Borrar();
    void CambiarAceptado();
    void CambiarPendiente();

    Datos::TDatosDiario FDiario;
    QString FDeCliente;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    GeneralApollo::TApolloTable2* FTablaLin = nullptr;
    db::TApolloTable* FTablaLin_Aux = nullptr;
    db::TDataSource* FDatasourceCab = nullptr;

    TMyPanel* ButtonsBarr = nullptr;
    QToolButton *Button_Exit = nullptr, *Button_First = nullptr, *Button_Previous = nullptr, *Button_Next = nullptr,
                *Button_Last = nullptr, *Button_Add = nullptr, *Button_Delete = nullptr, *Button_Edit = nullptr,
                *Button_Show = nullptr, *Button_Order = nullptr, *Button_UserF2 = nullptr, *Button_UserF4 = nullptr,
                *Button_UserF5 = nullptr, *Button_UserF6 = nullptr, *Button_UserF7 = nullptr,
                *Button_UserF8 = nullptr, *Button_UserF9 = nullptr, *Button_UserF10 = nullptr,
                *Button_UserF11 = nullptr;
    QLabel* ControlState = nullptr;
    QWidget* PanelEstado = nullptr;
    QLabel* PanelUsuario = nullptr;
    QLabel* PanelUsuarioNombre = nullptr;
    QLabel* PanelSobrante = nullptr;
    TMyDbGrid* Grid = nullptr;

private:
    QToolButton* boton(QWidget* barra, TMyDbGrid_Button Boton, const char* Nombre, const char* Glifo);
    void conmuta(Datos::TDatosDocumentoEstado Marca);
    void anchosColumnas();

    std::unique_ptr<GeneralTable::TTablesSaved> FGuardadas;
    std::unique_ptr<TDiarioImportesCentimos> FImportes;
    int FColumnaPrioridad = -1;
};

namespace DiarioPresupuestos {
// Runs the browser of a journal (1..4), restricted to the customer when
// DeCliente is not blank; True when closed with OK.  Nothing (False) unless
// the journal's header table is open and browsing.
bool Abrir(Datos::TDatosDiario Diario, const QString& DeCliente);
// The browser's delete of the current document of the journal's header
// table: the delete right, the document taken (waited for through the retry
// box while another workstation holds it), the right on another user's
// document and the questions on its stored state, then the document with
// its lines, its quantities taken back from its sources. False when a
// question was answered no.
bool Borrar(Datos::TDatosDiario Diario);
// F9 (Marca dedNoValido) and F10 (Marca dedNoPendiente) on the current
// document of the journal's header table (not invoices): the modify right,
// the document taken, the right on another user's document, the question;
// the mark, or from the mark the state its lines give. True when changed.
bool Conmutar(Datos::TDatosDiario Diario, Datos::TDatosDocumentoEstado Marca);
// The print dialog F4 opens on the current document; the printouts are not
// linked here: the shell installs it.  Its result is not used.
void SetAbrirImpresion(std::function<bool(Datos::TDatosDiario)> Abrir);
} // namespace DiarioPresupuestos

} // namespace talvex
