#pragma once
// The rules of the program options: which values each field of the
// configuration record accepts, the fields other fields derive, the size
// boxes and the optimisation levels offered.  Values travel as a map of field
// name to value so that the rules run without a form or a table.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvex::Opciones_Programa {

using TValores = QMap<QString, QVariant>;

// The fields that hold an enumeration, in the order the save checks them.
const QStringList& CamposEnumerados();
// The numeric fields with a range, in the order the save checks them.
const QStringList& CamposNumericos();
// Allowed values of an enumerated field (1..max); 0 for a field that is none.
int MaximoEnumerado(const QString& Campo);
// Range of a numeric field; False for a field without one.
bool Rango(const QString& Campo, double& Minimo, double& Maximo, int& Decimales);

// Empty when Texto may be stored in Campo, else why not, naming the box by
// Etiqueta.  Numbers are typed as every box takes them (General::
// Str_ReadNumber: "1.000,5"); an empty box counts as 0.
QString Valida(const QString& Campo, const QString& Texto, const QString& Etiqueta = QString());
// The category percentages (every PTJBEN pair but UNI) checked while profit
// is broken down: the first field outside 0..999.99, or empty.
QString CategoriaFueraDeRango(const TValores& Valores);

// Reads a typed number as the program writes it; False when it is none.
bool Numero_DeTexto(const QString& Texto, double& Valor);
// A picture size: an integer 0..9999 as every box reads one ("1.200"), an
// empty box counting as 0; and why a size box refuses its text (empty: it
// does not), naming the box.
constexpr int kTamanyoMaximo = 9999;
bool Tamanyo_DeTexto(const QString& Texto, int& Valor);
QString MotivoTamanyo(const QString& Texto, const QString& Etiqueta);

// Levels offered for the bar optimisation: 0 to 8 (level 9 never finishes).
constexpr int kNivelOptimizacionMaximo = 8;

// After Campo changed: the fields it derives (labour modes back to simple,
// second percentages cleared, discount mode kept within the detail, the
// percentages the profit mode does not use cleared).
void AplicaDerivados(TValores& Valores, const QString& Campo);

// The discount modes of a header offered for a discount detail.
QList<int> ModosDescuentoCabecera(int Detalle);

// The picture sizes switched on with "Imprimir bitmap": offer, summarised
// offer, builder offer and internal use 1200 x 600; workshop sheet 2000 x 1000.
struct TTamanyoImpreso {
    int W, H;
};
constexpr TTamanyoImpreso kTamanyoImpreso = {1200, 600};
constexpr TTamanyoImpreso kTamanyoHojaTaller = {2000, 1000};

} // namespace talvex::Opciones_Programa
