/*
 * Keeps what has been picked from a journal to pass on to the next: a list of headers and, for
 * dd_Presupuestos and dd_Pedidos, a list of lines with quantities, both sorted by key and without
 * repeats. SetDiario comes first, since it picks the tables and empties the selection. CabeceraAdd
 * takes a whole document at once, while LineaSetCantidad changes one line and then works out its
 * header's state again from the table. QuitaTomado rereads the tables and takes off what has been
 * served or invoiced since it was picked.
 */
#include "documents/Datos_DiarioSeleccion.h"

#include "foundation/general/General_Numbers.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "store/Global_Carpetas.h"

#include <algorithm>

namespace talvex {

using namespace Datos;

namespace {

const QString kNum = QStringLiteral("NUM");

// The lines of a document on the line twin, in key order, until Cada
// answers False.
template <class F>
void recorreLineas(db::TApolloTable* Lineas, const QString& Clave, F Cada)
{
    // With no table or no lines Cada is not called at all, so the caller's flags keep their
    // starting values.
    if (!Lineas || !GeneralApollo::Apollo_Busca(Lineas, kNum, Clave))
        return;
    // Cada must leave the table where it stands, as Next goes on from there.
    for (; !GeneralApollo::Apollo_ClaveEofODistinta(Lineas, Clave); Lineas->Next())
        if (!Cada())
            return;
}

double campo(db::TApolloTable* t, const char* nombre)
{
    return GeneralTable::TablaCampo_GetAsFloat(t, QLatin1String(nombre) + QLatin1Char('?'), 0);
}

int entero(db::TApolloTable* t, const char* nombre)
{
    return GeneralTable::TablaCampo_GetAsInteger(t, QLatin1String(nombre) + QLatin1Char('?'), 0);
}

// Ordinal order of (number, version[, line]).
int comparaClave(const QString& N1, int V1, const QString& N2, int V2)
{
    // By character, not by value: number "10" comes before "9".
    const int c = QString::compare(N1, N2, Qt::CaseSensitive);
    if (c != 0)
        return c;
    return V1 < V2 ? -1 : (V1 > V2 ? 1 : 0);
}

} // namespace

// Never negative: an over-served line has nothing pending, and a negative served quantity counts
// as none. Pendiente(10, 4) is 6, Pendiente(10, 12) is 0 and Pendiente(10, -2) is 10.
double TDatos_DiarioSeleccion::Pendiente(double Cantidad, double CantidadSe)
{
    return std::max(General::Float_Round(Cantidad - std::max(CantidadSe, 0.0), kDecimalesCantidad), 0.0);
}

int TDatos_DiarioSeleccion::ComparaCantidades(double A, double B)
{
    const double a = General::Float_Round(A, kDecimalesCantidad), b = General::Float_Round(B, kDecimalesCantidad);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void TDatos_DiarioSeleccion::Clear()
{
    FCabeceras.clear();
    FLineas.clear();
}

void TDatos_DiarioSeleccion::SetDiario(TDatosDiario Value)
{
    // Setting the same journal again keeps the selection; only a change empties it.
    if (Value == FDiario)
        return;
    FDiario = Value;
    FTablaCab = Global::Diario_TablaCabecera(Value);
    FTablaCabAux = Global::Diario_TablaCabeceraAux(Value);
    FTablaLin = Global::Diario_TablaLineas(Value);
    FTablaLinAux = Global::Diario_TablaLineasAux(Value);
    const bool siguiente = Value == dd_Presupuestos || Value == dd_Pedidos || Value == dd_Albaranes;
    // Relies on the enum listing the journals in the order documents pass through them. Where no
    // journal follows, siguiente keeps s from being used.
    const TDatosDiario s = TDatosDiario(int(Value) + 1);
    FTablaCabSiguiente = siguiente ? Global::Diario_TablaCabecera(s) : nullptr;
    FTablaCabSiguienteAux = siguiente ? Global::Diario_TablaCabeceraAux(s) : nullptr;
    FTablaLinSiguiente = siguiente ? Global::Diario_TablaLineas(s) : nullptr;
    FTablaLinSiguienteAux = siguiente ? Global::Diario_TablaLineasAux(s) : nullptr;
    Clear();
}

// Tells whether lines are picked one by one with a quantity; in the other journals a document goes
// as a whole and FLineas stays empty.
bool TDatos_DiarioSeleccion::conLineas() const
{
    return FDiario == dd_Presupuestos || FDiario == dd_Pedidos;
}

// Only dd_Presupuestos tells versions apart. Elsewhere the version becomes 0, so whatever a caller
// gives finds the same entry. The private methods that search or change the lists expect it
// already converted.
int TDatos_DiarioSeleccion::version(int Version) const
{
    return FDiario == dd_Presupuestos ? Version : 0;
}

QString TDatos_DiarioSeleccion::CabecerasClave(int Ind) const
{
    if (Ind < 0 || Ind >= CabecerasCount())
        return QString();
    const TDatos_DiarioSeleccion_EtoCabecera& e = FCabeceras[size_t(Ind)];
    return Global::Diario_ClaveCabecera(e.Numero, e.Version, FDiario);
}

int TDatos_DiarioSeleccion::CabecerasElegidas() const
{
    int n = 0;
    // A header can be listed with nothing chosen, as CabeceraAdd leaves it when no line is
    // pending; those are not counted.
    for (const TDatos_DiarioSeleccion_EtoCabecera& c : FCabeceras)
        if (c.EstadoLineas != sdelNinguna)
            ++n;
    return n;
}

TDatos_DiarioSeleccion_EstadoLineas TDatos_DiarioSeleccion::CabeceraGetEstado(const QString& Numero,
                                                                              int Version) const
{
    const int i = cabeceraIndice(Numero, version(Version));
    return i < 0 ? sdelNinguna : FCabeceras[size_t(i)].EstadoLineas;
}

// Starts the document afresh: what was chosen from it goes, then each line enters with its pending
// quantity or, with Integra, its full one. For a line of 10 with 4 served that is 6 or 10. The
// header is listed even when no line gives anything, with sdelNinguna.
void TDatos_DiarioSeleccion::CabeceraAdd(const QString& Numero, int Version, bool Integra)
{
    const int v = version(Version);
    CabeceraSup(Numero, v);
    TDatos_DiarioSeleccion_EstadoLineas estado = sdelNinguna;
    if (FTablaLinAux) {
        FTablaLinAux->Refresh();
        bool hay = false;
        recorreLineas(FTablaLinAux, Global::Diario_ClaveCabecera(Numero, v, FDiario), [&] {
            hay = true;
            // One line is proof enough that the document is not empty, so the walk stops here.
            if (!conLineas())
                return false;
            const double total = campo(FTablaLinAux, "CANTIDAD");
            const double servida = campo(FTablaLinAux, "CANTIDADSE");
            const double c = Integra ? total : Pendiente(total, servida);
            if (c > 0) {
                lineaInserta(Numero, v, entero(FTablaLinAux, "LINEA"), c, servida, total);
                // Each line enters with all it has to give, so one is enough for sdelTodas; lines
                // with nothing left do not count as missing.
                estado = sdelTodas;
            }
            return true;
        });
        if (hay && !conLineas())
            estado = sdelTodas;
    }
    cabeceraInserta(Numero, v, estado);
    // Remembers whether it was already invoiced when chosen, so that QuitaTomado takes off only
    // what is invoiced later.
    if (FDiario == dd_Albaranes && estado != sdelNinguna)
        FCabeceras[size_t(cabeceraIndice(Numero, v))].Facturado = facturado(Numero);
}

bool TDatos_DiarioSeleccion::facturado(const QString& Numero) const
{
    db::TApolloTable* facturas = FTablaLinSiguienteAux;
    if (FDiario != dd_Albaranes || !facturas)
        return false;
    facturas->Refresh();
    return GeneralApollo::Apollo_Busca(facturas, QStringLiteral("DE"), Global::Diario_ClaveNumero(Numero));
}

std::vector<TDatos_DiarioSeleccion_Quitado> TDatos_DiarioSeleccion::QuitaTomado()
{
    std::vector<TDatos_DiarioSeleccion_Quitado> quitado;
    if (FDiario == dd_Albaranes) {
        // A copy, since CabeceraSup erases from FCabeceras while the loop runs.
        const std::vector<TDatos_DiarioSeleccion_EtoCabecera> cabeceras = FCabeceras;
        for (const TDatos_DiarioSeleccion_EtoCabecera& c : cabeceras)
            if (c.EstadoLineas != sdelNinguna && !c.Facturado && facturado(c.Numero)) {
                CabeceraSup(c.Numero, c.Version);
                quitado.push_back({c.Numero, c.Version, 0, 0});
            }
        return quitado;
    }
    if (!conLineas() || !FTablaLinAux)
        return quitado;
    FTablaLinAux->Refresh();
    // Copied because LineaSetCantidad can erase a line during the loop.
    const std::vector<TDatos_DiarioSeleccion_EtoLinea> lineas = FLineas;
    for (const TDatos_DiarioSeleccion_EtoLinea& e : lineas) {
        // A line gone is no longer passed on (the conversion walks the
        // source's lines).
        if (!GeneralApollo::Apollo_Busca(FTablaLinAux, kNum,
                                         Global::Diario_ClaveLinea(e.Numero, e.Version, e.Linea, FDiario)))
            continue;
        const double total = campo(FTablaLinAux, "CANTIDAD");
        const double servida = campo(FTablaLinAux, "CANTIDADSE");
        // What the user chose beyond what was pending when he chose it
        // stays chosen; what was pending then and no longer is (served by
        // another workstation, or units another's editor held and left
        // without saving) is taken off.
        const double encima = std::max(General::Float_Round(e.Cantidad - Pendiente(e.Total, e.Servida), kDecimalesCantidad), 0.0);
        const double cabe = General::Float_Round(Pendiente(total, servida) + encima, kDecimalesCantidad);
        const int i = lineaIndice(e.Numero, e.Version, e.Linea);
        if (i >= 0) {
            // The new figures become the base for the next call: with 5 chosen and 3 pending there
            // are still 2 beyond, so running it again takes nothing more off.
            FLineas[size_t(i)].Servida = servida;
            FLineas[size_t(i)].Total = total;
        }
        // A choice that fits stays as it is; it is not raised when more has become pending.
        if (ComparaCantidades(e.Cantidad, cabe) <= 0)
            continue;
        quitado.push_back({e.Numero, e.Version, e.Linea, General::Float_Round(e.Cantidad - cabe, kDecimalesCantidad)});
        // When nothing fits this drops the line, and the header too if it was the last one chosen.
        LineaSetCantidad(e.Numero, e.Version, e.Linea, cabe);
    }
    return quitado;
}

void TDatos_DiarioSeleccion::CabeceraSup(const QString& Numero, int Version)
{
    const int v = version(Version);
    cabeceraQuita(Numero, v);
    if (conLineas())
        lineasQuita(Numero, v);
}

double TDatos_DiarioSeleccion::LineaGetCantidad(const QString& Numero, int Version, int Linea) const
{
    if (!conLineas())
        return 0;
    const int i = lineaIndice(Numero, version(Version), Linea);
    return i < 0 ? 0 : FLineas[size_t(i)].Cantidad;
}

void TDatos_DiarioSeleccion::LineaSetCantidad(const QString& Numero, int Version, int Linea, double Cantidad)
{
    if (!conLineas())
        return;
    const int v = version(Version);
    // Written this way round so that NaN is removed as well as zero and negative quantities.
    if (!(Cantidad > 0)) {
        lineaQuita(Numero, v, Linea);
    } else {
        const int i = lineaIndice(Numero, v, Linea);
        if (i >= 0) {
            // Only the quantity changes: QuitaTomado still needs the served and total figures
            // noted earlier to tell what was pending then.
            FLineas[size_t(i)].Cantidad = Cantidad;
        } else {
            // What the line had served when it is chosen.
            double servida = 0, total = 0;
            // If the line is not found both stay at 0, and the whole choice counts as beyond what
            // was pending.
            if (FTablaLinAux) {
                FTablaLinAux->Refresh();
                if (GeneralApollo::Apollo_Busca(FTablaLinAux, kNum, Global::Diario_ClaveLinea(Numero, v, Linea, FDiario))) {
                    servida = campo(FTablaLinAux, "CANTIDADSE");
                    total = campo(FTablaLinAux, "CANTIDAD");
                }
            }
            lineaInserta(Numero, v, Linea, Cantidad, servida, total);
        }
    }
    cabeceraRecalculaEstado(Numero, v);
}

int TDatos_DiarioSeleccion::cabeceraIndice(const QString& Numero, int Version) const
{
    for (size_t i = 0; i < FCabeceras.size(); ++i)
        if (FCabeceras[i].Numero == Numero && FCabeceras[i].Version == Version)
            return int(i);
    return -1;
}

void TDatos_DiarioSeleccion::cabeceraInserta(const QString& Numero, int Version,
                                             TDatos_DiarioSeleccion_EstadoLineas Estado)
{
    // Removing first keeps one entry per key; inserting before the first greater key keeps the
    // list sorted.
    cabeceraQuita(Numero, Version);
    auto donde = std::find_if(FCabeceras.begin(), FCabeceras.end(), [&](const TDatos_DiarioSeleccion_EtoCabecera& e) {
        return comparaClave(e.Numero, e.Version, Numero, Version) > 0;
    });
    FCabeceras.insert(donde, {Numero, Version, Estado});
}

void TDatos_DiarioSeleccion::cabeceraQuita(const QString& Numero, int Version)
{
    const int i = cabeceraIndice(Numero, Version);
    if (i >= 0)
        FCabeceras.erase(FCabeceras.begin() + i);
}

bool TDatos_DiarioSeleccion::cabeceraTieneLineas(const QString& Numero, int Version) const
{
    return std::any_of(FLineas.begin(), FLineas.end(), [&](const TDatos_DiarioSeleccion_EtoLinea& e) {
        return e.Numero == Numero && e.Version == Version;
    });
}

// Gives sdelTodas when the choice covers what each line has pending and sdelAlgunas when one falls
// short. With 6 pending, choosing 4 gives sdelAlgunas, and 6 or 8 gives sdelTodas. A header with
// no chosen lines is removed.
void TDatos_DiarioSeleccion::cabeceraRecalculaEstado(const QString& Numero, int Version)
{
    if (!cabeceraTieneLineas(Numero, Version)) {
        cabeceraQuita(Numero, Version);
        return;
    }
    bool alguna = false;
    bool falta = false;
    if (FTablaLinAux) {
        FTablaLinAux->Refresh();
        recorreLineas(FTablaLinAux, Global::Diario_ClaveCabecera(Numero, Version, FDiario), [&] {
            const double p = Pendiente(campo(FTablaLinAux, "CANTIDAD"), campo(FTablaLinAux, "CANTIDADSE"));
            const int i = lineaIndice(Numero, Version, entero(FTablaLinAux, "LINEA"));
            const double s = i < 0 ? 0 : FLineas[size_t(i)].Cantidad;
            if (i >= 0)
                alguna = true;
            // A fully served line that is not chosen compares 0 with 0, so it does not count as
            // missing.
            if (ComparaCantidades(p, s) > 0)
                falta = true;
            return true;
        });
    }
    if (!alguna) {
        cabeceraQuita(Numero, Version);
        return;
    }
    const TDatos_DiarioSeleccion_EstadoLineas estado = falta ? sdelAlgunas : sdelTodas;
    const int i = cabeceraIndice(Numero, Version);
    if (i >= 0)
        FCabeceras[size_t(i)].EstadoLineas = estado;
    else
        cabeceraInserta(Numero, Version, estado);
}

int TDatos_DiarioSeleccion::lineaIndice(const QString& Numero, int Version, int Linea) const
{
    for (size_t i = 0; i < FLineas.size(); ++i)
        if (FLineas[i].Numero == Numero && FLineas[i].Version == Version && FLineas[i].Linea == Linea)
            return int(i);
    return -1;
}

int TDatos_DiarioSeleccion::lineaInserta(const QString& Numero, int Version, int Linea, double Cantidad,
                                         double Servida, double Total)
{
    // The old entry goes before the position is looked for, since erasing it later would shift
    // that position. A quantity that is not positive therefore leaves the line removed and returns
    // -1.
    lineaQuita(Numero, Version, Linea);
    if (!(Cantidad > 0))
        return -1;
    auto donde = std::find_if(FLineas.begin(), FLineas.end(), [&](const TDatos_DiarioSeleccion_EtoLinea& e) {
        const int c = comparaClave(e.Numero, e.Version, Numero, Version);
        return c > 0 || (c == 0 && e.Linea > Linea);
    });
    // Taken before inserting, which may move the vector's storage and leave donde invalid.
    const auto pos = donde - FLineas.begin();
    FLineas.insert(donde, {Numero, Version, Linea, Cantidad, Servida, Total});
    return int(pos);
}

void TDatos_DiarioSeleccion::lineaQuita(const QString& Numero, int Version, int Linea)
{
    const int i = lineaIndice(Numero, Version, Linea);
    if (i >= 0)
        FLineas.erase(FLineas.begin() + i);
}

void TDatos_DiarioSeleccion::lineasQuita(const QString& Numero, int Version)
{
    // Does not touch the header or its state; CabeceraSup has already removed the header by then.
    std::erase_if(FLineas, [&](const TDatos_DiarioSeleccion_EtoLinea& e) {
        return e.Numero == Numero && e.Version == Version;
    });
}

} // namespace talvex
