/*
 * Builds the list of other profiles whose coupling points match one point of the edited profile.
 * GetEncuentros refills it from the full set and keeps the view's pointer and the point's index.
 * AlternaCodigo and data() go back through those two to edit or read the point, so the view has to
 * stay alive while this model refers to it. The lines hold copies, but the highlighting is worked
 * out from the point on each data() call.
 */
#include "catalogue/perfiles/Datos_Perfil_Encuentros.h"

#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/general/General_Arrays.h"

#include <QColor>
#include <QFont>

namespace talvex {

using namespace Datos;

namespace {

// Does point P apply to the profile with that code and series?
bool aplicaA(const TDatos_Perfil_Puntos_Item& P, const QString& Perfil, const QString& Serie)
{
    // OtrosTodos outranks both lists; without it, one hit in either the series or the codes is
    // enough.
    return P.OtrosTodos || General::StrArray_Contains(P.OtrosSeries, Serie) ||
           General::StrArray_Contains(P.OtrosCodigos, Perfil);
}

} // namespace

void TDatos_Perfil_Encuentros::Clear()
{
    beginResetModel();
    FItems.clear();
    FListSelectedItem = -1;
    endResetModel();
}

bool TDatos_Perfil_Encuentros::AddItem(const TDatos_Perfil_Encuentros_Item& Item)
{
    // The row is appended, so first and last are both the count before the push_back, and the call
    // must come before it.
    beginInsertRows({}, ItemsCount(), ItemsCount());
    FItems.push_back(Item);
    endInsertRows();
    return true;
}

int TDatos_Perfil_Encuentros::IndexOfItem(const QString& Perfil, TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion) const
{
    const QString p = DatosPerfilComun::Recorta(Perfil), s = DatosPerfilComun::Recorta(Subutilizacion);
    for (int i = 0; i < ItemsCount(); ++i) {
        const auto& it = FItems[size_t(i)];
        if (it.Perfil == p && it.Utilizacion == Utilizacion && it.Subutilizacion == s)
            return i;
    }
    return -1;
}

void TDatos_Perfil_Encuentros::GetEncuentros(TDatos_Perfil_Puntos* Vista, int NumItem,
                                              const TDatos_Perfiles_Puntos& Fullset)
{
    beginResetModel();
    FItems.clear();
    FListSelectedItem = -1;
    const TDatos_Perfil_Puntos_Item* punto = Vista ? Vista->Items(NumItem) : nullptr;
    if (punto) {
        FPuntosSubset = Vista;
        FPuntosSubsetItem = NumItem;
    }
    // Only coupling points have counterparts. For another case the list ends up empty, although
    // the reference above has already moved to the new point.
    if (punto && punto->Caso == dptcAcoplaPerfil) {
        const QString serie = Global::Perfil_Serie(Vista->Perfil());
        for (int i = 0; i < Fullset.ItemsCount(); ++i) {
            const auto& q = *Fullset.Items(i);
            // The match has to hold both ways: q has the use that punto asks for, and punto the
            // use that q asks for. A sub-use is compared only where the asking side sets its flag,
            // so a point asking for a use alone accepts it with whatever sub-use it has.
            if (q.Caso != dptcAcoplaPerfil || q.Utilizacion != punto->OtroUtilizacion ||
                (punto->OtroSubutilizacionSi && q.Subutilizacion != punto->OtroSubutilizacionCual) ||
                q.OtroUtilizacion != punto->Utilizacion ||
                (q.OtroSubutilizacionSi && q.OtroSubutilizacionCual != punto->Subutilizacion))
                continue;
            // Several points of one other profile and use give one line.
            if (IndexOfItem(q.Perfil, q.Utilizacion, q.Subutilizacion) >= 0)
                continue;
            // Both points must accept the other's profile. A point refused here leaves no line
            // behind, so a later point of the same profile and use can still supply one.
            if (!aplicaA(*punto, q.Perfil, Global::Perfil_Serie(q.Perfil)) || !aplicaA(q, Vista->Perfil(), serie))
                continue;
            FItems.push_back({q.Perfil, q.Utilizacion, q.Subutilizacion, q.X, q.Y, q.GirarOtro,
                              Global::Perfil_DibAncho(q.Perfil), Global::Perfil_DibAlto(q.Perfil),
                              Global::Perfil_UtilizacionGiro(q.Perfil, q.Utilizacion, q.Subutilizacion)});
        }
    }
    endResetModel();
    // Selection waits for endResetModel, so that the callback and the signal find the new rows in
    // place.
    SetListSelectedItem(ItemsCount() > 0 ? 0 : -1);
    emit SeleccionPedida(FListSelectedItem);
}

void TDatos_Perfil_Encuentros::SetListSelectedItem(int Fila)
{
    FListSelectedItem = Fila >= 0 && Fila < ItemsCount() ? Fila : -1;
    if (ListOnChangeSel)
        ListOnChangeSel(FListSelectedItem);
}

bool TDatos_Perfil_Encuentros::AlternaCodigo(bool SoloLectura)
{
    if (!FPuntosSubset || SoloLectura)
        return false;
    auto* punto = FPuntosSubset->ItemParaEditar(FPuntosSubsetItem);
    const auto* linea = Items(FListSelectedItem);
    // The key counts as handled even when there is no line or point to change.
    if (!punto || !linea)
        return true;
    if (General::StrArray_Contains(punto->OtrosCodigos, linea->Perfil))
        General::StrArray_Delete(punto->OtrosCodigos, linea->Perfil);
    else
        General::StrArray_Add(punto->OtrosCodigos, linea->Perfil);
    if (AlCambiarPunto)
        AlCambiarPunto(FPuntosSubsetItem);
    // The whole list is refreshed because adding the first code or removing the last one can
    // switch the highlighting of the other rows too.
    emit dataChanged(index(0), index(ItemsCount() - 1));
    return true;
}

QVariant TDatos_Perfil_Encuentros::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which Items() returns null.
    const auto* it = Items(index.row());
    if (!index.isValid() || !it)
        return {};
    const auto* punto = FPuntosSubset ? FPuntosSubset->Items(FPuntosSubsetItem) : nullptr;
    // With "all" and a list of codes as well, the list shows which are named.
    const bool resalta = punto && punto->OtrosTodos && !punto->OtrosCodigos.isEmpty();
    const bool nombrado = resalta && General::StrArray_Contains(punto->OtrosCodigos, it->Perfil);
    const bool sel = index.row() == FListSelectedItem;
    switch (role) {
    case Qt::DisplayRole:
        return it->Subutilizacion.isEmpty() ? it->Perfil : it->Perfil + QStringLiteral(" (") + it->Subutilizacion + QLatin1Char(')');
    case Qt::ForegroundRole:
        // A named line is also a highlighted one, so this test has to come before the red one.
        if (nombrado)
            return sel ? QColor(170, 255, 170) : QColor(0, 128, 0);
        if (resalta)
            return sel ? QColor(255, 183, 183) : QColor(255, 0, 0);
        return sel ? QColor(Qt::white) : QColor(Qt::black);
    case Qt::FontRole: {
        QFont f;
        f.setBold(nombrado);
        return f;
    }
    default:
        return {};
    }
}

} // namespace talvex
