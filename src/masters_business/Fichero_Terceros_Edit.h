#pragma once
// The record form suppliers and customers share: the nine-digit code
// proposed and padded, the tax id normalised for Spain with its three
// questions, the province filled from a Spanish postal code, country, VAT
// type and payment term as required lookups, a new record from the
// configuration's defaults, and the checks before the post in their order.
#include "masters_common/Fichero_Edit.h"

#include <utility>

namespace talvex {

// FValidar off while a handler writes fields; back as it was however it ends.
class TSinValidarTerceros {
public:
    explicit TSinValidarTerceros(bool& v) : FV(v), FAntes(std::exchange(v, false)) {}
    ~TSinValidarTerceros() { FV = FAntes; }
    TSinValidarTerceros(const TSinValidarTerceros&) = delete;
    TSinValidarTerceros& operator=(const TSinValidarTerceros&) = delete;

private:
    bool& FV;
    bool FAntes;
};

class TFichero_Terceros_Edit_Form : public TFichero_Edit_Form {
    Q_OBJECT
public:
    // Palabra names one record in the duplicate tax-id question: "proveedor".
    TFichero_Terceros_Edit_Form(const TMaestro& Maestro, const QString& Palabra, QWidget* parent = nullptr);

    void Form_OnCreate() override;
    bool Form_OnCloseQuery(int ModalResult) override;
    // Cambiado: the user changed the code (its OnChange); false when the
    // save checks it again.
    void Codigo_OnChange(db::TField* Sender, bool Cambiado);
    void CifNif_OnValidate(db::TField* Sender);
    void CodPos_OnChange(db::TField* Sender);
    void Tabla_BeforePost(db::TDataSet* Sender) override;
    // Under the table's turn: the code alone (a proposal stored meanwhile
    // elsewhere becomes the next free code), then the stamp.
    void Tabla_BeforePostClave(db::TDataSet* Sender) override;

    QString FLast_CODPOS;   // the postal code last seen

protected:
    void IniciaRegistro(db::TDataSet* Tabla) override;
    void InstalaEventos(db::TDataSet* Tabla) override;
    // The checks after the payment term, before the stamp.
    virtual void ValidaResto(db::TDataSet* Tabla) { (void)Tabla; }
    // The declared lookup of a field.
    void Referencia(const char* Campo);

private:
    bool CodigoSiguiente(QString& Codigo) const;
    QString FPalabra;
    // The code the form proposed, while the user keeps it: stored by another
    // workstation meanwhile, the save takes the next free one under the
    // table's turn instead of refusing it.
    QString FCodigoPropuesto;
    QString FCodigoTomado;   // the first proposal another workstation stored
};

// What the user is told when the proposed code went to another workstation
// (Palabra "cliente", "proveedor").
QString Terceros_TextoRenumerado(const QString& Palabra, const QString& Tomado, const QString& Dado);

// A control the user can write now (enabled, visible, editable).
bool Terceros_Escribible(QWidget* control);

// The configuration record's value of a field (the twin, first record);
// Defecto when there is none.
QVariant Terceros_Configuracion(const QString& Campo, const QVariant& Defecto = QVariant());

} // namespace talvex
