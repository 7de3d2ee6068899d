#pragma once
// What every printout must keep, read back from its PDF: each column adds
// up to the total printed beside it, a printed product is the product of
// its printed factors (a quotient, such as a price per unit worked out
// from an amount, the quotient of its printed figures to its last
// decimal), the amount row adds up (lines less the discount is the base,
// the base and its taxes the total) with the discount's sign one way, and
// the document's figures show the cents the editor shows. Each check adds
// what it finds, in words, to a list.
#include "CuadreLectura.h"

#include <QRegularExpression>

#include <cstdlib>
#include <functional>

namespace cuadretest {

// The document's figures as the editor shows them (its panels "=Importes",
// "-Descuento", "=Con dto.", "+IVA" and the total), in thousandths of the
// cents shown, and what its printouts must show of it.
struct TReferencia {
    Milesimas Importes = 0, Descuento = 0, ConDto = 0, Iva = 0, Total = 0;
    bool ConIva = false;          // the customer's printouts carry the taxes in the amounts
    bool DtoOculto = false;       // a hidden discount: off the customer's amounts, not shown to him
    bool DtoVisible = false;      // a discount the customer sees
};

struct THallazgos {
    QStringList Lista;
    QString Donde;   // the document and printout the next findings are of
    void Pon(const QString& Que) { Lista << Donde + QStringLiteral(": ") + Que; }
};

inline QString T2(Milesimas v) { return Texto(v, 2); }
inline QString T3(Milesimas v) { return Texto(v, 3); }

// Two figures printed with Decimales decimals that must be the same figure.
inline void Igual(THallazgos& H, const QString& Que, Milesimas Impreso, Milesimas Esperado, int Decimales = 2)
{
    if (Impreso != Redondea(Esperado, Decimales))
        H.Pon(Que + QStringLiteral(" ") + Texto(Impreso, Decimales) + QStringLiteral(" y no ") +
              Texto(Redondea(Esperado, Decimales), Decimales));
}

// An amount worked out in thousandths at full precision, in cents (halves
// away from zero), in thousandths: rounded once.
inline Milesimas Centimos(long double MilesimasExactas)
{
    // A half in decimals may lie a hair below its half in binary.
    const long double c = MilesimasExactas / 10;
    return Milesimas(std::llround(c + (c < 0 ? -1e-7L : 1e-7L))) * 10;
}

// A column's figures (with Decimales decimals) that must add up to the
// total printed beside it, with TotalDecimales.
inline void Suma(THallazgos& H, const QString& Que, const std::vector<Milesimas>& Filas, Milesimas Total,
                 int TotalDecimales)
{
    Milesimas s = 0;
    QStringList t;
    for (Milesimas f : Filas) {
        s += f;
        t << T3(f);
    }
    if (Redondea(s, TotalDecimales) != Total)
        H.Pon(Que + QStringLiteral(": ") + t.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + T3(s) +
              QStringLiteral(" frente a ") + Texto(Total, TotalDecimales));
}

// A figure printed with Decimales decimals that is worked out as A / B
// (a price per unit, a percentage): within half its last decimal.
inline void Cociente(THallazgos& H, const QString& Que, Milesimas Impreso, int Decimales, long double A, long double B,
                     long double Escala = 1)
{
    if (B == 0)
        return;
    long double u = 0.5L;
    for (int i = 0; i < Decimales; ++i)
        u /= 10;
    const long double exacto = A / B * Escala;
    if (std::fabs((long double)Impreso / 1000 - exacto) > u + 1e-9L)
        H.Pon(Que + QStringLiteral(" ") + Texto(Impreso, Decimales) + QStringLiteral(" y no ") +
              QString::number(double(exacto), 'f', Decimales + 3).replace(u'.', u','));
}

// How a printout shows the document: the internal view (the editor's
// figures), the customer's (a hidden discount taken off the amounts, the
// taxes in them with ConIva), or figures of its own (the supplier order).
enum TVista { vInterna, vCliente, vPropia };

// The amount row.
inline void CompruebaPie(THallazgos& H, const TPie& P, TVista Vista, const TReferencia& R)
{
    if (!P.Hay) {
        H.Pon(QStringLiteral("sin fila de importes legible"));
        return;
    }
    const QString fila = QStringLiteral(" («") + P.Linea + QStringLiteral("»)");
    const Milesimas L = P.V(QStringLiteral("Lineas")), D = P.V(QStringLiteral("- Dcto.")),
                    B = P.V(QStringLiteral("= Base imponible")), I = P.V(QStringLiteral("+ IVA")),
                    Rt = P.V(QStringLiteral("+ Ret.")), T = P.V(QStringLiteral("= Total"));
    const bool hayDto = P.Tiene(QStringLiteral("- Dcto.")), hayBase = P.Tiene(QStringLiteral("= Base imponible"));
    if (hayDto != hayBase)
        H.Pon(QStringLiteral("el descuento y la base no salen juntos") + fila);
    const Milesimas base = hayBase ? B : L;
    if (hayDto && L + D != B)
        H.Pon(QStringLiteral("Lineas ") + T2(L) + QStringLiteral(" con el descuento ") + T2(D) +
              QStringLiteral(" no es la base ") + T2(B) + fila);
    if (base + I + Rt != T)
        H.Pon(QStringLiteral("la base ") + T2(base) + QStringLiteral(" con sus impuestos ") + T2(I) + u'/' + T2(Rt) +
              QStringLiteral(" no es el total ") + T2(T) + fila);
    // The discount with its sign: the amount taken off negative, its
    // percentage after a "-".
    if (hayDto && D > 0)
        H.Pon(QStringLiteral("el descuento sale sin su signo") + fila);
    static const QRegularExpression cifra(QStringLiteral("^\\[?\\d"));
    if (hayDto && cifra.match(P.PtjDto).hasMatch())
        H.Pon(QStringLiteral("el porcentaje del descuento sale sin su signo") + fila);
    if (Vista == vPropia)
        return;
    // The same cents as the editor.
    const bool veDto = Vista == vInterna ? (R.DtoVisible || R.DtoOculto) : R.DtoVisible;
    if (hayDto && !veDto)
        H.Pon(QStringLiteral("un descuento que el documento no tiene") + fila);
    Igual(H, QStringLiteral("el total") + fila, T, R.Total);
    if (Vista == vCliente && R.ConIva) {
        Igual(H, QStringLiteral("la base con impuestos") + fila, base, R.Total);
        return;
    }
    Igual(H, QStringLiteral("la base") + fila, base, R.ConDto);
    Igual(H, QStringLiteral("los impuestos") + fila, I + Rt, R.Iva);
    if (Vista == vInterna || !R.DtoOculto) {
        Igual(H, QStringLiteral("las líneas") + fila, L, R.Importes);
        Igual(H, QStringLiteral("el descuento") + fila, -D, R.Descuento);
    }
}

// --- The customer offers --------------------------------------------------------

// A line of an offer: its units, price, amount and amount after discounts
// as printed (none where the layout prints none).
struct TLineaOferta {
    std::optional<Milesimas> Unidades, Precio, Importe, ImporteC, M2, PrecioM2;
    std::vector<Milesimas> Partes;   // the construction layout's amounts by part
    QString Texto;
};

inline std::optional<Milesimas> Tras(const QString& l, const QString& Etiqueta)
{
    const QRegularExpression re(QRegularExpression::escape(Etiqueta) +
                                QStringLiteral("\\s+(-?\\d{1,3}(?:\\.\\d{3})*(?:,\\d{1,3})?)(?![\\d])"));
    const auto m = re.match(l);
    return m.hasMatch() ? Cifra(m.captured(1)) : std::nullopt;
}

// The figures of a row as laid out under its title line: each figure
// (or discount text such as "-10-5") to the title of Nombres whose right
// end is nearest to its own (figures are right-aligned under their titles).
inline std::map<QString, QString> PorColumnas(const QString& Titulos, const QString& Fila, const QStringList& Nombres)
{
    std::vector<std::pair<int, QString>> bordes;
    for (const QString& x : Nombres) {
        int desde = 0;
        while (true) {
            const int p = int(Titulos.indexOf(x, desde));
            if (p < 0)
                break;
            desde = p + 1;
            // A title inside a longer one ("Importe" in "Importe c/dto.").
            bool dentro = false;
            for (const QString& y : Nombres)
                if (y.size() > x.size() && y.startsWith(x) && Titulos.mid(p, y.size()) == y)
                    dentro = true;
            if (!dentro)
                bordes.push_back({p + int(x.size()), x});
        }
    }
    std::map<QString, QString> r;
    if (bordes.empty())
        return r;
    static const QRegularExpression num(
        QStringLiteral("(?<![\\w,.])-?\\d{1,3}(?:\\.\\d{3})*(?:,\\d{1,3})?(?:-\\d+(?:,\\d+)?)?(?![\\w,.])"));
    const int desde = std::min_element(bordes.begin(), bordes.end())->first -
                      int(std::max_element(Nombres.begin(), Nombres.end(), [](const QString& a, const QString& b) {
                              return a.size() < b.size();
                          })->size()) - 8;
    for (auto it = num.globalMatch(Fila); it.hasNext();) {
        const auto m = it.next();
        const int fin = int(m.capturedEnd(0));
        if (fin < desde)
            continue;
        const auto mejor = std::min_element(bordes.begin(), bordes.end(), [fin](const auto& a, const auto& b) {
            return std::abs(a.first - fin) < std::abs(b.first - fin);
        });
        r[mejor->second] = m.captured(0);
    }
    return r;
}

inline std::vector<TLineaOferta> LineasOferta(const QString& Nombre, const QString& Texto)
{
    std::vector<TLineaOferta> r;
    const QStringList lineas = Texto.split(u'\n');
    // The normal layout labels its figures in the line's cells, the summary
    // and extended ones in the line's composed text.
    const bool normal = Nombre == QLatin1String("OfertaClienteNorm");
    if (normal || Nombre == QLatin1String("OfertaClienteResu") || Nombre == QLatin1String("OfertaClienteExte")) {
        const QString importe = normal ? QStringLiteral("Importe") : QStringLiteral(", importe");
        for (const QString& l : lineas) {
            if (!l.contains(importe + u' '))
                continue;
            TLineaOferta x;
            x.Texto = l.simplified();
            x.Unidades = Tras(l, QStringLiteral("Unidades"));
            x.Precio = Tras(l, normal ? QStringLiteral("Precio") : QStringLiteral(", precio"));
            x.Importe = Tras(l, importe);
            x.ImporteC = Tras(l, normal ? QStringLiteral("Importe c/dto.") : QStringLiteral(", importe c.dto."));
            if (x.Importe)
                r.push_back(x);
        }
    } else if (Nombre == QLatin1String("OfertaClienteColu")) {
        bool conDto = false;
        static const QRegularExpression fila(QStringLiteral("^\\s*\\d{4}\\s"));
        for (const QString& l : lineas) {
            if (l.contains(QStringLiteral("Descripción")) && l.contains(QLatin1String("Precio")))
                conDto = l.contains(QLatin1String("c/dto"));
            if (!fila.match(l).hasMatch())
                continue;
            std::vector<Milesimas> v = Cifras(l.mid(int(l.indexOf(QRegularExpression(QStringLiteral("\\d{4}")))) + 4));
            TLineaOferta x;
            x.Texto = l.simplified();
            if (conDto && !v.empty()) {
                x.ImporteC = v.back();
                v.pop_back();
            }
            if (v.size() >= 2) {
                x.Importe = v.back();
                x.Precio = v[v.size() - 2];
                if (v.size() >= 3)
                    x.Unidades = v[v.size() - 3];
            } else if (!v.empty()) {
                x.Importe = v.back();
            }
            // A row of the trim or offers has no units: its price is its
            // amount.
            if (x.Unidades && x.Precio && x.Importe && *x.Precio == *x.Importe && !l.contains(QLatin1String("  1  ")))
                x.Unidades.reset();
            r.push_back(x);
        }
    } else if (Nombre == QLatin1String("OfertaClienteCons")) {
        // The figures row under its titles, each figure under the title
        // nearest its right end; the amounts by part in the four lines
        // above.
        for (int i = 0; i + 1 < lineas.size(); ++i) {
            const QString& t = lineas[i];
            if (!t.contains(QLatin1String("Importe")) || t.contains(QLatin1String("Lineas")) || t.contains(u'='))
                continue;
            const QString& v = lineas[i + 1];
            static const QStringList titulos = {QStringLiteral("Unidades"), QStringLiteral("M2"),
                                                QStringLiteral("Precio ud."), QStringLiteral("Precio m2"),
                                                QStringLiteral("Importe c/dto."), QStringLiteral("Importe")};
            TLineaOferta x;
            x.Texto = v.simplified();
            for (const auto& [col, texto] : PorColumnas(t, v, titulos)) {
                const auto c = Cifra(texto);
                if (col == QLatin1String("Unidades"))
                    x.Unidades = c;
                else if (col == QLatin1String("M2"))
                    x.M2 = c;
                else if (col == QLatin1String("Precio ud."))
                    x.Precio = c;
                else if (col == QLatin1String("Precio m2"))
                    x.PrecioM2 = c;
                else if (col == QLatin1String("Importe"))
                    x.Importe = c;
                else
                    x.ImporteC = c;
            }
            for (int j = std::max(0, i - 6); j < i; ++j)
                if (lineas[j].contains(QLatin1String("Precercos")) || lineas[j].contains(QLatin1String("Vidrios")) ||
                    lineas[j].contains(QStringLiteral("Elaboración")) || lineas[j].contains(QLatin1String("Sellado ext.")))
                    for (Milesimas c : Cifras(lineas[j]))
                        x.Partes.push_back(c);
            if (x.Importe)
                r.push_back(x);
        }
    }
    return r;
}

// The amounts by part of the construction layout's foot ("Totales por
// partidas: ventana=925,721, cristales=...").
inline std::vector<Milesimas> PartidasOferta(const QString& Texto)
{
    const int i = int(Texto.indexOf(QLatin1String("Totales por partidas")));
    if (i < 0)
        return {};
    const int f = int(Texto.indexOf(QLatin1String("Lineas"), i));
    const QString t = Texto.mid(i, f - i);
    std::vector<Milesimas> r;
    static const QRegularExpression re(QStringLiteral("=(-?\\d{1,3}(?:\\.\\d{3})*(?:,\\d{1,3})?)"));
    for (auto it = re.globalMatch(t); it.hasNext();)
        if (const auto c = Cifra(it.next().captured(1)))
            r.push_back(*c);
    return r;
}

inline void CompruebaOferta(THallazgos& H, const QString& Nombre, const QString& Texto, const TPie& P)
{
    const std::vector<TLineaOferta> lineas = LineasOferta(Nombre, Texto);
    if (lineas.empty()) {
        H.Pon(QStringLiteral("sin líneas legibles"));
        return;
    }
    std::vector<Milesimas> importes, importesC;
    bool conC = false;
    for (const TLineaOferta& l : lineas) {
        importes.push_back(*l.Importe);
        if (l.ImporteC) {
            conC = true;
            importesC.push_back(*l.ImporteC);
        }
        if (l.Unidades && l.Precio && *l.Unidades != 0)
            Cociente(H, QStringLiteral("el precio de «") + l.Texto + QStringLiteral("»"), *l.Precio, 3, *l.Importe,
                     *l.Unidades);
        if (l.M2 && l.PrecioM2)
            Cociente(H, QStringLiteral("el precio por m² de «") + l.Texto + QStringLiteral("»"), *l.PrecioM2, 3,
                     *l.Importe, *l.M2);
        if (!l.Partes.empty()) {
            Milesimas s = 0;
            for (Milesimas x : l.Partes)
                s += x;
            if (s != *l.Importe && (!l.ImporteC || s != *l.ImporteC))
                Suma(H, QStringLiteral("las partidas de «") + l.Texto + QStringLiteral("»"), l.Partes, *l.Importe, 3);
        }
    }
    Suma(H, QStringLiteral("los importes de las líneas"), importes, P.V(QStringLiteral("Lineas")), 2);
    if (conC)
        Suma(H, QStringLiteral("los importes con descuento de las líneas"), importesC,
             P.Tiene(QStringLiteral("= Base imponible")) ? P.V(QStringLiteral("= Base imponible")) : P.V(QStringLiteral("Lineas")), 2);
    if (Nombre == QLatin1String("OfertaClienteCons")) {
        const std::vector<Milesimas> partidas = PartidasOferta(Texto);
        if (!partidas.empty()) {
            Milesimas s = 0;
            for (Milesimas x : partidas)
                s += x;
            const Milesimas base =
                P.Tiene(QStringLiteral("= Base imponible")) ? P.V(QStringLiteral("= Base imponible")) : P.V(QStringLiteral("Lineas"));
            if (Redondea(s, 2) != P.V(QStringLiteral("Lineas")) && Redondea(s, 2) != base)
                Suma(H, QStringLiteral("los totales por partidas"), partidas, P.V(QStringLiteral("Lineas")), 2);
        }
    }
}

// --- The internal-use sheet --------------------------------------------------

// Each grid (a line's and the document's): every column of amounts adds up
// to its TOTAL, each row's amount less its discount is its amount after
// discount, its profits are its amounts less its cost, and its percentages
// the quotients of its figures; the document's TOTAL is the amount row's.
inline void CompruebaUsoInterno(THallazgos& H, const std::vector<TRenglon>& Renglones, const TPie& P,
                                const std::vector<Milesimas>& Unidades)
{
    struct TCols {
        QStringList Titulos;
        const char *Coste, *PtjBen, *Beneficio, *Importe, *PtjDto, *Descuento, *ImporteC, *PtjBenC, *BeneficioC,
            *ImporteCU;
        int DecPtj;
    };
    const TCols linea = {{QStringLiteral("Coste"), QStringLiteral("Impo.c.d./u")},
                         "Coste", "%B.", "Beneficio", "Importe", "%D.", "Descuento", "Impor.c.dt.", "%BC",
                         "Benef.c.dt.", "Impo.c.d./u", 0};
    const TCols documento = {{QStringLiteral("Coste"), QStringLiteral("Bene.c.dt.")},
                             "Coste", "%Ben", "Beneficio", "Importe", "%Dt.", "Descuento", "Impo.c.dt.", "%B.c.d",
                             "Bene.c.dt.", nullptr, 2};
    int n = 0;
    for (const TCols* c : {&linea, &documento}) {
        const std::vector<TRejilla> rejillas = Rejillas(Renglones, c->Titulos, QStringLiteral("TOTAL"));
        if (c == &documento && rejillas.size() != 1)
            H.Pon(QStringLiteral("la rejilla del documento no se lee"));
        for (const TRejilla& g : rejillas) {
            const QString bloque = c == &linea ? QStringLiteral("línea %1").arg(++n) : QStringLiteral("documento");
            if (g.Filas.empty() || g.Filas.back().Etiqueta != QLatin1String("TOTAL")) {
                H.Pon(bloque + QStringLiteral(": sin fila TOTAL"));
                continue;
            }
            const TRejilla::TFila& tot = g.Filas.back();
            const std::vector<TRejilla::TFila> filas(g.Filas.begin(), g.Filas.end() - 1);
            std::vector<const char*> columnas = {c->Coste, c->Beneficio, c->Importe, c->Descuento, c->ImporteC,
                                                 c->BeneficioC};
            if (c->ImporteCU)
                columnas.push_back(c->ImporteCU);
            for (const char* col : columnas) {
                std::vector<Milesimas> v;
                for (const auto& f : filas)
                    v.push_back(f.V(QLatin1String(col)));
                Suma(H, bloque + QStringLiteral(", columna ") + QLatin1String(col), v, tot.V(QLatin1String(col)), 3);
            }
            for (const auto& f : g.Filas) {
                const QString fila = bloque + QStringLiteral(", fila ") + f.Etiqueta;
                const Milesimas imp = f.V(QLatin1String(c->Importe)), dto = f.V(QLatin1String(c->Descuento)),
                                impC = f.V(QLatin1String(c->ImporteC)), cos = f.V(QLatin1String(c->Coste));
                if (imp - dto != impC)
                    H.Pon(fila + QStringLiteral(": ") + T3(imp) + QStringLiteral(" - ") + T3(dto) +
                          QStringLiteral(" no es ") + T3(impC));
                if (f.Textos.count(QLatin1String(c->Coste)) && f.Etiqueta != QLatin1String("No calculado") &&
                    f.Etiqueta != QLatin1String("TOTAL")) {
                    if (imp - cos != f.V(QLatin1String(c->Beneficio)))
                        H.Pon(fila + QStringLiteral(": beneficio ") + T3(f.V(QLatin1String(c->Beneficio))) +
                              QStringLiteral(" y no ") + T3(imp - cos));
                    if (impC - cos != f.V(QLatin1String(c->BeneficioC)))
                        H.Pon(fila + QStringLiteral(": beneficio con descuento ") +
                              T3(f.V(QLatin1String(c->BeneficioC))) + QStringLiteral(" y no ") + T3(impC - cos));
                }
                if (f.Valores.count(QLatin1String(c->PtjBen)) && cos != 0)
                    Cociente(H, fila + QStringLiteral(", %B"), f.V(QLatin1String(c->PtjBen)), c->DecPtj,
                             f.V(QLatin1String(c->Beneficio)), cos, 100);
                if (f.Valores.count(QLatin1String(c->PtjDto)) && imp != 0)
                    Cociente(H, fila + QStringLiteral(", %D"), f.V(QLatin1String(c->PtjDto)), c->DecPtj, dto, imp, 100);
            }
            if (c == &linea && n - 1 < int(Unidades.size()) && Unidades[std::size_t(n - 1)] != 0)
                Cociente(H, bloque + QStringLiteral(", importe con descuento por unidad"),
                         tot.V(QLatin1String(c->ImporteCU)), 3, tot.V(QLatin1String(c->ImporteC)),
                         Unidades[std::size_t(n - 1)]);
            if (c == &documento) {
                Igual(H, QStringLiteral("el TOTAL de importes frente a Lineas"), P.V(QStringLiteral("Lineas")),
                      tot.V(QLatin1String(c->Importe)));
                const Milesimas base = P.Tiene(QStringLiteral("= Base imponible")) ? P.V(QStringLiteral("= Base imponible"))
                                                                                     : P.V(QStringLiteral("Lineas"));
                Igual(H, QStringLiteral("el TOTAL con descuento frente a la base"), base,
                      tot.V(QLatin1String(c->ImporteC)));
            }
        }
    }
}

// The units of each line block of the internal-use sheet ("…, unidades: 2").
inline std::vector<Milesimas> UnidadesUsoInterno(const QString& Texto)
{
    std::vector<Milesimas> r;
    static const QRegularExpression linea(QStringLiteral("^Linea: \\d{4}(.*)$"), QRegularExpression::MultilineOption);
    for (auto it = linea.globalMatch(Texto); it.hasNext();) {
        const QString resto = it.next().captured(1);
        const auto u = Tras(resto, QStringLiteral("unidades:"));
        r.push_back(u ? *u : 0);
    }
    return r;
}

// --- The cost printouts -------------------------------------------------------

// The cost summary ("COSTES: material A + despunte B + mano de obra C +
// conceptos D = COSTE E + BENEFICIO F (p%) [+ IMPORTE NO CALCULADO G] =
// IMPORTE LINEAS H"): it adds up, and H is the amount row's lines.
inline void CompruebaTotales(THallazgos& H, const QString& Texto, const TPie& P)
{
    const int i = int(Texto.indexOf(QLatin1String("COSTES:")));
    if (i < 0) {
        H.Pon(QStringLiteral("sin resumen de costes"));
        return;
    }
    const QString t = Texto.mid(i, int(Texto.indexOf(QLatin1String("Lineas"), i)) - i).simplified();
    const auto v = [&](const char* e) { return Tras(t, QLatin1String(e)); };
    const auto mat = v("material"), dpt = v("despunte"), mano = v("mano de obra"), con = v("conceptos"),
               coste = v("= COSTE"), ben = v("+ BENEFICIO"), noc = v("+ IMPORTE NO CALCULADO"),
               lin = v("= IMPORTE LINEAS");
    if (!(mat && dpt && mano && con && coste && ben && lin)) {
        H.Pon(QStringLiteral("resumen de costes ilegible: ") + t);
        return;
    }
    Suma(H, QStringLiteral("los costes del resumen"), {*mat, *dpt, *mano, *con}, *coste, 3);
    Suma(H, QStringLiteral("el importe del resumen"), {*coste, *ben, noc ? *noc : 0}, *lin, 3);
    Igual(H, QStringLiteral("Lineas frente al IMPORTE LINEAS del resumen"), P.V(QStringLiteral("Lineas")), *lin);
    static const QRegularExpression ptj(QStringLiteral("\\((-?\\d+,\\d{2})%\\)"));
    if (const auto m = ptj.match(t); m.hasMatch() && *coste != 0)
        Cociente(H, QStringLiteral("el % de beneficio del resumen"), *Cifra(m.captured(1)), 2, *ben, *coste, 100);
}

// Groups of rows, each closed by its total: the last figure of each row
// between a group's opening (Abre) and a line holding Cierra, against the
// figure after Cierra. Returns the groups' totals in order.
inline std::vector<Milesimas> CompruebaGrupos(THallazgos& H, const QString& Texto,
                                              const std::function<bool(const QString&)>& Abre,
                                              const QString& Cierra, const QString& Que)
{
    std::vector<Milesimas> totales, filas;
    QString grupo;
    bool dentro = false;
    for (const QString& l : Texto.split(u'\n')) {
        if (Abre(l)) {
            dentro = true;
            grupo = l.simplified();
            filas.clear();
            continue;
        }
        if (!dentro)
            continue;
        if (l.contains(Cierra)) {
            const auto t = Tras(l, Cierra);
            if (t) {
                Suma(H, Que + QStringLiteral(" «") + grupo + QStringLiteral("»"), filas, *t, 2);
                totales.push_back(*t);
            }
            dentro = false;
            continue;
        }
        // A row starts with its line number or a blank (the page's header
        // starts at the margin); its last figure is its cost.
        static const QRegularExpression fila(QStringLiteral("^(\\s|\\d{4}\\s).*\\s(-?\\d{1,3}(?:\\.\\d{3})*,\\d{2})\\s*$"));
        if (const auto m = fila.match(l); m.hasMatch())
            filas.push_back(*Cifra(m.captured(2)));
    }
    return totales;
}

// --- The supplier order -------------------------------------------------------


// The valued order: each row's amount is its figures' product less its
// discounts, the price of a pane or panel the product of the square metres
// and the price printed beside them, and the rows add up to the base.
inline void CompruebaPedido(THallazgos& H, const QString& Texto, const TPie& P)
{
    std::vector<Milesimas> importes;
    QString titulos;
    static const QStringList kTitulos = {QStringLiteral("Barras"), QStringLiteral("Med."),   QStringLiteral("€/ml."),
                                         QStringLiteral("Unidades"), QStringLiteral("€/ud."), QStringLiteral("Uds."),
                                         QStringLiteral("%Dcto."),   QStringLiteral("Importe"), QStringLiteral("Ancho"),
                                         QStringLiteral("Alto"),     QStringLiteral("Al.huec"), QStringLiteral("Med/ancho")};
    static const QRegularExpression precio(QStringLiteral("Precio \\w+: (\\S+) m² x (\\S+) € = (\\S+) €/unidad"));
    static const QRegularExpression codigo(QStringLiteral("^[A-Z0-9][A-Z0-9.\\-]+\\s"));
    // The discounts of a row ("-10-5", "-12") as the factor they leave.
    const auto factor = [](const QString& d) {
        long double f = 1;
        static const QRegularExpression uno(QStringLiteral("-(\\d+(?:,\\d+)?)"));
        for (auto it = uno.globalMatch(d); it.hasNext();)
            f *= 1 - (long double)*Cifra(it.next().captured(1)) / 100000;
        return f;
    };
    // The units of the last pane or panel row (-1: none) and its amount.
    Milesimas unidades = -1, importe = 0;
    long double dtos = 1;
    for (const QString& l : Texto.split(u'\n')) {
        if (l.startsWith(QStringLiteral("Artículo"))) {
            titulos = l;
            continue;
        }
        if (const auto m = precio.match(l); m.hasMatch()) {
            const auto m2 = Cifra(m.captured(1)), c = Cifra(m.captured(2)), p = Cifra(m.captured(3));
            if (!(m2 && c && p))
                continue;
            if (*p != Producto(*m2, *c))
                H.Pon(QStringLiteral("«") + l.simplified() + QStringLiteral("»: ") + T3(*m2) + QStringLiteral(" x ") +
                      T3(*c) + QStringLiteral(" es ") + T3(Producto(*m2, *c)));
            // The row above: its units times these figures, less its
            // discounts.
            if (unidades >= 0)
                Igual(H, QStringLiteral("el importe de ") + T3(unidades) + QStringLiteral(" x ") + T3(*m2) +
                             QStringLiteral(" m² x ") + T3(*c),
                      importe, Centimos((long double)unidades / 1000 * *m2 / 1000 * *c * dtos));
            unidades = -1;
            continue;
        }
        if (!codigo.match(l).hasMatch() || titulos.isEmpty())
            continue;
        const std::map<QString, QString> f = PorColumnas(titulos, l, kTitulos);
        const auto v = [&](const char* c) -> std::optional<Milesimas> {
            const auto it = f.find(QString::fromUtf8(c));
            return it == f.end() ? std::nullopt : Cifra(it->second);
        };
        const auto imp = v("Importe");
        if (!imp)
            continue;
        importe = *imp;
        importes.push_back(importe);
        dtos = f.count(QStringLiteral("%Dcto.")) ? factor(f.at(QStringLiteral("%Dcto."))) : 1;
        const QString fila = QStringLiteral("el importe de «") + l.simplified() + QStringLiteral("»");
        unidades = -1;
        if (const auto barras = v("Barras"); barras && v("€/ml.")) {
            // A blank bar length is 6 m.
            const Milesimas medida = v("Med.").value_or(6000);
            Igual(H, fila, importe,
                  Centimos((long double)*barras / 1000 * medida / 1000 * *v("€/ml.") * dtos));
        } else if (const auto u = v("Unidades"); u && v("€/ud.")) {
            Igual(H, fila, importe, Centimos((long double)*u / 1000 * *v("€/ud.") * dtos));
        } else if (const auto uds = v("Uds.")) {
            unidades = *uds;
        }
    }
    Suma(H, QStringLiteral("los importes de las filas"), importes,
         P.Tiene(QStringLiteral("= Base imponible")) ? P.V(QStringLiteral("= Base imponible")) : P.V(QStringLiteral("Lineas")), 2);
}

// --- The workshop and cut sheets ------------------------------------------------

// "6,592*2=13,18": the product of the printed factors, to the decimals of
// the figure printed.
inline void CompruebaProductos(THallazgos& H, const QString& Impreso)
{
    static const QRegularExpression re(QStringLiteral("(\\d+(?:,\\d+)?)\\*(\\d+(?:,\\d+)?)=(\\d+(?:,\\d+)?)"));
    for (auto it = re.globalMatch(Impreso); it.hasNext();) {
        const auto m = it.next();
        const auto a = Cifra(m.captured(1)), b = Cifra(m.captured(2)), c = Cifra(m.captured(3));
        if (!a || !b || !c)
            continue;
        const int d = Decimales(m.captured(3));
        if (Redondea(Producto(*a, *b), d) != *c)
            H.Pon(QStringLiteral("«") + m.captured(0) + QStringLiteral("» es ") + Texto(Producto(*a, *b), d));
    }
}

// The cut sheet: each bar's offcut as a share of its bar, each profile's
// offcuts (times their bars) against "Total perfil", and the profiles'
// against "Total listado".
inline void CompruebaCortes(THallazgos& H, const QString& Texto)
{
    static const QRegularExpression cabecera(QStringLiteral("^(\\d+) barras de (\\S+) mm\\."));
    static const QRegularExpression barra(QStringLiteral("^\\s+(\\d+)\\s.*\\s(\\S+)\\s+(\\S+)\\s*$"));
    Milesimas medida = 0, resto = 0, longitud = 0, totalResto = 0, totalLongitud = 0;
    int filas = 0;
    QString perfil;
    const auto cierra = [&] {
        totalResto += resto;
        totalLongitud += longitud;
        resto = longitud = 0;
        filas = 0;
    };
    for (const QString& l : Texto.split(u'\n')) {
        if (l.startsWith(QLatin1String("Perfil "))) {
            // A profile of one bar prints no total of its own.
            if (filas > 0)
                cierra();
            perfil = l.simplified();
            continue;
        }
        if (const auto m = cabecera.match(l); m.hasMatch()) {
            medida = Cifra(m.captured(2)).value_or(0);
            continue;
        }
        if (l.contains(QLatin1String("Total perfil:")) || l.contains(QLatin1String("Total listado:"))) {
            const bool listado = l.contains(QLatin1String("Total listado:"));
            const std::vector<Milesimas> c = Cifras(l);
            if (c.size() < 2)
                continue;
            const Milesimas r = listado ? totalResto + resto : resto, lon = listado ? totalLongitud + longitud : longitud;
            Igual(H, perfil + QStringLiteral(": ") + l.simplified(), c[c.size() - 2], r, 0);
            Cociente(H, perfil + QStringLiteral(": ") + l.simplified(), c.back(), 2, r, lon, 100);
            if (!listado)
                cierra();
            continue;
        }
        if (const auto m = barra.match(l); m.hasMatch() && medida != 0 && !l.contains(QLatin1String("Resto"))) {
            const auto n = Cifra(m.captured(1)), r = Cifra(m.captured(2)), p = Cifra(m.captured(3));
            if (!n || !r || !p)
                continue;
            Cociente(H, perfil + QStringLiteral(": barra «") + l.simplified() + QStringLiteral("»"), *p, 2, *r, medida,
                     100);
            resto += *n / 1000 * *r;
            longitud += *n / 1000 * medida;
            ++filas;
        }
    }
}

} // namespace cuadretest
