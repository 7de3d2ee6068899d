// The journal upgrade's rules for an old document's header and lines, on any
// old values a damaged or hand-edited table may hold: today's fields come out
// within their ranges (the optimisation level one the options allow), and a
// whole number outside int takes its field's default and is noted, never
// undefined behaviour.  Every version band and journal is run.
// Input: lines "FIELD=value"; numbers as C text (the table reader gives only
// finite ones), logicals true from T or Y.
#include "FuzzTarget.h"

#include "upgrade/Actualizar_Documentos_Reglas.h"

#include <QHash>
#include <QList>

#include <cmath>
#include <cstdlib>

namespace {

using namespace talvex;
using namespace talvex::Actualizar::Documentos;

class Viejo : public TViejo {
public:
    explicit Viejo(const QByteArray& texto)
    {
        const QList<QByteArray> lineas = texto.split('\n');
        for (const QByteArray& l : lineas) {
            const qsizetype igual = l.indexOf('=');
            if (igual > 0)
                FValores.insert(l.left(igual).trimmed(), l.mid(igual + 1).trimmed());
        }
    }
    double N(const char* Campo) const override
    {
        bool ok = false;
        const double v = FValores.value(Campo).toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0;
    }
    QString C(const char* Campo) const override { return QString::fromLatin1(FValores.value(Campo)); }
    bool L(const char* Campo) const override
    {
        const QByteArray v = FValores.value(Campo);
        return !v.isEmpty() && QByteArray("TtYy").contains(v[0]);
    }

private:
    QHash<QByteArray, QByteArray> FValores;
};

void exige(bool cierto)
{
    if (!cierto)
        std::abort();
}

} // namespace

TALVEX_FUZZ_TARGET(reglas)
{
    static const QString versiones[] = {
        QStringLiteral("2.22"), QStringLiteral("2.25") + QChar(0x00DF), QStringLiteral("2.25"), QStringLiteral("2.28"),
        QStringLiteral("2.45"), QStringLiteral("2.48"), QStringLiteral("2.50"), QStringLiteral("2.60"),
        QStringLiteral("2.65"), QStringLiteral("2.70"), QStringLiteral("2.75"), QStringLiteral("2.76"),
        QStringLiteral("2.80"),
    };
    const Viejo viejo(talvex_fuzz::bytes(data, size));
    for (const QString& version : versiones) {
        const TBandas b = Bandas(version);
        for (int diario = 1; diario <= 4; ++diario) {
            TDatos_DiarioCabecera_Campos cab;
            const bool calcular = Cabecera(b, diario, viejo, viejo.L("HAYOFERTAS"), 0, cab);
            exige(cab.FDptOptNiv >= 0 && cab.FDptOptNiv <= 8);
            TDatos_DiarioLinea_Campos lin;
            lin.FTipo = TipoLinea(b, diario, viejo, lin.FTipo);
            Linea(b, diario, viejo, cab, calcular, {viejo.N("METROS1"), viejo.N("METROS2"), viejo.N("METROS3")}, lin);
            Descuentos(b, diario, viejo.N("IMPCDTO"), cab, lin);
            viejo.LimpiaFueraDeRango();
        }
    }
    return 0;
}
