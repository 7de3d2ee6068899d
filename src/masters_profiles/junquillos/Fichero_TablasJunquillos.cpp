/*
 * Builds the read-only window of one glazing-bead table on top of the generic record form, and the
 * definition that plugs it into the shared browse and record openers. The constructor turns the
 * inherited button panel into a header and adds the tabs; showing the form then reads the record's
 * blob into one in-memory table and fills the controls from it. The grids hold no data of their
 * own: they ask for each cell's text from that table, and Show passes a pointer to the same table
 * to the row dialog of the list. List numbers start at 1 throughout, so the lookup arrays are read
 * at the number less one.
 */
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"

#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/General_Controls.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/FocusFrame.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "masters_common/Fichero.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/Maestro_SoloMostrar.h"
#include "masters_profiles/junquillos/Junquillos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace talvex {

namespace {

using namespace Junquillos;
using MaestroFormas::Utf8;

// The six grids: their name's prefix and their label, in the order of their lists.
struct TGridJunquillos {
    // Start of the object names of the frame, label, buttons and grid of one list, as in
    // "Reductores_Grid".
    const char* Prefijo;
    // Kept as UTF-8 bytes and turned into a QString through Utf8 when the label is made.
    const char* Etiqueta;
};
// Entry n - 1 belongs to list n, so the order must match both TLista and kDialogos: list 3 takes
// "CurvosDeClipar" here and EditJunquilloCurCli there. Reordering only one of them would put a
// grid under the wrong title or open the wrong dialog.
const TGridJunquillos kGrids[kListas] = {
    {"JuntasInteriores", "Juntas interiores"},   {"RectosDeClipar", "Junquillos rectos de clipar"},
    {"CurvosDeClipar", "Junquillos curvos de clipar"}, {"CurvosDeGrapa", "Junquillos curvos de grapa"},
    {"Reductores", "Junquillos reductores"},     {"Elementos", "Elementos finales"},
};

using TAbreFila = bool (*)(General::TRecordEditMode, TDatos_TablaJunquillos*, int&);
// Plain function pointers suffice because the six openers share one signature; the order is that
// of kGrids.
const TAbreFila kDialogos[kListas] = {
    &Fichero_TablasJunquillos_Edit_EditJuntaInterna::Abrir,   &Fichero_TablasJunquillos_Edit_EditJunquilloRecCli::Abrir,
    &Fichero_TablasJunquillos_Edit_EditJunquilloCurCli::Abrir, &Fichero_TablasJunquillos_Edit_EditJunquilloCurGra::Abrir,
    &Fichero_TablasJunquillos_Edit_EditJunquilloReduct::Abrir, &Fichero_TablasJunquillos_Edit_EditElemento::Abrir,
};

} // namespace

// The record form of a table. It works on its own copy of the data, FDatos, so the controls are
// filled by hand in Form_OnShow instead of following the record's fields.
class TFichero_TablasJunquillos_Edit_Form : public TFichero_Edit_Form {
public:
    // The base constructor has already made the panel, the buttons and the layout that are
    // rearranged here. The order matters: the header comes first, then the tab widget, then the
    // pages that need it as their parent.
    TFichero_TablasJunquillos_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TFichero_Edit_Form(Maestro, parent)
    {
        // Not bound to the record: the header shows the table's own code and
        // name, with "&Calcular", Exit and Save at its right.
        if (QWidget* datos = findChild<QWidget*>(QStringLiteral("PanelDatos")))
            datos->hide();
        // The base's button panel itself, not a new one; after the renaming a search by its former
        // object name no longer finds it.
        Datos_Panel = PanelBotones;
        Datos_Panel->setObjectName(QStringLiteral("Datos_Panel"));
        // The cast relies on the base laying this panel out with a QHBoxLayout.
        auto* barra = static_cast<QHBoxLayout*>(Datos_Panel->layout());
        // Deleting a widget's layout item leaves the widget alive as a child of the panel, which
        // is why Button_Exit and Button_Save can be added again further down, after the new
        // fields.
        while (QLayoutItem* item = barra->takeAt(0))
            delete item;
        barra->addWidget(MaestroFormas::Etiqueta(Datos_Panel, QStringLiteral("Datos_LabCodigo"), QStringLiteral("Tabla")));
        Datos_EdCodigo = new QLineEdit(Datos_Panel);
        Datos_EdCodigo->setObjectName(QStringLiteral("Datos_EdCodigo"));
        Datos_EdCodigo->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 9);
        Datos_EdNombre = new QLineEdit(Datos_Panel);
        Datos_EdNombre->setObjectName(QStringLiteral("Datos_EdNombre"));
        Datos_EdNombre->setMinimumWidth(360);
        barra->addWidget(Datos_EdCodigo);
        barra->addWidget(Datos_EdNombre, 1);
        barra->addSpacing(20);
        Datos_ButtonCalc = new TMyButton(Datos_Panel);
        Datos_ButtonCalc->setObjectName(QStringLiteral("Datos_ButtonCalc"));
        General::MyStyle_LoadButton(Datos_ButtonCalc, QStringLiteral("CALC"), QStringLiteral("&Calcular"),
                                    QStringLiteral("Pulse para calcular la tabla final de elementos"));
        MaestroFormas::Hint(Datos_ButtonCalc, QStringLiteral("Pulse para calcular la tabla final de elementos"));
        barra->addWidget(Datos_ButtonCalc);
        // Only the object names change; the inherited pointers go on leading to the same two
        // buttons.
        Button_Exit->setObjectName(QStringLiteral("Datos_ButtonExit"));
        Button_Save->setObjectName(QStringLiteral("Datos_ButtonSave"));
        barra->addWidget(Button_Exit);
        barra->addWidget(Button_Save);

        // The pattern left spare height under the header: the pages take it.
        auto* v = static_cast<QVBoxLayout*>(layout());
        // Goes backwards because takeAt moves the later items down by one. With spacers at 1 and
        // 2, a forward loop would remove 1, find the second spacer now at 1 and step past it to 2.
        for (int i = v->count() - 1; i >= 0; --i)
            if (v->itemAt(i)->spacerItem())
                delete v->takeAt(i);
        Paginas = new QTabWidget(this);
        Paginas->setObjectName(QStringLiteral("Paginas"));
        v->addWidget(Paginas, 1);
        // Comes last: the pages are children of Paginas, and their focus frames are given the exit
        // and save buttons.
        ConstruyePaginas();
    }

    // Fills the form in a fixed order: the base's part, the blob into FDatos, the controls from
    // FDatos, then the grids, whose line counts depend on the table just read.
    void Form_OnShow() override
    {
        TFichero_Edit_Form::Form_OnShow();
        // Not checked: a blob that cannot be read leaves an empty table, shown as such.
        Dialogo_LeeSinAviso(
            [this] { FDatos.LoadFrom_BlobField(Maestro().TablaPrincipal()->FieldByName(QStringLiteral("DATOS"))); });
        Datos_EdCodigo->setText(FDatos.Codigo);
        Datos_EdNombre->setText(FDatos.Nombre);
        // The order must be that of kEspacios in ConstruyePaginas, since the two lists meet only
        // through the index in FEspacios: entry 2 is the outer gasket space in both.
        const double espacios[] = {FDatos.EspacioTotal, FDatos.EspacioSilicona, FDatos.EspacioJuntaExterna,
                                   FDatos.EspacioJuntaFija};
        for (size_t i = 0; i < FEspacios.size(); ++i)
            General::ControlDeValor_Double(FEspacios[i], 1, espacios[i], 0);
        // Starts at 1 because slot 0 has no check box; the same kind number indexes the boxes and
        // TiposDisponibles.
        for (int k = 1; k < int(FDisponibles.size()); ++k)
            FDisponibles[size_t(k)]->SetChecked(FDatos.TiposDisponibles[size_t(k)]);
        Esquinero_EdEsquinero->setText(FDatos.Esquinero);
        Esquinero_PanEsquinero->setText(Dialogo_NombreAccesorio(FDatos.Esquinero));
        ActualizaControles();
        // 0 takes in all six grids, true sets their columns and line counts for the new data, and
        // -1 leaves the selected line alone.
        ActualizaGrids(0, true, -1);
        Paginas->setCurrentIndex(0);
        General::Form_ScaleAndPlace(this, 2);
        General::Control_SetFocus(std::vector<QWidget*>{Datos_EdCodigo, Datos_EdNombre, Button_Exit});
    }

    // Runs the base's refresh first and then sets the state of the controls that this form adds.
    void ActualizaControles() override
    {
        TFichero_Edit_Form::ActualizaControles();
        // The pointer is null until the constructor makes the button, so a call arriving earlier
        // ends after the base's part instead of reaching fields that do not exist yet.
        if (!Datos_ButtonCalc)
            return;
        // Off at every refresh, as the form shows the stored elements and calculates none.
        Datos_ButtonCalc->setEnabled(false);
        const QPalette& pal = palette();
        QList<QWidget*> campos = {Datos_EdCodigo, Datos_EdNombre, Esquinero_EdEsquinero};
        for (QLineEdit* e : FEspacios)
            campos << e;
        // Slot 0 is null and must stay out of the list, whose widgets are all used in the loop
        // below.
        for (int k = 1; k < int(FDisponibles.size()); ++k)
            campos << FDisponibles[size_t(k)];
        for (QWidget* w : campos)
            General::Control_SetReadOnly(w, false, pal.color(QPalette::Button), pal.color(QPalette::Base));
    }

    // Grids: a set with bit n for grid n (0: all); the columns set and the
    // lines counted again, or only a line selected (when 0 or more).
    void ActualizaGrids(unsigned Cuales, bool Columnas, int Linea)
    {
        // n is both the list number and the bit number, so bit 0 selects nothing. For grids 2 and
        // 4 Cuales is 4 + 16 = 20, and the other four are skipped.
        for (int n = 1; n <= kListas; ++n) {
            if (Cuales && !(Cuales & (1u << n)))
                continue;
            TMyDrawGrid* g = FGrids[size_t(n - 1)];
            g->SetOperationsOk(1u << dgeoShow);
            // Needed whenever FDatos has been loaded again: without a new count the grid would
            // keep the number of lines of the earlier data.
            if (Columnas) {
                g->Columns_SetAll(Junquillos::Columnas(TLista(n)), true);
                g->SetLinesCount(Cuantas(FDatos, TLista(n)));
                g->UpdateAll();
            }
            if (Linea >= 0)
                g->SetLineSelected(Linea);
            // The cell texts come from FDatos at drawing time, so a repaint is enough to show
            // changed values when neither columns nor counts are set.
            g->viewport()->update();
        }
    }

    // The single copy that the controls, the grid callbacks and the row dialogs read. The
    // callbacks reach it through this form and the dialogs by pointer, so it has to outlive them.
    TDatos_TablaJunquillos FDatos;
    TMyPanel* Datos_Panel = nullptr;
    QLineEdit* Datos_EdCodigo = nullptr;
    QLineEdit* Datos_EdNombre = nullptr;
    // Also serves ActualizaControles as the sign that the form's own controls are being built.
    TMyButton* Datos_ButtonCalc = nullptr;
    QLineEdit* Esquinero_EdEsquinero = nullptr;
    // Shows the name looked up for the corner piece code beside it.
    QLabel* Esquinero_PanEsquinero = nullptr;

private:
    // Builds the block of list n, from 1 to kListas: a frame with a title, a button bar and the
    // grid. It wires the grid to FDatos and to the row dialog, records it in FGrids and returns
    // the frame for the caller to place.
    QWidget* Grid(QWidget* Parent, int n)
    {
        const TGridJunquillos& d = kGrids[n - 1];
        const QString prefijo = QLatin1String(d.Prefijo);
        auto* marco = new QFrame(Parent);
        marco->setObjectName(prefijo + QStringLiteral("_Panel"));
        marco->setFrameStyle(QFrame::Box | QFrame::Plain);
        marco->setLineWidth(2);
        auto* v = new QVBoxLayout(marco);
        v->setContentsMargins(3, 3, 3, 3);
        v->setSpacing(2);
        auto* barra = new QHBoxLayout;
        QLabel* etiqueta = MaestroFormas::Etiqueta(marco, prefijo + QStringLiteral("_Label"), Utf8(d.Etiqueta));
        QFont f = etiqueta->font();
        f.setBold(true);
        etiqueta->setFont(f);
        barra->addWidget(etiqueta);
        QLabel* estado = MaestroFormas::Etiqueta(marco, prefijo + QStringLiteral("_ControlState"), QString());
        // The frame's colour marks the focus; its texts keep the window's.
        for (QLabel* l : {etiqueta, estado}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
            l->setPalette(p);
        }
        barra->addWidget(estado, 1, Qt::AlignCenter);
        auto* g = new TMyDrawGrid(marco);
        g->setObjectName(prefijo + QStringLiteral("_Grid"));
        struct TBoton {
            const char* Nombre;
            const char* Glifo;
            const char* Hint;
        };
        // The glyph name is also the key that decides what each button does in the loop below.
        // Hints with accents need the Utf8 conversion.
        const TBoton botones[] = {
            {"_Button_First", "FIRST", "Pulse para ir al primero"},     {"_Button_Previous", "PREVIOUS", "Pulse para ir al anterior"},
            {"_Button_Next", "NEXT", "Pulse para ir al siguiente"},     {"_Button_Last", "LAST", "Pulse para ir al último"},
            {"_Button_Add", "ADD", "Pulse para añadir"},                {"_Button_Delete", "DELETE", "Pulse para borrar"},
            {"_Button_Edit", "EDIT", "Pulse para modificar"},           {"_Button_Show", "SHOW", "Pulse para mostrar"},
        };
        for (const TBoton& b : botones) {
            QToolButton* t = MaestroFormas::BotonBarra(marco, prefijo + QLatin1String(b.Nombre), b.Glifo, Utf8(b.Hint));
            barra->addWidget(t);
            // A QByteArray makes the comparisons below compare text, where two char pointers would
            // compare addresses. The click handler also keeps its own copy of it.
            const QByteArray glifo = b.Glifo;
            // These three are drawn but disabled and get no click handler.
            if (glifo == "ADD" || glifo == "DELETE" || glifo == "EDIT")
                t->setEnabled(false);
            else
                connect(t, &QToolButton::clicked, this, [g, glifo] {
                    const int ultima = g->LinesCount() - 1;
                    if (glifo == "SHOW")
                        g->RunOperation(dgeoShow);
                    else if (ultima >= 0)
                        g->SetLineSelected(glifo == "FIRST"      ? 0
                                           : glifo == "LAST"     ? ultima
                                           : glifo == "PREVIOUS" ? std::max(0, g->LineSelected() - 1)
                                                                 : std::min(ultima, g->LineSelected() + 1));
                });
        }
        v->addLayout(barra);
        // Read-only, Show only: Enter, Space and a double click show the line.
        g->SetEditMode(dgeemEditFull);
        g->SetOperationsOk(1u << dgeoShow);
        General::Control_SetColor(g, palette().color(QPalette::Button));
        // Captures n by value because the callback runs long after this method has returned.
        g->SetOnCellGet([this, n](TMyDrawGrid*, int l, int c, QString& t) {
            t = Celda(FDatos, TLista(n), l, c, &Dialogo_NombrePerfil, &Dialogo_NombreAccesorio);
        });
        // l is the callback's own copy, so although the dialog takes the line by reference,
        // nothing it writes there reaches the grid's selection.
        g->SetOnOperation([this, n](TMyDrawGrid*, TMyDrawGrid_Operation op, int l) {
            Guard::run([&] {
                // Show changes nothing: no grid to refresh afterwards.
                if (op == dgeoShow)
                    kDialogos[n - 1](General::rem_Show, &FDatos, l);
            });
        });
        // Enter and Esc act in the grid while it has the focus.
        (new TFocusFrame(g, marco, fflLine))->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
        g->setMinimumHeight(fontMetrics().height() * 7);
        v->addWidget(g, 1);
        // ActualizaGrids goes through all the slots, so every list needs its call to Grid before
        // the form is shown.
        FGrids[size_t(n - 1)] = g;
        return marco;
    }

    // Makes the four tabs. The parameters come first, which is the page that Form_OnShow selects
    // by index 0, and between them the tabs call Grid once for each of the six lists.
    void ConstruyePaginas()
    {
        // "Parámetros": the bead kinds offered, the spaces, the inner gaskets and the corner piece.
        auto* parametros = new QWidget(Paginas);
        parametros->setObjectName(QStringLiteral("PaginaParametros"));
        auto* pv = new QVBoxLayout(parametros);
        auto* arriba = new QHBoxLayout;
        auto* tipos = new QGroupBox(QStringLiteral("Tipo junquillos disponibles"), parametros);
        tipos->setObjectName(QStringLiteral("Disponibles_Panel"));
        auto* tg = new QGridLayout(tipos);
        // Kinds are numbered from 1; the empty slot lets the kind itself be the index.
        FDisponibles[0] = nullptr;
        for (int k = 1; k <= Datos::dejeReductor; ++k) {
            auto* c = new TMyCheckBox(tipos);
            c->setObjectName(QStringLiteral("Disponibles_Tipo%1").arg(k));
            const QString texto = Datos::DatosEstructura_JunquillosExt_Texto(Datos::TDatosEstructura_JunquillosExt(k), 0);
            c->SetCaption(texto);
            c->setMinimumWidth(fontMetrics().horizontalAdvance(texto) + fontMetrics().height() * 3);
            // Straight kinds 1 to 4, curved 5 to 8, then the reducers.
            tg->addWidget(c, k <= 4 ? k - 1 : k <= 8 ? k - 5 : 0, k <= 4 ? 0 : k <= 8 ? 1 : 2);
            FDisponibles[size_t(k)] = c;
        }
        arriba->addWidget(tipos, 1);
        auto* espacios = new QGroupBox(QStringLiteral("Espacios"), parametros);
        espacios->setObjectName(QStringLiteral("Espacios_Panel"));
        auto* eg = new QGridLayout(espacios);
        // Object names and labels of the spaces, one for each slot of FEspacios and in the order
        // in which Form_OnShow lists the values.
        const std::pair<const char*, const char*> kEspacios[] = {{"Espacios_EdTotal", "Espacio total"},
                                                                 {"Espacios_EdSilicona", "Espacio silicona"},
                                                                 {"Espacios_EdJuntaExterna", "Espacio junta ext."},
                                                                 {"Espacios_EdJuntaFija", "Espacio junta fija"}};
        for (size_t i = 0; i < FEspacios.size(); ++i) {
            auto* e = new QLineEdit(espacios);
            e->setObjectName(QLatin1String(kEspacios[i].first));
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 12);
            // The label takes its name from the field, as "LabEspacios_EdTotal", so the field's
            // object name must be set before this.
            eg->addWidget(MaestroFormas::Etiqueta(espacios, QStringLiteral("Lab") + e->objectName(),
                                                  QLatin1String(kEspacios[i].second)),
                          int(i), 0);
            eg->addWidget(e, int(i), 1);
            FEspacios[i] = e;
        }
        arriba->addWidget(espacios);
        pv->addLayout(arriba);
        pv->addWidget(Grid(parametros, tjl_JuntasInternas), 1);
        auto* esquinero = new QHBoxLayout;
        esquinero->addWidget(MaestroFormas::Etiqueta(parametros, QStringLiteral("Esquinero_Label"),
                                                     QStringLiteral("Esquinero")));
        Esquinero_EdEsquinero = new QLineEdit(parametros);
        Esquinero_EdEsquinero->setObjectName(QStringLiteral("Esquinero_EdEsquinero"));
        Esquinero_EdEsquinero->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 9);
        Esquinero_PanEsquinero = MaestroFormas::Etiqueta(parametros, QStringLiteral("Esquinero_PanEsquinero"), QString());
        Esquinero_PanEsquinero->setFrameShape(QFrame::StyledPanel);
        esquinero->addWidget(Esquinero_EdEsquinero);
        esquinero->addWidget(Esquinero_PanEsquinero, 1);
        pv->addLayout(esquinero);
        Paginas->addTab(parametros, QStringLiteral("Parámetros"));

        // Adds a tab with one grid for each list given; the equal stretch shares the height evenly
        // between them.
        const auto pagina = [&](const char* nombre, const QString& titulo, std::initializer_list<TLista> listas) {
            auto* w = new QWidget(Paginas);
            w->setObjectName(QLatin1String(nombre));
            auto* l = new QVBoxLayout(w);
            for (TLista n : listas)
                l->addWidget(Grid(w, n), 1);
            Paginas->addTab(w, titulo);
        };
        pagina("PaginaJunquillos1", QStringLiteral("Junquillos 1"), {tjl_RectosDeClipar, tjl_CurvosDeClipar});
        pagina("PaginaJunquillos2", QStringLiteral("Junquillos 2"), {tjl_CurvosDeGrapa, tjl_Reductores});
        pagina("PaginaElementos", QStringLiteral("Elementos"), {tjl_Elementos});
    }

    // The grid of list n is at n - 1.
    std::array<TMyDrawGrid*, kListas> FGrids{};
    std::array<QLineEdit*, 4> FEspacios{};
    // One slot more than the highest kind, because slot 0 is left null.
    std::array<TMyCheckBox*, Datos::dejeReductor + 1> FDisponibles{};
};

// The definition shared by the browse and the record form: the basic one for this table, with the
// show-only class, its own captions and the function that makes the form above.
const TMaestro& Maestro_TablasJunquillos()
{
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid for whoever holds it.
    static const TMaestro m = [] {
        TMaestro t = Maestro_Basico(Global::fm_TablasJunquillos);
        t.Clase = mcl_SoloMostrar;
        t.BotonesUsuario = Maestro_CopiaYRenombraApagados();
        t.CaptionFicha = QStringLiteral("Tabla de junquillos");
        // The texts go in the order showing, modifying, adding.
        t.CaptionsFicha = {QStringLiteral("Mostrando tabla de junquillos"), QStringLiteral("Modificando tabla de junquillos"),
                           QStringLiteral("Añadiendo tabla de junquillos")};
        // Captures nothing and takes the definition as a parameter, so it does not refer to the
        // static object while that is still being built.
        t.CreaFicha = [](const TMaestro& maestro, QWidget* parent) -> TFichero_Edit_Form* {
            return new TFichero_TablasJunquillos_Edit_Form(maestro, parent);
        };
        return t;
    }();
    return m;
}

namespace Fichero_TablasJunquillos {
bool Abrir(General::TTableEditMode Modo)
{
    return Fichero::Abrir(Maestro_TablasJunquillos(), Modo);
}
} // namespace Fichero_TablasJunquillos

namespace Fichero_TablasJunquillos_Edit {
// Uses the same definition as the browse, so both lead to the same form and captions.
bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::Abrir(Maestro_TablasJunquillos(), Modo);
}
bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_TablasJunquillos(), Codigo);
}
} // namespace Fichero_TablasJunquillos_Edit

} // namespace talvex
