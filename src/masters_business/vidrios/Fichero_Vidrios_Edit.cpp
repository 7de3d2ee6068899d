/*
 * Builds, fills, checks and saves the record form of a glass, on a base class shared with the
 * glass families. The base lays out the boxes from the value and table definitions and drives
 * them; the derived class supplies the record, its loading and its saving. On showing, Carga fills
 * the record, MuestraTodo copies it to the boxes and ActualizaControles sets what is visible and
 * writable. Each box left passes through Edit_OnExit into the record, and OK sends all of them
 * that way again before Guarda. The glass form also keeps its family's record, which decides the
 * locked values and overwrites them in the glass.
 */
#include "masters_business/vidrios/Fichero_Vidrios_Edit.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/ButtonGlyphs.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_Vidrios_Tramos.h"
#include "masters_business/vidrios/Vidrios_Casillas.h"
#include "masters_business/vidrios/Vidrios_Valores.h"
#include "masters_common/Fichero_Edit.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Formas.h"
#include "masters_common/Maestro_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace talvex {

namespace {

using MaestroFormas::Hint;
using MaestroFormas::kCod;

// The column of the General page a value stands in: the glass's own data,
// its costs by area, its costs by edge.
int columnaDe(TVidrios_Valor v)
{
    // The comparisons rely on the order in which TVidrios_Valor is declared: a value added to the
    // enumeration falls in a column by its position there, and both limits belong to the column on
    // their left.
    if (v <= vva_Transmitancia)
        return 0;
    if (v <= vva_Coste_RecargoEnergetico)
        return 1;
    return 2;
}

void escribible(QWidget* w, bool Escribible)
{
    // The colours are read from the application's palette at each call, so a box takes the current
    // ones whenever its state is set again.
    const QPalette& p = QApplication::palette();
    General::Control_SetReadOnly(w, Escribible, p.color(QPalette::Button), p.color(QPalette::Base));
}

} // namespace

// --- What the glass and the family forms share -----------------------------------

TVidrios_Edit_Form::TVidrios_Edit_Form(const TMaestro& Maestro, QWidget* parent) : TForm(parent), FMaestro(Maestro) {}

TVidrios_Edit_Form::~TVidrios_Edit_Form() = default;

QWidget* TVidrios_Edit_Form::CreaEtiqueta(QWidget* Parent, const TVidrios_ValorDef& Def)
{
    return MaestroFormas::Etiqueta(Parent, QStringLiteral("Lab") + QLatin1String(Def.Nombre),
                                   QString::fromUtf8(Def.Etiqueta));
}

QWidget* TVidrios_Edit_Form::CreaEtiquetaTramo(QWidget* Parent, const TVidrios_TablaDef& Def)
{
    return MaestroFormas::Etiqueta(Parent, QStringLiteral("Lab") + QLatin1String(Def.Nombre),
                                   QString::fromUtf8(Def.Etiqueta));
}

// Builds the whole form once. Registro is kept as a plain pointer and stays owned by the derived
// form; the boxes, the grids and the later loading all work on that same object, so it must
// outlive them and never be replaced by another.
void TVidrios_Edit_Form::Construye(TDatos_Vidrio_Registro* Registro)
{
    FRegistro = Registro;
    setWindowTitle(FMaestro.CaptionFicha);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);

    PanelBotones = MaestroFormas::BarraBotones(this, layout, Button_Save, Button_Exit);

    auto* cabecera = new QWidget(this);
    cabecera->setObjectName(QStringLiteral("PanelDatos"));
    auto* cab = new QGridLayout(cabecera);
    cab->setContentsMargins(12, 8, 12, 4);
    EdCodigo = new QLineEdit(cabecera);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    EdCodigo->setMaxLength(13);
    // Eleven widths of a W plus 16 pixels: with a W of 12 pixels the box is 148 wide.
    EdCodigo->setFixedWidth(EdCodigo->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 11 + 16);
    MaestroFormas::Mayusculas(EdCodigo);
    EdNombre = new QLineEdit(cabecera);
    EdNombre->setObjectName(QStringLiteral("EdNombre"));
    EdNombre->setAccessibleName(QStringLiteral("Nombre"));   // no label of its own
    EdNombre->setMaxLength(50);
    EdNombre->setMinimumWidth(380);
    EdObservaciones = new QLineEdit(cabecera);
    EdObservaciones->setObjectName(QStringLiteral("EdObservaciones"));
    EdObservaciones->setMaxLength(80);
    Hint(EdObservaciones, QStringLiteral("Son unas observaciones que puede poner libremente"));
    auto* labCodigo = MaestroFormas::Etiqueta(cabecera, QStringLiteral("LabCodigo"),
                                              QString::fromUtf8(FMaestro.EtiquetaCodigo));
    labCodigo->setBuddy(EdCodigo);
    auto* labObs = MaestroFormas::Etiqueta(cabecera, QStringLiteral("LabObservaciones"),
                                           QStringLiteral("Observaciones"));
    labObs->setBuddy(EdObservaciones);
    cab->addWidget(labCodigo, 0, 0);
    cab->addWidget(EdCodigo, 0, 1);
    cab->addWidget(EdNombre, 0, 2);
    cab->addWidget(labObs, 1, 0);
    cab->addWidget(EdObservaciones, 1, 1, 1, 2);
    cab->setColumnStretch(2, 1);
    layout->addWidget(cabecera);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(Paginas, 1);
    FPaginaGeneral = new QWidget(Paginas);
    FPaginaGeneral->setObjectName(QStringLiteral("PaginaGeneral"));
    Paginas->addTab(FPaginaGeneral, QStringLiteral(" General "));
    auto* notas = new QWidget(Paginas);
    notas->setObjectName(QStringLiteral("PaginaNotas"));
    auto* vNotas = new QVBoxLayout(notas);
    EdNotas = new QPlainTextEdit(notas);
    EdNotas->setObjectName(QStringLiteral("EdNotas"));
    vNotas->addWidget(EdNotas);
    Paginas->addTab(notas, QStringLiteral("Notas"));

    auto* general = new QVBoxLayout(FPaginaGeneral);
    general->setContentsMargins(8, 8, 8, 8);
    auto* columnas = new QHBoxLayout;
    columnas->setSpacing(14);
    general->addLayout(columnas);
    // One grid for each result of columnaDe, which indexes this array directly: a fourth column
    // there would need a fourth grid here.
    std::array<QGridLayout*, 3> rejillas{};
    for (size_t c = 0; c < rejillas.size(); ++c) {
        auto* w = new QWidget(FPaginaGeneral);
        w->setObjectName(QStringLiteral("PanelValores") + QString::number(c + 1));
        rejillas[c] = new QGridLayout(w);
        rejillas[c]->setContentsMargins(0, 0, 0, 0);
        rejillas[c]->setVerticalSpacing(4);
        // Keeps room for the mark of an inherited value, 18 pixels wide as CreaMarca makes it, so
        // the boxes do not shift when marks are shown or hidden.
        rejillas[c]->setColumnMinimumWidth(2, 18);
        columnas->addWidget(w, c == 0 ? 3 : 2, Qt::AlignTop);
    }
    // The glass puts its family in row 0. An empty QGridLayout already counts one row, so the
    // values below start at row 1 in all three grids and stay level with each other.
    ConstruyeCabecera(rejillas[0]);
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        QGridLayout* g = rejillas[size_t(columnaDe(def.Valor))];
        QWidget* parent = g->parentWidget();
        // Taken afresh for each value, because one with a note fills two rows: a value in row 4
        // has its note in row 5, and the next value starts at row 6.
        const int fila = g->rowCount();
        const auto v = size_t(def.Valor);
        QWidget* etiqueta = CreaEtiqueta(parent, def);
        QLineEdit* e = VidriosCasillas::Crea(parent, def);
        // CreaEtiqueta returns a plain QWidget, and only a QLabel can have a buddy, hence the
        // cast.
        if (auto* l = qobject_cast<QLabel*>(etiqueta))
            l->setBuddy(e);
        g->addWidget(etiqueta, fila, 0);
        g->addWidget(e, fila, 1);
        if (QLabel* marca = CreaMarca(parent, QLatin1String(def.Nombre)))
            g->addWidget(marca, fila, 2);
        // Only a value that is a code has a panel for the name it stands for. The code that fills
        // or hides PanValores tests for null because of this, and the same goes for NotasValores.
        if (def.Tipo == vti_Codigo) {
            PanValores[v] = VidriosCasillas::CreaPanel(parent, QStringLiteral("Pan") + QLatin1String(def.Nombre));
            g->addWidget(PanValores[v], fila, 3);
        }
        if (def.Nota) {
            auto* nota = MaestroFormas::Etiqueta(parent, QStringLiteral("Nota") + QLatin1String(def.Nombre),
                                                 QString::fromUtf8(def.Nota));
            nota->setWordWrap(true);
            QFont f = nota->font();
            // A note is set smaller than the other labels: from 9 points it goes to 7.65.
            f.setPointSizeF(f.pointSizeF() * 0.85);
            f.setItalic(true);
            nota->setFont(f);
            g->addWidget(nota, fila + 1, 0, 1, 4);
            NotasValores[v] = nota;
        }
        EtiquetasValores[v] = etiqueta;
        EdValores[v] = e;
    }
    // Column 3, where the names of the codes stand, takes the spare width, so the boxes keep
    // theirs.
    for (QGridLayout* g : rejillas)
        g->setColumnStretch(3, 1);

    auto* titulo = MaestroFormas::Etiqueta(FPaginaGeneral, QStringLiteral("LabIncrementos"),
                                           QStringLiteral("Incrementos en coste por superar medidas"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    general->addSpacing(6);
    general->addWidget(titulo);
    Tramos = new TVidrios_Tramos(
        FRegistro, [this](General::TRecordEditMode Modo, int QueGrid, int& Item) { return AbreTramo(Modo, QueGrid, Item); },
        true, FPaginaGeneral);
    // The address of FExitSaveDefaults is passed, not its value, so the grids and this form work
    // on one flag, which ActualizaControles hands to the buttons.
    Tramos->SetRoles({Button_Exit, Button_Save, &FExitSaveDefaults});
    // Evaluated at each call and not fixed here: FEditMode is set after the form is built, and a
    // change of family can lock or free a table while the form is open.
    Tramos->Editable = [this](TDatos_Vidrio_Tramo t) { return FEditMode != General::rem_Show && !TramoFijado(t); };
    for (const TVidrios_TablaDef& def : Vidrios_Tablas()) {
        auto* cabeza = new QWidget(Tramos->Panel(def.Tabla));
        auto* fila = new QHBoxLayout(cabeza);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(2);
        fila->addWidget(CreaEtiquetaTramo(cabeza, def), 1);
        if (QLabel* marca = CreaMarca(cabeza, QLatin1String(def.Nombre)))
            fila->addWidget(marca);
        Tramos->AnadeCabecera(def.Tabla, cabeza);
    }
    general->addWidget(Tramos, 1);

    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    Hint(Button_Exit, QStringLiteral("Pulse para salir sin guardar los cambios"));
    Hint(Button_Save, QStringLiteral("Pulse para salir guardando los cambios"));
    // Each box is checked as it is left; a refusal keeps the focus on it.
    std::vector<QWidget*> cajas = {EdCodigo, EdNombre, EdObservaciones, EdNotas};
    // Must follow the loop that fills EdValores. The glass's family box is not among these;
    // ConstruyeCabecera gives it its own exit check.
    cajas.insert(cajas.end(), EdValores.begin(), EdValores.end());
    for (QWidget* w : cajas)
        General::Control_SetExitCheck(w, [this, w] { Edit_OnExit(w); });
}

void TVidrios_Edit_Form::Form_OnShow()
{
    // Goes first, since the boxes, the locks and the last thickness below are all taken from the
    // loaded record.
    Carga();
    // The thickness the record opens with counts as already dealt with, so passing through its box
    // unchanged does not replace a weight typed by hand.
    FLast_EspesorVidrio = int(std::lround(LeeValor(vva_EspesorVidrio).toDouble()));
    General::MyStyle_LoadPanel(PanelBotones);
    MuestraTodo();
    ActualizaControles();
    Paginas->setCurrentIndex(0);
    // Sized only now, when ActualizaControles has hidden the values and grids that do not apply.
    adjustSize();
    General::Form_ScaleAndPlace(this, 2);
    // The code can be written only in a new record, so the list goes on to the other boxes and
    // ends with a button, for a record that is only shown.
    General::Control_SetFocus(std::vector<QWidget*>{EdCodigo, EdNombre, EdObservaciones, Button_Exit});
}

void TVidrios_Edit_Form::MuestraValor(TVidrios_Valor Valor)
{
    const TVidrios_ValorDef& def = Vidrios_Valor(Valor);
    // Read back from the record and not from the box, so the user sees what was really stored.
    const QVariant dato = LeeValor(Valor);
    VidriosCasillas::Muestra(EdValores[size_t(Valor)], def, dato, Vidrios_Rango(def));
    if (QLabel* p = PanValores[size_t(Valor)])
        p->setText(VidriosCasillas::Nombre(def, dato.toString()));
}

// Overwrites every box from the record, so text not yet passed through Edit_OnExit is lost. Call
// it only when the record holds what must be kept.
void TVidrios_Edit_Form::MuestraTodo()
{
    EdCodigo->setText(FRegistro->Codigo());
    EdNombre->setText(FRegistro->Nombre());
    EdObservaciones->setText(FRegistro->Observaciones());
    EdNotas->setPlainText(FRegistro->Notas());
    for (const TVidrios_ValorDef& def : Vidrios_Valores())
        MuestraValor(def.Valor);
    Tramos->Refresca({}, true, -1);
}

void TVidrios_Edit_Form::ActualizaControles()
{
    const bool escribe = FEditMode != General::rem_Show;
    setWindowTitle(Maestro_CaptionFicha(FMaestro, FEditMode));
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, FExitSaveDefaults, true, escribe);
    // The code is open only while adding. For a stored record it is changed by the rename dialog,
    // which has its own checks.
    escribible(EdCodigo, FEditMode == General::rem_Add);
    for (QWidget* w : std::initializer_list<QWidget*>{EdNombre, EdObservaciones})
        escribible(w, escribe);
    EdNotas->setReadOnly(!escribe);
    for (const TVidrios_ValorDef& def : Vidrios_Valores()) {
        const auto v = size_t(def.Valor);
        const bool visible = Visible(def.Valor);
        EdValores[v]->setVisible(visible);
        for (QWidget* w : std::initializer_list<QWidget*>{PanValores[v], NotasValores[v]})
            if (w)
                w->setVisible(visible);
        // Its look follows whether it can be written, once it is shown.
        escribible(EdValores[v], escribe && !Fijado(def.Valor));
    }
    for (const TVidrios_TablaDef& def : Vidrios_Tablas())
        Tramos->MuestraRejilla(def.Tabla, TramoVisible(def.Tabla));
    Tramos->Refresca({}, false, -1);
}

std::vector<QWidget*> TVidrios_Edit_Form::Orden() const
{
    // The code stands first and last, so the loop in Form_OnCloseQuery checks a new record's code
    // again after the other boxes. The glass's Orden counts on the first three places being these.
    std::vector<QWidget*> orden = {EdCodigo, EdNombre, EdObservaciones};
    orden.insert(orden.end(), EdValores.begin(), EdValores.end());
    orden.push_back(EdNotas);
    orden.push_back(EdCodigo);
    return orden;
}

void TVidrios_Edit_Form::Edit_OnExit(QWidget* Sender)
{
    // Lets the close check send every box through here: a locked code or a value fixed by the
    // family is simply passed over and keeps what the record holds.
    if (!Sender || !General::Control_GetWritable(Sender))
        return;
    if (Sender == EdCodigo) {
        const QString codigo = General::Str_Upper(General::Str_Trim(EdCodigo->text()));
        // The search for a duplicate uses the twin table, which leaves the main table's current
        // record alone.
        db::TApolloTable* gemela = FMaestro.TablaGemela();
        General::Control_RefuseIf(EdCodigo, codigo.isEmpty(),
                                  General::Motivo_Vacio(General::Control_Label(EdCodigo)));
        General::Control_RefuseIf(EdCodigo, codigo.size() > FMaestro.Ancho,
                                  General::Motivo_Largo(General::Control_Label(EdCodigo), FMaestro.Ancho));
        const QString rechazo = Global::CodigoTecleado_Rechazo(codigo);
        General::Control_RefuseIf(EdCodigo, !rechazo.isEmpty(), rechazo);
        // Any record found is another one, because the code box can be written only while adding
        // and the new record is not stored yet. This comes last, so the table is searched only
        // with a code that passed the other checks.
        General::Control_RefuseIf(
            EdCodigo, gemela && gemela->Active() && GeneralApollo::Apollo_Busca(gemela, kCod, FMaestro.Clave(codigo)),
            FMaestro.Fichero == Global::fm_VidriosFam ? QStringLiteral("Ya existe otra familia con este código")
                                                      : QStringLiteral("Ya existe otro vidrio con este código"));
        FRegistro->SetCodigo(codigo);
        EdCodigo->setText(codigo);
    } else if (Sender == EdNombre) {
        General::Control_RefuseIf(EdNombre, General::Str_IsBlank(EdNombre->text()),
                                  General::Motivo_Vacio(General::Control_Label(EdNombre)));
        const QString rechazo = TFileBinary::Ansi8_Refusal(EdNombre->text());
        General::Control_RefuseIf(EdNombre, !rechazo.isEmpty(), rechazo);
        // Only the spaces at the end are dropped; those at the start are kept.
        FRegistro->SetNombre(General::Str_TrimRight(EdNombre->text()));
    } else if (Sender == EdObservaciones) {
        const QString rechazo = TFileBinary::Ansi8_Refusal(EdObservaciones->text());
        General::Control_RefuseIf(EdObservaciones, !rechazo.isEmpty(), rechazo);
        FRegistro->SetObservaciones(General::Str_TrimRight(EdObservaciones->text()));
    } else if (Sender == EdNotas) {
        FRegistro->SetNotas(EdNotas->toPlainText());
    } else if (!SaleDePropio(Sender)) {
        // Reached when SaleDePropio has not recognised the box as one of the derived form's own.
        const auto it = std::find(EdValores.begin(), EdValores.end(), Sender);
        if (it == EdValores.end())
            return;
        // The position in the array is the value itself, since Construye stores each box at
        // size_t(def.Valor).
        const auto v = TVidrios_Valor(it - EdValores.begin());
        const TVidrios_ValorDef& def = Vidrios_Valor(v);
        auto* e = static_cast<QLineEdit*>(Sender);
        if (def.Tipo == vti_Codigo) {
            EscribeValor(v, VidriosCasillas::LeeCodigo(e, def));
        } else {
            // A new glass thickness gives the weight, unless the family fixes
            // it: the box then takes the thicknesses whose weight fits, and a
            // thickness above them is refused with the weight it would give.
            TVidrios_Rango rango = Vidrios_Rango(def);
            double tecleado = 0;
            const bool legible = Vidrios_LeeNumero(e->text(), rango, true, tecleado);
            // True when the weight has to follow the thickness. With 6 as the last thickness,
            // typing 6 again gives false and the ordinary range holds, while 8 gives true and the
            // narrower range applies. Text that does not read as a number also gives true. If the
            // family fixes the weight, it is never true.
            const bool sigueAlPeso = v == vva_EspesorVidrio && !Fijado(vva_Peso) &&
                                     !(legible && int(std::lround(tecleado)) == FLast_EspesorVidrio);
            if (sigueAlPeso) {
                // Done before the general reading below, so that a thickness that is too great
                // gets the message about its weight and not just one about a range.
                if (legible) {
                    const QString motivo = Vidrios_MotivoPesoDeEspesor(int(std::lround(tecleado)));
                    General::Control_RefuseIf(e, !motivo.isEmpty(), motivo);
                }
                rango = Vidrios_RangoEspesorConPeso();
            }
            const double numero = VidriosCasillas::LeeNumero(e, def, rango);
            const int espesor = int(std::lround(numero));
            // Worked out before Vidrios_PesoDeEspesor is given FLast_EspesorVidrio, and tested
            // after that call. The call is therefore made for every accepted thickness, even when
            // the weight is not to be written.
            const bool pesoDerivado = sigueAlPeso && espesor != FLast_EspesorVidrio;
            EscribeValor(v, numero);
            double peso = 0;
            if (v == vva_EspesorVidrio && Vidrios_PesoDeEspesor(espesor, FLast_EspesorVidrio, peso) && pesoDerivado) {
                EscribeValor(vva_Peso, peso);
                MuestraValor(vva_Peso);
            }
        }
        // Shows the value as the record now holds it, in place of the text as it was typed.
        MuestraValor(v);
    }
    // Run after every box, since a new value or family can change what is visible or locked.
    ActualizaControles();
}

bool TVidrios_Edit_Form::Form_OnCloseQuery(int ModalResult)
{
    // Nothing can have been changed, so it closes without a check or a question.
    if (FEditMode == General::rem_Show)
        return true;
    if (ModalResult == mrOk)
        return Guard::run([&] {
            // Every box checked, and any code chosen in its browse, with the
            // table's turn free: a user choosing holds up no other
            // workstation's new record.  A new record's code is then checked
            // again and stored under the turn, so that another workstation
            // never stores it meanwhile.
            for (QWidget* w : Orden())
                Edit_OnExit(w);
            // Stays empty for a stored record, whose code cannot change. When taken, it is held
            // until the lambda ends, so it covers Guarda and is given back even if Guarda throws.
            std::optional<GeneralTable::TTurnoClaves> turno;
            if (FEditMode == General::rem_Add) {
                turno.emplace(FMaestro.TablaPrincipal(), FMaestro.Caption);
                Edit_OnExit(EdCodigo);
            }
            Guarda();
        });
    // Any way out other than OK comes here while adding or editing, whether or not something was
    // changed.
    return General::Msg_Confirm(QStringLiteral("¿ Esta seguro de salir sin guardar los cambios ?"));
}

// --- The glass ----------------------------------------------------------------

TFichero_Vidrios_Edit_Form::TFichero_Vidrios_Edit_Form(QWidget* parent)
    : TVidrios_Edit_Form(Maestro_Vidrios(), parent), FDatos(std::make_unique<TDatos_VidrioVid>()),
      FDatosFam(std::make_unique<TDatos_VidrioFam>())
{
    setObjectName(QStringLiteral("Fichero_Vidrios_Edit_Form"));
    // Called from this body and not by the base constructor: FDatos does not exist until the base
    // is built, and only now do the virtual calls inside reach this class.
    Construye(FDatos.get());
}

void TFichero_Vidrios_Edit_Form::ConstruyeCabecera(QGridLayout* Columna)
{
    QWidget* parent = Columna->parentWidget();
    auto* lab = MaestroFormas::Etiqueta(parent, QStringLiteral("LabFamilia"), QStringLiteral("Familia"));
    EdFamilia = VidriosCasillas::Crea(parent, Vidrios_Familia());
    lab->setBuddy(EdFamilia);
    PanFamilia = VidriosCasillas::CreaPanel(parent, QStringLiteral("PanFamilia"));
    // Column 2 is left empty: it is the place of the inherited mark, and the family itself is
    // never inherited.
    Columna->addWidget(lab, 0, 0);
    Columna->addWidget(EdFamilia, 0, 1);
    Columna->addWidget(PanFamilia, 0, 3);
    General::Control_SetExitCheck(EdFamilia, [this] { Edit_OnExit(EdFamilia); });
}

// Defaulted here, where the headers of both record types are included, because deleting them
// through a unique_ptr needs their full definition.
TFichero_Vidrios_Edit_Form::~TFichero_Vidrios_Edit_Form() = default;

void TFichero_Vidrios_Edit_Form::Form_OnCreate()
{
    FDatos->Clear();
    FDatosFam->Clear();
    FExitSaveDefaults = true;
    FLast_Familia.clear();
    FLast_EspesorVidrio = 0;
}

// Makes the mark hidden; ActualizaControles shows it when the family fixes the value.
QLabel* TFichero_Vidrios_Edit_Form::CreaMarca(QWidget* Parent, const QString& Nombre)
{
    auto* l = new QLabel(Parent);
    l->setObjectName(QStringLiteral("Img") + Nombre);
    l->setPixmap(Vidrios::MarcaHeredado());
    l->setFixedSize(18, 18);
    Hint(l, QStringLiteral("Indica que este campo lo ha heredado de su familia, y por tanto no se puede modificar"));
    l->hide();
    // The key is "Img" and the definition's name, which ActualizaControles builds again to find
    // the mark. Values and tables share this map, so a name must not be repeated between them.
    FMarcas.insert(l->objectName(), l);
    return l;
}

QVariant TFichero_Vidrios_Edit_Form::LeeValor(TVidrios_Valor Valor) const
{
    return Vidrios_LeeValor(*FDatos, Valor);
}

void TFichero_Vidrios_Edit_Form::EscribeValor(TVidrios_Valor Valor, const QVariant& Dato)
{
    Vidrios_EscribeValor(*FDatos, Valor, Dato);
}

bool TFichero_Vidrios_Edit_Form::Fijado(TVidrios_Valor Valor) const
{
    // The flag is read from the family's record, not the glass's: it says which values the family
    // imposes.
    return Vidrios_LeeHas(*FDatosFam, Valor);
}

bool TFichero_Vidrios_Edit_Form::TramoFijado(TDatos_Vidrio_Tramo Tabla) const
{
    return FDatosFam->Tramos_Has(Tabla);
}

void TFichero_Vidrios_Edit_Form::LeeFamilia()
{
    // Cleared first, so that a blank code, a closed table or a family not found leaves nothing of
    // the previous family behind.
    FDatosFam->Clear();
    db::TApolloTable* gemela = Maestro_Basico(Global::fm_VidriosFam).TablaGemela();
    if (!General::Str_IsBlank(FDatos->Familia()) && gemela && gemela->Active() &&
        GeneralApollo::Apollo_Busca(gemela, kCod, Global::ClaveCodigo(FDatos->Familia(), 13)))
        FDatosFam->LoadFrom_BlobField(gemela->FieldByName(QStringLiteral("DATOS")));
}

void TFichero_Vidrios_Edit_Form::Carga()
{
    // A new record stays as this leaves it; only the other modes read the current row.
    FDatos->Clear();
    if (FEditMode != General::rem_Add) {
        db::TDataSet* t = FMaestro.TablaPrincipal();
        FDatos->LoadFrom_BlobField(t->FieldByName(QStringLiteral("DATOS")));
        if (!FDatos->Ok()) {
            // A row whose record does not read keeps what its columns hold,
            // so that saving it never blanks its code, name or family.
            FDatos->SetCodigo(General::Str_TrimRight(t->FieldByName(QStringLiteral("CODIGO"))->AsString()));
            FDatos->SetNombre(General::Str_TrimRight(t->FieldByName(QStringLiteral("NOMBRE"))->AsString()));
            FDatos->SetFamilia(General::Str_TrimRight(t->FieldByName(QStringLiteral("FAMILIA"))->AsString()));
            FDatos->SetObservaciones(General::Str_TrimRight(t->FieldByName(QStringLiteral("OBSERVAC"))->AsString()));
            FDatos->SetEspesorTotal(t->FieldByName(QStringLiteral("ESPESOR"))->AsInteger());
        }
    }
    // Remembered so that leaving the family box with the same code does not bring the family in
    // again.
    FLast_Familia = FDatos->Familia();
    LeeFamilia();
    // What the family fixes is the family's, as the locked boxes show it.
    FDatos->UpdateFromFamilia(FDatosFam.get());
}

void TFichero_Vidrios_Edit_Form::ActualizaControles()
{
    // The base goes first and sets the value boxes, asking Fijado about each; what only the glass
    // has is added after it.
    TVidrios_Edit_Form::ActualizaControles();
    escribible(EdFamilia, FEditMode != General::rem_Show);
    EdFamilia->setText(FDatos->Familia());
    PanFamilia->setText(VidriosCasillas::Nombre(Vidrios_Familia(), FDatos->Familia()));
    // FMarcas.value gives null for a name it does not hold, so these loops rely on Construye
    // having made a mark for each definition of the same two lists.
    for (const TVidrios_ValorDef& def : Vidrios_Valores())
        FMarcas.value(QStringLiteral("Img") + QLatin1String(def.Nombre))->setVisible(Fijado(def.Valor));
    for (const TVidrios_TablaDef& def : Vidrios_Tablas())
        FMarcas.value(QStringLiteral("Img") + QLatin1String(def.Nombre))->setVisible(TramoFijado(def.Tabla));
}

bool TFichero_Vidrios_Edit_Form::SaleDePropio(QWidget* Sender)
{
    // False sends Edit_OnExit on to look among the value boxes; true tells it the box has been
    // dealt with, even when the code is unchanged.
    if (Sender != EdFamilia)
        return false;
    const QString codigo = VidriosCasillas::LeeCodigo(EdFamilia, Vidrios_Familia());
    // Must come before LeeFamilia, which takes the code to look for from FDatos.
    FDatos->SetFamilia(codigo);
    if (codigo != FLast_Familia) {
        // The new family's values come in; leaving one keeps them as the glass's own.
        FLast_Familia = codigo;
        LeeFamilia();
        FDatos->UpdateFromFamilia(FDatosFam.get());
        MuestraTodo();
    }
    return true;
}

std::vector<QWidget*> TFichero_Vidrios_Edit_Form::Orden() const
{
    std::vector<QWidget*> orden = TVidrios_Edit_Form::Orden();
    // Place 3 is just after the code, name and remarks and before the values, so on closing a new
    // family has already set and locked its values when their boxes are checked.
    orden.insert(orden.begin() + 3, EdFamilia);
    return orden;
}

void TFichero_Vidrios_Edit_Form::Guarda()
{
    // Applied once more so that what is stored agrees with the family, as it was read on loading
    // or at the last change of family. AutoCheck then works on the final values.
    FDatos->UpdateFromFamilia(FDatosFam.get());
    FDatos->AutoCheck();
    FDatos->SetUltUsuario(General::Str_TrimRight(Global::UsuarioActual));
    FDatos->SetUltCuando(Global::SelloAhora());
    FDatos->SaveToDatabase(FEditMode == General::rem_Add);
}

bool TFichero_Vidrios_Edit_Form::AbreTramo(General::TRecordEditMode Modo, int QueGrid, int& Item)
{
    return Fichero_Vidrios_Edit_EditTramo::Abrir(Modo, FDatos.get(), QueGrid, Item);
}

namespace Fichero_Vidrios_Edit {

bool Abrir(General::TRecordEditMode Modo)
{
    return Fichero_Edit::AbrirConGuardas(Maestro_Vidrios(), Modo, [&] {
        auto form = Form_Create<TFichero_Vidrios_Edit_Form>(Dlg_Owner());
        // Must be set before ShowModal: Form_OnShow calls Carga, which uses it to choose between
        // an empty record and the current row.
        form->FEditMode = Modo;
        // True only when something was saved, so a record that was merely shown gives false even
        // if closed with OK.
        return form->ShowModal() == mrOk && Modo != General::rem_Show;
    });
}

bool AbrirCodigo(const QString& Codigo)
{
    return Fichero_Edit::AbrirCodigo(Maestro_Vidrios(), Codigo);
}

} // namespace Fichero_Vidrios_Edit

namespace Vidrios {

QPixmap MarcaHeredado()
{
    // At 16 pixels the picture fits the 18-pixel label that CreaMarca makes for it.
    return ButtonGlyphs::Picture(QStringLiteral("changes-prevent"), 0xFFB5660E, 16);
}

} // namespace Vidrios

} // namespace talvex
