// The six parts' sets and views: keys, order, validation, line numbers,
// normalisation and merging, rename and copy within a set; the profile
// queries; and the searches of the sorted sets against the linear walk on a
// generated catalogue.
#include "CatalogoGenerado.h"
#include "CatalogoTestSupport.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/formatos/FileBinary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace catalogotest;
namespace DP = talvex::Datos_Perfil;

namespace {

// Google Test builds a new fixture object for each TEST_F, so Modelo is constructed before a test
// body and destroyed after it. No test body names Modelo; whatever it sets up works through its
// constructor and destructor alone.
class PartesTest : public ::testing::Test {
protected:
    ModeloTemporal Modelo;
};

// Returns the codes in stored order, so one comparison with a literal list checks the sort order,
// the trimming and the number of items together.
QStringList codigosBasicos(const TDatos_Perfiles_Basicos& s)
{
    QStringList l;
    for (int i = 0; i < s.ItemsCount(); ++i)
        l << s.Items(i)->Perfil;
    return l;
}

} // namespace

// Each case starts from a valid item and changes one field, then sends it through the set's
// update, the view's save and, when accepted, the reader. A limit changed in only one of these
// places makes its row fail.
TEST_F(PartesTest, BasicDataRangesAreInclusiveAndOneRuleForAll)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TDatos_Perfil_Basicos_Item&)> Cambia;
        bool Valido;
    };
    // Several rows pin a limit from one side or both: 9999.9 is the last width accepted and
    // 9999.91 is refused; -1 is accepted as a cut measure and -2 is not. NaN has its own row
    // because it compares false with every bound, so a test of the form "below minimum or above
    // maximum" would let it pass. The euro sign has a Windows-1252 byte, omega has none.
    const std::vector<Caso> casos = {
        {"ancho 9999.9", [](auto& b) { b.DibAncho = 9999.9; }, true},
        {"ancho 9999.91", [](auto& b) { b.DibAncho = 9999.91; }, false},
        {"alto no numero", [](auto& b) { b.DibAlto = std::numeric_limits<double>::quiet_NaN(); }, false},
        {"peso 99.9999", [](auto& b) { b.Peso = 99.9999; }, true},
        {"peso 100", [](auto& b) { b.Peso = 100; }, false},
        {"corte -1", [](auto& b) { b.MedidaCorte = -1; }, true},
        {"corte -2", [](auto& b) { b.MedidaCorte = -2; }, false},
        {"barra 10000", [](auto& b) { b.MedidaBarra = 10000; }, false},
        {"estado desconocido", [](auto& b) { b.Estado = daeUnknow; }, false},
        {"material desconocido", [](auto& b) { b.Material = dpmUnknow; }, false},
        {"nombre en blanco", [](auto& b) { b.Nombre = QStringLiteral(" \t"); }, false},
        {"euro en 8 bits", [](auto& b) { b.Notas = QStringLiteral("5 €"); }, true},   // Windows-1252
        {"omega en 8 bits", [](auto& b) { b.Notas = QStringLiteral("5 Ω"); }, false},
        {"ñ en 8 bits", [](auto& b) { b.Notas = QStringLiteral("año"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDatos_Perfiles_Basicos s;
        TDatos_Perfil_Basicos_Item b = Basico(QStringLiteral("A"));
        // The change is made to an item that is otherwise valid, so a refusal can only come from
        // the field named in the row.
        c.Cambia(b);
        EXPECT_EQ(s.UpdateItem(b), c.Valido);
        EXPECT_EQ(s.ItemsCount(), c.Valido ? 1 : 0);
        // The view's save applies the same rule, and a refusal leaves the set as it was.
        TDatos_Perfiles_Basicos conjunto;
        // This second set already holds a valid "A" named "Antes". If a refused save removed or
        // half wrote the item, the name check below would show it.
        ASSERT_TRUE(conjunto.UpdateItem(Basico(QStringLiteral("A"), QStringLiteral("Antes"))));
        TDatos_Perfil_Basicos v;
        v.SetPerfil(QStringLiteral("A"));
        ASSERT_TRUE(v.LoadFromFullset(&conjunto));
        // Every field is taken from the changed item, so the view carries the same good or bad
        // value the set was just given. The profile code is not among the arguments; it was fixed
        // by SetPerfil.
        v.SetValues(b.Nombre, b.CodigoNue, b.Serie, b.Estado, b.Ok, b.Proveedor, b.DibAncho, b.DibAlto, b.Observac,
                    b.Notas, b.Material, b.Reagrupamiento, b.TablaJunquillos, b.MedidaBarra, b.MedidaDescabezado,
                    b.MedidaCorte, b.Peso, b.Usuario);
        QString error;
        EXPECT_EQ(v.SaveToFullset(&conjunto, &error), c.Valido);
        // The message must be empty exactly when the save succeeds: a refusal without a text fails
        // here, and so does a success that leaves one.
        EXPECT_EQ(error.isEmpty(), c.Valido);
        EXPECT_EQ(conjunto.NameOf(QStringLiteral("A")), c.Valido ? b.Nombre.trimmed() : QStringLiteral("Antes"));
        // And the reader.
        if (c.Valido) {
            // What the set accepted must also be readable. A reader with a tighter limit than the
            // writer would refuse a blob holding, for example, the width 9999.9.
            EXPECT_TRUE(TDatos_Perfiles_Basicos().LoadFromBytes(s.SaveToBytes()));
        }
    }
}

// The 8-bit profile texts come back as typed: "€", dashes and typographic
// quotes are Windows-1252 bytes (their low bytes gave "¬" and controls).
TEST_F(PartesTest, BasicDataTextsComeBackAsTyped)
{
    // Each of the special characters lies outside ASCII but has a single byte in Windows-1252; the
    // euro sign, U+20AC, is byte 0x80. The same text goes into three fields, so each of them is
    // checked for the conversion.
    const QString texto = QStringLiteral("Ancho – 10 € ñ “x”");
    TDatos_Perfiles_Basicos s;
    TDatos_Perfil_Basicos_Item b = Basico(QStringLiteral("A"), texto);
    b.Notas = texto;
    b.Observac = texto;
    ASSERT_TRUE(s.UpdateItem(b));
    TDatos_Perfiles_Basicos leido;
    ASSERT_TRUE(leido.LoadFromBytes(s.SaveToBytes()));
    ASSERT_EQ(leido.ItemsCount(), 1);
    EXPECT_EQ(leido.Items(0)->Nombre, texto);
    EXPECT_EQ(leido.Items(0)->Notas, texto);
    EXPECT_EQ(leido.Items(0)->Observac, texto);
}

TEST_F(PartesTest, BasicDataKeysAreTrimmedOrdinalAndReplacedInPlace)
{
    TDatos_Perfiles_Basicos s;
    // Added out of order and with blanks. The comparison is by character code and case-sensitive,
    // so "a" (97) comes after "C" (67), and " C " is stored as "C".
    for (const char* c : {"B", "A", "a", " C "})
        ASSERT_TRUE(s.UpdateItem(Basico(QString::fromLatin1(c))));
    EXPECT_EQ(codigosBasicos(s), (QStringList{"A", "B", "C", "a"}));
    EXPECT_EQ(s.IndexOfItem(QStringLiteral(" B\t")), 1);
    // A key that is blank after trimming matches nothing and gives -1; it is not treated as a
    // search for the first item.
    EXPECT_EQ(s.IndexOfItem(QStringLiteral("  ")), -1);
    EXPECT_EQ(s.IndexOfItem(QStringLiteral("b")), -1);
    // An update with a key already present overwrites that item where it stands, so the count
    // stays at 4 and "B" keeps index 1.
    ASSERT_TRUE(s.UpdateItem(Basico(QStringLiteral("B"), QStringLiteral("Otro"))));
    EXPECT_EQ(s.ItemsCount(), 4);
    EXPECT_EQ(s.Items(1)->Nombre, QStringLiteral("Otro"));
    EXPECT_TRUE(s.DeleteItem(QStringLiteral("a")));
    EXPECT_FALSE(s.DeleteItem(QStringLiteral("a")));
    // Rename and copy need the source; a new code with data is replaced
    // unless told to fail.
    EXPECT_FALSE(s.RenameItem(QStringLiteral("X"), QStringLiteral("Y"), false));
    // The last argument asks for failure when the target code already has data. With true the copy
    // is refused and "B" is still "Otro"; with false the same call replaces it, and "B" takes the
    // name of "A", "Marco".
    EXPECT_FALSE(s.CopyItem(QStringLiteral("A"), QStringLiteral("B"), true));
    EXPECT_EQ(s.NameOf(QStringLiteral("B")), QStringLiteral("Otro"));
    EXPECT_TRUE(s.CopyItem(QStringLiteral("A"), QStringLiteral("B"), false));
    EXPECT_EQ(s.NameOf(QStringLiteral("B")), QStringLiteral("Marco"));
    // The renamed item moves to its new sorted place: A, B, C becomes B, C, D, not D, B, C.
    EXPECT_TRUE(s.RenameItem(QStringLiteral("A"), QStringLiteral("D"), false));
    EXPECT_EQ(codigosBasicos(s), (QStringList{"B", "C", "D"}));
    // " D" trims to "D", so source and target are the same item. The rename is refused even though
    // replacing is allowed, since clearing the target first would lose the source; the count of 3
    // confirms that nothing was lost.
    EXPECT_FALSE(s.RenameItem(QStringLiteral("D"), QStringLiteral(" D"), false));
    EXPECT_EQ(s.ItemsCount(), 3);
}

TEST_F(PartesTest, UsesKeepTheirOrderAndTheViewRefusesDuplicates)
{
    TDatos_Perfil_Utilizaciones v;
    v.SetPerfil(QStringLiteral("P"));
    // Shortens the calls below: the fields that are not part of the key are fixed, and the result
    // is the index of the new item, or -1 when it is refused.
    auto anade = [&](TDatosPerfil_Utilizacion u, const char* sub, TDatosPerfil_Utilizacion_Cortes c = dpuc_Solo45) {
        return v.ItemAdd(u, QString::fromLatin1(sub), dpgNinguno, dptaNormal, dpusaIndiferente, dpuslIndiferente, c);
    };
    EXPECT_EQ(anade(dpuPriHoja, ""), 0);
    EXPECT_EQ(anade(dpuPriHoja, "B"), 1);
    // Items are ordered by use and then by subuse, so this one goes in at 0 and moves the two
    // dpuPriHoja items to 1 and 2. The indexes used from here on count from that new order.
    EXPECT_EQ(anade(dpuPriCerco, ""), 0);
    // The subuse is trimmed before the duplicate check, so " B " meets the "B" already stored.
    EXPECT_EQ(anade(dpuPriHoja, " B "), -1);
    EXPECT_EQ(anade(dpuPriDivisor, "", dpuc_Unknow), -1);
    ASSERT_EQ(v.ItemsCount(), 3);
    EXPECT_EQ(v.Items(0)->Utilizacion, dpuPriCerco);
    EXPECT_EQ(v.Items(2)->Subutilizacion, QStringLiteral("B"));
    EXPECT_EQ(v.Items(2)->Perfil, QStringLiteral("P"));
    EXPECT_TRUE(v.ItemEdit(1, dpgVertical, dptaInterno, dpusaHojaCorredera, dpuslSuperior, dpuc_Solo0));
    // A refused edit must not write part of its values: the item keeps dpgVertical from the edit
    // before it.
    EXPECT_FALSE(v.ItemEdit(1, dpgUnknow, dptaInterno, dpusaHojaCorredera, dpuslSuperior, dpuc_Solo0));
    EXPECT_EQ(v.Items(1)->Giro, dpgVertical);
    // Three items have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(v.ItemDelete(3));

    TDatos_Perfiles_Utilizaciones s;
    EXPECT_TRUE(v.SaveToFullset(&s));
    // In the set an equal key is placed after the one already there: "B" is at 2 and the duplicate
    // goes to 3.
    EXPECT_EQ(s.ItemAdd(QStringLiteral("P"), dpuPriHoja, QStringLiteral("B"), dpgNinguno, dptaNormal,
                        dpusaIndiferente, dpuslIndiferente, dpuc_Solo45),
              3); // the set does not look for duplicates
    EXPECT_EQ(s.ItemAdd(QStringLiteral(" "), dpuPriHoja, QString(), dpgNinguno, dptaNormal, dpusaIndiferente,
                        dpuslIndiferente, dpuc_Solo45),
              -1);
    EXPECT_EQ(s.ItemIndexFirst(QStringLiteral("P"), dpuPriHoja), 1);
    TDatos_Perfil_Utilizaciones otra;
    otra.SetPerfil(QStringLiteral("P"));
    // The load still succeeds although one of the four stored items is not taken over. A duplicate
    // in the set is not an error for the view, but saving that view would write back three items.
    EXPECT_TRUE(otra.LoadFromFullset(&s));
    EXPECT_EQ(otra.ItemsCount(), 3); // the duplicate is dropped by the view
}

// Conditions with the indifferent value add no text. The last argument chooses the layout: false
// joins the parts with " | ", true gives marked-up lines separated by CR LF.
TEST_F(PartesTest, UseConditionsText)
{
    QString t;
    Datos_Perfil_Utilizaciones::Utilizacion_CondicionesTexto(dpusaIndiferente, dpuslSuperior, dpuc_Solo45, t, false);
    EXPECT_EQ(t, DatosPerfil_Utilizacion_SiLado_Texto(dpuslSuperior, -1) + QStringLiteral(" | ") +
                     DatosPerfil_Utilizacion_Cortes_Texto(dpuc_Solo45, -1));
    // The check above builds its expected text from the same label functions; the literal here
    // also pins the labels themselves, so a changed label is noticed.
    EXPECT_EQ(t, QStringLiteral("Superior | Solo 45"));
    Datos_Perfil_Utilizaciones::Utilizacion_CondicionesTexto(dpusaIndiferente, dpuslSuperior, dpuc_Solo45, t, true);
    EXPECT_EQ(t, QStringLiteral("<b>» </b>Superior\r\n<b>» </b>Solo 45"));
    // The variable still holds the text of the previous call, so an empty result proves that the
    // function clears its output and does not merely leave it alone.
    Datos_Perfil_Utilizaciones::Utilizacion_CondicionesTexto(dpusaIndiferente, dpuslIndiferente, dpuc_Indiferente, t,
                                                             false);
    EXPECT_TRUE(t.isEmpty());
}

TEST_F(PartesTest, FinishesCostBoundsAndCounts)
{
    TDatos_Perfil_Acabados v;
    v.SetPerfil(QStringLiteral("P"));
    // The cost range is 0 to 999.999 with both ends accepted. 999.9991 and -0.001 lie just outside
    // and give -1, while the 0 for "BLANCO" is valid.
    EXPECT_GE(v.ItemAdd(QStringLiteral("NEGRO"), 999.999), 0);
    EXPECT_EQ(v.ItemAdd(QStringLiteral("ROJO"), 999.9991), -1);
    EXPECT_EQ(v.ItemAdd(QStringLiteral("ROJO"), -0.001), -1);
    EXPECT_EQ(v.ItemAdd(QStringLiteral(" NEGRO "), 1), -1);
    EXPECT_EQ(v.ItemAdd(QStringLiteral("BLANCO"), 0), 0);
    // Index 1 is "NEGRO" now, because "BLANCO" sorted in front of it. An edit checks the same cost
    // limit as an add.
    EXPECT_FALSE(v.ItemEdit(1, 1000));
    EXPECT_TRUE(v.ItemEdit(1, 5));
    TDatos_Perfiles_Acabados s;
    EXPECT_TRUE(v.SaveToFullset(&s));
    EXPECT_GE(s.ItemAdd(QStringLiteral("P"), QStringLiteral("AZUL"), 1), 0);
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("P")), 3);
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("Q")), 0);
    // The set keeps its finishes sorted by name within the profile, so "AZUL", added last, is the
    // first of the three.
    EXPECT_EQ(s.Items(0)->Acabado, QStringLiteral("AZUL"));
    // Renaming onto a code whose finishes exist replaces them; a source
    // without finishes leaves the new code without any.
    EXPECT_GE(s.ItemAdd(QStringLiteral("Q"), QStringLiteral("ORO"), 1), 0);
    EXPECT_FALSE(s.ItemsRename(QStringLiteral("P"), QStringLiteral("Q"), true));
    // "Z" has no finishes, yet the call succeeds and "Q" loses its "ORO". A true result therefore
    // does not mean that something was moved.
    EXPECT_TRUE(s.ItemsRename(QStringLiteral("Z"), QStringLiteral("Q"), false));
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("Q")), 0);
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("P")), 3);
    // Unlike a rename, a copy leaves the source whole: both codes end with three finishes.
    EXPECT_TRUE(s.ItemsCopy(QStringLiteral("P"), QStringLiteral("Q"), false));
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("Q")), 3);
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("P")), 3);
}

// Accessories may repeat under one key, told apart only by a line number that is given out on
// adding. The test follows that number through the set and the view, then checks the extended kind
// and the quantity rules.
TEST_F(PartesTest, AccessoryLinesNumbersKindsAndQuantities)
{
    TDatos_Perfiles_Accesorios s;
    EXPECT_EQ(s.UpdateItem(Accesorio(QStringLiteral("P"), QStringLiteral("X"))), 0);
    // The same accessory again, with the helper's default line, is a new item and not an update.
    // It receives the next line number, 1.
    EXPECT_EQ(s.UpdateItem(Accesorio(QStringLiteral("P"), QStringLiteral("X"))), 1);
    EXPECT_EQ(s.Items(1)->Linea, 1);
    TDatos_Perfil_Accesorios v;
    v.SetPerfil(QStringLiteral("P"));
    ASSERT_TRUE(v.LoadFromFullset(&s));
    EXPECT_TRUE(v.DeleteItem(dpuPriHoja, QString(), dpatVarios, QString(), QStringLiteral("X"), 0));
    EXPECT_EQ(v.UpdateItem(Accesorio(QString(), QStringLiteral("X"))), 1);
    EXPECT_EQ(v.Items(1)->Linea, 2);

    TDatos_Perfil_Accesorios_Item a = Accesorio(QStringLiteral("P"), QStringLiteral("Y"));
    // The extended kind's text is kept only when Tipo is dpatTipoExtendido; for other kinds it is
    // cleared on the way in. It is also part of the key, as the search below needs "Propio" to
    // find the item.
    a.TipoExtendido = QStringLiteral("ignorado");
    const int i = s.UpdateItem(a);
    ASSERT_GE(i, 0);
    EXPECT_TRUE(s.Items(i)->TipoExtendido.isEmpty());
    a.Tipo = dpatTipoExtendido;
    a.TipoExtendido = QStringLiteral("Propio");
    const int j = s.UpdateItem(a);
    ASSERT_GE(j, 0);
    EXPECT_EQ(s.Items(j)->TipoExtendido, QStringLiteral("Propio"));
    EXPECT_EQ(s.IndexOfItem(QStringLiteral("P"), dpuPriHoja, QString(), dpatTipoExtendido, QStringLiteral("Propio"),
                            QStringLiteral("Y"), 0),
              j);

    struct Caso {
        const char* Nombre;
        int Unidades;
        double Factor;
        int Minimas;
        int MedidaDe;
        bool Valido;
    };
    // Fixed units exclude both a factor and a minimum: 2 units with factor 0.5, or with a minimum
    // of 1, are refused. A factor of 0.5 with a minimum of 3 is accepted, since no fixed number is
    // given. The measure passes at 9999 and fails at 10000.
    for (const Caso& c : std::vector<Caso>{{"fijas con factor", 2, 0.5, 0, 0, false},
                                           {"fijas con minimas", 2, 0, 1, 0, false},
                                           {"proporcional con minimas", 0, 0.5, 3, 0, true},
                                           {"medida 10000", 0, 0, 0, 10000, false},
                                           {"medida 9999", 0, 0, 0, 9999, true},
                                           {"factor 10000", 0, 10000, 0, 0, false}}) {
        SCOPED_TRACE(c.Nombre);
        TDatos_Perfil_Accesorios_Item x = Accesorio(QStringLiteral("Q"), QStringLiteral("Z"));
        x.Unidades = c.Unidades;
        x.Factor = c.Factor;
        x.UnidadesMinimas = c.Minimas;
        x.SiMedidaDe = c.MedidaDe;
        EXPECT_EQ(s.UpdateItem(x) >= 0, c.Valido);
        // A new view for each row, so the result depends on the rule and not on items left by
        // earlier rows.
        TDatos_Perfil_Accesorios w;
        w.SetPerfil(QStringLiteral("Q"));
        EXPECT_EQ(w.UpdateItem(x) >= 0, c.Valido);
    }
    // An existing key changes its quantities in place.
    const int n = s.ItemsCount();
    TDatos_Perfil_Accesorios_Item x = Accesorio(QStringLiteral("P"), QStringLiteral("X"), 1);
    x.Unidades = 9;
    EXPECT_EQ(s.UpdateItem(x), 1);
    EXPECT_EQ(s.ItemsCount(), n);
    EXPECT_EQ(s.Items(1)->Unidades, 9);
}

TEST_F(PartesTest, RelatedProfileRulesLinesAndConditions)
{
    TDatos_Perfil_Perfiles v;
    v.SetPerfil(QStringLiteral("P"));
    EXPECT_EQ(v.UpdateItem(Relacion(QString(), QStringLiteral("T"))), 0);
    EXPECT_EQ(v.UpdateItem(Relacion(QString(), QStringLiteral(" T "))), 1);
    EXPECT_TRUE(v.DeleteItem(dpuPriHoja, QString(), QStringLiteral("T"), dpuSecTapajuntas, QString(), 0));
    EXPECT_EQ(v.FirstNewItemLine(dpuPriHoja, QString(), QStringLiteral("T"), dpuSecTapajuntas, QString()), 2);
    TDatos_Perfil_Perfiles_Item r = Relacion(QString(), QStringLiteral("T"), 1);
    r.SiLado = dppslSuperior;
    EXPECT_EQ(v.UpdateItem(r), 0);
    EXPECT_EQ(v.ItemsCount(), 1);
    EXPECT_EQ(v.Items(0)->SiLado, dppslSuperior);

    TDatos_Perfiles_Perfiles s;
    // Each function spoils one required field of a valid relation. The set answers with a bool and
    // the view with an index or -1, so the two refusals are checked differently.
    for (auto cambia : std::vector<std::function<void(TDatos_Perfil_Perfiles_Item&)>>{
             [](auto& x) { x.SiApertura = dppsaUnknow; }, [](auto& x) { x.PerfilAsociadoCod = QStringLiteral(" "); },
             [](auto& x) { x.Linea = 10000; }, [](auto& x) { x.PerfilAsociadoUti = dpuUnknow; }}) {
        TDatos_Perfil_Perfiles_Item x = Relacion(QStringLiteral("P"), QStringLiteral("T"));
        cambia(x);
        EXPECT_FALSE(s.UpdateItem(x));
        EXPECT_EQ(v.UpdateItem(x), -1);
    }
    EXPECT_EQ(s.ItemsCount(), 0);
    EXPECT_TRUE(v.SaveToFullset(&s));
    EXPECT_EQ(s.Items(0)->Linea, 1);
    EXPECT_TRUE(s.Items(0)->PerfilAsociadoNom.isEmpty());
}

TEST_F(PartesTest, PointsAreNormalisedMergedAndOrdered)
{
    TDatos_Perfiles_Puntos s;
    // This kind of point uses neither the second coordinate nor the data of the other profile.
    // Values given for them are cleared without refusing the item, so fields that do not apply
    // cannot make two points differ.
    TDatos_Perfil_Puntos_Item p = Punto(QStringLiteral("P"), dptcAcoplaVidrioPanel, 1);
    p.Y = 12.5;
    p.GirarOtro = dpgVertical;
    p.OtroSubutilizacionCual = QStringLiteral("S");
    p.OtrosCodigos = {QStringLiteral("C")};
    ASSERT_TRUE(s.UpdateItem(p));
    const TDatos_Perfil_Puntos_Item* q = s.Items(0);
    EXPECT_EQ(q->Y, 0);
    EXPECT_EQ(q->GirarOtro, dpgUnknow);
    EXPECT_EQ(q->OtroUtilizacion, dpuUnknow);
    EXPECT_TRUE(q->OtroSubutilizacionCual.isEmpty());
    EXPECT_TRUE(q->OtrosCodigos.isEmpty());

    TDatos_Perfil_Puntos_Item c = Punto(QStringLiteral("P"), dptcCorteRecto90, 2);
    // A cut at 90 does need the use of the other profile: unknown is refused, and once a use is
    // given the subuse "H2" is kept. The kind of point decides whether a field is cleared or
    // required.
    c.OtroUtilizacion = dpuUnknow;
    EXPECT_FALSE(s.UpdateItem(c));
    c.OtroUtilizacion = dpuPriHoja;
    c.OtroSubutilizacionCual = QStringLiteral("H2");
    ASSERT_TRUE(s.UpdateItem(c));
    EXPECT_EQ(s.Items(1)->OtroSubutilizacionCual, QStringLiteral("H2"));

    // One coordinate range for the set, the view and the reader.
    TDatos_Perfil_Puntos v;
    v.SetPerfil(QStringLiteral("P"));
    // The range is symmetrical and includes 9999.9 on both sides, while 10000 and -10000 fall
    // outside. -1000 is there so that a narrower negative limit would be noticed.
    for (double x : {-1000.0, -999.9, 9999.9, -9999.9}) {
        EXPECT_TRUE(s.UpdateItem(Punto(QStringLiteral("P"), dptcVano, x))) << x;
        EXPECT_TRUE(v.UpdateItem(Punto(QString(), dptcVano, x))) << x;
    }
    for (double x : {10000.0, -10000.0}) {
        EXPECT_FALSE(s.UpdateItem(Punto(QStringLiteral("P"), dptcVano, x))) << x;
        EXPECT_FALSE(v.UpdateItem(Punto(QString(), dptcVano, x))) << x;
    }
    TDatos_Perfiles_Puntos leido;
    EXPECT_TRUE(leido.LoadFromBytes(s.SaveToBytes()));
    EXPECT_EQ(leido.ItemsCount(), s.ItemsCount());

    // The same key merges the others, keeps the coordinates.
    TDatos_Perfil_Puntos_Item a = Punto(QStringLiteral("Q"), dptcAcoplaPerfil, 5);
    a.OtrosCodigos = {QStringLiteral("A")};
    ASSERT_TRUE(s.UpdateItem(a));
    // The second update finds the stored point, as the list of codes is not part of the key. Its
    // codes are trimmed and appended to those already there without removing repeats: A plus A, B
    // gives A, A, B.
    a.OtrosCodigos = {QStringLiteral("A"), QStringLiteral("B  ")};
    a.OtrosTodos = true;
    ASSERT_TRUE(s.UpdateItem(a));
    const TDatos_Perfil_Puntos_Item* m = s.Items(s.IndexOfItem(a));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->OtrosCodigos, (QStringList{"A", "A", "B"}));
    EXPECT_TRUE(m->OtrosTodos);

    // Indifferent sides before specific ones, whatever the order of adding.
    TDatos_Perfil_Puntos w;
    w.SetPerfil(QStringLiteral("R"));
    // The specific side is added first on purpose. The indifferent one must still end at index 0,
    // which shows that the order comes from sorting and not from insertion.
    TDatos_Perfil_Puntos_Item sup = Punto(QString(), dptcVano, 1);
    sup.SiLado = dptslSuperior;
    ASSERT_TRUE(w.UpdateItem(sup));
    ASSERT_TRUE(w.UpdateItem(Punto(QString(), dptcVano, 1)));
    EXPECT_EQ(w.Items(0)->SiLado, dptslIndiferente);
    EXPECT_EQ(w.Items(1)->SiLado, dptslSuperior);

    // Rename within the set.
    EXPECT_FALSE(s.RenameItems(QStringLiteral("P"), QStringLiteral("Q"), true));
    // With replacing allowed, the points of "P" take the place of those "Q" had; the two lists are
    // not joined, and nothing stays under "P".
    EXPECT_TRUE(s.RenameItems(QStringLiteral("P"), QStringLiteral("Q"), false));
    EXPECT_EQ(s.IndexOfFirstItem(QStringLiteral("P")), -1);
    // Saving a view without points removes the profile's points from the set. After the rename the
    // set held only "Q", so it ends empty.
    TDatos_Perfil_Puntos vacia;
    vacia.SetPerfil(QStringLiteral("Q"));
    EXPECT_TRUE(vacia.SaveToFullset(&s));
    EXPECT_EQ(s.ItemsCount(), 0);
}

TEST_F(PartesTest, QueriesAnswerFromTheOpenProfileFirst)
{
    LlenaPequeno();
    const QString catorce = QStringLiteral("ABCDEFGHIJKLMN");
    // The set accepts a code of fourteen characters, but the existence query answers false for it.
    // The length rule is applied in the query and not when storing.
    ASSERT_TRUE(DP::DatosPerfilesBasicos->UpdateItem(Basico(catorce)));
    EXPECT_FALSE(Global::Perfil_Existe(catorce));
    EXPECT_TRUE(Global::Perfil_Existe(QStringLiteral(" A ")));
    EXPECT_FALSE(Global::Perfil_Existe(QStringLiteral("a")));
    EXPECT_FALSE(Global::Perfil_Existe(QStringLiteral("  ")));
    EXPECT_EQ(Global::Perfil_Nombre(QStringLiteral("A")), QStringLiteral("Perfil A"));
    EXPECT_EQ(Global::Perfil_Estado(QStringLiteral("Z")), daeUnknow);

    // From here the open views hold a working copy of "A". Queries about "A" see its unsaved name
    // and height, while queries about "B" still read the set.
    DP::LoadPerfil(QStringLiteral("A"));
    DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Sin guardar"));
    DP::DatosPerfilBasicos->SetDibAlto(33);
    EXPECT_EQ(Global::Perfil_Nombre(QStringLiteral("A ")), QStringLiteral("Sin guardar"));
    EXPECT_EQ(Global::Perfil_DibAlto(QStringLiteral("A")), 33);
    EXPECT_EQ(Global::Perfil_Nombre(QStringLiteral("B")), QStringLiteral("Perfil B"));
    // A use deleted in the view but still in the set.
    ASSERT_TRUE(DP::DatosPerfilUtilizaciones->ItemDelete(
        DP::DatosPerfilUtilizaciones->ItemIndex(dpuPriHoja, QStringLiteral("H1"))));
    // The two queries differ for a use missing from the open view: the existence query also
    // accepts the one in the set, but the orientation is answered by the view alone and comes back
    // as unknown.
    EXPECT_TRUE(Global::Perfil_TieneUtilizacion(QStringLiteral("A"), dpuPriHoja, QStringLiteral("H1")));
    EXPECT_EQ(Global::Perfil_UtilizacionGiro(QStringLiteral("A"), dpuPriHoja, QStringLiteral("H1")), dpgUnknow);
    EXPECT_EQ(Global::Perfil_UtilizacionGiro(QStringLiteral("B"), dpuPriHoja, QStringLiteral(" H1")), dpgVertical);
    EXPECT_EQ(Global::Perfil_UtilizacionCortes(QStringLiteral("B"), dpuPriHoja, QStringLiteral("H1")), dpuc_Solo45);
    EXPECT_FALSE(Global::Perfil_TieneUtilizacion(QStringLiteral("B"), dpuPriHoja, QStringLiteral("H1   ")));
    EXPECT_FALSE(Global::Perfil_TieneUtilizacion(QStringLiteral("B"), dpuUnknow, QString()));
    EXPECT_TRUE(Global::Perfil_TieneUtilizacionAlguna(QStringLiteral("A"), dpuPriHoja));
    EXPECT_FALSE(Global::Perfil_TieneUtilizacionAlguna(QStringLiteral("A"), dpuPriGuia));
    // Closing drops the unsaved changes, so the stored name answers again.
    DP::ClosePerfil();
    EXPECT_EQ(Global::Perfil_Nombre(QStringLiteral("A")), QStringLiteral("Perfil A"));

    // A profile being created exists while it is open.
    DP::LoadPerfil(QStringLiteral("NUEVO"));
    // Existence needs only the open code; no stored item is required. The name is empty because
    // none has been set, and the code stops existing once it is closed.
    EXPECT_TRUE(Global::Perfil_Existe(QStringLiteral("NUEVO")));
    EXPECT_TRUE(Global::Perfil_Nombre(QStringLiteral("NUEVO")).isEmpty());
    DP::ClosePerfil();
    EXPECT_FALSE(Global::Perfil_Existe(QStringLiteral("NUEVO")));
}

// The sorted sets are searched; the answers must be those of the linear walk.
TEST_F(PartesTest, SearchesGiveTheLinearWalksAnswersOnAGeneratedCatalogue)
{
    Genera(300);
    // Switches the six sets together between searching and walking, so that both runs ask the same
    // stored data and differ only in the method.
    auto todos = [](bool lineal) {
        DP::DatosPerfilesBasicos->Conjunto().Lineal = lineal;
        DP::DatosPerfilesUtilizaciones->Conjunto().Lineal = lineal;
        DP::DatosPerfilesAcabados->Conjunto().Lineal = lineal;
        DP::DatosPerfilesAccesorios->Conjunto().Lineal = lineal;
        DP::DatosPerfilesPerfiles->Conjunto().Lineal = lineal;
        DP::DatosPerfilesPuntos->Conjunto().Lineal = lineal;
    };
    // Collects every answer as text in a fixed order. A difference between the two runs can then
    // be traced by its position to one query and one code.
    auto respuestas = [&](bool lineal) {
        todos(lineal);
        std::vector<QString> r;
        // The numbers run -1, 2, 5 and so on to 299, 101 codes in all. Odd ones, including -1, get
        // a trailing blank, so trimmed keys are asked for in both methods too.
        for (int n = -1; n <= 301; n += 3) {
            const QString p = CodigoPerfil(n) + (n % 2 ? QStringLiteral(" ") : QString());
            for (int u = 0; u <= 15; ++u) {
                const auto uso = TDatosPerfil_Utilizacion(u);
                for (const QString& sub : {QString(), QStringLiteral("S5"), QStringLiteral("S7")}) {
                    r.push_back(QString::number(DP::DatosPerfilesUtilizaciones->ItemIndex(p, uso, sub)));
                    r.push_back(QString::number(Global::Perfil_UtilizacionTipoAcabado(p, uso, sub)));
                }
                r.push_back(QString::number(DP::DatosPerfilesUtilizaciones->ItemIndexFirst(p, uso)));
            }
            r.push_back(QString::number(DP::DatosPerfilesBasicos->IndexOfItem(p)));
            r.push_back(Global::Perfil_Serie(p));
            r.push_back(QString::number(DP::DatosPerfilesUtilizaciones->ItemIndexFirst(p)));
            r.push_back(QString::number(DP::DatosPerfilesAcabados->ItemsCountOf(p)));
            r.push_back(QString::number(DP::DatosPerfilesAcabados->ItemIndex(p, QStringLiteral("AC2"))));
            r.push_back(QString::number(DP::DatosPerfilesAccesorios->IndexOfFirstItem(p)));
            r.push_back(QString::number(DP::DatosPerfilesPerfiles->IndexOfFirstItem(p)));
            r.push_back(QString::number(DP::DatosPerfilesPuntos->IndexOfFirstItem(p)));
            const int k = DP::DatosPerfilesPuntos->IndexOfFirstItem(p);
            // Items(k + 3) is dereferenced unchecked: the generator must leave at least three more
            // points after the first one of a profile that has any. The accessories below need two
            // more. Keep this in mind when changing the generated quantities.
            if (k >= 0)
                r.push_back(QString::number(DP::DatosPerfilesPuntos->IndexOfItem(*DP::DatosPerfilesPuntos->Items(k + 3))));
            const int a = DP::DatosPerfilesAccesorios->IndexOfFirstItem(p);
            if (a >= 0) {
                const auto* it = DP::DatosPerfilesAccesorios->Items(a + 2);
                r.push_back(QString::number(DP::DatosPerfilesAccesorios->IndexOfItem(
                    it->Perfil, it->Utilizacion, it->Subutilizacion, it->Tipo, it->TipoExtendido, it->Accesorio,
                    it->Linea)));
                r.push_back(QString::number(DP::DatosPerfilesAccesorios->FirstNewItemLine(
                    it->Perfil, it->Utilizacion, it->Subutilizacion, it->Tipo, it->TipoExtendido, it->Accesorio)));
            }
        }
        return r;
    };
    const auto busqueda = respuestas(false);
    const auto lineal = respuestas(true);
    // Some answers are added only when a first item is found, so a search that misses one gives a
    // shorter list. The size is checked first to make that case plain.
    ASSERT_EQ(busqueda.size(), lineal.size());
    EXPECT_EQ(busqueda, lineal);
    int halladas = 0;
    // Misses are -1, and text that is not a number converts to 0, so neither is counted. A valid
    // index 0 is not counted either, which makes the total a low estimate.
    for (const QString& s : busqueda)
        halladas += s.toInt() > 0;
    EXPECT_GT(halladas, 500); // the walk found real items, not only misses
    todos(false);
}

// Saving one profile writes its own run again into the kept blob: the result
// is byte for byte what writing the whole set gives.
TEST_F(PartesTest, AProfileSavedIntoTheKeptBlobGivesTheWholeSetsBytes)
{
    Genera(120);
    // Every set now stands for the blob it reads from.
    std::vector<QByteArray> iniciales = {DP::DatosPerfilesBasicos->SaveToBytes(), DP::DatosPerfilesPuntos->SaveToBytes()};
    ASSERT_TRUE(DP::DatosPerfilesBasicos->LoadFromBytes(iniciales[0]));
    ASSERT_TRUE(DP::DatosPerfilesPuntos->LoadFromBytes(iniciales[1]));
    // The last 60 saves again over a profile that an earlier round has already rewritten, so a run
    // put into an already changed blob is covered as well.
    for (const int n : {60, 0, 119, 60}) {
        SCOPED_TRACE(n);
        DP::LoadPerfil(CodigoPerfil(n));
        DP::DatosPerfilBasicos->SetNombre(QStringLiteral("Cambio %1").arg(n));
        ASSERT_TRUE(DP::DatosPerfilPuntos->UpdateItem(Punto(QString(), dptcVano, 100 + n)));
        const int primero = DP::DatosPerfilPuntos->IndexOfFirstItem(dpuPriCerco, QString());
        // The other rounds add or update a point, while this one also deletes the points of one
        // use if there are any, so that a run which loses items is written too.
        if (n == 0 && primero >= 0) {
            ASSERT_TRUE(DP::DatosPerfilPuntos->DeleteItems(dpuPriCerco, QString()));
        }
        ASSERT_TRUE(DP::SavePerfilToFullsets());
        const QByteArray empalmado = DP::DatosPerfilesPuntos->SaveToBytes();
        // The change is made on a copy: raising its counter makes the copy write all its items,
        // while the real set keeps its blob for the next round. Raising it on the set itself would
        // leave nothing to compare.
        TDatos_Perfiles_Puntos entero = *DP::DatosPerfilesPuntos;
        entero.Conjunto().Cambios += 1; // forget the kept blob
        EXPECT_EQ(empalmado, entero.SaveToBytes());
        const QByteArray basicos = DP::DatosPerfilesBasicos->SaveToBytes();
        TDatos_Perfiles_Basicos basicosEnteros = *DP::DatosPerfilesBasicos;
        basicosEnteros.Conjunto().Cambios += 1;
        EXPECT_EQ(basicos, basicosEnteros.SaveToBytes());
    }
    // A new profile goes in at its place.
    DP::LoadPerfil(QStringLiteral("P00050A"));
    ASSERT_TRUE(DP::DatosPerfilPuntos->UpdateItem(Punto(QString(), dptcVano, 1)));
    // Loading its own bytes makes the set stand for a blob again, so the save on the next line
    // puts a new run into it and does not fall back on writing everything.
    ASSERT_TRUE(DP::DatosPerfilesPuntos->LoadFromBytes(DP::DatosPerfilesPuntos->SaveToBytes()));
    ASSERT_TRUE(DP::DatosPerfilPuntos->SaveToFullset(DP::DatosPerfilesPuntos));
    TDatos_Perfiles_Puntos entero = *DP::DatosPerfilesPuntos;
    entero.Conjunto().Cambios += 1;
    EXPECT_EQ(DP::DatosPerfilesPuntos->SaveToBytes(), entero.SaveToBytes());
    // The item just before the new profile's first point must belong to profile 50: "P00050A"
    // extends that code by a letter and so sorts directly after it.
    EXPECT_EQ(DP::DatosPerfilesPuntos->Items(DP::DatosPerfilesPuntos->IndexOfFirstItem(QStringLiteral("P00050A")) - 1)->Perfil,
              CodigoPerfil(50));
}

// A blob stored out of key order keeps its order; the set is then walked,
// as before, and a view saved into it replaces its profile's items.
TEST_F(PartesTest, ASetReadOutOfOrderIsWalkedLinearly)
{
    TDatos_Perfiles_Acabados ordenado;
    for (const char* p : {"A", "B", "C"})
        ASSERT_GE(ordenado.ItemAdd(QString::fromLatin1(p), QStringLiteral("X"), 1), 0);
    // The same items written C, A, B.
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.Write_String(QStringLiteral("TALVEX-DatosPerfilAcabados"));
    f.Write_Shortint(1);
    f.Write_Longint(3);
    for (const char* p : {"C", "A", "B"}) {
        f.Write_String(QString::fromLatin1(p));
        f.Write_String(QStringLiteral("X"));
        f.Write_Double(1);
    }
    TDatos_Perfiles_Acabados s;
    ASSERT_TRUE(s.LoadFromBytes(f.Bytes()));
    EXPECT_FALSE(s.Conjunto().Ordenado);
    EXPECT_TRUE(ordenado.Conjunto().Ordenado);
    // A binary search would miss this one: in C, A, B it looks at A, goes right, and never returns
    // to C at index 0. Finding it shows that the walk is used while Ordenado is false.
    EXPECT_EQ(s.ItemIndexFirst(QStringLiteral("C")), 0);
    EXPECT_EQ(s.ItemIndex(QStringLiteral("B"), QStringLiteral("X")), 2);
    // Added before the first greater item in stored order.
    EXPECT_EQ(s.ItemAdd(QStringLiteral("B"), QStringLiteral("Y"), 1), 0);
    TDatos_Perfil_Acabados v;
    v.SetPerfil(QStringLiteral("A"));
    ASSERT_TRUE(v.LoadFromFullset(&s));
    ASSERT_GE(v.ItemAdd(QStringLiteral("Z"), 2), 0);
    // Four items were stored, one of them for "A". The save replaces that one with the view's two,
    // so the total is 5; appending them would give 6.
    ASSERT_TRUE(v.SaveToFullset(&s));
    EXPECT_EQ(s.ItemsCountOf(QStringLiteral("A")), 2);
    EXPECT_EQ(s.ItemsCount(), 5);
    TDatos_Perfiles_Acabados leido;
    ASSERT_TRUE(leido.LoadFromBytes(s.SaveToBytes()));
    EXPECT_EQ(leido.ItemsCount(), 5);
}

// Codes read from a blob are trimmed of blanks and control characters as the
// look-ups trim them, so that a look-up, a delete or a rename reaches them;
// a control character inside a code refuses the blob.
TEST_F(PartesTest, CodesReadFromABlobAreTrimmedAsLookUpsTrimThem)
{
    struct Caso {
        const char* perfil;
        const char* acabado;
        bool leido;
    };
    // Blanks and control characters at either end are removed, but one in the middle refuses the
    // whole blob. The literal "P\x01" "1" is split because a hexadecimal escape takes every hex
    // digit that follows, so unsplit it would read as \x011.
    const Caso casos[] = {
        {" P1 ", "NEGRO\t", true},
        {"\x01P1\r\n", " NEGRO", true},
        {"P1", "NEGRO", true},
        {"P\x01" "1", "NEGRO", false},
        {"P1", "NE\tGRO", false},
    };
    for (const Caso& c : casos) {
        // Percent encoding keeps the control characters visible in the failure message.
        SCOPED_TRACE(QByteArray(c.perfil).toPercentEncoding().toStdString());
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.Write_String(QStringLiteral("TALVEX-DatosPerfilAcabados"));
        f.Write_Shortint(1);
        f.Write_Longint(1);
        f.Write_String(QString::fromLatin1(c.perfil));
        f.Write_String(QString::fromLatin1(c.acabado));
        f.Write_Double(2);
        TDatos_Perfiles_Acabados s;
        ASSERT_EQ(s.LoadFromBytes(f.Bytes()), c.leido);
        if (!c.leido) {
            // A refused blob leaves no items behind, not even those read before the bad code.
            EXPECT_EQ(s.ItemsCount(), 0);
            continue;
        }
        EXPECT_EQ(s.ItemIndex(QStringLiteral("P1"), QStringLiteral("NEGRO")), 0);
        EXPECT_EQ(s.ItemsCountOf(QStringLiteral("P1")), 1);
        // The target must be free for this call, as true refuses an occupied one. Search, count,
        // rename and delete each trim their argument, so a code stored with its blanks would be
        // reached by none of them.
        EXPECT_TRUE(s.ItemsRename(QStringLiteral("P1"), QStringLiteral("P2"), true));
        EXPECT_EQ(s.ItemsCountOf(QStringLiteral("P2")), 1);
        EXPECT_TRUE(s.ItemsDelete(QStringLiteral("P2")));
        EXPECT_EQ(s.ItemsCount(), 0);
    }
    // The same in the basic data, keyed by the profile code alone.
    TDatos_Perfiles_Basicos b;
    ASSERT_TRUE(b.UpdateItem(QStringLiteral("B1"), QStringLiteral("Nombre"), {}, {}, Datos::daeOk, true, {}, 10,
                             10, {}, {}, Datos::dpmAluminio, {}, {}, 6000, 0, 0, 1, {}));
    QByteArray bytes = b.SaveToBytes();
    // A stored text is a two-byte length, low byte first, followed by its characters. The explicit
    // size 2 is needed because the second byte is zero and would end the literal early.
    const QByteArray codigo = QByteArray("\x02\x00", 2) + "B1";
    // Without this check, a pattern that is not found would leave the bytes unchanged and the test
    // would pass without trying a padded code.
    ASSERT_TRUE(bytes.contains(codigo));
    // The length must grow with the text, from 2 for "B1" to 4 for " B1 "; otherwise the reader
    // would take the fields that follow from the wrong position.
    bytes.replace(codigo, QByteArray("\x04\x00", 2) + " B1 ");
    TDatos_Perfiles_Basicos leidos;
    ASSERT_TRUE(leidos.LoadFromBytes(bytes));
    EXPECT_GE(leidos.IndexOfItem(QStringLiteral("B1")), 0);
}
