// Payment terms and VAT types edited in the grid on the demo folder: a row
// added and chosen at once in select mode, the payment-term code trimmed.
#include "../masters_common/MastersTestSupport.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Maestros.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/MastersBusiness.h"
#include "TestPrint.h"
#include "TestRegistroRetenido.h"
#include "foundation/tablas/GeneralTable_Turno.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct Rejilla : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Rejilla() { MastersBusiness::Instala(); }
    TData& data() { return *c.data; }

    // Types into the grid's open editor and leaves the cell with Tab.
    static void Teclea(const QString& texto)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << texto.toStdString();
        editor->selectAll();
        masterstest::Teclea(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Ins, the cells typed in order, Enter posts (a new row opens at once),
    // Esc drops that one, Enter on the posted row chooses it.
    void AnadeYElige(const QStringList& celdas, int* estadoTrasPost)
    {
        d.Then([celdas, estadoTrasPost](TForm& f) {
            TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
            QTest::keyClick(g, Qt::Key_Insert);
            QApplication::processEvents();
            for (const QString& c : celdas)
                Teclea(c);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            *estadoTrasPost = int(g->State());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            QTest::keyClick(g, Qt::Key_Return);
            QApplication::processEvents();
        });
    }
};

} // namespace

TEST_F(Rejilla, InSelectModeANewPaymentTermIsAddedAndChosenAtOnce)
{
    int estado = -1;
    // The code typed with a leading blank is kept trimmed; Tab past the name,
    // the last column, stays on the new row.
    AnadeYElige({QStringLiteral(" P60"), QStringLiteral("Pagare a 60 dias")}, &estado);
    ASSERT_TRUE(Fichero_FormasPago::Abrir(General::tem_SelectOne));
    EXPECT_EQ(estado, int(mdgs_Inserting));
    // The table is left on the new row: the caller reads its code.
    EXPECT_EQ(Campo(data().Formaspa, "CODIGO"), QStringLiteral("P60"));
    EXPECT_EQ(Campo(data().Formaspa, "NOMBRE"), QStringLiteral("Pagare a 60 dias"));
    EXPECT_EQ(Campo(data().Formaspa, "USUARIO"), QStringLiteral("SUPER"));
    EXPECT_TRUE(Busca(data().Formaspa, QStringLiteral("P60"), 4));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

TEST_F(Rejilla, InSelectModeANewVatTypeIsAddedAtZeroAndChosenAtOnce)
{
    int estado = -1;
    AnadeYElige({QStringLiteral("S5"), QStringLiteral("Superreducido"), QStringLiteral("5,5")}, &estado);
    ASSERT_TRUE(Fichero_TiposIva::Abrir(General::tem_SelectOne));
    EXPECT_EQ(estado, int(mdgs_Inserting));
    EXPECT_EQ(Campo(data().Ivas, "CODIGO"), QStringLiteral("S5"));
    EXPECT_DOUBLE_EQ(data().Ivas.FieldByName(QStringLiteral("IVA"))->AsFloat(), 5.5);
    // The percentages not typed start at 0.
    EXPECT_DOUBLE_EQ(data().Ivas.FieldByName(QStringLiteral("REC"))->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(data().Ivas.FieldByName(QStringLiteral("RET"))->AsFloat(), 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// A code typed in small letters in the grid is stored in capitals, the form
// the customers' and suppliers' boxes seek it in: each is found as typed
// there.
TEST_F(Rejilla, ACodeTypedInSmallLettersIsStoredInCapitals)
{
    int estado = -1;
    AnadeYElige({QStringLiteral(" p90"), QStringLiteral("Pagare a 90 dias")}, &estado);
    ASSERT_TRUE(Fichero_FormasPago::Abrir(General::tem_SelectOne));
    EXPECT_EQ(Campo(data().Formaspa, "CODIGO"), QStringLiteral("P90"));
    EXPECT_TRUE(Busca(data().Formaspa, QStringLiteral("P90"), 4));
    AnadeYElige({QStringLiteral("s4"), QStringLiteral("Superreducido"), QStringLiteral("4")}, &estado);
    ASSERT_TRUE(Fichero_TiposIva::Abrir(General::tem_SelectOne));
    EXPECT_EQ(Campo(data().Ivas, "CODIGO"), QStringLiteral("S4"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

TEST_F(Rejilla, APaymentTermCodeTypedWithABlankIsStillADuplicate)
{
    // " R30" is "R30", which the demo has: refused, nothing written.
    const QStringList antes = Volcado(data().Formaspa);
    bool enEdicion = false;
    int columna = -1;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        QTest::keyClick(g, Qt::Key_Insert);
        QApplication::processEvents();
        Teclea(QLatin1Char(' ') + Demo::kFormaPago30);
        // The editor stays on the code.
        enEdicion = g->Editing();
        columna = g->currentIndex().column();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_FormasPago::Abrir(General::tem_Edit));
    EXPECT_TRUE(enEdicion);
    EXPECT_EQ(columna, 0);
    EXPECT_EQ(d.Reporter->messages, QStringList{"Ya existe otra forma de pago con este código"})
        << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(Volcado(data().Formaspa), antes);
}

TEST_F(Rejilla, AClickOnAnotherRowWhileANewRowIsEditedStaysOnTheNewRow)
{
    // Ins, the code typed, then a click on the first row's name: the new row
    // keeps its edit and the click's column opens on it; the other rows are
    // left as they were and the new one posts whole.
    const QStringList antes = Volcado(data().Formaspa);
    int estado = -1, fila = -1, filaNueva = -1, columna = -1;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        QTest::keyClick(g, Qt::Key_Insert);
        QApplication::processEvents();
        filaNueva = g->currentIndex().row();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("P90"));
        const int otra = filaNueva == 0 ? 1 : 0;
        const QRect celda = g->visualRect(g->model()->index(otra, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QApplication::processEvents();
        estado = int(g->State());
        fila = g->currentIndex().row();
        columna = g->currentIndex().column();
        auto* nombre = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(nombre, nullptr);
        QTest::keyClicks(nombre, QStringLiteral("Pagare a 90 dias"));
        QTest::keyClick(nombre, Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_FormasPago::Abrir(General::tem_Edit));
    EXPECT_EQ(estado, int(mdgs_Inserting));
    EXPECT_EQ(fila, filaNueva);
    EXPECT_EQ(columna, 1);
    ASSERT_TRUE(Busca(data().Formaspa, QStringLiteral("P90"), 4));
    EXPECT_EQ(Campo(data().Formaspa, "NOMBRE"), QStringLiteral("Pagare a 90 dias"));
    const QStringList despues = Volcado(data().Formaspa);
    EXPECT_EQ(despues.size(), antes.size() + 1);
    for (const QString& r : antes)
        EXPECT_TRUE(despues.contains(r)) << r.toStdString();
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// The VAT type the grid stands on is held by another workstation (a process
// of its own); "Modificar" waits for it through the retry box (the other
// lets it go at the first question) and the row is edited and stored.
// Before, the edit failed at once with «…IVAS.DBF: el registro N está
// bloqueado por otro usuario».
TEST_F(Rejilla, ARowHeldElsewhereIsWaitedForWhenItsEditStarts)
{
    QString codigo;
    QStringList textos;
    int estado = -1;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        codigo = Campo(data().Ivas, "CODIGO");
        talvex_test::RegistroRetenido otro(c.dir.path(), QStringLiteral("Ivas"), QStringLiteral("COD"),
                                           General::Str_PadRight(codigo, 4));
        ASSERT_TRUE(otro.Retenido());
        auto reintento = std::make_shared<talvex_test::ReintentoQueSuelta>(&otro);
        {
            talvex_test::PreguntaReintento pregunta(reintento);
            g->ButtonClicked(mdgb_Edit);
            QApplication::processEvents();
        }
        textos = reintento->Textos;
        estado = int(g->State());
        if (g->State() == mdgs_Editing) {
            g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 1));
            g->edit(g->currentIndex());
            QApplication::processEvents();
            Teclea(QStringLiteral("Cambiado tras esperar"));
            g->ButtonClicked(mdgb_EditOk);
            QApplication::processEvents();
        }
        QTest::keyClick(g, Qt::Key_Escape);
    });
    Fichero_TiposIva::Abrir(General::tem_Edit);
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(textos, QStringList{QStringLiteral("Registro bloqueado en \"Tipos de IVA\" (\"%1\")").arg(codigo)});
    EXPECT_EQ(estado, int(mdgs_Editing));
    EXPECT_TRUE(Busca(data().Ivas, codigo, 4));
    EXPECT_EQ(Campo(data().Ivas, "NOMBRE"), QStringLiteral("Cambiado tras esperar"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// Another workstation is storing a new payment term (it holds the table's
// turn) when a row added in the grid is posted: the post waits for it
// through the retry box "Numeración ocupada" and stores the row once the
// other lets go. Before, the row's code was checked and stored outside the
// turn, so two workstations adding one code at once both stored it.
TEST_F(Rejilla, ANewRowIsStoredUnderTheTableTurn)
{
    const QString carpeta = c.dir.path();
    talvex_test::ChildProcess otro([carpeta](const talvex_test::ChildProcess::Channel& ch) {
        TData datos(carpeta);
        GeneralApollo::TApolloTable2* t = datos.Tabla(QStringLiteral("Formaspa"));
        if (!t)
            return 5;
        t->Abre();
        {
            GeneralTable::TTurnoClaves turno(t, QStringLiteral("Formas de pago"));
            ch.send('t');
            ch.receive();
        }
        ch.send('l');
        return 0;
    });
    ASSERT_EQ(otro.receive(), 't');
    const int espera = GeneralTable::Turno_SetEsperaCallada(100);
    class Suelta : public UiHooks::RetryAsker {
    public:
        explicit Suelta(talvex_test::ChildProcess* o) : FOtro(o) {}
        void Retry(const QString& c, const QString&, int) override { Titulos << c; }
        bool RetryCancel(const QString& c, const QString&, int) override
        {
            Titulos << c;
            if (!FSuelto) {
                FSuelto = true;
                FOtro->send('g');
                return FOtro->receive() == 'l';
            }
            return false;
        }
        QStringList Titulos;
        bool FSuelto = false;

    private:
        talvex_test::ChildProcess* FOtro;
    };
    auto suelta = std::make_shared<Suelta>(&otro);
    int estado = -1;
    {
        talvex_test::PreguntaReintento pregunta(suelta);
        AnadeYElige({QStringLiteral("P90"), QStringLiteral("Pagaré a 90 días, €")}, &estado);
        EXPECT_TRUE(Fichero_FormasPago::Abrir(General::tem_SelectOne));
    }
    GeneralTable::Turno_SetEsperaCallada(espera);
    if (!suelta->FSuelto) {
        otro.send('g');
        otro.receive();
    }
    EXPECT_EQ(otro.wait(), 0);
    EXPECT_EQ(suelta->Titulos, QStringList{GeneralTable::Turno_TituloEspera()});
    EXPECT_EQ(estado, int(mdgs_Inserting));
    ASSERT_TRUE(Busca(data().Formaspa, QStringLiteral("P90"), 4));
    EXPECT_EQ(Campo(data().Formaspa, "NOMBRE"), QStringLiteral("Pagaré a 90 días, €"));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// The cell's editor takes what its column holds: "G21dup" typed into the
// 4-character code of a VAT type is "G21D" as it is typed (codes are kept
// in capitals), and the row is stored as the cell shows it, nothing naming
// the column; before, the editor took the whole text and the save refused
// it naming «CODIGO», and then showed "G21d" where "G21D" was stored.
TEST_F(Rejilla, AVatCodeLongerThanItsColumnIsCutAsItIsTyped)
{
    QString enCelda;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        QTest::keyClick(g, Qt::Key_Insert);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        masterstest::Teclea(editor, QStringLiteral("G21dup"));
        enCelda = editor->text();
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        Teclea(QStringLiteral("General duplicado"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    Fichero_TiposIva::Abrir(General::tem_Edit);
    EXPECT_EQ(enCelda, QStringLiteral("G21D"));
    EXPECT_TRUE(Busca(data().Ivas, QStringLiteral("G21D"), 4));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}
