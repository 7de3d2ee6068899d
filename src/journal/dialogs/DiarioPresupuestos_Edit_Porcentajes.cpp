/*
 * Edits a grid of percentages, two boxes to a row joined by a "+", with one form serving both the
 * profit and the discount list. The entry points choose a dataset and its source, abort silently
 * when the record's own codes do not allow the dialog, and hand over to ptjEjecuta, which fills
 * the form's fields before ShowModal because Form_OnShow reads them. AbrirValores follows the same
 * path over a one-record dataset in memory and copies the figures back to its map. Boxes are
 * addressed by position throughout, so the row order must stay the same everywhere.
 */
#include "journal/dialogs/DiarioPresupuestos_Edit_Porcentajes.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/runtime/General_Labels.h"
#include "controls/inputs/MyDbEdit.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Typed.h"
#include "journal/Diario_Formas.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QGridLayout>
#include <QLabel>

namespace talvex {

using namespace Datos;
namespace PtjR = DiarioPresupuestos_Edit_Porcentajes;

TDiarioPresupuestos_Edit_Porcentajes_Form::TDiarioPresupuestos_Edit_Porcentajes_Form(PtjR::TLista Lista,
                                                                                     QWidget* parent)
    : TDiarioCamposForm(parent), FLista(Lista)
{
    const bool ben = Lista == PtjR::plBeneficio;
    setObjectName(ben ? QStringLiteral("DiarioPresupuestos_Edit_BeneficioPorcentajes_Form")
                      : QStringLiteral("DiarioPresupuestos_Edit_DescuentoPorcentajes_Form"));
    setWindowTitle(PtjR::Titulo(Lista));
    // No title-bar buttons: the dialog closes with its own two.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    PanelDatos = new QWidget(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* g = new QGridLayout(PanelDatos);
    g->setVerticalSpacing(2);
    const QString prefijo = ben ? QStringLiteral("LabPtjBen") : QStringLiteral("LabPtjDto");
    // Rows come from this table alone: one added there gets its label, its two boxes and its tab
    // place without a change here.
    const auto filas = PtjR::Filas(Lista);
    QWidget* anterior = nullptr;
    for (int f = 0; f < int(filas.size()); ++f) {
        const QString clave = QLatin1String(filas[std::size_t(f)].Clave);
        g->addWidget(Diario_Etiqueta(PanelDatos, prefijo + clave, QString::fromUtf8(filas[std::size_t(f)].Titulo)), f,
                     0);
        for (int n = 1; n <= 2; ++n) {
            auto* e = new TMyDbEdit(PanelDatos);
            e->setObjectName(PtjR::Control(Lista, f, n));
            e->SetDataField(PtjR::Campo(Lista, f, n));
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(80);
            // Boxes are stored row by row, so row f owns positions 2f and 2f + 1: row 3 has boxes
            // 6 and 7. Form_OnShow and Motivo work back from the position to the row.
            Edits.push_back(e);
            // Column 2 is left for the "+", so the second box goes to column 3.
            g->addWidget(e, f, n == 1 ? 1 : 3);
            if (anterior)
                setTabOrder(anterior, e);
            anterior = e;
        }
        QLabel* mas = Diario_Etiqueta(PanelDatos, prefijo + clave + QStringLiteral("_M"), QStringLiteral("+"));
        EtiquetasMas.push_back(mas);
        g->addWidget(mas, f, 2);
    }
    // The empty fifth column takes the spare width, which keeps the boxes close to their labels
    // when the dialog grows.
    g->setColumnStretch(4, 1);
    Raiz()->addWidget(PanelDatos, 1);
}

// Plain defaults, which ptjEjecuta replaces before showing the form. Repeating them in Form_OnShow
// would wipe the dataset and options it has set.
void TDiarioPresupuestos_Edit_Porcentajes_Form::Form_OnCreate()
{
    FModificar = false;
    FFocusField.clear();
    FChanges = false;
    FSegundoVisible = true;
    FTabla = nullptr;
    FDatasource = nullptr;
    FValidar = false;
}

void TDiarioPresupuestos_Edit_Porcentajes_Form::Form_OnShow()
{
    const auto todos = [](int) { return true; };
    // This comes before the range loop, which reads FFields by the position of each box; Campos
    // must therefore list the columns in the same order as Edits.
    AbreCampos(PtjR::Campos(FLista), std::vector<QWidget*>(Edits.begin(), Edits.end()), true, todos, todos);
    // The range the check holds every box to is the boxes' (the columns
    // hold negatives too).
    for (std::size_t i = 0; i < Edits.size(); ++i)
        General::Control_SetRange(Edits[i], 0, PtjR::Maximo(FLista), std::max(0, FFields[i]->Decimals()));
    EnlazaCampos();

    setWindowTitle(PtjR::Titulo(FLista));
    // Both boxes of a row share its hint: positions 6 and 7 both give row 3.
    for (int f = 0; f < int(Edits.size()); ++f)
        Diario_Hint(Edits[std::size_t(f)], PtjR::Hint(FLista, f / 2));
    // The "+" goes together with the second box, so a row never shows a sign with nothing after
    // it. For row 3 the box hidden is number 7.
    for (std::size_t f = 0; f < EtiquetasMas.size(); ++f) {
        EtiquetasMas[f]->setVisible(FSegundoVisible);
        Edits[2 * f + 1]->setVisible(FSegundoVisible);
    }
    ColocaCampos();
}

bool TDiarioPresupuestos_Edit_Porcentajes_Form::Valido(int, double Valor) const
{
    // One range holds for the whole list, so the position of the box does not matter.
    return PtjR::EnRango(FLista, Valor);
}

QString TDiarioPresupuestos_Edit_Porcentajes_Form::Motivo(int I) const
{
    // A box is named by its row, and the second one of a row by "2".
    const QString fila = QString::fromUtf8(PtjR::Filas(FLista)[std::size_t(I / 2)].Titulo);
    return General::Motivo_FueraDeRango(I % 2 ? fila + QStringLiteral(" 2") : fila, 0, PtjR::Maximo(FLista), 2);
}

namespace {

bool ptjEjecuta(PtjR::TLista Lista, db::TDataSet* Tabla, db::TDataSource* Fuente, bool Modificar, const QString& Foco,
             bool SegundoVisible)
{
    auto form = Form_Create<TDiarioPresupuestos_Edit_Porcentajes_Form>(Lista, Dlg_Owner());
    form->FModificar = Modificar;
    form->FFocusField = Foco;
    form->FChanges = false;
    form->FTabla = Tabla;
    form->FDatasource = Fuente;
    form->FSegundoVisible = SegundoVisible;
    // OK alone is not enough: without a change the answer is False, and AbrirValores then leaves
    // its map untouched.
    return form->ShowModal() == mrOk && form->FChanges;
}

int ptjEntero(db::TDataSet* t, const char* campo)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(campo) + u'?', 0);
}

// PTJBENUNI2 and the 19 second profit percentages of a record.
std::vector<double> ptjSegundosBeneficio(const std::function<double(const QString&)>& valor)
{
    // The reader passed in hides where the figures live, a dataset for Abrir or a map for
    // AbrirValores, so both feed the same visibility rule.
    std::vector<double> r{valor(QStringLiteral("PTJBENUNI2"))};
    for (int f = 0; f < int(PtjR::Filas(PtjR::plBeneficio).size()); ++f)
        r.push_back(valor(PtjR::Campo(PtjR::plBeneficio, f, 2)));
    return r;
}

} // namespace

namespace DiarioPresupuestos_Edit_BeneficioPorcentajes {

bool Abrir(TDatosDiarioCabOConfiguracion DiarioCOC, bool Modificar, const QString& FocusField)
{
    if (DiarioCOC != ddcoc_Presupuestos && DiarioCOC != ddcoc_Pedidos && DiarioCOC != ddcoc_Albaranes &&
        DiarioCOC != ddcoc_Configuracion)
        return false;
    return Dlg_Run([&] {
        db::TDataSet* tabla = nullptr;
        db::TDataSource* fuente = nullptr;
        if (DiarioCOC == ddcoc_Configuracion) {
            tabla = &Data->Configur;
            fuente = &Data->ConfigurDS;
        } else {
            // The casts need the journal values of both enums to carry the same numbers; the
            // configuration has no journal and is handled apart.
            tabla = Global::Diario_TablaCabecera(TDatosDiario(int(DiarioCOC)));
            fuente = Global::Diario_DataSourceCabecera(TDatosDiario(int(DiarioCOC)));
        }
        // The record is checked first because the codes read next belong to it.
        Diario_AbortSiNoEnRegistro(tabla);
        if (!PtjR::Beneficio_Abre(DiarioCOC, ptjEntero(tabla, "PTJBENQUE")))
            General::AbortSilent();
        // When the configuration itself is open, the setting comes from its record; for a document
        // it comes from the program's loaded configuration.
        const int detalle = DiarioCOC == ddcoc_Configuracion ? ptjEntero(tabla, "PTJBENDETA")
                                                             : int(Global::Configuracion_Programa.PtjBenDeta);
        const bool segundo = PtjR::SegundoPorcentajeVisible(
            detalle, ptjSegundosBeneficio([tabla](const QString& c) {
                return GeneralTable::TablaCampo_GetAsFloat(tabla, c + u'?', 0);
            }));
        return ptjEjecuta(PtjR::plBeneficio, tabla, fuente, Modificar, FocusField, segundo);
    });
}

bool AbrirValores(QMap<QString, QVariant>& Valores, bool Modificar, const QString& FocusField)
{
    return Dlg_Run([&] {
        // The map holds the configuration's columns by name, so it is judged by the
        // configuration's rule.
        if (!PtjR::Beneficio_Abre(ddcoc_Configuracion, Valores.value(QStringLiteral("PTJBENQUE")).toInt()))
            General::AbortSilent();
        const QStringList campos = PtjR::Campos(PtjR::plBeneficio);
        // A one-record copy of the values, shown as the configuration's
        // columns are.
        db::TClientDataSet copia(QStringLiteral("PtjBeneficio"));
        for (const QString& c : campos)
            copia.FieldDefs().Add(c, db::ftFloat);
        copia.CreateDataSet();
        for (const QString& c : campos) {
            db::TField* f = copia.FieldByName(c);
            f->SetNumericFormat(6, 2);
            // Only the display text is replaced; while a box asks for text to edit, the field's
            // own text stands.
            f->SetOnGetText([](db::TField* f, QString& texto, bool display) {
                if (display)
                    texto = General::Float_ToStrFixedBlank(0, 2, f->AsFloat());
            });
        }
        copia.Append();
        for (const QString& c : campos)
            copia.FieldByName(c)->SetAsFloat(Valores.value(c).toDouble());
        // The record is posted and then reopened, so the form works on an existing record in edit
        // state, not on one still being added.
        copia.Post();
        copia.Edit();
        // Declared after the dataset it points to, so it is destroyed first. Both outlive the
        // form, which ends inside ptjEjecuta.
        db::TDataSource fuente(&copia, QStringLiteral("PtjBeneficioDS"));
        const bool segundo = PtjR::SegundoPorcentajeVisible(
            Valores.value(QStringLiteral("PTJBENDETA")).toInt(),
            ptjSegundosBeneficio([&Valores](const QString& c) { return Valores.value(c).toDouble(); }));
        if (!ptjEjecuta(PtjR::plBeneficio, &copia, &fuente, Modificar, FocusField, segundo))
            return false;
        // Only the columns of the grid go back; other keys, PTJBENQUE among them, keep their
        // values. A column missing from the map was shown as 0 and is now added.
        for (const QString& c : campos)
            Valores.insert(c, copia.FieldByName(c)->AsFloat());
        return true;
    });
}

} // namespace DiarioPresupuestos_Edit_BeneficioPorcentajes

namespace DiarioPresupuestos_Edit_DescuentoPorcentajes {

bool Abrir(TDatosDiarioCabLinOCliente DiarioCLOC, bool Modificar, const QString& FocusField)
{
    // The test relies on the enum's order, with the estimate header first and customers last; a
    // value placed outside those two is refused.
    if (DiarioCLOC < ddcloc_Presupuestos_Cab || DiarioCLOC > ddcloc_Clientes)
        return false;
    return Dlg_Run([&] {
        db::TDataSet* tabla = nullptr;
        db::TDataSource* fuente = nullptr;
        // A header has no line code, so queLin stays 0 for it.
        int queCab = 0, queLin = 0;
        const TDatosDiario diario = PtjR::Descuento_Diario(DiarioCLOC);
        if (DiarioCLOC == ddcloc_Clientes) {
            tabla = &Data->Clientes;
            fuente = &Data->ClientesDS;
            // A customer record carries both the header code and the line code itself.
            queCab = ptjEntero(tabla, "PTJDTOQUEC");
            queLin = ptjEntero(tabla, "PTJDTOQUEL");
        } else if (PtjR::Descuento_EsLinea(DiarioCLOC)) {
            tabla = Global::Diario_TablaLineas(diario);
            fuente = Global::Diario_DataSourceLineas(diario);
            // A line depends on two records: the header code is read from its document and the
            // line code from the line, and Descuento_Abre weighs them together.
            queCab = ptjEntero(Global::Diario_TablaCabecera(diario), "PTJDTOQUEC");
            queLin = ptjEntero(tabla, "PTJDTOQUEL");
        } else {
            tabla = Global::Diario_TablaCabecera(diario);
            fuente = Global::Diario_DataSourceCabecera(diario);
            queCab = ptjEntero(tabla, "PTJDTOQUEC");
        }
        Diario_AbortSiNoEnRegistro(tabla);
        if (!PtjR::Descuento_Abre(DiarioCLOC, queCab, queLin))
            General::AbortSilent();
        // The second boxes are always visible for discounts; only the profit list can hide them.
        return ptjEjecuta(PtjR::plDescuento, tabla, fuente, Modificar, FocusField, true);
    });
}

} // namespace DiarioPresupuestos_Edit_DescuentoPorcentajes

} // namespace talvex
