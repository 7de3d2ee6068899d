#pragma once
// The document editor: one modal form in which a document of any journal is
// shown, changed or created. This form holds the header ("Principal") and
// the two notes; the header's rules live in TDiarioPresupuestos_Edit_Cabecera.
#include "controls/runtime/FormRuntime.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QTabWidget;
class QToolButton;

namespace db {
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace GeneralTable {
class TTablesSaved;
}

namespace talvex {

namespace Documento {
class TLecturaDocumento;
}
class TDiarioImportesCentimos;
class TDiarioPresupuestos_Edit_Cabecera;
class TMyButton;
class TMyDbComboBox;
class TMyDbEdit;
class TMyDBCheckBox;
class TMyDbGrid;
class TMyDrawGrid;
class TMyImage;
class TMyPanel;

class TDiarioPresupuestos_Edit_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    void Form_OnDestroy() override;
    bool Form_OnCloseQuery(int modalResult) override;

    // The whole refresh: shown, writable, colours, names and totals.
    void Refresca();
    // The proposal for a new document of the form's journal (none at 99999).
    QString NumeroNuevo(const QString& Anyo) const;

    // ---- Lines and list pages ----
    // The header key stored before the first line (entering the line grid).
    void GuardaClave();
    bool Editando() const;
    // OKCALC off, the optimisation and offers emptied, the form refreshed.
    void MarcaSinCalcular();
    // "Calcular": the header checked, the document recalculated, OKCALC on.
    void Calcular();
    // A command of the line grid, as its button or key runs it.
    void Lineas_OnButton(int Boton, bool& DefProc);
    void TablaLin_OnCalcFields(db::TDataSet* Tabla);
    void DatasourceLin_OnDataChange(db::TDataSource* Source, db::TField* Field);
    // Grids: 1 optimisation, 2 offers, 3 supplier conditions (0: all).
    void GridsVirtuales_Refresca(int Grid, bool Rehacer, int Linea);
    // The suppliers grid's operations through the condition dialog (Operacion
    // of TMyDrawGrid_Operation); a stored change marks the document.
    void Proveedores_Operacion(int Operacion, int Linea);
    bool Proveedores_Escribibles() const;
    void Despunte_Muestra();
    void VieneYFigura_Muestra();
    void Optimizacion_MuestraTotales();
    DiarioPresupuestos_Edit_Reglas::TEstadoVista estado() const;

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    General::TRecordEditMode FEditMode = General::rem_Show;
    // Edit mode: what the document passed on when the editor took it
    // (Previos_Guardar), applied by "Guardar".
    TDiarioPresupuestos_EtosPrevio FListaPrevios;
    std::unique_ptr<TDiarioPresupuestos_Edit_Cabecera> FCabecera;

    TMyPanel* PanelCabecera = nullptr;
    QTabWidget* Paginas = nullptr;
    QWidget *PagPrincipal = nullptr, *PagNotas = nullptr, *PagNotasImp = nullptr;
    QLabel *LabNumero = nullptr, *PanCliente = nullptr, *PanManoCOpe = nullptr, *PanFormaPago = nullptr,
           *PanTipoIva = nullptr;
    TMyDbEdit *EdNumero = nullptr, *EdVersion = nullptr, *EdCliente = nullptr, *EdFecha = nullptr,
              *EdFechaprev = nullptr, *EdUsuario = nullptr, *EdObservac = nullptr, *EdTotImpCIva = nullptr;
    TMyDBCheckBox* EdAbono = nullptr;
    QWidget *PagLineas = nullptr, *PagOptimizacion = nullptr, *PagOfertas = nullptr, *PagProveedores = nullptr;
    TMyDbGrid* Lineas_Grid = nullptr;
    TMyImage* Lineas_Imagen = nullptr;
    QLabel *Lineas_PanelViene = nullptr, *Lineas_PanelFigura = nullptr, *PanDespunte = nullptr;
    QLabel *EdVieneDe1 = nullptr, *EdVieneDe2 = nullptr, *EdFiguraEn1 = nullptr, *EdFiguraEn2 = nullptr;
    TMyDrawGrid *Optimizacion_Grid = nullptr, *Ofertas_Grid = nullptr, *Proveedores_Grid = nullptr;
    QLabel *Optimizacion_Label_Barras = nullptr, *Optimizacion_Label_Barra = nullptr, *Ofertas_Panel_Pack = nullptr,
           *Ofertas_Panel_Componente = nullptr;
    TMyButton *Button_Save = nullptr, *Button_Exit = nullptr, *Button_Calc = nullptr, *Button_ImprimirSinIva = nullptr,
              *Button_Fijado = nullptr, *Button_Despunte = nullptr, *Button_PtjBeneficio = nullptr,
              *Button_PtjDescuento = nullptr, *Button_Importes = nullptr;

private:
    void construyeLineas();
    void construyeListas();
    void engancheLineas(bool Enganchar);
    void bindLineas();
    QToolButton* botonLineas(QWidget* Barra, int Boton, const char* Nombre, const char* Glifo);
    TMyDbEdit* edit(QWidget* parent, const char* Nombre, const char* Campo, int Ancho);
    TMyDbComboBox* combo(QWidget* parent, const char* Nombre, const char* Campo, int Ancho);
    void enfoca(const QString& Campo);
    void nombres();
    // The discount modes offered (Primera: when the form opens): the several
    // discounts ones once the configuration gives details or the document
    // uses one (a customer may bring it), from then on.
    void llenaDescuentos(bool Primera);
    void totales(bool Calculado);

    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    std::unique_ptr<TDiarioImportesCentimos> FImportes;
    // Show mode: the document held for reading while it is shown, so that
    // its lines are the stored ones (Documento::TLecturaDocumento).
    std::unique_ptr<Documento::TLecturaDocumento> FLectura;
    bool FGuardarFallido = false;
    bool FExitSaveDefaults = true;
    bool FCached_Listas = false;
    QStringList FListaViene, FListaFigura;
    bool FLineasEnganchadas = false;
    bool FDtoConVarios = false;
};

namespace DiarioPresupuestos_Edit {
// Runs the editor on the current header of a journal (a new one for
// rem_Add); True when left with "Guardar". Nothing (False) unless the
// journal's header table is open and browsing.
bool Abrir(Datos::TDatosDiario Diario, General::TRecordEditMode Modo);
// Seeks the document (the version counts for quotes only) and shows it.
bool AbrirClave(Datos::TDatosDiario Diario, const QString& Numero, int Version);
} // namespace DiarioPresupuestos_Edit

} // namespace talvex
