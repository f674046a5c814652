/*
 * Builds the data that tells each finance kind from its twin, and the messages and ledger names
 * derived from it. Each kind is a function-local static built once by a lambda on the first call
 * and kept to the program's end, so the references handed out stay valid. The payment and expense
 * kinds start as copies of the receipt and income kinds and then overwrite their own fields. The
 * message builders splice a kind's word or partner word into one fixed sentence, so both kinds of
 * a pair share its shape. The lookups map a stored bill type to its kind.
 */
#include "finance/FinanceKinds.h"

namespace lnjxc::finance {

// ---------------------------------------------------------------- receipts and payments

std::optional<PaymentType> SettlementKind::typeOf(const QString& fklx) const {
    // Padding around a stored fklx is ignored; otherwise the text must match a type text exactly.
    const QString t = fklx.trimmed();
    // The three types are tried in enum order, so if two type texts were equal the first one would
    // win.
    for (PaymentType p : {PaymentType::Settle, PaymentType::Advance, PaymentType::Refund})
        if (typeText(p) == t) return p;
    // An empty or unknown fklx gives no type, and the caller has to handle that case.
    return std::nullopt;
}

// A linear search of tradeKinds: btPF and btLS are settled only by the receipt kind, and btCG only
// by the payment kind.
bool SettlementKind::settles(TBillType t) const { return std::find(tradeKinds.begin(), tradeKinds.end(), t) != tradeKinds.end(); }

QString SettlementKind::noAmount(const QString& type) const {
    return QStringLiteral("当前") + word + QStringLiteral("类型为：") + type + QStringLiteral(",必须录入") + word + QStringLiteral("金额!");
}

// The open amount arrives already formatted and is used as the closed lower bound; 0 is the open
// upper bound.
QString SettlementKind::shareNotNegative(const QString& open) const {
    return QStringLiteral("对不起,") + word + QStringLiteral("金额错误,") + word + QStringLiteral("范围只能为(大于等于") + open +
           QStringLiteral("且小于0)!");
}

// The mirror of the message above: 0 is the open lower bound and the open amount is the closed
// upper bound.
QString SettlementKind::shareNotPositive(const QString& open) const {
    return QStringLiteral("对不起,") + word + QStringLiteral("金额错误,") + word + QStringLiteral("范围只能为(大于0且小于等于") + open +
           QStringLiteral(")!");
}

QString SettlementKind::sumTooLarge(const QString& sum) const {
    return QStringLiteral("对不起,") + word + QStringLiteral("合计：(") + sum + QStringLiteral(")不能大于可用总额!");
}

QString SettlementKind::balanceChanged() const {
    return QStringLiteral("对不起,该") + partnerWord + QStringLiteral("的结存金额已被修改,不能保存!");
}

QString SettlementKind::balanceUpdateFailed() const {
    return QStringLiteral("对不起,更新") + partnerWord + QStringLiteral("结存金额错误!");
}

QString SettlementKind::systemMade() const {
    return QStringLiteral("对不起,此") + word + QStringLiteral("单为系统自动生成,不能删除!");
}

QString SettlementKind::partnerGone() const {
    return QStringLiteral("对不起,该") + partnerWord + QStringLiteral("已被删除,不能保存!");
}

// The two carriage returns break the text before the instruction to choose the partner again.
QString SettlementKind::openChanged(const QString& billNo) const {
    return QStringLiteral("对不起,业务单据(") + billNo + QStringLiteral(")的") + openCaption +
           QStringLiteral("已被修改,不能保存!\r\r请重新选择") + partnerWord + QStringLiteral("!");
}

const SettlementKind& receiptKind() {
    // The static is initialised under the language's once-only guarantee for function-local
    // statics, even when first called from several threads.
    static const SettlementKind k = [] {
        SettlementKind d;
        d.billType = TSFKBillType::sbSK;
        d.prefix = QStringLiteral("SK");
        d.className = QStringLiteral("Tfm_SKGLEdit");
        d.formName = QStringLiteral("fm_SKGLEdit");
        d.caption = QStringLiteral("销售收款单");
        d.rightsPrefix = QStringLiteral("0701");
        d.typeTexts = {QStringLiteral("销售收款"), QStringLiteral("收预收款"), QStringLiteral("退还货款")};
        d.partnerTypes = {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")};
        d.tradeKinds = {TBillType::btPF, TBillType::btLS};
        d.word = QStringLiteral("收款");
        d.partnerWord = QStringLiteral("客户");
        d.partnerLabel = QStringLiteral("客户名称：");
        d.partnerField = QStringLiteral("客户名称");
        d.noPartner = QStringLiteral("对不起,客户名称不能为空!");
        d.settledCaption = QStringLiteral("已收金额");
        d.openCaption = QStringLiteral("未收金额");
        d.shareCaption = QStringLiteral("本次收款");
        d.afterCaption = QStringLiteral("收款后结存");
        return d;
    }();
    return k;
}

const SettlementKind& paymentKind() {
    static const SettlementKind k = [] {
        // This assignment copies every receipt field first. Every field is overwritten below, so a
        // field added to SettlementKind later keeps the receipt's value unless a line is added
        // here too.
        SettlementKind d = receiptKind();
        d.billType = TSFKBillType::sbFK;
        d.prefix = QStringLiteral("FK");
        d.className = QStringLiteral("Tfm_FKGLEdit");
        d.formName = QStringLiteral("fm_FKGLEdit");
        d.caption = QStringLiteral("采购付款单");
        d.rightsPrefix = QStringLiteral("0702");
        d.typeTexts = {QStringLiteral("采购付款"), QStringLiteral("付预付款"), QStringLiteral("收回退款")};
        d.partnerTypes = {QStringLiteral("供应商")};
        d.tradeKinds = {TBillType::btCG};
        d.word = QStringLiteral("付款");
        d.partnerWord = QStringLiteral("供应商");
        d.partnerLabel = QStringLiteral("供 应 商：");
        d.partnerField = QStringLiteral("供应商");
        d.noPartner = QStringLiteral("对不起,供应商不能为空!");
        d.settledCaption = QStringLiteral("已付金额");
        d.openCaption = QStringLiteral("未付金额");
        d.shareCaption = QStringLiteral("本次付款");
        d.afterCaption = QStringLiteral("付款后结存");
        return d;
    }();
    return k;
}

// Every value other than sbFK, including an out-of-range cast, gives the receipt kind.
const SettlementKind& settlementKind(TSFKBillType t) { return t == TSFKBillType::sbFK ? paymentKind() : receiptKind(); }

// ---------------------------------------------------------------- other income and expense

const OtherMoneyKind& incomeKind() {
    static const OtherMoneyKind k = [] {
        OtherMoneyKind d;
        d.billType = TQTSZBillType::qbQS;
        d.prefix = QStringLiteral("QS");
        d.className = QStringLiteral("Tfm_QTSREdit");
        d.formName = QStringLiteral("fm_QTSREdit");
        d.caption = QStringLiteral("其他收入单");
        d.rightsPrefix = QStringLiteral("0703");
        d.itemKind = 9;
        d.word = QStringLiteral("收入");
        d.methodCaption = QStringLiteral("收款方式");
        return d;
    }();
    return k;
}

const OtherMoneyKind& expenseKind() {
    static const OtherMoneyKind k = [] {
        // As with payments, every field is reassigned after the copy, so a new OtherMoneyKind
        // field would inherit the income value unless it is set here.
        OtherMoneyKind d = incomeKind();
        d.billType = TQTSZBillType::qbQZ;
        d.prefix = QStringLiteral("QZ");
        d.className = QStringLiteral("Tfm_QTZCEdit");
        d.formName = QStringLiteral("fm_QTZCEdit");
        d.caption = QStringLiteral("其他支出单");
        d.rightsPrefix = QStringLiteral("0704");
        d.itemKind = 10;
        d.word = QStringLiteral("支出");
        d.methodCaption = QStringLiteral("付款方式");
        return d;
    }();
    return k;
}

// Every value other than qbQZ gives the income kind.
const OtherMoneyKind& otherMoneyKind(TQTSZBillType t) { return t == TQTSZBillType::qbQZ ? expenseKind() : incomeKind(); }

// ---------------------------------------------------------------- ledger names

QString ledgerBillName(TBillType t) {
    // Only a trailing 单 is dropped; a caption without it is returned unchanged.
    QString caption = billCaption(t);  // "零售出库单" -> "零售出库"
    if (caption.endsWith(u'单')) caption.chop(1);
    return caption;
}

// A settlement's ledger name is its Settle type text: sbFK gives typeTexts[0] of the payment kind,
// "采购付款".
QString ledgerBillName(TSFKBillType t) { return settlementKind(t).typeText(PaymentType::Settle); }

}  // namespace lnjxc::finance
