// A document entered on the operator's desktop, with input through the X
// server under a window manager: the header by typed codes and Tab, a line
// added from the grid's menu while the grid itself has the keyboard, and a
// save with nothing but an empty open line. Runs under
// tests/desktop/under-window-manager.sh; skipped offscreen.
#include "Desktop.h"
#include "StockDocFixture.h"

#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Notifier.h"
#include "frameworks/Tfm_BaseForm.h"
#include "frameworks/WindowPlacement.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

class DesktopEntry : public StockDocTest {
protected:
    void SetUp() override {
        StockDocTest::SetUp();
        registerDocumentForms();
        KeyNavigator::install();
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
    // A new document of `kind` on the screen, framed, active, the keyboard in it.
    TStockDocumentForm* open(TBillType kind) {
        auto* f = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), kind, TOpenMode::Add, {}, nullptr));
        if (!f) return nullptr;
        forms_.emplace_back(f);
        EXPECT_TRUE(desktop::showFramed(f));
        EXPECT_TRUE(desktop::waitFor([f] { return QApplication::activeWindow() == f && QApplication::focusWidget(); }));
        EXPECT_TRUE(desktop::area(f).contains(f->frameGeometry())) << "title bar and frame on the screen";
        return f;
    }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    static bool focusReaches(const char* name) {
        return desktop::waitFor([name] { return focusName() == QLatin1String(name); }, 3000);
    }
    static QTableView* table(TStockDocumentForm* f) { return f->gd_list()->table(); }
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

// The transfer's header from typed codes and Tab: each store box in turn,
// then the handler, then the lines, where the first line starts.
TEST_P(DesktopEntry, TheTransferHeaderFromTypedCodesAndTabOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    TStockDocumentForm* f = open(TBillType::btDB);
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
TEST_P(DesktopEntry, AddRowFromTheGridsMenuAndSaveWithAnEmptyLineOnTheDesktop) {
    LNJXC_DESKTOP_ONLY();
    for (TBillType kind : {TBillType::btDB, TBillType::btPF}) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(std::to_string(int(kind)) + (byMouse ? " by mouse" : " by keyboard"));
            TStockDocumentForm* f = open(kind);
            ASSERT_NE(f, nullptr);
            DocumentModel& m = f->model();
            m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
            if (m.kind().has(hpSecondStore)) m.setStore2(TRecordId(store2), QStringLiteral("二号仓库"));
            if (m.kind().has(hpPartner)) m.setPartner(TRecordId(customer), QStringLiteral("零售客户"));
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

// Where the window manager and the keyboard are concerned, one engine is enough.
INSTANTIATE_TEST_SUITE_P(Engines, DesktopEntry, ::testing::Values(Engine::SQLite), EngineNamer());

}  // namespace
