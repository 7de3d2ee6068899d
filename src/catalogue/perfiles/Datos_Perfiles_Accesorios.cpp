/*
 * Keeps the accessory rules of all profiles in one sorted set, and a view for editing those of one
 * profile. Both store through an UpdateItem that normalises the item, picks a line number when
 * given -1, validates, and then overwrites the line with the same key or inserts a new one. The
 * key is profile, use, sub-use, kind, extended kind, accessory and line number, and both sides
 * build on one comparator for it. The view adds each accessory's name and state, which are for
 * display and are neither saved in the blob nor handed back to the set.
 */
#include "catalogue/perfiles/Datos_Perfiles_Accesorios.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "store/Global_Lookups.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

using ItemAc = TDatos_Perfil_Accesorios_Item;

// Key without Perfil: use, sub-use, kind, extended kind, accessory, line.
int cmpAccVista(const ItemAc& a, const ItemAc& b)
{
    // The line number is compared last, so the lines of one group stand together in rising order;
    // siguienteLinea depends on that.
    if (int c = ComparaGrupo(a, b))
        return c;
    if (int c = Compara3(int(a.Tipo), int(b.Tipo)))
        return c;
    if (int c = Compara3(a.TipoExtendido, b.TipoExtendido))
        return c;
    if (int c = Compara3(a.Accesorio, b.Accesorio))
        return c;
    return Compara3(a.Linea, b.Linea);
}

bool mismoGrupo(const ItemAc& a, const ItemAc& b)
{
    // A group is the key without profile and line number. The fields are compared as they stand,
    // so both items must already be normalised.
    return a.Utilizacion == b.Utilizacion && a.Subutilizacion == b.Subutilizacion && a.Tipo == b.Tipo &&
           a.TipoExtendido == b.TipoExtendido && a.Accesorio == b.Accesorio;
}

bool enRangoAcc(int v, int hi) { return v >= 0 && v <= hi; }

// The next free line of a's group among items [first, end) in key order.
int siguienteLinea(const std::vector<ItemAc>& items, int first, int end, const ItemAc& g)
{
    int linea = 0;
    for (int i = first; i < end; ++i) {
        const ItemAc& it = items[size_t(i)];
        if (mismoGrupo(it, g))
            linea = it.Linea + 1;
        else if (cmpAccVista(it, ItemAc{g.Perfil, g.Utilizacion, g.Subutilizacion, g.Tipo, g.TipoExtendido,
                                        g.Accesorio, {}, {}, 99999}) > 0)
            break;
    }
    return linea;
}

} // namespace

void ReglasAccesorios::Normaliza(ItemAc& v)
{
    // Perfil is left alone, so callers that need it trimmed must do so themselves.
    v.Subutilizacion = Recorta(v.Subutilizacion);
    v.Accesorio = Recorta(v.Accesorio);
    // The extended text means something for one kind only. Left in place for another, it would
    // make two otherwise equal items into different keys.
    if (v.Tipo != Datos::dpatTipoExtendido)
        v.TipoExtendido.clear();
}

bool ReglasAccesorios::MismoGrupo(ItemAc a, ItemAc b)
{
    // The items are taken by value, so normalising them here does not touch the caller's.
    Normaliza(a);
    Normaliza(b);
    return mismoGrupo(a, b);
}

int ReglasAccesorios::Compara(const ItemAc& a, const ItemAc& b)
{
    // Within one profile the set has the same order as the view, since both end in cmpAccVista.
    if (int c = Compara3(a.Perfil, b.Perfil))
        return c;
    return cmpAccVista(a, b);
}

bool ReglasAccesorios::Valido(const ItemAc& I, QString* Motivo)
{
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    if (EnBlanco(I.Accesorio))
        return no("accesorio en blanco");
    if (I.Utilizacion == 0 || I.Tipo == 0)
        return no("utilización o tipo sin definir");
    // Zero means undefined in each of these enums. A rule that does not care about a condition
    // must say so with the indifferent value, not leave it at zero.
    if (I.SiEmparejado == 0 || I.SiMecanismo == 0 || I.SiCanal16 == 0 || I.SiApertura == 0 || I.SiLado == 0 ||
        I.SiXUnidades == 0 || I.SiTipoCierre == 0 || I.SiSellado == 0 || I.SiJuntaCentral == 0 ||
        I.SiCalidad == 0 || I.SiMicroventilacion == 0)
        return no("condición sin definir");
    if (!enRangoAcc(I.Linea, 9999) || !enRangoAcc(I.Unidades, 9999) || !enRangoAcc(I.UnidadesMinimas, 9999) || !enRangoAcc(I.SiMedidaDe, 9999) ||
        !enRangoAcc(I.SiMedidaA, 9999))
        return no("línea, unidades o medidas fuera de 0 a 9999");
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(I.Factor >= 0 && I.Factor <= 9999.9999))
        return no("factor fuera de 0 a 9999,9999");
    // A quantity is either fixed or a factor with an optional minimum. Units 4 with factor 0 and
    // minimum 0 pass, units 4 with factor 1.5 do not, and all three at 0 pass too.
    if (I.Unidades != 0 && (I.Factor != 0 || I.UnidadesMinimas != 0))
        return no("unidades fijas junto con factor o unidades mínimas");
    // These are the texts that go into the blob. The accessory's name is not written, so it needs
    // no check.
    for (const QString* s : {&I.Perfil, &I.Subutilizacion, &I.TipoExtendido, &I.Accesorio})
        if (!TextoGuardable(*s, fcf_Ansi8))
            return no("texto con caracteres que no se pueden guardar");
    return true;
}

QString ReglasAccesorios::Describe(const ItemAc& I)
{
    QString s = QStringLiteral("Accesorio ") + I.Accesorio + QStringLiteral(" línea ") + QString::number(I.Linea) +
                QStringLiteral(" de la utilización ") + Datos::DatosPerfil_Utilizacion_Texto(I.Utilizacion, 0);
    if (!I.Subutilizacion.isEmpty())
        s += QStringLiteral(" (") + I.Subutilizacion + QLatin1Char(')');
    return s;
}

// ---------------------------------------------------------------- set

int TDatos_Perfiles_Accesorios::IndexOfFirstItem(const QString& Perfil) const
{
    return F.PrimeroDe(Recorta(Perfil));
}

int TDatos_Perfiles_Accesorios::FirstNewItemLine(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                                 const QString& Subutilizacion,
                                                 Datos::TDatosPerfilAccesorio_Tipo Tipo,
                                                 const QString& TipoExtendido, const QString& Accesorio) const
{
    // TipoExtendido is used as given, so for a kind that is not extended it must come in empty, as
    // it does from UpdateItem, which normalises first.
    Item g{Recorta(Perfil), Utilizacion, Recorta(Subutilizacion), Tipo, TipoExtendido, Recorta(Accesorio)};
    const QString p = g.Perfil;
    auto cmp = [&](const Item& it) { return Compara3(it.Perfil, p); };
    const int first = F.First(cmp);
    if (first < 0)
        return 0;
    // The search is limited to the run of this profile because siguienteLinea does not compare
    // profiles and would count another profile's lines.
    return siguienteLinea(F.Items, first, F.RunEnd(first, cmp), g);
}

int TDatos_Perfiles_Accesorios::IndexOfItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                            const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                                            const QString& TipoExtendido, const QString& Accesorio, int Linea) const
{
    Item k{Recorta(Perfil), Utilizacion, Recorta(Subutilizacion), Tipo, TipoExtendido, Recorta(Accesorio)};
    k.Linea = Linea;
    // A blank code matches nothing, so the search is spared.
    if (k.Perfil.isEmpty())
        return -1;
    return F.First([&](const Item& it) { return ReglasAccesorios::Compara(it, k); });
}

int TDatos_Perfiles_Accesorios::UpdateItem(Item V, QString* Motivo)
{
    V.Perfil = Recorta(V.Perfil);
    // Normalising has to come before the numbering and the search; otherwise the number would be
    // taken from a different group than the one the line is stored in.
    ReglasAccesorios::Normaliza(V);
    // Must come before the validation, which would refuse -1 as out of range. With another number
    // the caller names a line, and an existing one is overwritten.
    if (V.Linea == -1)
        V.Linea = FirstNewItemLine(V.Perfil, V.Utilizacion, V.Subutilizacion, V.Tipo, V.TipoExtendido, V.Accesorio);
    if (!ReglasAccesorios::Valido(V, Motivo))
        return -1;
    const int i = F.First([&](const Item& it) { return ReglasAccesorios::Compara(it, V); });
    if (i >= 0) {
        // The key fields are equal already, so only quantities, measures and conditions are
        // copied. The line keeps its index and the order is not disturbed.
        Item& it = *F.Edit(i);
        it.Unidades = V.Unidades;
        it.Factor = V.Factor;
        it.UnidadesMinimas = V.UnidadesMinimas;
        it.SiMedidaDe = V.SiMedidaDe;
        it.SiMedidaA = V.SiMedidaA;
        it.SiEmparejado = V.SiEmparejado;
        it.SiMecanismo = V.SiMecanismo;
        it.SiCanal16 = V.SiCanal16;
        it.SiApertura = V.SiApertura;
        it.SiLado = V.SiLado;
        it.SiXUnidades = V.SiXUnidades;
        it.SiTipoCierre = V.SiTipoCierre;
        it.SiSellado = V.SiSellado;
        it.SiJuntaCentral = V.SiJuntaCentral;
        it.SiCalidad = V.SiCalidad;
        it.SiMicroventilacion = V.SiMicroventilacion;
        return i;
    }
    // Name and state belong to the view, so whatever the caller brought is dropped.
    V.AccesorioNombre.clear();
    V.AccesorioEstado = Datos::daeUnknow;
    // The comparison reads V, so V may be moved only once the position is known.
    const int pos = F.InsertPos([&](const Item& it) { return ReglasAccesorios::Compara(it, V); });
    return F.Insert(pos, std::move(V));
}

bool TDatos_Perfiles_Accesorios::DeleteItems(const QString& Perfil)
{
    return F.BorraPerfil(Recorta(Perfil));
}

bool TDatos_Perfiles_Accesorios::RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    // Shares its work with CopyItems; only the last argument differs.
    return RenombraOCopia<TDatos_Perfil_Accesorios>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Accesorios::CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Accesorios>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

int TDatos_Perfiles_Accesorios::RenameItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                                           const QString& TipoExtendido, const QString& Accesorio, int Linea,
                                           const QString& NewAccesorio)
{
    if (EnBlanco(Perfil) || EnBlanco(Accesorio) || EnBlanco(NewAccesorio))
        return -1;
    const int i = IndexOfItem(Perfil, Utilizacion, Subutilizacion, Tipo, TipoExtendido, Accesorio, Linea);
    if (i < 0)
        return -1;
    // A copy, because the pointer from Get refers to an item that the next line removes.
    const Item antes = *F.Get(i);
    // Taken out before the new number is sought, so the line does not count itself when the
    // accessory stays the same.
    F.Erase(i, i + 1);
    Item nuevo = antes;
    nuevo.Accesorio = Recorta(NewAccesorio);
    nuevo.Linea = FirstNewItemLine(nuevo.Perfil, nuevo.Utilizacion, nuevo.Subutilizacion, nuevo.Tipo,
                                   nuevo.TipoExtendido, nuevo.Accesorio);
    // A line the set would refuse (a code it cannot store, no free number
    // left) goes back where it was: a rename never loses it.
    if (!ReglasAccesorios::Valido(nuevo, nullptr)) {
        // Nothing else has changed since the erase, so the old index is still the right place in
        // the order.
        F.Insert(i, antes);
        return -1;
    }
    // The number is free, so UpdateItem inserts, and it clears the name and state that belonged to
    // the former accessory.
    return UpdateItem(std::move(nuevo));
}

bool TDatos_Perfiles_Accesorios::LoadFromBytes(const QByteArray& Bytes)
{
    // Emptied first, so a failed read does not leave the former lines behind.
    F.Clear();
    const bool ok = LeeBlob(
        Bytes, fcf_Ansi8, QString::fromLatin1(ReglasAccesorios::kFirma), 39, F, [](TFileBinary& f, Item& it) {
            // Starting from zero gives the conversions below defined values even when the reading
            // stops early; leido then refuses the item.
            int u = 0, t = 0, c[11] = {};
            // The chain sets the order of reading and stops at the first failure. It must follow
            // SaveToBytes field by field, since a swap of two fields of the same type could pass
            // unnoticed.
            const bool leido = LeeCodigo(f, it.Perfil) && LeeEnum(f, u) && LeeCodigo(f, it.Subutilizacion) &&
                               LeeEnum(f, t) && f.Read_String(it.TipoExtendido) && LeeCodigo(f, it.Accesorio) &&
                               LeeSmallint(f, it.Linea) && LeeSmallint(f, it.Unidades) &&
                               CatalogoBlobs::LeeRealValido(f, it.Factor) &&
                               LeeSmallint(f, it.UnidadesMinimas) && LeeSmallint(f, it.SiMedidaDe) &&
                               LeeSmallint(f, it.SiMedidaA) && LeeEnum(f, c[0]) && LeeEnum(f, c[1]) &&
                               LeeEnum(f, c[2]) && LeeEnum(f, c[3]) && LeeEnum(f, c[4]) && LeeEnum(f, c[5]) &&
                               LeeEnum(f, c[6]) && LeeEnum(f, c[7]) && LeeEnum(f, c[8]) && LeeEnum(f, c[9]) &&
                               LeeEnum(f, c[10]);
            using namespace Datos;
            it.Utilizacion = DatosPerfil_Utilizacion_DeInteger(u);
            it.Tipo = DatosPerfilAccesorio_Tipo_DeInteger(t);
            // The same clearing as in Normaliza, so a loaded line has the key that UpdateItem
            // would build for it and can be found again.
            if (it.Tipo != dpatTipoExtendido)
                it.TipoExtendido.clear();
            // The indexes follow the order in the blob, which is not the order in which
            // ColumnasTexto shows the conditions. Swapping two would give each the other's value.
            it.SiEmparejado = DatosPerfilAccesorio_SiEmparejado_DeInteger(c[0]);
            it.SiMecanismo = DatosPerfilAccesorio_SiMecanismo_DeInteger(c[1]);
            it.SiCanal16 = DatosPerfilAccesorio_SiCanal16_DeInteger(c[2]);
            it.SiApertura = DatosPerfilAccesorio_SiApertura_DeInteger(c[3]);
            it.SiLado = DatosPerfilAccesorio_SiLado_DeInteger(c[4]);
            it.SiXUnidades = DatosPerfilAccesorio_SiXUnidades_DeInteger(c[5]);
            it.SiTipoCierre = DatosPerfilAccesorio_SiTipoCierre_DeInteger(c[6]);
            it.SiSellado = DatosPerfilAccesorio_SiSellado_DeInteger(c[7]);
            it.SiJuntaCentral = DatosPerfilAccesorio_SiJuntaCentral_DeInteger(c[8]);
            it.SiCalidad = DatosPerfilAccesorio_SiCalidad_DeInteger(c[9]);
            it.SiMicroventilacion = DatosPerfilAccesorio_SiMicroventilacion_DeInteger(c[10]);
            return leido && ReglasAccesorios::Valido(it);
        });
    // Runs after a failed read as well, because the searches depend on the order of whatever is in
    // the set.
    F.CheckOrder(ReglasAccesorios::Compara);
    return ok;
}

QByteArray TDatos_Perfiles_Accesorios::SaveToBytes() const
{
    // A new field has to be added here and in LoadFromBytes at the same position. Name and state
    // are left out because the view looks them up again on loading.
    return EscribeBlob(F, fcf_Ansi8, QString::fromLatin1(ReglasAccesorios::kFirma), 56,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           // Enums are written as one signed byte, so their values must not go
                           // beyond 127.
                           f.Write_Shortint(qint8(it.Utilizacion));
                           f.Write_String(it.Subutilizacion);
                           f.Write_Shortint(qint8(it.Tipo));
                           f.Write_String(it.TipoExtendido);
                           f.Write_String(it.Accesorio);
                           // Valido keeps the line number, units and measures at 9999 or less,
                           // which fits the 16 bits of these fields.
                           f.Write_Smallint(qint16(it.Linea));
                           f.Write_Smallint(qint16(it.Unidades));
                           f.Write_Double(it.Factor);
                           f.Write_Smallint(qint16(it.UnidadesMinimas));
                           f.Write_Smallint(qint16(it.SiMedidaDe));
                           f.Write_Smallint(qint16(it.SiMedidaA));
                           // The same sequence as c[0] to c[10] in LoadFromBytes.
                           for (int c : {int(it.SiEmparejado), int(it.SiMecanismo), int(it.SiCanal16),
                                         int(it.SiApertura), int(it.SiLado), int(it.SiXUnidades),
                                         int(it.SiTipoCierre), int(it.SiSellado), int(it.SiJuntaCentral),
                                         int(it.SiCalidad), int(it.SiMicroventilacion)})
                               f.Write_Shortint(qint8(c));
                       });
}

void TDatos_Perfiles_Accesorios::LoadFromField(db::TField* Field)
{
    LoadFromBytes(BytesDeCampo(Field));
}

void TDatos_Perfiles_Accesorios::SaveToField(db::TField* Field) const
{
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// ---------------------------------------------------------------- view

QString TDatos_Perfil_Accesorios::Accesorio_ANombre(const QString& Accesorio) const
{
    const QString a = Recorta(Accesorio);
    // A name already in the view is taken first, even an empty one, so several lines with the same
    // accessory need one global lookup.
    for (const Item& it : FItems)
        if (it.Accesorio == a)
            return it.AccesorioNombre;
    QString nombre;
    Global::Accesori_Nombre(a, nombre);
    return nombre;
}

Datos::TDatosArticulo_Estado TDatos_Perfil_Accesorios::Accesorio_AEstado(const QString& Accesorio) const
{
    const QString a = Recorta(Accesorio);
    // The same shortcut as for the name: the first line with this accessory answers, and the
    // global lookup runs only when there is none.
    for (const Item& it : FItems)
        if (it.Accesorio == a)
            return it.AccesorioEstado;
    return Global::Accesori_Estado(a);
}

int TDatos_Perfil_Accesorios::IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                               const QString& Subutilizacion) const
{
    return PrimeroDeUso(Utilizacion, Subutilizacion);
}

int TDatos_Perfil_Accesorios::FirstNewItemLine(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                               const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                                               const QString& TipoExtendido, const QString& Accesorio) const
{
    const Item g{FPerfil, Utilizacion, Recorta(Subutilizacion), Tipo, TipoExtendido, Recorta(Accesorio)};
    // The view holds one profile, so the whole list is the range to search.
    return siguienteLinea(FItems, 0, ItemsCount(), g);
}

int TDatos_Perfil_Accesorios::IndexOfItem(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                          const QString& Subutilizacion, Datos::TDatosPerfilAccesorio_Tipo Tipo,
                                          const QString& TipoExtendido, const QString& Accesorio, int Linea) const
{
    Item k{FPerfil, Utilizacion, Recorta(Subutilizacion), Tipo, TipoExtendido, Recorta(Accesorio)};
    k.Linea = Linea;
    // cmpAccVista leaves the profile out, so the lines are told apart by the rest of the key
    // alone.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (cmpAccVista(FItems[i], k) == 0)
            return int(i);
    return -1;
}

int TDatos_Perfil_Accesorios::UpdateItem(Item V)
{
    // Whatever profile the item brings is replaced by the view's own.
    V.Perfil = FPerfil;
    ReglasAccesorios::Normaliza(V);
    if (V.Linea == -1)
        V.Linea = FirstNewItemLine(V.Utilizacion, V.Subutilizacion, V.Tipo, V.TipoExtendido, V.Accesorio);
    // The check works on a copy, so the dash put in for a blank code never reaches the stored
    // line.
    Item comprobar = V;
    if (EnBlanco(comprobar.Perfil))
        comprobar.Perfil = QStringLiteral("-"); // the view checks everything but its own code
    if (!ReglasAccesorios::Valido(comprobar))
        return -1;
    const int i = IndexOfItem(V.Utilizacion, V.Subutilizacion, V.Tipo, V.TipoExtendido, V.Accesorio, V.Linea);
    if (i >= 0) {
        Item& it = FItems[size_t(i)];
        // The assignment below replaces the whole item, so the looked-up name and state are set
        // aside and put back. They still hold, because an equal key means the same accessory.
        const QString nombre = it.AccesorioNombre;
        const auto estado = it.AccesorioEstado;
        it = std::move(V);
        it.AccesorioNombre = nombre;
        it.AccesorioEstado = estado;
        return i;
    }
    // Done before the insertion because both lookups scan FItems first and would otherwise meet
    // this very line with the values it came with.
    V.AccesorioNombre = Accesorio_ANombre(V.Accesorio);
    V.AccesorioEstado = Accesorio_AEstado(V.Accesorio);
    size_t pos = 0;
    while (pos < FItems.size() && cmpAccVista(FItems[pos], V) <= 0)
        ++pos;
    FItems.insert(FItems.begin() + qsizetype(pos), std::move(V));
    return int(pos);
}

bool TDatos_Perfil_Accesorios::DeleteItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                          Datos::TDatosPerfilAccesorio_Tipo Tipo, const QString& TipoExtendido,
                                          const QString& Accesorio, int Linea)
{
    // When no line has this key, BorraEn receives -1.
    return BorraEn(IndexOfItem(Utilizacion, Subutilizacion, Tipo, TipoExtendido, Accesorio, Linea));
}

bool TDatos_Perfil_Accesorios::DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion)
{
    return BorraUso(Utilizacion, Subutilizacion);
}

bool TDatos_Perfil_Accesorios::LoadFromFullset(const TDatos_Perfiles_Accesorios* Fullset)
{
    // UpdateItem normalises and checks each line and gives it its name and state; a line it
    // refuses does not enter the view.
    return CargaDeConjunto(Fullset, [this](const Item& it) { UpdateItem(it); });
}

QString TDatos_Perfil_Accesorios::Rechazo() const
{
    // Uses the same rules as the set and, unlike UpdateItem in the view, puts nothing in place of
    // a blank profile code.
    return RechazoCon(ReglasAccesorios::Valido, ReglasAccesorios::Describe);
}

bool TDatos_Perfil_Accesorios::SaveToFullset(TDatos_Perfiles_Accesorios* Fullset, QString* Error) const
{
    // A null Fullset gives false without touching Error. Otherwise the first function brings a
    // line into the form the set keeps, normalised and without name or state, and the second
    // stores it through the set's own UpdateItem, so its checks apply again.
    return Fullset && GuardaEn(Fullset->Conjunto(), Rechazo(), Error, ReglasAccesorios::Compara, [](Item& v) {
                                   ReglasAccesorios::Normaliza(v);
                                   v.AccesorioNombre.clear();
                                   v.AccesorioEstado = Datos::daeUnknow;
                               },
                               [&](Item&& v) { Fullset->UpdateItem(std::move(v)); });
}

} // namespace talvex
