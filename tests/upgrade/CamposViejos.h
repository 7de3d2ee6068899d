#pragma once
// The field lists of the tables the upgrade converts, as older versions laid
// them out: today's declaration, less the fields a step adds, plus the old
// fields it reads in the version's band.  Used by the test writer of old
// folders and the upgrade's benchmark.
#include "foundation/GeneralApollo.h"
#include "store/Data_Schema.h"
#include "upgrade/Actualizar.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace upgradetest {

inline const DataSchema::TTabla& DeclaracionTabla(const QString& tabla)
{
    for (const DataSchema::TTabla& d : DataSchema::Tablas())
        if (GeneralApollo::Apollo_SinExtension(d.Fichero).compare(tabla, Qt::CaseInsensitive) == 0)
            return d;
    throw std::runtime_error("tabla desconocida");
}

inline double V(const QString& version)
{
    return talvex::Actualizar::VersionValor(version);
}
inline const QString& Beta()
{
    static const QString b = QStringLiteral("2.25") + QChar(0x00DF);
    return b;
}

// Definition strings of a field list being edited.
class Campos {
public:
    explicit Campos(const QString& tabla) : FDefs(DataSchema::DefsCampos(DeclaracionTabla(tabla))) {}
    Campos& Quita(std::initializer_list<const char*> nombres)
    {
        for (const char* n : nombres)
            FDefs.removeIf([&](const QString& d) { return d.section(QLatin1Char(';'), 0, 0).trimmed() == QLatin1String(n); });
        return *this;
    }
    Campos& QuitaPrefijo(const char* prefijo)
    {
        FDefs.removeIf([&](const QString& d) { return d.trimmed().startsWith(QLatin1String(prefijo)); });
        return *this;
    }
    Campos& Pon(const char* nombre, const char* tipo)
    {
        FDefs << QString::fromLatin1(nombre).leftJustified(10) + QStringLiteral("; ") + QLatin1String(tipo);
        return *this;
    }
    const QStringList& Defs() const { return FDefs; }

private:
    QStringList FDefs;
};

// The old layout of a table in a version; empty when the version lacked the
// table; today's when nothing the upgrade reads differs.
inline QStringList CamposViejos(const QString& tabla, const QString& version)
{
    const double v = V(version);
    const bool beta = v >= V(Beta()) - 1e-9;
    const QString t = tabla.toUpper();
    if (t == QLatin1String("CONFIGUR")) {
        if (v >= 2.76 - 1e-9)
            return Campos(t).Defs();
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
    if (t == QLatin1String("MATELIBR") || t == QLatin1String("MATELIB2"))
        return beta ? Campos(t).Defs() : QStringList();
    if (t == QLatin1String("VIDRIOS")) {
        if (v >= 2.99 - 1e-9)
            return Campos(t).Defs();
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
    // Journal lines from 2.77 (older layouts belong to the full conversion).
    if (t == QLatin1String("PRESUPU1") || t == QLatin1String("PEDIDOS1") || t == QLatin1String("ALBARAN1")) {
        Campos c(t);
        if (v < 3.07 - 1e-9)
            c.Quita({"VIDRIOINTE"});
        if (v < 3.02 - 1e-9)
            c.Quita({"VIDRIOCANT"});
        return c.Defs();
    }
    if (t == QLatin1String("ESTRUCTU")) {
        if (v >= 3.07 - 1e-9)
            return Campos(t).Defs();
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
    return Campos(t).Defs();
}

} // namespace upgradetest
