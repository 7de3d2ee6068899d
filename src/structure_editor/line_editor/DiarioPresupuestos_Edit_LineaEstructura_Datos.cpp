// The structure line editor's data pages: "Datos 0" (a catalogue record),
// "Datos 1" (a journal line) and "Notas"; their field rules, the state of
// their controls, the totals and the data buttons (2 to 10).
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include "controls/inputs/DbRichEditExt.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "platform/base/Guard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_CostesMano.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Diario.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_VidrioDef.h"
#include "structure_editor/design/EstructuraCtrl.h"
#include "structure_editor/contents/EstructuraEditor_Formas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace talvex {

namespace Reglas = DiarioPresupuestos_Edit_LineaEstructura;
using namespace Datos;
using Reglas::TReglaCampo;

namespace {

// %1 takes the structure code; Estructu_OnChange shows this when one of the catalogue record's
// blobs cannot be read.
const QString kMsgEstructuraNoLeida =
    QStringLiteral("No se ha podido leer la estructura %1 del fichero de estructuras: la línea no se ha cambiado.");

// The captions hold accented letters in UTF-8. QLatin1String would turn "ó" into two characters,
// so it is kept for names and columns, which are plain ASCII.
QString qD(const char* s)
{
    return QString::fromUtf8(s);
}

// The pages' builder: rows of a grid, each a label and its controls.
class TConstructor {
public:
    // The map and the label list are held by reference and belong to the form, so the builder can
    // be a short-lived local while what it registers stays.
    TConstructor(QWidget* Parent, QHash<QString, QWidget*>& Datos,
        std::vector<std::pair<QWidget*, QStringList>>& Etiquetas, QString Prefijo)
        : FParent(Parent), FDatos(Datos), FEtiquetas(Etiquetas), FPrefijo(std::move(Prefijo))
    {
    }
    // The page prefix lets both pages use the same short names: "EdSerie" becomes "Dat0_EdSerie"
    // on one and "Dat1_EdSerie" on the other.
    QString Nombre(const char* n) const { return FPrefijo + QLatin1String(n); }
    template <class T>
    T* Nuevo(const char* n)
    {
        // The Qt parent owns the widget; FDatos only keeps a pointer under its object name.
        // Binding, rules and appearance all find controls by that name, and a repeated name would
        // replace the earlier entry.
        auto* w = new T(FParent);
        w->setObjectName(Nombre(n));
        FDatos.insert(w->objectName(), w);
        return w;
    }
    TMyDbEdit* Edit(const char* n, const char* campo, int caracteres, bool derecha = false)
    {
        auto* e = Nuevo<TMyDbEdit>(n);
        // Only the column is named here. EnlazaDatos gives the data source later, once the fields
        // have their handlers.
        e->SetDataField(QLatin1String(campo));
        e->SetUpperCase(Reglas::CampoDeCodigo(QLatin1String(campo)));
        if (derecha)
            e->setAlignment(Qt::AlignRight);
        // Half a "W" per character, plus two digits and 8 pixels. With a "W" of 12 pixels and "99"
        // of 14, 15 characters give 12 * 15 / 2 + 14 + 8 = 112 pixels.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * caracteres / 2 +
            e->fontMetrics().horizontalAdvance(QStringLiteral("99")) + 8);
        return e;
    }
    TMyDbComboBox* Combo(const char* n, const char* campo)
    {
        auto* c = Nuevo<TMyDbComboBox>(n);
        c->SetDataField(QLatin1String(campo));
        c->SetSaveOnChange(false);
        return c;
    }
    TMyDBCheckBox* Check(const char* n, const char* campo, const char* caption)
    {
        auto* c = Nuevo<TMyDBCheckBox>(n);
        c->SetDataField(QLatin1String(campo));
        c->SetCaption(qD(caption));
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(qD(caption)) + 30);
        c->setMinimumHeight(22);
        return c;
    }
    QLabel* Panel(const char* n, int caracteres = 12)
    {
        // A sunken label rather than an edit: it is bound to no field, and RefrescaTotales writes
        // its text by name.
        auto* l = Nuevo<QLabel>(n);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFixedWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('9')) * caracteres + 10);
        return l;
    }
    // A label for the controls named (visible when any of them is).
    QLabel* Etiqueta(const char* n, const char* texto, const QStringList& de)
    {
        // The label goes in FDatos like a control, and in FEtiquetas with the controls it
        // describes. AplicaAspecto uses that list to show or hide it, and EtiquetaDe to find a
        // control's caption for messages.
        QLabel* l = EstructuraEditor::Etiqueta(FParent, Nombre(n), qD(texto));
        FDatos.insert(l->objectName(), l);
        QStringList nombres;
        for (const QString& d : de)
            nombres << FPrefijo + d;
        FEtiquetas.emplace_back(l, nombres);
        return l;
    }
    // A row: the label in column 0, the widgets packed in column 1.
    QHBoxLayout* Fila(QGridLayout* g, QWidget* etiqueta, std::initializer_list<QWidget*> ws, bool estira = true)
    {
        // Read once, before anything is added: the label already makes the grid grow, and a second
        // reading would put the controls one row lower.
        const int r = g->rowCount();
        if (etiqueta)
            g->addWidget(etiqueta, r, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        for (QWidget* w : ws)
            h->addWidget(w);
        // The stretch packs the controls to the left. Rows with a memo pass false so that the memo
        // takes the spare width instead.
        if (estira)
            h->addStretch(1);
        g->addLayout(h, r, 1);
        return h;
    }

private:
    QWidget* FParent;
    QHash<QString, QWidget*>& FDatos;
    std::vector<std::pair<QWidget*, QStringList>>& FEtiquetas;
    QString FPrefijo;
};

QGridLayout* rejilla(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setContentsMargins(2, 2, 2, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    return g;
}

QColor colorDe(Reglas::TColorDatos c)
{
    switch (c) {
    case Reglas::cdTeal:
        return QColor(0, 128, 128);
    case Reglas::cdRojo:
        return QColor(255, 0, 0);
    case Reglas::cdAzul:
        return QColor(0, 0, 255);
    default:
        // An invalid colour; ponColor deals with cdNinguno before calling, so that case does not
        // reach here.
        return {};
    }
}

void ponColor(QWidget* w, Reglas::TColorDatos c)
{
    QPalette p = w->palette();
    // No colour means the parent's text colour, or black without a parent. It is set explicitly
    // because the widget may still carry red, blue or teal from an earlier state.
    const QColor color = c != Reglas::cdNinguno ? colorDe(c)
        : w->parentWidget()                     ? w->parentWidget()->palette().color(QPalette::Text)
                                                : QColor(Qt::black);
    // Edits draw their text with the Text role and labels with WindowText, so both are set and one
    // function serves either kind.
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace

// ---- Building ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ConstruyeDatos()
{
    // The number given to each button is the one AccionDatos switches on. The names passed here
    // already carry the page prefix, since these buttons do not go through TConstructor, and they
    // are added to FDatos so that AplicaAspecto can enable or hide them.
    const auto boton = [this](QWidget* p, int n, const char* nombre, const char* caption, const char* glyph,
                           const char* hint) {
        TMyButton* b = NuevoBoton(p, n, QLatin1String(nombre), qD(caption), QLatin1String(glyph), qD(hint));
        b->setMinimumSize(28, 24);
        b->setMaximumHeight(26);
        FDatos.insert(b->objectName(), b);
        return b;
    };
    const auto ponCampos = [](QWidget* pagina, QWidget* campos) {
        // The page must already have a QHBoxLayout with a stretch as its item 0. takeAt hands over
        // ownership of that item, hence the delete; the fields take its place ahead of whatever
        // else the layout holds.
        auto* l = qobject_cast<QHBoxLayout*>(pagina->layout());
        delete l->takeAt(0); // the stretch that kept the place
        l->insertWidget(0, campos, 0);
    };

    // ---- "Datos 0" ----
    {
        auto* campos = new QWidget(Dat0_Pagina);
        campos->setObjectName(QStringLiteral("Dat0_PanelCampos"));
        QGridLayout* g = rejilla(campos);
        TConstructor c(campos, FDatos, FEtiquetas, QStringLiteral("Dat0_"));
        c.Fila(g, c.Etiqueta("LabCodigo", "Estructura", {"EdCodigo"}), {c.Edit("EdCodigo", "CODIGO", 15)});
        // Shows the name of the series; the trSerie rule in ReglaCampo fills it, and only for a
        // catalogue record.
        auto* panSerie = c.Nuevo<QLabel>("PanSerie");
        panSerie->setMinimumWidth(160);
        c.Fila(g, c.Etiqueta("LabSerie", "Serie", {"EdSerie"}), {c.Edit("EdSerie", "SERIE", 10), panSerie});
        auto* desc = c.Nuevo<TDBMemo>("EdDescripcio");
        desc->SetDataField(QStringLiteral("DESCRIPCIO"));
        desc->setFixedHeight(52);
        c.Fila(g, c.Etiqueta("LabDescripcio", "Descripción", {"EdDescripcio"}),
            {desc,
                boton(
                    campos, 2, "Dat0_Button_EditDescripcio", "", "BUTTON_EDIT", "Pulse para modificar la descripción")},
            false);
        c.Fila(g, c.Etiqueta("LabObservac", "Observac.", {"EdObservac"}), {c.Edit("EdObservac", "OBSERVAC", 40)});
        c.Fila(g, c.Etiqueta("LabAncho", "Ancho", {"EdAncho"}),
            {c.Edit("EdAncho", "ANCHO", 6, true), c.Etiqueta("LabAlto", "Alto", {"EdAlto"}),
                c.Edit("EdAlto", "ALTO", 6, true), c.Etiqueta("LabSepvano", "Sep.vano", {"EdSepvano"}),
                c.Edit("EdSepvano", "SEPVANO", 6, true)});
        c.Fila(g, c.Etiqueta("LabVidrio", "Vidrio", {"EdVidrio", "EdVidrioCant", "EdVidrioInte"}),
            {c.Edit("EdVidrio", "VIDRIO", 13),
                boton(campos, 3, "Dat0_Button_Vidrio", "", "BUTTON_EDIT",
                    "Pulse para modificar el vidrio mas detalladamente"),
                c.Combo("EdVidrioCant", "VIDRIOCANT"), c.Check("EdVidrioInte", "VIDRIOINTE", "Int.")});
        c.Fila(g, c.Etiqueta("LabJunquillos", "Junquillos", {"EdJunquillos"}),
            {c.Combo("EdJunquillos", "JUNQUILLOS"), c.Etiqueta("LabSellado", "Sellado", {"EdSellado"}),
                c.Combo("EdSellado", "SELLADO")});
        c.Fila(g, c.Etiqueta("LabAnguJuntaC", "Junta central", {"EdAnguJuntaC"}),
            {c.Combo("EdAnguJuntaC", "ANGUJUNTAC"), c.Etiqueta("LabPuertaCerr", "Cierre", {"EdPuertaCerr"}),
                c.Combo("EdPuertaCerr", "PUERTACERR")});
        c.Fila(g, c.Etiqueta("LabCanal16", "Canal 16", {"EdCanal16"}),
            {c.Combo("EdCanal16", "CANAL16"), c.Etiqueta("LabCalidad", "Calidad", {"EdCalidad"}),
                c.Combo("EdCalidad", "CALIDAD"), c.Check("EdMicroventi", "MICROVENTI", "Microventil.")});
        c.Fila(g, c.Etiqueta("LabManoHEla", "Elaboración", {"EdManoHEla"}),
            {c.Edit("EdManoHEla", "MANOHELA", 7, true), c.Etiqueta("LabManoHCol", "Colocación", {"EdManoHCol"}),
                c.Edit("EdManoHCol", "MANOHCOL", 7, true), c.Etiqueta("LabManoHOtr", "Otros", {"EdManoHOtr"}),
                c.Edit("EdManoHOtr", "MANOHOTR", 7, true)});
        c.Fila(g, c.Etiqueta("LabManoHSeI", "Sellado int.", {"EdManoHSeI"}),
            {c.Edit("EdManoHSeI", "MANOHSEI", 7, true), c.Edit("EdManoMSeI", "MANOMSEI", 8, true)});
        c.Fila(g, c.Etiqueta("LabManoHSeE", "Sellado ext.", {"EdManoHSeE"}),
            {c.Edit("EdManoHSeE", "MANOHSEE", 7, true), c.Edit("EdManoMSeE", "MANOMSEE", 8, true),
                c.Combo("EdManoQSeE", "MANOQSEE")});
        c.Fila(g, c.Etiqueta("LabManoHRec", "Recercado", {"EdManoHRec"}),
            {c.Edit("EdManoHRec", "MANOHREC", 7, true), c.Edit("EdManoMRec", "MANOMREC", 8, true),
                c.Combo("EdManoQRec", "MANOQREC")});
        g->setRowStretch(g->rowCount(), 1);
        ponCampos(Dat0_Pagina, campos);
    }

    // ---- "Datos 1" ----
    {
        auto* campos = new QWidget(Dat1_Pagina);
        campos->setObjectName(QStringLiteral("Dat1_PanelCampos"));
        // Two columns, each with its own grid: the line's fields on the left, quantities and
        // totals on the right. Both are aligned to the top so that the shorter one is not spread
        // over the height of the other.
        auto* hc = new QHBoxLayout(campos);
        hc->setContentsMargins(0, 0, 0, 0);
        auto* izq = new QWidget(campos);
        izq->setObjectName(QStringLiteral("Dat1_PanelLinea"));
        auto* der = new QWidget(campos);
        der->setObjectName(QStringLiteral("Dat1_PanelTotales"));
        hc->addWidget(izq, 0, Qt::AlignTop);
        hc->addWidget(der, 0, Qt::AlignTop);
        QGridLayout* g = rejilla(izq);
        TConstructor c(izq, FDatos, FEtiquetas, QStringLiteral("Dat1_"));
        c.Fila(g, c.Etiqueta("LabNumero", "Presupuesto", {"EdNumero", "EdVersion", "EdLinea"}),
            {c.Edit("EdNumero", "NUMERO", 10), c.Edit("EdVersion", "VERSION", 2, true),
                c.Edit("EdLinea", "LINEA", 4, true),
                c.Etiqueta("LabVieneDe", "Viene de", {"EdVieneDeNum", "EdVieneDeVer", "EdVieneDeLin"}),
                c.Edit("EdVieneDeNum", "VIENEDENUM", 10), c.Edit("EdVieneDeVer", "VIENEDEVER", 2, true),
                c.Edit("EdVieneDeLin", "VIENEDELIN", 4, true)});
        c.Fila(g, c.Etiqueta("LabReferencia", "Referen.obra", {"EdReferencia"}),
            {c.Edit("EdReferencia", "REFERENCIA", 14), c.Etiqueta("LabSerie", "Serie", {"EdSerie"}),
                c.Edit("EdSerie", "SERIE", 10), c.Etiqueta("LabEstructu", "Estructura", {"EdEstructu"}),
                c.Edit("EdEstructu", "ESTRUCTU", 15)});
        auto* desc = c.Nuevo<TDBMemo>("EdDescripcio");
        desc->SetDataField(QStringLiteral("DESCRIPCIO"));
        desc->setFixedHeight(44);
        c.Fila(g, c.Etiqueta("LabDescripcio", "Descripción", {"EdDescripcio"}),
            {desc,
                boton(izq, 4, "Dat1_Button_EditDescripcio", "", "BUTTON_EDIT", "Pulse para modificar la descripción")},
            false);
        c.Fila(g, c.Etiqueta("LabAncho", "Ancho", {"EdAncho"}),
            {c.Edit("EdAncho", "ANCHO", 6, true), c.Etiqueta("LabAlto", "Alto", {"EdAlto"}),
                c.Edit("EdAlto", "ALTO", 6, true), c.Etiqueta("LabSepvano", "Sep.vano", {"EdSepvano"}),
                c.Edit("EdSepvano", "SEPVANO", 6, true)});
        // The button counts among the label's controls, so "Vidrio" stays while only the button is
        // shown. In this list its name goes without prefix, as Etiqueta adds it, whereas boton
        // receives it whole.
        c.Fila(g, c.Etiqueta("LabVidrio", "Vidrio", {"EdVidrio", "Button_Vidrio", "EdVidrioCant", "EdVidrioInte"}),
            {c.Edit("EdVidrio", "VIDRIO", 13),
                boton(izq, 5, "Dat1_Button_Vidrio", "", "BUTTON_EDIT",
                    "Pulse para modificar el vidrio mas detalladamente"),
                c.Combo("EdVidrioCant", "VIDRIOCANT"), c.Check("EdVidrioInte", "VIDRIOINTE", "Int.")});
        c.Fila(g, c.Etiqueta("LabJunquillos", "Junquillos", {"EdJunquillos"}),
            {c.Combo("EdJunquillos", "JUNQUILLOS"), c.Etiqueta("LabSellado", "Sellado", {"EdSellado"}),
                c.Combo("EdSellado", "SELLADO")});
        c.Fila(g, c.Etiqueta("LabAnguJuntaC", "Junta central", {"EdAnguJuntaC"}),
            {c.Combo("EdAnguJuntaC", "ANGUJUNTAC"), c.Etiqueta("LabPuertaCerr", "Cierre", {"EdPuertaCerr"}),
                c.Combo("EdPuertaCerr", "PUERTACERR")});
        c.Fila(g, c.Etiqueta("LabCanal16", "Canal 16", {"EdCanal16"}),
            {c.Combo("EdCanal16", "CANAL16"), c.Etiqueta("LabCalidad", "Calidad", {"EdCalidad"}),
                c.Combo("EdCalidad", "CALIDAD"), c.Check("EdMicroventi", "MICROVENTI", "Microventil.")});
        // One finish and its subfinish: label name, caption, then box and column for each. The
        // names go without the page prefix, which the builder adds.
        struct TAcab {
            const char* Lab;
            const char* Texto;
            const char* Acab;
            const char* Campo;
            const char* Sub;
            const char* CampoSub;
        };
        static const TAcab kAcabados[] = {
            {"LabAcabPer", "Ac.perfiles", "EdAcabPer", "ACABPER", "EdSubacaPer", "SUBACAPER"},
            {"LabAcabPerI", "Perf.intern.", "EdAcabPerI", "ACABPERI", "EdSubacaPerI", "SUBACAPERI"},
            {"LabAcabPerE", "Perf.extern", "EdAcabPerE", "ACABPERE", "EdSubacaPerE", "SUBACAPERE"},
            {"LabAcabPerM", "Perf.madera", "EdAcabPerM", "ACABPERM", "EdSubacaPerM", "SUBACAPERM"},
            {"LabAcabAcc", "Ac.accesor.", "EdAcabAcc", "ACABACC", "EdSubacaAcc", "SUBACAACC"},
            {"LabAcabPan", "Paneles", "EdAcabPan", "ACABPAN", "EdSubacaPan", "SUBACAPAN"},
            {"LabAcabBar", "Barrotillos", "EdAcabBar", "ACABBAR", "EdSubacaBar", "SUBACABAR"},
            {"LabAcabLib", "Mater.libres", "EdAcabLib", "ACABLIB", "EdSubacaLib", "SUBACALIB"},
        };
        // Two entries share a row: i = 0 puts "Ac.perfiles" beside "Perf.intern.", i = 6 puts
        // "Barrotillos" beside "Mater.libres". The bound 8 must follow the size of the table, and
        // the table must keep an even number of entries, since i + 1 is read unchecked.
        for (int i = 0; i < 8; i += 2) {
            const TAcab& a = kAcabados[i];
            const TAcab& b = kAcabados[i + 1];
            c.Fila(g, c.Etiqueta(a.Lab, a.Texto, {QLatin1String(a.Acab), QLatin1String(a.Sub)}),
                {c.Edit(a.Acab, a.Campo, 5), c.Edit(a.Sub, a.CampoSub, 5),
                    c.Etiqueta(b.Lab, b.Texto, {QLatin1String(b.Acab), QLatin1String(b.Sub)}),
                    c.Edit(b.Acab, b.Campo, 5), c.Edit(b.Sub, b.CampoSub, 5)});
        }
        c.Fila(g, c.Etiqueta("LabManoHEla", "Elaboración", {"EdManoHEla"}),
            {c.Edit("EdManoHEla", "MANOHELA", 7, true), c.Etiqueta("LabManoHCol", "Colocación", {"EdManoHCol"}),
                c.Edit("EdManoHCol", "MANOHCOL", 7, true), c.Etiqueta("LabManoHOtr", "Otros", {"EdManoHOtr"}),
                c.Edit("EdManoHOtr", "MANOHOTR", 7, true),
                boton(izq, 6, "Dat1_Button_CostesHoraMano", "", "BUTTON_EDIT", "Costes por hora o metro")});
        // These labels are registered in FDatos but not in FEtiquetas. They therefore do not
        // follow the box beside them; they are hidden only if the appearance names them.
        const auto horas = [&](const char* lab) {
            QLabel* l = EstructuraEditor::Etiqueta(izq, QLatin1String(lab), QStringLiteral("horas"));
            FDatos.insert(l->objectName(), l);
            return l;
        };
        // The row's label is tied to EdManoHSeI alone, so it disappears with that box even if
        // EdManoMSeI stays.
        c.Fila(g, c.Etiqueta("LabManoHSeI", "Sellado int.", {"EdManoHSeI"}),
            {c.Edit("EdManoHSeI", "MANOHSEI", 7, true), horas("Dat1_LabHorasSeI"),
                c.Edit("EdManoMSeI", "MANOMSEI", 8, true)});
        c.Fila(g, c.Etiqueta("LabManoHSeE", "Sellado ext.", {"EdManoHSeE"}),
            {c.Edit("EdManoHSeE", "MANOHSEE", 7, true), horas("Dat1_LabHorasSeE"),
                c.Edit("EdManoMSeE", "MANOMSEE", 8, true), c.Combo("EdManoQSeE", "MANOQSEE")});
        c.Fila(g, c.Etiqueta("LabManoHRec", "Recercado", {"EdManoHRec"}),
            {c.Edit("EdManoHRec", "MANOHREC", 7, true), horas("Dat1_LabHorasRec"),
                c.Edit("EdManoMRec", "MANOMREC", 8, true), c.Combo("EdManoQRec", "MANOQREC")});
        g->setRowStretch(g->rowCount(), 1);

        // Quantities, discount and totals.
        QGridLayout* t = rejilla(der);
        // A second builder because the parent changes; the prefix is the same, so names must be
        // unique across the two columns of the page.
        TConstructor k(der, FDatos, FEtiquetas, QStringLiteral("Dat1_"));
        k.Fila(t, k.Etiqueta("LabCantidad", "Unidades", {"EdCantidad"}), {k.Edit("EdCantidad", "CANTIDAD", 8, true)});
        k.Fila(t, k.Etiqueta("LabCantidadSe", "Pedidas", {"PanCantidadSe"}), {k.Panel("PanCantidadSe", 8)});
        k.Fila(t, k.Etiqueta("LabCantidadPn", "Pendientes", {"PanCantidadPn"}), {k.Panel("PanCantidadPn", 8)});
        // The label also covers the button and the first percentage of the next row, so it stays
        // while any of the three is shown. That next row has no label of its own and leaves column
        // 0 empty.
        k.Fila(t, k.Etiqueta("LabPtjDto", "Descuento", {"EdPtjDtoQueL", "EdPtjDtoUni1", "Button_PtjDto"}),
            {k.Combo("EdPtjDtoQueL", "PTJDTOQUEL")});
        k.Fila(t, nullptr,
            {boton(der, 7, "Dat1_Button_PtjDto", "Desc.", "BUTTON_EDIT", "Desc."),
                k.Edit("EdPtjDtoUni1", "PTJDTOUNI1", 6, true), k.Edit("EdPtjDtoUni2", "PTJDTOUNI2", 6, true)});
        static const std::pair<const char*, const char*> kPaneles[] = {{"PanTotCosPer", "Perfiles"},
            {"PanTotCosAcc", "+Accesorios"}, {"PanTotCosVid", "+Vidrios"}, {"PanTotCosPan", "+Paneles"},
            {"PanTotCosCaj", "+Cajones"}, {"PanTotCosMat", "+Otros mat"}, {"PanTotCosMan", "+Mano obra"},
            {"PanTotCosCon", "+Conceptos"}, {"PanTotCosPro", "+Prorrateo"}};
        // p + 3 skips "Pan": "PanTotCosPer" gives the label "LabTotCosPer". The temporary
        // QByteArray lives until the end of the whole statement, so its pointer is valid during
        // the call.
        for (const auto& [p, texto] : kPaneles)
            k.Fila(t, k.Etiqueta((QByteArray("Lab") + (p + 3)).constData(), texto, {QLatin1String(p)}), {k.Panel(p)});
        // "=Costes" and "Sin cálculos" share the row.
        QLabel* sin = k.Panel("PanSinCalculos");
        sin->setText(QStringLiteral("Sin cálculos"));
        sin->setAlignment(Qt::AlignCenter);
        k.Fila(t, k.Etiqueta("LabTotCos", "=Costes", {"PanTotCos"}), {k.Panel("PanTotCos"), sin});
        FRejillaTotales = t;
        // rowCount before Fila is the row that Fila is about to use. This row and FFilaTotImpCDto
        // are kept because AplicaAspecto moves the lock button between them.
        FFilaTotImp = t->rowCount();
        k.Fila(t, k.Etiqueta("LabTotImp", "=Importe", {"EdTotImp"}), {k.Edit("EdTotImp", "TOTIMP", 12, true)});
        k.Fila(t, k.Etiqueta("LabTotDto", "-Descuento", {"PanTotDto"}), {k.Panel("PanTotDto")});
        FFilaTotImpCDto = t->rowCount();
        k.Fila(t, k.Etiqueta("LabTotImpCDto", "=Imp.c.dto.", {"EdTotImpCDto"}),
            {k.Edit("EdTotImpCDto", "TOTIMPCDTO", 12, true)});
        k.Fila(t, k.Etiqueta("LabTotUni", "(Imp.unit.)", {"PanTotUni"}), {k.Panel("PanTotUni")});
        k.Fila(t, k.Etiqueta("LabTotBenC", "(Ben.c.dto.)", {"PanTotBenC"}), {k.Panel("PanTotBenC")});
        auto* fila = new QHBoxLayout;
        fila->addWidget(boton(der, 8, "Dat1_Button_NoCalcular", "Calc", "BUTTON_CALC",
            "Pulse para activar/desactivar que no se calcule el despiece"));
        fila->addWidget(boton(
            der, 10, "Dat1_Button_Importes", "Show", "BUTTON_SHOW", "Pulse para ver los importes mas detalladamente"));
        fila->addStretch(1);
        t->addLayout(fila, t->rowCount(), 0, 1, 2);
        TMyButton* fijado = boton(der, 9, "Dat1_Button_Fijado", "Lock", "BUTTON_LOCK",
            "Pulse para activar/desactivar que el importe se meta a mano");
        // Column 2 lies outside what Fila fills, so the button can change rows without disturbing
        // the boxes. It starts beside "=Importe".
        t->addWidget(fijado, FFilaTotImp, 2);
        t->setRowStretch(t->rowCount(), 1);
        ponCampos(Dat1_Pagina, campos);
    }

    // ---- "Notas" ----
    {
        auto* l = new QVBoxLayout(Nota_Pagina);
        l->setContentsMargins(2, 2, 2, 2);
        // Made without the builder, so its name has no page prefix: catalogue records and journal
        // lines share this one editor, and EnlazaDatos treats it as belonging to either.
        auto* editor = new TDbRichEditExt(Nota_Pagina);
        editor->setObjectName(QStringLiteral("Nota_Editor"));
        editor->SetDataField(QStringLiteral("NOTAS"));
        editor->SetCanSave(true);
        l->addWidget(editor, 1);
        FDatos.insert(editor->objectName(), editor);
    }
}

QWidget* TDiarioPresupuestos_Edit_LineaEstructura_Form::ControlDatos(const QString& Nombre) const
{
    // Takes the full name, prefix included, and gives null for a name never registered; callers
    // test for that.
    return FDatos.value(Nombre);
}

QWidget* TDiarioPresupuestos_Edit_LineaEstructura_Form::ControlDeRegla(const TReglaCampo& Regla) const
{
    if (Regla.Control.isEmpty())
        return nullptr;
    // A rule names its control without page, so "EdAncho" is "Dat1_EdAncho" on a journal line and
    // "Dat0_EdAncho" on a catalogue record. Null when the rule has no control or that page lacks
    // it.
    return ControlDatos((EsLinea() ? QStringLiteral("Dat1_") : QStringLiteral("Dat0_")) + Regla.Control);
}

QString TDiarioPresupuestos_Edit_LineaEstructura_Form::EtiquetaDe(const QWidget* Control) const
{
    if (!Control)
        return {};
    // The first label that lists the control gives the caption. text() returns a copy, so taking
    // out the "&" of the shortcut does not alter the label on screen. A control that no label
    // lists gets an empty caption.
    for (const auto& [etiqueta, de] : FEtiquetas)
        if (de.contains(Control->objectName()))
            if (auto* l = qobject_cast<const QLabel*>(etiqueta))
                return l->text().remove(QLatin1Char('&')).trimmed();
    return {};
}

QString TDiarioPresupuestos_Edit_LineaEstructura_Form::Campo(const QString& Nombre) const
{
    return GeneralTable::TablaCampo_GetAsString(FTabla, Nombre + GeneralTable::TablaCampo_MarcaOpcional(), QString());
}

// ---- Binding ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::EnlazaDatos()
{
    // The option combos from their enumerations.
    for (const QString& p : {QStringLiteral("Dat0_"), QStringLiteral("Dat1_")}) {
        // Both pages have these nine combos, so all of them are filled here whichever page is
        // going to be bound.
        const auto combo = [&](const char* n) {
            return qobject_cast<TMyDbComboBox*>(ControlDatos(p + QLatin1String(n)));
        };
        DatosEstructura_VidrioCantos_LlenaCombo(combo("EdVidrioCant"), false);
        DatosEstructura_Junquillos_LlenaCombo(combo("EdJunquillos"), false);
        DatosEstructura_Sellado_LlenaCombo(combo("EdSellado"), false);
        DatosEstructura_JuntaCentral_LlenaCombo(combo("EdAnguJuntaC"), false);
        DatosEstructura_Cerradura_LlenaCombo(combo("EdPuertaCerr"), false);
        DatosEstructura_Canal16_LlenaCombo(combo("EdCanal16"), false);
        DatosEstructura_Calidad_LlenaCombo(combo("EdCalidad"), false);
        DatosManoObra_Lados_LlenaCombo(combo("EdManoQSeE"), false);
        DatosManoObra_Lados_LlenaCombo(combo("EdManoQRec"), false);
    }
    // Whether the detailed discounts are offered depends on the configuration, the header and the
    // value the line already has. Missing data counts as 0, and a catalogue record has no header
    // to ask.
    if (auto* q = qobject_cast<TMyDbComboBox*>(ControlDatos(QStringLiteral("Dat1_EdPtjDtoQueL")))) {
        int deta = 0;
        if (Data && Data->ConfigurAUX.Active()) {
            Data->ConfigurAUX.First();
            if (!Data->ConfigurAUX.Eof())
                deta = GeneralTable::TablaCampo_GetAsInteger(
                    &Data->ConfigurAUX, QStringLiteral("PTJDTODETA") + GeneralTable::TablaCampo_MarcaOpcional(), 0);
        }
        const int queC = EsLinea() ? GeneralTable::TablaCampo_GetAsInteger(FTablaCab,
                                         QStringLiteral("PTJDTOQUEC") + GeneralTable::TablaCampo_MarcaOpcional(), 0)
                                   : 0;
        const int queL = GeneralTable::TablaCampo_GetAsInteger(
            FTabla, QStringLiteral("PTJDTOQUEL") + GeneralTable::TablaCampo_MarcaOpcional(), 0);
        DatosPtjDescuento_QueLin_LlenaCombo(q, false, Reglas::OfreceDescuentoDetallado(FDiarioLOE, deta, queC, queL));
    }
    // The quantity: a whole number, grouped while shown.
    if (EsLinea())
        if (db::TField* f = FTabla->FindField(QStringLiteral("CANTIDAD"))) {
            // mostrar is true when the text is only shown and false when it is being edited, so
            // the grouping dots do not appear while typing.
            f->SetOnGetText([](db::TField* s, QString& texto, bool mostrar) {
                texto = Reglas::TextoCantidad(s->AsFloat(), !mostrar, false);
            });
            // Text is checked before the field takes it: "1.234" becomes 1234, while a text that
            // is no whole number from 0 to 999999 is refused with a reason.
            f->SetOnSetText([this](db::TField* s, const QString& texto) {
                QWidget* c = ControlDatos(QStringLiteral("Dat1_EdCantidad"));
                const QString motivo = Reglas::MotivoEntero(EtiquetaDe(c), texto, 0, 999999);
                General::Control_RefuseIf(c, !motivo.isEmpty(), motivo);
                // Makes sure nothing goes on with a reason pending: the conversion below is
                // dereferenced without a test and relies on MotivoEntero having accepted the text.
                if (!motivo.isEmpty())
                    General::AbortSilent();
                s->SetAsFloat(double(*Reglas::CantidadDeTexto(texto)));
            });
        }
    // Measures typed with dots as thousands separators; out of range stops on the edit.
    for (const char* m : {"ANCHO", "ALTO", "SEPVANO"})
        if (db::TField* f = FTabla->FindField(QLatin1String(m))) {
            // The limits come from the rule table, so each of these three columns needs a rule
            // there: r is used without a check. The handler keeps the pointer, so the rule has to
            // outlive the field's handler.
            const TReglaCampo* r = Reglas::ReglaDeCampo(QLatin1String(m));
            f->SetOnSetText([this, r](db::TField* s, const QString& texto) {
                QWidget* c = ControlDeRegla(*r);
                const QString motivo = Reglas::MotivoEntero(EtiquetaDe(c), texto, static_cast<long long>(r->Min), static_cast<long long>(r->Max));
                General::Control_RefuseIf(c, !motivo.isEmpty(), motivo);
                if (!motivo.isEmpty())
                    General::AbortSilent();
                s->SetAsInteger(int(*Reglas::CantidadDeTexto(texto)));
            });
        }
    if (auto* notas = qobject_cast<TDbRichEditExt*>(ControlDatos(QStringLiteral("Nota_Editor"))))
        notas->SetCanSave(true);
    InstalaReglas();
    // The controls bound last, once every field has its handlers: an edit
    // bound before would show the quantity without its text ("1.234,00").
    const QString pagina = EsLinea() ? QStringLiteral("Dat1_") : QStringLiteral("Dat0_");
    for (auto i = FDatos.constBegin(); i != FDatos.constEnd(); ++i) {
        // Labels, plain panels and buttons have no field and are passed over.
        auto* ctl = dynamic_cast<TDbFieldControl*>(i.value());
        if (!ctl)
            continue;
        // Only the page of this record, and only fields the table has.
        const bool propio = i.key().startsWith(pagina) || i.key() == QLatin1String("Nota_Editor");
        // The null matters as much as the source: both pages have edits on the same columns, ANCHO
        // for example, and only those of the page in use may be attached to the record.
        ctl->SetDataSource(propio && FTabla->FindField(ctl->DataField()) ? FDatasource : nullptr);
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::InstalaReglas()
{
    for (const TReglaCampo& r : Reglas::ReglasCampos()) {
        // A rule without a column has no field event to hang from; it runs only through
        // ReglasEnPost.
        if (r.Campo.isEmpty())
            continue;
        // The range a rule checks is the box's: what is typed is checked
        // against it before the column sees it (which holds negatives too).
        const int decimales = r.Tipo == Reglas::trHoras || r.Tipo == Reglas::trPtjDtoUni || r.Tipo == Reglas::trTotal ? 2
                              : r.Tipo == Reglas::trMedida || r.Tipo == Reglas::trCantidad                      ? 0
                                                                                                                : -1;
        // -1 marks rules with no numeric range. Hours, discounts and totals take two decimals;
        // measures and quantities none.
        if (decimales >= 0)
            General::Control_SetRange(ControlDeRegla(r), r.Min, r.Max, decimales);
        db::TField* f = FTabla->FindField(r.Campo);
        if (!f)
            continue;
        // The handler keeps a pointer to the rule, not a copy, so ReglasCampos has to return a
        // list that stays in place as long as the form's handlers do.
        const TReglaCampo* regla = &r;
        auto h = [this, regla](db::TField*) { ReglaCampo(*regla, false); };
        // A field gets one of the two events, never both from here, so a rule runs once per
        // change; AlCambiar decides which.
        if (r.AlCambiar)
            f->SetOnChange(h);
        else
            f->SetOnValidate(h);
    }
}

// ---- Field rules ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ReglaCampo(const TReglaCampo& Regla, bool EnPost)
{
    // Off while a rule is writing fields: the events those writes raise end here instead of
    // starting other rules.
    if (!FValidar)
        return;
    // These two rules may open a dialog to correct several fields at once, so they wait for the
    // record to be posted and do not depend on a control of their own.
    const bool soloPost = Regla.Tipo == Reglas::trCostesMano || Regla.Tipo == Reglas::trDescDetallados;
    if (soloPost && !EnPost)
        return;
    QWidget* c = ControlDeRegla(Regla);
    // A value in a box that is missing or not writable is not checked: the user could not correct
    // it, and a refusal would leave no way to save.
    if (!soloPost && (!c || !General::Control_GetWritable(c)))
        return;
    db::TField* f = Regla.Campo.isEmpty() ? nullptr : FTabla->FindField(Regla.Campo);
    if (!soloPost && !f)
        return;
    TEstructura& e = *FEstructura;
    // The rules that write fields run without the handlers.
    const bool validar = std::exchange(FValidar, false);
    // Puts back the value found, not simply true, and does so on every way out, refusals included.
    const auto restaura = qScopeGuard([&] { FValidar = validar; });
    // A code of another master is kept as that master stores it: without
    // blanks before it (the record's own code refuses them instead).
    if (f && Regla.Tipo != Reglas::trCodigo && Reglas::CampoDeCodigo(Regla.Campo))
        if (const QString t = f->AsString(); General::Str_TrimLeft(t) != t)
            f->SetAsString(General::Str_Trim(t));
    const auto entero = [](db::TDataSet* t, const char* n) {
        return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(n) + GeneralTable::TablaCampo_MarcaOpcional(), 0);
    };
    // A code looked up in its master; else its browse; False when none was chosen.
    const auto busca = [&](bool Existe, auto Selecciona) {
        if (Existe)
            return true;
        QString t = f->AsString().trimmed();
        if (!Selecciona(&t))
            return false;
        // Writing the chosen code raises this field's event again; FValidar is off, so that nested
        // call returns at once.
        f->SetAsString(t);
        return true;
    };
    const auto cambiada = [&](bool Distinta, const auto& Pon) {
        // The structure is touched only by a real difference. Since ReglasEnPost runs the rules
        // again on saving, without this test each save would mark the pages as changed.
        if (!Distinta)
            return;
        Pon();
        PaginasCambiadas(false);
    };
    switch (Regla.Tipo) {
    case Reglas::trCodigo: {
        if (EsLinea())
            return;
        // Only a catalogue record's own code gets here. The order is blank, then badly formed,
        // then repeated; for the last one the code is padded to 15 characters and FTabla_Aux is
        // passed along with the table being edited.
        const QString codigo = f->AsString();
        General::Control_RefuseIf(c, General::Str_IsBlank(codigo), General::Motivo_Vacio(EtiquetaDe(c)));
        const QString rechazo = Global::CodigoTecleado_Rechazo(codigo);
        General::Control_ErrorIf(c, !rechazo.isEmpty(), rechazo);
        General::Control_ErrorIf(c,
            GeneralApollo::Apollo_Repetido(
                FTabla, FTabla_Aux, QStringLiteral("COD"), General::Str_PadRight(codigo.trimmed(), 15)),
            Reglas::kMsgCodigoRepetido);
        return;
    }
    case Reglas::trDescripcion:
        // A catalogue record needs a description; a journal line may leave it blank.
        General::Control_RefuseIf(c, !EsLinea() && General::Str_IsBlank(f->AsString()),
                                  General::Motivo_Vacio(EtiquetaDe(c)));
        return;
    case Reglas::trSerie: {
        const QString codigo = f->AsString().trimmed();
        // An empty series goes straight to the browse, so unlike the glass it cannot be left
        // blank; cancelling the browse is refused.
        if (!busca(!codigo.isEmpty() && Global::Series_Existe(codigo), Global::Series_Selecciona))
            General::Control_Refuse(c, General::Motivo_NoExiste(EtiquetaDe(c), codigo));
        if (!EsLinea())
            if (auto* p = qobject_cast<QLabel*>(ControlDatos(QStringLiteral("Dat0_PanSerie")))) {
                QString nombre;
                Global::Series_Nombre(f->AsString(), nombre);
                p->setText(nombre);
            }
        // Compared and stored without outer blanks, so padding in the column does not count as a
        // change of series.
        cambiada(f->AsString().trimmed() != e.Serie().trimmed(), [&] { e.SetSerie(f->AsString().trimmed()); });
        return;
    }
    case Reglas::trEstructura:
        // Estructu_OnChange switches the flag itself, so it is handed over as it was found.
        FValidar = validar;
        Estructu_OnChange();
        return;
    case Reglas::trMedida: {
        const double v = f->AsFloat();
        General::Control_RefuseIf(c, !Reglas::EnRango(v, Regla.Min, Regla.Max, true),
                                  Reglas::MotivoRango(EtiquetaDe(c), Regla.Min, Regla.Max, 0));
        // A function and not a value because the measure is read twice: before the change, to see
        // whether there is one, and after it, to see what the structure kept.
        const auto medida = [&] {
            return Regla.Campo == QLatin1String("ANCHO") ? e.Ancho()
                : Regla.Campo == QLatin1String("ALTO")   ? e.Alto()
                                                         : e.SepVano();
        };
        if (Reglas::MismaMedida(v, medida()))
            return;
        // The structure takes its three measures together, so the two not being edited are passed
        // as they are. Changing ANCHO to 1200 in a structure of 1000 by 1500 with separation 0
        // calls SetAnchoAltoSep(1200, 1500, 0).
        const double a = Regla.Campo == QLatin1String("ANCHO") ? v : e.Ancho();
        const double h = Regla.Campo == QLatin1String("ALTO") ? v : e.Alto();
        const double s = Regla.Campo == QLatin1String("SEPVANO") ? v : e.SepVano();
        e.SetAnchoAltoSep(a, h, s);
        // Done before the check that follows: even if the structure did not take the measure asked
        // for, the pages must reflect the state it is now in. Only then is the typed value
        // refused.
        PaginasCambiadas(true);
        General::Control_RefuseIf(c, !Reglas::MismaMedida(v, medida()),
                                  Reglas::MotivoMedida(EtiquetaDe(c), Reglas::MedidaEntera(v)));
        return;
    }
    case Reglas::trVidrio: {
        const QString codigo = f->AsString().trimmed();
        // An empty glass is accepted and passed on to the structure; only a code that does not
        // exist opens the browse.
        if (!codigo.isEmpty() && !busca(Global::Vidrios_Existe(codigo), Global::Vidrios_Selecciona))
            General::Control_Refuse(c, General::Motivo_NoExiste(EtiquetaDe(c), codigo));
        cambiada(f->AsString().trimmed() != e.Vidrio().trimmed(), [&] { e.SetVidrio(f->AsString().trimmed()); });
        return;
    }
    case Reglas::trVidrioCant: {
        const TDatosEstructura_VidrioCantos v = DatosEstructura_VidrioCantos_DeInteger(f->AsInteger());
        // An integer that matches no option converts to devcUnknow and is refused as if the box
        // were empty.
        General::Control_RefuseIf(c, v == devcUnknow, General::Motivo_Vacio(EtiquetaDe(c)));
        cambiada(v != e.VidrioCantos(), [&] { e.SetVidrioCantos(v); });
        return;
    }
    case Reglas::trOpcion: {
        const QString& n = Regla.Campo;
        // VIDRIOINTE and MICROVENTI are check boxes over logical columns; the other options hold
        // the integer of their enumeration. Both kinds are brought to an int so that the branches
        // below can share it.
        const int v =
            n == QLatin1String("VIDRIOINTE") || n == QLatin1String("MICROVENTI") ? int(f->AsBoolean()) : f->AsInteger();
        // The column's name chooses the property. A new trOpcion column without a branch here
        // would be accepted but would never reach the structure.
        if (n == QLatin1String("VIDRIOINTE"))
            cambiada(bool(v) != e.VidrioIntercalario(), [&] { e.SetVidrioIntercalario(v); });
        else if (n == QLatin1String("JUNQUILLOS"))
            cambiada(DatosEstructura_Junquillos_DeInteger(v) != e.Junquillos(),
                [&] { e.SetJunquillos(DatosEstructura_Junquillos_DeInteger(v)); });
        else if (n == QLatin1String("SELLADO"))
            cambiada(DatosEstructura_Sellado_DeInteger(v) != e.Sellado(),
                [&] { e.SetSellado(DatosEstructura_Sellado_DeInteger(v)); });
        else if (n == QLatin1String("ANGUJUNTAC"))
            cambiada(DatosEstructura_JuntaCentral_DeInteger(v) != e.JuntaCentral(),
                [&] { e.SetJuntaCentral(DatosEstructura_JuntaCentral_DeInteger(v)); });
        else if (n == QLatin1String("PUERTACERR"))
            cambiada(DatosEstructura_Cerradura_DeInteger(v) != e.TipoCierre(),
                [&] { e.SetTipoCierre(DatosEstructura_Cerradura_DeInteger(v)); });
        else if (n == QLatin1String("CANAL16"))
            cambiada(DatosEstructura_Canal16_DeInteger(v) != e.Canal16(),
                [&] { e.SetCanal16(DatosEstructura_Canal16_DeInteger(v)); });
        else if (n == QLatin1String("CALIDAD"))
            cambiada(DatosEstructura_Calidad_DeInteger(v) != e.Calidad(),
                [&] { e.SetCalidad(DatosEstructura_Calidad_DeInteger(v)); });
        else if (n == QLatin1String("MICROVENTI"))
            cambiada(bool(v) != e.Microventilacion(), [&] { e.SetMicroventilacion(v); });
        return;
    }
    case Reglas::trAcabado: {
        const QString bandera = Reglas::BanderaAcabado(Regla.Campo);
        // Found in the twin (left on it) and allowed for the field.
        const auto permitido = [&](const QString& codigo) {
            if (codigo.trimmed().isEmpty() || !Global::Acabados_Existe(codigo))
                return false;
            // A field without a flag accepts any existing finish. Otherwise the flag is read from
            // the AcabadosAUX record that Acabados_Existe found, so the existence test has to come
            // first.
            return bandera.isEmpty() ||
                GeneralTable::TablaCampo_GetAsBoolean(
                    &Data->AcabadosAUX, bandera + GeneralTable::TablaCampo_MarcaOpcional(), false);
        };
        const QString codigo = f->AsString().trimmed();
        // Blank passes only where a finish is not compulsory; a compulsory one left blank goes on
        // to the browse like an unknown code.
        if ((codigo.isEmpty() && !Reglas::AcabadoObligatorio(Regla.Campo)) || permitido(codigo))
            return;
        QString t = codigo;
        const bool elegido = Global::Acabados_Selecciona(&t);
        General::Control_RefuseIf(c, !elegido, General::Motivo_NoExiste(EtiquetaDe(c), codigo));
        // The browse may return a finish that exists but is not meant for this field, so the
        // choice is tested again before it is written.
        General::Control_RefuseIf(c, !permitido(t), Reglas::MotivoAcabado(EtiquetaDe(c), t.trimmed()));
        f->SetAsString(t.trimmed());
        return;
    }
    case Reglas::trSubacabado:
        return;
    case Reglas::trHoras:
    case Reglas::trPtjDtoUni:
    case Reglas::trTotal:
        General::Control_RefuseIf(c, !Reglas::EnRango(f->AsFloat(), Regla.Min, Regla.Max),
                                  Reglas::MotivoRango(EtiquetaDe(c), Regla.Min, Regla.Max, 2));
        return;
    case Reglas::trCantidad:
        General::Control_RefuseIf(c, !Reglas::EnRango(f->AsFloat(), Regla.Min, Regla.Max, true),
                                  Reglas::MotivoRango(EtiquetaDe(c), Regla.Min, Regla.Max, 0));
        return;
    case Reglas::trLados: {
        const TDatosManoObra_Lados v = DatosManoObra_Lados_DeInteger(f->AsInteger());
        General::Control_RefuseIf(c, v == dmolUnknow, General::Motivo_Vacio(EtiquetaDe(c)));
        // MANOQSEE goes to the exterior sealing; the other branch takes any other trLados column
        // as the one for MANOQREC.
        if (Regla.Campo == QLatin1String("MANOQSEE"))
            cambiada(v != e.MetrosSelladoExtQue(), [&] { e.SetMetrosSelladoExtQue(v); });
        else
            cambiada(v != e.MetrosRecercadoQue(), [&] { e.SetMetrosRecercadoQue(v); });
        return;
    }
    case Reglas::trPtjDtoQueL: {
        // The line's choice of discount counts only when the header says that discounts are
        // indicated in the lines.
        if (!EsLinea() || entero(FTablaCab, "PTJDTOQUEC") != dpdqcIndicadoEnLineas)
            return;
        const Reglas::TCambioPtjDto cambio = Reglas::CambioPtjDtoQueL(f->AsInteger());
        // Only columns that are not already 0 are written, so validating again does not touch the
        // record for nothing.
        const auto ceros = [&](const QStringList& campos) {
            for (const QString& n : campos)
                if (db::TField* x = FTabla->FindField(n); x && x->AsFloat() != 0)
                    x->SetAsFloat(0);
        };
        if (cambio.CeroUnicos)
            ceros({QStringLiteral("PTJDTOUNI1"), QStringLiteral("PTJDTOUNI2")});
        if (cambio.CeroDetallados)
            ceros(Reglas::CamposPtjDetallados());
        General::Control_RefuseIf(c, cambio.Rechazado, General::Motivo_Vacio(EtiquetaDe(c)));
        // The chosen kind of discount changes which boxes are available, so the controls follow
        // while editing; on posting that refresh is left out.
        if (!EnPost)
            ActualizaControles();
        return;
    }
    case Reglas::trCostesMano: {
        const TDatosDiario d = Reglas::Diario(FDiarioLOE);
        // Applies only where the header keeps labour in the lines, and not to invoices.
        if (d == dd_Unknow || d == dd_Facturas || entero(FTablaCab, "MANOQUE") != dmodEnLineas)
            return;
        const QString operario = Campo(QStringLiteral("MANOCOPE")).trimmed();
        const bool existe = !operario.isEmpty() && Data &&
            GeneralApollo::Apollo_Busca(&Data->OperarioAUX, QStringLiteral("COD"), General::Str_PadRight(operario, 4));
        QHash<QString, double> costes;
        for (const QString& n : Reglas::CamposCostesMano())
            costes.insert(
                n, GeneralTable::TablaCampo_GetAsFloat(FTabla, n + GeneralTable::TablaCampo_MarcaOpcional(), 0));
        // Gives the name of the column at fault, or empty when operator and rates are right. The
        // dialog receives that name to place the focus on it.
        const QString malo = Reglas::CampoManoErroneo(operario, existe, costes);
        if (malo.isEmpty())
            return;
        if (DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(FDiarioLOE, true, malo))
            ActualizaControles();
        // Reached whether or not the dialog was saved: the post that asked for the check stops
        // here, and the user saves again once the costs have been corrected.
        General::AbortSilent();
    }
    case Reglas::trDescDetallados: {
        // The percentages are corrected in the record itself, so this runs only while it is being
        // edited or inserted, and only if the line's discount is of a detailed kind.
        if (!EsLinea() || (FTabla->State() != db::dsEdit && FTabla->State() != db::dsInsert) ||
            entero(FTablaCab, "PTJDTOQUEC") != dpdqcIndicadoEnLineas ||
            !Reglas::DescuentoDetallado(DatosPtjDescuento_QueLin_DeInteger(entero(FTabla, "PTJDTOQUEL"))))
            return;
        QHash<QString, double> ptj;
        for (const QString& n : Reglas::CamposPtjDetallados())
            ptj.insert(n, GeneralTable::TablaCampo_GetAsFloat(FTabla, n + GeneralTable::TablaCampo_MarcaOpcional(), 0));
        const QString malo = Reglas::CampoDetalladoErroneo(ptj);
        if (malo.isEmpty())
            return;
        // Indexed by the distance from ddloe_Presupuestos, so the order must be that of the
        // enumeration: quotations 0, orders 1, delivery notes 2, invoices 3. The EsLinea test
        // above keeps other values out.
        static constexpr TDatosDiarioCabLinOCliente kQue[] = {
            ddcloc_Presupuestos_Lin, ddcloc_Pedidos_Lin, ddcloc_Albaranes_Lin, ddcloc_Facturas_Lin};
        if (Reglas::Diario_DescuentoPorcentajes(kQue[FDiarioLOE - ddloe_Presupuestos], true, malo))
            ActualizaControles();
        // As with the labour costs, the post is stopped even after a correction, and saving has to
        // be asked for again.
        General::AbortSilent();
    }
    }
}

void TDiarioPresupuestos_Edit_LineaEstructura_Form::ReglasEnPost()
{
    // Rules run in the order of the list, and the first refusal leaves the rest unchecked. This
    // covers fields never visited, whose events did not fire, and the rules that work only on
    // posting.
    for (const TReglaCampo& r : Reglas::ReglasCampos())
        ReglaCampo(r, true);
}

// ---- Loading a catalogue structure into a line ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::Estructu_OnChange()
{
    db::TField* f = FTabla->FindField(QStringLiteral("ESTRUCTU"));
    QWidget* c = ControlDatos(QStringLiteral("Dat1_EdEstructu"));
    FValidar = false;
    // Whatever the way out, the code the field holds at that moment becomes the one the next
    // change is compared with. f is used without a test: ReglaCampo has already made sure the
    // field exists.
    const auto fin = qScopeGuard([&] {
        FOld_Estructu = f->AsString();
        FValidar = true;
    });
    const QString codigo = f->AsString().trimmed();
    if (codigo.isEmpty())
        return; // the line keeps its structure
    if (!Global::Estructu_Existe(codigo)) {
        QString t = codigo;
        if (!Global::Estructu_Selecciona(&t))
            General::Control_Refuse(c, General::Motivo_NoExiste(EtiquetaDe(c), codigo));
        f->SetAsString(t.trimmed());
        // Besides confirming the choice, this lookup has to leave EstructuAUX on the chosen
        // record, because the blobs and columns below are read from it without another search.
        General::Control_RefuseIf(c, !Global::Estructu_Existe(t), General::Motivo_NoExiste(EtiquetaDe(c), t));
    }
    // The same code is not loaded again; doing so would replace the line's own changes to its
    // structure with the catalogue's version.
    if (f->AsString().trimmed() == FOld_Estructu.trimmed())
        return;
    // The three blobs are read into temporaries; the line changes only when
    // all of them were read (an empty list of materials or concepts is read
    // as empty).
    db::TApolloTable* cat = &Data->EstructuAUX;
    TEstructura estructura;
    TDatos_MaterialesExtra materiales;
    TDatos_Conceptos conceptos;
    materiales.SetLoadDescripciones(true);
    // A missing column counts as a failure and a blob of size 0 as an empty list, which its loader
    // is not asked to read. The structure's own blob goes without this helper, so it has no such
    // allowance.
    const auto lee = [](db::TField* b, const auto& Lee) { return b && (b->BlobSize() == 0 || Lee(b)); };
    const bool ok = estructura.LoadFromField(cat->FindField(QStringLiteral("ESTRUCTURA")), true, true) &&
        lee(cat->FindField(QStringLiteral("MATERIADDS")),
            [&](db::TField* b) { return materiales.LoadFrom_BlobField(b); }) &&
        lee(cat->FindField(QStringLiteral("CONCEPTOS")),
            [&](db::TField* b) { return conceptos.LoadFrom_BlobField(b); });
    if (!ok) {
        // The line keeps its code, structure and measures.
        f->SetAsString(FOld_Estructu);
        // The code is already back to the old one, so that is what the scope guard records. The
        // moves below count on this call not returning, since the temporaries may be half read.
        General::Control_Error(c, kMsgEstructuraNoLeida.arg(codigo));
    }
    *FEstructura = std::move(estructura);
    *FMateriales = std::move(materiales);
    *FConceptos = std::move(conceptos);
    // Copied only where both tables have the column. FValidar is off, so the field rules do not
    // run on values that come from the catalogue.
    for (const char* n :
        {"DESCRIPCIO", "MANOHELA", "MANOHCOL", "MANOHSEI", "MANOHSEE", "MANOHREC", "MANOHOTR", "MANOQSEE", "MANOQREC"})
        if (db::TField* d = FTabla->FindField(QLatin1String(n)); d && cat->FindField(QLatin1String(n)))
            d->Assign(*cat->FindField(QLatin1String(n)));
    // The series is taken from the catalogue's column, whatever the structure blob holds, and
    // before EstructuraATabla so that the line receives it too.
    FEstructura->SetSerie(GeneralTable::TablaCampo_GetAsString(cat, QStringLiteral("SERIE"), QString()).trimmed());
    EstructuraATabla();
    // Set again so that the handlers are off during PaginasCambiadas whatever EstructuraATabla
    // left in the flag; the scope guard turns them on at the end.
    FValidar = false;
    PaginasCambiadas(true);
}

// ---- ActualizaControles ----

Reglas::TEstadoDatos TDiarioPresupuestos_Edit_LineaEstructura_Form::EstadoDatos() const
{
    const auto entero = [](db::TDataSet* t, const char* n) {
        return t
            ? GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(n) + GeneralTable::TablaCampo_MarcaOpcional(), 0)
            : 0;
    };
    const auto logico = [](db::TDataSet* t, const char* n) {
        return t &&
            GeneralTable::TablaCampo_GetAsBoolean(
                t, QLatin1String(n) + GeneralTable::TablaCampo_MarcaOpcional(), false);
    };
    // Gathers in a plain value what the appearance depends on. A null table reads as 0 or false,
    // so a record without a header needs no separate path.
    Reglas::TEstadoDatos s;
    s.DiarioLOE = FDiarioLOE;
    s.TipoLinea = FTipoLinea;
    s.EditMode = FEditMode;
    s.NoCalcular = logico(FTabla, "NOCALCULAR");
    s.Fijado = logico(FTabla, "FIJADO");
    s.OkCalcLinea = logico(FTabla, "OKCALC");
    s.OkCalcCab = logico(FTablaCab, "OKCALC");
    s.CabPtjDtoQueC = entero(FTablaCab, "PTJDTOQUEC");
    s.LinPtjDtoQueL = entero(FTabla, "PTJDTOQUEL");
    s.ManoQue = entero(FTablaCab, "MANOQUE");
    s.ManoQSeI = entero(FTablaCab, "MANOQSEI");
    s.ManoQSeE = entero(FTablaCab, "MANOQSEE");
    s.ManoQRec = entero(FTablaCab, "MANOQREC");
    // The same permission decides in RefrescaTotales which totals are given, so the two must keep
    // using the same number.
    s.Costes = Global::Permiso(7);
    return s;
}

// Applies only what differs from the last appearance, kept in FAspecto; the first call has nothing
// to compare with and sets everything. Code that changes one of these controls by another route
// leaves FAspecto out of date, and the next call may skip that control.
void TDiarioPresupuestos_Edit_LineaEstructura_Form::AplicaAspecto(const Reglas::TAspectoDatos& a)
{
    // Points inside FAspecto, so FAspecto must not be assigned until the comparisons are over;
    // that is why it is the last statement.
    const Reglas::TAspectoDatos* antes = FAspecto ? &*FAspecto : nullptr;
    if (!antes || antes->Caption != a.Caption)
        setWindowTitle(a.Caption);
    Button_Calc->setVisible(a.CalcVisible);
    Button_Calc->SetEnabled(a.CalcEnabled);
    if (!antes || antes->SaveEnabled != a.SaveEnabled)
        General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, FExitSaveDefaults, true, a.SaveEnabled);
    for (auto i = a.Controles.constBegin(); i != a.Controles.constEnd(); ++i) {
        const Reglas::TControlDatos& x = i.value();
        if (antes) {
            const Reglas::TControlDatos& y = (*antes)[i.key()];
            if (y.Visible == x.Visible && y.Editable == x.Editable && y.Color == x.Color)
                continue;
        }
        QWidget* w = ControlDatos(i.key());
        if (!w)
            continue;
        w->setVisible(x.Visible);
        // Each class has its own way of becoming read-only. Edits and memos also need the
        // read-only look set apart, and plain labels match no branch, so they take only visibility
        // and colour.
        if (auto* b = qobject_cast<TMyButton*>(w))
            b->SetEnabled(x.Editable);
        else if (auto* e = qobject_cast<TMyDbEdit*>(w)) {
            e->SetReadOnly(!x.Editable);
            DbControl_SetReadOnlyLook(e, !x.Editable);
        } else if (auto* m = qobject_cast<TDBMemo*>(w)) {
            m->SetReadOnly(!x.Editable);
            DbControl_SetReadOnlyLook(m, !x.Editable);
        } else if (auto* cb = qobject_cast<TMyDbComboBox*>(w))
            cb->SetReadOnly(!x.Editable);
        else if (auto* ck = qobject_cast<TMyDBCheckBox*>(w))
            ck->SetDbReadOnly(!x.Editable);
        // Buttons keep their own palette.
        if (!qobject_cast<TMyButton*>(w))
            ponColor(w, x.Color);
    }
    for (auto i = a.Hints.constBegin(); i != a.Hints.constEnd(); ++i)
        if (!antes || antes->Hints.value(i.key()) != i.value())
            if (QWidget* w = ControlDatos(i.key()))
                EstructuraEditor::Hint(w, i.value());
    for (auto i = a.Textos.constBegin(); i != a.Textos.constEnd(); ++i)
        if (!antes || antes->Textos.value(i.key()) != i.value())
            if (auto* l = qobject_cast<QLabel*>(ControlDatos(i.key())))
                l->setText(i.value());
    // Worked out on every call, after the controls have been shown or hidden, because a label
    // depends on several of them. isHidden is asked rather than isVisible: a control on a tab that
    // is not in front is not visible, yet it has not been hidden.
    for (const auto& [etiqueta, de] : FEtiquetas) {
        bool visible = false;
        for (const QString& n : de)
            if (QWidget* w = ControlDatos(n); w && !w->isHidden())
                visible = true;
        // True when the label is hidden and should be seen, or the reverse; only then is it
        // touched.
        if (etiqueta->isHidden() == visible)
            etiqueta->setVisible(visible);
    }
    if (!antes || antes->FijadoEnCDto != a.FijadoEnCDto)
        if (QWidget* fijado = ControlDatos(QStringLiteral("Dat1_Button_Fijado"))) {
            // removeWidget only takes the button out of the grid and leaves it alive, so the same
            // widget can be placed on the row of the amount that is currently fixed by hand.
            FRejillaTotales->removeWidget(fijado);
            FRejillaTotales->addWidget(fijado, a.FijadoEnCDto ? FFilaTotImpCDto : FFilaTotImp, 2);
        }
    if (!antes || antes->NotasEditable != a.NotasEditable)
        if (auto* notas = qobject_cast<TDbRichEditExt*>(ControlDatos(QStringLiteral("Nota_Editor"))))
            notas->SetReadOnly(!a.NotasEditable);
    FAspecto = a;
}

// ---- Totals ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::RefrescaTotales()
{
    if (!EsLinea())
        return;
    const auto valor = [this](const QString& n) {
        return GeneralTable::TablaCampo_GetAsFloat(FTabla, n + GeneralTable::TablaCampo_MarcaOpcional(), 0);
    };
    // Gives ready texts by control name, taking the permission to see costs into account. Names
    // that are not labels fail the cast below and are passed over; the amounts in edits come from
    // their own fields.
    const QHash<QString, QString> t = Reglas::Totales(valor, Global::Permiso(7));
    for (auto i = t.constBegin(); i != t.constEnd(); ++i)
        if (auto* l = qobject_cast<QLabel*>(ControlDatos(i.key())))
            l->setText(i.value());
}

// ---- Buttons 2 to 10 ----

void TDiarioPresupuestos_Edit_LineaEstructura_Form::AccionDatos(int Numero, bool& Marcar, bool& Todo)
{
    // The dialogs opened below receive this flag instead of being blocked, so on a read-only
    // record their contents can still be consulted.
    const bool editable = Editable();
    Todo = false;
    switch (Numero) {
    case 2:
    case 4:
        Reglas::Diario_Descripcion(FDiarioLOE, editable);
        return;
    case 3:
    case 5:
        if (!DiarioPresupuestos_Edit_LineaEstructura_VidrioDef::Abrir(FDiarioLOE, editable, QString()))
            return;
        Marcar = true;
        // The dialog wrote in the table, so the structure in memory has to be brought up to date
        // from it, or it would keep the earlier glass.
        TablaAEstructura();
        return;
    case 6:
        if (DiarioPresupuestos_Edit_LineaEstructura_CostesMano::Abrir(FDiarioLOE, editable, QString())) {
            // Table to structure first, then the controls, so that these are refreshed from values
            // that already agree.
            TablaAEstructura();
            ActualizaControles();
        }
        return;
    case 7: {
        if (!EsLinea())
            return;
        static constexpr TDatosDiarioCabLinOCliente kQue[] = {
            ddcloc_Presupuestos_Lin, ddcloc_Pedidos_Lin, ddcloc_Albaranes_Lin, ddcloc_Facturas_Lin};
        if (Reglas::Diario_DescuentoPorcentajes(kQue[FDiarioLOE - ddloe_Presupuestos], editable, QString()))
            ActualizaControles();
        return;
    }
    case 8: {
        if (!editable || !EsLinea())
            return;
        db::TField* f = FTabla->FindField(QStringLiteral("NOCALCULAR"));
        if (!f)
            return;
        // Confirmation is asked only when turning calculation off, not when turning it back on. If
        // it is declined the field stays as it was, and button 8 is refreshed to match it.
        if (!f->AsBoolean() && !General::Msg_Confirm(Reglas::kMsgNoCalcular)) {
            ActualizaBotones({8});
            return;
        }
        f->SetAsBoolean(!f->AsBoolean());
        // The calculation is refreshed before the controls because their state depends on
        // NOCALCULAR and on the calculation flags read by EstadoDatos.
        ActualizaCalculo();
        ActualizaControles();
        return;
    }
    case 9: {
        if (!editable || !EsLinea())
            return;
        if (db::TField* f = FTabla->FindField(QStringLiteral("FIJADO")))
            f->SetAsBoolean(!f->AsBoolean());
        // FIJADO decides which amounts can be typed and where the lock button goes, so the
        // appearance is worked out again after the change.
        ActualizaControles();
        return;
    }
    case 10:
        if (EsLinea())
            Reglas::Diario_CostesEImportes(Reglas::Diario(FDiarioLOE));
        return;
    default:
        return;
    }
}

} // namespace talvex
