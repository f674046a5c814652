/*
 * Describes the four parts document kinds: the repair requisition, the consumption and return that
 * draw on its lines, and the old-parts intake. Each kind is a DocumentKind built once on first
 * use, with its header parts, labels, line columns, report fields and, for three of them, approval
 * rules. The rules ask DocumentService before the approval question, using refuseDrawing for the
 * consumption and the return and the list of approved drawing documents for the requisition. The
 * picker's queries are here too: findRequisitions lists approved requisitions with open lines
 * under a filter, openRequisitionLines lists one requisition's open lines, and readDrawnLines
 * turns the chosen line ids into document lines along with the requisition's header.
 */
#include "service/RequisitionKinds.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Messages.h"
#include "documents/DocumentTexts.h"
#include "stock/DocumentService.h"
#include "stock/StockMessages.h"

namespace lnjxc::service {

using namespace lnjxc::documents;

// An empty string means the drawing is allowed, and otherwise the text is the reason. Database
// errors are not caught here; DrawnRules catches them.
QString refuseDrawing(Tfm_DM& dm, const QString& billNo, TBillType kind) {
    const std::optional<StockRefusal> r = DocumentService(dm).drawingRefusal(billNo, kind);
    return r ? stockText::reason(*r) : QString();
}

namespace {

// ---------------------------------------------------------------- rules

QString linkedRefusal(StockRefusalKind kind, const QStringList& bills) {
    // A StockRefusal is built only so that the stock module's wording is reused for the message.
    StockRefusal r;
    r.kind = kind;
    r.bills = bills;
    return stockText::reason(r);
}

// The requisition: not taken back while approved consumption or return
// documents draw on its lines (asked before the question; the stock procedure
// asks again under lock).
class RequisitionRules : public DocumentRules {
public:
    // An empty result allows unapproval. A read failure returns its message as the refusal, so a
    // failed check also blocks.
    QString refuseUnapproval(DocumentModel& doc) const override {
        try {
            const QStringList bills = DocumentService(doc.dm()).approvedDrawingDocuments(doc.header().bill.BillNo);
            return bills.isEmpty() ? QString() : linkedRefusal(StockRefusalKind::RequisitionInUse, bills);
        } catch (const DbError& e) {
            return docText::readFailed(e);
        }
    }
};

// Consumption and return: not approved while a requisition they draw on is
// unapproved, nor when they would take a requisition line's consumed or
// returned quantity past its bounds (more than is open, or below what was
// drawn); asked before the question, the stock procedure asks again under
// lock, and also refuses lines whose requisition line is gone.
class DrawnRules : public DocumentRules {
public:
    // The document's own number and kind are checked, and the text from refuseDrawing is returned
    // as is.
    QString refuseApproval(DocumentModel& doc) const override {
        try {
            return refuseDrawing(doc.dm(), doc.header().bill.BillNo, doc.kind().kind);
        } catch (const DbError& e) {
            return docText::readFailed(e);
        }
    }
};

// The kinds keep the addresses of these objects, so they are file-level constants that live as
// long as the program.
const RequisitionRules kRequisitionRules;
const DrawnRules kDrawnRules;

// ---------------------------------------------------------------- descriptions

ReportAlias alias(const char* field, const char16_t* caption) { return {QString::fromLatin1(field), QString::fromUtf16(caption)}; }

// A display-only column with no editor. With shown set to false it is also hidden in the grid.
LineColumn plain(const char* field, const char16_t* caption, int width, bool shown = true) {
    LineColumn c = lineColumn(field, caption, width, CellEditor::None, false);
    if (!shown) c.grid.hidden();
    return c;
}

// editable switches both the cell editor (Number or None) and the column's editable flag together.
LineColumn number(const char* field, const char16_t* caption, int width, const char* format, bool editable) {
    return numberColumn(field, caption, width, format, editable ? CellEditor::Number : CellEditor::None, editable);
}

// The remark is typed in every parts kind and is limited to 300 characters.
LineColumn memoColumn() {
    LineColumn memo = lineColumn("memo", u"备注", 110, CellEditor::Text, true);
    memo.maxLength = 300;
    return memo;
}

// The choices are sound and damaged. When not editable, the column still shows the line's value.
LineColumn statusColumn(bool editable) {
    LineColumn status = lineColumn("status", u"状态", 60, editable ? CellEditor::Choice : CellEditor::None, editable);
    status.items = {statusSound(), statusDamaged()};
    return status;
}

// Code, name, class and brand (hidden), model, barcode, attribute, unit: the
// goods of a line. Typed and picked only where the lines are entered by hand.
std::vector<LineColumn> goodsColumns(bool entered) {
    // The code column also carries the record-count footer.
    LineColumn code = lineColumn("Code", u"物品编码", 80, entered ? CellEditor::Goods : CellEditor::None, entered);
    code.grid.count(QStringLiteral("记录数：0"));
    return {code,
            plain("name", u"物品名称", 100),
            plain("spdl", u"物品大类", 100, false),
            plain("sppp", u"物品品牌", 100, false),
            plain("spxh", u"规格型号", 100),
            plain("sptm", u"条码", 100),
            plain("prop", u"物品属性", 80),
            plain("spdw", u"单位", 60)};
}

// The lines' report fields: the quantity's caption, then condition, remark and goods.
std::vector<ReportAlias> lineFields(const char16_t* quantity, bool money) {
    // For example, with money set the fields are sl, dj, status, memo, Code, prop, spdl, sppp,
    // spdw, je, name, spxh and sptm, which is thirteen. Without money, dj and je drop out, leaving
    // eleven.
    std::vector<ReportAlias> f{alias("sl", quantity)};
    if (money) f.push_back(alias("dj", u"单价"));
    for (const ReportAlias& a : {alias("status", u"状态"), alias("memo", u"备注"), alias("Code", u"物品编码"), alias("prop", u"物品属性"),
                                 alias("spdl", u"物品大类"), alias("sppp", u"物品品牌"), alias("spdw", u"单位")})
        f.push_back(a);
    if (money) f.push_back(alias("je", u"金额"));
    for (const ReportAlias& a : {alias("name", u"物品名称"), alias("spxh", u"规格型号"), alias("sptm", u"条码")}) f.push_back(a);
    return f;
}

// What the four kinds share: a store, the employee who takes or brings the
// parts, the service ticket's number; no partner and no payment.
DocumentKind partsKind(TBillType kind, int autoApproveRow) {
    // parts is assigned, not or-ed, so whatever flags kindWithoutPartner set are replaced by these
    // two. Each kind then adds its own flags.
    DocumentKind d = kindWithoutPartner(kind, autoApproveRow);
    d.parts = hpPerson | hpTicketNo;
    d.personLabel = QStringLiteral("领 用 人：");
    d.ticketLabel = QStringLiteral("接件单号：");
    d.noPerson = QStringLiteral("对不起,领用人不能为空!");
    return d;
}

// Consumption and return: lines only from the picker; quantity, price (where
// shown) and remark are what can be changed.
std::vector<LineColumn> drawnColumns(const char16_t* quantity, bool money) {
    // Goods, status and cost price are read-only because they come from the requisition line.
    // Quantity is editable and summed. Price is editable only with money and otherwise hidden.
    std::vector<LineColumn> cols = goodsColumns(false);
    cols.push_back(statusColumn(false));
    cols.push_back(number("cbj", u"成本价", 70, "0.00", false));
    cols.push_back(number("sl", quantity, 61, "0.##", true));
    cols.back().grid.sum(QStringLiteral("0.##"));
    cols.push_back(number("dj", u"单价", 70, "0.00", money));
    if (!money) cols.back().grid.hidden();
    cols.push_back(number("je", u"金额", 78, "0.00", false));
    // The total uses two decimals where money is shown. The hidden total keeps up to four.
    cols.back().grid.sum(money ? QStringLiteral("0.00") : QStringLiteral("0.00##"));
    if (!money) cols.back().grid.hidden();
    cols.push_back(memoColumn());
    return cols;
}

}  // namespace

const DocumentKind& repairRequisition() {
    // Built by a lambda on the first call. Each later call returns the same object.
    static const DocumentKind k = [] {
        DocumentKind d = partsKind(TBillType::btLY, 7);
        d.parts |= hpMemoInHeader;
        d.priceColumn = QStringLiteral("lsj");
        d.billNoLabel = QStringLiteral("领用单号：");
        d.storeLabel = QStringLiteral("出库仓库：");
        d.memoLabel = QStringLiteral("备    注：");
        d.noNumber = QStringLiteral("对不起,领用单号不能为空!");
        d.noLines = QStringLiteral("对不起,请录入领用物品明细!");
        std::vector<LineColumn> cols = goodsColumns(true);
        cols.push_back(statusColumn(true));
        // The current stock column is marked entryOnly. It exists only for kinds whose lines are
        // typed by hand, which here are the requisition and the intake.
        LineColumn stock = number("CurKC", u"当前库存", 61, "0.##", false);
        stock.entryOnly = true;
        cols.push_back(stock);
        cols.push_back(number("cbj", u"成本价", 70, "0.00", false));
        cols.push_back(number("sl", u"数量", 61, "0.##", true));
        cols.back().grid.sum(QStringLiteral("0.##"));
        cols.push_back(number("dj", u"单价", 70, "0.00", false));
        cols.back().grid.hidden();
        cols.push_back(number("je", u"金额", 78, "0.00", false));
        cols.back().grid.sum(QStringLiteral("0.00##"));
        cols.back().grid.hidden();
        cols.push_back(memoColumn());
        d.lines = std::move(cols);
        d.headerFields = {alias("BillNo", u"领用单号"), alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                          alias("Handler", u"经手人"),  alias("StoreName", u"出库仓库"), alias("LYR", u"领用人"),
                          alias("JJDH", u"接件单号"),   alias("zsl", u"总数量")};
        d.lineFields = lineFields(u"数量", false);
        d.rules = &kRequisitionRules;
        return d;
    }();
    return k;
}

const DocumentKind& requisitionConsumption() {
    static const DocumentKind k = [] {
        DocumentKind d = partsKind(TBillType::btHY, 8);
        // hpDrawn makes TPartsDocumentForm add the requisition box and its picker to this kind.
        d.parts |= hpDrawn | hpDiscount | hpTotals;
        d.billNoLabel = QStringLiteral("耗用单号：");
        d.storeLabel = QStringLiteral("出库仓库：");
        d.openLabel = QStringLiteral("应收金额：");
        d.noNumber = QStringLiteral("对不起,耗用单号不能为空!");
        d.noLines = QStringLiteral("对不起,请录入耗用物品明细!");
        // Money is shown, so the consumption's price can be changed and its amount is visible.
        d.lines = drawnColumns(u"耗用数量", true);
        d.headerFields = {alias("BillNo", u"耗用单号"), alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                          alias("Handler", u"经手人"),  alias("yhe", u"优惠金额"),     alias("zje", u"总金额"),
                          alias("StoreName", u"出库仓库"), alias("LYR", u"领用人"),   alias("JJDH", u"接件单号"),
                          alias("zsl", u"总数量")};
        d.lineFields = lineFields(u"耗用数量", true);
        d.rules = &kDrawnRules;
        return d;
    }();
    return k;
}

const DocumentKind& requisitionReturn() {
    static const DocumentKind k = [] {
        DocumentKind d = partsKind(TBillType::btTH, 9);
        d.parts |= hpDrawn | hpPaidKept | hpMemoInHeader;
        d.billNoLabel = QStringLiteral("退回单号：");
        d.storeLabel = QStringLiteral("入库仓库：");
        d.memoLabel = QStringLiteral("备    注：");
        d.noNumber = QStringLiteral("对不起,退回单号不能为空!");
        d.noLines = QStringLiteral("对不起,请录入退回物品明细!");
        // No money: price and amount are hidden, and only quantity and remark can be changed.
        d.lines = drawnColumns(u"数量", false);
        d.headerFields = {alias("BillNo", u"退回单号"), alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                          alias("Handler", u"经手人"),  alias("StoreName", u"入库仓库"), alias("LYR", u"领用人"),
                          alias("JJDH", u"接件单号"),   alias("zsl", u"总数量")};
        d.lineFields = lineFields(u"数量", false);
        d.rules = &kDrawnRules;
        return d;
    }();
    return k;
}

const DocumentKind& oldPartsIntake() {
    static const DocumentKind k = [] {
        // Never approved by saving: no automatic-approval row.
        DocumentKind d = partsKind(TBillType::btRJ, 0);
        d.parts |= hpDiscount | hpTotals;
        d.priceColumn = QStringLiteral("zxjj");
        d.numberFixed = true;
        d.billNoLabel = QStringLiteral("入库单号：");
        d.storeLabel = QStringLiteral("入库仓库：");
        d.personLabel = QStringLiteral("退 件 人：");
        d.openLabel = QStringLiteral("应付金额：");
        d.noNumber = QStringLiteral("对不起,入库单号不能为空!");
        d.noPerson = QStringLiteral("对不起,退件人不能为空!");
        d.noLines = QStringLiteral("对不起,请录入入库物品明细!");
        // A new line in the intake starts as damaged rather than sound.
        d.newLineStatus = statusDamaged();
        std::vector<LineColumn> cols = goodsColumns(true);
        cols.push_back(statusColumn(true));
        LineColumn stock = number("CurKC", u"当前库存", 61, "0.##", false);
        stock.entryOnly = true;
        cols.push_back(stock);
        cols.push_back(number("sl", u"数量", 61, "0.##", true));
        cols.back().grid.sum(QStringLiteral("0.##"));
        // The intake is the only kind here whose price is typed.
        cols.push_back(number("dj", u"单价", 70, "0.00", true));
        cols.push_back(number("je", u"金额", 78, "0.00", false));
        cols.back().grid.sum(QStringLiteral("0.00"));
        cols.push_back(memoColumn());
        d.lines = std::move(cols);
        d.headerFields = {alias("BillNo", u"入库单号"), alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                          alias("Handler", u"经手人"),  alias("yhe", u"优惠金额"),     alias("zje", u"总金额"),
                          alias("StoreName", u"入库仓库"), alias("zsl", u"总数量"),   alias("JJDH", u"接件单号"),
                          alias("LYR", u"退件人")};
        // No rules object is set, so approval follows the generic document behaviour only.
        d.lineFields = lineFields(u"数量", true);
        return d;
    }();
    return k;
}

void addRequisitionKinds() {
    for (const DocumentKind* k : {&repairRequisition(), &requisitionConsumption(), &requisitionReturn(), &oldPartsIntake()})
        addDocumentKind(*k);
}

// ---------------------------------------------------------------- the picker

RequisitionSearch findRequisitions(Tfm_DM& dm, const RequisitionFilter& f) {
    // The goods and quantity conditions go inside the subquery on lines, and the others go on the
    // header. The parameters must follow the placeholders' order: the bill type, then the line
    // parameters, then the header ones. For example, goods "x" with a start date gives the bill
    // type, two patterns for "x", then the start of that day.
    RequisitionSearch out;
    QString lineWhere;
    QVariantList lineParams;
    if (const QString goods = f.goods.trimmed(); !goods.isEmpty()) {
        lineWhere += QStringLiteral(" AND spid IN (SELECT AutoID FROM tProduct WHERE code LIKE ? OR name LIKE ?)");
        lineParams << Dialect::containsPattern(goods) << Dialect::containsPattern(goods);
    }
    if (const QString quantity = f.quantity.trimmed(); !quantity.isEmpty()) {
        // The quantity is a number or no condition at all: never statement text.
        Decimal q;
        switch (Decimal::parse(quantity, &q)) {
        case Decimal::Parse::Ok: break;
        case Decimal::Parse::Invalid: out.refusal = QStringLiteral("对不起,领用数必须是数字!"); return out;
        case Decimal::Parse::OutOfRange: out.refusal = lnjxc::text(Text::ValueOutOfRange); return out;
        }
        // A null line quantity counts as 0, so typing 0 also matches those lines.
        lineWhere += QStringLiteral(" AND COALESCE(sl, 0) = ?");
        lineParams << q.toVariant();
    }
    QString where;
    QVariantList params{toInt(TBillType::btLY)};
    params += lineParams;
    if (f.begin.isValid()) {
        where += QStringLiteral(" AND A.dtDate >= ?");
        params << f.begin.startOfDay();
    }
    if (f.end.isValid()) {
        where += QStringLiteral(" AND A.dtDate < ?");
        // The end is exclusive at the next day's start. For example, an end of the 10th becomes
        // "before the 11th at 00:00", which keeps every time on the 10th.
        params << f.end.addDays(1).startOfDay();
    }
    // Blank text adds no condition. Otherwise the trimmed text becomes a contains pattern, and
    // every condition is ANDed.
    auto contains = [&](const QString& column, const QString& typed) {
        if (typed.trimmed().isEmpty()) return;
        where += QStringLiteral(" AND ") + column + QStringLiteral(" LIKE ?");
        params << Dialect::containsPattern(typed.trimmed());
    };
    contains(QStringLiteral("A.BillNo"), f.billNo);
    contains(QStringLiteral("D.name"), f.person);
    contains(QStringLiteral("A.JJDH"), f.ticketNo);
    try {
        // Only approved requisitions of the requisition type are listed, and only those with at
        // least one line whose sl minus hys minus gfs is not zero, nulls counting as 0. The goods
        // and quantity conditions must hold on that same open line. For example, sl 5, hys 3 and
        // gfs 2 leave 0, so that line does not count.
        out.rows = dm.rows(QStringLiteral("SELECT A.AutoID, A.BillNo, A.dtDate, A.OptName, A.StoreID, A.LYRID, A.Handler, A.JJDH, "
                                          "A.SHName, A.SHDate, A.memo, B.name AS StoreName, D.name AS LYR FROM tRKMaster A "
                                          "LEFT JOIN tBase B ON A.StoreID = B.AutoID LEFT JOIN tEmployee D ON A.LYRID = D.AutoID "
                                          "WHERE A.BillType = ? AND A.SHDate IS NOT NULL AND A.BillNo IN (SELECT BillNo FROM tRKDetail "
                                          "WHERE COALESCE(sl, 0) - COALESCE(hys, 0) - COALESCE(gfs, 0) <> 0") +
                               lineWhere + QStringLiteral(")") + where + QStringLiteral(" ORDER BY A.AutoID"),
                           params);
    } catch (const DbError& e) {
        // A read failure becomes a refusal with no rows. The picker then empties both grids.
        out.rows = RowSet();
        out.refusal = docText::readFailed(e);
    }
    return out;
}

namespace {
// Both queries below read the same columns, so their rows carry the same field names.
const QString kLineSelect = QStringLiteral(
    "SELECT A.autoid, A.BillNo, A.spid, A.sl, A.dj, A.je, A.status, A.memo, A.cbj, A.hys, A.gfs, B.code AS Code, B.name AS Name, "
    "B.prop AS prop, B.spdl AS spdl, B.sppp AS sppp, B.spxh AS spxh, B.spdw AS spdw, B.sptm AS sptm "
    "FROM tRKDetail A LEFT JOIN tProduct B ON A.spid = B.AutoID ");
}

RowSet openRequisitionLines(Tfm_DM& dm, const QString& billNo) {
    // The same rule for an open line as in findRequisitions, for one trimmed number, in autoid
    // order. A database error goes to the caller, and loadLines catches it.
    return dm.rows(kLineSelect + QStringLiteral("WHERE COALESCE(A.sl, 0) - COALESCE(A.hys, 0) - COALESCE(A.gfs, 0) <> 0 AND A.BillNo = ? "
                                                "ORDER BY A.autoid"),
                   {billNo.trimmed()});
}

DrawnLines readDrawnLines(Tfm_DM& dm, const std::vector<qint64>& lineIds) {
    DrawnLines out;
    if (lineIds.empty()) return out;
    // One placeholder is made per id, so the list is never built into the statement text.
    QStringList marks;
    QVariantList ids;
    for (qint64 id : lineIds) {
        marks << QStringLiteral("?");
        ids << id;
    }
    const RowSet rs = dm.rows(kLineSelect + QStringLiteral("WHERE A.autoid IN (") + marks.join(QLatin1Char(',')) +
                                  QStringLiteral(") ORDER BY A.autoid"),
                              ids);
    for (const Row& r : rs) {
        DocLine l;
        BillLine& b = l.bill;
        b.spid = r.id(QStringLiteral("spid"));
        // The open quantity at the requisition line's price.
        b.sl = r.decimal(QStringLiteral("sl")) - r.decimal(QStringLiteral("hys")) - r.decimal(QStringLiteral("gfs"));
        b.dj = r.decimal(QStringLiteral("dj"));
        b.je = b.sl * b.dj;
        b.status = r.text(QStringLiteral("status"));
        b.memo = r.text(QStringLiteral("memo"));
        b.cbj = r.decimal(QStringLiteral("cbj"));
        // Each new line keeps the id of the requisition line it comes from.
        b.LYDetailID = r.id(QStringLiteral("autoid"));
        l.Code = r.text(QStringLiteral("Code"));
        l.Name = r.text(QStringLiteral("Name"));
        l.prop = r.text(QStringLiteral("prop"));
        l.spdl = r.text(QStringLiteral("spdl"));
        l.sppp = r.text(QStringLiteral("sppp"));
        l.spxh = r.text(QStringLiteral("spxh"));
        l.spdw = r.text(QStringLiteral("spdw"));
        l.sptm = r.text(QStringLiteral("sptm"));
        // The requisition number comes from the first row in autoid order. If the ids span several
        // requisitions, the header read below is the first one's.
        if (out.requisitionNo.isEmpty()) out.requisitionNo = r.text(QStringLiteral("BillNo"));
        out.lines.push_back(std::move(l));
    }
    // If no rows were found there is no header query, and headerFound stays false.
    if (out.requisitionNo.isEmpty()) return out;
    const RowSet h = dm.rows(QStringLiteral("SELECT A.StoreID, A.LYRID, A.Handler, A.JJDH, A.memo, B.name AS StoreName, D.name AS LYR "
                                            "FROM tRKMaster A LEFT JOIN tBase B ON A.StoreID = B.AutoID "
                                            "LEFT JOIN tEmployee D ON A.LYRID = D.AutoID WHERE A.BillType = ? AND A.BillNo = ?"),
                             {toInt(TBillType::btLY), out.requisitionNo});
    // If the header row is missing, the lines are still returned, but headerFound stays false and
    // takePicked leaves the document's header alone.
    if (h.isEmpty()) return out;
    const Row& r = h.first();
    out.headerFound = true;
    out.StoreID = r.id(QStringLiteral("StoreID"));
    out.LYRID = r.id(QStringLiteral("LYRID"));
    out.StoreName = r.text(QStringLiteral("StoreName"));
    out.LYR = r.text(QStringLiteral("LYR"));
    out.Handler = r.text(QStringLiteral("Handler"));
    out.JJDH = r.text(QStringLiteral("JJDH"));
    out.memo = r.text(QStringLiteral("memo"));
    return out;
}

}  // namespace lnjxc::service
