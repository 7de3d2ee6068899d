/*
 * Works out the hidden concept dialog's figures, control states and title from plain values, so
 * that the form only has to apply them. Nothing is stored between calls.
 */
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_EditConcepto_Reglas.h"

namespace talvex::DiarioPresupuestos_Edit_EditConcepto {

double CifraUnitaria(double CalcCoste, bool IncluirBeneficio, double PtjBeneficio)
{
    // The percentage is added to the cost: a cost of 10 with 20 percent gives 12.
    return IncluirBeneficio ? CalcCoste * (1 + PtjBeneficio / 100) : CalcCoste;
}

TEstados Estados(General::TRecordEditMode Modo, bool MostrarCalculos, bool IncluirBeneficio, bool Fijado,
                 bool CalcOk)
{
    TEstados e;
    const bool edita = Modo != General::rem_Show;
    e.Calculos = MostrarCalculos;
    e.VerCoste = !IncluirBeneficio;
    e.Escribe = edita;
    // The lock opens these boxes for typing; unlocked, they show the master's or the calculation's
    // figures.
    e.EscribeFijables = edita && Fijado;
    // With profit included the cost box gives way to the amount, so the lock cannot be changed
    // there.
    e.BotonFijado = edita && !IncluirBeneficio;
    e.FijadoPulsado = Fijado;
    e.ColorCalculados = CalcOk ? ccCalcOk : ccCalcMal;
    // The lock outranks the calculation's state: locked with CalcOk false, these show ccFijado and
    // the rest ccCalcMal.
    e.ColorFijables = Fijado ? ccFijado : e.ColorCalculados;
    e.LabCalcCoste = IncluirBeneficio ? QStringLiteral("Importe unitario") : QStringLiteral("Coste unitario");
    e.LabCalcTotal = IncluirBeneficio ? QStringLiteral("= Importe total") : QStringLiteral("= Coste total");
    e.HintTotal = IncluirBeneficio ? QStringLiteral("Muestra el importe total") : QStringLiteral("Muestra el coste total");
    return e;
}

QString Titulo(General::TRecordEditMode Modo)
{
    switch (Modo) {
    case General::rem_Edit: return QStringLiteral("Modificando concepto oculto");
    case General::rem_Add: return QStringLiteral("Añadiendo concepto oculto");
    default: return QStringLiteral("Mostrando concepto oculto");
    }
}

} // namespace talvex::DiarioPresupuestos_Edit_EditConcepto
