// The demo catalogue: two aluminium series (casement PR60, sliding CR70)
// with their uses, junction points, related-profile and accessory rules and
// costs in four finishes; glazing-bead tables, a glass family with price
// steps and its glasses, a panel, a shutter box, a slat set, an inner-shutter
// set, accessories, and the configuration's catalogue defaults.
//
// Junction points, X in mm on the section drawings (a frame 60 deep whose
// face runs 55 in from its outer edge; a sash 60 whose glazing seat is 5 in):
//   frame: opening -10 (the frame stands 10 inside the opening), mitre 10,
//   against its sash 50, against the bead 55, against the glass 20, against
//   a frame side by side -5, against the transom 55 (square cut) and, as a
//   module divisor, -10; sash against frame 8, against the meeting sash 4,
//   against the bead 5, mitre 0; bead 20 wide, its seat at 5 and its inner
//   edge at 20 (a bead cut square at 0 runs to the crossing bead's seat,
//   one cut at 90 stops at its inner edge); transom 70 wide
//   (35 either side of its axis), against frame 70, against the bead 30;
//   inverter parallel to the sash -80, against the sash 15.
// The sliding series is drawn the same way, its sashes overlapping 20.
#include "demo/Demo.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo_Maestros.h"
#include "demo/Demo_Reglas.h"
#include "demo/Demo_Secciones.h"

#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "catalogue/parametros/Datos_Frailero.h"
#include "catalogue/parametros/Datos_Lamas.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <array>
#include <vector>

namespace talvex::Demo {

namespace {

using namespace Datos;
namespace DP = talvex::Datos_Perfil;

// Goes into every USUARIO field and model "last user" value written below, so the rows don't
// depend on who runs the program.
const QString kCatalogoUsuario = QStringLiteral("SUPER");
// Every record's "last changed" stamp: a fixed one keeps two demo folders equal.
const QString kCatalogoSello = QStringLiteral("20261201090000");

// Callers pass the working call itself as Ok, so the step runs while the argument is evaluated and
// a refusal becomes an abort naming Que. The abort unwinds through Llena, which empties the models
// and closes the tables before passing it on; rows already posted stay in the folder.
void catalogoExige(bool ok, const QString& que)
{
    if (!ok)
        General::AbortMsg(QStringLiteral("No se ha podido crear el catálogo de demostración: ") + que);
}

// The four finishes and what each costs over white.
struct TCatalogoAcabado {
    // Held by address, not by value: catalogoAccesorios compares this pointer with &kAcabadoBlanco
    // to recognise the base finish, so an entry must point at the shared constant and not at a
    // copy of its text.
    const QString* Codigo;
    const char* Nombre;
    // Multiplies a cost given for white, so white itself must stay at 1.00 for the cost columns
    // below to mean what they say.
    double Factor;
};
// Drives the finish rows, the profile costs, the panel costs and the hardware prices, so one more
// entry adds a row in each. The size is written out: raising it without adding an entry leaves a
// null Codigo, which the loops dereference.
const std::array<TCatalogoAcabado, 4> kCatalogoAcabados = {{
    {&kAcabadoBlanco, "Lacado blanco", 1.00},
    {&kAcabadoPlata, "Anodizado plata", 1.08},
    {&kAcabadoNegro, "Lacado negro mate", 1.15},
    {&kAcabadoMadera, "Imitación madera", 1.35},
}};

// Rounds to cents, halves away from zero: a sash at 9.20 in silver is 9.20 x 1.08 = 9.936, times
// 100 gives 993.6, rounded 994, so 9.94 is stored.
double catalogoRedondea(double v) { return std::round(v * 100) / 100; }

// The same point naming the other profile by its series.
TDatos_Perfil_Puntos_Item catalogoPuntoSerie(const QString& perfil, TDatosPerfil_Utilizacion uso,
                                             TDatosPerfilPunto_Caso caso, double x, TDatosPerfil_Utilizacion otroUso,
                                             const QString& serie)
{
    // PuntoPerfil gets the other profile's use but no code; the one-element series list set next
    // says which profiles are meant. Frame and bead use this against the sash, so their points
    // aren't tied to one sash code.
    TDatos_Perfil_Puntos_Item p = PuntoPerfil(perfil, uso, caso, x, otroUso);
    p.OtrosSeries = {serie};
    return p;
}

// Runs before the other catalogue rows, which refer to these finish and series codes. The bar
// measures given here matter beyond the series itself, because catalogoPerfiles leaves its own at
// 0.
void catalogoSeriesYAcabados(TData& d)
{
    for (const TCatalogoAcabado& a : kCatalogoAcabados)
        Alta(d.Acabados, {{"CODIGO", *a.Codigo}, {"NOMBRE", QString::fromUtf8(a.Nombre)}, {"ENPERFILES", true},
                          {"ENPERFILEI", true}, {"ENPERFILEM", true}, {"ENACCESORI", true}, {"ENPANELES", true},
                          {"USUARIO", kCatalogoUsuario}});
    Alta(d.Series, {{"CODIGO", kSeriePracticable}, {"NOMBRE", "Practicable 60 RPT"}, {"MATERIAL", int(dpmAluminio)},
                    {"ESTADO", int(daeOk)}, {"DPTMEDBAR", 6500}, {"DPTMEDSIE", 4}, {"DPTMEDDES", 10},
                    {"PROVEEDOR", kProveedorPerfiles}, {"USUARIO", kCatalogoUsuario}});
    // Bars are 6000 here against 6500 in the casement series and the configuration; kerf 4 and
    // trim 10 are the same in both.
    Alta(d.Series, {{"CODIGO", kSerieCorredera}, {"NOMBRE", "Corredera 70 dos carriles"},
                    {"MATERIAL", int(dpmAluminio)}, {"ESTADO", int(daeOk)}, {"DPTMEDBAR", 6000}, {"DPTMEDSIE", 4},
                    {"DPTMEDDES", 10}, {"PROVEEDOR", kProveedorPerfiles}, {"USUARIO", kCatalogoUsuario}});
}

// A profile: its row, its basic record, its use and its cost in every finish.
struct TCatalogoPerfil {
    // The texts are pointers to constants that the loop dereferences without a test, so none may
    // be null; a profile without a bead table points at an empty string instead.
    const QString* Codigo;
    const char* Nombre;
    const QString* Serie;
    // dpuUnknow means that no use record is written, as for the slat and its support.
    TDatosPerfil_Utilizacion Uso;
    TDatosPerfil_TipoAcabado Acabado;
    // Only the two sashes restrict the opening, hinged for PR60 and sliding for CR70; the others
    // take dpusaIndiferente.
    TDatosPerfil_Utilizacion_SiApertura SiApertura;
    const QString* Tabla;
    // Ancho and Alto are the drawing's measures (DIBANCHO, DIBALTO). Coste is the price in white,
    // before the finish factor.
    double Ancho, Alto, Peso, Coste;
};

// Each profile is written twice: as a table row through Alta, and as a record in the in-memory
// profile model, which LlenaCatalogo saves later in one go. Both carry the same values, so a field
// changed in one must be changed in the other too.
void catalogoPerfiles(TData& d)
{
    // Gives the entries without a bead table something valid to point at. It must outlive the
    // loop, since the array keeps only its address.
    const QString nada;
    const TCatalogoPerfil perfiles[] = {
        {&kMarcoPR, "Marco PR60", &kSeriePracticable, dpuPriCerco, dptaNormal, dpusaIndiferente, &kTablaJunquillosPR,
         60, 55, 1.120, 8.40},
        {&kHojaPR, "Hoja PR60", &kSeriePracticable, dpuPriHoja, dptaNormal, dpusaHojaAbisagrada, &kTablaJunquillosPR, 68,
         72, 1.310, 9.20},
        {&kTravesanoPR, "Travesaño y montante PR60", &kSeriePracticable, dpuPriDivisor, dptaNormal, dpusaIndiferente,
         &kTablaJunquillosPR, 60, 70, 1.240, 10.10},
        {&kJunquilloPR, "Junquillo recto 20", &kSeriePracticable, dpuPriJunquillo, dptaInterno, dpusaIndiferente,
         &nada, 20, 18, 0.210, 1.80},
        {&kInversoraPR, "Inversora PR60", &kSeriePracticable, dpuSecInversora, dptaNormal, dpusaIndiferente, &nada, 30,
         25, 0.380, 3.60},
        {&kTapajuntasPR, "Tapajuntas 40", &kSeriePracticable, dpuPriTapajuntas, dptaNormal, dpusaIndiferente, &nada,
         40, 10, 0.260, 2.40},
        {&kPrecercoPR, "Precerco 40 x 30", &kSeriePracticable, dpuPriPrecerco, dptaNormal, dpusaIndiferente, &nada, 40,
         30, 0.420, 3.10},
        {&kMarcoCR, "Marco corredera CR70", &kSerieCorredera, dpuPriCerco, dptaNormal, dpusaIndiferente,
         &kTablaJunquillosCR, 70, 45, 1.050, 9.80},
        {&kHojaCR, "Hoja corredera CR70", &kSerieCorredera, dpuPriHoja, dptaNormal, dpusaHojaCorredera,
         &kTablaJunquillosCR, 30, 70, 0.960, 8.90},
        {&kJunquilloCR, "Junquillo corredera", &kSerieCorredera, dpuPriJunquillo, dptaInterno, dpusaIndiferente, &nada,
         20, 14, 0.150, 1.60},
        {&kLama, "Lama fija 40", &kSeriePracticable, dpuUnknow, dptaNormal, dpusaIndiferente, &nada, 45, 10, 0.300,
         1.50},
        {&kSoporteLamas, "Soporte de lamas 40", &kSeriePracticable, dpuUnknow, dptaNormal, dpusaIndiferente, &nada,
         20, 20, 0.180, 1.00},
    };
    // Every profile takes its series' bar measures: the row and the model
    // leave all three at 0, so a change of the series reaches its profiles.
    for (const TCatalogoPerfil& p : perfiles) {
        const QString nombre = QString::fromUtf8(p.Nombre);
        // TABJUNQCOD names a bead table that doesn't exist yet; catalogoJunquillos creates it
        // later under the same code, so the two must keep sharing the constant.
        Alta(d.Perfiles, {{"CODIGO", *p.Codigo}, {"NOMBRE", nombre}, {"SERIE", *p.Serie}, {"ESTADO", int(daeOk)},
                          {"OK", true}, {"PROVEEDOR", kProveedorPerfiles}, {"DIBANCHO", p.Ancho}, {"DIBALTO", p.Alto},
                          {"MATERIAL", int(dpmAluminio)}, {"TABJUNQCOD", *p.Tabla}, {"DPTMEDBAR", 0},
                          {"DPTMEDSIE", 0}, {"DPTMEDDES", 0}, {"PESO", p.Peso}, {"USUARIO", kCatalogoUsuario}});
        // A fresh record for each profile, so that nothing set for one carries over to the next.
        TDatos_Perfil_Basicos_Item b;
        b.Perfil = *p.Codigo;
        b.Nombre = nombre;
        b.Serie = *p.Serie;
        b.Estado = daeOk;
        b.Ok = true;
        b.Proveedor = kProveedorPerfiles;
        b.DibAncho = p.Ancho;
        b.DibAlto = p.Alto;
        b.Material = dpmAluminio;
        b.TablaJunquillos = *p.Tabla;
        b.MedidaBarra = 0;
        b.MedidaDescabezado = 0;
        b.MedidaCorte = 0;
        b.Peso = p.Peso;
        b.Usuario = kCatalogoUsuario;
        catalogoExige(DP::DatosPerfilesBasicos->UpdateItem(b), QStringLiteral("perfil ") + b.Perfil);
        // ItemAdd answers with an index, and 0 is a valid one, hence the test for >= 0 and not for
        // truth. The slat and its support skip this step: the slat set names them directly by
        // code.
        if (p.Uso != dpuUnknow)
            catalogoExige(DP::DatosPerfilesUtilizaciones->ItemAdd(b.Perfil, p.Uso, QString(), dpgNinguno, p.Acabado,
                                                                  p.SiApertura, dpuslIndiferente, dpuc_Indiferente) >= 0,
                          QStringLiteral("utilización de ") + b.Perfil);
        // One cost record per finish. The PR60 frame at 8.40 gets 8.40 in white, 9.07 in silver
        // (from 9.072), 9.66 in black and 11.34 in wood.
        for (const TCatalogoAcabado& a : kCatalogoAcabados)
            catalogoExige(DP::DatosPerfilesAcabados->ItemAdd(b.Perfil, *a.Codigo, catalogoRedondea(p.Coste * a.Factor)) >=
                              0,
                          QStringLiteral("acabado de ") + b.Perfil);
    }
}

// The points a frame, its sashes and their bead share in both series;
// HojaHoja: how far meeting sashes run past each other's axis.
std::vector<TDatos_Perfil_Puntos_Item> catalogoPuntosSerie(const QString& serie, const QString& marco,
                                                           const QString& hoja, const QString& junquillo,
                                                           double HojaHoja)
{
    // A contact between two different profiles takes two rows, one on each profile's own drawing:
    // the frame meets the sash at 50 and the sash meets the frame at 8, the frame meets the bead
    // at 55 and the bead meets the frame at 5. Change one side only with the other in mind. All
    // values but HojaHoja serve both series, so an edit here moves casement and sliding alike.
    return {
        PuntoPerfil(marco, dpuPriCerco, dptcVano, -10),
        PuntoPerfil(marco, dpuPriCerco, dptcCorteInglete, 10, dpuPriCerco, marco),
        catalogoPuntoSerie(marco, dpuPriCerco, dptcAcoplaPerfil, 50, dpuPriHoja, serie),
        PuntoPerfil(marco, dpuPriCerco, dptcAcoplaPerfil, 55, dpuPriJunquillo, junquillo),
        PuntoPerfil(marco, dpuPriCerco, dptcAcoplaPerfil, -5, dpuPriCerco, marco),
        PuntoPerfil(marco, dpuPriCerco, dptcAcoplaVidrioPanel, 20),
        PuntoPerfil(hoja, dpuPriHoja, dptcAcoplaPerfil, 8, dpuPriCerco, marco),
        PuntoPerfil(hoja, dpuPriHoja, dptcAcoplaPerfil, HojaHoja, dpuPriHoja, hoja),
        PuntoPerfil(hoja, dpuPriHoja, dptcAcoplaPerfil, 5, dpuPriJunquillo, junquillo),
        PuntoPerfil(hoja, dpuPriHoja, dptcCorteInglete, 0, dpuPriHoja, hoja),
        catalogoPuntoSerie(junquillo, dpuPriJunquillo, dptcAcoplaPerfil, 5, dpuPriHoja, serie),
        PuntoPerfil(junquillo, dpuPriJunquillo, dptcAcoplaPerfil, 5, dpuPriCerco, marco),
        // The bead kind's horizontals are cut square at 0 and run through to
        // the crossing bead's seat (5); its verticals, cut at 90, stop at the
        // crossing bead's inner edge (20).
        PuntoPerfil(junquillo, dpuPriJunquillo, dptcCorteRecto90, 20, dpuPriJunquillo, junquillo),
        PuntoPerfil(junquillo, dpuPriJunquillo, dptcCorteRecto0, 5, dpuPriJunquillo, junquillo),
        PuntoPerfil(junquillo, dpuPriJunquillo, dptcAcoplaVidrioPanel, 20),
    };
}

// Gathers all points first and stores them in one checked loop: 15 shared points for each of the
// two series and 16 that only the casement series has, 46 in all. The sliding series gets none for
// a transom, an inverter or outer layers.
void catalogoPuntos()
{
    std::vector<TDatos_Perfil_Puntos_Item> puntos =
        catalogoPuntosSerie(kSeriePracticable, kMarcoPR, kHojaPR, kJunquilloPR, 4);
    // Same points as the casement, but the meeting sashes take 20, the overlap of the sliding
    // sashes, where the casement takes 4.
    const std::vector<TDatos_Perfil_Puntos_Item> corredera =
        catalogoPuntosSerie(kSerieCorredera, kMarcoCR, kHojaCR, kJunquilloCR, 20);
    puntos.insert(puntos.end(), corredera.begin(), corredera.end());
    // The casement series' transom, slats, inverter and outer layers.
    puntos.insert(puntos.end(), {
        PuntoPerfil(kMarcoPR, dpuPriCerco, dptcAcoplaPerfil, -10, dpuPriDivisor, kTravesanoPR),
        PuntoPerfil(kMarcoPR, dpuPriCerco, dptcCorteRecto90, 55, dpuPriDivisor, kTravesanoPR),
        PuntoPerfil(kMarcoPR, dpuPriCerco, dptcAcoplaLamas, 50, dpuUnknow, kLamas),
        PuntoPerfil(kJunquilloPR, dpuPriJunquillo, dptcAcoplaPerfil, 5, dpuPriDivisor, kTravesanoPR),
        PuntoPerfil(kInversoraPR, dpuSecInversora, dptcCorteParalelo, -80, dpuPriHoja, kHojaPR),
        PuntoPerfil(kInversoraPR, dpuSecInversora, dptcAcoplaPerfil, 15, dpuPriHoja, kHojaPR),
        PuntoPerfil(kTravesanoPR, dpuPriDivisor, dptcComienzoCajon, 0),
        PuntoPerfil(kTravesanoPR, dpuPriDivisor, dptcAcoplaPerfil, 70, dpuPriCerco, kMarcoPR),
        PuntoPerfil(kTravesanoPR, dpuPriDivisor, dptcAcoplaPerfil, 30, dpuPriJunquillo, kJunquilloPR),
        PuntoPerfil(kTravesanoPR, dpuPriDivisor, dptcAcoplaVidrioPanel, 20),
        PuntoPerfil(kTapajuntasPR, dpuPriTapajuntas, dptcComienzoCajon, 40),
        PuntoPerfil(kTapajuntasPR, dpuPriTapajuntas, dptcCorteInglete, 0, dpuPriTapajuntas, kTapajuntasPR),
        PuntoPerfil(kTapajuntasPR, dpuPriTapajuntas, dptcAcoplaPerfil, 5, dpuPriPrecerco, kPrecercoPR),
        PuntoPerfil(kPrecercoPR, dpuPriPrecerco, dptcVano, 30),
        PuntoPerfil(kPrecercoPR, dpuPriPrecerco, dptcCorteInglete, 0, dpuPriPrecerco, kPrecercoPR),
        PuntoPerfil(kPrecercoPR, dpuPriPrecerco, dptcAcoplaPerfil, 45, dpuPriTapajuntas, kTapajuntasPR),
    });
    // Nothing reaches the tables here; the points stay in the model until LlenaCatalogo saves it.
    // On a refusal the message names the profile but not the point.
    for (const TDatos_Perfil_Puntos_Item& p : puntos)
        catalogoExige(DP::DatosPerfilesPuntos->UpdateItem(p), QStringLiteral("punto de ") + p.Perfil);
}

// Adds the inverter as a related profile of the PR60 sash and then the accessory rules of both
// series, all in the in-memory model. The rules name accessories by plain text before
// catalogoAccesorios has created them, and nothing here checks the codes, so each must match an
// entry of that list letter for letter.
void catalogoReglas()
{
    catalogoExige(DP::DatosPerfilesPerfiles->UpdateItem(
                      PerfilRelacionado(kHojaPR, dpuPriHoja, kInversoraPR, dpuSecInversora, dppsmHojaInversora)),
                  QStringLiteral("perfil relacionado"));

    std::vector<TDatos_Perfil_Accesorios_Item> reglas;
    // A corner cleat at every mitred corner.
    auto escuadra = [](const QString& perfil, TDatosPerfil_Utilizacion uso, const char* acc) {
        // Of the two closing numbers of ReglaAccesorio, the rules here fill the first for
        // accessories counted in units (2 hinges: 2, 0) and the second for those measured in
        // metres (brush seal: 0, 2).
        TDatos_Perfil_Accesorios_Item esc =
            ReglaAccesorio(perfil, uso, dpatUnionExtremo45Union, QString::fromLatin1(acc), 1, 0);
        // Ties the single cleat to the 45-degree cuts; the quantity of 1 alone doesn't say per
        // what it is counted.
        esc.SiXUnidades = dpasxCadaCorte45Comun;
        return esc;
    };
    // Both series share the cleats, ESC-M for the two frames and ESC-H for the two sashes, so a
    // change to either accessory reaches casement and sliding.
    reglas.push_back(escuadra(kMarcoPR, dpuPriCerco, "ESC-M"));
    reglas.push_back(escuadra(kMarcoCR, dpuPriCerco, "ESC-M"));
    reglas.push_back(escuadra(kHojaPR, dpuPriHoja, "ESC-H"));
    TDatos_Perfil_Accesorios_Item bis =
        ReglaAccesorio(kHojaPR, dpuPriHoja, dpatBisagraBatienteNormal, QStringLiteral("BIS-PR"), 2, 0);
    // Makes the two hinges conditional on the hinge mechanism; the handle below is limited in the
    // same way by dpasmManetaHoja.
    bis.SiMecanismo = dpasmBisagraHoCe;
    reglas.push_back(bis);
    TDatos_Perfil_Accesorios_Item man =
        ReglaAccesorio(kHojaPR, dpuPriHoja, dpatCierreManeta, QStringLiteral("MAN-PR"), 1, 0);
    man.SiMecanismo = dpasmManetaHoja;
    reglas.push_back(man);
    reglas.push_back(ReglaAccesorio(kHojaPR, dpuPriHoja, dpatJuntaHojaCerco, QStringLiteral("JUN-HC"), 0, 1));
    reglas.push_back(ReglaAccesorio(kHojaCR, dpuPriHoja, dpatJuntaFelpudo, QStringLiteral("FELPUDO"), 0, 2));
    reglas.push_back(escuadra(kHojaCR, dpuPriHoja, "ESC-H"));
    TDatos_Perfil_Accesorios_Item rueda = ReglaAccesorio(kHojaCR, dpuPriHoja, dpatRueda, QStringLiteral("RUEDA"), 2, 0);
    // The side condition keeps the two wheels to the bottom of the sash. The lock below uses the
    // same field with dpaslCentral.
    rueda.SiLado = dpaslInferior;
    reglas.push_back(rueda);
    TDatos_Perfil_Accesorios_Item cierre =
        ReglaAccesorio(kHojaCR, dpuPriHoja, dpatCierreManeta, QStringLiteral("CIERRE-CR"), 1, 0);
    cierre.SiLado = dpaslCentral;
    reglas.push_back(cierre);
    // Two T-connectors a transom, one at each end.
    reglas.push_back(ReglaAccesorio(kTravesanoPR, dpuPriDivisor, dpatUnionExtremo90, QStringLiteral("UNION-T"), 2, 0));
    // Stored only after every rule is complete: the conditions are set on local copies, and
    // push_back copies them, so a later change to such a local would not reach the list.
    for (const TDatos_Perfil_Accesorios_Item& a : reglas)
        catalogoExige(DP::DatosPerfilesAccesorios->UpdateItem(a) >= 0, QStringLiteral("regla de ") + a.Perfil);
}

// Writes each accessory to Accesori and its prices to Accesor2. Of the 13 accessories, 4 have a
// price in each of the four finishes and 9 a single one, so 4 x 4 + 9 = 25 price rows result.
void catalogoAccesorios(TData& d)
{
    struct TCatalogoAccesorio {
        const char* Codigo;
        const char* Nombre;
        TDatosAccesorio_Tipo Tipo;
        TDatosAccesorio_Unidad Unidad;
        const QString* Proveedor;
        double Coste;
        // True gives one price row per finish, each multiplied by its factor; false gives a single
        // row, filed under white at the plain cost.
        bool ConAcabados;
    };
    // The codes are repeated as text elsewhere in this file: in the rules of catalogoReglas,
    // JUN-INT in the bead tables, TAPA-L in the slat set and BIS-FRA in the inner shutter.
    // Renaming one means changing it there too.
    const TCatalogoAccesorio accesorios[] = {
        {"ESC-M", "Escuadra de marco", datEscuadraUnion, dauUnidades, &kProveedorPerfiles, 0.85, false},
        {"ESC-H", "Escuadra de hoja", datEscuadraUnion, dauUnidades, &kProveedorPerfiles, 0.75, false},
        {"UNION-T", "Unión de travesaño", datUnionAOtro, dauUnidades, &kProveedorPerfiles, 1.20, false},
        {"BIS-PR", "Bisagra de dos palas", datBisagra, dauUnidades, &kProveedorHerrajes, 3.50, true},
        {"MAN-PR", "Maneta con cremona", datManeta, dauUnidades, &kProveedorHerrajes, 12.00, true},
        {"RUEDA", "Rueda de hoja corredera", datRueda, dauUnidades, &kProveedorHerrajes, 1.40, false},
        {"CIERRE-CR", "Cierre embutido de corredera", datCierre, dauUnidades, &kProveedorHerrajes, 6.80, true},
        {"JUN-HC", "Junta EPDM de hoja", datJunta, dauMetros, &kProveedorPerfiles, 0.60, false},
        {"JUN-INT", "Junta interior de acristalamiento", datJunta, dauMetros, &kProveedorPerfiles, 0.40, false},
        {"FELPUDO", "Felpudo de corredera", datJunta, dauMetros, &kProveedorPerfiles, 0.25, false},
        {"TAPA-L", "Tapa de lama", datTapa, dauUnidades, &kProveedorPerfiles, 0.05, false},
        {"BIS-FRA", "Bisagra de contraventana", datBisagra, dauUnidades, &kProveedorHerrajes, 2.10, true},
        {"SILICONA", "Silicona neutra, cartucho", datVarios, dauUnidades, &kProveedorHerrajes, 4.20, false},
    };
    for (const TCatalogoAccesorio& a : accesorios) {
        Alta(d.Accesori, {{"CODIGO", a.Codigo}, {"NOMBRE", QString::fromUtf8(a.Nombre)}, {"TIPO", int(a.Tipo)},
                          {"MICROVENTI", false}, {"ESTADO", int(daeOk)}, {"UNIDAD", int(a.Unidad)},
                          {"PROVEEDOR", *a.Proveedor}, {"USUARIO", kCatalogoUsuario}});
        // Hardware in the colour of the profiles; the rest one price for all.
        for (const TCatalogoAcabado& f : kCatalogoAcabados) {
            // Compares addresses, not texts, which works because kCatalogoAcabados points at the
            // very constant kAcabadoBlanco.
            if (!a.ConAcabados && f.Codigo != &kAcabadoBlanco)
                continue;
            // The handle at 12.00 gets 12.00, 12.96, 13.80 and 16.20; the wheel, without finishes,
            // gets one row at 1.40.
            Alta(d.Accesor2, {{"CODIGO", a.Codigo}, {"ACABADO", *f.Codigo},
                              {"COSTE", catalogoRedondea(a.Coste * (a.ConAcabados ? f.Factor : 1))}, {"HAYDTO", true}});
        }
    }
}

// Fills each bead table through its model: the rebate measures, gasket and bead go in first, the
// model works out the rows from them, and the result is checked before it is saved.
void catalogoJunquillos(TData& d)
{
    struct TCatalogoTabla {
        const QString* Codigo;
        const char* Nombre;
        const QString* Junquillo;
    };
    for (const TCatalogoTabla& c : {TCatalogoTabla{&kTablaJunquillosPR, "Junquillos PR60", &kJunquilloPR},
                                    TCatalogoTabla{&kTablaJunquillosCR, "Junquillos CR70", &kJunquilloCR}}) {
        TDatos_TablaJunquillos t;
        t.Codigo = *c.Codigo;
        t.Nombre = QString::fromUtf8(c.Nombre);
        t.UltUsuario = kCatalogoUsuario;
        t.UltCuando = kCatalogoSello;
        // The elements are the table's own calculation: a 40 mm rebate less
        // 4 of fixed gasket, an 8 mm bead and 4 mm of sealing (the 2 mm inner
        // gasket with 2 of outer gasket, or 4 of silicone) hold 24 mm glass.
        t.TiposDisponibles[dejeRectoCliparH0V90] = true;
        t.EspacioTotal = 40;
        t.EspacioJuntaFija = 4;
        t.EspacioJuntaExterna = 2;
        t.EspacioSilicona = 4;
        // Gasket and bead must be in place before Items_Calc, which combines them into rows.
        catalogoExige(t.JuntasInternas_Add(2, QStringLiteral("JUN-INT")) >= 0, QStringLiteral("junta interior"));
        catalogoExige(t.JunquillosRectosDeClipar_Add(8, *c.Junquillo) >= 0, QStringLiteral("junquillo"));
        // An empty answer from Items_Calc counts as success. Exactly two rows are expected, one
        // for each sealing; another bead, gasket or bead kind above may yield more rows, and this
        // count then has to follow.
        catalogoExige(t.Items_Calc().isEmpty() && t.Items.size() == 2, QStringLiteral("elementos de junquillos"));
        for (TDatosEstructura_Sellado s : {desGoma, desSilicona}) {
            // 24 is the thickness that the glass family and the panel also have, so these rows are
            // what lets the catalogue's fillings find a bead.
            const int i = t.Items_Index(dejeRectoCliparH0V90, s, 24);
            // The index is tested first, and && stops there when no row was found, so Items is
            // never read with a negative index. The inner gasket belongs to the rubber row only;
            // the silicone row must name none.
            catalogoExige(i >= 0 && t.Items[size_t(i)].Junquillo1 == *c.Junquillo &&
                              t.Items[size_t(i)].JuntaInterna == (s == desGoma ? QStringLiteral("JUN-INT") : QString()),
                          QStringLiteral("fila de junquillos"));
        }
        t.SaveTo_Database(true);
    }
    // The model saved the tables without going through Alta, which would have refreshed the
    // read-only twin, so it is done by hand. The load that follows then checks that two tables can
    // be read back; it assumes a folder that held none before. Llena empties the loaded list again
    // at the end.
    d.TabjunquAUX.Refresh();
    DatosTablasJunquillos->Load();
    catalogoExige(DatosTablasJunquillos->Tablas_Count() == 2, QStringLiteral("tablas de junquillos"));
}

void catalogoVidrios(TData& d)
{
    // The family fixes the supplier, the thickness and the surcharges of large
    // panes: from 2.5 m² 10 % more a square metre, from 4 m² 20 %.
    TDatos_VidrioFam fam;
    fam.SetCodigo(kFamiliaCamara);
    fam.SetNombre(QStringLiteral("Doble acristalamiento con cámara"));
    fam.SetUltUsuario(kCatalogoUsuario);
    fam.SetUltCuando(kCatalogoSello);
    // Each value the family fixes goes with a Has switch, so a new fixed value needs both calls.
    fam.SetProveedor_Has(true);
    fam.SetProveedor(kProveedorVidrios);
    fam.SetEspesorTotal_Has(true);
    // Every glass below adds up to this: 4 + 16 + 4 = 24, and the laminated one 3 + 3 + 14 + 4 =
    // 24, its chamber being 2 narrower to make room for the thicker pane.
    fam.SetEspesorTotal(24);
    fam.SetCoste_M2_Minimo_Has(true);
    fam.SetCoste_M2_Minimo(0.5);
    fam.SetCoste_Tramos_M2_M2_Has(true);
    // The steps are a starting area and a percentage: a 3 m² pane of the basic glass falls in the
    // first, so its 32.50 a square metre becomes 35.75.
    fam.Coste_Tramos_M2_M2_Add(2.5, 10, true);
    fam.Coste_Tramos_M2_M2_Add(4, 20, true);
    fam.SaveToDatabase(true);
    d.VidriosFamAUX.Refresh();

    struct TCatalogoVidrio {
        const QString* Codigo;
        const char* Nombre;
        // Glass alone, without the chamber: 4 + 4 = 8, or 3 + 3 + 4 = 10 for the laminated one.
        int EspesorVidrio;
        double CosteM2;
        // Kilograms per square metre, at 2.5 for each millimetre of glass: 8 mm give 20 and 10 mm
        // give 25. It has to change together with EspesorVidrio.
        double Peso;
    };
    const TCatalogoVidrio vidrios[] = {
        {&kVidrioCamara, "Cámara 4/16/4", 8, 32.50, 20},
        {&kVidrioBajoEmisivo, "Cámara 4/16/4 bajo emisivo", 8, 41.00, 20},
        {&kVidrioLaminar, "Cámara laminar 3+3/14/4 (seguridad)", 10, 55.80, 25},
        {&kVidrioMate, "Cámara 4 mate/16/4", 8, 38.20, 20},
    };
    for (const TCatalogoVidrio& g : vidrios) {
        TDatos_VidrioVid v;
        v.SetCodigo(*g.Codigo);
        v.SetNombre(QString::fromUtf8(g.Nombre));
        v.SetFamilia(kFamiliaCamara);
        v.SetUltUsuario(kCatalogoUsuario);
        v.SetUltCuando(kCatalogoSello);
        v.SetEspesorVidrio(g.EspesorVidrio);
        v.SetPeso(g.Peso);
        v.SetCoste_M2(g.CosteM2);
        // Applies the family's fixed values from the object still in memory. It has to come before
        // the save, or the glass would be stored without them.
        v.UpdateFromFamilia(&fam);
        v.SaveToDatabase(true);
    }
    d.VidriosAUX.Refresh();
}

void catalogoRellenosYCajones(TData& d)
{
    // 24 thick like the glass, so that the same bead rows hold a panel.
    Alta(d.Paneles, {{"CODIGO", kPanel}, {"NOMBRE", "Panel sándwich liso 24"}, {"PROVEEDOR", kProveedorHerrajes},
                     {"ESPESOR", 24}, {"USUARIO", kCatalogoUsuario}});
    // 28 a square metre in white, which gives 30.24, 32.20 and 37.80 in the other finishes.
    for (const TCatalogoAcabado& a : kCatalogoAcabados)
        Alta(d.Paneles2, {{"CODIGO", kPanel}, {"ACABADO", *a.Codigo}, {"COSTEM2", catalogoRedondea(28 * a.Factor)},
                          {"COSTEMMIN", 0.5}});
    Alta(d.Cajones, {{"CODIGO", kCajon}, {"NOMBRE", "Cajón de persiana 180 PVC"}, {"PROVEEDOR", kProveedorHerrajes},
                     {"ALTO", 180}, {"DISTHUEX", 15}, {"COSTEM2", 30.0}, {"COSTEMMIN", 0.3},
                     {"USUARIO", kCatalogoUsuario}});

    // The set's parameters live in a model object that writes itself into the blob field
    // PARAMETROS, which Alta's plain list of values can't do. Hence the row is appended, filled,
    // posted and its twin refreshed by hand.
    TDatos_Lamas l;
    l.LamasDistancia = 40;
    l.LamasDistanciaInicial = 10;
    // Slat and support are the two profiles that catalogoPerfiles stored without a use; this is
    // where they are put to work.
    l.Perfil_Lama_Codigo = kLama;
    l.Perfil_Lama_MedidaDif = -4;
    l.Perfil_SoporteLamas_Codigo = kSoporteLamas;
    l.Accesorios_Add(QStringLiteral("TAPA-L"), 0, 0, 0, 2, 0);
    d.Lamas.Append();
    d.Lamas.FieldByName(QStringLiteral("CODIGO"))->SetAsVariant(kLamas);
    d.Lamas.FieldByName(QStringLiteral("NOMBRE"))->SetAsVariant(QStringLiteral("Lamas fijas 40"));
    d.Lamas.FieldByName(QStringLiteral("ABIERTA"))->SetAsVariant(false);
    d.Lamas.FieldByName(QStringLiteral("USUARIO"))->SetAsVariant(kCatalogoUsuario);
    // Has to stand between Append and Post, while the row is open for writing. If it fails, the
    // abort comes before Post.
    catalogoExige(l.SaveTo_BlobField(d.Lamas.FieldByName(QStringLiteral("PARAMETROS"))), QStringLiteral("lamas"));
    d.Lamas.Post();
    d.LamasAUX.Refresh();

    // The inner shutter is made from the PR60 sash profile, mitred at 45 both ways and with the
    // same difference of -6, so horizontals and verticals should be changed together. It is stored
    // by the same steps as the slat set.
    TDatos_Frailero f;
    f.Perfil_HojaHor_Cod = kHojaPR;
    f.Perfil_HojaHor_Dif = -6;
    f.Perfil_HojaHor_Cor = dpc45;
    f.Perfil_HojaVer_Cod = kHojaPR;
    f.Perfil_HojaVer_Dif = -6;
    f.Perfil_HojaVer_Cor = dpc45;
    f.Accesorios_Add(QStringLiteral("BIS-FRA"), 2, 0, false);
    d.Frailero.Append();
    d.Frailero.FieldByName(QStringLiteral("CODIGO"))->SetAsVariant(kFrailero);
    d.Frailero.FieldByName(QStringLiteral("NOMBRE"))->SetAsVariant(QStringLiteral("Contraventana interior PR60"));
    d.Frailero.FieldByName(QStringLiteral("USUARIO"))->SetAsVariant(kCatalogoUsuario);
    catalogoExige(f.SaveTo_BlobField(d.Frailero.FieldByName(QStringLiteral("PARAMETROS"))),
                  QStringLiteral("contraventana"));
    d.Frailero.Post();
    d.FraileroAUX.Refresh();
}

// The configuration record the first start wrote: bar, kerf and trim, the
// default glass and options of new structures, the glass and panel distances.
void catalogoConfiguracion(TData& d)
{
    // Must be complete before the edit starts, because the function passed to EditaConfiguracion
    // writes it into the record as a blob.
    TDatos_DistanciasVidrios dist;
    catalogoExige(dist.Items_Add(QStringLiteral("Por defecto"), QString(), 12, 10) >= 0, QStringLiteral("distancias"));
    EditaConfiguracion(d, [&](GeneralApollo::TApolloTable2& t) {
        t.FieldByName(QStringLiteral("DPTMEDBAR"))->SetAsVariant(6500);
        t.FieldByName(QStringLiteral("DPTMEDSIE"))->SetAsVariant(4);
        t.FieldByName(QStringLiteral("DPTMEDDES"))->SetAsVariant(10);
        // The glass is named before catalogoVidrios creates it; only the shared constant keeps the
        // two together.
        t.FieldByName(QStringLiteral("VIDRIO"))->SetAsVariant(kVidrioCamara);
        // Bead kind and sealing must be a pair for which the bead tables have a row:
        // catalogoJunquillos enables just this kind and checks its rubber row at 24, the thickness
        // of the default glass.
        t.FieldByName(QStringLiteral("JUNQUILLOS"))->SetAsVariant(int(dejRectoCliparH0V90));
        t.FieldByName(QStringLiteral("SELLADO"))->SetAsVariant(int(desGoma));
        catalogoExige(dist.SaveTo_BlobField(t.FieldByName(QStringLiteral("DISTVIDPAN"))),
                      QStringLiteral("distancias"));
    });
    // Reads the distances back from the record just written, so it has to follow the edit. The
    // count of 1 shows that the blob survived the round trip.
    DatosDistanciasVidrios_Carga();
    catalogoExige(DatosDistanciasVidrios->Items_Count() == 1, QStringLiteral("distancias leídas"));
}

} // namespace

// The order matters around the profile model: catalogoPerfiles, catalogoPuntos and catalogoReglas
// build it up in memory and a single save then writes it. The steps after that write their own
// tables directly and bring in the bead tables, accessories and glasses whose codes the earlier
// steps already used. Each step aborts on its first failure, so the later ones don't run on half a
// catalogue.
void LlenaCatalogo(TData& d)
{
    // Llena creates the profile model before it calls this. Without the model the steps below
    // would have nothing to add their records to, so a call on its own stops here.
    catalogoExige(DP::PerfilCreated(), QStringLiteral("falta el modelo de perfiles"));
    catalogoSeriesYAcabados(d);
    catalogoConfiguracion(d);
    catalogoPerfiles(d);
    catalogoPuntos();
    catalogoReglas();
    // Writes what the three steps above gathered. A profile, point or rule added to the model
    // below this line would need another save.
    catalogoExige(DP::SaveToDatabase(), QStringLiteral("modelo de perfiles"));
    LlenaSecciones(d);
    catalogoAccesorios(d);
    catalogoJunquillos(d);
    catalogoVidrios(d);
    catalogoRellenosYCajones(d);
}

} // namespace talvex::Demo
