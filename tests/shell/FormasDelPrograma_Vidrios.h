#pragma once
// Forms of the program as it opens them on the demo folder: the glass and glass-family dialogs (family mode, copy, change of code, the calculator's ranges) and the splash and data upgrade windows
// (FormasDelPrograma.h appends them to its table).
#include "FormasDelPrograma.h"

#include "../upgrade/EscritorViejo.h"

#include "controls/inputs/MyCheckBox.h"
#include "foundation/general/General_Paths.h"
#include "shell/Dlg_Splash.h"
#include "shell/Global_Actualizacion.h"
#include "shell/Utilidad_Actualizar.h"

#include <QScopeGuard>
#include <QTemporaryDir>

namespace formas {

// A check box of a form on the way ticked, as the user ticks it (left as it
// is when already ticked: the step runs again while probes are left).
inline void Marca(TForm& f, const char* nombre)
{
    if (auto* k = f.findChild<TMyCheckBox*>(QLatin1String(nombre)); k && !k->Checked())
        Pulsa(f, nombre);
}

// A range of the calculator's first step table: its page, the table marked
// to change (and, for the families, to be inherited by their glasses), then
// a new range.
inline void AnyadeTramoCalculo(TForm& f)
{
    Pagina(f, "PaginaIncrementos");
    Marca(f, "EdCoste_Tramos_M2_M2_Change");
    Marca(f, "EdCoste_Tramos_M2_M2_Has");
    PulsaAnyadirTramo(f);
}

// The data upgrade as the program runs it when started with ACTUALIZAR on
// Carpeta: the program's folder is Carpeta while it runs, its upgrade
// installed as the program's start installs it ("ACTUALIZANDO").  True when
// the upgrade ran to its end; the program's folder and the hook are given
// back.
inline bool ActualizaComoElPrograma(const QString& Carpeta)
{
    const QString programa = General::Folder_Exe();
    bool hecho = false;
    Global::SetActualizarDatos([&] { hecho = Utilidad_Actualizar::Abrir(); });
    const auto devuelve = qScopeGuard([&] {
        Global::SetActualizarDatos({});
        General::Folder_SetExe(programa);
    });
    General::Folder_SetExe(Carpeta);
    Guard::run([] { Global::TerminarActualizacion({QStringLiteral("ACTUALIZAR")}, QStringLiteral("talvex")); });
    return hecho;
}

// The version of the older folder the upgrade window's row upgrades: the
// steps of 3.07 and 3.16 convert its tables.  (Below 2.76 a step reads the
// profiles through the data module, pointing it at the folder: the program
// running on the demo would be left on it.)
inline const QString kVersionVieja = QStringLiteral("3.02");

inline const std::vector<FormFitCase>& FormasVidrios()
{
    static const std::vector<FormFitCase> formas = {
        // The glass browse's family filter (the demo has a family).
        {"Fichero_Vidrios_ModoFamilia_Form",
         Menu("Menu_Fic_Vidrios"),
         {{QStringLiteral("Fichero_Vidrios_Form"), Boton("Button_UserF2")}},
         false},
        // The glass families' change of code and copy (the change first: the
        // copies would hold each code the probes give).
        {"Fichero_VidriosFam_Rename_Form",
         Menu("Menu_Fic_VidriosFam"),
         {{QStringLiteral("Fichero_VidriosFam_Form"), Boton("Button_UserF4")}},
         false,
         {},
         false,
         CodigoGuardado(Global::fm_VidriosFam, "EdCodigoA")},
        {"Fichero_VidriosFam_Copy_Form",
         Menu("Menu_Fic_VidriosFam"),
         {{QStringLiteral("Fichero_VidriosFam_Form"), Boton("Button_UserF3")}},
         false,
         {},
         false,
         CodigoGuardado(Global::fm_VidriosFam, "EdCodigoA")},
        // A range of the calculator's step tables, glasses and families: the
        // calculator's grids show it.
        {"Fichero_Vidrios_Calc_EditTramo_Form",
         Menu("Menu_Fic_Vidrios"),
         {{QStringLiteral("Fichero_Vidrios_Form"), Boton("Button_UserF5")},
          {QStringLiteral("Fichero_Vidrios_Calc_Form"), AnyadeTramoCalculo}},
         false,
         {},
         false,
         TramoEnRejilla},
        {"Fichero_VidriosFam_Calc_EditTramo_Form",
         Menu("Menu_Fic_VidriosFam"),
         {{QStringLiteral("Fichero_VidriosFam_Form"), Boton("Button_UserF5")},
          {QStringLiteral("Fichero_VidriosFam_Calc_Form"), AnyadeTramoCalculo}},
         false,
         {},
         false,
         TramoEnRejilla},
        // Shown while the program starts, with the steps' words.
        {"Dlg_Splash_Form",
         [] {
             Dlg_Splash::Mostrar();
             Dlg_Splash::Estado(QStringLiteral("LEYENDO DATOS DE TABLAS DE JUNQUILLOS"));
             Dlg_Splash::Ocultar();
         },
         {},
         false},
        // Shown while a folder of an older version is upgraded.
        {"Utilidad_Actualizar_Form",
         [] {
             QTemporaryDir dir;
             const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("datos"));
             upgradetest::EscribeCarpetaVieja(carpeta, kVersionVieja);
             ActualizaComoElPrograma(carpeta);
         },
         {},
         false},
    };
    return formas;
}

} // namespace formas
