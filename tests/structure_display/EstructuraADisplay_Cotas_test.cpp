// Dimension lines read back from the display list: which dimensions each
// level draws, in which row, from where to where, with which label; the
// label's box is taken from the list's own text measure, so fonts do not
// matter.
#include "DisplayTestSupport.h"
#include "TestPrint.h"

using namespace disptest;
using namespace GraphicObjects;

namespace {

// One dimension as drawn: its label and the four ends of its measure
// (Vertical: Y1 … Y2 along x = X2 from x = X1; else X1 … X2 along y = Y2 from y = Y1).
struct Cota {
    QString texto;
    bool vertical;
    double X1, Y1, X2, Y2;
};
bool operator==(const Cota& a, const Cota& b)
{
    auto c = [](double x, double y) { return std::abs(x - y) < 1e-3; };
    return a.texto == b.texto && a.vertical == b.vertical && c(a.X1, b.X1) && c(a.Y1, b.Y1) && c(a.X2, b.X2) &&
           c(a.Y2, b.Y2);
}
std::ostream& operator<<(std::ostream& os, const Cota& c)
{
    return os << "{" << c.texto.toStdString() << (c.vertical ? " V " : " H ") << c.X1 << ", " << c.Y1 << " - "
              << c.X2 << ", " << c.Y2 << "}";
}

// The dimensions of a list, in the order drawn: each label closes its six
// objects (two extension lines, two pieces of line, two arrowheads).
std::vector<Cota> cotas(const TGraphicObjectsDisplay& d)
{
    std::vector<Cota> v;
    for (int k : deTipo(d, goObjTextAtPoint)) {
        const TGORecObj& t = d.Obj(k);
        const TGORecObj& e1 = d.Obj(k - 6);
        const TGORecObj& e2 = d.Obj(k - 5);
        if (t.Vertical)
            v.push_back({d.Text(t.iText), true, e1.x1, e1.y1, e1.x2, e2.y1});
        else
            v.push_back({d.Text(t.iText), false, e1.x1, e1.y1, e2.x1, e1.y2});
    }
    return v;
}

std::vector<Cota> dibuja(const TEstructura& est, TDatosEstructura_ModoGrafico modo, int nivel)
{
    TGraphicObjectsDisplay d;
    TEstructuraADisplay(&est, d, modo, demcPerfiles1, nivel);
    return cotas(d);
}

// 1200 x 1500: a frame (30) holding a sash of two zones side by side (1/2).
void ventanaCotas(TEstructura& est, TDatosEstructura_ElementoTipo tipo = deetHojaAbisagrada)
{
    const int raiz = unModulo(est, 1200, 1500);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    pon(est, cerco, 0, tipo == deetDivisor ? deef_DivisorV : deef_Recuadro, tipo, 2, true);
    est.CalcularDibujo();
}

} // namespace

TEST(EstructuraADisplayCotas, NivelesYFilas)
{
    struct Caso {
        const char* que;
        std::function<void(TEstructura&)> estructura;
        TDatosEstructura_ModoGrafico modo;
        int nivel;
        std::vector<Cota> esperadas;
    };
    const Caso casos[] = {
        // The height right of the structure at x = 1200 + 60; the sash's
        // separator in row 0 above the drawing (1500 + 60), from the sash's
        // own left edge (inside the frame, x 30); the width one row further.
        {"a sash of two zones at level 3", [](TEstructura& e) { ventanaCotas(e); }, demgDisVerCotas, 3,
         {{"1500", true, 1200, 0, 1260, 1500}, {"1/2", false, 30, 1500, 600, 1560}, {"1200", false, 0, 1500, 1200, 1620}}},
        {"the same at level 2: no sash separator", [](TEstructura& e) { ventanaCotas(e); }, demgImprimir, 2,
         {{"1500", true, 1200, 0, 1260, 1500}, {"1200", false, 0, 1500, 1200, 1560}}},
        {"a divisor keeps its separator at level 2", [](TEstructura& e) { ventanaCotas(e, deetDivisor); }, demgDisModCotas,
         2, {{"1500", true, 1200, 0, 1260, 1500}, {"1/2", false, 30, 1500, 600, 1560}, {"1200", false, 0, 1500, 1200, 1620}}},
        {"level 1: overall only", [](TEstructura& e) { ventanaCotas(e, deetDivisor); }, demgImprimirBN, 1,
         {{"1500", true, 1200, 0, 1260, 1500}, {"1200", false, 0, 1500, 1200, 1560}}},
        {"level 0 printed: none", [](TEstructura& e) { ventanaCotas(e); }, demgImprimir, 0, {}},
        {"level 0 in the dimensions view: none", [](TEstructura& e) { ventanaCotas(e); }, demgDisVerCotas, 0, {}},
        {"not in the show mode", [](TEstructura& e) { ventanaCotas(e); }, demgDisMostrar, 3, {}},
        {"nor in a contents mode", [](TEstructura& e) { ventanaCotas(e); }, demgConModificar, 3, {}},
        // Two modules: heights one row each to the right, overall further out;
        // widths sharing one row above, overall one row further.
        {"two modules",
         [](TEstructura& e) {
             e.SetModulos(2, {true}, false, false, false, false, false, {modulo(500, 1500), modulo(700, 1500)});
             e.CalcularDibujo();
         },
         demgImprimir, 1,
         {{"1500", true, 1200, 0, 1260, 1500}, {"1500", true, 1200, 0, 1320, 1500}, {"1500", true, 1200, 0, 1380, 1500},
          {"500", false, 0, 1500, 500, 1560}, {"700", false, 500, 1500, 1200, 1560},
          {"1200", false, 0, 1500, 1200, 1620}}},
        // A module raised 300: its row holds the floor gap and its own height.
        {"a raised module",
         [](TEstructura& e) {
             e.SetModulos(2, {true}, false, false, false, false, false, {modulo(600, 1500), modulo(600, 1200, 300)});
             e.CalcularDibujo();
         },
         demgImprimir, 1,
         {{"1500", true, 1200, 0, 1260, 1500}, {"300", true, 1200, 0, 1320, 300}, {"1200", true, 1200, 300, 1320, 1500},
          {"1500", true, 1200, 0, 1380, 1500}, {"600", false, 0, 1500, 600, 1560}, {"600", false, 600, 1500, 1200, 1560},
          {"1200", false, 0, 1500, 1200, 1620}}},
        // Measures of a fraction of a millimetre: each module's label is the
        // difference of its rounded ends, so the row and the column add up
        // to the overall labels (600 + 601 = 1201, 300 + 1200 = 1500).
        {"modules that add up to the overall measures",
         [](TEstructura& e) {
             e.SetModulos(2, {true}, false, false, false, false, false,
                          {modulo(600.5, 1500.5), modulo(600.5, 1201, 299.5)});
             e.CalcularDibujo();
         },
         demgImprimir, 1,
         {{"1500", true, 1201, 0, 1261, 1500.5}, {"300", true, 1201, 0, 1321, 299.5},
          {"1200", true, 1201, 299.5, 1321, 1500.5}, {"1500", true, 1201, 0, 1381, 1500.5},
          {"600", false, 0, 1500.5, 600.5, 1560.5}, {"601", false, 600.5, 1500.5, 1201, 1560.5},
          {"1201", false, 0, 1500.5, 1201, 1620.5}}},
        {"a single raised module: the overall height only",
         [](TEstructura& e) {
             e.SetModulos(1, {}, false, false, false, false, false, {modulo(600, 1200, 300)});
             e.CalcularDibujo();
         },
         demgImprimir, 1, {{"1500", true, 600, 0, 660, 1500}, {"600", false, 0, 1500, 600, 1560}}},
        // Only the first module's elements give separators.
        {"separators of the first module only",
         [](TEstructura& e) {
             e.SetModulos(2, {true}, false, false, false, false, false, {modulo(600, 1500), modulo(600, 1500)});
             for (int m = 0; m < 2; ++m)
                 pon(e, e.ElementoPrimero(), m, deef_DivisorV, deetDivisor, 2, true);
             e.CalcularDibujo();
         },
         demgImprimir, 2,
         {{"1500", true, 1200, 0, 1260, 1500}, {"1500", true, 1200, 0, 1320, 1500}, {"1500", true, 1200, 0, 1380, 1500},
          {"1/2", false, 0, 1500, 290, 1560}, {"600", false, 0, 1500, 600, 1620}, {"600", false, 600, 1500, 1200, 1620},
          {"1200", false, 0, 1500, 1200, 1680}}},
        // Stacked zones give vertical dimensions, from the element's bottom.
        {"stacked separators in the vertical pass",
         [](TEstructura& e) {
             const int raiz = unModulo(e, 1000, 1200);
             pon(e, raiz, 0, deef_DivisorH, deetDivisor, 3, false);
             e.CalcularDibujo();
         },
         demgImprimir, 2,
         {{"1/3", true, 1000, 0, 1060, 400}, {"2/3", true, 1000, 0, 1120, 800}, {"1200", true, 1000, 0, 1180, 1200},
          {"1000", false, 0, 1200, 1000, 1260}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TEstructura est;
        c.estructura(est);
        EXPECT_EQ(dibuja(est, c.modo, c.nivel), c.esperadas);
    }
}

TEST(EstructuraADisplayCotas, EtiquetasRelativasYRedondeo)
{
    // A divisor 1000 wide inside a frame of 30: its left edge at x 30.
    TEstructura est;
    const int raiz = unModulo(est, 1060, 1000);
    const int cerco = pon(est, raiz, 0, deef_Recuadro, deetCerco, 1, true);
    const int div = pon(est, cerco, 0, deef_DivisorV, deetDivisor, 2, true);
    est.CalcularDibujo();
    const Cota relativa{"1/2", false, 30, 1000, 530, 1060};
    // After the height (the vertical pass), the separator.
    EXPECT_EQ(dibuja(est, demgDisVerCotas, 3)[1], relativa);
    EXPECT_EQ(dibuja(est, demgImprimir, 2)[1], relativa);   // printed, not calculated

    est.CalculadosEscribe().CalcOk = true;
    est.Cotas().Items(est.Cotas().IndexOf(div, 0))->CalcMedValorAbs = 500;
    EXPECT_EQ(dibuja(est, demgDisVerCotas, 3)[1], (Cota{"1/2=500", false, 30, 1000, 530, 1060}));
    // Printed with the cut list calculated: the value, from the origin.
    EXPECT_EQ(dibuja(est, demgImprimirBN, 2)[1], (Cota{"500", false, 0, 1000, 530, 1060}));

    // Absolute values and measures rounded halves to even.
    struct Caso {
        double valor;
        const char* texto;
    };
    for (const Caso& c : {Caso{1000.5, "1000"}, Caso{1001.5, "1002"}, Caso{999.49, "999"}, Caso{1002.5, "1002"}}) {
        TEstructura e;
        const int r = unModulo(e, 2000, c.valor);
        const int dv = pon(e, r, 0, deef_DivisorV, deetDivisor, 2, true);
        e.Cotas().Add(dv, 0, false, c.valor, 0, 0, QString());
        e.CalcularDibujo();
        const auto v = dibuja(e, demgImprimir, 2);
        ASSERT_EQ(v.size(), 3u) << c.valor;
        EXPECT_EQ(v[0], (Cota{c.texto, true, 2000, 0, 2060, c.valor}));           // the height
        EXPECT_EQ(v[1], (Cota{c.texto, false, 0, c.valor, c.valor, c.valor + 60})); // the separator
    }
}

TEST(EstructuraADisplayCotas, AlturaDelCajon)
{
    TEstructura est;
    const int raiz = unModulo(est, 1000, 1400);
    const int div = pon(est, raiz, 0, deef_DivisorH, deetDivisor, 2, false);
    const int caja = pon(est, div, 1, deef_LadoT, deetCajon, 1, true);
    est.CalcularDibujo();
    const TEstructuraElemento* el = est.Elementos().Items(caja);
    // Without its record: no dimension, its row stays taken.
    EXPECT_EQ(dibuja(est, demgImprimir, 1).front(), (Cota{"1400", true, 1000, 0, 1120, 1400}));
    est.Cajones().Add(caja, QStringLiteral("CAJ180"), false);
    est.Cajones().Items(est.Cajones().IndexOf(caja))->CalcMedAlto = 180;
    const auto v = dibuja(est, demgImprimir, 1);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], (Cota{"180", true, 1000, el->DibY2 - el->DibT, 1060, el->DibY2}));
    EXPECT_EQ(v[1], (Cota{"1400", true, 1000, 0, 1120, 1400}));
}

TEST(EstructuraADisplayCotas, LineaFlechasYEtiquetaSegunLaMedidaDelTexto)
{
    Paletas pal;
    for (bool vertical : {true, false}) {
        for (int nivel : {2, 3}) {
            SCOPED_TRACE(testing::Message() << vertical << " " << nivel);
            TGraphicObjectsDisplay d;
            TEstructuraADisplay b(nullptr, d, demgImprimir, demcPerfiles1, nivel);
            b.DibujaLineaCota(QStringLiteral("1234"), vertical, 100, 200, 700, 900, true);
            const float h = nivel == 3 ? 40 : 30;
            EXPECT_EQ(b.AltoTextoCotas(), h);
            float wt, ht;
            d.GetTextSize(QStringLiteral("1234"), h, vertical, wt, ht);
            const double w = wt * 1.05, t = ht * 1.05;
            ASSERT_EQ(d.ObjCount(), 8);
            const quint32 lineas = Paletas::ArgbImpresa(deco_Lineas);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(d.Obj(i).ObjType, goObjLine);
                EXPECT_EQ(d.Obj(i).Dashed, i < 2) << i;
                EXPECT_EQ(d.Obj(i).Pen, lineas);
            }
            const TGORecObj& marco = d.Obj(6);
            const TGORecObj& texto = d.Obj(7);
            EXPECT_EQ(texto.ObjType, goObjTextAtPoint);
            EXPECT_EQ(texto.Pos, goTextCenterCenter);
            EXPECT_EQ(texto.Vertical, vertical);
            EXPECT_FLOAT_EQ(float(texto.h), h);
            EXPECT_EQ(texto.Pen, Paletas::ArgbImpresa(deco_CotasTexto));
            EXPECT_EQ(marco.Pen, Paletas::ArgbImpresa(deco_CotasTexto));
            EXPECT_EQ(marco.Brush, Paletas::ArgbImpresa(deco_CotasFondo));
            EXPECT_EQ(marco.RegionId, -1);
            const TGORecObj& f1 = d.Obj(4);
            const TGORecObj& f2 = d.Obj(5);
            EXPECT_EQ(f1.Pen, 0u);
            EXPECT_EQ(f1.Brush, lineas);
            if (vertical) {
                // Along x = 700 from 200 to 900, the label at (700, 550).
                EXPECT_EQ(puntos(d.Obj(2)), (std::vector<P>{{700, 200}, {700, 550 - t / 2}}));
                EXPECT_EQ(puntos(d.Obj(3)), (std::vector<P>{{700, 550 + t / 2}, {700, 900}}));
                EXPECT_EQ(puntos(f1), (std::vector<P>{{700, 200}, {700 + w / 8, 200 + w / 2}, {700 - w / 8, 200 + w / 2}}));
                EXPECT_EQ(puntos(f2), (std::vector<P>{{700, 900}, {700 + w / 8, 900 - w / 2}, {700 - w / 8, 900 - w / 2}}));
                EXPECT_EQ((P{texto.x, texto.y}), (P{700, 550}));
                EXPECT_EQ((P{marco.x, marco.y}), (P{700 - w / 2, 550 - t / 2}));
            } else {
                // Along y = 900 from 100 to 700, the label at (400, 900).
                EXPECT_EQ(puntos(d.Obj(2)), (std::vector<P>{{100, 900}, {400 - w / 2, 900}}));
                EXPECT_EQ(puntos(d.Obj(3)), (std::vector<P>{{400 + w / 2, 900}, {700, 900}}));
                EXPECT_EQ(puntos(f1), (std::vector<P>{{100, 900}, {100 + t / 2, 900 + t / 8}, {100 + t / 2, 900 - t / 8}}));
                EXPECT_EQ(puntos(f2), (std::vector<P>{{700, 900}, {700 - t / 2, 900 + t / 8}, {700 - t / 2, 900 - t / 8}}));
                EXPECT_EQ((P{texto.x, texto.y}), (P{400, 900}));
                EXPECT_EQ((P{marco.x, marco.y}), (P{400 - w / 2, 900 - t / 2}));
            }
            EXPECT_NEAR(marco.w, w, 1e-3);
            EXPECT_NEAR(marco.h, t, 1e-3);
        }
    }
}

TEST(EstructuraADisplayCotas, UnArbolConUnBucleNoRepiteCotas)
{
    TEstructura est;
    ventanaCotas(est, deetDivisor);
    const int cerco = est.Elementos().Items(est.ElementoPrimero())->Childs[0];
    const int div = est.Elementos().Items(cerco)->Childs[0];
    est.Elementos().Items(div)->Childs = {cerco, div};
    EXPECT_EQ(dibuja(est, demgDisVerCotas, 3).size(), 3u);
}
