/*
 * Fills a TMyImage from a database field or a pixmap list and stores a bitmap in a blob field. A
 * source with nothing to show clears the picture, and update then has the widget repaint.
 */
#include "controls/drawing/General_Pictures.h"

#include "controls/drawing/ImageExt.h"
#include "foundation/tablas/GeneralTable.h"
#include "platform/db/Field.h"

#include <QBuffer>
#include <QImage>

namespace General {

void Image_Clear(talvex::TMyImage* Image)
{
    if (!Image)
        return;
    Image->Picture().Clear();
    Image->update();
}

void Image_LoadField(talvex::TMyImage* Image, const db::TField* Field)
{
    if (!Image)
        return;
    if (Field && GeneralTable::TablaCampo_EsBlobConDatos(Field))
        talvex::Picture_LoadFromField(&Image->Picture(), Field);
    else
        Image->Picture().Clear();
    Image->update();
}

void Image_LoadImageList(talvex::TMyImage* Image, const QList<QPixmap>* List, int Index)
{
    if (!Image)
        return;
    // at needs an index in range, hence the test first. RGB888 has no alpha channel, so the
    // pixmap's transparency is lost.
    if (List && Index >= 0 && Index < List->size())
        Image->Picture().SetGraphic(List->at(Index).toImage().convertToFormat(QImage::Format_RGB888),
                                    talvex::TPicture::gkBitmap);
    else
        Image->Picture().Clear();
    Image->update();
}

void Bitmap_SaveField(const QImage* Bitmap, db::TField* Field)
{
    // Turned away before anything is encoded, so a field that is no blob keeps its value.
    if (!Bitmap || !Field || !GeneralTable::TablaCampo_EsBlob(Field))
        return;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    Bitmap->save(&buf, "BMP");
    Field->SetAsBytes(bytes);
}

} // namespace General
