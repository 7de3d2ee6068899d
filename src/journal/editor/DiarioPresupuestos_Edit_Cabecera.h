#pragma once
// The document editor's header without widgets: the defaults of a new
// document, the field validators, the checks and completions made before the
// header is posted, marking as not calculated and leaving without saving.
// It works on the journal's header table (its record buffer in edit or
// insert state) and line table, so it runs with or without the form: the
// form only tells it which controls are writable and refreshes itself.
//
// What the session writes to the header and line tables (lines added,
// changed or deleted, the recalculation, the stored key of a new header) is
// held from its start (edit and add modes) in an undo scope over those two
// tables, and kept only by "Guardar": leaving without saving, or a process
// killed at any moment before, leaves the document wholly as last saved.
// What "Guardar" passes on to the previous journal's lines (the served
// quantities of the document chain) is kept or undone with it.
#include "documents/DiarioPresupuestos_Servido.h"
#include "foundation/enums/Enums_Documents.h"
#include "foundation/general/General_Types.h"
#include "platform/base/Exceptions.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>
#include <memory>

namespace db {
class TApolloTable;
class TDataSet;
class TField;
} // namespace db
namespace GeneralApollo {
class TApolloTable2;
}
namespace GeneralTable {
class TUndoScope;
}

namespace talvex {

class TDatos_CondicionesProveedores;
class TDatos_Optimizacion;
class TDatos_Ofertas;

// A refused value: the column whose control takes the focus and what to fix.
class ERechazo : public EMessageAbort {
public:
    ERechazo(QString Campo, QString Mensaje) : EMessageAbort(std::move(Mensaje)), FCampo(std::move(Campo)) {}
    const QString& Campo() const { return FCampo; }

private:
    QString FCampo;
};

class TDiarioPresupuestos_Edit_Cabecera {
public:
    // On the journal's tables of the data module.
    TDiarioPresupuestos_Edit_Cabecera(Datos::TDatosDiario Diario, General::TRecordEditMode Modo);
    // Detaches the validators and the before-post handler (the previous ones
    // are put back).
    ~TDiarioPresupuestos_Edit_Cabecera();
    TDiarioPresupuestos_Edit_Cabecera(const TDiarioPresupuestos_Edit_Cabecera&) = delete;
    TDiarioPresupuestos_Edit_Cabecera& operator=(const TDiarioPresupuestos_Edit_Cabecera&) = delete;

    Datos::TDatosDiario Diario() const { return FDiario; }
    General::TRecordEditMode Modo() const { return FEditMode; }
    GeneralApollo::TApolloTable2* TablaCab() const { return FTablaCab; }
    GeneralApollo::TApolloTable2* TablaLin() const { return FTablaLin; }

    // Whether the control of a column is writable (enabled, visible and
    // editable); the form's answer. Without it: the column exists.
    std::function<bool(const QString& Campo)> Escribible;
    // The label of a column's box, as a refusal names it; the form's answer.
    // Without it the refusals name no box.
    std::function<QString(const QString& Campo)> Etiqueta;
    // After the document was marked as not calculated, and after the credit
    // note or "Imp" changed: the form refreshes itself.
    std::function<void()> OnRefresca;
    // The detail dialog a failed detail check opens on its column (modify
    // mode); True when it changed something.  Without it the check refuses
    // with a message naming the column and its range.
    enum TDetalle { detDespunte, detBeneficio, detDescuento };
    std::function<bool(TDetalle Detalle, const QString& Campo)> AbreDetalle;
    // What the user is told once the header is stored (the form shows it):
    // a new document whose proposed number another workstation stored
    // meanwhile went to the next free one.
    std::function<void(const QString& Texto)> OnAviso;
    // "Otro puesto ha guardado el pedido 2026/00003 mientras tanto: el nuevo
    // pedido es el 2026/00004."
    static QString TextoRenumerado(Datos::TDatosDiario Diario, const QString& Propuesto, const QString& Dado);

    // The columns typed with a range from 0 (the boxes' range), with the
    // maximum of each.
    static std::vector<std::pair<QString, double>> Rangos();
    // The fixed total the column holds in cents.
    static void RangoTotalFijado(const db::TField& Total, double& Menor, double& Mayor);

    // Appends the new header with the defaults (add mode).
    void Nuevo();
    // Takes the last accepted values and loads the three blobs; in add mode
    // the supplier conditions come from the configuration.
    void Carga();
    // Attaches the validators and the before-post handler; validating starts.
    void Engancha();

    // The validators (a refusal raises ERechazo with the column).
    void Numero_OnChange();
    void Version_OnChange();
    void FechaPrev_OnSetText(const QString& Texto);
    void Cliente_OnChange();
    void Abono_OnValidate();
    void ManoQue_OnValidate();
    void ManoComo_OnValidate(const QString& Campo);   // MANOQSEI, MANOQSEE, MANOQREC
    void ManoCOpe_OnChange();
    void ManoCTarifa_OnValidate(const QString& Campo); // MANOCELA .. MANOCOTR
    void PtjBenQue_OnValidate();
    void PtjBenUni_OnValidate(const QString& Campo);   // PTJBENUNI1, PTJBENUNI2
    void PtjDtoQueC_OnValidate();
    void PtjDtoUni_OnValidate(const QString& Campo);   // PTJDTOUNI1, PTJDTOUNI2
    void FormaPago_OnChange();
    void TipoIva_OnChange();
    void TotImpCIva_OnChange();   // the typed fixed total
    // Checks made before posting.
    void Despunte_Valida();
    void PtjBenDetalle_Valida();
    void PtjDtoDetalle_Valida();
    void CompruebaIncompatibles();

    // The header table's before-post handler: every validator in order, the
    // duplicate number, the incompatibilities, the blobs and the user stamp.
    // A new document's number a header or lines hold is refused when the
    // user typed it; the number proposed is replaced by the next free one
    // (checked again under the journal's turn when the header is stored).
    void TablaCab_BeforePost();
    // "Calcular" (quotes, orders and delivery notes being edited, not
    // calculated): the checks made before posting, then the whole document
    // recalculated with the editor's supplier conditions, optimisation and
    // offers and the configuration's options, its lines rewritten (held
    // until "Guardar"), OKCALC on. False when there was nothing to do.
    bool Calcular();
    // "Guardar": posts the header and keeps the session's changes, header and
    // lines as one; stored from then on.  With Previos (an order's or delivery
    // note's snapshot taken at the opening, Previos_Guardar) the differences
    // are applied to the source lines and headers inside the same session,
    // so that they are stored with the document or not at all; the list is
    // then emptied (nothing left to apply).  A failure leaves it as it was.
    void Guarda(TDiarioPresupuestos_EtosPrevio* Previos = nullptr);
    // Posts a new header so that lines can be attached; back in edit state.
    void GuardaClave();

    // The document as the editor opened it (edit mode): its header's values,
    // noted once the form is ready.  SinCambios: nothing of it changed since,
    // header, lines, conditions or optimisation, so leaving asks nothing.
    void AnotaApertura();
    bool SinCambios() const;

    // Leaving without saving: the header's pending changes dropped and every
    // change of the session undone, so the document is as last saved; a new
    // header stored for its lines goes, with any line left under its key.
    void SalirSinGuardar();

    // OKCALC False, the optimisation and offers emptied (not for invoices).
    void MarcaSinCalcular();
    // The toggles "Imp" (IMPRISIVA) and "Lock" (FIJADO, marks).
    void ConmutaImprimirSinIva();
    void ConmutaFijado();

    // The customer's discounts into the header; into the lines (True when a
    // line was written).
    void AplicaDescuentosCliente();
    bool AplicaDescuentosClienteALineas();

    bool FValidar = false;
    bool FCanCancel = true;
    bool FClaveGuardada = false;
    // The supplier conditions were added to, changed or deleted from (they
    // reach the header's blob when it is posted).
    bool FCondicionesCambiadas = false;
    // The header key as last posted here (a new document's, once stored).
    QString FClaveDocumento;
    // The last accepted value of each validated column (FLast_NUMERO ...).
    QHash<QString, QVariant> FLast;

    TDatos_Optimizacion& Optimizacion() { return *FOptimizacion; }
    TDatos_Ofertas& Ofertas() { return *FOfertas; }
    TDatos_CondicionesProveedores& Condiciones() { return *FCondiciones; }

    // The header key of the current record.
    QString Clave() const;

private:
    template <class F> void valida(const char* Campo, bool EsClave, F&& Cuerpo);
    bool escribible(const QString& Campo) const;
    [[noreturn]] void rechaza(const QString& Campo, const QString& Mensaje) const;
    QString etiqueta(const QString& Campo) const;
    // "«Box» tiene que estar entre 0 y ..." for a column with a range.
    QString motivoRango(const QString& Campo) const;
    // A number typed into a box with a range: read as every box reads it,
    // refused naming the box when it is none or out of range (before a value
    // too wide for the column reaches it), else stored.
    void numeroTecleado(db::TField* Campo, const QString& Texto);
    // A typed date: a blank text empties it, one that is no date is refused
    // naming the box.
    void fechaTecleada(const QString& Campo, const QString& Texto);
    [[noreturn]] void rechazaDetalle(TDetalle Detalle, const QString& Campo, const QString& Mensaje);
    bool enLineas(const std::function<bool(db::TDataSet*)>& Reescribe);
    bool manoObraALineas(bool EnCabecera);
    void ponIva(const QString& Codigo);
    void marca();
    // The header's post; a new one's under the journal's turn.
    void PostCabecera();
    // The duplicate number of TablaCab_BeforePost.
    void compruebaNumeroLibre();

    Datos::TDatosDiario FDiario;
    General::TRecordEditMode FEditMode;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    db::TApolloTable* FTablaCab_Aux = nullptr;
    GeneralApollo::TApolloTable2* FTablaLin = nullptr;
    std::unique_ptr<TDatos_Optimizacion> FOptimizacion;
    std::unique_ptr<TDatos_Ofertas> FOfertas;
    std::unique_ptr<TDatos_CondicionesProveedores> FCondiciones;
    // The session's changes of the header and line tables, until "Guardar".
    std::unique_ptr<GeneralTable::TUndoScope> FCambios;
    // The number the editor proposed to a new document, and the one it
    // proposed first when another workstation stored it meanwhile.
    QString FNumeroPropuesto;
    QString FRenumeradoDe;
    bool FEnganchado = false;
    bool FAnotada = false;
    QVariantList FApertura;
    QByteArray FAperturaOptimizacion;
    QHash<QString, std::function<void(db::TField*)>> FAnterioresValidate, FAnterioresChange;
    QHash<QString, std::function<void(db::TField*, const QString&)>> FAnterioresSetText;
    std::function<void(db::TDataSet*)> FAnteriorBeforePost;
};

} // namespace talvex
