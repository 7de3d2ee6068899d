/*
 * Loads the one configuration record into the program-wide values that the rest of the program
 * takes its defaults from. LeerConfiguracion makes sure a record exists, copies its fields into
 * Configuracion_Programa through the typed reader, and then hands parts of them on: structure
 * defaults, bar measures, optimisation level and the two blob fields. The fallback rules work on
 * the copy in memory, so the table is written only when it was empty. The steps run in a fixed
 * order because each later one reads values the first one stored.
 */
#include "documents/Global_Configuracion.h"

#include "documents/Datos_Optimizacion.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/base/Guard.h"
#include "platform/db/Field.h"
#include "catalogue/Inicio_Catalogo.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Lookups.h"
#include "store/Global_VersionDatos.h"
#include "structure/Estructura.h"

namespace talvex::Global {

TConfiguracionPrograma Configuracion_Programa;

namespace {

using namespace Datos;

// Typed access by field name to whatever record the table stands on. It keeps a reference, so the
// table must outlive it and must already be placed on the record.
class TLector {
public:
    explicit TLector(GeneralApollo::TApolloTable2& t) : FTabla(t) {}
    db::TField* F(const QString& nombre) const { return FTabla.FieldByName(nombre); }
    bool L(const char* n) const { return F(QLatin1String(n))->AsBoolean(); }
    int N(const char* n) const { return F(QLatin1String(n))->AsInteger(); }
    double D(const char* n) const { return F(QLatin1String(n))->AsFloat(); }
    QString C(const char* n) const { return F(QLatin1String(n))->AsString(); }

private:
    GeneralApollo::TApolloTable2& FTabla;
};

// Fields are copied one by one straight into the program-wide values, so that
// an error leaves what was read before it.
void leeCampos(const TLector& r, TConfiguracionPrograma& c)
{
    c.UsuActModi = r.L("USUACTMODI");
    c.PtjDtoDeta = DatosPtjDescuento_Detalle_DeInteger(r.N("PTJDTODETA"));
    c.PtjDtoQueC = DatosPtjDescuento_QueCab_DeInteger(r.N("PTJDTOQUEC"));
    c.FormaPago = r.C("FORMAPAGO");
    c.TipoIva = r.C("TIPOIVA");
    c.PtjBenDeta = DatosPtjBeneficio_Detalle_DeInteger(r.N("PTJBENDETA"));
    c.PtjBenQue = DatosPtjBeneficio_Que_DeInteger(r.N("PTJBENQUE"));
    const QStringList& claves = DataSchema::ClavesBeneficio();
    // The loop stops at the shorter of the array and the key list, so a change in the length of
    // either cannot run past the other. Key UNI, for example, gives the fields PTJBENUNI1 and
    // PTJBENUNI2.
    for (int i = 0; i < kClavesBeneficio && i < claves.size(); ++i) {
        c.PtjBen1[size_t(i)] = r.F(QStringLiteral("PTJBEN") + claves[i] + QLatin1Char('1'))->AsFloat();
        c.PtjBen2[size_t(i)] = r.F(QStringLiteral("PTJBEN") + claves[i] + QLatin1Char('2'))->AsFloat();
    }
    c.DptPerTip = DatosDptPerfiles_Que_DeInteger(r.N("DPTPERTIP"));
    c.DptPerPro = r.L("DPTPERPRO");
    c.DptOfeTip = DatosDptOfertas_Que_DeInteger(r.N("DPTOFETIP"));
    c.DptOfePro = r.L("DPTOFEPRO");
    c.DptProImp = r.L("DPTPROIMP");
    c.DptPtjMed = r.D("DPTPTJMED");
    c.DptOptExc = r.D("DPTOPTEXC");
    c.DptOptExTo = r.D("DPTOPTEXTO");
    c.DptOptNiv = r.N("DPTOPTNIV");
    c.DptOptSep = r.L("DPTOPTSEP");
    c.DptMedBar = r.N("DPTMEDBAR");
    c.DptMedSie = r.N("DPTMEDSIE");
    c.DptMedDes = r.N("DPTMEDDES");
    c.ManoDeta = DatosManoObra_Detalle_DeInteger(r.N("MANODETA"));
    c.ManoQue = DatosManoObra_Donde_DeInteger(r.N("MANOQUE"));
    c.ManoQSeI = DatosManoObra_Como_DeInteger(r.N("MANOQSEI"));
    c.ManoQSeE = DatosManoObra_Como_DeInteger(r.N("MANOQSEE"));
    c.ManoQRec = DatosManoObra_Como_DeInteger(r.N("MANOQREC"));
    c.ManoCOpe = r.C("MANOCOPE");
    c.ManoCEla = r.D("MANOCELA");
    c.ManoCCol = r.D("MANOCCOL");
    c.ManoCSeI = r.D("MANOCSEI");
    c.ManoCSeE = r.D("MANOCSEE");
    c.ManoCRec = r.D("MANOCREC");
    c.ManoCOtr = r.D("MANOCOTR");
    c.Vidrio = r.C("VIDRIO");
    c.Junquillos = DatosEstructura_Junquillos_DeInteger(r.N("JUNQUILLOS"));
    c.Sellado = DatosEstructura_Sellado_DeInteger(r.N("SELLADO"));
    c.AnguJuntaC = DatosEstructura_JuntaCentral_DeInteger(r.N("ANGUJUNTAC"));
    c.PuertaCerr = DatosEstructura_Cerradura_DeInteger(r.N("PUERTACERR"));
    c.Canal16 = DatosEstructura_Canal16_DeInteger(r.N("CANAL16"));
    c.Calidad = DatosEstructura_Calidad_DeInteger(r.N("CALIDAD"));
    c.MicroVenti = r.L("MICROVENTI");
    c.EmpNombre = r.C("EMPNOMBRE");
    c.EmpLogoTam = DatosEmpresaLogo_Tamanyo_DeInteger(r.N("EMPLOGOTAM"));
}

// Modes that the chosen level of detail does not offer fall back to the
// simple ones in memory; the record keeps what is stored.
void aplicaReglas(TConfiguracionPrograma& c)
{
    // Only the two several-discount modes fall back, and they fall back to no discount at all; a
    // single mode is kept at every level of detail.
    if (c.PtjDtoDeta != dpddDetallado && (c.PtjDtoQueC == dpdqcVariosOcultos || c.PtjDtoQueC == dpdqcVariosVisibles))
        c.PtjDtoQueC = dpdqcSinDescuento;
    // Clearing the second percentage makes a calculation that applies both see only the first,
    // even if the record still stores an older second one.
    if (c.PtjBenDeta != dpbdDosPorcentajes)
        c.PtjBen2.fill(0);
    // Without detailed labour the header mode and the hourly modes are forced together; the rates
    // (ManoCEla and the others) stay as read.
    if (c.ManoDeta != dmodtDetallado) {
        c.ManoQue = dmodEnCabecera;
        c.ManoQSeI = dmocPorHora;
        c.ManoQSeE = dmocPorHora;
        c.ManoQRec = dmocPorHora;
    }
}

// What new structures take: the default glass and the seven options.
void ponValoresDefectoEstructura(const TConfiguracionPrograma& c)
{
    // A reference to the shared defaults: the assignments below take effect at once, without a
    // final copy back.
    TEstructuraValoresDefecto& v = ValoresDefectoEstructura;
    v.Vidrio = c.Vidrio.trimmed();   // a code, as the glass fields hold it
    v.Junquillos = c.Junquillos;
    v.Sellado = c.Sellado;
    v.JuntaCentral = c.AnguJuntaC;
    v.TipoCierre = c.PuertaCerr;
    v.Canal16 = c.Canal16;
    v.Calidad = c.Calidad;
    v.Microventilacion = c.MicroVenti;
}

} // namespace

QString VersionConfiguracionNueva()
{
    return VersionDatos();
}

void LeerConfiguracion(TData& data)
{
    GeneralApollo::TApolloTable2& t = data.Configur;
    Guard::run([&] {
        if (!t.Active())
            t.Abre();
        t.First();
        // End of table straight after First means that there is no record at all.
        if (t.Eof()) {
            // The first start on the folder stores the record, under the
            // table's turn: another workstation starting at once may have
            // stored it meanwhile, and then it is read instead.
            GeneralTable::TTurnoClaves turno(&t, QStringLiteral("Configuración"));
            // The table is placed again once the turn is held, because the earlier test may be out
            // of date by then.
            t.First();
            if (t.Eof()) {
                t.Append();
                t.FieldByName(QStringLiteral("VERSION"))->SetAsString(VersionConfiguracionNueva());
                t.Post();
            }
            // The turn is given up before the reading so that other workstations do not wait for
            // it. The First that follows puts the cursor on the record, whoever stored it.
            turno.Suelta();
            t.First();
        }
        TConfiguracionPrograma& c = Configuracion_Programa;
        leeCampos(TLector(t), c);
        // Needs the fields read just above. The rules applied next touch only discounts, profit
        // and labour, so no structure default depends on them.
        ponValoresDefectoEstructura(c);
        aplicaReglas(c);
        // The order here is bar, DptMedDes, DptMedSie, which differs from the order of the fields
        // in the configuration struct; swapping two would compile without complaint.
        MedidasBarraConfiguracion = {double(c.DptMedBar), double(c.DptMedDes), double(c.DptMedSie)};
        TDatos_Optimizacion::SetNivelDefecto(c.DptOptNiv);
        // The blobs come last: if one cannot be loaded, the plain values above are already in
        // force.
        Datos_Configuracion::Configuracion->LoadFrom_BlobField(t.FieldByName(QStringLiteral("CONFIGURAC")));
        CargarDistanciasConfiguracion(t.FieldByName(QStringLiteral("DISTVIDPAN")));
    });
}

} // namespace talvex::Global
