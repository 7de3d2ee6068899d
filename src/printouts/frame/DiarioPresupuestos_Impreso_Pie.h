#pragma once
// Pieces of the foot block the printouts' layouts share: a band inside a
// framed box that grows with its texts, and the row of amounts (sum of the
// lines, discount, base, VAT, withholding, total, with the credit-note mark
// at the left) laid out from the right edge.  Colours are the report's
// variables; captions the language texts of the layout's set.
#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {
class TBand;
class TBox;
class TLine;
class TMemo;
} // namespace report

namespace talvex::DiarioPresupuestos_Impreso_Pie {

// A field of the header record as a report text: [TmpCabeceras_FR."CAMPO"].
QString CampoCabecera(const char* Campo);
// A language text as a report text: [Texto(Conjunto,Id,Linea)].
QString TextoInforme(int Conjunto, int Id, const QString& Linea = QStringLiteral("0"));

// The box of a foot band, Ancho wide below a gap of 4; the band stretches
// with its texts and the box follows it.
report::TBox& CajaPie(report::TBand& Banda, const QString& Nombre, const QColor& Fondo, const QColor& Marco,
                      double Ancho);

// The amount row in its band (52 high, a box of 46): six cells, each a label
// over its value with a rule on its left, from the header record's fields
// PIEIMPLINE, PIEPTJDTO and PIEIMPDTO, PIEIMPBASE, PIEPTJIVA and PIEIMPIVA,
// PIEPTJRETE and PIEIMPRETE, PIEIMPTOTA; the labels are the texts
// PrimerTexto to PrimerTexto + 5 of the set.  CABABONO at the left.
class TFilaImportes {
public:
    // The cells shown pack to the right edge: the discount and the base only
    // with a discount, the withholding only with one; the credit-note mark
    // only on a credit note.
    void Pon(bool HayDescuento, bool HayRetencion, bool HayAbono) const;

private:
    friend TFilaImportes DisenyaFilaImportes(report::TBand&, const QStringList&, double);
    struct TCelda {
        report::TMemo* Etiqueta = nullptr;
        report::TMemo* Valor = nullptr;
        report::TLine* Regla = nullptr;
        double Ancho = 0;
    };
    std::vector<TCelda> FCeldas;
    report::TMemo* FAbono = nullptr;
    double FAncho = 0;
};
TFilaImportes DisenyaFilaImportes(report::TBand& Banda, int Conjunto, int PrimerTexto, double Ancho);
// The same with the six labels given as report texts.
TFilaImportes DisenyaFilaImportes(report::TBand& Banda, const QStringList& Etiquetas, double Ancho);

} // namespace talvex::DiarioPresupuestos_Impreso_Pie
