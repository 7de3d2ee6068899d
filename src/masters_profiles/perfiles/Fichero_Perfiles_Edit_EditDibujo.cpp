// The section-drawing dialog of the profile form: the current profile's
// section shown with its sides named (Exterior above, Interior below, the
// wall on the left, the glass on the right), its original and placed sizes
// and its turn; nothing is written.
#include "catalogue/perfiles/Global_Perfiles.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/drawing/DwgDraw.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Filas.h"
#include "masters_profiles/perfiles/Perfiles_Dibujo.h"
#include "platform/db/Field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace talvex {

namespace {

namespace PD = PerfilesDibujo;
using MaestroFormas::Utf8;

// The constructor only lays out the controls; the drawing is loaded in Form_OnShow, once Abrir has
// set FFichero. An empty FFichero means the section kept in the current record of the profile
// master, any other value a drawing file to load. The surface inside Dibujo then holds what is
// shown, and MuestraDatos reads the sizes and the turn back from it.
class TFichero_Perfiles_Edit_EditDibujo_Form : public TForm {
public:
    explicit TFichero_Perfiles_Edit_EditDibujo_Form(QWidget* parent) : TForm(parent)
    {
        setObjectName(QStringLiteral("Fichero_Perfiles_Edit_EditDibujo_Form"));
        setWindowTitle(QStringLiteral("Modificando sección"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 6);
        PanelDatos = new TMyPanel(this);
        PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
        auto* h = new QHBoxLayout(PanelDatos);
        // Builds one size field, wide enough for nine digits of the form's font plus 12 pixels:
        // with digits 7 pixels wide, 7 * 9 + 12 = 75.
        const auto edit = [&](const char* nombre, const char* hint) {
            auto* e = new QLineEdit(PanelDatos);
            e->setObjectName(QLatin1String(nombre));
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9 + 12);
            MaestroFormas::Hint(e, Utf8(hint));
            return e;
        };
        h->addWidget(MaestroFormas::Etiqueta(PanelDatos, QStringLiteral("LabOld"), QStringLiteral("Ancho x alto original")));
        h->addWidget(EdWidthOld = edit("EdWidthOld", "Muestra el ancho original del dibujo"));
        h->addWidget(EdHeightOld = edit("EdHeightOld", "Muestra el alto original del dibujo"));
        h->addSpacing(12);
        h->addWidget(MaestroFormas::Etiqueta(PanelDatos, QStringLiteral("LabNew"), QStringLiteral("Ancho x alto")));
        h->addWidget(EdWidthNew = edit("EdWidthNew", "Puede escribir el nuevo ancho que quiere que tenga"));
        h->addWidget(EdHeightNew = edit("EdHeightNew", "Puede escribir el nuevo alto que quiere que tenga"));
        h->addSpacing(12);
        h->addWidget(MaestroFormas::Etiqueta(PanelDatos, QStringLiteral("LabGiro"), QStringLiteral("Giro")));
        EdGiro = new TMyComboBox(PanelDatos);
        EdGiro->setObjectName(QStringLiteral("EdGiro"));
        // The order of these entries must follow the numeric values of the drawing's Rotation,
        // because MuestraDatos uses that value directly as the index: a Rotation of 5 selects
        // "Inv. 90º".
        for (const char* g : {"Normal", "Norm. 90º", "Norm. 180º", "Norm. 270º", "Invertido", "Inv. 90º", "Inv. 180º",
                              "Inv. 270º"})
            EdGiro->AddItem(Utf8(g));
        MaestroFormas::Hint(EdGiro, QStringLiteral("Puede seleccionar un giro con respecto a la orientación original"));
        h->addWidget(EdGiro);
        h->addStretch(1);
        Button_Save = new TMyButton(PanelDatos);
        Button_Save->setObjectName(QStringLiteral("Button_Save"));
        Button_Exit = new TMyButton(PanelDatos);
        Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
        // The bar is full: the buttons keep their size when the form is scaled.
        for (TMyButton* b : {Button_Save, Button_Exit}) {
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            h->addWidget(b);
        }
        v->addWidget(PanelDatos);

        auto* cuerpo = new QHBoxLayout;
        PanelExtInt = new QWidget(this);
        PanelExtInt->setObjectName(QStringLiteral("PanelExtInt"));
        auto* ei = new QVBoxLayout(PanelExtInt);
        // One letter a line, with an arrow before Exterior and after Interior.
        const auto vertical = [&](const char* nombre, const QString& texto) {
            QLabel* l = MaestroFormas::Etiqueta(PanelExtInt, QLatin1String(nombre), texto);
            l->setAlignment(Qt::AlignHCenter);
            return l;
        };
        LabExterior = vertical("LabExterior", QStringLiteral("↑\nE\nx\nt\ne\nr\ni\no\nr"));
        LabInterior = vertical("LabInterior", QStringLiteral("I\nn\nt\ne\nr\ni\no\nr\n↓"));
        ei->addWidget(LabExterior);
        ei->addStretch(1);
        ei->addWidget(LabInterior);
        cuerpo->addWidget(PanelExtInt);
        auto* derecha = new QVBoxLayout;
        PanelMurVid = new QWidget(this);
        PanelMurVid->setObjectName(QStringLiteral("PanelMurVid"));
        auto* mv = new QHBoxLayout(PanelMurVid);
        mv->setContentsMargins(0, 0, 0, 0);
        mv->addWidget(MaestroFormas::Etiqueta(PanelMurVid, QStringLiteral("LabMuro2"), QStringLiteral("◄ Muro")));
        mv->addStretch(1);
        mv->addWidget(MaestroFormas::Etiqueta(PanelMurVid, QStringLiteral("LabVidrio2"), QStringLiteral("Vidrio ►")));
        derecha->addWidget(PanelMurVid);
        Dibujo = new DwgDraw::TDwgsControl(this);
        Dibujo->setObjectName(QStringLiteral("Dibujo"));
        Dibujo->setMinimumSize(520, 380);
        Dibujo->SetMonochrome(false);
        Dibujo->SetMarginPercent(5);
        // The stretch factors of 1, here and on the two layouts around it, give the spare width
        // and height to the drawing, while the bars and side letters keep their own size.
        derecha->addWidget(Dibujo, 1);
        cuerpo->addLayout(derecha, 1);
        v->addLayout(cuerpo, 1);
        General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, false);
    }

    // The drawing is loaded first, then the controls are styled and filled from it, and only then
    // is the form sized, scaled and redrawn.
    void Form_OnShow() override
    {
        GeneralApollo::TApolloTable2* t = Maestro_Perfiles().TablaPrincipal();
        // Trailing blanks are cut once here, as the code serves both the size lookups and the
        // window title.
        const QString codigo = General::Str_TrimRight(t->FieldByName(QStringLiteral("CODIGO"))->AsString());
        DwgDraw::TDwgsSurface* s = Dibujo->DwgsSurface();
        {
            // The wait notice lives until the end of this block, so it is gone before the error
            // message below can appear.
            TDlgWorking espera(QStringLiteral("Por favor espere, cargando dibujo vectorial."), false);
            // Both lists are emptied first because MuestraDatos counts on a single item. With one
            // left over the count would be two, and the turn would stay unselected.
            s->DwgsClear();
            s->PicturesClear();
            // True when the record brings a placement of its own; its extents are then kept
            // exactly as stored and not rounded. It stays false for a drawing read from a file.
            bool colocado = false;
            if (FFichero.isEmpty()) {
                // From the record: held in memory, read through a private file.
                const PD::TSeccion seccion =
                    PD::LeeSeccion(t, Global::Perfil_DibAncho(codigo), Global::Perfil_DibAlto(codigo));
                // Carga puts the section on the surface and tells which source it came from; that
                // answer decides the rounding and the error message below.
                FFuente = PD::Carga(*s, seccion, true, false, DwgDraw::clBlack);
                colocado = seccion.Colocacion;
            } else {
                // The surface was just cleared, so a count above zero can only come from this
                // file; that is how a failed load is noticed.
                s->DwgsAdd(FFichero);
                FFuente = s->DwgsCount() > 0 ? PD::pdf_Dxf : PD::pdf_Nada;
            }
            // Natural extents shown to one decimal.
            if (DwgDraw::TDwg* d = s->Dwgs(0); d && FFuente == PD::pdf_Dxf && !colocado)
                PD::RedondeaExtension(d->VirtualExtents.w, d->VirtualExtents.h);
        }
        // There is no return here, so the form goes on to be laid out after the message. With
        // nothing on the surface the size fields get default extents and the turn shows no choice.
        if (FFuente == PD::pdf_Nada)
            General::Msg_Error(QStringLiteral("Imposible cargar el dibujo"));
        setWindowTitle(QStringLiteral("Mostrando dibujo vectorial del perfil ") + codigo);
        General::MyStyle_LoadPanel(PanelDatos);
        General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, true, true, false);
        // Shown only: sizes and turn read-only, the drawing in the button face.
        const QPalette& pal = palette();
        // The casts give the list a single element type; line edits and a combo box together would
        // not let the compiler deduce one.
        for (QWidget* w : {static_cast<QWidget*>(EdWidthOld), static_cast<QWidget*>(EdHeightOld),
                           static_cast<QWidget*>(EdWidthNew), static_cast<QWidget*>(EdHeightNew),
                           static_cast<QWidget*>(EdGiro)})
            General::Control_SetReadOnly(w, false, pal.color(QPalette::Button), pal.color(QPalette::Base));
        Dibujo->SetColor(PerfilesDibujo::kCaraBoton);
        Dibujo->SetColorBack(PerfilesDibujo::kCaraBoton);
        // Reads the surface, so it has to come after the loading above.
        MuestraDatos();
        adjustSize();
        General::Form_ScaleAndPlace(this, 3);
        Dibujo->Redraw();
        General::Control_SetFocus(std::vector<QWidget*>{EdWidthNew, Button_Exit});
    }

    // The sizes and turn of what is shown: the drawing's, or the picture's placement.
    void MuestraDatos()
    {
        // The two extents keep their default values unless one of the branches below finds its
        // item. A lone drawing is looked for before a lone picture, so it wins if both are there.
        DwgDraw::TDwgsSurface* s = Dibujo->DwgsSurface();
        DwgDraw::TDwgRotated rotated;
        DwgDraw::TExtents virtual_;
        if (s->DwgsCount() == 1) {
            rotated = s->Dwgs(0)->Rotated;
            virtual_ = s->Dwgs(0)->VirtualExtents;
        } else if (s->PicturesCount() == 1) {
            rotated = s->Pictures(0)->Rotated;
            virtual_ = s->Pictures(0)->VirtualExtents;
        }
        // The original size is taken from the turn data and the placed size from the virtual
        // extents, so the two pairs differ once the section has been resized.
        General::ControlDeValor_Double(EdWidthOld, 1, rotated.w, 0);
        General::ControlDeValor_Double(EdHeightOld, 1, rotated.h, 0);
        General::ControlDeValor_Double(EdWidthNew, 1, virtual_.w, 0);
        General::ControlDeValor_Double(EdHeightNew, 1, virtual_.h, 0);
        // The turn is shown only when drawings and pictures add up to one. One drawing and no
        // picture gives 1 and selects its rotation; one of each gives 2, and the combo is left at
        // -1, without a choice.
        EdGiro->SetItemIndex(s->DwgsCount() + s->PicturesCount() == 1 ? int(rotated.Rotation) : -1);
    }

    // Set by Abrir between creating the form and showing it; empty stands for the section of the
    // current record.
    QString FFichero;
    TMyImage* FImagen = nullptr;   // the profile form's plan, left as it is
    // Stays at pdf_Nada until something has been loaded, which is what Form_OnShow tests to report
    // a failure.
    PD::TFuente FFuente = PD::pdf_Nada;
    // This and the control pointers below are filled by the constructor. The widgets belong to
    // their Qt parents, so the form never deletes them itself.
    TMyPanel* PanelDatos = nullptr;
    QLineEdit* EdWidthOld = nullptr;
    QLineEdit* EdHeightOld = nullptr;
    QLineEdit* EdWidthNew = nullptr;
    QLineEdit* EdHeightNew = nullptr;
    TMyComboBox* EdGiro = nullptr;
    TMyButton* Button_Save = nullptr;
    TMyButton* Button_Exit = nullptr;
    QWidget* PanelExtInt = nullptr;
    QLabel* LabExterior = nullptr;
    QLabel* LabInterior = nullptr;
    QWidget* PanelMurVid = nullptr;
    DwgDraw::TDwgsControl* Dibujo = nullptr;
};

} // namespace

namespace Fichero_Perfiles_Edit_EditDibujo {
// The dialog's function gives false however the form is closed, so the caller is not told of any
// change to the drawing.
bool Abrir(const QString& Fichero, TMyImage* Imagen)
{
    return Dlg_Run([&] {
        GeneralApollo::TApolloTable2* t = Maestro_Perfiles().TablaPrincipal();
        // The three drawing fields must be blobs before the form is even created. The test is made
        // also when a file is given, although the section is then not read from the record.
        for (const char* campo : {"DIBBMP", "DIBDWG", "DIBINFO"})
            if (!GeneralTable::Tabla_CampoEsBlob(t, QLatin1String(campo)))
                General::AbortMsg(QStringLiteral("Error en el formato del dibujo vectorial guardado en la base de datos"));
        auto form = Form_Create<TFichero_Perfiles_Edit_EditDibujo_Form>(Dlg_Owner());
        // Has to be set before ShowModal, because Form_OnShow chooses between the file and the
        // record by it.
        form->FFichero = Fichero;
        form->FImagen = Imagen;
        form->ShowModal();
        return false;
    });
}
} // namespace Fichero_Perfiles_Edit_EditDibujo

} // namespace talvex
