// Shared scaffolding of the structure line editor's benchmarks: the demo
// folder with the superuser's session, and the editor opened to edit one of
// the demo's catalogue structures.
#pragma once

#include "CarpetaDemoBench.h"
#include "controls/runtime/FormRuntime.h"
#include "demo/Demo_Estructuras.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/Field.h"
#include "structure_editor/line_editor/DiarioPresupuestos_Edit_LineaEstructura.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace talvex::bench {

using FormaLineaEstructura = TDiarioPresupuestos_Edit_LineaEstructura_Form;
using FormaLineaEstructuraPtr = std::unique_ptr<FormaLineaEstructura, FormRuntime::FormDeleter>;

// One demo folder for the run, every table open, the catalogue models
// loaded and the superuser logged in.
struct CarpetaLineaEstructura : CarpetaDemo {
    CarpetaLineaEstructura() : D(*CarpetaDemo::D) { IniciaSesionSuper(); }
    TData& D;
};

inline CarpetaLineaEstructura& CarpetaLinea()
{
    static CarpetaLineaEstructura c;
    return c;
}

// The editor open to edit the catalogue structure of demo number N, shown at
// 1366 × 740 on its first page; nullptr, with the benchmark skipped, when the
// code is not in the catalogue.
inline FormaLineaEstructuraPtr AbreLineaEstructura(int N, benchmark::State& state)
{
    const Demo::TEstructuraDemo& def = Demo::EstructurasDemo()[size_t(N)];
    state.SetLabel(def.Codigo.toStdString());
    CarpetaLineaEstructura& c = CarpetaLinea();
    if (!GeneralApollo::Apollo_Busca(&c.D.Estructu, QStringLiteral("COD"), def.Codigo.leftJustified(15))) {
        state.SkipWithError("no está en el catálogo");
        return nullptr;
    }
    auto f = Form_Create<FormaLineaEstructura>();
    f->FDiarioLOE = Datos::ddloe_Estructuras;
    f->FEditMode = General::rem_Edit;
    f->FTipoLinea = Datos::dtlNormal;
    f->resize(1366, 740);
    f->show();
    f->Form_OnShow();
    return f;
}

// Closes the editor without keeping its changes.
inline void CierraLineaEstructura(FormaLineaEstructuraPtr& f)
{
    f->FTabla->Cancel();
    f.reset();
}

// Every stored field of the catalogue record of demo number N as it stands,
// and written back: what a benchmark that saves the record leaves to the next
// pass is the record it found. Calculated and read-only fields follow the
// stored ones and are not written.
class RegistroEstructura {
public:
    explicit RegistroEstructura(int N) : FCodigo(Demo::EstructurasDemo()[size_t(N)].Codigo.leftJustified(15))
    {
        GeneralApollo::TApolloTable2& t = CarpetaLinea().D.Estructu;
        if (!GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), FCodigo))
            return;
        for (int i = 0; i < t.FieldCount(); ++i)
            FValores.append(t.Fields(i)->AsVariant());
    }
    void Restaura() const
    {
        GeneralApollo::TApolloTable2& t = CarpetaLinea().D.Estructu;
        if (FValores.isEmpty() || !GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), FCodigo))
            return;
        t.Edit();
        for (int i = 0; i < t.FieldCount() && i < FValores.size(); ++i)
            if (db::TField* f = t.Fields(i); !f->Calculated() && !f->ReadOnly())
                f->SetAsVariant(FValores[i]);
        t.Post();
    }

private:
    QString FCodigo;
    QVariantList FValores;
};

} // namespace talvex::bench
