// The journal steps on folders written by the test writer of old layouts:
// the journals older versions lacked start empty, documents older than 2.77
// are converted whole, the lines of 2.77 and later get their structures
// rewritten, and a journal that fails half way keeps both of its tables and
// resumes.
#include "EscritorViejo.h"

#include "platform/base/Exceptions.h"
#include "structure/Estructura.h"
#include "upgrade/Actualizar_Pasos.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Actualizar;
using namespace upgradetest;

namespace {

struct CarpetaDiarios {
    explicit CarpetaDiarios(const QString& version)
    {
        EscribeCarpetaVieja(Datos(), version);
        General::Folder_SetExe(Datos());
        Global::ProgramaIniciado = true;
        data = std::make_unique<TData>(Datos());
    }
    ~CarpetaDiarios()
    {
        data->CierraTodas();
        data.reset();
        General::Folder_SetExe(QString());
        Global::ProgramaIniciado = false;
    }
    QString Datos() const { return QDir(dir.path()).filePath(QStringLiteral("d")); }
    QString Fichero(const QString& f) const { return QDir(Datos()).filePath(f); }
    // Runs the upgrade; the error's message, empty when it ended.
    QString Actualiza(std::vector<TPaso> pasos = Pasos(), std::function<void(const QString&)> hito = {})
    {
        TActualizar_Opciones o;
        o.CarpetaDatos = Datos();
        o.CarpetaActualizaciones = Fichero(QStringLiteral("Actualizaciones"));
        o.CarpetaLogs = Fichero(QStringLiteral("Logs"));
        o.FicheroIni = Fichero(QStringLiteral("TALVEX.INI"));
        o.Pasos = std::move(pasos);
        o.Hito = std::move(hito);
        UiPrueba ui;
        try {
            TActualizar a(ui, o);
            a.Actualizar();
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
    // The records of a table in record order, field by field.
    std::vector<Valores> Registros(const QString& tabla) const
    {
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false,
                                          {QStringLiteral("ESTRUCTURA"), QStringLiteral("IMG"),
                                           QStringLiteral("CONCEPTOS"), QStringLiteral("MATERIADDS")});
        std::vector<Valores> r;
        for (t->First(); !t->Eof(); t->Next()) {
            Valores v;
            for (int i = 0; i < t->FieldCount(); ++i)
                v[t->Fields(i)->FieldName()] = t->Fields(i)->AsVariant();
            r.push_back(v);
        }
        t->Close();
        return r;
    }
    QStringList CamposDe(const QString& tabla) const
    {
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false, QStringList());
        QStringList r;
        for (int i = 0; i < t->FieldCount(); ++i)
            r << t->Fields(i)->FieldName();
        t->Close();
        return r;
    }
    QString Log() const
    {
        QFile f(Fichero(QStringLiteral("Logs/Actualización.txt")));
        f.open(QIODevice::ReadOnly);
        return Cp1252::decode(f.readAll());
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> data;
};

// A structure with something in it, in today's stored form.
QByteArray EstructuraDeLinea()
{
    TEstructura e;
    return e.SaveToBytes();
}

Valores LineaVieja(const char* numero, int linea, const QVariant& estructura, int version = -1)
{
    Valores v{{QStringLiteral("NUMERO"), QString::fromLatin1(numero)},
              {QStringLiteral("LINEA"), linea},
              {QStringLiteral("DESCRIPCIO"), QStringLiteral("Línea ") + QString::number(linea)}};
    if (version >= 0)
        v[QStringLiteral("VERSION")] = version;
    if (estructura.isValid())
        v[QStringLiteral("ESTRUCTURA")] = estructura;
    return v;
}

QString Texto(const Valores& v, const char* campo)
{
    return v.at(QLatin1String(campo)).toString().trimmed();
}

// The files of a table (its data, memo and index files) with their digests.
QStringList HuellaTabla(const CarpetaDiarios& f, const QString& tabla)
{
    QStringList r;
    for (const QString& ext : GeneralApollo::Apollo_ExtensionesTabla()) {
        QFile file(f.Fichero(tabla + ext));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        r << tabla + ext + QLatin1Char(' ') +
                 QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    return r;
}

} // namespace

// Data of 2.80 and 2.99: only the lines are rewritten (structures in today's
// form, glass options set), the header table stays byte for byte; an
// unreadable structure keeps its bytes and is logged with its document and
// line; invoice lines, without glass options, are converted too.
TEST(ActualizarDiarios, FromTwoSeventySevenOnlyTheLines)
{
    for (const char* version : {"2.80", "2.99"}) {
        SCOPED_TRACE(version);
        CarpetaDiarios f(QString::fromLatin1(version));
        Anyade(f.Datos(), QStringLiteral("PRESUPUE"),
               {{{QStringLiteral("NUMERO"), QStringLiteral("2010/00012")}, {QStringLiteral("VERSION"), 3},
                 {QStringLiteral("CLIENTE"), QStringLiteral("C1")}, {QStringLiteral("TOTIMP"), 1234.5}}});
        Anyade(f.Datos(), QStringLiteral("PRESUPU1"),
               {LineaVieja("2010/00012", 1, EstructuraDeLinea(), 3), LineaVieja("2010/00012", 2, QByteArray("no es una estructura"), 3),
                LineaVieja("2010/00012", 3, QVariant(), 3)});
        Anyade(f.Datos(), QStringLiteral("FACTURA1"), {LineaVieja("2010/00001", 1, EstructuraDeLinea())});
        const QStringList cabecera = HuellaTabla(f, QStringLiteral("PRESUPUE"));
        f.data->CierraTodas();

        ASSERT_EQ(f.Actualiza(), QString());
        EXPECT_EQ(HuellaTabla(f, QStringLiteral("PRESUPUE")), cabecera);
        const std::vector<Valores> lineas = f.Registros(QStringLiteral("PRESUPU1"));
        ASSERT_EQ(lineas.size(), 3u);
        TEstructura leida;
        EXPECT_TRUE(leida.LoadFromBytes(lineas[0].at(QStringLiteral("ESTRUCTURA")).toByteArray(), false, false));
        EXPECT_EQ(lineas[0].at(QStringLiteral("ESTRUCTURA")).toByteArray(), leida.SaveToBytes());
        EXPECT_EQ(Texto(lineas[0], "DESCRIPCIO"), QStringLiteral("Línea 1"));
        for (const Valores& l : lineas) {
            EXPECT_EQ(l.at(QStringLiteral("VIDRIOCANT")).toInt(), 1);
            EXPECT_FALSE(l.at(QStringLiteral("VIDRIOINTE")).toBool());
        }
        EXPECT_EQ(lineas[1].at(QStringLiteral("ESTRUCTURA")).toByteArray(), QByteArray("no es una estructura"));
        EXPECT_TRUE(lineas[2].at(QStringLiteral("ESTRUCTURA")).toByteArray().isEmpty());
        EXPECT_TRUE(f.Log().contains(QStringLiteral(
            "Estructura ilegible, se conserva como estaba: PRESUPU1 documento 2010/00012 versión 3 línea 2")))
            << f.Log().toStdString();
        const std::vector<Valores> factura = f.Registros(QStringLiteral("FACTURA1"));
        ASSERT_EQ(factura.size(), 1u);
        EXPECT_FALSE(factura[0].at(QStringLiteral("ESTRUCTURA")).toByteArray().isEmpty());
        for (const char* t : {"PRESUPU1", "PEDIDOS1"})
            EXPECT_TRUE(f.CamposDe(QLatin1String(t)).contains(QStringLiteral("VIDRIOINTE"))) << t;
    }
}

// Below 2.25ß orders, delivery notes and invoices did not exist: they are
// created empty in today's layouts.
TEST(ActualizarDiarios, BelowTwoTwentyFiveBetaTheNewJournalsStartEmpty)
{
    CarpetaDiarios f(QStringLiteral("2.20"));
    f.data->CierraTodas();
    ASSERT_TRUE(GeneralApollo::Apollo_FicheroExistente(f.Fichero(QStringLiteral("PEDIDOS.DBF"))).isEmpty());
    ASSERT_EQ(f.Actualiza(), QString());
    for (const char* t : {"PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS", "FACTURA1"}) {
        SCOPED_TRACE(t);
        const DataSchema::TTabla& d = Declaracion(QLatin1String(t));
        EXPECT_TRUE(f.Registros(QLatin1String(t)).empty());
        QStringList declarados;
        for (const DataSchema::TCampo& c : d.Campos)
            declarados << c.Nombre;
        EXPECT_EQ(f.CamposDe(QLatin1String(t)), declarados);
    }
}

// A failure in the middle of the orders: both order tables stay as they
// were, no temporary table is left, the quotes converted before stay
// converted; the next run does only what is left.
TEST(ActualizarDiarios, FailureInTheMiddleOfAJournalResumes)
{
    CarpetaDiarios f(QStringLiteral("2.99"));
    Anyade(f.Datos(), QStringLiteral("PRESUPU1"), {LineaVieja("P1", 1, EstructuraDeLinea(), 0)});
    Anyade(f.Datos(), QStringLiteral("PEDIDOS"), {{{QStringLiteral("NUMERO"), QStringLiteral("D1")}}});
    Anyade(f.Datos(), QStringLiteral("PEDIDOS1"),
           {LineaVieja("D1", 1, EstructuraDeLinea()), LineaVieja("D1", 2, EstructuraDeLinea()), LineaVieja("D1", 3, EstructuraDeLinea())});
    f.data->CierraTodas();
    const QStringList pedidos = HuellaTabla(f, QStringLiteral("PEDIDOS")) + HuellaTabla(f, QStringLiteral("PEDIDOS1"));

    const QString error = f.Actualiza(Pasos(), [](const QString& h) {
        if (h == QLatin1String("registro:PEDIDOS1:2"))
            throw EMessageAbort(QStringLiteral("parada de prueba"));
    });
    EXPECT_EQ(error, QStringLiteral("parada de prueba"));
    EXPECT_EQ(HuellaTabla(f, QStringLiteral("PEDIDOS")) + HuellaTabla(f, QStringLiteral("PEDIDOS1")), pedidos);
    EXPECT_TRUE(QDir(f.Datos()).entryList({QStringLiteral("#ACT_*")}, QDir::Files).isEmpty());
    EXPECT_EQ(f.Registros(QStringLiteral("PRESUPU1"))[0].at(QStringLiteral("VIDRIOCANT")).toInt(), 1);
    QFile diario(FicheroDiario(f.Datos()));
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    const QString jnl = QString::fromUtf8(diario.readAll());
    EXPECT_TRUE(jnl.contains(QStringLiteral("presupuestos"))) << jnl.toStdString();

    QStringList puntos;
    ASSERT_EQ(f.Actualiza(Pasos(), [&](const QString& h) { puntos << h; }), QString());
    EXPECT_FALSE(puntos.contains(QStringLiteral("copia:presupuestos")));
    EXPECT_TRUE(puntos.contains(QStringLiteral("hecho:pedidos")));
    EXPECT_EQ(puntos.filter(QStringLiteral("registro:PEDIDOS1:")).size(), 3);
    const std::vector<Valores> lineas = f.Registros(QStringLiteral("PEDIDOS1"));
    ASSERT_EQ(lineas.size(), 3u);
    for (const Valores& l : lineas)
        EXPECT_EQ(l.at(QStringLiteral("VIDRIOCANT")).toInt(), 1);
    // The orders as they were went to the step's backup first.
    QDirIterator it(f.Fichero(QStringLiteral("Copias")), {QStringLiteral("PEDIDOS1.DBF")}, QDir::Files,
                    QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    EXPECT_TRUE(it.next().contains(QStringLiteral("/pedidos/")));
}
