/*
 * Asks for a text and moves the header table to a quote, order or delivery note that contains it.
 * Abrir drives the run: it shows the form, copies its parameters on OK and hands them to Busca,
 * which walks the auxiliary table and tests each chosen field with Coincide. The header table is
 * moved only at the end, by record number, so a cancelled or fruitless search leaves it where it
 * was. Parametros holds the state kept between runs: the form loads it in Form_OnShow and stores
 * it in Form_OnHide.
 */
#include "journal/dialogs/DiarioPresupuestos_Buscar.h"

#include "controls/dialogs/DlgBase.h"
#include "controls/dialogs/DlgWorking.h"
#include "controls/General_Controls.h"
#include "controls/dialogs/General_Dialogs.h"
#include "controls/inputs/MyButton.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "journal/Diario_Formas.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Permisos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVarLengthArray>

namespace talvex {

using namespace Datos;

namespace {

// Guards both Abrir and the caption lookup in Form_OnShow, which has three captions only: a kind
// added here needs a caption there too.
bool esBuscable(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes;
}

} // namespace

TDiarioPresupuestos_Buscar_Form::TDiarioPresupuestos_Buscar_Form(TDatosDiario Diario, QWidget* parent)
    : TForm(parent), FDiario(Diario)
{
    setObjectName(QStringLiteral("DiarioPresupuestos_Buscar_Form"));
    setWindowTitle(QStringLiteral("Buscar"));
    auto* layout = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    rejilla->setContentsMargins(16, 16, 16, 8);
    rejilla->setHorizontalSpacing(12);
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabEn"), QStringLiteral("Buscar en")), 0, 0,
                       Qt::AlignTop);
    auto* en = new QVBoxLayout;
    EdEn0 = new QRadioButton(QStringLiteral("Observaciones"), this);
    EdEn0->setObjectName(QStringLiteral("EdEn0"));
    EdEn1 = new QRadioButton(QStringLiteral("Observaciones y notas"), this);
    EdEn1->setObjectName(QStringLiteral("EdEn1"));
    // The ids, and the order {EdEn0, EdEn1} used by the other methods, both follow the values of
    // En: 0 and 1.
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(EdEn0, 0);
    grupo->addButton(EdEn1, 1);
    en->addWidget(EdEn0);
    en->addWidget(EdEn1);
    rejilla->addLayout(en, 0, 1);
    rejilla->addWidget(Diario_Etiqueta(this, QStringLiteral("LabBuscar"), QStringLiteral("Buscar")), 1, 0);
    EdBuscar = new QLineEdit(this);
    EdBuscar->setObjectName(QStringLiteral("EdBuscar"));
    EdBuscar->setMaxLength(80);
    EdBuscar->setMinimumWidth(360);
    rejilla->addWidget(EdBuscar, 1, 1);
    EdContinuar = new QCheckBox(QStringLiteral("Continuar"), this);
    EdContinuar->setObjectName(QStringLiteral("EdContinuar"));
    rejilla->addWidget(EdContinuar, 2, 1);
    layout->addLayout(rejilla);
    layout->addStretch(1);
    const TDiarioBarra b = Diario_BarraBotones(this, layout, true);
    Button_Save = b.Save;
    Button_Exit = b.Exit;
    // textEdited fires for the user's typing but not for setText, so loading the kept text in
    // Form_OnShow does not clear the Continuar box.
    connect(EdBuscar, &QLineEdit::textEdited, this, [this] { Guard::run([this] { EdBuscar_OnChange(); }); });
}

void TDiarioPresupuestos_Buscar_Form::Form_OnShow()
{
    FTablaCab = Global::Diario_TablaCabecera(FDiario);
    FTablaCab_Aux = Global::Diario_TablaCabeceraAux(FDiario);
    // Indexed by FDiario - 1, so the searchable kinds must be numbered 1 to 3 in this order. For
    // another kind the title stays the plain one set by the constructor.
    const char* const kCaptions[] = {"Buscar presupuesto", "Buscar pedido", "Buscar albarán"};
    if (esBuscable(FDiario))
        setWindowTitle(QString::fromUtf8(kCaptions[FDiario - 1]));
    Diario_Hint(EdBuscar, QStringLiteral("Escriba las palabras a buscar"));
    Diario_Hint(EdContinuar, QStringLiteral("Indique quiere continuar una busqueda desde donde está ahora"));
    // The form edits a copy; the kept search changes only in Form_OnHide, after OK.
    FParametros = DiarioPresupuestos_Buscar::Parametros();
    General::ControlesDeValor_ItemIndex({EdEn0, EdEn1}, FParametros.En);
    EdBuscar->setText(FParametros.Buscar);
    EdContinuar->setChecked(FParametros.Continuar);
    EdBuscar->setFocus();
}

void TDiarioPresupuestos_Buscar_Form::EdBuscar_OnChange()
{
    // A new text starts from the top.
    EdContinuar->setChecked(false);
}

// Cancelling skips the checks, so the form can be left with an empty text. On OK, a choice of
// fields and a text are required, and the result of Guard::run decides whether the form closes.
bool TDiarioPresupuestos_Buscar_Form::Form_OnCloseQuery(int modalResult)
{
    if (modalResult != mrOk)
        return true;
    return Guard::run([this] {
        General::ControlesAbortSiNo_ItemIndex({EdEn0, EdEn1});
        General::ControlAbortSiNo_String(EdBuscar);
    });
}

void TDiarioPresupuestos_Buscar_Form::Form_OnHide()
{
    if (ModalResult() != mrOk)
        return;
    General::ControlesAValor_ItemIndex({EdEn0, EdEn1}, FParametros.En, 0);
    FParametros.Buscar = EdBuscar->text();
    FParametros.Continuar = EdContinuar->isChecked();
    // The kept search and FParametros differ from here on. With the box unticked,
    // FParametros.Continuar is false and Abrir searches from the first record, while the kept copy
    // says true and the box comes up ticked next time.
    TDiarioPresupuestos_Buscar_Parametros& global = DiarioPresupuestos_Buscar::Parametros();
    global = FParametros;
    // The next search goes on from the document found.
    global.Continuar = true;
}

namespace DiarioPresupuestos_Buscar {

TDiarioPresupuestos_Buscar_Parametros& Parametros()
{
    static TDiarioPresupuestos_Buscar_Parametros p;
    return p;
}

// Normalises the field into a buffer, then compares at each possible start. The field "año 5"
// becomes "A?O 5", so the sought "A?O" is found at position 0; "aéo" would match it as well, since
// both accented letters turn into "?".
bool Coincide(const QString& BuscadoNormalizado, const QString& Campo)
{
    // Str_ToAscii of the field, character by character, without building it
    // (the walk reads every document).  A character outside 7-bit ASCII,
    // a surrogate pair counting as one, is "?", as the routine maps it.
    const qsizetype m = BuscadoNormalizado.size();
    // An empty sought text matches a field that has something in it. Past this test both lengths
    // are at least 1.
    if (Campo.isEmpty() || m == 0)
        return !Campo.isEmpty();
    const QChar* b = BuscadoNormalizado.constData();
    QVarLengthArray<char16_t, 256> texto;
    texto.reserve(Campo.size());
    for (qsizetype i = 0; i < Campo.size(); ++i) {
        char16_t c = Campo[i].unicode();
        if (c > 0x7F) {
            // Skips the low half, so that the pair gives a single "?". A surrogate without its
            // partner also gives one.
            if (QChar::isHighSurrogate(c) && i + 1 < Campo.size() && Campo[i + 1].isLowSurrogate())
                ++i;
            c = u'?';
        } else if (c >= u'a' && c <= u'z') {
            c = char16_t(c - u'a' + u'A');
        }
        texto.push_back(c);
    }
    const qsizetype n = texto.size();
    // The last start is n - m: with n = 5 and m = 3 the starts are 0, 1 and 2. A sought text
    // longer than the field gives no start at all, hence false.
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && texto[i + j] == b[j].unicode())
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

int Busca(db::TApolloTable* Tabla, const TDiarioPresupuestos_Buscar_Parametros& P, int Desde,
          const std::function<void()>& Procesa)
{
    // Normalised once here, because Coincide expects it ready and normalises only the field.
    const QString buscado = General::Str_ToAscii(P.Buscar);
    // The fields looked up once, not by name at every record; the notes are
    // rich text, searched in their plain text (never in the RTF's words).
    struct TCampo {
        db::TField* Campo;
        bool Rtf;
    };
    std::vector<TCampo> campos;
    // The first letter of the name decides twice: "O" fields are searched in both modes, "N"
    // fields only when En is 1 and then as rich text. A field the table does not have is left out.
    for (const char* nombre : {"OBSERVAC", "OBSERVAIMP", "NOTAS", "NOTASIMP"})
        if (P.En == 1 || nombre[0] == 'O')
            if (db::TField* f = Tabla->FindField(QLatin1String(nombre)))
                campos.push_back({f, nombre[0] == 'N'});
    QString texto;
    // The record Desde is itself skipped, otherwise a repeated search would find the same document
    // again. Without a valid Desde the walk starts at the top, even when continuing.
    if (P.Continuar && Desde > 0) {
        Tabla->Go(Desde);
        Tabla->Next();
    } else {
        Tabla->First();
    }
    QElapsedTimer reloj;
    reloj.start();
    for (; !Tabla->Eof(); Tabla->Next()) {
        // At most one call per 100 ms, checked between records; an empty Procesa is allowed.
        if (Procesa && reloj.elapsed() >= 100) {
            Procesa();
            reloj.restart();
        }
        for (const TCampo& c : campos) {
            texto = c.Campo->AsString();
            if (c.Rtf && !texto.isEmpty())
                Global::RtfATexto(texto, texto);
            // Returns with Tabla still on the matching record; the first field that matches is
            // enough.
            if (Coincide(buscado, texto))
                return Tabla->RecNo();
        }
    }
    return 0;
}

bool Abrir(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    db::TApolloTable* aux = Global::Diario_TablaCabeceraAux(Diario);
    if (!esBuscable(Diario) || !cab || !aux || !cab->Active() || cab->State() != db::dsBrowse)
        return false;
    return Dlg_Run([&] {
        GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
        Global::CompruebaPermiso(DiarioPresupuestos_Reglas::Constantes(Diario)->PermisoAbrir, false);
        // Declared outside the block because the form is destroyed at its end, before the search
        // starts.
        TDiarioPresupuestos_Buscar_Parametros parametros;
        {
            auto form = Form_Create<TDiarioPresupuestos_Buscar_Form>(Diario, Dlg_Owner());
            Diario_Coloca(form.get());
            if (form->ShowModal() != mrOk)
                return false;
            parametros = form->FParametros;
        }
        int encontrado = 0;
        {
            // This block closes the working window and restores the auxiliary table before a
            // message appears or the header moves. The table's state is saved first, since the
            // lines after it change its index, scope and position.
            TDlgWorking ventana(QStringLiteral("Buscando"), false);
            // The twin walks the browser's order and range; it is put back after.
            GeneralTable::TTablesSaved guardadas;
            guardadas.Add(aux, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
            aux->Refresh();
            aux->SetIndexName(cab->IndexName());
            // The scope is set after the index and only when a bound differs from the header's.
            if (aux->GetScope(0) != cab->GetScope(0) || aux->GetScope(1) != cab->GetScope(1))
                aux->SetScope(cab->GetScope(0), cab->GetScope(1));
            encontrado = Busca(aux, parametros, cab->RecNo(), [] { QApplication::processEvents(); });
        }
        if (!encontrado) {
            General::Msg_Info(QStringLiteral("No encontrado"));
            return false;
        }
        // The number was read from the auxiliary table, so this needs both tables to number their
        // records alike.
        cab->Go(encontrado);
        return true;
    });
}

} // namespace DiarioPresupuestos_Buscar

} // namespace talvex
