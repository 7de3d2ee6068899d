#pragma once
// The supplier order of a quote or order: one purchase order for each
// supplier that delivers material to the document (or only the one chosen),
// listing the profiles (in whole bars), accessories (pack offers ordered as
// packs when asked), panels, glass, boxes and free materials to buy from it,
// valued (costs, discounts, base, VAT and total) or plain; each supplier's
// order a report run and a file of its own.  The lists are
// …PedidoProveedor_Listas.h, the datasets …_Datos.h, the layouts
// …_Diseno.h and the options dialog …_Opciones.h.
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"
#include "printouts/proveedor/DiarioPresupuestos_Impreso_PedidoProveedor_Listas.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor {

// The options dialog ("Opciones de impresión (pedido a proveedor)") over the
// document the journal's browser stands on: false at once unless the order
// is wanted and the journal is quotes or orders; rights 9 and 15.  True when
// closed with OK (P then takes the choices).
bool Opciones(TParametros& P, Datos::TDatosDiario Diario);
// Prints the document the journal's browser stands on, one report run per
// supplier: false at once unless the order is wanted and the journal is
// quotes or orders; rights 9 and 15; false after an error (shown once) and
// for a document with nothing to order (which says so: AvisoNadaQuePedir);
// else the last run's result.
bool Imprimir(const TParametros& P, const GlobalFastReport::TFR_Parametros& FR, Datos::TDatosDiario Diario);

// The heading of a class of material: "1" "Perfiles" .. "6" "Otros
// materiales"; empty for anything else.  And as the report function
// TextoGrupoDe (Tipo).
QString TextoGrupoDe(const QString& Tipo);
QVariant FuncionTextoGrupoDe(const QVariantList& Args);

// The printout's word in a supplier's file name: "PedidoAProveedor" and the
// supplier's code made safe for a file name, so that each supplier's order
// of a run has a file of its own.
QString Sufijo(const QString& Proveedor);
// Why a run orders nothing: the document has no materials of the supplier
// asked for (its code, and its name when the supplier master has it), or
// of any supplier, among the kinds chosen.
QString AvisoNadaQuePedir(const QString& SoloProveedor);
// The warning for the profiles ordered without a bar length.
QString AvisoSinBarra(const QStringList& Perfiles);

} // namespace talvex::DiarioPresupuestos_Impreso_PedidoProveedor

namespace talvex {

class TDiarioPresupuestos_Impreso_PedidoProveedor_Form : public DiarioPresupuestos_Impreso::TImpreso_Form {
public:
    TDiarioPresupuestos_Impreso_PedidoProveedor_Form();
    ~TDiarioPresupuestos_Impreso_PedidoProveedor_Form() override;

    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros FParametros;
    db::TClientDataSet TmpCabeceras{QStringLiteral("TmpCabeceras")};
    db::TClientDataSet TmpLineas{QStringLiteral("TmpLineas")};
    // The lists of the last run, the suppliers to print and the profiles
    // without a bar length.
    TDiarioPresupuestos_Impreso_PedidoProveedor_Listas FListas;
    QStringList FProveedores, FSinBarra;

    // The datasets rebuilt, the tables on the document, the lists and the
    // suppliers; nothing printed.
    void GeneraDatos();
    // The datasets and the variables of one supplier's order (after
    // GeneraDatos).
    void GeneraProveedor(const QString& Proveedor);
    // The datasets of Proveedor, the layout and the pages prepared; nothing
    // shown or written.
    bool Prepara(const QString& Proveedor);
    // The whole builder: the lists under the wait window, the warning for
    // profiles without a bar length, then each supplier's order to the
    // destination; the datasets are closed afterwards whatever happens.
    bool GeneraInforme();
    // The suppliers of the document the journal's browser stands on, as the
    // options dialog lists them.
    QStringList ProveedoresDelDocumento();

private:
    void disenyaUnaVez();
    bool FDisenyado = false;
};

} // namespace talvex
