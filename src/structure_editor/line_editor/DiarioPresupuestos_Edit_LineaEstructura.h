#pragma once
// The structure line editor: one modal form on the current record of a
// journal's lines table or of the structure catalogue. It keeps the record's
// structure, extra materials and hidden concepts in memory and writes them
// back into the blobs in the table's before-post handler, so that one post
// stores the whole line. Pages: data (0 catalogue, 1 journal line), design,
// contents, cut list, extra materials, extra concepts, notes.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Reglas.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QGridLayout;
class QPainter;
class QRect;
class QLabel;
class QSplitter;
class QTabWidget;
class QWidget;

namespace GeneralApollo {
class TApolloTable2;
}
namespace GeneralTable {
class TTablesSaved;
}
namespace db {
class TApolloTable;
class TDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {

class TDatos_Conceptos;
class TDatos_MaterialesExtra;
class TEstructura;
class TEstructuraCtrl;
class TMyButton;
class TMyDrawGrid;
class TMyImage;
class TMyPanel;

class TDiarioPresupuestos_Edit_LineaEstructura_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_LineaEstructura_Form(QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Edit_LineaEstructura_Form() override;

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Form_OnHide() override;
    void Form_OnDestroy() override;
    bool Form_OnCloseQuery(int ModalResult) override;

    // ---- Operations of the pages ----
    void TablaAEstructura();
    void EstructuraATabla();
    void PaginasCambiadas(bool Todo);
    void Paginas_OnChange();
    void ActualizaCalculo();
    void ActualizaControles();
    // Empty: every mode button.
    void ActualizaBotones(const std::vector<int>& Numeros);
    // The line number of a new journal line; raises the message when the
    // document already has its last possible line.
    int SiguienteLinea();
    // "Guardar": the record posted; a new one under its table's turn.
    void Guarda();
    void Tabla_BeforePost(db::TDataSet* Sender);

    // ---- Buttons and views ----
    int BotonANumero(const QObject* Boton) const;
    TMyButton* NumeroABoton(int Numero) const;
    void Button_OnClick(QObject* Sender);
    void Control_OnChange(TEstructuraCtrl* Sender);
    void ControlCont_OnChangeSel(TEstructuraCtrl* Sender);

    // ---- Item grids (1 contents, 2 cut list, 3 extra materials, 4 concepts) ----
    // Grids: empty, all four. Rebuild: columns and lines of the current
    // kind; Linea >= 0 is selected.
    void ActualizaGrids(const std::vector<int>& Grids, bool Reconstruir, int Linea);
    int GridANumero(const QObject* Grid) const;
    TMyDrawGrid* NumeroAGrid(int Numero) const;
    void Grid_OnCellGet(TMyDrawGrid* Grid, int Linea, int Columna, QString& Texto);
    void Grid_OnCellDraw(TMyDrawGrid* Grid, int Linea, int Columna, bool Seleccionada, QPainter& Painter,
                         const QRect& Rect, bool& Dibujada);
    void Grid_OnLineSelect(TMyDrawGrid* Grid, int Linea);
    void Grid_OnOperation(TMyDrawGrid* Grid, int Operacion, int Linea);

    // ---- Data pages ("Datos 0", "Datos 1", "Notas") ----
    // The control of a name on the data pages (nullptr when none).
    QWidget* ControlDatos(const QString& Nombre) const;
    // The control a field rule stands on: "Datos 0" for a catalogue record,
    // "Datos 1" for a journal line.
    QWidget* ControlDeRegla(const DiarioPresupuestos_Edit_LineaEstructura::TReglaCampo& Regla) const;
    // The caption of a data page's control: its label's text ("Ancho"), empty
    // when it has none.
    QString EtiquetaDe(const QWidget* Control) const;
    // The state ActualizaControles gives the data pages.
    DiarioPresupuestos_Edit_LineaEstructura::TEstadoDatos EstadoDatos() const;
    // Runs one field rule (a change or validate handler, and the post).
    void ReglaCampo(const DiarioPresupuestos_Edit_LineaEstructura::TReglaCampo& Regla, bool EnPost);
    // A catalogue structure typed into ESTRUCTU, loaded into the line.
    void Estructu_OnChange();
    // The totals and quantities of "Datos 1".
    void RefrescaTotales();

    // ---- State ----
    Datos::TDatosDiarioLinOEstructura FDiarioLOE = Datos::ddloe_Unknow;
    General::TRecordEditMode FEditMode = General::rem_Show;
    Datos::TDatosTipoLinea FTipoLinea = Datos::dtlUnknow;
    GeneralApollo::TApolloTable2* FTabla = nullptr;
    db::TApolloTable* FTabla_Aux = nullptr;
    db::TDataSource* FDatasource = nullptr;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    std::unique_ptr<TEstructura> FEstructura;
    std::unique_ptr<TDatos_MaterialesExtra> FMateriales;
    std::unique_ptr<TDatos_Conceptos> FConceptos;
    bool FValidar = false;
    bool FExitSaveDefaults = true;
    QString FOld_Estructu;
    int FPaginaOkDat0 = 2, FPaginaOkDat1 = 2, FPaginaOkDise = 2, FPaginaOkCont = 2;
    bool FPaginaOkDesp = false, FPaginaOkMate = false, FPaginaOkConc = false, FPaginaOkNota = false;
    TEstructuraCtrl* FControlDat0 = nullptr;
    TEstructuraCtrl* FControlDat1 = nullptr;
    TEstructuraCtrl* FControlDise = nullptr;
    TEstructuraCtrl* FControlCont = nullptr;
    bool FVerGridCont = true;
    Datos::TDatosEstructura_ModoGrafico FModoDisenyo = Datos::demgDisMostrar;
    Datos::TDatosEstructura_ModoContenidos FModoContenidoCon = Datos::demcPerfiles1;
    Datos::TDatosEstructura_ModoGrafico FModoContenidoOpe = Datos::demgConMostrar;
    Datos::TDatosEstructura_ModoDespiece FModoDespiece = Datos::demdPerfiles;
    bool FMateriales_IncluirBeneficio = false;
    double FMateriales_PtjBeneficio = 0;
    bool FMateriales_MostrarCalculos = false;
    bool FConceptos_IncluirBeneficio = false;
    double FConceptos_PtjBeneficio = 0;
    bool FConceptos_MostrarCalculos = false;
    // The stored ESTRUCTURA could not be read (it was not empty): Save keeps
    // the stored structure and picture unless the user agrees to replace them.
    bool FEstructuraIlegible = false;

    // ---- Components ----
    QTabWidget* Paginas = nullptr;
    QWidget* Dat0_Pagina = nullptr;
    QWidget* Dat1_Pagina = nullptr;
    QWidget* Dise_Pagina = nullptr;
    QWidget* Cont_Pagina = nullptr;
    QWidget* Desp_Pagina = nullptr;
    QWidget* Mate_Pagina = nullptr;
    QWidget* Conc_Pagina = nullptr;
    QWidget* Nota_Pagina = nullptr;
    QWidget* Dat0_PanelControl = nullptr;
    QWidget* Dat1_PanelControl = nullptr;
    QWidget* Dise_PanelControl = nullptr;
    QLabel* Dise_Panel_X = nullptr;
    QLabel* Dise_Panel_Y = nullptr;
    QWidget* Cont_Ctrl_Panel = nullptr;
    QWidget* Cont_Grid_Panel = nullptr;
    QSplitter* Cont_Splitter = nullptr;
    TMyPanel* PanelBotones = nullptr;
    // The status line: why a value or "Guardar" was refused.
    QLabel* Label_Estado = nullptr;
    TMyButton* Button_Exit = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Calc = nullptr;
    TMyDrawGrid* Cont_Grid = nullptr;
    TMyDrawGrid* Desp_Grid = nullptr;
    TMyDrawGrid* Mate_Grid = nullptr;
    TMyDrawGrid* Conc_Grid = nullptr;
    QLabel* Cont_Grid_Info = nullptr;
    TMyImage* Cont_Grid_Imagen = nullptr;
    TMyImage* Desp_Imagen = nullptr;

    // The page of each data member, in refresh order.
    enum TPagina { pDat0, pDat1, pDise, pCont, pDesp, pMate, pConc, pNota, kPaginas };
    QWidget* Pagina(TPagina P) const;
    bool PaginaVisible(TPagina P) const;

private:
    void Construye();
    void ConstruyeGrids();
    TMyButton* BotonGrid(QWidget* Parent, const QString& Nombre, int Operacion, TMyDrawGrid* Grid);
    // The master's name and picture of a row's article.
    void MuestraArticulo(Datos::TDatosArticulo_TipoExtendido Tipo, const QString& Codigo, QLabel* Info,
                         TMyImage* Imagen);
    void OperacionMaterialOConcepto(int Grid, int Operacion, int Linea);
    TMyButton* NuevoBoton(QWidget* Parent, int Numero, const QString& Nombre, const QString& Caption,
                          const QString& Glyph, const QString& Hint);
    // A bar's button as a row of its table: number, name after the bar's
    // prefix, caption, glyph and hint (UTF-8).
    struct TBotonDef {
        int Numero;
        const char* Nombre;
        const char* Caption;
        const char* Glyph;
        const char* Hint;
    };
    TMyButton* NuevoBoton(QWidget* Parent, const QString& Prefijo, const TBotonDef& d);
    void CreaControles();
    TEstructuraCtrl* CreaControl(QWidget* Panel, const QString& Hint, Datos::TDatosEstructura_ModoContenidos Con,
                                 Datos::TDatosEstructura_ModoGrafico Modo, bool Eventos, bool SelOnMove);
    void RefrescaPagina(TPagina P);
    void RefrescaControl(TEstructuraCtrl* Control, int& Estado);
    void ModoDisenyo(Datos::TDatosEstructura_ModoGrafico Modo);
    // The action of a button. Marcar is set once it has changed what the
    // pages show (before anything that may still fail), Todo how to mark.
    void Accion(int Numero, bool& Marcar, bool& Todo);
    void IniciaRegistro();
    void CargaBlobs();
    void ConstruyeDatos();
    void EnlazaDatos();
    void AplicaAspecto(const DiarioPresupuestos_Edit_LineaEstructura::TAspectoDatos& Aspecto);
    void InstalaReglas();
    void ReglasEnPost();
    void AccionDatos(int Numero, bool& Marcar, bool& Todo);
    QString Campo(const QString& Nombre) const;
    bool Editable() const { return FEditMode != General::rem_Show; }
    bool DiarioConOpciones() const { return FDiarioLOE != Datos::ddloe_Facturas; }
    bool EsLinea() const;

    std::unique_ptr<GeneralTable::TTablesSaved> FSaved;
    std::array<TMyButton*, DiarioPresupuestos_Edit_LineaEstructura::kBotones + 1> FBotones{};
    std::array<QWidget*, kPaginas> FPaginas{};
    // The bar buttons of each grid by operation (Show, Edit, Add, Delete).
    std::array<std::array<TMyButton*, 4>, 5> FBotonesGrid{};
    // The data pages' controls by name, their labels and the totals' grid.
    QHash<QString, QWidget*> FDatos;
    std::vector<std::pair<QWidget*, QStringList>> FEtiquetas;
    QGridLayout* FRejillaTotales = nullptr;
    // What AplicaAspecto last gave the controls: only differences are applied.
    std::optional<DiarioPresupuestos_Edit_LineaEstructura::TAspectoDatos> FAspecto;
    int FFilaTotImp = 0, FFilaTotImpCDto = 0;
};

namespace DiarioPresupuestos_Edit_LineaEstructura {
// Runs the editor on the current record (show, edit) or a new one (add) of
// the table of DiarioLOE. True when the user saved and the record was
// posted; the table then stands on it.
bool Abrir(Datos::TDatosDiarioLinOEstructura DiarioLOE, General::TRecordEditMode EditMode,
           Datos::TDatosTipoLinea TipoLinea);
// Shows the line of a journal found by its key, or the catalogue record of
// a code; a visible-concept line opens the journal's concept line editor.
bool AbrirClave(Datos::TDatosDiarioLinOEstructura DiarioLOE, const QString& Numero, int Version, int Linea);
} // namespace DiarioPresupuestos_Edit_LineaEstructura

} // namespace talvex
