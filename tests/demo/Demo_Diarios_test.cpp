// The example journals (Demo::LlenaDiarios) on a demo folder: every quote,
// order and delivery note stores the figures derived below, and calculating
// it again gives what it stores, to the cent, without the calculation's
// errors ("Hay un hueco" among them); each invoice stores its delivery
// note's figures.
//
// Per unit, white, the configuration's supplier conditions, 30 % profit on
// every cost, trim 8 % of the profiles, labour in the header at OF1's rates
// (the derivation of each structure's cut list and costs is in
// tests/printouts/offers/OfertaCliente_Demo_test.cpp):
//   V2H-PR60 1200 x 1200     cost 235,58680864  amount 306,262851232
//   V2H-CAJON 1200 x 1400    cost 335,47579744  amount 436,118536672
//   COR2H-CR70 1600 x 1200   cost 251,6187552   amount 327,10438176
//   FIJO-MONT 1000 x 1500    cost 147,6334782   amount 191,92352166
//   V2H-OBRA 1200 x 1200     cost 278,14072704  amount 361,582945152
//   concept SILI (4,50 a metre) cost 4,50, amount 5,85 a metre
// A line's amount is its units' (3 decimals kept); the base is their sum in
// cents, VAT 21 % of the base in cents, the total the two added:
//   quote 1, order 1, delivery note 1: V2H-PR60 x 4 = 1.225,051404928
//     (1.225,051) and V2H-CAJON x 2 = 872,237073344 (872,237); cost
//     942,34723456 + 670,95159488 = 1.613,29882944; base 2.097,29, VAT
//     440,4309 -> 440,43, total 2.537,72.
//   quote 2: COR2H-CR70 x 3 = 981,31314528 (981,313); cost 754,8562656; base
//     981,31, VAT 206,0751 -> 206,08, total 1.187,39.
//   quote 2 version 1 (changed since): V2H-CAJON x 3 = 1.308,355610016
//     (1.308,356); cost 1.006,42739232; base 1.308,36, VAT 274,7556 -> 274,76,
//     total 1.583,12.
//   quote 3: FIJO-MONT x 1 = 191,92352166 (191,924); base 191,92, VAT
//     40,3032 -> 40,30, total 232,22.
//   quote 4 (changed since): V2H-OBRA x 2 = 723,165890304 (723,166); cost
//     556,28145408; base 723,17, VAT 151,8657 -> 151,87, total 875,04.
//   quote 5, its total fixed at 360,00: V2H-PR60 x 1; everything scales so
//     that the base is 360 / 1,21 = 297,520661 (the line 297,521), base
//     297,52, total 360,00; the cost stays 235,58680864.
//   order 2: COR2H-CR70 x 1: each category cost kept at 3 decimals, the
//     profiles 113,585, the trim 8 % of them 9,0868 kept 9,087, its amount
//     9,087 x 1,30 = 11,8131 kept 11,813; profiles 147,6605, accessories
//     41,7183, glass 60,3928, labour 34,32 + 31,20 and the trim 11,813 come
//     to 327,1046, stored 327,105; the base from the amount as stored,
//     327,11, VAT 68,6931 -> 68,69, total 395,80.
//   delivery note 2 (changed since): SILI x 6 = 35,10, cost 27; VAT 7,371 ->
//     7,37, total 42,47.
//   invoice 1: delivery note 1's lines and figures; invoice 2: delivery
//     note 2's.
#include "DemoTestSupport.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "demo/Demo_Diarios.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Ofertas.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "structure/Estructura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace talvex;
using namespace talvex::Datos;
namespace Calculo = talvex::DiarioPresupuestos_Edit_Calcular;

class Avisos : public Calculo::AvisosCalculo {
public:
    void Aviso(const QString& Titulo, const QStringList& Lineas) override
    {
        // The excessive trim is advice on the cutting, not a fault of the document.
        if (!Titulo.startsWith(QStringLiteral("Usted está cobrando")))
            Recibidos << Titulo + QStringLiteral(": ") + Lineas.join(QStringLiteral("; "));
    }
    QStringList Recibidos;
};

qint64 centimos(double v)
{
    return std::llround(v * 100);
}

// What a document stores: its header's figures and its lines' amounts, in cents.
struct TFiguras {
    qint64 Coste, Importe, ConDto, Total;
    std::vector<qint64> Lineas;
    bool operator==(const TFiguras&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TFiguras& f)
{
    o << "coste " << f.Coste << ", importe " << f.Importe << ", con dto. " << f.ConDto << ", total " << f.Total
      << ", lineas";
    for (qint64 l : f.Lineas)
        o << ' ' << l;
    return o;
}

TFiguras figuras(TDatosDiario Diario, const QString& Numero, int Version)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, Diario);
    TFiguras f{};
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), clave))
        return f;
    auto cifra = [cab](const char* n) { return centimos(cab->FieldByName(QLatin1String(n))->AsFloat()); };
    f = {cifra("TOTCOS"), cifra("TOTIMP"), cifra("TOTIMPCDTO"), cifra("TOTIMPCIVA"), {}};
    for (bool hay = GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
        f.Lineas.push_back(centimos(lin->FieldByName(QStringLiteral("TOTIMP"))->AsFloat()));
    return f;
}

// "Calcular" on the document, saved.
void calcula(TDatosDiario Diario, const QString& Numero, int Version)
{
    GeneralApollo::TApolloTable2* t = Global::Diario_TablaCabecera(Diario);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Numero, Version, Diario)));
    TDatos_DiarioCabecera c;
    c.Load(t, Diario, true, false);
    TDatos_Optimizacion optimizacion;
    TDatos_Ofertas ofertas;
    t->Edit();
    Calculo::CalcularDocumento(Diario, c.ProveedCon(), optimizacion, ofertas, false, TEstructuraAcabadosDef{}, true);
    t->Post();
}

TEST(DiariosDeEjemplo, CadaDocumentoSeRecalculaALoQueGuarda)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.AbreTodas();
    Demo::LlenaDiarios(d);
    // The program's start-up: the catalogue models loaded.
    ASSERT_TRUE(Datos_Perfil::Inicia());
    ASSERT_TRUE(DatosTablasJunquillos->Load().isEmpty());
    d.Configur.First();
    DatosDistanciasVidrios_Lee(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN")));
    auto avisos = std::make_shared<Avisos>();
    const auto anteriores = Calculo::SetAvisosCalculo(avisos);

    const struct {
        TDatosDiario Diario;
        QString Numero;
        int Version;
        TFiguras Figuras;
    } documentos[] = {
        {dd_Presupuestos, Demo::kPresupuestoServido, 0, {161330, 209729, 209729, 253772, {122505, 87224}}},
        {dd_Presupuestos, Demo::kPresupuestoPendiente, 0, {75486, 98131, 98131, 118739, {98131}}},
        {dd_Presupuestos, Demo::kPresupuestoPendiente, 1, {100643, 130836, 130836, 158312, {130836}}},
        {dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, {14763, 19192, 19192, 23222, {19192}}},
        {dd_Presupuestos, Demo::kPresupuestoSinCalcular, 0, {55628, 72317, 72317, 87504, {72317}}},
        {dd_Presupuestos, Demo::kPresupuestoFijado, 0, {23559, 29752, 29752, 36000, {29752}}},
        {dd_Pedidos, Demo::kPedidoServido, 0, {161330, 209729, 209729, 253772, {122505, 87224}}},
        {dd_Pedidos, Demo::kPedidoPendiente, 0, {25162, 32711, 32711, 39580, {32711}}},
        {dd_Albaranes, Demo::kAlbaranFacturado, 0, {161330, 209729, 209729, 253772, {122505, 87224}}},
        {dd_Albaranes, Demo::kAlbaranPendiente, 0, {2700, 3510, 3510, 4247, {3510}}},
    };
    for (const auto& doc : documentos) {
        SCOPED_TRACE(testing::Message() << int(doc.Diario) << ' ' << doc.Numero.toStdString() << '.' << doc.Version);
        const TFiguras guardadas = figuras(doc.Diario, doc.Numero, doc.Version);
        EXPECT_EQ(guardadas, doc.Figuras);
        calcula(doc.Diario, doc.Numero, doc.Version);
        EXPECT_EQ(figuras(doc.Diario, doc.Numero, doc.Version), guardadas);
    }
    EXPECT_TRUE(avisos->Recibidos.isEmpty()) << avisos->Recibidos.join('\n').toStdString();
    EXPECT_EQ(figuras(dd_Facturas, Demo::kFacturaPagada, 0), documentos[8].Figuras);
    EXPECT_EQ(figuras(dd_Facturas, Demo::kFacturaSobrepagada, 0), documentos[9].Figuras);

    Calculo::SetAvisosCalculo(anteriores);
    Datos_Perfil::Termina();
    DatosTablasJunquillos->Clear();
    DatosDistanciasVidrios->Clear();
}

// The documents calculated are marked so, those changed since are not and
// keep no optimisation; the structure lines carry their catalogue
// structure at its measures.
TEST(DiariosDeEjemplo, LineasConSuEstructuraYDocumentosMarcados)
{
    demotest::CarpetaDemo carpeta;
    TData& d = *carpeta.D;
    d.AbreTodas();
    Demo::LlenaDiarios(d);
    const struct {
        TDatosDiario Diario;
        QString Numero;
        int Version;
        bool Calculado;
        const char* Estructura;   // of its first line
        int Ancho, Alto;
    } casos[] = {
        {dd_Presupuestos, Demo::kPresupuestoServido, 0, true, "V2H-PR60", 1200, 1200},
        {dd_Presupuestos, Demo::kPresupuestoPendiente, 1, false, "V2H-CAJON", 1200, 1400},
        {dd_Presupuestos, Demo::kPresupuestoNoPendiente, 0, true, "FIJO-MONT", 1000, 1500},
        {dd_Presupuestos, Demo::kPresupuestoSinCalcular, 0, false, "V2H-OBRA", 1200, 1200},
        {dd_Pedidos, Demo::kPedidoPendiente, 0, true, "COR2H-CR70", 1600, 1200},
        {dd_Albaranes, Demo::kAlbaranPendiente, 0, false, "", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Numero.toStdString());
        GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(c.Diario);
        GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(c.Diario);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(c.Numero, c.Version, c.Diario)));
        EXPECT_EQ(cab->FieldByName(QStringLiteral("OKCALC"))->AsBoolean(), c.Calculado);
        TDatos_Optimizacion o;
        o.LoadFrom_BlobField(cab->FieldByName(QStringLiteral("OPTIMIZCOR")));
        EXPECT_EQ(o.Barras_Count() > 0, c.Calculado && QByteArray(c.Estructura) != "");
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(c.Numero, c.Version, 1, c.Diario)));
        EXPECT_EQ(lin->FieldByName(QStringLiteral("ESTRUCTU"))->AsString().trimmed(), QLatin1String(c.Estructura));
        EXPECT_EQ(lin->FieldByName(QStringLiteral("ANCHO"))->AsInteger(), c.Ancho);
        EXPECT_EQ(lin->FieldByName(QStringLiteral("ALTO"))->AsInteger(), c.Alto);
        TEstructura e;
        if (c.Ancho > 0) {
            ASSERT_TRUE(e.LoadFromField(lin->FieldByName(QStringLiteral("ESTRUCTURA")), false, true));
            EXPECT_EQ(e.Ancho(), c.Ancho);
            EXPECT_EQ(e.Alto(), c.Alto);
        }
    }
}

} // namespace
