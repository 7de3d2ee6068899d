#pragma once
// The glazing-bead table listing (TABJUNQU): "Normal" (code and name) or
// "Componentes" (under each table its rows: bead kind, sealing, glass
// thickness, beads, inner gasket and corner piece), "Total tablas:" counting
// tables.
#include "foundation/enums/Enums_Structure.h"
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "report/Report.h"

#include <QStringList>

#include <array>

namespace talvex {

class TListado_Fichero_TablasJunquillos_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;   // 0 Normal, 1 Componentes
    std::unique_ptr<TFiltros_String> FilTabla;
    void Campos(Listados::TCampos& C) override;
};

namespace Listado_Fichero_TablasJunquillos {

enum TListado : std::int32_t { ltNormal, ltComponentes };
extern const QStringList kListados;
extern const QStringList kOrdenes;
extern const QStringList kDefiniciones;
extern const QStringList kDefinicionesLineas;

// A row's beads: the first code and the second, joined, when both are
// given, by "  + " for a bead with a reducer and " / " otherwise.
QString JunquillosTexto(const QString& Junquillo1, const QString& Junquillo2,
                        Datos::TDatosEstructura_JunquillosExt TipoJunquillo);

Listados::TGuardado& Guardado();
// Table TABJUNQU, permission 176.
bool Abrir();

} // namespace Listado_Fichero_TablasJunquillos

class TListado_Fichero_TablasJunquillos_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_TablasJunquillos_Form(QWidget* parent = nullptr);
    ~TListado_Fichero_TablasJunquillos_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;

    TListado_Fichero_TablasJunquillos_Parametros FParametrosTablas;
    db::TClientDataSet TablaTmp{QStringLiteral("TablaTmp")};
    db::TClientDataSet TablaTmpLin{QStringLiteral("TablaTmpLin")};
    db::TDataSource TablaTmp_DS{&TablaTmp, QStringLiteral("TablaTmp_DS")};
    report::TReport ReportNormal{QStringLiteral("ReportNormal")};
    report::TReport ReportElementos{QStringLiteral("ReportElementos")};

    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilas, FFilasLineas;

private:
    void disenya(int Listado);
    std::array<bool, 2> FDisenyado{};
};

} // namespace talvex
