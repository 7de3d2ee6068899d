#include "documents/FacturarProceso.h"

#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/DiarioPresupuestos_Servido.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Calcular.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Linea.h"
#include "documents/Documento_Numeracion.h"
#include "documents/Documento_Ofertas.h"
#include "documents/Documento_Puestos.h"
#include "documents/Documento_Totales.h"
#include "documents/Global_Configuracion.h"
#include "store/Global_Carpetas.h"
#include "foundation/enums/Enums_Routines.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Dates.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Text.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/base/Exceptions.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "structure/Estructura.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace talvex {

using namespace Datos;
using Documento::TCategoria;

namespace {

const QString kNum = QStringLiteral("NUM");

bool esOrigen(TDatosDiario d)
{
    return d == dd_Presupuestos || d == dd_Pedidos || d == dd_Albaranes;
}

template <class F>
void recorre(db::TApolloTable* Tabla, const QString& Clave, F Cada)
{
    if (!GeneralApollo::Apollo_Busca(Tabla, kNum, Clave))
        return;
    for (; !GeneralApollo::Apollo_ClaveEofODistinta(Tabla, Clave); Tabla->Next())
        if (!Cada())
            return;
}

// The chosen header Ind loaded from the journal's header twin; False when
// it no longer exists.
bool cargaCabecera(const TDatos_DiarioSeleccion& Sel, int Ind, TDatos_DiarioCabecera& Cab, bool Blobs)
{
    db::TApolloTable* aux = Sel.TablaCabAux();
    if (!GeneralApollo::Apollo_Busca(aux, kNum, Sel.CabecerasClave(Ind)))
        return false;
    Cab.Load(aux, Sel.Diario(), Blobs, true);
    return true;
}

struct TDiferencias {
    bool Cliente = false, Pago = false, Iva = false, Abono = false, Beneficio = false, Despunte = false;
    bool Mano = false, ManoComo = false, Fijado = false, ImpriSIva = false, Descuentos = false;
};

void compara(TDatosDiario J, const TDatos_DiarioCabecera& R, const TDatos_DiarioCabecera& C, TDiferencias& D)
{
    D.Cliente |= R.FCliente != C.FCliente;
    D.Pago |= R.FFormaPago != C.FFormaPago;
    D.Iva |= R.FTipoIva != C.FTipoIva;
    D.Descuentos |= R.FPtjDtoQueC != C.FPtjDtoQueC || R.FPtjDto != C.FPtjDto;
    D.Fijado |= R.FFijado != C.FFijado;
    D.ImpriSIva |= R.FImpriSIva != C.FImpriSIva;
    if (J == dd_Albaranes)
        D.Abono |= R.FAbono != C.FAbono;
    if (J == dd_Presupuestos || J == dd_Pedidos) {
        D.Beneficio |= R.FPtjBenQue != C.FPtjBenQue || R.FPtjBen != C.FPtjBen;
        D.Despunte |= R.FDptPerTip != C.FDptPerTip || R.FDptPerPro != C.FDptPerPro || R.FDptOfeTip != C.FDptOfeTip ||
                      R.FDptOfePro != C.FDptOfePro || R.FDptProImp != C.FDptProImp ||
                      R.FDptPtjMed != C.FDptPtjMed || R.FDptMedBar != C.FDptMedBar;
        D.Mano |= R.FManoQue != C.FManoQue || R.FManoCOpe != C.FManoCOpe || R.FManoC != C.FManoC;
        D.ManoComo |= R.FManoQSeI != C.FManoQSeI || R.FManoQSeE != C.FManoQSeE || R.FManoQRec != C.FManoQRec;
    }
}

// The line mode of the same name as a header mode.
TDatosPtjDescuento_QueLin modoLinea(TDatosPtjDescuento_QueCab Que)
{
    switch (Que) {
    case dpdqcSinDescuento: return dpdqlSinDescuento;
    case dpdqcUnicoOculto: return dpdqlUnicoOculto;
    case dpdqcUnicoVisible: return dpdqlUnicoVisible;
    case dpdqcVariosOcultos: return dpdqlVariosOcultos;
    case dpdqcVariosVisibles: return dpdqlVariosVisibles;
    default: return dpdqlUnknow;
    }
}

// A family of a line's figures (its categories and their total) times F,
// each kept as the table keeps it (3 decimals): the total is F times its
// own, and the categories F times theirs apportioned so that they add up to
// it (GuardadasQueSuman). Figures that did not add up before (more
// thousandths apart than categories) are each rounded.
void escalaFamilia(TDatos_DiarioLinea::TCategorias& Cat, double& Total, double F)
{
    namespace C = DiarioPresupuestos_Edit_Calcular;
    std::vector<long double> exactos(Cat.size());
    for (size_t c = 0; c < Cat.size(); ++c)
        exactos[c] = (long double)Cat[c] * F;
    const long double total = (long double)Total * F;
    const auto guardadas = C::GuardadasQueSuman(exactos, total);
    if (!guardadas) {
        for (size_t c = 0; c < Cat.size(); ++c)
            Cat[c] = General::Float_Round(Cat[c] * F, C::kDecimalesGuardados);
        Total = General::Float_Round(Total * F, C::kDecimalesGuardados);
        return;
    }
    for (size_t c = 0; c < Cat.size(); ++c)
        Cat[c] = (*guardadas)[c];
    Total = double(General::Float_RoundInt64(total * 1000) / 1000.0L);
}

// Part of a line taken: its costs, amounts and discounts times F, as stored.
void escala(TDatos_DiarioLinea& L, double F)
{
    const double cDto = L.FTotImpCDto;
    const bool cuadra = std::fabs(L.FTotImp - L.FTotDto - cDto) < 0.0005;
    escalaFamilia(L.FTotCosCat, L.FTotCos, F);
    escalaFamilia(L.FTotImpCat, L.FTotImp, F);
    escalaFamilia(L.FTotDtoCat, L.FTotDto, F);
    // The amount after discount stays the amount less the discount.
    L.FTotImpCDto = cuadra ? General::Float_Round(L.FTotImp - L.FTotDto, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados)
                           : General::Float_Round(cDto * F, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
}

// A line's costs, amounts and discounts added to the new header.
void sumaLinea(TDatos_DiarioCabecera& N, const TDatos_DiarioLinea& L)
{
    for (int c = 0; c < Documento::kNumCategorias; ++c) {
        N.FTotCosCat[size_t(c)] += L.FTotCosCat[size_t(c)];
        N.FTotImpCat[size_t(c)] += L.FTotImpCat[size_t(c)];
    }
    N.FTotCos += L.FTotCos;
    N.FTotImp += L.FTotImp;
    TDatos_DiarioCabecera::TCategorias* dto = nullptr;
    double* total = nullptr;
    if (DatosPtjDescuento_EsOculto(N.FPtjDtoQueC, L.FPtjDtoQueL)) {
        dto = &N.FTotDtoOCat;
        total = &N.FTotDtoO;
    } else if (DatosPtjDescuento_EsVisible(N.FPtjDtoQueC, L.FPtjDtoQueL)) {
        dto = &N.FTotDtoVCat;
        total = &N.FTotDtoV;
    }
    if (!dto)
        return;
    for (int c = 0; c < Documento::kNumCategorias; ++c)
        (*dto)[size_t(c)] += L.FTotDtoCat[size_t(c)];
    *total += L.FTotDto;
}

// S's share of a category kept on the header (trim or offers not prorated),
// with its totals so that the categories still add up: the cost kept as the
// table keeps costs (3 decimals), so that the total cost stays the sum of the
// stored categories.
void sumaParte(TDatos_DiarioCabecera& N, const TDatos_DiarioCabecera& S, TCategoria Cat, double Parte)
{
    const size_t c = size_t(Cat);
    const double cos = General::Float_Round(S.FTotCosCat[c] * Parte, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
    const double imp = S.FTotImpCat[c] * Parte;
    const double dtoO = S.FTotDtoOCat[c] * Parte, dtoV = S.FTotDtoVCat[c] * Parte;
    N.FTotCosCat[c] += cos;
    N.FTotImpCat[c] += imp;
    N.FTotDtoOCat[c] += dtoO;
    N.FTotDtoVCat[c] += dtoV;
    N.FTotCos += cos;
    N.FTotImp += imp;
    N.FTotDtoO += dtoO;
    N.FTotDtoV += dtoV;
}

void sumaTotales(TDatos_DiarioCabecera& N, const TDatos_DiarioCabecera& S)
{
    for (size_t c = 0; c < size_t(Documento::kNumCategorias); ++c) {
        N.FTotCosCat[c] += S.FTotCosCat[c];
        N.FTotImpCat[c] += S.FTotImpCat[c];
        N.FTotDtoOCat[c] += S.FTotDtoOCat[c];
        N.FTotDtoVCat[c] += S.FTotDtoVCat[c];
    }
    N.FTotCos += S.FTotCos;
    N.FTotImp += S.FTotImp;
    N.FTotDtoO += S.FTotDtoO;
    N.FTotDtoV += S.FTotDtoV;
    N.FTotImpCDto += S.FTotImpCDto;
    N.FTotImpCIva += S.FTotImpCIva;
}

// The money the customer is charged, in cents by one rule on every path (a
// sum of documents formed before that rule is mended here too): the taxes
// on the new document's own net in cents, as the recalculation forms them;
// a fixed total stays what it is, in cents.
void enCentimos(TDatos_DiarioCabecera& N)
{
    namespace C = DiarioPresupuestos_Edit_Calcular;
    N.FTotImpCDto = C::ImporteCentimos(N.FTotImpCDto);
    N.FTotImpCIva = N.FFijado ? C::ImporteCentimos(N.FTotImpCIva)
                              : C::TotalConImpuestos(N.FTotImpCDto, N.FPtjIva, N.FPtjRec, N.FPtjRet);
}

void copiaImagen(db::TDataSet* Desde, db::TDataSet* Hacia)
{
    db::TField* d = Desde->FindField(QStringLiteral("IMG"));
    db::TField* h = Hacia->FindField(QStringLiteral("IMG"));
    if (d && h)
        h->SetAsBytes(d->AsBytes());
}

// Pending edits of the tables cancelled when the conversion ends, before
// the undo scope decides.
class TCancelaEdiciones {
public:
    explicit TCancelaEdiciones(std::vector<db::TApolloTable*> Tablas) : FTablas(std::move(Tablas)) {}
    ~TCancelaEdiciones()
    {
        for (db::TApolloTable* t : FTablas)
            if (t && (t->State() == db::dsEdit || t->State() == db::dsInsert)) {
                try {
                    t->Cancel();
                } catch (...) {
                }
            }
    }

private:
    std::vector<db::TApolloTable*> FTablas;
};

// What was taken off a choice, one line each: "Presupuesto 2026/00005,
// línea 1: 1".
QString textoTomado(TDatosDiario J, const std::vector<TDatos_DiarioSeleccion_Quitado>& Quitado)
{
    static const char* const kNombres[] = {"Presupuesto", "Pedido", "Albarán"};
    QString r = QStringLiteral("Otro puesto ha pasado ya parte de lo elegido, que se quita:");
    for (const TDatos_DiarioSeleccion_Quitado& q : Quitado) {
        r += u'\n' + QString::fromUtf8(kNombres[int(J) - 1]) + u' ' + Global::Diario_NumeroYVersion(q.Numero, q.Version);
        if (q.Linea > 0)
            r += QStringLiteral(", línea %1: %2").arg(q.Linea).arg(General::Float_ToStrFmt(0, 2, true, q.Cantidad, true));
    }
    return r;
}

class TConversion {
public:
    // Numero empty when Siguiente: the next free number is taken.
    TConversion(const QString& Numero, bool Siguiente, bool DarValidez, const TDatos_DiarioSeleccion& Sel,
                const TFacturarProceso_Tomado& Tomado)
        : FNumero(Numero), FSiguiente(Siguiente), FDarValidez(DarValidez), FSel(Sel), FTomado(Tomado),
          J(Sel.Diario()), K(TDatosDiario(int(J) + 1))
    {
    }
    QString Ejecuta();

private:
    void prepara();
    void copiaEntera();
    void conversionGeneral();
    void lineaNueva(TDatos_DiarioLinea& L, db::TApolloTable* Desde);
    void nuevoHeader(TDatos_DiarioCabecera& N);

    QString FNumero;
    bool FSiguiente;
    bool FDarValidez;
    // The caller's choice, judged again once the sources are held.
    TDatos_DiarioSeleccion FSel;
    const TFacturarProceso_Tomado& FTomado;
    TDatosDiario J, K;
    GeneralApollo::TApolloTable2* FCabK = nullptr;
    GeneralApollo::TApolloTable2* FLinK = nullptr;
    bool FAllOk = true, FAllFull = true, FTrimOrOffers = false;
    bool FManoDif = false, FDtoDif = false, FOtrosDif = false;
    int FContador = 0;
    // Held from the number's check until the new header is stored.
    GeneralTable::TTurnoClaves* FTurno = nullptr;
};

void TConversion::prepara()
{
    for (db::TApolloTable* t : {static_cast<db::TApolloTable*>(FSel.TablaCab()), FSel.TablaCabAux(),
                                static_cast<db::TApolloTable*>(FSel.TablaLin()), FSel.TablaLinAux(),
                                static_cast<db::TApolloTable*>(FCabK), static_cast<db::TApolloTable*>(FLinK)})
        t->SetIndexName(kNum);
    FSel.TablaCabAux()->Refresh();
    FSel.TablaLinAux()->Refresh();

    db::TApolloTable* cabAux = FSel.TablaCabAux();
    db::TApolloTable* linAux = FSel.TablaLinAux();
    for (int i = 0; i < FSel.CabecerasCount(); ++i) {
        const TDatos_DiarioSeleccion_EtoCabecera& e = FSel.Cabeceras()[size_t(i)];
        if (!GeneralApollo::Apollo_Busca(cabAux, kNum, FSel.CabecerasClave(i)))
            throw EMessageAbort(Global::Texto(14, 204, int(J)));
        if (J == dd_Albaranes) {
            if (FTrimOrOffers)
                continue;
            const bool dpt = !GeneralTable::TablaCampo_GetAsBoolean(cabAux, QStringLiteral("DPTPERPRO"), false) &&
                             GeneralTable::TablaCampo_GetAsFloat(cabAux, QStringLiteral("TOTIMPDPV"), 0) != 0;
            const bool ofe = !GeneralTable::TablaCampo_GetAsBoolean(cabAux, QStringLiteral("DPTOFEPRO"), false) &&
                             GeneralTable::TablaCampo_GetAsFloat(cabAux, QStringLiteral("TOTIMPOFV"), 0) != 0;
            FTrimOrOffers = dpt || ofe;
            continue;
        }
        if (!GeneralTable::TablaCampo_GetAsBoolean(cabAux, QStringLiteral("OKCALC"), false))
            FAllOk = false;
        recorre(linAux, FSel.CabecerasClave(i), [&] {
            const double c = GeneralTable::TablaCampo_GetAsFloat(linAux, QStringLiteral("CANTIDAD"), 0);
            const int linea = GeneralTable::TablaCampo_GetAsInteger(linAux, QStringLiteral("LINEA"), 0);
            if (FSel.LineaGetCantidad(e.Numero, e.Version, linea) != c)
                FAllFull = false;
            return FAllFull;
        });
    }
    if (FSel.CabecerasCount() >= 2) {
        int nivel = 0;
        QString mensaje;
        FacturarProceso_ComprobarCompatibles(FSel, nivel, mensaje, FManoDif, FDtoDif, FOtrosDif);
    }
}

void TConversion::nuevoHeader(TDatos_DiarioCabecera& N)
{
    N.FNumero = FNumero;
    N.FVersion = 0;
    N.FFecha = General::Date_FromQDate(QDate::currentDate());
    N.FEstado = FDarValidez ? dedPendiente : dedNoValido;
    N.FUsuario = General::Str_TrimRight(Global::UsuarioActual);
}

// A source line (on Desde, the line twin of J) written as line ++counter of
// the new document.
void TConversion::lineaNueva(TDatos_DiarioLinea& L, db::TApolloTable* Desde)
{
    L.FNumero = FNumero;
    L.FVersion = 0;
    L.FLinea = ++FContador;
    L.FCantidadSe = 0;
    FLinK->Append();
    L.Save(FLinK, K, true);
    copiaImagen(Desde, FLinK);
    FLinK->Post();
}

void TConversion::copiaEntera()
{
    TDatos_DiarioCabecera S;
    cargaCabecera(FSel, 0, S, true);
    nuevoHeader(S);
    enCentimos(S);
    FCabK->Append();
    S.Save(FCabK, K, true);
    FCabK->Post();
    FTurno->Suelta();

    const bool mano = S.FManoQue == dmodEnLineas;
    const bool dto = S.FPtjDtoQueC == dpdqcIndicadoEnLineas;
    db::TApolloTable* linAux = FSel.TablaLinAux();
    TDatos_DiarioLinea L;
    recorre(linAux, FSel.CabecerasClave(0), [&] {
        L.Load(linAux, J, true, true, mano, dto);
        L.FVieneDeNum = L.FNumero;
        L.FVieneDeVer = L.FVersion;
        L.FVieneDeLin = L.FLinea;
        lineaNueva(L, linAux);
        return true;
    });
}

void TConversion::conversionGeneral()
{
    // 1. The new header's record first: the lines hang from its key.
    const QString claveNueva = Global::Diario_ClaveCabecera(FNumero, 0, K);
    FCabK->Append();
    GeneralTable::TablaCampo_SetAsString(FCabK, QStringLiteral("NUMERO"), FNumero);
    FCabK->Post();
    const Global::TNombreRegistro nombre = Global::Diario_NombreRegistro(FCabK);
    GeneralApollo::Apollo_BorraClave(FLinK, kNum, claveNueva, nombre.Nombre, nombre.Detalle);
    FTurno->Suelta();

    // 2-5. The header from the first source, harmonised and emptied.
    TDatos_DiarioCabecera N;
    cargaCabecera(FSel, 0, N, true);
    nuevoHeader(N);
    if (FManoDif && J != dd_Albaranes) {
        N.FManoQue = dmodEnLineas;
        N.FManoQSeI = N.FManoQSeE = N.FManoQRec = dmocPorHora;
        N.FManoCOpe.clear();
        N.FManoC = {};
    }
    if (FDtoDif) {
        N.FPtjDtoQueC = dpdqcIndicadoEnLineas;
        N.FPtjDto = {};
        // Discounts given in the lines reach the trim and the offers only
        // prorated over the lines: the editor refuses to store them otherwise.
        if (J != dd_Albaranes)
            N.FDptPerPro = N.FDptOfePro = true;
    }
    N.ClearParcial(true, true, true, true);
    N.OptimizCor().SetNivel(N.FDptOptNiv);

    const bool mano = N.FManoQue == dmodEnLineas;
    const bool dto = N.FPtjDtoQueC == dpdqcIndicadoEnLineas;
    const bool separadas = Global::Configuracion_Programa.DptOptSep;
    db::TApolloTable* linAux = FSel.TablaLinAux();
    TDatos_DiarioCabecera S;
    TDatos_DiarioLinea L;
    for (int i = 0; i < FSel.CabecerasCount(); ++i) {
        const TDatos_DiarioSeleccion_EtoCabecera& e = FSel.Cabeceras()[size_t(i)];
        if (!cargaCabecera(FSel, i, S, false))
            throw EMessageAbort(Global::Texto(14, 204, int(J)));
        double pa = 0, aa = 0;
        recorre(linAux, FSel.CabecerasClave(i), [&] {
            const int linea = GeneralTable::TablaCampo_GetAsInteger(linAux, QStringLiteral("LINEA"), 0);
            const double elegida = FSel.LineaGetCantidad(e.Numero, e.Version, linea);
            if (!FAllFull && !(elegida > 0))
                return true;
            L.Load(linAux, J, true, true, mano, dto);
            const double q = FAllFull ? L.FCantidad : elegida;
            const double f = FAllFull ? 1 : (L.FCantidad == 0 ? 0 : q / L.FCantidad);
            L.FVieneDeNum = L.FNumero;
            L.FVieneDeVer = L.FVersion;
            L.FVieneDeLin = L.FLinea;
            L.FCantidad = q;
            if (FManoDif && S.FManoQue != dmodEnLineas && J != dd_Albaranes) {
                L.FManoCOpe = S.FManoCOpe;
                L.FManoC = S.FManoC;
            }
            if (FDtoDif && S.FPtjDtoQueC != dpdqcIndicadoEnLineas) {
                L.FPtjDtoQueL = modoLinea(S.FPtjDtoQueC);
                L.FPtjDto = S.FPtjDto;
            }
            if (f != 1)
                escala(L, f);
            if (!FAllFull) {
                sumaLinea(N, L);
                pa += L.FTotImpCat[Documento::catPrP] + L.FTotImpCat[Documento::catPer];
                aa += L.FTotImpCat[Documento::catPrA] + L.FTotImpCat[Documento::catAcc] +
                      L.FTotImpCat[Documento::catMic];
            }
            if (J != dd_Albaranes && !L.FNoCalcular) {
                const int veces = DiarioPresupuestos_Edit_Calcular::VecesDeCantidad(q);
                const QString origen = separadas ? QString::number(FContador + 1) : QString();
                const QString referencia = separadas ? L.FReferencia : QString();
                if (L.FTipo == dtlNormal) {
                    N.OptimizCor().AddItemsFrom_Estructura(&L.Estructura(), veces, N.FDptMedBar, &N.ProveedCon(),
                                                           origen, referencia);
                    N.Ofertas().AddItemsFrom_Estructura(&L.Estructura(), veces);
                }
                if (L.FTipo == dtlNormal || L.FTipo == dtlMateriales) {
                    N.OptimizCor().AddItemsFrom_MaterialesExtra(&L.MateriAdds(), veces, N.FDptMedBar,
                                                                &N.ProveedCon(), origen, referencia);
                    N.Ofertas().AddItemsFrom_MaterialesExtra(&L.MateriAdds(), veces);
                }
            }
            lineaNueva(L, linAux);
            return true;
        });
        if (!FAllFull) {
            if (!S.FDptPerPro) {
                const double base = S.FTotImpCat[Documento::catPrP] + S.FTotImpCat[Documento::catPer];
                sumaParte(N, S, Documento::catDpV, base == 0 ? 0 : pa / base);
            }
            if (!S.FDptOfePro) {
                const double base = S.FTotImpCat[Documento::catPrA] + S.FTotImpCat[Documento::catAcc] +
                                    S.FTotImpCat[Documento::catMic];
                sumaParte(N, S, Documento::catOfV, base == 0 ? 0 : aa / base);
            }
            // In cents from the amount and discounts as the table keeps them,
            // the withholding taken off, as the recalculation does (from the
            // amount at full precision, 931,6049 gave a base of 931,60
            // beside an amount kept as 931,605, shown 931,61).
            const auto guardado = [](double V) {
                return General::Float_RoundExt(V, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
            };
            N.FTotImpCDto = DiarioPresupuestos_Edit_Calcular::ImporteCentimos(
                double(guardado(N.FTotImp) - guardado(N.FTotDtoO) - guardado(N.FTotDtoV)));
            N.FTotImpCIva =
                DiarioPresupuestos_Edit_Calcular::TotalConImpuestos(N.FTotImpCDto, N.FPtjIva, N.FPtjRec, N.FPtjRet);
        } else {
            sumaTotales(N, S);
        }
        if (J == dd_Albaranes) {
            for (const TDatosTipoLinea tipo : {dtlDespunte, dtlOfertas}) {
                const bool esDpt = tipo == dtlDespunte;
                const double imp = esDpt ? S.FTotImpCat[Documento::catDpV] : S.FTotImpCat[Documento::catOfV];
                if ((esDpt ? S.FDptPerPro : S.FDptOfePro) || imp == 0)
                    continue;
                L.Clear();
                L.FVieneDeNum = S.FNumero;
                L.FVieneDeVer = S.FVersion;
                L.FVieneDeLin = 0;
                L.FNumero = FNumero;
                L.FVersion = 0;
                L.FLinea = ++FContador;
                L.FTipo = tipo;
                L.FDescripcio = Global::Texto(0, esDpt ? 35 : 36);
                L.FCantidad = 1;
                if (FDtoDif && S.FPtjDtoQueC != dpdqcIndicadoEnLineas) {
                    L.FPtjDtoQueL = modoLinea(S.FPtjDtoQueC);
                    for (const Documento::TClavePtj k : {Documento::ptjUni, Documento::ptjDpt, Documento::ptjOfe})
                        L.FPtjDto[size_t(k)] = S.FPtjDto[size_t(k)];
                }
                L.FTotCos = esDpt ? S.FTotCosCat[Documento::catDpV] : S.FTotCosCat[Documento::catOfV];
                L.FTotImp = imp;
                const Documento::TClavePtj par = esDpt ? Documento::ptjDpt : Documento::ptjOfe;
                const double p = FacturarProceso_DescuentoCombinado(L.FPtjDtoQueL, L.PtjDto(par, 1), L.PtjDto(par, 2),
                                                                    L.PtjDto(Documento::ptjUni, 1),
                                                                    L.PtjDto(Documento::ptjUni, 2));
                if (L.FPtjDtoQueL == dpdqlUnicoOculto || L.FPtjDtoQueL == dpdqlVariosOcultos)
                    L.FTotImp = (1 - p / 100) * L.FTotImp;
                else if (L.FPtjDtoQueL == dpdqlUnicoVisible || L.FPtjDtoQueL == dpdqlVariosVisibles)
                    L.FTotDto = L.FTotImp * p / 100;
                L.FTotImpCDto = L.FTotImp - L.FTotDto;
                // Its figures in its own category too: the line's breakdown
                // adds up to its totals.
                const TCategoria cat = esDpt ? Documento::catDpV : Documento::catOfV;
                L.FTotCosCat[size_t(cat)] = L.FTotCos;
                L.FTotImpCat[size_t(cat)] = L.FTotImp;
                L.FTotDtoCat[size_t(cat)] = L.FTotDto;
                FLinK->Append();
                L.Save(FLinK, K, false);
                FLinK->Post();
            }
        }
    }

    // 7-8. Rounded totals, then either the recalculation or the optimisation.
    // The amounts are kept as the table keeps them (3 decimals) and the
    // categories apportioned to them, so that they still add up to the
    // total they sit beside and to the lines: rounded to cents, a third of
    // a quote stored a total of 327,100 beside categories and a line of
    // 327,104.
    N.FOkCalc = FAllOk;
    // The totals first, then the categories (the visible trim and offers
    // among them) apportioned to them: rounded each on its own, a trim's
    // share of 37,2875 kept as 37,287 beside a total of 1.031,8985 kept as
    // 1.031,899.
    for (double* v : {&N.FTotImp, &N.FTotDtoO, &N.FTotDtoV})
        *v = General::Float_Round(*v, DiarioPresupuestos_Edit_Calcular::kDecimalesGuardados);
    DiarioPresupuestos_Edit_Calcular::CategoriasComoSeGuardan(N, {});
    enCentimos(N);
    const bool recalcula = J != dd_Albaranes && (!FAllOk || FManoDif || FDtoDif || FOtrosDif);
    if (J != dd_Albaranes && !recalcula) {
        N.OptimizCor().Calc();
        N.Ofertas().Calc(&N.ProveedCon());
    }
    if (!GeneralApollo::Apollo_Busca(FCabK, kNum, claveNueva))
        throw EAbort();
    Global::Diario_EditReintentando(FCabK);   // another workstation may have opened it meanwhile
    N.Save(FCabK, K, true);
    if (recalcula) {
        GeneralTable::TablaCampo_SetAsBoolean(FCabK, QStringLiteral("OKCALC"), false);
        DiarioPresupuestos_Edit_Calcular::TCalcularOpciones opciones;
        opciones.OptimizarLineasSeparadas = separadas;
        opciones.PtjBarraExcesiva = Global::Configuracion_Programa.DptOptExc;
        opciones.PtjAvisoExcesivo = Global::Configuracion_Programa.DptOptExTo;
        DiarioPresupuestos_Edit_Calcular::CalcularDocumento(K, N.ProveedCon(), N.OptimizCor(), N.Ofertas(), false,
                                                            TEstructuraAcabadosDef{}, !FAllOk, opciones);
        GeneralTable::TablaCampo_SetAsBoolean(FCabK, QStringLiteral("OKCALC"), true);
    }
    FCabK->Post();
}

QString TConversion::Ejecuta()
{
    if (!esOrigen(J))
        throw EMessageAbort(QStringLiteral("Solo se pueden pasar presupuestos, pedidos o albaranes"));
    FCabK = Global::Diario_TablaCabecera(K);
    FLinK = Global::Diario_TablaLineas(K);
    General::AbortIf(!FSel.TablaCab() || !FSel.TablaCabAux() || !FSel.TablaLin() || !FSel.TablaLinAux() || !FCabK ||
                     !FLinK);
    const bool siguiente = FSiguiente;
    if (!siguiente) {
        const std::optional<QString> numero = Documento::NumeroNormaliza(FNumero);
        if (!numero)
            throw EMessageAbort(QStringLiteral("El número de documento \"%1\" no es válido").arg(FNumero));
        FNumero = *numero;
    }
    // A document listed with nothing of it chosen (all passed on) is no choice.
    if (FSel.CabecerasElegidas() == 0)
        throw EMessageAbort(QStringLiteral("No ha seleccionado nada"));

    // What a workstation that died left half done goes first; then the
    // sources are held for the whole conversion (in key order, as every
    // conversion takes them), and read only once held: a source deleted
    // meanwhile is refused, and another workstation's delete, edit or
    // conversion of one waits until this one ends.
    Documento::DeshazInterrumpidos();
    Documento::TDocumentosRetenidos fuentes(J);
    QStringList claves;
    for (int i = 0; i < FSel.CabecerasCount(); ++i)
        claves << FSel.CabecerasClave(i);
    claves.sort();
    for (const QString& clave : claves)
        if (!fuentes.Retiene(clave))
            throw EMessageAbort(Global::Texto(14, 204, int(J)));
    // What another workstation passed on since the choice was made (its
    // dialog open meanwhile) is taken off it and told.
    if (const std::vector<TDatos_DiarioSeleccion_Quitado> quitado = FSel.QuitaTomado(); !quitado.empty()) {
        const QString texto = textoTomado(J, quitado);
        if (FSel.CabecerasElegidas() == 0)
            throw EMessageAbort(texto + QStringLiteral("\nNo queda nada que pasar."));
        if (FTomado && !FTomado(texto))
            throw EAbort();
    }
    // What refuses a choice is judged again on the sources as held: another
    // workstation may have left a delivery note uncalculated, or changed a
    // customer, after the choice was made.
    {
        int nivel = 0;
        QString mensaje;
        FacturarProceso_Comprobar(FSel, nivel, mensaje);
        if (nivel >= 2)
            throw EMessageAbort(mensaje);
    }

    GeneralTable::TTableSaved posicion(FSel.TablaCab(), GeneralTable::tso_DisableControls |
                                                            GeneralTable::tso_RestoreIndexAndFilter |
                                                            GeneralTable::tso_RestorePosition);
    GeneralTable::TTableSaved posicionLineas(FSel.TablaLin(), GeneralTable::tso_RestoreIndexAndFilter |
                                                                  GeneralTable::tso_RestorePosition);
    prepara();

    // The number is checked, or taken, and the new header stored under the
    // journal's turn; a failure later undoes the header before the turn
    // goes, when it is still held.
    Documento::TTurnoNumeros turno(K);
    FTurno = &turno;
    // Every write from here on, or none: the number is checked inside.
    GeneralTable::TUndoScope cambios;
    TCancelaEdiciones cancela({FSel.TablaCab(), FSel.TablaLin(), FCabK, FLinK});
    if (siguiente) {
        const std::optional<QString> numero = Documento::NumeroNuevo(K, QString());
        if (!numero)
            throw EMessageAbort(Documento::NumeroTextoAgotado());
        FNumero = *numero;
    } else if (Documento::NumeroOcupado(K, FNumero, 0)) {
        throw EMessageAbort(Global::Texto(14, 203) + QLatin1Char(' ') + FNumero);
    }
    if (FSel.CabecerasCount() == 1 && FAllFull && !FTrimOrOffers)
        copiaEntera();
    else
        conversionGeneral();
    if (!GeneralApollo::Apollo_Busca(FCabK, kNum, Global::Diario_ClaveCabecera(FNumero, 0, K)))
        throw EAbort();
    DiarioPresupuestos::ActualizarServido(K, true);
    cambios.Commit();
    // The new document stays the current record.
    GeneralApollo::Apollo_Busca(FCabK, kNum, Global::Diario_ClaveCabecera(FNumero, 0, K));
    return FNumero;
}

} // namespace

void FacturarProceso_ComprobarCompatibles(const TDatos_DiarioSeleccion& Sel, int& Nivel, QString& Mensaje,
                                          bool& ManoDistinta, bool& DescuentosDistintos, bool& OtrosDistintos)
{
    Nivel = 0;
    Mensaje.clear();
    ManoDistinta = DescuentosDistintos = OtrosDistintos = false;
    const TDatosDiario J = Sel.Diario();
    if (Sel.CabecerasCount() == 0 || !Sel.TablaCabAux())
        return;
    Sel.TablaCabAux()->Refresh();
    TDatos_DiarioCabecera ref, otra;
    if (!cargaCabecera(Sel, 0, ref, false))
        return;
    TDiferencias d;
    for (int i = 1; i < Sel.CabecerasCount(); ++i)
        if (cargaCabecera(Sel, i, otra, false))
            compara(J, ref, otra, d);
    ManoDistinta = d.Mano;
    DescuentosDistintos = d.Descuentos;
    OtrosDistintos = d.Cliente || d.Pago || d.Iva || d.Abono || d.Beneficio || d.Despunte || d.ManoComo || d.Fijado ||
                     d.ImpriSIva;

    const int nivelPres = J == dd_Presupuestos ? 1 : 2;
    const struct {
        bool Hay;
        int Nivel;
        int Texto;
    } tabla[] = {
        {d.Fijado, 1, 260},        {d.ImpriSIva, 1, 261},         {d.Descuentos, 1, 256},
        {d.Mano, 1, 258},          {d.Pago, nivelPres, 252},      {d.Iva, nivelPres, 253},
        {d.Beneficio, nivelPres, 255}, {d.Despunte, nivelPres, 257}, {d.ManoComo, nivelPres, 259},
        {d.Cliente, 2, 251},       {d.Abono, 2, 254},
    };
    for (const auto& t : tabla)
        if (t.Hay && t.Nivel > Nivel) {
            Nivel = t.Nivel;
            Mensaje = Global::Texto(14, t.Texto);
        }
}

void FacturarProceso_Comprobar(const TDatos_DiarioSeleccion& Sel, int& Nivel, QString& Mensaje)
{
    Nivel = 0;
    Mensaje.clear();
    db::TApolloTable* aux = Sel.TablaCabAux();
    if (!aux)
        return;
    GeneralTable::TTableSaved posicion(aux, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    aux->Refresh();
    aux->SetIndexName(kNum);
    if (Sel.Diario() == dd_Albaranes) {
        for (int i = 0; i < Sel.CabecerasCount(); ++i) {
            if (!GeneralApollo::Apollo_Busca(aux, kNum, Sel.CabecerasClave(i)))
                continue;
            if (!GeneralTable::TablaCampo_GetAsBoolean(aux, QStringLiteral("OKCALC"), false)) {
                Nivel = 2;
                Mensaje = Global::Texto(14, 201);
                return;
            }
            if (GeneralTable::TablaCampo_GetAsBoolean(aux, QStringLiteral("IMPRISIVA"), false)) {
                Nivel = 2;
                Mensaje = Global::Texto(14, 202);
                return;
            }
        }
    }
    if (Sel.CabecerasCount() > 1) {
        bool m = false, d = false, o = false;
        FacturarProceso_ComprobarCompatibles(Sel, Nivel, Mensaje, m, d, o);
    }
}

double FacturarProceso_DescuentoCombinado(TDatosPtjDescuento_QueLin Que, double P1, double P2, double U1, double U2)
{
    switch (Que) {
    case dpdqlUnicoOculto:
    case dpdqlUnicoVisible: return 100 - (1 - U1 / 100) * 100 * (1 - U2 / 100);
    case dpdqlVariosOcultos:
    case dpdqlVariosVisibles: return 100 - (1 - P1 / 100) * 100 * (1 - P2 / 100);
    default: return 0;
    }
}

QString FacturarProceso_Ejecutar(const QString& Numero, bool DarValidez, const TDatos_DiarioSeleccion& Seleccion,
                                 const TFacturarProceso_Tomado& Tomado)
{
    return TConversion(Numero, false, DarValidez, Seleccion, Tomado).Ejecuta();
}

QString FacturarProceso_EjecutarSiguiente(bool DarValidez, const TDatos_DiarioSeleccion& Seleccion,
                                          const TFacturarProceso_Tomado& Tomado)
{
    return TConversion(QString(), true, DarValidez, Seleccion, Tomado).Ejecuta();
}

} // namespace talvex
