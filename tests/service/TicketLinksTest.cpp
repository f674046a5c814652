// What hangs on a ticket's number: its consumption and old-parts documents
// (lists, texts, colours, buttons with their rights and the closed ticket's
// refusals, the delete and its race with an approval), the playback of its
// newest recording, and its print data with the print count.
#include "TicketLinksFixture.h"

#include "data/Paths.h"
#include "service/TicketReport.h"
#include "service/TicketTexts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lnjxc::test {
namespace {

namespace tt = service::ticketText;
using service::ConsumptionButton;
using service::TicketLinks;

// Uses the LinkedTicketTest fixture unchanged: it provides the saved ticket, the approved
// requisition and the document builders.
class TicketLinksTest : public LinkedTicketTest {};

TEST_P(TicketLinksTest, ListsWithTheirTextsAndColours) {
    // An unapproved and an approved consumption, an approved and an unapproved
    // intake; another ticket's documents stay out.
    const qint64 hy1 = consumption("2", false, "3");
    const qint64 hy2 = consumption("1", true);
    const qint64 rj1 = intake(true);
    const qint64 rj2 = intake(false);
    // The consumption under JJ20240105-0002 must not appear in the fixture ticket's lists.
    const qint64 other = newTicket(QStringLiteral("JJ20240105-0002"));
    consumption("1", false, "0", QStringLiteral("JJ20240105-0002"));

    // The links follow the model: each loadBill or add on s->model rebuilds the lists that `l`
    // reads.
    auto s = show(ticketId);
    const TicketLinks& l = *s->links;
    ASSERT_EQ(l.consumptions().size(), 2u);
    EXPECT_EQ(l.consumptions()[0].id, hy1);
    EXPECT_EQ(l.consumptions()[1].id, hy2);
    EXPECT_EQ(l.consumptions()[0].billNo, billNoOf(hy1));
    // The first is chosen: unapproved, in the window's text colour; 2 × 20 − 3.
    EXPECT_EQ(l.current(), 0);
    EXPECT_EQ(l.statusText(), QStringLiteral("【未审核】优惠后金额：37.00"));
    // An invalid colour stands for the window's text colour; the form test checks that the panel
    // shows it that way.
    EXPECT_FALSE(l.statusColor().isValid());
    ASSERT_EQ(l.lines().size(), 1);
    const Row line = l.lines().first();
    EXPECT_EQ(line.text(QStringLiteral("Code")), QStringLiteral("G001"));
    EXPECT_EQ(line.text(QStringLiteral("Name")), QStringLiteral("十字螺丝刀"));
    EXPECT_EQ(line.decimal(QStringLiteral("sl")), D("2"));
    // The line amount is 2 × 20 = 40. The discount of 3 shows only in the status text as 37.
    EXPECT_EQ(line.decimal(QStringLiteral("je")), D("40"));
    // The approved one in maroon.
    s->links->select(1);
    EXPECT_EQ(l.statusText(), QStringLiteral("【已审核】优惠后金额：20.00"));
    EXPECT_EQ(l.statusColor(), QColor(128, 0, 0));
    ASSERT_EQ(l.intakes().size(), 2u);
    // intakeText is the bill number plus a suffix for whether the intake is approved; the intakes
    // appear in entry order.
    EXPECT_EQ(service::linked::intakeText(l.intakes()[0]), billNoOf(rj1) + QStringLiteral("(已审)"));
    EXPECT_EQ(service::linked::intakeText(l.intakes()[1]), billNoOf(rj2) + QStringLiteral("(未审)"));
    EXPECT_TRUE(billNoOf(rj1).startsWith(QStringLiteral("RJ")));

    // A ticket without documents; then a new ticket being added.
    ASSERT_TRUE(s->model->loadBill(TRecordId(newTicket(QStringLiteral("JJ20240105-0003")))));
    EXPECT_TRUE(l.consumptions().empty());
    EXPECT_TRUE(l.intakes().empty());
    EXPECT_EQ(l.current(), -1);
    EXPECT_EQ(l.statusText(), QStringLiteral("【未审核】优惠后金额：0.00"));
    EXPECT_TRUE(l.lines().isEmpty());
    ASSERT_TRUE(s->model->loadBill(TRecordId(other)));
    EXPECT_EQ(l.consumptions().size(), 1u);
    // For a ticket being added, both add actions are refused without opening a form and without
    // any notice.
    ASSERT_TRUE(s->model->add());
    EXPECT_TRUE(l.consumptions().empty());
    EXPECT_FALSE(l.buttonsEnabled());
    EXPECT_FALSE(s->links->consumptionButton(ConsumptionButton::Add));
    EXPECT_FALSE(s->links->addIntake());
    EXPECT_TRUE(s->opener.calls.empty());
    EXPECT_TRUE(s->p.notices.isEmpty()) << s->p.notices.join(QLatin1Char('|')).toStdString();
}

TEST_P(TicketLinksTest, ButtonsTheirRightsAndTheClosedTicket) {
    const qint64 hy = consumption("1", false);
    const qint64 rj = intake(true);
    using C = ScriptOpener::Call;
    const QString closedText = tt::closedNoLinked();
    struct Case {
        const char* name;
        std::function<bool(TicketLinks&)> press;
        const char* missingRight;  // the right taken away; empty: all held
        bool closed;
        std::optional<C> opened;   // the form opened, or none
        QString notice;            // the refusal shown, or empty
    };
    // Wraps a consumption button into the `press` form the table expects.
    const auto btn = [](ConsumptionButton b) { return [b](TicketLinks& l) { return l.consumptionButton(b); }; };
    // Add calls pass the ticket number and show the toolbar. Edit and view pass no number, and
    // view runs without the toolbar. Viewing needs no right and still works on a closed ticket,
    // and so does viewing an intake.
    const Case cases[] = {
        {"add", btn(ConsumptionButton::Add), "", false, C{K::btHY, TOpenMode::Add, 0, ticketNo, true}, {}},
        {"add without 060201", btn(ConsumptionButton::Add), "060201", false, std::nullopt, noRightMessage()},
        {"add on a closed ticket", btn(ConsumptionButton::Add), "", true, std::nullopt, closedText},
        {"edit", btn(ConsumptionButton::Edit), "", false, C{K::btHY, TOpenMode::Edit, hy, {}, true}, {}},
        {"edit without 060202", btn(ConsumptionButton::Edit), "060202", false, std::nullopt, noRightMessage()},
        {"edit on a closed ticket", btn(ConsumptionButton::Edit), "", true, std::nullopt, closedText},
        {"delete without 060203", btn(ConsumptionButton::Delete), "060203", false, std::nullopt, noRightMessage()},
        {"delete on a closed ticket", btn(ConsumptionButton::Delete), "", true, std::nullopt, closedText},
        {"view needs no right", btn(ConsumptionButton::View), "060204", false, C{K::btHY, TOpenMode::View, hy, {}, false}, {}},
        {"view on a closed ticket", btn(ConsumptionButton::View), "", true, C{K::btHY, TOpenMode::View, hy, {}, false}, {}},
        {"intake", [](TicketLinks& l) { return l.addIntake(); }, "", false, C{K::btRJ, TOpenMode::Add, 0, ticketNo, true}, {}},
        {"intake without 062501", [](TicketLinks& l) { return l.addIntake(); }, "062501", false, std::nullopt, noRightMessage()},
        {"intake on a closed ticket", [](TicketLinks& l) { return l.addIntake(); }, "", true, std::nullopt, closedText},
        {"intake shown", [](TicketLinks& l) { return l.viewIntake(0); }, "", true, C{K::btRJ, TOpenMode::View, rj, {}, false}, {}},
    };
    // Each case logs in again with at most one right removed and sets FZFlag, which also undoes
    // the previous case's closure. A fresh show() starts the case with no opener calls and no
    // notices.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rights = ticketAndPartsRights();
        rights.removeAll(QString::fromLatin1(c.missingRight));
        login(rights);
        dm().exec(QStringLiteral("UPDATE tService SET FZFlag = ? WHERE AutoID = ?"), {c.closed ? 1 : 0, ticketId});
        auto s = show(ticketId);
        const bool acted = c.press(*s->links);
        // A press reports true exactly when it opened a form.
        EXPECT_EQ(acted, c.opened.has_value());
        ASSERT_EQ(s->opener.calls.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_TRUE(s->opener.calls[0] == *c.opened);
        }
        // last() is the refusal shown, or empty when the case expects none.
        EXPECT_EQ(s->p.last(), c.notice);
    }
}

TEST_P(TicketLinksTest, ASavedDocumentReloadsTheLists) {
    auto s = show(ticketId);
    ASSERT_TRUE(s->links->consumptions().empty());
    // The consumption form saves a document for the ticket and reports 1.
    s->opener.then = [this] { consumption("1", false); };
    s->opener.result = 1;
    ASSERT_TRUE(s->links->consumptionButton(ConsumptionButton::Add));
    EXPECT_EQ(s->links->consumptions().size(), 1u);
    EXPECT_EQ(s->links->current(), 0);
    // A form left with 取消 (result 2) reloads nothing.
    s->opener.then = [this] { intake(false); };
    s->opener.result = 2;
    ASSERT_TRUE(s->links->addIntake());
    EXPECT_TRUE(s->links->intakes().empty());
    // A later run with result 1 and no save of its own reloads the list, and finds the intake the
    // cancelled run left behind.
    s->opener.result = 1;
    s->opener.then = nullptr;
    ASSERT_TRUE(s->links->addIntake());
    EXPECT_EQ(s->links->intakes().size(), 1u);
}

TEST_P(TicketLinksTest, DeletesOnlyAnUnapprovedConsumptionWithItsLines) {
    const qint64 done = consumption("1", true);
    const qint64 open = consumption("2", false);
    const QString openNo = billNoOf(open);
    auto s = show(ticketId);
    // The approved one is refused before the question.
    ASSERT_EQ(s->links->current(), 0);
    EXPECT_FALSE(s->links->consumptionButton(ConsumptionButton::Delete));
    EXPECT_EQ(s->p.last(), QStringLiteral("对不起,该单据已审核,不能删除!"));
    EXPECT_TRUE(s->p.questions.isEmpty());
    // The unapproved one: asked, "No" keeps it; "Yes" deletes header and lines.
    s->links->select(1);
    // No answer is scripted yet, and the delete is refused after the question; the document still
    // has its one line.
    EXPECT_FALSE(s->links->consumptionButton(ConsumptionButton::Delete));
    EXPECT_EQ(s->p.questions.last(), QStringLiteral("请确认是否删除耗用单：(") + openNo + QStringLiteral(")"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {openNo}).toInt(), 1);
    s->p.answers = {true};
    EXPECT_TRUE(s->links->consumptionButton(ConsumptionButton::Delete));
    EXPECT_EQ(s->p.last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKMaster WHERE AutoID = ?"), {open}).toInt(), 0);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {openNo}).toInt(), 0);
    ASSERT_EQ(s->links->consumptions().size(), 1u);
    EXPECT_EQ(s->links->consumptions()[0].id, done);
    // Gone meanwhile: the missing text.
    const qint64 gone = consumption("1", false);
    s->links->reload();
    s->links->select(1);
    DocumentService(dm()).remove(gone);
    EXPECT_FALSE(s->links->consumptionButton(ConsumptionButton::Delete));
    EXPECT_EQ(s->p.last(), QStringLiteral("对不起,当前单据不存在!"));
}

// The operator confirms the delete while another workstation approves the
// document: the delete re-checks inside its transaction, refuses, and the
// approval with its effect on the requisition stays whole.
TEST_P(TicketLinksTest, ADeleteThatLosesToAnApprovalRefusesAndLeavesStockAlone) {
    const qint64 hy = consumption("3", false);
    const QString no = billNoOf(hy);
    // The stock balance is taken before the race and compared after it.
    const Bal before = balance(store, g1);
    auto s = show(ticketId);
    ASSERT_EQ(s->links->current(), 0);
    // The approval runs on a second connection from inside the open question, so it lands between
    // the operator's Yes and the delete.
    std::unique_ptr<Tfm_DM> other = home->openSecondConnection(QStringLiteral("approver"));
    s->p.beforeAnswer = [&] {
        const BillOutcome o = DocumentService(*other).approve(hy, QStringLiteral("审核员"));
        EXPECT_TRUE(o.ok) << o.message.toStdString();
    };
    s->p.answers = {true};
    EXPECT_FALSE(s->links->consumptionButton(ConsumptionButton::Delete));
    EXPECT_EQ(s->p.last(), QStringLiteral("对不起,该单据已审核,不能删除!"));
    other->close();
    // The document, its lines and its booking are all there.
    EXPECT_TRUE(approved(hy));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKDetail WHERE BillNo = ?"), {no}).toInt(), 1);
    // The approval has booked 3 against the requisition line.
    EXPECT_EQ(drawnOf(reqLines[0]).first, D("3"));
    const Bal after = balance(store, g1);
    EXPECT_EQ(after.sl, before.sl);
    EXPECT_EQ(after.je, before.je);
    // The list now shows it approved.
    EXPECT_EQ(s->links->statusText(), QStringLiteral("【已审核】优惠后金额：60.00"));
}

// Uses the same fixture to test the ticket's recording playback.
class TicketPlaybackTest : public LinkedTicketTest {};

TEST_P(TicketPlaybackTest, PlaysTheNewestRecordingFromTheRecordFolder) {
    // There are two recordings for the ticket that differ in fill and size, plus one under another
    // number that must be ignored.
    const QByteArray older = wav('a', 3000), newest = wav('\xB7', 70000);
    record(ticketNo, older);
    record(ticketNo, newest);
    record(QStringLiteral("JJ20240105-0009"), wav('z', 10));
    auto s = show(ticketId);
    StandInPlayer player;
    service::TicketPlayback play(*s->model, player);
    EXPECT_TRUE(play.enabled());
    EXPECT_EQ(play.hint(), QStringLiteral("播放录音"));

    play.click();
    ASSERT_EQ(player.played.size(), 1);
    const QFileInfo file(player.played[0]);
    // The newest recording is written to the Record folder under "tmp", fourteen digits and
    // ".wav", and must equal that recording byte for byte.
    EXPECT_EQ(file.absolutePath(), QFileInfo(Paths::file(QStringLiteral("Record"))).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tmp\\d{14}\\.wav$")).match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    QFile f(file.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == newest);
    EXPECT_TRUE(play.playing());
    EXPECT_EQ(play.hint(), QStringLiteral("停止播放"));
    // A one-second timer polls the player to find out when playback ends.
    EXPECT_TRUE(play.timer().isActive());
    EXPECT_EQ(play.timer().interval(), 1000);
    // The timer turns the button back once the player has stopped.
    play.tick();
    EXPECT_TRUE(play.playing());
    player.finish();
    play.tick();
    EXPECT_FALSE(play.playing());
    EXPECT_FALSE(play.timer().isActive());
    // A click while playing stops it.
    play.click();
    ASSERT_TRUE(play.playing());
    // A second click while playing stops the player itself.
    play.click();
    EXPECT_FALSE(play.playing());
    EXPECT_FALSE(player.running);
    EXPECT_TRUE(s->p.notices.isEmpty());
}

TEST_P(TicketPlaybackTest, TheMessagesWhenThereIsNoRecording) {
    const qint64 none = newTicket(QStringLiteral("JJ20240105-0002"));
    const qint64 empty = newTicket(QStringLiteral("JJ20240105-0003"));
    // This ticket's tRecord row holds a null Record.
    record(QStringLiteral("JJ20240105-0003"), QVariant(QMetaType(QMetaType::QByteArray)));
    auto s = show(none);
    StandInPlayer player;
    service::TicketPlayback play(*s->model, player);
    // No recording: the button is off; clicked all the same, the message.
    EXPECT_FALSE(play.enabled());
    play.click();
    EXPECT_EQ(s->p.last(), QStringLiteral("对不起,没找到录音文件!"));
    EXPECT_FALSE(play.playing());
    // While a new ticket is entered: the message, and the button keeps its state.
    ASSERT_TRUE(s->model->loadBill(TRecordId(empty)));
    EXPECT_TRUE(play.enabled());
    ASSERT_TRUE(s->model->add());
    EXPECT_TRUE(play.enabled());
    s->p.clear();
    play.click();
    EXPECT_EQ(s->p.last(), QStringLiteral("对不起,没找到录音文件!"));
    // A null recording: the button turns to stop without playing; the next tick turns it back.
    s->model->cancel();
    ASSERT_TRUE(s->model->loadBill(TRecordId(empty)));
    s->p.clear();
    play.click();
    EXPECT_TRUE(play.playing());
    EXPECT_TRUE(player.played.isEmpty());
    play.tick();
    EXPECT_FALSE(play.playing());
    EXPECT_TRUE(s->p.notices.isEmpty());
}

TEST_P(TicketLinksTest, PrintDataAndTheCount) {
    const qint64 hy = consumption("2", false);
    auto s = show(ticketId);
    ASSERT_EQ(s->links->consumptions()[0].id, hy);
    // The second staff row is default-constructed, and it still makes a second row in the people
    // data set.
    std::vector<service::StaffRow> staff(2);
    staff[0].EmpCode = QStringLiteral("E01");
    staff[0].EmpName = QStringLiteral("张师傅");
    staff[0].tcxs = D("1.5");
    staff[0].tcje = D("30");
    reports::ReportEngine e;
    // Fills the three data sets from the database ticket, the given staff and the lines the links
    // currently hold.
    service::ticketReport::fill(e, dm(), Session::current(), ticketId, staff, s->links->lines(), false);
    const reports::ReportDataSet* master = e.dataSet(QStringLiteral("报表字段"));
    const reports::ReportDataSet* people = e.dataSet(QStringLiteral("报表明细服务人员"));
    const reports::ReportDataSet* materials = e.dataSet(QStringLiteral("报表明细材料"));
    ASSERT_TRUE(master && people && materials);
    ASSERT_EQ(master->rowCount(), 1);
    // Fields by caption; the three without a caption by their names.
    struct Field {
        const reports::ReportDataSet* ds;
        const char16_t* name;
        QVariant value;
    };
    const Field fields[] = {
        {master, u"接件单号", ticketNo},           {master, u"服务类型", QStringLiteral("上门维修")},
        {master, u"打单次数", 0},                  {master, u"AutoID", ticketId},
        {people, u"服务人员", QStringLiteral("张师傅")}, {people, u"编号", QStringLiteral("E01")},
        {people, u"系数", QVariant::fromValue(D("1.5"))}, {people, u"提成金额", QVariant::fromValue(D("30"))},
        {materials, u"物品编码", QStringLiteral("G001")}, {materials, u"耗用数量", QVariant::fromValue(D("2"))},
        {materials, u"金额", QVariant::fromValue(D("40"))}, {materials, u"单位", QVariant()},
    };
    // Each field must exist by its name, and when a value is given it is compared as a string on
    // the first row.
    for (const Field& f : fields) {
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        const int i = f.ds->fieldIndex(QString::fromUtf16(f.name));
        ASSERT_GE(i, 0);
        if (f.value.isValid()) {
            EXPECT_EQ(f.ds->value(0, i).toString(), f.value.toString());
        }
    }
    EXPECT_EQ(people->rowCount(), 2);
    EXPECT_EQ(materials->rowCount(), 1);
    EXPECT_EQ(e.variable(QStringLiteral("操作员")).toString(), QStringLiteral("测试员"));

    // The count: one more per print; a ticket that is gone is a failure.
    EXPECT_TRUE(service::ticketReport::countPrint(dm(), QStringLiteral(" JJ20240105-0001 ")).ok);
    EXPECT_TRUE(service::ticketReport::countPrint(dm(), ticketNo).ok);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT PrtNum FROM tService WHERE AutoID = ?"), {ticketId}).toInt(), 2);
    // An unknown ticket number fails, and its message starts with the fixed prefix followed by two
    // carriage returns.
    const Outcome gone = service::ticketReport::countPrint(dm(), QStringLiteral("JJ19990101-0001"));
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(gone.message.startsWith(QStringLiteral("对不起,更新打印次数失败\r\r"))) << gone.message.toStdString();
}

LNJXC_DB_SUITE(TicketLinksTest);
LNJXC_DB_SUITE(TicketPlaybackTest);

}  // namespace
}  // namespace lnjxc::test
