/*
 * Gives the four ledger forms their window. TLedgerForm reads the period and partner name from its
 * filter editors and loads rows from the ledger engine for its side. On a double click it either
 * drills from a total row into the paired detail form, carrying the period and partner over, or
 * opens the document behind a detail row in view mode. registerFinanceQueryForms installs the list
 * delete handlers, registers every other finance query as a plain declared query, and registers
 * the four ledger classes by name.
 */
#include "finance/FinanceQueryForms.h"

#include "data/Rights.h"
#include "finance/FinanceQueryDocuments.h"
#include "frameworks/AppContext.h"
#include "frameworks/Grid.h"
#include "frameworks/ListService.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/QueryTexts.h"
#include "frameworks/RowStyles.h"
#include "frameworks/Shell.h"

#include <QLineEdit>

namespace lnjxc::finance {

namespace {
// These editor names are looked up at run time. `edt_Name` must equal the name ledgerFilters
// declares.
const QString kBegin = QStringLiteral("dt_Begin");
const QString kEnd = QStringLiteral("dt_End");
const QString kName = QStringLiteral("edt_Name");
}  // namespace

TLedgerForm::TLedgerForm(AppContext& ctx, const LedgerForm& ledger, QWidget* parent)
    : Tfm_BaseOperate(ctx, ledger.definition, parent), ledger_(ledger) {
    // The detail draws returns and refunds red; the total colours no row.
    flatGrid()->setRowColor(ledger_.detail ? stopRowStyle(QStringLiteral("ColorFlag")) : RowColorFn());
}

// A missing editor leaves its field of LedgerFilter at its default. The name is trimmed, so a name
// of spaces only becomes empty.
LedgerFilter TLedgerForm::ledgerFilter() const {
    LedgerFilter f;
    if (auto* b = filterEditor<TOptionalDateEdit>(kBegin)) f.begin = b->value();
    if (auto* e = filterEditor<TOptionalDateEdit>(kEnd)) f.end = e->value();
    if (auto* n = filterEditor<QLineEdit>(kName)) f.partnerName = n->text().trimmed();
    return f;
}

void TLedgerForm::setLedgerFilter(const QDate& begin, const QDate& end, const QString& partnerName) {
    if (auto* b = filterEditor<TOptionalDateEdit>(kBegin)) b->setValue(begin);
    if (auto* e = filterEditor<TOptionalDateEdit>(kEnd)) e->setValue(end);
    if (auto* n = filterEditor<QLineEdit>(kName)) n->setText(partnerName);
}

// Rows come from ledgerDetailRows or ledgerTotals with the editor values, not from an SQL
// statement. If the read fails, the grid is closed and the failure reported.
void TLedgerForm::LoadList() {
    const LedgerFilter f = ledgerFilter();
    // Both dates are required; the list keeps the rows it has.
    if (!f.begin.isValid() || !f.end.isValid()) {
        info(ledgerText::noDate());
        return;
    }
    CurrentWhere = UsePresetWhere ? PresetWhere : BuildWhere();
    MultiSelectOff off(grid(), true);
    try {
        // Totals are converted with toRowSet; detail rows are passed to the grid as they are.
        flatGrid()->setRows(ledger_.detail ? ledgerDetailRows(ctx().dm, ledger_.side, f)
                                           : toRowSet(ledgerTotals(ctx().dm, ledger_.side, f)));
    } catch (const DbError& e) {
        grid()->close();
        info(ListService::readFailure(e));
    }
}

void TLedgerForm::gd_ListCellDblClick() {
    if (ledger_.detail) openRowDocument();
    else drillToDetail();
}

void TLedgerForm::drillToDetail() {
    // drillFrom returns nothing when the right check or the partner check stops the drill, and the
    // drill ends there.
    const std::optional<Row> row = drillFrom(ledger_.drillRight, QStringLiteral("UnitID"), ledger_.emptyPartner);
    if (!row) return;
    // A created window that is not a TLedgerForm cannot take the filter, so it is deleted.
    Tfm_BaseOperate* window = createDrillTarget(ledger_.detailClass, ledger_.detailForm);
    auto* target = qobject_cast<TLedgerForm*>(window);
    if (!target) {
        delete window;
        return;
    }
    // The period of the editors (not of the last load) and the row's partner by name.
    const LedgerFilter mine = ledgerFilter();
    target->setLedgerFilter(mine.begin, mine.end, row->text(QStringLiteral("Name")));
    target->showAsDrillTarget(SqlFilter(), 0);
}

void TLedgerForm::openRowDocument() {
    const std::optional<Row> row = grid()->currentRecord();
    // Only rows with OrdFlag 1 open anything. A BillName with no LedgerDocument is ignored
    // silently.
    if (!row || row->integer(QStringLiteral("OrdFlag")) != 1) return;
    const LedgerDocument* doc = ledger_.document(row->text(QStringLiteral("BillName")));
    if (!doc) return;
    ctx().shell.OpenRowDocument(ctx(), doc->form, doc->right, doc->billName, TOpenMode::View, TRecordId(row->id(QStringLiteral("BillID"))),
                                this);
}

void registerFinanceQueryForms() {
    FinanceListDocuments::install();
    // The ledgers' declarations are forms of their own (TLedgerForm).
    static std::vector<QueryDefinition> plain = [] {
        std::vector<QueryDefinition> out;
        for (const QueryDefinition& d : financeQueryCatalog()) {
            bool ledger = false;
            for (const LedgerForm& l : ledgerForms()) ledger = ledger || l.definition.className == d.className;
            if (!ledger) out.push_back(d);
        }
        return out;
    }();
    registerDeclaredQueries(plain);
    // Registers each ledger class under its class name, the same name ledgerForm looks up.
    static FormRegistrar<Tfm_YYZZ> rTfm_YYZZ("Tfm_YYZZ");
    static FormRegistrar<Tfm_YYMX> rTfm_YYMX("Tfm_YYMX");
    static FormRegistrar<Tfm_YFZZ> rTfm_YFZZ("Tfm_YFZZ");
    static FormRegistrar<Tfm_YFMX> rTfm_YFMX("Tfm_YFMX");
}

}  // namespace lnjxc::finance
