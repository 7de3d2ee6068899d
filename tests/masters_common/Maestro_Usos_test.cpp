// The uses of a master's code kept inside stored blobs (the structures, the
// extra materials and the hidden concepts of the catalogue's structures and
// of the journal lines): found slot by slot, and refusing the change of code
// and the delete by naming where the code is used.
#include "MastersTestSupport.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "masters_common/Dlg_CodigoNuevo.h"
#include "masters_common/Maestro.h"
#include "masters_common/Maestro_Operaciones.h"
#include "masters_common/Maestro_Usos.h"
#include "platform/base/Exceptions.h"
#include "structure/Estructura.h"
#include "structure/Estructura_Codigos.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace masterstest;
using Datos::dedp_Panel;
using Datos::dedp_Vidrio;
using Datos::deptLamas;
using Datos::deptPanel;
using Datos::deptVidrio;
using Datos::deptVidrioFrailero;
using M = TEstructuraMaestro;

namespace {

// A structure holding "X" in one slot, and the master each slot is read for.
struct Ranura {
    const char* nombre;
    void (*pon)(TEstructura& e);
    M maestro;
};

const Ranura kRanuras[] = {
    {"primary profile",
     [](TEstructura& e) {
         TEstructuraPerfil1 p;
         p.Codigo = QStringLiteral("X");
         e.Perfiles1().Lista().push_back(p);
     },
     M::Perfil},
    {"secondary profile",
     [](TEstructura& e) {
         TEstructuraPerfil2 p;
         p.Codigo = QStringLiteral("X");
         e.Perfiles2().Lista().push_back(p);
     },
     M::Perfil},
    {"profile of the breakdown",
     [](TEstructura& e) {
         TEstructuraDesPerfil p;
         p.Codigo = QStringLiteral("X");
         e.DesPerfiles().Add(p, false);
     },
     M::Perfil},
    {"the structure's glass", [](TEstructura& e) { e.SetVidrio(QStringLiteral("X")); }, M::Vidrio},
    {"glass fill", [](TEstructura& e) { e.Paneles().Add(1, deptVidrio, QStringLiteral("X"), {}, {}, false, false, 0, 0, false); },
     M::Vidrio},
    {"glass of a fill with an inner shutter",
     [](TEstructura& e) { e.Paneles().Add(1, deptVidrioFrailero, QStringLiteral("X"), {}, {}, false, false, 0, 0, false); },
     M::Vidrio},
    {"glass of the breakdown",
     [](TEstructura& e) { e.DesPaneles().Add(dedp_Vidrio, QStringLiteral("X"), 500, 500, {}, 0, 0, 0, 0, 1, false); },
     M::Vidrio},
    {"panel fill", [](TEstructura& e) { e.Paneles().Add(1, deptPanel, QStringLiteral("X"), {}, {}, false, false, 0, 0, false); },
     M::Panel},
    {"panel of the breakdown",
     [](TEstructura& e) { e.DesPaneles().Add(dedp_Panel, QStringLiteral("X"), 500, 500, {}, 0, 0, 0, 0, 1, false); },
     M::Panel},
    {"glazing bar of a fill",
     [](TEstructura& e) { e.Paneles().Add(1, deptVidrio, QStringLiteral("V"), QStringLiteral("X"), {}, false, false, 1, 1, false); },
     M::Barrotillo},
    {"glazing bar of the breakdown",
     [](TEstructura& e) { e.DesPaneles().Add(dedp_Vidrio, QStringLiteral("V"), 500, 500, QStringLiteral("X"), 1, 1, 0, 0, 1, false); },
     M::Barrotillo},
    {"slat fill", [](TEstructura& e) { e.Paneles().Add(1, deptLamas, QStringLiteral("X"), {}, {}, false, false, 0, 0, false); },
     M::Lama},
    {"inner shutter of a fill",
     [](TEstructura& e) { e.Paneles().Add(1, deptVidrioFrailero, QStringLiteral("V"), {}, QStringLiteral("X"), false, false, 0, 0, false); },
     M::Frailero},
    {"accessory of a side",
     [](TEstructura& e) { e.Accesorios().Add(1, 0, 0, QStringLiteral("X"), 1, 0, 0, 0, 0, -1, false, false, false); },
     M::Accesorio},
    {"accessory of the breakdown",
     [](TEstructura& e) { e.DesAccesorios().Add(QStringLiteral("X"), false, false, 1, {}, {}, {}, {}, 0, 0, 0, false); },
     M::Accesorio},
    {"box", [](TEstructura& e) { e.Cajones().Add(1, QStringLiteral("X"), false); }, M::Cajon},
    {"box of the breakdown",
     [](TEstructura& e) { e.DesCajones().Add(QStringLiteral("X"), 1000, 200, 0, 0, 1, 0, {}, {}, 0, 0, 0, false); },
     M::Cajon},
    {"the structure's series", [](TEstructura& e) { e.SetSerie(QStringLiteral("X")); }, M::Serie},
};

constexpr M kMaestros[] = {M::Perfil, M::Vidrio,     M::Panel, M::Barrotillo, M::Lama,
                           M::Frailero, M::Accesorio, M::Cajon, M::Serie};

} // namespace

// Each slot is read for its master alone: a panel's code in a glass slot is
// no use of the panel.
TEST(Estructura_Codigos, EachSlotNamesACodeOfItsMasterOnly)
{
    for (const Ranura& r : kRanuras) {
        SCOPED_TRACE(r.nombre);
        TEstructura e;
        r.pon(e);
        for (M m : kMaestros) {
            EXPECT_EQ(Estructura_CuentaCodigo(e, m, QStringLiteral("X ")), m == r.maestro ? 1 : 0) << int(m);
            EXPECT_EQ(Estructura_CuentaCodigo(e, m, QStringLiteral("Y")), 0) << int(m);
        }
    }
}

namespace {

// How a record's blob column is made to name a code: the structure
// (ESTRUCTURA), the extra materials (MATERIADDS) or the hidden concepts
// (CONCEPTOS).
struct Nombre {
    const char* columna;
    void (*pon)(db::TField* f, const QString& codigo);
};

template <void (*Pon)(TEstructura&, const QString&)>
constexpr Nombre enEstructura()
{
    return {"ESTRUCTURA", [](db::TField* f, const QString& c) {
                TEstructura e;
                Pon(e, c);
                f->SetAsBytes(e.SaveToBytes());
            }};
}

template <Datos::TDatosMaterialExtra_Tipo Tipo>
constexpr Nombre enMateriales()
{
    return {"MATERIADDS", [](db::TField* f, const QString& c) {
                TDatos_MaterialesExtra m;
                m.Items_Add(1, Datos::dmetMaterialLibre, false, QStringLiteral("OTRO"), Datos::dptaUnknow, 1, 1, 0);
                m.Items_Add(2, Tipo, false, c, Datos::dptaUnknow, 2, 1.5, 0.5);
                ASSERT_TRUE(m.SaveTo_BlobField(f));
            }};
}

constexpr Nombre kEnConceptos = {"CONCEPTOS", [](db::TField* f, const QString& c) {
                                     TDatos_Conceptos k;
                                     k.Items_Add(1, c, QStringLiteral("Oculto"), 2, {}, 0, false);
                                     ASSERT_TRUE(k.SaveTo_BlobField(f));
                                 }};

// A concept locked with the regrouping it was given (Fijado), or not locked
// (it takes its regrouping from the concept master at each calculation).
template <bool Fijado>
constexpr Nombre enReagrupaDeConcepto()
{
    return {"CONCEPTOS", [](db::TField* f, const QString& c) {
                TDatos_Conceptos k;
                k.Items_Add(1, QStringLiteral("OTRO"), QStringLiteral("Fijado"), 1, c, 12.5, Fijado);
                ASSERT_TRUE(k.SaveTo_BlobField(f));
            }};
}

// A supplier condition of a kind naming the code as its supplier (Campo 0),
// its article (1) or its profile series (2), the other keys "OTRO".
template <Datos::TDatosCondicionesProveedores_Tipo Tipo, int Campo>
constexpr Nombre enCondicion()
{
    return {"PROVEEDCON", [](db::TField* f, const QString& c) {
                const QString otro = QStringLiteral("OTRO");
                TDatos_CondicionesProveedores k;
                k.Items_Add(Datos::dcptAccesorioDescuento, otro, otro, {}, {}, 5, 0);
                ASSERT_GE(k.Items_Add(Tipo, Campo == 0 ? c : otro, Campo == 1 ? c : otro, Campo == 2 ? c : otro, {},
                                      10, 0),
                          0);
                ASSERT_TRUE(k.SaveTo_BlobField(f));
            }};
}

// An accessory offer naming the code as its substitute (Campo 0), the
// accessory replaced (1), the substitute's supplier (2) or regrouping (3).
template <int Campo>
constexpr Nombre enOferta()
{
    return {"OFERTAS", [](db::TField* f, const QString& c) {
                const QString otro = QStringLiteral("OTRO");
                TDatos_Ofertas o;
                TDatos_Ofertas_Item k;
                k.PackCodigo = Campo == 0 ? c : otro;
                k.ComponenteCodigo = Campo == 1 ? c : otro;
                k.PackProveedor = Campo == 2 ? c : otro;
                k.PackReagrupamiento = Campo == 3 ? c : otro;
                k.PackUnidades = 1;
                k.ComponenteUnidades = 10;
                o.Items_Add(k);
                ASSERT_TRUE(o.SaveTo_BlobField(f));
            }};
}

// An optimised bar naming the code as its profile (Campo 0) or supplier (1).
template <int Campo>
constexpr Nombre enBarra()
{
    return {"OPTIMIZCOR", [](db::TField* f, const QString& c) {
                const QString otro = QStringLiteral("OTRO");
                TDatos_Optimizacion o;
                o.AddTmpCorte(1, 6000, nullptr, QStringLiteral("1"), {}, Campo == 0 ? c : otro,
                              QStringLiteral("BL"), {}, Campo == 1 ? c : otro, 2500, 2, Datos::dpcUnknow,
                              Datos::dpcUnknow, 10, 0, 0);
                o.SetNivel(0);
                o.Calc();
                ASSERT_EQ(o.Barras_Count(), 1);
                ASSERT_TRUE(o.SaveTo_BlobField(f));
            }};
}

void ponVidrio(TEstructura& e, const QString& c) { e.SetVidrio(c); }
void ponPanel(TEstructura& e, const QString& c) { e.Paneles().Add(1, deptPanel, c, {}, {}, false, false, 0, 0, false); }
void ponBarrotillo(TEstructura& e, const QString& c)
{
    e.Paneles().Add(1, deptVidrio, QStringLiteral("4-16-4"), c, {}, false, false, 1, 1, false);
}
void ponAccesorio(TEstructura& e, const QString& c) { e.Accesorios().Add(1, 0, 0, c, 1, 0, 0, 0, 0, -1, false, false, false); }
void ponCajon(TEstructura& e, const QString& c) { e.Cajones().Add(1, c, false); }
void ponSerie(TEstructura& e, const QString& c) { e.SetSerie(c); }

// A master, the table of its records (none: a master the program never
// writes, its uses sought alone), its code's width and the ways a record's
// blobs name one of its codes.
struct MaestroEnBlobs {
    Global::TFicheroMaestro fichero;
    GeneralApollo::TApolloTable2 TData::*tabla;
    int ancho;
    std::vector<Nombre> nombres;
};

const MaestroEnBlobs kMaestrosEnBlobs[] = {
    {Global::fm_Vidrios, &TData::Vidrios, 13,
     {enEstructura<ponVidrio>(), enMateriales<Datos::dmetVidrio>(), enCondicion<Datos::dcptVidrioImporte, 1>()}},
    {Global::fm_Paneles, &TData::Paneles, 13,
     {enEstructura<ponPanel>(), enMateriales<Datos::dmetPanel>(), enCondicion<Datos::dcptPanelDescuento, 1>()}},
    {Global::fm_Barrotillos, &TData::Barrotil, 13, {enEstructura<ponBarrotillo>()}},
    {Global::fm_Accesorios, &TData::Accesori, 13,
     {enEstructura<ponAccesorio>(), enMateriales<Datos::dmetAccesorio>(),
      enCondicion<Datos::dcptAccesorioImporte, 1>(), enOferta<0>(), enOferta<1>()}},
    {Global::fm_Cajones, &TData::Cajones, 13,
     {enEstructura<ponCajon>(), enMateriales<Datos::dmetCajon>(), enCondicion<Datos::dcptCajonImporte, 1>()}},
    {Global::fm_MaterialesLibres, &TData::MateLibr, 13, {enMateriales<Datos::dmetMaterialLibre>()}},
    {Global::fm_Conceptos, &TData::Concepto, 4, {kEnConceptos}},
    {Global::fm_Reagrupamientos, &TData::Reagrupa, 4, {enReagrupaDeConcepto<true>(), enOferta<3>()}},
    {Global::fm_Series, &TData::Series, 10, {enEstructura<ponSerie>(), enCondicion<Datos::dcptPerfilMedida, 2>()}},
    {Global::fm_Proveedores, &TData::Proveedo, 9,
     {enCondicion<Datos::dcptVidrioDescuento, 0>(), enOferta<2>(), enBarra<1>()}},
    {Global::fm_Perfiles, nullptr, 13,
     {enMateriales<Datos::dmetPerfil>(), enCondicion<Datos::dcptPerfilDescuento, 1>(), enBarra<0>()}},
};

// Where blobs are stored, how the place is named, and a new record there.
struct Lugar {
    GeneralApollo::TApolloTable2 TData::*tabla;
    const char* texto;
    void (*alta)(GeneralApollo::TApolloTable2& t);
};

void altaLinea(GeneralApollo::TApolloTable2& t)
{
    Demo::Alta(t, {{"NUMERO", QStringLiteral("2099/00001")}, {"LINEA", 1}});
}

void altaCabecera(GeneralApollo::TApolloTable2& t)
{
    Demo::Alta(t, {{"NUMERO", QStringLiteral("2099/00001")}});
}

const Lugar kLugares[] = {
    {&TData::Estructu, "Estructuras", [](GeneralApollo::TApolloTable2& t) { Demo::Alta(t, {{"CODIGO", QStringLiteral("EST-USO")}}); }},
    {&TData::Presupu1, "Líneas de presupuestos",
     [](GeneralApollo::TApolloTable2& t) {
         Demo::Alta(t, {{"NUMERO", QStringLiteral("2099/00001")}, {"VERSION", 1}, {"LINEA", 1}});
     }},
    {&TData::Pedidos1, "Líneas de pedidos", &altaLinea},
    {&TData::Albaran1, "Líneas de albaranes", &altaLinea},
    {&TData::Factura1, "Líneas de facturas", &altaLinea},
    {&TData::Presupue, "Presupuestos",
     [](GeneralApollo::TApolloTable2& t) {
         Demo::Alta(t, {{"NUMERO", QStringLiteral("2099/00001")}, {"VERSION", 1}});
     }},
    {&TData::Pedidos, "Pedidos", &altaCabecera},
    {&TData::Albarane, "Albaranes", &altaCabecera},
    {&TData::Configur, "Configuración",
     [](GeneralApollo::TApolloTable2& t) { Demo::Alta(t, {{"VERSION", QStringLiteral("9.99")}}); }},
};

// The ways of naming a code that the place's blob columns hold.
std::vector<Nombre> enLugar(const std::vector<Nombre>& nombres, GeneralApollo::TApolloTable2& donde)
{
    std::vector<Nombre> r;
    for (const Nombre& n : nombres)
        if (donde.FindField(QLatin1String(n.columna)))
            r.push_back(n);
    return r;
}

QString Lanzado(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.isSilent() ? QStringLiteral("<silencio>") : e.message();
    }
    return QString();
}

// A new record of the place whose blobs name the code in the chosen ways.
void Pon(GeneralApollo::TApolloTable2& donde, const Lugar& l, const std::vector<Nombre>& nombres, const QString& codigo)
{
    l.alta(donde);
    donde.Edit();
    for (const Nombre& n : nombres)
        n.pon(donde.FieldByName(QLatin1String(n.columna)), codigo);
    donde.Post();
    donde.TablaAux()->Refresh();
}

} // namespace

// Every master whose codes a stored blob names × every way a blob names
// one × every place blobs are stored: a code named there keeps its code and
// its record, the refusal naming the place; a record naming it in two blobs
// counts once.  The code is a new record's, named nowhere else.
TEST(Maestro_Usos, ACodeNamedInAStoredBlobRefusesItsChangeOfCodeAndItsDelete)
{
    Carpeta c;
    test::DialogScope d;
    TData& data = *c.data;
    const QString codigo = QStringLiteral("UEST");
    for (const MaestroEnBlobs& m : kMaestrosEnBlobs) {
        const TMaestro& maestro = Maestro_Basico(m.fichero);
        SCOPED_TRACE(maestro.Caption.toStdString());
        GeneralApollo::TApolloTable2* tabla = m.tabla ? &(data.*m.tabla) : nullptr;
        if (tabla)
            Demo::Alta(*tabla, {{"CODIGO", codigo}, {"NOMBRE", QStringLiteral("Usado en un blob")}});
        ASSERT_TRUE(Maestro_BuscaUsos(maestro, codigo).Documentos.isEmpty());
        for (const Lugar& l : kLugares) {
            SCOPED_TRACE(l.texto);
            GeneralApollo::TApolloTable2& donde = data.*l.tabla;
            const std::vector<Nombre> aqui = enLugar(m.nombres, donde);
            std::vector<std::vector<Nombre>> casos;
            for (const Nombre& n : aqui)
                casos.push_back({n});
            if (aqui.size() > 1)
                casos.push_back(aqui);
            for (const std::vector<Nombre>& nombres : casos) {
                SCOPED_TRACE(nombres.size() > 1 ? "all of them" : nombres[0].columna);
                Pon(donde, l, nombres, codigo);
                const TMaestro_Usos usos = Maestro_BuscaUsos(maestro, codigo);
                EXPECT_EQ(usos.Documentos, QStringList{QString::fromUtf8(l.texto)});
                EXPECT_EQ(usos.CuentaDocumentos, QList<int>{1});
                if (tabla) {
                    ASSERT_TRUE(Busca(*tabla, codigo, m.ancho));
                    EXPECT_EQ(Lanzado([&] { Dlg_ModificarCodigo::ConfirmaUsos(maestro, codigo); }),
                              QStringLiteral("No se puede cambiar el código: figura en ") + QString::fromUtf8(l.texto) +
                                  u'.');
                    EXPECT_EQ(Lanzado([&] { Maestro_Borrar(maestro); }),
                              QStringLiteral("No se puede borrar el registro: su código figura en ") +
                                  QString::fromUtf8(l.texto) + QStringLiteral(" (1)."));
                    EXPECT_TRUE(Busca(*tabla, codigo, m.ancho));
                }
                // The place emptied again for the next one.
                donde.Delete();
                donde.TablaAux()->Refresh();
            }
        }
        EXPECT_EQ(d.Runner->Runs, 0);
        // Named nowhere now.
        ASSERT_TRUE(Maestro_BuscaUsos(maestro, codigo).Documentos.isEmpty());
    }
}

// A code of another master, or of another kind of article, in the same
// blobs is no use of the code.
TEST(Maestro_Usos, ABlobNamesACodeOnlyAsTheArticleItHolds)
{
    Carpeta c;
    test::DialogScope d;
    TData& data = *c.data;
    const QString codigo = QStringLiteral("UEST");
    const Lugar& linea = kLugares[1];
    for (const MaestroEnBlobs& m : kMaestrosEnBlobs)
        for (const Nombre& n : m.nombres) {
            SCOPED_TRACE(Maestro_Basico(m.fichero).Caption.toStdString() + " " + n.columna);
            // A journal line's blobs, else a quote's header's.
            const Lugar& l = enLugar({n}, data.*linea.tabla).empty() ? kLugares[5] : linea;
            Pon(data.*l.tabla, l, {n}, codigo);
            for (const MaestroEnBlobs& otro : kMaestrosEnBlobs) {
                SCOPED_TRACE(Maestro_Basico(otro.fichero).Caption.toStdString());
                const QStringList usos = Maestro_BuscaUsos(Maestro_Basico(otro.fichero), codigo).Documentos;
                EXPECT_EQ(usos.isEmpty(), otro.fichero != m.fichero) << usos.join(u',').toStdString();
            }
            (data.*l.tabla).Delete();
            (data.*l.tabla).TablaAux()->Refresh();
        }
    // A concept not locked keeps no regrouping of its own.
    Pon(data.*linea.tabla, linea, {enReagrupaDeConcepto<false>()}, codigo);
    EXPECT_TRUE(Maestro_BuscaUsos(Maestro_Basico(Global::fm_Reagrupamientos), codigo).Documentos.isEmpty());
}

// The change of code's dialog is not opened on such a code.
TEST(Maestro_Usos, TheChangeOfCodeDialogIsNotOpenedOnACodeNamedInAStructure)
{
    Carpeta c;
    test::DialogScope d;
    TData& data = *c.data;
    Demo::Alta(data.Paneles, {{"CODIGO", QStringLiteral("USO-EST")}});
    TEstructura e;
    e.Paneles().Add(1, deptPanel, QStringLiteral("USO-EST"), {}, {}, false, false, 0, 0, false);
    Demo::Alta(data.Estructu, {{"CODIGO", QStringLiteral("EST-USO")}});
    data.Estructu.Edit();
    data.Estructu.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(e.SaveToBytes());
    data.Estructu.Post();
    data.Estructu.TablaAux()->Refresh();
    ASSERT_TRUE(Busca(data.Paneles, QStringLiteral("USO-EST"), 13));
    EXPECT_FALSE(Dlg_ModificarCodigo::Abrir(Datos::datePanel));
    EXPECT_EQ(d.Runner->Runs, 0);
    ASSERT_EQ(d.Reporter->messages.size(), 1);
    EXPECT_EQ(d.Reporter->messages[0], QStringLiteral("No se puede cambiar el código: figura en Estructuras."));
    EXPECT_TRUE(Busca(data.Paneles, QStringLiteral("USO-EST"), 13));
}

// A code with characters the XML writes escaped ("&", "<", a quote) is found
// in the extra materials and the hidden concepts all the same.
TEST(Maestro_Usos, ACodeTheXmlEscapesIsFoundInTheBlobs)
{
    Carpeta c;
    test::DialogScope d;
    TData& data = *c.data;
    const Lugar& l = kLugares[2];
    const struct {
        Global::TFicheroMaestro fichero;
        Nombre nombre;
        const char* codigo;
    } casos[] = {{Global::fm_Accesorios, enMateriales<Datos::dmetAccesorio>(), "A&B<C"},
                 {Global::fm_Accesorios, enMateriales<Datos::dmetAccesorio>(), "&\""},
                 {Global::fm_Conceptos, kEnConceptos, "C&D"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const QString codigo = QString::fromUtf8(k.codigo);
        Pon(data.*l.tabla, l, {k.nombre}, codigo);
        EXPECT_EQ(Maestro_BuscaUsos(Maestro_Basico(k.fichero), codigo).Documentos,
                  QStringList{QString::fromUtf8(l.texto)});
        (data.*l.tabla).Delete();
        (data.*l.tabla).TablaAux()->Refresh();
    }
}
