/*
 * Turns the data of a slat set or an inner shutter into what the forms display, without touching
 * any control or table. A set's values are addressed by number: kLamas_Valores ties numbers 1 to
 * 26 to control names, and Lamas_Valor gives the text or combo item for the same number. The
 * accessory grids work in pairs, a column list and a cell function that must agree on the column
 * order.
 */
#include "masters_profiles/parametros/Parametros_Reglas.h"

#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"

namespace talvex::Parametros {

int ItemDeValor(int Valor)
{
    // A stored 3 selects item 2; −1 is Qt's index for no selection.
    return Valor > 0 ? Valor - 1 : -1;
}

bool FilaVisible(const QString& Codigo)
{
    return General::Str_IsNotBlank(Codigo);
}

bool AccesorioAbre(General::TRecordEditMode Modo, bool HayAccesorio)
{
    return Modo == General::rem_Show && HayAccesorio;
}

// The number of each value is its place in the form, from 1.
const std::array<TLamas_Valor, 26> kLamas_Valores = {{
    {1, "EdLamasDistancia", lvt_Entero},
    {2, "EdLamasDistanciaInicial", lvt_Entero},
    {3, "EdHuecoMinimo", lvt_Entero},
    {4, "EdHuecoMaximo", lvt_Entero},
    {5, "EdPerfil_Lama_Codigo", lvt_Codigo},
    {6, "EdPerfil_Lama_Acabado", lvt_Acabado},
    {7, "EdPerfil_Lama_Cortes", lvt_Corte},
    {8, "EdPerfil_Lama_MedidaDif", lvt_Entero},
    {9, "EdPerfil_CompensadorSup_Codigo", lvt_Codigo},
    {10, "EdPerfil_CompensadorSup_Acabado", lvt_Acabado},
    {11, "EdPerfil_CompensadorSup_Cortes", lvt_Corte},
    {12, "EdPerfil_CompensadorSup_MedidaDif", lvt_Entero},
    {13, "EdPerfil_CompensadorInf_Codigo", lvt_Codigo},
    {14, "EdPerfil_CompensadorInf_Acabado", lvt_Acabado},
    {15, "EdPerfil_CompensadorInf_Cortes", lvt_Corte},
    {16, "EdPerfil_CompensadorInf_MedidaDif", lvt_Entero},
    {17, "EdPerfil_SoporteCompensador_Codigo", lvt_Codigo},
    {18, "EdPerfil_SoporteCompensador_Acabado", lvt_Acabado},
    {19, "EdPerfil_SoporteCompensador_Cortes", lvt_Corte},
    {20, "EdPerfil_SoporteCompensador_MedidaDif", lvt_Entero},
    {21, "EdPerfil_SoporteLamas_Codigo", lvt_Codigo},
    {22, "EdPerfil_SoporteLamas_Acabado", lvt_Acabado},
    {23, "EdPerfil_SoporteLamas_Cortes", lvt_Corte},
    {24, "EdPerfil_SoporteLamas_MedidaDif", lvt_Entero},
    {25, "EdPerfil_SoporteLamas_TrozosDistancia", lvt_Entero},
    {26, "EdPerfil_SoporteLamas_TrozosMedidaCorte", lvt_Entero},
}};

namespace {

// The four values of profile group G (0 slat … 4 slat support), numbers 5 + 4G to 8 + 4G.
struct TGrupoLamas {
    // Points into the set that was read, so the group must not outlive it.
    const QString* Codigo;
    int Acabado;
    int Corte;
    int Dif;
};

// The default stands for group 4; Lamas_Valor passes nothing outside 0 to 4.
TGrupoLamas grupoLamas(const TDatos_Lamas& d, int g)
{
    switch (g) {
    case 0: return {&d.Perfil_Lama_Codigo, d.Perfil_Lama_Acabado, d.Perfil_Lama_Cortes, d.Perfil_Lama_MedidaDif};
    case 1:
        return {&d.Perfil_CompensadorSup_Codigo, d.Perfil_CompensadorSup_Acabado, d.Perfil_CompensadorSup_Cortes,
                d.Perfil_CompensadorSup_MedidaDif};
    case 2:
        return {&d.Perfil_CompensadorInf_Codigo, d.Perfil_CompensadorInf_Acabado, d.Perfil_CompensadorInf_Cortes,
                d.Perfil_CompensadorInf_MedidaDif};
    case 3:
        return {&d.Perfil_SoporteCompensador_Codigo, d.Perfil_SoporteCompensador_Acabado,
                d.Perfil_SoporteCompensador_Cortes, d.Perfil_SoporteCompensador_MedidaDif};
    default:
        return {&d.Perfil_SoporteLamas_Codigo, d.Perfil_SoporteLamas_Acabado, d.Perfil_SoporteLamas_Cortes,
                d.Perfil_SoporteLamas_MedidaDif};
    }
}

TLamas_Muestra entero(int v)
{
    return {General::Int_ToStrGroupedBlank(v), -1};
}

} // namespace

// Values outside the profile groups are picked one by one; those within follow a pattern of four,
// so group and place come from a division. Number 14 gives 14 − 5 = 9: 9 / 4 = 2 is
// Perfil_CompensadorInf and 9 % 4 = 1 its finish. A finish stored as 3 then shows as item 2.
TLamas_Muestra Lamas_Valor(const TDatos_Lamas& d, int Numero)
{
    switch (Numero) {
    case 1: return entero(d.LamasDistancia);
    case 2: return entero(d.LamasDistanciaInicial);
    case 3: return entero(d.HuecoMinimo);
    case 4: return entero(d.HuecoMaximo);
    case 25: return entero(d.Perfil_SoporteLamas_TrozosDistancia);
    case 26: return entero(d.Perfil_SoporteLamas_TrozosMedidaCorte);
    default: break;
    }
    // Numbers 25 and 26 have left through the switch above: the division would put them in a group
    // 5 that does not exist. What is left outside 5 to 24, such as 0 or 27, shows nothing.
    if (Numero < 5 || Numero > 24)
        return {};
    const TGrupoLamas g = grupoLamas(d, (Numero - 5) / 4);
    switch ((Numero - 5) % 4) {
    case 0: return {*g.Codigo, -1};
    case 1: return {QString(), ItemDeValor(g.Acabado)};
    case 2: return {QString(), ItemDeValor(g.Corte)};
    default: return entero(g.Dif);
    }
}

// Built on the first call and kept for the whole run, so the reference stays valid. The places in
// the list are the column numbers of Lamas_Celda.
const QStringList& Lamas_Columnas()
{
    static const QStringList k = {
        QStringLiteral("Código; 13; Left  ; ; True; True "), QStringLiteral("Pos   ;  3; Left  ; ; True; False"),
        QStringLiteral("De    ;  5; Right ; ; True; False"), QStringLiteral("A     ;  5; Right ; ; True; False"),
        QStringLiteral("Canti ;  5; Right ; ; True; False"), QStringLiteral("Factor; 10; Right ; ; True; False"),
    };
    return k;
}

QString Lamas_Celda(const TDatos_Lamas_Accesorio& a, int Columna)
{
    switch (Columna) {
    case 0: return a.Codigo;
    case 1:
        // A position other than 0, 1 or 2 leaves the cell empty, in step with the −1 of
        // Lamas_ItemPosicion.
        switch (a.Posicion) {
        case 0: return QStringLiteral("LAM");
        case 1: return QStringLiteral("Hor");
        case 2: return QStringLiteral("Ver");
        default: return {};
        }
    case 2: return General::Int_ToStrGroupedBlank(a.De);
    case 3: return General::Int_ToStrGroupedBlank(a.A);
    case 4: return General::Int_ToStrGroupedBlank(a.Cantidad);
    case 5: return General::Float_ToStrShort(0, 4, a.Factor);
    default: return {};
    }
}

int Lamas_ItemPosicion(int Posicion)
{
    return Posicion >= 0 && Posicion <= 2 ? Posicion : -1;
}

// Same layout of fields as the slat columns, but numbered for Fraileros_Celda: from 0, the
// accessory's code, to 3, the horizontal mark.
const QStringList& Fraileros_Columnas()
{
    static const QStringList k = {
        QStringLiteral("Accesorio;13;Left;;True;True"), QStringLiteral("Canti;5;Right;;True;True"),
        QStringLiteral("Factor;10;Right;;True;True"), QStringLiteral("H;1;Center;;True;True"),
    };
    return k;
}

QString Fraileros_Celda(const TDatos_Frailero_Accesorio& a, int Columna)
{
    switch (Columna) {
    case 0: return a.Codigo;
    case 1: return General::Int_ToStrGroupedBlank(a.Cantidad);
    case 2: return General::Float_ToStrShort(0, 4, a.Factor);
    // The mark is a single letter for a column of width 1; an accessory that is not horizontal
    // leaves it empty.
    case 3: return a.Horizontal ? QStringLiteral("H") : QString();
    default: return {};
    }
}

} // namespace talvex::Parametros
