// The queries of the stock documents: other receipts and issues (two kinds
// with a choice), transfers, stocktaking and re-pricing (one fixed kind each).
#include "queries/QueryCatalog.h"
#include "queries/QueryParts.h"

namespace lnjxc::queries {

namespace {

using namespace parts;

// The columns every line query ends with, after its own figures: the line's memo, then the
// document's maker, memo, approver and approval date.
std::vector<GridColumn> lineTail() {
    return {textColumn(QStringLiteral("memo"), QStringLiteral("明细备注"), 100), textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80),
            textColumn(QStringLiteral("PMemo"), QStringLiteral("单据备注"), 100), textColumn(QStringLiteral("SHNAME"), QStringLiteral("审核人"), 80),
            approvedAt(QStringLiteral("审核日期"))};
}

// The columns every document query ends with, after its totals: maker, memo, approver and approval
// time, with no separate line memo.
std::vector<GridColumn> documentTail() {
    return {textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80), textColumn(QStringLiteral("memo"), QStringLiteral("备注"), 100),
            textColumn(QStringLiteral("SHName"), QStringLiteral("审核人"), 80), approvedAt(QStringLiteral("审核时间"))};
}

// Appends more at the end of to, keeping the order of both.
void append(std::vector<GridColumn>& to, const std::vector<GridColumn>& more) { to.insert(to.end(), more.begin(), more.end()); }

// ---------------------------------------------------------------- other receipts and issues

CaptionSet otherDocumentCaptions(const QString& source, bool issue) {
    // Captions of one kind's source/use field and its three payment fields; issue switches the
    // payment wording, e.g. issue true gives fkfs 收款方式 instead of 付款方式.
    return {{QStringLiteral("wply"), source},
            {QStringLiteral("fkfs"), issue ? QStringLiteral("收款方式") : QStringLiteral("付款方式")},
            {QStringLiteral("fkje"), issue ? QStringLiteral("收款金额") : QStringLiteral("付款金额")},
            {QStringLiteral("wfje"), issue ? QStringLiteral("应收金额") : QStringLiteral("应付金额")}};
}

QueryDefinition otherDocuments() {
    // declare supplies the base select and otherFamily()'s kind choice; the next line only adds
    // the payment figures and the source/use field.
    QueryDefinition d = declare({"Tfm_QTCRKDJCX", "fm_QTCRKDJCX", "其他出入库单据查询", "0613"}, otherFamily(), QueryShape::Documents);
    d.sql.select += QStringLiteral(", A.yhe AS yhe, A.fkfs AS fkfs, A.fkje AS fkje, A.wfje AS wfje, A.InvoiceNo AS InvoiceNo, A.wply AS wply");
    // Header A with its store joined as B; the store filter below compares B.Name, so the alias
    // and the filter must change together.
    d.sql.from = QStringLiteral("tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID");
    d.filters = {period(), billNo(), store(QStringLiteral("B.Name")), sourceOrUse(QStringLiteral("物品来源/用途：")), handler(), kind(), approval()};
    // The payment way, paid amount and invoice number are hidden, while the unpaid amount stays
    // visible.
    d.columns = {billNoColumn(),
                 kindColumn(d.family),
                 dateColumn(),
                 textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库"), 100),
                 textColumn(QStringLiteral("wply"), QStringLiteral("物品来源/用途"), 100),
                 textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80),
                 quantity(QStringLiteral("zsl"), QStringLiteral("总数量")),
                 money(QStringLiteral("zje"), QStringLiteral("总金额")),
                 money(QStringLiteral("yhe"), QStringLiteral("优惠金额")),
                 textColumn(QStringLiteral("fkfs"), QStringLiteral("付款方式"), 80).hidden(),
                 money(QStringLiteral("fkje"), QStringLiteral("付款金额")).hidden(),
                 textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100).hidden(),
                 money(QStringLiteral("wfje"), QStringLiteral("应付金额"))};
    append(d.columns, documentTail());
    // Three caption sets: the combined source/use caption, the source caption, and the use
    // caption, the last with issue true for the receiving wording.
    d.captionsByKind = {otherDocumentCaptions(QStringLiteral("物品来源/用途"), false), otherDocumentCaptions(QStringLiteral("物品来源"), false),
                        otherDocumentCaptions(QStringLiteral("物品用途"), true)};
    return d;
}

QueryDefinition otherDetails() {
    QueryDefinition d = declare({"Tfm_QTCRKMXCX", "fm_QTCRKMXCX", "其他出入库明细查询", "0614"}, otherFamily(), QueryShape::Lines);
    // Aliased WPLY in upper case, because the column and the caption sets below use that name.
    d.sql.select += QStringLiteral(", A.wply AS WPLY");
    // lineFrom's second argument false adds no receiving store; singleDetails passes true only for
    // transfers. The store is D, filtered on the next line.
    d.sql.from = lineFrom(false, false);
    d.filters = {period(), billNo(), store(QStringLiteral("D.Name"))};
    // The goods filters go right after the store filter, before the rest appended below.
    for (const QueryFilter& g : goods()) d.filters.push_back(g);
    d.filters.insert(d.filters.end(), {sourceOrUse(QStringLiteral("来源用途：")), handler(), kind(), approval()});
    d.columns = {billNoColumn(), kindColumn(d.family), dateColumn(), textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库"), 100),
                 textColumn(QStringLiteral("WPLY"), QStringLiteral("物品来源/用途"), 100), textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80)};
    append(d.columns, goodsColumns());
    append(d.columns, {quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("dj"), QStringLiteral("单价"), false),
                       money(QStringLiteral("je"), QStringLiteral("金额"))});
    append(d.columns, lineTail());
    // In the line query only the WPLY caption changes with the kind; the three entries follow the
    // three caption sets of otherDocuments.
    d.captionsByKind = {{{QStringLiteral("WPLY"), QStringLiteral("物品来源/用途")}},
                        {{QStringLiteral("WPLY"), QStringLiteral("物品来源")}},
                        {{QStringLiteral("WPLY"), QStringLiteral("物品用途")}}};
    return d;
}

// ---------------------------------------------------------------- transfers, stocktaking, re-pricing

QueryFamily single(TBillType kind, const char16_t* shortText) {
    // A family of exactly one kind, marked not choosable.
    QueryFamily f;
    f.kinds = {queryKind(kind, shortText)};
    f.choosable = false;
    return f;
}

// What differs between the three single-kind families.
struct Single {
    QueryFamily family;
    QString store;     // the store's caption: 出库仓库, 盘点仓库, 调价仓库
    bool transfer;     // a receiving store besides
    QString zsl, zje;  // the document totals' captions
};

// lines switches to lineFrom's aliases (D for the store, G for a transfer's receiving store)
// instead of the header query's B and C, and adds the goods filters only in that case.
std::vector<QueryFilter> singleFilters(const Single& s, bool lines) {
    std::vector<QueryFilter> f = {kind(), period(), billNo()};
    const QString storeColumn = lines ? QStringLiteral("D.Name") : QStringLiteral("B.Name");
    if (s.transfer) {
        // A transfer has two store boxes with their own editor names, for the issuing and the
        // receiving store; s.store is not used for their captions.
        f.push_back(store(storeColumn, QStringLiteral("edt_StoreCK"), QStringLiteral("出库仓库：")));
        f.push_back(store(lines ? QStringLiteral("G.Name") : QStringLiteral("C.Name"), QStringLiteral("edt_StoreRK"), QStringLiteral("入库仓库：")));
    } else {
        // Other kinds get one store box captioned from s.store plus a colon, e.g. 盘点仓库： for
        // stocktaking.
        f.push_back(store(storeColumn, QStringLiteral("edt_Store"), s.store + QStringLiteral("：")));
    }
    if (lines)
        for (const QueryFilter& g : goods()) f.push_back(g);
    f.push_back(handler());
    f.push_back(approval());
    return f;
}

QueryDefinition singleDocuments(const Single& s, const Names& n) {
    QueryDefinition d = declare(n, s.family, QueryShape::Documents);
    d.sql.from = QStringLiteral("tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID");
    // Only a transfer joins its receiving store as C and selects StoreName2, which the filter on
    // C.Name and the StoreName2 column depend on.
    if (s.transfer) {
        d.sql.select += QStringLiteral(", A.StoreID2 AS StoreID2, C.Name AS StoreName2");
        d.sql.from += QStringLiteral(" LEFT JOIN tBase C ON A.StoreID2 = C.AutoID");
    }
    d.filters = singleFilters(s, false);
    // No kind column here, unlike otherDocuments, because the family holds one fixed kind.
    d.columns = {billNoColumn(), dateColumn(), textColumn(QStringLiteral("StoreName"), s.store, 100)};
    if (s.transfer) d.columns.push_back(textColumn(QStringLiteral("StoreName2"), QStringLiteral("入库仓库"), 100));
    // The totals take their captions from Single, e.g. stocktaking labels zsl and zje as the
    // gain/loss quantity and amount.
    append(d.columns, {textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80), quantity(QStringLiteral("zsl"), s.zsl),
                       money(QStringLiteral("zje"), s.zje)});
    append(d.columns, documentTail());
    return d;
}

QueryDefinition singleDetails(const Single& s, const Names& n, const QString& extraSelect, const std::vector<GridColumn>& values) {
    QueryDefinition d = declare(n, s.family, QueryShape::Lines);
    // extraSelect is appended first, then a transfer's receiving store name; an empty extraSelect
    // adds nothing.
    d.sql.select += extraSelect;
    if (s.transfer) d.sql.select += QStringLiteral(", G.Name AS StoreName2");
    // s.transfer asks lineFrom for the G join that the select above and the G.Name filter need.
    d.sql.from = lineFrom(false, s.transfer);
    d.filters = singleFilters(s, true);
    d.columns = {billNoColumn(), dateColumn(), textColumn(QStringLiteral("StoreName"), s.store, 100)};
    if (s.transfer) d.columns.push_back(textColumn(QStringLiteral("StoreName2"), QStringLiteral("入库仓库"), 100));
    d.columns.push_back(textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80));
    append(d.columns, goodsColumns());
    // values, the kind's own figure columns, sit between the goods columns and lineTail.
    append(d.columns, values);
    append(d.columns, lineTail());
    return d;
}

// The re-pricing difference of a line: (new cost - old cost) x quantity.
std::optional<Decimal> repricingDifference(const Row& r) {
    // E.g. dj 12, kcdj 10, sl 5 gives (12 - 10) x 5 = 10; a price cut gives a negative difference.
    return (r.decimal(QStringLiteral("dj")) - r.decimal(QStringLiteral("kcdj"))) * r.decimal(QStringLiteral("sl"));
}

}  // namespace

// Appends eight definitions in this order: the documents and details of other receipts/issues,
// then of transfers, stocktaking and re-pricing.
void appendStockQueries(std::vector<QueryDefinition>& out) {
    out.push_back(otherDocuments());
    out.push_back(otherDetails());

    // transfer true gives the transfer documents and details the receiving store's join, filter
    // and column.
    const Single transfer{single(TBillType::btDB, u"调拨"), QStringLiteral("出库仓库"), true,
                          QStringLiteral("总数量"), QStringLiteral("总金额")};
    out.push_back(singleDocuments(transfer, {"Tfm_DBDJCX", "fm_DBDJCX", "库存调拨单据查询", "0615"}));
    // QString() means transfer lines read no fields beyond the base select.
    out.push_back(singleDetails(transfer, {"Tfm_DBMXCX", "fm_DBMXCX", "库存调拨明细查询", "0616"}, QString(),
                                {quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("dj"), QStringLiteral("单价"), false),
                                 money(QStringLiteral("je"), QStringLiteral("金额"))}));

    const Single count{single(TBillType::btPD, u"盘点"), QStringLiteral("盘点仓库"), false,
                       QStringLiteral("盈亏数量"), QStringLiteral("盈亏金额")};
    out.push_back(singleDocuments(count, {"Tfm_PDDJCX", "fm_PDDJCX", "库存盘点单据查询", "0617"}));
    // Stocktaking lines also read kcsl and yksl from lineFrom's alias B, shown beside the counted
    // quantity and the cost price.
    out.push_back(singleDetails(count, {"Tfm_PDMXCX", "fm_PDMXCX", "库存盘点明细查询", "0618"}, QStringLiteral(", B.kcsl AS kcsl, B.yksl AS yksl"),
                                {quantity(QStringLiteral("kcsl"), QStringLiteral("库存数量")), quantity(QStringLiteral("sl"), QStringLiteral("盘点数量")),
                                 quantity(QStringLiteral("yksl"), QStringLiteral("盈亏数量")), money(QStringLiteral("dj"), QStringLiteral("成本价"), false),
                                 money(QStringLiteral("je"), QStringLiteral("盈亏金额"))}));

    const Single reprice{single(TBillType::btTJ, u"调价"), QStringLiteral("调价仓库"), false,
                         QStringLiteral("数量"), QStringLiteral("调价差额")};
    out.push_back(singleDocuments(reprice, {"Tfm_TJDJCX", "fm_TJDJCX", "库存调价单据查询", "0619"}));
    // Re-pricing lines also read the old cost kcdj and the store key.
    QueryDefinition tj = singleDetails(reprice, {"Tfm_TJMXCX", "fm_TJMXCX", "库存调价明细查询", "0620"},
                                       QStringLiteral(", B.kcdj AS kcdj, A.StoreID AS StoreID"),
                                       {quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("kcdj"), QStringLiteral("原成本价"), false),
                                        money(QStringLiteral("dj"), QStringLiteral("新成本价"), false), money(QStringLiteral("je"), QStringLiteral("调后金额")),
                                        money(QStringLiteral("tjce"), QStringLiteral("调价差额"))});
    // tjce is not in the extra select; computed gives it a value per row from repricingDifference.
    tj.computed = {{QStringLiteral("tjce"), &repricingDifference}};
    out.push_back(std::move(tj));
}

}  // namespace lnjxc::queries
