// Shared scaffolding of the master-file benchmarks: a first start answered
// without a user, a modal runner that shows each form and runs one step on it,
// a session over a data folder, and the quote headers the delete checks read.
#pragma once

#include "ClaveBench.h"
#include "controls/grids/MyDbGrid.h"
#include "controls/runtime/FormRuntime.h"
#include "platform/db/DataSetTableModel.h"
#include "foundation/general/General_Paths.h"
#include "foundation/tablas/GeneralTable_Saved.h"
#include "platform/db/ApolloTable.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Permisos.h"
#include "store/PrimerInicio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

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
// turn, on payment term "CON", or on the one `formaPago` gives header i
// (from 1) when it gives one.
inline void EscribeCabecerasPresupuesto(TData& d, int n, const std::function<QString(int)>& formaPago = {})
{
    d.Presupue.Abre();
    for (int i = 1; i <= n; ++i) {
        d.Presupue.Append();
        d.Presupue.FieldByName(QStringLiteral("NUMERO"))->SetAsString(
            QStringLiteral("%1/%2").arg(2000 + i / 99999).arg(i % 99999 + 1, 5, 10, QLatin1Char('0')));
        d.Presupue.FieldByName(QStringLiteral("VERSION"))->SetAsInteger(0);
        d.Presupue.FieldByName(QStringLiteral("CLIENTE"))->SetAsString(
            QStringLiteral("%1").arg(1 + i % 5000, 9, 10, QLatin1Char('0')));
        const QString forma = formaPago ? formaPago(i) : QString();
        d.Presupue.FieldByName(QStringLiteral("FORMAPAGO"))->SetAsString(forma.isEmpty() ? QStringLiteral("CON") : forma);
        d.Presupue.Post();
    }
    d.Presupue.Cierra();
}

// The column of a browse that shows field `campo`; -1 when none does.
inline int ColumnaDe(TMyDbGrid* g, const QString& campo)
{
    db::TDataSetTableModel* m = g->Model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->ColumnField(c) && m->ColumnField(c)->FieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Of the rows of a browse's model, those that show in the column of field
// `campo` the text `esperado` gives for their row.
inline int FilasConTexto(TMyDbGrid* g, const QString& campo, const std::function<QString(int)>& esperado)
{
    db::TDataSetTableModel* m = g->Model();
    const int columna = ColumnaDe(g, campo);
    int n = 0;
    for (int f = 0; m && columna >= 0 && f < m->rowCount(); ++f)
        n += m->data(m->index(f, columna)).toString().trimmed() == esperado(f);
    return n;
}

// What a browse's viewport shows, read back from the view: the rows it
// paints (wholly or in part), the rows its height holds (at most
// `registros`), and how many of the rows painted show in the column of field
// `campo` the text `esperado` gives for their place from the top of the view.
// The rows its height holds are rows as the program's browses draw them, a
// line of the application's font and 6 pixels, fixed apart from the view's
// own row height: a browse whose rows grew (fewer of them painted) misses.
struct TFilasVistas {
    int Vistas = 0;
    int Caben = 0;
    int Bien = 0;
};
inline TFilasVistas FilasVistas(TMyDbGrid* g, const QString& campo, int registros,
                                const std::function<QString(int)>& esperado)
{
    TFilasVistas r;
    const int alto = g->viewport()->height();
    const int fila = QFontMetrics(QApplication::font()).height() + 6;
    r.Caben = fila > 0 ? std::min(registros, int(std::ceil(double(alto) / fila))) : 0;
    db::TDataSetTableModel* m = g->Model();
    if (!m || m->rowCount() == 0)
        return r;
    const int columna = ColumnaDe(g, campo);
    const int primera = g->rowAt(0);
    int ultima = g->rowAt(alto - 1);
    if (ultima < 0)
        ultima = m->rowCount() - 1;
    if (primera < 0)
        return r;
    r.Vistas = ultima - primera + 1;
    for (int f = primera; f <= ultima && columna >= 0; ++f)
        r.Bien += m->data(m->index(f, columna)).toString().trimmed() == esperado(f - primera);
    return r;
}

// The first `n` codes of a table in the order of tag `indice`, read on its
// twin (`t`, put back as it was), apart from the browse that shows them.
inline std::vector<QString> CodigosEnOrden(db::TApolloTable* t, const QString& indice, int n)
{
    GeneralTable::TTableSaved guardada(t, GeneralTable::tso_RestoreIndexAndFilter | GeneralTable::tso_RestorePosition);
    t->SetIndexName(indice);
    std::vector<QString> r;
    for (t->First(); !t->Eof() && int(r.size()) < n; t->Next())
        r.push_back(t->FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed());
    return r;
}

// Whether the row of the browse's current record is painted whole.
inline bool FilaActualVista(TMyDbGrid* g)
{
    const QRect r = g->visualRect(g->currentIndex());
    return g->currentIndex().isValid() && r.top() >= 0 && r.bottom() <= g->viewport()->height();
}

// Whether a picture's centre has colour `c` (within a little, for a picture
// stored in a lossy format).
inline bool CentroDeColor(const QImage& imagen, const QColor& c)
{
    if (imagen.isNull())
        return false;
    const QColor p = imagen.pixelColor(imagen.width() / 2, imagen.height() / 2);
    return std::abs(p.red() - c.red()) <= 4 && std::abs(p.green() - c.green()) <= 4 && std::abs(p.blue() - c.blue()) <= 4;
}

// Whether one of the form's boxes shows `texto` (a record form its code).
inline bool MuestraTexto(const QWidget& form, const QString& texto)
{
    for (const QLineEdit* e : form.findChildren<QLineEdit*>())
        if (e->isVisibleTo(&form) && e->text().trimmed() == texto)
            return true;
    return false;
}

// Of the `n` quote headers EscribeCabecerasPresupuesto writes, those of
// customer `cliente` (header i is customer 1 + i % 5,000).
inline int CabecerasDeCliente(int n, int cliente)
{
    int c = 0;
    for (int i = 1; i <= n; ++i)
        c += 1 + i % 5000 == cliente;
    return c;
}

} // namespace talvex::bench
