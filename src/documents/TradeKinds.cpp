#include "documents/TradeKinds.h"

#include "app/Database.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"

namespace lnjxc::documents {

namespace {

// The captions a trade kind gives its number, store and money fields; each
// is the editor's label without its "：" and the name offered to templates.
struct TradeCaptions {
    const char16_t* billNo;     // 退货单号
    const char16_t* store;      // 出库仓库
    const char16_t* payMethod;  // 收款方式
    const char16_t* paid;       // 收款金额
    const char16_t* open;       // the open amount's label, 未收金额：
};

// The save refusals that differ from the purchase receipt's.
struct TradeRefusals {
    const char16_t* noNumber;
    const char16_t* payWithoutMethod;
    const char16_t* noLines;
};

QString label(const char16_t* caption) { return QString::fromUtf16(caption) + QStringLiteral("："); }

ReportAlias alias(const char* field, const char16_t* caption) { return {QLatin1String(field), QString::fromUtf16(caption)}; }

// A trade kind from the purchase receipt: its own kind, form names, rights,
// automatic-approval row, price column and captions. `customers` gives it
// the sales documents' partner box.
DocumentKind tradeKind(TBillType kind, const char* unit, const char* rights, int autoApproveRow, const char* price,
                       bool customers, const TradeCaptions& c, const TradeRefusals& r, bool memoOffered) {
    DocumentKind d = purchaseReceipt();
    d.kind = kind;
    d.className = QStringLiteral("Tfm_") + QLatin1String(unit);
    d.formName = QStringLiteral("fm_") + QLatin1String(unit);
    d.caption = billCaption(kind);
    d.rightsPrefix = QLatin1String(rights);
    d.autoApproveRow = autoApproveRow;
    d.priceColumn = QLatin1String(price);
    const char16_t* partner = u"供应商";
    if (customers) {
        partner = u"客户名称";
        d.partnerTypes = customerTypes();
        d.partnerLabel = label(partner);
        d.noPartner = QStringLiteral("对不起,客户名称不能为空!");
        d.sourceKind = 8;  // item uses, behind the hidden box
        d.sourceLabel = QStringLiteral("物品用途：");
    }
    d.billNoLabel = label(c.billNo);
    d.storeLabel = label(c.store);
    d.payMethodLabel = label(c.payMethod);
    d.paidLabel = label(c.paid);
    d.openLabel = QString::fromUtf16(c.open);
    d.noNumber = QString::fromUtf16(r.noNumber);
    d.payWithoutMethod = QString::fromUtf16(r.payWithoutMethod);
    d.noLines = QString::fromUtf16(r.noLines);
    d.headerFields = {alias("BillNo", c.billNo),      alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                      alias("Handler", u"经手人"),     alias("yhe", u"优惠金额"),    alias("fkfs", c.payMethod),
                      alias("fkje", c.paid),           alias("zje", u"总金额")};
    if (memoOffered) d.headerFields.push_back(alias("memo", u"备注"));
    for (const ReportAlias& a : {alias("StoreName", c.store), alias("InvoiceNo", u"发票号"), alias("UnitName", partner),
                                 alias("zsl", u"总数量")})
        d.headerFields.push_back(a);
    return d;
}

// The wholesale kinds offer the cost price that approval records on the lines.
void offerLineCost(DocumentKind& d) {
    auto at = std::find_if(d.lineFields.begin(), d.lineFields.end(), [](const ReportAlias& a) { return a.field == QLatin1String("je"); });
    d.lineFields.insert(at == d.lineFields.end() ? at : at + 1, alias("cbj", u"成本价"));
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
        fields = {alias("CusName", u"联系人"), alias("CusAddress", u"客户地址"), alias("CusPhone", u"客户电话"), alias("CusMobile", u"客户手机")};
        values = {c.contact, c.address, c.phone, c.mobile};
    }
};

const DocumentRules& customerIssueRules() {
    static const CustomerIssueRules rules;
    return rules;
}

// An issue to customers: the contact box and its rules; the customer's
// fields offered to templates in `order` (the calculated ones, then the text).
void addCustomerContact(DocumentKind& d, std::initializer_list<ReportAlias> order) {
    d.parts |= hpContact;
    d.rules = &customerIssueRules();
    d.headerFields.insert(d.headerFields.end(), order);
}

}  // namespace

QStringList customerTypes() {
    return {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")};
}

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

const DocumentKind& purchaseReturn() {
    static const DocumentKind k = tradeKind(TBillType::btCT, "CGTHEdit", "0402", 2, "zxjj", false,
                                            {u"退货单号", u"出库仓库", u"收款方式", u"收款金额", u"转入结存款金额："},
                                            {u"对不起,退货单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入退货物品明细!"},
                                            false);
    return k;
}

const DocumentKind& wholesaleIssue() {
    static const DocumentKind k = [] {
        DocumentKind d = tradeKind(TBillType::btPF, "XSGLEdit", "0503", 5, "pfj", true,
                                   {u"批发单号", u"出库仓库", u"收款方式", u"收款金额", u"未收金额："},
                                   {u"对不起,批发单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!"}, true);
        addCustomerContact(d, {alias("CusMobile", u"客户手机"), alias("CusName", u"联系人"), alias("CusPhone", u"客户电话"),
                               alias("CusAddress", u"客户地址"), alias("SHXX", u"联系信息")});
        offerLineCost(d);
        return d;
    }();
    return k;
}

const DocumentKind& wholesaleReturn() {
    static const DocumentKind k = [] {
        // The wholesale return names its empty number as the wholesale issue does.
        DocumentKind d = tradeKind(TBillType::btPT, "XSTHEdit", "0504", 6, "pfj", true,
                                   {u"退货单号", u"入库仓库", u"付款方式", u"付款金额", u"转入结存款金额："},
                                   {u"对不起,批发单号不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!"}, false);
        offerLineCost(d);
        return d;
    }();
    return k;
}

const DocumentKind& retailIssue() {
    static const DocumentKind k = [] {
        DocumentKind d = tradeKind(TBillType::btLS, "LSGLEdit", "0501", 3, "lsj", true,
                                   {u"零售单号", u"出库仓库", u"收款方式", u"收款金额", u"未收金额："},
                                   {u"对不起,零售单号不能为空!", u"有收款金额时,必须选择收款方式!", u"对不起,请录入销售物品明细!"}, true);
        addCustomerContact(d, {alias("CusAddress", u"客户地址"), alias("CusPhone", u"客户电话"), alias("CusName", u"联系人"),
                               alias("CusMobile", u"客户手机"), alias("SHXX", u"联系信息")});
        return d;
    }();
    return k;
}

const DocumentKind& retailReturn() {
    static const DocumentKind k = tradeKind(TBillType::btLT, "LSTHEdit", "0502", 4, "lsj", true,
                                            {u"退货单号", u"入库仓库", u"付款方式", u"付款金额", u"转入结存款金额："},
                                            {u"对不起,退货单号不能为空!", u"有付款金额时,必须选择付款方式!", u"对不起,请录入退货物品明细!"},
                                            false);
    return k;
}

}  // namespace lnjxc::documents
