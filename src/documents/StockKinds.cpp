#include "documents/StockKinds.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "documents/DocumentModel.h"
#include "documents/DocumentTexts.h"

namespace lnjxc::stockdocs {

using namespace lnjxc::documents;

namespace {

QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// ---------------------------------------------------------------- rules

// A transfer's line is priced at the issuing store's cost of the goods when
// they are chosen (0 without a store or a balance row).
class TransferRules : public DocumentRules {
public:
    void fillGoods(DocumentModel& doc, int row, const Row& goods) const override {
        DocumentRules::fillGoods(doc, row, goods);  // the goods' attributes; the kind takes no price from them
        const DocLine& l = doc.line(row);
        Decimal dj;
        if (doc.header().bill.StoreID > 0) {
            const std::optional<StockFigures> f = doc.readBalance(doc.header().bill.StoreID, l.bill.spid, l.bill.status);
            if (!f) return;
            dj = f->dj;
        }
        doc.putLineValue(row, LineField::dj, dec(dj));
        lineChanged(doc, row, LineField::dj);
    }
};

// Stocktaking and re-pricing: the store comes first, and every line carries
// the stock figures of the header's store, read when its goods, its condition
// or the store are chosen.
class CountRules : public DocumentRules {
public:
    explicit CountRules(const char16_t* storeFirst) : storeFirst_(QString::fromUtf16(storeFirst)) {}

    QString refuseNewLine(const DocumentModel& doc) const override {
        return doc.header().bill.StoreID < 1 ? storeFirst_ : QString();
    }

    void lineChanged(DocumentModel& doc, int row, LineField field) const override {
        if (field != LineField::spid && field != LineField::status) return arithmetic(doc, row, field);
        const DocLine& l = doc.line(row);
        const qint64 store = doc.header().bill.StoreID;
        // A new line's default condition arrives before its goods and reads nothing.
        if (l.bill.spid <= 0 || store <= 0) return;
        if (const std::optional<StockFigures> f = doc.readBalance(store, l.bill.spid, l.bill.status)) take(doc, row, *f);
    }

    // Every line is read for the new store before any is changed: a failed
    // read keeps the old store and every line's figures, so a document never
    // carries the figures of two stores. The line being edited is settled first.
    bool storeChanging(DocumentModel& doc, qint64 store) const override {
        if (store <= 0) return true;
        doc.leaveLines();
        if (doc.lineState() != DocumentModel::LineState::Browse) return false;
        std::vector<std::pair<int, StockFigures>> read;
        for (int i = 0; i < doc.lineCount(); ++i) {
            const DocLine& l = doc.line(i);
            if (l.bill.spid <= 0) continue;
            const std::optional<StockFigures> f = doc.readBalance(store, l.bill.spid, l.bill.status);
            if (!f) return false;
            read.emplace_back(i, *f);
        }
        for (const auto& [row, f] : read) take(doc, row, f);
        return true;
    }

protected:
    // The figures read for a line are written into it.
    virtual void take(DocumentModel& doc, int row, const StockFigures& f) const = 0;
    // A quantity or price of the line received a value.
    virtual void arithmetic(DocumentModel& doc, int row, LineField field) const = 0;

private:
    QString storeFirst_;
};

// The count (sl) against the recorded stock (kcsl): the difference yksl and
// its value je at the recorded cost dj.
class StocktakingRules : public CountRules {
public:
    StocktakingRules() : CountRules(u"请先选择盘点仓库!") {}

    LineRefusal checkLine(const DocumentModel& doc, int row) const override {
        if (doc.line(row).bill.spid < 1) return {docText::noGoods(), LineField::Code};
        // A count of 0 is a count; no count is not.
        if (doc.isBlank(row, LineField::sl)) return {docText::noQuantity(), LineField::sl};
        return {};
    }

protected:
    void take(DocumentModel& doc, int row, const StockFigures& f) const override {
        doc.putLineValue(row, LineField::kcsl, dec(f.sl));
        doc.putLineValue(row, LineField::dj, dec(f.dj));
        arithmetic(doc, row, LineField::kcsl);
    }
    void arithmetic(DocumentModel& doc, int row, LineField field) const override {
        const BillLine& l = doc.line(row).bill;
        if (field == LineField::sl || field == LineField::kcsl) {
            doc.putLineValue(row, LineField::yksl, dec(l.sl - l.kcsl));
            field = LineField::yksl;
        }
        if (field == LineField::yksl || field == LineField::dj) doc.putLineValue(row, LineField::je, dec(l.yksl * l.dj));
    }
};

// The quantity re-priced (proposed as the whole stock, not above it) gets the
// new cost dj; je is its value at the new cost, TJCE the change.
class RepricingRules : public CountRules {
public:
    RepricingRules() : CountRules(u"请先选择调价仓库!") {}

    LineRefusal checkLine(const DocumentModel& doc, int row) const override {
        const BillLine& l = doc.line(row).bill;
        if (l.spid < 1) return {docText::noGoods(), LineField::Code};
        if (l.sl.isZero()) return {docText::noQuantity(), LineField::sl};
        if (l.sl.isNegative()) return {repricingNegative(), LineField::sl};
        if (doc.isBlank(row, LineField::dj)) return {QStringLiteral("请录入新成本价!"), LineField::dj};
        if (l.kcsl < l.sl) return {QStringLiteral("调价数量不能大于当前库存数量(") + l.kcsl.toShortString() + QStringLiteral(")!"), LineField::None};
        return {};
    }

    QString refuseApproval(DocumentModel& doc) const override {
        return refuseBeforeApproval(doc.dm(), doc.kind().kind, doc.header().bill.AutoID);
    }

protected:
    void take(DocumentModel& doc, int row, const StockFigures& f) const override {
        doc.putLineValue(row, LineField::kcsl, dec(f.sl));
        doc.putLineValue(row, LineField::sl, dec(f.sl));
        doc.putLineValue(row, LineField::kcdj, dec(f.dj));
        arithmetic(doc, row, LineField::sl);
    }
    void arithmetic(DocumentModel& doc, int row, LineField field) const override {
        const BillLine& l = doc.line(row).bill;
        if (field == LineField::sl || field == LineField::dj) doc.putLineValue(row, LineField::je, dec(l.sl * l.dj));
    }

private:
    static QString repricingNegative() {
        StockRefusal r;
        r.kind = StockRefusalKind::RepricingNegative;
        return stockText::reason(r);
    }
};

const TransferRules kTransferRules;
const StocktakingRules kStocktakingRules;
const RepricingRules kRepricingRules;

// ---------------------------------------------------------------- descriptions

ReportAlias alias(const char* field, const char16_t* caption) { return {QString::fromLatin1(field), QString::fromUtf16(caption)}; }

// How the other receipt and the other issue differ: the direction (入, 出),
// the goods' price proposed, the dictionary kind of the source or use list
// and the captions of the box and of the hidden partner and payment editors.
struct SourceTexts {
    const char16_t* direction;
    const char* priceColumn;
    TDictKind listKind;
    const char16_t* source;  // "物品来源："
    const char16_t* partner;
    const char16_t* payMethod;
    const char16_t* paid;
    const char16_t* open;
};

// The other receipt and the other issue: an item source or use in place of the partner.
DocumentKind sourceKind(TBillType kind, int autoApproveRow, const SourceTexts& t) {
    DocumentKind d = kindWithoutPartner(kind, autoApproveRow);
    const QString dir = QString::fromUtf16(t.direction);
    const QString source = QString::fromUtf16(t.source);
    d.parts = hpSource | hpDiscount | hpTotals;
    d.priceColumn = QLatin1String(t.priceColumn);
    d.sourceKind = t.listKind;
    d.billNoLabel = dir + QStringLiteral("库单号：");
    d.storeLabel = dir + QStringLiteral("库仓库：");
    d.sourceLabel = source;
    d.partnerLabel = QString::fromUtf16(t.partner);
    d.payMethodLabel = QString::fromUtf16(t.payMethod);
    d.paidLabel = QString::fromUtf16(t.paid);
    d.openLabel = QString::fromUtf16(t.open);
    d.noNumber = QStringLiteral("对不起,") + dir + QStringLiteral("库单号不能为空!");
    d.noLines = QStringLiteral("对不起,请录入") + dir + QStringLiteral("库物品明细!");
    d.lines = templateLineColumns();
    auto caption = [](const QString& label) { return label.chopped(1); };  // without the colon
    d.headerFields = {{QStringLiteral("BillNo"), caption(d.billNoLabel)}, alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                      {QStringLiteral("wply"), caption(source)},          alias("Handler", u"经手人"), alias("yhe", u"优惠金额"),
                      alias("zje", u"总金额"), {QStringLiteral("StoreName"), caption(d.storeLabel)}, alias("zsl", u"总数量")};
    d.lineFields = templateLineFields();
    return d;
}

// The lines of a stocktaking or re-pricing: goods, then the kind's figures, then the remark.
std::vector<LineColumn> countColumns(std::vector<LineColumn> figures) {
    std::vector<LineColumn> cols;
    LineColumn code = lineColumn("Code", u"物品编码", 80, CellEditor::Goods, true);
    code.grid.count(QStringLiteral("记录数：0"));
    cols.push_back(code);
    cols.push_back(lineColumn("name", u"物品名称", 100, CellEditor::None, false));
    cols.push_back(lineColumn("spxh", u"规格型号", 100, CellEditor::None, false));
    cols.push_back(lineColumn("spdw", u"单位", 60, CellEditor::None, false));
    for (LineColumn& c : figures) cols.push_back(std::move(c));
    LineColumn memo = lineColumn("memo", u"备注", 110, CellEditor::Text, true);
    memo.maxLength = 300;
    cols.push_back(memo);
    // Hidden and not offered: class, brand, barcode, attribute, condition.
    for (auto [field, caption] : {std::pair{"spdl", u"物品大类"}, std::pair{"sppp", u"物品品牌"}, std::pair{"sptm", u"条码"},
                                  std::pair{"prop", u"物品属性"}}) {
        cols.push_back(lineColumn(field, caption, 100, CellEditor::None, false));
        cols.back().grid.hidden();
    }
    LineColumn status = lineColumn("status", u"状态", 60, CellEditor::Choice, true);
    status.items = {statusSound(), statusDamaged()};
    status.grid.hidden();
    cols.push_back(status);
    return cols;
}

LineColumn figure(const char* field, const char16_t* caption, int width, const char* format, bool editable, const char* sum = nullptr) {
    LineColumn c = numberColumn(field, caption, width, format, editable ? CellEditor::Number : CellEditor::None, editable);
    if (sum) c.grid.sum(QString::fromLatin1(sum));
    return c;
}

std::vector<ReportAlias> goodsFields() {
    return {alias("Code", u"物品编码"), alias("name", u"物品名称"), alias("prop", u"物品属性"), alias("spdl", u"物品大类"),
            alias("sppp", u"物品品牌"), alias("spxh", u"规格型号"), alias("spdw", u"单位"),     alias("sptm", u"条码"),
            alias("status", u"状态"),   alias("memo", u"备注")};
}

// Stocktaking and re-pricing: one store chosen first, the kind's figures on
// the lines; `word` (盘点, 调价) names the number, the store and the texts.
DocumentKind countKind(TBillType kind, int autoApproveRow, const char16_t* word,
                       std::vector<LineColumn> figures, std::pair<const char16_t*, const char16_t*> totals,
                       std::initializer_list<ReportAlias> lineFields, const DocumentRules& rules) {
    DocumentKind d = kindWithoutPartner(kind, autoApproveRow);
    const QString w = QString::fromUtf16(word);
    d.billNoLabel = w + QStringLiteral("单号：");
    d.storeLabel = w + QStringLiteral("仓库：");
    d.noNumber = QStringLiteral("对不起,") + w + QStringLiteral("单号不能为空!");
    d.noLines = QStringLiteral("对不起,请录入") + w + QStringLiteral("物品明细!");
    d.lines = countColumns(std::move(figures));
    d.headerFields = {{QStringLiteral("BillNo"), w + QStringLiteral("单号")}, alias("dtDate", u"单据日期"), alias("OptName", u"制单员"),
                      alias("Handler", u"经手人"), alias("zje", totals.first), {QStringLiteral("StoreName"), w + QStringLiteral("仓库")},
                      alias("zsl", totals.second)};
    d.lineFields = goodsFields();
    d.lineFields.insert(d.lineFields.end(), lineFields);
    d.rules = &rules;
    return d;
}

}  // namespace

const DocumentKind& otherReceipt() {
    static const DocumentKind k = sourceKind(TBillType::btRK, 10,
                                             {u"入", "zxjj", TDictKind::ItemSource, u"物品来源：", u"供 应 商：", u"付款方式：", u"付款金额：", u"应付金额："});
    return k;
}

const DocumentKind& otherIssue() {
    static const DocumentKind k = sourceKind(TBillType::btCK, 11,
                                             {u"出", "lsj", TDictKind::ItemUse, u"物品用途：", u"客户名称：", u"收款方式：", u"收款金额：", u"应收金额："});
    return k;
}

const DocumentKind& stockTransfer() {
    static const DocumentKind k = [] {
        DocumentKind d = kindWithoutPartner(TBillType::btDB, 12);
        d.parts = hpSecondStore;
        d.billNoLabel = QStringLiteral("调拨单号：");
        d.storeLabel = QStringLiteral("出库仓库：");
        d.store2Label = QStringLiteral("入库仓库：");
        d.noNumber = QStringLiteral("对不起,调拨单号不能为空!");
        d.noStore = QStringLiteral("对不起,出库仓库不能为空!");
        d.noStore2 = QStringLiteral("对不起,入库仓库不能为空!");
        d.noLines = QStringLiteral("对不起,请录入调拨物品明细!");
        d.lines = templateLineColumns(QStringLiteral("出库库存"));
        d.headerFields = {alias("BillNo", u"调拨单号"), alias("dtDate", u"单据日期"),   alias("OptName", u"制单员"),
                          alias("Handler", u"经手人"),  alias("zje", u"总金额"),       alias("StoreName", u"出库仓库"),
                          alias("StoreName2", u"入库仓库"), alias("zsl", u"总数量")};
        d.lineFields = templateLineFields();
        d.rules = &kTransferRules;
        return d;
    }();
    return k;
}

const DocumentKind& stocktaking() {
    static const DocumentKind k = [] {
        // The recorded stock is part of the document: shown in every mode.
        DocumentKind d = countKind(
            TBillType::btPD, 13, u"盘点",
            {figure("kcsl", u"库存数量", 70, "0.##", false, "0.##"), figure("sl", u"盘点数量", 70, "0.##", true, "0.##"),
             figure("yksl", u"盈亏数量", 70, "0.##", false, "0.##"), figure("dj", u"成本价", 70, "0.00", false),
             figure("je", u"盈亏金额", 78, "0.00", false, "0.00")},
            {u"盈亏总额", u"盈亏总数"},
            {alias("sl", u"盘点数量"), alias("dj", u"成本价"), alias("je", u"盈亏金额"), alias("kcsl", u"库存数量"), alias("yksl", u"盈亏数量")},
            kStocktakingRules);
        d.windowCaption = QStringLiteral("盘点管理");
        d.handlerLabel = QStringLiteral("经 手 人：");
        return d;
    }();
    return k;
}

const DocumentKind& costRepricing() {
    static const DocumentKind k = [] {
        LineColumn stock = figure("kcsl", u"当前库存", 70, "0.##", false);
        stock.entryOnly = true;
        return countKind(TBillType::btTJ, 14, u"调价",
                         {stock, figure("sl", u"数量", 61, "0.##", true, "0.##"), figure("kcdj", u"原成本价", 70, "0.00", false),
                          figure("dj", u"新成本价", 70, "0.00", true), figure("je", u"调后金额", 78, "0.00", false, "0.00"),
                          figure("TJCE", u"调价差额", 78, "0.00", false, "0.00")},
                         {u"调价差额", u"调价数量"},
                         {alias("sl", u"数量"), alias("dj", u"新成本价"), alias("je", u"调后金额"), alias("kcdj", u"原成本价"),
                          alias("TJCE", u"调价差额")},
                         kRepricingRules);
    }();
    return k;
}

void addStockDocumentKinds() {
    for (const DocumentKind* k : {&otherReceipt(), &otherIssue(), &stockTransfer(), &stocktaking(), &costRepricing()}) addDocumentKind(*k);
}

QString refuseBeforeApproval(Tfm_DM& dm, TBillType kind, qint64 id) {
    if (kind != TBillType::btTJ) return {};
    RowSet over;
    try {
        // The saved lines summed per goods and condition against the balance of
        // the document's store (none: 0), in the order of their first line.
        over = dm.rows(QStringLiteral("SELECT P.code AS Code, P.name AS Name FROM "
                                      "(SELECT D.spid, D.status, SUM(D.sl) AS sl, MIN(D.autoid) AS first FROM tRKMaster M "
                                      "JOIN tRKDetail D ON D.BillNo = M.BillNo WHERE M.AutoID = ? GROUP BY D.spid, D.status) A "
                                      "JOIN tRKMaster H ON H.AutoID = ? "
                                      "LEFT JOIN tStoreBalance B ON B.StoreID = H.StoreID AND B.SPID = A.spid AND B.Status = A.status "
                                      "LEFT JOIN tProduct P ON P.AutoID = A.spid WHERE COALESCE(A.sl, 0) > COALESCE(B.sl, 0) ORDER BY A.first"),
                       {id, id});
    } catch (const DbError& e) {
        return failure(Text::ReadFailed, e);
    }
    if (over.isEmpty()) return {};
    StockRefusal r;
    r.kind = StockRefusalKind::RepricingOverStock;
    r.goodsCode = over.first().text(QStringLiteral("Code"));
    r.goodsName = over.first().text(QStringLiteral("Name"));
    return stockText::reason(r);
}

}  // namespace lnjxc::stockdocs
