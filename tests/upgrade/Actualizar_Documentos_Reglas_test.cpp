// The rules that turn an old document's fields into today's, by version
// band, on old values given as a map (no tables).
#include "documents/Documento_Conceptos.h"
#include "upgrade/Actualizar_Documentos_Reglas.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <map>

using namespace talvex;
using namespace talvex::Documento;
using namespace talvex::Actualizar::Documentos;

namespace {

// The ß is added by code point, so the string does not depend on the encoding of the source. This
// version sorts between 2.22 and 2.25: it is no longer Antes225b but still Antes225.
const QString kBeta = QStringLiteral("2.25") + QChar(0x00DF);

// Old values by field; absent fields read as 0, empty or False.
class Viejo : public TViejo {
public:
    // Takes field and value pairs, so each test writes only the fields its rule reads. Values keep
    // their QVariant type: the same field can be given as a number in one band and as text in
    // another, as DPTTIPO is.
    Viejo(std::initializer_list<std::pair<const char*, QVariant>> v)
    {
        for (const auto& [k, x] : v)
            FValores[QByteArray(k)] = x;
    }
    // The conversion is to double and not to int, so a value such as 2147483648 reaches the rules
    // intact and their range check can see it. An invalid QVariant converts to 0, an empty string
    // or false, which gives absent fields their reading.
    double N(const char* c) const override { return valor(c).toDouble(); }
    QString C(const char* c) const override { return valor(c).toString(); }
    bool L(const char* c) const override { return valor(c).toBool(); }

private:
    // Looks the name up with find, since operator[] cannot be used on the map of a const object
    // and would add an entry for an absent field.
    QVariant valor(const char* c) const
    {
        const auto it = FValores.find(QByteArray(c));
        return it == FValores.end() ? QVariant() : it->second;
    }
    std::map<QByteArray, QVariant> FValores;
};

} // namespace

TEST(DiariosReglas, VersionBands)
{
    // Each flag is tried at its edge. 2.76 is the awkward one: it is Igual276 and Antes277 but not
    // Antes276, so a rule for "before 2.76" must leave it out. Mayor249 begins at 2.50, with 2.49
    // still outside.
    EXPECT_TRUE(Bandas(QStringLiteral("2.22")).Antes225b);
    EXPECT_FALSE(Bandas(kBeta).Antes225b);
    EXPECT_TRUE(Bandas(kBeta).Antes225);
    EXPECT_TRUE(Bandas(QStringLiteral("2.76")).Igual276);
    EXPECT_FALSE(Bandas(QStringLiteral("2.76")).Antes276);
    EXPECT_TRUE(Bandas(QStringLiteral("2.76")).Antes277);
    EXPECT_FALSE(Bandas(QStringLiteral("2.49")).Mayor249);
    EXPECT_TRUE(Bandas(QStringLiteral("2.50")).Mayor249);
}

// The lines of a document: number padded to 10, the version right-aligned
// in 2 only for quotes from 2.25ß.
TEST(DiariosReglas, KeyOfTheLines)
{
    // The padding keeps the document version at a fixed column. "P7" takes eight spaces to reach
    // 10 characters and then "12"; "2010/00012" already fills the 10 and is followed by " 3".
    // Journals 2 and 4, and a quote of 2.20, get the padded number alone, whatever doc holds.
    const struct {
        const char* version;
        int diario;
        const char* numero;
        int doc;
        const char* clave;
    } casos[] = {
        {"2.30", 1, "2010/00012", 3, "2010/00012 3"},
        {"2.30", 1, "P7", 12, "P7        12"},
        {"2.20", 1, "2010/00012", 3, "2010/00012"},
        {"2.30", 2, "2010/00012", 3, "2010/00012"},
        {"2.50", 4, "F1", 0, "F1        "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ClaveLineas(Bandas(QLatin1String(c.version)), c.diario, QLatin1String(c.numero), c.doc),
                  QLatin1String(c.clave))
            << c.version << " " << c.numero;
}

// Profit: -1 meant one percentage per category (the libre, co-ordination
// and glazing sources changed at 2.25ß); other values the only one.  Second
// percentages are cleared; the labour pair keeps what was read.
TEST(DiariosReglas, ProfitByBand)
{
    // The values differ so that each result tells which field it came from: PTJEBENPRE feeds both
    // ptjPrP and ptjPrA, PTJEBENACC feeds ptjMic and PTJEBENDPT feeds ptjOfe. PTJEBENCON is 99 as
    // a decoy, since from 2.25ß co-ordination comes from PTJEBENCOO and PTJEBENCOV.
    const Viejo varios250{{"PTJEBEN", -1},   {"PTJEBENPRE", 5},  {"PTJEBENPER", 6}, {"PTJEBENACC", 7},
                          {"PTJEBENOBR", 8}, {"PTJEBENSEL", 9},  {"PTJEBENDPT", 3}, {"PTJEBENLIB", 11},
                          {"PTJEBENCOO", 12}, {"PTJEBENCOV", 13}, {"PTJEBENCON", 99}};
    // Before 2.25ß the decoys swap: co-ordination is read from PTJEBENCON (14) and PTJEBENCOG
    // (15), PTJEBENCOO is ignored, and the 11 in PTJEBENLIB must not arrive, so ptjLib is expected
    // to be 0.
    const Viejo varios220{{"PTJEBEN", -1}, {"PTJEBENPRE", 5}, {"PTJEBENLIB", 11}, {"PTJEBENCON", 14},
                          {"PTJEBENCOG", 15}, {"PTJEBENCOO", 99}};
    // Any value but -1 is the single percentage, so the 5 in PTJEBENPRE must be ignored and ptjPrP
    // end at 0.
    const Viejo unico{{"PTJEBEN", 10}, {"PTJEBENPRE", 5}};
    const struct {
        const char* version;
        const Viejo* viejo;
        Datos::TDatosPtjBeneficio_Que que;
        double uni, prp, pra, mic, col, rec, ofe, lib, coo, cov;
    } casos[] = {
        {"2.50", &varios250, Datos::dpbqVarios, 0, 5, 5, 7, 8, 9, 3, 11, 12, 13},
        {"2.20", &varios220, Datos::dpbqVarios, 0, 5, 5, 0, 0, 0, 0, 0, 14, 15},
        {"2.50", &unico, Datos::dpbqUnico, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.version);
        TDatos_DiarioCabecera_Campos cab;
        // Every pair starts at {1, 2}, not zero, so that a percentage the rule forgets to clear
        // shows up in the checks below.
        for (auto& par : cab.FPtjBen)
            par = {1, 2};
        // The last two inputs are whether the old conditions had offers and the optimisation's
        // level. They matter to the trim and offers rule of the older bands, so tests of other
        // rules pass false and 0.
        Cabecera(Bandas(QLatin1String(c.version)), 1, *c.viejo, false, 0, cab);
        EXPECT_EQ(cab.FPtjBenQue, c.que);
        EXPECT_EQ(cab.FPtjBen[ptjUni][0], c.uni);
        EXPECT_EQ(cab.FPtjBen[ptjPrP][0], c.prp);
        EXPECT_EQ(cab.FPtjBen[ptjPrA][0], c.pra);
        EXPECT_EQ(cab.FPtjBen[ptjMic][0], c.mic);
        EXPECT_EQ(cab.FPtjBen[ptjCol][0], c.col);
        EXPECT_EQ(cab.FPtjBen[ptjRec][0], c.rec);
        EXPECT_EQ(cab.FPtjBen[ptjOfe][0], c.ofe);
        EXPECT_EQ(cab.FPtjBen[ptjLib][0], c.lib);
        EXPECT_EQ(cab.FPtjBen[ptjCoO][0], c.coo);
        EXPECT_EQ(cab.FPtjBen[ptjCoV][0], c.cov);
        // Only the labour pair keeps its second value, the 2 set above. A new category added to
        // the array is covered by this loop without further changes.
        for (size_t k = 0; k < cab.FPtjBen.size(); ++k)
            EXPECT_EQ(cab.FPtjBen[k][1], k == size_t(ptjMOt) ? 2 : 0) << k;
        EXPECT_EQ(cab.FPtjBen[ptjMOt][0], 1);
    }
    // Invoices and data from 2.76 keep the profit as read.
    for (const auto& [version, diario] : {std::pair{"2.50", 4}, std::pair{"2.76", 1}}) {
        TDatos_DiarioCabecera_Campos cab;
        // The old record holds PTJEBEN 10, so finding 4 and 5 afterwards shows that the rule did
        // not touch the profit at all, rather than writing an equal value.
        cab.FPtjBen[ptjUni] = {4, 5};
        Cabecera(Bandas(QLatin1String(version)), diario, unico, false, 0, cab);
        EXPECT_EQ(cab.FPtjBen[ptjUni][0], 4) << version;
        EXPECT_EQ(cab.FPtjBen[ptjUni][1], 5) << version;
    }
}

// The header's discount: none, hidden when prorated, visible otherwise;
// invoices with discounts by line leave it to the lines, which take the
// same rule.
TEST(DiariosReglas, DiscountModes)
{
    // Either percentage is enough to make a discount: the row with 0 and 5 is dpdqcUnicoVisible
    // although its first percentage is 0. The prorated flag alone is not, as the first row shows.
    // With discounts by line the header reports dpdqcIndicadoEnLineas even when both percentages
    // are 0, and the line then says dpdqlSinDescuento.
    const struct {
        int diario;
        double d1, d2;
        bool prorrateado, porLinea;
        Datos::TDatosPtjDescuento_QueCab que;
        double uni1;
        Datos::TDatosPtjDescuento_QueLin queLinea;   // of an invoice line with the same fields
    } casos[] = {
        {1, 0, 0, true, false, Datos::dpdqcSinDescuento, 0, Datos::dpdqlUnknow},
        {1, 10, 0, true, false, Datos::dpdqcUnicoOculto, 10, Datos::dpdqlUnknow},
        {2, 0, 5, false, false, Datos::dpdqcUnicoVisible, 0, Datos::dpdqlUnknow},
        {4, 10, 0, false, false, Datos::dpdqcUnicoVisible, 10, Datos::dpdqlUnknow},
        {4, 10, 5, true, true, Datos::dpdqcIndicadoEnLineas, 0, Datos::dpdqlUnicoOculto},
        {4, 0, 0, true, true, Datos::dpdqcIndicadoEnLineas, 0, Datos::dpdqlSinDescuento},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.diario << " " << c.d1 << " " << c.d2);
        const Viejo v{{"PTJEDTO1", c.d1}, {"PTJEDTO2", c.d2}, {"PRORRADTO", c.prorrateado}, {"DTOPORLIN", c.porLinea}};
        TDatos_DiarioCabecera_Campos cab;
        // A leftover in a category pair; the header rule must clear it, because the old discount
        // belongs in ptjUni.
        cab.FPtjDto[ptjPrP] = {3, 3};
        const TBandas b = Bandas(QStringLiteral("2.50"));
        Cabecera(b, c.diario, v, false, 0, cab);
        EXPECT_EQ(cab.FPtjDtoQueC, c.que);
        EXPECT_EQ(cab.FPtjDto[ptjUni][0], c.uni1);
        EXPECT_EQ(cab.FPtjDto[ptjPrP][0], 0);
        TDatos_DiarioLinea_Campos lin;
        // Starts from a mode that no row expects, so each result has to be written by Linea,
        // including dpdqlUnknow for lines that follow the header.
        lin.FPtjDtoQueL = Datos::dpdqlUnicoVisible;
        // Linea receives the header that Cabecera has just filled, so the header must be converted
        // before its lines.
        Linea(b, c.diario, v, cab, true, {0, 0, 0}, lin);
        EXPECT_EQ(lin.FPtjDtoQueL, c.queLinea);
        EXPECT_EQ(lin.FPtjDto[ptjUni][0], c.queLinea == Datos::dpdqlUnknow ? 0 : c.d1);
    }
}

// Trim and offers: from 2.25ß the coded kinds (out of range 0), before it
// the kind as text and offers when the old conditions had them; the level
// from DPTNIVEL from 2.25, else the optimisation's.
TEST(DiariosReglas, TrimAndOffersByBand)
{
    // In the coded bands the stored kind is one less than today's: 0 is the fixed percentage, 1
    // the optimisation, and 5 or 9 fall outside and give Unknow. hayOfertas is ignored there, as
    // the first row shows with true and ddoqNoIncluir. In 2.22 the text "1" means optimisation,
    // other text the fixed percentage, and hayOfertas decides the offers.
    const struct {
        const char* version;
        QVariant dptTipo;
        int ofeTipo;
        bool hayOfertas;
        Datos::TDatosDptPerfiles_Que per;
        Datos::TDatosDptOfertas_Que ofe;
        int nivel;
    } casos[] = {
        {"2.50", 1, 0, true, Datos::ddpqOptimizacion, Datos::ddoqNoIncluir, 4},
        {"2.50", 5, 9, false, Datos::ddpqUnknow, Datos::ddoqUnknow, 4},
        {"2.30", 0, 1, false, Datos::ddpqPorcentajeFijo, Datos::ddoqCalcularlas, 4},
        {"2.25", 0, 1, false, Datos::ddpqPorcentajeFijo, Datos::ddoqCalcularlas, 4},
        {"2.22", QStringLiteral("1"), 0, true, Datos::ddpqOptimizacion, Datos::ddoqCalcularlas, 7},
        {"2.22", QStringLiteral("x"), 0, false, Datos::ddpqPorcentajeFijo, Datos::ddoqNoIncluir, 7},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.dptTipo.toString().toStdString());
        // DPTNIVEL is 4 and the level passed to Cabecera is 7, so the expected level tells which
        // of the two sources the band used.
        const Viejo v{{"DPTTIPO", c.dptTipo}, {"OFETIPO", c.ofeTipo}, {"DPTNIVEL", 4}, {"PRORRADPT", true}};
        TDatos_DiarioCabecera_Campos cab;
        Cabecera(Bandas(QLatin1String(c.version)), 1, v, c.hayOfertas, 7, cab);
        EXPECT_EQ(cab.FDptPerTip, c.per);
        EXPECT_EQ(cab.FDptOfeTip, c.ofe);
        EXPECT_EQ(cab.FDptOptNiv, c.nivel);
        EXPECT_TRUE(cab.FDptPerPro);
    }
}

// Costs and amounts of the header: trim and offers hidden when prorated;
// invoices kept both; before 2.25ß other fields fed co-ordination and the
// amounts of trim and offers; the total amount from IMPLINEAS from 2.26.
TEST(DiariosReglas, HeaderCostsAndAmounts)
{
    // Every amount is different, so a wrong source field cannot give the right result by chance.
    // IMPLINEAS is 999, far from any sum of the categories, to tell a stored total from an added
    // one. There is no prorating flag for offers here, so it reads as false.
    const Viejo v{{"TOTCOSOBR", 1},   {"TOTCOSSEL", 2},  {"TOTCOSDPT", 3},   {"TOTCOSOFE", 4},   {"TOTCOSCON", 5},
                  {"TOTCOSCOG", 6},   {"TOTIMPOBR", 10}, {"TOTIMPSEL", 20},  {"TOTIMPDPT", 30},  {"TOTIMPOFE", 40},
                  {"IMPOPTIMIZ", 31}, {"IMPOFERTAS", 41}, {"TOTIMPCON", 50}, {"IMPCONCEPT", 60}, {"IMPLINEAS", 999},
                  {"TOTCOSDPTL", 7},  {"TOTCOSDPTG", 8}, {"TOTIMPOFEL", 70}, {"TOTIMPOFEG", 80}, {"PRORRADPT", true},
                  {"IMPCDTO", 900},   {"IMPCIVA", 1044}};
    {
        TDatos_DiarioCabecera_Campos cab;
        // Amounts already in the record, as if read from a field that did not change. The rule
        // must keep them and count them: the cost total is 100 + 1 + 2 + 3 + 4 = 110.
        cab.FTotCosCat[catPer] = 100;
        cab.FTotImpCat[catPer] = 200;
        Cabecera(Bandas(QStringLiteral("2.50")), 2, v, false, 0, cab);
        EXPECT_EQ(cab.FTotCosCat[catCol], 1);
        EXPECT_EQ(cab.FTotCosCat[catSeI], 2);
        EXPECT_EQ(cab.FTotCosCat[catDpO], 3);   // prorated: hidden
        EXPECT_EQ(cab.FTotCosCat[catDpV], 0);
        EXPECT_EQ(cab.FTotCosCat[catOfO], 0);   // not prorated: visible
        EXPECT_EQ(cab.FTotCosCat[catOfV], 4);
        EXPECT_EQ(cab.FTotCosCat[catCoO], 0);
        EXPECT_EQ(cab.FTotCos, 100 + 1 + 2 + 3 + 4);
        EXPECT_EQ(cab.FTotImpCat[catDpO], 30);
        EXPECT_EQ(cab.FTotImpCat[catOfV], 40);
        EXPECT_EQ(cab.FTotImp, 999);
        EXPECT_EQ(cab.FTotImpCDto, 900);
        EXPECT_EQ(cab.FTotImpCIva, 1044);
    }
    {
        TDatos_DiarioCabecera_Campos cab;
        Cabecera(Bandas(QStringLiteral("2.22")), 1, v, false, 0, cab);
        // Before 2.25ß the concept fields feed co-ordination: TOTCOSCON and TOTCOSCOG for cost,
        // TOTIMPCON and IMPCONCEPT for amount. Trim and offers take 31 and 41 from IMPOPTIMIZ and
        // IMPOFERTAS, leaving the 30 and 40 of the later fields unused. The total is then added
        // up, 212, and the 999 is ignored.
        EXPECT_EQ(cab.FTotCosCat[catCoO], 5);
        EXPECT_EQ(cab.FTotCosCat[catCoV], 6);
        EXPECT_EQ(cab.FTotImpCat[catCoV], 60);
        EXPECT_EQ(cab.FTotImpCat[catDpO], 31);
        EXPECT_EQ(cab.FTotImpCat[catOfV], 41);
        EXPECT_EQ(cab.FTotImp, 10 + 20 + 50 + 60 + 31 + 41);   // the sum before 2.26
        EXPECT_EQ(cab.FTotImpCat[catNoC], 0);
    }
    {
        TDatos_DiarioCabecera_Campos cab;
        Cabecera(Bandas(QStringLiteral("2.50")), 4, v, false, 0, cab);
        // Invoices stored the hidden and visible parts apart, in fields ending in L and G.
        // PRORRADPT is true here, yet both parts are filled, so the flag does not choose between
        // them for an invoice.
        EXPECT_EQ(cab.FTotCosCat[catDpO], 7);
        EXPECT_EQ(cab.FTotCosCat[catDpV], 8);
        EXPECT_EQ(cab.FTotImpCat[catOfO], 70);
        EXPECT_EQ(cab.FTotImpCat[catOfV], 80);
    }
    {
        // Lines not calculated (from 2.29): the whole amount is not calculated.
        TDatos_DiarioCabecera_Campos cab;
        // The result says whether the lines are calculated, and is what Linea later takes as its
        // own flag. The old record lacks the field for it, which reads as false; from 2.29 that
        // puts the whole 999 in catNoC, while 2.22 did not have the choice and gives true.
        EXPECT_FALSE(Cabecera(Bandas(QStringLiteral("2.50")), 1, v, false, 0, cab));
        EXPECT_EQ(cab.FTotImpCat[catNoC], 999);
        EXPECT_TRUE(Cabecera(Bandas(QStringLiteral("2.22")), 1, v, false, 0, cab));
    }
}

TEST(DiariosReglas, PriorityStateAndPrinting)
{
    // Codes 0, 1 and 2 run from high to low. An unknown code such as 7 becomes the medium priority
    // instead of failing.
    const struct {
        int prioridad;
        Datos::TDatosDocumentoPrioridad r;
    } prioridades[] = {{0, Datos::dpdAlta}, {1, Datos::dpdMedia}, {2, Datos::dpdBaja}, {7, Datos::dpdMedia}};
    for (const auto& p : prioridades)
        EXPECT_EQ(PrioridadVieja(p.prioridad), p.r) << p.prioridad;
    // The locked flag turns states 2 and 3 into dedNoPendiente; unlocked they stay pending and
    // served. It does not rescue an unknown code: 9 with the flag set is still not valid.
    const struct {
        int estado;
        bool bloqueado;
        Datos::TDatosDocumentoEstado r;
    } estados[] = {{1, true, Datos::dedNoValido},     {2, false, Datos::dedPendiente}, {2, true, Datos::dedNoPendiente},
                   {3, false, Datos::dedServido},     {3, true, Datos::dedNoPendiente}, {0, false, Datos::dedNoValido},
                   {9, true, Datos::dedNoValido}};
    for (const auto& e : estados)
        EXPECT_EQ(EstadoViejo(e.estado, e.bloqueado), e.r) << e.estado << e.bloqueado;
    // The text states use another coding, so the two functions are not interchangeable: "1" is
    // dedNoPendiente but the number 1 is not valid, and "3" is not valid but the number 3,
    // unlocked, is served.
    for (const auto& [texto, r] : {std::pair{"0", Datos::dedNoValido}, std::pair{"1", Datos::dedNoPendiente},
                                   std::pair{"5", Datos::dedNoPendiente}, std::pair{"3", Datos::dedNoValido}})
        EXPECT_EQ(EstadoViejoTexto(QLatin1String(texto)), r) << texto;

    // In the header: by band, never for invoices.
    const Viejo v{{"ESTADO", 3}, {"ESTADOBLO", false}, {"PRIORIDAD", 0}, {"VERIVA", false}};
    TDatos_DiarioCabecera_Campos cab;
    Cabecera(Bandas(QStringLiteral("2.50")), 2, v, false, 0, cab);
    EXPECT_EQ(cab.FEstado, Datos::dedServido);
    EXPECT_EQ(cab.FPrioridad, Datos::dpdAlta);
    EXPECT_TRUE(cab.FImpriSIva);
    TDatos_DiarioCabecera_Campos albaran;
    Cabecera(Bandas(QStringLiteral("2.28")), 3, v, false, 0, albaran);
    EXPECT_EQ(albaran.FPrioridad, Datos::dpdMedia);   // as cleared: delivery notes had none
    EXPECT_FALSE(albaran.FImpriSIva);
    TDatos_DiarioCabecera_Campos factura;
    // ESTADO 3 without the lock would give dedServido, so keeping dedPendiente shows that the
    // state of an invoice is left alone.
    factura.FEstado = Datos::dedPendiente;
    Cabecera(Bandas(QStringLiteral("2.50")), 4, v, false, 0, factura);
    EXPECT_EQ(factura.FEstado, Datos::dedPendiente);
}

// Line kinds: from 2.25ß coded otherwise, 8 and 9 trim and offers of
// invoices only; before 2.25ß every line a structure; from 2.76 as read.
TEST(DiariosReglas, LineKinds)
{
    // The old codes are not today's order: 0 is normal, 1 a concept and 2 materials. Codes 8 and 9
    // fall back to a normal line outside journal 4, as does an unknown 5. In 2.20 the code is not
    // looked at, so 2 gives a normal line.
    const struct {
        const char* version;
        int diario, tipo;
        Datos::TDatosTipoLinea r;
    } casos[] = {
        {"2.50", 2, 8, Datos::dtlNormal},     {"2.50", 4, 8, Datos::dtlDespunte},  {"2.50", 4, 9, Datos::dtlOfertas},
        {"2.50", 1, 9, Datos::dtlNormal},     {"2.50", 1, 0, Datos::dtlNormal},    {"2.50", 1, 1, Datos::dtlConcepto},
        {"2.50", 3, 2, Datos::dtlMateriales}, {"2.50", 1, 5, Datos::dtlNormal},    {"2.20", 1, 2, Datos::dtlNormal},
        {"2.80", 1, 2, Datos::dtlConcepto},
    };
    for (const auto& c : casos) {
        const Viejo v{{"TIPO", c.tipo}};
        // The last argument is the kind already read into today's record. It comes back unchanged
        // from 2.76, which is why 2.80 with code 2 expects dtlConcepto and not dtlMateriales.
        EXPECT_EQ(TipoLinea(Bandas(QLatin1String(c.version)), c.diario, v, Datos::dtlConcepto), c.r)
            << c.version << " " << c.diario << " " << c.tipo;
    }
}

// Old whole numbers are read within the range of int (a damaged or
// hand-edited table may hold anything its field's width allows): a value
// outside it gives today's field its default (its value after Clear) and is
// noted on the record for the log; the bounds themselves read as any value
// does.  Where the rule adds one (trim and offers kinds), the sum must fit.
// The optimisation level is one the options allow: 0 to 8, a 9 taken as 8.
TEST(DiariosReglas, OldNumbersAreReadWithinRange)
{
    using Cab = TDatos_DiarioCabecera_Campos;
    using Lin = TDatos_DiarioLinea_Campos;
    // The edges shift by one where the rule adds one. DPTTIPO 2147483646 becomes 2147483647, which
    // fits: an unknown kind, not noted. DPTTIPO 2147483647 would overflow, so it gives the default
    // and is noted. At the other end OFETIPO -2147483649 becomes -2147483648 and is accepted,
    // while -2147483650 is not.
    const struct {
        const char* campo;
        const char* version;
        int diario;
        // Numbers beyond int are written as doubles, since an int literal could not hold them; the
        // 2.22 kinds are text, as that band stored them.
        QVariant valor;
        int r;            // today's field, as an int
        bool anotado;
        // Picks the field of today's header or line to compare. The lambdas capture nothing, so
        // they convert to a plain function pointer and the table can stay a simple array.
        int (*lee)(const Cab&, const Lin&);
    } casos[] = {
        {"TIPO", "2.50", 4, 8, Datos::dtlDespunte, false, [](const Cab&, const Lin& l) { return int(l.FTipo); }},
        {"TIPO", "2.50", 4, 2147483647.0, Datos::dtlNormal, false, [](const Cab&, const Lin& l) { return int(l.FTipo); }},
        {"TIPO", "2.50", 4, 2147483648.0, Datos::dtlNormal, true, [](const Cab&, const Lin& l) { return int(l.FTipo); }},
        {"TIPO", "2.50", 4, -2147483649.0, Datos::dtlNormal, true, [](const Cab&, const Lin& l) { return int(l.FTipo); }},
        {"DPTTIPO", "2.50", 1, 1, Datos::ddpqOptimizacion, false, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"DPTTIPO", "2.50", 1, 2147483646.0, Datos::ddpqUnknow, false, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"DPTTIPO", "2.50", 1, 2147483647.0, Datos::ddpqPorcentajeFijo, true, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"DPTTIPO", "2.50", 1, -8.2e9, Datos::ddpqPorcentajeFijo, true, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"DPTTIPO", "2.22", 1, QStringLiteral("1"), Datos::ddpqOptimizacion, false, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"DPTTIPO", "2.22", 1, QStringLiteral("2147483647"), Datos::ddpqPorcentajeFijo, true, [](const Cab& c, const Lin&) { return int(c.FDptPerTip); }},
        {"OFETIPO", "2.50", 1, 1, Datos::ddoqCalcularlas, false, [](const Cab& c, const Lin&) { return int(c.FDptOfeTip); }},
        {"OFETIPO", "2.50", 1, 2147483647.0, Datos::ddoqNoIncluir, true, [](const Cab& c, const Lin&) { return int(c.FDptOfeTip); }},
        {"OFETIPO", "2.50", 1, -2147483649.0, Datos::ddoqUnknow, false, [](const Cab& c, const Lin&) { return int(c.FDptOfeTip); }},
        {"OFETIPO", "2.50", 1, -2147483650.0, Datos::ddoqNoIncluir, true, [](const Cab& c, const Lin&) { return int(c.FDptOfeTip); }},
        {"DPTNIVEL", "2.50", 1, 8, 8, false, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"DPTNIVEL", "2.50", 1, 9, 8, false, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"DPTNIVEL", "2.50", 1, 0, 0, false, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"DPTNIVEL", "2.50", 1, 10, 0, true, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"DPTNIVEL", "2.50", 1, -1, 0, true, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"DPTNIVEL", "2.50", 1, 8.2e9, 0, true, [](const Cab& c, const Lin&) { return c.FDptOptNiv; }},
        {"ESTADO", "2.50", 1, 3, Datos::dedServido, false, [](const Cab& c, const Lin&) { return int(c.FEstado); }},
        {"ESTADO", "2.50", 1, -2147483648.0, Datos::dedNoValido, false, [](const Cab& c, const Lin&) { return int(c.FEstado); }},
        {"ESTADO", "2.50", 1, 2147483648.0, Datos::dedNoValido, true, [](const Cab& c, const Lin&) { return int(c.FEstado); }},
        {"PRIORIDAD", "2.50", 1, 0, Datos::dpdAlta, false, [](const Cab& c, const Lin&) { return int(c.FPrioridad); }},
        {"PRIORIDAD", "2.50", 2, 2147483647.0, Datos::dpdMedia, false, [](const Cab& c, const Lin&) { return int(c.FPrioridad); }},
        {"PRIORIDAD", "2.50", 1, -2147483649.0, Datos::dpdMedia, true, [](const Cab& c, const Lin&) { return int(c.FPrioridad); }},
        {"PRIORIDAD", "2.50", 2, 8.2e9, Datos::dpdMedia, true, [](const Cab& c, const Lin&) { return int(c.FPrioridad); }},
        {"JUNTACENTR", "2.70", 1, 2, Datos::dejcSinAngulo, false, [](const Cab&, const Lin& l) { return int(l.FAnguJuntaC); }},
        {"JUNTACENTR", "2.70", 1, 2147483647.0, Datos::dejcUnknow, false, [](const Cab&, const Lin& l) { return int(l.FAnguJuntaC); }},
        {"JUNTACENTR", "2.70", 1, 2147483648.0, Datos::dejcConAngulo, true, [](const Cab&, const Lin& l) { return int(l.FAnguJuntaC); }},
        {"TIPOCIERRE", "2.70", 2, 2, Datos::dece_SinCerradura, false, [](const Cab&, const Lin& l) { return int(l.FPuertaCerr); }},
        {"TIPOCIERRE", "2.70", 2, -8.2e9, Datos::dece_ConCerradura, true, [](const Cab&, const Lin& l) { return int(l.FPuertaCerr); }},
        {"CANAL16", "2.70", 3, 3, Datos::dec16_NoIncluir, false, [](const Cab&, const Lin& l) { return int(l.FCanal16); }},
        {"CANAL16", "2.70", 3, -2147483648.0, Datos::dec16_IncluirDeAtornillar, false, [](const Cab&, const Lin& l) { return int(l.FCanal16); }},
        {"CANAL16", "2.70", 3, 8.2e9, Datos::dec16_IncluirDeAtornillar, true, [](const Cab&, const Lin& l) { return int(l.FCanal16); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.version + " " + c.valor.toString().toStdString());
        // The record holds a single field. The others read as 0, empty or false, which are in
        // range, so a name on the list can come from this field alone.
        const Viejo v{{c.campo, c.valor}};
        const TBandas b = Bandas(QString::fromUtf8(c.version));
        Cab cab;
        // The same order as for a real document: the header first, then the kind of the line, then
        // the rest of the line with the header and its calculate flag.
        const bool calcular = Cabecera(b, c.diario, v, false, 0, cab);
        Lin lin;
        lin.FTipo = TipoLinea(b, c.diario, v, lin.FTipo);
        Linea(b, c.diario, v, cab, calcular, {0, 0, 0}, lin);
        EXPECT_EQ(c.lee(cab, lin), c.r);
        // The whole list is compared, so a field noted twice fails as well as one that is missing,
        // and an accepted value must leave the list empty. The notes gather on the old record, so
        // each case needs its own.
        EXPECT_EQ(v.FueraDeRango(), c.anotado ? QStringList{QLatin1String(c.campo)} : QStringList());
    }
}

// A line's costs and amounts: its own trim or offers in the visible
// category, co-ordination from other fields before 2.25ß.
TEST(DiariosReglas, LineCostsAndAmounts)
{
    // TIPO 8 makes this a trim line in an invoice and a normal line elsewhere, so the same old
    // values serve for the three documents below.
    const Viejo v{{"TIPO", 8},         {"COSTE", 12},       {"COSTEPER", 4},     {"COSTEOBR", 1},     {"COSTEDPT", 2},
                  {"COSTEOFE", 3},     {"COSTELIB", 5},     {"COSTECON", 6},     {"IMPORTEFIN", 20},  {"IMPORTEPER", 9},
                  {"IMPORTECON", 7},   {"HORASELAB", 1.5},  {"HORASSELLA", 0.5}};
    TDatos_DiarioCabecera_Campos cab;
    TDatos_DiarioLinea_Campos factura;
    // Labour costs left at 9 must be cleared, while hours come from the old fields and the three
    // numbers passed to Linea go to FManoM, the third of them to lmmRec.
    factura.FManoC = {9, 9, 9, 9, 9, 9};
    Linea(Bandas(QStringLiteral("2.50")), 4, v, cab, true, {1, 2, 3}, factura);
    EXPECT_EQ(factura.FTipo, Datos::dtlDespunte);
    EXPECT_EQ(factura.FTotCosCat[catDpV], 12);
    EXPECT_EQ(factura.FTotCosCat[catDpO], 2);
    EXPECT_EQ(factura.FTotCosCat[catOfO], 3);
    EXPECT_EQ(factura.FTotCosCat[catPer], 4);
    EXPECT_EQ(factura.FTotCosCat[catCol], 1);
    EXPECT_EQ(factura.FTotCosCat[catLib], 5);
    EXPECT_EQ(factura.FTotCosCat[catCoO], 0);
    // The line's own 12 plus the hidden trim and offers, 17 in all. The 4, 1 and 5 kept by
    // category are not added to it.
    EXPECT_EQ(factura.FTotCos, 12 + 2 + 3);
    EXPECT_EQ(factura.FTotImpCat[catDpV], 20);
    EXPECT_EQ(factura.FTotImp, 20);
    EXPECT_EQ(factura.FManoH[lmEla], 1.5);
    EXPECT_EQ(factura.FManoH[lmSeI], 0.5);
    EXPECT_EQ(factura.FManoM[lmmRec], 3);
    EXPECT_EQ(factura.FManoC[lmEla], 0);

    TDatos_DiarioLinea_Campos pedido;
    // In an order TIPO 8 is a normal line, so COSTE does not go to the visible trim. With the flag
    // false the line is marked as not calculated and its final amount, 20, is held in catNoC.
    Linea(Bandas(QStringLiteral("2.50")), 2, v, cab, false, {0, 0, 0}, pedido);
    EXPECT_EQ(pedido.FTipo, Datos::dtlNormal);
    EXPECT_EQ(pedido.FTotCosCat[catDpV], 0);
    EXPECT_TRUE(pedido.FNoCalcular);
    EXPECT_EQ(pedido.FTotImpCat[catNoC], 20);

    TDatos_DiarioLinea_Campos antiguo;
    Linea(Bandas(QStringLiteral("2.20")), 1, v, cab, true, {0, 0, 0}, antiguo);
    // COSTELIB was not a source before 2.25ß, so its 5 is dropped; COSTECON and IMPORTECON feed
    // co-ordination, which stayed at 0 for the 2.50 invoice above.
    EXPECT_EQ(antiguo.FTotCosCat[catLib], 0);
    EXPECT_EQ(antiguo.FTotCosCat[catCoO], 6);
    EXPECT_EQ(antiguo.FTotImpCat[catCoO], 7);
}

// Discount amounts of a line, the four cases, and what they add to the
// header.
TEST(DiariosReglas, LineDiscountCases)
{
    // Case 2: a 2.20 quote with a hidden prorated 10 %: 90 of profiles were
    // stored net; grossed up they are 100 with 10 of hidden discount.
    {
        // The header starts with the same net 90 as its one line. Grossing up is 90 / 0.9 = 100,
        // and the header grows by the line's difference of 10 rather than being added up again, so
        // it must hold the stored amounts before the call.
        TDatos_DiarioCabecera_Campos cab;
        cab.FPtjDtoQueC = Datos::dpdqcUnicoOculto;
        cab.FPtjDto[ptjUni] = {10, 0};
        cab.FTotImpCat[catPer] = 90;
        cab.FTotImp = 90;
        TDatos_DiarioLinea_Campos lin;
        lin.FTotImpCat[catPer] = 90;
        lin.FTotImp = 90;
        Descuentos(Bandas(QStringLiteral("2.20")), 1, 0, cab, lin);
        EXPECT_DOUBLE_EQ(lin.FTotImpCat[catPer], 100);
        EXPECT_DOUBLE_EQ(lin.FTotDtoCat[catPer], 10);
        EXPECT_DOUBLE_EQ(lin.FTotImp, 100);
        EXPECT_DOUBLE_EQ(lin.FTotDto, 10);
        EXPECT_DOUBLE_EQ(lin.FTotImpCDto, 90);
        EXPECT_DOUBLE_EQ(cab.FTotImpCat[catPer], 100);
        EXPECT_DOUBLE_EQ(cab.FTotDtoOCat[catPer], 10);
        EXPECT_DOUBLE_EQ(cab.FTotDtoO, 10);
        EXPECT_DOUBLE_EQ(cab.FTotImp, 100);
        // A category without an amount stays at exactly 0 after the division.
        EXPECT_EQ(lin.FTotImpCat[catVid], 0);
    }
    // Case 1: 2.76 data stored hidden discounts negative.
    {
        // The line's -10 becomes 10. The header's amount rises by those 10, but its hidden
        // discount by 20, the step from -10 to 10. The amount after discount is 90 - 10 = 80.
        TDatos_DiarioCabecera_Campos cab;
        cab.FPtjDtoQueC = Datos::dpdqcUnicoOculto;
        cab.FTotImpCat[catPer] = 90;
        TDatos_DiarioLinea_Campos lin;
        lin.FTotImpCat[catPer] = 90;
        lin.FTotImp = 90;
        lin.FTotDtoCat[catPer] = -10;
        lin.FTotDto = -10;
        Descuentos(Bandas(QStringLiteral("2.76")), 1, 0, cab, lin);
        EXPECT_EQ(lin.FTotDtoCat[catPer], 10);
        EXPECT_EQ(lin.FTotDto, 10);
        EXPECT_EQ(cab.FTotImpCat[catPer], 100);
        EXPECT_EQ(cab.FTotDtoOCat[catPer], 20);
        EXPECT_EQ(lin.FTotImpCDto, 80);
        // A positive discount of 2.76 is right already.
        TDatos_DiarioLinea_Campos bien;
        // An amount of 5 does not follow from the other fields, so finding it unchanged shows that
        // a line already right is not recalculated.
        bien.FTotDto = 10;
        bien.FTotImpCDto = 5;
        Descuentos(Bandas(QStringLiteral("2.76")), 1, 0, cab, bien);
        EXPECT_EQ(bien.FTotDto, 10);
        EXPECT_EQ(bien.FTotImpCDto, 5);
    }
    // Case 3: visible 10 % and 5 % on 100: 100 − 90 × 0.95 = 14.5; amounts stay.
    {
        // The second percentage applies to what the first leaves, so the discount is 14.5 and not
        // 15. Being visible, it is added to the header's FTotDtoV fields, and the amount after
        // discount is 100 - 14.5 = 85.5.
        TDatos_DiarioCabecera_Campos cab;
        cab.FPtjDtoQueC = Datos::dpdqcUnicoVisible;
        cab.FPtjDto[ptjUni] = {10, 5};
        TDatos_DiarioLinea_Campos lin;
        lin.FTotImpCat[catVid] = 100;
        lin.FTotImp = 100;
        Descuentos(Bandas(QStringLiteral("2.50")), 2, 0, cab, lin);
        EXPECT_DOUBLE_EQ(lin.FTotDtoCat[catVid], 14.5);
        EXPECT_DOUBLE_EQ(lin.FTotDto, 14.5);
        EXPECT_DOUBLE_EQ(lin.FTotImp, 100);
        EXPECT_DOUBLE_EQ(cab.FTotDtoVCat[catVid], 14.5);
        EXPECT_DOUBLE_EQ(cab.FTotDtoV, 14.5);
        EXPECT_DOUBLE_EQ(lin.FTotImpCDto, 85.5);
    }
    // Invoices with discounts by line take the line's; from 2.50 the old
    // line's amount after discount is kept.
    {
        // The header gives no percentage here, so the 20 % is the line's: 80 / 0.8 = 100, with 20
        // of discount. The fourth argument is the old amount after discount; 77 differs from the
        // 80 a calculation would give, which shows that it is kept.
        TDatos_DiarioCabecera_Campos cab;
        cab.FPtjDtoQueC = Datos::dpdqcIndicadoEnLineas;
        TDatos_DiarioLinea_Campos lin;
        lin.FPtjDtoQueL = Datos::dpdqlUnicoOculto;
        lin.FPtjDto[ptjUni] = {20, 0};
        lin.FTotImp = 80;
        Descuentos(Bandas(QStringLiteral("2.50")), 4, 77, cab, lin);
        EXPECT_DOUBLE_EQ(lin.FTotImp, 100);
        EXPECT_DOUBLE_EQ(lin.FTotDto, 20);
        EXPECT_DOUBLE_EQ(lin.FTotImpCDto, 77);
    }
    // Case 4: no discount clears what was stored.
    {
        // The header is as cleared, with no discount mode set. The stored 3 has no percentage
        // behind it and goes to 0, so the amount after discount equals the full 50.
        TDatos_DiarioCabecera_Campos cab;
        TDatos_DiarioLinea_Campos lin;
        lin.FTotImp = 50;
        lin.FTotDtoCat[catPer] = 3;
        lin.FTotDto = 3;
        Descuentos(Bandas(QStringLiteral("2.50")), 1, 0, cab, lin);
        EXPECT_EQ(lin.FTotDtoCat[catPer], 0);
        EXPECT_EQ(lin.FTotDto, 0);
        EXPECT_EQ(lin.FTotImpCDto, 50);
    }
}

// A header concept as a concept line: cost by units, amount by the
// header's ratio of co-ordination amount to cost (none without a cost).
TEST(DiariosReglas, ConceptLine)
{
    // The ratio is 60 / 50 = 1.2 over the visible co-ordination category. Two units at a cost of 5
    // give 10, and 10 × 1.2 gives an amount of 12.
    TDatos_DiarioCabecera_Campos cab;
    cab.FDiario = Datos::dd_Presupuestos;
    cab.FNumero = QStringLiteral("2010/00012");
    cab.FTotCosCat[catCoV] = 50;
    cab.FTotImpCat[catCoV] = 60;
    TDatos_Conceptos_Item concepto;
    concepto.Codigo = QStringLiteral("TRAN");
    concepto.Descripcion = QStringLiteral("Transporte");
    concepto.Unidades = 2;
    concepto.CalcReagrupa = QStringLiteral("R1");
    concepto.CalcCoste = 5;
    TDatos_DiarioLinea_Campos lin;
    // A leftover from an earlier line. LineaConcepto must clear the record before filling it,
    // since callers may reuse one.
    lin.FTotImpCat[catPer] = 99;
    LineaConcepto(cab, concepto, 5, lin);
    EXPECT_EQ(lin.FLinea, 5);
    EXPECT_EQ(lin.FNumero, QStringLiteral("2010/00012"));
    EXPECT_EQ(lin.FTipo, Datos::dtlConcepto);
    EXPECT_EQ(lin.FConcepCodi, QStringLiteral("TRAN"));
    EXPECT_EQ(lin.FDescripcio, QStringLiteral("Transporte"));
    EXPECT_EQ(lin.FCantidad, 2);
    EXPECT_EQ(lin.FTotCosCat[catCoV], 10);
    EXPECT_EQ(lin.FTotCos, 10);
    EXPECT_DOUBLE_EQ(lin.FTotImpCat[catCoV], 12);
    EXPECT_DOUBLE_EQ(lin.FTotImpCDto, 12);
    EXPECT_EQ(lin.FTotImpCat[catPer], 0);
    EXPECT_TRUE(lin.FOkCalc);
    // Without a cost there is no ratio to divide by, so the amount must be 0. The line still holds
    // the 12 of the previous call, which makes a skipped assignment visible.
    cab.FTotCosCat[catCoV] = 0;
    LineaConcepto(cab, concepto, 6, lin);
    EXPECT_EQ(lin.FTotImp, 0);
}
