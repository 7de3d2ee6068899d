#pragma once
// What the internal printouts of a document share (costs by element, costs
// by regrouping and the cut list; the cut sheet and the workshop sheet take
// its header): the 23-field header record TmpCabeceras with the document,
// its cost summary and its amounts, the material groups and their titles,
// the end-cut pictures, the article pictures and texts of the rows, and the
// form their builders follow.  The page (header box, notes, column titles,
// closing block) is DiarioPresupuestos_Impreso_Interno_Pagina.h.
#include "printouts/frame/DiarioPresupuestos_Impreso.h"
#include "printouts/frame/DiarioPresupuestos_Impreso_Parametros.h"

#include "foundation/enums/Enums_Profiles.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace talvex {
class TDatos_DiarioCostesEImportesCabecera;
}
namespace report {
class TBand;
}
namespace talvex::DiarioPresupuestos_Impreso_Interno_Pagina {
struct TPagina;
}

namespace talvex::DiarioPresupuestos_Impreso_Interno {

using DiarioPresupuestos_Impreso::TPaleta;

// The language sets of the captions: costs by element, costs by regrouping,
// cut list.
inline constexpr int kConjuntoCostesElemento = 16;
inline constexpr int kConjuntoCostesReagrupa = 17;
inline constexpr int kConjuntoDespiece = 18;

// --- The header record ------------------------------------------------------
// Its 23 definitions: the eleven CAB fields, PIETOTALES and the eleven other
// PIE fields.
QStringList DefinicionCabeceras();
// The eleven CAB fields from the record TablaCab stands on: the company,
// the customer's name in name case, the document's fields
// (DiarioPresupuestos_Impreso::PonCamposDocumento), the remarks and the
// notes.  Cabeceras is in append or edit state.
void LlenaCabecera(db::TDataSet& Cabeceras, db::TDataSet* TablaCab);
// The twelve PIE fields from the internal breakdown: the cost summary, the
// discounts, the amounts and the journal's internal message.
void LlenaPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab, const TPaleta& Paleta,
              Datos::TDatosDiario Diario);
// The same but PIETOTALES: the eleven fields of the discounts, the amounts
// and the message (the internal-use sheet has no cost summary).
void LlenaImportesPie(db::TDataSet& Cabeceras, const TDatos_DiarioCostesEImportesCabecera& Cab,
                      Datos::TDatosDiario Diario);
// The cost summary (PIETOTALES): eight labelled values in one line,
// material + trims and offers + labour + concepts = cost + profit (its
// percentage) [+ amount not calculated] = amount of the lines.  Amounts with
// three decimals, zero too; the piece not calculated only when not zero.
QString TextoTotales(const TPaleta& Paleta, const TDatos_DiarioCostesEImportesCabecera& Cab);
// The user shows for quotes, orders and delivery notes of a program with
// several users.
bool HayUsuario(Datos::TDatosDiario Diario);

// --- Groups of materials -------------------------------------------------------
// The group codes of the rows: "1" profiles .. "6" accessories in pack offers.
inline constexpr const char* kCasoPerfiles = "1";
inline constexpr const char* kCasoAccesorios = "2";
inline constexpr const char* kCasoVidriosPaneles = "3";
inline constexpr const char* kCasoCajones = "4";
inline constexpr const char* kCasoLibres = "5";
inline constexpr const char* kCasoOfertas = "6";
// The title of a group ("PERFILES" … "ACCESORIOS EN OFERTAS POR PACK");
// empty for any other code.
QString TextoGrupoDe(const QString& Caso);
// Titulos[n - 1] for the group code "n" ("1" .. "6", blanks around it
// ignored); empty for any other code.
QString TituloDeCaso(const QString& Caso, const std::array<const char*, 6>& Titulos);
// The report function TextoGrupoDe (Caso).
QVariant FuncionTextoGrupoDe(const QVariantList& Args);

// --- End cuts --------------------------------------------------------------------
// The picture of a piece's two end cuts (straight cuts count as 0º): 0 both
// square, 1 CorteI 45º, 2 CorteD 45º, 3 both 45º, 4 both 135º, 5 CorteI
// 135º, 6 CorteD 135º, 7 CorteI 45º and CorteD 135º, 8 CorteI 135º and
// CorteD 45º; -1 for any other pair.
int IndiceImagenCortes(Datos::TDatosPerfil_Corte CorteI, Datos::TDatosPerfil_Corte CorteD);
inline constexpr int kAnchoImagenCortes = 100;
inline constexpr int kAltoImagenCortes = 20;
// Picture Indice, 100 × 20: a grey bar outlined in black, CorteD's end at
// the left and CorteI's at the right; a 45º end slants with the lower edge
// longer, a 135º end with the upper edge longer.  Null outside 0..8.
QImage ImagenCortes(int Indice);
// The same as BMP bytes for a blob field (drawn once); empty outside 0..8.
QByteArray ImagenCortesBmp(int Indice);

// --- Rows --------------------------------------------------------------------------
// The code of a row's article: a pack row's "(*)" taken off an accessory's
// code, trimmed.
QString CodigoArticulo(const QString& TipoArt, const QString& Codigo);
// The article's name by its kind ("PER", "ACC", "VID", "PAN", "CAJ", "MAT",
// "BAR").
QString NombreArticulo(const QString& TipoArt, const QString& Codigo);
// A row wants its article's picture: profiles with Imagenes, accessories
// with Imagenes and not ImagenesSoloPer.
bool QuiereImagen(const QString& TipoArt, bool Imagenes, bool ImagenesSoloPer);
// Copies the article's picture (the profile's DIBBMP, the accessory's IMG)
// into Imagen; false, Imagen untouched, for other kinds, an article not in
// its master or one without a picture.
bool PonImagenArticulo(const QString& TipoArt, const QString& Codigo, db::TField* Imagen);
// The measures a row of a kind shows: the length for "PER", "VID", "PAN",
// "CAJ" and "MAT", the height for the last four; an "ACC" row shows its
// pack's content in their place.
bool MuestraLargo(const QString& TipoArt);
bool MuestraAlto(const QString& TipoArt);
bool MuestraPack(const QString& TipoArt);
// A quantity with two decimals, or a whole one followed by five blanks ("3"
// and five blanks, "2,50").
QString TextoCantidad(double Cantidad);
// The line as four digits and, with a reference, ": " and the reference.
QString LineaYReferencia(int Linea, const QString& Referencia);

// --- The form ----------------------------------------------------------------------
// A line of the document as the builders walk them.
struct TLineaDocumento {
    int Linea = 0;
    Datos::TDatosTipoLinea Tipo = Datos::dtlUnknow;
    double Cantidad = 0;
    QString Referencia;   // trimmed
    bool NoCalcular = false;
};
// The lines of key Clave (index NUM of the lines table TablaLin) in index
// order, TablaLin on each.
void RecorreLineas(db::TApolloTable* TablaLin, const QString& Clave,
                   const std::function<void(const TLineaDocumento&)>& Linea);

// The form of an internal printout: TmpCabeceras and TmpLineas, the
// builder's shared steps (the document, the header record, the variables,
// the page and the closing block, the run) around the printout's own rows,
// variables and line bands.
class TInterno_Form : public DiarioPresupuestos_Impreso::TImpreso_Form {
public:
    TInterno_Form(const QString& NombreInforme, int Conjunto);
    ~TInterno_Form() override;

    db::TClientDataSet TmpCabeceras{QStringLiteral("TmpCabeceras")};
    db::TClientDataSet TmpLineas{QStringLiteral("TmpLineas")};

    // The language set of the layout's captions.
    int Conjunto() const { return FConjunto; }
    // The flag of the last run.
    bool HayUsuario = false;

    // The datasets filled and the variables set, the report not run; an
    // error leaves both datasets closed.
    void GeneraDatos();
    // The whole builder: the datasets, the layout and the run; the datasets
    // are closed afterwards whatever happens.
    bool GeneraInforme();
    // The datasets, the layout and the pages prepared; nothing shown or
    // written.
    bool Prepara();

protected:
    virtual QStringList DefinicionLineas() const = 0;
    // The rows of TmpLineas (open and empty; FTablaCab on the document),
    // and their order.
    virtual void GeneraLineas() = 0;
    // The discount breakdown shows in the closing block.
    virtual bool DesglosarDescuentosPie() const = 0;
    // Variables beyond the shared ones (every variable was cleared).
    virtual void PonVariablesPropias() {}
    // The column titles into Columnas (the page header's last child) and the
    // line bands.
    virtual void DisenyaLineas(report::TBand& Columnas) = 0;
    // The printout's word in the file name ("Despiece" …).
    virtual QString Sufijo() const = 0;
    // The cost breakdown in the header record, the notes of page 1 and the
    // closing block; without them only the CAB fields are filled (the
    // workshop sheet) and LlenaCabeceraPropia and DisenyaPie are not called.
    virtual bool ConPie() const { return true; }
    // Closes the printout's own datasets beside the two shared ones.
    virtual void CierraDatos() {}

    // A printout whose header record or closing block differs: the record's
    // definitions (the 23 shared ones), its fields after the CAB ones
    // (LlenaPie), the page header's geometry and the closing block (the
    // shared ones).
    virtual QStringList DefinicionCabecera() const;
    virtual void LlenaCabeceraPropia(const TDatos_DiarioCostesEImportesCabecera& Cab);
    virtual DiarioPresupuestos_Impreso_Interno_Pagina::TPagina PaginaCabecera() const;
    virtual void DisenyaPie();
    // The header's breakdown while GeneraDatos runs (for GeneraLineas);
    // null otherwise and without ConPie.
    const TDatos_DiarioCostesEImportesCabecera* Cabecera() const { return FCabecera; }

public:
    // The document's lines in index order, FTablaLin on each (for the
    // builders' own steps).
    void RecorreLineas(const std::function<void(const TLineaDocumento&)>& Linea);

private:
    void disenyaUnaVez();

    int FConjunto;
    bool FDisenyado = false;
    const TDatos_DiarioCostesEImportesCabecera* FCabecera = nullptr;
};

// The print routine of an internal printout: true at once when the printout
// is not wanted or does not serve the journal (Nombre: "Despiece" …); else
// Form, built for the run with P, prints (the frame's Imprimir: checks,
// rights, the error shown once).
template <class Form, class Parametros>
bool ImprimirInterno(const char* Nombre, const Parametros& P, const GlobalFastReport::TFR_Parametros& FR,
                     Datos::TDatosDiario Diario)
{
    const bool sirve = DiarioPresupuestos_Impreso::Sirve(Nombre, Diario);
    return DiarioPresupuestos_Impreso::Imprimir(P.Si && sirve, true, [&] {
        auto form = std::make_unique<Form>();
        form->FParametros = P;
        form->PonParametrosFR(FR);
        form->PonDiario(Diario);
        return form->GeneraInforme();
    });
}

} // namespace talvex::DiarioPresupuestos_Impreso_Interno
