// Every box where a code is typed takes it in capitals, the one form every
// search of the program seeks codes in: a code stored is a code that can be
// found.  The masters' boxes by their declarations (every master of the
// program, the list kept whole by a scan of the sources), the structure
// editor's code boxes and the line editor's by typing into them.
#include "ShellTestSupport.h"

#include "masters_business/Fichero_Clientes.h"
#include "masters_business/Fichero_Conceptos.h"
#include "masters_business/Fichero_FormasPago.h"
#include "masters_business/Fichero_Paises.h"
#include "masters_business/Fichero_Proveedores.h"
#include "masters_business/articulos/Fichero_Accesorios.h"
#include "masters_business/articulos/Fichero_MaterialesLibres.h"
#include "masters_business/vidrios/Fichero_Vidrios.h"
#include "masters_business/vidrios/Fichero_VidriosFam.h"
#include "masters_common/Maestro.h"
#include "masters_profiles/Fichero_Acabados.h"
#include "masters_profiles/Fichero_Barrotillos.h"
#include "masters_profiles/Fichero_Cajones.h"
#include "masters_profiles/Fichero_Paneles.h"
#include "masters_profiles/Fichero_Series.h"
#include "masters_profiles/Fichero_Subutilizaciones.h"
#include "masters_profiles/junquillos/Fichero_TablasJunquillos.h"
#include "masters_profiles/parametros/Fichero_Fraileros.h"
#include "masters_profiles/parametros/Fichero_Lamas.h"
#include "masters_profiles/perfiles/Fichero_Perfiles.h"
#include "structure_editor/contents/EstructuraEditor_Contenidos.h"
#include "structure_editor/dialogs/Fichero_Estructuras.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura_Datos_Reglas.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvex;

namespace {

struct MaestroListado {
    const char* Nombre;
    const TMaestro& (*Maestro)();
};

const MaestroListado kMaestros[] = {
    {"Maestro_Estructuras", &Maestro_Estructuras},
    {"Maestro_Perfiles", &Maestro_Perfiles},
    {"Maestro_Acabados", &Maestro_Acabados},
    {"Maestro_Series", &Maestro_Series},
    {"Maestro_TablasJunquillos", &Maestro_TablasJunquillos},
    {"Maestro_Subutilizaciones", &Maestro_Subutilizaciones},
    {"Maestro_Fraileros", &Maestro_Fraileros},
    {"Maestro_Lamas", &Maestro_Lamas},
    {"Maestro_Barrotillos", &Maestro_Barrotillos},
    {"Maestro_Paneles", &Maestro_Paneles},
    {"Maestro_Cajones", &Maestro_Cajones},
    {"Maestro_Paises", &Maestro_Paises},
    {"Maestro_Reagrupamientos", &Maestro_Reagrupamientos},
    {"Maestro_Proveedores", &Maestro_Proveedores},
    {"Maestro_VidriosFam", &Maestro_VidriosFam},
    {"Maestro_Vidrios", &Maestro_Vidrios},
    {"Maestro_Conceptos", &Maestro_Conceptos},
    {"Maestro_Operarios", &Maestro_Operarios},
    {"Maestro_Clientes", &Maestro_Clientes},
    {"Maestro_FormasPago", &Maestro_FormasPago},
    {"Maestro_TiposIva", &Maestro_TiposIva},
    {"Maestro_MaterialesLibres", &Maestro_MaterialesLibres},
    {"Maestro_Accesorios", &Maestro_Accesorios},
};

const TMaestro_Control* control(const TMaestro& m, const char* nombre)
{
    for (const TMaestro_Control& c : m.Controles)
        if (QLatin1String(c.Nombre) == QLatin1String(nombre))
            return &c;
    return nullptr;
}

// A master's own code is typed in capitals by its record form (and by its
// grid, for masters edited in it); the box of each code it names of another
// master takes capitals too.
TEST(CajasDeCodigo, EveryMastersCodeBoxesTakeCapitals)
{
    for (const MaestroListado& l : kMaestros) {
        SCOPED_TRACE(l.Nombre);
        const TMaestro& m = l.Maestro();
        for (const TMaestro_Referencia& r : m.Referencias) {
            const TMaestro_Control* c = control(m, r.Edit);
            if (!c)
                continue;   // a box of the master's own form, checked with that form
            EXPECT_TRUE(c->Opciones & mco_Mayusculas) << r.Edit;
        }
    }
    // The list holds every master of the program.
    static const QRegularExpression declarado(QStringLiteral(R"(const\s+TMaestro&\s+(Maestro_\w+)\s*\(\s*\)\s*;)"));
    QSet<QString> listados;
    for (const MaestroListado& l : kMaestros)
        listados.insert(QLatin1String(l.Nombre));
    QDirIterator it(QStringLiteral(TALVEX_SOURCE_DIR "/src"), {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int vistos = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = declarado.globalMatch(texto); m.hasNext();) {
            const QString nombre = m.next().captured(1);
            if (nombre == QLatin1String("Maestro_Basico"))
                continue;
            ++vistos;
            EXPECT_TRUE(listados.contains(nombre)) << nombre.toStdString() << " is not checked";
        }
    }
    EXPECT_EQ(vistos, int(std::size(kMaestros)));
}

// The structure editor's code boxes (concepts, extra materials, contents)
// come from one factory, which takes capitals.
TEST(CajasDeCodigo, TheStructureEditorsCodeBoxesTakeCapitals)
{
    QWidget padre;
    QLineEdit* e = EstructuraEditor::EditCodigo(&padre, QStringLiteral("EdCodigo"), QString(), 13);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("acc-x1"));
    EXPECT_EQ(e->text(), QStringLiteral("ACC-X1"));
    // Letters beyond ASCII too, as a paste brings them.
    e->setText(QString::fromUtf8("ñandú"));
    emit e->textEdited(e->text());
    EXPECT_EQ(e->text(), QString::fromUtf8("ÑANDÚ"));
    // Every code box of the line editor's data pages.
    for (const char* campo : {"CODIGO", "SERIE", "VIDRIO", "ESTRUCTU", "ACABPER", "SUBACAPER", "ACABLIB", "SUBACALIB",
                              "CLIENTE", "FORMAPAGO", "TIPOIVA", "MANOCOPE", "CONCEPCODI", "CONCEPREAG"})
        EXPECT_TRUE(DiarioPresupuestos_Edit_LineaEstructura::CampoDeCodigo(QLatin1String(campo))) << campo;
    for (const char* campo : {"OBSERVAC", "DESCRIPCOP", "REFERENCIA", "ANCHO"})
        EXPECT_FALSE(DiarioPresupuestos_Edit_LineaEstructura::CampoDeCodigo(QLatin1String(campo))) << campo;
}

} // namespace
