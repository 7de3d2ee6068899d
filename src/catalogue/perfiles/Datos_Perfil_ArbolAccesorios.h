#pragma once
// The accessory-rule tree of the profile editor: one node per use and
// sub-use, one per rule line, drawn in fifteen columns.
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"

namespace talvex {

class TDatos_Perfil_Accesorios_Arbol : public TArbolPerfil<TDatos_Perfil_Accesorios> {
public:
    explicit TDatos_Perfil_Accesorios_Arbol(TDatos_Perfil_Accesorios* Vista, QObject* Parent = nullptr);

protected:
    QStringList Columnas(const Item& It) const override;
    int AnchoW(int Columna) const override;
    int Imagen(const Nodo& N) const override;
    int ComparaNivel(int Nivel, const Item& A, const Item& B) const override;
    Item Defectos() const override;
    void Prepara(Item& It) const override;
    bool MismaClaveDeEdicion(const Item& A, const Item& B) const override;
    int Anade(Item& It, bool DesdeEdicion) override;
    bool ReemplazaEnSitio(int NumItem, const Item& It) override;
    bool Borra(const Item& It) override;
    int IndiceEnVista(const Item& It) const override;
};

} // namespace talvex
