#pragma once
// Profile queries of unit Global: answered from the profile model, from the
// views when the code asked about is the profile open in the profile editor
// (so its unsaved values are seen), else from the all-profiles sets. Unknown
// answers are the empty string, 0 or false.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Profiles.h"

#include <QString>

namespace talvex::Global {

bool Perfil_Existe(const QString& Perfil);
QString Perfil_Nombre(const QString& Perfil);
QString Perfil_Serie(const QString& Perfil);
Datos::TDatosArticulo_Estado Perfil_Estado(const QString& Perfil);
bool Perfil_Ok(const QString& Perfil);
double Perfil_DibAlto(const QString& Perfil);
double Perfil_DibAncho(const QString& Perfil);
QString Perfil_TablaJunquillos(const QString& Perfil);

bool Perfil_TieneUtilizacion(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                             const QString& Subutilizacion);
bool Perfil_TieneUtilizacionAlguna(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion);
Datos::TDatosPerfil_Giro Perfil_UtilizacionGiro(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                const QString& Subutilizacion);
Datos::TDatosPerfil_TipoAcabado Perfil_UtilizacionTipoAcabado(const QString& Perfil,
                                                              Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                              const QString& Subutilizacion);
Datos::TDatosPerfil_Utilizacion_SiApertura Perfil_UtilizacionSiApertura(const QString& Perfil,
                                                                        Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                                        const QString& Subutilizacion);
Datos::TDatosPerfil_Utilizacion_SiLado Perfil_UtilizacionSiLado(const QString& Perfil,
                                                                Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                                const QString& Subutilizacion);
Datos::TDatosPerfil_Utilizacion_Cortes Perfil_UtilizacionCortes(const QString& Perfil,
                                                                Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                                const QString& Subutilizacion);

} // namespace talvex::Global
