/*
 * Runs the engine-backed stock reports on the query base. LoadList asks readyToLoad, then sets
 * CurrentWhere from BuildWhere or, in a drill window, from the preset where. It has the
 * descendant's fetch return the engine's rows, puts them in the flat grid and then calls loaded.
 * The period editors and the panel's store box are read apart from CurrentWhere and go into the
 * ledger filters. The summary drills into a detail window keyed by its focused row, the detail
 * opens row documents, and the gross profit maps the kind choice to a bill type and signs returns
 * in the footer.
 */
#include "queries/StockReportForms.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "frameworks/AppContext.h"
#include "frameworks/Grid.h"
#include "frameworks/ListService.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/QueryTexts.h"
#include "frameworks/Shell.h"
#include "stock/BillKinds.h"

#include <QAction>

namespace lnjxc {

namespace {
// Names the period editors are looked up by in the filter panel.
const QString kBegin = QStringLiteral("dt_Begin");
const QString kEnd = QStringLiteral("dt_End");
}  // namespace

// ---------------------------------------------------------------- the engine reports

TStockReportForm::TStockReportForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent)
    : Tfm_BaseOperate(ctx, definition, parent) {}

QDate TStockReportForm::beginDate() const {
    const auto* b = filterEditor<TOptionalDateEdit>(kBegin);
    return b ? b->value() : QDate();
}

QDate TStockReportForm::endDate() const {
    const auto* e = filterEditor<TOptionalDateEdit>(kEnd);
    return e ? e->value() : QDate();
}

void TStockReportForm::setPeriod(const QDate& begin, const QDate& end) {
    if (auto* b = filterEditor<TOptionalDateEdit>(kBegin)) b->setValue(begin);
    if (auto* e = filterEditor<TOptionalDateEdit>(kEnd)) e->setValue(end);
}

SqlFilter TStockReportForm::panelWhere(const QStringList& apart) const {
    QueryFilterValues v = Panel1->values();
    // Clearing the dates keeps buildWhere from adding a date condition; the engines take begin and
    // end through their own filters.
    v.begin = QDate();
    v.end = QDate();
    // Each named editor's text is dropped, e.g. edt_Store, which the forms pass to the engines
    // separately.
    for (const QString& name : apart) v.texts.remove(name);
    return QuerySql::buildWhere(definition(), v);
}

ledger::LedgerFilter TStockReportForm::ledgerFilter() const {
    ledger::LedgerFilter f;
    f.begin = beginDate();
    f.end = endDate();
    f.where = CurrentWhere;
    // A drill window keeps its opener's filter; its own store box stays empty.
    const QString store = UsePresetWhere ? QString() : Panel1->values().texts.value(QStringLiteral("edt_Store")).trimmed();
    if (!store.isEmpty()) f.stores = ledger::storesNamed(ctx().dm, store);
    return f;
}

bool TStockReportForm::periodFilled() {
    if (beginDate().isValid() && endDate().isValid()) return true;
    info(stockReportText::noDate());
    return false;
}

void TStockReportForm::LoadList() {
    if (!readyToLoad()) return;  // the list keeps what it shows
    // Set before fetch, which reads CurrentWhere; a drill window uses the opener's where instead
    // of its own panel.
    CurrentWhere = UsePresetWhere ? PresetWhere : BuildWhere();
    MultiSelectOff off(grid(), true);
    try {
        flatGrid()->setRows(fetch());
    } catch (const DbError& e) {
        // A failed read closes the list, yet loaded and rowStateChanged below still run.
        grid()->close();
        info(ListService::readFailure(e));
    }
    loaded();
    rowStateChanged();
}

// ---------------------------------------------------------------- 库存分布表

Tfm_KCFB::Tfm_KCFB(AppContext& ctx, QWidget* parent) : TStockReportForm(ctx, definition(), parent) {
    // The distribution shows no footer and no row colouring.
    flatGrid()->setFooterVisible(false);
    flatGrid()->setRowColor(nullptr);
    // Printing is off: the button does nothing, the drop-down offers only the disabled export.
    act_Print->setEnabled(false);
    act_Export->setEnabled(false);
}

RowSet Tfm_KCFB::fetch() {
    // Taken straight from the panel, because BuildWhere leaves edt_Store out of CurrentWhere.
    const QString storeText = Panel1->values().texts.value(QStringLiteral("edt_Store"));
    // The condition selector of the distribution is never shown: every condition.
    const ledger::Distribution d = ledger::stockDistribution(ctx().dm, QString(), storeText.trimmed(), CurrentWhere);
    // The columns of this result, in its order; a failed read keeps the last ones.
    flatGrid()->setColumns(stockReports::distributionColumns(d));
    return stockReports::distributionRows(d);
}

// ---------------------------------------------------------------- 进销存明细表

Tfm_JXCMXB::Tfm_JXCMXB(AppContext& ctx, QWidget* parent) : TStockReportForm(ctx, definition(), parent) {
    flatGrid()->setFooterVisible(false);
    // The closing rows in pure red.
    flatGrid()->setRowColor([](const Row& r) -> std::optional<QColor> {
        // ordFlag is the hidden column that detailRows fills from DetailRow::ordFlag().
        if (r.integer(QStringLiteral("ordFlag")) == int(ledger::DetailRowKind::Closing)) return QColor(Qt::red);
        return std::nullopt;
    });
}

RowSet Tfm_JXCMXB::fetch() {
    ledger::LedgerFilter f = ledgerFilter();
    // Only a drill window limits the detail to one store, goods and condition key.
    if (UsePresetWhere) f.key = PresetKey;
    return stockReports::detailRows(ledger::movementDetail(ctx().dm, f));
}

void Tfm_JXCMXB::showKey(const SqlFilter& where, const ledger::LedgerKey& key, const QDate& begin, const QDate& end) {
    // Period and key are set before showAsDrillTarget receives the opener's where; readyToLoad
    // needs both dates filled.
    setObjectName(definition().formName);
    setPeriod(begin, end);
    PresetKey = key;
    resize(1200, 560);
    showAsDrillTarget(where, 0);
}

void Tfm_JXCMXB::gd_ListCellDblClick() {
    // A closed list or no focused row opens nothing.
    if (!grid()->isOpen()) return;
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return;
    const std::optional<ledger::DocumentOpening> opening = ledger::documentOpening(row->integer(QStringLiteral("BillType")));
    if (!opening) return;  // opening and closing rows, kinds without a document
    // Every kind's form by its class, once its subsystem installed it (the
    // service documents may not be).
    ctx().shell.OpenRowDocument(ctx(), opening->form, opening->viewRight, billCaption(opening->billType), TOpenMode::View,
                                TRecordId(row->id(QStringLiteral("BillID"))), this);
}

// ---------------------------------------------------------------- 进销存汇总表

RowSet Tfm_JXCHZB::fetch() {
    const ledger::LedgerFilter f = ledgerFilter();
    // The period of this load is kept, so a drill uses the dates that produced the rows even if
    // the editors change afterwards.
    loadedBegin_ = f.begin;
    loadedEnd_ = f.end;
    return stockReports::summaryRows(ledger::movementSummary(ctx().dm, f));
}

Tfm_JXCMXB* Tfm_JXCHZB::drillRow() {
    const std::optional<Row> row = drillFrom(QStringLiteral("062304"), QStringLiteral("spid"), stockReportText::noGoods());
    // When drillFrom gives no row, no window is made.
    if (!row) return nullptr;
    // The row's own store (the receiving store of a transfer in), goods and
    // condition under the filter of the last load: the movements it sums.
    auto* detail = new Tfm_JXCMXB(ctx(), this);
    detail->showKey(CurrentWhere, stockReports::keyOf(*row), loadedBegin_, loadedEnd_);
    return detail;
}

// ---------------------------------------------------------------- 销售毛利统计表

RowSet Tfm_XSLR::fetch() {
    ledger::ProfitFilter f;
    f.begin = beginDate();
    f.end = endDate();
    f.where = CurrentWhere;
    // Position 0 means no kind is chosen; position k takes kinds[k-1], e.g. position 2 gives btLT.
    // A position beyond the list leaves f.kind unset.
    const int position = kindPosition();
    if (position > 0 && size_t(position) <= definition().family.kinds.size())
        f.kind = definition().family.kinds[size_t(position - 1)].billType;
    return stockReports::profitRows(ledger::salesProfit(ctx().dm, f));
}

void Tfm_XSLR::loaded() {
    // With a kind chosen, the footer gets no sign function.
    if (kindPosition() != 0) {
        flatGrid()->setSummarySign(nullptr);
        return;
    }
    // -1 when the rows have no columns or no BillType column.
    const int col = grid()->rows().columns() ? grid()->rows().columns()->indexOf(QStringLiteral("BillType")) : -1;
    flatGrid()->setSummarySign([col](const RowSet& rs, int r) {
        const qint64 kind = col < 0 ? 0 : rs.integer(r, col);
        // btLT and btPT rows count -1 and other kinds +1; without the column, each row is read as
        // kind 0.
        return kind == toInt(TBillType::btLT) || kind == toInt(TBillType::btPT) ? -1 : 1;
    });
}

// ---------------------------------------------------------------- registration

void registerStockReportForms() {
    // Function-local statics: each registrar is constructed once, on the first call.
    static FormRegistrar<Tfm_CurKC> rTfm_CurKC("Tfm_CurKC");
    static FormRegistrar<Tfm_KCFB> rTfm_KCFB("Tfm_KCFB");
    static FormRegistrar<Tfm_JXCMXB> rTfm_JXCMXB("Tfm_JXCMXB");
    static FormRegistrar<Tfm_JXCHZB> rTfm_JXCHZB("Tfm_JXCHZB");
    static FormRegistrar<Tfm_XSLR> rTfm_XSLR("Tfm_XSLR");
}

}  // namespace lnjxc
