#pragma once
// The rules of the primary and secondary profile content editors that do not
// need a window: the places of an element, the identical ones and the
// starting scope, the use an empty side proposes, the position messages, and
// the apply steps on the structure.
#include "foundation/enums/Enums_Profiles.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Types.h"
#include "structure_editor/contents/EstructuraEditor_Cuales.h"

#include <QString>

#include <functional>
#include <vector>

namespace talvex {
class TEstructura;
}

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer {

// A place of an element: a zone and side, and for an irregular element the
// index of its piece (else -1).
struct TLugar {
    int Z = 0;
    int S = 0;
    int Trozo = -1;
    bool operator==(const TLugar&) const = default;
};
// Every place of element E: the pieces of an irregular element, else zones
// × the sides 0 … 6 its form has (one zone for a fill, the separators of a
// divisor).
std::vector<TLugar> Lugares(const TEstructura& Estructura, int E);

// The values a profile editor edits.
struct TPerfil {
    Datos::TDatosPerfil_Utilizacion Utilizacion = Datos::dpuUnknow;
    QString Perfil;
    QString Subutilizacion;
    Datos::TDatosPerfil_TipoAcabado TipoAcabado = Datos::dptaUnknow;
    Datos::TDatosPerfil_Corte CorteI = Datos::dpcUnknow;
    Datos::TDatosPerfil_Corte CorteD = Datos::dpcUnknow;
};

// The primary use an element type proposes for an empty side.
Datos::TDatosPerfil_UtilizacionPrimaria UtilizacionDeTipo(Datos::TDatosEstructura_ElementoTipo Tipo);

// What the primary editor shows on opening (E, Z, S): the side's profile, or
// the proposal of an empty side (the type's use, dptaNormal, dpc45 or the
// neighbours' cuts).
TPerfil PrimarioInicial(const TEstructura& Estructura, int E, int Z, int S);
// Runs Paso on the structure all or nothing: when it throws, the structure
// is put back as it was and the exception goes on.
void TodoONada(TEstructura& Estructura, const std::function<void()>& Paso);

// The secondary profile N of the side, or (dpuSecAcople, dptaNormal, dpc0)
// in add mode and when there is none.
TPerfil SecundarioInicial(const TEstructura& Estructura, int E, int Z, int S, int N,
                          General::TRecordEditMode Modo);

// A place holding a primary profile record with the same use, code, sub-use
// and finish as Old; with an empty Old code, one whose code is empty too.
bool Identico(const TEstructura& Estructura, int E, const TLugar& Lugar, const TPerfil& Old);
// The scope proposed on opening (E, Z, S) with the values Old.
EstructuraEditor::TCuales CualesInicial(const TEstructura& Estructura, int E, int Z, int S, const TPerfil& Old);

// "Este perfil no puede ir colocado en la posición que pretende." CR LF
// "Solo puede ir en: " and the condition's text in double quotes.
QString MensajePosicion(const QString& Condicion);

// The primary profile written on Save, with the position conditions of its
// use item. Every place in scope that passes the position check gets it, with
// the cuts mirrored, then the structure's refreshes run. The caller keeps a
// copy to put back on failure.
struct TAplicaPrimario {
    TPerfil Valores;
    EstructuraEditor::TCuales Cuales = EstructuraEditor::cuEste;
    Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura = Datos::dpusaIndiferente;
    Datos::TDatosPerfil_Utilizacion_SiLado SiLado = Datos::dpuslIndiferente;
};
void AplicaPrimario(TEstructura& Estructura, int E, int Z, int S, const TPerfil& Old, const TAplicaPrimario& A);

// Runs Paso on the structure all or nothing: when it throws, the structure
// is put back as it was and the exception goes on.
void TodoONada(TEstructura& Estructura, const std::function<void()>& Paso);

// The secondary profile N of the side written (added in add mode, or when
// the side has no item N), marked Manual, its accessories computed.
// Gives the N written.
int AplicaSecundario(TEstructura& Estructura, int E, int Z, int S, int N, General::TRecordEditMode Modo,
                     const TPerfil& Valores);

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoPer
