// What the glass and family routines write, all or nothing: a failure
// injected at each write of a copy, a change of code, a family's save and a
// family's delete leaves both tables as they were (records and indexes); the
// complete run is then checked.  And a bulk change's filter: codes holding
// quotes or ".AND." select exactly those glasses.
//
// Demo folder: family CAMARA (supplier 000000003, thickness 24, minimum
// 0,5 m², area steps 2,5 → 10 % and 4 → 20 %) and its glasses 4-16-4 (base
// 32,50), 4-16-4BE (41,00), 33.1-14-4 (55,80) and 4MATE-16-4 (38,20), all
// stamped by SUPER on 20261201090000.
#include "../../masters_common/MastersTestSupport.h"
#include "../../support/TestTables.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "demo/Demo_Codigos.h"
#include "masters_business/MastersBusiness.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_business/vidrios/Vidrios_Operaciones.h"
#include "masters_business/vidrios/Vidrios_Reglas.h"
#include "masters_common/Maestro.h"
#include "store/Filtros_Classes.h"
#include "store/Global_Carpetas.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Each test hands its writes as a closure to ExpectAllOrNothing with the tables to watch, then
// checks the number of writes it returns and the records the complete run left. The closure runs
// more than once, so it sets up whatever it depends on, such as the current record or the queued
// answers. The helpers and the tests share the cursor of Vidrios: a lookup moves it and Campo
// reads the record it stands on, so the order of lookups matters. Stamps are compared with this
// constant to tell records that were stamped again from those that were not.
const QString kSelloDemo = QStringLiteral("20261201090000");

// Members are built in order, the folder first and the dialog scope second, and the constructor
// body then installs the business routines, before any test body runs.
struct VidriosTodoONada : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    VidriosTodoONada() { MastersBusiness::Instala(); }
    TData& data() { return *c.data; }

    // Loads the glass from its DATOS field and leaves the Vidrios cursor on its record, which
    // later Campo calls rely on. With an unknown code the object comes back as constructed, so
    // tests of a new code check Ok() before its values.
    TDatos_VidrioVid Vidrio(const QString& codigo)
    {
        TDatos_VidrioVid v;
        if (Busca(data().Vidrios, codigo, 13))
            v.LoadFrom_BlobField(data().Vidrios.FieldByName(QStringLiteral("DATOS")));
        return v;
    }
    // Collects the codes of a family's glasses by going to each record number in turn, so the
    // cursor ends on the last one. A family without glasses gives an empty list.
    QStringList DeFamilia(const QString& familia)
    {
        QStringList r;
        for (int registro : VidriosOperaciones::VidriosDeFamilia(familia)) {
            data().Vidrios.Go(registro);
            r << Campo(data().Vidrios, "CODIGO");
        }
        return r;
    }
};

} // namespace

TEST_F(VidriosTodoONada, ACopyOfAGlass)
{
    // Taken before the copy, so the new stamp can be required to be no earlier. Stamps are text
    // with the year first, so comparing them as strings follows their dates.
    const QString antes = Global::SelloAhora();
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Vidrios, &data().VidriosFam}, [&] {
        VidriosOperaciones::Copiar(Maestro_Vidrios(), Demo::kVidrioCamara, QStringLiteral("4-16-4C"));
    });
    EXPECT_EQ(escrituras, 1);
    // The original is loaded before the search for the copy because Vidrio moves the cursor. In
    // the other order the Campo checks below would read the original's record.
    const TDatos_VidrioVid origen = Vidrio(Demo::kVidrioCamara);
    ASSERT_TRUE(Busca(data().Vidrios, QStringLiteral("4-16-4C"), 13));
    EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), Demo::kFamiliaCamara);
    EXPECT_EQ(Campo(data().Vidrios, "ESPESOR"), QStringLiteral("24"));
    EXPECT_EQ(Campo(data().Vidrios, "ULTUSUARIO"), QStringLiteral("SUPER"));
    EXPECT_GE(Campo(data().Vidrios, "ULTCUANDO"), antes);
    // The glass is held twice, in the table's own fields and in DATOS. The checks above read the
    // fields and these read DATOS, so a copy that updated just one of them would fail.
    const TDatos_VidrioVid copia = Vidrio(QStringLiteral("4-16-4C"));
    ASSERT_TRUE(copia.Ok());
    EXPECT_EQ(copia.Codigo(), QStringLiteral("4-16-4C"));
    EXPECT_EQ(copia.Nombre(), origen.Nombre());
    EXPECT_DOUBLE_EQ(copia.Coste_M2(), 32.5);
    EXPECT_EQ(copia.Tramos(vtr_M2_M2), origen.Tramos(vtr_M2_M2));
    EXPECT_GE(copia.UltCuando(), antes);
    // The original keeps its stamp.
    EXPECT_EQ(origen.UltCuando(), kSelloDemo);
}

TEST_F(VidriosTodoONada, AChangeOfCodeOfAGlass)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().Vidrios}, [&] {
        // Renombrar receives just the new code and works on the current record, so each run has to
        // find the old code first. A failed ASSERT here leaves the closure, not the whole test.
        ASSERT_TRUE(Busca(data().Vidrios, Demo::kVidrioBajoEmisivo, 13));
        VidriosOperaciones::Renombrar(Maestro_Vidrios(), QStringLiteral("4-16-4LE"));
    });
    EXPECT_EQ(escrituras, 1);
    EXPECT_FALSE(Busca(data().Vidrios, Demo::kVidrioBajoEmisivo, 13));
    const TDatos_VidrioVid v = Vidrio(QStringLiteral("4-16-4LE"));
    ASSERT_TRUE(v.Ok());
    EXPECT_EQ(v.Codigo(), QStringLiteral("4-16-4LE"));
    EXPECT_DOUBLE_EQ(v.Coste_M2(), 41);
    // Changing a glass's own code stamps it again, unlike the change of its family's code in the
    // next test.
    EXPECT_NE(v.UltCuando(), kSelloDemo);
}

TEST_F(VidriosTodoONada, AChangeOfCodeOfAFamilyCarriesItsGlasses)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().VidriosFam, &data().Vidrios}, [&] {
        ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
        VidriosOperaciones::Renombrar(Maestro_VidriosFam(), QStringLiteral("CAM24"));
    });
    // The family and its four glasses.
    EXPECT_EQ(escrituras, 5);
    EXPECT_TRUE(DeFamilia(Demo::kFamiliaCamara).isEmpty());
    EXPECT_EQ(DeFamilia(QStringLiteral("CAM24")).size(), 4);
    // This lookup also leaves the cursor on the 4MATE-16-4 record, which the last Campo check
    // reads.
    const TDatos_VidrioVid v = Vidrio(Demo::kVidrioMate);
    EXPECT_EQ(v.Familia(), QStringLiteral("CAM24"));
    // The glasses are not stamped.
    EXPECT_EQ(v.UltCuando(), kSelloDemo);
    EXPECT_EQ(Campo(data().Vidrios, "ULTCUANDO"), kSelloDemo);
}

TEST_F(VidriosTodoONada, AFamilySavedPassesItsValuesToItsGlasses)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().VidriosFam, &data().Vidrios}, [&] {
        ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
        TDatos_VidrioFam f;
        // The family is read afresh from the current record in every run, so no run starts from an
        // object altered by the one before.
        VidriosOperaciones::LeeFamilia(&data().VidriosFam, f);
        // The Has flag marks the cost as a value the family sets, and 30 is what its glasses must
        // then take. Their costs of 32.50, 41, 55.80 and 38.20 all differ from it, so four glasses
        // are written besides the family: five writes.
        f.SetCoste_M2_Has(true);
        f.SetCoste_M2(30);
        VidriosOperaciones::GuardaFamilia(f, false);
    });
    EXPECT_EQ(escrituras, 5);
    for (const QString& codigo : {Demo::kVidrioCamara, Demo::kVidrioBajoEmisivo, Demo::kVidrioLaminar,
                                  Demo::kVidrioMate}) {
        const TDatos_VidrioVid v = Vidrio(codigo);
        EXPECT_DOUBLE_EQ(v.Coste_M2(), 30) << codigo.toStdString();
        // The cost passed down changes the glass without giving it a new stamp.
        EXPECT_EQ(v.UltCuando(), kSelloDemo) << codigo.toStdString();
    }
    // Saved again with nothing new: no glass is written.
    const int otra = talvex_test::ExpectAllOrNothing({&data().VidriosFam, &data().Vidrios}, [&] {
        ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
        TDatos_VidrioFam f;
        VidriosOperaciones::LeeFamilia(&data().VidriosFam, f);
        VidriosOperaciones::GuardaFamilia(f, false);
    });
    // The one write is the family's own record. The glasses already hold 30, so none of them
    // differs from what the family gives.
    EXPECT_EQ(otra, 1);
}

TEST_F(VidriosTodoONada, AFamilyDeletedLeavesItsGlassesTheirValues)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().VidriosFam, &data().Vidrios}, [&] {
        ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
        // A run stopped by an injected failure may leave answers unused. Clearing them lets every
        // run start with exactly the two accepted questions queued below.
        d.Runner->Scripts.clear();
        Responde(d, true);
        Responde(d, true);
        VidriosOperaciones::BorrarFamilia();
    });
    // The family stamped, deleted; its four glasses.
    EXPECT_EQ(escrituras, 6);
    EXPECT_FALSE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
    // The laminated glass loses its family both in DATOS and in the FAMILIA field, but keeps
    // thickness 24, minimum 0.5 and the two area steps as values of its own.
    const TDatos_VidrioVid v = Vidrio(Demo::kVidrioLaminar);
    EXPECT_EQ(v.Familia(), QString());
    EXPECT_EQ(Campo(data().Vidrios, "FAMILIA"), QString());
    EXPECT_EQ(v.EspesorTotal(), 24);
    EXPECT_DOUBLE_EQ(v.Coste_M2_Minimo(), 0.5);
    EXPECT_EQ(v.Coste_Tramos_M2_M2_Count(), 2);
    EXPECT_EQ(v.UltCuando(), kSelloDemo);
}

TEST_F(VidriosTodoONada, AFamilyDeleteAnsweredNoChangesNothing)
{
    const talvex_test::TablesSnapshot antes = talvex_test::SnapshotTables({&data().VidriosFam, &data().Vidrios});
    // The first pass refuses the first question. The second accepts it and refuses the next, so
    // both ways of backing out are covered, and in each the first question must be the warning
    // that the family is in use.
    for (int no = 0; no < 2; ++no) {
        ASSERT_TRUE(Busca(data().VidriosFam, Demo::kFamiliaCamara, 13));
        QString primera;
        if (no == 0) {
            Responde(d, false, &primera);
        } else {
            Responde(d, true, &primera);
            Responde(d, false);
        }
        EXPECT_FALSE(VidriosOperaciones::BorrarFamilia());
        EXPECT_EQ(primera, QStringLiteral("ESTA FAMILIA SE USA EN ALGÚN VIDRIO. ¿ Está seguro de eliminarla ?"));
    }
    // An empty difference means that neither pass changed the two tables.
    EXPECT_EQ(talvex_test::SnapshotDifference(antes, talvex_test::SnapshotTables({&data().VidriosFam, &data().Vidrios})),
              QString());
}

TEST_F(VidriosTodoONada, ACopyOfAFamilyLeavesItsGlasses)
{
    const int escrituras = talvex_test::ExpectAllOrNothing({&data().VidriosFam, &data().Vidrios}, [&] {
        VidriosOperaciones::Copiar(Maestro_VidriosFam(), Demo::kFamiliaCamara, QStringLiteral("CAMARA2"));
    });
    EXPECT_EQ(escrituras, 1);
    ASSERT_TRUE(Busca(data().VidriosFam, QStringLiteral("CAMARA2"), 13));
    TDatos_VidrioFam f;
    f.LoadFrom_BlobField(data().VidriosFam.FieldByName(QStringLiteral("DATOS")));
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.Codigo(), QStringLiteral("CAMARA2"));
    EXPECT_TRUE(f.EspesorTotal_Has());
    EXPECT_EQ(f.Coste_Tramos_M2_M2_Count(), 2);
    // The glasses stay with the original family: none under CAMARA2 and still four under CAMARA.
    // That is why the copy costs a single write.
    EXPECT_TRUE(DeFamilia(QStringLiteral("CAMARA2")).isEmpty());
    EXPECT_EQ(DeFamilia(Demo::kFamiliaCamara).size(), 4);
}

TEST_F(VidriosTodoONada, AFilterSelectsExactlyTheCodesItNames)
{
    // Codes that would be operators or quotes in query text.
    for (const char* codigo : {"A\"B", "A.AND.B", "X'Y", "A\"B .OR."}) {
        TDatos_VidrioVid v;
        v.SetCodigo(QString::fromLatin1(codigo));
        v.SetNombre(QStringLiteral("Prueba"));
        v.SetCoste_M2(10);
        v.SaveToDatabase(true);
    }
    // The check of the filter looks its codes up in VidriosAUX, so that table is refreshed after
    // the four saves for it to find them.
    data().VidriosAUX.Refresh();
    const QString filtro = QStringLiteral("A\"B, A.AND.B");
    EXPECT_TRUE(Vidrios_FiltroValido(filtro, [&](const QString& clave) {
        return GeneralApollo::Apollo_Busca(&data().VidriosAUX, QStringLiteral("COD"), clave);
    }));
    // This local c hides the fixture's folder of the same name for the rest of the test. data()
    // still reaches the folder, being a member function.
    TDatos_VidrioVid_Changes c;
    c.FiltroVidrios().SetTexto(filtro);
    // The change flag goes with the value: the flag asks for the cost to be altered and 12 is the
    // new cost.
    c.SetCoste_M2_Change(true);
    c.SetCoste_M2(12);
    const TDatos_Vidrios_Cambios_Resultado r = c.DoIt();
    EXPECT_EQ(r.Modificados, (QStringList{"A\"B", "A.AND.B"}));
    // The glasses the filter does not name keep the 10 they were saved with, while A.AND.B goes
    // from 10 to 12.
    EXPECT_DOUBLE_EQ(Vidrio(QStringLiteral("X'Y")).Coste_M2(), 10);
    EXPECT_DOUBLE_EQ(Vidrio(QStringLiteral("A\"B .OR.")).Coste_M2(), 10);
    EXPECT_DOUBLE_EQ(Vidrio(QStringLiteral("A.AND.B")).Coste_M2(), 12);
}
