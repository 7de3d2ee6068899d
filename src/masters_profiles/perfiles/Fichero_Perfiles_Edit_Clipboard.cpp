/*
 * Turns a profile's related profiles, accessory lines and points into typed binary blocks and
 * places them on the system clipboard. Three of the copy functions take their view from
 * Datos_Perfil and share one path: the template prepares a binary, the matching writer fills it,
 * and the result goes to the clipboard under its own MIME type. The copy of a point's other
 * profiles gets its values as arguments instead, and reports success. The writers are sequential,
 * so the order and width of the writes are the format, and a reader must follow them exactly.
 */
#include "masters_profiles/perfiles/Fichero_Perfiles_Edit_Clipboard.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace talvex::Fichero_Perfiles_Edit_Clipboard {

namespace {

// The longest string a reader of these blocks takes.
constexpr qint32 kMaxLenStr = 4096;

// Must run before the first write, so that the whole block is written under the same character
// format and string limit.
void prepara(TFileBinary& b)
{
    b.SetCharFormat(fcf_UTF8);
    b.SetMaxLenStr(kMaxLenStr);
}

// Writes the count before the strings, so an empty list is a lone 0. Trailing blanks are dropped
// from each string, but one left empty is still written, keeping the count true.
void escribeLista(TFileBinary& b, const QStringList& lista)
{
    b.Write_Longint(qint32(lista.size()));
    for (const QString& s : lista)
        b.Write_String(General::Str_TrimRight(s));
}

// Returns false without touching the clipboard when there is no view. A view with no items is
// still copied, as a header and a zero count.
template <class Vista> bool copia(const QString& mime, const Vista* v, void (*escribe)(TFileBinary&, const Vista&))
{
    if (!v)
        return false;
    TFileBinary b;
    prepara(b);
    escribe(b, *v);
    return Clipboard_PonerFileBinary(mime, b);
}

} // namespace

void Escribe_Perfiles(TFileBinary& b, const TDatos_Perfil_Perfiles& v)
{
    b.Write_String(kCabeceraPerfiles);
    b.Write_Longint(v.ItemsCount());
    for (int i = 0; i < v.ItemsCount(); ++i) {
        const TDatos_Perfil_Perfiles_Item& p = *v.Items(i);
        b.Write_Shortint(qint8(p.Utilizacion));
        b.Write_String(p.Subutilizacion);
        b.Write_String(p.PerfilAsociadoCod);
        b.Write_Shortint(qint8(p.PerfilAsociadoUti));
        b.Write_String(p.PerfilAsociadoSub);
        b.Write_Smallint(qint16(p.Linea));
        // Nine single bytes in this fixed order; reordering the list changes the format.
        for (int e : {int(p.CorteIzq), int(p.CorteDer), int(p.SiEmparejado), int(p.SiMecanismo), int(p.SiApertura),
                      int(p.SiLado), int(p.SiTipoCierre), int(p.SiCalidad), int(p.SiCorte)})
            b.Write_Shortint(qint8(e));
    }
}

void Escribe_Accesorios(TFileBinary& b, const TDatos_Perfil_Accesorios& v)
{
    b.Write_String(kCabeceraAccesorios);
    b.Write_Longint(v.ItemsCount());
    for (int i = 0; i < v.ItemsCount(); ++i) {
        const TDatos_Perfil_Accesorios_Item& a = *v.Items(i);
        b.Write_Shortint(qint8(a.Utilizacion));
        b.Write_String(a.Subutilizacion);
        b.Write_Shortint(qint8(a.Tipo));
        b.Write_String(a.TipoExtendido);
        b.Write_String(a.Accesorio);
        b.Write_Smallint(qint16(a.Linea));
        b.Write_Smallint(qint16(a.Unidades));
        b.Write_Double(a.Factor);
        // These three take 16 bits each, unlike the single bytes that follow, so they can't be
        // merged into the next loop.
        for (int n : {a.UnidadesMinimas, a.SiMedidaDe, a.SiMedidaA})
            b.Write_Smallint(qint16(n));
        for (int e : {int(a.SiEmparejado), int(a.SiMecanismo), int(a.SiCanal16), int(a.SiApertura), int(a.SiLado),
                      int(a.SiXUnidades), int(a.SiTipoCierre), int(a.SiSellado), int(a.SiJuntaCentral),
                      int(a.SiCalidad), int(a.SiMicroventilacion)})
            b.Write_Shortint(qint8(e));
    }
}

void Escribe_Puntos(TFileBinary& b, const TDatos_Perfil_Puntos& v)
{
    // The marked points are counted first because the total precedes the records.
    int marcados = 0;
    for (int i = 0; i < v.ItemsCount(); ++i)
        marcados += v.Items(i)->Marked ? 1 : 0;
    // Marks narrow the copy; without them everything goes. With 5 points and 2 marked, the block
    // holds true, 2 and two records; with none marked, false, 5 and all five.
    const bool soloMarcados = marcados > 0;
    b.Write_String(kCabeceraPuntos);
    b.Write_Boolean(soloMarcados);
    b.Write_Longint(soloMarcados ? marcados : v.ItemsCount());
    for (int i = 0; i < v.ItemsCount(); ++i) {
        const TDatos_Perfil_Puntos_Item& p = *v.Items(i);
        // Must apply the same test as the count above, or the total would disagree with the
        // records that follow.
        if (soloMarcados && !p.Marked)
            continue;
        b.Write_Shortint(qint8(p.Utilizacion));
        b.Write_String(p.Subutilizacion);
        b.Write_Shortint(qint8(p.Caso));
        b.Write_Shortint(qint8(p.OtroUtilizacion));
        b.Write_Boolean(p.OtroSubutilizacionSi);
        b.Write_String(p.OtroSubutilizacionCual);
        b.Write_Shortint(qint8(p.SiCorte));
        b.Write_Shortint(qint8(p.SiLado));
        b.Write_Double(p.X);
        b.Write_Double(p.Y);
        b.Write_Shortint(qint8(p.Recomendado));
        b.Write_Shortint(qint8(p.GirarOtro));
        b.Write_Boolean(p.OtrosTodos);
        escribeLista(b, p.OtrosSeries);
        escribeLista(b, p.OtrosCodigos);
    }
}

// Writes the same three values that end a point's record, here under their own header.
void Escribe_PuntoOtros(TFileBinary& b, bool OtrosTodos, const QStringList& OtrosSeries,
                        const QStringList& OtrosCodigos)
{
    b.Write_String(kCabeceraPuntoOtros);
    b.Write_Boolean(OtrosTodos);
    escribeLista(b, OtrosSeries);
    escribeLista(b, OtrosCodigos);
}

bool Clipboard_PonerFileBinary(const QString& Mime, const TFileBinary& Binary)
{
    // A clipboard needs a GUI application. With a plain core application, or none, the cast gives
    // null and the copy fails quietly.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                                          : nullptr;
    if (Mime.isEmpty() || Binary.Size() <= 0 || !clipboard)
        return false;
    // Created only after the checks, so an early return has nothing to free; setMimeData then
    // takes ownership.
    auto* datos = new QMimeData;
    datos->setData(Mime, Binary.Bytes());
    // The clipboard takes the data, and drops whatever it held.
    clipboard->setMimeData(datos);
    return true;
}

// The result is dropped: with no view loaded, the clipboard keeps its earlier content and the
// caller isn't told.
void Clipboard_CopiarPerfiles()
{
    copia<TDatos_Perfil_Perfiles>(kMimePerfiles, Datos_Perfil::DatosPerfilPerfiles, &Escribe_Perfiles);
}

void Clipboard_CopiarAccesorios()
{
    copia<TDatos_Perfil_Accesorios>(kMimeAccesorios, Datos_Perfil::DatosPerfilAccesorios, &Escribe_Accesorios);
}

void Clipboard_CopiarPuntos()
{
    copia<TDatos_Perfil_Puntos>(kMimePuntos, Datos_Perfil::DatosPerfilPuntos, &Escribe_Puntos);
}

bool Clipboard_CopiarPuntoOtros(bool OtrosTodos, const QStringList& OtrosSeries, const QStringList& OtrosCodigos)
{
    TFileBinary b;
    prepara(b);
    Escribe_PuntoOtros(b, OtrosTodos, OtrosSeries, OtrosCodigos);
    return Clipboard_PonerFileBinary(kMimePuntoOtros, b);
}

} // namespace talvex::Fichero_Perfiles_Edit_Clipboard
