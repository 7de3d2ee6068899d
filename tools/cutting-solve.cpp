// cutting-solve FICHERO NIVEL
// Optimises one cutting-stock instance as a document's bar optimisation does:
// the baseline, then column generation for levels 1 to 8, keeping the latter
// only when it needs strictly fewer bars.  Prints one line per pattern: the
// bar count, then the pieces of each type in type order.  The formats are in
// the help text below and in docs/cutting.md.
#include "optimiser/Datos_Optimizacion_Nivel.h"
#include "platform/base/Exceptions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Datos_Optimizacion_Algoritmos;

namespace {

// The limits quoted here repeat the checks made in leeInstancia and main and must change with
// them. The example corresponds to k = 0, where 6 x 1000 <= 6000. With k = 5, six pieces would
// need 6 x 1005 = 6030, more than 6005, and only five would fit.
const char kAyuda[] =
    "Uso: cutting-solve FICHERO NIVEL\n"
    "\n"
    "Optimiza el corte en barras de un grupo de piezas como la optimización de barras\n"
    "de un documento: primero el corte de base (la pieza más larga primero) y, con\n"
    "NIVEL de 1 a 8, la generación de columnas, que solo se queda si usa estrictamente\n"
    "menos barras.\n"
    "\n"
    "NIVEL  0 a 8; más nivel, más ensayos y más tiempo (el 8 puede tardar minutos).\n"
    "       El nivel 9 se rechaza: en el programa ese nivel nunca da un corte.\n"
    "\n"
    "FICHERO (texto, enteros en base 10 separados por espacios; las líneas en blanco\n"
    "no cuentan):\n"
    "  L k n            primera línea: longitud útil de la barra, grosor del corte y\n"
    "                   número de tipos de pieza (1 a 200)\n"
    "  medida cantidad  una línea por tipo, n líneas: longitud de la pieza (1 a L) y\n"
    "                   piezas pedidas (0 o más; en total como mucho 2147483647)\n"
    "  Un corte de a_i piezas de cada tipo i cabe en una barra cuando\n"
    "  suma(a_i * (medida_i + k)) <= L + k: un corte entre piezas vecinas, ninguno\n"
    "  tras la última.\n"
    "\n"
    "SALIDA: una línea por patrón de corte: el número de barras cortadas así y las\n"
    "piezas de cada tipo, en el orden del fichero.  Ejemplo, barra 6000 y diez\n"
    "piezas de 1000:\n"
    "  1 6\n"
    "  1 4\n"
    "\n"
    "Códigos de salida: 0 hecho; 1 fichero ilegible o no válido (se dice la línea y\n"
    "el motivo) o fallo de la optimización; 2 argumentos no válidos.\n";

// One instance as read from the file. medida and cantidad run in parallel: index i holds type i +
// 1 in file order. The contents are complete only when leeInstancia has returned an empty string.
struct TInstancia {
    int L = 0, k = 0;
    std::vector<int> medida, cantidad;
};

// Splits a line into its words (blanks and tabs; a CR of a Windows file too).
std::vector<std::string> palabras(const std::string& linea)
{
    std::vector<std::string> out;
    std::istringstream in(linea);
    std::string w;
    // Extraction skips any run of white space, so a blank line gives an empty vector and no word
    // is ever empty; entero depends on the latter when it looks at the first character.
    while (in >> w)
        out.push_back(w);
    return out;
}

// One integer of the file within [minimo, maximo]; empty when it is, else why not.
std::string entero(const std::string& palabra, const char* nombre, long long minimo, long long maximo, int& valor)
{
    // Only a minus sign is accepted, so "+5" is not a number here. A lone "-" has as many
    // characters as its sign and is refused too.
    const size_t cifras = palabra[0] == '-' ? 1 : 0;
    if (palabra.size() == cifras || palabra.find_first_not_of("0123456789", cifras) != std::string::npos)
        return std::string(nombre) + " \"" + palabra + "\" no es un número entero";
    // std::stoll throws on values that do not fit. A word of more than 12 characters is therefore
    // not converted but replaced by an extreme value, which the range check below refuses; 12
    // characters or fewer always fit in a long long.
    const long long v = palabra.size() > 12 ? (cifras ? LLONG_MIN : LLONG_MAX) : std::stoll(palabra);
    if (v < minimo || v > maximo)
        return std::string(nombre) + " = " + palabra + " fuera de " + std::to_string(minimo) + " a " +
               std::to_string(maximo);
    // The cast loses nothing as long as callers pass limits that fit in an int, as those in
    // leeInstancia do.
    valor = static_cast<int>(v);
    return {};
}

// Reads an instance; empty when it is valid, else "línea N: motivo".
std::string leeInstancia(std::istream& in, TInstancia& inst)
{
    // n stays at -1 until the header has been read, which is how the loop tells the first line
    // from the rest. numero counts blank lines too, so messages give the line number an editor
    // shows.
    int numero = 0, n = -1;
    long long total = 0;
    std::string linea;
    auto en = [&](const std::string& motivo) { return "línea " + std::to_string(numero) + ": " + motivo; };
    while (std::getline(in, linea)) {
        ++numero;
        const std::vector<std::string> w = palabras(linea);
        if (w.empty())
            continue;
        if (n < 0) {
            if (w.size() != 3)
                return en("se esperaban 3 números \"L k n\" y hay " + std::to_string(w.size()));
            // Each later number is read only if the previous one was valid, so the message names
            // the first error. With both limits at 1000000000, L + k reaches at most 2000000000
            // and still fits in a 32-bit int.
            std::string e = entero(w[0], "L", 1, 1000000000, inst.L);
            if (e.empty())
                e = entero(w[1], "k", 0, 1000000000, inst.k);
            if (e.empty())
                e = entero(w[2], "n", 1, MaxTipos, n);
            if (!e.empty())
                return en(e);
            continue;
        }
        // Number, counted from 1, of the type this line should describe; once it passes n, the
        // line is surplus.
        const int tipo = int(inst.medida.size()) + 1;
        if (tipo > n)
            return en("sobra: los " + std::to_string(n) + " tipos ya están leídos");
        if (w.size() != 2)
            return en("se esperaban 2 números \"medida cantidad\" del tipo " + std::to_string(tipo) + " y hay " +
                      std::to_string(w.size()));
        int medida = 0, cantidad = 0;
        // The upper limit is L, already read from the header, so a single piece of any type fits
        // in a bar: medida + k <= L + k.
        std::string e = entero(w[0], "medida", 1, inst.L, medida);
        if (e.empty())
            e = entero(w[1], "cantidad", 0, INT_MAX, cantidad);
        if (!e.empty())
            return en(e);
        // Added in a long long and checked after every line, so the sum cannot overflow before it
        // is refused. Two types of 2000000000 pieces are each valid, but the second one stops the
        // reading.
        total += cantidad;
        if (total > INT_MAX)
            return en("las cantidades suman más de " + std::to_string(INT_MAX));
        inst.medida.push_back(medida);
        inst.cantidad.push_back(cantidad);
    }
    // The loop ends in the same way at the end of the file and on a read error. This is tested
    // first so that an interrupted read is not reported as missing types.
    if (in.bad())
        return "error de lectura tras la línea " + std::to_string(numero);
    if (n < 0)
        return "el fichero está vacío: falta la línea \"L k n\"";
    if (int(inst.medida.size()) < n)
        return "línea " + std::to_string(numero) + ": el fichero acaba con " + std::to_string(inst.medida.size()) +
               " de los " + std::to_string(n) + " tipos";
    return {};
}

// Returns the code it is given so that main can report and leave in one statement; standard output
// is kept for the patterns.
int rechaza(const std::string& texto, int codigo)
{
    std::fprintf(stderr, "cutting-solve: %s\n", texto.c_str());
    return codigo;
}

} // namespace

// Refuses wrong arguments with code 2 before touching the file, then reads the whole instance,
// optimises it and prints. Nothing goes to standard output until the optimisation has finished.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kAyuda, stdout);
            return 0;
        }
    // Only the file comes first; a level such as "-1" is refused as a level.
    if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0')
        return rechaza(std::string("opción desconocida: ") + argv[1] + " (cutting-solve --help explica el uso)", 2);
    if (argc != 3)
        return rechaza("se esperan 2 argumentos, FICHERO y NIVEL (cutting-solve --help explica el uso)", 2);
    const std::string textoNivel = argv[2];
    // Tested before the general check only to give its own reason.
    if (textoNivel == "9")
        return rechaza("el nivel 9 se rechaza: en el programa ese nivel nunca da un corte; use de 0 a 8", 2);
    // Exactly one character is accepted, so "08", "+3" and an empty level are refused, and the
    // subtraction below gives 0 to 8.
    if (textoNivel.size() != 1 || textoNivel[0] < '0' || textoNivel[0] > '8')
        return rechaza("el nivel \"" + textoNivel + "\" no es un número de 0 a 8", 2);
    const int nivel = textoNivel[0] - '0';

    // With an error_code the query does not throw. If it fails it returns false, and opening the
    // file then reports the problem. Folders are refused here because some systems let a stream
    // open them and fail only when reading.
    std::error_code sinError;
    if (std::filesystem::is_directory(argv[1], sinError))
        return rechaza(std::string("no se puede leer el fichero ") + argv[1] + ": es una carpeta", 1);
    std::ifstream in(argv[1]);
    if (!in)
        return rechaza(std::string("no se puede leer el fichero ") + argv[1] + ": " + std::strerror(errno), 1);
    TInstancia inst;
    const std::string error = leeInstancia(in, inst);
    if (!error.empty())
        return rechaza(std::string(argv[1]) + ", " + error, 1);

    TOptimizacion_Resultado resultado;
    try {
        // The quantities go before the lengths, the reverse of the file's order. Both are vectors
        // of int, so the compiler would not notice if they were swapped.
        Optimizacion_Nivel(inst.L, inst.k, 1, 0, {}, nivel, resultado, inst.cantidad, inst.medida);
    } catch (const talvex::Exception& e) {
        // A silent exception is reported with a fixed text instead of its own message.
        return rechaza(e.isSilent() ? std::string("la optimización se ha interrumpido")
                                    : "la optimización ha fallado: " + e.message().toStdString(),
                       1);
    }

    const int n = int(inst.medida.size());
    std::string linea;
    // Each row is a pattern: Unidades[p] bars cut alike, then Patrones[p][i] pieces of type i. In
    // the help's example "1 4" is one bar with four pieces. With no patterns nothing is printed
    // and the code is still 0.
    for (int p = 0; p < resultado.P(); ++p) {
        linea = std::to_string(resultado.Unidades[p]);
        for (int i = 0; i < n; ++i)
            linea += ' ' + std::to_string(resultado.Patrones[p][i]);
        std::printf("%s\n", linea.c_str());
    }
    return 0;
}
