// The upgrade of the structure catalogue ESTRUCTU: the structure blob, its
// hidden concepts and extra materials, the options older versions kept in
// plain fields with other codings, labour, descriptions and the preview.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"
#include "upgrade/Actualizar_Renombrar.h"

#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"
#include "structure_display/Datos_Estructura_Control.h"

namespace talvex::Actualizar {

// Converts every record of ESTRUCTU through one TConversion, whose callback fills today's fields
// from the old ones according to version marks worked out once at the start. The structure, the
// concept list and the material list are single objects reused for all records, so each record
// clears them first. The structure is loaded before anything else because bead options, labour
// metres and the preview depend on it. It is saved after its options and codes are adjusted and
// drawn last. An unreadable structure does not stop the run: its bytes and its old picture are
// kept, and it is logged and counted.
void TActualizar::Previsualiza(const TEstructura* Estructura, db::TApolloTable& Viejo, db::TApolloTable& Nuevo)
{
    // A structure that could not be read keeps its old picture.
    if (Estructura) {
        Datos_Estructura_Control::EstructuraToField(Estructura, Campo(Nuevo, "IMG"), 0, 0);
        return;
    }
    if (db::TField* img = Viejo.FindField(QStringLiteral("IMG")); img && !img->IsNull())
        Campo(Nuevo, "IMG")->SetAsBytes(img->AsBytes());
}

void Reformatear_Estructuras(TActualizar& A)
{
    const QString beta = QStringLiteral("2.25") + QChar(0x00DF);
    const bool desde249 = A.VersionMayorOIgual(QStringLiteral("2.49"));
    const bool antes276 = A.VersionMenor(QStringLiteral("2.76"));
    const bool antes265 = A.VersionMenor(QStringLiteral("2.65"));
    const bool antes272 = A.VersionMenor(QStringLiteral("2.72"));
    // Concept and material blobs are read only from 2.25ß up to, but not including, 2.76. A 2.20
    // table therefore has both lists written empty in step 19, while from 2.76 on this callback
    // leaves the two fields alone.
    const bool blobsDocumento = A.VersionMayorOIgual(beta) && antes276;
    TEstructura estructura;
    TDatos_Conceptos conceptos;
    TDatos_MaterialesExtra materiales;
    materiales.SetLoadDescripciones(false);
    int ilegibles = 0;

    TConversion c;
    c.Tabla = QStringLiteral("ESTRUCTU");
    c.Indice = QStringLiteral("COD");
    c.Blobs = {QStringLiteral("ESTRUCTURA"), QStringLiteral("CONTENIDO"), QStringLiteral("CONCEPTOS"),
               QStringLiteral("MATERIADDS"), QStringLiteral("IMG")};
    // 1. Before 2.72 the preview is drawn again (step 20).
    if (antes272)
        c.Excluidos = {QStringLiteral("IMG")};
    c.Registro = [&](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        // 2, 3. The structure; an unreadable blob keeps its bytes and its code
        // goes to the log.
        bool calcOk = Campo(viejo, "OKCALC")->AsBoolean();
        // The blob lives in ESTRUCTURA from 2.49 on and in CONTENIDO before it.
        db::TField* blob = Campo(viejo, desde249 ? "ESTRUCTURA" : "CONTENIDO");
        estructura.Clear();
        const bool leida = estructura.LoadFromField(blob, false, false);
        if (!leida) {
            ++ilegibles;
            A.Log(QStringLiteral("        Estructura ilegible, se conserva como estaba: ") +
                  Campo(viejo, "CODIGO")->AsString().trimmed());
            // The old bytes sit under another field name here, so they have to be moved by hand;
            // from 2.49 both tables call the field ESTRUCTURA.
            if (!desde249)
                Campo(nuevo, "ESTRUCTURA")->SetAsBytes(blob->AsBytes());
        }
        // 4, 5. Hidden concepts and extra materials.
        conceptos.Clear();
        materiales.Clear();
        if (blobsDocumento) {
            conceptos.LoadFrom_BlobField(Campo(viejo, "CONCEPTOS"));
            materiales.LoadFrom_BlobField(Campo(viejo, "MATERIADDS"));
        }
        // 6. Descriptions.
        if (antes276) {
            const QString nombre = Campo(viejo, "NOMBRE")->AsString();
            Campo(nuevo, "DESCRIPCOP")->SetAsString(nombre);
            if (antes265)
                Campo(nuevo, "DESCRIPCIO")->SetAsString(nombre);
        }
        // 7 to 10. Glass.
        if (!desde249)
            Campo(nuevo, "VIDRIO")->SetAsString(Campo(viejo, "VIDRIOCOD")->AsString());
        if (A.VersionMenor(QStringLiteral("3.02")))
            Campo(nuevo, "VIDRIOCANT")->SetAsInteger(1);
        Campo(nuevo, "VIDRIOINTE")->SetAsBoolean(false);
        if (antes276) {
            Campo(nuevo, "VIDRIOINC")->SetAsInteger(0);
            Campo(nuevo, "PANELINC")->SetAsInteger(0);
        }
        // 11, 12. Glazing beads and sealing, coded otherwise before 2.49.
        if (!desde249) {
            const int junquillos = Utilidad_Actualizar::JunquillosDeTipoJun(
                Campo(viejo, "TIPOJUN")->AsString(), A.VersionMayorOIgual(QStringLiteral("2.46")));
            Campo(nuevo, "JUNQUILLOS")->SetAsInteger(junquillos);
            // The structure receives the same value as the JUNQUILLOS field, and must do so before
            // step 18 saves it, or blob and field would disagree.
            estructura.SetJunquillosOld(Datos::DatosEstructura_Junquillos_DeInteger(junquillos));
            Campo(nuevo, "SELLADO")->SetAsInteger(Utilidad_Actualizar::SelladoDeUsaGoma(Campo(viejo, "USAGOMA")->AsString()));
        }
        // 13 to 17. Options and labour before 2.76.
        if (antes276) {
            const bool desde265 = !antes265;
            // The old fields are consulted only from 2.65 on: a 2.70 record with JUNTACENTR 2
            // gives ANGUJUNTAC 2, a 2.60 record gives 1 whatever it held.
            Campo(nuevo, "ANGUJUNTAC")->SetAsInteger(desde265 ? Campo(viejo, "JUNTACENTR")->AsInteger() : 1);
            Campo(nuevo, "PUERTACERR")->SetAsInteger(desde265 ? Campo(viejo, "TIPOCIERRE")->AsInteger() : 1);
            // The limit here is 2.66, not 2.65, so a 2.65 record still takes the fixed 2; later
            // values go through Canal16DeViejo because the coding changed.
            Campo(nuevo, "CANAL16")->SetAsInteger(
                A.VersionMayorOIgual(QStringLiteral("2.66")) ? Canal16DeViejo(Campo(viejo, "CANAL16")->AsInteger()) : 2);
        }
        if (antes265)
            Campo(nuevo, "CALIDAD")->SetAsInteger(1);
        if (antes276) {
            Campo(nuevo, "MICROVENTI")->SetAsBoolean(false);
            Campo(nuevo, "MANOHELA")->SetAsFloat(Campo(viejo, "HORASELAB")->AsFloat());
            Campo(nuevo, "MANOHCOL")->SetAsFloat(Campo(viejo, "HORASOBRA")->AsFloat());
            Campo(nuevo, "MANOHSEI")->SetAsFloat(Campo(viejo, "HORASSELLA")->AsFloat());
            // The three metre figures come from the loaded structure, not from old fields, and are
            // read before ClearCalcs below can touch it.
            Campo(nuevo, "MANOMSEI")->SetAsFloat(estructura.MetrosSelladoInt());
            Campo(nuevo, "MANOMSEE")->SetAsFloat(estructura.MetrosSelladoExt());
            Campo(nuevo, "MANOMREC")->SetAsFloat(estructura.MetrosRecercado());
            Campo(nuevo, "MANOQSEE")->SetAsInteger(1);
            Campo(nuevo, "MANOQREC")->SetAsInteger(1);
        }
        // 18. The structure in today's layout (an unreadable one stays as it was).
        if (!desde249 && (!estructura.CalcOk() || !calcOk)) {
            estructura.ClearCalcs();
            calcOk = false;
        }
        // Skipped for an unreadable structure, because saving would replace the bytes kept above
        // with the contents of an object that failed to load.
        if (leida) {
            if (A.VersionMenor(QStringLiteral("2.55"))) {
                Utilidad_Actualizar::RenombrarCodigosLamas(estructura);
                Utilidad_Actualizar::RenombrarCodigosAccesorios(estructura, true);
            }
            // A failed save aborts with the structure's code, unlike a failed load, which is only
            // logged.
            General::AbortMsgIf(!estructura.SaveToField(Campo(nuevo, "ESTRUCTURA")),
                                QStringLiteral("No se ha podido guardar la estructura ") +
                                    Campo(viejo, "CODIGO")->AsString().trimmed());
        }
        // 19. Calculated mark, concepts and materials.
        if (!desde249)
            Campo(nuevo, "OKCALC")->SetAsBoolean(calcOk);
        if (antes276) {
            conceptos.SaveTo_BlobField(Campo(nuevo, "CONCEPTOS"));
            materiales.SaveTo_BlobField(Campo(nuevo, "MATERIADDS"));
        }
        // 20. The preview, drawn again in black and white.
        if (antes272)
            A.Previsualiza(leida ? &estructura : nullptr, viejo, nuevo);
    };
    A.ConvierteTabla(c);
    if (ilegibles > 0)
        A.Log(QStringLiteral("        ") + QString::number(ilegibles) +
              QStringLiteral(" estructuras ilegibles conservadas como estaban"));
}

} // namespace talvex::Actualizar
