#pragma once
// The uses of one profile (TFichero_PerfilYSusUtilizaciones_Form): its uses
// and sub-uses, only those of one use and of the openings and sides asked
// for, one chosen.
#include "foundation/enums/Enums_Profiles.h"
#include "masters_profiles/Fichero_ConsultaUtilizaciones.h"
#include "masters_profiles/Utilizaciones_Consultas.h"

#include <vector>

namespace talvex {

class TFichero_PerfilYSusUtilizaciones_Form : public TFichero_ConsultaUtilizaciones_Form {
    Q_OBJECT
public:
    explicit TFichero_PerfilYSusUtilizaciones_Form(QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Grid_OnCellGet(int Linea, int Columna, QString& Texto) const;
    void Grid_OnCellDraw(int Linea, int Columna, const QString& Texto, bool Seleccionada, QPainter& Canvas,
                         const QRect& Rect, Qt::Alignment Alineacion, bool& Dibujada);
    int Filas() const override { return int(FDatos.size()); }
    const std::vector<TFichero_PerfilYSusUtilizaciones_Dato>& Datos() const { return FDatos; }

    QString FSoloPerfil;
    Datos::TDatosPerfil_Utilizacion FSoloUtilizacion = Datos::dpuUnknow;
    Datos::TDatosPerfil_Utilizacion_SiAperturas FSoloSiAperturas;
    Datos::TDatosPerfil_Utilizacion_SiLados FSoloSiLados;

private:
    void Llena();
    std::vector<TFichero_PerfilYSusUtilizaciones_Dato> FDatos;
};

namespace Fichero_PerfilYSusUtilizaciones {
// The uses of Perfil; True when the user chose one, then in Utilizacion and
// Subutilizacion (both cleared first).  The start-up guard and right 41,
// asked silently.
bool Abrir(const QString& Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
           const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
           const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, Datos::TDatosPerfil_Utilizacion& Utilizacion,
           QString& Subutilizacion);
} // namespace Fichero_PerfilYSusUtilizaciones

} // namespace talvex
