// The designer's model without its window: every edit is one undo step that
// undoes exactly, fields and tables land where an operator expects, and what
// the template reads that the form lacks is found.
#include "DesignFixture.h"
#include "reports/ReportDefaults.h"
#include "reports/ReportDesign.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

// Coordinates are in tenths of a millimetre: a move of 10 is the "1 mm" of the first case.
ReportObject box(int x, int y, int w, int h, const QString& text = {}) { return textBox(x, y, w, h, text); }

// A page header with three boxes and a data band with one.
ReportTemplate threeBoxes() {
    // 甲 spans x 100..300 and y 10..60, 乙 spans x 500..800 and y 40..120, and 丙 spans x 1200..1300
    // and y 20..50, all in a 200-high page header. The data band on 报表字段 holds one box. The
    // alignment and spreading numbers below all come from these.
    ReportTemplate t;
    ReportBand head;
    head.kind = BandKind::PageHeader;
    head.height = 200;
    head.objects = {box(100, 10, 200, 50, QStringLiteral("甲")), box(500, 40, 300, 80, QStringLiteral("乙")),
                    box(1200, 20, 100, 30, QStringLiteral("丙"))};
    ReportBand data;
    data.kind = BandKind::MasterData;
    data.dataSet = QStringLiteral("报表字段");
    data.height = 60;
    data.objects = {box(0, 0, 250, 60, QStringLiteral("[报表字段.采购单号]"))};
    t.bands = {head, data};
    return t;
}

// Each test starts with receipt data handed to the design as its data sets and variables, and with
// the three-box template loaded.
class DesignModel : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillReceiptData(data);
        d.setData(data.dataSets(), data.variables());
        d.setTemplate(threeBoxes());
    }
    // Dereferences the design's pointer for the given band and index without a check, so the
    // object must exist.
    const ReportObject& obj(int band, int index) { return *d.object({band, index}); }
    ReportEngine data;
    ReportDesign d;
};

TEST_F(DesignModel, EveryEditIsOneStepThatUndoesExactly) {
    struct Case {
        const char* name;
        std::vector<ObjectRef> selection;
        std::function<void(ReportDesign&)> edit;
        std::function<bool(const ReportTemplate&)> done;
    };
    auto at = [](const ReportTemplate& t, int b, int i) -> const ReportObject& { return t.bands[size_t(b)].objects[size_t(i)]; };
    // With 乙 (x 500..800, y 40..120) as reference, left gives x 500. Right aligns right edges at
    // 800, so 甲 (width 200) goes to 600 and 丙 (width 100) to 700. Bottom aligns at 120, giving y
    // 70 and 90. Centres across sit at 650, giving 550 and 600. Centres down sit at 80, giving 55
    // and 65.
    const std::vector<ObjectRef> three = {{0, 1}, {0, 0}, {0, 2}};  // 乙 first: the reference
    // The clamping case moves 甲 by -500, which would give x -400, so x stops at 0 while y still
    // drops from 10 to 9. The resize case adds 1 to every selected width and removes 1 from every
    // height, so 甲 becomes 201 wide and 丙 29 high.
    const Case cases[] = {
        {"move 1 mm", {{0, 0}}, [](ReportDesign& x) { x.moveSelection(10, 0); }, [&](const ReportTemplate& t) { return at(t, 0, 0).x == 110; }},
        {"move never left of the band", {{0, 0}}, [](ReportDesign& x) { x.moveSelection(-500, -1); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).x == 0 && at(t, 0, 0).y == 9; }},
        {"resize 0.1 mm", {{0, 0}, {0, 2}}, [](ReportDesign& x) { x.resizeSelection(1, -1); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).width == 201 && at(t, 0, 2).height == 29; }},
        {"align left", three, [](ReportDesign& x) { x.align(AlignKind::Left); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).x == 500 && at(t, 0, 2).x == 500; }},
        {"align right", three, [](ReportDesign& x) { x.align(AlignKind::Right); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).x == 600 && at(t, 0, 2).x == 700; }},
        {"align top", three, [](ReportDesign& x) { x.align(AlignKind::Top); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).y == 40 && at(t, 0, 2).y == 40; }},
        {"align bottom", three, [](ReportDesign& x) { x.align(AlignKind::Bottom); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).y == 70 && at(t, 0, 2).y == 90; }},
        {"centres across", three, [](ReportDesign& x) { x.align(AlignKind::HCenter); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).x == 550 && at(t, 0, 2).x == 600; }},
        {"centres down", three, [](ReportDesign& x) { x.align(AlignKind::VCenter); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).y == 55 && at(t, 0, 2).y == 65; }},
        {"same width", three, [](ReportDesign& x) { x.sameWidth(); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).width == 300 && at(t, 0, 2).width == 300; }},
        {"same height", three, [](ReportDesign& x) { x.sameHeight(); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).height == 80 && at(t, 0, 2).height == 80; }},
        // 甲 100..300, 乙 500..800, 丙 1200..1300: 600 of free space, 300 each side of 乙.
        {"spread across", three, [](ReportDesign& x) { x.distributeHorizontally(); },
         [&](const ReportTemplate& t) { return at(t, 0, 1).x == 600 && at(t, 0, 0).x == 100 && at(t, 0, 2).x == 1200; }},
        // 甲 10..60, 丙 20..50, 乙 40..120 overlap by 50: 丙 starts 2.4 mm into 甲.
        {"spread down", three, [](ReportDesign& x) { x.distributeVertically(); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).y == 10 && at(t, 0, 2).y == 36 && at(t, 0, 1).y == 40; }},
        {"to the front", {{0, 0}}, [](ReportDesign& x) { x.bringToFront(); },
         [&](const ReportTemplate& t) { return at(t, 0, 2).text == QStringLiteral("甲") && at(t, 0, 0).text == QStringLiteral("乙"); }},
        {"to the back", {{0, 2}}, [](ReportDesign& x) { x.sendToBack(); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).text == QStringLiteral("丙"); }},
        {"delete", {{0, 0}, {1, 0}}, [](ReportDesign& x) { x.deleteSelection(); },
         [](const ReportTemplate& t) { return t.bands[0].objects.size() == 2 && t.bands[1].objects.empty(); }},
        {"property on all selected", three, [](ReportDesign& x) { x.setObjectProperty(ObjectProp::FrameBottom, true); },
         [&](const ReportTemplate& t) { return at(t, 0, 0).frame == FrameBottom && at(t, 0, 1).frame == FrameBottom && at(t, 0, 2).frame == FrameBottom; }},
        {"drag into the next band", {{0, 0}}, [](ReportDesign& x) { x.dragSelection(0, 240, 0, 1); },
         [](const ReportTemplate& t) {
             // 甲 is appended after the band's own box. Its new y is the old 10 plus the 240
             // dragged, less the 200 of the page header above and one
             // ReportDesign::kCaptionHeight.
             return t.bands[0].objects.size() == 2 && t.bands[1].objects.size() == 2 && t.bands[1].objects[1].y == 240 + 10 - 200 - ReportDesign::kCaptionHeight;
         }},
        {"band height", {}, [](ReportDesign& x) { x.setBandProperty(1, BandProp::Height, 123); },
         [](const ReportTemplate& t) { return t.bands[1].height == 123; }},
        {"add a band", {}, [](ReportDesign& x) { x.addBand(BandKind::Summary); },
         [](const ReportTemplate& t) { return t.bands.size() == 3 && t.bands[2].kind == BandKind::Summary; }},
        {"move a band", {}, [](ReportDesign& x) { x.moveBand(1, -1); },
         [](const ReportTemplate& t) { return t.bands[0].kind == BandKind::MasterData; }},
        {"page", {}, [](ReportDesign& x) { ReportPage p; p.marginLeft = 0; x.setPage(p); },
         [](const ReportTemplate& t) { return t.page.marginLeft == 0; }},
    };
    // The template is reloaded before every case, so each case starts from the same boxes. The
    // count of 1 only holds if loading a template leaves an empty undo stack.
    for (const Case& c : cases) {
        d.setTemplate(threeBoxes());
        d.selectObjects(c.selection);
        // The copy taken before the edit must equal the template after undo, and isModified must
        // turn false again. That makes the state at setTemplate the clean state.
        const ReportTemplate before = d.reportTemplate();
        c.edit(d);
        EXPECT_TRUE(c.done(d.reportTemplate())) << c.name;
        EXPECT_EQ(d.undoStack()->count(), 1) << c.name;
        EXPECT_TRUE(d.isModified()) << c.name;
        const ReportTemplate after = d.reportTemplate();
        d.undoStack()->undo();
        EXPECT_EQ(d.reportTemplate(), before) << c.name;
        EXPECT_FALSE(d.isModified()) << c.name;
        // Redo must rebuild exactly the edited template, not merely something that passes the
        // case's own check.
        d.undoStack()->redo();
        EXPECT_EQ(d.reportTemplate(), after) << c.name;
    }
    // A change to nothing is no step.
    d.setTemplate(threeBoxes());
    d.selectObjects({{0, 0}});
    // 甲 already has this text, so setting it again records no step.
    d.setObjectProperty(ObjectProp::Text, QStringLiteral("甲"));
    d.align(AlignKind::Left);  // one object: nothing to align to
    EXPECT_EQ(d.undoStack()->count(), 0);
}

TEST_F(DesignModel, UndoBringsTheSelectionBackWithTheObjects) {
    // bringToFront keeps the two selected boxes in their order and moves them after 乙, giving 乙,
    // 甲, 丙. The selection therefore moves from indices 0 and 2 to 1 and 2.
    d.selectObjects({{0, 0}, {0, 2}});
    d.bringToFront();
    EXPECT_EQ(d.selection().objects, (std::vector<ObjectRef>{{0, 1}, {0, 2}})) << "the selection follows the objects";
    EXPECT_EQ(obj(0, 1).text, QStringLiteral("甲"));
    d.deleteSelection();
    EXPECT_TRUE(d.selection().objects.empty());
    // The first undo restores the deleted boxes together with their selection, and the second
    // restores the order and the original indices.
    d.undoStack()->undo();
    EXPECT_EQ(d.selection().objects, (std::vector<ObjectRef>{{0, 1}, {0, 2}}));
    d.undoStack()->undo();
    EXPECT_EQ(d.selection().objects, (std::vector<ObjectRef>{{0, 0}, {0, 2}}));
    // The expected template names the data band 主数据1. The design holds that name once the template
    // is loaded, although threeBoxes leaves it empty, and undo does not take it away.
    EXPECT_EQ(d.reportTemplate(), [] { ReportTemplate t = threeBoxes(); t.bands[1].name = QStringLiteral("主数据1"); return t; }());
}

TEST_F(DesignModel, CopyAndPasteShowTheCopyBesideTheOriginal) {
    d.selectObjects({{0, 0}, {0, 1}});
    const QByteArray clip = d.copySelection();
    // Pasting into the band the copy came from shifts it by 20 each way, so 甲 at 100,10 reappears
    // at 120,30. The copies are appended as indices 3 and 4 and become the selection.
    ASSERT_TRUE(d.paste(clip, 0));
    ASSERT_EQ(d.reportTemplate().bands[0].objects.size(), 5u);
    EXPECT_EQ(obj(0, 3).x, 120);
    EXPECT_EQ(obj(0, 3).y, 30);
    EXPECT_EQ(obj(0, 4).text, QStringLiteral("乙"));
    EXPECT_EQ(d.selection().objects, (std::vector<ObjectRef>{{0, 3}, {0, 4}}));
    ASSERT_TRUE(d.paste(clip, 1));  // in another band where nothing is in the way: same place
    EXPECT_EQ(obj(1, 1).x, 100);
    // paste returns false both for a clipboard whose object list is empty and for bytes that are
    // not its JSON.
    EXPECT_FALSE(d.paste(QByteArray("{\"objects\": []}"), 0));
    EXPECT_FALSE(d.paste(QByteArray("not ours"), 0));
}

TEST_F(DesignModel, DroppedFieldsBecomeCaptionAndValueOrAColumn) {
    d.setTemplate(ReportTemplate());
    const int title = d.addBand(BandKind::ReportTitle);
    const int master = d.addBand(BandKind::MasterData);
    // A new data band takes the first data set of the form.
    ASSERT_EQ(d.reportTemplate().bands[size_t(master)].dataSet, QStringLiteral("报表字段")) << "the form's first data set";
    // A header field on the bill's band: caption and value side by side; the band grows to take it.
    d.dropField(master, {100, 50}, test::field(QStringLiteral("报表字段"), QStringLiteral("总金额"), true, QStringLiteral("0.00")));
    // Dropping a money field with a format gives a caption ending in a full-width colon and a
    // right-aligned value box (hAlign 2) that carries the format. The value box starts where the
    // caption ends, and the band grows to 110 to take the boxes dropped at y 50.
    const ReportBand& mb = d.reportTemplate().bands[size_t(master)];
    ASSERT_EQ(mb.objects.size(), 2u);
    EXPECT_EQ(mb.objects[0].text, QStringLiteral("总金额："));
    EXPECT_EQ(mb.objects[1].text, QStringLiteral("[报表字段.总金额]"));
    EXPECT_EQ(mb.objects[1].format, QStringLiteral("0.00"));
    EXPECT_EQ(mb.objects[1].hAlign, 2);
    EXPECT_EQ(mb.objects[1].x, mb.objects[0].x + mb.objects[0].width);
    EXPECT_EQ(mb.height, 110);
    EXPECT_EQ(d.selection().objects.size(), 2u);
    // A variable and a system value.
    d.dropField(title, {0, 0}, {DesignField::Kind::Variable, QString(), QStringLiteral("单位名称")});
    // Entry 3 of the system fields yields a [DATE] box with the yyyy-MM-dd format.
    d.dropField(title, {1000, 0}, ReportDesign::systemFields()[3]);
    const ReportBand& tb = d.reportTemplate().bands[size_t(title)];
    EXPECT_EQ(tb.objects[1].text, QStringLiteral("[单位名称]"));
    EXPECT_EQ(tb.objects[2].text, QStringLiteral("[DATE]"));
    EXPECT_EQ(tb.objects[2].format, QStringLiteral("yyyy-MM-dd"));

    // A line field on a detail band: a column, with a column header made for it and linked by name.
    const int detail = d.addBand(BandKind::DetailData);
    const ReportBand& db0 = d.reportTemplate().bands[size_t(detail)];
    EXPECT_EQ(db0.dataSet, QStringLiteral("明细字段")) << "another data set than its master's";
    EXPECT_EQ(db0.master, mb.name);
    const QString detailName = db0.name;
    d.dropField(detail, {300, 0}, test::field(QStringLiteral("明细字段"), QStringLiteral("物品名称")));
    // Dropping the first line field inserts a column header at the detail band's index, which
    // pushes the detail band to detail + 1. The header links to it by the detail band's name.
    const int header = d.headerOf(detail + 1);
    ASSERT_EQ(header, detail) << "the header goes just above the lines";
    EXPECT_EQ(d.reportTemplate().bands[size_t(header)].dataBand, detailName);
    // The second field, dropped at x 310, lands on the existing column, so it is placed after the
    // last column. The header gets a caption box with the same x and width.
    d.dropField(detail + 1, {310, 0}, test::field(QStringLiteral("明细字段"), QStringLiteral("金额"), true, QStringLiteral("0.00")));
    const ReportBand& hb = d.reportTemplate().bands[size_t(header)];
    const ReportBand& db = d.reportTemplate().bands[size_t(detail + 1)];
    ASSERT_EQ(hb.objects.size(), 2u);
    ASSERT_EQ(db.objects.size(), 2u);
    EXPECT_EQ(hb.objects[0].text, QStringLiteral("物品名称"));
    EXPECT_EQ(db.objects[0].text, QStringLiteral("[明细字段.物品名称]"));
    EXPECT_EQ(db.objects[1].x, db.objects[0].x + db.objects[0].width) << "dropped on a column: placed after the last";
    EXPECT_EQ(hb.objects[1].x, db.objects[1].x);
    EXPECT_EQ(hb.objects[1].width, db.objects[1].width);

    // Printed, the lines follow their bill under the header.
    ReportEngine e;
    e.setTemplate(d.reportTemplate());
    test::fillReceiptData(e, 2);
    // mid(3) skips the three texts of the title band: the variable's caption and value, and the
    // date.
    const QStringList texts = e.prepare().pageTexts(0);
    EXPECT_EQ(texts.mid(3), (QStringList{QStringLiteral("总金额："), QStringLiteral("1520.00"), QStringLiteral("物品名称"), QStringLiteral("金额"),
                                         QStringLiteral("不锈钢合页1号"), QStringLiteral("40.00"), QStringLiteral("不锈钢合页2号"),
                                         QStringLiteral("160.00")}));
}

TEST_F(DesignModel, TableFromThreeFieldsPrintsThemForEveryRow) {
    d.setTemplate(ReportTemplate());
    const QString ds = QStringLiteral("明细字段");
    // An index of -1 in an empty template yields a column header band followed by a master data
    // band on the given data set, and all of it counts as one undo step.
    d.insertTable(-1, ds, {test::field(ds, QStringLiteral("物品编码")), test::field(ds, QStringLiteral("物品名称")),
                           test::field(ds, QStringLiteral("金额"), true, QStringLiteral("0.00"))});
    const ReportTemplate& t = d.reportTemplate();
    ASSERT_EQ(t.bands.size(), 2u);
    EXPECT_EQ(t.bands[0].kind, BandKind::ColumnHeader);
    EXPECT_EQ(t.bands[1].kind, BandKind::MasterData);
    ASSERT_EQ(t.bands[1].objects.size(), 3u);
    // The columns share the width between the margins.
    EXPECT_EQ(t.bands[1].objects[2].x + t.bands[1].objects[2].width, t.page.paperWidth() - t.page.marginLeft - t.page.marginRight);
    EXPECT_EQ(d.undoStack()->count(), 1);

    ReportEngine e;
    e.setTemplate(t);
    test::fillReceiptData(e, 5);
    const QStringList texts = e.prepare().pageTexts(0);
    QStringList expected = {QStringLiteral("物品编码"), QStringLiteral("物品名称"), QStringLiteral("金额")};
    // Row i prints code WJ00i, the hinge name with i, and i*i*40 with two decimals; row 3 gives
    // "360.00".
    for (int i = 1; i <= 5; ++i)
        expected << QStringLiteral("WJ%1").arg(i, 3, 10, QLatin1Char('0')) << QStringLiteral("不锈钢合页%1号").arg(i)
                 << QStringLiteral("%1.00").arg(i * i * 40);
    EXPECT_EQ(texts, expected);
}

TEST_F(DesignModel, BandsKeepTheirLinksWhenRenamedAndLoseThemWhenRemoved) {
    d.setTemplate(ReportTemplate());
    test::buildReceipt(d);
    const ReportTemplate& t = d.reportTemplate();
    int detail = -1, header = -1, footer = -1;
    for (size_t i = 0; i < t.bands.size(); ++i) {
        if (t.bands[i].kind == BandKind::DetailData) detail = int(i);
        if (t.bands[i].kind == BandKind::ColumnHeader) header = int(i);
        if (t.bands[i].kind == BandKind::GroupFooter) footer = int(i);
    }
    ASSERT_GE(detail, 0);
    // Renaming is refused for a name another band already has and for one that is blank once
    // trimmed.
    EXPECT_FALSE(d.setBandProperty(detail, BandProp::Name, QStringLiteral("主数据1"))) << "taken";
    EXPECT_FALSE(d.setBandProperty(detail, BandProp::Name, QStringLiteral("  "))) << "empty";
    ASSERT_TRUE(d.setBandProperty(detail, BandProp::Name, QStringLiteral("货品行")));
    // The rename reaches the column header and the group footer, which name the detail band as
    // their dataBand.
    EXPECT_EQ(t.bands[size_t(header)].dataBand, QStringLiteral("货品行"));
    EXPECT_EQ(t.bands[size_t(footer)].dataBand, QStringLiteral("货品行"));
    // Removing the detail band clears the header's link, and undo brings the link back with the
    // band.
    d.removeBand(detail);
    EXPECT_TRUE(d.reportTemplate().bands[size_t(header)].dataBand.isEmpty());
    d.undoStack()->undo();
    EXPECT_EQ(d.reportTemplate().bands[size_t(header)].dataBand, QStringLiteral("货品行"));
}

TEST_F(DesignModel, NamesTheFormLacksAreFound) {
    d.setTemplate(ReportTemplate());
    test::buildReceipt(d);
    EXPECT_TRUE(d.unknownReferences().isEmpty()) << d.unknownReferences().join(u' ').toStdString();
    ReportObject o;
    // Two names here exist in the form: 明细字段.金额 and 操作员. Inside the IIF expression, only 页数 is
    // unknown, so it is reported alone as [页数] while PAGE passes. The field inside SUM is reported
    // as a plain field reference.
    o.text = QStringLiteral("[报表字段.付款方式] [单位传真] [明细字段.金额] [操作员] [IIF(页数 > 1, PAGE, '')] [SUM(明细字段.税额)]");
    d.insertObject(0, o, QStringLiteral("插入"));
    d.setBandProperty(1, BandProp::DataSet, QStringLiteral("收款字段"));
    // Unknown names come in the order they appear in the text. The unknown data set of band 1
    // follows, in 〔〕 brackets rather than square ones.
    EXPECT_EQ(d.unknownReferences(), (QStringList{QStringLiteral("[报表字段.付款方式]"), QStringLiteral("[单位传真]"), QStringLiteral("[页数]"),
                                                  QStringLiteral("[明细字段.税额]"), QStringLiteral("〔收款字段〕")}));
}

TEST_F(DesignModel, SamplesStandInForAFormWithoutRows) {
    // A data set with the receipt's fields but no rows; its value callback is never needed.
    const ReportDataSet empty(QStringLiteral("报表字段"), data.dataSets()[0].fields(), 0, [](int, int) { return QVariant(); });
    // For a set without rows, sampleData yields three rows. Row 0 of a text field gives the
    // caption followed by 1, row 1 of a money field gives 200.50, and a date field gives a QDate.
    const ReportDataSet s = ReportDesign::sampleData(empty);
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.value(0, s.fieldIndex(QStringLiteral("供应商"))).toString(), QStringLiteral("供应商1"));
    EXPECT_EQ(s.value(1, s.fieldIndex(QStringLiteral("总金额"))).toString(), QStringLiteral("200.50"));
    EXPECT_EQ(s.value(0, s.fieldIndex(QStringLiteral("单据日期"))).typeId(), QMetaType::QDate);
}

TEST(DesignFile, SavedTemplatesReadBackEqual) {
    ReportDesign d;
    ReportEngine e;
    test::fillReceiptData(e);
    d.setData(e.dataSets(), e.variables());
    d.setTemplate(ReportTemplate());
    test::buildReceipt(d);
    QTemporaryDir dir;
    // The file is written into a temporary directory that is removed when dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("001.rmf"));
    QString error;
    ASSERT_TRUE(ReportDesign::writeFile(path, d.reportTemplate(), &error)) << error.toStdString();
    ReportEngine back;
    // The file is read back through the engine rather than the design, so the two sides agree on
    // one file format.
    ASSERT_TRUE(back.loadFile(path, &error));
    EXPECT_EQ(back.reportTemplate(), d.reportTemplate());
    // A path under directories that do not exist makes writeFile return false and fill in the
    // error text.
    EXPECT_FALSE(ReportDesign::writeFile(dir.filePath(QStringLiteral("no/such/dir/x.rmf")), d.reportTemplate(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
