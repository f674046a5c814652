#pragma once
// The receipt and payment form without its widgets: choosing the partner (its
// balance and open documents), the spreading of the money over the
// documents, the payment type, and the document shown. The form maps this
// state to its controls; tests drive it directly.
#include "finance/FinanceModel.h"
#include "finance/SettlementService.h"

#include <functional>

namespace lnjxc::finance {

class SettlementModel : public FinanceDocumentModel<SettlementService, SettlementKind, SettlementDoc> {
    Q_OBJECT
public:
    SettlementModel(Tfm_DM& dm, const Session& session, const SettlementKind& kind, documents::DocumentPrompter& prompter,
                    QObject* parent = nullptr);

    // The partner's balance as read when the partner was chosen (BalanceSnapshot).
    Decimal balanceSnapshot() const { return doc_.scjc; }
    PaymentType type() const { return kind().typeOf(doc_.fklx).value_or(PaymentType::Settle); }
    // The line grid and the balance box take entries: the settling type.
    bool linesEnabled() const { return type() == PaymentType::Settle; }
    // The amount as its box shows it: a refund's as a positive value; 0 otherwise as nothing.
    QString amountText() const;
    // The balance after the document: shown once it is saved.
    QString afterText() const;

    // ---- entry (ignored outside entry mode)
    void setPayMethod(const QString& name);
    void setInvoiceNo(const QString& text);
    // The partner chosen in its box (none: the box was emptied): its balance and,
    // for settling, its open documents, over which the usable total is spread.
    // A read failure is shown and leaves the document as it was.
    bool choosePartner(TRecordId id, const QString& name);
    // The amount typed: the usable total follows and the documents are spread again.
    void setAmount(Decimal amount);
    // "使用结存款": the usable total follows; the shares stay.
    void setUseBalance(bool use);
    // The payment type chosen: settling starts an empty list (until the partner
    // is chosen again); the other types drop the lines and spend the balance.
    void setType(PaymentType type);

    // ---- lines
    int lineCount() const { return int(doc_.lines.size()); }
    const SettlementLine& line(int row) const { return doc_.lines[size_t(row)]; }
    void setShare(int row, Decimal share);
    void setLineMemo(int row, const QString& memo);

protected:
    void newDocumentDefaults() override;

private:
    void setLines(std::vector<SettlementLine> lines);
    // Runs an entry that computes amounts; one beyond the range is refused
    // with the range text and leaves the document as it was.
    bool withinRange(const std::function<void()>& entry);
};

}  // namespace lnjxc::finance
