#pragma once
// The related-profile rule tree of the profile editor: one node per use and
// sub-use, one per rule, drawn in ten columns.
#include "catalogue/perfiles/Datos_Perfil_Arbol.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"

namespace talvex {

class TDatos_Perfil_Perfiles_Arbol : public TArbolPerfil<TDatos_Perfil_Perfiles> {
public:
    explicit TDatos_Perfil_Perfiles_Arbol(TDatos_Perfil_Perfiles* Vista, QObject* Parent = nullptr);

protected:
    QStringList Columnas(const Item& It) const override;
    int AnchoW(int Columna) const override;
    int Imagen(const Nodo& N) const override;
    int ComparaNivel(int Nivel, const Item& A, const Item& B) const override;
    Item Defectos() const override;
    bool MismaClaveDeEdicion(const Item& A, const Item& B) const override;
    int Anade(Item& It, bool DesdeEdicion) override;
    bool ReemplazaEnSitio(int NumItem, const Item& It) override;
    bool Borra(const Item& It) override;
    int IndiceEnVista(const Item& It) const override;
};

} // namespace talvex
