// The five detail kinds of the profile listing: under a profile that passed
// the general filters, its items of the in-memory profile model that pass
// the kind's filters, one detail row each; the profile's own row only when
// at least one was added.
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfil_Textos.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "foundation/enums/Enums_Profiles.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "store/Global_Lookups.h"

namespace talvex {

using namespace Datos;

namespace {

// Walks the items of one profile in a set of the model (consecutive, from
// the first of the code on), calling Anyade on those Pasa accepts.
template <class Set, class Pasa, class Anyade>
void recorre(const Set* set, const QString& perfil, Pasa pasa, Anyade anyade)
{
    if (!set)
        return;
    // A negative index or one past the end makes no call. Otherwise the walk goes on from the
    // first item of the code until the profile changes.
    for (int i = set->Conjunto().PrimeroDe(perfil); i >= 0 && i < set->ItemsCount(); ++i) {
        const auto* item = set->Items(i);
        // This is a break and not a continue because the items of a profile are consecutive; one
        // stored after another profile's items would be missed.
        if (!item || item->Perfil != perfil)
            break;
        if (pasa(*item))
            anyade(*item);
    }
}

} // namespace

// The switch picks the set, its filter and its writer; recorre joins them and fila posts each
// accepted item. The master row waits until the walk is over, since only then is it known whether
// anything passed.
void TListado_Fichero_Perfiles_Form::anyadeDetalles(db::TApolloTable* Tabla, const Listado_Fichero_Perfiles::TFilaPerfil& F,
                                                    const QString& Nombre)
{
    using namespace Listado_Fichero_Perfiles;
    using DiarioPresupuestos_Impreso::PonTexto;
    const TListado_Fichero_Perfiles_Parametros& p = FParametrosPerfiles;
    db::TClientDataSet& d = TablaTmpDetail;
    bool alguno = false;
    int linea = 0;
    // A detail row: its profile, use and sub-use (when the kind has them)
    // and the kind's fields.
    const auto fila = [&](int utilizacion, const QString& subutilizacion, const std::function<void()>& pon) {
        // Only accepted items reach this point, so the numbering has no gaps: if the second of
        // three items is refused, the rows get LINEA 1 and 2. It starts again at 1 for the next
        // profile.
        alguno = true;
        ++linea;
        d.Append();
        PonTexto(d, QStringLiteral("CODIGO"), F.Codigo);
        // Kinds whose detail set lacks UTILIZAC skip both fields, so SUBUTILIZA has to be defined
        // whenever UTILIZAC is. The finishes pass 0 and an empty text here.
        if (d.FindField(QStringLiteral("UTILIZAC"))) {
            d.FieldByName(QStringLiteral("UTILIZAC"))->SetAsInteger(utilizacion);
            PonTexto(d, QStringLiteral("SUBUTILIZA"), subutilizacion);
        }
        if (db::TField* l = d.FindField(QStringLiteral("LINEA")))
            l->SetAsInteger(linea);
        // The kind's fields are written between Append and Post, so pon must stay on this record
        // and must not post it itself.
        pon();
        d.Post();
    };
    const auto textos = [&](const QStringList& t, int hasta) {
        // The limit is exclusive: 3 fills TEXTO_0 to TEXTO_2. QStringList::value gives an empty
        // text past the end, so a short list does no harm here.
        for (int i = 0; i < hasta; ++i)
            PonTexto(d, QStringLiteral("TEXTO_%1").arg(i), t.value(i));
    };

    switch (p.Listado) {
    case lfpl_Utilizaciones:
        recorre(
            Datos_Perfil::DatosPerfilesUtilizaciones, F.Codigo,
            [&](const TDatos_Perfil_Utilizaciones_Item& i) { return PasaUtilizacion(p, i); },
            [&](const TDatos_Perfil_Utilizaciones_Item& i) {
                // The inner lambda holds the item by reference, which is valid because fila calls
                // it before returning and keeps no copy.
                fila(i.Utilizacion, i.Subutilizacion, [&] {
                    PonTexto(d, QStringLiteral("UTILIZAC_"), DatosPerfil_Utilizacion_Texto(i.Utilizacion, 13));
                    PonTexto(d, QStringLiteral("GIRO"), DatosPerfil_Giro_Texto(i.Giro, 2));
                    PonTexto(d, QStringLiteral("TIPOACABA"), DatosPerfil_TipoAcabado_Texto(i.TipoAcabado, 3));
                    QString condiciones;
                    Datos_Perfil_Utilizaciones::Utilizacion_CondicionesTexto(i.SiApertura, i.SiLado, i.Cortes,
                                                                            condiciones, true);
                    d.FieldByName(QStringLiteral("CONDICIONS"))->SetAsString(condiciones);
                });
            });
        break;
    case lfpl_Acabados:
        recorre(
            Datos_Perfil::DatosPerfilesAcabados, F.Codigo,
            [&](const TDatos_Perfil_Acabados_Item& i) { return PasaAcabado(p, i); },
            [&](const TDatos_Perfil_Acabados_Item& i) {
                fila(0, QString(), [&] {
                    PonTexto(d, QStringLiteral("ACABADO"), i.Acabado);
                    PonTexto(d, QStringLiteral("COSTE"), CosteTexto(i.Coste));
                });
            });
        break;
    case lfpl_PerfilesAsociados:
        recorre(
            Datos_Perfil::DatosPerfilesPerfiles, F.Codigo,
            [&](const TDatos_Perfil_Perfiles_Item& i) {
                // The state passed to the filter is that of the associated profile, not that of
                // the profile being listed.
                return PasaPerfilAsociado(p, i, Global::Perfil_Estado(i.PerfilAsociadoCod));
            },
            [&](const TDatos_Perfil_Perfiles_Item& i) {
                fila(i.Utilizacion, i.Subutilizacion, [&] {
                    const QStringList t = PerfilPerfil_Textos(i);
                    textos(t, 3);
                    d.FieldByName(QStringLiteral("TEXTO_3A9"))->SetAsString(CondicionesUnidas(t, 3));
                    // The associated profile's state is stored in the detail row, so the report
                    // can colour the line apart from its master row, which uses the owner's state.
                    d.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(Global::Perfil_Estado(i.PerfilAsociadoCod));
                });
            });
        break;
    case lfpl_AccesoriosAsociados:
        recorre(
            Datos_Perfil::DatosPerfilesAccesorios, F.Codigo,
            [&](const TDatos_Perfil_Accesorios_Item& i) { return PasaAccesorioAsociado(p, i); },
            [&](const TDatos_Perfil_Accesorios_Item& i) {
                fila(i.Utilizacion, i.Subutilizacion, [&] {
                    const QStringList t = Datos_Perfil_Accesorios::ColumnasTexto(i);
                    textos(t, 3);
                    PonTexto(d, QStringLiteral("TEXTO_3A14"), CondicionesUnidas(t, 3));
                    d.FieldByName(QStringLiteral("ESTADO"))->SetAsInteger(Global::Accesori_Estado(i.Accesorio));
                });
            });
        break;
    case lfpl_Puntos:
        recorre(
            Datos_Perfil::DatosPerfilesPuntos, F.Codigo,
            [&](const TDatos_Perfil_Puntos_Item& i) { return PasaPunto(p, i); },
            [&](const TDatos_Perfil_Puntos_Item& i) {
                fila(i.Utilizacion, i.Subutilizacion, [&] {
                    QStringList t = PerfilPunto_Textos(i);
                    // The layout prints TEXTO_1 straight after TEXTO_0 with nothing between them,
                    // so the space is added here, and only when there is something to separate.
                    // Indexing with [1] needs a list of at least two texts.
                    if (!t[1].isEmpty())
                        t[1].prepend(u' ');
                    // CASO is the second grouping level of the points layout, below use and
                    // sub-use.
                    d.FieldByName(QStringLiteral("CASO"))->SetAsInteger(i.Caso);
                    textos(t, 4);
                });
            });
        break;
    default: break;
    }
    // Runs once per profile however many details were posted. A kind that falls to the default
    // leaves alguno false and adds no master row here.
    if (alguno)
        anyadeMaster(Tabla, F, Nombre);
}

} // namespace talvex
