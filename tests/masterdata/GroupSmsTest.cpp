// Group SMS to ticked employees and partners: the placeholders, the template
// files, and the messages queued in the outbox all or nothing. With
// LNJXC_SCREENSHOTS set both dialogs are saved as pictures.
#include "Business.h"
#include "FailingWrites.h"
#include "FormHelpers.h"
#include "SmsOutbox.h"

#include "data/Paths.h"
#include "frameworks/Grid.h"
#include "masterdata/GroupSms.h"
#include "masterdata/Tfm_Employee.h"
#include "masterdata/Tfm_GroupSms.h"
#include "masterdata/Tfm_Units.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>

using namespace lnjxc;
using namespace lnjxc::test;

// Each key is matched without regard to case and only its first occurrence is replaced, all in one
// pass, so a filled-in value is never scanned again. A bracket that is never closed stays as
// typed.
TEST(GroupSmsText, PlaceholdersAreFilledOnceEachInOnePass) {
    struct Case {
        const char16_t* text;
        const char16_t* name;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"[zy]您好,[gsm]通知您明天开会", u"张三", u"张三您好,蓝岭维修通知您明天开会"},
        // Only the first of each, matched without regard to case; the rest stays as typed.
        {u"[ZY]您好,[zy]再见[GSM][gsm]", u"张三", u"张三您好,[zy]再见蓝岭维修[gsm]"},
        // A value that holds a placeholder is not filled again.
        {u"[gsm]:[zy]", u"[gsm]先生", u"蓝岭维修:[gsm]先生"},
        {u"没有替换词 'quoted'", u"张三", u"没有替换词 'quoted'"},
        {u"[zy", u"张三", u"[zy"},
    };
    // Every case gets the same two keys, and on failure the input text is printed.
    for (const Case& c : cases)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf16(c.text), {{QStringLiteral("[zy]"), QString::fromUtf16(c.name)},
                                                                {QStringLiteral("[gsm]"), QStringLiteral("蓝岭维修")}}),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(GroupSmsText, TemplatesAreWrittenUtf8AndOlderOnesReadToo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EmpSMS.cfg"));
    // A missing file reads as an empty template.
    EXPECT_TRUE(readSmsTemplate(path).isEmpty()) << "no template yet";
    const QString text = QStringLiteral("[zy]您好:\n明天上午九点开会。\n[gsm]");
    ASSERT_TRUE(writeSmsTemplate(path, text));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is written as UTF-8 with a final line end, which reading drops again.
    EXPECT_EQ(f.readAll(), (text + QLatin1Char('\n')).toUtf8());
    f.close();
    EXPECT_EQ(readSmsTemplate(path), text);

    // Files of older installations: GB18030 with CR LF line ends; UTF-8 with a byte-order mark.
    QStringEncoder gb("GB18030");
    // The test stops here if this Qt build cannot encode GB18030.
    ASSERT_TRUE(gb.isValid());
    const QByteArray legacy = gb.encode(QStringLiteral("尊敬的[dwm]:\r\n货款已到。\r\n"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(legacy);
    f.close();
    // GB18030 is decoded, CR LF becomes LF, and the trailing line end is dropped.
    EXPECT_EQ(readSmsTemplate(path), QStringLiteral("尊敬的[dwm]:\n货款已到。"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A UTF-8 byte-order mark is dropped on reading.
    f.write(QByteArray("\xEF\xBB\xBF") + QStringLiteral("你好").toUtf8());
    f.close();
    EXPECT_EQ(readSmsTemplate(path), QStringLiteral("你好"));
    // A template that cannot be written says so.
    QString error;
    // Writing into a folder that does not exist returns false and fills in the error text.
    EXPECT_FALSE(writeSmsTemplate(dir.filePath(QStringLiteral("no/such/folder/x.cfg")), text, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

class GroupSmsTest : public CatalogueTest {
protected:
    bool sqlite() const { return GetParam() == Engine::SQLite; }
    // The employees' messages as "phone|message|operator|flag|count".
    QStringList outbox() { return smsOutbox(dm()); }
    // The table name is formatted into the SQL text; the code is bound as a parameter.
    QString mobile(const char* code, const char* table = "tEmployee") {
        return dm().scalar(QStringLiteral("SELECT mobile FROM %1 WHERE code=?").arg(QLatin1String(table)), {QLatin1String(code)}).toString();
    }
    // The employee list with the rows of these codes ticked.
    std::unique_ptr<Tfm_Employee> employeesTicked(std::initializer_list<const char*> codes) {
        auto list = showList<Tfm_Employee>(ctx(), QStringLiteral("fm_Employeechild"));
        // Each code's row is ticked in the SMS column.
        for (const char* c : codes) list->flatGrid()->setTicked(list->grid()->findRow(QStringLiteral("code"), QLatin1String(c)), TSmsMarks::field(), true);
        return list;
    }
};

}  // namespace

TEST_P(GroupSmsTest, ThreeTickedEmployeesGetThreePendingMessages) {
    // E004 has no mobile number: skipped without a word.
    dm().exec(QStringLiteral("UPDATE tEmployee SET mobile=' ' WHERE code='E004'"));
    auto list = employeesTicked({"E001", "E002", "E004", "E009"});
    // The outer spaces are trimmed from the messages, as tail shows, and only the first [ZY] is
    // filled; the template is saved with the spaces as typed.
    const QString text = QStringLiteral("  [zy]您好,'[gsm]'请您明早到店。\n[ZY]  ");
    // The script runs inside the modal dialog opened by the action; script.ran proves it was
    // reached.
    ModalScript<Tfm_EmpSMS> script([&text](Tfm_EmpSMS& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("职员信息[短信群发]"));
        EXPECT_EQ(d.lbl_Hint->text(), QStringLiteral("短信内容替换词说明：职员[zy]；公司名[gsm]，字母两边的中括号不能少。"));
        d.mmo_SMS->setPlainText(text);
        d.btn_Save->click();
    });
    // One yes for the single confirmation question before queuing.
    notes.answers = {true};
    list->sms()->act_SMS->trigger();
    ASSERT_TRUE(script.ran);
    EXPECT_EQ(notes.questions, QStringList({QStringLiteral("请确认是否保存")}));
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("写任务队列成功!"));
    // Each message is the filled text, then the operator's name and two zero fields, joined by
    // "|".
    const QString tail = QStringLiteral("您好,'蓝岭电器维修中心'请您明早到店。\n[ZY]|测试员|0|0");
    EXPECT_EQ(outbox(), QStringList({mobile("E001") + QStringLiteral("|张三") + tail, mobile("E002") + QStringLiteral("|李四") + tail,
                                     mobile("E009") + QStringLiteral("|孙七") + tail}));
    // The message is kept for the next time, as typed.
    EXPECT_EQ(readSmsTemplate(Paths::file(QStringLiteral("EmpSMS.cfg"))), text);
    // A new dialog on the same list loads the saved template.
    auto again = std::make_unique<Tfm_EmpSMS>(ctx(), list.get());
    again->show();
    EXPECT_EQ(again->mmo_SMS->toPlainText(), text);
    if (sqlite()) snapshot(again.get(), QStringLiteral("fm_EmpSMS"));
    list->close();
}

TEST_P(GroupSmsTest, AFailureMidwayQueuesNothing) {
    auto list = employeesTicked({"E001", "E002", "E009"});
    // The trigger refuses only E002's phone number. E001's message comes first, yet the outbox
    // ends up empty, so the whole batch is rolled back.
    refuseInserts(dm(), QStringLiteral("TSMSTASK"), QStringLiteral("PHONE"), mobile("E002"));
    auto d = std::make_unique<Tfm_EmpSMS>(ctx(), list.get());
    d->show();
    d->mmo_SMS->setPlainText(QStringLiteral("[zy]:今晚加班"));
    notes.answers = {true};
    d->btn_Save->click();
    // The failure message puts the database's own error text after its fixed start.
    EXPECT_TRUE(notes.lastInfo().startsWith(QStringLiteral("对不起,写数据表失败\r\r"))) << notes.lastInfo().toStdString();
    EXPECT_TRUE(notes.lastInfo().contains(QStringLiteral("refused by the test")));
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    EXPECT_TRUE(outbox().isEmpty());

    // An empty message, and No to the question: nothing happens.
    notes.infos.clear();
    // A message that is only whitespace is rejected before any question is asked.
    d->mmo_SMS->setPlainText(QStringLiteral(" \n "));
    d->btn_Save->click();
    EXPECT_EQ(notes.infos, QStringList({QStringLiteral("请录入短信内容")}));
    d->mmo_SMS->setPlainText(QStringLiteral("明天放假"));
    // Answering no adds no message and queues nothing.
    notes.answers = {false};
    d->btn_Save->click();
    EXPECT_EQ(notes.infos.size(), 1);
    EXPECT_TRUE(outbox().isEmpty());
    d->btn_Exit->click();
    EXPECT_EQ(d->result(), 2);
    list->close();
}

TEST_P(GroupSmsTest, PartnersGetTheirNameAndTheirOwnTemplate) {
    // The template file is written before the dialog opens, so the dialog starts with it loaded.
    ASSERT_TRUE(writeSmsTemplate(Paths::file(QStringLiteral("UnitSMS.cfg")), QStringLiteral("[dwm]:本月对帐单已寄出。[gsm]")));
    auto list = showList<Tfm_Units>(ctx(), QStringLiteral("fm_Unitschild"));
    list->flatGrid()->setTicked(list->grid()->findRow(QStringLiteral("code"), QStringLiteral("U002")), TSmsMarks::field(), true);
    ModalScript<Tfm_UnitSMS> script([this](Tfm_UnitSMS& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("往来单位信息[短信群发]"));
        EXPECT_EQ(d.lbl_Hint->text(), QStringLiteral("短信内容替换词说明：单位名称[dwm]；公司名[gsm]，字母两边的中括号不能少。"));
        EXPECT_EQ(d.mmo_SMS->toPlainText(), QStringLiteral("[dwm]:本月对帐单已寄出。[gsm]")) << "the template is loaded";
        if (sqlite()) snapshot(&d, QStringLiteral("fm_UnitSMS"));
        d.btn_Save->click();
    });
    notes.answers = {true};
    list->sms()->button()->click();
    ASSERT_TRUE(script.ran);
    // [dwm] is filled with the partner's name, and [gsm] with the company name.
    EXPECT_EQ(outbox(), QStringList({mobile("U002", "tUnit") + QStringLiteral("|银泰商场:本月对帐单已寄出。蓝岭电器维修中心|测试员|0|0")}));
    list->close();
}

LNJXC_DB_SUITE(GroupSmsTest);
