/*
 * Maps each Text to its notice and builds failure notices that also go to the log. For a DbError
 * the kind is checked before the server's message is used: a changed row, an out-of-range value or
 * a transient error gives its fixed text alone. RowChangedError and ValueOutOfRange carry those
 * texts as their messages, and requireOneRow raises the first.
 */
#include "data/Messages.h"

#include "data/Log.h"

namespace lnjxc {

QString text(Text t) {
    switch (t) {
    case Text::ReadFailed: return QStringLiteral("对不起,读取数据表失败");
    case Text::ReadFailedEx: return QStringLiteral("对不起,读取数据表失败!");
    case Text::WriteFailed: return QStringLiteral("对不起,写数据表失败");
    case Text::WriteFailedEx: return QStringLiteral("对不起,写数据表失败!");
    case Text::DeleteFailed: return QStringLiteral("对不起,删除失败");
    case Text::DeleteFailedEx: return QStringLiteral("对不起,删除失败!");
    case Text::NoRight: return QStringLiteral("对不起,您无该项操作权限!");
    case Text::ChangedByOther: return QStringLiteral("对不起,该记录已被其他操作员修改或删除,请刷新后重试!");
    case Text::NoData: return QStringLiteral("对不起,当前无数据!");
    case Text::Done: return QStringLiteral("操作成功!");
    case Text::ConfigWriteFailed: return QStringLiteral("对不起,写配置文件失败!");
    case Text::ValueOutOfRange: return QStringLiteral("对不起,数值超出允许范围(绝对值不能超过99999999999999.9999)!");
    case Text::Busy: return QStringLiteral("对不起,数据正被其他操作员使用,请稍后再试!");
    }
    // Reached only for a value outside the listed cases, such as a cast integer; the notice is
    // then empty.
    return {};
}

QString failure(Text t, const QString& detail, int breaks) {
    // With the default two breaks the notice is the text, a blank line and then the detail; a
    // negative count means no breaks.
    const QString notice = text(t) + QString(qMax(0, breaks), QLatin1Char('\r')) + detail;
    Log::write(QStringLiteral("notice"), notice);
    return notice;
}

// Goes through the head overload so the special kinds are checked the same way.
QString failure(Text t, const DbError& e, int breaks) { return failure(text(t), e, breaks); }

QString failure(const QString& head, const DbError& e, int breaks) {
    // These texts say all there is to say.
    auto alone = [&e](Text t) {
        logFailure(text(t), e);
        return text(t);
    };
    if (dynamic_cast<const RowChangedError*>(&e)) return alone(Text::ChangedByOther);
    if (dynamic_cast<const ValueOutOfRange*>(&e)) return alone(Text::ValueOutOfRange);
    // A deadlock or a busy database that outlasted the retries: never the server's text.
    if (e.isTransient()) return alone(Text::Busy);
    const QString notice = head + QString(qMax(0, breaks), QLatin1Char('\r')) + e.providerMessage();
    logFailure(notice, e);
    return notice;
}

void logFailure(const QString& notice, const DbError& e) {
    QString entry = notice;
    // The server's message is added only when the notice lacks it, as the fixed texts do. The
    // statement is collapsed to single spaces and cut to 1000 characters.
    if (!e.providerMessage().isEmpty() && !notice.contains(e.providerMessage())) entry += u'\r' + e.providerMessage();
    if (!e.statement().isEmpty()) entry += QStringLiteral("\rstatement: ") + e.statement().simplified().left(1000);
    Log::write(QStringLiteral("notice"), entry);
}

RowChangedError::RowChangedError(const QString& statement) : DbError(text(Text::ChangedByOther), statement) {}

ValueOutOfRange::ValueOutOfRange(const QString& statement) : DbError(text(Text::ValueOutOfRange), statement) {}

int requireOneRow(int affected, const QString& statement) {
    // Only zero is refused; any other count is returned unchanged.
    if (affected == 0) throw RowChangedError(statement);
    return affected;
}

}  // namespace lnjxc
