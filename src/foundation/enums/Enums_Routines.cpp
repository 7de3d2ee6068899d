/*
 * Translates between the enumerations of the module and from older text codes to them, and fills
 * combos from lists. Most functions are pure mappings: a switch, a range check followed by a cast,
 * or a lookup in one of the constant tables at the top, with the Unknow value as the usual answer
 * for input that has no counterpart. The accessory functions build on one another: the group table
 * gives master and position, the reverse search calls that function, and the combo filter uses the
 * set of types of a master. Casts and indexed tables depend on the numbering of the enumerations,
 * which the static_asserts check by count, not by order.
 */
#include "foundation/enums/Enums_Routines.h"

#include "foundation/general/General_Text.h"
#include "platform/base/Exceptions.h"

#include <iterator>

namespace talvex::Datos {

namespace {

// Legacy two-character codes of the profile uses (empty entries unused).
struct CodigosUtilizacion {
    // Result when one of the codes matches.
    TDatosPerfil_Utilizacion Valor;
    // Five is the longest row, that of dpuSecAcople. Shorter rows are filled with null pointers,
    // which the search has to skip.
    const char* Codigos[5];
};
// Searched from top to bottom, so a code must appear in one row only; a repeated one would go to
// the first row.
constexpr CodigosUtilizacion kCodigosUtilizacion[] = {
    {dpuPriPrecerco, {"10"}},
    {dpuPriTapajuntas, {"15"}},
    {dpuPriGuia, {"30"}},
    {dpuPriRecogeVierte, {"35", "45"}},
    {dpuPriCerco, {"20", "70", "80"}},
    {dpuPriDivisor, {"00"}},
    {dpuPriHoja, {"40"}},
    {dpuPriJunquillo, {"60"}},
    {dpuPriAcople, {"65"}},
    {dpuSecTapajuntas, {"C0"}},
    {dpuSecGuia, {"H0"}},
    {dpuSecRecogeVierte, {"B0", "D0"}},
    {dpuSecAcople, {"L0", "50", "90", "A0", "G0"}},
    {dpuSecInversora, {"I0"}},
    {dpuSecPletina, {"F0"}},
};

// Glazing beads: "0".."7" for values 1..8.
constexpr const char* kCodigosJunquillos[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
// Ties the table to the enumeration: eight codes need a last value of 8. A new bead type stops the
// build until its code is added.
static_assert(std::size(kCodigosJunquillos) == dejCurvoIGrapa45RClipar45);

// Master group of every accessory type: its range of types; a group of one
// type gives that type no position.
struct Grupo {
    // Must equal the row's position in kGrupos, because grupoDeMaestro indexes by it.
    TDatosPerfilAccesorio_TipoMaestro Maestro;
    // First type of the group and origin of the position: this type has position 0.
    TDatosPerfilAccesorio_Tipo Primero;
    // Last type, included in the group.
    TDatosPerfilAccesorio_Tipo Ultimo;
    bool Solo;
};
// Rows stand in the order of the master values, and the ranges must not overlap, since grupoDeTipo
// takes the first that fits. A type inserted inside a range joins that group by itself and moves
// the positions after it.
constexpr Grupo kGrupos[] = {
    {dpatmUnknow, dpatUnknow, dpatUnknow, true},
    {dpatmVarios, dpatVarios, dpatVarios, true},
    {dpatmUnion, dpatUnionVarias, dpatUnionParalela, false},
    {dpatmJunta, dpatJuntaVarias, dpatJuntaHojaCristal, false},
    {dpatmTapa, dpatTapaVarias, dpatTapaEsquinera, false},
    {dpatmRueda, dpatRueda, dpatRueda, true},
    {dpatmBisagra, dpatBisagraBatienteNormal, dpatBisagraHojaSupTapa, false},
    {dpatmCierre, dpatCierreTirador, dpatCierreContracierre, false},
    {dpatmTransmision, dpatTransmisionSuperior, dpatTransmisionPletinaCon, false},
    {dpatmKit, dpatKitVarios, dpatKitCorredera2Hojas, false},
    {dpatmTipoExtendido, dpatTipoExtendido, dpatTipoExtendido, true},
};
// Checks the number of rows only; swapped rows would still compile and give the wrong group.
static_assert(std::size(kGrupos) == dpatmTipoExtendido + 1);

// Linear search over inclusive ranges. Returns null for a type that lies in no range, so callers
// test the result.
const Grupo* grupoDeTipo(int tipo)
{
    for (const Grupo& g : kGrupos)
        if (tipo >= g.Primero && tipo <= g.Ultimo)
            return &g;
    return nullptr;
}

const Grupo* grupoDeMaestro(int maestro)
{
    // The range check comes before the index, so a master cast from a foreign number gives null
    // instead of a read past the table.
    return (maestro >= 0 && maestro <= dpatmTipoExtendido) ? &kGrupos[maestro] : nullptr;
}

// What a reference point of each case keeps.
struct UsoPunto {
    // Four independent flags, each read by one of the DatosPerfilPunto_Caso_Usa functions.
    bool OtroUtilizacion, GirarOtro, Y, Otros;
};
// Indexed by the case value; the names at the left are comments only, so a new case must go at the
// place of its number.
constexpr UsoPunto kUsoPunto[] = {
    /* dptcUnknow            */ {false, false, false, false},
    /* dptcAcoplaPerfil      */ {true, true, true, true},
    /* dptcAcoplaVidrioPanel */ {false, false, false, false},
    /* dptcAcoplaLamas       */ {false, false, false, true},
    /* dptcAcoplaFrailero    */ {false, false, false, true},
    /* dptcAcoplaCajon       */ {false, false, false, false},
    /* dptcCorteRecto90      */ {true, false, false, true},
    /* dptcCorteRecto0       */ {true, false, false, true},
    /* dptcCorteParalelo     */ {true, false, false, true},
    /* dptcCorteInglete      */ {true, false, false, true},
    /* dptcVano              */ {false, false, false, false},
    /* dptcComienzoCajon     */ {false, false, false, false},
    /* dptcPuntoMedio        */ {false, false, false, false},
};
static_assert(std::size(kUsoPunto) == dptcPuntoMedio + 1);

UsoPunto usoPunto(TDatosPerfilPunto_Caso c)
{
    // A case outside the table gets an empty UsoPunto, that is, four times false.
    return (c >= 0 && c <= dptcPuntoMedio) ? kUsoPunto[c] : UsoPunto{};
}

// For a combo with stored values both lists are emptied together; otherwise new items would be
// paired with old values by position.
void prepara(ComboTarget* combo, bool db)
{
    combo->ClearItems();
    if (db)
        combo->ClearValues();
}

} // namespace

// The comparison distinguishes upper and lower case: "C0" gives dpuSecTapajuntas, "c0" gives
// dpuUnknow. Several codes may lead to one use, as "20", "70" and "80" do to dpuPriCerco, so the
// old code can't be recovered from the result.
TDatosPerfil_Utilizacion DatosPerfil_Utilizacion_DeCodigoAntiguo(const QString& Codigo)
{
    const QString code = General::Str_Trim(Codigo);
    for (const CodigosUtilizacion& c : kCodigosUtilizacion)
        for (const char* k : c.Codigos)
            if (k && *k && code == QLatin1String(k))
                return c.Valor;
    return dpuUnknow;
}

TDatosEstructura_Junquillos DatosEstructura_Junquillos_DeCodigoAntiguo(const QString& Codigo)
{
    const QString code = General::Str_Trim(Codigo);
    for (int i = 0; i < int(std::size(kCodigosJunquillos)); ++i)
        if (code == QLatin1String(kCodigosJunquillos[i]))
            return TDatosEstructura_Junquillos(i + 1);
    return dejUnknow;
}

TDatosEstructura_Sellado DatosEstructura_Sellado_DeCodigoAntiguo(const QString& Codigo)
{
    // The codes are the Forma 1 texts.
    const QString code = General::Str_Trim(Codigo);
    for (int v = desGoma; v <= desSilicona; ++v) {
        const QString k = General::Str_Trim(DatosEstructura_Sellado_Texto(TDatosEstructura_Sellado(v), 1));
        // An empty text is skipped, otherwise blank input would match a sealing without Forma 1
        // text. Since the texts act as codes, changing one in Forma 1 also changes what is
        // recognised here.
        if (!k.isEmpty() && code == k)
            return TDatosEstructura_Sellado(v);
    }
    return desUnknow;
}

// dppccIgual and dppccUnknow both fall through and return the cut unchanged.
TDatosPerfil_Corte DatosPerfil_Corte_SegunCopiarCorte(TDatosPerfil_Corte Corte,
                                                     TDatosPerfilPerfil_CopiarCorte CopiarCorte)
{
    if (CopiarCorte == dppcc45)
        return dpc45;
    if (CopiarCorte == dppcc0)
        return dpc0;
    return Corte;
}

// Applying it twice gives the original cut. dpc9090 is not swapped, unlike in
// DatosPerfil_Corte_RectoA0, which turns it into dpc0.
TDatosPerfil_Corte DatosPerfil_Corte_Intercambia0y90(TDatosPerfil_Corte Corte)
{
    if (Corte == dpc0)
        return dpc90;
    if (Corte == dpc90)
        return dpc0;
    return Corte;
}

// Not reversible: dpc0, dpc90 and dpc9090 all end as dpc0, while dpc45 and dpc135 stay.
TDatosPerfil_Corte DatosPerfil_Corte_RectoA0(TDatosPerfil_Corte Corte)
{
    return (Corte == dpc90 || Corte == dpc9090) ? dpc0 : Corte;
}

// Only dpc45 can become dpc135; with Es135 set, a dpc90 still comes back as dpc90.
TDatosPerfil_Corte DatosPerfil_Corte_Aplica135(TDatosPerfil_Corte Corte, bool Es135)
{
    return (Corte == dpc45 && Es135) ? dpc135 : Corte;
}

// Both turns together give drNormal180, not one of the invert values. dpgNinguno and dpgUnknow
// take the default, drNormal.
TDwgRotation DatosPerfil_Giro_ADwgRotation(TDatosPerfil_Giro Giro)
{
    switch (Giro) {
    case dpgHorizontal: return drInvert;
    case dpgVertical: return drInvert180;
    case dpgHorizontalVertical: return drNormal180;
    default: return drNormal;
    }
}

TDatosPerfil_Utilizacion DatosPerfil_UtilizacionPrimaria_AUtilizacion(TDatosPerfil_UtilizacionPrimaria U)
{
    // The plain cast works because both enumerations number the primary uses 1..9 alike.
    return (U >= dpupPriPrecerco && U <= dpupPriAcople) ? TDatosPerfil_Utilizacion(int(U)) : dpuUnknow;
}

TDatosPerfil_Utilizacion DatosPerfil_UtilizacionSecundaria_AUtilizacion(TDatosPerfil_UtilizacionSecundaria U)
{
    return (U >= dpusSecTapajuntas && U <= dpusSecPletina)
               ? TDatosPerfil_Utilizacion(int(U) + dpuPriAcople)
               : dpuUnknow;
}

// A secondary use gives dpupUnknow, so the result also tells whether the use is a primary one.
TDatosPerfil_UtilizacionPrimaria DatosPerfil_Utilizacion_APrimaria(TDatosPerfil_Utilizacion U)
{
    return (U >= dpuPriPrecerco && U <= dpuPriAcople) ? TDatosPerfil_UtilizacionPrimaria(int(U))
                                                      : dpupUnknow;
}

TDatosPerfil_UtilizacionSecundaria DatosPerfil_Utilizacion_ASecundaria(TDatosPerfil_Utilizacion U)
{
    return (U >= dpuSecTapajuntas && U <= dpuSecPletina)
               ? TDatosPerfil_UtilizacionSecundaria(int(U) - dpuPriAcople)
               : dpusUnknow;
}

TDatosEstructura_PanelTipo DatosEstructura_ElementoTipo_APanelTipo(TDatosEstructura_ElementoTipo T)
{
    switch (T) {
    case deetVidrio: return deptVidrio;
    case deetPanel: return deptPanel;
    case deetLamas: return deptLamas;
    case deetVidrioFrailero: return deptVidrioFrailero;
    default: return deptUnknow;
    }
}

// deptVidrioFrailero counts as glass, and deptLamas has no counterpart and gives dedp_Unknow. To
// reach the extended type of slats, use DatosEstructura_PanelTipo_ATipoExtendido directly, since
// the way through this type loses them.
TDatosEstructura_DesPanelTipo DatosEstructura_PanelTipo_ADesPanelTipo(TDatosEstructura_PanelTipo T)
{
    switch (T) {
    case deptVidrio:
    case deptVidrioFrailero: return dedp_Vidrio;
    case deptPanel: return dedp_Panel;
    default: return dedp_Unknow;
    }
}

TDatosArticulo_TipoExtendido DatosEstructura_PanelTipo_ATipoExtendido(TDatosEstructura_PanelTipo T)
{
    switch (T) {
    case deptVidrio:
    case deptVidrioFrailero: return dateVidrio;
    case deptPanel: return datePanel;
    case deptLamas: return dateLamas;
    default: return dateUnknow;
    }
}

TDatosArticulo_TipoExtendido DatosEstructura_DesPanelTipo_ATipoExtendido(TDatosEstructura_DesPanelTipo T)
{
    switch (T) {
    case dedp_Vidrio: return dateVidrio;
    case dedp_Panel: return datePanel;
    default: return dateUnknow;
    }
}

TDatosArticulo_TipoBasico DatosMaterialExtra_Tipo_ATipoBasico(TDatosMaterialExtra_Tipo T)
{
    // The cast requires both enumerations to carry the same numbers from dmetMaterialLibre to
    // dmetCajon.
    return (T >= dmetMaterialLibre && T <= dmetCajon) ? TDatosArticulo_TipoBasico(int(T)) : datbUnknow;
}

// Drops the kind of condition (discount, amount, measure) and keeps the article type; only
// profiles have a measure condition.
TDatosArticulo_TipoBasico DatosCondicionesProveedores_Tipo_ATipoBasico(TDatosCondicionesProveedores_Tipo T)
{
    switch (T) {
    case dcptPerfilDescuento:
    case dcptPerfilImporte:
    case dcptPerfilMedida: return datbPerfil;
    case dcptAccesorioDescuento:
    case dcptAccesorioImporte: return datbAccesorio;
    case dcptVidrioDescuento:
    case dcptVidrioImporte: return datbVidrio;
    case dcptPanelDescuento:
    case dcptPanelImporte: return datbPanel;
    case dcptCajonDescuento:
    case dcptCajonImporte: return datbCajon;
    default: return datbUnknow;
    }
}

TDatosArticulo_TipoExtendido DatosArticulo_TipoExtendido_DeCodigo(const QString& Codigo)
{
    const QString code = General::Str_Upper(General::Str_Trim(Codigo));
    // Leaves before the search so that a blank code can't match a type whose own code is blank.
    if (code.isEmpty())
        return dateUnknow;
    for (int v = dateMaterialLibre; v <= dateEstructura; ++v) {
        const auto t = TDatosArticulo_TipoExtendido(v);
        // Both sides are trimmed and put in upper case, so case doesn't matter here, in contrast
        // to the old profile codes. If two types shared a code, the lower value would win.
        if (General::Str_Upper(General::Str_Trim(DatosArticulo_TipoExtendido_Codigo(t))) == code)
            return t;
    }
    return dateUnknow;
}

// Both outputs are set on every path, which DatosPerfilAccesorio_Tipo_DeMaestro relies on with its
// uninitialised variables. Indice -1 means no position, either because the type has no group or
// because it is alone in it.
void DatosPerfilAccesorio_Tipo_AMaestro(TDatosPerfilAccesorio_Tipo Tipo,
                                        TDatosPerfilAccesorio_TipoMaestro& Maestro, int& Indice)
{
    const Grupo* g = grupoDeTipo(Tipo);
    if (!g) {
        Maestro = dpatmUnknow;
        Indice = -1;
        return;
    }
    Maestro = g->Maestro;
    // The position counts from the first type of the group: dpatUnionVarias gives 0 and the type
    // numbered one higher gives 1.
    Indice = g->Solo ? -1 : int(Tipo) - int(g->Primero);
}

// Finds the type by running the forward conversion over the types, so the two directions can't
// drift apart. A position beyond the group ends in dpatUnknow.
TDatosPerfilAccesorio_Tipo DatosPerfilAccesorio_Tipo_DeMaestro(TDatosPerfilAccesorio_TipoMaestro Maestro,
                                                              int Indice)
{
    for (int t = dpatUnknow; t <= dpatTipoExtendido; ++t) {
        TDatosPerfilAccesorio_TipoMaestro m;
        int i;
        DatosPerfilAccesorio_Tipo_AMaestro(TDatosPerfilAccesorio_Tipo(t), m, i);
        // With i == -1 the master alone decides and Indice is ignored, so dpatmRueda gives
        // dpatRueda for any position.
        if (m == Maestro && (i == -1 || i == Indice))
            return TDatosPerfilAccesorio_Tipo(t);
    }
    return dpatUnknow;
}

// The set is cleared first, so earlier content never survives. It stays empty for an invalid
// master and also for a group of one type, which has nothing to choose from.
void DatosPerfilAccesorio_TipoMaestro_Tipos(TDatosPerfilAccesorio_TipoMaestro Maestro,
                                            TDatosPerfilAccesorio_Tipos& Tipos)
{
    Tipos.Clear();
    const Grupo* g = grupoDeMaestro(Maestro);
    if (!g || g->Solo)
        return;
    for (int t = g->Primero; t <= g->Ultimo; ++t)
        Tipos.Include(TDatosPerfilAccesorio_Tipo(t));
}

void DatosPerfilAccesorio_Tipo_LlenaComboDeMaestro(ComboTarget* Combo, bool ConTodos,
                                                   TDatosPerfilAccesorio_TipoMaestro Maestro)
{
    TDatosPerfilAccesorio_Tipos tipos;
    DatosPerfilAccesorio_TipoMaestro_Tipos(Maestro, tipos);
    // Walks the whole range of types and lets the filter keep those of the master; for a
    // single-type master the empty set rejects them all. The filter refers to the local set, so it
    // is valid only during this call.
    detail::LlenaComboOrdinales(
        Combo, ConTodos, dpatUnknow, dpatTipoExtendido,
        [](int t) { return DatosPerfilAccesorio_Tipo_Texto(TDatosPerfilAccesorio_Tipo(t), 0); },
        [&tipos](int t) { return tipos.Contains(TDatosPerfilAccesorio_Tipo(t)); });
}

// Casts by number, so the four values from dpdqcUnicoOculto on must keep the same numbers in both
// enumerations.
TDatosPtjDescuento_QueLin DatosPtjDescuento_QueCab_AQueLin(TDatosPtjDescuento_QueCab QueCab)
{
    return (QueCab >= dpdqcUnicoOculto && QueCab <= dpdqcVariosVisibles)
               ? TDatosPtjDescuento_QueLin(int(QueCab))
               : dpdqlSinDescuento;
}

bool DatosPtjDescuento_QueCab_EsOculto(TDatosPtjDescuento_QueCab QueCab)
{
    return QueCab == dpdqcUnicoOculto || QueCab == dpdqcVariosOcultos;
}

bool DatosPtjDescuento_QueCab_EsVisible(TDatosPtjDescuento_QueCab QueCab)
{
    return QueCab == dpdqcUnicoVisible || QueCab == dpdqcVariosVisibles;
}

// The header decides first; the line counts only when the header is dpdqcIndicadoEnLineas. With
// dpdqcUnicoVisible in the header, a line of dpdqlUnicoOculto is not hidden.
bool DatosPtjDescuento_EsOculto(TDatosPtjDescuento_QueCab QueCab, TDatosPtjDescuento_QueLin QueLin)
{
    return DatosPtjDescuento_QueCab_EsOculto(QueCab) ||
           (QueCab == dpdqcIndicadoEnLineas &&
            (QueLin == dpdqlUnicoOculto || QueLin == dpdqlVariosOcultos));
}

// Not the negation of DatosPtjDescuento_EsOculto: with dpdqcIndicadoEnLineas and a line of
// dpdqlSinDescuento both return false.
bool DatosPtjDescuento_EsVisible(TDatosPtjDescuento_QueCab QueCab, TDatosPtjDescuento_QueLin QueLin)
{
    return DatosPtjDescuento_QueCab_EsVisible(QueCab) ||
           (QueCab == dpdqcIndicadoEnLineas &&
            (QueLin == dpdqlUnicoVisible || QueLin == dpdqlVariosVisibles));
}

// True for dptcAcoplaPerfil and the four Corte cases.
bool DatosPerfilPunto_Caso_UsaOtroUtilizacion(TDatosPerfilPunto_Caso Caso)
{
    return usoPunto(Caso).OtroUtilizacion;
}
bool DatosPerfilPunto_Caso_UsaGirarOtro(TDatosPerfilPunto_Caso Caso) { return usoPunto(Caso).GirarOtro; }
// True for dptcAcoplaPerfil alone, as is the flag for turning the other profile.
bool DatosPerfilPunto_Caso_UsaY(TDatosPerfilPunto_Caso Caso) { return usoPunto(Caso).Y; }
bool DatosPerfilPunto_Caso_UsaOtros(TDatosPerfilPunto_Caso Caso) { return usoPunto(Caso).Otros; }

// Serves only combos without stored values; a null combo or one with values is left untouched.
// DbCombo_LlenaDeTextosYValores is the counterpart for the other kind.
void Combo_LlenaDeTextos(ComboTarget* Combo, const QStringList& Textos)
{
    if (!Combo || Combo->HasStoredValues())
        return;
    Combo->ClearItems();
    for (const QString& t : Textos)
        if (!t.isEmpty())
            Combo->AddItem(t);
    // Set after filling, as skipped empty texts make the item count smaller than the list.
    Combo->SetDropDownCount(Combo->ItemCount());
}

void Combo_LlenaDeArray(ComboTarget* Combo, const QStringList& Textos)
{
    Combo_LlenaDeTextos(Combo, Textos);
}

// Pairs texts and values by index. Surplus values are ignored, while too few raise EParamError.
void DbCombo_LlenaDeTextosYValores(ComboTarget* Combo, const QStringList& Textos,
                                   const QStringList& Valores)
{
    if (!Combo || !Combo->HasStoredValues())
        return;
    // Checked before the combo is emptied, so on an error it keeps its previous content.
    if (Valores.size() < Textos.size())
        throw EParamError(QStringLiteral("Datos.DbCombo_LlenaDeTextosYValores"),
                          QStringLiteral("%1 textos y %2 valores").arg(Textos.size()).arg(Valores.size()));
    prepara(Combo, true);
    for (qsizetype i = 0; i < Textos.size(); ++i) {
        // Skips text and value together to keep the lists aligned: texts "A", "", "C" with values
        // 1, 2, 3 leave A with 1 and C with 3.
        if (Textos[i].isEmpty())
            continue;
        Combo->AddItem(Textos[i]);
        Combo->AddValue(Valores[i]);
    }
    Combo->SetDropDownCount(Combo->ItemCount());
}

} // namespace talvex::Datos
