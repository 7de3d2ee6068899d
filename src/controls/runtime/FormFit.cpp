/*
 * Fits windows into the screen space left once their frame is subtracted. FitToScreen measures
 * that room, moves content into scroll areas if the layout's minimum is too large, then chooses a
 * size and a position. KeepInside is the lighter step for a window already on screen: it moves or
 * shrinks it without touching its content. Dynamic properties on the widgets record what has been
 * done, so that repeated calls neither nest scroll areas nor centre a placed window again.
 */
#include "controls/runtime/FormFit.h"

#include "controls/runtime/FormRuntime.h"
#include "controls/runtime/General_FormScale.h"
#include "controls/inputs/MyButton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace talvex::FormRuntime {
namespace {

// kPlaced marks a window that already has its position; kScrolls marks a widget whose layout has
// already been moved into a scroll area.
const char* const kPlaced = "talvexPlaced";
const char* const kScrolls = "talvexScrolls";

// Until a window of the program is shown, the frame is not known.
constexpr QMargins kEstimatedFrame(4, 32, 4, 4);
// A title bar's icon, its three buttons and the gaps between them.
constexpr int kTitleBarControls = 160;

// Empty means no override. An override of zero margins is a set value and differs from that.
std::optional<QMargins>& overrideSlot()
{
    static std::optional<QMargins> margins;
    return margins;
}

QMargins shownFrame(const QWidget* w)
{
    // Null margins mean "not known" to FrameMargins, which then tries the next window.
    if (!w || !w->isWindow() || !w->isVisible() || !w->windowHandle())
        return {};
    return w->windowHandle()->frameMargins();
}

const QWidget* ownerOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget())
        return parent->window();
    // The main form has no owner, so it yields nullptr rather than itself.
    const QWidget* main = MainForm();
    return main != window ? main : nullptr;
}

bool frameless(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (window->windowFlags() & Qt::FramelessWindowHint) || type == Qt::SplashScreen || type == Qt::Popup
           || type == Qt::ToolTip;
}

bool fits(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

void activate(QWidget* w)
{
    if (QLayout* layout = w->layout()) {
        // Drops cached sizes, so that the next minimumSizeHint reflects the changed content.
        layout->invalidate();
        layout->activate();
    }
}

// r moved (and shrunk when needed) to lie inside area.
QRect inside(QRect r, const QRect& area)
{
    // The size is cut first; otherwise the later moves to the left and top could push the far edge
    // out again. In an area from 0 to 799, a rectangle at 700 and 200 wide has its right edge at
    // 899 and is moved to start at 600.
    r.setSize(r.size().boundedTo(area.size()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

void widgetsOf(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (QWidget* w = item->widget()) {
        out.push_back(w);
        // Descendants count too, so a button inside a nested panel is found. Spacers add nothing.
        const auto inner = w->findChildren<QWidget*>();
        out.insert(out.end(), inner.begin(), inner.end());
    } else if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            widgetsOf(l->itemAt(i), out);
    }
}

// A row of the buttons that close the form, with nothing to type into.
bool isButtonRow(QLayoutItem* item)
{
    std::vector<QWidget*> widgets;
    widgetsOf(item, widgets);
    bool closes = false;
    for (QWidget* w : widgets) {
        // One input widget rules the row out, even when a closing button was found before it.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return false;
        if (auto* b = qobject_cast<TMyButton*>(w))
            closes = closes || b->ModalResult() != mrNone || b->Default() || b->Cancel();
        else if (qobject_cast<QDialogButtonBox*>(w))
            closes = true;
    }
    // A row of labels alone, or of buttons that do not close the form, stays in the scrolled
    // content.
    return closes;
}

void addRow(QBoxLayout* rows, QLayoutItem* item)
{
    if (QWidget* w = item->widget()) {
        // addWidget makes a new item of its own, so the old wrapper is deleted and its alignment
        // passed on.
        rows->addWidget(w, 0, item->alignment());
        delete item;
    } else if (QLayout* l = item->layout()) {
        // addLayout expects a layout that has no parent yet.
        l->setParent(nullptr);
        rows->addLayout(l);
    } else {
        rows->addItem(item);
    }
}

// Puts host's layout into a scroll area that fills host.  With keepRows, the
// button rows at the top and bottom of a vertical layout stay outside it.
bool scrollContent(QWidget* host, bool keepRows)
{
    QLayout* content = host->layout();
    // A second call for the same host stops here, as does one for a widget without a layout.
    if (!content || host->property(kScrolls).toBool())
        return false;
    host->setProperty(kScrolls, true);
    const QMargins margins = content->contentsMargins();
    std::vector<QLayoutItem*> leading, trailing;
    auto* box = qobject_cast<QBoxLayout*>(content);
    if (keepRows && box && box->direction() == QBoxLayout::TopToBottom) {
        // At least one item stays to be scrolled. With three button rows, the last two are taken
        // and the first remains. Inserting at the front keeps their order, since they are taken
        // from the bottom up.
        while (box->count() > 1 && isButtonRow(box->itemAt(box->count() - 1)))
            trailing.insert(trailing.begin(), box->takeAt(box->count() - 1));
        while (box->count() > 1 && isButtonRow(box->itemAt(0)))
            leading.push_back(box->takeAt(0));
    }
    // These rows stay on host, so their widgets must not be moved with the loose ones below.
    std::vector<QWidget*> kept;
    for (QLayoutItem* item : leading)
        widgetsOf(item, kept);
    for (QLayoutItem* item : trailing)
        widgetsOf(item, kept);

    std::vector<QWidget*> loose;
    // Gathered before the scroll area exists, so it is not in the list, and apart from the move,
    // because changing parents alters children(). Child windows such as dialogs keep their parent.
    for (QObject* child : host->children())
        if (auto* w = qobject_cast<QWidget*>(child);
            w && !w->isWindow() && std::find(kept.begin(), kept.end(), w) == kept.end())
            loose.push_back(w);
    auto* area = new QScrollArea(host);
    area->setObjectName(QStringLiteral("ScrollContenido"));
    area->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport and scrolls once its minimum no longer fits.
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    // The content moves inside the same window, so that the tab order stays.
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("Contenido"));
    area->setWidget(inner);
    // This also frees host for the new outer layout, as a widget holds one layout at a time. The
    // button rows were taken out before, so their widgets do not move.
    inner->setLayout(content); // takes the layout and the widgets it manages
    // Widgets placed by hand go with the laid-out ones, at the same place.
    for (QWidget* w : loose)
        if (w->parentWidget() == host) {
            // setParent resets the position, so the geometry is saved and put back.
            const QRect g = w->geometry();
            w->setParent(inner); // an explicitly hidden widget stays hidden
            w->setGeometry(g);
        }

    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!leading.empty()) {
        auto* rows = new QVBoxLayout;
        // The content keeps its own margins, so the side facing it gets 0. With margins of 9 the
        // leading rows get 9, 9, 9 and 0.
        rows->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
        for (QLayoutItem* item : leading)
            addRow(rows, item);
        outer->addLayout(rows);
    }
    outer->addWidget(area, 1);
    if (!trailing.empty()) {
        auto* rows = new QVBoxLayout;
        rows->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        for (QLayoutItem* item : trailing)
            addRow(rows, item);
        outer->addLayout(rows);
    }
    // The layouts above cache host's old minimum.
    host->updateGeometry();
    return true;
}

// Pages first (the tab bars and the form's buttons stay), then the whole
// content between the button rows.
void scrollUntilItFits(QWidget* window, QSize room)
{
    bool pages = false;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // findChildren also reaches into child windows, whose tabs are not part of this fit.
        if (tabs->window() != window)
            continue;
        // The call stands to the left of || so that later pages are still converted once one has
        // succeeded.
        for (int i = 0; i < tabs->count(); ++i)
            pages = scrollContent(tabs->widget(i), false) || pages;
        tabs->updateGeometry();
    }
    if (pages) {
        // The smaller pages may be enough; the rest of the form then stays unscrolled.
        activate(window);
        if (fits(window->minimumSizeHint(), room))
            return;
    }
    if (scrollContent(window, true))
        activate(window);
}

} // namespace

QMargins FrameMargins(const QWidget* window)
{
    if (!window || frameless(window))
        return {};
    if (overrideSlot())
        return *overrideSlot();
    // A window not yet shown has no known frame, so that of its owner or the main form stands in
    // for it.
    for (const QWidget* w : {window, ownerOf(window), static_cast<const QWidget*>(MainForm())}) {
        const QMargins m = shownFrame(w);
        if (!m.isNull())
            return m;
    }
    return kEstimatedFrame;
}

void SetFrameMarginsOverride(const QMargins& margins) { overrideSlot() = margins; }
void ResetFrameMarginsOverride() { overrideSlot().reset(); }

QRect Room(const QWidget* window)
{
    if (!window)
        return General::Screen_WorkArea(nullptr);
    const QWidget* owner = ownerOf(window);
    const QRect area = General::Screen_WorkArea(owner && owner->isVisible() ? owner : window);
    // The result is a client area. A work area of 1920 x 1040 less the estimated frame leaves 1912
    // x 1004, starting 4 to the right and 32 down.
    return area.marginsRemoved(FrameMargins(window));
}

void SetPlaced(QWidget* window, bool placed)
{
    if (window)
        window->setProperty(kPlaced, placed);
}

bool IsPlaced(const QWidget* window) { return window && window->property(kPlaced).toBool(); }

void FitToScreen(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Style and fonts must be applied before sizes are measured.
    window->ensurePolished();
    activate(window);
    const QRect room = Room(window);
    if (window->layout() && !fits(window->minimumSizeHint(), room.size())) {
        // Moving a control to another parent takes its focus away: give it back.
        QWidget* focus = window->focusWidget();
        scrollUntilItFits(window, room.size());
        // If the focus has meanwhile gone to another control of the window, it is left there.
        if (focus && !window->focusWidget())
            focus->setFocus();
    }
    // A minimum set for a larger screen gives way to the room.
    const QSize minimum = window->minimumSize();
    // Left as it was, the minimum would override the smaller size given to setGeometry.
    if (!fits(minimum, room.size()))
        window->setMinimumSize(minimum.boundedTo(room.size()));

    if (!window->testAttribute(Qt::WA_Resized) && !window->sizeHint().isValid())
        window->adjustSize();
    // A size set explicitly wins over the layout's hint.
    QSize size = window->testAttribute(Qt::WA_Resized) || !window->sizeHint().isValid() ? window->size()
                                                                                         : window->sizeHint();
    // The title can widen the window, but not beyond its maximum width.
    if (!frameless(window) && !window->windowTitle().isEmpty())
        size.setWidth(std::max(size.width(), std::min(TitleWidth(window->windowTitle()), window->maximumWidth())));
    // The room comes last, so it wins over both the minimum and the maximum.
    size = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()).boundedTo(room.size());
    QRect client(window->geometry().topLeft(), size);
    // A placed window widened for its title stays centred where it was.
    if (IsPlaced(window) && window->testAttribute(Qt::WA_Resized) && size.width() > window->width())
        client.translate(-(size.width() - window->width()) / 2, 0);
    if (!IsPlaced(window)) {
        const QWidget* owner = ownerOf(window);
        // Centres on the owner if it can be seen, else in the room. Marking the window placed
        // makes later calls keep its position.
        client.moveCenter(owner && owner->isVisible() ? owner->geometry().center() : room.center());
        SetPlaced(window, true);
    }
    window->setGeometry(inside(client, room));
}

int TitleWidth(const QString& Title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // A title 240 wide asks for 400. The bold application font serves as the measure of the title
    // bar's text.
    return QFontMetrics(font).horizontalAdvance(Title) + kTitleBarControls;
}

void KeepInside(QWidget* window)
{
    if (!window || !window->isVisible() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins frame = FrameMargins(window);
    const QRect area = General::Screen_WorkArea(window);
    // Unlike FitToScreen, this compares the whole outer rectangle with the full work area, then
    // takes the frame off again for setGeometry.
    const QRect outer = window->geometry().marginsAdded(frame);
    const QRect moved = inside(outer, area);
    // A window already inside gets no geometry change.
    if (moved != outer)
        window->setGeometry(moved.marginsRemoved(frame));
}

} // namespace talvex::FormRuntime
