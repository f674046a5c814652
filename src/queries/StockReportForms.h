#pragma once
// The stock report forms: current stock, stock distribution, the movement
// detail and summary, and the sales gross profit. Current stock is a plain
// query; the others show what the ledger and gross-profit engines return, on
// the query base's frame (filters, toolbar, footer, printing).
#include "frameworks/QueryBase.h"
#include "queries/StockReports.h"

namespace lnjxc {

// 当前库存表
class Tfm_CurKC : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_CurKC(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return stockReports::report("Tfm_CurKC"); }
};

// A report over an engine: the rows it returns go to the grid as they are.
class TStockReportForm : public Tfm_BaseOperate {
    Q_OBJECT
public:
    TStockReportForm(AppContext& ctx, const QueryDefinition& definition, QWidget* parent);
    void LoadList() override;

    // The period editors' dates (invalid when empty or absent).
    QDate beginDate() const;
    QDate endDate() const;
    void setPeriod(const QDate& begin, const QDate& end);

protected:
    // The engine's rows under CurrentWhere. Throws DbError.
    virtual RowSet fetch() = 0;
    // False stops the load before anything is read (the descendant says why).
    virtual bool readyToLoad() { return true; }
    // After every load, the rows in the grid (or the list closed).
    virtual void loaded() {}
    // The panel's conditions without the period (which the engines take apart)
    // and without the editors named in `apart`.
    SqlFilter panelWhere(const QStringList& apart = {}) const;
    // Both dates filled, or the notice and false.
    bool periodFilled();
    // The ledgers' filter of a load: the period, CurrentWhere over the names,
    // and the stores the store box's text names (the box is set apart from
    // CurrentWhere: the ledgers compare stores on their own key columns).
    ledger::LedgerFilter ledgerFilter() const;
};

// 库存分布表
class Tfm_KCFB : public TStockReportForm {
    Q_OBJECT
public:
    explicit Tfm_KCFB(AppContext& ctx, QWidget* parent = nullptr);
    static const QueryDefinition& definition() { return stockReports::report("Tfm_KCFB"); }
    // The store box's text goes to the engine apart: it chooses the store columns.
    SqlFilter BuildWhere() const override { return panelWhere({QStringLiteral("edt_Store")}); }

protected:
    RowSet fetch() override;
    // The columns are rebuilt on every load: no layout is kept.
    void FormClose() override { beginClose(); }
};

// 进销存明细表
class Tfm_JXCMXB : public TStockReportForm {
    Q_OBJECT
public:
    explicit Tfm_JXCMXB(AppContext& ctx, QWidget* parent = nullptr);
    static const QueryDefinition& definition() { return stockReports::report("Tfm_JXCMXB"); }
    SqlFilter BuildWhere() const override { return panelWhere({QStringLiteral("edt_Store")}); }

    // The one stock key of a drill window.
    std::optional<ledger::LedgerKey> PresetKey;
    // Shows the movements of one key in a window of its own, under the
    // opener's filter and over its period.
    void showKey(const SqlFilter& where, const ledger::LedgerKey& key, const QDate& begin, const QDate& end);

    // Opens the focused row's document for viewing, under its kind's view right.
    void gd_ListCellDblClick() override;

protected:
    RowSet fetch() override;
    bool readyToLoad() override { return periodFilled(); }
};

// 进销存汇总表
class Tfm_JXCHZB : public TStockReportForm {
    Q_OBJECT
public:
    explicit Tfm_JXCHZB(AppContext& ctx, QWidget* parent = nullptr) : TStockReportForm(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return stockReports::report("Tfm_JXCHZB"); }
    SqlFilter BuildWhere() const override { return panelWhere({QStringLiteral("edt_Store")}); }

    // The movement detail of the focused row's store, goods and condition
    // over the period of the last load; nullptr when refused.
    Tfm_JXCMXB* drillRow();
    void gd_ListCellDblClick() override { drillRow(); }

protected:
    RowSet fetch() override;
    bool readyToLoad() override { return periodFilled(); }

private:
    QDate loadedBegin_, loadedEnd_;
};

// 销售毛利统计表
class Tfm_XSLR : public TStockReportForm {
    Q_OBJECT
public:
    explicit Tfm_XSLR(AppContext& ctx, QWidget* parent = nullptr) : TStockReportForm(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return stockReports::report("Tfm_XSLR"); }
    SqlFilter BuildWhere() const override { return panelWhere(); }
    // A double click views the row's document (查 看 is not on the toolbar).
    void gd_ListCellDblClick() override { act_ViewExecute(); }

protected:
    RowSet fetch() override;
    // While no kind is chosen the returns count against the sales in the footer.
    void loaded() override;
};

// Registers the stock report forms with the shell.
void registerStockReportForms();

}  // namespace lnjxc
