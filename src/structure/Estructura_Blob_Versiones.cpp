// Reader of the stored structure, versions 10 to 19: the current layout with
// the differences of each older version. Values go straight into the fields
// (no option setter runs, so nothing is refreshed or cleared on the way);
// every value is checked as it is read and the first fault raises the silent
// abort, leaving the caller to reset the structure.
#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/base/Cp1252.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Blob.h"

#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace talvex {

using namespace Datos;

namespace {

// Every value read is checked: the check inline, the rare failure's call not.
inline void blobFalla(bool Falla)
{
    if (Falla) [[unlikely]]
        General::AbortSilent();
}

// Typed reads straight from the record's bytes (little-endian, 8-bit
// characters), each raising the silent abort when the data ends.
struct TBlobLector {
    const unsigned char* p;
    const unsigned char* fin;
    int v; // version

    void hay(qsizetype n) const { blobFalla(fin - p < n); }
    template <class T> T u()
    {
        hay(sizeof(T));
        const T r = qFromLittleEndian<T>(p);
        p += sizeof(T);
        return r;
    }
    // A real that is not a number, infinite or beyond any stored figure
    // refuses the whole record, as any other bad value does.
    double d()
    {
        const quint64 x = u<quint64>();
        double r;
        std::memcpy(&r, &x, 8);
        blobFalla(!CatalogoBlobs::RealValido(r));
        return r;
    }
    bool b() { return u<quint8>() != 0; }
    int s8() { return u<qint8>(); }
    int s16() { return u<qint16>(); }
    qint32 s32() { return u<qint32>(); }
    QString str()
    {
        const int n = s16();
        blobFalla(n < 0);
        hay(n);
        const unsigned char* t = p;
        p += n;
        if (n == 0)
            return QString(qsizetype(0), Qt::Uninitialized); // empty, as decoding gives it, without a buffer
        // A structure names the same few codes, finishes and suppliers on
        // many lines: a text met before in this record is shared instead of
        // decoded into a buffer of its own.
        TTexto& visto = textos[hashTexto(t, n) % textos.size()];
        if (visto.n == n && std::memcmp(visto.p, t, size_t(n)) == 0)
            return visto.s;
        // Windows-1252, as the writer codes texts (see Estructura_Blob.cpp).
        visto.s = Cp1252::decode(reinterpret_cast<const char*>(t), n);
        visto.p = t;
        visto.n = n;
        return visto.s;
    }
    // A collection count: never negative, and never more records than the
    // bytes left can hold (each takes at least minBytes).
    int cuenta(int minBytes)
    {
        const int n = s16();
        blobFalla(n < 0 || qint64(n) * minBytes > qint64(fin - p));
        return n;
    }
    // An E that must name a slot.
    int e(int huecos)
    {
        const int E = s16();
        blobFalla(E < 0 || E >= huecos);
        return E;
    }

    // Texts read, by where their bytes lie in the record.
    struct TTexto {
        const unsigned char* p = nullptr;
        int n = -1;
        QString s;
    };
    std::array<TTexto, 64> textos{};
    static size_t hashTexto(const unsigned char* t, int n)
    {
        size_t h = size_t(n);
        for (int i = 0; i < n; ++i)
            h = h * 31 + t[i];
        return h;
    }
};

// Element form, element kind and the four sash openings of versions 10 to 12
// were stored one below their ordinal.
int blobOrdinalAntiguo(TBlobLector& r) { return r.s8() + (r.v <= 12 ? 1 : 0); }

TDatosEstructura_Canal16 blobCanal16Antiguo(int Valor)
{
    switch (Valor) {
    case 1: return dec16_IncluirDeAtornillar;
    case 2: return dec16_IncluirDePletina;
    case 3: return dec16_NoIncluir;
    default: return dec16_Unknow;
    }
}

TDatosPerfil_Utilizacion blobUtilizacion(TBlobLector& r)
{
    if (r.v <= 12)
        return DatosPerfil_Utilizacion_DeCodigoAntiguo(r.str());
    return DatosPerfil_Utilizacion_DeInteger(r.s8());
}

TDatosPerfil_TipoAcabado blobTipoAcabado(TBlobLector& r)
{
    return DatosPerfil_TipoAcabado_DeInteger(r.s8() + (r.v <= 12 ? 1 : 0));
}

// A profile with a code needs its use, cuts and finish.
void blobCompruebaPerfil(const QString& Codigo, TDatosPerfil_Utilizacion U, TDatosPerfil_Corte CI,
                         TDatosPerfil_Corte CD, TDatosPerfil_TipoAcabado TA)
{
    if (!General::Str_IsBlank(Codigo))
        blobFalla(U == dpuUnknow || CI == dpcUnknow || CD == dpcUnknow || TA == dptaUnknow);
}

// Versions 12 to 17 store a glass line's supplier cost net of both
// discounts. A discount of 100 % leaves no gross cost to recover: the cost is
// kept at 0 and the caller marks the costing invalid.
bool blobCosteBruto(double Neto, double Dto1, double Dto2, double& Bruto)
{
    const double divisor = (1 - Dto1 / 100) * (1 - Dto2 / 100);
    const double r = Neto / divisor;
    if (divisor == 0 || !std::isfinite(r)) {
        Bruto = 0;
        return false;
    }
    Bruto = r;
    return true;
}

} // namespace

// Every walk down the tree recurses into each zone: an element held by two
// zones is walked once per path to it (a few such levels multiply into a
// hang), and a chain deeper than any design could exhaust the stack or loop.
// Both are refused, as is an element whose parent link disagrees with the
// zone holding it; a zone may still be empty or name a free slot.
constexpr int kBlobProfundidadMax = 1000;

TDatosEstructura_HojaCorredera EstructuraBlob::HojaCorrederaAntigua(int Valor)
{
    if (Valor >= 0 && Valor <= 3)
        return TDatosEstructura_HojaCorredera(Valor + 1);
    if (Valor >= 4 && Valor <= 13)
        return TDatosEstructura_HojaCorredera(Valor + 5);
    if (Valor >= 14 && Valor <= 17)
        return TDatosEstructura_HojaCorredera(Valor - 9);
    if (Valor == 18)
        return dehc1CarrilFijoYHoja;
    if (Valor == 19)
        return dehc1CarrilHojaYFijo;
    return dehcUnknow;
}

// Accessory units of versions 10 to 13: a Double held to 0 … 9999 and rounded
// half to even.
int EstructuraBlob::UnidadesAntiguas(double Valor)
{
    if (!(Valor > 0))
        return 0;
    return CatalogoBlobs::RedondeaEntero(std::min(Valor, 9999.0));
}

void EstructuraBlob::CompruebaArbol(const TEstructuraElementos& Els)
{
    const int n = Els.Count();
    // The element holding each slot, and in which zone.
    std::vector<int> contenedor(size_t(n), -1);
    std::vector<int> zona(size_t(n), -1);
    for (int e = 0; e < n; ++e)
        if (const TEstructuraElemento* el = Els.EnUso(e))
            for (int z = 0; z < int(el->Childs.size()); ++z)
                if (const int h = el->Childs[size_t(z)]; h >= 0) {
                    blobFalla(h >= n || contenedor[size_t(h)] >= 0);
                    contenedor[size_t(h)] = e;
                    zona[size_t(h)] = z;
                }
    for (int e = 0; e < n; ++e) {
        int niveles = 0;
        for (int x = contenedor[size_t(e)]; x >= 0; x = contenedor[size_t(x)])
            blobFalla(++niveles > kBlobProfundidadMax);
    }
    // Removing an element relinks through its own parent link: it must name
    // the zone that holds it, or no parent when none does.
    for (int e = 0; e < n; ++e)
        if (const TEstructuraElemento* el = Els.EnUso(e))
            blobFalla(el->ParentE != contenedor[size_t(e)] ||
                    (el->ParentE >= 0 && el->ParentZ != zona[size_t(e)]));
}

void TEstructura::LoadFromFileBinaryV10(TFileBinary& File, bool Loadeds, int Version)
{
    blobFalla(Version < 10 || Version > EstructuraBlob::kVersionActual);
    const auto* inicio = reinterpret_cast<const unsigned char*>(File.Bytes().constData());
    TBlobLector r{inicio + File.Position(), inicio + File.Size(), Version};
    const int v = Version;
    // The stream moves on past what was read, also when the read fails.
    struct Avanza {
        TFileBinary& f;
        const TBlobLector& r;
        const unsigned char* inicio;
        ~Avanza() { f.SetPosition(qint32(r.p - inicio)); }
    } avanza{File, r, inicio};

    // ---- Header and options ----
    FAncho = r.d();
    FAlto = r.d();
    FSepVano = r.d();
    FSerie = r.str();
    FJuntaCentral = dejcConAngulo;
    FTipoCierre = dece_ConCerradura;
    FCanal16 = dec16_IncluirDeAtornillar;
    FCalidad = deca_Normal;
    FMicroventilacion = false;
    if (v >= 16) {
        FJunquillos = DatosEstructura_Junquillos_DeInteger(r.s8());
        FSellado = DatosEstructura_Sellado_DeInteger(r.s8());
        FJuntaCentral = DatosEstructura_JuntaCentral_DeInteger(r.s8());
        FTipoCierre = DatosEstructura_Cerradura_DeInteger(r.s8());
        FCanal16 = DatosEstructura_Canal16_DeInteger(r.s8());
        FCalidad = DatosEstructura_Calidad_DeInteger(r.s8());
        FMicroventilacion = r.b();
    } else if (v == 15) {
        FJunquillos = DatosEstructura_Junquillos_DeInteger(r.s8());
        FSellado = DatosEstructura_Sellado_DeInteger(r.s8());
        FJuntaCentral = DatosEstructura_JuntaCentral_DeInteger(r.s8());
        FTipoCierre = DatosEstructura_Cerradura_DeInteger(r.s8());
        FCanal16 = blobCanal16Antiguo(r.s8());
        FCalidad = DatosEstructura_Calidad_DeInteger(r.s8());
    } else if (v == 14) {
        FJunquillos = DatosEstructura_Junquillos_DeInteger(r.s8());
        FSellado = DatosEstructura_Sellado_DeInteger(r.s8());
        FTipoCierre = DatosEstructura_Cerradura_DeInteger(r.s8());
        FJuntaCentral = DatosEstructura_JuntaCentral_DeInteger(r.s8());
        FCalidad = DatosEstructura_Calidad_DeInteger(r.s8());
    } else if (v == 13) {
        FJunquillos = DatosEstructura_Junquillos_DeInteger(r.s8());
        FSellado = DatosEstructura_Sellado_DeInteger(r.s8());
    } else {
        FJunquillos = DatosEstructura_Junquillos_DeCodigoAntiguo(r.str());
        FSellado = DatosEstructura_Sellado_DeCodigoAntiguo(r.str());
    }
    FVidrio = r.str();
    FVidrioCantos = v >= 18 ? DatosEstructura_VidrioCantos_DeInteger(r.s8()) : devcNormales;
    FVidrioIntercalario = v >= 19 ? r.b() : false;
    FCalc = TEstructuraCalculados();
    FVidrioInc = FPanelInc = 0;
    FMetrosSelladoExtQue = FMetrosRecercadoQue = dmolTodos;
    if (v >= 16) {
        FVidrioInc = r.s16();
        FPanelInc = r.s16();
        FCalc.MetrosSelladoInt = r.d();
        FCalc.MetrosSelladoExt = r.d();
        FMetrosSelladoExtQue = DatosManoObra_Lados_DeInteger(r.s8());
        FCalc.MetrosRecercado = r.d();
        FMetrosRecercadoQue = DatosManoObra_Lados_DeInteger(r.s8());
    }
    FCalc.CalcOk = r.b();
    FCalc.CalcPresupOk = v >= 12 ? r.b() : false;
    if (FCalc.CalcPresupOk) {
        FCalc.PresupCostePrP = r.d();
        FCalc.PresupCostePrA = r.d();
        FCalc.PresupCostePer = r.d();
        FCalc.PresupCosteAcc = r.d();
        FCalc.PresupCosteMic = v >= 16 ? r.d() : 0;
        FCalc.PresupCosteVid = r.d();
        FCalc.PresupCostePan = r.d();
        FCalc.PresupCosteCaj = r.d();
    }
    const bool calc = FCalc.CalcOk;
    const bool presup = FCalc.CalcPresupOk;
    FElementoPrimero = r.s16();
    blobFalla(!EstructuraBlob::MedidasGuardables(FAncho, FAlto, FSepVano));

    // ---- Module layout ----
    const int modulos = r.s16();
    // A layout without modules has no room for its divisor flags: an error,
    // not a silent failure.
    if (modulos < 1)
        General::AbortMsg(EstructuraBlob::MensajeFormatoDesconocido());
    blobFalla(modulos > EstructuraBlob::kModulosMax);
    FModulosCount = modulos;
    FModulosDivisoresHay.assign(size_t(modulos - 1), false);
    for (int i = 0; i + 1 < modulos; ++i)
        FModulosDivisoresHay[size_t(i)] = r.b();
    FModulosCajonHay = r.b();
    FModulosTapajuntasHay = r.b();
    FModulosTapajuntasAbajo = r.b();
    FModulosPrecercoHay = r.b();
    FModulosPrecercoAbajo = r.b();
    FModulos.assign(size_t(modulos), TEstructuraModulo());
    for (TEstructuraModulo& m : FModulos) {
        m.Ancho = r.d();
        m.Alto = r.d();
        m.Suelo = r.d();
        m.Serie = r.str();
    }

    // ---- Element slots ----
    const int huecos = r.cuenta(2);
    for (int i = 0; i < huecos; ++i) {
        const int E = r.s16();
        if (E == -1)
            continue;
        blobFalla(E != i);
        const TDatosEstructura_ElementoForma forma = DatosEstructura_ElementoForma_DeInteger(blobOrdinalAntiguo(r));
        const TDatosEstructura_ElementoTipo tipo = DatosEstructura_ElementoTipo_DeInteger(blobOrdinalAntiguo(r));
        blobFalla(forma == deef_Unknow || tipo == deetUnknow);
        TEstructuraElementoInfo info;
        switch (tipo) {
        case deetHojaCorredera:
            info.HojaCor_Apertura = v <= 12 ? EstructuraBlob::HojaCorrederaAntigua(r.s8())
                                            : DatosEstructura_HojaCorredera_DeInteger(r.s8());
            blobFalla(info.HojaCor_Apertura == dehcUnknow);
            break;
        case deetHojaAbisagrada:
            info.HojaAbi_Apertura = DatosEstructura_HojaAbisagrada_DeInteger(blobOrdinalAntiguo(r));
            blobFalla(info.HojaAbi_Apertura == dehaUnknow);
            break;
        case deetHojaOscilo:
            info.HojaOsc_Apertura = DatosEstructura_HojaOscilo_DeInteger(blobOrdinalAntiguo(r));
            blobFalla(info.HojaOsc_Apertura == dehoUnknow);
            break;
        case deetHojaPivotante:
            info.HojaPiv_Apertura = DatosEstructura_HojaPivotante_DeInteger(blobOrdinalAntiguo(r));
            blobFalla(info.HojaPiv_Apertura == dehpUnknow);
            break;
        case deetHojaVaiven:
            info.HojaVai_Apertura = DatosEstructura_HojaVaiven_DeInteger(blobOrdinalAntiguo(r));
            blobFalla(info.HojaVai_Apertura == dehvUnknow);
            break;
        case deetHojaPlegable:
            info.HojaPle_Interno = r.b();
            info.HojaPle_ManHoja = r.s8();
            info.HojaPle_ManIzq = r.b();
            break;
        default: break;
        }
        const int parentE = r.s16();
        blobFalla(parentE < -1 || parentE >= huecos);
        const int parentZ = r.s8();
        const int zonas = r.s8();
        blobFalla(zonas < 0);
        const bool hor = r.b();
        blobFalla(FElementos.Add(E, forma, tipo, info, parentE, parentZ, zonas, hor) != E);
        TEstructuraElemento* el = FElementos.Items(E);
        for (int z = 0; z < zonas; ++z) {
            // A child must name a slot, so that no walk leaves the array.
            const int hijo = r.s16();
            blobFalla(hijo < -1 || hijo >= huecos);
            el->Childs[size_t(z)] = hijo;
        }
        const int trozos = r.s8();
        blobFalla(trozos < 0);
        el->Trozos.resize(size_t(trozos));
        for (TEstructuraElementoTrozo& t : el->Trozos) {
            t.Z = r.s8();
            t.S = r.s8();
            t.ZF = r.s8();
            t.CI = r.s8();
            t.CD = r.s8();
        }
    }
    // Free slots at the end keep their places.
    if (FElementos.Count() < huecos) {
        FElementos.Add(huecos - 1, deef_Hueco, deetHueco, {}, -1, -1, 0, false);
        FElementos.LiberaItem(huecos - 1);
    }
    EstructuraBlob::CompruebaArbol(FElementos);

    // ---- Dimensions ----
    for (int n = r.cuenta(16); n > 0; --n) {
        const int E = r.e(huecos);
        const int Z = r.s8();
        const bool relativa = r.b();
        const double abs = r.d();
        const int rel1 = r.s8();
        const int rel2 = r.s8();
        const QString descripcion = r.str();
        const int ind = FCotas.Add(E, Z, relativa, abs, rel1, rel2, descripcion);
        blobFalla(ind < 0);
        if (calc) {
            TEstructuraCota* c = FCotas.Items(ind);
            c->CalcMedValorIni = r.s16();
            c->CalcMedValorAbs = r.s16();
        }
    }

    // ---- Boxes ----
    for (int n = r.cuenta(4); n > 0; --n) {
        const int E = r.e(huecos);
        const QString codigo = r.str();
        const int ind = FCajones.Add(E, codigo, Loadeds);
        if (calc) {
            TEstructuraCajon* c = FCajones.Items(ind);
            blobFalla(!c);
            c->CalcInfL = r.d();
            c->CalcInfT = r.d();
            c->CalcInfR = r.d();
            c->CalcInfB = r.d();
            c->CalcInfA = r.d();
            c->CalcInfD = r.d();
            c->CalcMedHueAncho = r.d();
            c->CalcMedHueAlto = r.d();
            c->CalcMedAncho = r.s16();
            c->CalcMedAlto = r.s16();
        }
    }

    // ---- Fills ----
    for (int n = r.cuenta(6); n > 0; --n) {
        const int E = r.e(huecos);
        TDatosEstructura_PanelTipo tipo;
        if (v == 10)
            tipo = r.b() ? deptVidrio : deptPanel;
        else
            tipo = DatosEstructura_PanelTipo_DeInteger(r.s8() + (v <= 12 ? 1 : 0));
        blobFalla(tipo == deptUnknow);
        const QString codigo = r.str();
        QString barrotillo, frailero;
        if (v >= 11) {
            barrotillo = r.str();
            frailero = r.str();
        }
        bool manual = r.b();
        if (v <= 13)
            manual = false; // another flag stood here
        bool horizontal = true;
        int barrHor = 0, barrVer = 0;
        if (v >= 11) {
            horizontal = r.b();
            barrHor = r.s8();
            barrVer = r.s8();
        }
        const int ind = FPaneles.Add(E, tipo, codigo, barrotillo, frailero, manual, horizontal, barrHor, barrVer,
                                     Loadeds);
        if (v == 10 && tipo == deptPanel) {
            TEstructuraElemento* el = FElementos.EnUso(E);
            if (el && el->Tipo == deetVidrio)
                el->Tipo = deetPanel;
        }
        if (!calc)
            continue;
        TEstructuraPanel* p = FPaneles.Items(ind);
        blobFalla(!p);
        p->CalcInfL = r.d();
        p->CalcInfT = r.d();
        p->CalcInfR = r.d();
        p->CalcInfB = r.d();
        p->CalcMedAncho = r.s16();
        p->CalcMedAlto = r.s16();
        if (v >= 11 && tipo == deptVidrioFrailero) {
            p->CalcInfL2 = r.d();
            p->CalcInfT2 = r.d();
            p->CalcInfR2 = r.d();
            p->CalcInfB2 = r.d();
            p->CalcMedAncho2 = r.s16();
            p->CalcMedAlto2 = r.s16();
        }
        if (v >= 16 && tipo != deptLamas) {
            p->CalcInfL3 = r.d();
            p->CalcInfT3 = r.d();
            p->CalcInfR3 = r.d();
            p->CalcInfB3 = r.d();
            p->CalcMedAncho3 = r.s16();
            p->CalcMedAlto3 = r.s16();
        }
    }

    // ---- Primary profiles ----
    for (int n = r.cuenta(11); n > 0; --n) {
        const int E = r.e(huecos);
        const int Z = r.s8();
        const int S = r.s8();
        const QString codigo = r.str();
        TDatosPerfil_Utilizacion uso = blobUtilizacion(r);
        const QString subuso = r.str();
        const TDatosPerfil_Corte corteI = DatosPerfil_Corte_DeInteger(r.s8());
        const TDatosPerfil_Corte corteD = DatosPerfil_Corte_DeInteger(r.s8());
        const bool inversoI = r.b();
        const bool inversoD = r.b();
        const TDatosPerfil_TipoAcabado acabado = blobTipoAcabado(r);
        bool manual = r.b();
        // Before version 14 the flag said "automatic", and only beads were.
        if (v <= 13)
            manual = !manual && uso == dpuPriJunquillo;
        blobCompruebaPerfil(codigo, uso, corteI, corteD, acabado);
        const int ind =
            FPerfiles1.Add(E, Z, S, codigo, uso, subuso, corteI, corteD, inversoI, inversoD, acabado, manual, Loadeds);
        if (calc) {
            TEstructuraPerfil1* p = FPerfiles1.Items(ind);
            blobFalla(!p);
            p->CalcInfI = r.d();
            p->CalcInfC = r.d();
            p->CalcInfD = r.d();
            p->CalcMedMedida = r.s16();
        }
    }

    // ---- Secondary profiles (numbered on each side in stored order) ----
    for (int n = r.cuenta(10); n > 0; --n) {
        const int E = r.e(huecos);
        const int Z = r.s8();
        const int S = r.s8();
        const QString codigo = r.str();
        const TDatosPerfil_Utilizacion uso = blobUtilizacion(r);
        const QString subuso = r.str();
        const TDatosPerfil_Corte corteI = DatosPerfil_Corte_DeInteger(r.s8());
        const TDatosPerfil_Corte corteD = DatosPerfil_Corte_DeInteger(r.s8());
        const TDatosPerfil_TipoAcabado acabado = blobTipoAcabado(r);
        bool manual = false;
        if (v >= 14)
            manual = r.b();
        else
            r.s8(); // another value stood here
        blobCompruebaPerfil(codigo, uso, corteI, corteD, acabado);
        const int ind = FPerfiles2.Add(E, Z, S, codigo, uso, subuso, corteI, corteD, acabado, manual, Loadeds);
        if (calc) {
            TEstructuraPerfil2* p = FPerfiles2.Items(ind);
            blobFalla(!p);
            p->CalcInfC = r.d();
            p->CalcMedMedida = r.s16();
        }
    }

    // ---- Accessories ----
    for (int n = r.cuenta(17); n > 0; --n) {
        const int E = r.e(huecos);
        const int Z = r.s8();
        const int S = r.s8();
        const QString codigo = r.str();
        bool deJunquillo = false;
        if (v == 10) {
            deJunquillo = r.str() == QStringLiteral("60"); // the old use code of a glazing bead
            r.str();
        }
        const int unidades = v >= 14 ? r.s16() : EstructuraBlob::UnidadesAntiguas(r.d());
        const double factor = r.d();
        int minimas = 0;
        if (v >= 14)
            minimas = r.s16();
        else if (v >= 11)
            deJunquillo = r.b();
        const int medidaDe = r.s16();
        const int medidaA = r.s16();
        const int asociado = r.s8();
        const bool manual = v >= 14 ? r.b() : false;
        const bool micro = v >= 16 ? r.b() : false;
        // Older bead accessories belong only to rubber sealing.
        const bool anade = !(v <= 13 && deJunquillo && FSellado != desGoma);
        const int ind = anade ? FAccesorios.Add(E, Z, S, codigo, unidades, factor, minimas, medidaDe, medidaA,
                                                asociado, manual, micro, Loadeds)
                              : -1;
        if (calc) {
            const double calcUnidades = r.d();
            if (anade) {
                TEstructuraAccesorio* a = FAccesorios.Items(ind);
                blobFalla(!a);
                a->CalcMedUnidades = calcUnidades;
            }
        }
    }

    if (!calc)
        return;

    // ---- Cut lists ----
    for (int n = r.cuenta(12); n > 0; --n) {
        TEstructuraDesCajon c;
        c.Codigo = r.str();
        c.Ancho = r.s16();
        c.Alto = r.s16();
        c.HueAncho = r.s16();
        c.HueAlto = r.s16();
        c.Cantidad = r.s16();
        if (presup) {
            c.Presup_M2 = r.d();
            c.Presup_Reagrupa = r.str();
            c.Presup_Proveedor = r.str();
            c.Presup_ProvCoste = r.d();
            c.Presup_ProvDto1 = r.d();
            c.Presup_ProvDto2 = r.d();
        }
        FDesCajones.Add(std::move(c), Loadeds);
    }

    bool costeRecuperable = true;
    for (int n = r.cuenta(7); n > 0; --n) {
        TEstructuraDesPanel p;
        if (v == 10)
            p.DesPanelTipo = r.b() ? dedp_Vidrio : dedp_Panel;
        else
            p.DesPanelTipo = DatosEstructura_DesPanelTipo_DeInteger(r.s8() + (v <= 12 ? 1 : 0));
        blobFalla(p.DesPanelTipo == dedp_Unknow);
        p.PanelCodigo = r.str();
        p.PanelAncho = r.s16();
        p.PanelAlto = r.s16();
        if (v >= 11) {
            p.BarroCodigo = r.str();
            p.BarroHor = r.s8();
            p.BarroVer = r.s8();
            p.BarroMilim = r.s32();
            p.BarroCruces = r.s16();
        }
        p.Cantidad = r.s16();
        if (presup) {
            p.Presup_Panel_Acabado = r.str();
            p.Presup_Panel_Subacabado = r.str();
            if (v <= 16) {
                p.Presup_Panel_M2 = r.d();
                p.Presup_Panel_ProvCoste_M2 = r.d();
            } else if (v == 17) {
                p.Presup_Panel_M2 = r.d();
                p.Presup_Panel_MH = r.d();
                p.Presup_Panel_MV = r.d();
                p.Presup_Panel_ProvCoste_M2 = r.d();
                p.Presup_Panel_ProvCoste_MC = r.d();
                r.u<quint64>(); // no longer used
            } else if (v == 18) {
                p.Presup_Panel_M2 = r.d();
                p.Presup_Panel_MH = r.d();
                p.Presup_Panel_MV = r.d();
                p.Presup_Panel_ProvCoste_M2 = r.d();
                p.Presup_Panel_Kg = r.d();
                p.Presup_Panel_ProvCoste_RE = r.d();
                p.Presup_Panel_ProvCoste_M2_R1P = r.d();
                p.Presup_Panel_ProvCoste_M2_R1V = r.d();
                p.Presup_Panel_ProvCoste_M2_R2P = r.d();
                p.Presup_Panel_ProvCoste_M2_R2V = r.d();
                p.Presup_Panel_ProvCoste_MC = r.d();
                p.Presup_Panel_ProvCoste_MC_RP = r.d();
                p.Presup_Panel_ProvCoste_MC_RV = r.d();
            } else {
                for (double* d : {&p.Presup_Panel_M2, &p.Presup_Panel_MH, &p.Presup_Panel_MV, &p.Presup_Panel_Kg,
                                  &p.Presup_Panel_ProvCoste_RE, &p.Presup_Panel_ProvCoste_M2,
                                  &p.Presup_Panel_ProvCoste_M2_R1P, &p.Presup_Panel_ProvCoste_M2_R1V,
                                  &p.Presup_Panel_ProvCoste_M2_R2P, &p.Presup_Panel_ProvCoste_M2_R2V,
                                  &p.Presup_Panel_ProvCoste_MC, &p.Presup_Panel_ProvCoste_MC_RP,
                                  &p.Presup_Panel_ProvCoste_MC_RV, &p.Presup_Panel_ProvCoste_MI,
                                  &p.Presup_Panel_ProvCoste_MI_RP, &p.Presup_Panel_ProvCoste_MI_RV})
                    *d = r.d();
            }
            p.Presup_Barro_Acabado = r.str();
            p.Presup_Barro_Subacabado = r.str();
            p.Presup_Barro_Metros = r.d();
            p.Presup_Barro_ProvCoste_M = r.d();
            p.Presup_Barro_ProvCoste_C = r.d();
            p.Presup_Reagrupa = r.str();
            p.Presup_Proveedor = r.str();
            p.Presup_ProvCoste = r.d();
            p.Presup_ProvDto1 = r.d();
            p.Presup_ProvDto2 = r.d();
            if (v <= 17 && !blobCosteBruto(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2,
                                           p.Presup_ProvCoste))
                costeRecuperable = false;
        }
        FDesPaneles.Add(std::move(p), Loadeds);
    }

    for (int n = r.cuenta(9); n > 0; --n) {
        TEstructuraDesPerfil p;
        p.EsPrecerco = r.b();
        p.Codigo = r.str();
        p.TipoAcabado = blobTipoAcabado(r);
        p.CorteI = DatosPerfil_Corte_DeInteger(r.s8());
        p.CorteD = DatosPerfil_Corte_DeInteger(r.s8());
        blobFalla(p.TipoAcabado == dptaUnknow || p.CorteI == dpcUnknow || p.CorteD == dpcUnknow);
        p.Medida = r.s16();
        p.Cantidad = r.s16();
        if (presup) {
            p.Presup_Acabado = r.str();
            p.Presup_Subacabado = r.str();
            p.Presup_Reagrupa = r.str();
            p.Presup_Proveedor = r.str();
            p.Presup_ProvCoste = r.d();
            p.Presup_ProvDto1 = r.d();
            p.Presup_ProvDto2 = r.d();
        }
        FDesPerfiles.Add(std::move(p), Loadeds);
    }

    for (int n = r.cuenta(11); n > 0; --n) {
        TEstructuraDesAccesorio a;
        a.EsPrecerco = r.b();
        a.EsMicroventilacion = v >= 16 ? r.b() : false;
        a.Codigo = r.str();
        a.Unidades = r.d();
        if (presup) {
            a.Presup_Acabado = r.str();
            a.Presup_Subacabado = r.str();
            a.Presup_Reagrupa = r.str();
            a.Presup_Proveedor = r.str();
            a.Presup_ProvCoste = r.d();
            a.Presup_ProvDto1 = r.d();
            a.Presup_ProvDto2 = r.d();
        }
        FDesAccesorios.Add(std::move(a), Loadeds);
    }

    // A costing with a figure that could not be recovered is not a costing.
    if (!costeRecuperable)
        ClearCalcsPresup();
    if (v < 16)
        EstructuraBlob::CalculaSelladoInt(*this);
}

} // namespace talvex
