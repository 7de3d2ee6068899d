#pragma once
// The profile listing (PERFILES): nine kinds chosen on the options window.
// Four print one line or card per profile from its row (Normal, "Solo
// códigos" in six page columns, "Datos gráficos" as cards four across with
// the drawing, "Datos técnicos"); five print under each profile its items
// of the in-memory profile model (uses, finishes with their cost,
// associated profiles, associated accessories, points), each kind with a
// filter page of its own.  A profile none of whose items passes those
// filters is neither printed nor counted.
#include "foundation/enums/Enums_Common.h"
#include "listings/frame/Listado_Datos.h"
#include "listings/frame/Listado_Form.h"
#include "listings/frame/Listado_Parametros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "report/Report.h"

#include <QStringList>

#include <array>
#include <cstdint>

class QTabWidget;

namespace db {
class TApolloTable;
}

namespace talvex {

struct TDatos_Perfil_Utilizaciones_Item;
struct TDatos_Perfil_Acabados_Item;
struct TDatos_Perfil_Perfiles_Item;
struct TDatos_Perfil_Accesorios_Item;
struct TDatos_Perfil_Puntos_Item;

enum TListado_Fichero_Perfiles_Listado : std::uint8_t {
    lfpl_Unknow,
    lfpl_Normal,
    lfpl_SoloCodigos,
    lfpl_DatosGraficos,
    lfpl_DatosTecnicos,
    lfpl_Utilizaciones,
    lfpl_Acabados,
    lfpl_PerfilesAsociados,
    lfpl_AccesoriosAsociados,
    lfpl_Puntos,
};
constexpr int kListadosPerfiles = lfpl_Puntos + 1;

class TListado_Fichero_Perfiles_Parametros : public Listados::TListado_Parametros {
public:
    std::uint8_t Listado = lfpl_Normal;
    // Page "Filtros".
    std::unique_ptr<TFiltros_String> FilPerfil, FilSerie, FilProveedor, FilReagrupamiento, FilTabJunquillos;
    std::uint8_t FilMaterial = 0, FilEstado = 0;
    std::int32_t FilCodigoNuevo = 0;   // 1 with a new code, 2 without
    // "Filtros utilización".
    std::uint8_t FilUtilizacion_Utilizacion = 0;
    std::unique_ptr<TFiltros_String> FilUtilizacion_Subutilizacion;
    std::uint8_t FilUtilizacion_Giro = 0, FilUtilizacion_TipoAcabado = 0, FilUtilizacion_SiApertura = 0,
                 FilUtilizacion_SiLado = 0;
    // "Filtros acabado".
    std::unique_ptr<TFiltros_String> FilAcabado_Acabado;
    // "Filtros perfil asoc.".
    std::uint8_t FilPerfilAsociado_Utilizacion = 0;
    std::unique_ptr<TFiltros_String> FilPerfilAsociado_Subutilizacion, FilPerfilAsociado_OtroCodigo;
    std::uint8_t FilPerfilAsociado_OtroUtilizacion = 0;
    std::unique_ptr<TFiltros_String> FilPerfilAsociado_OtroSubutilizacion;
    std::uint8_t FilPerfilAsociado_OtroEstado = 0, FilPerfilAsociado_CorteIzq = 0, FilPerfilAsociado_CorteDer = 0,
                 FilPerfilAsociado_SiEmparejado = 0, FilPerfilAsociado_SiMecanismo = 0,
                 FilPerfilAsociado_SiApertura = 0, FilPerfilAsociado_SiLado = 0, FilPerfilAsociado_SiTipoCierre = 0,
                 FilPerfilAsociado_SiCalidad = 0, FilPerfilAsociado_SiCorte = 0;
    // "Filtros accesorio asoc.".
    std::uint8_t FilAccesorioAsociado_Utilizacion = 0;
    std::unique_ptr<TFiltros_String> FilAccesorioAsociado_Subutilizacion, FilAccesorioAsociado_Accesorio;
    std::uint8_t FilAccesorioAsociado_Tipo = 0, FilAccesorioAsociado_SiEmparejado = 0,
                 FilAccesorioAsociado_SiMecanismo = 0, FilAccesorioAsociado_SiCanal16 = 0,
                 FilAccesorioAsociado_SiApertura = 0, FilAccesorioAsociado_SiLado = 0,
                 FilAccesorioAsociado_SiXUnidades = 0, FilAccesorioAsociado_SiTipoCierre = 0,
                 FilAccesorioAsociado_SiSellado = 0, FilAccesorioAsociado_SiJuntaCentral = 0,
                 FilAccesorioAsociado_SiCalidad = 0, FilAccesorioAsociado_SiMicroventilacion = 0;
    // "Filtros punto".
    std::uint8_t FilPunto_Utilizacion = 0;
    std::unique_ptr<TFiltros_String> FilPunto_Subutilizacion;
    std::uint8_t FilPunto_Tipo = 0, FilPunto_OtroUtilizacion = 0;
    // 1 the other without sub-use, 2 with an empty one, 3 with one the code filter accepts.
    std::int32_t FilPunto_OtroSubutilizacionTip = 0;
    std::unique_ptr<TFiltros_String> FilPunto_OtroSubutilizacionCod;
    std::uint8_t FilPunto_SiCorte = 0, FilPunto_SiLado = 0, FilPunto_Recomendado = 0;

    void Campos(Listados::TCampos& C) override;
    void Defectos() override;
};

namespace Listado_Fichero_Perfiles {

// The six filter pages.
enum TPagina : std::uint8_t { pfFiltros, pfUtilizacion, pfAcabado, pfPerfilAsociado, pfAccesorioAsociado, pfPunto };
constexpr int kPaginas = pfPunto + 1;

// One filter of the record: its field, page, caption and kind.  A string
// filter has its pad length, chooser and title words; an enumeration its
// combo filler, the title line's start and the value's text; a list its
// items.
struct TFiltroPerfil {
    const char* Nombre;   // the field ("FilSerie"); its control is "Edt" + it
    TPagina Pagina;
    const char* Caption;
    int PadLen = 0;
    std::unique_ptr<TFiltros_String> TListado_Fichero_Perfiles_Parametros::* Filtro = nullptr;
    Listados::TSelecciona Selecciona = nullptr;
    Listados::TPalabras Palabras{};
    std::uint8_t TListado_Fichero_Perfiles_Parametros::* Byte = nullptr;
    void (*Llena)(Datos::ComboTarget* Combo, bool ConTodos) = nullptr;
    const char* Titulo = nullptr;     // "Solo perfiles del material: "
    QString (*Texto)(int Valor) = nullptr;
    std::int32_t TListado_Fichero_Perfiles_Parametros::* Entero = nullptr;
    QStringList Items{};
};
// Every filter in the record's order.
const std::vector<TFiltroPerfil>& Filtros();

extern const QStringList kListados;   // the kind combo, item index = kind - 1
extern const QStringList kOrdenes;
extern const QStringList kCodigoNuevo;
extern const QStringList kOtroSubutilizacionTip;

// The page a kind's own filters are on (pfFiltros for the four one-line kinds).
TPagina PaginaDe(int Listado);
// Which pages and whether the other sub-use code is shown for the kind and
// the other-sub-use choice of the combos.
struct TVisibles {
    std::array<bool, kPaginas> Paginas{};
    bool OtroSubutilizacionCod = false;
};
TVisibles FiltrosVisibles(int Listado, int OtroSubutilizacionTip);
// The kinds that print costs (offered only with right 7).
bool ConCostes(int Listado);

// A profile row as the general filters see it.
struct TFilaPerfil {
    QString Codigo, Serie, Proveedor, Reagrupamiento, TablaJunquillos, CodigoNuevo;
    int Material = 0;
    int Estado = 0;   // outside 1..4 read as 0
};
bool PasaGenerales(const TListado_Fichero_Perfiles_Parametros& P, const TFilaPerfil& F);
// The filters of each detail kind on one item; EstadoOtro is the state of
// the associated profile.
bool PasaUtilizacion(const TListado_Fichero_Perfiles_Parametros& P, const TDatos_Perfil_Utilizaciones_Item& I);
bool PasaAcabado(const TListado_Fichero_Perfiles_Parametros& P, const TDatos_Perfil_Acabados_Item& I);
bool PasaPerfilAsociado(const TListado_Fichero_Perfiles_Parametros& P, const TDatos_Perfil_Perfiles_Item& I,
                        int EstadoOtro);
bool PasaAccesorioAsociado(const TListado_Fichero_Perfiles_Parametros& P, const TDatos_Perfil_Accesorios_Item& I);
bool PasaPunto(const TListado_Fichero_Perfiles_Parametros& P, const TDatos_Perfil_Puntos_Item& I);

// The title: company, order, the general filters and the kind's own.
QString Titulo(const TListado_Fichero_Perfiles_Parametros& P);

// Texts of the rows.
QString MedidaTexto(double Medida);   // DIBALTO, DIBANCHO: 1.250, 12,5, 0
QString CosteTexto(double Coste);     // a finish's cost: 12, 12,500, empty for 0
// Texts 3 onward, non-empty, each in brackets, two blanks between them.
QString CondicionesUnidas(const QStringList& Textos, int Desde);
// The report functions' answers.
QString UtilizacionYSubutilizacionATexto(int Utilizacion, const QString& Subutilizacion);
QString PuntoCasoANombre(int Caso);

// Definitions of the master and detail datasets of a kind, the detail's sort.
QStringList DefinicionesMaster(int Listado);
QStringList DefinicionesDetalle(int Listado);
QString OrdenDetalle(int Listado);

Listados::TGuardado& Guardado();
// Table PERFILES, permission 178.
bool Abrir();

} // namespace Listado_Fichero_Perfiles

class TListado_Fichero_Perfiles_Form : public Listados::TListado_Form {
    Q_OBJECT
public:
    explicit TListado_Fichero_Perfiles_Form(QWidget* parent = nullptr);
    ~TListado_Fichero_Perfiles_Form() override;
    void Form_OnCreate() override;
    void Form_OnDestroy() override;
    bool Listar() override;
    // Shows the kind's filter page (and the other sub-use code) as the
    // combos stand.
    void MuestraFiltros();

    TListado_Fichero_Perfiles_Parametros FParametrosPerfiles;
    db::TClientDataSet TablaTmpMaster{QStringLiteral("TablaTmpMaster")};
    db::TClientDataSet TablaTmpDetail{QStringLiteral("TablaTmpDetail")};
    db::TDataSource TablaTmpMaster_DS{&TablaTmpMaster, QStringLiteral("TablaTmpMaster_DS")};
    report::TReport ReportNormal{QStringLiteral("ReportNormal")};
    report::TReport ReportSoloCodigos{QStringLiteral("ReportSoloCodigos")};
    report::TReport ReportDatosGraficos{QStringLiteral("ReportDatosGraficos")};
    report::TReport ReportDatosTecnicos{QStringLiteral("ReportDatosTecnicos")};
    report::TReport ReportUtilizaciones{QStringLiteral("ReportUtilizaciones")};
    report::TReport ReportAcabados{QStringLiteral("ReportAcabados")};
    report::TReport ReportPerfiles{QStringLiteral("ReportPerfiles")};
    report::TReport ReportAccesorios{QStringLiteral("ReportAccesorios")};
    report::TReport ReportPuntos{QStringLiteral("ReportPuntos")};
    // The report of a kind (null for lfpl_Unknow or another value).
    report::TReport* Informe(int Listado);

    QTabWidget* PageControl = nullptr;

    // What the last Listar did: its title, the profiles read, and (with
    // FGuardarFilas) the rows of both datasets in their order.
    QString FTitulo;
    int FLeidos = 0;
    bool FGuardarFilas = false;
    QList<QVariantMap> FFilasMaster, FFilasDetalle;

protected:
    void LlenaCombos() override;
    void AlMostrar() override;
    std::vector<QWidget*> ControlesFoco() const override;

private:
    // Builder pieces (the detail kinds in Listado_Fichero_Perfiles_Detalles.cpp,
    // the layouts in Listado_Fichero_Perfiles_Informes.cpp).
    void anyadeMaster(db::TApolloTable* Tabla, const Listado_Fichero_Perfiles::TFilaPerfil& F, const QString& Nombre);
    void anyadeDetalles(db::TApolloTable* Tabla, const Listado_Fichero_Perfiles::TFilaPerfil& F,
                        const QString& Nombre);
    void disenya(int Listado);
    std::array<bool, kListadosPerfiles> FDisenyado{};
};

} // namespace talvex
