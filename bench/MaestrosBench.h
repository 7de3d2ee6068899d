// Shared scaffolding of the master-file benchmarks: a first start answered
// without a user, a modal runner that shows each form and runs one step on it,
// a session over a data folder, and the quote headers the delete checks read.
#pragma once

#include "ClaveBench.h"
#include "controls/runtime/FormRuntime.h"
#include "foundation/general/General_Paths.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace talvex::bench {

// Paints a widget now (a browse's page, a form).
inline void Pinta(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

// Creates the tables of a new data folder.
inline void InicializaCarpeta(TData& d)
{
    ClaveFija r;
    PrimerInicio::Inicializa(d, r);
}

// Leaves a form the step left open as its Exit button does: its close check
// runs (a record form cancels its edit; a new record whose key was saved for
// its rows is removed with them), so the tables are as before the form.
inline int Sal(TForm& form)
{
    if (form.ModalResult() == mrNone)
        form.SetModalResult(mrCancel);
    return form.ModalResult() == mrNone ? mrCancel : form.ModalResult();
}

// Shows each modal form, runs the benchmark's step on it and leaves it;
// counts the forms shown.
class Paso : public ModalRunner {
public:
    std::function<void(TForm&)> Accion;
    int Formas = 0;
    int Run(TForm& form) override
    {
        form.show();
        ++Formas;
        QApplication::processEvents();
        if (Accion)
            Accion(form);
        return Sal(form);
    }
};

// A superuser's session over the folder, with every modal form run by `paso`.
struct Entorno {
    explicit Entorno(const QString& carpeta, const std::function<void()>& instala = {}) : data(carpeta)
    {
        General::Folder_SetExe(data.CarpetaDatos());
        Data = &data;
        data.AbreTodas();
        Global::Sesion_Inicia(QStringLiteral("SUPER"), QStringLiteral("SUPER"), QString());
        Global::ProgramaIniciado = true;
        if (instala)
            instala();
        paso = std::make_shared<Paso>();
        anterior = FormRuntime::SetModalRunner(paso);
    }
    ~Entorno()
    {
        FormRuntime::SetModalRunner(anterior);
        Global::ProgramaIniciado = false;
        Global::Sesion_Cierra();
        data.CierraTodas();
        Data = nullptr;
        General::Folder_SetExe(QString());
    }
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

    TData data;
    std::shared_ptr<Paso> paso;
    std::shared_ptr<ModalRunner> anterior;
};

// Appends `n` quote headers, numbered in order, for customers 1 to 5,000 in
// turn, all on payment term "CON".
inline void EscribeCabecerasPresupuesto(TData& d, int n)
{
    d.Presupue.Abre();
    for (int i = 1; i <= n; ++i) {
        d.Presupue.Append();
        d.Presupue.FieldByName(QStringLiteral("NUMERO"))->SetAsString(
            QStringLiteral("%1/%2").arg(2000 + i / 99999).arg(i % 99999 + 1, 5, 10, QLatin1Char('0')));
        d.Presupue.FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
        d.Presupue.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(
            QStringLiteral("%1").arg(1 + i % 5000, 9, 10, QLatin1Char('0')));
        d.Presupue.FieldByName(QStringLiteral("FORMAPAGO"))->SetAsString(QStringLiteral("CON"));
        d.Presupue.Post();
    }
    d.Presupue.Cierra();
}

} // namespace talvex::bench
