// Windows the program shows without running them modally (a splash, the
// window of a long operation): the fit check and the form prober see them
// as they are shown while a row opens them, and the upgrade window's row
// runs the program's upgrade to its end on an older folder.
#include "../controls/FormProbeTestSupport.h"
#include "FormasDelPrograma.h"

#include "store/Global_VersionDatos.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace talvex;
using test::FormFitCase;

namespace {

// A window shown and hidden as a long operation shows it, never run
// modally: a label, and a box when ConCaja.
void MuestraSinModal(const char* nombre, QRect donde, bool conCaja)
{
    QWidget w;
    w.setObjectName(QLatin1String(nombre));
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("Trabajando..."), &w));
    if (conCaja) {
        auto* e = new QLineEdit(&w);
        e->setObjectName(QStringLiteral("EdNombre"));
        layout->addWidget(e);
    }
    w.setGeometry(donde);
    w.show();
    QApplication::processEvents();
    w.hide();
}

// A form with nothing to type, run modally.
void AbreModal(const char* nombre)
{
    TForm w;
    w.setObjectName(QLatin1String(nombre));
    w.ShowModal();
}

const QRect kDentro(100, 100, 300, 200);

} // namespace

TEST(FormFit, AWindowShownWithoutBeingRunIsChecked)
{
    test::ExpectFormsFit({{"Prueba_Progreso_Form", [] { MuestraSinModal("Prueba_Progreso_Form", kDentro, false); }}});
    EXPECT_NONFATAL_FAILURE(test::ExpectFormsFit({{"Prueba_Fuera_Form",
                                                   [] {
                                                       MuestraSinModal("Prueba_Fuera_Form", QRect(100, 600, 300, 300),
                                                                       false);
                                                   }}}),
                            "Prueba_Fuera_Form on 1366x768: frame");
}

TEST(FormProbe, AWindowShownWithoutBeingRunIsReachedAndItsBoxesListed)
{
    const std::vector<FormFitCase> casos = {
        {"Prueba_Progreso_Form", [] { MuestraSinModal("Prueba_Progreso_Form", kDentro, false); }},
        {"Prueba_ConCaja_Form", [] { MuestraSinModal("Prueba_ConCaja_Form", kDentro, true); }},
        // Another window's name is not the row's window.
        {"Prueba_Nunca_Form", [] { MuestraSinModal("Prueba_Otra_Form", kDentro, false); }},
        // A modal form is one opening, not two.
        {"Prueba_Modal_Form", [] { AbreModal("Prueba_Modal_Form"); }},
    };
    const test::ProbeReport r = test::ProbeForms(casos, {}, false);
    EXPECT_EQ(r.Forms, 4);
    EXPECT_EQ(r.Openings, 3);
    EXPECT_EQ(r.Boxes, 1);
    EXPECT_EQ(r.Probes, 0);
    EXPECT_TRUE(r.Findings.empty()) << r.Findings_Text().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.NotReached,
              QStringList({QStringLiteral("Prueba_ConCaja_Form: shown without being run modally, its boxes not probed: EdNombre"),
                           QStringLiteral("Prueba_Nunca_Form: not shown")}));
}

// The row of the upgrade window upgrades a folder of an older version to
// the program's, and the program is left on the demo folder.
TEST(FormasVidrios, TheUpgradeRowRunsTheProgramsUpgradeOnAnOlderFolder)
{
    formas::ProgramaDemo programa;
    ASSERT_TRUE(programa.Iniciado);
    const QString demo = General::Folder_Exe();
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("datos"));
    upgradetest::EscribeCarpetaVieja(carpeta, formas::kVersionVieja);
    auto oido = std::make_shared<RecordingReporter>();
    const auto anterior = Guard::setReporter(oido);
    const bool hecho = formas::ActualizaComoElPrograma(carpeta);
    Guard::setReporter(anterior);

    EXPECT_TRUE(hecho) << oido->messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(oido->messages.isEmpty()) << oido->messages.join(QStringLiteral(" | ")).toStdString();
    auto configur = GeneralTable::Tabla_Abre(carpeta, QStringLiteral("CONFIGUR"), QString(), QString(), false, true,
                                             false, QStringList());
    configur->First();
    EXPECT_EQ(configur->FieldByName(QStringLiteral("VERSION"))->AsString().trimmed(), Global::VersionDatos());
    configur->Close();
    EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("Actualizaciones/Ok"))));
    // The program's folder and data module are the demo's again.
    EXPECT_EQ(General::Folder_Exe(), demo);
    EXPECT_EQ(General::Folder_AddBackslash(Data->CarpetaDatos()), General::Folder_AddBackslash(demo));
    EXPECT_TRUE(Data->Vidrios.Active());
}
