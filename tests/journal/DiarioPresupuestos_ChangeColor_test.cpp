// The change of finish (F6 of the browser) on the example folder: a quote of
// one PR60 window in white given black profiles, the served-document
// questions, the required profile finish and the rights.
#include "JournalTestSupport.h"
#include "TestPrint.h"
#include "foundation/general/UiHooks.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_CambiarAcabados.h"
#include "foundation/general/General_Text.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "journal/browser/DiarioPresupuestos.h"
#include "journal/dialogs/DiarioPresupuestos_ChangeColor.h"
#include "store/Global_Lookups.h"
#include "structure/Estructura.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;
namespace DP = talvex::DiarioPresupuestos;

namespace {

const QString kVentana = QStringLiteral("2026/00050");

QLineEdit* edicion(TForm& f, const char* nombre)
{
    return f.findChild<QLineEdit*>(QLatin1String(nombre));
}

void ok(TForm& f)
{
    f.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click();
}

class CambioAcabado : public ::testing::Test {
protected:
    void SetUp() override
    {
        Datos_Perfil::Inicia();
        DatosTablasJunquillos->Load();
        c.data->Configur.First();
        DatosDistanciasVidrios_Lee(c.data->Configur.FieldByName(QStringLiteral("DISTVIDPAN")));
    }
    void TearDown() override
    {
        Global::SetAbrirFichero(Global::fm_Acabados, {});
        Datos_Perfil::Termina();
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
    }

    // Quote kVentana: one PR60 one-leaf window 1200 x 1200 in white,
    // calculated.
    void Ventana()
    {
        TDatos_DiarioCabecera h;
        h.FNumero = kVentana;
        h.FCliente = Demo::kClienteParticular;
        h.FEstado = dedPendiente;
        h.FUsuario = QStringLiteral("SUPER");
        c.Cab(dd_Presupuestos)->Append();
        h.Save(c.Cab(dd_Presupuestos), dd_Presupuestos, true);
        c.Cab(dd_Presupuestos)->Post();
        TDatos_DiarioLinea l;
        l.FNumero = kVentana;
        l.FLinea = 1;
        l.FTipo = dtlNormal;
        l.FCantidad = 1;
        l.FAcab[laPer] = Demo::kAcabadoBlanco;
        l.FAcab[laAcc] = Demo::kAcabadoBlanco;
        const Demo::TEstructuraDemo& t = Demo::EstructurasDemo()[0];
        t.Dibuja(l.Estructura());
        l.Estructura().SetAnchoAltoSep(1200, 1200, 0);
        l.FSerie = t.Serie;
        c.Lin(dd_Presupuestos)->Append();
        l.Save(c.Lin(dd_Presupuestos), dd_Presupuestos, true);
        c.Lin(dd_Presupuestos)->Post();
        ASSERT_TRUE(c.Ve(dd_Presupuestos, kVentana));
        TEstructuraAcabadosDef blanco;
        blanco.AcabadoPer = blanco.AcabadoAcc = Demo::kAcabadoBlanco;
        DP::CambiarAcabados(dd_Presupuestos, blanco);
    }
    std::unique_ptr<TDatos_DiarioLinea> Linea()
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(dd_Presupuestos);
        t->Refresh();
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kVentana, 0, 1, dd_Presupuestos)));
        auto l = std::make_unique<TDatos_DiarioLinea>();
        l->Load(t, dd_Presupuestos, true, false, false, false);
        return l;
    }
    bool OkCalc(const QString& numero)
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(dd_Presupuestos);
        t->Refresh();
        EXPECT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                Global::Diario_ClaveCabecera(numero, 0, dd_Presupuestos)));
        return t->FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
    }

    Carpeta c;
    test::DialogScope dialogos;
    QStringList preguntas;
};

} // namespace

// Black's price factor in the demo catalogue is 1,15 over white: the
// window's profile cost follows it (the same bars, each metre 15 % dearer,
// prices rounded to cents); its accessories stay white.
TEST_F(CambioAcabado, WindowProfilesToBlack)
{
    Ventana();
    const auto antes = Linea();
    ASSERT_GT(antes->FTotCosCat[Documento::catPer], 0);
    dialogos.Then([&](TForm& f) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, kVentana));
        QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_F6);
        QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_Escape);
    });
    dialogos.Then([](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificación de acabados del presupuesto"));
        QLineEdit* perfiles = edicion(f, "EdAcabadoPerfiles");
        EXPECT_EQ(perfiles->text(), Demo::kAcabadoBlanco);
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanAcabadoPerfiles"))->text(),
                  QStringLiteral("Lacado blanco"));
        EXPECT_EQ(edicion(f, "EdAcabadoAccesorios")->text(), Demo::kAcabadoBlanco);
        EXPECT_EQ(edicion(f, "EdAcabadoPaneles")->text(), QString());
        perfiles->setText(Demo::kAcabadoNegro);
        ok(f);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
    const auto despues = Linea();
    EXPECT_EQ(despues->FAcab[laPer], Demo::kAcabadoNegro);
    EXPECT_EQ(despues->FAcab[laAcc], Demo::kAcabadoBlanco);
    EXPECT_NEAR(despues->FTotCosCat[Documento::catPer] / antes->FTotCosCat[Documento::catPer], 1.15, 0.005);
    EXPECT_DOUBLE_EQ(despues->FTotCosCat[Documento::catAcc], antes->FTotCosCat[Documento::catAcc]);
    EXPECT_TRUE(OkCalc(kVentana));
}

// Answering no to the second question leaves the served quote untouched.
TEST_F(CambioAcabado, ServedQuoteAsksTwice)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    dialogos.Then(journaltest::Responde(&preguntas, mrOk));
    dialogos.Then(journaltest::Responde(&preguntas, mrCancel));
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
    const QString aviso = QStringLiteral("No debería modificar un presupuesto que se ha pedido ya.\n");
    EXPECT_EQ(preguntas, (QStringList{aviso + QStringLiteral("¿ Está seguro de hacerlo ?"),
                                      aviso + QStringLiteral("¿ Está realmente seguro de hacerlo ?")}));
    EXPECT_EQ(dialogos.Runner->Runs, 2);
    EXPECT_TRUE(OkCalc(Demo::kPresupuestoServido));
}

// The dialog opens with the finish of the quote's lines (the demo quote's
// are white); emptied, the profile finish is asked for through the finishes
// browse form; cancelled, the focus stays; chosen, its code and name are
// shown.
TEST_F(CambioAcabado, ProfileFinishIsRequired)
{
    int elecciones = 0;
    bool elige = false;
    Global::SetAbrirFichero(Global::fm_Acabados, [&](General::TTableEditMode) {
        ++elecciones;
        if (elige)
            GeneralApollo::Apollo_Busca(&c.data->Acabados, QStringLiteral("COD"),
                                        General::Str_PadRight(Demo::kAcabadoPlata, 4));
        return elige;
    });
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    dialogos.Then([&](TForm& f) {
        QLineEdit* perfiles = edicion(f, "EdAcabadoPerfiles");
        EXPECT_EQ(perfiles->text(), Demo::kAcabadoBlanco);
        perfiles->clear();
        ok(f);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(perfiles->hasFocus());
        EXPECT_EQ(elecciones, 1);
        // An unknown code opens it too.
        perfiles->setText(QStringLiteral("XX"));
        elige = true;
        static_cast<TDiarioPresupuestos_ChangeColor_Form&>(f).EdAcabado_OnExit(0);
        EXPECT_EQ(elecciones, 2);
        EXPECT_EQ(perfiles->text(), Demo::kAcabadoPlata);
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanAcabadoPerfiles"))->text(),
                  QStringLiteral("Anodizado plata"));
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
}

// A finish typed in small letters is the stored one: taken in capitals, the
// browse not opened.
TEST_F(CambioAcabado, AFinishTypedInSmallLettersIsTheStoredOne)
{
    int elecciones = 0;
    Global::SetAbrirFichero(Global::fm_Acabados, [&](General::TTableEditMode) { return ++elecciones, false; });
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    QString texto, nombre;
    dialogos.Then([&](TForm& f) {
        QLineEdit* perfiles = edicion(f, "EdAcabadoPerfiles");
        perfiles->setText(Demo::kAcabadoPlata.toLower());
        static_cast<TDiarioPresupuestos_ChangeColor_Form&>(f).EdAcabado_OnExit(0);
        texto = perfiles->text();
        nombre = f.findChild<QLabel*>(QStringLiteral("PanAcabadoPerfiles"))->text();
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
    EXPECT_EQ(elecciones, 0);
    EXPECT_EQ(texto, Demo::kAcabadoPlata);
    EXPECT_EQ(nombre, QStringLiteral("Anodizado plata"));
}

TEST_F(CambioAcabado, RightsAndJournals)
{
    // Another user's quote without the right on others' documents.
    Carpeta::Entra(QStringLiteral("ANA"), journaltest::PermisosSinAjenos());
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoPendiente));
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
    // Invoices, and a header being edited: nothing at all.
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Facturas));
    ASSERT_TRUE(c.Ve(dd_Pedidos, Demo::kPedidoServido));
    c.Cab(dd_Pedidos)->Edit();
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Pedidos));
    c.Cab(dd_Pedidos)->Cancel();
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(dialogos.Reporter->messages.size(), 1);
}

// The sub-finish boxes take what the lines' fields hold (10 characters): a
// first line with "BRILLANTE" shows it whole and writes it back whole.
TEST_F(CambioAcabado, ASubFinishIsShownAndKeptWhole)
{
    Ventana();
    {
        GeneralApollo::TApolloTable2* lin = c.Lin(dd_Presupuestos);
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"),
                                                Global::Diario_ClaveLinea(kVentana, 0, 1, dd_Presupuestos)));
        lin->Edit();
        lin->FieldByName(QStringLiteral("SUBACAPER"))->SetAsString(QStringLiteral("BRILLANTE"));
        lin->Post();
    }
    QString mostrado;
    int largo = 0;
    dialogos.Then([&](TForm& f) {
        ASSERT_TRUE(c.Ve(dd_Presupuestos, kVentana));
        QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_F6);
        QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_Escape);
    });
    dialogos.Then([&](TForm& f) {
        QLineEdit* sub = edicion(f, "EdSubacabadoPerfiles");
        mostrado = sub->text();
        largo = sub->maxLength();
        ok(f);
    });
    DiarioPresupuestos::Abrir(dd_Presupuestos, QString());
    EXPECT_EQ(mostrado, QStringLiteral("BRILLANTE"));
    EXPECT_EQ(largo, 10);
    EXPECT_EQ(Linea()->FSubAca[laPer], QStringLiteral("BRILLANTE"));
}

// A sub-finish with a character the lines' one-byte texts cannot hold is
// refused in its box, which keeps the focus; "€" and accents are stored.
// Before, OK recalculated until the first line refused the text, and the
// quote was left not calculated, without its bars and offers, with a message
// naming the column SUBACAPER.
TEST_F(CambioAcabado, ASubFinishTheLinesCannotHoldIsRefusedInItsBox)
{
    Ventana();
    ASSERT_TRUE(c.Ve(dd_Presupuestos, kVentana));
    QString porque;
    bool abierto = false, foco = false;
    dialogos.Then([&](TForm& f) {
        QLineEdit* sub = edicion(f, "EdSubacabadoAccesorios");
        sub->setText(QString::fromUtf8("MATEΩ"));
        porque = test::SaidWhy(&f, [&] { ok(f); });
        abierto = f.ModalResult() == mrNone;
        foco = sub->hasFocus();
        if (abierto) {
            sub->setText(QString::fromUtf8("MATÉ €"));
            ok(f);
        }
    });
    EXPECT_TRUE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(foco);
    EXPECT_TRUE(porque.contains(QString::fromUtf8("Ω"))) << porque.toStdString();
    EXPECT_FALSE(porque.contains(QStringLiteral("SUBACA"))) << porque.toStdString();
    // The box named as the user sees it: under "Subacabado", in its row.
    EXPECT_TRUE(porque.contains(QString::fromUtf8("«Subacabado (Ac. accesorios)»"))) << porque.toStdString();
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
    EXPECT_EQ(Linea()->FSubAca[laAcc], QString::fromUtf8("MATÉ €"));
    EXPECT_TRUE(OkCalc(kVentana));
}

// An order and a delivery note take the new finish on their lines and stay
// calculated; a quote whose header another workstation holds waits in the
// retry box, which names it, and given up is left as it was.
TEST_F(CambioAcabado, OrdersDeliveryNotesAndAHeaderHeldElsewhere)
{
    const struct {
        TDatosDiario Diario;
        QString Numero;
    } casos[] = {{dd_Pedidos, Demo::kPedidoPendiente}, {dd_Albaranes, Demo::kAlbaranPendiente}};
    for (const auto& k : casos) {
        SCOPED_TRACE(int(k.Diario));
        ASSERT_TRUE(c.Ve(k.Diario, k.Numero));
        QString titulo;
        dialogos.Then([&](TForm& f) {
            titulo = f.windowTitle();
            edicion(f, "EdAcabadoPerfiles")->setText(Demo::kAcabadoNegro);
            ok(f);
        });
        EXPECT_TRUE(DiarioPresupuestos_ChangeColor::Abrir(k.Diario));
        EXPECT_TRUE(titulo.startsWith(QStringLiteral("Modificación de acabados del"))) << titulo.toStdString();
        ASSERT_TRUE(c.Ve(k.Diario, k.Numero));
        EXPECT_EQ(DP::Acabados_PrimeraLinea(k.Diario).AcabadoPer, Demo::kAcabadoNegro);
        EXPECT_TRUE(c.Cab(k.Diario)->FieldByName(QStringLiteral("OKCALC"))->AsBoolean());
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();

    class Cancela : public UiHooks::RetryAsker {
    public:
        void Retry(const QString&, const QString& m, int) override { Textos << m; }
        bool RetryCancel(const QString&, const QString& m, int) override
        {
            Textos << m;
            return false;
        }
        QStringList Textos;
    };
    Ventana();
    auto cancela = std::make_shared<Cancela>();
    const auto anterior = UiHooks::SetRetryAsker(cancela);
    TData otro(c.dir.path());
    otro.Presupue.Abre();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(&otro.Presupue, QStringLiteral("NUM"),
                                            Global::Diario_ClaveCabecera(kVentana, 0, dd_Presupuestos)));
    otro.Presupue.Edit();
    ASSERT_TRUE(c.Ve(dd_Presupuestos, kVentana));
    dialogos.Then([&](TForm& f) {
        edicion(f, "EdAcabadoPerfiles")->setText(Demo::kAcabadoNegro);
        ok(f);
    });
    EXPECT_FALSE(DiarioPresupuestos_ChangeColor::Abrir(dd_Presupuestos));
    UiHooks::SetRetryAsker(anterior);
    otro.Presupue.Cancel();
    otro.CierraTodas();
    EXPECT_EQ(cancela->Textos.value(0), QStringLiteral("Registro bloqueado en \"Presupuestos\" (\"2026/00050\")"))
        << cancela->Textos.join(u'|').toStdString();
    EXPECT_EQ(Linea()->FAcab[laPer], Demo::kAcabadoBlanco);
    EXPECT_TRUE(OkCalc(kVentana));
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'|').toStdString();
}
