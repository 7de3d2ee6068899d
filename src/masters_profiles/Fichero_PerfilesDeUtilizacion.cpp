/*
 * Lets the user pick a profile, with its sub-use, among those that have a given use. Abrir passes
 * the filters to the form and shows it; Form_OnShow resets the series filter, and Llena runs the
 * query and refills FDatos and the grid. Toggling the filter runs Llena again, so the list is
 * queried anew each time and not hidden row by row. Each change of line looks the profile up in
 * Data->PerfilesAUX to fill the band with its remark and picture. The callbacks and the final
 * choice all index FDatos by grid line.
 */
#include "masters_profiles/Fichero_PerfilesDeUtilizacion.h"

#include "catalogue/perfiles/Datos_Perfil_Comun.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/drawing/ImageExt.h"
#include "controls/grids/MyDrawGrid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro_Formas.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace talvex {


TFichero_PerfilesDeUtilizacion_Form::TFichero_PerfilesDeUtilizacion_Form(QWidget* parent)
    : TFichero_ConsultaUtilizaciones_Form(parent)
{
    setObjectName(QStringLiteral("Fichero_PerfilesDeUtilizacion_Form"));
    setWindowTitle(QStringLiteral("Perfiles con utilización xxxx"));
    Button_UserF3 = Boton("Button_UserF3", "FILTER", QStringLiteral("Pulse para quitar/poner el filtro por serie (<F5>)"));
    // The button runs the grid operation instead of toggling the filter itself, so both ways in
    // end in Grid_OnOperation.
    connect(Button_UserF3, &QToolButton::clicked, this, [this] { Grid->RunOperation(dgeoUserF3); });
    Prepara();
    // The band above the grid: the picture and the remark of the profile under the cursor.
    auto* banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("PanelImagen"));
    auto* h = new QHBoxLayout(banda);
    h->setContentsMargins(8, 4, 8, 4);
    Imagen = new TImageExt(banda);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setFixedSize(120, 80);
    Imagen->setProportional(true);
    Imagen->setCenter(true);
    PanelInfo = MaestroFormas::Etiqueta(banda, QStringLiteral("PanelInfo"), QStringLiteral("Observaciones..."));
    PanelInfo->setWordWrap(true);
    h->addWidget(Imagen);
    h->addWidget(PanelInfo, 1);
    // Index 1 puts the band after the first item of the form's layout. The static_cast is
    // unchecked, so that layout must exist by now and be a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, banda);
    Grid->SetOnCellGet([this](TMyDrawGrid*, int l, int c, QString& t) { Grid_OnCellGet(l, c, t); });
    Grid->SetOnCellDraw([this](TMyDrawGrid*, int l, int c, const QString& t, bool s, QPainter& p, const QRect& r,
                               Qt::Alignment a, bool& d) { Grid_OnCellDraw(l, c, t, s, p, r, a, d); });
    Grid->SetOnOperation([this](TMyDrawGrid*, TMyDrawGrid_Operation o, int) { Grid_OnOperation(o); });
    Grid->SetOnLineSelect([this](TMyDrawGrid*, int l) { Grid_OnLineSelect(l); });
}

void TFichero_PerfilesDeUtilizacion_Form::Form_OnCreate()
{
    FSoloUtilizacion = Datos::dpuUnknow;
    FSoloSiAperturas.Clear();
    FSoloSiLados.Clear();
    FSoloSerie.clear();
    FFiltered = false;
    FDatos.clear();
}

void TFichero_PerfilesDeUtilizacion_Form::Form_OnShow()
{
    // Each showing starts unfiltered, with the rows of the series marked among the others; this
    // must precede the caption and Llena, which both read the flag.
    FFiltered = false;
    setWindowTitle(ConsultasUtilizaciones::CaptionPerfilesDeUtilizacion(FSoloUtilizacion, FSoloSerie, FFiltered));
    // Without a series there is nothing to filter by, so the button is hidden; Grid_OnOperation
    // tests the same condition because the operation itself stays enabled.
    Button_UserF3->setVisible(!FSoloSerie.isEmpty());
    // The operations are a bit mask, with the bit position given by the operation's value; this
    // one is the only bit set.
    Grid->SetOperationsOk(1u << dgeoUserF3);
    Grid->Columns_SetAll(QStringList{QStringLiteral("Perfil               ; 13; Left  ; ; True; True"),
                                     QStringLiteral("Subutilizacion       ;  4; Left  ; ; True; True"),
                                     QStringLiteral("Serie                ; 10; Left  ; ; True; True"),
                                     QStringLiteral("Nombre perfil        ; 40; Left  ; ; True; True"),
                                     QStringLiteral("Nombre subutilizacion; 40; Left  ; ; True; True")},
                         true);
    Llena();
    Grid->setFocus();
}

void TFichero_PerfilesDeUtilizacion_Form::Llena()
{
    // Stays -1 when no row is of the series asked for, and then the selection is left as
    // Reconstruye leaves it.
    int primera = -1;
    FDatos = ConsultasUtilizaciones::PerfilesDeUtilizacion(FSoloUtilizacion, FSoloSiAperturas, FSoloSiLados, FSoloSerie,
                                                           FFiltered, &primera);
    Reconstruye(int(FDatos.size()));
    if (primera >= 0) {
        Grid->SetLineSelected(primera);
        // SetLineSelected comes first, since the scroll goes to the current index; centring shows
        // the neighbouring profiles on both sides.
        Grid->scrollTo(Grid->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    // Called directly so that the band matches the new list even if the selected line number has
    // not changed, or is emptied when there is no row.
    Grid_OnLineSelect(Grid->LineSelected());
}

void TFichero_PerfilesDeUtilizacion_Form::Grid_OnCellGet(int Linea, int Columna, QString& Texto) const
{
    if (Linea < 0 || Linea >= Filas())
        return;
    const TFichero_PerfilesDeUtilizacion_Dato& d = FDatos[size_t(Linea)];
    switch (Columna) {
    case 0: Texto = d.Perfil; break;
    case 1: Texto = d.Subutilizacion; break;
    // The series is not kept in the row but looked up by profile whenever the cell is asked for.
    case 2: Texto = Global::Perfil_Serie(d.Perfil); break;
    case 3: Texto = d.PerfilStr; break;
    case 4: Texto = d.SubutilizacionStr; break;
    default: break;
    }
}

void TFichero_PerfilesDeUtilizacion_Form::Grid_OnCellDraw(int Linea, int, const QString& Texto, bool Seleccionada,
                                                          QPainter& Canvas, const QRect& Rect,
                                                          Qt::Alignment Alineacion, bool& Dibujada)
{
    if (Linea < 0 || Linea >= Filas())
        return;
    const TFichero_PerfilesDeUtilizacion_Dato& d = FDatos[size_t(Linea)];
    // MismaSerie was worked out by the query for each row, so the highlight needs no comparison of
    // series while painting.
    DibujaCelda(ConsultasUtilizaciones::Aspecto(d.Estado, d.MismaSerie, Seleccionada), Texto, Seleccionada, Canvas,
                Rect, Alineacion);
    Dibujada = true;
}

void TFichero_PerfilesDeUtilizacion_Form::Grid_OnOperation(int Operacion)
{
    if (Operacion != dgeoUserF3 || FSoloSerie.isEmpty())
        return;
    // The flag changes before the caption and the query, as both take it. With rows of series A,
    // B, A and A asked for, the first press leaves the two A rows and the second brings back all
    // three.
    FFiltered = !FFiltered;
    setWindowTitle(ConsultasUtilizaciones::CaptionPerfilesDeUtilizacion(FSoloUtilizacion, FSoloSerie, FFiltered));
    Llena();
}

// Shows the remark and picture of the line's profile. A line out of range, a closed table or a
// code not found all end the same way, with the text and the image emptied, so that nothing of the
// previous profile remains.
void TFichero_PerfilesDeUtilizacion_Form::Grid_OnLineSelect(int Linea)
{
    db::TApolloTable* gemela = Data ? &Data->PerfilesAUX : nullptr;
    // The tests run left to right: the line is checked before FDatos is indexed and the table
    // before it is searched. The code is padded to 13 characters for the search on COD, so one of
    // 5 characters gets 8 more. When this is true gemela is not null and stands on the profile's
    // record, which the field reads below depend on.
    const bool hallado = Linea >= 0 && Linea < Filas() && gemela && gemela->Active() &&
                         GeneralApollo::Apollo_Busca(gemela, QStringLiteral("COD"),
                                                     General::Str_PadRight(FDatos[size_t(Linea)].Perfil, 13));
    PanelInfo->setText(hallado ? General::Str_TrimRight(gemela->FieldByName(QStringLiteral("OBSERVAC"))->AsString())
                               : QString());
    if (hallado)
        Imagen->LoadFromField(gemela->FieldByName(QStringLiteral("DIBBMP")));
    else
        Imagen->Clear();
}

namespace Fichero_PerfilesDeUtilizacion {

bool Abrir(Datos::TDatosPerfil_Utilizacion SoloUtilizacion,
           const Datos::TDatosPerfil_Utilizacion_SiAperturas& SoloSiAperturas,
           const Datos::TDatosPerfil_Utilizacion_SiLados& SoloSiLados, const QString& SoloSerie, QString& Perfil,
           QString& Subutilizacion)
{
    // SoloSerie is a reference and may be the very string passed as Perfil or Subutilizacion, so
    // it is copied before those are cleared.
    const QString serie = DatosPerfilComun::Recorta(SoloSerie);
    const Datos::TDatosPerfil_Utilizacion_SiAperturas aperturas = SoloSiAperturas;
    const Datos::TDatosPerfil_Utilizacion_SiLados lados = SoloSiLados;
    Perfil.clear();
    Subutilizacion.clear();
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        Global::CompruebaPermiso(TFichero_ConsultaUtilizaciones_Form::kPermisoConsulta, true);
        auto form = Form_Create<TFichero_PerfilesDeUtilizacion_Form>(Dlg_Owner());
        // Set between creation and ShowModal: Form_OnShow reads the filters, and also decides from
        // FSoloSerie whether the filter button is seen.
        form->FSoloUtilizacion = SoloUtilizacion;
        form->FSoloSiAperturas = aperturas;
        form->FSoloSiLados = lados;
        form->FSoloSerie = serie;
        form->resize(900, 600);
        General::Form_ScaleAndPlace(form.get(), 2);
        if (form->ShowModal() != mrOk || form->Seleccionada() < 0)
            return false;
        // A reference into the form's own vector, so the values are copied out before the form
        // goes at the end of the lambda.
        const TFichero_PerfilesDeUtilizacion_Dato& d = form->Datos()[size_t(form->Seleccionada())];
        Perfil = d.Perfil;
        Subutilizacion = d.Subutilizacion;
        return true;
    });
}

} // namespace Fichero_PerfilesDeUtilizacion

} // namespace talvex
