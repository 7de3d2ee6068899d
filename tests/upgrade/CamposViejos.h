/*
 * Turns a table name and a version text into the list of field definitions the table had then, and
 * rewrites the four journals empty in such layouts. A Campos object takes its own copy of the
 * declared definitions and edits it by removing and appending strings. The layout functions turn
 * the version into a number and compare it with the limits at which a field set changes. An empty
 * list means that the table did not exist yet. The journal functions share an index from 1 to 4,
 * and the tag expression they build must name fields that the layout of the same version holds.
 */
#pragma once
// The field lists of the tables the upgrade converts, as older versions laid
// them out: today's declaration, less the fields a step adds, plus the old
// fields it reads in the version's band.  Used by the test writer of old
// folders and the upgrade's benchmark.
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "store/Data_Schema.h"
#include "upgrade/Actualizar.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace upgradetest {

// Searches the declared tables one by one, comparing the file name without its extension and in
// any letter case, so callers may pass "CONFIGUR" or "configur".
inline const DataSchema::TTabla& DeclaracionTabla(const QString& tabla)
{
    for (const DataSchema::TTabla& d : DataSchema::Tablas())
        if (GeneralApollo::Apollo_SinExtension(d.Fichero).compare(tabla, Qt::CaseInsensitive) == 0)
            return d;
    // An empty layout stands for a table that did not exist yet, so a mistyped name has to end in
    // an exception and not in an empty result.
    throw std::runtime_error("tabla desconocida");
}

// The limits below are compared with a margin of 1e-9. A version equal to a limit, say 2.76,
// therefore lands on the upper side even when its parsed double falls a hair under the literal.
inline double V(const QString& version)
{
    return talvex::Actualizar::VersionValor(version);
}
inline const QString& Beta()
{
    // The last character is given by its code, U+00DF, so the text does not depend on the encoding
    // in which the source is compiled.
    static const QString b = QStringLiteral("2.25") + QChar(0x00DF);
    return b;
}

// Definition strings of a field list being edited.
class Campos {
public:
    // The definitions are held by value, so the edits never reach the declaration and each Campos
    // starts again from the full list.
    explicit Campos(const QString& tabla) : FDefs(DataSchema::DefsCampos(DeclaracionTabla(tabla))) {}
    Campos& Quita(std::initializer_list<const char*> nombres)
    {
        // The name is the text before the first semicolon, without its padding, and it must match
        // in case. A name that is not in the list removes nothing, so one call may name fields
        // that a table lacks.
        for (const char* n : nombres)
            FDefs.removeIf([&](const QString& d) { return d.section(QLatin1Char(';'), 0, 0).trimmed() == QLatin1String(n); });
        return *this;
    }
    // Removes a whole family of fields at once. Call it before Pon when the old fields share the
    // prefix: in the journal headers "DPT" would otherwise take the old DPTTIPO and DPTPTJE away
    // again.
    Campos& QuitaPrefijo(const char* prefijo)
    {
        FDefs.removeIf([&](const QString& d) { return d.trimmed().startsWith(QLatin1String(prefijo)); });
        return *this;
    }
    // A field of that name already there is replaced.
    Campos& Pon(const char* nombre, const char* tipo)
    {
        // Removing first keeps names unique. The replaced field loses its place, since the new
        // definition goes to the end of the list.
        Quita({nombre});
        // Names are padded to ten characters, as in "PORDTO1   ; N; 5; 2". The writer of old
        // folders looks for "CODIGO    ;" with that same padding to decide whether a table gets
        // its tag.
        FDefs << QString::fromLatin1(nombre).leftJustified(10) + QStringLiteral("; ") + QLatin1String(tipo);
        return *this;
    }
    // The reference points into this object, which is often a temporary at the end of a chain. It
    // has to be copied within the same expression, as the functions below do by returning a
    // QStringList by value.
    const QStringList& Defs() const { return FDefs; }

private:
    QStringList FDefs;
};

// The old layout of a table in a version; empty when the version lacked the
// table; today's when nothing the upgrade reads differs.
inline QStringList CamposViejos(const QString& tabla, const QString& version)
{
    const double v = V(version);
    // True from 2.25ß onwards, not just for that version. Several fields change their name or
    // their type at this limit.
    const bool beta = v >= V(Beta()) - 1e-9;
    const QString t = tabla.toUpper();
    if (t == QLatin1String("CONFIGUR")) {
        if (v >= 2.76 - 1e-9)
            return Campos(t).Defs();
        // From here on the version is below 2.76. The new fields go first and the old ones follow,
        // because some names, such as EMPLOGOTAM, are removed here and put back below with the old
        // type.
        Campos c(t);
        c.Quita({"USUACTMODI", "PTJDTODETA", "PTJDTOQUEC", "FORMAPAGO", "TIPOIVA", "PTJBENDETA", "PTJBENQUE",
                 "VIDRIO", "JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "CALIDAD", "MICROVENTI",
                 "PROVEEDCON", "CONFIGURAC", "DISTVIDPAN", "EMPLOGOTAM"});
        c.QuitaPrefijo("PTJBEN").QuitaPrefijo("DPT").QuitaPrefijo("MANO");
        if (v < 2.32 - 1e-9)
            c.Quita({"EMPPAIS", "EMPPROVIN"});
        c.Pon("PREPRODTO", "L").Pon("DEFFORMAPA", "C; 4").Pon("DEFTIPOIVA", "C; 4");
        for (const char* n : {"DEFPTJEBEN", "DEFPTJBPRE", "DEFPTJBPER", "DEFPTJBACC", "DEFPTJBVID", "DEFPTJBPAN",
                              "DEFPTJBCAJ", "DEFPTJBELA", "DEFPTJBOBR", "DEFPTJBSEL", "DEFPTJBDPT", "DEFPTJEDPT"})
            c.Pon(n, "N; 6; 2");
        // DEFDPTTIPO exists on both sides of the limit but changes type: a one-digit number from
        // 2.25ß, a single character before it.
        if (beta)
            c.Pon("DEFPTJBLIB", "N; 6; 2").Pon("DEFPTJBCOO", "N; 6; 2").Pon("DEFPTJBCOV", "N; 6; 2")
                .Pon("DEFDPTTIPO", "N; 1").Pon("PREOFETIPO", "N; 1").Pon("EMPLOGOTAM", "N; 1").Pon("CONCOSPROV", "B");
        else
            c.Pon("DEFPTJBCON", "N; 6; 2").Pon("DEFPTJBCOG", "N; 6; 2").Pon("DEFDPTTIPO", "C; 1")
                .Pon("EMPLOGOBIG", "L").Pon("DATOSAUX", "B");
        c.Pon("PREPRODPT", "L").Pon("PREPROOFE", "L").Pon("PREPRODPTI", "L").Pon("DEFOPTNIVE", "N; 1");
        c.Pon("DEFOPTPORL", "L").Pon("DEFMEDBAR", "N; 4").Pon("DEFMEDDECO", "N; 4").Pon("DEFMEDDECA", "N; 4");
        c.Pon("DEFCOSTEEL", "N; 7; 3").Pon("DEFCOSTEOB", "N; 7; 3").Pon("DEFCOSTESE", "N; 7; 3");
        c.Pon("DEFVIDRCOD", "C; 13");
        // These two limits add up: 2.65 gets the five fields of the first but no DEFCANAL16, and
        // 2.66 gets all six.
        if (v >= 2.65 - 1e-9)
            c.Pon("DEFJUNQUIL", "N; 1").Pon("DEFSELLADO", "N; 1").Pon("DEFJUNTACE", "N; 1").Pon("DEFTIPOCIE", "N; 1")
                .Pon("DEFCALIDAD", "N; 1");
        if (v >= 2.66 - 1e-9)
            c.Pon("DEFCANAL16", "N; 1");
        return c.Defs();
    }
    if (t == QLatin1String("USUARIOS"))
        return v < 3.07 - 1e-9 ? Campos(t).Quita({"CLAVEHASH"}).Defs() : Campos(t).Defs();
    if (t == QLatin1String("OPERARIO")) {
        if (v >= 2.76 - 1e-9)
            return Campos(t).Defs();
        // The three hourly costs take the place of the whole MANO family.
        return Campos(t).QuitaPrefijo("MANO").Pon("COSTEELAB", "N; 7; 3").Pon("COSTEOBRA", "N; 7; 3")
            .Pon("COSTESELLA", "N; 7; 3").Defs();
    }
    if (t == QLatin1String("CONCEPTO"))
        return v < 2.49 - 1e-9 ? Campos(t).Quita({"REAGRUPAMI"}).Defs() : Campos(t).Defs();
    if (t == QLatin1String("PROVEEDO")) {
        if (v >= 2.76 - 1e-9)
            return Campos(t).Defs();
        return v < 2.32 - 1e-9 ? Campos(t).Quita({"PAIS", "PROVIN"}).Defs() : Campos(t).Quita({"EMAIL"}).Defs();
    }
    if (t == QLatin1String("CLIENTES")) {
        if (v >= 2.76 - 1e-9)
            return Campos(t).Defs();
        Campos c(t);
        c.Quita({"PTJDTOQUEC", "PTJDTOQUEL"}).QuitaPrefijo("PTJDTO");
        c.Pon("PORDTO1", "N; 5; 2").Pon("PORDTO2", "N; 5; 2");
        if (v < 2.32 - 1e-9)
            c.Quita({"PAIS", "PROVIN"});
        return c.Defs();
    }
    // The empty list makes the writer delete the files of the first start and create none in their
    // place.
    if (t == QLatin1String("MATELIBR") || t == QLatin1String("MATELIB2"))
        return beta ? Campos(t).Defs() : QStringList();
    if (t == QLatin1String("VIDRIOS")) {
        if (v >= 2.99 - 1e-9)
            return Campos(t).Defs();
        // The limit of 2.99 is also the one at which VIDRIOSFAM appears, so FAMILIA goes in the
        // same versions that have no families table. Keep both limits equal.
        return Campos(t).Quita({"FAMILIA", "ULTUSUARIO", "ULTCUANDO", "DATOS"})
            .Pon("PROVEEDOR", "C; 9").Pon("REAGRUPAMI", "C; 4").Pon("ESPESORVID", "N; 3").Pon("PESO", "N; 7; 3")
            .Pon("TRASMITANC", "N; 6; 3").Pon("COSTERECEN", "N; 7; 3").Pon("COSTEM2", "N; 8; 3")
            .Pon("COSTEMMIN", "N; 6; 3").Pon("COSTEMULX", "N; 5; 3").Pon("COSTEMULY", "N; 5; 3").Pon("NOTAS", "M")
            .Pon("USUARIO", "C; 8").Defs();
    }
    if (t == QLatin1String("VIDRIOSFAM"))
        return v >= 2.99 - 1e-9 ? Campos(t).Defs() : QStringList();
    if (t == QLatin1String("ACCESORI")) {
        if (v >= 3.07 - 1e-9)
            return Campos(t).Defs();
        // The bands overlap and each is tested on its own. For a version valued 2.5 the name
        // becomes NOMBRE_ES, the notes NOTAS_ES and CODIGONUEI becomes CODIGONUED, while TIPO and
        // ESTADO stay. The last band then drops MICROVENTI and the OFERT fields and adds SUSTICOD
        // and SUSTIUDS.
        Campos c(t);
        if (v >= 2.31 - 1e-9)
            c.Quita({"NOMBRE"}).Pon("NOMBRE_ES", "C; 80");
        if (v >= 2.31 - 1e-9 && v < 2.65 - 1e-9)
            c.Quita({"NOTAS"}).Pon("NOTAS_ES", "M");
        if (v >= 2.49 - 1e-9 && v < 2.57 - 1e-9)
            c.Quita({"CODIGONUEI"}).Pon("CODIGONUED", "C; 13");
        if (v < 2.49 - 1e-9)
            c.Quita({"TIPO", "ESTADO"});
        if (v < 2.76 - 1e-9)
            c.Quita({"MICROVENTI"}).QuitaPrefijo("OFERT").Pon("SUSTICOD", "C; 13").Pon("SUSTIUDS", "N; 4");
        return c.Defs();
    }
    if (t == QLatin1String("ESTRUCTU")) {
        if (v >= 3.07 - 1e-9)
            return Campos(t).Defs();
        // The conditions are cumulative, so an older version passes through more of them. One
        // valued 2.8 only loses VIDRIOINTE and VIDRIOCANT, while one below 2.49 goes through every
        // removal here.
        Campos c(t);
        c.Quita({"VIDRIOINTE"});
        if (v < 3.02 - 1e-9)
            c.Quita({"VIDRIOCANT"});
        if (v < 2.76 - 1e-9) {
            c.Quita({"DESCRIPCOP", "VIDRIOINC", "PANELINC", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "MICROVENTI"})
                .QuitaPrefijo("MANO");
            c.Pon("NOMBRE", "C; 80").Pon("HORASELAB", "N; 6; 2").Pon("HORASOBRA", "N; 6; 2")
                .Pon("HORASSELLA", "N; 6; 2");
            if (v >= 2.65 - 1e-9)
                c.Pon("JUNTACENTR", "N; 1").Pon("TIPOCIERRE", "N; 1");
            // CANAL16 was removed a few lines above with the newer fields. It returns as a
            // one-digit number from 2.66 up to 2.76, and below 2.66 it stays out.
            if (v >= 2.66 - 1e-9)
                c.Pon("CANAL16", "N; 1");
        }
        if (v < 2.65 - 1e-9)
            c.Quita({"DESCRIPCIO", "CALIDAD"});
        if (v < 2.49 - 1e-9)
            c.Quita({"ESTRUCTURA", "VIDRIO", "JUNQUILLOS", "SELLADO"})
                .Pon("CONTENIDO", "B").Pon("VIDRIOCOD", "C; 13").Pon("TIPOJUN", "C; 2").Pon("USAGOMA", "C; 1");
        return c.Defs();
    }
    // Any other declared table keeps its present layout, and an undeclared name throws in the
    // constructor of Campos.
    return Campos(t).Defs();
}

// --- The journals ---------------------------------------------------------------------------

// 1 quotes, 2 orders, 3 delivery notes, 4 invoices.
inline const char* TablaCabecera(int diario)
{
    static const char* const t[] = {"PRESUPUE", "PEDIDOS", "ALBARANE", "FACTURAS"};
    // The index is used as it comes, so diario must be between 1 and 4 here and in the two
    // functions that follow.
    return t[diario - 1];
}
inline const char* TablaLineas(int diario)
{
    static const char* const t[] = {"PRESUPU1", "PEDIDOS1", "ALBARAN1", "FACTURA1"};
    return t[diario - 1];
}
inline const char* NumeroViejo(int diario)
{
    // The field that held the document number before NUMERO. It serves both as a field of the old
    // layouts and as the start of the old tag expression, so the two agree.
    static const char* const t[] = {"PRESUPUEST", "PEDIDO", "ALBARAN", "FACTURA"};
    return t[diario - 1];
}

// The header of a journal as a version laid it out (from 2.77, today's).
inline QStringList CamposCabeceraVieja(int diario, const QString& version)
{
    const double v = V(version);
    const bool beta = v >= V(Beta()) - 1e-9;
    const bool factura = diario == 4;
    Campos c(QLatin1String(TablaCabecera(diario)));
    // The limit is 2.76 itself: that version already gets the declared list unchanged.
    if (v >= 2.76 - 1e-9)
        return c.Defs();
    // ESTADO and the DPT family must go before the old fields are put in, since ESTADO, DPTTIPO,
    // DPTPTJE and DPTNIVEL come back further down.
    c.Quita({"NUMERO", "PROVEEDCON", "ESTADO", "IMPRISIVA"}).QuitaPrefijo("PTJBEN").QuitaPrefijo("PTJDTO")
        .QuitaPrefijo("DPT").QuitaPrefijo("MANO").QuitaPrefijo("TOTDTO");
    c.Pon(NumeroViejo(diario), "C; 10");
    // Quotes carry VERSION only from 2.25ß, and TagsDiarioViejo adds it to the key from that same
    // limit.
    if (diario == 1 && !beta)
        c.Quita({"VERSION"});
    c.Pon("PTJEDTO1", "N; 6; 2").Pon("PTJEDTO2", "N; 6; 2").Pon("PRORRADTO", "L").Pon("PTJEIVA", "N; 6; 2")
        .Pon("PTJEREC", "N; 6; 2").Pon("PTJERET", "N; 6; 2").Pon("TOTCOSOBR", "N; 12; 3").Pon("TOTCOSSEL", "N; 12; 3")
        .Pon("TOTIMPOBR", "N; 12; 3").Pon("TOTIMPSEL", "N; 12; 3").Pon("IMPCDTO", "N; 12; 3")
        .Pon("IMPCIVA", "N; 12; 3");
    if (!beta)
        c.Pon("TOTCOSCON", "N; 12; 3").Pon("TOTCOSCOG", "N; 12; 3").Pon("TOTIMPCON", "N; 12; 3")
            .Pon("IMPCONCEPT", "N; 12; 3");
    if (v >= 2.26 - 1e-9)
        c.Pon("IMPLINEAS", "N; 12; 3");
    if (v >= 2.29 - 1e-9)
        c.Pon("CALCULARLI", "L");
    if (diario == 1 || diario == 2)
        c.Pon("PRIORIDAD", "N; 1");
    // Invoices end here with their own totals. The benefit, DPT and OFE fields below, and VERIVA
    // too, belong to the other three journals.
    if (factura) {
        c.Pon("DTOPORLIN", "L");
        for (const char* n : {"TOTCOSDPTL", "TOTCOSDPTG", "TOTCOSOFEL", "TOTCOSOFEG", "TOTIMPDPTL", "TOTIMPDPTG",
                              "TOTIMPOFEL", "TOTIMPOFEG"})
            c.Pon(n, "N; 12; 3");
        return c.Defs();
    }
    c.Pon("PTJEBEN", "N; 6; 2");
    for (const char* n : {"PTJEBENPRE", "PTJEBENPER", "PTJEBENACC", "PTJEBENVID", "PTJEBENPAN", "PTJEBENCAJ",
                          "PTJEBENELA", "PTJEBENOBR", "PTJEBENSEL", "PTJEBENDPT"})
        c.Pon(n, "N; 6; 2");
    const QStringList porVersion = beta ? QStringList{"PTJEBENLIB", "PTJEBENCOO", "PTJEBENCOV"}
                                        : QStringList{"PTJEBENCON", "PTJEBENCOG"};
    for (const QString& n : porVersion)
        c.Pon(n.toLatin1().constData(), "N; 6; 2");
    c.Pon("DPTTIPO", beta ? "N; 1" : "C; 1").Pon("PRORRADPT", "L").Pon("PRORRAOFE", "L").Pon("PRORRADPTI", "L")
        .Pon("DPTPTJE", "N; 6; 2").Pon("OPERARIO", "C; 4").Pon("COSTEELAB", "N; 8; 3").Pon("COSTEOBRA", "N; 8; 3")
        .Pon("COSTESELLA", "N; 8; 3").Pon("TOTCOSDPT", "N; 12; 3").Pon("TOTCOSOFE", "N; 12; 3");
    // ESTADO is a one-digit number from 2.25ß and a single character before it, like DPTTIPO just
    // above.
    if (beta)
        c.Pon("OFETIPO", "N; 1").Pon("TOTIMPDPT", "N; 12; 3").Pon("TOTIMPOFE", "N; 12; 3").Pon("ESTADO", "N; 1")
            .Pon("ESTADOBLO", "L").Pon("CONCOSPROV", "B");
    else
        c.Pon("IMPOPTIMIZ", "N; 12; 3").Pon("IMPOFERTAS", "N; 12; 3").Pon("ESTADO", "C; 1").Pon("DATOSAUX", "B")
            .Pon("CONCEPTOS", "B");
    if (v >= 2.25 - 1e-9)
        c.Pon("DPTNIVEL", "N; 1");
    if (v >= 2.29 - 1e-9)
        c.Pon("VERIVA", "L");
    return c.Defs();
}

// The lines of a journal as a version laid them out.
inline QStringList CamposLineasViejas(int diario, const QString& version)
{
    const double v = V(version);
    const bool beta = v >= V(Beta()) - 1e-9;
    const bool factura = diario == 4;
    Campos c(QLatin1String(TablaLineas(diario)));
    if (v >= 3.07 - 1e-9)
        return c.Defs();
    // Invoice lines skip both removals, so from 2.76 they already have the declared layout, while
    // the other journals reach it only at 3.07.
    if (!factura) {
        c.Quita({"VIDRIOINTE"});
        if (v < 3.02 - 1e-9)
            c.Quita({"VIDRIOCANT"});
    }
    if (v >= 2.76 - 1e-9)
        return c.Defs();
    c.Quita({"NUMERO", "DESCRIPCOP", "VIDRIOINC", "PANELINC", "ANGUJUNTAC", "PUERTACERR", "CANAL16", "MICROVENTI"})
        .QuitaPrefijo("MANO").QuitaPrefijo("PTJDTO").QuitaPrefijo("TOTCOS").QuitaPrefijo("TOTIMP")
        .QuitaPrefijo("TOTDTO");
    c.Pon(NumeroViejo(diario), "C; 10");
    if (diario == 1 && !beta)
        c.Quita({"VERSION"});
    c.Pon("HORASELAB", "N; 6; 2").Pon("HORASOBRA", "N; 6; 2").Pon("HORASSELLA", "N; 6; 2").Pon("COSTE", "N; 12; 3")
        .Pon("IMPORTEFIN", "N; 12; 3").Pon("IMPCDTO", "N; 12; 3");
    // Each ending gives a cost and an amount, for instance COSTEPRP and IMPORTEPRP: 24 fields for
    // the twelve endings. IMPORTE with three letters fills exactly the ten characters of a name.
    for (const char* s : {"PRP", "PRA", "PER", "ACC", "VID", "PAN", "CAJ", "ELA", "OBR", "SEL", "DPT", "OFE"}) {
        c.Pon((QByteArray("COSTE") + s).constData(), "N; 12; 3");
        c.Pon((QByteArray("IMPORTE") + s).constData(), "N; 12; 3");
    }
    // Six more fields from 2.25ß and two before it. The joined name is a temporary, which is
    // enough because Pon copies the text before the expression ends.
    for (const QString& s : beta ? QStringList{"LIB", "COO", "COV"} : QStringList{"CON"}) {
        c.Pon(("COSTE" + s.toLatin1()).constData(), "N; 12; 3");
        c.Pon(("IMPORTE" + s.toLatin1()).constData(), "N; 12; 3");
    }
    if (factura)
        c.Pon("PTJEDTO1", "N; 6; 2").Pon("PTJEDTO2", "N; 6; 2").Pon("PRORRADTO", "L");
    if (v >= 2.65 - 1e-9)
        c.Pon("JUNTACENTR", "N; 1").Pon("TIPOCIERRE", "N; 1");
    if (v >= 2.66 - 1e-9)
        c.Pon("CANAL16", "N; 1");
    // ESTRUCTU gives way to a code field whose name depends on the version, ESTRUCCODI from 2.25ß
    // and ESTRUCCOD before it. Invoice lines keep their ESTRUCTU and only change the glass fields.
    if (v < 2.49 - 1e-9) {
        c.Quita({"VIDRIO", "JUNQUILLOS", "SELLADO"}).Pon("VIDRIOCOD", "C; 13");
        if (!factura)
            c.Quita({"ESTRUCTU"}).Pon(beta ? "ESTRUCCODI" : "ESTRUCCOD", "C; 10").Pon("TIPOJUN", "C; 2")
                .Pon("USAGOMA", "C; 1");
    }
    if (!beta) {
        c.Quita({"MATERIADDS", "SERIE"}).Pon("ESTRUCSER", "C; 10").Pon("OKCALCEST", "L").Pon("DATOSPRESU", "B");
    }
    return c.Defs();
}

// The tags of the header (Lineas false) or lines of a journal in a version:
// before 2.76 the old tag on the old number field.
inline QStringList TagsDiarioViejo(int diario, bool lineas, const QString& version)
{
    const double v = V(version);
    const DataSchema::TTabla& d = DeclaracionTabla(QLatin1String(lineas ? TablaLineas(diario) : TablaCabecera(diario)));
    if (v >= 2.76 - 1e-9)
        return DataSchema::DefsTags(d);
    static const char* const tags[] = {"PRE", "PED", "ALB", "FAC"};
    QString k = QLatin1String(NumeroViejo(diario));
    if (diario == 1 && v >= V(Beta()) - 1e-9)
        k += QStringLiteral("+STR(VERSION,2)");
    if (lineas)
        k += QStringLiteral("+STR(LINEA,4)");
    return {QLatin1String(tags[diario - 1]) + QStringLiteral("; ") + k};
}

// The four journals of a folder rewritten empty in a version's layouts;
// below 2.25ß only quotes existed.
inline void EscribeDiariosViejos(const QString& carpeta, const QString& version)
{
    for (int diario = 1; diario <= 4; ++diario)
        for (bool lineas : {false, true}) {
            const DataSchema::TTabla& d =
                DeclaracionTabla(QLatin1String(lineas ? TablaLineas(diario) : TablaCabecera(diario)));
            const QString ruta = QDir(carpeta).filePath(d.Fichero);
            // Deleting comes before the version check on purpose: below 2.25ß the files of orders,
            // delivery notes and invoices must be gone, not left over from the first start.
            GeneralTable::Tabla_BorraFicheros(ruta);
            if (diario > 1 && V(version) < V(Beta()) - 1e-9)
                continue;
            // Layout and tags are asked for with the same journal and version, because the key
            // names fields such as LINEA and the old number.
            GeneralApollo::Apollo_CreaFicheroAbort(
                ruta, lineas ? CamposLineasViejas(diario, version) : CamposCabeceraVieja(diario, version),
                TagsDiarioViejo(diario, lineas, version));
        }
}

} // namespace upgradetest
