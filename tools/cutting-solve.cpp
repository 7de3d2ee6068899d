// cutting-solve INSTANCE_FILE LEVEL
// Optimises one cutting-stock instance as a document's bar optimisation does:
// the baseline, then column generation for levels 1 to 8, keeping the latter
// only when it needs strictly fewer bars.  Prints one line per pattern: the
// bar count, then the pieces of each type in type order.
//
// Instance file: "L k n" then n lines "length demand", integers only.
#include "optimiser/Datos_Optimizacion_Nivel.h"
#include "platform/base/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Datos_Optimizacion_Algoritmos;

namespace {

bool leeEntero(std::istream& in, long long minimo, long long maximo, int& valor)
{
    std::string palabra;
    if (!(in >> palabra) || palabra.size() > 12)
        return false;
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(palabra.c_str(), &fin, 10);
    if (errno != 0 || fin == palabra.c_str() || *fin != '\0' || v < minimo || v > maximo)
        return false;
    valor = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: cutting-solve INSTANCE_FILE LEVEL\n");
        return 2;
    }
    int nivel = 0;
    {
        std::string texto = argv[2];
        char* fin = nullptr;
        const long v = std::strtol(texto.c_str(), &fin, 10);
        if (texto.empty() || *fin != '\0' || v < 0 || v > 9) {
            std::fprintf(stderr, "cutting-solve: LEVEL must be 0 to 9\n");
            return 2;
        }
        nivel = static_cast<int>(v);
    }

    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cutting-solve: cannot open %s\n", argv[1]);
        return 1;
    }
    int L = 0, k = 0, n = 0;
    bool ok = leeEntero(in, 1, 1000000000, L) && leeEntero(in, 0, 1000000000, k) &&
              leeEntero(in, 1, MaxTipos, n);
    std::vector<int> medida(ok ? n : 0), cantidad(ok ? n : 0);
    for (int i = 0; ok && i < n; ++i)
        ok = leeEntero(in, 1, L, medida[i]) && leeEntero(in, 0, 1000000000, cantidad[i]);
    std::string sobra;
    if (!ok || (in >> sobra)) {
        std::fprintf(stderr, "cutting-solve: %s is not a valid instance file\n", argv[1]);
        return 1;
    }

    TOptimizacion_Resultado resultado;
    try {
        Optimizacion_Nivel(L, k, 1, 0, {}, nivel, resultado, cantidad, medida);
    } catch (const talvex::Exception& e) {
        std::fprintf(stderr, "cutting-solve: optimisation failed%s%s\n", e.isSilent() ? "" : ": ",
                     e.isSilent() ? "" : e.message().toUtf8().constData());
        return 1;
    }

    std::string linea;
    for (int p = 0; p < resultado.P(); ++p) {
        linea = std::to_string(resultado.Unidades[p]);
        for (int i = 0; i < n; ++i)
            linea += ' ' + std::to_string(resultado.Patrones[p][i]);
        std::printf("%s\n", linea.c_str());
    }
    return 0;
}
