/*
 * Turns the click code of a report view into a call that opens the record it names. FR_ClickObjeto
 * drops blank texts, lets FR_ClickDecodifica cut the text by the two code tables, and passes the
 * key to the routine installed for that kind. The routines sit in one store shared by the whole
 * program that starts empty, so a click opens nothing until the FR_SetAbrir functions have filled
 * it. What a routine returns is not looked at.
 */
#include "report_ui/GlobalFastReport_Clic.h"

#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"

#include <array>
#include <utility>

namespace GlobalFastReport {

namespace {

using namespace talvex::Datos;

// How a seven-character code's key is cut: positions from 1, 0 when absent.
struct TCodigo7 {
    // Exactly seven characters, since it is compared with the first seven of the text.
    const char* Codigo;
    TFR_Clic Clic;
    TDatosDiario Diario;
    int LargoCodigo;          // the number or code: 1 .. LargoCodigo
    bool ConVersion;          // version 11-12
    bool ConLinea;            // line 13-16
};

constexpr TCodigo7 kCodigos7[] = {
    {"PRESUPC", fclDocumento, dd_Presupuestos, 10, true, false},
    {"PEDIDOC", fclDocumento, dd_Pedidos, 10, false, false},
    {"ALBARAC", fclDocumento, dd_Albaranes, 10, false, false},
    {"FACTURC", fclDocumento, dd_Facturas, 10, false, false},
    {"PRESUPL", fclLinea, dd_Presupuestos, 10, true, true},
    {"PEDIDOL", fclLinea, dd_Pedidos, 10, false, true},
    {"ALBARAL", fclLinea, dd_Albaranes, 10, false, true},
    {"FACTURL", fclLinea, dd_Facturas, 10, false, true},
    {"ESTRUCT", fclEstructura, dd_Unknow, 15, false, false},
    {"REAGRUP", fclReagrupamiento, dd_Unknow, 4, false, false},
    {"CLIENTE", fclCliente, dd_Unknow, 9, false, false},
    {"PROVEED", fclProveedor, dd_Unknow, 9, false, false},
    {"VIDRVID", fclVidrio, dd_Unknow, 13, false, false},
    {"VIDRFAM", fclVidrioFam, dd_Unknow, 13, false, false},
};

// Ten-character codes take the whole rest of the text as the code.
struct TCodigo10 {
    // Exactly ten characters, because the key is taken from the eleventh on.
    const char* Codigo;
    TFR_Clic Clic;
};

constexpr TCodigo10 kCodigos10[] = {
    {"ACCESORIO_", fclAccesorio},   {"PERFILPERF", fclPerfil}, {"PROVEEDOR_", fclProveedor},
    {"TABLAJUNQU", fclTablaJunquillos}, {"ACABADO___", fclAcabado},
};

struct TAbridores {
    TFR_AbrirDocumento Documento;
    TFR_AbrirLinea Linea;
    // Indexed by TFR_Clic itself; the slots below fclReagrupamiento stay empty because
    // FR_SetAbrirCodigo refuses them.
    std::array<TFR_AbrirCodigo, kFR_Clics> Codigos;
};

TAbridores& abridores()
{
    static TAbridores a;
    return a;
}

// Positions Desde .. Hasta (from 1) of the key; empty beyond its end.
QString corta(const QString& clave, int desde, int hasta)
{
    // Positions 13 to 16 become mid(12, 4); a short key gives what is left of it.
    return clave.mid(desde - 1, hasta - desde + 1);
}

// Converts by number, so both enumerations must give the same value to each document kind;
// reordering one of them would open the wrong kind of line.
TDatosDiarioLinOEstructura diarioLOE(TDatosDiario d)
{
    return TDatosDiarioLinOEstructura(int(d));
}

} // namespace

TFR_ClicClave FR_ClickDecodifica(const QString& TagStr)
{
    TFR_ClicClave r;
    for (const TCodigo10& c : kCodigos10)
        if (TagStr.startsWith(QLatin1String(c.Codigo))) {
            r.Clic = c.Clic;
            r.Codigo = General::Str_TrimRight(TagStr.mid(10));
            return r;
        }
    const QString codigo = TagStr.left(7);
    for (const TCodigo7& c : kCodigos7)
        if (codigo == QLatin1String(c.Codigo)) {
            const QString clave = TagStr.mid(7);
            r.Clic = c.Clic;
            r.Diario = c.Diario;
            // Blanks that pad the code on the right go, and text past LargoCodigo is ignored for
            // the code.
            r.Codigo = General::Str_TrimRight(corta(clave, 1, c.LargoCodigo));
            if (c.ConVersion)
                r.Version = General::Str_ToInt(corta(clave, 11, 12));
            if (c.ConLinea)
                r.Linea = General::Str_ToInt(corta(clave, 13, 16));
            return r;
        }
    return r;
}

TFR_AbrirDocumento FR_SetAbrirDocumento(TFR_AbrirDocumento Abrir)
{
    return std::exchange(abridores().Documento, std::move(Abrir));
}

TFR_AbrirLinea FR_SetAbrirLinea(TFR_AbrirLinea Abrir)
{
    return std::exchange(abridores().Linea, std::move(Abrir));
}

TFR_AbrirCodigo FR_SetAbrirCodigo(TFR_Clic Maestro, TFR_AbrirCodigo Abrir)
{
    // Nothing, documents, lines and structures have no slot here: an empty function comes back and
    // nothing is stored. The upper bound keeps the index inside the array.
    if (int(Maestro) < fclReagrupamiento || int(Maestro) >= kFR_Clics)
        return {};
    return std::exchange(abridores().Codigos[size_t(Maestro)], std::move(Abrir));
}

void FR_ClickObjeto(const QString& TagStr)
{
    if (General::Str_IsBlank(TagStr))
        return;
    const TFR_ClicClave c = FR_ClickDecodifica(TagStr);
    // A known code with no key, such as "CLIENTE" alone, stops here.
    if (c.Clic == fclNada || General::Str_IsBlank(c.Codigo))
        return;
    const TAbridores& a = abridores();
    switch (c.Clic) {
    case fclDocumento:
        if (a.Documento)
            a.Documento(c.Diario, c.Codigo, c.Version);
        return;
    case fclLinea:
        if (a.Linea)
            a.Linea(diarioLOE(c.Diario), c.Codigo, c.Version, c.Linea);
        return;
    // A structure has neither version nor line, so the shared line routine gets 0 for both.
    case fclEstructura:
        if (a.Linea)
            a.Linea(ddloe_Estructuras, c.Codigo, 0, 0);
        return;
    // The other kinds need only the code; an empty slot drops the click.
    default:
        if (const TFR_AbrirCodigo& abrir = a.Codigos[size_t(c.Clic)])
            abrir(c.Codigo);
        return;
    }
}

} // namespace GlobalFastReport
