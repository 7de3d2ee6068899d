// The printout frame: file names, source captions, labelled values, the
// print routine's checks and error handling, the run's variables and
// functions, the logos by colour mode and the bitmap sizes.
#include "OfertaTestSupport.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include "ControlsTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Direcciones.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace printoutstest;
using namespace talvex::DiarioPresupuestos_Impreso;
using Norm = TDiarioPresupuestos_Impreso_OfertaClienteNorm_Form;

// Si for the journals each printout serves (1 quotes .. 4 invoices), the
// options at their defaults.
TEST(ImpresoMarco, RegistrosDeParametros)
{
    // Each printout has its own parameter type, so every row wraps one Parametros_Init in a lambda
    // that hands back just the resulting Si; that lets a single loop check them together.
    const struct {
        const char* Nombre;
        std::function<bool(TDatosDiario)> Si;
        // Highest journal number for which Si comes out true. The lowest is 1 throughout, so one
        // number describes the range: 3 means journals 1, 2 and 3.
        int Ultimo;
    } casos[] = {
        {"OfertaClienteNorm", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros p; DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(p, d); return p.Si; }, 4},
        {"OfertaClienteResu", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_OfertaClienteResu_Parametros p; DiarioPresupuestos_Impreso_OfertaClienteResu::Parametros_Init(p, d); return p.Si; }, 4},
        {"OfertaClienteExte", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_OfertaClienteExte_Parametros p; DiarioPresupuestos_Impreso_OfertaClienteExte::Parametros_Init(p, d); return p.Si; }, 4},
        {"OfertaClienteCons", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_OfertaClienteCons_Parametros p; DiarioPresupuestos_Impreso_OfertaClienteCons::Parametros_Init(p, d); return p.Si; }, 4},
        {"OfertaClienteColu", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_OfertaClienteColu_Parametros p; DiarioPresupuestos_Impreso_OfertaClienteColu::Parametros_Init(p, d); return p.Si; }, 4},
        {"UsoInterno", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_UsoInterno_Parametros p; DiarioPresupuestos_Impreso_UsoInterno::Parametros_Init(p, d); return p.Si; }, 3},
        {"CostesReagrupa", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_CostesReagrupa_Parametros p; DiarioPresupuestos_Impreso_CostesReagrupa::Parametros_Init(p, d); return p.Si; }, 3},
        {"CostesElemento", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_CostesElemento_Parametros p; DiarioPresupuestos_Impreso_CostesElemento::Parametros_Init(p, d); return p.Si; }, 3},
        {"Despiece", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_Despiece_Parametros p; DiarioPresupuestos_Impreso_Despiece::Parametros_Init(p, d); return p.Si; }, 2},
        {"HojaTaller", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_HojaTaller_Parametros p; DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(p, d); return p.Si; }, 2},
        {"HojaCortes", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_HojaCortes_Parametros p; DiarioPresupuestos_Impreso_HojaCortes::Parametros_Init(p, d); return p.Si; }, 2},
        {"PedidoProveedor", [](TDatosDiario d) { TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros p; DiarioPresupuestos_Impreso_PedidoProveedor::Parametros_Init(p, d); return p.Si; }, 2},
    };
    // The loop goes one step past each end of the journals. With Ultimo 2, d = 1 and 2 expect true
    // and d = 0, 3, 4 and 5 expect false, so Parametros_Init must also cope with a value that is
    // no journal.
    for (const auto& c : casos)
        for (int d = 0; d <= 5; ++d)
            EXPECT_EQ(c.Si(TDatosDiario(d)), d >= 1 && d <= c.Ultimo) << c.Nombre << " " << d;

    // The struct is dirtied before Parametros_Init: ImagenesSoloPer false and Linea 7 have to come
    // back as true and -1. Init must therefore assign the fields itself and not lean on what a
    // fresh struct holds.
    TDiarioPresupuestos_Impreso_HojaTaller_Parametros taller;
    taller.ImagenesSoloPer = false;
    taller.Linea = 7;
    DiarioPresupuestos_Impreso_HojaTaller::Parametros_Init(taller, dd_Pedidos);
    EXPECT_EQ(taller.QueElementos.Count(), 6u);
    EXPECT_TRUE(taller.ImagenesSoloPer);
    EXPECT_TRUE(taller.LineaXPagina);
    EXPECT_EQ(taller.Linea, -1);
    EXPECT_EQ(taller.Cotas, deqc_Pocas);
    TDiarioPresupuestos_Impreso_PedidoProveedor_Parametros pedido;
    DiarioPresupuestos_Impreso_PedidoProveedor::Parametros_Init(pedido, dd_Presupuestos);
    EXPECT_EQ(pedido.SoloProveedor, "000000001");
    EXPECT_TRUE(pedido.Ofertas);
    EXPECT_EQ(pedido.DespunteModo, dpippd_Metros);
    TDiarioPresupuestos_Impreso_OfertaClienteNorm_Parametros norm, copia;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Init(norm, dd_Facturas);
    EXPECT_TRUE(norm.Si && norm.MostrarSerie && !norm.AjustarVentanilla && !norm.MostrarCifCliente &&
                !norm.SepararPorVieneDe);
    // Both options are moved away from what Parametros_Init has just set, so copia can match only
    // by taking them from norm. Left at their defaults, a copy that merely initialised its target
    // would pass too.
    norm.AjustarVentanilla = true;
    norm.MostrarSerie = false;
    DiarioPresupuestos_Impreso_OfertaClienteNorm::Parametros_Copia(copia, norm);
    EXPECT_TRUE(copia.Si && copia.AjustarVentanilla && !copia.MostrarSerie);
}

// The name is the journal's word, the number, the version and the printout's suffix. The slash of
// the number becomes an underscore, as it would otherwise be read as a folder separator. Version 0
// adds nothing: 2024/00012 gives 2024_00012, and with version 3 it gives 2024_00012_3.
TEST(ImpresoMarco, NombreDelFichero)
{
    const struct {
        TDatosDiario Diario;
        const char* Numero;
        int Version;
        const char* Sufijo;
        const char* Nombre;
    } casos[] = {
        {dd_Presupuestos, "2024/00012", 3, "ParaClienteFormatoNormal", "Presupuesto 2024_00012_3 ParaClienteFormatoNormal"},
        {dd_Presupuestos, "2024/00012", 0, "ParaClienteFormatoNormal", "Presupuesto 2024_00012 ParaClienteFormatoNormal"},
        {dd_Pedidos, "2024/00007", 0, "ParaClienteFormatoColumnas", "Pedido 2024_00007 ParaClienteFormatoColumnas"},
        {dd_Albaranes, "2025/00101", 0, "HojaCortes", "Albarán 2025_00101 HojaCortes"},
        {dd_Facturas, "2025/00002", 0, "ParaClienteFormatoNormal", "Factura 2025_00002 ParaClienteFormatoNormal"},
    };
    // The expected name is decoded as UTF-8 because of the accent in the delivery note's word;
    // number and suffix are plain ASCII, for which Latin-1 is enough.
    for (const auto& c : casos)
        EXPECT_EQ(NombreFichero(c.Diario, QLatin1String(c.Numero), c.Version, QLatin1String(c.Sufijo)),
                  QString::fromUtf8(c.Nombre));
}

// Both sides are cut to a third when the output is a file and in colour: 1200 gives 400 and 601
// gives 200. Either condition alone leaves the configured size as it is.
TEST(ImpresoMarco, TamanyoDelBitmap)
{
    const struct {
        bool Color, Fichero;
        int Ancho, Alto;
    } casos[] = {{false, false, 1200, 600}, {true, false, 1200, 600}, {false, true, 1200, 600}, {true, true, 400, 200}};
    for (const auto& c : casos) {
        TImagenOpciones o;
        o.Color = c.Color;
        o.Fichero = c.Fichero;
        o.AnchoBmp = 1200;
        o.AltoBmp = 601;   // a third rounds toward zero
        // Width and height are output arguments. Starting them at 0 makes a call that leaves them
        // unset fail, also in the three cases where the size is not reduced.
        int w = 0, h = 0;
        TamanyoBitmap(o, w, h);
        EXPECT_EQ(w, c.Ancho);
        EXPECT_EQ(h, c.Color && c.Fichero ? 200 : 601);
    }
}

// A label in the colour of role 15 (labels on dark headers), the value in
// role 9's, then role 15's again and the suffix; nothing for a blank value.
TEST(ImpresoMarco, TextoEtiquetado)
{
    TPaleta p{};
    // The palette keeps blue in the high byte and red in the low one, while HTML wants red first,
    // so the bytes come out reversed: 0x00563412 is written as #123456 and 0x00FF0000 as #0000FF.
    p[dicc_EtiquetaCabeceraOsc] = 0x00563412;   // $00BBGGRR: red 12, green 34, blue 56
    p[dicc_TextoCabeceraOsc] = 0x00FF0000;      // blue
    EXPECT_EQ(TextoEtiquetado(p, "Medidas: ", "1.200", "\""),
              "<font color=\"#123456\">Medidas: <font color=\"#0000FF\">1.200<font color=\"#123456\">\"");
    // An empty label does not suppress the text; its colour tag stays with nothing behind it. The
    // value alone decides, and one made of spaces counts as blank, so a label is not printed with
    // nothing beside it.
    EXPECT_EQ(TextoEtiquetado(p, "", "Ventana"),
              "<font color=\"#123456\"><font color=\"#0000FF\">Ventana<font color=\"#123456\">");
    EXPECT_EQ(TextoEtiquetado(p, "Medidas: ", "   "), "");
    EXPECT_EQ(TextoEtiquetado(p, "Medidas: ", ""), "");
}

TEST(ImpresoMarco, TextoDelDocumentoDeOrigen)
{
    CarpetaPrograma p;
    DocumentoPrueba presupuesto;
    presupuesto.Numero = QStringLiteral("2024/00012");
    presupuesto.Version = 2;
    presupuesto.Fecha = QDate(2024, 2, 14);
    Guarda(p, presupuesto);
    DocumentoPrueba pedido;
    pedido.Diario = dd_Pedidos;
    pedido.Numero = QStringLiteral("2024/00007");
    pedido.Fecha = QDate(2024, 3, 5);
    Guarda(p, pedido);
    // The number is looked up in the journal before Diario: 2024/00007 under dd_Albaranes finds
    // the order and prints its date. Under dd_Presupuestos the same number gives nothing, as
    // quotes have no earlier journal. When the source is not stored, as with 2024/00099, the
    // caption keeps the number and drops the date.
    const struct {
        TDatosDiario Diario;
        const char* Numero;
        int Version;
        const char* Texto;
    } casos[] = {
        {dd_Albaranes, "2024/00007", 0, "PEDIDO 2024/00007,  de fecha 05/03/2024"},
        {dd_Pedidos, "2024/00012", 2, "PRESUPUESTO 2024/00012.2,  de fecha 14/02/2024"},
        {dd_Pedidos, "2024/00012", 1, "PRESUPUESTO 2024/00012.1"},   // that version is not there
        {dd_Facturas, "2024/00099", 0, "ALBARÁN 2024/00099"},
        {dd_Albaranes, "Z", 0, ""},
        {dd_Albaranes, "   ", 0, ""},
        {dd_Presupuestos, "2024/00007", 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VieneDeTexto(c.Diario, QLatin1String(c.Numero), c.Version), QString::fromUtf8(c.Texto)) << c.Texto;
}

// Every variable of a run is set by its builder: what the report held before
// is gone, and the 26 colours are the configuration's palette of the mode.
TEST(ImpresoMarco, VariablesDeLaEjecucion)
{
    CarpetaPrograma p;
    Guarda(p, DocumentoPrueba{});
    Datos_Configuracion::TDatos_Configuracion& cfg = *Datos_Configuracion::Configuracion;
    // The two palettes step in different bytes, so a value identifies both its role and its mode:
    // role 3 is 0x00030000 in colour and 0x00000300 in grey. A swapped role or palette cannot give
    // the expected number by chance.
    for (int rol = 1; rol <= 26; ++rol) {
        cfg.Colores_ImpresoColor_Set(rol, 0x00010000 * rol);
        cfg.Colores_ImpresoGris_Set(rol, 0x00000100 * rol);
    }
    // The unknown mode has no palette, hence a step of 0 and 26 expected zeros. The count at the
    // end of the loop still requires all the variables to be present in that mode.
    const struct {
        TDatosImpreso_Color Modo;
        int Paso;   // the palette's value of role r is r x Paso
    } casos[] = {{dic_Color, 0x00010000}, {dic_Gris, 0x00000100}, {dic_Unknow, 0}};
    for (const auto& c : casos) {
        auto f = std::make_unique<Norm>();
        // Two leftovers are planted before the data are built. DelDisenyo must be gone afterwards,
        // and 1234 must not outlive the run, either as a colour or as an extra entry in the count
        // of 33.
        f->Report.Variables().Set("Color_Texto", 1234);
        f->Report.Variables().Set("DelDisenyo", true);
        GlobalFastReport::TFR_Parametros fr = Pdf(c.Modo);
        f->PonParametrosFR(fr);
        f->PonDiario(dd_Presupuestos);
        f->GeneraDatos();
        const report::TVariables& v = f->Report.Variables();
        EXPECT_FALSE(v.Contains("DelDisenyo"));
        EXPECT_EQ(v.Value("iDiario").toInt(), 1);
        for (int rol = 1; rol <= 26; ++rol) {
            const QString nombre = DatosImpreso_ColorCual_Variable(TDatosImpreso_ColorCual(rol));
            EXPECT_EQ(v.Value(nombre).toInt(), rol * c.Paso) << nombre.toStdString();
        }
        // The colours, iDiario, and the offer's six flags.
        EXPECT_EQ(v.Count(), 26 + 1 + 6);
    }
}

TEST(ImpresoMarco, FuncionTexto)
{
    CarpetaPrograma p;
    Guarda(p, DocumentoPrueba{});
    auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos));
    // The lookup ignores case and surrounding blanks. The pointer is checked with ASSERT because
    // the following lines dereference it, and an EXPECT would carry on into a null one.
    const report::TUserFunction* texto = f->Report.FindFunction("  tExTo ");
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ((*texto)({24, 1, 2}).toString(), "Pedido");
    EXPECT_EQ((*texto)({24, 108, 3}).toString(), "Recibido por el cliente");
    EXPECT_EQ((*texto)({21, 54, 2}).toString(), "Referencia");
    EXPECT_EQ((*texto)({24, 3, 0}).toString(), "Fecha");
    // The third argument is compulsory: a call with two raises the abort exception and does not
    // fall back on a default.
    EXPECT_THROW((*texto)({24, 3}), talvex::EMessageAbort);
}

// What a figure is: numbers with their signs, separators, brackets and
// units, HTML tags aside; any letter makes a text.
TEST(ImpresoMarco, EsCifra)
{
    // At least one digit is needed, so a lone sign or a blank is no figure. The x of 2.000 x 1.500
    // is let through as part of a measurement, while the m of m² makes a text. Tags have to be
    // dropped first, or the b of a bold tag would count as a letter.
    const struct {
        const char* Texto;
        bool Cifra;
    } casos[] = {
        {"-999.999.999.900,000", true}, {"10.000.000,00 €", true}, {"21%+5,2%", true},
        {"[-10%]", true},               {"2.000 x 1.500", true},    {"<b>1.234,5</b>", true},
        {"2026/00050-3", true},         {"4.999.900.500,490 m²", false}, {"", false},
        {" ", false},                   {"-", false},               {"Ventana 2", false},
        {"Descuento: 10%", false},      {"ABONO", false},           {"(% en lineas)", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EsCifra(QString::fromUtf8(c.Texto)), c.Cifra) << c.Texto;
}

// PonTexto cuts a text to its field's size and tells the hook of the
// figures it cuts, whole, and of nothing else.
TEST(ImpresoMarco, PonTextoAvisaDeLaCifraCortada)
{
    db::TClientDataSet ds{QStringLiteral("Prueba")};
    GeneralTable::ClientDataset_Initialize(&ds, {QStringLiteral("CIFRA     ; String ; 15"),
                                                 QStringLiteral("NOMBRE    ; String ;  5")});
    ds.Open();
    QStringList avisos;
    // The hook is set through a free function and outlives the dataset, while the lambda holds
    // avisos by reference. It has to be taken off again before the test ends, which the empty hook
    // further down does; otherwise a later cut would write to a list that no longer exists.
    PonTexto_AvisoCifraCortada([&](const db::TField& c, const QString& t) { avisos << c.FieldName() + u' ' + t; });
    ds.Append();
    // The figure has 17 characters for a field of 15, so its last two decimals are lost; the hook
    // must receive all 17. The name is cut from 17 to 5 without a notice, since its letters make
    // it a text.
    PonTexto(ds, QStringLiteral("CIFRA"), QStringLiteral("4.999.900.500,490"));
    PonTexto(ds, QStringLiteral("NOMBRE"), QStringLiteral("Ventana corredera"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CIFRA"))->AsString(), "4.999.900.500,4");
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOMBRE"))->AsString(), "Venta");
    // Neither of these is cut: the amount has 14 characters for 15 places and 12345 fills its 5
    // exactly. A figure that just fits must not raise a notice.
    PonTexto(ds, QStringLiteral("CIFRA"), QStringLiteral("9.999.999,99 €"));
    PonTexto(ds, QStringLiteral("NOMBRE"), QStringLiteral("12345"));
    ds.Post();
    PonTexto_AvisoCifraCortada({});
    EXPECT_EQ(avisos, QStringList{QStringLiteral("CIFRA 4.999.900.500,490")});
}

// The logos by colour mode: EMPLOGO and EMPLOGO2 in colour, the BN pair in
// grey and black and white; the logo size from EMPLOGOTAM.
TEST(ImpresoMarco, LogotiposPorModoDeColor)
{
    CarpetaPrograma p;
    Guarda(p, DocumentoPrueba{});
    // Builds a plain one-colour PNG in memory. The images differ in colour alone, so their bytes
    // tell which configuration field a logo was taken from. The buffer writes into b and must be
    // open for writing before the image is saved.
    auto png = [](QColor c) {
        QImage i(8, 4, QImage::Format_RGB32);
        i.fill(c);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        return b;
    };
    const QByteArray rojo = png(Qt::red), verde = png(Qt::green), gris = png(Qt::gray), negro = png(Qt::black);
    Demo::EditaConfiguracion(p.D, [&](GeneralApollo::TApolloTable2& t) {
        t.FieldByName("EMPLOGO")->SetAsBytes(rojo);
        t.FieldByName("EMPLOGO2")->SetAsBytes(verde);
        t.FieldByName("EMPLOGOBN")->SetAsBytes(gris);
        t.FieldByName("EMPLOGO2BN")->SetAsBytes(negro);
        t.FieldByName("EMPLOGOTAM")->SetAsInteger(3);
    });
    const struct {
        TDatosImpreso_Color Modo;
        QByteArray Logo, Logo2;
    } casos[] = {{dic_Color, rojo, verde}, {dic_Gris, gris, negro}, {dic_BN, gris, negro}};
    for (const auto& c : casos) {
        auto f = GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos), Pdf(c.Modo));
        f->TmpCabeceras.First();
        // The comparison is byte for byte, so the logo has to reach the header row exactly as
        // stored, without being decoded and encoded again.
        EXPECT_EQ(f->TmpCabeceras.FieldByName("CABLOGO")->AsBytes(), c.Logo);
        EXPECT_EQ(f->TmpCabeceras.FieldByName("CABLOGO2")->AsBytes(), c.Logo2);
        EXPECT_EQ(f->Report.Variables().Value("TamanyoLogotipo").toInt(), 3);
    }
    // A size of 7 is not accepted and falls back to 0, whereas the 3 above went through unchanged.
    // Here the form's own field is read, not the report variable.
    Demo::EditaConfiguracion(p.D, [&](GeneralApollo::TApolloTable2& t) { t.FieldByName("EMPLOGOTAM")->SetAsInteger(7); });
    EXPECT_EQ(GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos))->TamanyoLogotipo, 0);
}

// The journal's printout message, when the configuration asks for it.
TEST(ImpresoMarco, MensajeDelDiario)
{
    CarpetaPrograma p;
    DocumentoPrueba presupuesto, factura;
    factura.Diario = dd_Facturas;
    Guarda(p, presupuesto);
    Guarda(p, factura);
    // Each journal has its own text and its own switch. The quote has both, so its message is
    // printed; the invoice has a text with the switch off, so PIEMENSAJE must stay empty.
    Demo::EditaConfiguracion(p.D, [&](GeneralApollo::TApolloTable2& t) {
        t.FieldByName("MENSPREEXT")->SetAsString("Validez de la oferta: 30 días.");
        t.FieldByName("MENSPREEXL")->SetAsBoolean(true);
        t.FieldByName("MENSFACEXT")->SetAsString("Gracias por su confianza.");
        t.FieldByName("MENSFACEXL")->SetAsBoolean(false);
    });
    // Two documents are stored, so the wanted one is selected explicitly before each run instead
    // of relying on the order in which they were saved.
    p.Selecciona(dd_Presupuestos, presupuesto.Numero);
    EXPECT_EQ(Campo(GeneraDatos<Norm>(dd_Presupuestos, Normal(dd_Presupuestos))->TmpCabeceras, "PIEMENSAJE"),
              QString::fromUtf8("Validez de la oferta: 30 días."));
    p.Selecciona(dd_Facturas, factura.Numero);
    EXPECT_EQ(Campo(GeneraDatos<Norm>(dd_Facturas, Normal(dd_Facturas))->TmpCabeceras, "PIEMENSAJE"), "");
}

// The print routine: nothing for an unwanted printout, the start-up and
// permissions 9 and 15, and any error shown once with the result false.
class ImpresoImprimir : public ::testing::Test {
protected:
    // The reporter is shared by the whole process. setReporter returns the one it replaces, which
    // is kept so that TearDown can put it back; without that, later tests would go on recording
    // into this fixture's object.
    void SetUp() override
    {
        Guarda(p, DocumentoPrueba{});
        anterior = talvex::Guard::setReporter(mensajes);
    }
    void TearDown() override { talvex::Guard::setReporter(anterior); }

    // Prints the quote's customer offer to PDF with default parameters apart from Si. The call
    // stays the same throughout, so what the tests vary is the state around it: start-up, session
    // and tables.
    bool imprime(bool si = true)
    {
        auto P = Normal(dd_Presupuestos);
        P.Si = si;
        return DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(P, Pdf(), dd_Presupuestos);
    }
    // Lists what the run left in the printouts folder; an empty list shows that a refused or
    // failed run wrote no file, not even a partial one.
    QStringList ficheros() const { return QDir(p.Listados()).entryList(QDir::Files); }
    // A user with every permission but one.
    static QString permisosSin(int n)
    {
        // One letter per permission, S for granted and N for denied, with the permission number as
        // a zero-based position; n must therefore lie between 0 and 255.
        QString t(256, QLatin1Char('S'));
        t[n] = QLatin1Char('N');
        return t;
    }

    CarpetaPrograma p;
    std::shared_ptr<talvex::RecordingReporter> mensajes = std::make_shared<talvex::RecordingReporter>();
    std::shared_ptr<talvex::Reporter> anterior;
};

// A printout is unwanted in two ways: Si is false, or the journal is unknown although Si is true.
// Both return false without a message, because nothing has gone wrong.
TEST_F(ImpresoImprimir, NoQuerido)
{
    EXPECT_FALSE(imprime(false));
    auto P = Normal(dd_Presupuestos);
    EXPECT_FALSE(DiarioPresupuestos_Impreso_OfertaClienteNorm::Imprimir(P, Pdf(), dd_Unknow));
    EXPECT_TRUE(mensajes->messages.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
}

// Before start-up the refusal is silent, unlike a missing permission, which is reported to the
// user.
TEST_F(ImpresoImprimir, ProgramaNoIniciado)
{
    Global::ProgramaIniciado = false;
    EXPECT_FALSE(imprime());
    EXPECT_TRUE(mensajes->messages.isEmpty());
    EXPECT_TRUE(ficheros().isEmpty());
}

TEST_F(ImpresoImprimir, SinPermiso)
{
    // Lacking either permission is enough to refuse. The recorder accumulates, so it is emptied on
    // each pass; otherwise the second pass would find two messages where one is expected.
    for (int n : {9, 15}) {
        mensajes->messages.clear();
        Global::Sesion_Inicia("PEPE", "Pepe", permisosSin(n));
        EXPECT_FALSE(imprime());
        EXPECT_EQ(mensajes->messages, QStringList{QString::fromUtf8("No tiene permiso para la operación.")});
        EXPECT_TRUE(ficheros().isEmpty());
    }
    // Permission 200 has no bearing on printing, so the run must succeed. This shows that the
    // refusals above come from 9 and 15 and not from the mere presence of an N.
    Global::Sesion_Inicia("PEPE", "Pepe", permisosSin(200));
    EXPECT_TRUE(imprime());
    EXPECT_EQ(ficheros(), QStringList{"Presupuesto 2026_00050 ParaClienteFormatoNormal.pdf"});
}

TEST_F(ImpresoImprimir, UnErrorSeMuestraUnaVez)
{
    // A table error while the lines are read.
    p.D.Presupu1AUX.Close();
    // The table error must not escape as an exception: Imprimir answers false, reports it a single
    // time and leaves no file behind.
    EXPECT_FALSE(imprime());
    EXPECT_EQ(mensajes->messages.size(), 1) << mensajes->messages.join(" | ").toStdString();
    EXPECT_TRUE(ficheros().isEmpty());
}

// The line dataset is closed whether the run succeeds or fails.
TEST_F(ImpresoImprimir, LineasCerradasTrasLaEjecucion)
{
    GlobalFastReport::TFR_Parametros fr = Pdf();
    // A destination out of range is refused: the run fails.
    for (const auto destino : {GlobalFastReport::FR_Destino_FicheroPDF, GlobalFastReport::TFR_Destino(8)}) {
        fr.Destino = destino;
        // The form is driven directly because TmpLineas has to be inspected after the run, which
        // Imprimir does not allow. A new form on each pass keeps the first run's closed dataset
        // from vouching for the second, and its settings go in before GeneraInforme uses them.
        Norm f;
        f.PonParametros(Normal(dd_Presupuestos));
        f.PonParametrosFR(fr);
        f.PonDiario(dd_Presupuestos);
        talvex::test::DialogScope dialogos;   // answers the refused destination's message
        // The result is checked as well, so that the closed dataset is known to follow one run
        // that succeeded and one that failed.
        EXPECT_EQ(f.GeneraInforme(), destino == GlobalFastReport::FR_Destino_FicheroPDF);
        EXPECT_FALSE(f.TmpLineas.Active());
    }
}

} // namespace
