#include "documents/TradeKinds.h"

#include "data/Database.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"
#include "masterdata/Catalogues.h"

#include <algorithm>

namespace lnjxc::documents {

QString CustomerContact::joined() const {
    return address + QLatin1Char(',') + contact + QLatin1Char(',') + phone + QLatin1Char(',') + mobile;
}

CustomerContact readCustomerContact(Tfm_DM& dm, qint64 unitId) {
    CustomerContact c;
    const RowSet rs = dm.rows(QStringLiteral("SELECT address, contact, phone, mobile FROM tUnit WHERE AutoID = ?"), {unitId});
    if (rs.isEmpty()) return c;
    const Row& r = rs.first();
    c.found = true;
    c.address = r.text(QStringLiteral("address"));
    c.contact = r.text(QStringLiteral("contact"));
    c.phone = r.text(QStringLiteral("phone"));
    c.mobile = r.text(QStringLiteral("mobile"));
    return c;
}

namespace {

// How a trade kind differs from the purchase receipt. Captions are the
// editors' labels without their "：" and the names offered to templates.
struct TradeSpec {
    TBillType kind;
    int autoApproveRow;
    const char* price;  // the tProduct column proposed as a line's price
    bool customers;     // the sales documents' partner box
    const char16_t *billNo, *store, *payMethod, *paid;
    const char16_t* open;  // the open amount's label, with its "："
    const char16_t *noNumber, *payWithoutMethod, *noLines;
    bool memoOffered;        // 备注 among the report's fields
    bool lineCost;           // 成本价 among the lines' report fields
    const char* contact;     // the issues: the customer's report fields in order, comma-separated; nullptr: none
};

QString label(const char16_t* caption) { return QString::fromUtf16(caption) + QStringLiteral("："); }

ReportAlias alias(const char* field, const char16_t* caption) { return {QLatin1String(field), QString::fromUtf16(caption)}; }

// The customer's report fields by name.
ReportAlias customerField(QStringView field) {
    static const ReportAlias all[] = {alias("CusMobile", u"客户手机"), alias("CusName", u"联系人"), alias("CusPhone", u"客户电话"),
                                      alias("CusAddress", u"客户地址"), alias("SHXX", u"联系信息")};
    for (const ReportAlias& a : all)
        if (a.field == field) return a;
    return {};
}

// The issues to customers: choosing the customer writes the customer's
// contact text onto the document; the customer's catalogue data as it is now
// is read once for each print.
class CustomerIssueRules : public DocumentRules {
public:
    void partnerChosen(DocumentModel& doc) const override {
        // Every choice replaces the text, the operator's own edits included; a
        // cleared box leaves it alone.
        const qint64 unit = doc.header().bill.UnitID;
        if (unit <= 0) return;
        try {
            const CustomerContact c = readCustomerContact(doc.dm(), unit);
            if (c.found) doc.setContact(c.joined());
        } catch (const DbError& e) {
            doc.notice(docText::readFailed(e));
        }
    }

    void reportHeaderExtras(const DocumentModel& doc, std::vector<ReportAlias>& fields, std::vector<QVariant>& values) const override {
        CustomerContact c;
        // No customer yet: nothing to read.
        if (const qint64 unit = doc.header().bill.UnitID; unit > 0) {
            try {
                c = readCustomerContact(doc.dm(), unit);
            } catch (const DbError& e) {
                doc.notice(docText::readFailed(e));
            }
        }
        fields = {customerField(u"CusName"), customerField(u"CusAddress"),
                  customerField(u"CusPhone"), customerField(u"CusMobile")};
        values = {c.contact, c.address, c.phone, c.mobile};
    }
};

const DocumentRules& customerIssueRules() {
    static const CustomerIssueRules rules;
    return rules;
}

// A trade kind: the purchase receipt's description with what `t` changes.
DocumentKind tradeKind(const TradeSpec& t) {
    DocumentKind d = purchaseReceipt();
    nameKind(d, t.kind);
    d.autoApproveRow = t.autoApproveRow;
    d.priceColumn = QLatin1String(t.price);
    const char16_t* partner = u"供应商";
    if (t.customers) {
        partner = u"客户名称";
        d.partnerTypes = customerTypes();
        d.partnerLabel = label(partner);
        d.noPartner = QStringLiteral("对不起,客户名称不能为空!");
        d.sourceKind = TDictKind::ItemUse;  // behind the hidden box
        d.sourceLabel = QStringLiteral("物品用途：");
    }
    d.billNoLabel = label(t.billNo);
    d.storeLabel = label(t.store);
    d.payMethodLabel = label(t.payMethod);
    d.paidLabel = label(t.paid);
    d.openLabel = QString::fromUtf16(t.open);
    d.noNumber = QString::fromUtf16(t.noNumber);
    d.payWithoutMethod = QString::fromUtf16(t.payWithoutMethod);
    d.noLines = QString::fromUtf16(t.noLines);
    d.headerFields = {alias("BillNo", t.billNo), alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                      alias("Handler", u"经手人"), alias("yhe", u"优惠金额"),   alias("fkfs", t.payMethod),
                      alias("fkje", t.paid),       alias("zje", u"总金额")};
    if (t.memoOffered) d.headerFields.push_back(alias("memo", u"备注"));
    for (const ReportAlias& a : {alias("StoreName", t.store), alias("InvoiceNo", u"发票号"), alias("UnitName", partner), alias("zsl", u"总数量")})
        d.headerFields.push_back(a);
    if (t.contact) {
        // The contact box and its rules; the customer's fields for templates.
        d.parts |= hpContact;
        d.rules = &customerIssueRules();
        for (const QString& f : QString::fromLatin1(t.contact).split(QLatin1Char(',')))
            d.headerFields.push_back(customerField(f));
    }
    if (t.lineCost) {
        // The cost price that approval records on the lines, after the amount.
        auto at = std::find_if(d.lineFields.begin(), d.lineFields.end(), [](const ReportAlias& a) { return a.field == QLatin1String("je"); });
        d.lineFields.insert(at == d.lineFields.end() ? at : at + 1, alias("cbj", u"成本价"));
    }
    return d;
}

const TradeSpec kPurchaseReturn{TBillType::btCT, 2, "zxjj", false,
                                u"退货单号", u"出库仓库", u"收款方式", u"收款金额", u"转入结存款金额：",
                                u"对不起,退货单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入退货物品明细!",
                                false, false, nullptr};
const TradeSpec kWholesaleIssue{TBillType::btPF, 5, "pfj", true,
                                u"批发单号", u"出库仓库", u"收款方式", u"收款金额", u"未收金额：",
                                u"对不起,批发单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!",
                                true, true, "CusMobile,CusName,CusPhone,CusAddress,SHXX"};
// The wholesale return names its empty number as the wholesale issue does.
const TradeSpec kWholesaleReturn{TBillType::btPT, 6, "pfj", true,
                                 u"退货单号", u"入库仓库", u"付款方式", u"付款金额", u"转入结存款金额：",
                                 u"对不起,批发单号不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!",
                                 false, true, nullptr};
const TradeSpec kRetailIssue{TBillType::btLS, 3, "lsj", true,
                             u"零售单号", u"出库仓库", u"收款方式", u"收款金额", u"未收金额：",
                             u"对不起,零售单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!",
                             true, false, "CusAddress,CusPhone,CusName,CusMobile,SHXX"};
const TradeSpec kRetailReturn{TBillType::btLT, 4, "lsj", true,
                              u"退货单号", u"入库仓库", u"付款方式", u"付款金额", u"转入结存款金额：",
                              u"对不起,退货单号不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!",
                              false, false, nullptr};

}  // namespace

const DocumentKind& purchaseReturn() {
    static const DocumentKind k = tradeKind(kPurchaseReturn);
    return k;
}
const DocumentKind& wholesaleIssue() {
    static const DocumentKind k = tradeKind(kWholesaleIssue);
    return k;
}
const DocumentKind& wholesaleReturn() {
    static const DocumentKind k = tradeKind(kWholesaleReturn);
    return k;
}
const DocumentKind& retailIssue() {
    static const DocumentKind k = tradeKind(kRetailIssue);
    return k;
}
const DocumentKind& retailReturn() {
    static const DocumentKind k = tradeKind(kRetailReturn);
    return k;
}

}  // namespace lnjxc::documents
