// Numbers of new documents: per calendar year, one above the highest of the
// year, and typed numbers normalised or refused.
#include "CadenaTestSupport.h"
#include "documents/Documento_Numeracion.h"

#include <gtest/gtest.h>

namespace {

using namespace talvex;
using namespace talvex::Datos;
using cadenatest::Cadena;

const QDate kHoy(2024, 5, 14);

class Numeracion : public Cadena {
protected:
    QString Nuevo(TDatosDiario d, const QString& anyo)
    {
        return Documento::NumeroNuevo(d, anyo, kHoy).value_or(QStringLiteral("(ninguno)"));
    }
};

TEST_F(Numeracion, FollowsTheHighestNumberOfTheYearIgnoringGaps)
{
    Documento(dd_Presupuestos, QStringLiteral("2023/00412"), 0, dedPendiente, {});
    Documento(dd_Presupuestos, QStringLiteral("2024/00002"), 0, dedPendiente, {});
    Documento(dd_Presupuestos, QStringLiteral("2024/00037"), 0, dedPendiente, {});
    Documento(dd_Presupuestos, QStringLiteral("2024/00037"), 1, dedPendiente, {});   // a version
    Documento(dd_Presupuestos, QStringLiteral("2025/00005"), 0, dedPendiente, {});
    Documento(dd_Pedidos, QStringLiteral("2024/00100"), 0, dedPendiente, {});

    struct Caso {
        TDatosDiario Diario;
        const char* Anyo;
        const char* Esperado;
    };
    const Caso casos[] = {
        {dd_Presupuestos, "", "2024/00038"},        // empty year: today's
        {dd_Presupuestos, "2024", "2024/00038"},    // 00003..00036 free: not filled
        {dd_Presupuestos, "2023", "2023/00413"},
        {dd_Presupuestos, "2026", "2026/00001"},    // a year without documents
        {dd_Presupuestos, "24", "0024/00001"},      // padded to 4, not read as 2024
        {dd_Presupuestos, "12025", "2025/00006"},   // the last 4 characters
        {dd_Pedidos, "2024", "2024/00101"},         // each journal its own numbers
        {dd_Albaranes, "", "2024/00001"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Nuevo(c.Diario, QLatin1String(c.Anyo)), QLatin1String(c.Esperado))
            << c.Diario << " '" << c.Anyo << "'";
}

TEST_F(Numeracion, NoProposalAfterTheLastSequenceOfTheYear)
{
    Documento(dd_Pedidos, QStringLiteral("2024/99999"), 0, dedPendiente, {});
    EXPECT_FALSE(Documento::NumeroNuevo(dd_Pedidos, QStringLiteral("2024"), kHoy).has_value());
    EXPECT_EQ(Nuevo(dd_Pedidos, QStringLiteral("2025")), QStringLiteral("2025/00001"));
}

TEST_F(Numeracion, TheLastDocumentDeletedFreesItsNumber)
{
    Documento(dd_Facturas, QStringLiteral("2024/00008"), 0, dedUnknow, {});
    Documento(dd_Facturas, QStringLiteral("2024/00009"), 0, dedUnknow, {});
    Quita(dd_Facturas, QStringLiteral("2024/00009"));
    EXPECT_EQ(Nuevo(dd_Facturas, QString()), QStringLiteral("2024/00009"));
}

TEST(NumeroNormaliza, TypedNumbers)
{
    struct Caso {
        const char* Texto;
        const char* Esperado;   // nullptr: refused
    };
    const Caso casos[] = {
        {"24/7", nullptr},            // the year has exactly 4 digits
        {"024/7", nullptr},
        {"2024/7", "2024/00007"},
        {" 2024 / 00012 ", "2024/00012"},
        {"2024/000012", "2024/00012"}, // the sequence's value fits 5 digits
        {"2024/1/2", nullptr},        // the sequence is "1/2"
        {"0002024/7", nullptr},
        {"2024-7", nullptr},
        {"2012/99999999999", nullptr}, // beyond an integer: not read as 0
        {"2012/2147483648", nullptr},
        {"2024/", nullptr},
        {"/7", nullptr},
        {"20a4/7", nullptr},
        {"+24/7", nullptr},
        {"12024/7", nullptr},         // a year over 4 digits, never "****"
        {"2024/100000", nullptr},     // a sequence over 5 digits
        {"2024/99999", "2024/99999"},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        const std::optional<QString> r = Documento::NumeroNormaliza(QLatin1String(c.Texto));
        if (c.Esperado)
            EXPECT_EQ(r.value_or(QStringLiteral("(refused)")), QLatin1String(c.Esperado)) << c.Texto;
        else
            EXPECT_FALSE(r.has_value()) << c.Texto << " gave " << r->toStdString();
    }
}

} // namespace
