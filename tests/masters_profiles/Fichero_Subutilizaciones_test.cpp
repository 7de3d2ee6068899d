// The sub-uses: a browse laid out for editing inside its grid, whose Add,
// Edit and Delete stay disabled whatever the rights and whose Show is hidden;
// no key opens a form.
#include "../masters_common/MastersTestSupport.h"
#include "controls/grids/MyDbGrid.h"
#include "masters_profiles/Fichero_Subutilizaciones.h"
#include "masters_profiles/MastersProfiles.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

TEST(Subutilizaciones, TheInGridLayoutOffersNothingToOpen)
{
    Carpeta c;
    test::DialogScope d;
    MastersProfiles::Instala();
    Demo::Alta(c.data->Subutili, {{"CODIGO", QStringLiteral("ALT")}, {"NOMBRE", QStringLiteral("Marco alto")}});
    Demo::Alta(c.data->Subutili, {{"CODIGO", QStringLiteral("BAJ")}, {"NOMBRE", QStringLiteral("Marco bajo")}});
    const int filas = c.data->Subutili.RecordCount();
    ASSERT_EQ(filas, 2);
    struct Vista {
        QString titulo;
        bool add = true, edit = true, del = true, show = true, navegacion = true, edOk = false;
        int filas = 0;
    } v;
    d.Then([&](TForm& f) {
        v.titulo = test::Find<QLabel>(f, "LabTitulo")->text();
        const auto activo = [&](const char* n) {
            auto* b = f.findChild<QToolButton*>(QLatin1String(n));
            return b && b->isEnabled();
        };
        v.add = activo("Button_Add");
        v.edit = activo("Button_Edit");
        v.del = activo("Button_Delete");
        auto* show = f.findChild<QToolButton*>(QStringLiteral("Button_Show"));
        v.show = show && show->isVisibleTo(&f);
        v.navegacion = f.findChild<QToolButton*>(QStringLiteral("Button_First")) != nullptr;
        v.edOk = f.findChild<QToolButton*>(QStringLiteral("Button_EdOk")) != nullptr;
        auto* g = test::Find<TMyDbGrid>(f, "Grid");
        v.filas = g->model()->rowCount();
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return})
            QTest::keyClick(g, k);
        if (f.ModalResult() == mrNone)
            f.SetModalResult(mrCancel);
    });
    // Through the master's chooser entry: the declaration installed, not the plain browse.
    Global::AbrirFichero(Global::fm_Subutilizaciones)(General::tem_Edit);
    EXPECT_EQ(v.titulo, QStringLiteral("Fichero de subutilizaciones (ordenado por Código)"));
    EXPECT_FALSE(v.add);
    EXPECT_FALSE(v.edit);
    EXPECT_FALSE(v.del);
    EXPECT_FALSE(v.show);
    EXPECT_FALSE(v.navegacion);
    EXPECT_TRUE(v.edOk);
    EXPECT_EQ(v.filas, filas);
    // Only the browse ran: no record form, no question.
    EXPECT_EQ(d.Runner->Runs, 1);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    EXPECT_EQ(c.data->Subutili.RecordCount(), filas);
}
