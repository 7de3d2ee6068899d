// "Editar tramo" over its four owners (glass, family, both bulk changes):
// one table of modes and typed thresholds, each case run on every owner.
// The thresholds are compared as stored, with three decimals, in all four.
// A number refused says why beside its box, without a message box.
#include "../../controls/ControlsTestSupport.h"
#include "../../support/TestPrint.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "catalogue/vidrios/Datos_Vidrios_CambiosMasivos.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"

#include <QLineEdit>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

struct Caso {
    const char* nombre;
    General::TRecordEditMode modo;
    int item;
    const char* desde;
    const char* valor;
    bool cierra;
    const char* mensaje;       // shown when refused
    const char* motivo;        // said beside the box when refused
    const char* rechazadoEn;   // the box keeping the focus
    std::vector<double> tabla; // thresholds afterwards
    int indice;                // Item afterwards
};

// Polished edges of every owner start from 1 (5 %), 2,5 (10 %) and 4 (20 %).
const Caso kCasos[] = {
    {"añade entre dos", General::rem_Add, -1, "3", "7", true, "", "", "", {1, 2.5, 3, 4}, 2},
    {"añade al principio", General::rem_Add, -1, "0,5", "1", true, "", "", "", {0.5, 1, 2.5, 4}, 0},
    {"1,0004 es el 1 que ya hay", General::rem_Add, -1, "1,0004", "5", false, "«Medida desde»: Ya existe este registro", "",
     "EdDesde", {1, 2.5, 4}, -1},
    {"fuera de rango", General::rem_Add, -1, "1.000", "5", false, "",
     "«Medida desde» tiene que estar entre 0 y 999,999.", "EdDesde", {1, 2.5, 4}, -1},
    {"no es un número", General::rem_Add, -1, "uno", "5", false, "",
     "«Medida desde»: escriba un número («uno» no lo es).", "EdDesde", {1, 2.5, 4}, -1},
    {"letras tras la cifra", General::rem_Add, -1, "2,5m", "5", false, "",
     "«Medida desde»: escriba un número («2,5m» no lo es).", "EdDesde", {1, 2.5, 4}, -1},
    {"incremento negativo", General::rem_Add, -1, "7", "-1", false, "",
     "«Incremento» tiene que estar entre 0 y 999,999.", "EdValor", {1, 2.5, 4}, -1},
    {"incremento con letras", General::rem_Add, -1, "7", "diez", false, "",
     "«Incremento»: escriba un número («diez» no lo es).", "EdValor", {1, 2.5, 4}, -1},
    {"solo el valor: en su sitio", General::rem_Edit, 0, "1", "6", true, "", "", "", {1, 2.5, 4}, 0},
    {"2,5004 es su propio umbral", General::rem_Edit, 1, "2,5004", "9", true, "", "", "", {1, 2.5, 4}, 1},
    {"un umbral nuevo lo mueve", General::rem_Edit, 0, "5", "6", true, "", "", "", {2.5, 4, 5}, 2},
    {"el umbral de otro", General::rem_Edit, 0, "2,5", "6", false, "«Medida desde»: Ya existe este registro", "", "EdDesde",
     {1, 2.5, 4}, 0},
};

// What is said beside a box now, "" when nothing.
QString dichoAlLado()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

template <class T>
void recorre(const char* dueno, const char* formulario,
             bool (*abrir)(General::TRecordEditMode, T*, int, int&))
{
    for (const Caso& c : kCasos) {
        test::DialogScope d;
        T datos;
        datos.Coste_Tramos_M_Pulido_Add(1, 5, true);
        datos.Coste_Tramos_M_Pulido_Add(2.5, 10, true);
        datos.Coste_Tramos_M_Pulido_Add(4, 20, true);
        QString nombre, foco, titulo, motivo;
        bool abierto = false;
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        d.Then([&](TForm& f) {
            nombre = f.objectName();
            titulo = f.windowTitle();
            test::Find<QLineEdit>(f, "EdDesde")->setText(QLatin1String(c.desde));
            test::Find<QLineEdit>(f, "EdValor")->setText(QLatin1String(c.valor));
            // Save by mouse, as the user leaves the dialog.
            QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
            abierto = f.ModalResult() == mrNone;
            motivo = dichoAlLado();
            if (abierto) {
                foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
                f.SetModalResult(mrCancel);
            }
        });
        int item = c.item;
        const bool r = abrir(c.modo, &datos, 3, item);
        const std::string donde = (QLatin1String(dueno) + QStringLiteral(": ") + QString::fromUtf8(c.nombre)).toStdString();
        EXPECT_EQ(nombre, QLatin1String(formulario)) << donde;
        EXPECT_EQ(r, c.cierra) << donde;
        EXPECT_EQ(!abierto, c.cierra) << donde;
        EXPECT_EQ(d.Reporter->messages.join(' '), QString::fromUtf8(c.mensaje)) << donde;
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << donde;
        if (!c.cierra) {
            EXPECT_EQ(foco, QLatin1String(c.rechazadoEn)) << donde;
        }
        std::vector<double> umbrales;
        for (int i = 0; i < datos.Coste_Tramos_M_Pulido_Count(); ++i)
            umbrales.push_back(datos.Coste_Tramos_M_Pulido(i)->Desde);
        EXPECT_EQ(umbrales, c.tabla) << donde;
        if (c.cierra) {
            EXPECT_EQ(item, c.indice) << donde;
        }
        // The other tables are never touched.
        EXPECT_EQ(datos.Coste_Tramos_M2_M2_Count(), 0) << donde;
    }
}

} // namespace

TEST(EditarTramo, OneDialogOverTheFourOwners)
{
    recorre<TDatos_VidrioVid>("vidrio", "Fichero_Vidrios_Edit_EditTramo_Form", &Fichero_Vidrios_Edit_EditTramo::Abrir);
    recorre<TDatos_VidrioFam>("familia", "Fichero_VidriosFam_Edit_EditTramo_Form",
                              &Fichero_VidriosFam_Edit_EditTramo::Abrir);
    recorre<TDatos_VidrioVid_Changes>("cambio de vidrios", "Fichero_Vidrios_Calc_EditTramo_Form",
                                      &Fichero_Vidrios_Calc_EditTramo::Abrir);
    recorre<TDatos_VidrioFam_Changes>("cambio de familias", "Fichero_VidriosFam_Calc_EditTramo_Form",
                                      &Fichero_VidriosFam_Calc_EditTramo::Abrir);
}

TEST(EditarTramo, WhatItShowsAndWhenItDoesNotOpen)
{
    test::DialogScope d;
    TDatos_VidrioVid vidrio;
    vidrio.Coste_Tramos_M2_M2_Add(2.5, 10, true);
    QString titulo, desde, valor;
    bool porcentaje = false, guardar = true, soloLectura = false;
    d.Then([&](TForm& f) {
        titulo = f.windowTitle();
        desde = test::Find<QLineEdit>(f, "EdDesde")->text();
        valor = test::Find<QLineEdit>(f, "EdValor")->text();
        soloLectura = test::Find<QLineEdit>(f, "EdDesde")->isReadOnly();
        porcentaje = static_cast<TFichero_Vidrios_Edit_EditTramo_Form&>(f).EdEsPorcentaje->Checked();
        guardar = test::Find<TMyButton>(f, "Button_Save")->isEnabled();
        f.SetModalResult(mrCancel);
    });
    int item = 0;
    EXPECT_FALSE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Show, &vidrio, 1, item));
    EXPECT_EQ(titulo, QStringLiteral("Mostrando tramo de incremento de coste €/m² si superamos area"));
    EXPECT_EQ(desde, QStringLiteral("2,500"));
    EXPECT_EQ(valor, QStringLiteral("10,000"));
    EXPECT_TRUE(porcentaje);
    EXPECT_TRUE(soloLectura);
    EXPECT_FALSE(guardar);
    // No owner, no such table, no such step: nothing shown.
    EXPECT_FALSE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, nullptr, 1, item));
    EXPECT_FALSE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, &vidrio, 0, item));
    EXPECT_FALSE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, &vidrio, 6, item));
    item = 1;
    EXPECT_FALSE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Edit, &vidrio, 1, item));
    EXPECT_EQ(d.Runner->Runs, 1);
    // An empty box reads 0: a new step from 0 with an increment of 0, in amount.
    d.Then([&](TForm& f) { f.SetModalResult(mrOk); });
    item = -1;
    EXPECT_TRUE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Add, &vidrio, 2, item));
    EXPECT_EQ(item, 0);
    ASSERT_EQ(vidrio.Coste_Tramos_M2_M_Count(), 1);
    EXPECT_EQ(*vidrio.Coste_Tramos_M2_M(0), (TDatos_Vidrio_CosteTramo_Eto{0, 0, false}));
}

// A step whose figures have more decimals than the boxes show, opened and
// saved untouched, keeps them; a figure typed is taken as typed.
TEST(EditarTramo, AStepSavedUntouchedKeepsItsFigures)
{
    test::DialogScope d;
    TDatos_VidrioVid vidrio;
    vidrio.Coste_Tramos_M2_M2_Add(2.5005, 10.0004, true);
    QString desde;
    d.Then([&](TForm& f) {
        desde = test::Find<QLineEdit>(f, "EdDesde")->text();
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
    });
    int item = 0;
    EXPECT_TRUE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Edit, &vidrio, 1, item));
    // 2.5005 is held as 2.50050000000000017 (above the half): shown as the
    // program rounds it.
    EXPECT_EQ(desde, QStringLiteral("2,501"));
    ASSERT_EQ(vidrio.Coste_Tramos_M2_M2_Count(), 1);
    EXPECT_EQ(vidrio.Coste_Tramos_M2_M2(0)->Desde, 2.5005);
    EXPECT_EQ(vidrio.Coste_Tramos_M2_M2(0)->Valor, 10.0004);
    d.Then([&](TForm& f) {
        test::Find<QLineEdit>(f, "EdValor")->setText(QStringLiteral("12"));
        QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
    });
    EXPECT_TRUE(Fichero_Vidrios_Edit_EditTramo::Abrir(General::rem_Edit, &vidrio, 1, item));
    EXPECT_EQ(vidrio.Coste_Tramos_M2_M2(0)->Desde, 2.5005);
    EXPECT_EQ(vidrio.Coste_Tramos_M2_M2(0)->Valor, 12);
}

namespace {

// A figure typed into each box and the box left with Tab: what the box then
// shows and says, and where the focus is.
struct Salida {
    const char* caja;
    const char* tecleado;
    const char* mostrado;   // the box's text after Tab
    const char* motivo;     // said beside the box, "" when it is left
    double guardado;        // the box's figure in the step saved
};
const Salida kSalidas[] = {
    {"EdDesde", "1,23456789", "1,235", "", 1.235},
    {"EdValor", "1,23456789", "1,235", "", 1.235},
    {"EdValor", "2,0004", "2,000", "", 2},
    {"EdDesde", "7", "7", "", 7},
    {"EdDesde", "1.000", "1.000", "«Medida desde» tiene que estar entre 0 y 999,999.", 0},
    {"EdValor", "diez", "diez", "«Incremento»: escriba un número («diez» no lo es).", 0},
};

template <class T>
void saleDeCadaCaja(const char* dueno, bool (*abrir)(General::TRecordEditMode, T*, int, int&))
{
    for (const Salida& s : kSalidas) {
        const std::string donde = QStringLiteral("%1: %2 %3")
                                      .arg(QLatin1String(dueno), QLatin1String(s.caja), QString::fromUtf8(s.tecleado))
                                      .toStdString();
        test::DialogScope d;
        T datos;
        QString mostrado, motivo, foco;
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        d.Then([&](TForm& f) {
            auto* caja = test::Find<QLineEdit>(f, s.caja);
            caja->setFocus();
            caja->selectAll();
            QTest::keyClicks(caja, QString::fromUtf8(s.tecleado));
            QTest::keyClick(caja, Qt::Key_Tab);
            mostrado = caja->text();
            motivo = dichoAlLado();
            foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            if (*s.motivo)
                f.SetModalResult(mrCancel);
            else
                QTest::mouseClick(test::Find<TMyButton>(f, "Button_Save"), Qt::LeftButton);
        });
        int item = -1;
        const bool guardado = abrir(General::rem_Add, &datos, 3, item);
        EXPECT_EQ(mostrado, QString::fromUtf8(s.mostrado)) << donde;
        EXPECT_EQ(motivo, QString::fromUtf8(s.motivo)) << donde;
        EXPECT_EQ(guardado, !*s.motivo) << donde;
        if (*s.motivo) {
            EXPECT_EQ(foco, QLatin1String(s.caja)) << donde;
            EXPECT_EQ(datos.Coste_Tramos_M_Pulido_Count(), 0) << donde;
            continue;
        }
        EXPECT_NE(foco, QLatin1String(s.caja)) << donde;
        // The save keeps what the box showed.
        ASSERT_EQ(datos.Coste_Tramos_M_Pulido_Count(), 1) << donde;
        const TDatos_Vidrio_CosteTramo_Eto& t = *datos.Coste_Tramos_M_Pulido(0);
        EXPECT_EQ(QLatin1String(s.caja) == QLatin1String("EdDesde") ? t.Desde : t.Valor, s.guardado) << donde;
    }
}

} // namespace

// Each figure box takes what the step keeps: leaving it with more decimals
// shows the figure the save keeps; a figure out of range or no number is
// refused there, before the save, the focus kept on the box.
TEST(EditarTramo, AFigureTypedShowsOnLeavingWhatTheSaveKeeps)
{
    saleDeCadaCaja<TDatos_VidrioVid>("vidrio", &Fichero_Vidrios_Edit_EditTramo::Abrir);
    saleDeCadaCaja<TDatos_VidrioFam>("familia", &Fichero_VidriosFam_Edit_EditTramo::Abrir);
    saleDeCadaCaja<TDatos_VidrioVid_Changes>("cambio de vidrios", &Fichero_Vidrios_Calc_EditTramo::Abrir);
    saleDeCadaCaja<TDatos_VidrioFam_Changes>("cambio de familias", &Fichero_VidriosFam_Calc_EditTramo::Abrir);
}
