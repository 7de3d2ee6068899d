// The nine layouts of the profile listing.  All: A4 portrait, the title
// "Listado del fichero de perfiles" with date and page, the filter text on
// page 1, "Total registros:" with the count of profiles, each profile's row
// in the colour and style of its state, and every view showing a profile
// opening it when clicked.
#include "listings/catalogo/Listado_Catalogo.h"
#include "listings/catalogo/Listado_Fichero_Perfiles.h"
#include "listings/frame/Listado_Plantilla.h"
#include "platform/db/Field.h"
#include "report/ReportBands.h"
#include "report/ReportMarkup.h"
#include "report/ReportViews.h"

namespace talvex {


namespace {

using Listados::TColumna;
using report::haRight;
using report::TBand;
using report::TDataBand;
using report::TEngine;
using report::TMemo;
using report::TReport;

const QString kTitulo = QStringLiteral("Listado del fichero de perfiles");
// The field in brackets is what ties a click to the profile of the row it was printed from.
const QString kClicPerfil = QStringLiteral("PERFILPERF[CODIGO]");
const QString kHintPerfil = QStringLiteral("Pulse para ver la ficha del perfil");

// Gives the column the click code and hint that open the profile. The width is in the scale of the
// list it joins: 1.3 beside a 4 in the normal layout, 110 beside a 50 in the finishes.
TColumna columnaPerfil(const QString& caption, const QString& campo, double ancho)
{
    return {caption, campo, ancho, report::haLeft, QString(), kClicPerfil, kHintPerfil};
}

// A memo of a row, 8 points, one line unless it stretches.
TMemo& vistaPerfil(TBand& band, const QString& nombre, double x, double w, double alto, const QString& texto)
{
    // The memo starts at the top of the band; callers that need it lower move it afterwards with
    // SetTop through the returned reference.
    TMemo& m = band.Memo(nombre, x, 0, w, alto, texto);
    m.SetFontSize(8).SetVAlign(report::vaTop);
    return m;
}

// The profile as the master rows of the detail kinds print it: code, " - ", name.
TMemo& codigoYNombre(TBand& band, double x, double w)
{
    // One view prints both fields, and with wrapping off a long name does not grow into a second
    // line. Callers may still change the size: two layouts raise it from 8 to 9.
    TMemo& m = vistaPerfil(band, QStringLiteral("CODIGO"), x, w, 16, QStringLiteral("[CODIGO] - [NOMBRE]"));
    m.SetBold(true).SetWordWrap(false).SetClickCode(kClicPerfil).SetHint(kHintPerfil);
    return m;
}

// The memos of a band take the height of one of them (the stretched one).
void igualaAlturas(TBand& band, TMemo& guia)
{
    // The callback runs after the heights are worked out, when the guide has already stretched: if
    // it grew from 14 to 28, the other memos become 28 as well. It holds the band and the guide by
    // reference, so both must live as long as the report uses the callback. Pictures and lines
    // keep their height.
    band.SetOnAfterCalcHeight([&band, &guia](TEngine&) {
        for (const auto& v : band.Views())
            if (v.get() != &guia && v->Kind() == report::vkMemo)
                v->SetHeight(guia.Height());
    });
}

} // namespace

// Builds the layout of one kind in its own report, the first time it is needed. The field names
// used here must match those that the filling code writes, such as TEXTO_3A9 or CASO in
// anyadeDetalles.
void TListado_Fichero_Perfiles_Form::disenya(int Listado)
{
    using namespace Listado_Fichero_Perfiles;
    TReport* informe = Informe(Listado);
    // A kind without a report is left alone, and so is a finished layout: running the switch twice
    // on the same report would add its bands a second time. The null test comes first, so
    // FDisenyado is indexed only for kinds that have a report.
    if (!informe || FDisenyado[size_t(Listado)])
        return;
    FDisenyado[size_t(Listado)] = true;
    TReport& r = *informe;
    r.AddDataSet(TablaTmpMaster, QStringLiteral("TablaTmpMaster_FR"));
    r.AddDataSet(TablaTmpDetail, QStringLiteral("TablaTmpDetail_FR"));
    const double ancho = Listados::AnchoUtil(r);
    db::TClientDataSet& master = TablaTmpMaster;
    db::TClientDataSet& detalle = TablaTmpDetail;

    switch (Listado) {
    case lfpl_Normal:
    case lfpl_DatosTecnicos: {
        // The two kinds share the template and differ only in their columns. The supplier column
        // shows PROVEEDOR but its click code carries PROVEEDOR_, so both fields must be in the
        // master set.
        const std::vector<TColumna> cols =
            Listado == lfpl_Normal
                ? std::vector<TColumna>{columnaPerfil(QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3),
                                        {QStringLiteral("Serie"), QStringLiteral("SERIE"), 1},
                                        columnaPerfil(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 4),
                                        {QStringLiteral("Código nuevo"), QStringLiteral("CODIGONUE"), 1.3},
                                        {QStringLiteral("Est"), QStringLiteral("ESTADO_"), 0.5}}
                : std::vector<TColumna>{
                      columnaPerfil(QStringLiteral("Código"), QStringLiteral("CODIGO"), 1.3),
                      columnaPerfil(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), 3),
                      {QStringLiteral("Proveedor"), QStringLiteral("PROVEEDOR"), 2, report::haLeft, QString(),
                       QStringLiteral("PROVEEDOR_[PROVEEDOR_]"), QStringLiteral("Pulse para ver la ficha del proveedor")},
                      {QStringLiteral("Reagr."), QStringLiteral("REAGRUPAMI"), 0.6},
                      {QStringLiteral("Material"), QStringLiteral("MATERIAL"), 1.2},
                      {QStringLiteral("Tabla junq."), QStringLiteral("TABJUNQCOD"), 1.3, report::haLeft, QString(),
                       QStringLiteral("TABLAJUNQU[TABJUNQCOD]"),
                       QStringLiteral("Pulse para ver la ficha de la tabla de junquillos")}};
        // The template has to run first, because the next line looks up BandaLineas by name and
        // uses the result without a null test.
        Listados::Plantilla(r, master, {kTitulo, cols, false});
        Listados::ColoreaPorEstado(*r.FindBand(QStringLiteral("BandaLineas")), master, QStringLiteral("ESTADO"));
        break;
    }
    case lfpl_SoloCodigos:
        Listados::Informe_SoloCodigos(r, master, kTitulo, columnaPerfil(QStringLiteral("Perfil"), QStringLiteral("CODIGO"), 1),
                                      QStringLiteral("ESTADO"));
        break;
    case lfpl_DatosGraficos: {
        double w = 0;
        // w goes in as 0 and comes back with the width for the texts of a card, so the memos below
        // can be created only after this call.
        TDataBand& tarjetas =
            Listados::Informe_Tarjetas(r, master, kTitulo, 4, 168, 92, kClicPerfil, kHintPerfil, w);
        // The texts are stacked under the drawing: the name takes 100 to 130 and may wrap, the
        // series 130 to 144, the measures 145 to 159. Changing one height means moving the tops
        // below it.
        TMemo& nombre = vistaPerfil(tarjetas, QStringLiteral("CODIGO"), 4, w, 30, QStringLiteral("[CODIGO] - [NOMBRE]"));
        nombre.SetBold(true).SetClickCode(kClicPerfil).SetHint(kHintPerfil).SetTop(100);
        vistaPerfil(tarjetas, QStringLiteral("SERIE"), 4, w, 14, QStringLiteral("Serie: [SERIE]")).SetTop(130);
        vistaPerfil(tarjetas, QStringLiteral("MEDIDAS"), 4, w, 14, QStringLiteral("Medidas: [DIBANCHO] [DIBALTO]")).SetTop(145);
        Listados::ColoreaPorEstado(tarjetas, master, QStringLiteral("ESTADO"));
        break;
    }
    case lfpl_Utilizaciones: {
        // Set before anything else, because the column width read further down depends on the
        // number of columns of the page.
        r.Page().Columns = 2;
        Listados::Cabecera_SinColumnas(r, kTitulo, false);
        // The widths are shares and not final sizes; they add up to 355 and are scaled to the real
        // column further down.
        const std::vector<TColumna> cols = {{QStringLiteral("Utilización"), QStringLiteral("UTILIZAC_"), 86},
                                            {QStringLiteral("Subut."), QStringLiteral("SUBUTILIZA"), 46},
                                            {QStringLiteral("Giro"), QStringLiteral("GIRO"), 30},
                                            {QStringLiteral("Aca."), QStringLiteral("TIPOACABA"), 36},
                                            {QStringLiteral("Condiciones"), QStringLiteral("CONDICIONS"), 157}};
        Listados::Cabecera_DeColumna(r, cols, false);
        // Taking 6 off leaves a gap, so the frames of one column do not touch the next.
        const double w = r.Engine().ColumnWidth() - 6;
        TDataBand& perfil = r.Master(master, QStringLiteral("BandaMaster")).SetHeight(36);
        perfil.SetKeepTogether(true).SetPrintIfDetailEmpty(true);
        perfil.Picture(QStringLiteral("IMG"), 0, 2, 44, 32)
            .SetField(QStringLiteral("IMG"))
            .SetClickCode(kClicPerfil)
            .SetHint(kHintPerfil);
        // The text starts 4 to the right of the picture, which is 44 wide, and top 10 centres its
        // 16 in the band's 36.
        codigoYNombre(perfil, 48, w - 48).SetTop(10);
        Listados::Cuenta(r, perfil, QStringLiteral("TotRegistros"));
        Listados::ColoreaPorEstado(perfil, master, QStringLiteral("ESTADO"));
        TDataBand& usos = perfil.Detail(detalle, QStringLiteral("BandaDetalle")).SetHeight(14).SetStretch(true);
        double x = 0, total = 0;
        for (const TColumna& c : cols)
            total += c.Ancho;
        TMemo* condiciones = nullptr;
        for (const TColumna& c : cols) {
            // Each cell takes its share of w: with w at 710, twice the total of 355, the use
            // column gets 86 * 710 / 355 = 172. The cells therefore fill the row exactly, whatever
            // the page width.
            const double cw = w * c.Ancho / total;
            TMemo& m = vistaPerfil(usos, c.Campo, x, cw, 14, u'[' + c.Campo + u']');
            m.SetFrame(report::fsAll, Qt::gray);
            // The conditions are the one text that carries markup and the one that may take
            // several lines. The pointer set here is dereferenced after the loop, so the column
            // list must keep a CONDICIONS entry.
            if (c.Campo == QLatin1String("CONDICIONS")) {
                m.SetMarkup(true).SetStretch(true);
                condiciones = &m;
            }
            x += cw;
        }
        // Without this the framed cells beside a stretched conditions text would stay 14 high and
        // leave the grid ragged.
        igualaAlturas(usos, *condiciones);
        // A footer of the detail band, so the line closes the rows of each profile.
        usos.Footer(QStringLiteral("BandaDetallePie"))
            .SetHeight(6)
            .Line(QStringLiteral("RayaDetalle"), 0, 3, w, 0);
        Listados::Plantilla_Pie(r, false);
        break;
    }
    case lfpl_Acabados:
        // The shared cost layout receives both sets. The finish column has its own click code and
        // opens the finish instead of the profile; the cost is aligned right so the amounts line
        // up.
        Listados::Informe_Costes(
            r, master, detalle, kTitulo, 3,
            {columnaPerfil(QStringLiteral("Perfil"), QStringLiteral("CODIGO"), 110),
             {QStringLiteral("Acab."), QStringLiteral("ACABADO"), 50, report::haLeft, QString(),
              QStringLiteral("ACABADO___[ACABADO]"), QStringLiteral("Pulse para ver la ficha del acabado")},
             {QStringLiteral("Coste"), QStringLiteral("COSTE"), 73, haRight}},
            QStringLiteral("ESTADO"));
        break;
    // Both kinds fill TEXTO_0 to TEXTO_2 and a conditions field, so one layout serves them; the
    // captions, the name of that field and the column that can be clicked are what changes.
    case lfpl_PerfilesAsociados:
    case lfpl_AccesoriosAsociados: {
        const bool perfiles = Listado == lfpl_PerfilesAsociados;
        const QString condicionesCampo = perfiles ? QStringLiteral("TEXTO_3A9") : QStringLiteral("TEXTO_3A14");
        // Both lists add up to 718, so a share means the same size in either kind. The order
        // matters, because the click code below is given by position.
        const std::vector<TColumna> cols =
            perfiles ? std::vector<TColumna>{{QStringLiteral("Perfil"), QStringLiteral("TEXTO_0"), 130},
                                             {QStringLiteral("Utilizacion (Subutiliz.)"), QStringLiteral("TEXTO_1"), 170},
                                             {QStringLiteral("Cortes"), QStringLiteral("TEXTO_2"), 110},
                                             {QStringLiteral("Condiciones"), condicionesCampo, 308}}
                     : std::vector<TColumna>{{QStringLiteral("Tipo"), QStringLiteral("TEXTO_0"), 180},
                                             {QStringLiteral("Accesorio"), QStringLiteral("TEXTO_1"), 110},
                                             {QStringLiteral("Uds./factor"), QStringLiteral("TEXTO_2"), 80},
                                             {QStringLiteral("Condiciones"), condicionesCampo, 348}};
        TBand& columnas = Listados::Plantilla_Cabecera(r, kTitulo, false);
        Listados::Plantilla_Columnas(r, columnas, cols, false);
        TDataBand& perfil = r.Master(master, QStringLiteral("BandaMaster")).SetHeight(18).SetKeepTogether(true);
        codigoYNombre(perfil, 0, ancho).SetFontSize(9).SetTop(2);
        Listados::Cuenta(r, perfil, QStringLiteral("TotRegistros"));
        Listados::ColoreaPorEstado(perfil, master, QStringLiteral("ESTADO"));
        TDataBand& lineas = perfil.Detail(detalle, QStringLiteral("BandaDetalle")).SetHeight(14).SetStretch(true);
        // The profile code is part of the key, so the same use under the next profile opens a new
        // group. The bar keeps the parts apart: 1 and 23 would otherwise read the same as 12 and
        // 3. The key is read from the current detail record, so rows of one use have to come
        // together.
        auto& grupo = lineas.Group([&detalle] {
            return detalle.FieldByName(QStringLiteral("CODIGO"))->AsString() + u'|' +
                   detalle.FieldByName(QStringLiteral("UTILIZAC"))->AsString() + u'|' +
                   detalle.FieldByName(QStringLiteral("SUBUTILIZA"))->AsString();
        });
        grupo.SetHeight(15);
        vistaPerfil(grupo, QStringLiteral("Grupo"), 10, ancho - 10, 14,
              QStringLiteral("· [UtilizacionYSubutilizacionATexto(UTILIZAC, SUBUTILIZA)]"))
            .SetBold(true)
            .SetTop(1);
        grupo.Footer().SetHeight(4);
        constexpr double kSangria = 20;
        double total = 0;
        for (const TColumna& c : cols)
            total += c.Ancho;
        double x = 0;
        std::vector<TMemo*> memos;
        for (const TColumna& c : cols) {
            const double cw = ancho * c.Ancho / total;
            // x is exactly 0 only for the first column. Its indent is taken from its own width, so
            // the rest stay under their captions: with 718 available, the 130 wide profile column
            // is printed from 20 with width 110 and still ends at 130.
            TMemo& m = vistaPerfil(lineas, c.Campo, x == 0 ? kSangria : x, x == 0 ? cw - kSangria : cw, 14,
                             u'[' + c.Campo + u']');
            // Only the conditions may grow downwards; the other texts stay on one line.
            if (c.Campo == condicionesCampo)
                m.SetStretch(true);
            else
                m.SetWordWrap(false);
            memos.push_back(&m);
            x += cw;
        }
        // The code to open is in the first column for profiles but in the second for accessories,
        // whose first column is the type. Reordering the columns means changing these indexes.
        if (perfiles)
            memos[0]->SetClickCode(QStringLiteral("PERFILPERF[TEXTO_0]")).SetHint(kHintPerfil);
        else
            memos[1]
                ->SetClickCode(QStringLiteral("ACCESORIO_[TEXTO_1]"))
                .SetHint(QStringLiteral("Pulse para ver la ficha del accesorio"));
        // Coloured from the detail set, so each line shows the state of the associated profile or
        // accessory and not that of the profile above it.
        Listados::ColoreaPorEstado(lineas, detalle, QStringLiteral("ESTADO"));
        Listados::Plantilla_Pie(r, false);
        break;
    }
    case lfpl_Puntos: {
        Listados::Cabecera_SinColumnas(r, kTitulo, false);
        TDataBand& perfil = r.Master(master, QStringLiteral("BandaMaster")).SetHeight(18).SetKeepTogether(true);
        codigoYNombre(perfil, 0, ancho).SetFontSize(9).SetTop(2);
        Listados::Cuenta(r, perfil, QStringLiteral("TotRegistros"));
        Listados::ColoreaPorEstado(perfil, master, QStringLiteral("ESTADO"));
        TDataBand& puntos = perfil.Detail(detalle, QStringLiteral("BandaDetalle")).SetHeight(14).SetStretch(true);
        // Reads a field of the current detail record as text. The callbacks below copy this lambda
        // because they run after disenya has returned; a reference to the local would dangle,
        // while the data set it refers to belongs to the form.
        const auto campo = [&detalle](const char* nombre) {
            return detalle.FieldByName(QLatin1String(nombre))->AsString();
        };
        auto& uso = puntos.Group([campo] { return campo("CODIGO") + u'|' + campo("UTILIZAC") + u'|' + campo("SUBUTILIZA"); });
        uso.SetHeight(15);
        vistaPerfil(uso, QStringLiteral("Grupo1"), 10, ancho - 10, 14,
              QStringLiteral("· [UtilizacionYSubutilizacionATexto(UTILIZAC, SUBUTILIZA)]"))
            .SetBold(true)
            .SetTop(1);
        // This key repeats the outer one and adds the case, so a change of profile or use also
        // starts a new case, even when CASO has the same value on both sides.
        auto& caso = puntos.Group([campo] {
            return campo("CODIGO") + u'|' + campo("UTILIZAC") + u'|' + campo("SUBUTILIZA") + u'|' + campo("CASO");
        });
        caso.SetHeight(14);
        vistaPerfil(caso, QStringLiteral("Grupo2"), 24, ancho - 24, 14, QStringLiteral("·[PuntoCasoANombre(CASO)]"));
        constexpr double kSangria = 40;
        // The first two columns are fixed and the third takes what is left: with 718 available,
        // 718 - 40 - 190 - 130 = 358.
        const double w0 = 190, w2 = 130;
        // The other's use, then the restrictions in green.
        TMemo& otro = vistaPerfil(puntos, QStringLiteral("TEXTO_0"), kSangria, w0, 14, QString());
        // The text stays empty until printing, when two fields are joined into it. Expressions are
        // off so that brackets in the data are printed as they are and not evaluated.
        otro.SetMarkup(true).SetAllowExpressions(false).SetWordWrap(false);
        TMemo& coordenadas = vistaPerfil(puntos, QStringLiteral("TEXTO_2"), kSangria + w0, w2, 14, QStringLiteral("[TEXTO_2]"));
        coordenadas.SetWordWrap(false);
        TMemo& otros = vistaPerfil(puntos, QStringLiteral("TEXTO_3"), kSangria + w0 + w2, ancho - kSangria - w0 - w2, 14,
                             QStringLiteral("[TEXTO_3]"));
        otros.SetStretch(true);
        // Each field is escaped on its own before the colour is put round the second, so a
        // less-than sign or an ampersand in the data prints as text and cannot break the markup.
        // The second field brings its own leading space from anyadeDetalles.
        Listados::AlImprimir(puntos, [&otro, campo](TEngine&) {
            otro.SetText(report::EscapaHtml(campo("TEXTO_0")) + QStringLiteral("<font color=\"#008000\">") +
                         report::EscapaHtml(campo("TEXTO_1")) + QStringLiteral("</font>"));
        });
        // The last column is the one that stretches, so it sets the height for the other two.
        igualaAlturas(puntos, otros);
        puntos.Footer(QStringLiteral("BandaDetallePie"))
            .SetHeight(6)
            .Line(QStringLiteral("RayaDetalle"), 0, 3, ancho, 0);
        Listados::Plantilla_Pie(r, false);
        break;
    }
    default: break;
    }
}

} // namespace talvex
