// The composed texts of the summary, extended and construction layouts: the
// component lists (each key once, in the order first met), the parts of
// each row kind, the escaping of data, the labels of each layout's set and
// the amounts by part.
#include "OfertaTestSupport.h"

#include "documents/Datos_DiarioCostesEImportesCabecera.h"
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Textos.h"
#include "structure/Estructura.h"

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente_Textos;
using talvex::DiarioPresupuestos_Impreso::TPaleta;
using talvex::DiarioPresupuestos_Impreso_OfertaCliente::TLinea;

QString k13(const char* codigo)
{
    return QString::fromUtf8(codigo).leftJustified(13);
}

void perfil1(TEstructura& e, int E, int S, const char* codigo, TDatosPerfil_Utilizacion u)
{
    e.Perfiles1().Add(E, 0, S, QLatin1String(codigo), u, QString(), dpcUnknow, dpcUnknow, false, false, dptaUnknow,
                      false, false);
}

void perfil2(TEstructura& e, int E, int S, const char* codigo, TDatosPerfil_Utilizacion u)
{
    e.Perfiles2().Add(E, 0, S, QLatin1String(codigo), u, QString(), dpcUnknow, dpcUnknow, dptaUnknow, false, false);
}

void relleno(TEstructura& e, int E, TDatosEstructura_PanelTipo tipo, const char* codigo, const char* barrotillo = "",
             const char* frailero = "")
{
    e.Paneles().Add(E, tipo, QLatin1String(codigo), QLatin1String(barrotillo), QLatin1String(frailero), false, false, 0,
                    0, false);
}

// A window whose sashes share their profiles and panes share their glass:
// each listed once; the glazing bar makes its pane a key of its own; other
// uses of profiles and an unknown fill list nothing.
TEST(OfertaClienteTextos, ComponentesUnaVezEnElOrdenEnQueAparecen)
{
    TEstructura e;
    perfil1(e, 0, 0, "PC-2", dpuPriPrecerco);
    perfil1(e, 0, 1, "PC-1", dpuPriPrecerco);
    perfil1(e, 0, 2, "PC-2", dpuPriPrecerco);
    perfil1(e, 0, 3, "TJ", dpuPriTapajuntas);
    perfil1(e, 1, 0, "MARCO", dpuPriCerco);
    perfil1(e, 1, 1, "HOJA", dpuPriHoja);
    perfil1(e, 2, 0, "GUIA", dpuPriGuia);
    perfil2(e, 0, 0, "TJ", dpuSecTapajuntas);
    perfil2(e, 0, 1, "TJ2", dpuSecTapajuntas);
    perfil2(e, 2, 0, "GUIA2", dpuSecGuia);
    perfil2(e, 2, 1, "GUIA", dpuSecGuia);
    e.Cajones().Add(3, QStringLiteral("CAJ"), false);
    relleno(e, 4, deptVidrio, "V1");
    relleno(e, 5, deptVidrio, "V1");
    relleno(e, 6, deptVidrio, "V1", "BAR");
    relleno(e, 7, deptPanel, "PAN");
    relleno(e, 8, deptLamas, "LAMA");
    relleno(e, 9, deptVidrioFrailero, "V2", "", "FRA");
    relleno(e, 10, deptVidrioFrailero, "V1", "", "FRA");
    relleno(e, 11, deptUnknow, "NADA");
    const TComponentes c = Componentes(e);
    const std::vector<QString> esperado[kNumListas] = {
        {k13("PC-2"), k13("PC-1")},
        {k13("TJ"), k13("TJ2")},
        {k13("GUIA"), k13("GUIA2")},
        {k13("CAJ")},
        {k13("V1") + k13(""), k13("V1") + k13("BAR"), k13("V2") + k13("")},
        {k13("PAN")},
        {k13("LAMA")},
        {k13("FRA")},
    };
    for (int i = 0; i < kNumListas; ++i)
        EXPECT_EQ(c.Claves[size_t(i)], esperado[i]) << i;
    EXPECT_EQ(Componentes(TEstructura{}).Claves, TComponentes{}.Claves);
}

TEtiquetas etiquetasDePrueba()
{
    TEtiquetas e;
    e.Descripcion = "D: ";
    e.Acabado = "A: ";
    e.Linea = "L ";
    e.Referencia = ", r ";
    e.Medidas = ", m ";
    e.Por = " x ";
    e.Unidades = "U ";
    e.Precio = ", p ";
    e.Importe = ", i ";
    e.ImporteCDto = ", c ";
    e.Vidrio = "V ";
    e.Descuentos = "Dto: ";
    for (int i = 0; i < kNumListas; ++i)
        e.Componentes[size_t(i)] = QStringLiteral("C%1 ").arg(i);
    return e;
}

// Each entry on its own line: the caption, the name between double quotes;
// names are escaped for the markup.
TEST(OfertaClienteTextos, TextoDeLosComponentes)
{
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    TComponentes c;
    c.Claves[tlCajon] = {k13("CAJ")};
    c.Claves[tlPrecerco] = {k13("PC")};
    c.Claves[tlVidrio] = {k13("V") + k13("B")};
    c.Claves[tlLama] = {k13("SIN NOMBRE")};
    const auto nombre = [](TLista l, const QString& clave) -> QString {
        if (l == tlLama)
            return {};
        return QStringLiteral("N<%1> & %2").arg(int(l)).arg(clave.trimmed());
    };
    const TEtiquetas e = etiquetasDePrueba();
    // A name that is blank leaves its entry out.
    EXPECT_EQ(TextoComponentes(c, e, paleta, nombre), f.L("\r\nC0 \"", "N&lt;0&gt; &amp; PC", "\"") +
                                                        f.L("\r\nC3 \"", "N&lt;3&gt; &amp; CAJ", "\"") +
                                                        f.L("\r\nC4 \"", "N&lt;4&gt; &amp; V            B", "\""));
    EXPECT_EQ(TextoComponentes(TComponentes{}, e, paleta, nombre), "");
}

// The names from the masters: the glazing bar adds " con barrotillo".
TEST(OfertaClienteTextos, NombresDeLosComponentes)
{
    CarpetaPrograma p;
    const struct {
        TLista Lista;
        QString Clave;
        const char* Nombre;
    } casos[] = {
        {tlVidrio, k13("4-16-4") + k13(""), "Cámara 4/16/4"},
        {tlVidrio, k13("4-16-4") + k13("BAR-1"), "Cámara 4/16/4 con barrotillo"},
        {tlCajon, k13("CAJ180"), "Cajón de persiana 180 PVC"},
        {tlPrecerco, k13("PR60-PC"), "Precerco 40 x 30"},
        {tlTapajuntas, k13("PR60-TJ"), "Tapajuntas 40"},
        {tlPanel, k13("NO-EXISTE"), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreComponente(c.Lista, c.Clave), QString::fromUtf8(c.Nombre)) << c.Clave.toStdString();
    EXPECT_FALSE(NombreComponente(tlPanel, k13("PAN24")).isEmpty());
    EXPECT_FALSE(NombreComponente(tlLama, k13("LAMAS40")).isEmpty());
    EXPECT_FALSE(NombreComponente(tlFrailero, k13("FRA-PR60")).isEmpty());
}

// The composed text of each row kind in each layout.
TEST(OfertaClienteTextos, ContenidoPorTipoDeLineaYFormato)
{
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    const TEtiquetas e = etiquetasDePrueba();
    TLinea base;
    base.Linea = 7;
    base.Descripcio = "Ventana";
    base.Acabado = "Blanco";
    base.Vidrio = "Doble";
    base.Referencia = "SALON";
    base.Ancho = 1200;
    base.Alto = 0;
    base.Cantidad = 2.5;
    const TImportes imp{12.5, 31.25, 28.125};
    const QString comp = f.L("\r\nC0 \"", "PC", "\"");
    const QString b31 = "<b>31,250</b>", b28 = "<b>28,125</b>";
    auto linea = [&](TDatosTipoLinea t) {
        TLinea l = base;
        l.Tipo = t;
        return l;
    };
    const QString descr = f.L("D: ", "Ventana"), acab = f.L("\r\nA: ", "Blanco"), num = f.L("\r\nL ", "0007"),
                  ref = f.L(", r ", "SALON"), med = f.L(", m ", "1.200") + f.L(" x ", "0"),
                  precio = f.L(", p ", "12,500"), importe = f.L(", i ", b31), cdto = f.L(", c ", b28);
    const struct {
        TFormato Formato;
        TDatosTipoLinea Tipo;
        bool Dto;
        QString Texto;
    } casos[] = {
        // Structure: the extended lists components, the summary the glass;
        // the units with their decimals, so that 2,5 units of 12,5 read
        // 31,25 (printed whole, "2" beside 31,25); the amount after
        // discounts with line discounts only.
        {tfExtendido, dtlNormal, false, descr + acab + comp + num + ref + med + f.L("\r\nU ", "2,50") + precio + importe},
        {tfExtendido, dtlNormal, true,
         descr + acab + comp + num + ref + med + f.L("\r\nU ", "2,50") + precio + importe + cdto},
        {tfResumido, dtlNormal, false,
         descr + acab + f.L("\r\nV ", "Doble") + num + ref + med + f.L("\r\nU ", "2,50") + precio + importe},
        // Concepts and materials: up to three decimals in the summary.
        {tfResumido, dtlConcepto, false, descr + num + ref + f.L("\r\nU ", "2,500") + precio + importe},
        {tfResumido, dtlMateriales, true, descr + num + ref + f.L("\r\nU ", "2,500") + precio + importe + cdto},
        {tfExtendido, dtlMateriales, false, descr + num + ref + f.L("\r\nU ", "2,50") + precio + importe},
        // Trim and offers: description, line and amounts.
        {tfExtendido, dtlDespunte, true, descr + num + importe + cdto},
        {tfResumido, dtlOfertas, false, descr + num + importe},
        // Construction: no figures in the text.
        {tfConstructora, dtlNormal, true, descr + acab + comp + num + ref + med},
        {tfConstructora, dtlConcepto, true, descr + num},
        {tfConstructora, dtlOfertas, false, descr + num},
        {tfExtendido, dtlUnknow, false, ""},
        {tfConstructora, dtlUnknow, false, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Contenido(c.Formato, e, paleta, linea(c.Tipo), imp, comp, c.Dto), c.Texto)
            << c.Formato << " " << c.Tipo << " " << c.Dto;
}

// A line with no description starts with its next part, on the first line;
// blank parts are left out; data is escaped.
TEST(OfertaClienteTextos, PartesVaciasYDatosEscapados)
{
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    const TEtiquetas e = etiquetasDePrueba();
    TLinea l;
    l.Tipo = dtlNormal;
    l.Linea = 12;
    l.Descripcio = "   ";
    l.Acabado = "Lacado <b>blanco</b> & mate";
    EXPECT_EQ(Contenido(tfConstructora, e, paleta, l, {}, QString(), false),
              f.L("A: ", "Lacado &lt;b&gt;blanco&lt;/b&gt; &amp; mate") + f.L("\r\nL ", "0012") + f.L(", m ", "0") +
                  f.L(" x ", "0"));
    // Neither description nor finish: the component list opens the text.
    l.Acabado.clear();
    const QString comp = f.L("\r\nC0 \"", "PC", "\"") + f.L("\r\nC3 \"", "CAJ", "\"");
    EXPECT_EQ(Contenido(tfConstructora, e, paleta, l, {}, comp, false),
              f.L("C0 \"", "PC", "\"") + f.L("\r\nC3 \"", "CAJ", "\"") + f.L("\r\nL ", "0012") + f.L(", m ", "0") +
                  f.L(" x ", "0"));
    l.Tipo = dtlConcepto;
    l.Descripcio = "Montaje <i>&</i>";
    l.Referencia = "R&D";
    l.Cantidad = 0;
    EXPECT_EQ(Contenido(tfExtendido, e, paleta, l, {}, QString(), false),
              f.L("D: ", "Montaje &lt;i&gt;&amp;&lt;/i&gt;") + f.L("\r\nL ", "0012") + f.L(", r ", "R&amp;D") +
                  f.L("\r\nU ", "0") + f.L(", p ", "0") + f.L(", i ", "<b>0,000</b>"));
}

TEST(OfertaClienteTextos, FilasDeDespunteYOfertas)
{
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    const TEtiquetas e = etiquetasDePrueba();
    talvex::DiarioPresupuestos_Impreso_OfertaCliente::TFilaSintetica s;
    s.Tipo = dtlDespunte;
    s.Linea = 9;
    s.Texto = "despunte perfiles";
    s.Importe = 10;
    s.ImporteC = 9;
    const QString inicio = f.L("D: ", "despunte perfiles") + f.L("\r\nL ", "0009");
    EXPECT_EQ(ContenidoSintetica(tfExtendido, e, paleta, s, true),
              inicio + f.L(", i ", "<b>10,000</b>") + f.L(", c ", "<b>9,000</b>"));
    EXPECT_EQ(ContenidoSintetica(tfResumido, e, paleta, s, false), inicio + f.L(", i ", "<b>10,000</b>"));
    EXPECT_EQ(ContenidoSintetica(tfConstructora, e, paleta, s, true), inicio);
}

TEST(OfertaClienteTextos, TextoDeDescuento)
{
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    const TEtiquetas e = etiquetasDePrueba();
    EXPECT_EQ(ContenidoDescuento(e, paleta, 3.5, "10+5%", true), f.L("Dto: ", "<b>3,500</b> (10+5%)"));
    EXPECT_EQ(ContenidoDescuento(e, paleta, 3.5, "10+5%", false), "");
    EXPECT_EQ(ContenidoDescuento(e, paleta, 0, "", true), "");
}

// The labels of each layout come from its language set: the construction
// company's glass is "Cristal" and its reference follows the line number
// without a comma; the summary names the line's glass.
TEST(OfertaClienteTextos, EtiquetasDeCadaFormato)
{
    CarpetaPrograma p;
    const TEtiquetas r = Etiquetas(tfResumido), x = Etiquetas(tfExtendido), c = Etiquetas(tfConstructora);
    EXPECT_EQ(r.Descripcion, QString::fromUtf8("Descripción: "));
    EXPECT_EQ(x.Acabado, "Acabado: ");
    EXPECT_EQ(c.Linea, "Linea ");
    EXPECT_EQ(x.Referencia, ", referencia ");
    EXPECT_EQ(c.Referencia, " referencia ");
    EXPECT_EQ(r.Medidas, ", medidas ");
    EXPECT_EQ(x.Por, " x ");
    EXPECT_EQ(r.Unidades, "Unidades ");
    EXPECT_EQ(x.Precio, ", precio ");
    EXPECT_EQ(r.Importe, ", importe ");
    EXPECT_EQ(x.ImporteCDto, ", importe c.dto. ");
    EXPECT_EQ(r.Vidrio, "Vidrio ");
    EXPECT_EQ(x.Descuentos, "Descuentos: ");
    EXPECT_EQ(c.Unidades, "");
    EXPECT_EQ(x.Vidrio, "");
    const char* listas[kNumListas] = {"Precerco ......... ", "Tapajuntas ...... ", "Guia persiana .. ",
                                      "Cajón .............. ", "Vidrio .............. ", "Panel ............... ",
                                      "Lama ............... ", "Frailero ............ "};
    for (int i = 0; i < kNumListas; ++i) {
        EXPECT_EQ(x.Componentes[size_t(i)], QString::fromUtf8(listas[i]));
        EXPECT_EQ(c.Componentes[size_t(i)],
                  i == tlVidrio ? QStringLiteral("Cristal .............. ") : QString::fromUtf8(listas[i]));
        EXPECT_EQ(r.Componentes[size_t(i)], "");
    }
}

// The amounts by part: zero parts left out (the text may start with
// ", ventana="), up to three decimals, after discounts only when the
// discounts are stated in the lines.
TEST(OfertaClienteTextos, TotalesPorPartidas)
{
    using namespace talvex::Documento;
    CarpetaPrograma p;
    const Fuentes f;
    const TPaleta paleta = talvex::DiarioPresupuestos_Impreso::PaletaDe(dic_Gris);
    TDatos_DiarioCostesEImportesCabecera cab;
    cab.FImporte[catPer] = 100;
    cab.FImporte[catAcc] = 20.5;
    cab.FImporte[catMic] = 0.25;
    cab.FImporte[catVid] = 33.3333;
    cab.FImporte[catEla] = 10;
    cab.FImporte[catCoV] = 5;
    cab.FImporte[catNoC] = -5;   // together nothing: left out
    cab.FImporte[catDpV] = 7;
    cab.FImporteC = cab.FImporte;
    cab.FImporteC[catPrP] = 1;
    cab.FImporteC[catPer] = 90;
    const QString sinDto = f.L(", ventana=", "120,750") + f.L(", cristales=", "33,333") +
                           f.L(", mano elaboración=", "10") + f.L(", despunte global perfiles=", "7");
    for (TDatosPtjDescuento_QueCab modo : {dpdqcSinDescuento, dpdqcUnicoVisible}) {
        cab.FPtjDtoQueC = modo;
        EXPECT_EQ(TotalesPorPartidas(cab, paleta), sinDto) << modo;
    }
    cab.FPtjDtoQueC = dpdqcIndicadoEnLineas;
    EXPECT_EQ(TotalesPorPartidas(cab, paleta), f.L("Importes totales: precerco=", "1") +
                                                   f.L(", ventana=", "110,750") + f.L(", cristales=", "33,333") +
                                                   f.L(", mano elaboración=", "10") +
                                                   f.L(", despunte global perfiles=", "7"));
    EXPECT_EQ(TotalesPorPartidas(TDatos_DiarioCostesEImportesCabecera{}, paleta), "");
}

} // namespace
