#include "finance/SettlementModel.h"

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

void SettlementModel::setLines(std::vector<SettlementLine> lines) {
    doc_.lines = std::move(lines);
    emit linesReset();
}

QString SettlementModel::amountText() const {
    if (type() == PaymentType::Refund) return money(doc_.fkje.isNegative() ? -doc_.fkje : doc_.fkje);
    return doc_.fkje.isZero() ? QString() : money(doc_.fkje);
}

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
    if (!id.isNone()) {
        p = service_.readPartner(id.value(), linesEnabled());
        if (!p.ok) return refuse(p.message);
    }
    doc_.UnitID = id.value();
    doc_.UnitName = id.isNone() ? QString() : name.trimmed();
    doc_.scjc = p.balance;
    doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
    if (linesEnabled()) {
        spreadFresh(p.open, doc_.kyje);
        setLines(std::move(p.open));
    }
    changed();
    return true;
}

void SettlementModel::setAmount(Decimal amount) {
    if (!entering()) return;
    doc_.fkje = amount;
    doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
    if (linesEnabled() && !doc_.lines.empty()) {
        respread(doc_.lines, doc_.kyje);
        emit linesReset();
    }
    changed();
}

void SettlementModel::setUseBalance(bool use) {
    if (!entering()) return;
    doc_.usejc = use;
    doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
    changed();
}

void SettlementModel::setType(PaymentType t) {
    if (!entering()) return;
    doc_.fklx = kind().typeText(t);
    // The list starts empty either way: settling lists the documents again
    // when the partner is chosen; the other types spend the balance.
    setLines({});
    if (t != PaymentType::Settle) doc_.usejc = true;
    doc_.kyje = usableTotal(doc_.fkje, doc_.scjc, doc_.usejc);
    changed();
}

void SettlementModel::setShare(int row, Decimal share) {
    if (!entering() || row < 0 || row >= lineCount()) return;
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
