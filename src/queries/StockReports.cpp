/*
 * Declares the five stock report definitions and turns the ledger, distribution and profit results
 * into row sets for them. The definitions are built once into a static list that report() looks up
 * by class name. Every report starts from declareReport, which hides the document actions; current
 * stock is a plain query over the balance table, while the others take their rows from detailRows,
 * summaryRows, distributionRows and profitRows. Those fill a RowSetBuilder through Cells, one cell
 * per name in order, so each function's names and cell calls must line up; summaryRows stores
 * repeated store, goods and condition texts once.
 */
#include "queries/StockReports.h"

#include "queries/QueryCatalog.h"
#include "queries/QueryParts.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lnjxc::stockReports {

namespace {

using namespace queries::parts;

// ---------------------------------------------------------------- filters

// Goods code, name, pinyin, model, class and brand over the goods alias.
std::vector<QueryFilter> goodsFilters(const QString& alias) {
    // The name box opens the goods picker.
    QueryFilter name = text(QStringLiteral("edt_Name"), QStringLiteral("物品名称："), alias + QStringLiteral(".Name"));
    name.picker = QStringLiteral("fm_Product");
    // The class box is a ClassTree filter over the alias's TypeID, with tProductClass in column2
    // and the class picker.
    QueryFilter classTree = text(QStringLiteral("edt_Type"), QStringLiteral("所属分类："), alias + QStringLiteral(".TypeID"));
    classTree.kind = FilterKind::ClassTree;
    classTree.column2 = QStringLiteral("tProductClass");
    classTree.picker = QStringLiteral("fm_ProductClass");
    // The brand box compares sppp and uses the dictionary picker limited to the Brand kind.
    QueryFilter brand = text(QStringLiteral("edt_PP"), QStringLiteral("物品品牌："), alias + QStringLiteral(".sppp"));
    brand.picker = QStringLiteral("fm_Dictionary");
    brand.pick = PickFilter::ofKind(TDictKind::Brand);
    // E.g. alias C yields C.Code, C.Name, C.PY, C.spxh, C.TypeID and C.sppp, in this order.
    return {text(QStringLiteral("edt_Code"), QStringLiteral("物品编码："), alias + QStringLiteral(".Code")),
            name,
            text(QStringLiteral("edt_PY"), QStringLiteral("物品助记码："), alias + QStringLiteral(".PY")),
            text(QStringLiteral("edt_XH"), QStringLiteral("规格型号："), alias + QStringLiteral(".spxh")),
            classTree,
            brand};
}

// The store (by its name) and the goods filters.
std::vector<QueryFilter> storeAndGoods(const QString& storeColumn, const QString& goodsAlias) {
    // The store box is named edt_Store, the editor the engine forms take out of CurrentWhere and
    // pass on separately.
    std::vector<QueryFilter> f{store(storeColumn, QStringLiteral("edt_Store"), QStringLiteral("仓库名称："))};
    for (QueryFilter& g : goodsFilters(goodsAlias)) f.push_back(std::move(g));
    return f;
}

// A tick filter whose column holds a whole condition, e.g. COALESCE(B.sl, 0) <> 0, rather than a
// column name.
QueryFilter check(const QString& name, const QString& caption, const QString& condition) {
    QueryFilter f;
    f.kind = FilterKind::Check;
    f.name = name;
    f.caption = caption;
    f.column = condition;
    return f;
}

// ---------------------------------------------------------------- columns

GridColumn qty(const QString& field, const QString& caption, bool sum = true, int width = 70) {
    // Like quantity, but a zero shows as a blank cell; amount below does the same for money.
    GridColumn c = quantity(field, caption, sum, width);
    return c.zeroBlank();
}

GridColumn amount(const QString& field, const QString& caption, bool sum = true, int width = 80) {
    GridColumn c = money(field, caption, sum, width);
    return c.zeroBlank();
}

void append(std::vector<GridColumn>& to, const std::vector<GridColumn>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The names of a stock key as the ledgers return them (category, property and
// condition hidden).
// Goods code, name, pinyin (under the fields of the rows), model, class and brand.
std::vector<GridColumn> goodsNames(const QString& code, const QString& name, const QString& py) {
    // The code, name and pinyin fields differ by source (Code/name/PY from the ledgers,
    // SPCode/SPName/SPPY from SQL); the other goods fields are shared.
    return {textColumn(code, QStringLiteral("物品编码"), 80),
            textColumn(name, QStringLiteral("物品名称"), 120),
            textColumn(py, QStringLiteral("助记码"), 60),
            textColumn(QStringLiteral("spxh"), QStringLiteral("规格型号"), 100),
            textColumn(QStringLiteral("TypeName"), QStringLiteral("所属分类"), 80),
            textColumn(QStringLiteral("sppp"), QStringLiteral("品牌"), 70)};
}
GridColumn unitColumn() { return textColumn(QStringLiteral("spdw"), QStringLiteral("单位"), 50); }

// Store, goods names and unit under the field names of kKeyNames, which detailRows and summaryRows
// produce.
std::vector<GridColumn> ledgerNames() {
    std::vector<GridColumn> c{textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库名称"), 90)};
    append(c, goodsNames(QStringLiteral("Code"), QStringLiteral("name"), QStringLiteral("PY")));
    c.push_back(unitColumn());
    return c;
}
// Category, property and condition stay in the grid but are hidden.
std::vector<GridColumn> ledgerHiddenNames() {
    return {textColumn(QStringLiteral("spdl"), QStringLiteral("物品大类"), 80).hidden(),
            textColumn(QStringLiteral("prop"), QStringLiteral("物品属性"), 70).hidden(),
            textColumn(QStringLiteral("Status"), QStringLiteral("物品状态"), 60).hidden()};
}

// Actions hidden on every report built by declareReport: add, edit, delete, view and approve.
const QStringList kReportOnly = {QStringLiteral("act_Add"), QStringLiteral("act_Edit"), QStringLiteral("act_Del"), QStringLiteral("act_View"),
                                 QStringLiteral("act_Auth")};

// A report of that identity: no documents to edit, delete or approve.
QueryDefinition declareReport(const Names& n) {
    // Built with an empty family; the shape is overwritten right away and kindVariable is set
    // false, which grossProfit sets back to true.
    QueryDefinition d = declare(n, QueryFamily{}, QueryShape::Groups);
    d.shape = QueryShape::Documents;  // one row per row of the report's own statement
    d.kindVariable = false;
    d.hiddenActions = kReportOnly;
    return d;
}

// ---------------------------------------------------------------- 当前库存表

QueryDefinition currentStock() {
    QueryDefinition d = declareReport({"Tfm_CurKC", "fm_CurKC", "当前库存表", "0621"});
    d.sql.select = QStringLiteral(
        "B.AutoID AS AutoID, B.StoreID AS StoreID, B.SPID AS SPID, B.Status AS Status, B.sl AS sl, B.dj AS dj, B.je AS je, "
        "D.Name AS StoreName, F.Name AS TypeName, C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, C.prop AS prop, "
        "C.spdl AS spdl, C.sppp AS sppp, C.spxh AS spxh, C.spdw AS spdw, C.sptm AS sptm");
    d.sql.from = QStringLiteral(
        "tStoreBalance B LEFT JOIN tProduct C ON B.SPID = C.AutoID LEFT JOIN tBase D ON B.StoreID = D.AutoID "
        "LEFT JOIN tProductClass F ON C.TypeID = F.AutoID");
    // Store code, goods code, then the sound condition before the damaged one.
    d.sql.orderBy = QStringLiteral("{text:D.Code}, {text:C.Code}, CASE WHEN B.Status = '破损' THEN 1 ELSE 0 END, B.Status, B.AutoID");
    // The store filter uses D.Name and the goods filters use alias C, matching the aliases of the
    // FROM above.
    d.filters = storeAndGoods(QStringLiteral("D.Name"), QStringLiteral("C"));
    // When ticked, each check adds its condition; COALESCE counts a null quantity or amount as
    // zero, so those rows drop out as well.
    d.filters.push_back(check(QStringLiteral("chk_Zero"), QStringLiteral(" 数量不为零"), QStringLiteral("COALESCE(B.sl, 0) <> 0")));
    d.filters.push_back(check(QStringLiteral("chk_ZeroJE"), QStringLiteral(" 金额不为零"), QStringLiteral("COALESCE(B.je, 0) <> 0")));
    d.columns = {textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库名称"), 90).count()};
    append(d.columns, goodsNames(QStringLiteral("SPCode"), QStringLiteral("SPName"), QStringLiteral("SPPY")));
    append(d.columns, {textColumn(QStringLiteral("spdl"), QStringLiteral("物品大类"), 80).hidden(),
                       textColumn(QStringLiteral("sptm"), QStringLiteral("条码"), 90).hidden(),
                       textColumn(QStringLiteral("prop"), QStringLiteral("物品属性"), 70).hidden(), unitColumn(),
                       textColumn(QStringLiteral("Status"), QStringLiteral("物品状态"), 60).hidden(), qty(QStringLiteral("sl"), QStringLiteral("数量")),
                       amount(QStringLiteral("dj"), QStringLiteral("成本价"), false), amount(QStringLiteral("je"), QStringLiteral("金额"))});
    return d;
}

// ---------------------------------------------------------------- 库存分布表

QueryDefinition distribution() {
    // There is no select or from here; the filters use C for the store and D for goods, as the
    // ledger reports do.
    QueryDefinition d = declareReport({"Tfm_KCFB", "fm_KCFB", "库存分布表", "0622"});
    d.filters = storeAndGoods(QStringLiteral("C.Name"), QStringLiteral("D"));
    // Printing is off: the drop-down keeps only the disabled export.
    d.hiddenActions << QStringLiteral("act_Print") << QStringLiteral("act_Design") << QStringLiteral("act_Upload")
                    << QStringLiteral("act_Download");
    return d;
}

// ---------------------------------------------------------------- 进销存明细表, 进销存汇总表

QueryDefinition ledgerReport(const Names& n) {
    QueryDefinition d = declareReport(n);
    // The period comes first, then the store and goods filters.
    d.filters = {period()};
    for (QueryFilter& f : storeAndGoods(QStringLiteral("C.Name"), QStringLiteral("D"))) d.filters.push_back(std::move(f));
    d.keyField = QString();
    return d;
}

QueryDefinition movementDetail() {
    QueryDefinition d = ledgerReport({"Tfm_JXCMXB", "fm_JXCMXB", "进销存明细表", "0623"});
    // Widths the form does not fix fit the values (a transfer's "库存调拨单(调出)").
    d.columns = {textColumn(QStringLiteral("BillName"), QStringLiteral("业务类型"), 0),
                 textColumn(QStringLiteral("dtDate"), QStringLiteral("单据日期"), 80),
                 textColumn(QStringLiteral("BillNo"), QStringLiteral("单据号"), 0)};
    append(d.columns, ledgerNames());
    append(d.columns, {qty(QStringLiteral("sl"), QStringLiteral("数量"), false), amount(QStringLiteral("je"), QStringLiteral("金额"), false)});
    append(d.columns, ledgerHiddenNames());
    // ordFlag is read by the detail form to colour the closing rows red.
    d.columns.push_back(GridColumn::text(QStringLiteral("ordFlag"), QString(), 40).hidden());
    return d;
}

// A figure column of the summary: its caption, or none when the grid does not show it.
struct SummaryFigure {
    ledger::Col col;
    // A null caption leaves out that half of the pair.
    const char16_t* sl;
    const char16_t* je;
    bool shown;  // false: in the grid hidden (the service kinds)
};
// The shown figures in grid order, then the hidden ones; e.g. tj has only an amount and ly only a
// quantity.
constexpr SummaryFigure kFigures[] = {
    {ledger::Col::qc, u"上期数量", u"上期金额", true},     {ledger::Col::cg, u"采购数量", u"采购金额", true},
    {ledger::Col::ct, u"采退数量", u"采退金额", true},     {ledger::Col::ls, u"零售数量", u"零售金额", true},
    {ledger::Col::lt, u"零退数量", u"零退金额", true},     {ledger::Col::pf, u"批发数量", u"批发金额", true},
    {ledger::Col::pt, u"批退数量", u"批退金额", true},     {ledger::Col::rk, u"其他入库数量", u"其他入库金额", true},
    {ledger::Col::ck, u"其他出库数量", u"其他出库金额", true}, {ledger::Col::dc, u"调出数量", u"调出金额", true},
    {ledger::Col::dr, u"调入数量", u"调入金额", true},     {ledger::Col::yk, u"盈亏数量", u"盈亏金额", true},
    {ledger::Col::tj, nullptr, u"调价差额", true},         {ledger::Col::ly, u"领用数量", nullptr, false},
    {ledger::Col::hy, nullptr, u"耗用金额", false},        {ledger::Col::th, u"领退数量", nullptr, false},
    {ledger::Col::rj, u"入旧数量", u"入旧金额", false},
};

QueryDefinition movementSummary() {
    QueryDefinition d = ledgerReport({"Tfm_JXCHZB", "fm_JXCHZB", "进销存汇总表", "0624"});
    d.columns = ledgerNames();
    d.columns.front().count();
    // Field names are the Col's prefix plus sl or je, the same names summaryRows builds.
    const auto slField = [](ledger::Col c) -> QString { return ledger::prefix(c) + QStringLiteral("sl"); };
    const auto jeField = [](ledger::Col c) -> QString { return ledger::prefix(c) + QStringLiteral("je"); };
    std::vector<GridColumn> hidden;
    for (const SummaryFigure& f : kFigures) {
        std::vector<GridColumn> pair;
        if (f.sl) pair.push_back(qty(slField(f.col), QString::fromUtf16(f.sl)));
        if (f.je) pair.push_back(amount(jeField(f.col), QString::fromUtf16(f.je)));
        // Hidden figures still become columns; they are gathered separately and appended after
        // everything else.
        for (GridColumn& c : pair)
            if (!f.shown) c.hidden();
        append(f.shown ? d.columns : hidden, pair);
    }
    // The closing quantity and amount use the qm prefix; qmjj is the closing average price, which
    // summaryRows writes last.
    append(d.columns, {qty(slField(ledger::Col::qm), QStringLiteral("结存数量")), amount(QStringLiteral("qmjj"), QStringLiteral("结存均价"), false),
                       amount(jeField(ledger::Col::qm), QStringLiteral("结存金额"))});
    append(d.columns, ledgerHiddenNames());
    append(d.columns, hidden);
    return d;
}

// ---------------------------------------------------------------- 销售毛利统计表

QueryFamily salesFamily() {
    QueryFamily f;
    // The order sets the kind positions Tfm_XSLR maps back: 1 btLS, 2 btLT, 3 btPF, 4 btPT.
    f.kinds = {queries::queryKind(TBillType::btLS, u"零出"), queries::queryKind(TBillType::btLT, u"零退"), queries::queryKind(TBillType::btPF, u"批出"),
               queries::queryKind(TBillType::btPT, u"批退")};
    return f;
}

QueryDefinition grossProfit() {
    QueryDefinition d = declareReport({"Tfm_XSLR", "fm_XSLR", "销售毛利统计表", "0513"});
    d.family = salesFamily();
    d.kindVariable = true;
    d.filters = {period(QStringLiteral("审核日期：")), billNo(), store(QStringLiteral("D.Name"))};
    for (QueryFilter& g : goodsFilters(QStringLiteral("C"))) d.filters.push_back(std::move(g));
    // The customer box compares E.Name and is limited to the listed partner categories.
    d.filters.push_back(partner(QStringLiteral("E.Name"), QStringLiteral("客    户："),
                                {QStringLiteral("经销商"), QStringLiteral("卖场"), QStringLiteral("客户"), QStringLiteral("我部下属部门")}));
    d.filters.push_back(text(QStringLiteral("edt_SHXX"), QStringLiteral("联系信息："), QStringLiteral("A.SHXX")));
    d.filters.push_back(handler());
    d.filters.push_back(kind());
    GridColumn kindColumn = GridColumn::text(QStringLiteral("BillType"), QStringLiteral("单据类型"), 60);
    // The numeric BillType is shown through profitKindText.
    kindColumn.shownAs([](const QVariant& v) { return ledger::profitKindText(v.toInt()); });
    d.columns = {GridColumn::text(QStringLiteral("BillNo"), QStringLiteral("单据编号"), 120).count(),
                 kindColumn,
                 dateColumn(),
                 textColumn(QStringLiteral("StoreName"), QStringLiteral("仓库"), 90),
                 textColumn(QStringLiteral("UnitName"), QStringLiteral("客户"), 100),
                 textColumn(QStringLiteral("SHXX"), QStringLiteral("联系信息"), 100),
                 textColumn(QStringLiteral("Handler"), QStringLiteral("经手人"), 70)};
    append(d.columns, goodsNames(QStringLiteral("SPCode"), QStringLiteral("SPName"), QStringLiteral("SPPY")));
    append(d.columns, {unitColumn(),
                 quantity(QStringLiteral("sl"), QStringLiteral("数量")),
                 amount(QStringLiteral("cbj"), QStringLiteral("成本价"), false),
                 amount(QStringLiteral("dj"), QStringLiteral("销售价"), false),
                 amount(QStringLiteral("cbje"), QStringLiteral("成本金额")),
                 amount(QStringLiteral("je"), QStringLiteral("销售金额")),
                 amount(QStringLiteral("xslr"), QStringLiteral("毛利润")),
                 GridColumn::number(QStringLiteral("ll"), QStringLiteral("毛利率"), QStringLiteral("0.##%"), 70).zeroBlank(),
                 textColumn(QStringLiteral("memo"), QStringLiteral("明细备注"), 100),
                 textColumn(QStringLiteral("OptName"), QStringLiteral("制单人"), 70),
                 textColumn(QStringLiteral("PMemo"), QStringLiteral("单据备注"), 100),
                 textColumn(QStringLiteral("SHNAME"), QStringLiteral("审核人"), 70),
                 approvedAt(QStringLiteral("审核时间")),
                 textColumn(QStringLiteral("spdl"), QStringLiteral("物品大类"), 80).hidden(),
                 textColumn(QStringLiteral("prop"), QStringLiteral("物品属性"), 70).hidden(),
                 textColumn(QStringLiteral("status"), QStringLiteral("状态"), 60).hidden()});
    // Keyed by LineID, because a document's AutoID repeats on every one of its lines.
    d.keyField = QStringLiteral("LineID");
    return d;
}

const std::vector<QueryDefinition>& reports() {
    // Built once, on the first call; report() returns references into this list that stay valid
    // for the program's life.
    static const std::vector<QueryDefinition> all = {currentStock(), distribution(), movementDetail(), movementSummary(), grossProfit()};
    return all;
}

// ---------------------------------------------------------------- row sets

// Fills a row set cell by cell, column by column.
class Cells {
public:
    // names gives the columns; each add fills the next column and endRow starts the next row at
    // column 0, so the calls must follow the names in order.
    explicit Cells(const QStringList& names) : b_(names) {}
    Cells& text(const QString& s) {
        // Texts go to the builder as UTF-8.
        const QByteArray u = s.toUtf8();
        b_.addText(col_++, u.constData(), u.size());
        return *this;
    }
    // A text of many rows, kept once (keep() gives its handle).
    quint64 keep(QByteArrayView u) { return b_.keepText(u.data(), u.size()); }
    quint64 keep(const QString& s) { return keep(QByteArrayView(s.toUtf8())); }
    Cells& kept(quint64 handle) {
        b_.addKeptText(col_++, handle);
        return *this;
    }
    Cells& integer(qint64 v) {
        b_.addInteger(col_++, v);
        return *this;
    }
    Cells& decimal(const Decimal& v) {
        b_.addDecimal(col_++, v, Decimal::kScale);
        return *this;
    }
    Cells& decimal(const std::optional<Decimal>& v) {
        // No value gives a null cell.
        if (v) return decimal(*v);
        b_.addNull(col_++);
        return *this;
    }
    Cells& dateTime(const QDateTime& t) {
        // An invalid time gives a null cell.
        if (!t.isValid()) {
            b_.addNull(col_++);
            return *this;
        }
        const QDate d = t.date();
        const QTime h = t.time();
        // Stored down to milliseconds.
        b_.addDateTime(col_++, d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec());
        return *this;
    }
    void endRow() {
        b_.endRow();
        // The column counter restarts for the next row.
        col_ = 0;
    }
    RowSet finish() { return b_.finish(); }

private:
    RowSetBuilder b_;
    int col_ = 0;
};

// The 14 key columns of the detail and summary rows, in the order addNames and summaryRows write
// them.
const QStringList kKeyNames = {QStringLiteral("StoreID"), QStringLiteral("StoreCode"), QStringLiteral("StoreName"), QStringLiteral("spid"),
                               QStringLiteral("Code"),    QStringLiteral("name"),      QStringLiteral("PY"),        QStringLiteral("prop"),
                               QStringLiteral("spdl"),    QStringLiteral("sppp"),      QStringLiteral("spxh"),      QStringLiteral("spdw"),
                               QStringLiteral("TypeName"), QStringLiteral("Status")};

void addNames(Cells& c, const ledger::KeyNames& n) {
    c.integer(n.key.store).text(n.storeCode).text(n.storeName).integer(n.key.spid).text(n.code).text(n.name).text(n.py).text(n.prop);
    c.text(n.spdl).text(n.sppp).text(n.spxh).text(n.spdw).text(n.typeName).text(n.key.status);
}

}  // namespace

// Linear search by class name; an undeclared name throws logic_error.
const QueryDefinition& report(const char* className) {
    const QString name = QString::fromLatin1(className);
    for (const QueryDefinition& d : reports())
        if (d.className == name) return d;
    throw std::logic_error(std::string("no stock report declared for ") + className);
}

RowSet detailRows(const std::vector<ledger::DetailRow>& rows) {
    // 14 key columns, then 8 movement columns, in the order of the cells written below.
    QStringList names = kKeyNames;
    names << QStringLiteral("BillName") << QStringLiteral("BillID") << QStringLiteral("dtDate") << QStringLiteral("BillNo")
          << QStringLiteral("ordFlag") << QStringLiteral("sl") << QStringLiteral("je") << QStringLiteral("BillType");
    Cells c(names);
    for (const ledger::DetailRow& r : rows) {
        addNames(c, r.names);
        // dtDate is written as text, as the ledger row holds it.
        c.text(r.billName).integer(r.billId).text(r.dtDate).text(r.billNo).integer(r.ordFlag()).decimal(r.sl).decimal(r.je).integer(r.billType);
        c.endRow();
    }
    return c.finish();
}

RowSet summaryRows(const ledger::Summary& summary) {
    QStringList names = kKeyNames;
    // Two figure columns per Col index, e.g. prefix(qm) + sl and prefix(qm) + je, followed at the
    // end by qmjj.
    for (int i = 0; i < ledger::kColumns; ++i) {
        const QString p = ledger::prefix(ledger::Col(i));
        names << p + QStringLiteral("sl") << p + QStringLiteral("je");
    }
    names << QStringLiteral("qmjj");
    Cells c(names);
    // The names of each store and goods item go into the row set once; the
    // rows that name them share them.
    std::vector<std::array<quint64, 2>> stores(summary.names ? summary.names->stores.size() : 0);
    std::vector<std::array<quint64, 9>> goods(summary.names ? summary.names->goods.size() : 0);
    std::vector<bool> storeKept(stores.size()), goodsKept(goods.size());
    std::vector<std::pair<QString, quint64>> statuses;
    for (const ledger::SummaryRow& r : summary) {
        // The first row of a store keeps its code and name; later rows of that store reuse the
        // handles.
        if (!storeKept[size_t(r.store)]) {
            const ledger::StoreNames& n = summary.store(r);
            stores[size_t(r.store)] = {c.keep(n.utf8(0)), c.keep(n.utf8(1))};
            storeKept[size_t(r.store)] = true;
        }
        if (!goodsKept[size_t(r.goods)]) {
            const ledger::GoodsNames& n = summary.goods(r);
            for (int i = 0; i < ledger::GoodsNames::kCount; ++i) goods[size_t(r.goods)][size_t(i)] = c.keep(n.utf8(i));
            goodsKept[size_t(r.goods)] = true;
        }
        // Conditions are shared the same way, found by linear search in statuses.
        auto status = std::find_if(statuses.begin(), statuses.end(), [&](const auto& s) { return s.first == r.key.status; });
        if (status == statuses.end()) status = statuses.insert(statuses.end(), {r.key.status, c.keep(r.key.status)});
        const auto& s = stores[size_t(r.store)];
        const auto& g = goods[size_t(r.goods)];
        // The 14 key cells: store key, kept store code and name, goods key, then 9 goods handles
        // and the condition (4 + 9 + 1).
        c.integer(r.key.store).kept(s[0]).kept(s[1]).integer(r.key.spid);
        for (quint64 t : g) c.kept(t);
        c.kept(status->second);
        // Then each figure pair of r.f, and the closing average last.
        for (const ledger::Figures& f : r.f) c.decimal(f.sl).decimal(f.je);
        c.decimal(r.qmjj());
        c.endRow();
    }
    return c.finish();
}

RowSet distributionRows(const ledger::Distribution& d) {
    QStringList names;
    // The engine's column names become the row set's names.
    for (const ledger::DistributionColumn& col : d.columns) names << col.name;
    Cells c(names);
    for (const ledger::DistributionRow& r : d.rows) {
        // Each row writes its texts, then a quantity and amount per store, then the total pair, so
        // d.columns must list them in that order.
        for (const QString& t : r.texts) c.text(t);
        for (const ledger::Figures& f : r.stores) c.decimal(f.sl).decimal(f.je);
        c.decimal(r.total.sl).decimal(r.total.je);
        c.endRow();
    }
    return c.finish();
}

std::vector<GridColumn> distributionColumns(const ledger::Distribution& d) {
    std::vector<GridColumn> out;
    for (const ledger::DistributionColumn& col : d.columns) {
        // The width is chosen before the push: columns 1 to 9 get 90, the tenth onward 110.
        const int width = out.size() < 9 ? 90 : 110;
        // Formats by the column's role: the names of quantities hold 数量, of amounts 金额.
        switch (col.role) {
        case ledger::ColumnRole::Text: out.push_back(GridColumn::text(col.name, col.name, width)); break;
        case ledger::ColumnRole::Quantity:
            out.push_back(GridColumn::number(col.name, col.name, QStringLiteral("0.##"), width).zeroBlank());
            break;
        case ledger::ColumnRole::Amount:
            out.push_back(GridColumn::number(col.name, col.name, QStringLiteral("0.00"), width).zeroBlank());
            break;
        }
        // The names are the captions and may hold anything: the component name is the column's place.
        out.back().named(QStringLiteral("gd_ListColumn%1").arg(out.size()));
    }
    return out;
}

RowSet profitRows(const std::vector<ledger::ProfitRow>& rows) {
    // 31 names, matched one to one by the cells below; AutoID carries the document id and LineID
    // the line's id.
    const QStringList names = {QStringLiteral("AutoID"),  QStringLiteral("LineID"),   QStringLiteral("BillType"), QStringLiteral("BillNo"),
                               QStringLiteral("dtDate"),  QStringLiteral("StoreName"), QStringLiteral("UnitName"), QStringLiteral("SHXX"),
                               QStringLiteral("Handler"), QStringLiteral("SPCode"),   QStringLiteral("SPName"),   QStringLiteral("SPPY"),
                               QStringLiteral("spxh"),    QStringLiteral("TypeName"), QStringLiteral("sppp"),     QStringLiteral("spdw"),
                               QStringLiteral("spdl"),    QStringLiteral("prop"),     QStringLiteral("status"),   QStringLiteral("sl"),
                               QStringLiteral("cbj"),     QStringLiteral("dj"),       QStringLiteral("cbje"),     QStringLiteral("je"),
                               QStringLiteral("xslr"),    QStringLiteral("ll"),       QStringLiteral("memo"),     QStringLiteral("OptName"),
                               QStringLiteral("PMemo"),   QStringLiteral("SHNAME"),   QStringLiteral("SHDate")};
    Cells c(names);
    for (const ledger::ProfitRow& r : rows) {
        c.integer(r.billId).integer(r.lineId).integer(r.billType).text(r.billNo).dateTime(r.dtDate).text(r.storeName).text(r.unitName);
        c.text(r.shxx).text(r.handler).text(r.spCode).text(r.spName).text(r.spPy).text(r.spxh).text(r.typeName).text(r.sppp);
        c.text(r.spdw).text(r.spdl).text(r.prop).text(r.status).decimal(r.sl).decimal(r.cbj).decimal(r.dj).decimal(r.figures.cbje);
        c.decimal(r.je).decimal(r.figures.xslr).decimal(r.figures.ll).text(r.memo).text(r.optName).text(r.pmemo).text(r.shName);
        c.dateTime(r.shDate);
        c.endRow();
    }
    return c.finish();
}

ledger::LedgerKey keyOf(const Row& row) {
    // Reads StoreID, spid and Status, key columns that summaryRows writes, so a summary row yields
    // the key of its movements.
    return {row.id(QStringLiteral("StoreID")), row.id(QStringLiteral("spid")), row.text(QStringLiteral("Status"))};
}

}  // namespace lnjxc::stockReports
