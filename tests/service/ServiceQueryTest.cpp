// The service queries and reports as an operator uses them: the ticket query
// with its filters, colours, footers and ticket actions; the appointments not
// dispatched; the call recordings with playing and deleting; the requisition
// document, detail and summary queries with their signed footers, approval and
// drill; the commission detail and summary and the repair gross profit against
// hand computations; and hostile text in every filter box.
#include "PartsFixture.h"
#include "QueryProbe.h"

#include "frameworks/AppContext.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/Notifier.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/Shell.h"
#include "queries/QueryForms.h"
#include "service/RecordingPlayer.h"
#include "service/ServiceForms.h"
#include "service/ServiceQueryForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::service;
using namespace lnjxc::test::probe;

namespace {

// Every right the service queries and the documents they open ask.
QStringList serviceQueryRights(const QStringList& without = {}) {
    // Starts from the parts rights and adds one code from rightCode for each of the 11 items and
    // each of the 7 operations, so 77 codes are appended.
    QStringList out = partsRights();
    for (const char* item : {"0301", "0302", "0303", "0304", "0305", "0306", "0308", "0609", "0610", "0611", "0612"})
        for (TRightOp op : {TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint, TRightOp::roDesign,
                            TRightOp::roApprove})
            out << rightCode(QString::fromLatin1(item), op);
    // Codes that partsRights already holds, or that the loop formed again, are kept only once.
    out.removeDuplicates();
    // Each withheld code is removed wherever it occurs, so a test can take away one right and keep
    // all the others. A code that is not in the list changes nothing.
    for (const QString& w : without) out.removeAll(w);
    return out;
}

// Seconds are always zero and minutes default to zero, so at(today, 9) is 09:00:00 on today's
// local date.
QDateTime at(const QDate& d, int h, int m = 0) { return QDateTime(d, QTime(h, m)); }

// A player that records what it was asked.
class FakePlayer : public RecordingPlayer {
public:
    // stop only counts its calls and play only appends the path it was given. Nothing is played,
    // so the test can check which file the query wrote and handed over.
    void stop() override { ++stops; }
    void play(const QString& file) override { played << file; }
    int stops = 0;
    QStringList played;
};

// The fixture for all tests below. It gives every test a login holding all service query rights, a
// one-month default query window, a notifier whose messages and answers the tests read and script,
// and the set of forms the test opened.
class ServiceQueryTest : public PartsTest {
protected:
    // The base set-up runs first. The two registrations follow so that open() and FormRegistry can
    // build the forms by class. The login comes after them, and today is read last.
    void SetUp() override {
        PartsTest::SetUp();
        registerQueryForms();
        registerServiceForms();
        grant();
        // Every ticket time and date filter in a test is derived from this single value.
        today = QDate::currentDate();
    }
    // The opened forms are cleared and the player is reset before the base tear-down runs. The
    // FakePlayer in the recordings test is a local object that is already gone by then.
    void TearDown() override {
        forms_.clear();
        installRecordingPlayer(nullptr);
        PartsTest::TearDown();
    }
    // Logs in again with every service right except those in without, then narrows the default
    // query window to one month. A test calls this again mid-way to withdraw a right while its
    // forms stay open.
    void grant(const QStringList& without = {}) {
        login(serviceQueryRights(without));
        Session s = Session::current();
        // The change is made on a local Session and stored with assign. With one month, a ticket
        // whose intake was two months back, such as JJ-OLD, drops out of a list opened with
        // default dates.
        s.DefaultQueryMonths = 1;
        Session::assign(s);
    }

    // A ticket written as the ticket form leaves it: the columns given, the
    // intake today at 09:00 unless given.
    qint64 ticket(const QString& billNo, QVariantMap columns = {}) {
        // Intake today at 09:00 keeps the ticket inside the one-month default window unless the
        // test moves it.
        if (!columns.contains(QStringLiteral("jjdate"))) columns.insert(QStringLiteral("jjdate"), at(today, 9));
        // The column names, the "?" marks and the values grow in the same order, so the nth mark
        // binds the nth value. QVariantMap iterates in key order, so {wxf, PrtNum} gives "INSERT
        // INTO tService (BillNo,PrtNum,jjdate,wxf) VALUES (?,?,?,?)".
        QStringList names{QStringLiteral("BillNo")}, marks{QStringLiteral("?")};
        QVariantList values{billNo};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        // The returned id is what the delete test later looks up as AutoID.
        return dm().insert(QStringLiteral("INSERT INTO tService (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                           values);
    }
    // Parses the text with D and passes the Decimal on as a variant, so amounts such as 50.5 or
    // 0.3333 reach the table from decimal text.
    static QVariant money(const char* v) { return D(v).toVariant(); }
    // Adds a staff commission row for the ticket. The amount tcje comes before the share tcxs in
    // the parameters but is bound after it, and tcxs defaults to "1".
    void share(const QString& billNo, qint64 employee, const char* tcje, const char* tcxs = "1") {
        dm().exec(QStringLiteral("INSERT INTO tService_TC (BillNo, EmpID, tcxs, tcje) VALUES (?, ?, ?, ?)"),
                  {billNo, employee, money(tcxs), money(tcje)});
    }
    // A consumption document naming the ticket, lines of (quantity, cost price;
    // nullptr: no cost), not approved; `kind` makes it a requisition or a return.
    void consumption(const QString& docNo, const QString& ticketNo, const std::vector<std::pair<const char*, const char*>>& lines,
                     K kind = K::btHY) {
        // The header ties the document to the ticket through JJDH, dates it today at 10:00, and
        // names the store and the fitter as requisitioner. The kind defaults to btHY.
        dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, dtDate, StoreID, LYRID, JJDH) VALUES (?, ?, ?, ?, ?, ?)"),
                  {docNo, toInt(kind), at(today, 10), store, fitter, ticketNo});
        // Each pair is (quantity, cost price). Unit price and amount are zero, and a nullptr cost
        // becomes a null cbj, so the gross profit tests can tell a line with no cost apart from a
        // line costing 0.
        for (const auto& [sl, cbj] : lines)
            dm().exec(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid, sl, dj, je, cbj, status) VALUES (?, ?, ?, 0, 0, ?, ?)"),
                      {docNo, g1, money(sl), cbj ? money(cbj) : QVariant(), statusSound()});
    }

    // The forms are kept in forms_, which TearDown clears after each test.
    template <class Form>
    Form* open() {
        return forms_.open<Form>(ctx());
    }
    // Types into a filter box (a line edit or an editable combo).
    static void type(Tfm_BaseOperate* f, const QString& name, const QString& text) {
        // A line edit is tried first, then the edit text of an editable combo. A name that matches
        // neither only records a non-fatal failure, so the other boxes of a probe still run.
        if (auto* e = f->filterEditor<QLineEdit>(name)) e->setText(text);
        else if (auto* c = f->filterEditor<QComboBox>(name)) c->setEditText(text);
        else ADD_FAILURE() << "no text box " << name.toStdString();
    }
    // The end editor's name is the begin name with "Begin" replaced by "End", so dt_PGBegin pairs
    // with dt_PGEnd and dt_Begin with dt_End. An invalid QDate leaves that bound empty.
    static void dates(Tfm_BaseOperate* f, const QString& begin, const QDate& b, const QDate& e) {
        // The editor is used without a null check, so a wrong name crashes the test rather than
        // failing it.
        f->filterEditor<TOptionalDateEdit>(begin)->setValue(b);
        f->filterEditor<TOptionalDateEdit>(QString(begin).replace(QStringLiteral("Begin"), QStringLiteral("End")))->setValue(e);
    }
    QDate today;
    // Collects what the forms report: infos holds the notices and questions the confirmations. The
    // test fills answers before any action that asks.
    ScriptedNotifier notes;
    OpenForms forms_;
};
// The tests below are value-parameterised with TEST_P, and this macro is what the file gives them
// for their instantiation.
LNJXC_DB_SUITE(ServiceQueryTest);

// ---------------------------------------------------------------- ticket query

TEST_P(ServiceQueryTest, TicketQueryShowsStatesColoursAndFooters) {
    const QDateTime morning = at(today, 9);
    // No dispatch date makes this ticket the first state, "接单未派工". Its repair fee of 100 and print
    // count of 2 feed the footers.
    ticket(QStringLiteral("JJ-A"), {{QStringLiteral("wxf"), money("100")}, {QStringLiteral("PrtNum"), 2}});
    // Dispatched but not completed gives the second state. The reply text makes its HFFlag show as
    // checked.
    ticket(QStringLiteral("JJ-B"), {{QStringLiteral("pgdate"), morning}, {QStringLiteral("wgflag"), 0}, {QStringLiteral("wxf"), money("50.5")},
                                    {QStringLiteral("HF"), QStringLiteral("满意")}});
    // Completed and closed: the third state, with no row colour. A commission rate of 10 is shown
    // as "10%".
    ticket(QStringLiteral("JJ-C"), {{QStringLiteral("pgdate"), morning}, {QStringLiteral("wgflag"), 1}, {QStringLiteral("wgdate"), morning},
                                    {QStringLiteral("FZFlag"), 1}, {QStringLiteral("PrtNum"), 1}, {QStringLiteral("wxtcbl"), money("10")}});
    // Its intake is two months back, so the one-month default window leaves it out of the first
    // list.
    ticket(QStringLiteral("JJ-OLD"), {{QStringLiteral("jjdate"), at(today.addMonths(-2), 9)}});
    auto* f = open<Tfm_JJCX>();
    ASSERT_EQ(column(f, QStringLiteral("BillNo")), (QStringList{QStringLiteral("JJ-A"), QStringLiteral("JJ-B"), QStringLiteral("JJ-C")}));
    EXPECT_EQ(column(f, QStringLiteral("Status")), (QStringList{QStringLiteral("接单未派工"), QStringLiteral("派工未完工"), QStringLiteral("派工已完工")}));
    // Only the first two states carry a row colour. The completed row returns an invalid variant.
    EXPECT_EQ(colour(f, 0).value<QColor>(), QColor(2, 2, 255));
    EXPECT_EQ(colour(f, 1).value<QColor>(), QColor(174, 0, 174));
    EXPECT_FALSE(colour(f, 2).isValid());
    EXPECT_EQ(cell(f, 1, QStringLiteral("HFFlag"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(f, 2, QStringLiteral("FZFlag"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(f, 2, QStringLiteral("wxtcbl")), QStringLiteral("10%"));
    EXPECT_EQ(footer(f, QStringLiteral("BillNo")), QStringLiteral("合计：3"));
    // The repair fee footer is 100 + 50.5 = 150.50, and the print count footer is 2 + 1 = 3
    // because JJ-B has no count.
    EXPECT_EQ(footer(f, QStringLiteral("wxf")), QStringLiteral("150.50"));
    EXPECT_EQ(footer(f, QStringLiteral("PrtNum")), QStringLiteral("3"));
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
    shoot(f, "Tfm_JJCX");
}

TEST_P(ServiceQueryTest, TicketQueryFiltersSelectTheTicketsByHand) {
    const QDateTime morning = at(today, 9);
    // Each ticket differs in state, reply text, closing and settlement text, so every case below
    // selects a different subset.
    ticket(QStringLiteral("JJ-1"), {{QStringLiteral("HF"), QStringLiteral("非常满意")}, {QStringLiteral("jszt"), QStringLiteral("已结算")}});
    ticket(QStringLiteral("JJ-2"), {{QStringLiteral("pgdate"), morning}, {QStringLiteral("HF"), QStringLiteral("不满意")},
                                    {QStringLiteral("jszt"), QStringLiteral("未结算")}});
    // Dispatched three days back at 23:59, so an end date of that day must reach to the end of the
    // day to include it.
    ticket(QStringLiteral("JJ-3"), {{QStringLiteral("pgdate"), at(today.addDays(-3), 23, 59)}, {QStringLiteral("wgflag"), 1},
                                    {QStringLiteral("FZFlag"), 1}, {QStringLiteral("HF"), QStringLiteral("一般")}});
    // The trailing space makes this settlement text differ from "已结算". The exact settlement choice
    // must leave it out, while with no reply it is the one ticket "未回访" finds.
    ticket(QStringLiteral("JJ-4"), {{QStringLiteral("jszt"), QStringLiteral("已结算 ")}});
    struct Case {
        const char* what;
        std::function<void(Tfm_BaseOperate*)> set;
        QStringList expected;
    };
    // The satisfaction box matches text contained in the reply, so "满意" finds both "非常满意" and
    // "不满意" but not "一般", nor JJ-4, which has no reply.
    const std::vector<Case> cases = {
        {"派工未完工", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_Status"), 2); }, {QStringLiteral("JJ-2")}},
        {"接单未派工", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_Status"), 1); }, {QStringLiteral("JJ-1"), QStringLiteral("JJ-4")}},
        {"派工已完工", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_Status"), 3); }, {QStringLiteral("JJ-3")}},
        {"满意 contains", [](Tfm_BaseOperate* f) { type(f, QStringLiteral("cmb_fwpj"), QStringLiteral("满意")); },
         {QStringLiteral("JJ-1"), QStringLiteral("JJ-2")}},
        {"未回访", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_HF"), 1); }, {QStringLiteral("JJ-4")}},
        {"已封帐", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_FZ"), 2); }, {QStringLiteral("JJ-3")}},
        {"未封帐", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_FZ"), 1); },
         {QStringLiteral("JJ-1"), QStringLiteral("JJ-2"), QStringLiteral("JJ-4")}},
        {"已结算 exact", [](Tfm_BaseOperate* f) { choose(f, QStringLiteral("cmb_jszt"), 3); }, {QStringLiteral("JJ-1")}},
        // Only the dispatch end: to the end of that day; never dispatched tickets drop out.
        {"dispatch end only",
         [this](Tfm_BaseOperate* f) { dates(f, QStringLiteral("dt_PGBegin"), QDate(), today.addDays(-3)); },
         {QStringLiteral("JJ-3")}},
        {"dispatch begin only",
         [this](Tfm_BaseOperate* f) { dates(f, QStringLiteral("dt_PGBegin"), today.addDays(-2), QDate()); },
         {QStringLiteral("JJ-2")}},
    };
    // Each case opens a fresh form and deletes it afterwards, so no choice from an earlier case
    // narrows a later one.
    for (const Case& c : cases) {
        auto* f = open<Tfm_JJCX>();
        c.set(f);
        f->LoadList();
        EXPECT_EQ(column(f, QStringLiteral("BillNo")), c.expected) << c.what;
        delete f;
    }
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, EnterInTheOtherStateBoxesReloadsAsAChoiceDoes) {
    // JJ-V has a reply and is closed, and JJ-N has neither, so the reply and closing boxes each
    // pick one ticket by position.
    ticket(QStringLiteral("JJ-V"), {{QStringLiteral("HF"), QStringLiteral("满意")}, {QStringLiteral("FZFlag"), 1}});
    ticket(QStringLiteral("JJ-N"));
    struct Case {
        const char* box;
        int position;
        Qt::Key key;
        QStringList expected;
    };
    const Case cases[] = {
        {"cmb_HF", 1, Qt::Key_Return, {QStringLiteral("JJ-N")}},
        {"cmb_HF", 2, Qt::Key_Enter, {QStringLiteral("JJ-V")}},
        {"cmb_FZ", 2, Qt::Key_Return, {QStringLiteral("JJ-V")}},
        {"cmb_FZ", 1, Qt::Key_Enter, {QStringLiteral("JJ-N")}},
    };
    for (const Case& c : cases) {
        auto* f = open<Tfm_JJCX>();
        auto* box = f->filterEditor<QComboBox>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        // The entry stands in the box, the list is still the one loaded before it.
        f->activateWindow();
        box->setFocus();
        // Changing the index alone does not reload: the list still holds both tickets, as the next
        // assertion checks.
        box->setCurrentIndex(c.position);
        ASSERT_EQ(f->grid()->rowCount(), 2) << c.box;
        // The key goes to the window, which hands it to the box holding the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f)) << c.box;
        ASSERT_EQ(QApplication::focusWidget(), box) << c.box;
        // Both Return and Enter are tried on each box. After either key the list must hold only
        // the ticket the position selects.
        QTest::keyClick(f->windowHandle(), c.key);
        EXPECT_EQ(column(f, QStringLiteral("BillNo")), c.expected) << c.box << " " << c.position;
        delete f;
    }
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, TicketActionsAskTheTicketRightsAndSpareClosedTickets) {
    // Both tickets get a staff row, so the delete can be checked to remove the open ticket's row
    // and keep the closed one's.
    const qint64 open1 = ticket(QStringLiteral("JJ-O"));
    ticket(QStringLiteral("JJ-Z"), {{QStringLiteral("FZFlag"), 1}});
    share(QStringLiteral("JJ-O"), fitter, "5");
    share(QStringLiteral("JJ-Z"), fitter, "5");
    // Withdraws one ticket right while the list's own rights stay granted.
    grant({QStringLiteral("030101")});
    auto* f = open<Tfm_JJCX>();
    // The list's own right does not add a ticket.
    f->act_AddExecute();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    // Editing a closed ticket is refused by a fresh read.
    f->grid()->setCurrentRow(1);
    f->act_EditExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(JJ-Z)已封帐,不能编辑!"));
    // Two selected, one closed: nothing goes, the closed one is named.
    f->grid()->setCurrentRow(0);
    f->grid()->selectRow(1);
    f->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("单据(JJ-Z)已封帐,不能删除!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tService")).toInt(), 2);
    // The open one goes with its staff rows.
    f->LoadList();
    f->grid()->setCurrentRow(0);
    notes.answers = {true};
    f->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM tService WHERE AutoID = ?"), {open1}));
    // One staff row is left, the closed ticket's, so the delete took the ticket's tService_TC rows
    // with it.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tService_TC")).toInt(), 1);
}

// ---------------------------------------------------------------- appointments

TEST_P(ServiceQueryTest, AppointmentsAreWholeDaysAndMissingTimesCountAsNow) {
    // Booked four days ago. The cases below check whole-day bounds against this day and against
    // today.
    const QDate booked = today.addDays(-4);  // booked 10:00 to 12:00 that day
    ticket(QStringLiteral("YY-1"), {{QStringLiteral("yybegin"), at(booked, 10)}, {QStringLiteral("yyend"), at(booked, 12)}});
    ticket(QStringLiteral("YY-2"));  // no appointment
    // YY-3 runs from the booked day into the day after today. YY-4 has been dispatched, and no
    // case lists it.
    ticket(QStringLiteral("YY-3"), {{QStringLiteral("yybegin"), at(booked, 8)}, {QStringLiteral("yyend"), at(booked.addDays(5), 8)}});
    ticket(QStringLiteral("YY-4"), {{QStringLiteral("yybegin"), at(booked, 10)}, {QStringLiteral("pgdate"), at(booked, 9)}});
    struct Case {
        QDate begin, end;
        QStringList expected;
    };
    // From the results: an appointment is listed only when both its begin and its end fall within
    // the chosen days. YY-2 has no times, so it counts as now and is found only by ranges that
    // hold today. YY-3 passes only when the end is left open.
    const std::vector<Case> cases = {
        {booked, booked, {QStringLiteral("YY-1")}},
        {booked.addDays(1), booked.addDays(1), {}},
        {booked, QDate(), {QStringLiteral("YY-1"), QStringLiteral("YY-2"), QStringLiteral("YY-3")}},
        {today.addDays(-1), today, {QStringLiteral("YY-2")}},
        {today.addDays(-3), today.addDays(-1), {}},
    };
    // One form serves every case. Each case sets both bounds before reloading, so nothing carries
    // over from the case before.
    auto* f = open<Tfm_YYWPG>();
    for (const Case& c : cases) {
        dates(f, QStringLiteral("dt_YYBegin"), c.begin, c.end);
        f->LoadList();
        QStringList got = column(f, QStringLiteral("BillNo"));
        // Sorted because these cases check which tickets are listed, not their order.
        got.sort();
        EXPECT_EQ(got, c.expected) << c.begin.toString(Qt::ISODate).toStdString() << " " << c.end.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
    // Reloads with the widest case so that the final capture shows the listed appointments.
    dates(f, QStringLiteral("dt_YYBegin"), booked, QDate());
    f->LoadList();
    shoot(f, "Tfm_YYWPG");
}

// ---------------------------------------------------------------- recordings

TEST_P(ServiceQueryTest, RecordingsPlayFromThePlayCellAndAreDeleted) {
    FakePlayer player;
    installRecordingPlayer(&player);
    const QByteArray wav("RIFF....WAVEfmt ");
    // Three recordings: the first and third hold the same bytes, and the second has no Record
    // value at all.
    dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, dtdate, Record) VALUES (?, ?, ?)"), {QStringLiteral("JJ-R1"), at(today, 8), wav});
    dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, dtdate) VALUES (?, ?)"), {QStringLiteral("JJ-R2"), at(today, 9)});
    dm().exec(QStringLiteral("INSERT INTO tRecord (BillNo, dtdate, Record) VALUES (?, ?, ?)"), {QStringLiteral("JJ-R3"), at(today, 10), wav});
    auto* f = open<Tfm_LYCX>();
    ASSERT_EQ(f->grid()->rowCount(), 3);
    shoot(f, "Tfm_LYCX");
    f->grid()->setCurrentRow(0);
    // A click on any cell other than Play plays nothing.
    f->gd_ListCellClick(QStringLiteral("BillNo"));
    EXPECT_TRUE(player.played.isEmpty());
    f->gd_ListCellClick(QStringLiteral("Play"));
    ASSERT_EQ(player.played.size(), 1);
    const QFileInfo file(player.played.first());
    // The played path must be a temporary file named tmp*.wav in a directory called Record,
    // holding exactly the stored bytes.
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("tmp")) && file.fileName().endsWith(QStringLiteral(".wav"))) << file.fileName().toStdString();
    EXPECT_EQ(file.dir().dirName(), QStringLiteral("Record"));
    QFile written(file.filePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), wav);
    // A null recording: nothing written, nothing said.
    f->grid()->setCurrentRow(1);
    f->gd_ListCellClick(QStringLiteral("Play"));
    EXPECT_EQ(player.played.size(), 1);
    EXPECT_TRUE(notes.infos.isEmpty());
    // Without 030809 nothing plays.
    grant({QStringLiteral("030809")});
    f->grid()->setCurrentRow(2);
    f->gd_ListCellClick(QStringLiteral("Play"));
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(player.played.size(), 1);
    // Three selected go in one delete.
    f->grid()->setCurrentRow(0);
    f->grid()->selectRow(1);
    f->grid()->selectRow(2);
    notes.answers = {true};
    f->act_DelExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［3］条记录所在的单据"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRecord")).toInt(), 0);
}

// ---------------------------------------------------------------- requisitions

TEST_P(ServiceQueryTest, RequisitionListsNetQuantitiesAndBlankMoney) {
    // Ten requisitioned; six of them consumed and three returned from the same line.
    const qint64 ly = enterParts(K::btLY, {{g1, "10"}});
    const qint64 line = lineIds(ly).front();
    enterDrawn(K::btHY, {{line, "6"}});
    enterDrawn(K::btTH, {{line, "3"}});
    // Only the requisition carries a ticket number, so the ticket filter below can find exactly
    // one document.
    dm().exec(QStringLiteral("UPDATE tRKMaster SET JJDH = ? WHERE AutoID = ?"), {QStringLiteral("JJ20240101-0001"), ly});
    auto* docs = open<Tfm_LYDJCX>();
    ASSERT_EQ(docs->grid()->rowCount(), 3);
    EXPECT_EQ(column(docs, QStringLiteral("BillType")).size(), 3);
    EXPECT_EQ(cell(docs, 0, QStringLiteral("BillType")), QStringLiteral("领出"));
    EXPECT_EQ(cell(docs, 1, QStringLiteral("BillType")), QStringLiteral("耗用"));
    EXPECT_EQ(cell(docs, 2, QStringLiteral("BillType")), QStringLiteral("领退"));
    // The quantity footer is net: 10 − 6 − 3 = 1, so consumed and returned quantities subtract
    // from the requisitioned ones.
    EXPECT_EQ(footer(docs, QStringLiteral("zsl")), QStringLiteral("1"));
    // Requisition and return rows show no amount. Only the consumption has zje, and the money
    // footer equals it to two places.
    EXPECT_TRUE(docs->grid()->rows().at(0).isNull(QStringLiteral("zje")));
    EXPECT_TRUE(docs->grid()->rows().at(2).isNull(QStringLiteral("zje")));
    const Decimal consumed = docs->grid()->rows().at(1).decimal(QStringLiteral("zje"));
    EXPECT_EQ(footer(docs, QStringLiteral("zje")), consumed.toString(2));
    // With one kind chosen, the footer is that kind's quantity alone: 10 for position 1 and 6 for
    // position 2.
    choose(docs, QStringLiteral("cmb_BillType"), 1);
    EXPECT_EQ(footer(docs, QStringLiteral("zsl")), QStringLiteral("10"));
    choose(docs, QStringLiteral("cmb_BillType"), 2);
    EXPECT_EQ(footer(docs, QStringLiteral("zsl")), QStringLiteral("6"));
    // The ticket number is found anywhere in JJDH, the requisitioner anywhere in the name.
    choose(docs, QStringLiteral("cmb_BillType"), 0);
    // "0101-00" is only a middle part of the stored number, yet it finds the document, so the box
    // matches anywhere in JJDH.
    type(docs, QStringLiteral("edt_JJDH"), QStringLiteral("0101-00"));
    docs->LoadList();
    EXPECT_EQ(docs->grid()->rowCount(), 1);
    type(docs, QStringLiteral("edt_JJDH"), QString());
    // One character of the requisitioner's name finds all three documents.
    type(docs, QStringLiteral("edt_LYR"), QStringLiteral("师"));
    docs->LoadList();
    EXPECT_EQ(docs->grid()->rowCount(), 3);
    shoot(docs, "Tfm_LYDJCX");

    auto* lines = open<Tfm_LYMXCX>();
    ASSERT_EQ(lines->grid()->rowCount(), 3);
    // The line list nets the same way, to 1. Its requisition line has no amount while the
    // consumption line has one.
    EXPECT_EQ(footer(lines, QStringLiteral("sl")), QStringLiteral("1"));
    EXPECT_TRUE(lines->grid()->rows().at(0).isNull(QStringLiteral("je")));
    EXPECT_FALSE(lines->grid()->rows().at(1).isNull(QStringLiteral("je")));
    shoot(lines, "Tfm_LYMXCX");
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, RequisitionPropertyAndConditionAreFoundAnywhere) {
    // Goods of the property 配件 and of 旧配件; lines 完好 and 基本完好, and one 破损.
    dm().exec(QStringLiteral("UPDATE tProduct SET prop = ? WHERE AutoID = ?"), {QStringLiteral("配件"), g1});
    dm().exec(QStringLiteral("UPDATE tProduct SET prop = ? WHERE AutoID = ?"), {QStringLiteral("旧配件"), g2});
    // The header has no ticket number, and its three lines carry quantity 1 with a condition each.
    dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, dtDate, StoreID, LYRID) VALUES ('LY-P', 6, ?, ?, ?)"),
              {at(today, 10), store, fitter});
    for (const auto& [goods, status] : {std::pair{g1, QStringLiteral("完好")}, std::pair{g2, QStringLiteral("基本完好")},
                                        std::pair{g2, QStringLiteral("破损")}})
        dm().exec(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid, sl, status) VALUES ('LY-P', ?, 1, ?)"), {goods, status});
    struct Case {
        const char* combo;
        int position;
        int lines;  // the detail's lines
        int groups; // the by-goods summary's rows
    };
    // Each case gives the number of rows expected in the line list and in the by-goods summary.
    const Case cases[] = {
        {"cmb_prop", 1, 3, 3},  // 配件: also 旧配件
        {"cmb_prop", 2, 0, 0},  // 商品
        {"cmb_Status", 1, 2, 2},  // 完好: also 基本完好
        {"cmb_Status", 2, 1, 1},  // 破损
    };
    auto* lines = open<Tfm_LYMXCX>();
    auto* byGoods = open<Tfm_LYHZCXProduct>();
    for (const Case& c : cases) {
        for (Tfm_BaseOperate* f : {static_cast<Tfm_BaseOperate*>(lines), static_cast<Tfm_BaseOperate*>(byGoods)}) {
            // Both boxes are reset to position 0 before the case's choice, so an earlier case's
            // choice does not narrow this one.
            for (const char* other : {"cmb_prop", "cmb_Status"}) f->filterEditor<QComboBox>(QString::fromLatin1(other))->setCurrentIndex(0);
            choose(f, QString::fromLatin1(c.combo), c.position);
        }
        EXPECT_EQ(lines->grid()->rowCount(), c.lines) << c.combo << " " << c.position;
        EXPECT_EQ(byGoods->grid()->rowCount(), c.groups) << c.combo << " " << c.position;
    }
    // The entry reaches the statement as a value: the text holds no quote to splice.
    const QueryFilter* prop = Tfm_LYMXCX::definition().filter(QStringLiteral("cmb_prop"));
    ASSERT_NE(prop, nullptr);
    QueryFilterValues v;
    v.positions.insert(QStringLiteral("cmb_prop"), 1);
    QueryDefinition only = Tfm_LYMXCX::definition();
    only.filters = {*prop};
    const SqlFilter where = QuerySql::buildWhere(only, v);
    EXPECT_FALSE(where.sql(dm().dialect()).contains(QStringLiteral("配件"))) << where.sql(dm().dialect()).toStdString();
    EXPECT_EQ(where.values().size(), 1);
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, ApprovingAConsumptionFromTheListNamesTheUnapprovedRequisition) {
    // A five-piece requisition with a two-piece consumption drawn on it, and the consumption left
    // unapproved.
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}});
    const qint64 hy = enterDrawn(K::btHY, {{lineIds(ly).front(), "2"}}, false);
    // The requisition is taken back after the consumption drew on it.
    ASSERT_TRUE(unapprove(ly).ok);
    auto* f = open<Tfm_LYDJCX>();
    f->grid()->setCurrentRow(f->grid()->findRow(QStringLiteral("BillNo"), billNoOf(hy)));
    f->act_AuthExecute();
    // The refusal lists the requisition's bill number after the header text, and the consumption
    // stays unapproved.
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!\r\r关联的单号有：\r") + billNoOf(ly));
    EXPECT_FALSE(approved(hy));
    // Once the requisition is approved again the consumption goes through.
    ASSERT_TRUE(approve(ly).ok);
    f->LoadList();
    f->grid()->setCurrentRow(f->grid()->findRow(QStringLiteral("BillNo"), billNoOf(hy)));
    // The scripted true answers the approval confirmation.
    notes.answers = {true};
    f->act_AuthExecute();
    EXPECT_TRUE(approved(hy)) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, RequisitionListRightsFollowEachRowsKind) {
    // The requisition is left unapproved, and two codes are withdrawn. The line list's delete must
    // refuse the row by its own kind's rights and leave the header in place.
    const qint64 ly = enterParts(K::btLY, {{g1, "5"}}, false);
    grant({QStringLiteral("060302"), QStringLiteral("060103")});
    auto* f = open<Tfm_LYMXCX>();
    f->grid()->setCurrentRow(0);
    f->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_TRUE(dm().exists(QStringLiteral("SELECT 1 FROM tRKMaster WHERE AutoID = ?"), {ly}));
}

TEST_P(ServiceQueryTest, RequisitionSummariesAgreeWithTheirDrill) {
    const qint64 ly = enterParts(K::btLY, {{g1, "10"}});
    const qint64 line = lineIds(ly).front();
    const qint64 hy = enterDrawn(K::btHY, {{line, "6"}});
    enterDrawn(K::btTH, {{line, "3"}});
    // The consumption's amount as entered: 60.00 over 6.
    dm().exec(QStringLiteral("UPDATE tRKDetail SET je = ? WHERE BillNo = ?"), {money("60"), billNoOf(hy)});
    auto* byGoods = open<Tfm_LYHZCXProduct>();
    ASSERT_EQ(byGoods->grid()->rowCount(), 1);
    const Row r = byGoods->grid()->rows().at(0);
    // One goods row: 10 requisitioned, 6 consumed, 3 returned, and 1 outstanding, since 10 − 6 − 3
    // = 1.
    EXPECT_EQ(r.decimal(QStringLiteral("lysl")), D("10"));
    EXPECT_EQ(r.decimal(QStringLiteral("hysl")), D("6"));
    EXPECT_EQ(r.decimal(QStringLiteral("thsl")), D("3"));
    EXPECT_EQ(r.decimal(QStringLiteral("sl")), D("1"));
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("je")), QStringLiteral("60.00"));
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("dj")), QStringLiteral("10.00"));
    EXPECT_EQ(footer(byGoods, QStringLiteral("sl")), QStringLiteral("1"));
    shoot(byGoods, "Tfm_LYHZCXProduct");
    // The drill shows the goods' lines under the same filter; its footer is the row's 未退数量.
    byGoods->grid()->setCurrentRow(0);
    // The double click opens a detail child named fm_LYMXCX under the same filter. Its three lines
    // net to the row's outstanding 1.
    byGoods->gd_ListCellDblClick();
    auto* detail = byGoods->findChild<Tfm_BaseOperate*>(QStringLiteral("fm_LYMXCX"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->grid()->rowCount(), 3);
    EXPECT_EQ(footer(detail, QStringLiteral("sl")), QStringLiteral("1"));
    // A kind chosen: only its quantity; nothing outstanding, no average price.
    choose(byGoods, QStringLiteral("cmb_BillType"), 1);
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("lysl")), QStringLiteral("10"));
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("sl")), QString());
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("hysl")), QString());
    EXPECT_EQ(cell(byGoods, 0, QStringLiteral("dj")), QString());

    // The person summary groups by requisitioner and shows the same net 1 for the one fitter.
    auto* byPerson = open<Tfm_LYHZCXLYR>();
    ASSERT_EQ(byPerson->grid()->rowCount(), 1);
    EXPECT_EQ(byPerson->grid()->rows().at(0).text(QStringLiteral("Name")), QStringLiteral("张师傅"));
    EXPECT_EQ(byPerson->grid()->rows().at(0).decimal(QStringLiteral("sl")), D("1"));
    shoot(byPerson, "Tfm_LYHZCXLYR");
    // A header without lines forms a group without goods, which drills nowhere.
    dm().exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, dtDate, StoreID) VALUES ('LY-EMPTY', 6, ?, ?)"), {at(today, 11), store});
    byGoods->LoadList();
    choose(byGoods, QStringLiteral("cmb_BillType"), 0);
    // Found by its empty SPCode. A double click on it must refuse with the empty-code notice
    // rather than open a detail.
    const int empty = byGoods->grid()->findRow(QStringLiteral("SPCode"), QString());
    ASSERT_GE(empty, 0);
    byGoods->grid()->setCurrentRow(empty);
    byGoods->gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,物品编码不能为空!"));
}

// ---------------------------------------------------------------- commissions

TEST_P(ServiceQueryTest, CommissionSummaryIsTheSumOfItsDrillRows) {
    // The second name contains the first, so a contained name search for the first finds both
    // people.
    const qint64 zhang = addEmployee(QStringLiteral("E10"), QStringLiteral("张三"));
    const qint64 zhangFeng = addEmployee(QStringLiteral("E11"), QStringLiteral("张三丰"));
    const QDate end = today;
    // Each ticket is completed, or left open when flag is 0, at the given time, with a commission
    // total of 100.
    auto completed = [&](const char* no, const QDateTime& when, int flag = 1) {
        ticket(QString::fromLatin1(no), {{QStringLiteral("wgflag"), flag}, {QStringLiteral("wgdate"), when}, {QStringLiteral("pgdate"), when},
                                         {QStringLiteral("tchj"), money("100")}});
    };
    // Completed at 23:30 on the last day of the period, which must still count, so the end bound
    // covers the whole day.
    completed("TC-1", at(end, 23, 30));
    share(QStringLiteral("TC-1"), zhang, "60");
    share(QStringLiteral("TC-1"), zhangFeng, "40");
    completed("TC-2", at(end.addDays(-1), 10));
    share(QStringLiteral("TC-2"), zhang, "12.34");
    // Completed at midnight the day after the period, so its 1000 is outside it.
    completed("TC-NEXT", at(end.addDays(1), 0));  // the day after: out
    share(QStringLiteral("TC-NEXT"), zhang, "1000");
    // Left open, so its 500 is never counted.
    completed("TC-OPEN", at(end, 10), 0);  // not completed: never counted
    share(QStringLiteral("TC-OPEN"), zhang, "500");
    // The fields are begin, end, name text, a flag and a code. The summary passes an empty name,
    // false and no code.
    const CommissionFilter period{end.addDays(-7), end, QString(), false, QString()};
    const std::vector<CommissionTotal> totals = commissionSummary(dm(), period);
    // 张三 gets 60 + 12.34 = 72.34 and 张三丰 gets 40, so the form's footer below is 112.34.
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].NAME, QStringLiteral("张三"));
    EXPECT_EQ(totals[0].tcje, D("72.34"));
    EXPECT_EQ(totals[1].tcje, D("40"));
    // Each total is the sum of the detail's ticket rows of that very employee.
    for (const CommissionTotal& t : totals) {
        Decimal sum;
        int subtotals = 0;
        // The detail is asked for by name with the flag true and the employee's code. Its row with
        // OrdFlag 1 is the subtotal and must equal the total, and every other row adds up to it.
        for (const CommissionLine& l : commissionDetail(dm(), {period.begin, period.end, t.NAME, true, t.CODE})) {
            EXPECT_EQ(l.NAME, t.NAME);
            if (l.OrdFlag == 1) {
                ++subtotals;
                EXPECT_EQ(l.tcje, t.tcje);
            } else {
                sum += l.tcje;
            }
        }
        EXPECT_EQ(sum, t.tcje) << t.NAME.toStdString();
        EXPECT_EQ(subtotals, 1);
    }
    // The staff box finds any part of the name: 张三 also finds 张三丰.
    EXPECT_EQ(commissionSummary(dm(), {period.begin, period.end, QStringLiteral("张三"), false, QString()}).size(), 2u);

    // The forms: the summary drills into a detail window of the employee by name.
    auto* summary = open<Tfm_WXTCHZ>();
    dates(summary, QStringLiteral("dt_Begin"), period.begin, period.end);
    summary->LoadList();
    ASSERT_EQ(summary->grid()->rowCount(), 2);
    EXPECT_EQ(footer(summary, QStringLiteral("tcje")), QStringLiteral("112.34"));
    shoot(summary, "Tfm_WXTCHZ");
    summary->grid()->setCurrentRow(0);
    // drillRow returns the detail form it opened, or nullptr when it is refused.
    Tfm_WXTCMX* detail = summary->drillRow();
    ASSERT_NE(detail, nullptr);
    // Processes pending events before the panel's visibility is read, so the check sees the form
    // as shown.
    QApplication::processEvents();
    EXPECT_FALSE(detail->Panel1->isVisible());
    // The detail lists that person's tickets, the earlier completion first, then a subtotal row
    // headed "小计" coloured red.
    EXPECT_EQ(column(detail, QStringLiteral("BillNo")), (QStringList{QStringLiteral("TC-2"), QStringLiteral("TC-1"), QStringLiteral("小计")}));
    EXPECT_EQ(colour(detail, 2).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(cell(detail, 2, QStringLiteral("tcje")), QStringLiteral("72.34"));
    shoot(detail, "Tfm_WXTCMX");
    // A red row opens nothing.
    const int before = int(QApplication::topLevelWidgets().size());
    detail->grid()->setCurrentRow(2);
    detail->gd_ListCellDblClick();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
    // Without the detail's view right the summary does not drill.
    grant({QStringLiteral("030404")});
    summary->grid()->setCurrentRow(0);
    EXPECT_EQ(summary->drillRow(), nullptr);
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
}

TEST_P(ServiceQueryTest, CommissionFormsNeedBothCompletionDates) {
    auto* f = open<Tfm_WXTCMX>();
    // Clears the notices raised while opening, so the last notice can only come from the load with
    // the begin date cleared.
    notes.infos.clear();
    f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_Begin"))->setValue(QDate());
    f->LoadList();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,完工日期不能为空!"));
}

// ---------------------------------------------------------------- gross profit

TEST_P(ServiceQueryTest, GrossProfitIsChargesLessMaterialCostPerTicket) {
    const QDateTime done = at(today, 15);
    // Every ticket this lambda writes is completed today at 15:00.
    auto completed = [&](const char* no, QVariantMap more) {
        more.insert(QStringLiteral("wgflag"), 1);
        more.insert(QStringLiteral("wgdate"), done);
        ticket(QString::fromLatin1(no), more);
    };
    // GP-1's profit by hand: 300 + 0 − 45 − 55.5 − 10 − 5 = 184.5.
    completed("GP-1", {{QStringLiteral("sfhj"), money("300")}, {QStringLiteral("jsje"), money("0")}, {QStringLiteral("tchj"), money("45")},
                       {QStringLiteral("qtzc"), money("10")}, {QStringLiteral("fhyf"), money("5")}, {QStringLiteral("wxf"), money("200")},
                       {QStringLiteral("clf"), money("100")}});
    // Material cost of GP-1 is quantity times cost summed over its lines: 2 × 20 + 1 × 15.5 =
    // 55.5.
    consumption(QStringLiteral("HY-1"), QStringLiteral("GP-1"), {{"2", "20"}, {"1", "15.5"}});
    // GP-2 has no consumption, so its cost is null and its profit is 80 + 20 − 8 = 92.
    completed("GP-2", {{QStringLiteral("sfhj"), money("80")}, {QStringLiteral("jsje"), money("20")}, {QStringLiteral("tchj"), money("8")}});
    // It has a completion date but no completion flag, so neither the ticket nor its consumption
    // appears.
    ticket(QStringLiteral("GP-OPEN"), {{QStringLiteral("sfhj"), money("999")}, {QStringLiteral("wgdate"), done}});
    consumption(QStringLiteral("HY-2"), QStringLiteral("GP-OPEN"), {{"1", "1"}});

    const RowSet rows = repairProfit(dm(), {today, today, SqlFilter()});
    ASSERT_EQ(rows.size(), 2);
    struct Expect {
        const char* billNo;
        std::optional<const char*> clcb;
        const char* wxlr;
    };
    const Expect expected[] = {{"GP-1", "55.5", "184.5"}, {"GP-2", std::nullopt, "92"}};
    for (int i = 0; i < 2; ++i) {
        const Row r = rows.at(i);
        EXPECT_EQ(r.text(QStringLiteral("BillNo")), QString::fromLatin1(expected[i].billNo));
        if (expected[i].clcb) EXPECT_EQ(r.decimal(QStringLiteral("clcb")), D(*expected[i].clcb));
        else EXPECT_TRUE(r.isNull(QStringLiteral("clcb")));
        EXPECT_EQ(r.decimal(QStringLiteral("wxlr")), D(expected[i].wxlr));
        // Gross profit = charges (with settlement) less commissions, material cost, other expense and freight.
        EXPECT_EQ(r.decimal(QStringLiteral("wxlr")), r.decimal(QStringLiteral("sfhj")) + r.decimal(QStringLiteral("jsje")) -
                                                          r.decimal(QStringLiteral("tchj")) - r.decimal(QStringLiteral("clcb")) -
                                                          r.decimal(QStringLiteral("qtzc")) - r.decimal(QStringLiteral("fhyf")));
    }
    auto* f = open<Tfm_WXLR>();
    ASSERT_EQ(f->grid()->rowCount(), 2);
    EXPECT_EQ(cell(f, 0, QStringLiteral("clcb")), QStringLiteral("55.50"));
    EXPECT_EQ(cell(f, 1, QStringLiteral("clcb")), QString());
    // The profit footer is 184.5 + 92 = 276.50. The cost footer, 55.50, is GP-1's alone, because
    // GP-2's cell is empty.
    EXPECT_EQ(footer(f, QStringLiteral("wxlr")), QStringLiteral("276.50"));
    EXPECT_EQ(footer(f, QStringLiteral("BillNo")), QStringLiteral("合计：2"));
    EXPECT_EQ(footer(f, QStringLiteral("clcb")), QStringLiteral("55.50"));
    shoot(f, "Tfm_WXLR");
    // Only the exact settlement state.
    choose(f, QStringLiteral("cmb_jszt"), 3);
    f->LoadList();
    EXPECT_EQ(f->grid()->rowCount(), 0);
    // Opening a ticket asks the ticket's view right.
    choose(f, QStringLiteral("cmb_jszt"), 0);
    f->LoadList();
    // The list was loaded with all rights. Only then is the code withdrawn, so the refusal comes
    // from the double click itself.
    grant({QStringLiteral("030104")});
    f->grid()->setCurrentRow(0);
    f->gd_ListCellDblClick();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
}

TEST_P(ServiceQueryTest, MaterialCostIsTheCostOfTheTicketsConsumptionLinesOnly) {
    const QDateTime done = at(today, 15);
    auto completed = [&](const char* no, const char* sfhj, const char* tchj) {
        ticket(QString::fromLatin1(no), {{QStringLiteral("wgflag"), 1}, {QStringLiteral("wgdate"), done}, {QStringLiteral("sfhj"), money(sfhj)},
                                         {QStringLiteral("tchj"), money(tchj)}});
    };
    completed("GP-3", "500", "50");
    // Parts requisitioned for the ticket and returned are no material cost.
    consumption(QStringLiteral("LY-3"), QStringLiteral("GP-3"), {{"5", "7"}}, K::btLY);
    consumption(QStringLiteral("TH-3"), QStringLiteral("GP-3"), {{"1", "7"}}, K::btTH);
    // Two consumptions, the second with a cost of four places.
    consumption(QStringLiteral("HY-3A"), QStringLiteral("GP-3"), {{"2", "10"}});
    // The second line costs 3 × 0.3333 = 0.9999, which keeps four places in the raw result.
    consumption(QStringLiteral("HY-3B"), QStringLiteral("GP-3"), {{"1", "3.25"}, {"3", "0.3333"}});
    // The ticket number typed in another letter case names the same ticket.
    consumption(QStringLiteral("HY-3C"), QStringLiteral("gp-3"), {{"1", "100"}});
    // A line without cost counts nothing; a number that only begins with the ticket's is another ticket.
    consumption(QStringLiteral("HY-3D"), QStringLiteral("GP-3"), {{"4", nullptr}});
    // GP-30 begins with GP-3 but names another ticket, so its 1000 must stay out of GP-3's cost.
    consumption(QStringLiteral("HY-30"), QStringLiteral("GP-30"), {{"1", "1000"}});
    completed("GP-4", "60", "0");
    // GP-4's only consumption line has no cost, so its cost is 0 rather than null.
    consumption(QStringLiteral("HY-4"), QStringLiteral("GP-4"), {{"2", nullptr}});
    completed("GP-5", "70", "0");
    // GP-5 has only a requisition and a return, so it has no consumption line and its cost is
    // null.
    consumption(QStringLiteral("LY-5"), QStringLiteral("GP-5"), {{"1", "9"}}, K::btLY);
    consumption(QStringLiteral("TH-5"), QStringLiteral("GP-5"), {{"1", "9"}}, K::btTH);
    struct Expect {
        const char* billNo;
        std::optional<const char*> clcb;  // nullopt: no consumption line at all
        const char* shown;
        const char* wxlr;
    };
    const Expect expected[] = {
        {"GP-3", "124.2499", "124.25", "325.7501"},  // 20 + 3.25 + 0.9999 + 100 + 0
        {"GP-4", "0", "0.00", "60"},
        {"GP-5", std::nullopt, "", "70"},
    };
    // The raw rows hold the unrounded cost, and the form shows it to two places, such as 124.2499
    // shown as 124.25.
    const RowSet rows = repairProfit(dm(), {today, today, SqlFilter()});
    auto* f = open<Tfm_WXLR>();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(f->grid()->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Expect& e = expected[i];
        const Row r = rows.at(i);
        EXPECT_EQ(r.text(QStringLiteral("BillNo")), QString::fromLatin1(e.billNo));
        if (e.clcb) EXPECT_EQ(r.decimal(QStringLiteral("clcb")), D(*e.clcb)) << e.billNo;
        else EXPECT_TRUE(r.isNull(QStringLiteral("clcb"))) << e.billNo;
        EXPECT_EQ(r.decimal(QStringLiteral("wxlr")), D(e.wxlr)) << e.billNo;
        EXPECT_EQ(cell(f, i, QStringLiteral("clcb")), QString::fromLatin1(e.shown)) << e.billNo;
    }
    // The cost footer is 124.2499 + 0 rounded to two places, as GP-5's null adds nothing.
    EXPECT_EQ(footer(f, QStringLiteral("clcb")), QStringLiteral("124.25"));
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(ServiceQueryTest, GrossProfitReportFieldsAreTheCaptionsWithoutBrackets) {
    auto* f = open<Tfm_WXLR>();
    // The header groups fees and commissions with brackets ...
    EXPECT_EQ(caption(f, QStringLiteral("wxf")), QStringLiteral("（维修费"));
    EXPECT_EQ(caption(f, QStringLiteral("qttcje")), QStringLiteral("其它提成）"));
    // ... the report fields carry the bare captions, every other one as the header has it.
    QHash<QString, QString> fields;
    // Maps each report field to its caption, so any caption can be checked by field name.
    for (const PrintColumn& c : f->printFields()) fields.insert(c.field, c.caption);
    const std::pair<const char*, const char16_t*> bare[] = {{"wxf", u"维修费"},       {"qtf", u"其它收费"},     {"wxtcje", u"维修提成"},
                                                            {"qttcje", u"其它提成"},  {"clf", u"材料费"},       {"clcb", u"材料成本"},
                                                            {"wxlr", u"毛利润"},      {"BillNo", u"接件单号"}};
    for (const auto& [field, text] : bare) EXPECT_EQ(fields.value(QString::fromLatin1(field)), QString::fromUtf16(text)) << field;
    // No report caption may keep a full-width bracket, whether or not it is among those listed
    // above.
    for (const QString& c : fields) EXPECT_FALSE(c.contains(QChar(u'（')) || c.contains(QChar(u'）'))) << c.toStdString();
}

TEST_P(ServiceQueryTest, OpeningATicketFromTheGrossProfitAsksTheRightBeforeTheRows) {
    struct Case {
        const char* what;
        bool withRight;
        bool withTicket;
        QString notice;
    };
    // The cases run in order against one database. The first two open an empty list, and the third
    // first adds one completed ticket.
    const Case cases[] = {
        {"empty list, no right", false, false, noRightMessage()},
        {"empty list, right", true, false, QStringLiteral("对不起,当前无数据!")},
        {"a ticket, no right", false, true, noRightMessage()},
    };
    for (const Case& c : cases) {
        // The ticket is added only when none exists yet, so it is written once however many cases
        // want it.
        if (c.withTicket && !dm().exists(QStringLiteral("SELECT 1 FROM tService")))
            ticket(QStringLiteral("GP-R"), {{QStringLiteral("wgflag"), 1}, {QStringLiteral("wgdate"), at(today, 15)}});
        // An empty list withholds nothing. Otherwise the ticket view code is withdrawn before the
        // form opens.
        grant(c.withRight ? QStringList{} : QStringList{QStringLiteral("030104")});
        notes.infos.clear();
        auto* f = open<Tfm_WXLR>();
        ASSERT_EQ(f->grid()->rowCount(), c.withTicket ? 1 : 0) << c.what;
        if (c.withTicket) f->grid()->setCurrentRow(0);
        f->gd_ListCellDblClick();
        EXPECT_EQ(notes.lastInfo(), c.notice) << c.what;
        // Exactly one notice each time: without the right the refusal is the only one, and with
        // the right the empty-list notice is.
        EXPECT_EQ(notes.infos.size(), 1) << c.what;
        delete f;
    }
}

// ---------------------------------------------------------------- hostile text

TEST_P(ServiceQueryTest, HostileTextInEveryFilterBoxMatchesLiterallyOrNothing) {
    // The customer name holds a quote, a percent, an underscore and a character outside the basic
    // plane.
    const QString hostile = QStringLiteral("O'Brien 100%_😀");
    ticket(QStringLiteral("JJ-H"), {{QStringLiteral("CusName"), hostile}, {QStringLiteral("wgflag"), 1}, {QStringLiteral("wgdate"), at(today, 9)},
                                    {QStringLiteral("pgdate"), at(today, 9)}});
    // This name contains none of the probe texts literally, but a % or _ treated as a wildcard, or
    // a quote that splits the statement, could make it match. Any JJ-P row in a probe result
    // therefore means the text was not matched literally.
    ticket(QStringLiteral("JJ-P"), {{QStringLiteral("CusName"), QStringLiteral("O Brien 1000x")}, {QStringLiteral("wgflag"), 1},
                                    {QStringLiteral("wgdate"), at(today, 9)}, {QStringLiteral("pgdate"), at(today, 9)}});
    // The texts: a lone quote, the two LIKE wildcards, a 300-character run, one emoji, a
    // quote-splicing condition and a backslash.
    const QStringList texts = {QStringLiteral("'"), QStringLiteral("%"), QStringLiteral("_"), QString(300, QChar(u'长')),
                               QStringLiteral("😀"), QStringLiteral("x' OR '1'='1"), QStringLiteral("\\")};
    auto probe = [&](Tfm_BaseOperate* f) {
        for (const QueryFilter& filter : f->definition().filters) {
            // Only visible boxes of the contained-match kind are probed. The other kinds choose
            // from lists or take dates.
            if (filter.kind != FilterKind::Contains || filter.hidden) continue;
            for (const QString& t : texts) {
                notes.infos.clear();
                type(f, filter.name, t);
                f->LoadList();
                // No text may raise a notice, close the grid, or let JJ-P in.
                EXPECT_TRUE(notes.infos.isEmpty()) << f->definition().className.toStdString() << " " << filter.name.toStdString() << ": "
                                                   << notes.lastInfo().toStdString();
                EXPECT_TRUE(f->grid()->isOpen());
                for (int r = 0; r < f->grid()->rowCount(); ++r)
                    EXPECT_NE(f->grid()->rows().at(r).text(QStringLiteral("BillNo")), QStringLiteral("JJ-P"))
                        << filter.name.toStdString() << " let " << t.left(10).toStdString() << " match a row without it";
            }
            // The box is emptied before the next filter, so one probe's text never narrows
            // another.
            type(f, filter.name, QString());
        }
    };
    probe(open<Tfm_JJCX>());
    probe(open<Tfm_YYWPG>());
    probe(open<Tfm_LYCX>());
    probe(open<Tfm_LYDJCX>());
    probe(open<Tfm_LYMXCX>());
    probe(open<Tfm_LYHZCXProduct>());
    probe(open<Tfm_LYHZCXLYR>());
    probe(open<Tfm_WXTCMX>());
    probe(open<Tfm_WXTCHZ>());
    probe(open<Tfm_WXLR>());
    // The whole hostile text finds its ticket, and only it.
    for (Tfm_BaseOperate* f : std::initializer_list<Tfm_BaseOperate*>{open<Tfm_JJCX>(), open<Tfm_WXLR>()}) {
        // Starting one character into the name shows a contained match. The list and the gross
        // profit report must both find JJ-H alone, since both tickets are completed today.
        type(f, QStringLiteral("edt_CusName"), QStringLiteral("'Brien 100%_😀"));
        f->LoadList();
        EXPECT_EQ(column(f, QStringLiteral("BillNo")), QStringList{QStringLiteral("JJ-H")}) << f->definition().className.toStdString();
    }
}

// ---------------------------------------------------------------- registration

TEST_P(ServiceQueryTest, EveryServiceQueryIsRegisteredByItsClassName) {
    // Every definition in the service catalogue must be creatable by its class name, must be a
    // Tfm_BaseOperate, and must show the definition's title.
    for (const QueryDefinition& d : serviceQueryCatalog()) {
        EXPECT_TRUE(FormRegistry::contains(d.className)) << d.className.toStdString();
        // unique_ptr owns each created widget, so it is destroyed at the end of its iteration.
        std::unique_ptr<QWidget> w(FormRegistry::create(d.className, ctx()));
        auto* q = qobject_cast<Tfm_BaseOperate*>(w.get());
        ASSERT_NE(q, nullptr) << d.className.toStdString();
        EXPECT_EQ(q->windowTitle(), d.title);
    }
}

}  // namespace
