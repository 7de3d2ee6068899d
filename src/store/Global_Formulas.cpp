/*
 * Does the price arithmetic and writes the short texts of discounts and figures, in free functions
 * that keep no state between calls. Discounts are applied one after another to what is left of the
 * value, while increases are each taken on the starting value and summed. The discount and number
 * lists pass through the private anyadeNumero, which leaves zeros out and writes the sign, so the
 * entries can be joined without a separator.
 */
#include "store/Global_Formulas.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"

#include <algorithm>
#include <cmath>

namespace talvex::Global {

namespace {

constexpr double kPesetasPorEuro = 166.386;
// Thousandths beyond this are not representable as integers: no rounding then.
constexpr long double kMaxMilesimas = 9.0e18L;

double menos(double valor, double dto)
{
    return valor - valor * dto / 100;
}

void anyadeNumero(QString& texto, double x, bool conPorcentaje)
{
    if (!General::Float_IsNotZero(x))
        return;
    // Only the plus is added by hand; a negative number brings its minus from the formatter.
    if (General::Float_IsPositive(x))
        texto += QLatin1Char('+');
    // Patterns "##0" and "##0.00": no thousands separator.
    texto += General::Float_FormatNumber(x, 18, General::Float_IsWhole(x) ? 0 : 2, false).trimmed();
    if (conPorcentaje)
        texto += QLatin1Char('%');
}

} // namespace

double AplicaDescuentos(double Valor, double Dto1, double Dto2)
{
    return (1 - Dto1 / 100) * Valor * (1 - Dto2 / 100);
}

double AplicaCuatroDescuentos(double Valor, double Dto1, double Dto2, double Dto3, double Dto4)
{
    return (1 - Dto1 / 100) * Valor * (1 - Dto2 / 100) * (1 - Dto3 / 100) * (1 - Dto4 / 100);
}

double DescuentoEquivalente(double Dto1, double Dto2, double Dto3, double Dto4)
{
    // Works on what is left of 100: with 10 and 5 it goes 100, 90, 85.5, so the result is 14.5.
    double r = General::Float_IsNotZero(Dto1) ? 100 - Dto1 : 100;
    for (const double dto : {Dto2, Dto3, Dto4})
        if (General::Float_IsNotZero(dto))
            r = menos(r, dto);
    return 100 - r;
}

double IncrementaPorcentajes(double Valor, double P1, double P2, double P3)
{
    return Valor + SumaPorcentajes(Valor, P1, P2, P3);
}

double SumaPorcentajes(double Valor, double P1, double P2, double P3)
{
    return Valor * P1 / 100 + Valor * P2 / 100 + Valor * P3 / 100;
}

double Porcentaje(double Parte, double Total)
{
    return Total == 0 ? 0 : Parte * 100 / Total;
}

double Divide(double Dividendo, double Divisor)
{
    return Divisor == 0 ? 0 : Dividendo / Divisor;
}

double RedondeaAMultiplo(double Valor, double Multiplo)
{
    const long double c0 = static_cast<long double>(Valor) * 1000;
    const long double e0 = static_cast<long double>(Multiplo) * 1000;
    if (!std::isfinite(c0) || !std::isfinite(e0) || std::fabs(c0) > kMaxMilesimas || std::fabs(e0) > kMaxMilesimas)
        return Valor;
    // Whole thousandths make the remainder exact: 1.234 with step 0.05 becomes 1234 and 50, 1234 /
    // 50 gives 24, and 25 * 50 / 1000 is 1.25. With no remainder the value goes back as it came,
    // digits past the thousandth included.
    const std::int64_t c = General::Float_RoundInt64(c0);
    const std::int64_t e = General::Float_RoundInt64(e0);
    if (e != 0 && c % e != 0)
        return static_cast<double>(static_cast<long double>(e) * (c / e + 1) / 1000);
    return Valor;
}

double MaximoMl(double Medida, double Minimo)
{
    return std::max(Medida, Minimo);
}

double MaximoM2(double Medida, double Minimo)
{
    return std::max(Medida, Minimo);
}

double ConvierteMoneda(bool DeEuros, bool AEuros, double Valor)
{
    // Equal flags mean the same currency on both sides. A converted amount is not rounded here.
    if (DeEuros == AEuros)
        return Valor;
    return DeEuros ? Valor * kPesetasPorEuro : Valor / kPesetasPorEuro;
}

QString TextoNumero2Dec(double X)
{
    if (X == 0)
        return {};
    return General::Float_FormatNumber(X, 18, 2, true);
}

QString TextoImporte2Dec(double X)
{
    return X == 0 ? QStringLiteral("0,00") : General::Float_FormatNumber(X, 18, 2, true);
}

void AnyadePorcentaje(QString& Texto, double X)
{
    anyadeNumero(Texto, X, true);
}

void AnyadeNumero(QString& Texto, double X)
{
    anyadeNumero(Texto, X, false);
}

void TextoDescuentos(QString& Texto, double Dto1, double Dto2, double Dto3, double Dto4)
{
    Texto.clear();
    for (const double dto : {Dto1, Dto2, Dto3, Dto4})
        AnyadePorcentaje(Texto, dto);
}

void TextoNumeros(QString& Texto, double N1, double N2, double N3, double N4)
{
    Texto.clear();
    for (const double n : {N1, N2, N3, N4})
        AnyadeNumero(Texto, n);
}

void TextoDescuentosNegativos(QString& Texto, double Dto1, double Dto2, double Dto3, double Dto4)
{
    TextoNumeros(Texto, -Dto1, -Dto2, -Dto3, -Dto4);
    // Six characters hold one figure such as "-27,10": discounts 10, 10 and 10 would read
    // "-10-10-10", so 100 - 72.9 = 27.1 is written alone.
    if (Texto.size() > 6)
        TextoNumeros(Texto, -DescuentoEquivalente(Dto1, Dto2, Dto3, Dto4), 0, 0, 0);
}

} // namespace talvex::Global
