#pragma once
// The nine simple master-file listings: series, sub-uses, regroupings, VAT
// types, users, finishes, payment terms, concepts and operators.  Each prints
// its table one line per record, sorted by code or name, filtered by its code
// (the concepts also by regrouping).  They differ only in the facts of one
// table row each (ListadoSimple): table, right, code filter, dataset,
// columns and texts.  Their parameter records are one type whose filters take
// the row's names (FilSerie, FilSubutilizacion …).
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "listings/frame/Listado_Plantilla.h"
#include "platform/db/ClientDataSet.h"
#include "report/Report.h"

#include <QStringList>

#include <array>
#include <vector>

namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex::Listados {

enum TSimple : int {
    lsSeries,
    lsSubutilizaciones,
    lsReagrupamientos,
    lsTiposIva,
    lsUsuarios,
    lsAcabados,
    lsFormasPago,
    lsConceptos,
    lsOperarios,
};
constexpr int kSimples = lsOperarios + 1;

struct TFiltroSimple {
    const char* Nombre;      // FilSerie
    int PadLen;
    const char* Caption;     // "Serie"
    TSelecciona Selecciona;
    TPalabras Palabras;
    const char* Campo;       // the table field it tests
};

struct TListadoSimple {
    const char* Unidad;                            // "Listado_Fichero_Series"
    GeneralApollo::TApolloTable2* (*Tabla)();
    int Permiso;
    const char* Titulo;                            // window caption and report title
    const char* Fichero;                           // the export's file name
    std::vector<TFiltroSimple> Filtros;            // the code filter first (it bounds the pass)
    QStringList Definiciones;
    std::vector<TColumna> Columnas;
    const char* Dataset;                           // TablaTmp, or Tmp (finishes)
    const char* Report;                            // ReportNormal, or Report
    bool Colores;                                  // the layout coloured from the variables
    bool Clic;                                     // a click handler (all but the finishes)
    const char* CampoCoste;                        // a cost column shown with right 7 only
};

const TListadoSimple& ListadoSimple(TSimple S);

// The sort orders of the nine: "Código", "Nombre" and their field lists.
extern const QStringList kOrdenesSimples;
extern const QStringList kOrdenCamposSimples;

class TListado_Simple_Parametros : public TListado_Parametros {
public:
    explicit TListado_Simple_Parametros(int Simple);
    void Campos(TCampos& C) override;
    const TSimple FSimple;
    // The row's filters in order (FilSerie; FilConcepto and FilReagrupamiento).
    std::array<std::unique_ptr<TFiltros_String>, 2> Fil;
};

class TListado_Simple_Form : public TListado_Form {
    Q_OBJECT
public:
    TListado_Simple_Form(TSimple Simple, QWidget* parent = nullptr);
    ~TListado_Simple_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;

    const TSimple FSimple;
    TListado_Simple_Parametros FParametrosSimple;
    db::TClientDataSet TablaTmp;
    report::TReport Report;
    // What the last Listar did: its title text and how many records it read.
    QString FTitulo;
    int FLeidos = 0;
};

// The saved record of a simple listing.
TGuardado& GuardadoSimple(TSimple S);
// The entry routine of a simple listing.
bool AbrirSimple(TSimple S);

} // namespace talvex::Listados

// The units' entry routines, called by the main menu.
namespace talvex {
namespace Listado_Fichero_Series {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsSeries); }
}
namespace Listado_Fichero_Subutilizaciones {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsSubutilizaciones); }
}
namespace Listado_Fichero_Reagrupamientos {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsReagrupamientos); }
}
namespace Listado_Fichero_TiposIva {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsTiposIva); }
}
namespace Listado_Fichero_Usuarios {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsUsuarios); }
}
namespace Listado_Fichero_Acabados {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsAcabados); }
}
namespace Listado_Fichero_FormasPago {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsFormasPago); }
}
namespace Listado_Fichero_Conceptos {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsConceptos); }
}
namespace Listado_Fichero_Operarios {
inline bool Abrir() { return Listados::AbrirSimple(Listados::lsOperarios); }
}
} // namespace talvex
