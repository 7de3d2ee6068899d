/*
 * Builds a window structure that fills nearly every part of the stored form, writes it as the
 * bytes of a chosen format version from 10 to 19, and derives what reading those bytes should give
 * back. BlobModelo makes the structure, BlobEscribeVersion turns one into bytes, and BlobEsperado
 * starts from the same model and strips or alters what the version could not hold. BlobVolcado
 * turns a structure into text lines, so that two of them can be compared record by record. The
 * version thresholds in the model, the writer and the expectation have to agree: a field moved to
 * another version in one of them must move in the others too.
 */
#include "EstructuraBlobTestSupport.h"

#include "EstructuraTestSupport.h"
#include "foundation/formatos/FileBinary.h"

#include <cstring>

namespace talvex::test {

using namespace Datos;

// Vo is the format version the structure has to survive, so options which that version does not
// store are held at a fallback value. Without Calc the function returns early and Presup has no
// effect. The measures and prices are invented figures, chosen to differ from one another and not
// produced by a calculation.
TEstructura BlobModelo(bool Calc, bool Presup, TDatosEstructura_Sellado Sellado, int Vo)
{
    // Options first, on the new single opening, so that their refreshes find
    // nothing to change.
    TEstructura est;
    est.SetSerie(QStringLiteral("SERIE-X"));
    // The last letter lies outside ASCII, so the text also exercises the 8-bit character format
    // that BlobEscribeVersion selects. The escape keeps the literal independent of the encoding of
    // the source.
    est.SetVidrio(QStringLiteral("4+4 \u00f1"));
    // The thresholds from here down match those of BlobEscribeVersion. From the version that
    // stores an option the model uses the first value, and below it the second, which the reader
    // must supply by itself. At Vo 17, for example, the edges are devcNormales, because the writer
    // stores them from version 18.
    est.SetVidrioCantos(Vo >= 18 ? devcPulidos : devcNormales);
    est.SetVidrioIntercalario(Vo >= 19);
    est.SetVidrioInc(Vo >= 16 ? 3 : 0);
    est.SetPanelInc(Vo >= 16 ? -2 : 0);
    est.SetJunquillos(dejCurvoGrapa45);
    est.SetSellado(Sellado);
    // The same for all versions, although the writer stores it only from 14. For older blobs the
    // expectation therefore relies on the reader arriving at dejcConAngulo without help.
    est.SetJuntaCentral(dejcConAngulo);
    est.SetTipoCierre(Vo >= 14 ? dece_SinCerradura : dece_ConCerradura);
    est.SetCanal16(Vo >= 15 ? dec16_NoIncluir : dec16_IncluirDeAtornillar);
    est.SetCalidad(Vo >= 14 ? deca_Alta : deca_Normal);
    est.SetMicroventilacion(Vo >= 16);
    est.SetMetrosSelladoExtQue(Vo >= 16 ? dmolExceptoAbajo : dmolTodos);
    est.SetMetrosRecercadoQue(Vo >= 16 ? dmolExceptoAbajo : dmolTodos);

    // E 0 modules, 1 box, 2 cover strip, 3 to 5 the openings of the modules.
    est.SetModulos(3, {true, false}, true, true, false, false, true,
                   {modulo(1200, 1500), modulo(900, 1500), modulo(800, 1500)});
    TEstructuraElementos& els = est.Elementos();
    // Takes a slot ahead of the frames and gives it back once the last element is in place, so
    // that none of the later elements can occupy it. The hole left in the list is what BlobVolcado
    // prints as "libre" and the writer stores as -1.
    const int libre = els.Add(-1, deef_Hueco, deetHueco, {}, -1, -1, 0, false);

    const int cerco = ponElemento(est, 0, 0, deef_Recuadro, deetCerco, 1);
    const int div = ponDivisor(est, cerco, 0, 2, true);
    const int hc = ponElemento(est, div, 0, deef_Recuadro, deetHojaCorredera, 1);
    // Each sash type in the model gets an opening of its own, because the writer has a separate
    // branch for each of them.
    els.Items(hc)->Info.HojaCor_Apertura = dehc2Carriles3HojasEII3;
    const int f1 = ponElemento(est, hc, 0, deef_Relleno, deetVidrio);
    const int ha = ponElemento(est, div, 1, deef_Recuadro, deetHojaAbisagrada, 1);
    els.Items(ha)->Info.HojaAbi_Apertura = deha2HojasInt1;
    const int f2 = ponElemento(est, ha, 0, deef_Relleno, deetVidrioFrailero);

    const int cerco2 = ponElemento(est, 0, 1, deef_Recuadro, deetCerco, 1);
    const int divH = ponElemento(est, cerco2, 0, deef_DivisorH, deetDivisor, 4, false);
    // Three dimensions separate the four zones of the divider, at 375, 750 and 1125, the quarters
    // of the module's 1500.
    for (int k = 0; k < 3; ++k)
        est.Cotas().Add(divH, k, false, 375.0 * (k + 1), 0, 0, QStringLiteral("cota %1").arg(k));
    const int hp = ponElemento(est, divH, 0, deef_Recuadro, deetHojaPlegable, 1);
    els.Items(hp)->Info.HojaPle_Interno = true;
    els.Items(hp)->Info.HojaPle_ManHoja = 2;
    els.Items(hp)->Info.HojaPle_ManIzq = true;
    const int f3 = ponElemento(est, hp, 0, deef_Relleno, deetLamas);
    const int ho = ponElemento(est, divH, 1, deef_Recuadro, deetHojaOscilo, 1);
    els.Items(ho)->Info.HojaOsc_Apertura = deho2Hojas1;
    const int f4 = ponElemento(est, ho, 0, deef_Relleno, deetPanel);
    const int hpv = ponElemento(est, divH, 2, deef_Recuadro, deetHojaPivotante, 1);
    els.Items(hpv)->Info.HojaPiv_Apertura = dehp1HojaArr;
    // The mismatch between a glass element and its panel matters for version 10 only: there
    // BlobEsperado turns the element into deetPanel. The other fillings do not reach that branch.
    const int f5 = ponElemento(est, hpv, 0, deef_Relleno, deetVidrio); // holds a panel
    const int hv = ponElemento(est, divH, 3, deef_Recuadro, deetHojaVaiven, 1);
    els.Items(hv)->Info.HojaVai_Apertura = dehv2Hojas;
    const int junq = ponElemento(est, hv, 0, deef_Recuadro, deetJunquillo, 1);
    const int f6 = ponElemento(est, junq, 0, deef_Relleno, deetVidrio);
    els.LiberaItem(libre);

    TEstructuraPerfiles1& p1 = est.Perfiles1();
    // The four sides differ in code, in which end is inverted and in the manual flag, which side 3
    // alone carries. Before version 14 that flag is expected to be lost here, whereas the manual
    // P-JUNQ of side 2 below keeps it.
    for (int s = 1; s <= 4; ++s)
        p1.Add(cerco, 0, s, QStringLiteral("P-CERCO%1").arg(s), dpuPriCerco, QStringLiteral("SUB"), dpc45, dpc45,
               s == 1, s == 2, dptaNormal, s == 3, false);
    p1.Add(junq, 0, 1, QStringLiteral("P-JUNQ"), dpuPriJunquillo, QString(), dpc90, dpc0, false, false, dptaExterno,
           false, false);
    p1.Add(junq, 0, 2, QStringLiteral("P-JUNQ"), dpuPriJunquillo, QString(), dpc0, dpc9090, false, true, dptaExterno,
           true, false);
    p1.Add(hc, 0, 4, QStringLiteral("P-HOJA"), dpuPriHoja, QString(), dpc45, dpc135, false, false, dptaMadera, false,
           false);
    p1.Add(div, 0, 5, QStringLiteral("P-DIV"), dpuPriDivisor, QStringLiteral("D"), dpc9090, dpc90, false, false,
           dptaInterno, false, false);

    TEstructuraPerfiles2& p2 = est.Perfiles2();
    // Two secondary profiles share element, zone and side, so only their number N tells them
    // apart. The dump shows N but the writer does not store it, which makes the order of the
    // records significant.
    p2.Add(cerco, 0, 1, QStringLiteral("S-GUIA"), dpuSecGuia, QStringLiteral("G"), dpc0, dpc0, dptaInterno, true,
           false);
    p2.Add(cerco, 0, 1, QStringLiteral("S-ACOP"), dpuSecAcople, QString(), dpc45, dpc0, dptaNormal, false, false);
    p2.Add(cerco2, 0, 3, QStringLiteral("S-TAPA"), dpuSecTapajuntas, QString(), dpc45, dpc45, dptaMadera, false,
           false);

    TEstructuraAccesorios& ac = est.Accesorios();
    ac.Add(cerco, 0, 1, QStringLiteral("A-UNO"), 2, 1.5, 3, 100, 2000, -1, true, false, false);
    // The "JQ" prefix is what blobEsJunquillo looks for. The accessory stands between two others
    // of the same side so that its removal in BlobEsperado takes place inside the list and not at
    // its end.
    ac.Add(cerco, 0, 1, QStringLiteral("JQ-CLIP"), 4, 0.0, 0, 0, 0, -1, false, false, false);
    ac.Add(cerco, 0, 1, QStringLiteral("A-TRES"), 1, 2.25, 0, 0, 0, 1, false, true, false);
    ac.Add(hc, 0, 2, QStringLiteral("A-HOJA"), 6, 0.0, 0, 0, 0, -1, false, false, false);

    TEstructuraPaneles& pa = est.Paneles();
    pa.Add(f1, deptVidrio, QStringLiteral("VID-1"), QStringLiteral("BARR"), QString(), false, false, 2, 3, false);
    pa.Add(f2, deptVidrioFrailero, QStringLiteral("VID-F"), QString(), QStringLiteral("FRA-1"), true, true, 0, 0,
           false);
    pa.Add(f3, deptLamas, QStringLiteral("LAM-1"), QString(), QString(), false, true, 0, 0, false);
    pa.Add(f4, deptPanel, QStringLiteral("PAN-1"), QString(), QString(), false, true, 0, 0, false);
    pa.Add(f5, deptPanel, QStringLiteral("PAN-2"), QString(), QString(), false, true, 0, 0, false);
    pa.Add(f6, deptVidrio, QStringLiteral("VID-2"), QString(), QString(), true, true, 0, 0, false);
    est.Cajones().Add(1, QStringLiteral("CAJ-1"), false);
    est.CalcularDibujo();

    // Presup is first looked at below this point, so a priced structure without calculation cannot
    // be asked for.
    if (!Calc)
        return est;

    // The dimensions get 10 and 600, then 11 and 601, then 12 and 602. The two statements must
    // keep their order, since the second one advances i.
    int i = 0;
    for (TEstructuraCota& c : est.Cotas().Lista()) {
        c.CalcMedValorIni = 10 + i;
        c.CalcMedValorAbs = 600 + i++;
    }
    for (TEstructuraCajon& c : est.Cajones().Lista()) {
        c.CalcInfL = 1.25, c.CalcInfT = 2.5, c.CalcInfR = 3.75, c.CalcInfB = 4.125, c.CalcInfA = 5.5;
        c.CalcInfD = 6.25, c.CalcMedHueAncho = 2880.5, c.CalcMedHueAlto = 160.25;
        c.CalcMedAncho = 2900, c.CalcMedAlto = 180;
    }
    i = 0;
    for (TEstructuraPanel& p : est.Paneles().Lista()) {
        // Counting starts at 1 here: the first panel gets 11.5, 12.25, 13.125 and 14.75, with
        // measures 501 and 601. The fractions used are exact in binary, so a stored double must
        // come back identical.
        const double k = ++i;
        p.CalcInfL = 10.5 + k, p.CalcInfT = 11.25 + k, p.CalcInfR = 12.125 + k, p.CalcInfB = 13.75 + k;
        p.CalcMedAncho = 500 + i, p.CalcMedAlto = 600 + i;
        // The second set of measures belongs to this panel type alone, as in the writer. Filling
        // it for another type would set values that no blob carries, and the comparison would
        // fail.
        if (p.PanelTipo == deptVidrioFrailero) {
            p.CalcInfL2 = 20.5, p.CalcInfT2 = 21.5, p.CalcInfR2 = 22.5, p.CalcInfB2 = 23.5;
            p.CalcMedAncho2 = 450, p.CalcMedAlto2 = 550;
        }
        // The third set is left out for slats for the same reason: the writer skips it for
        // deptLamas.
        if (p.PanelTipo != deptLamas) {
            p.CalcInfL3 = 30.25 + k, p.CalcInfT3 = 31.25, p.CalcInfR3 = 32.25, p.CalcInfB3 = 33.25;
            p.CalcMedAncho3 = 480 + i, p.CalcMedAlto3 = 580 + i;
        }
    }
    // From here i runs on through three lists without a reset. The eight main profiles use 0 to 7,
    // the three secondary ones 8 to 10 and the accessories start at 11, so the first secondary
    // profile measures 708 and the first accessory has 11.5 units. Adding a profile shifts the
    // figures of the lists after it.
    i = 0;
    for (TEstructuraPerfil1& p : est.Perfiles1().Lista()) {
        p.CalcInfI = 1.5 + i, p.CalcInfC = 2.25 + i, p.CalcInfD = 3.125 + i;
        p.CalcMedMedida = 1000 + i++;
    }
    for (TEstructuraPerfil2& p : est.Perfiles2().Lista()) {
        p.CalcInfC = 7.75 + i;
        p.CalcMedMedida = 700 + i++;
    }
    for (TEstructuraAccesorio& a : est.Accesorios().Lista())
        a.CalcMedUnidades = 0.5 + i++;

    // Both helpers blank a priced value when Presup is off. The writer stores none of these fields
    // in that case but BlobVolcado prints them regardless, so a value left behind would show up as
    // a difference.
    const auto pr = [&](const char* s) { return Presup ? QString::fromLatin1(s) : QString(); };
    const auto pd = [&](double d) { return Presup ? d : 0.0; };
    est.DesCajones().Add(QStringLiteral("CAJ-1"), 2900, 180, 2880, 160, 1, pd(0.52), pr("RG-C"), pr("PROV1"), pd(40),
                         pd(10), pd(5), false);
    TEstructuraDesPanel v;
    v.DesPanelTipo = dedp_Vidrio;
    v.PanelCodigo = QStringLiteral("VID-1");
    v.PanelAncho = 500, v.PanelAlto = 600;
    v.BarroCodigo = QStringLiteral("BARR");
    // 123456 does not fit in 16 bits, so this field shows whether the longer integer is really
    // used for it when writing and reading.
    v.BarroHor = 2, v.BarroVer = 3, v.BarroMilim = 123456, v.BarroCruces = 6;
    v.Cantidad = 1;
    if (Presup) {
        v.Presup_Panel_Acabado = QStringLiteral("ACV"), v.Presup_Panel_Subacabado = QStringLiteral("SACV");
        double d = 0.5;
        // Sixteen fields get rising values, 1.75, 3, 4.25 and so on up to 20.5. As no two are
        // equal, a pair read in the wrong order cannot go unnoticed. The sequence is that of the
        // version 19 record.
        for (double* x : {&v.Presup_Panel_M2, &v.Presup_Panel_MH, &v.Presup_Panel_MV, &v.Presup_Panel_Kg,
                          &v.Presup_Panel_ProvCoste_RE, &v.Presup_Panel_ProvCoste_M2, &v.Presup_Panel_ProvCoste_M2_R1P,
                          &v.Presup_Panel_ProvCoste_M2_R1V, &v.Presup_Panel_ProvCoste_M2_R2P,
                          &v.Presup_Panel_ProvCoste_M2_R2V, &v.Presup_Panel_ProvCoste_MC,
                          &v.Presup_Panel_ProvCoste_MC_RP, &v.Presup_Panel_ProvCoste_MC_RV,
                          &v.Presup_Panel_ProvCoste_MI, &v.Presup_Panel_ProvCoste_MI_RP,
                          &v.Presup_Panel_ProvCoste_MI_RV})
            *x = (d += 1.25);
        v.Presup_Barro_Acabado = QStringLiteral("ACB"), v.Presup_Barro_Subacabado = QStringLiteral("SACB");
        v.Presup_Barro_Metros = 3.5, v.Presup_Barro_ProvCoste_M = 2.75, v.Presup_Barro_ProvCoste_C = 0.625;
        v.Presup_Reagrupa = QStringLiteral("RG-V"), v.Presup_Proveedor = QStringLiteral("PROV2");
        // 100 net of 50 % and 25 % is 37.5: exact both ways.
        v.Presup_ProvCoste = 100, v.Presup_ProvDto1 = 50, v.Presup_ProvDto2 = 25;
    }
    est.DesPaneles().Add(v, false);
    // A second record with few priced fields and no discounts assigned, beside the first one that
    // fills them all.
    TEstructuraDesPanel p;
    p.DesPanelTipo = dedp_Panel;
    p.PanelCodigo = QStringLiteral("PAN-1");
    p.PanelAncho = 400, p.PanelAlto = 300, p.Cantidad = 2;
    if (Presup) {
        p.Presup_Panel_Acabado = QStringLiteral("ACP");
        p.Presup_Panel_M2 = 0.24, p.Presup_Panel_ProvCoste_M2 = 31;
        p.Presup_ProvCoste = 80;
    }
    est.DesPaneles().Add(p, false);
    est.DesPerfiles().Add(QStringLiteral("P-CERCO1"), dpc45, dpc45, dptaNormal, 1200, false, 2, pr("AC1"),
                          pr("SAC1"), pr("RG-P"), pr("PROV3"), pd(12.5), pd(5), pd(2.5), false);
    est.DesPerfiles().Add(QStringLiteral("P-HOJA"), dpc45, dpc135, dptaMadera, 800, false, 4, pr("AC2"), pr(""),
                          pr("RG-P"), pr("PROV3"), pd(9.75), pd(0), pd(0), false);
    // The one profile with the precerco flag set; the lists of profiles and accessories each hold
    // at least one record with it and one without.
    est.DesPerfiles().Add(QStringLiteral("P-PRE"), dpc0, dpc0, dptaNormal, 1500, true, 1, pr("AC3"), pr("SAC3"),
                          pr(""), pr("PROV4"), pd(4), pd(1), pd(1), false);
    est.DesAccesorios().Add(QStringLiteral("A-UNO"), false, false, 4.5, pr("AC4"), pr("SAC4"), pr("RG-A"),
                            pr("PROV5"), pd(0.35), pd(3), pd(0), false);
    est.DesAccesorios().Add(QStringLiteral("ACC-M"), false, true, 2, pr("AC5"), pr(""), pr(""), pr("PROV5"), pd(1.5),
                            pd(0), pd(0), false);
    est.DesAccesorios().Add(QStringLiteral("A-PRE"), true, false, 1.25, pr("AC6"), pr(""), pr(""), pr(""), pd(2.5),
                            pd(0), pd(0), false);

    TEstructuraCalculados& c = est.CalculadosEscribe();
    c.MetrosSelladoInt = 3.5, c.MetrosSelladoExt = 4.25, c.MetrosRecercado = 6.75;
    c.CalcOk = true;
    // Decides, together with the version, whether the writer emits the priced part of each record.
    c.CalcPresupOk = Presup;
    if (Presup) {
        c.PresupCostePrP = 11.5, c.PresupCostePrA = 12.5, c.PresupCostePer = 13.5, c.PresupCosteAcc = 14.5;
        c.PresupCosteMic = 15.5, c.PresupCosteVid = 16.5, c.PresupCostePan = 17.5, c.PresupCosteCaj = 18.5;
    }
    // Each breakdown list has a price flag of its own, which the dump prints, so they are kept in
    // step with CalcPresupOk.
    est.DesPerfiles().SetPresupOk(Presup);
    est.DesAccesorios().SetPresupOk(Presup);
    est.DesPaneles().SetPresupOk(Presup);
    est.DesCajones().SetPresupOk(Presup);
    return est;
}

// ---- Dump ----

namespace {

// Seventeen significant digits are enough to tell any two different finite doubles apart, so equal
// text means equal value and no tolerance hides a small loss.
QString blobTxt(double d) { return QString::number(d, 'g', 17); }
QString blobTxt(int i) { return QString::number(i); }
// Text must reach these overloads as a QString. A plain character pointer converts to bool before
// it converts to QString, and would be printed as T.
QString blobTxt(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }
// The quotes make an empty string and stray blanks visible in the dump.
QString blobTxt(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// Joins the label and the values with one blank before each value, so blobLinea("libre", 6) gives
// "libre 6". The fold over the comma operator keeps them in argument order. The blobTxt overloads
// have to stay above this template, since for built-in types such as int and double a later
// declaration would not be found.
template <class... V> QString blobLinea(const char* que, const V&... v)
{
    QString l = QString::fromLatin1(que);
    ((l += QLatin1Char(' ') + blobTxt(v)), ...);
    return l;
}

} // namespace

// Walks the structure in a fixed order and prints the lists in their own order, so a lost, added
// or moved record changes the lines. Fields are printed whether or not they apply to the record,
// which also exposes values that should have stayed empty. A new stored field needs a place here,
// or its loss goes unseen.
QStringList BlobVolcado(const TEstructura& e)
{
    QStringList r;
    r << blobLinea("medidas", e.Ancho(), e.Alto(), e.SepVano()) << blobLinea("serie", e.Serie(), e.Vidrio())
      << blobLinea("opciones", int(e.Junquillos()), int(e.Sellado()), int(e.JuntaCentral()), int(e.TipoCierre()),
                   int(e.Canal16()), int(e.Calidad()), e.Microventilacion())
      << blobLinea("vidrio", int(e.VidrioCantos()), e.VidrioIntercalario(), e.VidrioInc(), e.PanelInc())
      << blobLinea("metros", e.MetrosSelladoInt(), e.MetrosSelladoExt(), int(e.MetrosSelladoExtQue()),
                   e.MetrosRecercado(), int(e.MetrosRecercadoQue()));
    const TEstructuraCalculados& c = e.Calculados();
    r << blobLinea("calc", c.CalcOk, c.CalcPresupOk, c.PresupCostePrP, c.PresupCostePrA, c.PresupCostePer,
                   c.PresupCosteAcc, c.PresupCosteMic, c.PresupCosteVid, c.PresupCostePan, c.PresupCosteCaj)
      << blobLinea("presupok", e.DesPerfiles().PresupOk(), e.DesAccesorios().PresupOk(), e.DesPaneles().PresupOk(),
                   e.DesCajones().PresupOk())
      << blobLinea("modulos", e.ElementoPrimero(), e.ModulosCount(), e.ModulosCajonHay(), e.ModulosTapajuntasHay(),
                   e.ModulosTapajuntasAbajo(), e.ModulosPrecercoHay(), e.ModulosPrecercoAbajo());
    for (int i = 0; i < e.ModulosCount(); ++i) {
        const TEstructuraModulo* m = e.Modulos(i);
        r << blobLinea("modulo", m->Ancho, m->Alto, m->Suelo, m->Serie, e.ModulosDivisoresHay(i));
    }
    r << blobLinea("huecos", e.Elementos().Count());
    for (int i = 0; i < e.Elementos().Count(); ++i) {
        const TEstructuraElemento* el = e.Elementos().EnUso(i);
        // A free slot is printed with its index, so that a hole in another position counts as a
        // difference.
        if (!el) {
            r << blobLinea("libre", i);
            continue;
        }
        const TEstructuraElementoInfo& f = el->Info;
        // The openings of all sash types are printed for each element, although the writer stores
        // just the one that fits its type. An opening read into the wrong member thus appears in
        // the line.
        QString l = blobLinea("elemento", el->E, int(el->Forma), int(el->Tipo), int(f.HojaCor_Apertura),
                              int(f.HojaAbi_Apertura), int(f.HojaOsc_Apertura), int(f.HojaPiv_Apertura),
                              int(f.HojaVai_Apertura), f.HojaPle_Interno, f.HojaPle_ManHoja, f.HojaPle_ManIzq,
                              el->ParentE, el->ParentZ, el->ZonasCount, el->ZonasHor);
        for (int h : el->Childs)
            l += QStringLiteral(" c") + blobTxt(h);
        // The empty label makes blobLinea start with a blank, so a piece reads as "t" followed by
        // its five numbers.
        for (const TEstructuraElementoTrozo& t : el->Trozos)
            l += QStringLiteral(" t") + blobLinea("", t.Z, t.S, t.ZF, t.CI, t.CD);
        r << l;
    }
    for (const TEstructuraCota& x : e.Cotas().Lista())
        r << blobLinea("cota", x.E, x.Z, x.EsRelativa, x.ValorAbs, x.ValorRel1, x.ValorRel2, x.Descripcion,
                       x.CalcMedValorIni, x.CalcMedValorAbs);
    for (const TEstructuraCajon& x : e.Cajones().Lista())
        r << blobLinea("cajon", x.E, x.Codigo, x.CalcInfL, x.CalcInfT, x.CalcInfR, x.CalcInfB, x.CalcInfA, x.CalcInfD,
                       x.CalcMedHueAncho, x.CalcMedHueAlto, x.CalcMedAncho, x.CalcMedAlto);
    for (const TEstructuraPanel& x : e.Paneles().Lista())
        r << blobLinea("panel", x.E, int(x.PanelTipo), x.Codigo, x.CodigoBarrotillo, x.CodigoFrailero, x.Manual,
                       x.Horizontal, x.BarrotillosHor, x.BarrotillosVer, x.CalcInfL, x.CalcInfT, x.CalcInfR,
                       x.CalcInfB, x.CalcMedAncho, x.CalcMedAlto)
          << blobLinea("  2/3", x.CalcInfL2, x.CalcInfT2, x.CalcInfR2, x.CalcInfB2, x.CalcMedAncho2, x.CalcMedAlto2,
                       x.CalcInfL3, x.CalcInfT3, x.CalcInfR3, x.CalcInfB3, x.CalcMedAncho3, x.CalcMedAlto3);
    for (const TEstructuraPerfil1& x : e.Perfiles1().Lista())
        r << blobLinea("perfil1", x.E, x.Z, x.S, x.Codigo, int(x.Utilizacion), x.Subutilizacion, int(x.CorteI),
                       int(x.CorteD), x.InversoI, x.InversoD, int(x.TipoAcabado), x.Manual, x.CalcInfI, x.CalcInfC,
                       x.CalcInfD, x.CalcMedMedida);
    for (const TEstructuraPerfil2& x : e.Perfiles2().Lista())
        r << blobLinea("perfil2", x.E, x.Z, x.S, x.N, x.Codigo, int(x.Utilizacion), x.Subutilizacion, int(x.CorteI),
                       int(x.CorteD), int(x.TipoAcabado), x.Manual, x.CalcInfC, x.CalcMedMedida);
    for (const TEstructuraAccesorio& x : e.Accesorios().Lista())
        r << blobLinea("accesorio", x.E, x.Z, x.S, x.N, x.Codigo, x.Unidades, x.Factor, x.UnidadesMinimas,
                       x.MedidaDe, x.MedidaA, x.AsociadoAPerfil, x.Manual, x.Microventilacion, x.CalcMedUnidades);
    for (const TEstructuraDesCajon& x : e.DesCajones().Lista())
        r << blobLinea("descajon", x.Codigo, x.Ancho, x.Alto, x.HueAncho, x.HueAlto, x.Cantidad, x.Presup_M2,
                       x.Presup_Reagrupa, x.Presup_Proveedor, x.Presup_ProvCoste, x.Presup_ProvDto1,
                       x.Presup_ProvDto2);
    for (const TEstructuraDesPanel& x : e.DesPaneles().Lista()) {
        // One panel takes three lines: identity and quantity, the panel's own prices, then the
        // bars and the supplier's cost. The indented labels mark the last two as continuations.
        r << blobLinea("despanel", int(x.DesPanelTipo), x.PanelCodigo, x.PanelAncho, x.PanelAlto, x.BarroCodigo,
                       x.BarroHor, x.BarroVer, x.BarroMilim, x.BarroCruces, x.Cantidad, x.Presup_Panel_Acabado,
                       x.Presup_Panel_Subacabado)
          << blobLinea("  panel", x.Presup_Panel_M2, x.Presup_Panel_MH, x.Presup_Panel_MV, x.Presup_Panel_Kg,
                       x.Presup_Panel_ProvCoste_RE, x.Presup_Panel_ProvCoste_M2, x.Presup_Panel_ProvCoste_M2_R1P,
                       x.Presup_Panel_ProvCoste_M2_R1V, x.Presup_Panel_ProvCoste_M2_R2P,
                       x.Presup_Panel_ProvCoste_M2_R2V, x.Presup_Panel_ProvCoste_MC, x.Presup_Panel_ProvCoste_MC_RP,
                       x.Presup_Panel_ProvCoste_MC_RV, x.Presup_Panel_ProvCoste_MI, x.Presup_Panel_ProvCoste_MI_RP,
                       x.Presup_Panel_ProvCoste_MI_RV)
          << blobLinea("  barro", x.Presup_Barro_Acabado, x.Presup_Barro_Subacabado, x.Presup_Barro_Metros,
                       x.Presup_Barro_ProvCoste_M, x.Presup_Barro_ProvCoste_C, x.Presup_Reagrupa, x.Presup_Proveedor,
                       x.Presup_ProvCoste, x.Presup_ProvDto1, x.Presup_ProvDto2);
    }
    for (const TEstructuraDesPerfil& x : e.DesPerfiles().Lista())
        r << blobLinea("desperfil", x.Codigo, int(x.CorteI), int(x.CorteD), int(x.TipoAcabado), x.Medida, x.EsPrecerco,
                       x.Cantidad, x.Presup_Acabado, x.Presup_Subacabado, x.Presup_Reagrupa, x.Presup_Proveedor,
                       x.Presup_ProvCoste, x.Presup_ProvDto1, x.Presup_ProvDto2);
    for (const TEstructuraDesAccesorio& x : e.DesAccesorios().Lista())
        r << blobLinea("desaccesorio", x.Codigo, x.EsPrecerco, x.EsMicroventilacion, x.Unidades, x.Presup_Acabado,
                       x.Presup_Subacabado, x.Presup_Reagrupa, x.Presup_Proveedor, x.Presup_ProvCoste,
                       x.Presup_ProvDto1, x.Presup_ProvDto2);
    return r;
}

// ---- Writer of the older versions ----

namespace {

// The first old two-character code of each use.
QString blobUsoAntiguo(TDatosPerfil_Utilizacion u)
{
    switch (u) {
    case dpuPriPrecerco: return QStringLiteral("10");
    case dpuPriTapajuntas: return QStringLiteral("15");
    case dpuPriGuia: return QStringLiteral("30");
    case dpuPriRecogeVierte: return QStringLiteral("35");
    case dpuPriCerco: return QStringLiteral("20");
    case dpuPriDivisor: return QStringLiteral("00");
    case dpuPriHoja: return QStringLiteral("40");
    case dpuPriJunquillo: return QStringLiteral("60");
    case dpuPriAcople: return QStringLiteral("65");
    case dpuSecTapajuntas: return QStringLiteral("C0");
    case dpuSecGuia: return QStringLiteral("H0");
    case dpuSecRecogeVierte: return QStringLiteral("B0");
    case dpuSecAcople: return QStringLiteral("L0");
    case dpuSecInversora: return QStringLiteral("I0");
    case dpuSecPletina: return QStringLiteral("F0");
    // A use without an entry gives an empty code, which is then written as an empty string.
    default: return QString();
    }
}

// Maps the current ordinals to the different order used up to version 12. Ordinals 1 to 4 become 0
// to 3, 9 to 18 become 4 to 13, and 5 to 8 become 14 to 17, so the blocks neither overlap nor
// leave a gap. The subtraction of one that serves the other sash types would give wrong codes
// here.
int blobCorrederaAntigua(TDatosEstructura_HojaCorredera h)
{
    const int o = int(h);
    if (o >= 1 && o <= 4)
        return o - 1;
    if (o >= 9 && o <= 18)
        return o - 5;
    if (o >= 5 && o <= 8)
        return o + 9;
    // Whatever the three ranges above do not cover ends here, as 18 for this one value and as 19
    // for the rest.
    return o == int(dehc1CarrilFijoYHoja) ? 18 : 19;
}

// Codes used by version 15 alone. They are spelled out so that they do not depend on the order of
// the enumeration, whereas version 16 and later store the ordinal itself.
int blobCanal16Codigo(TDatosEstructura_Canal16 c)
{
    switch (c) {
    case dec16_IncluirDeAtornillar: return 1;
    case dec16_IncluirDePletina: return 2;
    case dec16_NoIncluir: return 3;
    default: return 0;
    }
}

// Recognises the accessory by its code prefix, with case respected. The writer and BlobEsperado
// both use it, so the records flagged in the old blobs are the same ones the expectation drops.
bool blobEsJunquillo(const TEstructuraAccesorio& a) { return a.Codigo.startsWith(QStringLiteral("JQ")); }

} // namespace

// Emits the fields in the exact order of version v, with nothing but counts, types and flags to
// guide a reader, so moving one call shifts all that follows. Three conditions shape the result:
// the version, the calculated flag and the priced flag. The structure itself is not changed.
QByteArray BlobEscribeVersion(const TEstructura& e, int v)
{
    TFileBinary f;
    // Set before the first string is written, so that the whole blob uses one character format.
    f.SetCharFormat(fcf_Ansi8);
    // These short names narrow without a check: s8 holds -128 to 127 and s16 up to 32767. The
    // model's measures, such as 2900, stay within that range; larger values would wrap silently.
    const auto s8 = [&](int x) { f.Write_Shortint(qint8(x)); };
    const auto s16 = [&](int x) { f.Write_Smallint(qint16(x)); };
    const auto d = [&](double x) { f.Write_Double(x); };
    const auto b = [&](bool x) { f.Write_Boolean(x); };
    const auto str = [&](const QString& x) { f.Write_String(x); };
    // At version 12 an ordinal 3 is stored as 2, at version 13 as 3. The shift applies to shapes,
    // types, openings and finishes, but not to the cuts CorteI and CorteD, which are written
    // unshifted in all versions.
    const int menos = v <= 12 ? 1 : 0; // ordinals stored one below
    const bool calc = e.CalcOk();
    // Versions 10 and 11 have no priced data, so a priced structure is written there as a merely
    // calculated one. BlobEsperado clears the prices to match.
    const bool presup = v >= 12 && e.CalcPresupOk();

    // The mark is exactly nine characters long, so the terminating zero is not written. The
    // version follows at once, ahead of anything that depends on it.
    f.Write_Buffer("TALVEXEst", 9);
    s8(v);
    d(e.Ancho()), d(e.Alto()), d(e.SepVano());
    str(e.Serie());
    if (v >= 16) {
        s8(e.Junquillos()), s8(e.Sellado()), s8(e.JuntaCentral()), s8(e.TipoCierre()), s8(e.Canal16());
        s8(e.Calidad()), b(e.Microventilacion());
    } else if (v == 15) {
        s8(e.Junquillos()), s8(e.Sellado()), s8(e.JuntaCentral()), s8(e.TipoCierre());
        s8(blobCanal16Codigo(e.Canal16())), s8(e.Calidad());
    } else if (v == 14) {
        // In this version the lock comes before the central joint; from 15 on the two are the
        // other way round. Merging the branches would swap the values.
        s8(e.Junquillos()), s8(e.Sellado()), s8(e.TipoCierre()), s8(e.JuntaCentral()), s8(e.Calidad());
    } else if (v == 13) {
        s8(e.Junquillos()), s8(e.Sellado());
    } else {
        // Up to version 12 both options travel as text: the bead as a decimal number one below its
        // ordinal, the sealing through its text form.
        str(QString::number(int(e.Junquillos()) - 1));
        str(DatosEstructura_Sellado_Texto(e.Sellado(), 1));
    }
    str(e.Vidrio());
    if (v >= 18)
        s8(e.VidrioCantos());
    if (v >= 19)
        b(e.VidrioIntercalario());
    // The metres stand before the calculated flag and are written even when there is no
    // calculation. That is why BlobSinCalculos keeps them.
    if (v >= 16) {
        s16(e.VidrioInc()), s16(e.PanelInc());
        d(e.MetrosSelladoInt()), d(e.MetrosSelladoExt()), s8(e.MetrosSelladoExtQue());
        d(e.MetrosRecercado()), s8(e.MetrosRecercadoQue());
    }
    b(calc);
    if (v >= 12)
        b(presup);
    if (presup) {
        const TEstructuraCalculados& c = e.Calculados();
        d(c.PresupCostePrP), d(c.PresupCostePrA), d(c.PresupCostePer), d(c.PresupCosteAcc);
        // This cost sits in the middle of the row, so an older blob closes the gap and the next
        // three move up by one double.
        if (v >= 16)
            d(c.PresupCosteMic);
        d(c.PresupCosteVid), d(c.PresupCostePan), d(c.PresupCosteCaj);
    }
    s16(e.ElementoPrimero());
    s16(e.ModulosCount());
    // A flag belongs to the joint between two modules: three modules give two flags, and one or
    // none gives no flag.
    for (int i = 0; i + 1 < e.ModulosCount(); ++i)
        b(e.ModulosDivisoresHay(i));
    b(e.ModulosCajonHay()), b(e.ModulosTapajuntasHay()), b(e.ModulosTapajuntasAbajo());
    b(e.ModulosPrecercoHay()), b(e.ModulosPrecercoAbajo());
    for (int i = 0; i < e.ModulosCount(); ++i) {
        const TEstructuraModulo* m = e.Modulos(i);
        d(m->Ancho), d(m->Alto), d(m->Suelo), str(m->Serie);
    }

    // The count includes the free slots, and each of these is stored as a lone -1. Parents and
    // children refer to elements by index, so skipping a hole would make those references point to
    // the wrong element.
    s16(e.Elementos().Count());
    for (int i = 0; i < e.Elementos().Count(); ++i) {
        const TEstructuraElemento* el = e.Elementos().EnUso(i);
        if (!el) {
            s16(-1);
            continue;
        }
        s16(el->E), s8(el->Forma - menos), s8(el->Tipo - menos);
        // Elements that are not sashes write nothing here, so the length of the record depends on
        // the type stored just before.
        switch (el->Tipo) {
        case deetHojaCorredera:
            s8(v <= 12 ? blobCorrederaAntigua(el->Info.HojaCor_Apertura) : int(el->Info.HojaCor_Apertura));
            break;
        case deetHojaAbisagrada: s8(el->Info.HojaAbi_Apertura - menos); break;
        case deetHojaOscilo: s8(el->Info.HojaOsc_Apertura - menos); break;
        case deetHojaPivotante: s8(el->Info.HojaPiv_Apertura - menos); break;
        case deetHojaVaiven: s8(el->Info.HojaVai_Apertura - menos); break;
        case deetHojaPlegable:
            b(el->Info.HojaPle_Interno), s8(el->Info.HojaPle_ManHoja), b(el->Info.HojaPle_ManIzq);
            break;
        default: break;
        }
        s16(el->ParentE), s8(el->ParentZ), s8(el->ZonasCount), b(el->ZonasHor);
        // The children go out without a count of their own, unlike the pieces below, whose number
        // is written first.
        for (int h : el->Childs)
            s16(h);
        s8(el->TrozosCount());
        for (const TEstructuraElementoTrozo& t : el->Trozos)
            s8(t.Z), s8(t.S), s8(t.ZF), s8(t.CI), s8(t.CD);
    }

    s16(e.Cotas().Count());
    for (const TEstructuraCota& x : e.Cotas().Lista()) {
        s16(x.E), s8(x.Z), b(x.EsRelativa), d(x.ValorAbs), s8(x.ValorRel1), s8(x.ValorRel2), str(x.Descripcion);
        if (calc)
            s16(x.CalcMedValorIni), s16(x.CalcMedValorAbs);
    }
    s16(e.Cajones().Count());
    for (const TEstructuraCajon& x : e.Cajones().Lista()) {
        s16(x.E), str(x.Codigo);
        if (calc) {
            d(x.CalcInfL), d(x.CalcInfT), d(x.CalcInfR), d(x.CalcInfB), d(x.CalcInfA), d(x.CalcInfD);
            d(x.CalcMedHueAncho), d(x.CalcMedHueAlto), s16(x.CalcMedAncho), s16(x.CalcMedAlto);
        }
    }
    s16(e.Paneles().Count());
    for (const TEstructuraPanel& x : e.Paneles().Lista()) {
        s16(x.E);
        // Version 10 knows only glass or not glass. Shuttered glass, slats and panels all become
        // false and cannot be told apart afterwards.
        if (v == 10)
            b(x.PanelTipo == deptVidrio);
        else
            s8(x.PanelTipo - menos);
        str(x.Codigo);
        if (v >= 11)
            str(x.CodigoBarrotillo), str(x.CodigoFrailero);
        b(v >= 14 ? x.Manual : true); // before 14 a flag that is ignored
        if (v >= 11)
            b(x.Horizontal), s8(x.BarrotillosHor), s8(x.BarrotillosVer);
        // Skips the measures of this record only; the next panel follows directly.
        if (!calc)
            continue;
        d(x.CalcInfL), d(x.CalcInfT), d(x.CalcInfR), d(x.CalcInfB), s16(x.CalcMedAncho), s16(x.CalcMedAlto);
        // The optional sets depend on the type already written. From version 16 a shuttered glass
        // carries three sets, a slat panel one, and the other types the first and the third.
        if (v >= 11 && x.PanelTipo == deptVidrioFrailero)
            d(x.CalcInfL2), d(x.CalcInfT2), d(x.CalcInfR2), d(x.CalcInfB2), s16(x.CalcMedAncho2), s16(x.CalcMedAlto2);
        if (v >= 16 && x.PanelTipo != deptLamas)
            d(x.CalcInfL3), d(x.CalcInfT3), d(x.CalcInfR3), d(x.CalcInfB3), s16(x.CalcMedAncho3), s16(x.CalcMedAlto3);
    }
    s16(e.Perfiles1().Count());
    for (const TEstructuraPerfil1& x : e.Perfiles1().Lista()) {
        s16(x.E), s8(x.Z), s8(x.S), str(x.Codigo);
        if (v <= 12)
            str(blobUsoAntiguo(x.Utilizacion));
        else
            s8(x.Utilizacion);
        str(x.Subutilizacion), s8(x.CorteI), s8(x.CorteD), b(x.InversoI), b(x.InversoD), s8(x.TipoAcabado - menos);
        // Before version 14 the flag has the opposite sense, so the manual P-CERCO3 is stored as
        // false.
        b(v >= 14 ? x.Manual : !x.Manual);
        if (calc)
            d(x.CalcInfI), d(x.CalcInfC), d(x.CalcInfD), s16(x.CalcMedMedida);
    }
    s16(e.Perfiles2().Count());
    for (const TEstructuraPerfil2& x : e.Perfiles2().Lista()) {
        s16(x.E), s8(x.Z), s8(x.S), str(x.Codigo);
        if (v <= 12)
            str(blobUsoAntiguo(x.Utilizacion));
        else
            s8(x.Utilizacion);
        str(x.Subutilizacion), s8(x.CorteI), s8(x.CorteD), s8(x.TipoAcabado - menos);
        if (v >= 14)
            b(x.Manual);
        else
            s8(7); // a value that is ignored
        if (calc)
            d(x.CalcInfC), s16(x.CalcMedMedida);
    }
    s16(e.Accesorios().Count());
    for (const TEstructuraAccesorio& x : e.Accesorios().Lista()) {
        s16(x.E), s8(x.Z), s8(x.S), str(x.Codigo);
        // Version 10 stores a use code as text, with the same "60" and "20" that blobUsoAntiguo
        // gives for a main bead and a main frame, followed by a second string.
        if (v == 10)
            str(blobEsJunquillo(x) ? QStringLiteral("60") : QStringLiteral("20")), str(QStringLiteral("X"));
        if (v >= 14)
            s16(x.Unidades);
        else
            d(x.Unidades);
        d(x.Factor);
        // The same position holds the minimum units from version 14, the bead flag in versions 11
        // to 13, and nothing in version 10.
        if (v >= 14)
            s16(x.UnidadesMinimas);
        else if (v >= 11)
            b(blobEsJunquillo(x));
        s16(x.MedidaDe), s16(x.MedidaA), s8(x.AsociadoAPerfil);
        if (v >= 14)
            b(x.Manual);
        if (v >= 16)
            b(x.Microventilacion);
        if (calc)
            d(x.CalcMedUnidades);
    }
    // An uncalculated blob ends here, without even zero counts for the four breakdown lists.
    if (!calc)
        return f.Bytes();

    s16(e.DesCajones().Count());
    for (const TEstructuraDesCajon& x : e.DesCajones().Lista()) {
        str(x.Codigo), s16(x.Ancho), s16(x.Alto), s16(x.HueAncho), s16(x.HueAlto), s16(x.Cantidad);
        // The commas make this one statement under the condition. A semicolon in their place would
        // write the remaining fields to unpriced blobs as well.
        if (presup)
            d(x.Presup_M2), str(x.Presup_Reagrupa), str(x.Presup_Proveedor), d(x.Presup_ProvCoste),
                d(x.Presup_ProvDto1), d(x.Presup_ProvDto2);
    }
    s16(e.DesPaneles().Count());
    for (const TEstructuraDesPanel& x : e.DesPaneles().Lista()) {
        if (v == 10)
            b(x.DesPanelTipo == dedp_Vidrio);
        else
            s8(x.DesPanelTipo - menos);
        str(x.PanelCodigo), s16(x.PanelAncho), s16(x.PanelAlto);
        if (v >= 11)
            str(x.BarroCodigo), s8(x.BarroHor), s8(x.BarroVer), f.Write_Longint(x.BarroMilim), s16(x.BarroCruces);
        s16(x.Cantidad);
        if (!presup)
            continue;
        str(x.Presup_Panel_Acabado), str(x.Presup_Panel_Subacabado);
        // The number of doubles grows with the version: two up to 16, six in 17, thirteen in 18
        // and sixteen from 19. The order changes too, since version 18 puts the cost per M2 ahead
        // of Kg while 19 puts it after RE.
        if (v <= 16) {
            d(x.Presup_Panel_M2), d(x.Presup_Panel_ProvCoste_M2);
        } else if (v == 17) {
            d(x.Presup_Panel_M2), d(x.Presup_Panel_MH), d(x.Presup_Panel_MV), d(x.Presup_Panel_ProvCoste_M2);
            // The closing -999 comes from no field of the structure. It has to be written all the
            // same, because the strings of the bars begin right after it.
            d(x.Presup_Panel_ProvCoste_MC), d(-999);
        } else if (v == 18) {
            d(x.Presup_Panel_M2), d(x.Presup_Panel_MH), d(x.Presup_Panel_MV), d(x.Presup_Panel_ProvCoste_M2);
            d(x.Presup_Panel_Kg), d(x.Presup_Panel_ProvCoste_RE), d(x.Presup_Panel_ProvCoste_M2_R1P);
            d(x.Presup_Panel_ProvCoste_M2_R1V), d(x.Presup_Panel_ProvCoste_M2_R2P), d(x.Presup_Panel_ProvCoste_M2_R2V);
            d(x.Presup_Panel_ProvCoste_MC), d(x.Presup_Panel_ProvCoste_MC_RP), d(x.Presup_Panel_ProvCoste_MC_RV);
        } else {
            for (double y : {x.Presup_Panel_M2, x.Presup_Panel_MH, x.Presup_Panel_MV, x.Presup_Panel_Kg,
                             x.Presup_Panel_ProvCoste_RE, x.Presup_Panel_ProvCoste_M2, x.Presup_Panel_ProvCoste_M2_R1P,
                             x.Presup_Panel_ProvCoste_M2_R1V, x.Presup_Panel_ProvCoste_M2_R2P,
                             x.Presup_Panel_ProvCoste_M2_R2V, x.Presup_Panel_ProvCoste_MC,
                             x.Presup_Panel_ProvCoste_MC_RP, x.Presup_Panel_ProvCoste_MC_RV,
                             x.Presup_Panel_ProvCoste_MI, x.Presup_Panel_ProvCoste_MI_RP,
                             x.Presup_Panel_ProvCoste_MI_RV})
                d(y);
        }
        str(x.Presup_Barro_Acabado), str(x.Presup_Barro_Subacabado);
        d(x.Presup_Barro_Metros), d(x.Presup_Barro_ProvCoste_M), d(x.Presup_Barro_ProvCoste_C);
        str(x.Presup_Reagrupa), str(x.Presup_Proveedor);
        // Up to version 17 the cost is stored net of both discounts.
        const double neto = x.Presup_ProvCoste * (1 - x.Presup_ProvDto1 / 100) * (1 - x.Presup_ProvDto2 / 100);
        // For the first panel 100 * 0.5 * 0.75 gives 37.5 in version 17 and 100 in version 18. The
        // discounts are stored beside it, so the full cost can be worked back and BlobEsperado
        // leaves it untouched. Drawers, profiles and accessories store their cost undiscounted in
        // all versions.
        d(v <= 17 ? neto : x.Presup_ProvCoste), d(x.Presup_ProvDto1), d(x.Presup_ProvDto2);
    }
    s16(e.DesPerfiles().Count());
    for (const TEstructuraDesPerfil& x : e.DesPerfiles().Lista()) {
        b(x.EsPrecerco), str(x.Codigo), s8(x.TipoAcabado - menos), s8(x.CorteI), s8(x.CorteD), s16(x.Medida);
        s16(x.Cantidad);
        if (presup)
            str(x.Presup_Acabado), str(x.Presup_Subacabado), str(x.Presup_Reagrupa), str(x.Presup_Proveedor),
                d(x.Presup_ProvCoste), d(x.Presup_ProvDto1), d(x.Presup_ProvDto2);
    }
    s16(e.DesAccesorios().Count());
    for (const TEstructuraDesAccesorio& x : e.DesAccesorios().Lista()) {
        b(x.EsPrecerco);
        // Placed between the other flag and the code, so older records are shorter at this point
        // and not at their end.
        if (v >= 16)
            b(x.EsMicroventilacion);
        str(x.Codigo), d(x.Unidades);
        if (presup)
            str(x.Presup_Acabado), str(x.Presup_Subacabado), str(x.Presup_Reagrupa), str(x.Presup_Proveedor),
                d(x.Presup_ProvCoste), d(x.Presup_ProvDto1), d(x.Presup_ProvDto2);
    }
    return f.Bytes();
}

// ---- What each version reads back as ----

void BlobSinCalculos(TEstructura& e)
{
    // Has to be a copy taken before the clearing; a reference would only show the cleared values.
    // The function gives the expected result for a structure stored without its calculations.
    const TEstructuraCalculados guardados = e.Calculados();
    e.ClearCalcs();
    for (TEstructuraCota& c : e.Cotas().Lista())
        c.CalcMedValorIni = c.CalcMedValorAbs = -1; // as a dimension is added
    // These three metres are put back because the writer stores them from version 16 whatever the
    // calculated flag says.
    TEstructuraCalculados& c = e.CalculadosEscribe();
    c.MetrosSelladoInt = guardados.MetrosSelladoInt;
    c.MetrosSelladoExt = guardados.MetrosSelladoExt;
    c.MetrosRecercado = guardados.MetrosRecercado;
}

// Starts from the model for version v and undoes, step by step, what the writer leaves out or
// merges at that version, so its conditions mirror those of BlobEscribeVersion. SelladoInt is the
// inner sealing expected from calculated blobs before version 16, which do not store that figure.
TEstructura BlobEsperado(bool Calc, bool Presup, TDatosEstructura_Sellado Sellado, int v, double SelladoInt)
{
    TEstructura e = BlobModelo(Calc, Presup, Sellado, v);
    TEstructuraCalculados& c = e.CalculadosEscribe();
    if (v < 16) {
        c.MetrosSelladoInt = c.MetrosSelladoExt = c.MetrosRecercado = 0;
        c.PresupCosteMic = 0;
    }
    // Matches the writer, which treats structures below version 12 as unpriced.
    if (v < 12)
        e.ClearCalcsPresup();

    TEstructuraElementos& els = e.Elementos();
    for (TEstructuraPanel& p : e.Paneles().Lista()) {
        if (v == 10) {
            // The new type must be set before the test on the element further down, which looks at
            // the result. VID-F, LAM-1 and both panels end up as deptPanel.
            p.PanelTipo = p.PanelTipo == deptVidrio ? deptVidrio : deptPanel;
            p.CodigoBarrotillo.clear();
            p.CodigoFrailero.clear();
            // The direction and the bars are not stored in version 10. VID-1, with 2 and 3 bars in
            // the model, is expected back as horizontal and without bars.
            p.Horizontal = true;
            p.BarrotillosHor = p.BarrotillosVer = 0;
            p.CalcInfL2 = p.CalcInfT2 = p.CalcInfR2 = p.CalcInfB2 = 0;
            p.CalcMedAncho2 = p.CalcMedAlto2 = 0;
            // Applies to PAN-2, whose element is plain glass. The elements of the shuttered glass
            // and the slats have types of their own and keep them, although their panels were
            // converted above.
            if (p.PanelTipo == deptPanel && els.EnUso(p.E)->Tipo == deetVidrio)
                els.EnUso(p.E)->Tipo = deetPanel;
        }
        if (v < 14)
            p.Manual = false;
        if (v < 16) {
            p.CalcInfL3 = p.CalcInfT3 = p.CalcInfR3 = p.CalcInfB3 = 0;
            p.CalcMedAncho3 = p.CalcMedAlto3 = 0;
        }
    }
    for (TEstructuraPerfil1& p : e.Perfiles1().Lista())
        if (v < 14)
            p.Manual = p.Manual && p.Utilizacion == dpuPriJunquillo;
    for (TEstructuraPerfil2& p : e.Perfiles2().Lista())
        if (v < 14)
            p.Manual = false;
    TEstructuraAccesorios& ac = e.Accesorios();
    // The index advances only when the accessory stays. After a removal the next one has moved
    // into position i: once JQ-CLIP leaves position 1, A-TRES is examined there. Advancing
    // regardless would skip it.
    for (int i = 0; i < ac.Count();) {
        TEstructuraAccesorio& a = *ac.Items(i);
        if (v < 14) {
            a.UnidadesMinimas = 0;
            a.Manual = false;
        }
        if (v < 16)
            a.Microventilacion = false;
        // Bead accessories in blobs before version 14 are expected to survive only with the
        // desGoma sealing. After Suprime the reference a must not be used again.
        if (v < 14 && blobEsJunquillo(a) && e.Sellado() != desGoma)
            ac.Suprime(i);
        else
            ++i;
    }
    for (int i = 0; i < e.DesPaneles().Count(); ++i) {
        TEstructuraDesPanel& p = *e.DesPaneles().Items(i);
        if (v == 10) {
            p.BarroCodigo.clear();
            p.BarroHor = p.BarroVer = p.BarroMilim = p.BarroCruces = 0;
        }
        // Of the panel prices these versions carry only the area and its cost, so VID-1 keeps 1.75
        // and 8 and the rest goes to zero. Below 12 the prices were already cleared above.
        if (v >= 12 && v <= 16) {
            const double m2 = p.Presup_Panel_M2, coste = p.Presup_Panel_ProvCoste_M2;
            p.Presup_Panel_MH = p.Presup_Panel_MV = p.Presup_Panel_Kg = p.Presup_Panel_ProvCoste_RE = 0;
            p.Presup_Panel_ProvCoste_M2_R1P = p.Presup_Panel_ProvCoste_M2_R1V = 0;
            p.Presup_Panel_ProvCoste_M2_R2P = p.Presup_Panel_ProvCoste_M2_R2V = 0;
            p.Presup_Panel_ProvCoste_MC = p.Presup_Panel_ProvCoste_MC_RP = p.Presup_Panel_ProvCoste_MC_RV = 0;
            p.Presup_Panel_M2 = m2, p.Presup_Panel_ProvCoste_M2 = coste;
        }
        // Version 17 adds MH, MV and the MC cost to those two, so here they are left alone.
        if (v == 17) {
            p.Presup_Panel_Kg = p.Presup_Panel_ProvCoste_RE = 0;
            p.Presup_Panel_ProvCoste_M2_R1P = p.Presup_Panel_ProvCoste_M2_R1V = 0;
            p.Presup_Panel_ProvCoste_M2_R2P = p.Presup_Panel_ProvCoste_M2_R2V = 0;
            p.Presup_Panel_ProvCoste_MC_RP = p.Presup_Panel_ProvCoste_MC_RV = 0;
        }
        // The MI group first appears in version 19, hence its own range, which overlaps the two
        // blocks above.
        if (v >= 12 && v <= 18)
            p.Presup_Panel_ProvCoste_MI = p.Presup_Panel_ProvCoste_MI_RP = p.Presup_Panel_ProvCoste_MI_RV = 0;
    }
    for (int i = 0; i < e.DesAccesorios().Count(); ++i)
        if (v < 16)
            e.DesAccesorios().Items(i)->EsMicroventilacion = false;
    // Comes after the zeroing near the top, which would otherwise wipe it. Without a calculation
    // the inner metres stay at zero, as the other two do in both cases.
    if (v < 16 && c.CalcOk)
        c.MetrosSelladoInt = SelladoInt;
    return e;
}

} // namespace talvex::test
