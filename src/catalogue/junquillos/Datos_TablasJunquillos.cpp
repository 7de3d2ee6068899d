/*
 * Keeps the piece lists and rows of each bead table in order, writes one table to its database
 * record, loads every record into memory and answers which pieces hold a given thickness. The Add
 * methods replace an entry with the same key or insert it at its sorted place, and the Edit
 * methods change codes alone, so the order survives both. Get depends on that order: it takes the
 * first row thick enough and treats it as the thinnest. Load must run before Get can find
 * anything, and it discards the tables held until then.
 */
#include "catalogue/junquillos/Datos_TablasJunquillos.h"

#include "catalogue/Datos_ListasOrdenadas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/db/ApolloTable.h"
#include "store/Data.h"

#include <tuple>

namespace talvex {

using namespace Datos;

// Starts with no tables, so Get returns false for every code until Load has filled it.
std::unique_ptr<TDatos_TablasJunquillos> DatosTablasJunquillos = std::make_unique<TDatos_TablasJunquillos>();

namespace {

// Piece lists: sorted by width, one entry per width (exact), at most 999.
template <class P> int tjPiezaIndex(const std::vector<P>& lista, double espesor)
{
    // The comparison is exact, with no tolerance: 6 and 6.0001 are two different widths and can
    // stand side by side in a list.
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i].Espesor == espesor)
            return int(i);
    return -1;
}

// Pieza carries trimmed codes already checked by the caller.
template <class P> int tjPiezaAdd(std::vector<P>& lista, P pieza)
{
    // Written so that a width that is not a number is refused too.
    if (!(pieza.Espesor >= 0))
        return -1;
    // The search for an equal width comes before the limit check, so a full list of 999 still
    // accepts a new code for a width it already has. The width is the same, so replacing in place
    // keeps the order.
    const int existente = tjPiezaIndex(lista, pieza.Espesor);
    if (existente >= 0) {
        lista[size_t(existente)] = std::move(pieza);
        return existente;
    }
    if (int(lista.size()) >= TDatos_TablaJunquillos::kMaxElementos)
        return -1;
    // Finds the first entry wider than the new one. With widths 3, 5 and 8, adding 6 stops at
    // index 2 and gives 3, 5, 6, 8. Later entries move up one place, so indexes a caller kept from
    // before may no longer point to the same piece.
    size_t at = 0;
    while (at < lista.size() && !(lista[at].Espesor > pieza.Espesor))
        ++at;
    lista.insert(lista.begin() + qsizetype(at), std::move(pieza));
    return int(at);
}

// Trims the code and refuses an empty one with -1, which is the check tjPiezaAdd expects to have
// been made already.
int tjJunquilloAdd(std::vector<TDatos_TablaJunquillos_Junquillo>& lista, double espesor, const QString& codigo)
{
    const QString c = General::Str_Trim(codigo);
    if (c.isEmpty())
        return -1;
    return tjPiezaAdd(lista, TDatos_TablaJunquillos_Junquillo{espesor, c});
}

// Changes the code alone. A different width needs a delete and an add, since altering it in place
// could break the sort order.
bool tjJunquilloEdit(std::vector<TDatos_TablaJunquillos_Junquillo>& lista, int index, const QString& codigo)
{
    const QString c = General::Str_Trim(codigo);
    TDatos_TablaJunquillos_Junquillo* j = ListasOrdenadas::Get(lista, index);
    if (!j || c.isEmpty())
        return false;
    j->Codigo = c;
    return true;
}

// Sort key of the rows. The kinds and sealings compare by their enum values, so reordering those
// enums would change the row order and with it the kind that Get falls back to.
auto tjClave(const TDatos_TablaJunquillos_Item& i) { return std::make_tuple(int(i.TipoJunquillo), int(i.TipoSellado), i.Espesor); }

} // namespace

TDatos_TablaJunquillos::TDatos_TablaJunquillos() { Clear(); }

TDatos_TablaJunquillos::~TDatos_TablaJunquillos() { Clear(); }

void TDatos_TablaJunquillos::Clear()
{
    Codigo.clear();
    Nombre.clear();
    UltUsuario.clear();
    UltCuando.clear();
    EspacioTotal = 0;
    EspacioSilicona = 0;
    EspacioJuntaExterna = 0;
    EspacioJuntaFija = 0;
    Esquinero.clear();
    // A fixed-size array, so its flags are set to false where the vectors are emptied.
    TiposDisponibles.fill(false);
    JuntasInternas.clear();
    JunquillosRectosDeClipar.clear();
    JunquillosCurvosDeClipar.clear();
    JunquillosCurvosDeGrapa.clear();
    JunquillosReductores.clear();
    Items.clear();
}

// Writes the four methods of one single-code list. The argument serves both as the member's name
// and as the prefix of the method names, so each list passed here needs matching declarations in
// the class. Reducers are written out by hand below because they carry two codes.
#define TALVEX_TJ_LISTA(Lista)                                                                                    \
    int TDatos_TablaJunquillos::Lista##_Index(double Espesor) const { return tjPiezaIndex(Lista, Espesor); }      \
    int TDatos_TablaJunquillos::Lista##_Add(double Espesor, const QString& Codigo)                               \
    {                                                                                                             \
        return tjJunquilloAdd(Lista, Espesor, Codigo);                                                            \
    }                                                                                                             \
    bool TDatos_TablaJunquillos::Lista##_Edit(int Index, const QString& Codigo)                                  \
    {                                                                                                             \
        return tjJunquilloEdit(Lista, Index, Codigo);                                                             \
    }                                                                                                             \
    bool TDatos_TablaJunquillos::Lista##_Delete(int Index) { return ListasOrdenadas::Delete(Lista, Index); }
TALVEX_TJ_LISTA(JuntasInternas)
TALVEX_TJ_LISTA(JunquillosRectosDeClipar)
TALVEX_TJ_LISTA(JunquillosCurvosDeClipar)
TALVEX_TJ_LISTA(JunquillosCurvosDeGrapa)
#undef TALVEX_TJ_LISTA

int TDatos_TablaJunquillos::JunquillosReductores_Index(double Espesor) const
{
    return tjPiezaIndex(JunquillosReductores, Espesor);
}

// The first code is required; the second may be empty, for a reducer made of one bead.
int TDatos_TablaJunquillos::JunquillosReductores_Add(double Espesor, const QString& Codigo1, const QString& Codigo2)
{
    const QString c1 = General::Str_Trim(Codigo1);
    if (c1.isEmpty())
        return -1;
    return tjPiezaAdd(JunquillosReductores, TDatos_TablaJunquillos_Junquillo2{Espesor, c1, General::Str_Trim(Codigo2)});
}

bool TDatos_TablaJunquillos::JunquillosReductores_Edit(int Index, const QString& Codigo1, const QString& Codigo2)
{
    const QString c1 = General::Str_Trim(Codigo1);
    TDatos_TablaJunquillos_Junquillo2* r = ListasOrdenadas::Get(JunquillosReductores, Index);
    if (!r || c1.isEmpty())
        return false;
    r->Codigo1 = c1;
    r->Codigo2 = General::Str_Trim(Codigo2);
    return true;
}

bool TDatos_TablaJunquillos::JunquillosReductores_Delete(int Index) { return ListasOrdenadas::Delete(JunquillosReductores, Index); }

int TDatos_TablaJunquillos::Items_Index(TDatosEstructura_JunquillosExt TipoJunquillo,
                                        TDatosEstructura_Sellado TipoSellado, int Espesor) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].TipoJunquillo == TipoJunquillo && Items[i].TipoSellado == TipoSellado && Items[i].Espesor == Espesor)
            return int(i);
    return -1;
}

int TDatos_TablaJunquillos::Items_Add(TDatosEstructura_JunquillosExt TipoJunquillo,
                                      TDatosEstructura_Sellado TipoSellado, int Espesor, const QString& Junquillo1,
                                      const QString& Junquillo2, const QString& JuntaInterna,
                                      const QString& Esquinero)
{
    // Built before the checks so that the first bead is tested already trimmed: a code of blanks
    // counts as empty and is refused. The other three codes may be empty.
    TDatos_TablaJunquillos_Item item{TipoJunquillo,           TipoSellado,
                                     Espesor,                 General::Str_Trim(Junquillo1),
                                     General::Str_Trim(Junquillo2), General::Str_Trim(JuntaInterna),
                                     General::Str_Trim(Esquinero)};
    if (Espesor < 0 || item.Junquillo1.isEmpty())
        return -1;
    const int existente = Items_Index(TipoJunquillo, TipoSellado, Espesor);
    // Replaces the whole row, so codes passed empty here erase those the old row had.
    if (existente >= 0) {
        Items[size_t(existente)] = std::move(item);
        return existente;
    }
    if (int(Items.size()) >= kMaxElementos)
        return -1;
    // Finds the first row with a greater key. Among rows of one kind and sealing with thicknesses
    // 4, 8 and 12, a new 10 goes just before the 12.
    size_t at = 0;
    while (at < Items.size() && !(tjClave(Items[at]) > tjClave(item)))
        ++at;
    Items.insert(Items.begin() + qsizetype(at), std::move(item));
    return int(at);
}

// Kind, sealing and thickness stay as they were, because they form the sort key. All four codes
// are overwritten, so the caller must also pass the ones it wants to keep.
bool TDatos_TablaJunquillos::Items_Edit(int Index, const QString& Junquillo1, const QString& Junquillo2,
                                        const QString& JuntaInterna, const QString& Esquinero)
{
    const QString j1 = General::Str_Trim(Junquillo1);
    TDatos_TablaJunquillos_Item* item = ListasOrdenadas::Get(Items, Index);
    if (!item || j1.isEmpty())
        return false;
    item->Junquillo1 = j1;
    item->Junquillo2 = General::Str_Trim(Junquillo2);
    item->JuntaInterna = General::Str_Trim(JuntaInterna);
    item->Esquinero = General::Str_Trim(Esquinero);
    return true;
}

bool TDatos_TablaJunquillos::Items_Delete(int Index) { return ListasOrdenadas::Delete(Items, Index); }

void TDatos_TablaJunquillos::SaveTo_Database(bool Add) const
{
    // Refused before the record is touched: nothing to undo.
    const QString motivo = PuedeGuardarse();
    if (!motivo.isEmpty())
        General::AbortMsg(motivo);
    // With Add false the record edited is whichever one is current, so the caller must have moved
    // to the right one first.
    GeneralApollo::TApolloTable2& tabla = Data->Tabjunqu;
    if (Add)
        tabla.Append();
    else
        tabla.Edit();
    try {
        GeneralTable::TablaCampo_SetAsString(&tabla, QStringLiteral("CODIGO"), Codigo);
        GeneralTable::TablaCampo_SetAsString(&tabla, QStringLiteral("NOMBRE"), Nombre);
        GeneralTable::TablaCampo_SetAsString(&tabla, QStringLiteral("ULTUSUARIO"), UltUsuario);
        GeneralTable::TablaCampo_SetAsString(&tabla, QStringLiteral("ULTCUANDO"), UltCuando);
        // Needs the record already in edit or insert state, hence its place between Append or Edit
        // and Post. The abort raised here passes through the catch below, which cancels the record
        // before the message goes on.
        if (!SaveTo_BlobField(tabla.FieldByName(QStringLiteral("DATOS"))))
            General::AbortMsg(QStringLiteral("No se han podido guardar los datos de la tabla de junquillos \"%1\".")
                                  .arg(Codigo));
        tabla.Post();
    } catch (...) {
        // The state is tested because the failure may have come at a point where the record is no
        // longer being edited, with nothing left to cancel.
        if (tabla.State() == db::dsEdit || tabla.State() == db::dsInsert)
            tabla.Cancel();
        throw;
    }
}

// ---------------------------------------------------------------- all tables

TDatos_TablasJunquillos::~TDatos_TablasJunquillos() { Clear(); }

void TDatos_TablasJunquillos::Clear() { Tablas.clear(); }

// The table still belongs to the list: Clear and Load destroy it, so the pointer must not be kept
// across them.
TDatos_TablaJunquillos* TDatos_TablasJunquillos::Tablas_Get(int Index) const
{
    return Index >= 0 && Index < Tablas_Count() ? Tablas[size_t(Index)].get() : nullptr;
}

QStringList TDatos_TablasJunquillos::Load()
{
    Clear();
    QStringList ilegibles;
    if (!Data)
        return ilegibles;
    db::TApolloTable* tabla = &Data->TabjunquAUX;
    // Lifts a scope left on the twin and puts its index and record back.
    GeneralTable::TTableSaved guardada(tabla, GeneralTable::tso_SetFull);
    // Set after the guard above has saved the table's state, so the previous index comes back when
    // the function returns.
    tabla->SetIndexName(QStringLiteral("COD"));
    for (tabla->First(); !tabla->Eof(); tabla->Next()) {
        auto t = std::make_unique<TDatos_TablaJunquillos>();
        // The field CODIGO is read here just to name the records that failed. The code that Get
        // compares is the one LoadFrom_BlobField leaves in the table.
        if (!t->LoadFrom_BlobField(tabla->FindField(QStringLiteral("DATOS"))))
            ilegibles << General::Str_Trim(GeneralTable::TablaCampo_GetAsString(tabla, QStringLiteral("CODIGO"), {}));
        Tablas.push_back(std::move(t));
    }
    return ilegibles;
}

bool TDatos_TablasJunquillos::Get(const QString& Tabla, TDatosEstructura_JunquillosExt& TipoJunquillo,
                                  TDatosEstructura_Sellado TipoSellado, int Espesor, QString& Junquillo1,
                                  QString& Junquillo2, QString& JuntaInterna, QString& Esquinero) const
{
    // Taken before the outputs are cleared, so the table's code is already held if the caller
    // passed one of those same strings as Tabla.
    const QString codigo = General::Str_Trim(Tabla);
    Junquillo1.clear();
    Junquillo2.clear();
    JuntaInterna.clear();
    Esquinero.clear();
    // A table with the right code but no row that serves does not end the search; a later one with
    // the same code would be tried too, starting again from the kind asked for.
    for (const auto& t : Tablas) {
        if (t->Codigo != codigo)
            continue;
        const std::vector<TDatos_TablaJunquillos_Item>& rows = t->Items;
        TDatosEstructura_JunquillosExt w = TipoJunquillo;
        size_t inicio = 0;
        while (inicio < rows.size() && !(rows[inicio].TipoSellado == TipoSellado && rows[inicio].TipoJunquillo == w))
            ++inicio;
        if (inicio == rows.size()) {
            // No row has both the kind and the sealing asked for. The second search keeps the
            // sealing and accepts another kind, but does not cross between reducers and the rest:
            // a request for a reducer finds nothing here, and other kinds skip the reducer rows.
            const bool reductor = w == dejeReductor;
            inicio = 0;
            while (inicio < rows.size() && !(rows[inicio].TipoSellado == TipoSellado &&
                                             (rows[inicio].TipoJunquillo == dejeReductor) == reductor))
                ++inicio;
            if (inicio < rows.size())
                w = rows[inicio].TipoJunquillo;
        }
        // With rows of 20, 24 and 28 mm, a 22 mm glass gets the 24 row and a 30 mm glass gets
        // none. In that last case no other kind is tried, since the fallback is for kinds without
        // rows, not for rows that are too thin.
        for (size_t i = inicio; i < rows.size(); ++i) {
            const TDatos_TablaJunquillos_Item& r = rows[i];
            if (r.TipoJunquillo != w || r.TipoSellado != TipoSellado || r.Espesor < Espesor)
                continue;
            // Written on success alone, so after a false result the caller still has the kind it
            // asked for.
            TipoJunquillo = w;
            Junquillo1 = r.Junquillo1;
            Junquillo2 = r.Junquillo2;
            JuntaInterna = r.JuntaInterna;
            Esquinero = r.Esquinero;
            return true;
        }
    }
    return false;
}

} // namespace talvex
