/*
 * Builds the shared pieces of a printout's foot: report expressions for header fields and language
 * texts, a framed box that follows its band's height, and the row of amounts. DisenyaFilaImportes
 * creates the cells, all at the left edge, and keeps pointers to them in a TFilaImportes. Pon then
 * shows, hides and places them for the document at hand, so the cells overlap until Pon has run.
 */
#include "printouts/frame/DiarioPresupuestos_Impreso_Pie.h"

#include "printouts/frame/DiarioPresupuestos_Impreso.h"

#include "report/Report.h"

namespace talvex::DiarioPresupuestos_Impreso_Pie {

using namespace report;

namespace {

// A label or figure wider than its cell prints smaller, down to this size.
constexpr double kLetraMinima = 5;

} // namespace

QString CampoCabecera(const char* Campo)
{
    return QStringLiteral("[TmpCabeceras_FR.\"%1\"]").arg(QLatin1String(Campo));
}

QString TextoInforme(int Conjunto, int Id, const QString& Linea)
{
    return QStringLiteral("[Texto(%1,%2,%3)]").arg(Conjunto).arg(Id).arg(Linea);
}

TBox& CajaPie(TBand& Banda, const QString& Nombre, const QColor& Fondo, const QColor& Marco, double Ancho)
{
    TBox& caja = Banda.Box(Nombre, 0, 4, Ancho, Banda.Height() - 4);
    caja.SetFill(Fondo).SetFrame(fsAll, Marco);
    Banda.SetStretch(true);
    TBand* b = &Banda;
    // The box is sized again here because the band's height changes once its texts are measured: a
    // band grown to 80 gets a box of 76, which keeps the gap of 4 above it. The hook runs after
    // this function has returned, so band and box must outlive it.
    Banda.SetOnAfterCalcHeight([b, &caja](TEngine&) { caja.SetHeight(b->Height() - 4); });
    return caja;
}

void TFilaImportes::Pon(bool HayDescuento, bool HayRetencion, bool HayAbono) const
{
    // One entry per cell, in the order DisenyaFilaImportes creates them: lines, discount, base,
    // VAT, withholding, total. Adding or moving a cell means changing both places.
    const bool visible[] = {true, HayDescuento, HayDescuento, true, HayRetencion, true};
    // From the right edge leftwards: the total last on the right.
    double derecha = FAncho;
    for (int i = int(FCeldas.size()) - 1; i >= 0; --i) {
        const TCelda& k = FCeldas[size_t(i)];
        k.Etiqueta->SetVisible(visible[i]);
        k.Valor->SetVisible(visible[i]);
        k.Regla->SetVisible(visible[i]);
        if (!visible[i])
            continue;
        // With a width of 700 the total (140) starts at 560 and, with no withholding, the VAT
        // (112) at 448: a hidden cell leaves derecha alone and so takes no room. All six cells
        // need 5 * 112 + 140 = 700; in a narrower row the first would start left of 0.
        const double left = derecha - k.Ancho;
        k.Etiqueta->SetLeft(left + 4);
        k.Valor->SetLeft(left + 4);
        k.Regla->SetLeft(left);
        derecha = left;
    }
    FAbono->SetVisible(HayAbono);
}

TFilaImportes DisenyaFilaImportes(TBand& Banda, int Conjunto, int PrimerTexto, double Ancho)
{
    QStringList etiquetas;
    for (int i = 0; i < 6; ++i)
        etiquetas << TextoInforme(Conjunto, PrimerTexto + i);
    return DisenyaFilaImportes(Banda, etiquetas, Ancho);
}

// This overload is the friend of TFilaImportes, so the one taking text numbers has to come through
// here to fill the private cells.
TFilaImportes DisenyaFilaImportes(TBand& Banda, const QStringList& Etiquetas, double Ancho)
{
    const DiarioPresupuestos_Impreso::TColores color(Banda.Report());
    TFilaImportes fila;
    fila.FAncho = Ancho;
    Banda.SetHeight(52);
    Banda.Box(QStringLiteral("CajaTotal"), 0, 4, Ancho, 46)
        .SetFill(color("FondoCabeceraCla"))
        .SetFrame(fsAll, color("Lineas"));
    auto celda = [&](const QString& nombre, const QString& etiqueta, const QString& valor, double ancho,
                     bool destacado) {
        TFilaImportes::TCelda k;
        k.Ancho = ancho;
        k.Etiqueta = &Banda.Memo(QStringLiteral("Etiq") + nombre, 0, 8, ancho - 8, 12, etiqueta)
                          .SetFont(QStringLiteral("Arial"), 7)
                          .SetTextColor(color("EtiquetaCabeceraCla"))
                          .SetHAlign(haRight)
                          .SetWordWrap(false)
                          .SetShrinkToFit(kLetraMinima);
        k.Valor = &Banda.Memo(nombre, 0, 22, ancho - 8, 22, valor)
                       .SetFont(QStringLiteral("Arial"), destacado ? 12 : 10, destacado)
                       .SetTextColor(destacado ? color("TextoResCabeceraCla") : color("TextoCabeceraCla"))
                       .SetHAlign(haRight)
                       .SetWordWrap(false)
                       .SetShrinkToFit(kLetraMinima);
        k.Regla = &Banda.Line(QStringLiteral("Regla") + nombre, 0, 4, 0, 46).SetColor(color("LineasAtenuCabeceraCla"));
        fila.FCeldas.push_back(k);
    };
    // value() gives an empty string past the end of the list, so a missing label prints without
    // its caption instead of failing.
    auto texto = [&](int i) { return Etiquetas.value(i); };
    celda(QStringLiteral("ImpLineas"), texto(0), CampoCabecera("PIEIMPLINE"), 112, false);
    celda(QStringLiteral("ImpDto"), texto(1) + u' ' + CampoCabecera("PIEPTJDTO"), CampoCabecera("PIEIMPDTO"), 112,
          false);
    celda(QStringLiteral("ImpBase"), texto(2), CampoCabecera("PIEIMPBASE"), 112, false);
    celda(QStringLiteral("ImpIva"), texto(3) + u' ' + CampoCabecera("PIEPTJIVA"), CampoCabecera("PIEIMPIVA"), 112,
          false);
    celda(QStringLiteral("ImpRet"), texto(4) + u' ' + CampoCabecera("PIEPTJRETE"), CampoCabecera("PIEIMPRETE"), 112,
          false);
    celda(QStringLiteral("ImpTotal"), texto(5), CampoCabecera("PIEIMPTOTA"), 140, true);
    fila.FAbono = &Banda.Memo(QStringLiteral("Abono"), 8, 16, 150, 24, CampoCabecera("CABABONO"))
                       .SetFont(QStringLiteral("Arial"), 14, true)
                       .SetTextColor(color("EtiquetaResCabeceraCla"))
                       .SetWordWrap(false);
    return fila;
}

} // namespace talvex::DiarioPresupuestos_Impreso_Pie
