// The upgrade of the program configuration: three settings of TALVEX.INI
// moved into the configuration record, and CONFIGUR rebuilt from its first
// old record.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"
#include "upgrade/Actualizar_Documentos_Reglas.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/vidrios/Datos_DistanciasVidrios.h"
#include "foundation/formatos/FileIni.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_NumberText.h"
#include "foundation/general/General_Numbers.h"
#include "platform/base/Cp1252.h"
#include "platform/base/WholeFile.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Datos_Configuracion.h"
#include "store/Global_Direcciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvex::Actualizar {

namespace {

// Section of TALVEX.INI that holds every key this step reads, removes or adds.
const QString kVarios = QStringLiteral("Varios");

// The glass and panel distances an upgraded folder starts with: the row for
// every profile, then the groups of profiles of the catalogue the program is
// delivered with (deductions in mm from the rebate: glass, panel).
struct TDistanciaDefecto {
    const char* Descripcion;
    int VidrioInc;
    int PanelInc;
    // Profile codes separated by commas, in one string as Items_Add takes it; empty in the general
    // row.
    const char* Perfiles;
};

// Rows are added in this order, the general one first. The number at the start of a description is
// only part of its text; nothing here looks a row up by it.
const TDistanciaDefecto kDistanciasDefecto[] = {
    {"# General #", 12, 18, ""},
    {"01: Practicable 45 - marcos", 12, 18, "P45-M01,P45-M02,P45-M03"},
    {"02: Practicable 45 - hojas", 10, 16, "P45-H01,P45-H02"},
    {"03: Practicable 55 - marcos", 12, 20, "P55-M01,P55-M02,P55-M03"},
    {"04: Practicable 55 - hojas", 10, 18, "P55-H01,P55-H02,P55-H03"},
    {"05: Practicable 55 RPT - marcos", 12, 22, "P55R-M01,P55R-M02"},
    {"06: Practicable 55 RPT - hojas", 11, 20, "P55R-H01,P55R-H02"},
    {"07: Practicable 70 RPT - marcos", 12, 26, "P70R-M01,P70R-M02,P70R-M03"},
    {"08: Practicable 70 RPT - hojas", 11, 24, "P70R-H01,P70R-H02"},
    {"09: Corredera 60 - marcos", 8, 12, "C60-M01,C60-M02"},
    {"10: Corredera 60 - hojas", 7, 10, "C60-H01,C60-H02,C60-H03"},
    {"11: Corredera 80 - marcos", 9, 14, "C80-M01,C80-M02,C80-M03"},
    {"12: Corredera 80 - hojas", 8, 12, "C80-H01,C80-H02"},
    {"13: Corredera 80 RPT - hojas", 9, 14, "C80R-H01,C80R-H02"},
    {"14: Elevable 160 - hojas", 12, 30, "E160-H01,E160-H02"},
    {"15: Plegable 70 - hojas", 11, 22, "PL70-H01,PL70-H02"},
    {"16: Travesaños y montantes", 10, 16, "P45-T01,P55-T01,P55R-T01,P70R-T01"},
    {"16: Travesaños de corredera", 8, 12, "C60-T01,C80-T01,C80R-T01"},
    {"17: Puerta 50 - marcos", 12, 24, "PU50-M01,PU50-M02"},
    {"18: Puerta 50 - hojas", 11, 28, "PU50-H01,PU50-H02,PU50-H03"},
    {"19: Puerta 70 RPT - hojas", 12, 30, "PU70R-H01,PU70R-H02"},
    {"20: Fijos - marcos", 12, 18, "F45-M01,F55-M01,F70R-M01"},
    {"21: Oscilobatiente 55 - hojas", 10, 18, "OB55-H01,OB55-H02"},
    {"22: Pivotante 60 - hojas", 10, 20, "PV60-H01,PV60-H02"},
    {"23: Mallorquina - marcos", 6, 6, "MA-M01,MA-M02"},
    {"24: Muro cortina - travesaños", 12, 26, "MC-T01,MC-T02,MC-M01"},
};

// New profit fields that have no old counterpart in this step; Registro sets each of them to 0.
const char* const kSegundos[] = {"PTJBENUNI2", "PTJBENPRP2", "PTJBENPRA2", "PTJBENPER2", "PTJBENACC2",
                                 "PTJBENMIC2", "PTJBENVID2", "PTJBENPAN2", "PTJBENCAJ2", "PTJBENLIB2",
                                 "PTJBENELA2", "PTJBENCOL2", "PTJBENSEI2", "PTJBENSEE2", "PTJBENREC2",
                                 "PTJBENMOT2", "PTJBENCOO2", "PTJBENCOV2", "PTJBENDPT2", "PTJBENOFE2"};

// Settings read from TALVEX.INI before the change.
struct TIniViejo {
    int DespunteExcesivo = 0;
    int ExcesivasTotales = 0;
    bool ActualizarUsuarioModificar = false;
};

// Short access to the old and new record by field name, V for the old and N for the new. It holds
// references only, so it lives no longer than one call of Registro.
class TRegistro {
public:
    TRegistro(db::TApolloTable& viejo, db::TApolloTable& nuevo) : FViejo(viejo), FNuevo(nuevo) {}
    // A missing old field raises (FieldByName).
    db::TField* V(const char* n) const { return FViejo.FieldByName(QLatin1String(n)); }
    db::TField* N(const char* n) const { return FNuevo.FieldByName(QLatin1String(n)); }
    void Pon(const char* n, int v) const { N(n)->SetAsInteger(v); }
    void PonD(const char* n, double v) const { N(n)->SetAsFloat(v); }
    void PonL(const char* n, bool v) const { N(n)->SetAsBoolean(v); }
    void PonC(const char* n, const QString& v) const { N(n)->SetAsString(v); }
    // The new field comes first and the old one second, the reverse of the reading order. The
    // value passes as a variant, so fields whose meaning changed need their own conversion
    // instead.
    void Copia(const char* nuevo, const char* viejo) const { N(nuevo)->SetAsVariant(V(viejo)->AsVariant()); }

private:
    db::TApolloTable& FViejo;
    db::TApolloTable& FNuevo;
};

} // namespace

// Renumbers the old values: 1 becomes 2, 2 becomes 3 and 3 becomes 1. Anything else, 0 included,
// gives 2, the same value that data older than 2.66 receives.
int Canal16DeViejo(int Viejo)
{
    switch (Viejo) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    default: return 2;
    }
}

// Builds the new INI in memory and the new CONFIGUR through ConvierteTabla, and hands both over as
// replacements. The old INI stays on disk meanwhile, so a failure before the swap leaves its
// settings readable for another attempt.
void Reformatear_Configuracion(TActualizar& A)
{
    // The pre-release 2.25ß counts as 2.245, so it already takes the newer branch, while 2.24
    // takes the older one. The flag chooses which old fields are read below, and V raises on a
    // field the old table lacks.
    const bool desde225b = A.VersionMayorOIgual(QStringLiteral("2.25") + QChar(0x00DF));

    // TALVEX.INI: three settings taken, four keys removed; the new file
    // replaces the old one together with the table.
    TFileIni ini;
    // Stays empty when there is no INI: the settings are then read from an empty text, and the
    // configuration is not loaded from the file.
    QByteArray bytesIni;
    if (QFile f(A.FicheroIni()); f.exists()) {
        // An INI that exists but cannot be opened stops the step. Taken as empty, it would be
        // replaced by a file without the user's other settings.
        General::AbortMsgIf(!f.open(QIODevice::ReadOnly),
                            QStringLiteral("No se puede leer el fichero: ") + A.FicheroIni());
        bytesIni = f.readAll();
    }
    ini.SetAsAnsiString(bytesIni);
    TIniViejo viejoIni;
    // These must be read before the loop below deletes their keys from the same object.
    viejoIni.DespunteExcesivo = ini.GetValue_Integer(kVarios, QStringLiteral("DespunteExcesivo"));
    viejoIni.ExcesivasTotales = ini.GetValue_Integer(kVarios, QStringLiteral("ExcesivasTotales"));
    viejoIni.ActualizarUsuarioModificar = ini.GetValue_Boolean(kVarios, QStringLiteral("ActualizarUsuarioModificar"));
    // Removes the keys from the copy in memory only. CambiarFuenteMenus is dropped without being
    // read, so its value goes nowhere.
    for (const char* k : {"CambiarFuenteMenus", "DespunteExcesivo", "ExcesivasTotales", "ActualizarUsuarioModificar"})
        ini.DeleteItem(kVarios, QLatin1String(k));
    // Data older than 2.72 gets a preview size of 400 x 300, overwriting whatever those two keys
    // held.
    if (A.VersionMenor(QStringLiteral("2.72"))) {
        ini.SetValue_Integer(kVarios, QStringLiteral("PrevisualEstructuraX"), 400);
        ini.SetValue_Integer(kVarios, QStringLiteral("PrevisualEstructuraY"), 300);
    }
    // The configuration blob: what the program reads from the INI before
    // this change.
    Datos_Configuracion::TDatos_Configuracion configuracion;
    // Reads the file on disk and not the edited copy, so it still finds the keys deleted above.
    if (!bytesIni.isEmpty())
        configuracion.LoadFrom_IniFile(A.FicheroIni());

    TDatos_CondicionesProveedores condiciones;
    TDatos_DistanciasVidrios distancias;
    // This flag and the two objects above are captured by reference in the callbacks, so the
    // conversion has to run before this function returns.
    bool primero = true;
    TConversion c;
    c.Tabla = QStringLiteral("CONFIGUR");
    // Registro writes PROVEEDCON, DISTVIDPAN and CONFIGURAC itself; the logos and the other blobs
    // listed have no conversion there.
    c.Blobs = {QStringLiteral("PROVEEDCON"), QStringLiteral("CONCOSPROV"), QStringLiteral("DATOSAUX"),
               QStringLiteral("DISTVIDPAN"), QStringLiteral("EMPLOGO"),    QStringLiteral("EMPLOGOBN"),
               QStringLiteral("EMPLOGO2"),   QStringLiteral("EMPLOGO2BN"), QStringLiteral("CONFIGURAC")};
    // True on the first call and false afterwards, which leaves the new table with one
    // configuration record at most.
    c.Incluir = [&primero](db::TApolloTable&) {
        const bool r = primero;
        primero = false;
        return r;
    };
    c.Registro = [&](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        const TRegistro r(viejo, nuevo);
        // 1. Supplier conditions.
        condiciones.LoadFrom_BlobField(r.V(desde225b ? "CONCOSPROV" : "DATOSAUX"));
        // 2. Documents.
        r.PonL("USUACTMODI", viejoIni.ActualizarUsuarioModificar);
        r.Pon("PTJDTODETA", 1);
        // The old yes/no becomes a code: true gives 2 and false gives 3.
        r.Pon("PTJDTOQUEC", r.V("PREPRODTO")->AsBoolean() ? 2 : 3);
        r.Copia("FORMAPAGO", "DEFFORMAPA");
        r.Copia("TIPOIVA", "DEFTIPOIVA");
        // 3. Profit: -1 was the mark of one percentage per category.
        const double p = r.V("DEFPTJEBEN")->AsFloat();
        // With -1 in the old field, PTJBENQUE is 2, the single percentage is 0 and each category
        // takes its own. With 30, PTJBENQUE is 1, PTJBENUNI1 is 30 and the categories get 0.
        const bool varios = General::Float_Equal(p, -1);
        r.Pon("PTJBENDETA", 1);
        r.Pon("PTJBENQUE", varios ? 2 : 1);
        r.PonD("PTJBENUNI1", varios ? 0 : p);
        for (const Documentos::TBeneficioViejo& b : Documentos::BeneficiosViejos()) {
            // Name of the old field after its DEFPTJB prefix, which differs between the two
            // layouts. Null means that layout has no such percentage, and the category gets 0
            // without any old field being read.
            const char* fuente = desde225b ? b.Desde225b : b.Antes225b;
            const QByteArray campo = Documento::Columna(QStringLiteral("PTJBEN"), b.Clave, 1).toLatin1();
            r.PonD(campo.constData(), varios && fuente ? r.V((QByteArray("DEFPTJB") + fuente).constData())->AsFloat() : 0);
        }
        r.PonD("PTJBENMOT1", 0);
        for (const char* s : kSegundos)
            r.PonD(s, 0);
        // 4. Trim and offers.
        int t, f;
        if (desde225b) {
            // The old types count from 0 and the new ones from 1, so an old 0 becomes 1.
            t = r.V("DEFDPTTIPO")->AsInteger() + 1;
            f = r.V("PREOFETIPO")->AsInteger() + 1;
        } else {
            // In the older layout the trim type is converted from text, and whether there are
            // offers comes from the supplier conditions. These must therefore be loaded, as
            // section 1 does, before this point.
            t = General::Str_ToInt(r.V("DEFDPTTIPO")->AsString()) + 1;
            f = condiciones.OldHayOfertas() ? 2 : 1;
        }
        // An old value the field cannot hold is left unset and logged.
        QStringList fuera;
        // Gathers the names of the refused fields instead of raising, so one odd old value does
        // not stop the upgrade. It serves the values computed from old data; fixed values go
        // through Pon.
        const auto entero = [&](const char* campo, int valor) {
            if (!PonEntero(r.N(campo), valor))
                fuera << QLatin1String(campo);
        };
        entero("DPTPERTIP", t);
        r.Copia("DPTPERPRO", "PREPRODPT");
        entero("DPTOFETIP", f);
        r.Copia("DPTOFEPRO", "PREPROOFE");
        r.Copia("DPTPROIMP", "PREPRODPTI");
        r.Copia("DPTPTJMED", "DEFPTJEDPT");
        // These two come from the INI values saved at the start, not from the old record.
        r.PonD("DPTOPTEXC", viejoIni.DespunteExcesivo);
        r.PonD("DPTOPTEXTO", viejoIni.ExcesivasTotales);
        r.Copia("DPTOPTNIV", "DEFOPTNIVE");
        r.Copia("DPTOPTSEP", "DEFOPTPORL");
        r.Copia("DPTMEDBAR", "DEFMEDBAR");
        r.Copia("DPTMEDSIE", "DEFMEDDECO");
        r.Copia("DPTMEDDES", "DEFMEDDECA");
        // 5. Labour.
        for (const char* n : {"MANODETA", "MANOQUE", "MANOQSEI", "MANOQSEE", "MANOQREC"})
            r.Pon(n, 1);
        r.PonC("MANOCOPE", QString());
        r.Copia("MANOCELA", "DEFCOSTEEL");
        r.Copia("MANOCCOL", "DEFCOSTEOB");
        // One old cost feeds all three new ones.
        for (const char* n : {"MANOCSEI", "MANOCSEE", "MANOCREC"})
            r.Copia(n, "DEFCOSTESE");
        r.PonD("MANOCOTR", 0);
        // 6. Structure defaults.
        r.Copia("VIDRIO", "DEFVIDRCOD");
        // The old fields are read only from 2.65 on, since a missing one would raise; earlier data
        // gets 1 in all five.
        if (A.VersionMayorOIgual(QStringLiteral("2.65"))) {
            r.Copia("JUNQUILLOS", "DEFJUNQUIL");
            r.Copia("SELLADO", "DEFSELLADO");
            r.Copia("ANGUJUNTAC", "DEFJUNTACE");
            r.Copia("PUERTACERR", "DEFTIPOCIE");
            r.Copia("CALIDAD", "DEFCALIDAD");
        } else {
            for (const char* n : {"JUNQUILLOS", "SELLADO", "ANGUJUNTAC", "PUERTACERR", "CALIDAD"})
                r.Pon(n, 1);
        }
        // DEFCANAL16 is read only from 2.66 on; an old 3 then becomes 1. Earlier data gets 2.
        r.Pon("CANAL16",
              A.VersionMayorOIgual(QStringLiteral("2.66")) ? Canal16DeViejo(r.V("DEFCANAL16")->AsInteger()) : 2);
        r.PonL("MICROVENTI", false);
        // 7, 8. Conditions and the default distances, in today's layouts.
        General::AbortMsgIf(!condiciones.SaveTo_BlobField(r.N("PROVEEDCON")),
                            QStringLiteral("No se han podido guardar las condiciones de los proveedores"));
        distancias.Clear();
        // A negative result from Items_Add means the row was not added, and the whole step stops
        // rather than store a partial list. Descriptions are decoded as UTF-8 because some contain
        // "ñ".
        for (const TDistanciaDefecto& d : kDistanciasDefecto)
            General::AbortMsgIf(distancias.Items_Add(QString::fromUtf8(d.Descripcion), d.VidrioInc, d.PanelInc,
                                                     QString::fromLatin1(d.Perfiles)) < 0,
                                QStringLiteral("No se han podido guardar las distancias de vidrios y paneles"));
        General::AbortMsgIf(!distancias.SaveTo_BlobField(r.N("DISTVIDPAN")),
                            QStringLiteral("No se han podido guardar las distancias de vidrios y paneles"));
        // 9. Country and province.
        if (A.VersionMenor(QStringLiteral("2.32"))) {
            QString provincia;
            Global::ProvinciaDeCodigoPostal(r.V("EMPCODPOS")->AsString(), provincia);
            r.PonC("EMPPAIS", QStringLiteral("ES"));
            r.PonC("EMPPROVIN", provincia);
        }
        // 10. Logo size.
        const int logo = desde225b ? r.V("EMPLOGOTAM")->AsInteger() + 1 : (r.V("EMPLOGOBIG")->AsBoolean() ? 2 : 1);
        entero("EMPLOGOTAM", logo);
        // Has to follow the last call of entero, or a refused logo size would be missing from the
        // log.
        AnotaFueraDeRango(A, QStringLiteral("CONFIGUR"), fuera);
        // 11. The program configuration.
        configuracion.SaveTo_BlobField(r.N("CONFIGURAC"));
    };
    A.ConvierteTabla(c);

    // The new INI is written beside the tables under a prefixed name: TALVEX.INI gives
    // #ACT_TALVEX.INI.
    const QString temp = A.CarpetaDatos() + QStringLiteral("#ACT_") + QFileInfo(A.FicheroIni()).fileName();
    const QString motivo = SaveWhole(temp, ini.AsAnsiString());
    General::AbortMsgIf(!motivo.isEmpty(), QStringLiteral("No se ha podido escribir el fichero: ") + temp +
                                               QStringLiteral(" (") + motivo + u')');
    // Reached only once the temporary file is completely written; until the step ends well the old
    // INI remains in place.
    A.Sustituye(A.FicheroIni(), temp);
}

} // namespace talvex::Actualizar
