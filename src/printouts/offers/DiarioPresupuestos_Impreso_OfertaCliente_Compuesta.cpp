/*
 * Builds the rows and the line band for the offer layouts that print a line as one composed text.
 * FilaLinea and FilaSintetica fill TmpLineas, whose fields DefinicionLineas declares, and Disenya
 * lays out the bands that read those fields back by name. While printing, the line band hides an
 * empty discount text and sizes its box to the stretched memos. A field renamed in the definition
 * must be renamed in the row methods and in the band as well.
 */
#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Compuesta.h"

#include "printouts/offers/DiarioPresupuestos_Impreso_OfertaCliente_Pagina.h"

#include "documents/Datos_DiarioCostesEImportesLinea.h"
#include "platform/db/Field.h"
#include "report/Report.h"
#include "structure/Estructura.h"

#include <memory>

namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente {

using namespace Datos;
using namespace DiarioPresupuestos_Impreso_OfertaCliente_Textos;
using DiarioPresupuestos_Impreso::PonTexto;
namespace Pagina = DiarioPresupuestos_Impreso_OfertaCliente_Pagina;

namespace {

using namespace report;

constexpr double kL = Pagina::kTextosLeft;
constexpr double kR = Pagina::kTextosRight;

// The line band: the composed text and, under it when there is one, the
// discount text; the box, the picture's frame and the band follow them.
class TBandaLineasCompuesta {
public:
    // Both handlers capture this, so the object must stay at one address for as long as the band
    // prints. Disenya therefore creates it on the heap and keeps it in FBandaLineas.
    TBandaLineasCompuesta(TDataBand& b, db::TDataSet& lineas) : Caja(Pagina::DisenyaCajaLinea(b)), Lineas(lineas)
    {
        TReport& r = b.Report();
        auto color = [&](const char* rol) {
            return DiarioPresupuestos_Impreso::ColorDe(r, QStringLiteral("Color_") + QLatin1String(rol));
        };
        Contenido = &b.Memo(QStringLiteral("Contenido"), kL, 4, kR - kL, 18, QStringLiteral("[CONTENIDOT]"))
                         .SetMarkup(true)
                         .SetStretch(true)
                         .SetFont(QStringLiteral("Arial"), 9)
                         .SetTextColor(color("Texto"));
        Descuento = &b.Memo(QStringLiteral("ContenidoDto"), kL, 4, kR - kL, 16, QStringLiteral("[CONTENIDOD]"))
                         .SetMarkup(true)
                         .SetStretch(true)
                         .SetFont(QStringLiteral("Arial"), 8)
                         .SetTextColor(color("Texto"));
        // Visibility has to be settled before the heights are worked out, because coloca reads it
        // to decide whether the discount takes up room.
        b.SetOnBeforePrint([this](TEngine&) {
            Descuento->SetVisible(!Lineas.FieldByName(QStringLiteral("CONTENIDOD"))->AsString().isEmpty());
        });
        // The memos stretch with their text, so their real heights are known only once the band
        // has been calculated.
        b.SetOnAfterCalcHeight([this](TEngine&) { coloca(); });
    }

private:
    // Stacks the discount under the composed text and fits the box to the result. A text with its
    // bottom at 64 and a discount 16 high give y = 80, a box of 84 and a band of 88; without the
    // discount the box is 68 and the band 72.
    void coloca()
    {
        double y = Contenido->Bottom();
        if (Descuento->Visible()) {
            Descuento->SetTop(y);
            y += Descuento->Height();
        }
        Caja.PonAlto(y + 4);
    }

    Pagina::TCajaLinea Caja;
    db::TDataSet& Lineas;
    TMemo* Contenido = nullptr;
    TMemo* Descuento = nullptr;
};

} // namespace

TOfertaClienteCompuesta_Form::TOfertaClienteCompuesta_Form(const QString& NombreInforme, int Conjunto,
                                                           TFormato Formato)
    : TOfertaCliente_Form(NombreInforme, Conjunto), FFormato(Formato), FEtiquetas(Etiquetas(Formato))
{
    FOpciones.MostrarSerie = false;
}

TOfertaClienteCompuesta_Form::~TOfertaClienteCompuesta_Form() = default;

// CONTENIDOT and CONTENIDOD are memos because composed text has no fixed length. VIENEDENUM is
// what the group band breaks on, and IMAGEN is what the picture in the box shows.
QStringList TOfertaClienteCompuesta_Form::DefinicionLineas() const
{
    return {
        QStringLiteral("LINEA     ; Integer    "), QStringLiteral("VIENEDENUM; String ; 13"),
        QStringLiteral("VIENEDESTR; String ; 80"), QStringLiteral("TIPO      ; Integer    "),
        QStringLiteral("CONTENIDOT; Memo       "), QStringLiteral("CONTENIDOD; Memo       "),
        QStringLiteral("ESTRUCTURA; Blob       "), QStringLiteral("IMAGEN    ; Blob       "),
    };
}

void TOfertaClienteCompuesta_Form::FilaLinea(const TLinea& L, const TDatos_DiarioCostesEImportesLinea& D,
                                             db::TField* Estructura)
{
    using K = TDatos_DiarioCostesEImportesLinea;
    PonClaveFila(L.Linea, L.VieneDeNum, L.VieneDeStr, L.Tipo);
    int ancho = 0, alto = 0;
    TamanyoImagen(ancho, alto);
    TEstructura est;
    QString componentes;
    // PonEstructura must stay first in the condition: it has to run for both formats, and the
    // components are read from the est it fills. When it returns false, or in the summary format,
    // componentes stays empty.
    if (PonEstructura(L, Estructura, ancho, alto, &est) && FFormato == tfExtendido)
        componentes = TextoComponentes(Componentes(est), FEtiquetas, Paleta());
    const TImportes importes{D.FImporteU[K::kTotal], D.FImporte[K::kTotal], D.FImporteC[K::kTotal]};
    PonTexto(TmpLineas, QStringLiteral("CONTENIDOT"),
             Contenido(FFormato, FEtiquetas, Paleta(), L, importes, componentes, HayDescuentoLineas));
    PonTexto(TmpLineas, QStringLiteral("CONTENIDOD"),
             ContenidoDescuento(FEtiquetas, Paleta(), D.FDescuento[K::kTotal], D.FCadenaDescuentoMixta,
                                HayDescuentoLineas));
}

// Writes no discount text and no picture, so the band hides the discount memo for such a row and
// the box closes right under the composed text.
void TOfertaClienteCompuesta_Form::FilaSintetica(const TFilaSintetica& F)
{
    PonClaveFila(F.Linea, F.VieneDeNum, QString(), F.Tipo);
    PonTexto(TmpLineas, QStringLiteral("CONTENIDOT"),
             ContenidoSintetica(FFormato, FEtiquetas, Paleta(), F, HayDescuentoLineas));
}

void TOfertaClienteCompuesta_Form::Disenya()
{
    const Pagina::TPagina pagina{Conjunto()};
    // DisenyaCabecera returns the last band of the header chain, so the 8 unit gap hung from it
    // comes below whichever header is shown.
    report::TBand& notas = Pagina::DisenyaCabecera(Report, TmpCabeceras, pagina);
    notas.Child(QStringLiteral("BandaCabeceraSep")).SetHeight(8);
    report::TDataBand& lineas = Report.Master(TmpLineas, QStringLiteral("BandaLineas"));
    FBandaLineas = std::make_shared<TBandaLineasCompuesta>(lineas, TmpLineas);
    // The group hangs from the line band, which must therefore exist by now.
    Pagina::DisenyaGrupo(lineas, pagina);
    Pagina::DisenyaPie(Report, TmpCabeceras, pagina);
}

} // namespace talvex::DiarioPresupuestos_Impreso_OfertaCliente
