#pragma once
// The parameter record of a listing: what its options window edits (the
// report destination, the sort order, the listing's options and its
// filters).  A record declares its fields after FR and Orden once, in
// Campos; the frame walks that list to create, free, reset and copy the
// filters and to bind each field to its control ("Ed" + the field's name
// unless the record names another).
//
// Each listing keeps a saved record for the run (TGuardado): the options
// window opens with the values last confirmed, and the first opening of a
// run with the defaults.
#include "report_ui/GlobalFastReport.h"
#include "store/Filtros_Classes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace talvex::Listados {

// A field of a record as the frame sees it: a pointer to the record's own
// member.  Integers and bytes are combo item indexes; Booleans check boxes;
// the four typed filters edits (owned by the record through unique_ptr).
using TValor = std::variant<std::int32_t*, bool*, std::uint8_t*, std::unique_ptr<TFiltros_String>*,
                            std::unique_ptr<TFiltros_Double>*, std::unique_ptr<TFiltros_Date>*,
                            std::unique_ptr<TFiltros_StringFormateado>*>;

struct TCampo {
    QString Nombre;          // the field's name (FilSerie)
    QString Control;         // its control's objectName (EdFilSerie)
    TValor Valor;
    int PadLen = 0;          // string filters: the width of the code
    QString Formato;         // formatted filters: "C010.N002"
    int Oculto = 0;          // an integer read from a hidden combo
    int Desplazamiento = 0;  // a combo's value less its item index (a kind from 1)
};

// The list a record's Campos fills, in the record's order.
class TCampos {
public:
    // A combo's item index; Oculto is what a hidden combo gives (-1 for the
    // order and the list kind, 0 for a filter chosen from a list).
    TCampos& Entero(const char* Nombre, std::int32_t& Valor, int Oculto = -1);
    TCampos& Booleano(const char* Nombre, bool& Valor);
    // An enumeration filter: 0 all, else the value required.  A byte whose
    // values start above the combo's items gives the difference: the value
    // is the item index plus Desplazamiento.
    TCampos& Byte(const char* Nombre, std::uint8_t& Valor, int Desplazamiento = 0);
    TCampos& Filtro(const char* Nombre, std::unique_ptr<TFiltros_String>& Filtro, int PadLen);
    TCampos& Filtro(const char* Nombre, std::unique_ptr<TFiltros_Double>& Filtro);
    TCampos& Filtro(const char* Nombre, std::unique_ptr<TFiltros_Date>& Filtro);
    TCampos& Filtro(const char* Nombre, std::unique_ptr<TFiltros_StringFormateado>& Filtro, const QString& Formato);
    // The last field's control when it is not "Ed" + its name.
    TCampos& Control(const char* Nombre);
    // The controls of the fields added so far and of those to come are
    // named Prefijo + the field's name ("Edt": EdtOrden, EdtFilPerfil).
    TCampos& Prefijo(const char* Prefijo);

    const std::vector<TCampo>& Lista() const { return FLista; }

private:
    TCampos& add(const char* Nombre, TValor Valor);
    std::vector<TCampo> FLista;
    QString FPrefijo = QStringLiteral("Ed");
};

class TListado_Parametros {
public:
    TListado_Parametros() = default;
    virtual ~TListado_Parametros();
    TListado_Parametros(const TListado_Parametros&) = delete;
    TListado_Parametros& operator=(const TListado_Parametros&) = delete;

    GlobalFastReport::TFR_Parametros FR;
    std::int32_t Orden = 0;

    // The listing's options and filters after Orden, in the record's order.
    virtual void Campos(TCampos& C) = 0;
    // The defaults that are not 0, empty or false, set after the others
    // (Parametros_Init).
    virtual void Defectos() {}
    // Orden, then the fields of Campos.
    std::vector<TCampo> Todos();
};

// Creates the record's filters (with their pad lengths and formats).
void Parametros_Crea(TListado_Parametros& P);
// Frees them (the fields become null).
void Parametros_Libera(TListado_Parametros& P);
// The defaults: FR's, Orden 0, every integer, Boolean and byte 0 or false,
// every filter empty; then the record's own (Defectos).
void Parametros_Init(TListado_Parametros& P);
// FR, the integers, Booleans and bytes by value, each filter by its text.
// Both records are of one listing (the same fields); each keeps its own
// filter objects.
void Parametros_Copia(TListado_Parametros& Target, const TListado_Parametros& Source);

// The text of a filter field ("" for other fields and for a filter not
// created).
QString Campo_Texto(const TCampo& Campo);

// A listing's saved record for the run and its first-show flag.  Created
// with its filters; every saved record of the program is reset to the
// defaults by the first opening after NuevaEjecucion.
class TGuardado {
public:
    explicit TGuardado(std::unique_ptr<TListado_Parametros> Parametros);
    ~TGuardado();
    TGuardado(const TGuardado&) = delete;
    TGuardado& operator=(const TGuardado&) = delete;

    TListado_Parametros& Parametros() { return *FParametros; }
    bool PrimeraVez() const { return FPrimeraVez; }
    // The options window's first step: on the first showing of the run the
    // record is reset to the defaults.
    void AlMostrar();

private:
    friend void NuevaEjecucion();
    std::unique_ptr<TListado_Parametros> FParametros;
    bool FPrimeraVez = true;
};

// A new run begins: every listing's next opening shows its defaults.
void NuevaEjecucion();

// The saved record of listing R (index i of N: the journal listing keeps one
// per journal), created on first use and kept until the program ends.  A
// record type serving several listings is made with the index.
template <class R, int N = 1>
TGuardado& Guardado(int i = 0)
{
    static const auto guardados = [] {
        std::vector<std::unique_ptr<TGuardado>> g;
        for (int k = 0; k < N; ++k) {
            if constexpr (std::is_constructible_v<R, int>)
                g.push_back(std::make_unique<TGuardado>(std::make_unique<R>(k)));
            else
                g.push_back(std::make_unique<TGuardado>(std::make_unique<R>()));
        }
        return g;
    }();
    return *guardados.at(size_t(i));
}

} // namespace talvex::Listados
