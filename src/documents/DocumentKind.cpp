/*
 * Holds the pieces each stock document kind is declared from: line-column builders, a
 * case-insensitive table between line field names and LineField, the template's DocumentRules, and
 * the purchase receipt's description. Other kinds copy the purchase receipt and change what
 * differs, either by hand or through kindWithoutPartner. The template rules act on a DocumentModel
 * only through putLineValue, line, header, kind and readStock. Kinds are reached through one
 * static list of pointers, which addDocumentKind extends and findKind searches by TBillType.
 */
#include "documents/DocumentKind.h"

#include "data/Database.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"
#include "documents/TradeKinds.h"

#include <algorithm>

namespace lnjxc::documents {

namespace {

struct FieldName {
    LineField field;
    const char* name;
};
// Names written exactly as the line query and the goods query alias their columns. fillGoods reads
// a product row by lineFieldName, so each name here must match an alias in those queries.
constexpr FieldName kFieldNames[] = {
    {LineField::spid, "spid"}, {LineField::Code, "Code"}, {LineField::Name, "name"}, {LineField::prop, "prop"},
    {LineField::spdl, "spdl"}, {LineField::sppp, "sppp"}, {LineField::spxh, "spxh"}, {LineField::spdw, "spdw"},
    {LineField::sptm, "sptm"}, {LineField::status, "status"}, {LineField::CurKC, "CurKC"}, {LineField::sl, "sl"},
    {LineField::dj, "dj"}, {LineField::je, "je"}, {LineField::memo, "memo"}, {LineField::cbj, "cbj"},
    {LineField::kcsl, "kcsl"}, {LineField::yksl, "yksl"}, {LineField::kcdj, "kcdj"}, {LineField::TJCE, "TJCE"},
};

}  // namespace

LineColumn lineColumn(const char* field, const char16_t* caption, int width, CellEditor editor, bool focusable) {
    LineColumn c;
    // The field name is Latin-1 and the caption UTF-16, so Chinese captions pass through
    // unchanged.
    c.grid = GridColumn::text(QString::fromLatin1(field), QString::fromUtf16(caption), width);
    c.editor = editor;
    c.focusable = focusable;
    return c;
}

LineColumn numberColumn(const char* field, const char16_t* caption, int width, const char* format, CellEditor editor, bool focusable) {
    LineColumn c = lineColumn(field, caption, width, editor, focusable);
    c.grid.kind = ColumnKind::Number;
    c.grid.format = QString::fromLatin1(format);
    return c;
}

// The match ignores case: "NAME", "Name" and "name" all give LineField::Name. Any name not in the
// table gives None.
LineField lineFieldOf(const QString& name) {
    for (const FieldName& f : kFieldNames)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return f.field;
    return LineField::None;
}

// Returns the table's spelling, for example "name" for LineField::Name. It is empty for None and
// for any field missing from the table.
QString lineFieldName(LineField field) {
    for (const FieldName& f : kFieldNames)
        if (f.field == field) return QLatin1String(f.name);
    return {};
}

// TJCE counts as a number even though it is never stored, so putLineValue updates its blank bit
// too. Every other listed field is a Decimal member of the line.
bool isNumberField(LineField f) {
    switch (f) {
    case LineField::CurKC:
    case LineField::sl:
    case LineField::dj:
    case LineField::je:
    case LineField::cbj:
    case LineField::kcsl:
    case LineField::yksl:
    case LineField::kcdj:
    case LineField::TJCE: return true;
    default: return false;
    }
}

// A kind with no rules of its own behaves exactly as the template.
const DocumentRules& DocumentKind::rulesOrTemplate() const { return rules ? *rules : DocumentRules::templateRules(); }

// ---------------------------------------------------------------- the template's rules

const DocumentRules& DocumentRules::templateRules() {
    // Built once on first use and shared by every kind whose rules pointer is null.
    static const DocumentRules rules;
    return rules;
}

void DocumentRules::fillGoods(DocumentModel& doc, int row, const Row& goods) const {
    // These eight fields are read from the goods row under lineFieldName, so the row must carry
    // columns aliased "Code", "name", "prop" and so on.
    for (LineField f : {LineField::Code, LineField::Name, LineField::prop, LineField::spdl, LineField::sptm, LineField::sppp,
                        LineField::spxh, LineField::spdw})
        doc.putLineValue(row, f, goods.text(lineFieldName(f)));
    const QString price = doc.kind().priceColumn;
    // With no price column the price is left for the kind's rules or the operator, and je is not
    // recalculated here.
    if (price.isEmpty()) return;
    doc.putLineValue(row, LineField::dj, QVariant::fromValue(goods.decimal(price)));
    // Called through the virtual function, so a kind's own lineChanged also sees the proposed
    // price. In the template it gives je = sl × dj.
    lineChanged(doc, row, LineField::dj);
}

void DocumentRules::lineChanged(DocumentModel& doc, int row, LineField field) const {
    // A reference into the document's lines. putLineValue only assigns values and never adds or
    // removes lines, so the reference stays valid across the calls below.
    const DocLine& l = doc.line(row);
    switch (field) {
    case LineField::sl:
    case LineField::dj:
        // The field has already been written, so the new value takes part. For example, sl 3 and
        // dj 2.50 give je 7.50.
        doc.putLineValue(row, LineField::je, QVariant::fromValue(l.bill.sl * l.bill.dj));
        break;
    case LineField::spid:
    case LineField::status: {
        const qint64 store = doc.header().bill.StoreID;
        // The stock is read only once the store, the goods and a non-blank condition are all
        // known. Otherwise CurKC keeps its old value.
        if (store <= 0 || l.bill.spid <= 0 || l.bill.status.trimmed().isEmpty()) break;
        // A failed read returns nullopt after readStock has shown the error, so CurKC stays
        // unchanged.
        if (const std::optional<Decimal> kc = doc.readStock(store, l.bill.spid, l.bill.status))
            doc.putLineValue(row, LineField::CurKC, QVariant::fromValue(*kc));
        break;
    }
    default: break;
    }
}

LineRefusal DocumentRules::checkLine(const DocumentModel& doc, int row) const {
    const DocLine& l = doc.line(row);
    // Goods are checked before quantity, so a line with neither sends the cursor to the goods code
    // first.
    if (l.bill.spid < 1) return {docText::noGoods(), LineField::Code};
    if (l.bill.sl.isZero()) return {docText::noQuantity(), LineField::sl};
    return {};
}

// The template allows every new line, every store change and every approval or un-approval, takes
// nothing from a chosen store or partner, and adds no report fields.
QString DocumentRules::refuseNewLine(const DocumentModel&) const { return {}; }
bool DocumentRules::storeChanging(DocumentModel&, qint64) const { return true; }
void DocumentRules::storeChosen(DocumentModel&) const {}
void DocumentRules::partnerChosen(DocumentModel&) const {}
QString DocumentRules::refuseApproval(DocumentModel&) const { return {}; }
QString DocumentRules::refuseUnapproval(DocumentModel&) const { return {}; }
void DocumentRules::reportHeaderExtras(const DocumentModel&, std::vector<ReportAlias>&, std::vector<QVariant>&) const {}

// ---------------------------------------------------------------- the template's description

std::vector<LineColumn> templateLineColumns(const QString& stockCaption) {
    std::vector<LineColumn> cols;
    // The goods code is the first focusable column and carries the footer record count.
    LineColumn code = lineColumn("Code", u"物品编码", 80, CellEditor::Goods, true);
    code.grid.count(QStringLiteral("记录数：0"));
    cols.push_back(code);
    cols.push_back(lineColumn("name", u"物品名称", 100, CellEditor::None, false));
    cols.push_back(lineColumn("spdl", u"物品大类", 100, CellEditor::None, false));
    cols.back().grid.hidden();
    cols.push_back(lineColumn("sppp", u"物品品牌", 100, CellEditor::None, false));
    cols.back().grid.hidden();
    cols.push_back(lineColumn("spxh", u"规格型号", 100, CellEditor::None, false));
    cols.push_back(lineColumn("sptm", u"条码", 100, CellEditor::None, false));
    cols.back().grid.hidden();
    cols.push_back(lineColumn("prop", u"物品属性", 80, CellEditor::None, false));
    cols.back().grid.hidden();
    cols.push_back(lineColumn("spdw", u"单位", 60, CellEditor::None, false));
    // The condition can be chosen but is hidden. New lines take the kind's newLineStatus.
    LineColumn status = lineColumn("status", u"状态", 60, CellEditor::Choice, true);
    status.items = {statusSound(), statusDamaged()};
    status.grid.hidden();
    cols.push_back(status);
    // Only shown while a document is being entered. The caption can be changed per kind, for
    // example to name the issuing store.
    LineColumn stock = numberColumn("CurKC", u"当前库存", 61, "0.##", CellEditor::None, false);
    stock.grid.caption = stockCaption;
    stock.entryOnly = true;
    cols.push_back(stock);
    // Quantity and amount get footer sums. The price gets none.
    cols.push_back(numberColumn("sl", u"数量", 61, "0.##", CellEditor::Number, true));
    cols.back().grid.sum(QStringLiteral("0.##"));
    cols.push_back(numberColumn("dj", u"单价", 70, "0.00", CellEditor::Number, true));
    cols.push_back(numberColumn("je", u"金额", 78, "0.00", CellEditor::None, false));
    cols.back().grid.sum(QStringLiteral("0.00"));
    LineColumn memo = lineColumn("memo", u"备注", 110, CellEditor::Text, true);
    memo.maxLength = 300;
    cols.push_back(memo);
    return cols;
}

std::vector<ReportAlias> templateLineFields() {
    return {{QStringLiteral("Code"), QStringLiteral("物品编码")}, {QStringLiteral("name"), QStringLiteral("物品名称")},
            {QStringLiteral("prop"), QStringLiteral("物品属性")}, {QStringLiteral("spdl"), QStringLiteral("物品大类")},
            {QStringLiteral("sppp"), QStringLiteral("物品品牌")}, {QStringLiteral("spxh"), QStringLiteral("规格型号")},
            {QStringLiteral("spdw"), QStringLiteral("单位")},     {QStringLiteral("sptm"), QStringLiteral("条码")},
            {QStringLiteral("status"), QStringLiteral("状态")},   {QStringLiteral("sl"), QStringLiteral("数量")},
            {QStringLiteral("dj"), QStringLiteral("单价")},       {QStringLiteral("je"), QStringLiteral("金额")},
            {QStringLiteral("memo"), QStringLiteral("备注")}};
}

void nameKind(DocumentKind& d, TBillType kind) {
    d.kind = kind;
    d.className = billFormClass(kind);
    // Drops the four characters "Tfm_": "Tfm_CGGLEdit" becomes "fm_CGGLEdit".
    d.formName = QStringLiteral("fm_") + d.className.mid(4);  // after "Tfm_"
    d.caption = billCaption(kind);
    d.rightsPrefix = billRights(kind);
}

const DocumentKind& purchaseReceipt() {
    // The lambda runs once, on first call. Later calls, and every kind that copies this
    // description, get the same object.
    static const DocumentKind k = [] {
        DocumentKind d;
        nameKind(d, TBillType::btCG);
        d.autoApproveRow = 1;
        // This is a tProduct column name that chooseGoods adds to its query, so it must be a real
        // column of that table.
        d.priceColumn = QStringLiteral("zxjj");
        d.partnerTypes = {QStringLiteral("供应商")};
        d.sourceKind = TDictKind::ItemSource;
        d.parts = hpPartner | hpDiscount | hpPayment | hpInvoice | hpTotals;
        d.billNoLabel = QStringLiteral("采购单号：");
        d.storeLabel = QStringLiteral("入库仓库：");
        d.partnerLabel = QStringLiteral("供 应 商：");
        d.sourceLabel = QStringLiteral("物品来源：");
        d.payMethodLabel = QStringLiteral("付款方式：");
        d.paidLabel = QStringLiteral("付款金额：");
        d.openLabel = QStringLiteral("未付金额：");
        d.noNumber = QStringLiteral("对不起,采购单号不能为空!");
        d.noPartner = QStringLiteral("对不起,供应商不能为空!");
        d.payWithoutMethod = QStringLiteral("有付款金额时,必须选择付款方式!");
        d.noLines = QStringLiteral("对不起,请录入采购物品明细!");
        d.lines = templateLineColumns();
        d.headerFields = {{QStringLiteral("BillNo"), QStringLiteral("采购单号")}, {QStringLiteral("dtDate"), QStringLiteral("单据日期")},
                          {QStringLiteral("OptName"), QStringLiteral("制单员")},  {QStringLiteral("Handler"), QStringLiteral("经手人")},
                          {QStringLiteral("yhe"), QStringLiteral("优惠金额")},    {QStringLiteral("fkfs"), QStringLiteral("付款方式")},
                          {QStringLiteral("fkje"), QStringLiteral("付款金额")},   {QStringLiteral("zje"), QStringLiteral("总金额")},
                          {QStringLiteral("StoreName"), QStringLiteral("入库仓库")}, {QStringLiteral("InvoiceNo"), QStringLiteral("发票号")},
                          {QStringLiteral("UnitName"), QStringLiteral("供应商")}, {QStringLiteral("zsl"), QStringLiteral("总数量")}};
        d.lineFields = templateLineFields();
        return d;
    }();
    return k;
}

DocumentKind kindWithoutPartner(TBillType kind, int autoApproveRow) {
    // A copy: the labels, messages, line columns and report fields of the purchase receipt carry
    // over unless cleared or set here.
    DocumentKind d = purchaseReceipt();
    nameKind(d, kind);
    d.autoApproveRow = autoApproveRow;
    d.priceColumn.clear();
    d.partnerTypes.clear();
    // With no header parts, the partner, payment, discount, invoice and totals editors are not
    // shown. saveDocument also stores fkje as 0 for such a kind.
    d.parts = 0;
    d.noPartner.clear();
    d.payWithoutMethod.clear();
    d.rules = nullptr;
    return d;
}

namespace {
std::vector<const DocumentKind*>& kindList() {
    // Built on first use. addDocumentKind later appends to this same vector.
    static std::vector<const DocumentKind*> all{&purchaseReceipt(), &purchaseReturn(), &wholesaleIssue(),
                                                &wholesaleReturn(), &retailIssue(), &retailReturn()};
    return all;
}
}  // namespace

const std::vector<const DocumentKind*>& documentKinds() { return kindList(); }

void addDocumentKind(const DocumentKind& kind) {
    std::vector<const DocumentKind*>& all = kindList();
    // Kinds are compared by address, so adding the same object twice lists it once. The pointer is
    // kept, so the kind must live as long as the program, like the function-static kinds above.
    if (std::find(all.begin(), all.end(), &kind) == all.end()) all.push_back(&kind);
}

const DocumentKind* findKind(TBillType kind) {
    // The first kind in list order with this TBillType wins. A kind added later with a type
    // already listed is never returned.
    for (const DocumentKind* k : documentKinds())
        if (k->kind == kind) return k;
    return nullptr;
}

}  // namespace lnjxc::documents
