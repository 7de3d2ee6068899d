// The upgrade of the master tables: users, operators, concepts, suppliers,
// customers, free materials, glass, glass families, accessories, and the
// profile data the structure steps need.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"

#include "catalogue/vidrios/Datos_VidrioFam.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Global_Direcciones.h"

namespace talvex::Actualizar {

namespace {

// Converts the master tables, one function per step. Most steps start from a plain conversion
// keyed by COD and add a record callback only for fields whose name, coding or content changed;
// ConvierteTabla then runs it over the table. Tables that cannot be taken from a very old version
// are created empty instead. Glass and glass families pass through a record object whose DATOS
// blob is read or built and then written back, and a failure there aborts. The last step converts
// no table and only loads the profiles.
const QString kCod = QStringLiteral("COD");

// The ß is appended as character 0x00DF, so the version text does not depend on the encoding of
// this source.
QString beta()
{
    return QStringLiteral("2.25") + QChar(0x00DF);
}


// Sets ES as the country of every record and derives the province from the postal code, since
// neither is taken from the old record. Its signature is that of a record callback, so it can be
// assigned to Registro directly.
void paisYProvincia(db::TApolloTable& viejo, db::TApolloTable& nuevo)
{
    QString provincia;
    Global::ProvinciaDeCodigoPostal(Campo(viejo, "CODPOS")->AsString(), provincia);
    Campo(nuevo, "PAIS")->SetAsString(QStringLiteral("ES"));
    Campo(nuevo, "PROVIN")->SetAsString(provincia);
}

// A kind or unit counted from 0 before and from 1 today: the old value plus
// 1; one the field cannot hold is left unset (0) and the record logged.
void masUno(TActualizar& A, db::TApolloTable& viejo, db::TApolloTable& nuevo, const char* campo, const QString& Tabla)
{
    // An old 0 becomes 1. In a field one character wide an old 9 would become 10, which does not
    // fit, so 0 is stored and the record is logged by its code.
    if (!PonEntero(Campo(nuevo, campo), Campo(viejo, campo)->AsInteger() + 1))
        AnotaFueraDeRango(A, Tabla + QLatin1Char(' ') + Campo(viejo, "CODIGO")->AsString().trimmed(),
                          {QLatin1String(campo)});
}

// Notes written as rich text become plain text; any other text stays.
QString notasPlanas(const QString& texto)
{
    // The mark must stand at the very start: a text with a blank before it is returned unchanged.
    if (!texto.startsWith(QLatin1String("{\\rtf1\\")))
        return texto;
    QString r;
    Global::RtfATexto(texto, r);
    return r;
}

// The common base of the steps: table name and COD index, with everything else left at the
// defaults of TConversion for the caller to complete.
TConversion copia(const char* tabla)
{
    TConversion c;
    c.Tabla = QLatin1String(tabla);
    c.Indice = kCod;
    return c;
}

} // namespace

void Reformatear_Usuarios(TActualizar& A)
{
    // Layout only: an old plain password stays in CLAVE, never shown or
    // logged; the log-in replaces it by its hash.
    A.ConvierteTabla(copia("USUARIOS"));
}

void Reformatear_Operarios(TActualizar& A)
{
    TConversion c = copia("OPERARIO");
    c.Registro = [](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        Campo(nuevo, "MANOCELA")->SetAsFloat(Campo(viejo, "COSTEELAB")->AsFloat());
        Campo(nuevo, "MANOCCOL")->SetAsFloat(Campo(viejo, "COSTEOBRA")->AsFloat());
        // The single old rate COSTESELLA feeds three fields unchanged: 12 gives 12 in each, not a
        // third of it.
        for (const char* n : {"MANOCSEI", "MANOCSEE", "MANOCREC"})
            Campo(nuevo, n)->SetAsFloat(Campo(viejo, "COSTESELLA")->AsFloat());
    };
    A.ConvierteTabla(c);
}

void Reformatear_Conceptos(TActualizar& A)
{
    // Rebuilt into the declared fields and tags, carried over by name.
    A.ConvierteTabla(copia("CONCEPTO"));
}

void Reformatear_Proveedores(TActualizar& A)
{
    TConversion c = copia("PROVEEDO");
    // From 2.32 on no callback is set, so the country and province already in the records are not
    // overwritten.
    if (A.VersionMenor(QStringLiteral("2.32")))
        c.Registro = paisYProvincia;
    A.ConvierteTabla(c);
}

void Reformatear_Clientes(TActualizar& A)
{
    const bool sinPais = A.VersionMenor(QStringLiteral("2.32"));
    TConversion c = copia("CLIENTES");
    c.Registro = [sinPais](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        if (sinPais)
            paisYProvincia(viejo, nuevo);
        const double d1 = Campo(viejo, "PORDTO1")->AsFloat();
        const double d2 = Campo(viejo, "PORDTO2")->AsFloat();
        // Either percentage being non-zero is enough for mode 2: 5 and 0 give 2, 0 and 0 give 1.
        // The percentages themselves are stored unchanged below, and PTJDTOQUEL is 1 in both
        // cases.
        Campo(nuevo, "PTJDTOQUEC")->SetAsInteger(d1 != 0 || d2 != 0 ? 2 : 1);
        Campo(nuevo, "PTJDTOQUEL")->SetAsInteger(1);
        Campo(nuevo, "PTJDTOUNI1")->SetAsFloat(d1);
        Campo(nuevo, "PTJDTOUNI2")->SetAsFloat(d2);
    };
    A.ConvierteTabla(c);
}

void Reformatear_MaterialesLibres(TActualizar& A)
{
    // Below 2.25ß both tables are created empty and the step ends here, so no old record is read.
    if (A.VersionMenor(beta())) {
        A.CreaTablaVacia(QStringLiteral("MATELIBR"));
        A.CreaTablaVacia(QStringLiteral("MATELIB2"));
        return;
    }
    // Kind and unit counted from 0 before; from 1 today (0: unset).
    TConversion c = copia("MATELIBR");
    c.Blobs = {QStringLiteral("IMG")};
    c.Registro = [&A](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        const QString tabla = QStringLiteral("MATELIBR");
        masUno(A, viejo, nuevo, "MATERIAL", tabla);
        masUno(A, viejo, nuevo, "UNIDAD", tabla);
    };
    A.ConvierteTabla(c);
}

void Reformatear_Vidrios(TActualizar& A)
{
    // Below 2.99 a glass is spread over plain fields and its record is built from them; from 2.99
    // on it is read from the DATOS blob. Both ways end in the same save.
    const bool campos = A.VersionMenor(QStringLiteral("2.99"));
    const bool rtf = A.VersionMenor(QStringLiteral("3.02"));
    TDatos_VidrioVid vidrio;
    TConversion c = copia("VIDRIOS");
    c.Blobs = {QStringLiteral("DATOS")};
    // When the record is built from plain fields the copy is switched off, so the callback must
    // fill each field of the new table that needs a value.
    c.Copiar = !campos;
    c.Excluidos = {QStringLiteral("DATOS")};
    c.Registro = [&](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        if (campos) {
            // The object is shared by all records; clearing it keeps values of the previous glass
            // out of this one.
            vidrio.Clear();
            vidrio.SetCodigo(Campo(viejo, "CODIGO")->AsString());
            vidrio.SetNombre(Campo(viejo, "NOMBRE")->AsString());
            vidrio.SetProveedor(Campo(viejo, "PROVEEDOR")->AsString());
            vidrio.SetReagrupamiento(Campo(viejo, "REAGRUPAMI")->AsString());
            // A thickness the glass record cannot hold (a negative one) takes
            // the default and goes to the log, instead of stopping the step.
            QStringList fuera;
            // Accepts 0 to 65535. An ESPESOR of 24 is returned as it is; -4 returns 0 and adds the
            // field name to fuera, so both thicknesses end up in one log entry.
            const auto espesor = [&](const char* nombre) {
                const int v = Campo(viejo, nombre)->AsInteger();
                if (v >= 0 && v <= 65535)
                    return v;
                fuera << QLatin1String(nombre);
                return 0;
            };
            vidrio.SetEspesorTotal(espesor("ESPESOR"));
            vidrio.SetEspesorVidrio(espesor("ESPESORVID"));
            AnotaFueraDeRango(A, QStringLiteral("VIDRIOS vidrio ") + vidrio.Codigo().trimmed(), fuera);
            vidrio.SetPeso(Campo(viejo, "PESO")->AsFloat());
            vidrio.SetTransmitancia(Campo(viejo, "TRASMITANC")->AsFloat());
            vidrio.SetCoste_RecargoEnergetico(Campo(viejo, "COSTERECEN")->AsFloat());
            vidrio.SetCoste_M2(Campo(viejo, "COSTEM2")->AsFloat());
            vidrio.SetCoste_M2_Minimo(Campo(viejo, "COSTEMMIN")->AsFloat());
            vidrio.SetCoste_M2_MultiplosHor(Campo(viejo, "COSTEMULX")->AsFloat());
            vidrio.SetCoste_M2_MultiplosVer(Campo(viejo, "COSTEMULY")->AsFloat());
            vidrio.SetObservaciones(Campo(viejo, "OBSERVAC")->AsString());
            vidrio.SetNotas(notasPlanas(Campo(viejo, "NOTAS")->AsString()));
            vidrio.SetUltUsuario(Campo(viejo, "USUARIO")->AsString());
            // The plain fields repeat part of what the blob holds. They are read back from the
            // object, not from the old record, so that the two agree.
            Campo(nuevo, "CODIGO")->SetAsString(vidrio.Codigo());
            Campo(nuevo, "NOMBRE")->SetAsString(vidrio.Nombre());
            Campo(nuevo, "FAMILIA")->SetAsString(QString());
            Campo(nuevo, "ESPESOR")->SetAsInteger(vidrio.EspesorTotal());
            Campo(nuevo, "OBSERVAC")->SetAsString(vidrio.Observaciones());
            Campo(nuevo, "ULTUSUARIO")->SetAsString(vidrio.UltUsuario());
            Campo(nuevo, "ULTCUANDO")->SetAsString(QString());
        } else {
            vidrio.LoadFrom_BlobField(Campo(viejo, "DATOS"));
            General::AbortMsgIf(!vidrio.Ok(), QStringLiteral("No se pueden leer los datos del vidrio ") +
                                                  Campo(viejo, "CODIGO")->AsString().trimmed());
            // Reached only from 2.99 to below 3.02, where the notes inside the blob may still be
            // rich text; older notes were converted while the record was built.
            if (rtf)
                vidrio.SetNotas(notasPlanas(vidrio.Notas()));
        }
        General::AbortMsgIf(!vidrio.SaveTo_BlobField(Campo(nuevo, "DATOS")),
                            QStringLiteral("No se han podido guardar los datos del vidrio ") + vidrio.Codigo().trimmed());
    };
    A.ConvierteTabla(c);
}

void Reformatear_FamiliasVidrios(TActualizar& A)
{
    if (A.VersionMenor(QStringLiteral("2.99"))) {
        A.CreaTablaVacia(QStringLiteral("VIDRIOSFAM"));
        return;
    }
    TDatos_VidrioFam familia;
    TConversion c = copia("VIDRIOSFAM");
    c.Blobs = {QStringLiteral("DATOS")};
    c.Excluidos = {QStringLiteral("DATOS")};
    c.Registro = [&](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        // Reading and saving again writes the blob in the current layout, even though no value is
        // changed in between.
        familia.LoadFrom_BlobField(Campo(viejo, "DATOS"));
        General::AbortMsgIf(!familia.Ok(), QStringLiteral("No se pueden leer los datos de la familia de vidrios ") +
                                               Campo(viejo, "CODIGO")->AsString().trimmed());
        General::AbortMsgIf(!familia.SaveTo_BlobField(Campo(nuevo, "DATOS")),
                            QStringLiteral("No se han podido guardar los datos de la familia de vidrios ") +
                                familia.Codigo().trimmed());
    };
    A.ConvierteTabla(c);
}

void Reformatear_Accesorios(TActualizar& A)
{
    const bool conEs = A.VersionMayorOIgual(QStringLiteral("2.31"));
    // Holds from 2.49 up to, but not including, 2.57: only in that band is CODIGONUED moved to
    // CODIGONUEI.
    const bool nuevoI = A.VersionMayorOIgual(QStringLiteral("2.49")) && A.VersionMenor(QStringLiteral("2.57"));
    const bool antes249 = A.VersionMenor(QStringLiteral("2.49"));
    const bool antes276 = A.VersionMenor(QStringLiteral("2.76"));
    const bool antes265 = A.VersionMenor(QStringLiteral("2.65"));
    // The catalogue's own accessories come back with the merge; only when
    // there is a catalogue to merge are they left out.
    const bool hayCatalogo = A.HayCatalogo();
    TConversion c = copia("ACCESORI");
    c.Blobs = {QStringLiteral("IMG")};
    c.Incluir = [hayCatalogo](db::TApolloTable& viejo) {
        // The supplier code is trimmed because the catalogue's code is compared exactly. Without a
        // catalogue every accessory is kept, since no merge would bring the excluded ones back.
        return !hayCatalogo || Campo(viejo, "PROVEEDOR")->AsString().trimmed() != ProveedorCatalogo();
    };
    c.Registro = [=, &A](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        if (conEs)
            Campo(nuevo, "NOMBRE")->SetAsString(Campo(viejo, "NOMBRE_ES")->AsString());
        if (nuevoI)
            Campo(nuevo, "CODIGONUEI")->SetAsString(Campo(viejo, "CODIGONUED")->AsString());
        // These records get a fixed TIPO and ESTADO, while UNIDAD keeps its meaning but moves up
        // by one, as in the free materials.
        if (antes249) {
            Campo(nuevo, "TIPO")->SetAsInteger(1);
            Campo(nuevo, "ESTADO")->SetAsInteger(3);
            masUno(A, viejo, nuevo, "UNIDAD", QStringLiteral("ACCESORI"));
        }
        if (antes276) {
            Campo(nuevo, "MICROVENTI")->SetAsBoolean(false);
            // The old substitute code and its units become the OFERTPA pair; the OFERTUD fields
            // have no old source here and start empty or at 0.
            Campo(nuevo, "OFERTPACOD")->SetAsString(Campo(viejo, "SUSTICOD")->AsString());
            Campo(nuevo, "OFERTPAUDS")->SetAsInteger(Campo(viejo, "SUSTIUDS")->AsInteger());
            Campo(nuevo, "OFERTUDCO1")->SetAsString(QString());
            Campo(nuevo, "OFERTUDCO2")->SetAsString(QString());
            Campo(nuevo, "OFERTUDUD1")->SetAsInteger(0);
            Campo(nuevo, "OFERTUDUD2")->SetAsInteger(0);
        }
        // The source follows conEs: a 2.40 table gives NOTAS_ES, a 2.20 table NOTAS. The target is
        // NOTAS in both cases.
        if (antes265)
            Global::CampoRtfATexto(&viejo, &nuevo, conEs ? QStringLiteral("NOTAS_ES") : QStringLiteral("NOTAS"),
                                   QStringLiteral("NOTAS"));
    };
    A.ConvierteTabla(c);
}

// Must run before the structures and the journals are converted, as it loads the profile data they
// need.
void Reformatear_Previo(TActualizar& A)
{
    A.CargaPerfiles();
}

} // namespace talvex::Actualizar
