#pragma once
// The listings' tests: the demo folder with the program started on it
// (PresupuestoDemo.h) and the filters' edit hooks, a scripted runner for the options windows and the
// message boxes, two printers in the system, every saved record back to its
// first showing, and helpers to drive a window and read a listing's PDF.
#include "ControlsTestSupport.h"
#include "PresupuestoDemo.h"
#include "ReportUiTestSupport.h"
#include "TestPdf.h"

#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "report_ui/GlobalFastReport.h"
#include "shell/Shell_Hooks.h"
#include "store/Global_Ajustes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace listadostest {

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::DialogScope;

template <class Carpeta = printoutstest::CarpetaPrograma>
class ListadoTestDe : public ::testing::Test {
protected:
    void SetUp() override
    {
        Listados::NuevaEjecucion();
        Global::Glo_MostrarHints = true;
        // The filters read and write the edits as the program's start-up lets them.
        Shell::InstallFiltrosHooks();
    }
    void TearDown() override { Listados::NuevaEjecucion(); }

    template <class T = QWidget>
    static T* Ctl(TForm& f, const QString& nombre)
    {
        T* w = f.findChild<T*>(nombre);
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }
    static Listados::TListado_Form& Listado(TForm& f) { return dynamic_cast<Listados::TListado_Form&>(f); }
    // The destination chosen as the user chooses it.
    static void Destino(TForm& f, GlobalFastReport::TFR_Destino d)
    {
        TMyComboBox* c = Listado(f).EdDestino;
        c->setCurrentIndex(int(d));
        emit c->activated(int(d));
    }
    static void Teclea(TForm& f, const QString& edit, const QString& texto)
    {
        QLineEdit* e = Ctl<QLineEdit>(f, edit);
        e->clear();
        QTest::keyClicks(e, texto);
    }
    // OK (the form stays open when a check fails).
    static void Acepta(TForm& f) { f.SetModalResult(mrOk); }
    // The next script records the message box's text and closes it.
    void Mensaje()
    {
        dialogos.Then([this](TForm& f) {
            if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
                mensajes << l->text();
            f.SetModalResult(mrOk);
        });
    }
    QString Pdf(const QString& nombre) const { return p.Listados() + u'/' + nombre + QStringLiteral(".pdf"); }
    QString TextoPdf(const QString& nombre) const { return talvex_test::PdfText(Pdf(nombre)); }

    Carpeta p;
    // Two printers in the system, the first the default.
    reportuitest::SystemPrinters impresoras{{"Oficina", "Taller"}, "Oficina"};
    DialogScope dialogos;
    QStringList mensajes;
};

using ListadoTest = ListadoTestDe<>;

} // namespace listadostest
