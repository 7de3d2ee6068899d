#pragma once
// The workshop sheet of a quote or order: for each structure and materials
// line (or the one chosen) the drawing beside the line's data, then its
// components grouped by kind under their titles: profile pieces with their
// length, position and end cuts, accessories (split against the pack
// offers when asked), glass and panels with their glazing bars, boxes, free
// materials, and at the end the offers left over.  The internal header
// (language set 20) without notes or closing block; a line per page when
// asked, the components' column titles on every page.
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/taller/DiarioPresupuestos_Impreso_HojaTaller_Componentes.h"

#include "platform/db/DataSource.h"

#include <memory>

namespace talvex {
class TDatos_Ofertas;
}

namespace talvex::DiarioPresupuestos_Impreso_HojaTaller {

using TParametros = TDiarioPresupuestos_Impreso_HojaTaller_Parametros;

inline constexpr int kConjunto = 20;

// The options dialog ("Opciones de impresión (hoja de taller)"), quotes and
// orders only, rights 9 and 13.  True when closed with OK (P then takes the
// choices; Exit keeps them).
bool Opciones(TParametros& P, Datos::TDatosDiario Diario);
// Prints the document the journal's browser stands on: true at once when
// the printout is not wanted or does not serve the journal; rights 9 and
// 15; false after an error (shown once).
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// A finish as the line's data shows it: empty for a blank code, else the
// code, " - ", its name and the sub-finish in brackets when there is one.
QString TextoAcabado(const QString& Codigo, const QString& Subacabado);

} // namespace talvex::DiarioPresupuestos_Impreso_HojaTaller

namespace talvex {

class TDiarioPresupuestos_Impreso_HojaTaller_Form : public DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    TDiarioPresupuestos_Impreso_HojaTaller_Form();
    ~TDiarioPresupuestos_Impreso_HojaTaller_Form() override;

    TDiarioPresupuestos_Impreso_HojaTaller_Parametros FParametros;
    db::TClientDataSet TmpComponentes{QStringLiteral("TmpComponentes")};
    db::TDataSource TmpLineas_DS{&TmpLineas, QStringLiteral("TmpLineas_DS")};
    // The entries of the last run (their structures with the pieces placed).
    DiarioPresupuestos_Impreso_HojaTaller::TListaLineas& FListaLineas() { return *FLista; }
    bool HayDesgloseOfe = false;

    // The document's line numbers ("0001" …) in index order, the tables
    // placed on the document the browser stands on.
    QStringList NumerosDeLinea();
    // The entries and their components alone (no datasets, no drawings),
    // for the document the browser stands on.
    void GeneraComponentes();

protected:
    QStringList DefinicionLineas() const override;
    void GeneraLineas() override;
    bool DesglosarDescuentosPie() const override { return false; }
    void PonVariablesPropias() override;
    void DisenyaLineas(report::TBand& Columnas) override;
    QString Sufijo() const override { return QStringLiteral("HojaTaller"); }
    bool ConPie() const override { return false; }
    void CierraDatos() override;

private:
    void recogeLineas();
    void llenaDatos();

    std::unique_ptr<TDatos_Ofertas> FOfertas;
    std::unique_ptr<DiarioPresupuestos_Impreso_HojaTaller::TListaLineas> FLista;
};

} // namespace talvex
