// The content editors: each opened on a demo structure (built, shown and
// closed through a runner that cancels at once) and "Todos" of the fill
// editor over 50 glass fills with their beads. Goals: an editor open under
// 50 ms; "Todos" over 50 fills, beads included, under 5 ms.
#include "BenchGoals.h"
#include "DemoTestSupport.h"
#include "catalogue/perfiles/Datos_Perfil.h"
#include "catalogue/junquillos/Datos_TablasJunquillos.h"
#include "controls/runtime/FormRuntime.h"
#include "demo/Demo_Codigos.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"
#include "structure_editor/dialogs/DiarioPresupuestos_Edit_LineaEstructura_Cargar.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj.h"
#include "structure_editor/contents/DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

using namespace talvex;
using namespace talvex::Datos;

namespace {

// Shows the form, lets it paint, and cancels it; keeps what the last form
// showed: its name and the code in its code field.
class Cancela : public ModalRunner {
public:
    int Run(TForm& form) override
    {
        form.show();
        QApplication::processEvents();
        Forma = form.objectName();
        const QLineEdit* codigo = form.findChild<QLineEdit*>(QStringLiteral("EdCodigo"));
        Codigo = codigo && codigo->isVisible() ? codigo->text().trimmed() : QStringLiteral("(sin código)");
        form.hide();
        return mrCancel;
    }
    QString Forma, Codigo;
};

// The demo folder and its catalogue models, once for the program.
struct Carpeta {
    demotest::CarpetaDemo C;
    Carpeta()
    {
        C.D->AbreTodas();
        Datos_Perfil::Inicia();
        DatosTablasJunquillos->Load();
        FormRuntime::SetModalRunner(cancela);
    }
    std::shared_ptr<Cancela> cancela = std::make_shared<Cancela>();
    void carga(const char* codigo, TEstructura& e)
    {
        TData& d = *C.D;
        for (d.Estructu.First(); !d.Estructu.Eof(); d.Estructu.Next())
            if (d.Estructu.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed() == QLatin1String(codigo))
                e.LoadFromField(d.Estructu.FieldByName(QStringLiteral("ESTRUCTURA")), false, true);
        e.CalcularDibujo();
    }
};

Carpeta& carpeta()
{
    static Carpeta c;
    return c;
}

int primero(const TEstructura& e, TDatosEstructura_ElementoTipo tipo)
{
    for (int i = 0; i < e.Elementos().Count(); ++i)
        if (const TEstructuraElemento* el = e.Elementos().EnUso(i); el && el->Tipo == tipo)
            return i;
    return -1;
}

void BM_AbrirEditor(benchmark::State& state)
{
    Carpeta& c = carpeta();
    TEstructura e;
    const int cual = int(state.range(0));
    c.carga(cual == 1 ? "V2H-CAJON" : "V2H-PR60", e);
    const char* const nombres[] = {"vidrio/panel", "cajón", "accesorio", "cargar"};
    state.SetLabel(nombres[cual]);
    const int vidrio = primero(e, deetVidrio), cajon = primero(e, deetModulosCajon), hoja = primero(e, deetHojaAbisagrada);
    // The editor asked for, showing the code the structure holds for the
    // element (the fill's, the box's); a new accessory and the loading
    // dialog start with an empty code. Each pass starts with nothing shown:
    // the fewest of the passes.
    const char* const formas[] = {"ContenidoPan", "ContenidoCaj", "ContenidoAcc", "Cargar"};
    const QString forma = QStringLiteral("DiarioPresupuestos_Edit_LineaEstructura_%1_Form").arg(QLatin1String(formas[cual]));
    QString codigo;
    if (cual == 0)
        if (const TEstructuraPanel* p = e.Paneles().Items(e.Paneles().IndexOf(vidrio)))
            codigo = p->Codigo.trimmed();
    if (cual == 1)
        if (const TEstructuraCajon* q = e.Cajones().Items(e.Cajones().IndexOf(cajon)))
            codigo = q->Codigo.trimmed();
    talvex::bench::EachPass formaCada, codigoCada;
    for (auto _ : state) {
        c.cancela->Forma.clear();
        c.cancela->Codigo = QStringLiteral("(nada mostrado)");
        switch (cual) {
        case 0:
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan::Abrir(General::rem_Edit, &e, vidrio);
            break;
        case 1:
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoCaj::Abrir(General::rem_Edit, &e, cajon);
            break;
        case 2:
            DiarioPresupuestos_Edit_LineaEstructura_ContenidoAcc::Abrir(General::rem_Add, &e, hoja, 0, 1, 0);
            break;
        default:
            DiarioPresupuestos_Edit_LineaEstructura_Cargar::Abrir(&e);
            break;
        }
        formaCada.did(c.cancela->Forma == forma);
        codigoCada.did(c.cancela->Codigo == codigo && (cual >= 2 || !codigo.isEmpty()));
    }
    formaCada.set(state, "forma");
    codigoCada.set(state, "codigo");
}
BENCHMARK(BM_AbrirEditor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_AbrirEditor", "<", 50, "an editor opened");
TALVEX_WORK_IS("BM_AbrirEditor", "forma", 1, "the editor asked for shown, every pass");
TALVEX_WORK_IS("BM_AbrirEditor", "codigo", 1, "the code it showed, the element's in the structure");

// 5000 × 2500 in PR60: a frame, ten columns of five beaded glass lights,
// all of glass Vidrio.
void cincuentaVidrios(TEstructura& e, const QString& Vidrio = Demo::kVidrioCamara)
{
    TEstructuraModulo m;
    m.Ancho = 5000;
    m.Alto = 2500;
    e.SetSerie(Demo::kSeriePracticable);
    e.SetModulos(1, {}, false, false, false, false, false, {m});
    auto hijo = [&](int P, int Z) { return e.Elementos().Items(P)->Childs[size_t(Z)]; };
    auto pon = [&](int P, int Z, TDatosEstructura_ElementoForma f, TDatosEstructura_ElementoTipo t, int zonas,
                   bool hor) {
        e.ElementoAdd(hijo(P, Z), f, t, {}, zonas, hor);
        return hijo(P, Z);
    };
    const int marco = pon(e.ElementoPrimero(), 0, deef_Recuadro, deetCerco, 1, true);
    for (int s = 1; s <= 4; ++s)
        e.Perfiles1().Modifica(e.Perfiles1().IndexOf(marco, 0, s), Demo::kMarcoPR, dpuPriCerco, QString(), dpc45,
                               dpc45, false, false, dptaNormal, false, true);
    const int columnas = pon(marco, 0, deef_DivisorV, deetDivisor, 10, true);
    for (int c = 0; c < 10; ++c) {
        const int filas = pon(columnas, c, deef_DivisorH, deetDivisor, 5, false);
        for (int f = 0; f < 5; ++f) {
            const int j = pon(filas, f, deef_Recuadro, deetJunquillo, 1, true);
            pon(j, 0, deef_Relleno, deetVidrio, 0, false);
        }
    }
    e.CalcularDibujo();
    e.SetVidrio(Vidrio);
    e.ActualizaJunquillos();
}

// The calculated beads of a structure: the code on each side that holds one.
std::map<std::tuple<int, int, int>, QString> junquillos(const TEstructura& e)
{
    std::map<std::tuple<int, int, int>, QString> r;
    for (const TEstructuraPerfil1& q : e.Perfiles1().Lista())
        if (e.Perfiles1().EsJunquilloCalculado(q.E, q.Z, q.S))
            r[{q.E, q.Z, q.S}] = q.Codigo.trimmed();
    return r;
}

// Of the beads a pass left, those on a side and with a code a structure of
// that glass calculated whole gives.
int junquillosComo(const TEstructura& e, const std::map<std::tuple<int, int, int>, QString>& aparte)
{
    int n = 0;
    for (const auto& [lado, codigo] : junquillos(e))
        if (const auto i = aparte.find(lado); i != aparte.end() && i->second == codigo)
            ++n;
    return n;
}

void BM_TodosCincuentaRellenos(benchmark::State& state)
{
    carpeta();
    namespace Pan = DiarioPresupuestos_Edit_LineaEstructura_ContenidoPan;
    TEstructura e;
    cincuentaVidrios(e);
    const int v = primero(e, deetVidrio);
    int vidrios = 0;
    for (int i = 0; i < e.Elementos().Count(); ++i)
        vidrios += e.Elementos().EnUso(i) && e.Elementos().Items(i)->Tipo == deetVidrio ? 1 : 0;
    state.counters["rellenos"] = vidrios;
    // The beads each glass gives, from structures of it calculated whole,
    // apart from the passes.
    std::map<QString, std::map<std::tuple<int, int, int>, QString>> aparte;
    for (const QString& vidrio : {Demo::kVidrioMate, Demo::kVidrioCamara}) {
        TEstructura otra;
        cincuentaVidrios(otra, vidrio);
        aparte[vidrio] = junquillos(otra);
    }
    state.counters["junquillos_aparte"] =
        double(std::min(aparte[Demo::kVidrioMate].size(), aparte[Demo::kVidrioCamara].size()));
    Pan::TParametros p = Pan::ParametrosDe(e, v);
    p.Cuales = 2;
    bool mate = false;
    // The fills each pass gave its code (another than the pass before's),
    // and the beads it calculated again for them: the fewest of the passes.
    talvex::bench::EachPass tomadosCada, junquillosCada, junquillosComoCada;
    for (auto _ : state) {
        const Pan::TParametros old = Pan::ParametrosDe(e, v);
        p.Codigo = (mate = !mate) ? Demo::kVidrioMate : Demo::kVidrioCamara;
        Pan::Aplica(e, v, old, p);
        state.PauseTiming();
        int n = 0;
        for (const TEstructuraPanel& q : e.Paneles().Lista())
            n += e.Elementos().EnUso(q.E) && q.Codigo.trimmed() == QString(p.Codigo).trimmed();
        tomadosCada.did(n);
        junquillosCada.did(double(junquillos(e).size()));
        junquillosComoCada.did(junquillosComo(e, aparte[p.Codigo]));
        state.ResumeTiming();
    }
    tomadosCada.set(state, "tomados_cada_pasada");
    junquillosCada.set(state, "junquillos");
    junquillosComoCada.set(state, "junquillos_como_aparte");
    // "Todos": every fill holds the code the last run applied.
    int tomados = 0;
    for (const TEstructuraPanel& q : e.Paneles().Lista())
        tomados += e.Elementos().EnUso(q.E) && q.Codigo.trimmed() == QString(p.Codigo).trimmed();
    state.counters["tomados"] = tomados;
}
BENCHMARK(BM_TodosCincuentaRellenos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
TALVEX_GOAL_MS("BM_TodosCincuentaRellenos", "<", 5, "Todos over 50 fills");
// cincuentaVidrios: ten columns of five glass lights, each in a bead.
TALVEX_WORK_IS("BM_TodosCincuentaRellenos", "rellenos", 10 * 5, "glass fills of the structure");
// Beads come from the profile a light's side is against: only the frame has
// one (the divisors none), so the sides of the outer lights, 10 at the top,
// 10 at the bottom and 5 on each side.
TALVEX_WORK_IS("BM_TodosCincuentaRellenos", "junquillos", 2 * 10 + 2 * 5,
               "beads each pass calculated, on the lights' sides against the frame (the fewest)");
TALVEX_WORK_EXPECTED("BM_TodosCincuentaRellenos", "junquillos_como_aparte", "==", "junquillos_aparte",
                     "beads each pass left on the sides and with the codes a structure of its glass calculated whole "
                     "gives, all of them (the fewest)");
TALVEX_WORK_IS("BM_TodosCincuentaRellenos", "tomados", 10 * 5, "fills holding the code the last run applied");
TALVEX_WORK_IS("BM_TodosCincuentaRellenos", "tomados_cada_pasada", 10 * 5, "fills given each pass's code, the fewest");

} // namespace

TALVEX_BENCHMARK_QT_MAIN()
