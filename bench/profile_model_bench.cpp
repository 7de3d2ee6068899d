// The profile model on a generated catalogue of 1,500 profiles (about 8
// uses, 40 junction points, 15 accessory rules and 3 related-profile rules
// each): loading the whole model from KorvaData, saving one profile (all six
// blobs re-read and rewritten under the record lock), and the profile queries.
#include "BenchGoals.h"
#include "../tests/catalogue/CatalogoGenerado.h"
#include "catalogue/perfiles/Global_Perfiles.h"
#include "platform/db/Field.h"
#include "store/Data.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

namespace DP = talvex::Datos_Perfil;
using namespace talvex::Datos;
constexpr int kPerfiles = 1500;

struct Fixture {
    Fixture()
    {
        data = std::make_unique<TData>(dir.path());
        data->KorvaData.Crea();
        data->KorvaData.Abre();
        DP::Crea();
        catalogotest::Genera(kPerfiles);
        // What the generator made, before the model is stored and read back.
        puntos = DP::DatosPerfilesPuntos->ItemsCount();
        accesorios = DP::DatosPerfilesAccesorios->ItemsCount();
        utilizaciones = DP::DatosPerfilesUtilizaciones->ItemsCount();
        DP::SaveToDatabase();
        DP::LoadFromDatabase();
    }
    ~Fixture()
    {
        DP::Libera();
        data->KorvaData.Cierra();
    }
    QTemporaryDir dir;
    std::unique_ptr<TData> data;
    int puntos = 0, accesorios = 0, utilizaciones = 0;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadFromDatabase(benchmark::State& state)
{
    const Fixture& f = fixture();
    // Each pass loads into a model emptied before it: what it holds after
    // is what that pass loaded.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([] { DP::ClearFullsets(); });
        const bool cargado = DP::LoadFromDatabase();
        passes.check([&] {
            passes.did("puntos", cargado ? DP::DatosPerfilesPuntos->ItemsCount() : 0);
            passes.did("accesorios", cargado ? DP::DatosPerfilesAccesorios->ItemsCount() : 0);
            passes.did("utilizaciones", cargado ? DP::DatosPerfilesUtilizaciones->ItemsCount() : 0);
        });
    }
    passes.set();
    state.counters["puntos_generados"] = f.puntos;
    state.counters["accesorios_generados"] = f.accesorios;
    state.counters["utilizaciones_generadas"] = f.utilizaciones;
}
BENCHMARK(BM_LoadFromDatabase)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_LoadFromDatabase", "<", 150, "whole model loaded");
TALVEX_WORK("BM_LoadFromDatabase", "puntos", "junction points loaded");
TALVEX_WORK_EXPECTED("BM_LoadFromDatabase", "puntos", "==", "puntos_generados", "junction points loaded, those generated");
TALVEX_WORK_EXPECTED("BM_LoadFromDatabase", "accesorios", "==", "accesorios_generados",
                     "accessory rules loaded, those generated");
TALVEX_WORK_EXPECTED("BM_LoadFromDatabase", "utilizaciones", "==", "utilizaciones_generadas",
                     "uses loaded, those generated");

// A name never stored before, in every pass, and always as long, so that the
// model's blobs keep their size whatever the iterations of each pass.
QString nombreNuevo(const char* prefijo)
{
    static int n = 0;
    return QStringLiteral("%1 %2").arg(QLatin1String(prefijo)).arg(++n, 9, 10, QLatin1Char('0'));
}

// The profile's name put back as it was, saved, and the profile closed.
void restauraNombre(const QString& nombre)
{
    DP::DatosPerfilBasicos->SetNombre(nombre);
    DP::SavePerfil();
    DP::ClosePerfil();
}

// Whether the stored record holds `nombre` for generated profile n: the open
// profile closed, the whole model read again from the table, the name asked,
// and the profile opened again.
bool nombreGuardado(int n, const QString& nombre)
{
    DP::ClosePerfil();
    DP::LoadFromDatabase();
    const bool guardado = !nombre.isEmpty() && talvex::Global::Perfil_Nombre(catalogotest::CodigoPerfil(n)) == nombre;
    DP::LoadPerfil(catalogotest::CodigoPerfil(n));
    return guardado;
}

// The size of the stored blob of the profiles' basics.
double blobBasicos()
{
    GeneralApollo::TApolloTable2& t = fixture().data->KorvaData;
    t.Refresh();
    t.First();
    db::TField* f = t.FindField(QStringLiteral("PERFI_BASI"));
    return f && !f->IsNull() ? double(f->AsBytes().size()) : 0;
}

// The editor saves the profile it has open: one changed name per save.
void BM_SavePerfil(benchmark::State& state)
{
    fixture();
    DP::LoadFromDatabase();
    DP::LoadPerfil(catalogotest::CodigoPerfil(kPerfiles / 2));
    const QString antes = DP::DatosPerfilBasicos->Nombre();
    QString ultimo;
    // The bytes each save handed to the file: at least the basics' blob,
    // which holds the name each save changes (the fewest of the saves).
    talvex::bench::EachPass escritos;
    for (auto _ : state) {
        DP::DatosPerfilBasicos->SetNombre(ultimo = nombreNuevo("Nombre"));
        const double antesDe = talvex::bench::bytesWritten();
        if (!DP::SavePerfil())
            state.SkipWithError("SavePerfil failed");
        escritos.did(talvex::bench::bytesWritten() - antesDe);
    }
    escritos.set(state, "bytes_escritos");
    state.counters["bytes_basicos"] = blobBasicos();
    state.counters["guardado"] = nombreGuardado(kPerfiles / 2, ultimo);
    restauraNombre(antes);
}
BENCHMARK(BM_SavePerfil)->Unit(benchmark::kMillisecond);
TALVEX_GOAL_MS("BM_SavePerfil", "<", 50, "SavePerfil");
TALVEX_WORK_IS("BM_SavePerfil", "guardado", 1, "the last name saved read back from the stored record");
TALVEX_WORK_EXPECTED("BM_SavePerfil", "bytes_escritos", ">=", "bytes_basicos",
                     "bytes each save wrote, at least the basics' blob with the new name (the fewest of the saves)");

// Save while another workstation changed the stored record: every blob is
// parsed again before the change.
void BM_SavePerfilTrasOtroPuesto(benchmark::State& state)
{
    fixture();
    DP::LoadFromDatabase();
    DP::LoadPerfil(catalogotest::CodigoPerfil(kPerfiles / 3));
    const QString antes = DP::DatosPerfilBasicos->Nombre();
    QString ultimo;
    // The bytes each save handed to the file, as BM_SavePerfil.
    talvex::bench::EachPass escritos;
    for (auto _ : state) {
        state.PauseTiming();
        // As if another workstation had written: the model no longer knows the bytes.
        DP::DatosPerfilesPuntos->Conjunto().Cambios += 1;
        DP::DatosPerfilesAccesorios->Conjunto().Cambios += 1;
        DP::DatosPerfilesUtilizaciones->Conjunto().Cambios += 1;
        DP::DatosPerfilesBasicos->Conjunto().Cambios += 1;
        DP::DatosPerfilesAcabados->Conjunto().Cambios += 1;
        DP::DatosPerfilesPerfiles->Conjunto().Cambios += 1;
        state.ResumeTiming();
        DP::DatosPerfilBasicos->SetNombre(ultimo = nombreNuevo("Otro"));
        const double antesDe = talvex::bench::bytesWritten();
        if (!DP::SavePerfil())
            state.SkipWithError("SavePerfil failed");
        escritos.did(talvex::bench::bytesWritten() - antesDe);
    }
    escritos.set(state, "bytes_escritos");
    state.counters["bytes_basicos"] = blobBasicos();
    state.counters["guardado"] = nombreGuardado(kPerfiles / 3, ultimo);
    restauraNombre(antes);
}
BENCHMARK(BM_SavePerfilTrasOtroPuesto)->Unit(benchmark::kMillisecond);
TALVEX_WORK_IS("BM_SavePerfilTrasOtroPuesto", "guardado", 1, "the last name saved read back from the stored record");
TALVEX_WORK_EXPECTED("BM_SavePerfilTrasOtroPuesto", "bytes_escritos", ">=", "bytes_basicos",
                     "bytes each save wrote, at least the basics' blob with the new name (the fewest of the saves)");

// The parts of a save, apart. Writing the six blobs whole (what a save would
// cost without the kept blobs):
void BM_SeisBlobsEscritosEnteros(benchmark::State& state)
{
    fixture();
    qint64 bytes = 0;
    // Each pass's figure set back to nothing first (outside the timing):
    // the bytes after it are those that pass wrote, the fewest of them.
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { bytes = 0; });
        DP::DatosPerfilesBasicos->Conjunto().Cambios += 1;
        DP::DatosPerfilesUtilizaciones->Conjunto().Cambios += 1;
        DP::DatosPerfilesAcabados->Conjunto().Cambios += 1;
        DP::DatosPerfilesAccesorios->Conjunto().Cambios += 1;
        DP::DatosPerfilesPerfiles->Conjunto().Cambios += 1;
        DP::DatosPerfilesPuntos->Conjunto().Cambios += 1;
        bytes = DP::DatosPerfilesBasicos->SaveToBytes().size() + DP::DatosPerfilesUtilizaciones->SaveToBytes().size() +
                DP::DatosPerfilesAcabados->SaveToBytes().size() + DP::DatosPerfilesAccesorios->SaveToBytes().size() +
                DP::DatosPerfilesPerfiles->SaveToBytes().size() + DP::DatosPerfilesPuntos->SaveToBytes().size();
        passes.check([&] { passes.did("bytes", double(bytes)); });
    }
    passes.set();
    // The six blobs as the table holds them, read field by field: the model
    // written whole is what the last save stored.
    GeneralApollo::TApolloTable2& t = fixture().data->KorvaData;
    t.First();
    qint64 guardados = 0;
    for (const char* campo : {"PERFI_BASI", "PERFI_UTIL", "PERFI_ACAB", "PERFI_ACCE", "PERFI_PERF", "PERFI_PUNT"})
        if (db::TField* f = t.FindField(QString::fromLatin1(campo)); f && !f->IsNull())
            guardados += f->AsBytes().size();
    state.counters["bytes_guardados"] = double(guardados);
}
BENCHMARK(BM_SeisBlobsEscritosEnteros)->Unit(benchmark::kMillisecond);
TALVEX_WORK_EXPECTED("BM_SeisBlobsEscritosEnteros", "bytes", "==", "bytes_guardados",
                     "bytes of the six blobs, those the table holds (the fewest of the passes)");

// The record read again into a model emptied before each pass (outside
// the timing): the six blobs parsed, and what the model holds after it
// is what that pass read.
void BM_RegistroReleido(benchmark::State& state)
{
    fixture();
    DP::LoadFromDatabase();
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([] { DP::ClearFullsets(); });
        bool abierta = false, lista = false;
        DP::OpenRecord(abierta, lista);
        DP::LoadFullsetsFromFields();
        DP::CloseRecord(abierta, false);
        passes.check([&] {
            passes.did("puntos", DP::DatosPerfilesPuntos->ItemsCount());
            passes.did("accesorios", DP::DatosPerfilesAccesorios->ItemsCount());
        });
    }
    passes.set();
    state.counters["puntos_generados"] = fixture().puntos;
    state.counters["accesorios_generados"] = fixture().accesorios;
}
BENCHMARK(BM_RegistroReleido)->Unit(benchmark::kMillisecond);
TALVEX_WORK_EXPECTED("BM_RegistroReleido", "puntos", "==", "puntos_generados",
                     "junction points each pass read again, those generated (the fewest of the passes)");
TALVEX_WORK_EXPECTED("BM_RegistroReleido", "accesorios", "==", "accesorios_generados",
                     "accessory rules each pass read again, those generated (the fewest of the passes)");

// The profile's views put back into the whole sets, from which the profile
// is taken out before each pass (outside the timing): the points the set
// holds of it after the pass are those the pass put back.
void BM_VistasAlConjunto(benchmark::State& state)
{
    fixture();
    DP::LoadFromDatabase();
    const QString codigo = catalogotest::CodigoPerfil(kPerfiles / 2);
    DP::LoadPerfil(codigo);
    const auto enConjunto = [&codigo] {
        int n = 0;
        for (int i = 0; i < DP::DatosPerfilesPuntos->ItemsCount(); ++i)
            n += DP::DatosPerfilesPuntos->Items(i)->Perfil == codigo;
        return n;
    };
    talvex::bench::Passes passes(state);
    for (auto _ : state) {
        passes.fresh([&] { DP::DeleteInFullsets(codigo); });
        const bool puestas = DP::SavePerfilToFullsets();
        passes.check([&] { passes.did("puntos_conjunto", puestas ? enConjunto() : 0); });
    }
    passes.set();
    state.counters["puntos"] = DP::DatosPerfilPuntos->ItemsCount();
    DP::ClosePerfil();
    DP::LoadFromDatabase();
}
BENCHMARK(BM_VistasAlConjunto)->Unit(benchmark::kMillisecond);
TALVEX_WORK("BM_VistasAlConjunto", "puntos", "points of the profile's view put back");
TALVEX_WORK_EXPECTED("BM_VistasAlConjunto", "puntos_conjunto", "==", "puntos",
                     "points of the profile each pass put back into the whole set, those of its view (the fewest)");

// Codes of generated profiles the queries ask, in a scattered order, and
// the number n of the profile each is (CodigoPerfil(n)).
constexpr int kConsultas = 997;
int numeroConsulta(int k) { return (k * 7919) % kPerfiles; }
std::vector<QString> codigosConsulta()
{
    std::vector<QString> c;
    for (int k = 0; k < kConsultas; ++k)
        c.push_back(catalogotest::CodigoPerfil(numeroConsulta(k)));
    return c;
}

// The codes the queries ask that the model knows: a model unloaded by an
// earlier benchmark would answer every query at once, and time nothing.
void conocidos(benchmark::State& state, const std::vector<QString>& c)
{
    int n = 0;
    for (const QString& codigo : c)
        n += talvex::Global::Perfil_Existe(codigo);
    state.counters["conocidos"] = n;
}

// The query timed over the codes in turn, each answer the timed call gave
// checked against what the generator made for its code (bien(k, answer)):
// "respuestas" is the share of the timed answers that were right, 1 when
// all were. What the generator makes: profile n is named "Perfil n" and
// has use 1 + u for u < 8, with sub-use "S<u>" from u = 4, turning
// dpgNinguno and cut 1 + u; so use 7 (dpuPriHoja) with "S6", use 3
// (dpuPriGuia), turning dpgNinguno, cut 7.
template <class Q, class B> void consulta(benchmark::State& state, Q pregunta, B bien)
{
    fixture();
    const auto c = codigosConsulta();
    size_t i = 0;
    qint64 correctas = 0;
    for (auto _ : state) {
        const size_t k = i++ % c.size();
        correctas += bien(int(k), pregunta(c[k]));
    }
    state.counters["respuestas"] = double(correctas) / double(state.iterations());
    conocidos(state, c);
}

void BM_PerfilNombre(benchmark::State& state)
{
    std::vector<QString> nombres;
    for (int k = 0; k < kConsultas; ++k)
        nombres.push_back(QStringLiteral("Perfil %1").arg(numeroConsulta(k)));
    consulta(
        state, [](const QString& p) { return talvex::Global::Perfil_Nombre(p); },
        [&nombres](int k, const QString& nombre) { return nombre == nombres[size_t(k)]; });
}
BENCHMARK(BM_PerfilNombre);
TALVEX_GOAL_US("BM_PerfilNombre", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilNombre", "respuestas", 1, "share of the names answered that are those generated, all");
TALVEX_WORK_IS("BM_PerfilNombre", "conocidos", kConsultas, "codes asked that the model knows, all of them");

void BM_PerfilExiste(benchmark::State& state)
{
    consulta(
        state, [](const QString& p) { return talvex::Global::Perfil_Existe(p); },
        [](int, bool existe) { return existe; });
}
BENCHMARK(BM_PerfilExiste);
TALVEX_GOAL_US("BM_PerfilExiste", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilExiste", "respuestas", 1, "share of the codes asked found, all (every one generated)");
TALVEX_WORK_IS("BM_PerfilExiste", "conocidos", kConsultas, "codes asked that the model knows, all of them");

void BM_PerfilTieneUtilizacion(benchmark::State& state)
{
    consulta(
        state,
        [](const QString& p) { return talvex::Global::Perfil_TieneUtilizacion(p, dpuPriHoja, QStringLiteral("S6")); },
        [](int, bool tiene) { return tiene; });
}
BENCHMARK(BM_PerfilTieneUtilizacion);
TALVEX_GOAL_US("BM_PerfilTieneUtilizacion", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilTieneUtilizacion", "conocidos", kConsultas, "codes asked that the model knows, all of them");
TALVEX_WORK_IS("BM_PerfilTieneUtilizacion", "respuestas", 1, "share of the profiles answered with the use, all");

void BM_PerfilTieneUtilizacionAlguna(benchmark::State& state)
{
    consulta(
        state, [](const QString& p) { return talvex::Global::Perfil_TieneUtilizacionAlguna(p, dpuPriGuia); },
        [](int, bool tiene) { return tiene; });
}
BENCHMARK(BM_PerfilTieneUtilizacionAlguna);
TALVEX_GOAL_US("BM_PerfilTieneUtilizacionAlguna", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilTieneUtilizacionAlguna", "conocidos", kConsultas, "codes asked that the model knows, all of them");
TALVEX_WORK_IS("BM_PerfilTieneUtilizacionAlguna", "respuestas", 1, "share of the profiles answered with the use, all");

void BM_PerfilUtilizacionGiro(benchmark::State& state)
{
    consulta(
        state,
        [](const QString& p) { return talvex::Global::Perfil_UtilizacionGiro(p, dpuPriHoja, QStringLiteral("S6")); },
        [](int, TDatosPerfil_Giro giro) { return giro == dpgNinguno; });
}
BENCHMARK(BM_PerfilUtilizacionGiro);
TALVEX_GOAL_US("BM_PerfilUtilizacionGiro", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilUtilizacionGiro", "conocidos", kConsultas, "codes asked that the model knows, all of them");
TALVEX_WORK_IS("BM_PerfilUtilizacionGiro", "respuestas", 1, "share of the turnings answered that are the one generated, all");

// The profile open in the editor answers from its views.
void BM_PerfilNombreAbierto(benchmark::State& state)
{
    fixture();
    DP::LoadPerfil(catalogotest::CodigoPerfil(17));
    const QString c = catalogotest::CodigoPerfil(17);
    qint64 correctas = 0;
    for (auto _ : state)
        correctas += talvex::Global::Perfil_UtilizacionCortes(c, dpuPriHoja, QStringLiteral("S6"))
                     == TDatosPerfil_Utilizacion_Cortes(7);
    state.counters["conocidos"] = talvex::Global::Perfil_Existe(c);
    state.counters["respuestas"] = double(correctas) / double(state.iterations());
    DP::ClosePerfil();
}
BENCHMARK(BM_PerfilNombreAbierto);
TALVEX_GOAL_US("BM_PerfilNombreAbierto", "<", 2, "Global.Perfil_* query");
TALVEX_WORK_IS("BM_PerfilNombreAbierto", "conocidos", 1, "the open profile known to the model");
TALVEX_WORK_IS("BM_PerfilNombreAbierto", "respuestas", 1, "share of the cuts answered from its views that are the one generated, all");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    talvex::bench::initialize(&argc, argv);
    const int missed = talvex::bench::run();
    return missed;
}
