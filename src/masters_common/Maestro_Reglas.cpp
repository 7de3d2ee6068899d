/*
 * Holds the decisions behind the master forms: modes, buttons, rights, codes, and the texts and
 * numbers shown. The functions store nothing and keep no state; they take the master's description
 * and the mode, and return a value for the caller to apply. Rights are numbered alike throughout:
 * 1 adds and copies, 2 edits and renames, 3 covers records of other users, 4 deletes and 5 shows.
 * The lists of rights built here are what Maestro_CompruebaRequisitos enforces.
 */
#include "masters_common/Maestro_Reglas.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/General_Typed.h"
#include "masters_common/Maestro.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Lookups.h"

#include <algorithm>
#include <cmath>

namespace talvex {

using namespace General;

bool Maestro_ModoBrowseValido(const TMaestro& Maestro, TTableEditMode Modo)
{
    if (Maestro.Clase == mcl_SoloConsulta)
        return Modo == tem_SelectOne;
    return Modo == tem_SelectOne || Modo == tem_Edit;
}

TMaestro_Botones Maestro_Botones(const TMaestro& Maestro, TTableEditMode Modo, const TMaestro_Permiso& Permiso)
{
    // A negative right means none is asked for, so the button is allowed without calling Permiso.
    const auto tiene = [&](int n) {
        const int d = Maestro.Derecho(n);
        return d < 0 || Permiso(d);
    };
    TMaestro_Botones b;
    // Show is settled before the test for writing, so a master that only gives information can
    // still offer its record form.
    b.Show = Maestro.BotonMostrar && Maestro.TieneFicha() && tiene(5);
    if (!Maestro.Escribe())
        return b;
    b.Add = tiene(1);
    b.Edit = tiene(2);
    b.Delete = tiene(4);
    if (Maestro.CopiaRenombra != Datos::dateUnknow) {
        b.Copia = tiene(1);
        // Renaming asks for more than copying: the browse must be open for editing, not for
        // choosing a record.
        b.Renombra = tiene(2) && Modo == tem_Edit;
    }
    return b;
}

int Maestro_OrdenInicial(const TMaestro& Maestro, TTableEditMode Modo, int Guardado)
{
    if (Modo != tem_Edit || !Maestro.Orden)
        return 0;
    // A saved order may no longer exist. With three indices, 7 becomes 2 and -1 becomes 0; with
    // none, the inner max keeps the upper bound at 0, since clamp needs it not below the lower
    // one.
    return std::clamp(Guardado, 0, std::max(0, int(Maestro.Indices.size()) - 1));
}

QString Maestro_Titulo(const TMaestro& Maestro, TTableEditMode Modo)
{
    // The clamp keeps a mode outside the four titles from making at() throw.
    return Maestro.Titulos.at(size_t(std::clamp(int(Modo), 0, 3)));
}

QString Maestro_CaptionFicha(const TMaestro& Maestro, TRecordEditMode Modo)
{
    return Maestro.CaptionsFicha.at(size_t(std::clamp(int(Modo), 0, 2)));
}

std::vector<TMaestro_Requisito> Maestro_RequisitosFicha(const TMaestro& Maestro, TRecordEditMode Modo)
{
    if (Maestro.Permiso < 0)
        return {};
    switch (Modo) {
    case rem_Add: return {{Maestro.Derecho(1), false}};
    // Right 2 is always asked for; right 3 carries the SoloAjeno mark and counts only when another
    // user stamped the record.
    case rem_Edit: return {{Maestro.Derecho(2), false}, {Maestro.Derecho(3), true}};
    case rem_Show: return {{Maestro.Derecho(5), false}};
    }
    return {};
}

std::vector<TMaestro_Requisito> Maestro_RequisitosBorrar(const TMaestro& Maestro)
{
    if (Maestro.Permiso < 0)
        return {};
    if (!Maestro.BorrarPideAjeno)
        return {{Maestro.Derecho(4), false}};
    return {{Maestro.Derecho(4), false}, {Maestro.Derecho(3), true}};
}

std::vector<TMaestro_Requisito> Maestro_RequisitosCopiar(const TMaestro& Maestro)
{
    if (Maestro.Permiso < 0)
        return {};
    return {{Maestro.Derecho(1), false}};
}

std::vector<TMaestro_Requisito> Maestro_RequisitosRenombrar(const TMaestro& Maestro)
{
    return Maestro_RequisitosFicha(Maestro, rem_Edit);
}

// Gives the first reason against a new code, or an empty text when it is good. The cheap tests
// come first, so Existe, which must be a callable function, runs only for a code that passed them
// all.
QString Maestro_CodigoNuevoRechazo(const QString& Nuevo, const QString& Viejo, int Ancho, const QString& Label,
                                   const std::function<bool(const QString&)>& Existe)
{
    if (Str_IsBlank(Nuevo))
        return General::Motivo_Vacio(Label);
    if (Nuevo.size() > Ancho)
        return General::Motivo_Largo(Label, Ancho);
    if (const QString rechazo = Global::CodigoTecleado_Rechazo(Nuevo); !rechazo.isEmpty())
        return rechazo;
    // Codes are compared padded, so with a width of 4 both "AB" and "AB " would become "AB  " and
    // be the same key.
    if (Nuevo != Str_TrimRight(Nuevo))
        return QStringLiteral("El código no puede terminar con un espacio en blanco");
    if (Nuevo == Str_TrimRight(Viejo))
        return QStringLiteral("No puede ser el mismo código");
    if (Existe(Str_PadRight(Nuevo, Ancho)))
        return QStringLiteral("Ya existe el código nuevo");
    return {};
}

QString Maestro_CodigoReferencia(const QString& Codigo, int Ancho, bool CerosIzquierda)
{
    const QString c = Str_Trim(Codigo);
    // With a width of 3, "7" becomes "007". A blank code stays blank instead of turning into
    // zeros, and a longer one is not cut.
    if (CerosIzquierda && !c.isEmpty() && c.size() < Ancho)
        return c.rightJustified(Ancho, QLatin1Char('0'));
    return c;
}

// Rows hang from the saved key. On a new record whose key is not saved yet, Editable is already
// true but Add, Edit and Delete stay false.
TMaestro_EstadoFilas Maestro_EstadoFilas(TRecordEditMode ModoFicha, bool ClaveGuardada, bool Costes)
{
    TMaestro_EstadoFilas e;
    const bool escribe = ModoFicha != rem_Show;
    e.Enlazada = ClaveGuardada;
    e.Editable = escribe;
    e.Show = true;
    e.Add = e.Edit = e.Delete = escribe && ClaveGuardada;
    e.Costes = Costes;
    return e;
}

std::vector<TMaestro_Requisito> Maestro_RequisitosFila(const TMaestro& Maestro, TRecordEditMode Modo)
{
    const TMaestro_Filas* f = Maestro.FilasDetalle();
    if (!f)
        return {};
    const int propio = f->PermisosFila.at(size_t(std::clamp(int(Modo), 0, 2)));
    // A right set for the row itself replaces the master's; the two are not added together.
    if (propio >= 0)
        return {{propio, false}};
    if (!f->Derechos || Maestro.Permiso < 0)
        return {};
    // Adding, changing or deleting a row counts as editing the record, hence right 2 for all but
    // showing.
    return {{Maestro.Derecho(Modo == rem_Show ? 5 : 2), false}};
}

bool Maestro_ModoFilaValido(TRecordEditMode ModoFicha, TRecordEditMode Modo)
{
    return ModoFicha != rem_Show || Modo == rem_Show;
}

// Deleting, copying and renaming all find the rows through this key, so a change here changes
// which rows they touch.
QString Maestro_ClaveFilas(const QString& Codigo)
{
    return Global::ClaveCodigo(Codigo, 13);
}

TMaestro_Colores Maestro_ColoresEstado(int Estado, bool Seleccionado)
{
    TMaestro_Colores c;
    Global::Articulo_ColoresEstado(Datos::DatosArticulo_Estado_DeInteger(Estado), Seleccionado, c.Fuente, c.Fondo,
                                   c.Estilo);
    return c;
}

QString Maestro_VBStr(bool Varios, bool Bicolor)
{
    // Always two characters, each with its fixed place: only Varios gives "V ", only Bicolor gives
    // " B".
    return QString(Varios ? QLatin1Char('V') : QLatin1Char(' ')) + (Bicolor ? QLatin1Char('B') : QLatin1Char(' '));
}

TMaestro_Busqueda Maestro_Busqueda(const TMaestro_Referencia& Referencia, bool Blanco, bool Hallado)
{
    if (Hallado)
        return mbu_Acepta;
    // SoloExiste is decided before Obligatoria is looked at: a blank is accepted even if
    // obligatory, and an unknown code is refused without opening the browse.
    if (Referencia.SoloExiste)
        return Blanco ? mbu_Acepta : mbu_Rehusa;
    return Blanco && !Referencia.Obligatoria ? mbu_Acepta : mbu_AbreBrowse;
}

bool Maestro_ProponeAcabados(const TMaestro_Filas* Filas, TRecordEditMode ModoFicha, bool YaPropuestos, bool HayFilas)
{
    // Proposed once, only on a new record that still has no rows, so rows already entered are
    // never mixed with proposed ones.
    return Filas && Filas->TextoPropuesta && ModoFicha == rem_Add && !YaPropuestos && !HayFilas;
}

QString Maestro_HayDtoStr(bool HayDto)
{
    // The stored sense is the reverse of a flag: a blank means there is a discount, "N" that there
    // is none.
    return HayDto ? QStringLiteral(" ") : QStringLiteral("N");
}

} // namespace talvex

namespace talvex {

bool Maestro_BotonUsuarioHabilitado(const TMaestro_BotonUsuario& Boton, TTableEditMode Modo,
                                    const TMaestro_Permiso& Permiso)
{
    // A button without a condition of its own is enabled.
    return !Boton.Habilitado || Boton.Habilitado(Modo, Permiso);
}

QString Maestro_TextoCuando(const QString& Sello)
{
    QString texto;
    Global::SelloATexto(Str_Trim(Sello), texto);
    return QLatin1Char(' ') + texto;
}

} // namespace talvex

namespace talvex {

bool Maestro_LeeNumero(const QString& Texto, double& Valor)
{
    // An empty box counts as 0 and not as an error, so false is left for text that is no number.
    if (General::Str_IsBlank(Texto)) {
        Valor = 0;
        return true;
    }
    return General::Str_ReadNumber(Texto, Valor);
}

QString Maestro_TextoNumero(double Valor, int Decimales)
{
    // Works with a point, as QString::number writes it, and changes to a comma at the end: 12.5
    // with 2 decimals goes from "12.50" to "12.5" to "12,5".
    QString t = General::Float_TrimDecimalZeros(QString::number(Valor, 'f', std::max(0, Decimales)), u'.');
    // A tiny negative rounds to minus zero: -0.001 with 2 decimals gives "-0.00", then "-0", and
    // is shown as "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace talvex
