/*
 * Copies finishes between a journal document and a TEstructuraAcabadosDef, and reruns the
 * calculation of the whole document with new ones. Field names and structure members are paired by
 * one shared index, 0 to 7, through kCamposAcabados and par. CambiarAcabados edits and loads the
 * header, lends its optimisation and offers to CalcularDocumento, then saves and posts it inside
 * one undo scope. When that fails, the scope is already undone before the header is written again
 * on its own. Both entry points need the header table on a valid record.
 */
#include "documents/Documento_CambiarAcabados.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Global_Configuracion.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/ApolloTable.h"
#include "store/Global_Carpetas.h"

namespace talvex::DiarioPresupuestos {

using namespace Datos;

// The row order must match the cases of par: row 4, for example, ties ACABACC and SUBACAACC to
// AcabadoAcc and SubacabadoAcc. A row moved here alone would load finishes into another kind's
// members.
const std::array<TCampoAcabado, 8> kCamposAcabados{{
    {"ACABPER", "SUBACAPER"},
    {"ACABPERI", "SUBACAPERI"},
    {"ACABPERE", "SUBACAPERE"},
    {"ACABPERM", "SUBACAPERM"},
    {"ACABACC", "SUBACAACC"},
    {"ACABPAN", "SUBACAPAN"},
    {"ACABBAR", "SUBACABAR"},
    {"ACABLIB", "SUBACALIB"},
}};

namespace {

// One template serves the const and the non-const accessors: with a const A, auto& becomes a const
// QString&.
template <class A>
auto& par(A& a, int i, bool sub)
{
    switch (i) {
    case 0: return sub ? a.SubacabadoPer : a.AcabadoPer;
    case 1: return sub ? a.SubacabadoPerI : a.AcabadoPerI;
    case 2: return sub ? a.SubacabadoPerE : a.AcabadoPerE;
    case 3: return sub ? a.SubacabadoPerM : a.AcabadoPerM;
    case 4: return sub ? a.SubacabadoAcc : a.AcabadoAcc;
    case 5: return sub ? a.SubacabadoPan : a.AcabadoPan;
    case 6: return sub ? a.SubacabadoBar : a.AcabadoBar;
    // An index outside 0..7 is not rejected; it lands on the Lib pair like 7.
    default: return sub ? a.SubacabadoLib : a.AcabadoLib;
    }
}

// The same three journals CalcularDocumento accepts. It returns silently for others, whereas the
// functions here abort, so a wrong journal is never taken for a finished change.
bool cambiable(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes;
}

} // namespace

QString& Acabado(TEstructuraAcabadosDef& A, int I) { return par(A, I, false); }
QString& Subacabado(TEstructuraAcabadosDef& A, int I) { return par(A, I, true); }
const QString& Acabado(const TEstructuraAcabadosDef& A, int I) { return par(A, I, false); }
const QString& Subacabado(const TEstructuraAcabadosDef& A, int I) { return par(A, I, true); }

TEstructuraAcabadosDef Acabados_PrimeraLinea(TDatosDiario Diario)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    db::TApolloTable* lin = Global::Diario_TablaLineasAux(Diario);
    General::AbortIf(!cambiable(Diario) || !cab || !lin);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    const QString clave = Global::Diario_ClaveCabecera(
        GeneralTable::TablaCampo_GetAsString(cab, QStringLiteral("NUMERO"), QString()),
        GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0), Diario);
    GeneralTable::TTablesSaved posicion;
    // The search below changes index and position of the line twin; saving them first covers the
    // early return too.
    posicion.Add(lin, GeneralTable::tso_ClearFilter | GeneralTable::tso_RestoreIndexAndFilter |
                          GeneralTable::tso_RestorePosition);
    lin->Refresh();
    TEstructuraAcabadosDef a;
    if (!GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
        return a;
    for (int i = 0; i < int(kCamposAcabados.size()); ++i) {
        Acabado(a, i) = GeneralTable::TablaCampo_GetAsString(
            lin, QLatin1String(kCamposAcabados[size_t(i)].Acabado) + u'?', QString()).trimmed();
        Subacabado(a, i) = GeneralTable::TablaCampo_GetAsString(
            lin, QLatin1String(kCamposAcabados[size_t(i)].Subacabado) + u'?', QString()).trimmed();
    }
    return a;
}

void CambiarAcabados(TDatosDiario Diario, const TEstructuraAcabadosDef& Acabados)
{
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    GeneralApollo::TApolloTable2* lin = Global::Diario_TablaLineas(Diario);
    General::AbortIf(!cambiable(Diario) || !cab || !lin);
    GeneralTable::Tabla_AbortSiNoEnRegistroValido(cab);
    const auto cancela = [&] {
        // Tables already in browse state are skipped, so this can run after a Post as well as
        // after a failure at any step.
        for (db::TDataSet* t : {static_cast<db::TDataSet*>(cab), static_cast<db::TDataSet*>(lin)})
            if (t->State() != db::dsBrowse)
                t->Cancel();
    };
    // CalcularDocumento expects the header already in edit state, and its caller to post it.
    Global::Diario_EditReintentando(cab);
    TDatos_DiarioCabecera h;
    try {
        h.Load(cab, Diario, true, false);
    } catch (...) {
        // Nothing has been calculated yet, so dropping the edit is enough and the stored header
        // stays as it is.
        cancela();
        throw;
    }
    DiarioPresupuestos_Edit_Calcular::TCalcularOpciones opciones;
    opciones.OptimizarLineasSeparadas = Global::Configuracion_Programa.DptOptSep;
    opciones.PtjBarraExcesiva = Global::Configuracion_Programa.DptOptExc;
    opciones.PtjAvisoExcesivo = Global::Configuracion_Programa.DptOptExTo;
    try {
        // The lines and the header all or nothing, as the copy and the conversion.
        GeneralTable::TUndoScope cambios;
        // Recalcular must be true here: with False the lines would keep the costs stored for their
        // old finishes.
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(Diario, h.ProveedCon(), h.OptimizCor(), h.Ofertas(), true,
                                                            Acabados, true, opciones);
        // Reached only when the calculation did not throw.
        h.FOkCalc = true;
        h.SaveParcial(cab, Diario, false, false, true, true);
        cab->Post();
        // The commit comes after the header's Post, so that lines and header stand or fall
        // together.
        cambios.Commit();
    } catch (...) {
        // Every line as it was; the header keeps its stored totals, not
        // calculated, with nothing of a run that did not end.
        try {
            // Unwinding has destroyed cambios before this handler runs, so the header written from
            // here on lies outside the undone scope. The pending edit is cancelled first to drop
            // what the failed run left in the record.
            if (cab->State() != db::dsBrowse)
                cab->Cancel();
            Global::Diario_EditReintentando(cab);
            h.ClearParcial(false, false, true, true);
            h.SaveParcial(cab, Diario, false, false, true, true);
            cab->Post();
        } catch (...) {
        }
        cancela();
        // Rethrows the failure of the calculation; one raised while rewriting the header was
        // swallowed above and does not replace it.
        throw;
    }
    cancela();
}

} // namespace talvex::DiarioPresupuestos
