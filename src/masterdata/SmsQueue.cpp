/*
 * Describes the SMS task list (TSMSTASK) as a query definition with period, status and text
 * filters, and turns stored send flags into status texts. It also provides the two database
 * actions the list needs: setting tasks back to pending for another send, and reading the database
 * server's current time.
 */
#include "masterdata/SmsQueue.h"

#include "data/Database.h"
#include "data/Messages.h"

namespace lnjxc {

// Values other than the three flags give an empty text, so the status cell stays blank.
QString smsSendFlagText(int stored) {
    switch (stored) {
    case int(TSmsSendFlag::Pending): return QStringLiteral("待发");
    case int(TSmsSendFlag::Sent): return QStringLiteral("成功");
    case int(TSmsSendFlag::Failed): return QStringLiteral("失败");
    default: return {};
    }
}

const QueryDefinition& SmsQueue::listDefinition() {
    // Built once, on first use, by an immediately called lambda.
    static const QueryDefinition d = [] {
        QueryDefinition q;
        q.className = QStringLiteral("Tfm_SMS");
        q.formName = QStringLiteral("fm_SMS");
        q.title = QStringLiteral("短信管理");
        q.rightsPrefix = QStringLiteral("0105");
        q.shape = QueryShape::Documents;
        q.sql.select = QStringLiteral(
            "A.AutoID AS AutoID, A.PHONE AS PHONE, A.MSG AS MSG, A.OPTNAME AS OPTNAME, A.DTDATE AS DTDATE, A.SENDFLAG AS SENDFLAG, "
            "A.SENDCOUNT AS SENDCOUNT, A.SENDDATE AS SENDDATE, A.MEMO AS MEMO");
        q.sql.from = QStringLiteral("TSMSTASK A");
        q.sql.orderBy = QStringLiteral("A.AutoID");
        QueryFilter period;
        period.kind = FilterKind::Period;
        period.name = QStringLiteral("dt_Begin");
        period.caption = QStringLiteral("创建日期：");
        period.column = QStringLiteral("A.DTDATE");
        QueryFilter state;
        state.kind = FilterKind::Choice;
        state.name = QStringLiteral("cmb_SendFlag");
        state.caption = QStringLiteral("短信状态：");
        // COALESCE makes a task whose SENDFLAG is NULL match the choice whose value is 0.
        state.column = QStringLiteral("COALESCE(A.SENDFLAG, 0)");
        // items and values pair by position; the first choice is blank and paired with a null
        // value.
        state.items = {QString(), smsSendFlagText(0), smsSendFlagText(1), smsSendFlagText(2)};
        state.values = {QVariant(), int(TSmsSendFlag::Pending), int(TSmsSendFlag::Sent), int(TSmsSendFlag::Failed)};
        QueryFilter text;
        text.kind = FilterKind::Contains;
        text.name = QStringLiteral("edt_Text");
        text.caption = QStringLiteral("号码或内容：");
        text.column = QStringLiteral("A.PHONE");
        // The text filter searches both the phone number and the message content.
        text.column2 = QStringLiteral("A.MSG");
        q.filters = {period, state, text};
        q.columns = {GridColumn::text(QStringLiteral("AutoID"), QStringLiteral("编号"), 60).count(QStringLiteral("0")),
                     GridColumn::text(QStringLiteral("PHONE"), QStringLiteral("接收号码"), 120),
                     GridColumn::text(QStringLiteral("MSG"), QStringLiteral("消息内容"), 260),
                     GridColumn::text(QStringLiteral("OPTNAME"), QStringLiteral("创建人"), 80),
                     GridColumn::dateTime(QStringLiteral("DTDATE"), QStringLiteral("创建时间")),
                     GridColumn::text(QStringLiteral("SENDFLAG"), QStringLiteral("状态"), 60).shownAs([](const QVariant& v) {
                         // A NULL SENDFLAG converts to 0 through toInt.
                         return smsSendFlagText(v.toInt());
                     }),
                     GridColumn::text(QStringLiteral("SENDCOUNT"), QStringLiteral("重发次数"), 70),
                     GridColumn::dateTime(QStringLiteral("SENDDATE"), QStringLiteral("发送时间")),
                     GridColumn::text(QStringLiteral("MEMO"), QStringLiteral("错误信息"), 160)};
        q.deleteTable = QStringLiteral("TSMSTASK");
        // Editing and printing are hidden from this list.
        q.hiddenActions = {QStringLiteral("act_Edit"), QStringLiteral("bar_Print")};
        return q;
    }();
    return d;
}

QueryOutcome SmsQueue::resend(Tfm_DM& dm, const std::vector<qint64>& ids) {
    try {
        // All ids share one transaction, and the commit comes only after every update.
        Transaction tx(dm);
        // Resetting the count, send date and memo clears the previous attempt's result along with
        // the flag.
        const QString sql = QStringLiteral("UPDATE TSMSTASK SET SENDFLAG = ?, SENDCOUNT = 0, SENDDATE = NULL, MEMO = NULL WHERE AutoID = ?");
        // Each update's result goes through requireOneRow. A DbError for any id skips the commit,
        // so no task is reset.
        for (qint64 id : ids) requireOneRow(dm.exec(sql, {int(TSmsSendFlag::Pending), id}), sql);
        tx.commit();
    } catch (const DbError& e) {
        return {false, failure(Text::WriteFailed, e)};
    }
    return {true, QStringLiteral("设置成功!")};
}

QDateTime SmsQueue::serverNow(Tfm_DM& dm) {
    // The time comes from the dialect's now() expression on the database server, not from this
    // machine's clock; an empty result gives a null QDateTime.
    const RowSet rs = dm.rows(QStringLiteral("SELECT ") + dm.dialect().now() + QStringLiteral(" AS now"));
    return rs.isEmpty() ? QDateTime() : rs.first().dateTime(QStringLiteral("now"));
}

}  // namespace lnjxc
