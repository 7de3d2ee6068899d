#include "listings/frame/Listado_Parametros.h"

#include "platform/base/Exceptions.h"

#include <algorithm>

namespace talvex::Listados {

namespace {

// Joins several lambdas into one visitor for std::visit. Where a lambda for an exact pointer type
// and one taking auto* both fit, the exact one wins, so the auto* case receives just the filters.
template <class... F>
struct Sobrecarga : F... {
    using F::operator()...;
};
// Lets the lambda types be deduced from Sobrecarga{...}; C++17 does not deduce them for an
// aggregate without this guide.
template <class... F>
Sobrecarga(F...) -> Sobrecarga<F...>;

template <class F>
void libera(std::unique_ptr<F>* f)
{
    f->reset();
}

// Every saved record of the program, for NuevaEjecucion.
std::vector<TGuardado*>& guardados()
{
    // Built on the first call, so it is ready for whichever record registers first. A static
    // holder whose records register while it is being initialised is destroyed before this vector,
    // so their destructors can still use it.
    static std::vector<TGuardado*> g;
    return g;
}

} // namespace

// --- TCampos -----------------------------------------------------------------------------

TCampos& TCampos::add(const char* Nombre, TValor Valor)
{
    TCampo c;
    c.Nombre = QLatin1String(Nombre);
    // Uses the prefix in force at this moment: "Orden" with the starting prefix gives "EdOrden".
    c.Control = FPrefijo + c.Nombre;
    c.Valor = Valor;
    FLista.push_back(std::move(c));
    return *this;
}

TCampos& TCampos::Entero(const char* Nombre, std::int32_t& Valor, int Oculto)
{
    add(Nombre, &Valor);
    FLista.back().Oculto = Oculto;
    return *this;
}

TCampos& TCampos::Booleano(const char* Nombre, bool& Valor) { return add(Nombre, &Valor); }

TCampos& TCampos::Byte(const char* Nombre, std::uint8_t& Valor, int Desplazamiento)
{
    add(Nombre, &Valor);
    FLista.back().Desplazamiento = Desplazamiento;
    return *this;
}

TCampos& TCampos::Filtro(const char* Nombre, std::unique_ptr<TFiltros_String>& Filtro, int PadLen)
{
    add(Nombre, &Filtro);
    FLista.back().PadLen = PadLen;
    return *this;
}

TCampos& TCampos::Filtro(const char* Nombre, std::unique_ptr<TFiltros_Double>& Filtro) { return add(Nombre, &Filtro); }

TCampos& TCampos::Filtro(const char* Nombre, std::unique_ptr<TFiltros_Date>& Filtro) { return add(Nombre, &Filtro); }

TCampos& TCampos::Filtro(const char* Nombre, std::unique_ptr<TFiltros_StringFormateado>& Filtro,
                         const QString& Formato)
{
    add(Nombre, &Filtro);
    FLista.back().Formato = Formato;
    return *this;
}

TCampos& TCampos::Control(const char* Nombre)
{
    // Control renames the field added last, so it has to follow that field's own call; with no
    // field there would be no last element to change.
    if (FLista.empty())
        throw EParamError(QStringLiteral("TCampos.Control"), QStringLiteral("sin campo"));
    FLista.back().Control = QLatin1String(Nombre);
    return *this;
}

TCampos& TCampos::Prefijo(const char* Prefijo)
{
    const QString anterior = FPrefijo;
    FPrefijo = QLatin1String(Prefijo);
    // Renames the controls that still have the name made from the old prefix; one set to another
    // name through Control keeps it. With "Edt", "EdOrden" becomes "EdtOrden".
    for (TCampo& c : FLista)
        if (c.Control == anterior + c.Nombre)
            c.Control = FPrefijo + c.Nombre;
    return *this;
}

// --- The record --------------------------------------------------------------------------

TListado_Parametros::~TListado_Parametros() = default;

std::vector<TCampo> TListado_Parametros::Todos()
{
    TCampos c;
    // Added before Campos runs, so that a Prefijo call inside Campos reaches Orden's control too.
    // The returned pointers are good only while this record lives.
    c.Entero("Orden", Orden);
    Campos(c);
    return c.Lista();
}

// Replaces whatever filter a field holds, text included. Numbers and Booleans are left as they
// are.
void Parametros_Crea(TListado_Parametros& P)
{
    for (const TCampo& c : P.Todos())
        std::visit(Sobrecarga{
                       [](std::int32_t*) {},
                       [](bool*) {},
                       [](std::uint8_t*) {},
                       [&](std::unique_ptr<TFiltros_String>* f) { *f = std::make_unique<TFiltros_String>(c.PadLen); },
                       [](std::unique_ptr<TFiltros_Double>* f) { *f = std::make_unique<TFiltros_Double>(); },
                       [](std::unique_ptr<TFiltros_Date>* f) { *f = std::make_unique<TFiltros_Date>(); },
                       [&](std::unique_ptr<TFiltros_StringFormateado>* f) {
                           *f = std::make_unique<TFiltros_StringFormateado>();
                           (*f)->SetFormato(c.Formato);
                       },
                   },
                   c.Valor);
}

void Parametros_Libera(TListado_Parametros& P)
{
    for (const TCampo& c : P.Todos())
        std::visit(Sobrecarga{
                       [](std::int32_t*) {},
                       [](bool*) {},
                       [](std::uint8_t*) {},
                       [](auto* f) { libera(f); },
                   },
                   c.Valor);
}

void Parametros_Init(TListado_Parametros& P)
{
    // Defectos comes last so that the zeroing above it cannot overwrite a listing's own defaults.
    GlobalFastReport::FR_Parametros_Init(P.FR);
    for (const TCampo& c : P.Todos())
        std::visit(Sobrecarga{
                       [](std::int32_t* v) { *v = 0; },
                       [](bool* v) { *v = false; },
                       [](std::uint8_t* v) { *v = 0; },
                       [](auto* f) {
                           // A filter not created is skipped, not made here.
                           if (*f)
                               (*f)->SetTexto(QString());
                       },
                   },
                   c.Valor);
    P.Defectos();
}

QString Campo_Texto(const TCampo& Campo)
{
    return std::visit(Sobrecarga{
                          [](std::int32_t*) { return QString(); },
                          [](bool*) { return QString(); },
                          [](std::uint8_t*) { return QString(); },
                          [](auto* f) { return *f ? (*f)->Texto() : QString(); },
                      },
                      Campo.Valor);
}

void Parametros_Copia(TListado_Parametros& Target, const TListado_Parametros& Source)
{
    GlobalFastReport::FR_Parametros_Copia(Target.FR, Source.FR);
    // Campos hands out pointers to the members; the source's are only read.
    const std::vector<TCampo> destino = Target.Todos();
    const std::vector<TCampo> origen = const_cast<TListado_Parametros&>(Source).Todos();
    // Size and types must agree field by field. The index check below also guarantees that
    // std::get finds the type it asks for. A type mismatch throws with FR and the earlier fields
    // already copied.
    if (destino.size() != origen.size())
        throw EParamError(QStringLiteral("Parametros_Copia"), QStringLiteral("registros distintos"));
    for (size_t i = 0; i < destino.size(); ++i) {
        const TValor& d = destino[i].Valor;
        const TValor& o = origen[i].Valor;
        if (d.index() != o.index())
            throw EParamError(QStringLiteral("Parametros_Copia"), QStringLiteral("registros distintos"));
        std::visit(Sobrecarga{
                       [&](std::int32_t* v) { *v = *std::get<std::int32_t*>(o); },
                       [&](bool* v) { *v = *std::get<bool*>(o); },
                       [&](std::uint8_t* v) { *v = *std::get<std::uint8_t*>(o); },
                       [&](auto* f) {
                           // Passing the text, not the pointer, keeps the target's own filter
                           // object. A null source filter gives an empty text, which clears the
                           // target's; a null target stays null.
                           if (*f)
                               (*f)->SetTexto(Campo_Texto(origen[i]));
                       },
                   },
                   d);
    }
}

// --- Saved records --------------------------------------------------------------------------

TGuardado::TGuardado(std::unique_ptr<TListado_Parametros> Parametros) : FParametros(std::move(Parametros))
{
    // The filters are created before the record registers, so a failure here leaves no dangling
    // pointer in the registry.
    Parametros_Crea(*FParametros);
    guardados().push_back(this);
}

TGuardado::~TGuardado()
{
    auto& g = guardados();
    // Takes the record out of the registry so that a later NuevaEjecucion does not write through a
    // dead pointer.
    g.erase(std::remove(g.begin(), g.end(), this), g.end());
    Parametros_Libera(*FParametros);
}

void TGuardado::AlMostrar()
{
    if (!FPrimeraVez)
        return;
    // Lowering the flag makes later showings keep the values held, until NuevaEjecucion raises it
    // again.
    FPrimeraVez = false;
    Parametros_Init(*FParametros);
}

void NuevaEjecucion()
{
    // Just the flag changes; the old values stay in the record until its next AlMostrar.
    for (TGuardado* g : guardados())
        g->FPrimeraVez = true;
}

} // namespace talvex::Listados
