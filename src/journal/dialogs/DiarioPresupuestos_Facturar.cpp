/*
 * Supports the passing of a document to the next journal: the texts of each conversion, the
 * reading and checking of what is typed, the index the list walks, and PasarActual, which converts
 * the current document whole. PasarActual checks rights, holds the document, rereads it, runs the
 * checks, asks its questions and only then converts. That order matters, since the answers must
 * refer to the document as it stands while held. The remaining functions keep no state of their
 * own.
 */
#include "journal/dialogs/DiarioPresupuestos_Facturar.h"

#include "controls/dialogs/General_Dialogs.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Documento_Puestos.h"
#include "documents/FacturarProceso.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/idioma/Global_Idioma.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "journal/browser/DiarioPresupuestos_Reglas.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TypedText.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"

#include <QDate>

#include <cmath>

namespace talvex::DiarioPresupuestos_Facturar {

using namespace Datos;
namespace R = DiarioPresupuestos_Reglas;

namespace {

// One row per source journal, in enum order, as Textos takes row Diario - 1. The fields follow
// TTextos by position, so a new text must be added at the same place in the three rows. The
// strings hold UTF-8 and need QString::fromUtf8.
const TTextos kTextos[] = {
    {"Creando pedido a partir de presupuestos", "Nuevo pedido", "Pedido",
     "Es el número de pedido que tendrá el nuevo documento", "Presupuesto",
     "Puede indicar un filtro por presupuesto de la manera \"Presupuesto1, Presupuesto2\", o de la manera "
     "\"PresupuestoDe..PresupuestoA\". Se puede incluir la versión separandola con \".\".",
     "Presupuestos", "Líneas del presupuesto",
     "Se va a generar el pedido aunque hay varios presupuestos con advertencias",
     "No se puede generar el pedido porque hay varios presupuestos con errores",
     "¿ Está seguro de pasar este presupuesto a pedido ?",
     "Hay lineas que ya figuran en otro pedido, ¿ Está seguro de pasar entero este presupuesto a pedido ?"},
    {"Creando albarán a partir de pedidos", "Nuevo albarán", "Albarán",
     "Es el número de albarán que tendrá el nuevo documento", "Pedido",
     "Puede indicar un filtro por pedido de la manera \"Pedido1, Pedido2\", o de la manera \"PedidoDe..PedidoA\".",
     "Pedidos", "Líneas del pedido", "Se va a generar el albarán aunque hay varios pedidos con advertencias",
     "No se puede generar el albarán porque hay varios pedidos con errores",
     "¿ Está seguro de pasar este pedido a albarán ?",
     "Hay lineas que ya figuran en otro albarán, ¿ Está seguro de pasar entero este pedido a albarán ?"},
    {"Creando factura a partir de albaranes", "Nueva factura", "Factura",
     "Es el número de factura que tendrá el nuevo documento", "Albarán",
     "Puede indicar un filtro por albarán de la manera \"Albarán1, Albarán2\", o de la manera "
     "\"AlbaránDe..AlbaránA\".",
     "Albaranes", "Líneas del albarán", "Se va a generar la factura aunque hay varios albaranes con advertencias",
     "No se puede generar la factura porque hay varios albaranes con errores",
     "¿ Está seguro de pasar este albarán a factura ?", ""},
};

// Guards both the index into kTextos and the step to Diario + 1: a journal outside these three has
// neither texts nor a next journal.
bool pasaAlSiguiente(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes;
}

} // namespace

const TTextos* Textos(TDatosDiario Diario)
{
    return pasaAlSiguiente(Diario) ? &kTextos[Diario - 1] : nullptr;
}

// Aborts for a journal that has no next one. The number is only looked up here, not reserved.
QString SiguienteNumero(TDatosDiario Diario)
{
    General::AbortIf(!pasaAlSiguiente(Diario));
    const std::optional<QString> n = Documento::NumeroNuevo(TDatosDiario(int(Diario) + 1), QString());
    if (!n)
        throw EMessageAbort(Documento::NumeroTextoAgotado());
    return *n;
}

// False means that nothing was converted: no usable record, or a question answered no. Missing
// rights, a vanished document and failed checks leave by exception instead.
bool PasarActual(TDatosDiario Diario)
{
    const TTextos* t = Textos(Diario);
    GeneralApollo::TApolloTable2* cab = Global::Diario_TablaCabecera(Diario);
    // The texts are tested here too, so Diario + 1 below is a real journal. A table being edited
    // is refused, as the record is reread later.
    if (!t || !cab || !cab->Active() || cab->State() != db::dsBrowse || !GeneralTable::Tabla_EnRegistroValido(cab))
        return false;
    // The rights are the routine's own, whatever the buttons show.
    const TDatosDiario siguiente = TDatosDiario(int(Diario) + 1);
    Global::CompruebaPermiso(R::Constantes(Diario)->PermisoModificar, false);
    Global::CompruebaPermiso(R::Constantes(siguiente)->PermisoAnyadir, false);
    // Number and version are taken once, before the hold, and identify the document from here on:
    // for the hold, the selection and the search of its lines.
    const QString numero = GeneralTable::TablaCampo_GetAsString(cab, QStringLiteral("NUMERO"), QString());
    const int version = GeneralTable::TablaCampo_GetAsInteger(cab, QStringLiteral("VERSION?"), 0);
    // The document held from here to the end of its conversion, as a
    // delete holds its own: another workstation's delete, edit or F7 of it
    // waits, and this one waits for theirs. The checks and questions, the
    // one on lines already passed on among them, are on the document as the
    // file holds it once held.
    Documento::DeshazInterrumpidos();
    // A local object, so it lasts through the questions and the conversion and ends on every
    // return or exception.
    Documento::TDocumentosRetenidos retenido(Diario);
    if (!retenido.Retiene(Global::Diario_ClaveCabecera(numero, version, Diario))) {
        // Deleted meanwhile: refused naming it, the browser moved on.
        Global::Diario_Relee(cab);
        throw EMessageAbort(Global::Texto(14, 204, int(Diario)));
    }
    Global::Diario_Relee(cab);
    // Checked after rereading, because it depends on the record itself and not just on the
    // journal.
    Global::CompruebaPermisoSiAjeno(R::Constantes(Diario)->PermisoAjeno, cab);

    TDatos_DiarioSeleccion seleccion(Diario);
    seleccion.CabeceraAdd(numero, version, true);
    // The checks of F8's OK, with its texts, before anything is asked.
    int nivel = 0;
    QString mensaje;
    FacturarProceso_Comprobar(seleccion, nivel, mensaje);
    // Level 2 or more refuses, 1 asks whether to go on, and 0 passes without a word.
    if (nivel >= 2)
        throw EMessageAbort(QString::fromUtf8(t->PrefijoError) + u'\n' + mensaje);
    if (nivel == 1 && !General::Msg_Confirm(QString::fromUtf8(t->PrefijoAviso) + u'\n' + mensaje + u'\n' +
                                            QStringLiteral("¿ Esta seguro de continuar ?")))
        return false;

    if (!General::Msg_Confirm(QString::fromUtf8(t->Pregunta)))
        return false;
    // Delivery notes have no text for this question, so their lines are not looked at.
    if (Diario != dd_Albaranes) {
        db::TApolloTable* lin = Global::Diario_TablaLineasAux(Diario);
        General::AbortIf(!lin);
        lin->Refresh();
        const QString clave = Global::Diario_ClaveCabecera(numero, version, Diario);
        bool servidas = false;
        // Goes to the first line of the document and walks while the key stays the same, stopping
        // once a line has CANTIDADSE above 0: with 0, 0, 3, 0 the fourth is not examined. A
        // document without lines asks nothing.
        if (GeneralApollo::Apollo_Busca(lin, QStringLiteral("NUM"), clave))
            for (; !servidas && !GeneralApollo::Apollo_ClaveEofODistinta(lin, clave); lin->Next())
                servidas = GeneralTable::TablaCampo_GetAsFloat(lin, QStringLiteral("CANTIDADSE"), 0) > 0;
        if (servidas && !General::Msg_Confirm(QString::fromUtf8(t->PreguntaServido)))
            return false;
    }
    // Created after the last question, so no question is shown under the wait cursor.
    const GeneralApollo::TCursorEspera cursor;
    // The next free number, taken under the next journal's turn.
    FacturarProceso_EjecutarSiguiente(true, seleccion);
    return true;
}

// An accepted blank is an empty string inside the optional, not nullopt; callers must test the
// optional, not the text.
std::optional<QString> NumeroValido(const QString& Numero, bool PermitirVacio)
{
    if (Numero.trimmed().isEmpty())
        return PermitirVacio ? std::optional<QString>(QString()) : std::nullopt;
    return Documento::NumeroNormaliza(Numero.trimmed());
}

// "43" becomes "000000043". A code of 9 or more characters is only trimmed, never cut.
QString ClienteRelleno(const QString& Codigo)
{
    const QString c = Codigo.trimmed();
    if (c.isEmpty() || c.size() >= 9)
        return c;
    return QString(9 - c.size(), u'0') + c;
}

QString CantidadTexto(double Cantidad)
{
    return General::Float_ToStrFmt(0, 2, true, Cantidad, true);
}

// The sign is tested before rounding, so -0.001 is refused although it would round to 0. The limit
// is tested after it: 999999.994 becomes 999999.99 and is accepted, 999999.996 becomes 1000000 and
// is not.
std::optional<double> CantidadTecleada(const QString& Texto)
{
    if (General::Str_IsBlank(Texto))
        return 0.0;
    double v = 0;
    if (!General::Str_ReadNumber(Texto, v) || v < 0)
        return std::nullopt;
    v = General::Float_Round(v, 2);
    if (v > kCantidadMaxima)
        return std::nullopt;
    return v;
}

int AnchoCantidad()
{
    return TypedText::GroupedLength(0, kCantidadMaxima, 2);
}

// Asks CantidadTecleada first, so a reason is given exactly when that function refuses the text.
// What still reads as a number can then only be negative or too large, hence the range message.
QString MotivoCantidad(const QString& Label, const QString& Texto)
{
    if (CantidadTecleada(Texto))
        return {};
    double v = 0;
    if (!General::Str_ReadNumber(Texto, v))
        return General::Motivo_NoEsNumero(Label, Texto, false, 0, kCantidadMaxima, 2);
    return General::Motivo_FueraDeRango(Label, 0, kCantidadMaxima, 2);
}

// The alpha byte is 0. QColor's QRgb constructor ignores it, but QColor::fromRgba would make the
// mark transparent.
QRgb ColorMarca(bool Parcial, bool Seleccionada)
{
    if (Parcial)
        return Seleccionada ? 0xFFCB97 : 0xFF8000;
    return Seleccionada ? 0x00FF00 : 0x008000;
}

// Only the first filter given sets the index and range; the others do not narrow the walk, so the
// caller has to test them on each record.
TRecorrido Recorrido(TDatosDiario Diario, const TFiltros_Date& Fecha, const TFiltros_StringFormateado& Numero,
                     const QString& Cliente, bool Pendientes)
{
    Q_UNUSED(Diario);
    TRecorrido r;
    if (!Fecha.Vacio()) {
        r.Indice = QStringLiteral("FEC");
        // When the filter cannot be put as one range, both ends are cleared, since one may already
        // be set; the whole index is then walked.
        if (!Fecha.AddEnApolloScopes(r.Desde, r.Hasta))
            r.Desde = r.Hasta = QString();
    } else if (!Numero.Vacio()) {
        r.Indice = QStringLiteral("NUM");
        if (!Numero.AddEnApolloScopes(r.Desde, r.Hasta))
            r.Desde = r.Hasta = QString();
    } else if (!Cliente.trimmed().isEmpty()) {
        r.Indice = QStringLiteral("CLI");
        // The key is padded with spaces on the right to 9 characters: "123" is followed by six.
        // Both ends are equal, which limits the walk to that customer.
        r.Desde = r.Hasta = Cliente.trimmed().leftJustified(9, u' ');
    } else if (Pendientes) {
        r.Indice = QStringLiteral("EST");
        r.Desde = r.Hasta = QStringLiteral("2");
    } else {
        r.Indice = QStringLiteral("NUM");
    }
    return r;
}

} // namespace talvex::DiarioPresupuestos_Facturar
