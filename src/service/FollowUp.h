#pragma once
// The customer follow-up visit of a ticket, without any window: the items of
// dictionary kind 21 added to the ticket once each (tHF), their ratings and
// the overall rating (tService.HF) written together.
#include "data/Messages.h"
#include "service/TicketGuard.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {
class Tfm_DM;
struct Session;
}  // namespace lnjxc

namespace lnjxc::service {

// The ratings offered for each item and overall, best first.
QStringList followUpRatings();

// One follow-up item of a ticket as the dialog edits it.
struct FollowUpItem {
    qint64 AutoID = 0;
    QString Name;    // 回访项目
    QString Result;  // 回访结果, as edited
    QString stored;  // the rating as read
};

// What the follow-up dialog shows: the overall rating and the items.
struct FollowUpSheet {
    QString overall;
    std::vector<FollowUpItem> items;
};

class FollowUpService {
public:
    FollowUpService(Tfm_DM& dm, const Session& session);

    // What holds before the dialog opens: the right (030110), a number, the
    // ticket stored and open.
    TicketGuard check(qint64 ticketId, const QString& billNo);

    // Adds to the ticket, in code order, every follow-up item (non-stopped
    // kind 21 entries with a name) it does not have yet, compared by name. The
    // rows stay even when the dialog is then left without saving.
    Outcome addItems(const QString& billNo);

    // The ticket's overall rating (trimmed) and its items in the order they were added.
    Result<FollowUpSheet> load(qint64 ticketId, const QString& billNo);

    // Writes the changed item ratings and the trimmed overall rating in one
    // transaction. Refused: an empty overall rating, a ticket closed meanwhile.
    Outcome save(qint64 ticketId, const QString& billNo, const std::vector<FollowUpItem>& items, const QString& overall);

private:
    Tfm_DM& dm_;
    const Session& session_;
};

namespace followUpText {
inline QString addFailed() { return QStringLiteral("对不起,写回访问表失败"); }
inline QString noOverall() { return QStringLiteral("对不起,请录入总体评价!"); }
inline QString updateFailed() { return QStringLiteral("对不起,更新失败!"); }
inline QString saved() { return QStringLiteral("保存成功!"); }
}  // namespace followUpText

}  // namespace lnjxc::service
