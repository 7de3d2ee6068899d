// The journal steps on folders written by the test writer of old layouts:
// the journals older versions lacked start empty, documents older than 2.77
// are converted whole, the lines of 2.77 and later get their structures
// rewritten, and a journal that fails half way keeps both of its tables and
// resumes.
#include "EscritorViejo.h"

#include "documents/Documento_Conceptos.h"
#include "platform/base/Exceptions.h"
#include "structure/Estructura.h"
#include "upgrade/Actualizar_Pasos.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::Actualizar;
using namespace upgradetest;

namespace {

// Each test gets its own old-layout folder and an open data module on it through this fixture. The
// executable folder and ProgramaIniciado are process-wide, so two of these must not live at the
// same time: the first one destroyed would reset the settings the other still uses.
struct CarpetaDiarios {
    explicit CarpetaDiarios(const QString& version)
    {
        // The folder is written first and both global settings are in place before TData is
        // constructed on it.
        EscribeCarpetaVieja(Datos(), version);
        General::Folder_SetExe(Datos());
        Global::ProgramaIniciado = true;
        data = std::make_unique<TData>(Datos());
    }
    ~CarpetaDiarios()
    {
        // The module is closed and destroyed here, while the global folder still points at its
        // tables. The members go after this body, dir last, so the temporary folder is removed
        // only when the module no longer exists. Resetting the two globals keeps one test's folder
        // from reaching the next.
        data->CierraTodas();
        data.reset();
        General::Folder_SetExe(QString());
        Global::ProgramaIniciado = false;
    }
    // A subfolder of the temporary directory, so whatever the upgrade writes beside the tables
    // disappears with it.
    QString Datos() const { return QDir(dir.path()).filePath(QStringLiteral("d")); }
    QString Fichero(const QString& f) const { return QDir(Datos()).filePath(f); }
    // Runs the upgrade; the error's message, empty when it ended.
    QString Actualiza(std::vector<TPaso> pasos = Pasos(), std::function<void(const QString&)> hito = {})
    {
        // Logs, backups and the ini file all resolve inside the test's folder, which is why Log()
        // and the search under Copias can find them there. The tests close the module's tables
        // before calling this, so that the module holds none of them while they are converted.
        TActualizar_Opciones o;
        o.CarpetaDatos = Datos();
        o.CarpetaActualizaciones = Fichero(QStringLiteral("Actualizaciones"));
        o.CarpetaLogs = Fichero(QStringLiteral("Logs"));
        o.FicheroIni = Fichero(QStringLiteral("TALVEX.INI"));
        o.Pasos = std::move(pasos);
        // The upgrade calls this hook with the name of each point it reaches, such as
        // "registro:PEDIDOS1:2". A test can record the names, or throw from the hook to stop the
        // run exactly there.
        o.Hito = std::move(hito);
        UiPrueba ui;
        try {
            TActualizar a(ui, o);
            a.Actualizar();
        } catch (const Exception& e) {
            // Only Exception and its descendants become a message. Anything else leaves the helper
            // and fails the test by itself.
            return e.message();
        }
        return {};
    }
    // The records of a table in record order, field by field.
    std::vector<Valores> Registros(const QString& tabla) const
    {
        // One list of blob field names serves the tables of both layouts that the tests read.
        // Blobs have to be read as bytes, because the tests compare structures and images byte by
        // byte.
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false,
                                          {QStringLiteral("ESTRUCTURA"), QStringLiteral("IMG"),
                                           QStringLiteral("CONCEPTOS"), QStringLiteral("MATERIADDS")});
        std::vector<Valores> r;
        // The whole table is copied into memory and closed before returning, so a test can run the
        // upgrade or open the table again while it holds the result.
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
        // The names come from the table's layout and not from its records, so this also works on
        // an empty table. They keep the order of the fields, which the comparison with the
        // declared layout relies on.
        auto t = GeneralTable::Tabla_Abre(Datos(), tabla, QString(), QString(), false, true, false, QStringList());
        QStringList r;
        for (int i = 0; i < t->FieldCount(); ++i)
            r << t->Fields(i)->FieldName();
        t->Close();
        return r;
    }
    QString Log() const
    {
        // The log is decoded as code page 1252, which the accented words in the expected messages
        // need. If the file cannot be opened the result is an empty text, so a test that looks for
        // a message fails and prints nothing after it.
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
    // A default-constructed structure is enough: the tests need bytes that LoadFromBytes accepts,
    // as opposed to the text "no es una estructura", which it must refuse.
    TEstructura e;
    return e.SaveToBytes();
}

// A line with the field names of 2.77 and later (NUMERO, where older layouts have PRESUPUEST,
// PEDIDO or FACTURA). A negative version leaves VERSION out, for the order and invoice lines; 0 is
// a real version and is written. An invalid QVariant leaves ESTRUCTURA untouched, which gives a
// line without a structure.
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

// Trimmed because character fields can come back padded with blanks to their width. As in Numero,
// at() throws when the field does not exist, so a misspelt or missing field fails the test and is
// not taken for an empty value.
QString Texto(const Valores& v, const char* campo)
{
    return v.at(QLatin1String(campo)).toString().trimmed();
}

// The files of a table (its data, memo and index files) with their digests.
QStringList HuellaTabla(const CarpetaDiarios& f, const QString& tabla)
{
    // Files that cannot be opened are left out, and each entry carries its extension. Two lists
    // are therefore equal only if the same files exist with the same bytes, and an index that
    // appears or vanishes shows up as a difference too.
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

// Adds records to a table of an old layout, blobs by the old fields' names.
void AnyadeViejo(const QString& carpeta, const QString& tabla, const std::vector<Valores>& filas)
{
    // Callers must use the field names of the version the folder was written in. Fields not named
    // in a row keep what Append gives them. The table is closed at the end, so the upgrade finds
    // the records in the files.
    auto t = GeneralTable::Tabla_Abre(carpeta, tabla, QString(), QString(), true, false, false,
                                      {QStringLiteral("ESTRUCTURA"), QStringLiteral("DATOSPRESU"),
                                       QStringLiteral("CONCEPTOS"), QStringLiteral("IMG"), QStringLiteral("DATOSAUX"),
                                       QStringLiteral("CONCOSPROV"), QStringLiteral("MATERIADDS")});
    for (const Valores& v : filas) {
        t->Append();
        for (const auto& [campo, valor] : v)
            t->FieldByName(campo)->SetAsVariant(valor);
        t->Post();
    }
    t->Close();
}

double Numero(const Valores& v, const char* campo)
{
    return v.at(QLatin1String(campo)).toDouble();
}

} // namespace

// A quote of 2.20: profit by category, a hidden prorated 10 % whose 90 of
// profiles become 100 with 10 of hidden discount (the header grows by 10),
// the two concepts its header carried after lines 1 to 4 become lines 5 and
// 6, and the journals 2.20 lacked start empty.
TEST(ActualizarDiarios, QuoteOf220)
{
    CarpetaDiarios f(QStringLiteral("2.20"));
    f.data->CierraTodas();
    TDatos_Conceptos conceptos;
    conceptos.Items_Add(0, QStringLiteral("TRAN"), QStringLiteral("Transporte"), 2, QStringLiteral("R1"), 5, true);
    conceptos.Items_Add(1, QStringLiteral("MONT"), QStringLiteral("Montaje"), 1, QStringLiteral("R2"), 30, true);
    {
        auto t = GeneralTable::Tabla_Abre(f.Datos(), QStringLiteral("PRESUPUE"), QString(), QString(), true, false,
                                          false, {QStringLiteral("CONCEPTOS")});
        t->Append();
        t->FieldByName(QStringLiteral("PRESUPUEST"))->SetAsString(QStringLiteral("2010/00012"));
        // These are the header values the expectations below start from. PTJEBEN -1 marks profit
        // by category and comes out as PTJBENQUE 2, with PTJEBENPRE 5 moving to PTJBENPRP1.
        // PTJEDTO1 10 with PRORRADTO set gives the hidden discount: 90 / (1 - 0.10) = 100, of
        // which 10 is discount. TOTCOSCOG 50 and IMPCONCEPT 60 give the ratio 1.2 for the
        // concepts. ESTADO is text in this layout.
        for (const auto& [campo, valor] :
             std::vector<std::pair<const char*, QVariant>>{{"PTJEBEN", -1}, {"PTJEBENPRE", 5}, {"PTJEDTO1", 10},
                                                            {"PRORRADTO", true}, {"TOTIMPPER", 90}, {"ESTADO", "1"},
                                                            {"TOTCOSCOG", 50}, {"IMPCONCEPT", 60}})
            t->FieldByName(QLatin1String(campo))->SetAsVariant(valor);
        // The concepts are stored by their own class, so the blob has the form the upgrade has to
        // read back. The assertion stops the test here if that fails, before a header without
        // concepts is posted.
        ASSERT_TRUE(conceptos.SaveTo_BlobField(t->FieldByName(QStringLiteral("CONCEPTOS"))));
        t->Post();
        t->Close();
    }
    std::vector<Valores> lineas;
    for (int i = 1; i <= 4; ++i)
        lineas.push_back({{QStringLiteral("PRESUPUEST"), QStringLiteral("2010/00012")},
                          {QStringLiteral("LINEA"), i},
                          {QStringLiteral("IMPORTEPER"), i == 1 ? 90 : 0},
                          {QStringLiteral("IMPORTEFIN"), i == 1 ? 90 : 0},
                          {QStringLiteral("ESTRUCTURA"), EstructuraDeLinea()}});
    AnyadeViejo(f.Datos(), QStringLiteral("PRESUPU1"), lineas);

    ASSERT_EQ(f.Actualiza(), QString());
    const std::vector<Valores> cab = f.Registros(QStringLiteral("PRESUPUE"));
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(Texto(cab[0], "NUMERO"), QStringLiteral("2010/00012"));
    EXPECT_EQ(Numero(cab[0], "PTJBENQUE"), 2);
    EXPECT_EQ(Numero(cab[0], "PTJBENPRP1"), 5);
    EXPECT_EQ(Numero(cab[0], "PTJDTOQUEC"), 2);
    EXPECT_EQ(Numero(cab[0], "ESTADO"), 3);
    EXPECT_DOUBLE_EQ(Numero(cab[0], "TOTIMPPER"), 100);
    EXPECT_DOUBLE_EQ(Numero(cab[0], "TOTDTOOPER"), 10);
    const std::vector<Valores> lin = f.Registros(QStringLiteral("PRESUPU1"));
    ASSERT_EQ(lin.size(), 6u);
    // The line repeats the header's sum: 100 before discount, 10 of discount, and 100 - 10 = 90
    // with it, which is the amount the old line had.
    EXPECT_DOUBLE_EQ(Numero(lin[0], "TOTIMPPER"), 100);
    EXPECT_DOUBLE_EQ(Numero(lin[0], "TOTDTOPER"), 10);
    EXPECT_DOUBLE_EQ(Numero(lin[0], "TOTIMPCDTO"), 90);
    // "BM" is how a bitmap file begins. The old line was written without any image, so these bytes
    // were produced during the upgrade.
    EXPECT_TRUE(lin[0].at(QStringLiteral("IMG")).toByteArray().startsWith("BM"));   // drawn before 2.72
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Numero(lin[i], "TIPO"), 1) << i;
    // The concepts: cost by units, amount by the header's ratio 60 / 50.
    EXPECT_EQ(Numero(lin[4], "LINEA"), 5);
    EXPECT_EQ(Numero(lin[4], "TIPO"), 2);
    EXPECT_EQ(Texto(lin[4], "CONCEPCODI"), QStringLiteral("TRAN"));
    // Cost 2 x 5 = 10, and amount 10 x 60 / 50 = 12.
    EXPECT_DOUBLE_EQ(Numero(lin[4], "TOTCOS"), 10);
    EXPECT_DOUBLE_EQ(Numero(lin[4], "TOTIMP"), 12);
    EXPECT_EQ(Numero(lin[5], "LINEA"), 6);
    EXPECT_EQ(Texto(lin[5], "CONCEPCODI"), QStringLiteral("MONT"));
    EXPECT_EQ(Texto(lin[5], "NUMERO"), QStringLiteral("2010/00012"));
    for (const char* t : {"PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS", "FACTURA1"})
        EXPECT_TRUE(f.Registros(QLatin1String(t)).empty()) << t;
    // The data module opens the converted folder.
    TData data(f.Datos());
    EXPECT_NO_THROW(data.AbreTodas());
    data.CierraTodas();
}

// Data of 2.50: TIPO 8 is a structure line of an order and a trim line of
// an invoice (its cost visible trim); the profit's only percentage; the
// state with its blocked mark; an unreadable structure keeps its bytes.
TEST(ActualizarDiarios, OrderAndInvoiceOf250)
{
    CarpetaDiarios f(QStringLiteral("2.50"));
    f.data->CierraTodas();
    // ESTADO 2 with the blocked mark must come out as the single state 3, and PRIORIDAD 0 as 3.
    // PTJEBEN holds a real percentage here, so PTJBENQUE becomes 1 and the 10 goes to PTJBENUNI1,
    // unlike the -1 of the 2.20 quote.
    AnyadeViejo(f.Datos(), QStringLiteral("PEDIDOS"),
                {{{QStringLiteral("PEDIDO"), QStringLiteral("P1")}, {QStringLiteral("PTJEBEN"), 10},
                  {QStringLiteral("ESTADO"), 2}, {QStringLiteral("ESTADOBLO"), true}, {QStringLiteral("PRIORIDAD"), 0}}});
    AnyadeViejo(f.Datos(), QStringLiteral("PEDIDOS1"),
                {{{QStringLiteral("PEDIDO"), QStringLiteral("P1")}, {QStringLiteral("LINEA"), 1},
                  {QStringLiteral("TIPO"), 8}, {QStringLiteral("ESTRUCTURA"), EstructuraDeLinea()}},
                 {{QStringLiteral("PEDIDO"), QStringLiteral("P1")}, {QStringLiteral("LINEA"), 2},
                  {QStringLiteral("TIPO"), 0}, {QStringLiteral("ESTRUCTURA"), QByteArray("no es una estructura")}}});
    AnyadeViejo(f.Datos(), QStringLiteral("FACTURAS"), {{{QStringLiteral("FACTURA"), QStringLiteral("F1")}}});
    AnyadeViejo(f.Datos(), QStringLiteral("FACTURA1"),
                {{{QStringLiteral("FACTURA"), QStringLiteral("F1")}, {QStringLiteral("LINEA"), 1},
                  {QStringLiteral("TIPO"), 8}, {QStringLiteral("COSTE"), 12}, {QStringLiteral("IMPORTEFIN"), 15}}});

    ASSERT_EQ(f.Actualiza(), QString());
    const std::vector<Valores> pedido = f.Registros(QStringLiteral("PEDIDOS"));
    ASSERT_EQ(pedido.size(), 1u);
    EXPECT_EQ(Texto(pedido[0], "NUMERO"), QStringLiteral("P1"));
    EXPECT_EQ(Numero(pedido[0], "PTJBENQUE"), 1);
    EXPECT_EQ(Numero(pedido[0], "PTJBENUNI1"), 10);
    EXPECT_EQ(Numero(pedido[0], "ESTADO"), 3);
    EXPECT_EQ(Numero(pedido[0], "PRIORIDAD"), 3);
    const std::vector<Valores> lineas = f.Registros(QStringLiteral("PEDIDOS1"));
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(Numero(lineas[0], "TIPO"), 1);
    TEstructura leida;
    // Loading the bytes back shows that the structure is still readable after the conversion, not
    // merely present.
    EXPECT_TRUE(leida.LoadFromBytes(lineas[0].at(QStringLiteral("ESTRUCTURA")).toByteArray(), false, false));
    EXPECT_EQ(lineas[1].at(QStringLiteral("ESTRUCTURA")).toByteArray(), QByteArray("no es una estructura"));
    EXPECT_TRUE(f.Log().contains(
        QStringLiteral("Estructura ilegible, se conserva como estaba: PEDIDOS1 documento P1 línea 2")))
        << f.Log().toStdString();
    const std::vector<Valores> factura = f.Registros(QStringLiteral("FACTURA1"));
    ASSERT_EQ(factura.size(), 1u);
    // The same TIPO 8 that became 1 in the order becomes 4 here, and COSTE 12 and IMPORTEFIN 15
    // move to the cost and amount of the visible trim.
    EXPECT_EQ(Numero(factura[0], "TIPO"), 4);
    EXPECT_EQ(Numero(factura[0], "TOTCOSDPV"), 12);
    EXPECT_EQ(Numero(factura[0], "TOTIMPDPV"), 15);
    EXPECT_EQ(Texto(f.Registros(QStringLiteral("FACTURAS"))[0], "NUMERO"), QStringLiteral("F1"));
}

namespace {

// A hand-edited old table: the named numeric fields widened to 12 digits.
void Ensancha(const QString& carpeta, const QString& tabla, const QStringList& campos)
{
    // The definitions and index tags are read first and the table closed, because Apollo_Convierte
    // then rewrites that same file. Passing the tags on keeps the table's indexes.
    QStringList defs, tags;
    {
        auto t = GeneralTable::Tabla_Abre(carpeta, tabla, QString(), QString(), false, true, false, QStringList());
        defs = GeneralApollo::Apollo_DefsCamposDeTabla(t.get());
        tags = GeneralApollo::Apollo_DefsTagsDeTabla(t.get());
        t->Close();
    }
    // A definition starts with the field's name, followed by semicolons. The named ones are
    // replaced whole, for example by "DPTNIVEL;N;12", so any decimals they had are dropped; the
    // others stay as read.
    for (QString& d : defs)
        if (campos.contains(d.section(QLatin1Char(';'), 0, 0)))
            d = d.section(QLatin1Char(';'), 0, 0) + QStringLiteral(";N;12");
    GeneralApollo::Apollo_Convierte(QDir(carpeta).filePath(tabla + QStringLiteral(".DBF")), defs, tags, QByteArray(),
                                    nullptr, nullptr, nullptr, nullptr, QString());
}

} // namespace

// Old whole numbers beyond what today's fields can take (a hand-edited 2.70
// folder): the field takes its default, the document converts, and the
// record goes to the log with the fields that were out of range.
TEST(ActualizarDiarios, OldNumbersOutOfRangeTakeTheDefaultAndAreLogged)
{
    CarpetaDiarios f(QStringLiteral("2.70"));
    f.data->CierraTodas();
    // The widening comes before the rows are added, so that values such as -8.2e9, eleven
    // characters with the sign, fit in the field.
    Ensancha(f.Datos(), QStringLiteral("PEDIDOS"), {QStringLiteral("DPTNIVEL")});
    Ensancha(f.Datos(), QStringLiteral("PEDIDOS1"), {QStringLiteral("JUNTACENTR"), QStringLiteral("TIPOCIERRE")});
    // P1 is far outside the range of a 32-bit integer and takes 0. P2 is in range: its 9 becomes 8
    // and must not be logged.
    AnyadeViejo(f.Datos(), QStringLiteral("PEDIDOS"),
                {{{QStringLiteral("PEDIDO"), QStringLiteral("P1")}, {QStringLiteral("DPTNIVEL"), 8.2e9}},
                 {{QStringLiteral("PEDIDO"), QStringLiteral("P2")}, {QStringLiteral("DPTNIVEL"), 9}}});
    // Each line has one bad field and one good one, crossed between the two lines, which shows
    // that a value out of range does not drag its neighbour to the default. 2147483648 is 2^31,
    // one more than the largest 32-bit integer, so it tests the very edge.
    AnyadeViejo(f.Datos(), QStringLiteral("PEDIDOS1"),
                {{{QStringLiteral("PEDIDO"), QStringLiteral("P1")}, {QStringLiteral("LINEA"), 1},
                  {QStringLiteral("JUNTACENTR"), 2}, {QStringLiteral("TIPOCIERRE"), -8.2e9}},
                 {{QStringLiteral("PEDIDO"), QStringLiteral("P2")}, {QStringLiteral("LINEA"), 1},
                  {QStringLiteral("JUNTACENTR"), 2147483648.0}, {QStringLiteral("TIPOCIERRE"), 2}}});

    ASSERT_EQ(f.Actualiza(), QString());
    const std::vector<Valores> pedidos = f.Registros(QStringLiteral("PEDIDOS"));
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(Numero(pedidos[0], "DPTOPTNIV"), 0);
    EXPECT_EQ(Numero(pedidos[1], "DPTOPTNIV"), 8);
    const std::vector<Valores> lineas = f.Registros(QStringLiteral("PEDIDOS1"));
    ASSERT_EQ(lineas.size(), 2u);
    // JUNTACENTR 2 gives dejcSinAngulo, while the out-of-range value of the other line gives the
    // default dejcConAngulo. In the same way TIPOCIERRE 2 gives dece_SinCerradura and its default
    // is dece_ConCerradura. The good and the default results differ, so neither can pass for the
    // other.
    EXPECT_EQ(Numero(lineas[0], "ANGUJUNTAC"), Datos::dejcSinAngulo);
    EXPECT_EQ(Numero(lineas[0], "PUERTACERR"), Datos::dece_ConCerradura);
    EXPECT_EQ(Numero(lineas[1], "ANGUJUNTAC"), Datos::dejcConAngulo);
    EXPECT_EQ(Numero(lineas[1], "PUERTACERR"), Datos::dece_SinCerradura);
    const QString log = f.Log();
    for (const char* linea : {"Valores fuera de rango, se toman los de por defecto: PEDIDOS documento P1 (DPTNIVEL)",
                              "Valores fuera de rango, se toman los de por defecto: PEDIDOS1 documento P1 línea 1 "
                              "(TIPOCIERRE)",
                              "Valores fuera de rango, se toman los de por defecto: PEDIDOS1 documento P2 línea 1 "
                              "(JUNTACENTR)"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea << "\n" << log.toStdString();
    // With the parenthesis straight after the number this matches only a header entry. The entry
    // for P2's line reads "documento P2 línea 1 (" and is allowed.
    EXPECT_FALSE(log.contains(QStringLiteral("documento P2 (")));
}

// Data of 2.30: quote 2010/00012 version 3 finds its lines under the number
// padded to ten, a blank and the 3, not those of its version 2.
TEST(ActualizarDiarios, QuoteVersionFoundByItsKey)
{
    CarpetaDiarios f(QStringLiteral("2.30"));
    f.data->CierraTodas();
    // Both headers share the number, so only the version tells their lines apart.
    AnyadeViejo(f.Datos(), QStringLiteral("PRESUPUE"),
                {{{QStringLiteral("PRESUPUEST"), QStringLiteral("2010/00012")}, {QStringLiteral("VERSION"), 2}},
                 {{QStringLiteral("PRESUPUEST"), QStringLiteral("2010/00012")}, {QStringLiteral("VERSION"), 3}}});
    std::vector<Valores> lineas;
    // Version 2 has one line and version 3 has two, and each description spells out its own
    // version and line. A line attached to the wrong header would show in the text below, and a
    // lost or repeated one in the length of the list.
    for (const auto& [version, linea] : {std::pair{2, 1}, std::pair{3, 1}, std::pair{3, 2}})
        lineas.push_back({{QStringLiteral("PRESUPUEST"), QStringLiteral("2010/00012")},
                          {QStringLiteral("VERSION"), version},
                          {QStringLiteral("LINEA"), linea},
                          {QStringLiteral("TIPO"), 1},
                          {QStringLiteral("DESCRIPCIO"), QStringLiteral("v%1 l%2").arg(version).arg(linea)}});
    AnyadeViejo(f.Datos(), QStringLiteral("PRESUPU1"), lineas);

    ASSERT_EQ(f.Actualiza(), QString());
    QStringList r;
    for (const Valores& l : f.Registros(QStringLiteral("PRESUPU1")))
        r << Texto(l, "NUMERO") + QLatin1Char('/') + Texto(l, "VERSION") + QLatin1Char('/') + Texto(l, "LINEA") +
                 QLatin1Char(' ') + Texto(l, "DESCRIPCOP");
    EXPECT_EQ(r, (QStringList{"2010/00012/2/1 v2 l1", "2010/00012/3/1 v3 l1", "2010/00012/3/2 v3 l2"}));
}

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
        // The three cases a line can bring: a readable structure, bytes that are not one, and no
        // structure at all.
        Anyade(f.Datos(), QStringLiteral("PRESUPU1"),
               {LineaVieja("2010/00012", 1, EstructuraDeLinea(), 3), LineaVieja("2010/00012", 2, QByteArray("no es una estructura"), 3),
                LineaVieja("2010/00012", 3, QVariant(), 3)});
        Anyade(f.Datos(), QStringLiteral("FACTURA1"), {LineaVieja("2010/00001", 1, EstructuraDeLinea())});
        // Taken once the quote is stored and before the upgrade, so the later comparison covers
        // its record as well as the layout.
        const QStringList cabecera = HuellaTabla(f, QStringLiteral("PRESUPUE"));
        f.data->CierraTodas();

        ASSERT_EQ(f.Actualiza(), QString());
        EXPECT_EQ(HuellaTabla(f, QStringLiteral("PRESUPUE")), cabecera);
        const std::vector<Valores> lineas = f.Registros(QStringLiteral("PRESUPU1"));
        ASSERT_EQ(lineas.size(), 3u);
        TEstructura leida;
        EXPECT_TRUE(leida.LoadFromBytes(lineas[0].at(QStringLiteral("ESTRUCTURA")).toByteArray(), false, false));
        // Saving the loaded structure again must give exactly the stored bytes, which shows that
        // they are already in today's form and not just in one that can still be read.
        EXPECT_EQ(lineas[0].at(QStringLiteral("ESTRUCTURA")).toByteArray(), leida.SaveToBytes());
        EXPECT_EQ(Texto(lineas[0], "DESCRIPCIO"), QStringLiteral("Línea 1"));
        // The glass options are checked on all three lines, because they must be set even where
        // the structure is missing or unreadable.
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
        // PEDIDOS1 got no records in this test, so this also checks that an empty lines table
        // receives the new fields.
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
    // Makes sure the old folder really lacks the orders; otherwise the empty tables found later
    // would prove nothing about their creation.
    ASSERT_TRUE(GeneralApollo::Apollo_FicheroExistente(f.Fichero(QStringLiteral("PEDIDOS.DBF"))).isEmpty());
    ASSERT_EQ(f.Actualiza(), QString());
    for (const char* t : {"PEDIDOS", "PEDIDOS1", "ALBARANE", "ALBARAN1", "FACTURAS", "FACTURA1"}) {
        SCOPED_TRACE(t);
        const DataSchema::TTabla& d = Declaracion(QLatin1String(t));
        EXPECT_TRUE(f.Registros(QLatin1String(t)).empty());
        // The declared names are compared as a list, so the created table must have the same
        // fields in the same order, with none added or missing.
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
    // A quote line is needed as well, to have a step that finishes before the orders fail.
    Anyade(f.Datos(), QStringLiteral("PRESUPU1"), {LineaVieja("P1", 1, EstructuraDeLinea(), 0)});
    Anyade(f.Datos(), QStringLiteral("PEDIDOS"), {{{QStringLiteral("NUMERO"), QStringLiteral("D1")}}});
    Anyade(f.Datos(), QStringLiteral("PEDIDOS1"),
           {LineaVieja("D1", 1, EstructuraDeLinea()), LineaVieja("D1", 2, EstructuraDeLinea()), LineaVieja("D1", 3, EstructuraDeLinea())});
    f.data->CierraTodas();
    const QStringList pedidos = HuellaTabla(f, QStringLiteral("PEDIDOS")) + HuellaTabla(f, QStringLiteral("PEDIDOS1"));

    // The hook throws at the second order line, when the orders' conversion has begun but is not
    // complete. The exception passes through the upgrade and Actualiza returns its message.
    const QString error = f.Actualiza(Pasos(), [](const QString& h) {
        if (h == QLatin1String("registro:PEDIDOS1:2"))
            throw EMessageAbort(QStringLiteral("parada de prueba"));
    });
    EXPECT_EQ(error, QStringLiteral("parada de prueba"));
    EXPECT_EQ(HuellaTabla(f, QStringLiteral("PEDIDOS")) + HuellaTabla(f, QStringLiteral("PEDIDOS1")), pedidos);
    EXPECT_TRUE(QDir(f.Datos()).entryList({QStringLiteral("#ACT_*")}, QDir::Files).isEmpty());
    EXPECT_EQ(f.Registros(QStringLiteral("PRESUPU1"))[0].at(QStringLiteral("VIDRIOCANT")).toInt(), 1);
    // This is the upgrade's own journal of steps, not a document journal. It must name the quotes'
    // step, since the next run depends on it to skip what is done.
    QFile diario(FicheroDiario(f.Datos()));
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    const QString jnl = QString::fromUtf8(diario.readAll());
    EXPECT_TRUE(jnl.contains(QStringLiteral("presupuestos"))) << jnl.toStdString();

    // In the second run the hook only records the points reached, which tells what was done again
    // and what was skipped.
    QStringList puntos;
    ASSERT_EQ(f.Actualiza(Pasos(), [&](const QString& h) { puntos << h; }), QString());
    EXPECT_FALSE(puntos.contains(QStringLiteral("copia:presupuestos")));
    EXPECT_TRUE(puntos.contains(QStringLiteral("hecho:pedidos")));
    // Three records and not two: the orders' step starts again from its first line, as the stopped
    // run left both tables unchanged.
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
