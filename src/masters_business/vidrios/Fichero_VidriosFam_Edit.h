#pragma once
// The record form of a glass family ("Familia de vidrios"): for each value
// and step table a check box (_Has) saying whether its glasses inherit it,
// the value shown only while it is ticked.  Save clears what is not
// inherited, stamps and writes the family, then passes its values to every
// glass of the family, all in one undo scope.
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"

#include <QHash>

namespace talvex {

class TMyCheckBox;

class TFichero_VidriosFam_Edit_Form : public TVidrios_Edit_Form {
    Q_OBJECT
public:
    explicit TFichero_VidriosFam_Edit_Form(QWidget* parent = nullptr);
    ~TFichero_VidriosFam_Edit_Form() override;

    void Form_OnCreate() override;
    void ActualizaControles() override;

    std::unique_ptr<TDatos_VidrioFam> FDatos;
    // The _Has check boxes by objectName (EdProveedor_Has …, EdCoste_Tramos_M2_M2_Has …).
    QHash<QString, TMyCheckBox*> FHas;

protected:
    void Carga() override;
    QVariant LeeValor(TVidrios_Valor Valor) const override;
    void EscribeValor(TVidrios_Valor Valor, const QVariant& Dato) override;
    QWidget* CreaEtiqueta(QWidget* Parent, const TVidrios_ValorDef& Def) override;
    QWidget* CreaEtiquetaTramo(QWidget* Parent, const TVidrios_TablaDef& Def) override;
    bool Visible(TVidrios_Valor Valor) const override;
    bool TramoVisible(TDatos_Vidrio_Tramo Tabla) const override;
    bool SaleDePropio(QWidget* Sender) override;
    std::vector<QWidget*> Orden() const override;
    void Guarda() override;
    bool AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item) override;

private:
    TMyCheckBox* creaHas(QWidget* Parent, const char* Nombre, const char* Etiqueta);
    TMyCheckBox* has(const char* Nombre) const;
};

namespace Fichero_VidriosFam_Edit {
// As the glass's, over VIDRIOSFAM.
bool Abrir(General::TRecordEditMode Modo);
bool AbrirCodigo(const QString& Codigo);
} // namespace Fichero_VidriosFam_Edit

} // namespace talvex
