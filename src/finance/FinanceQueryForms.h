#pragma once
// The finance query forms: their declarations (FinanceQueries) over the query
// base, and the receivable and payable ledgers, whose
// rows come from the ledger engine.
#include "finance/FinanceQueries.h"
#include "frameworks/QueryBase.h"

namespace lnjxc::finance {

using Tfm_SFKDJCX = TDeclaredQuery<"Tfm_SFKDJCX", &financeQuery>;  // 收付款单据查询
using Tfm_SFKMXCX = TDeclaredQuery<"Tfm_SFKMXCX", &financeQuery>;  // 收付款明细查询
using Tfm_QTSZDJCX = TDeclaredQuery<"Tfm_QTSZDJCX", &financeQuery>;  // 其他收支单据查询
using Tfm_QTSZMXCX = TDeclaredQuery<"Tfm_QTSZMXCX", &financeQuery>;  // 其他收支明细查询

// A ledger form: the period (both dates required) and a partner's name, the
// rows of the ledger engine, and a double click that drills from a total row
// into the detail of its partner, or opens a detail row's document for viewing.
class TLedgerForm : public Tfm_BaseOperate {
    Q_OBJECT
public:
    TLedgerForm(AppContext& ctx, const LedgerForm& ledger, QWidget* parent);

    const LedgerForm& ledger() const { return ledger_; }
    // The filter of the editors: the period and the trimmed partner name.
    LedgerFilter ledgerFilter() const;
    // The period and partner name the next load reads (a drill window's).
    void setLedgerFilter(const QDate& begin, const QDate& end, const QString& partnerName);

    SqlFilter BuildWhere() const override { return {}; }
    void LoadList() override;
    void OpenEditor(TOpenMode, TRecordId) override {}
    void gd_ListCellDblClick() override;

private:
    // The total's drill: a new detail window for the row's partner and the editors' period.
    void drillToDetail();
    // The detail's drill: the row's document in view mode under its form's view right.
    void openRowDocument();
    const LedgerForm& ledger_;
};

// 应收总帐
class Tfm_YYZZ : public TLedgerForm {
    Q_OBJECT
public:
    explicit Tfm_YYZZ(AppContext& ctx, QWidget* parent = nullptr) : TLedgerForm(ctx, ledgerForm("Tfm_YYZZ"), parent) {}
    static const QueryDefinition& definition() { return ledgerForm("Tfm_YYZZ").definition; }
};

// 应收明细
class Tfm_YYMX : public TLedgerForm {
    Q_OBJECT
public:
    explicit Tfm_YYMX(AppContext& ctx, QWidget* parent = nullptr) : TLedgerForm(ctx, ledgerForm("Tfm_YYMX"), parent) {}
    static const QueryDefinition& definition() { return ledgerForm("Tfm_YYMX").definition; }
};

// 应付总帐
class Tfm_YFZZ : public TLedgerForm {
    Q_OBJECT
public:
    explicit Tfm_YFZZ(AppContext& ctx, QWidget* parent = nullptr) : TLedgerForm(ctx, ledgerForm("Tfm_YFZZ"), parent) {}
    static const QueryDefinition& definition() { return ledgerForm("Tfm_YFZZ").definition; }
};

// 应付明细
class Tfm_YFMX : public TLedgerForm {
    Q_OBJECT
public:
    explicit Tfm_YFMX(AppContext& ctx, QWidget* parent = nullptr) : TLedgerForm(ctx, ledgerForm("Tfm_YFMX"), parent) {}
    static const QueryDefinition& definition() { return ledgerForm("Tfm_YFMX").definition; }
};

// Registers the finance query and ledger forms by class name and the finance
// documents with the query base (once; called by registerFinanceForms).
void registerFinanceQueryForms();

}  // namespace lnjxc::finance
