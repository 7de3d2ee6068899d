// The upgrade of the four journals (quotes, orders, delivery notes,
// invoices), each a step replacing its header and lines tables together.
// Below 2.25ß the journals those versions lacked start empty; from 2.77 only
// the lines' structures are rewritten in today's form.  The full conversion
// of older documents (header and line rules, costs redistributed) is not in
// this build: Admite refuses those folders before anything is touched.
#include "upgrade/Actualizar.h"
#include "upgrade/Actualizar_Pasos.h"

#include "foundation/General_Abort.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "structure/Estructura.h"

namespace talvex::Actualizar {

namespace {

struct TDiarioTablas {
    const char* Cabecera;
    const char* Lineas;
};
const TDiarioTablas kDiarios[] = {
    {"PRESUPUE", "PRESUPU1"}, {"PEDIDOS", "PEDIDOS1"}, {"ALBARANE", "ALBARAN1"}, {"FACTURAS", "FACTURA1"}};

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
    return Diario != 1 && A.VersionMenor(versionBeta());
}

// Path C: only the structures of the lines.
bool soloLineas(const TActualizar& A)
{
    return A.VersionMayorOIgual(QStringLiteral("2.77"));
}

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
        A.Hito(QStringLiteral("registro:") + tabla + QLatin1Char(':') + QString::number(++n));
        db::TField* blob = Campo(viejo, "ESTRUCTURA");
        if (!blob->IsNull() && !blob->AsBytes().isEmpty()) {
            estructura.Clear();
            if (estructura.LoadFromField(blob, false, false)) {
                General::AbortMsgIf(!estructura.SaveToField(Campo(nuevo, "ESTRUCTURA")),
                                    QStringLiteral("No se ha podido guardar la estructura de la línea ") +
                                        QString::number(Campo(viejo, "LINEA")->AsInteger()) + QStringLiteral(" del documento ") +
                                        Campo(viejo, "NUMERO")->AsString().trimmed());
            } else {
                // An unreadable structure keeps its bytes; the line goes to the log.
                ++ilegibles;
                Campo(nuevo, "ESTRUCTURA")->SetAsBytes(blob->AsBytes());
                QString documento = Campo(viejo, "NUMERO")->AsString().trimmed();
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
            Campo(nuevo, "VIDRIOINTE")->SetAsBoolean(false);
        }
    };
    A.ConvierteTabla(c);
    if (ilegibles > 0)
        A.Log(QStringLiteral("        ") + QString::number(ilegibles) +
              QStringLiteral(" estructuras ilegibles conservadas como estaban"));
}

} // namespace

bool Admite_Diario(const TActualizar& A, int Diario)
{
    return diarioNuevo(A, Diario) || soloLineas(A);
}

void Reformatear_Diario(TActualizar& A, int Diario)
{
    const TDiarioTablas& t = tablas(Diario);
    if (diarioNuevo(A, Diario)) {
        A.CreaTablaVacia(QLatin1String(t.Cabecera));
        A.CreaTablaVacia(QLatin1String(t.Lineas));
        return;
    }
    General::AbortMsgIf(!soloLineas(A), QStringLiteral("Esta versión del programa no puede convertir los documentos de la versión ") +
                                            A.OldVersion());
    reescribeLineas(A, Diario);
}

} // namespace talvex::Actualizar
