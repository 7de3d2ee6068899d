#pragma once
// Helpers of the shell tests: a data folder made by the first start (built
// once, copied for each test), the program folder pointed at it, and a
// scripted start-up interface that records what the sequence showed.
#include "../controls/ControlsTestSupport.h"
#include "catalogue/Inicio_Catalogo.h"
#include "controls/runtime/General_FormScale.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/Field.h"
#include "shell/Global_Inicio.h"
#include "shell/Global_Tablas.h"
#include "shell/Global_Usuario.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

namespace shelltest {

inline const QString kClaveSuper = QStringLiteral("Cl4ve-Super");

class Respuesta : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = kClaveSuper;
        return true;
    }
};

// A fresh data folder as the first start leaves it (superuser with
// kClaveSuper), set as the program folder for the test's life.
class Carpeta {
public:
    Carpeta()
    {
        const QString plantilla = Plantilla();
        for (const QString& f : QDir(plantilla).entryList(QDir::Files))
            QFile::copy(QDir(plantilla).filePath(f), Fichero(f));
        General::Folder_SetExe(dir.path());
        data = std::make_unique<TData>(dir.path());
    }
    ~Carpeta()
    {
        data->CierraTodas();
        data.reset();
        // The catalogue models a start-up read are this folder's: the main
        // window frees them as it goes, and so does the folder here.
        talvex::Global::DescargarModelosCatalogo();
        General::Folder_SetExe(QString());
        talvex::Global::Sesion_Cierra();
        talvex::Global::ProgramaIniciado = false;
        talvex::Global::ResetAjustes(true);
    }
    QString Fichero(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }

    // Adds a user (the table open or not).
    void AnyadeUsuario(const QString& codigo, const QString& clave, const QString& permisos = QString())
    {
        GeneralApollo::TApolloTable2& t = data->Usuarios;
        t.Abre();
        t.Append();
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
        t.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Usuario ") + codigo);
        t.FieldByName(QStringLiteral("PERMISOS"))->SetAsString(permisos);
        if (!clave.isEmpty())
            DatosClaves::Usuario_PonClave(&t, clave);
        t.Post();
        t.Cierra();
    }

    QTemporaryDir dir;
    std::unique_ptr<TData> data;

private:
    static QString Plantilla()
    {
        static QTemporaryDir plantilla;
        static bool hecha = false;
        if (!hecha) {
            TData d(plantilla.path());
            Respuesta r;
            PrimerInicio::Inicializa(d, r);
            hecha = true;
        }
        return plantilla.path();
    }
};

// The start-up's questions answered from queues; what it showed recorded.
class UiFalsa : public talvex::Global::TInicio_Interfaz {
public:
    struct Entrada {
        bool Acepta;
        QString Codigo;
        QString Clave;
    };
    void Splash_Mostrar() override { Eventos << QStringLiteral("+splash"); }
    void Splash_Estado(const QString& e) override { Eventos << e; }
    void Splash_Ocultar() override { Eventos << QStringLiteral("-splash"); }
    bool Confirma(const QString& m) override
    {
        Preguntas << m;
        return RespuestaConfirma;
    }
    bool Entrada(bool soloClave, QString& codigo, QString& clave) override
    {
        SoloClave << soloClave;
        if (Entradas.empty())
            return false;
        const struct Entrada e = Entradas.front();
        Entradas.pop_front();
        codigo = e.Codigo;
        clave = e.Clave;
        return e.Acepta;
    }
    bool ClaveSuperusuarioNueva(QString& clave) override
    {
        ++PeticionesSuper;
        clave = ClaveSuper;
        return !ClaveSuper.isEmpty();
    }
    void UltimosCambios() override { ++UltimosCambiosVistos; }

    QStringList Eventos;
    QStringList Preguntas;
    bool RespuestaConfirma = true;
    std::deque<struct Entrada> Entradas;
    QList<bool> SoloClave;
    QString ClaveSuper;
    int PeticionesSuper = 0;
    int UltimosCambiosVistos = 0;
};

} // namespace shelltest
