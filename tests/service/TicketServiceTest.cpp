// The ticket service on both engines: numbering, the save's rules and what it
// writes, staff rows, failures that leave nothing behind, the closed-after-edit
// race, deleting, browsing, closing and reopening, hostile text.
#include "TicketFixture.h"
#include "frameworks/QueryDocuments.h"
#include "service/TicketTexts.h"

#include <functional>

namespace lnjxc::test {
namespace {

using service::Ticket;
using service::TicketOutcome;
namespace tt = service::ticketText;

// Runs once per database engine: GetParam() yields the Engine, which decides the trigger syntax in
// the failed-staff-write test. The services, database handle and ticket builders all come from
// TicketTest.
class TicketServiceTest : public TicketTest {};

// One numbering scenario: the rows to seed and where, whether to delete the last ticket seeded
// into tService, and the number expected next for 2024-01-05.
struct NumberCase {
    const char* name;
    // The place is "tService", "tHF" or "tRecord"; any other name seeds the JJDH column of
    // tRKMaster, as the loop's last branch shows.
    std::vector<std::pair<const char*, const char*>> existing;  // place, number
    bool deleteTopTicket;
    const char* expected;
};

TEST_P(TicketServiceTest, NumbersFollowEveryPlaceThatNamesATicket) {
    const QDate day(2024, 1, 5);
    // The next number is the highest sequence plus one, not a count: with -0006 and -0002 present
    // it is -0007. A suffix that is not all digits such as "12AB" is skipped, and after -9999
    // comes -10000, not a wrap.
    const std::vector<NumberCase> cases = {
        {"an empty day", {}, false, "JJ20240105-0001"},
        {"a day with -0006", {{"tService", "JJ20240105-0006"}, {"tService", "JJ20240105-0002"}}, false, "JJ20240105-0007"},
        {"other days and hand-typed numbers do not count",
         {{"tService", "JJ20240104-0050"}, {"tService", "JJ20240105-12AB"}, {"tService", "JJ20240105-0003"}}, false, "JJ20240105-0004"},
        {"past 9999 the sequence grows", {{"tService", "JJ20240105-9999"}}, false, "JJ20240105-10000"},
        {"and keeps growing", {{"tService", "JJ20240105-9999"}, {"tService", "JJ20240105-10000"}}, false, "JJ20240105-10001"},
        {"a deleted top number still named by a follow-up", {{"tService", "JJ20240105-0001"}, {"tHF", "JJ20240105-0002"}}, false,
         "JJ20240105-0003"},
        {"a deleted ticket's recording", {{"tService", "JJ20240105-0009"}, {"tRecord", "JJ20240105-0010"}}, true, "JJ20240105-0011"},
        {"a document's ticket number", {{"JJDH", "JJ20240105-0021"}}, false, "JJ20240105-0022"},
    };
    for (const NumberCase& c : cases) {
        // Each case starts from empty tables so that numbers seeded by an earlier case cannot
        // raise the maximum; staff rows are cleared before the tickets they belong to.
        for (const char* t : {"tService_TC", "tService", "tHF", "tRecord", "tRKMaster"}) dm().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Holds the id of the last ticket seeded into tService, so that deleteTopTicket can remove
        // it and leave only the other places naming its number.
        qint64 top = 0;
        for (const auto& [place, number] : c.existing) {
            const QString no = QString::fromLatin1(number);
            const QString where = QString::fromLatin1(place);
            // Tickets are written through the service; the other places are plain inserts that
            // name a number with no ticket behind it.
            if (where == QLatin1String("tService")) top = saveNew(ticket(no));
            else if (where == QLatin1String("tHF")) dm().exec(QStringLiteral("INSERT INTO tHF (BillNo, Name) VALUES (?, '服务态度')"), {no});
            else if (where == QLatin1String("tRecord")) dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, Record) VALUES (?, ?)"), {no, QByteArray("RIFF")});
            else dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, JJDH) VALUES (?, 7, ?)"), {QStringLiteral("HY20240105-0001"), no});
        }
        // With the ticket deleted, only its tRecord row still names -0010, so the expected -0011
        // shows the recording alone keeps the number taken.
        if (c.deleteTopTicket) {
            ASSERT_TRUE(svc().remove(top).ok) << c.name;
        }
        // The day is passed in so that expectations do not depend on the clock.
        EXPECT_EQ(service::TicketService::nextNumberForDay(dm(), day), QString::fromLatin1(c.expected)) << c.name;
    }
    // The proposal for today takes the server's date.
    const service::TicketNumber n = svc().nextNumber();
    ASSERT_TRUE(n.ok);
    // The first 10 characters are "JJ" (2) plus yyyyMMdd (8), taken from the server time returned
    // with the number rather than from the local clock.
    EXPECT_EQ(n.billNo.left(10), QStringLiteral("JJ") + n.serverTime.date().toString(QStringLiteral("yyyyMMdd")));
}

// A number that anything still names is not accepted when typed over a new
// ticket (in any letter case): the ticket would inherit the deleted ticket's
// follow-up, recordings or parts documents.
TEST_P(TicketServiceTest, ANumberStillNamedIsNotTakenByANewTicket) {
    const QString no = QStringLiteral("JJ20240105-0007");
    // Each lambda seeds one place that names the number; they capture no by reference.
    const std::vector<std::pair<const char*, std::function<void()>>> places = {
        {"a deleted ticket's follow-up", [&] { dm().exec(QStringLiteral("INSERT INTO tHF (BillNo, Name) VALUES (?, '服务态度')"), {no}); }},
        {"a deleted ticket's recording",
         [&] { dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, Record) VALUES (?, ?)"), {no, QByteArray("RIFF")}); }},
        {"a consumption naming the ticket",
         [&] { dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, JJDH) VALUES ('HY20240105-0001', 7, ?)"), {no}); }},
    };
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        // All three tables are emptied so that only the current place names the number.
        for (const char* t : {"tHF", "tRecord", "tRKMaster"}) dm().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        place();
        // Both the number as stored and its lower-case form must be refused, so the existence
        // check ignores letter case.
        for (const QString& typed : {no, no.toLower()}) {
            const TicketOutcome o = svc().save(ticket(typed), true);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.message, tt::numberExists());
        }
        // A refused save leaves no ticket row behind.
        EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tService")));
    }
    // Once nothing names it, it may be typed again.
    for (const char* t : {"tHF", "tRecord", "tRKMaster"}) dm().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // With every place cleared the same number saves, showing the refusals came from the seeded
    // rows alone.
    EXPECT_TRUE(svc().save(ticket(no), true).ok);
}

TEST_P(TicketServiceTest, SaveRulesInTheirOrder) {
    const qint64 emp = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    struct Case {
        const char* name;
        std::function<void(Ticket&)> change;
        QString expected;
    };
    // Each case breaks its own rule and also the next one in the list, so the expected text shows
    // which rule is checked first: "blank number" also clears wxtype, yet noBillNo is reported.
    const std::vector<Case> cases = {
        {"blank number before everything", [](Ticket& t) { t.BillNo = QStringLiteral("  "); t.wxtype.clear(); }, tt::noBillNo()},
        {"service type", [](Ticket& t) { t.wxtype = QStringLiteral(" "); t.spdl.clear(); }, tt::noType()},
        {"category", [](Ticket& t) { t.spdl.clear(); t.sppp.clear(); }, tt::noCategory()},
        {"brand", [](Ticket& t) { t.sppp.clear(); t.jjdate = {}; }, tt::noBrand()},
        {"intake time", [](Ticket& t) { t.jjdate = {}; }, tt::noIntake()},
        {"staff row without employee", [](Ticket& t) { t.staff.push_back({}); }, tt::noStaffName()},
        {"staff without dispatch time", [emp](Ticket& t) { t.staff.push_back(staff(emp)); }, tt::needDispatch()},
        {"completed without staff", [](Ticket& t) { t.wgflag = true; t.wgdate = t.jjdate; }, tt::needStaff()},
        {"completed without completion time",
         [emp](Ticket& t) { t.staff.push_back(staff(emp)); t.pgdate = t.jjdate; t.wgflag = true; }, tt::needCompletion()},
    };
    for (const Case& c : cases) {
        Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
        c.change(t);
        const TicketOutcome o = svc().save(t, true);
        EXPECT_FALSE(o.ok) << c.name;
        EXPECT_EQ(o.message, c.expected) << c.name;
    }
    // None of the refused saves wrote a ticket.
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tService")));

    // Without staff the dispatch time goes; not completed, the completion time goes.
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    // Times are given without staff or the completion flag; the save drops both, so the loaded
    // ticket is only accepted.
    t.pgdate = QDateTime(QDate(2024, 1, 5), QTime(10, 0));
    t.wgdate = QDateTime(QDate(2024, 1, 6), QTime(10, 0));
    const qint64 id = saveNew(t);
    const std::optional<Ticket> back = svc().load(id, nullptr);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->pgdate.isValid());
    EXPECT_FALSE(back->wgdate.isValid());
    EXPECT_EQ(back->status(), service::TTicketStatus::tsAccepted);

    // A number that exists is refused with the ticket's own text.
    const TicketOutcome dup = svc().save(ticket(QStringLiteral("jj20240105-0001")), true);
    // The lower-case "jj…" number collides with the saved "JJ…" one.
    EXPECT_FALSE(dup.ok);
    EXPECT_EQ(dup.message, tt::numberExists());
}

TEST_P(TicketServiceTest, SaveWritesTheFormsColumnsAndTheStaffRows) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    const qint64 e2 = employee(QStringLiteral("E2"), QStringLiteral("李师傅"));
    const qint64 e3 = employee(QStringLiteral("E3"), QStringLiteral("王师傅"));
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    t.CusName = QStringLiteral("华南商场");
    t.BuyDate = QDate(2023, 6, 1);
    t.BuyQuatity = 2;
    t.BuyPrice = D("3999.5");
    t.money.wxf = D("200");
    t.money.wxtcbl = D("12.5");
    t.money.wxtcje = D("25");
    t.money.tchj = D("25");
    t.pgdate = QDateTime(QDate(2024, 1, 5), QTime(10, 15));
    t.wgflag = true;
    t.wgdate = QDateTime(QDate(2024, 1, 6), QTime(16, 40));
    t.staff = {staff(e1), staff(e2, "2")};
    t.staff[0].EmpName = QStringLiteral("张师傅");
    t.staff[1].EmpName = QStringLiteral("李师傅");
    const qint64 id = saveNew(t);

    // What closing, the follow-up and printing write is never touched by a save.
    dm().exec(QStringLiteral("UPDATE tService SET HF = '满意', PrtNum = 3, wjm = 'W1' WHERE AutoID = ?"), {id});
    Ticket back = *svc().load(id, nullptr);
    // fwy is derived from the staff rows' names, joined with commas in row order.
    EXPECT_EQ(back.fwy, QStringLiteral("张师傅,李师傅"));
    EXPECT_EQ(back.BuyDate, QDate(2023, 6, 1));
    EXPECT_EQ(back.BuyQuatity, 2);
    EXPECT_EQ(back.BuyPrice, D("3999.5"));
    EXPECT_EQ(back.money.wxtcbl, D("12.5"));
    EXPECT_EQ(back.pgdate, QDateTime(QDate(2024, 1, 5), QTime(10, 15)));
    // Completed because wgflag is set with staff and a dispatch time present.
    EXPECT_EQ(back.status(), service::TTicketStatus::tsCompleted);
    ASSERT_EQ(back.staff.size(), 2u);
    EXPECT_EQ(back.staff[1].EmpName, QStringLiteral("李师傅"));
    EXPECT_EQ(back.staff[1].EmpCode, QStringLiteral("E2"));

    // Edit: a row removed, one changed, one added.
    const qint64 keptRow = back.staff[1].AutoID;
    back.staff.erase(back.staff.begin());
    back.staff[0].tcxs = D("3");
    back.staff.push_back(staff(e3));
    // After the erase and push_back the new row sits at index 1.
    back.staff[1].EmpName = QStringLiteral("王师傅");
    back.memo = QStringLiteral("第二次");
    ASSERT_TRUE(svc().save(back, false).ok);
    const Ticket again = *svc().load(id, nullptr);
    ASSERT_EQ(again.staff.size(), 2u);
    EXPECT_EQ(again.staff[0].AutoID, keptRow);
    EXPECT_EQ(again.staff[0].tcxs, D("3"));
    EXPECT_EQ(again.staff[1].EmpID, e3);
    EXPECT_EQ(again.fwy, QStringLiteral("李师傅,王师傅"));
    EXPECT_EQ(again.HF, QStringLiteral("满意"));
    EXPECT_EQ(again.PrtNum, 3);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT wjm FROM tService WHERE AutoID = ?"), {id}).toString(), QStringLiteral("W1"));
    // Only two staff rows remain in the table: the erased row is deleted, not left behind.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tService_TC")).toInt(), 2);
}

TEST_P(TicketServiceTest, AFailedStaffWriteLeavesTicketAndStaffAsTheyWere) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    t.pgdate = t.jjdate;
    t.staff = {staff(e1)};
    const qint64 id = saveNew(t);
    // The database refuses any further staff row.
    if (GetParam() == Engine::SQLite) {
        dm().exec(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE INSERT ON tService_TC BEGIN SELECT RAISE(ABORT, 'staff refused'); END"));
    } else {
        dm().exec(QStringLiteral("CREATE FUNCTION f_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'staff refused'; END $$"));
        dm().exec(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE INSERT ON tService_TC FOR EACH ROW EXECUTE FUNCTION f_refuse()"));
    }
    Ticket edited = *svc().load(id, nullptr);
    edited.memo = QStringLiteral("改过");
    // Erasing a row and adding another makes the save both delete and insert, so the failure
    // strikes after other writes may already have run.
    edited.staff.erase(edited.staff.begin());
    edited.staff.push_back(staff(e1, "2"));
    const TicketOutcome o = svc().save(edited, false);
    EXPECT_FALSE(o.ok);
    // Only the prefix is compared because the rest carries the engine's own error text.
    EXPECT_TRUE(o.message.startsWith(QStringLiteral("对不起,写数据表失败"))) << o.message.toStdString();
    const Ticket back = *svc().load(id, nullptr);
    // The memo change and the row removal are both gone: the whole save rolled back, and the
    // original row keeps its coefficient of 1.
    EXPECT_TRUE(back.memo.isEmpty());
    ASSERT_EQ(back.staff.size(), 1u);
    EXPECT_EQ(back.staff[0].tcxs, D("1"));

    // A new ticket with a staff row fails at the same insert, and its ticket row must not remain.
    Ticket fresh = ticket(QStringLiteral("JJ20240105-0002"));
    fresh.pgdate = fresh.jjdate;
    fresh.staff = {staff(e1)};
    EXPECT_FALSE(svc().save(fresh, true).ok);
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tService WHERE BillNo = 'JJ20240105-0002'")));
}

TEST_P(TicketServiceTest, ATicketClosedByAnotherOperatorAfterEditingBeganIsRefused) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    t.pgdate = t.jjdate;
    t.wgflag = true;
    t.wgdate = t.jjdate;
    t.staff = {staff(e1)};
    const qint64 id = saveNew(t);
    // This copy is loaded while the ticket is still open, as an editing form would hold it.
    Ticket edited = *svc().load(id, nullptr);  // editing begins here

    // A second connection stands in for another operator and shares the current session's login.
    auto other = home->openSecondConnection(QStringLiteral("other"));
    const TicketOutcome closed = service::TicketService(*other, Session::current()).close(id);
    ASSERT_TRUE(closed.ok) << closed.message.toStdString();

    edited.memo = QStringLiteral("迟到的修改");
    // The save checks the stored closed state rather than the loaded copy, so the late edit is
    // refused and the memo stays empty.
    const TicketOutcome o = svc().save(edited, false);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, tt::closedNoEdit());
    EXPECT_TRUE(svc().load(id, nullptr)->memo.isEmpty());
    EXPECT_EQ(svc().remove(id).message, tt::closedNoDelete());
}

TEST_P(TicketServiceTest, ClosingAndReopening) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    const qint64 open = saveNew(t);
    // An accepted ticket cannot be closed, an open one cannot be reopened, and an unknown id gets
    // the general missing-bill text.
    EXPECT_EQ(svc().close(open).message, tt::notCompleted());
    EXPECT_EQ(svc().reopen(open).message, tt::notClosed());
    EXPECT_EQ(svc().close(9999).message, QStringLiteral("对不起,当前单据不存在!"));

    t.BillNo = QStringLiteral("JJ20240105-0002");
    t.pgdate = t.jjdate;
    t.wgflag = true;
    t.wgdate = t.jjdate;
    t.staff = {staff(e1)};
    const qint64 done = saveNew(t);
    EXPECT_EQ(svc().close(done).message, tt::done());
    // Closing twice is reported, not repeated silently.
    EXPECT_EQ(svc().close(done).message, tt::alreadyClosed());
    EXPECT_TRUE(svc().state(done).closed);

    // Closing and reopening need separate rights: roClose alone cannot reopen, and roReopen alone
    // cannot close but can reopen.
    login(ticketRights({TRightOp::roClose}));
    EXPECT_EQ(svc().reopen(done).message, noRightMessage());
    login(ticketRights({TRightOp::roReopen}));
    EXPECT_EQ(svc().close(open).message, noRightMessage());
    EXPECT_EQ(svc().reopen(done).message, tt::done());
    EXPECT_FALSE(svc().state(done).closed);
}

TEST_P(TicketServiceTest, DeletingKeepsFollowUpsRecordingsAndBrowsingSkipsTheGap) {
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    const qint64 a = saveNew(ticket(QStringLiteral("JJ20240105-0001")));
    Ticket t = ticket(QStringLiteral("JJ20240105-0002"));
    t.pgdate = t.jjdate;
    t.staff = {staff(e1)};
    const qint64 b = saveNew(t);
    const qint64 c = saveNew(ticket(QStringLiteral("JJ20240105-0003")));
    dm().exec(QStringLiteral("INSERT INTO tHF (BillNo, Name) VALUES ('JJ20240105-0002', '服务态度')"));
    // The explicit length of 6 keeps the embedded zero byte in the recording.
    dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, Record) VALUES ('JJ20240105-0002', ?)"), {QByteArray("RIFF\0\1", 6)});
    EXPECT_TRUE(svc().hasRecording(QStringLiteral("JJ20240105-0002"), nullptr).value());

    // Deleting removes the ticket's staff rows but keeps its follow-up and recording, which keep
    // its number taken; a second delete finds no ticket.
    EXPECT_EQ(svc().remove(b).message, QStringLiteral("删除成功!"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tService_TC")));
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tHF WHERE BillNo = 'JJ20240105-0002'")));
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tRecord WHERE BillNo = 'JJ20240105-0002'")));
    EXPECT_EQ(svc().remove(b).message, QStringLiteral("对不起,当前单据不存在!"));

    QString message;
    // Browsing moves by id across the gap left by b in both directions; First and Last ignore the
    // id passed.
    EXPECT_EQ(svc().browse(BillStep::Next, a, &message), c);
    EXPECT_EQ(svc().browse(BillStep::Previous, c, &message), a);
    EXPECT_EQ(svc().browse(BillStep::First, 0, &message), a);
    EXPECT_EQ(svc().browse(BillStep::Last, 0, &message), c);
    // At either end browse returns no id and explains why through message.
    EXPECT_FALSE(svc().browse(BillStep::Previous, a, &message));
    EXPECT_EQ(message, QStringLiteral("当前已是第一条记录!"));
    EXPECT_FALSE(svc().browse(BillStep::Next, c, &message));
    EXPECT_EQ(message, QStringLiteral("当前已是最后一条记录!"));
}

TEST_P(TicketServiceTest, HostileTextIsKeptAsText) {
    const QString emoji = QStringLiteral("😀");
    // Quotes, LIKE wildcards, a backslash, a statement separator and a comment marker, ending in a
    // character stored as two UTF-16 code units.
    const QString hostile = QStringLiteral("O'Brien \"x\" 100% a_b \\ ; DROP TABLE tService; --") + emoji;
    QString longText;
    while (longText.size() < 300) longText += QStringLiteral("长") + emoji;
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    for (const service::TextColumn& c : service::ticketTextColumns())
        if (c.field != &Ticket::fwy) t.*(c.field) = c.length >= 300 ? longText : hostile;
    t.memo = longText;
    const qint64 id = saveNew(t);
    ASSERT_GT(id, 0);
    const Ticket back = *svc().load(id, nullptr);
    for (const service::TextColumn& c : service::ticketTextColumns()) {
        if (c.field == &Ticket::fwy) continue;
        // The expectation trims and then fits the text to the column with the same fitText helper
        // the test expects the save to apply.
        const QString expected = service::fitText((c.length >= 300 ? longText : hostile).trimmed(), c.length);
        EXPECT_EQ(back.*(c.field), expected) << c.name;
    }
    // A cut never splits a character.
    EXPECT_FALSE(back.memo.isEmpty());
    // A cut may shorten the memo but must not leave a lone high surrogate at its end.
    EXPECT_FALSE(back.memo.back().isHighSurrogate());

    // Lookups take the text literally: "%" matches only a "%".
    saveNew([] {
        Ticket o = ticket(QStringLiteral("JJ20240105-0002"));
        o.Phone = QStringLiteral("13800000000");
        o.CusName = QStringLiteral("普通客户");
        return o;
    }());
    // Only the hostile ticket's phone contains a literal "%" or "_"; if they acted as wildcards,
    // 13800000000 would match as well.
    EXPECT_EQ(service::historyRows(dm(), QStringLiteral("Phone"), QStringLiteral("%")).size(), 1);
    EXPECT_EQ(service::historyRows(dm(), QStringLiteral("Phone"), QStringLiteral("_")).size(), 1);
    EXPECT_EQ(service::historyRows(dm(), QStringLiteral("CusName"), hostile).size(), 1);
    EXPECT_TRUE(service::hasTicketsOfPhone(dm(), QStringLiteral("'")));
    // As a pattern "1%0" would match 13800000000, yet no phone contains that literal text, so
    // nothing is found.
    EXPECT_FALSE(service::hasTicketsOfPhone(dm(), QStringLiteral("1%0")));
    // Text shaped like an injected condition matches no partner's telephone.
    EXPECT_TRUE(service::partnersByPhone(dm(), QStringLiteral("%' OR 1=1 --")).isEmpty());
}

TEST_P(TicketServiceTest, TheQueryListsRefuseClosedTicketsAndDeleteStaffWithTickets) {
    // The query documents must be installed before forTable can find the one for TSERVICE.
    service::installTicketQueryDocuments();
    QueryDocuments* docs = QueryDocuments::forTable(QStringLiteral("TSERVICE"));
    ASSERT_NE(docs, nullptr);
    const qint64 e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
    Ticket t = ticket(QStringLiteral("JJ20240105-0001"));
    t.pgdate = t.jjdate;
    t.wgflag = true;
    t.wgdate = t.jjdate;
    t.staff = {staff(e1)};
    const qint64 a = saveNew(t);
    t.BillNo = QStringLiteral("JJ20240105-0002");
    const qint64 b = saveNew(t);
    ASSERT_TRUE(svc().close(b).ok);
    // Among the ids given, the closed ticket is named by its number in the refusal.
    EXPECT_EQ(docs->refuseDelete(dm(), {a, b}).value_or(QString()), QStringLiteral("单据(JJ20240105-0002)已封帐,不能删除!"));
    EXPECT_EQ(docs->refuseEdit(dm(), b).value_or(QString()), QStringLiteral("单据(JJ20240105-0002)已封帐,不能编辑!"));
    // Open ticket a alone is not refused; removing it deletes its staff row and leaves b's single
    // row.
    EXPECT_FALSE(docs->refuseDelete(dm(), {a}));
    EXPECT_TRUE(docs->remove(dm(), {a}).ok);
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tService_TC")).toInt(), 1);
    // Remove itself refuses the closed ticket even without refuseDelete being asked first.
    EXPECT_FALSE(docs->remove(dm(), {b}).ok);
}

// Instantiates every test above for each database engine.
LNJXC_DB_SUITE(TicketServiceTest);

}  // namespace
}  // namespace lnjxc::test
