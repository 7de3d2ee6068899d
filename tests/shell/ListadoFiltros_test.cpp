// The listings' filters on the demo folder, each listing opened from its
// menu entry as the user opens it: a range typed from the higher value to the
// lower is refused at "Imprimir", naming the filter (never a listing with
// nothing in it), and a listing printed to PDF with a range of codes lists
// exactly the records of the range.
#include "FormasDelPrograma.h"
#include "TestPdf.h"

#include "controls/runtime/General_Focus.h"
#include "controls/runtime/General_Labels.h"
#include "foundation/general/General_Compare.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace talvex;

namespace {

// Runs the listing form Objetivo with Guion; any other form is left (a
// preview cancelled, a message heard and closed).
class Guionista : public ModalRunner {
public:
    QString Objetivo;
    std::function<void(TForm&)> Guion;
    QStringList Dicho;
    int Run(TForm& form) override
    {
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        if (form.objectName() == Objetivo && Guion) {
            auto guion = std::exchange(Guion, nullptr);
            guion(form);
        } else if (auto* l = form.findChild<QLabel*>(QStringLiteral("Label_Message"))) {
            Dicho << l->text();
        }
        if (form.ModalResult() == mrNone)
            form.SetModalResult(form.objectName().startsWith(QLatin1String("Dlg")) ? mrOk : mrCancel);
        form.hide();
        return form.ModalResult();
    }
};

// The filter boxes of a listing form.
std::vector<QLineEdit*> Filtros(TForm& f)
{
    static const QRegularExpression nombre(QStringLiteral("^Edt?Fil"));
    std::vector<QLineEdit*> r;
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        if (nombre.match(e->objectName()).hasMatch() && General::Control_GetFocusable(e))
            r.push_back(e);
    return r;
}

void Teclea(QLineEdit* e, const QString& texto)
{
    General::Control_SetFocus(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
}

void Imprime(TForm& f)
{
    auto* b = f.findChild<QWidget*>(QStringLiteral("Button_Print"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QApplication::processEvents();
}

// The listing cases of the program's table (each journal's listing once per
// journal).
std::vector<test::FormFitCase> Listados()
{
    std::vector<test::FormFitCase> r;
    for (const test::FormFitCase& c : formas::Todas())
        if (QLatin1String(c.Name).startsWith(QLatin1String("Listado_")))
            r.push_back(c);
    return r;
}

// The program started on the demo folder, the listings run by Guionista and
// what forms say beside their boxes heard.
class ListadoFiltros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programa.Iniciado);
        anterior = FormRuntime::SetModalRunner(runner);
        oyente = General::Control_SetReasonListener([this](QWidget*, const QString& r) { dicho << r; });
    }
    void TearDown() override
    {
        General::Control_SetReasonListener(oyente);
        FormRuntime::SetModalRunner(anterior);
    }
    formas::ProgramaDemo programa;
    std::shared_ptr<Guionista> runner = std::make_shared<Guionista>();
    std::shared_ptr<ModalRunner> anterior;
    General::TReasonListener oyente;
    QStringList dicho;
};

// Every filter box of every listing given a range from the higher value to
// the lower, as text, as numbers and as dates: "Imprimir" refuses each,
// naming the box; for each box one of them is refused as a range the wrong
// way round.
TEST_F(ListadoFiltros, UnRangoAlRevesSeRehusaNombrandoElFiltro)
{
    const QStringList alReves = {QStringLiteral("ZZ .. AA"), QStringLiteral("9 .. 1"),
                                 QStringLiteral("31/12/2024 .. 01/01/2024")};
    int cajas = 0;
    for (const test::FormFitCase& c : Listados()) {
        SCOPED_TRACE(c.Name);
        bool abierta = false;
        runner->Objetivo = QLatin1String(c.Name);
        runner->Guion = [&](TForm& f) {
            abierta = true;
            for (QLineEdit* e : Filtros(f)) {
                ++cajas;
                const QString etiqueta = General::Control_Label(e);
                const QString original = e->text();
                bool comoRango = false;
                for (const QString& t : alReves) {
                    dicho.clear();
                    runner->Dicho.clear();
                    Teclea(e, t);
                    Imprime(f);
                    const QString todo = (dicho + runner->Dicho).join(QStringLiteral(" | "));
                    ASSERT_EQ(f.ModalResult(), mrNone)
                        << e->objectName().toStdString() << " «" << t.toStdString() << "» taken: " << todo.toStdString();
                    EXPECT_TRUE(!etiqueta.isEmpty() && todo.contains(QStringLiteral("«") + etiqueta + QStringLiteral("»")))
                        << e->objectName().toStdString() << " «" << t.toStdString() << "»: " << todo.toStdString();
                    comoRango = comoRango || todo.contains(QStringLiteral("de menor a mayor"));
                }
                EXPECT_TRUE(comoRango) << e->objectName().toStdString();
                Teclea(e, original);
            }
        };
        Guard::run(c.Open);
        EXPECT_TRUE(abierta);
    }
    EXPECT_GT(cajas, 50);
}

// A listing of a master, its code filter and the table it lists.
struct ListadoDeCodigos {
    const char* Entrada;
    const char* Forma;
    const char* Filtro;
    GeneralApollo::TApolloTable2* (*Tabla)();
};

#define TABLA(t) [] { return &Data->t; }

// The codes a table holds, in the order the filters compare them.
QStringList Codigos(GeneralApollo::TApolloTable2* t)
{
    QStringList r;
    db::TField* campo = t->FindField(QStringLiteral("CODIGO"));
    if (!campo)
        return r;
    for (t->First(); !t->Eof(); t->Next())
        r << campo->AsString().trimmed();
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return General::Str_Less(a, b); });
    return r;
}

// The codes a listing's PDF prints as the first word of a line.
QStringList Impresos(const QString& pdf, const QStringList& codigos)
{
    QStringList r;
    for (const QString& linea : talvex_test::PdfText(pdf).split(QLatin1Char('\n'))) {
        const QString primera = linea.trimmed().section(QLatin1Char(' '), 0, 0);
        if (codigos.contains(primera) && !r.contains(primera))
            r << primera;
    }
    return r;
}

// The newest PDF under Carpeta.
QString UltimoPdf(const QString& carpeta)
{
    QString r;
    QDateTime cuando;
    for (QDirIterator it(carpeta, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo f(it.next());
        if (r.isEmpty() || f.lastModified() >= cuando) {
            r = f.filePath();
            cuando = f.lastModified();
        }
    }
    return r;
}

// Each master's listing printed to PDF with a range of its codes (from the
// second to the last but one, the second alone when that is all): it lists
// exactly the codes of the range, every one of them.
TEST_F(ListadoFiltros, ElListadoImpresoTieneLosRegistrosDelRango)
{
    const ListadoDeCodigos casos[] = {
        {"Menu_LisFic_Series", "Listado_Fichero_Series_Form", "EdFilSerie", TABLA(Series)},
        {"Menu_LisFic_Subutilizaciones", "Listado_Fichero_Subutilizaciones_Form", "EdFilSubutilizacion", TABLA(Subutili)},
        {"Menu_LisFic_Reagrupamientos", "Listado_Fichero_Reagrupamientos_Form", "EdFilReagrupamiento", TABLA(Reagrupa)},
        {"Menu_LisFic_TiposIVA", "Listado_Fichero_TiposIva_Form", "EdFilTipoIva", TABLA(Ivas)},
        {"Menu_LisFic_Usuarios", "Listado_Fichero_Usuarios_Form", "EdFilUsuario", TABLA(Usuarios)},
        {"Menu_LisFic_Acabados", "Listado_Fichero_Acabados_Form", "EdFilAcabado", TABLA(Acabados)},
        {"Menu_LisFic_FormasPago", "Listado_Fichero_FormasPago_Form", "EdFilFormaPago", TABLA(Formaspa)},
        {"Menu_LisFic_Conceptos", "Listado_Fichero_Conceptos_Form", "EdFilConcepto", TABLA(Concepto)},
        {"Menu_LisFic_Operarios", "Listado_Fichero_Operarios_Form", "EdFilOperario", TABLA(Operario)},
        {"Menu_LisFic_Proveedores", "Listado_Fichero_Proveedores_Form", "EdFilProveedor", TABLA(Proveedo)},
        {"Menu_LisFic_Clientes", "Listado_Fichero_Clientes_Form", "EdFilCliente", TABLA(Clientes)},
        {"Menu_LisFic_Estructuras", "Listado_Fichero_Estructuras_Form", "EdFilEstructura", TABLA(Estructu)},
        {"Menu_LisFic_Perfiles", "Listado_Fichero_Perfiles_Form", "EdtFilPerfil", TABLA(Perfiles)},
        {"Menu_LisFic_Accesorios", "Listado_Fichero_Accesorios_Form", "EdFilAccesorio", TABLA(Accesori)},
        {"Menu_LisFic_Vidrios", "Listado_Fichero_Vidrios_Form", "EdFilVidrio", TABLA(Vidrios)},
        {"Menu_LisFic_Paneles", "Listado_Fichero_Paneles_Form", "EdFilPanel", TABLA(Paneles)},
        {"Menu_LisFic_Cajones", "Listado_Fichero_Cajones_Form", "EdFilCajon", TABLA(Cajones)},
        {"Menu_LisFic_TabJunquillos", "Listado_Fichero_TablasJunquillos_Form", "EdFilTabla", TABLA(Tabjunqu)},
    };
    const QString listados = programa.Carpeta.Dir.path();
    QStringList vacios;
    int listados_ = 0;
    for (const ListadoDeCodigos& c : casos) {
        SCOPED_TRACE(c.Forma);
        const QStringList codigos = Codigos(c.Tabla());
        if (codigos.isEmpty()) {
            vacios << QLatin1String(c.Forma);
            continue;
        }
        ++listados_;
        const QString desde = codigos[std::min<qsizetype>(1, codigos.size() - 1)];
        const QString hasta = codigos[std::max<qsizetype>(codigos.size() - 2, codigos.indexOf(desde))];
        QStringList esperados;
        for (const QString& k : codigos)
            if (!General::Str_Less(k, desde) && !General::Str_Greater(k, hasta))
                esperados << k;
        QString pdf;
        runner->Objetivo = QLatin1String(c.Forma);
        runner->Guion = [&](TForm& f) {
            for (QLineEdit* e : Filtros(f))
                Teclea(e, QString());
            auto* filtro = f.findChild<QLineEdit*>(QLatin1String(c.Filtro));
            ASSERT_NE(filtro, nullptr) << c.Filtro;
            // A range's ends differ (one code is the code alone).
            Teclea(filtro, desde == hasta ? desde : desde + QStringLiteral(" .. ") + hasta);
            for (QComboBox* d : f.findChildren<QComboBox*>())
                if (d->objectName().endsWith(QLatin1String("Destino"))) {
                    d->setCurrentIndex(GlobalFastReport::FR_Destino_FicheroPDF);
                    emit d->activated(d->currentIndex());
                }
            Imprime(f);
            EXPECT_NE(f.ModalResult(), mrNone) << (dicho + runner->Dicho).join(QStringLiteral(" | ")).toStdString();
        };
        const QDateTime antes = QDateTime::currentDateTime();
        Guard::run([&] { Main::MainMenu_Accion(QLatin1String(c.Entrada), true); });
        pdf = UltimoPdf(listados);
        ASSERT_FALSE(pdf.isEmpty());
        ASSERT_GE(QFileInfo(pdf).lastModified().addSecs(1), antes) << pdf.toStdString();
        // The range leaves codes out when the table has three or more.
        EXPECT_TRUE(codigos.size() < 3 || esperados.size() < codigos.size());
        EXPECT_EQ(Impresos(pdf, codigos), esperados) << desde.toStdString() << " .. " << hasta.toStdString() << " in "
                                                     << pdf.toStdString();
        QFile::remove(pdf);
    }
    // The demo's masters with no record (a new record each would make them
    // the demo's no more).
    std::cout << "[ listados ] " << listados_ << " listed by a range; no record in: "
              << vacios.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GE(listados_, 12);
}

} // namespace
