#pragma once
// The SMS outbox (TSMSTASK) as the suites compare it.
#include "data/Database.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace lnjxc::test {

// The queued messages in order, each "phone|message|operator|flag|count";
// every one must carry the time it was queued at.
inline QStringList smsOutbox(Tfm_DM& dm) {
    QStringList out;
    for (const Row& r : dm.rows(QStringLiteral("SELECT PHONE, MSG, OPTNAME, SENDFLAG, SENDCOUNT, DTDATE FROM TSMSTASK ORDER BY AutoID"))) {
        EXPECT_TRUE(r.dateTime(QStringLiteral("DTDATE")).isValid()) << "queued at the server's time";
        out << QStringList{r.text(QStringLiteral("PHONE")), r.text(QStringLiteral("MSG")), r.text(QStringLiteral("OPTNAME")),
                           r.text(QStringLiteral("SENDFLAG")), r.text(QStringLiteral("SENDCOUNT"))}
                   .join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace lnjxc::test
