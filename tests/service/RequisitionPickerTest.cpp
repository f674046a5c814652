// The requisition-line picker: which requisitions it offers under which
// filters, typed text that is only ever a value, the quantity box that takes
// numbers only, and the choice of up to 100 lines.
#include "PartsFixture.h"

#include "frameworks/Grid.h"
#include "frameworks/Notifier.h"
#include "service/RequisitionForms.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTableView>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Fixture for the picker tests; each case enters its own requisitions through the PartsTest
// helpers and then queries them.
class RequisitionPicker : public PartsTest {
protected:
    // Runs the search, fails the test if it was refused, and reduces the result to its BillNo
    // column in the order returned.
    QStringList found(const service::RequisitionFilter& f) {
        const service::RequisitionSearch s = service::findRequisitions(dm(), f);
        EXPECT_TRUE(s.refusal.isEmpty()) << s.refusal.toStdString();
        QStringList out;
        for (const Row& r : s.rows) out << r.text(QStringLiteral("BillNo"));
        return out;
    }
    // Stores the date as the start of that day on the header with this AutoID, so date-window
    // filters can be tested against a chosen day.
    void setDate(qint64 id, const QDate& d) {
        dm().exec(QStringLiteral("UPDATE tRKMaster SET dtDate = ? WHERE AutoID = ?"), {d.startOfDay(), id});
    }
    // The dialog tests read the notices shown to the user back from this member.
    ScriptedNotifier notes;
};

TEST_P(RequisitionPicker, OffersApprovedRequisitionsWithOpenLines) {
    const qint64 a = enterParts(K::btLY, {{g1, "2"}, {g2, "3"}});
    const qint64 b = enterParts(K::btLY, {{g2, "1"}});
    // Entered with the last argument false; the unfiltered search below must not offer it.
    const qint64 unapproved = enterParts(K::btLY, {{g1, "2"}}, false);
    const qint64 drawn = enterParts(K::btLY, {{g1, "1"}});
    // Drawing the single line's whole quantity of 1 on a btHY entry leaves this requisition with
    // no open line, so it must not be offered either.
    enterDrawn(K::btHY, {{lineIds(drawn).at(0), "1"}});  // nothing left open
    // Only B gets a ticket number, so the ticket filter can tell B from A.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET JJDH = ? WHERE AutoID = ?"), {QStringLiteral("JJ-0815"), b});
    const QString A = billNoOf(a), B = billNoOf(b);
    (void)unapproved;

    service::RequisitionFilter all;
    // With an empty filter only A and B qualify, and they come back in entry order.
    EXPECT_EQ(found(all), (QStringList{A, B}));
    struct Case {
        const char* name;
        service::RequisitionFilter filter;
        QStringList expected;
    };
    // Starts from a default filter and lets the callback set a single field, so each case differs
    // from "all" in one field only.
    auto with = [](auto set) {
        service::RequisitionFilter f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"number contained", with([&](auto& f) { f.billNo = B.right(6); }), {B}},
        {"requisitioner's name", with([](auto& f) { f.person = QStringLiteral("张"); }), {A, B}},
        {"ticket number", with([](auto& f) { f.ticketNo = QStringLiteral("0815"); }), {B}},
        {"goods code", with([](auto& f) { f.goods = QStringLiteral("g001"); }), {A}},
        {"goods name", with([](auto& f) { f.goods = QStringLiteral("扳手"); }), {A, B}},
        {"requisitioned quantity exactly", with([](auto& f) { f.quantity = QStringLiteral(" 3 "); }), {A}},
        {"quantity as 1.0", with([](auto& f) { f.quantity = QStringLiteral("1.0"); }), {B}},
        {"% and _ keep their meaning", with([](auto& f) { f.billNo = QStringLiteral("LY%_"); }), {A, B}},
        {"quote is a character", with([](auto& f) { f.billNo = QStringLiteral("LY' OR '1'='1"); }), {}},
        {"quote in the name", with([](auto& f) { f.person = QStringLiteral("张'); DELETE FROM tRKMaster; --"); }), {}},
        {"300 characters", with([](auto& f) { f.goods = QString(300, QLatin1Char('x')); }), {}},
        {"emoji", with([](auto& f) { f.ticketNo = QStringLiteral("😀🔧"); }), {}},
        {"date window", with([](auto& f) { f.begin = QDate::currentDate().addDays(-6); f.end = QDate::currentDate(); }), {A, B}},
    };
    // SCOPED_TRACE tags any failure with the case name. Quotes, SQL fragments, 300 characters and
    // emoji must simply match nothing, while surrounding blanks around " 3 " and "1.0" still match
    // the quantities 3 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.filter), c.expected);
    }
    // The header count must be the same after all the searches, so the DELETE typed into the name
    // filter never ran.
    EXPECT_EQ(countHeaders(), 6) << "nothing typed reached the statement";

    // Dates: a requisition of last month is outside the last seven days, inside an open range.
    setDate(a, QDate::currentDate().addMonths(-1));
    service::RequisitionFilter week;
    week.begin = QDate::currentDate().addDays(-6);
    week.end = QDate::currentDate();
    // A now lies a month back, outside the seven days that end today.
    EXPECT_EQ(found(week), QStringList{B});
    // An invalid begin date leaves only the upper bound, so A comes back.
    week.begin = QDate();
    EXPECT_EQ(found(week), (QStringList{A, B}));

    // The lines shown are every open line, whatever the goods filter.
    const RowSet lines = service::openRequisitionLines(dm(), A);
    // A's two lines are both open, and the goods filters used above do not narrow this list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).text(QStringLiteral("Code")), QStringLiteral("G001"));
}

TEST_P(RequisitionPicker, TheQuantityBoxTakesNumbersOnly) {
    enterParts(K::btLY, {{g1, "2"}});
    // Letters, a quote, SQL text, an exponent too large to hold and a double minus must each be
    // refused with a message and return no rows.
    for (const char* typed : {"abc", "2'", "2 OR 1=1", "1e999999", "--2"}) {
        SCOPED_TRACE(typed);
        service::RequisitionFilter f;
        f.quantity = QString::fromUtf8(typed);
        const service::RequisitionSearch s = service::findRequisitions(dm(), f);
        EXPECT_FALSE(s.refusal.isEmpty());
        EXPECT_TRUE(s.rows.isEmpty());
    }
    service::RequisitionFilter f;
    f.quantity = QStringLiteral("abc");
    EXPECT_EQ(service::findRequisitions(dm(), f).refusal, QStringLiteral("对不起,领用数必须是数字!"));

    // In the dialog: a notice, an empty list, the dialog stays.
    service::Tfm_SelectLY dlg(ctx());
    dlg.edt_LYS->setText(QStringLiteral("两个"));
    // A refused quantity shows the notice and leaves both grids empty instead of keeping the
    // earlier rows.
    dlg.LoadRequisitions();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,领用数必须是数字!"));
    EXPECT_EQ(dlg.gd_Master->rowCount(), 0);
    EXPECT_EQ(dlg.gd_Detail->rowCount(), 0);
}

TEST_P(RequisitionPicker, ChoosesUpToAHundredLines) {
    // One requisition of 101 lines, one goods item each.
    std::vector<std::pair<qint64, const char*>> lines;
    // Each goods item is first posted into the store on a btCG bill, then takes one line with
    // quantity 1 on a single requisition.
    for (int i = 0; i < 101; ++i) {
        const qint64 g = addGoods(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("配件%1").arg(i), D("1"));
        post(K::btCG, store, {line(g, "2", "1")});
        lines.emplace_back(g, "1");
    }
    const qint64 ly = enterParts(K::btLY, lines);
    const std::vector<qint64> ids = lineIds(ly);

    service::Tfm_SelectLY dlg(ctx());
    dlg.show();  // runs the first search
    ASSERT_EQ(dlg.gd_Master->rowCount(), 1);
    ASSERT_EQ(dlg.gd_Detail->rowCount(), 101);
    // A screenshot is saved only when LNJXC_SCREENSHOTS names a directory and the run uses SQLite.
    if (const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS"); !dir.isEmpty() && GetParam() == Engine::SQLite) {
        QDir().mkpath(dir);
        dlg.grab().save(QDir(dir).filePath(QStringLiteral("Tfm_SelectLY.png")));
    }

    // Nothing selected: the line under the cursor is taken.
    dlg.gd_Detail->table()->clearSelection();
    dlg.gd_Detail->setCurrentRow(2);
    // Clearing again after moving the cursor leaves no selection, so only the cursor row, index 2,
    // can be picked.
    dlg.gd_Detail->table()->clearSelection();
    dlg.btn_SaveClick();
    EXPECT_EQ(dlg.result(), toInt(TModalResult::Ok));
    EXPECT_EQ(dlg.pickedIds(), std::vector<qint64>{ids[2]});
    // Slot 1 stays 0, which is how an unused slot reads.
    EXPECT_EQ(dlg.PickedLineIDs[1], 0);

    // 101 selected: refused, nothing returned.
    dlg.setResult(0);
    // Resetting the result and every slot shows that the refusal below neither closes the dialog
    // nor fills any slot.
    dlg.PickedLineIDs.fill(0);
    dlg.gd_Detail->table()->selectAll();
    notes.infos.clear();
    dlg.btn_SaveClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,单次选择不能大于100条!"));
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.pickedIds().empty());

    // 100 selected: all of them, in order, and the slots are full.
    dlg.gd_Detail->table()->clearSelection();
    // Rows 0 to 99 are picked one at a time, exactly the limit of 100.
    for (int r = 0; r < 100; ++r) dlg.gd_Detail->selectRow(r);
    dlg.btn_SaveClick();
    EXPECT_EQ(dlg.result(), toInt(TModalResult::Ok));
    EXPECT_EQ(dlg.pickedIds(), std::vector<qint64>(ids.begin(), ids.begin() + 100));

    // An empty lower grid: nothing to choose.
    dlg.setResult(0);
    // A bill number that matches nothing empties both grids before saving.
    dlg.edt_LYDH->setText(QStringLiteral("不存在"));
    dlg.LoadRequisitions();
    notes.infos.clear();
    dlg.btn_SaveClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无物品数据!"));
    EXPECT_EQ(dlg.result(), 0);
    // 退 出 gives 2.
    dlg.btn_CancelClick();
    EXPECT_EQ(dlg.result(), toInt(TModalResult::Cancel));
}

// Runs every test in the suite once per engine, and GetParam() reports which one is in use.
LNJXC_DB_SUITE(RequisitionPicker);

}  // namespace
