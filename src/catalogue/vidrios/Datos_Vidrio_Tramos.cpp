/*
 * Edits and searches tables of price steps, converts three stored layouts into the same step
 * record, and works out and checks the figures of bulk changes. Add is what keeps a table sorted;
 * the readers append in stored order without clearing or sorting, so they need an empty table. The
 * checks at the end must pass before Escribe, which narrows the count without testing it.
 */
#include "catalogue/vidrios/Datos_Vidrio_Tramos.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"

#include <limits>

namespace Datos_Vidrio_Tramos {

// The pointer goes into the vector: adding or deleting steps can leave it dangling.
PDatos_Vidrio_CosteTramo_Eto Get(TDatos_Vidrio_CosteTramo_Etos& tabla, int E)
{
    if (E < 0 || E >= int(tabla.size()))
        return nullptr;
    return &tabla[size_t(E)];
}

int Add(TDatos_Vidrio_CosteTramo_Etos& tabla, double Desde, double Valor, bool EsPorcentaje)
{
    size_t i = 0;
    // Equal thresholds are passed over, so a new step lands after them: adding 2 to thresholds 1,
    // 2, 2, 5 gives index 3.
    while (i < tabla.size() && !(tabla[i].Desde > Desde))
        ++i;
    tabla.insert(tabla.begin() + std::ptrdiff_t(i), TDatos_Vidrio_CosteTramo_Eto{Desde, Valor, EsPorcentaje});
    return int(i);
}

// Changing a threshold would break the order; to move a step, delete it and add it again.
bool Edit(TDatos_Vidrio_CosteTramo_Etos& tabla, int Item, double Valor, bool EsPorcentaje)
{
    PDatos_Vidrio_CosteTramo_Eto t = Get(tabla, Item);
    if (!t)
        return false;
    t->Valor = Valor;
    t->EsPorcentaje = EsPorcentaje;
    return true;
}

bool Delete(TDatos_Vidrio_CosteTramo_Etos& tabla, int Item)
{
    if (!Get(tabla, Item))
        return false;
    tabla.erase(tabla.begin() + Item);
    return true;
}

// No rounding here, unlike Aplicable: a step at 0.49 is not found with the computed product 0.7 x
// 0.7.
int Index(const TDatos_Vidrio_CosteTramo_Etos& tabla, double Desde)
{
    for (size_t i = 0; i < tabla.size(); ++i)
        if (tabla[i].Desde == Desde)
            return int(i);
    return -1;
}

const TDatos_Vidrio_CosteTramo_Eto* Aplicable(const TDatos_Vidrio_CosteTramo_Etos& tabla, double Medida)
{
    // Measure and threshold compared as decimals (to 6 places): an area or an
    // edge length worked out from the sides in binary falls just short of the
    // decimal it stands for (0,7 x 0,7 is 0,48999999999999994).
    const double medida = General::Float_Round(Medida, 6);
    const TDatos_Vidrio_CosteTramo_Eto* r = nullptr;
    // Runs to the end because the last match wins. With thresholds 1, 2 and 5, a measure of 3 gets
    // the step at 2; if that step has Valor 0 it is skipped and the step at 1 applies.
    for (const TDatos_Vidrio_CosteTramo_Eto& t : tabla)
        if (t.Desde > 0 && t.Valor > 0 && medida >= General::Float_Round(t.Desde, 6))
            r = &t;
    return r;
}

// (2, 10, 50) becomes 10 percent from 2 on, and the amount 50 is dropped; (2, 0, 50) becomes an
// amount of 50.
TDatos_Vidrio_CosteTramo_Eto DeAntiguo(double Umbral, double Porcentaje, double Importe)
{
    const bool pct = Porcentaje != 0;
    return {Umbral, pct ? Porcentaje : Importe, pct};
}

bool DePar(double Umbral, double Porcentaje, TDatos_Vidrio_CosteTramo_Eto& tramo)
{
    // Only a pair with both figures 0 is empty. (3, 0) is kept as an amount of 0, which Aplicable
    // then passes over.
    if (Umbral == 0 && Porcentaje == 0)
        return false;
    tramo = {Umbral, Porcentaje, Porcentaje != 0};
    return true;
}

void Escribe(talvex::TFileBinary& f, const TDatos_Vidrio_CosteTramo_Etos& tabla)
{
    // The cast loses nothing only up to 65,535 steps, which TablaCabe makes sure of.
    f.Write_Word(quint16(tabla.size()));
    for (const TDatos_Vidrio_CosteTramo_Eto& t : tabla) {
        f.Write_Double(t.Desde);
        f.Write_Double(t.Valor);
        f.Write_Boolean(t.EsPorcentaje);
    }
}

// Steps are appended one by one as they are read: a count from the record
// never sizes an allocation.
void Lee(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla)
{
    const int n = f.Read_Word();
    for (int i = 0; i < n; ++i) {
        TDatos_Vidrio_CosteTramo_Eto t;
        t.Desde = talvex::CatalogoBlobs::LeeReal(f);
        t.Valor = talvex::CatalogoBlobs::LeeReal(f);
        t.EsPorcentaje = f.Read_Boolean();
        tabla.push_back(t);
    }
}

void LeeAntigua(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla)
{
    const int n = f.Read_Word();
    for (int i = 0; i < n; ++i) {
        const double umbral = talvex::CatalogoBlobs::LeeReal(f);
        const double porcentaje = talvex::CatalogoBlobs::LeeReal(f);
        const double importe = talvex::CatalogoBlobs::LeeReal(f);
        tabla.push_back(DeAntiguo(umbral, porcentaje, importe));
    }
}

void LeePares(talvex::TFileBinary& f, TDatos_Vidrio_CosteTramo_Etos& tabla, bool Guarda)
{
    // Any other count aborts before a pair is read, as the layout has a fixed length.
    General::AbortIf(f.Read_Word() != 5);
    for (int i = 0; i < 5; ++i) {
        // Both figures are read even when Guarda is off, to leave the position after the block.
        const double umbral = talvex::CatalogoBlobs::LeeReal(f);
        const double porcentaje = talvex::CatalogoBlobs::LeeReal(f);
        TDatos_Vidrio_CosteTramo_Eto t;
        if (Guarda && DePar(umbral, porcentaje, t))
            tabla.push_back(t);
    }
}

double CambiaValor(double Actual, double Valor, int Como)
{
    switch (Como) {
    case 0:
        return Valor;
    case 1:
        return Actual + Valor;
    case 2:
        // Valor is a percentage and may be negative: 200 with 5 gives 210, with -10 gives 180.
        return Actual + Actual * Valor / 100;
    default:
        return 0;
    }
}

bool CambiaCoste(double Actual, double Valor, int Como, double& Nuevo)
{
    // Nuevo is set even when the result is False, so callers must look at the result before using
    // it. The range is tested after rounding: -0.0004 becomes 0 and passes.
    Nuevo = General::Float_Round(CambiaValor(Actual, Valor, Como), kCosteDecimales);
    return Nuevo >= 0 && Nuevo <= kCosteMaximo;
}

// QString::size counts UTF-16 units, so a character outside the basic plane counts as two. A
// maxLen of 0 admits only an empty text.
bool TextoCabe(const QString& texto, int maxLen) { return texto.size() <= maxLen; }

bool TablaCabe(const TDatos_Vidrio_CosteTramo_Etos& tabla)
{
    // One step more would wrap the stored count to 0.
    if (tabla.size() > std::numeric_limits<quint16>::max())
        return false;
    // Each figure as the reader takes it back.
    for (const TDatos_Vidrio_CosteTramo_Eto& t : tabla)
        if (!talvex::CatalogoBlobs::RealValido(t.Desde) || !talvex::CatalogoBlobs::RealValido(t.Valor))
            return false;
    return true;
}

bool CabeEnWord(int v) { return v >= 0 && v <= std::numeric_limits<quint16>::max(); }

bool CabeEnSmallint(int v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

} // namespace Datos_Vidrio_Tramos

// Empties the five tables but keeps the array, giving the appending readers the clean start they
// need.
void TDatos_Vidrio_TablasTramos::ClearTramos()
{
    for (TDatos_Vidrio_CosteTramo_Etos& t : FTramos)
        t.clear();
}

bool TDatos_Vidrio_TablasTramos::TramosCaben() const
{
    for (const TDatos_Vidrio_CosteTramo_Etos& t : FTramos)
        if (!Datos_Vidrio_Tramos::TablaCabe(t))
            return false;
    return true;
}
