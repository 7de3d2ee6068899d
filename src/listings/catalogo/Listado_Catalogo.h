#pragma once
// What the catalogue listings share: an article's state as the colour and
// style of its row (the report functions EstadoAColorFuente and
// EstadoAEstiloFuente), the page header of the layouts whose captions go
// in their page columns, the row counter, and the cost lists' code printed
// only on the first detail row of each master row.
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Form.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <vector>

class QComboBox;

namespace db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace db

namespace GeneralApollo {
class TApolloTable2;
}

namespace report {
class TBand;
class TDataBand;
class TMemo;
class TReport;
} // namespace report

namespace talvex::Listados {

struct TColumna;

// The font colour (a Windows colour $00BBGGRR) and the style bits (bold 1,
// italic 2, underline 4, struck out 8) of an article in state Estado; a
// value outside 1..4 is state 0.
qint32 EstadoAColorFuente(int Estado);
int EstadoAEstiloFuente(int Estado);
// The memos take that colour, and that style besides their own.
void PonEstado(const std::vector<report::TMemo*>& Memos, int Estado);
// The report functions "EstadoAColorFuente" and "EstadoAEstiloFuente" (one
// integer each).
void PonFuncionesEstado(report::TReport& Report);
// Before each printing of Band its memos (every memo of the band when none
// is given) take the colour and style of the state in field Campo of Datos
// (the band's dataset, or its master's).
void ColoreaPorEstado(report::TBand& Band, db::TDataSet& Datos, const QString& Campo,
                      std::vector<report::TMemo*> Memos = {});

// Band counts its printings in report variable Variable, reset at the start
// of each pass.
void Cuenta(report::TReport& Report, report::TBand& Band, const QString& Variable);

// The frame's page header (title, date and page, the filter text on page 1)
// without its column band: the layouts in page columns put their captions in
// the column header.  Gives the page header.
report::TBand& Cabecera_SinColumnas(report::TReport& Report, const QString& Titulo, bool Colores);
// The captions of Cols in the report's column header, over the width of one
// page column.
report::TBand& Cabecera_DeColumna(report::TReport& Report, const std::vector<TColumna>& Cols, bool Colores);
// A rule under the last row of each page column.
void Pie_DeColumna(report::TReport& Report);

// Codigo (a memo of Detalle) prints only on the first detail row under each
// row of Master: a flag set before each master row and cleared after each
// detail row.
void SoloPrimerDetalle(report::TDataBand& Master, report::TDataBand& Detalle, report::TMemo& Codigo);

// Layouts more than one catalogue listing prints, each with the frame's page
// header (title, date and page, the filter text on page 1) and its summary
// ("Total registros:" with the count of master rows).
//
// "Solo códigos": the code of each row in six page columns, under Codigo's
// caption in each column; the rows in the colour of their state.
report::TDataBand& Informe_SoloCodigos(report::TReport& Report, db::TDataSet& Master, const QString& Titulo,
                                       const TColumna& Codigo, const QString& CampoEstado);
// Cards Tarjetas across under a rule: a framed card per row, Alto units tall
// with the picture of field IMG (AltoImagen tall, opening Clic) at its top;
// the caller adds the texts under it, Ancho units wide.  Gives the band.
report::TDataBand& Informe_Tarjetas(report::TReport& Report, db::TDataSet& Master, const QString& Titulo,
                                    int Tarjetas, double Alto, double AltoImagen, const QString& Clic,
                                    const QString& Hint, double& Ancho);
// A cost list in Columnas page columns: the master's row an empty spacer kept
// with its detail rows; the detail rows' columns Cols (the first the
// master's code, printed on the first detail row only), under their captions
// in each column and over a closing rule; the rows in the colour of the
// master's state when CampoEstado is given.  Gives the detail band.
report::TDataBand& Informe_Costes(report::TReport& Report, db::TDataSet& Master, db::TDataSet& Detalle,
                                  const QString& Titulo, int Columnas, const std::vector<TColumna>& Cols,
                                  const QString& CampoEstado);

// The title words of the filters several catalogue listings have.
extern const TPalabras kPalabrasProveedores;
extern const TPalabras kPalabrasReagrupamientos;
extern const TPalabras kPalabrasAcabados;

// A builder's datasets, closed (the detail unlinked first) however it ends.
class TCierraDatos {
public:
    explicit TCierraDatos(db::TClientDataSet& Master, db::TClientDataSet* Detalle = nullptr)
        : FMaster(Master), FDetalle(Detalle)
    {
    }
    ~TCierraDatos();
    TCierraDatos(const TCierraDatos&) = delete;
    TCierraDatos& operator=(const TCierraDatos&) = delete;

private:
    db::TClientDataSet& FMaster;
    db::TClientDataSet* FDetalle;
};

// After the pass: Master sorted by OrdenMaster; Detalle, when given, sorted
// by OrdenDetalle (led by CODIGO) and linked to Master through MasterDS by
// CODIGO; with the lists, the rows of both in their order (the detail's all
// of them); the master on its first row.
void Ordena(db::TClientDataSet& Master, const QString& OrdenMaster, db::TClientDataSet* Detalle,
            const QString& OrdenDetalle, db::TDataSource* MasterDS, QList<QVariantMap>* FilasMaster,
            QList<QVariantMap>* FilasDetalle);

// The entry routine of a catalogue listing over Tabla (false, silently,
// when it is not open).
bool TablaAbierta(GeneralApollo::TApolloTable2* Tabla);
template <class F>
bool AbrirListado(GeneralApollo::TApolloTable2* Tabla, int Permiso)
{
    return Abrir(TablaAbierta(Tabla), Permiso,
                 [](QWidget* Owner) -> FormPtr<TListado_Form> { return Form_Create<F>(Owner); });
}

// The kinds of a listing that print costs are offered only to the users who
// see costs in the masters (right 7): without it their items of the kind
// combo cannot be chosen.
void OfreceSoloConPermiso7(QComboBox* Combo, const std::function<bool(int Item)>& DeCostes);

} // namespace talvex::Listados
