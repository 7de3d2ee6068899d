// A listing's form gone, its data and pages go back to the system with it:
// memory freed among blocks that live on would otherwise stay resident
// under the next listing of the sitting (a listing of 100,000 documents
// takes some hundred MB).
#include "ControlsTestSupport.h"

#include "controls/runtime/FormRuntime.h"
#include "listings/frame/Listado_Form.h"
#include "platform/db/ClientDataSet.h"
#include "platform/base/Memory.h"
#include "platform/db/Field.h"

#include "TestMemoria.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace talvex;
using talvex::Listados::TListado_Form;

// A listing whose data are rows of texts, as a journal's listing gathers
// them before its report runs.
class ListadoDeFilas : public TListado_Form {
public:
    explicit ListadoDeFilas(QWidget* parent = nullptr) : TListado_Form(parent)
    {
        Filas.FieldDefs().Add(QStringLiteral("NUMERO"), db::ftString, 12);
        Filas.FieldDefs().Add(QStringLiteral("CLIENTE"), db::ftString, 50);
        Filas.FieldDefs().Add(QStringLiteral("NOTAS"), db::ftString, 100);
        Filas.CreateDataSet();
    }
    bool Listar() override { return false; }
    db::TClientDataSet Filas{QStringLiteral("Filas")};
};

TEST(ListadoMemoria, LaFormaQueSeVaDevuelveSuMemoria)
{
    // What earlier work of the process freed goes back first: pages freed
    // but still resident would take the rows unseen and hide their growth.
    talvex::returnFreeMemory();
    const double antes = talvex_test::ResidenteMb();
    ASSERT_GT(antes, 0);
    // Blocks allocated after the rows and kept: the rows' memory lies below
    // them in the heap, which cannot shrink from its top.
    std::vector<std::unique_ptr<char[]>> despues;
    double crecido = 0;
    {
        FormPtr<ListadoDeFilas> f = Form_Create<ListadoDeFilas>();
        for (int i = 0; i < 200000; ++i) {
            f->Filas.Append();
            f->Filas.FieldByName(QStringLiteral("NUMERO"))->SetAsString(QStringLiteral("2026/%1").arg(i, 5, 10, QLatin1Char('0')));
            f->Filas.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(QStringLiteral("Cliente número %1, S.L.").arg(i));
            f->Filas.FieldByName(QStringLiteral("NOTAS"))->SetAsString(QStringLiteral("Obra %1: ventanas de la fachada").arg(i));
            f->Filas.Post();
        }
        for (int i = 0; i < 64; ++i)
            despues.push_back(std::make_unique<char[]>(256));
        crecido = talvex_test::ResidenteMb() - antes;
    }
    ASSERT_GT(crecido, 40) << "the rows took less than the case needs";
    EXPECT_LT(talvex_test::ResidenteMb() - antes, crecido / 4) << "grown by " << crecido << " MB while the form was there";
}

} // namespace
