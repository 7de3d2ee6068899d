#pragma once
// A demo data folder with the example journal documents (Demo::LlenaDiarios)
// and a second user, written once and copied for each test; the program
// taken as started with a user logged in, every table open and the language
// loaded.
#include "../controls/ControlsTestSupport.h"
#include "demo/Demo.h"
#include "demo/Demo_Diarios.h"
#include "demo/Demo_Maestros.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Paths.h"
#include "foundation/idioma/Global_Idioma.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Datos_Claves.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Carpetas.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>

#include <stdexcept>

namespace journaltest {

using namespace talvex;
using namespace talvex::Datos;

// The tool tip the application shows once the mouse rests on the widget
// (the help event it sends after the hover delay); empty when none shows.
inline QString Reposa(QWidget* w)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<una pista sigue a la vista>");
    QTest::mouseMove(w);
    const QPoint centro = w->rect().center();
    QHelpEvent e(QEvent::ToolTip, centro, w->mapToGlobal(centro));
    QApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The demo's pending delivery note (the counter sale, stored not
// calculated, its amounts those its lines give) marked calculated, as F7 and
// F8 pass on a delivery note only once calculated.
inline void AlbaranPendienteCalculado()
{
    db::TApolloTable* cab = Global::Diario_TablaCabecera(dd_Albaranes);
    if (!GeneralApollo::Apollo_Busca(cab, QStringLiteral("NUM"),
                                     Global::Diario_ClaveCabecera(Demo::kAlbaranPendiente, 0, dd_Albaranes)))
        throw std::runtime_error("the demo's pending delivery note is missing");
    cab->Edit();
    cab->FieldByName(QStringLiteral("OKCALC"))->SetAsBoolean(true);
    cab->Post();
}

// Every permission but those on another user's documents (4, 232, 239, 246).
inline QString PermisosSinAjenos()
{
    QString p(256, QLatin1Char('S'));
    for (int n : {4, 232, 239, 246})
        p[n] = u'N';
    return p;
}

class Carpeta {
public:
    explicit Carpeta(const QString& usuario = QStringLiteral("SUPER"), const QString& permisos = QString())
    {
        const QString plantilla = Plantilla();
        for (const QString& f : QDir(plantilla).entryList(QDir::Files))
            QFile::copy(QDir(plantilla).filePath(f), QDir(dir.path()).filePath(f));
        General::Folder_SetExe(dir.path());
        Anterior = Data;
        data = std::make_unique<TData>(dir.path());
        Data = data.get();
        data->AbreTodas();
        Global::CargarIdioma();
        Entra(usuario, permisos);
        Global::ProgramaIniciado = true;
        Global::ResetAjustes(false);
        Global::Glo_VariosUsuarios = true;
        // Hints follow the user's setting, as the program installs it.
        FHints = FormRuntime::SetHintsShown([] { return Global::Glo_MostrarHints; });
    }
    ~Carpeta()
    {
        data->CierraTodas();
        data.reset();
        Data = Anterior;
        General::Folder_SetExe(QString());
        Global::Sesion_Cierra();
        Global::ProgramaIniciado = false;
        Global::ResetAjustes(true);
        Global::Glo_VariosUsuarios = false;
        FormRuntime::SetHintsShown(FHints);
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;

    static void Entra(const QString& usuario, const QString& permisos)
    {
        Global::Sesion_Inicia(usuario, QStringLiteral("Usuario ") + usuario, permisos);
    }

    GeneralApollo::TApolloTable2* Cab(TDatosDiario d) const { return Global::Diario_TablaCabecera(d); }
    GeneralApollo::TApolloTable2* Lin(TDatosDiario d) const { return Global::Diario_TablaLineas(d); }

    // The header becomes the current record of its table.
    bool Ve(TDatosDiario d, const QString& numero, int version = 0) const
    {
        return GeneralApollo::Apollo_Busca(Cab(d), QStringLiteral("NUM"),
                                           Global::Diario_ClaveCabecera(numero, version, d));
    }
    // Read through the twins, so that a browser's table keeps its order and record.
    TDatosDocumentoEstado Estado(TDatosDiario d, const QString& numero, int version = 0) const
    {
        db::TApolloTable* t = Global::Diario_TablaCabeceraAux(d);
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveCabecera(numero, version, d)))
            return dedUnknow;
        return DatosDocumentoEstado_DeInteger(t->FieldByName(QStringLiteral("ESTADO"))->AsInteger());
    }
    double Servido(TDatosDiario d, const QString& numero, int version, int linea) const
    {
        db::TApolloTable* t = Global::Diario_TablaLineasAux(d);
        t->Refresh();
        if (!GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), Global::Diario_ClaveLinea(numero, version, linea, d)))
            return -99999;
        return t->FieldByName(QStringLiteral("CANTIDADSE"))->AsFloat();
    }
    QString Campo(TDatosDiario d, const char* campo) const
    {
        return Cab(d)->FieldByName(QLatin1String(campo))->AsString();
    }

    QTemporaryDir dir;
    std::unique_ptr<TData> data;
    TData* Anterior = nullptr;

private:
    std::function<bool()> FHints;
    class Clave : public TPrimerInicio_Preguntas {
    public:
        bool PideClaveSuperusuario(QString& clave) override
        {
            clave = QStringLiteral("demo-clave");
            return true;
        }
    };

    static QString Plantilla()
    {
        static QTemporaryDir plantilla;
        static bool hecha = false;
        if (!hecha) {
            TData* anterior = Data;
            {
                TData d(plantilla.path());
                Data = &d;
                Clave clave;
                const bool ok = PrimerInicio::Inicializa(d, clave, [](TData& t) {
                    Demo::Llena(t);
                    t.AbreTodas();
                    Demo::LlenaDiarios(t);
                    t.Usuarios.Append();
                    t.Usuarios.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QStringLiteral("ANA"));
                    t.Usuarios.FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Ana Ruiz"));
                    t.Usuarios.FieldByName(QStringLiteral("PERMISOS"))->SetAsString(PermisosSinAjenos());
                    t.Usuarios.Post();
                    t.CierraTodas();
                });
                Data = anterior;
                if (!ok)
                    throw std::runtime_error("no se ha podido escribir la carpeta de los diarios");
            }
            hecha = true;
        }
        return plantilla.path();
    }
};

// The text of a message box, recorded, then the box answered.
inline talvex::test::ScriptedRunner::Script Responde(QStringList* textos, int resultado)
{
    return [textos, resultado](TForm& f) {
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
            *textos << l->text();
        else
            *textos << f.objectName();
        f.SetModalResult(resultado);
    };
}

} // namespace journaltest
