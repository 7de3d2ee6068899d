// The series: a new one starts not yet available, aluminium, from the
// catalogue's supplier; the save checks code, material, state, the three
// lengths and the supplier in that order, stopping on the first control at
// fault; the browse has no copy nor change of code.
#include "../masters_common/MastersTestSupport.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/grids/MyDbGrid.h"
#include "demo/Demo_Codigos.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_profiles/Fichero_Series.h"
#include "masters_profiles/MastersProfiles.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;

namespace {

// Works the series browse and its record form as a user would: d.Then queues what to do once a
// dialog is open, and the call that opens the dialog runs it, so each lambda must be queued before
// its opening call. What happened is then read from the call's return value, the table, the
// messages held by d.Reporter, and the locals the lambda filled in while the form still existed.
struct Series : ::testing::Test {
    Carpeta c;
    test::DialogScope d;
    // c and d are members, so they are already built when this runs. The last test needs the
    // installed declaration to open the browse through Global::AbrirFichero.
    Series() { MastersProfiles::Instala(); }
    TData& data() { return *c.data; }
    static TMyDbEdit* Edit(TForm& f, const char* n) { return test::Find<TMyDbEdit>(f, n); }
    // Sends a real mouse click and then drains the event queue, so the modal result and the focus
    // can be read straight after the call.
    static void Guarda(TForm& f)
    {
        QTest::mouseClick(test::Find<QWidget>(f, "Button_Save"), Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(Series, ANewSeriesIsNotYetAvailableAndTakesAnEmptySupplier)
{
    // -1 is what a combo gives with nothing selected, and also what is left if the lambda does not
    // run; both fail the checks after the dialog.
    int estado = -1, material = -1;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Añadiendo serie"));
        db::TDataSet& t = data().Series;
        EXPECT_EQ(t.FieldByName(QStringLiteral("ESTADO"))->AsInteger(), 4);
        EXPECT_EQ(t.FieldByName(QStringLiteral("MATERIAL"))->AsInteger(), 1);
        EXPECT_EQ(Edit(f, "EdProveedor")->text(), QStringLiteral("000000001"));
        // The combos hold the states and materials from 1 on.
        estado = test::Find<TMyDbComboBox>(f, "EdEstado")->currentIndex();
        material = test::Find<TMyDbComboBox>(f, "EdMaterial")->currentIndex();
        // Typed in lower case on purpose: the saved record is looked up below as PR70.
        Teclea(Edit(f, "EdCodigo"), QStringLiteral("pr70"));
        Teclea(Edit(f, "EdNombre"), QStringLiteral("Practicable 70"));
        // "000000001" is no supplier of this folder: emptied, it is accepted without a lookup.
        Edit(f, "EdProveedor")->setFocus();
        // With the whole text selected, the single Delete key empties the edit.
        Edit(f, "EdProveedor")->selectAll();
        QTest::keyClick(Edit(f, "EdProveedor"), Qt::Key_Delete);
        Guarda(f);
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_TRUE(Fichero_Series_Edit::Abrir(General::rem_Add));
    // The index is the stored value less one: state 4 sits at index 3, material 1 at index 0.
    EXPECT_EQ(estado, 3);
    EXPECT_EQ(material, 0);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    ASSERT_TRUE(Busca(data().Series, QStringLiteral("PR70"), 10));
    // Qt compares a null string equal to an empty one, so either form of an empty field passes.
    EXPECT_EQ(Campo(data().Series, "PROVEEDOR"), QString());
    EXPECT_EQ(data().Series.FieldByName(QStringLiteral("ESTADO"))->AsInteger(), 4);
    EXPECT_EQ(Campo(data().Series, "USUARIO"), QStringLiteral("SUPER"));
}

// 10000 is refused here while 9999 is saved in the table of cases below, which pins the upper
// limit from both sides.
TEST_F(Series, ABarOfTenThousandStopsTheSaveSilentlyOnItsLength)
{
    bool abierta = false, enBarras = false;
    d.Then([&](TForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificando serie"));
        TMyDbEdit* barras = Edit(f, "EdDptMedBar");
        barras->setFocus();
        // Without the selection the digits would be typed into the length already shown instead of
        // replacing it.
        barras->selectAll();
        Teclea(barras, QStringLiteral("10000"));
        Guarda(f);
        // mrNone means the form is still open. It has to be read before the cancel below
        // overwrites it.
        abierta = f.ModalResult() == mrNone;
        enBarras = barras->hasFocus();
        // A refused save leaves the dialog running, so the lambda must end it; the cancel is also
        // why Abrir returns false.
        f.SetModalResult(mrCancel);
    });
    ASSERT_TRUE(Busca(data().Series, Demo::kSeriePracticable, 10));
    EXPECT_FALSE(Fichero_Series_Edit::Abrir(General::rem_Edit));
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(enBarras);
    EXPECT_TRUE(d.Reporter->messages.isEmpty()) << d.Reporter->messages.join('\n').toStdString();
    // Searched again so that the check does not depend on where the form left the table's cursor.
    ASSERT_TRUE(Busca(data().Series, Demo::kSeriePracticable, 10));
    EXPECT_EQ(data().Series.FieldByName(QStringLiteral("DPTMEDBAR"))->AsInteger(), 6500);
}

// Most cases carry two faults, and the focus tells which one was met first: with bar and trimming
// lengths both at -1, the focus must land on EdDptMedBar. Only the repeated code gives a message;
// the other refusals just move the focus.
TEST_F(Series, TheSaveChecksInOrderAndStopsOnTheFirstFault)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, QVariant>> campos;   // written over a valid new series
        const char* foco;                                       // "": saved
        const char* mensaje;
    };
    // Together the cases mark the ranges: material 8 is refused and 7 saved, state 0 or 5 is a
    // fault and 1 is saved, a length of -1 is refused while 0 and 9999 pass.
    const Caso casos[] = {
        {"código repetido antes que todo",
         {{"CODIGO", Demo::kSeriePracticable}, {"MATERIAL", 0}, {"DPTMEDBAR", -1}},
         "EdCodigo", "Ya existe otra serie con este código"},
        {"material antes que estado", {{"MATERIAL", 8}, {"ESTADO", 0}}, "EdMaterial", ""},
        {"estado", {{"ESTADO", 5}, {"DPTMEDBAR", -1}}, "EdEstado", ""},
        {"barras antes que descabezado", {{"DPTMEDBAR", -1}, {"DPTMEDDES", -1}}, "EdDptMedBar", ""},
        {"descabezado", {{"DPTMEDDES", -1}, {"DPTMEDSIE", -1}}, "EdDptMedDes", ""},
        {"corte", {{"DPTMEDSIE", -1}}, "EdDptMedSie", ""},
        // The lengths come before the supplier: no lookup is tried.
        {"longitudes antes que proveedor", {{"DPTMEDSIE", -1}, {"PROVEEDOR", QStringLiteral("777")}},
         "EdDptMedSie", ""},
        {"límites admitidos, proveedor completado",
         {{"MATERIAL", 7}, {"ESTADO", 1}, {"DPTMEDBAR", 9999}, {"DPTMEDDES", 0}, {"PROVEEDOR", QStringLiteral("2")}},
         "", ""},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        // The codes run from S1 to S8, one per case, so a record saved by one case cannot be taken
        // for another's. S8 is the last case, read again after the loop.
        const QString codigo = QStringLiteral("S%1").arg(++n);
        QString foco;
        d.Reporter->messages.clear();
        d.Then([&](TForm& f) {
            auto& form = static_cast<TFichero_Edit_Form&>(f);
            db::TDataSet& t = data().Series;
            form.FValidar = false;   // written as stored, checked by the save
            t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
            t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Serie ") + codigo);
            t.FieldByName(QStringLiteral("PROVEEDOR"))->SetAsString(QString());
            // Written after the valid values, so a case can replace them, even the code itself as
            // the first one does.
            for (const auto& [campo, valor] : caso.campos)
                t.FieldByName(QLatin1String(campo))->SetAsVariant(valor);
            form.FValidar = true;
            Guarda(f);
            // An accepted save skips this block and leaves foco empty, which matches the empty
            // foco of its case.
            if (f.ModalResult() == mrNone) {
                foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                f.SetModalResult(mrCancel);
            }
        });
        Fichero_Series_Edit::Abrir(General::rem_Add);
        EXPECT_EQ(foco, QLatin1String(caso.foco)) << caso.nombre;
        EXPECT_EQ(d.Reporter->messages.join('\n'), QString::fromUtf8(caso.mensaje)) << caso.nombre;
        // !*caso.foco is true for an empty string, so the record must exist exactly when no
        // control was expected to be at fault.
        EXPECT_EQ(Busca(data().Series, codigo, 10), !*caso.foco) << caso.nombre;
    }
    ASSERT_TRUE(Busca(data().Series, QStringLiteral("S8"), 10));
    // The case wrote just "2"; the stored value is the full supplier code, completed on the way
    // through the save.
    EXPECT_EQ(Campo(data().Series, "PROVEEDOR"), Demo::kProveedorPerfiles);
    EXPECT_EQ(data().Series.FieldByName(QStringLiteral("DPTMEDBAR"))->AsInteger(), 9999);
}

TEST_F(Series, TheBrowseHasNoCopyNorChangeOfCode)
{
    // Starts true so that the test fails if the lambda does not run.
    bool copia = true;
    d.Then([&](TForm& f) {
        copia = f.findChild<QToolButton*>(QStringLiteral("Button_UserF3")) ||
                f.findChild<QToolButton*>(QStringLiteral("Button_UserF4"));
        TMyDbGrid* g = test::Find<TMyDbGrid>(f, "Grid");
        // F3 and F4 open nothing; the state is read, never shown.
        QTest::keyClick(g, Qt::Key_F3);
        QTest::keyClick(g, Qt::Key_F4);
        QStringList vistas;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            if (!g->isColumnHidden(i))
                vistas << g->model()->headerData(i, Qt::Horizontal).toString();
        // Makes sure the browse has visible columns, so the hidden last one is not merely part of
        // an empty layout.
        EXPECT_FALSE(vistas.isEmpty());
        EXPECT_TRUE(g->isColumnHidden(g->model()->columnCount() - 1));
        // Closes the browse; AbrirFichero returns only once the dialog has ended.
        QTest::keyClick(g, Qt::Key_Escape);
    });
    // Through the master's chooser entry: the declaration installed (its state column), not the plain browse.
    Global::AbrirFichero(Global::fm_Series)(General::tem_Edit);
    EXPECT_FALSE(copia);
    // One run is the browse itself, so neither F3 nor F4 opened a second form.
    EXPECT_EQ(d.Runner->Runs, 1);
}
