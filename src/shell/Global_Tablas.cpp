#include "shell/Global_Tablas.h"

#include "upgrade/Utilidad_Reformatear.h"

#include "foundation/tablas/GeneralApollo.h"
#include "foundation/tablas/GeneralApollo_Indices.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "platform/base/ProgramLog.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Guard.h"
#include "platform/base/SystemReason.h"
#include "platform/xbase/NsxCheck.h"
#include "shell/Global_Usuario.h"
#include "shell/Utilidad_Chequeo.h"
#include "store/Data.h"
#include "store/Data_Schema.h"
#include "store/Global_Carpetas.h"

#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QScopeGuard>

#include <memory>
#include <utility>

namespace talvex::Global {

namespace {

using GeneralApollo::TApolloTable2;

// The hourglass while the tables open or close, the previous cursor back
// afterwards even on an error.
class TCursorEspera {
public:
    TCursorEspera()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            FPuesto = true;
        }
    }
    ~TCursorEspera()
    {
        if (FPuesto)
            QGuiApplication::restoreOverrideCursor();
    }
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    bool FPuesto = false;
};

void creaCarpeta(const QString& carpeta)
{
    const QString c = General::Folder_RemoveBackslash(carpeta);
    if (!General::Folder_Exists(c))
        General::Folder_Force(c);
}

// Tables whose missing index is only rebuilt on request.
bool indiceAPreguntar(const TApolloTable2* t, const TData& data)
{
    return t != &data.Configur && t != &data.KorvaData && t != &data.Usuarios && t != &data.Paises;
}

void indexa(TApolloTable2& t)
{
    t.Indexa(nullptr, nullptr, nullptr, nullptr);
    ProgramLog::write(QStringLiteral("Índice creado de nuevo porque faltaba: ") + GeneralApollo::Apollo_NombreFicheroNSX(&t));
}

// An index the table's open would refuse, one a failed write left without
// keys, or one that is not the table's: rebuilt from the records.  A missing
// one only needs building; one a session that did not end left is the
// open's to repair.
bool aRegenerar(const GeneralApollo::TIndiceRevisado& r)
{
    using GeneralApollo::TIndiceRevisado;
    return r.Estado == TIndiceRevisado::irDanyado || r.Estado == TIndiceRevisado::irSinClaves ||
           r.Estado == TIndiceRevisado::irAjeno;
}

// The first line of the question about an index to rebuild.
QString queLeFalta(const GeneralApollo::TIndiceRevisado& r)
{
    using GeneralApollo::TIndiceRevisado;
    switch (r.Estado) {
    case TIndiceRevisado::irFalta: return QStringLiteral("No existe uno de los indices:\n");
    case TIndiceRevisado::irSinClaves: return QStringLiteral("Uno de los índices no está al día con su tabla:\n");
    case TIndiceRevisado::irAjeno: return QStringLiteral("Uno de los índices no corresponde a su tabla:\n");
    default: return QStringLiteral("Uno de los índices está dañado:\n");
    }
}

// Removes an index file to be rebuilt, which the rebuild of missing ones
// then makes again from the records.
void quitaDanyado(TApolloTable2& t, const QString& motivo)
{
    const QString nsx = GeneralApollo::Apollo_NombreFicheroNSX(&t);
    t.CierraSiempre();
    QFile f(nsx);
    if (!f.remove())
        throw EMessageAbort(QStringLiteral("No se puede borrar el índice dañado %1 para crearlo de nuevo: %2")
                                .arg(nsx, FileReason(f)));
    ProgramLog::write(QStringLiteral("Índice dañado, borrado para crearlo de nuevo: ") + nsx + QStringLiteral(" (") +
                      motivo + QLatin1Char(')'));
}

// Tells of records that share a key which names one record (a master's
// code), in a table whose index could not be trusted: building it again
// would otherwise hide them.
void avisaRepetidos(const TApolloTable2& t)
{
    const DataSchema::TTabla* decl = DataSchema::Tabla(t.Name());
    if (!decl)
        return;
    const QString dbf = GeneralApollo::Apollo_NombreFichero(&t);
    for (const QString& expresion : DataSchema::ClavesUnicas(*decl)) {
        std::vector<xbase::RepeatedKey> repetidas;
        try {
            repetidas = xbase::repeatedKeys(dbf, t.Password(), expresion);
        } catch (const EMessageAbort& e) {
            ProgramLog::write(QStringLiteral("No se han podido buscar códigos repetidos en %1: %2").arg(dbf, e.message()));
            continue;
        }
        if (repetidas.empty())
            continue;
        QStringList lineas;
        for (const xbase::RepeatedKey& k : repetidas) {
            QStringList registros;
            for (quint32 r : k.records)
                registros << QString::number(r);
            lineas << QStringLiteral("\"%1\" (registros %2)")
                          .arg(Cp1252::decode(k.key).trimmed(), registros.join(QStringLiteral(", ")));
        }
        const QString mensaje = QStringLiteral("La tabla %1 tiene códigos repetidos (%2):\n%3\nCambie el código "
                                               "de los registros que sobran o bórrelos.")
                                    .arg(dbf, expresion, lineas.join(QLatin1Char('\n')));
        ProgramLog::write(QString(mensaje).replace(QLatin1Char('\n'), QStringLiteral(" / ")));
        if (const auto reporter = Guard::reporter())
            reporter->report(mensaje);
    }
}

// Forwards the table layer's retry questions to the asker installed before
// and keeps what the one the user gave up said.
class TReintentosRecordados : public UiHooks::RetryAsker {
public:
    void Retry(const QString& Caption, const QString& Mensaje, int Segundos) override
    {
        Anterior->Retry(Caption, Mensaje, Segundos);
    }
    bool RetryCancel(const QString& Caption, const QString& Mensaje, int Segundos) override
    {
        const bool reintenta = Anterior->RetryCancel(Caption, Mensaje, Segundos);
        if (!reintenta)
            Abandonado = Mensaje;
        return reintenta;
    }
    std::shared_ptr<UiHooks::RetryAsker> Anterior;
    QString Abandonado;
};

void modoNormal(TApolloTable2& t)
{
    t.SetCommitLevel(db::clNormal);
    t.SetTurboRead(false);
    t.SetExclusive(false);
    t.SetUsar2(true);
}

void modoExclusivo(TApolloTable2& t)
{
    t.SetCommitLevel(db::clNone);
    t.SetTurboRead(true);
    t.SetExclusive(true);
    t.SetUsar2(false);
}

void cierraTodas(TData& data, void (*modo)(TApolloTable2&))
{
    TCursorEspera espera;
    for (TApolloTable2* t : data.Tablas()) {
        if (t == &data.Usuarios)
            continue;
        t->CierraSiempre();
        modo(*t);
    }
    // The users table is closed also when its settings could not be saved.
    const auto cierraUsuarios = [&] {
        try {
            data.Usuarios.CierraSiempre();
        } catch (...) {
            modo(data.Usuarios);
            throw;
        }
        modo(data.Usuarios);
    };
    try {
        GuardarUsuario(data);
    } catch (...) {
        // The save's failure is the one told.
        try {
            cierraUsuarios();
        } catch (...) {
        }
        throw;
    }
    cierraUsuarios();
}

} // namespace

void CarpetaListados_Crea() { creaCarpeta(CarpetaListados()); }
void CarpetaLogs_Crea() { creaCarpeta(CarpetaLogs()); }
void CarpetaTemp_Crea() { creaCarpeta(CarpetaTemp()); }

void Carpetas_Crea()
{
    CarpetaListados_Crea();
    CarpetaLogs_Crea();
    CarpetaTemp_Crea();
}

void Fichero_SiFalta(const QString& Fichero, QString& Faltante)
{
    Faltante = QFile::exists(Fichero) ? QString() : Fichero;
}

QString MensajeIndiceSinRegenerar(const QString& Indice, const QString& Motivo)
{
    return QStringLiteral("El programa no puede iniciarse: el índice %1 no se ha regenerado.\n%2").arg(Indice, Motivo);
}

void ComprobarTablas(TData& data, const TConfirma& Confirma)
{
    using GeneralApollo::TIndiceRevisado;
    data.SetCarpetaDatos(CarpetaDatos());
    data.ComprobarFicheros();
    if constexpr (Utilidad_Reformatear::ReformatearTablas)
        Utilidad_Reformatear::Reformatear(Confirma, data.CarpetaDatos());
    // Tables whose index could not be trusted: their codes are looked at.
    QList<TApolloTable2*> dudosas;
    if (const TIndiceRevisado r = GeneralApollo::Apollo_RevisaIndice(&data.Usuarios);
        r.Estado != TIndiceRevisado::irBueno) {
        if (aRegenerar(r))
            quitaDanyado(data.Usuarios, r.Motivo);
        if (r.Estado == TIndiceRevisado::irFalta || aRegenerar(r))
            indexa(data.Usuarios);
        dudosas << &data.Usuarios;
    }
    // The first index missing or to rebuild, in table order, is named; the
    // answer is for all of them.  The engine's reason goes to the log.
    QString primero;
    QList<std::pair<TApolloTable2*, QString>> danyados;
    for (TApolloTable2* t : data.Tablas()) {
        if (t == &data.Usuarios)
            continue;
        const TIndiceRevisado r = GeneralApollo::Apollo_RevisaIndice(t);
        if (r.Estado == TIndiceRevisado::irBueno)
            continue;
        dudosas << t;
        const bool regenerar = aRegenerar(r);
        if (regenerar)
            danyados.append({t, r.Motivo});
        if (primero.isEmpty() && (regenerar || (r.Estado == TIndiceRevisado::irFalta && indiceAPreguntar(t, data))))
            primero = queLeFalta(r) + GeneralApollo::Apollo_NombreFicheroNSX(t);
    }
    if (!primero.isEmpty()) {
        const QString mensaje = primero + (danyados.isEmpty()
                                               ? QStringLiteral("\n¿ Quiere reindexar ahora los ficheros que falten ?")
                                               : QStringLiteral("\n¿ Quiere reindexar ahora los ficheros dañados o que falten ?"));
        if (!Confirma || !Confirma(mensaje)) {
            // A missing index ends the start in silence; one that cannot be
            // used is named, so that the user knows what stands in the way.
            if (danyados.isEmpty())
                General::AbortSilent();
            const auto& [t, motivo] = danyados.first();
            throw EMessageAbort(
                MensajeIndiceSinRegenerar(GeneralApollo::Apollo_NombreFicheroNSX(t), motivo));
        }
        for (const auto& [t, motivo] : danyados)
            quitaDanyado(*t, motivo);
        // The utility reports its own failure; the start-up then ends.
        General::AbortIf(!Utilidad_Chequeo::Abrir(data, uco_IndexarEliminados));
    }
    for (TApolloTable2* t : dudosas)
        avisaRepetidos(*t);
}

static void abreTodas(TData& data)
{
    TCursorEspera espera;
    for (TApolloTable2* t : {&data.Configur, &data.Usuarios}) {
        t->CierraSiempre();
        t->SetExclusive(false);
        t->SetUsar2(true);
        t->Abre();
        t->First();
    }
    data.Usuarios.SetIndexName(QStringLiteral("COD"));
    data.Usuarios.First();
    // A table the maintenance utility already reopened is not opened twice.
    for (TApolloTable2* t : data.Tablas())
        if (t != &data.Configur && t != &data.Usuarios && t->Opens() == 0)
            t->Abre();
}

QString MensajeNoEscribible(const QString& Carpeta, const QString& Fichero, const QString& Causa)
{
    return QStringLiteral("La carpeta de datos %1 no se puede escribir: el fichero %2 no se abre para escribir (%3).\n"
                          "El programa necesita escribir en ella. Compruebe los permisos de la carpeta y de sus "
                          "ficheros, o que no esté en un disco de solo lectura.")
        .arg(General::Folder_RemoveBackslash(Carpeta), QFileInfo(Fichero).fileName(), Causa);
}

void AbrirTablas(TData& data)
{
    try {
        abreTodas(data);
    } catch (const GeneralApollo::ENoEscribible& e) {
        throw EMessageAbort(MensajeNoEscribible(data.CarpetaDatos(), e.Fichero(), e.Causa()));
    }
}

QString MensajeNoAbre(const QString& Pregunta)
{
    QStringList lineas;
    for (const QString& l : QString(Pregunta).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    return QStringLiteral("El programa no puede iniciarse: no se puede abrir una de sus tablas.\n") +
           lineas.join(QLatin1Char('\n'));
}

void AbrirTablasAlIniciar(TData& data)
{
    const auto recordados = std::make_shared<TReintentosRecordados>();
    recordados->Anterior = UiHooks::SetRetryAsker(recordados);
    const auto repone = qScopeGuard([&recordados] { UiHooks::SetRetryAsker(recordados->Anterior); });
    try {
        AbrirTablas(data);
    } catch (const EAbort&) {
        if (recordados->Abandonado.isEmpty())
            throw;
        throw EMessageAbort(MensajeNoAbre(recordados->Abandonado));
    }
}

void CerrarTablas(TData& data)
{
    cierraTodas(data, &modoNormal);
}

void CerrarTablasExclusivo(TData& data)
{
    cierraTodas(data, &modoExclusivo);
}

} // namespace talvex::Global
