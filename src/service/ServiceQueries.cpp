// The declarations of the service queries: identities, statements over their
// aliases, filter editors (every value bound, typed text matched literally),
// columns with captions and footers, the documents behind the rows.
#include "service/ServiceQueries.h"

#include "data/Vocabulary.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryParts.h"

#include <stdexcept>

namespace lnjxc::service {

using namespace queries::parts;

namespace {

// ---------------------------------------------------------------- filter editors

QueryFilter filterOf(FilterKind kind, const char* name, const char16_t* caption, const char* column) {
    // Names and columns are ASCII identifiers read as Latin-1, while captions come from UTF-16
    // literals so the Chinese text is kept intact; every other field keeps its default.
    QueryFilter f;
    f.kind = kind;
    f.name = QString::fromLatin1(name);
    f.caption = QString::fromUtf16(caption);
    f.column = QString::fromLatin1(column);
    return f;
}

// A text found anywhere in the column, with an optional picker.
QueryFilter contains(const char* name, const char16_t* caption, const char* column, const char* picker = nullptr, PickFilter pick = {}) {
    QueryFilter f = filterOf(FilterKind::Contains, name, caption, column);
    // With no picker the field keeps its default, so the filter is a plain text box matched
    // anywhere in the column.
    if (picker) f.picker = QString::fromLatin1(picker);
    f.pick = std::move(pick);
    return f;
}

QueryFilter dictionary(const char* name, const char16_t* caption, const char* column, TDictKind kind) {
    // The fm_Dictionary picker is limited to the entries of one dictionary kind; typed text is
    // still matched anywhere in the column.
    return contains(name, caption, column, "fm_Dictionary", PickFilter::ofKind(kind));
}

// A fault or repair entry: the picker offers the entries of the category in 商品大类.
QueryFilter narrowed(const char* name, const char16_t* caption, const char* column, TDictKind kind) {
    QueryFilter f = dictionary(name, caption, column, kind);
    // narrowBy refers to the 商品大类 filter by its name, edt_spdl, which ticketFilters and
    // repairProfitQuery both declare, so renaming that filter would break the narrowing here.
    f.narrowBy = QStringLiteral("edt_spdl");
    return f;
}

QueryFilter employee(const char* name, const char16_t* caption, const char* column) {
    // The picker lists employees with no pick filter; the chosen name is matched like typed text.
    return contains(name, caption, column, "fm_Employee");
}

// A period filter carries a begin and an end day against the given column.
QueryFilter period(const char* name, const char16_t* caption, const char* column) { return filterOf(FilterKind::Period, name, caption, column); }

// The service types of the dictionary, typed or chosen.
QueryFilter serviceType() {
    QueryFilter f = contains("cmb_FWType", u"服务类型：", "A.wxtype");
    // The combo's entries are filled from tBase rows with ccode 11 that are not stopped, in code
    // order, but the filter stays a Contains, so a typed fragment also matches.
    f.fillSql = QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop, 0) <> 1 AND ccode = 11 ORDER BY code");
    return f;
}

// The customer and shop pickers differ only in their third unit type, 客户 for customers and 供应商 for
// shops.
const QStringList kCustomerTypes = {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")};
const QStringList kShopTypes = {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("供应商"), QStringLiteral("我部下属部门")};

QueryFilter customer() { return contains("edt_CusName", u"用户单位：", "A.CusName", "fm_Units", PickFilter::ofTypes(kCustomerTypes)); }
QueryFilter shop() { return contains("edt_BuyUnit", u"购机商场：", "A.BuyUnit", "fm_Units", PickFilter::ofTypes(kShopTypes)); }

// The settlement state, the whole text.
QueryFilter settlement() {
    QueryFilter f = filterOf(FilterKind::Choice, "cmb_jszt", u"结算状态：", "A.jszt");
    // The empty first entry pairs with an empty value; the loop below copies each entry into
    // values, so the value compared is the chosen text itself.
    f.items = {QString(), QStringLiteral("未结算"), QStringLiteral("结算中"), QStringLiteral("已结算")};
    for (const QString& i : f.items) f.values << i;
    return f;
}

// A fixed combo whose entries add the program's conditions.
QueryFilter conditions(const char* name, const char16_t* caption, const std::vector<std::pair<const char16_t*, const char*>>& entries) {
    // The column is empty because each value is a whole SQL condition rather than text for a
    // column; items and values stay parallel, index 0 being the empty pair.
    QueryFilter f = filterOf(FilterKind::Condition, name, caption, "");
    f.items << QString();
    f.values << QString();
    for (const auto& [text, condition] : entries) {
        f.items << QString::fromUtf16(text);
        f.values << QString::fromLatin1(condition);
    }
    return f;
}

QueryFilter reloadingOnEnter(QueryFilter f) {
    // The filter is taken by value and returned changed, so it can wrap any filter inline in an
    // initializer list.
    f.enterQueries = true;
    return f;
}

// ---------------------------------------------------------------- columns

GridColumn text(const char* field, const char16_t* caption, int width) {
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf16(caption), width);
}
// Defaults give an 80-wide money column with no total; pass sum as true to total it in the footer.
GridColumn amount(const char* field, const char16_t* caption, bool sum = false, int width = 80) {
    return money(QString::fromLatin1(field), QString::fromUtf16(caption), sum, width);
}
GridColumn rate(const char* field, const char16_t* caption) {
    // The format has no fixed decimals, so a stored rate is shown as a percentage with up to four
    // decimals.
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf16(caption), QStringLiteral("0.####%"), 80);
}
GridColumn at(const char* field, const char16_t* caption, int width = 125) {
    return GridColumn::dateTime(QString::fromLatin1(field), QString::fromUtf16(caption), width);
}
GridColumn day(const char* field, const char16_t* caption, int width = 80) {
    // Only the date part is shown, in yyyy-MM-dd form, whereas at shows the full date and time at
    // width 125.
    return GridColumn::date(QString::fromLatin1(field), QString::fromUtf16(caption), QStringLiteral("yyyy-MM-dd"), width);
}
GridColumn flag(const char* field, const char16_t* caption, int width) {
    return GridColumn::check(QString::fromLatin1(field), QString::fromUtf16(caption), width);
}
GridColumn whole(const char* field, const char16_t* caption, int width = 60) {
    // The column is built as a number with format "0" and then retyped as Integer, so it keeps the
    // number column's settings.
    GridColumn c = GridColumn::number(QString::fromLatin1(field), QString::fromUtf16(caption), QStringLiteral("0"), width);
    c.kind = ColumnKind::Integer;
    return c;
}
// Hidden columns with no caption keep fields such as keys in the rows without showing them.
GridColumn hiddenField(const char* field) { return GridColumn::text(QString::fromLatin1(field), QString(), 60).hidden(); }

// "A.x AS x, ..." for the columns named.
QString aliased(const char* table, std::initializer_list<const char*> columns) {
    QStringList out;
    // Both %2 occurrences take the column name, so aliased("A", {"BillNo", "jjdate"}) gives
    // "A.BillNo AS BillNo, A.jjdate AS jjdate"; an empty list gives an empty string.
    for (const char* c : columns) out << QStringLiteral("%1.%2 AS %2").arg(QLatin1String(table), QLatin1String(c));
    return out.join(QStringLiteral(", "));
}

QueryDefinition named(const char* className, const char* formName, const char16_t* title, const char* rights) {
    // rights is kept as the rights prefix of the query; the other fields keep their defaults for
    // the caller to set.
    QueryDefinition d;
    d.className = QString::fromLatin1(className);
    d.formName = QString::fromLatin1(formName);
    d.title = QString::fromUtf16(title);
    d.rightsPrefix = QString::fromLatin1(rights);
    return d;
}

// ---------------------------------------------------------------- tickets

// Every column of a ticket the lists read.
QString ticketSelect() {
    // Status and HFFlag are not here: ticketQuery appends them as computed columns after this
    // list.
    return aliased("A", {"AutoID", "BillNo", "wxtype", "FZFlag", "CusName", "Mobile", "Phone", "Address", "BuyDate", "BuyUnit", "spdl",
                         "sppp", "spxh", "BuyQuatity", "BuyPrice", "InvoiceNo", "BXCard", "njm", "wjm", "BXGZ", "jjdate", "yybegin",
                         "yyend", "jjy", "jjdept", "xxly", "fwxz", "fwfs", "yhlx", "shy", "pgdate", "fwy", "gzyy", "wxcs", "sycl",
                         "cqyy", "wgflag", "wgdate", "wxxm", "wxf", "wxtcbl", "wxtcje", "clf", "cltcbl", "cltcje", "smf", "qtf",
                         "qttcje", "qtzc", "sfhj", "tchj", "jszt", "jsje", "fhy", "fhdh", "fhdate", "fhyf", "HF", "OptName", "memo",
                         "PrtNum", "UpdateTime"});
}

// The filters of the ticket query, in the order they are applied.
std::vector<QueryFilter> ticketFilters() {
    // Period filters come first; the rest follow the order of the form's boxes.
    return {
        period("dt_JJBegin", u"接单日期：", "A.jjdate"),
        period("dt_PGBegin", u"派工日期：", "A.pgdate"),
        period("dt_WGBegin", u"完工日期：", "A.wgdate"),
        contains("edt_BillNo", u"接件单号：", "A.BillNo"),
        serviceType(),
        customer(),
        contains("edt_Mobile", u"用户姓名：", "A.Mobile"),
        contains("edt_Phone", u"联系电话：", "A.Phone"),
        contains("edt_Address", u"用户地址：", "A.Address"),
        shop(),
        dictionary("edt_spdl", u"商品大类：", "A.spdl", TDictKind::GoodsCategory),
        dictionary("edt_sppp", u"商品品牌：", "A.sppp", TDictKind::Brand),
        contains("edt_spxh", u"规格型号：", "A.spxh"),
        contains("edt_BXCard", u"保修卡号：", "A.BXCard"),
        contains("edt_njm", u"机 身 码：", "A.njm"),
        settlement(),
        employee("edt_jjy", u"接 单 员：", "A.jjy"),
        contains("edt_jjdept", u"接单部门：", "A.jjdept", "fm_Dept"),
        dictionary("edt_xxly", u"信息来源：", "A.xxly", TDictKind::InfoSource),
        dictionary("edt_fwxz", u"服务性质：", "A.fwxz", TDictKind::ServiceNature),
        dictionary("edt_fwfs", u"服务方式：", "A.fwfs", TDictKind::ServiceMode),
        dictionary("edt_yhlx", u"用户类型：", "A.yhlx", TDictKind::CustomerType),
        employee("edt_fwy", u"服务人员：", "A.fwy"),
        narrowed("edt_bxgz", u"报修故障：", "A.BXGZ", TDictKind::ReportedFault),
        narrowed("edt_gzyy", u"故障原因：", "A.gzyy", TDictKind::FaultCause),
        narrowed("edt_wxcs", u"维修措施：", "A.wxcs", TDictKind::RepairMeasure),
        narrowed("edt_wxxm", u"措施大类：", "A.wxxm", TDictKind::RepairItem),
        contains("edt_sycl", u"使用材料：", "A.sycl", "fm_Product"),
        dictionary("edt_cqyy", u"超期原因：", "A.cqyy", TDictKind::OverdueReason),
        [] {
            // Typed or chosen, found anywhere: 满意 also finds 非常满意 and 不满意.
            QueryFilter f = contains("cmb_fwpj", u"服务评价：", "A.HF");
            // The items only offer choices: the filter is still a Contains on A.HF.
            f.items = {QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"), QStringLiteral("不满意"), QStringLiteral("非常不满意")};
            return f;
        }(),
        employee("edt_shy", u"收 货 员：", "A.shy"),
        employee("edt_fhy", u"发 货 员：", "A.fhy"),
        conditions("cmb_Status", u"工单状态：",
                   {{u"接单未派工", "A.pgdate IS NULL"},
                    {u"派工未完工", "A.pgdate IS NOT NULL AND COALESCE(A.wgflag, 0) = 0"},
                    {u"派工已完工", "A.pgdate IS NOT NULL AND COALESCE(A.wgflag, 0) = 1"}}),
        // The two 其它状态 boxes reload on Enter too.
        reloadingOnEnter(conditions("cmb_HF", u"其它状态：", {{u"未回访", "COALESCE(A.HF, '') = ''"}, {u"已回访", "COALESCE(A.HF, '') <> ''"}})),
        reloadingOnEnter(conditions("cmb_FZ", u"", {{u"未封帐", "COALESCE(A.FZFlag, 0) = 0"}, {u"已封帐", "COALESCE(A.FZFlag, 0) = 1"}})),
        contains("edt_Memo", u"备注信息：", "A.memo"),
    };
}

// Status and HFFlag are computed in ticketQuery's select; AutoID, wjm and UpdateTime are read but
// hidden. appointmentQuery picks its columns from this list by field name.
std::vector<GridColumn> ticketColumns() {
    return {
        text("BillNo", u"接件单号", 100).count(),
        text("wxtype", u"服务类型", 80),
        text("Status", u"工单状态", 70),
        flag("HFFlag", u"回访", 40),
        flag("FZFlag", u"封帐", 40),
        text("CusName", u"用户单位", 100),
        text("Mobile", u"用户姓名", 100),
        text("Phone", u"联系电话", 80),
        text("Address", u"用户地址", 100),
        day("BuyDate", u"购机日期"),
        text("BuyUnit", u"购机商场", 80),
        text("spdl", u"商品大类", 80),
        text("sppp", u"商品品牌", 80),
        text("spxh", u"规格型号", 80),
        whole("BuyQuatity", u"购机数量"),
        amount("BuyPrice", u"购机价格"),
        text("InvoiceNo", u"发票号", 80),
        text("BXCard", u"保修卡号", 80),
        text("njm", u"机身码", 100),
        text("BXGZ", u"报修故障", 100),
        at("jjdate", u"接单时间"),
        at("yybegin", u"预约起始时间"),
        at("yyend", u"预约结束时间"),
        text("jjy", u"接件员", 80),
        text("jjdept", u"接件部门", 80),
        text("xxly", u"信息来源", 80),
        text("fwxz", u"服务性质", 80),
        text("fwfs", u"服务方式", 80),
        text("yhlx", u"用户类型", 80),
        text("shy", u"收货员", 80),
        at("pgdate", u"派工时间"),
        text("fwy", u"服务人员", 100),
        text("gzyy", u"故障原因", 100),
        text("wxcs", u"维修措施", 100),
        text("sycl", u"使用材料", 100),
        text("cqyy", u"超期原因", 80),
        flag("wgflag", u"是否完工", 60),
        at("wgdate", u"完工时间"),
        text("wxxm", u"措施大类", 100),
        amount("wxf", u"维修费", true),
        rate("wxtcbl", u"维提比例"),
        amount("wxtcje", u"维提金额", true),
        amount("clf", u"材料费", true),
        rate("cltcbl", u"材提比例"),
        amount("cltcje", u"材提金额", true),
        amount("smf", u"上门费", true),
        amount("qtf", u"其它收费", true),
        amount("qttcje", u"其它提成", true),
        amount("qtzc", u"其它支出", true),
        amount("sfhj", u"收费合计", true),
        amount("tchj", u"提成合计", true),
        text("jszt", u"结算状态", 80),
        amount("jsje", u"结算金额", true),
        text("fhy", u"发货员", 80),
        text("fhdh", u"发货单号", 80),
        day("fhdate", u"发货日期"),
        amount("fhyf", u"运费支出", true),
        text("HF", u"服务评价", 100),
        text("OptName", u"制单员", 80),
        text("memo", u"备注", 120),
        whole("PrtNum", u"打单次数").sum(QStringLiteral("0")),
        hiddenField("AutoID"),
        hiddenField("wjm"),
        hiddenField("UpdateTime"),
    };
}

// Only the approval action is hidden, so the ticket lists keep add, edit, view and delete.
const QStringList kNoApproval = {QStringLiteral("act_Auth")};

// The columns of `from` named, in the order named.
std::vector<GridColumn> picked(const std::vector<GridColumn>& from, std::initializer_list<const char*> fields) {
    // The outer loop runs over the names asked for, so the result follows their order, not from's:
    // picking {"Phone", "BillNo"} yields Phone first. A name found nowhere adds nothing, and every
    // column of from with a matching field is added.
    std::vector<GridColumn> out;
    for (const char* field : fields)
        for (const GridColumn& c : from)
            if (c.field == QLatin1String(field)) out.push_back(c);
    return out;
}

QueryDefinition ticketQuery() {
    // Rows are deleted from tService, and the one-kind ticket family gives the form that opens a
    // row.
    QueryDefinition d = named("Tfm_JJCX", "fm_JJCX", u"接件单查询", "0302");
    d.family = ticketFamily();
    d.deleteTable = QStringLiteral("tService");
    // The appended Status text comes from ticketStatusSql, and HFFlag is 0 when A.HF is null or
    // empty and 1 otherwise, which feeds the 回访 check column.
    d.sql.select = ticketSelect() + QStringLiteral(", ") + ticketStatusSql() +
                   QStringLiteral(" AS Status, CASE WHEN COALESCE(A.HF, '') = '' THEN 0 ELSE 1 END AS HFFlag");
    d.sql.from = QStringLiteral("tService A");
    // A.AutoID breaks ties between tickets taken at the same jjdate, so the row order is stable.
    d.sql.orderBy = QStringLiteral("A.jjdate, A.AutoID");
    d.filters = ticketFilters();
    d.columns = ticketColumns();
    d.hiddenActions = kNoApproval;
    return d;
}

QueryDefinition appointmentQuery() {
    // appointmentWhere adds A.pgdate IS NULL to this query's conditions, so only tickets not yet
    // dispatched are listed.
    QueryDefinition d = named("Tfm_YYWPG", "fm_YYWPG", u"预约未派工查询", "0303");
    d.family = ticketFamily();
    d.deleteTable = QStringLiteral("tService");
    d.sql.select = aliased("A", {"AutoID", "BillNo", "CusName", "Phone", "Mobile", "Address", "BuyDate", "BuyUnit", "spdl", "sppp", "spxh",
                                 "BuyQuatity", "BuyPrice", "InvoiceNo", "BXCard", "njm", "wjm", "BXGZ", "jjdate", "yybegin", "yyend", "jjy",
                                 "jjdept", "xxly", "fwxz", "fwfs", "yhlx", "wxtype", "shy", "OptName", "memo", "PrtNum"});
    d.sql.from = QStringLiteral("tService A");
    d.sql.orderBy = QStringLiteral("A.jjdate, A.AutoID");
    // The appointment period is applied by appointmentWhere (its column is unused).
    d.filters = {period("dt_YYBegin", u"预约日期：", "A.yybegin"),
                 contains("edt_BillNo", u"接件单号：", "A.BillNo"),
                 serviceType(),
                 customer(),
                 contains("edt_Mobile", u"用户姓名：", "A.Mobile"),
                 contains("edt_Phone", u"联系电话：", "A.Phone"),
                 contains("edt_Address", u"用户地址：", "A.Address"),
                 shop()};
    // The columns are copied from ticketColumns in appointment order, with yybegin and yyend moved
    // up after BillNo.
    d.columns = picked(ticketColumns(), {"BillNo", "yybegin", "yyend", "wxtype", "CusName", "Mobile", "Phone", "Address", "BuyDate",
                                         "BuyUnit", "spdl", "sppp", "spxh", "BuyQuatity", "BuyPrice", "InvoiceNo", "BXCard", "njm", "BXGZ",
                                         "jjdate", "jjy", "jjdept", "xxly", "fwxz", "fwfs", "yhlx", "shy", "OptName", "memo", "PrtNum",
                                         "AutoID", "wjm"});
    // The copy is changed after picking, so the ticket list keeps its 100-wide Mobile column while
    // this list narrows it to 80.
    for (GridColumn& c : d.columns)
        if (c.field == QStringLiteral("Mobile")) c.width = 80;
    d.hiddenActions = kNoApproval;
    return d;
}

QueryDefinition recordingQuery() {
    // The recordings get a family of their own: one kind 0 with rights 0308, not choosable.
    QueryDefinition d = named("Tfm_LYCX", "fm_LYCX", u"来电录音查询", "0308");
    QueryFamily f;
    f.kinds = {{0, QStringLiteral("来电录音"), QString(), QString(), QStringLiteral("0308")}};
    f.choosable = false;
    d.family = f;
    d.deleteTable = QStringLiteral("tRecord");
    // Play is a constant 0, so every row has the column; its shown text is always ▶ whatever the
    // value.
    d.sql.select = aliased("A", {"AutoID", "BillNo", "dtdate"}) + QStringLiteral(", 0 AS Play");
    d.sql.from = QStringLiteral("tRecord A");
    d.sql.orderBy = QStringLiteral("A.AutoID");
    d.filters = {period("dt_Begin", u"录音日期：", "A.dtdate"), contains("edt_BillNo", u"接件单号：", "A.BillNo")};
    d.columns = {text("BillNo", u"接件单号", 100), at("dtdate", u"录音时间"),
                 text("Play", u"播放", 30).shownAs([](const QVariant&) { return QStringLiteral("▶"); }), hiddenField("AutoID")};
    // act_Del is not hidden, so rows can still be deleted from tRecord.
    d.hiddenActions = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_View"), QStringLiteral("act_Auth"),
                       QStringLiteral("bar_Print")};
    return d;
}

// ---------------------------------------------------------------- requisitions

// The kind column: 领出, 耗用, 领退, nothing for any other kind.
GridColumn requisitionKindColumn() {
    // The family is captured by value, so the lambda can still look it up after this function
    // returns.
    const QueryFamily family = requisitionFamily();
    return GridColumn::text(QStringLiteral("BillType"), QStringLiteral("单据类型"), 60).shownAs([family](const QVariant& v) {
        // find takes the BillType as an int; a kind the family does not declare shows as empty
        // text.
        const QueryKind* k = family.find(v.toInt());
        return k ? k->shortText : QString();
    });
}

GridColumn requisitioner(const char* field) { return text(field, u"领用人", 80); }
QueryFilter requisitionerFilter(const char16_t* caption, const char* column) { return employee("edt_LYR", caption, column); }
// The ticket number on a requisition is matched anywhere in A.JJDH.
QueryFilter ticketNoFilter() { return contains("edt_JJDH", u"接件单号：", "A.JJDH"); }

// Money only a consumption carries: empty for requisitions and returns.
QString consumptionOnly(const char* column, const char* as) {
    // consumptionOnly("A.zje", "zje") gives "CASE WHEN A.BillType IN (6, 8) THEN NULL ELSE A.zje
    // END AS zje", so the money is NULL on those kinds and the column keeps its name.
    return QStringLiteral("CASE WHEN A.BillType IN (6, 8) THEN NULL ELSE %1 END AS %2").arg(QLatin1String(column), QLatin1String(as));
}

// The detail filters, shared by the detail query and both summaries.
std::vector<QueryFilter> requisitionLineFilters() {
    // The store filter reads D.Name and the requisitioner filter reads E.Name; E is the tEmployee
    // join that requisitionLineFrom adds.
    std::vector<QueryFilter> f = {queries::parts::period(), billNo(), store(QStringLiteral("D.Name"))};
    for (QueryFilter g : goods()) {
        // Each goods filter is copied and then made visible, so the shared goods() list stays as
        // it is.
        g.hidden = false;
        // The property and the condition chosen are found anywhere in the goods' and the line's text.
        if (g.name == QLatin1String("cmb_prop") || g.name == QLatin1String("cmb_Status")) g.containsEntry = true;
        f.push_back(g);
    }
    // These are appended after the goods filters, so the requisitioner and ticket-number boxes
    // follow them in the form.
    f.insert(f.end(), {requisitionerFilter(u"领 用 人：", "E.Name"), handler(), ticketNoFilter(), kind(), approval()});
    return f;
}

// The join on A.LYRID gives the lines their requisitioner's name as E.Name.
QString requisitionLineFrom() { return lineFrom(false, false) + QStringLiteral(" LEFT JOIN tEmployee E ON A.LYRID = E.AutoID"); }

QueryDefinition requisitionDocuments() {
    // keyField is the lowercase autoid that the select aliases from A.AutoID.
    QueryDefinition d = declare({"Tfm_LYDJCX", "fm_LYDJCX", "领用单据查询", "0609"}, requisitionFamily(), QueryShape::Documents);
    d.keyField = QStringLiteral("autoid");
    // Here B is the store and D the requisitioner, so the store and requisitioner filters below
    // read B.Name and D.Name to match these joins.
    d.sql.select = aliased("A", {"BillNo", "BillType", "dtDate", "OptName", "StoreID", "Handler", "zsl", "fkfs", "memo", "InvoiceNo",
                                 "SHName", "SHDate", "LYRID", "JJDH"}) +
                   QStringLiteral(", A.AutoID AS autoid, B.Name AS StoreName, D.Name AS LYRName, ") + consumptionOnly("A.zje", "zje") +
                   QStringLiteral(", ") + consumptionOnly("A.yhe", "yhe") + QStringLiteral(", ") + consumptionOnly("A.fkje", "fkje") +
                   QStringLiteral(", ") + consumptionOnly("A.wfje", "wfje");
    d.sql.from = QStringLiteral("tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID LEFT JOIN tEmployee D ON A.LYRID = D.AutoID");
    d.filters = {queries::parts::period(), billNo(), store(QStringLiteral("B.Name")), requisitionerFilter(u"领用人：", "D.Name"), handler(),
                 ticketNoFilter(), kind(), approval()};
    // The four money columns come through consumptionOnly and total with unsignedSum; the payment
    // method, payment amount and invoice are read but hidden.
    d.columns = {billNoColumn(),
                 requisitionKindColumn(),
                 dateColumn(),
                 text("StoreName", u"仓库", 100),
                 requisitioner("LYRName"),
                 text("Handler", u"经手人", 80),
                 quantity(QStringLiteral("zsl"), QStringLiteral("总数量")),
                 amount("zje", u"总金额", true).unsignedSum(),
                 amount("yhe", u"优惠金额", true).unsignedSum(),
                 text("fkfs", u"收款方式", 80).hidden(),
                 amount("fkje", u"收款金额", true).unsignedSum().hidden(),
                 text("InvoiceNo", u"发票号", 80).hidden(),
                 amount("wfje", u"应收金额", true).unsignedSum(),
                 text("OptName", u"制单人", 80),
                 text("JJDH", u"接件单号", 100),
                 text("memo", u"备注", 100),
                 text("SHName", u"审核人", 80),
                 approvedAt(QStringLiteral("审核时间")),
                 hiddenField("autoid"),
                 hiddenField("StoreID"),
                 hiddenField("LYRID")};
    return d;
}

QueryDefinition requisitionLines() {
    // B.autoid is renamed autoid_1 so that the line's key stays apart from the document's AutoID,
    // and the document memo becomes PMemo so the line keeps memo.
    QueryDefinition d = declare({"Tfm_LYMXCX", "fm_LYMXCX", "领用明细查询", "0610"}, requisitionFamily(), QueryShape::Lines);
    d.sql.select = aliased("A", {"AutoID", "BillType", "BillNo", "dtDate", "OptName", "Handler", "SHDate", "JJDH"}) +
                   QStringLiteral(", A.memo AS PMemo, A.SHName AS SHNAME, D.Name AS StoreName, E.Name AS LYRName, F.Name AS TypeName, "
                                  "B.autoid AS autoid_1, B.spid AS spid, B.sl AS sl, B.status AS status, B.memo AS memo, ") +
                   consumptionOnly("B.dj", "dj") + QStringLiteral(", ") + consumptionOnly("B.je", "je") +
                   QStringLiteral(", C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, C.prop AS prop, C.spdl AS spdl, C.sppp AS sppp, "
                                  "C.spxh AS spxh, C.spdw AS spdw");
    // The from clause is the shared line source plus the requisitioner join, which the E.Name
    // filter needs.
    d.sql.from = requisitionLineFrom();
    d.filters = requisitionLineFilters();
    d.columns = {billNoColumn(), requisitionKindColumn(), dateColumn(), text("StoreName", u"仓库", 100), requisitioner("LYRName"),
                 text("Handler", u"经手人", 80)};
    for (GridColumn c : goodsColumns()) {
        // Each goods column is copied and made visible, so goodsColumns itself stays as it is.
        c.visible = true;  // category, property and condition shown too
        d.columns.push_back(c);
    }
    // dj and je are NULL outside consumption rows, so the je footer totals consumption money only.
    d.columns.insert(d.columns.end(), {quantity(QStringLiteral("sl"), QStringLiteral("数量")), amount("dj", u"单价"),
                                       amount("je", u"金额", true).unsignedSum(), text("memo", u"明细备注", 100),
                                       text("OptName", u"制单人", 80), text("JJDH", u"接件单号", 100), text("PMemo", u"单据备注", 100),
                                       text("SHNAME", u"审核人", 80), approvedAt(QStringLiteral("审核时间")), hiddenField("AutoID"),
                                       hiddenField("spid"), hiddenField("autoid_1")});
    return d;
}

// A figure of the summaries: "0.##" (money "0.00"), zero shown empty, summed plainly.
GridColumn figure(const char* field, const char16_t* caption, bool money = false) {
    // A money figure gets "0.00" at width 80 and any other gets "0.##" at width 60.
    GridColumn c = GridColumn::number(QString::fromLatin1(field), QString::fromUtf16(caption),
                                      money ? QStringLiteral("0.00") : QStringLiteral("0.##"), money ? 80 : 60);
    // The footer sum uses the column's own format, so totals show as the figures do.
    c.sum(c.format);
    return c.zeroBlank();
}

std::vector<GridColumn> summaryFigures() {
    // The average price dj comes from amount, not figure, so it has no total and a zero is still
    // shown.
    return {figure("lysl", u"领用数量"), figure("hysl", u"耗用数量"), amount("dj", u"耗用均价"),
            figure("je", u"耗用金额", true), figure("thsl", u"退回数量"), figure("sl", u"未退数量")};
}

QueryDefinition requisitionSummary(bool byGoods) {
    // The two summaries differ only in what is set from byGoods here: class, form, title, rights,
    // key, columns and drill target.
    QueryDefinition d =
        byGoods ? declare({"Tfm_LYHZCXProduct", "fm_LYHZCXProduct", "领用汇总查询(按物品)", "0611"}, requisitionFamily(), QueryShape::Groups)
                : declare({"Tfm_LYHZCXLYR", "fm_LYHZCXLYR", "领用汇总查询(按领用人)", "0612"}, requisitionFamily(), QueryShape::Groups);
    // The key must match the hidden column added below: spid for goods, Autoid for requisitioners.
    d.keyField = byGoods ? QStringLiteral("spid") : QStringLiteral("Autoid");
    d.filters = requisitionLineFilters();
    if (byGoods) {
        d.columns = {text("SPCode", u"物品编码", 80).count(), text("SPName", u"物品名称", 100), text("SPPY", u"助记码", 60),
                     text("spxh", u"规格型号", 100), text("TypeName", u"所属分类", 80), text("sppp", u"品牌", 80),
                     text("spdl", u"物品大类", 80), text("prop", u"物品属性", 80), text("spdw", u"单位", 60),
                     text("status", u"状态", 60)};
    } else {
        // Grouping by requisitioner shows only the code, name and mnemonic, with the code column
        // counting the rows.
        d.columns = {text("Code", u"领用人编码", 80).count(), text("Name", u"领用人姓名", 198), text("PY", u"助记码", 91)};
    }
    for (const GridColumn& c : summaryFigures()) d.columns.push_back(c);
    d.columns.push_back(hiddenField(byGoods ? "spid" : "Autoid"));
    // A drill opens the detail query Tfm_LYMXCX with rights 061004. The row's key is matched
    // against B.spid or A.LYRID, and serviceQueryText gives the code text used when the row has no
    // goods or requisitioner.
    d.drill = QueryDrill{QStringLiteral("Tfm_LYMXCX"), QStringLiteral("fm_LYMXCX"), QStringLiteral("061004"),
                         byGoods ? QStringLiteral("spid") : QStringLiteral("Autoid"),
                         byGoods ? QStringLiteral("B.spid") : QStringLiteral("A.LYRID"),
                         byGoods ? serviceQueryText::noGoodsCode() : serviceQueryText::noRequisitionerCode()};
    d.hiddenActions = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_View"),
                       QStringLiteral("act_Auth")};
    return d;
}

// ---------------------------------------------------------------- commissions and gross profit

const QStringList kReportOnly = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_View"),
                                 QStringLiteral("act_Auth")};

// The staff box matches C.Name, the alias the commission reports use for the employee.
QueryFilter staffBox() { return employee("edt_FWY", u"服务人员：", "C.Name"); }

// Ticket, fees and shares of a commission row, in the grid's order.
std::vector<GridColumn> commissionColumns() {
    // tcxs uses "0.####" without a percent sign, unlike the rate columns; AutoID and OrdFlag are
    // read but hidden.
    return {text("CODE", u"员工编号", 80),    text("NAME", u"员工姓名", 80),    text("BillNo", u"接件单号", 100),
            text("wxtype", u"服务类型", 80),  text("CusName", u"用户单位", 100), text("Mobile", u"用户姓名", 80),
            text("spdl", u"商品大类", 80),    text("sppp", u"商品品牌", 80),    text("spxh", u"规格型号", 80),
            text("bxgz", u"报修故障", 100),   text("fwxz", u"服务性质", 80),    text("fwfs", u"服务方式", 80),
            text("fwy", u"服务人员", 100),    text("gzyy", u"故障原因", 100),   text("wxcs", u"维修措施", 100),
            text("sycl", u"使用材料", 100),   text("cqyy", u"超期原因", 80),    at("wgdate", u"完工时间"),
            text("wxxm", u"措施大类", 100),   amount("wxf", u"维修费"),         rate("wxtcbl", u"维提比例"),
            amount("wxtcje", u"维提金额"),    amount("clf", u"材料费"),         rate("cltcbl", u"材提比例"),
            amount("cltcje", u"材提金额"),    amount("qttcje", u"其它提成"),    amount("tchj", u"提成合计"),
            GridColumn::number(QStringLiteral("tcxs"), QStringLiteral("等级系数"), QStringLiteral("0.####"), 80),
            amount("tcje", u"应得提成"),      hiddenField("AutoID"),            hiddenField("OrdFlag")};
}

QueryDefinition commissionDetailQuery() {
    // The rows are keyed by RowNo, which is pushed as a hidden column after the shared commission
    // columns.
    QueryDefinition d = named("Tfm_WXTCMX", "fm_WXTCMX", u"维修提成明细表", "0304");
    d.keyField = QStringLiteral("RowNo");
    d.filters = {period("dt_Begin", u"完工日期：", "A.wgdate"), staffBox()};
    d.columns = commissionColumns();
    d.columns.push_back(hiddenField("RowNo"));
    d.hiddenActions = kReportOnly;
    return d;
}

QueryDefinition commissionSummaryQuery() {
    // Each row is one employee keyed by CODE, and the 应得提成 footer totals the commission due.
    QueryDefinition d = named("Tfm_WXTCHZ", "fm_WXTCHZ", u"维修提成汇总表", "0305");
    d.keyField = QStringLiteral("CODE");
    d.filters = {period("dt_Begin", u"完工日期：", "A.wgdate"), staffBox()};
    d.columns = {text("CODE", u"员工编号", 80).count(), text("NAME", u"员工姓名", 100), amount("tcje", u"应得提成", true, 100),
                 hiddenField("EmpID")};
    d.hiddenActions = kReportOnly;
    return d;
}

QueryDefinition repairProfitQuery() {
    QueryDefinition d = named("Tfm_WXLR", "fm_WXLR", u"维修毛利统计表", "0306");
    // The ticket family gives the form a row opens, though the toolbar hides every document
    // action.
    d.family = ticketFamily();
    d.filters = {period("dt_Begin", u"完工日期：", "A.wgdate"),
                 contains("edt_BillNo", u"接件单号：", "A.BillNo"),
                 serviceType(),
                 customer(),
                 contains("edt_Mobile", u"用户姓名：", "A.Mobile"),
                 shop(),
                 dictionary("edt_spdl", u"商品大类：", "A.spdl", TDictKind::GoodsCategory),
                 dictionary("edt_sppp", u"商品品牌：", "A.sppp", TDictKind::Brand),
                 contains("edt_spxh", u"规格型号：", "A.spxh"),
                 dictionary("edt_xxly", u"信息来源：", "A.xxly", TDictKind::InfoSource),
                 dictionary("edt_fwxz", u"服务性质：", "A.fwxz", TDictKind::ServiceNature),
                 dictionary("edt_fwfs", u"服务方式：", "A.fwfs", TDictKind::ServiceMode),
                 dictionary("edt_yhlx", u"用户类型：", "A.yhlx", TDictKind::CustomerType),
                 employee("edt_fwy", u"服务人员：", "A.fwy"),
                 narrowed("edt_wxxm", u"措施大类：", "A.wxxm", TDictKind::RepairItem),
                 settlement()};
    // Captions opening with （ and closing with ） mark the fees and the commissions as groups of
    // adjacent columns.
    d.columns = {text("BillNo", u"接件单号", 100).count(),
                 text("wxtype", u"服务类型", 80),
                 text("CusName", u"用户单位", 100),
                 text("Mobile", u"用户姓名", 80),
                 text("BuyUnit", u"购机商场", 80),
                 text("spdl", u"商品大类", 80),
                 text("sppp", u"商品品牌", 80),
                 text("spxh", u"规格型号", 80),
                 text("BXGZ", u"报修故障", 100),
                 text("xxly", u"信息来源", 80),
                 text("fwxz", u"服务性质", 80),
                 text("fwfs", u"服务方式", 80),
                 text("yhlx", u"用户类型", 80),
                 text("fwy", u"服务人员", 100),
                 text("gzyy", u"故障原因", 100),
                 text("wxcs", u"维修措施", 100),
                 text("sycl", u"使用材料", 100),
                 text("cqyy", u"超期原因", 80),
                 at("wgdate", u"完工时间"),
                 text("wxxm", u"措施大类", 100),
                 amount("wxf", u"（维修费", true),
                 amount("clf", u"材料费", true),
                 amount("smf", u"上门费", true),
                 amount("qtf", u"其它收费）", true),
                 amount("sfhj", u"收费合计", true),
                 text("jszt", u"结算状态", 80),
                 amount("jsje", u"结算金额", true),
                 amount("wxtcje", u"（维修提成", true),
                 amount("cltcje", u"材料提成", true),
                 amount("qttcje", u"其它提成）", true),
                 amount("tchj", u"提成合计", true),
                 amount("clcb", u"材料成本", true),
                 amount("qtzc", u"其它支出", true),
                 amount("fhyf", u"运费支出", true),
                 amount("wxlr", u"毛利润", true),
                 text("OptName", u"制单员", 80),
                 text("memo", u"备注", 120),
                 hiddenField("AutoID")};
    // A double click opens the ticket for viewing; the toolbar offers no document action.
    d.hiddenActions = kReportOnly;
    return d;
}

}  // namespace

// The WHENs are tried in order, so a ticket with no pgdate is 接单未派工 whatever wgflag holds. A null
// wgflag counts as 0, and a wgflag other than 0 or 1 falls through to NULL. The texts and
// conditions mirror the cmb_Status entries in ticketFilters, so a change to one needs the other.
QString ticketStatusSql() {
    return QStringLiteral(
        "CASE WHEN A.pgdate IS NULL THEN '接单未派工' WHEN COALESCE(A.wgflag, 0) = 0 THEN '派工未完工' "
        "WHEN COALESCE(A.wgflag, 0) = 1 THEN '派工已完工' END");
}

QueryFamily requisitionFamily() {
    QueryFamily f;
    // Each kind takes its int, entry text, short text, form class and rights from the bill type,
    // so the family follows billFormClass and billRights.
    auto kindOf = [](TBillType t, const char16_t* entry, const char16_t* shortText) {
        return QueryKind{toInt(t), QString::fromUtf16(entry), QString::fromUtf16(shortText), billFormClass(t), billRights(t)};
    };
    f.kinds = {kindOf(TBillType::btLY, u"维修领用单", u"领出"), kindOf(TBillType::btHY, u"领用转耗用", u"耗用"),
               kindOf(TBillType::btTH, u"领用退回单", u"领退")};
    // alsoNegative holds the consumption and return kinds, not the requisition itself.
    f.alsoNegative = {toInt(TBillType::btHY), toInt(TBillType::btTH)};
    return f;
}

QueryFamily ticketFamily() {
    QueryFamily f;
    // A single kind 0 opens rows in Tfm_JJLR with rights 0301; the family is not choosable.
    f.kinds = {{0, QStringLiteral("接件单"), QString(), QStringLiteral("Tfm_JJLR"), QStringLiteral("0301")}};
    f.choosable = false;
    return f;
}

SqlFilter appointmentWhere(const QueryDefinition& def, QueryFilterValues values, const QDateTime& now) {
    // Every result starts with A.pgdate IS NULL, so dispatched tickets never match whatever the
    // filters hold.
    SqlFilter where(QStringLiteral("A.pgdate IS NULL"), {});
    // A missing appointment start or end counts as the moment of the query.
    const QDateTime moment(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The begin is inclusive from the start of its day; a ticket with no yybegin counts as
    // starting now.
    if (values.begin.isValid()) where.andWhere(QStringLiteral("COALESCE(A.yybegin, ?) >= ?"), {moment, values.begin.startOfDay()});
    // The end is exclusive at the start of the next day, so a chosen end day D admits yyend up to
    // the last moment of D.
    if (values.end.isValid()) where.andWhere(QStringLiteral("COALESCE(A.yyend, ?) < ?"), {moment, values.end.addDays(1).startOfDay()});
    // values is a copy, so clearing the period here keeps buildWhere from adding it again on the
    // period filter's column A.yybegin.
    values.begin = QDate();
    values.end = QDate();
    return where + QuerySql::buildWhere(def, values);
}

const std::vector<QueryDefinition>& serviceQueryCatalog() {
    // The static list is built once on the first call, and each query is built once. Callers get
    // references into it that stay valid for the program's life.
    static const std::vector<QueryDefinition> all = {ticketQuery(),          appointmentQuery(),       recordingQuery(),
                                                     requisitionDocuments(), requisitionLines(),       requisitionSummary(true),
                                                     requisitionSummary(false), commissionDetailQuery(), commissionSummaryQuery(),
                                                     repairProfitQuery()};
    return all;
}

const QueryDefinition& serviceQuery(const char* className) {
    const QString name = QString::fromLatin1(className);
    // The search is linear by className and returns the first match, so a duplicate class name
    // would hide any later one.
    for (const QueryDefinition& d : serviceQueryCatalog())
        if (d.className == name) return d;
    // An undeclared class name is a programming error: std::logic_error is thrown with the name in
    // its message.
    throw std::logic_error(std::string("no service query declared for ") + className);
}

}  // namespace lnjxc::service
