#include "shell/Global_Tablas.h"

#include "upgrade/Utilidad_Reformatear.h"

#include "foundation/GeneralApollo.h"
#include "foundation/General_Paths.h"
#include "foundation/General_Abort.h"
#include "foundation/General_Text.h"
#include "platform/base/ProgramLog.h"
#include "shell/Global_Usuario.h"
#include "shell/Utilidad_Chequeo.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"

#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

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

bool faltaIndice(const TApolloTable2* t)
{
    return !t->DefsTags().isEmpty() && !QFile::exists(GeneralApollo::Apollo_NombreFicheroNSX(t));
}

void indexa(TApolloTable2& t)
{
    t.Indexa(nullptr, nullptr, nullptr, nullptr);
    ProgramLog::write(QStringLiteral("Índice creado de nuevo porque faltaba: ") + GeneralApollo::Apollo_NombreFicheroNSX(&t));
}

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
    GuardarUsuario(data);
    data.Usuarios.CierraSiempre();
    modo(data.Usuarios);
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

void ComprobarTablas(TData& data, const TConfirma& Confirma)
{
    data.SetCarpetaDatos(CarpetaDatos());
    data.ComprobarFicheros();
    if constexpr (Utilidad_Reformatear::ReformatearTablas)
        Utilidad_Reformatear::Reformatear(Confirma, data.CarpetaDatos());
    if (faltaIndice(&data.Usuarios))
        indexa(data.Usuarios);
    for (TApolloTable2* t : data.Tablas()) {
        if (!indiceAPreguntar(t, data) || !faltaIndice(t))
            continue;
        const QString mensaje = QStringLiteral("No existe uno de los indices:\n") +
                                General::Str_Upper(GeneralApollo::Apollo_NombreFicheroNSX(t)) +
                                QStringLiteral("\n¿ Quiere reindexar ahora los ficheros que falten ?");
        General::AbortIf(!Confirma || !Confirma(mensaje));
        // The utility reports its own failure; the start-up then ends.
        General::AbortIf(!Utilidad_Chequeo::Abrir(data, uco_IndexarEliminados));
        return;
    }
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

void CerrarTablas(TData& data)
{
    cierraTodas(data, &modoNormal);
}

void CerrarTablasExclusivo(TData& data)
{
    cierraTodas(data, &modoExclusivo);
}

} // namespace talvex::Global
