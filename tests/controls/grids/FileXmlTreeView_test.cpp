#include "controls/grids/FileXmlTreeView.h"

#include <QFile>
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
