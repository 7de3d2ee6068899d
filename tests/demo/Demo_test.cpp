// The demo data folder as talvex-demo writes it: the tool's refusals, the
// same tables as the first start's filler, masters that answer the program's
// lookups, and a failed filling that leaves an empty folder.
#include "TestPrint.h"
#include "TestProcess.h"
#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/perfiles/Datos_Perfiles_Basicos.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo.h"
#include "demo/Demo_Maestros.h"
#include "foundation/tablas/GeneralApollo.h"
#include "graphics/Opendwgd_DxfModel.h"
#include "foundation/general/General_Paths.h"
#include "platform/base/Exceptions.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Direcciones.h"
#include "store/Global_Lookups.h"
#include "store/PrimerInicio.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <tuple>

#include <gtest/gtest.h>

using namespace talvex;
using talvex_test::RunTool;
using talvex_test::ToolOptions;
using talvex_test::ToolRun;

namespace {

// The password for both ways of filling a folder: the suite pipes it to the tool and Respuesta
// hands it to the first start.
const QString kClave = QStringLiteral("Demo-2024");

// Answers the first start's question in place of a user, so PrimerInicio::Inicializa runs inside a
// test without a dialogue. Returning true goes with a password having been given.
class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = kClave;
        return true;
    }
};

// Runs talvex-demo as a separate process with the password on its standard input. TALVEX_DATOS is
// taken out of the environment because the tool accepts it in place of the folder argument: if the
// machine running the tests had it defined, the case without arguments would find a folder and not
// be refused.
ToolRun demo(const QStringList& argumentos, const QByteArray& entrada = "clave\n")
{
    ToolOptions o;
    o.input = entrada;
    o.environment.remove(QStringLiteral("TALVEX_DATOS"));
    return RunTool(QStringLiteral("talvex-demo"), argumentos, o);
}

// The names come sorted, so two folders can be compared as lists whatever order the file system
// gives.
QStringList ficheros(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files, QDir::Name);
}

// A file that cannot be opened reads as empty, so one present in only one of two folders shows up
// as a difference as long as the other copy has content.
QByteArray contenido(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One folder written by the tool for the whole suite.
class DemoFolder : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite: the tool is a process of its own and fills a
    // whole folder, so the tests share its result. The subfolder "demo" is only named here; making
    // it is left to the tool. The exit code is not checked at this point but in SetUp, where a
    // failure stops the test concerned.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        carpeta = QDir(dir->path()).filePath(QStringLiteral("demo"));
        herramienta = new ToolRun(demo({carpeta}, (kClave + QLatin1Char('\n')).toUtf8()));
    }
    // Deleting the QTemporaryDir removes the folder from disk. By then the TData of the last test
    // is gone, as it belongs to the fixture object of that test.
    static void TearDownTestSuite()
    {
        delete herramienta;
        delete dir;
    }
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test's body, so no test goes on to
        // open a folder the tool did not finish.
        ASSERT_EQ(herramienta->exitCode, 0) << s(herramienta->errText());
        data = std::make_unique<TData>(carpeta);
        data->AbreTodas();
    }
    void TearDown() override
    {
        // Null when SetUp stopped before creating it, since TearDown runs even then, and when the
        // test itself has released it, as the comparison with the first start's filler does.
        if (data)
            data->CierraTodas();
    }
    // The field of the record of that code, through the table's twin.
    static QString texto(GeneralApollo::TApolloTable2& t, const QString& codigo, int ancho, const char* campo)
    {
        // A code that is not found gives a text naming it, so a failed comparison says which
        // record is missing instead of showing a field of some other record.
        if (!GeneralApollo::Apollo_Busca(t.TablaAux(), QStringLiteral("COD"), Global::ClaveCodigo(codigo, ancho)))
            return QStringLiteral("<no está %1>").arg(codigo);
        return t.TablaAux()->FieldByName(QLatin1String(campo))->AsString().trimmed();
    }
    // A missing record gives -1 and not 0, because some checks expect exactly 0 (the bar measures
    // of the profiles) and would otherwise pass without the row.
    static double numero(GeneralApollo::TApolloTable2& t, const QString& codigo, int ancho, const char* campo)
    {
        if (!GeneralApollo::Apollo_Busca(t.TablaAux(), QStringLiteral("COD"), Global::ClaveCodigo(codigo, ancho)))
            return -1;
        return t.TablaAux()->FieldByName(QLatin1String(campo))->AsFloat();
    }

    // The static members belong to the suite and are set in SetUpTestSuite; `data` belongs to one
    // test, which opens the shared folder through its own TData.
    static inline QTemporaryDir* dir = nullptr;
    static inline QString carpeta;
    static inline ToolRun* herramienta = nullptr;
    std::unique_ptr<TData> data;
};

} // namespace

TEST_F(DemoFolder, TheToolSaysWhereAndTheSuperuserHasThePasswordGiven)
{
    EXPECT_EQ(herramienta->outText(), QStringLiteral("Carpeta de demostración creada: %1\n").arg(carpeta));
    EXPECT_TRUE(herramienta->err.isEmpty()) << s(herramienta->errText());
    data->Usuarios.First();
    EXPECT_TRUE(DatosClaves::Usuario_VerificaClave(&data->Usuarios, kClave));
}

// The console tool draws the previews as the program does: each is the 1-bit
// picture this (painting) process draws of the structure stored beside it.
TEST_F(DemoFolder, TheCatalogueStructuresCarryTheirPreviews)
{
    // Counted so that an empty structure table, which would skip the loop and its checks, fails
    // the test.
    int vistas = 0;
    for (data->Estructu.First(); !data->Estructu.Eof(); data->Estructu.Next()) {
        SCOPED_TRACE(s(data->Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString()));
        TEstructura est;
        ASSERT_TRUE(est.LoadFromField(data->Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, false));
        est.CalcularDibujo();
        const QByteArray img = data->Estructu.FieldByName(QStringLiteral("IMG"))->AsBytes();
        EXPECT_EQ(QImage::fromData(img, "BMP").size(), QSize(400, 300));
        // Compared byte for byte: the BMP header and the pixels must both agree, not just the
        // picture's size.
        EXPECT_EQ(img, Datos_Estructura_Control::EstructuraToBmp(&est, 400, 300));
        ++vistas;
    }
    EXPECT_GT(vistas, 0);
}

TEST_F(DemoFolder, CustomersAndSuppliersReferToMastersThatExistWithTaxIdsThatCheck)
{
    struct Ficha {
        GeneralApollo::TApolloTable2* Tabla;
        QStringList Codigos;
    };
    const Ficha fichas[] = {
        {&data->Clientes,
         {Demo::kClienteVarios, Demo::kClienteConstructora, Demo::kClienteParticular, Demo::kClienteFerreteria,
          Demo::kClienteComunidad, Demo::kClientePortugal}},
        {&data->Proveedo, {Demo::kProveedorPerfiles, Demo::kProveedorVidrios, Demo::kProveedorHerrajes}},
    };
    // Collects the VAT codes of customers and suppliers alike, for the check after the loop that
    // the four special kinds are in use.
    QStringList ivas;
    for (const Ficha& f : fichas) {
        // The codes listed are looked up one by one below, so an equal count also means that the
        // table has no record outside the list.
        EXPECT_EQ(f.Tabla->RecordCount(), f.Codigos.size());
        for (const QString& codigo : f.Codigos) {
            const std::string que = codigo.toStdString();
            QString nombre;
            Global::Ivas_Nombre(texto(*f.Tabla, codigo, 9, "TIPOIVA"), nombre);
            EXPECT_FALSE(nombre.isEmpty()) << que;
            Global::Formaspa_Nombre(texto(*f.Tabla, codigo, 9, "FORMAPAGO"), nombre);
            EXPECT_FALSE(nombre.isEmpty()) << que;
            const QString pais = texto(*f.Tabla, codigo, 9, "PAIS");
            Global::Paises_Nombre(pais, nombre);
            EXPECT_FALSE(nombre.isEmpty()) << que;
            const QString cif = texto(*f.Tabla, codigo, 9, "CIFNIF");
            // Only Spanish tax ids are checked for validity. kClienteVarios is left out, and so is
            // any record whose country is not Spain.
            if (codigo != Demo::kClienteVarios && Global::EsEspanya(pais)) {
                EXPECT_NE(Global::CifNif_Tipo(cif, pais), Global::kCifNif_Invalido) << que << " " << s(cif);
            }
            ivas << texto(*f.Tabla, codigo, 9, "TIPOIVA");
        }
    }
    // Customers cover the reduced rate, the surcharge, the exemption and the withholding.
    for (const QString& iva : {Demo::kIvaReducido, Demo::kIvaRecargo, Demo::kIvaExento, Demo::kIvaRetencion})
        EXPECT_TRUE(ivas.contains(iva)) << s(iva);
    EXPECT_EQ(numero(data->Ivas, Demo::kIvaRecargo, 4, "REC"), 5.2);
    EXPECT_EQ(numero(data->Ivas, Demo::kIvaRetencion, 4, "RET"), 1);
    EXPECT_EQ(numero(data->Proveedo, Demo::kProveedorPerfiles, 9, "PORDTO1"), 10);
    EXPECT_EQ(numero(data->Proveedo, Demo::kProveedorPerfiles, 9, "PORDTO2"), 5);
}

TEST_F(DemoFolder, ConceptsCostSomethingUnderARegroupingThatExists)
{
    GeneralApollo::TApolloTable2& t = data->Concepto;
    // The minimum also keeps the loop below from passing on an empty table.
    EXPECT_GE(t.RecordCount(), 4);
    for (t.First(); !t.Eof(); t.Next()) {
        const QString codigo = t.FieldByName(QStringLiteral("CODIGO"))->AsString();
        QString nombre;
        Global::Reagrupa_Nombre(t.FieldByName(QStringLiteral("REAGRUPAMI"))->AsString(), nombre);
        EXPECT_FALSE(nombre.isEmpty()) << s(codigo);
        EXPECT_GT(t.FieldByName(QStringLiteral("COSTEUNIT"))->AsFloat(), 0) << s(codigo);
    }
}

TEST_F(DemoFolder, TheOneConfigurationRecordPricesNewDocumentsWithTheDefaultOperatorAndConditions)
{
    GeneralApollo::TApolloTable2& c = data->Configur;
    ASSERT_EQ(c.RecordCount(), 1);
    c.First();
    // Gives the field of the record the table stands on, so it is used only after First().
    auto campo = [&](const char* n) { return c.FieldByName(QLatin1String(n)); };
    EXPECT_EQ(campo("EMPNOMBRE")->AsString().trimmed(), Demo::kEmpresaNombre);
    EXPECT_EQ(Global::CifNif_Tipo(campo("EMPNIF")->AsString().trimmed(), campo("EMPPAIS")->AsString()),
              Global::kCifNif_Cif);
    QString nombre;
    Global::Ivas_Nombre(campo("TIPOIVA")->AsString(), nombre);
    EXPECT_FALSE(nombre.isEmpty());
    Global::Formaspa_Nombre(campo("FORMAPAGO")->AsString(), nombre);
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_EQ(campo("PTJBENQUE")->AsInteger(), int(Datos::dpbqUnico));
    EXPECT_EQ(campo("DPTOPTNIV")->AsInteger(), 1);   // the fast default level
    EXPECT_GT(campo("PTJBENUNI1")->AsFloat(), 0);
    // The labour rates are those of the operator named.
    const QString operario = campo("MANOCOPE")->AsString();
    // An operator code without a record makes numero return -1, which cannot equal a rate above 0,
    // so this also proves that the operator named exists.
    for (const char* tarifa : {"MANOCELA", "MANOCCOL", "MANOCSEI", "MANOCSEE", "MANOCREC", "MANOCOTR"}) {
        EXPECT_GT(campo(tarifa)->AsFloat(), 0) << tarifa;
        EXPECT_EQ(numero(data->Operario, operario, 4, tarifa), campo(tarifa)->AsFloat()) << tarifa;
    }
    // The supplier conditions replace the master's discounts of a profile.
    TDatos_CondicionesProveedores condiciones;
    ASSERT_TRUE(condiciones.LoadFrom_BlobField(campo("PROVEEDCON")));
    // The discounts start at 0, so the 10 and 5 expected afterwards must come from the conditions.
    // The supplier's master record holds the same two figures, and starting from them would prove
    // nothing.
    double coste = 20, dto1 = 0, dto2 = 0;
    EXPECT_FALSE(condiciones.CorrigeCosteDe(Datos::datbPerfil, Demo::kProveedorPerfiles, QStringLiteral("P1"),
                                            QString(), QString(), coste, dto1, dto2));
    EXPECT_EQ(std::make_pair(dto1, dto2), std::make_pair(10.0, 5.0));
    for (int i = 0; i < condiciones.Items_Count(); ++i) {
        Global::Proveedo_Nombre(condiciones.Items_Get(i)->Proveedor, nombre);
        EXPECT_FALSE(nombre.isEmpty()) << s(condiciones.Items_Get(i)->Proveedor);
    }
}

// The profile master table holds one row per profile of the model, as the
// profiles browse and the chooser read it; the rows leave the bar measures
// to their series (all three 0), so the optimisation finds each series' bar.
TEST_F(DemoFolder, EveryProfileOfTheModelHasItsRowInTheProfileTable)
{
    // Datos_Perfil::Inicia takes no folder as argument, so the program-wide Data is pointed at
    // this one before the model is loaded. It is put back only after Termina has released the
    // model.
    TData* anterior = Data;
    Data = data.get();
    ASSERT_TRUE(Datos_Perfil::Inicia());
    const TDatos_Perfiles_Basicos& modelo = *Datos_Perfil::DatosPerfilesBasicos;
    ASSERT_GT(modelo.ItemsCount(), 0);
    // Equal counts, with the row of each model profile looked up below, leave no room for a row
    // that the model lacks.
    EXPECT_EQ(data->Perfiles.RecordCount(), modelo.ItemsCount());
    for (int i = 0; i < modelo.ItemsCount(); ++i) {
        const TDatos_Perfil_Basicos_Item& p = *modelo.Items(i);
        SCOPED_TRACE(s(p.Perfil));
        EXPECT_EQ(texto(data->Perfiles, p.Perfil, 13, "NOMBRE"), p.Nombre);
        EXPECT_EQ(texto(data->Perfiles, p.Perfil, 13, "SERIE"), p.Serie);
        EXPECT_EQ(texto(data->Perfiles, p.Perfil, 13, "PROVEEDOR"), p.Proveedor);
        EXPECT_EQ(numero(data->Perfiles, p.Perfil, 13, "ESTADO"), double(p.Estado));
        for (const char* medida : {"DPTMEDBAR", "DPTMEDSIE", "DPTMEDDES"})
            EXPECT_EQ(numero(data->Perfiles, p.Perfil, 13, medida), 0) << medida;
        EXPECT_EQ(std::make_tuple(p.MedidaBarra, p.MedidaDescabezado, p.MedidaCorte), std::make_tuple(0, 0, 0));
        // These start at 0 and the row's own measures are 0 too, so the values expected below show
        // that the lookup went on to the series: 6000, 10 and 4 for a profile of kSerieCorredera,
        // 6500, 10 and 4 for the others.
        int barra = 0, descabezado = 0, corte = 0;
        Global::Perfil_MedidasBarra(p.Perfil, barra, descabezado, corte);
        EXPECT_EQ(barra, p.Serie == Demo::kSerieCorredera ? 6000 : 6500);
        EXPECT_EQ(std::make_pair(descabezado, corte), std::make_pair(10, 4));
    }
    Datos_Perfil::Termina();
    Data = anterior;
}

// The PR60 sections: each DXF drawing, as the drawing library reads it,
// measures the profile's drawing size, and its placement keeps the original
// extents by their centre (as the drawing surface measures a drawing), so the
// drawing lands unturned on (0, 0, W, H); its picture is W x H at 4 pixels a
// millimetre (one more for the last line); the other profiles (CR70, slats)
// have none.
TEST_F(DemoFolder, ThePR60ProfilesCarryTheirSectionsPlacedWhereTheirDrawingsLie)
{
    // Releases the model and restores Data in its destructor, because the ASSERT checks below
    // leave the function at once and would skip any clean-up written at its end. It must be
    // created before Data is changed, as `anterior` takes the value Data has at that moment.
    struct Modelo {
        TData* anterior = Data;
        ~Modelo()
        {
            Datos_Perfil::Termina();
            Data = anterior;
        }
    } modeloCargado;
    Data = data.get();
    ASSERT_TRUE(Datos_Perfil::Inicia());
    int secciones = 0;
    for (int i = 0; i < Datos_Perfil::DatosPerfilesBasicos->ItemsCount(); ++i) {
        const TDatos_Perfil_Basicos_Item& p = *Datos_Perfil::DatosPerfilesBasicos->Items(i);
        SCOPED_TRACE(s(p.Perfil));
        // The search moves the twin table, and the drawing, the picture and the placement are then
        // all read from the record it stands on.
        db::TApolloTable* t = data->Perfiles.TablaAux();
        ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("COD"), Global::ClaveCodigo(p.Perfil, 13)));
        const QByteArray dxf = t->FieldByName(QStringLiteral("DIBDWG"))->AsBytes();
        const QByteArray bmp = t->FieldByName(QStringLiteral("DIBBMP"))->AsBytes();
        const QStringList conSeccion{Demo::kMarcoPR,     Demo::kHojaPR,        Demo::kTravesanoPR, Demo::kJunquilloPR,
                                     Demo::kInversoraPR, Demo::kTapajuntasPR, Demo::kPrecercoPR};
        if (!conSeccion.contains(p.Perfil)) {
            EXPECT_TRUE(dxf.isEmpty() && bmp.isEmpty());
            continue;
        }
        ++secciones;
        Global::TInfoDibujo info;
        ASSERT_TRUE(Global::InfoDibujo_Lee(info, t));
        // The original extents hold the centre and the size, the virtual ones a corner and the
        // size. A profile of 60 x 40 would have (30, 20, 60, 40) and (0, 0, 60, 40).
        const double w = p.DibAncho, h = p.DibAlto;
        EXPECT_EQ(std::make_tuple(info.OriginalExtents.x, info.OriginalExtents.y, info.OriginalExtents.w,
                                  info.OriginalExtents.h),
                  std::make_tuple(w / 2, h / 2, w, h));
        EXPECT_EQ(int(info.Rotated.Rotation), 0);
        EXPECT_EQ(std::make_tuple(info.VirtualExtents.x, info.VirtualExtents.y, info.VirtualExtents.w,
                                  info.VirtualExtents.h),
                  std::make_tuple(0.0, 0.0, w, h));

        // The drawing is measured again from the DXF itself, so the stored placement is checked
        // against the geometry and not only against the profile's sizes. The tolerance allows for
        // rounding in the coordinates.
        Opendwgd::TAdModel modelo;
        ASSERT_EQ(Opendwgd::ReadDxf(dxf, QString(), Opendwgd::TAdReadHooks(), modelo), Opendwgd::adeNone);
        EXPECT_NEAR((modelo.minX + modelo.maxX) / 2, info.OriginalExtents.x, 1e-9);
        EXPECT_NEAR((modelo.minY + modelo.maxY) / 2, info.OriginalExtents.y, 1e-9);
        EXPECT_NEAR(modelo.maxX - modelo.minX, w, 1e-9);
        EXPECT_NEAR(modelo.maxY - modelo.minY, h, 1e-9);

        // The product is cut to a whole number before the extra pixel is added: 60 mm give 241
        // pixels, and 60,3 mm give 241,2, cut to 241, so 242.
        EXPECT_EQ(QImage::fromData(bmp).size(), QSize(int(w * 4) + 1, int(h * 4) + 1));
    }
    // The loop goes through the model's profiles, so a listed one missing from the model would go
    // unnoticed; the count requires all seven of conSeccion.
    EXPECT_EQ(secciones, 7);
}

TEST_F(DemoFolder, TheFirstStartsFillerWritesTheSameTablesAsTheTool)
{
    // The tables are closed and released before their files are read as plain bytes. TearDown then
    // finds `data` null.
    data->CierraTodas();
    data.reset();
    QTemporaryDir otra;
    {
        // The inner block destroys this TData before the files of the second folder are compared.
        TData d(otra.path());
        Respuesta r;
        ASSERT_TRUE(PrimerInicio::Inicializa(d, r, &Demo::Llena));
    }
    const QStringList nombres = ficheros(carpeta);
    EXPECT_EQ(ficheros(otra.path()), nombres);
    for (const QString& f : nombres) {
        if (f.startsWith(QLatin1String("USUARIOS.")))
            continue;   // the password hash is salted
        QByteArray a = contenido(QDir(carpeta).filePath(f)), b = contenido(QDir(otra.path()).filePath(f));
        // A DBF header keeps the date of its last update in bytes 1 to 3, which would differ if
        // midnight fell between the two fillings. The size check keeps the replacement inside the
        // file.
        if (f.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) && a.size() > 4 && b.size() > 4) {
            // The length 3 has to be given: read as a C string, the three zeros would be an empty
            // text and the bytes would be removed instead of blanked.
            a.replace(1, 3, "\0\0\0", 3);   // the date of the last update
            b.replace(1, 3, "\0\0\0", 3);
        }
        EXPECT_TRUE(a == b) << s(f);
    }
}

TEST(DemoTool, RefusesWrongArgumentsAndFoldersWithTablesLeavingThemAsTheyWere)
{
    QTemporaryDir dir;
    const QString nueva = QDir(dir.path()).filePath(QStringLiteral("nueva"));
    struct Caso {
        QStringList argumentos;
        QByteArray entrada;
        int codigo;
        QString mensaje;
    };
    // Exit code 2 is for a wrong command line and 1 for a password that is not accepted. The
    // message is compared only as a beginning, so the tool may add details after it. In the last
    // case the second line is taken as the repeated password; the other runs of the tool give it
    // once.
    const Caso casos[] = {
        {{}, "clave\n", 2, "falta la carpeta de datos: indíquela o defina TALVEX_DATOS"},
        {{"--carpeta", nueva}, "clave\n", 2, "opción desconocida: --carpeta (talvex-demo --help explica el uso)"},
        {{nueva, nueva + "2"}, "clave\n", 2, "sobra el argumento"},
        {{nueva}, "", 1, "no se ha recibido la clave del superusuario"},
        {{nueva}, "  \n", 1, "la clave del superusuario solo tiene espacios"},
        {{nueva}, "una\notra\n", 1, "las dos claves no coinciden"},
    };
    for (const Caso& c : casos) {
        const ToolRun r = demo(c.argumentos, c.entrada);
        const std::string que = c.argumentos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.exitCode, c.codigo) << que;
        EXPECT_TRUE(r.errText().startsWith(QStringLiteral("talvex-demo: ") + c.mensaje)) << que << s(r.errText());
        EXPECT_TRUE(r.out.isEmpty()) << que;
    }
    // None of the refusals may create the folder, not even those where the folder was right and
    // only the password failed.
    EXPECT_FALSE(QFileInfo::exists(nueva));

    // A folder that talvex-init made, or a demo folder, is never written again.
    ToolOptions init;
    init.input = "primera\n";
    ASSERT_EQ(RunTool(QStringLiteral("talvex-init"), {nueva}, init).exitCode, 0);
    // Read before the refused run and compared after it, to show that the tool left the existing
    // table untouched. That run has valid arguments and a valid password, so only the tables
    // already there can cause the refusal.
    const QByteArray clientes = contenido(QDir(nueva).filePath(QStringLiteral("CLIENTES.DBF")));
    const ToolRun otra = demo({nueva});
    EXPECT_EQ(otra.exitCode, 1);
    EXPECT_EQ(otra.errText(),
              QStringLiteral("talvex-demo: la carpeta ya tiene tablas y no se inicializa de nuevo: %1\n").arg(nueva));
    EXPECT_EQ(contenido(QDir(nueva).filePath(QStringLiteral("CLIENTES.DBF"))), clientes);
}

TEST(DemoFill, AFailureHalfWayLeavesTheFolderEmptyForTheNextTry)
{
    QTemporaryDir dir;
    {
        TData d(dir.path());
        Respuesta r;
        EXPECT_THROW(PrimerInicio::Inicializa(d, r,
                                              [](TData& data) {
                                                  // The filling fails after the tables have been
                                                  // opened and the masters filled, so Inicializa has
                                                  // real files to remove before it lets the exception
                                                  // through.
                                                  data.AbreTodas();
                                                  Demo::LlenaMaestros(data);
                                                  throw EMessageAbort(QStringLiteral("a medias"));
                                              }),
                     EMessageAbort);
        // Checked while the TData of the failed attempt still exists, so the emptying does not
        // depend on its destruction.
        EXPECT_EQ(ficheros(dir.path()), QStringList());
        EXPECT_TRUE(PrimerInicio::CarpetaNueva(d));
    }
    TData d(dir.path());
    Respuesta r;
    ASSERT_TRUE(PrimerInicio::Inicializa(d, r, &Demo::Llena));
    d.Clientes.Abre();
    // The six customers listed in the test of the masters: the second attempt fills the folder
    // once, with nothing left over from the first.
    EXPECT_EQ(d.Clientes.RecordCount(), 6);
    d.CierraTodas();
}
