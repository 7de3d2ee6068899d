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

void BM_XmlRead(benchmark::State& state)
{
    const QByteArray bytes = conditionsDocument(int(state.range(0)));
    int keys = 0;
    for (auto _ : state) {
        TFileXml x;
        x.LoadFrom_Bytes(bytes);
        keys = x.KeysCount();
    }
    state.counters["keys"] = keys;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_XmlRead)->Arg(10)->Arg(1000);
TALVEX_WORK("BM_XmlRead", "keys", "keys read");

void BM_XmlWrite(benchmark::State& state)
{
    TFileXml x;
    x.LoadFrom_Bytes(conditionsDocument(int(state.range(0))));
    qint64 size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        x.SaveTo_Bytes(bytes);
        size = bytes.size();
    }
    state.counters["bytes"] = double(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_XmlWrite)->Arg(10)->Arg(1000);
TALVEX_WORK("BM_XmlWrite", "bytes", "bytes written");

void BM_BinaryRecord(benchmark::State& state)
{
    double read = 0;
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
        for (int i = 0; i < 1000; ++i) {
            f.Read_String();
            sum += f.Read_Double();
            f.Read_Longint();
        }
        benchmark::DoNotOptimize(sum);
        read = sum;
    }
    state.counters["sum"] = read;
}
BENCHMARK(BM_BinaryRecord);
TALVEX_WORK("BM_BinaryRecord", "sum", "sum of the numbers read back");

void BM_IniText(benchmark::State& state)
{
    TFileIni ini;
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < 20; ++i)
            ini.SetValue_Integer(QStringLiteral("Seccion%1").arg(s), QStringLiteral("Clave%1").arg(i), i);
    QByteArray bytes;
    ini.SaveTo_Bytes(bytes, false);
    qsizetype sections = 0;
    for (auto _ : state) {
        TFileIni back;
        back.LoadFrom_Bytes(bytes, false);
        sections = back.Sections().size();
    }
    state.counters["sections"] = double(sections);
}
BENCHMARK(BM_IniText);
TALVEX_WORK("BM_IniText", "sections", "sections read back");

} // namespace

TALVEX_BENCHMARK_MAIN()
