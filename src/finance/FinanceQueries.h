#pragma once
// The finance queries as declarations on the query base: the receipt and
// payment queries (one row per document, one per settled business document),
// the other income and expense queries (one row per document, one per line),
// and the four receivable and payable ledger forms, whose rows come from the
// ledger engine instead of a statement.
#include "finance/Ledger.h"
#include "frameworks/QueryDefinition.h"

namespace lnjxc::finance {

// Receipts (1, 销售收款) and payments (2, 采购付款); payments sum negatively
// while no kind is chosen.
QueryFamily settlementFamily();
// Other income (1, 收入单) and expense (2, 支出单); expense sums negatively.
QueryFamily otherMoneyFamily();

// A document a ledger detail row opens, by the row's BillName.
struct LedgerDocument {
    QString billName;  // "零售出库"
    QString form;      // "Tfm_LSGLEdit"
    QString right;     // the form's view right: "050104"
};

// A ledger form: its side, total or detail, and its declaration (identity,
// the period and partner editors, columns, footers, hidden actions).
struct LedgerForm {
    LedgerSide side = LedgerSide::Receivable;
    bool detail = false;
    QueryDefinition definition;
    // ---- a total's drill into the detail of the row's partner
    QString detailClass;   // "Tfm_YYMX"
    QString detailForm;    // "fm_YYMX": the drill window's name
    QString drillRight;    // "070604"
    QString emptyPartner;  // the notice for a row without partner
    // ---- a detail's documents
    std::vector<LedgerDocument> documents;

    // The document of a detail row's BillName; nullptr for any other text.
    const LedgerDocument* document(const QString& billName) const;
};

// The texts of the ledger forms.
namespace ledgerText {
inline QString noDate() { return QStringLiteral("对不起,单据日期不能为空!"); }
}  // namespace ledgerText

// The declaration of a finance query or ledger form by class name; throws
// std::logic_error for a class that is not declared (the thin form classes).
const QueryDefinition& financeQuery(const char* className);
const LedgerForm& ledgerForm(const char* className);
// Every finance query (the ledger forms' declarations included), in menu order.
const std::vector<QueryDefinition>& financeQueryCatalog();
const std::vector<LedgerForm>& ledgerForms();

}  // namespace lnjxc::finance
