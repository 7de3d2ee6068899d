/*
 * Exercises a table of distances, looked up by profile and by a glass or panel flag, and the XML
 * document that stores it in a blob field. Rows enter through a checked, sorted add, are written
 * to the blob and read back, and a lookup then walks them in order. Loading replaces what the
 * object held and gives one of three outcomes: read, empty or unreadable; the last two leave no
 * rows and set a warning. The later tests repeat this path through the shared program instance,
 * which they clear at the end because it outlives each test.
 */
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"

#include "CatalogueTestSupport.h"
#include "store/Data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;

namespace distanciastest {

// The rows of the worked example: a default, a list and a range.
void Ejemplo(TDatos_DistanciasVidrios& d)
{
    // An empty filter marks the default row. It sorts first here, by description, yet a lookup for
    // 200 gives 15 from the list and not 12, so the default is a fallback whatever its position.
    ASSERT_GE(d.Items_Add("Defecto", "", 12, 10), 0);
    ASSERT_GE(d.Items_Add("Lista", "100,200", 15, 11), 0);
    ASSERT_GE(d.Items_Add("Rango", "300..399", 18, 13), 0);
}

QByteArray Documento(const QString& nombre, const QString& version, const QString& cuerpo)
{
    // The three texts go in through a single arg call, which substitutes in one pass, so a percent
    // marker inside the body would not be taken for a placeholder.
    return QStringLiteral("<?xml version=\"1\" encoding=\"utf-8\"?>\r\n<Document NombreDocumento=\"%1\" Version=\"%2\">"
                          "%3</Document>")
        .arg(nombre, version, cuerpo)
        .toUtf8();
}

} // namespace distanciastest

using namespace distanciastest;

TEST(DatosDistanciasVidrios, GetDistanciaByFilterDefaultAndOverride)
{
    TDatos_DistanciasVidrios d;
    Ejemplo(d);
    struct Caso {
        const char* perfil;
        bool vidrio;
        int override_;
        int esperado;
    };
    // With override 0 the row decides: 350 lies in 300..399 and gives 18 for glass, while 399 with
    // the flag off gives the panel value 13, both range ends being included. 150 is not in the
    // list 100,200, which is no range, so it falls to the default 12. Any override other than 0
    // tried here is returned as it is, even -3.
    const Caso casos[] = {
        {"200", true, 0, 15}, {"100", true, 0, 15}, {"350", true, 0, 18}, {"300", true, 0, 18}, {"399", false, 0, 13},
        {"500", true, 0, 12}, {"500", false, 0, 10}, {"150", true, 0, 12}, {"200", true, 20, 20}, {"500", false, -3, -3},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(d.GetDistancia(c.perfil, c.vidrio, c.override_), c.esperado) << c.perfil << " " << c.vidrio;
}

TEST(DatosDistanciasVidrios, FirstMatchingRowByDescriptionWinsAndNoDefaultGivesZero)
{
    TDatos_DistanciasVidrios d;
    d.Items_Add("B segunda", "100..200", 7, 7);
    // Added second but sorted first, so for 150, which both rows accept, its 5 beats the 7 of the
    // range. 120 fits the range alone and gives 7.
    d.Items_Add("A primera", "150", 5, 5);
    EXPECT_EQ(d.GetDistancia("150", true, 0), 5);
    EXPECT_EQ(d.GetDistancia("120", true, 0), 7);
    EXPECT_EQ(d.GetDistancia("900", true, 0), 0); // no default row
    // A filter that does not parse accepts nothing; the default still applies.
    d.Items_Add("C mala", "1..2..3", 9, 9);
    d.Items_Add("Defecto", "", 4, 4);
    EXPECT_EQ(d.GetDistancia("1", true, 0), 4);
}

TEST(DatosDistanciasVidrios, AddNormalisesSortsUpdatesAndRefuses)
{
    TDatos_DistanciasVidrios d;
    EXPECT_EQ(d.Items_Add("  Zeta  ", " 100 , 200 ,300 ", 1, 2), 0);
    ASSERT_NE(d.Items_Get(0), nullptr);
    EXPECT_EQ(d.Items_Get(0)->Descripcion, "Zeta");
    EXPECT_EQ(d.Items_Get(0)->Perfiles, "100,200,300");
    // This overload takes the filter last. Description and filter together are the key, compared
    // after normalising, so the call finds the row stored from the spaced text and changes its two
    // values instead of adding a second one.
    EXPECT_EQ(d.Items_Add("Zeta", 5, 6, "100,200,300"), 0); // the same pair: edited
    EXPECT_EQ(d.Items_Count(), 1);
    EXPECT_EQ(d.Items_Get(0)->VidrioInc, 5);
    EXPECT_EQ(d.Items_Get(0)->PanelInc, 6);
    EXPECT_EQ(d.Items_Add("Alfa", "1 .. 9", 1, 1), 0);
    EXPECT_EQ(d.Items_Get(0)->Perfiles, "1..9");
    // The returned index is the place after sorting: Alfa is at 0, this row goes to 1 and the
    // older Zeta row moves to 2. An index kept from before an add may therefore point to another
    // row.
    EXPECT_EQ(d.Items_Add("Zeta", "", 1, 1), 1); // same description, empty filter sorts first
    EXPECT_EQ(d.Items_Add("alfa", "", 1, 1), 3); // lower case after upper case
    EXPECT_EQ(d.Items_Index(" Zeta ", "100, 200, 300"), 2);

    EXPECT_EQ(d.Items_Add("   ", "", 1, 1), -1);
    EXPECT_EQ(d.Items_Add("X", "", -1, 1), -1);
    EXPECT_EQ(d.Items_Add("X", "", 1, -1), -1);
    EXPECT_EQ(d.Items_Count(), 4);
    // One negative value cancels the whole edit: the valid 3 is not stored either, and the panel
    // value stays at 1.
    d.Items_Edit(0, -1, 3); // ignored
    EXPECT_EQ(d.Items_Get(0)->PanelInc, 1);
    d.Items_Edit(9, 3, 3); // ignored
    // Four rows are held, so 4 is the first index past the end.
    EXPECT_FALSE(d.Items_Delete(4));
    EXPECT_FALSE(d.Items_Delete(-1));
    EXPECT_TRUE(d.Items_Delete(0));
    EXPECT_EQ(d.Items_Count(), 3);
    EXPECT_EQ(d.Items_Get(3), nullptr);
}

TEST(DatosDistanciasVidrios, RoundTripKeepsRowsAndOrder)
{
    catalogotest::BlobRecord r;
    TDatos_DistanciasVidrios a;
    Ejemplo(a);
    // Quotes, the ampersand and angle brackets are markup in XML, so this row comes back equal
    // only if the writer escapes them and the reader undoes it.
    a.Items_Add("Con \"comillas\" & <marcas>", "A1,B2", 3, 4);
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    EXPECT_TRUE(r.Bytes().startsWith("<?xml version=\"1\" encoding=\"utf-8\"?>"));
    TDatos_DistanciasVidrios b;
    EXPECT_EQ(b.LoadFrom_BlobField(r.Blob()), ddvlLeida);
    ASSERT_EQ(b.Items_Count(), a.Items_Count());
    for (int i = 0; i < a.Items_Count(); ++i) {
        EXPECT_EQ(b.Items_Get(i)->Descripcion, a.Items_Get(i)->Descripcion);
        EXPECT_EQ(b.Items_Get(i)->Perfiles, a.Items_Get(i)->Perfiles);
        EXPECT_EQ(b.Items_Get(i)->VidrioInc, a.Items_Get(i)->VidrioInc);
        EXPECT_EQ(b.Items_Get(i)->PanelInc, a.Items_Get(i)->PanelInc);
    }
    EXPECT_TRUE(b.Aviso().isEmpty());
    TDatos_DistanciasVidrios c;
    c.CopyFrom(&b);
    EXPECT_EQ(c.Items_Count(), b.Items_Count());
    // Copying from null empties the target; it does not leave the old rows in place.
    c.CopyFrom(nullptr);
    EXPECT_EQ(c.Items_Count(), 0);
}

TEST(DatosDistanciasVidrios, ManyRowsAndElementNamesInAnyCase)
{
    TDatos_DistanciasVidrios a;
    // The number is padded to four digits so that text order equals numeric order. Unpadded, "Fila
    // 10" would sort before "Fila 2" and index 2999 would not hold the filter 2999. Row i also
    // carries i as its glass value, which makes 1234 answer 1234.
    for (int i = 0; i < 3000; ++i)
        ASSERT_GE(a.Items_Add(QStringLiteral("Fila %1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i), i, 1), 0);
    catalogotest::BlobRecord r;
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    TDatos_DistanciasVidrios b;
    ASSERT_EQ(b.LoadFrom_BlobField(r.Blob()), ddvlLeida);
    ASSERT_EQ(b.Items_Count(), 3000);
    EXPECT_EQ(b.Items_Get(2999)->Perfiles, "2999");
    EXPECT_EQ(b.GetDistancia("1234", true, 0), 1234);
    // Element and attribute names match in any case, but the document name does not: its
    // lower-case form is refused in a later test.
    r.Pon(Documento("TalvexDistanciasVidriosOPaneles", "1",
                    "<CABECERA distanciascount=\"1\"/><DISTANCIA0 descripcion=\"D\" perfiles=\"\" vidrioinc=\"3\" "
                    "panelinc=\"4\"/>"));
    ASSERT_EQ(b.LoadFrom_BlobField(r.Blob()), ddvlLeida);
    EXPECT_EQ(b.GetDistancia("X", false, 0), 4);
}

TEST(DatosDistanciasVidrios, StoredOrderAndValuesTakenAsStored)
{
    catalogotest::BlobRecord r;
    // Rows take their place from the number in the element name, so Distancia0 comes first
    // although it is written second. The reader also accepts -4, which Items_Add would refuse.
    // Profile 8 misses the filter 7 and reaches the default row, hence -4.
    r.Pon(Documento("TalvexDistanciasVidriosOPaneles", "1",
                    "<Cabecera DistanciasCount=\"2\"/>"
                    "<Distancia1 Descripcion=\"A\" Perfiles=\"\" VidrioInc=\"-4\" PanelInc=\"1\"/>"
                    "<Distancia0 Descripcion=\"Z\" Perfiles=\"7\" VidrioInc=\"9\" PanelInc=\"9\"/>"));
    TDatos_DistanciasVidrios d;
    EXPECT_EQ(d.LoadFrom_BlobField(r.Blob()), ddvlLeida);
    ASSERT_EQ(d.Items_Count(), 2);
    EXPECT_EQ(d.Items_Get(0)->Descripcion, "Z"); // not sorted again
    EXPECT_EQ(d.Items_Get(1)->VidrioInc, -4);
    EXPECT_EQ(d.GetDistancia("8", true, 0), -4);
}

TEST(DatosDistanciasVidrios, ForeignDamagedOrEmptyDocumentsReadEmptyAndWarn)
{
    const QString fila = "<Cabecera DistanciasCount=\"1\"/><Distancia0 Descripcion=\"D\" Perfiles=\"\" VidrioInc=\"1\" "
                         "PanelInc=\"2\"/>";
    struct Caso {
        QByteArray bytes;
        TDatos_DistanciasVidrios_Lectura lectura;
    };
    // The header in fila is 31 characters long, so mid(31) leaves the bare row, and the new header
    // announces two rows where one follows. The replace turns the panel value 2 into a non-number.
    // Either fault makes the whole document unreadable; a count of 0 or no bytes at all counts as
    // empty.
    const Caso casos[] = {
        {Documento("TalvexDistanciasVidriosOPaneles", "1", fila), ddvlLeida},
        {Documento("TalvexDistanciasVidriosOPaneles", "2", fila), ddvlIlegible},
        {Documento("talvexdistanciasvidriosopaneles", "1", fila), ddvlIlegible},
        {Documento("TalvexDistanciasVidriosOPaneles", "1", "<Cabecera DistanciasCount=\"2\"/>" + fila.mid(31)),
         ddvlIlegible},
        {Documento("TalvexDistanciasVidriosOPaneles", "1", "<Cabecera DistanciasCount=\"-1\"/>"), ddvlIlegible},
        {Documento("TalvexDistanciasVidriosOPaneles", "1", QString(fila).replace("\"2\"", "\"x\"")), ddvlIlegible},
        {Documento("TalvexDistanciasVidriosOPaneles", "1", "<Cabecera DistanciasCount=\"0\"/>"), ddvlVacia},
        {QByteArray("<?xml version=\"1\"?><Document"), ddvlIlegible},
        {QByteArray(), ddvlVacia},
    };
    for (const Caso& c : casos) {
        catalogotest::BlobRecord r;
        r.Pon(c.bytes);
        TDatos_DistanciasVidrios d;
        // A row present beforehand shows that loading discards the old content: the count must be
        // 1 after a good read, not 2, and 0 after the others.
        d.Items_Add("Previa", "", 1, 1);
        EXPECT_EQ(d.LoadFrom_BlobField(r.Blob()), c.lectura) << c.bytes.constData();
        EXPECT_EQ(d.Items_Count(), c.lectura == ddvlLeida ? 1 : 0);
        EXPECT_EQ(d.Aviso().isEmpty(), c.lectura == ddvlLeida);
    }
    catalogotest::BlobRecord r;
    TDatos_DistanciasVidrios d;
    EXPECT_EQ(d.LoadFrom_BlobField(r.Memo()), ddvlIlegible);
    EXPECT_EQ(d.LoadFrom_BlobField(nullptr), ddvlIlegible);
    EXPECT_TRUE(d.Aviso().contains("No se ha podido leer"));
}

TEST(DatosDistanciasVidrios, ProgramInstanceReadsAndReportsAnUnusableTable)
{
    catalogotest::BlobRecord r;
    EXPECT_TRUE(DatosDistanciasVidrios_Lee(r.Blob()).contains(QStringLiteral("está vacía")));
    EXPECT_EQ(DatosDistanciasVidrios->Lectura(), ddvlVacia);
    TDatos_DistanciasVidrios a;
    Ejemplo(a);
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    EXPECT_TRUE(DatosDistanciasVidrios_Lee(r.Blob()).isEmpty());
    EXPECT_EQ(DatosDistanciasVidrios->GetDistancia("350", true, 0), 18);
    // Three good rows are in the instance at this point, so the count of 0 shows that a failed
    // read drops them and does not keep the last usable table.
    r.Pon("basura");
    EXPECT_FALSE(DatosDistanciasVidrios_Lee(r.Blob()).isEmpty());
    EXPECT_EQ(DatosDistanciasVidrios->Items_Count(), 0);
    DatosDistanciasVidrios->Clear();
}

TEST(DatosDistanciasVidrios, WriterReportsWhatItCouldNotStore)
{
    catalogotest::BlobRecord r;
    r.Pon("anterior");
    TDatos_DistanciasVidrios a;
    Ejemplo(a);
    EXPECT_FALSE(a.SaveTo_BlobField(r.Blob())); // record not in edit state
    EXPECT_EQ(r.Bytes(), QByteArray("anterior"));
    // With the record now in edit state, the two refusals below come from the field itself, a memo
    // or null, and not from the state.
    r.T.Edit();
    EXPECT_FALSE(a.SaveTo_BlobField(r.Memo()));
    EXPECT_FALSE(a.SaveTo_BlobField(nullptr));
    r.T.Cancel();
}

TEST(DatosDistanciasVidrios, FuzzedDocumentsReadWholeOrEmpty)
{
    catalogotest::BlobRecord r;
    TDatos_DistanciasVidrios a;
    Ejemplo(a);
    ASSERT_TRUE(r.Guarda([&](db::TField* f) { return a.SaveTo_BlobField(f); }));
    const QByteArray bueno = r.Bytes();
    // A fixed seed makes the generator give the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 rng(4133);
    for (int i = 0; i < catalogotest::Rondas(300); ++i) {
        r.Pon(catalogotest::Muta(rng, bueno));
        TDatos_DistanciasVidrios d;
        const TDatos_DistanciasVidrios_Lectura l = d.LoadFrom_BlobField(r.Blob());
        if (l != ddvlLeida) {
            EXPECT_EQ(d.Items_Count(), 0);
        }
        // No value is expected, since a mutated document may still read with other numbers; the
        // lookup just has to cope with whatever rows came out.
        d.GetDistancia("350", true, 0);
    }
}

TEST(DatosDistanciasVidrios, StartUpReadsTheConfigurationRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir, so it is destroyed before the temporary directory is removed. The global
    // Data points to it during the test and is put back before this local goes away.
    TData datos(dir.path());
    TData* anterior = Data;
    Data = &datos;
    datos.Configur.Crea();
    datos.Configur.Abre();
    // No record yet: nothing to read, and the start-up is told so.
    EXPECT_FALSE(DatosDistanciasVidrios_Carga().isEmpty());
    TDatos_DistanciasVidrios a;
    Ejemplo(a);
    datos.Configur.Append();
    ASSERT_TRUE(a.SaveTo_BlobField(datos.Configur.FieldByName("DISTVIDPAN")));
    datos.Configur.Post();
    // The order matters: the record is posted, then the auxiliary table is refreshed, and then the
    // load runs and must find the three rows.
    datos.ConfigurAUX.Refresh();
    EXPECT_TRUE(DatosDistanciasVidrios_Carga().isEmpty());
    EXPECT_EQ(DatosDistanciasVidrios->Items_Count(), 3);
    EXPECT_EQ(DatosDistanciasVidrios->GetDistancia("200", true, 0), 15);
    datos.CierraTodas();
    Data = anterior;
    DatosDistanciasVidrios->Clear();
}
