/*
 * Presents the points of one profile view as a tree of group, case and point, and turns the tree's
 * edits into changes of that view. ComparaNivel defines the node levels and their order, and the
 * column, image and colour overrides draw them. Adding, replacing and deleting act on FVista,
 * whose items are the real data. Nodes carry copies of those items, so a change made straight in
 * the view needs RefrescaPunto afterwards, as the marking loop and the callback set in
 * GetEncuentros do.
 */
#include "catalogue/perfiles/Datos_Perfil_ArbolPuntos.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_Encuentros.h"

namespace talvex {

using namespace Datos;
using DatosPerfilComun::Compara3;
using DatosPerfilComun::ComparaGrupo;

namespace {

// The drawn columns: other use, restrictions (after a blank), coordinates,
// others; the mark is shown by the colour of the first.
QStringList columnasPunto(const TDatos_Perfil_Puntos_Item& It)
{
    QStringList t = PerfilPunto_Textos(It);
    if (!t[1].isEmpty())
        t[1].prepend(QLatin1Char(' '));
    // The last text is dropped, which leaves the four columns that the constructor declares and
    // AnchoW sizes.
    t.removeLast();
    return t;
}

// Compares the same six fields that DoOperationMark gives to IndexOfFirstItem, so the search and
// the loop's end agree on what a group is.
bool mismoGrupoDeCaso(const TDatos_Perfil_Puntos_Item& A, const TDatos_Perfil_Puntos_Item& B)
{
    return A.Utilizacion == B.Utilizacion && A.Subutilizacion == B.Subutilizacion && A.Caso == B.Caso &&
           A.OtroUtilizacion == B.OtroUtilizacion && A.OtroSubutilizacionSi == B.OtroSubutilizacionSi &&
           A.OtroSubutilizacionCual == B.OtroSubutilizacionCual;
}

} // namespace

TDatos_Perfil_Puntos_Arbol::TDatos_Perfil_Puntos_Arbol(TDatos_Perfil_Puntos* Vista, QObject* Parent)
    : TArbolPerfil(Vista, 3, 4, Parent)
{
    // Called from this body because a virtual call made during the base constructor would not
    // reach the overrides of this class.
    Vincula();
}

QStringList TDatos_Perfil_Puntos_Arbol::Columnas(const Item& It) const { return columnasPunto(It); }

int TDatos_Perfil_Puntos_Arbol::AnchoW(int Columna) const
{
    // The first two share 16 w: the other use takes what it needs.
    static constexpr int kAnchos[4] = {10, 6, 8, 70};
    // Columna is not checked: it must be 0 to 3.
    return kAnchos[Columna];
}

QString TDatos_Perfil_Puntos_Arbol::TextoNodo(const Nodo& N) const
{
    if (N.Nivel == 1)
        return DatosPerfilPunto_Caso_Texto(N.Info.Caso, 0);
    return TArbolPerfil::TextoNodo(N);
}

int TDatos_Perfil_Puntos_Arbol::Imagen(const Nodo& N) const
{
    switch (N.Nivel) {
    case 0:
        return N.Info.Utilizacion + 1;
    case 1:
        return N.Info.Caso + 16;
    default:
        return N.Info.OtroUtilizacion + 1;
    }
}

QColor TDatos_Perfil_Puntos_Arbol::ColorTexto(const Nodo& N, int Columna, bool Sel) const
{
    // Only point nodes have colours of their own; whatever matches no case here, such as an
    // unmarked first column, takes the base colour.
    if (N.Nivel == 2) {
        const QStringList t = columnasPunto(N.Info);
        if (Columna == 0 && N.Info.Marked)
            return Sel ? QColor(255, 0, 255) : QColor(128, 0, 128);
        if (Columna == 1)
            return Sel ? QColor(0, 255, 0) : QColor(0, 128, 0);
        if (Columna == 2 && t[2].contains(QLatin1Char('?')))
            return Sel ? QColor(189, 189, 255) : QColor(0, 0, 255);
        if (Columna == 3 && t[3].contains(QLatin1Char('?')))
            return Sel ? QColor(255, 159, 159) : QColor(255, 0, 0);
    }
    return TArbolPerfil::ColorTexto(N, Columna, Sel);
}

// Each level compares a longer prefix of the key: group, then case, then the full rule. A result
// of 0 means that both items belong under the same node at that level.
int TDatos_Perfil_Puntos_Arbol::ComparaNivel(int Nivel, const Item& A, const Item& B) const
{
    if (const int c = ComparaGrupo(A, B))
        return c;
    if (Nivel == 0)
        return 0;
    if (const int c = Compara3(A.Caso, B.Caso))
        return c;
    if (Nivel == 1)
        return 0;
    return ReglasPuntos::Compara(A, B);
}

TDatos_Perfil_Puntos_Arbol::Item TDatos_Perfil_Puntos_Arbol::Defectos() const
{
    Item p;
    p.Utilizacion = dpuPriPrecerco;
    p.Caso = dptcAcoplaPerfil;
    p.OtroUtilizacion = TDatosPerfil_Utilizacion(1);
    p.SiCorte = dptscIndiferente;
    p.SiLado = dptslIndiferente;
    p.Recomendado = dptrOk;
    p.GirarOtro = dpgNinguno;
    // Run last, so that the defaults leave here in the same normal form that Prepara gives an
    // edited point.
    ReglasPuntos::Normaliza(p);
    return p;
}

void TDatos_Perfil_Puntos_Arbol::Prepara(Item& It) const { ReglasPuntos::Normaliza(It); }

bool TDatos_Perfil_Puntos_Arbol::MismaClaveDeEdicion(const Item& A, const Item& B) const
{
    Item a = A, b = B;
    // The profile code is made equal first, so two points that differ only in it count as the same
    // key.
    a.Perfil = b.Perfil;
    return ReglasPuntos::Compara(a, b) == 0;
}

int TDatos_Perfil_Puntos_Arbol::Anade(Item& It, bool DesdeEdicion)
{
    const int num = IndiceEnVista(It);
    // The add command gives an existing point the chosen others; an edit that
    // moves a point onto another merges them (the view's add).
    if (num >= 0 && !DesdeEdicion)
        return ReemplazaEnSitio(num, It) ? num : -1;
    if (!FVista->UpdateItem(It))
        return -1;
    // Looked up again because num was taken before UpdateItem changed the view.
    return IndiceEnVista(It);
}

bool TDatos_Perfil_Puntos_Arbol::ReemplazaEnSitio(int NumItem, const Item& It)
{
    Item* punto = FVista->ItemParaEditar(NumItem);
    if (!punto)
        return false;
    // Normalised on a copy, since It is const. Only the three lists of others are taken from it
    // and the mark is cleared; coordinates and restrictions of the existing point stay.
    Item nuevo = It;
    ReglasPuntos::Normaliza(nuevo);
    punto->OtrosTodos = nuevo.OtrosTodos;
    punto->OtrosSeries = nuevo.OtrosSeries;
    punto->OtrosCodigos = nuevo.OtrosCodigos;
    punto->Marked = false;
    return true;
}

bool TDatos_Perfil_Puntos_Arbol::Borra(const Item& It) { return FVista->DeleteItem(It); }

int TDatos_Perfil_Puntos_Arbol::IndiceEnVista(const Item& It) const { return FVista->IndexOfItem(It); }

void TDatos_Perfil_Puntos_Arbol::DoOperationAdd(bool XYForzados, double XForzado, double YForzado)
{
    if (!XYForzados) {
        DoOperationAdd();
        return;
    }
    // The function given to Anadir overwrites only X and Y of the new point.
    Anadir([&](Item& p) {
        p.X = XForzado;
        p.Y = YForzado;
    });
}

void TDatos_Perfil_Puntos_Arbol::RefrescaPunto(int NumItem)
{
    const Item* it = FVista->Items(NumItem);
    // Level 2 is the point level, the only one whose nodes stand for a single item.
    auto* n = const_cast<Nodo*>(ItemToChild(NumItem, 2));
    if (!it || !n)
        return;
    n->Info = *it;
    const QModelIndex i = IndexOf(n);
    emit dataChanged(i, i.siblingAtColumn(FColumnas - 1));
}

void TDatos_Perfil_Puntos_Arbol::DoOperationMark()
{
    Item p;
    if (FReadOnly || !HojaSeleccionada(p))
        return;
    // The new value comes from the selected point alone: if points 4 to 6 form the group and 5 is
    // unmarked, all three end up marked, even if 6 already was.
    const bool nuevo = !p.Marked;
    const Nodo* seleccionado = FSel[2];
    const int desde = FVista->IndexOfFirstItem(p.Utilizacion, p.Subutilizacion, p.Caso, p.OtroUtilizacion,
                                               p.OtroSubutilizacionSi, p.OtroSubutilizacionCual);
    // Relies on a group's points being contiguous in the view; the loop ends at the first one
    // outside it, and does not run when desde is -1.
    for (int i = std::max(desde, 0); desde >= 0 && i < FVista->ItemsCount(); ++i) {
        Item* q = FVista->ItemParaEditar(i);
        if (!mismoGrupoDeCaso(*q, p))
            break;
        q->Marked = nuevo;
        RefrescaPunto(i);
    }
    SetSeleccion(IndexOf(seleccionado));
}

} // namespace talvex

namespace talvex {

void TDatos_Perfil_Puntos_Arbol::GetEncuentros(int NumItem, TDatos_Perfil_Encuentros* Encuentros,
                                                const TDatos_Perfiles_Puntos* Fullset)
{
    if (!Encuentros)
        return;
    if (!Fullset)
        Fullset = Datos_Perfil::DatosPerfilesPuntos;
    // Static, so the reference handed on stays valid after this call when there is no set at all.
    static const TDatos_Perfiles_Puntos vacio;
    // Installed before the search, so changes reported during it already reach the nodes. It holds
    // a plain pointer to this tree and must not be called once the tree is gone.
    Encuentros->AlCambiarPunto = [this](int Num) { RefrescaPunto(Num); };
    Encuentros->GetEncuentros(FVista, NumItem, Fullset ? *Fullset : vacio);
}

} // namespace talvex
