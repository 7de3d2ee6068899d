/*
 * Resizes a whole widget tree by a fraction m/d and then sets the form's rectangle on the screen.
 * Form_ScaleAndPlace drives the work: it derives the fraction from the work area, applies it in
 * one pass over fonts, sizes, combo items and glyphs, shrinks the result if it outgrew the screen,
 * and places it. Design size, user zoom and the work area override live in one process-wide state,
 * so they must be set before a form is scaled. Scaling is relative to the current sizes, so a
 * second call scales again.
 */
#include "controls/runtime/General_FormScale.h"

#include "controls/ControlsMath.h"
#include "controls/runtime/FormFit.h"
#include "controls/runtime/FormRuntime.h"
#include "controls/inputs/MyButton.h"
#include "controls/inputs/MyComboBox.h"
#include "controls/inputs/MyPanel.h"
#include "foundation/general/General_Numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {
// The arguments are narrowed to int, so callers must keep each of them, including the products
// held in TScaleFactor, within int range.
int MulDivRound(long long a, long long b, long long c)
{
    return General::Int_MulDivRound(int(a), int(b), int(c));
}
} // namespace

namespace General {
namespace {

struct ScaleState {
    int designWidth = 1280;
    int designHeight = 960;
    int zoomNumerator = 100;
    int zoomDenominator = 100;
    // A default QRect is invalid, which Screen_WorkArea reads as no override.
    QRect workAreaOverride;
};

ScaleState& state()
{
    static ScaleState s;
    return s;
}

// Direct children only, in creation or stacking order. Child windows such as dialogs owned by the
// form are left out because they are scaled on their own. Saving and restoring combo heights both
// walk this list, so its order must stay the same between the two.
QList<QWidget*> childWidgets(QWidget* parent)
{
    QList<QWidget*> result;
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            result.append(w);
    return result;
}

bool fixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

// For a fixed control the limit is read instead of size().
QSize effectiveSize(const QWidget* w) { return fixedSize(w) ? w->minimumSize() : w->size(); }

void setEffectiveSize(QWidget* w, QSize size)
{
    if (fixedSize(w))
        w->setFixedSize(size);
    else
        w->resize(size);
}

int scaled(int v, long long m, long long d) { return talvex::controls_math::MulDiv(v, m, d); }

// A QFont holds either a pixel size or a point size, and the other reads as -1, so only the unit
// in use is scaled. Pixel sizes stop at 1 because Qt rejects zero.
void scaleFont(QWidget* w, long long m, long long d)
{
    QFont f = w->font();
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, scaled(f.pixelSize(), m, d)));
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * double(m) / double(d));
    w->setFont(f);
}

void scaleLayout(QLayout* layout, long long m, long long d)
{
    if (!layout)
        return;
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(scaled(margins.left(), m, d), scaled(margins.top(), m, d),
                               scaled(margins.right(), m, d), scaled(margins.bottom(), m, d));
    // Zero needs no scaling, and a negative value means there is no single spacing to scale, as in
    // a grid whose horizontal and vertical spacings differ.
    if (layout->spacing() > 0)
        layout->setSpacing(scaled(layout->spacing(), m, d));
    // Only nested layouts are followed here; the layouts of child widgets are reached through
    // scaleTree, so none is scaled twice.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            scaleLayout(inner, m, d);
}

void scaleTree(QWidget* w, long long m, long long d, bool top)
{
    // Other widgets inherit the font their parent has just been given. Scaling theirs as well
    // would apply the factor twice.
    if (top || w->testAttribute(Qt::WA_SetFont))
        scaleFont(w, m, d);
    const QSize minimum = w->minimumSize();
    const QSize maximum = w->maximumSize();
    const bool fixed = fixedSize(w);
    // A window's own layout gives its limits, from its scaled contents.
    const bool byLayout = top && w->layout();
    if (fixed && !top) {
        w->setFixedSize(scaled(minimum.width(), m, d), scaled(minimum.height(), m, d));
    } else if (!byLayout) {
        if (minimum.width() > 0 || minimum.height() > 0)
            w->setMinimumSize(scaled(minimum.width(), m, d), scaled(minimum.height(), m, d));
        // QWIDGETSIZE_MAX stands for no limit and must stay untouched, or scaling down would turn
        // it into a real one.
        if (maximum.width() < QWIDGETSIZE_MAX && maximum.width() > 0)
            w->setMaximumWidth(scaled(maximum.width(), m, d));
        if (maximum.height() < QWIDGETSIZE_MAX && maximum.height() > 0)
            w->setMaximumHeight(scaled(maximum.height(), m, d));
    }
    if (top) {
        // The top widget only changes size; its position is decided later by the placement.
        w->resize(scaled(w->width(), m, d), scaled(w->height(), m, d));
    } else if (!w->parentWidget() || !w->parentWidget()->layout()) {
        // Without a parent layout nothing else would move the control, so its position is scaled
        // too. Controls inside a layout get their geometry from it.
        const QRect g = w->geometry();
        w->setGeometry(scaled(g.x(), m, d), scaled(g.y(), m, d), scaled(g.width(), m, d),
                       scaled(g.height(), m, d));
    }
    scaleLayout(w->layout(), m, d);
    for (QWidget* child : childWidgets(w))
        scaleTree(child, m, d, false);
}

} // namespace

void Form_SetDesignSize(int width, int height)
{
    state().designWidth = width;
    state().designHeight = height;
}

// The zoom is a fraction: 150 and 100 enlarge forms by half on top of the screen factor.
void Form_SetScale(int numerator, int denominator)
{
    state().zoomNumerator = numerator;
    state().zoomDenominator = denominator;
}

void Form_GetScale(int& numerator, int& denominator)
{
    numerator = state().zoomNumerator;
    denominator = state().zoomDenominator;
}

QSize Form_GetDesignSize() { return {state().designWidth, state().designHeight}; }

void Screen_SetWorkAreaOverride(const QRect& workArea) { state().workAreaOverride = workArea; }

// The override wins, then the form's own screen, then the primary one. The fixed rectangle serves
// when there is no screen at all, and form may be null.
QRect Screen_WorkArea(const QWidget* form)
{
    if (state().workAreaOverride.isValid())
        return state().workAreaOverride;
    QScreen* screen = form ? form->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// With a 1280 x 1024 area, a 1280 x 960 design and zoom 100/100, the height gives 102400/96000. A
// form 1250 wide would become 1333, more than 1280, so the width is used instead: 128000/128000,
// which leaves the size alone. The fraction is not reduced.
TScaleFactor Form_CalcScale(int formWidth, const QRect& workArea, int designWidth, int designHeight,
                            int zoomNumerator, int zoomDenominator)
{
    TScaleFactor f;
    f.M = static_cast<long long>(workArea.height()) * zoomNumerator;
    f.D = static_cast<long long>(designHeight) * zoomDenominator;
    if (f.D != 0 && MulDivRound(formWidth, f.M, f.D) > workArea.width()) {
        f.M = static_cast<long long>(workArea.width()) * zoomNumerator;
        f.D = static_cast<long long>(designWidth) * zoomDenominator;
    }
    // A zero design side or zoom denominator ends as the neutral factor 1/1, so callers never
    // divide by zero.
    if (f.D == 0) {
        f.M = 1;
        f.D = 1;
    }
    return f;
}

// The free space is halved on each centred axis: a height of 500 in an area 1040 high starts 270
// below its top. When the form is larger than the area, max(0, ...) keeps it at the edge and min
// cuts its size.
QRect Form_CalcPlacement(int mode, bool isMainForm, QSize size, const QRect& wa)
{
    const int w = size.width(), h = size.height();
    switch (mode) {
    case 0:
        return isMainForm ? QRect(wa.left(), wa.top(), wa.width() - 1, wa.height() - 1) : wa;
    case 1:
        return QRect(wa.left(), wa.top() + std::max(0, wa.height() - h) / 2, wa.width() - 1,
                     std::min(h, wa.height() - 1));
    case 2:
        return QRect(wa.left() + std::max(0, wa.width() - w) / 2, wa.top(), std::min(w, wa.width() - 1),
                     wa.height() - 1);
    case 3:
        return QRect(wa.left() + std::max(0, wa.width() - w) / 2, wa.top() + std::max(0, wa.height() - h) / 2,
                     std::min(w, wa.width() - 1), std::min(h, wa.height() - 1));
    default:
        // A null rectangle is invalid, which tells Form_ScaleAndPlace not to move the form.
        return {};
    }
}

// Appends in pre-order, parent before children, without clearing the list first. It must run
// before scaling, since the heights are multiplied by the factor afterwards.
void Form_SaveComboHeights(QWidget* control, QVector<int>& heights)
{
    if (!control)
        return;
    if (qobject_cast<QComboBox*>(control))
        heights.append(effectiveSize(control).height());
    for (QWidget* child : childWidgets(control))
        Form_SaveComboHeights(child, heights);
}

namespace {
// The index is shared by reference through the recursion, so the n-th combo met takes the n-th
// saved height. Combos beyond the end of the list are left alone.
void setComboItemHeights(QWidget* control, const QVector<int>& heights, int& next, long long m, long long d)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (next < heights.size()) {
            // A combo saved at 24 and scaled by 3/2 gives 36 - 6 = 30.
            const int itemHeight = MulDivRound(heights[next++], m, d) - 6;
            if (auto* mine = qobject_cast<talvex::TMyComboBox*>(combo))
                mine->SetItemHeight(itemHeight);
            else
                combo->setProperty("talvexItemHeight", itemHeight);
        }
    }
    for (QWidget* child : childWidgets(control))
        setComboItemHeights(child, heights, next, m, d);
}
} // namespace

void Form_SetComboItemHeights(QWidget* control, const QVector<int>& heights, long long m, long long d)
{
    if (!control)
        return;
    int next = 0;
    setComboItemHeights(control, heights, next, m, d);
}

void Form_ScalePanelGlyph(QWidget* panel, long long m, long long d)
{
    auto* p = qobject_cast<talvex::TMyPanel*>(panel);
    if (!p)
        return;
    p->SetGlyphWidth(MulDivRound(p->GlyphWidth(), m, d));
    p->SetGlyphHeight(MulDivRound(p->GlyphHeight(), m, d));
}

// Only buttons already close to square are touched. One aligned left or right keeps its height and
// takes it as width; one aligned top or bottom keeps its width. Other alignments stay as they are.
void Form_KeepButtonSquare(QWidget* button)
{
    auto* b = qobject_cast<talvex::TMyButton*>(button);
    if (!b)
        return;
    const QSize size = effectiveSize(b);
    if (!General::Int_NearlyEqual(size.width(), size.height(), 5))
        return;
    switch (b->Align()) {
    case talvex::alLeft:
    case talvex::alRight:
        setEffectiveSize(b, QSize(size.height(), size.height()));
        break;
    case talvex::alTop:
    case talvex::alBottom:
        setEffectiveSize(b, QSize(size.width(), size.width()));
        break;
    default:
        break;
    }
}

void Form_ScaleGlyphs(QWidget* control, long long m, long long d)
{
    if (!control)
        return;
    Form_ScalePanelGlyph(control, m, d);
    Form_KeepButtonSquare(control);
    for (QWidget* child : childWidgets(control))
        Form_ScaleGlyphs(child, m, d);
}

// Equal terms mean no change, so the tree is not walked at all.
void Form_ScaleBy(QWidget* form, long long m, long long d)
{
    if (form && m != d)
        scaleTree(form, m, d, true);
}

void Form_ScaleAndPlace(QWidget* form, int mode, int designWidth, int designHeight)
{
    if (!form)
        return;
    const int w0 = designWidth == -1 ? state().designWidth : designWidth;
    const int h0 = designHeight == -1 ? state().designHeight : designHeight;
    const QRect wa = Screen_WorkArea(form);
    // Lay the form out first: controls in layouts get their real sizes, which
    // the saved combo heights and the square buttons are read from.
    form->ensurePolished();
    if (QLayout* layout = form->layout()) {
        layout->invalidate();
        layout->activate();
    }
    // The width the form will take: never less than its layout's minimum, and
    // its frame besides.
    const QMargins frame = talvex::FormRuntime::FrameMargins(form);
    const int width = std::max(form->width(), form->minimumSizeHint().width()) + frame.left() + frame.right();
    const TScaleFactor f = Form_CalcScale(width, wa, w0, h0, state().zoomNumerator, state().zoomDenominator);
    // The order matters: heights are saved unscaled, the tree is scaled, and only then are item
    // heights set and buttons squared from their new sizes. With a 1/1 factor the combo item
    // heights are still set.
    const auto scale = [form](long long m, long long d) {
        QVector<int> heights;
        Form_SaveComboHeights(form, heights);
        Form_ScaleBy(form, m, d);
        Form_SetComboItemHeights(form, heights, m, d);
        Form_ScaleGlyphs(form, m, d);
    };
    scale(f.M, f.D);

    const bool isMain = form == talvex::FormRuntime::MainForm();
    const bool maximised = mode == 0 && isMain;
    // Text grows more than the factor: a form that came out a little wider
    // or taller than the screen (the scale follows one side of the screen,
    // and the user's own scale enlarges it) shrinks to it instead of
    // scrolling or leaving its last rows and buttons off the screen (by at
    // most 20 % in all, or down to the size it has at 100 % when the user's
    // scale is larger; a form far too large scrolls).  Each pass lands
    // closer, as the text does not shrink in proportion either.
    if (form->layout() && !maximised) {
        // The placement leaves a form one pixel narrower and lower than its room.
        const int roomWidth = wa.width() - 1, roomHeight = wa.height() - 1;
        // The smallest total shrink allowed. At zoom 150/100 it is 100/150, about 0.67; at 110/100
        // it would be 0.91, so 0.8 applies.
        const double least = state().zoomNumerator > state().zoomDenominator && state().zoomNumerator > 0
                                 ? std::min(0.8, double(state().zoomDenominator) / state().zoomNumerator)
                                 : 0.8;
        double shrunk = 1.0;
        for (int pass = 0; pass < 4; ++pass) {
            form->layout()->invalidate();
            form->layout()->activate();
            const QSize hint = form->minimumSizeHint();
            const int neededWidth = hint.width() + frame.left() + frame.right();
            const int neededHeight = hint.height() + frame.top() + frame.bottom();
            // The side that needs the more shrinking.
            const bool byWidth = double(roomWidth) * neededHeight <= double(roomHeight) * neededWidth;
            const int room = byWidth ? roomWidth : roomHeight;
            const int needed = byWidth ? neededWidth : neededHeight;
            // Stops when the form fits, or when one more pass would take the accumulated shrink
            // below the limit; that pass is then not applied at all.
            if (needed <= room || shrunk * room / needed < least)
                break;
            scale(room, needed);
            shrunk = shrunk * room / needed;
        }
    }

    // Other windows are placed in the room their frame leaves; centred ones on
    // their owner.
    const QRect place = Form_CalcPlacement(mode, isMain, form->size(), maximised ? wa : talvex::FormRuntime::Room(form));
    if (!place.isValid())
        return;
    // Set before maximising, so this is the geometry the window returns to when restored.
    form->setGeometry(place);
    if (maximised) {
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
        return;
    }
    talvex::FormRuntime::SetPlaced(form, mode != 3);
    talvex::FormRuntime::FitToScreen(form);
}

} // namespace General
