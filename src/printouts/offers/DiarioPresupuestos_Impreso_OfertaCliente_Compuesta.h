#pragma once
// What the summary and extended layouts share: eight fields a row, the line
// as one composed text (the summary with its glass, the extended with its
// components) and its discount text, in a box beside the structure's
// picture.
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Textos.h"

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente {

class TOfertaClienteCompuesta_Form : public TOfertaCliente_Form {
public:
    TOfertaClienteCompuesta_Form(const QString& NombreInforme, int Conjunto,
                                 DiarioPresupuestos_Impreso_OfertaCliente_Textos::TFormato Formato);
    ~TOfertaClienteCompuesta_Form() override;

protected:
    QStringList DefinicionLineas() const override;
    void FilaLinea(const TLinea& L, const TDatos_DiarioCostesEImportesLinea& D, db::TField* Estructura) override;
    void FilaSintetica(const TFilaSintetica& F) override;
    void Disenya() override;
    // The structure picture's INI size.
    virtual void TamanyoImagen(int& Ancho, int& Alto) const = 0;

private:
    DiarioPresupuestos_Impreso_OfertaCliente_Textos::TFormato FFormato;
    DiarioPresupuestos_Impreso_OfertaCliente_Textos::TEtiquetas FEtiquetas;
};

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente
