#pragma once
// The tree display of an XML document: one node per key with an image per
// key kind, and a caption drawn in pieces (name, attributes in italics with
// their values in bold italics, the text in bold) in colours by kind.  The
// document refills the view when it is attached and after every load; its
// nodes go before the document's keys do (Clear, the document destroyed).
// A document shows in one display at a time: a new display takes it over from
// the one before, whose view is cleared.
#include "foundation/formatos/FileXml.h"

#include <QAbstractItemDelegate>
#include <QColor>
#include <QObject>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

namespace talvex {

class TFileXmlTreeView : public QObject {
    Q_OBJECT
public:
    explicit TFileXmlTreeView(TFileXml& document, QObject* parent = nullptr);
    ~TFileXmlTreeView() override;

    QTreeWidget* TreeView() const { return FTreeView; }
    // Detaches the present view (its nodes are cleared) and attaches view (nil: none).
    void SetTreeView(QTreeWidget* view);
    void TreeView_Refresh();

    static QString KeyLabel(const TFileXml_Key& key);
    static QString KeyCaption(const TFileXml_Key& key);
    static QColor FontColor(TFileXml_KeyType kind, bool selected);
    static QColor FillColor(bool selected, const QColor& viewColor);
    // The key a node shows (nil for none).
    static TFileXml_Key* NodeKey(const QTreeWidgetItem* item);

private:
    class Delegate;
    void AddKey(TFileXml_Key& key, QTreeWidgetItem* parent);
    void KeysGone(bool Destroying);
    TFileXml* FDocument;   // nil once destroyed or taken over by another display
    QTreeWidget* FTreeView = nullptr;
    QPointer<QAbstractItemDelegate> FDelegate;          // ours, on the attached view
    QPointer<QAbstractItemDelegate> FPreviousDelegate;  // the view's own, given back on detaching
};

} // namespace talvex
