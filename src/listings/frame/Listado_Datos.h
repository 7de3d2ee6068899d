#pragma once
// What the builders of the listings share: the progress window, the pass
// over a table's read-only twin narrowed by a code filter, the title text
// (company, order, one line per filter), the report variables, the click
// handler and the marks printed in place of the symbol font's.
#include "foundation/enums/Enums_Documents.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace db {
class TApolloTable;
class TClientDataSet;
} // namespace db

namespace report {
class TReport;
}

namespace talvex {
class TDlgWorking;
}

namespace talvex::Listados {

// The words a filter's title line is made of: the "only" phrase, the
// joining word, the range phrase, the upper-bound and the lower-bound
// phrases.  For the series: "Solo serie", "a la", "De la serie", "Hasta la
// serie", "Desde la serie".
struct TPalabras {
    const char* Solo;
    const char* Union;
    const char* Rango;
    const char* Hasta;
    const char* Desde;
};

// The progress window of a builder, "Por favor espere, generando datos",
// without a bar; every thousand records read its second line shows how many
// and the window is repainted.
class TEspera {
public:
    TEspera();
    // The window with a text of its own.
    explicit TEspera(const QString& Texto);
    ~TEspera();
    TEspera(const TEspera&) = delete;
    TEspera& operator=(const TEspera&) = delete;
    // One record read.
    void Avanza();
    int Leidos() const { return FLeidos; }
    // Closes the window (also done when it is freed).
    void Cierra();

private:
    std::unique_ptr<TDlgWorking> FDlg;
    int FLeidos = 0;
};

// The bounds of the pass: the scope keys a filter adds (AddEnApolloScopes)
// when it holds one value or a range; both empty otherwise.
struct TPasada {
    QString Indice;
    QString Desde, Hasta;
};
template <class Filtro>
TPasada PasadaDe(const QString& Indice, const Filtro* F)
{
    TPasada p{Indice, {}, {}};
    if (F)
        F->AddEnApolloScopes(p.Desde, p.Hasta);
    return p;
}

// Reads Tabla (a read-only twin) in the pass's index from Desde (soft seek;
// from the first record when empty) until the end or a key beyond Hasta (to
// the end when empty), calling Registro on each record.  Gives the number
// of records read.
int Recorre(db::TApolloTable* Tabla, const TPasada& Pasada, TEspera* Espera, const std::function<void()>& Registro);

// The rows of a dataset in its order, each field by name (the builders
// keep them for their checks).
QList<QVariantMap> Filas(db::TClientDataSet& Datos);

// The first part of a title: the company name in capitals and CR LF; empty
// when the name is blank.
QString Titulo_Empresa();
// "Ordenado por " and the caption: in double quotes and with a point
// (Comillas), else as it is.
void Titulo_AddOrden(QString& Titulo, const QString& Caption, bool Comillas);
// The filter's line (nothing for an empty filter).
template <class Filtro>
void Titulo_AddFiltro(QString& Titulo, const Filtro* F, const TPalabras& P)
{
    if (F)
        F->AddEnTitulo(Titulo, QString::fromUtf8(P.Solo), QString::fromUtf8(P.Desde), QString::fromUtf8(P.Hasta),
                       QString::fromUtf8(P.Rango), QString::fromUtf8(P.Union));
}
// A further line of its own (CR LF first when the title is not empty).
void Titulo_AddLinea(QString& Titulo, const QString& Linea);

// Every variable of the report removed, then Filtros (the title: a typed
// value, printed as it is, never evaluated) and the 26 colour variables of
// the colour mode.
void PonVariables(report::TReport& Report, const QString& Titulo, Datos::TDatosImpreso_Color Color);
// A click on a view of the preview hands its click code to
// GlobalFastReport::FR_ClickObjeto.
void PonClic(report::TReport& Report);

// The font the marks print in, and the mark of a symbol-font character:
// U+00CB (not calculated) and U+00CF (fixed) become Unicode symbols, as
// does U+00A9 (the glass family's mark, a heart in the symbol font); any
// other text is given back as it is.
extern const char* const kFuenteMarcas;
QString Marca(const QString& Simbolo);
// The report function "Marca" (one argument): Marca of its text.
void PonFuncionMarca(report::TReport& Report);

} // namespace talvex::Listados
