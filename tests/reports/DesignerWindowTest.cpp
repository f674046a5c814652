// The designer window as an operator uses it: fields dragged from the data
// tree, objects moved and resized with keys and mouse, undo and redo, save and
// reload, preview, and a look at a purchase receipt on continuous paper.
#include "DesignFixture.h"
#include "frameworks/AppContext.h"
#include "frameworks/Notifier.h"
#include "reports/ReportDesignCanvas.h"
#include "reports/ReportDesignDialogs.h"
#include "reports/ReportDesignProps.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"
#include "reports/Tfm_ReportDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

class DesignerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillReceiptData(data);
        dlg.resize(1400, 900);
    }
    ReportDesign& d() { return *dlg.design(); }
    // Drops a tree entry on the canvas at a band's point, as a drag would.
    void dropEntry(const QString& group, const QString& name, int band, QPoint bandPos) {
        QTreeWidgetItem* item = dlg.tv_Data->find(group, name);
        ASSERT_TRUE(item) << name.toStdString();
        std::unique_ptr<QMimeData> mime(dlg.tv_Data->mimeData({item}));
        ASSERT_TRUE(mime);
        const QPoint at = dlg.canvas->viewPos(band, bandPos);
        // Entering makes the canvas the drag's target; the drop goes to the target.
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.canvas->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.canvas->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.canvas->viewport(), &drop);
    }
    ReportEngine data;
    ScriptedNotifier notes;
    Tfm_ReportDesign dlg{AppContext::program()};
};

TEST_F(DesignerWindow, PurchaseReceiptOnContinuousPaperLooksRight) {
    dlg.setReport(ReportTemplate(), data);
    test::buildReceipt(d());
    d().selectObjects({{1, 2}, {1, 3}});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QImage shot = dlg.grab().toImage();
    if (!qEnvironmentVariableIsEmpty("LNJXC_DESIGNER_PNG")) shot.save(qEnvironmentVariable("LNJXC_DESIGNER_PNG"));
    // The page is drawn: white paper with dark print on it inside the canvas.
    const QRect area(dlg.canvas->viewport()->mapTo(&dlg, QPoint(0, 0)), dlg.canvas->viewport()->size());
    int white = 0, dark = 0;
    for (int y = area.top(); y < area.bottom(); y += 3)
        for (int x = area.left(); x < area.right(); x += 3) {
            const QColor c = shot.pixelColor(x, y);
            if (c == Qt::white) ++white;
            else if (c.lightness() < 80) ++dark;
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(dark, 50);
    // The lines' band chosen by its caption: the sheet shows the band's settings.
    d().selectBand(3);
    EXPECT_FALSE(dlg.props->grp_Band->isHidden());
    EXPECT_EQ(dlg.props->cmb_DetailKey->currentText(), QStringLiteral("BillNo"));
    if (!qEnvironmentVariableIsEmpty("LNJXC_DESIGNER_BAND_PNG")) dlg.grab().save(qEnvironmentVariable("LNJXC_DESIGNER_BAND_PNG"));
}

// A title band and the bill's band.
ReportTemplate twoBands() {
    ReportTemplate t;
    t.bands = {test::band(BandKind::ReportTitle, 150, {}), test::band(BandKind::MasterData, 200, {}, QStringLiteral("报表字段"))};
    return t;
}

TEST_F(DesignerWindow, DragMoveResizeUndoRedoSaveAndReload) {
    dlg.setReport(twoBands(), data);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    std::vector<ReportTemplate> states{d().reportTemplate()};
    auto step = [&](const char* what) {
        EXPECT_EQ(d().undoStack()->count(), int(states.size())) << what;
        states.push_back(d().reportTemplate());
    };

    // The supplier dragged from the tree onto the bill's band.
    dropEntry(QStringLiteral("报表字段"), QStringLiteral("供应商"), 1, {103, 41});
    const auto& objs = [&]() -> const std::vector<ReportObject>& { return d().reportTemplate().bands[1].objects; };
    ASSERT_EQ(objs().size(), 2u);
    EXPECT_EQ(objs()[0].text, QStringLiteral("供应商："));
    EXPECT_EQ(objs()[1].text, QStringLiteral("[报表字段.供应商]"));
    EXPECT_EQ(QPoint(objs()[0].x, objs()[0].y), QPoint(100, 40)) << "snapped to the 2 mm grid";
    step("drop");

    // Clicked, the value alone is selected; the keys move it by 1 mm and 0.1 mm and resize it.
    const ReportObject value = objs()[1];
    QTest::mouseClick(dlg.canvas->viewport(), Qt::LeftButton, {}, dlg.canvas->viewPos(1, {value.x + 50, value.y + 30}));
    ASSERT_EQ(d().selection().objects, (std::vector<ObjectRef>{{1, 1}}));
    QTest::keyClick(dlg.canvas, Qt::Key_Right);
    EXPECT_EQ(objs()[1].x, value.x + 10);
    step("right");
    QTest::keyClick(dlg.canvas, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(objs()[1].y, value.y + 1);
    step("ctrl down");
    QTest::keyClick(dlg.canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(objs()[1].width, value.width + 10);
    step("shift right");
    QTest::keyClick(dlg.canvas, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(objs()[1].height, value.height - 1);
    step("ctrl shift up");

    // Dragged with the mouse: its corner lands on the grid.
    const double px = dlg.canvas->scale();  // pixels per 0.1 mm
    const QPoint from = dlg.canvas->viewPos(1, {objs()[1].x + 40, objs()[1].y + 20});
    QTest::mousePress(dlg.canvas->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(dlg.canvas->viewport(), from + QPoint(int(95 * px), int(33 * px)));
    QTest::mouseRelease(dlg.canvas->viewport(), Qt::LeftButton, {}, from + QPoint(int(95 * px), int(33 * px)));
    EXPECT_EQ(objs()[1].x % 20, 0);
    EXPECT_EQ(objs()[1].y % 20, 0);
    EXPECT_NEAR(objs()[1].x, value.x + 10 + 95, 10);
    EXPECT_NEAR(objs()[1].y, value.y + 1 + 33, 10);
    step("mouse move");

    // Its bottom right handle dragged: the corner lands on the grid, the top left stays.
    const ReportObject moved = objs()[1];
    const QPoint corner = dlg.canvas->viewPos(1, {moved.x + moved.width, moved.y + moved.height}) - QPoint(1, 1);
    QTest::mousePress(dlg.canvas->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(dlg.canvas->viewport(), corner + QPoint(int(61 * px), int(41 * px)));
    QTest::mouseRelease(dlg.canvas->viewport(), Qt::LeftButton, {}, corner + QPoint(int(61 * px), int(41 * px)));
    EXPECT_EQ(QPoint(objs()[1].x, objs()[1].y), QPoint(moved.x, moved.y));
    EXPECT_EQ((objs()[1].x + objs()[1].width) % 20, 0);
    EXPECT_EQ((objs()[1].y + objs()[1].height) % 20, 0);
    EXPECT_GT(objs()[1].width, moved.width + 40);
    step("mouse resize");

    // Undo walks back through every state, redo forward again.
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        dlg.act_Undo->trigger();
        ASSERT_EQ(d().reportTemplate(), states[size_t(i)]) << "undo to state " << i;
    }
    EXPECT_FALSE(dlg.act_Undo->isEnabled());
    for (size_t i = 1; i < states.size(); ++i) {
        dlg.act_Redo->trigger();
        ASSERT_EQ(d().reportTemplate(), states[i]) << "redo to state " << i;
    }

    // Saved and opened again: the same template.
    QTemporaryDir dir;
    dlg.FileName = dir.filePath(QStringLiteral("001.rmf"));
    ASSERT_TRUE(dlg.save()) << notes.lastInfo().toStdString();
    EXPECT_TRUE(notes.questions.isEmpty()) << "every name is the form's";
    EXPECT_FALSE(d().isModified());
    ReportEngine back;
    QString error;
    ASSERT_TRUE(back.loadFile(dlg.FileName, &error));
    EXPECT_EQ(back.reportTemplate(), states.back());
    Tfm_ReportDesign again(AppContext::program());
    again.setReport(back.reportTemplate(), data);
    EXPECT_EQ(again.design()->reportTemplate(), states.back());
}

TEST_F(DesignerWindow, RubberBandShiftClickAndTheSheetEditEverySelected) {
    ReportTemplate t = twoBands();
    for (int i = 0; i < 3; ++i) {
        ReportObject o;
        o.x = 100 + i * 400;
        o.y = 20;
        o.width = 300;
        o.height = 60;
        o.text = QString::number(i);
        t.bands[1].objects.push_back(o);
    }
    dlg.setReport(t, data);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A rubber band from empty paper over the first two boxes.
    QWidget* vp = dlg.canvas->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, dlg.canvas->viewPos(1, {50, 150}));
    QTest::mouseMove(vp, dlg.canvas->viewPos(1, {700, 50}));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, dlg.canvas->viewPos(1, {700, 50}));
    EXPECT_EQ(d().selection().objects, (std::vector<ObjectRef>{{1, 0}, {1, 1}}));
    // Shift+click adds the third and takes the first away.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, dlg.canvas->viewPos(1, {1000, 40}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, dlg.canvas->viewPos(1, {200, 40}));
    EXPECT_EQ(d().selection().objects, (std::vector<ObjectRef>{{1, 1}, {1, 2}}));
    // The sheet's values apply to every selected object, as one step each.
    dlg.props->edt_Top->setValue(7.5);
    dlg.props->chk_Bold->setChecked(true);
    EXPECT_EQ(d().undoStack()->count(), 2);
    for (int i : {1, 2}) {
        EXPECT_EQ(d().reportTemplate().bands[1].objects[size_t(i)].y, 75);
        EXPECT_TRUE(d().reportTemplate().bands[1].objects[size_t(i)].font.bold);
    }
    EXPECT_EQ(d().reportTemplate().bands[1].objects[0].y, 20);
    // A click on a band's caption shows its properties; its height in mm.
    QTest::mouseClick(vp, Qt::LeftButton, {}, dlg.canvas->viewPos(1, {300, -ReportDesign::kCaptionHeight / 2}));
    EXPECT_EQ(d().selection().band, 1);
    EXPECT_FALSE(dlg.props->grp_Band->isHidden());
    EXPECT_DOUBLE_EQ(dlg.props->edt_BandHeight->value(), 20.0);
    // Its bottom edge dragged down 10 mm (on the grid).
    const QPoint edge = dlg.canvas->viewPos(1, {600, 200});
    QTest::mousePress(vp, Qt::LeftButton, {}, edge);
    QTest::mouseMove(vp, edge + QPoint(0, int(101 * dlg.canvas->scale())));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, edge + QPoint(0, int(101 * dlg.canvas->scale())));
    EXPECT_EQ(d().reportTemplate().bands[1].height, 300);
}

TEST_F(DesignerWindow, BandSheetSetsLinksAndTheClipboardCarriesObjects) {
    dlg.setReport(ReportTemplate(), data);
    test::buildReceipt(d());
    const ReportTemplate& t = d().reportTemplate();
    int detail = -1, header = -1;
    for (size_t i = 0; i < t.bands.size(); ++i) {
        if (t.bands[i].kind == BandKind::DetailData) detail = int(i);
        if (t.bands[i].kind == BandKind::ColumnHeader) header = int(i);
    }
    // The lines' band: its master is offered from the data bands above it.
    d().selectBand(detail);
    ReportPropertySheet& p = *dlg.props;
    EXPECT_FALSE(p.cmb_Master->isHidden());
    EXPECT_TRUE(p.cmb_GroupBy->isHidden());
    EXPECT_EQ(p.cmb_Master->currentText(), QStringLiteral("主数据1"));
    p.cmb_Master->setCurrentIndex(0);  // "（上方的主数据）"
    emit p.cmb_Master->activated(0);
    EXPECT_TRUE(t.bands[size_t(detail)].master.isEmpty());
    EXPECT_EQ(t.bands[size_t(detail)].masterKey, QStringLiteral("BillNo"));
    // The column header: which data band it heads.
    d().selectBand(header);
    EXPECT_FALSE(p.cmb_DataBand->isHidden());
    EXPECT_EQ(p.cmb_DataBand->currentText(), QStringLiteral("明细数据1"));
    EXPECT_FALSE(p.chk_Repeat->isHidden());
    p.chk_Repeat->setChecked(false);
    EXPECT_FALSE(t.bands[size_t(header)].repeatOnEveryPage);

    // Cut, then pasted twice: back in place, then beside.
    d().selectObjects({{header, 0}, {header, 1}});
    const ReportObject first = t.bands[size_t(header)].objects[0];
    const size_t n = t.bands[size_t(header)].objects.size();
    dlg.cut();
    EXPECT_EQ(t.bands[size_t(header)].objects.size(), n - 2);
    d().selectBand(header);
    dlg.paste();
    ASSERT_EQ(t.bands[size_t(header)].objects.size(), n);
    EXPECT_EQ(t.bands[size_t(header)].objects[n - 2], first);
    dlg.paste();
    EXPECT_EQ(t.bands[size_t(header)].objects[n].x, first.x + 20);
}

TEST_F(DesignerWindow, InsertToolsPlaceObjectsWhereClicked) {
    dlg.setReport(twoBands(), data);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.act_Text->trigger();
    QTest::mouseClick(dlg.canvas->viewport(), Qt::LeftButton, {}, dlg.canvas->viewPos(0, {301, 19}));
    ASSERT_EQ(d().reportTemplate().bands[0].objects.size(), 1u);
    const ReportObject& t = d().reportTemplate().bands[0].objects[0];
    EXPECT_EQ(t.text, QStringLiteral("文本"));
    EXPECT_EQ(QRect(t.x, t.y, t.width, t.height), QRect(300, 20, 300, 60));
    EXPECT_FALSE(dlg.canvas->insertKind()) << "one object per click";
    // A line dragged out across the band.
    dlg.act_Line->trigger();
    QWidget* vp = dlg.canvas->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, dlg.canvas->viewPos(1, {0, 100}));
    QTest::mouseMove(vp, dlg.canvas->viewPos(1, {1500, 100}));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, dlg.canvas->viewPos(1, {1500, 100}));
    ASSERT_EQ(d().reportTemplate().bands[1].objects.size(), 1u);
    const ReportObject& line = d().reportTemplate().bands[1].objects[0];
    EXPECT_EQ(line.kind, ObjectKind::Line);
    EXPECT_EQ(QRect(line.x, line.y, line.width, line.height), QRect(0, 100, 1500, 0));
    // A picture takes JPEG or PNG only.
    QTemporaryDir dir;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("logo.png"))));
    QFile other(dir.filePath(QStringLiteral("logo.bmp")));
    ASSERT_TRUE(img.save(other.fileName(), "BMP"));
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.width = pic.height = 200;
    d().insertObject(0, pic, QStringLiteral("插入"));
    EXPECT_FALSE(dlg.loadPicture(other.fileName()));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,只能载入JPEG或PNG格式的图片!"));
    ASSERT_TRUE(dlg.loadPicture(dir.filePath(QStringLiteral("logo.png"))));
    EXPECT_EQ(QImage::fromData(d().reportTemplate().bands[0].objects[1].picture).size(), QSize(20, 10));
}

TEST_F(DesignerWindow, PreviewUsesTheFormsRowsOrSamples) {
    QStringList seen;
    ReportFlows::Hooks h;
    h.preview = [&seen](ReportPreview& p) { seen = p.document().pageTexts(0); };
    ReportFlows::setHooks(h);
    dlg.setReport(ReportTemplate(), data);
    test::buildReceipt(d());
    dlg.preview();
    EXPECT_TRUE(seen.contains(QStringLiteral("某某商贸有限公司采购进货单")));
    EXPECT_TRUE(seen.contains(QStringLiteral("不锈钢合页3号")));
    EXPECT_TRUE(seen.contains(QStringLiteral("合计金额（大写）：伍佰陆拾元整")));

    // A form without rows: made-up values, so the layout can still be judged.
    ReportEngine empty;
    for (const ReportDataSet& ds : data.dataSets())
        empty.addDataSet(ReportDataSet(ds.alias(), ds.fields(), 0, [](int, int) { return QVariant(); }));
    Tfm_ReportDesign other(AppContext::program());
    other.setReport(d().reportTemplate(), empty);
    other.preview();
    EXPECT_TRUE(seen.contains(QStringLiteral("供应商1"))) << seen.join(u'|').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("物品名称1")));
    ReportFlows::setHooks({});
}

TEST_F(DesignerWindow, SavingAsksAboutNamesTheFormLacksAndClosingAboutChanges) {
    ReportTemplate t = twoBands();
    ReportObject o;
    o.width = 500;
    o.height = 60;
    o.text = QStringLiteral("[报表字段.付款方式]");
    t.bands[1].objects.push_back(o);
    dlg.setReport(t, data);
    QTemporaryDir dir;
    dlg.FileName = dir.filePath(QStringLiteral("002.rmf"));
    notes.answers = {false};
    EXPECT_FALSE(dlg.save());
    ASSERT_EQ(notes.questions.size(), 1);
    EXPECT_TRUE(notes.questions[0].contains(QStringLiteral("[报表字段.付款方式]")));
    EXPECT_FALSE(QFile::exists(dlg.FileName));
    notes.answers = {true};
    EXPECT_TRUE(dlg.save());
    EXPECT_TRUE(QFile::exists(dlg.FileName));

    // Unsaved changes: asked on closing; No leaves the file as it was.
    d().selectObjects({{1, 0}});
    d().deleteSelection();
    dlg.show();
    notes.answers = {false};
    dlg.close();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("报表已修改,是否保存?"));
    EXPECT_FALSE(dlg.isVisible());
    ReportEngine back;
    ASSERT_TRUE(back.loadFile(dlg.FileName));
    EXPECT_EQ(back.reportTemplate().bands[1].objects.size(), 1u);
}

TEST(PageSetup, ContinuousFormsAndMarginsDownToZero) {
    ScriptedNotifier notes;
    Tfm_PageSetup dlg(notes);
    dlg.setPage(ReportPage());
    EXPECT_EQ(dlg.cmb_Paper->currentIndex(), 0);  // A4
    dlg.cmb_Paper->setCurrentIndex(2);
    emit dlg.cmb_Paper->activated(2);  // 连续纸 241×93
    for (QDoubleSpinBox* m : {dlg.edt_Left, dlg.edt_Top, dlg.edt_Right, dlg.edt_Bottom}) m->setValue(0);
    ReportPage p;
    ASSERT_TRUE(dlg.page(&p));
    EXPECT_EQ(p.paper, QStringLiteral("Custom"));
    EXPECT_EQ(QSize(p.paperWidth(), p.paperHeight()), QSize(2410, 930));
    EXPECT_EQ(p.marginLeft + p.marginTop + p.marginRight + p.marginBottom, 0);
    EXPECT_FALSE(dlg.edt_Width->isEnabled());
    // Shown again, the continuous form is recognised.
    dlg.setPage(p);
    EXPECT_EQ(dlg.cmb_Paper->currentIndex(), 2);
    // A5 turned; margins that leave nothing to print on are refused.
    dlg.cmb_Paper->setCurrentIndex(1);
    emit dlg.cmb_Paper->activated(1);
    dlg.rad_Landscape->setChecked(true);
    ASSERT_TRUE(dlg.page(&p));
    EXPECT_EQ(QSize(p.paperWidth(), p.paperHeight()), QSize(2100, 1480));
    dlg.edt_Left->setValue(110);
    dlg.edt_Right->setValue(100);
    EXPECT_FALSE(dlg.page(&p));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,页边距太大,纸上已没有打印的地方!"));
}

}  // namespace
