/*
 * Exercises the editing calls of TEstructura: changing its size, moving a separator, inserting and
 * removing elements, and emptying their contents, ending with a long random sequence of edits. A
 * test builds a small tree, mostly with the support helpers, makes an edit, and reads elements,
 * dimensions, profiles and panels back through the structure. The resize, separator and insertion
 * calls return a result that says done, unchanged or refused, while impossible insertions throw
 * EAbort and removal returns no result to check. Refusals are judged by comparing a text of the
 * structure's state taken before the edit with one taken after it. That text includes drawing
 * coordinates and the calculation flag, so any layout or simulated calculation has to come before
 * the first one is taken.
 */
#include "structure/Estructura.h"

#include "EstructuraTestSupport.h"
#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>

using namespace talvex;
using namespace talvex::Datos;
using talvex::test::modulo;
using talvex::test::ponDivisor;
using talvex::test::ponElemento;

namespace {

// Everything an edit may touch, as one text: a refused edit must leave it identical.
QString huella(const TEstructura& est)
{
    QString s;
    // Seventeen significant digits are enough to tell any two different doubles apart, so a drift
    // in the last bit still changes the text. The trailing space keeps neighbours from merging:
    // without it 1 then 23 would read the same as 12 then 3.
    auto n = [&](double v) { s += QString::number(v, 'g', 17) + ' '; };
    n(est.Ancho());
    n(est.Alto());
    n(est.SepVano());
    n(est.CalcOk());
    n(est.Calculados().PresupCosteVid);
    for (int m = 0; m < est.ModulosCount(); ++m) {
        const TEstructuraModulo* mod = est.Modulos(m);
        s += "M:";
        for (double v : {mod->Ancho, mod->Alto, mod->Suelo, mod->DibX1, mod->DibX2})
            n(v);
    }
    for (int e = 0; e < est.Elementos().Count(); ++e) {
        // The loop runs over slots and does not ask EnUso, so the data held in a free slot counts
        // as well. A refused edit must therefore put back the slots it borrowed, not just the
        // visible tree.
        const TEstructuraElemento* el = est.Elementos().Items(e);
        s += "\nE:";
        // Integers and enum values are widened to double so that one loop can print them with the
        // coordinates; values of this size convert exactly.
        for (double v : {double(el->E), double(el->Forma), double(el->Tipo), double(el->ParentE),
                         double(el->ParentZ), el->DibX1, el->DibY1, el->DibX2, el->DibY2})
            n(v);
        for (int h : el->Childs)
            n(h);
        for (double v : el->DibSeps)
            n(v);
    }
    for (const TEstructuraCota& c : est.Cotas().Lista()) {
        s += "\nC:";
        for (double v : {double(c.E), double(c.Z), double(c.EsRelativa), c.ValorAbs, double(c.ValorRel1),
                         double(c.ValorRel2)})
            n(v);
    }
    for (const TEstructuraPerfil1& p : est.Perfiles1().Lista())
        s += QString("\nP:%1/%2/%3 %4 %5").arg(p.E).arg(p.Z).arg(p.S).arg(p.Codigo).arg(p.CalcMedMedida);
    for (const TEstructuraPanel& p : est.Paneles().Lista())
        s += QString("\nV:%1 %2").arg(p.E).arg(p.Codigo);
    // The cut list enters by its number of lines, which is enough to tell the one line added by
    // simulaCalculo from a list that was cleared.
    s += QString("\nD:%1").arg(est.DesPerfiles().Count());
    return s;
}

// A calculated look: the flag and one cut-list line, so a refusal can show it kept them.
void simulaCalculo(TEstructura& est)
{
    // No real calculation runs. The flag and the line are set by hand so that a test can see
    // whether an edit dropped them, as a completed one must, or kept them.
    est.CalculadosEscribe().CalcOk = true;
    est.DesPerfiles().Add("P", dpc45, dpc45, dptaNormal, 1000, false, 2, "", "", "", "", 0, 0, 0, false);
}

// Childs is indexed without a bounds check, so E must be an element that has a zone Z. The answer
// holds for the tree as it stands now; tests call this again after an edit instead of keeping an
// old slot number.
int hijo(const TEstructura& est, int E, int Z = 0) { return est.Elementos().Items(E)->Childs[size_t(Z)]; }

} // namespace

// ---- Size ----

TEST(EstructuraEdicion, MismoTamanoNoHaceNada)
{
    // The request matches a default structure, 1000 by 1000 with gap 0, so it must be answered as
    // unchanged and must not throw the calculation away.
    TEstructura est;
    simulaCalculo(est);
    EXPECT_EQ(est.SetAnchoAltoSep(1000, 1000, 0).Estado, eeeSinCambios);
    EXPECT_TRUE(est.CalcOk());
    EXPECT_EQ(est.DesPerfiles().Count(), 1);
}

// The size stays at 1000 by 1000 and the gap alone goes from 0 to 5. That is still a full edit: it
// drops the calculation flag and empties the cut list, since both belong to the old gap.
TEST(EstructuraEdicion, SoloSepVanoEsUnaTransaccion)
{
    TEstructura est;
    simulaCalculo(est);
    EXPECT_EQ(est.SetAnchoAltoSep(1000, 1000, 5).Estado, eeeHecha);
    EXPECT_EQ(est.SepVano(), 5);
    EXPECT_FALSE(est.CalcOk());
    EXPECT_EQ(est.DesPerfiles().Count(), 0);
}

// The width goes from 1000 to 2000, a factor of 2, so modules of 600 and 400 become 1200 and 800.
// An absolute separator at 300 moves to 600, while a relative one keeps its fraction 2/3, because
// a fraction follows the width by itself.
TEST(EstructuraEdicion, DoblarAnchoRedistribuyeCotas)
{
    TEstructura est;
    est.SetModulos(2, {false}, false, false, true, false, true, {modulo(600, 1000), modulo(400, 1000)});
    const int abs = ponDivisor(est, 0, 0, 2, true);
    est.Cotas().Add(abs, 0, false, 300, 0, 0, "a");
    // Three zones have two separators, numbered 0 and 1. The one checked below is number 1, whose
    // even split is 2/3.
    const int rel = ponDivisor(est, 0, 1, 3, true);
    // A horizontal divisor inside: its y stays, for only the width changes.
    const int dentro = ponDivisor(est, abs, 1, 2, false);
    est.Cotas().Add(dentro, 0, false, 250, 0, 0, QString());
    est.CalcularDibujo();

    ASSERT_EQ(est.SetAnchoAltoSep(2000, 1000, 0).Estado, eeeHecha);
    EXPECT_EQ(est.Modulos(0)->Ancho, 1200);
    EXPECT_EQ(est.Modulos(1)->Ancho, 800);
    EXPECT_EQ(est.Ancho(), 2000);
    const TEstructuraCota* a = est.Cotas().Items(est.Cotas().IndexOf(abs, 0));
    EXPECT_FALSE(a->EsRelativa);
    EXPECT_DOUBLE_EQ(a->ValorAbs, 600);
    EXPECT_EQ(a->Descripcion, "a");
    const TEstructuraCota* r = est.Cotas().Items(est.Cotas().IndexOf(rel, 1));
    EXPECT_TRUE(r->EsRelativa);
    EXPECT_EQ(r->ValorRel1, 2);
    EXPECT_EQ(r->ValorRel2, 3);
    EXPECT_DOUBLE_EQ(est.Cotas().Items(est.Cotas().IndexOf(dentro, 0))->ValorAbs, 250);
    // The drawing is current although the test has not laid it out since the resize: the edit did
    // so itself. Module 0 starts at 0, so the drawn separator equals its dimension, 600.
    EXPECT_DOUBLE_EQ(est.Elementos().Items(abs)->DibSeps[0], 600);
}

// An edit stores the state it starts from, and LoadFromBackup returns to it. The first undo goes
// from width 2000 back to 1000. After the second resize the refused -5 stores the 2000-wide state,
// so the next undo stays at 2000 and does not go back to 1000.
TEST(EstructuraEdicion, CadaTransaccionDejaSuPuntoDeDeshacer)
{
    TEstructura est;
    est.SetModulos(2, {false}, false, false, true, false, true, {modulo(600, 1000), modulo(400, 1000)});
    est.CalcularDibujo();
    const QString antes = huella(est);
    ASSERT_EQ(est.SetAnchoAltoSep(2000, 1000, 0).Estado, eeeHecha);
    const QString despues = huella(est);
    // Guards the comparison that follows: if the resize had left the text unchanged, getting it
    // back would prove nothing about the undo.
    ASSERT_NE(despues, antes);
    // The editor's undo brings back the structure as it was before the edit.
    est.LoadFromBackup();
    EXPECT_EQ(huella(est), antes);
    // A refused edit also leaves its snapshot: the state it refused to change.
    ASSERT_EQ(est.SetAnchoAltoSep(2000, 1000, 0).Estado, eeeHecha);
    ASSERT_EQ(est.SetAnchoAltoSep(-5, 1000, 0).Estado, eeeRechazada);
    EXPECT_EQ(huella(est), despues);
    est.LoadFromBackup();
    EXPECT_EQ(huella(est), despues);
}

// The height goes from 1000 to 1500, a factor of 1.5. Module 0 stands on a floor of 200 and is 800
// high, and both parts scale, to 300 and 1200, so that floor plus height still equals the total
// height. The horizontal separator at 400 moves to 600.
TEST(EstructuraEdicion, AltoEscalaSueloYAlturaDeModulos)
{
    TEstructura est;
    est.SetModulos(2, {true}, false, false, true, false, true, {modulo(500, 800, 200), modulo(500, 1000)});
    const int d = ponDivisor(est, 0, 1, 2, false);
    est.Cotas().Add(d, 0, false, 400, 0, 0, QString());
    est.CalcularDibujo();
    ASSERT_EQ(est.SetAnchoAltoSep(1000, 1500, 0).Estado, eeeHecha);
    EXPECT_DOUBLE_EQ(est.Modulos(0)->Suelo, 300);
    EXPECT_DOUBLE_EQ(est.Modulos(0)->Alto, 1200);
    EXPECT_DOUBLE_EQ(est.Alto(), 1500);
    EXPECT_DOUBLE_EQ(est.Cotas().Items(est.Cotas().IndexOf(d, 0))->ValorAbs, 600);
}

// ---- Separators ----

TEST(EstructuraEdicion, SetCotaRedistribuyeAmbasZonas)
{
    // One divisor splits the width at 500 and a further divisor sits in the middle of either half,
    // at 250 and 750. Moving the outer separator must carry both inner ones along in proportion,
    // although the call names neither of them.
    TEstructura est;
    const int d = ponDivisor(est, 0, 0, 2, true); // separator at 500
    const int izq = ponDivisor(est, d, 0, 2, true);
    est.Cotas().Add(izq, 0, false, 250, 0, 0, QString());
    const int der = ponDivisor(est, d, 1, 2, true);
    est.Cotas().Add(der, 0, false, 750, 0, 0, QString());
    est.CalcularDibujo();
    simulaCalculo(est);

    ASSERT_EQ(est.SetCota(d, 0, false, 400, 0, 0, "x").Estado, eeeHecha);
    const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(d, 0));
    EXPECT_FALSE(c->EsRelativa);
    EXPECT_DOUBLE_EQ(c->ValorAbs, 400);
    EXPECT_EQ(c->Descripcion, "x");
    EXPECT_EQ(c->CalcMedValorAbs, -1);
    // Zone 0 went from 0..500 to 0..400, zone 1 from 500..1000 to 400..1000.
    EXPECT_DOUBLE_EQ(est.Cotas().Items(est.Cotas().IndexOf(izq, 0))->ValorAbs, 200);
    // The inner position keeps its share of the zone: 750 lay 250 into a zone of 500, which is
    // half, and half of the new zone of 600 is 300, so it lands at 400 + 300 = 700.
    EXPECT_DOUBLE_EQ(est.Cotas().Items(est.Cotas().IndexOf(der, 0))->ValorAbs, 700);
    EXPECT_FALSE(est.CalcOk());

    // With n zones the separators are numbered 0 to n - 2. This divisor has two zones, so 1 is
    // past the last one, and that is answered as no change, not as a refusal.
    EXPECT_EQ(est.SetCota(d, 1, true, 0, 1, 2, QString()).Estado, eeeSinCambios); // no such separator
    const QString antes = huella(est);
    EXPECT_EQ(est.SetCota(d, 0, true, 0, 3, 0, QString()).Estado, eeeRechazada); // 3/0
    EXPECT_EQ(huella(est), antes);
}

// Zone -1 names no separator: it must not reach the element's first one.
TEST(EstructuraEdicion, SetCotaDeZonaNegativaNoCambiaNada)
{
    TEstructura est;
    const int d = ponDivisor(est, 0, 0, 2, true);
    est.CalcularDibujo();
    simulaCalculo(est);
    const QString antes = huella(est);
    // The requested 1/4 differs from the stored 1/2, so a write that reached separator 0 by
    // mistake would show in the checks below.
    EXPECT_EQ(est.SetCota(d, -1, true, 0, 1, 4, QStringLiteral("x")).Estado, eeeSinCambios);
    EXPECT_EQ(huella(est), antes);
    EXPECT_EQ(est.Cotas().Items(est.Cotas().IndexOf(d, 0))->ValorRel1, 1);
    EXPECT_EQ(est.Cotas().Items(est.Cotas().IndexOf(d, 0))->ValorRel2, 2);
    EXPECT_TRUE(est.CalcOk());
}

// The dimension it already has: no transaction, the calculation and the undo point stay.
TEST(EstructuraEdicion, SetCotaIgualNoCambiaNada)
{
    TEstructura est;
    const int d = ponDivisor(est, 0, 0, 2, true); // 1/2, no description
    // Moves the separator off its even split first, so that the repeated call has an absolute
    // position and a description to match. 400.25 has an exact binary form, so comparing it for
    // equality is reliable.
    ASSERT_EQ(est.SetCota(d, 0, false, 400.25, 0, 0, "x").Estado, eeeHecha);
    est.CalcularDibujo();
    simulaCalculo(est);
    // The stored undo state is kept for comparison: an edit that changes nothing must not
    // overwrite it, or the user's next undo would return to the present state and the earlier one
    // would be lost.
    const QByteArray deshacer = est.Backup();
    const QString antes = huella(est);
    EXPECT_EQ(est.SetCota(d, 0, false, 400.25, 0, 0, "x").Estado, eeeSinCambios);
    EXPECT_EQ(huella(est), antes);
    EXPECT_EQ(est.Backup(), deshacer);
    EXPECT_TRUE(est.CalcOk());
    // Any one value different is a change.
    ASSERT_EQ(est.SetCota(d, 0, false, 400.25, 0, 0, "y").Estado, eeeHecha);
    // Going from "x" to "y" moves nothing, yet it counts as an edit and drops the calculation like
    // any other.
    EXPECT_FALSE(est.CalcOk());
}

// ---- Rollback: every transaction that fails leaves the structure as it was ----

TEST(EstructuraEdicion, TransaccionFallidaRestauraTodo)
{
    // A case is a label and an edit that gets the slots of the frame and of its divisor, which
    // differ from run to run of the setup and so are passed in. Some cases fail on geometry: at
    // width 150 the 30-wide sides leave 90, or 30 for a zone. Others fail on storage alone:
    // 100/300 is the same position as the present 1/3, but 300 does not fit in a byte.
    struct Caso {
        const char* que;
        std::function<TEstructuraEdicion(TEstructura&, int marco, int divisor)> edita;
    } casos[] = {
        {"too small for the frame", [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(150, 1000, 7); }},
        {"negative size", [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(-1000, 1000, 0); }},
        {"separator squeezes a zone",
         [](TEstructura& e, int, int d) { return e.SetCota(d, 0, false, 50, 0, 0, QString()); }},
        // Both separators of the same place: the middle zone is left with nothing.
        {"separator past the next one",
         [](TEstructura& e, int, int d) { return e.SetCota(d, 0, true, 0, 2, 3, QString()); }},
        {"sash into a tiny opening",
         [](TEstructura& e, int, int d) {
             // The opening is about 313 wide, so ten leaves would get some 31 each before their
             // own sides are taken off.
             return e.ElementoAdd(hijo(e, d, 1), deef_Recuadro, deetHojaAbisagrada, {}, 10, true);
         }},
        {"sash around the frame with too many leaves",
         [](TEstructura& e, int m, int) { return e.ElementoAdd(m, deef_Recuadro, deetHojaCorredera, {}, 30, true); }},
        {"no zone to hold the frame",
         [](TEstructura& e, int m, int) { return e.ElementoAdd(m, deef_Recuadro, deetHojaCorredera, {}, 0, true); }},
        // Values a stored structure cannot hold: saved, the line would never load again.
        {"gap not a number",
         [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(1000, 1000, std::nan("")); }},
        {"infinite gap",
         [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(1000, 1000, HUGE_VAL); }},
        {"negative gap", [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(1000, 1000, -5); }},
        {"wider than can be stored", [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(100000, 1000, 0); }},
        {"higher than can be stored", [](TEstructura& e, int, int) { return e.SetAnchoAltoSep(1000, 1e9, 0); }},
        {"fraction beyond its stored byte",
         [](TEstructura& e, int, int d) { return e.SetCota(d, 0, true, 0, 100, 300, QString()); }},
    };
    // Every case gets a new structure, so what one edit leaves behind cannot hide or cause a
    // failure in the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TEstructura est;
        est.SetModulos(1, {}, false, true, true, false, true, {modulo(1000, 1000)});
        const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
        const int d = ponDivisor(est, marco, 0, 3, true); // zones of about 313 inside 30-wide sides
        // Gives the frame a profile code that the text records, so a rollback that rebuilt the
        // frame with empty contents would be noticed.
        est.Perfiles1().SetEtoCodigo(marco, 0, 1, "CERCO");
        est.CalcularDibujo();
        simulaCalculo(est);
        // Taken after the layout and the simulated calculation, so the rollback has to bring back
        // the coordinates, the flag and the cut list too.
        const QString antes = huella(est);

        const TEstructuraEdicion r = c.edita(est, marco, d);
        EXPECT_EQ(r.Estado, eeeRechazada);
        EXPECT_TRUE(r.Rechazada());
        // An edit that cannot be carried out is refused without a message; text is returned when
        // the layout raises an error, as the next test shows.
        EXPECT_TRUE(r.Mensaje.isEmpty());
        EXPECT_EQ(huella(est), antes);
        EXPECT_TRUE(est.CalcOk()); // the calculation is current again
        // Goes beyond equal text: the restored tree must still be one that the layout can process.
        EXPECT_NO_THROW(est.CalcularDibujo());
    }
}

TEST(EstructuraEdicion, ErrorDeDibujoSeDevuelveConSuTexto)
{
    TEstructura est;
    est.SetModulos(1, {}, false, true, true, false, true, {modulo(1000, 1000)});
    // The piece makes the layout raise an error, so CalcularDibujo is not called in the setup
    // here; the failure has to arise inside the edit, which catches it, rolls back and hands over
    // its text.
    est.Elementos().Items(1)->Trozos.push_back({3, 2, 3, 0, 0}); // a cover-strip piece of no module
    const QString antes = huella(est);
    const TEstructuraEdicion r = est.SetAnchoAltoSep(2000, 1000, 0);
    EXPECT_EQ(r.Estado, eeeRechazada);
    EXPECT_EQ(r.Mensaje, "Error interno");
    EXPECT_EQ(huella(est), antes);
}

// ---- Inserting ----

TEST(EstructuraEdicion, InsertarEnHueco)
{
    // Builds a tree from the outside in: a frame in the module, a divisor of three zones in the
    // frame, and glass in the divisor's last zone. An insertion fills the new element's zones with
    // openings, and those are where the next step goes in.
    TEstructura est;
    const int hueco = hijo(est, 0);
    est.SetVidrio("V4"); // the structure's glass, for the fill below
    ASSERT_EQ(est.ElementoAdd(hueco, deef_Recuadro, deetCerco, {}, 1, false).Estado, eeeHecha);
    const int marco = hijo(est, 0);
    EXPECT_EQ(marco, hueco); // the opening's own slot
    const TEstructuraElemento* m = est.Elementos().Items(marco);
    EXPECT_EQ(m->Tipo, deetCerco);
    EXPECT_EQ(m->ParentE, 0);
    EXPECT_EQ(est.Elementos().Items(hijo(est, marco))->Forma, deef_Hueco);
    for (int s = 1; s <= 4; ++s)
        EXPECT_GE(est.Perfiles1().IndexOf(marco, 0, s), 0) << s;
    // Exactly one profile for each of the sides 1 to 4, and no dimension, because a single zone
    // has no separator to place.
    EXPECT_EQ(est.Perfiles1().Count(), 4);
    EXPECT_EQ(est.Cotas().Count(), 0);

    // Three zones side by side: three openings and the even split 1/3, 2/3.
    const int interior = hijo(est, marco);
    ASSERT_EQ(est.ElementoAdd(interior, deef_DivisorV, deetDivisor, {}, 3, true).Estado, eeeHecha);
    const int d = hijo(est, marco);
    ASSERT_EQ(est.Elementos().Items(d)->ZonasCount, 3);
    for (int z = 0; z < 3; ++z)
        EXPECT_EQ(est.Elementos().Items(hijo(est, d, z))->Tipo, deetHueco) << z;
    ASSERT_EQ(est.Cotas().Count(), 2);
    for (int z = 0; z < 2; ++z) {
        const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(d, z));
        EXPECT_TRUE(c->EsRelativa);
        EXPECT_EQ(c->ValorRel1, z + 1);
        EXPECT_EQ(c->ValorRel2, 3);
    }
    // A divisor has one profile per separator.
    EXPECT_GE(est.Perfiles1().IndexOf(d, 0, 5), 0);
    EXPECT_GE(est.Perfiles1().IndexOf(d, 1, 5), 0);
    EXPECT_EQ(est.Perfiles1().IndexOf(d, 2, 5), -1);

    // The opening's slot is looked up through its parent, both before the insertion and after it,
    // so the check does not depend on whether the fill took over the same slot.
    ASSERT_EQ(est.ElementoAdd(hijo(est, d, 2), deef_Relleno, deetVidrio, {}, 0, false).Estado, eeeHecha);
    const TEstructuraPanel* v = est.Paneles().Items(est.Paneles().IndexOf(hijo(est, d, 2)));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PanelTipo, deptVidrio);
    EXPECT_EQ(v->Codigo, "V4");
    // The panel comes out horizontal although the call's last argument was false, so for a fill
    // inserted this way that argument does not set the panel's direction.
    EXPECT_TRUE(v->Horizontal);
}

// When the target is not an opening, the new element goes around it. The sash takes the frame's
// place under element 0, the frame becomes its zone 0 with its contents intact, and zone 1 gets a
// copy of the whole subtree. The copy has the same element kinds but starts with default contents.
TEST(EstructuraEdicion, InsertarAlrededorCopiaElSubarbol)
{
    TEstructura est;
    est.SetVidrio("V4");
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    const int junq = ponElemento(est, marco, 0, deef_Recuadro, deetJunquillo, 1);
    const int vidrio = ponElemento(est, junq, 0, deef_Relleno, deetVidrio);
    // The chosen glass differs from the structure's V4 on purpose: afterwards the original must
    // still say ELEGIDO and the copy V4, which tells kept contents from default ones. The frame's
    // code CERCO serves the same end.
    est.Paneles().Add(vidrio, deptVidrio, "ELEGIDO", "", "", true, true, 0, 0, false);
    est.Perfiles1().Add(marco, 0, 1, "CERCO", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, true, false);
    est.CalcularDibujo();

    TEstructuraElementoInfo info;
    info.HojaCor_Apertura = dehc2Carriles2HojasEI;
    ASSERT_EQ(est.ElementoAdd(marco, deef_Recuadro, deetHojaCorredera, info, 2, true).Estado, eeeHecha);
    const int hoja = hijo(est, 0);
    const TEstructuraElemento* h = est.Elementos().Items(hoja);
    EXPECT_EQ(h->Tipo, deetHojaCorredera);
    EXPECT_EQ(h->Info, info);
    EXPECT_EQ(h->Childs[0], marco);
    // The tree is linked both ways, so the sash's child entry and the frame's parent fields have
    // to be updated together.
    EXPECT_EQ(est.Elementos().Items(marco)->ParentE, hoja);
    EXPECT_EQ(est.Elementos().Items(marco)->ParentZ, 0);
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(marco, 0, 1), "CERCO");

    // Zone 1: frame, bead and glass again, with default contents and the structure's glass.
    const int copia = h->Childs[1];
    ASSERT_NE(copia, marco);
    EXPECT_EQ(est.Elementos().Items(copia)->Tipo, deetCerco);
    EXPECT_EQ(est.Elementos().Items(copia)->ParentZ, 1);
    const int copiaJ = hijo(est, copia);
    EXPECT_EQ(est.Elementos().Items(copiaJ)->Tipo, deetJunquillo);
    const int copiaV = hijo(est, copiaJ);
    EXPECT_EQ(est.Elementos().Items(copiaV)->Tipo, deetVidrio);
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(copiaV))->Codigo, "V4");
    EXPECT_EQ(est.Paneles().Items(est.Paneles().IndexOf(vidrio))->Codigo, "ELEGIDO");
    EXPECT_EQ(est.Perfiles1().GetEtoCodigo(copia, 0, 1), "");
    EXPECT_GE(est.Perfiles1().IndexOf(copia, 0, 4), 0);
    // The sash's even split and its eight profile slots.
    EXPECT_EQ(est.Cotas().Items(est.Cotas().IndexOf(hoja, 0))->ValorRel2, 2);
    for (int z = 0; z < 2; ++z)
        for (int s = 1; s <= 4; ++s)
            EXPECT_GE(est.Perfiles1().IndexOf(hoja, z, s), 0);
}

// Wrapping a divisor in a two-leaf sash resets its uneven separators, 200 and 900, to 1/3 and 2/3,
// in the original as well as in the copy. Absolute positions made for a width of 1000 would not
// suit leaves of about half that; 900 would fall outside the first one. The description is text,
// not a position, and survives.
TEST(EstructuraEdicion, InsertarAlrededorIgualaLasCotas)
{
    TEstructura est;
    const int d = ponDivisor(est, 0, 0, 3, true);
    est.Cotas().Add(d, 0, false, 200, 0, 0, "izq");
    est.Cotas().Add(d, 1, false, 900, 0, 0, QString());
    est.CalcularDibujo();
    ASSERT_EQ(est.ElementoAdd(d, deef_Recuadro, deetHojaCorredera, {}, 2, true).Estado, eeeHecha);
    const int hoja = hijo(est, 0);
    const int copia = hijo(est, hoja, 1);
    for (int e : {d, copia})
        for (int z = 0; z < 2; ++z) {
            const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(e, z));
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->EsRelativa);
            EXPECT_EQ(c->ValorRel1, z + 1);
            EXPECT_EQ(c->ValorRel2, 3);
        }
    EXPECT_EQ(est.Cotas().Items(est.Cotas().IndexOf(d, 0))->Descripcion, "izq");
}

// These calls break a precondition, so they throw EAbort where an edit that merely does not fit
// returns a refused result. The caller has to handle both, as the generated test below does. The
// structure must be unchanged either way.
TEST(EstructuraEdicion, InsercionesImposiblesNoCambianNada)
{
    struct Caso {
        const char* que;
        int E; // -1: the frame
        TDatosEstructura_ElementoForma forma;
        TDatosEstructura_ElementoTipo tipo;
        int zonas;
    } casos[] = {
        {"a fill into a frame", -1, deef_Relleno, deetVidrio, 0},
        {"into the modules element", 0, deef_Recuadro, deetCerco, 1},
        {"a free slot", 40, deef_Recuadro, deetCerco, 1},
        {"a module layer kind", -1, deef_Recuadro, deetModulosCajon, 1},
        {"an opening kind", -1, deef_Recuadro, deetHueco, 1},
        {"more zones than a side code can number", -1, deef_DivisorV, deetDivisor, 128},
        {"a negative zone count", -1, deef_Recuadro, deetCerco, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TEstructura est;
        const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
        est.CalcularDibujo();
        const QString antes = huella(est);
        // The frame's slot is known only once the structure is built, so the table marks it with
        // -1 and it is filled in here.
        EXPECT_THROW(est.ElementoAdd(c.E < 0 ? marco : c.E, c.forma, c.tipo, {}, c.zonas, true), EAbort);
        EXPECT_EQ(huella(est), antes);
    }
}

// ---- Removing ----

TEST(EstructuraEdicion, QuitarDivisorConservaLaZonaCero)
{
    TEstructura est;
    const int d = ponDivisor(est, 0, 0, 3, true);
    const int marco = ponElemento(est, d, 0, deef_Recuadro, deetCerco, 1);
    const int otro = ponElemento(est, d, 2, deef_Recuadro, deetCerco, 1);
    // An opening one level further down, to show that a dropped zone is released with its whole
    // subtree and not just its top element.
    const int hueco2 = hijo(est, otro);
    est.Perfiles1().Add(otro, 0, 1, "X", dpuPriCerco, "", dpc45, dpc45, false, false, dptaNormal, true, false);
    est.Perfiles1().Add(d, 0, 5, "DIV", dpuPriDivisor, "", dpc90, dpc90, false, false, dptaNormal, true, false);
    est.CalcularDibujo();
    simulaCalculo(est);

    // Zone 0 survives and moves up into the divisor's place; the other zones go, along with their
    // profiles and the divisor's own dimensions. A caller who wants to keep another zone's
    // contents has to move them first.
    est.ElementoSuprime(d);
    EXPECT_EQ(hijo(est, 0), marco);
    EXPECT_EQ(est.Elementos().Items(marco)->ParentE, 0);
    EXPECT_EQ(est.Elementos().Items(marco)->ParentZ, 0);
    for (int e : {d, otro, hueco2})
        EXPECT_EQ(est.Elementos().EnUso(e), nullptr) << e;
    EXPECT_EQ(est.Cotas().Count(), 0);
    EXPECT_EQ(est.Perfiles1().IndexOf(otro, 0, 1), -1);
    EXPECT_EQ(est.Perfiles1().IndexOf(d, 0, 5), -1);
    EXPECT_FALSE(est.CalcOk());
    // Laid out again: the frame fills the whole module.
    EXPECT_DOUBLE_EQ(est.Elementos().Items(marco)->DibX2, 1000);
}

TEST(EstructuraEdicion, QuitarRellenoDejaHueco)
{
    TEstructura est;
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    const int vidrio = ponElemento(est, marco, 0, deef_Relleno, deetVidrio);
    est.Paneles().Add(vidrio, deptVidrio, "V", "", "", false, true, 0, 0, false);
    est.CalcularDibujo();
    // The frame's zone cannot be left without a child, so removing the fill puts an opening there
    // and deletes the panel that belonged to the fill.
    est.ElementoSuprime(vidrio);
    const TEstructuraElemento* h = est.Elementos().Items(hijo(est, marco));
    EXPECT_EQ(h->Forma, deef_Hueco);
    EXPECT_EQ(h->ParentE, marco);
    EXPECT_EQ(est.Paneles().Count(), 0);

    // An opening or a module layer is never removed.
    const QString antes = huella(est);
    // An opening, the modules element and a slot number out of range are ignored silently: no
    // exception and no change. The random test relies on this when it removes whatever slot it
    // draws.
    est.ElementoSuprime(h->E);
    est.ElementoSuprime(0);
    est.ElementoSuprime(99);
    EXPECT_EQ(huella(est), antes);
}

TEST(EstructuraEdicion, QuitarNoEsTransaccion)
{
    // A layout that fails after the removal: the error reaches the caller and the removal stays.
    TEstructura est;
    est.SetModulos(1, {}, false, true, true, false, true, {modulo(1000, 1000)});
    const int marco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    est.CalcularDibujo();
    // Added after the layout above, which would already fail with this piece present.
    est.Elementos().Items(1)->Trozos.push_back({3, 2, 3, 0, 0});
    // The tree is changed first and laid out afterwards, with no rollback in between. A caller who
    // catches this error holds a structure from which the frame is already gone.
    EXPECT_THROW(est.ElementoSuprime(marco), EMessageAbort);
    EXPECT_EQ(est.Elementos().EnUso(marco), nullptr);
    EXPECT_EQ(est.Elementos().Items(hijo(est, 0))->Forma, deef_Hueco);
}

// ---- Contents ----

TEST(EstructuraEdicion, ContenidosPorDefecto)
{
    // The last four columns are the expected counts. Profiles follow sides times zones for a frame
    // shape, so a two-leaf sash has 4 x 2 = 8, and a divisor of three zones has one per separator,
    // 2. The coupling is different: two profiles for its single separator. Dimensions number one
    // less than the zones, a fill has one panel, and a drawer has an entry of its own and no
    // profiles.
    struct Caso {
        TDatosEstructura_ElementoForma forma;
        TDatosEstructura_ElementoTipo tipo;
        int zonas;
        int perfiles, cotas, paneles, cajones;
    } casos[] = {
        {deef_Recuadro, deetCerco, 1, 4, 0, 0, 0},
        {deef_LadosLTR, deetJunquillo, 1, 3, 0, 0, 0},
        {deef_DivisorV, deetDivisor, 3, 2, 2, 0, 0},
        {deef_DivisorH, deetAcople, 2, 2, 1, 0, 0},
        {deef_Recuadro, deetHojaOscilo, 2, 8, 1, 0, 0},
        {deef_LadoB, deetRecogeVierte, 1, 1, 0, 0, 0},
        {deef_Recuadro, deetCajon, 1, 0, 0, 0, 1},
        {deef_Relleno, deetPanel, 0, 0, 0, 1, 0},
        {deef_Relleno, deetLamas, 0, 0, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        TEstructura est;
        const int e = est.ElementoAddHijo(-1, c.forma, true, c.zonas, 0, 0, {}, c.tipo);
        EXPECT_EQ(est.Perfiles1().Count(), c.perfiles);
        EXPECT_EQ(est.Cotas().Count(), c.cotas);
        EXPECT_EQ(est.Paneles().Count(), c.paneles);
        EXPECT_EQ(est.Cajones().Count(), c.cajones);
        EXPECT_EQ(hijo(est, 0), e);
        // Passing false takes the element's contents away again. The counts are added up because
        // none can be negative, so a total of zero means all four lists are empty.
        est.ContenidoActualiza(e, false);
        EXPECT_EQ(est.Perfiles1().Count() + est.Cotas().Count() + est.Paneles().Count() + est.Cajones().Count(), 0);
    }
    TEstructura est;
    est.SetVidrio("VF");
    const int f = est.ElementoAddHijo(-1, deef_Relleno, false, 0, 0, 0, {}, deetVidrioFrailero);
    const TEstructuraPanel* p = est.Paneles().Items(0);
    EXPECT_EQ(p->E, f);
    EXPECT_EQ(p->PanelTipo, deptVidrioFrailero);
    EXPECT_EQ(p->Codigo, "VF");
    // Here the direction does follow the call: false was passed as the third argument.
    EXPECT_FALSE(p->Horizontal);
    // A place numbered 77 does not exist, so the answer is -1 where a slot number would otherwise
    // be returned.
    EXPECT_EQ(est.ElementoAddHijo(-1, deef_Hueco, false, 0, 0, 77, {}, deetHueco), -1);
}

// Accessories refer to a secondary profile by its number on the side, so removing a profile has to
// repair those references. With number 1 gone, its accessory goes too, S2 drops from 2 to 1, and
// the accessory tied to 2 is now tied to 1. References -1 and 0 are untouched.
TEST(EstructuraEdicion, QuitarPerfilSecundarioRenumera)
{
    TEstructura est;
    const int m = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    for (const char* c : {"S0", "S1", "S2"})
        est.Perfiles2().Add(m, 0, 1, c, dpuSecAcople, "", dpc0, dpc0, dptaNormal, false, false);
    // The code records the original association, so the final list shows which accessory was
    // removed and which were merely renumbered.
    for (int asociado : {-1, 0, 1, 2})
        est.Accesorios().Add(m, 0, 1, QString("A%1").arg(asociado), 1, 0, 0, 0, 0, asociado, false, false, false);
    est.Accesorios().Add(m, 0, 3, "OTRO", 1, 0, 0, 0, 0, 2, false, false, false); // another side
    simulaCalculo(est);

    EXPECT_TRUE(est.ContenidoSup(m, 0, 1, 1, demcPerfiles2));
    EXPECT_FALSE(est.CalcOk());
    ASSERT_EQ(est.Perfiles2().Count(), 2);
    EXPECT_EQ(est.Perfiles2().Items(0)->Codigo, "S0");
    EXPECT_EQ(est.Perfiles2().Items(1)->Codigo, "S2");
    EXPECT_EQ(est.Perfiles2().Items(1)->N, 1);
    QStringList acc;
    for (const TEstructuraAccesorio& a : est.Accesorios().Lista())
        acc << QString("%1:%2:%3").arg(a.Codigo).arg(a.AsociadoAPerfil).arg(a.N);
    // The entries read code, associated profile and number. A2 was the fourth on its side, number
    // 3, and closes the gap as number 2. OTRO still refers to profile 2, because numbers count per
    // side and nothing was removed from side 3.
    EXPECT_EQ(acc, (QStringList{"A-1:-1:0", "A0:0:1", "A2:1:2", "OTRO:2:0"}));

    // N -1 removes nothing, of either kind.
    EXPECT_TRUE(est.ContenidoSup(m, 0, 1, -1, demcPerfiles2));
    // True does not mean that something was removed: with -1 the call succeeds and the lists keep
    // their size. False is the answer further down, for an element that does not exist.
    EXPECT_TRUE(est.ContenidoSup(m, 0, 1, -1, demcAccesorios));
    EXPECT_EQ(est.Perfiles2().Count(), 2);
    EXPECT_EQ(est.Accesorios().Count(), 4);
    // Removes A-1, the first on the side, so A0 moves up to number 0.
    EXPECT_TRUE(est.ContenidoSup(m, 0, 1, 0, demcAccesorios));
    EXPECT_EQ(est.Accesorios().Items(0)->Codigo, "A0");
    EXPECT_EQ(est.Accesorios().Items(0)->N, 0);
    EXPECT_FALSE(est.ContenidoSup(55, 0, 1, 0, demcAccesorios));
}

// A main profile, a panel and a drawer are emptied in place, unlike secondary profiles and
// accessories, which are deleted. Their entry is the slot that a new choice goes into, so it has
// to remain; and for these kinds -1 as the number does clear the entry.
TEST(EstructuraEdicion, VaciarPerfilRellenoYCajon)
{
    TEstructura est;
    est.SetModulos(1, {}, true, false, true, false, true, {modulo(1000, 1000)});
    const int m = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    const int p = ponElemento(est, m, 0, deef_Relleno, deetPanel);
    // Filled with values that differ from the empty ones, so a field that the clearing skipped
    // would be seen.
    est.Perfiles1().Add(m, 0, 2, "C", dpuPriCerco, "AE", dpc45, dpc45, true, false, dptaExterno, true, false);
    est.Paneles().Add(p, deptPanel, "PAN", "BAR", "", true, false, 2, 1, false);
    est.Cajones().Add(1, "CAJ", false);

    EXPECT_TRUE(est.ContenidoSup(m, 0, 2, -1, demcPerfiles1));
    const TEstructuraPerfil1* pf = est.Perfiles1().Items(est.Perfiles1().IndexOf(m, 0, 2));
    ASSERT_NE(pf, nullptr);
    EXPECT_TRUE(pf->Codigo.isEmpty() && pf->Subutilizacion.isEmpty());
    EXPECT_EQ(pf->Utilizacion, dpuUnknow);
    EXPECT_EQ(pf->CorteI, dpcUnknow);
    EXPECT_FALSE(pf->InversoI || pf->Manual);
    EXPECT_EQ(pf->TipoAcabado, dptaUnknow);

    EXPECT_TRUE(est.ContenidoSup(p, 0, 0, -1, demcPaneles));
    const TEstructuraPanel* pn = est.Paneles().Items(est.Paneles().IndexOf(p));
    // The kind of panel and its direction describe the fill itself and are kept; the code, the
    // bars and the manual mark belong to the choice and are cleared.
    EXPECT_EQ(pn->PanelTipo, deptPanel);
    EXPECT_TRUE(pn->Codigo.isEmpty() && pn->CodigoBarrotillo.isEmpty());
    EXPECT_TRUE(pn->Horizontal);
    EXPECT_FALSE(pn->Manual);
    EXPECT_EQ(pn->BarrotillosHor + pn->BarrotillosVer, 0);

    EXPECT_TRUE(est.ContenidoSup(1, 0, 2, -1, demcCajones));
    EXPECT_TRUE(est.Cajones().Items(est.Cajones().IndexOf(1))->Codigo.isEmpty());
}

// ---- Generated edits: the tree stays whole, a refusal changes nothing ----

namespace {

// The checks that fail fatally return from this function alone, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test as well. It has to return void for those macros to
// compile.
void esperaArbolEntero(const TEstructura& est)
{
    const TEstructuraElementos& els = est.Elementos();
    for (int e = 0; e < els.Count(); ++e) {
        const TEstructuraElemento* el = els.EnUso(e);
        if (!el)
            continue;
        // A parent of -1 marks an element with nothing above it. For the rest, the link is checked
        // upwards here and downwards below: an element hanging in two places would agree with one
        // parent at most. The at() call turns a zone number out of range into an exception instead
        // of a stray read.
        if (el->ParentE != -1) {
            const TEstructuraElemento* padre = els.EnUso(el->ParentE);
            ASSERT_NE(padre, nullptr) << e;
            ASSERT_EQ(padre->Childs.at(size_t(el->ParentZ)), e) << e;
        }
        for (int z = 0; z < int(el->Childs.size()); ++z) {
            const TEstructuraElemento* h = els.EnUso(el->Childs[size_t(z)]);
            ASSERT_NE(h, nullptr) << e << " zone " << z;
            EXPECT_EQ(h->ParentE, e);
            EXPECT_EQ(h->ParentZ, z);
        }
        // n zones need n - 1 separators, each with a valid dimension; a single zone or a fill
        // skips the loop. Irregular shapes are exempt.
        if (el->Forma != deef_Irregular)
            for (int z = 0; z + 1 < el->ZonasCount; ++z) {
                const TEstructuraCota* c = est.Cotas().Items(est.Cotas().IndexOf(e, z));
                ASSERT_NE(c, nullptr) << e;
                EXPECT_TRUE(c->Valida());
            }
    }
    // Contents only of elements in use.
    for (const TEstructuraPerfil1& p : est.Perfiles1().Lista())
        EXPECT_NE(els.EnUso(p.E), nullptr);
    // Contents refer to their element by slot number, and slots are reused, so an entry left
    // behind by a removal could later attach itself to an unrelated element.
    for (const TEstructuraPanel& p : est.Paneles().Lista())
        EXPECT_NE(els.EnUso(p.E), nullptr);
    for (const TEstructuraCota& c : est.Cotas().Lista())
        EXPECT_NE(els.EnUso(c.E), nullptr);
}

} // namespace

// Up to 20 x 40 = 800 random edits on fresh two-module structures. A refused or throwing edit must
// leave the text identical, a completed one must still be possible to lay out, and the tree is
// checked after removals and after edits that returned a result.
TEST(EstructuraEdicion, EdicionesGeneradas)
{
    struct Pieza {
        TDatosEstructura_ElementoForma forma;
        TDatosEstructura_ElementoTipo tipo;
        int zonas;
        bool hor;
    };
    const Pieza piezas[] = {
        {deef_Recuadro, deetCerco, 1, false},     {deef_DivisorV, deetDivisor, 2, true},
        {deef_DivisorH, deetDivisor, 3, false},   {deef_Recuadro, deetHojaCorredera, 2, true},
        {deef_Relleno, deetVidrio, 0, false},     {deef_Recuadro, deetJunquillo, 1, false},
        {deef_LadosLTR, deetHojaAbisagrada, 1, false},
    };
    // A fixed seed makes a failure repeatable with the same build. Another standard library may
    // still give another sequence, since the distribution's mapping and the order in which call
    // arguments are evaluated are not prescribed.
    std::mt19937 azar(20261213);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    int hechas = 0, rechazadas = 0;
    for (int ronda = 0; ronda < 20; ++ronda) {
        TEstructura est;
        est.SetModulos(2, {true}, false, true, false, false, true, {modulo(1500, 1400), modulo(900, 1400)});
        for (int paso = 0; paso < 40; ++paso) {
            const QString antes = huella(est);
            // Free slots are drawn on purpose: insertion and removal must cope with them. The
            // pointer below is then null, and the separator case is the one that has to test for
            // it.
            const int e = entre(0, est.Elementos().Count() - 1);
            const TEstructuraElemento* el = est.Elementos().EnUso(e);
            TEstructuraEdicion r;
            switch (entre(0, 3)) {
            case 0: {
                const Pieza& p = piezas[entre(0, int(std::size(piezas)) - 1)];
                try {
                    r = est.ElementoAdd(e, p.forma, p.tipo, {}, p.zonas, p.hor);
                } catch (const EAbort&) {
                    // An impossible insertion counts neither as done nor as refused; unchanged
                    // text is all that is asked of it.
                    ASSERT_EQ(huella(est), antes);
                    continue;
                }
                break;
            }
            case 1:
                // With fewer than two zones there is no separator, and the range 0 to ZonasCount -
                // 2 would end below its start, which the distribution does not allow.
                if (!el || el->ZonasCount < 2)
                    continue;
                // Half of the moves are absolute, from 0 to 2400, which is the initial total width
                // of 1500 + 900, so many miss the element. The others are quarters, where 0/4 and
                // 4/4 put the separator right at an edge.
                r = entre(0, 1) ? est.SetCota(e, entre(0, el->ZonasCount - 2), false, entre(0, 2400), 0, 0, "")
                                : est.SetCota(e, entre(0, el->ZonasCount - 2), true, 0, entre(0, 4), 4, "");
                break;
            case 2:
                r = est.SetAnchoAltoSep(entre(100, 3000), entre(100, 2500), entre(0, 10));
                break;
            default:
                // Removal returns no result, so neither counter moves and the shape of the tree is
                // what gets checked.
                est.ElementoSuprime(e);
                ASSERT_NO_FATAL_FAILURE(esperaArbolEntero(est));
                continue;
            }
            // Whatever is not refused goes to the other branch, including edits that changed
            // nothing, so hechas counts those too.
            if (r.Rechazada()) {
                ++rechazadas;
                ASSERT_EQ(huella(est), antes);
            } else {
                ++hechas;
                ASSERT_NO_THROW(est.CalcularDibujo());
            }
            ASSERT_NO_FATAL_FAILURE(esperaArbolEntero(est));
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(hechas, 50);
    EXPECT_GT(rechazadas, 20);
}
