#pragma once
// What every listing and printout must keep besides its sums, read back from
// its PDF's words: a text a record holds prints whole (its words in order,
// none run into the next), a count at the foot is the number of rows printed,
// and a listing ordered by name shows its names in the order a Spanish reader
// expects. Each check adds what it finds, in words, to a list.
#include "CuadreComprobaciones.h"

namespace cuadretest {

// The words of a PDF in reading order, with the lines they stand on; a word
// that touches or runs under another on its line is marked: a text cut by
// its column is drawn under the next column's (pdftotext reads the glyphs a
// view clips, and may join them to their neighbour's into one word).
struct TLectura {
    QString Texto;                    // pdftotext -layout
    std::vector<TRenglon> Lineas;     // the words by printed line
    std::vector<const talvex_test::PdfWord*> Palabras;   // every word, line by line
    std::vector<bool> Montadas;       // by Palabras: touching another
    std::vector<std::size_t> Renglon; // by Palabras: its line
    std::map<int, double> Derecha;    // by page: the right end of its rightmost word
    explicit TLectura(const QString& Pdf)
        : Texto(talvex_test::PdfText(Pdf)), Lineas(Renglones(talvex_test::PdfWords(Pdf)))
    {
        for (std::size_t r = 0; r < Lineas.size(); ++r) {
            const auto& ps = Lineas[r].Palabras;
            for (qsizetype i = 0; i < ps.size(); ++i) {
                bool montada = false;
                for (qsizetype j = 0; j < ps.size(); ++j)
                    if (j != i && ps[j].box.left() < ps[i].box.right() + 1 && ps[j].box.right() > ps[i].box.left() - 1)
                        montada = true;
                Palabras.push_back(&ps[i]);
                Montadas.push_back(montada);
                Renglon.push_back(r);
                double& d = Derecha[ps[i].page];
                d = std::max(d, ps[i].box.right());
            }
        }
    }
    TLectura(const TLectura&) = delete;
    // A word of the PDF is the word W of a text (a name may print with its
    // words capitalised): the same, or a word joined
    // to the next column's (no blank between them), or cut where it touches
    // another or the page's end.
    bool Es(std::size_t i, const QString& W) const { return Exacta(i, W) || Junta(i, W); }
    bool Exacta(std::size_t i, const QString& W) const
    {
        return Palabras[i]->text.compare(W, Qt::CaseInsensitive) == 0;
    }
    bool Junta(std::size_t i, const QString& W) const
    {
        const QString& t = Palabras[i]->text;
        if (t.size() > W.size() && (t.startsWith(W, Qt::CaseInsensitive) || t.endsWith(W, Qt::CaseInsensitive)))
            return true;
        return t.size() < W.size() && W.startsWith(t, Qt::CaseInsensitive) && AlFinal(i);
    }
    // Whether the word stands where its column is cut: touching another, or
    // at the right end of its page's text.
    bool AlFinal(std::size_t i) const
    {
        return Montadas[i] || Palabras[i]->box.right() >= Derecha.at(Palabras[i]->page) - 2;
    }
};

// A text of fixtures: Spanish words, accents and ñ among them, to exactly
// Largo characters; Semilla makes each one its own.
inline QString TextoLargo(int Largo, int Semilla)
{
    static const QStringList palabras = {
        QStringLiteral("Ñandú"),    QStringLiteral("Álvarez"), QStringLiteral("peña"),    QStringLiteral("García"),
        QStringLiteral("Muñoz"),    QStringLiteral("Ibáñez"),  QStringLiteral("cigüeña"), QStringLiteral("Óscar"),
        QStringLiteral("carpintería"), QStringLiteral("Úbeda"), QStringLiteral("ventana"), QStringLiteral("Écija")};
    QString t = QStringLiteral("T%1").arg(Semilla);
    for (int i = Semilla; t.size() < Largo; ++i)
        t += u' ' + palabras[i % palabras.size()];
    t = t.left(Largo);
    // No blank or cut word at the end: the last word ends in letters of its own.
    while (t.endsWith(u' '))
        t[t.size() - 1] = u'x';
    return t;
}

// Where a text split over pages runs on: the word W heading the text's part
// on the page after the one the run ends on, at the left edge of the run's
// lines (the page's header stands elsewhere; a column's title may stand
// above it at that edge); npos when that edge of the next page starts
// otherwise (words lost between the parts).
inline std::size_t SigueEnPagina(const TLectura& L, const std::vector<std::size_t>& Run, const QString& W)
{
    const int pagina = L.Palabras[Run.back()]->page;
    double izquierda = L.Palabras[Run.back()]->box.left();
    for (std::size_t r : Run)
        if (L.Palabras[r]->page == pagina)
            izquierda = std::min(izquierda, L.Palabras[r]->box.left());
    int enElBorde = 0;
    for (std::size_t k = Run.back() + 1; k < L.Palabras.size() && L.Palabras[k]->page <= pagina + 1; ++k) {
        if (L.Palabras[k]->page != pagina + 1 || std::abs(L.Palabras[k]->box.left() - izquierda) > 2)
            continue;
        if (L.Es(k, W))
            return k;
        if (++enElBorde == 3)
            break;
    }
    return std::size_t(-1);
}

// The words of Texto the PDF prints in order from its first (the indices
// into Palabras of the longest such run), each one within a few words and
// two lines of the one before on its page (a text wrapped in a cell beside
// others is read with their words between its lines), or at the head of
// the text's part on the next page.
inline std::vector<std::size_t> PalabrasEnOrden(const TLectura& L, const QStringList& Palabras, bool Exacta = true)
{
    std::vector<std::size_t> mejor;
    for (std::size_t i = 0; i < L.Palabras.size(); ++i) {
        if (Exacta ? !L.Exacta(i, Palabras.front()) : !L.Es(i, Palabras.front()))
            continue;
        std::vector<std::size_t> run{i};
        while (run.size() < std::size_t(Palabras.size())) {
            std::size_t k = run.back() + 1;
            const QString& w = Palabras[qsizetype(run.size())];
            const std::size_t linea = L.Renglon[run.back()];
            const int pagina = L.Palabras[run.back()]->page;
            const auto cerca = [&](std::size_t j) {
                return j < L.Palabras.size() && j < run.back() + 25 && L.Renglon[j] <= linea + 2 &&
                       L.Palabras[j]->page == pagina;
            };
            while (cerca(k) && !L.Es(k, w))
                ++k;
            if (!cerca(k))
                k = SigueEnPagina(L, run, w);
            if (k == std::size_t(-1))
                break;
            run.push_back(k);
        }
        if (run.size() > mejor.size())
            mejor = run;
        if (mejor.size() == std::size_t(Palabras.size()))
            break;
    }
    // A first word joined to another's only when no run starts with it whole.
    return mejor.empty() && Exacta ? PalabrasEnOrden(L, Palabras, false) : mejor;
}

// How a text printed: whole, cut to its column (its last words drawn under
// the next column's, joined to them or running off the page's text), or
// cut (its end missing where nothing stands in its way).
enum TEntero { teEntero, teAlAncho, teCortado, teNoSale };

struct TResultadoTexto {
    TEntero Como = teNoSale;
    QString Detalle;
};

inline TResultadoTexto TextoEntero(const TLectura& L, const QString& Texto)
{
    const QStringList palabras = Texto.simplified().split(u' ', Qt::SkipEmptyParts);
    TResultadoTexto r;
    if (palabras.isEmpty())
        return {teEntero, {}};
    const std::vector<std::size_t> run = PalabrasEnOrden(L, palabras);
    if (run.empty())
        return r;
    const std::size_t u = run.back();
    const QString linea = L.Lineas[L.Renglon[u]].Texto().left(160);
    for (std::size_t k = 0; k < run.size(); ++k)
        if (L.Montadas[run[k]] || !L.Exacta(run[k], palabras[qsizetype(k)])) {
            r.Como = teAlAncho;
            r.Detalle = QStringLiteral("«%1» sale como «%2» («%3»)").arg(palabras[qsizetype(k)], L.Palabras[run[k]]->text, linea);
            return r;
        }
    const int n = int(run.size());
    if (n == palabras.size())
        return {teEntero, {}};
    // The next word of the line, cut where the page's text ends.
    const bool alFinal = L.AlFinal(u) || (u + 1 < L.Palabras.size() && L.Renglon[u + 1] == L.Renglon[u] &&
                                          palabras[n].startsWith(L.Palabras[u + 1]->text, Qt::CaseInsensitive) &&
                                          L.AlFinal(u + 1));
    r.Como = alFinal ? teAlAncho : teCortado;
    r.Detalle = QStringLiteral("sale hasta la palabra %1 de %2, «%3», y falta «%4» («%5»)")
                    .arg(n)
                    .arg(palabras.size())
                    .arg(L.Palabras[u]->text, palabras.mid(n, 3).join(u' '), linea);
    return r;
}

// Names that must print in this order (each a whole line's text holds):
// the printed order of those found, against the order given.
inline void EnOrden(THallazgos& H, const TLectura& L, const QStringList& Nombres)
{
    QStringList vistos;
    for (const TRenglon& r : L.Lineas) {
        const QString t = u' ' + r.Texto() + u' ';
        for (const QString& n : Nombres)
            if (t.contains(u' ' + n + u' ') && !vistos.contains(n))
                vistos << n;
    }
    QStringList esperados;
    for (const QString& n : Nombres)
        if (vistos.contains(n))
            esperados << n;
    if (vistos.size() < 2)
        H.Pon(QStringLiteral("no salen los nombres que ordenar («%1»)").arg(Nombres.join(QStringLiteral("», «"))));
    else if (vistos != esperados)
        H.Pon(QStringLiteral("fuera de orden alfabético: «%1» y no «%2»")
                  .arg(vistos.join(QStringLiteral("», «")), esperados.join(QStringLiteral("», «"))));
}

// A count printed after Etiqueta at the foot against the rows counted.
inline void Cuenta(THallazgos& H, const TLectura& L, const QString& Etiqueta, int Filas)
{
    const auto t = Tras(L.Texto.simplified(), Etiqueta);
    if (!t)
        H.Pon(QStringLiteral("sin «%1» al pie").arg(Etiqueta));
    else if (*t != Milesimas(Filas) * 1000)
        H.Pon(QStringLiteral("«%1 %2» al pie, y salen %3 filas").arg(Etiqueta, Texto(*t, 0)).arg(Filas));
}

// Known findings: a finding that matches one of these is listed apart with
// the reason it is left, and does not fail the test.
struct TConocido {
    QRegularExpression Patron;
    QString Motivo;
};

inline QStringList Aparta(QStringList& Lista, const std::vector<TConocido>& Conocidos)
{
    QStringList apartados;
    for (qsizetype i = Lista.size() - 1; i >= 0; --i)
        for (const TConocido& c : Conocidos)
            if (c.Patron.match(Lista[i]).hasMatch()) {
                apartados.prepend(Lista[i] + QStringLiteral(" [conocido: ") + c.Motivo + u']');
                Lista.removeAt(i);
                break;
            }
    return apartados;
}

} // namespace cuadretest
