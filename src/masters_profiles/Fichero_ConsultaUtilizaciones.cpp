/*
 * Builds the common part of a query form that lists rows in a draw grid and lets one be chosen.
 * The constructor makes the button bar, the grid and the status panel; a derived form can then add
 * its own buttons, calls Prepara once to put the state label and OK after them, and Reconstruye
 * when it knows its rows. The derived form answers Filas(), while the grid is given only the count
 * and keeps the selected line. The outcome is the modal result together with Seleccionada().
 */
#include "masters_profiles/Fichero_ConsultaUtilizaciones.h"

#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyPanel.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Utilizaciones_Consultas.h"
#include "platform/base/Guard.h"
#include "store/Global_Ajustes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvex {

TFichero_ConsultaUtilizaciones_Form::TFichero_ConsultaUtilizaciones_Form(QWidget* parent) : TForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelBotones = new TMyPanel(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    FBarra = new QHBoxLayout(PanelBotones);
    FBarra->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(PanelBotones);
    Grid = new TMyDrawGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Button_Exit = Boton("Button_Exit", "EXIT", QStringLiteral("Pulse para salir sin seleccionar (<Esc>)"));
    Button_First = Boton("Button_First", "FIRST", QStringLiteral("Pulse para ir al primero"));
    Button_Previous = Boton("Button_Previous", "PREVIOUS", QStringLiteral("Pulse para ir al anterior"));
    Button_Next = Boton("Button_Next", "NEXT", QStringLiteral("Pulse para ir al siguiente"));
    Button_Last = Boton("Button_Last", "LAST", QStringLiteral("Pulse para ir al último"));
    connect(Button_Exit, &QToolButton::clicked, this, [this] { Guard::run([&] { SetModalResult(mrCancel); }); });
    connect(Button_First, &QToolButton::clicked, this, [this] { Mueve(0); });
    // No limits are applied here: on row 0 this asks for -1, and Next on the last of 5 rows asks
    // for 5, so what happens at the ends is up to Grid->SetLineSelected.
    connect(Button_Previous, &QToolButton::clicked, this, [this] { Mueve(Grid->LineSelected() - 1); });
    connect(Button_Next, &QToolButton::clicked, this, [this] { Mueve(Grid->LineSelected() + 1); });
    connect(Button_Last, &QToolButton::clicked, this, [this] { Mueve(Grid->LinesCount() - 1); });
    layout->addWidget(Grid, 1);
    PanelEstado = new TMyPanel(this);
    PanelEstado->setObjectName(QStringLiteral("PanelEstado"));
    auto* estado = new QHBoxLayout(PanelEstado);
    estado->setContentsMargins(8, 2, 8, 2);
    PanelUltUsuario = MaestroFormas::Etiqueta(PanelEstado, QStringLiteral("PanelUltUsuario"), QStringLiteral("Usuario"));
    PanelUltCuando = MaestroFormas::Etiqueta(PanelEstado, QStringLiteral("PanelUltCuando"),
                                             QStringLiteral("dd/mm/aaaa  hh:mm:ss"));
    PanelSobrante = MaestroFormas::Etiqueta(PanelEstado, QStringLiteral("PanelSobrante"), QString());
    PanelUltUsuario->setMinimumWidth(110);
    PanelUltCuando->setMinimumWidth(160);
    estado->addWidget(PanelUltUsuario);
    estado->addWidget(PanelUltCuando);
    estado->addWidget(PanelSobrante, 1);
    layout->addWidget(PanelEstado);
    Grid->SetEditMode(dgeemSelectOne);
    Grid->SetOperationsOk(0);
}

QToolButton* TFichero_ConsultaUtilizaciones_Form::Boton(const char* Nombre, const char* Glifo, const QString& Hint)
{
    QToolButton* t = MaestroFormas::BotonBarra(PanelBotones, QLatin1String(Nombre), Glifo, Hint);
    FBarra->addWidget(t);
    return t;
}

// Until this runs, ControlState and Button_Ok are null; a second call would add another label and
// another OK to the bar.
void TFichero_ConsultaUtilizaciones_Form::Prepara()
{
    ControlState = MaestroFormas::Etiqueta(PanelBotones, QStringLiteral("ControlState"), QString());
    FBarra->addWidget(ControlState, 1, Qt::AlignCenter);
    Button_Ok = Boton("Button_Ok", "OK", QStringLiteral("Pulse para seleccionar el actual (<Intro>)"));
    connect(Button_Ok, &QToolButton::clicked, this, [this] { Guard::run([&] { SetModalResult(mrOk); }); });
    General::MyStyle_LoadPanel(PanelBotones);
    PanelEstado->SetAlign(alBottom);
    General::MyStyle_LoadPanel(PanelEstado);
    PanelEstado->setVisible(Global::Glo_VariosUsuarios);
}

// Filas is the argument here and hides the method of that name. Both must give the same number:
// with 10 lines in the grid and Filas() giving 8, row 8 could be selected but Seleccionada would
// answer -1.
void TFichero_ConsultaUtilizaciones_Form::Reconstruye(int Filas)
{
    Grid->SetLinesCount(Filas);
    Grid->UpdateAll();
    // As any grid, it stands on its first row.
    if (Filas > 0 && Grid->LineSelected() < 0)
        Grid->SetLineSelected(0);
    // The last column takes the spare width.
    if (Grid->ColumnsVisible_Count() > 0)
        Grid->horizontalHeader()->setStretchLastSection(true);
}

void TFichero_ConsultaUtilizaciones_Form::Mueve(int Linea)
{
    if (Grid->LinesCount() > 0)
        Grid->SetLineSelected(Linea);
    // Done for an empty grid too, so that after a click on a move button the keys go to the grid.
    Grid->setFocus();
}

int TFichero_ConsultaUtilizaciones_Form::Seleccionada() const
{
    const int l = Grid->LineSelected();
    // The grid's line is checked against the rows of the derived form: with 3 rows, 2 gives 2,
    // while 3 or -1 gives -1.
    return l >= 0 && l < Filas() ? l : -1;
}

// With no rows mrOk is refused and mrCancel accepted, so an empty query can still be left with
// Exit or Esc.
bool TFichero_ConsultaUtilizaciones_Form::Form_OnCloseQuery(int ModalResult)
{
    // OK needs a chosen row; any other close is let through.
    return ModalResult != mrOk || Seleccionada() >= 0;
}

// A colour of the row's own state wins over the selection, and background and text are decided
// apart: a selected row with Fondo set and Fuente at -1 gets its own background under the
// palette's highlighted text. Zero counts as a colour; only negative values mean none.
void TFichero_ConsultaUtilizaciones_Form::DibujaCelda(const ConsultasUtilizaciones::TAspecto& Aspecto,
                                                      const QString& Texto, bool Seleccionada, QPainter& Canvas,
                                                      const QRect& Rect, Qt::Alignment Alineacion)
{
    const QPalette& p = Grid->palette();
    const QColor fondo = Aspecto.Fondo >= 0 ? MaestroFormas::ColorWindows(Aspecto.Fondo)
                         : Seleccionada     ? p.color(QPalette::Highlight)
                                            : p.color(QPalette::Base);
    const QColor fuente = Aspecto.Fuente >= 0 ? MaestroFormas::ColorWindows(Aspecto.Fuente)
                          : Seleccionada      ? p.color(QPalette::HighlightedText)
                                              : p.color(QPalette::Text);
    Canvas.fillRect(Rect, fondo);
    // A copy, so bold and strikeout do not pass to the grid's own font; both are set on each call,
    // so no cell inherits them from the one drawn before.
    QFont f = Grid->font();
    f.setBold(Aspecto.Negrita);
    f.setStrikeOut(Aspecto.Tachado);
    Canvas.setFont(f);
    Canvas.setPen(fuente);
    Canvas.drawText(Rect.adjusted(3, 0, -3, 0), int(Alineacion | Qt::AlignVCenter), Texto);
}

void TFichero_ConsultaUtilizaciones_Form::keyPressEvent(QKeyEvent* Evento)
{
    // Only a plain Esc is taken, and it ends here; with Shift or Ctrl it goes on to TForm like the
    // other keys.
    if (Evento->key() == Qt::Key_Escape && Evento->modifiers() == Qt::NoModifier) {
        Guard::run([&] { SetModalResult(mrCancel); });
        Evento->accept();
        return;
    }
    TForm::keyPressEvent(Evento);
}

} // namespace talvex
