// The ticket's staff SMS and follow-up visit: the placeholders, the checks
// before the template dialog, the outbox rows queued all or nothing, the
// follow-up items added once each, the ratings written together, and both
// dialogs on screen (with LNJXC_SCREENSHOTS set they are saved as pictures).
#include "TicketFixture.h"
#include "FormHelpers.h"
#include "../masterdata/FailingWrites.h"
#include "../masterdata/SmsOutbox.h"

#include "data/Paths.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "masterdata/GroupSms.h"
#include "service/FollowUp.h"
#include "service/ServiceForms.h"
#include "service/ServiceSms.h"
#include "service/Tfm_HF.h"
#include "service/Tfm_JJLR.h"
#include "service/Tfm_ServSMS.h"
#include "service/TicketTexts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QToolButton>

namespace lnjxc::test {
namespace {

namespace tt = service::ticketText;
using service::FollowUpItem;
using service::FollowUpService;
using service::Ticket;
using service::TicketSms;

// Builds an unsaved ticket whose BillNo and CusName carry spaces, so the expected texts show
// filled values trimmed; the dispatch time has seconds, and the expected [pgsj] text drops them,
// as in 2024-01-05 14:07.
Ticket shownTicket() {
    Ticket t;
    t.AutoID = 1;
    t.BillNo = QStringLiteral(" JJ20240105-0001 ");
    t.CusName = QStringLiteral("蓝天小区物业 ");
    t.Mobile = QStringLiteral("王先生");
    t.Phone = QStringLiteral("0571-88886666");
    t.Address = QStringLiteral("文一路18号");
    t.spdl = QStringLiteral("空调");
    t.sppp = QStringLiteral("格力");
    t.spxh = QStringLiteral("KFR-35GW");
    t.BXGZ = QStringLiteral("不制冷");
    t.pgdate = QDateTime(QDate(2024, 1, 5), QTime(14, 7, 33));
    return t;
}

// Each case starts from a fresh copy of shownTicket, optionally edited, and compares
// servSmsMessage with the expected text; the staff name is passed padded and comes back trimmed
// wherever [fwry] stands.
TEST(ServSmsText, PlaceholdersAreFilledOnceEachInOnePass) {
    struct Case {
        const char* name;
        QString text;
        // May be null, meaning the case uses shownTicket unchanged.
        std::function<void(Ticket&)> edit;
        QString expected;
    };
    // Together the cases fix the rules: placeholder names match in any letter case, only the first
    // occurrence of each is replaced, inserted values are not scanned again, an invalid pgdate
    // yields an empty string, outer whitespace of the template goes while inner quotes stay, and
    // an unclosed bracket stays literal. The first case also shows [yhm] and [sj] both yielding
    // the Mobile value.
    const Case cases[] = {
        {"every placeholder",
         QStringLiteral("[jjdh]|[yhdw]|[yhm]|[dh]|[sj]|[dz]|[spdl]|[sppp]|[spxh]|[bxgz]|[pgsj]|[fwry]"), nullptr,
         QStringLiteral("JJ20240105-0001|蓝天小区物业|王先生|0571-88886666|王先生|文一路18号|空调|格力|KFR-35GW|不制冷|2024-01-05 14:07|张师傅")},
        {"capital letters", QStringLiteral("[JJDH]:[Fwry],请于[PgSj]上门"), nullptr,
         QStringLiteral("JJ20240105-0001:张师傅,请于2024-01-05 14:07上门")},
        {"only the first of each", QStringLiteral("[dz][dz][DZ]"), nullptr, QStringLiteral("文一路18号[dz][DZ]")},
        {"a value holding a placeholder stays as it is", QStringLiteral("[yhdw]在[dz]"),
         [](Ticket& t) { t.CusName = QStringLiteral("[dz]花园[fwry]"); }, QStringLiteral("[dz]花园[fwry]在文一路18号")},
        {"an empty dispatch time", QStringLiteral("派工[pgsj]。"), [](Ticket& t) { t.pgdate = QDateTime(); }, QStringLiteral("派工。")},
        {"the template trimmed, quotes kept", QStringLiteral("  \n'[yhm]' 师傅:[fwry]\n "), nullptr, QStringLiteral("'王先生' 师傅:张师傅")},
        {"an unclosed bracket", QStringLiteral("[jjdh"), nullptr, QStringLiteral("[jjdh")},
    };
    for (const Case& c : cases) {
        Ticket t = shownTicket();
        // A null std::function tests false, so cases without an edit keep the ticket as built.
        if (c.edit) c.edit(t);
        // All cases share one assertion, so the case name is streamed in to tell which one failed.
        EXPECT_EQ(service::servSmsMessage(c.text, t, QStringLiteral(" 张师傅 ")), c.expected) << c.name;
    }
}

// Parameterised over the database engine and built on TicketTest; it registers the service forms,
// logs in with every ticket right these tests use, and creates three employees whose mobiles are
// padded, blank and plain.
class SmsFollowUpTest : public TicketTest {
protected:
    // The base setup runs first, before anything here uses dm() or login.
    void SetUp() override {
        TicketTest::SetUp();
        // Registered here so openTicket can open the ticket form by its name through the shell.
        service::registerServiceForms();
        // The broadest login; the check tests log in again with narrower sets per case.
        login(ticketRights({TRightOp::roAdd, TRightOp::roEdit, TRightOp::roView, TRightOp::roApprove, TRightOp::roUnapprove,
                            TRightOp::roClose, TRightOp::roReopen}));
        e1 = employee(QStringLiteral("E1"), QStringLiteral("张师傅"));
        e2 = employee(QStringLiteral("E2"), QStringLiteral("李师傅"));
        e3 = employee(QStringLiteral("E3"), QStringLiteral("赵师傅"));
        // Padded on purpose: the outbox rows show this number trimmed.
        setMobile(e1, QStringLiteral(" 13900000001 "));
        // Blank on purpose: the send tests expect no outbox row for this employee.
        setMobile(e2, QStringLiteral("  "));
        setMobile(e3, QStringLiteral("13900000003"));
    }
    void TearDown() override {
        // QPointer turns null if a form was already destroyed, and deleting null does nothing, so
        // each form is freed at most once; the base teardown runs last.
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        TicketTest::TearDown();
    }
    // Used where the engines differ: the DROP TRIGGER syntax and taking screenshots only once.
    bool sqlite() const { return GetParam() == Engine::SQLite; }
    void setMobile(qint64 emp, const QString& mobile) { dm().exec(QStringLiteral("UPDATE tEmployee SET Mobile=? WHERE AutoID=?"), {mobile, emp}); }

    // A stored ticket with these staff, dispatched.
    Ticket stored(const QString& billNo, std::initializer_list<qint64> staffIds) {
        // Fields are fixed here so the outbox rows and dialogs can be checked against literal
        // text; this pgdate appears as 2024-01-05 14:00.
        Ticket t = ticket(billNo);
        t.CusName = QStringLiteral("蓝天小区物业");
        t.Mobile = QStringLiteral("王先生");
        t.Address = QStringLiteral("文一路18号");
        t.pgdate = QDateTime(QDate(2024, 1, 5), QTime(14, 0));
        // Staff rows keep the order given, which is the order the outbox rows are expected in.
        for (qint64 id : staffIds) t.staff.push_back(staff(id));
        // The new AutoID is kept so later checks and closeTicket address the saved row.
        t.AutoID = saveNew(t);
        return t;
    }
    // Closes the ticket directly in the table, outside any form, as another workstation would.
    void closeTicket(qint64 id) { dm().exec(QStringLiteral("UPDATE tService SET FZFlag=1 WHERE AutoID=?"), {id}); }
    // The outbox as "phone|message|operator|flag|count".
    QStringList outbox() { return smsOutbox(dm()); }
    // The follow-up items of a ticket as "name=result".
    QStringList items(const QString& billNo) {
        QStringList out;
        // Ordered by AutoID, so the list follows insertion order rather than item code.
        for (const Row& r : dm().rows(QStringLiteral("SELECT Name, Result FROM tHF WHERE BillNo=? ORDER BY AutoID"), {billNo}))
            out << r.text(QStringLiteral("Name")) + QLatin1Char('=') + r.text(QStringLiteral("Result"));
        return out;
    }
    QString overall(qint64 id) { return dm().scalar(QStringLiteral("SELECT HF FROM tService WHERE AutoID=?"), {id}).toString(); }
    QString templatePath() const { return Paths::file(service::servSmsTemplateFile()); }
    service::Tfm_JJLR* openTicket(qint64 id) {
        // Opened in View mode; qobject_cast yields null if the shell returns some other widget,
        // and only real forms are tracked for TearDown.
        auto* f = qobject_cast<service::Tfm_JJLR*>(ctx().shell.OpenDocument(ctx(), QStringLiteral("Tfm_JJLR"), TOpenMode::View, TRecordId(id), nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    // The follow-up items of the dictionary (in place of the built-in ones).
    void followUpItems() {
        // Existing rows of ccode 21 are removed so only these rows apply; H02 is inserted before
        // H01 so the tests can show items come back in code order.
        dm().exec(QStringLiteral("DELETE FROM tBase WHERE ccode=21"));
        dictionary(21, QStringLiteral("H02"), QStringLiteral("服务态度"));
        dictionary(21, QStringLiteral("H01"), QStringLiteral("上门及时"));
        const qint64 stopped = dictionary(21, QStringLiteral("H03"), QStringLiteral("已停用"));
        // Stopped, and the later tests expect it left out; the blank-named H04 and the ccode 12
        // row are likewise missing from their lists.
        dm().exec(QStringLiteral("UPDATE tBase SET stop=1 WHERE AutoID=?"), {stopped});
        dictionary(21, QStringLiteral("H04"), QStringLiteral(" "));  // an item without a name
        dictionary(12, QStringLiteral("G01"), QStringLiteral("不制冷"));  // another kind
    }

    // Records infos and questions and answers questions from its answers queue, which must be
    // filled before the click that asks.
    ScriptedNotifier notes;
    qint64 e1 = 0, e2 = 0, e3 = 0;
    std::vector<QPointer<QWidget>> forms_;
};

// check() judges the ticket as the form shows it, so noNumber, noStaff and unsaved are edited
// copies of a stored ticket, not reloaded rows.
TEST_P(SmsFollowUpTest, SmsIsCheckedBeforeTheTemplateOpens) {
    const Ticket open = stored(QStringLiteral("JJ20240105-0001"), {e1});
    const Ticket closed = stored(QStringLiteral("JJ20240105-0002"), {e1});
    closeTicket(closed.AutoID);
    struct Case {
        const char* name;
        QStringList rights;
        Ticket shown;
        bool go;
        QString refusal;
    };
    Ticket noNumber = open;
    noNumber.BillNo = QStringLiteral("  ");
    Ticket noStaff = open;
    noStaff.staff.clear();
    Ticket unsaved = open;
    unsaved.AutoID = 0;
    // Read with the "no right" case, this shows the SMS check passes with roApprove and fails with
    // only roUnapprove; the follow-up test pairs them the other way.
    const QStringList all = ticketRights({TRightOp::roView, TRightOp::roApprove});
    const Case cases[] = {
        {"allowed", all, open, true, {}},
        {"no right 030109", ticketRights({TRightOp::roView, TRightOp::roUnapprove}), open, false, noRightMessage()},
        {"no number: nothing said", all, noNumber, false, {}},
        {"not saved", all, unsaved, false, text(Text::NoData)},
        {"closed", all, closed, false, tt::closedNoSms()},
        {"no staff", all, noStaff, false, QStringLiteral("对不起,无服务人员!")},
    };
    for (const Case& c : cases) {
        // Each case logs in anew and builds a new TicketSms, so the check reads that case's rights
        // from Session::current().
        login(c.rights);
        const service::TicketGuard got = TicketSms(dm(), Session::current()).check(c.shown);
        EXPECT_EQ(got.go, c.go) << c.name;
        EXPECT_EQ(got.refusal, c.refusal) << c.name;
    }
}

// Only employees with a non-blank mobile get a row: the blank one and the staff(0) row yield none.
TEST_P(SmsFollowUpTest, OneRowPerStaffMemberWithAMobileNumber) {
    Ticket t = stored(QStringLiteral("JJ20240105-0001"), {e1, e2, e3});
    t.staff.push_back(staff(0));  // a row without an employee
    // The values the form shows, an unsaved edit included.
    t.CusName = QStringLiteral("未保存的单位[yhm]");
    const Outcome out = TicketSms(dm(), Session::current()).send(t, QStringLiteral("[fwry]:[yhdw],[yhm],'[jjdh]'[pgsj]"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("写任务队列成功!"));
    // The text shared by both rows after the staff name, then the operator, flag 0 and count 0.
    const QString tail = QStringLiteral(":未保存的单位[yhm],王先生,'JJ20240105-0001'2024-01-05 14:00|测试员|0|0");
    EXPECT_EQ(outbox(), QStringList({QStringLiteral("13900000001|张师傅") + tail, QStringLiteral("13900000003|赵师傅") + tail}));
}

TEST_P(SmsFollowUpTest, AFailedSendingQueuesNothing) {
    const Ticket t = stored(QStringLiteral("JJ20240105-0001"), {e1, e3});
    TicketSms sms(dm(), Session::current());
    // The second insert fails: the first is rolled back with it.
    refuseInserts(dm(), QStringLiteral("TSMSTASK"), QStringLiteral("PHONE"), QStringLiteral("13900000003"));
    Outcome out = sms.send(t, QStringLiteral("[fwry]你好"));
    EXPECT_FALSE(out.ok);
    // The message starts with a fixed refusal and two carriage returns, then carries the
    // database's own error text.
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("对不起,写数据表失败\r\r"))) << out.message.toStdString();
    EXPECT_TRUE(out.message.contains(QStringLiteral("refused by the test")));
    EXPECT_TRUE(outbox().isEmpty());
    // A ticket closed while the template was being edited.
    dm().exec(QStringLiteral("DROP TRIGGER refuse_TSMSTASK") + QString(sqlite() ? QString() : QStringLiteral(" ON TSMSTASK")));
    closeTicket(t.AutoID);
    // t still looks open, so this refusal comes from send reading the stored FZFlag again.
    out = sms.send(t, QStringLiteral("[fwry]你好"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, tt::closedNoSms());
    EXPECT_TRUE(outbox().isEmpty());
}

TEST_P(SmsFollowUpTest, TheTemplateDialogKeepsItsTextAndTheButtonSends) {
    const Ticket t = stored(QStringLiteral("JJ20240105-0001"), {e1, e2});
    // A template of an older installation: GB18030 with CR LF line ends.
    QFile f(templatePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as GB18030 with CR LF; the dialog is expected to show it decoded, with LF line ends
    // and the trailing newline trimmed.
    f.write(QStringEncoder("GB18030").encode(QStringLiteral("[fwry]师傅:\r\n[jjdh]请于[pgsj]上门。\r\n")));
    f.close();

    service::Tfm_JJLR* form = openTicket(t.AutoID);
    ASSERT_NE(form, nullptr);
    auto* btn_SMS = form->findChild<QToolButton*>(QStringLiteral("btn_SMS"));
    auto* btn_HF = form->findChild<QToolButton*>(QStringLiteral("btn_HF"));
    ASSERT_NE(btn_SMS, nullptr);
    ASSERT_NE(btn_HF, nullptr);
    EXPECT_EQ(btn_SMS->text(), QStringLiteral("短信"));
    EXPECT_EQ(btn_HF->text(), QStringLiteral("回访"));
    EXPECT_TRUE(btn_SMS->isEnabled());
    EXPECT_TRUE(btn_HF->isEnabled());

    // Exit: nothing queued, the template untouched.
    ModalScript<service::Tfm_ServSMS> leave([&](service::Tfm_ServSMS& d) {
        EXPECT_EQ(d.parentWidget(), form) << "owned by the ticket, so in front of it";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("服务人员信息[短信群发]"));
        EXPECT_EQ(d.lbl_Legend1->text(), QStringLiteral("短信内容替换词说明：接件单号[jjdh]；用户单位[yhdw]；用户姓名[yhm]；联系电话[dh]；"));
        EXPECT_EQ(d.lbl_Legend2->text(), QStringLiteral("手机[sj]；地址[dz]；商品大类[spdl]；商品品牌[sppp]；规格型号[spxh]；报修故障[bxgz]；"));
        EXPECT_EQ(d.lbl_Legend3->text(), QStringLiteral("派工时间[pgsj]；服务人员[fwry]，字母两边的中括号不能少。"));
        EXPECT_EQ(d.edt_SMS->toPlainText(), QStringLiteral("[fwry]师傅:\n[jjdh]请于[pgsj]上门。"));
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
        // Taken only on SQLite so each dialog is pictured once per run.
        if (sqlite()) snapshot(&d, QStringLiteral("fm_ServSMS"));
        d.btn_Exit->click();
        // The exit path sets result 2, the save path result 1 below.
        EXPECT_EQ(d.result(), 2);
    });
    btn_SMS->click();
    ASSERT_TRUE(leave.ran);
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_TRUE(notes.infos.isEmpty());

    // An empty text is refused; saving asks, rewrites the file as UTF-8 and sends.
    const QString text = QStringLiteral("[FWRY]师傅:\n[jjdh]请于[pgsj]上门,[yhdw]。");
    ModalScript<service::Tfm_ServSMS> save([&](service::Tfm_ServSMS& d) {
        // Whitespace-only text is refused with an info and the dialog stays open for a retry.
        d.edt_SMS->setPlainText(QStringLiteral(" \n "));
        d.btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("请录入短信内容"));
        EXPECT_TRUE(d.isVisible());
        d.edt_SMS->setPlainText(text);
        // Queued before the click, so the save confirmation is answered yes.
        notes.answers = {true};
        d.btn_Save->click();
        EXPECT_EQ(d.result(), 1);
    });
    btn_SMS->click();
    ASSERT_TRUE(save.ran);
    EXPECT_EQ(notes.questions, QStringList({QStringLiteral("请确认是否保存")}));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("写任务队列成功!"));
    EXPECT_EQ(outbox(), QStringList({QStringLiteral("13900000001|张师傅师傅:\nJJ20240105-0001请于2024-01-05 14:00上门,蓝天小区物业。|测试员|0|0")}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After saving, the file holds the text as UTF-8 with one trailing newline added.
    EXPECT_EQ(f.readAll(), (text + QLatin1Char('\n')).toUtf8());
    f.close();

    // Edit mode still sends; add mode does not; the follow-up belongs to view mode only.
    form->act_Edit->trigger();
    EXPECT_TRUE(btn_SMS->isEnabled());
    EXPECT_FALSE(btn_HF->isEnabled());
    form->act_Cancel->trigger();
    form->act_Add->trigger();
    EXPECT_FALSE(btn_SMS->isEnabled());
    EXPECT_FALSE(btn_HF->isEnabled());
}

// addItems appends the dictionary items missing by name from the ticket, in code order, and keeps
// rows already there in front.
TEST_P(SmsFollowUpTest, FollowUpItemsAreAddedOnceEach) {
    followUpItems();
    struct Case {
        const char* name;
        QStringList before;  // the ticket's items already there
        QStringList after;
    };
    const Case cases[] = {
        {"first follow-up, in code order", {}, {QStringLiteral("上门及时="), QStringLiteral("服务态度=")}},
        {"one item there already (another case)", {QStringLiteral("服务态度")}, {QStringLiteral("服务态度="), QStringLiteral("上门及时=")}},
        {"an earlier row without a name", {QString()}, {QStringLiteral("="), QStringLiteral("上门及时="), QStringLiteral("服务态度=")}},
    };
    FollowUpService svc(dm(), Session::current());
    int n = 0;
    for (const Case& c : cases) {
        // A fresh bill number per case, 0001, 0002, 0003, so cases never share rows.
        const QString billNo = QStringLiteral("JJ20240105-%1").arg(++n, 4, 10, QLatin1Char('0'));
        for (const QString& name : c.before)
            dm().exec(QStringLiteral("INSERT INTO tHF (BillNo, Name) VALUES (?, ?)"), {billNo, name.isEmpty() ? QVariant() : QVariant(name)});
        ASSERT_TRUE(svc.addItems(billNo).ok) << c.name;
        EXPECT_EQ(items(billNo), c.after) << c.name;
        // The second follow-up adds nothing.
        ASSERT_TRUE(svc.addItems(billNo).ok) << c.name;
        EXPECT_EQ(items(billNo), c.after) << c.name << " (again)";
    }
    // An item added to the dictionary later comes with the next follow-up.
    dictionary(21, QStringLiteral("H00"), QStringLiteral("收费合理"));
    ASSERT_TRUE(svc.addItems(QStringLiteral("JJ20240105-0001")).ok);
    EXPECT_EQ(items(QStringLiteral("JJ20240105-0001")),
              QStringList({QStringLiteral("上门及时="), QStringLiteral("服务态度="), QStringLiteral("收费合理=")}));
}

TEST_P(SmsFollowUpTest, TheFollowUpIsCheckedAndSavedTogether) {
    followUpItems();
    const Ticket t = stored(QStringLiteral("JJ20240105-0001"), {e1});
    const Ticket closed = stored(QStringLiteral("JJ20240105-0002"), {e1});
    closeTicket(closed.AutoID);
    FollowUpService svc(dm(), Session::current());
    struct Check {
        const char* name;
        QStringList rights;
        qint64 id;
        QString billNo;
        bool go;
        QString refusal;
    };
    const QStringList all = ticketRights({TRightOp::roView, TRightOp::roUnapprove});
    const Check checks[] = {
        {"allowed", all, t.AutoID, t.BillNo, true, {}},
        {"no right 030110", ticketRights({TRightOp::roView, TRightOp::roApprove}), t.AutoID, t.BillNo, false, noRightMessage()},
        {"no number: nothing said", all, t.AutoID, QStringLiteral(" "), false, {}},
        {"closed", all, closed.AutoID, closed.BillNo, false, tt::closedNoFollowUp()},
    };
    for (const Check& c : checks) {
        login(c.rights);
        // check takes the id and bill number separately; a blank bill number refuses with an empty
        // refusal, so nothing is shown.
        const service::TicketGuard got = FollowUpService(dm(), Session::current()).check(c.id, c.billNo);
        EXPECT_EQ(got.go, c.go) << c.name;
        EXPECT_EQ(got.refusal, c.refusal) << c.name;
    }

    ASSERT_TRUE(svc.addItems(t.BillNo).ok);
    // Right after addItems the sheet has both items and an empty overall rating.
    Result<service::FollowUpSheet> sheet = svc.load(t.AutoID, t.BillNo);
    ASSERT_TRUE(sheet.ok);
    EXPECT_TRUE(sheet.value.overall.isEmpty());
    ASSERT_EQ(sheet.value.items.size(), 2u);
    std::vector<FollowUpItem> edited = sheet.value.items;
    edited[0].Result = QStringLiteral("满意");
    edited[1].Result = QStringLiteral("一般");

    // No overall rating: refused, nothing written.
    Outcome out = svc.save(t.AutoID, t.BillNo, edited, QStringLiteral("  "));
    EXPECT_EQ(out.message, QStringLiteral("对不起,请录入总体评价!"));
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时="), QStringLiteral("服务态度=")}));

    // An item removed by another workstation meanwhile: the whole save is undone.
    dm().exec(QStringLiteral("DELETE FROM tHF WHERE AutoID=?"), {edited[1].AutoID});
    out = svc.save(t.AutoID, t.BillNo, edited, QStringLiteral("满意"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时=")}));
    EXPECT_TRUE(overall(t.AutoID).isEmpty());

    // A rating typed freely is stored as typed (trimmed); unchanged items are not written.
    edited.pop_back();
    out = svc.save(t.AutoID, t.BillNo, edited, QStringLiteral(" 师傅很专业 "));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.message, QStringLiteral("保存成功!"));
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时=满意")}));
    EXPECT_EQ(overall(t.AutoID), QStringLiteral("师傅很专业"));

    // Closed meanwhile: refused, nothing written.
    closeTicket(t.AutoID);
    // Setting stored to the saved result and then changing Result makes the item count as changed,
    // so only the closed ticket can be what stops the write.
    edited[0].stored = edited[0].Result;
    edited[0].Result = QStringLiteral("不满意");
    out = svc.save(t.AutoID, t.BillNo, edited, QStringLiteral("不满意"));
    EXPECT_EQ(out.message, tt::closedNoFollowUp());
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时=满意")}));
    EXPECT_EQ(overall(t.AutoID), QStringLiteral("师傅很专业"));
}

TEST_P(SmsFollowUpTest, TheFollowUpDialogRatesAndTheTicketShowsIt) {
    followUpItems();
    const Ticket t = stored(QStringLiteral("JJ20240105-0001"), {e1});
    service::Tfm_JJLR* form = openTicket(t.AutoID);
    ASSERT_NE(form, nullptr);
    // Before any rating the ticket shows the not-followed-up text.
    EXPECT_EQ(form->edt_HF->text(), tt::notFollowedUp());
    auto* btn_HF = form->findChild<QToolButton*>(QStringLiteral("btn_HF"));
    ASSERT_NE(btn_HF, nullptr);

    // Left with 退出: the items stay, nothing is rated.
    QPointer<service::Tfm_HF> seen;
    ModalScript<service::Tfm_HF> leave([&](service::Tfm_HF& d) {
        seen = &d;
        EXPECT_EQ(d.parentWidget(), form) << "owned by the ticket, so in front of it";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("用户回访"));
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
        EXPECT_EQ(d.edt_BillNO->text(), QStringLiteral("JJ20240105-0001"));
        EXPECT_EQ(d.edt_CusName->text(), QStringLiteral("蓝天小区物业"));
        EXPECT_TRUE(d.edt_BillNO->isReadOnly());
        EXPECT_EQ(d.ticketId(), t.AutoID);
        ASSERT_EQ(d.gd_HF->rowCount(), 2);
        EXPECT_EQ(d.gd_HF->item(0, 0)->text(), QStringLiteral("上门及时"));
        EXPECT_FALSE(d.gd_HF->item(0, 0)->flags() & Qt::ItemIsEditable);
        ASSERT_NE(d.ratingBox(0), nullptr);
        // Item ratings come only from the box's six entries, while the overall combo below is
        // editable with five entries and starts empty.
        EXPECT_FALSE(d.ratingBox(0)->isEditable()) << "an item takes a rating of the list only";
        EXPECT_EQ(d.ratingBox(0)->count(), 6);
        EXPECT_TRUE(d.cmb_HF->isEditable()) << "the overall rating may be typed";
        EXPECT_EQ(d.cmb_HF->count(), 5);
        EXPECT_EQ(d.cmb_HF->itemText(4), QStringLiteral("非常不满意"));
        EXPECT_TRUE(d.cmb_HF->currentText().isEmpty());
        d.btn_Exit->click();
    });
    btn_HF->click();
    ASSERT_TRUE(leave.ran);
    // The QPointer turned null, so the dialog was deleted once closed.
    EXPECT_TRUE(seen.isNull()) << "the dialog frees itself when closed";
    // Opening the dialog already added the items, which stay even though it was left unsaved.
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时="), QStringLiteral("服务态度=")}));
    EXPECT_EQ(form->edt_HF->text(), tt::notFollowedUp());

    // Rated and saved: the ticket reloads and shows the overall rating.
    ModalScript<service::Tfm_HF> rate([&](service::Tfm_HF& d) {
        // Saving with no overall rating is refused with an info and the dialog stays open for
        // rating.
        d.btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,请录入总体评价!"));
        d.ratingBox(0)->setCurrentText(QStringLiteral("非常满意"));
        d.ratingBox(1)->setCurrentText(QStringLiteral("满意"));
        d.cmb_HF->setCurrentText(QStringLiteral("满意"));
        if (sqlite()) snapshot(&d, QStringLiteral("fm_HF"));
        d.btn_Save->click();
    });
    btn_HF->click();
    ASSERT_TRUE(rate.ran);
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("保存成功!"));
    EXPECT_EQ(items(t.BillNo), QStringList({QStringLiteral("上门及时=非常满意"), QStringLiteral("服务态度=满意")}));
    // The ticket form reloads after the save and shows the overall rating.
    EXPECT_EQ(form->edt_HF->text(), QStringLiteral("满意"));

    // Opened again: the ratings as saved, no item added twice.
    ModalScript<service::Tfm_HF> again([&](service::Tfm_HF& d) {
        // Still two rows: reopening ran addItems again without duplicating.
        ASSERT_EQ(d.gd_HF->rowCount(), 2);
        EXPECT_EQ(d.ratingBox(0)->currentText(), QStringLiteral("非常满意"));
        EXPECT_EQ(d.cmb_HF->currentText(), QStringLiteral("满意"));
        d.btn_Exit->click();
    });
    btn_HF->click();
    ASSERT_TRUE(again.ran);

    // A closed ticket refuses the follow-up before anything is added.
    notes.infos.clear();
    // A new item that addItems would add; the count staying at two shows the refusal came first.
    dictionary(21, QStringLiteral("H05"), QStringLiteral("再次回访"));
    closeTicket(t.AutoID);
    btn_HF->click();
    EXPECT_EQ(notes.infos, QStringList({tt::closedNoFollowUp()}));
    EXPECT_EQ(items(t.BillNo).size(), 2);
}

}  // namespace

// The TEST_P cases above run through this suite line, with GetParam() giving the engine.
LNJXC_DB_SUITE(SmsFollowUpTest);

}  // namespace lnjxc::test
