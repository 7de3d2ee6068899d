/*
 * Adapts the common two-level tree to accessory rules: what a node shows, how nodes are ordered,
 * what a new rule starts with and how changes reach the view. The base runs the commands and calls
 * these overrides. An accepted edit passes through Prepara, then either replaces the line in place
 * or, when MismaClaveDeEdicion is false, is added as a new line before the old one is deleted.
 */
#include "catalogue/perfiles/Datos_Perfil_ArbolAccesorios.h"

namespace talvex {

using namespace Datos;
using DatosPerfilComun::ComparaGrupo;

TDatos_Perfil_Accesorios_Arbol::TDatos_Perfil_Accesorios_Arbol(TDatos_Perfil_Accesorios* Vista, QObject* Parent)
    : TArbolPerfil(Vista, 2, Datos_Perfil_Accesorios::kColumnas, Parent)
{
    // Building the nodes calls the virtual ComparaNivel, which is pure in the base, so it has to
    // wait for this constructor's body.
    Vincula();
}

QStringList TDatos_Perfil_Accesorios_Arbol::Columnas(const Item& It) const
{
    return Datos_Perfil_Accesorios::ColumnasTexto(It);
}

int TDatos_Perfil_Accesorios_Arbol::AnchoW(int Columna) const
{
    static constexpr int kAnchos[3] = {20, 8, 8};
    return Columna < 3 ? kAnchos[Columna] : 12;
}

int TDatos_Perfil_Accesorios_Arbol::Imagen(const Nodo& N) const
{
    // A group's image follows its use: value 3 gives image 4.
    if (N.Nivel == 0)
        return N.Info.Utilizacion + 1;
    return N.Info.Tipo == dpatUnknow || N.Info.Tipo == dpatVarios ? 17 : 18;
}

int TDatos_Perfil_Accesorios_Arbol::ComparaNivel(int Nivel, const Item& A, const Item& B) const
{
    return Nivel == 0 ? ComparaGrupo(A, B) : ReglasAccesorios::Compara(A, B);
}

TDatos_Perfil_Accesorios_Arbol::Item TDatos_Perfil_Accesorios_Arbol::Defectos() const
{
    // These values count only when no line is selected, since a selected line replaces the whole
    // record. Even then the use comes from the selected group or, failing that, the profile's
    // first use if it has one.
    Item p;
    p.Utilizacion = dpuPriPrecerco;
    p.Tipo = dpatVarios;
    p.Linea = -1;
    p.SiEmparejado = dpaseIndiferente;
    p.SiMecanismo = dpasmIndiferente;
    p.SiCanal16 = dpascIndiferente;
    p.SiApertura = dpasaIndiferente;
    p.SiLado = dpaslIndiferente;
    p.SiXUnidades = dpasxIndiferente;
    p.SiTipoCierre = dpastIndiferente;
    p.SiSellado = dpassIndiferente;
    p.SiJuntaCentral = dpasjIndiferente;
    p.SiCalidad = dpasdIndiferente;
    p.SiMicroventilacion = dpasvIndiferente;
    return p;
}

void TDatos_Perfil_Accesorios_Arbol::Prepara(Item& It) const { ReglasAccesorios::Normaliza(It); }

bool TDatos_Perfil_Accesorios_Arbol::MismaClaveDeEdicion(const Item& A, const Item& B) const
{
    return ReglasAccesorios::MismoGrupo(A, B);
}

int TDatos_Perfil_Accesorios_Arbol::Anade(Item& It, bool)
{
    // A new line always takes the next free number of its group.
    It.Linea = -1;
    return FVista->UpdateItem(It);
}

bool TDatos_Perfil_Accesorios_Arbol::ReemplazaEnSitio(int NumItem, const Item& It)
{
    Item* linea = FVista->ItemParaEditar(NumItem);
    if (!linea)
        return false;
    // Changing a copy leaves the stored line intact when validation refuses it. The fields
    // IndexOfItem searches by are not taken from It, so the node still finds its line afterwards.
    Item nuevo = *linea;
    nuevo.Unidades = It.Unidades;
    nuevo.Factor = It.Factor;
    nuevo.UnidadesMinimas = It.UnidadesMinimas;
    nuevo.SiMedidaDe = It.SiMedidaDe;
    nuevo.SiMedidaA = It.SiMedidaA;
    nuevo.SiEmparejado = It.SiEmparejado;
    nuevo.SiMecanismo = It.SiMecanismo;
    nuevo.SiCanal16 = It.SiCanal16;
    nuevo.SiApertura = It.SiApertura;
    nuevo.SiLado = It.SiLado;
    nuevo.SiXUnidades = It.SiXUnidades;
    nuevo.SiTipoCierre = It.SiTipoCierre;
    nuevo.SiSellado = It.SiSellado;
    nuevo.SiJuntaCentral = It.SiJuntaCentral;
    nuevo.SiCalidad = It.SiCalidad;
    nuevo.SiMicroventilacion = It.SiMicroventilacion;
    // The view stores only what its add accepts, so the save cannot refuse it.
    if (!ReglasAccesorios::Valido(nuevo))
        return false;
    *linea = nuevo;
    return true;
}

bool TDatos_Perfil_Accesorios_Arbol::Borra(const Item& It)
{
    return FVista->DeleteItem(It.Utilizacion, It.Subutilizacion, It.Tipo, It.TipoExtendido, It.Accesorio, It.Linea);
}

int TDatos_Perfil_Accesorios_Arbol::IndiceEnVista(const Item& It) const
{
    return FVista->IndexOfItem(It.Utilizacion, It.Subutilizacion, It.Tipo, It.TipoExtendido, It.Accesorio, It.Linea);
}

} // namespace talvex
