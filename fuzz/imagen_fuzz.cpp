// The pictures of the masters (accessories, free materials, glass, slat and
// inner-shutter sets, structures, journal lines): the bytes of a picture field
// as the forms show them (recognised by their first bytes, then decoded: a
// picture or the message abort of a damaged one), as the printouts decode and
// draw them (an image within the size limits, a vector picture played into
// its box, or nothing), and the same bytes as a
// file the user chooses to store (kept only when it reads back, refused with
// a reason otherwise).  DXF drawings are converted by the drawing library,
// whose reader has its own target (dxf).  Reading the file takes a buffer of
// the 8 MB limit at every call (Qt's QIODevice::read), which the address
// sanitizer poisons and frees each time: the file is read for the inputs whose
// length is a multiple of eight only, the field for every input.
#include "gui_common.h"

#include "controls/drawing/ImageExt.h"
#include "masters_common/Maestro_Imagen.h"
#include "platform/base/Exceptions.h"
#include "report/ReportPictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cstdlib>

namespace {

using namespace talvex;

// False for the message abort of a damaged picture.
bool muestra(const QByteArray& bytes, TPicture& p)
{
    try {
        Picture_LoadFromBytes(&p, bytes);
    } catch (const EMessageAbort&) {
        return false;
    }
    if (p.Empty())
        return true;
    if (p.Width() <= 0 || p.Height() <= 0 || p.Kind() == TPicture::gkNone)
        std::abort();
    if (p.Kind() == TPicture::gkBitmap && p.Graphic().format() != QImage::Format_RGB32)
        std::abort();
    return true;
}

// As a printout's picture box of 64 x 48 draws it.
void imprime(const QByteArray& bytes)
{
    const report::TDecodedPicture d = report::DecodePicture(bytes);
    if (d.Image && (d.Image->isNull() || d.Image->width() > report::kMaxPictureSide ||
                    d.Image->height() > report::kMaxPictureSide))
        std::abort();
    if (!d.Vector)
        return;
    const QRectF box = d.Vector->boundingRect();
    if (box.isEmpty())
        std::abort(); // refused by the decoder
    QImage pagina(64, 48, QImage::Format_ARGB32_Premultiplied);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    p.scale(64 / box.width(), 48 / box.height());
    p.translate(-box.topLeft());
    p.drawPicture(0, 0, *d.Vector);
}

} // namespace

TALVEX_FUZZ_TARGET(imagen)
{
    talvex_fuzz::ensureGuiApp();
    const QByteArray bytes = talvex_fuzz::bytes(data, size);
    const TMaestro_ClaseImagen clase = Maestro_ClaseImagen(bytes);
    TPicture vista;
    muestra(bytes, vista);
    imprime(bytes);
    if (clase == mci_Dxf || size % 8 != 0)
        return 0;
    const QString fichero = talvex_fuzz::scratchDir() + QStringLiteral("/imagen");
    {
        QFile f(fichero);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    const TMaestro_ImagenLeida leida =
        Maestro_LeeImagen(fichero, 64, 48, talvex_fuzz::scratchDir() + QStringLiteral("/Temp"));
    if (leida.Clase != clase)
        std::abort();
    if (!leida.Ok()) {
        if (leida.Mensaje.isEmpty())
            std::abort(); // a refusal says why
        return 0;
    }
    if (leida.Bytes != bytes)
        std::abort(); // stored as it is
    if (clase == mci_Png || clase == mci_Jpeg || clase == mci_Bmp) {
        TPicture guardada;
        if (!muestra(leida.Bytes, guardada) || guardada.Empty())
            std::abort(); // what is stored reads back
    } else if (clase != mci_Wmf && clase != mci_Emf) {
        std::abort();
    }
    return 0;
}
