#pragma once
// What the five layouts of the customer offer share: their options, the
// header record TmpCabeceras, the flags and the discount scan, the walk of
// the document's lines, the trim and offer rows, the order by source
// document and the report variables.  Each layout adds its line rows and its
// line band; the page, its header and foot are common
// (DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h).
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace talvex {
class TEstructura;
class TDatos_DiarioCostesEImportesCabecera;
class TDatos_DiarioCostesEImportesLinea;
} // namespace talvex

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente {

using DiarioPresupuestos_Impreso::TPaleta;

// The options of the five parameter records.
struct TOpciones {
    bool AjustarVentanilla = false;   // name and address laid out for a window envelope
    bool MostrarCifCliente = false;
    bool SepararPorVieneDe = false;   // lines grouped by their source document
    bool MostrarSerie = true;         // normal layout: the series row
};

// The texts of the trim and offer rows.
inline constexpr const char16_t* kTextoDespunte = u"despunte perfiles";
inline constexpr const char16_t* kTextoOfertas = u"ofertas accesorios";

// A document line as the builders read it.
struct TLinea {
    int Linea = 0;
    QString Descripcio;
    QString VieneDeNum;   // the source key: number (and version)
    QString VieneDeStr;   // the source caption
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;
    QString Referencia, Serie, Estructu;
    int Ancho = 0, Alto = 0;
    QString Acabado, Vidrio;   // names
    double Cantidad = 0;
};

// A trim or offer row.
struct TFilaSintetica {
    Datos::TDatosTipoLinea Tipo = Datos::dtlDespunte;
    int Linea = 0;
    QString Texto;
    QString VieneDeNum;
    double Importe = 0, ImporteC = 0;
};

// The number of the next synthetic row: one after the last, never past 9999.
int LineaSiguiente(int Ultima);
// The line number as four digits ("0007").
QString LineaStr(int Linea);
// Number texts of the rows.
QString TextoUnidades(double Cantidad);       // up to two decimals, empty for 0
QString TextoImporte3(double Valor);          // three decimals always
// "<b>", the discount with up to three decimals, "</b> (", the discount
// text (escaped), ")".
QString TextoDescuentoLinea(double Descuento, const QString& Cadena);

class TOfertaCliente_Form : public DiarioPresupuestos_Impreso::TImpreso_Form {
public:
    TOfertaCliente_Form(const QString& NombreInforme, int Conjunto);
    ~TOfertaCliente_Form() override;

    TOpciones FOpciones;
    db::TClientDataSet TmpCabeceras{QStringLiteral("TmpCabeceras")};
    db::TClientDataSet TmpLineas{QStringLiteral("TmpLineas")};

    // The flags of the last run.
    bool HayUsuario = false;
    bool HayVariosVieneDe = false;
    bool HayDescuentoLineas = false;
    bool HayReferenciasLineas = false;
    int TamanyoLogotipo = 0;

    // The language set of the layout's captions.
    int Conjunto() const { return FConjunto; }

    // The options the five records share.
    void PonParametros(const TDiarioPresupuestos_Impreso_OfertaCliente_ParametrosBase& P);

    // Builder steps 1 to 9: datasets filled and variables set, the report not
    // run.  The wait window, the breakdown objects and nothing else stay
    // behind; an error leaves TmpLineas closed.
    void GeneraDatos();
    // The whole builder: the datasets, the layout and the run.
    bool GeneraInforme();
    // The datasets, the layout and the pages prepared; nothing shown or
    // written (TmpLineas stays open).
    bool Prepara();

protected:
    // The header record's fields.
    virtual QStringList DefinicionCabeceras() const;
    // Fields of the header record beyond the shared ones (TmpCabeceras in
    // append state).
    virtual void CabeceraPropia(const TDatos_DiarioCostesEImportesCabecera&) {}
    // The layout's line rows.
    virtual QStringList DefinicionLineas() const = 0;
    virtual int LongitudObservaciones() const { return 80; }
    // The discount scan also looks for references (by columns).
    virtual bool BuscaReferencias() const { return false; }
    // One row for a document line (TmpLineas in append state: fill and leave).
    virtual void FilaLinea(const TLinea& L, const TDatos_DiarioCostesEImportesLinea& D, db::TField* Estructura) = 0;
    virtual void FilaSintetica(const TFilaSintetica& F) = 0;
    // Variables beyond the shared ones.
    virtual void PonVariablesPropias() {}
    // The layout: page, header and foot (shared) and the line band.
    virtual void Disenya() = 0;
    virtual QString Sufijo() const = 0;

    // What the layout's events work on; lives with the form.
    std::shared_ptr<void> FBandaLineas;

    // LINEA, VIENEDENUM, VIENEDESTR and TIPO of the row.
    void PonClaveFila(int Linea, const QString& VieneDeNum, const QString& VieneDeStr, Datos::TDatosTipoLinea Tipo);
    // ESTRUCTURA copied from the line and, for a structure line, IMAGEN drawn
    // at the layout's INI size.  Leida (when given) gets the structure read;
    // false when there is none.
    bool PonEstructura(const TLinea& L, db::TField* Estructura, int AnchoBmp, int AltoBmp,
                       TEstructura* Leida = nullptr);

    // The labelled value in the run's palette.
    QString Etiquetado(const QString& Etiqueta, const QString& Valor, const QString& Sufijo = QString()) const;

private:
    void llenaCabecera(const TDatos_DiarioCostesEImportesCabecera& Cab);
    void escaneaDescuentos(const TDatos_DiarioCostesEImportesCabecera& Cab);
    void recorreLineas(const TDatos_DiarioCostesEImportesCabecera& Cab);
    void filasSinteticas(const TDatos_DiarioCostesEImportesCabecera& Cab);
    void disenyaUnaVez();

    int FConjunto;
    bool FDisenyado = false;
    int FUltimaLinea = 0;
    QString FUltimoVieneDe;
};

// The print routine of a layout: Form built for the run, its options from P.
template <class Form, class Parametros>
bool ImprimirOferta(const char* Nombre, const Parametros& P, const GlobalFastReport::TFR_Parametros& FR,
                    Datos::TDatosDiario Diario)
{
    const bool sirve = DiarioPresupuestos_Impreso::Sirve(Nombre, Diario);
    return DiarioPresupuestos_Impreso::Imprimir(P.Si && sirve, false, [&] {
        auto form = std::make_unique<Form>();
        form->PonParametros(P);
        form->PonParametrosFR(FR);
        form->PonDiario(Diario);
        return form->GeneraInforme();
    });
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente
