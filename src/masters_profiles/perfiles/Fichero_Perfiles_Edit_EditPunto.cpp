// The point dialog: one point of the profile as the points tree hands it
// over, its panels by its case, its other profiles by series and by code
// (sorted, codes named by the case), and Copy of those lists.
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/grids/MyDrawGrid.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/runtime/FormFit.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/enums/Enums_Accessories.h"
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/general/General_Compare.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Fila.h"
#include "masters_profiles/perfiles/Perfiles_Reglas.h"
#include "platform/base/Guard.h"
#include "store/Global_Lookups.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace talvex {

namespace {

using MaestroFormas::Utf8;

// Gives the name shown beside a code, looked up in the table that Que stands for. The name starts
// empty, so a lookup that leaves it untouched yields a blank, as does a kind with no names of its
// own.
QString nombreOtro(Perfiles::TNombresOtros Que, const QString& Codigo)
{
    QString nombre;
    switch (Que) {
    case Perfiles::pno_Perfiles: return Dialogo_NombrePerfil(Codigo);
    case Perfiles::pno_Lamas: Global::Lamas_Nombre(Codigo, nombre); return nombre;
    case Perfiles::pno_Fraileros: Global::Frailero_Nombre(Codigo, nombre); return nombre;
    default: return {};
    }
}

// Abrir hands the point over through Pon, and Form_OnShow builds every control from that copy. The
// series, codes and names are kept in string lists which the two grids read through callbacks, so
// the lists and not the grids hold the data that Copia uses.
class TFichero_Perfiles_Edit_EditPunto_Form : public TPerfilFila_Form {
public:
    explicit TFichero_Perfiles_Edit_EditPunto_Form(QWidget* parent)
        : TPerfilFila_Form(QStringLiteral("Fichero_Perfiles_Edit_EditPunto_Form"), QStringLiteral("Punto de perfil"),
                           parent)
    {
    }
    // Must be called before the form is shown. The point is copied, so the caller's item is not
    // touched by the dialog; the view is only pointed to and has to outlive the form.
    void Pon(TDatos_Perfil_Puntos* Datos, const TDatos_Perfil_Puntos_Item& Params)
    {
        FDatos = Datos;
        FParams = Params;
    }

    void Form_OnShow() override
    {
        using namespace Datos;
        const TDatos_Perfil_Puntos_Item& p = FParams;
        EdUtilizacion = GrupoPerfil(p.Perfil, p.Utilizacion, p.Subutilizacion);
        EdCaso = ComboDe("EdCaso", "Tipo punto", &DatosPerfilPunto_Caso_LlenaCombo, p.Caso);

        // Each Grupo call opens a panel, and the controls built after it land there, so the order
        // of these calls matters. ActualizaPaneles finds some panels again by the names given
        // here.
        Grupo("PanelPunto", QStringLiteral("Punto"), 0);
        EdX = Edit("EdX", QStringLiteral("X"), QString(), 6);
        EdY = Edit("EdY", QStringLiteral("Y"), QString(), 6);
        General::ControlDeValor_Double(EdX, 1, p.X, 0);
        General::ControlDeValor_Double(EdY, 1, p.Y, 0);
        // Six characters typed, but a figure shown is never cut ("-1.050,3").
        for (QLineEdit* e : {EdX, EdY}) {
            // Measured from the text, so the value must already be in the field: those 8
            // characters raise the limit to 8, while "12,5" leaves it at 6.
            e->setMaxLength(std::max(6, int(e->text().size())));
            e->setAlignment(Qt::AlignRight);
        }
        ComboDe("EdRecomendado", "Ok", &DatosPerfilPunto_Recomendado_LlenaCombo, p.Recomendado);
        EdGirarOtro = ComboDe("EdGirarOtro", "Girar otro", &DatosPerfil_Giro_LlenaCombo, p.GirarOtro);

        Grupo("PanelOtro", QStringLiteral("El otro"), 0);
        ComboDe("EdOtroUtilizacion", "Utilización", &DatosPerfil_Utilizacion_LlenaCombo, p.OtroUtilizacion);
        EdOtroSubutilizacionSi = Check("EdOtroSubutilizacionSi", QStringLiteral("Subutilizac."));
        // This tick also decides whether the code and name beside it are visible, so it is set
        // before ActualizaPaneles reads it.
        EdOtroSubutilizacionSi->SetChecked(p.OtroSubutilizacionSi);
        EdOtroSubutilizacionCual = Codigo("EdOtroSubutilizacionCual", "", p.OtroSubutilizacionCual, 4);
        EdOtroSubutilizacionCual->setMaxLength(4);
        PanOtroSubutilizacionCual = Panel(EdOtroSubutilizacionCual, "PanOtroSubutilizacionCual");
        PanOtroSubutilizacionCual->setText(PerfilesFila::subutilizacion(p.OtroSubutilizacionCual));

        Grupo("PanelRestricciones", QStringLiteral("Restricciones"), 0);
        ComboDe("EdSiCorte", "Cortes", &DatosPerfilPunto_SiCorte_LlenaCombo, p.SiCorte);
        ComboDe("EdSiLado", "Lado", &DatosPerfilPunto_SiLado_LlenaCombo, p.SiLado);

        ConstruyeIncluir();
        // The lists sorted, the codes named as the case says.
        FSeries.clear();
        // Blanks are cut before sorting, so the order is that of the text actually shown and
        // copied.
        for (const QString& s : p.OtrosSeries)
            FSeries << General::Str_TrimRight(s);
        General::Str_SortCollated(FSeries);
        FCodigos.clear();
        for (const QString& c : p.OtrosCodigos)
            FCodigos << General::Str_TrimRight(c);
        General::Str_SortCollated(FCodigos);
        // One kind of name serves the whole list, as it depends on the point's case and not on
        // each code.
        const Perfiles::TNombresOtros que = Perfiles::NombresOtros(p.Caso);
        // Names are looked up after the sort, walking the sorted codes, so that FNombres[i]
        // belongs to FCodigos[i]. Sorting the codes again later would put names beside the wrong
        // codes.
        FNombres.clear();
        for (const QString& c : FCodigos)
            FNombres << nombreOtro(que, c);
        EdOtrosTodos->SetChecked(p.OtrosTodos);
        // The grids were built with no lines; they get their counts only now that the lists behind
        // their callbacks are complete.
        for (TMyDrawGrid* g : {GridSeries, GridCodigos}) {
            g->SetLinesCount(g == GridSeries ? int(FSeries.size()) : int(FCodigos.size()));
            g->UpdateAll();
            g->SetLineSelected(0);
        }

        static const char* const kTitulos[] = {"Mostrando punto de perfil", "Modificando punto de perfil",
                                               "Añadiendo punto de perfil"};
        // Scaled once, by Presenta; then every control whole and the dialog
        // placed at full height (a second scaling squeezed it below its
        // contents).
        Presenta(Utf8(PerfilesFila::titulo(kTitulos, FEditMode)), std::vector<QWidget*>{EdUtilizacion, EdCaso, EdX, Button_Exit});
        // Reads the case combo and the tick rather than FParams, so both must already hold the
        // point's values.
        ActualizaPaneles();
        AnchosEnteros();
        // Worked out from the size after the widths were widened. Without a valid rectangle the
        // form stays where Presenta left it.
        const QRect sitio = General::Form_CalcPlacement(2, false, size(), FormRuntime::Room(this));
        if (sitio.isValid()) {
            setGeometry(sitio);
            FormRuntime::SetPlaced(this, true);
            FormRuntime::FitToScreen(this);
        }
    }

    // Each control at least as wide as what it shows, in the font it has
    // after the scaling: "Todos" with its caption, X and Y with their
    // figures, both lists with all their columns.
    void AnchosEnteros()
    {
        EdOtrosTodos->setMinimumWidth(EdOtrosTodos->sizeHint().width());
        for (QLineEdit* e : {EdX, EdY}) {
            // A figure 58 pixels wide asks for 70; a field with a minimum of 60 is then widened to
            // 70, and one already at 80 is left alone.
            const int ancho = e->fontMetrics().horizontalAdvance(e->text()) + 12;
            if (ancho > e->minimumWidth()) {
                e->setMinimumWidth(ancho);
                // The maximum is raised along with the minimum, since a field of limited width
                // could otherwise end up with a minimum above its maximum.
                e->setMaximumWidth(std::max(e->maximumWidth(), ancho));
            }
        }
        for (TMyDrawGrid* g : {GridSeries, GridCodigos}) {
            // Room for the scroll bar is counted even when it is hidden. With a frame of 1, a bar
            // of 16 and columns of 80 and 300, the grid needs 2 + 16 + 380 = 398 pixels.
            int ancho = 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
            for (int k = 0; k < g->model()->columnCount(); ++k)
                ancho += g->columnWidth(k);
            g->setMinimumWidth(std::max(g->minimumWidth(), ancho));
        }
        // Makes the layout take the new minimums at once, because Form_OnShow reads the form's
        // size right after this.
        layout()->activate();
    }

    // The panels of the case shown in "Tipo punto".
    void ActualizaPaneles()
    {
        // Combo lines count from 0 and cases from 1, so the first line is case 1.
        const auto caso = Datos::TDatosPerfilPunto_Caso(EdCaso->ItemIndex() + 1);
        const Perfiles::TVisiblesPunto v = Perfiles::VisiblesPunto(caso, EdOtroSubutilizacionSi->Checked());
        // Found by the name given to Grupo in Form_OnShow. The result is used without a test, so
        // the two names must be changed together.
        findChild<QWidget*>(QStringLiteral("PanelOtro"))->setVisible(v.ElOtro);
        EdOtroSubutilizacionCual->setVisible(v.OtroSubutilizacion);
        PanOtroSubutilizacionCual->setVisible(v.OtroSubutilizacion);
        // Y and the turn of the other are hidden with their labels, which carry the field's name
        // after "Lab"; X stays visible in every case.
        for (QWidget* w : {static_cast<QWidget*>(EdY), findChild<QWidget*>(QStringLiteral("LabEdY")),
                           static_cast<QWidget*>(EdGirarOtro), findChild<QWidget*>(QStringLiteral("LabEdGirarOtro"))})
            w->setVisible(v.YGirarOtro);
        FIncluir->setVisible(v.Incluir);
    }

    // Copy: "Todos" and the two lists, in their order, without trailing blanks.
    void Copia()
    {
        // Passes the form's own lists and not those of FParams, so the clipboard gets the trimmed
        // and sorted text seen in the grids.
        Fichero_Perfiles_Edit_Clipboard::Clipboard_CopiarPuntoOtros(EdOtrosTodos->Checked(), FSeries, FCodigos);
    }

    TDatos_Perfil_Puntos* FDatos = nullptr;
    TDatos_Perfil_Puntos_Item FParams;
    TMyComboBox* EdUtilizacion = nullptr;
    TMyComboBox* EdCaso = nullptr;
    QLineEdit* EdX = nullptr;
    QLineEdit* EdY = nullptr;
    TMyComboBox* EdGirarOtro = nullptr;
    TMyCheckBox* EdOtroSubutilizacionSi = nullptr;
    QLineEdit* EdOtroSubutilizacionCual = nullptr;
    QLabel* PanOtroSubutilizacionCual = nullptr;
    TMyCheckBox* EdOtrosTodos = nullptr;
    TMyDrawGrid* GridSeries = nullptr;
    TMyDrawGrid* GridCodigos = nullptr;

private:
    void ConstruyeIncluir()
    {
        Grupo("PanelIncluir", QStringLiteral("Incluir"), 1);
        FIncluir = findChild<QWidget*>(QStringLiteral("PanelIncluir"));
        QGridLayout* g = Datos();
        QWidget* parent = g->parentWidget();
        auto* barra = new QHBoxLayout;
        EdOtrosTodos = new TMyCheckBox(parent);
        EdOtrosTodos->setObjectName(QStringLiteral("EdOtrosTodos"));
        EdOtrosTodos->SetCaption(QStringLiteral("Todos"));
        // Built here directly and not through Check, so it is added to the base form's list of
        // fields by hand.
        FCampos << EdOtrosTodos;
        barra->addWidget(EdOtrosTodos);
        barra->addStretch(1);
        const struct {
            const char* Nombre;
            const char* Glifo;
            const char* Hint;
        } botones[] = {
            {"Otros_Button_ClipCopy", "CLIPBOARDCOPY", "Pulse para copiar la lista de otros al portapaleles"},
            {"Otros_Button_ClipPaste", "CLIPBOARDPASTE", "Pulse para pegar la lista de otros desde el portapaleles"},
            {"Otros_Button_Clear", "CLEAR", "Pulse para vaciar la lista de otros"},
        };
        // The object name doubles as the key that tells Copy from the other two, so renaming it in
        // the table means changing the comparison below as well.
        for (const auto& b : botones) {
            auto* t = new QToolButton(parent);
            t->setObjectName(QLatin1String(b.Nombre));
            t->setAutoRaise(true);
            General::MyStyle_LoadButton(t, QLatin1String(b.Glifo), Utf8(b.Hint));
            MaestroFormas::Hint(t, Utf8(b.Hint));
            // Copy in every mode; Paste and Clear belong to the edit modes.
            t->setEnabled(QByteArray(b.Nombre) == "Otros_Button_ClipCopy");
            barra->addWidget(t);
            // Only the enabled button gets a handler. The copy runs inside Guard::run because an
            // exception must not escape from a Qt slot.
            if (t->isEnabled())
                connect(t, &QToolButton::clicked, this, [this] { Guard::run([&] { Copia(); }); });
        }
        g->addLayout(barra, 0, 0, 1, 3);
        const auto grid = [&](const char* nombre, const QStringList& columnas, int fila) {
            auto* d = new TMyDrawGrid(parent);
            d->setObjectName(QLatin1String(nombre));
            d->Columns_SetAll(columnas, true);
            d->SetLinesCount(0);
            // Browsing only.
            d->SetEditMode(dgeemShow);
            d->SetOperationsOk(0);
            // Room for about seven lines of text: 105 pixels with a font 15 pixels high.
            d->setMinimumHeight(fontMetrics().height() * 7);
            g->addWidget(d, fila, 0, 1, 3);
            return d;
        };
        GridSeries = grid("GridSeries", {QStringLiteral("Serie;10;Left;;True;True")}, 1);
        GridCodigos = grid("GridCodigos",
                           {QStringLiteral("Perfil;13;Left;;True;True"), QStringLiteral("Descripción;40;Left;;True;True")}, 2);
        // A line outside the list leaves the cell text as it came. The grid is a child of the
        // form, so the captured pointer stays valid as long as the grid can call back.
        GridSeries->SetOnCellGet([this](TMyDrawGrid*, int l, int c, QString& t) {
            if (c == 0 && l >= 0 && l < FSeries.size())
                t = FSeries[l];
        });
        // Column 0 is the code and column 1 its name. value() gives an empty string should the
        // names ever be fewer than the codes, where indexing would go out of bounds.
        GridCodigos->SetOnCellGet([this](TMyDrawGrid*, int l, int c, QString& t) {
            if (l >= 0 && l < FCodigos.size())
                t = c == 0 ? FCodigos[l] : c == 1 ? FNombres.value(l) : QString();
        });
    }

    // Null until ConstruyeIncluir has run, so ActualizaPaneles must not be called before it.
    QWidget* FIncluir = nullptr;
    // FCodigos and FNombres run in parallel, one name for each code at the same position.
    QStringList FSeries, FCodigos, FNombres;
};

} // namespace

namespace Fichero_Perfiles_Edit_EditPunto {
// Without a view nothing opens and the answer is false, the same as after a normal showing. Params
// is a reference, but the form works on its own copy and leaves it unchanged.
bool Abrir(TDatos_Perfil_Puntos* Datos, General::TRecordEditMode Modo, TDatos_Perfil_Puntos_Item& Params)
{
    if (!Datos)
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TFichero_Perfiles_Edit_EditPunto_Form>(Dlg_Owner());
        form->FEditMode = Modo;
        // Shown only, in every mode: read-only, Save off, Exit the way out.
        form->FSoloMuestra = true;
        form->Pon(Datos, Params);
        // Nothing goes back into the point, whatever closed it: it never
        // ends saying the point was stored.
        form->ShowModal();
        return false;
    });
}
} // namespace Fichero_Perfiles_Edit_EditPunto

} // namespace talvex
