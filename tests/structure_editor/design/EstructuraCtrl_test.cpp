// The design control: its mode rules, setters, rebuilds and the four
// dispatchers, called with packed ids as the drawing control calls them.
#include "EditorTestSupport.h"

#include "ControlsTestSupport.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyRadioButton.h"
#include "structure_editor/design/DiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form.h"
#include "structure_editor/design/EstructuraCtrl_Editores.h"
#include "structure_editor/design/EstructuraCtrl_Reglas.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

using namespace editortest;
using talvex::test::DialogScope;

namespace {

// Installs a table of recording editors for the test.
struct EditoresGrabados {
    // One call as an editor received it. Fields that an editor's signature lacks are filled with
    // -2, which differs from the -1 the control uses for no place, so a missing argument can't be
    // mistaken for an empty selection.
    struct Llamada {
        QString Editor;
        General::TRecordEditMode Modo;
        int E, Z, S, N;
        // Compares all the fields at once, so a test can check the editor, record mode and place
        // in a single expression.
        bool operator==(const Llamada&) const = default;
    };
    // The lambdas capture this, so the object has to stay where it is while its table is
    // installed: a copy or a move would leave them writing into the old object.
    EditoresGrabados()
    {
        EstructuraCtrl::TEditoresContenido t;
        t.Perfiles1 = [this](General::TRecordEditMode m, TEstructura*, int E, int Z, int S) {
            Llamadas.push_back({"Perfiles1", m, E, Z, S, -2});
            return false;
        };
        t.Perfiles2 = [this](General::TRecordEditMode m, TEstructura*, int E, int Z, int S, int N) {
            Llamadas.push_back({"Perfiles2", m, E, Z, S, N});
            return true;
        };
        t.Accesorios = [this](General::TRecordEditMode m, TEstructura*, int E, int Z, int S, int N) {
            Llamadas.push_back({"Accesorios", m, E, Z, S, N});
            return true;
        };
        t.Paneles = [this](General::TRecordEditMode m, TEstructura*, int E) {
            Llamadas.push_back({"Paneles", m, E, -2, -2, -2});
            return true;
        };
        t.Cajones = [this](General::TRecordEditMode m, TEstructura*, int E) {
            Llamadas.push_back({"Cajones", m, E, -2, -2, -2});
            return true;
        };
        // The call hands back the table it replaces, which is kept for the destructor.
        FAnterior = EstructuraCtrl::SetEditoresContenido(std::move(t));
    }
    // Puts the earlier table back even when an ASSERT leaves the test early. Without it, later
    // tests would call lambdas that point to a destroyed object.
    ~EditoresGrabados() { EstructuraCtrl::SetEditoresContenido(std::move(FAnterior)); }
    std::vector<Llamada> Llamadas;

private:
    EstructuraCtrl::TEditoresContenido FAnterior;
};

} // namespace

TEST(EstructuraCtrlReglas, BaseModeOfEachGraphicMode)
{
    // 0 show only, 1 regions, 2 sizers.
    const char* esperado = "1011111111111111021111100";
    // The enum value is the index into the string, so a mode added in the middle of the enum
    // shifts the digits after it and the string must change too. The only 2 stands at index 17,
    // the place of demgDisModCotas, which DefaultsAndSetters also expects to give base mode 2.
    for (int m = demgUnknow; m <= demgImprimirBN; ++m) {
        const int base = EstructuraCtrl::ModoBase(TDatosEstructura_ModoGrafico(m));
        EXPECT_EQ(base, esperado[m] - '0') << m;
    }
    // The insertion modes are expected to be one unbroken run of the enum, from demgDisInsRelleno
    // to demgDisInsSeparadorH, with no other mode in between.
    for (int m = demgUnknow; m <= demgImprimirBN; ++m)
        EXPECT_EQ(EstructuraCtrl::EsModoInsertar(TDatosEstructura_ModoGrafico(m)),
                  m >= demgDisInsRelleno && m <= demgDisInsSeparadorH) << m;
}

TEST(EstructuraCtrlReglas, InsertingContentsOnlyForSecondaryProfilesAndAccessories)
{
    // Insertion turns into modification for the kinds that can't be added to, the unknown one
    // included, while deletion passes through unchanged for every kind.
    for (int c = demcUnknow; c <= demcCajones; ++c) {
        const auto k = TDatosEstructura_ModoContenidos(c);
        const bool puede = k == demcPerfiles2 || k == demcAccesorios;
        EXPECT_EQ(EstructuraCtrl::ModoGraficoAjustado(demgConInsertar, k), puede ? demgConInsertar : demgConModificar);
        EXPECT_EQ(EstructuraCtrl::ModoGraficoAjustado(demgConSuprimir, k), demgConSuprimir);
    }
    EXPECT_EQ(EstructuraCtrl::ModoRegistro(demgConModificar), General::rem_Edit);
    EXPECT_EQ(EstructuraCtrl::ModoRegistro(demgConInsertar), General::rem_Add);
    EXPECT_EQ(EstructuraCtrl::ModoRegistro(demgConMostrar), General::rem_Show);
}

TEST(EstructuraCtrlReglas, ADraggedSeparatorLandsOnAWholeMillimetreInsideItsSpan)
{
    struct Caso {
        double Valor, Min, Max;
        int Esperado;
    };
    // Each row is a dragged value, the span's two ends and the whole millimetre expected. For 10.2
    // in a span starting at 10.4, plain rounding gives 10, which is outside, so 11 is expected; -3
    // in 0 to 500 is held at 0.
    const Caso casos[] = {
        {999.7386, 10, 1490, 1000},   // the pixel a mouse ends on
        {1000.4, 10, 1490, 1000},
        {750.5, 10, 1490, 750},       // halves to even
        {751.5, 10, 1490, 752},
        {10.2, 10.4, 1489.6, 11},     // rounding would leave the span: its first whole millimetre
        {1489.6, 10.4, 1489.6, 1489}, // and its last
        {-3, 0, 500, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EstructuraCtrl::PosicionArrastre(c.Valor, c.Min, c.Max), c.Esperado) << c.Valor;
}

TEST(EstructuraCtrl, DefaultsAndSetters)
{
    // One control goes through all the steps below, and each step starts from the state the
    // previous one left, so their order matters.
    Ctrl c;
    EXPECT_EQ(c.ModoGrafico(), demgDisMostrar);
    EXPECT_EQ(c.ModoContenido(), demcPerfiles1);
    EXPECT_EQ(c.DisInsForma, deef_Relleno);
    EXPECT_EQ(c.DisInsTipo, deetVidrio);
    EXPECT_EQ(c.Mode(), 0);
    EXPECT_EQ(c.ConSelectedE, -1);

    // A mode write resets the DisIns fields but the opening information, and
    // the selected place; it sets the base mode.
    c.DisInsForma = deef_Recuadro;
    c.DisInsTipo = deetCerco;
    c.DisInsZonasCount = 3;
    c.DisInsZonasHor = true;
    // The one DisIns value expected to survive the mode write; the others are given non-default
    // values here so that their reset can be seen.
    c.DisInsInfo.HojaAbi_Apertura = deha2HojasInt2;
    c.ConSelectedE = 4;
    c.setModoGrafico(demgDisModCotas);
    EXPECT_EQ(c.Mode(), 2);
    EXPECT_EQ(c.DisInsForma, deef_Relleno);
    EXPECT_EQ(c.DisInsTipo, deetVidrio);
    EXPECT_EQ(c.DisInsZonasCount, 0);
    EXPECT_FALSE(c.DisInsZonasHor);
    EXPECT_EQ(c.DisInsInfo.HojaAbi_Apertura, deha2HojasInt2);
    EXPECT_EQ(c.ConSelectedE, -1);

    // Contents insertion falls back for kinds that cannot be added to.
    c.setModoGrafico(demgConInsertar);
    EXPECT_EQ(c.ModoGrafico(), demgConModificar);
    EXPECT_EQ(c.Mode(), 1);
    // The kind has to be set before the mode: insertion is judged against the kind current at that
    // moment, and the default demcPerfiles1 has just turned it into modification.
    c.setModoContenido(demcAccesorios);
    c.setModoGrafico(demgConInsertar);
    EXPECT_EQ(c.ModoGrafico(), demgConInsertar);
    c.ConSelectedZ = 2;
    // Changing the kind judges the current mode again. Drawers can't be added to, so the insertion
    // in force drops to modification, and the selected place is cleared as well.
    c.setModoContenido(demcCajones);
    EXPECT_EQ(c.ModoGrafico(), demgConModificar);
    EXPECT_EQ(c.ConSelectedZ, -1);

    // A new structure resets both modes and leaves the base mode alone.
    TEstructura e;
    c.DisInsTipo = deetCerco;
    c.setEstructura(&e);
    EXPECT_EQ(c.ModoGrafico(), demgDisMostrar);
    EXPECT_EQ(c.ModoContenido(), demcPerfiles1);
    EXPECT_EQ(c.DisInsTipo, deetVidrio);
    // This 1 is left over from demgConModificar, whereas a new control reports 0 for the same
    // demgDisMostrar. A caller that sets a structure must therefore write the graphic mode
    // afterwards to bring the two into line, as the tests below do.
    EXPECT_EQ(c.Mode(), 1);
}

TEST(EstructuraCtrl, DisplayAllResetsTheZoomAndDisplayChangeKeepsIt)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    Ctrl c;
    c.resize(400, 500);
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    c.DisplayAll();
    EXPECT_GT(c.Display().ObjCount(), 0);
    // A zoom and centre unlike the defaults, written straight to the display, so that a rebuild
    // that resets them is noticed. The values are exact as floats, which lets the checks use plain
    // equality.
    c.Display().Zoom = 2.5f;
    c.Display().ZoomCenterXf = 123;
    c.Display().ZoomCenterYf = 456;
    c.DisplayChange();
    EXPECT_EQ(c.Zoom(), 2.5f);
    EXPECT_EQ(c.ZoomCenterXF(), 123.0f);
    EXPECT_EQ(c.ZoomCenterYF(), 456.0f);
    c.DisplayAll();
    EXPECT_EQ(c.Zoom(), 1.0f);
    // The selected place is the highlighted region after a rebuild, and DisplaySel sets it.
    c.ConSelectedE = marco;
    c.ConSelectedZ = 0;
    c.ConSelectedS = 2;
    c.DisplayChange();
    // EZSToRegionId packs element, zone and side into one id, the same form in which the
    // dispatchers receive their targets.
    EXPECT_EQ(c.RegionSel(), EZSToRegionId(marco, 0, 2));
    c.ConSelectedS = 3;
    c.DisplaySel();
    EXPECT_EQ(c.RegionSel(), EZSToRegionId(marco, 0, 3));
}

TEST(EstructuraCtrl, InsertClicksAddThePreparedElementAndSkipIrregularTargets)
{
    TEstructura e;
    e.SetModulos(2, {true}, false, false, false, false, false, {modulo(600, 1200), modulo(400, 1200)});
    Ctrl c;
    c.setEstructura(&e);
    // Comes after setEstructura, which would put the mode back to demgDisMostrar, and before the
    // DisIns fields, which this write resets. In any other order the click would not insert the
    // prepared frame.
    c.setModoGrafico(demgDisInsRecuadro);
    c.DisInsForma = deef_Recuadro;
    c.DisInsTipo = deetCerco;
    c.DisInsZonasCount = 1;
    c.DisInsZonasHor = true;
    const int modulos = e.ElementoPrimero();
    ASSERT_EQ(e.Elementos().Items(modulos)->Forma, deef_Irregular);
    const int antes = elementosEnUso(e);
    // The modules element is irregular: nothing happens.
    c.DoRegionClick(EZSToRegionId(modulos, 0, 0));
    EXPECT_EQ(elementosEnUso(e), antes);
    EXPECT_EQ(c.Cambios, 0);
    // A click on each module's opening frames it: one more element each time.
    c.DoRegionClick(EZSToRegionId(hijo(e, modulos, 0), 0, 0));
    c.DoRegionClick(EZSToRegionId(hijo(e, modulos, 1), 0, 0));
    EXPECT_EQ(c.Cambios, 2);
    EXPECT_EQ(elementosEnUso(e), antes + 2);
    EXPECT_EQ(e.Elementos().Items(hijo(e, modulos, 0))->Tipo, deetCerco);
    EXPECT_EQ(e.Elementos().Items(hijo(e, modulos, 1))->Tipo, deetCerco);
    // No element, a free slot or no structure: nothing.
    c.DoRegionClick(-1);
    // 999 is a well-formed id for a slot that this small structure doesn't use, unlike -1, which
    // is no region at all.
    c.DoRegionClick(EZSToRegionId(999, 0, 0));
    EXPECT_EQ(c.Cambios, 2);
}

TEST(EstructuraCtrl, RefusedInsertionChangesNothingSilently)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    // A transom 1 mm below the frame's top leaves no room for the upper light:
    // an insertion's layout is refused with no message of its own.
    e.Cotas().Items(e.Cotas().IndexOf(t, 0))->EsRelativa = false;
    // Written straight into the record instead of through SetCota, so that the bad position is
    // already stored when the click asks for a layout.
    e.Cotas().Items(e.Cotas().IndexOf(t, 0))->ValorAbs = 1e9;
    // Taken after the position is spoilt, so the comparison covers just what the click does.
    const QByteArray antes = e.SaveToBytes();
    DialogScope dialogos;
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisInsSeparadorV);
    c.DisInsForma = deef_DivisorV;
    c.DisInsTipo = deetDivisor;
    c.DisInsZonasCount = 2;
    c.DisInsZonasHor = true;
    c.DoRegionClick(EZSToRegionId(hijo(e, t, 0), 0, 0));
    EXPECT_EQ(e.SaveToBytes(), antes);
    EXPECT_EQ(dialogos.Runner->Runs, 0);   // no message box
    EXPECT_EQ(c.Cambios, 1);               // the attempt reached the model
}

TEST(EstructuraCtrl, DeleteClicksRemoveElementsButNotOpeningsOrIrregulars)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisSuprimir);
    // An empty opening and the irregular modules element are kept.
    TEstructura vacia;
    vacia.SetModulos(1, {}, false, false, false, false, false, {modulo(800, 800)});
    c.setEstructura(&vacia);
    // Each change of structure puts the control back in demgDisMostrar, so the delete mode has to
    // be written again; otherwise the clicks would prove nothing about deletion.
    c.setModoGrafico(demgDisSuprimir);
    const int hueco = hijo(vacia, vacia.ElementoPrimero(), 0);
    c.DoRegionClick(EZSToRegionId(hueco, 0, 0));
    c.DoRegionClick(EZSToRegionId(vacia.ElementoPrimero(), 0, 0));
    EXPECT_TRUE(vacia.Elementos().EnUso(hueco));
    EXPECT_EQ(c.Cambios, 0);
    // The transom goes; its first light stays in the frame.
    c.setEstructura(&e);
    c.setModoGrafico(demgDisSuprimir);
    c.DoRegionClick(EZSToRegionId(t, 0, 0));
    EXPECT_EQ(c.Cambios, 1);
    EXPECT_FALSE(e.Elementos().EnUso(t));
    // The frame's first child was the transom. After the removal it is a glass, which shows that
    // the light moved up a level instead of going with its parent.
    EXPECT_EQ(e.Elementos().Items(hijo(e, marco, 0))->Tipo, deetVidrio);
}

TEST(EstructuraCtrl, FailedDeleteGivesTheWholeDesignBack)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    // A damaged separator (a fraction with no denominator) makes the layout
    // after the removal fail.
    const int cota = e.Cotas().IndexOf(t, 0);
    // The helper stores the transom at 2/3 of its span, so this leaves 2/0. The click below
    // deletes the frame and not the transom, so the damaged dimension is still there when the rest
    // is laid out.
    e.Cotas().Items(cota)->ValorRel2 = 0;
    const QByteArray antes = e.SaveToBytes();
    DialogScope dialogos;
    QString mensaje;
    // Queued before the click, because the message box is modal and the click doesn't return until
    // it closes. The handler copies the text and then ends the box with mrOk.
    dialogos.Then([&](TForm& f) {
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
            mensaje = l->text();
        f.SetModalResult(mrOk);
    });
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisSuprimir);
    c.DoRegionClick(EZSToRegionId(marco, 0, 0));
    EXPECT_TRUE(e.Elementos().EnUso(marco));
    EXPECT_EQ(e.SaveToBytes(), antes);
    EXPECT_EQ(dialogos.Runner->Runs, 1);
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se ha podido suprimir el elemento"))) << mensaje.toStdString();
    // A failed deletion still counts as a change, although the design is byte for byte the same.
    EXPECT_EQ(c.Cambios, 1);
}

TEST(EstructuraCtrl, ContentsClicksOpenTheEditorOfTheKindInTheModesRecordMode)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    const int vidrio = hijo(e, t, 1);
    EditoresGrabados ed;
    using L = EditoresGrabados::Llamada;
    struct Caso {
        TDatosEstructura_ModoGrafico Modo;
        TDatosEstructura_ModoContenidos Contenido;
        int E, Z, S;
        L Esperada;
    };
    // Secondary profiles and accessories get item number 0 from a click, while panels get just the
    // element. The rows use different elements and sides so that swapped arguments would show.
    const Caso casos[] = {
        {demgConModificar, demcPerfiles1, marco, 0, 2, {"Perfiles1", General::rem_Edit, marco, 0, 2, -2}},
        {demgConMostrar, demcPerfiles2, t, 0, 6, {"Perfiles2", General::rem_Show, t, 0, 6, 0}},
        {demgConInsertar, demcAccesorios, marco, 0, 4, {"Accesorios", General::rem_Add, marco, 0, 4, 0}},
        {demgConModificar, demcPaneles, vidrio, 0, 0, {"Paneles", General::rem_Edit, vidrio, -2, -2, -2}},
    };
    for (const Caso& k : casos) {
        Ctrl c;
        c.setEstructura(&e);
        // The kind goes first. With the order reversed, the accessories row would ask for
        // insertion while the kind is still demcPerfiles1, fall back to modification and record
        // rem_Edit instead of rem_Add.
        c.setModoContenido(k.Contenido);
        c.setModoGrafico(k.Modo);
        // The recorder is shared by all the rows, so it is emptied before each click.
        ed.Llamadas.clear();
        c.DoRegionClick(EZSToRegionId(k.E, k.Z, k.S));
        // An ASSERT, since the next check reads element 0 and would be out of bounds if no editor
        // had been called.
        ASSERT_EQ(ed.Llamadas.size(), 1u) << k.Esperada.Editor.toStdString();
        EXPECT_TRUE(ed.Llamadas[0] == k.Esperada) << k.Esperada.Editor.toStdString();
        // Fired whatever the editor answered (Perfiles1 answers False).
        EXPECT_EQ(c.Cambios, 1);
    }
    // A place that does not take the kind opens nothing.
    Ctrl c;
    c.setEstructura(&e);
    c.setModoContenido(demcCajones);
    c.setModoGrafico(demgConModificar);
    ed.Llamadas.clear();
    c.DoRegionClick(EZSToRegionId(marco, 0, 1));
    EXPECT_TRUE(ed.Llamadas.empty());
    EXPECT_EQ(c.Cambios, 0);
}

TEST(EstructuraCtrl, AnEmptyEditorEntryOpensNothing)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    // Installs a table with no entry filled, so the control has to test an entry before calling
    // it. The table is not tied to one control, hence the restore at the end; the checks in
    // between are EXPECTs, which don't leave the test before it.
    const EstructuraCtrl::TEditoresContenido anterior = EstructuraCtrl::SetEditoresContenido({});
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgConModificar);
    c.DoRegionClick(EZSToRegionId(marco, 0, 1));
    EXPECT_EQ(c.Cambios, 0);
    EstructuraCtrl::SetEditoresContenido(anterior);
}

TEST(EstructuraCtrl, ContentDeleteBlanksThePlaceButNamesNoSecondaryItem)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    e.Perfiles1().Add(marco, 0, 2, QStringLiteral("P1"), dpuPriCerco, QString(), dpc45, dpc45, false, false,
                      dptaNormal, false, false);
    Ctrl c;
    c.setEstructura(&e);
    // Secondary profiles and accessories: no item, nothing changes, the
    // calculation stays.
    for (TDatosEstructura_ModoContenidos k : {demcPerfiles2, demcAccesorios}) {
        // Set by hand in each round, so that a click that touches the contents would be caught by
        // the flag going false.
        e.CalculadosEscribe().CalcOk = true;
        c.setModoContenido(k);
        c.setModoGrafico(demgConSuprimir);
        c.DoRegionClick(EZSToRegionId(marco, 0, 2));
        EXPECT_TRUE(e.CalcOk()) << int(k);
        EXPECT_EQ(c.Cambios, 0) << int(k);
    }
    // The primary profile is blanked.
    c.setModoContenido(demcPerfiles1);
    c.setModoGrafico(demgConSuprimir);
    c.DoRegionClick(EZSToRegionId(marco, 0, 2));
    // The record is still found at its place: deletion empties the code and keeps the entry.
    EXPECT_TRUE(e.Perfiles1().Items(e.Perfiles1().IndexOf(marco, 0, 2))->Codigo.isEmpty());
    // The loop's last round left the flag true, so it is the blanking that clears it.
    EXPECT_FALSE(e.CalcOk());
    EXPECT_EQ(c.Cambios, 1);
}

TEST(EstructuraCtrl, RegionMoveReportsPlacesOnlyInTheContentsModes)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisSuprimir);
    // In a design mode the pointer moving over a region neither selects it nor notifies.
    c.DoRegionMove(EZSToRegionId(marco, 0, 0));
    EXPECT_EQ(c.CambiosSel, 0);
    EXPECT_EQ(c.ConSelectedE, -1);
    c.setModoGrafico(demgConMostrar);
    c.DoRegionMove(EZSToRegionId(marco, 0, 3));
    EXPECT_EQ(c.CambiosSel, 1);
    EXPECT_EQ(c.ConSelectedE, marco);
    EXPECT_EQ(c.ConSelectedS, 3);
    // Leaving the regions is reported too, as a selection of nothing, so a listener can clear what
    // it was showing.
    c.DoRegionMove(-1);
    EXPECT_EQ(c.CambiosSel, 2);
    EXPECT_EQ(c.ConSelectedE, -1);
    EXPECT_EQ(c.ConSelectedZ, -1);
}

TEST(EstructuraCtrl, DraggingASeparatorWritesAnAbsoluteDimension)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    c.DoSizerSizedF(EZSToRegionId(t, 0, kLadoSeparadorH), 1000.0f);
    const TEstructuraCota& k = *e.Cotas().Items(e.Cotas().IndexOf(t, 0));
    EXPECT_FALSE(k.EsRelativa);
    EXPECT_EQ(k.ValorAbs, 1000);
    // The old fraction is zeroed, so the record doesn't hold a relative and an absolute position
    // at once; the description stays.
    EXPECT_EQ(k.ValorRel1, 0);
    EXPECT_EQ(k.ValorRel2, 0);
    EXPECT_EQ(k.Descripcion, "montante");
    EXPECT_EQ(c.Cambios, 1);
    // A drag ends between millimetres: the dimension takes the nearest one.
    c.DoSizerSizedF(EZSToRegionId(t, 0, kLadoSeparadorH), 812.64f);
    EXPECT_EQ(e.Cotas().Items(e.Cotas().IndexOf(t, 0))->ValorAbs, 813);
    EXPECT_EQ(c.Cambios, 2);
    // A separator without a dimension record does nothing.
    e.Cotas().SuprimeVarios(t);
    c.DoSizerSizedF(EZSToRegionId(t, 0, kLadoSeparadorH), 700.0f);
    // Without a record there is nothing to edit: neither the drag nor the click may raise the
    // count, which stays at 2.
    c.DoSizerClick(EZSToRegionId(t, 0, kLadoSeparadorH));
    EXPECT_EQ(c.Cambios, 2);
}

TEST(EstructuraCtrl, ClickingASeparatorOpensTheDimensionEditorWithTheSpan)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    // Stacked zones: from the bottom of the lower light to the top of the upper one.
    const double bajo = e.GetCotaAbsLado(t, 0, 4), alto = e.GetCotaAbsLado(t, 1, 2);
    ASSERT_LT(bajo, alto);
    DialogScope dialogos;
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form;
    int min = -1, max = -1;
    bool relativa = false;
    QString rel1, rel2, abs;
    // Reads what the editor shows on opening and then types 1/3 over it. The values are copied to
    // locals because the form is to be checked after the click has returned.
    dialogos.Then([&](TForm& f) {
        auto& d = static_cast<Form&>(f);
        min = d.FMin;
        max = d.FMax;
        relativa = d.EdRelativa->Checked();
        rel1 = d.EdValorRel1->text();
        rel2 = d.EdValorRel2->text();
        abs = d.EdValorAbs->text();
        d.EdValorRel1->setText(QStringLiteral("1"));
        d.EdValorRel2->setText(QStringLiteral("3"));
        d.SetModalResult(mrOk);
    });
    // Handlers are served in the order they are queued, so this one answers the second click,
    // further down.
    dialogos.Then([&](TForm& f) { f.SetModalResult(mrCancel); });
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    c.DoSizerClick(EZSToRegionId(t, 0, kLadoSeparadorH));
    EXPECT_EQ(min, int(std::nearbyint(bajo)));
    EXPECT_EQ(max, int(std::nearbyint(alto)));
    EXPECT_TRUE(relativa);
    EXPECT_EQ(rel1, "2");
    EXPECT_EQ(rel2, "3");
    // The position 2/3 of the span stands for the relative one.
    EXPECT_EQ(abs.toInt(), int(std::nearbyint(min + (max - min) * 2.0 / 3.0)));
    const TEstructuraCota* k = e.Cotas().Items(e.Cotas().IndexOf(t, 0));
    EXPECT_TRUE(k->EsRelativa);
    EXPECT_EQ(k->ValorRel1, 1);
    EXPECT_EQ(k->ValorRel2, 3);
    EXPECT_EQ(k->Descripcion, "montante");
    // The separator sits a third of the span up.
    EXPECT_NEAR(e.GetCotaAbsLado(t, 0, 2), bajo + (alto - bajo) / 3, 1.0);
    EXPECT_EQ(c.Cambios, 1);
    // Exit changes nothing, yet the drawing is rebuilt and OnChange fires.
    const QByteArray antes = e.SaveToBytes();
    // Opens the editor a second time and gets the queued mrCancel.
    c.DoSizerClick(EZSToRegionId(t, 0, kLadoSeparadorH));
    EXPECT_EQ(e.SaveToBytes(), antes);
    EXPECT_EQ(c.Cambios, 2);
}

// Accepting the dimension editor as it opened changes nothing: the stored
// position is kept to its fraction of a millimetre, with no new undo point.
TEST(EstructuraCtrl, AcceptingTheDimensionEditorUnchangedMovesNothing)
{
    TEstructura e;
    int marco, t;
    fijoConMontante(e, marco, t);
    using Form = TDiarioPresupuestos_Edit_LineaEstructura_DisenyoCota_Form;
    Ctrl c;
    c.setEstructura(&e);
    c.setModoGrafico(demgDisModCotas);
    const int sizer = EZSToRegionId(t, 0, kLadoSeparadorH);
    auto aceptaSinTocar = [](TForm& f) { f.SetModalResult(mrOk); };
    struct Caso {
        bool Relativa;
        double ValorAbs;
        int Rel1, Rel2;
    };
    // 812.6 is the telling case: stored again as a whole number it would become 813. The 700 and
    // 2/3 rows cover a whole position and a relative one, whose absolute value stays 0.
    for (const Caso& k : {Caso{false, 812.6, 0, 0}, Caso{false, 700, 0, 0}, Caso{true, 0, 2, 3}}) {
        ASSERT_EQ(e.SetCota(t, 0, k.Relativa, k.ValorAbs, k.Rel1, k.Rel2, QStringLiteral("montante")).Estado, eeeHecha);
        // Both copies are taken after SetCota, so its own effect on the design and on the undo
        // state isn't blamed on the dialog.
        const QByteArray antes = e.SaveToBytes();
        const QByteArray deshacer = e.Backup();
        // The control is shared by the three rounds, so the count is compared with its value
        // before the click.
        const int cambios = c.Cambios;
        DialogScope dialogos;
        dialogos.Then(aceptaSinTocar);
        c.DoSizerClick(sizer);
        EXPECT_EQ(e.SaveToBytes(), antes) << k.ValorAbs;
        EXPECT_EQ(e.Backup(), deshacer) << k.ValorAbs;
        EXPECT_DOUBLE_EQ(e.Cotas().Items(e.Cotas().IndexOf(t, 0))->ValorAbs, k.ValorAbs);
        EXPECT_EQ(c.Cambios, cambios + 1);
    }
    // A new description alone keeps the position as it was stored.
    ASSERT_EQ(e.SetCota(t, 0, false, 812.6, 0, 0, QStringLiteral("montante")).Estado, eeeHecha);
    DialogScope dialogos;
    dialogos.Then([](TForm& f) {
        static_cast<Form&>(f).EdDescripcion->setText(QStringLiteral("travesaño"));
        f.SetModalResult(mrOk);
    });
    c.DoSizerClick(sizer);
    const TEstructuraCota* k = e.Cotas().Items(e.Cotas().IndexOf(t, 0));
    EXPECT_DOUBLE_EQ(k->ValorAbs, 812.6);
    EXPECT_EQ(k->Descripcion, QStringLiteral("travesaño"));
}
