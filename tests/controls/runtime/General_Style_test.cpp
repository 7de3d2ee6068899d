/*
 * Checks the button glyphs and the styling that gives buttons and panels their pictures, texts,
 * roles and colours. The glyph set is compared with the full list of names, then the loaders are
 * run on real widgets and their properties read back. Several loaders decide from what the widget
 * already has, such as its size, stretch or alignment, so the tests set those before loading. The
 * last test covers the contrast correction of text colours.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/ButtonGlyphs.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_Style.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyPanel.h"
#include "platform/base/Exceptions.h"

#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvex;

namespace {

// The action names the program's forms use.
const char* const kActionNames =
    "ACCEPT ADD ADDADD ADDADDADD BACKUP CALC CALCPRICES CANCEL CHANGECOLOUR CHANGEDISCOUNT CHANGESTATE "
    "CLEAR CLIPBOARDCOPY CLIPBOARDPASTE CLIPBOARDPASTEOPTIONS COMPRESS CONTENIDO_EDITCAJONESESTE "
    "CONTENIDO_EDITCAJONESIDENTICOS CONTENIDO_EDITCAJONESTODOS CONTENIDO_EDITPANELESESTE "
    "CONTENIDO_EDITPANELESIDENTICOS CONTENIDO_EDITPANELESTODOS CONTENIDO_EDITPERFILESESTE "
    "CONTENIDO_EDITPERFILESIDENTICOS CONTENIDO_EDITPERFILESTODOS CONTENIDO_MODOACCESORIOS "
    "CONTENIDO_MODOCAJONES CONTENIDO_MODOPANELES CONTENIDO_MODOPERFILES1 CONTENIDO_MODOPERFILES2 COPY "
    "COSTPRICE DELETE DELETEDELETE DISENYO_MODOCOTAS DISENYO_MODODIVISORH DISENYO_MODODIVISORV "
    "DISENYO_MODOLADOSB DISENYO_MODOLADOSL DISENYO_MODOLADOSLBR DISENYO_MODOLADOSLR DISENYO_MODOLADOSLTR "
    "DISENYO_MODOLADOSR DISENYO_MODOLADOST DISENYO_MODOLADOSTB DISENYO_MODOLADOSTLB DISENYO_MODOLADOSTRB "
    "DISENYO_MODORECUADRO DISENYO_MODORELLENO DISENYO_MODULOS EDIT EDITCANCEL EDITEDIT EDITLOAD EDITMODE "
    "EDITOK EDITSAVE EDITTO EXIT FILTER FIND FIRST FROMCONTABILIDAD GRAPH HISTORICAL IGNORE LAST LIST "
    "LOAD LOCK LONGTERM MODE MODE2 MODEAREA MODECUALACTUAL MODECUALNEXT MODECUALNONE MODECUALPREVIOUS "
    "MODELEFTRIGHT MODEUPDOWN MOVE NEXT NO NOPENDING NOTFACTURAR OK OPTION OPTIONS ORDER PASSWORDEDIT "
    "PASSWORDOFF PAY PERMISSIONS PERMISSIONSCOPY PREVIOUS PRINT PRINTPRINT REARRANGEDOWN REARRANGEUP "
    "RENAME RESETOPTIONS RESTORE RETRY SAVE SELECTALL SELECTNONE SELECTORUNSELECT SENDEMAIL SHOW "
    "SHOWALBARAN SHOWCOMPONENTS SHOWCONTENTBIG SHOWCONTENTSMALL SHOWFACTURA SHOWFROM SHOWPEDIDO SHOWTO "
    "SHOWVALORACION TO TOCONTABILIDAD TOFACTURA TOTO YES ZOOMIN ZOOMOUT ";

QStringList expectedNames()
{
    QStringList names;
    // The trailing space of each literal keeps its last word apart from the next line's first;
    // SkipEmptyParts drops the empty piece after the final one.
    for (const QString& n : QString::fromLatin1(kActionNames).split(' ', Qt::SkipEmptyParts))
        names.append("BUTTON_" + n);
    // Builds 4 * 2 * 4 = 32 names, such as BUTTON_CONTENIDO_CORTESSUPIZQ90C, which with the 125
    // listed above make the 157 the test asks for.
    for (const char* p : {"SUP", "INF", "IZQ", "DER"})
        for (const char* e : {"IZQ", "DER"})
            for (const char* a : {"0", "45", "90", "90C"})
                names.append(QString("BUTTON_CONTENIDO_CORTES") + p + e + a);
    // The lists are compared element by element, so Names() has to return them in this same sorted
    // order.
    names.sort();
    return names;
}

} // namespace

TEST(ButtonGlyphs, HoldsEveryNameTheProgramUsesAsTwoImages)
{
    const QStringList expected = expectedNames();
    ASSERT_EQ(expected.size(), 157);
    EXPECT_EQ(ButtonGlyphs::Names(), expected);
    for (const QString& name : expected) {
        const QPixmap glyph = ButtonGlyphs::Load(name);
        // ASSERT ends the test on a wrong size, since the loop below reads up to column 63.
        ASSERT_EQ(glyph.size(), QSize(64, 32)) << name.toStdString();
        // Something is drawn in the enabled half, and the disabled half differs.
        const QImage image = glyph.toImage();
        // Both flags gather over the whole image: one visible pixel on the left is enough for
        // drawn, and one pixel unlike its partner 32 columns to the right for differs.
        bool drawn = false, differs = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                drawn = drawn || qAlpha(image.pixel(x, y)) > 0;
                differs = differs || image.pixel(x, y) != image.pixel(x + 32, y);
            }
        EXPECT_TRUE(drawn && differs) << name.toStdString();
    }
    // Here an unknown name is answered with a null pixmap, while MyStyle_LoadButton turns one into
    // an EMessageAbort.
    EXPECT_TRUE(ButtonGlyphs::Load("BUTTON_NOSUCHTHING").isNull());
}

TEST(General_Style, LoadButtonFindsTheGlyphWithOrWithoutThePrefix)
{
    TMyButton a, b, c;
    // The prefix may be missing and its case does not matter: all three names must end at the same
    // picture. With three arguments the last one becomes the tool tip.
    General::MyStyle_LoadButton(&a, "ADD", "Añadir");
    General::MyStyle_LoadButton(&b, "BUTTON_ADD", "Añadir");
    General::MyStyle_LoadButton(&c, "button_add", "Añadir");
    EXPECT_EQ(a.Glyph().toImage(), b.Glyph().toImage());
    EXPECT_EQ(a.Glyph().toImage(), c.Glyph().toImage());
    EXPECT_EQ(a.toolTip(), "Añadir");
    EXPECT_EQ(a.NumGlyphs(), 2);

    QToolButton speed;
    speed.setText("x");
    General::MyStyle_LoadButton(&speed, "FIND", "Buscar");
    // A QToolButton is accepted as well, but it gets an icon and loses its text.
    EXPECT_TRUE(speed.text().isEmpty());
    EXPECT_FALSE(speed.icon().isNull());

    QWidget other;
    try {
        General::MyStyle_LoadButton(&other, "ADD", "");
        // Reached only if nothing was thrown. A plain QWidget is neither kind of button, so the
        // call has to end in the catch below, where the whole message is compared.
        FAIL();
    } catch (const EParamError& e) {
        EXPECT_EQ(e.message(), "Error en parámetros de \"MyStyle_LoadButton\". Parámetros: Button de tipo incorrecto");
    }
    EXPECT_THROW(General::MyStyle_LoadButton(&a, "NOSUCHGLYPH", ""), EMessageAbort);
}

TEST(General_Style, LoadButtonDropsTheCaptionOfSquareOrStretchedButtons)
{
    TMyButton square, wide;
    // 40x41 still counts as square, so the one pixel of difference must not save the caption.
    square.setFixedSize(40, 41);
    square.SetCaption("Añadir");
    wide.setFixedSize(120, 40);
    wide.SetCaption("Añadir");
    General::MyStyle_LoadButton(&square, "ADD", "");
    General::MyStyle_LoadButton(&wide, "ADD", "");
    EXPECT_TRUE(square.Caption().isEmpty());
    EXPECT_EQ(wide.Caption(), "Añadir");
    // The size is unchanged, so stretching alone is what makes the next load drop the caption.
    wide.SetStretch(true);
    General::MyStyle_LoadButton(&wide, "ADD", "");
    EXPECT_TRUE(wide.Caption().isEmpty());
    // With a fourth argument the third is the caption, and a caption given this way is kept even
    // on a square button.
    General::MyStyle_LoadButton(&square, "ADD", "Nuevo", "");
    EXPECT_EQ(square.Caption(), "Nuevo");
}

TEST(General_Style, StandardButtonsTakeTheirTextsRolesAndResults)
{
    TMyButton square, exitButton, ok, save, print;
    square.setFixedSize(40, 40);
    exitButton.setFixedSize(120, 40);
    General::MyStyle_LoadButton_Exit(&square, true);
    EXPECT_TRUE(square.Caption().isEmpty());
    General::MyStyle_LoadButton_Exit(&exitButton, true);
    EXPECT_EQ(exitButton.Caption(), "&Salir");
    EXPECT_EQ(exitButton.toolTip(), "Pulse para salir sin hacer nada");
    // Exit closes with mrCancel and holds the Cancel role; the buttons in the table below close
    // with mrOk and hold Default.
    EXPECT_EQ(exitButton.ModalResult(), mrCancel);
    EXPECT_TRUE(exitButton.Cancel());
    EXPECT_FALSE(exitButton.Default());

    // The three loaders share one signature, so a function pointer lets a single loop check them
    // all.
    struct Case {
        void (*load)(TMyButton*, bool);
        TMyButton* button;
        const char* caption;
        const char* hint;
    };
    const Case cases[] = {
        {General::MyStyle_LoadButton_Ok, &ok, "Aceptar", "Pulse para realizar la operación"},
        {General::MyStyle_LoadButton_Save, &save, "Guardar", "Pulse para salir guardando los cambios"},
        {General::MyStyle_LoadButton_Print, &print, "Imprimir", "Pulse para imprimir"},
    };
    for (const Case& c : cases) {
        // The size is set before loading, because a square button would lose the caption checked
        // below.
        c.button->setFixedSize(130, 40);
        c.load(c.button, false);
        EXPECT_EQ(c.button->Caption(), c.caption);
        EXPECT_EQ(c.button->toolTip(), c.hint);
        EXPECT_EQ(c.button->ModalResult(), mrOk);
        EXPECT_TRUE(c.button->Default());
        EXPECT_FALSE(c.button->Cancel());
        EXPECT_TRUE(c.button->Transparent());
        EXPECT_FALSE(c.button->Old3D());
    }
    try {
        General::MyStyle_LoadButton_Print(nullptr, true);
        FAIL();
    } catch (const EParamError& e) {
        // The message names the loader that was called and its own parameter, so a null button
        // must be caught there and not in a shared helper with a more general text.
        EXPECT_EQ(e.message(), "Error en parámetros de \"MyStyle_LoadButton_Print\". Parámetros: ButtonPrint = nil");
    }
}

TEST(General_Style, ExitOkPairRoles)
{
    TMyButton exitButton, ok;
    General::MyStyle_LoadButtons_ExitOk(&exitButton, &ok, false);
    // The buttons have no parent, so isEnabledTo(nullptr) tells whether the button itself was
    // disabled.
    EXPECT_TRUE(exitButton.isEnabledTo(nullptr));
    // While ok is disabled, exit holds both the Default and the Cancel role.
    EXPECT_TRUE(exitButton.Default());
    EXPECT_TRUE(exitButton.Cancel());
    EXPECT_FALSE(ok.isEnabledTo(nullptr));
    EXPECT_FALSE(ok.Default());
    EXPECT_FALSE(ok.Cancel());

    // The same buttons are used again, so each call must also take away roles left by the one
    // before: exit loses Default here, and the ExitPrint call leaves neither button with a role.
    General::MyStyle_SetButtons_ExitSave(&exitButton, &ok, true, true, true);
    EXPECT_FALSE(exitButton.Default());
    EXPECT_TRUE(exitButton.Cancel());
    EXPECT_TRUE(ok.Default());
    General::MyStyle_SetButtons_ExitPrint(&exitButton, &ok, false, true, true);
    EXPECT_FALSE(exitButton.Default() || exitButton.Cancel() || ok.Default() || ok.Cancel());
}

TEST(General_Style, PanelGradientFollowsItsPlace)
{
    TMyPanel top, bottom;
    // The alignment is set before MyStyle_LoadPanel, which chooses the gradient direction from it.
    // The top panel keeps its default alignment.
    bottom.SetAlign(alBottom);
    General::MyStyle_LoadPanel(&top);
    General::MyStyle_LoadPanel(&bottom);
    EXPECT_EQ(top.GradientType(), mpgtHorizontalEndUp);
    EXPECT_EQ(bottom.GradientType(), mpgtHorizontalEndDown);
    EXPECT_EQ(bottom.ColorEnd(), QColor(0xCA, 0xE8, 0xFF));
    // The end colour lies at the bottom of a bottom bar.
    EXPECT_EQ(bottom.GradientStrip().pixelColor(0, 255), QColor(0xCA, 0xE8, 0xFF));
    EXPECT_EQ(top.GradientStrip().pixelColor(0, 0), QColor(0xCA, 0xE8, 0xFF));
    EXPECT_THROW(General::MyStyle_LoadPanel(nullptr), EParamError);
}

TEST(General_Style, BitmapLoadResourceWithAnEmptyNameEmptiesTheBitmap)
{
    QPixmap bitmap;
    // A real picture is loaded first; on a bitmap that was already null the check after the second
    // call would prove nothing.
    General::Bitmap_LoadResource(bitmap, "BUTTON_OK");
    EXPECT_FALSE(bitmap.isNull());
    General::Bitmap_LoadResource_Alias(bitmap, "");
    EXPECT_TRUE(bitmap.isNull());
}

// Text colours a form gives the selected row stay readable on the platform's
// selection colour: kept when they already reach the ratio, else moved
// towards white or black as little as the ratio asks.
TEST(General_Style, ColoursOnTheSelectionKeepAReadableContrast)
{
    const QColor seleccion(0x30, 0x8c, 0xc6);   // Fusion's highlight
    // With the usual contrast formula white reaches about 3.7 on this blue and is kept, while
    // aqua, at about 2.9, just misses 3 and is lightened. Red is only at about 1.1 and has less
    // far to go towards black than towards white. Yellow on white can gain contrast only by
    // getting darker.
    const struct {
        QColor Texto;
        QColor Fondo;
        bool Igual;     // kept as it is
        bool Aclara;    // else: lighter (true) or darker (false) than it was
    } casos[] = {
        {QColor(Qt::white), seleccion, true, false},
        {QColor(0xFF, 0x00, 0xFF), seleccion, false, false},   // "Med" magenta
        {QColor(0xC0, 0xC0, 0xC0), seleccion, false, true},    // grey of a document not valid
        {QColor(0x00, 0xFF, 0xFF), seleccion, false, true},    // aqua
        {QColor(0xFF, 0x00, 0x00), seleccion, false, false},   // red
        {QColor(0x80, 0x00, 0x80), QColor(Qt::white), true, false},
        {QColor(0xFF, 0xFF, 0x00), QColor(Qt::white), false, false},
    };
    for (const auto& k : casos) {
        const QColor c = General::Color_Legible(k.Texto, k.Fondo);
        // 3 is the ratio to reach; the small tolerance absorbs floating-point error when a colour
        // lands right on it.
        EXPECT_GE(General::Color_Contraste(c, k.Fondo), 3.0 - 1e-6) << k.Texto.name().toStdString();
        if (k.Igual) {
            EXPECT_EQ(c, k.Texto) << k.Texto.name().toStdString();
            continue;
        }
        // An unchanged colour is not lighter, so the next check alone would accept it as a
        // darkened one.
        EXPECT_NE(c, k.Texto);
        EXPECT_EQ(c.lightnessF() > k.Texto.lightnessF(), k.Aclara) << k.Texto.name().toStdString();
        // Only as far as needed: not all the way to white or black.
        EXPECT_LT(General::Color_Contraste(c, k.Fondo), 3.2) << k.Texto.name().toStdString();
    }
    // The ratio of the standard definition: black on white is 21.
    EXPECT_NEAR(General::Color_Contraste(Qt::black, Qt::white), 21.0, 1e-9);
}
