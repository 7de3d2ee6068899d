/*
 * Checks typed option values against two constant tables, one of enumerations and one of numeric
 * ranges, and adjusts the fields that depend on another. Valida looks a field up in the first
 * table, then in the second, and accepts it if neither has it. AplicaDerivados works on the value
 * map itself after a change, while CategoriaFueraDeRango checks the category percentages, whose
 * names are built at run time and so are not in the tables. Nothing here keeps state apart from
 * the two name lists, built on first use.
 */
#include "shell/Opciones_Programa_Reglas.h"

#include "store/Data_Schema.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"

#include <cmath>

namespace talvex::Opciones_Programa {

namespace {

// Valid values start at 1. Maximo must be above 0, because MaximoEnumerado answers 0 for a field
// that is not in the table.
struct TEnumerado {
    const char* Campo;
    int Maximo;
};

// Fields, in check order, with their enumeration's highest value.
constexpr TEnumerado kEnumerados[] = {
    {"MANODETA", 2}, {"PTJBENDETA", 2}, {"PTJDTODETA", 2}, {"PTJBENQUE", 2}, {"PTJDTOQUEC", 6},
    {"DPTPERTIP", 2}, {"DPTOFETIP", 2}, {"MANOQUE", 2}, {"MANOQSEI", 2}, {"MANOQSEE", 2},
    {"MANOQREC", 2}, {"JUNQUILLOS", 8}, {"SELLADO", 2}, {"ANGUJUNTAC", 2}, {"PUERTACERR", 2},
    {"CANAL16", 3}, {"CALIDAD", 2}, {"EMPLOGOTAM", 3},
};

// Maximo is itself allowed, and the minimum is 0 for every row, set in Rango. Decimales 0 makes
// Valida demand a whole number.
struct TRangoCampo {
    const char* Campo;
    double Maximo;
    int Decimales;
};

constexpr TRangoCampo kRangos[] = {
    {"PTJBENUNI1", 999.99, 2}, {"PTJBENUNI2", 999.99, 2}, {"DPTPTJMED", 999.99, 2},
    {"DPTOPTEXC", 999.99, 2},  {"DPTOPTEXTO", 999.99, 2}, {"MANOCELA", 999.999, 3},
    {"MANOCCOL", 999.999, 3},  {"MANOCSEI", 999.999, 3},  {"MANOCSEE", 999.999, 3},
    {"MANOCREC", 999.999, 3},  {"MANOCOTR", 999.999, 3},  {"DPTOPTNIV", kNivelOptimizacionMaximo, 0},
    {"DPTMEDBAR", 9999, 0},    {"DPTMEDSIE", 9999, 0},    {"DPTMEDDES", 9999, 0},
};

// A missing field reads as 0, which matches none of the enumerated values.
int entero(const TValores& v, const char* campo)
{
    return v.value(QLatin1String(campo)).toInt();
}

void pon(TValores& v, const QString& campo, const QVariant& valor)
{
    v.insert(campo, valor);
}

// UNI is left out because its pair belongs to the other profit mode: AplicaDerivados clears either
// UNI or these categories, depending on PTJBENQUE.
QStringList categorias()
{
    QStringList r = DataSchema::ClavesBeneficio();
    r.removeAll(QStringLiteral("UNI"));
    return r;
}

} // namespace

const QStringList& CamposEnumerados()
{
    static const QStringList k = [] {
        QStringList r;
        for (const TEnumerado& e : kEnumerados)
            r << QLatin1String(e.Campo);
        return r;
    }();
    return k;
}

const QStringList& CamposNumericos()
{
    static const QStringList k = [] {
        QStringList r;
        for (const TRangoCampo& e : kRangos)
            r << QLatin1String(e.Campo);
        return r;
    }();
    return k;
}

int MaximoEnumerado(const QString& Campo)
{
    for (const TEnumerado& e : kEnumerados)
        if (Campo == QLatin1String(e.Campo))
            return e.Maximo;
    return 0;
}

// The three outputs are left untouched when the field has no range.
bool Rango(const QString& Campo, double& Minimo, double& Maximo, int& Decimales)
{
    for (const TRangoCampo& e : kRangos)
        if (Campo == QLatin1String(e.Campo)) {
            Minimo = 0;
            Maximo = e.Maximo;
            Decimales = e.Decimales;
            return true;
        }
    return false;
}

bool Numero_DeTexto(const QString& Texto, double& Valor)
{
    if (General::Str_IsBlank(Texto)) {
        Valor = 0;
        return true;
    }
    return General::Str_ReadNumber(Texto, Valor);
}

bool Tamanyo_DeTexto(const QString& Texto, int& Valor)
{
    if (General::Str_IsBlank(Texto)) {
        Valor = 0;
        return true;
    }
    long long v = 0;
    if (!General::Str_ReadInteger(Texto, v) || v < 0 || v > kTamanyoMaximo)
        return false;
    Valor = int(v);
    return true;
}

// Tells two refusals apart: "abc" is reported as not a number, while "12000" reads as an integer
// and is reported as outside 0 to 9999.
QString MotivoTamanyo(const QString& Texto, const QString& Etiqueta)
{
    int v = 0;
    if (Tamanyo_DeTexto(Texto, v))
        return {};
    long long n = 0;
    if (!General::Str_ReadInteger(Texto, n))
        return General::Motivo_NoEsNumero(Etiqueta, Texto, true, 0, kTamanyoMaximo, 0);
    return General::Motivo_FueraDeRango(Etiqueta, 0, kTamanyoMaximo, 0);
}

QString Valida(const QString& Campo, const QString& Texto, const QString& Etiqueta)
{
    const QString nombre = General::Str_IsBlank(Etiqueta) ? QString() : QStringLiteral("«") + Etiqueta.trimmed() + QStringLiteral("»: ");
    if (const int maximo = MaximoEnumerado(Campo)) {
        bool ok = false;
        // Blank text fails the conversion, so an enumeration has no implied default. For
        // PTJDTOQUEC, "6" passes while "0" and "7" are refused.
        const int v = Texto.trimmed().toInt(&ok);
        if (!ok || v < 1 || v > maximo)
            return nombre + QStringLiteral("Valor no válido");
        return QString();
    }
    double minimo = 0, maximo = 0;
    int decimales = 0;
    if (!Rango(Campo, minimo, maximo, decimales))
        return QString();
    double v = 0;
    if (!Numero_DeTexto(Texto, v) || (decimales == 0 && v != std::floor(v)))
        return General::Motivo_NoEsNumero(Etiqueta, Texto, decimales == 0);
    // Comes before the general range test so that "9" gets the message listing the levels; "-1"
    // falls through to the general one.
    if (Campo == QLatin1String("DPTOPTNIV") && v > kNivelOptimizacionMaximo)
        return nombre + QStringLiteral("Niveles de optimización disponibles: 0 a %1").arg(kNivelOptimizacionMaximo);
    if (v < minimo || v > maximo)
        return General::Motivo_FueraDeRango(Etiqueta, minimo, maximo, decimales);
    return QString();
}

QString CategoriaFueraDeRango(const TValores& Valores)
{
    // In any other mode the category percentages are not in use, so a value out of range there
    // does not block the save.
    if (entero(Valores, "PTJBENQUE") != 2)
        return QString();
    for (const QString& c : categorias())
        for (const char* n : {"1", "2"}) {
            const QString campo = QStringLiteral("PTJBEN") + c + QLatin1String(n);
            const double v = Valores.value(campo).toDouble();
            if (v < 0 || v > 999.99)
                return campo;
        }
    return QString();
}

// Modes 4 and 5 are offered only with detail 2.
QList<int> ModosDescuentoCabecera(int Detalle)
{
    if (Detalle == 2)
        return {1, 2, 3, 4, 5, 6};
    return {1, 2, 3, 6};
}

// Call it after the new value of Campo is in the map, as the rules read it from there. Fields set
// here do not trigger further rules.
void AplicaDerivados(TValores& Valores, const QString& Campo)
{
    TValores& v = Valores;
    if (Campo == QLatin1String("MANODETA")) {
        if (entero(v, "MANODETA") != 2)
            for (const char* c : {"MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC"})
                pon(v, QLatin1String(c), 1);
    } else if (Campo == QLatin1String("PTJBENDETA")) {
        if (entero(v, "PTJBENDETA") == 1)
            for (const QString& c : DataSchema::ClavesBeneficio())
                pon(v, QStringLiteral("PTJBEN") + c + QLatin1Char('2'), 0.0);
    } else if (Campo == QLatin1String("PTJDTODETA")) {
        // With the detail changed from 2 to 1, a mode of 5 goes back to 1, while a mode of 6 is
        // kept.
        if (!ModosDescuentoCabecera(entero(v, "PTJDTODETA")).contains(entero(v, "PTJDTOQUEC")))
            pon(v, QStringLiteral("PTJDTOQUEC"), 1);
    } else if (Campo == QLatin1String("PTJBENQUE")) {
        // The two sets exclude each other: mode 1 zeroes the category pairs and any other value
        // zeroes the UNI pair.
        if (entero(v, "PTJBENQUE") == 1) {
            for (const QString& c : categorias())
                for (const char* n : {"1", "2"})
                    pon(v, QStringLiteral("PTJBEN") + c + QLatin1String(n), 0.0);
        } else {
            pon(v, QStringLiteral("PTJBENUNI1"), 0.0);
            pon(v, QStringLiteral("PTJBENUNI2"), 0.0);
        }
    }
}

} // namespace talvex::Opciones_Programa
