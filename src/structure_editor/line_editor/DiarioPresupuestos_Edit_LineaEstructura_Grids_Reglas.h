#pragma once
// The line editor's four item grids without widgets: the columns of each
// grid and kind, the text of every cell, the cut figure, the article and
// place a row stands for, the operations each grid allows and what a
// contents operation opens.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace talvex {

class TDatos_Conceptos;
class TDatos_MaterialesExtra;
class TEstructura;

namespace DiarioPresupuestos_Edit_LineaEstructura_Grids {

// The grids by number.
enum TGrid { gContenido = 1, gDespiece = 2, gMateriales = 3, gConceptos = 4 };

struct TColumna {
    QString Caption;
    int Ancho = 10;  // characters
    Qt::Alignment Alineacion = Qt::AlignLeft;
    bool Visible = true;
};

// What the columns shown depend on besides the kind.
struct TEstadoColumnas {
    bool CalcPresupOk = false;   // the structure is priced
    bool Costes = false;         // the user may see costs (right 7)
    bool MateMostrarCalculos = false;
    bool MateIncluirBeneficio = false;
    bool ConcMostrarCalculos = false;
    bool ConcIncluirBeneficio = false;
};

std::vector<TColumna> ColumnasContenido(Datos::TDatosEstructura_ModoContenidos Modo);
std::vector<TColumna> ColumnasDespiece(Datos::TDatosEstructura_ModoDespiece Modo, const TEstadoColumnas& Estado);
std::vector<TColumna> ColumnasMateriales(const TEstadoColumnas& Estado);
std::vector<TColumna> ColumnasConceptos(const TEstadoColumnas& Estado);

// Rows of each grid (0 for a kind outside the tables).
int LineasContenido(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo);
int LineasDespiece(const TEstructura& E, Datos::TDatosEstructura_ModoDespiece Modo);

// Cell texts by column index of the kind's columns; a row or column outside
// gives an empty text. The cut figure's cells have no text.
QString TextoContenido(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo, int Linea, int Columna);
QString TextoDespiece(const TEstructura& E, Datos::TDatosEstructura_ModoDespiece Modo, int Linea, int Columna);
QString TextoMaterial(const TDatos_MaterialesExtra& M, int Linea, int Columna, double PtjBeneficio,
                      bool IncluirBeneficio);
QString TextoConcepto(const TDatos_Conceptos& C, int Linea, int Columna, double PtjBeneficio, bool IncluirBeneficio);

// The supplier cost net of both discounts: zero shows empty, 3 decimals.
QString TextoCoste(double Valor);

// ---- Cut figure ----

// The column holding the cut figure (-1: the kind has none).
int ColumnaCortes(TGrid Grid, int Modo);
// The cuts shown at the figure's left and right ends for a row: the item's
// CorteD and CorteI; a primary profile's inverse flags turn a 45º cut into
// 135º. Nothing for a row outside or a kind without figure.
struct TCortesFila {
    Datos::TDatosPerfil_Corte Izquierda = Datos::dpcUnknow;
    Datos::TDatosPerfil_Corte Derecha = Datos::dpcUnknow;
};
std::optional<TCortesFila> CortesFila(const TEstructura& E, TGrid Grid, int Modo, int Linea);
// The quadrilateral inside a cell: top-left, bottom-left, bottom-right,
// top-right. A 45º end moves its top corner by the figure's height towards
// the middle, a 135º end its bottom corner; other cuts keep the end square.
std::array<QPoint, 4> FiguraCorte(const QRect& Celda, Datos::TDatosPerfil_Corte Izquierda,
                                  Datos::TDatosPerfil_Corte Derecha);

// ---- Row selection ----

// The article and place a row stands for. Valido false: no row.
struct TFilaArticulo {
    bool Valido = false;
    QString Codigo;
    Datos::TDatosArticulo_TipoExtendido Tipo = Datos::dateUnknow;
    int E = -1, Z = 0, S = 0, N = -1;
};
// A glass with inner shutter stands for its inner shutter (FRAILERO).
TFilaArticulo FilaContenido(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo, int Linea);
TFilaArticulo FilaDespiece(const TEstructura& E, Datos::TDatosEstructura_ModoDespiece Modo, int Linea);

// The master of an article kind: table, picture field (empty: none), key width.
struct TTablaArticulo {
    QString Tabla;
    QString CampoImagen;
    int Ancho = 13;
};
std::optional<TTablaArticulo> TablaArticulo(Datos::TDatosArticulo_TipoExtendido Tipo);

// The contents row at a place of the view (secondary profiles and
// accessories: their first item there); -1 when none.
int LineaDeLugar(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo, int PE, int PZ, int PS);
// The row drawn marked: secondary profiles and accessories at the view's place.
bool LineaMarcada(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo, int Linea, int PE, int PZ,
                  int PS);

// ---- Operations ----

// Show = 0, Edit = 1, Add = 2, Delete = 3, as the draw grid numbers them.
enum TOperacion { opShow = 0, opEdit = 1, opAdd = 2, opDelete = 3 };
// The grid is editable (not the cut list, the form in an edit mode).
bool GridEditable(TGrid Grid, bool EditMode);
// Bit set of the operations allowed (bit n: operation n).
unsigned OperacionesGrid(TGrid Grid, bool EditMode, Datos::TDatosEstructura_ModoContenidos Modo);

// What a contents operation opens.
enum TEditorContenido { ecNinguno, ecPerfil1, ecPerfil2, ecAccesorio, ecPanel, ecCajon, ecSuprimir };
struct TAccionContenido {
    TEditorContenido Editor = ecNinguno;
    General::TRecordEditMode Modo = General::rem_Show;
    int E = -1, Z = 0, S = 0, N = -1;
    // The pages are marked changed afterwards (Edit, Add, Delete).
    bool Marca = false;
};
// Op on Linea, or Add at the view's place (PE, PZ, PS). An operation the
// grid does not allow, a row outside or no place gives ecNinguno.
TAccionContenido AccionContenido(const TEstructura& E, Datos::TDatosEstructura_ModoContenidos Modo, bool EditMode,
                                 TOperacion Op, int Linea, int PE, int PZ, int PS);

// Materials and concepts: the add dialog again and again until the user
// cancels; after each accepted item Reconstruye gets its index. Returns how
// many were added.
int BucleAnyadir(const std::function<bool(int& Item)>& Dialogo, const std::function<void(int Item)>& Reconstruye);

extern const QString kMsgBorrarRegistro;

} // namespace DiarioPresupuestos_Edit_LineaEstructura_Grids
} // namespace talvex
