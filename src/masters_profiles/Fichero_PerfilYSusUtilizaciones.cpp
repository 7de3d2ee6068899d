/*
 * Lets the user pick one use and sub-use of a given profile from a modal grid. Abrir checks the
 * start-up guard and the right, creates the form, puts the filters in its public fields and shows
 * it. Form_OnShow then sets the caption and columns, and Llena fills FDatos through the query in
 * ConsultasUtilizaciones. The cell callbacks read FDatos by line number, so a grid line and a row
 * of FDatos are the same index. When a row is accepted, Abrir copies it to the outputs while the
 * form still exists.
 */
#include "masters_profiles/Fichero_PerfilYSusUtilizaciones.h"

#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/grids/MyDrawGrid.h"
#include "store/Global_Permisos.h"

namespace talvex {


TFichero_PerfilYSusUtilizaciones_Form::TFichero_PerfilYSusUtilizaciones_Form(QWidget* parent)
    : TFichero_ConsultaUtilizaciones_Form(parent)
{
    setObjectName(QStringLiteral("Fichero_PerfilYSusUtilizaciones_Form"));
    setWindowTitle(QStringLiteral("Utilizaciones del perfil xxxx"));
    Prepara();
    Grid->SetOnCellGet([this](TMyDrawGrid*, int l, int c, QString& t) { Grid_OnCellGet(l, c, t); });
    Grid->SetOnCellDraw([this](TMyDrawGrid*, int l, int c, const QString& t, bool s, QPainter& p, const QRect& r,
                               Qt::Alignment a, bool& d) { Grid_OnCellDraw(l, c, t, s, p, r, a, d); });
}

void TFichero_PerfilYSusUtilizaciones_Form::Form_OnCreate()
{
    // An unknown use and empty sets mean no restriction to the query, but FSoloPerfil has no such
    // meaning and must be filled before the form is shown.
    FSoloPerfil.clear();
    FSoloUtilizacion = Datos::dpuUnknow;
    FSoloSiAperturas.Clear();
    FSoloSiLados.Clear();
    FDatos.clear();
}

void TFichero_PerfilYSusUtilizaciones_Form::Form_OnShow()
{
    setWindowTitle(ConsultasUtilizaciones::CaptionUtilizacionesDePerfil(FSoloPerfil, FSoloUtilizacion));
    Grid->Columns_SetAll(QStringList{QStringLiteral("Utilización          ; 40; Left  ; ; True; True"),
                                     QStringLiteral("Subutilizacion       ;  4; Left  ; ; True; True"),
                                     QStringLiteral("Nombre subutilizacion; 40; Left  ; ; True; True")},
                         true);
    Llena();
    Grid->setFocus();
}

void TFichero_PerfilYSusUtilizaciones_Form::Llena()
{
    // FDatos is replaced before the grid is rebuilt with the new count, so that a callback never
    // asks for a line of the old list.
    FDatos = ConsultasUtilizaciones::UtilizacionesDePerfil(FSoloPerfil, FSoloUtilizacion, FSoloSiAperturas, FSoloSiLados);
    Reconstruye(int(FDatos.size()));
}

void TFichero_PerfilYSusUtilizaciones_Form::Grid_OnCellGet(int Linea, int Columna, QString& Texto) const
{
    // The check comes before the cast to size_t, which would turn a line of -1 into a huge index.
    if (Linea < 0 || Linea >= Filas())
        return;
    const TFichero_PerfilYSusUtilizaciones_Dato& d = FDatos[size_t(Linea)];
    switch (Columna) {
    case 0: Texto = d.UtilizacionStr; break;
    case 1: Texto = d.Subutilizacion; break;
    case 2: Texto = d.SubutilizacionStr; break;
    default: break;
    }
}

void TFichero_PerfilYSusUtilizaciones_Form::Grid_OnCellDraw(int Linea, int, const QString& Texto, bool Seleccionada,
                                                            QPainter& Canvas, const QRect& Rect,
                                                            Qt::Alignment Alineacion, bool& Dibujada)
{
    if (Linea < 0 || Linea >= Filas())
        return;
    // The false is the same-series mark: all rows belong to one profile, so only its state and the
    // selection decide the look.
    DibujaCelda(ConsultasUtilizaciones::Aspecto(FDatos[size_t(Linea)].Estado, false, Seleccionada), Texto, Seleccionada,
                Canvas, Rect, Alineacion);
    // Set only once the cell has been painted here; a line out of range leaves the flag as the
    // grid passed it.
    Dibujada = true;
}

namespace Fichero_PerfilYSusUtilizaciones {

bool Abrir(const QString& Perfil, Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
           const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
           const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, Datos::TDatosPerfil_Utilizacion& Utilizacion,
           QString& Subutilizacion)
{
    // The filters are copied before the outputs are cleared: a caller may
    // pass the same variables.
    const QString perfil = DatosPerfilComun::Recorta(Perfil);
    const Datos::TDatosPerfil_Utilizacion soloUtilizacion = SoloUtilizacion;
    const Datos::TDatosPerfil_Utilizacion_SiAperturas aperturas = SoloSiAperturas;
    const Datos::TDatosPerfil_Utilizacion_SiLados lados = SoloSiLados;
    // From here on the outputs say "nothing chosen", and they stay so when a check fails or the
    // user cancels.
    Utilizacion = Datos::dpuUnknow;
    Subutilizacion.clear();
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(TFichero_ConsultaUtilizaciones_Form::kPermisoConsulta, true);
        auto form = Form_Create<TFichero_PerfilYSusUtilizaciones_Form>(Dlg_Owner());
        // The fields must be set before ShowModal, because Form_OnShow builds the caption and runs
        // the query from them.
        form->FSoloPerfil = perfil;
        form->FSoloUtilizacion = soloUtilizacion;
        form->FSoloSiAperturas = aperturas;
        form->FSoloSiLados = lados;
        form->resize(760, 560);
        General::Form_ScaleAndPlace(form.get(), 2);
        // Accepting is not enough: with an empty list there is no selected line, and -1 must not
        // reach the index below.
        if (form->ShowModal() != mrOk || form->Seleccionada() < 0)
            return false;
        const TFichero_PerfilYSusUtilizaciones_Dato& d = form->Datos()[size_t(form->Seleccionada())];
        Utilizacion = d.Utilizacion;
        Subutilizacion = d.Subutilizacion;
        return true;
    });
}

} // namespace Fichero_PerfilYSusUtilizaciones

} // namespace talvex
