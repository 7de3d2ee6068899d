#pragma once
// The cut sheet of a quote or order: the bars of the document's stored
// optimisation (OPTIMIZCOR), gathered by profile, finish, sub-finish, bar
// length, end trim and saw cut.  Each group prints its heading (profile,
// finish, bars, trim and kerf, the profile's drawing), a row per bar (how
// many such bars, the bar's picture with its cuts, the offcut in mm and as a
// percentage of the bar), a total when it has two rows or more; the sheet's
// total ends it.  The internal header (language set 19) without notes or
// closing block.  No options dialog: "Por código" orders the groups by
// profile code instead of name.
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include "platform/db/DataSource.h"

#include <QString>

#include <vector>

namespace talvex {
class TDatos_Optimizacion;
struct TDatos_Optimizacion_Barra;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_HojaCortes {

using TParametros = TDiarioPresupuestos_Impreso_HojaCortes_Parametros;

inline constexpr int kConjunto = 19;

// Prints the document the journal's browser stands on: true at once when
// the printout is not wanted or does not serve the journal; rights 9 and
// 15; false after an error (shown once).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// A group of bars (EtoPerfil).
struct TGrupoBarras {
    QString IdPerfil;   // "00000" on, in order of creation
    QString Perfil, Acabado, Subacabado;
    int Unidades = 0;   // bars of the group
    int Medida = 0, MedidaDescCab = 0, MedidaDescCor = 0;
};
// The groups of the optimisation's bars in order of creation, and the group
// of each bar (GrupoDeBarra[i] indexes the result).
std::vector<TGrupoBarras> AgrupaBarras(const TDatos_Optimizacion& Optimizacion, std::vector<int>& GrupoDeBarra);

// What a bar leaves: its offcut (trims, kerfs and the free end), in mm and
// as a percentage of the bar (0 for a bar of length 0).
struct TResto {
    int Usado = 0;
    int Resto = 0;
    double Porcentaje = 0;
};
TResto RestoDeBarra(const TDatos_Optimizacion_Barra& Barra);

// The heading's texts: the profile and finish (marked-up, the data
// escaped) and the bars with their length, trim and kerf.
QString TextoPerfil(const TGrupoBarras& Grupo);
QString TextoDatos(const TGrupoBarras& Grupo);

} // namespace talvex::DiarioPresupuestos_Impreso_HojaCortes

namespace talvex {

class TDiarioPresupuestos_Impreso_HojaCortes_Form : public DiarioPresupuestos_Impreso::TImpreso_Form {
public:
    TDiarioPresupuestos_Impreso_HojaCortes_Form();
    ~TDiarioPresupuestos_Impreso_HojaCortes_Form() override;

    TDiarioPresupuestos_Impreso_HojaCortes_Parametros FParametros;
    db::TClientDataSet TmpCabeceras{QStringLiteral("TmpCabeceras")};
    db::TClientDataSet TmpPerfiles{QStringLiteral("TmpPerfiles")};
    db::TClientDataSet TmpBarras{QStringLiteral("TmpBarras")};
    db::TDataSource TmpCabeceras_DS{&TmpCabeceras, QStringLiteral("TmpCabeceras_DS")};
    db::TDataSource TmpPerfiles_DS{&TmpPerfiles, QStringLiteral("TmpPerfiles_DS")};
    db::TDataSource TmpBarras_DS{&TmpBarras, QStringLiteral("TmpBarras_DS")};
    // The flags of the last run.
    bool HayUsuario = false;
    bool TrozosIncluyenLinea = false;

    // The datasets filled and the variables set, the report not run; an
    // error leaves the datasets closed.
    void GeneraDatos();
    // The whole builder; the datasets are closed afterwards whatever happens.
    bool GeneraInforme();
    // The datasets, the layout and the pages prepared; nothing shown or written.
    bool Prepara();

private:
    void generaBarras();
    void cierra();
    void disenya();

    // The totals the layout adds up: of the group printing, of the sheet.
    struct TTotales {
        qint64 Medida = 0, Resto = 0;
    };
    TTotales FGrupo, FListado;
    bool FDisenyado = false;
};

} // namespace talvex
