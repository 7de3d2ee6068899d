// The old quote blob: the costing of a structure's cut list, stored beside
// the structure blob in the journal lines of the oldest documents (versions
// 1 and 3 to 8). Each line is matched against the cut list and its costing
// copied into the matched line; a line without a match is skipped.
#include "catalogue/Datos_CatalogoBlobs.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Exceptions.h"
#include "store/Global_Formulas.h"
#include "structure/Estructura.h"

#include <cstring>

namespace talvex {

using namespace Datos;
using General::AbortIf;

namespace {

// The comparison covers exactly nine bytes, so the literal's terminator takes no part. It shares
// its first six characters with the structure's own signature and differs in the last three, so a
// structure blob handed over as the quote is refused at once.
constexpr char kPresupFirma[] = "TALVEXPre";

QString presupMensajeDesconocido() { return QStringLiteral("Presupuesto en formato desconocido"); }

// Version 1 amounts may be in pesetas.
struct PresupMoneda {
    // Stays true for versions 3 to 8, which carry no currency flag; version 1 overwrites it before
    // the first amount is converted.
    bool euros = true;
    double operator()(double Valor) const { return euros ? Valor : Global::ConvierteMoneda(false, true, Valor); }
};

} // namespace

// Matches stored costing lines to the cut lists already in memory, so the structure must be loaded
// first. The blob has no field markers: each value is found by its position alone, which is why
// values nobody needs are still read. Dropping or reordering one read shifts everything after it.
void TEstructura::LoadPresupFromFileBinaryOld(TFileBinary& File, bool Loadeds)
{
    (void)Loadeds;
    TFileBinary& f = File;
    char firma[9];
    f.Read_Buffer(firma, 9);
    // A wrong signature raises the silent abort, while an unsupported version just below raises a
    // message the user may see.
    AbortIf(std::memcmp(firma, kPresupFirma, 9) != 0);
    const int v = f.Read_Shortint();
    // Version 2 is refused along with everything above 8 or below 1.
    if (v != 1 && (v < 3 || v > 8))
        General::AbortMsg(presupMensajeDesconocido());
    // Read straight into the calculated values; the guard declared next copies it to the four cut
    // lists when the method ends.
    FCalc.CalcPresupOk = f.Read_Boolean();
    // Whatever happens below, the lists say whether the costing is valid; a
    // costing read only in part is never reported as valid.
    struct Marca {
        TEstructura& est;
        bool completo = false;
        // Runs on the early return, on the normal end and while an exception unwinds, so the flag
        // in FCalc and the flags of the four lists leave here equal. For example, a blob marked
        // valid that breaks off in the accessories ends with all five flags false.
        ~Marca()
        {
            if (!completo)
                est.FCalc.CalcPresupOk = false;
            const bool ok = est.FCalc.CalcPresupOk;
            est.FDesPerfiles.SetPresupOk(ok);
            est.FDesAccesorios.SetPresupOk(ok);
            est.FDesPaneles.SetPresupOk(ok);
            est.FDesCajones.SetPresupOk(ok);
        }
    } marca{*this};
    if (!FCalc.CalcPresupOk) {
        // A blob without costing stops after its flag. The reading counts as complete, and the
        // false value just read is what the lists receive.
        marca.completo = true;
        return;
    }
    // Twelve strings are read and dropped to reach the amounts.
    for (int i = 0; i < 12; ++i)
        f.Read_String();

    // A list's count; a negative one is an error.
    auto cuenta = [&f]() {
        // The loops below count down from this value, so a list of zero lines reads nothing more
        // than its count.
        const int n = f.Read_Smallint();
        AbortIf(n < 0);
        return n;
    };
    PresupMoneda moneda;
    // Callers read the whole line before calling this, so a line without a match can be ignored
    // here without losing the place in the blob.
    auto perfil = [&](int linea, const QString& acabado, const QString& subacabado, const QString& reagrupa,
                      const QString& proveedor, double coste, double dto1, double dto2) {
        if (TEstructuraDesPerfil* p = FDesPerfiles.Items(linea)) {
            p->Presup_Acabado = acabado;
            p->Presup_Subacabado = subacabado;
            p->Presup_Reagrupa = reagrupa;
            p->Presup_Proveedor = proveedor;
            p->Presup_ProvCoste = coste;
            p->Presup_ProvDto1 = dto1;
            p->Presup_ProvDto2 = dto2;
        }
    };
    auto accesorio = [&](int linea, const QString& acabado, const QString& subacabado, const QString& reagrupa,
                         const QString& proveedor, double coste, double dto1, double dto2) {
        if (TEstructuraDesAccesorio* a = FDesAccesorios.Items(linea)) {
            a->Presup_Acabado = acabado;
            a->Presup_Subacabado = subacabado;
            a->Presup_Reagrupa = reagrupa;
            a->Presup_Proveedor = proveedor;
            a->Presup_ProvCoste = coste;
            a->Presup_ProvDto1 = dto1;
            a->Presup_ProvDto2 = dto2;
        }
    };
    // A glass or panel line: its costing starts empty (the other fourteen
    // panel amounts and the glazing-bar figures 0), then takes the square
    // metres and their cost.
    auto panel = [&](TEstructuraDesPanel* p, const QString& acabado, const QString& subacabado, double m2,
                     double costeM2) {
        p->ClearPresup();
        p->Presup_Panel_Acabado = acabado;
        p->Presup_Panel_Subacabado = subacabado;
        p->Presup_Panel_M2 = m2;
        p->Presup_Panel_ProvCoste_M2 = costeM2;
    };

    if (v == 1) {
        // Must be read before the three totals, because the converter consults it on each amount
        // from here on.
        moneda.euros = f.Read_Boolean();
        // Version 1 stores the glass total first, then profiles and accessories; the later
        // versions begin with the profiles.
        FCalc.PresupCosteVid = moneda(CatalogoBlobs::LeeReal(f));
        FCalc.PresupCostePer = moneda(CatalogoBlobs::LeeReal(f));
        FCalc.PresupCosteAcc = moneda(CatalogoBlobs::LeeReal(f));
        for (int n = cuenta(); n > 0; --n) {
            f.Read_String();
            // Declarators in one declaration are initialised from left to right, so these reads
            // follow the stored order. Moving them into the arguments of a call would lose that
            // guarantee.
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            const int ancho = f.Read_Smallint(), alto = f.Read_Smallint();
            f.Read_Double();
            const int cantidad = f.Read_Smallint();
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = moneda(CatalogoBlobs::LeeReal(f));
            const double dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            // This version has neither a fill type nor glazing bars, so the match rests on code,
            // width, height and quantity.
            if (TEstructuraDesPanel* p = FDesPaneles.Items(FDesPaneles.IndexOfOldPresup2(codigo, ancho, alto, cantidad))) {
                // No area is stored here, so it is worked out from millimetres: 1200 by 800 gives
                // 1.2 * 0.8 = 0.96 square metres. The same stored cost serves as the cost per
                // square metre and as the line's supplier cost.
                panel(p, acabado, subacabado, (ancho / 1000.0) * (alto / 1000.0), coste);
                p->Presup_Reagrupa = reagrupa;
                p->Presup_Proveedor = proveedor;
                p->Presup_ProvCoste = coste;
                p->Presup_ProvDto1 = dto1;
                p->Presup_ProvDto2 = dto2;
            }
        }
        for (int n = cuenta(); n > 0; --n) {
            f.Read_String();
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            const int medida = f.Read_Smallint();
            const TDatosPerfil_Corte ci = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            const TDatosPerfil_Corte cd = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            f.Read_Double();
            const int cantidad = f.Read_Smallint();
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = moneda(CatalogoBlobs::LeeReal(f));
            const double dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            // The sub-frame flag is not part of a version 1 line, hence the lookup that does
            // without it.
            perfil(FDesPerfiles.IndexOfOldPresup2(codigo, ci, cd, medida, cantidad), acabado, subacabado, reagrupa,
                   proveedor, coste, dto1, dto2);
        }
        for (int n = cuenta(); n > 0; --n) {
            f.Read_String();
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            f.Read_Double();
            // Not copied into the matched line; the units serve to tell apart lines with the same
            // code.
            const double unidades = CatalogoBlobs::LeeReal(f);
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = moneda(CatalogoBlobs::LeeReal(f));
            const double dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            accesorio(FDesAccesorios.IndexOfOldPresup(codigo, unidades), acabado, subacabado, reagrupa, proveedor,
                      coste, dto1, dto2);
        }
    } else {
        // Only versions 5 and 6 have this extra value ahead of the totals.
        if (v == 5 || v == 6)
            f.Read_Double();
        // The two sub-frame totals are stored from version 7 on. For versions 3 to 6 they are
        // added up at the end, once the lines have their costing.
        if (v >= 7) {
            FCalc.PresupCostePrP = CatalogoBlobs::LeeReal(f);
            FCalc.PresupCostePrA = CatalogoBlobs::LeeReal(f);
        }
        FCalc.PresupCostePer = CatalogoBlobs::LeeReal(f);
        FCalc.PresupCosteAcc = CatalogoBlobs::LeeReal(f);
        FCalc.PresupCosteVid = CatalogoBlobs::LeeReal(f);
        // Version 3 has no panel total, so reading one there would swallow the box total that
        // follows.
        FCalc.PresupCostePan = v >= 4 ? CatalogoBlobs::LeeReal(f) : 0;
        FCalc.PresupCosteCaj = CatalogoBlobs::LeeReal(f);

        for (int n = cuenta(); n > 0; --n) {
            // Stored from version 5 on. Where it is missing, the false value is not used for
            // matching: the lookup below switches to the one without the flag.
            const bool precerco = v >= 5 ? f.Read_Boolean() : false;
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            const int medida = f.Read_Smallint();
            const TDatosPerfil_Corte ci = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            const TDatosPerfil_Corte cd = DatosPerfil_Corte_DeInteger(f.Read_Shortint());
            if (v <= 5)
                f.Read_Double();
            const int cantidad = f.Read_Smallint();
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = CatalogoBlobs::LeeReal(f), dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            const int linea = v >= 5 ? FDesPerfiles.IndexOfOldPresup1(codigo, ci, cd, medida, precerco, cantidad)
                                     : FDesPerfiles.IndexOfOldPresup2(codigo, ci, cd, medida, cantidad);
            perfil(linea, acabado, subacabado, reagrupa, proveedor, coste, dto1, dto2);
        }
        for (int n = cuenta(); n > 0; --n) {
            const bool precerco = v >= 5 ? f.Read_Boolean() : false;
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            if (v <= 5)
                f.Read_Double();
            const double unidades = CatalogoBlobs::LeeReal(f);
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = CatalogoBlobs::LeeReal(f), dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            // From version 5 the code and the sub-frame flag pick the line and the units just read
            // are not consulted; older versions go by code and units.
            const int linea = v >= 5 ? FDesAccesorios.IndexOf(codigo, precerco, false)
                                     : FDesAccesorios.IndexOfOldPresup(codigo, unidades);
            accesorio(linea, acabado, subacabado, reagrupa, proveedor, coste, dto1, dto2);
        }
        for (int n = cuenta(); n > 0; --n) {
            TDatosEstructura_DesPanelTipo tipo;
            // Up to version 5 a flag tells glass from panel. Later versions store a number one
            // below the enum's, so a stored 0 becomes value 1.
            if (v <= 5)
                tipo = f.Read_Boolean() ? dedp_Vidrio : dedp_Panel;
            else
                tipo = DatosEstructura_DesPanelTipo_DeInteger(f.Read_Shortint() + 1);
            const QString codigo = f.Read_String(), acabado = f.Read_String(), subacabado = f.Read_String();
            const int ancho = f.Read_Smallint(), alto = f.Read_Smallint();
            const double m2 = CatalogoBlobs::LeeReal(f);
            double costeM2 = 0, dto1 = 0, dto2 = 0;
            QString barroCodigo, barroAcabado, barroSubacabado, proveedor, reagrupa;
            int barroHor = 0, barroVer = 0, cruces = 0;
            double barroMetros = 0, barroCosteM = 0, barroCosteC = 0;
            int cantidad = 0;
            // The two layouts hold the tail of the record in different orders: up to version 5
            // quantity, regrouping and supplier come before the cost, later they close the record
            // after the glazing bars.
            if (v <= 5) {
                f.Read_Double();
                cantidad = f.Read_Smallint();
                reagrupa = f.Read_String();
                proveedor = f.Read_String();
                costeM2 = CatalogoBlobs::LeeReal(f);
                dto1 = CatalogoBlobs::LeeReal(f);
                dto2 = CatalogoBlobs::LeeReal(f);
            } else {
                costeM2 = CatalogoBlobs::LeeReal(f);
                // Versions 6 and 7 keep the two discounts right after the cost. Version 8 takes
                // them from the pair behind the bar costs, a pair that 6 and 7 also store and that
                // is dropped for them.
                if (v <= 7) {
                    dto1 = CatalogoBlobs::LeeReal(f);
                    dto2 = CatalogoBlobs::LeeReal(f);
                }
                barroCodigo = f.Read_String();
                barroAcabado = f.Read_String();
                barroSubacabado = f.Read_String();
                barroHor = f.Read_Shortint();
                barroVer = f.Read_Shortint();
                barroMetros = CatalogoBlobs::LeeReal(f);
                cruces = f.Read_Smallint();
                barroCosteM = CatalogoBlobs::LeeReal(f);
                barroCosteC = CatalogoBlobs::LeeReal(f);
                const double a = CatalogoBlobs::LeeReal(f), b = CatalogoBlobs::LeeReal(f);
                if (v == 8) {
                    dto1 = a;
                    dto2 = b;
                }
                proveedor = f.Read_String();
                reagrupa = f.Read_String();
                if (v <= 7)
                    f.Read_Double();
                cantidad = f.Read_Smallint();
            }
            // The bar data are part of the key, so two equal glasses with different bars get their
            // own costing. For versions up to 5 the bar code is empty and the counts are 0.
            TEstructuraDesPanel* p = FDesPaneles.Items(FDesPaneles.IndexOfOldPresup1(
                tipo, codigo, ancho, alto, barroCodigo, barroHor, barroVer, cruces, cantidad));
            // The record has been read to its end by now, so moving on leaves the next one
            // aligned.
            if (!p)
                continue;
            // Clears the line's costing first, so the bar values have to be set after this call.
            panel(p, acabado, subacabado, m2, costeM2);
            p->Presup_Barro_Acabado = barroAcabado;
            p->Presup_Barro_Subacabado = barroSubacabado;
            p->Presup_Barro_Metros = barroMetros;
            p->Presup_Barro_ProvCoste_M = barroCosteM;
            p->Presup_Barro_ProvCoste_C = barroCosteC;
            p->Presup_Reagrupa = reagrupa;
            p->Presup_Proveedor = proveedor;
            // Square metres, bar metres and crossings, each at its own cost: 1.5 m2 at 40, 6 m at
            // 2 and 4 crossings at 0.5 give 60 + 12 + 2 = 74. Without bars the last two terms are
            // 0.
            p->Presup_ProvCoste = m2 * costeM2 + barroMetros * barroCosteM + cruces * barroCosteC;
            p->Presup_ProvDto1 = dto1;
            p->Presup_ProvDto2 = dto2;
        }
        for (int n = cuenta(); n > 0; --n) {
            const QString codigo = f.Read_String();
            const int ancho = f.Read_Smallint(), alto = f.Read_Smallint();
            const int hueAncho = f.Read_Smallint(), hueAlto = f.Read_Smallint();
            const double m2 = CatalogoBlobs::LeeReal(f);
            if (v <= 5)
                f.Read_Double();
            // The stored quantity is dropped; a box is matched by its code and its four sizes.
            f.Read_Smallint();
            const QString reagrupa = f.Read_String(), proveedor = f.Read_String();
            const double coste = CatalogoBlobs::LeeReal(f), dto1 = CatalogoBlobs::LeeReal(f), dto2 = CatalogoBlobs::LeeReal(f);
            if (TEstructuraDesCajon* c = FDesCajones.Items(FDesCajones.IndexOf(codigo, ancho, alto, hueAncho, hueAlto))) {
                c->Presup_M2 = m2;
                c->Presup_Reagrupa = reagrupa;
                c->Presup_Proveedor = proveedor;
                c->Presup_ProvCoste = coste;
                c->Presup_ProvDto1 = dto1;
                c->Presup_ProvDto2 = dto2;
            }
        }
        // Relies on the profile and accessory lines having been costed above. The sub-frame flag
        // is taken from the cut list, so this also serves versions 3 and 4. A profile costing 10 a
        // metre after discounts, 2500 long and cut twice, adds 10 * 2.5 * 2 = 50.
        if (v <= 6) {
            double prp = 0, pra = 0;
            for (const TEstructuraDesPerfil& p : FDesPerfiles.Lista())
                if (p.EsPrecerco)
                    prp += Global::AplicaDescuentos(p.Presup_ProvCoste, p.Presup_ProvDto1, p.Presup_ProvDto2) *
                           (p.Medida / 1000.0) * p.Cantidad;
            for (const TEstructuraDesAccesorio& a : FDesAccesorios.Lista())
                if (a.EsPrecerco)
                    pra += Global::AplicaDescuentos(a.Presup_ProvCoste, a.Presup_ProvDto1, a.Presup_ProvDto2) *
                           a.Unidades;
            FCalc.PresupCostePrP = prp;
            FCalc.PresupCostePrA = pra;
        }
    }
    // Has to remain the last step: whatever throws before it makes the guard withdraw the valid
    // flag.
    marca.completo = true;
}

// Shared by both entry points, which have already emptied the structure and filled the two
// readers. A fault in the structure empties it again and returns false; a fault in the quote still
// returns true.
bool TEstructura::leeAntiguo(TFileBinary& Estructura, TFileBinary& Presup, bool MostrarError, bool Loadeds)
{
    QString mensaje;
    try {
        // An empty structure blob ends as a silent failure: false, with no message even when
        // messages are wanted.
        AbortIf(Estructura.Size() == 0);
        LoadFromFileBinary(Estructura, Loadeds);
        // A broken quote blob never fails the load: the structure stays with
        // the costing applied before the fault (never marked valid); only an
        // unknown version is told.
        try {
            LoadPresupFromFileBinaryOld(Presup, Loadeds);
        } catch (const Exception& e) {
            if (MostrarError && !e.isSilent())
                GeneralApollo::MostrarError(e.message());
        } catch (const std::exception&) {
        }
        return true;
    } catch (const Exception& e) {
        if (!e.isSilent())
            mensaje = e.message();
    } catch (const std::exception&) {
    }
    // Reached from both handlers, since success has already returned. The half-read structure is
    // discarded before the message is shown.
    Clear();
    if (MostrarError && !mensaje.isEmpty())
        GeneralApollo::MostrarError(mensaje);
    return false;
}

bool TEstructura::LoadFromBytesOld(const QByteArray& Estructura, const QByteArray& Presup, bool MostrarError,
                                   bool Loadeds)
{
    ClearAll(true);
    TFileBinary f, p;
    // Set before loading, because the strings of these blobs are stored in 8-bit characters.
    f.SetCharFormat(fcf_Ansi8);
    p.SetCharFormat(fcf_Ansi8);
    f.LoadFrom_Bytes(Estructura, 0);
    p.LoadFrom_Bytes(Presup, 0);
    return leeAntiguo(f, p, MostrarError, Loadeds);
}

bool TEstructura::LoadFromFieldOld(db::TField* Field, db::TField* FieldPresup, bool MostrarError, bool Loadeds)
{
    ClearAll(true);
    // The structure is already empty at this point, so a field of the wrong kind gives false and
    // an empty structure, without a message.
    if (!GeneralTable::TablaCampo_EsBlob(Field) || !GeneralTable::TablaCampo_EsBlob(FieldPresup))
        return false;
    TFileBinary f, p;
    f.SetCharFormat(fcf_Ansi8);
    p.SetCharFormat(fcf_Ansi8);
    // Covers just the fetching of the two fields, where any exception means a quiet false. Faults
    // in their contents are left to leeAntiguo, which can report them.
    try {
        f.LoadFrom_BlobField(Field, 0);
        p.LoadFrom_BlobField(FieldPresup, 0);
    } catch (...) {
        Clear();
        return false;
    }
    return leeAntiguo(f, p, MostrarError, Loadeds);
}

} // namespace talvex
