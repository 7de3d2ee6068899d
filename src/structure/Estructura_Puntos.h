#pragma once
// Junction lookups of the cut-list calculation: the neighbour record that the
// first pass hands from element to element (TInfEto), the point lookup on the
// all-profiles point set, the profile check, the middle of a profile, the
// point distances and the article names used in the calculation's messages.
// The distance dispatcher itself is TEstructura::Distancia
// (Estructura_Puntos.cpp), since a module side needs the structure.
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"

#include <QString>

#include <array>
#include <vector>

namespace talvex {

// One neighbour of a zone side, or the article a measure is taken against.
struct TInfEto {
    int E = -1, Z = -1, S = -1, N = -1;
    QString Caso; // "P1", "P2", "C", "V", "N", "L", "F", "A", "M", "S"
    Datos::TDatosEstructura_ElementoForma EtoForma = Datos::deef_Hueco;
    Datos::TDatosEstructura_ElementoTipo EtoTipo = Datos::deetHueco;
    // "P" profile, "C" box, "V" glass, "N" panel, "L" slats, "F" inner
    // shutter, "A" accessory, "M" wall, "S" module side without divisor;
    // empty for nothing.
    QString TipoArticulo;
    QString Codigo;
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Subutilizacion;
    Datos::TDatosPerfilPunto_SiLados SiLados;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow;
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
};

// The records of a zone's four sides, indexed 1 (left) to 4 (bottom).
struct TInfEtos4 {
    std::array<TInfEto, 4> Lados;
    TInfEto& operator[](int S) { return Lados[size_t(S - 1)]; }
    const TInfEto& operator[](int S) const { return Lados[size_t(S - 1)]; }
};

using TInfEtosList = std::vector<TInfEto>;

namespace Estructura {

// The line break of the calculation's messages.
inline const QString kSaltoLinea = QStringLiteral("\r\n");

// A measure of the cut lists: whole millimetres, halves to even, held in
// the int range; 0 for a value that is not a number.
int RedondeaMedida(double Medida);

// Codes are trimmed before the lookup; X, Y 0 and GirarOtro dpgUnknow on a
// miss. The first matching point in the set's key order wins. With Avisar a
// miss raises the profile's or the case's message instead of returning false.
bool BuscarPunto(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                 Datos::TDatosPerfilPunto_Caso Caso, Datos::TDatosPerfilPunto_SiCorte SiCorte,
                 const Datos::TDatosPerfilPunto_SiLados& SiLados, const QString& OtroPerfil,
                 Datos::TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, double& X,
                 double& Y, Datos::TDatosPerfil_Giro& GirarOtro, bool Avisar);

// The same lookup walking the set from its first point (the reference the
// fast search must agree with).
bool BuscarPuntoRecorrido(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                          const QString& Subutilizacion, Datos::TDatosPerfilPunto_Caso Caso,
                          Datos::TDatosPerfilPunto_SiCorte SiCorte, const Datos::TDatosPerfilPunto_SiLados& SiLados,
                          const QString& OtroPerfil, Datos::TDatosPerfil_Utilizacion OtroUtilizacion,
                          const QString& OtroSubutilizacion, double& X, double& Y,
                          Datos::TDatosPerfil_Giro& GirarOtro);

// A usable profile: code not blank, state 1..3, Ok flag set.
bool PerfilUtilizable(const QString& Perfil);
// Exists and usable; Ancho and Alto are its drawing size (0 otherwise).
// With Avisar a profile that is not raises "No se ha encontrado la ficha del perfil".
bool BuscarFichaPerfil(const QString& Perfil, double& Ancho, double& Alto, bool Avisar);

// The article's name in messages ("Perfil M70 (utilización=…, subutilización=…)").
QString DescripcionArticulo(const QString& Tipo, const QString& Codigo, Datos::TDatosPerfil_Utilizacion Utilizacion,
                            const QString& Subutilizacion);

// The cut condition of a profile cut CorteI at its start and CorteD at its end.
Datos::TDatosPerfilPunto_SiCorte SiCorteDeCortes(Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD);

// The X of the profile's middle point, or half its drawing width without one.
// False when neither can be had.
bool PuntoMedio(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                const Datos::TDatosPerfilPunto_SiLados& SiLados, bool Avisar, double& Medio);

// ---- Point distances: true when the point (and the profile where needed)
// was found; Valor 0 otherwise. "Medio" variants measure from the middle of a
// divisor profile: |X - middle|. ----
bool DistanciaCero(double& Valor);
// -X of the profile's opening point.
bool DistanciaVano(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                   const Datos::TDatosPerfilPunto_SiLados& SiLados, bool Avisar, double& Valor);
// X of the point where a box starts.
bool DistanciaComienzoCajon(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                            const QString& Subutilizacion, const Datos::TDatosPerfilPunto_SiLados& SiLados,
                            bool Avisar, double& Valor);
bool DistanciaComienzoCajonMedio(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                 const QString& Subutilizacion, const Datos::TDatosPerfilPunto_SiLados& SiLados,
                                 bool Avisar, double& Valor);
// X of Perfil's point of case Caso against the other article (which also
// gives the other use and sub-use of the profile cases).
bool DistanciaPunto(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                    const Datos::TDatosPerfilPunto_SiLados& SiLados, Datos::TDatosPerfilPunto_Caso Caso,
                    Datos::TDatosPerfilPunto_SiCorte SiCorte, const QString& OtroPerfil,
                    Datos::TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion, bool Avisar,
                    double& Valor);
bool DistanciaPuntoMedio(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                         const QString& Subutilizacion, const Datos::TDatosPerfilPunto_SiLados& SiLados,
                         Datos::TDatosPerfilPunto_Caso Caso, const QString& OtroPerfil,
                         Datos::TDatosPerfil_Utilizacion OtroUtilizacion, const QString& OtroSubutilizacion,
                         bool Avisar, double& Valor);
// The coupling of profile A with profile B: A's coupling point against B
// minus B's against A, B turned as A's point says; from the middle when A is
// a divisor (EtoTipo deetModulosDivisor or deetDivisor).
bool DistanciaAcoplePerfiles(const TInfEto& A, const TInfEto& B, bool Avisar, double& Valor);

} // namespace Estructura
} // namespace talvex
