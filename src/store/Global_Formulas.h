#pragma once
// Price formulas and the texts of discounts and numbers (unit Global).
// Percentages are plain numbers: 10 means 10 %. Discounts compound, profit
// percentages add up. Texts use the program's Spanish separators.
#include <QString>

namespace talvex::Global {

double AplicaDescuentos(double Valor, double Dto1, double Dto2);
double AplicaCuatroDescuentos(double Valor, double Dto1, double Dto2, double Dto3, double Dto4);
// The single discount equal to the four applied one after the other.
double DescuentoEquivalente(double Dto1, double Dto2, double Dto3, double Dto4);
double IncrementaPorcentajes(double Valor, double P1, double P2, double P3);
double SumaPorcentajes(double Valor, double P1, double P2, double P3);
// 0 when Total is exactly 0.
double Porcentaje(double Parte, double Total);
// 0 when Divisor is exactly 0.
double Divide(double Dividendo, double Divisor);
// Valor raised to the next multiple of Multiplo, compared in thousandths
// (half-even); Valor itself when it already is one or the step is 0.
double RedondeaAMultiplo(double Valor, double Multiplo);
double MaximoMl(double Medida, double Minimo);
double MaximoM2(double Medida, double Minimo);
// Peseta conversion (166.386 pesetas to the euro).
double ConvierteMoneda(bool DeEuros, bool AEuros, double Valor);

// "1.234,50"; empty for exactly 0.
QString TextoNumero2Dec(double X);
// The same with "0,00" for 0: a figure that is always printed (a base, a total).
QString TextoImporte2Dec(double X);
// Appends "+10%", "-2,50%" … (nothing for zero).
void AnyadePorcentaje(QString& Texto, double X);
// The same without the "%".
void AnyadeNumero(QString& Texto, double X);
void TextoDescuentos(QString& Texto, double Dto1, double Dto2, double Dto3, double Dto4);
void TextoNumeros(QString& Texto, double N1, double N2, double N3, double N4);
// "-10-5"; when that is longer than 6 characters, the negated equivalent discount alone.
void TextoDescuentosNegativos(QString& Texto, double Dto1, double Dto2, double Dto3, double Dto4);

} // namespace talvex::Global
