/*
 * Runs the dialog for a single distance row and writes its result straight into the caller's
 * table. Abrir checks the row, builds the form and shows it modally. Form_OnShow fills the boxes
 * and locks those the mode does not allow to change. On OK, Form_OnCloseQuery sends the texts
 * through Valida and, when they pass, adds or edits the row before letting the form close. FItem
 * carries the row index through all of this, and Abrir hands it back to the caller.
 */
#include "shell/Opciones_Programa_EditDistanciaVidrio.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyButton.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "shell/Shell_Formas.h"
#include "store/Filtros.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvex {

namespace {

// Blank text counts as 0, and " 12 " gives 12. "1000" or "-1" returns false and leaves valor as it
// was. The number is read as long long and narrowed only after the range test, so the conversion
// to int cannot overflow.
bool incremento(const QString& texto, int& valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = 0;
        return true;
    }
    long long n = 0;
    if (!General::Str_ReadInteger(t, n) || n < 0 || n > 999)
        return false;
    valor = int(n);
    return true;
}

} // namespace

TOpciones_Programa_EditDistanciaVidrio_Form::TOpciones_Programa_EditDistanciaVidrio_Form(
    TDatos_DistanciasVidrios& Distancias, int Modo, int Item, QWidget* parent)
    : TForm(parent), FDistancias(Distancias), FModo(Modo), FItem(Item)
{
    using namespace Opciones_Programa_EditDistanciaVidrio;
    setObjectName(QStringLiteral("Opciones_Programa_EditDistanciaVidrio_Form"));
    setWindowTitle(Modo == modoMostrar   ? QStringLiteral("Mostrando distancia estandard de vidrios/paneles")
                   : Modo == modoEditar ? QStringLiteral("Modificando distancia estandard de vidrios/paneles")
                                        : QStringLiteral("Añadiendo distancia estandard de vidrios/paneles"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdDescripcion = new QLineEdit(this);
    EdDescripcion->setObjectName(QStringLiteral("EdDescripcion"));
    // The limit also cuts text set by code, so a longer stored description would show only its
    // first 40 characters. Editing does not write the description back, so the stored one stays
    // whole.
    EdDescripcion->setMaxLength(40);
    EdPerfiles = new QPlainTextEdit(this);
    EdPerfiles->setObjectName(QStringLiteral("EdPerfiles"));
    EdPerfiles->setFixedHeight(90);
    EdVidrios = new QLineEdit(this);
    EdVidrios->setObjectName(QStringLiteral("EdVidrios"));
    General::Control_SetRange(EdVidrios, 0, 999, 0);
    EdVidrios->setFixedWidth(60);
    EdPaneles = new QLineEdit(this);
    EdPaneles->setObjectName(QStringLiteral("EdPaneles"));
    General::Control_SetRange(EdPaneles, 0, 999, 0);
    EdPaneles->setFixedWidth(60);
    campos->addRow(QStringLiteral("Descripción"), EdDescripcion);
    campos->addRow(QStringLiteral("En perfiles"), EdPerfiles);
    campos->addRow(QStringLiteral("Vidrios"), EdVidrios);
    campos->addRow(QStringLiteral("Paneles"), EdPaneles);
    layout->addLayout(campos);
    const TBarraBotones b = Shell_BarraBotones(this, layout, false);
    ButtonSave = b.Save;
    ButtonExit = b.Exit;
    resize(520, 260);
}

void TOpciones_Programa_EditDistanciaVidrio_Form::Form_OnShow()
{
    using namespace Opciones_Programa_EditDistanciaVidrio;
    const bool anyadir = FModo == modoAnyadir;
    if (!anyadir) {
        // The pointer is used without a test because Abrir has already refused an index with no
        // row in the show and edit modes.
        const TDatos_DistanciasVidrios_Item* i = FDistancias.Items_Get(FItem);
        EdDescripcion->setText(i->Descripcion);
        EdPerfiles->setPlainText(i->Perfiles);
        General::ControlDeValor_String(EdVidrios, QString::number(i->VidrioInc));
        General::ControlDeValor_String(EdPaneles, QString::number(i->PanelInc));
    } else {
        EdVidrios->setText(QStringLiteral("0"));
        EdPaneles->setText(QStringLiteral("0"));
    }
    // Description and profiles can be typed only while adding, since Items_Edit takes just the two
    // increments and a change here would be lost.
    EdDescripcion->setReadOnly(!anyadir);
    EdPerfiles->setReadOnly(!anyadir);
    EdVidrios->setReadOnly(FModo == modoMostrar);
    EdPaneles->setReadOnly(FModo == modoMostrar);
    ButtonSave->setVisible(FModo != modoMostrar);
    (anyadir ? static_cast<QWidget*>(EdDescripcion) : EdVidrios)->setFocus();
}

bool TOpciones_Programa_EditDistanciaVidrio_Form::Form_OnCloseQuery(int modalResult)
{
    using namespace Opciones_Programa_EditDistanciaVidrio;
    // Leaving without OK, or from a form that only shows, must not validate or store anything.
    if (modalResult != mrOk || FModo == modoMostrar)
        return true;
    int vid = 0, pan = 0;
    bool duplicado = false;
    // vid and pan hold usable values only when the returned text is empty, because Valida stops at
    // the first fault and may not have reached them.
    const QString error = Valida(FDistancias, FModo, EdDescripcion->text(), EdPerfiles->toPlainText(),
                                 EdVidrios->text(), EdPaneles->text(), vid, pan, duplicado);
    // This test has to come before the one on error: Valida returns an empty text for a duplicate,
    // so the repeated row would otherwise be added.
    if (duplicado) {
        Guard::run([&] {
            General::Control_Refuse(EdDescripcion,
                                    QStringLiteral("Ya existe una distancia con esta descripción y estos perfiles"));
        });
        return false;
    }
    if (!error.isEmpty()) {
        // The box to mark is found from words in the message, so rewording a text in Valida can
        // send the error to another box. "El filtro de perfiles no es válido" leads to EdPerfiles,
        // and a message matching none of the words leads to EdVidrios.
        QWidget* donde = error.contains(QStringLiteral("descripción")) ? static_cast<QWidget*>(EdDescripcion)
                         : error.contains(QStringLiteral("perfiles"))  ? static_cast<QWidget*>(EdPerfiles)
                         : error.contains(QStringLiteral("paneles"))   ? EdPaneles
                                                                        : EdVidrios;
        Guard::run([&] { General::Control_Error(donde, error); });
        return false;
    }
    // The row is stored while the form is still open, so an add that yields a negative index keeps
    // the dialog up with the typed text intact.
    if (FModo == modoAnyadir)
        FItem = FDistancias.Items_Add(EdDescripcion->text(), EdPerfiles->toPlainText(), vid, pan);
    else
        FDistancias.Items_Edit(FItem, vid, pan);
    return FItem >= 0;
}

namespace Opciones_Programa_EditDistanciaVidrio {

QString Valida(const TDatos_DistanciasVidrios& Distancias, int Modo, const QString& Descripcion,
               const QString& Perfiles, const QString& TextoVidrio, const QString& TextoPanel, int& Vidrio,
               int& Panel, bool& Duplicado)
{
    Duplicado = false;
    if (Descripcion.trimmed().isEmpty())
        return QStringLiteral("Falta la descripción");
    // The parsed items are not used afterwards; the call serves only to learn whether the filter
    // can be read.
    TFiltros_Strings items;
    if (Filtros::Items_String(Perfiles, items, 13) == ftitError)
        return QStringLiteral("El filtro de perfiles no es válido");
    if (!incremento(TextoVidrio, Vidrio))
        return QStringLiteral("La distancia de vidrios debe ser un número entero de 0 a 999");
    if (!incremento(TextoPanel, Panel))
        return QStringLiteral("La distancia de paneles debe ser un número entero de 0 a 999");
    // An edited row would find itself in this search, so only an added one is compared.
    if (Modo == modoAnyadir && Distancias.Items_Index(Descripcion, Perfiles) >= 0)
        Duplicado = true;
    return QString();
}

bool Abrir(TDatos_DistanciasVidrios& Distancias, int Modo, int& Item)
{
    if (Modo != modoAnyadir && !Distancias.Items_Get(Item))
        return false;
    auto form = Form_Create<TOpciones_Programa_EditDistanciaVidrio_Form>(Distancias, Modo, Item, Dlg_Owner());
    Shell_Coloca(form.get());
    if (form->ShowModal() != mrOk || Modo == modoMostrar)
        return false;
    // Item changes only after an accepted add or edit; on any other way out the caller keeps the
    // index it passed.
    Item = form->Item();
    return true;
}

} // namespace Opciones_Programa_EditDistanciaVidrio

} // namespace talvex
