// The uses of a master's code kept inside stored structures (the catalogue's
// and the journal lines'): found slot by slot, and refusing the change of
// code and the delete by naming where the code is used.
#include "MastersTestSupport.h"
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
};

constexpr M kMaestros[] = {M::Perfil, M::Vidrio, M::Panel, M::Barrotillo, M::Lama, M::Frailero, M::Accesorio, M::Cajon};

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

// A master whose records the program writes, a code of it and how a
// structure is made to name that code.
struct MaestroEnEstructura {
    Global::TFicheroMaestro fichero;
    GeneralApollo::TApolloTable2 TData::*tabla;
    void (*pon)(TEstructura& e, const QString& codigo);
};

const MaestroEnEstructura kMaestrosEscritos[] = {
    {Global::fm_Vidrios, &TData::Vidrios, [](TEstructura& e, const QString& c) { e.SetVidrio(c); }},
    {Global::fm_Paneles, &TData::Paneles,
     [](TEstructura& e, const QString& c) { e.Paneles().Add(1, deptPanel, c, {}, {}, false, false, 0, 0, false); }},
    {Global::fm_Barrotillos, &TData::Barrotil,
     [](TEstructura& e, const QString& c) {
         e.Paneles().Add(1, deptVidrio, QStringLiteral("4-16-4"), c, {}, false, false, 1, 1, false);
     }},
    {Global::fm_Accesorios, &TData::Accesori,
     [](TEstructura& e, const QString& c) { e.Accesorios().Add(1, 0, 0, c, 1, 0, 0, 0, 0, -1, false, false, false); }},
    {Global::fm_Cajones, &TData::Cajones, [](TEstructura& e, const QString& c) { e.Cajones().Add(1, c, false); }},
};

// Where a structure is stored, how the place is named, and a new record
// there.
struct Lugar {
    GeneralApollo::TApolloTable2 TData::*tabla;
    const char* texto;
    void (*alta)(GeneralApollo::TApolloTable2& t);
};

void altaLinea(GeneralApollo::TApolloTable2& t)
{
    Demo::Alta(t, {{"NUMERO", QStringLiteral("2099/00001")}, {"LINEA", 1}});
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
};

QString Lanzado(const std::function<void()>& f)
{
    try {
        f();
    } catch (const talvex::Exception& e) {
        return e.isSilent() ? QStringLiteral("<silencio>") : e.message();
    }
    return QString();
}

} // namespace

// Every master the program writes × every place a structure is stored: a
// code named there keeps its code and its record, the refusal naming the
// place.  The code is a new record's, named nowhere else.
TEST(Maestro_Usos, ACodeNamedInAStoredStructureRefusesItsChangeOfCodeAndItsDelete)
{
    Carpeta c;
    test::DialogScope d;
    TData& data = *c.data;
    const QString codigo = QStringLiteral("USO-EST");
    for (const MaestroEnEstructura& m : kMaestrosEscritos) {
        const TMaestro& maestro = Maestro_Basico(m.fichero);
        SCOPED_TRACE(maestro.Caption.toStdString());
        GeneralApollo::TApolloTable2& tabla = data.*m.tabla;
        Demo::Alta(tabla, {{"CODIGO", codigo}, {"NOMBRE", QStringLiteral("Usado en una estructura")}});
        TEstructura e;
        m.pon(e, codigo);
        const QByteArray blob = e.SaveToBytes();
        {
            TEstructura leida;
            ASSERT_TRUE(leida.LoadFromBytes(blob, false, false));
        }
        ASSERT_TRUE(Maestro_BuscaUsos(maestro, codigo).Documentos.isEmpty());
        for (const Lugar& l : kLugares) {
            SCOPED_TRACE(l.texto);
            GeneralApollo::TApolloTable2& donde = data.*l.tabla;
            l.alta(donde);
            donde.Edit();
            donde.FieldByName(QStringLiteral("ESTRUCTURA"))->SetAsBytes(blob);
            donde.Post();
            donde.TablaAux()->Refresh();
            const TMaestro_Usos usos = Maestro_BuscaUsos(maestro, codigo);
            EXPECT_EQ(usos.Documentos, QStringList{QString::fromUtf8(l.texto)});
            ASSERT_TRUE(Busca(tabla, codigo, 13));
            EXPECT_EQ(Lanzado([&] { Dlg_ModificarCodigo::ConfirmaUsos(maestro, codigo); }),
                      QStringLiteral("No se puede cambiar el código: figura en ") + QString::fromUtf8(l.texto) + u'.');
            EXPECT_EQ(Lanzado([&] { Maestro_Borrar(maestro); }),
                      QStringLiteral("No se puede borrar el registro: su código figura en ") +
                          QString::fromUtf8(l.texto) + QStringLiteral(" (1)."));
            EXPECT_TRUE(Busca(tabla, codigo, 13));
            // The place emptied again for the next one.
            donde.Delete();
            donde.TablaAux()->Refresh();
        }
        EXPECT_EQ(d.Runner->Runs, 0);
        // Named nowhere now: deleted after the usual question.
        ASSERT_TRUE(Maestro_BuscaUsos(maestro, codigo).Documentos.isEmpty());
    }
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
