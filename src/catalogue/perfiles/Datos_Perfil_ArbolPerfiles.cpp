/*
 * Adapts the common two-level tree to the rules that tie an associated profile to a use and
 * sub-use. The base drives adding, editing and deleting; these overrides supply the texts, the
 * order and the defaults, and pass changes to the view, which decides the index of each stored
 * rule.
 */
#include "catalogue/perfiles/Datos_Perfil_ArbolPerfiles.h"

namespace talvex {

using namespace Datos;
using DatosPerfilComun::ComparaGrupo;
using DatosPerfilComun::Recorta;

TDatos_Perfil_Perfiles_Arbol::TDatos_Perfil_Perfiles_Arbol(TDatos_Perfil_Perfiles* Vista, QObject* Parent)
    : TArbolPerfil(Vista, 2, kPerfilPerfil_Textos, Parent)
{
    Vincula();
}

QStringList TDatos_Perfil_Perfiles_Arbol::Columnas(const Item& It) const { return PerfilPerfil_Textos(It); }

int TDatos_Perfil_Perfiles_Arbol::AnchoW(int Columna) const
{
    static constexpr int kAnchos[3] = {10, 15, 6};
    return Columna < 3 ? kAnchos[Columna] : 17;
}

int TDatos_Perfil_Perfiles_Arbol::Imagen(const Nodo& N) const { return N.Nivel == 0 ? N.Info.Utilizacion + 1 : 18; }

int TDatos_Perfil_Perfiles_Arbol::ComparaNivel(int Nivel, const Item& A, const Item& B) const
{
    return Nivel == 0 ? ComparaGrupo(A, B) : ReglasPerfiles::Compara(A, B);
}

TDatos_Perfil_Perfiles_Arbol::Item TDatos_Perfil_Perfiles_Arbol::Defectos() const
{
    Item p;
    // With only a group selected the base replaces Utilizacion, but PerfilAsociadoUti stays at 1
    // until the edit callback changes it.
    p.Utilizacion = TDatosPerfil_Utilizacion(1);
    p.PerfilAsociadoUti = TDatosPerfil_Utilizacion(1);
    p.Linea = -1;
    p.CorteIzq = p.CorteDer = dppccIgual;
    p.SiEmparejado = dppseIndiferente;
    p.SiMecanismo = dppsmIndiferente;
    p.SiApertura = dppsaIndiferente;
    p.SiLado = dppslIndiferente;
    p.SiTipoCierre = dppstIndiferente;
    p.SiCalidad = dppsdIndiferente;
    p.SiCorte = dppscIndiferente;
    return p;
}

// Linea is not compared, so a changed number alone still edits the rule in place. With trimming, a
// code "A1" returned as "A1 " does too, instead of being added anew and the old rule deleted.
bool TDatos_Perfil_Perfiles_Arbol::MismaClaveDeEdicion(const Item& A, const Item& B) const
{
    // The codes as the view stores them (trimmed).
    return A.Utilizacion == B.Utilizacion && Recorta(A.Subutilizacion) == Recorta(B.Subutilizacion) &&
           Recorta(A.PerfilAsociadoCod) == Recorta(B.PerfilAsociadoCod) && A.PerfilAsociadoUti == B.PerfilAsociadoUti &&
           Recorta(A.PerfilAsociadoSub) == Recorta(B.PerfilAsociadoSub);
}

int TDatos_Perfil_Perfiles_Arbol::Anade(Item& It, bool)
{
    // This also runs for an edit that changes the key, so the old rule's number is not carried
    // over to the new key.
    It.Linea = -1;
    return FVista->UpdateItem(It);
}

bool TDatos_Perfil_Perfiles_Arbol::ReemplazaEnSitio(int NumItem, const Item& It)
{
    const Item* regla = FVista->Items(NumItem);
    if (!regla)
        return false;
    // The same key: the view's add replaces the nine conditions only.
    Item nuevo = It;
    // The stored number overrides whatever the callback returned, so the key still names this
    // rule.
    nuevo.Linea = regla->Linea;
    // A refusal or a different index counts as failure, and the base then leaves the node's copy
    // as it was.
    return FVista->UpdateItem(nuevo) == NumItem;
}

bool TDatos_Perfil_Perfiles_Arbol::Borra(const Item& It)
{
    return FVista->DeleteItem(It.Utilizacion, It.Subutilizacion, It.PerfilAsociadoCod, It.PerfilAsociadoUti,
                              It.PerfilAsociadoSub, It.Linea);
}

int TDatos_Perfil_Perfiles_Arbol::IndiceEnVista(const Item& It) const
{
    return FVista->IndexOfItem(It.Utilizacion, It.Subutilizacion, It.PerfilAsociadoCod, It.PerfilAsociadoUti,
                               It.PerfilAsociadoSub, It.Linea);
}

} // namespace talvex
