#pragma once
// Documents written in code for the internal printouts (their header's
// costs and amounts stored as given, lines with the cut lists and extra
// materials a test puts in them), a small internal printout whose rows are
// plain texts (to see the shared page and closing block alone), and the
// datasets read back.
#include "OfertaTestSupport.h"

#include "catalogue/costes/Datos_CondicionesProveedores.h"
#include "catalogue/costes/Datos_Estructura_CalcCosteArticulo.h"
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
    std::function<void(TDatos_DiarioCabecera&)> Ajuste;   // anything else, just before it is saved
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
    if (d.Ajuste)
        d.Ajuste(c);
    p.GuardaCabecera(c);
}

// A row of a structure's stored cut list, its costing as given.
inline TEstructuraDesPerfil Perfil(const QString& Codigo, TDatosPerfil_Corte CorteI, TDatosPerfil_Corte CorteD,
                                   int Medida, int Cantidad, double Coste = 0, double Dto1 = 0, double Dto2 = 0,
                                   const QString& Reagrupa = QString())
{
    TEstructuraDesPerfil p;
    p.Codigo = Codigo;
    p.CorteI = CorteI;
    p.CorteD = CorteD;
    p.TipoAcabado = dptaNormal;
    p.Medida = Medida;
    p.Cantidad = Cantidad;
    p.Presup_Acabado = Demo::kAcabadoBlanco;
    p.Presup_Reagrupa = Reagrupa;
    p.Presup_ProvCoste = Coste;
    p.Presup_ProvDto1 = Dto1;
    p.Presup_ProvDto2 = Dto2;
    return p;
}

inline TEstructuraDesAccesorio Accesorio(const QString& Codigo, double Unidades, double Coste = 0, double Dto1 = 0,
                                         const QString& Reagrupa = QString())
{
    TEstructuraDesAccesorio a;
    a.Codigo = Codigo;
    a.Unidades = Unidades;
    a.Presup_Acabado = Demo::kAcabadoBlanco;
    a.Presup_Reagrupa = Reagrupa;
    a.Presup_ProvCoste = Coste;
    a.Presup_ProvDto1 = Dto1;
    return a;
}

inline TEstructuraDesPanel Vidrio(const QString& Codigo, int Ancho, int Alto, int Cantidad, double Coste = 0,
                                  const QString& Barro = QString(), int Hor = 0, int Ver = 0,
                                  TDatosEstructura_DesPanelTipo Tipo = dedp_Vidrio)
{
    TEstructuraDesPanel p;
    p.DesPanelTipo = Tipo;
    p.PanelCodigo = Codigo;
    p.PanelAncho = Ancho;
    p.PanelAlto = Alto;
    p.Cantidad = Cantidad;
    p.BarroCodigo = Barro;
    p.BarroHor = Hor;
    p.BarroVer = Ver;
    p.Presup_Barro_Acabado = Barro.isEmpty() ? QString() : Demo::kAcabadoBlanco;
    p.Presup_ProvCoste = Coste;
    return p;
}

inline TEstructuraDesCajon Cajon(const QString& Codigo, int Ancho, int Alto, int Cantidad, double M2 = 0,
                                 double Coste = 0)
{
    TEstructuraDesCajon c;
    c.Codigo = Codigo;
    c.Ancho = Ancho;
    c.Alto = Alto;
    c.Cantidad = Cantidad;
    c.Presup_M2 = M2;
    c.Presup_ProvCoste = Coste;
    return c;
}

// An extra material (measures in metres), priced from the demo catalogue in
// white with the configuration's supplier conditions.
struct Extra {
    TDatosMaterialExtra_Tipo Tipo;
    QString Codigo;
    int Unidades = 1;
    double Medida1 = 0, Medida2 = 0;
};

// A line of such a document: its kind, quantity and reference, its
// structure's stored cut list (used as it is) and its extra materials.
struct LineaInterna {
    int Linea = 1;
    TDatosTipoLinea Tipo = dtlNormal;
    double Cantidad = 1;
    QString Referencia;
    bool NoCalcular = false;
    bool OkCalc = true;
    std::vector<TEstructuraDesPerfil> Perfiles;
    std::vector<TEstructuraDesAccesorio> Accesorios;
    std::vector<TEstructuraDesPanel> Paneles;
    std::vector<TEstructuraDesCajon> Cajones;
    std::vector<Extra> Extras;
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
    if (li.Tipo == dtlNormal) {
        TEstructura& e = l.Estructura();
        for (const auto& x : li.Perfiles)
            e.DesPerfiles().Add(x, false);
        for (const auto& x : li.Accesorios)
            e.DesAccesorios().Add(x, false);
        for (const auto& x : li.Paneles)
            e.DesPaneles().Add(x, false);
        for (const auto& x : li.Cajones)
            e.DesCajones().Add(x, false);
        e.CalculadosEscribe().CalcOk = true;
        e.CalculadosEscribe().CalcPresupOk = true;
    }
    if (!li.Extras.empty()) {
        TDatos_MaterialesExtra& m = l.MateriAdds();
        int n = 0;
        for (const Extra& x : li.Extras)
            m.Items_Add(++n, x.Tipo, false, x.Codigo, dptaNormal, x.Unidades, x.Medida1, x.Medida2);
        TEstructuraAcabadosDef acabados;
        for (QString* a : {&acabados.AcabadoPer, &acabados.AcabadoPerI, &acabados.AcabadoPerE, &acabados.AcabadoPerM,
                           &acabados.AcabadoAcc, &acabados.AcabadoPan, &acabados.AcabadoBar})
            *a = Demo::kAcabadoBlanco;
        TDatos_CondicionesProveedores condiciones;
        p.D.ConfigurAUX.First();
        condiciones.LoadFrom_BlobField(p.D.ConfigurAUX.FieldByName(QStringLiteral("PROVEEDCON")));
        Datos_Estructura_CalcCosteArticulo::TListasCoste listas;
        m.Calc(acabados, &condiciones, listas);
    }
    l.FOkCalc = li.OkCalc;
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
