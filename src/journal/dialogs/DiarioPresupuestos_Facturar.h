#pragma once
// Passing documents on to the next journal from the journal browser: F7
// passes the current quote, order or delivery note on whole; F8 opens the
// conversion form, where the user filters the journal, ticks documents,
// chooses line quantities and the new number. Both routines check the
// rights themselves (editing the journal, adding to the next one, another
// user's document) and ask their questions through the program's message
// boxes.
#include "controls/runtime/FormRuntime.h"
#include "foundation/enums/Enums_Documents.h"
#include "store/Filtros_Classes.h"

#include <QRgb>
#include <QString>

#include <memory>
#include <optional>

namespace talvex::DiarioPresupuestos_Facturar {

// The texts of the conversion of one journal (quotes, orders, delivery
// notes); nullptr for invoices and anything else.
struct TTextos {
    const char* Titulo;          // the conversion form's caption
    const char* Datos;           // "Nuevo pedido"
    const char* Numero;          // "Pedido": the new document's word
    const char* NumeroHint;
    const char* Origen;          // "Presupuesto": the source's word
    const char* OrigenHint;      // the number filter's hint
    const char* PaginaCabeceras;
    const char* PaginaLineas;
    const char* PrefijoAviso;
    const char* PrefijoError;
    const char* Pregunta;        // F7
    const char* PreguntaServido; // F7 with lines already passed on; empty for delivery notes
};
const TTextos* Textos(Datos::TDatosDiario Diario);

// The next free number of the journal after Diario in the current year.
// Raises a message when the year's sequence is used up.
QString SiguienteNumero(Datos::TDatosDiario Diario);

// F7: the current document passed on whole, after the questions. False when
// nothing was done (not a document that passes on, not on a record, a
// question answered no); a missing right or a failed conversion raises.
bool PasarActual(Datos::TDatosDiario Diario);

} // namespace talvex::DiarioPresupuestos_Facturar

// ---- The conversion form (F8) -------------------------------------------------

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QTabWidget;

namespace db {
class TApolloTable;
class TClientDataSet;
class TDataSource;
class TField;
} // namespace db

namespace talvex {
class TDatos_DiarioSeleccion;
class TMyButton;
class TMyDbGrid;
enum TMyDbGrid_Button : int;

namespace DiarioPresupuestos_Facturar {

// A typed new number: "aaaa/nnnnn" zero-filled (26/7 gives 0026/00007);
// None when it is not one. Blank is valid (and stays blank) only when
// PermitirVacio.
std::optional<QString> NumeroValido(const QString& Numero, bool PermitirVacio);
// A customer code of the filter: blank stays blank, a shorter one is
// left-filled with "0" to 9.
QString ClienteRelleno(const QString& Codigo);
// A quantity as the lines page shows it: 2 decimals, none when whole, empty
// for 0.
QString CantidadTexto(double Cantidad);
// The largest quantity a line holds (its N 9.2 column), and the characters
// its grouped text takes: the lines page's quantity columns hold it.
constexpr double kCantidadMaxima = 999999.99;
int AnchoCantidad();
// A typed quantity: blank is 0, else the number rounded to 2 decimals;
// None for a negative number, one above kCantidadMaxima or text that is not
// one.
std::optional<double> CantidadTecleada(const QString& Texto);
// Why a typed quantity is refused, naming the box Label ("" when it is not).
QString MotivoCantidad(const QString& Label, const QString& Texto);
// The colour of the choice mark: orange when only part is chosen, else green.
QRgb ColorMarca(bool Parcial, bool Seleccionada);

// The index of the header twin and its key range the list walks: the first
// filter given of date, number, customer and only-pending; else the whole
// journal by number.
struct TRecorrido {
    QString Indice;
    QString Desde, Hasta;   // both empty: no range
};
TRecorrido Recorrido(Datos::TDatosDiario Diario, const TFiltros_Date& Fecha, const TFiltros_StringFormateado& Numero,
                     const QString& Cliente, bool Pendientes);

} // namespace DiarioPresupuestos_Facturar

struct TDiarioPresupuestos_Facturar_Parametros {
    QString Numero;
    bool DarValidez = true;
    TFiltros_Date FilFecha;
    TFiltros_StringFormateado FilNumero{QStringLiteral("C010.N002")};
    QString FilCliente;
    bool FilPendientes = true;
    std::unique_ptr<TDatos_DiarioSeleccion> Seleccion;
};

class TDiarioPresupuestos_Facturar_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Facturar_Form(Datos::TDatosDiario Diario, QWidget* parent = nullptr);
    ~TDiarioPresupuestos_Facturar_Form() override;

    void Form_OnShow() override;
    bool Form_OnCloseQuery(int modalResult) override;
    void Edit_OnExit(QWidget* Sender);
    void Paginas_OnChange();
    void Grid_OnButton(TMyDbGrid* Sender, TMyDbGrid_Button Button, bool& DefProc);
    void Grid_OnDrawColumnCell(TMyDbGrid* Sender, QPainter& Painter, const QRect& Rect, int Row, int Column,
                               const QString& Text, bool Selected, bool& DefaultDraw);
    void TmpCabecerasDS_OnDataChange(db::TField* Field);
    void TmpLineasSelectedStr_OnChange();

    Datos::TDatosDiario FDiario;
    TDiarioPresupuestos_Facturar_Parametros FParametros;
    db::TApolloTable* FTablaDesdeCab = nullptr;
    db::TApolloTable* FTablaDesdeLin = nullptr;
    db::TApolloTable* FTablaHaciaCab = nullptr;
    bool FValidar = true;
    bool FPagLineasOk = false;

    std::unique_ptr<db::TClientDataSet> TmpCabeceras, TmpLineas;
    std::unique_ptr<db::TDataSource> TmpCabecerasDS, TmpLineasDS;

    QLabel* LabelDatos = nullptr;
    QLabel* LabNumero = nullptr;
    QLineEdit* EdNumero = nullptr;
    QCheckBox* EdDarValidez = nullptr;
    QLineEdit* EdFilFecha = nullptr;
    QLabel* LabFilNumero = nullptr;
    QLineEdit* EdFilNumero = nullptr;
    QLineEdit* EdFilCliente = nullptr;
    QLabel* PanFilCliente = nullptr;
    QCheckBox* EdFilPendientes = nullptr;
    QTabWidget* Paginas = nullptr;
    QWidget* PagCabeceras = nullptr;
    QWidget* PagLineas = nullptr;
    TMyDbGrid* Cabeceras_Grid = nullptr;
    TMyDbGrid* Lineas_Grid = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;

    // Reloads the list (every choice dropped); Preseleccionar adds each
    // document of the range to the choice first.
    void Filtrar(bool Preseleccionar);

private:
    void refrescaCabecera();
    void refrescaLinea();
    void cargaLineas();
    void soloLectura(bool Valor);
    void anchosColumnas(TMyDbGrid* Grid);
    QWidget* pagina(TMyDbGrid*& Grid, const char* Nombre, const char* Barra, bool ConEditar);
};

namespace DiarioPresupuestos_Facturar {
// F8: the conversion form of the journal (quotes, orders, delivery notes);
// True when it was confirmed and the new document written.
bool Abrir(Datos::TDatosDiario Diario);
} // namespace DiarioPresupuestos_Facturar

} // namespace talvex
