#pragma once
// The reference catalogue and the reference window, built in code through the
// catalogue's own writers (profile model sets, bead-table, glass, distance
// and configuration writers, the table layer for plain master rows).
//
// Series S70: bar 6500, saw 4, trim 10. Supplier P1 with discounts 10 % and
// 5 %. Finish BL. Profiles, drawings 70 x 60, series S70, supplier P1:
//   M70 frame (dpuPriCerco), H70 sash (dpuPriHoja, hinged sashes only),
//   J20 glazing bead (dpuPriJunquillo), I30 inverter (dpuSecInversora);
//   M70 and H70 carry the bead table TJ1.
// Junction points (X in mm on the section drawings):
//   M70 opening (dptcVano) -10: the frame's face runs 10 inside the module;
//   M70/M70 mitre 10, H70/H70 mitre 0;
//   M70 against H70 50, H70 against M70 8: a sash face 42 inside the frame's;
//   M70 against M70 -5: frames of modules side by side 5 in from the joint;
//   H70 against H70 4: meeting leaves run 4 past the axis (overlap 8);
//   H70 against J20 5, J20 against H70 5: the bead sits on the sash's face;
//   M70 against J20 5, J20 against M70 5 (glazing straight into the frame);
//   J20/J20 square cut (0) 20, square cut (90) 0: a 20 wide bead;
//   J20 and M70 against glass 20; I30 parallel to H70 -80, I30 against H70 15.
// Rules: H70 -> I30 on the inverter side (cut 0 both ends); M70: a corner
// piece ESC70 per mitred corner; H70: two hinges BIS on each hinge side, a
// handle MAN on the handle side, gasket JUN one per metre.
// Bead table TJ1: straight clip-on beads (horizontal 0, vertical 90), rubber
// sealing, 24 mm glass: bead J20, inner gasket JINT, no corner piece.
// Glass V4164: 24 mm, 40.00 per m2, minimum 0.50 m2. Default distance row:
// glass 12, panel 10. Box CAJ1 (height 180, 15 past each side), panel PAN24
// (24 mm).
// For the layered, sliding and slat structures: D70 divisor (box start 0,
// middle 35: 35 either side of the axis; against M70 70), M70 against D70
// -10; T40 cover strip (box start 40, mitre 0, against P40 5); P40 sub-frame
// (opening 30, mitre 0, against T40 45); C70 sliding sash (against M70 8,
// against C70 20, mitre 0, against J20 5); M70 against slats L25 50. Slat set
// L25: pitch 40, first slat at 10, slat LM25 4 shorter than the opening,
// support SL25 two at the opening's height, two caps TAP per slat.
//
// Used by the structure tests and the calculation benchmark; the demo data
// may reuse LlenaCatalogoReferencia and VentanaReferencia as they are.
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "demo/Demo.h"
#include "demo/Demo_Reglas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "structure/Estructura.h"

#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace talvex::referencia {

inline const QString kSerie = QStringLiteral("S70");
inline const QString kProveedor = QStringLiteral("P1");
inline const QString kAcabado = QStringLiteral("BL");
inline const QString kMarco = QStringLiteral("M70");
inline const QString kHoja = QStringLiteral("H70");
inline const QString kJunquillo = QStringLiteral("J20");
inline const QString kInversora = QStringLiteral("I30");
inline const QString kTablaJunquillos = QStringLiteral("TJ1");
inline const QString kVidrio = QStringLiteral("V4164");
inline const QString kCajon = QStringLiteral("CAJ1");
inline const QString kPanel = QStringLiteral("PAN24");
inline const QString kDivisor = QStringLiteral("D70");
inline const QString kTapajuntas = QStringLiteral("T40");
inline const QString kPrecerco = QStringLiteral("P40");
inline const QString kCorredera = QStringLiteral("C70");
inline const QString kLamas = QStringLiteral("L25");

inline void ExigeReferencia(bool ok, const char* que)
{
    if (!ok)
        throw std::runtime_error(std::string("catálogo de referencia: ") + que);
}

// The tables the catalogue, the calculation and the costing use.
inline std::vector<GeneralApollo::TApolloTable2*> TablasReferencia(TData& d)
{
    return {&d.Configur, &d.KorvaData, &d.Acabados, &d.Series,   &d.Proveedo, &d.Cajones,  &d.Paneles,
            &d.Paneles2, &d.Vidrios,   &d.VidriosFam, &d.Barrotil, &d.Barroti2, &d.Accesori, &d.Accesor2,
            &d.Perfiles, &d.Tabjunqu,  &d.Lamas,    &d.Frailero, &d.MateLibr, &d.MateLib2};
}


// Fills the open tables of Data and the profile model's instances (created by
// the caller), then loads the program's bead tables and distances from them.
inline void LlenaCatalogoReferencia(TData& d)
{
    using namespace Datos;
    namespace DP = talvex::Datos_Perfil;

    Demo::Alta(d.Series, {{"CODIGO", kSerie}, {"NOMBRE", "Serie 70"}, {"MATERIAL", int(dpmAluminio)},
                              {"ESTADO", int(daeOk)}, {"DPTMEDBAR", 6500}, {"DPTMEDSIE", 4}, {"DPTMEDDES", 10},
                              {"PROVEEDOR", kProveedor}});
    Demo::Alta(d.Proveedo, {{"CODIGO", kProveedor}, {"NOMBRE", "Proveedor uno"}, {"PORDTO1", 10}, {"PORDTO2", 5}});
    Demo::Alta(d.Acabados, {{"CODIGO", kAcabado}, {"NOMBRE", "Blanco"}, {"ENPERFILES", true},
                                {"ENPERFILEI", true}, {"ENPERFILEM", true}, {"ENACCESORI", true}, {"ENPANELES", true}});

    // Configuration: bar defaults, default options and the distance row.
    {
        TDatos_DistanciasVidrios dist;
        ExigeReferencia(dist.Items_Add(QStringLiteral("Por defecto"), QString(), 12, 10) >= 0, "distancias");
        d.Configur.Append();
        d.Configur.FieldByName(QStringLiteral("DPTMEDBAR"))->SetAsVariant(6500);
        d.Configur.FieldByName(QStringLiteral("DPTMEDSIE"))->SetAsVariant(4);
        d.Configur.FieldByName(QStringLiteral("DPTMEDDES"))->SetAsVariant(10);
        d.Configur.FieldByName(QStringLiteral("VIDRIO"))->SetAsVariant(kVidrio);
        d.Configur.FieldByName(QStringLiteral("JUNQUILLOS"))->SetAsVariant(int(dejRectoCliparH0V90));
        d.Configur.FieldByName(QStringLiteral("SELLADO"))->SetAsVariant(int(desGoma));
        ExigeReferencia(dist.SaveTo_BlobField(d.Configur.FieldByName(QStringLiteral("DISTVIDPAN"))), "distancias");
        d.Configur.Post();
        d.ConfigurAUX.Refresh();
        DatosDistanciasVidrios_Carga();
        ExigeReferencia(DatosDistanciasVidrios->Items_Count() == 1, "distancias leídas");
    }

    // Profiles: table rows and the model's sets.
    struct TPerfilRef {
        QString Codigo;
        const char* Nombre;
        TDatosPerfil_Utilizacion Uso;
        TDatosPerfil_TipoAcabado Acabado;
        TDatosPerfil_Utilizacion_SiApertura SiApertura;
        QString Tabla;
        double Coste;
    };
    const TPerfilRef perfiles[] = {
        {kMarco, "Marco 70", dpuPriCerco, dptaNormal, dpusaIndiferente, kTablaJunquillos, 9.0},
        {kHoja, "Hoja 70", dpuPriHoja, dptaNormal, dpusaHojaAbisagrada, kTablaJunquillos, 10.0},
        {kJunquillo, "Junquillo 20", dpuPriJunquillo, dptaInterno, dpusaIndiferente, QString(), 2.0},
        {kInversora, "Inversora 30", dpuSecInversora, dptaNormal, dpusaIndiferente, QString(), 4.0},
        {kDivisor, "Divisor 70", dpuPriDivisor, dptaNormal, dpusaIndiferente, kTablaJunquillos, 11.0},
        {kTapajuntas, "Tapajuntas 40", dpuPriTapajuntas, dptaNormal, dpusaIndiferente, QString(), 3.0},
        {kPrecerco, "Precerco 40", dpuPriPrecerco, dptaNormal, dpusaIndiferente, QString(), 3.5},
        {kCorredera, "Hoja corredera 70", dpuPriHoja, dptaNormal, dpusaHojaCorredera, kTablaJunquillos, 9.5},
        {QStringLiteral("LM25"), "Lama 25", dpuUnknow, dptaNormal, dpusaIndiferente, QString(), 1.5},
        {QStringLiteral("SL25"), "Soporte de lamas", dpuUnknow, dptaNormal, dpusaIndiferente, QString(), 1.0},
    };
    for (const TPerfilRef& p : perfiles) {
        Demo::Alta(d.Perfiles, {{"CODIGO", p.Codigo}, {"NOMBRE", p.Nombre}, {"SERIE", kSerie},
                                    {"ESTADO", int(daeOk)}, {"OK", true}, {"PROVEEDOR", kProveedor},
                                    {"DIBANCHO", 70}, {"DIBALTO", 60}, {"MATERIAL", int(dpmAluminio)},
                                    {"TABJUNQCOD", p.Tabla}, {"DPTMEDBAR", 6500}, {"DPTMEDSIE", 4},
                                    {"DPTMEDDES", 10}, {"PESO", 1.5}});
        TDatos_Perfil_Basicos_Item b;
        b.Perfil = p.Codigo;
        b.Nombre = QString::fromUtf8(p.Nombre);
        b.Serie = kSerie;
        b.Estado = daeOk;
        b.Ok = true;
        b.Proveedor = kProveedor;
        b.DibAncho = 70;
        b.DibAlto = 60;
        b.Material = dpmAluminio;
        b.TablaJunquillos = p.Tabla;
        b.MedidaBarra = 6500;
        b.MedidaDescabezado = 10;
        b.MedidaCorte = 4;
        b.Peso = 1.5;
        b.Usuario = QStringLiteral("SUPER");
        ExigeReferencia(DP::DatosPerfilesBasicos->UpdateItem(b), "perfil");
        if (p.Uso != dpuUnknow)
            ExigeReferencia(DP::DatosPerfilesUtilizaciones->ItemAdd(p.Codigo, p.Uso, QString(), dpgNinguno,
                                                                    p.Acabado, p.SiApertura, dpuslIndiferente,
                                                                    dpuc_Indiferente) >= 0,
                            "utilización");
        ExigeReferencia(DP::DatosPerfilesAcabados->ItemAdd(p.Codigo, kAcabado, p.Coste) >= 0, "acabado");
    }

    const TDatos_Perfil_Puntos_Item puntos[] = {
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcVano, -10),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcCorteInglete, 10, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaPerfil, 50, dpuPriHoja, kHoja),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaPerfil, 55, dpuPriJunquillo, kJunquillo),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaPerfil, -10, dpuPriDivisor, kDivisor),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaLamas, 50, dpuUnknow, kLamas),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaPerfil, -5, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kMarco, dpuPriCerco, dptcAcoplaVidrioPanel, 20),
        Demo::PuntoPerfil(kHoja, dpuPriHoja, dptcAcoplaPerfil, 8, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kHoja, dpuPriHoja, dptcAcoplaPerfil, 4, dpuPriHoja, kHoja),
        Demo::PuntoPerfil(kHoja, dpuPriHoja, dptcAcoplaPerfil, 5, dpuPriJunquillo, kJunquillo),
        Demo::PuntoPerfil(kHoja, dpuPriHoja, dptcCorteInglete, 0, dpuPriHoja, kHoja),
        Demo::PuntoPerfil(kJunquillo, dpuPriJunquillo, dptcAcoplaPerfil, 5, dpuPriHoja, kHoja), // by series below
        Demo::PuntoPerfil(kJunquillo, dpuPriJunquillo, dptcAcoplaPerfil, 5, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kJunquillo, dpuPriJunquillo, dptcCorteRecto90, 0, dpuPriJunquillo, kJunquillo),
        Demo::PuntoPerfil(kJunquillo, dpuPriJunquillo, dptcCorteRecto0, 20, dpuPriJunquillo, kJunquillo),
        Demo::PuntoPerfil(kJunquillo, dpuPriJunquillo, dptcAcoplaVidrioPanel, 20),
        Demo::PuntoPerfil(kInversora, dpuSecInversora, dptcCorteParalelo, -80, dpuPriHoja, kHoja),
        Demo::PuntoPerfil(kInversora, dpuSecInversora, dptcAcoplaPerfil, 15, dpuPriHoja, kHoja),
        Demo::PuntoPerfil(kDivisor, dpuPriDivisor, dptcComienzoCajon, 0),
        Demo::PuntoPerfil(kDivisor, dpuPriDivisor, dptcAcoplaPerfil, 70, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kTapajuntas, dpuPriTapajuntas, dptcComienzoCajon, 40),
        Demo::PuntoPerfil(kTapajuntas, dpuPriTapajuntas, dptcCorteInglete, 0, dpuPriTapajuntas, kTapajuntas),
        Demo::PuntoPerfil(kTapajuntas, dpuPriTapajuntas, dptcAcoplaPerfil, 5, dpuPriPrecerco, kPrecerco),
        Demo::PuntoPerfil(kPrecerco, dpuPriPrecerco, dptcVano, 30),
        Demo::PuntoPerfil(kPrecerco, dpuPriPrecerco, dptcCorteInglete, 0, dpuPriPrecerco, kPrecerco),
        Demo::PuntoPerfil(kPrecerco, dpuPriPrecerco, dptcAcoplaPerfil, 45, dpuPriTapajuntas, kTapajuntas),
        Demo::PuntoPerfil(kCorredera, dpuPriHoja, dptcAcoplaPerfil, 8, dpuPriCerco, kMarco),
        Demo::PuntoPerfil(kCorredera, dpuPriHoja, dptcAcoplaPerfil, 20, dpuPriHoja, kCorredera),
        Demo::PuntoPerfil(kCorredera, dpuPriHoja, dptcAcoplaPerfil, 5, dpuPriJunquillo, kJunquillo),
        Demo::PuntoPerfil(kCorredera, dpuPriHoja, dptcCorteInglete, 0, dpuPriHoja, kCorredera),
    };
    for (TDatos_Perfil_Puntos_Item p : puntos) {
        // The frame's and the bead's points name the sashes by their series,
        // the others by code.
        if ((p.Perfil == kMarco || p.Perfil == kJunquillo) && p.OtroUtilizacion == dpuPriHoja) {
            p.OtrosCodigos.clear();
            p.OtrosSeries = {kSerie};
        }
        ExigeReferencia(DP::DatosPerfilesPuntos->UpdateItem(p), "punto");
    }

    ExigeReferencia(DP::DatosPerfilesPerfiles->UpdateItem(Demo::PerfilRelacionado(kHoja, dpuPriHoja, kInversora,
                                                                                dpuSecInversora, dppsmHojaInversora)),
                    "perfil relacionado");

    TDatos_Perfil_Accesorios_Item esc = Demo::ReglaAccesorio(kMarco, dpuPriCerco, dpatUnionExtremo45Union, QStringLiteral("ESC70"), 1, 0);
    esc.SiXUnidades = dpasxCadaCorte45Comun;
    TDatos_Perfil_Accesorios_Item bis = Demo::ReglaAccesorio(kHoja, dpuPriHoja, dpatBisagraBatienteNormal, QStringLiteral("BIS"), 2, 0);
    bis.SiMecanismo = dpasmBisagraHoCe;
    TDatos_Perfil_Accesorios_Item man = Demo::ReglaAccesorio(kHoja, dpuPriHoja, dpatCierreManeta, QStringLiteral("MAN"), 1, 0);
    man.SiMecanismo = dpasmManetaHoja;
    const TDatos_Perfil_Accesorios_Item jun = Demo::ReglaAccesorio(kHoja, dpuPriHoja, dpatJuntaHojaCerco, QStringLiteral("JUN"), 0, 1);
    for (const TDatos_Perfil_Accesorios_Item& a : {esc, bis, man, jun})
        ExigeReferencia(DP::DatosPerfilesAccesorios->UpdateItem(a) >= 0, "regla de accesorio");
    ExigeReferencia(DP::SaveToDatabase(), "modelo de perfiles");

    // Accessories with their unit and price in BL.
    struct TAccesorioRef {
        const char* Codigo;
        const char* Nombre;
        TDatosAccesorio_Tipo Tipo;
        TDatosAccesorio_Unidad Unidad;
        double Coste;
    };
    const TAccesorioRef accesorios[] = {
        {"ESC70", "Escuadra de marco 70", datEscuadraUnion, dauUnidades, 0.80},
        {"BIS", "Bisagra", datBisagra, dauUnidades, 3.50},
        {"MAN", "Maneta", datManeta, dauUnidades, 12.00},
        {"JUN", "Junta de hoja", datJunta, dauMetros, 0.60},
        {"JINT", "Junta interior de vidrio", datJunta, dauMetros, 0.40},
        {"TAP", "Tapa de lama", datTapa, dauUnidades, 0.05},
    };
    for (const TAccesorioRef& a : accesorios) {
        Demo::Alta(d.Accesori, {{"CODIGO", a.Codigo}, {"NOMBRE", a.Nombre}, {"TIPO", int(a.Tipo)},
                                    {"MICROVENTI", false}, {"ESTADO", int(daeOk)}, {"UNIDAD", int(a.Unidad)},
                                    {"PROVEEDOR", kProveedor}});
        Demo::Alta(d.Accesor2, {{"CODIGO", a.Codigo}, {"ACABADO", kAcabado}, {"COSTE", a.Coste}, {"HAYDTO", true}});
    }

    // Bead table TJ1: one row for 24 mm glass.
    {
        TDatos_TablaJunquillos t;
        t.Codigo = kTablaJunquillos;
        t.Nombre = QStringLiteral("Junquillos serie 70");
        t.TiposDisponibles[dejeRectoCliparH0V90] = true;
        ExigeReferencia(t.Items_Add(dejeRectoCliparH0V90, desGoma, 24, kJunquillo, QString(), QStringLiteral("JINT"),
                                    QString()) >= 0,
                        "fila de junquillos");
        t.SaveTo_Database(true);
        d.TabjunquAUX.Refresh();
        DatosTablasJunquillos->Load();
        ExigeReferencia(DatosTablasJunquillos->Tablas_Count() == 1, "tabla de junquillos leída");
    }

    // Glass V4164.
    {
        TDatos_VidrioVid v;
        v.SetCodigo(kVidrio);
        v.SetNombre(QStringLiteral("4/16/4"));
        v.SetProveedor(kProveedor);
        v.SetEspesorTotal(24);
        v.SetEspesorVidrio(8);
        v.SetCoste_M2(40);
        v.SetCoste_M2_Minimo(0.5);
        v.SaveToDatabase(true);
        d.VidriosAUX.Refresh();
    }

    // Slat set L25.
    {
        TDatos_Lamas l;
        l.LamasDistancia = 40;
        l.LamasDistanciaInicial = 10;
        l.Perfil_Lama_Codigo = QStringLiteral("LM25");
        l.Perfil_Lama_MedidaDif = -4;
        l.Perfil_SoporteLamas_Codigo = QStringLiteral("SL25");
        l.Accesorios_Add(QStringLiteral("TAP"), 0, 0, 0, 2, 0);
        d.Lamas.Append();
        d.Lamas.FieldByName(QStringLiteral("CODIGO"))->SetAsVariant(kLamas);
        d.Lamas.FieldByName(QStringLiteral("NOMBRE"))->SetAsVariant(QStringLiteral("Lamas 25"));
        d.Lamas.FieldByName(QStringLiteral("ABIERTA"))->SetAsVariant(false);
        ExigeReferencia(l.SaveTo_BlobField(d.Lamas.FieldByName(QStringLiteral("PARAMETROS"))), "lamas");
        d.Lamas.Post();
        d.LamasAUX.Refresh();
    }

    Demo::Alta(d.Cajones, {{"CODIGO", kCajon}, {"NOMBRE", "Cajón 180"}, {"PROVEEDOR", kProveedor}, {"ALTO", 180},
                               {"DISTHUEX", 15}, {"COSTEM2", 30.0}});
    Demo::Alta(d.Paneles, {{"CODIGO", kPanel}, {"NOMBRE", "Panel 24"}, {"PROVEEDOR", kProveedor}, {"ESPESOR", 24}});
    Demo::Alta(d.Paneles2, {{"CODIGO", kPanel}, {"ACABADO", kAcabado}, {"COSTEM2", 25.0}});
}

// A data folder with the reference catalogue, registered as the program's
// data module for the object's life, with the profile model's instances and
// the program's bead tables and distances filled from it.
class CatalogoReferencia {
public:
    CatalogoReferencia()
    {
        D = std::make_unique<TData>(Dir.path());
        Anterior = Data;
        Data = D.get();
        for (GeneralApollo::TApolloTable2* t : TablasReferencia(*D)) {
            t->Crea();
            t->Abre();
        }
        Datos_Perfil::Crea();
        LlenaCatalogoReferencia(*D);
    }
    ~CatalogoReferencia()
    {
        DatosTablasJunquillos->Clear();
        DatosDistanciasVidrios->Clear();
        Datos_Perfil::Libera();
        D->CierraTodas();
        Data = Anterior;
    }
    CatalogoReferencia(const CatalogoReferencia&) = delete;
    CatalogoReferencia& operator=(const CatalogoReferencia&) = delete;

    QTemporaryDir Dir;
    std::unique_ptr<TData> D;
    TData* Anterior = nullptr;
};

// The element numbers of the reference window.
struct TVentanaReferencia {
    int Marco = -1;
    int Hoja = -1;
    int Junquillo[2] = {-1, -1};
    int Vidrio[2] = {-1, -1};
};

namespace detalle_referencia {

inline int ponElementoRef(TEstructura& est, int P, int Z, Datos::TDatosEstructura_ElementoForma forma,
                          Datos::TDatosEstructura_ElementoTipo tipo, int zonas, bool hor)
{
    est.ElementoSuprime(est.Elementos().Items(P)->Childs[size_t(Z)], true);
    const int e = est.Elementos().Add(-1, forma, tipo, {}, P, Z, zonas, hor);
    est.Elementos().Items(P)->Childs[size_t(Z)] = e;
    for (int z = 0; z < zonas; ++z)
        est.ElementoHuecoAdd(e, z);
    return e;
}

} // namespace detalle_referencia

// One module 1200 x 1400 on the floor; frame M70 on four sides, mitred; a
// two-leaf inward hinged sash (handle on the right leaf) split at 1/2, H70 on
// all eight sides, mitred; in each leaf a bead element holding a glass fill.
// Glass V4164; beads, related profiles and accessories come from the rules.
// Exterior sealing counts every side, the surround all but the bottom.
inline TVentanaReferencia VentanaReferencia(TEstructura& est)
{
    using namespace Datos;
    using detalle_referencia::ponElementoRef;
    TVentanaReferencia v;
    TEstructuraModulo m;
    m.Ancho = 1200;
    m.Alto = 1400;
    est.SetModulos(1, {}, false, false, true, false, true, {m});
    est.SetSerie(kSerie);
    est.SetJunquillos(dejRectoCliparH0V90);
    est.SetSellado(desGoma);
    est.SetMetrosSelladoExtQue(dmolTodos);
    est.SetMetrosRecercadoQue(dmolExceptoAbajo);

    v.Marco = ponElementoRef(est, est.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
    for (int s = 1; s <= 4; ++s)
        est.Perfiles1().Add(v.Marco, 0, s, kMarco, dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal,
                            false, false);
    v.Hoja = ponElementoRef(est, v.Marco, 0, deef_Recuadro, deetHojaAbisagrada, 2, true);
    est.Elementos().Items(v.Hoja)->Info.HojaAbi_Apertura = deha2HojasInt2;
    est.Cotas().Add(v.Hoja, 0, true, 0, 1, 2, QString());
    for (int z = 0; z < 2; ++z) {
        for (int s = 1; s <= 4; ++s)
            est.Perfiles1().Add(v.Hoja, z, s, kHoja, dpuPriHoja, QString(), dpc45, dpc45, false, false, dptaNormal,
                                false, false);
        v.Junquillo[z] = ponElementoRef(est, v.Hoja, z, deef_Recuadro, deetJunquillo, 1, true);
        v.Vidrio[z] = ponElementoRef(est, v.Junquillo[z], 0, deef_Relleno, deetVidrio, 0, false);
        est.Paneles().Add(v.Vidrio[z], deptVidrio, QString(), QString(), QString(), false, false, 0, 0, false);
    }
    est.CalcularDibujo();
    est.SetVidrio(kVidrio); // every glass fill takes it, then the beads follow
    est.ActualizaPerfiles2YAccesorios();
    return v;
}

namespace detalle_referencia {

// A frame M70, mitred, in zone Z of P.
inline int marcoRef(TEstructura& est, int P, int Z)
{
    using namespace Datos;
    const int e = ponElementoRef(est, P, Z, deef_Recuadro, deetCerco, 1, true);
    for (int s = 1; s <= 4; ++s)
        est.Perfiles1().Add(e, 0, s, kMarco, dpuPriCerco, QString(), dpc45, dpc45, false, false, dptaNormal, false,
                            false);
    return e;
}

// A bead element holding a glass fill in zone Z of P; returns the glass.
inline int acristalaRef(TEstructura& est, int P, int Z)
{
    using namespace Datos;
    const int j = ponElementoRef(est, P, Z, deef_Recuadro, deetJunquillo, 1, true);
    const int v = ponElementoRef(est, j, 0, deef_Relleno, deetVidrio, 0, false);
    est.Paneles().Add(v, deptVidrio, QString(), QString(), QString(), false, false, 0, 0, false);
    return v;
}

// A sash of Tipo with zonas leaves side by side, equal by relative
// dimensions, Perfil mitred on every side and glazed, in zone Z of P.
inline int hojaRef(TEstructura& est, int P, int Z, Datos::TDatosEstructura_ElementoTipo Tipo, int zonas,
                   const QString& Perfil)
{
    using namespace Datos;
    const int h = ponElementoRef(est, P, Z, deef_Recuadro, Tipo, zonas, true);
    for (int k = 0; k + 1 < zonas; ++k)
        est.Cotas().Add(h, k, true, 0, k + 1, zonas, QString());
    for (int z = 0; z < zonas; ++z) {
        for (int s = 1; s <= 4; ++s)
            est.Perfiles1().Add(h, z, s, Perfil, dpuPriHoja, QString(), dpc45, dpc45, false, false, dptaNormal, false,
                                false);
        acristalaRef(est, h, z);
    }
    return h;
}

// The modules' divisors D70, the cover strip T40 and the sub-frame P40 on
// every piece (mitred), and the box CAJ1 on the box layer.
inline void capasRef(TEstructura& est)
{
    using namespace Datos;
    const int m = est.ElementoPrimero();
    for (int i = 0; i + 1 < est.ModulosCount(); ++i)
        if (est.ModulosDivisoresHay(i))
            est.Perfiles1().Add(m, i, 5, kDivisor, dpuPriDivisor, QString(), dpc90, dpc90, false, false, dptaNormal,
                                false, false);
    int L = est.Elementos().Items(m)->ParentE;
    while (const TEstructuraElemento* capa = est.Elementos().EnUso(L)) {
        if (capa->Tipo == deetModulosCajon) {
            est.Cajones().Modifica(est.Cajones().IndexOf(L), kCajon, false);
        } else {
            const bool tapa = capa->Tipo == deetModulosTapajuntas;
            for (const TEstructuraElementoTrozo& t : capa->Trozos)
                est.Perfiles1().Add(L, t.Z, t.S, tapa ? kTapajuntas : kPrecerco,
                                    tapa ? dpuPriTapajuntas : dpuPriPrecerco, QString(), dpc45, dpc45, false, false,
                                    dptaNormal, false, false);
        }
        L = capa->ParentE;
    }
}

inline TEstructuraModulo moduloRef(double Ancho, double Alto)
{
    TEstructuraModulo m;
    m.Ancho = Ancho;
    m.Alto = Alto;
    return m;
}

inline void opcionesRef(TEstructura& est)
{
    est.SetSerie(kSerie);
    est.SetJunquillos(Datos::dejRectoCliparH0V90);
    est.SetSellado(Datos::desGoma);
    est.SetMetrosSelladoExtQue(Datos::dmolTodos);
    est.SetMetrosRecercadoQue(Datos::dmolExceptoAbajo);
}

// The automatic contents, as the design control runs them after an edit.
inline void terminaRef(TEstructura& est)
{
    est.CalcularDibujo();
    est.SetVidrio(kVidrio);
    est.ActualizaPerfiles2YAccesorios();
}

} // namespace detalle_referencia

// Three modules on the floor, 800 x 1200, 1000 x 1500 and 800 x 1200, with
// divisors D70 between them, a cover strip T40 and a sub-frame P40 all round
// (bottom included); in each module a frame M70 glazed through a bead.
inline void VentanaCapas(TEstructura& est)
{
    using namespace detalle_referencia;
    est.SetModulos(3, {true, true}, false, true, true, true, true,
                   {moduloRef(800, 1200), moduloRef(1000, 1500), moduloRef(800, 1200)});
    opcionesRef(est);
    capasRef(est);
    for (int i = 0; i < 3; ++i)
        acristalaRef(est, marcoRef(est, est.ElementoPrimero(), i), 0);
    terminaRef(est);
}

// One module 1000 x 1200: a frame M70 holding the slat set L25, laid horizontally.
inline void VentanaLamas(TEstructura& est)
{
    using namespace Datos;
    using namespace detalle_referencia;
    est.SetModulos(1, {}, false, false, true, false, true, {moduloRef(1000, 1200)});
    opcionesRef(est);
    const int marco = marcoRef(est, est.ElementoPrimero(), 0);
    const int l = ponElementoRef(est, marco, 0, deef_Relleno, deetLamas, 0, false);
    est.Paneles().Add(l, deptLamas, kLamas, QString(), QString(), false, true, 0, 0, false);
    terminaRef(est);
}

// The reference window's module with the box CAJ1 on top of it.
inline void VentanaCajon(TEstructura& est)
{
    using namespace Datos;
    using namespace detalle_referencia;
    est.SetModulos(1, {}, true, false, true, false, true, {moduloRef(1200, 1400)});
    opcionesRef(est);
    capasRef(est);
    acristalaRef(est, marcoRef(est, est.ElementoPrimero(), 0), 0);
    terminaRef(est);
}

// The benchmark's largest structure: three modules with divisors, a cover
// strip and a sub-frame: slats L25 (800 x 1200), a four-leaf slider C70
// (2400 x 1500) and the reference two-leaf hinged window (1200 x 1400).
inline void VentanaMezcla(TEstructura& est)
{
    using namespace Datos;
    using namespace detalle_referencia;
    est.SetModulos(3, {true, true}, false, true, true, true, true,
                   {moduloRef(800, 1200), moduloRef(2400, 1500), moduloRef(1200, 1400)});
    opcionesRef(est);
    capasRef(est);
    const int m = est.ElementoPrimero();
    const int l = ponElementoRef(est, marcoRef(est, m, 0), 0, deef_Relleno, deetLamas, 0, false);
    est.Paneles().Add(l, deptLamas, kLamas, QString(), QString(), false, true, 0, 0, false);
    const int c = hojaRef(est, marcoRef(est, m, 1), 0, deetHojaCorredera, 4, kCorredera);
    est.Elementos().Items(c)->Info.HojaCor_Apertura = dehc2Carriles4HojasEIIE2;
    const int h = hojaRef(est, marcoRef(est, m, 2), 0, deetHojaAbisagrada, 2, kHoja);
    est.Elementos().Items(h)->Info.HojaAbi_Apertura = deha2HojasInt2;
    terminaRef(est);
}

} // namespace talvex::referencia
