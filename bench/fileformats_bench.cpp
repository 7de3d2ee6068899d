// The file formats on blob-sized data: binary records, INI text and XML
// documents written and read back in memory.
#include "BenchGoals.h"
#include "foundation/formatos/FileBinary.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/formatos/FileXml.h"

#include <benchmark/benchmark.h>

using namespace talvex;

namespace {

QByteArray conditionsDocument(int items)
{
    TFileXml x;
    x.AddKey_AsInstruction(nullptr, QStringLiteral("xml"), {QStringLiteral("version"), QStringLiteral("1"),
                                                             QStringLiteral("encoding"), QStringLiteral("utf-8")});
    TFileXml_Key* doc = x.AddKey(nullptr, QStringLiteral("Document"));
    doc->AddAttribute_String(QStringLiteral("NombreDocumento"), QStringLiteral("TalvexCondiciones"));
    doc->AddAttribute_Double(QStringLiteral("Version"), 1, -1);
    x.AddKey(doc, QStringLiteral("Cabecera"))->AddAttribute_Integer(QStringLiteral("CondicionesCount"), items);
    for (int i = 0; i < items; ++i) {
        TFileXml_Key* c = x.AddKey(doc, QStringLiteral("Condicion%1").arg(i));
        c->AddAttribute_String(QStringLiteral("Proveedor"), QStringLiteral("PROV%1").arg(i));
        c->AddAttribute_String(QStringLiteral("Descripcion"), QStringLiteral("Descuento & portes <%1>").arg(i));
        c->AddAttribute_Double(QStringLiteral("Dto"), i * 0.25, -1);
        c->AddAttribute_Boolean(QStringLiteral("Activa"), i % 2 == 0);
    }
    QByteArray bytes;
    x.SaveTo_Bytes(bytes);
    return bytes;
}

// What a read document holds, walked key by key: every key, the conditions
// whose description came back as written (escapes undone) and the sum of
// their discounts.
struct XmlContents {
    int keys = 0;
    int descriptions = 0;
    double discounts = 0;
    void walk(const TFileXml_Key* k)
    {
        ++keys;
        if (k->Name.startsWith(QLatin1String("Condicion"))) {
            const QString i = k->Name.mid(9);
            const QString* d = k->FindAttribute(QStringLiteral("Descripcion"));
            descriptions += d && *d == QStringLiteral("Descuento & portes <%1>").arg(i);
            discounts += k->GetAttribute_Double(QStringLiteral("Dto"));
        }
        for (int i = 0; i < k->SubkeysCount(); ++i)
            walk(k->Subkey(i));
    }
};

void BM_XmlRead(benchmark::State& state)
{
    const int items = int(state.range(0));
    const QByteArray bytes = conditionsDocument(items);
    TFileXml x;
    // Each pass reads into a document emptied before it (outside the
    // timing): what the document holds after it, walked key by key, is what
    // that pass read.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { x.Clear(); });
        x.LoadFrom_Bytes(bytes);
        passes.check([&] {
            XmlContents c;
            for (int i = 0; i < x.KeysCount(); ++i)
                c.walk(x.Keys(i));
            passes.did("top_keys", x.KeysCount());
            passes.did("keys", c.keys);
            passes.did("descriptions", c.descriptions);
            passes.did("discount_sum", c.discounts);
        });
    }
    passes.set();
    // The document conditionsDocument wrote: the xml instruction, Document,
    // Cabecera and one key a condition; discounts 0.25 i for i < items.
    state.counters["keys_written"] = items + 3;
    state.counters["descriptions_written"] = items;
    state.counters["discount_sum_written"] = 0.25 * items * (items - 1) / 2;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_XmlRead)->Arg(10)->Arg(1000);
TALVEX_WORK_EXPECTED("BM_XmlRead", "keys", "==", "keys_written", "keys each pass read, those written (the fewest)");
TALVEX_WORK_EXPECTED("BM_XmlRead", "descriptions", "==", "descriptions_written",
                     "descriptions each pass read back as written (the fewest)");
TALVEX_WORK_EXPECTED("BM_XmlRead", "discount_sum", "==", "discount_sum_written",
                     "sum of the discounts each pass read (the least)");
TALVEX_WORK_IS("BM_XmlRead", "top_keys", 2, "keys each pass read at the top, the xml instruction and Document");

void BM_XmlWrite(benchmark::State& state)
{
    const QByteArray source = conditionsDocument(int(state.range(0)));
    TFileXml x;
    x.LoadFrom_Bytes(source);
    QByteArray bytes;
    // Each pass writes into bytes emptied before it (outside the timing); a
    // document read and written again is the document it was read from.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { bytes.clear(); });
        x.SaveTo_Bytes(bytes);
        passes.check([&] {
            passes.did("bytes", double(bytes.size()));
            passes.did("same_bytes", bytes == source);
        });
    }
    passes.set();
    state.counters["bytes_read"] = double(source.size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_XmlWrite)->Arg(10)->Arg(1000);
TALVEX_WORK_EXPECTED("BM_XmlWrite", "bytes", "==", "bytes_read",
                     "bytes written, those of the document read (the fewest of the passes)");
TALVEX_WORK_IS("BM_XmlWrite", "same_bytes", 1, "the document each pass wrote byte for byte as read");

void BM_BinaryRecord(benchmark::State& state)
{
    talvex::bench::EachPass read, longs, names;
    for (auto _ : state) {
        TFileBinary f;
        f.SetCharFormat(fcf_Ansi8);
        f.Write_Buffer("TALVEXEst", 9);
        f.Write_Shortint(19);
        for (int i = 0; i < 1000; ++i) {
            f.Write_String(QStringLiteral("Perfil marco 60mm"));
            f.Write_Double(i * 1.5);
            f.Write_Longint(i);
        }
        f.SetPosition(10);
        double sum = 0;
        qint64 sumLongs = 0;
        int same = 0;
        for (int i = 0; i < 1000; ++i) {
            same += f.Read_String() == QLatin1String("Perfil marco 60mm");
            sum += f.Read_Double();
            sumLongs += f.Read_Longint();
        }
        benchmark::DoNotOptimize(sum);
        read.did(sum);
        longs.did(double(sumLongs));
        names.did(same);
    }
    read.set(state, "sum");
    longs.set(state, "longs");
    names.set(state, "names");
}
BENCHMARK(BM_BinaryRecord);
// Written: 1.5 i and i for i < 1000, and the same name 1,000 times.
TALVEX_WORK_IS("BM_BinaryRecord", "sum", 1.5 * 999 * 1000 / 2, "sum of the doubles read back, 1.5 x 0..999");
TALVEX_WORK_IS("BM_BinaryRecord", "longs", 999 * 1000 / 2, "sum of the integers read back, 0..999");
TALVEX_WORK_IS("BM_BinaryRecord", "names", 1000, "names read back as written");

void BM_IniText(benchmark::State& state)
{
    TFileIni ini;
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < 20; ++i)
            ini.SetValue_Integer(QStringLiteral("Seccion%1").arg(s), QStringLiteral("Clave%1").arg(i), i);
    QByteArray bytes;
    ini.SaveTo_Bytes(bytes, false);
    TFileIni back;
    // Each pass reads into a store emptied before it (outside the timing);
    // what came back, item by item through the getters, is what it read.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { back.Clear(); });
        back.LoadFrom_Bytes(bytes, false);
        passes.check([&] {
            int items = 0;
            qint64 sum = 0;
            for (const TFileIni_Section& s : back.Sections())
                for (const TFileIni_Item& i : s.Items) {
                    ++items;
                    sum += back.GetValue_Integer(s.Section, i.Item);
                }
            passes.did("sections", double(back.Sections().size()));
            passes.did("items", items);
            passes.did("sum", double(sum));
        });
    }
    passes.set();
}
BENCHMARK(BM_IniText);
// Written: 10 sections of 20 items, item i holding i.
TALVEX_WORK_IS("BM_IniText", "sections", 10, "sections read back (the fewest of the passes)");
TALVEX_WORK_IS("BM_IniText", "items", 200, "items each pass read back (the fewest)");
TALVEX_WORK_IS("BM_IniText", "sum", 10 * 19 * 20 / 2, "sum of the values each pass read back, 10 x 0..19 (the least)");

} // namespace

TALVEX_BENCHMARK_MAIN()
