// The six row dialogs of a glazing-bead table, one family: the table's code
// and name, then the line of its list (a space and its codes with their
// names; an element's kind, glass, beads, sealing, gasket and corner piece).
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/Fichero_Dialogo.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/junquillos/Junquillos_Reglas.h"

#include <QLabel>
#include <QLineEdit>

namespace talvex {

namespace {

using namespace Junquillos;
using MaestroFormas::Utf8;

// What sets one row dialog apart from the others; the controls themselves are chosen by list in
// the form's constructor.
struct TDialogoFila {
    // With "_Form" added it becomes the name given to the base form.
    const char* Unidad;   // "Fichero_TablasJunquillos_Edit_EditJuntaInterna"
    const char* Caption;
    const char* Titulo;   // rem_Show: the only mode they are opened in
    // Null for reducers, which have two codes with fixed labels, and for elements, which have
    // fields of their own; it is read only for the other four lists.
    const char* Codigo;   // the label of the code ("Junta", "Junquillo")
};
// In the order of TLista, as dialogo finds the entry by number. A list inserted in the middle of
// the enumeration needs its entry at the same place here.
const TDialogoFila kFilasDialogo[kListas] = {
    {"Fichero_TablasJunquillos_Edit_EditJuntaInterna", "Tabla de junquillos (junta interna)",
     "Mostrando junta interna de una tabla de junquillos", "Junta"},
    {"Fichero_TablasJunquillos_Edit_EditJunquilloRecCli", "Tabla de junquillos (junquillo recto de clipar)",
     "Mostrando junquillo recto de clipar de una tabla de junquillos", "Junquillo"},
    {"Fichero_TablasJunquillos_Edit_EditJunquilloCurCli", "Tabla de junquillos (junquillo curvo de clipar)",
     "Mostrando junquillo curvo de clipar de una tabla de junquillos", "Junquillo"},
    {"Fichero_TablasJunquillos_Edit_EditJunquilloCurGra", "Tabla de junquillos (junquillo curvo de grapa)",
     "Mostrando junquillo curvo de grapa de una tabla de junquillos", "Junquillo"},
    {"Fichero_TablasJunquillos_Edit_EditJunquilloReduct", "Tabla de junquillos (junquillo reductor)",
     "Mostrando junquillo reductor de una tabla de junquillos", nullptr},
    {"Fichero_TablasJunquillos_Edit_EditElemento", "Tabla de junquillos (elemento)",
     "Mostrando elemento de una tabla de junquillos", nullptr},
};

// Needs a list from 1 to kListas: list 5 reads entry 4, the reducers.
const TDialogoFila& dialogo(TLista l)
{
    return kFilasDialogo[int(l) - 1];
}

} // namespace

// One form serves the six lists. The constructor makes only the controls that the list needs and
// leaves the other pointers null, so Form_OnShow has to branch in the same way before it uses
// them.
class TFichero_TablasJunquillos_Edit_Fila_Form : public TFichero_Dialogo_Form {
public:
    // The base is constructed before FLista gets its value, so its arguments are worked out from
    // the parameter Lista.
    TFichero_TablasJunquillos_Edit_Fila_Form(TLista Lista, QWidget* parent)
        : TFichero_Dialogo_Form(QLatin1String(dialogo(Lista).Unidad) + QStringLiteral("_Form"),
                                Utf8(dialogo(Lista).Caption), parent),
          FLista(Lista)
    {
        // The tables are shown, never written: an edit or add mode shows the
        // line as well, and nothing goes back.
        FSoloMuestra = true;
        EdtTabla = Edit("EdtTabla", QStringLiteral("Tabla"));
        PanTabla = Panel(EdtTabla, "PanTabla", QString());
        if (Lista == tjl_Elementos) {
            EdtTipoJunquillo = Combo("EdtTipoJunquillo", QStringLiteral("Tipo junquillo"));
            // The same member holds the glass thickness of an element here and the space of a line
            // in the other lists, which is why it exists in both branches.
            EdtEspesor = Edit("EdtEspesor", QStringLiteral("Espesor vidrio"), QString(), 7);
            EdtJunquillo1 = Edit("EdtJunquillo1", QStringLiteral("Junquillo"));
            PanJunquillo1 = Panel(EdtJunquillo1, "PanJunquillo1");
            EdtJunquillo2 = Edit("EdtJunquillo2", QStringLiteral("Junquillo"));
            PanJunquillo2 = Panel(EdtJunquillo2, "PanJunquillo2");
            EdtTipoSellado = Combo("EdtTipoSellado", QStringLiteral("Sellado"));
            EdtJuntaInterna = Edit("EdtJuntaInterna", QStringLiteral("Goma"));
            PanJuntaInterna = Panel(EdtJuntaInterna, "PanJuntaInterna");
            EdtEsquinero = Edit("EdtEsquinero", QStringLiteral("Esquinero"));
            PanEsquinero = Panel(EdtEsquinero, "PanEsquinero");
        } else {
            EdtEspesor = Edit("EdtEspesor", QStringLiteral("Espacio"), QString(), 7);
            if (Lista == tjl_Reductores) {
                EdtCodigo1 = Edit("EdtCodigo1", QStringLiteral("Junquillo 1"));
                PanCodigo1 = Panel(EdtCodigo1, "PanCodigo1");
                EdtCodigo2 = Edit("EdtCodigo2", QStringLiteral("Junquillo 2"));
                PanCodigo2 = Panel(EdtCodigo2, "PanCodigo2");
            } else {
                // The single code uses the first pair of members, so that Form_OnShow can treat it
                // like the first code of a reducer.
                EdtCodigo1 = Edit("EdtCodigo", Utf8(dialogo(Lista).Codigo));
                PanCodigo1 = Panel(EdtCodigo1, "PanCodigo");
            }
        }
        // Valid for any list, as both branches have made this field.
        EdtEspesor->setAlignment(Qt::AlignRight);
    }

    // Needs FDatos and FLine set beforehand, which abreFila does between creating the form and
    // showing it. It copies the line out of the table, fills the controls and ends by presenting
    // the form with its title and focus order.
    void Form_OnShow() override
    {
        EdtTabla->setText(FDatos->Codigo);
        PanTabla->setText(FDatos->Nombre);
        // The line shown is a copy; a line outside the list (only to add) shows empty.
        const bool hay = FLine >= 0 && FLine < Cuantas(*FDatos, FLista);
        // For a negative line this becomes a huge number, so it may be used as an index only where
        // hay is true.
        const auto i = size_t(FLine);
        if (FLista == tjl_Elementos) {
            // The combos get their entries before an index is selected in them further down.
            Datos::DatosEstructura_JunquillosExt_LlenaCombo(EdtTipoJunquillo, false);
            Datos::DatosEstructura_Sellado_LlenaCombo(EdtTipoSellado, false);
            TDatos_TablaJunquillos_Item e;
            if (hay)
                e = FDatos->Items[i];
            // The lists start at value 1, so the index is one less: kind 3 selects entry 2, and a
            // value of 0 would give -1.
            EdtTipoJunquillo->SetItemIndex(int(e.TipoJunquillo) - 1);
            EdtTipoSellado->SetItemIndex(int(e.TipoSellado) - 1);
            General::ControlDeValor_Integer(EdtEspesor, e.Espesor, 0, true);
            muestra(EdtJunquillo1, PanJunquillo1, e.Junquillo1, false);
            muestra(EdtJunquillo2, PanJunquillo2, e.Junquillo2, false);
            // Gaskets and corner pieces are accessories and beads are profiles; the flag sends
            // each code to the right name lookup.
            muestra(EdtJuntaInterna, PanJuntaInterna, e.JuntaInterna, true);
            muestra(EdtEsquinero, PanEsquinero, e.Esquinero, true);
            // Elements end here with their own focus order; the rest of the method deals with
            // lines made of a space and one or two codes.
            Presenta(Utf8(dialogo(FLista).Titulo),
                     std::vector<QWidget*>{EdtTipoJunquillo, EdtTipoSellado, EdtEspesor, EdtJunquillo1, Button_Exit});
            return;
        }
        // Stays at its default values when there is no line, and that is what the fields then
        // show.
        TDatos_TablaJunquillos_Junquillo2 r;
        if (hay && FLista == tjl_Reductores) {
            r = FDatos->JunquillosReductores[i];
        } else if (hay) {
            // The four remaining lists share one item type, so one reference covers them. The last
            // branch stands for the clip-on curved beads' neighbour, the "grapa" list, since
            // reducers and elements have been dealt with above.
            const TDatos_TablaJunquillos_Junquillo& j =
                FLista == tjl_JuntasInternas       ? FDatos->JuntasInternas[i]
                : FLista == tjl_RectosDeClipar     ? FDatos->JunquillosRectosDeClipar[i]
                : FLista == tjl_CurvosDeClipar     ? FDatos->JunquillosCurvosDeClipar[i]
                                                   : FDatos->JunquillosCurvosDeGrapa[i];
            // Brings a one-code line into the two-code form with an empty second code, so the
            // lines below serve both.
            r = {j.Espesor, j.Codigo, QString()};
        }
        General::ControlDeValor_Double(EdtEspesor, 1, r.Espesor, 0);
        // Of these lists only the inner gaskets hold accessory codes.
        muestra(EdtCodigo1, PanCodigo1, r.Codigo1, FLista == tjl_JuntasInternas);
        // This field exists only in the reducers' dialog.
        if (EdtCodigo2)
            muestra(EdtCodigo2, PanCodigo2, r.Codigo2, false);
        Presenta(Utf8(dialogo(FLista).Titulo), std::vector<QWidget*>{EdtEspesor, EdtCodigo1, Button_Exit});
    }

    // Borrowed from the caller, who keeps the table alive while the dialog is open.
    TDatos_TablaJunquillos* FDatos = nullptr;
    // Counted from 0; -1 means no line and shows empty fields.
    int FLine = -1;

    QLineEdit* EdtTabla = nullptr;
    QLabel* PanTabla = nullptr;
    QLineEdit* EdtEspesor = nullptr;
    QLineEdit* EdtCodigo1 = nullptr;   // "EdtCodigo" but for reducers
    QLabel* PanCodigo1 = nullptr;
    QLineEdit* EdtCodigo2 = nullptr;
    QLabel* PanCodigo2 = nullptr;
    // This and the members below are null except in the elements' dialog.
    TMyComboBox* EdtTipoJunquillo = nullptr;
    TMyComboBox* EdtTipoSellado = nullptr;
    QLineEdit* EdtJunquillo1 = nullptr;
    QLabel* PanJunquillo1 = nullptr;
    QLineEdit* EdtJunquillo2 = nullptr;
    QLabel* PanJunquillo2 = nullptr;
    QLineEdit* EdtJuntaInterna = nullptr;
    QLabel* PanJuntaInterna = nullptr;
    QLineEdit* EdtEsquinero = nullptr;
    QLabel* PanEsquinero = nullptr;

private:
    // Writes a code and, beside it, the name found for it among the accessories or the profiles.
    static void muestra(QLineEdit* Edit, QLabel* Panel, const QString& Codigo, bool Accesorio)
    {
        Edit->setText(Codigo);
        Panel->setText(Accesorio ? Dialogo_NombreAccesorio(Codigo) : Dialogo_NombrePerfil(Codigo));
    }

    // Fixed at construction, because the controls made there depend on it.
    const TLista FLista;
};

namespace {

// The common body of the six openers. It checks the arguments before any form exists, hands the
// table, line and mode to the form and runs it modally; the result of the inner function is the
// result of the call.
bool abreFila(TLista Lista, General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea)
{
    if (!EntradaValida(Lista, Modo, Datos, Linea))
        return false;
    return Dlg_Run([&] {
        auto form = Form_Create<TFichero_TablasJunquillos_Edit_Fila_Form>(Lista, Dlg_Owner());
        form->FEditMode = Modo;
        form->FDatos = Datos;
        form->FLine = Linea;
        // Any ending other than mrOk returns here, before the assignment below, so the caller's
        // Linea stays untouched.
        if (form->ShowModal() != mrOk)
            return false;
        Linea = form->FLine;
        return true;
    });
}

} // namespace

// Defines the Abrir of one namespace with the signature that the header declares and that the
// table of openers in the record form expects; only the list passed on differs.
#define TALVEX_FILA_JUNQUILLOS(Unidad, Lista)                                                                    \
    namespace Unidad {                                                                                           \
    bool Abrir(General::TRecordEditMode Modo, TDatos_TablaJunquillos* Datos, int& Linea)                       \
    {                                                                                                            \
        return abreFila(Lista, Modo, Datos, Linea);                                                             \
    }                                                                                                            \
    }

// The pairing matters, not the order: the grids pick a dialog by its namespace, and these lines
// decide which list that dialog reads. A wrong pair would compile and show a line of another list.
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditJuntaInterna, tjl_JuntasInternas)
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditJunquilloRecCli, tjl_RectosDeClipar)
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditJunquilloCurCli, tjl_CurvosDeClipar)
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditJunquilloCurGra, tjl_CurvosDeGrapa)
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditJunquilloReduct, tjl_Reductores)
TALVEX_FILA_JUNQUILLOS(Fichero_TablasJunquillos_Edit_EditElemento, tjl_Elementos)

#undef TALVEX_FILA_JUNQUILLOS

} // namespace talvex
