// Glass II on the demo folder, walked as a new user would: a bulk change of
// the base cost by a percentage over a range of glasses (a missing code
// refused in the filter, a write failure at the third glass changing
// nothing, the next run adding 5 % once), a glass copied (F3), and the
// families: CAMARA renamed (F4) with its glasses, its base cost inherited and
// passed on by Save, and deleted with its two questions; the right a delete
// of a glass or a family asks.
//
// Demo folder: family CAMARA, which does not fix the base cost, and its
// glasses 33.1-14-4 (55,80 €/m²), 4-16-4 (32,50), 4-16-4BE (41,00) and
// 4MATE-16-4 (38,20).  The test adds family FIJA, which fixes the base cost at
// 40, and its glass FIJ-1.
#include "../../masters_common/MastersTestSupport.h"
#include "../../support/TestPrint.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo_Codigos.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_business/vidrios/Fichero_Vidrios_Calc.h"
#include "masters_business/vidrios/Fichero_Vidrios_Copy.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_common/Maestro_Operaciones.h"
#include "platform/db/TableUndo.h"
#include "store/Global_Carpetas.h"

#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace talvex;
using namespace masterstest;

namespace {

struct VidriosII : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    VidriosII()
    {
        MastersBusiness::Instala();
        Fichero_Vidrios_Calc::Olvida();
        Fichero_VidriosFam_Calc::Olvida();
    }
    TData& data() { return *c.data; }

    static QLineEdit* Edit(QWidget& f, const char* n) { return test::Find<QLineEdit>(f, n); }
    double CosteBase(const QString& codigo)
    {
        TDatos_VidrioVid v;
        if (Busca(data().Vidrios, codigo, 13))
            v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
        return v.Coste_M2();
    }
    void FamiliaFija()
    {
        TDatos_VidrioFam f;
        f.SetCodigo(QStringLiteral("FIJA"));
        f.SetNombre(QStringLiteral("Coste fijo"));
        f.SetCoste_M2_Has(true);
        f.SetCoste_M2(40);
        f.SaveToDatabase(true);
        TDatos_VidrioVid v;
        v.SetCodigo(QStringLiteral("FIJ-1"));
        v.SetNombre(QStringLiteral("Vidrio de coste fijo"));
        v.SetFamilia(QStringLiteral("FIJA"));
        v.UpdateFromFamilia(&f);
        v.SaveToDatabase(true);
        data().VidriosAUX.Refresh();
        data().VidriosFamAUX.Refresh();
    }
    static void Marca(TForm& f, const char* casilla)
    {
        auto* k = test::Find<TMyCheckBox>(f, casilla);
        QTest::mouseClick(k, Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(VidriosII, ABulkChangeRaisesTheBaseCostOnceAllOrNothing)
{
    FamiliaFija();
    const QStringList antes = Volcado(data().Vidrios);
    QString rechazo, titulo, pregunta, resumen;
    bool filtroRechazado = false, valorOculto = false, valorVisible = false;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = static_cast<TFichero_Vidrios_Form&>(f).Grid;
        // F5 with a write failure at the third glass.
        d.Then([&](TForm& calc) {
            titulo = calc.windowTitle();
            filtroRechazado =
                !TecleaYSale(Edit(calc, "EdFiltroVidrios"), QStringLiteral("33.1-14-4, NOEXISTE"));
            EXPECT_TRUE(TecleaYSale(Edit(calc, "EdFiltroVidrios"), QStringLiteral("33.1-14-4 .. fij-1")));
            valorOculto = !Edit(calc, "EdCoste_M2")->isVisible();
            Marca(calc, "EdCoste_M2_Change");
            valorVisible = Edit(calc, "EdCoste_M2")->isVisible();
            auto* modo = test::Find<TMyComboBox>(calc, "EdCoste_M2_Como");
            modo->setCurrentIndex(2);
            emit modo->activated(2);
            EXPECT_TRUE(TecleaYSale(Edit(calc, "EdCoste_M2"), QStringLiteral("5")));
            Responde(d, true, &pregunta);
            QTest::mouseClick(test::Find<TMyButton>(calc, "Button_Ok"), Qt::LeftButton);
        });
        {
            db::TWriteFailure fallo(3);
            QTest::keyClick(g, Qt::Key_F5);
            EXPECT_TRUE(fallo.Fired());
        }
        rechazo = d.Reporter->messages.join(QLatin1Char('|'));
        // Again: the set of the last run is there; OK, Yes, the summary.
        d.Then([&](TForm& calc) {
            EXPECT_EQ(Edit(calc, "EdFiltroVidrios")->text(), QStringLiteral("33.1-14-4 .. FIJ-1"));
            EXPECT_EQ(test::Find<TMyComboBox>(calc, "EdCoste_M2_Como")->currentIndex(), 2);
            Responde(d, true);
            // After the form: the summary.
            EsperaMensaje(d, &resumen);
            QTest::mouseClick(test::Find<TMyButton>(calc, "Button_Ok"), Qt::LeftButton);
        });
        QTest::keyClick(g, Qt::Key_F5);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_EQ(titulo, QStringLiteral("Modificación de datos de vidrios"));
    EXPECT_TRUE(filtroRechazado);
    EXPECT_TRUE(valorOculto);
    EXPECT_TRUE(valorVisible);
    EXPECT_EQ(pregunta, QStringLiteral("¿ Recalcular ?"));
    EXPECT_TRUE(rechazo.contains(QStringLiteral("No se ha modificado ningún registro."))) << rechazo.toStdString();
    // 55,80 + 5 % = 58,59; 32,50 → 34,125; 41,00 → 43,05; 38,20 → 40,11; FIJA fixes 40.
    EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioLaminar), 58.59);
    EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioCamara), 34.125);
    EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioBajoEmisivo), 43.05);
    EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioMate), 40.11);
    EXPECT_DOUBLE_EQ(CosteBase(QStringLiteral("FIJ-1")), 40);
    EXPECT_TRUE(resumen.startsWith(QStringLiteral("Vidrios modificados (5)"))) << resumen.toStdString();
    EXPECT_NE(Volcado(data().Vidrios), antes);
}

TEST_F(VidriosII, ABulkChangeWithoutAValueOrOverAllGlassesAsks)
{
    bool sinValor = false, enFamilia = false, sinRango = false;
    QString pregunta;
    d.Then([&](TForm& calc) {
        // Nothing to change: refused on "Familia".
        calc.SetModalResult(mrOk);
        sinValor = calc.ModalResult() == mrNone;
        enFamilia = calc.focusWidget() == test::Find<QWidget>(calc, "EdFamilia_Change");
        // A value and no filter: the question; No keeps the form.
        Marca(calc, "EdEspesorTotal_Change");
        EXPECT_TRUE(TecleaYSale(Edit(calc, "EdEspesorTotal"), QStringLiteral("20")));
        Responde(d, false, &pregunta);
        calc.SetModalResult(mrOk);
        sinRango = calc.ModalResult() == mrNone;
        calc.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Calc::Abrir());
    EXPECT_TRUE(sinValor);
    EXPECT_TRUE(enFamilia);
    EXPECT_TRUE(sinRango);
    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de modificar todos los vidrios, no ha indicado un rango concreto ?"));
    // Without 86 it does not open.
    c.Entra(QStringLiteral("ANA"), Permisos({83, 85}));
    EXPECT_FALSE(Fichero_Vidrios_Calc::Abrir());
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(d.Runner->Runs, 2);
}

TEST_F(VidriosII, AGlassCopiedUnderANewCode)
{
    const QString antes = Global::SelloAhora();
    QString titulo, mismo, existe;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = static_cast<TFichero_Vidrios_Form&>(f).Grid;
        QTest::keyClicks(g, QStringLiteral("4-16-4"));
        d.Then([&](TForm& dlg) {
            titulo = dlg.windowTitle();
            auto* a = Edit(dlg, "EdCodigoA");
            a->setText(QStringLiteral("4-16-4"));
            mismo = test::SaidWhy(&dlg, [&] { dlg.SetModalResult(mrOk); });
            a->setText(QStringLiteral("4-16-4be"));
            existe = test::SaidWhy(&dlg, [&] { dlg.SetModalResult(mrOk); });
            a->setFocus();
            a->selectAll();
            Teclea(a, QStringLiteral("4-16-4c"));
            dlg.SetModalResult(mrOk);
        });
        QTest::keyClick(g, Qt::Key_F3);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_EQ(titulo, QStringLiteral("Copiar registro en fichero de vidrios"));
    // Said beside the box, naming it.
    EXPECT_EQ(mismo, QString::fromUtf8("«A»: no puede ser el mismo código"));
    EXPECT_EQ(existe, QString::fromUtf8("«A»: ya existe el código nuevo"));
    ASSERT_TRUE(Busca(data().Vidrios, QStringLiteral("4-16-4C"), 13));
    EXPECT_EQ(Campo(data().Vidrios, "NOMBRE"), QStringLiteral("Cámara 4/16/4"));
    EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), Demo::kFamiliaCamara);
    EXPECT_GE(Campo(data().Vidrios, "ULTCUANDO"), antes);
    EXPECT_DOUBLE_EQ(CosteBase(QStringLiteral("4-16-4C")), 32.5);
}

TEST_F(VidriosII, AFamilyRenamedGivesItsGlassesItsValuesAndIsDeleted)
{
    QString renombrada, preguntaUso, preguntaBorrar;
    QStringList cabeceras;
    bool costeOcultoAntes = false;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = f.findChild<TMyDbGrid*>(QStringLiteral("Grid"));
        cabeceras = QStringList{f.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text()};
        // F4: CAMARA becomes CAM24.
        d.Then([&](TForm& dlg) {
            renombrada = dlg.windowTitle();
            Edit(dlg, "EdCodigoA")->setText(QStringLiteral("CAM24"));
            dlg.SetModalResult(mrOk);
        });
        QTest::keyClick(g, Qt::Key_F4);
        // Enter: its base cost inherited, 30, saved.
        d.Then([&](TForm& ficha) {
            costeOcultoAntes = !Edit(ficha, "EdCoste_M2")->isVisible();
            Marca(ficha, "EdCoste_M2_Has");
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdCoste_M2"), QStringLiteral("30")));
            QTest::mouseClick(test::Find<TMyButton>(ficha, "Button_Save"), Qt::LeftButton);
            EXPECT_EQ(ficha.ModalResult(), mrOk);
        });
        QTest::keyClick(g, Qt::Key_Return);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_VidriosFam::Abrir(General::tem_Edit));
    EXPECT_EQ(renombrada, QStringLiteral("Renombrar registro en fichero de familias de vidrios"));
    EXPECT_TRUE(cabeceras.value(0).startsWith(QStringLiteral("Familias de vidrios"))) << cabeceras.value(0).toStdString();
    EXPECT_TRUE(costeOcultoAntes);
    for (const QString& codigo : {Demo::kVidrioCamara, Demo::kVidrioBajoEmisivo, Demo::kVidrioLaminar,
                                  Demo::kVidrioMate}) {
        ASSERT_TRUE(Busca(data().Vidrios, codigo, 13));
        EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), QStringLiteral("CAM24"));
        EXPECT_DOUBLE_EQ(CosteBase(codigo), 30) << codigo.toStdString();
    }

    // In a glass's form the base cost is locked, with its mark.
    bool bloqueado = false, marca = false;
    QString coste;
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    d.Then([&](TForm& ficha) {
        bloqueado = Edit(ficha, "EdCoste_M2")->isReadOnly();
        coste = Edit(ficha, "EdCoste_M2")->text();
        marca = test::Find<QLabel>(ficha, "ImgCoste_M2")->isVisible();
        ficha.SetModalResult(mrCancel);
    });
    Responde(d, true);
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(bloqueado);
    EXPECT_TRUE(marca);
    EXPECT_EQ(coste, QStringLiteral("30,000"));

    // Delete: two questions; the glasses keep 30 and lose the family.
    d.Then([&](TForm& f) {
        Responde(d, true, &preguntaUso);
        Responde(d, true, &preguntaBorrar);
        QTest::keyClick(f.findChild<TMyDbGrid*>(QStringLiteral("Grid")), Qt::Key_Delete);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_VidriosFam::Abrir(General::tem_Edit));
    EXPECT_EQ(preguntaUso, QStringLiteral("ESTA FAMILIA SE USA EN ALGÚN VIDRIO. ¿ Está seguro de eliminarla ?"));
    EXPECT_EQ(preguntaBorrar, QStringLiteral("¿ Está seguro de borrar el registro ?"));
    EXPECT_FALSE(Busca(data().VidriosFam, QStringLiteral("CAM24"), 13));
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), QString());
    EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioMate), 30);
}

TEST_F(VidriosII, CopyAndChangeOfCodeCheckTheirRightsWhereTheyRun)
{
    // The demo glasses were stamped by SUPER: ANA needs 86 besides.
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    const QString sinPermiso = QStringLiteral("No tiene permiso para la operación.");
    struct Caso {
        const char* nombre;
        std::initializer_list<int> derechos;
        bool renombra;
        bool abre;
    };
    const Caso casos[] = {
        {"copia sin el 86", {83, 84}, false, false},
        {"copia con el 86", {83, 84, 86}, false, true},
        {"copia sin el 84", {83, 85, 86}, false, false},
        {"renombrar sin el 86", {83, 85}, true, false},
        {"renombrar con el 86", {83, 85, 86}, true, true},
    };
    for (const Caso& caso : casos) {
        c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
        d.Reporter->messages.clear();
        const int antes = d.Runner->Runs;
        d.Then([](TForm& dlg) { dlg.SetModalResult(mrCancel); });
        EXPECT_FALSE(caso.renombra ? Fichero_Vidrios_Rename::Abrir() : Fichero_Vidrios_Copy::Abrir()) << caso.nombre;
        EXPECT_EQ(d.Runner->Runs - antes, caso.abre ? 1 : 0) << caso.nombre;
        EXPECT_EQ(d.Reporter->messages, caso.abre ? QStringList() : QStringList{sinPermiso}) << caso.nombre;
        d.Runner->Scripts.clear();
    }
    // 4-16-4 is named by the demo's stored structures: its change of code is
    // refused naming them.
    c.Entra(QStringLiteral("SUPER"), QString());
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
    d.Reporter->messages.clear();
    const int antes = d.Runner->Runs;
    EXPECT_FALSE(Fichero_Vidrios_Rename::Abrir());
    EXPECT_EQ(d.Runner->Runs, antes);
    ASSERT_EQ(d.Reporter->messages.size(), 1);
    EXPECT_TRUE(d.Reporter->messages[0].startsWith(QStringLiteral("No se puede cambiar el código: figura en Estructuras")))
        << d.Reporter->messages[0].toStdString();
    // The configuration's glass that no structure names: its change of code
    // names that use first.
    data().Configur.First();
    data().Configur.Edit();
    data().Configur.FieldByName(QStringLiteral("VIDRIO"))->SetAsString(Demo::kVidrioMate);
    data().Configur.Post();
    data().ConfigurAUX.Refresh();
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    QString pregunta;
    Responde(d, false, &pregunta);
    EXPECT_FALSE(Fichero_Vidrios_Rename::Abrir());
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("El código figura en "))) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("Configuración"))) << pregunta.toStdString();
}

// Without right 86 a user copies and renames the glasses and families he
// stamped last or nobody stamped, not those another user stamped: the four
// dialogs open or refuse alike.
TEST_F(VidriosII, WithoutRight86OnlyOwnOrUnstampedRecordsAreCopiedOrRenamed)
{
    const struct {
        const char* Nombre;
        std::function<bool()> Abre;
    } dialogos[] = {
        {"copia de vidrio", [] { return Fichero_Vidrios_Copy::Abrir(); }},
        {"cambio de código de vidrio", [] { return Fichero_Vidrios_Rename::Abrir(); }},
        {"copia de familia", [] { return Fichero_VidriosFam_Copy::Abrir(); }},
        {"cambio de código de familia", [] { return Fichero_VidriosFam_Rename::Abrir(); }},
    };
    const QString sinPermiso = QStringLiteral("No tiene permiso para la operación.");
    for (const char* sello : {"ANA", "", "LUIS"}) {
        const bool abre = QLatin1String(sello) != QLatin1String("LUIS");
        c.Entra(QStringLiteral("SUPER"), QString());
        for (auto [tabla, codigo] : {std::pair{&data().Vidrios, Demo::kVidrioMate},
                                     std::pair{&data().VidriosFam, Demo::kFamiliaCamara}}) {
            ASSERT_TRUE(Busca(*tabla, codigo, 13));
            tabla->Edit();
            tabla->FieldByName(QStringLiteral("ULTUSUARIO"))->SetAsString(QLatin1String(sello));
            tabla->Post();
        }
        c.Entra(QStringLiteral("ANA"), Permisos({83, 84, 85}));
        for (const auto& dialogo : dialogos) {
            const std::string donde = std::string(dialogo.Nombre) + ", sello \"" + sello + "\"";
            d.Reporter->messages.clear();
            const int antes = d.Runner->Runs;
            d.Then([](TForm& dlg) { dlg.SetModalResult(mrCancel); });
            EXPECT_FALSE(dialogo.Abre()) << donde;
            EXPECT_EQ(d.Runner->Runs - antes, abre ? 1 : 0) << donde;
            EXPECT_EQ(d.Reporter->messages, abre ? QStringList() : QStringList{sinPermiso}) << donde;
            d.Runner->Scripts.clear();
        }
    }
}

// Deleting a glass or a family asks right 87 alone, whoever stamped the
// record last: the user's own stamp, another user's or none.  A delete the
// rights let through asks "¿ Está seguro de borrar el registro ?" (answered
// No here: nothing is deleted); one they stop says "No tiene permiso para la
// operación." and asks nothing.  The glass and the family are the test's
// own, used nowhere and without glasses.
TEST_F(VidriosII, DeletingAGlassOrAFamilyAsksRight87Alone)
{
    TDatos_VidrioFam familia;
    familia.SetCodigo(QStringLiteral("SOLA"));
    familia.SetNombre(QStringLiteral("Familia sin vidrios"));
    familia.SaveToDatabase(true);
    TDatos_VidrioVid vidrio;
    vidrio.SetCodigo(QStringLiteral("SUELTO"));
    vidrio.SetNombre(QStringLiteral("Vidrio sin usos"));
    vidrio.SaveToDatabase(true);
    struct Caso {
        const char* nombre;
        std::initializer_list<int> derechos;
        bool borra;
    };
    const Caso casos[] = {
        {"solo el 87", {83, 87}, true},
        {"solo el 86", {83, 86}, false},
        {"el 86 y el 87", {83, 86, 87}, true},
        {"ni el 86 ni el 87", {83}, false},
    };
    const struct {
        GeneralApollo::TApolloTable2* Tabla;
        QString Codigo;
        std::function<bool()> Borra;
    } maestros[] = {
        {&data().Vidrios, QStringLiteral("SUELTO"), [] { return Maestro_Borrar(Maestro_Vidrios()); }},
        {&data().VidriosFam, QStringLiteral("SOLA"), [] { return VidriosOperaciones::BorrarFamilia(); }},
    };
    const QString sinPermiso = QStringLiteral("No tiene permiso para la operación.");
    for (const auto& m : maestros) {
        for (const char* sello : {"ANA", "LUIS", ""}) {
            for (const Caso& caso : casos) {
                const std::string donde = (m.Codigo + QStringLiteral(", sello \"") + QLatin1String(sello) +
                                           QStringLiteral("\", ") + QLatin1String(caso.nombre))
                                              .toStdString();
                c.Entra(QStringLiteral("SUPER"), QString());
                ASSERT_TRUE(Busca(*m.Tabla, m.Codigo, 13)) << donde;
                m.Tabla->Edit();
                m.Tabla->FieldByName(QStringLiteral("ULTUSUARIO"))->SetAsString(QLatin1String(sello));
                m.Tabla->Post();
                ASSERT_EQ(Campo(*m.Tabla, "ULTUSUARIO"), QLatin1String(sello)) << donde;
                c.Entra(QStringLiteral("ANA"), Permisos(caso.derechos));
                QString pregunta, mensaje;
                const int antes = d.Runner->Runs;
                Responde(d, false, &pregunta);
                try {
                    EXPECT_FALSE(m.Borra()) << donde;
                } catch (const talvex::Exception& e) {
                    mensaje = e.message();
                }
                d.Runner->Scripts.clear();
                EXPECT_EQ(mensaje, caso.borra ? QString() : sinPermiso) << donde;
                EXPECT_EQ(d.Runner->Runs - antes, caso.borra ? 1 : 0) << donde;
                if (caso.borra) {
                    EXPECT_EQ(pregunta, QStringLiteral("¿ Está seguro de borrar el registro ?")) << donde;
                }
                EXPECT_TRUE(Busca(*m.Tabla, m.Codigo, 13)) << donde;
            }
        }
    }
}

TEST_F(VidriosII, AFamilyBulkChangePassesAnInheritedValueToItsGlasses)
{
    QString titulo, pregunta, resumen;
    bool herenciaOculta = false, valorOculto = false;
    d.Then([&](TForm& calc) {
        titulo = calc.windowTitle();
        EXPECT_TRUE(TecleaYSale(Edit(calc, "EdFiltroFamilias"), QStringLiteral("camara")));
        herenciaOculta = !test::Find<QWidget>(calc, "EdCoste_M2_Has")->isVisible();
        Marca(calc, "EdCoste_M2_Change");
        valorOculto = !Edit(calc, "EdCoste_M2")->isVisible();
        Marca(calc, "EdCoste_M2_Has");
        EXPECT_TRUE(TecleaYSale(Edit(calc, "EdCoste_M2"), QStringLiteral("35")));
        Responde(d, true, &pregunta);
        EsperaMensaje(d, &resumen);
        QTest::mouseClick(test::Find<TMyButton>(calc, "Button_Ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_VidriosFam_Calc::Abrir());
    EXPECT_EQ(titulo, QStringLiteral("Modificación de datos de familias de vidrios"));
    EXPECT_TRUE(herenciaOculta);
    EXPECT_TRUE(valorOculto);
    EXPECT_EQ(pregunta, QStringLiteral("¿ Recalcular ?"));
    EXPECT_TRUE(resumen.startsWith(QStringLiteral("Familias modificadas (1): CAMARA"))) << resumen.toStdString();
    for (const QString& codigo : {Demo::kVidrioCamara, Demo::kVidrioBajoEmisivo, Demo::kVidrioLaminar,
                                  Demo::kVidrioMate})
        EXPECT_DOUBLE_EQ(CosteBase(codigo), 35) << codigo.toStdString();
    // A family the families do not have is refused in the filter.
    bool rechazado = false;
    d.Then([&](TForm& calc) {
        rechazado = !TecleaYSale(Edit(calc, "EdFiltroFamilias"), QStringLiteral("NOEXISTE"));
        calc.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_VidriosFam_Calc::Abrir());
    EXPECT_TRUE(rechazado);
}

// Every refusal of the glass form, its copy and its bulk change says why
// beside the box (each refused in silence before); a code the table cannot
// hold is refused in the copy dialog, not once it closed.
TEST_F(VidriosII, RefusalsOfTheGlassFormsSayWhy)
{
    QStringList ficha, copia, calc;
    d.Then([&](TForm& f) {
        const auto dice = [&](const char* caja, const char* texto) {
            return test::SaidWhy(&f, [&] { TecleaYSale(Edit(f, caja), QString::fromUtf8(texto)); });
        };
        ficha << dice("EdCodigo", "4-16-4") << dice("EdCodigo", "ČX") << dice("EdCodigo", " ")
              << (TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("6-12-6")) ? QStringLiteral("ok") : QString())
              << dice("EdNombre", " ") << dice("EdNombre", "Cámara Ω");
        f.SetModalResult(mrCancel);
    });
    QString salir;
    Responde(d, true, &salir);
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Add));
    EXPECT_EQ(salir, QStringLiteral("¿ Esta seguro de salir sin guardar los cambios ?"));

    ASSERT_TRUE(Busca(data().Vidrios, QStringLiteral("4-16-4"), 13));
    d.Then([&](TForm& f) {
        auto* a = Edit(f, "EdCodigoA");
        for (const char* texto : {"ČX", ""}) {
            a->setText(QString::fromUtf8(texto));
            copia << test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        }
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Copy::Abrir());

    d.Then([&](TForm& f) {
        auto* filtro = Edit(f, "EdFiltroVidrios");
        for (const char* texto : {"NOEXISTE", "12345678901234", "4-16-4 .. 33.1-14-4, A"}) {
            filtro->setText(QString::fromUtf8(texto));
            calc << test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        }
        filtro->setText(QStringLiteral("4-16-4"));
        calc << test::SaidWhy(&f, [&] { f.SetModalResult(mrOk); });
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Calc::Abrir());

    EXPECT_EQ(ficha, (QStringList{QString::fromUtf8("«Vidrio»: ya existe otro vidrio con este código"),
                                  QString::fromUtf8("«Vidrio»: el código no admite el carácter \"Č\""),
                                  QString::fromUtf8("«Vidrio» no puede quedar vacío."), QStringLiteral("ok"),
                                  QString::fromUtf8("«Nombre» no puede quedar vacío."),
                                  QString::fromUtf8("«Nombre»: el texto no admite el carácter \"Ω\"")}));
    EXPECT_EQ(copia, (QStringList{QString::fromUtf8("«A»: el código no admite el carácter \"Č\""),
                                  QString::fromUtf8("«A» no puede quedar vacío.")}));
    EXPECT_EQ(calc, (QStringList{QString::fromUtf8("«Vidrios»: no existe ningún vidrio con el código "
                                                   "«NOEXISTE»."),
                                 QString::fromUtf8("«Vidrios»: «12345678901234» tiene más de 13 caracteres."),
                                 QString::fromUtf8("«Vidrios»: escriba un valor, varios separados por comas o un "
                                                   "rango «desde .. hasta»."),
                                 QStringLiteral("No ha marcado ningún valor que cambiar")}));
    EXPECT_FALSE(Busca(data().Vidrios, QStringLiteral("ČX"), 13));
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// Another workstation puts a glass in the family while the delete's second
// question is open: that glass leaves the family too, with the values the
// family gave it. Before, the glasses were read before the questions and the
// late one was left naming a family that no longer exists.
TEST_F(VidriosII, AGlassPutInTheFamilyWhileTheDeleteAsksLeavesItToo)
{
    FamiliaFija();
    ASSERT_TRUE(Busca(data().VidriosFam, QStringLiteral("FIJA"), 13));
    QString pregunta;
    Responde(d, true, &pregunta);
    d.Then([&](TForm& f) {
        f.SetModalResult(mrOk);
        // The other workstation: its own opens of the folder's files.
        TData puesto(c.dir.path());
        GeneralApollo::TApolloTable2* otro = puesto.Tabla(QStringLiteral("Vidrios"));
        ASSERT_NE(otro, nullptr);
        otro->Abre();
        ASSERT_TRUE(Busca(*otro, Demo::kVidrioMate, 13));
        TDatos_VidrioVid v;
        v.LoadFrom_BlobField(otro->FieldByName(QStringLiteral("DATOS")));
        ASSERT_TRUE(v.Ok());
        v.SetFamilia(QStringLiteral("FIJA"));
        otro->Edit();
        otro->FieldByName(QStringLiteral("FAMILIA"))->SetAsString(QStringLiteral("FIJA"));
        ASSERT_TRUE(v.SaveTo_BlobField(otro->FieldByName(QStringLiteral("DATOS"))));
        otro->Post();
        otro->Cierra();
    });
    EXPECT_TRUE(VidriosOperaciones::BorrarFamilia());
    EXPECT_TRUE(d.Runner->Scripts.empty());
    EXPECT_EQ(pregunta, QStringLiteral("ESTA FAMILIA SE USA EN ALGÚN VIDRIO. ¿ Está seguro de eliminarla ?"));
    EXPECT_FALSE(Busca(data().VidriosFam, QStringLiteral("FIJA"), 13));
    for (const QString& codigo : {QStringLiteral("FIJ-1"), Demo::kVidrioMate}) {
        SCOPED_TRACE(codigo.toStdString());
        ASSERT_TRUE(Busca(data().Vidrios, codigo, 13));
        EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), QString());
        TDatos_VidrioVid v;
        v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
        EXPECT_EQ(v.Familia(), QString());
        EXPECT_DOUBLE_EQ(v.Coste_M2(), 40);
    }
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
}

// A base cost of 12,345 typed to set, then the mode changed to a percentage:
// the box shows 12,35 (a percentage keeps two decimals) and the change adds
// 12,35 %, not the 12,345 % the box no longer shows.
TEST_F(VidriosII, AValueKeptAcrossAChangeOfModeIsTakenAsTheModeShowsIt)
{
    QString mostrado;
    d.Then([&](TForm& calc) {
        EXPECT_TRUE(TecleaYSale(Edit(calc, "EdFiltroVidrios"), Demo::kVidrioCamara));
        Marca(calc, "EdCoste_M2_Change");
        EXPECT_TRUE(TecleaYSale(Edit(calc, "EdCoste_M2"), QStringLiteral("12,345")));
        auto* modo = test::Find<TMyComboBox>(calc, "EdCoste_M2_Como");
        modo->setFocus();
        modo->setCurrentIndex(2);
        emit modo->activated(2);
        QApplication::processEvents();
        mostrado = Edit(calc, "EdCoste_M2")->text();
        Responde(d, true);
        QTest::mouseClick(test::Find<TMyButton>(calc, "Button_Ok"), Qt::LeftButton);
    });
    ASSERT_DOUBLE_EQ(CosteBase(Demo::kVidrioCamara), 32.5);
    Fichero_Vidrios_Calc::Abrir();
    EXPECT_EQ(mostrado, QStringLiteral("12,35"));
    EXPECT_NEAR(CosteBase(Demo::kVidrioCamara), 32.5 * 1.1235, 0.0006);
}

// A base cost typed and refused as its box is left, then another mode
// chosen: the figure typed is read as the new mode takes it (-5 refused to
// set is an amount of -5), or refused again with the focus on it ("ABC"),
// never replaced by the value held before.  Before, the change of mode put
// the held 0 into the box, and OK set the glass's base cost to 0, or added
// nothing, without a word.
TEST_F(VidriosII, AFigureRefusedAndThenAnotherModeIsNotReplacedByTheHeldValue)
{
    struct Caso {
        int modo;
        const char* texto;
        int otroModo;
        const char* queda;   // the box after the change of mode
        bool cierra;
        double suma;         // to the base cost
    } casos[] = {
        {0, "-5", 1, "-5,000", true, -5},
        {1, "abc", 0, "ABC", false, 0},
        {2, "1.000", 0, "1.000", false, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        const QStringList antes = Volcado(data().Vidrios);
        const double coste = CosteBase(Demo::kVidrioCamara);
        QString queda;
        bool rechazado = false, enfocado = false, cierra = false;
        d.Then([&](TForm& calc) {
            EXPECT_TRUE(TecleaYSale(Edit(calc, "EdFiltroVidrios"), Demo::kVidrioCamara));
            Marca(calc, "EdCoste_M2_Change");
            auto* modo = test::Find<TMyComboBox>(calc, "EdCoste_M2_Como");
            const auto elige = [&](int i) {
                modo->setFocus();
                modo->setCurrentIndex(i);
                emit modo->activated(i);
                QApplication::processEvents();
            };
            elige(k.modo);
            rechazado = !TecleaYSale(Edit(calc, "EdCoste_M2"), QString::fromUtf8(k.texto));
            elige(k.otroModo);
            queda = Edit(calc, "EdCoste_M2")->text();
            Responde(d, true);
            QTest::mouseClick(test::Find<TMyButton>(calc, "Button_Ok"), Qt::LeftButton);
            cierra = calc.ModalResult() == mrOk;
            enfocado = calc.focusWidget() == Edit(calc, "EdCoste_M2");
            if (!cierra) {
                d.Runner->Scripts.clear();
                calc.SetModalResult(mrCancel);
            }
        });
        Fichero_Vidrios_Calc::Abrir();
        d.Runner->Scripts.clear();
        EXPECT_TRUE(rechazado);
        EXPECT_EQ(queda, QString::fromUtf8(k.queda));
        EXPECT_EQ(cierra, k.cierra);
        EXPECT_EQ(enfocado, !k.cierra);
        EXPECT_DOUBLE_EQ(CosteBase(Demo::kVidrioCamara), coste + k.suma);
        if (!k.cierra) {
            EXPECT_TRUE(Volcado(data().Vidrios) == antes);
        }
        Fichero_Vidrios_Calc::Olvida();
    }
}
