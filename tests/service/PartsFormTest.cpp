// The four parts documents as forms: opened by their class names with their
// captions and editors, the requisition box and its picker, the picker mode
// kept in Config.ini, the service ticket mode with its results, and the stock
// movement detail opening each of them for viewing under its view right.
#include "PartsFixture.h"

#include "data/Config.h"
#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Grid.h"
#include "frameworks/GridLayout.h"
#include "frameworks/ListBase.h"
#include "frameworks/Refer.h"
#include "frameworks/Tfm_BaseForm.h"
#include "masterdata/MasterdataForms.h"
#include "FormHelpers.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "queries/StockReportForms.h"
#include "service/RequisitionForms.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;
using service::TPartsDocumentForm;
using namespace lnjxc::test::keyboard;

namespace {

// Adds the registration of the four parts forms to the parts fixture. It also keeps every form it
// opens so TearDown can delete them, and it holds a scripted notifier that records infos and
// questions and gives preset answers.
class PartsForms : public PartsTest {
protected:
    // The forms are registered after the parts data exists, so openDocument and
    // FormRegistry::contains can find the four class names used in the tests below.
    void SetUp() override {
        PartsTest::SetUp();
        service::registerRequisitionForms();
    }
    void TearDown() override {
        // A QPointer becomes null once its widget is destroyed elsewhere, and deleting a null
        // pointer does nothing. Forms that were already gone are therefore skipped here, and the
        // rest are deleted before the base teardown.
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        PartsTest::TearDown();
    }
    // qobject_cast gives null when openDocument returns nothing or a widget of another class. Only
    // non-null forms are kept in forms_, and every caller asserts the result is not null.
    TPartsDocumentForm* open(K kind, TOpenMode mode, TRecordId id = {}) {
        auto* f = qobject_cast<TPartsDocumentForm*>(openDocument(ctx(), kind, mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    // Created as a service ticket creates it: ticket box disabled, not shown yet.
    TPartsDocumentForm* fromTicket(K kind, TOpenMode mode, TRecordId id, const QString& ticketNo) {
        // Builds the form itself instead of going through openDocument. Mode, bill id and ticket
        // number are set before the test calls show(), because the later checks (the refusal
        // notice, the trimmed ticket number) are seen only after showing.
        auto* f = new TPartsDocumentForm(ctx(), kindOf(kind), nullptr);
        forms_.emplace_back(f);
        f->setOpenMode(mode);
        f->setBillID(id);
        f->TicketNo = ticketNo;
        // Disabling the ticket box is part of how the form is set up from a ticket.
        // TicketModeResults shows that ticketMode() is then true for the consumption but still
        // false for the return.
        f->edt_JJDH->setEnabled(false);
        return f;
    }
    // Writes PNGs only when LNJXC_SCREENSHOTS names a directory and the engine parameter is
    // SQLite, so one set of images comes from each run. Pending events are processed first so the
    // grab shows the finished layout.
    void snapshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
        if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Maps the field name to the line model's column through lineFieldOf. A column the model does
    // not have (-1) counts as not shown, as does one the table view hides.
    static bool columnShown(TPartsDocumentForm* f, const char* field) {
        auto* table = f->gd_list()->findChild<QTableView*>();
        const int c = f->gd_list()->model()->columnOf(lineFieldOf(QLatin1String(field)));
        return c >= 0 && !table->isColumnHidden(c);
    }
    // Reads the caption that the table's own model reports for the field's column, which is the
    // text the operator sees over the quantity column.
    static QString headerCaption(TPartsDocumentForm* f, const char* field) {
        auto* table = f->gd_list()->findChild<QTableView*>();
        const int c = f->gd_list()->model()->columnOf(lineFieldOf(QLatin1String(field)));
        return table->model()->headerData(c, Qt::Horizontal).toString();
    }
    // Keyboard tests need the form to be the active window so key events reach its focused editor.
    // The assert stops the test if activation never happens.
    static void activate(QWidget* w) {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Infos and questions raised by the forms are collected here. The answers list is filled just
    // before an approve so that its confirmation is answered yes.
    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
};

// A requisition and then its consumption, from the keyboard alone: header by
// typed names and codes, a line by its code and one from the goods picker
// (Ctrl+Enter, Enter), Alt+S and Alt+H; then the consumption's requisition
// box, Enter, the requisition-line picker (Enter on the requisition, Shift+Down
// and Enter on its lines), the quantities typed, Enter out of the grid, Alt+S
// and Alt+H: both documents and the requisition lines' consumed quantities
// reach the database.
TEST_P(PartsForms, ARequisitionAndItsConsumptionFromTheKeyboard) {
    // The goods picker opened with Ctrl+Enter is a masterdata list, so those forms must be
    // registered too.
    registerMasterdataForms();
    // Both are installed before the first form opens, so the keys below go through the program's
    // Enter navigation and its real pickers.
    KeyNavigator::install();
    PickerOpener::install(nullptr);  // the program's own pickers

    TPartsDocumentForm* ly = open(K::btLY, TOpenMode::Add);
    ASSERT_NE(ly, nullptr);
    activate(ly);
    // A new requisition starts with the cursor in the store box.
    EXPECT_EQ(focusName(), QStringLiteral("edt_StoreName"));
    // Part of the store's name and Enter are enough to resolve the store id.
    keys(QStringLiteral("一号"));
    key(Qt::Key_Return);
    EXPECT_EQ(ly->model().header().bill.StoreID, store);
    EXPECT_EQ(focusName(), QStringLiteral("edt_LYR"));
    // The employee is found by code, E01, which SetUp gave the first fitter.
    keys(QStringLiteral("E01"));
    key(Qt::Key_Return);
    EXPECT_EQ(ly->model().header().bill.LYRID, fitter);
    // Reaching the ticket box and then the goods code by Enter shows the header order. Arriving at
    // edt_Code puts the form in the grid, which InGrid confirms.
    ASSERT_TRUE(enterTo(QStringLiteral("edt_JJDH")));
    keys(QStringLiteral("JJ-9"));
    ASSERT_TRUE(enterTo(QStringLiteral("edt_Code")));
    EXPECT_TRUE(ly->InGrid);
    keys(QStringLiteral("G001"));
    key(Qt::Key_Return);
    ASSERT_TRUE(enterTo(QStringLiteral("edt_sl")));
    keys(QStringLiteral("3"));
    // The predicate waits until the second row is current, so the Ctrl+Enter below fills a new
    // line instead of overwriting the first.
    ASSERT_TRUE(enterTo(QStringLiteral("edt_Code"), 30, [&] { return ly->gd_list()->currentRow() == 1; }));
    {
        // The lambda runs once a TListBase appears over ly and picks the row whose code is G002.
        // The flags read afterwards show that it ran, and whether it was owned and active.
        KeyboardAt<TListBase> goods(ly, [](TListBase& picker) { chooseRow(picker, QStringLiteral("code"), QStringLiteral("G002")); });
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(goods.ran);
        EXPECT_TRUE(goods.owned);
        EXPECT_TRUE(goods.active);
    }
    ASSERT_TRUE(enterTo(QStringLiteral("edt_sl"), 30, [&] { return ly->gd_list()->currentRow() == 1; }));
    keys(QStringLiteral("2"));
    // Alt+S saves. On failure all notices are printed, and entering() being false shows the form
    // has left entry.
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << notes.infos.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(ly->model().entering());
    // The preset true answers the confirmation question that Alt+H asks before approving.
    notes.answers = {true};
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("审核成功!"));
    const qint64 lyId = ly->model().header().bill.AutoID;
    const Row lyHead = headerRow(lyId);
    // The requisition is stored with BillType 6 and the typed fitter and ticket number. Its zsl of
    // 5 is 3 of G001 plus 2 of G002.
    EXPECT_EQ(lyHead.integer(QStringLiteral("BillType")), 6);
    EXPECT_EQ(lyHead.id(QStringLiteral("LYRID")), fitter);
    EXPECT_EQ(lyHead.text(QStringLiteral("JJDH")), QStringLiteral("JJ-9"));
    EXPECT_EQ(lyHead.decimal(QStringLiteral("zsl")), D("5"));
    // The two line ids are kept in entry order; the consumed quantities at the end are checked
    // against them.
    const std::vector<qint64> req = lineIds(lyId);
    ASSERT_EQ(req.size(), 2u);
    const QString lyNo = billNoOf(lyId);
    ly->close();

    // The consumption: the cursor in the requisition box; the number typed and Enter open the picker.
    TPartsDocumentForm* hy = open(K::btHY, TOpenMode::Add);
    ASSERT_NE(hy, nullptr);
    activate(hy);
    // A new consumption starts in the requisition box, not the store box, because its store and
    // person come from the requisition.
    EXPECT_EQ(focusName(), QStringLiteral("edt_LY"));
    {
        QString preset;
        // Inside the modal picker: the text preset into its number box is recorded, only the one
        // requisition matches, and Enter moves from the requisitions to their lines. Shift+Down
        // widens the selection to both lines, and Enter takes them.
        KeyboardAt<service::Tfm_SelectLY> lines(hy, [&](service::Tfm_SelectLY& picker) {
            preset = picker.edt_LYDH->text();
            EXPECT_EQ(picker.gd_Master->rowCount(), 1);
            EXPECT_EQ(QApplication::focusWidget(), picker.gd_Master->table()) << "the cursor starts on the requisitions";
            key(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), picker.gd_Detail->table()) << "Enter goes down to the lines";
            key(Qt::Key_Down, Qt::ShiftModifier);
            key(Qt::Key_Return);
        });
        // Only the last six characters of the number are typed; the picker receives them as its
        // preset, which is checked below.
        keys(lyNo.right(6));
        key(Qt::Key_Return);
        ASSERT_TRUE(lines.ran) << "Enter in the requisition box opens the picker";
        EXPECT_TRUE(lines.owned);
        EXPECT_TRUE(lines.inFront);
        EXPECT_TRUE(lines.active);
        EXPECT_EQ(preset, lyNo.right(6));
    }
    // Both lines arrived, and the header shows the full requisition number and the fitter taken
    // from it.
    ASSERT_EQ(hy->model().lineCount(), 2) << "Shift+Down and Enter chose both lines";
    EXPECT_EQ(hy->edt_LY->text(), lyNo);
    EXPECT_EQ(hy->edt_LYR->text(), QStringLiteral("张师傅"));
    EXPECT_EQ(focusName(), QStringLiteral("edt_sl")) << "the cursor goes on to the first quantity";
    // Ctrl+A selects whatever the quantity cell holds, so the typed digit replaces it.
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("1"));
    ASSERT_TRUE(enterTo(QStringLiteral("edt_sl"), 30, [&] { return hy->gd_list()->currentRow() == 1; }));
    key(Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("2"));
    // Enter on the last line leaves the grid for the remark instead of adding a line, so the line
    // count stays 2.
    ASSERT_TRUE(enterTo(QStringLiteral("edt_Memo"))) << "Enter after the last line leaves the grid";
    EXPECT_FALSE(hy->InGrid);
    EXPECT_EQ(hy->model().lineCount(), 2);
    keys(QStringLiteral("用于JJ-9"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!")) << notes.infos.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(hy->model().entering());
    notes.answers = {true};
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("审核成功!"));
    const qint64 hyId = hy->model().header().bill.AutoID;
    const Row hyHead = headerRow(hyId);
    // BillType 7 marks the consumption. Its ticket number JJ-9 was never typed here, so it came
    // from the requisition with the pick. Its zsl of 3 is 1 plus 2.
    EXPECT_EQ(hyHead.integer(QStringLiteral("BillType")), 7);
    EXPECT_EQ(hyHead.text(QStringLiteral("JJDH")), QStringLiteral("JJ-9"));
    EXPECT_EQ(hyHead.text(QStringLiteral("memo")), QStringLiteral("用于JJ-9"));
    EXPECT_EQ(hyHead.decimal(QStringLiteral("zsl")), D("3"));
    // drawnOf returns hys and gfs. The consumption raised hys by what it drew, 1 and 2, and left
    // gfs at an empty Decimal. A missing line would give -1 for both instead.
    EXPECT_EQ(drawnOf(req[0]), std::make_pair(D("1"), Decimal()));
    EXPECT_EQ(drawnOf(req[1]), std::make_pair(D("2"), Decimal()));
}

TEST_P(PartsForms, EachFormOpensByItsClassNameWithItsEditors) {
    // One document of each kind, entered through the model, gives the View half of each case. The
    // return also draws 1 from the requisition's only line.
    const qint64 ly = enterParts(K::btLY, {{g1, "2"}});
    const qint64 hy = enterDrawn(K::btHY, {{lineIds(ly).at(0), "1"}});
    const qint64 th = enterDrawn(K::btTH, {{lineIds(ly).at(0), "1"}});
    const qint64 rj = enterParts(K::btRJ, {{g2, "1"}});
    // totals means the total and discount boxes show. drawn marks the kinds filled from
    // requisition lines: mode combo, read-only store and person, no add-row item, no stock column.
    // priced shows the dj column, and numberFixed makes the bill number read-only.
    struct Case {
        K kind;
        const char* className;
        const char16_t *title, *billNo, *store, *person, *memo, *quantity;
        qint64 viewed;
        bool totals, drawn, priced, numberFixed;
    } cases[] = {
        {K::btLY, "Tfm_LYGLEdit", u"维修领用单", u"领用单号：", u"出库仓库：", u"领 用 人：", u"备    注：", u"数量", ly, false, false, false, false},
        {K::btHY, "Tfm_HYGLEdit", u"领用转耗用单", u"耗用单号：", u"出库仓库：", u"领 用 人：", u"备注信息：", u"耗用数量", hy, true, true, true, false},
        {K::btTH, "Tfm_GFGLEdit", u"领用退回单", u"退回单号：", u"入库仓库：", u"领 用 人：", u"备    注：", u"数量", th, false, true, false, false},
        {K::btRJ, "Tfm_JJRKEdit", u"旧件入库单", u"入库单号：", u"入库仓库：", u"退 件 人：", u"备注信息：", u"数量", rj, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_TRUE(FormRegistry::contains(QLatin1String(c.className)));
        TPartsDocumentForm* f = open(c.kind, TOpenMode::Add);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf16(c.title));
        // The object name and ReportKey are the class name without its first character, for
        // example fm_HYGLEdit, which is also the layout file prefix used later.
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.className).mid(1));
        EXPECT_EQ(f->ReportKey, QString::fromLatin1(c.className).mid(1));
        EXPECT_EQ(f->labelOf(f->edt_BillNo)->text(), QString::fromUtf16(c.billNo));
        EXPECT_EQ(f->labelOf(f->edt_StoreName)->text(), QString::fromUtf16(c.store));
        EXPECT_EQ(f->labelOf(f->edt_LYR)->text(), QString::fromUtf16(c.person));
        EXPECT_EQ(f->labelOf(f->edt_JJDH)->text(), QStringLiteral("接件单号："));
        EXPECT_EQ(f->edt_JJDH->maxLength(), 30);
        bool memoLabel = false;
        // The remark label is searched for among all labels, because it sits in the header on some
        // kinds and at the foot on others.
        for (QLabel* l : f->findChildren<QLabel*>()) memoLabel |= l->text() == QString::fromUtf16(c.memo);
        EXPECT_TRUE(memoLabel);
        EXPECT_TRUE(f->edt_BillNo->text().startsWith(billPrefix(c.kind)));
        EXPECT_EQ(f->edt_BillNo->isReadOnly(), c.numberFixed) << "only the intake's proposed number cannot be changed";
        EXPECT_TRUE(f->edt_LYR->isVisible());
        EXPECT_FALSE(f->edt_Unit->isVisible());
        EXPECT_FALSE(f->edt_fkje->isVisible());
        EXPECT_FALSE(f->cmb_FKFS->isVisible());
        EXPECT_EQ(f->edt_zje->isVisible(), c.totals);
        EXPECT_EQ(f->edt_yhe->isVisible(), c.totals);
        // Only drawn kinds create cmb_Mode; on the others the pointer stays null, which is why
        // later code tests d.cmb_Mode before using it.
        EXPECT_EQ(f->cmb_Mode != nullptr, c.drawn);
        // N3 is the grid menu's add-row item, shown only where lines are entered by hand.
        EXPECT_EQ(f->gd_list()->N3->isVisible(), !c.drawn);
        EXPECT_EQ(headerCaption(f, "sl"), QString::fromUtf16(c.quantity));
        EXPECT_EQ(columnShown(f, "dj"), c.priced);
        EXPECT_EQ(columnShown(f, "CurKC"), !c.drawn);
        if (c.drawn) {
            // On drawn kinds the store and the person come from the picked requisition, so only
            // the requisition box is left for the operator.
            EXPECT_TRUE(f->edt_StoreName->isReadOnly());
            EXPECT_TRUE(f->edt_LYR->isReadOnly());
            EXPECT_FALSE(f->edt_LY->isReadOnly());
        } else {
            EXPECT_FALSE(f->edt_LYR->isReadOnly());
        }
        // Tab goes through the header in the order its editors stand.
        EXPECT_EQ(keyboard::tabbedThrough(f->Panel1).join(QLatin1Char(' ')).toStdString(),
                  keyboard::editorsAsTheyStand(f->Panel1).join(QLatin1Char(' ')).toStdString());
        snapshot(f, QString::fromLatin1(c.className) + QStringLiteral("-add"));

        // In View mode every kind shows the fitter read-only. On drawn kinds that name was copied
        // from the requisition.
        TPartsDocumentForm* v = open(c.kind, TOpenMode::View, TRecordId(c.viewed));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->model().header().bill.AutoID, c.viewed);
        EXPECT_TRUE(v->edt_LYR->isReadOnly());
        EXPECT_EQ(v->edt_LYR->text(), QStringLiteral("张师傅"));
        // f is still in Add mode, so the handler box keeps its picker button there, while the
        // viewed form v has none.
        EXPECT_TRUE(f->edt_Handler->button()->isVisible()) << "a picker button while entering";
        EXPECT_FALSE(v->edt_Handler->button()->isVisible()) << "no picker button on a document only looked at";
        EXPECT_FALSE(columnShown(v, "CurKC"));
        if (c.drawn) {
            EXPECT_TRUE(v->edt_LY->isReadOnly());
        }
        snapshot(v, QString::fromLatin1(c.className) + QStringLiteral("-view"));
    }
    // Opening all eight forms raised no info notice at all.
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(PartsForms, PickingFillsLinesAndHeaderFromTheRequisition) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}, {g2, "2"}});
    // Handler, ticket number and memo are written straight into the requisition, so the pick below
    // shows that each is copied into the consumption's header.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET Handler = ?, JJDH = ?, memo = ? WHERE AutoID = ?"),
              {QStringLiteral("王经理"), QStringLiteral("JJ-7"), QStringLiteral("空调维修"), ly});
    const std::vector<qint64> req = lineIds(ly);
    TPartsDocumentForm* f = open(K::btHY, TOpenMode::Add);
    ASSERT_NE(f, nullptr);
    // takePicked fills one line per id, in the order given, and the header from the lines'
    // requisition.
    f->takePicked(req);
    ASSERT_EQ(f->model().lineCount(), 2);
    EXPECT_EQ(f->model().line(0).bill.LYDetailID, req[0]);
    EXPECT_EQ(f->edt_LY->text(), billNoOf(ly));
    EXPECT_EQ(f->edt_StoreName->text(), QStringLiteral("一号仓库"));
    EXPECT_EQ(f->edt_LYR->text(), QStringLiteral("张师傅"));
    EXPECT_EQ(f->edt_Handler->text(), QStringLiteral("王经理"));
    EXPECT_EQ(f->edt_JJDH->text(), QStringLiteral("JJ-7"));
    EXPECT_EQ(f->edt_Memo->text(), QStringLiteral("空调维修"));
    // The quantity may go above what is open; it is saved as typed.
    ASSERT_TRUE(f->model().setLineValue(0, LineField::sl, QVariant::fromValue(D("6"))));
    f->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_FALSE(f->model().entering());
    EXPECT_TRUE(f->edt_LY->text().isEmpty()) << "emptied when the document is loaded";
    const qint64 id = f->model().header().bill.AutoID;
    EXPECT_EQ(headerRow(id).decimal(QStringLiteral("zsl")), D("8"));

    // The button removes what was picked before, also when the picker is left with 退 出;
    // the box's text goes into the picker's box that the mode names.
    ASSERT_TRUE(f->model().edit());
    ASSERT_EQ(f->model().lineCount(), 2);
    // Index 1 is the mode whose text is checked at the end. With it, the box's text goes into the
    // picker's person box.
    f->cmb_Mode->setCurrentIndex(1);
    f->edt_LY->setText(QStringLiteral("张师"));
    QString preset;
    bool emptied = false;
    // The zero-delay timer fires once the picker's modal loop is running. It records the three
    // preset boxes, checks the lines were already removed, and leaves with the cancel button.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<service::Tfm_SelectLY*>(QApplication::activeModalWidget());
        if (!picker) return;
        preset = picker->edt_LYR->text() + QLatin1Char('|') + picker->edt_LYDH->text() + QLatin1Char('|') + picker->edt_JJDH->text();
        emptied = f->model().lineCount() == 0;
        EXPECT_EQ(picker->parent(), f);
        EXPECT_GE(picker->gd_Master->rowCount(), 1);
        picker->btn_Cancel->click();
    });
    // This call returns only after the picker has closed, so the values captured above can be
    // checked.
    f->edt_LYPropertiesButtonClick();
    // The text went only into the person box: person, then requisition number, then ticket number,
    // joined by bars.
    EXPECT_EQ(preset, QStringLiteral("张师||"));
    EXPECT_TRUE(emptied);
    EXPECT_EQ(f->model().lineCount(), 0);

    // The mode is kept in Config.ini when the form closes, and shown next time.
    f->act_Cancel->trigger();
    f->close();
    // The consumption keeps its mode under SelectLYMode. The return reads SelectLYMode2, still 0,
    // so it shows its first entry.
    EXPECT_EQ(Config::sysSetInteger(QStringLiteral("SelectLYMode")), 1);
    EXPECT_EQ(Config::sysSetInteger(QStringLiteral("SelectLYMode2")), 0);
    TPartsDocumentForm* again = open(K::btHY, TOpenMode::View);
    ASSERT_NE(again, nullptr);
    // Even a View form shows the mode stored at the last close.
    EXPECT_EQ(again->cmb_Mode->currentIndex(), 1);
    EXPECT_EQ(again->cmb_Mode->currentText(), QStringLiteral("按领用人查询"));
    TPartsDocumentForm* back = open(K::btTH, TOpenMode::View);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cmb_Mode->currentText(), QStringLiteral("领用单"));
}

TEST_P(PartsForms, TicketModeResults) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    // The requisition's ticket number is changed to another value, so keeping the ticket's own
    // number after the pick is visible.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET JJDH = ? WHERE AutoID = ?"), {QStringLiteral("JJ-OTHER"), ly});

    // A new consumption for the ticket: its number, kept after a pick; result 1 after the save.
    TPartsDocumentForm* f = fromTicket(K::btHY, TOpenMode::Add, TRecordId(), QStringLiteral(" JJ20261210-0001 "));
    f->show();
    ASSERT_TRUE(f->ticketMode());
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(f->edt_JJDH->text(), QStringLiteral("JJ20261210-0001"));
    f->takePicked(lineIds(ly));
    EXPECT_EQ(f->edt_JJDH->text(), QStringLiteral("JJ20261210-0001"));
    f->act_Save->trigger();
    // A save from a ticket ends the form with the Ok result and hides it.
    EXPECT_EQ(f->result(), toInt(TModalResult::Ok));
    EXPECT_FALSE(f->isVisible());
    // MAX(AutoID) over BillType 7 finds the consumption just saved, the only one in this test.
    const qint64 hy = dm().scalar(QStringLiteral("SELECT MAX(AutoID) FROM tRKMaster WHERE BillType = 7")).toLongLong();
    EXPECT_EQ(headerRow(hy).text(QStringLiteral("JJDH")), QStringLiteral("JJ20261210-0001"));

    // 取消 gives 2 and writes nothing.
    const qint64 before = countHeaders();
    TPartsDocumentForm* c = fromTicket(K::btHY, TOpenMode::Add, TRecordId(), QStringLiteral("JJ1"));
    c->show();
    c->takePicked(lineIds(ly));
    c->act_Cancel->trigger();
    EXPECT_EQ(c->result(), toInt(TModalResult::Cancel));
    EXPECT_EQ(countHeaders(), before);

    // Editing an approved one from the ticket: refused, and only the close box is left.
    ScriptPrompter p;
    // The consumption is approved through a separate model. Opening it from the ticket in Edit
    // mode then gives the refusal notice on show, hides the tool panel and drops to View.
    auto m = modelOf(K::btHY, p);
    m->loadBill(TRecordId(hy));
    p.answers = {true};
    ASSERT_TRUE(m->approve());
    TPartsDocumentForm* e = fromTicket(K::btHY, TOpenMode::Edit, TRecordId(hy), QString());
    e->show();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,该单据已审核,不能编辑!"));
    EXPECT_FALSE(e->pnl_Tool->isVisible());
    EXPECT_EQ(e->OpenMode, TOpenMode::View);

    // The intake from a ticket: RJ, the ticket's number, "保存成功!", result 1, not approved.
    TPartsDocumentForm* rj = fromTicket(K::btRJ, TOpenMode::Add, TRecordId(), QStringLiteral("JJ2"));
    rj->show();
    EXPECT_TRUE(rj->edt_BillNo->text().startsWith(QStringLiteral("RJ")));
    rj->model().setStore(TRecordId(store), QStringLiteral("一号仓库"));
    rj->model().setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
    ASSERT_TRUE(rj->model().chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(rj->model().setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
    rj->act_Save->trigger();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(rj->result(), toInt(TModalResult::Ok));
    // BillType 16 is the intake; its ticket number is the one given to the form.
    const qint64 intake = dm().scalar(QStringLiteral("SELECT MAX(AutoID) FROM tRKMaster WHERE BillType = 16")).toLongLong();
    EXPECT_EQ(headerRow(intake).text(QStringLiteral("JJDH")), QStringLiteral("JJ2"));
    EXPECT_FALSE(approved(intake));

    // The return has no ticket mode: its ticket box is never taken as a sign.
    TPartsDocumentForm* th = fromTicket(K::btTH, TOpenMode::Add, TRecordId(), QString());
    EXPECT_FALSE(th->ticketMode());
}

TEST_P(PartsForms, TheMovementDetailOpensEachKindForViewingUnderItsViewRight) {
    // The 0623 view and print rights are added to the parts rights, and the operator logs in again
    // before any document is entered.
    QStringList rights = partsRights();
    for (TRightOp op : {TRightOp::roView, TRightOp::roPrint}) rights << rightCode(QStringLiteral("0623"), op);
    login(rights);
    const qint64 ly = enterParts(K::btLY, {{g1, "3"}});
    const qint64 th = enterDrawn(K::btTH, {{lineIds(ly).at(0), "1"}});
    const qint64 rj = enterParts(K::btRJ, {{g2, "1"}});
    Tfm_JXCMXB list(ctx());
    list.setObjectName(QStringLiteral("fm_JXCMXBchild"));
    list.show();
    // A period from yesterday to today covers the documents entered just above.
    list.setPeriod(QDate::currentDate().addDays(-1), QDate::currentDate());
    list.LoadList();
    for (const auto& [kind, id] : {std::pair{K::btLY, ly}, std::pair{K::btTH, th}, std::pair{K::btRJ, rj}}) {
        SCOPED_TRACE(toInt(kind));
        // The row is found by the BillID column's text. Double-clicking opens the document as a
        // child of the list, found below by its BillID.
        const int row = list.grid()->findRow(QStringLiteral("BillID"), QString::number(id));
        ASSERT_GE(row, 0);
        list.grid()->setCurrentRow(row);
        list.gd_ListCellDblClick();
        QApplication::processEvents();
        TPartsDocumentForm* opened = nullptr;
        for (auto* d : list.findChildren<TPartsDocumentForm*>())
            if (d->BillID == TRecordId(id)) opened = d;
        ASSERT_NE(opened, nullptr) << notes.lastInfo().toStdString();
        EXPECT_EQ(opened->OpenMode, TOpenMode::View);
        EXPECT_EQ(opened->model().header().bill.AutoID, id);
        EXPECT_EQ(opened->kind().kind, kind);
    }
    // Without the requisition's view right (060104) it stays closed.
    rights.removeAll(QStringLiteral("060104"));
    login(rights);
    const int before = int(list.findChildren<TPartsDocumentForm*>().size());
    list.grid()->setCurrentRow(list.grid()->findRow(QStringLiteral("BillID"), QString::number(ly)));
    list.gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(int(list.findChildren<TPartsDocumentForm*>().size()), before);
}

// A consumption or intake shown from a ticket without its tool panel is only
// looked at: no toolbar key (or action) deletes, approves, un-approves, adds,
// edits, browses, prints or exits. The same document opened with its panel
// answers the keys, which shows they reach the form.
TEST_P(PartsForms, NoToolbarKeyActsBehindAHiddenToolPanel) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    // The consumption is left unapproved and the intake approved, so approve and un-approve each
    // meet a state they could change; wasApproved catches either.
    const qint64 hy = enterDrawn(K::btHY, {{lineIds(ly).at(0), "1"}}, false);
    const qint64 rj = enterParts(K::btRJ, {{g2, "1"}}, true);
    // Every key is pressed with Alt; the names only label the trace.
    const std::pair<Qt::Key, const char*> toolKeys[] = {
        {Qt::Key_D, "删除"}, {Qt::Key_H, "审核"},    {Qt::Key_Q, "弃审"},    {Qt::Key_A, "添加"}, {Qt::Key_E, "编辑"},
        {Qt::Key_Home, "首页"}, {Qt::Key_End, "末页"}, {Qt::Key_PageUp, "上一页"}, {Qt::Key_P, "打印"}, {Qt::Key_X, "退出"},
    };
    for (const auto& [kind, id] : {std::pair{K::btHY, hy}, std::pair{K::btRJ, rj}}) {
        SCOPED_TRACE(toInt(kind));
        const bool wasApproved = approved(id);
        const qint64 headers = countHeaders();
        notes.infos.clear();
        notes.questions.clear();
        bool stayed = false, actionsOff = false;
        qint64 shownAfter = 0;
        // A null owner lets the lambda run on whichever parts form appears; it runs inside the
        // modal openFromTicket call.
        KeyboardAt<TPartsDocumentForm> at(nullptr, [&](TPartsDocumentForm& d) {
            for (const auto& [k, name] : toolKeys) {
                SCOPED_TRACE(name);
                QTest::keyClick(&d, k, Qt::AltModifier);
            }
            // Nor otherwise: the actions themselves do nothing.
            for (QAction* a : {d.act_Delete, d.act_SH, d.act_QS, d.act_Add, d.act_First}) a->trigger();
            actionsOff = !d.act_Delete->isEnabled() && !d.act_SH->isEnabled() && !d.act_QS->isEnabled() && !d.act_Add->isEnabled() &&
                         !d.act_Edit->isEnabled() && !d.act_End->isEnabled() && !d.btn_Print->isEnabled();
            stayed = d.isVisible() && !d.model().entering();
            shownAfter = d.model().header().bill.AutoID;
        });
        // false opens the form without its tool panel. The result is 0, neither the Ok nor the
        // Cancel value seen on save and 取消.
        EXPECT_EQ(service::openFromTicket(ctx(), kind, TOpenMode::View, TRecordId(id), QString(), false, nullptr), 0);
        ASSERT_TRUE(at.ran);
        EXPECT_TRUE(at.active);
        EXPECT_TRUE(actionsOff);
        EXPECT_TRUE(stayed) << "no key left the document or began an entry";
        EXPECT_EQ(shownAfter, id) << "no key browsed away";
        EXPECT_TRUE(notes.questions.isEmpty()) << notes.questions.join(u'|').toStdString();
        EXPECT_TRUE(notes.infos.isEmpty()) << notes.infos.join(u'|').toStdString();
        EXPECT_EQ(approved(id), wasApproved);
        EXPECT_EQ(countHeaders(), headers);
    }

    // With its panel the same consumption answers Alt+D: the delete question.
    notes.questions.clear();
    // The same consumption opened with the panel (true) has Delete enabled. Alt+D raises exactly
    // one question, the delete confirmation.
    KeyboardAt<TPartsDocumentForm> shown(nullptr, [&](TPartsDocumentForm& d) {
        EXPECT_TRUE(d.act_Delete->isEnabled());
        QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
    });
    service::openFromTicket(ctx(), K::btHY, TOpenMode::View, TRecordId(hy), QString(), true, nullptr);
    ASSERT_TRUE(shown.ran);
    EXPECT_EQ(notes.questions, QStringList{QStringLiteral("请确认是否删除当前单据")});
}

// Opened from a ticket, a save (result 1) and 取消 (result 2) close the form as
// its close box does: the picker mode goes to Config.ini and a line layout
// the operator changed is kept.
TEST_P(PartsForms, EveryCloseFromATicketKeepsModeAndLayout) {
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    struct Case {
        const char* name;
        K kind;
        bool save;
        int mode;  // the picker mode chosen (consumption only)
    } cases[] = {{"consumption saved", K::btHY, true, 2},
                 {"consumption cancelled", K::btHY, false, 1},
                 {"intake saved", K::btRJ, true, 0},
                 {"intake cancelled", K::btRJ, false, 0}};
    // The width grows each case (151 to 154), so a layout file left by an earlier case can never
    // match the expected width.
    int width = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++width;
        // The layout file is named from the form's object name plus gd_list. It is removed first,
        // so its existence afterwards proves this close wrote it.
        const QString layout = GridLayoutFile::path((c.kind == K::btHY ? QStringLiteral("fm_HYGLEdit") : QStringLiteral("fm_JJRKEdit")) +
                                                    QStringLiteral("gd_list"));
        QFile::remove(layout);
        // The mode is reset to 0 before each case. The intake has no combo, so its expected 0
        // shows it wrote nothing else.
        Config::setSysSetInteger(QStringLiteral("SelectLYMode"), 0);
        ModalScript<TPartsDocumentForm> script([&](TPartsDocumentForm& d) {
            if (d.cmb_Mode) d.cmb_Mode->setCurrentIndex(c.mode);
            // Resizing the memo column must mark the layout as changed; that flag is what the
            // close keeps.
            d.gd_list()->header()->resizeSection(d.gd_list()->model()->columnOf(LineField::memo), width);
            ASSERT_TRUE(d.LayoutChanged);
            // Returning early cancels with the lines still empty.
            if (!c.save) return d.act_Cancel->trigger();
            if (c.kind == K::btHY) {
                d.takePicked(lineIds(ly));
            } else {
                d.model().setStore(TRecordId(store), QStringLiteral("一号仓库"));
                d.model().setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
                ASSERT_TRUE(d.model().chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
                ASSERT_TRUE(d.model().setLineValue(0, LineField::sl, QVariant::fromValue(D("1"))));
            }
            d.act_Save->trigger();
        });
        // true opens the form with its tool panel, from the ticket JJ5; the script above runs
        // inside this call.
        const int result = service::openFromTicket(ctx(), c.kind, TOpenMode::Add, TRecordId(), QStringLiteral("JJ5"), true, nullptr);
        ASSERT_TRUE(script.ran);
        EXPECT_EQ(result, toInt(c.save ? TModalResult::Ok : TModalResult::Cancel)) << notes.infos.join(u'|').toStdString();
        EXPECT_EQ(Config::sysSetInteger(QStringLiteral("SelectLYMode")), c.mode);
        ASSERT_TRUE(QFile::exists(layout)) << "the changed layout was saved";
        // The next form shows the layout kept.
        TPartsDocumentForm* again = open(c.kind, TOpenMode::View);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->gd_list()->header()->sectionSize(again->gd_list()->model()->columnOf(LineField::memo)), width);
    }
}

// The remark box of the requisition and of the return is the header's last
// row (the return's after its requisition box); the consumption and the intake
// keep theirs at the foot beside the totals.
TEST_P(PartsForms, TheRemarkStandsWhereEachDocumentHasIt) {
    struct Case {
        K kind;
        bool inHeader;
    } cases[] = {{K::btLY, true}, {K::btTH, true}, {K::btHY, false}, {K::btRJ, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toInt(c.kind));
        TPartsDocumentForm* f = open(c.kind, TOpenMode::Add);
        ASSERT_NE(f, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(f->Panel1->isAncestorOf(f->edt_Memo), c.inHeader);
        EXPECT_EQ(f->Panel2->isAncestorOf(f->edt_Memo), !c.inHeader);
        // The foot panel hides when the remark is not in it, so no empty foot is left.
        EXPECT_EQ(f->Panel2->isVisible(), !c.inHeader) << "no empty foot";
        QLabel* label = f->labelOf(f->edt_Memo);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.inHeader ? QStringLiteral("备    注：") : QStringLiteral("备注信息："));
        if (!c.inHeader) continue;
        const QRect memo = f->edt_Memo->geometry();
        // Below every other header editor, and as wide as the rest of its row.
        for (QWidget* w : std::initializer_list<QWidget*>{f->edt_BillNo, f->edt_StoreName, f->edt_Handler, f->edt_JJDH})
            EXPECT_GT(memo.top(), w->geometry().bottom()) << w->objectName().toStdString();
        EXPECT_GT(memo.width(), f->edt_JJDH->width() * 2);
        EXPECT_LT(f->edt_Memo->mapTo(f, QPoint(0, 0)).y(), f->gd_list()->mapTo(f, QPoint(0, 0)).y()) << "above the lines";
        if (c.kind == K::btTH) {
            // The return's requisition box shares the remark's row, within 3 pixels vertically,
            // and ends left of it.
            EXPECT_NEAR(f->edt_LY->geometry().center().y(), memo.center().y(), 3) << "the requisition box on the remark's row";
            EXPECT_LT(f->edt_LY->geometry().right(), memo.left());
        }
        snapshot(f, QStringLiteral("remark-") + f->objectName());
    }
}

// The requisition and the intake take lines by hand: 增加行 from the grid's
// menu puts the keyboard in the new line's goods cell, and a save with only
// that empty line names the missing lines in the document's own words.
TEST_P(PartsForms, AddRowFromTheGridMenuOnTheHandEnteredKinds) {
    KeyNavigator::install();
    for (const auto& [kind, missing] : {std::pair{K::btLY, QStringLiteral("对不起,请录入领用物品明细!")},
                                        std::pair{K::btRJ, QStringLiteral("对不起,请录入入库物品明细!")}}) {
        SCOPED_TRACE(toInt(kind));
        TPartsDocumentForm* f = open(kind, TOpenMode::Add);
        ASSERT_NE(f, nullptr);
        activate(f);
        f->model().setStore(TRecordId(store), QStringLiteral("一号仓库"));
        f->model().setPerson(TRecordId(fitter), QStringLiteral("张师傅"));
        notes.infos.clear();
        QTableView* t = f->gd_list()->table();
        // A right-click near the bottom of the empty grid chooses N3. The new line's goods code
        // cell gets the keyboard.
        ASSERT_TRUE(chooseFromContextMenu(t, QPoint(30, t->viewport()->height() - 8), f->gd_list()->N3));
        ASSERT_EQ(f->model().lineCount(), 1);
        EXPECT_EQ(focusName(), QStringLiteral("edt_Code")) << "the keyboard is in the new line";
        // Saving with only the empty line raises a single notice in the kind's own words, and the
        // form stays in entry.
        f->act_Save->trigger();
        EXPECT_EQ(notes.infos, QStringList{missing});
        EXPECT_TRUE(f->model().entering());
    }
}

// Instantiates the parameterized suite. GetParam() gives each run's Engine, which snapshot tests
// against SQLite.
LNJXC_DB_SUITE(PartsForms);

}  // namespace
