// A new clerk at the document forms with mouse and keyboard: the picker comes
// up in front of its document and takes Enter, an empty line grid starts its
// first line from the keyboard or a click, 增加行 puts the cursor in the new
// line, every kind refuses a document without lines with its own text, the
// stocktaking's cursor goes on to the count, the item source can be emptied.
// The tests named ...OnTheDesktop do it on a virtual screen under a window
// manager with input through the X server (tests/desktop), skipped offscreen.
#include "StockDocFixture.h"
#include "FormHelpers.h"
#include "Desktop.h"

#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"
#include "frameworks/Notifier.h"
#include "frameworks/Refer.h"
#include "frameworks/Tfm_BaseForm.h"
#include "frameworks/WindowPlacement.h"
#include "masterdata/MasterdataForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// Stands in for the goods picker where a test only counts what opened.
class CountingPicker : public PickerOpener {
public:
    CountingPicker() { install(this); }
    ~CountingPicker() override { install(nullptr); }
    Outcome open(AppContext&, const CatalogueInfo& cat, const PickFilter&, QWidget*) override {
        opened << cat.formName;
        return {};
    }
    QStringList opened;
};

class ClerkFormTest : public StockDocTest {
protected:
    void SetUp() override {
        StockDocTest::SetUp();
        registerDocumentForms();
        KeyNavigator::install();  // Enter and the arrows between controls, as the program runs
        WindowPlacement::install();
        QStringList rights;
        for (const DocumentKind* k : documentKinds()) rights << receiptRights(k->rightsPrefix);
        login(rights);
    }
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        StockDocTest::TearDown();
    }
    TStockDocumentForm* open(TBillType kind) {
        auto* f = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), kind, TOpenMode::Add, {}, nullptr));
        if (f) {
            forms_.emplace_back(f);
            QApplication::setActiveWindow(f);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return f;
    }
    // The header a save asks for before the lines: stores and partner.
    void fillHeader(TStockDocumentForm* f) {
        DocumentModel& m = f->model();
        const DocumentKind& k = m.kind();
        m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
        if (k.has(hpSecondStore)) m.setStore2(TRecordId(store2), QStringLiteral("二号仓库"));
        if (k.has(hpPartner)) {
            const bool supplies = k.partnerTypes.contains(QStringLiteral("供应商"));
            m.setPartner(TRecordId(supplies ? supplier : customer), supplies ? QStringLiteral("华南五金供应商") : QStringLiteral("零售客户"));
        }
    }
    static QTableView* table(TStockDocumentForm* f) { return f->gd_list()->table(); }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    static int column(TStockDocumentForm* f, LineField field) { return f->gd_list()->model()->columnOf(field); }
    // 增加行 as the operator reaches it with the mouse: a right-click on line
    // `row`'s remark (or below the lines when there is none), then the item.
    static bool addRowByMenu(TStockDocumentForm* f, int row) {
        QTableView* t = table(f);
        const QPoint at = row >= 0 ? t->visualRect(t->model()->index(row, column(f, LineField::memo))).center()
                                   : QPoint(30, t->viewport()->height() - 8);
        return chooseFromContextMenu(t, at, f->gd_list()->N3);
    }

    // A new document of `kind` on a desktop: framed by the window manager,
    // active, its title bar and frame on the screen.
    TStockDocumentForm* openOnTheDesktop(TBillType kind) {
        TStockDocumentForm* f = open(kind);
        if (!f) return nullptr;
        EXPECT_TRUE(desktop::showFramed(f));
        EXPECT_TRUE(desktop::waitFor([f] { return QApplication::activeWindow() == f && QApplication::focusWidget(); }));
        EXPECT_TRUE(desktop::area(f).contains(f->frameGeometry())) << "title bar and frame on the screen";
        return f;
    }
    static bool focusReaches(const char* name) {
        return desktop::waitFor([name] { return focusName() == QLatin1String(name); }, 3000);
    }
    // 增加行 from the grid's menu, opened by a right-click below the lines and
    // chosen by Down and Enter on the keyboard or by a click on the item.
    static bool addRowFromTheMenu(TStockDocumentForm* f, bool byMouse) {
        QTableView* t = table(f);
        bool chosen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            poll.stop();
            chosen = true;
            // The menu runs its own loop: the operator's input comes from outside it.
            QStringList args;
            if (byMouse) {
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(f->gd_list()->N3).center());
                args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y()) << QStringLiteral("click")
                     << QStringLiteral("1");
            } else {
                args << QStringLiteral("key") << QStringLiteral("Down") << QStringLiteral("Return");
            }
            QProcess::startDetached(QStringLiteral("xdotool"), args);
        });
        poll.start();
        desktop::clickAt(t->viewport(), QPoint(t->viewport()->width() / 2, t->viewport()->height() - 10), 3);
        const bool closed = desktop::waitFor([&] { return chosen && !QApplication::activePopupWidget(); });
        poll.stop();
        return closed;
    }
    QString storeCode(qint64 id) { return dm().scalar(QStringLiteral("SELECT code FROM tBase WHERE AutoID = ?"), {id}).toString(); }

    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
};

// The supplier picker of a purchase receipt: owned by the form, in front of
// it and active; Enter chooses the focused row.
TEST_P(ClerkFormTest, PickerComesUpInFrontOfItsDocumentAndEnterChooses) {
    registerMasterdataForms();
    PickerOpener::install(nullptr);  // the program's own picker
    addPartner(QStringLiteral("U009"), QStringLiteral("北方工具厂"), QStringLiteral("供应商"));
    TStockDocumentForm* f = open(TBillType::btCG);
    ASSERT_NE(f, nullptr);
    bool seen = false, owned = false, transient = false, active = false;
    QString chosenBefore;
    int ticks = 0;
    QTimer operatorAtThePicker;
    operatorAtThePicker.setInterval(0);
    QObject::connect(&operatorAtThePicker, &QTimer::timeout, [&] {
        auto* list = qobject_cast<TListBase*>(QApplication::activeModalWidget());
        if (!list) return;
        // Give the window system its turn to activate the new window.
        if (QApplication::activeWindow() != list && ++ticks < 200) return;
        operatorAtThePicker.stop();
        seen = true;
        owned = list->parentWidget() == f;
        transient = list->windowHandle() && list->windowHandle()->transientParent() == f->windowHandle();
        active = QApplication::activeWindow() == list;
        // A picture of the document with its picker in front.
        const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
        if (!dir.isEmpty() && GetParam() == Engine::SQLite) {
            QDir().mkpath(dir);
            const QRect both = f->frameGeometry().united(list->frameGeometry());
            QPixmap shot(both.size());
            shot.fill(Qt::darkGray);
            QPainter p(&shot);
            p.drawPixmap(f->geometry().topLeft() - both.topLeft(), f->grab());
            p.drawPixmap(list->geometry().topLeft() - both.topLeft(), list->grab());
            p.end();
            shot.save(QDir(dir).filePath(QStringLiteral("document-with-picker.png")));
        }
        const int row = list->grid()->findRow(QStringLiteral("code"), QStringLiteral("U009"));
        list->grid()->setCurrentRow(row);
        list->grid()->itemView()->setFocus();
        QTest::keyClick(list->grid()->itemView(), Qt::Key_Return);
    });
    operatorAtThePicker.start();
    f->edt_Unit->pick();
    ASSERT_TRUE(seen) << "the picker opened";
    EXPECT_TRUE(owned) << "owned by the document";
    EXPECT_TRUE(transient) << "its window stands in front of the document's";
    EXPECT_TRUE(active) << "the picker takes the keyboard";
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f->edt_Unit->text(), QStringLiteral("北方工具厂")) << "Enter chose the focused row";
    EXPECT_GT(f->model().header().bill.UnitID, 0);
}

// An empty grid while entering: Down, Enter, Ctrl+Enter and a click each start
// the first line with the cursor in its goods cell (Ctrl+Enter then opens the
// goods picker); in view mode nothing is added.
TEST_P(ClerkFormTest, EmptyGridStartsItsFirstLineFromTheKeyboardOrAClick) {
    CountingPicker picker;
    struct Case {
        const char* name;
        Qt::Key key;  // Qt::Key_unknown: a click
        Qt::KeyboardModifiers modifiers;
        bool opensPicker;
    };
    for (const Case& c : {Case{"Down", Qt::Key_Down, Qt::NoModifier, false}, Case{"Enter", Qt::Key_Return, Qt::NoModifier, false},
                          Case{"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, true}, Case{"click", Qt::Key_unknown, Qt::NoModifier, false}}) {
        SCOPED_TRACE(c.name);
        picker.opened.clear();
        TStockDocumentForm* f = open(TBillType::btCG);
        ASSERT_NE(f, nullptr);
        fillHeader(f);
        table(f)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(f->model().lineCount(), 0);
        if (c.key == Qt::Key_unknown) QTest::mouseClick(table(f)->viewport(), Qt::LeftButton, {}, QPoint(30, 12));
        else QTest::keyClick(table(f), c.key, c.modifiers);
        EXPECT_EQ(f->model().lineCount(), 1);
        EXPECT_EQ(table(f)->currentIndex().column(), column(f, LineField::Code));
        EXPECT_EQ(picker.opened, c.opensPicker ? QStringList{QStringLiteral("fm_Product")} : QStringList());
        if (!c.opensPicker) {
            EXPECT_EQ(focusName(), QStringLiteral("edt_Code")) << "the goods cell's editor is open";
        }
        f->close();
    }
    // Viewing: the grid is only looked at.
    auto* view = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), TBillType::btCG, TOpenMode::View, {}, nullptr));
    ASSERT_NE(view, nullptr);
    forms_.emplace_back(view);
    table(view)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(table(view), Qt::Key_Down);
    QTest::mouseClick(table(view)->viewport(), Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(view->model().lineCount(), 0);
}

// Every kind, from the menu's action and from the grid's own menu (a
// right-click in the grid): 增加行 puts the cursor, the keyboard included, in
// the new line's goods cell; saving with only that empty line refuses with the
// kind's own text. With a line entered and its cell open, the same from a
// right-click on that line, where a typed code lands in the new line.
TEST_P(ClerkFormTest, AddRowEntersTheNewLineAndEveryKindNamesItsMissingLines) {
    int kinds = 0;
    for (const DocumentKind* k : documentKinds()) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(k->className.toStdString() + (byMouse ? " (right-click)" : " (action)"));
            TStockDocumentForm* f = open(k->kind);
            ASSERT_NE(f, nullptr);
            fillHeader(f);
            notes.infos.clear();
            if (byMouse) {
                ASSERT_TRUE(addRowByMenu(f, -1)) << "the line menu opened";
            } else {
                f->gd_list()->N3->trigger();
            }
            EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
            ASSERT_EQ(f->model().lineCount(), 1);
            EXPECT_EQ(table(f)->currentIndex().row(), 0);
            EXPECT_EQ(table(f)->currentIndex().column(), column(f, LineField::Code));
            EXPECT_EQ(focusName(), QStringLiteral("edt_Code")) << "the keyboard is in the new line";
            f->act_Save->trigger();
            EXPECT_EQ(notes.lastInfo(), k->noLines);
            EXPECT_FALSE(k->noLines.isEmpty());
            EXPECT_TRUE(f->model().entering()) << "nothing saved";
            f->close();
        }
        ++kinds;
    }
    EXPECT_GE(kinds, 11) << "the trade and the stock documents";
    for (TBillType kind : {TBillType::btDB, TBillType::btCG, TBillType::btPF}) {
        SCOPED_TRACE(int(kind));
        TStockDocumentForm* f = open(kind);
        ASSERT_NE(f, nullptr);
        fillHeader(f);
        notes.infos.clear();
        ASSERT_TRUE(addRowByMenu(f, -1));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(f->model().line(0).bill.spid, g1);
        f->gd_list()->focusField(0, LineField::sl);
        ASSERT_EQ(focusName(), QStringLiteral("edt_sl"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        ASSERT_TRUE(addRowByMenu(f, 0)) << "the line menu opened on the first line";
        EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
        ASSERT_EQ(f->model().lineCount(), 2);
        EXPECT_EQ(f->model().line(0).bill.sl, D("2")) << "the open cell was written";
        EXPECT_EQ(table(f)->currentIndex().row(), 1);
        ASSERT_EQ(focusName(), QStringLiteral("edt_Code")) << "the keyboard is in the new line";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(f->model().line(1).bill.spid, g2) << "the typed code reached the new line";
        f->close();
    }
}

// Every kind: Tab goes from the first store box through the header's editors
// in the order they stand (row by row, left to right), then into the lines;
// none is skipped, whatever order the form made them in.
TEST_P(ClerkFormTest, TabGoesThroughTheHeaderAsItStandsAndOnIntoTheLines) {
    for (const DocumentKind* k : documentKinds()) {
        SCOPED_TRACE(k->className.toStdString());
        TStockDocumentForm* f = open(k->kind);
        ASSERT_NE(f, nullptr);
        const QStringList expected = keyboard::editorsAsTheyStand(f->Panel1, f->edt_StoreName);
        ASSERT_GE(expected.size(), 2);
        EXPECT_EQ(keyboard::tabbedThrough(f->Panel1, f->edt_StoreName).join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(f->gd_list()->isAncestorOf(QApplication::focusWidget())) << "after the header come the lines, not " << focusName().toStdString();
        f->close();
    }
}

// Stocktaking: a typed goods code and Enter go on to the count (the hidden
// condition column stands last); its handler's caption is spaced.
TEST_P(ClerkFormTest, StocktakingGoesFromTheTypedCodeToTheCount) {
    TStockDocumentForm* f = open(TBillType::btPD);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->labelOf(f->edt_Handler)->text(), QStringLiteral("经 手 人："));
    fillHeader(f);
    f->gd_list()->N3->trigger();
    ASSERT_EQ(focusName(), QStringLiteral("edt_Code"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(f->model().line(0).bill.spid, g2);
    EXPECT_EQ(table(f)->currentIndex().column(), column(f, LineField::sl)) << "on to 盘点数量, not back to 物品编码";
    EXPECT_EQ(focusName(), QStringLiteral("edt_sl"));
    // The other kinds keep their 经手人：.
    TStockDocumentForm* tj = open(TBillType::btTJ);
    ASSERT_NE(tj, nullptr);
    EXPECT_EQ(tj->labelOf(tj->edt_Handler)->text(), QStringLiteral("经手人："));
}

// Other receipt and issue: a chosen item source (use) can be set back to empty.
TEST_P(ClerkFormTest, ItemSourceAndUseCanBeClearedAgain) {
    dm().exec(QStringLiteral("INSERT INTO tBase (ccode, code, name, py, stop) VALUES (6, 'X1', '赠品', '', 0)"));
    dm().exec(QStringLiteral("INSERT INTO tBase (ccode, code, name, py, stop) VALUES (8, 'Y1', '自用', '', 0)"));
    for (const auto& [kind, name] : {std::pair{TBillType::btRK, QStringLiteral("赠品")}, std::pair{TBillType::btCK, QStringLiteral("自用")}}) {
        TStockDocumentForm* f = open(kind);
        ASSERT_NE(f, nullptr);
        QComboBox* box = f->cmb_LY;
        ASSERT_GE(box->findText(name), 0);
        EXPECT_EQ(box->itemText(0), QString()) << "an empty entry first";
        box->setCurrentIndex(box->findText(name));
        emit box->textActivated(name);
        EXPECT_EQ(f->model().header().bill.wply, name);
        box->setCurrentIndex(0);
        emit box->textActivated(QString());
        EXPECT_TRUE(f->model().header().bill.wply.isEmpty()) << "set back to empty";
        fillHeader(f);
        ASSERT_TRUE(f->model().chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
        ASSERT_TRUE(f->model().setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
        ASSERT_TRUE(f->model().save()) << notes.infos.join(u'|').toStdString();
        EXPECT_TRUE(dm().scalar(QStringLiteral("SELECT COALESCE(wply,'') FROM tRKMaster WHERE BillType=?"), {int(kind)}).toString().isEmpty());
    }
}

// The transfer's header from typed codes and Tab: each store box in turn,
// then the handler, then the lines, where the first line starts.
TEST_P(ClerkFormTest, TheTransferHeaderFromTypedCodesAndTabOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    TStockDocumentForm* f = openOnTheDesktop(TBillType::btDB);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(focusReaches("edt_StoreName")) << focusName().toStdString();
    desktop::typeText(storeCode(store));
    desktop::pressKeys({QStringLiteral("Tab")});
    ASSERT_TRUE(focusReaches("edt_StoreName2")) << "Tab from the first store box went to " << focusName().toStdString();
    desktop::typeText(storeCode(store2));
    desktop::pressKeys({QStringLiteral("Tab")});
    ASSERT_TRUE(focusReaches("edt_Handler")) << focusName().toStdString();
    EXPECT_EQ(f->model().header().bill.StoreID, store);
    EXPECT_EQ(f->model().header().bill.StoreID2, store2);
    desktop::pressKeys({QStringLiteral("Tab")});
    ASSERT_TRUE(focusReaches("edt_Code")) << "the lines start with the first line's goods cell, not " << focusName().toStdString();
    desktop::typeText(QStringLiteral("G001"));
    desktop::pressKeys({QStringLiteral("Return")});
    EXPECT_TRUE(desktop::waitFor([&] { return f->model().lineCount() == 1 && f->model().line(0).bill.spid == g1; }));
}

// The grid has the keyboard and no line: 增加行 from its menu, by keyboard or
// by mouse, puts the keyboard in the new line's goods cell, where typed text
// lands; 保存 with only that empty line says what is missing.
TEST_P(ClerkFormTest, AddRowFromTheGridsMenuAndSaveWithAnEmptyLineOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    for (TBillType kind : {TBillType::btDB, TBillType::btPF}) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(std::to_string(int(kind)) + (byMouse ? " by mouse" : " by keyboard"));
            TStockDocumentForm* f = openOnTheDesktop(kind);
            ASSERT_NE(f, nullptr);
            DocumentModel& m = f->model();
            fillHeader(f);
            table(f)->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(focusReaches("cxGrid1"));
            ASSERT_EQ(m.lineCount(), 0);

            ASSERT_TRUE(addRowFromTheMenu(f, byMouse)) << "the line menu opened and closed";
            EXPECT_EQ(m.lineCount(), 1);
            ASSERT_TRUE(focusReaches("edt_Code")) << "the keyboard stays at " << focusName().toStdString();
            desktop::typeText(QStringLiteral("G0"));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_TRUE(desktop::waitFor([&] { return editor && editor->text() == QStringLiteral("G0"); }, 3000)) << "typed text lands in the cell";
            if (editor) editor->clear();

            notes.infos.clear();
            desktop::clickAt(f->btn_Save, f->btn_Save->rect().center());
            EXPECT_TRUE(desktop::waitFor([&] { return !notes.infos.isEmpty(); }, 3000)) << "保存 says why it does not save";
            EXPECT_EQ(notes.lastInfo(), m.kind().noLines);
            EXPECT_TRUE(m.entering());
            f->close();
        }
    }
}

LNJXC_DB_SUITE(ClerkFormTest);

}  // namespace
