// The printout checker over the listings: the 38 master and catalogue
// listings, and the four journals' listings plain and detailed, with and
// without their lines, in the demo folder with records of the longest texts
// and largest figures their tables hold and names that show the Spanish
// order ("alba", "Álvarez", "Bravo", "Navarro", "Nuñez", "Ñandú", "Zamora",
// whose codes run the other way). Each listing to PDF, read back: its foot
// counts the rows printed or adds up its column, every text a record holds
// prints whole (or cut to its column where the layout gives it less room),
// and a listing ordered by name prints those names in that order. The
// printouts of a document of each journal holding line descriptions of
// 4.000 characters print them whole, and add up with its largest figures.
#include "CuadreListados.h"
#include "CuadreTestSupport.h"

#include "ControlsTestSupport.h"
#include "catalogue/vidrios/Datos_VidrioVid.h"
#include "demo/Demo_Codigos.h"
#include "demo/Demo.h"
#include "demo/Demo_Diarios.h"
#include "foundation/idioma/Global_Idioma.h"
#include "listings/catalogo/Listado_Fichero_Accesorios.h"
#include "listings/catalogo/Listado_Fichero_Estructuras.h"
#include "listings/catalogo/Listado_Fichero_Paneles.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "listings/catalogo/Listado_Fichero_TablasJunquillos.h"
#include "listings/catalogo/Listado_Fichero_Vidrios.h"
#include "listings/frame/Listado_Form.h"
#include "listings/journals/Listado_Diario_Presupuestos.h"
#include "listings/masters/Listado_Fichero_Simples.h"
#include "listings/masters/Listado_Fichero_Terceros.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "report/ReportPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace cuadretest;
using talvex::test::DialogScope;

namespace {

// The names of the order, as a Spanish reader orders them: case and accents
// aside, ñ after n.
const QStringList kNombres = {QStringLiteral("alba"),   QStringLiteral("Álvarez"), QStringLiteral("Bravo"),
                              QStringLiteral("Navarro"), QStringLiteral("Nuñez"),  QStringLiteral("Ñandú"),
                              QStringLiteral("Zamora")};

QString NombreDiario(TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return QStringLiteral("presupuestos");
    case dd_Pedidos: return QStringLiteral("pedidos");
    case dd_Albaranes: return QStringLiteral("albaranes");
    default: return QStringLiteral("facturas");
    }
}

QString NombreDocumento(TDatosDiario d)
{
    switch (d) {
    case dd_Presupuestos: return QStringLiteral("Presupuesto");
    case dd_Pedidos: return QStringLiteral("Pedido");
    case dd_Albaranes: return QStringLiteral("Albarán");
    default: return QStringLiteral("Factura");
    }
}

// Known findings of the program, each with its reason.
std::vector<TConocido> Conocidos()
{
    return {};
}

class CuadreListados : public ::testing::Test {
protected:
    void SetUp() override { Listados::NuevaEjecucion(); }
    void TearDown() override
    {
        Listados::NuevaEjecucion();
        const QStringList conocidos = Aparta(h.Lista, Conocidos());
        for (const QString& c : conocidos)
            std::cout << c.toStdString() << '\n';
        for (const QString& c : alAncho)
            std::cout << "cortado a su columna: " << c.toStdString() << '\n';
        EXPECT_TRUE(h.Lista.isEmpty()) << h.Lista.size() << " hallazgos:\n" << h.Lista.join(u'\n').toStdString();
        EXPECT_TRUE(cortes.Lista.isEmpty()) << cortes.Lista.size() << " cifras cortadas:\n"
                                            << cortes.Lista.join(u'\n').toStdString();
        EXPECT_TRUE(dialogos.Reporter->messages.isEmpty()) << dialogos.Reporter->messages.join(u'\n').toStdString();
    }

    // The PDF a listing writes: the folder emptied first, the one file it
    // holds after.
    QString Lista(Listados::TListado_Form& f, int Orden, const std::function<bool()>& Listar)
    {
        QDir listados(p.Listados());
        listados.mkpath(QStringLiteral("."));
        for (const QString& x : listados.entryList(QDir::Files))
            listados.remove(x);
        f.FParametros->FR.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
        f.FParametros->Orden = Orden;
        if (!Listar()) {
            h.Pon(QStringLiteral("no se ha listado"));
            return {};
        }
        const QStringList pdfs = listados.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (pdfs.size() != 1) {
            h.Pon(QStringLiteral("%1 ficheros PDF").arg(pdfs.size()));
            return {};
        }
        return listados.filePath(pdfs.front());
    }

    // A text a record holds, printed whole; cut to its column is noted
    // apart, as the layout gives it.
    void Entero(const TLectura& L, const QString& Que, const QString& Texto, bool DebeSalir = true, int Ancho = 0)
    {
        TResultadoTexto r = TextoEntero(L, Texto);
        // A field the layout's data give fewer characters than the record's.
        if (r.Como == teCortado && Ancho > 0 && TextoEntero(L, Texto.left(Ancho)).Como != teCortado) {
            alAncho << h.Donde + QStringLiteral(": ") + Que + QStringLiteral(", a los %1 caracteres de su campo: ").arg(Ancho) +
                           r.Detalle;
            return;
        }
        switch (r.Como) {
        case teEntero: break;
        case teAlAncho: alAncho << h.Donde + QStringLiteral(": ") + Que + QStringLiteral(", ") + r.Detalle; break;
        case teCortado: h.Pon(Que + QStringLiteral(" cortado: ") + r.Detalle); break;
        case teNoSale:
            if (DebeSalir)
                h.Pon(Que + QStringLiteral(" no sale («") + Texto.left(40) + QStringLiteral("…»)"));
            break;
        }
    }

    // The codes of a table and the trimmed text of one of its fields.
    static std::vector<std::pair<QString, QString>> Registros(GeneralApollo::TApolloTable2& t, const char* Campo)
    {
        std::vector<std::pair<QString, QString>> r;
        for (t.First(); !t.Eof(); t.Next())
            r.push_back({t.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed(),
                         Campo ? t.FieldByName(QLatin1String(Campo))->AsString().trimmed() : QString()});
        return r;
    }

    // The rows printed: the codes of the table that start a printed line at
    // the rows' left margin (a master's row, not a detail's under it), or
    // stand anywhere for the listings of codes side by side or on cards.
    static int Filas(const TLectura& L, const std::vector<std::pair<QString, QString>>& Registros, bool Donde = false)
    {
        QSet<QString> codigos, vistos;
        for (const auto& [c, n] : Registros)
            codigos.insert(c);
        double margen = 1e9;
        for (const TRenglon& r : L.Lineas)
            if (!r.Palabras.isEmpty() && codigos.contains(r.Palabras.front().text))
                margen = std::min(margen, r.Palabras.front().box.left());
        for (const TRenglon& r : L.Lineas)
            for (const auto& w : r.Palabras) {
                if (codigos.contains(w.text) && (Donde || w.box.left() < margen + 3))
                    vistos.insert(w.text);
                if (!Donde)
                    break;
            }
        return int(vistos.size());
    }

    // Records of a master: the names of the order with codes running the
    // other way, and one holding the longest texts of Campos.
    void Fichas(GeneralApollo::TApolloTable2& t, const QString& Prefijo, std::initializer_list<const char*> Campos)
    {
        const int ancho = t.FieldByName(QStringLiteral("CODIGO"))->Size();
        for (int i = 0; i < kNombres.size(); ++i)
            Demo::Alta(t, {{"CODIGO", (Prefijo + QString::number(kNombres.size() - i)).left(ancho)},
                           {"NOMBRE", kNombres[i]}});
        t.Append();
        t.FieldByName(QStringLiteral("CODIGO"))->SetAsString((Prefijo + u'0').left(ancho));
        int semilla = 0;
        for (const char* c : Campos) {
            db::TField* f = t.FieldByName(QLatin1String(c));
            f->SetAsString(TextoLargo(f->Size(), ++semilla));
        }
        t.Post();
    }

    // A journal listing: each document's row under the column titles, its
    // amount (and pending amount) by the title's right edge; the totals at
    // the foot are their sums and the documents' count.
    void SumaDiario(const TLectura& L, TDatosDiario Diario)
    {
        static const QRegularExpression numero(QStringLiteral("^\\d{4}/\\d{5}(\\.\\d+)?$"));
        const bool facturas = Diario == dd_Facturas;
        std::vector<Milesimas> importes, pendientes;
        std::map<QString, double> bordes;
        int documentos = 0;
        for (const TRenglon& r : L.Lineas) {
            if (r.Palabras.isEmpty())
                continue;
            bool titulos = false;
            for (const auto& w : r.Palabras)
                if (w.text == QLatin1String("Importe") && !r.Texto().contains(u':')) {
                    titulos = true;
                    bordes[w.text] = w.box.right();
                } else if (titulos && w.text == QLatin1String("Pendiente")) {
                    bordes[w.text] = w.box.right();
                }
            if (titulos || !numero.match(r.Palabras.front().text).hasMatch() || bordes.empty())
                continue;
            ++documentos;
            const auto valor = [&](const QString& Columna) -> Milesimas {
                const auto b = bordes.find(Columna);
                if (b == bordes.end())
                    return 0;
                for (const auto& w : r.Palabras)
                    if (std::abs(w.box.right() - b->second) < 6)
                        if (const auto c = Cifra(w.text))
                            return *c;
                // Nothing pending prints blank; an amount always prints.
                if (Columna == QLatin1String("Importe"))
                    h.Pon(r.Palabras.front().text + QStringLiteral(": sin cifra bajo «") + Columna + QStringLiteral("» («") +
                          r.Texto().left(160) + QStringLiteral("»)"));
                return 0;
            };
            importes.push_back(valor(QStringLiteral("Importe")));
            if (facturas)
                pendientes.push_back(valor(QStringLiteral("Pendiente")));
        }
        const QString texto = L.Texto.simplified();
        Cuenta(h, L, Global::Texto(116, 2062, int(Diario)), documentos);
        if (const auto t = Tras(texto, Global::Texto(116, 2063, 0)))
            Suma(h, QStringLiteral("los importes"), importes, *t, 2);
        else
            h.Pon(QStringLiteral("sin total de importes"));
        if (facturas) {
            if (const auto t = Tras(texto, QStringLiteral("Total importe pendiente:")))
                Suma(h, QStringLiteral("lo pendiente"), pendientes, *t, 2);
            else
                h.Pon(QStringLiteral("sin total pendiente"));
        }
    }

    printoutstest::CarpetaPrograma p;
    DialogScope dialogos;
    THallazgos h;
    TCifrasCortadas cortes;
    QStringList alAncho;
};

// The nine simple masters and the customers and suppliers in their three
// kinds, by code and by name: every record printed with its texts whole and
// counted at the foot, the names in the Spanish order.
TEST_F(CuadreListados, Maestros)
{
    using namespace Listados;
    const struct {
        TSimple S;
        GeneralApollo::TApolloTable2* Tabla;
    } simples[] = {{lsSeries, &p.D.Series},     {lsSubutilizaciones, &p.D.Subutili}, {lsReagrupamientos, &p.D.Reagrupa},
                   {lsTiposIva, &p.D.Ivas},     {lsUsuarios, &p.D.Usuarios},         {lsAcabados, &p.D.Acabados},
                   {lsFormasPago, &p.D.Formaspa}, {lsConceptos, &p.D.Concepto},      {lsOperarios, &p.D.Operario}};
    for (const auto& s : simples)
        Fichas(*s.Tabla, QStringLiteral("Q"), {"NOMBRE"});
    Fichas(p.D.Clientes, QStringLiteral("90000000"), {"NOMBRE", "CIFNIF", "DIRECC1", "POBLAC", "PROVIN", "TFNO1"});
    Fichas(p.D.Proveedo, QStringLiteral("90000000"), {"NOMBRE", "CIFNIF", "DIRECC1", "POBLAC", "PROVIN", "TFNO1"});

    // Every listing of a master: its records whole and counted, in the order asked.
    const auto comprueba = [&](const QString& Pdf, GeneralApollo::TApolloTable2& t, int Orden,
                               const std::vector<const char*>& Campos) {
        if (Pdf.isEmpty())
            return;
        const TLectura L(Pdf);
        const auto registros = Registros(t, nullptr);
        Cuenta(h, L, QStringLiteral("Total registros:"), Filas(L, registros));
        if (Filas(L, registros) != int(registros.size()))
            h.Pon(QStringLiteral("salen %1 de sus %2 registros").arg(Filas(L, registros)).arg(registros.size()));
        for (const char* c : Campos)
            for (const auto& [codigo, texto] : Registros(t, c))
                Entero(L, codigo + u' ' + QLatin1String(c), texto);
        if (Orden == 1)
            EnOrden(h, L, kNombres);
    };
    for (const auto& s : simples)
        for (int orden : {0, 1}) {
            FormPtr<TListado_Simple_Form> f = Form_Create<TListado_Simple_Form>(s.S);
            h.Donde = QString::fromUtf8(ListadoSimple(s.S).Fichero) + (orden ? QStringLiteral(" por nombre") : QString());
            comprueba(Lista(*f, orden, [&] { return f->Listar(); }), *s.Tabla, orden, {"NOMBRE"});
        }
    static const std::vector<const char*> campos[3] = {
        {"NOMBRE", "CIFNIF"}, {"NOMBRE", "DIRECC1", "POBLAC", "PROVIN", "TFNO1"}, {"NOMBRE"}};
    for (bool proveedores : {false, true})
        for (int listado = 0; listado < 3; ++listado)
            for (int orden : {0, 1}) {
                FormPtr<TListado_Fichero_Terceros_Form> f = Form_Create<TListado_Fichero_Terceros_Form>(proveedores);
                f->Parametros().Listado = listado;
                h.Donde = (proveedores ? QStringLiteral("Proveedores ") : QStringLiteral("Clientes ")) +
                          Listado_Fichero_Terceros::kListados[listado] + (orden ? QStringLiteral(" por nombre") : QString());
                comprueba(Lista(*f, orden, [&] { return f->Listar(); }), proveedores ? p.D.Proveedo : p.D.Clientes,
                          orden, campos[listado]);
            }
}

// The 23 catalogue listings (profiles in nine kinds, accessories in five,
// glass, panels, boxes and bead tables in two, structures), by code and by
// name: the first record of each table holding the longest name its table
// holds printed whole where the kind prints names, every record counted at
// the foot; the glass by name in the Spanish order.
TEST_F(CuadreListados, Catalogo)
{
    // The longest name in the first record of each table.
    const struct {
        GeneralApollo::TApolloTable2* Tabla;
        const char* Campo;
    } largos[] = {{&p.D.Perfiles, "NOMBRE"}, {&p.D.Accesori, "NOMBRE"}, {&p.D.Paneles, "NOMBRE"},
                  {&p.D.Cajones, "NOMBRE"},  {&p.D.Tabjunqu, "NOMBRE"}, {&p.D.Estructu, "DESCRIPCIO"}};
    int semilla = 100;
    std::map<GeneralApollo::TApolloTable2*, QString> largo;
    for (const auto& l : largos) {
        l.Tabla->First();
        l.Tabla->Edit();
        db::TField* f = l.Tabla->FieldByName(QLatin1String(l.Campo));
        // A memo: a text of several printed lines.
        largo[l.Tabla] = TextoLargo(f->Size() > 0 ? f->Size() : 1500, ++semilla);
        f->SetAsString(largo[l.Tabla]);
        l.Tabla->Post();
    }
    // Glass of the demo's family, the names of the order with codes the other
    // way, and one with the longest name.
    for (int i = 0; i <= kNombres.size(); ++i) {
        TDatos_VidrioVid v;
        v.SetCodigo(QStringLiteral("Q%1").arg(kNombres.size() - i));
        v.SetNombre(i < kNombres.size() ? kNombres[i] : TextoLargo(p.D.Vidrios.FieldByName(QStringLiteral("NOMBRE"))->Size(), 99));
        v.SetFamilia(Demo::kFamiliaCamara);
        v.SetCoste_M2(9999.999);
        p.D.Vidrios.First();
        v.SaveToDatabase(true);
        p.D.VidriosAUX.Refresh();
    }

    struct TCaso {
        QString Nombre;
        GeneralApollo::TApolloTable2* Tabla;
        const char* Campo;      // the text each record prints
        bool Nombres;           // prints the record's name
        QString Pie;            // the count at the foot
        bool Todos;             // every record printed (no detail it needs)
        bool Lado;              // codes side by side (or on cards)
        int Ancho = 0;          // the characters the layout's data give the text
        std::function<FormPtr<Listados::TListado_Form>(int)> Crea;
    };
    std::vector<TCaso> casos;
    const QString registros = QStringLiteral("Total registros:");
    for (int k = lfpl_Normal; k <= lfpl_Puntos; ++k)
        casos.push_back({QStringLiteral("Perfiles ") + Listado_Fichero_Perfiles::kListados[k - 1], &p.D.Perfiles,
                         "NOMBRE", k != lfpl_SoloCodigos, registros, k <= lfpl_DatosTecnicos,
                         k == lfpl_SoloCodigos || k == lfpl_DatosGraficos, 0, [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_Perfiles_Form>();
                             f->FParametrosPerfiles.Listado = std::uint8_t(k);
                             return f;
                         }});
    for (int k = 0; k < Listado_Fichero_Accesorios::kListados; ++k)
        casos.push_back({QStringLiteral("Accesorios ") + Listado_Fichero_Accesorios::kListadosTextos[k], &p.D.Accesori,
                         "NOMBRE", k != Listado_Fichero_Accesorios::laSoloCodigos, registros,
                         k != Listado_Fichero_Accesorios::laAcabados,
                         k == Listado_Fichero_Accesorios::laSoloCodigos || k == Listado_Fichero_Accesorios::laDatosGraficos,
                         50, [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_Accesorios_Form>();
                             f->FParametrosAccesorios.Listado = k;
                             return f;
                         }});
    for (int k = 0; k < 2; ++k) {
        casos.push_back({QStringLiteral("Vidrios %1").arg(k), &p.D.Vidrios, "NOMBRE", true, registros, true, false, 0,
                         [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_Vidrios_Form>();
                             f->FParametrosVidrios.Listado = k;
                             return f;
                         }});
        // The panels' costs print the code alone above the finishes.
        casos.push_back({QStringLiteral("Paneles %1").arg(k), &p.D.Paneles, "NOMBRE", k == 0, registros, true, false, 0,
                         [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_Paneles_Form>();
                             f->FParametrosPaneles.Listado = k;
                             return f;
                         }});
        casos.push_back({QStringLiteral("Cajones %1").arg(k), &p.D.Cajones, "NOMBRE", true, registros, true, false, 0,
                         [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_Cajones_Form>();
                             f->FParametrosCajones.Listado = k;
                             return f;
                         }});
        casos.push_back({QStringLiteral("Tablas de junquillos %1").arg(k), &p.D.Tabjunqu, "NOMBRE", true,
                         QStringLiteral("Total tablas:"), true, false, 50, [k](int) -> FormPtr<Listados::TListado_Form> {
                             auto f = Form_Create<TListado_Fichero_TablasJunquillos_Form>();
                             f->FParametrosTablas.Listado = k;
                             return f;
                         }});
    }
    casos.push_back({QStringLiteral("Estructuras"), &p.D.Estructu, "DESCRIPCIO", true, QStringLiteral("Total estructuras:"),
                     true, false, 0, [](int) -> FormPtr<Listados::TListado_Form> {
                         return Form_Create<TListado_Fichero_Estructuras_Form>();
                     }});
    EXPECT_EQ(casos.size(), 23u);
    for (const TCaso& c : casos)
        for (int orden : {0, 1}) {
            h.Donde = c.Nombre + (orden ? QStringLiteral(" por nombre") : QString());
            FormPtr<Listados::TListado_Form> f = c.Crea(orden);
            const QString pdf = Lista(*f, orden, [&] { return f->Listar(); });
            if (pdf.isEmpty())
                continue;
            const TLectura L(pdf);
            const auto todos = Registros(*c.Tabla, c.Campo);
            const int filas = Filas(L, todos, c.Lado);
            Cuenta(h, L, c.Pie, filas);
            if (c.Todos && filas != int(todos.size()))
                h.Pon(QStringLiteral("salen %1 de sus %2 registros").arg(filas).arg(todos.size()));
            // Where details print other records' names, the longest text alone.
            if (c.Nombres)
                for (const auto& [codigo, texto] : todos)
                    if (c.Todos || texto == largo[c.Tabla])
                        Entero(L, codigo + u' ' + QLatin1String(c.Campo), texto, c.Todos, c.Ancho);
            if (orden == 1 && c.Tabla == &p.D.Vidrios)
                EnOrden(h, L, kNombres);
        }
}

// The journals: documents of every journal for customers of the names of
// the order, one holding the longest texts (a customer name of its column's
// width, a line description of 4.000 characters) and the largest figures;
// each listing plain and detailed, with and without lines, by number and by
// customer name: the amounts add up to their totals, the documents are
// counted, the line description prints whole where the lines are
// detailed, the customers come in the Spanish order. And every printout of
// the long document of each journal prints its description whole.
class CuadreDiarios : public CuadreListados {
protected:
    static constexpr TDatosDiario diarios[] = {dd_Presupuestos, dd_Pedidos, dd_Albaranes, dd_Facturas};
    static constexpr int largoI = 99, cifrasI = 98;
    static QString numero(TDatosDiario d, int i)
    {
        return QStringLiteral("2026/%1").arg(700 + 100 * int(d) + i, 5, 10, QLatin1Char('0'));
    }
    void SetUp() override
    {
        CuadreListados::SetUp();
        Demo::LlenaDiarios(p.D);
        descripcion = TextoLargo(4000, 7);
        QStringList clientes;
        for (int i = 0; i < kNombres.size(); ++i) {
            const QString codigo = QStringLiteral("9000000%1").arg(kNombres.size() - i, 2, 10, QLatin1Char('0'));
            Demo::Alta(p.D.Clientes, {{"CODIGO", codigo}, {"NOMBRE", kNombres[i]}});
            clientes << codigo;
        }
        largo = TextoLargo(p.D.Clientes.FieldByName(QStringLiteral("NOMBRE"))->Size(), 5);
        Demo::Alta(p.D.Clientes, {{"CODIGO", QStringLiteral("900000000")}, {"NOMBRE", largo}});
        // A quote of each customer, and one of the longest texts and the largest
        // figures (a line of 8.263.000,005, the total with VAT near the
        // 9.999.999,999 a header holds; a description of 4.000 characters on its
        // concept line and on its structure's), each passed on whole down the
        // chain to an invoice.
        descripcionEstructura = TextoLargo(4000, 8);
        for (int i = 0; i <= clientes.size(); ++i) {
            const int n = i < clientes.size() ? i : largoI;
            TDocumento doc{.Nombre = "Nombre", .Numero = numero(dd_Presupuestos, n),
                           .Cliente = i < clientes.size() ? clientes[i] : QStringLiteral("900000000"),
                           .Lineas = {{"=COLO", double(i + 1)}}};
            if (n == largoI)
                doc.Lineas = {{"=COLO", 1, 8263000.005}, {"V2H-PR60", 2}};
            Escribe(p, doc);
            if (n == largoI) {
                GeneralApollo::TApolloTable2* t = Global::Diario_TablaLineas(dd_Presupuestos);
                ASSERT_TRUE(GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"),
                                                        Global::Diario_ClaveCabecera(doc.Numero, 0, dd_Presupuestos)));
                for (const QString& texto : {descripcion, descripcionEstructura}) {
                    t->Edit();
                    t->FieldByName(QStringLiteral("DESCRIPCIO"))->SetAsString(texto);
                    t->Post();
                    t->Next();
                }
            }
            for (int k = 1; k < 4; ++k)
                Pasa(diarios[k - 1], numero(diarios[k - 1], n), 1, numero(diarios[k], n));
        }
        // The largest figures with the lines' own descriptions, each line's
        // figures on the page of its band.
        Escribe(p, {.Nombre = "Cifras", .Numero = numero(dd_Presupuestos, cifrasI), .Cliente = clientes.front(),
                    .Lineas = {{"=COLO", 1, 8263000.005}, {"V2H-PR60", 2}}});
    }
    QString descripcion, descripcionEstructura, largo;
};

// Every printout of the long document of each journal: its texts whole, its
// columns adding up to their totals with the largest figures.
TEST_F(CuadreDiarios, Impresos)
{
    for (TDatosDiario d : diarios) {
        for (const TImpreso& i : ImprimeTodos(p, d, numero(d, largoI))) {
            h.Donde = QStringLiteral("diario de %1, %2, %3").arg(NombreDiario(d), numero(d, largoI), i.Nombre);
            // Its sums and products as the checker reads them of every document.
            CompruebaImpreso(h, i, NombreDocumento(d), nullptr);
            const TLectura L(i.Ruta);
            Entero(L, QStringLiteral("la descripción de la línea 1"), descripcion, false);
            Entero(L, QStringLiteral("la descripción de la línea 2"), descripcionEstructura, false);
            // The internal printouts give the customer's name 40 characters.
            const bool interno = !i.Nombre.startsWith(QLatin1String("OfertaCliente")) &&
                                 !i.Nombre.startsWith(QLatin1String("PedidoProveedor"));
            Entero(L, QStringLiteral("el cliente"), largo, false, interno ? 40 : 0);
        }
    }
    for (const TImpreso& i : ImprimeTodos(p, dd_Presupuestos, numero(dd_Presupuestos, cifrasI))) {
        h.Donde = QStringLiteral("diario de presupuestos, %1, %2").arg(numero(dd_Presupuestos, cifrasI), i.Nombre);
        CompruebaImpreso(h, i, NombreDocumento(dd_Presupuestos), nullptr);
    }
}

// Each journal's listing plain and detailed, with and without lines, by
// number and by customer name.
TEST_F(CuadreDiarios, Listados)
{
    for (TDatosDiario d : diarios) {
        for (bool detallado : {false, true})
            for (bool conLineas : {false, true})
                for (int orden : {0, 2}) {
                    FormPtr<TListado_Diario_Presupuestos_Form> f = Form_Create<TListado_Diario_Presupuestos_Form>();
                    f->PonDiario(d);
                    f->FParametrosDiario.Detallado = detallado;
                    f->FParametrosDiario.ConLineas = conLineas;
                    h.Donde = QStringLiteral("listado del diario de %1%2%3%4")
                                  .arg(NombreDiario(d))
                                  .arg(detallado ? QStringLiteral(" detallado") : QString(),
                                       conLineas ? QStringLiteral(" con líneas") : QString(),
                                       orden ? QStringLiteral(" por cliente") : QString());
                    const QString pdf = Lista(*f, orden, [&] { return f->Listar(); });
                    if (pdf.isEmpty())
                        continue;
                    const TLectura L(pdf);
                    SumaDiario(L, d);
                    if (orden == 2)
                        EnOrden(h, L, kNombres);
                    Entero(L, QStringLiteral("el cliente"), largo);
                    // The plain form gives each line one row: its description is cut there.
                    if (conLineas && detallado) {
                        Entero(L, QStringLiteral("la descripción de la línea 1"), descripcion);
                        Entero(L, QStringLiteral("la descripción de la línea 2"), descripcionEstructura);
                    }
                }
    }
}

// A text split over pages reads whole across the page header between its
// parts, though the header holds words of the text (as a customer's name
// does) within two lines of both parts; the text printed without its last
// words still reads cut.
TEST(CuadreLectura, UnTextoPartidoEntrePaginasSeLeeEnteroYCortadoSiLeFaltanPalabras)
{
    const QString texto = TextoLargo(1500, 3);
    const QStringList palabras = texto.split(u' ');
    for (int quitadas : {0, 3}) {
        SCOPED_TRACE(quitadas);
        db::TClientDataSet ds(QStringLiteral("Lineas"));
        ds.FieldDefs().Add(QStringLiteral("TEXTO"), db::ftMemo);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("TEXTO"))->SetAsString(palabras.mid(0, palabras.size() - quitadas).join(u' '));
        ds.Post();
        ds.First();
        report::TReport r;
        auto& pagina = r.Page();
        pagina.PaperWidth = 148;
        pagina.PaperHeight = 105;
        pagina.LeftMargin = pagina.TopMargin = pagina.RightMargin = pagina.BottomMargin = 5;
        report::TBand& cabecera = r.PageHeader().SetHeight(60);
        cabecera.Memo("Empresa", 0, 0, 200, 18, "Carpintería Demo, S.L.");
        cabecera.Memo("Cliente", 250, 0, 250, 18, "T5 Ibáñez cigüeña Óscar carpintería Úbeda ventanax");
        cabecera.Memo("Titulo", 300, 20, 200, 18, "Presupuesto");
        cabecera.Memo("Pagina", 300, 40, 200, 18, "Página [PAGE#]");
        report::TDataBand& filas = r.Master(ds);
        filas.SetHeight(20).SetStretch(true);
        filas.Memo("Texto", 100, 0, 300, 18, "[TEXTO]").SetStretch(true);
        ASSERT_TRUE(r.Prepare());
        ASSERT_GE(r.PreparedPages().Count(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("partido.pdf"));
        QString error;
        ASSERT_TRUE(report::ExportPdf(r.PreparedPages(), pdf, report::TPdfOptions{}, &error)) << error.toStdString();
        const TLectura L(pdf);
        const TResultadoTexto t = TextoEntero(L, texto);
        EXPECT_EQ(t.Como, quitadas ? teCortado : teEntero) << t.Detalle.toStdString();
    }
}

} // namespace
