#pragma once
// The accessory listing (ACCESORI): five kinds, four of one line or card per
// accessory (Normal, "Solo códigos" in six page columns, "Datos gráficos"
// as picture cards six across, "Datos técnicos") and "Acabados", the
// accessory's finish costs from ACCESOR2 in three page columns; filtered by
// code, supplier, regrouping, finish (that kind only), type, state, unit,
// an equivalent on offer and a new code.
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "report/Report.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace talvex {

class TListado_Fichero_Accesorios_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;   // 0 Normal … 4 Acabados
    std::unique_ptr<TFiltros_String> FilAccesorio, FilProveedor, FilReagrupamiento, FilAcabado;
    std::uint8_t FilTipo = 0, FilEstado = 0, FilUnidad = 0;
    std::int32_t FilOferta = 0;        // 1 with an equivalent on offer, 2 without
    std::int32_t FilCodigoNuevo = 0;   // 1 with a new code, 2 without
    void Campos(Listados::TCampos& C) override;
};

namespace Listado_Fichero_Accesorios {

enum TListado : std::int32_t { laNormal, laSoloCodigos, laDatosGraficos, laDatosTecnicos, laAcabados };
constexpr int kListados = laAcabados + 1;

extern const QStringList kListadosTextos;
extern const QStringList kOrdenes;
extern const QStringList kOfertas;
extern const QStringList kCodigoNuevo;

// An accessory row as the filters see it.
struct TFilaAccesorio {
    QString Codigo, Proveedor, Reagrupamiento, CodigoNuevo, OfertaCodigo;
    int Tipo = 0, Estado = 0, Unidad = 0;
};
bool PasaFiltros(const TListado_Fichero_Accesorios_Parametros& P, const TFilaAccesorio& F);
// The finish filter's label, edit and button are shown for this kind only.
bool MuestraAcabado(int Listado);
QStringList Definiciones(int Listado);
QStringList DefinicionesDetalle();
// A finish row's cost (three decimals, empty for 0) and discount mark.
QString CosteTexto(double Coste);
QString HayDtoTexto(bool HayDto);
QString Titulo(const TListado_Fichero_Accesorios_Parametros& P);

Listados::TGuardado& Guardado();
// Table ACCESORI, permission 179.
bool Abrir();

} // namespace Listado_Fichero_Accesorios

class TListado_Fichero_Accesorios_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Accesorios_Form(QWidget* parent = nullptr);
    ~TListado_Fichero_Accesorios_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;
    // Shows the finish filter for the kind the combo shows.
    void MuestraFiltros();

    TListado_Fichero_Accesorios_Parametros FParametrosAccesorios;
    db::TClientDataSet TablaTmpMaster{QStringLiteral("TablaTmpMaster")};
    db::TClientDataSet TablaTmpDetail{QStringLiteral("TablaTmpDetail")};
    db::TDataSource TablaTmpMaster_DS{&TablaTmpMaster, QStringLiteral("TablaTmpMaster_DS")};
    report::TReport ReportNormal{QStringLiteral("ReportNormal")};
    report::TReport ReportSoloCodigos{QStringLiteral("ReportSoloCodigos")};
    report::TReport ReportDatosGraficos{QStringLiteral("ReportDatosGraficos")};
    report::TReport ReportDatosTecnicos{QStringLiteral("ReportDatosTecnicos")};
    report::TReport ReportAcabados{QStringLiteral("ReportAcabados")};
    report::TReport* Informe(int Listado);

    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilasMaster, FFilasDetalle;

protected:
    void LlenaCombos() override;
    void AlMostrar() override;

private:
    void disenya(int Listado);
    std::array<bool, Listado_Fichero_Accesorios::kListados> FDisenyado{};
};

} // namespace talvex
