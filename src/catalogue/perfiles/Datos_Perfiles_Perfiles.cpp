/*
 * Keeps the rules by which one profile brings another along, both as a sorted set covering many
 * profiles and as a view of the profile being edited. Blob bytes are read into the set, the view
 * loads rules from it through its own UpdateItem, and saving sends them back through the set's
 * UpdateItem before the set is serialised again. Both sides share one validation, one
 * normalisation and one key order. Key texts have to be trimmed before any comparison, and a Linea
 * of -1 has to become a real number before validation. The associated name and state are filled in
 * by the view and left empty in the set.
 */
#include "catalogue/perfiles/Datos_Perfiles_Perfiles.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

using ItemPP = TDatos_Perfil_Perfiles_Item;

// Group key without Perfil (all key parts but the line).
int cmpGrupoPP(const ItemPP& a, const ItemPP& b)
{
    // Each comparison runs only when the earlier ones tie, so their order is the sort order.
    // Changing it would invalidate the scan in siguienteLineaPP, which expects a group's rules to
    // be adjacent.
    if (int c = ComparaGrupo(a, b))
        return c;
    if (int c = Compara3(a.PerfilAsociadoCod, b.PerfilAsociadoCod))
        return c;
    if (int c = Compara3(int(a.PerfilAsociadoUti), int(b.PerfilAsociadoUti)))
        return c;
    return Compara3(a.PerfilAsociadoSub, b.PerfilAsociadoSub);
}

int cmpPPVista(const ItemPP& a, const ItemPP& b)
{
    // Leaves Perfil out because the items of a view belong to one profile. Linea comes last, so
    // the lines of a group stand in ascending order.
    if (int c = cmpGrupoPP(a, b))
        return c;
    return Compara3(a.Linea, b.Linea);
}

void normalizaPP(ItemPP& v)
{
    // Trims the key texts except Perfil, which the callers set themselves: the set trims it and
    // the view imposes its own code. Without this, "A1 " and "A1" would be two different keys.
    v.Subutilizacion = Recorta(v.Subutilizacion);
    v.PerfilAsociadoCod = Recorta(v.PerfilAsociadoCod);
    v.PerfilAsociadoSub = Recorta(v.PerfilAsociadoSub);
}

int siguienteLineaPP(const std::vector<ItemPP>& items, int first, int end, const ItemPP& g)
{
    int linea = 0;
    for (int i = first; i < end; ++i) {
        const int c = cmpGrupoPP(items[size_t(i)], g);
        if (c == 0)
            linea = items[size_t(i)].Linea + 1;
        else if (c > 0)
            break;
    }
    return linea;
}

void copiaCondiciones(ItemPP& a, const ItemPP& b)
{
    // Copies the nine conditions and nothing else. The key stays as it is, so the item keeps its
    // sorted place, and the name and state already held are not overwritten.
    a.CorteIzq = b.CorteIzq;
    a.CorteDer = b.CorteDer;
    a.SiEmparejado = b.SiEmparejado;
    a.SiMecanismo = b.SiMecanismo;
    a.SiApertura = b.SiApertura;
    a.SiLado = b.SiLado;
    a.SiTipoCierre = b.SiTipoCierre;
    a.SiCalidad = b.SiCalidad;
    a.SiCorte = b.SiCorte;
}

} // namespace

int ReglasPerfiles::Compara(const ItemPP& a, const ItemPP& b)
{
    // Perfil goes first so that the rules of a profile form one unbroken run, which
    // FirstNewItemLine relies on. Inside the run the order is the same as in the view.
    if (int c = Compara3(a.Perfil, b.Perfil))
        return c;
    return cmpPPVista(a, b);
}

bool ReglasPerfiles::Valido(const ItemPP& I, QString* Motivo)
{
    // The checks run in order and stop at the first failure, so Motivo gets one reason even when
    // several values are wrong.
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    if (EnBlanco(I.PerfilAsociadoCod))
        return no("perfil asociado en blanco");
    // Zero is the undefined value of these enumerations, and it is also what a fresh item starts
    // with, so a rule whose fields were not filled in is refused here.
    if (I.Utilizacion == 0 || I.PerfilAsociadoUti == 0)
        return no("utilización sin definir");
    if (I.CorteIzq == 0 || I.CorteDer == 0 || I.SiEmparejado == 0 || I.SiMecanismo == 0 || I.SiApertura == 0 ||
        I.SiLado == 0 || I.SiTipoCierre == 0 || I.SiCalidad == 0 || I.SiCorte == 0)
        return no("condición sin definir");
    // A Linea of -1, the request for a new number, fails this test, so both UpdateItem methods
    // resolve it beforehand. The upper limit also fits the 16-bit integer that SaveToBytes writes.
    if (I.Linea < 0 || I.Linea > 9999)
        return no("línea fuera de 0 a 9999");
    // Tests the four texts that go into the blob, in the format the blob is written with. The
    // associated name is left out because it is not saved.
    for (const QString* s : {&I.Perfil, &I.Subutilizacion, &I.PerfilAsociadoCod, &I.PerfilAsociadoSub})
        if (!TextoGuardable(*s, fcf_Ansi8))
            return no("texto con caracteres que no se pueden guardar");
    return true;
}

QString ReglasPerfiles::Describe(const ItemPP& I)
{
    // Builds the text that identifies a rule to the user in a refusal; the sub-use is added in
    // brackets when there is one.
    QString s = QStringLiteral("Perfil asociado ") + I.PerfilAsociadoCod + QStringLiteral(" línea ") +
                QString::number(I.Linea) + QStringLiteral(" de la utilización ") +
                Datos::DatosPerfil_Utilizacion_Texto(I.Utilizacion, 0);
    if (!I.Subutilizacion.isEmpty())
        s += QStringLiteral(" (") + I.Subutilizacion + QLatin1Char(')');
    return s;
}

// ---------------------------------------------------------------- set

int TDatos_Perfiles_Perfiles::IndexOfFirstItem(const QString& Perfil) const
{
    return F.PrimeroDe(Recorta(Perfil));
}

int TDatos_Perfiles_Perfiles::FirstNewItemLine(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                               const QString& Subutilizacion, const QString& PerfilAsociadoCod,
                                               Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                                               const QString& PerfilAsociadoSub) const
{
    // The braces fill the first six fields of the item by position. Swapping neighbouring fields
    // of the same type in the struct would still compile but would build the wrong key.
    Item g{Recorta(Perfil), Utilizacion, Subutilizacion, PerfilAsociadoCod, PerfilAsociadoUti, PerfilAsociadoSub};
    normalizaPP(g);
    auto cmp = [&](const Item& it) { return Compara3(it.Perfil, g.Perfil); };
    const int first = F.First(cmp);
    return first < 0 ? 0 : siguienteLineaPP(F.Items, first, F.RunEnd(first, cmp), g);
}

int TDatos_Perfiles_Perfiles::IndexOfItem(const QString& Perfil, Datos::TDatosPerfil_Utilizacion Utilizacion,
                                          const QString& Subutilizacion, const QString& PerfilAsociadoCod,
                                          Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                                          const QString& PerfilAsociadoSub, int Linea) const
{
    Item k{Recorta(Perfil), Utilizacion, Subutilizacion, PerfilAsociadoCod, PerfilAsociadoUti, PerfilAsociadoSub};
    normalizaPP(k);
    // Linea is set apart because the associated name and state stand before it in the struct, out
    // of reach of the six positional values.
    k.Linea = Linea;
    if (k.Perfil.isEmpty())
        return -1;
    return F.First([&](const Item& it) { return ReglasPerfiles::Compara(it, k); });
}

bool TDatos_Perfiles_Perfiles::UpdateItem(Item V, QString* Motivo)
{
    // Trimming comes first because the line number, the validation and the search all work on the
    // normalised key.
    V.Perfil = Recorta(V.Perfil);
    normalizaPP(V);
    if (V.Linea == -1)
        V.Linea = FirstNewItemLine(V.Perfil, V.Utilizacion, V.Subutilizacion, V.PerfilAsociadoCod,
                                   V.PerfilAsociadoUti, V.PerfilAsociadoSub);
    if (!ReglasPerfiles::Valido(V, Motivo))
        return false;
    const int i = F.First([&](const Item& it) { return ReglasPerfiles::Compara(it, V); });
    if (i >= 0) {
        copiaCondiciones(*F.Edit(i), V);
        return true;
    }
    // The set does not keep the associated name and state; the view looks them up again when it
    // loads the rule.
    V.PerfilAsociadoNom.clear();
    V.PerfilAsociadoEst = Datos::daeUnknow;
    // The position is worked out before V is moved from, with the same comparison as the search,
    // so the set stays sorted.
    const int pos = F.InsertPos([&](const Item& it) { return ReglasPerfiles::Compara(it, V); });
    F.Insert(pos, std::move(V));
    return true;
}

bool TDatos_Perfiles_Perfiles::DeleteItems(const QString& Perfil)
{
    return F.BorraPerfil(Recorta(Perfil));
}

bool TDatos_Perfiles_Perfiles::RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    // Renaming and copying share one routine; the last argument, true here and false in CopyItems,
    // tells them apart.
    return RenombraOCopia<TDatos_Perfil_Perfiles>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Perfiles::CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Perfiles>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

bool TDatos_Perfiles_Perfiles::LoadFromBytes(const QByteArray& Bytes)
{
    // Emptied before reading, so rules from an earlier load cannot mix with the new ones.
    F.Clear();
    const bool ok = LeeBlob(
        Bytes, fcf_Ansi8, QString::fromLatin1(ReglasPerfiles::kFirma), 21, F, [](TFileBinary& f, Item& it) {
            // The fields are read in exactly the order SaveToBytes writes them. The && chain stops
            // at the first failed read and leaves the remaining values at 0; the conversions below
            // still run, but the item is then refused through leido.
            int u = 0, au = 0, c[9] = {};
            const bool leido = LeeCodigo(f, it.Perfil) && LeeEnum(f, u) && LeeCodigo(f, it.Subutilizacion) &&
                               LeeCodigo(f, it.PerfilAsociadoCod) && LeeEnum(f, au) &&
                               LeeCodigo(f, it.PerfilAsociadoSub) && LeeSmallint(f, it.Linea) && LeeEnum(f, c[0]) &&
                               LeeEnum(f, c[1]) && LeeEnum(f, c[2]) && LeeEnum(f, c[3]) && LeeEnum(f, c[4]) &&
                               LeeEnum(f, c[5]) && LeeEnum(f, c[6]) && LeeEnum(f, c[7]) && LeeEnum(f, c[8]);
            using namespace Datos;
            it.Utilizacion = DatosPerfil_Utilizacion_DeInteger(u);
            it.PerfilAsociadoUti = DatosPerfil_Utilizacion_DeInteger(au);
            it.CorteIzq = DatosPerfilPerfil_CopiarCorte_DeInteger(c[0]);
            it.CorteDer = DatosPerfilPerfil_CopiarCorte_DeInteger(c[1]);
            it.SiEmparejado = DatosPerfilPerfil_SiEmparejado_DeInteger(c[2]);
            it.SiMecanismo = DatosPerfilPerfil_SiMecanismo_DeInteger(c[3]);
            it.SiApertura = DatosPerfilPerfil_SiApertura_DeInteger(c[4]);
            it.SiLado = DatosPerfilPerfil_SiLado_DeInteger(c[5]);
            it.SiTipoCierre = DatosPerfilPerfil_SiTipoCierre_DeInteger(c[6]);
            it.SiCalidad = DatosPerfilPerfil_SiCalidad_DeInteger(c[7]);
            it.SiCorte = DatosPerfilPerfil_SiCorte_DeInteger(c[8]);
            return leido && ReglasPerfiles::Valido(it);
        });
    // Uses the same comparison as the searches. The result returned was fixed before this call, so
    // it reports on the reading alone.
    F.CheckOrder(ReglasPerfiles::Compara);
    return ok;
}

QByteArray TDatos_Perfiles_Perfiles::SaveToBytes() const
{
    // Any change to the fields or their order must be made in LoadFromBytes too. The enumerations
    // go out as 8-bit integers and Linea as a 16-bit one.
    return EscribeBlob(F, fcf_Ansi8, QString::fromLatin1(ReglasPerfiles::kFirma), 40,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           f.Write_Shortint(qint8(it.Utilizacion));
                           f.Write_String(it.Subutilizacion);
                           f.Write_String(it.PerfilAsociadoCod);
                           f.Write_Shortint(qint8(it.PerfilAsociadoUti));
                           f.Write_String(it.PerfilAsociadoSub);
                           f.Write_Smallint(qint16(it.Linea));
                           for (int c : {int(it.CorteIzq), int(it.CorteDer), int(it.SiEmparejado),
                                         int(it.SiMecanismo), int(it.SiApertura), int(it.SiLado),
                                         int(it.SiTipoCierre), int(it.SiCalidad), int(it.SiCorte)})
                               f.Write_Shortint(qint8(c));
                       });
}

void TDatos_Perfiles_Perfiles::LoadFromField(db::TField* Field)
{
    // The result of LoadFromBytes is not passed on; a caller that needs it has to use that method
    // directly.
    LoadFromBytes(BytesDeCampo(Field));
}

void TDatos_Perfiles_Perfiles::SaveToField(db::TField* Field) const
{
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// ---------------------------------------------------------------- view

QString TDatos_Perfil_Perfiles::PerfilAsociado_ANombre(const QString& PerfilAsociado) const
{
    // Rules are sorted by use before associated code, so equal codes may lie apart and the whole
    // view is scanned. The first rule inserted with a code asks Global, and later ones with that
    // code reuse its answer.
    const QString a = Recorta(PerfilAsociado);
    for (const Item& it : FItems)
        if (it.PerfilAsociadoCod == a)
            return it.PerfilAsociadoNom;
    return Global::Perfil_Nombre(a);
}

Datos::TDatosArticulo_Estado TDatos_Perfil_Perfiles::PerfilAsociado_AEstado(const QString& PerfilAsociado) const
{
    const QString a = Recorta(PerfilAsociado);
    for (const Item& it : FItems)
        if (it.PerfilAsociadoCod == a)
            return it.PerfilAsociadoEst;
    return Global::Perfil_Estado(a);
}

int TDatos_Perfil_Perfiles::IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                             const QString& Subutilizacion) const
{
    return PrimeroDeUso(Utilizacion, Subutilizacion);
}

int TDatos_Perfil_Perfiles::FirstNewItemLine(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                             const QString& Subutilizacion, const QString& PerfilAsociadoCod,
                                             Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                                             const QString& PerfilAsociadoSub) const
{
    // The whole vector can be scanned because the view holds one profile; FPerfil fills its place
    // in the item but takes no part in the group comparison.
    Item g{FPerfil, Utilizacion, Subutilizacion, PerfilAsociadoCod, PerfilAsociadoUti, PerfilAsociadoSub};
    normalizaPP(g);
    return siguienteLineaPP(FItems, 0, ItemsCount(), g);
}

int TDatos_Perfil_Perfiles::IndexOfItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                        const QString& PerfilAsociadoCod,
                                        Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                                        const QString& PerfilAsociadoSub, int Linea) const
{
    Item k{FPerfil, Utilizacion, Subutilizacion, PerfilAsociadoCod, PerfilAsociadoUti, PerfilAsociadoSub};
    normalizaPP(k);
    k.Linea = Linea;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (cmpPPVista(FItems[i], k) == 0)
            return int(i);
    return -1;
}

int TDatos_Perfil_Perfiles::UpdateItem(Item V)
{
    // Overwrites whatever profile the caller put in the item, so a rule taken from another profile
    // joins this one.
    V.Perfil = FPerfil;
    normalizaPP(V);
    if (V.Linea == -1)
        V.Linea = FirstNewItemLine(V.Utilizacion, V.Subutilizacion, V.PerfilAsociadoCod, V.PerfilAsociadoUti,
                                   V.PerfilAsociadoSub);
    // The placeholder goes into a copy, so rules can be edited before the profile has a code while
    // V keeps the blank one.
    Item comprobar = V;
    if (EnBlanco(comprobar.Perfil))
        comprobar.Perfil = QStringLiteral("-"); // the view checks everything but its own code
    if (!ReglasPerfiles::Valido(comprobar))
        return -1;
    const int i = IndexOfItem(V.Utilizacion, V.Subutilizacion, V.PerfilAsociadoCod, V.PerfilAsociadoUti,
                              V.PerfilAsociadoSub, V.Linea);
    if (i >= 0) {
        copiaCondiciones(FItems[size_t(i)], V);
        return i;
    }
    V.PerfilAsociadoNom = PerfilAsociado_ANombre(V.PerfilAsociadoCod);
    V.PerfilAsociadoEst = PerfilAsociado_AEstado(V.PerfilAsociadoCod);
    // No equal key exists at this point, so the loop stops at the first greater item and the view
    // stays sorted. Indexes obtained earlier for later rules move up by one.
    size_t pos = 0;
    while (pos < FItems.size() && cmpPPVista(FItems[pos], V) <= 0)
        ++pos;
    FItems.insert(FItems.begin() + qsizetype(pos), std::move(V));
    return int(pos);
}

bool TDatos_Perfil_Perfiles::DeleteItem(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion,
                                        const QString& PerfilAsociadoCod,
                                        Datos::TDatosPerfil_Utilizacion PerfilAsociadoUti,
                                        const QString& PerfilAsociadoSub, int Linea)
{
    return BorraEn(
        IndexOfItem(Utilizacion, Subutilizacion, PerfilAsociadoCod, PerfilAsociadoUti, PerfilAsociadoSub, Linea));
}

bool TDatos_Perfil_Perfiles::DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion)
{
    return BorraUso(Utilizacion, Subutilizacion);
}

bool TDatos_Perfil_Perfiles::LoadFromFullset(const TDatos_Perfiles_Perfiles* Fullset)
{
    // Loading through UpdateItem, rather than copying the items as they are, is what fills in the
    // associated name and state.
    return CargaDeConjunto(Fullset, [this](const Item& it) { UpdateItem(it); });
}

QString TDatos_Perfil_Perfiles::Rechazo() const
{
    return RechazoCon(ReglasPerfiles::Valido, ReglasPerfiles::Describe);
}

bool TDatos_Perfil_Perfiles::SaveToFullset(TDatos_Perfiles_Perfiles* Fullset, QString* Error) const
{
    // A null Fullset gives false and leaves Error untouched. The first lambda brings each item to
    // the form the set stores, without name and state, and the second inserts through the set's
    // UpdateItem.
    return Fullset && GuardaEn(Fullset->Conjunto(), Rechazo(), Error, ReglasPerfiles::Compara, [](Item& v) {
                                   normalizaPP(v);
                                   v.PerfilAsociadoNom.clear();
                                   v.PerfilAsociadoEst = Datos::daeUnknow;
                               },
                               [&](Item&& v) { Fullset->UpdateItem(std::move(v)); });
}

} // namespace talvex
