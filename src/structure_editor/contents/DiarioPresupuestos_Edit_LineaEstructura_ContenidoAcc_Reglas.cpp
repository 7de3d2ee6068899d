/*
 * Decides when an accessory may be opened, converts between the stored record and the form's text,
 * and checks that text without touching any widget. ParametrosDe supplies the starting values,
 * Comprueba names the first edit at fault and Motivo words the reason for it. Lee turns text into
 * numbers and is used by the checks as well as for the final result, so what is checked is what
 * gets saved. Aplica is the one function here that changes the structure.
 */
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc_Reglas.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "structure/Estructura.h"

namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc {

using EstructuraEditor::TCampo;

bool Admite(General::TRecordEditMode Modo, const TEstructura* Estructura, int E, int Z, int S, int N)
{
    if (!Estructura || !Estructura->Elementos().EnUso(E))
        return false;
    // Edit mode passes even when the accessory is not found: ParametrosDe then gives the defaults
    // and Aplica appends a new one.
    return Modo != General::rem_Show || Estructura->Accesorios().IndexOf(E, Z, S, N) >= 0;
}

TParametros ParametrosDe(const TEstructura& Estructura, General::TRecordEditMode Modo, int E, int Z, int S, int N)
{
    TParametros p;
    if (Modo == General::rem_Add)
        return p;
    // IndexOf can be negative here, and the null test below covers that case. A record with an
    // empty code counts as absent too, so its quantity and measures are not taken over.
    const TEstructuraAccesorio* a = Estructura.Accesorios().Items(Estructura.Accesorios().IndexOf(E, Z, S, N));
    if (!a || a->Codigo.isEmpty())
        return p;
    p.Codigo = a->Codigo;
    p.Cantidad = a->Unidades;
    p.Factor = a->Factor;
    p.UnidadesMinimas = a->UnidadesMinimas;
    p.MedidaDe = a->MedidaDe;
    p.MedidaA = a->MedidaA;
    p.Microventilacion = a->Microventilacion;
    return p;
}

QString FactorTexto(double Factor)
{
    return General::Float_ToStrFixed(0, kFactorDecimales, Factor);
}

bool EnteroValido(const TCampo& Campo)
{
    // The true lets a blank through, which Lee later reads as 0.
    return EstructuraEditor::EnteroValido(Campo, true, 0, kEnteroMax);
}

bool FactorValido(const TCampo& Campo)
{
    return EstructuraEditor::RealValido(Campo, true, 0, kFactorMax);
}

QString Comprueba(const TPantalla& P)
{
    if (!EnteroValido(P.Cantidad))
        return QStringLiteral("EdCantidad");
    if (!FactorValido(P.Factor))
        return QStringLiteral("EdFactor");
    if (!EnteroValido(P.UnidadesMinimas))
        return QStringLiteral("EdUnidadesMinimas");
    if (!EnteroValido(P.MedidaDe))
        return QStringLiteral("EdMedidaDe");
    if (!EnteroValido(P.MedidaA))
        return QStringLiteral("EdMedidaA");
    // Comes after the single checks, so the conversion to int works on values between 0 and 9999.
    // The code plays no part in these rules, hence the empty string.
    const TParametros v = Lee(QString(), P);
    const bool hayCantidad = v.Cantidad != 0;
    // Tested on the value Lee has rounded to four decimals, so a typed 0.00001 counts as no
    // factor.
    const bool hayFactor = General::Float_IsNotZero(v.Factor);
    // Equal flags mean both or neither. Quantity 2 with factor 0.5 is refused, and so is 0 with 0,
    // while 2 with 0 or a blank quantity with 0.5 goes on.
    if (hayCantidad == hayFactor)
        return QStringLiteral("EdCantidad");
    // Quantity 3, factor 0 and minimum 2 ends here, with the focus sent to the factor that is
    // lacking.
    if (v.UnidadesMinimas != 0 && !hayFactor)
        return QStringLiteral("EdFactor");
    return {};
}

QString MotivoEntero(const TCampo& Campo)
{
    return EstructuraEditor::MotivoEntero(Campo, true, 0, kEnteroMax);
}

QString MotivoFactor(const TCampo& Campo)
{
    return EstructuraEditor::MotivoReal(Campo, true, 0, kFactorMax, kFactorDecimales);
}

QString Motivo(const TPantalla& P, const QString& Refusado)
{
    const TCampo* campo = Refusado == QLatin1String("EdCantidad")          ? &P.Cantidad
                          : Refusado == QLatin1String("EdUnidadesMinimas") ? &P.UnidadesMinimas
                          : Refusado == QLatin1String("EdMedidaDe")        ? &P.MedidaDe
                          : Refusado == QLatin1String("EdMedidaA")         ? &P.MedidaA
                                                                           : nullptr;
    if (Refusado == QLatin1String("EdFactor")) {
        // EdFactor can be refused for its own range or for minimum units without a factor. The
        // range goes first, as in Comprueba, and the second reason is given only when the factor
        // itself is valid.
        if (const QString m = MotivoFactor(P.Factor); !m.isEmpty())
            return m;
        return QStringLiteral("Las unidades mínimas piden un factor.");
    }
    if (campo)
        if (const QString m = MotivoEntero(*campo); !m.isEmpty())
            return m;
    // Reached when the field passes its own check, so the fault is in the pair. A quantity other
    // than 0 means both were given; 0 means neither was.
    const TParametros v = Lee(QString(), P);
    return v.Cantidad != 0 ? QStringLiteral("Indique la cantidad o el factor, no los dos.")
                           : QStringLiteral("Indique la cantidad o el factor.");
}

TParametros Lee(const QString& Codigo, const TPantalla& P)
{
    TParametros r;
    r.Codigo = Codigo;
    r.Cantidad = int(EstructuraEditor::ValorEntero(P.Cantidad));
    // Rounded to the decimals the edit shows, so 1.00001 is stored as 1 and reads the same when
    // the form opens again.
    r.Factor = General::Float_Round(EstructuraEditor::ValorReal(P.Factor), kFactorDecimales);
    r.UnidadesMinimas = int(EstructuraEditor::ValorEntero(P.UnidadesMinimas));
    r.MedidaDe = int(EstructuraEditor::ValorEntero(P.MedidaDe));
    r.MedidaA = int(EstructuraEditor::ValorEntero(P.MedidaA));
    r.Microventilacion = P.Microventilacion;
    return r;
}

void Aplica(TEstructura& Estructura, General::TRecordEditMode Modo, int E, int Z, int S, int N,
            const TParametros& P)
{
    Estructura.ClearCalcs();
    TEstructuraAccesorios& acc = Estructura.Accesorios();
    // An item that is not there (a side without accessories, or a number
    // past its last) is appended rather than lost.
    const int ind = Modo == General::rem_Add ? -1 : acc.IndexOf(E, Z, S, N);
    // The -1 in Add is the tie to a profile, which a new accessory does not have. Modifica gets
    // the tie already stored in the item, because the form has no field for it.
    if (ind < 0)
        acc.Add(E, Z, S, P.Codigo, P.Cantidad, P.Factor, P.UnidadesMinimas, P.MedidaDe, P.MedidaA, -1, true,
                P.Microventilacion, true);
    else
        acc.Modifica(ind, P.Codigo, P.Cantidad, P.Factor, P.UnidadesMinimas, P.MedidaDe, P.MedidaA,
                     acc.Items(ind)->AsociadoAPerfil, true, P.Microventilacion, true);
}

} // namespace talvex::DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc
