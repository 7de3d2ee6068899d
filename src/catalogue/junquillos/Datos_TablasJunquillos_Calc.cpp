// The rows of a glazing-bead table worked out from its parameters.
#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include "foundation/general/General_Numbers.h"
#include "foundation/general/UiHooks.h"

#include <cmath>
#include <set>
#include <tuple>

namespace talvex {

using namespace Datos;

namespace {

// One piece that gives a row: the width it takes and the row's bead codes.
struct TjCalcPieza {
    double Espesor;
    QString Junquillo1;
    QString Junquillo2;
};

// Piece order matters: Items_Calc keeps the first piece that reaches a thickness, so the order of
// the source lists decides which code a row gets.
std::vector<TjCalcPieza> tjCalcPiezas(const TDatos_TablaJunquillos& t, int tipo)
{
    std::vector<TjCalcPieza> piezas;
    auto simples = [&piezas](const std::vector<TDatos_TablaJunquillos_Junquillo>& lista) {
        for (const auto& j : lista)
            piezas.push_back({j.Espesor, j.Codigo, QString()});
    };
    switch (tipo) {
    case dejeRectoCliparH0V90:
    case dejeRectoCliparH90V0:
    case dejeRectoClipar90:
    case dejeRectoClipar45: simples(t.JunquillosRectosDeClipar); break;
    case dejeCurvoClipar90: simples(t.JunquillosCurvosDeClipar); break;
    case dejeCurvoGrapa45: simples(t.JunquillosCurvosDeGrapa); break;
    case dejeCurvoHGrapa45VClipar45:
    case dejeCurvoIGrapa45RClipar45:
        // A staple-fixed bead gives a row only with a clip-on bead of exactly its width.
        for (const auto& g : t.JunquillosCurvosDeGrapa)
            for (const auto& c : t.JunquillosCurvosDeClipar)
                if (c.Espesor == g.Espesor) {
                    // The staple-fixed code goes first and the clip-on second. The break leaves at
                    // most one pair per staple-fixed bead, even when several clip-on beads share
                    // its width.
                    piezas.push_back({g.Espesor, g.Codigo, c.Codigo});
                    break;
                }
        break;
    case dejeReductor:
        for (const auto& r : t.JunquillosReductores)
            piezas.push_back({r.Espesor, r.Codigo1, r.Codigo2});
        break;
    default: break;
    }
    return piezas;
}

} // namespace

// Returns an empty text when the loops run to their end, or a warning when the limit stops them;
// the rows found until then stay in Items.
QString TDatos_TablaJunquillos::Items_Calc()
{
    Items.clear();
    const auto progreso = UiHooks::OpenProgress(QStringLiteral("Por favor espere, recalculando elementos de la tabla"), false);
    const double base = EspacioTotal - EspacioJuntaFija;
    // The key leaves out the codes, so different beads or gaskets compete for the same thickness,
    // but types and sealings do not.
    std::set<std::tuple<int, int, int>> hechas;
    for (int tipo = dejeRectoCliparH0V90; tipo <= dejeReductor; ++tipo) {
        if (!TiposDisponibles[size_t(tipo)])
            continue;
        const std::vector<TjCalcPieza> piezas = tjCalcPiezas(*this, tipo);
        for (TDatosEstructura_Sellado sellado : {desGoma, desSilicona}) {
            // Each pass: the gap the sealing takes and its inner gasket.
            std::vector<std::pair<double, QString>> pasadas;
            // With no inner gaskets there is no pass, and so no gasket-sealed row; silicone has
            // exactly one pass, with an empty gasket code.
            if (sellado == desGoma)
                for (const auto& g : JuntasInternas)
                    pasadas.emplace_back(g.Espesor + EspacioJuntaExterna, g.Codigo);
            else
                pasadas.emplace_back(EspacioSilicona, QString());
            for (const auto& [hueco, junta] : pasadas)
                for (const TjCalcPieza& p : piezas) {
                    // With EspacioTotal 50, EspacioJuntaFija 4, EspacioJuntaExterna 4, a gasket of
                    // 3 and a bead of 14.5, base is 46, the gap is 7 and 24.5 is left, which gives
                    // a row of 24.
                    const double t = General::Float_DivTrunc(base - hueco - p.Espesor, 1);
                    // Drops zero, negative and NaN results, and pieces without a first code.
                    if (!(t > 0) || p.Junquillo1.isEmpty())
                        continue;
                    // Capped before the cast, as converting a double beyond the range of int is
                    // undefined.
                    const int espesor = int(std::min(t, 1e9));
                    // The first combination that reaches a thickness wins.
                    if (!hechas.insert({tipo, int(sellado), espesor}).second)
                        continue;
                    // Tested only once a new thickness turns up, so a table of exactly
                    // kMaxElementos rows whose remaining combinations are repeats gives no
                    // warning.
                    if (int(Items.size()) >= kMaxElementos)
                        return QStringLiteral("La tabla de junquillos \"%1\" ha llegado al máximo de %2 elementos: "
                                              "no se han calculado todas las combinaciones.")
                            .arg(Codigo)
                            .arg(kMaxElementos);
                    Items.push_back({TDatosEstructura_JunquillosExt(tipo), sellado, espesor, p.Junquillo1, p.Junquillo2,
                                     junta, tipo == dejeCurvoClipar90 ? Esquinero : QString()});
                }
        }
    }
    return {};
}

} // namespace talvex
