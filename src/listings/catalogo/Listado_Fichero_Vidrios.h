#pragma once
// The glass listing (VIDRIOS): "Normal" (thicknesses, supplier, regrouping)
// or "Costes" (A4 landscape: the nine cost values, each followed by the
// family's mark when the glass's family sets it, and "+" for a glass with
// price steps), from each glass's record and its family's.  A family filter
// of one value or a range walks the family-and-code key.
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "report/Report.h"

#include <QStringList>

#include <array>

class TDatos_VidrioFam;
class TDatos_VidrioVid;

namespace talvex {

class TListado_Fichero_Vidrios_Parametros : public Listados::TListado_Parametros {
public:
    std::int32_t Listado = 0;   // 0 Normal, 1 Costes
    std::unique_ptr<TFiltros_String> FilVidrio, FilFamilia, FilProveedor, FilReagrupamiento;
    void Campos(Listados::TCampos& C) override;
};

namespace Listado_Fichero_Vidrios {

enum TListado : std::int32_t { lvNormal, lvCostes };

extern const QStringList kListados;
extern const QStringList kOrdenes;
extern const QStringList kOrdenCampos;
QStringList Definiciones(int Listado);
// The family's mark after a cost value (the symbol font's heart), or "".
extern const QString kMarcaFamilia;

// The cost columns of "Costes": field, caption, the glass's value, whether
// the family sets it.
struct TCosteVidrio {
    const char* Campo;
    const char* Caption;
    double (*Valor)(const TDatos_VidrioVid& V);
    bool (*DeFamilia)(const TDatos_VidrioFam& F);
};
const std::vector<TCosteVidrio>& Costes();
// "+" when any of the glass's five step tables has a step.
QString TramosTexto(const TDatos_VidrioVid& V);

Listados::TGuardado& Guardado();
// Table VIDRIOS, permission 180.
bool Abrir();

} // namespace Listado_Fichero_Vidrios

class TListado_Fichero_Vidrios_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Vidrios_Form(QWidget* parent = nullptr);
    ~TListado_Fichero_Vidrios_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;

    TListado_Fichero_Vidrios_Parametros FParametrosVidrios;
    db::TClientDataSet TablaTmp{QStringLiteral("TablaTmp")};
    report::TReport ReportNormal{QStringLiteral("ReportNormal")};
    report::TReport ReportCostes{QStringLiteral("ReportCostes")};

    // What the last Listar did: its title, the index walked, the glasses
    // read, and (with FGuardarFilas) the rows in their order.
    QString FTitulo;
    QString FIndice;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilas;

protected:
    void LlenaCombos() override;

private:
    void disenya(int Listado);
    std::array<bool, 2> FDisenyado{};
};

} // namespace talvex
