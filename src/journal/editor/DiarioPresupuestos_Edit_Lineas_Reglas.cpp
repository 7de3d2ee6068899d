/*
 * Turns the values of a document's lines, optimised bars, offers and supplier conditions into the
 * texts of grids, boxes and labels, and decides what a line command does. The functions work from
 * their arguments and keep no state between calls. The grids come in pairs: a Columnas function
 * gives the column definitions and a Celda function answers for a column by its position in that
 * list, so the two must keep the same order. AccionLinea takes the writable flag as an argument,
 * by the rule that LineasEscribibles computes.
 */
#include "journal/editor/DiarioPresupuestos_Edit_Lineas_Reglas.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Categorias.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"

#include <cmath>
#include <limits>
#include <utility>

namespace talvex::DiarioPresupuestos_Edit_Lineas_Reglas {

using namespace Datos;

// The padding does not cut: 2,6 becomes seven blanks and three characters, while a text longer
// than kAnchoCantidadStr keeps its full length.
QString CantidadStr(double Cantidad)
{
    // Infinity, NaN and magnitudes above 1e15 come out as ten asterisks, so the cell shows that
    // there is no printable number.
    if (!std::isfinite(Cantidad) || std::fabs(Cantidad) > 1e15)
        return QString(kAnchoCantidadStr, u'*');
    // The two decimals the line stores, none for a whole quantity and no
    // trailing zero: a line of 2,6 units shows 2,6, not 3.
    return General::Float_TrimDecimalZeros(General::Float_ToStrFmt(0, 2, false, Cantidad, true), u',')
        .rightJustified(kAnchoCantidadStr, u' ');
}

// False gives a blank rather than an empty text, so both answers are one character wide.
QString NoCalcularStr(bool NoCalcular)
{
    return NoCalcular ? QStringLiteral("x") : QStringLiteral(" ");
}

bool DescuentoOculto(int PtjDtoQueC, int PtjDtoQueL)
{
    if (PtjDtoQueC == dpdqcUnicoOculto || PtjDtoQueC == dpdqcVariosOcultos)
        return true;
    // The line's own mode counts just when the header leaves the discount to the lines; under
    // another header mode, a hidden mode stored in the line has no effect.
    return PtjDtoQueC == dpdqcIndicadoEnLineas && (PtjDtoQueL == dpdqlUnicoOculto || PtjDtoQueL == dpdqlVariosOcultos);
}

// With 100 before discount and 90 after it, a hidden discount gives 90 and a visible one gives
// 100.
double ImporteValor(double TotImp, double TotImpCDto, bool Oculto)
{
    return Oculto ? TotImpCDto : TotImp;
}

QString ImporteTexto(double Importe)
{
    return General::Float_ToStrFixedBlank(0, 3, Importe);
}

// Chains ImporteValor and ImporteTexto, so the text follows the same choice as the number in the
// column.
QString ImporteStr(double TotImp, double TotImpCDto, bool Oculto)
{
    return ImporteTexto(ImporteValor(TotImp, TotImpCDto, Oculto));
}

// Show is the one command open to a line that is not writable; the others need Escribible first. A
// refused command yields a default TAccionLinea, whose editor is elNada.
TAccionLinea AccionLinea(TBotonLinea Boton, bool Escribible, TDatosTipoLinea TipoLinea, bool ConceptoDisponible)
{
    using General::rem_Add;
    using General::rem_Edit;
    using General::rem_Show;
    // Show and edit open the editor of the line's kind; trim and offer lines
    // have none.
    const auto editorDeLinea = [&](General::TRecordEditMode Modo) -> TAccionLinea {
        // Normal and material lines share the structure editor; the type passed along tells it
        // which of the two it has.
        if (TipoLinea == dtlNormal || TipoLinea == dtlMateriales)
            return {elEstructura, Modo, TipoLinea};
        if (TipoLinea == dtlConcepto && ConceptoDisponible)
            return {elConcepto, Modo, TipoLinea};
        return {};
    };
    switch (Boton) {
    case blMostrar: return editorDeLinea(rem_Show);
    case blModificar: return Escribible ? editorDeLinea(rem_Edit) : TAccionLinea{};
    // New lines take their type from the command, whatever line is selected: blAnyadir gives a
    // normal one, blF5 materials and blF6 a concept.
    case blAnyadir: return Escribible ? TAccionLinea{elEstructura, rem_Add, dtlNormal} : TAccionLinea{};
    // Delete and copy bypass editorDeLinea, so they also reach the line types that have no editor,
    // and they keep the type of the selected line.
    case blBorrar: return Escribible ? TAccionLinea{elBorrar, rem_Edit, TipoLinea} : TAccionLinea{};
    case blF3: return Escribible ? TAccionLinea{elCopiar, rem_Add, TipoLinea} : TAccionLinea{};
    case blF5: return Escribible ? TAccionLinea{elEstructura, rem_Add, dtlMateriales} : TAccionLinea{};
    case blF6:
        return Escribible && ConceptoDisponible ? TAccionLinea{elConcepto, rem_Add, dtlConcepto} : TAccionLinea{};
    }
    // Reached for a value outside the enumeration, as the listed commands return inside the
    // switch.
    return {};
}

// The range test relies on these journals being consecutive. Invoices fall outside it, so their
// lines stay read-only even while the header is being edited.
bool LineasEscribibles(TDatosDiario Diario, bool Editando)
{
    return Diario >= dd_Presupuestos && Diario <= dd_Albaranes && Editando;
}

QString ReferenciaLinea(const QString& Numero, int Version, int Linea, const QString& Fecha)
{
    QString s = Numero.trimmed();
    if (Version != 0)
        s += u'.' + QString::number(Version);
    if (Linea != 0)
        s += u'-' + General::Int_ToStrZeros(Linea, 4);
    if (!Fecha.isEmpty())
        s += u' ' + Fecha;
    return s;
}

// Entries count as repeated on an exact, case-sensitive match, so the same number with another
// date stays as a second entry.
QString UneReferencias(const QStringList& Entradas)
{
    QStringList unicas;
    for (const QString& e : Entradas)
        if (!unicas.contains(e))
            unicas << e;
    return unicas.join(QStringLiteral("  |  "));
}

QString EntradaVieneDe(const QString& Numero, int Version, const QString& Fecha)
{
    QString s = Numero.trimmed();
    // The three blanks are as wide as "." and two digits, ".03" for version 3, so numbers of equal
    // length keep their dates aligned in a fixed-width font.
    s += Version != 0 ? u'.' + General::Int_ToStrZeros(Version, 2) : QStringLiteral("   ");
    if (!Fecha.isEmpty())
        s += u' ' + Fecha;
    return s;
}

std::pair<QString, QString> ListaAMemos(const QStringList& Lista)
{
    // Reading past the end gives an empty text, so lists with fewer than three entries need no
    // branch for the second box.
    const auto en = [&](int i) { return i < Lista.size() ? Lista[i] : QString(); };
    QString a = en(0), b = en(2);
    if (Lista.size() > 1)
        a += u'\n' + en(1);
    // The larger size must be tested first. With five entries the second box holds entry 3 and the
    // dots, and entry 4 is left out as well; with exactly four, entry 4 takes that second row.
    if (Lista.size() > 4)
        b += QStringLiteral("\n. . .");
    else if (Lista.size() > 3)
        b += u'\n' + en(3);
    return {a, b};
}

// The position in this list is the Columna that CeldaOptimizacion switches on: "Perfil" is 0 and
// "Nombre" is 9. Moving or inserting a column means renumbering the cases there.
QStringList ColumnasOptimizacion()
{
    return {QStringLiteral("Perfil    ; 13; Left  ; ; True; True"), QStringLiteral("Acab      ;  4; Left  ; ; True; True"),
            QStringLiteral("Subacabado; 10; Left  ; ; True; True"), QStringLiteral("Unids.    ;  6; Right ; ; True; True"),
            QStringLiteral("%Dpte.    ;  6; Right ; ; True; True"), QStringLiteral("M.dpte    ;  6; Right ; ; True; True"),
            QStringLiteral("M.desc    ;  6; Right ; ; True; True"), QStringLiteral("M.sier    ;  6; Right ; ; True; True"),
            QStringLiteral("Medida    ;  6; Right ; ; True; True"), QStringLiteral("Nombre    ; 40; Left  ; ; True; True")};
}

// Positions 0 to 4 match the cases of CeldaOferta.
QStringList ColumnasOfertas()
{
    return {QStringLiteral("Artículo  ; 13; Left  ; ; True; True"), QStringLiteral("Acab      ;  4; Left  ; ; True; True"),
            QStringLiteral("Unids.    ;  5; Right ; ; True; True"), QStringLiteral("Componente; 16; Left  ; ; True; True"),
            QStringLiteral("Ahorro    ; 50; Left  ; ; True; True")};
}

// Positions 0 to 5 match the cases of CeldaCondicion.
QStringList ColumnasProveedores()
{
    return {QStringLiteral("Tipo      ;  7; Left  ; ; True; True"), QStringLiteral("Proveedor ; 20; Left  ; ; True; True"),
            QStringLiteral("Codigo    ; 13; Left  ; ; True; True"), QStringLiteral("Serie     ;  8; Left  ; ; True; True"),
            QStringLiteral("Acabados  ; 11; Left  ; ; True; True"), QStringLiteral("Dato      ; 13; Right ; ; True; True")};
}

QString CeldaOptimizacion(const TDatos_Optimizacion_Barra& B, int Columna, const QString& NombrePerfil)
{
    const int dpte = B.MedidaSob + B.MedidaLibre;
    switch (Columna) {
    case 0: return B.Perfil;
    case 1: return B.Acabado;
    case 2: return B.SubAcabado;
    case 3: return General::Int_ToStrGrouped(B.Unidades);
    // With 300 in MedidaSob and 150 in MedidaLibre, a bar of 6000 gives 450 * 100 / 6000 = 7.5. A
    // bar of length 0 gives 0 instead of dividing by zero.
    case 4:
        // Worked out here and kept nowhere: rounded once, as the summary's.
        return General::Float_ToStrShort0(0, 2, B.Medida == 0 ? 0.0 : dpte * 100.0 / B.Medida);
    case 5: return QString::number(dpte);
    case 6: return QString::number(B.MedidaDescCab);
    case 7: return QString::number(B.MedidaDescCor);
    case 8: return QString::number(B.Medida);
    case 9: return NombrePerfil;
    default: return QString();
    }
}

QString CortesBarra(const TDatos_Optimizacion_Barra* Barra)
{
    // A null bar gives an empty text, while a bar without cuts keeps the heading alone.
    if (!Barra)
        return QString();
    QString s = QStringLiteral("Cortes esta barra:");
    int puestos = 0;
    for (const TDatos_Optimizacion_Corte& c : Barra->Cortes)
        for (int i = 0; i < c.Cantidad; ++i) {
            // The comparison uses the count before its increase, so exactly 200 pieces print in
            // full and the 201st adds the ellipsis and leaves both loops. A huge count in one cut
            // therefore cannot make the text grow without bound.
            if (puestos++ == kCortesEtiqueta)
                return s + QStringLiteral("  …");
            s += QStringLiteral("  ") + General::Int_ToStrGrouped(c.Medida);
        }
    return s;
}

// A profit of 25 turns a cost of 40 into 50. The result is left unrounded, and AhorroOferta
// computes with it in that form.
double PrecioOferta(double CosteUd, bool IncluirBeneficio, double PtjBeneficio)
{
    return IncluirBeneficio ? CosteUd * (1 + PtjBeneficio / 100) : CosteUd;
}

// With 2 packs at 10 and 3 components at 2.5 the saving is 2 x (10 - 3 x 2.5) = 5. It turns
// negative when the components cost more than the pack.
QString AhorroOferta(const TDatos_Ofertas_Item& O, bool IncluirBeneficio, double PtjBeneficio)
{
    // The saving is worked out from the prices themselves, as the document's
    // offers amount is; each price is written with 3 decimals, or with the
    // further ones (up to 6) it holds, so the text's arithmetic holds too.
    const auto precio = [&](double CosteUd) {
        const double v = PrecioOferta(CosteUd, IncluirBeneficio, PtjBeneficio);
        // 1.2345 differs between the two roundings and prints with its further decimals; 2.5 is
        // equal in both and takes the three-decimal form.
        const bool masDecimales = General::Float_Round(v, 3) != General::Float_Round(v, 6);
        const QString t = masDecimales
                              ? General::Float_TrimDecimalZeros(General::Float_ToStrShort0(0, 6, v), u',')
                              : General::Float_ToStrShort0(0, 3, v);
        // The text is for display and the unrounded price for the sum below.
        return std::pair{t, v};
    };
    const auto [h, vh] = precio(O.PackCosteUd);
    const auto [m, vm] = precio(O.ComponenteCosteUd);
    // The casts make the product and the subtraction run in long double; the result is narrowed to
    // double once, for the final text.
    const long double ahorro = O.PackUnidades * ((long double)vh - (long double)O.ComponenteUnidades * vm);
    return General::Int_ToStrGrouped(O.PackUnidades) + QStringLiteral(" x ( ") + h + QStringLiteral(" - ") +
           QString::number(O.ComponenteUnidades) + u'x' + m + QStringLiteral(" ) = ") +
           General::Float_ToStrShort0(0, 2, double(ahorro));
}

QString CeldaOferta(const TDatos_Ofertas_Item& O, int Columna, bool IncluirBeneficio, double PtjBeneficio)
{
    switch (Columna) {
    case 0: return O.PackCodigo;
    case 1: return O.PackAcabado;
    case 2: return QString::number(O.PackUnidades);
    case 3: return O.ComponenteCodigo + QStringLiteral(" x ") + QString::number(O.ComponenteUnidades);
    case 4: return AhorroOferta(O, IncluirBeneficio, PtjBeneficio);
    default: return QString();
    }
}

// The type decides how the data are read: the amount types and dcptPerfilMedida use Dato1 alone,
// each group with its own number format.
QString DatoCondicion(const TDatos_CondicionesProveedores_Item& C)
{
    switch (C.Tipo) {
    case dcptPerfilImporte:
    case dcptAccesorioImporte:
    case dcptVidrioImporte:
    case dcptPanelImporte:
    case dcptCajonImporte: return General::Float_ToStrW11D3(C.Dato1);
    case dcptPerfilMedida: return General::Float_ToStrW5D0(C.Dato1);
    case dcptUnknow: return QString();
    // A type without a case of its own prints as two percentages. dcptUnknow has one, so it stays
    // blank.
    default:
        return General::Float_ToStrW5D2(C.Dato1) + QStringLiteral("% ") + General::Float_ToStrW5D2(C.Dato2) + u'%';
    }
}

QString CeldaCondicion(const TDatos_CondicionesProveedores_Item& C, int Columna, const QString& NombreProveedor)
{
    switch (Columna) {
    case 0: return DatosCondicionesProveedores_Tipo_Texto(C.Tipo, 0);
    case 1: return NombreProveedor;
    case 2: return C.Codigo;
    case 3: return C.Serie;
    case 4: return C.Acabados;
    case 5: return DatoCondicion(C);
    default: return QString();
    }
}

double PtjBeneficioCategoria(int PtjBenQue, double Uni1, double Uni2, double Cat1, double Cat2)
{
    if (PtjBenQue == dpbqUnico)
        return Uni1 + Uni2;
    if (PtjBenQue == dpbqVarios)
        return Cat1 + Cat2;
    // Modes other than single and per category add no profit.
    return 0;
}

// With VerCostes the bare costs are printed; without it the same totals are raised by the profit
// and labelled as amounts. PtjPerfiles applies to the whole total and PtjDespunte to the trim: a
// TotCoste of 200 at 25 per cent shows 250.
QString ResumenOptimizacion(const TResumenOptimizacion& R, bool VerCostes, double PtjPerfiles, double PtjDespunte)
{
    const auto n = [](double x) { return General::Float_ToStrShort0(0, 2, x); };
    QString s = QStringLiteral("  Total barras:  Nivel=") + General::Int_ToStrGrouped(R.Nivel);
    // The factor 100.0 makes this a floating-point division: 900 of trim in 12000 gives 7.5. A
    // total length of 0 shows a share of 0.
    s += QStringLiteral("  Despunte=") + n(R.TotMedida == 0 ? 0.0 : R.TotMedidaDpt * 100.0 / R.TotMedida) + u'%';
    // Totals arrive in millimetres and are shown in metres, so 12500 becomes 12.5.
    s += QStringLiteral("  Medida total=") + n(R.TotMedida / 1000.0) + QStringLiteral("m.");
    s += QStringLiteral("  Medida despunte=") + n(R.TotMedidaDpt / 1000.0) + QStringLiteral("m.");
    if (VerCostes) {
        s += QStringLiteral("  Coste total =") + n(R.TotCoste) + QStringLiteral("€");
        s += QStringLiteral("  coste despunte=") + n(R.TotCosteDpt) + QStringLiteral("€");
    } else {
        s += QStringLiteral("  Importe total =") + n(R.TotCoste * (1 + PtjPerfiles / 100)) + QStringLiteral("€");
        s += QStringLiteral("  Importe despunte=") + n(R.TotCosteDpt * (1 + PtjDespunte / 100)) + QStringLiteral("€");
    }
    return s;
}

} // namespace talvex::DiarioPresupuestos_Edit_Lineas_Reglas
