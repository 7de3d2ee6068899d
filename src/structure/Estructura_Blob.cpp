// The structure's stored form: the writer (always the current version), the
// dispatch on the version byte, the field, file and byte entry points, and
// the undo snapshot. The reader of versions 10 to 19 is in
// Estructura_Blob_Versiones.cpp.
#include "structure/Estructura_Blob.h"

#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Cp1252.h"
#include "structure/Estructura.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace talvex {

using namespace Datos;

namespace EstructuraBlob {

// Raised by LoadFromFileBinary for a version byte it has no reader for: 2, 4, 6 to 9, zero,
// negatives and anything above kVersionActual.
QString MensajeFormatoDesconocido() { return QStringLiteral("Estructura en formato desconocido"); }

// Both ends are accepted: 1 and 99999 pass, while 0.5 and 99999.5 fail. SepVano may also be 0. An
// infinity fails as well.
bool MedidasGuardables(double Ancho, double Alto, double SepVano)
{
    // Written positively so that a NaN fails.
    return Ancho >= 1 && Ancho <= 99999 && Alto >= 1 && Alto <= 99999 && SepVano >= 0 && SepVano <= 99999;
}
// Raised for version 1 alone; the other unreadable versions get the unknown format message.
QString MensajeFormatoAntiguo() { return QStringLiteral("Estructura en formato demasiado antiguo"); }

namespace {
// Null until SetCalculoSelladoInt is called, and CalculaSelladoInt then falls back on the
// structure's own method. It is one pointer for the whole program, not one per structure.
TCalculoSelladoInt blobCalculoSelladoInt = nullptr;
}

// Passing null brings back the default calculation.
void SetCalculoSelladoInt(TCalculoSelladoInt Calculo) { blobCalculoSelladoInt = Calculo; }

void CalculaSelladoInt(TEstructura& Est)
{
    if (blobCalculoSelladoInt)
        blobCalculoSelladoInt(Est);
    else
        Est.CalcularMetrosSelladoInt();
}

} // namespace EstructuraBlob

namespace {

// The blob is written into one growing buffer with every value inlined, and
// handed to the stream in one piece: a record of a few thousand small values
// is written many times per edit (the undo snapshot). Little-endian, strings
// as a Smallint count and one byte per character (its low 8 bits).
class TBlobEscritor {
public:
    // FP and FFin point into FBytes, so whatever resizes the buffer has to set them again, as
    // crece does.
    TBlobEscritor() { FBytes.resize(4096); FP = FBytes.data(); FFin = FP + FBytes.size(); }
    void bytes(const char* d, int n)
    {
        // Each write reserves its room first, since the lines that follow store through FP with no
        // check of their own.
        asegura(n);
        std::memcpy(FP, d, size_t(n));
        FP += n;
    }
    // Indexes and measures keep their low 16 or 8 bits.
    void s8(int v)
    {
        asegura(1);
        *FP++ = char(v);
    }
    // A value beyond 16 bits would come back as another one: refused.
    void s16(int v)
    {
        if (v < -32768 || v > EstructuraBlob::kMedidaMaxima) [[unlikely]]
            noCabe(v);
        // The low byte goes first: 300 is 0x012C and is written as 2C 01, and -1 as FF FF.
        asegura(2);
        *FP++ = char(v);
        *FP++ = char(v >> 8);
    }
    void s32(qint32 v) { pon(v); }
    void d(double v)
    {
        quint64 u;
        // The bits are copied into an integer of the same size so that pon can fix their byte
        // order; the value comes back exactly, with no rounding.
        std::memcpy(&u, &v, 8);
        pon(u);
    }
    void b(bool v) { s8(v ? 1 : 0); }
    void str(const QString& v)
    {
        // The count is a signed 16-bit value, so a text longer than 32767 characters is cut there
        // and the count still matches the bytes that follow.
        const int n = int(std::min<qsizetype>(v.size(), 32767));
        // Room for the count and all the characters is taken at once. The loop below relies on it,
        // as it stores bytes without checking the space left.
        asegura(2 + n);
        s16(n);
        // Each character as its Windows-1252 byte, as the tables keep texts
        // (a glass "V€1" is named as its table names it); one without a byte
        // is written "?", the editors refusing it where it is typed.
        const QChar* c = v.constData();
        for (int i = 0; i < n; ++i) {
            // ASCII is the same in Windows-1252 and skips the lookup. Each UTF-16 unit gives
            // exactly one byte, "€" giving 0x80, so n characters fill the n bytes that were
            // announced.
            const char16_t u = c[i].unicode();
            *FP++ = u < 0x80 ? char(u) : byteAnsi(c[i]);
        }
    }
    // Counts decide how much is read back: one that does not fit its stored
    // width would give an unreadable blob, so it is refused instead.
    void cuenta16(qsizetype n)
    {
        // A list of 32767 entries is accepted and one of 32768 raises, which abandons the whole
        // blob rather than leaving it half written.
        if (n < 0 || n > 32767)
            General::AbortMsg(QStringLiteral("Estructura demasiado grande para guardarla"));
        s16(int(n));
    }
    void cuenta8(qsizetype n)
    {
        // The byte is signed, so 127 is the highest count that fits; 128 would have the bit
        // pattern of -128.
        if (n < 0 || n > 127)
            General::AbortMsg(QStringLiteral("Estructura demasiado grande para guardarla"));
        s8(int(n));
    }
    // Trims the spare room and hands over the finished blob. Call it last: FP and FFin are not set
    // again after the resize, so nothing more may be written with this object.
    QByteArray Bytes()
    {
        FBytes.resize(FP - FBytes.data());
        return FBytes;
    }

private:
    template <class T> void pon(T v)
    {
        // Takes the width from T, so the argument's type decides the stored size: 4 bytes from
        // s32, 8 from d.
        asegura(sizeof(T));
        qToLittleEndian(v, FP);
        FP += sizeof(T);
    }
    // FFin - FP is the room left. The usual case is one comparison, and growing is kept out of
    // line because it is rare.
    void asegura(qsizetype n)
    {
        if (FFin - FP < n) [[unlikely]]
            crece(n);
    }
    [[gnu::noinline]] void crece(qsizetype n)
    {
        // The offset is taken before the resize, which may move the buffer and leave FP pointing
        // at the old one.
        const qsizetype usado = FP - FBytes.data();
        // Doubling keeps the number of copies low, and the second term covers one large request:
        // with 4096 bytes, 4000 used and 5000 wanted, it gives 9256 rather than 8192.
        FBytes.resize(std::max<qsizetype>(FBytes.size() * 2, usado + n + 256));
        FP = FBytes.data() + usado;
        FFin = FBytes.data() + FBytes.size();
    }
    // Declared noreturn, so it depends on AbortMsg raising; s16 has no path for coming back from
    // here.
    [[gnu::noinline, noreturn]] static void noCabe(int v)
    {
        General::AbortMsg(QStringLiteral("Estructura demasiado grande para guardarla: el valor %1 pasa de %2")
                              .arg(General::Int_ToStrGrouped(v), General::Int_ToStrGrouped(EstructuraBlob::kMedidaMaxima)));
    }
    [[gnu::noinline]] static char byteAnsi(QChar c)
    {
        const int b = Cp1252::fromUnicode(c);
        return char(b < 0 ? '?' : b);
    }
    QByteArray FBytes;
    // FP is the next byte to write and FFin is one past the end of the buffer; the bytes from FP
    // to FFin are room still unused.
    char* FP = nullptr;
    char* FFin = nullptr;
};

// The pricing tail shared by the profile and accessory breakdowns. The order of the calls is part
// of the stored format for both lists.
void blobPresupLinea(TBlobEscritor& w, const QString& Acabado, const QString& Subacabado, const QString& Reagrupa,
                     const QString& Proveedor, double Coste, double Dto1, double Dto2)
{
    w.str(Acabado);
    w.str(Subacabado);
    w.str(Reagrupa);
    w.str(Proveedor);
    w.d(Coste);
    w.d(Dto1);
    w.d(Dto2);
}

} // namespace

// The whole blob is built before File is touched, so a value refused on the way raises without
// leaving a partial record in the stream.
void TEstructura::SaveToFileBinary(TFileBinary& File) const
{
    const QByteArray bytes = SaveToBytes();
    File.Write_Buffer(bytes.constData(), qint32(bytes.size()));
}

// The sequence of writes is the format: no field carries a name or a length of its own. Adding,
// moving or resizing one shifts everything after it, so the reader has to take the same steps
// under the same conditions, and a change needs a new version number.
QByteArray TEstructura::SaveToBytes() const
{
    TBlobEscritor w;
    // These two flags are stored ahead of everything that depends on them, because they decide
    // which blocks exist in the rest of the blob.
    const bool calc = FCalc.CalcOk;
    const bool presup = FCalc.CalcPresupOk;

    w.bytes(EstructuraBlob::kFirma, 9);
    w.s8(EstructuraBlob::kVersionActual);
    w.d(FAncho);
    w.d(FAlto);
    w.d(FSepVano);
    w.str(FSerie);
    w.s8(FJunquillos);
    w.s8(FSellado);
    w.s8(FJuntaCentral);
    w.s8(FTipoCierre);
    w.s8(FCanal16);
    w.s8(FCalidad);
    w.b(FMicroventilacion);
    w.str(FVidrio);
    w.s8(FVidrioCantos);
    w.b(FVidrioIntercalario);
    w.s16(FVidrioInc);
    w.s16(FPanelInc);
    w.d(FCalc.MetrosSelladoInt);
    w.d(FCalc.MetrosSelladoExt);
    w.s8(FMetrosSelladoExtQue);
    w.d(FCalc.MetrosRecercado);
    w.s8(FMetrosRecercadoQue);
    w.b(calc);
    w.b(presup);
    // The eight costs are present only when the pricing flag is set, and their order in the list
    // is their stored order.
    if (presup) {
        for (double c : {FCalc.PresupCostePrP, FCalc.PresupCostePrA, FCalc.PresupCostePer, FCalc.PresupCosteAcc,
                         FCalc.PresupCosteMic, FCalc.PresupCosteVid, FCalc.PresupCostePan, FCalc.PresupCosteCaj})
            w.d(c);
    }
    w.s16(FElementoPrimero);
    w.cuenta16(FModulosCount);
    // There is one divider between each pair of neighbours: 3 modules store 2 flags, and 1 or 0
    // modules store none.
    for (int i = 0; i + 1 < FModulosCount; ++i)
        w.b(ModulosDivisoresHay(i));
    w.b(FModulosCajonHay);
    w.b(FModulosTapajuntasHay);
    w.b(FModulosTapajuntasAbajo);
    w.b(FModulosPrecercoHay);
    w.b(FModulosPrecercoAbajo);
    for (int i = 0; i < FModulosCount; ++i) {
        const TEstructuraModulo* m = Modulos(i);
        // A missing module is written with default values, so the number of records still equals
        // the count stored above.
        const TEstructuraModulo vacio;
        if (!m)
            m = &vacio;
        w.d(m->Ancho);
        w.d(m->Alto);
        w.d(m->Suelo);
        w.str(m->Serie);
    }

    // Element slots, a free one as E -1 alone.
    w.cuenta16(FElementos.Count());
    for (int e = 0; e < FElementos.Count(); ++e) {
        // Null for a free slot. It still takes its two bytes in the list, so the elements after it
        // keep their positions.
        const TEstructuraElemento* el = FElementos.EnUso(e);
        if (!el) {
            w.s16(-1);
            continue;
        }
        w.s16(el->E);
        w.s8(el->Forma);
        w.s8(el->Tipo);
        // The type just written tells how many bytes follow: one for the first five leaf types,
        // three for the folding one and none for the rest. A new type with data of its own needs
        // its case here and in the reader.
        switch (el->Tipo) {
        case deetHojaCorredera: w.s8(el->Info.HojaCor_Apertura); break;
        case deetHojaAbisagrada: w.s8(el->Info.HojaAbi_Apertura); break;
        case deetHojaOscilo: w.s8(el->Info.HojaOsc_Apertura); break;
        case deetHojaPivotante: w.s8(el->Info.HojaPiv_Apertura); break;
        case deetHojaVaiven: w.s8(el->Info.HojaVai_Apertura); break;
        case deetHojaPlegable:
            w.b(el->Info.HojaPle_Interno);
            w.s8(el->Info.HojaPle_ManHoja);
            w.b(el->Info.HojaPle_ManIzq);
            break;
        default: break;
        }
        w.s16(el->ParentE);
        w.s8(el->ParentZ);
        w.cuenta8(el->ZonasCount);
        w.b(el->ZonasHor);
        // Exactly ZonasCount children are written, whatever the size of Childs: with 3 zones and 2
        // children, the third is stored as -1.
        for (int z = 0; z < el->ZonasCount; ++z)
            w.s16(z < int(el->Childs.size()) ? el->Childs[size_t(z)] : -1);
        // The count comes from TrozosCount() while the records come from Trozos, so the two must
        // agree or everything after them is read out of step.
        w.cuenta8(el->TrozosCount());
        for (const TEstructuraElementoTrozo& t : el->Trozos) {
            w.s8(t.Z);
            w.s8(t.S);
            w.s8(t.ZF);
            w.s8(t.CI);
            w.s8(t.CD);
        }
    }

    w.cuenta16(FCotas.Count());
    for (const TEstructuraCota& c : FCotas.Lista()) {
        w.s16(c.E);
        w.s8(c.Z);
        w.b(c.EsRelativa);
        w.d(c.ValorAbs);
        w.s8(c.ValorRel1);
        w.s8(c.ValorRel2);
        w.str(c.Descripcion);
        // Calculated measures are left out when there is no valid calculation, so the length of a
        // record depends on the flag in the header. The lists below do the same.
        if (calc) {
            w.s16(c.CalcMedValorIni);
            w.s16(c.CalcMedValorAbs);
        }
    }

    w.cuenta16(FCajones.Count());
    for (const TEstructuraCajon& c : FCajones.Lista()) {
        w.s16(c.E);
        w.str(c.Codigo);
        if (calc) {
            for (double v : {c.CalcInfL, c.CalcInfT, c.CalcInfR, c.CalcInfB, c.CalcInfA, c.CalcInfD,
                             c.CalcMedHueAncho, c.CalcMedHueAlto})
                w.d(v);
            w.s16(c.CalcMedAncho);
            w.s16(c.CalcMedAlto);
        }
    }

    w.cuenta16(FPaneles.Count());
    for (const TEstructuraPanel& p : FPaneles.Lista()) {
        w.s16(p.E);
        w.s8(p.PanelTipo);
        w.str(p.Codigo);
        w.str(p.CodigoBarrotillo);
        w.str(p.CodigoFrailero);
        w.b(p.Manual);
        w.b(p.Horizontal);
        w.s8(p.BarrotillosHor);
        w.s8(p.BarrotillosVer);
        // Without a calculation the panel's record ends here.
        if (!calc)
            continue;
        for (double v : {p.CalcInfL, p.CalcInfT, p.CalcInfR, p.CalcInfB})
            w.d(v);
        w.s16(p.CalcMedAncho);
        w.s16(p.CalcMedAlto);
        // The panel type decides how many sets of four doubles and two 16-bit sizes follow, at 36
        // bytes each: deptVidrioFrailero has three sets (108 bytes), deptVidrio and deptPanel have
        // the first and third (72), and other types the first alone (36).
        if (p.PanelTipo == deptVidrioFrailero) {
            for (double v : {p.CalcInfL2, p.CalcInfT2, p.CalcInfR2, p.CalcInfB2})
                w.d(v);
            w.s16(p.CalcMedAncho2);
            w.s16(p.CalcMedAlto2);
        }
        if (p.PanelTipo == deptVidrio || p.PanelTipo == deptPanel || p.PanelTipo == deptVidrioFrailero) {
            for (double v : {p.CalcInfL3, p.CalcInfT3, p.CalcInfR3, p.CalcInfB3})
                w.d(v);
            w.s16(p.CalcMedAncho3);
            w.s16(p.CalcMedAlto3);
        }
    }

    w.cuenta16(FPerfiles1.Count());
    for (const TEstructuraPerfil1& p : FPerfiles1.Lista()) {
        w.s16(p.E);
        w.s8(p.Z);
        w.s8(p.S);
        w.str(p.Codigo);
        w.s8(p.Utilizacion);
        w.str(p.Subutilizacion);
        w.s8(p.CorteI);
        w.s8(p.CorteD);
        w.b(p.InversoI);
        w.b(p.InversoD);
        w.s8(p.TipoAcabado);
        w.b(p.Manual);
        // Three lengths here, against one in the FPerfiles2 records, which also lack the two
        // Inverso flags; the two lists cannot share a reading routine as they stand.
        if (calc) {
            w.d(p.CalcInfI);
            w.d(p.CalcInfC);
            w.d(p.CalcInfD);
            w.s16(p.CalcMedMedida);
        }
    }

    w.cuenta16(FPerfiles2.Count());
    for (const TEstructuraPerfil2& p : FPerfiles2.Lista()) {
        w.s16(p.E);
        w.s8(p.Z);
        w.s8(p.S);
        w.str(p.Codigo);
        w.s8(p.Utilizacion);
        w.str(p.Subutilizacion);
        w.s8(p.CorteI);
        w.s8(p.CorteD);
        w.s8(p.TipoAcabado);
        w.b(p.Manual);
        if (calc) {
            w.d(p.CalcInfC);
            w.s16(p.CalcMedMedida);
        }
    }

    w.cuenta16(FAccesorios.Count());
    for (const TEstructuraAccesorio& a : FAccesorios.Lista()) {
        w.s16(a.E);
        w.s8(a.Z);
        w.s8(a.S);
        w.str(a.Codigo);
        w.s16(a.Unidades);
        w.d(a.Factor);
        w.s16(a.UnidadesMinimas);
        w.s16(a.MedidaDe);
        w.s16(a.MedidaA);
        w.s8(a.AsociadoAPerfil);
        w.b(a.Manual);
        w.b(a.Microventilacion);
        if (calc)
            w.d(a.CalcMedUnidades);
    }

    // The breakdown lists exist only with a valid calculation. Without one the blob ends after the
    // accessories, with no empty counts to mark the missing lists, so the reader must stop on the
    // same flag.
    if (!calc)
        return w.Bytes();

    w.cuenta16(FDesCajones.Count());
    for (const TEstructuraDesCajon& c : FDesCajones.Lista()) {
        w.str(c.Codigo);
        w.s16(c.Ancho);
        w.s16(c.Alto);
        w.s16(c.HueAncho);
        w.s16(c.HueAlto);
        w.s16(c.Cantidad);
        // Inside the breakdowns each line carries its pricing only when the pricing flag is set.
        if (presup) {
            w.d(c.Presup_M2);
            w.str(c.Presup_Reagrupa);
            w.str(c.Presup_Proveedor);
            w.d(c.Presup_ProvCoste);
            w.d(c.Presup_ProvDto1);
            w.d(c.Presup_ProvDto2);
        }
    }

    w.cuenta16(FDesPaneles.Count());
    for (const TEstructuraDesPanel& p : FDesPaneles.Lista()) {
        w.s8(p.DesPanelTipo);
        w.str(p.PanelCodigo);
        w.s16(p.PanelAncho);
        w.s16(p.PanelAlto);
        w.str(p.BarroCodigo);
        w.s8(p.BarroHor);
        w.s8(p.BarroVer);
        // Stored in 32 bits, so this length is not held to the limit that s16 sets on the other
        // measures.
        w.s32(p.BarroMilim);
        w.s16(p.BarroCruces);
        w.s16(p.Cantidad);
        if (!presup)
            continue;
        w.str(p.Presup_Panel_Acabado);
        w.str(p.Presup_Panel_Subacabado);
        for (double v : {p.Presup_Panel_M2, p.Presup_Panel_MH, p.Presup_Panel_MV, p.Presup_Panel_Kg,
                         p.Presup_Panel_ProvCoste_RE, p.Presup_Panel_ProvCoste_M2, p.Presup_Panel_ProvCoste_M2_R1P,
                         p.Presup_Panel_ProvCoste_M2_R1V, p.Presup_Panel_ProvCoste_M2_R2P,
                         p.Presup_Panel_ProvCoste_M2_R2V, p.Presup_Panel_ProvCoste_MC, p.Presup_Panel_ProvCoste_MC_RP,
                         p.Presup_Panel_ProvCoste_MC_RV, p.Presup_Panel_ProvCoste_MI, p.Presup_Panel_ProvCoste_MI_RP,
                         p.Presup_Panel_ProvCoste_MI_RV})
            w.d(v);
        w.str(p.Presup_Barro_Acabado);
        w.str(p.Presup_Barro_Subacabado);
        w.d(p.Presup_Barro_Metros);
        w.d(p.Presup_Barro_ProvCoste_M);
        w.d(p.Presup_Barro_ProvCoste_C);
        w.str(p.Presup_Reagrupa);
        w.str(p.Presup_Proveedor);
        w.d(p.Presup_ProvCoste);
        w.d(p.Presup_ProvDto1);
        w.d(p.Presup_ProvDto2);
    }

    w.cuenta16(FDesPerfiles.Count());
    for (const TEstructuraDesPerfil& p : FDesPerfiles.Lista()) {
        w.b(p.EsPrecerco);
        w.str(p.Codigo);
        w.s8(p.TipoAcabado);
        w.s8(p.CorteI);
        w.s8(p.CorteD);
        w.s16(p.Medida);
        w.s16(p.Cantidad);
        if (presup)
            blobPresupLinea(w, p.Presup_Acabado, p.Presup_Subacabado, p.Presup_Reagrupa, p.Presup_Proveedor,
                            p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2);
    }

    w.cuenta16(FDesAccesorios.Count());
    for (const TEstructuraDesAccesorio& a : FDesAccesorios.Lista()) {
        w.b(a.EsPrecerco);
        w.b(a.EsMicroventilacion);
        w.str(a.Codigo);
        w.d(a.Unidades);
        if (presup)
            blobPresupLinea(w, a.Presup_Acabado, a.Presup_Subacabado, a.Presup_Reagrupa, a.Presup_Proveedor,
                            a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2);
    }
    return w.Bytes();
}

// Reports failure by raising, and may leave the structure partly filled when it does. The LoadFrom
// methods below call it through blobLeeProtegido, which clears up after such a failure.
void TEstructura::LoadFromFileBinary(TFileBinary& File, bool Loadeds)
{
    ClearAll(true);
    char firma[9];
    File.Read_Buffer(firma, 9);
    // The signature is compared as 9 raw bytes with no terminator, before the version byte is
    // trusted to mean anything.
    General::AbortIf(std::memcmp(firma, EstructuraBlob::kFirma, 9) != 0);
    const int version = File.Read_Shortint();
    if (version == 1)
        General::AbortMsg(EstructuraBlob::MensajeFormatoAntiguo());
    const bool conocida = version == 3 || version == 5 || (version >= 10 && version <= EstructuraBlob::kVersionActual);
    if (!conocida)
        General::AbortMsg(EstructuraBlob::MensajeFormatoDesconocido());
    // Versions 3 and 5 share one reader and 10 onwards another; both get the version number to
    // tell their own variants apart.
    if (version < 10)
        LoadFromFileBinaryV3(File, Loadeds, version);
    else
        LoadFromFileBinaryV10(File, Loadeds, version);
    // The lists are told whether their pricing is valid once the reader has filled them and set
    // CalcPresupOk. For versions below 12 this step is skipped.
    if (version >= 12) {
        const bool ok = FCalc.CalcPresupOk;
        FDesPerfiles.SetPresupOk(ok);
        FDesAccesorios.SetPresupOk(ok);
        FDesPaneles.SetPresupOk(ok);
        FDesCajones.SetPresupOk(ok);
    }
    // Comes last because it needs the complete structure.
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
        // A silent exception leaves the text empty, so the caller just gets false, even with
        // MostrarError set.
        if (!e.isSilent())
            mensaje = e.message();
    } catch (const std::exception&) {
        // Out of memory or a library fault on damaged data: a failed read.
    }
    // Discards whatever the read had filled in before it failed, and does so before the message is
    // shown.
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
        // Empty input counts as a failed read, not as an empty structure.
        General::AbortIf(Bytes.isEmpty());
        TFileBinary f;
        // One byte per character, matching how TBlobEscritor stores texts. The other loaders set
        // the same format before loading.
        f.SetCharFormat(fcf_Ansi8);
        f.LoadFrom_Bytes(Bytes, 0);
        LoadFromFileBinary(f, Loadeds);
    });
}

bool TEstructura::LoadFromField(db::TField* Field, bool MostrarError, bool Loadeds)
{
    // The structure is cleared before the field is checked, so a field that is not a blob returns
    // false with the previous design already gone and no message shown.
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
    // A blank name or a path that is not a file returns false without a message, after the
    // structure has been cleared.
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

// Returns false for a field that is not a blob, without a message, and for any failed save. An
// exception that is not silent is shown here, so the caller need not show it again.
bool TEstructura::SaveToField(db::TField* Field) const
{
    if (!GeneralTable::TablaCampo_EsBlob(Field))
        return false;
    try {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.SetGrowSize(4096);
        // The blob is completed in memory first; a value that cannot be stored raises here, before
        // the field is written.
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
    try {
        FBackup = SaveToBytes();
    } catch (const Exception&) {
        // A calculated measure beyond the stored width (a box or an outer
        // layer longer than the structure) must not stop the edit that would
        // shorten it: the design is kept without its calculation, which the
        // edit discards anyway.
        if (!FCalc.CalcOk)
            throw;
        // The calculation is dropped from a copy, so the live structure keeps its own. If this
        // second attempt also fails, the exception reaches the caller and FBackup stays empty.
        TEstructura diseno(*this);
        diseno.ClearCalcs();
        FBackup = diseno.SaveToBytes();
    }
}

void TEstructura::LoadFromBackup()
{
    // The snapshot is taken out before anything is cleared, and can be restored once: a second
    // call finds none and leaves the structure cleared.
    const QByteArray bytes = std::move(FBackup);
    FBackup = QByteArray();
    ClearAll(true);
    if (bytes.isEmpty())
        return;
    // No message is shown and the result is not passed on, so a caller cannot tell a failed
    // restore from a good one by the return.
    LoadFromBytes(bytes, false, false);
    // A failed read has already left the structure as Clear leaves it.
}

} // namespace talvex
