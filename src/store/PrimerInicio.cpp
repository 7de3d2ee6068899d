/*
 * Prepares a data folder on its first use: creates the tables, the language base, a configuration
 * record, the superuser and the starting lists. Prepara is the start-up path; it runs Inicializa,
 * which does nothing on a folder that already has a table, and then has the files checked in
 * either case. The filling happens under a lock file in the folder, so workstations starting
 * together do not fill it twice. If a step of the filling fails, the files created are removed
 * before the lock goes, so the folder counts as new again.
 */
#include "store/PrimerInicio.h"

#include "foundation/enums/Enums_Documents.h"
#include "foundation/enums/Enums_Structure.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Idioma.h"
#include "platform/base/Exceptions.h"
#include "platform/base/SystemReason.h"
#include "platform/db/Field.h"
#include "platform/xbase/FileHandle.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_VersionDatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrimerInicio {

namespace {

using namespace talvex::Datos;

// Held while a new folder is filled: another workstation starting on it at
// the same time waits here, then finds the folder no longer new.  The lock
// file goes when the filling ends; a waiter whose lock is then on the removed
// file takes the one now there instead.
QString rutaCerrojo(const QString& carpeta)
{
    return QDir(carpeta).filePath(QStringLiteral("PRIMER_INICIO.LCK"));
}

// Waits for a lock of Tipo on the lock file's first byte (lockWaiting's
// result); the file is closed when the wait is given up.
int bloqueaPrimerByte(int fd, short tipo, const QString& ruta)
{
    // Zeroed first, so that the fields not set below hold no stray values.
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    try {
        // Only an exception closes fd here. When an error code is returned the descriptor is still
        // open, and closing it is the caller's task.
        return xbase::lockWaiting(fd, fl, ruta);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

// Owns the lock for its lifetime. The folder must exist already, because the constructor creates
// the lock file inside it.
class TCerrojoCarpeta {
public:
    explicit TCerrojoCarpeta(const QString& carpeta) : FRuta(rutaCerrojo(carpeta))
    {
        const QByteArray ruta = QFile::encodeName(FRuta);
        for (;;) {
            FFd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (FFd < 0)
                throw talvex::ESystemAbort(FRuta, QStringLiteral("no se puede crear"), errno);
            // A constructor that throws gets no destructor call, so the descriptor is closed here
            // by hand.
            if (const int error = bloqueaPrimerByte(FFd, F_WRLCK, FRuta)) {
                ::close(FFd);
                throw talvex::ESystemAbort(FRuta, QStringLiteral("no se puede bloquear"), error);
            }
            // The lock counts only if the path still leads to the file that was locked. If the
            // previous holder removed it during the wait, device and inode differ or stat fails,
            // and the loop opens the file again. The destructor removes the file before closing it
            // for the same reason: in the opposite order a waiter could pass this test and then
            // lose its file.
            struct stat abierto {}, actual {};
            if (::fstat(FFd, &abierto) == 0 && ::stat(ruta.constData(), &actual) == 0 &&
                abierto.st_dev == actual.st_dev && abierto.st_ino == actual.st_ino)
                return;
            ::close(FFd);
        }
    }
    ~TCerrojoCarpeta()
    {
        ::unlink(QFile::encodeName(FRuta).constData());
        ::close(FFd);
    }
    TCerrojoCarpeta(const TCerrojoCarpeta&) = delete;
    TCerrojoCarpeta& operator=(const TCerrojoCarpeta&) = delete;

private:
    QString FRuta;
    int FFd = -1;
};

// Waits while another workstation holds the folder's lock, filling it.
void esperaRelleno(const QString& carpeta)
{
    const QString ruta = rutaCerrojo(carpeta);
    // Opened without O_CREAT, so that merely asking leaves no lock file behind and works when the
    // folder does not exist yet.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;   // nobody is filling it
    // A shared lock is enough to wait for the writer, and lets several waiting workstations go on
    // together.
    bloqueaPrimerByte(fd, F_RDLCK, ruta);
    ::close(fd);
}

// A single table file makes the folder not new, so a folder that has lost some of its tables is
// not filled over what remains.
bool sinTablas(const TData& data)
{
    for (GeneralApollo::TApolloTable2* t : data.Tablas())
        if (QFile::exists(GeneralApollo::Apollo_NombreFichero(t)))
            return false;
    return true;
}

// QVariant lets one list hold whole numbers, decimals and texts for fields of different types.
struct TValorDefecto {
    const char* Campo;
    QVariant Valor;
};

// The configuration record of a new data folder: valid modes and bar
// measures, so that a first document can be priced and saved.
const TValorDefecto kConfiguracion[] = {
    {"VERSION", talvex::Global::VersionDatos()},
    {"PTJDTODETA", int(dpddSimple)},
    {"PTJDTOQUEC", int(dpdqcSinDescuento)},
    {"PTJBENDETA", int(dpbdUnPorcentaje)},
    {"PTJBENQUE", int(dpbqUnico)},
    {"DPTPERTIP", int(ddpqPorcentajeFijo)},
    {"DPTOFETIP", int(ddoqNoIncluir)},
    {"DPTPTJMED", 5.0},
    {"DPTOPTEXC", 20.0},
    {"DPTOPTEXTO", 25.0},
    {"DPTOPTNIV", 1},   // a 100-line quote in well under a second (docs/cutting.md)
    {"DPTMEDBAR", 6500},
    {"DPTMEDSIE", 4},
    {"DPTMEDDES", 10},
    {"MANODETA", int(dmodtSimple)},
    {"MANOQUE", int(dmodEnCabecera)},
    {"MANOQSEI", int(dmocPorHora)},
    {"MANOQSEE", int(dmocPorHora)},
    {"MANOQREC", int(dmocPorHora)},
    {"JUNQUILLOS", int(dejRectoCliparH0V90)},
    {"SELLADO", int(desGoma)},
    {"ANGUJUNTAC", int(dejcConAngulo)},
    {"PUERTACERR", int(dece_ConCerradura)},
    {"CANAL16", int(dec16_IncluirDeAtornillar)},
    {"CALIDAD", int(deca_Normal)},
    {"EMPPAIS", QStringLiteral("ES")},
    // A new folder has no logo: its documents print the company's name and
    // address ("Pequeño, con nombre y dirección").
    {"EMPLOGOTAM", int(deltPequenyo)},
};

// The table file with its SMT and NSX companions, all of which must go when the filling is undone.
QStringList ficherosDe(GeneralApollo::TApolloTable2* t)
{
    return {GeneralApollo::Apollo_NombreFichero(t), GeneralApollo::Apollo_NombreFicheroSMT(t),
            GeneralApollo::Apollo_NombreFicheroNSX(t)};
}

// On failure the table is closed and the exception passed on, so that Inicializa can delete the
// files. The other writers below follow the same pattern.
void escribeConfiguracion(TData& data)
{
    data.Configur.Abre();
    try {
        data.Configur.Append();
        for (const TValorDefecto& v : kConfiguracion)
            data.Configur.FieldByName(QString::fromLatin1(v.Campo))->SetAsVariant(v.Valor);
        data.Configur.Post();
    } catch (...) {
        data.Configur.CierraSiempre();
        throw;
    }
    data.Configur.Cierra();
}

// clave must not be empty; Inicializa has checked that before anything is created. The password
// goes into the record before Post, so the superuser is never stored without one.
void escribeSuperusuario(TData& data, const QString& clave)
{
    data.Usuarios.Abre();
    try {
        data.Usuarios.Append();
        data.Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(CodigoSuperusuario());
        data.Usuarios.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(NombreSuperusuario());
        data.Usuarios.FieldByName(QStringLiteral("NIVEL"))->SetAsInteger(0);
        DatosClaves::Usuario_PonClave(&data.Usuarios, clave);
        data.Usuarios.Post();
    } catch (...) {
        data.Usuarios.CierraSiempre();
        throw;
    }
    data.Usuarios.Cierra();
}

// conSello stamps the rows with the superuser's code, so where CompruebaPermisoSiAjeno guards
// them, other users need the permission to go on.
void escribeFilas(GeneralApollo::TApolloTable2& tabla, const std::vector<TFilaMaestro>& filas, bool conSello)
{
    tabla.Abre();
    try {
        for (const TFilaMaestro& f : filas) {
            tabla.Append();
            tabla.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromUtf8(f.Codigo));
            tabla.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QString::fromUtf8(f.Nombre));
            if (conSello)
                tabla.FieldByName(QStringLiteral("USUARIO"))->SetAsString(CodigoSuperusuario());
            tabla.Post();
        }
    } catch (...) {
        tabla.CierraSiempre();
        throw;
    }
    tabla.Cierra();
}

void escribeListas(TData& data)
{
    escribeFilas(data.Paises, PaisesIniciales(), false);
    escribeFilas(data.Reagrupa, ReagrupamientosIniciales(), true);
}

} // namespace

QString CodigoSuperusuario()
{
    return QStringLiteral("SUPER");
}

QString NombreSuperusuario()
{
    return QStringLiteral("Administrador del programa");
}

bool CarpetaNueva(const TData& data)
{
    // Waits first: while another workstation is filling the folder, some tables exist and others
    // do not, and the answer would depend on the moment.
    esperaRelleno(data.CarpetaDatos());
    return sinTablas(data);
}

void CompruebaCarpeta(const QString& carpeta)
{
    // A path that does not exist passes, since Inicializa creates the folder later.
    const QFileInfo info(General::Folder_RemoveBackslash(carpeta));
    if (info.exists() && !info.isDir())
        throw talvex::EMessageAbort(QStringLiteral("La carpeta de datos no es una carpeta, sino un fichero: ") +
                                    info.filePath());
}

// False means that the folder already had tables and nothing was done. Cancelling the password
// question, an empty password or a failure leaves by exception. Llena, when given, adds further
// content as part of the same all-or-nothing filling.
bool Inicializa(TData& data, TPrimerInicio_Preguntas& preguntas, const TLlena& Llena)
{
    if (!CarpetaNueva(data))
        return false;
    CompruebaCarpeta(data.CarpetaDatos());
    QString clave;
    if (!preguntas.PideClaveSuperusuario(clave))
        throw talvex::EAbort();
    if (clave.isEmpty())
        throw talvex::EMessageAbort(QStringLiteral("La clave del superusuario no puede estar vacía."));

    const QString carpeta = data.CarpetaDatos();
    if (!General::Folder_Force(carpeta))
        throw talvex::EMessageAbort(QStringLiteral("No se ha podido crear la carpeta: ") + carpeta);
    // Another workstation may have filled the folder while the password was
    // asked: it is checked again under the folder's lock.
    const TCerrojoCarpeta cerrojo(carpeta);
    // sinTablas is called directly because CarpetaNueva would first wait on the lock file that
    // this very call is holding.
    if (!sinTablas(data))
        throw talvex::EMessageAbort(
            QStringLiteral("Otro puesto acaba de preparar la carpeta de datos. Vuelva a entrar en el programa."));

    data.CierraTodas();
    QStringList creados;
    const QString idioma = QDir(carpeta).filePath(QStringLiteral("Idioma.ES"));
    // Remembered before the filling, so that a language file that was already there is neither
    // replaced nor deleted by the undo.
    const bool habiaIdioma = QFile::exists(idioma);
    try {
        for (GeneralApollo::TApolloTable2* t : data.Tablas()) {
            // The names are noted before Crea, so that a table whose creation stops halfway is
            // removed too.
            creados += ficherosDe(t);
            t->Crea();
        }
        if (!habiaIdioma)
            talvex::Idioma::InstallShippedBase(carpeta);
        escribeConfiguracion(data);
        escribeSuperusuario(data, clave);
        escribeListas(data);
        if (Llena) {
            // Llena receives the tables closed and opens what it needs itself.
            data.CierraTodas();
            Llena(data);
        }
    } catch (...) {
        // The tables are closed before their files are deleted. The lock is still held here, as
        // cerrojo outlives this block, so a waiting workstation does not see the half-removed set.
        data.CierraTodas();
        for (const QString& f : creados)
            QFile::remove(f);
        if (!habiaIdioma)
            QFile::remove(idioma);
        throw;
    }
    data.CierraTodas();
    // Created after the point where a failure would undo the tables; mkpath accepts folders that
    // already exist.
    for (const char* sub : {"Listados", "Logs", "Temp"})
        QDir(carpeta).mkpath(QString::fromLatin1(sub));
    return true;
}

// True when the folder has just been filled. The file check runs after the filling, so it sees new
// and old folders alike.
bool Prepara(TData& data, TPrimerInicio_Preguntas& preguntas)
{
    const bool hecho = Inicializa(data, preguntas);
    data.ComprobarFicheros();
    return hecho;
}

} // namespace PrimerInicio
