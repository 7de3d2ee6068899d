// The upgrade of the four journals (quotes, orders, delivery notes,
// invoices), each a step replacing its header and lines tables together,
// once the whole journal is converted.  Below 2.25ß the journals those
// versions lacked start empty; below 2.77 every document is read into
// today's records and its old fields turned into today's by the rules of
// Actualizar_Documentos_Reglas; from 2.77 only the lines' structures are
// rewritten in today's form.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Documentos_Reglas.h"
#include "upgrade/Actualizar_Pasos.h"
#include "upgrade/Actualizar_Renombrar.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "documents/Datos_Optimizacion.h"
#include "documents/Documento_Conceptos.h"
#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralTable.h"
#include "foundation/general/General_Abort.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"

#include <QFileInfo>
#include <QHash>

namespace talvex::Actualizar {

namespace {

struct TDiarioTablas {
    const char* Cabecera;
    const char* Lineas;
};
// The position is the journal number less one, so the order is fixed: tests elsewhere such as
// Diario == 1 for quotes and Diario == 4 for invoices count on it.
const TDiarioTablas kDiarios[] = {
    {"PRESUPUE", "PRESUPU1"}, {"PEDIDOS", "PEDIDOS1"}, {"ALBARANE", "ALBARAN1"}, {"FACTURAS", "FACTURA1"}};

// The number is checked before it indexes the array. Reformatear_Diario calls this first, so an
// unknown journal aborts before a table is touched.
const TDiarioTablas& tablas(int Diario)
{
    General::AbortMsgIf(Diario < 1 || Diario > 4, QStringLiteral("Diario desconocido: ") + QString::number(Diario));
    return kDiarios[Diario - 1];
}

QString versionBeta()
{
    return QStringLiteral("2.25") + QChar(0x00DF);
}

// Path A: the journal did not exist in that version.
bool diarioNuevo(const TActualizar& A, int Diario)
{
    // Quotes are left out because they have old records to convert at every version. From 2.20,
    // journal 2 gives true and journal 1 gives false.
    return Diario != 1 && A.VersionMenor(versionBeta());
}

// Path C: only the structures of the lines.
bool soloLineas(const TActualizar& A)
{
    return A.VersionMayorOIgual(QStringLiteral("2.77"));
}

// Gives ConvierteTabla a callback that sees the old and the new record side by side. ESTRUCTURA is
// excluded there because the callback fills it: saved again when it could be read, copied byte for
// byte when not.
void reescribeLineas(TActualizar& A, int Diario)
{
    const QString tabla = QLatin1String(tablas(Diario).Lineas);
    const bool antes302 = A.VersionMenor(QStringLiteral("3.02"));
    const bool conVidrio = Diario != 4;   // invoice lines have no glass options
    TEstructura estructura;
    int ilegibles = 0;
    int n = 0;

    TConversion c;
    c.Tabla = tabla;
    c.Indice = QStringLiteral("NUM");
    c.Excluidos = {QStringLiteral("ESTRUCTURA")};
    c.Registro = [&](db::TApolloTable& viejo, db::TApolloTable& nuevo) {
        // n goes up before it is used, so the first quote line is marked "registro:PRESUPU1:1".
        A.Hito(QStringLiteral("registro:") + tabla + QLatin1Char(':') + QString::number(++n));
        db::TField* blob = Campo(viejo, "ESTRUCTURA");
        // A null or empty blob is passed over: it is neither written nor counted as unreadable.
        if (!blob->IsNull() && !blob->AsBytes().isEmpty()) {
            // One TEstructura serves the whole table, so it is emptied before each load; otherwise
            // parts of the previous line could remain.
            estructura.Clear();
            if (estructura.LoadFromField(blob, false, false)) {
                // Failing to read is tolerated, failing to write is not: the abort names the line
                // and the document, where going on would leave the new record without a structure
                // that the old one had.
                General::AbortMsgIf(!estructura.SaveToField(Campo(nuevo, "ESTRUCTURA")),
                                    QStringLiteral("No se ha podido guardar la estructura de la línea ") +
                                        QString::number(Campo(viejo, "LINEA")->AsInteger()) + QStringLiteral(" del documento ") +
                                        Campo(viejo, "NUMERO")->AsString().trimmed());
            } else {
                // An unreadable structure keeps its bytes; the line goes to the log.
                ++ilegibles;
                Campo(nuevo, "ESTRUCTURA")->SetAsBytes(blob->AsBytes());
                QString documento = Campo(viejo, "NUMERO")->AsString().trimmed();
                // Searched with FindField and tested for null, so the version is added only where
                // the table has such a field.
                if (db::TField* version = viejo.FindField(QStringLiteral("VERSION")))
                    documento += QStringLiteral(" versión ") + QString::number(version->AsInteger());
                A.Log(QStringLiteral("        Estructura ilegible, se conserva como estaba: ") + tabla +
                      QStringLiteral(" documento ") + documento + QStringLiteral(" línea ") +
                      QString::number(Campo(viejo, "LINEA")->AsInteger()));
            }
        }
        if (conVidrio) {
            if (antes302)
                Campo(nuevo, "VIDRIOCANT")->SetAsInteger(1);
            // Set on every line that is not an invoice's, whatever the old version, while
            // VIDRIOCANT is set only when coming from below 3.02.
            Campo(nuevo, "VIDRIOINTE")->SetAsBoolean(false);
        }
    };
    A.ConvierteTabla(c);
    if (ilegibles > 0)
        A.Log(QStringLiteral("        ") + QString::number(ilegibles) +
              QStringLiteral(" estructuras ilegibles conservadas como estaban"));
}

// The old record's fields by name, found once.
class TViejoTabla : public Documentos::TViejo {
public:
    // Keeps a reference to the table, not a copy of a record: the values read are those of the
    // record the cursor is on, and the object must not outlive the table.
    explicit TViejoTabla(db::TApolloTable& Tabla) : FTabla(Tabla) {}
    db::TField* Campo(const char* Nombre) const
    {
        // The key owns a copy of the name. Callers may pass a pointer into a temporary, as campo
        // does in the rules when it joins prefix and suffix, so the pointer itself must not be
        // kept.
        const QByteArray n(Nombre);
        auto it = FCampos.constFind(n);
        // A field the table lacks is stored too, as a null pointer, so it is searched for only
        // once however many records there are.
        if (it == FCampos.constEnd())
            it = FCampos.insert(n, FTabla.FindField(QLatin1String(Nombre)));
        return it.value();
    }
    // A missing field and a null one both read as 0, as an empty string in C and as false in L.
    // The rules can therefore ask for a field without checking that the old version had it.
    double N(const char* Nombre) const override
    {
        db::TField* f = Campo(Nombre);
        return f && !f->IsNull() ? f->AsFloat() : 0;
    }
    QString C(const char* Nombre) const override
    {
        db::TField* f = Campo(Nombre);
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    }
    bool L(const char* Nombre) const override
    {
        db::TField* f = Campo(Nombre);
        return f && !f->IsNull() && f->AsBoolean();
    }
    // A blob with something in it; nullptr otherwise.
    db::TField* Blob(const char* Nombre) const
    {
        db::TField* f = Campo(Nombre);
        return f && !f->IsNull() && !f->AsBytes().isEmpty() ? f : nullptr;
    }

private:
    db::TApolloTable& FTabla;
    // Mutable because the const readers fill it on the first use of each name.
    mutable QHash<QByteArray, db::TField*> FCampos;
};

// A record whose old values the rules could not all take goes to the log,
// named as the unreadable structures are.
void anotaFueraDeRango(TActualizar& A, const Documentos::TViejo& V, const QString& Tabla, int Diario,
                       const TDatos_DiarioCabecera_Campos& Cab, int Linea)
{
    if (V.FueraDeRango().isEmpty())
        return;
    // The version is given only for quotes, and Linea 0 stands for the header, which has no line
    // number to show.
    A.Log(QStringLiteral("        Valores fuera de rango, se toman los de por defecto: ") + Tabla +
          QStringLiteral(" documento ") + Cab.FNumero +
          (Diario == 1 ? QStringLiteral(" versión ") + QString::number(Cab.FVersion) : QString()) +
          (Linea > 0 ? QStringLiteral(" línea ") + QString::number(Linea) : QString()) + QStringLiteral(" (") +
          V.FueraDeRango().join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The same TViejo serves every record of its table, so the notes are dropped once logged;
    // otherwise the next record would be reported with this one's fields.
    V.LimpiaFueraDeRango();
}

// Path B: every document read into today's records and written again.
void conviertePlena(TActualizar& A, int Diario)
{
    using namespace Documentos;
    const TDiarioTablas& t = tablas(Diario);
    const QString tablaCab = QLatin1String(t.Cabecera);
    const QString tablaLin = QLatin1String(t.Lineas);
    const TBandas b = Bandas(A.OldVersion());
    const bool factura = Diario == 4;
    const auto diario = Datos::TDatosDiario(Diario);
    // The index tag changed its name at 2.76. Headers and lines are both opened with it, and the
    // search for a document's lines uses it again.
    const QString tag = b.Antes276 ? QLatin1String(TagViejo(Diario)) : QStringLiteral("NUM");
    const QStringList blobsCab = {QStringLiteral("OPTIMIZCOR"), QStringLiteral("OFERTAS"),
                                  QStringLiteral("PROVEEDCON"), QStringLiteral("CONCOSPROV"),
                                  QStringLiteral("DATOSAUX"),   QStringLiteral("CONCEPTOS")};
    const QStringList blobsLin = {QStringLiteral("ESTRUCTURA"), QStringLiteral("DATOSPRESU"),
                                  QStringLiteral("CONCEPTOS"), QStringLiteral("MATERIADDS"), QStringLiteral("IMG")};
    // The supplier conditions changed field twice. Coming from 2.50, Antes276 is true and
    // Antes225b false, so CONCOSPROV is read.
    const char* conProveedores = !b.Antes276 ? "PROVEEDCON" : (b.Antes225b ? "DATOSAUX" : "CONCOSPROV");

    // These objects are reused for every record, hence the Clear before each load.
    TDatos_DiarioCabecera cab;
    TDatos_DiarioLinea lin;
    TDatos_Conceptos conceptos;
    lin.MateriAdds().SetLoadDescripciones(false);
    QStringList referencias;
    int ilegibles = 0;

    const QString tempCab = A.CreaTemporal(tablaCab);
    // Declared outside the try so that the catch can tell whether the second temporary was
    // created: it is still empty if CreaTemporal failed for the lines.
    QString tempLin;
    try {
        tempLin = A.CreaTemporal(tablaLin);
        {
            const QString carpeta = A.CarpetaDatos();
            auto nCab = GeneralTable::Tabla_Abre(carpeta, QFileInfo(tempCab).fileName(), QString(), QString(), true,
                                                 false, false, blobsCab);
            auto nLin = GeneralTable::Tabla_Abre(carpeta, QFileInfo(tempLin).fileName(), QString(), QString(), true,
                                                 false, false, blobsLin);
            auto vCab = GeneralTable::Tabla_Abre(carpeta, tablaCab, QString(), tag, true, true, false, blobsCab);
            auto vLin = GeneralTable::Tabla_Abre(carpeta, tablaLin, QString(), tag, true, true, false, blobsLin);
            const TViejoTabla viejoCab(*vCab);
            const TViejoTabla viejoLin(*vLin);
            const int total = vCab->RecCount();
            int n = 0;
            for (vCab->First(); !vCab->Eof(); vCab->Next(), ++n) {
                // With 250 headers the third gives 3 * 100 / 250 = 1. The result is capped at 100
                // in case more records are walked than RecCount told, and a total of 0 is not
                // divided by.
                A.Porcentaje(total > 0 ? std::min(100, (n + 1) * 100 / total) : 100);
                A.Hito(QStringLiteral("registro:") + tablaCab + QLatin1Char(':') + QString::number(n + 1));
                // H1 to H3: the header as read, the conditions and the optimisation.
                cab.Clear();
                cab.Load(vCab.get(), diario, false, false);
                // These two blobs must be loaded before Cabecera runs, because it takes from them
                // whether there were offers and the optimisation level. Without a blob it gets
                // what the cleared objects answer.
                if (!factura) {
                    if (db::TField* f = viejoCab.Blob(conProveedores))
                        cab.ProveedCon().LoadFrom_BlobField(f);
                    if (db::TField* f = viejoCab.Blob("OPTIMIZCOR"))
                        cab.OptimizCor().LoadFrom_BlobField(f);
                }
                // H4 to H16.
                const bool calcularLineas =
                    Cabecera(b, Diario, viejoCab, cab.ProveedCon().OldHayOfertas(), cab.OptimizCor().Nivel(), cab);
                // Logged only after Cabecera, which below 2.76 is what fills the number that the
                // message shows.
                anotaFueraDeRango(A, viejoCab, tablaCab, Diario, cab, 0);
                // H17, H18: offers; the concepts older headers carried.
                conceptos.Clear();
                if (!factura) {
                    if (db::TField* f = viejoCab.Blob("OFERTAS"))
                        cab.Ofertas().LoadFrom_BlobField(f);
                    if (b.Antes225b)
                        if (db::TField* f = viejoCab.Blob("CONCEPTOS"))
                            conceptos.LoadFrom_BlobField(f);
                }
                // H19, H20: the document's lines in the old tag's order.
                int ultima = 0;
                referencias.clear();
                // The key needs the number and version as Cabecera left them, so it cannot be
                // built earlier.
                const QString clave = ClaveLineas(b, Diario, cab.FNumero, cab.FVersion);
                GeneralApollo::Apollo_Busca(vLin.get(), tag, clave);
                // The search stands on the first line with the key and the loop ends at the end of
                // the table or at another key. A document without lines skips the loop and its
                // header is still written.
                for (; !GeneralApollo::Apollo_ClaveEofODistinta(vLin.get(), clave); vLin->Next()) {
                    A.ProcesaMensajes();
                    // L1, L2.
                    lin.Clear();
                    // The last two arguments tell whether labour and discounts are kept by line,
                    // so the header must be through its rules before a line is loaded.
                    lin.Load(vLin.get(), diario, false, false, cab.FManoQue == Datos::dmodEnLineas,
                             cab.FPtjDtoQueC == Datos::dpdqcIndicadoEnLineas);
                    ultima = lin.FLinea;
                    if (b.Antes276 && !factura)
                        referencias << QString::number(lin.FLinea).rightJustified(4) + lin.FReferencia;
                    // L3, L4: the structure of a structure line; one that cannot
                    // be read keeps its bytes.
                    lin.FTipo = TipoLinea(b, Diario, viejoLin, lin.FTipo);
                    // The type must be settled first, since only a structure line has its
                    // ESTRUCTURA read.
                    const bool esEstructura = lin.FTipo == Datos::dtlNormal;
                    // A reference into lin: what is changed in est below is saved with the line.
                    TEstructura& est = lin.Estructura();
                    db::TField* blob = esEstructura ? viejoLin.Blob("ESTRUCTURA") : nullptr;
                    bool leida = true;
                    if (blob) {
                        // Old calculations are loaded only while the header still counts as
                        // calculated. An earlier line can have taken that mark away, and the
                        // following lines then load the structure alone.
                        db::TField* presu = b.Antes225b && !factura && cab.FOkCalc ? viejoLin.Blob("DATOSPRESU") : nullptr;
                        leida = presu ? est.LoadFromFieldOld(blob, presu, false, false)
                                      : est.LoadFromField(blob, false, false);
                        if (!leida) {
                            // Emptied after a failed load so that no half-read structure gives its
                            // metres to Linea or is saved.
                            est.Clear();
                            ++ilegibles;
                            A.Log(QStringLiteral("        Estructura ilegible, se conserva como estaba: ") + tablaLin +
                                  QStringLiteral(" documento ") + cab.FNumero +
                                  (Diario == 1 ? QStringLiteral(" versión ") + QString::number(cab.FVersion) : QString()) +
                                  QStringLiteral(" línea ") + QString::number(lin.FLinea));
                        }
                    }
                    // L5 to L17.
                    Linea(b, Diario, viejoLin, cab, calcularLineas,
                          {est.MetrosSelladoInt(), est.MetrosSelladoExt(), est.MetrosRecercado()}, lin);
                    // Comes after Linea, which sets the amounts and the kind of discount it works
                    // on, and runs once per line because it adds to the header's totals.
                    Descuentos(b, Diario, viejoLin.N("IMPCDTO"), cab, lin);
                    anotaFueraDeRango(A, viejoLin, tablaLin, Diario, cab, lin.FLinea);
                    // L18, L19.
                    if (esEstructura) {
                        // Only a structure that was read can have its codes renamed; one kept as
                        // bytes keeps its old codes.
                        if (b.Antes255 && leida) {
                            Utilidad_Actualizar::RenombrarCodigosLamas(est);
                            Utilidad_Actualizar::RenombrarCodigosAccesorios(est, true);
                        }
                        if (b.Antes249 && !factura) {
                            // Needs the FJunquillos that Linea has just worked out from the old
                            // line.
                            est.SetJunquillosOld(lin.FJunquillos);
                            // The calculations stay only if structure and line both count as
                            // calculated; otherwise both lose the mark together.
                            if (!est.CalcOk() || !lin.FOkCalc) {
                                est.ClearCalcs();
                                lin.FOkCalc = false;
                            }
                        }
                        if (b.Antes225b && !factura && !cab.FOkCalc) {
                            est.ClearCalcs();
                            lin.FOkCalc = false;
                        }
                    }
                    // One line without calculation takes the mark from the header, and the lines
                    // after it lose their calculations too. If the second of three is not
                    // calculated, the third is cleared as well, while the first is already
                    // written.
                    if (b.Antes225b && !factura && !lin.FOkCalc)
                        cab.FOkCalc = false;
                    // L20.
                    if (lin.FTipo == Datos::dtlNormal || lin.FTipo == Datos::dtlMateriales) {
                        if (db::TField* f = viejoLin.Blob("CONCEPTOS"))
                            lin.Conceptos().LoadFrom_BlobField(f);
                        if (!b.Antes225b)
                            if (db::TField* f = viejoLin.Blob("MATERIADDS"))
                                lin.MateriAdds().LoadFrom_BlobField(f);
                    }
                    // L21: the line with its blobs and its preview.
                    nLin->Append();
                    lin.Save(nLin.get(), diario, true);
                    // Must follow Save, which has just written the emptied structure. leida is
                    // false only where a blob was found, and vLin is still on that record, so blob
                    // can be used.
                    if (!leida)
                        Campo(*nLin, "ESTRUCTURA")->SetAsBytes(blob->AsBytes());
                    if (esEstructura) {
                        // Below 2.72 the preview is made anew, with a null in place of a structure
                        // that could not be read; from 2.72 the old image is copied.
                        if (b.Antes272)
                            A.Previsualiza(leida ? &est : nullptr, *vLin, *nLin);
                        else if (db::TField* img = viejoLin.Blob("IMG"))
                            Campo(*nLin, "IMG")->SetAsBytes(img->AsBytes());
                    }
                    nLin->Post();
                }
                // C: the header's concepts as concept lines after the last line.
                for (int i = 0; i < conceptos.Items_Count(); ++i) {
                    lin.Clear();
                    LineaConcepto(cab, *conceptos.Items_Get(i), ++ultima, lin);
                    nLin->Append();
                    lin.Save(nLin.get(), diario, false);
                    nLin->Post();
                }
                // D, E.
                if (b.Antes276 && !factura)
                    cab.OptimizCor().OldReconstruyeLineaRef(referencias);
                // The header is written after its lines because they change it: Descuentos adds to
                // its totals and a line without calculation clears its FOkCalc.
                nCab->Append();
                cab.Save(nCab.get(), diario, true);
                nCab->Post();
            }
            // All four tables are closed, and their objects gone with the block, before the
            // temporaries are indexed and the old tables replaced.
            vLin->Close();
            vCab->Close();
            nLin->Close();
            nCab->Close();
        }
        A.IndexaTemporal(tablaCab, tempCab);
        A.IndexaTemporal(tablaLin, tempLin);
    } catch (...) {
        // Until both temporaries are complete and indexed the old tables are not replaced, so an
        // error here only has the temporaries to delete. It is then passed on to the caller.
        GeneralTable::Tabla_BorraFicheros(tempCab);
        if (!tempLin.isEmpty())
            GeneralTable::Tabla_BorraFicheros(tempLin);
        throw;
    }
    // Outside the try, so an error while replacing does not delete the temporaries.
    A.Sustituye(tablaCab, tempCab);
    A.Sustituye(tablaLin, tempLin);
    if (ilegibles > 0)
        A.Log(QStringLiteral("        ") + QString::number(ilegibles) +
              QStringLiteral(" estructuras ilegibles conservadas como estaban"));
}

} // namespace

// Chooses the path for one journal. The test for a new journal goes first, because there are no
// old tables to open in that case.
void Reformatear_Diario(TActualizar& A, int Diario)
{
    const TDiarioTablas& t = tablas(Diario);
    if (diarioNuevo(A, Diario)) {
        A.CreaTablaVacia(QLatin1String(t.Cabecera));
        A.CreaTablaVacia(QLatin1String(t.Lineas));
        return;
    }
    if (soloLineas(A))
        reescribeLineas(A, Diario);
    else
        conviertePlena(A, Diario);
}

} // namespace talvex::Actualizar
