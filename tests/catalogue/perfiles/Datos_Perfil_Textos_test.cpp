// Texts of rule lines and points, and the sorted point lookup against the
// calculation's walk on a large generated point set.
#include "CatalogoGenerado.h"
#include "CatalogoTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil_Textos.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos_Busqueda.h"
#include "foundation/idioma/Idioma.h"

#include <gtest/gtest.h>

using namespace catalogotest;

namespace {

// Checks the texts shown for accessory rules, related profiles and profile points, then checks
// that the sorted point lookup agrees with the plain walk. The text tests share a fixture that
// loads a generated language into the global one before each test and releases it afterwards, so
// expected values can be asked from the same text functions. The lookup test needs no language: it
// fills one large point set from a seeded generator, puts thousands of random queries to both
// searches and compares the indexes. It ends with a small set stored out of order, where the
// result depends on the stored sequence.
QStringList vacios(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString();
    return l;
}

// A language whose enumeration texts name their id and line, so that every
// condition has a distinct non-empty text.
class TextosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString src = QStringLiteral("[90] otros\n283 t\n|Todos los demás\n[200] enumeraciones\n");
        for (int id = 1; id <= 700; ++id) {
            src += QStringLiteral("%1 t\n").arg(id);
            for (int line = 1; line <= 16; ++line)
                src += QStringLiteral("|e%1.%2\n").arg(id).arg(line);
        }
        Idioma::ParseSource(src, Idioma::IdiomaGlobal_Crea());
    }
    void TearDown() override { Idioma::IdiomaGlobal_Libera(); }
};

} // namespace

TEST_F(TextosTest, AccessoryLineColumns)
{
    // Confirms that the generated source was parsed and reached the global language before any
    // other text is compared.
    ASSERT_EQ(PerfilPunto_TextoTodos(), QStringLiteral("Todos los demás"));
    const QString apertura = DatosPerfilAccesorio_SiApertura_Texto(dpasaCorredera, -1);
    const QString calidad = DatosPerfilAccesorio_SiCalidad_Texto(dpasdAlta, -1);
    // An empty condition text could not be told apart from the blank padding in the expected
    // columns, so the cases below would prove nothing.
    ASSERT_FALSE(apertura.isEmpty());
    ASSERT_FALSE(calidad.isEmpty());
    struct Caso {
        const char* Nombre;
        std::function<void(TDatos_Perfil_Accesorios_Item&)> Cambia;
        QString Cantidad;
        QStringList Condiciones; // columns 4 on, packed
    };
    const std::vector<Caso> casos = {
        {"fixed quantity", [](auto& a) { a.Unidades = 3; }, QStringLiteral("3"), {}},
        {"grouped thousands", [](auto& a) { a.Unidades = 1234; }, QStringLiteral("1.234"), {}},
        {"factor with minimum",
         [](auto& a) {
             // The factor is shown only in the cases where the fixed units are zero; cases that
             // leave the units alone expect the helper's "2".
             a.Unidades = 0;
             a.Factor = 1.5;
             a.UnidadesMinimas = 4;
         },
         QStringLiteral("x1,5 (min.4)"),
         {}},
        {"factor alone",
         [](auto& a) {
             a.Unidades = 0;
             a.Factor = 2;
         },
         QStringLiteral("x2"),
         {}},
        {"no quantity", [](auto& a) { a.Unidades = 0; }, QString(), {}},
        // Conditions in the drawing order (opening before quality), then the range.
        {"conditions and range",
         [](auto& a) {
             // Quality is assigned before opening on purpose: the expected order must come from
             // the column function, not from the order of assignment.
             a.SiCalidad = dpasdAlta;
             a.SiApertura = dpasaCorredera;
             a.SiMedidaDe = 1200;
         },
         QStringLiteral("2"),
         {apertura, calidad, QStringLiteral("1.200..")}},
        {"range to only", [](auto& a) { a.SiMedidaA = 50; }, QStringLiteral("2"), {QStringLiteral("..50")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        auto a = Accesorio(QStringLiteral("A"), QStringLiteral("ESC"), 0);
        c.Cambia(a);
        const QStringList col = Datos_Perfil_Accesorios::ColumnasTexto(a);
        // Kind, code and quantity take the first three columns and the packed conditions the other
        // twelve.
        ASSERT_EQ(col.size(), 15);
        EXPECT_EQ(col[0], DatosPerfilAccesorio_Tipo_Texto(dpatVarios, -1));
        EXPECT_EQ(col[1], QStringLiteral("ESC"));
        EXPECT_EQ(col[2], c.Cantidad);
        QStringList esperadas = c.Condiciones;
        // Padding to twelve also proves that no stray text follows the expected conditions.
        while (esperadas.size() < 12)
            esperadas << QString();
        EXPECT_EQ(col.mid(3), esperadas);
        // Fifteen columns need fourteen separators, so empty columns must keep theirs when joined.
        EXPECT_EQ(Datos_Perfil_Textos::Une(col).count(QStringLiteral(" | ")), 14);
    }
    // An extended kind shows its own name.
    auto a = Accesorio(QStringLiteral("A"), QStringLiteral("ESC"), 0);
    a.Tipo = dpatTipoExtendido;
    a.TipoExtendido = QStringLiteral("Tapón especial");
    EXPECT_EQ(Datos_Perfil_Accesorios::ColumnasTexto(a)[0], QStringLiteral("Tapón especial"));
}

TEST_F(TextosTest, RelatedProfileRuleTexts)
{
    auto r = Relacion(QStringLiteral("A"), QStringLiteral("T1"), 0);
    r.PerfilAsociadoUti = dpuPriHoja;
    const QString uso = DatosPerfil_Utilizacion_Texto(dpuPriHoja, 0);
    // Only the first three of the ten texts are filled for a rule without conditions; the other
    // seven stay blank but still count when joined.
    QStringList esperado = vacios(10);
    esperado[0] = QStringLiteral("T1");
    esperado[1] = uso;
    esperado[2] = QStringLiteral("= / =");
    EXPECT_EQ(PerfilPerfil_Textos(r), esperado);
    EXPECT_EQ(Datos_Perfil_Textos::Une(PerfilPerfil_Textos(r)),
              QStringLiteral("T1 | ") + uso + QStringLiteral(" | = / = |  |  |  |  |  |  | "));

    // Conditions above indifferent are packed from the fourth text, in order.
    r.PerfilAsociadoSub = QStringLiteral("S2");
    // Only the right cut changes, so the left half of the third text must remain "=".
    r.CorteDer = dppcc45;
    r.SiCorte = dppsc4545;
    // Set after the cut condition, yet expected before it: side is the fourth text and cut the
    // fifth.
    r.SiLado = TDatosPerfilPerfil_SiLado(2);
    esperado[1] = uso + QStringLiteral(" (S2)");
    esperado[2] = QStringLiteral("= / ") + DatosPerfilPerfil_CopiarCorte_Texto(dppcc45, -1);
    esperado[3] = DatosPerfilPerfil_SiLado_Texto(r.SiLado, -1);
    esperado[4] = DatosPerfilPerfil_SiCorte_Texto(dppsc4545, -1);
    EXPECT_EQ(PerfilPerfil_Textos(r), esperado);
}

TEST_F(TextosTest, PointTexts)
{
    // Glass coupling with a warning: only the coordinate and the mark of doubt.
    auto v = Punto(QStringLiteral("A"), dptcAcoplaVidrioPanel, 12.345);
    v.Recomendado = dptrTapajuntasManipulado;
    ReglasPuntos::Normaliza(v);
    QStringList esperado = vacios(5);
    // 12.345 is shown with one decimal and a point, unlike the accessory factor above, which uses
    // a decimal comma.
    esperado[2] = QStringLiteral("12.3 ?");
    EXPECT_EQ(PerfilPunto_Textos(v), esperado);

    // A profile coupling with everything filled in.
    auto p = Punto(QStringLiteral("A"), dptcAcoplaPerfil, 10);
    p.Y = 5.5;
    p.GirarOtro = dpgVertical;
    p.OtroUtilizacion = dpuPriHoja;
    p.OtroSubutilizacionSi = true;
    p.OtroSubutilizacionCual = QStringLiteral("S1");
    p.SiLado = dptslSuperior;
    p.OtrosTodos = true;
    p.OtrosCodigos = QStringList{QStringLiteral("C1")};
    p.Marked = true;
    const QStringList t = PerfilPunto_Textos(p);
    EXPECT_EQ(t[0], QStringLiteral("HOJA (S1)"));
    EXPECT_EQ(t[1], QLatin1Char('[') + DatosPerfilPunto_SiLado_Texto(dptslSuperior, -1) + QLatin1Char(']'));
    EXPECT_EQ(t[2], QStringLiteral("10.0 , 5.5 V"));
    // The first bracket holds the "all" text and the second the codes; having both "all" and a
    // listed code ends in the mark of doubt.
    EXPECT_EQ(t[3], QLatin1Char('[') + PerfilPunto_TextoTodos() + QStringLiteral("] [C1]  ?"));
    EXPECT_EQ(t[4], QStringLiteral("M"));

    // A required but blank other sub-use shows two blanks; both restrictions are kept apart.
    p.OtroSubutilizacionCual.clear();
    // The side condition is still set from above, so this gives a point with both restrictions,
    // the cut shown first.
    p.SiCorte = dptsc4545;
    p.OtrosTodos = false;
    p.OtrosCodigos.clear();
    p.Marked = false;
    p.GirarOtro = dpgNinguno;
    const QStringList u = PerfilPunto_Textos(p);
    EXPECT_EQ(u[0], QStringLiteral("HOJA (  )"));
    EXPECT_EQ(u[1], QLatin1Char('[') + DatosPerfilPunto_SiCorte_Texto(dptsc4545, -1) + QStringLiteral("] [") +
                        DatosPerfilPunto_SiLado_Texto(dptslSuperior, -1) + QLatin1Char(']'));
    // Without a turn the trailing letter goes, and no blank is left behind.
    EXPECT_EQ(u[2], QStringLiteral("10.0 , 5.5"));
    // Nobody to couple with.
    EXPECT_EQ(u[3], QStringLiteral("[]  ?"));
    EXPECT_TRUE(u[4].isEmpty());

    // Series and codes without "all": no doubt.
    p.OtrosSeries = QStringList{QStringLiteral("S1"), QStringLiteral("S2")};
    p.OtrosCodigos = QStringList{QStringLiteral("X")};
    EXPECT_EQ(PerfilPunto_Textos(p)[3], QStringLiteral("[S1,S2] [X]"));
    // A cut case names the other use but has no turn.
    auto c = Punto(QStringLiteral("A"), dptcCorteRecto90, -2.25);
    c.GirarOtro = dpgVertical;
    c.OtrosTodos = true;
    ReglasPuntos::Normaliza(c);
    // -2.25 is exact in binary, so this is a true tie: the expected text is -2.2, where rounding
    // half away from zero would give -2.3.
    EXPECT_EQ(PerfilPunto_Textos(c)[2], QStringLiteral("-2.2"));
    EXPECT_EQ(PerfilPunto_Textos(c)[0], DatosPerfil_Utilizacion_Texto(dpuPriHoja, 10));
}

// The lookup on the sorted set gives the walk's first match, on a large
// generated set with every kind of condition.
TEST(BusquedaPuntosTest, SortedLookupGivesTheWalksFirstMatch)
{
    using namespace BusquedaPuntos;
    TDatos_Perfiles_Puntos set;
    // The fixed seed makes a failing query number reproducible.
    Azar r(11);
    // The second series has lower case and a trailing blank, while queries use the trimmed
    // upper-case form, so differences in spelling are exercised too.
    const QStringList series = {QStringLiteral("S1"), QStringLiteral("s2 "), QStringLiteral("S3")};
    for (int n = 0; n < 400; ++n)
        for (int k = 0; k < 60; ++k) {
            auto p = Punto(CodigoPerfil(n), TDatosPerfilPunto_Caso(r.Entre(1, 12)), r.Entre(-500, 500) / 10.0);
            p.Utilizacion = TDatosPerfil_Utilizacion(r.Entre(1, 4));
            p.Subutilizacion = r.Entre(0, 2) ? QString() : QStringLiteral("H1");
            p.OtroUtilizacion = TDatosPerfil_Utilizacion(r.Entre(1, 4));
            p.OtroSubutilizacionSi = r.Entre(0, 1);
            p.OtroSubutilizacionCual = r.Entre(0, 1) ? QStringLiteral("H1") : QString();
            p.SiCorte = TDatosPerfilPunto_SiCorte(r.Entre(1, 4));
            p.SiLado = TDatosPerfilPunto_SiLado(r.Entre(1, 9));
            p.OtrosTodos = r.Entre(0, 3) == 0;
            if (r.Entre(0, 1))
                p.OtrosSeries << series[r.Entre(0, 2)];
            if (r.Entre(0, 1))
                p.OtrosCodigos << CodigoPerfil(r.Entre(0, 399));
            set.UpdateItem(p);
        }
    // 400 profiles with 60 draws each make 24000 updates; the lower bound leaves room for draws
    // that do not add an item.
    ASSERT_GT(set.ItemsCount(), 20000);
    // Without the sorted flag the comparison below would not exercise the sorted lookup.
    ASSERT_TRUE(set.Conjunto().Ordenado);
    int halladas = 0;
    for (int q = 0; q < 6000; ++q) {
        TCondiciones c;
        // Numbers -1 and 400 lie just outside the generated 0 to 399, to try both ends of the set.
        // Queries 0, 7, 14 and so on add a trailing blank to the code.
        c.Perfil = CodigoPerfil(r.Entre(-1, 400)) + (q % 7 ? QString() : QStringLiteral(" "));
        c.Utilizacion = TDatosPerfil_Utilizacion(r.Entre(1, 4));
        c.Subutilizacion = r.Entre(0, 2) ? QString() : QStringLiteral("H1");
        c.Caso = TDatosPerfilPunto_Caso(r.Entre(1, 12));
        // Zero is never drawn for the points, whose cut conditions start at 1.
        c.SiCorte = TDatosPerfilPunto_SiCorte(r.Entre(0, 4));
        // Two sides are joined into one mask; drawing the same side twice leaves just one.
        c.SiLados = Lado(TDatosPerfilPunto_SiLado(r.Entre(2, 9))) | Lado(TDatosPerfilPunto_SiLado(r.Entre(2, 9)));
        c.OtroPerfil = CodigoPerfil(r.Entre(0, 399));
        c.OtroUtilizacion = TDatosPerfil_Utilizacion(r.Entre(1, 4));
        c.OtroSubutilizacion = r.Entre(0, 1) ? QStringLiteral("H1") : QString();
        c.OtraSerie = series[r.Entre(0, 2)].trimmed().toUpper();
        const int busqueda = PrimerPunto(set, c);
        ASSERT_EQ(busqueda, PrimerPuntoRecorrido(set, c)) << q;
        halladas += busqueda >= 0;
        if (busqueda >= 0) {
            // Agreement alone could hide an error common to both searches, so the point found is
            // also matched directly. The copy has its profile trimmed because some queries carry
            // the extra blank.
            ASSERT_TRUE(Coincide(*set.Items(busqueda), [&] {
                auto t = c;
                t.Perfil = t.Perfil.trimmed();
                return t;
            }()));
        }
    }
    EXPECT_GT(halladas, 200); // the lookups found real points, not only misses
    // At least 501 of the 6000 queries must miss, so the not-found result is compared as well.
    EXPECT_LT(halladas, 5500);

    // A set read in another order is walked as stored: a later profile stops the walk.
    TDatos_Perfiles_Puntos desordenado;
    auto pb = Punto(QStringLiteral("B"), dptcVano, 1);
    auto pa = Punto(QStringLiteral("A"), dptcVano, 2);
    ReglasPuntos::Normaliza(pb);
    ReglasPuntos::Normaliza(pa);
    // The items are put in directly, B before A, instead of through UpdateItem, which left the
    // large set sorted. Saving and loading then shows that the reader keeps this order and clears
    // the sorted flag.
    desordenado.Conjunto().Items = {pb, pa};
    ASSERT_TRUE(desordenado.LoadFromBytes(desordenado.SaveToBytes()));
    ASSERT_FALSE(desordenado.Conjunto().Ordenado);
    TCondiciones c;
    c.Perfil = QStringLiteral("A");
    c.Utilizacion = dpuPriCerco;
    c.Caso = dptcVano;
    // A is stored at index 1, but the walk meets B first, takes it as past A and stops, so the
    // answer is -1.
    EXPECT_EQ(PrimerPunto(desordenado, c), -1);
    c.Perfil = QStringLiteral("B");
    EXPECT_EQ(PrimerPunto(desordenado, c), 0);
}
