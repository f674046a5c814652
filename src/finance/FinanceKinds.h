#pragma once
// The finance documents and what tells one kind from its twin: receipts from
// customers and payments to suppliers (tSFKMaster, settling trade documents
// and moving the partner's running balance), and other income and expense
// (tQTSZMaster, money without a partner). Each pair runs the same code on the
// data declared here: names, rights, captions and the program's texts.
#include "stock/BillKinds.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace lnjxc::finance {

// tSFKMaster.BillType.
enum class TSFKBillType : int { sbSK = 1, sbFK = 2 };
// tQTSZMaster.BillType.
enum class TQTSZBillType : int { qbQS = 1, qbQZ = 2 };

// What a receipt or payment does (its fklx): spread the money over the
// partner's open trade documents, only add it to the partner's balance, or
// take it off the balance (stored as a negative amount).
enum class PaymentType { Settle = 0, Advance = 1, Refund = 2 };

// The tables of the finance documents; identifiers reach SQL only from here.
inline QString settlementTable() { return QStringLiteral("tSFKMaster"); }
inline QString settlementLinesTable() { return QStringLiteral("tSFKDetail"); }
inline QString otherMoneyTable() { return QStringLiteral("tQTSZMaster"); }
inline QString otherMoneyLinesTable() { return QStringLiteral("tQTSZDetail"); }

// Texts both families share (with the document entry form's, documents/DocumentTexts.h).
// The decimals an amount of a finance document is entered with (its boxes and
// cells); the columns keep four like the trade documents they settle.
inline constexpr int kMoneyPlaces = 2;

namespace financeText {
inline QString numberTaken() { return QStringLiteral("对不起,该单号已存在!"); }
inline QString noDocumentLines() { return QStringLiteral("对不起,无业务单据数据!"); }
}  // namespace financeText

// A receipt (销售收款单) or a payment (采购付款单).
struct SettlementKind {
    TSFKBillType billType = TSFKBillType::sbSK;
    QString prefix;        // bill-number prefix: "SK", "FK"
    QString className;     // "Tfm_SKGLEdit"
    QString formName;      // "fm_SKGLEdit": instance name, ReportKey, grid layout file
    QString caption;       // "销售收款单": window caption and ModuleCaption
    QString rightsPrefix;  // "0701"
    std::array<QString, 3> typeTexts;  // fklx by PaymentType
    QStringList partnerTypes;          // partner types of the picker and the lookup
    std::vector<TBillType> tradeKinds; // the trade documents it settles
    QString word;           // "收款" / "付款"
    QString partnerWord;    // "客户" / "供应商"
    QString partnerLabel;   // "客户名称：" / "供 应 商："
    QString partnerField;   // report caption of UnitName: "客户名称" / "供应商"
    QString noPartner;      // "对不起,客户名称不能为空!" / "对不起,供应商不能为空!"
    QString settledCaption; // "已收金额" / "已付金额"
    QString openCaption;    // "未收金额" / "未付金额"
    QString shareCaption;   // "本次收款" / "本次付款"
    QString afterCaption;   // "收款后结存" / "付款后结存"

    QString typeText(PaymentType t) const { return typeTexts[size_t(t)]; }
    // The payment type of a stored or chosen text; nullopt for any other text.
    std::optional<PaymentType> typeOf(const QString& fklx) const;
    bool settles(TBillType t) const;

    // ---- the texts of the form, in the order the save checks them
    QString noNumber() const { return QStringLiteral("对不起,") + word + QStringLiteral("单号不能为空!"); }
    QString noType() const { return QStringLiteral("对不起,") + word + QStringLiteral("类型不能为空!"); }
    QString noAmount(const QString& type) const;
    QString shareNotNegative(const QString& open) const;
    QString shareNotPositive(const QString& open) const;
    QString noShare() const { return QStringLiteral("请录入业务单据列表中的") + word + QStringLiteral("金额"); }
    QString sumTooLarge(const QString& sum) const;
    QString balanceChanged() const;
    QString balanceUpdateFailed() const;
    QString systemMade() const;
    // The partner was deleted after it was chosen.
    QString partnerGone() const;
    // A settled document's open amount is no longer what the form showed
    // (another receipt or payment settled it, it was un-approved or deleted).
    QString openChanged(const QString& billNo) const;
};

const SettlementKind& receiptKind();
const SettlementKind& paymentKind();
const SettlementKind& settlementKind(TSFKBillType t);

// Other income (其他收入单) or other expense (其他支出单).
struct OtherMoneyKind {
    TQTSZBillType billType = TQTSZBillType::qbQS;
    QString prefix;        // "QS", "QZ"
    QString className;     // "Tfm_QTSREdit"
    QString formName;      // "fm_QTSREdit"
    QString caption;       // "其他收入单"
    QString rightsPrefix;  // "0703"
    int itemKind = 9;      // dictionary kind of the items (9 income, 10 expense)
    QString word;          // "收入" / "支出"
    QString methodCaption; // "收款方式" / "付款方式"

    QString noNumber() const { return QStringLiteral("对不起,") + word + QStringLiteral("单号不能为空!"); }
    QString noLines() const { return QStringLiteral("对不起,请录入") + word + QStringLiteral("明细!"); }
    QString noItem() const { return QStringLiteral("对不起,项目名称不能为空!"); }
    QString noMethod() const { return QStringLiteral("对不起,") + methodCaption + QStringLiteral("不能为空!"); }
    QString noAmount() const { return QStringLiteral("请录入") + word + QStringLiteral("金额!"); }
    // Both kinds refuse a system-made document with the receipt's words.
    QString systemMade() const { return QStringLiteral("对不起,此收款单为系统自动生成,不能删除!"); }
    QString numberCaption() const { return word + QStringLiteral("单号"); }
    QString amountCaption() const { return word + QStringLiteral("金额"); }
};

const OtherMoneyKind& incomeKind();
const OtherMoneyKind& expenseKind();
const OtherMoneyKind& otherMoneyKind(TQTSZBillType t);

// The name a ledger row gives a document kind ("零售出库", "采购付款").
QString ledgerBillName(TBillType t);
QString ledgerBillName(TSFKBillType t);

}  // namespace lnjxc::finance
