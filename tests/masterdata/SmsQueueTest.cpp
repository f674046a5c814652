// The SMS queue: its filters, resending and deleting selected messages all or
// nothing, and the dialog that queues a new message.
#include "TestDb.h"

#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/QueryFilterPanel.h"
#include "masterdata/SmsQueue.h"
#include "masterdata/Tfm_SMS.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Fixture for the SMS queue form. Each test starts logged in as operator T01 with four right
// codes, and a test may call login again to narrow them. Messages are seeded straight into
// TSMSTASK, and every notice and question goes through the scripted notifier.
class SmsQueueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        login({QStringLiteral("010501"), QStringLiteral("010502"), QStringLiteral("010503"), QStringLiteral("010504")});
    }
    void TearDown() override {
        // Clears the session so the next test does not inherit this operator or its rights.
        Session::resetForTests();
        DbTest::TearDown();
    }
    // The operator's TRUAUTH rows are deleted before the inserts, so a second login in the same
    // test replaces the granted codes rather than adding to them. The session is assigned first
    // because the rows are keyed on its OperatorCode.
    void login(const QStringList& rights) {
        Session::resetForTests();
        Session s;
        s.OperatorCode = QStringLiteral("T01");
        s.OperatorName = QStringLiteral("测试员");
        s.DefaultQueryMonths = 1;
        Session::assign(s);
        dm().exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
        for (const QString& r : rights)
            dm().exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
    }
    // Returns the value of dm().insert, which the tests use as the row's AutoID. A nonzero flag
    // gets a SENDDATE one minute after the queue time. Flag 0 leaves SENDDATE as a typed null, and
    // an empty memo is stored as NULL rather than as empty text.
    qint64 queue(const QString& phone, const QString& msg, const QDateTime& at, int flag = 0, int count = 0, const QString& memo = {}) {
        return dm().insert(QStringLiteral("INSERT INTO TSMSTASK (PHONE, MSG, DTDATE, OPTNAME, SENDFLAG, SENDCOUNT, SENDDATE, MEMO) "
                                          "VALUES (?, ?, ?, '测试员', ?, ?, ?, ?)"),
                           {phone, msg, at, flag, count, flag ? QVariant(at.addSecs(60)) : QVariant(QMetaType(QMetaType::QDateTime)),
                            memo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(memo)});
    }
    // Processing events after show lets queued work run before the test reads the grid.
    std::unique_ptr<Tfm_SMS> open() {
        auto f = std::make_unique<Tfm_SMS>(ctx());
        f->setObjectName(QStringLiteral("fm_SMSchild"));
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Lists the PHONE column in the grid's row order, which is the order the assertions compare.
    static QStringList phones(const Tfm_SMS& f) {
        QStringList out;
        for (int i = 0; i < f.grid()->rowCount(); ++i) out << f.grid()->rows().at(i).text(QStringLiteral("PHONE"));
        return out;
    }
    // Records every info and question shown, and answers questions from its answers list.
    ScriptedNotifier notes;
};

// Three messages are queued 40 days ago, 2 days ago at 23:59:30, and today. With
// DefaultQueryMonths set to 1, the default period leaves out only the oldest.
TEST_P(SmsQueueTest, FiltersByCreationDayStateAndText) {
    const QDate today = QDate::currentDate();
    queue(QStringLiteral("13800000001"), QStringLiteral("到货通知"), QDateTime(today.addDays(-40), QTime(9, 0)));
    queue(QStringLiteral("13800000002"), QStringLiteral("100%满意"), QDateTime(today.addDays(-2), QTime(23, 59, 30)), 2, 3,
          QStringLiteral("号码无效"));
    queue(QStringLiteral("13900000003"), QStringLiteral("O'Neil 您好"), QDateTime(today, QTime(8, 0)), 1, 1);
    auto f = open();
    EXPECT_EQ(phones(*f), (QStringList{QStringLiteral("13800000002"), QStringLiteral("13900000003")})) << "the default period";
    // Row 0 is the 13800000002 message, stored with SENDFLAG 2. Its column 5 displays that state
    // as 失败 rather than as the number.
    EXPECT_EQ(f->flatGrid()->model()->data(f->flatGrid()->model()->index(0, 5), Qt::DisplayRole), QStringLiteral("失败"));

    // Only an end date: every message up to the end of that day.
    f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_Begin"))->setValue(QDate());
    // The message at 23:59:30 on the end day is still listed, so the end date covers its whole
    // day, while today's message is left out.
    f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_End"))->setValue(today.addDays(-2));
    f->act_QueryExecute();
    EXPECT_EQ(phones(*f), (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000002")}));

    f->filterEditor<TOptionalDateEdit>(QStringLiteral("dt_End"))->setValue(QDate());
    // dt_End was cleared just above and dt_Begin is already empty, so these cases have no date
    // limit. Combo index 3 finds the flag-2 row, index 1 the flag-0 row, and index 0 every row.
    // The text matches phone or message, with quote, % and _ taken literally: "%" matches only the
    // 100% message and "_" matches nothing.
    auto* state = f->filterEditor<QComboBox>(QStringLiteral("cmb_SendFlag"));
    auto* text = f->filterEditor<QLineEdit>(QStringLiteral("edt_Text"));
    const struct {
        int state;
        QString text;
        QStringList expected;
    } cases[] = {
        {3, {}, {QStringLiteral("13800000002")}},
        {1, {}, {QStringLiteral("13800000001")}},
        {0, {}, {QStringLiteral("13800000001"), QStringLiteral("13800000002"), QStringLiteral("13900000003")}},
        {0, QStringLiteral("139"), {QStringLiteral("13900000003")}},
        {0, QStringLiteral("到货"), {QStringLiteral("13800000001")}},
        {0, QStringLiteral("%"), {QStringLiteral("13800000002")}},
        {0, QStringLiteral("'"), {QStringLiteral("13900000003")}},
        {0, QStringLiteral("_"), {}},
        {0, QStringLiteral("😀").repeated(100), {}},
    };
    for (const auto& c : cases) {
        state->setCurrentIndex(c.state);
        text->setText(c.text);
        f->act_QueryExecute();
        EXPECT_EQ(phones(*f), c.expected) << c.state << " " << c.text.toStdString();
        // A long run of emoji or a quote must give no info message, only the rows expected.
        EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
    }
}

TEST_P(SmsQueueTest, ResendsAndDeletesTheSelectionAllOrNothing) {
    // One hour back keeps the rows inside the default one-month period.
    const QDateTime now = QDateTime::currentDateTime().addSecs(-3600);
    const qint64 a = queue(QStringLiteral("1"), QStringLiteral("a"), now, 2, 3, QStringLiteral("失败原因"));
    const qint64 b = queue(QStringLiteral("2"), QStringLiteral("b"), now, 1, 1);
    const qint64 c = queue(QStringLiteral("3"), QStringLiteral("c"), now, 2, 5);
    auto f = open();
    auto selectAll = [&f] {
        f->flatGrid()->table()->clearSelection();
        f->grid()->setCurrentRow(0);
        for (int i = 1; i < f->grid()->rowCount(); ++i) f->grid()->selectRow(i);
    };
    // A message deleted meanwhile: the resend fails and changes none.
    selectAll();
    // The row is deleted after the grid was loaded, so the selection still holds three rows. The
    // resend must then fail, and row a keeps SENDFLAG 2 as proof that nothing was changed.
    dm().exec(QStringLiteral("DELETE FROM TSMSTASK WHERE AutoID=?"), {c});
    notes.answers = {true};
    f->act_ResendExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否重发当前选中的［3］条记录"));
    EXPECT_NE(notes.lastInfo(), QStringLiteral("设置成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT SENDFLAG FROM TSMSTASK WHERE AutoID=?"), {a}).toInt(), 2);

    // Reloading leaves the two remaining rows, so the selection no longer names a missing message.
    f->act_QueryExecute();
    selectAll();
    notes.answers = {true};
    f->act_ResendExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("设置成功!"));
    // A successful resend resets each selected row to pending: flag and count become 0, and send
    // date and memo become NULL.
    const RowSet rs = dm().rows(QStringLiteral("SELECT SENDFLAG, SENDCOUNT, SENDDATE, MEMO FROM TSMSTASK ORDER BY AutoID"));
    ASSERT_EQ(rs.size(), 2);
    for (const Row& r : rs) {
        EXPECT_EQ(r.integer(QStringLiteral("SENDFLAG")), 0);
        EXPECT_EQ(r.integer(QStringLiteral("SENDCOUNT")), 0);
        EXPECT_TRUE(r.isNull(QStringLiteral("SENDDATE")));
        EXPECT_TRUE(r.isNull(QStringLiteral("MEMO")));
    }

    // Without the resend right nothing is asked.
    login({QStringLiteral("010503"), QStringLiteral("010504")});
    // The question count is saved so the test can show that no confirmation was asked before the
    // refusal.
    const int asked = int(notes.questions.size());
    f->act_ResendExecute();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
    EXPECT_EQ(notes.questions.size(), asked);

    // Deleting the selection: the queue's rows, in one transaction.
    selectAll();
    notes.answers = {true};
    f->act_DelExecute();
    EXPECT_EQ(notes.questions.last(), QStringLiteral("请确认是否删除当前选中的［2］条记录所在的单据"));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM TSMSTASK")).toInt(), 0);
    // The grid is emptied after the delete, not only the table.
    EXPECT_EQ(f->grid()->rowCount(), 0);
    Q_UNUSED(b);
}

TEST_P(SmsQueueTest, TheDialogQueuesAPendingMessage) {
    auto f = open();
    bool checked = false;
    // act_AddExecute blocks in the dialog's modal loop, so this zero-delay timer runs inside that
    // loop. An ASSERT here only leaves the lambda, which is why the checked flag tells the outer
    // test the whole script ran.
    QTimer::singleShot(0, [this, &checked] {
        auto* d = dynamic_cast<Tfm_SMSEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->editor<QLineEdit>(QStringLiteral("OPTNAME"))->text(), QStringLiteral("测试员"));
        EXPECT_TRUE(d->editor<QLineEdit>(QStringLiteral("OPTNAME"))->isReadOnly());
        EXPECT_TRUE(d->rg_SENDFLAG->button(0)->isChecked());
        // Saving with no phone, and then with no message, is refused with a notice before anything
        // is stored.
        d->btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,接收号码不能为空!"));
        // Two comma-separated numbers still give one queued row, as the later check of a single
        // row shows.
        d->setField(QStringLiteral("PHONE"), QStringLiteral("13800000001,13800000002"));
        d->btn_Save->click();
        EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,消息内容不能为空!"));
        d->setField(QStringLiteral("MSG"), QStringLiteral("O'Neil 的 100% 订单_已到"));
        d->btn_Save->click();
        checked = true;
    });
    f->act_AddExecute();
    ASSERT_TRUE(checked);
    EXPECT_EQ(f->EditorResult, TModalResult::Ok);
    const RowSet rs = dm().rows(QStringLiteral("SELECT PHONE, MSG, OPTNAME, SENDFLAG, SENDCOUNT, DTDATE FROM TSMSTASK"));
    ASSERT_EQ(rs.size(), 1);
    const Row r = rs.first();
    EXPECT_EQ(r.text(QStringLiteral("MSG")), QStringLiteral("O'Neil 的 100% 订单_已到")) << "a quote is kept as typed";
    EXPECT_EQ(r.text(QStringLiteral("OPTNAME")), QStringLiteral("测试员"));
    EXPECT_EQ(r.integer(QStringLiteral("SENDFLAG")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("SENDCOUNT")), 0);
    // DTDATE must fall within 120 seconds of the local clock.
    EXPECT_LT(std::abs(r.dateTime(QStringLiteral("DTDATE")).secsTo(QDateTime::currentDateTime())), 120) << "the server's time";
    EXPECT_EQ(f->grid()->rowCount(), 1) << "reloaded on the new row";

    // Without the add right no dialog opens.
    login({QStringLiteral("010504")});
    // With only 010504 the add is refused with the no-right message.
    f->act_AddExecute();
    EXPECT_EQ(notes.lastInfo(), noRightMessage());
}

}  // namespace

LNJXC_DB_SUITE(SmsQueueTest);
