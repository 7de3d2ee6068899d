#pragma once
// The printout checker's documents and runs: documents of every journal
// written in the demo folder and calculated as the editor leaves them
// (a fixed total, prices printed with taxes, several VAT types, a
// withholding, a surcharge, discounts by category, on the whole, hidden and
// stated in the lines, regrouped concepts, a visible trim and offers), the
// conversions down the chain (a part of each line, or the whole), and every
// printout serving a document's journal printed to PDF and read back.
#include "CuadreComprobaciones.h"
#include "PresupuestoDemo.h"
#include "TestPdf.h"

#include "demo/Demo_Maestros.h"
#include "documents/Datos_DiarioSeleccion.h"
#include "documents/FacturarProceso.h"
#include "foundation/tablas/GeneralApollo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/dialog/DiarioPresupuestos_Impreso_Dialogo_Reglas.h"
#include "report_ui/GlobalFastReport.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <map>
#include <vector>

namespace cuadretest {

using namespace talvex;
using namespace talvex::Datos;

// A line: a catalogue structure, or a concept of the concept master when
// the code starts with "=".
struct TLinea {
    const char* Codigo;
    double Cantidad = 1;
    double Fijo = 0;   // an amount typed by hand (0: none)
    TDatosPtjDescuento_QueLin Modo = dpdqlSinDescuento;
    double Dto1 = 0, Dto2 = 0;   // the line's single discount pair
};

// A discount pair of the header.
struct TDto {
    Documento::TClavePtj Clave;
    double D1 = 0, D2 = 0;
};

struct TDocumento {
    const char* Nombre;
    TDatosDiario Diario = dd_Presupuestos;
    QString Numero;
    QString Cliente = Demo::kClienteParticular;
    // The VAT type and its percentages.
    QString Iva = Demo::kIvaGeneral;
    double PtjIva = 21, PtjRec = 0, PtjRet = 0;
    double TotalFijo = 0;   // a fixed document total (0: none)
    bool ConIva = false;    // prices printed with taxes
    TDatosPtjDescuento_QueCab Modo = dpdqcSinDescuento;
    std::vector<TDto> Dtos{};
    bool DespunteVisible = false;   // the trim kept on the header, not spread
    bool OfertasVisibles = false;   // the pack offers calculated, on the header
    std::vector<TLinea> Lineas{};
};

// Writes the document and calculates it as "Calcular" does.
inline void Escribe(printoutstest::CarpetaPrograma& p, const TDocumento& d)
{
    TDatos_DiarioCabecera c;
    p.CabeceraNueva(c, d.Diario, d.Numero, 0, d.Cliente, QDate(2026, 3, 5));
    c.FTipoIva = d.Iva;
    c.FPtjIva = d.PtjIva;
    c.FPtjRec = d.PtjRec;
    c.FPtjRet = d.PtjRet;
    c.FImpriSIva = d.ConIva;
    c.FPtjDtoQueC = d.Modo;
    for (const TDto& x : d.Dtos) {
        c.SetPtjDto(x.Clave, 1, x.D1);
        c.SetPtjDto(x.Clave, 2, x.D2);
    }
    if (d.DespunteVisible)
        c.FDptPerPro = false;
    if (d.OfertasVisibles) {
        c.FDptOfeTip = ddoqCalcularlas;
        c.FDptOfePro = false;
    }
    if (d.TotalFijo != 0) {
        c.FFijado = true;
        c.FTotImpCIva = d.TotalFijo;
    }
    p.GuardaCabecera(c);
    int n = 0;
    for (const TLinea& x : d.Lineas) {
        TDatos_DiarioLinea l;
        const QString codigo = QString::fromUtf8(x.Codigo);
        if (codigo.startsWith(u'='))
            p.LineaConcepto(l, c, ++n, codigo.mid(1), x.Cantidad);
        else
            p.LineaEstructura(l, c, ++n, codigo, x.Cantidad);
        if (x.Fijo != 0) {
            l.FFijado = true;
            l.FTotImp = x.Fijo;
            l.FTotImpCDto = x.Fijo;
        }
        l.FPtjDtoQueL = x.Modo;
        l.SetPtjDto(Documento::ptjUni, 1, x.Dto1);
        l.SetPtjDto(Documento::ptjUni, 2, x.Dto2);
        p.GuardaLinea(l);
    }
    p.Calcula(d.Diario, d.Numero);
}

// The document Numero of journal Desde passed on to the next journal as
// Nuevo: each line's quantity times Parte (a delivery note goes whole),
// or the document whole when Parte is 1.
inline void Pasa(TDatosDiario Desde, const QString& Numero, double Parte, const QString& Nuevo)
{
    TDatos_DiarioSeleccion s(Desde);
    s.CabeceraAdd(Numero, 0, Parte == 1);
    // The quantities as the conversion grid takes them: 2 decimals.
    if (Parte != 1)
        for (const TDatos_DiarioSeleccion_EtoLinea& l : std::vector(s.Lineas()))
            s.LineaSetCantidad(l.Numero, l.Version, l.Linea, std::round(l.Cantidad * Parte * 100) / 100);
    FacturarProceso_Ejecutar(Nuevo, true, s);
}

// A printout read back: the printout's name (and the supplier's code for
// the supplier order, with "Valorado" or "Sin valorar"), its file and text.
struct TImpreso {
    QString Nombre;
    QString Fichero;
    QString Ruta;   // the file, kept for the run
    QString Texto;
};

// Whether the document has a structure or materials line: something to
// order from a supplier.
inline bool TieneMateriales(TDatosDiario Diario, const QString& Numero)
{
    GeneralApollo::TApolloTable2* t = Global::Diario_TablaLineas(Diario);
    const QString clave = Global::Diario_ClaveCabecera(Numero, 0, Diario);
    for (bool hay = GeneralApollo::Apollo_Busca(t, QStringLiteral("NUM"), clave);
         hay && !GeneralApollo::Apollo_ClaveEofODistinta(t, clave); t->Next()) {
        const int tipo = t->FieldByName(QStringLiteral("TIPO"))->AsInteger();
        if (tipo == int(dtlNormal) || tipo == int(dtlMateriales))
            return true;
    }
    return false;
}

inline int& Impresos_Contador()
{
    static int n = 0;
    return n;
}

// The printout ImprimeTodos is running ("OfertaClienteNorm").
inline QString& Impreso_EnCurso()
{
    static QString n;
    return n;
}

// The figures the printouts cut to their row fields while one lives, each
// as "printout: dataset.FIELD (size) «whole text»". A figure cut prints
// another figure.
struct TCifrasCortadas {
    QStringList Lista;
    TCifrasCortadas()
    {
        DiarioPresupuestos_Impreso::PonTexto_AvisoCifraCortada([this](const db::TField& c, const QString& t) {
            Lista << Impreso_EnCurso() + QStringLiteral(": ") +
                         (c.DataSet() ? c.DataSet()->Name() + u'.' : QString()) + c.FieldName() +
                         QStringLiteral(" (%1) «").arg(c.Size()) + t + u'»';
        });
    }
    ~TCifrasCortadas() { DiarioPresupuestos_Impreso::PonTexto_AvisoCifraCortada({}); }
    TCifrasCortadas(const TCifrasCortadas&) = delete;
    TCifrasCortadas& operator=(const TCifrasCortadas&) = delete;
};

// Every printout that serves the journal, on its document Numero, to PDF
// with its options at their defaults (the supplier order for every
// supplier, valued and not, when the document has materials): the files the
// run wrote, read back.
inline std::vector<TImpreso> ImprimeTodos(printoutstest::CarpetaPrograma& p, TDatosDiario Diario,
                                          const QString& Numero)
{
    namespace I = DiarioPresupuestos_Impreso;
    GlobalFastReport::TFR_Parametros fr;
    GlobalFastReport::FR_Parametros_Init(fr);
    fr.Destino = GlobalFastReport::FR_Destino_FicheroPDF;
    QDir listados(p.Listados());
    std::vector<TImpreso> r;
    auto imprime = [&](const I::TImpresoDialogo& d, const I::TParametrosImpresos& P, const QString& Nombre) {
        for (const QString& f : listados.entryList(QDir::Files))
            listados.remove(f);
        p.Selecciona(Diario, Numero);
        Impreso_EnCurso() = Nombre;
        d.Imprimir(P, fr, Diario);
        Impreso_EnCurso().clear();
        QDir guardados(p.Carpeta.Dir.filePath(QStringLiteral("Impresos")));
        guardados.mkpath(QStringLiteral("."));
        for (const QString& f : listados.entryList(QDir::Files, QDir::Name)) {
            QString nombre = Nombre;
            if (f.contains(QStringLiteral("PedidoAProveedor")))
                nombre += u' ' + f.section(u' ', -1).chopped(4);
            const QString ruta = guardados.filePath(QString::number(++Impresos_Contador()) + QStringLiteral(".pdf"));
            QFile::rename(listados.filePath(f), ruta);
            r.push_back({nombre, f, ruta, talvex_test::PdfText(ruta)});
        }
    };
    for (const I::TImpresoDialogo& d : I::ImpresosDialogo()) {
        if (!d.Imprimir || !I::Sirve(d.Nombre, Diario))
            continue;
        I::TParametrosImpresos P = I::Parametros_Init(Diario);
        d.Si(P) = true;
        const QString nombre = QLatin1String(d.Nombre);
        if (nombre == QLatin1String("PedidoProveedor")) {
            if (!TieneMateriales(Diario, Numero))
                continue;
            P.PedidoProveedor.SoloProveedor.clear();
            for (bool valorado : {true, false}) {
                P.PedidoProveedor.Valorado = valorado;
                imprime(d, P, nombre + (valorado ? QStringLiteral(" Valorado") : QStringLiteral(" Sin valorar")));
            }
        } else {
            imprime(d, P, nombre);
        }
    }
    return r;
}

// A printout of a document read back and checked as its kind asks: the amount
// row against the editor's figures R (its own sums alone without them), the
// columns against their totals, the printed products. Documento: the
// document's name as the regrouped costs print it ("Presupuesto").
inline void CompruebaImpreso(THallazgos& H, const TImpreso& i, const QString& Documento, const TReferencia* R)
{
    const QString& n = i.Nombre;
    const TPie pie = LeePie(i.Texto);
    if (n.startsWith(QLatin1String("OfertaCliente"))) {
        CompruebaPie(H, pie, R ? vCliente : vPropia, R ? *R : TReferencia{});
        CompruebaOferta(H, n, i.Texto, pie);
    } else if (n == QLatin1String("UsoInterno")) {
        CompruebaPie(H, pie, R ? vInterna : vPropia, R ? *R : TReferencia{});
        CompruebaUsoInterno(H, Renglones(talvex_test::PdfWords(i.Ruta)), pie, UnidadesUsoInterno(i.Texto));
    } else if (n == QLatin1String("CostesElemento") || n == QLatin1String("Despiece")) {
        CompruebaPie(H, pie, R ? vInterna : vPropia, R ? *R : TReferencia{});
        CompruebaTotales(H, i.Texto, pie);
        if (n == QLatin1String("CostesElemento"))
            CompruebaGrupos(
                H, i.Texto,
                [](const QString& l) {
                    static const QStringList g = {"PERFILES", "ACCESORIOS", "VIDRIOS/PANELES", "CAJONES",
                                                  "MATERIALES LIBRES", "ACCESORIOS EN OFERTAS POR PACK"};
                    return g.contains(l.trimmed());
                },
                QStringLiteral("Total coste ="), QStringLiteral("el grupo"));
    } else if (n == QLatin1String("CostesReagrupa")) {
        CompruebaPie(H, pie, R ? vInterna : vPropia, R ? *R : TReferencia{});
        CompruebaTotales(H, i.Texto, pie);
        const QString& documento = Documento;
        std::vector<Milesimas> t = CompruebaGrupos(
            H, i.Texto,
            [&](const QString& l) {
                const QString x = l.trimmed();
                return (l.startsWith(QLatin1String("Linea ")) && !x.contains(QStringLiteral("Artículo"))) ||
                       x == documento || x == QLatin1String("Ofertas de accesorios en cajas");
            },
            QStringLiteral("Total:"), QStringLiteral("el grupo"));
        if (!t.empty()) {
            const Milesimas total = t.back();
            t.pop_back();
            if (!t.empty())
                Suma(H, QStringLiteral("los grupos frente al total del documento"), t, total, 2);
        }
    } else if (n.startsWith(QLatin1String("PedidoProveedor Valorado"))) {
        CompruebaPie(H, pie, vPropia, R ? *R : TReferencia{});
        CompruebaPedido(H, i.Texto, pie);
    } else if (n == QLatin1String("HojaTaller")) {
        CompruebaProductos(H, i.Texto);
    } else if (n == QLatin1String("HojaCortes")) {
        CompruebaCortes(H, i.Texto);
    }
}

} // namespace cuadretest
