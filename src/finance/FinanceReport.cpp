/*
 * Builds the report data of receipts, payments and other income and expense documents, and the
 * printed templates used when a form has none. Each kind yields two data sets, a header and its
 * lines, whose fields come from the field lists below. The fill functions push row values in
 * exactly the order of those lists. The template functions pick the same lists' fields by column
 * name for a printed document's head, foot, signature and line columns. The kind objects supply
 * the captions that differ between receipts and payments or between income and expense.
 */
#include "finance/FinanceReport.h"

namespace lnjxc::finance {

using documents::PrintedField;
using reports::ReportDataSet;
using reports::ReportField;

namespace {

QVariant money(Decimal d) { return QVariant::fromValue(d); }
// A null date becomes a null QVariant; a valid one becomes the start of that day as a date-time.
QVariant day(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

// One field of a data set: its column, caption and value (per row).
struct Field {
    QString column;
    QString caption;
    // A numeric field gets the "0.00" format in its data set and "0.00##" when printed.
    bool numeric = false;
};

// The rows move into a shared vector captured by the accessor, so the data set can still read them
// after this function returns. The row count is fixed here. A field index outside a row reads as a
// null QVariant.
ReportDataSet tableDataSet(const QString& alias, const std::vector<Field>& fields, std::vector<std::vector<QVariant>> rows) {
    std::vector<ReportField> out;
    for (const Field& f : fields) out.push_back({f.column, f.caption, f.numeric, f.numeric ? QStringLiteral("0.00") : QString()});
    auto table = std::make_shared<std::vector<std::vector<QVariant>>>(std::move(rows));
    const int n = int(table->size());
    return ReportDataSet(alias, std::move(out), n, [table](int row, int field) {
        const auto& r = (*table)[size_t(row)];
        return field >= 0 && size_t(field) < r.size() ? r[size_t(field)] : QVariant();
    });
}

// The captions of a receipt's fields; a payment says 付款 where a receipt says 收款.
QString worded(const SettlementKind& kind, const QString& receiptCaption) {
    // The copy is needed because QString::replace changes the string it is called on. Every
    // occurrence is replaced, so a word of 付款 turns 收款金额 into 付款金额.
    QString c = receiptCaption;
    return c.replace(QStringLiteral("收款"), kind.word);
}

std::vector<Field> settlementHeader(const SettlementKind& k) {
    // These fourteen fields match, position for position, the fourteen header values in
    // fillSettlementReport, because tableDataSet reads values by index.
    return {{QStringLiteral("BillNo"), worded(k, QStringLiteral("收款单号"))},
            {QStringLiteral("dtDate"), QStringLiteral("单据日期")},
            {QStringLiteral("OptName"), QStringLiteral("制单员")},
            {QStringLiteral("fkfs"), worded(k, QStringLiteral("收款方式"))},
            {QStringLiteral("fkje"), worded(k, QStringLiteral("收款金额")), true},
            {QStringLiteral("Handler"), QStringLiteral("经手人")},
            {QStringLiteral("InvoiceNo"), QStringLiteral("发票号")},
            {QStringLiteral("fklx"), worded(k, QStringLiteral("收款类型"))},
            {QStringLiteral("scjc"), QStringLiteral("结存金额"), true},
            {QStringLiteral("kyje"), QStringLiteral("可用金额"), true},
            {QStringLiteral("bcjc"), k.afterCaption, true},
            {QStringLiteral("UnitName"), k.partnerField},
            {QStringLiteral("usejc"), QStringLiteral("使用结存款")},
            {QStringLiteral("fsje"), QStringLiteral("发生金额"), true}};
}

std::vector<Field> settlementLines(const SettlementKind& k) {
    // These eight fields match, position for position, the values pushed for each line in
    // fillSettlementReport.
    return {{QStringLiteral("YWBillNo"), QStringLiteral("业务单据")},
            {QStringLiteral("dtDate"), QStringLiteral("单据日期")},
            {QStringLiteral("zje"), QStringLiteral("总金额"), true},
            {QStringLiteral("yhe"), QStringLiteral("优惠金额"), true},
            {QStringLiteral("yfje"), k.settledCaption, true},
            {QStringLiteral("wfje"), k.openCaption, true},
            {QStringLiteral("fkje"), k.shareCaption, true},
            {QStringLiteral("memo"), QStringLiteral("备注")}};
}

std::vector<Field> otherHeader(const OtherMoneyKind& k) {
    // Fields with an empty caption (AutoID, memo, BillType) are carried as data only: lineColumns
    // skips such fields, and neither template picks them.
    return {{QStringLiteral("AutoID"), {}},
            {QStringLiteral("BillNo"), k.numberCaption()},
            {QStringLiteral("dtDate"), QStringLiteral("单据日期")},
            {QStringLiteral("OptName"), QStringLiteral("制单员")},
            {QStringLiteral("Handler"), QStringLiteral("经手人")},
            {QStringLiteral("memo"), {}},
            {QStringLiteral("BillType"), {}},
            {QStringLiteral("zje"), QStringLiteral("总金额"), true}};
}

std::vector<Field> otherLines(const OtherMoneyKind& k) {
    // These seven fields match each line's values in fillOtherMoneyReport. AutoID and BillNo have
    // no caption, so they get no printed line column.
    return {{QStringLiteral("AutoID"), {}},
            {QStringLiteral("BillNo"), {}},
            {QStringLiteral("memo"), QStringLiteral("摘要")},
            {QStringLiteral("fkfs"), k.methodCaption},
            {QStringLiteral("fkxm"), QStringLiteral("项目名称")},
            {QStringLiteral("InvoiceNo"), QStringLiteral("发票号")},
            {QStringLiteral("fkje"), k.amountCaption(), true}};
}

PrintedField printed(const Field& f) {
    QString format;
    // Only the column named dtDate gets a date format. A numeric field shows two fixed decimals
    // and up to two more.
    if (f.column == QLatin1String("dtDate")) format = QStringLiteral("yyyy-MM-dd");
    else if (f.numeric) format = QStringLiteral("0.00##");
    return {f.column, f.caption, format};
}

// The printed fields named, in this order, from a data set's fields.
std::vector<PrintedField> pick(const std::vector<Field>& fields, std::initializer_list<const char*> columns) {
    std::vector<PrintedField> out;
    // The outer loop runs over the requested names, so the output follows the order asked for. A
    // name that no field has adds nothing.
    for (const char* c : columns)
        for (const Field& f : fields)
            if (f.column == QLatin1String(c)) out.push_back(printed(f));
    return out;
}

std::vector<reports::ListColumn> lineColumns(const std::vector<Field>& fields, int width) {
    std::vector<reports::ListColumn> out;
    for (const Field& f : fields) {
        // Every column gets the same width passed in by the caller.
        if (f.caption.isEmpty()) continue;
        const PrintedField p = printed(f);
        out.push_back({f.column, f.caption, width, p.format, -1, f.numeric});
    }
    return out;
}

}  // namespace

void fillSettlementReport(reports::ReportEngine& e, const SettlementKind& kind, const SettlementDoc& d, bool shown) {
    std::vector<std::vector<QVariant>> head;
    // When shown is false, both data sets are still added, with all their fields but no rows.
    if (shown)
        head.push_back({d.BillNo, day(d.date), d.OptName, d.fkfs, money(d.fkje), d.Handler, d.InvoiceNo, d.fklx, money(d.scjc),
                        money(d.kyje), money(d.bcjc), d.UnitName, d.usejc ? 1 : 0, money(d.fsje)});
    std::vector<std::vector<QVariant>> lines;
    if (shown)
        for (const SettlementLine& l : d.lines)
            lines.push_back({l.YWBillNo, l.dtDate.isValid() ? QVariant(l.dtDate) : QVariant(), money(l.zje), money(l.yhe), money(l.yfje),
                             money(l.wfje), money(l.fkje), l.memo});
    e.addDataSet(tableDataSet(documents::headerDataSetName(), settlementHeader(kind), std::move(head)));
    e.addDataSet(tableDataSet(documents::lineDataSetName(), settlementLines(kind), std::move(lines)));
}

void fillOtherMoneyReport(reports::ReportEngine& e, const OtherMoneyKind& kind, const OtherMoneyDoc& d, bool shown) {
    std::vector<std::vector<QVariant>> head;
    // The bill type comes from the kind, not from the document.
    if (shown) head.push_back({d.AutoID, d.BillNo, day(d.date), d.OptName, d.Handler, d.memo, int(kind.billType), money(d.zje)});
    std::vector<std::vector<QVariant>> lines;
    if (shown)
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const OtherMoneyLine& l = d.lines[i];
            // Line values carry a null AutoID and repeat the header's bill number.
            lines.push_back({QVariant(), d.BillNo, l.memo, l.fkfs, l.fkxm, l.InvoiceNo, money(l.fkje)});
        }
    e.addDataSet(tableDataSet(documents::headerDataSetName(), otherHeader(kind), std::move(head)));
    e.addDataSet(tableDataSet(documents::lineDataSetName(), otherLines(kind), std::move(lines)));
}

reports::ReportTemplate defaultSettlementTemplate(const SettlementKind& kind) {
    const std::vector<Field> head = settlementHeader(kind);
    documents::PrintedDocument doc;
    doc.caption = kind.caption;
    // Each settlement line column is 90 wide; other income and expense lines use 110.
    doc.lines = lineColumns(settlementLines(kind), 90);
    doc.head = pick(head, {"BillNo", "dtDate", "UnitName", "fklx", "fkfs", "Handler", "InvoiceNo"});
    // The foot lists the amount and the balance fields in this order, ending with the balance
    // after the document.
    doc.foot = pick(head, {"fkje", "scjc", "kyje", "fsje", "bcjc"});
    doc.signature = pick(head, {"OptName"});
    return documents::defaultDocumentTemplate(doc);
}

reports::ReportTemplate defaultOtherMoneyTemplate(const OtherMoneyKind& kind) {
    const std::vector<Field> head = otherHeader(kind);
    documents::PrintedDocument doc;
    doc.caption = kind.caption;
    doc.lines = lineColumns(otherLines(kind), 110);
    doc.head = pick(head, {"BillNo", "dtDate", "Handler"});
    doc.foot = pick(head, {"zje"});
    doc.signature = pick(head, {"OptName"});
    return documents::defaultDocumentTemplate(doc);
}

}  // namespace lnjxc::finance
