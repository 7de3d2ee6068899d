/*
 * Builds a fresh set of journal tables for each test and hands them out by journal. SetUp creates
 * and opens a header and a lines table for each entry of kDiarios; Cabecera and Lineas map a
 * journal to its TData member, and the column helpers act on whatever record that table is on.
 * TablaSin makes a separate table for the cases where columns are missing.
 */
#pragma once
// The eight journal tables created from their declared layouts in a
// temporary folder, open, for the header and line record tests.
#include "foundation/enums/Enums_Documents.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable_Fields.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace documentostest {

using talvex::Datos::TDatosDiario;

// Cabecera and Lineas return the invoice tables by default, so a journal added here needs its own
// case in both; otherwise SetUp would create the invoice tables a second time.
inline const TDatosDiario kDiarios[] = {talvex::Datos::dd_Presupuestos, talvex::Datos::dd_Pedidos,
                                        talvex::Datos::dd_Albaranes, talvex::Datos::dd_Facturas};

class DiariosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion returns from SetUp with D still null, which is why TearDown tests it.
        ASSERT_TRUE(Dir.isValid());
        D = std::make_unique<TData>(Dir.path());
        for (TDatosDiario d : kDiarios) {
            for (GeneralApollo::TApolloTable2* t : {Cabecera(d), Lineas(d)}) {
                t->Crea();
                t->Abre();
            }
        }
    }
    void TearDown() override
    {
        if (D)
            D->CierraTodas();
    }

    GeneralApollo::TApolloTable2* Cabecera(TDatosDiario d) const
    {
        switch (d) {
        case talvex::Datos::dd_Presupuestos: return &D->Presupue;
        case talvex::Datos::dd_Pedidos: return &D->Pedidos;
        case talvex::Datos::dd_Albaranes: return &D->Albarane;
        default: return &D->Facturas;
        }
    }
    GeneralApollo::TApolloTable2* Lineas(TDatosDiario d) const
    {
        switch (d) {
        case talvex::Datos::dd_Presupuestos: return &D->Presupu1;
        case talvex::Datos::dd_Pedidos: return &D->Pedidos1;
        case talvex::Datos::dd_Albaranes: return &D->Albaran1;
        default: return &D->Factura1;
        }
    }

    // The stored bytes of a column of the current record (empty when null).
    static QByteArray Bytes(db::TDataSet* t, const char* col)
    {
        return t->FieldByName(QString::fromLatin1(col))->AsBytes();
    }
    static bool EsNulo(db::TDataSet* t, const char* col) { return t->FieldByName(QString::fromLatin1(col))->IsNull(); }
    static void PonBytes(db::TDataSet* t, const char* col, const QByteArray& b)
    {
        t->FieldByName(QString::fromLatin1(col))->SetAsBytes(b);
    }

    // A standalone table with a declared journal layout minus some columns,
    // open, in a sub-folder.
    std::unique_ptr<GeneralApollo::TApolloTable2> TablaSin(const GeneralApollo::TApolloTable2* modelo,
                                                           const QStringList& sinColumnas)
    {
        auto t = std::make_unique<GeneralApollo::TApolloTable2>(QStringLiteral("Recortada"));
        t->SetDatabaseName(Dir.filePath(QStringLiteral("recortada")));
        QDir().mkpath(Dir.filePath(QStringLiteral("recortada")));
        t->SetTableName(QStringLiteral("RECORTADA"));
        QStringList defs = modelo->DefsCampos();
        // The column name is the first part of a definition, up to the semicolon. It must match
        // exactly, case included, or the column stays in the table.
        defs.removeIf([&](const QString& def) { return sinColumnas.contains(def.section(u';', 0, 0).trimmed()); });
        t->SetDefsCampos(defs);
        t->Crea();
        t->Abre();
        return t;
    }

    // Declared before D so that it is destroyed after it: the folder is removed once the store is
    // gone.
    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
};

} // namespace documentostest
