#pragma once
// Helpers of the master-file tests: a demo data folder (written once per
// test program, copied for each test) with its tables open, a logged-in
// user with chosen rights, the choosers installed, the scripted dialogs, and
// small readers of the tables.
#include "../controls/ControlsTestSupport.h"
#include "TestChildProcess.h"
#include "controls/runtime/General_FormScale.h"
#include "demo/Demo.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Paths.h"
#include "foundation/general/General_Text.h"
#include "foundation/general/UiHooks.h"
#include "foundation/tablas/GeneralTable_Turno.h"
#include "platform/base/Exceptions.h"
#include "masters_common/Maestros.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Ajustes.h"
#include "store/Global_Lookups.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace masterstest {

class ClaveDemo : public TPrimerInicio_Preguntas {
public:
    bool PideClaveSuperusuario(QString& clave) override
    {
        clave = QStringLiteral("demo-clave");
        return true;
    }
};

// The permissions text of a user holding exactly these rights.
inline QString Permisos(std::initializer_list<int> numeros)
{
    QString t(256, QLatin1Char('N'));
    for (int n : numeros)
        t[n] = QLatin1Char('S');
    return t;
}

// A copy of the demo folder, open, with a user logged in.
class Carpeta {
public:
    explicit Carpeta(const QString& usuario = QStringLiteral("SUPER"), const QString& permisos = QString())
    {
        const QString plantilla = Plantilla();
        for (const QString& f : QDir(plantilla).entryList(QDir::Files))
            QFile::copy(QDir(plantilla).filePath(f), Fichero(f));
        General::Folder_SetExe(dir.path());
        data = std::make_unique<TData>(dir.path());
        Data = data.get();
        data->AbreTodas();
        talvex::Global::Sesion_Inicia(usuario, usuario, permisos);
        talvex::Global::ProgramaIniciado = true;
        talvex::Global::Glo_VariosUsuarios = true;
        talvex::Maestros::InstalaPlanos();
        // The program's design size on the screen the forms are made for.
        General::Form_SetDesignSize(1024, 768);
        General::Screen_SetWorkAreaOverride(QRect(0, 0, 1366, 728));
    }
    ~Carpeta()
    {
        for (int i = 0; i < talvex::Global::fm_Cuantos; ++i)
            talvex::Global::SetAbrirFichero(talvex::Global::TFicheroMaestro(i), {});
        data->CierraTodas();
        data.reset();
        Data = nullptr;
        General::Folder_SetExe(QString());
        General::Screen_SetWorkAreaOverride(QRect());
        talvex::Global::Sesion_Cierra();
        talvex::Global::ProgramaIniciado = false;
        talvex::Global::Glo_VariosUsuarios = false;
        talvex::Global::ResetAjustes(true);
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;

    QString Fichero(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }
    void Entra(const QString& usuario, const QString& permisos)
    {
        talvex::Global::Sesion_Inicia(usuario, usuario, permisos);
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
            Data = &d;
            ClaveDemo clave;
            if (!PrimerInicio::Inicializa(d, clave, &talvex::Demo::Llena))
                throw std::runtime_error("la carpeta de demostración no es nueva");
            d.CierraTodas();
            Data = nullptr;
            hecha = true;
        }
        return plantilla.path();
    }
};

// Types a text into a widget key by key (accents too, which QTest's key
// tables lack).
inline void Teclea(QWidget* w, const QString& texto)
{
    for (QChar ch : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Types into an edit and leaves it with Tab; the focus tells whether it was
// taken.  A question in between took the activation: the form gets it back
// with its focus where the refusal left it.
inline bool TecleaYSale(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    Teclea(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
    e->window()->activateWindow();
    QApplication::setActiveWindow(e->window());
    QApplication::processEvents();
    return !e->hasFocus();
}

// Seeks a code on COD of a table (its main cursor).
inline bool Busca(GeneralApollo::TApolloTable2& t, const QString& codigo, int ancho)
{
    return GeneralApollo::Apollo_Busca(&t, QStringLiteral("COD"), General::Str_PadRight(codigo, ancho));
}

inline QString Campo(db::TDataSet& t, const char* campo)
{
    return General::Str_TrimRight(t.FieldByName(QLatin1String(campo))->AsString());
}

// Every record of a table as text, in physical order, deleted ones marked:
// what a failed operation must leave as it was.
inline QStringList Volcado(GeneralApollo::TApolloTable2& t)
{
    QStringList r;
    const QString indice = t.IndexName();
    t.SetIndexName(QString());
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList campos;
        for (int i = 0; i < t.FieldCount(); ++i)
            if (!t.Fields(i)->Calculated())
                campos << (t.Fields(i)->IsBlob() ? QString::fromLatin1(t.Fields(i)->AsBytes().toHex())
                                                 : t.Fields(i)->AsString());
        r << (t.Deleted() ? QStringLiteral("*") : QString()) + campos.join(QLatin1Char('|'));
    }
    t.SetIndexName(indice);
    return r;
}

// The text of the next message box, which is then closed with OK.
inline void EsperaMensaje(talvex::test::DialogScope& d, QString* texto)
{
    d.Then([texto](talvex::TForm& f) {
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
            *texto = l->text();
        f.SetModalResult(talvex::mrOk);
    });
}

// The next confirmation answered: its text recorded.
inline void Responde(talvex::test::DialogScope& d, bool si, QString* texto = nullptr)
{
    d.Then([si, texto](talvex::TForm& f) {
        if (texto)
            if (auto* l = f.findChild<QLabel*>(QStringLiteral("Label_Message")))
                *texto = l->text();
        f.SetModalResult(si ? talvex::mrOk : talvex::mrCancel);
    });
}

// Another workstation on the folder, a process of its own, stores a record
// of Componente under Codigo as a new record is stored, through the table's
// turn: true when it stored it, false when it found the turn held (its retry
// box, answered Cancel, gives up after a short wait).
inline bool OtroPuestoGuarda(const QString& Carpeta, const QString& Componente, const QString& Codigo)
{
    talvex_test::ChildProcess otro([&](const talvex_test::ChildProcess::Channel&) {
        class Abandona : public talvex::UiHooks::RetryAsker {
        public:
            void Retry(const QString&, const QString&, int) override {}
            bool RetryCancel(const QString&, const QString&, int) override { return false; }
        };
        talvex::UiHooks::SetRetryAsker(std::make_shared<Abandona>());
        GeneralTable::Turno_SetEsperaCallada(200);
        TData datos(Carpeta);
        GeneralApollo::TApolloTable2* t = datos.Tabla(Componente);
        if (!t)
            return 5;
        t->Abre();
        try {
            const GeneralTable::TTurnoClaves turno(t, Componente);
            t->Append();
            t->FieldByName(QStringLiteral("CODIGO"))->SetAsString(Codigo);
            t->FieldByName(QStringLiteral("NOMBRE"))->SetAsString(QStringLiteral("Del otro puesto"));
            t->Post();
        } catch (const talvex::EAbort&) {
            return 1;
        }
        return 0;
    });
    return otro.wait() == 0;
}

} // namespace masterstest
