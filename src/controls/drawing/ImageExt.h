#pragma once
// Pictures from streams and blob fields, and the picture controls: TMyImage
// (plain, optional one-pixel frame), TImageExt (shows "! ERROR !" instead of
// failing) and TDbImageExt (bound to a blob field, with the clipboard).
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QIODevice;

namespace db {
class TField;
class TDataSource;
class TFieldDataLink;
} // namespace db

namespace talvex {

// A picture: one graphic or none.  Graphics read from files become bitmaps
// unless they carry transparency (a PNG, GIF or icon with an alpha channel).
class TPicture {
public:
    enum TGraphicKind { gkNone, gkBitmap, gkPng, gkGif, gkIcon, gkJpeg };

    bool Empty() const { return FImage.isNull(); }
    const QImage& Graphic() const { return FImage; }
    TGraphicKind Kind() const { return FKind; }
    bool Transparent() const { return FKind != gkNone && FKind != gkBitmap; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

    void Clear();
    void Assign(const TPicture& other);
    void SetGraphic(const QImage& image, TGraphicKind kind);

    std::function<void()> OnChange;

private:
    void Changed();
    QImage FImage;
    TGraphicKind FKind = gkNone;
};

// Loads a picture recognised by its first two bytes.  Fewer than 3 bytes, or
// an unknown start, empty the picture.  A recognised picture that cannot be
// read raises the message abort.
void Picture_LoadFromStream(TPicture* Picture, QIODevice* Stream);
void Picture_LoadFromBytes(TPicture* Picture, const QByteArray& Bytes);
// Loads from a binary blob field holding data; anything else empties it.
void Picture_LoadFromField(TPicture* Picture, const db::TField* Field);

enum class TImageBorderStyle { bsNone, bsSingle };

// Where a picture of size Picture is drawn in an area of size Avail.
QRect Image_DestRect(QSize Picture, QSize Avail, bool Stretch, bool Proportional, bool Center,
                     QPoint Origin = QPoint(0, 0));

// What the picture controls share: a picture placed in the control by
// Stretch, Proportional and Center (105 x 105 pixels when made).
class TPictureControl : public QWidget {
    Q_OBJECT
public:
    bool Stretch() const { return FStretch; }
    void setStretch(bool v);
    bool Proportional() const { return FProportional; }
    void setProportional(bool v);
    bool Center() const { return FCenter; }
    void setCenter(bool v);
    // Where the picture is drawn.
    QRect DestRect() const;

protected:
    TPictureControl(QWidget* parent, bool center);
    // Pixels of frame on each side; the picture is placed inside them.
    virtual int FrameWidth() const { return 0; }

    TPicture FPicture;

private:
    bool FStretch = false, FProportional = false, FCenter;
};

class TMyImage : public TPictureControl {
    Q_OBJECT
public:
    explicit TMyImage(QWidget* parent = nullptr);

    TPicture& Picture() { return FPicture; }
    TImageBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TImageBorderStyle v);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool v);

protected:
    int FrameWidth() const override;
    void paintEvent(QPaintEvent* e) override;

private:
    TImageBorderStyle FBorderStyle = TImageBorderStyle::bsSingle;
    bool FTransparent = false;
};

class TImageExt : public TPictureControl {
    Q_OBJECT
public:
    explicit TImageExt(QWidget* parent = nullptr);

    const TPicture& Picture() const { return FPicture; }
    void setPicture(const TPicture& picture);
    bool PictureError() const { return FPictureError; }
    void Clear();
    void LoadFromField(const db::TField* Field);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool FPictureError = false;
};

class TDbImageExt : public TPictureControl {
    Q_OBJECT
public:
    explicit TDbImageExt(QWidget* parent = nullptr);
    ~TDbImageExt() override;

    db::TDataSource* DataSource() const;
    void setDataSource(db::TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& name);
    bool ReadOnly() const;
    void setReadOnly(bool v);
    db::TField* Field() const;

    TPicture& Picture() { return FPicture; }
    bool PictureError() const { return FPictureError; }
    bool PictureLoaded() const { return FPictureLoaded; }
    bool AutoDisplay() const { return FAutoDisplay; }
    void setAutoDisplay(bool v);

    void LoadPicture();
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Empties the picture when the record can be edited (the clear message).
    void ClearPicture();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DataChange();
    void UpdateData();
    void PictureChanged();

    std::unique_ptr<db::TFieldDataLink> FDataLink;
    bool FPictureError = false;
    bool FAutoDisplay = true;
    bool FPictureLoaded = false;
    bool FLoading = false;
};

} // namespace talvex
