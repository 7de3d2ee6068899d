// Numbers typed into a data-aware edit bound to a number column: a decimal
// where the column keeps none, a text that is no number and a number outside
// the range the box takes (the form's, else the column's) are refused beside
// the box naming it by its label and the range, the column left as it was;
// before, "2,6" was stored as 3 in silence, and a number too wide was refused
// in a message naming the column, with the column's range where the form's
// was narrower.
#include "ControlsTestSupport.h"

#include "controls/inputs/MyDbEdit.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Labels.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

struct Tabla {
    Tabla()
    {
        cds.FieldDefs().Add("UNIDADES", db::ftFloat);
        cds.FieldDefs().Add("COSTE", db::ftFloat);
        cds.FieldDefs().Add("NOTA", db::ftString, 4);
        cds.CreateDataSet();
        cds.FieldByName("UNIDADES")->SetNumericFormat(5, 0);
        cds.FieldByName("COSTE")->SetNumericFormat(7, 3);
        cds.Append();
        cds.FieldByName("UNIDADES")->SetAsFloat(7);
        cds.FieldByName("COSTE")->SetAsFloat(5);
        cds.Post();
        cds.Edit();
    }
    db::TClientDataSet cds{"Tabla"};
    db::TDataSource source{&cds};
};

// A form with a labelled box per column and one more box to move to.
class Forma : public TForm {
public:
    explicit Forma(Tabla& t)
    {
        auto* g = new QGridLayout(this);
        int fila = 0;
        for (const auto& [campo, etiqueta] : {std::pair{"UNIDADES", "Uds. pack"}, {"COSTE", "Coste"}, {"NOTA", "Nota"}}) {
            auto* e = new TMyDbEdit(this);
            e->setObjectName(QLatin1String(campo));
            e->SetDataSource(&t.source);
            e->SetDataField(QLatin1String(campo));
            auto* l = new QLabel(QString::fromUtf8(etiqueta), this);
            l->setBuddy(e);
            g->addWidget(l, fila, 0);
            g->addWidget(e, fila++, 1);
        }
        Otro = new QLineEdit(this);
        g->addWidget(Otro, fila, 1);
    }
    TMyDbEdit* Edit(const char* n) { return findChild<TMyDbEdit*>(QLatin1String(n)); }
    QLineEdit* Otro;
};

} // namespace

TEST(MyDbEditNumeros, ADecimalOrANumberOutsideTheBoxsRangeIsRefusedNamingTheBox)
{
    struct Caso {
        const char* Campo;
        const char* Tecleado;
        bool Rango;   // the form gave the cost box 0 … 999,999
        const char* Motivo;   // empty: taken
        double Guardado;
    } casos[] = {
        {"UNIDADES", "2,6", false, "«Uds. pack»: escriba un número entero entre -9.999 y 99.999 («2,6» no lo es).", 7},
        {"UNIDADES", "0,5", false, "«Uds. pack»: escriba un número entero entre -9.999 y 99.999 («0,5» no lo es).", 7},
        {"UNIDADES", "1.200", false, "", 1200},
        {"UNIDADES", "100000", false, "«Uds. pack» tiene que estar entre -9.999 y 99.999.", 7},
        {"COSTE", "1,2346", false, "", 1.235},
        {"COSTE", "12345678", false, "«Coste» tiene que estar entre -99,999 y 999,999.", 5},
        {"COSTE", "-99,999", false, "", -99.999},
        {"COSTE", "1000", true, "«Coste» tiene que estar entre 0 y 999,999.", 5},
        {"COSTE", "-1", true, "«Coste» tiene que estar entre 0 y 999,999.", 5},
        {"COSTE", "x", true, "«Coste»: escriba un número entre 0 y 999,999 («x» no lo es).", 5},
        {"COSTE", "999,999", true, "", 999.999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Campo) + " " + c.Tecleado);
        Tabla t;
        Forma f(t);
        if (c.Rango)
            General::Control_SetRange(f.Edit("COSTE"), 0, 999.999, 3);
        f.show();
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        TMyDbEdit* e = f.Edit(c.Campo);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(c.Tecleado));
        const QString dicho = test::SaidWhy(&f, [&] { General::Control_TakeFocus(f.Otro); });
        EXPECT_EQ(dicho, QString::fromUtf8(c.Motivo));
        EXPECT_EQ(e->hasFocus(), *c.Motivo != '\0');
        EXPECT_DOUBLE_EQ(t.cds.FieldByName(QLatin1String(c.Campo))->AsFloat(), c.Guardado);
    }
}

// While a form runs, what a column refuses names the box bound to it by its
// label, not the column; the column's own name comes back when it ends.
TEST(MyDbEditNumeros, WhatAColumnRefusesNamesTheBoxWhileTheFormRuns)
{
    Tabla t;
    test::DialogScope dialogos;
    dialogos.Then([&](TForm& forma) {
        auto& f = static_cast<Forma&>(forma);
        TMyDbEdit* e = f.Edit("NOTA");
        e->setFocus();
        // The box takes the column's four characters: the fifth is put in by code.
        e->setMaxLength(10);
        e->setText(QStringLiteral("ABCDE"));
        emit e->textEdited(e->text());
        EXPECT_FALSE(General::Control_TakeFocus(f.Otro));
        EXPECT_TRUE(e->hasFocus());
        f.SetModalResult(mrCancel);
    });
    {
        Forma f(t);
        f.ShowModal();
    }
    ASSERT_EQ(dialogos.Reporter->messages.size(), 1);
    const QString m = dialogos.Reporter->messages[0];
    EXPECT_TRUE(m.contains(QStringLiteral("\"Nota\""))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("NOTA"))) << m.toStdString();
    EXPECT_EQ(t.cds.FieldByName("NOTA")->DisplayLabel(), QStringLiteral("NOTA"));
}
