/*
 * Reads and checks the text of dialog edits without touching a widget. LeeEntero and LeeReal turn
 * text into an optional number, and the checks, messages and values are built on them. The yes/no
 * check and the message for a kind of number share one decision, so they cannot disagree. The
 * Valor functions check no range, so a dialog should validate first.
 */
#include "structure_editor/contents/EstructuraEditor_Campos.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Typed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace talvex::EstructuraEditor {

std::optional<long long> LeeEntero(const QString& Texto)
{
    long long v = 0;
    if (!General::Str_ReadInteger(Texto, v))
        return std::nullopt;
    return v;
}

long long ValorEntero(const TCampo& Campo, long long Defecto)
{
    if (!Campo.Visible)
        return Defecto;
    return LeeEntero(Campo.Texto).value_or(Defecto);
}

bool EnteroValido(const TCampo& Campo, bool PermiteBlanco, long long Min, long long Max)
{
    return MotivoEntero(Campo, PermiteBlanco, Min, Max).isEmpty();
}

// The tests run from hidden to blank, unreadable and out of range, and the first that applies
// decides. With 1 to 10, «abc» gets the message for a non-number and 12 the range message.
QString MotivoEntero(const TCampo& Campo, bool PermiteBlanco, long long Min, long long Max)
{
    if (!Campo.Visible)
        return {};
    if (Campo.Texto.trimmed().isEmpty())
        return PermiteBlanco ? QString() : QStringLiteral("Escriba un número.");
    const std::optional<long long> v = LeeEntero(Campo.Texto);
    if (!v && Min != Max)
        return QStringLiteral("«%1» no es un número entero de %2 a %3.")
            .arg(Campo.Texto.trimmed(), General::Int_ToStrGrouped(Min), General::Int_ToStrGrouped(Max));
    if (!v)
        return QStringLiteral("«") + Campo.Texto.trimmed() + QStringLiteral("» no es un número entero.");
    // Equal ends switch the range off, so 0 and 0 accept any integer.
    if (Min == Max || (*v >= Min && *v <= Max))
        return {};
    return QStringLiteral("Escriba un número de %1 a %2.").arg(General::Int_ToStrGrouped(Min), General::Int_ToStrGrouped(Max));
}

std::optional<double> LeeReal(const QString& Texto)
{
    double v = 0;
    if (!General::Str_ReadNumber(Texto, v))
        return std::nullopt;
    return v;
}

// Unlike the integer check, equal ends still count as a range here: 0 and 0 refuse 5.
bool RealValido(const TCampo& Campo, bool PermiteBlanco, double Min, double Max)
{
    if (!Campo.Visible)
        return true;
    if (Campo.Texto.trimmed().isEmpty())
        return PermiteBlanco;
    const std::optional<double> v = LeeReal(Campo.Texto);
    return v && !General::Float_Less(*v, Min) && !General::Float_Greater(*v, Max);
}

QString MotivoReal(const TCampo& Campo, bool PermiteBlanco, double Min, double Max, int Decimales)
{
    if (RealValido(Campo, PermiteBlanco, Min, Max))
        return {};
    // A blank text gets here only when blanks are not allowed, as RealValido has already passed
    // the other case.
    if (Campo.Texto.trimmed().isEmpty())
        return QStringLiteral("Escriba un número.");
    if (!LeeReal(Campo.Texto))
        return QStringLiteral("«%1» no es un número de %2 a %3.")
            .arg(Campo.Texto.trimmed(), General::Float_ToStrShort0(0, Decimales, Min),
                 General::Float_ToStrShort0(0, Decimales, Max));
    return QStringLiteral("Escriba un número de %1 a %2.")
        .arg(General::Float_ToStrShort0(0, Decimales, Min), General::Float_ToStrShort0(0, Decimales, Max));
}

double ValorReal(const TCampo& Campo, double Defecto)
{
    if (!Campo.Visible)
        return Defecto;
    return LeeReal(Campo.Texto).value_or(Defecto);
}

// The result is clamped because the 64-bit value may not fit an int: 3000000000 gives 2147483647
// instead of wrapping.
int RedondeaEntero(long double Valor)
{
    const std::int64_t r = General::Float_RoundInt64(Valor);
    return int(std::clamp<std::int64_t>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// With 12.4 stored the edit shows 12: leaving 12 returns 12.4, and typing 13 returns 13.0. Typing
// 12 again also keeps 12.4, as the two cases look the same.
double EnteroConservado(long long Tecleado, double Guardado)
{
    return Tecleado == RedondeaEntero(Guardado) ? Guardado : double(Tecleado);
}

} // namespace talvex::EstructuraEditor
