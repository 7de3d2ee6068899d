#pragma once
// TDatos_DiarioSeleccion: what the user chose to pass on to the next journal:
// headers of one journal and, for quotes and orders, a quantity per line.
// Per header it tells whether none, some or all of its pending lines are
// chosen. The lines are read through the journal's line twin (index NUM).
//
// Invariants: a (number, version) once among the headers and a (number,
// version, line) once among the lines; versions are 0 outside quotes; no
// lines for delivery notes (chosen whole); every chosen quantity above 0.
#include "foundation/enums/Enums_Documents.h"

#include <QString>

#include <vector>

namespace db {
class TApolloTable;
}
namespace GeneralApollo {
class TApolloTable2;
}

namespace talvex {

enum TDatos_DiarioSeleccion_EstadoLineas : int { sdelNinguna = 0, sdelAlgunas = 1, sdelTodas = 2 };

struct TDatos_DiarioSeleccion_EtoCabecera {
    QString Numero;
    int Version = 0;
    TDatos_DiarioSeleccion_EstadoLineas EstadoLineas = sdelNinguna;
    // A delivery note: an invoice named it when it was chosen.
    bool Facturado = false;
};

struct TDatos_DiarioSeleccion_EtoLinea {
    QString Numero;
    int Version = 0;
    int Linea = 0;
    double Cantidad = 0;
    // The line's served quantity when it was chosen.
    double Servida = 0;
    // The line's own quantity when it was chosen (another workstation's
    // editor may hold changes it leaves without saving).
    double Total = 0;
};

// What QuitaTomado took off the choice: a line's quantity (Linea 0: a
// delivery note, whole).
struct TDatos_DiarioSeleccion_Quitado {
    QString Numero;
    int Version = 0;
    int Linea = 0;
    double Cantidad = 0;
};

class TDatos_DiarioSeleccion {
public:
    TDatos_DiarioSeleccion() = default;
    explicit TDatos_DiarioSeleccion(Datos::TDatosDiario Diario) { SetDiario(Diario); }

    void Clear();

    Datos::TDatosDiario Diario() const { return FDiario; }
    // Another journal takes its tables (and the next journal's, none after
    // delivery notes) and empties both lists.
    void SetDiario(Datos::TDatosDiario Value);

    GeneralApollo::TApolloTable2* TablaCab() const { return FTablaCab; }
    db::TApolloTable* TablaCabAux() const { return FTablaCabAux; }
    GeneralApollo::TApolloTable2* TablaLin() const { return FTablaLin; }
    db::TApolloTable* TablaLinAux() const { return FTablaLinAux; }
    GeneralApollo::TApolloTable2* TablaCabSiguiente() const { return FTablaCabSiguiente; }
    db::TApolloTable* TablaCabSiguienteAux() const { return FTablaCabSiguienteAux; }
    GeneralApollo::TApolloTable2* TablaLinSiguiente() const { return FTablaLinSiguiente; }
    db::TApolloTable* TablaLinSiguienteAux() const { return FTablaLinSiguienteAux; }

    int CabecerasCount() const { return int(FCabeceras.size()); }
    // The headers with something chosen (not sdelNinguna): what a
    // conversion would take.
    int CabecerasElegidas() const;
    // The header key of the Ind-th chosen header; empty outside the list.
    QString CabecerasClave(int Ind) const;
    const std::vector<TDatos_DiarioSeleccion_EtoCabecera>& Cabeceras() const { return FCabeceras; }
    const std::vector<TDatos_DiarioSeleccion_EtoLinea>& Lineas() const { return FLineas; }

    TDatos_DiarioSeleccion_EstadoLineas CabeceraGetEstado(const QString& Numero, int Version) const;
    // Chooses a document with its lines: their whole quantity (Integra) or
    // what is pending of each. A document with nothing to take is listed
    // with sdelNinguna.
    void CabeceraAdd(const QString& Numero, int Version, bool Integra);
    void CabeceraSup(const QString& Numero, int Version);
    double LineaGetCantidad(const QString& Numero, int Version, int Linea) const;
    // Quotes and orders: 0 or less removes the line; the header's state
    // follows (a header left with no chosen line goes).
    void LineaSetCantidad(const QString& Numero, int Version, int Linea, double Cantidad);

    // The choice judged again against the tables as they are now (with the
    // sources held): what was passed on since it was chosen is taken off.
    // A line keeps at most what is pending now plus what the user chose
    // above what was pending then; a delivery note an invoice names now,
    // and did not then, goes. What was taken off, in the choice's order.
    std::vector<TDatos_DiarioSeleccion_Quitado> QuitaTomado();

    // Decimals of a line's CANTIDAD and CANTIDADSE as the line tables store
    // them: quantities are compared and formed at these.
    static constexpr int kDecimalesCantidad = 2;

    // What is pending of a line: CANTIDAD - CANTIDADSE (a negative served
    // quantity taken as 0), never below 0, at the stored decimals.
    static double Pendiente(double Cantidad, double CantidadSe);
    // -1, 0 or 1: two quantities compared at the stored decimals.
    static int ComparaCantidades(double A, double B);

private:
    bool conLineas() const;
    int version(int Version) const;
    int cabeceraIndice(const QString& Numero, int Version) const;
    void cabeceraInserta(const QString& Numero, int Version, TDatos_DiarioSeleccion_EstadoLineas Estado);
    void cabeceraQuita(const QString& Numero, int Version);
    void cabeceraRecalculaEstado(const QString& Numero, int Version);
    bool cabeceraTieneLineas(const QString& Numero, int Version) const;
    int lineaIndice(const QString& Numero, int Version, int Linea) const;
    int lineaInserta(const QString& Numero, int Version, int Linea, double Cantidad, double Servida, double Total);
    bool facturado(const QString& Numero) const;
    void lineaQuita(const QString& Numero, int Version, int Linea);
    void lineasQuita(const QString& Numero, int Version);

    Datos::TDatosDiario FDiario = Datos::dd_Unknow;
    GeneralApollo::TApolloTable2* FTablaCab = nullptr;
    db::TApolloTable* FTablaCabAux = nullptr;
    GeneralApollo::TApolloTable2* FTablaLin = nullptr;
    db::TApolloTable* FTablaLinAux = nullptr;
    GeneralApollo::TApolloTable2* FTablaCabSiguiente = nullptr;
    db::TApolloTable* FTablaCabSiguienteAux = nullptr;
    GeneralApollo::TApolloTable2* FTablaLinSiguiente = nullptr;
    db::TApolloTable* FTablaLinSiguienteAux = nullptr;
    std::vector<TDatos_DiarioSeleccion_EtoCabecera> FCabeceras;
    std::vector<TDatos_DiarioSeleccion_EtoLinea> FLineas;
};

} // namespace talvex
