#pragma once
// The junction-point tree of the profile editor: use and sub-use, case,
// point; points are marked by case group and can be added at coordinates
// clicked on the profile's drawing.
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"

namespace talvex {

class TDatos_Perfil_Encuentros;
class TDatos_Perfiles_Puntos;

class TDatos_Perfil_Puntos_Arbol : public TArbolPerfil<TDatos_Perfil_Puntos> {
public:
    explicit TDatos_Perfil_Puntos_Arbol(TDatos_Perfil_Puntos* Vista, QObject* Parent = nullptr);

    using TArbolPerfil::DoOperationAdd;
    // With XYForzados the new point's X and Y are the given ones.
    void DoOperationAdd(bool XYForzados, double XForzado, double YForzado);
    // Toggles the selected point's mark and gives its whole case group the new value.
    void DoOperationMark() override;
    bool Marca() const override { return true; }

    // Fills Encuentros with the points of other profiles (of Fullset, by
    // default the all-profiles set) that couple with point NumItem.
    void GetEncuentros(int NumItem, TDatos_Perfil_Encuentros* Encuentros,
                       const TDatos_Perfiles_Puntos* Fullset = nullptr);
    // The point's node copy follows its item after a change outside the tree.
    void RefrescaPunto(int NumItem);

protected:
    QStringList Columnas(const Item& It) const override;
    int AnchoW(int Columna) const override;
    QString TextoNodo(const Nodo& N) const override;
    int Imagen(const Nodo& N) const override;
    QColor ColorTexto(const Nodo& N, int Columna, bool Seleccionado) const override;
    int ComparaNivel(int Nivel, const Item& A, const Item& B) const override;
    Item Defectos() const override;
    void DeNodoIntermedio(Item& It, const Nodo& N) const override { It.Caso = N.Info.Caso; }
    void Prepara(Item& It) const override;
    bool MismaClaveDeEdicion(const Item& A, const Item& B) const override;
    int Anade(Item& It, bool DesdeEdicion) override;
    bool ReemplazaEnSitio(int NumItem, const Item& It) override;
    bool Borra(const Item& It) override;
    int IndiceEnVista(const Item& It) const override;
};

} // namespace talvex
