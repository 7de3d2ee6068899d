#pragma once
// Pictures in image controls and blob fields.
#include <QList>
#include <QPixmap>

class QImage;

namespace db {
class TField;
}

namespace talvex {
class TMyImage;
}

namespace General {

// Empties the picture of Image.
void Image_Clear(talvex::TMyImage* Image);
// Shows the picture held in a binary blob field of an open dataset; anything
// else empties the picture.  A damaged picture raises the message abort.
void Image_LoadField(talvex::TMyImage* Image, const db::TField* Field);
// Shows image Index of List (an image list) as a bitmap, or nothing.
void Image_LoadImageList(talvex::TMyImage* Image, const QList<QPixmap>* List, int Index);
// Stores Bitmap in a binary blob field of an open dataset as a BMP file image.
void Bitmap_SaveField(const QImage* Bitmap, db::TField* Field);

} // namespace General
