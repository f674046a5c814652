/*
 * Turns a group SMS into outbox rows. sendGroupSms first saves the message as the kind's template
 * file. Then groupSmsTasks builds one message per recipient with a phone through fillPlaceholders,
 * and queueSmsTasks inserts them in one retried transaction. The two GroupSmsKind statics carry
 * what differs between employees and partners.
 */
#include "masterdata/GroupSms.h"

#include "data/IniFile.h"
#include "data/Log.h"
#include "data/Paths.h"
#include "data/Vocabulary.h"

#include <QFile>
#include <algorithm>

namespace lnjxc {

namespace {
QString s(const char16_t* t) { return QString::fromUtf16(t); }
}  // namespace

// Built on the first call. Its recipientToken [zy] is what groupSmsTasks replaces with each row's
// name.
const GroupSmsKind& employeeGroupSms() {
    static const GroupSmsKind k{
        QStringLiteral("Tfm_EmpSMS"),
        QStringLiteral("fm_EmpSMS"),
        s(u"职员信息[短信群发]"),
        s(u"短信内容替换词说明：职员[zy]；公司名[gsm]，字母两边的中括号不能少。"),
        QStringLiteral("EmpSMS.cfg"),
        QStringLiteral("[zy]"),
    };
    return k;
}

// Same shape as the employee kind, with [dwm] for the partner name and its own template file, so
// the two dialogs keep separate saved messages.
const GroupSmsKind& partnerGroupSms() {
    static const GroupSmsKind k{
        QStringLiteral("Tfm_UnitSMS"),
        QStringLiteral("fm_UnitSMS"),
        s(u"往来单位信息[短信群发]"),
        s(u"短信内容替换词说明：单位名称[dwm]；公司名[gsm]，字母两边的中括号不能少。"),
        QStringLiteral("UnitSMS.cfg"),
        QStringLiteral("[dwm]"),
    };
    return k;
}

QString companyToken() { return QStringLiteral("[gsm]"); }

QString smsText(SmsText t) {
    switch (t) {
    case SmsText::EnterMessage: return s(u"请录入短信内容");
    case SmsText::ConfirmSave: return s(u"请确认是否保存");
    case SmsText::Queued: return s(u"写任务队列成功!");
    case SmsText::QueueFailed: return s(u"对不起,写任务队列失败!");
    }
    // Reached only for a value outside the four enumerators, for example one cast from an int; the
    // caller then gets an empty text.
    return {};
}

QString readSmsTemplate(const QString& path) {
    QFile f(path);
    // A missing or unopenable file gives an empty text, not an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = decodeLegacyText(f.readAll());
    // CRLF is folded first and lone CR after, so a mixed file ends up with \n alone; the reverse
    // order would turn each CRLF into two newlines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Removes only the one trailing newline that writeSmsTemplate adds; any blank lines before it
    // stay.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

bool writeSmsTemplate(const QString& path, const QString& text, QString* error) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The newline is added only to non-empty text, so an empty message writes an empty file. A
    // lone \r is written unchanged and reads back as \n.
    if (!lines.isEmpty()) lines += QLatin1Char('\n');
    return saveTextFile(path, lines, error);
}

QString fillPlaceholders(const QString& text, const std::vector<std::pair<QString, QString>>& values) {
    struct Hit {
        qsizetype at;
        qsizetype length;
        const QString* value;
    };
    std::vector<Hit> hits;
    for (const auto& [token, value] : values) {
        if (token.isEmpty()) continue;
        // Records only the first match of each token, searched in the original text, so inserted
        // values are never scanned. An empty token is skipped because it would match at 0.
        const qsizetype at = text.indexOf(token, 0, Qt::CaseInsensitive);
        if (at >= 0) hits.push_back({at, token.size(), &value});
    }
    // Tokens may come in any order. Sorting by position lets one left-to-right pass copy the gaps.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    // For example, Hi [zy] from [gsm] with [zy]→X and [gsm]→Acme has hits at 3 (length 4) and 13
    // (length 5). Copying 0–3, X, 7–13 and then Acme gives Hi X from Acme.
    QString out;
    qsizetype from = 0;
    for (const Hit& h : hits) {
        if (h.at < from) continue;  // overlaps a placeholder already replaced
        out += QStringView(text).mid(from, h.at - from);
        out += *h.value;
        from = h.at + h.length;
    }
    // Copies whatever follows the last replaced placeholder, or the whole text when nothing
    // matched.
    out += QStringView(text).mid(from);
    return out;
}

std::vector<SmsTask> groupSmsTasks(const GroupSmsKind& kind, const std::vector<Row>& recipients, const QString& text,
                                   const QString& companyName) {
    std::vector<SmsTask> out;
    // Trimmed once before filling, so blanks around the saved text reach no recipient.
    const QString message = text.trimmed();
    for (const Row& r : recipients) {
        const QString phone = r.text(QStringLiteral("mobile"));
        // Rows with no mobile text get no task, so the result can be shorter than recipients, or
        // empty.
        if (phone.isEmpty()) continue;
        out.push_back({phone, fillPlaceholders(message, {{kind.recipientToken, r.text(QStringLiteral("name"))},
                                                         {companyToken(), companyName.trimmed()}})});
    }
    return out;
}

Outcome queueSmsTasks(Tfm_DM& dm, const std::vector<SmsTask>& tasks, const QString& operatorName) {
    try {
        // Prepared before the transaction, so that a failure is rolled back before the statement goes.
        PreparedStatement insert = dm.prepare(QStringLiteral("INSERT INTO TSMSTASK (PHONE, MSG, DTDATE, OPTNAME, SENDFLAG, SENDCOUNT) "
                                                             "VALUES (?, ?, ") +
                                              dm.dialect().now() + QStringLiteral(", ?, ?, 0)"));
        // The lambda opens a fresh Transaction on each attempt, and commit is reached only after
        // every insert of the batch.
        retryTransaction(dm, [&] {
            Transaction tx(dm);
            // Only these four values are bound; the time and the zero send count sit in the SQL
            // text.
            for (const SmsTask& t : tasks) insert.exec({t.phone, t.message, operatorName, int(TSmsSendFlag::Pending)});
            tx.commit();
        });
    } catch (const DbError& e) {
        // A DbError from prepare, an insert or the commit becomes a failure outcome instead of
        // leaving the function.
        return Outcome::failure(failure(Text::WriteFailed, e));
    }
    // An empty task list still runs the transaction and reports success.
    return Outcome::success(smsText(SmsText::Queued));
}

Outcome sendGroupSms(Tfm_DM& dm, const GroupSmsKind& kind, const std::vector<Row>& recipients, const QString& text,
                     const QString& companyName, const QString& operatorName) {
    QString error;
    // The template is written before anything is queued, so a file error stops the send. The user
    // sees the generic failure, while the log line adds the file name and the error.
    if (!writeSmsTemplate(Paths::file(kind.templateFile), text, &error)) {
        Log::write(QStringLiteral("notice"), smsText(SmsText::QueueFailed) + QStringLiteral("\r") + kind.templateFile +
                                                 QStringLiteral(": ") + error);
        return Outcome::failure(smsText(SmsText::QueueFailed));
    }
    // The saved template keeps the text as typed, while the queued messages use the trimmed form
    // built by groupSmsTasks.
    return queueSmsTasks(dm, groupSmsTasks(kind, recipients, text, companyName), operatorName);
}

}  // namespace lnjxc
