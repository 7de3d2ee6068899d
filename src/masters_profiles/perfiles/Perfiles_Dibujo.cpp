/*
 * Works out how a profile's section can be drawn and puts it on a surface. LeeSeccion gathers
 * drawing, picture and placement from a record into a TSeccion, leaving a field empty or false
 * when its data cannot be used; the later steps read only that structure. Fuente chooses a source
 * from it, and Carga starts from that choice but turns to the picture when the surface takes no
 * drawing, so its result can differ from Fuente's.
 */
#include "masters_profiles/perfiles/Perfiles_Dibujo.h"

#include "controls/drawing/ImageExt.h"
#include "foundation/general/General_Numbers.h"
#include "foundation/general/General_Paths.h"
#include "graphics/Opendwgd.h"
#include "graphics/Opendwgd_DxfModel.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QDir>
#include <QTemporaryFile>

namespace talvex::PerfilesDibujo {

using DwgDraw::TDwgRotated;
using DwgDraw::TExtents;

namespace {

// A null table, a missing field, a field that is no blob and an empty blob all give nullptr, so
// callers need a single test.
const db::TField* blobConDatos(const db::TDataSet* Tabla, const char* Campo)
{
    const db::TField* f = Tabla ? Tabla->FindField(QLatin1String(Campo)) : nullptr;
    return f && f->IsBlob() && f->BlobSize() > 0 ? f : nullptr;
}

} // namespace

DwgDraw::TDwgRotated Girado(const Global::TDwgRotated& Rotated)
{
    return {Rotated.Rotation, Rotated.w, Rotated.h};
}

TSeccion LeeSeccion(const db::TDataSet* Tabla, double Ancho, double Alto)
{
    TSeccion s;
    s.Ancho = Ancho;
    s.Alto = Alto;
    if (const db::TField* dwg = blobConDatos(Tabla, "DIBDWG")) {
        // Over the reader's limit: not read at all.
        if (dwg->BlobSize() <= Opendwgd::MaxFileBytes) {
            const QByteArray bytes = dwg->AsBytes();
            // With a DWG header Dibujo stays empty and Dwg is set, which tells this case from a
            // record without a drawing.
            s.Dwg = Opendwgd::IsDwgHeader(bytes);
            // Read here first, quietly: a drawing the reader refuses is no
            // drawing (the library would stop with its message).
            Opendwgd::TAdModel modelo;
            if (!s.Dwg && Opendwgd::ReadDxf(bytes, QString(), Opendwgd::TAdReadHooks(), modelo) == Opendwgd::adeNone &&
                !modelo.empty)
                s.Dibujo = bytes;
        }
    }
    // A placement with a turn the drawing layer does not know is no placement.
    s.Colocacion = Tabla && Global::InfoDibujo_Lee(s.Info, Tabla) && int(s.Info.Rotated.Rotation) >= 0 &&
                   int(s.Info.Rotated.Rotation) <= 7;
    if (const db::TField* bmp = blobConDatos(Tabla, "DIBBMP")) {
        // A damaged picture is no picture.
        try {
            TPicture p;
            Picture_LoadFromField(&p, bmp);
            s.Imagen = p.Graphic();
        } catch (const talvex::Exception&) {
            s.Imagen = QImage();
        }
    }
    return s;
}

TFuente Fuente(const TSeccion& s, bool SinColocacion)
{
    if (!s.Dibujo.isEmpty() && (s.Colocacion || SinColocacion))
        return pdf_Dxf;
    // The size test is the one ColocacionImagen makes; the two must change together, or Fuente
    // would promise a picture that Carga cannot place. A 60 × 40 section with a picture but no
    // placement gives pdf_Imagen.
    if (!s.Imagen.isNull() && (s.Colocacion || (s.Ancho > 0 && s.Alto > 0)))
        return pdf_Imagen;
    return pdf_Nada;
}

bool ColocacionImagen(const TSeccion& s, TExtents& Original, TDwgRotated& Rotated, TExtents& Virtual)
{
    if (s.Colocacion) {
        Original = s.Info.OriginalExtents;
        Rotated = Girado(s.Info.Rotated);
        Virtual = s.Info.VirtualExtents;
        return true;
    }
    // On false the three output arguments are left as they came.
    if (!(s.Ancho > 0 && s.Alto > 0))
        return false;
    Original = TExtents{0, 0, s.Ancho, s.Alto};
    DwgDraw::DwgCalcRotated(DwgDraw::drNormal, Original, Rotated, Virtual);
    return true;
}

TFuente Carga(DwgDraw::TDwgsSurface& Surface, const TSeccion& s, bool SinColocacion, bool Monochrome,
              DwgDraw::TColor MonoColor)
{
    if (Fuente(s, SinColocacion) == pdf_Dxf) {
        const QString carpeta = Global::CarpetaTemp();
        // The temporary file can only be created in a folder that exists.
        General::Folder_Force(carpeta);
        // Owner-only, a new name each time, removed when this scope ends.
        QTemporaryFile f(QDir(carpeta).filePath(QStringLiteral("TMP_XXXXXXXX.DXF")));
        // The surface opens the file by name, so the bytes must have left the buffer first; a
        // short write counts as a failure.
        if (f.open() && f.write(s.Dibujo) == s.Dibujo.size() && f.flush()) {
            // Success is judged by the surface's count: if it has not grown, the code goes on to
            // the picture.
            const int antes = Surface.DwgsCount();
            if (s.Colocacion)
                Surface.DwgsAddParams(f.fileName(), s.Info.OriginalExtents, Girado(s.Info.Rotated),
                                      s.Info.VirtualExtents, true, Monochrome, MonoColor);
            else
                Surface.DwgsAdd(f.fileName());
            if (Surface.DwgsCount() > antes)
                return pdf_Dxf;
        }
    }
    TExtents original, virtual_;
    TDwgRotated rotated;
    if (s.Imagen.isNull() || !ColocacionImagen(s, original, rotated, virtual_))
        return pdf_Nada;
    Surface.PicturesAdd(s.Imagen, rotated, virtual_, Monochrome, MonoColor);
    return pdf_Imagen;
}

General::TPointDouble OrigenOtro(DwgDraw::TDwgRotation T, const General::TPointDouble& Q, double W, double H,
                                 const General::TPointDouble& P)
{
    // DwgRotatePoint changes the point it is given, hence the copy. If Q turns into (10, 20) and P
    // is (100, 50), the origin is (90, 30).
    General::TPointDouble q = Q;
    DwgDraw::DwgRotatePoint(T, q, W, H);
    return {P.x - q.x, P.y - q.y};
}

void RedondeaExtension(double& W, double& H)
{
    // Both limits are excluded, and one value out of range leaves both as they are: 12.34 × 20
    // becomes 12.3 × 20, but 12.34 × 0 is not touched.
    if (W > 0 && W < 9999.9 && H > 0 && H < 9999.9) {
        W = General::Float_Round(W, 1);
        H = General::Float_Round(H, 1);
    }
}

} // namespace talvex::PerfilesDibujo
