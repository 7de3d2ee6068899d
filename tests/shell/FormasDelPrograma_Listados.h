#pragma once
// The listings' filter forms, the print options of the supplier order and
// of the internal printouts, the print preview and its page setup, as the
// program opens them on the demo folder (FormasDelPrograma.h appends them to
// its table).
#include "FormasDelPrograma.h"

#include "report_ui/GlobalFastReport.h"

#include <QComboBox>

namespace formas {

// A listing's destination set to the screen, then "Imprimir": the preview.
inline void ImprimeEnPantalla(TForm& f)
{
    for (QComboBox* c : f.findChildren<QComboBox*>())
        if (c->objectName() == QLatin1String("EdDestino") || c->objectName() == QLatin1String("EdtDestino"))
            c->setCurrentIndex(GlobalFastReport::FR_Destino_Pantalla);
    Pulsa(f, "Button_Print");
}

// A printout's options, from the print dialog of the quote the journal's
// browse stands on: the printout chosen, then its "Opciones...".
inline FormFitCase OpcionesDeImpreso(const char* forma, const char* impreso)
{
    const QString sufijo = QLatin1Char('_') + QLatin1String(impreso);
    return {forma,
            Menu("Menu_Dia_Presupuestos"),
            {{QStringLiteral("DiarioPresupuestos_Form"), Boton("Button_UserF4")},
             {QStringLiteral("DiarioPresupuestos_Impreso_Form"),
              [sufijo](TForm& f) {
                  const QByteArray si = (QStringLiteral("EdSi") + sufijo).toLatin1();
                  if (auto* b = f.findChild<QAbstractButton*>(QLatin1String(si)); b && !b->isChecked())
                      Pulsa(f, si.constData());
                  Pulsa(f, (QStringLiteral("Button_Opciones") + sufijo).toLatin1().constData());
              }}},
            false,
            {},
            true};
}

inline const std::vector<FormFitCase>& FormasListados()
{
    static const std::vector<FormFitCase> formas = {
        // The listings of the masters not in the main table: their filters
        // go to the listing made at once.
        {"Listado_Fichero_Estructuras_Form", Menu("Menu_LisFic_Estructuras"), {}, false},
        {"Listado_Fichero_Perfiles_Form", Menu("Menu_LisFic_Perfiles"), {}, false},
        {"Listado_Fichero_Vidrios_Form", Menu("Menu_LisFic_Vidrios"), {}, false},
        {"Listado_Fichero_Paneles_Form", Menu("Menu_LisFic_Paneles"), {}, false},
        {"Listado_Fichero_Cajones_Form", Menu("Menu_LisFic_Cajones"), {}, false},
        {"Listado_Fichero_TablasJunquillos_Form", Menu("Menu_LisFic_TabJunquillos"), {}, false},
        {"Listado_Fichero_Conceptos_Form", Menu("Menu_LisFic_Conceptos"), {}, false},
        {"Listado_Fichero_Subutilizaciones_Form", Menu("Menu_LisFic_Subutilizaciones"), {}, false},
        {"Listado_Fichero_Reagrupamientos_Form", Menu("Menu_LisFic_Reagrupamientos"), {}, false},
        {"Listado_Fichero_Series_Form", Menu("Menu_LisFic_Series"), {}, false},
        {"Listado_Fichero_Acabados_Form", Menu("Menu_LisFic_Acabados"), {}, false},
        {"Listado_Fichero_Proveedores_Form", Menu("Menu_LisFic_Proveedores"), {}, false},
        {"Listado_Fichero_Operarios_Form", Menu("Menu_LisFic_Operarios"), {}, false},
        {"Listado_Fichero_FormasPago_Form", Menu("Menu_LisFic_FormasPago"), {}, false},
        {"Listado_Fichero_TiposIva_Form", Menu("Menu_LisFic_TiposIVA"), {}, false},
        {"Listado_Fichero_Usuarios_Form", Menu("Menu_LisFic_Usuarios"), {}, false},
        // The other journals' listings: the quotes' form on each journal.
        {"Listado_Diario_Presupuestos_Form", Menu("Menu_LisDia_Pedidos"), {}, false},
        {"Listado_Diario_Presupuestos_Form", Menu("Menu_LisDia_Albaranes"), {}, false},
        {"Listado_Diario_Presupuestos_Form", Menu("Menu_LisDia_Facturas"), {}, false},
        // The print options of the supplier order and of the internal
        // printouts, from a quote's print dialog.
        OpcionesDeImpreso("DiarioPresupuestos_Impreso_PedidoProveedor_Form", "PedidoProveedor"),
        OpcionesDeImpreso("DiarioPresupuestos_Impreso_CostesReagrupa_Form", "CostesReagrupa"),
        OpcionesDeImpreso("DiarioPresupuestos_Impreso_CostesElemento_Form", "CostesElemento"),
        OpcionesDeImpreso("DiarioPresupuestos_Impreso_Despiece_Form", "Despiece"),
        // The preview of a listing, and its page setup.
        {"ReportPreview_Form",
         Menu("Menu_LisFic_Series"),
         {{QStringLiteral("Listado_Fichero_Series_Form"), ImprimeEnPantalla}},
         false},
        {"ReportPageSetup_Form",
         Menu("Menu_LisFic_Series"),
         {{QStringLiteral("Listado_Fichero_Series_Form"), ImprimeEnPantalla},
          {QStringLiteral("ReportPreview_Form"), Boton("BtnPrepararPagina")}},
         false,
         {},
         true},
    };
    return formas;
}

} // namespace formas
