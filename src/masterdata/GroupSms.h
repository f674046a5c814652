#pragma once
// Group SMS to the ticked employees or partners, without any window: the
// message template beside the program, the placeholders filled per recipient,
// and the messages queued in the SMS outbox (TSMSTASK) for the outside sender.
#include "data/Database.h"
#include "data/Messages.h"

#include <QString>
#include <utility>
#include <vector>

namespace lnjxc {

// What differs between the employees' and the partners' dialog.
struct GroupSmsKind {
    QString className;       // "Tfm_EmpSMS"
    QString objectName;      // "fm_EmpSMS"
    QString caption;         // the window title
    QString hint;            // the placeholder hint line
    QString templateFile;    // beside the program: "EmpSMS.cfg"
    QString recipientToken;  // replaced by the recipient's name: "[zy]"
};
const GroupSmsKind& employeeGroupSms();
const GroupSmsKind& partnerGroupSms();
// The company placeholder of both dialogs.
QString companyToken();  // "[gsm]"

// The texts of the dialogs.
enum class SmsText {
    EnterMessage,  // 请录入短信内容
    ConfirmSave,   // 请确认是否保存
    Queued,        // 写任务队列成功!
    QueueFailed,   // 对不起,写任务队列失败!
};
QString smsText(SmsText t);

// The last message saved from a dialog: the template file's text, read as
// UTF-8 or, failing that, GB18030; line ends read as "\n" and the final one
// dropped. Empty when the file is missing or unreadable.
QString readSmsTemplate(const QString& path);
// Writes the message's lines to the template file (UTF-8, replaced whole).
bool writeSmsTemplate(const QString& path, const QString& text, QString* error = nullptr);

// Replaces the first occurrence of each placeholder, letters compared without
// regard to case, in one pass over `text`: a value that itself holds a
// placeholder stays as it is.
QString fillPlaceholders(const QString& text, const std::vector<std::pair<QString, QString>>& values);

// One message of the outbox.
struct SmsTask {
    QString phone;
    QString message;
};
// The messages for the ticked rows handed over by a list: one per row with a
// mobile number (trimmed "mobile"), the trimmed text with the recipient's
// trimmed "name" and the company name filled in. Rows without a number are skipped.
std::vector<SmsTask> groupSmsTasks(const GroupSmsKind& kind, const std::vector<Row>& recipients, const QString& text,
                                   const QString& companyName);

// Queues the messages in one transaction: pending, no attempts, created at the
// server's time by `operatorName`. All or nothing: a failed insert leaves no
// row of the batch (the notice is the write failure with the database's
// message; the log gets it too).
Outcome queueSmsTasks(Tfm_DM& dm, const std::vector<SmsTask>& tasks, const QString& operatorName);

// The dialog's save after its question: the template file written, then the
// messages queued. A template that cannot be written queues nothing.
Outcome sendGroupSms(Tfm_DM& dm, const GroupSmsKind& kind, const std::vector<Row>& recipients, const QString& text,
                     const QString& companyName, const QString& operatorName);

}  // namespace lnjxc
