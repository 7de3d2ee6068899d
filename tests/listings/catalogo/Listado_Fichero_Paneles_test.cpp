// The panel and shutter-box listings on the demo folder, and the glazing-bead
// tables: panels with their per-finish costs under them, boxes with their
// costs in the row, a zero printing nothing; the beads' text of a reducer;
// "Total tablas:" counting tables in "Componentes".
#include "ListadosTestSupport.h"

#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "listings/catalogo/Listado_Fichero_Paneles.h"
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"
#include "report/PreparedPages.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QRegularExpression>

namespace {

using namespace listadostest;

// Gathers one field of the recorded rows as text, in row order. A row without that key adds an
// empty string instead of being skipped, so comparing the whole list also checks how many rows
// there are.
QStringList campo(const QList<QVariantMap>& filas, const char* nombre)
{
    QStringList r;
    for (const auto& f : filas)
        r << f.value(QLatin1String(nombre)).toString();
    return r;
}

class ListadoPanelesCajones : public ListadoTest {
protected:
    // Runs a listing form without its options window. The caller's lambda fills the form's own
    // parameter record just before Listar, and Ok is the result expected of Listar. A mismatch is
    // recorded without stopping, so the form always reaches the caller.
    template <class F, class Ajusta>
    FormPtr<F> Lista(int Listado, Ajusta&& ajusta, bool Ok = true)
    {
        auto f = Form_Create<F>();
        f->FParametros->FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        // Must be set before Listar: the tests read FFilas and FFilasLineas after the run.
        f->FGuardarFilas = true;
        ajusta(*f, Listado);
        EXPECT_EQ(f->Listar(), Ok);
        return f;
    }
    // An empty Acabado leaves the finish filter open; Orden 1 is the order by name.
    FormPtr<TListado_Fichero_Paneles_Form> Paneles(int Listado, const QString& Acabado = QString(), int Orden = 0)
    {
        return Lista<TListado_Fichero_Paneles_Form>(Listado, [&](auto& f, int l) {
            f.FParametrosPaneles.Listado = l;
            f.FParametrosPaneles.Orden = Orden;
            f.FParametrosPaneles.FilAcabado->SetTexto(Acabado);
        });
    }
    FormPtr<TListado_Fichero_Cajones_Form> Cajones(int Listado, bool Ok = true)
    {
        return Lista<TListado_Fichero_Cajones_Form>(
            Listado, [&](auto& f, int l) { f.FParametrosCajones.Listado = l; }, Ok);
    }
};

// The demo's panel PAN24 (24 thick) with its four finishes at 28 € the white
// one, 0,5 m² minimum and no multiples; the box CAJ180 (180 high) at 30 € a
// square metre, 0,3 m² minimum.
TEST_F(ListadoPanelesCajones, LosDelDemo)
{
    auto pn = Paneles(Listado_Fichero_Paneles::lpNormal);
    EXPECT_EQ(campo(pn->FFilas, "CODIGO"), QStringList({Demo::kPanel}));
    EXPECT_EQ(campo(pn->FFilas, "ESPESOR"), QStringList({"24"}));
    // The newline right after 24 makes the thickness the last thing on the row, so a cost column
    // slipping into this kind would fail here.
    EXPECT_TRUE(TextoPdf("Listado - fichero de paneles").contains(QRegularExpression(QStringLiteral("PAN24\\s+Panel sándwich liso 24\\s+.+\\s24\\n"))));

    auto pc = Paneles(Listado_Fichero_Paneles::lpCostes);
    EXPECT_EQ(campo(pc->FFilasLineas, "ACABADO"), QStringList({"BL", "MA", "NG", "PL"}));
    EXPECT_EQ(pc->FFilasLineas[0].value("COSTEM2"), "28,000");
    EXPECT_EQ(pc->FFilasLineas[0].value("COSTEMMIN"), "0,500");
    EXPECT_EQ(pc->FFilasLineas[0].value("COSTEMULX"), "");
    // The PDF is looked up by its title, which both panel kinds share, so the text has to be read
    // after the run it belongs to and before the next one.
    const QString texto = TextoPdf("Listado - fichero de paneles");
    // The line must end right after 0,500, which shows that the zero multiples leave no text
    // behind.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("PAN24\\s+BL\\s+28,000\\s+0,500\\n")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total registros:\\s+1\\b"))));

    auto cc = Cajones(Listado_Fichero_Paneles::lpCostes);
    // Stops the test unless there is exactly one box, because the lines below index row 0.
    ASSERT_EQ(cc->FFilas.size(), 1);
    EXPECT_EQ(cc->FFilas[0].value("COSTEM2"), "30,000");
    EXPECT_EQ(cc->FFilas[0].value("COSTEMMIN"), "0,300");
    EXPECT_EQ(cc->FFilas[0].value("COSTEMULY"), "");
    auto cn = Cajones(Listado_Fichero_Paneles::lpNormal);
    EXPECT_EQ(cn->FFilas[0].value("ALTO"), "180");
    EXPECT_TRUE(TextoPdf("Listado - fichero de cajones").contains("Listado del fichero de cajones"));
}

// The finish filter narrows the finishes read (one or a range), a panel
// without an accepted finish is left out; "Nombre" sorts the panels by name.
TEST_F(ListadoPanelesCajones, AcabadosDeLosPaneles)
{
    // APAN comes before PAN24 by code, but its name comes after by name, so the two orders cannot
    // be confused. Its only finish is NG, which decides when the filters below keep it.
    Demo::Alta(p.D.Paneles, {{"CODIGO", QStringLiteral("APAN")}, {"NOMBRE", QStringLiteral("Zócalo")}});
    Demo::Alta(p.D.Paneles2, {{"CODIGO", QStringLiteral("APAN")}, {"ACABADO", QStringLiteral("NG")}, {"COSTEM2", 10}});
    auto uno = Paneles(Listado_Fichero_Paneles::lpCostes, QStringLiteral("BL"));
    EXPECT_EQ(campo(uno->FFilas, "CODIGO"), QStringList({Demo::kPanel}));
    EXPECT_EQ(campo(uno->FFilasLineas, "ACABADO"), QStringList({"BL"}));
    EXPECT_TRUE(uno->FTitulo.endsWith("Solo de los acabados \"BL\""));
    // Of PAN24's BL, MA, NG and PL the range keeps MA and NG, and APAN adds its NG: three cost
    // lines over two panels.
    auto rango = Paneles(Listado_Fichero_Paneles::lpCostes, QStringLiteral("MA .. NG"), 1);
    EXPECT_EQ(campo(rango->FFilas, "CODIGO"), QStringList({Demo::kPanel, "APAN"}));   // "Panel…" before "Zócalo"
    QStringList acabados = campo(rango->FFilasLineas, "ACABADO");
    // Sorted so that the check covers which finishes passed, not the order of the lines.
    acabados.sort();
    EXPECT_EQ(acabados, QStringList({"MA", "NG", "NG"}));
    // "Normal" ignores the finish filter.
    auto normal = Paneles(Listado_Fichero_Paneles::lpNormal, QStringLiteral("BL"));
    // The same "BL" filter dropped APAN from the cost listing above; here both panels remain.
    EXPECT_EQ(normal->FFilas.size(), 2);
    EXPECT_FALSE(normal->FTitulo.contains("acabados"));
}

TEST_F(ListadoPanelesCajones, VentanasYPermiso7)
{
    // The handler has to be queued before Abrir, whose window it drives. It does not accept the
    // window, so Abrir returns false.
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de paneles");
        auto* listado = Ctl<TMyComboBox>(f, "EdListado");
        EXPECT_TRUE(Ctl<QLineEdit>(f, "EdFilAcabado")->isHidden());
        listado->setCurrentIndex(1);
        // In Qt, setCurrentIndex does not emit activated, which stands for a user's choice, so the
        // test emits it by hand to make the window update its filters.
        emit listado->activated(1);
        EXPECT_FALSE(Ctl<QLineEdit>(f, "EdFilAcabado")->isHidden());
        Ctl(f, "BtnFilPanel");
    });
    EXPECT_FALSE(Listado_Fichero_Paneles::Abrir());
    dialogos.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), "Listado del fichero de cajones");
        EXPECT_EQ(f.findChild<QLineEdit*>("EdFilAcabado"), nullptr);
        Ctl(f, "BtnFilCajon");
    });
    EXPECT_FALSE(Listado_Fichero_Cajones::Abrir());
    // All rights are granted except the one at index 7, counted from zero. The session must start
    // before the run below, which then expects Listar to return false for the cost kind.
    QString permisos(Global::kPermisos, QLatin1Char('S'));
    permisos[7] = QLatin1Char('N');
    Global::Sesion_Inicia(QStringLiteral("PEPE"), QStringLiteral("Pepe"), permisos);
    Cajones(Listado_Fichero_Paneles::lpCostes, false);
}

// --- Glazing-bead tables ----------------------------------------------------------------------------

TEST(ListadoTablasJunquillos, TextoDeLosJunquillos)
{
    using talvex::Listado_Fichero_TablasJunquillos::JunquillosTexto;
    // The reducer joint has two spaces before the plus sign and one after; the comparison is
    // exact.
    EXPECT_EQ(JunquillosTexto("J1", "J2", dejeReductor), "J1  + J2");
    EXPECT_EQ(JunquillosTexto("J1", "J2", dejeRectoClipar90), "J1 / J2");
    EXPECT_EQ(JunquillosTexto("J1", "", dejeReductor), "J1");
    // Only the second code: printed alone, without a joint.
    EXPECT_EQ(JunquillosTexto("", "J2", dejeRectoClipar90), "J2");
    EXPECT_EQ(JunquillosTexto("", "J2", dejeReductor), "J2");
    EXPECT_EQ(JunquillosTexto("", "", dejeReductor), "");
}

// Same flow as the fixture above for a form whose destination sits inside its own parameter
// record.
class ListadoTablas : public ListadoTest {
protected:
    FormPtr<TListado_Fichero_TablasJunquillos_Form> Lista(int Listado)
    {
        auto f = Form_Create<TListado_Fichero_TablasJunquillos_Form>();
        f->FParametrosTablas.FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f->FParametrosTablas.Listado = Listado;
        f->FGuardarFilas = true;
        EXPECT_TRUE(f->Listar());
        return f;
    }
};

// The demo's two tables, each once with its rows under it; a table without
// rows (its blob unreadable) still prints; "Total tablas:" counts tables.
TEST_F(ListadoTablas, ComponentesBajoCadaTabla)
{
    // DATOS cannot be read as a table, so TJ-VACIA has a master row but no lines.
    Demo::Alta(p.D.Tabjunqu, {{"CODIGO", QStringLiteral("TJ-VACIA")}, {"NOMBRE", QStringLiteral("Sin filas")},
                              {"DATOS", QByteArray("no es una tabla")}});
    auto f = Lista(Listado_Fichero_TablasJunquillos::ltComponentes);
    EXPECT_EQ(campo(f->FFilas, "CODIGO"), QStringList({Demo::kTablaJunquillosCR, Demo::kTablaJunquillosPR, "TJ-VACIA"}));
    // Each line carries the code of its table, so counting a code gives the number of lines under
    // that table.
    const QStringList tablas = campo(f->FFilasLineas, "CODIGO");
    EXPECT_GT(tablas.count(Demo::kTablaJunquillosPR), 0);
    EXPECT_GT(tablas.count(Demo::kTablaJunquillosCR), 0);
    EXPECT_EQ(tablas.count("TJ-VACIA"), 0);
    const QString texto = TextoPdf("Listado - fichero de tablas de junquillos");
    // Matches the code only at the start of a text line. One match means the code is printed once
    // for the table and not repeated on each of its rows.
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("\\n\\s*TJ-PR60\\s"))), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains("TJ-VACIA"));
    EXPECT_TRUE(texto.contains("Tipo junquillo"));
    // Two demo tables plus TJ-VACIA make 3, so a table without rows counts too.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total tablas:\\s+3\\b"))));
    EXPECT_TRUE(texto.contains("JUN-INT"));
}

} // namespace
