/*
 * Describes countries and cost regroupings, two masters without a save button, and opens their
 * browse and form through the generic code. Their Clase value is what sets them apart:
 * mcl_SoloConsulta for countries, mcl_SoloMostrar for regroupings.
 */
#include "masters_business/Fichero_Paises.h"

#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"

namespace talvex {

const TMaestro& Maestro_Paises()
{
    static const TMaestro m = [] {
        TMaestro p = Maestro_Basico(Global::fm_Paises);
        p.Clase = mcl_SoloConsulta;
        p.CaptionFicha = QStringLiteral("Pais");
        // The three captions stand for showing, modifying and adding. They are all the same here,
        // so the form reads as showing in whatever mode it is opened.
        p.CaptionsFicha = {QStringLiteral("Mostrando pais"), QStringLiteral("Mostrando pais"),
                           QStringLiteral("Mostrando pais")};
        p.EtiquetaCodigo = "País";
        p.BotonGuardar = false;
        return p;
    }();
    return m;
}

const TMaestro& Maestro_Reagrupamientos()
{
    static const TMaestro m = [] {
        TMaestro r = Maestro_Basico(Global::fm_Reagrupamientos);
        r.Clase = mcl_SoloMostrar;
        // Hides the show button of regroupings; AbrirCodigo below still reaches a record by its
        // code.
        r.BotonMostrar = false;
        r.CaptionFicha = QStringLiteral("Reagrupamiento");
        r.CaptionsFicha = {QStringLiteral("Mostrando reagrupamiento"), QStringLiteral("Mostrando reagrupamiento"),
                           QStringLiteral("Mostrando reagrupamiento")};
        r.EtiquetaCodigo = "Reagrupamiento";
        r.BotonGuardar = false;
        return r;
    }();
    return m;
}

namespace Fichero_Paises {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Paises(), Modo);
}
} // namespace Fichero_Paises

namespace Fichero_Paises_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Paises(), Modo);
}
} // namespace Fichero_Paises_Edit

namespace Fichero_Reagrupamientos {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_Reagrupamientos(), Modo);
}
} // namespace Fichero_Reagrupamientos

namespace Fichero_Reagrupamientos_Edit {
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_Reagrupamientos(), Modo);
}
// Opens the form on the regrouping with this code, where Abrir takes only a mode.
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Reagrupamientos(), Codigo);
}
} // namespace Fichero_Reagrupamientos_Edit

} // namespace talvex
