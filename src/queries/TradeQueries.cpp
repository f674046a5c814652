// The purchase, retail and wholesale queries: per family a document query, a
// detail query and the summaries by goods and by partner.
#include "queries/QueryCatalog.h"
#include "queries/QueryParts.h"

namespace lnjxc::queries {

namespace {

using namespace parts;

// What sets the three families apart.
struct Trade {
    // The family is handed to declare() for every query and to kindColumn() for the kind column of
    // document and line rows.
    QueryFamily family;
    QString partner;          // "供应商" / "客户": the partner column and summary captions
    QString partnerFilter;    // "供 应 商：" / "客    户："
    QStringList partnerTypes;  // the partner picker's types
    bool contact = false;     // the customer's contact text (SHXX) and the memo filter
    CaptionSet issueMoney;    // money captions while the family's main kind or none is chosen
    CaptionSet returnMoney;   // ... while its return kind is chosen
    // Both summaries copy the first three into their QueryDrill, so a double-click opens this
    // family's detail query. emptyPartner is the notice used only by the partner summary's drill;
    // the goods summary's drill carries its own goods notice.
    QString detailClass, detailForm, drillRight, emptyPartner;
};

// The pairs always come in the order fkfs, fkje, wfje, because documents() reads the captions back
// by position [0], [1] and [2].
CaptionSet moneyCaptions(const QString& way, const QString& paid, const QString& open) {
    return {{QStringLiteral("fkfs"), way}, {QStringLiteral("fkje"), paid}, {QStringLiteral("wfje"), open}};
}

// The filters after the store and goods ones: partner, contact text (document
// and detail queries of customers), handler, memo (customers), kind, approval.
void appendPartyFilters(std::vector<QueryFilter>& f, const Trade& t, const QString& partnerColumn, bool withContact) {
    // The partner filter matches on whatever name column the caller's FROM clause exposes: C.Name
    // for documents, E.Name for lines and summaries.
    f.push_back(partner(partnerColumn, t.partnerFilter, t.partnerTypes));
    // The contact-text filter needs both a customer family and withContact. The memo filter below
    // needs only the customer family, so customer summaries keep the memo filter but drop the
    // contact text.
    if (t.contact && withContact) f.push_back(text(QStringLiteral("edt_SHXX"), QStringLiteral("联系信息："), QStringLiteral("A.SHXX")));
    f.push_back(handler());
    if (t.contact) f.push_back(text(QStringLiteral("edt_Memo"), QStringLiteral("备注："), QStringLiteral("A.memo")));
    f.push_back(kind());
    f.push_back(approval());
}

// The first columns of document and line rows: number, kind, date, store,
// partner, the customer's contact text, handler.
std::vector<GridColumn> headColumns(const Trade& t) {
    // The order here is number, kind, date, store, partner, then the optional contact column, then
    // handler, which fixes where the extra columns of documents() and details() begin.
    std::vector<GridColumn> c = {billNoColumn(), kindColumn(t.family), dateColumn(), textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库"), 100),
                                 textColumn(QStringLiteral("UnitName"), t.partner, 100)};
    if (t.contact) c.push_back(textColumn(QStringLiteral("SHXX"), QStringLiteral("联系信息"), 100));
    c.push_back(textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80));
    return c;
}

// The leading comma lets the result be appended straight onto a select list. For purchase it is
// empty, so the select list is unchanged.
QString contactColumn(const Trade& t) { return t.contact ? QStringLiteral(", A.SHXX AS SHXX") : QString(); }

QueryDefinition documents(const Trade& t, const Names& n) {
    QueryDefinition d = declare(n, t.family, QueryShape::Documents);
    // The select is extended with +=, so these columns follow whatever declare() already put in
    // the select for the Documents shape; the contact column, if any, comes last.
    d.sql.select += QStringLiteral(", A.yhe AS yhe, A.fkfs AS fkfs, A.fkje AS fkje, A.wfje AS wfje, A.InvoiceNo AS InvoiceNo, "
                                   "A.UnitID AS UnitID, C.Name AS UnitName") +
                    contactColumn(t);
    // Store names come from B and partner names from C, which is why the store filter below uses
    // B.Name and appendPartyFilters gets C.Name.
    d.sql.from = QStringLiteral("tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID LEFT JOIN tUnit C ON A.UnitID = C.AutoID");
    d.filters = {period(), billNo(), store(QStringLiteral("B.Name"))};
    appendPartyFilters(d.filters, t, QStringLiteral("C.Name"), true);
    d.columns = headColumns(t);
    // The payment-way, paid and open captions come from issueMoney by position. The open amount
    // (wfje) is declared but hidden.
    d.columns.insert(d.columns.end(),
                     {quantity(QStringLiteral("zsl"), QStringLiteral("总数量")), money(QStringLiteral("zje"), QStringLiteral("总金额")),
                      money(QStringLiteral("yhe"), QStringLiteral("优惠金额")), textColumn(QStringLiteral("fkfs"), t.issueMoney[0].second, 80),
                      money(QStringLiteral("fkje"), t.issueMoney[1].second), textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100),
                      money(QStringLiteral("wfje"), t.issueMoney[2].second).hidden(),
                      textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80), textColumn(QStringLiteral("memo"), QStringLiteral("备注"), 100),
                      textColumn(QStringLiteral("SHName"), QStringLiteral("审核人"), 80), approvedAt(QStringLiteral("审核时间"))});
    // Three caption sets, one per kind choice. The first two are both issueMoney and the third is
    // returnMoney, so for sales the return kind shows pay captions and for purchase it shows
    // receive captions.
    d.captionsByKind = {t.issueMoney, t.issueMoney, t.returnMoney};
    return d;
}

QueryDefinition details(const Trade& t, const Names& n) {
    QueryDefinition d = declare(n, t.family, QueryShape::Lines);
    // D (store) and E (partner) are aliases from lineFrom's FROM clause, and the store and partner
    // filters below rely on them.
    d.sql.select += QStringLiteral(", E.Name AS UnitName") + contactColumn(t);
    d.sql.from = lineFrom(true, false);
    d.filters = {period(), billNo(), store(QStringLiteral("D.Name"))};
    // Goods filters sit between the store filter and the party filters, so the filter order
    // matches the column order.
    for (const QueryFilter& g : goods()) d.filters.push_back(g);
    appendPartyFilters(d.filters, t, QStringLiteral("E.Name"), true);
    d.columns = headColumns(t);
    for (const GridColumn& g : goodsColumns()) d.columns.push_back(g);
    d.columns.insert(d.columns.end(),
                     {quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("dj"), QStringLiteral("单价"), false),
                      money(QStringLiteral("je"), QStringLiteral("金额")), textColumn(QStringLiteral("memo"), QStringLiteral("明细备注"), 100),
                      textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80), textColumn(QStringLiteral("PMemo"), QStringLiteral("单据备注"), 100),
                      textColumn(QStringLiteral("SHNAME"), QStringLiteral("审核人"), 80), approvedAt(QStringLiteral("审核日期"))});
    return d;
}

// How a summary groups the lines: the row's key, the inner grouping and the
// outer columns with their joins and order.
struct Grouping {
    // Becomes the query's keyField. It names the column each summary row is keyed by and that the
    // drill reads (spid or Autoid).
    QString key;
    QString groupSelect;
    QString groupBy;
    // The outer select reads the inner grouped result through alias G and adds names through the
    // joins in outerFrom.
    QString outerSelect;
    QString outerFrom;
    QString orderBy;
};

// Shared setup for both summaries: filters, SQL pieces, sums, hidden actions and the computed
// price. Callers must still set columns and the drill on the result.
QueryDefinition summary(const Trade& t, const Names& n, const Grouping& grouping) {
    QueryDefinition d = declare(n, t.family, QueryShape::Groups);
    d.keyField = grouping.key;
    d.sql.groupSelect = grouping.groupSelect;
    d.sql.groupBy = grouping.groupBy;
    d.sql.outerSelect = grouping.outerSelect;
    d.sql.outerFrom = grouping.outerFrom;
    d.sql.orderBy = grouping.orderBy;
    // The detail query's filters without the contact text.
    d.filters = {period(), billNo(), store(QStringLiteral("D.Name"))};
    for (const QueryFilter& g : goods()) d.filters.push_back(g);
    // withContact is false here, so a customer summary has the memo filter but not the
    // contact-text filter.
    appendPartyFilters(d.filters, t, QStringLiteral("E.Name"), false);
    d.sql.from = lineFrom(true, false);
    // Only quantity and amount are summed. The unit price is never summed; it is recomputed per
    // grouped row below.
    d.sql.sums = {QStringLiteral("B.sl"), QStringLiteral("B.je")};
    // Summary rows are not documents, so every document action (add, edit, delete, view, approve)
    // is hidden.
    d.hiddenActions = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_View"),
                       QStringLiteral("act_Auth")};
    // dj is filled from each grouped row's summed je and sl, via averagePrice, rather than
    // selected from SQL.
    d.computed = {{QStringLiteral("dj"), [](const Row& r) { return averagePrice(r.decimal(QStringLiteral("je")), r.decimal(QStringLiteral("sl"))); }}};
    return d;
}

QueryDefinition goodsSummary(const Trade& t, const Names& n) {
    // Lines are grouped by both spid and status. A goods held in two conditions therefore gives
    // two rows, while the drill filters on B.spid alone.
    QueryDefinition d = summary(
        t, n,
        {QStringLiteral("spid"), QStringLiteral("B.spid AS spid, B.status AS status"), QStringLiteral("B.spid, B.status"),
         QStringLiteral("G.spid AS spid, G.status AS Status, C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, C.prop AS prop, "
                        "C.spdl AS spdl, C.sppp AS sppp, C.spxh AS spxh, C.spdw AS spdw, F.Name AS TypeName, G.sl AS sl, G.je AS je"),
         QStringLiteral("LEFT JOIN tProduct C ON G.spid = C.AutoID LEFT JOIN tProductClass F ON C.TypeID = F.AutoID"),
         QStringLiteral("{text:C.Code}, G.spid, G.status")});
    d.columns = goodsColumns();
    // The first goods column gets count(), as the partner summary's code column does.
    d.columns.front().count();
    d.columns.insert(d.columns.end(), {quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("dj"), QStringLiteral("单价"), false),
                                       money(QStringLiteral("je"), QStringLiteral("金额"))});
    // A double-click lists the goods' lines in every condition (完好 and 破损), as the detail query shows them.
    d.drill = QueryDrill{t.detailClass, t.detailForm, t.drillRight, QStringLiteral("spid"), QStringLiteral("B.spid"),
                         QStringLiteral("对不起,物品编码不能为空!")};
    return d;
}

QueryDefinition partnerSummary(const Trade& t, const Names& n) {
    // Groups the lines by the partner's AutoID (E.AutoID) and then joins tUnit for code, name and
    // PY. Rows are ordered by code, then by Autoid.
    QueryDefinition d = summary(t, n,
                                {QStringLiteral("Autoid"), QStringLiteral("E.AutoID AS Autoid"), QStringLiteral("E.AutoID"),
                                 QStringLiteral("G.Autoid AS Autoid, U.Code AS Code, U.Name AS Name, U.PY AS PY, G.sl AS sl, G.je AS je"),
                                 QStringLiteral("LEFT JOIN tUnit U ON G.Autoid = U.AutoID"), QStringLiteral("{text:U.Code}, G.Autoid")});
    d.columns = {textColumn(QStringLiteral("Code"), t.partner + QStringLiteral("编码"), 80).count(),
                 textColumn(QStringLiteral("Name"), t.partner + QStringLiteral("名称"), 198), textColumn(QStringLiteral("PY"), QStringLiteral("助记码"), 91),
                 quantity(QStringLiteral("sl"), QStringLiteral("数量")), money(QStringLiteral("dj"), QStringLiteral("单价"), false),
                 money(QStringLiteral("je"), QStringLiteral("金额"))};
    // The Autoid key is applied to A.UnitID in the detail query. The partner's emptyPartner notice
    // is the drill's last argument, where the goods summary passes its goods notice.
    d.drill = QueryDrill{t.detailClass, t.detailForm, t.drillRight, QStringLiteral("Autoid"), QStringLiteral("A.UnitID"), t.emptyPartner};
    return d;
}

// Partner picker types shared by the retail and wholesale families.
const QStringList kCustomerTypes = {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")};

Trade purchase() {
    const CaptionSet pay = moneyCaptions(QStringLiteral("付款方式"), QStringLiteral("付款金额"), QStringLiteral("未付金额"));
    const CaptionSet receive = moneyCaptions(QStringLiteral("收款方式"), QStringLiteral("收款金额"), QStringLiteral("未收金额"));
    // Purchase has no contact column. Its issue captions are pay and its return captions are
    // receive. The drill target is the purchase detail query declared in appendTradeQueries.
    return {purchaseFamily(), QStringLiteral("供应商"), QStringLiteral("供 应 商："), {QStringLiteral("供应商")}, false, pay, receive,
            QStringLiteral("Tfm_CGJHMXCX"), QStringLiteral("fm_CGJHMXCX"), QStringLiteral("040404"), QStringLiteral("对不起,供应商编码不能为空!")};
}

Trade sales(QueryFamily family, const char* detailClass, const char* detailForm, const char* drillRight) {
    const CaptionSet pay = moneyCaptions(QStringLiteral("付款方式"), QStringLiteral("付款金额"), QStringLiteral("未付金额"));
    const CaptionSet receive = moneyCaptions(QStringLiteral("收款方式"), QStringLiteral("收款金额"), QStringLiteral("未收金额"));
    // Customers swap the caption sets relative to purchase: receive while issuing, pay on returns.
    // The contact flag is true, adding the SHXX column and filters.
    return {std::move(family), QStringLiteral("客户"), QStringLiteral("客    户："), kCustomerTypes, true, receive, pay,
            QString::fromLatin1(detailClass), QString::fromLatin1(detailForm), QString::fromLatin1(drillRight),
            QStringLiteral("对不起,客户编码不能为空!")};
}

}  // namespace

// Appends twelve definitions, four per family, always in the order documents, details, goods
// summary, partner summary. Each Names entry gives class, form, title and right code.
void appendTradeQueries(std::vector<QueryDefinition>& out) {
    const Trade p = purchase();
    out.push_back(documents(p, {"Tfm_CGJHCX", "fm_CGJHCX", "采购单据查询", "0403"}));
    out.push_back(details(p, {"Tfm_CGJHMXCX", "fm_CGJHMXCX", "采购明细查询", "0404"}));
    out.push_back(goodsSummary(p, {"Tfm_CGHZCXProduct", "fm_CGHZCXProduct", "采购汇总查询(按物品)", "0405"}));
    out.push_back(partnerSummary(p, {"Tfm_CGHZCXVendor", "fm_CGHZCXVendor", "采购汇总查询(按供应商)", "0406"}));

    // The retail drill class and form match the retail detail query pushed below, so the summaries
    // open it.
    const Trade r = sales(retailFamily(), "Tfm_LSMXCX", "fm_LSMXCX", "050604");
    out.push_back(documents(r, {"Tfm_LSDJCX", "fm_LSDJCX", "零售单据查询", "0505"}));
    out.push_back(details(r, {"Tfm_LSMXCX", "fm_LSMXCX", "零售明细查询", "0506"}));
    out.push_back(goodsSummary(r, {"Tfm_LSHZCXProduct", "fm_LSHZCXProduct", "零售汇总查询(按物品)", "0507"}));
    out.push_back(partnerSummary(r, {"Tfm_LSHZCXCus", "fm_LSHZCXCus", "零售汇总查询(按客户)", "0508"}));

    // Likewise, the wholesale drill class and form match the wholesale detail query pushed two
    // lines below.
    const Trade w = sales(wholesaleFamily(), "Tfm_PFMXCX", "fm_PFMXCX", "051004");
    out.push_back(documents(w, {"Tfm_PFDJCX", "fm_PFDJCX", "批发单据查询", "0509"}));
    out.push_back(details(w, {"Tfm_PFMXCX", "fm_PFMXCX", "批发明细查询", "0510"}));
    out.push_back(goodsSummary(w, {"Tfm_PFHZCXProduct", "fm_PFHZCXProduct", "批发汇总查询(按物品)", "0511"}));
    out.push_back(partnerSummary(w, {"Tfm_PFHZCXCus", "fm_PFHZCXCus", "批发汇总查询(按客户)", "0512"}));
}

}  // namespace lnjxc::queries
