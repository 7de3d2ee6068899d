/*
 * Keeps the profile and accessory parameters of an inner-shutter set and moves them to and from a
 * binary record in a database field. Loading clears the set, hands leeBlob to
 * CatalogoBlobs::LeeBinario and clears again if that fails. Saving first asks PuedeGuardarse,
 * which applies the limits of the stored form, and only then hands escribeBlob to GuardaBinario.
 * leeBlob and escribeBlob must agree value by value, since the record carries no field names.
 * Accessories added or edited go through ListasOrdenadas by code, while loaded ones are appended
 * as stored.
 */
#include "catalogue/parametros/Datos_Frailero.h"

#include "catalogue/Datos_ListasOrdenadas.h"
#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"

#include <limits>

namespace talvex {

using namespace Datos;

namespace {

const QString kFraFirma = QStringLiteral("TALVEX-Frailero");
constexpr int kFraVersion = 1;
// Handed to LeeBinario when loading and tested by PuedeGuardarse when saving, so both must keep
// using one value.
constexpr int kFraMaxLenStr = 4096;

// Takes 64 bits so that the value is compared before any narrowing: 32767 fits, 32768 does not.
bool fraCabeEn16(qint64 v) { return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max(); }

} // namespace

TDatos_Frailero::TDatos_Frailero() { Clear(); }

TDatos_Frailero::~TDatos_Frailero() { Clear(); }

void TDatos_Frailero::Clear()
{
    Perfil_HojaHor_Cod.clear();
    Perfil_HojaHor_Dif = 0;
    Perfil_HojaHor_Cor = dpc0;
    Perfil_HojaHor_Aca = dptaNormal;
    Perfil_HojaVer_Cod.clear();
    Perfil_HojaVer_Dif = 0;
    Perfil_HojaVer_Cor = dpc0;
    Perfil_HojaVer_Aca = dptaNormal;
    Perfil_Fraile_Cod.clear();
    Perfil_Fraile_DifH = 0;
    Perfil_Fraile_DifV = 0;
    Perfil_Fraile_Anc = 0;
    Perfil_Fraile_Cor = dpc0;
    Perfil_Fraile_Aca = dptaNormal;
    FAccesorios.clear();
}

PDatos_Frailero_Accesorio TDatos_Frailero::Accesorios_Get(int Item) { return ListasOrdenadas::Get(FAccesorios, Item); }

int TDatos_Frailero::Accesorios_Add(const QString& Codigo, int Cantidad, double Factor, bool Horizontal)
{
    return ListasOrdenadas::AddPorCodigo(FAccesorios, TDatos_Frailero_Accesorio{Codigo, Cantidad, Factor, Horizontal});
}

int TDatos_Frailero::Accesorios_Edit(int Item, const QString& Codigo, int Cantidad, double Factor, bool Horizontal)
{
    return ListasOrdenadas::EditPorCodigo(FAccesorios, Item, TDatos_Frailero_Accesorio{Codigo, Cantidad, Factor, Horizontal});
}

bool TDatos_Frailero::Accesorios_Delete(int Item) { return ListasOrdenadas::Delete(FAccesorios, Item); }

bool TDatos_Frailero::LoadFrom_BlobField(db::TField* Field)
{
    // leeBlob appends accessories without emptying the list, so a load into a used set would
    // otherwise keep the old ones.
    Clear();
    if (CatalogoBlobs::LeeBinario(Field, fcf_Ansi8, kFraMaxLenStr, [this](TFileBinary& blob) { leeBlob(blob); }))
        return true;
    Clear();
    return false;
}

void TDatos_Frailero::leeBlob(TFileBinary& Blob)
{
    CatalogoBlobs::LeeFirma(Blob, kFraFirma, kFraVersion);
    // Covers the two leaf profiles, which share a layout of code, difference, cut and finish. The
    // infill has three measures instead of one, so it is read apart below.
    auto perfil = [&Blob](QString& cod, double& dif, TDatosPerfil_Corte& cor, TDatosPerfil_TipoAcabado& aca) {
        cod = Blob.Read_String();
        dif = CatalogoBlobs::LeeReal(Blob);
        // The stored number goes through the enum's own conversion, not a plain cast.
        cor = DatosPerfil_Corte_DeInteger(Blob.Read_Shortint());
        aca = DatosPerfil_TipoAcabado_DeInteger(Blob.Read_Shortint());
    };
    perfil(Perfil_HojaHor_Cod, Perfil_HojaHor_Dif, Perfil_HojaHor_Cor, Perfil_HojaHor_Aca);
    perfil(Perfil_HojaVer_Cod, Perfil_HojaVer_Dif, Perfil_HojaVer_Cor, Perfil_HojaVer_Aca);
    Perfil_Fraile_Cod = Blob.Read_String();
    Perfil_Fraile_DifH = CatalogoBlobs::LeeReal(Blob);
    Perfil_Fraile_DifV = CatalogoBlobs::LeeReal(Blob);
    Perfil_Fraile_Anc = CatalogoBlobs::LeeReal(Blob);
    Perfil_Fraile_Cor = DatosPerfil_Corte_DeInteger(Blob.Read_Shortint());
    Perfil_Fraile_Aca = DatosPerfil_TipoAcabado_DeInteger(Blob.Read_Shortint());
    const int n = Blob.Read_Smallint();
    // Zero is a valid count and reads no accessories; a negative one aborts the load.
    General::AbortIf(n < 0);
    for (int i = 0; i < n; ++i) {
        TDatos_Frailero_Accesorio a;
        a.Codigo = Blob.Read_String();
        a.Cantidad = Blob.Read_Smallint();
        a.Factor = CatalogoBlobs::LeeReal(Blob);
        a.Horizontal = Blob.Read_Boolean();
        FAccesorios.push_back(std::move(a)); // stored order kept
    }
}

// Checks codes, measures, accessory count and then each accessory, and returns the first reason
// found; an empty text means escribeBlob may run.
QString TDatos_Frailero::PuedeGuardarse() const
{
    const QString prefijo = QStringLiteral("Los datos del frailero no se pueden guardar: ");
    // The codes in 8 bits: one that would come back as other characters is
    // not written.
    const auto codigo = [&prefijo](const QString& c) -> QString {
        if (c.size() > kFraMaxLenStr)
            return prefijo + QStringLiteral("un código es demasiado largo.");
        if (const QString m = TFileBinary::Ansi8_Refusal(c); !m.isEmpty())
            return prefijo + m + u'.';
        return {};
    };
    for (const QString* c : {&Perfil_HojaHor_Cod, &Perfil_HojaVer_Cod, &Perfil_Fraile_Cod})
        if (const QString m = codigo(*c); !m.isEmpty())
            return m;
    // The reals as the reader takes them: finite and within its bounds.
    if (!CatalogoBlobs::RealesValidos(
            {Perfil_HojaHor_Dif, Perfil_HojaVer_Dif, Perfil_Fraile_DifH, Perfil_Fraile_DifV, Perfil_Fraile_Anc}))
        return prefijo + QStringLiteral("una medida está fuera de rango.");
    // The count is written in 16 bits: 32768 accessories would go out as -32768, which leeBlob
    // refuses.
    if (!fraCabeEn16(Accesorios_Count()))
        return prefijo + QStringLiteral("hay demasiados accesorios.");
    for (const TDatos_Frailero_Accesorio& a : FAccesorios) {
        if (const QString m = codigo(a.Codigo); !m.isEmpty())
            return m;
        // Without this, 40000 would be stored as 40000 - 65536 = -25536 and read back as such with
        // no error.
        if (!fraCabeEn16(a.Cantidad))
            return prefijo + QStringLiteral("la cantidad del accesorio \"%1\" debe estar entre -32768 y 32767.").arg(a.Codigo);
        if (!CatalogoBlobs::RealValido(a.Factor))
            return prefijo + QStringLiteral("el factor del accesorio \"%1\" está fuera de rango.").arg(a.Codigo);
    }
    return {};
}

bool TDatos_Frailero::SaveTo_BlobField(db::TField* Field) const
{
    if (!PuedeGuardarse().isEmpty())
        return false;
    // The same text format as in LoadFrom_BlobField; the two must change together.
    return CatalogoBlobs::GuardaBinario(Field, fcf_Ansi8, [this](TFileBinary& blob) { escribeBlob(blob); });
}

// Mirrors leeBlob in order and width; the casts to qint16 rely on the range checks in
// PuedeGuardarse.
void TDatos_Frailero::escribeBlob(TFileBinary& Blob) const
{
    Blob.Write_String(kFraFirma);
    Blob.Write_Shortint(kFraVersion);
    auto perfil = [&Blob](const QString& cod, double dif, TDatosPerfil_Corte cor, TDatosPerfil_TipoAcabado aca) {
        Blob.Write_String(cod);
        Blob.Write_Double(dif);
        Blob.Write_Shortint(cor);
        Blob.Write_Shortint(aca);
    };
    perfil(Perfil_HojaHor_Cod, Perfil_HojaHor_Dif, Perfil_HojaHor_Cor, Perfil_HojaHor_Aca);
    perfil(Perfil_HojaVer_Cod, Perfil_HojaVer_Dif, Perfil_HojaVer_Cor, Perfil_HojaVer_Aca);
    Blob.Write_String(Perfil_Fraile_Cod);
    Blob.Write_Double(Perfil_Fraile_DifH);
    Blob.Write_Double(Perfil_Fraile_DifV);
    Blob.Write_Double(Perfil_Fraile_Anc);
    Blob.Write_Shortint(Perfil_Fraile_Cor);
    Blob.Write_Shortint(Perfil_Fraile_Aca);
    // The count goes before the entries because leeBlob needs it to know how many to read.
    Blob.Write_Smallint(qint16(FAccesorios.size()));
    for (const TDatos_Frailero_Accesorio& a : FAccesorios) {
        Blob.Write_String(a.Codigo);
        Blob.Write_Smallint(qint16(a.Cantidad));
        Blob.Write_Double(a.Factor);
        Blob.Write_Boolean(a.Horizontal);
    }
}

} // namespace talvex
