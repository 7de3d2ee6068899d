/*
 * Builds and runs the form that adds, shows or changes one document of a journal, from its header
 * record. Abrir checks table state and permissions, creates the form, sets the journal and mode,
 * and shows it modally. The constructor makes the controls with just their column names;
 * Form_OnShow then prepares the tables and the FCabecera object, fills the combos and binds the
 * data source. After a change, Refresca reads the header record again and resets visibility,
 * writability, colours and totals from it. Form_OnCloseQuery decides between saving, leaving
 * unsaved and staying open, and Form_OnDestroy releases what the session held.
 */
#include "journal/editor/DiarioPresupuestos_Edit.h"

#include "controls/inputs/DbRichEditExt.h"
#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgConfirmation.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/General_Controls.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/runtime/General_Labels.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/grids/MyDrawGrid.h"
#include "documents/Documento_Ofertas.h"
#include "controls/inputs/MyCheckBox.h"
#include "controls/inputs/MyDbComboBox.h"
#include "controls/inputs/MyDbEdit.h"
#include "controls/inputs/MyPanel.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Documento_Puestos.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_NumberText.h"
#include "documents/Documento_Categorias.h"
#include "journal/Diario_Formas.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_CostesEImportes.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_DespunteModo.h"
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"
#include "journal/editor/DiarioPresupuestos_Edit_Cabecera.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Formulas.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include <QGridLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace talvex {

using namespace Datos;
using General::TRecordEditMode;
namespace ER = DiarioPresupuestos_Edit_Reglas;

namespace {

// Colour tells the state of a figure: red while the document is not calculated, teal once it is.
// Blue replaces teal for the final total, and also marks the calculate button when it is disabled
// and the credit box when it is not ticked.
const QColor kTeal(0, 128, 128), kRojo(255, 0, 0), kAzul(0, 0, 255);

// The amounts of the page "Principal": panel, caption, how it is made up.
struct TTotal {
    // Object name given to the label in the constructor. totales() finds the label again by this
    // same text, so both uses must go on reading it from this table.
    const char* Panel;
    const char* Etiqueta;
    const char* Titulo;
    const char* Suma;   // columns added ("-" before a column subtracts it)
};
// With TOTIMP 1000, TOTIMPNOC 50 and TOTCOS 700, the second row shows 1000 - 50 - 700 = 250. These
// rows are blanked for a user without the costs right.
const TTotal kCostes[] = {
    {"EdTotCos", "LabTotCos", "=Costes", "TOTCOS"},
    {"EdTotBen", "LabTotBen", "(Beneficio)", "TOTIMP -TOTIMPNOC -TOTCOS"},
    {"EdTotBenC", "LabTotBenC", "(Ben.c.dto.)", "TOTIMPCDTO -TOTIMPNOC TOTDTOONOC TOTDTOVNOC -TOTCOS"},
};
// The rows read as a running sum: with 1000.00, 900.00 and 1089.00 in the three columns, they show
// 1000.00, 100.00, 900.00 and 189.00. The last row takes in whatever lies between the discounted
// amount and the final total.
const TTotal kImportes[] = {
    {"EdTotImp", "LabTotImp", "=Importes", "TOTIMP"},
    // The discount shown is what takes "=Importes" to "=Con dto.", in cents.
    {"EdTotDto", "LabTotDto", "-Descuento", "TOTIMP -TOTIMPCDTO"},
    {"EdTotImpCDto", "LabTotImpCDto", "=Con dto.", "TOTIMPCDTO"},
    {"EdTotIva", "LabTotIva", "+IVA", "TOTIMPCIVA -TOTIMPCDTO"},
};

// The rows by category: key, captions (costs, amounts), the columns added.
struct TCategoriaTotal {
    // Joined to "EdTotCos" and "EdTotImp" to name the two value labels of the row, so it must be
    // unique in the table.
    const char* Clave;
    const char* TituloCos;
    const char* TituloImp;
    const char* SumaCos;
    const char* SumaImp;
};
// The order here is the order of the rows on the page, and totales() matches computed figures to
// labels by index. A column left out of a row would make the category rows fall short of the total
// beside them, and the apportioning could then fail.
const TCategoriaTotal kCategoriasTotal[] = {
    {"PER", "Perfiles", "Perfiles", "TOTCOSPRP TOTCOSPER", "TOTIMPPRP TOTIMPPER"},
    {"ACC", "+Accesor.", "+Accesor.", "TOTCOSPRA TOTCOSACC TOTCOSMIC", "TOTIMPPRA TOTIMPACC TOTIMPMIC"},
    {"DPT", "+Despunte", "+Despunte", "TOTCOSDPO TOTCOSDPV TOTCOSOFO TOTCOSOFV",
     "TOTIMPDPO TOTIMPDPV TOTIMPOFO TOTIMPOFV"},
    {"VID", "+Vidrios", "+Vidrios", "TOTCOSVID", "TOTIMPVID"},
    {"PAN", "+Paneles", "+Paneles", "TOTCOSPAN", "TOTIMPPAN"},
    {"CAJ", "+Cajónes", "+Cajones", "TOTCOSCAJ", "TOTIMPCAJ"},
    {"LIB", "+Otros mat.", "+Otros mat.", "TOTCOSLIB", "TOTIMPLIB"},
    {"MAN", "+Mano ob.", "+Mano ob.", "TOTCOSELA TOTCOSCOL TOTCOSSEI TOTCOSSEE TOTCOSREC TOTCOSMOT",
     "TOTIMPELA TOTIMPCOL TOTIMPSEI TOTIMPSEE TOTIMPREC TOTIMPMOT"},
    {"CON", "+Conceptos", "+Conceptos", "TOTCOSCOO TOTCOSCOV", "TOTIMPCOO TOTIMPCOV TOTIMPNOC"},
};

// The sum of the columns each shown in cents first (as its column keeps it,
// then in cents: the same figure after "Calcular" as once saved and opened
// again): every panel adds up from the figures shown beside it.
double suma(db::TDataSet* t, const char* expresion)
{
    // Whole cents are added instead of doubles, so no binary fraction builds up over several
    // columns.
    qint64 centimos = 0;
    for (const QString& p : QString::fromLatin1(expresion).split(u' ', Qt::SkipEmptyParts)) {
        const bool resta = p.startsWith(u'-');
        // A leading minus belongs to the expression and not to the column: "-TOTCOS" gives resta
        // true and the column "TOTCOS".
        const QString columna = resta ? p.mid(1) : p;
        // Looked up only to learn how many decimals the column keeps. A column that is not found,
        // or that declares none, is rounded with kDecimalesGuardados.
        const db::TField* f = t->FindField(columna);
        const double v = DiarioPresupuestos_Edit_Calcular::ImporteMostrado(
            GeneralTable::TablaCampo_GetAsFloat(t, columna + u'?', 0),
            f && f->Decimals() > 0 ? f->Decimals() : DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
        // llround is needed because an exact cent amount may not be exact in binary: 1.15 * 100
        // comes out just under 115, and cutting it off would lose a cent.
        centimos += (resta ? -1 : 1) * std::llround(v * 100);
    }
    return double(centimos) / 100.0;
}

// The category rows of a column in cents so that they add up to the column's
// total as shown (Total, in cents): each row's figure as its columns keep it
// (3 decimals), apportioned by FilasQueSuman.  Figures that do not make up
// the total are each shown in cents.
std::vector<qint64> filasEnCentimos(db::TDataSet* t, const std::vector<const char*>& Filas, qint64 Total)
{
    // Rows are held in cents with their fraction, in the order of Filas. Columns of 10.123 and
    // 5.004 give 1012.3 + 500.4 = 1512.7, and the .7 is what the apportioning has to settle.
    std::vector<long double> exactos;
    for (const char* fila : Filas) {
        long double v = 0;
        for (const QString& c : QString::fromLatin1(fila).split(u' ', Qt::SkipEmptyParts))
            v += General::Float_RoundExt(GeneralTable::TablaCampo_GetAsFloat(t, c + u'?', 0), 3) * 100;
        exactos.push_back(v);
    }
    // The result needs one entry per row in the order of Filas, because totales() indexes it in
    // step with the category table. The fallback rounds each row by itself, so there the rows need
    // not add up to the total.
    std::vector<qint64> r;
    if (const auto filas = DiarioPresupuestos_Edit_Calcular::FilasQueSuman(exactos, Total))
        r.assign(filas->begin(), filas->end());
    else
        for (const char* fila : Filas)
            r.push_back(std::llround(suma(t, fila) * 100));
    return r;
}

// Sets three palette roles because widgets paint their text with different ones: labels use
// WindowText, input boxes Text and buttons ButtonText. One helper can then colour any of the
// three.
void colorTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace

// Runs before Abrir has set the journal and the mode, so nothing here may depend on either. The
// button handlers read FDiario and FEditMode when they are clicked, not when they are connected.
// Object names matter: Refresca picks controls by prefix, and the rules are asked about them by
// name.
TDiarioPresupuestos_Edit_Form::TDiarioPresupuestos_Edit_Form(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Edit_Form"));
    setWindowTitle(QStringLiteral("Presupuesto"));
    auto* raiz = new QVBoxLayout(this);

    // Header panel: identity, customer, dates and the three buttons.
    PanelCabecera = new TMyPanel(this);
    PanelCabecera->setObjectName(QStringLiteral("PanelCabecera"));
    auto* g = new QGridLayout(PanelCabecera);
    LabNumero = Diario_Etiqueta(PanelCabecera, QStringLiteral("LabNumero"), QStringLiteral("Presupuesto"));
    EdNumero = edit(PanelCabecera, "EdNumero", "NUMERO", 100);
    EdVersion = edit(PanelCabecera, "EdVersion", "VERSION", 30);
    EdCliente = edit(PanelCabecera, "EdCliente", "CLIENTE", 90);
    PanCliente = Diario_Etiqueta(PanelCabecera, QStringLiteral("PanCliente"), QString());
    PanCliente->setFrameShape(QFrame::Panel);
    PanCliente->setFrameShadow(QFrame::Sunken);
    PanCliente->setMinimumWidth(300);
    EdFecha = edit(PanelCabecera, "EdFecha", "FECHA", 100);
    EdFechaprev = edit(PanelCabecera, "EdFechaprev", "FECHAPREV", 100);
    EdAbono = new TMyDBCheckBox(PanelCabecera);
    EdAbono->setObjectName(QStringLiteral("EdAbono"));
    EdAbono->SetCaption(QStringLiteral("Abono"));
    EdAbono->SetDataField(QStringLiteral("ABONO"));
    EdUsuario = edit(PanelCabecera, "EdUsuario", "USUARIO", 90);
    Button_Calc = new TMyButton(PanelCabecera);
    Button_Calc->setObjectName(QStringLiteral("Button_Calc"));
    General::MyStyle_LoadButton(Button_Calc, QStringLiteral("CALC"), QStringLiteral("&Calcular"),
                                QStringLiteral("Pulse para calcular los importes"));
    Button_Save = new TMyButton(PanelCabecera);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Exit = new TMyButton(PanelCabecera);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    General::MyStyle_LoadButtons_ExitSave(Button_Exit, Button_Save, true);
    for (TMyButton* b : {Button_Calc, Button_Save, Button_Exit})
        b->setMinimumSize(112, 40);
    g->addWidget(LabNumero, 0, 0);
    g->addWidget(EdNumero, 0, 1);
    g->addWidget(EdVersion, 0, 2);
    g->addWidget(Diario_Etiqueta(PanelCabecera, QStringLiteral("LabCliente"), QStringLiteral("Cliente")), 0, 3);
    g->addWidget(EdCliente, 0, 4);
    g->addWidget(PanCliente, 0, 5, 1, 3);
    g->addWidget(Diario_Etiqueta(PanelCabecera, QStringLiteral("LabFecha"), QStringLiteral("Fecha")), 1, 0);
    g->addWidget(EdFecha, 1, 1);
    g->addWidget(Diario_Etiqueta(PanelCabecera, QStringLiteral("LabFechaprev"), QStringLiteral("Previsto")), 1, 3);
    g->addWidget(EdFechaprev, 1, 4);
    g->addWidget(EdAbono, 1, 5);
    g->addWidget(EdUsuario, 1, 6);
    g->setColumnStretch(5, 1);
    g->addWidget(Button_Calc, 0, 8, 2, 1);
    g->addWidget(Button_Save, 0, 9, 2, 1);
    g->addWidget(Button_Exit, 0, 10, 2, 1);
    raiz->addWidget(PanelCabecera);

    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    raiz->addWidget(Paginas, 1);
    resize(1180, 640);

    // Page "Principal".
    PagPrincipal = new QWidget;
    PagPrincipal->setObjectName(QStringLiteral("PagPrincipal"));
    auto* principal = new QGridLayout(PagPrincipal);
    auto grupo = [&](const char* nombre, const char* titulo) {
        auto* b = new QGroupBox(QString::fromUtf8(titulo), PagPrincipal);
        b->setObjectName(QLatin1String(nombre));
        return b;
    };
    auto etiqueta = [](QWidget* p, const char* nombre, const char* texto) {
        return Diario_Etiqueta(p, QLatin1String(nombre), QString::fromUtf8(texto));
    };

    QGroupBox* mano = grupo("PanelPrincipal_ManoObra", "Mano de obra");
    auto* gm = new QGridLayout(mano);
    // Combo tells the boxes that choose a mode from a list from those where a code or a cost is
    // typed. Each entry takes one grid row, in this order.
    const struct {
        const char *Lab, *Texto, *Ed, *Campo;
        bool Combo;
    } manos[] = {
        {"LabManoQue", "Dónde", "EdManoQue", "MANOQUE", true},
        {"LabManoQSeI", "Sellado int.", "EdManoQSeI", "MANOQSEI", true},
        {"LabManoQSeE", "Sellado ext.", "EdManoQSeE", "MANOQSEE", true},
        {"LabManoQRec", "Recercado", "EdManoQRec", "MANOQREC", true},
        {"LabManoCOpe", "Operario", "EdManoCOpe", "MANOCOPE", false},
        {"LabManoCEla", "Fabricación", "EdManoCEla", "MANOCELA", false},
        {"LabManoCCol", "Colocación", "EdManoCCol", "MANOCCOL", false},
        {"LabManoCSeI", "Sellado int.", "EdManoCSeI", "MANOCSEI", false},
        {"LabManoCSeE", "Sellado ext.", "EdManoCSeE", "MANOCSEE", false},
        {"LabManoCRec", "Recercado", "EdManoCRec", "MANOCREC", false},
        {"LabManoCOtr", "Otros", "EdManoCOtr", "MANOCOTR", false},
    };
    int fila = 0;
    for (const auto& m : manos) {
        gm->addWidget(etiqueta(mano, m.Lab, m.Texto), fila, 0);
        QWidget* ed = m.Combo ? static_cast<QWidget*>(combo(mano, m.Ed, m.Campo, 150))
                              : static_cast<QWidget*>(edit(mano, m.Ed, m.Campo, 80));
        gm->addWidget(ed, fila, 1);
        // Only the operator box holds a code that has a name to show, so it alone gets a third
        // column; nombres() fills that label. The texts are compared through QLatin1String because
        // comparing the char pointers would compare addresses.
        if (QLatin1String(m.Ed) == QLatin1String("EdManoCOpe")) {
            PanManoCOpe = etiqueta(mano, "PanManoCOpe", "");
            gm->addWidget(PanManoCOpe, fila, 2);
        }
        ++fila;
    }
    gm->setRowStretch(fila, 1);

    QGroupBox* obs = grupo("PanelPrincipal_Observaciones", "Observaciones");
    auto* go = new QGridLayout(obs);
    EdObservac = edit(obs, "EdObservac", "OBSERVAC", 360);
    go->addWidget(etiqueta(obs, "LabObservac", "Observaciones"), 0, 0);
    go->addWidget(EdObservac, 0, 1, 1, 3);
    go->addWidget(etiqueta(obs, "LabObservaImp", "A imprimir"), 1, 0);
    go->addWidget(edit(obs, "EdObservaImp", "OBSERVAIMP", 360), 1, 1, 1, 3);
    go->addWidget(etiqueta(obs, "LabLugarEnt", "Lugar entrega"), 2, 0);
    go->addWidget(edit(obs, "EdLugarEnt", "LUGARENT", 360), 2, 1, 1, 3);
    go->addWidget(etiqueta(obs, "LabPrioridad", "Prioridad"), 3, 0);
    go->addWidget(combo(obs, "EdPrioridad", "PRIORIDAD", 100), 3, 1);
    go->addWidget(etiqueta(obs, "LabEstado", "Estado"), 3, 2);
    go->addWidget(combo(obs, "EdEstado", "ESTADO", 120), 3, 3);
    // The documents this one comes from and those it is in.
    auto caja = [&](const char* nombre) {
        auto* c = etiqueta(obs, nombre, "");
        c->setFrameShape(QFrame::Panel);
        c->setFrameShadow(QFrame::Sunken);
        // Room for two lines of text in the current font, plus 6 pixels for the frame: a font
        // height of 16 gives 2 * 16 + 6 = 38.
        c->setMinimumSize(170, 2 * c->fontMetrics().height() + 6);
        c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return c;
    };
    EdVieneDe1 = caja("EdVieneDe1");
    EdVieneDe2 = caja("EdVieneDe2");
    EdFiguraEn1 = caja("EdFiguraEn1");
    EdFiguraEn2 = caja("EdFiguraEn2");
    go->addWidget(etiqueta(obs, "LabVieneDe", "Viene de"), 4, 0);
    go->addWidget(EdVieneDe1, 4, 1);
    go->addWidget(EdVieneDe2, 4, 2, 1, 2);
    go->addWidget(etiqueta(obs, "LabFiguraEn", "Figura en"), 5, 0);
    go->addWidget(EdFiguraEn1, 5, 1);
    go->addWidget(EdFiguraEn2, 5, 2, 1, 2);

    QGroupBox* ptj = grupo("PanelPrincipal_Porcentajes", "Despunte / beneficio / descuento / forma pago / IVA");
    auto* gp = new QGridLayout(ptj);
    auto boton = [&](const char* nombre, const char* glifo, const char* hint) {
        auto* b = new TMyButton(ptj);
        b->setObjectName(QLatin1String(nombre));
        General::MyStyle_LoadButton(b, QLatin1String(glifo), QString::fromUtf8(hint));
        return b;
    };
    gp->addWidget(etiqueta(ptj, "LabDespunte", "Despunte"), 0, 0);
    Button_Despunte = boton("Button_Despunte", "EDIT", "Pulse para indicar como se calcula el despunte");
    gp->addWidget(Button_Despunte, 0, 1);
    PanDespunte = etiqueta(ptj, "PanDespunte", "");
    PanDespunte->setFrameShape(QFrame::Panel);
    PanDespunte->setFrameShadow(QFrame::Sunken);
    PanDespunte->setWordWrap(true);
    PanDespunte->setMinimumWidth(200);
    // The width the text would like is ignored, so a long description wraps instead of widening
    // the whole column. The minimum of 200 set above still holds.
    PanDespunte->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    gp->addWidget(PanDespunte, 0, 2, 1, 3);
    gp->addWidget(etiqueta(ptj, "LabPtjBen", "Beneficio"), 1, 0);
    gp->addWidget(combo(ptj, "EdPtjBenQue", "PTJBENQUE", 150), 1, 1);
    gp->addWidget(edit(ptj, "EdPtjBenUni1", "PTJBENUNI1", 70), 1, 2);
    gp->addWidget(edit(ptj, "EdPtjBenUni2", "PTJBENUNI2", 70), 1, 3);
    Button_PtjBeneficio = boton("Button_PtjBeneficio", "EDIT",
                                "Pulse para ver o modificar el desglose de porcentajes de beneficio");
    gp->addWidget(Button_PtjBeneficio, 1, 4);
    gp->addWidget(etiqueta(ptj, "LabPtjDto", "Descuento"), 2, 0);
    gp->addWidget(combo(ptj, "EdPtjDtoQueC", "PTJDTOQUEC", 150), 2, 1);
    gp->addWidget(edit(ptj, "EdPtjDtoUni1", "PTJDTOUNI1", 70), 2, 2);
    gp->addWidget(edit(ptj, "EdPtjDtoUni2", "PTJDTOUNI2", 70), 2, 3);
    Button_PtjDescuento = boton("Button_PtjDescuento", "EDIT",
                                "Pulse para ver o modificar el desglose de porcentajes de descuento");
    gp->addWidget(Button_PtjDescuento, 2, 4);
    gp->addWidget(etiqueta(ptj, "LabFormaPago", "Forma pago"), 3, 0);
    gp->addWidget(edit(ptj, "EdFormaPago", "FORMAPAGO", 70), 3, 1);
    PanFormaPago = etiqueta(ptj, "PanFormaPago", "");
    gp->addWidget(PanFormaPago, 3, 2, 1, 3);
    gp->addWidget(etiqueta(ptj, "LabTipoIva", "Tipo IVA"), 4, 0);
    gp->addWidget(edit(ptj, "EdTipoIva", "TIPOIVA", 70), 4, 1);
    PanTipoIva = etiqueta(ptj, "PanTipoIva", "");
    gp->addWidget(PanTipoIva, 4, 2, 1, 3);
    gp->addWidget(etiqueta(ptj, "LabPtjIva", "IVA / Rec. / Ret."), 5, 0);
    gp->addWidget(edit(ptj, "EdPtjIva", "PTJIVA", 70), 5, 1);
    gp->addWidget(edit(ptj, "EdPtjRec", "PTJREC", 70), 5, 2);
    gp->addWidget(edit(ptj, "EdPtjRet", "PTJRET", 70), 5, 3);
    Button_ImprimirSinIva = boton("Button_ImprimirSinIva", "PRINT", "Pulse para que cuando se imprima sea sin IVA");
    Button_ImprimirSinIva->SetCaption(QStringLiteral("Imp"));
    Button_Fijado = boton("Button_Fijado", "LOCK",
                          "Pulse para bloquear el importe, y que en vez de calcularlo sea un importe fijo");
    Button_Fijado->SetCaption(QStringLiteral("Lock"));
    for (TMyButton* b : {Button_ImprimirSinIva, Button_Fijado})
        b->SetColorDown(kRojo);
    gp->addWidget(Button_ImprimirSinIva, 6, 1);
    gp->addWidget(Button_Fijado, 6, 2);
    gp->setRowStretch(7, 1);

    QGroupBox* costes = grupo("PanelPrincipal_Costes", "Costes");
    auto* gc = new QGridLayout(costes);
    QGroupBox* importes = grupo("PanelPrincipal_Importes", "Importes");
    auto* gi = new QGridLayout(importes);
    // Adds one caption and value pair on row f. The value label starts empty and is reached later
    // by its object name alone, since no pointer to it is kept.
    auto total = [&](QGroupBox* caja, QGridLayout* l, const TTotal& t, int f) {
        l->addWidget(Diario_Etiqueta(caja, QLatin1String(t.Etiqueta), QString::fromUtf8(t.Titulo)), f, 0);
        QLabel* v = Diario_Etiqueta(caja, QLatin1String(t.Panel), QString());
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        v->setMinimumWidth(110);
        l->addWidget(v, f, 1);
    };
    // The categoria lambda captures this counter by reference and places its row there. It must
    // therefore be reset before each group, and advanced only after the call.
    fila = 0;
    auto categoria = [&](QGroupBox* caja, QGridLayout* l, const char* Familia, const char* Clave, const char* Titulo) {
        // For "Cos" and "PER" the names are "EdTotCosPER" and "LabTotCosPER". Both byte arrays
        // have to outlive the call to total, because the temporary TTotal only points into them.
        const QByteArray panel = QByteArray("EdTot") + Familia + Clave;
        const QByteArray lab = QByteArray("LabTot") + Familia + Clave;
        total(caja, l, {panel.constData(), lab.constData(), Titulo, ""}, fila);
    };
    for (const TCategoriaTotal& c : kCategoriasTotal)
        categoria(costes, gc, "Cos", c.Clave, c.TituloCos), ++fila;
    // The summary rows go on below the categories with the same counter: nine categories take rows
    // 0 to 8, so these costs start at row 9.
    for (const TTotal& t : kCostes)
        total(costes, gc, t, fila++);
    gc->setRowStretch(fila, 1);
    fila = 0;
    for (const TCategoriaTotal& c : kCategoriasTotal)
        categoria(importes, gi, "Imp", c.Clave, c.TituloImp), ++fila;
    for (const TTotal& t : kImportes)
        total(importes, gi, t, fila++);
    gi->addWidget(etiqueta(importes, "LabTotImpCIva", "=Total"), fila, 0);
    // Unlike the totals above it, this one is an input box bound to its column, since a fixed
    // total can be typed by the user. The data binding supplies its text, and totales() only
    // colours it.
    EdTotImpCIva = edit(importes, "EdTotImpCIva", "TOTIMPCIVA", 110);
    EdTotImpCIva->setAlignment(Qt::AlignRight);
    gi->addWidget(EdTotImpCIva, fila++, 1);
    Button_Importes = new TMyButton(importes);
    Button_Importes->setObjectName(QStringLiteral("Button_Importes"));
    Button_Importes->setMinimumSize(40, 32);
    General::MyStyle_LoadButton(Button_Importes, QStringLiteral("SHOW"),
                                QStringLiteral("Pulse para ver el desglose completo de costes e importes"));
    gi->addWidget(Button_Importes, fila++, 1);
    for (TMyButton* b : {Button_PtjBeneficio, Button_PtjDescuento, Button_Importes})
        b->SetCaption(QStringLiteral("Detalles"));
    gi->setRowStretch(fila, 1);

    principal->addWidget(mano, 0, 0);
    principal->addWidget(obs, 0, 1);
    principal->addWidget(ptj, 1, 0);
    auto* totales = new QHBoxLayout;
    totales->addWidget(costes);
    totales->addWidget(importes);
    principal->addLayout(totales, 1, 1);
    principal->setColumnStretch(1, 1);
    Paginas->addTab(PagPrincipal, QStringLiteral("Principal"));
    // The boxes without a label of their own, as their refusals name them.
    for (const auto& [nombre, texto] : {std::pair{"EdVersion", "Versión"}, std::pair{"EdPtjBenUni1", "Beneficio"},
                                        std::pair{"EdPtjBenUni2", "Beneficio 2"}, std::pair{"EdPtjDtoUni1", "Descuento"},
                                        std::pair{"EdPtjDtoUni2", "Descuento 2"}})
        findChild<QWidget*>(QLatin1String(nombre))->setAccessibleName(QString::fromUtf8(texto));
    // The design hints of the labour and percentage boxes.
    const char* const hints[][2] = {
        {"EdManoQue", "Indique en que sitio se se especifican los costes de cada unidad de mano de obra"},
        {"EdManoQSeI", "Indique si el sellado interno de cristales es por hora o por metro lineal de perimetro"},
        {"EdManoQSeE", "Indique si el sellado externo de la ventana es por hora o por metro lineal de perimetro"},
        {"EdManoQRec", "Indique si el recercado de la pared es por hora o por metro lineal de perimetro"},
        {"EdManoCOpe", "Indique cual es el operario por defecto"},
        {"EdManoCEla", "Indique cual es el coste por defecto de la hora\ndurante la fabricación"},
        {"EdManoCCol", "Indique cual es el coste por defecto de la hora de colocación, es decir el trabajo en destino"},
        {"EdManoCSeI", "Indique cual es el coste por defecto de la hora (o metro) de sellado interno de cristales"},
        {"EdManoCSeE", "Indique cual es el coste por defecto de la hora (o metro) de sellado externo de la ventana"},
        {"EdManoCRec",
         "Indique cual es el coste por defecto de la hora (o metro) de recercado de la pared en la que va la ventana"},
        {"EdManoCOtr", "Indique cual es el coste por defecto de la hora de otros"},
        {"EdPtjBenQue", "Indique si el beneficio es uno solo general, o por contra se desglosa de forma individual"},
        {"EdPtjBenUni1", "Indique que porcentaje de beneficio tenemos sobre costes"},
        {"EdPtjBenUni2", "Indique que porcentaje de beneficio tenemos sobre costes"},
        {"EdPtjDtoQueC", "Indique si el descuento es uno solo general, o por contra se desglosa de forma individual"},
        {"EdPtjDtoUni1", "Indique que porcentaje de descuento hacemos al cliente"},
        {"EdPtjDtoUni2", "Indique que porcentaje de descuento hacemos al cliente"},
    };
    // Each name must belong to a box already created above, so this loop has to stay after the
    // construction of the page.
    for (const auto& [nombre, hint] : hints)
        Diario_Hint(findChild<QWidget*>(QLatin1String(nombre)), QString::fromUtf8(hint));

    // The two notes.
    auto nota = [&](QWidget*& pagina, const char* nombrePag, const char* titulo, const char* nombre,
                    const char* campo) {
        // pagina is a reference to the member pointer, so the assignment leaves PagNotas or
        // PagNotasImp set for the rest of the form.
        pagina = new QWidget;
        pagina->setObjectName(QLatin1String(nombrePag));
        auto* l = new QVBoxLayout(pagina);
        auto* ed = new TDbRichEditExt(pagina);
        ed->setObjectName(QLatin1String(nombre));
        ed->SetDataField(QLatin1String(campo));
        l->addWidget(ed);
        Paginas->addTab(pagina, QString::fromUtf8(titulo));
    };
    // Tabs stand in the order in which they are added. Moving these calls would change where any
    // pages they add appear relative to the two notes.
    construyeLineas();
    construyeListas();
    nota(PagNotas, "PagNotas", " Notas ", "EdNotas", "NOTAS");
    nota(PagNotasImp, "PagNotasImp", "Notas impresas", "EdNotasimp", "NOTASIMP");
    findChild<QWidget*>(QStringLiteral("EdNotas"))->setToolTip(QStringLiteral("Puede escribir unas notas sobre el presupuesto"));

    // Slots run inside Guard::run because an exception must not escape through Qt's event loop. It
    // hands back whether the work ended well, which Form_OnCloseQuery uses.
    connect(Button_Calc, &TMyButton::clicked, this, [this] { Guard::run([this] { Calcular(); }); });
    // The detail dialogs: a change marks the document as not calculated.
    const auto detalle = [this](TMyButton* b, std::function<bool()> abre) {
        // abre is captured by value: the std::function passed in is gone when the constructor
        // ends, while the connection lasts as long as the button.
        connect(b, &TMyButton::clicked, this, [this, abre] {
            Guard::run([this, &abre] {
                // The header test comes first, so without a header object no dialog is opened.
                // Only a dialog that returns true makes the document count as not calculated; the
                // refresh follows in either case.
                if (FCabecera && abre())
                    FCabecera->MarcaSinCalcular();
                Refresca();
            });
        });
    };
    detalle(Button_Despunte, [this] {
        return DiarioPresupuestos_Edit_DespunteModo::Abrir(FDiario, FEditMode != General::rem_Show, {});
    });
    detalle(Button_PtjBeneficio, [this] {
        return DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(TDatosDiarioCabOConfiguracion(int(FDiario)),
                                                                  FEditMode != General::rem_Show, {});
    });
    // The percentages by category are changed where the discount mode is
    // (an invoice's, as its amounts, are not).
    detalle(Button_PtjDescuento, [this] {
        return DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(
            TDatosDiarioCabLinOCliente(int(FDiario)), ER::Escribible(estado(), QStringLiteral("EdPtjDtoQueC")), {});
    });
    // Nothing is marked and no refresh follows, because the result of this dialog does not feed
    // back into the form.
    connect(Button_Importes, &TMyButton::clicked, this,
            [this] { Guard::run([this] { DiarioPresupuestos_Edit_CostesEImportes::Abrir(FDiario); }); });
    connect(Button_ImprimirSinIva, &TMyButton::clicked, this, [this] {
        Guard::run([this] {
            // While the document is only shown, a click changes nothing in the record, and the
            // refresh below puts the button back to the position the record calls for.
            if (FCabecera && FEditMode != General::rem_Show)
                FCabecera->ConmutaImprimirSinIva();
            Refresca();
        });
    });
    connect(Button_Fijado, &TMyButton::clicked, this, [this] {
        Guard::run([this] {
            // Same pattern as the button before it. Fixing the amount also changes which boxes can
            // be written to, which the refresh below applies.
            if (FCabecera && FEditMode != General::rem_Show)
                FCabecera->ConmutaFijado();
            Refresca();
        });
    });
}

// Defined here and not in the header because the unique_ptr members need the complete types they
// delete, and the includes of this file provide them.
TDiarioPresupuestos_Edit_Form::~TDiarioPresupuestos_Edit_Form() = default;

// Creates an input box that knows its column but has no data source yet, so it shows no data until
// Form_OnShow binds it. Columns that hold codes turn what is typed into upper case. The parent
// widget owns the box.
TMyDbEdit* TDiarioPresupuestos_Edit_Form::edit(QWidget* parent, const char* Nombre, const char* Campo, int Ancho)
{
    auto* e = new TMyDbEdit(parent);
    e->setObjectName(QLatin1String(Nombre));
    e->SetDataField(QLatin1String(Campo));
    e->SetUpperCase(DiarioPresupuestos_Edit_LineaEstructura::CampoDeCodigo(QLatin1String(Campo)));
    e->setMinimumWidth(Ancho);
    return e;
}

// Leaves the list empty: Form_OnShow fills it, because some lists depend on the journal or on the
// stored record, neither of which is known during construction.
TMyDbComboBox* TDiarioPresupuestos_Edit_Form::combo(QWidget* parent, const char* Nombre, const char* Campo, int Ancho)
{
    auto* c = new TMyDbComboBox(parent);
    c->setObjectName(QLatin1String(Nombre));
    c->SetDataField(QLatin1String(Campo));
    c->setMinimumWidth(Ancho);
    return c;
}

// Starting values for a form that has no document yet. Abrir overwrites the journal and the mode
// afterwards, so this must run before those assignments and never after them.
void TDiarioPresupuestos_Edit_Form::Form_OnCreate()
{
    FDiario = dd_Unknow;
    FEditMode = General::rem_Show;
    FListaPrevios.clear();
    FGuardarFallido = false;
    FExitSaveDefaults = true;
    FCached_Listas = false;
    FLineasEnganchadas = false;
}

QString TDiarioPresupuestos_Edit_Form::NumeroNuevo(const QString& Anyo) const
{
    // When no number can be proposed the caller gets an empty string, not an error.
    return Documento::NumeroNuevo(FDiario, Anyo).value_or(QString());
}

// Collects what the visibility and writability rules need: mode, rights, configuration and the
// header's current choices. It is built anew on each call, so a choice just changed in the record
// counts at once; a stored copy would go stale.
ER::TEstadoVista TDiarioPresupuestos_Edit_Form::estado() const
{
    ER::TEstadoVista e;
    db::TDataSet* t = Global::Diario_TablaCabecera(FDiario);
    // Columns are read with a default of 0, so a choice that cannot be read counts as mode 0.
    auto n = [t](const char* c) { return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(c) + u'?', 0); };
    const Global::TConfiguracionPrograma& cfg = Global::Configuracion_Programa;
    e.Diario = FDiario;
    e.Modo = FEditMode;
    // Without a header object the key counts as not stored, so the test also protects against a
    // null pointer.
    e.ClaveGuardada = FCabecera && FCabecera->FClaveGuardada;
    e.VerCostes = Global::Permiso(7);
    e.VariosUsuarios = Global::Glo_VariosUsuarios;
    e.ManoDeta = cfg.ManoDeta;
    e.PtjBenDeta = cfg.PtjBenDeta;
    e.ManoQue = n("MANOQUE");
    e.ManoQSeI = n("MANOQSEI");
    e.ManoQSeE = n("MANOQSEE");
    e.ManoQRec = n("MANOQREC");
    e.PtjBenQue = n("PTJBENQUE");
    e.PtjDtoQueC = n("PTJDTOQUEC");
    e.PtjBenUni2 = GeneralTable::TablaCampo_GetAsFloat(t, QStringLiteral("PTJBENUNI2?"), 0);
    e.Fijado = GeneralTable::TablaCampo_GetAsBoolean(t, QStringLiteral("FIJADO?"), false);
    return e;
}

// Opens the editing session on the header's current record. The order matters: settings are saved
// first, then the record is created, read or locked, then loaded, and only then are controls bound
// and refreshed. FDiario and FEditMode must already be set, since every step below rests on them.
void TDiarioPresupuestos_Edit_Form::Form_OnShow()
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(FDiario);
    // 1-2. The tables; the header's position is not restored, so that after
    // adding the browser stands on the new document.
    FSaved = std::make_unique<GeneralTable::TTablesSaved>();
    FSaved->Add(cab, GeneralTable::tso_ForceBrowse | GeneralTable::tso_RestoreEditMasks);
    FSaved->Add(Global::Diario_TablaLineas(FDiario), GeneralTable::tso_SetFull);
    FImportes = std::make_unique<TDiarioImportesCentimos>(cab);
    // 3-6. The header's record, the last values, the blobs, the validators.
    FCabecera = std::make_unique<TDiarioPresupuestos_Edit_Cabecera>(FDiario, FEditMode);
    // Exactly one branch runs: a new record is started, a shown one is held for reading and read
    // again, and a changed one is locked before its snapshot is taken.
    if (FEditMode == General::rem_Add) {
        FCabecera->Nuevo();
    } else if (FEditMode == General::rem_Show) {
        // Shown as stored: a workstation holding the header to change it
        // (its "Calcular" writes lines before "Guardar") is waited for, and
        // none takes it while it is shown.
        FLectura = std::make_unique<Documento::TLecturaDocumento>(FDiario);
        // Taken before the record is read again. In the opposite order another workstation could
        // still change the document between the reading and the hold, and the form would show old
        // figures.
        FLectura->Toma(cab->RecNo(), GeneralTable::TablaCampo_GetAsString(cab, QStringLiteral("NUMERO"), QString()),
                       GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0));
        Global::Diario_Relee(cab);
    } else if (FEditMode == General::rem_Edit) {
        Global::Diario_EditReintentando(cab);
        // The snapshot of what the document passes on, taken under its lock:
        // what another workstation saved before is in it.
        FListaPrevios.clear();
        // Kept until saving, when Form_OnCloseQuery hands the list to Guarda as the state before
        // the changes.
        DiarioPresupuestos::Previos_Guardar(FDiario, FListaPrevios);
    }
    FCabecera->Carga();
    // Asks the same rules that govern the boxes, so a column whose box is hidden or read-only is
    // refused here too. A column with no control of its own has no box to restrict it and is
    // accepted.
    FCabecera->Escribible = [this](const QString& Campo) {
        const QString control = ER::ControlDeCampo(Campo);
        if (control.isEmpty())
            return true;
        // Taken at the moment of the question and not when the callback is set, because the answer
        // depends on choices that may have changed since.
        const ER::TEstadoVista e = estado();
        return ER::Visible(e, control) && ER::Escribible(e, control);
    };
    FCabecera->OnRefresca = [this] { Refresca(); };
    FCabecera->OnAviso = [](const QString& Texto) { General::Msg_Info(Texto); };
    // Gives the caption the user sees beside the box, for use in messages. It is empty when the
    // column has no control or the control cannot be found.
    FCabecera->Etiqueta = [this](const QString& Campo) {
        const QString control = ER::ControlDeCampo(Campo);
        QWidget* w = control.isEmpty() ? nullptr : findChild<QWidget*>(control);
        return w ? General::Control_Label(w) : QString();
    };
    // Opens the dialog that holds a given column and passes that column on, whereas the buttons of
    // the page pass an empty one. Any detail other than the first two falls to the discount
    // percentages.
    FCabecera->AbreDetalle = [this](TDiarioPresupuestos_Edit_Cabecera::TDetalle d, const QString& Campo) {
        switch (d) {
        case TDiarioPresupuestos_Edit_Cabecera::detDespunte:
            return DiarioPresupuestos_Edit_DespunteModo::Abrir(FDiario, true, Campo);
        case TDiarioPresupuestos_Edit_Cabecera::detBeneficio:
            return DiarioPresupuestos_Edit_BeneficioPorcentajes::Abrir(TDatosDiarioCabOConfiguracion(int(FDiario)),
                                                                      true, Campo);
        default:
            return DiarioPresupuestos_Edit_DescuentoPorcentajes::Abrir(TDatosDiarioCabLinOCliente(int(FDiario)),
                                                                      true, Campo);
        }
    };
    // The record is hooked only when it can change. In show mode the document already exists, so
    // its key is declared stored, and estado() reports it that way to the rules.
    if (FEditMode != General::rem_Show)
        FCabecera->Engancha();
    else
        FCabecera->FClaveGuardada = true;

    // 12. The combos, before binding.
    const auto llena = [this](const char* nombre, auto relleno) {
        // A combo that is not on the form is skipped without error.
        if (auto* c = findChild<TMyDbComboBox*>(QLatin1String(nombre)))
            relleno(c);
    };
    llena("EdPrioridad", [](TMyDbComboBox* c) { DatosDocumentoPrioridad_LlenaCombo(c, false); });
    // The only one of these lists that depends on the journal, which is why the lambda captures
    // the form.
    llena("EdEstado", [this](TMyDbComboBox* c) { DatosDocumentoEstado_LlenaCombo(c, false, FDiario); });
    llena("EdManoQue", [](TMyDbComboBox* c) { DatosManoObra_Donde_LlenaCombo(c, false); });
    for (const char* n : {"EdManoQSeI", "EdManoQSeE", "EdManoQRec"})
        llena(n, [](TMyDbComboBox* c) { DatosManoObra_Como_LlenaCombo(c, false); });
    llena("EdPtjBenQue", [](TMyDbComboBox* c) { DatosPtjBeneficio_Que_LlenaCombo(c, false); });
    // Forces the first fill whatever FDtoConVarios holds; Refresca later calls it without forcing.
    llenaDescuentos(true);

    // 7. Bind the data-aware controls (while the editor runs their columns
    // carry the boxes' labels: the form runtime's).
    db::TDataSource* ds = Global::Diario_DataSourceCabecera(FDiario);
    // The cast finds the data-aware controls among all the widgets of the form. Only those whose
    // column exists in the header table are bound, so controls meant for other tables are left
    // alone.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            if (cab->FindField(d->DataField()))
                d->SetDataSource(ds);
    // The boxes typed with a range take it (the columns hold negatives too).
    for (const auto& [campo, maximo] : TDiarioPresupuestos_Edit_Cabecera::Rangos())
        if (const QString control = ER::ControlDeCampo(campo); !control.isEmpty())
            if (const db::TField* f = cab->FindField(campo))
                General::Control_SetRange(findChild<QWidget*>(control), 0, maximo, std::max(0, f->Decimals()));
    // The total does not take the zero minimum used for the boxes above: both limits are worked
    // out from the field itself. It is always typed with two decimals.
    if (const db::TField* total = cab->FindField(QStringLiteral("TOTIMPCIVA"))) {
        double menor = 0, mayor = 0;
        TDiarioPresupuestos_Edit_Cabecera::RangoTotalFijado(*total, menor, mayor);
        General::Control_SetRange(findChild<QWidget*>(ER::ControlDeCampo(QStringLiteral("TOTIMPCIVA"))), menor, mayor, 2);
    }

    // 10-13. Caption, hints and the journal's texts.
    setWindowTitle(ER::Titulo(FDiario, FEditMode));
    LabNumero->setText(ER::EtiquetaNumero(FDiario));
    Diario_Hint(EdNumero, ER::HintNumero(FDiario));
    const ER::THintsCadena cadena = ER::HintsCadena(FDiario);
    for (QWidget* w : {static_cast<QWidget*>(EdVieneDe1), static_cast<QWidget*>(EdVieneDe2)})
        Diario_Hint(w, cadena.VieneDe);
    for (QWidget* w : {static_cast<QWidget*>(EdFiguraEn1), static_cast<QWidget*>(EdFiguraEn2)})
        Diario_Hint(w, cadena.FiguraEn);
    Diario_Hint(Lineas_PanelViene, cadena.PanelViene);
    Diario_Hint(Lineas_PanelFigura, cadena.PanelFigura);
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, true, true, FEditMode != General::rem_Show);

    // 16. Refresh, page "Principal", the first focusable of number, date, "Salir".
    Refresca();
    // Comes after the load, the binding and the first refresh, so those steps already lie behind
    // the noted opening when SinCambios is asked on closing.
    FCabecera->AnotaApertura();
    Paginas->setCurrentWidget(PagPrincipal);
    // Takes the first candidate that can be written to. If the number is read-only but the date is
    // not, the date gets the focus; the exit button is accepted unconditionally, so the search
    // ends with a focus even when both boxes are read-only.
    for (QWidget* w : {static_cast<QWidget*>(EdNumero), static_cast<QWidget*>(EdFecha),
                       static_cast<QWidget*>(Button_Exit)})
        if (General::Control_GetWritable(w) || w == Button_Exit) {
            w->setFocus();
            break;
        }
}

// Fills the discount list with or without the detailed choices. Form_OnShow forces the first fill,
// and later calls refill it only when those choices have become necessary.
void TDiarioPresupuestos_Edit_Form::llenaDescuentos(bool Primera)
{
    const int dto =
        GeneralTable::TablaCampo_GetAsInteger(Global::Diario_TablaCabecera(FDiario), QStringLiteral("PTJDTOQUEC?"), 0);
    // The detailed choices are offered when the configuration asks for them, or when the record
    // already uses one: otherwise a stored value would have no entry in the list.
    const bool varios = Global::Configuracion_Programa.PtjDtoDeta == dpddDetallado || dto == dpdqcVariosOcultos ||
                        dto == dpdqcVariosVisibles;
    // After the first fill the list can only grow. If the record moves from a single discount to
    // dpdqcVariosVisibles it is refilled once with the detailed choices, and going back to a
    // single discount leaves them there.
    if (!Primera && (FDtoConVarios || !varios))
        return;
    FDtoConVarios = varios;
    if (auto* c = findChild<TMyDbComboBox*>(QStringLiteral("EdPtjDtoQueC")))
        DatosPtjDescuento_QueCab_LlenaCombo(c, false, varios);
}

// Shows the names that belong to the codes in the header. The codes are read from the record at
// each refresh, so a name follows a code that has just been changed. The user's name has no label
// and goes into the hint of its box.
void TDiarioPresupuestos_Edit_Form::nombres()
{
    db::TDataSet* t = Global::Diario_TablaCabecera(FDiario);
    auto cod = [t](const char* c) { return GeneralTable::TablaCampo_GetAsString(t, QLatin1String(c) + u'?', {}); };
    QString n;
    Global::Clientes_Nombre(cod("CLIENTE"), n);
    PanCliente->setText(n);
    Global::Operario_Nombre(cod("MANOCOPE"), n);
    PanManoCOpe->setText(n);
    Global::Formaspa_Nombre(cod("FORMAPAGO"), n);
    PanFormaPago->setText(n);
    Global::Ivas_Nombre(cod("TIPOIVA"), n);
    PanTipoIva->setText(n);
    Global::Usuarios_Nombre(cod("USUARIO"), n);
    Diario_Hint(EdUsuario, QStringLiteral("El último en modificarlo fué ") + n);
}

// Writes the calculated figures of the page. Calculado affects only the colour: the stored figures
// are shown even when they are out of date, and red says so.
void TDiarioPresupuestos_Edit_Form::totales(bool Calculado)
{
    db::TDataSet* t = Global::Diario_TablaCabecera(FDiario);
    // The costs and profits are hidden without the costs right: their panels
    // are given nothing then.
    const bool costes = Global::Permiso(7);
    // For a row the user may not see, the text is emptied instead of keeping an earlier figure.
    auto muestra = [&](const TTotal& k, bool Ver) {
        auto* l = findChild<QLabel*>(QLatin1String(k.Panel));
        l->setText(Ver ? Global::TextoNumero2Dec(suma(t, k.Suma)) : QString());
        colorTexto(l, Calculado ? kTeal : kRojo);
    };
    // The rows by category add up to "=Costes" and "=Importes" as shown.
    std::vector<const char*> cos, imp;
    // Both lists are filled in table order, so that index i below means the same category in the
    // table, in the costs and in the amounts.
    for (const TCategoriaTotal& c : kCategoriasTotal) {
        cos.push_back(c.SumaCos);
        imp.push_back(c.SumaImp);
    }
    // The target is computed by the same suma() that writes the "=Costes" row, so the category
    // rows are made to add up to the printed figure and not to the unrounded column.
    const std::vector<qint64> filasCos = filasEnCentimos(t, cos, std::llround(suma(t, "TOTCOS") * 100));
    const std::vector<qint64> filasImp = filasEnCentimos(t, imp, std::llround(suma(t, "TOTIMP") * 100));
    // Each category writes two labels, one for costs and one for amounts. The pair carries the
    // start of the label's name together with its figure in cents.
    for (std::size_t i = 0; i < std::size(kCategoriasTotal); ++i)
        for (const auto& [panel, centimos] : {std::pair{QByteArray("EdTotCos"), filasCos[i]},
                                              std::pair{QByteArray("EdTotImp"), filasImp[i]}}) {
            auto* l = findChild<QLabel*>(QLatin1String(panel + kCategoriasTotal[i].Clave));
            // Amounts are shown to anyone; only labels starting with "EdTotCos" depend on the
            // costs right.
            const bool ver = costes || panel != QByteArray("EdTotCos");
            // Cents become units only for display: 123456 is shown from 1234.56.
            l->setText(ver ? Global::TextoNumero2Dec(double(centimos) / 100.0) : QString());
            colorTexto(l, Calculado ? kTeal : kRojo);
        }
    for (const TTotal& k : kCostes)
        muestra(k, costes);
    for (const TTotal& k : kImportes)
        muestra(k, true);
    colorTexto(EdTotImpCIva, Calculado ? kAzul : kRojo);
}

// Brings the whole form into line with the header record. It is called after the detail dialogs,
// the toggle buttons and a failed save, and through FCabecera's OnRefresca, so it must give the
// same result however often it runs. Without a header object there is no session and nothing is
// done.
void TDiarioPresupuestos_Edit_Form::Refresca()
{
    if (!FCabecera)
        return;
    // Runs before the state is applied, so the discount list already has an entry for the record's
    // mode when its box is updated.
    llenaDescuentos(false);
    const ER::TEstadoVista e = estado();
    const QPalette pal = palette();
    for (QWidget* w : findChildren<QWidget*>()) {
        // The prefix of the object name decides whether a widget takes part. A new control named
        // differently would keep its visibility whatever the rules say.
        const QString n = w->objectName();
        if (!(n.startsWith(QLatin1String("Ed")) || n.startsWith(QLatin1String("Lab")) ||
              n.startsWith(QLatin1String("Pan")) || n.startsWith(QLatin1String("Button_"))) ||
            w == Button_Save || w == Button_Exit)
            continue;
        w->setVisible(ER::Visible(e, n));
        // The total labels also start with "Ed", and the cast leaves them out because they are
        // plain labels with nothing to write in.
        if (n.startsWith(QLatin1String("Ed")) && dynamic_cast<TDbFieldControl*>(w))
            General::Control_SetReadOnly(w, ER::Escribible(e, n), pal.color(QPalette::Button),
                                         pal.color(QPalette::Base));
    }
    // Names that start with "Lineas_" match none of the prefixes above, so they have to be listed
    // here to follow the rules.
    for (const char* n : {"PanelPrincipal_ManoObra", "PanelPrincipal_Costes", "Lineas_LabelViene", "Lineas_PanelViene",
                          "Lineas_LabelFigura", "Lineas_PanelFigura"})
        findChild<QWidget*>(QLatin1String(n))->setVisible(ER::Visible(e, QLatin1String(n)));
    db::TDataSet* t = Global::Diario_TablaCabecera(FDiario);
    // An invoice counts as calculated whatever its OKCALC column says, so its figures are never
    // red and its calculate button stays disabled.
    const bool calculado =
        FDiario == dd_Facturas || GeneralTable::TablaCampo_GetAsBoolean(t, QStringLiteral("OKCALC?"), false);
    for (TMyButton* b : {Button_ImprimirSinIva, Button_Fijado})
        b->setEnabled(ER::Escribible(e, b->objectName()));
    // The position comes from the record and not from the click, so it is right even when a click
    // was ignored or the change was refused.
    Button_ImprimirSinIva->SetDown(GeneralTable::TablaCampo_GetAsBoolean(t, QStringLiteral("IMPRISIVA?"), false));
    Button_Fijado->SetDown(e.Fijado);
    // Calculating is offered only when the document can be changed and its figures are out of
    // date. The colour of the caption follows: red while there is something to calculate, blue
    // otherwise.
    Button_Calc->setEnabled(e.Modo != General::rem_Show && !calculado);
    colorTexto(Button_Calc, Button_Calc->isEnabled() ? kRojo : kAzul);
    // The tab is hidden, not removed, so the page and its controls stay in existence and later
    // refreshes can still write to them.
    for (QWidget* w : {PagOptimizacion, PagProveedores}) {
        const int i = Paginas->indexOf(w);
        Paginas->setTabVisible(i, ER::Visible(e, w->objectName()));
    }
    for (QWidget* w : {Optimizacion_Label_Barras, Optimizacion_Label_Barra})
        colorTexto(w, calculado ? kTeal : kRojo);
    colorTexto(EdAbono, GeneralTable::TablaCampo_GetAsBoolean(t, QStringLiteral("ABONO?"), false) ? kRojo : kAzul);
    // Leaving is possible when the document is only shown, when the changes can still be
    // cancelled, or after a save has failed. Form_OnCloseQuery uses the same conditions, and the
    // two must agree or the button would offer an exit that is then refused.
    const bool salir = FEditMode == General::rem_Show || FCabecera->FCanCancel || FGuardarFallido;
    General::MyStyle_SetButtons_ExitSave(Button_Exit, Button_Save, FExitSaveDefaults, salir,
                                         FEditMode != General::rem_Show);
    nombres();
    // 1. The line grid, once the key is stored.
    bindLineas();
    // 2. The offers shown with their profit to a user who may not see costs.
    if (FDiario != dd_Facturas) {
        TDatos_Ofertas& o = FCabecera->Ofertas();
        const int que = GeneralTable::TablaCampo_GetAsInteger(t, QStringLiteral("PTJBENQUE?"), 0);
        auto n = [t](const char* c) { return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(c) + u'?', 0); };
        // A single profit adds its two percentages, so 20 and 5 give 25. The detailed mode adds
        // the two percentages for offers instead, and any other mode gives 0.
        o.FPtjBeneficio = que == dpbqUnico   ? n("PTJBENUNI1") + n("PTJBENUNI2")
                          : que == dpbqVarios ? n("PTJBENOFE1") + n("PTJBENOFE2")
                                              : 0;
        o.FIncluirBeneficio = !e.VerCostes;
    }
    // 3. The list grids and the displays.
    GridsVirtuales_Refresca(0, true, -1);
    Despunte_Muestra();
    // Receives the value worked out above and not the raw column, so that invoices get the colours
    // of a calculated document.
    totales(calculado);
    VieneYFigura_Muestra();
    Optimizacion_MuestraTotales();
}

// Moves the cursor to the box of a refused column, so that the user lands where the correction is
// needed. It does nothing for a column without a control, or when the control cannot take the
// focus.
void TDiarioPresupuestos_Edit_Form::enfoca(const QString& Campo)
{
    const QString control = ER::ControlDeCampo(Campo);
    QWidget* w = control.isEmpty() ? nullptr : findChild<QWidget*>(control);
    if (w && w->isVisibleTo(this) && w->isEnabled()) {
        Paginas->setCurrentWidget(PagPrincipal);
        w->setFocus();
    }
}

// Answers whether the form may close. Accepting saves first, and any other result means leaving
// without saving. A shown document closes at once because it has nothing to save or undo.
bool TDiarioPresupuestos_Edit_Form::Form_OnCloseQuery(int modalResult)
{
    if (FEditMode == General::rem_Show || !FCabecera)
        return true;
    if (modalResult == mrOk) {
        // The result is false when saving throws, and the form then stays open with the user's
        // data still in it.
        const bool ok = Guard::run([this] {
            try {
                FCabecera->Guarda(&FListaPrevios);
            } catch (const ERechazo& e) {
                // The focus is moved before the exception goes on; the rethrow is what lets
                // Guard::run see the failure and return false.
                enfoca(e.Campo());
                throw;
            }
        });
        if (!ok) {
            // Opens the way out after a failed save: the refresh enables the exit button even if
            // the changes can no longer be cancelled, so the user is not locked in the form.
            FGuardarFallido = true;
            Refresca();
        }
        return ok;
    }
    // Nothing changed since the document was opened to modify: nothing to ask.
    if (FCabecera->SinCambios())
        return Guard::run([this] { FCabecera->SalirSinGuardar(); });
    // Changes that cannot be cancelled, with no save attempted yet, keep the form open: the user
    // has to try saving first.
    if (!FCabecera->FCanCancel && !FGuardarFallido)
        return false;
    // The wording depends on the case: either the user gives up changes that can be cancelled, or
    // a save has failed and the document goes back to its stored state.
    const QString pregunta =
        FCabecera->FCanCancel
            ? QStringLiteral("¿ Está seguro de salir sin guardar los cambios ?")
            : QStringLiteral("No se han podido guardar los cambios.\n¿ Desea salir dejando el documento como "
                             "estaba guardado ?");
    if (!DlgConfirmation_Show(pregunta))
        return false;
    // If undoing the session fails, the result is false and the form does not close over a
    // half-finished session.
    return Guard::run([this] { FCabecera->SalirSinGuardar(); });
}

// Separates the controls from the tables. Form_OnDestroy calls it again, so its steps must
// tolerate running twice; clearing an empty pointer or an unset data source has no further effect.
void TDiarioPresupuestos_Edit_Form::Form_OnHide()
{
    engancheLineas(false);
    // The controls are separated while the tables are still in place, so none of them follows the
    // header's record once the session is over.
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* d = dynamic_cast<TDbFieldControl*>(w))
            d->SetDataSource(nullptr);
    FImportes.reset();
}

void TDiarioPresupuestos_Edit_Form::Form_OnDestroy()
{
    Form_OnHide();
    // The served quantities went with "Guardar" (FCabecera->Guarda); a
    // session ended otherwise is undone whole, so its lines are those of the
    // opening and there is nothing to apply.
    FCabecera.reset();
    // Released after the header object, so the tables get their saved settings back only when
    // nothing of the session is using them.
    FSaved.reset();
    FListaPrevios.clear();
    // Goes last, so the hold on a shown document lasts until the rest of the session has been
    // released.
    FLectura.reset();
}

namespace DiarioPresupuestos_Edit {

// Opens the editor on the record where the browser stands and returns true only when the form was
// closed by accepting. False therefore covers a table that is not ready, a refused check and a
// plain exit alike.
bool Abrir(TDatosDiario Diario, TRecordEditMode Modo)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    // The header table must be open and browsing: an edit already under way on it would be mixed
    // up with the one the form starts.
    if (Diario < dd_Presupuestos || Diario > dd_Facturas || !cab || !cab->Active() || cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        Global::CompruebaIniciado();
        // Invoices can be shown or changed here but not added; the request ends without a message.
        if (Modo == General::rem_Add && Diario == dd_Facturas)
            General::AbortSilent();
        if (Modo != General::rem_Add) {
            // The position is checked before the record is read again, since an empty table has no
            // record to read.
            GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
            // Shown, checked and asked about as the file holds it now, with
            // what another workstation saved since the browser read it.
            Global::Diario_Relee(cab);
        }
        Global::CompruebaPermiso(ER::PermisoModo(Diario, Modo), false);
        if (Modo == General::rem_Edit) {
            // Needs the record as just read, because whether the document belongs to another user
            // is decided from its contents. It applies to changing only, not to showing.
            Global::CompruebaPermisoSiAjeno(ER::PermisoAjeno(Diario), cab);
            const auto estado = DatosDocumentoEstado_DeInteger(
                GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("ESTADO?"), 0));
            // The questions depend on the document's state, and there may be none. The first one
            // answered with no ends the opening silently, before the form exists or any lock is
            // taken.
            for (const QString& p : ER::PreguntasServido(Diario, estado))
                if (!DlgConfirmation_Show(p))
                    General::AbortSilent();
        }
        auto form = Form_Create<TDiarioPresupuestos_Edit_Form>(Dlg_Owner());
        // Both members must be set before ShowModal, because Form_OnShow chooses the tables and
        // the way of opening from them.
        form->FDiario = Diario;
        form->FEditMode = Modo;
        General::Form_ScaleAndPlace(form.get(), 3);
        return form->ShowModal() == mrOk;
    });
}

// Finds a document by number and version and opens it for reading only. The search moves the
// header table to the record found, which is how Abrir knows what to show.
bool AbrirClave(TDatosDiario Diario, const QString& Numero, int Version)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    // A blank number is refused before any search. The table's state is checked here as well as in
    // Abrir, since the search would already have moved it.
    if (Diario < dd_Presupuestos || Diario > dd_Facturas || Numero.trimmed().isEmpty() || !cab || !cab->Active() ||
        cab->State() != db::dsBrowse)
        return false;
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Numero, Version, Diario)))
        return false;
    // A false result does not tell a document that was not found from one that was shown and then
    // closed with the exit button.
    return Abrir(Diario, General::rem_Show);
}

} // namespace DiarioPresupuestos_Edit

} // namespace talvex
