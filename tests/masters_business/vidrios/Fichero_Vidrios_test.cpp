// The glass master on the demo folder, walked as a new user would: the
// browse filtered by family, a new glass that inherits from its family and
// then leaves it, its steps, Save and the glass opened again; the delete that
// stamps the glass first, all or nothing; rights; the glass shown by code.
//
// The demo folder (docs/demo.md) has one family, CAMARA, fixing supplier
// 000000003, total thickness 24, 0,5 m² minimum and the area steps +10 %
// from 2,5 m² and +20 % from 4 m²; its four glasses are 4-16-4, 4-16-4BE,
// 33.1-14-4 and 4MATE-16-4, all stamped by SUPER on 01/12/2026 at 09:00.
#include "../../masters_common/MastersTestSupport.h"
#include "../../support/TestTables.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "demo/Demo_Codigos.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Carpetas.h"

#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

struct Vidrios : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    Vidrios() { MastersBusiness::Instala(); }
    TData& data() { return *c.data; }

    static QLineEdit* Edit(QWidget& f, const char* n) { return test::Find<QLineEdit>(f, n); }
    // The glasses the browse's grid shows (its range), in its order.
    QStringList Visibles()
    {
        QStringList r;
        db::TApolloTable& t = data().Vidrios;
        const int registro = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            r << Campo(t, "CODIGO");
        t.Go(registro);
        return r;
    }
    static void EligeFamilia(TMyComboBox* combo, const QString& texto)
    {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        QApplication::processEvents();
    }
    // The step dialog: a threshold, an increment, "%" ticked, OK; whether it stayed open.
    void Tramo(const QString& desde, const QString& valor, bool* sigueAbierto)
    {
        d.Then([=](TForm& f) {
            Edit(f, "EdDesde")->setText(desde);
            Edit(f, "EdValor")->setText(valor);
            test::Find<TMyCheckBox>(f, "EdEsPorcentaje")->SetChecked(true);
            f.SetModalResult(mrOk);
            *sigueAbierto = f.ModalResult() == mrNone;
            if (*sigueAbierto)
                f.SetModalResult(mrCancel);
        });
    }
};

} // namespace

TEST_F(Vidrios, TheBrowseFiltersByFamily)
{
    QStringList familias, camara, sinFamilia, todos, conDialogo;
    QString titulo, tituloSin, ordenFamilia, ordenTodos, combo, cuando;
    bool comboVisible = false, f2Visible = false;
    int ordenes = 0;
    d.Then([&](TForm& f) {
        auto& b = static_cast<TFichero_Vidrios_Form&>(f);
        TMyDbGrid* g = b.Grid;
        comboVisible = b.EdFamilias->isVisible();
        f2Visible = test::Find<QToolButton>(f, "Button_UserF2")->isVisible();
        for (int i = 0; i < b.EdFamilias->count(); ++i)
            familias << b.EdFamilias->itemText(i);
        cuando = test::Find<QLabel>(f, "PanelUltCuando")->text();
        EligeFamilia(b.EdFamilias, Demo::kFamiliaCamara);
        camara = Visibles();
        titulo = test::Find<QLabel>(f, "LabTitulo")->text();
        EligeFamilia(b.EdFamilias, QStringLiteral("<Sin familia>"));
        sinFamilia = Visibles();
        tituloSin = test::Find<QLabel>(f, "LabTitulo")->text();
        // "Familia+nombre" over all glasses, then one family: its "Nombre";
        // back to all, order 1 stays: "Nombre".
        EligeFamilia(b.EdFamilias, QStringLiteral("<Todos>"));
        g->SetIndexNo(3);
        EligeFamilia(b.EdFamilias, Demo::kFamiliaCamara);
        ordenFamilia = g->IndexDescription();
        ordenes = g->IndexList().size();
        EligeFamilia(b.EdFamilias, QStringLiteral("<Todos>"));
        ordenTodos = g->IndexDescription();
        todos = Visibles();
        // F2: the dialog lists the three entries; "<Sin familia>" chosen.
        d.Then([&](TForm& dlg) {
            auto* lista = test::Find<TMyDrawGrid>(dlg, "Grid");
            for (int i = 0; i < lista->LinesCount(); ++i)
                conDialogo << lista->CellText(i, 0);
            lista->SetLineSelected(1);
            dlg.SetModalResult(mrOk);
        });
        QTest::keyClick(g, Qt::Key_F2);
        sinFamilia << QStringLiteral("tras F2:") << Visibles();
        combo = b.EdFamilias->currentText();
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_TRUE(comboVisible);
    EXPECT_TRUE(f2Visible);
    EXPECT_EQ(familias, (QStringList{"<Todos>", "<Sin familia>", "CAMARA"}));
    EXPECT_EQ(cuando, QStringLiteral(" 01/12/2026 09:00:00"));
    // FAMCOD: family, then code.
    EXPECT_EQ(camara, (QStringList{"33.1-14-4", "4-16-4", "4-16-4BE", "4MATE-16-4"}));
    EXPECT_EQ(titulo, QStringLiteral("Vidrios (solo familia CAMARA : ordenado por Vidrio)"));
    EXPECT_EQ(tituloSin, QStringLiteral("Vidrios (solo familia <Sin familia> : ordenado por Vidrio)"));
    EXPECT_EQ(ordenFamilia, QStringLiteral("Nombre"));
    EXPECT_EQ(ordenes, 2);
    EXPECT_EQ(ordenTodos, QStringLiteral("Nombre"));
    EXPECT_EQ(todos.size(), 4);
    EXPECT_EQ(conDialogo, (QStringList{"<Todos>", "<Sin familia>", "CAMARA"}));
    // No glass is without a family; the combo keeps what it showed.
    EXPECT_EQ(sinFamilia, (QStringList{"tras F2:"}));
    EXPECT_EQ(combo, QStringLiteral("<Todos>"));
    // The order stored is the browse's last (1, "Nombre").
    EXPECT_EQ(Global::Glo_FichVidriosOrden, 1);
}

TEST_F(Vidrios, WithoutFamiliesThereIsNoFilter)
{
    // The family goes (its glasses keep their code in FAMILIA).
    ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
    data().VidriosFam.Delete();
    bool combo = true, f2 = true;
    int ordenes = 0;
    d.Then([&](TForm& f) {
        combo = static_cast<TFichero_Vidrios_Form&>(f).EdFamilias->isVisible();
        f2 = test::Find<QToolButton>(f, "Button_UserF2")->isVisible();
        ordenes = static_cast<TFichero_Vidrios_Form&>(f).Grid->IndexList().size();
        // F2 does nothing.
        QTest::keyClick(static_cast<TFichero_Vidrios_Form&>(f).Grid, Qt::Key_F2);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_FALSE(combo);
    EXPECT_FALSE(f2);
    EXPECT_EQ(ordenes, 4);
    EXPECT_EQ(d.Runner->Runs, 1);
}

TEST_F(Vidrios, ANewGlassInheritsFromItsFamilyAndKeepsItsValues)
{
    QString peso, proveedor, panProveedor, titulo;
    bool proveedorBloqueado = false, espesorBloqueado = false, marcaProveedor = false, marcaPeso = true;
    bool marcaTramos = false, tramosAnadibles = true, desbloqueado = false, marcaTrasSalir = true;
    QString espesorTrasSalir, minimoConFamilia;
    int tramosFamilia = 0, tramosTrasSalir = 0;
    bool primerTramoAbierto = true, segundoTramoAbierto = false;
    QStringList mensajeTramo;
    d.Then([&](TForm& f) {
        TMyDbGrid* g = static_cast<TFichero_Vidrios_Form&>(f).Grid;
        // Ins: the new glass.
        d.Then([&](TForm& ficha) {
            titulo = ficha.windowTitle();
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdCodigo"), QStringLiteral("6-12-6")));
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdNombre"), QStringLiteral("Cámara 6/12/6")));
            // 12 mm of glass: 12 × 2,5 = 30 kg/m².
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdEspesorVidrio"), QStringLiteral("12")));
            peso = Edit(ficha, "EdPeso")->text();
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdProveedor"), QStringLiteral("3")));
            proveedor = Edit(ficha, "EdProveedor")->text();
            panProveedor = test::Find<QLabel>(ficha, "PanProveedor")->text();
            // CAMARA: supplier, total thickness, minimum and the area steps come locked.
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdFamilia"), QStringLiteral("camara")));
            proveedorBloqueado = Edit(ficha, "EdProveedor")->isReadOnly();
            espesorBloqueado = Edit(ficha, "EdEspesorTotal")->isReadOnly();
            minimoConFamilia = Edit(ficha, "EdCoste_M2_Minimo")->text();
            marcaProveedor = test::Find<QLabel>(ficha, "ImgProveedor")->isVisible();
            marcaPeso = test::Find<QLabel>(ficha, "ImgPeso")->isVisible();
            marcaTramos = test::Find<QLabel>(ficha, "ImgCoste_Tramos_M2_M2")->isVisible();
            auto* area = test::Find<TMyDrawGrid>(ficha, "GridCoste_Tramos_M2_M2");
            tramosFamilia = area->LinesCount();
            tramosAnadibles = area->OperationsOks_Get(dgeoAdd);
            // The family emptied: everything writable again, the values kept.
            Edit(ficha, "EdFamilia")->setFocus();
            Edit(ficha, "EdFamilia")->selectAll();
            QTest::keyClick(Edit(ficha, "EdFamilia"), Qt::Key_Delete);
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdFamilia"), QString()));
            desbloqueado = !Edit(ficha, "EdProveedor")->isReadOnly() && area->OperationsOks_Get(dgeoAdd);
            espesorTrasSalir = Edit(ficha, "EdEspesorTotal")->text();
            tramosTrasSalir = area->LinesCount();
            marcaTrasSalir = test::Find<QLabel>(ficha, "ImgProveedor")->isVisible();
            // Polished edges: +5 % from 1 m; then 1,0004, which is stored as 1: refused.
            auto* pulido = test::Find<TMyDrawGrid>(ficha, "GridCoste_Tramos_M_Pulido");
            pulido->setFocus();
            Tramo(QStringLiteral("1"), QStringLiteral("5"), &primerTramoAbierto);
            Tramo(QStringLiteral("1,0004"), QStringLiteral("7"), &segundoTramoAbierto);
            QTest::keyClick(pulido, Qt::Key_Insert);
            mensajeTramo = d.Reporter->messages;
            QTest::mouseClick(test::Find<TMyButton>(ficha, "Button_Save"), Qt::LeftButton);
            EXPECT_EQ(ficha.ModalResult(), mrOk);
        });
        QTest::keyClick(g, Qt::Key_Insert);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_EQ(titulo, QStringLiteral("Añadiendo vidrio"));
    EXPECT_EQ(peso, QStringLiteral("30,000"));
    EXPECT_EQ(proveedor, QStringLiteral("000000003"));
    EXPECT_EQ(panProveedor, QStringLiteral("Vidrios Andaluces, S.L."));
    EXPECT_TRUE(proveedorBloqueado);
    EXPECT_TRUE(espesorBloqueado);
    EXPECT_EQ(minimoConFamilia, QStringLiteral("0,500"));
    EXPECT_TRUE(marcaProveedor);
    EXPECT_FALSE(marcaPeso);
    EXPECT_TRUE(marcaTramos);
    EXPECT_EQ(tramosFamilia, 2);
    EXPECT_FALSE(tramosAnadibles);
    EXPECT_TRUE(desbloqueado);
    EXPECT_EQ(espesorTrasSalir, QStringLiteral("24"));
    EXPECT_EQ(tramosTrasSalir, 2);
    EXPECT_FALSE(marcaTrasSalir);
    EXPECT_FALSE(primerTramoAbierto);
    EXPECT_TRUE(segundoTramoAbierto);
    EXPECT_EQ(mensajeTramo, QStringList{"«Medida desde»: Ya existe este registro"});

    // Stored: its row and its record.
    ASSERT_TRUE(Busca(data().Vidrios, QStringLiteral("6-12-6"), 13));
    EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), QString());
    EXPECT_EQ(Campo(data().Vidrios, "ESPESOR"), QStringLiteral("24"));
    EXPECT_EQ(Campo(data().Vidrios, "ULTUSUARIO"), QStringLiteral("SUPER"));
    EXPECT_EQ(Campo(data().Vidrios, "ULTCUANDO").size(), 14);
    TDatos_VidrioVid v;
    v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
    ASSERT_TRUE(v.Ok());
    EXPECT_EQ(v.Nombre(), QStringLiteral("Cámara 6/12/6"));
    EXPECT_EQ(v.Proveedor(), QStringLiteral("000000003"));
    EXPECT_EQ(v.EspesorVidrio(), 12);
    EXPECT_DOUBLE_EQ(v.Peso(), 30);
    EXPECT_DOUBLE_EQ(v.Coste_M2_Minimo(), 0.5);
    ASSERT_EQ(v.Coste_Tramos_M_Pulido_Count(), 1);
    EXPECT_EQ(*v.Coste_Tramos_M_Pulido(0), (TDatos_Vidrio_CosteTramo_Eto{1, 5, true}));
    EXPECT_EQ(v.Coste_Tramos_M2_M2_Count(), 2);

    // Opened again: the same values and steps; Exit asks, No stays, Yes leaves.
    QString pesoOtraVez, proveedorOtraVez, pregunta;
    int pulidos = 0;
    bool sigueAbierta = false;
    d.Then([&](TForm& f) {
        d.Then([&](TForm& ficha) {
            pesoOtraVez = Edit(ficha, "EdPeso")->text();
            proveedorOtraVez = Edit(ficha, "EdProveedor")->text();
            pulidos = test::Find<TMyDrawGrid>(ficha, "GridCoste_Tramos_M_Pulido")->LinesCount();
            Responde(d, false, &pregunta);
            ficha.SetModalResult(mrCancel);
            sigueAbierta = ficha.ModalResult() == mrNone;
            Responde(d, true);
            ficha.SetModalResult(mrCancel);
        });
        TMyDbGrid* g = static_cast<TFichero_Vidrios_Form&>(f).Grid;
        QTest::keyClicks(g, QStringLiteral("6-12-6"));
        QTest::keyClick(g, Qt::Key_Return);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_EQ(pesoOtraVez, QStringLiteral("30,000"));
    EXPECT_EQ(proveedorOtraVez, QStringLiteral("000000003"));
    EXPECT_EQ(pulidos, 1);
    EXPECT_EQ(pregunta, QStringLiteral("¿ Esta seguro de salir sin guardar los cambios ?"));
    EXPECT_TRUE(sigueAbierta);
}

TEST_F(Vidrios, AGlassOfTheFamilyShowsItsInheritedValuesLocked)
{
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    bool espesorBloqueado = false, costeLibre = false, guardar = true;
    QString espesor, coste, familia;
    d.Then([&](TForm& ficha) {
        espesorBloqueado = Edit(ficha, "EdEspesorTotal")->isReadOnly();
        costeLibre = !Edit(ficha, "EdCoste_M2")->isReadOnly();
        espesor = Edit(ficha, "EdEspesorTotal")->text();
        coste = Edit(ficha, "EdCoste_M2")->text();
        familia = test::Find<QLabel>(ficha, "PanFamilia")->text();
        guardar = test::Find<TMyButton>(ficha, "Button_Save")->isEnabled();
        Responde(d, true);
        ficha.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(espesorBloqueado);
    EXPECT_TRUE(costeLibre);
    EXPECT_EQ(espesor, QStringLiteral("24"));
    EXPECT_EQ(coste, QStringLiteral("38,200"));
    EXPECT_EQ(familia, QStringLiteral("Doble acristalamiento con cámara"));
    EXPECT_TRUE(guardar);
}

// A new glass thickness gives the weight (2,5 kg/m² per mm), except where
// the family fixes the weight: the family's value stays in the locked box
// and is stored.  A weight the box would refuse (400 mm give 1.000 kg/m²,
// above 999,999) refuses the thickness with the reason, and nothing of it
// is stored.
TEST_F(Vidrios, TheFamilysWeightWinsAndAWeightThatDoesNotFitRefusesTheThickness)
{
    {
        TDatos_VidrioFam f;
        f.SetCodigo(QStringLiteral("PESADO"));
        f.SetNombre(QStringLiteral("Peso fijo"));
        f.SetPeso_Has(true);
        f.SetPeso(20);
        f.SaveToDatabase(true);
        data().VidriosFamAUX.Refresh();
    }
    struct Caso {
        const char* Codigo;
        const char* Familia;
        const char* Espesor;    // typed into the glass thickness
        const char* Peso;       // the weight box after it
        bool Rehusado;
        int EspesorGuardado;
        double PesoGuardado;
    } const casos[] = {
        {"FAM-6", "PESADO", "6", "20,000", false, 6, 20},
        {"FAM-500", "PESADO", "500", "20,000", false, 500, 20},
        {"SIN-399", "", "399", "997,500", false, 399, 997.5},
        {"SIN-400", "", "400", "", true, 0, 0},
        {"SIN-500", "", "500", "", true, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Codigo);
        QString peso, mensajes;
        bool salio = true, bloqueado = false;
        d.Then([&](TForm& ficha) {
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdCodigo"), QString::fromLatin1(k.Codigo)));
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdNombre"), QStringLiteral("Vidrio ") + QLatin1String(k.Codigo)));
            EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdProveedor"), QStringLiteral("3")));
            if (*k.Familia) {
                EXPECT_TRUE(TecleaYSale(Edit(ficha, "EdFamilia"), QString::fromLatin1(k.Familia)));
            }
            bloqueado = Edit(ficha, "EdPeso")->isReadOnly();
            mensajes = test::SaidWhy(&ficha, [&] {
                salio = TecleaYSale(Edit(ficha, "EdEspesorVidrio"), QString::fromLatin1(k.Espesor));
            });
            peso = Edit(ficha, "EdPeso")->text();
            if (k.Rehusado) {
                // Save stops at the thickness with the same reason.
                const QString alGuardar = test::SaidWhy(&ficha, [&] {
                    QTest::mouseClick(test::Find<TMyButton>(ficha, "Button_Save"), Qt::LeftButton);
                });
                EXPECT_EQ(ficha.ModalResult(), mrNone);
                EXPECT_EQ(alGuardar, mensajes);
                EXPECT_TRUE(Edit(ficha, "EdEspesorVidrio")->hasFocus());
                Responde(d, true);
                ficha.SetModalResult(mrCancel);
            } else {
                QTest::mouseClick(test::Find<TMyButton>(ficha, "Button_Save"), Qt::LeftButton);
                EXPECT_EQ(ficha.ModalResult(), mrOk);
            }
        });
        Fichero_Vidrios_Edit::Abrir(General::rem_Add);
        EXPECT_EQ(bloqueado, *k.Familia != 0);
        EXPECT_EQ(salio, !k.Rehusado);
        if (k.Rehusado) {
            EXPECT_EQ(mensajes, QStringLiteral("«Espesor vid. (mm)» tiene que estar entre 0 y 399: con %1 mm el peso "
                                               "sería %2 Kg/m², más de lo que cabe en «Peso (Kg/m²)» (999,999).")
                                    .arg(QLatin1String(k.Espesor), QLatin1String(k.Espesor) == QLatin1String("400")
                                                                         ? QStringLiteral("1.000")
                                                                         : QStringLiteral("1.250")));
            EXPECT_FALSE(Busca(data().Vidrios, QString::fromLatin1(k.Codigo), 13));
            continue;
        }
        EXPECT_EQ(peso, QString::fromUtf8(k.Peso));
        EXPECT_EQ(mensajes, QString());
        EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join(u'|').toStdString();
        ASSERT_TRUE(Busca(data().Vidrios, QString::fromLatin1(k.Codigo), 13));
        TDatos_VidrioVid v;
        v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
        EXPECT_EQ(v.EspesorVidrio(), k.EspesorGuardado);
        EXPECT_DOUBLE_EQ(v.Peso(), k.PesoGuardado);
    }
}

// The glass form keeps its data apart from the table and stores it whole:
// while it edits a glass, another workstation cannot change that glass (it
// waits on the lock), so the form stores over nothing it did not show;
// leaving lets the glass go. Before, the other workstation's change was
// stored and then written over by the form's save.
TEST_F(Vidrios, AGlassBeingEditedIsHeldUntilTheFormCloses)
{
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    TData otro(c.dir.path());
    otro.Vidrios.Abre();
    ASSERT_TRUE(Busca(otro.Vidrios, Demo::kVidrioMate, 13));
    bool bloqueado = false;
    d.Then([&](TForm& ficha) {
        try {
            otro.Vidrios.Edit();
            otro.Vidrios.Cancel();
        } catch (const talvex::EMessageAbort&) {
            bloqueado = true;
        }
        Responde(d, true);
        ficha.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(bloqueado);
    EXPECT_EQ(data().Vidrios.State(), db::dsBrowse);
    EXPECT_NO_THROW(otro.Vidrios.Edit());
    otro.Vidrios.Cancel();
    otro.CierraTodas();
}

TEST_F(Vidrios, TheDeleteStampsTheGlassFirstAllOrNothing)
{
    const TMaestro& vidrios = Maestro_Vidrios();
    const QString antes = Global::SelloAhora();
    int registro = -1;
    // A glass no stored structure names, named by a quote line's column.
    Demo::Alta(data().Presupu1, {{"NUMERO", QStringLiteral("2099/00001")}, {"VERSION", 1}, {"LINEA", 1},
                                 {"VIDRIO", Demo::kVidrioMate}});
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Vidrios}, [&] {
        ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
        registro = data().Vidrios.RecNo();
        d.Runner->Scripts.clear();
        // The usual question, then the one naming the uses.
        Responde(d, true);
        Responde(d, true);
        Maestro_Borrar(vidrios);
    });
    // The stamped row posted, then deleted.
    EXPECT_GE(escrituras, 2);
    EXPECT_FALSE(Busca(data().Vidrios, Demo::kVidrioMate, 13));
    GeneralApollo::Apollo_Env().SetDeleted(false);
    data().Vidrios.Go(registro);
    const bool borrado = data().Vidrios.Deleted();
    const QString usuario = Campo(data().Vidrios, "ULTUSUARIO");
    const QString cuando = Campo(data().Vidrios, "ULTCUANDO");
    TDatos_VidrioVid v;
    v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
    GeneralApollo::Apollo_Env().SetDeleted(true);
    EXPECT_TRUE(borrado);
    EXPECT_EQ(usuario, QStringLiteral("SUPER"));
    EXPECT_GE(cuando, antes);
    ASSERT_TRUE(v.Ok());
    EXPECT_EQ(v.UltUsuario(), QStringLiteral("SUPER"));
    EXPECT_EQ(v.UltCuando(), cuando);
}

TEST_F(Vidrios, RightsOfTheBrowseAndTheForm)
{
    // Open, add and show, not edit: edit disabled; copy, change of code and
    // bulk changes wait for their routines.
    c.Entra(QStringLiteral("ANA"), Permisos({83, 84, 88}));
    QStringList habilitados;
    d.Then([&](TForm& f) {
        for (const char* b : {"Button_Add", "Button_Edit", "Button_Delete", "Button_Show", "Button_UserF2",
                              "Button_UserF3", "Button_UserF4", "Button_UserF5"})
            if (test::Find<QToolButton>(f, b)->isEnabled())
                habilitados << QLatin1String(b);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios::Abrir(General::tem_Edit));
    EXPECT_EQ(habilitados, (QStringList{"Button_Add", "Button_Show", "Button_UserF2"}));
    // The record entry checks its rights where it runs: editing a glass of
    // another user needs 85 and 86.
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
    c.Entra(QStringLiteral("ANA"), Permisos({83, 85}));
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Edit));
    EXPECT_EQ(d.Reporter->messages, QStringList{"No tiene permiso para la operación."});
    EXPECT_EQ(d.Runner->Runs, 1);
}

TEST_F(Vidrios, AGlassShownByItsCode)
{
    EXPECT_FALSE(Fichero_Vidrios_Edit::AbrirCodigo(QString()));
    EXPECT_FALSE(Fichero_Vidrios_Edit::AbrirCodigo(QStringLiteral("NO-EXISTE")));
    EXPECT_EQ(d.Runner->Runs, 0);
    QString titulo, codigo;
    bool guardar = true, soloLectura = false;
    d.Then([&](TForm& ficha) {
        titulo = ficha.windowTitle();
        codigo = Edit(ficha, "EdCodigo")->text();
        guardar = test::Find<TMyButton>(ficha, "Button_Save")->isEnabled();
        soloLectura = Edit(ficha, "EdNombre")->isReadOnly();
        ficha.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Edit::AbrirCodigo(Demo::kVidrioBajoEmisivo));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando vidrio"));
    EXPECT_EQ(codigo, QStringLiteral("4-16-4BE"));
    EXPECT_FALSE(guardar);
    EXPECT_TRUE(soloLectura);
}

TEST_F(Vidrios, AStepGridKeepsEnterAndEscAndAnUnknownCodeOpensItsBrowse)
{
    ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioCamara, 13));
    bool guardarPorDefectoFuera = false, guardarPorDefectoDentro = true, sigueTrasEsc = false;
    QString pregunta, navegador, reagrupamiento;
    bool sigueEnReagrupamiento = false;
    int antes = -1, despues = -1;
    d.Then([&](TForm& ficha) {
        // A regrouping the regroupings do not have opens their browse; none
        // chosen: the code stays and so does the focus.
        d.Then([&](TForm& b) {
            navegador = b.objectName();
            b.SetModalResult(mrCancel);
        });
        sigueEnReagrupamiento = !TecleaYSale(Edit(ficha, "EdReagrupamiento"), QStringLiteral("zzz"));
        reagrupamiento = Edit(ficha, "EdReagrupamiento")->text();
        auto* guardar = test::Find<TMyButton>(ficha, "Button_Save");
        guardarPorDefectoFuera = guardar->Default();
        // Polished edges: one step added, the dialog opened again and left.
        auto* pulido = test::Find<TMyDrawGrid>(ficha, "GridCoste_Tramos_M_Pulido");
        pulido->setFocus();
        QApplication::processEvents();
        guardarPorDefectoDentro = guardar->Default();
        bool abierto = true;
        Tramo(QStringLiteral("2"), QStringLiteral("3"), &abierto);
        d.Then([](TForm& t) { t.SetModalResult(mrCancel); });
        QTest::keyClick(pulido, Qt::Key_Insert);
        antes = pulido->LinesCount();
        // Esc in the grid leaves the form open; Supr asks, Yes deletes.
        QTest::keyClick(pulido, Qt::Key_Escape);
        sigueTrasEsc = ficha.ModalResult() == mrNone;
        Responde(d, true, &pregunta);
        QTest::keyClick(pulido, Qt::Key_Delete);
        despues = pulido->LinesCount();
        Responde(d, true);
        ficha.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(guardarPorDefectoFuera);
    EXPECT_FALSE(guardarPorDefectoDentro);
    EXPECT_EQ(antes, 1);
    EXPECT_TRUE(sigueTrasEsc);
    EXPECT_EQ(pregunta, QStringLiteral("¿ Desea borrar el registro ?"));
    EXPECT_EQ(despues, 0);
    EXPECT_EQ(navegador, QStringLiteral("Fichero_Reagrupamientos_Form"));
    EXPECT_TRUE(sigueEnReagrupamiento);
    EXPECT_EQ(reagrupamiento, QStringLiteral("ZZZ"));
}

// Saving a new glass without its supplier opens the suppliers' browse to
// choose one, with the table's turn free: while it is open another
// workstation stores a new glass.  Before, every box was checked under the
// turn, and the other workstation waited behind "Numeración ocupada" until
// the user chose.
TEST_F(Vidrios, AnotherWorkstationStoresWhileTheSupplierIsChosen)
{
    bool otroGuardo = false, buscado = false;
    d.Then([&](TForm& f) {
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdCodigo"), QStringLiteral("6-12-6")));
        EXPECT_TRUE(TecleaYSale(Edit(f, "EdNombre"), QStringLiteral("Cámara 6/12/6")));
        d.Then([&](TForm& busqueda) {
            buscado = true;
            otroGuardo = OtroPuestoGuarda(c.dir.path(), QStringLiteral("Vidrios"), QStringLiteral("OTRO"));
            busqueda.SetModalResult(mrCancel);
        });
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
        EXPECT_EQ(f.ModalResult(), mrNone);
        Responde(d, true);
        f.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Fichero_Vidrios_Edit::Abrir(General::rem_Add));
    EXPECT_TRUE(buscado);
    EXPECT_TRUE(otroGuardo);
    EXPECT_TRUE(d.Runner->Scripts.empty());
    ASSERT_TRUE(Busca(data().Vidrios, QStringLiteral("OTRO"), 13));
    EXPECT_EQ(Campo(data().Vidrios, "NOMBRE"), QStringLiteral("Del otro puesto"));
    EXPECT_FALSE(Busca(data().Vidrios, QStringLiteral("6-12-6"), 13));
}
