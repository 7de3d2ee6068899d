#pragma once
// The profiles of one use (TFichero_PerfilesDeUtilizacion_Form): every
// available profile having the use where the openings and sides asked for
// allow it; the profiles of the series asked for in bold on green, the first
// of them chosen, and F3 to show that series alone or everything again; the
// remark and picture of the profile under the cursor.
#include "foundation/enums/Enums_Profiles.h"
#include "masters_profiles/Fichero_ConsultaUtilizaciones.h"
#include "masters_profiles/Utilizaciones_Consultas.h"

#include <vector>

namespace talvex {

class TImageExt;

class TFichero_PerfilesDeUtilizacion_Form : public TFichero_ConsultaUtilizaciones_Form {
    Q_OBJECT
public:
    explicit TFichero_PerfilesDeUtilizacion_Form(QWidget* parent = nullptr);

    void Form_OnCreate() override;
    void Form_OnShow() override;
    void Grid_OnCellGet(int Linea, int Columna, QString& Texto) const;
    void Grid_OnCellDraw(int Linea, int Columna, const QString& Texto, bool Seleccionada, QPainter& Canvas,
                         const QRect& Rect, Qt::Alignment Alineacion, bool& Dibujada);
    void Grid_OnOperation(int Operacion);
    void Grid_OnLineSelect(int Linea);
    int Filas() const override { return int(FDatos.size()); }
    const std::vector<TFichero_PerfilesDeUtilizacion_Dato>& Datos() const { return FDatos; }

    Datos::TDatosPerfil_Utilizacion FSoloUtilizacion = Datos::dpuUnknow;
    Datos::TDatosPerfil_Utilizacion_SiAperturas FSoloSiAperturas;
    Datos::TDatosPerfil_Utilizacion_SiLados FSoloSiLados;
    QString FSoloSerie;
    bool FFiltered = false;

    QToolButton* Button_UserF3 = nullptr;
    QLabel* PanelInfo = nullptr;
    TImageExt* Imagen = nullptr;

private:
    void Llena();
    std::vector<TFichero_PerfilesDeUtilizacion_Dato> FDatos;
};

namespace Fichero_PerfilesDeUtilizacion {
// The profiles of SoloUtilizacion; True when the user chose one, then in
// Perfil and Subutilizacion (both cleared first).  The start-up guard and
// right 41, asked silently.
bool Abrir(Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
           const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
           const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, const QString& SoloSerie, QString& Perfil,
           QString& Subutilizacion);
} // namespace Fichero_PerfilesDeUtilizacion

} // namespace talvex
