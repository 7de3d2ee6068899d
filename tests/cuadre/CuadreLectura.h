#pragma once
// Reading printed figures back: Spanish numbers ("1.234,56", "-0,01",
// "12,35%") as whole thousandths, so that sums and products are exact; the
// lines of a PDF's words and the grids under their titles; and the amount
// row every printout closes with (the sum of the lines, the discount, the
// base, VAT, withholding and total, labels above values).
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cuadretest {

// A printed figure in thousandths (a percentage too: 12,35 % is 12350).
using Milesimas = long long;

// "1.234,567", "-0,01", "82,64 €", "12,35%": the figure in thousandths, none
// when the text is no number. At most three decimals.
inline std::optional<Milesimas> Cifra(QString t)
{
    t = t.trimmed();
    t.remove(u'€');
    t.remove(u'%');
    t = t.trimmed();
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d{1,3}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString entero = m.captured(2);
    entero.remove(u'.');
    const QString dec = m.captured(3).leftJustified(3, u'0');
    const Milesimas v = entero.toLongLong() * 1000 + dec.toLongLong();
    return m.captured(1).isEmpty() ? v : -v;
}

// The decimals a figure was printed with ("1.234,5" 1, "12" 0).
inline int Decimales(const QString& t)
{
    const int coma = int(t.lastIndexOf(u','));
    if (coma < 0)
        return 0;
    int n = 0;
    for (int i = coma + 1; i < t.size() && t[i].isDigit(); ++i)
        ++n;
    return n;
}

// Every figure of a text in order ("1 169,630 169,630" gives three).
inline std::vector<Milesimas> Cifras(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("(?<![\\w,.])-?\\d{1,3}(?:\\.\\d{3})*(?:,\\d{1,3})?(?![\\w,.])"));
    std::vector<Milesimas> r;
    for (auto it = re.globalMatch(t); it.hasNext();)
        if (const auto c = Cifra(it.next().captured(0)))
            r.push_back(*c);
    return r;
}

// A figure in thousandths as printed with Decimales decimals ("1.234,56").
inline QString Texto(Milesimas v, int Decimales = 2);

// A figure in thousandths to Decimales decimals, halves away from zero (the
// one rounding of a figure shown).
inline Milesimas Redondea(Milesimas v, int Decimales)
{
    long long escala = 1;
    for (int i = Decimales; i < 3; ++i)
        escala *= 10;
    const long long a = v < 0 ? -v : v;
    const long long r = (a + escala / 2) / escala * escala;
    return v < 0 ? -r : r;
}

// A product of two figures in thousandths, in thousandths rounded halves
// away from zero.
inline Milesimas Producto(Milesimas a, Milesimas b)
{
    const __int128 p = (__int128)a * b;
    const __int128 m = p < 0 ? -p : p;
    const long long r = (long long)((m + 500) / 1000);
    return p < 0 ? -r : r;
}

inline QString Texto(Milesimas v, int Decimales)
{
    v = Redondea(v, Decimales);
    const bool negativo = v < 0;
    if (negativo)
        v = -v;
    QString entero = QString::number(v / 1000);
    for (int i = int(entero.size()) - 3; i > 0; i -= 3)
        entero.insert(i, u'.');
    QString t = entero;
    if (Decimales > 0)
        t += u',' + QString::number(v % 1000).rightJustified(3, u'0').left(Decimales);
    return (negativo ? QStringLiteral("-") : QString()) + t;
}

} // namespace cuadretest

#include "TestPdf.h"

#include <algorithm>
#include <map>

namespace cuadretest {

// A printed line: its words left to right, on one page.
struct TRenglon {
    int Pagina = 0;
    double Y = 0;
    QList<talvex_test::PdfWord> Palabras;
    QString Texto() const
    {
        QStringList t;
        for (const auto& p : Palabras)
            t << p.text;
        return t.join(u' ');
    }
};

// The words of a PDF as its lines, in reading order: a word belongs to the
// line whose baseline is within two points of its own.
inline std::vector<TRenglon> Renglones(QList<talvex_test::PdfWord> Palabras)
{
    std::stable_sort(Palabras.begin(), Palabras.end(), [](const auto& a, const auto& b) {
        return a.page != b.page ? a.page < b.page : a.box.bottom() < b.box.bottom();
    });
    std::vector<TRenglon> r;
    for (const auto& p : Palabras) {
        if (r.empty() || r.back().Pagina != p.page || std::abs(r.back().Y - p.box.bottom()) > 2)
            r.push_back({p.page, p.box.bottom(), {}});
        r.back().Palabras << p;
    }
    for (TRenglon& x : r)
        std::stable_sort(x.Palabras.begin(), x.Palabras.end(),
                         [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
    return r;
}

// A grid as printed: the titles of its columns (the words of its title
// line) and its rows, each a label (the words left of the first column)
// and its figures by the column whose right edge is nearest to theirs
// (figures are right-aligned under their titles; a blank cell is a 0).
struct TRejilla {
    struct TFila {
        QString Etiqueta;
        std::map<QString, Milesimas> Valores;
        std::map<QString, QString> Textos;
        Milesimas V(const QString& Columna) const
        {
            const auto it = Valores.find(Columna);
            return it == Valores.end() ? 0 : it->second;
        }
    };
    QStringList Columnas;
    std::vector<TFila> Filas;
};

// The grids whose title line holds every one of Titulos, each to its row
// labelled Fin (included).
inline std::vector<TRejilla> Rejillas(const std::vector<TRenglon>& Renglones, const QStringList& Titulos,
                                      const QString& Fin)
{
    std::vector<TRejilla> r;
    for (std::size_t i = 0; i < Renglones.size(); ++i) {
        const TRenglon& t = Renglones[i];
        QStringList palabras;
        for (const auto& p : t.Palabras)
            palabras << p.text;
        if (!std::all_of(Titulos.begin(), Titulos.end(), [&](const QString& x) { return palabras.contains(x); }))
            continue;
        TRejilla g;
        std::vector<double> bordes;
        for (const auto& p : t.Palabras) {
            g.Columnas << p.text;
            bordes.push_back(p.box.right());
        }
        const double inicio = t.Palabras.front().box.left() - 4;
        for (std::size_t j = i + 1; j < Renglones.size(); ++j) {
            const TRenglon& f = Renglones[j];
            TRejilla::TFila fila;
            QStringList etiqueta;
            for (const auto& p : f.Palabras) {
                const auto c = Cifra(p.text);
                if (p.box.right() < inicio || (!c && p.text != QLatin1String("*Desconocido*") &&
                                                p.text != QLatin1String("*Des*"))) {
                    if (p.box.right() < inicio)
                        etiqueta << p.text;
                    continue;
                }
                std::size_t mejor = 0;
                for (std::size_t k = 1; k < bordes.size(); ++k)
                    if (std::abs(bordes[k] - p.box.right()) < std::abs(bordes[mejor] - p.box.right()))
                        mejor = k;
                fila.Textos[g.Columnas[int(mejor)]] = p.text;
                if (c)
                    fila.Valores[g.Columnas[int(mejor)]] = *c;
            }
            fila.Etiqueta = etiqueta.join(u' ');
            if (fila.Etiqueta.isEmpty() && fila.Textos.empty())
                continue;
            g.Filas.push_back(fila);
            if (fila.Etiqueta == Fin)
                break;
        }
        r.push_back(g);
    }
    return r;
}

// The amount row every printout closes with: the labels ("Lineas",
// "- Dcto." with its percentage, "= Base imponible", "+ IVA" with its
// percentages, "+ Ret." with its, "= Total") over one figure each, the
// cells that are not shown left out.
struct TPie {
    bool Hay = false;
    QStringList Etiquetas;   // the cells shown, in order
    std::map<QString, Milesimas> Valores;
    QString PtjDto;
    QString Linea;   // both lines as printed, for the findings
    bool Tiene(const QString& e) const { return Valores.count(e) > 0; }
    Milesimas V(const QString& e) const { return Tiene(e) ? Valores.at(e) : 0; }
};

inline TPie LeePie(const QString& Texto)
{
    static const QStringList kEtiquetas = {QStringLiteral("Lineas"), QStringLiteral("- Dcto."),
                                           QStringLiteral("= Base imponible"), QStringLiteral("+ IVA"),
                                           QStringLiteral("+ Ret."), QStringLiteral("= Total"),
                                           QStringLiteral("=Total")};
    const QStringList lineas = Texto.split(u'\n');
    TPie p;
    for (int i = int(lineas.size()) - 1; i >= 0; --i) {
        const QString& l = lineas[i];
        if (!l.contains(QLatin1String("Lineas")) || !(l.contains(QLatin1String("= Total")) || l.contains(QLatin1String("=Total"))))
            continue;
        std::vector<std::pair<int, QString>> pos;
        for (const QString& e : kEtiquetas) {
            const int x = int(l.indexOf(e));
            if (x >= 0)
                pos.push_back({x, e == QLatin1String("=Total") ? QStringLiteral("= Total") : e});
        }
        std::sort(pos.begin(), pos.end());
        QString valores;
        for (int j = i + 1; j < lineas.size(); ++j)
            if (!lineas[j].trimmed().isEmpty()) {
                valores = lineas[j];
                break;
            }
        const std::vector<Milesimas> v = Cifras(valores);
        p.Hay = true;
        p.Linea = l.simplified() + QStringLiteral(" / ") + valores.simplified();
        for (std::size_t k = 0; k < pos.size(); ++k) {
            p.Etiquetas << pos[k].second;
            if (pos[k].second == QLatin1String("- Dcto.")) {
                const int desde = pos[k].first + 7;
                const int hasta = k + 1 < pos.size() ? pos[k + 1].first : int(l.size());
                p.PtjDto = l.mid(desde, hasta - desde).trimmed();
            }
        }
        // One figure a cell, left to right; a figure of 0 is printed blank
        // but for the base and the total, so a cell without its figure is
        // the VAT's, else the lines'.
        QStringList conCifra = p.Etiquetas;
        for (const char* blanco : {"+ IVA", "Lineas"})
            if (conCifra.size() > int(v.size()) && conCifra.contains(QLatin1String(blanco))) {
                conCifra.removeOne(QLatin1String(blanco));
                p.Valores[QLatin1String(blanco)] = 0;
            }
        if (conCifra.size() != int(v.size())) {
            p.Hay = false;
            break;
        }
        for (int k = 0; k < conCifra.size(); ++k)
            p.Valores[conCifra[k]] = v[std::size_t(k)];
        break;
    }
    return p;
}

} // namespace cuadretest
