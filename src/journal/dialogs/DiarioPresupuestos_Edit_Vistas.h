#pragma once
// The offer and optimised-bar views of the document editor's offers and
// optimisation pages: read-only windows over one accessory pack offer (with
// the saving it brings) and one optimised bar (with its waste and drawing).
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Types.h"

#include <QImage>
#include <QString>

class QGridLayout;
class QLabel;

namespace talvex {
class TDatos_Ofertas;
class TDatos_Optimizacion;
struct TDatos_Optimizacion_Barra;
class TMyButton;

struct TDiarioPresupuestos_Edit_EditOferta_Parametros {
    QString PackCodigo;
    int PackUnidades = 0;
    double PackCosteUd = 0;
    QString PackAcabado, PackProveedor, PackReagrupamiento, ComponenteCodigo;
    int ComponenteUnidades = 0;
    double ComponenteCosteUd = 0;
    QString Ahorro;
};

struct TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros {
    QString Perfil, Acabado, Subacabado;
    int MedidaBarra = 0, MedidaDespunte = 0, MedidaDescabezado = 0, MedidaSierra = 0, Unidades = 0;
    double PtjDespunte = 0;
    QImage Cortes;
};

// A read-only window of labelled panels and one exit button.
class TDiarioPresupuestos_Edit_Vista_Form : public TForm {
    Q_OBJECT
public:
    explicit TDiarioPresupuestos_Edit_Vista_Form(const QString& Nombre, QWidget* parent = nullptr);
    void Form_OnShow() override;
    // A row: caption, value panel (named Nombre) and, when given, a name.
    QLabel* Fila(const char* Nombre, const QString& Titulo, const QString& Valor, const QString& NombreLargo = {});

    QGridLayout* Rejilla = nullptr;
    QLabel* ImgCortes = nullptr;
    TMyButton* Button_Exit = nullptr;
};

namespace DiarioPresupuestos_Edit_EditOferta {
// The values shown: the prices with the offers' profit when included.
TDiarioPresupuestos_Edit_EditOferta_Parametros Valores(const TDatos_Ofertas& Ofertas, int Item);
// "Importe/ud." with profit, "Coste/ud." without.
QString EtiquetaPrecio(bool IncluirBeneficio);
// Only rem_Show opens the window; nothing is edited, so the result is False.
bool Abrir(TDatos_Ofertas* Ofertas, General::TRecordEditMode Mode, int& Item);
} // namespace DiarioPresupuestos_Edit_EditOferta

namespace DiarioPresupuestos_Edit_EditOptimizacionBarra {
// The measures of a bar (no drawing).
TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros Medidas(const TDatos_Optimizacion_Barra& Barra);
TDiarioPresupuestos_Edit_EditOptimizacionBarra_Parametros Valores(const TDatos_Optimizacion& Optimizacion, int Item);
// False at once without the bar; otherwise shown (and False: only "Salir").
bool Abrir(const TDatos_Optimizacion* Optimizacion, int Item);
} // namespace DiarioPresupuestos_Edit_EditOptimizacionBarra

} // namespace talvex
