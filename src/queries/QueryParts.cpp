/*
 * Builds the shared pieces of query declarations. declare turns a query's Names and shape into a
 * QueryDefinition; Documents shapes take documentSelect and Lines shapes take lineSelect as their
 * select. The anonymous helpers make, picked and choice assemble every filter editor. The column
 * builders fix captions, widths and number formats. lineFrom gives the FROM clause whose aliases
 * lineSelect and goodsColumns rely on.
 */
#include "queries/QueryParts.h"

namespace lnjxc::queries::parts {

namespace {
// Sets only kind, name, caption and column; every other field keeps QueryFilter's default until a
// caller sets it afterwards.
QueryFilter make(FilterKind kind, const QString& name, const QString& caption, const QString& column) {
    QueryFilter f;
    f.kind = kind;
    f.name = name;
    f.caption = caption;
    f.column = column;
    return f;
}
// Takes the filter by value and returns the copy with its picker form and pick restriction; with
// no pick given, an empty PickFilter is stored.
QueryFilter picked(QueryFilter f, const QString& picker, const PickFilter& pick = {}) {
    f.picker = picker;
    f.pick = pick;
    return f;
}
// A fixed dropdown whose values mirror items one for one, so the chosen text itself is compared;
// e.g. {"", 配件, 商品, 其它} gives the same four values, the first empty. Choices start hidden.
QueryFilter choice(const QString& name, const QString& caption, const QString& column, const QStringList& items) {
    QueryFilter f = make(FilterKind::Choice, name, caption, column);
    f.items = items;
    for (const QString& i : items) f.values << i;
    f.hidden = true;
    return f;
}
}  // namespace

// className, formName and rights are read as Latin-1, but title as UTF-8, so only the title may
// carry Chinese text.
QueryDefinition declare(const Names& n, const QueryFamily& family, QueryShape shape) {
    QueryDefinition d;
    d.className = QString::fromLatin1(n.className);
    d.formName = QString::fromLatin1(n.formName);
    d.title = QString::fromUtf8(n.title);
    d.rightsPrefix = QString::fromLatin1(n.rights);
    d.shape = shape;
    d.family = family;
    d.kindVariable = family.choosable;
    // Only Documents and Lines set a delete table, select and order; Groups leaves them empty for
    // the caller to fill.
    switch (shape) {
    case QueryShape::Documents:
        d.deleteTable = QStringLiteral("tRKMaster");
        d.sql.select = documentSelect();
        d.sql.orderBy = QStringLiteral("A.dtDate, A.AutoID");
        break;
    case QueryShape::Lines:
        d.deleteTable = QStringLiteral("tRKMaster");
        // Lines of one document share A.AutoID, so the row key is the line's own id under its
        // lineSelect alias.
        d.keyField = QStringLiteral("autoid_1");
        d.sql.select = lineSelect();
        // B.autoid keeps the lines of one document in entry order; both orders break date ties by
        // A.AutoID.
        d.sql.orderBy = QStringLiteral("A.dtDate, A.AutoID, B.autoid");
        break;
    case QueryShape::Groups:
        break;
    }
    return d;
}

QueryFilter period(const QString& caption) { return make(FilterKind::Period, QStringLiteral("dt_Begin"), caption, QStringLiteral("A.dtDate")); }
QueryFilter billNo() { return make(FilterKind::Contains, QStringLiteral("edt_BillNo"), QStringLiteral("单据编号："), QStringLiteral("A.BillNo")); }

QueryFilter store(const QString& column, const QString& name, const QString& caption) {
    // The column is the caller's, so a second store alias can use this with its own name; the
    // picker lists only store entries.
    return picked(make(FilterKind::Contains, name, caption, column), QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::Store));
}

QueryFilter partner(const QString& column, const QString& caption, const QStringList& types) {
    // Named edt_Vendor whatever partner types it covers; the unit picker is limited to `types`.
    return picked(make(FilterKind::Contains, QStringLiteral("edt_Vendor"), caption, column), QStringLiteral("fm_Units"),
                  PickFilter::ofTypes(types));
}

QueryFilter text(const QString& name, const QString& caption, const QString& column) {
    return make(FilterKind::Contains, name, caption, column);
}

QueryFilter handler() {
    return picked(make(FilterKind::Contains, QStringLiteral("edt_Handler"), QStringLiteral("经 手 人："), QStringLiteral("A.Handler")),
                  QStringLiteral("fm_Employee"));
}

// Compares the approval date column, not a flag.
QueryFilter approval() { return make(FilterKind::Approval, QStringLiteral("cmb_SH"), QStringLiteral("审核状态："), QStringLiteral("A.SHDate")); }
// Has no column of its own.
QueryFilter kind() { return make(FilterKind::Kind, QStringLiteral("cmb_BillType"), QStringLiteral("单据类型："), QString()); }

QueryFilter sourceOrUse(const QString& caption) {
    // COALESCE counts an entry with a null stop as not stopped, so it still appears in the list.
    QueryFilter f = make(FilterKind::Equals, QStringLiteral("cmb_LY"), caption, QStringLiteral("A.wply"));
    // Item sources (kind 6) before item uses (kind 8).
    f.fillSql = QStringLiteral("SELECT name FROM tBase WHERE COALESCE(stop, 0) <> 1 AND ccode IN (6, 8) ORDER BY ccode, code");
    return f;
}

std::vector<QueryFilter> goods() {
    // The class tree also carries its class table in column2.
    QueryFilter classTree = picked(make(FilterKind::ClassTree, QStringLiteral("edt_Type"), QStringLiteral("所属分类："), QStringLiteral("C.TypeID")),
                                   QStringLiteral("fm_ProductClass"));
    classTree.column2 = QStringLiteral("tProductClass");
    QueryFilter category = picked(make(FilterKind::Contains, QStringLiteral("edt_spdl"), QStringLiteral("大类："), QStringLiteral("C.spdl")),
                                  QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::GoodsCategory));
    category.hidden = true;
    return {make(FilterKind::Contains, QStringLiteral("edt_Code"), QStringLiteral("物品编码："), QStringLiteral("C.Code")),
            picked(make(FilterKind::Contains, QStringLiteral("edt_Name"), QStringLiteral("物品名称："), QStringLiteral("C.Name")),
                   QStringLiteral("fm_Product")),
            make(FilterKind::Contains, QStringLiteral("edt_PY"), QStringLiteral("物品助记码"), QStringLiteral("C.PY")),
            make(FilterKind::Contains, QStringLiteral("edt_XH"), QStringLiteral("规格型号："), QStringLiteral("C.spxh")),
            classTree,
            picked(make(FilterKind::Contains, QStringLiteral("edt_PP"), QStringLiteral("物品品牌："), QStringLiteral("C.sppp")),
                   QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::Brand)),
            category,
            choice(QStringLiteral("cmb_prop"), QStringLiteral("物品属性："), QStringLiteral("C.prop"),
                   {QString(), QStringLiteral("配件"), QStringLiteral("商品"), QStringLiteral("其它")}),
            choice(QStringLiteral("cmb_Status"), QStringLiteral("物品状态："), QStringLiteral("B.status"),
                   {QString(), QStringLiteral("完好"), QStringLiteral("破损")})};
}

// Billing number column that also counts the rows.
GridColumn billNoColumn() { return GridColumn::text(QStringLiteral("BillNo"), QStringLiteral("单据编号"), 100).count(); }

GridColumn kindColumn(const QueryFamily& family) {
    // The lambda holds its own copy of family, so the column stays usable after the caller's
    // family is gone.
    return GridColumn::text(QStringLiteral("BillType"), QStringLiteral("单据类型"), 60).shownAs([family](const QVariant& v) {
        return family.shortText(v.toInt());
    });
}

GridColumn dateColumn() { return GridColumn::date(QStringLiteral("dtDate"), QStringLiteral("单据日期"), QStringLiteral("yyyy-MM-dd"), 80); }
GridColumn textColumn(const QString& field, const QString& caption, int width) { return GridColumn::text(field, caption, width); }

GridColumn money(const QString& field, const QString& caption, bool sum, int width) {
    GridColumn c = GridColumn::number(field, caption, QStringLiteral("0.00"), width);
    if (sum) c.sum(QStringLiteral("0.00"));
    return c;
}

GridColumn quantity(const QString& field, const QString& caption, bool sum, int width) {
    // "0.##" drops trailing zeros, e.g. 2.50 shows as 2.5 and 3.00 as 3, in cells and footer
    // alike.
    GridColumn c = GridColumn::number(field, caption, QStringLiteral("0.##"), width);
    if (sum) c.sum(QStringLiteral("0.##"));
    return c;
}

GridColumn approvedAt(const QString& caption) { return GridColumn::dateTime(QStringLiteral("SHDate"), caption, 140); }

// The fields are the aliases of lineSelect (SPCode, SPName, SPPY, TypeName ...), so these columns
// suit line rows.
std::vector<GridColumn> goodsColumns() {
    return {textColumn(QStringLiteral("SPCode"), QStringLiteral("物品编码"), 80),
            textColumn(QStringLiteral("SPName"), QStringLiteral("物品名称"), 100),
            textColumn(QStringLiteral("SPPY"), QStringLiteral("助记码"), 60),
            textColumn(QStringLiteral("spxh"), QStringLiteral("规格型号"), 100),
            textColumn(QStringLiteral("TypeName"), QStringLiteral("所属分类"), 80),
            textColumn(QStringLiteral("sppp"), QStringLiteral("品牌"), 80),
            textColumn(QStringLiteral("spdl"), QStringLiteral("物品大类"), 80).hidden(),
            textColumn(QStringLiteral("prop"), QStringLiteral("物品属性"), 80).hidden(),
            textColumn(QStringLiteral("spdw"), QStringLiteral("单位"), 60),
            textColumn(QStringLiteral("status"), QStringLiteral("状态"), 60).hidden()};
}

// Here B is the table giving StoreName, unlike lineFrom where B is tRKDetail; a document statement
// must alias its store table B.
QString documentSelect() {
    return QStringLiteral(
        "A.AutoID AS AutoID, A.BillNo AS BillNo, A.BillType AS BillType, A.dtDate AS dtDate, A.StoreID AS StoreID, "
        "B.Name AS StoreName, A.Handler AS Handler, A.zsl AS zsl, A.zje AS zje, A.OptName AS OptName, A.memo AS memo, "
        "A.SHName AS SHName, A.SHDate AS SHDate");
}

// The header memo is aliased PMemo so that memo stays the line's own.
QString lineSelect() {
    return QStringLiteral(
        "A.AutoID AS AutoID, A.BillType AS BillType, A.BillNo AS BillNo, A.dtDate AS dtDate, A.OptName AS OptName, "
        "A.Handler AS Handler, A.memo AS PMemo, A.SHDate AS SHDate, A.SHName AS SHNAME, D.Name AS StoreName, "
        "F.Name AS TypeName, B.autoid AS autoid_1, B.spid AS spid, B.sl AS sl, B.dj AS dj, B.je AS je, B.status AS status, "
        "B.memo AS memo, C.Code AS SPCode, C.Name AS SPName, C.PY AS SPPY, C.prop AS prop, C.spdl AS spdl, C.sppp AS sppp, "
        "C.spxh AS spxh, C.spdw AS spdw");
}

QString lineFrom(bool partner, bool secondStore) {
    // Every join is LEFT, so a document without lines still gives one row, its line and goods
    // columns null.
    QString from = QStringLiteral(
        "tRKMaster A LEFT JOIN tRKDetail B ON A.BillNo = B.BillNo LEFT JOIN tProduct C ON B.spid = C.AutoID "
        "LEFT JOIN tBase D ON A.StoreID = D.AutoID LEFT JOIN tProductClass F ON C.TypeID = F.AutoID");
    // Columns of E or G in a select need the matching flag, or the alias is undefined.
    if (partner) from += QStringLiteral(" LEFT JOIN tUnit E ON A.UnitID = E.AutoID");
    if (secondStore) from += QStringLiteral(" LEFT JOIN tBase G ON A.StoreID2 = G.AutoID");
    return from;
}

}  // namespace lnjxc::queries::parts
