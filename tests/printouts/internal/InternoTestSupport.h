#pragma once
// Documents written in code for the internal printouts (their header's
// costs and amounts stored as given, lines with the cut lists and extra
// materials a test puts in them), a small internal printout whose rows are
// plain texts (to see the shared page and closing block alone), and the
// datasets read back.
#include "OfertaTestSupport.h"

#include "documents/Documento_Materiales.h"
#include "documents/Documento_Ofertas.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno.h"
#include "printouts/internal/DiarioPresupuestos_Impreso_Interno_Pagina.h"
#include "report/Report.h"

#include <functional>
#include <map>

namespace printoutstest {

using namespace talvex::Documento;

// A header of an internal printout's test: what is not given stays as a new
// document of the configuration starts (VAT 21 %).
struct CabeceraInterna {
    TDatosDiario Diario = dd_Presupuestos;
    QString Numero = QStringLiteral("2026/00060");
    int Version = 0;
    QString Cliente = Demo::kClienteParticular;
    QDate Fecha{2026, 3, 2};
    QDate FechaPrev;
    TDatosDocumentoPrioridad Prioridad = dpdUnknow;
    bool Abono = false;
    QString Operario;   // labour in the header by this operator; none: labour in the lines
    QString Observac, Notas;
    std::map<TCategoria, double> Costes;     // by category; the total is their sum
    std::map<TCategoria, double> Importes;   // by category; the total is their sum
    double Descuento = 0;                    // a visible discount off the lines' amount
    TDatosPtjDescuento_QueCab ModoDto = dpdqcUnicoVisible;
    double PtjDto = 0;                       // its percentage: single, or on the visible concepts
    double Retencion = 0;                    // withholding percentage
    TDatosDptOfertas_Que OfertasTipo = ddoqNoIncluir;
    std::vector<TDatos_Ofertas_Item> Ofertas;
};

inline void GuardaCabecera(CarpetaPrograma& p, const CabeceraInterna& d)
{
    TDatos_DiarioCabecera c;
    p.CabeceraNueva(c, d.Diario, d.Numero, d.Version, d.Cliente, d.Fecha);
    if (d.FechaPrev.isValid())
        c.FFechaPrev = General::Date_FromQDate(d.FechaPrev);
    c.FPrioridad = d.Prioridad;
    c.FAbono = d.Abono;
    c.FManoQue = d.Operario.isEmpty() ? dmodEnLineas : dmodEnCabecera;
    c.FManoCOpe = d.Operario;
    c.FObservac = d.Observac;
    c.FNotas = d.Notas;
    c.FPtjRet = d.Retencion;
    c.FDptOfeTip = d.OfertasTipo;
    double coste = 0, importe = 0;
    for (const auto& [cat, v] : d.Costes) {
        c.FTotCosCat[size_t(cat)] = v;
        coste += v;
    }
    for (const auto& [cat, v] : d.Importes) {
        c.FTotImpCat[size_t(cat)] = v;
        importe += v;
    }
    c.FTotCos = coste;
    c.FTotImp = importe;
    if (d.Descuento != 0) {
        c.FPtjDtoQueC = d.ModoDto;
        c.SetPtjDto(d.ModoDto == dpdqcVariosVisibles ? ptjCoV : ptjUni, 1, d.PtjDto);
        c.FTotDtoVCat[catCoV] = d.Descuento;
        c.FTotDtoV = d.Descuento;
    }
    c.FTotImpCDto = importe - d.Descuento;
    c.FTotImpCIva = c.FTotImpCDto * (1 + (c.FPtjIva - d.Retencion) / 100);
    for (const TDatos_Ofertas_Item& o : d.Ofertas)
        c.Ofertas().Items_Add(o);
    c.FOkCalc = true;
    p.GuardaCabecera(c);
}

// A line of such a document: its kind, quantity and reference, and what the
// test puts in its structure's cut lists and its extra materials.
struct LineaInterna {
    int Linea = 1;
    TDatosTipoLinea Tipo = dtlNormal;
    double Cantidad = 1;
    QString Referencia;
    bool NoCalcular = false;
    std::function<void(TEstructura&)> Despiece;
    std::function<void(TDatos_MaterialesExtra&)> Extras;
};

inline void GuardaLinea(CarpetaPrograma& p, const CabeceraInterna& d, const LineaInterna& li)
{
    TDatos_DiarioLinea l;
    l.FDiario = d.Diario;
    l.FNumero = d.Numero;
    l.FVersion = d.Diario == dd_Presupuestos ? d.Version : 0;
    l.FLinea = li.Linea;
    l.FTipo = li.Tipo;
    l.FCantidad = li.Cantidad;
    l.FReferencia = li.Referencia;
    l.FNoCalcular = li.NoCalcular;
    l.FDescripcio = QStringLiteral("Línea de prueba");
    if (li.Despiece)
        li.Despiece(l.Estructura());
    if (li.Extras)
        li.Extras(l.MateriAdds());
    l.FOkCalc = true;
    p.GuardaLinea(l);
}

// Writes the document and stands the journal's header table on it.
inline void GuardaDocumento(CarpetaPrograma& p, const CabeceraInterna& d, const std::vector<LineaInterna>& Lineas)
{
    GuardaCabecera(p, d);
    for (const LineaInterna& l : Lineas)
        GuardaLinea(p, d, l);
    p.Selecciona(d.Diario, d.Numero, d.Diario == dd_Presupuestos ? d.Version : 0);
}

// An offer: Packs packs of Unidades units of Componente, each pack Coste,
// each unit alone CosteUd.
inline TDatos_Ofertas_Item Oferta(const QString& Pack, const QString& Acabado, int Packs, double Coste,
                                  const QString& Componente, int Unidades, double CosteUd,
                                  const QString& Reagrupa = QString())
{
    TDatos_Ofertas_Item o;
    o.PackCodigo = Pack;
    o.PackAcabado = Acabado;
    o.PackUnidades = Packs;
    o.PackCosteUd = Coste;
    o.PackReagrupamiento = Reagrupa;
    o.ComponenteCodigo = Componente;
    o.ComponenteUnidades = Unidades;
    o.ComponenteCosteUd = CosteUd;
    return o;
}

// An internal printout with one text column of set 18: its rows are
// Filas texts ("Fila 1" …), so the page and the closing block show alone.
class InternoPrueba : public talvex::DiarioPresupuestos_Impreso_Interno::TInterno_Form {
public:
    InternoPrueba() : TInterno_Form(QStringLiteral("Prueba"), 18) {}
    int Filas = 0;
    bool Desglosar = true;

protected:
    QStringList DefinicionLineas() const override { return {QStringLiteral("TEXTO     ; String ; 20")}; }
    void GeneraLineas() override
    {
        for (int i = 1; i <= Filas; ++i) {
            TmpLineas.Append();
            TmpLineas.FieldByName(QStringLiteral("TEXTO"))->SetAsString(QStringLiteral("Fila %1").arg(i));
            TmpLineas.Post();
        }
    }
    bool DesglosarDescuentosPie() const override { return Desglosar; }
    void DisenyaLineas(report::TBand& Columnas) override
    {
        namespace Pagina = talvex::DiarioPresupuestos_Impreso_Interno_Pagina;
        static const Pagina::TColumna kColumnas[] = {{"Texto", 51, 0, 200}};
        Pagina::DisenyaColumnas(Columnas, 18, kColumnas);
        auto& filas = Report.Master(TmpLineas, QStringLiteral("BandaLineas")).SetHeight(20);
        Pagina::Celda(filas, kColumnas[0], QStringLiteral("[TEXTO]"), 0, 20);
    }
    QString Sufijo() const override { return QStringLiteral("Prueba"); }
};

// The internal printout's datasets for the journal's current document.
template <class Form>
void Genera(Form& f, TDatosDiario Diario, GlobalFastReport::TFR_Parametros FR = {})
{
    f.PonParametrosFR(FR);
    f.PonDiario(Diario);
    f.GeneraDatos();
}

} // namespace printoutstest
