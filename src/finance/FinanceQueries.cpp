// The receipt and payment queries, the other income and expense queries, and
// the receivable and payable ledger forms: the total and the detail of each
// side, what the drill from a total asks, and the documents a detail row opens.
#include "finance/FinanceQueries.h"

#include "data/Rights.h"
#include "documents/TradeKinds.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryParts.h"

#include <stdexcept>

namespace lnjxc::finance {

using namespace queries::parts;

namespace {

// Builds an equality filter whose choices are the names returned by `fillSql`. Both the
// payment-method filter and the item-name filter of the other income and expense lines use it.
QueryFilter equalsName(const QString& name, const QString& caption, const QString& column, const QString& fillSql) {
    QueryFilter f;
    f.kind = FilterKind::Equals;
    f.name = name;
    f.caption = caption;
    f.column = column;
    f.fillSql = fillSql;
    return f;
}

// The payment methods of the dictionary (kind 7), by code.
QueryFilter methodFilter(const QString& column) {
    // The column differs by query. Receipts and payments filter the master's A.fkfs, while other
    // income and expense filter each line's B.fkfs. COALESCE counts a null `stop` as not stopped,
    // so only rows explicitly marked 1 are left out.
    return equalsName(QStringLiteral("cmb_FKFS"), QStringLiteral("收支方式："), column,
                      QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop, 0) <> 1 AND ccode = 7 ORDER BY code"));
}

// Money whose zero shows as an empty cell.
GridColumn blankMoney(const QString& field, const QString& caption, int width, bool sum = false) {
    // The `sum` flag reaches `money` unchanged. Blanking of zeros is applied on top of whatever
    // that column already does.
    GridColumn c = money(field, caption, sum, width);
    return c.zeroBlank();
}

// A column the reports offer without caption and the operator never shows.
GridColumn field(const QString& name) { return textColumn(name, QString(), 60).hidden(); }

// A declaration of the query family's shape over the documents of `table`.
QueryDefinition declareOn(const Names& n, const QueryFamily& family, QueryShape shape, const QString& table) {
    // Starts from the family's standard declaration and adds the document table. settlementTable()
    // and otherMoneyTable() are the same tables that FinanceListDocuments::install registers its
    // delete handlers under.
    QueryDefinition d = declare(n, family, shape);
    d.deleteTable = table;
    return d;
}

// `more` is taken by value and appended after the existing columns, keeping its order.
void append(std::vector<GridColumn>& to, std::vector<GridColumn> more) { to.insert(to.end(), more.begin(), more.end()); }

// The first columns of every row: number, kind, date.
std::vector<GridColumn> headColumns(const QueryFamily& family) { return {billNoColumn(), kindColumn(family), dateColumn()}; }

// ---------------------------------------------------------------- receipts and payments

const QStringList kEveryPartnerType = {QStringLiteral("供应商"), QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"),
                                       QStringLiteral("我部下属部门")};

// The filters of both receipt and payment queries; `lines` adds the settled document's number.
std::vector<QueryFilter> settlementFilters(bool lines) {
    // The type filter offers a fixed list with a leading empty entry. The selected text is matched
    // against A.fklx.
    QueryFilter type;
    type.kind = FilterKind::Choice;
    type.name = QStringLiteral("cmb_FKLX");
    type.caption = QStringLiteral("收支类型：");
    type.column = QStringLiteral("A.fklx");
    type.items = {QString(),
                  QStringLiteral("销售收款"),
                  QStringLiteral("收预收款"),
                  QStringLiteral("退还货款"),
                  QStringLiteral("采购付款"),
                  QStringLiteral("付预付款"),
                  QStringLiteral("收回退款")};
    // Each value is the item's own text, so the value at any index equals the caption shown at
    // that index.
    for (const QString& i : type.items) type.values << i;
    // The partner filter matches on C.Name, the unit joined from tUnit. Its picker offers all five
    // partner types, because receipts and payments can involve either side.
    std::vector<QueryFilter> f = {period(), billNo(), handler(), kind(),
                                  partner(QStringLiteral("C.Name"), QStringLiteral("客    户："), kEveryPartnerType), type,
                                  methodFilter(QStringLiteral("A.fkfs"))};
    // B.YWBillNo exists only in the lines query, which joins tSFKDetail as B. The documents query
    // has no B alias, so it must call this with `false`.
    if (lines) f.push_back(text(QStringLiteral("edt_YWDJ"), QStringLiteral("业务单据号："), QStringLiteral("B.YWBillNo")));
    return f;
}

// Maps the three field names whose caption depends on the chosen kind to the wording of one kind.
CaptionSet settlementCaptions(const QString& way, const QString& amount, const QString& type) {
    return {{QStringLiteral("fkfs"), way}, {QStringLiteral("fkje"), amount}, {QStringLiteral("fklx"), type}};
}

// The lines query's version: two extra fields carry the already settled amount and the open
// amount, and `fkje` becomes the line's share.
CaptionSet settlementLineCaptions(const QString& way, const QString& type, const QString& settled, const QString& share, const QString& open) {
    return {{QStringLiteral("fkfs"), way}, {QStringLiteral("fklx"), type}, {QStringLiteral("yfje"), settled}, {QStringLiteral("fkje"), share},
            {QStringLiteral("wfje"), open}};
}

// Number, kind, date, type, partner, handler and method of a receipt or payment row.
std::vector<GridColumn> settlementHead(const QueryFamily& family) {
    // Starts with number, kind and date, then adds the four text columns both receipt and payment
    // queries show before their own money columns.
    std::vector<GridColumn> c = headColumns(family);
    append(c, {textColumn(QStringLiteral("fklx"), QStringLiteral("收支类型"), 100), textColumn(QStringLiteral("UnitName"), QStringLiteral("往来单位"), 100),
               textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80), textColumn(QStringLiteral("fkfs"), QStringLiteral("收支方式"), 80)});
    return c;
}

// Select-list prefix shared by both receipt and payment queries. It relies on the alias A for
// tSFKMaster and C for the joined tUnit. Each query appends its own fields starting with a comma.
const QString kSettlementHead = QStringLiteral(
    "A.AutoID AS AutoID, A.BillNo AS BillNo, A.dtDate AS dtDate, A.OptName AS OptName, A.UnitID AS UnitID, A.fkfs AS fkfs, "
    "A.Handler AS Handler, A.InvoiceNo AS InvoiceNo, A.fklx AS fklx, A.BillType AS BillType, A.SysCreate AS SysCreate, C.Name AS UnitName");

// Produces one row per tSFKMaster document. The LEFT JOIN keeps a document whose UnitID finds no
// tUnit row; its UnitName is then null.
QueryDefinition settlementDocuments() {
    QueryDefinition d = declareOn({"Tfm_SFKDJCX", "fm_SFKDJCX", "收付款单据查询", "0709"}, settlementFamily(), QueryShape::Documents,
                                  settlementTable());
    d.sql.select = kSettlementHead + QStringLiteral(", A.fkje AS fkje, A.memo AS memo, A.scjc AS scjc, A.usejc AS usejc, A.kyje AS kyje, "
                                                    "A.bcjc AS bcjc, A.fsje AS fsje, A.OrdDate AS OrdDate");
    d.sql.from = QStringLiteral("tSFKMaster A LEFT JOIN tUnit C ON A.UnitID = C.AutoID");
    d.sql.orderBy = QStringLiteral("A.AutoID");
    d.filters = settlementFilters(false);
    d.columns = settlementHead(d.family);
    // Only `fkje` and `fsje` carry totals. The balance columns (`scjc`, `kyje`, `bcjc`) are
    // snapshots per document, so summing them would mean nothing.
    append(d.columns, {blankMoney(QStringLiteral("fkje"), QStringLiteral("收支金额"), 100, true),
                       textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100),
                       blankMoney(QStringLiteral("scjc"), QStringLiteral("结存金额"), 100),
                       GridColumn::check(QStringLiteral("usejc"), QStringLiteral("使用结存"), 60),
                       blankMoney(QStringLiteral("kyje"), QStringLiteral("可用总额"), 100),
                       blankMoney(QStringLiteral("fsje"), QStringLiteral("使用金额"), 100, true),
                       blankMoney(QStringLiteral("bcjc"), QStringLiteral("收支后结存"), 100),
                       textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80),
                       textColumn(QStringLiteral("memo"), QStringLiteral("备注"), 200),
                       field(QStringLiteral("AutoID")),
                       field(QStringLiteral("UnitID")),
                       field(QStringLiteral("OrdDate")),
                       field(QStringLiteral("SysCreate"))});
    // Three caption sets, in order: the neutral wording, the receipt wording and the payment
    // wording.
    d.captionsByKind = {settlementCaptions(QStringLiteral("收支方式"), QStringLiteral("收支金额"), QStringLiteral("收支类型")),
                        settlementCaptions(QStringLiteral("收款方式"), QStringLiteral("收款金额"), QStringLiteral("收款类型")),
                        settlementCaptions(QStringLiteral("付款方式"), QStringLiteral("付款金额"), QStringLiteral("付款类型"))};
    // Editing, deleting and approving are not offered from this list.
    d.hiddenActions = {QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_Auth")};
    return d;
}

// Produces one row per settled business document. Lines join their master by BillNo. The LEFT JOIN
// still yields one row, with null B fields, for a document that has no lines. B.AutoID is renamed
// autoid_1 so it does not clash with A.AutoID.
QueryDefinition settlementLines() {
    QueryDefinition d = declareOn({"Tfm_SFKMXCX", "fm_SFKMXCX", "收付款明细查询", "0710"}, settlementFamily(), QueryShape::Lines,
                                  settlementTable());
    d.sql.select = kSettlementHead + QStringLiteral(", A.memo AS PMemo, B.AutoID AS autoid_1, B.YWBillNo AS YWBillNo, B.dtDate AS YWDate, "
                                                    "B.zje AS zje, B.yhe AS yhe, B.yfje AS yfje, B.wfje AS wfje, B.fkje AS fkje, B.memo AS Memo");
    d.sql.from = QStringLiteral("tSFKMaster A LEFT JOIN tSFKDetail B ON A.BillNo = B.BillNo LEFT JOIN tUnit C ON A.UnitID = C.AutoID");
    // Sorting by master id, then line id, keeps each document's lines together and in entry order.
    d.sql.orderBy = QStringLiteral("A.AutoID, B.AutoID");
    d.filters = settlementFilters(true);
    d.columns = settlementHead(d.family);
    append(d.columns, {textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100),
                       textColumn(QStringLiteral("YWBillNo"), QStringLiteral("业务单据"), 100),
                       GridColumn::date(QStringLiteral("YWDate"), QStringLiteral("业务日期"), QStringLiteral("yyyy-MM-dd"), 80),
                       blankMoney(QStringLiteral("zje"), QStringLiteral("总金额"), 100),
                       blankMoney(QStringLiteral("yhe"), QStringLiteral("优惠金额"), 100),
                       blankMoney(QStringLiteral("yfje"), QStringLiteral("已收已付金额"), 100),
                       blankMoney(QStringLiteral("fkje"), QStringLiteral("本次收付(使用金额)"), 119, true),
                       blankMoney(QStringLiteral("wfje"), QStringLiteral("未收未付金额"), 100),
                       textColumn(QStringLiteral("Memo"), QStringLiteral("明细备注"), 100),
                       textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80),
                       textColumn(QStringLiteral("PMemo"), QStringLiteral("备注"), 200),
                       field(QStringLiteral("AutoID")),
                       field(QStringLiteral("UnitID")),
                       field(QStringLiteral("SysCreate"))});
    // Same three-way order as the documents query. Each set also renames the settled,
    // current-share and open amount columns for its kind.
    d.captionsByKind = {
        settlementLineCaptions(QStringLiteral("收支方式"), QStringLiteral("收支类型"), QStringLiteral("已收已付金额"),
                               QStringLiteral("本次收付(使用金额)"), QStringLiteral("未收未付金额")),
        settlementLineCaptions(QStringLiteral("收款方式"), QStringLiteral("收款类型"), QStringLiteral("已收金额"),
                               QStringLiteral("本次收款(使用金额)"), QStringLiteral("未收金额")),
        settlementLineCaptions(QStringLiteral("付款方式"), QStringLiteral("付款类型"), QStringLiteral("已付金额"),
                               QStringLiteral("本次付款(使用金额)"), QStringLiteral("未付金额"))};
    d.hiddenActions = {QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_Auth")};
    return d;
}

// ---------------------------------------------------------------- other income and expense

const QString kOtherHead = QStringLiteral(
    "A.AutoID AS autoid, A.BillNo AS BillNo, A.dtDate AS dtDate, A.OptName AS OptName, A.Handler AS Handler, A.memo AS memo, "
    "A.BillType AS BillType, A.SysCreate AS SysCreate");

// Produces one row per other income or expense document, sorted by date rather than by id alone.
QueryDefinition otherMoneyDocuments() {
    QueryDefinition d = declareOn({"Tfm_QTSZDJCX", "fm_QTSZDJCX", "其他收支单据查询", "0711"}, otherMoneyFamily(), QueryShape::Documents,
                                  otherMoneyTable());
    // kOtherHead aliases A.AutoID as lowercase `autoid`, so the key field must be named to match.
    d.keyField = QStringLiteral("autoid");
    d.sql.select = kOtherHead + QStringLiteral(", A.zje AS zje");
    d.sql.from = QStringLiteral("tQTSZMaster A");
    d.sql.orderBy = QStringLiteral("A.dtDate, A.AutoID");
    d.filters = {period(), billNo(), handler(), kind()};
    d.columns = headColumns(d.family);
    append(d.columns, {textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80),
                       money(QStringLiteral("zje"), QStringLiteral("总金额")),
                       textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80),
                       textColumn(QStringLiteral("memo"), QStringLiteral("备注"), 100),
                       field(QStringLiteral("autoid")),
                       field(QStringLiteral("SysCreate"))});
    // Unlike receipts and payments, this list keeps its delete action; only editing and approving
    // are hidden.
    d.hiddenActions = {QStringLiteral("act_Edit"), QStringLiteral("act_Auth")};
    return d;
}

// Produces one row per line of a tQTSZMaster document. The line's memo is renamed `zy` so it does
// not collide with the master's `memo`; both appear as separate columns.
QueryDefinition otherMoneyLines() {
    QueryDefinition d = declareOn({"Tfm_QTSZMXCX", "fm_QTSZMXCX", "其他收支明细查询", "0712"}, otherMoneyFamily(), QueryShape::Lines,
                                  otherMoneyTable());
    d.sql.select = kOtherHead + QStringLiteral(", B.AutoID AS autoid_1, B.memo AS zy, B.fkxm AS fkxm, B.fkfs AS fkfs, B.fkje AS fkje, "
                                               "B.InvoiceNo AS InvoiceNo");
    d.sql.from = QStringLiteral("tQTSZMaster A LEFT JOIN tQTSZDetail B ON A.BillNo = B.BillNo");
    // Sorts by date and master id first, then line id, so lines stay grouped under their document.
    d.sql.orderBy = QStringLiteral("A.dtDate, A.AutoID, B.AutoID");
    // Income items before expense items.
    d.filters = {period(), billNo(), handler(), kind(), text(QStringLiteral("edt_Memo"), QStringLiteral("摘    要："), QStringLiteral("B.memo")),
                 equalsName(QStringLiteral("cmb_XM"), QStringLiteral("项目名称："), QStringLiteral("B.fkxm"),
                            QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop, 0) <> 1 AND ccode IN (9, 10) ORDER BY ccode, code")),
                 methodFilter(QStringLiteral("B.fkfs"))};
    // No column is marked for a sum here, unlike the `fkje` and `fsje` columns of the receipt and
    // payment queries.
    d.columns = headColumns(d.family);
    append(d.columns, {textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 80),
                       textColumn(QStringLiteral("zy"), QStringLiteral("摘要"), 100),
                       money(QStringLiteral("fkje"), QStringLiteral("收支金额")),
                       textColumn(QStringLiteral("fkxm"), QStringLiteral("项目名称"), 100),
                       textColumn(QStringLiteral("fkfs"), QStringLiteral("收支方式"), 90),
                       textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("发票号"), 100),
                       textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 80),
                       textColumn(QStringLiteral("memo"), QStringLiteral("备注"), 100),
                       field(QStringLiteral("autoid")),
                       field(QStringLiteral("SysCreate"))});
    // Delete stays available, as in the documents query.
    d.hiddenActions = {QStringLiteral("act_Edit"), QStringLiteral("act_Auth")};
    return d;
}

// ---------------------------------------------------------------- the ledger forms

// What sets the receivable pair apart from the payable pair.
struct Side {
    // Selects which figures the ledger engine computes. It is also copied into each LedgerForm.
    LedgerSide side;
    QString partner;       // "客户" / "供应商": the partner columns' captions
    QString partnerLabel;  // "客户名称：" / "供 应 商："
    // The unit types the partner picker offers, passed to PickFilter::ofTypes.
    QStringList partnerTypes;
    QString due, got;      // "应收" / "应付", "已收" / "已付"
    // The right checked by drillFrom before a total row opens the detail.
    QString drillRight;
    // Shown when a drilled total row has no UnitID.
    QString emptyPartner;
    std::vector<const documents::DocumentKind*> trade;  // the trade documents a detail row opens
    const SettlementKind* money;                        // and the receipts or payments
};

// Offers four of the five partner types, everything except suppliers. A detail row can open retail
// or wholesale issues and returns, plus receipts.
Side receivable() {
    return {LedgerSide::Receivable,
            QStringLiteral("客户"),
            QStringLiteral("客户名称："),
            {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")},
            QStringLiteral("应收"),
            QStringLiteral("已收"),
            QStringLiteral("070604"),
            QStringLiteral("对不起,客户编码不能为空!"),
            {&documents::retailIssue(), &documents::retailReturn(), &documents::wholesaleIssue(), &documents::wholesaleReturn()},
            &receiptKind()};
}

// Only suppliers appear. A detail row can open purchase receipts and returns, plus payments.
Side payable() {
    return {LedgerSide::Payable,
            QStringLiteral("供应商"),
            QStringLiteral("供 应 商："),
            {QStringLiteral("供应商")},
            QStringLiteral("应付"),
            QStringLiteral("已付"),
            QStringLiteral("070804"),
            QStringLiteral("对不起,供应商编码不能为空!"),
            {&documents::purchaseReceipt(), &documents::purchaseReturn()},
            &paymentKind()};
}

// The period (both dates required by the load) and the partner's name with its picker.
std::vector<QueryFilter> ledgerFilters(const Side& s) {
    // The filter sets no column. TLedgerForm::ledgerFilter reads this editor's text directly by
    // the name `edt_Name`, so that name must stay equal to kName in FinanceQueryForms.cpp.
    QueryFilter name;
    name.kind = FilterKind::Contains;
    name.name = QStringLiteral("edt_Name");
    name.caption = s.partnerLabel;
    name.picker = QStringLiteral("fm_Units");
    name.pick = PickFilter::ofTypes(s.partnerTypes);
    return {period(), name};
}

// Built field by field instead of through `declare`. It has no kind family, no SQL and no delete
// table, because rows come from the ledger engine and not from a statement.
QueryDefinition declareLedger(const Side& s, const char* className, const char* formName, const QString& title, const char* rights,
                              const QString& keyField) {
    QueryDefinition d;
    d.className = QString::fromLatin1(className);
    d.formName = QString::fromLatin1(formName);
    d.title = title;
    d.rightsPrefix = QString::fromLatin1(rights);
    d.keyField = keyField;
    d.filters = ledgerFilters(s);
    // Hides add, edit, delete, view and approve. Ledger rows are computed, not documents; a detail
    // row's document opens only by double click.
    d.hiddenActions = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_View"),
                       QStringLiteral("act_Auth")};
    // Any committed document or receipt may move the figures.
    return d;
}

// A total has one row per partner and is keyed by UnitID. The Code column carries a count footer
// and the four money columns carry sums. The title joins the side's word with the total suffix.
LedgerForm total(const Side& s, const char* className, const char* formName, const char* rights, const char* detailClass,
                 const char* detailForm) {
    LedgerForm l;
    l.side = s.side;
    l.definition = declareLedger(s, className, formName, s.due + QStringLiteral("总帐"), rights, QStringLiteral("UnitID"));
    l.definition.columns = {textColumn(QStringLiteral("Code"), s.partner + QStringLiteral("编码"), 80).count(),
                            textColumn(QStringLiteral("Name"), s.partner + QStringLiteral("名称"), 140),
                            blankMoney(QStringLiteral("qcje"), QStringLiteral("期初") + s.due, 100, true),
                            blankMoney(QStringLiteral("bcys"), QStringLiteral("本期") + s.due, 100, true),
                            blankMoney(QStringLiteral("bcsk"), QStringLiteral("本期") + s.got, 100, true),
                            blankMoney(QStringLiteral("qmys"), QStringLiteral("期末") + s.due, 100, true),
                            field(QStringLiteral("UnitID"))};
    // Names the detail form this total drills into. appendLedgerForms passes the class of the
    // detail declared right after it.
    l.detailClass = QString::fromLatin1(detailClass);
    l.detailForm = QString::fromLatin1(detailForm);
    l.drillRight = s.drillRight;
    l.emptyPartner = s.emptyPartner;
    return l;
}

// A detail has one row per movement and is keyed by ID. The hidden ColorFlag, OrdFlag and BillID
// fields are read by TLedgerForm: ColorFlag sets the row colour, and OrdFlag and BillID decide and
// identify the document to open.
LedgerForm detail(const Side& s, const char* className, const char* formName, const char* rights) {
    LedgerForm l;
    l.side = s.side;
    l.detail = true;
    l.definition = declareLedger(s, className, formName, s.due + QStringLiteral("明细"), rights, QStringLiteral("ID"));
    l.definition.columns = {textColumn(QStringLiteral("Code"), s.partner + QStringLiteral("编码"), 70),
                            textColumn(QStringLiteral("Name"), s.partner + QStringLiteral("名称"), 140),
                            textColumn(QStringLiteral("BillName"), QStringLiteral("业务类型"), 103),
                            dateColumn(),
                            textColumn(QStringLiteral("BillNo"), QStringLiteral("单据编号"), 100),
                            blankMoney(QStringLiteral("ysje"), s.due + QStringLiteral("金额"), 100),
                            blankMoney(QStringLiteral("skje"), s.got + QStringLiteral("金额"), 100),
                            blankMoney(QStringLiteral("NewLJJE"), QStringLiteral("累计") + s.due + QStringLiteral("金额"), 100),
                            field(QStringLiteral("ID")),
                            field(QStringLiteral("UnitID")),
                            field(QStringLiteral("ljys")),
                            field(QStringLiteral("OrdFlag")),
                            field(QStringLiteral("BillID")),
                            field(QStringLiteral("ColorFlag"))};
    // Each trade kind gets an entry keyed by ledgerBillName(kind), so a row's BillName text finds
    // it. Opening the document needs that kind's view right. Receivable ends with 4+1=5 entries,
    // payable with 2+1=3.
    for (const documents::DocumentKind* k : s.trade)
        l.documents.push_back({ledgerBillName(k->kind), k->className, rightCode(k->rightsPrefix, TRightOp::roView)});
    // The receipt or payment kind comes last. It is keyed by ledgerBillName of its billType.
    l.documents.push_back({ledgerBillName(s.money->billType), s.money->className, rightCode(s.money->rightsPrefix, TRightOp::roView)});
    return l;
}

// The order is receivable total, receivable detail, payable total, payable detail. Each total
// names the detail class pushed right after it as its drill target.
void appendLedgerForms(std::vector<LedgerForm>& out) {
    const Side r = receivable();
    out.push_back(total(r, "Tfm_YYZZ", "fm_YYZZ", "0705", "Tfm_YYMX", "fm_YYMX"));
    out.push_back(detail(r, "Tfm_YYMX", "fm_YYMX", "0706"));
    const Side p = payable();
    out.push_back(total(p, "Tfm_YFZZ", "fm_YFZZ", "0707", "Tfm_YFMX", "fm_YFMX"));
    out.push_back(detail(p, "Tfm_YFMX", "fm_YFMX", "0708"));
}

}  // namespace

// Kind codes 1 and 2 pair the names with the form class and rights prefix of the receipt and
// payment kinds.
QueryFamily settlementFamily() {
    return queries::kindPair({1, QStringLiteral("销售收款"), QStringLiteral("收款单"), receiptKind().className, receiptKind().rightsPrefix},
                  {2, QStringLiteral("采购付款"), QStringLiteral("付款单"), paymentKind().className, paymentKind().rightsPrefix});
}

// The same pairing for the income and expense kinds, with codes 1 and 2.
QueryFamily otherMoneyFamily() {
    return queries::kindPair({1, QStringLiteral("收入单"), QStringLiteral("收入单"), incomeKind().className, incomeKind().rightsPrefix},
                  {2, QStringLiteral("支出单"), QStringLiteral("支出单"), expenseKind().className, expenseKind().rightsPrefix});
}

// Built once on first call. The returned reference, and pointers into it such as those from
// LedgerForm::document, stay valid for the rest of the program.
const std::vector<LedgerForm>& ledgerForms() {
    static const std::vector<LedgerForm> all = [] {
        std::vector<LedgerForm> out;
        appendLedgerForms(out);
        return out;
    }();
    return all;
}

// Holds four plain query declarations followed by copies of the four ledger definitions, in
// ledgerForms order, for eight entries in total.
const std::vector<QueryDefinition>& financeQueryCatalog() {
    static const std::vector<QueryDefinition> all = [] {
        std::vector<QueryDefinition> out = {settlementDocuments(), settlementLines(), otherMoneyDocuments(), otherMoneyLines()};
        for (const LedgerForm& l : ledgerForms()) out.push_back(l.definition);
        return out;
    }();
    return all;
}

// Linear search for an exact class-name match; the first match wins. A name that matches nothing
// throws std::logic_error carrying that name.
const QueryDefinition& financeQuery(const char* className) {
    const QString name = QString::fromLatin1(className);
    for (const QueryDefinition& d : financeQueryCatalog())
        if (d.className == name) return d;
    throw std::logic_error(std::string("no finance query declared for ") + className);
}

// The same search over the ledger forms only, so a plain query's class name throws here.
const LedgerForm& ledgerForm(const char* className) {
    const QString name = QString::fromLatin1(className);
    for (const LedgerForm& l : ledgerForms())
        if (l.definition.className == name) return l;
    throw std::logic_error(std::string("no ledger form declared for ") + className);
}

// Exact text match on the row's BillName. It returns a pointer into this form's own vector, or
// nullptr when no entry carries that name.
const LedgerDocument* LedgerForm::document(const QString& billName) const {
    for (const LedgerDocument& d : documents)
        if (d.billName == billName) return &d;
    return nullptr;
}

}  // namespace lnjxc::finance
