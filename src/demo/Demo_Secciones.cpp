/*
 * Builds the demo catalogue's section drawings from a profile's width, height and junction points.
 * One list of line segments feeds both the DXF text and the raster picture, so the two agree, and
 * both are stored with their placement in the profile's record. A code without basic data or
 * without a record ends in an abort message, while one without points just gets no marks.
 */
#include "demo/Demo_Secciones.h"

#include "catalogue/perfiles/Datos_Perfil.h"
#include "demo/Demo_Codigos.h"
#include "foundation/tablas/GeneralApollo.h"
#include "foundation/general/General_Abort.h"
#include "foundation/general/General_Text.h"
#include "platform/db/Field.h"
#include "store/Data.h"
#include "store/Global_Carpetas.h"
#include "structure_display/Datos_Estructura_Control.h"

#include <QPainter>

#include <algorithm>

namespace talvex::Demo {

namespace {

namespace DP = talvex::Datos_Perfil;

struct TLinea {
    double x1, y1, x2, y2;
};

// Every line of a section, in drawing order.
std::vector<TLinea> lineasSeccion(double W, double H, const std::vector<double>& Marcas, int Extra)
{
    std::vector<TLinea> l;
    const auto rect = [&l](double x1, double y1, double x2, double y2) {
        l.push_back({x1, y1, x2, y1});
        l.push_back({x2, y1, x2, y2});
        l.push_back({x2, y2, x1, y2});
        l.push_back({x1, y2, x1, y1});
    };
    rect(0, 0, W, H);
    // Strictly more than 8 mm both ways, so the chamber stays over 2 mm wide and high: a 9 mm
    // width runs it from 3 to 6, an 8 mm one gets none.
    if (W > 8 && H > 8)
        rect(3, 3, W - 3, H - 3);
    // Both ends count, so a mark may fall on the outline's own sides. On a section under 4 mm high
    // it stops at the top.
    for (double x : Marcas)
        if (x >= 0 && x <= W)
            l.push_back({x, 0, x, std::min(4.0, H)});
    // Filler lines across the chamber, each a little higher.
    for (int i = 0; i < Extra; ++i) {
        // The half step centres each line in its band: with H = 60 and Extra = 2 they lie at 15.5
        // and 44.5. Extra = 0 never gets here, so nothing is divided by zero.
        const double y = 1 + (H - 2) * (i + 0.5) / Extra;
        l.push_back({1, y, W - 1, y});
    }
    return l;
}

QString numero(double v)
{
    // A decimal point whatever the locale, and at most 12 significant digits, so 0.1 + 0.2 is
    // written as 0.3.
    return QString::number(v, 'g', 12);
}

} // namespace

QByteArray SeccionDxf(double W, double H, const std::vector<double>& Marcas, int Extra)
{
    QString t = QStringLiteral("0\nSECTION\n2\nENTITIES\n");
    for (const TLinea& l : lineasSeccion(W, H, Marcas, Extra))
        t += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
                 .arg(numero(l.x1), numero(l.y1), numero(l.x2), numero(l.y2));
    t += QStringLiteral("0\nENDSEC\n0\nEOF\n");
    return t.toLatin1();
}

QImage SeccionImagen(double W, double H, const std::vector<double>& Marcas, int Escala)
{
    // The extra pixel holds the far edges: at 4 pixels a millimetre a 60 mm width ends on column
    // 240, so 241 are needed.
    QImage img(int(W * Escala) + 1, int(H * Escala) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    // y upwards, as in the drawing.
    for (const TLinea& l : lineasSeccion(W, H, Marcas, 0))
        p.drawLine(QPointF(l.x1 * Escala, (H - l.y1) * Escala), QPointF(l.x2 * Escala, (H - l.y2) * Escala));
    p.end();
    return img;
}

void LlenaSecciones(TData& d)
{
    const QString* perfiles[] = {&kMarcoPR, &kHojaPR, &kTravesanoPR, &kJunquilloPR,
                                 &kInversoraPR, &kTapajuntasPR, &kPrecercoPR};
    for (const QString* codigo : perfiles) {
        const TDatos_Perfil_Basicos_Item* b = nullptr;
        for (int i = 0; i < DP::DatosPerfilesBasicos->ItemsCount() && !b; ++i)
            if (DP::DatosPerfilesBasicos->Items(i)->Perfil == *codigo)
                b = DP::DatosPerfilesBasicos->Items(i);
        if (!b)
            General::AbortMsg(QStringLiteral("No se ha podido crear el catálogo de demostración: sección de ") + *codigo);
        std::vector<double> marcas;
        for (int i = 0; i < DP::DatosPerfilesPuntos->ItemsCount(); ++i)
            if (const auto* p = DP::DatosPerfilesPuntos->Items(i); p->Perfil == *codigo)
                marcas.push_back(p->X);
        // unique drops only neighbouring equals, hence the sort; points that share an X give one
        // mark.
        std::sort(marcas.begin(), marcas.end());
        marcas.erase(std::unique(marcas.begin(), marcas.end()), marcas.end());
        const double w = b->DibAncho, h = b->DibAlto;
        if (!GeneralApollo::Apollo_Busca(&d.Perfiles, QStringLiteral("COD"), General::Str_PadRight(*codigo, 13)))
            General::AbortMsg(QStringLiteral("No se ha podido crear el catálogo de demostración: perfil ") + *codigo);
        d.Perfiles.Edit();
        d.Perfiles.FieldByName(QStringLiteral("DIBDWG"))->SetAsBytes(SeccionDxf(w, h, marcas));
        Global::TInfoDibujo info;
        // The original extents are placed by their centre, as the drawing surface measures them.
        info.OriginalExtents = {w / 2, h / 2, w, h};
        info.Rotated = {drNormal, w, h};
        info.VirtualExtents = {0, 0, w, h};
        Global::InfoDibujo_Guarda(info, &d.Perfiles);
        d.Perfiles.FieldByName(QStringLiteral("DIBBMP"))
            ->SetAsBytes(Datos_Estructura_Control::BitmapToBmp1(SeccionImagen(w, h, marcas)));
        d.Perfiles.Post();
    }
    d.PerfilesAUX.Refresh();
}

} // namespace talvex::Demo
