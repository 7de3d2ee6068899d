/*
 * Fills the shared profile sets with made-up data whose shape comes from loop counters and whose
 * varied values come from a small seeded generator. One generator runs through all the profiles in
 * a fixed order, so adding, removing or moving a draw changes the values that follow. Related
 * codes are drawn from the range being generated, so they name profiles that exist by the end.
 * Nothing here empties the sets first.
 */
#pragma once
// A generated profile catalogue for the model's tests and benchmark: N
// profiles with about 8 uses, 40 junction points, 15 accessory rules, 3
// related-profile rules and 3 finishes each. Deterministic.
#include "CatalogoTestSupport.h"

#include <QString>

#include <cstdint>

namespace catalogotest {

// Padding to five digits (7 gives P00007) keeps text order equal to number order up to 99999.
inline QString CodigoPerfil(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }

class Azar {
public:
    explicit Azar(std::uint32_t semilla) : s(semilla) {}
    int Entre(int lo, int hi) // inclusive
    {
        // The state wraps modulo 2^32. The shift drops the low 8 bits, which repeat in short
        // cycles in this kind of generator. hi must not be below lo, since the span is the
        // divisor: 401 for Entre(0, 400).
        s = s * 1664525u + 1013904223u;
        return lo + int((s >> 8) % std::uint32_t(hi - lo + 1));
    }

private:
    std::uint32_t s;
};

// Fills the six sets of the model's instances (created by the caller).
inline void Genera(int perfiles, std::uint32_t semilla = 7)
{
    namespace DP = talvex::Datos_Perfil;
    Azar r(semilla);
    for (int n = 0; n < perfiles; ++n) {
        const QString p = CodigoPerfil(n);
        DP::DatosPerfilesBasicos->UpdateItem(p, QStringLiteral("Perfil %1").arg(n), QString(),
                                             QStringLiteral("S%1").arg(n % 40), daeOk, n % 3 == 0,
                                             QStringLiteral("PROV"), 40 + n % 50, 60 + n % 30, QString(),
                                             QString(), dpmAluminio, QString(), QStringLiteral("TJ%1").arg(n % 9),
                                             6000, 10, 4, 1.25, QStringLiteral("SUPER"));
        for (int a = 0; a < 3; ++a)
            DP::DatosPerfilesAcabados->ItemAdd(p, QStringLiteral("AC%1").arg(a + n % 5), 10.5 + a);
        for (int u = 0; u < 8; ++u) {
            // Each profile gets uses 1 to 8 once: the first four with an empty sub, the others
            // with S4 to S7.
            const auto uso = TDatosPerfil_Utilizacion(1 + u % 15);
            const QString sub = u >= 4 ? QStringLiteral("S%1").arg(u) : QString();
            DP::DatosPerfilesUtilizaciones->ItemAdd(p, uso, sub, dpgNinguno, dptaNormal, dpusaIndiferente,
                                                    dpuslIndiferente, TDatosPerfil_Utilizacion_Cortes(1 + u % 15));
        }
        for (int k = 0; k < 15; ++k) {
            TDatos_Perfil_Accesorios_Item a = Accesorio(p, QStringLiteral("ACC%1").arg(r.Entre(0, 400)));
            // The remainder keeps the rules within the eight uses added above.
            a.Utilizacion = TDatosPerfil_Utilizacion(1 + k % 8);
            a.Tipo = TDatosPerfilAccesorio_Tipo(1 + k % 20);
            a.Unidades = k % 2 ? 2 : 0;
            a.Factor = k % 2 ? 0 : 1.5;
            DP::DatosPerfilesAccesorios->UpdateItem(a);
        }
        for (int k = 0; k < 3; ++k)
            DP::DatosPerfilesPerfiles->UpdateItem(Relacion(p, CodigoPerfil(r.Entre(0, perfiles - 1))));
        for (int k = 0; k < 40; ++k) {
            // Drawing whole tenths gives values from -90.0 to 90.0 in steps of 0.1.
            TDatos_Perfil_Puntos_Item pt = Punto(p, TDatosPerfilPunto_Caso(1 + k % 12), r.Entre(-900, 900) / 10.0);
            pt.Utilizacion = TDatosPerfil_Utilizacion(1 + k % 8);
            // The draw covers 1 to 15, so a point can name a use that the generated profiles do
            // not have.
            pt.OtroUtilizacion = TDatosPerfil_Utilizacion(1 + r.Entre(0, 14));
            pt.SiLado = TDatosPerfilPunto_SiLado(1 + k % 3);
            pt.Y = r.Entre(-900, 900) / 10.0;
            pt.OtrosCodigos = {CodigoPerfil(r.Entre(0, perfiles - 1))};
            DP::DatosPerfilesPuntos->UpdateItem(pt);
        }
    }
}

} // namespace catalogotest
