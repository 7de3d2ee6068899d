// Shared scaffolding of the journal benchmarks: the demo data folder (see
// CarpetaDemoBench.h) and a quote of 100 lines drawn from the demo's
// catalogue structures.
#pragma once

#include "CarpetaDemoBench.h"
#include "demo/Demo_Codigos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "store/Global_Carpetas.h"
#include "demo/Demo_Estructuras.h"
#include "documents/Documento_Cabecera.h"
#include "documents/Documento_Linea.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace talvex::bench {

// The 100 structure lines of a quote, drawn with a fixed seed from the demo's
// catalogue structures at workshop sizes (widths 600-2400, heights 800-2200
// in steps of 10 mm; one to three units), each given to Cada in turn. With
// ConNegro one line in five is black, else every line is white.
template <class F> void LineasDe100(const TDatos_DiarioCabecera& Cabecera, bool ConNegro, F&& Cada)
{
    using namespace Datos;
    std::mt19937 azar(2026);
    const std::vector<Demo::TEstructuraDemo>& tipos = Demo::EstructurasDemo();
    for (int n = 1; n <= 100; ++n) {
        TDatos_DiarioLinea l;
        l.FNumero = Cabecera.FNumero;
        l.FVersion = Cabecera.FVersion;
        l.FLinea = n;
        l.FTipo = dtlNormal;
        l.FCantidad = 1 + int(azar() % 3);
        l.FAcab[laPer] = ConNegro && azar() % 5 == 0 ? Demo::kAcabadoNegro : Demo::kAcabadoBlanco;
        l.FAcab[laAcc] = l.FAcab[laPer];
        const Demo::TEstructuraDemo& t = tipos[azar() % tipos.size()];
        t.Dibuja(l.Estructura());
        l.Estructura().SetAnchoAltoSep(600 + 10 * int(azar() % 181), 800 + 10 * int(azar() % 141), 0);
        l.FSerie = t.Serie;
        Cada(l);
    }
}

// Appends the quote header and its 100 structure lines (LineasDe100).
inline void PresupuestoDe100Lineas(TData& D, TDatos_DiarioCabecera& Cabecera, bool ConNegro)
{
    using namespace Datos;
    D.Presupue.Append();
    Cabecera.Save(&D.Presupue, dd_Presupuestos, true);
    D.Presupue.Post();
    LineasDe100(Cabecera, ConNegro, [&D](TDatos_DiarioLinea& l) {
        D.Presupu1.Append();
        l.Save(&D.Presupu1, dd_Presupuestos, true);
        D.Presupu1.Post();
    });
}

// Calls Cada with the lines' twin (refreshed first) on every line of the
// document Numero/Version of the journal, in turn.
template <class F>
void RecorreLineasDocumento(Datos::TDatosDiario Diario, const QString& Numero, int Version, F&& Cada)
{
    db::TApolloTable* t = Global::Diario_TablaLineasAux(Diario);
    t->Refresh();
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, Diario);
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next())
        Cada(*t);
}

// The lines the document Numero/Version of the journal has: the work a copy
// or a conversion wrote.
inline int LineasDocumento(Datos::TDatosDiario Diario, const QString& Numero, int Version = 0)
{
    int n = 0;
    RecorreLineasDocumento(Diario, Numero, Version, [&](db::TApolloTable&) { ++n; });
    return n;
}

// The distinct first groups of Patron matched in the references of the
// lines of document Numero/Version ("HUECO 17" gives "17"): what a printout
// of the document must print of them.
inline QSet<QString> ReferenciasDocumento(Datos::TDatosDiario Diario, const QString& Numero,
                                          const QRegularExpression& Patron, int Version = 0)
{
    QSet<QString> vistas;
    RecorreLineasDocumento(Diario, Numero, Version, [&](db::TApolloTable& t) {
        const QRegularExpressionMatch m = Patron.match(t.FieldByName(QStringLiteral("REFERENCIA"))->AsString());
        if (m.hasMatch())
            vistas.insert(m.captured(1));
    });
    return vistas;
}

// The lines of document Numero/Version marked not calculated on the journal's
// lines table (positioned by it), as a change to them leaves them: those
// marked calculated after a run are that run's.
inline void MarcaLineasSinCalcular(GeneralApollo::TApolloTable2& Lineas, Datos::TDatosDiario Diario,
                                   const QString& Numero, int Version = 0)
{
    const QString clave = Global::Diario_ClaveCabecera(Numero, Version, Diario);
    for (bool hay = GeneralApollo::Apollo_Busca(&Lineas, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(&Lineas, clave); Lineas.Next()) {
        Lineas.Edit();
        Lineas.FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(false);
        Lineas.Post();
    }
}

// Of the lines of document Numero/Version, those marked calculated: the work
// a calculation wrote back.
inline int LineasCalculadas(Datos::TDatosDiario Diario, const QString& Numero, int Version = 0)
{
    int n = 0;
    RecorreLineasDocumento(Diario, Numero, Version, [&](db::TApolloTable& t) {
        n += t.FieldByName(QStringLiteral("OKCALC"))->AsBoolean();
    });
    return n;
}

// A money figure as stored (3 decimals) in thousandths, and a quotient
// rounded half away from zero, as the program rounds what it shows.
inline long long Milesimas(double Valor) { return std::llround(Valor * 1000); }
inline long long DivideRedondeando(long long A, long long B)
{
    return A >= 0 ? (A + B / 2) / B : -((-A + B / 2) / B);
}

// The totals of document Numero/Version against its lines as stored, worked
// out apart from the header's own totals: Importe, whether its amount is
// the sum of its lines' amounts (in thousandths); Total, whether its total
// with taxes is its base (the amount less its discounts, in cents) with the
// taxes of its percentages, each in cents.
struct TTotalesDocumento {
    bool Importe = false, Total = false;
};
// Cabecera, when given, is the header as a form holds it (positioned on the
// document, perhaps in edit: the editor's "Calcular" stores the header's
// totals only at "Guardar"); else the header as stored.
inline TTotalesDocumento TotalesDeSusLineas(Datos::TDatosDiario Diario, const QString& Numero, int Version = 0,
                                            db::TDataSet* Cabecera = nullptr)
{
    long long lineas = 0;
    RecorreLineasDocumento(Diario, Numero, Version, [&](db::TApolloTable& t) {
        lineas += Milesimas(t.FieldByName(QStringLiteral("TOTIMP"))->AsFloat());
    });
    TTotalesDocumento r;
    db::TDataSet* cab = Cabecera;
    if (!cab) {
        db::TApolloTable* aux = Global::Diario_TablaCabecera(Diario)->TablaAux();
        aux->Refresh();
        if (!GeneralApollo::Apollo_Busca(aux, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(Numero, Version, Diario)))
            return r;
        cab = aux;
    } else if (cab->FieldByName(QStringLiteral("NUMERO"))->AsString().trimmed() != Numero ||
               cab->FieldByName(QStringLiteral("VERSION"))->AsInteger() != Version)
        return r;
    const auto campo = [cab](const char* nombre) { return cab->FieldByName(QLatin1String(nombre))->AsFloat(); };
    const long long importe = Milesimas(campo("TOTIMP"));
    r.Importe = importe == lineas;
    const long long base = DivideRedondeando(importe - Milesimas(campo("TOTDTOO")) - Milesimas(campo("TOTDTOV")), 10);
    const auto impuesto = [base](double Ptj) { return DivideRedondeando(base * std::llround(Ptj * 100), 10000); };
    const long long total = base + impuesto(campo("PTJIVA")) + impuesto(campo("PTJREC")) - impuesto(std::fabs(campo("PTJRET")));
    r.Total = std::llround(campo("TOTIMPCIVA") * 100) == total;
    return r;
}

// The amounts of the lines of document Numero/Version by line number, in
// thousandths, as stored.
inline std::map<int, long long> ImportesDeLineas(Datos::TDatosDiario Diario, const QString& Numero, int Version = 0)
{
    std::map<int, long long> r;
    RecorreLineasDocumento(Diario, Numero, Version, [&](db::TApolloTable& t) {
        r[t.FieldByName(QStringLiteral("LINEA"))->AsInteger()] = Milesimas(t.FieldByName(QStringLiteral("TOTIMP"))->AsFloat());
    });
    return r;
}

} // namespace talvex::bench
