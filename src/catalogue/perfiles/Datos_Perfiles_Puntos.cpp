/*
 * Keeps the points of the profiles, each with its case, coordinates, conditions and the other
 * profiles it applies to, as a sorted set and as a view of one profile. Normaliza first blanks
 * what the case does not use, Valido then checks the rest, and the item is either merged into the
 * point with the same key or inserted in order. Coordinates belong to the key, while the lists of
 * other series and codes do not. The set travels to and from a binary field, and the view is
 * loaded from it and saved back through the UpdateItem methods.
 */
#include "catalogue/perfiles/Datos_Perfiles_Puntos.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/general/General_Arrays.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

using ItemPt = TDatos_Perfil_Puntos_Item;

// Everything that tells two points apart is compared here, so changing X from 10 to 10.5 makes a
// different point, not an update. OtrosTodos, the two lists and Marked are left out; points that
// differ in those alone count as the same one.
int cmpPuntoVista(const ItemPt& a, const ItemPt& b)
{
    if (int c = ComparaGrupo(a, b))
        return c;
    if (int c = Compara3(int(a.Caso), int(b.Caso)))
        return c;
    if (int c = Compara3(int(a.OtroUtilizacion), int(b.OtroUtilizacion)))
        return c;
    if (int c = Compara3(a.OtroSubutilizacionSi, b.OtroSubutilizacionSi))
        return c;
    if (int c = Compara3(a.OtroSubutilizacionCual, b.OtroSubutilizacionCual))
        return c;
    if (int c = Compara3(int(a.SiCorte), int(b.SiCorte)))
        return c;
    if (int c = Compara3(int(a.SiLado), int(b.SiLado)))
        return c;
    if (int c = Compara3(a.X, b.X))
        return c;
    if (int c = Compara3(a.Y, b.Y))
        return c;
    if (int c = Compara3(int(a.Recomendado), int(b.Recomendado)))
        return c;
    return Compara3(int(a.GirarOtro), int(b.GirarOtro));
}

bool coordenadaValida(double v)
{
    // Both limits are valid values. The test has to stay in this positive form: asking instead
    // whether v is below the minimum or above the maximum would let NaN through.
    return v >= ReglasPuntos::kCoordenadaMin && v <= ReglasPuntos::kCoordenadaMax; // NaN fails
}

void mezclaOtros(ItemPt& a, const ItemPt& b)
{
    // Updating an existing point widens it and does not narrow it: a point for code A updated with
    // code B ends up with both, and OtrosTodos stays true once set. To take a code out, the point
    // has to be deleted and added again.
    a.OtrosTodos = a.OtrosTodos || b.OtrosTodos;
    for (const QString& s : b.OtrosCodigos)
        General::StrArray_Add(a.OtrosCodigos, s);
    for (const QString& s : b.OtrosSeries)
        General::StrArray_Add(a.OtrosSeries, s);
}

bool leeLista(TFileBinary& f, QStringList& lista)
{
    qint32 n = 0;
    // The count is checked against the bytes left before memory is reserved, so a damaged count
    // cannot ask for a huge list. With 100 bytes left, at most 50 entries are accepted.
    if (!f.Read_Longint(n) || n < 0 || n > (f.Size() - f.Position()) / 2)
        return false;
    lista.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        QString s;
        if (!f.Read_String(s))
            return false;
        lista.append(std::move(s));
    }
    return true;
}

void escribeLista(TFileBinary& f, const QStringList& lista)
{
    // The count goes first because leeLista needs it to know where the list ends.
    f.Write_Longint(qint32(lista.size()));
    for (const QString& s : lista)
        f.Write_String(s);
}

} // namespace

int ReglasPuntos::Compara(const ItemPt& a, const ItemPt& b)
{
    // Putting Perfil first keeps the points of each profile together, in the same order the view
    // uses.
    if (int c = Compara3(a.Perfil, b.Perfil))
        return c;
    return cmpPuntoVista(a, b);
}

void ReglasPuntos::Normaliza(ItemPt& v)
{
    v.Subutilizacion = Recorta(v.Subutilizacion);
    v.OtroSubutilizacionCual = Recorta(v.OtroSubutilizacionCual);
    // Fields the case does not use are part of the key, so leftovers in them would make equal
    // points look different. In a case without Y, points given with Y=3 and Y=8 both become Y=0
    // and are then one point. This has to run before validation and search.
    if (!Datos::DatosPerfilPunto_Caso_UsaOtroUtilizacion(v.Caso)) {
        v.OtroUtilizacion = Datos::dpuUnknow;
        v.OtroSubutilizacionSi = false;
        v.OtroSubutilizacionCual.clear();
    }
    if (!Datos::DatosPerfilPunto_Caso_UsaY(v.Caso))
        v.Y = 0;
    if (!Datos::DatosPerfilPunto_Caso_UsaGirarOtro(v.Caso))
        v.GirarOtro = Datos::dpgUnknow;
    if (!Datos::DatosPerfilPunto_Caso_UsaOtros(v.Caso)) {
        v.OtrosTodos = false;
        v.OtrosSeries.clear();
        v.OtrosCodigos.clear();
    }
}

bool ReglasPuntos::Valido(const ItemPt& I, QString* Motivo)
{
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    // Zero means undefined in each of these enumerations, and these five are required whatever the
    // case.
    if (I.Utilizacion == 0 || I.Caso == 0 || I.SiCorte == 0 || I.SiLado == 0 || I.Recomendado == 0)
        return no("utilización, caso, corte, lado o recomendación sin definir");
    if (!coordenadaValida(I.X) || !coordenadaValida(I.Y))
        return no("coordenada fuera de -9999,9 a 9999,9");
    // The other profile's use and turn are demanded just in the cases that use them; in the rest
    // Normaliza has already reset them.
    if (Datos::DatosPerfilPunto_Caso_UsaOtroUtilizacion(I.Caso) && I.OtroUtilizacion == 0)
        return no("falta la utilización del otro perfil");
    if (Datos::DatosPerfilPunto_Caso_UsaGirarOtro(I.Caso) && I.GirarOtro == 0)
        return no("falta el giro del otro perfil");
    // Gathers the result for every text, including each entry of both lists, so that one reason
    // covers them all.
    bool cabe = TextoGuardable(I.Perfil, fcf_UTF8) && TextoGuardable(I.Subutilizacion, fcf_UTF8) &&
                TextoGuardable(I.OtroSubutilizacionCual, fcf_UTF8);
    for (const QStringList* l : {&I.OtrosSeries, &I.OtrosCodigos})
        for (const QString& s : *l)
            cabe = cabe && TextoGuardable(s, fcf_UTF8);
    if (!cabe)
        return no("texto demasiado largo");
    return true;
}

QString ReglasPuntos::Describe(const ItemPt& I)
{
    // QString::number shows six significant digits by default, so an X of 1234.567 appears as
    // 1234.57. The text is for people to read and does not identify a point exactly.
    QString s = QStringLiteral("Punto ") + Datos::DatosPerfilPunto_Caso_Texto(I.Caso, 0) + QStringLiteral(" X=") +
                QString::number(I.X) + QStringLiteral(" de la utilización ") +
                Datos::DatosPerfil_Utilizacion_Texto(I.Utilizacion, 0);
    if (!I.Subutilizacion.isEmpty())
        s += QStringLiteral(" (") + I.Subutilizacion + QLatin1Char(')');
    return s;
}

// ---------------------------------------------------------------- set

int TDatos_Perfiles_Puntos::IndexOfFirstItem(const QString& Perfil) const
{
    return F.PrimeroDe(Recorta(Perfil));
}

int TDatos_Perfiles_Puntos::IndexOfItem(Item K) const
{
    // Trims the key but does not apply Normaliza, so fields the case does not use must already
    // hold their reset values. A key with Y=5 in a case without Y does not find the stored point,
    // whose Y is 0.
    K.Perfil = Recorta(K.Perfil);
    K.Subutilizacion = Recorta(K.Subutilizacion);
    K.OtroSubutilizacionCual = Recorta(K.OtroSubutilizacionCual);
    if (K.Perfil.isEmpty())
        return -1;
    return F.First([&](const Item& it) { return ReglasPuntos::Compara(it, K); });
}

bool TDatos_Perfiles_Puntos::DeleteItem(Item K)
{
    const int i = IndexOfItem(std::move(K));
    if (i < 0)
        return false;
    // The range excludes its end, so this removes a single item.
    F.Erase(i, i + 1);
    return true;
}

bool TDatos_Perfiles_Puntos::UpdateItem(Item V, QString* Motivo)
{
    V.Perfil = Recorta(V.Perfil);
    // Normalising before validating matters: a stray value in a field the case does not use is
    // cleared instead of causing a refusal.
    ReglasPuntos::Normaliza(V);
    if (!ReglasPuntos::Valido(V, Motivo))
        return false;
    // Marked is not part of the stored data, so a newly inserted point starts unmarked.
    V.Marked = false;
    const int i = F.First([&](const Item& it) { return ReglasPuntos::Compara(it, V); });
    // A point with the same key absorbs the new lists and keeps its position, since nothing that
    // mezclaOtros changes is compared.
    if (i >= 0) {
        mezclaOtros(*F.Edit(i), V);
        return true;
    }
    const int pos = F.InsertPos([&](const Item& it) { return ReglasPuntos::Compara(it, V); });
    F.Insert(pos, std::move(V));
    return true;
}

bool TDatos_Perfiles_Puntos::DeleteItems(const QString& Perfil)
{
    return F.BorraPerfil(Recorta(Perfil));
}

bool TDatos_Perfiles_Puntos::RenameItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Puntos>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Puntos::CopyItems(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenombraOCopia<TDatos_Perfil_Puntos>(*this, Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

bool TDatos_Perfiles_Puntos::LoadFromBytes(const QByteArray& Bytes, bool Old)
{
    F.Clear();
    // Declared outside the reader so that it lasts from one record to the next. Sharing works
    // because the points of a profile are stored one after another.
    QString perfilAnterior;
    const bool ok = LeeBlob(
        Bytes, fcf_UTF8, QString::fromLatin1(ReglasPuntos::kFirma), 39, F, [&](TFileBinary& f, Item& it) {
            int u = 0, caso = 0, ou = 0, sc = 0, sl = 0, rec = 0, giro = 0;
            // The reads follow the order of SaveToBytes and stop at the first failure; leido then
            // makes the record be refused after the conversions.
            const bool leido = LeeCodigo(f, it.Perfil) && LeeEnum(f, u) && LeeCodigo(f, it.Subutilizacion) &&
                               LeeEnum(f, caso) && LeeEnum(f, ou) && f.Read_Boolean(it.OtroSubutilizacionSi) &&
                               LeeCodigo(f, it.OtroSubutilizacionCual) && LeeEnum(f, sc) && LeeEnum(f, sl) &&
                               CatalogoBlobs::LeeRealValido(f, it.X) && CatalogoBlobs::LeeRealValido(f, it.Y) &&
                               LeeEnum(f, rec) && LeeEnum(f, giro) &&
                               f.Read_Boolean(it.OtrosTodos) && leeLista(f, it.OtrosSeries) &&
                               leeLista(f, it.OtrosCodigos);
            using namespace Datos;
            // The points of one profile share one copy of its code.
            if (it.Perfil == perfilAnterior)
                it.Perfil = perfilAnterior;
            else
                perfilAnterior = it.Perfil;
            it.Utilizacion = DatosPerfil_Utilizacion_DeInteger(u);
            int c = DatosPerfilPunto_Caso_DeInteger(caso);
            // Blobs read with Old number the cases after 7 one lower than the present enumeration:
            // 7 stays 7, while 8 becomes 9.
            if (Old && c > 7)
                c = DatosPerfilPunto_Caso_DeInteger(c + 1);
            it.Caso = TDatosPerfilPunto_Caso(c);
            it.OtroUtilizacion = DatosPerfil_Utilizacion_DeInteger(ou);
            it.SiCorte = DatosPerfilPunto_SiCorte_DeInteger(sc);
            it.SiLado = DatosPerfilPunto_SiLado_DeInteger(sl);
            it.Recomendado = DatosPerfilPunto_Recomendado_DeInteger(rec);
            it.GirarOtro = DatosPerfil_Giro_DeInteger(giro);
            return leido && ReglasPuntos::Valido(it);
        });
    F.CheckOrder(ReglasPuntos::Compara);
    return ok;
}

QByteArray TDatos_Perfiles_Puntos::SaveToBytes() const
{
    // Cases are written with their present numbers, so these bytes must be read back with Old
    // false; otherwise a saved 8 would come back as 9. Marked is not written.
    return EscribeBlob(F, fcf_UTF8, QString::fromLatin1(ReglasPuntos::kFirma), 64,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           f.Write_Shortint(qint8(it.Utilizacion));
                           f.Write_String(it.Subutilizacion);
                           f.Write_Shortint(qint8(it.Caso));
                           f.Write_Shortint(qint8(it.OtroUtilizacion));
                           f.Write_Boolean(it.OtroSubutilizacionSi);
                           f.Write_String(it.OtroSubutilizacionCual);
                           f.Write_Shortint(qint8(it.SiCorte));
                           f.Write_Shortint(qint8(it.SiLado));
                           f.Write_Double(it.X);
                           f.Write_Double(it.Y);
                           f.Write_Shortint(qint8(it.Recomendado));
                           f.Write_Shortint(qint8(it.GirarOtro));
                           f.Write_Boolean(it.OtrosTodos);
                           escribeLista(f, it.OtrosSeries);
                           escribeLista(f, it.OtrosCodigos);
                       });
}

void TDatos_Perfiles_Puntos::LoadFromField(db::TField* Field, bool Old)
{
    // Old has to describe the field's contents, because the choice of case numbering comes from
    // the caller.
    LoadFromBytes(BytesDeCampo(Field), Old);
}

void TDatos_Perfiles_Puntos::SaveToField(db::TField* Field) const
{
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// ---------------------------------------------------------------- view

int TDatos_Perfil_Puntos::IndexOfItem(Item K) const
{
    // As in the set, the key is trimmed but not normalised. Perfil is not compared, so the caller
    // may leave it empty.
    K.Subutilizacion = Recorta(K.Subutilizacion);
    K.OtroSubutilizacionCual = Recorta(K.OtroSubutilizacionCual);
    for (size_t i = 0; i < FItems.size(); ++i)
        if (cmpPuntoVista(FItems[i], K) == 0)
            return int(i);
    return -1;
}

bool TDatos_Perfil_Puntos::DeleteItem(Item K)
{
    // When no point matches, BorraEn receives -1.
    return BorraEn(IndexOfItem(std::move(K)));
}

int TDatos_Perfil_Puntos::IndexOfFirstItem(Datos::TDatosPerfil_Utilizacion Utilizacion,
                                           const QString& Subutilizacion) const
{
    return PrimeroDeUso(Utilizacion, Subutilizacion);
}

bool TDatos_Perfil_Puntos::DeleteItems(Datos::TDatosPerfil_Utilizacion Utilizacion, const QString& Subutilizacion)
{
    return BorraUso(Utilizacion, Subutilizacion);
}

bool TDatos_Perfil_Puntos::UpdateItem(Item V)
{
    // The view's own code replaces the caller's, and the check below uses a copy so that a still
    // blank code does not block editing.
    V.Perfil = FPerfil;
    ReglasPuntos::Normaliza(V);
    Item comprobar = V;
    if (EnBlanco(comprobar.Perfil))
        comprobar.Perfil = QStringLiteral("-"); // the view checks everything but its own code
    if (!ReglasPuntos::Valido(comprobar))
        return false;
    const int i = IndexOfItem(V);
    if (i >= 0) {
        // Unlike the set's UpdateItem, this also unmarks the existing point.
        mezclaOtros(FItems[size_t(i)], V);
        FItems[size_t(i)].Marked = false;
        return true;
    }
    // Normaliza leaves the list entries as they came, so a new point has them trimmed here before
    // it is stored.
    for (QStringList* l : {&V.OtrosSeries, &V.OtrosCodigos})
        for (QString& s : *l)
            s = Recorta(s);
    V.Marked = false;
    size_t pos = 0;
    // Skips the points with smaller keys; an equal one was ruled out above, so the new point lands
    // in its sorted place.
    while (pos < FItems.size() && cmpPuntoVista(FItems[pos], V) <= 0)
        ++pos;
    FItems.insert(FItems.begin() + qsizetype(pos), std::move(V));
    return true;
}

bool TDatos_Perfil_Puntos::LoadFromFullset(const TDatos_Perfiles_Puntos* Fullset)
{
    // Each point is passed as a copy, so normalising and unmarking it here leaves the set as it
    // was.
    return CargaDeConjunto(Fullset, [this](const Item& it) { UpdateItem(it); });
}

QString TDatos_Perfil_Puntos::Rechazo() const
{
    return RechazoCon(ReglasPuntos::Valido, ReglasPuntos::Describe);
}

bool TDatos_Perfil_Puntos::SaveToFullset(TDatos_Perfiles_Puntos* Fullset, QString* Error) const
{
    // Without a set the result is false and Error is not written. Points are normalised and
    // unmarked before they go to the set, whose UpdateItem validates them again.
    return Fullset && GuardaEn(Fullset->Conjunto(), Rechazo(), Error, ReglasPuntos::Compara, [](Item& v) {
                                   ReglasPuntos::Normaliza(v);
                                   v.Marked = false;
                               },
                               [&](Item&& v) { Fullset->UpdateItem(std::move(v)); });
}

} // namespace talvex
