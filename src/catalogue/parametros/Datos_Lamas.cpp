/*
 * Keeps the measures, five profiles and accessories of a set of lamas and converts them to and
 * from a binary record in a database field. Tables of member pointers list the whole numbers and
 * the profiles once, and clearing, reading, checking and writing walk those same tables, so their
 * order is the order of the record. Loading clears the set first, and again after a failed read.
 * Saving runs PuedeGuardarse first, which keeps out numbers too large for their stored size and
 * codes the 8-bit text cannot hold.
 */
#include "catalogue/parametros/Datos_Lamas.h"

#include "catalogue/Datos_ListasOrdenadas.h"
#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"

#include <limits>

namespace talvex {

using namespace Datos;

namespace {

const QString kLamFirma = QStringLiteral("TALVEX-Lamas");
constexpr int kLamVersion = 1;

// One profile of the set as the blob holds it.
struct LamPerfil {
    // Pointers to members, not to values: one constant table serves every object, and this->*
    // picks the member of the object at hand.
    QString TDatos_Lamas::*Codigo;
    TDatosPerfil_TipoAcabado TDatos_Lamas::*Acabado;
    TDatosPerfil_Corte TDatos_Lamas::*Cortes;
    int TDatos_Lamas::*MedidaDif;
};

// Pastes P into four member names, so a profile can join the table only if it has its Codigo,
// Acabado, Cortes and MedidaDif members under the same pattern.
#define TALVEX_LAMAS_PERFIL(P)                                                                                    \
    LamPerfil{&TDatos_Lamas::Perfil_##P##_Codigo, &TDatos_Lamas::Perfil_##P##_Acabado,                            \
              &TDatos_Lamas::Perfil_##P##_Cortes, &TDatos_Lamas::Perfil_##P##_MedidaDif}
// Blob order: the upper compensator before the lower one.
const LamPerfil kLamPerfiles[] = {TALVEX_LAMAS_PERFIL(Lama), TALVEX_LAMAS_PERFIL(CompensadorSup),
                                  TALVEX_LAMAS_PERFIL(CompensadorInf), TALVEX_LAMAS_PERFIL(SoporteCompensador),
                                  TALVEX_LAMAS_PERFIL(SoporteLamas)};
#undef TALVEX_LAMAS_PERFIL

// The 16-bit whole numbers outside the profiles, in blob order.
int TDatos_Lamas::* const kLamCabecera[] = {&TDatos_Lamas::LamasDistancia, &TDatos_Lamas::LamasDistanciaInicial,
                                            &TDatos_Lamas::HuecoMinimo, &TDatos_Lamas::HuecoMaximo};
// Kept apart from kLamCabecera because the profiles lie between the two groups in the record;
// merging the tables would change the layout.
int TDatos_Lamas::* const kLamTrozos[] = {&TDatos_Lamas::Perfil_SoporteLamas_TrozosDistancia,
                                          &TDatos_Lamas::Perfil_SoporteLamas_TrozosMedidaCorte};

// The argument is 64 bits wide, so it is compared before narrowing; 200 fits qint16 but not qint8,
// whose top is 127.
template <class T> bool lamCabe(qint64 v)
{
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

} // namespace

TDatos_Lamas::TDatos_Lamas() { Clear(); }

TDatos_Lamas::~TDatos_Lamas() { Clear(); }

void TDatos_Lamas::Clear()
{
    // Members listed in the tables are reset here without naming them; one added outside the
    // tables needs its own line in each method.
    for (int TDatos_Lamas::*v : kLamCabecera)
        this->*v = 0;
    for (const LamPerfil& p : kLamPerfiles) {
        (this->*p.Codigo).clear();
        this->*p.Acabado = dptaNormal;
        this->*p.Cortes = dpc0;
        this->*p.MedidaDif = 0;
    }
    for (int TDatos_Lamas::*v : kLamTrozos)
        this->*v = 0;
    FAccesorios.clear();
}

PDatos_Lamas_Accesorio TDatos_Lamas::Accesorios_Get(int Item) { return ListasOrdenadas::Get(FAccesorios, Item); }

int TDatos_Lamas::Accesorios_Add(const QString& Codigo, int Posicion, int De, int A, int Cantidad, double Factor)
{
    return ListasOrdenadas::AddPorCodigo(FAccesorios, TDatos_Lamas_Accesorio{Codigo, Posicion, De, A, Cantidad, Factor});
}

int TDatos_Lamas::Accesorios_Edit(int Item, const QString& Codigo, int Posicion, int De, int A, int Cantidad,
                                  double Factor)
{
    return ListasOrdenadas::EditPorCodigo(FAccesorios, Item, TDatos_Lamas_Accesorio{Codigo, Posicion, De, A, Cantidad, Factor});
}

bool TDatos_Lamas::Accesorios_Delete(int Item) { return ListasOrdenadas::Delete(FAccesorios, Item); }

bool TDatos_Lamas::LoadFrom_BlobField(db::TField* Field)
{
    Clear();
    if (CatalogoBlobs::LeeBinario(Field, fcf_Ansi8, 0, [this](TFileBinary& blob) { leeBlob(blob); }))
        return true;
    Clear();
    return false;
}

void TDatos_Lamas::leeBlob(TFileBinary& Blob)
{
    CatalogoBlobs::LeeFirma(Blob, kLamFirma, kLamVersion);
    for (int TDatos_Lamas::*v : kLamCabecera)
        this->*v = Blob.Read_Smallint();
    for (const LamPerfil& p : kLamPerfiles) {
        this->*p.Codigo = Blob.Read_String();
        // The finish comes before the cut, the reverse of the order in the TDatos_Frailero record.
        // Both are read with the same call, so swapping them would shift nothing and the mix-up
        // would not show as a misplaced read.
        this->*p.Acabado = DatosPerfil_TipoAcabado_DeInteger(Blob.Read_Shortint());
        this->*p.Cortes = DatosPerfil_Corte_DeInteger(Blob.Read_Shortint());
        this->*p.MedidaDif = Blob.Read_Smallint();
    }
    for (int TDatos_Lamas::*v : kLamTrozos)
        this->*v = Blob.Read_Smallint();
    const int n = Blob.Read_Smallint();
    // Refused before the loop, which would otherwise read nothing and take the bad count as an
    // empty list.
    General::AbortIf(n < 0);
    for (int i = 0; i < n; ++i) {
        TDatos_Lamas_Accesorio a;
        a.Codigo = Blob.Read_String();
        // The one accessory number stored in 8 bits; the other whole numbers take 16.
        a.Posicion = Blob.Read_Shortint();
        a.De = Blob.Read_Smallint();
        a.A = Blob.Read_Smallint();
        a.Cantidad = Blob.Read_Smallint();
        a.Factor = CatalogoBlobs::LeeReal(Blob);
        FAccesorios.push_back(std::move(a)); // stored order kept
    }
}

// Numbers are checked first, group by group, then the codes; the first problem found is returned,
// and an empty text means the set can be written.
QString TDatos_Lamas::PuedeGuardarse() const
{
    const QString prefijo = QStringLiteral("Los datos de las lamas no se pueden guardar: ");
    const QString fuera = QStringLiteral("las medidas deben estar entre -32768 y 32767.");
    for (int TDatos_Lamas::*v : kLamCabecera)
        if (!lamCabe<qint16>(this->*v))
            return prefijo + fuera;
    for (const LamPerfil& p : kLamPerfiles)
        if (!lamCabe<qint16>(this->*p.MedidaDif))
            return prefijo + fuera;
    for (int TDatos_Lamas::*v : kLamTrozos)
        if (!lamCabe<qint16>(this->*v))
            return prefijo + fuera;
    if (!lamCabe<qint16>(Accesorios_Count()))
        return prefijo + QStringLiteral("hay demasiados accesorios.");
    // Posicion has the narrowest range: 127 passes, while 128 would be stored as -128.
    for (const TDatos_Lamas_Accesorio& a : FAccesorios)
        if (!lamCabe<qint8>(a.Posicion) || !lamCabe<qint16>(a.De) || !lamCabe<qint16>(a.A) ||
            !lamCabe<qint16>(a.Cantidad) || !CatalogoBlobs::RealValido(a.Factor))
            return prefijo + QStringLiteral("los valores del accesorio \"%1\" están fuera de rango.").arg(a.Codigo);
    // The codes in 8 bits: one that would come back as other characters is
    // not written.
    for (const LamPerfil& p : kLamPerfiles)
        if (const QString m = TFileBinary::Ansi8_Refusal(this->*p.Codigo); !m.isEmpty())
            return prefijo + m + u'.';
    for (const TDatos_Lamas_Accesorio& a : FAccesorios)
        if (const QString m = TFileBinary::Ansi8_Refusal(a.Codigo); !m.isEmpty())
            return prefijo + m + u'.';
    return {};
}

bool TDatos_Lamas::SaveTo_BlobField(db::TField* Field) const
{
    // Must come first: escribeBlob narrows without checking, so an out-of-range number would be
    // stored as a different one.
    if (!PuedeGuardarse().isEmpty())
        return false;
    return CatalogoBlobs::GuardaBinario(Field, fcf_Ansi8, [this](TFileBinary& blob) { escribeBlob(blob); });
}

void TDatos_Lamas::escribeBlob(TFileBinary& Blob) const
{
    Blob.Write_String(kLamFirma);
    Blob.Write_Shortint(kLamVersion);
    for (int TDatos_Lamas::*v : kLamCabecera)
        Blob.Write_Smallint(qint16(this->*v));
    for (const LamPerfil& p : kLamPerfiles) {
        Blob.Write_String(this->*p.Codigo);
        Blob.Write_Shortint(this->*p.Acabado);
        Blob.Write_Shortint(this->*p.Cortes);
        Blob.Write_Smallint(qint16(this->*p.MedidaDif));
    }
    for (int TDatos_Lamas::*v : kLamTrozos)
        Blob.Write_Smallint(qint16(this->*v));
    // PuedeGuardarse has limited the count to 32767, so the cast keeps it and never yields the
    // negative number leeBlob refuses.
    Blob.Write_Smallint(qint16(FAccesorios.size()));
    for (const TDatos_Lamas_Accesorio& a : FAccesorios) {
        Blob.Write_String(a.Codigo);
        Blob.Write_Shortint(qint8(a.Posicion));
        Blob.Write_Smallint(qint16(a.De));
        Blob.Write_Smallint(qint16(a.A));
        Blob.Write_Smallint(qint16(a.Cantidad));
        Blob.Write_Double(a.Factor);
    }
}

} // namespace talvex
