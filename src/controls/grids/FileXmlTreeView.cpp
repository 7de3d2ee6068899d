/*
 * Shows the keys of an XML document as nodes of a QTreeWidget that the caller owns. A refresh
 * walks the document depth first and makes one item per key, storing the key's address in the
 * item; the delegate reads that address back and paints the row straight from the key. Items
 * therefore must not outlive the keys, which is why the document's handlers clear the tree before
 * keys go and refill it after a load. Attaching a view swaps its delegate for ours, and detaching
 * gives the former one back.
 */
#include "controls/grids/FileXmlTreeView.h"

#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace talvex {

namespace {

// font is the text colour of a normal row and fontSelected that of a selected one; the icon uses
// both, as letter and as background.
struct KindLook {
    QRgb font, fontSelected;
    char letter;
};
// By key kind: unknown, element, comment, instruction, doctype, cdata.
constexpr KindLook Looks[] = {
    {qRgb(0, 0, 0), qRgb(255, 255, 255), '?'},       {qRgb(0, 0, 0), qRgb(255, 255, 255), 'E'},
    {qRgb(100, 0, 0), qRgb(255, 180, 180), '!'},     {qRgb(100, 100, 0), qRgb(255, 255, 180), 'P'},
    {qRgb(0, 100, 100), qRgb(180, 255, 255), 'D'},   {qRgb(0, 100, 0), qRgb(180, 255, 180), 'C'},
};
constexpr QRgb SelectedFill = qRgb(176, 170, 255);
// The role under which an item keeps the address of its key, as a void pointer.
constexpr int KeyRole = Qt::UserRole + 1;

// Draws a 16 by 16 icon: a rounded box with the kind's letter. The kind indexes Looks unchecked,
// so callers must pass one within the table, as AddKey does.
QIcon KindIcon(TFileXml_KeyType kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(Looks[kind].font).lighter(150));
    p.setBrush(QColor(Looks[kind].fontSelected));
    p.drawRoundedRect(1, 1, 14, 14, 3, 3);
    p.setPen(QColor(Looks[kind].font));
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(Looks[kind].letter)));
    return QIcon(pm);
}

} // namespace

class TFileXmlTreeView::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An item without a key falls back to the standard painting.
        const auto* key = static_cast<const TFileXml_Key*>(index.data(KeyRole).value<void*>());
        if (!key) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QColor fore = FontColor(key->KeyType, selected);
        const QColor fill = FillColor(selected, option.palette.color(QPalette::Base));
        QRect rect = option.rect;
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(rect.left(), rect.top() + (rect.height() - 16) / 2, 16, 16));
        // 16 pixels of icon plus a gap of 3; the text pieces start there.
        rect.setLeft(rect.left() + 19);
        int x = rect.left();
        // Draws one run of text in its own font and moves x past it, so the calls below must come
        // in reading order. Each run fills its own background first.
        const auto piece = [&](const QString& text, bool bold, bool italic) {
            QFont f = option.font;
            f.setBold(bold);
            f.setItalic(italic);
            painter->setFont(f);
            const int w = QFontMetrics(f).horizontalAdvance(text) + 1;
            const QRect r(x, rect.top(), w, rect.height());
            painter->fillRect(r, fill);
            painter->setPen(fore);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
            x += w;
        };
        painter->save();
        piece(KeyLabel(*key), false, false);
        for (const TFileXml_Attribute& a : key->Attributes) {
            piece(QStringLiteral("  ") + a.Name, false, true);
            piece(QStringLiteral("=\""), false, true);
            piece(a.Value, true, true);
            piece(QStringLiteral("\""), false, true);
        }
        if (!key->Text.trimmed().isEmpty())
            piece(QStringLiteral("  ") + key->Text.trimmed(), true, false);
        // Fills what the pieces left of the row. QRect::right() is the last pixel inside, hence
        // the + 1: with x at 50 and right at 99, 50 pixels are filled.
        if (x < rect.right())
            painter->fillRect(QRect(x, rect.top(), rect.right() - x + 1, rect.height()), fill);
        painter->restore();
    }
};

TFileXmlTreeView::TFileXmlTreeView(TFileXml& document, QObject* parent) : QObject(parent), FDocument(&document)
{
    // The display before lets the document go as if it were destroyed: its
    // nodes go now, and it no longer hears of the document's loads and clears.
    if (const TFileXml::TOnKeysGone before = document.OnKeysGone())
        before(document, true);
    FDocument->SetOnAfterLoad([this](TFileXml&) { TreeView_Refresh(); });
    FDocument->SetOnKeysGone([this](TFileXml&, bool destroying) { KeysGone(destroying); });
}

TFileXmlTreeView::~TFileXmlTreeView()
{
    // Null when the document has gone or another display has taken it over; in that case the
    // handlers are no longer ours to reset.
    if (FDocument) {
        FDocument->SetOnAfterLoad(nullptr);
        FDocument->SetOnKeysGone(nullptr);
    }
    SetTreeView(nullptr);
}

void TFileXmlTreeView::KeysGone(bool Destroying)
{
    // The nodes point at the keys.
    if (FTreeView)
        FTreeView->clear();
    if (Destroying)
        FDocument = nullptr;
}

QString TFileXmlTreeView::KeyLabel(const TFileXml_Key& key)
{
    switch (key.KeyType) {
    case fxkt_Element: return key.Name;
    case fxkt_Comment: return QStringLiteral("!--");
    case fxkt_Instruction: return QStringLiteral("?") + key.Name;
    case fxkt_DocType: return QStringLiteral("!DOCTYPE");
    case fxkt_CData: return QStringLiteral("![CDATA[");
    default: return QStringLiteral("¿?");
    }
}

// The row as one plain string, with the pieces in the order the delegate paints them: an element a
// with id 1 and text x gives a  id="1"  x.
QString TFileXmlTreeView::KeyCaption(const TFileXml_Key& key)
{
    QString caption = KeyLabel(key);
    for (const TFileXml_Attribute& a : key.Attributes)
        caption += QStringLiteral("  ") + a.Name + QStringLiteral("=\"") + a.Value + QLatin1Char('"');
    if (!key.Text.trimmed().isEmpty())
        caption += QStringLiteral("  ") + key.Text.trimmed();
    return caption;
}

QColor TFileXmlTreeView::FontColor(TFileXml_KeyType kind, bool selected)
{
    // A kind past the table's last entry takes the look of the unknown kind.
    const KindLook& look = Looks[kind <= fxkt_CData ? kind : fxkt_Unknow];
    return QColor(selected ? look.fontSelected : look.font);
}

QColor TFileXmlTreeView::FillColor(bool selected, const QColor& viewColor)
{
    return selected ? QColor(SelectedFill) : viewColor;
}

TFileXml_Key* TFileXmlTreeView::NodeKey(const QTreeWidgetItem* item)
{
    return item ? static_cast<TFileXml_Key*>(item->data(0, KeyRole).value<void*>()) : nullptr;
}

void TFileXmlTreeView::SetTreeView(QTreeWidget* view)
{
    if (FTreeView) {
        FTreeView->clear();
        // The former delegate goes back only if ours is still in place; one set by somebody else
        // meanwhile stays.
        if (FTreeView->itemDelegate() == FDelegate)
            FTreeView->setItemDelegate(FPreviousDelegate);
        // The delegate is a child of the view, but a detached view lives on, so it is deleted
        // here. The QPointer is null if it has already gone.
        delete FDelegate;
        FPreviousDelegate = nullptr;
        disconnect(FTreeView, nullptr, this, nullptr);
    }
    FTreeView = view;
    if (!view)
        return;
    // FTreeView is a plain pointer, so a view destroyed from outside must reset it before the next
    // use.
    connect(view, &QObject::destroyed, this, [this] { FTreeView = nullptr; });
    FPreviousDelegate = view->itemDelegate();
    FDelegate = new Delegate(view);
    view->setItemDelegate(FDelegate);
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setProperty("readOnly", true);
    view->setFocusPolicy(Qt::StrongFocus);
    QPalette pal = view->palette();
    // The background becomes white unless the window colour is pure black (lightness 0), where the
    // palette's own base stays.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window).lightness() > 0 ? QColor(Qt::white) : pal.color(QPalette::Base));
    view->setPalette(pal);
    TreeView_Refresh();
}

// Adds the key and then, recursively, its subkeys under the new item; a null parent makes a
// top-level item.
void TFileXmlTreeView::AddKey(TFileXml_Key& key, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTreeView);
    // The delegate paints from the key and not from this text, but the inherited size hint
    // measures it, so it must match what is painted.
    item->setText(0, KeyCaption(key));
    item->setIcon(0, KindIcon(key.KeyType <= fxkt_CData ? key.KeyType : fxkt_Unknow));
    item->setData(0, KeyRole, QVariant::fromValue(static_cast<void*>(&key)));
    for (int i = 0; i < key.SubkeysCount(); ++i)
        AddKey(*key.Subkey(i), item);
}

void TFileXmlTreeView::TreeView_Refresh()
{
    if (!FTreeView)
        return;
    FTreeView->setUpdatesEnabled(false);
    try {
        FTreeView->clear();
        // Without a document the loop does not start and the view stays empty.
        for (int i = 0; FDocument && i < FDocument->KeysCount(); ++i)
            AddKey(*FDocument->Keys(i), nullptr);
        FTreeView->expandAll();
        if (FTreeView->topLevelItemCount() > 0) {
            FTreeView->setCurrentItem(FTreeView->topLevelItem(0));
            FTreeView->scrollToItem(FTreeView->topLevelItem(0));
        }
    } catch (...) {
        // Updates must be switched on again on failure too, or the view would stay frozen.
        FTreeView->setUpdatesEnabled(true);
        throw;
    }
    FTreeView->setUpdatesEnabled(true);
}

} // namespace talvex
