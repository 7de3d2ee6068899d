#pragma once
// The points of other profiles that couple with one point of the profile
// being edited (the matching points), as the list the profile editor shows:
// one line per other profile, use and sub-use. Space on a line adds that
// profile's code to the point's codes, or takes it out.
#include "foundation/enums/Enums_Profiles.h"

#include <QAbstractListModel>

#include <functional>
#include <vector>

namespace talvex {

class TDatos_Perfil_Puntos;
class TDatos_Perfiles_Puntos;

struct TDatos_Perfil_Encuentros_Item {
    QString Perfil;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    double X = 0;
    double Y = 0;
    Datos::TDatosPerfil_Giro GirarOtro = Datos::dpgUnknow;
    double W = 0;
    double H = 0;
    Datos::TDatosPerfil_Giro Giro = Datos::dpgUnknow;
};
using PDatos_Perfil_Encuentros_Item = const TDatos_Perfil_Encuentros_Item*;

class TDatos_Perfil_Encuentros : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Clear();
    int ItemsCount() const { return int(FItems.size()); }
    PDatos_Perfil_Encuentros_Item Items(int I) const { return I >= 0 && I < ItemsCount() ? &FItems[size_t(I)] : nullptr; }
    PDatos_Perfil_Encuentros_Item GetItem(int I) const { return Items(I); }
    bool AddItem(const TDatos_Perfil_Encuentros_Item& Item);
    int IndexOfItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                    const QString& Subutilizacion) const;

    // The matching points of point NumItem of Vista among the points of
    // Fullset, each other profile, use and sub-use once. A point that does
    // not exist empties the list and keeps the point it was found for.
    void GetEncuentros(TDatos_Perfil_Puntos* Vista, int NumItem, const TDatos_Perfiles_Puntos& Fullset);

    const TDatos_Perfil_Puntos* PuntosSubset() const { return FPuntosSubset; }
    int PuntosSubsetItem() const { return FPuntosSubsetItem; }
    int ListSelectedItem() const { return FListSelectedItem; }
    // Selection handling for a line (-1: none).
    void SetListSelectedItem(int Fila);
    std::function<void(int NumItem)> ListOnChangeSel;
    // Called with the point's index after a space changed its codes.
    std::function<void(int NumItem)> AlCambiarPunto;
    // Space on the selected line; false when the key does nothing here.
    bool AlternaCodigo(bool SoloLectura);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ItemsCount(); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // The list selected this line after a refill (-1: none).
    void SeleccionPedida(int Fila);

private:
    std::vector<TDatos_Perfil_Encuentros_Item> FItems;
    TDatos_Perfil_Puntos* FPuntosSubset = nullptr;
    int FPuntosSubsetItem = -1;
    int FListSelectedItem = -1;
};

} // namespace talvex
