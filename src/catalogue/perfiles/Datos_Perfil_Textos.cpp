/*
 * Turns one rule line or point into a fixed number of display columns. Each builder starts from a
 * list of empty strings of full size and fills the fixed columns by index; the two rule builders
 * then collect the conditions worth showing and pack them into the columns left over. Unused
 * columns stay empty instead of being dropped, so callers can rely on the positions. No state is
 * kept between calls.
 */
#include "catalogue/perfiles/Datos_Perfil_Textos.h"

#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Aliases.h"
#include "foundation/idioma/Global_Idioma.h"

namespace talvex {

using namespace Datos;

QString Datos_Perfil_Textos::Grupo(TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion)
{
    QString t = DatosPerfil_Utilizacion_Texto(Utilizacion, 0);
    const QString sub = DatosPerfilComun::Recorta(Subutilizacion);
    if (!sub.isEmpty())
        t += QStringLiteral(" (") + sub + QLatin1Char(')');
    return t;
}

QString Datos_Perfil_Textos::Une(const QStringList& Columnas) { return Columnas.join(QStringLiteral(" | ")); }

namespace {

// A line of Cuantas empty columns.
QStringList columnasVacias(int cuantas) { return QStringList(cuantas, QString()); }

// A condition other than unknown or indifferent is shown by its text.
void anadeCondicion(QStringList& condiciones, int valor, const QString& texto)
{
    // This rests on the condition enums having unknown and indifferent at 0 and 1; an enum with
    // another order would need its own test.
    if (valor > 1)
        condiciones.append(texto);
}

// Appends the texts in order from the first free column on; the rest stay empty.
void empaquetaTextos(QStringList& columnas, int desde, const QStringList& textos)
{
    // Texts that find no free column are dropped without notice, so the column counts must grow
    // with the number of conditions.
    int c = desde;
    for (const QString& t : textos)
        if (c < columnas.size())
            columnas[c++] = t;
}

} // namespace

QStringList Datos_Perfil_Accesorios::ColumnasTexto(const TDatos_Perfil_Accesorios_Item& I)
{
    QStringList c = columnasVacias(kColumnas);
    c[0] = I.Tipo == dpatTipoExtendido ? I.TipoExtendido : DatosPerfilAccesorio_Tipo_Texto(I.Tipo, -1);
    c[1] = I.Accesorio;
    // Fixed units take precedence over a factor, and the minimum is shown only next to a factor.
    // With units and factor both 0 the column stays empty.
    if (I.Unidades != 0)
        c[2] = General::Int_ToStrGroupedBlank_Alias(I.Unidades);
    else if (I.Factor != 0) {
        c[2] = QLatin1Char('x') + General::Float_ToStrShort_Alias(-1, -1, I.Factor);
        if (I.UnidadesMinimas != 0)
            c[2] += QStringLiteral(" (min.") + General::Int_ToStrGroupedBlank_Alias(I.UnidadesMinimas) +
                    QLatin1Char(')');
    }
    QStringList condiciones;
    auto si = [&](int valor, const QString& texto) { anadeCondicion(condiciones, valor, texto); };
    // The order of these calls is the order on screen. Skipped conditions leave no gap, so a given
    // condition has no column of its own.
    si(I.SiApertura, DatosPerfilAccesorio_SiApertura_Texto(I.SiApertura, -1));
    si(I.SiCanal16, DatosPerfilAccesorio_SiCanal16_Texto(I.SiCanal16, -1));
    si(I.SiEmparejado, DatosPerfilAccesorio_SiEmparejado_Texto(I.SiEmparejado, -1));
    si(I.SiMecanismo, DatosPerfilAccesorio_SiMecanismo_Texto(I.SiMecanismo, -1));
    si(I.SiLado, DatosPerfilAccesorio_SiLado_Texto(I.SiLado, -1));
    si(I.SiXUnidades, DatosPerfilAccesorio_SiXUnidades_Texto(I.SiXUnidades, -1));
    si(I.SiTipoCierre, DatosPerfilAccesorio_SiTipoCierre_Texto(I.SiTipoCierre, -1));
    si(I.SiSellado, DatosPerfilAccesorio_SiSellado_Texto(I.SiSellado, -1));
    si(I.SiJuntaCentral, DatosPerfilAccesorio_SiJuntaCentral_Texto(I.SiJuntaCentral, -1));
    si(I.SiCalidad, DatosPerfilAccesorio_SiCalidad_Texto(I.SiCalidad, -1));
    si(I.SiMicroventilacion, DatosPerfilAccesorio_SiMicroventilacion_Texto(I.SiMicroventilacion, -1));
    // One end other than 0 is enough to show the range, and then both ends are written.
    if (I.SiMedidaDe != 0 || I.SiMedidaA != 0)
        condiciones.append(General::Int_ToStrGroupedBlank_Alias(I.SiMedidaDe) + QStringLiteral("..") +
                           General::Int_ToStrGroupedBlank_Alias(I.SiMedidaA));
    // Eleven conditions and the range make twelve texts at most, which just fill columns 3 to 14.
    empaquetaTextos(c, 3, condiciones);
    return c;
}

QStringList PerfilPerfil_Textos(const TDatos_Perfil_Perfiles_Item& I)
{
    QStringList t = columnasVacias(kPerfilPerfil_Textos);
    t[0] = I.PerfilAsociadoCod;
    t[1] = DatosPerfil_Utilizacion_Texto(I.PerfilAsociadoUti, 0);
    if (!I.PerfilAsociadoSub.isEmpty())
        t[1] += QStringLiteral(" (") + I.PerfilAsociadoSub + QLatin1Char(')');
    // Both cuts are shown whatever their value, unlike the conditions below.
    t[2] = DatosPerfilPerfil_CopiarCorte_Texto(I.CorteIzq, -1) + QStringLiteral(" / ") +
           DatosPerfilPerfil_CopiarCorte_Texto(I.CorteDer, -1);
    QStringList condiciones;
    auto si = [&](int valor, const QString& texto) { anadeCondicion(condiciones, valor, texto); };
    si(I.SiEmparejado, DatosPerfilPerfil_SiEmparejado_Texto(I.SiEmparejado, -1));
    si(I.SiMecanismo, DatosPerfilPerfil_SiMecanismo_Texto(I.SiMecanismo, -1));
    si(I.SiApertura, DatosPerfilPerfil_SiApertura_Texto(I.SiApertura, -1));
    si(I.SiLado, DatosPerfilPerfil_SiLado_Texto(I.SiLado, -1));
    si(I.SiTipoCierre, DatosPerfilPerfil_SiTipoCierre_Texto(I.SiTipoCierre, -1));
    si(I.SiCalidad, DatosPerfilPerfil_SiCalidad_Texto(I.SiCalidad, -1));
    si(I.SiCorte, DatosPerfilPerfil_SiCorte_Texto(I.SiCorte, -1));
    // Seven conditions at most fill columns 3 to 9 exactly; an eighth would need a larger
    // kPerfilPerfil_Textos.
    empaquetaTextos(t, 3, condiciones);
    return t;
}

QString PerfilPunto_TextoTodos()
{
    // The language's word when one is loaded.
    const QString t = Global::Texto(90, 283);
    // The fixed word keeps the brackets in PerfilPunto_Textos from being empty when the lookup
    // gives nothing.
    return t.isEmpty() ? QStringLiteral("Todos") : t;
}

QStringList PerfilPunto_Textos(const TDatos_Perfil_Puntos_Item& I)
{
    QStringList t = columnasVacias(kPerfilPunto_Textos);
    if (DatosPerfilPunto_Caso_UsaOtroUtilizacion(I.Caso)) {
        t[0] = DatosPerfil_Utilizacion_Texto(I.OtroUtilizacion, 10);
        // The flag decides, not the text: a blank sub-use that is asked for shows as two spaces in
        // parentheses, which tells it apart from a point that accepts whatever sub-use comes.
        if (I.OtroSubutilizacionSi) {
            const QString cual = DatosPerfilComun::Recorta(I.OtroSubutilizacionCual);
            t[0] += QStringLiteral(" (") + (cual.isEmpty() ? QStringLiteral("  ") : cual) + QLatin1Char(')');
        }
    }
    if (I.SiCorte > 1)
        t[1] = QLatin1Char('[') + DatosPerfilPunto_SiCorte_Texto(I.SiCorte, -1) + QLatin1Char(']');
    if (I.SiLado > 1) {
        // Cut and side share this column, so the space goes in only when the cut has already
        // written something.
        if (!t[1].isEmpty())
            t[1] += QLatin1Char(' ');
        t[1] += QLatin1Char('[') + DatosPerfilPunto_SiLado_Texto(I.SiLado, -1) + QLatin1Char(']');
    }
    t[2] = General::Float_ToStrPoint_Alias(1, I.X);
    // Y is shown for coupling points only; other cases show X alone.
    if (I.Caso == dptcAcoplaPerfil)
        t[2] += QStringLiteral(" , ") + General::Float_ToStrPoint_Alias(1, I.Y);
    if (DatosPerfilPunto_Caso_UsaGirarOtro(I.Caso) && I.GirarOtro != dpgNinguno)
        t[2] += QLatin1Char(' ') + DatosPerfil_Giro_Texto(I.GirarOtro, 2);
    if (I.Recomendado != dptrOk)
        t[2] += QStringLiteral(" ?");
    if (DatosPerfilPunto_Caso_UsaOtros(I.Caso)) {
        const bool ninguno = !I.OtrosTodos && I.OtrosSeries.isEmpty() && I.OtrosCodigos.isEmpty();
        // A reference into t, which must not be resized or copied while o and separa are in use.
        QString& o = t[3];
        auto separa = [&o] {
            if (!o.isEmpty())
                o += QLatin1Char(' ');
        };
        // Empty brackets show that the case takes other profiles but none is given, whereas a case
        // that takes none leaves the column empty.
        if (ninguno)
            o = QStringLiteral("[]");
        if (I.OtrosTodos) {
            separa();
            o += QLatin1Char('[') + PerfilPunto_TextoTodos() + QLatin1Char(']');
        }
        if (!I.OtrosSeries.isEmpty()) {
            separa();
            o += QLatin1Char('[') + I.OtrosSeries.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        if (!I.OtrosCodigos.isEmpty()) {
            separa();
            o += QLatin1Char('[') + I.OtrosCodigos.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        // Nothing to couple with, or "all" together with a list: worth a look.
        if (ninguno || (I.OtrosTodos && !(I.OtrosSeries.isEmpty() && I.OtrosCodigos.isEmpty()))) {
            separa();
            o += QStringLiteral(" ?");
        }
    }
    if (I.Marked)
        t[4] = QStringLiteral("M");
    return t;
}

} // namespace talvex
