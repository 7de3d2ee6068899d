#pragma once
// For the cut sheet and the workshop sheet: a stored optimisation whose bars
// a test gives one by one, and the demo check's quote (V1H-PR60 x 2 and
// COR2H-CR70 x 1, calculated: its optimisation stored in OPTIMIZCOR).
#include "internal/InternoTestSupport.h"

#include "documents/Datos_Optimizacion.h"

#include <stdexcept>

namespace printoutstest {

// A bar of a test's optimisation: Unidades bars of Medida, the offcut as
// trims and kerfs (Sob) and the free end (Libre), cut in Piezas pieces of
// Pieza mm (45º both ends) from line Origen.
struct BarraPrueba {
    QString Perfil = Demo::kMarcoPR;
    QString Acabado = Demo::kAcabadoBlanco;
    QString Subacabado{};
    int Medida = 6500;
    int Sob = 24, Libre = 376;
    int DescCab = 10, DescCor = 4;
    int Unidades = 1;
    int Pieza = 1525, Piezas = 4;
    QString Origen{};
};

// The optimisation of those bars as the header stores it.  Each bar is
// first made by the optimiser (a piece of its own profile alone in a bar),
// then given the test's values.
inline QByteArray OptimizacionDe(const std::vector<BarraPrueba>& Barras)
{
    TDatos_Optimizacion o;
    for (size_t i = 0; i < Barras.size(); ++i)
        o.AddTmpCorte(1, 6000, nullptr, QStringLiteral("1"), QString(), QStringLiteral("TMP%1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("BL"), QString(), QString(), 4000, 1, dpc90, dpc90, 0, 0, 0);
    o.Calc();
    if (o.Barras_Count() != int(Barras.size()))
        throw std::runtime_error("la optimización de prueba no da una barra por pieza");
    for (size_t i = 0; i < Barras.size(); ++i) {
        const BarraPrueba& x = Barras[i];
        TDatos_Optimizacion_Barra& b = *o.Barras_Get(int(i));
        b.Perfil = x.Perfil;
        b.Acabado = x.Acabado;
        b.SubAcabado = x.Subacabado;
        b.Medida = x.Medida;
        b.MedidaSob = x.Sob;
        b.MedidaLibre = x.Libre;
        b.MedidaDescCab = x.DescCab;
        b.MedidaDescCor = x.DescCor;
        b.Unidades = x.Unidades;
        b.Cortes = {TDatos_Optimizacion_Corte{x.Pieza, dpc45, dpc45, x.Origen, QString(), x.Piezas}};
    }
    return o.SaveTo_Bytes();
}

// Writes Blob into the OPTIMIZCOR of the document the journal's header
// table stands on.
inline void GuardaOptimizacion(TDatosDiario Diario, const QByteArray& Blob)
{
    GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
    t->Edit();
    t->FieldByName(QStringLiteral("OPTIMIZCOR"))->SetAsBytes(Blob);
    t->Post();
}

// The demo check's quote 2026/00091 for the private customer, calculated:
//   0001 V1H-PR60 x 2 (700 x 1000, one sash)
//   0002 COR2H-CR70 x 1 (1600 x 1200, two sliding sashes)
class PresupuestoTaller : public CarpetaPrograma {
public:
    static inline const QString kNumero = QStringLiteral("2026/00091");

    PresupuestoTaller()
    {
        TDatos_DiarioCabecera c;
        CabeceraNueva(c, dd_Presupuestos, kNumero, 0, Demo::kClienteParticular, QDate(2026, 3, 9));
        GuardaCabecera(c);
        TDatos_DiarioLinea l;
        LineaEstructura(l, c, 1, QStringLiteral("V1H-PR60"), 2, QStringLiteral("DORMITORIO"));
        GuardaLinea(l);
        LineaEstructura(l, c, 2, QStringLiteral("COR2H-CR70"), 1);
        GuardaLinea(l);
        Calcula(dd_Presupuestos, kNumero);
        Selecciona(dd_Presupuestos, kNumero);
    }
};

} // namespace printoutstest
