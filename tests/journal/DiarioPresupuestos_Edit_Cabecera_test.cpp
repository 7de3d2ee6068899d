// The document editor's header without the form: the defaults of a new
// document, the validators over the header's record buffer, the checks and
// completions before posting, leaving without saving and the rights of
// each mode. On the example journals of the demo folder.
#include "JournalTestSupport.h"
#include "TestTables.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Global_Configuracion.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"
#include "platform/xbase/FileHandle.h"
#include "platform/xbase/Table.h"
#include "store/Global_Lookups.h"

#include <QDate>

using namespace talvex;
using namespace talvex::Datos;
using General::TRecordEditMode;
using journaltest::Carpeta;
namespace R = talvex::DiarioPresupuestos_Edit_Reglas;

namespace {

const QString kNum = QStringLiteral("NUM");

class Cabecera : public ::testing::Test {
protected:
    Carpeta c;
    void SetUp() override
    {
        Global::LeerConfiguracion(*c.data);
        hoy = General::Int_ToStrZeros(QDate::currentDate().year(), 4);
    }
    void TearDown() override { Global::Configuracion_Programa = {}; }

    // An editor as the form drives it: a new document, or the header of an
    // existing one put in edit state.
    std::unique_ptr<TDiarioPresupuestos_Edit_Cabecera> Abre(TDatosDiario d, TRecordEditMode modo,
                                                            const QString& numero = QString(), int version = 0)
    {
        auto e = std::make_unique<TDiarioPresupuestos_Edit_Cabecera>(d, modo);
        if (modo == General::rem_Add) {
            e->Nuevo();
        } else {
            EXPECT_TRUE(c.Ve(d, numero, version)) << numero.toStdString();
            if (modo == General::rem_Edit)
                c.Cab(d)->Edit();
        }
        e->Carga();
        e->Engancha();
        return e;
    }
    db::TField* F(TDatosDiario d, const char* campo) { return c.Cab(d)->FieldByName(QLatin1String(campo)); }
    // Every line of a document, by a column.
    QStringList Lineas(TDatosDiario d, const QString& numero, int version, const char* campo)
    {
        QStringList r;
        db::TApolloTable* l = Global::Diario_TablaLineasAux(d);
        l->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(numero, version, d);
        if (GeneralApollo::Apollo_Busca(l, kNum, clave))
            for (; !l->Eof() && GeneralApollo::Apollo_ClaveEs(l, clave); l->Next())
                r << l->FieldByName(QLatin1String(campo))->AsString().trimmed();
        return r;
    }
    QString hoy;
};

// The message of a refusal, or empty when accepted.
template <class F> QString Rechazo(F&& f, QString* campo = nullptr)
{
    try {
        f();
    } catch (const ERechazo& e) {
        if (campo)
            *campo = e.Campo();
        return e.message();
    } catch (const Exception& e) {   // the table layer's own refusal (too wide)
        if (campo)
            *campo = QStringLiteral("(tabla)");
        return e.message();
    }
    return QString();
}

TEST_F(Cabecera, ANewQuoteTakesTheConfigurationsDefaults)
{
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    db::TApolloTable* t = c.Cab(dd_Presupuestos);
    EXPECT_EQ(t->State(), db::dsInsert);
    // The demo's quotes of this year are 2026/00001..00005.
    EXPECT_EQ(F(dd_Presupuestos, "NUMERO")->AsString(),
              hoy == QLatin1String("2026") ? QStringLiteral("2026/00006") : hoy + QStringLiteral("/00001"));
    EXPECT_EQ(F(dd_Presupuestos, "FORMAPAGO")->AsString().trimmed(), Demo::kFormaPagoContado);
    EXPECT_EQ(F(dd_Presupuestos, "TIPOIVA")->AsString().trimmed(), Demo::kIvaGeneral);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJIVA")->AsFloat(), 21);
    EXPECT_EQ(F(dd_Presupuestos, "PTJBENQUE")->AsInteger(), int(dpbqUnico));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJBENUNI1")->AsFloat(), 30);
    EXPECT_EQ(F(dd_Presupuestos, "PTJDTOQUEC")->AsInteger(), int(dpdqcUnicoVisible));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "DPTPTJMED")->AsFloat(), 8);
    // Labour in the header: the configuration's operator and its rates.
    EXPECT_EQ(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed(), Demo::kOperarioOficial);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCELA")->AsFloat(), Global::Configuracion_Programa.ManoCEla);
    EXPECT_GT(F(dd_Presupuestos, "MANOCELA")->AsFloat(), 0);
    EXPECT_EQ(F(dd_Presupuestos, "PRIORIDAD")->AsInteger(), int(dpdMedia));
    EXPECT_EQ(F(dd_Presupuestos, "ESTADO")->AsInteger(), int(dedNoValido));
    EXPECT_FALSE(F(dd_Presupuestos, "OKCALC")->AsBoolean());
    // The supplier conditions of the configuration record.
    c.data->ConfigurAUX.First();
    EXPECT_FALSE(F(dd_Presupuestos, "PROVEEDCON")->AsBytes().isEmpty());
    EXPECT_EQ(F(dd_Presupuestos, "PROVEEDCON")->AsBytes(),
              c.data->ConfigurAUX.FieldByName(QStringLiteral("PROVEEDCON"))->AsBytes());
    EXPECT_GT(e->Condiciones().Items_Count(), 0);
    t->Cancel();
}

TEST_F(Cabecera, LabourInTheLinesLeavesTheHeaderWithoutOperatorAndRates)
{
    Global::Configuracion_Programa.ManoQue = dmodEnLineas;
    auto e = Abre(dd_Pedidos, General::rem_Add);
    EXPECT_EQ(F(dd_Pedidos, "MANOQUE")->AsInteger(), int(dmodEnLineas));
    EXPECT_TRUE(F(dd_Pedidos, "MANOCOPE")->AsString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(F(dd_Pedidos, "MANOCOTR")->AsFloat(), 0);
    c.Cab(dd_Pedidos)->Cancel();
}

// Each validator over the record buffer: the typed value, then what the
// column holds (an on-change validator keeps a refused value for
// correction; an on-validate one does not store it).
TEST_F(Cabecera, ValidatorsTable)
{
    struct Caso {
        const char* Campo;
        QVariant Valor;
        bool Acepta;
        QVariant Queda;
        bool Capa = false;   // refused by the table layer before the validator
    };
    const Caso casos[] = {
        {"NUMERO", "24/7", false, "24/7"},   // the year has exactly 4 digits
        {"NUMERO", "2024/7", true, "2024/00007"},
        {"NUMERO", "2024-7", false, "2024-7"},
        {"NUMERO", "2024/", false, "2024/"},
        {"NUMERO", "12345/1", false, "12345/1"},
        {"NUMERO", "24/100000", false, "24/100000"},   // a sequence over 5 digits
        {"VERSION", 99, true, 99},
        {"VERSION", 100, false, QVariant(), true},   // two positions
        {"VERSION", -1, false, -1},
        {"MANOCELA", 999.999, true, 999.999},
        {"MANOCELA", -0.001, false, QVariant()},
        {"MANOCELA", 1000.0, false, QVariant(), true},
        {"MANOQUE", 0, false, QVariant()},
        {"MANOQSEI", 0, false, QVariant()},
        {"PTJBENQUE", 0, false, QVariant()},
        {"PTJBENUNI1", 999.99, true, 999.99},
        {"PTJBENUNI1", -1.0, false, QVariant()},
        {"PTJDTOQUEC", 0, false, QVariant()},
        {"PTJDTOUNI1", 100.0, true, 100.0},
        {"PTJDTOUNI1", 150.0, false, QVariant()},   // every discount is 0..100
        {"PTJDTOUNI2", -5.0, false, QVariant()},
    };
    for (const Caso& k : casos) {
        auto e = Abre(dd_Presupuestos, General::rem_Add);
        db::TField* f = F(dd_Presupuestos, k.Campo);
        const QVariant antes = f->AsVariant();
        QString campo;
        const QString m = Rechazo([&] { f->SetAsVariant(k.Valor); }, &campo);
        EXPECT_EQ(m.isEmpty(), k.Acepta) << k.Campo << " " << k.Valor.toString().toStdString() << ": "
                                         << m.toStdString();
        if (!k.Acepta) {
            EXPECT_EQ(campo, k.Capa ? QStringLiteral("(tabla)") : QLatin1String(k.Campo));
        }
        const QVariant queda = k.Queda.isValid() ? k.Queda : antes;
        if (queda.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(f->AsFloat(), queda.toDouble()) << k.Campo;
        else
            EXPECT_EQ(f->AsString().trimmed(), queda.toString()) << k.Campo;
        c.Cab(dd_Presupuestos)->Cancel();
    }
}

TEST_F(Cabecera, ABlankNumberIsGivenTheProposalAndStopsThere)
{
    auto e = Abre(dd_Albaranes, General::rem_Add);
    const QString propuesta = F(dd_Albaranes, "NUMERO")->AsString();
    QString campo;
    const QString m = Rechazo([&] { F(dd_Albaranes, "NUMERO")->SetAsString(QString()); }, &campo);
    EXPECT_EQ(campo, QStringLiteral("NUMERO"));
    EXPECT_TRUE(m.contains(propuesta)) << m.toStdString();
    EXPECT_EQ(F(dd_Albaranes, "NUMERO")->AsString(), propuesta);
    c.Cab(dd_Albaranes)->Cancel();
}

// A code typed with a leading blank is found trimmed: it is kept as found,
// not with its blank, which a listing's filter or a where-used search would
// not match.
TEST_F(Cabecera, CodesTypedWithALeadingBlankAreKeptAsFound)
{
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    F(dd_Presupuestos, "FORMAPAGO")->SetAsString(QStringLiteral(" ") + Demo::kFormaPago30);
    EXPECT_EQ(F(dd_Presupuestos, "FORMAPAGO")->AsString().trimmed(), Demo::kFormaPago30);
    EXPECT_FALSE(F(dd_Presupuestos, "FORMAPAGO")->AsString().startsWith(u' '));
    F(dd_Presupuestos, "TIPOIVA")->SetAsString(QStringLiteral(" ") + Demo::kIvaRecargo);
    EXPECT_FALSE(F(dd_Presupuestos, "TIPOIVA")->AsString().startsWith(u' '));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJREC")->AsFloat(), 5.2);
    F(dd_Presupuestos, "MANOCOPE")->SetAsString(QStringLiteral(" ") + Demo::kOperarioEncargado);
    EXPECT_EQ(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed(), Demo::kOperarioEncargado);
    EXPECT_FALSE(F(dd_Presupuestos, "MANOCOPE")->AsString().startsWith(u' '));
    c.Cab(dd_Presupuestos)->Cancel();
}

TEST_F(Cabecera, ACustomerCodeIsPaddedAndBringsItsConditions)
{
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("3"));
    EXPECT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), Demo::kClienteParticular);
    EXPECT_EQ(F(dd_Presupuestos, "FORMAPAGO")->AsString().trimmed(), Demo::kFormaPagoContado);
    EXPECT_EQ(F(dd_Presupuestos, "TIPOIVA")->AsString().trimmed(), Demo::kIvaReducido);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJIVA")->AsFloat(), 10);
    // Her mode is no discount: the configuration's single discount goes.
    EXPECT_EQ(F(dd_Presupuestos, "PTJDTOQUEC")->AsInteger(), int(dpdqcSinDescuento));

    // The builder: withholding VAT, a visible single discount of 10 %.
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("000000002"));
    EXPECT_EQ(F(dd_Presupuestos, "TIPOIVA")->AsString().trimmed(), Demo::kIvaRetencion);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJRET")->AsFloat(), 1);
    EXPECT_EQ(F(dd_Presupuestos, "PTJDTOQUEC")->AsInteger(), int(dpdqcUnicoVisible));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 10);

    // The same customer again copies nothing.
    F(dd_Presupuestos, "PTJDTOUNI1")->SetAsFloat(4);
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("000000002"));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 4);
    c.Cab(dd_Presupuestos)->Cancel();
}

// A customer whose discounts go by category gives them to the header and
// clears every line's; one whose discounts are given in the lines leaves the
// header without any and gives every line its own mode and values.
TEST_F(Cabecera, ACustomersDiscountsGoToTheHeaderOrToEveryLine)
{
    const QString num = Demo::kPresupuestoPendiente;
    const struct {
        TDatosPtjDescuento_QueCab Modo;
        int Cabecera;                  // the header's mode, then its VID1, the lines' mode and VID1
        double CabVid, LinVid;
        int Lineas;
    } casos[] = {{dpdqcVariosVisibles, dpdqcVariosVisibles, 7, 0, dpdqlSinDescuento},
                 {dpdqcIndicadoEnLineas, dpdqcIndicadoEnLineas, 0, 7, dpdqlVariosVisibles}};
    for (const auto& k : casos) {
        SCOPED_TRACE(int(k.Modo));
        auto& cli = c.data->Clientes;
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(&cli, QStringLiteral("COD"), Demo::kClienteFerreteria));
        cli.Edit();
        cli.FieldByName(QStringLiteral("PTJDTOQUEC"))->SetAsInteger(k.Modo);
        cli.FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlVariosVisibles);
        cli.FieldByName(QStringLiteral("PTJDTOVID1"))->SetAsFloat(7);
        cli.Post();
        // A line with a discount of its own.
        GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, kNum, Global::Diario_ClaveCabecera(num, 0, dd_Presupuestos)));
        lin->Edit();
        lin->FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlUnicoVisible);
        lin->FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(9);
        lin->Post();

        auto e = Abre(dd_Presupuestos, General::rem_Edit, num);
        F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("4"));
        EXPECT_EQ(F(dd_Presupuestos, "PTJDTOQUEC")->AsInteger(), k.Cabecera);
        EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOVID1")->AsFloat(), k.CabVid);
        EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 0);
        const QStringList modos = Lineas(dd_Presupuestos, num, 0, "PTJDTOQUEL");
        ASSERT_FALSE(modos.isEmpty());
        EXPECT_EQ(modos, QStringList(modos.size(), QString::number(k.Lineas)));
        for (const char* campo : {"PTJDTOVID1", "PTJDTOUNI1"}) {
            const QStringList v = Lineas(dd_Presupuestos, num, 0, campo);
            const double quiere = QLatin1String(campo) == QLatin1String("PTJDTOVID1") ? k.LinVid : 0;
            for (const QString& x : v)
                EXPECT_DOUBLE_EQ(QString(x).replace(u',', u'.').toDouble(), quiere) << campo;
        }
        EXPECT_FALSE(e->FCanCancel);   // lines were written
        e->SalirSinGuardar();
    }
}

// The customer the document has, typed again in short: nothing is copied
// again, no line rewritten, the document not marked (typed short, the
// padding counted as a new customer: the discount typed by hand went back to
// the customer's, and the document could no longer be left unsaved).
TEST_F(Cabecera, TheSameCustomerTypedShortChangesNothing)
{
    auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoNoPendiente);
    ASSERT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), Demo::kClienteFerreteria);
    ASSERT_TRUE(F(dd_Presupuestos, "OKCALC")->AsBoolean());
    F(dd_Presupuestos, "PTJDTOUNI1")->SetAsFloat(3);
    F(dd_Presupuestos, "OKCALC")->SetAsBoolean(true);
    for (const char* tecleado : {"4", "0004", "000000004"}) {
        SCOPED_TRACE(tecleado);
        EXPECT_EQ(Rechazo([&] { F(dd_Presupuestos, "CLIENTE")->SetAsString(QLatin1String(tecleado)); }), QString());
        EXPECT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), Demo::kClienteFerreteria);
        EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 3);
        EXPECT_TRUE(F(dd_Presupuestos, "OKCALC")->AsBoolean());
        EXPECT_TRUE(e->FCanCancel);
    }
    // Another customer typed short brings hers.
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 10);
    EXPECT_FALSE(F(dd_Presupuestos, "OKCALC")->AsBoolean());
    c.Cab(dd_Presupuestos)->Cancel();
}

TEST_F(Cabecera, AnUnknownCustomerOpensTheChooserOrIsRefusedByName)
{
    const Global::TAbrirFichero antes = Global::AbrirFichero(Global::fm_Clientes);
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    Global::SetAbrirFichero(Global::fm_Clientes, nullptr);
    QString campo;
    EXPECT_EQ(Rechazo([&] { F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("77")); }, &campo),
              QStringLiteral("No existe el cliente 000000077"));
    EXPECT_EQ(campo, QStringLiteral("CLIENTE"));
    EXPECT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), QStringLiteral("000000077"));   // kept for correction

    // A chooser that picks the hardware shop.
    Global::SetAbrirFichero(Global::fm_Clientes, [this](General::TTableEditMode) {
        return GeneralApollo::Apollo_Busca(&c.data->Clientes, QStringLiteral("COD"), Demo::kClienteFerreteria);
    });
    EXPECT_EQ(Rechazo([&] { F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("78")); }), QString());
    EXPECT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), Demo::kClienteFerreteria);
    EXPECT_EQ(F(dd_Presupuestos, "TIPOIVA")->AsString().trimmed(), Demo::kIvaRecargo);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 5);
    Global::SetAbrirFichero(Global::fm_Clientes, antes);
    c.Cab(dd_Presupuestos)->Cancel();
}

// What marks the document as not calculated, and what the toggles do.
TEST_F(Cabecera, CodesAndTogglesMarkOnlyWhatChangesTheAmounts)
{
    auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoNoPendiente);
    db::TField* ok = F(dd_Presupuestos, "OKCALC");
    auto calculado = [&] {
        ok->SetAsBoolean(true);   // FValidar stays on: OKCALC has no validator
    };
    calculado();
    F(dd_Presupuestos, "FORMAPAGO")->SetAsString(Demo::kFormaPago30);   // never marks
    EXPECT_TRUE(ok->AsBoolean());
    e->ConmutaImprimirSinIva();
    EXPECT_TRUE(F(dd_Presupuestos, "IMPRISIVA")->AsBoolean());
    EXPECT_TRUE(ok->AsBoolean());
    F(dd_Presupuestos, "TIPOIVA")->SetAsString(Demo::kIvaRecargo);   // marks
    EXPECT_FALSE(ok->AsBoolean());
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJREC")->AsFloat(), 5.2);
    calculado();
    e->ConmutaFijado();
    EXPECT_TRUE(F(dd_Presupuestos, "FIJADO")->AsBoolean());
    EXPECT_FALSE(ok->AsBoolean());

    // An unknown payment term or operator is refused by name (no chooser).
    const Global::TAbrirFichero fp = Global::AbrirFichero(Global::fm_FormasPago);
    const Global::TAbrirFichero op = Global::AbrirFichero(Global::fm_Operarios);
    Global::SetAbrirFichero(Global::fm_FormasPago, nullptr);
    Global::SetAbrirFichero(Global::fm_Operarios, nullptr);
    EXPECT_EQ(Rechazo([&] { F(dd_Presupuestos, "FORMAPAGO")->SetAsString(QStringLiteral("ZZZ")); }),
              QStringLiteral("No existe la forma de pago ZZZ"));
    EXPECT_EQ(Rechazo([&] { F(dd_Presupuestos, "MANOCOPE")->SetAsString(QStringLiteral("XX")); }),
              QStringLiteral("No existe el operario XX"));
    // The other operator brings his rates; a blank one the configuration's.
    F(dd_Presupuestos, "MANOCOPE")->SetAsString(Demo::kOperarioEncargado);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&c.data->OperarioAUX, QStringLiteral("COD"),
                                            Global::ClaveCodigo(Demo::kOperarioEncargado, 4)));
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCELA")->AsFloat(),
                     c.data->OperarioAUX.FieldByName(QStringLiteral("MANOCELA"))->AsFloat());
    F(dd_Presupuestos, "MANOCOPE")->SetAsString(QString());
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCELA")->AsFloat(), Global::Configuracion_Programa.ManoCEla);
    Global::SetAbrirFichero(Global::fm_FormasPago, fp);
    Global::SetAbrirFichero(Global::fm_Operarios, op);

    // The discount mode: several discounts zero the single pair.
    F(dd_Presupuestos, "PTJDTOQUEC")->SetAsInteger(dpdqcUnicoVisible);
    F(dd_Presupuestos, "PTJDTOUNI1")->SetAsFloat(12);
    F(dd_Presupuestos, "PTJDTOQUEC")->SetAsInteger(dpdqcVariosVisibles);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "PTJDTOUNI1")->AsFloat(), 0);

    // The planned date: spaces ignored; a text that is no date is refused
    // and the date stays; a blank one leaves no date.
    F(dd_Presupuestos, "FECHAPREV")->SetText(QStringLiteral("03/ 02/2027"));
    EXPECT_EQ(F(dd_Presupuestos, "FECHAPREV")->AsDateTime().date(), QDate(2027, 2, 3));
    QString campo;
    EXPECT_FALSE(Rechazo([&] { F(dd_Presupuestos, "FECHAPREV")->SetText(QStringLiteral("31/02/2027")); }, &campo)
                     .isEmpty());
    EXPECT_EQ(campo, QStringLiteral("FECHAPREV"));
    EXPECT_EQ(F(dd_Presupuestos, "FECHAPREV")->AsDateTime().date(), QDate(2027, 2, 3));
    F(dd_Presupuestos, "FECHAPREV")->SetText(QStringLiteral("  "));
    EXPECT_TRUE(F(dd_Presupuestos, "FECHAPREV")->IsNull());
    c.Cab(dd_Presupuestos)->Cancel();
}

// A refused value is not the last accepted one: a labour rate, a profit or a
// discount refused (the box gets its value back), or a code refused (kept
// for correction) and then typed back as it was, leaves a calculated
// document calculated when it is saved, on the three journals that are
// calculated. Before, the refused value was taken as the last one, so the
// save's checks saw the unchanged value as a change and marked the document
// (and a customer typed back copied her conditions into header and lines).
TEST_F(Cabecera, ARefusedValueIsNotTakenAsTheLastAccepted)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
    } documentos[] = {{dd_Presupuestos, Demo::kPresupuestoNoPendiente},
                      {dd_Pedidos, Demo::kPedidoPendiente},
                      {dd_Albaranes, Demo::kAlbaranFacturado}};
    const struct {
        const char* Campo;
        QVariant Rechazado;
        bool SeQueda;   // an on-change code: stays for correction, typed back
    } casos[] = {
        {"MANOCELA", -5.0, false}, {"MANOCOTR", -0.5, false}, {"PTJBENUNI1", -1.0, false},
        {"PTJDTOUNI1", 150.0, false}, {"PTJDTOUNI2", -3.0, false},
        {"CLIENTE", QStringLiteral("77"), true}, {"TIPOIVA", QStringLiteral("ZZZ"), true},
        {"MANOCOPE", QStringLiteral("XX"), true},
    };
    const Global::TFicheroMaestro ficheros[] = {Global::fm_Clientes, Global::fm_TiposIva, Global::fm_Operarios};
    std::vector<Global::TAbrirFichero> antes;
    for (Global::TFicheroMaestro m : ficheros) {
        antes.push_back(Global::AbrirFichero(m));
        Global::SetAbrirFichero(m, nullptr);   // nothing chosen: the code is refused
    }
    for (const auto& d : documentos)
        for (const auto& k : casos) {
            SCOPED_TRACE(std::to_string(int(d.Diario)) + " " + k.Campo);
            auto e = Abre(d.Diario, General::rem_Edit, d.Numero);
            F(d.Diario, "OKCALC")->SetAsBoolean(true);
            db::TField* f = F(d.Diario, k.Campo);
            const QString tenia = f->AsString();
            EXPECT_FALSE(Rechazo([&] { f->SetAsVariant(k.Rechazado); }).isEmpty());
            if (k.SeQueda)
                f->SetAsString(tenia);
            EXPECT_EQ(f->AsString().trimmed(), tenia.trimmed());
            EXPECT_TRUE(F(d.Diario, "OKCALC")->AsBoolean());
            EXPECT_EQ(Rechazo([&] { e->Guarda(); }), QString());
            ASSERT_TRUE(c.Ve(d.Diario, d.Numero));
            EXPECT_TRUE(F(d.Diario, "OKCALC")->AsBoolean());
            EXPECT_TRUE(e->FCanCancel);   // no line was rewritten
        }
    for (std::size_t i = 0; i < std::size(ficheros); ++i)
        Global::SetAbrirFichero(ficheros[i], antes[i]);
}

// Another workstation stores the number a new document here proposes, with
// a line, before this one stores its key: the labour place, the customer
// and the discount mode changed here rewrite no line of that document, and
// this one is stored under the next free number, that document's line
// untouched (before, its line took this document's labour and discounts,
// and leaving was refused).
TEST_F(Cabecera, ANewDocumentTouchesNoLinesBeforeItsKeyIsStored)
{
    const struct {
        TDatosDiario Diario;
        GeneralApollo::TApolloTable2 TData::*Cab;
        GeneralApollo::TApolloTable2 TData::*Lin;
    } diarios[] = {{dd_Presupuestos, &TData::Presupue, &TData::Presupu1},
                   {dd_Pedidos, &TData::Pedidos, &TData::Pedidos1},
                   {dd_Albaranes, &TData::Albarane, &TData::Albaran1}};
    for (const auto& d : diarios) {
        SCOPED_TRACE(int(d.Diario));
        auto e = Abre(d.Diario, General::rem_Add);
        const QString numero = F(d.Diario, "NUMERO")->AsString();
        {
            TData otro(c.dir.path());
            (otro.*d.Cab).Abre();
            (otro.*d.Lin).Abre();
            (otro.*d.Cab).Append();
            (otro.*d.Cab).FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
            (otro.*d.Cab).Post();
            (otro.*d.Lin).Append();
            (otro.*d.Lin).FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
            (otro.*d.Lin).FieldByName(QStringLiteral("LINEA"))->SetAsInteger(1);
            (otro.*d.Lin).FieldByName(QStringLiteral("MANOCOPE"))->SetAsString(QStringLiteral("SUYO"));
            (otro.*d.Lin).FieldByName(QStringLiteral("PTJDTOQUEL"))->SetAsInteger(dpdqlUnicoVisible);
            (otro.*d.Lin).FieldByName(QStringLiteral("PTJDTOUNI1"))->SetAsFloat(7);
            (otro.*d.Lin).Post();
            otro.CierraTodas();
        }
        F(d.Diario, "MANOQUE")->SetAsInteger(dmodEnLineas);
        F(d.Diario, "CLIENTE")->SetAsString(QStringLiteral("2"));
        F(d.Diario, "PTJDTOQUEC")->SetAsInteger(dpdqcSinDescuento);
        EXPECT_TRUE(e->FCanCancel);
        EXPECT_EQ(Lineas(d.Diario, numero, 0, "MANOCOPE"), QStringList{QStringLiteral("SUYO")});
        EXPECT_EQ(Lineas(d.Diario, numero, 0, "PTJDTOUNI1"), QStringList{QStringLiteral("7")});
        EXPECT_EQ(Rechazo([&] { e->Guarda(); }), QString());
        const QString siguiente = numero.left(5) + General::Int_ToStrZeros(numero.mid(5).toInt() + 1, 5);
        EXPECT_TRUE(c.Ve(d.Diario, siguiente));
        EXPECT_EQ(Lineas(d.Diario, numero, 0, "MANOCOPE"), QStringList{QStringLiteral("SUYO")});
        EXPECT_EQ(Lineas(d.Diario, numero, 0, "PTJDTOUNI1"), QStringList{QStringLiteral("7")});
        EXPECT_TRUE(Lineas(d.Diario, siguiente, 0, "MANOCOPE").isEmpty());
    }
}

// A new document's save may stop in the customer's chooser (no customer
// typed): meanwhile the journal's turn is free, so other workstations store
// their new documents; it is taken once the checks passed, for the number's
// check and the store. Before, it was held while the chooser was open.
TEST_F(Cabecera, ANewDocumentsChecksHoldNoTurnWhileAChooserIsOpen)
{
    const Global::TAbrirFichero antes = Global::AbrirFichero(Global::fm_Clientes);
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes}) {
        SCOPED_TRACE(int(d));
        auto e = Abre(d, General::rem_Add);
        const QString numero = F(d, "NUMERO")->AsString();
        QList<bool> libre;
        Global::SetAbrirFichero(Global::fm_Clientes, [&](General::TTableEditMode) {
            xbase::FileHandle otro;
            otro.open(c.Cab(d)->FileName(), xbase::FileHandle::Mode::ReadWrite);
            const bool ok = otro.tryLock(xbase::LockOffsets::kKeyTurn, 1, xbase::FileHandle::LockKind::Write);
            if (ok)
                otro.unlock(xbase::LockOffsets::kKeyTurn, 1);
            libre << ok;
            return GeneralApollo::Apollo_Busca(&c.data->Clientes, QStringLiteral("COD"), Demo::kClienteFerreteria);
        });
        EXPECT_EQ(Rechazo([&] { e->Guarda(); }), QString());
        EXPECT_EQ(libre, QList<bool>{true});
        ASSERT_TRUE(c.Ve(d, numero));
        EXPECT_EQ(c.Campo(d, "CLIENTE"), Demo::kClienteFerreteria);
    }
    Global::SetAbrirFichero(Global::fm_Clientes, antes);
}

TEST_F(Cabecera, TheLabourPlaceRewritesEveryLine)
{
    const QString num = Demo::kPresupuestoPendiente;
    auto e = Abre(dd_Presupuestos, General::rem_Edit, num);
    const QStringList antes = Lineas(dd_Presupuestos, num, 0, "MANOCOPE");
    ASSERT_FALSE(antes.isEmpty());
    F(dd_Presupuestos, "MANOQUE")->SetAsInteger(dmodEnLineas);
    EXPECT_TRUE(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCELA")->AsFloat(), 0);
    EXPECT_FALSE(F(dd_Presupuestos, "OKCALC")->AsBoolean());
    for (const QString& o : Lineas(dd_Presupuestos, num, 0, "MANOCOPE"))
        EXPECT_EQ(o, Demo::kOperarioOficial);
    for (const QString& r : Lineas(dd_Presupuestos, num, 0, "MANOCELA"))
        EXPECT_DOUBLE_EQ(r.toDouble(), Global::Configuracion_Programa.ManoCEla);
    EXPECT_FALSE(e->FCanCancel);   // lines were written

    F(dd_Presupuestos, "MANOQUE")->SetAsInteger(dmodEnCabecera);
    EXPECT_EQ(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed(), Demo::kOperarioOficial);
    for (const QString& o : Lineas(dd_Presupuestos, num, 0, "MANOCOPE"))
        EXPECT_TRUE(o.isEmpty());
    c.Cab(dd_Presupuestos)->Cancel();
}

// Labour moved to the header gives the configuration's operator and rates;
// rates typed after that are the ones saved (the operator's check before
// posting took the operator for a new one and put its own rates back).
TEST_F(Cabecera, RatesTypedAfterMovingLabourToTheHeaderAreSaved)
{
    Global::Configuracion_Programa.ManoQue = dmodEnLineas;
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("3"));
    ASSERT_TRUE(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed().isEmpty());
    F(dd_Presupuestos, "MANOQUE")->SetAsInteger(dmodEnCabecera);
    EXPECT_EQ(F(dd_Presupuestos, "MANOCOPE")->AsString().trimmed(), Demo::kOperarioOficial);
    F(dd_Presupuestos, "MANOCELA")->SetAsFloat(50);
    F(dd_Presupuestos, "MANOCOTR")->SetAsFloat(7.5);
    const QString numero = F(dd_Presupuestos, "NUMERO")->AsString();
    EXPECT_EQ(Rechazo([&] { e->Guarda(); }), QString());
    ASSERT_TRUE(c.Ve(dd_Presupuestos, numero));
    EXPECT_EQ(c.Campo(dd_Presupuestos, "MANOCOPE").trimmed(), Demo::kOperarioOficial);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCELA")->AsFloat(), 50);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCOTR")->AsFloat(), 7.5);
    EXPECT_DOUBLE_EQ(F(dd_Presupuestos, "MANOCCOL")->AsFloat(), Global::Configuracion_Programa.ManoCCol);
}

// A new quote's save stamps the user. The number it proposed, stored by
// another program meanwhile, gives way to the next free one and the user is
// told where the quote went, as the copy tells it; a number the user typed
// is refused, the typed data kept. Before, the proposal was refused too
// ("Ya existe ...") until the user emptied the number's box.
TEST_F(Cabecera, SavingANewQuoteStampsTheUserAndKeepsTheNumberUnique)
{
    Carpeta::Entra(QStringLiteral("ANA"), journaltest::PermisosSinAjenos());
    auto e = Abre(dd_Presupuestos, General::rem_Add);
    QStringList avisos;
    e->OnAviso = [&](const QString& t) { avisos << t; };
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("3"));
    const QString numero = F(dd_Presupuestos, "NUMERO")->AsString();
    const auto otroGuarda = [&](const QString& n) {
        TData otro(c.dir.path());
        otro.Presupue.Abre();
        otro.Presupue.Append();
        otro.Presupue.FieldByName(QStringLiteral("NUMERO"))->SetAsString(n);
        otro.Presupue.Post();
        otro.CierraTodas();
    };

    // Another program stores the number proposed meanwhile.
    otroGuarda(numero);
    EXPECT_EQ(Rechazo([&] { e->Guarda(); }), QString());
    const QString siguiente = numero.left(5) + General::Int_ToStrZeros(numero.mid(5).toInt() + 1, 5);
    ASSERT_TRUE(c.Ve(dd_Presupuestos, siguiente));
    EXPECT_EQ(c.Campo(dd_Presupuestos, "USUARIO").trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(c.Campo(dd_Presupuestos, "CLIENTE"), Demo::kClienteParticular);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Otro puesto ha guardado el presupuesto %1 mientras tanto: el nuevo "
                                                 "presupuesto es el %2.")
                                      .arg(numero, siguiente)});

    // A number typed, stored by another program meanwhile: refused.
    e.reset();
    avisos.clear();
    e = Abre(dd_Presupuestos, General::rem_Add);
    e->OnAviso = [&](const QString& t) { avisos << t; };
    F(dd_Presupuestos, "CLIENTE")->SetAsString(QStringLiteral("3"));
    const QString tecleado = QStringLiteral("2026/00777");
    F(dd_Presupuestos, "NUMERO")->SetAsString(tecleado);
    otroGuarda(tecleado);
    QString campo;
    EXPECT_EQ(Rechazo([&] { e->Guarda(); }, &campo), QStringLiteral("Ya existe otro presupuesto con esta numeración"));
    EXPECT_EQ(campo, QStringLiteral("NUMERO"));
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsInsert);   // still open with the typed data
    EXPECT_EQ(F(dd_Presupuestos, "CLIENTE")->AsString(), Demo::kClienteParticular);
    EXPECT_TRUE(avisos.isEmpty());
    c.Cab(dd_Presupuestos)->Cancel();
}

TEST_F(Cabecera, EditingKeepsTheCreatorUnlessStampingOnChanges)
{
    for (bool modifica : {false, true}) {
        Global::Configuracion_Programa.UsuActModi = modifica;
        auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoFijado);   // another user's
        const QString autor = c.Campo(dd_Presupuestos, "USUARIO").trimmed();
        ASSERT_NE(autor, QStringLiteral("SUPER"));
        F(dd_Presupuestos, "OBSERVAC")->SetAsString(QStringLiteral("Cambiado"));
        e->Guarda();
        EXPECT_EQ(c.Campo(dd_Presupuestos, "USUARIO").trimmed(), modifica ? QStringLiteral("SUPER") : autor);
    }
}

TEST_F(Cabecera, ChecksBeforePostingNameWhatToFix)
{
    struct Caso {
        const char* Campo;
        QVariant Valor;
        const char* Foco;
    };
    const Caso casos[] = {
        {"DPTOPTNIV", 9, "DPTOPTNIV"},     // the optimiser has no level 9
        {"DPTPERTIP", 0, "DPTPERTIP"},
        {"DPTMEDBAR", -1, "DPTMEDBAR"},
        {"DPTPTJMED", -0.5, "DPTPTJMED"},
    };
    for (const Caso& k : casos) {
        auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoNoPendiente);
        F(dd_Presupuestos, k.Campo)->SetAsVariant(k.Valor);
        QString campo;
        const QString m = Rechazo([&] { e->Guarda(); }, &campo);
        EXPECT_EQ(campo, QLatin1String(k.Foco));
        EXPECT_FALSE(m.isEmpty());
        EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsEdit);
        c.Cab(dd_Presupuestos)->Cancel();
    }
    // Per-category discounts: one range, 0..100, as the single ones.
    auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoNoPendiente);
    F(dd_Presupuestos, "PTJDTOQUEC")->SetAsInteger(dpdqcVariosVisibles);
    F(dd_Presupuestos, "PTJDTOVID1")->SetAsFloat(150);
    QString campo;
    EXPECT_FALSE(Rechazo([&] { e->Guarda(); }, &campo).isEmpty());
    EXPECT_EQ(campo, QStringLiteral("PTJDTOVID1"));
    F(dd_Presupuestos, "PTJDTOVID1")->SetAsFloat(100);
    F(dd_Presupuestos, "PTJBENQUE")->SetAsInteger(dpbqVarios);
    F(dd_Presupuestos, "PTJBENPER2")->SetAsFloat(-1);
    EXPECT_FALSE(Rechazo([&] { e->Guarda(); }, &campo).isEmpty());
    EXPECT_EQ(campo, QStringLiteral("PTJBENPER2"));
    c.Cab(dd_Presupuestos)->Cancel();
}

TEST_F(Cabecera, IncompatibleChoicesStopTheSave)
{
    auto e = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoPendiente);
    F(dd_Presupuestos, "PTJDTOQUEC")->SetAsInteger(dpdqcIndicadoEnLineas);
    F(dd_Presupuestos, "DPTPERPRO")->SetAsBoolean(false);
    try {
        e->Guarda();
        ADD_FAILURE() << "saved";
    } catch (const EMessageAbort& x) {
        EXPECT_TRUE(x.message().startsWith(QStringLiteral("Ha marcado en cabecera que el descuento se indica")));
    }
    c.Cab(dd_Presupuestos)->Cancel();

    // A fixed total in the header and a line with its amount typed.
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(
        lin, kNum, Global::Diario_ClaveCabecera(Demo::kPresupuestoPendiente, 0, dd_Presupuestos)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("FIJADO"))->SetAsBoolean(true);
    lin->Post();
    auto f = Abre(dd_Presupuestos, General::rem_Edit, Demo::kPresupuestoPendiente);
    f->ConmutaFijado();
    try {
        f->Guarda();
        ADD_FAILURE() << "saved";
    } catch (const EMessageAbort& x) {
        EXPECT_TRUE(x.message().startsWith(QStringLiteral("Ha marcado en cabecera importe total a mano")));
    }
    c.Cab(dd_Presupuestos)->Cancel();
}

TEST_F(Cabecera, CancellingAStoredNewHeaderRemovesItAndItsLines)
{
    auto e = Abre(dd_Pedidos, General::rem_Add);
    F(dd_Pedidos, "CLIENTE")->SetAsString(QStringLiteral("5"));
    e->GuardaClave();
    const QString numero = c.Campo(dd_Pedidos, "NUMERO");
    EXPECT_EQ(c.Cab(dd_Pedidos)->State(), db::dsEdit);
    GeneralApollo::TApolloTable2* lin = c.Lin(dd_Pedidos);
    lin->Append();
    lin->FieldByName(QStringLiteral("NUMERO"))->SetAsString(numero);
    lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(1);
    lin->Post();
    ASSERT_EQ(Lineas(dd_Pedidos, numero, 0, "LINEA").size(), 1);

    e->SalirSinGuardar();
    EXPECT_FALSE(c.Ve(dd_Pedidos, numero));
    EXPECT_TRUE(Lineas(dd_Pedidos, numero, 0, "LINEA").isEmpty());
}

// Lines rewritten, then the save refused and the editor left: header and
// lines as last saved (before, the lines kept the labour they were given and
// the header was marked not calculated over them).
TEST_F(Cabecera, LeavingAfterLinesWereWrittenPutsTheDocumentBackAsSaved)
{
    const QString num = Demo::kPresupuestoNoPendiente;
    const auto antes = talvex_test::SnapshotTables({c.Cab(dd_Presupuestos), c.Lin(dd_Presupuestos)});
    auto e = Abre(dd_Presupuestos, General::rem_Edit, num);
    F(dd_Presupuestos, "MANOQUE")->SetAsInteger(dmodEnLineas);   // rewrites the lines
    ASSERT_FALSE(e->FCanCancel);
    ASSERT_NE(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables(
                                                          {c.Cab(dd_Presupuestos), c.Lin(dd_Presupuestos)})),
              QString());
    F(dd_Presupuestos, "OBSERVAC")->SetAsString(QStringLiteral("No guardado"));
    F(dd_Presupuestos, "DPTOPTNIV")->SetAsInteger(9);
    EXPECT_FALSE(Rechazo([&] { e->Guarda(); }).isEmpty());
    e->SalirSinGuardar();
    EXPECT_EQ(talvex_test::SnapshotDifference(
                  antes, talvex_test::SnapshotTables({c.Cab(dd_Presupuestos), c.Lin(dd_Presupuestos)})),
              QString());
    ASSERT_TRUE(c.Ve(dd_Presupuestos, num));
    EXPECT_TRUE(c.Cab(dd_Presupuestos)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    EXPECT_EQ(c.Cab(dd_Presupuestos)->State(), db::dsBrowse);
    for (const QString& o : Lineas(dd_Presupuestos, num, 0, "MANOCOPE"))
        EXPECT_TRUE(o.isEmpty());
}

TEST(EditRules, RightsPerJournalAndMode)
{
    struct Caso {
        TDatosDiario Diario;
        TRecordEditMode Modo;
        int Permiso;
    };
    const Caso casos[] = {
        {dd_Presupuestos, General::rem_Add, 2},  {dd_Presupuestos, General::rem_Edit, 3},
        {dd_Presupuestos, General::rem_Show, 6}, {dd_Pedidos, General::rem_Add, 230},
        {dd_Pedidos, General::rem_Edit, 231},    {dd_Pedidos, General::rem_Show, 234},
        {dd_Albaranes, General::rem_Add, 237},   {dd_Albaranes, General::rem_Edit, 238},
        {dd_Albaranes, General::rem_Show, 241},  {dd_Facturas, General::rem_Add, 0},
        {dd_Facturas, General::rem_Edit, 245},   {dd_Facturas, General::rem_Show, 248},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(R::PermisoModo(k.Diario, k.Modo), k.Permiso) << k.Diario << " " << k.Modo;
        // Only that right: enough for one's own document.
        auto solo = [&](int p) { return p == k.Permiso; };
        EXPECT_EQ(R::PermiteEntrar(k.Diario, k.Modo, false, solo), k.Permiso != 0);
        // Another user's document in edit mode needs the right on others' too.
        EXPECT_EQ(R::PermiteEntrar(k.Diario, k.Modo, true, solo), k.Permiso != 0 && k.Modo != General::rem_Edit);
    }
    EXPECT_EQ(R::PermisoAjeno(dd_Presupuestos), 4);
    EXPECT_EQ(R::PermisoAjeno(dd_Facturas), 246);
    EXPECT_TRUE(R::PermiteEntrar(dd_Albaranes, General::rem_Edit, true, [](int p) { return p == 238 || p == 239; }));
}

TEST(EditRules, ServedDocumentsAskTwiceButInvoicesNever)
{
    const QStringList p = R::PreguntasServido(dd_Albaranes, dedServido);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0], QStringLiteral("No debería modificar un albarán que se ha facturado ya\n¿ Está seguro de hacerlo ?"));
    EXPECT_EQ(p[1], QStringLiteral(
                        "No debería modificar un albarán que se ha facturado ya\n¿ Está realmente seguro de hacerlo ?"));
    EXPECT_TRUE(R::PreguntasServido(dd_Facturas, dedServido).isEmpty());
    EXPECT_TRUE(R::PreguntasServido(dd_Presupuestos, dedPendiente).isEmpty());
    EXPECT_EQ(R::MensajeDuplicado(dd_Facturas), QStringLiteral("Ya existe otro factura con esta numeración"));
}

// The captions that join a journal's word to a fixed text: one blank after
// the mode, and the word with its article after "de".
TEST(EditRules, CaptionsJoinEachJournalsWordWithItsArticle)
{
    const struct {
        TDatosDiario Diario;
        const char* Titulo;
        const char* Del;
    } casos[] = {
        {dd_Presupuestos, "Añadiendo presupuesto", "del presupuesto"},
        {dd_Pedidos, "Añadiendo pedido", "del pedido"},
        {dd_Albaranes, "Añadiendo albarán", "del albarán"},
        {dd_Facturas, "Añadiendo factura", "de la factura"},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(R::Titulo(k.Diario, General::rem_Add), QString::fromUtf8(k.Titulo));
        EXPECT_EQ(R::DelDocumento(k.Diario), QString::fromUtf8(k.Del));
    }
    EXPECT_EQ(R::Titulo(dd_Facturas, General::rem_Show), QStringLiteral("Mostrando factura"));
    EXPECT_EQ(R::Titulo(dd_Pedidos, General::rem_Edit), QStringLiteral("Modificando pedido"));
    EXPECT_EQ(R::DelDocumento(dd_Unknow), QString());
}

TEST(EditRules, WhatThePageShowsAndLetsWrite)
{
    R::TEstadoVista e;
    e.Diario = dd_Presupuestos;
    e.Modo = General::rem_Edit;
    e.ManoQue = dmodEnCabecera;
    e.ManoQSeI = e.ManoQSeE = e.ManoQRec = dmocPorHora;
    e.PtjBenQue = dpbqUnico;
    e.PtjDtoQueC = dpdqcUnicoVisible;
    e.ManoDeta = e.PtjBenDeta = 1;
    // Without right 7: no costs, profit or labour rates; the amounts stay.
    for (const char* n : {"PanelPrincipal_Costes", "EdPtjBenQue", "EdPtjBenUni1", "EdManoCEla", "LabManoCOtr",
                          "Button_PtjBeneficio", "EdTotBen"})
        EXPECT_FALSE(R::Visible(e, QLatin1String(n))) << n;
    for (const char* n : {"EdTotImpCIva", "EdManoCOpe", "EdPtjDtoUni1", "Button_Importes"})
        EXPECT_TRUE(R::Visible(e, QLatin1String(n))) << n;
    e.VerCostes = true;
    for (const char* n : {"PanelPrincipal_Costes", "EdPtjBenQue", "EdPtjBenUni1", "EdManoCEla"})
        EXPECT_TRUE(R::Visible(e, QLatin1String(n))) << n;
    EXPECT_FALSE(R::Visible(e, QStringLiteral("EdPtjBenUni2")));   // one profit percentage
    // Simple labour: the place combo only once labour is in the lines.
    EXPECT_FALSE(R::Visible(e, QStringLiteral("EdManoQue")));
    e.ManoQue = dmodEnLineas;
    EXPECT_TRUE(R::Visible(e, QStringLiteral("EdManoQue")));
    EXPECT_FALSE(R::Visible(e, QStringLiteral("EdManoCOpe")));
    // Writable: the number only while adding and not stored; invoices only
    // the date, observations, place of delivery and notes.
    EXPECT_FALSE(R::Escribible(e, QStringLiteral("EdNumero")));
    EXPECT_TRUE(R::Escribible(e, QStringLiteral("EdCliente")));
    EXPECT_FALSE(R::Escribible(e, QStringLiteral("EdTotImpCIva")));
    e.Fijado = true;
    EXPECT_TRUE(R::Escribible(e, QStringLiteral("EdTotImpCIva")));
    e.Modo = General::rem_Add;
    EXPECT_TRUE(R::Escribible(e, QStringLiteral("EdNumero")));
    e.ClaveGuardada = true;
    EXPECT_FALSE(R::Escribible(e, QStringLiteral("EdNumero")));
    e.Diario = dd_Facturas;
    e.Modo = General::rem_Edit;
    for (const char* n : {"EdFecha", "EdObservac", "EdLugarEnt", "EdNotas"})
        EXPECT_TRUE(R::Escribible(e, QLatin1String(n))) << n;
    for (const char* n : {"EdCliente", "EdFormaPago", "EdPtjDtoUni1", "EdManoCEla", "EdUsuario", "EdPtjIva"})
        EXPECT_FALSE(R::Escribible(e, QLatin1String(n))) << n;
    e.Modo = General::rem_Show;
    EXPECT_FALSE(R::Escribible(e, QStringLiteral("EdFecha")));
    EXPECT_EQ(R::ControlDeCampo(QStringLiteral("MANOCOTR")), QStringLiteral("EdManoCOtr"));
}

} // namespace
