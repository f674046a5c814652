/*
 * Applies the receipt and payment form's entries to the document in memory. It keeps the usable
 * total (kyje) in step with the amount, the partner's balance and the use-balance flag, and for
 * settling spreads it over the partner's open documents. Entries that recompute amounts run inside
 * withinRange, which snapshots the whole document and restores it on ValueOutOfRange. Each setter
 * returns at once outside entry mode.
 */
#include "finance/SettlementModel.h"

#include "documents/DocumentTexts.h"
#include "frameworks/DisplayFormat.h"

namespace lnjxc::finance {

namespace {
QString money(Decimal d) { return DisplayFormat::numberExact(d, QStringLiteral("0.00")); }
}  // namespace

SettlementModel::SettlementModel(Tfm_DM& dm, const Session& session, const SettlementKind& kind, documents::DocumentPrompter& prompter,
                                 QObject* parent)
    : FinanceDocumentModel(dm, session, kind, prompter, parent) {}

void SettlementModel::newDocumentDefaults() {
    doc_.usejc = true;
    doc_.fklx = kind().typeText(PaymentType::Settle);
}

bool SettlementModel::withinRange(const std::function<void()>& entry) {
    // Only ValueOutOfRange restores the copy; any other exception passes up with the entry's
    // partial changes in place.
    SettlementDoc before = doc_;
    try {
        entry();
        return true;
    } catch (const ValueOutOfRange&) {
        // The usable total or a spread share beyond what the columns hold:
        // the entry is refused and the document stays as it was.
        doc_ = std::move(before);
        emit linesReset();
        changed();
        return refuse(documents::docText::outOfRange());
    }
}

void SettlementModel::setLines(std::vector<SettlementLine> lines) {
    doc_.lines = std::move(lines);
    emit linesReset();
}

QString SettlementModel::amountText() const {
    // A refund always shows its magnitude, even at zero: -150 shows as 150.00 and 0 as 0.00. The
    // other types show nothing at zero.
    if (type() == PaymentType::Refund) return money(doc_.fkje.isNegative() ? -doc_.fkje : doc_.fkje);
    return doc_.fkje.isZero() ? QString() : money(doc_.fkje);
}

// The after-balance appears only for a shown document outside entry; bcjc is never computed in
// this model.
QString SettlementModel::afterText() const { return hasDocument() && !entering() ? money(doc_.bcjc) : QString(); }

void SettlementModel::setPayMethod(const QString& name) {
    if (!entering()) return;
    doc_.fkfs = name;
    changed();
}

void SettlementModel::setInvoiceNo(const QString& text) {
    if (!entering()) return;
    doc_.InvoiceNo = text;
    changed();
}

bool SettlementModel::choosePartner(TRecordId id, const QString& name) {
    if (!entering()) return false;
    PartnerRead p;
    // The partner is read before withinRange, so a read failure returns with the document
    // untouched. An emptied box skips the read and takes a default PartnerRead's balance and
    // lines.
    if (!id.isNone()) {
        p = service_.readPartner(id.value(), linesEnabled());
        if (!p.ok) return refuse(p.message);
    }
    const bool ok = withinRange([&] {
        doc_.UnitID = id.value();
        doc_.UnitName = id.isNone() ? QString() : name.trimmed();
        doc_.scjc = p.balance;
        doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
        if (linesEnabled()) {
            // The shares are spread over the open documents before those documents replace the
            // lines.
            spreadFresh(p.open, doc_.kyje);
            setLines(std::move(p.open));
        }
    });
    if (ok) changed();
    return ok;
}

void SettlementModel::setAmount(Decimal amount) {
    if (!entering()) return;
    const bool ok = withinRange([&] {
        doc_.fkje = amount;
        doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
        // A new amount spreads again over the existing lines, unlike setUseBalance, which changes
        // kyje only.
        if (linesEnabled() && !doc_.lines.empty()) respread(doc_.lines, doc_.kyje);
    });
    if (!ok) return;
    if (linesEnabled() && !doc_.lines.empty()) emit linesReset();
    changed();
}

void SettlementModel::setUseBalance(bool use) {
    if (!entering()) return;
    if (!withinRange([&] {
            doc_.usejc = use;
            doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
        }))
        return;
    changed();
}

void SettlementModel::setType(PaymentType t) {
    if (!entering()) return;
    doc_.fklx = kind().typeText(t);
    // The list starts empty either way: settling lists the documents again
    // when the partner is chosen; the other types spend the balance.
    setLines({});
    // Only settling may leave the balance unused; every other type forces it on.
    if (t != PaymentType::Settle) doc_.usejc = true;
    withinRange([&] { doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc); });
    changed();
}

void SettlementModel::setShare(int row, Decimal share) {
    if (!entering() || row < 0 || row >= lineCount()) return;
    // A typed share is kept as is, with no range check and no respread of the other lines.
    doc_.lines[size_t(row)].fkje = share;
    touched();
    emit lineChanged(row);
}

void SettlementModel::setLineMemo(int row, const QString& memo) {
    if (!entering() || row < 0 || row >= lineCount()) return;
    doc_.lines[size_t(row)].memo = memo;
    touched();
    emit lineChanged(row);
}

}  // namespace lnjxc::finance
