#pragma once
// Receipts and payments: money that settles a partner's approved trade
// documents, and the partner's running balance tUnit.jcje that keeps what is
// not applied to documents. Every save and delete is one transaction that
// locks the settled trade documents' headers and then the partner's row,
// checks again under those locks what the form showed (the partner still
// there, its balance unchanged, each settled document's open amount unchanged)
// and moves the balance relative to its current value (jcje = jcje + change),
// so two workstations never settle one document twice nor lose a movement of
// the balance.
#include "finance/FinanceKinds.h"
#include "finance/FinanceStore.h"

#include <QDate>
#include <QDateTime>
#include <vector>

namespace lnjxc::finance {

// One settled trade document (tSFKDetail). YWBillNo, dtDate, zje, yhe, yfje
// and wfje describe the document as it was when the partner was chosen.
struct SettlementLine {
    QString YWBillNo;
    QDateTime dtDate;
    Decimal zje;   // its total
    Decimal yhe;   // its discount
    Decimal yfje;  // received or paid on it so far: at once (its own fkje) and by earlier receipts or payments
    Decimal wfje;  // still open: zje - yhe - yfje
    Decimal fkje;  // this document's share; 0 lines are not stored
    QString memo;
};

// A receipt or payment as entered, or as stored.
struct SettlementDoc : FinanceHeader {
    qint64 UnitID = 0;  // <= 0: no partner
    QString UnitName;
    QString fklx;       // the payment type's text
    QString fkfs, InvoiceNo;
    Decimal fkje;       // the amount (negative for a refund once saved)
    Decimal scjc;       // the partner's balance read when the partner was chosen
    Decimal kyje;       // the usable total: fkje + scjc with usejc, else fkje
    Decimal bcjc;       // the balance after the document: scjc + fkje - fsje
    Decimal fsje;       // applied to documents: the sum of the shares
    bool usejc = true;  // the balance may be spent on documents
    std::vector<SettlementLine> lines;

    Decimal shareSum() const;
};

// ---- the amounts while a document is entered
// The usable total.
Decimal usableTotal(Decimal fkje, Decimal scjc, bool usejc);
// Spreading over freshly loaded documents: each is settled in full while the
// money lasts, the first that no longer fits takes what remains (nothing when
// nothing remains) and the later ones get nothing.
void spreadFresh(std::vector<SettlementLine>& lines, Decimal kyje);
// Spreading again after the amount or the balance changed: as above, except
// that a line meeting an exhausted rest keeps its share and the spreading goes
// on, and lines after the stopping point keep theirs.
void respread(std::vector<SettlementLine>& lines, Decimal kyje);

// The partner as a new document reads it: its balance and, for settling, its
// open documents by date, then id.
// Not ok: `message` holds the read failure.
struct PartnerRead : Outcome {
    bool exists = false;
    Decimal balance;
    std::vector<SettlementLine> open;
};

class SettlementService {
public:
    SettlementService(Tfm_DM& dm, const SettlementKind& kind);
    const SettlementKind& kind() const { return kind_; }

    DocumentNumber nextNumber() { return store_.nextNumber(); }
    std::optional<qint64> browse(BillStep step, qint64 currentId, QString* message = nullptr) {
        return store_.browse(step, currentId, message);
    }

    PartnerRead readPartner(qint64 unitId, bool openDocuments);
    // The stored document of this kind with its partner's name; nullopt when
    // there is none or the read failed (then `message` holds the read failure).
    std::optional<SettlementDoc> load(qint64 id, QString* message = nullptr);

    // The checks of the entered document, in the form's order, then what the
    // columns can hold (the date's range, control characters, lengths); the
    // first refusal's text, or empty. Amounts beyond the range throw
    // ValueOutOfRange (save refuses with its text).
    QString check(const SettlementDoc& doc) const;
    // What a save writes: a refund's amount negative, zero shares dropped (none
    // at all for the other types), the applied sum, the usable total and the
    // balance after.
    static SettlementDoc toWrite(const SettlementKind& kind, const SettlementDoc& entered);
    // Checks, then writes header, lines and the balance move in one
    // transaction. The entered document is not changed, so a save that failed
    // writes everything again when retried.
    WriteOutcome save(const SettlementDoc& entered);

    // The refusal before the delete question ("对不起,当前单据不存在!", the
    // system-made text, or a read failure); empty: the document may go.
    QString refuseDelete(qint64 id);
    // Deletes the document and moves the balance back by what it added, in
    // one transaction; a document deleted meanwhile moves nothing.
    WriteOutcome remove(qint64 id);

private:
    QString checkEntries(const SettlementDoc& doc) const;
    WriteOutcome write(const SettlementDoc& doc);
    Tfm_DM& dm_;
    const SettlementKind& kind_;
    FinanceStore store_;
};

// The delete of the query lists, for receipts and payments of either kind:
// the first system-made document refuses them all ("单据(X)为系统自动生成,
// 不能删除!"); otherwise every document goes with its lines and its balance
// move in one transaction, all or none.
QString refuseSettlementListDelete(Tfm_DM& dm, const std::vector<qint64>& ids);
WriteOutcome removeSettlements(Tfm_DM& dm, const std::vector<qint64>& ids);

}  // namespace lnjxc::finance
