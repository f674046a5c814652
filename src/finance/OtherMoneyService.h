#pragma once
// Other income and expense: money in or out without a partner, each line an
// item, a payment method and an amount. A document is saved once with its
// lines in one transaction and changes nothing but its own two tables; it is
// never edited, only deleted.
#include "finance/FinanceKinds.h"
#include "finance/FinanceStore.h"

#include <QDate>
#include <vector>

namespace lnjxc::finance {

// One line (tQTSZDetail).
struct OtherMoneyLine {
    QString memo;       // 摘要; saved as the item's name when left empty
    QString fkxm;       // the item, by name
    QString fkfs;       // the payment method, by name
    Decimal fkje;       // any value but 0
    QString InvoiceNo;
};

// A document as entered, or as stored.
struct OtherMoneyDoc : FinanceHeader {
    Decimal zje;        // the sum of the lines, written by the save
    std::vector<OtherMoneyLine> lines;
};

class OtherMoneyService {
public:
    OtherMoneyService(Tfm_DM& dm, const OtherMoneyKind& kind);
    const OtherMoneyKind& kind() const { return kind_; }

    DocumentNumber nextNumber() { return store_.nextNumber(); }
    std::optional<qint64> browse(BillStep step, qint64 currentId, QString* message = nullptr) {
        return store_.browse(step, currentId, message);
    }
    // The item and method lists of the line columns (dictionary kinds 9 or 10, and 7), by code.
    struct Lists : Outcome {
        QStringList items, methods;
    };
    Lists lists();
    std::optional<OtherMoneyDoc> load(qint64 id, QString* message = nullptr);

    // A line before it is stored: item, method, amount; the refusal's text or empty.
    QString checkLine(const OtherMoneyLine& line) const;
    // The header's checks: number, date, operator, at least one line.
    QString checkHeader(const OtherMoneyDoc& doc) const;
    // The header's checks, then every line's.
    QString check(const OtherMoneyDoc& doc) const;
    // Checks, then header and lines in one transaction (the number checked
    // again inside it). The entered document is not changed.
    WriteOutcome save(const OtherMoneyDoc& entered);

    QString refuseDelete(qint64 id);
    WriteOutcome remove(qint64 id);

private:
    WriteOutcome write(const OtherMoneyDoc& doc);
    Tfm_DM& dm_;
    const OtherMoneyKind& kind_;
    FinanceStore store_;
};

// The delete of the query lists (income and expense alike): the first
// system-made document refuses them all; otherwise all go in one transaction.
QString refuseOtherMoneyListDelete(Tfm_DM& dm, const std::vector<qint64>& ids);
WriteOutcome removeOtherMoney(Tfm_DM& dm, const std::vector<qint64>& ids);

}  // namespace lnjxc::finance
