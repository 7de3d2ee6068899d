// The structure's stored form: the writer (always the current version), the
// dispatch on the version byte, the field, file and byte entry points, and
// the undo snapshot. The reader of versions 10 to 19 is in
// Estructura_Blob_Versiones.cpp.
#include "structure/Estructura_Blob.h"

#include "foundation/FileBinary.h"
#include "foundation/GeneralApollo.h"
#include "foundation/GeneralTable.h"
#include "foundation/General_Abort.h"
#include "foundation/General_Text.h"
#include "platform/base/Exceptions.h"
#include "structure/Estructura.h"

#include <QFileInfo>

#include <cstring>

namespace talvex {

using namespace Datos;

namespace EstructuraBlob {

QString MensajeFormatoDesconocido() { return QStringLiteral("Estructura en formato desconocido"); }
QString MensajeFormatoAntiguo() { return QStringLiteral("Estructura en formato demasiado antiguo"); }

namespace {
TCalculoSelladoInt blobCalculoSelladoInt = nullptr;
}

void SetCalculoSelladoInt(TCalculoSelladoInt Calculo) { blobCalculoSelladoInt = Calculo; }

void CalculaSelladoInt(TEstructura& Est)
{
    if (blobCalculoSelladoInt)
        blobCalculoSelladoInt(Est);
}

} // namespace EstructuraBlob

namespace {

// Counts decide how much is read back: one that does not fit its stored
// width would give an unreadable blob, so the writer refuses it instead.
void blobCuentaSmallint(TFileBinary& f, qsizetype n)
{
    if (n < 0 || n > 32767)
        General::AbortMsg(QStringLiteral("Estructura demasiado grande para guardarla"));
    f.Write_Smallint(qint16(n));
}

void blobCuentaShortint(TFileBinary& f, qsizetype n)
{
    if (n < 0 || n > 127)
        General::AbortMsg(QStringLiteral("Estructura demasiado grande para guardarla"));
    f.Write_Shortint(qint8(n));
}

// Indexes and measures keep their low 16 or 8 bits.
void blobSmall(TFileBinary& f, int v) { f.Write_Smallint(qint16(v)); }
void blobShort(TFileBinary& f, int v) { f.Write_Shortint(qint8(v)); }

void blobPresupLinea(TFileBinary& f, const QString& Acabado, const QString& Subacabado, const QString& Reagrupa,
                     const QString& Proveedor, double Coste, double Dto1, double Dto2)
{
    f.Write_String(Acabado);
    f.Write_String(Subacabado);
    f.Write_String(Reagrupa);
    f.Write_String(Proveedor);
    f.Write_Double(Coste);
    f.Write_Double(Dto1);
    f.Write_Double(Dto2);
}

} // namespace

void TEstructura::SaveToFileBinary(TFileBinary& f) const
{
    const bool calc = FCalc.CalcOk;
    const bool presup = FCalc.CalcPresupOk;

    f.Write_Buffer(EstructuraBlob::kFirma, 9);
    f.Write_Shortint(qint8(EstructuraBlob::kVersionActual));
    f.Write_Double(FAncho);
    f.Write_Double(FAlto);
    f.Write_Double(FSepVano);
    f.Write_String(FSerie);
    blobShort(f, FJunquillos);
    blobShort(f, FSellado);
    blobShort(f, FJuntaCentral);
    blobShort(f, FTipoCierre);
    blobShort(f, FCanal16);
    blobShort(f, FCalidad);
    f.Write_Boolean(FMicroventilacion);
    f.Write_String(FVidrio);
    blobShort(f, FVidrioCantos);
    f.Write_Boolean(FVidrioIntercalario);
    blobSmall(f, FVidrioInc);
    blobSmall(f, FPanelInc);
    f.Write_Double(FCalc.MetrosSelladoInt);
    f.Write_Double(FCalc.MetrosSelladoExt);
    blobShort(f, FMetrosSelladoExtQue);
    f.Write_Double(FCalc.MetrosRecercado);
    blobShort(f, FMetrosRecercadoQue);
    f.Write_Boolean(calc);
    f.Write_Boolean(presup);
    if (presup) {
        for (double c : {FCalc.PresupCostePrP, FCalc.PresupCostePrA, FCalc.PresupCostePer, FCalc.PresupCosteAcc,
                         FCalc.PresupCosteMic, FCalc.PresupCosteVid, FCalc.PresupCostePan, FCalc.PresupCosteCaj})
            f.Write_Double(c);
    }
    blobSmall(f, FElementoPrimero);
    blobCuentaSmallint(f, FModulosCount);
    for (int i = 0; i + 1 < FModulosCount; ++i)
        f.Write_Boolean(ModulosDivisoresHay(i));
    f.Write_Boolean(FModulosCajonHay);
    f.Write_Boolean(FModulosTapajuntasHay);
    f.Write_Boolean(FModulosTapajuntasAbajo);
    f.Write_Boolean(FModulosPrecercoHay);
    f.Write_Boolean(FModulosPrecercoAbajo);
    for (int i = 0; i < FModulosCount; ++i) {
        const TEstructuraModulo* m = Modulos(i);
        const TEstructuraModulo vacio;
        if (!m)
            m = &vacio;
        f.Write_Double(m->Ancho);
        f.Write_Double(m->Alto);
        f.Write_Double(m->Suelo);
        f.Write_String(m->Serie);
    }

    // Element slots, a free one as E -1 alone.
    blobCuentaSmallint(f, FElementos.Count());
    for (int e = 0; e < FElementos.Count(); ++e) {
        const TEstructuraElemento* el = FElementos.EnUso(e);
        if (!el) {
            blobSmall(f, -1);
            continue;
        }
        blobSmall(f, el->E);
        blobShort(f, el->Forma);
        blobShort(f, el->Tipo);
        switch (el->Tipo) {
        case deetHojaCorredera: blobShort(f, el->Info.HojaCor_Apertura); break;
        case deetHojaAbisagrada: blobShort(f, el->Info.HojaAbi_Apertura); break;
        case deetHojaOscilo: blobShort(f, el->Info.HojaOsc_Apertura); break;
        case deetHojaPivotante: blobShort(f, el->Info.HojaPiv_Apertura); break;
        case deetHojaVaiven: blobShort(f, el->Info.HojaVai_Apertura); break;
        case deetHojaPlegable:
            f.Write_Boolean(el->Info.HojaPle_Interno);
            blobShort(f, el->Info.HojaPle_ManHoja);
            f.Write_Boolean(el->Info.HojaPle_ManIzq);
            break;
        default: break;
        }
        blobSmall(f, el->ParentE);
        blobShort(f, el->ParentZ);
        blobCuentaShortint(f, el->ZonasCount);
        f.Write_Boolean(el->ZonasHor);
        for (int z = 0; z < el->ZonasCount; ++z)
            blobSmall(f, z < int(el->Childs.size()) ? el->Childs[size_t(z)] : -1);
        blobCuentaShortint(f, el->TrozosCount());
        for (const TEstructuraElementoTrozo& t : el->Trozos) {
            blobShort(f, t.Z);
            blobShort(f, t.S);
            blobShort(f, t.ZF);
            blobShort(f, t.CI);
            blobShort(f, t.CD);
        }
    }

    blobCuentaSmallint(f, FCotas.Count());
    for (const TEstructuraCota& c : FCotas.Lista()) {
        blobSmall(f, c.E);
        blobShort(f, c.Z);
        f.Write_Boolean(c.EsRelativa);
        f.Write_Double(c.ValorAbs);
        blobShort(f, c.ValorRel1);
        blobShort(f, c.ValorRel2);
        f.Write_String(c.Descripcion);
        if (calc) {
            blobSmall(f, c.CalcMedValorIni);
            blobSmall(f, c.CalcMedValorAbs);
        }
    }

    blobCuentaSmallint(f, FCajones.Count());
    for (const TEstructuraCajon& c : FCajones.Lista()) {
        blobSmall(f, c.E);
        f.Write_String(c.Codigo);
        if (calc) {
            for (double v : {c.CalcInfL, c.CalcInfT, c.CalcInfR, c.CalcInfB, c.CalcInfA, c.CalcInfD,
                             c.CalcMedHueAncho, c.CalcMedHueAlto})
                f.Write_Double(v);
            blobSmall(f, c.CalcMedAncho);
            blobSmall(f, c.CalcMedAlto);
        }
    }

    blobCuentaSmallint(f, FPaneles.Count());
    for (const TEstructuraPanel& p : FPaneles.Lista()) {
        blobSmall(f, p.E);
        blobShort(f, p.PanelTipo);
        f.Write_String(p.Codigo);
        f.Write_String(p.CodigoBarrotillo);
        f.Write_String(p.CodigoFrailero);
        f.Write_Boolean(p.Manual);
        f.Write_Boolean(p.Horizontal);
        blobShort(f, p.BarrotillosHor);
        blobShort(f, p.BarrotillosVer);
        if (!calc)
            continue;
        for (double v : {p.CalcInfL, p.CalcInfT, p.CalcInfR, p.CalcInfB})
            f.Write_Double(v);
        blobSmall(f, p.CalcMedAncho);
        blobSmall(f, p.CalcMedAlto);
        if (p.PanelTipo == deptVidrioFrailero) {
            for (double v : {p.CalcInfL2, p.CalcInfT2, p.CalcInfR2, p.CalcInfB2})
                f.Write_Double(v);
            blobSmall(f, p.CalcMedAncho2);
            blobSmall(f, p.CalcMedAlto2);
        }
        if (p.PanelTipo == deptVidrio || p.PanelTipo == deptPanel || p.PanelTipo == deptVidrioFrailero) {
            for (double v : {p.CalcInfL3, p.CalcInfT3, p.CalcInfR3, p.CalcInfB3})
                f.Write_Double(v);
            blobSmall(f, p.CalcMedAncho3);
            blobSmall(f, p.CalcMedAlto3);
        }
    }

    blobCuentaSmallint(f, FPerfiles1.Count());
    for (const TEstructuraPerfil1& p : FPerfiles1.Lista()) {
        blobSmall(f, p.E);
        blobShort(f, p.Z);
        blobShort(f, p.S);
        f.Write_String(p.Codigo);
        blobShort(f, p.Utilizacion);
        f.Write_String(p.Subutilizacion);
        blobShort(f, p.CorteI);
        blobShort(f, p.CorteD);
        f.Write_Boolean(p.InversoI);
        f.Write_Boolean(p.InversoD);
        blobShort(f, p.TipoAcabado);
        f.Write_Boolean(p.Manual);
        if (calc) {
            f.Write_Double(p.CalcInfI);
            f.Write_Double(p.CalcInfC);
            f.Write_Double(p.CalcInfD);
            blobSmall(f, p.CalcMedMedida);
        }
    }

    blobCuentaSmallint(f, FPerfiles2.Count());
    for (const TEstructuraPerfil2& p : FPerfiles2.Lista()) {
        blobSmall(f, p.E);
        blobShort(f, p.Z);
        blobShort(f, p.S);
        f.Write_String(p.Codigo);
        blobShort(f, p.Utilizacion);
        f.Write_String(p.Subutilizacion);
        blobShort(f, p.CorteI);
        blobShort(f, p.CorteD);
        blobShort(f, p.TipoAcabado);
        f.Write_Boolean(p.Manual);
        if (calc) {
            f.Write_Double(p.CalcInfC);
            blobSmall(f, p.CalcMedMedida);
        }
    }

    blobCuentaSmallint(f, FAccesorios.Count());
    for (const TEstructuraAccesorio& a : FAccesorios.Lista()) {
        blobSmall(f, a.E);
        blobShort(f, a.Z);
        blobShort(f, a.S);
        f.Write_String(a.Codigo);
        blobSmall(f, a.Unidades);
        f.Write_Double(a.Factor);
        blobSmall(f, a.UnidadesMinimas);
        blobSmall(f, a.MedidaDe);
        blobSmall(f, a.MedidaA);
        blobShort(f, a.AsociadoAPerfil);
        f.Write_Boolean(a.Manual);
        f.Write_Boolean(a.Microventilacion);
        if (calc)
            f.Write_Double(a.CalcMedUnidades);
    }

    if (!calc)
        return;

    blobCuentaSmallint(f, FDesCajones.Count());
    for (const TEstructuraDesCajon& c : FDesCajones.Lista()) {
        f.Write_String(c.Codigo);
        blobSmall(f, c.Ancho);
        blobSmall(f, c.Alto);
        blobSmall(f, c.HueAncho);
        blobSmall(f, c.HueAlto);
        blobSmall(f, c.Cantidad);
        if (presup) {
            f.Write_Double(c.Presup_M2);
            f.Write_String(c.Presup_Reagrupa);
            f.Write_String(c.Presup_Proveedor);
            f.Write_Double(c.Presup_ProvCoste);
            f.Write_Double(c.Presup_ProvDto1);
            f.Write_Double(c.Presup_ProvDto2);
        }
    }

    blobCuentaSmallint(f, FDesPaneles.Count());
    for (const TEstructuraDesPanel& p : FDesPaneles.Lista()) {
        blobShort(f, p.DesPanelTipo);
        f.Write_String(p.PanelCodigo);
        blobSmall(f, p.PanelAncho);
        blobSmall(f, p.PanelAlto);
        f.Write_String(p.BarroCodigo);
        blobShort(f, p.BarroHor);
        blobShort(f, p.BarroVer);
        f.Write_Longint(p.BarroMilim);
        blobSmall(f, p.BarroCruces);
        blobSmall(f, p.Cantidad);
        if (!presup)
            continue;
        f.Write_String(p.Presup_Panel_Acabado);
        f.Write_String(p.Presup_Panel_Subacabado);
        for (double v : {p.Presup_Panel_M2, p.Presup_Panel_MH, p.Presup_Panel_MV, p.Presup_Panel_Kg,
                         p.Presup_Panel_ProvCoste_RE, p.Presup_Panel_ProvCoste_M2, p.Presup_Panel_ProvCoste_M2_R1P,
                         p.Presup_Panel_ProvCoste_M2_R1V, p.Presup_Panel_ProvCoste_M2_R2P,
                         p.Presup_Panel_ProvCoste_M2_R2V, p.Presup_Panel_ProvCoste_MC, p.Presup_Panel_ProvCoste_MC_RP,
                         p.Presup_Panel_ProvCoste_MC_RV, p.Presup_Panel_ProvCoste_MI, p.Presup_Panel_ProvCoste_MI_RP,
                         p.Presup_Panel_ProvCoste_MI_RV})
            f.Write_Double(v);
        f.Write_String(p.Presup_Barro_Acabado);
        f.Write_String(p.Presup_Barro_Subacabado);
        f.Write_Double(p.Presup_Barro_Metros);
        f.Write_Double(p.Presup_Barro_ProvCoste_M);
        f.Write_Double(p.Presup_Barro_ProvCoste_C);
        f.Write_String(p.Presup_Reagrupa);
        f.Write_String(p.Presup_Proveedor);
        f.Write_Double(p.Presup_ProvCoste);
        f.Write_Double(p.Presup_ProvDto1);
        f.Write_Double(p.Presup_ProvDto2);
    }

    blobCuentaSmallint(f, FDesPerfiles.Count());
    for (const TEstructuraDesPerfil& p : FDesPerfiles.Lista()) {
        f.Write_Boolean(p.EsPrecerco);
        f.Write_String(p.Codigo);
        blobShort(f, p.TipoAcabado);
        blobShort(f, p.CorteI);
        blobShort(f, p.CorteD);
        blobSmall(f, p.Medida);
        blobSmall(f, p.Cantidad);
        if (presup)
            blobPresupLinea(f, p.Presup_Acabado, p.Presup_Subacabado, p.Presup_Reagrupa, p.Presup_Proveedor,
                            p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2);
    }

    blobCuentaSmallint(f, FDesAccesorios.Count());
    for (const TEstructuraDesAccesorio& a : FDesAccesorios.Lista()) {
        f.Write_Boolean(a.EsPrecerco);
        f.Write_Boolean(a.EsMicroventilacion);
        f.Write_String(a.Codigo);
        f.Write_Double(a.Unidades);
        if (presup)
            blobPresupLinea(f, a.Presup_Acabado, a.Presup_Subacabado, a.Presup_Reagrupa, a.Presup_Proveedor,
                            a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2);
    }
}

QByteArray TEstructura::SaveToBytes() const
{
    TFileBinary f;
    f.SetCharFormat(fcf_Ansi8);
    f.SetGrowSize(4096);
    SaveToFileBinary(f);
    return f.Bytes();
}

void TEstructura::LoadFromFileBinary(TFileBinary& File, bool Loadeds)
{
    ClearAll(true);
    char firma[9];
    File.Read_Buffer(firma, 9);
    General::AbortIf(std::memcmp(firma, EstructuraBlob::kFirma, 9) != 0);
    const int version = File.Read_Shortint();
    if (version == 1)
        General::AbortMsg(EstructuraBlob::MensajeFormatoAntiguo());
    const bool conocida = version == 3 || version == 5 || (version >= 10 && version <= EstructuraBlob::kVersionActual);
    if (!conocida)
        General::AbortMsg(EstructuraBlob::MensajeFormatoDesconocido());
    if (version < 10)
        LoadFromFileBinaryV3(File, Loadeds, version);
    else
        LoadFromFileBinaryV10(File, Loadeds, version);
    if (version >= 12) {
        const bool ok = FCalc.CalcPresupOk;
        FDesPerfiles.SetPresupOk(ok);
        FDesAccesorios.SetPresupOk(ok);
        FDesPaneles.SetPresupOk(ok);
        FDesCajones.SetPresupOk(ok);
    }
    CalcularDibujo();
}

namespace {

// Runs a read; any failure leaves the default structure of Clear and is
// shown (when asked) only when it carries a message.
template <class Lee>
bool blobLeeProtegido(TEstructura& est, bool MostrarError, Lee lee)
{
    QString mensaje;
    try {
        lee();
        return true;
    } catch (const Exception& e) {
        if (!e.isSilent())
            mensaje = e.message();
    } catch (const std::exception&) {
        // Out of memory or a library fault on damaged data: a failed read.
    }
    est.Clear();
    if (MostrarError && !mensaje.isEmpty())
        GeneralApollo::MostrarError(mensaje);
    return false;
}

} // namespace

bool TEstructura::LoadFromBytes(const QByteArray& Bytes, bool MostrarError, bool Loadeds)
{
    ClearAll(true);
    return blobLeeProtegido(*this, MostrarError, [&] {
        General::AbortIf(Bytes.isEmpty());
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.LoadFrom_Bytes(Bytes, 0);
        LoadFromFileBinary(f, Loadeds);
    });
}

bool TEstructura::LoadFromField(db::TField* Field, bool MostrarError, bool Loadeds)
{
    ClearAll(true);
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    return blobLeeProtegido(*this, MostrarError, [&] {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.LoadFrom_BlobField(Field, 0);
        General::AbortIf(f.Size() == 0);
        LoadFromFileBinary(f, Loadeds);
    });
}

bool TEstructura::LoadFromFile(const QString& Fichero, bool MostrarError, bool Loadeds)
{
    ClearAll(true);
    if (General::Str_IsBlank(Fichero) || !QFileInfo(Fichero).isFile())
        return false;
    return blobLeeProtegido(*this, MostrarError, [&] {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.LoadFrom_File(Fichero, 0);
        General::AbortIf(f.Size() == 0);
        LoadFromFileBinary(f, Loadeds);
    });
}

bool TEstructura::SaveToField(db::TField* Field) const
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    try {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.SetGrowSize(4096);
        SaveToFileBinary(f);
        f.SaveTo_BlobField(Field);
        return true;
    } catch (const Exception& e) {
        if (!e.isSilent())
            GeneralApollo::MostrarError(e.message());
    } catch (const std::exception&) {
    }
    return false;
}

void TEstructura::SaveToBackup()
{
    // A snapshot that cannot be taken must not leave an older one behind.
    FBackup = QByteArray();
    FBackup = SaveToBytes();
}

void TEstructura::LoadFromBackup()
{
    const QByteArray bytes = std::move(FBackup);
    FBackup = QByteArray();
    ClearAll(true);
    if (bytes.isEmpty())
        return;
    LoadFromBytes(bytes, false, false);
    // A failed read has already left the structure as Clear leaves it.
}

} // namespace talvex
