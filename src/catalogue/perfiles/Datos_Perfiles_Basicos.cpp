/*
 * Keeps one record of basic data per profile code, in a set ordered by code and in a view that
 * edits a single profile. Entries reach the set through UpdateItem or through the blob reader, and
 * both apply the same validity rule, so a table reload, a rename and a save from the view all meet
 * it. The view copies its record out of the set, is changed on its own, and reaches the set again
 * only through SaveToFullset. Blob reader and writer are a matched pair that must list the fields
 * in the same order.
 */
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"

#include "catalogue/Datos_CatalogoBlobs.h"

#include "catalogue/perfiles/Datos_Perfil_Blob.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Guard.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"

namespace talvex {

using namespace DatosPerfilComun;

namespace {

// Only the code takes part in the comparison, so two items with equal codes count as the same
// entry whatever their other data. The searches in UpdateItem and IndexOfItem compare in this same
// direction and must stay in step with it.
int cmpBasicos(const TDatos_Perfil_Basicos_Item& a, const TDatos_Perfil_Basicos_Item& b)
{
    return Compara3(a.Perfil, b.Perfil);
}

bool enRangoBasico(double v, double lo, double hi) { return v >= lo && v <= hi; } // NaN fails

} // namespace

// Shared by UpdateItem, the blob reader and the view's Rechazo. The checks run in order and the
// first that fails supplies the reason, so an item with several bad values reports just one. It
// judges the text as it stands; UpdateItem and Rechazo trim before calling.
bool ReglasBasicos::Valido(const TDatos_Perfil_Basicos_Item& I, QString* Motivo)
{
    auto no = [&](const char* texto) { return Rechaza(Motivo, texto); };
    if (EnBlanco(I.Perfil))
        return no("código en blanco");
    if (EnBlanco(I.Nombre))
        return no("nombre en blanco");
    if (I.Estado == Datos::daeUnknow)
        return no("estado desconocido");
    // Both limits are accepted: 0 and 9999.9 pass, while 10000 and infinity do not.
    if (!enRangoBasico(I.DibAncho, 0, 9999.9))
        return no("ancho del dibujo fuera de 0 a 9999,9");
    if (!enRangoBasico(I.DibAlto, 0, 9999.9))
        return no("alto del dibujo fuera de 0 a 9999,9");
    if (I.Material == Datos::dpmUnknow)
        return no("material desconocido");
    // -1 is a legal value for the three measures, so the lower limit is not 0. The upper limit
    // also keeps them within the 16 bits that SaveToBytes writes: 9999 fits below 32767.
    if (I.MedidaBarra < -1 || I.MedidaBarra > 9999)
        return no("medida de barra fuera de -1 a 9999");
    if (I.MedidaDescabezado < -1 || I.MedidaDescabezado > 9999)
        return no("medida de descabezado fuera de -1 a 9999");
    if (I.MedidaCorte < -1 || I.MedidaCorte > 9999)
        return no("medida de corte fuera de -1 a 9999");
    if (!enRangoBasico(I.Peso, 0, 99.9999))
        return no("peso fuera de 0 a 99,9999");
    // The blob is written in this same fcf_Ansi8 format, so text it cannot hold is refused on
    // entry instead of when the set is saved.
    for (const QString* s : {&I.Perfil, &I.Nombre, &I.CodigoNue, &I.Serie, &I.Proveedor, &I.Observac, &I.Notas,
                             &I.Reagrupamiento, &I.TablaJunquillos, &I.Usuario})
        if (!TextoGuardable(*s, fcf_Ansi8))
            return no("texto con caracteres que no se pueden guardar");
    return true;
}

// ---------------------------------------------------------------- set

bool TDatos_Perfiles_Basicos::UpdateItem(const QString& Perfil, const QString& Nombre, const QString& CodigoNue,
                                         const QString& Serie, Datos::TDatosArticulo_Estado Estado, bool Ok,
                                         const QString& Proveedor, double DibAncho, double DibAlto,
                                         const QString& Observac, const QString& Notas,
                                         Datos::TDatosPerfil_Material Material, const QString& Reagrupamiento,
                                         const QString& TablaJunquillos, int MedidaBarra, int MedidaDescabezado,
                                         int MedidaCorte, double Peso, const QString& Usuario)
{
    // The braces fill Item by position, so this list must follow the declaration order of its
    // fields. Neighbours of one type, such as the three measures, would swap without a compiler
    // error. No Motivo is passed, so callers of this overload learn only that the item was
    // refused.
    return UpdateItem(Item{Perfil, Nombre, CodigoNue, Serie, Estado, Ok, Proveedor, DibAncho, DibAlto, Observac,
                           Notas, Material, Reagrupamiento, TablaJunquillos, MedidaBarra, MedidaDescabezado,
                           MedidaCorte, Peso, Usuario});
}

// Adds the item or replaces the whole one that has its code; true covers both cases, so a caller
// that must tell them apart compares ItemsCount before and after. A refused item leaves the set as
// it was.
bool TDatos_Perfiles_Basicos::UpdateItem(Item V, QString* Motivo)
{
    // Trimming comes before the check so that a code or name made only of blanks is refused, and
    // so that what is validated is what gets stored.
    for (QString* s : {&V.Perfil, &V.Nombre, &V.CodigoNue, &V.Serie, &V.Proveedor, &V.Observac, &V.Notas,
                       &V.Reagrupamiento, &V.TablaJunquillos})
        *s = Recorta(*s);
    if (!ReglasBasicos::Valido(V, Motivo))
        return false;
    const int i = IndexOfItem(V.Perfil);
    if (i >= 0) {
        *F.Edit(i) = std::move(V);
        return true;
    }
    // The position has to be found before V is moved into the set, because the search still reads
    // V.Perfil. Inserting there keeps the order by code without a later sort.
    const int pos = F.InsertPos([&](const Item& it) { return Compara3(it.Perfil, V.Perfil); });
    F.Insert(pos, std::move(V));
    return true;
}

// The code is trimmed as UpdateItem does when storing, so surrounding blanks do not hide an entry.
// A blank code gives -1 without searching.
int TDatos_Perfiles_Basicos::IndexOfItem(const QString& Perfil) const
{
    const QString p = Recorta(Perfil);
    if (p.isEmpty())
        return -1;
    return F.First([&](const Item& it) { return Compara3(it.Perfil, p); });
}

bool TDatos_Perfiles_Basicos::DeleteItem(const QString& Perfil)
{
    const int i = IndexOfItem(Perfil);
    if (i < 0)
        return false;
    F.Erase(i, i + 1);
    return true;
}

bool TDatos_Perfiles_Basicos::RenameOrCopy(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew,
                                           bool Rename)
{
    const QString p = Recorta(Perfil), pn = Recorta(PerfilNuevo);
    // Equal codes must stop here: with ErrorIfFoundNew false, the step below would delete the
    // target, which would be the source itself. The source is also looked up now, so a missing one
    // does not cost the target its entry.
    if (p.isEmpty() || pn.isEmpty() || p == pn || IndexOfItem(p) < 0)
        return false;
    if (IndexOfItem(pn) >= 0) {
        if (ErrorIfFoundNew)
            return false;
        DeleteItem(pn);
    }
    // The view takes its own copy of the source item, which is why the source can be deleted
    // before the data is written back under the new code. The calls go by code and not by index,
    // so the deletions shifting positions do no harm.
    TDatos_Perfil_Basicos vista;
    vista.SetPerfil(p);
    if (!vista.LoadFromFullset(this))
        return false;
    if (Rename)
        DeleteItem(p);
    vista.SetPerfil(pn);
    return vista.SaveToFullset(this);
}

bool TDatos_Perfiles_Basicos::RenameItem(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenameOrCopy(Perfil, PerfilNuevo, ErrorIfFoundNew, true);
}

bool TDatos_Perfiles_Basicos::CopyItem(const QString& Perfil, const QString& PerfilNuevo, bool ErrorIfFoundNew)
{
    return RenameOrCopy(Perfil, PerfilNuevo, ErrorIfFoundNew, false);
}

// An unknown or blank code yields index -1; the null pointer that results is turned into an empty
// name.
QString TDatos_Perfiles_Basicos::NameOf(const QString& Perfil) const
{
    const Item* it = F.Get(IndexOfItem(Perfil));
    return it ? it->Nombre : QString();
}

// Replaces the whole content: the set is emptied before the first byte is read. Each item must be
// read completely and also pass the validity rule to be accepted.
bool TDatos_Perfiles_Basicos::LoadFromBytes(const QByteArray& Bytes)
{
    F.Clear();
    const bool ok = LeeBlob(Bytes, fcf_Ansi8, QString::fromLatin1(ReglasBasicos::kFirma), 40, F,
                            [](TFileBinary& f, Item& it) {
                                // Takes the two strings that SaveToBytes writes empty, after the
                                // code and after the name. They have to be read even though they
                                // are dropped, or each later field would be read from the wrong
                                // place.
                                QString ignorado;
                                int estado = 0, material = 0;
                                // The && chain fixes the reading order and stops at the first
                                // field that fails. It must mirror the writes in SaveToBytes one
                                // by one; a field added there needs its read at the same point
                                // here.
                                const bool leido =
                                    LeeCodigo(f, it.Perfil) && f.Read_String(ignorado) && f.Read_String(it.Nombre) &&
                                    f.Read_String(ignorado) && f.Read_String(it.CodigoNue) &&
                                    f.Read_String(it.Serie) && LeeEnum(f, estado) && f.Read_Boolean(it.Ok) &&
                                    f.Read_String(it.Proveedor) && CatalogoBlobs::LeeRealValido(f, it.DibAncho) &&
                                    CatalogoBlobs::LeeRealValido(f, it.DibAlto) && f.Read_String(it.Observac) &&
                                    f.Read_String(it.Notas) && LeeEnum(f, material) &&
                                    f.Read_String(it.Reagrupamiento) && f.Read_String(it.TablaJunquillos) &&
                                    LeeSmallint(f, it.MedidaBarra) && LeeSmallint(f, it.MedidaDescabezado) &&
                                    LeeSmallint(f, it.MedidaCorte) && CatalogoBlobs::LeeRealValido(f, it.Peso) &&
                                    f.Read_String(it.Usuario);
                                it.Estado = Datos::DatosArticulo_Estado_DeInteger(estado);
                                it.Material = Datos::DatosPerfil_Material_DeInteger(material);
                                return leido && ReglasBasicos::Valido(it);
                            });
    // Items arrive in the order the blob has them, while lookups and insertions depend on the
    // order by code, so it is checked with the set's own comparison once loading ends.
    F.CheckOrder(cmpBasicos);
    return ok;
}

QByteArray TDatos_Perfiles_Basicos::SaveToBytes() const
{
    // The narrowing casts of the measures lose nothing for items that passed the rule, whose
    // values lie between -1 and 9999.
    return EscribeBlob(F, fcf_Ansi8, QString::fromLatin1(ReglasBasicos::kFirma), 80,
                       [](TFileBinary& f, const Item& it) {
                           f.Write_String(it.Perfil);
                           f.Write_String(QString());
                           f.Write_String(it.Nombre);
                           f.Write_String(QString());
                           f.Write_String(it.CodigoNue);
                           f.Write_String(it.Serie);
                           f.Write_Shortint(qint8(it.Estado));
                           f.Write_Boolean(it.Ok);
                           f.Write_String(it.Proveedor);
                           f.Write_Double(it.DibAncho);
                           f.Write_Double(it.DibAlto);
                           f.Write_String(it.Observac);
                           f.Write_String(it.Notas);
                           f.Write_Shortint(qint8(it.Material));
                           f.Write_String(it.Reagrupamiento);
                           f.Write_String(it.TablaJunquillos);
                           f.Write_Smallint(qint16(it.MedidaBarra));
                           f.Write_Smallint(qint16(it.MedidaDescabezado));
                           f.Write_Smallint(qint16(it.MedidaCorte));
                           f.Write_Double(it.Peso);
                           f.Write_String(it.Usuario);
                       });
}

void TDatos_Perfiles_Basicos::LoadFromField(db::TField* Field)
{
    LoadFromBytes(BytesDeCampo(Field));
}

void TDatos_Perfiles_Basicos::SaveToField(db::TField* Field) const
{
    GuardaEnCampo(Field, [this] { return SaveToBytes(); });
}

// Rebuilds the set from the table's rows, moving the caller's cursor as it goes. Refused and
// repeated rows are noted in Errores and do not stop the loop. With anything other than an Apollo
// table the set ends up empty and no message is added.
void TDatos_Perfiles_Basicos::ReloadFromTabla(db::TDataSet* TablaPerfiles, QStringList& Errores)
{
    F.Clear();
    auto* tabla = dynamic_cast<db::TApolloTable*>(TablaPerfiles);
    if (!tabla)
        return;
    auto anota = [&](const QString& texto) {
        if (!Errores.contains(texto))
            Errores.append(texto);
    };
    try {
        GeneralTable::Tabla_SetIndexName(tabla, QStringLiteral("COD"));
        using namespace GeneralTable;
        for (tabla->First(); !tabla->Eof(); tabla->Next()) {
            const QString codigo = TablaCampo_GetAsString(tabla, QStringLiteral("CODIGO"), QString());
            // UpdateItem returns true for a replacement too, so the count tells a repeated code
            // apart. With rows A1, B2, A1 the count goes 0 to 1, 1 to 2, then stays at 2: the
            // third row is noted as repeated and its values replace those of the first.
            const int antes = ItemsCount();
            // The arguments go by position: DPTMEDBAR, DPTMEDDES and DPTMEDSIE end up in
            // MedidaBarra, MedidaDescabezado and MedidaCorte, three integers whose exchange would
            // compile unnoticed.
            const bool ok = UpdateItem(
                codigo, TablaCampo_GetAsString(tabla, QStringLiteral("NOMBRE"), QString()),
                TablaCampo_GetAsString(tabla, QStringLiteral("CODIGONUE"), QString()),
                TablaCampo_GetAsString(tabla, QStringLiteral("SERIE"), QString()),
                Datos::DatosArticulo_Estado_DeInteger(TablaCampo_GetAsInteger(tabla, QStringLiteral("ESTADO"), 0)),
                TablaCampo_GetAsBoolean(tabla, QStringLiteral("OK"), false),
                TablaCampo_GetAsString(tabla, QStringLiteral("PROVEEDOR"), QString()),
                TablaCampo_GetAsFloat(tabla, QStringLiteral("DIBANCHO"), 0),
                TablaCampo_GetAsFloat(tabla, QStringLiteral("DIBALTO"), 0),
                TablaCampo_GetAsString(tabla, QStringLiteral("OBSERVAC"), QString()),
                TablaCampo_GetAsString(tabla, QStringLiteral("NOTAS"), QString()),
                Datos::DatosPerfil_Material_DeInteger(TablaCampo_GetAsInteger(tabla, QStringLiteral("MATERIAL"), 0)),
                TablaCampo_GetAsString(tabla, QStringLiteral("REAGRUPAMI"), QString()),
                TablaCampo_GetAsString(tabla, QStringLiteral("TABJUNQCOD"), QString()),
                TablaCampo_GetAsInteger(tabla, QStringLiteral("DPTMEDBAR"), 0),
                TablaCampo_GetAsInteger(tabla, QStringLiteral("DPTMEDDES"), 0),
                TablaCampo_GetAsInteger(tabla, QStringLiteral("DPTMEDSIE"), 0),
                TablaCampo_GetAsFloat(tabla, QStringLiteral("PESO"), 0),
                TablaCampo_GetAsString(tabla, QStringLiteral("USUARIO"), QString()));
            const QString reg = QString::number(tabla->RecNo());
            if (!ok)
                anota(QStringLiteral("BASICOS -> errores:  REG.=") + reg + QStringLiteral(" perfil=") + codigo);
            else if (ItemsCount() == antes)
                anota(QStringLiteral("BASICOS -> repetido: REG.=") + reg + QStringLiteral(" perfil=") + codigo);
        }
    } catch (...) {
        // Rows already added are discarded, so a reading error leaves an empty set and not a
        // partial one. Messages already in Errores remain.
        F.Clear();
        Guard::reportCurrentException();
    }
}

// ---------------------------------------------------------------- view

void TDatos_Perfil_Basicos::Clear()
{
    // The code says which profile the view is editing, so it outlives the reset; LoadFromFullset
    // clears first and then searches by it.
    const QString perfil = F.Perfil;
    F = Item{};
    F.Perfil = perfil;
}

void TDatos_Perfil_Basicos::SetValues(const QString& Nombre, const QString& CodigoNue, const QString& Serie,
                                      Datos::TDatosArticulo_Estado Estado, bool Ok, const QString& Proveedor,
                                      double DibAncho, double DibAlto, const QString& Observac, const QString& Notas,
                                      Datos::TDatosPerfil_Material Material, const QString& Reagrupamiento,
                                      const QString& TablaJunquillos, int MedidaBarra, int MedidaDescabezado,
                                      int MedidaCorte, double Peso, const QString& Usuario)
{
    // The new item is built in full before the assignment, so reading F.Perfil on the right still
    // gives the current code. Nothing is validated here; Rechazo and SaveToFullset do that.
    F = Item{F.Perfil, Recorta(Nombre), Recorta(CodigoNue), Recorta(Serie), Estado, Ok, Recorta(Proveedor), DibAncho,
             DibAlto, Recorta(Observac), Recorta(Notas), Material, Recorta(Reagrupamiento), Recorta(TablaJunquillos),
             MedidaBarra, MedidaDescabezado, MedidaCorte, Peso, Recorta(Usuario)};
}

bool TDatos_Perfil_Basicos::LoadFromFullset(const TDatos_Perfiles_Basicos* Fullset)
{
    // Clearing first means that a null set or an unknown code leaves blank data under the view's
    // code, not the values of an earlier load.
    Clear();
    if (!Fullset)
        return false;
    const Item* it = Fullset->Items(Fullset->IndexOfItem(F.Perfil));
    if (!it)
        return false;
    // The lookup trims the code, so the stored spelling can differ from the view's in surrounding
    // blanks; the view keeps its own.
    const QString perfil = F.Perfil;
    F = *it;
    F.Perfil = perfil;
    return true;
}

// Returns the reason the set would refuse this data, or an empty string when it would take it. It
// trims a copy, as UpdateItem does, so the verdict matches what would be stored and the view stays
// untouched.
QString TDatos_Perfil_Basicos::Rechazo() const
{
    Item v = F;
    for (QString* s : {&v.Perfil, &v.Nombre, &v.CodigoNue, &v.Serie, &v.Proveedor, &v.Observac, &v.Notas,
                       &v.Reagrupamiento, &v.TablaJunquillos})
        *s = Recorta(*s);
    QString motivo;
    return ReglasBasicos::Valido(v, &motivo) ? QString() : motivo;
}

bool TDatos_Perfil_Basicos::SaveToFullset(TDatos_Perfiles_Basicos* Fullset, QString* Error) const
{
    if (!Fullset)
        return false;
    // Checking before the set is touched keeps its current entry when the view's data is invalid.
    // A null Fullset, by contrast, returns false without filling Error.
    const QString motivo = Rechazo();
    if (!motivo.isEmpty()) {
        if (Error)
            *Error = QStringLiteral("Datos básicos: ") + motivo;
        return false;
    }
    // The view's single item travels as a block of one. The first lambda trims its texts except
    // the code, which UpdateItem trims in the second; that call's result is not examined because
    // Rechazo has already applied the same rule.
    GuardaBloque(
        Fullset->Conjunto(), F.Perfil, std::vector<Item>{F}, cmpBasicos,
        [](Item& v) {
            for (QString* s : {&v.Nombre, &v.CodigoNue, &v.Serie, &v.Proveedor, &v.Observac, &v.Notas,
                               &v.Reagrupamiento, &v.TablaJunquillos})
                *s = Recorta(*s);
        },
        [&](Item&& v) { Fullset->UpdateItem(std::move(v)); });
    return true;
}

} // namespace talvex
