/*
 * Answers what the document editor may do and show for a journal and mode: which permission opens
 * it, what its titles, hints and warnings say, and which controls are visible or writable. The
 * words come from tables indexed by journal minus one and reached after a range check, so an
 * unknown journal contributes no word. PermiteEntrar combines the permission lookups, while
 * Visible and Escribible judge a control by its name from a TEstadoVista, independently of each
 * other. No function changes any state, so the answers can be asked for again after a field
 * changes.
 */
#include "journal/editor/DiarioPresupuestos_Edit_Reglas.h"

#include "journal/browser/DiarioPresupuestos_Reglas.h"

namespace talvex::DiarioPresupuestos_Edit_Reglas {

using namespace Datos;
using General::TRecordEditMode;

namespace {

// The words of one journal, held as UTF-8 because of their accents; that is why the readers
// convert them with fromUtf8.
struct TTextos {
    // Capitalised, for the label of the number.
    const char* Etiqueta;
    // Lower case, for use inside titles, hints and messages.
    const char* Palabra;
    const char* DelDocumento;   // the word with its article after "de"
    const char* Servido;        // empty for invoices
};

// The rows follow the journal numbers 1 to 4, so journal 3 reads row 2, the delivery note.
// Reordering them would give journals each other's words.
const TTextos kTextos[4] = {
    {"Presupuesto", "presupuesto", "del presupuesto", "No debería modificar un presupuesto que se ha pedido ya."},
    {"Pedido", "pedido", "del pedido", "No debería modificar un pedido que se ha servido ya."},
    {"Albarán", "albarán", "del albarán", "No debería modificar un albarán que se ha facturado ya"},
    {"Factura", "factura", "de la factura", ""},
};

// The range check must come before the index, which would otherwise leave the array. Null means a
// journal without texts, and callers have to test for it.
const TTextos* textos(TDatosDiario d)
{
    return d >= dd_Presupuestos && d <= dd_Facturas ? &kTextos[d - 1] : nullptr;
}

} // namespace

// Gives the permission number for opening a document in a mode, or 0 when that is not possible.
// Adding an invoice yields 0 although the journal has constants, so PermiteEntrar refuses it
// without asking for a permission.
int PermisoModo(TDatosDiario Diario, TRecordEditMode Modo)
{
    const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
    if (!k)
        return 0;
    switch (Modo) {
    case General::rem_Add: return Diario == dd_Facturas ? 0 : k->PermisoAnyadir;
    case General::rem_Edit: return k->PermisoModificar;
    case General::rem_Show: return k->PermisoMostrar;
    }
    return 0;
}

// An extra demand on top of PermisoModo, which PermiteEntrar makes when a document marked Ajeno is
// edited.
int PermisoAjeno(TDatosDiario Diario)
{
    const DiarioPresupuestos_Reglas::TConstantes* k = DiarioPresupuestos_Reglas::Constantes(Diario);
    return k ? k->PermisoAjeno : 0;
}

// Permiso receives a permission number and must hold a callable, since calling an empty
// std::function throws.
bool PermiteEntrar(TDatosDiario Diario, TRecordEditMode Modo, bool Ajeno, const std::function<bool(int)>& Permiso)
{
    const int p = PermisoModo(Diario, Modo);
    // Zero is tested first so that it does not reach Permiso as if it were a real permission.
    if (p == 0 || !Permiso(p))
        return false;
    // The second permission is asked for just when editing a document marked Ajeno; showing and
    // adding are settled by the first. A user who holds the edit permission but not this one can
    // edit the other documents and is refused here.
    return Modo != General::rem_Edit || !Ajeno || Permiso(PermisoAjeno(Diario));
}

// Gives two confirmations, the second more insistent, or an empty list when there is nothing to
// ask. Invoices are left out because their Servido text is empty and the questions would lack
// their first sentence.
QStringList PreguntasServido(TDatosDiario Diario, TDatosDocumentoEstado Estado)
{
    const TTextos* t = textos(Diario);
    if (!t || Diario == dd_Facturas || Estado != dedServido)
        return {};
    const QString frase = QString::fromUtf8(t->Servido);
    return {frase + QStringLiteral("\n¿ Está seguro de hacerlo ?"),
            frase + QStringLiteral("\n¿ Está realmente seguro de hacerlo ?")};
}

QString Titulo(TDatosDiario Diario, TRecordEditMode Modo)
{
    const TTextos* t = textos(Diario);
    // A mode other than add and edit reads as showing. The verbs end in a blank because the word
    // follows directly.
    const char* modo = Modo == General::rem_Add ? "Añadiendo " : Modo == General::rem_Edit ? "Modificando " : "Mostrando ";
    return QString::fromUtf8(modo) + (t ? QString::fromUtf8(t->Palabra) : QString());
}

QString EtiquetaNumero(TDatosDiario Diario)
{
    const TTextos* t = textos(Diario);
    return t ? QString::fromUtf8(t->Etiqueta) : QString();
}

QString Palabra(TDatosDiario Diario)
{
    const TTextos* t = textos(Diario);
    return t ? QString::fromUtf8(t->Palabra) : QString();
}

// The article changes with the gender, "del pedido" but "de la factura", so the phrase is stored
// whole instead of being built from Palabra.
QString DelDocumento(TDatosDiario Diario)
{
    const TTextos* t = textos(Diario);
    return t ? QString::fromUtf8(t->DelDocumento) : QString();
}

QString HintNumero(TDatosDiario Diario)
{
    return QStringLiteral("Es el número de ") + Palabra(Diario) + QStringLiteral(" (en el formato \"aaaa/nnnnn\")");
}

THintsCadena HintsCadena(TDatosDiario Diario)
{
    // The columns are the sources of the document, the documents it figures in, and the same two
    // for the selected line. "*" fills the ends of the chain: quotations have no source and
    // invoices figure in nothing further.
    static const char* const kHints[4][4] = {
        {"*", "Muestra los pedidos en los que figura", "*", "Muestra los pedidos en que figura la linea seleccionada"},
        {"Muestra los presupuestos de los que viene", "Muestra los albaranes en los que figura",
         "Muestra el presupuesto del que viene la linea seleccionada",
         "Muestra los albaranes en que figura la linea seleccionada"},
        {"Muestra los pedidos de los que viene", "Muestra las facturas en los que figura",
         "Muestra el pedido del que viene la linea seleccionada",
         "Muestra las facturas en que figura la linea seleccionada"},
        {"Muestra los albaranes de los que viene", "*", "Muestra el albarán del que viene la linea seleccionada", "*"},
    };
    // kHints has the same four rows as kTextos, so textos serves as the range check for the index
    // below.
    if (!textos(Diario))
        return {};
    const char* const* h = kHints[Diario - 1];
    return {QString::fromUtf8(h[0]), QString::fromUtf8(h[1]), QString::fromUtf8(h[2]), QString::fromUtf8(h[3])};
}

QString MensajeDuplicado(TDatosDiario Diario)
{
    return QStringLiteral("Ya existe otro ") + Palabra(Diario) + QStringLiteral(" con esta numeración");
}

namespace {

// Field name first, control name second. The capitals of the control follow no rule, as FECHAPREV
// gives EdFechaprev but LUGARENT gives EdLugarEnt, so the pairs are written out.
const char* const kCampos[][2] = {
    {"NUMERO", "EdNumero"},         {"VERSION", "EdVersion"},       {"CLIENTE", "EdCliente"},
    {"FECHA", "EdFecha"},           {"FECHAPREV", "EdFechaprev"},   {"ABONO", "EdAbono"},
    {"USUARIO", "EdUsuario"},       {"OBSERVAC", "EdObservac"},     {"OBSERVAIMP", "EdObservaImp"},
    {"LUGARENT", "EdLugarEnt"},     {"PRIORIDAD", "EdPrioridad"},   {"ESTADO", "EdEstado"},
    {"MANOQUE", "EdManoQue"},       {"MANOQSEI", "EdManoQSeI"},     {"MANOQSEE", "EdManoQSeE"},
    {"MANOQREC", "EdManoQRec"},     {"MANOCOPE", "EdManoCOpe"},     {"MANOCELA", "EdManoCEla"},
    {"MANOCCOL", "EdManoCCol"},     {"MANOCSEI", "EdManoCSeI"},     {"MANOCSEE", "EdManoCSeE"},
    {"MANOCREC", "EdManoCRec"},     {"MANOCOTR", "EdManoCOtr"},     {"PTJBENQUE", "EdPtjBenQue"},
    {"PTJBENUNI1", "EdPtjBenUni1"}, {"PTJBENUNI2", "EdPtjBenUni2"}, {"PTJDTOQUEC", "EdPtjDtoQueC"},
    {"PTJDTOUNI1", "EdPtjDtoUni1"}, {"PTJDTOUNI2", "EdPtjDtoUni2"}, {"FORMAPAGO", "EdFormaPago"},
    {"TIPOIVA", "EdTipoIva"},       {"PTJIVA", "EdPtjIva"},         {"PTJREC", "EdPtjRec"},
    {"PTJRET", "EdPtjRet"},         {"TOTIMPCIVA", "EdTotImpCIva"}, {"NOTAS", "EdNotas"},
    {"NOTASIMP", "EdNotasimp"},
};

// The comparison is exact and case-sensitive. A misspelt name in a list raises no error: the
// control falls through to the default of Visible or Escribible.
bool es(const QString& c, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (c == QLatin1String(n))
            return true;
    return false;
}

// Holds six rate boxes together with their labels. Visible needs both, so that a label disappears
// with its box; Escribible narrows the list to the boxes.
bool tarifa(const QString& c)
{
    return es(c, {"LabManoCEla", "EdManoCEla", "LabManoCCol", "EdManoCCol", "LabManoCSeI", "EdManoCSeI", "LabManoCSeE",
                  "EdManoCSeE", "LabManoCRec", "EdManoCRec", "LabManoCOtr", "EdManoCOtr"});
}

} // namespace

// A field that is not in kCampos gives an empty text, which callers must take as having no
// control.
QString ControlDeCampo(const QString& Campo)
{
    for (const auto& p : kCampos)
        if (Campo == QLatin1String(p[0]))
            return QLatin1String(p[1]);
    return QString();
}

// The first group that holds the name decides. A name in no group is visible, so a new control
// that has to be hidden in some case needs a rule here.
bool Visible(const TEstadoVista& E, const QString& c)
{
    const int J = E.Diario;
    const bool j13 = J >= 1 && J <= 3;
    const bool C = E.VerCostes;
    if (c == QLatin1String("EdVersion"))
        return J == 1;
    if (es(c, {"LabFechaprev", "EdFechaprev", "EdPrioridad"}))
        return J == 1 || J == 2;
    if (c == QLatin1String("EdAbono"))
        return J == 3 || J == 4;
    if (c == QLatin1String("EdUsuario"))
        return E.VariosUsuarios;
    if (es(c, {"Button_Calc", "EdEstado", "PanelPrincipal_ManoObra", "LabDespunte", "PanDespunte", "Button_Despunte",
               "Button_ImprimirSinIva", "Button_Fijado"}))
        return j13;
    // The selector is hidden while it holds dmodEnCabecera and ManoDeta is not 2. A document with
    // another mode shows it regardless, so the departure stays in sight. The next three groups
    // follow the same pattern with dmocPorHora.
    if (es(c, {"LabManoQue", "EdManoQue"}))
        return j13 && (E.ManoDeta == 2 || E.ManoQue != Datos::dmodEnCabecera);
    if (es(c, {"LabManoQSeI", "EdManoQSeI"}))
        return j13 && (E.ManoDeta == 2 || E.ManoQSeI != Datos::dmocPorHora);
    if (es(c, {"LabManoQSeE", "EdManoQSeE"}))
        return j13 && (E.ManoDeta == 2 || E.ManoQSeE != Datos::dmocPorHora);
    if (es(c, {"LabManoQRec", "EdManoQRec"}))
        return j13 && (E.ManoDeta == 2 || E.ManoQRec != Datos::dmocPorHora);
    // These depend on the header mode itself, so they can be visible while the selector above is
    // hidden.
    if (es(c, {"LabManoCOpe", "EdManoCOpe", "PanManoCOpe"}))
        return j13 && E.ManoQue == Datos::dmodEnCabecera;
    // The rates also need VerCostes, unlike the EdManoCOpe group above.
    if (tarifa(c))
        return C && j13 && E.ManoQue == Datos::dmodEnCabecera;
    if (es(c, {"LabPtjBen", "EdPtjBenQue"}))
        return C && j13;
    if (c == QLatin1String("EdPtjBenUni1"))
        return C && j13 && E.PtjBenQue == Datos::dpbqUnico;
    // A second percentage that is not 0 is shown even without the detailed setting. With 10 and 5
    // the profit applied is 15, which the 10 alone would not explain.
    if (c == QLatin1String("EdPtjBenUni2"))
        return C && j13 && E.PtjBenQue == Datos::dpbqUnico && (E.PtjBenDeta == 2 || E.PtjBenUni2 != 0);
    if (c == QLatin1String("Button_PtjBeneficio"))
        return C && j13 && E.PtjBenQue == Datos::dpbqVarios;
    // Discounts depend on neither costs nor journal, so invoices show them too. The hidden modes
    // count as well: the percentage still has to be seen in the editor.
    if (es(c, {"EdPtjDtoUni1", "EdPtjDtoUni2"}))
        return E.PtjDtoQueC == Datos::dpdqcUnicoOculto || E.PtjDtoQueC == Datos::dpdqcUnicoVisible;
    if (c == QLatin1String("Button_PtjDescuento"))
        return E.PtjDtoQueC == Datos::dpdqcVariosOcultos || E.PtjDtoQueC == Datos::dpdqcVariosVisibles;
    if (es(c, {"PanelPrincipal_Costes", "LabTotBen", "EdTotBen", "LabTotBenC", "EdTotBenC"}))
        return C && j13;
    if (c == QLatin1String("PagOptimizacion"))
        return j13;
    // The supplier conditions are costs: shown only to who may see costs.
    if (c == QLatin1String("PagProveedores"))
        return C && j13;
    // Sources exist from journal 2 on and destinations, in the next group, up to journal 3: the
    // same ends that kHints marks with "*".
    if (es(c, {"LabVieneDe", "EdVieneDe1", "EdVieneDe2", "Lineas_LabelViene", "Lineas_PanelViene"}))
        return J >= 2 && J <= 4;
    if (es(c, {"LabFiguraEn", "EdFiguraEn1", "EdFiguraEn2", "Lineas_LabelFigura", "Lineas_PanelFigura"}))
        return j13;
    return true;
}

// The default is the opposite of Visible's: a name in no group is read-only, as EdUsuario and
// EdEstado are. Visibility is not consulted, so a control can be writable while hidden, as EdAbono
// is when adding in journal 1.
bool Escribible(const TEstadoVista& E, const QString& c)
{
    const bool noFac = E.Diario != Datos::dd_Facturas;
    const bool Ed = E.Modo != General::rem_Show;
    // Number and version can be typed just while adding and before ClaveGuardada is set, so the
    // key stays fixed once saved.
    if (es(c, {"EdNumero", "EdVersion"}))
        return noFac && E.Modo == General::rem_Add && !E.ClaveGuardada;
    // This group leaves out noFac, so these boxes stay writable on invoices too.
    if (es(c, {"EdFecha", "EdObservac", "EdObservaImp", "EdLugarEnt", "EdNotas", "EdNotasimp"}))
        return Ed;
    // The total can be typed just while Fijado is set.
    if (c == QLatin1String("EdTotImpCIva"))
        return noFac && Ed && E.Fijado;
    // tarifa accepts labels as well, so the prefix test keeps LabManoCEla out while EdManoCEla can
    // be edited.
    if (es(c, {"EdFechaprev", "EdAbono", "EdCliente", "EdPrioridad", "EdManoQue", "EdManoQSeI", "EdManoQSeE",
               "EdManoQRec", "EdManoCOpe", "EdPtjBenQue", "EdPtjBenUni1", "EdPtjBenUni2", "EdPtjDtoQueC",
               "EdPtjDtoUni1", "EdPtjDtoUni2", "EdFormaPago", "EdTipoIva", "Button_ImprimirSinIva", "Button_Fijado"}) ||
        (tarifa(c) && c.startsWith(QLatin1String("Ed"))))
        return noFac && Ed;
    return false;
}

} // namespace talvex::DiarioPresupuestos_Edit_Reglas
