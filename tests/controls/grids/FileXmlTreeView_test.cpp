#include "controls/grids/FileXmlTreeView.h"

#include <QAbstractItemDelegate>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace talvex;

TEST(FileXmlTreeView, ShowsKeysAndRefreshesAfterLoad)
{
    TFileXml doc;
    new TFileXml_Key(&doc, nullptr, fxkt_Instruction, "xml", "");
    auto* root = new TFileXml_Key(&doc, nullptr, fxkt_Element, "PRESUPUESTO", "");
    root->AddAttribute_String("NUM", "12");
    root->AddAttribute_String("CLIENTE", "Peña");
    new TFileXml_Key(&doc, root, fxkt_Comment, "", " revisado ");
    auto* line = new TFileXml_Key(&doc, root, fxkt_Element, "LINEA", "  Ventana corredera  ");
    new TFileXml_Key(&doc, line, fxkt_CData, "", "<b>");

    TFileXmlTreeView display(doc);
    QTreeWidget view;
    display.SetTreeView(&view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(0)->text(0), "?xml");
    QTreeWidgetItem* top = view.topLevelItem(1);
    EXPECT_EQ(top->text(0), QStringLiteral("PRESUPUESTO  NUM=\"12\"  CLIENTE=\"Peña\""));
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), "!--  revisado");
    EXPECT_EQ(top->child(1)->text(0), "LINEA  Ventana corredera");
    EXPECT_EQ(top->child(1)->child(0)->text(0), "![CDATA[  <b>");
    EXPECT_EQ(TFileXmlTreeView::NodeKey(top->child(1)), line);
    EXPECT_TRUE(top->isExpanded());
    EXPECT_EQ(view.currentItem(), view.topLevelItem(0));
    EXPECT_EQ(TFileXmlTreeView::FontColor(fxkt_Comment, false), QColor(100, 0, 0));
    EXPECT_EQ(TFileXmlTreeView::FontColor(fxkt_CData, true), QColor(180, 255, 180));
    EXPECT_EQ(TFileXmlTreeView::FillColor(true, Qt::white), QColor(176, 170, 255));
    view.resize(400, 200);
    view.grab();   // paints every piece without failing

    // A load refills the view.
    QTemporaryDir dir;
    const QString name = dir.filePath("otro.xml");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<PEDIDO NUM=\"3\"><LINEA>Puerta</LINEA></PEDIDO>\n");
    f.close();
    doc.LoadFrom_File(name);
    ASSERT_GE(view.topLevelItemCount(), 1);
    QTreeWidgetItem* pedido = view.topLevelItem(view.topLevelItemCount() - 1);
    EXPECT_EQ(pedido->text(0), "PEDIDO  NUM=\"3\"");
    ASSERT_EQ(pedido->childCount(), 1);
    EXPECT_EQ(pedido->child(0)->text(0), "LINEA  Puerta");

    display.SetTreeView(nullptr);
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

// The nodes point at the document's keys: they go when the keys do, on a
// Clear and when the document is destroyed before the display.
TEST(FileXmlTreeView, NodesGoWithTheKeys)
{
    auto doc = std::make_unique<TFileXml>();
    auto* root = new TFileXml_Key(doc.get(), nullptr, fxkt_Element, "PRESUPUESTO", "");
    new TFileXml_Key(doc.get(), root, fxkt_Element, "LINEA", "Ventana");
    QTreeWidget view;
    view.resize(400, 200);
    {
        TFileXmlTreeView display(*doc);
        display.SetTreeView(&view);
        ASSERT_EQ(view.topLevelItemCount(), 1);
        doc->Clear();
        EXPECT_EQ(view.topLevelItemCount(), 0);
        view.grab();
        new TFileXml_Key(doc.get(), nullptr, fxkt_Element, "PEDIDO", "");
        display.TreeView_Refresh();
        ASSERT_EQ(view.topLevelItemCount(), 1);
        EXPECT_EQ(view.topLevelItem(0)->text(0), "PEDIDO");

        doc.reset();
        EXPECT_EQ(view.topLevelItemCount(), 0);
        view.grab();
        display.TreeView_Refresh();   // no document: nothing to show
        EXPECT_EQ(view.topLevelItemCount(), 0);
    }   // the display goes after its document
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

// Attaching to an empty document shows nothing and selects nothing; nil
// detaches and clears; the same view attached again is rebuilt.
TEST(FileXmlTreeView, EmptyDocumentDetachAndReattach)
{
    TFileXml doc;
    TFileXmlTreeView display(doc);
    QTreeWidget view;
    display.SetTreeView(&view);
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(view.currentItem(), nullptr);
    doc.AddKey(nullptr, "Condicion0")->AddAttribute_String("Tipo", "1");
    display.SetTreeView(nullptr);
    EXPECT_EQ(display.TreeView(), nullptr);
    display.SetTreeView(&view);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("Condicion0  Tipo=\"1\""));
    EXPECT_EQ(view.currentItem(), view.topLevelItem(0));
}

namespace {
// Whether some pixel of the view is drawn in the text colour.
bool showsText(QTreeWidget& view)
{
    const QImage img = view.grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == Qt::black)
                return true;
    return false;
}
} // namespace

// A detached view draws its own items again with the delegate it had.
TEST(FileXmlTreeView, DetachedViewDrawsItsOwnItems)
{
    TFileXml doc;
    doc.AddKey(nullptr, "A");
    TFileXmlTreeView display(doc);
    QTreeWidget view;
    view.resize(300, 200);
    QAbstractItemDelegate* own = view.itemDelegate();
    display.SetTreeView(&view);
    display.SetTreeView(nullptr);
    new QTreeWidgetItem(&view, QStringList{"propio"});
    EXPECT_EQ(view.itemDelegate(), own);
    EXPECT_TRUE(showsText(view));
    display.SetTreeView(&view);   // attached again after a detach
    EXPECT_EQ(view.topLevelItemCount(), 1);
    EXPECT_TRUE(showsText(view));
}

// A document shows in one display: a second one takes it over, and the first
// keeps no node of the document's keys, also after the second has gone.
TEST(FileXmlTreeView, SecondDisplayTakesTheDocumentOver)
{
    TFileXml doc;
    doc.AddKey(nullptr, "A");
    TFileXmlTreeView first(doc);
    QTreeWidget view;
    view.resize(300, 200);
    first.SetTreeView(&view);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    {
        TFileXmlTreeView second(doc);
        EXPECT_EQ(view.topLevelItemCount(), 0);
        QTreeWidget other;
        second.SetTreeView(&other);
        EXPECT_EQ(other.topLevelItemCount(), 1);
    }
    doc.Clear();
    doc.LoadFrom_Bytes("<b/>");
    first.TreeView_Refresh();
    EXPECT_EQ(view.topLevelItemCount(), 0);
    view.grab();
}
