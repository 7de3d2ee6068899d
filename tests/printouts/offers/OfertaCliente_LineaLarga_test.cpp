// A line whose description is taller than a page: the customer offer prints
// every word of it once, in order, then the next line and the totals.
#include "OfertaTestSupport.h"

#include "TestPdf.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;

// Keep this at 999 or less: the words are numbered with zeros to three digits and read back by a
// pattern of exactly three, so p1000ventana would never be matched.
constexpr int kPalabras = 600;

// Pairs a layout's print call with the ending of the PDF name it must produce; the test opens the
// file by that ending, so the two have to change together.
struct Formato {
    const char* Sufijo;
    bool (*Imprime)();
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Imprime.
const Formato kFormatos[] = {
    {"ParaClienteFormatoNormal",
     [] {
         return DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(Normal(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos);
     }},
    {"ParaClienteFormatoColumnas",
     [] {
         return DiarioPresupuestos_Impreso_OfertaClienteColu::Imprimir(Columnas(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos);
     }},
    {"ParaClienteFormatoResumido",
     [] {
         return DiarioPresupuestos_Impreso_OfertaClienteResu::Imprimir(Resumido(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos);
     }},
    {"ParaClienteFormatoExtendido",
     [] {
         return DiarioPresupuestos_Impreso_OfertaClienteExte::Imprimir(Extendido(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos);
     }},
    {"ParaClienteFormatoConstructora",
     [] {
         return DiarioPresupuestos_Impreso_OfertaClienteCons::Imprimir(Constructora(dd_Presupuestos), Pdf(),
                                                                        dd_Presupuestos);
     }},
};

TEST(OfertaClienteLineaLarga, CadaPalabraUnaVezYLuegoLaLineaSiguienteYLosTotales)
{
    CarpetaPrograma p;
    DocumentoPrueba d;
    QStringList palabras;
    // Each word is unique (p001ventana, p002ventana and so on), so a lost, repeated or displaced
    // one shows up when the joined texts are compared.
    for (int i = 1; i <= kPalabras; ++i)
        palabras << QStringLiteral("p%1ventana").arg(i, 3, 10, QLatin1Char('0'));
    d.Lineas.clear();
    LineaPrueba larga;
    larga.Linea = 1;
    larga.Descripcion = palabras.join(QLatin1Char(' '));
    LineaPrueba siguiente;
    siguiente.Linea = 2;
    siguiente.Descripcion = QStringLiteral("Siguiente");
    // The long line's Importe is left unset: the expected base of 150 counts on its default
    // supplying the other 100.
    siguiente.Importe = 50;
    d.Lineas = {larga, siguiente};
    // Stored once, before the loop, so all the layouts print the same document.
    Guarda(p, d);
    for (const Formato& f : kFormatos) {
        SCOPED_TRACE(f.Sufijo);
        // A failed print ends the whole test, leaving the later layouts untried; the trace above
        // names the one at fault.
        ASSERT_TRUE(f.Imprime());
        const QString texto =
            talvex_test::PdfText(p.Listados() + "/Presupuesto 2026_00050 " + QLatin1String(f.Sufijo) + ".pdf");
        // The description's words as read, in order.
        QStringList leidas;
        // The word boundaries reject words run together: p001ventanap002ventana yields no match at
        // all.
        const QRegularExpression palabra(QStringLiteral("\\bp\\d{3}ventana\\b"));
        for (auto it = palabra.globalMatch(texto); it.hasNext();)
            leidas << it.next().captured();
        EXPECT_EQ(leidas.join(' ').toStdString(), palabras.join(' ').toStdString());
        // The next line and the total (150 + 21 %) after the last word.
        const qsizetype ultima = texto.lastIndexOf(palabras.back());
        const qsizetype despues = texto.indexOf(QStringLiteral("Siguiente"));
        // Without this stop, a missing last word (-1) would let the order check below pass for any
        // position found.
        ASSERT_GE(ultima, 0);
        EXPECT_GT(despues, ultima);
        // The search starts at the next line, so a 181,50 printed earlier does not count.
        EXPECT_GT(texto.indexOf(QStringLiteral("181,50"), despues), despues) << texto.mid(despues).toStdString();
    }
}

} // namespace
