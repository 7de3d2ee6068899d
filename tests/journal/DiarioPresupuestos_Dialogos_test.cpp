// The search and the paid amount dialogs: their refusals and edge cases (the
// walk of the browser drives their main paths).
#include "JournalTestSupport.h"
#include "TestPrint.h"
#include "controls/inputs/MyButton.h"
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CopiarLinea.h"
#include "journal/dialogs/DiarioPresupuestos_Pagar.h"
#include "foundation/general/General_Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolTip>

using namespace talvex;
using namespace talvex::Datos;
using journaltest::Carpeta;

namespace {

class Dialogos : public ::testing::Test {
protected:
    void SetUp() override { DiarioPresupuestos_Buscar::Parametros() = {}; }
    void TearDown() override { DiarioPresupuestos_Buscar::Parametros() = {}; }

    Carpeta c;
    test::DialogScope dialogos;
    QStringList avisos;

    void Guarda(TForm& f) { f.findChild<TMyButton*>(QStringLiteral("Button_Save"))->Click(); }
    double Pagado()
    {
        return c.Cab(dd_Facturas)->FieldByName(QStringLiteral("IMPPAGADO"))->AsFloat();
    }
};

} // namespace

TEST(Busqueda, BothSidesNormalised)
{
    const struct {
        const char* Buscado;
        const char* Campo;
        bool Coincide;
    } casos[] = {{"puerta", "PUERTA de almacén", true},  {"Puerta", "la puerta", true},
                 {"salón", "Ventanas del SALÓN", true},   {"salon", "Ventanas del salón", false},
                 {"puerta", "", false},                   {"puerta", "puert", false}};
    for (const auto& c : casos)
        EXPECT_EQ(DiarioPresupuestos_Buscar::Coincide(General::Str_ToAscii(QString::fromUtf8(c.Buscado)),
                                                      QString::fromUtf8(c.Campo)),
                  c.Coincide)
            << c.Buscado << " / " << c.Campo;
}

// The notes are rich text: "camión" is stored as "cami\'f3n" and every
// stored note holds the words "rtf1", "ansi" and "par".  The search reads
// their plain text, so the word is found and the markup never matches.
TEST_F(Dialogos, NotesAreSearchedInTheirPlainText)
{
    GeneralApollo::TApolloTable2* cab = c.Cab(dd_Presupuestos);
    // Every quote without remarks and notes, then two of them with notes of
    // their own: the first a note without the word, the second with it.
    int primero = 0, segundo = 0;
    for (cab->First(); !cab->Eof(); cab->Next()) {
        cab->Edit();
        for (const char* campo : {"OBSERVAC", "OBSERVAIMP", "NOTAS", "NOTASIMP"})
            cab->FieldByName(QLatin1String(campo))->SetAsString(QString());
        if (!primero || !segundo) {
            const bool conPalabra = primero != 0;
            cab->FieldByName(QLatin1String(conPalabra ? "NOTASIMP" : "NOTAS"))
                ->SetAsString(QLatin1String(conPalabra ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                                                         "\\f0 Llevar en el cami\\'f3n grande.\\par}"
                                                       : "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
                                                         "Sin prisa.\\par}"));
            (conPalabra ? segundo : primero) = cab->RecNo();
        }
        cab->Post();
    }
    ASSERT_TRUE(primero && segundo);
    db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(dd_Presupuestos);
    aux->Refresh();
    aux->SetIndexName(QString());
    const auto busca = [aux](const char* texto, int en) {
        TDiarioPresupuestos_Buscar_Parametros p;
        p.En = en;
        p.Buscar = QString::fromUtf8(texto);
        return DiarioPresupuestos_Buscar::Busca(aux, p, 0, {});
    };
    EXPECT_EQ(busca("camión", 1), segundo);
    EXPECT_EQ(busca("CAMION grande", 1), 0);   // accents count, as in the remarks
    EXPECT_EQ(busca("sin prisa", 1), primero);
    for (const char* marca : {"par", "rtf", "ansi", "fonttbl", "Arial", "f3"})
        EXPECT_EQ(busca(marca, 1), 0) << marca;
    // The notes only with "Observaciones y notas".
    EXPECT_EQ(busca("camión", 0), 0);
}

TEST_F(Dialogos, ObservationsAloneLeaveTheNotesOut)
{
    ASSERT_TRUE(c.Ve(dd_Presupuestos, Demo::kPresupuestoServido));
    dialogos.Then([this](TForm& f) {
        f.findChild<QRadioButton*>(QStringLiteral("EdEn0"))->setChecked(true);
        f.findChild<QLineEdit*>(QStringLiteral("EdBuscar"))->setText(QStringLiteral("terraza"));
        Guarda(f);
    });
    dialogos.Then(journaltest::Responde(&avisos, mrOk));
    EXPECT_FALSE(DiarioPresupuestos_Buscar::Abrir(dd_Presupuestos));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("No encontrado")});
    // The browser's document stays where it was.
    EXPECT_EQ(c.Campo(dd_Presupuestos, "NUMERO"), Demo::kPresupuestoServido);
    EXPECT_EQ(DiarioPresupuestos_Buscar::Parametros().Buscar, QStringLiteral("terraza"));
}

TEST_F(Dialogos, AnEmptyTextCannotBeConfirmed)
{
    dialogos.Then([this](TForm& f) {
        auto* buscar = f.findChild<QLineEdit*>(QStringLiteral("EdBuscar"));
        f.findChild<QRadioButton*>(QStringLiteral("EdEn1"))->setChecked(true);
        buscar->setText(QStringLiteral("   "));
        Guarda(f);
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(buscar->hasFocus());
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_Buscar::Abrir(dd_Pedidos));
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_EQ(DiarioPresupuestos_Buscar::Parametros(), TDiarioPresupuestos_Buscar_Parametros{});
}

TEST_F(Dialogos, InvoicesAreNotSearchedNorQuotesPaid)
{
    EXPECT_FALSE(DiarioPresupuestos_Buscar::Abrir(dd_Facturas));
    for (TDatosDiario d : {dd_Presupuestos, dd_Pedidos, dd_Albaranes})
        EXPECT_FALSE(DiarioPresupuestos_Pagar::Abrir(d));
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty());
}

TEST_F(Dialogos, PaidAmountLimits)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    // Refused: negative, above 9.999.999,999; accepted: blank (stores 0).
    dialogos.Then([this](TForm& f) {
        auto* pagado = f.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
        for (const char* malo : {"-1", "10.000.000", "abc"}) {
            pagado->setText(QLatin1String(malo));
            Guarda(f);
            EXPECT_EQ(f.ModalResult(), mrNone) << malo;
            EXPECT_TRUE(pagado->hasFocus());
        }
        pagado->clear();
        Guarda(f);
    });
    EXPECT_TRUE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_EQ(Pagado(), 0);

    // Above the total is accepted; nothing is shown pending.
    dialogos.Then([this](TForm& f) {
        auto* pagado = f.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
        pagado->setText(QStringLiteral("9.999.999,999"));
        emit pagado->editingFinished();
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text(), QStringLiteral("0,00"));
        Guarda(f);
    });
    EXPECT_TRUE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_DOUBLE_EQ(Pagado(), 9999999.999);

    // Exit stores nothing.
    dialogos.Then([](TForm& f) {
        f.findChild<QLineEdit*>(QStringLiteral("EdPagado"))->setText(QStringLiteral("5"));
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_DOUBLE_EQ(Pagado(), 9999999.999);
}

// A paid amount that is no amount, or out of range, keeps the dialog open
// on it and says why beside it; blanks and dots as thousands separators are
// read as before.
TEST_F(Dialogos, ARefusedPaidAmountSaysWhy)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    const struct {
        const char* Texto;
        const char* Motivo;   // nullptr: accepted
    } casos[] = {
        {"abc", "«Pagado»: escriba un importe («abc» no lo es)."},
        {"12a", "«Pagado»: escriba un importe («12a» no lo es)."},
        {"1,2,3", "«Pagado»: escriba un importe («1,2,3» no lo es)."},
        {"1e400", "«Pagado»: escriba un importe («1e400» no lo es)."},
        {"-1", "«Pagado» tiene que estar entre 0 y 9.999.999,999."},
        {"10.000.000", "«Pagado» tiene que estar entre 0 y 9.999.999,999."},
        {"1 234,5", nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        QString motivo;
        int resultado = mrNone;
        bool foco = false;
        dialogos.Then([&](TForm& f) {
            auto* pagado = f.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
            pagado->setText(QString::fromUtf8(caso.Texto));
            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            Guarda(f);
            resultado = f.ModalResult();
            foco = pagado->hasFocus();
            motivo = QToolTip::isVisible() ? QToolTip::text() : QString();
            if (resultado == mrNone)
                f.SetModalResult(mrCancel);
        });
        const bool guardado = DiarioPresupuestos_Pagar::Abrir(dd_Facturas);
        if (caso.Motivo) {
            EXPECT_FALSE(guardado);
            EXPECT_EQ(resultado, mrNone);
            EXPECT_TRUE(foco);
            EXPECT_EQ(motivo, QString::fromUtf8(caso.Motivo));
        } else {
            EXPECT_TRUE(guardado);
            EXPECT_DOUBLE_EQ(Pagado(), 1234.5);
        }
    }
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}

// An invoice whose total was stored before totals were in cents (306,368 x
// 1,10 = 337,0048, kept as 337,005) owes that total in cents, 337,01, as the
// browser's column says and the dialog shows it; paid 337,01 nothing is left.
TEST_F(Dialogos, PendingIsTheTotalInCents)
{
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    auto* t = c.Cab(dd_Facturas);
    t->Edit();
    t->FieldByName(QStringLiteral("TOTIMPCIVA"))->SetAsFloat(337.005);
    t->FieldByName(QStringLiteral("IMPPAGADO"))->SetAsFloat(0);
    t->Post();
    QString antes, despues, total;
    dialogos.Then([&](TForm& f) {
        total = f.findChild<QLineEdit*>(QStringLiteral("EdImporte"))->text();
        antes = f.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text();
        auto* pagado = f.findChild<QLineEdit*>(QStringLiteral("EdPagado"));
        pagado->setText(QStringLiteral("337,01"));
        emit pagado->editingFinished();
        despues = f.findChild<QLabel*>(QStringLiteral("PanPendiente"))->text();
        Guarda(f);
    });
    EXPECT_TRUE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_EQ(total, QStringLiteral("337,01"));
    EXPECT_EQ(antes, QStringLiteral("337,01"));
    EXPECT_EQ(despues, QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(Pagado(), 337.01);
}

// A paid amount shows cents, or its third decimal when it was typed with one
// (rounded, Save would write it back changed, or refuse 9.999.999,999).
TEST(PagarReglas, ThePaidAmountKeepsATypedThirdDecimal)
{
    const struct {
        double Pagado;
        int Decimales;
    } casos[] = {{0, 2}, {1000, 2}, {337.01, 2}, {9999999.999, 3}, {0.005, 3}, {-12.5, 2}};
    for (const auto& k : casos)
        EXPECT_EQ(DiarioPresupuestos_Pagar::DecimalesPagado(k.Pagado), k.Decimales) << k.Pagado;
}

TEST_F(Dialogos, AnotherUsersInvoiceNeedsItsRight)
{
    Carpeta::Entra(QStringLiteral("ANA"), journaltest::PermisosSinAjenos());
    ASSERT_TRUE(c.Ve(dd_Facturas, Demo::kFacturaPagada));
    EXPECT_FALSE(DiarioPresupuestos_Pagar::Abrir(dd_Facturas));
    EXPECT_EQ(dialogos.Reporter->messages, QStringList{QStringLiteral("No tiene permiso para la operación.")});
    EXPECT_EQ(dialogos.Runner->Runs, 0);
    EXPECT_EQ(Pagado(), 1000);
}

// The copy-line dialog after line 9999 proposes the highest free number
// below it (it proposed 10000, which the box of four characters cut to 1000,
// and the line was copied as line 1000 in silence); a number past 9999 is
// refused saying why, a number in use saying so; a free one is taken.  With
// 9998 taken too the proposal goes down to 9997.
TEST_F(Dialogos, CopyLineRefusesANumberThatDoesNotFitAndSaysWhy)
{
    const TDatosDiario d = dd_Pedidos;
    ASSERT_TRUE(c.Ve(d, Demo::kPedidoPendiente));
    auto* lin = c.Lin(d);
    const QString num = QStringLiteral("NUM");
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, num, Global::Diario_ClaveLinea(Demo::kPedidoPendiente, 0, 1, d)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(9999);
    lin->Post();
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, num, Global::Diario_ClaveLinea(Demo::kPedidoPendiente, 0, 9999, d)));
    QString propuesta, grande, usada, tecleado, cortado;
    int resultadoGrande = -1, resultadoUsada = -1, resultadoCortado = -1;
    dialogos.Then([&](TForm& f) {
        auto* a = f.findChild<QLineEdit*>(QStringLiteral("EdALinea"));
        propuesta = a->text();
        a->setText(QStringLiteral("-1"));
        grande = test::SaidWhy(&f, [&] { Guarda(f); });
        resultadoGrande = f.ModalResult();
        a->setText(QStringLiteral("9999"));
        usada = test::SaidWhy(&f, [&] { Guarda(f); });
        resultadoUsada = f.ModalResult();
        // Typed whole, a grouped number past the range is refused with it
        // ("10.000" was cut to "10.0" and read as 100).
        a->clear();
        a->setFocus();
        QTest::keyClicks(a, "10.000");
        tecleado = a->text();
        cortado = test::SaidWhy(&f, [&] { Guarda(f); });
        resultadoCortado = f.ModalResult();
        a->setText(QStringLiteral("5"));
        Guarda(f);
    });
    EXPECT_TRUE(DiarioPresupuestos_Edit_CopiarLinea::Abrir(d));
    EXPECT_EQ(propuesta, QStringLiteral("9998"));
    EXPECT_EQ(resultadoGrande, mrNone);
    EXPECT_EQ(grande, QString::fromUtf8("«A linea» tiene que estar entre 0 y 9.999."));
    EXPECT_EQ(resultadoUsada, mrNone);
    EXPECT_EQ(usada, QString::fromUtf8("«A linea»: ya existe una línea con este número"));
    EXPECT_EQ(tecleado, QStringLiteral("10.000"));
    EXPECT_EQ(resultadoCortado, mrNone);
    EXPECT_EQ(cortado, QString::fromUtf8("«A linea» tiene que estar entre 0 y 9.999."));
    EXPECT_EQ(c.Servido(d, Demo::kPedidoPendiente, 0, 100), -99999);    // no line 100
    EXPECT_EQ(c.Servido(d, Demo::kPedidoPendiente, 0, 1000), -99999);   // no line 1000
    EXPECT_NE(c.Servido(d, Demo::kPedidoPendiente, 0, 5), -99999);
    ASSERT_TRUE(GeneralApollo::Apollo_Busca(lin, num, Global::Diario_ClaveLinea(Demo::kPedidoPendiente, 0, 5, d)));
    lin->Edit();
    lin->FieldByName(QStringLiteral("LINEA"))->SetAsInteger(9998);
    lin->Post();
    EXPECT_EQ(DiarioPresupuestos_Edit_CopiarLinea::LineaPropuesta(d, Demo::kPedidoPendiente, 0), 9997);
    EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join('\n').toStdString();
}
