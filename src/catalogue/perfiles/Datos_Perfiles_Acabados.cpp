/*
 * Keeps the finishes and costs of all profiles in one sorted set, and those of the profile being
 * edited in a view. LoadFromBytes fills the set from a blob, LoadFromFullset copies one profile's
 * finishes into the view, SaveToFullset hands them back together with the verdict of Rechazo, and
 * SaveToBytes writes the set out again. Set and view rely on their order for searching and
 * inserting, and reader and writer must agree on the order of the fields.
 */
#include "catalogue/perfiles/Datos_Perfiles_Acabados.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

using ItemA = TDatos_Perfil_Acabados_Item;

// With the profile compared first, the finishes of one profile lie next to each other in the set.
// The cost is no part of the key.
int cmpAcabados(const ItemA& a, const ItemA& b)
{
    if (int c = Compara3(a.Perfil, b.Perfil))
        return c;
    return Compara3(a.Acabado, b.Acabado);
}

bool costeAcabadoValido(double c) { return c >= 0 && c <= 999.999; } // NaN fails

} // namespace

bool ReglasAcabados::Valido(const ItemA& I, QString* Motivo)
{
    // The first rule that fails decides the reason given, so the order of the checks is also the
    // order in which the user meets them.
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    if (EnBlanco(I.Acabado))
        return no("acabado en blanco");
    if (!costeAcabadoValido(I.Coste))
        return no("coste fuera de 0 a 999,999");
    // The blob is written as fcf_Ansi8, so a text that does not fit that format is refused before
    // it gets into the set.
    if (!TextoGuardable(I.Perfil, fcf_Ansi8) || !TextoGuardable(I.Acabado, fcf_Ansi8))
        return no("texto con caracteres que no se pueden guardar");
    return true;
}

QString ReglasAcabados::Describe(const ItemA& I) { return QStringLiteral("Acabado ") + I.Acabado; }

// ---------------------------------------------------------------- set

int TDatos_Perfiles_Acabados::ItemAdd(const QString& Perfil, const QString& Acabado, double Coste)
{
    // Recorta runs before the check and the insertion, so the stored key has the same form as the
    // one ItemIndex searches for.
    Item v{Recorta(Perfil), Recorta(Acabado), Coste};
    if (!ReglasAcabados::Valido(v))
        return -1;
    const int pos = F.InsertPos([&](const Item& it) { return cmpAcabados(it, v); });
    return F.Insert(pos, std::move(v));
}

int TDatos_Perfiles_Acabados::ItemIndex(const QString& Perfil, const QString& Acabado) const
{
    const Item k{Recorta(Perfil), Recorta(Acabado), 0};
    return F.First([&](const Item& it) { return cmpAcabados(it, k); });
}

int TDatos_Perfiles_Acabados::ItemIndexFirst(const QString& Perfil) const
{
    return F.PrimeroDe(Recorta(Perfil));
}

int TDatos_Perfiles_Acabados::ItemsCountOf(const QString& Perfil) const
{
    return F.CuentaDe(Recorta(Perfil));
}

bool TDatos_Perfiles_Acabados::ItemsDelete(const QString& Perfil)
{
    return F.BorraPerfil(Recorta(Perfil));
}

bool TDatos_Perfiles_Acabados::ItemsRename(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    // The last argument is all that tells a rename from the copy in ItemsCopy.
    return RenombraOCopia<TDatos_Perfil_Acabados>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Acabados::ItemsCopy(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Acabados>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

bool TDatos_Perfiles_Acabados::LoadFromBytes(const QByteArray& Bytes)
{
    // Emptied first, so the former lines do not survive a failed read.
    F.Clear();
    // An item counts only if its fields can be read in the order SaveToBytes writes them and it
    // then passes Valido; the chain stops at the first failure.
    const bool ok = LeeBlob(Bytes, fcf_Ansi8, QString::fromLatin1(ReglasAcabados::kFirma), 12, F,
                            [](TFileBinary& f, Item& it) {
                                return LeeCodigo(f, it.Perfil) && LeeCodigo(f, it.Acabado) &&
                                       CatalogoBlobs::LeeRealValido(f, it.Coste) && ReglasAcabados::Valido(it);
                            });
    F.CheckOrder(cmpAcabados);
    return ok;
}

QByteArray TDatos_Perfiles_Acabados::SaveToBytes() const
{
    return EscribeBlob(F, fcf_Ansi8, QString::fromLatin1(ReglasAcabados::kFirma), 24,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           f.Write_String(it.Acabado);
                           f.Write_Double(it.Coste);
                       });
}

void TDatos_Perfiles_Acabados::LoadFromField(db::TField* Field)
{
    LoadFromBytes(BytesDeCampo(Field));
}

void TDatos_Perfiles_Acabados::SaveToField(db::TField* Field) const
{
    // Passed as a callback, so GuardaEnCampo decides when the bytes are built.
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// ---------------------------------------------------------------- view

int TDatos_Perfil_Acabados::ItemAdd(const QString& Acabado, double Coste)
{
    // The profile code is not checked here, so finishes can be entered before the profile has one;
    // the full rules come in with Rechazo.
    Item v{FPerfil, Recorta(Acabado), Coste};
    if (v.Acabado.isEmpty() || !costeAcabadoValido(Coste) || !TextoGuardable(v.Acabado, fcf_Ansi8) ||
        ItemIndex(v.Acabado) >= 0)
        return -1;
    size_t pos = 0;
    // Stops at the first greater finish, which keeps the view sorted: adding B to A and C steps
    // past A, stops at C and inserts at 1.
    while (pos < FItems.size() && Compara3(FItems[pos].Acabado, v.Acabado) <= 0)
        ++pos;
    FItems.insert(FItems.begin() + qsizetype(pos), std::move(v));
    return int(pos);
}

bool TDatos_Perfil_Acabados::ItemEdit(int Item, double Coste)
{
    if (Item < 0 || Item >= ItemsCount() || !costeAcabadoValido(Coste))
        return false;
    // Only the cost can change in place. The finish is the key and decides the position, so
    // another finish means deleting and adding.
    FItems[size_t(Item)].Coste = Coste;
    return true;
}

bool TDatos_Perfil_Acabados::ItemDelete(int Item)
{
    if (Item < 0 || Item >= ItemsCount())
        return false;
    FItems.erase(FItems.begin() + Item);
    return true;
}

int TDatos_Perfil_Acabados::ItemIndex(const QString& Acabado) const
{
    const QString a = Recorta(Acabado);
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Acabado == a)
            return int(i);
    return -1;
}

bool TDatos_Perfil_Acabados::LoadFromFullset(const TDatos_Perfiles_Acabados* Fullset)
{
    Clear();
    // Lines go through ItemAdd, not a plain copy, so a repeated finish or a cost out of range does
    // not enter the view.
    const bool hay = Fullset && CargaDe(Fullset->Conjunto(), [this](const Item& it) { ItemAdd(it.Acabado, it.Coste); });
    return hay;
}

QString TDatos_Perfil_Acabados::Rechazo() const
{
    return RechazoCon(ReglasAcabados::Valido, ReglasAcabados::Describe);
}

bool TDatos_Perfil_Acabados::SaveToFullset(TDatos_Perfiles_Acabados* Fullset, QString* Error) const
{
    // A null Fullset gives false and leaves Error untouched.
    return Fullset && GuardaEn(Fullset->Conjunto(), Rechazo(), Error, cmpAcabados, [](Item& v) { v.Acabado = Recorta(v.Acabado); },
                               [&](Item&& v) { Fullset->ItemAdd(v.Perfil, v.Acabado, v.Coste); });
}

} // namespace talvex
