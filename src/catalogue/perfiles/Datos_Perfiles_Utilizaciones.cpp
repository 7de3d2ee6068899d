/*
 * Keeps the uses assigned to profiles, each with its turn, finish type and the opening, side and
 * cut conditions. The set holds the rows of all profiles sorted by profile, use and sub-use, and
 * reads and writes them as a blob; the view holds the rows of one profile while it is edited. Data
 * goes from the blob into the set, from there into a view through LoadFromFullset, and back
 * through SaveToFullset before the set is saved. Both classes rely on the same group comparison,
 * so their orders agree. A last routine turns the conditions of a use into display text.
 */
#include "catalogue/perfiles/Datos_Perfiles_Utilizaciones.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

using ItemU = TDatos_Perfil_Utilizaciones_Item;

// Sort order of the set. The profile comes first, so the rows of one profile are contiguous and
// can be found, deleted or renamed as a run.
int cmpUsos(const ItemU& a, const ItemU& b)
{
    if (int c = Compara3(a.Perfil, b.Perfil))
        return c;
    return ComparaGrupo(a, b);
}

// Sort order of the view. Perfil is left out because the rows of a view share one profile.
int cmpUsosVista(const ItemU& a, const ItemU& b)
{
    return ComparaGrupo(a, b);
}

// The old numbering lacked dpuc_Preferible9090 (6) and dpuc_Solo9090 (13).
int cortesAntiguos(int c)
{
    // Opens the gap for 6: old 5 stays 5, old 6 becomes 7.
    if (c >= 6)
        ++c;
    // Tests the number already shifted above, so the order of the two steps matters: old 11 is now
    // 12 and stays, old 12 is now 13 and ends as 14.
    if (c >= 13)
        ++c;
    return c;
}

} // namespace

// Checks run in order and the first failure gives the reason. Nothing is trimmed here, so callers
// that accept typed text trim it beforehand, as ItemAdd does.
bool ReglasUtilizaciones::Valido(const ItemU& I, QString* Motivo)
{
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    if (I.Utilizacion == Datos::dpuUnknow || I.Giro == Datos::dpgUnknow || I.TipoAcabado == Datos::dptaUnknow ||
        I.SiApertura == Datos::dpusaUnknow || I.SiLado == Datos::dpuslUnknow || I.Cortes == Datos::dpuc_Unknow)
        return no("utilización, giro, tipo de acabado, apertura, lado o cortes sin definir");
    // Both texts go into the blob as Ansi8, so a character outside that encoding is refused here,
    // before it could be lost on saving.
    if (!TextoGuardable(I.Perfil, fcf_Ansi8) || !TextoGuardable(I.Subutilizacion, fcf_Ansi8))
        return no("texto con caracteres que no se pueden guardar");
    return true;
}

QString ReglasUtilizaciones::Describe(const ItemU& I)
{
    QString s = QStringLiteral("Utilización ") + Datos::DatosPerfil_Utilizacion_Texto(I.Utilizacion, 0);
    if (!I.Subutilizacion.isEmpty())
        s += QStringLiteral(" (") + I.Subutilizacion + QLatin1Char(')');
    return s;
}

// ---------------------------------------------------------------- set

int TDatos_Perfiles_Utilizaciones::ItemAdd(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion, Datos::TDatosPerfil_Giro Giro,
                                           Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                                           Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                           Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                                           Datos::TDatosPerfil_Utilizacion_Cortes Cortes)
{
    return ItemAdd(Item{Perfil, Utilizacion, Subutilizacion, Giro, TipoAcabado, SiApertura, SiLado, Cortes});
}

// Adds a row at its sorted place and returns its index, or -1 when the rules refuse it. No search
// for an equal key is made here; the view's ItemAdd does make one.
int TDatos_Perfiles_Utilizaciones::ItemAdd(Item V)
{
    V.Perfil = Recorta(V.Perfil);
    V.Subutilizacion = Recorta(V.Subutilizacion);
    if (!ReglasUtilizaciones::Valido(V))
        return -1;
    // The position is worked out from V before V is moved into the set.
    const int pos = F.InsertPos([&](const Item& it) { return cmpUsos(it, V); });
    return F.Insert(pos, std::move(V));
}

int TDatos_Perfiles_Utilizaciones::ItemIndex(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                             const QString& Subutilizacion) const
{
    // Only the three key fields are filled; the others keep their defaults, which cmpUsos does not
    // look at.
    const Item k{Recorta(Perfil), Utilizacion, Recorta(Subutilizacion)};
    return F.First([&](const Item& it) { return cmpUsos(it, k); });
}

int TDatos_Perfiles_Utilizaciones::ItemIndexFirst(const QString& Perfil,
                                                  Datos::TDatosPerfil_Utilizacion Utilizacion) const
{
    const QString p = Recorta(Perfil);
    // Searches by the first two parts of the sort key. This works because rows with the same
    // profile and use stand together, whatever their sub-use.
    return F.First([&](const Item& it) {
        if (int c = Compara3(it.Perfil, p))
            return c;
        return Compara3(int(it.Utilizacion), int(Utilizacion));
    });
}

int TDatos_Perfiles_Utilizaciones::ItemIndexFirst(const QString& Perfil) const
{
    return F.PrimeroDe(Recorta(Perfil));
}

bool TDatos_Perfiles_Utilizaciones::ItemsDelete(const QString& Perfil)
{
    return F.BorraPerfil(Recorta(Perfil));
}

bool TDatos_Perfiles_Utilizaciones::ItemsRename(const QString& Perfil, const QString& PerfilNuevo,
                                                bool ErrorIfFoundNew)
{
    // The last argument makes this a rename; ItemsCopy runs the same routine with false.
    return RenombraOCopia<TDatos_Perfil_Utilizaciones>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Utilizaciones::ItemsCopy(const QString& Perfil, const QString& PerfilNuevo,
                                              bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Utilizaciones>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

bool TDatos_Perfiles_Utilizaciones::LoadFromBytes(const QByteArray& Bytes, bool Old)
{
    // The earlier rows are dropped before reading, so a failed load does not bring them back.
    F.Clear();
    const bool ok = LeeBlob(Bytes, fcf_Ansi8, QString::fromLatin1(ReglasUtilizaciones::kFirma), 10, F,
                            [Old](TFileBinary& f, Item& it) {
                                int u = 0, g = 0, ta = 0, sa = 0, sl = 0, c = 0;
                                // The reading order has to mirror the writing order in
                                // SaveToBytes. The chain stops at the first failed read, and the
                                // numbers not reached stay 0; leido then rejects the row.
                                const bool leido = LeeCodigo(f, it.Perfil) && LeeEnum(f, u) &&
                                                   LeeCodigo(f, it.Subutilizacion) && LeeEnum(f, g) &&
                                                   LeeEnum(f, ta) && LeeEnum(f, sa) && LeeEnum(f, sl) &&
                                                   LeeEnum(f, c);
                                it.Utilizacion = Datos::DatosPerfil_Utilizacion_DeInteger(u);
                                it.Giro = Datos::DatosPerfil_Giro_DeInteger(g);
                                it.TipoAcabado = Datos::DatosPerfil_TipoAcabado_DeInteger(ta);
                                it.SiApertura = Datos::DatosPerfil_Utilizacion_SiApertura_DeInteger(sa);
                                it.SiLado = Datos::DatosPerfil_Utilizacion_SiLado_DeInteger(sl);
                                // With Old, the code is converted, shifted and converted once
                                // more, because the shift can push it past the end of the
                                // enumeration. An old 12, for example, arrives here as 12 and
                                // leaves as 14.
                                int cortes = Datos::DatosPerfil_Utilizacion_Cortes_DeInteger(c);
                                // An old code beyond the old numbering has no new one.
                                if (Old)
                                    cortes = Datos::DatosPerfil_Utilizacion_Cortes_DeInteger(cortesAntiguos(cortes));
                                it.Cortes = Datos::TDatosPerfil_Utilizacion_Cortes(cortes);
                                return leido && ReglasUtilizaciones::Valido(it);
                            });
    // Loaded rows do not pass through ItemAdd, so their order is checked with the comparison that
    // the searches use.
    F.CheckOrder(cmpUsos);
    return ok;
}

QByteArray TDatos_Perfiles_Utilizaciones::SaveToBytes() const
{
    // Cuts are written in the current numbering, even when the rows came from an old blob. What is
    // saved here must therefore be loaded with Old false.
    return EscribeBlob(F, fcf_Ansi8, QString::fromLatin1(ReglasUtilizaciones::kFirma), 16,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           // Each enumeration takes one signed byte, so its values must stay
                           // within 127. A change of field or order here needs the same change in
                           // LoadFromBytes.
                           f.Write_Shortint(qint8(it.Utilizacion));
                           f.Write_String(it.Subutilizacion);
                           f.Write_Shortint(qint8(it.Giro));
                           f.Write_Shortint(qint8(it.TipoAcabado));
                           f.Write_Shortint(qint8(it.SiApertura));
                           f.Write_Shortint(qint8(it.SiLado));
                           f.Write_Shortint(qint8(it.Cortes));
                       });
}

void TDatos_Perfiles_Utilizaciones::LoadFromField(db::TField* Field, bool Old)
{
    LoadFromBytes(BytesDeCampo(Field), Old);
}

void TDatos_Perfiles_Utilizaciones::SaveToField(db::TField* Field) const
{
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// ---------------------------------------------------------------- view

int TDatos_Perfil_Utilizaciones::ItemAdd(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                         Datos::TDatosPerfil_Giro Giro, Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                                         Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                         Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                                         Datos::TDatosPerfil_Utilizacion_Cortes Cortes)
{
    // The row takes the view's own FPerfil. A blank profile code is not refused at this point;
    // that rule belongs to Valido, which Rechazo applies.
    Item v{FPerfil, Utilizacion, Recorta(Subutilizacion), Giro, TipoAcabado, SiApertura, SiLado, Cortes};
    // A use and sub-use pair can be in the view once. A second add returns -1 and leaves the
    // existing row as it was; ItemEdit is the way to change it.
    if (v.Utilizacion == Datos::dpuUnknow || v.Giro == Datos::dpgUnknow || v.TipoAcabado == Datos::dptaUnknow ||
        v.SiApertura == Datos::dpusaUnknow || v.SiLado == Datos::dpuslUnknow || v.Cortes == Datos::dpuc_Unknow ||
        !TextoGuardable(v.Subutilizacion, fcf_Ansi8) || ItemIndex(Utilizacion, v.Subutilizacion) >= 0)
        return -1;
    // Steps over the rows that sort before the new one: with uses 1, 2 and 4 present, use 3 goes
    // in at index 2. Rows from that index on move up by one.
    size_t pos = 0;
    while (pos < FItems.size() && cmpUsosVista(FItems[pos], v) <= 0)
        ++pos;
    FItems.insert(FItems.begin() + qsizetype(pos), std::move(v));
    return int(pos);
}

bool TDatos_Perfil_Utilizaciones::ItemEdit(int Item, Datos::TDatosPerfil_Giro Giro,
                                           Datos::TDatosPerfil_TipoAcabado TipoAcabado,
                                           Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                           Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                                           Datos::TDatosPerfil_Utilizacion_Cortes Cortes)
{
    // Everything is checked before the first assignment, so a refused edit leaves the row
    // untouched.
    if (Item < 0 || Item >= ItemsCount() || Giro == Datos::dpgUnknow || TipoAcabado == Datos::dptaUnknow ||
        SiApertura == Datos::dpusaUnknow || SiLado == Datos::dpuslUnknow || Cortes == Datos::dpuc_Unknow)
        return false;
    auto& it = FItems[size_t(Item)];
    // Only fields outside the sort key change, so the row keeps its place and its index. A
    // different use or sub-use takes a delete and a new add.
    it.Giro = Giro;
    it.TipoAcabado = TipoAcabado;
    it.SiApertura = SiApertura;
    it.SiLado = SiLado;
    it.Cortes = Cortes;
    return true;
}

bool TDatos_Perfil_Utilizaciones::ItemDelete(int Item)
{
    if (Item < 0 || Item >= ItemsCount())
        return false;
    // Later rows move down by one, so a caller deleting several by index has to go from the
    // highest to the lowest.
    FItems.erase(FItems.begin() + Item);
    return true;
}

int TDatos_Perfil_Utilizaciones::ItemIndex(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion) const
{
    const QString s = Recorta(Subutilizacion);
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Utilizacion == Utilizacion && FItems[i].Subutilizacion == s)
            return int(i);
    return -1;
}

int TDatos_Perfil_Utilizaciones::ItemIndexFirst(Datos::TDatosPerfil_Utilizacion Utilizacion) const
{
    // The view is sorted by use first, so the first hit is also the start of that use's run.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Utilizacion == Utilizacion)
            return int(i);
    return -1;
}

bool TDatos_Perfil_Utilizaciones::LoadFromFullset(const TDatos_Perfiles_Utilizaciones* Fullset)
{
    // The view is emptied even when Fullset is null, in which case the result is false.
    Clear();
    // Rows come in through ItemAdd, which gives them the view's profile, puts them in order and
    // keeps the first of any two with the same use and sub-use.
    const bool hay = Fullset && CargaDe(Fullset->Conjunto(), [this](const Item& it) { ItemAdd(it.Utilizacion, it.Subutilizacion, it.Giro, it.TipoAcabado, it.SiApertura, it.SiLado, it.Cortes); });
    return hay;
}

QString TDatos_Perfil_Utilizaciones::Rechazo() const
{
    // Applies the same rules as the set's ItemAdd, so a row the set would refuse is found before
    // saving, with a description that tells the user which one.
    return RechazoCon(ReglasUtilizaciones::Valido, ReglasUtilizaciones::Describe);
}

bool TDatos_Perfil_Utilizaciones::SaveToFullset(TDatos_Perfiles_Utilizaciones* Fullset, QString* Error) const
{
    // A null Fullset gives false and leaves Error unset. Rechazo is worked out before GuardaEn
    // starts, and the rows enter through the set's ItemAdd, which trims and checks them again and
    // keeps the set in order.
    return Fullset && GuardaEn(Fullset->Conjunto(), Rechazo(), Error, cmpUsos, [](Item& v) { v.Subutilizacion = Recorta(v.Subutilizacion); },
                               [&](Item&& v) { Fullset->ItemAdd(std::move(v)); });
}

// ---------------------------------------------------------------- texts

void Datos_Perfil_Utilizaciones::Utilizacion_CondicionesTexto(Datos::TDatosPerfil_Utilizacion_SiApertura SiApertura,
                                                              Datos::TDatosPerfil_Utilizacion_SiLado SiLado,
                                                              Datos::TDatosPerfil_Utilizacion_Cortes Cortes,
                                                              QString& Texto, bool Html)
{
    // Texto is purely an output: what the caller had in it is lost, and it stays empty when no
    // condition has a text.
    Texto.clear();
    // Conditions with value 0 or 1 give an empty string and so add nothing. The order of the
    // array, opening, side and cuts, is the order shown.
    const QString textos[] = {
        SiApertura > 1 ? Datos::DatosPerfil_Utilizacion_SiApertura_Texto(SiApertura, -1) : QString(),
        SiLado > 1 ? Datos::DatosPerfil_Utilizacion_SiLado_Texto(SiLado, -1) : QString(),
        Cortes > 1 ? Datos::DatosPerfil_Utilizacion_Cortes_Texto(Cortes, -1) : QString(),
    };
    for (const QString& t : textos) {
        if (t.isEmpty())
            continue;
        // The separator goes in only when some text is already there, so none leads or trails.
        // With opening text A, no side text and cuts text C, the plain form is "A | C"; the Html
        // form puts each on its own line behind a bold mark.
        if (Html) {
            if (!Texto.isEmpty())
                Texto += QStringLiteral("\r\n");
            Texto += QStringLiteral("<b>» </b>") + t;
        } else {
            if (!Texto.isEmpty())
                Texto += QStringLiteral(" | ");
            Texto += t;
        }
    }
}

} // namespace talvex
