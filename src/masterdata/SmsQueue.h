#pragma once
// The SMS outbox (TSMSTASK): what the program writes into it, what the queue
// list shows of it. An outside sender takes the pending rows, sends them and
// records the outcome.
#include "data/Vocabulary.h"
#include "frameworks/QueryDefinition.h"
#include "frameworks/QueryDocuments.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// The send state's text (TSmsSendFlag, app/Vocabulary.h): "待发", "成功", "失败"; empty for any other stored value.
QString smsSendFlagText(int stored);

class SmsQueue {
public:
    // The declaration of the queue list "短信管理".
    static const QueryDefinition& listDefinition();
    // Sets the messages back to pending, without attempts, send time or error,
    // all in one transaction. A row that is gone meanwhile fails the whole.
    static QueryOutcome resend(Tfm_DM& dm, const std::vector<qint64>& ids);
    // The database server's time, for a new message's creation time.
    static QDateTime serverNow(Tfm_DM& dm);
};

}  // namespace lnjxc
