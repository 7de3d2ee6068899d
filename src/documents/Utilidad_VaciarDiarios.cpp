/*
 * Removes from each chosen journal the documents dated before a limit, or undated, and packs its
 * header and line tables. A walk over the headers gathers record numbers and line keys, then lines
 * and headers are deleted under one undo scope, and packing follows the commit. Each journal is
 * finished before the next opens, so a failure in a later one leaves the earlier ones emptied.
 */
#include "documents/Utilidad_VaciarDiarios.h"

#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Undo.h"
#include "foundation/general/General_Abort.h"
#include "platform/base/Progress.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace talvex::Utilidad_VaciarDiarios {

using namespace Datos;
using GeneralApollo::TApolloTable2;

namespace {

// A table opened for the emptying and closed again, also on a failure.
class TAbierta {
public:
    explicit TAbierta(TApolloTable2& t) : FTabla(&t) { FTabla->Abre(); }
    ~TAbierta()
    {
        if (!FTabla)
            return;
        try {
            FTabla->Cierra();
        } catch (...) {
            // The failure that ended the work is the one to report.
        }
    }
    // Packs the table; it stays closed.
    void Comprime()
    {
        // The pointer is dropped before packing, so the destructor does not close the table again,
        // even if packing throws. From here on operator-> returns null.
        TApolloTable2* t = FTabla;
        FTabla = nullptr;
        t->Comprime(nullptr, nullptr);
    }
    TApolloTable2* operator->() const { return FTabla; }

private:
    TApolloTable2* FTabla;
};

TApolloTable2& cabecera(TData& d, int i)
{
    TApolloTable2* const t[] = {&d.Presupue, &d.Pedidos, &d.Albarane, &d.Facturas};
    return *t[i];
}

TApolloTable2& lineas(TData& d, int i)
{
    TApolloTable2* const t[] = {&d.Presupu1, &d.Pedidos1, &d.Albaran1, &d.Factura1};
    return *t[i];
}

// A date that is null or not a date counts as blank: before every date.
bool anterior(db::TField* fecha, const QDate& desde)
{
    if (fecha->IsNull())
        return true;
    const QDate f = fecha->AsDateTime().date();
    // The limit day itself is kept: with desde 1 January 2026, 31 December 2025 goes and 1 January
    // stays.
    return !f.isValid() || f < desde;
}

void vaciaDiario(TData& d, int i, const QDate& desde, Progress* subtitulo)
{
    const TDatosDiario diario = TDatosDiario(i + 1);
    const QString nombre = Diario_Texto(i);
    const auto paso = [&](const char* texto) { Progress_SetText(subtitulo, nombre + QLatin1String(texto)); };

    paso(" (1/4): abriendo");
    TAbierta cab(cabecera(d, i));
    TAbierta lin(lineas(d, i));

    paso(" (2/4): eliminando sobrantes");
    {
        // The index FEC puts the undated first, then by date: the walk stops
        // at the first document kept.
        std::vector<int> registros;
        QStringList claves;
        cab->SetIndexName(QStringLiteral("FEC"));
        db::TField* fecha = cab->FieldByName(QStringLiteral("FECHA"));
        db::TField* numero = cab->FieldByName(QStringLiteral("NUMERO"));
        // Only quotes have a version in their key; the other journals pass 0.
        db::TField* version = diario == dd_Presupuestos ? cab->FieldByName(QStringLiteral("VERSION")) : nullptr;
        for (cab->First(); !cab->Eof() && anterior(fecha, desde); cab->Next()) {
            // Nothing is deleted during the walk, so the cursor that Next moves is not disturbed;
            // the deletions below work from these two lists.
            registros.push_back(cab->RecNo());
            claves << Global::Diario_ClaveCabecera(numero->AsString(), version ? version->AsInteger() : 0, diario);
        }
        // Leaving this block before Commit, as when a deletion throws, undoes the lines and
        // headers removed so far.
        GeneralTable::TUndoScope cambios;
        for (const QString& clave : std::as_const(claves))
            GeneralApollo::Apollo_BorraClave(lin.operator->(), QStringLiteral("NUM"), clave);
        for (int r : registros) {
            cab->Go(r);
            if (!cab->Eof() && !cab->Deleted())
                cab->Delete();
        }
        cambios.Commit();
    }

    paso(" (3/4): compactando cabeceras");
    // The undo scope has ended here, so a failure while packing does not bring the removed
    // documents back.
    cab.Comprime();
    paso(" (4/4): compactando lineas");
    lin.Comprime();
}

} // namespace

QString Diario_Texto(int Indice)
{
    static const char* const k[] = {"Presupustos", "Pedidos", "Albaranes", "Facturas"};
    return Indice >= 0 && Indice < 4 ? QString::fromLatin1(k[Indice]) : QString();
}

void Vaciar(TData& Data, const QDate& Desde, const TDiarios& Diarios, Progress* Subtitulo)
{
    // Checked before any table is opened: an invalid limit stops the run with nothing removed.
    General::AbortMsgIf(!Desde.isValid(), QStringLiteral("La fecha no es válida"));
    for (int i = 0; i < 4; ++i)
        if (Diarios[size_t(i)])
            vaciaDiario(Data, i, Desde, Subtitulo);
}

} // namespace talvex::Utilidad_VaciarDiarios
