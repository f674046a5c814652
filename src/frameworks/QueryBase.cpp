/*
 * Builds a generic query form from one QueryDefinition, which the constructor copies into def_. It
 * sets up a toolbar whose items the definition can hide, a filter panel, and a grid that colours
 * unapproved rows. LoadList runs the SQL for either the panel's filter or a preset one. Every
 * edit, delete and approval first passes the rights checks for the row's kind. It then goes
 * through the QueryDocuments of the delete table, which can refuse the action before any
 * confirmation is asked. Group rows drill into a new window of the detail query. That window
 * reuses the last filter plus the group's key, and showAsDrillTarget sets it up before it is
 * shown.
 */
#include "frameworks/QueryBase.h"

#include "frameworks/AppStyle.h"
#include "data/Database.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/ListService.h"
#include "frameworks/QueryDocuments.h"
#include "frameworks/QueryFilterPanel.h"
#include "frameworks/QueryTexts.h"
#include "frameworks/RowStyles.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace lnjxc {

Tfm_BaseOperate::Tfm_BaseOperate(AppContext& ctx, const QueryDefinition& definition, QWidget* parent)
    : TGridForm(ctx, parent), def_(definition) {
    // These inherited fields are read by the grid-form base for its rights, captions, reports and
    // deletes, so they are set before any action runs.
    RightsPrefix = def_.rightsPrefix;
    ModuleCaption = def_.title;
    ReportKey = def_.formName;
    DeleteTableName = def_.deleteTable;
    DeleteKeyField = def_.deleteKey;
    setWindowTitle(def_.title);
    setKeyField(def_.keyField);
    // Query forms have no Enter and arrow-key navigation between controls.
    KeyNavigator::exclude(this);

    act_Auth = new QAction(QStringLiteral(" 审 核 "), this);
    act_Auth->setObjectName(QStringLiteral("act_Auth"));
    connect(act_Auth, &QAction::triggered, this, &Tfm_BaseOperate::act_AuthExecute);
    ToolBar->addAction(act_Add);
    ToolBar->addAction(act_Edit);
    ToolBar->addAction(act_Del);
    // The separators are kept so they can be hidden below once the visibility of their groups is
    // known.
    QAction* afterDocuments = ToolBar->addSeparator();
    ToolBar->addAction(act_Auth);
    QAction* afterApproval = ToolBar->addSeparator();
    ToolBar->addAction(act_Query);
    ToolBar->addAction(act_View);
    bar_Display = addDropDown(QStringLiteral("显 示"), {act_Refresh, act_Unsort}, nullptr);
    bar_Print = addDropDown(QStringLiteral("打 印"), {act_Print, act_Export, act_Design, act_Upload, act_Download}, act_Print);
    bar_Print->setEnabled(ListPrinting::current().available());
    ToolBar->addSeparator();
    ToolBar->addAction(act_Select);
    ToolBar->addAction(act_Exit);
    act_Select->setVisible(false);
    // Rows that are no documents offer no document operations.
    if (def_.deleteTable.isEmpty() || !QueryDocuments::forTable(def_.deleteTable)) act_Del->setVisible(false);
    if (!documents() || !documents()->approves()) act_Auth->setVisible(false);
    // Hiding by objectName also covers act_Auth, whose name is set above, so a definition can hide
    // it by listing "act_Auth".
    for (QAction* a : findChildren<QAction*>())
        if (def_.hiddenActions.contains(a->objectName())) a->setVisible(false);
    if (def_.hiddenActions.contains(QStringLiteral("bar_Print"))) bar_Print->setVisible(false);
    // No separator stands beside a group whose actions are all hidden.
    const bool documentActions = act_Add->isVisible() || act_Edit->isVisible() || act_Del->isVisible();
    afterDocuments->setVisible(documentActions);
    afterApproval->setVisible(act_Auth->isVisible());

    Panel1 = new TQueryFilterPanel(ctx, def_, this);
    connect(Panel1, &TQueryFilterPanel::queryRequested, this, &Tfm_BaseOperate::act_QueryExecute);
    connect(Panel1, &TQueryFilterPanel::kindChosen, this, &Tfm_BaseOperate::cmb_BillTypeClick);

    gd_List_ = new TDataGrid(this, QStringLiteral("gd_List"));
    setGrid(gd_List_, true);
    gd_List_->setColumns(def_.columns);
    TDataGrid* g = gd_List_;
    const RowColorFn unapproved = unapprovedRowStyle(QStringLiteral("SHDate"));
    // The check runs each time a colour is asked for, so a grid whose current view has no SHDate
    // column gets no colour at all.
    g->setRowColor([g, unapproved](const Row& row) -> std::optional<QColor> {
        if (g->columnIndex(g->viewName() + QStringLiteral("SHDate")) < 0) return std::nullopt;
        return unapproved(row);
    });
    // In picker mode an activated row is chosen rather than opened.
    connect(g, &TGridBase::rowActivated, this, [this](int) {
        if (isPicker()) act_SelectExecute();
        else gd_ListCellDblClick();
    });
    connect(g, &TGridBase::currentRowChanged, this, [this](int) { rowStateChanged(); });

    rootLayout()->addWidget(ToolBar);
    rootLayout()->addWidget(Panel1);
    rootLayout()->addWidget(g, 1);

    // The creation handler's default period.
    if (const QueryFilter* p = def_.filterOf(FilterKind::Period)) {
        // The end editor is found by name: "dt_Begin" becomes "dt_End". The begin date is today
        // less DefaultQueryMonths months, plus one day.
        const auto [begin, end] = QuerySql::defaultPeriod(QDate::currentDate(), ctx.session.DefaultQueryMonths);
        if (auto* b = Panel1->editor<TOptionalDateEdit>(p->name)) b->setValue(begin);
        if (auto* e = Panel1->editor<TOptionalDateEdit>(QString(p->name).replace(QStringLiteral("Begin"), QStringLiteral("End"))))
            e->setValue(end);
    }
    // Position 0 is the no-kind captions, or the first set when none is declared for it.
    applyCaptions(0);
}

Tfm_BaseOperate::~Tfm_BaseOperate() = default;

QWidget* Tfm_BaseOperate::filterEditor(const QString& name) const { return Panel1->editor(name); }
int Tfm_BaseOperate::kindPosition() const { return Panel1->kindPosition(); }
QString Tfm_BaseOperate::kindText() const { return Panel1->kindText(); }
QString Tfm_BaseOperate::ClassCodeFilter() const { return Panel1->classCode(); }
QueryDocuments* Tfm_BaseOperate::documents() const { return QueryDocuments::forTable(def_.deleteTable); }

SqlFilter Tfm_BaseOperate::BuildWhere() const { return QuerySql::buildWhere(def_, Panel1->values()); }

void Tfm_BaseOperate::LoadList() {
    // A drill target keeps its opener's filter. Either way, CurrentWhere records what was loaded,
    // and drill() builds on it.
    CurrentWhere = UsePresetWhere ? PresetWhere : BuildWhere();
    MultiSelectOff off(gd_List_, true);
    // Sums are signed only when the family has a negative kind and no kind is chosen. With one
    // kind chosen, every row has the same sign.
    const bool signedSums = def_.family.hasNegative() && kindPosition() == 0;
    try {
        gd_List_->setRows(QuerySql::load(ctx().dm, def_, CurrentWhere, signedSums));
    } catch (const DbError& e) {
        // On a read failure the grid is closed and the notice is shown, but the footer sign and
        // the action states are still refreshed.
        gd_List_->close();
        info(ListService::readFailure(e));
    }
    installSummarySign();
    rowStateChanged();
}

void Tfm_BaseOperate::installSummarySign() {
    // Lines and documents keep their stored values; the footer subtracts the
    // negative kind while no kind is chosen. Groups are signed by their statement.
    const QueryFamily& family = def_.family;
    // The column is looked up in the loaded row set; -1 when it has no columns or no BillType
    // column.
    const int col = gd_List_->rows().columns() ? gd_List_->rows().columns()->indexOf(QStringLiteral("BillType")) : -1;
    if (def_.shape == QueryShape::Groups || !family.hasNegative() || col < 0 || kindPosition() != 0) {
        gd_List_->setSummarySign(nullptr);
        return;
    }
    // family is captured by value, so the sign function does not depend on def_ being alive. A row
    // of a negative kind counts as -1 in the footer sums.
    gd_List_->setSummarySign([col, family](const RowSet& rs, int r) { return family.isNegative(int(rs.integer(r, col))) ? -1 : 1; });
}

void Tfm_BaseOperate::FormShow() {
    Tfm_BaseForm::FormShow();
    // The steps below run only on a showing the base has not yet handled.
    if (shown()) return;
    if (SelectMode != TSelectMode::Picker) SelectMode = TSelectMode::List;
    ReportCode.clear();
    showRows();
    if (firstShow_) {
        // The combos of names are filled after the first load, once per showing.
        firstShow_ = false;
        QString notice;
        if (!Panel1->fillNameCombos(ctx().dm, &notice)) info(notice);
    }
}

void Tfm_BaseOperate::FormClose() {
    // beginClose can refuse, in which case the layout is left unsaved.
    if (!beginClose()) return;
    saveLayout(false);
}

// The kind position and the preset are set before show(), so the first load on showing uses the
// opener's filter and kind rather than the hidden panel's editors.
void Tfm_BaseOperate::showAsDrillTarget(const SqlFilter& preset, int position) {
    drillTarget_ = true;
    Panel1->hide();
    Panel1->setKindPosition(position);
    applyCaptions(position);
    UsePresetWhere = true;
    PresetWhere = preset;
    setAttribute(Qt::WA_DeleteOnClose);
    // Owned by the summary, it stays in front of it without a stay-on-top flag.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // This pins the window to its current size; the flags above drop the maximise button.
    setFixedSize(size());
    setWindowModality(Qt::NonModal);
    show();
    raise();
}

// ---------------------------------------------------------------- rows and kinds

int Tfm_BaseOperate::currentKind() const {
    const std::optional<Row> row = grid()->currentRecord();
    // 0 has no kind in any family, so kindOf falls back to the first kind on an empty list.
    return row ? row->integer(QStringLiteral("BillType")) : 0;
}

bool Tfm_BaseOperate::checkKindRights(TRightOp op, const std::vector<int>& rows) {
    // A query without kinds checks the plain RightsPrefix right instead.
    if (def_.family.isEmpty()) return checkRight(op);
    QStringList asked;
    for (int r : rows) {
        const int kind = grid()->rows().at(r).integer(QStringLiteral("BillType"));
        const QString code = rightCode(def_.family.kindOf(kind).rights, op);
        // For example, deleting five rows of two kinds asks two rights, and the first one missing
        // stops the whole operation.
        if (asked.contains(code)) continue;  // each right asked once per operation
        asked << code;
        if (!ctx().hasRight(code)) {
            info(noRightMessage());
            return false;
        }
    }
    return true;
}

std::vector<qint64> Tfm_BaseOperate::keysOf(const std::vector<int>& rows) const {
    std::vector<qint64> keys;
    for (int r : rows) {
        const qint64 k = grid()->rows().at(r).id(DeleteKeyField);
        // Rows with key 0 are skipped. A key shared by several lines, such as one document spread
        // over many rows, is listed only once.
        if (k != 0 && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

void Tfm_BaseOperate::rowStateChanged() {
    const std::optional<Row> row = grid()->currentRecord();
    // A row is open when there is none, when the view has no SHDate column, or when its SHDate is
    // null. An approved row locks edit, delete and approve.
    const bool open = !row || !row->has(QStringLiteral("SHDate")) || row->isNull(QStringLiteral("SHDate"));
    for (QAction* a : {act_Edit, act_Del, act_Auth}) a->setEnabled(open);
}

void Tfm_BaseOperate::applyCaptions(int position) {
    // captionsFor returns the first set for positions out of range; fields missing from the grid
    // are skipped.
    const CaptionSet* set = QuerySql::captionsFor(def_, position);
    if (!set) return;
    for (const auto& [field, caption] : *set) {
        const int c = gd_List_->columnIndex(field);
        if (c >= 0) gd_List_->setColumnCaption(c, caption);
    }
}

void Tfm_BaseOperate::cmb_BillTypeClick(int position) {
    applyCaptions(position);
    act_QueryExecute();
}

// ---------------------------------------------------------------- documents

void Tfm_BaseOperate::OpenEditor(TOpenMode mode, TRecordId key) {
    // Reset first, so a query without kinds leaves Cancel and the add handler does not reload.
    EditorResult = TModalResult::Cancel;
    if (def_.family.isEmpty()) return;
    const QueryKind& kind = def_.family.kindOf(currentKind());
    // Any mode other than Add or Edit is checked against the view right.
    const TRightOp op = mode == TOpenMode::Add ? TRightOp::roAdd : mode == TOpenMode::Edit ? TRightOp::roEdit : TRightOp::roView;
    // The document form is modeless and frees itself; the list is reloaded by
    // the operator or when the document's changes are committed.
    ctx().shell.OpenRowDocument(ctx(), kind.form, rightCode(kind.rights, op), kind.entry, mode, key, this);
}

void Tfm_BaseOperate::act_AddExecute() {
    OpenEditor(TOpenMode::Add, TRecordId::none());
    // Only an Ok result reloads; the new document is expected at the end of the list.
    if (EditorResult != TModalResult::Ok) return;
    LoadList();
    if (grid()->isOpen() && !grid()->isEmpty()) moveTo(grid()->lastRow());
}

void Tfm_BaseOperate::act_ViewExecute() {
    if (!ensureData()) return;
    const std::optional<Row> row = grid()->currentRecord();
    // Documents are opened by AutoID, while deletes and approvals use DeleteKeyField.
    if (row) OpenEditor(TOpenMode::View, TRecordId(row->id(QStringLiteral("AutoID"))));
}

void Tfm_BaseOperate::gd_ListCellDblClick() {
    // A drill definition takes precedence over viewing; with neither, a double click does nothing.
    if (def_.drill) drill();
    else if (act_View->isVisible()) act_ViewExecute();
}

void Tfm_BaseOperate::act_EditExecute() {
    if (!ensureData()) return;
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return;
    if (QueryDocuments* docs = documents()) {
        // The documents may refuse before the editor opens, for example for a state that forbids
        // changes; the refusal text is shown as is.
        if (const std::optional<QString> refusal = docs->refuseEdit(ctx().dm, row->id(DeleteKeyField))) {
            info(*refusal);
            return;
        }
    }
    OpenEditor(TOpenMode::Edit, TRecordId(row->id(QStringLiteral("AutoID"))));
    if (EditorResult == TModalResult::Ok) reloadKeepingRow();
}

void Tfm_BaseOperate::act_DelExecute() {
    if (!ensureData()) return;
    // With nothing selected, the focused row is selected, so a delete always acts on at least the
    // current row when there is one.
    if (grid()->selectedRows().empty() && grid()->currentRow() >= 0) grid()->selectRow(grid()->currentRow());
    const std::vector<int> rows = grid()->selectedRows();
    QueryDocuments* docs = documents();
    if (rows.empty() || !docs) return;
    if (!checkKindRights(TRightOp::roDelete, rows)) return;
    if (RefuseDelete()) return;
    DeleteOK = true;
    DeleteError.clear();
    // The cursor is remembered by the text of the key field, since row positions change after a
    // reload.
    const std::optional<Row> current = grid()->currentRecord();
    const QString remembered = current ? current->text(def_.keyField) : QString();
    // Every early return goes through back, which restores the cursor and multi-select; remembered
    // is captured by reference and is only used before this function returns.
    auto back = [this, &remembered] {
        moveTo(grid()->findRow(def_.keyField, remembered));
        grid()->setMultiSelect(true);
    };
    const std::vector<qint64> keys = keysOf(rows);
    if (const std::optional<QString> refusal = docs->refuseDelete(ctx().dm, keys)) {
        info(*refusal);
        return back();
    }
    // Asked without the question icon, with the number of selected rows. Duplicate keys were
    // merged, so this count can be larger than keys.size().
    if (!confirm(queryText::confirmDelete(int(rows.size())), false)) return back();
    const QueryOutcome out = docs->remove(ctx().dm, keys);
    // The outcome is stored in DeleteOK and DeleteError before any notice is shown.
    DeleteOK = out.ok;
    DeleteError = out.message;
    if (!DeleteOK) {
        info(queryText::deleteFailed(DeleteError));
        return back();
    }
    LoadList();
    info(queryText::deleted());
    grid()->setMultiSelect(true);
}

void Tfm_BaseOperate::act_AuthExecute() {
    if (!ensureData()) return;
    // Approval always acts on the focused row alone, whatever the selection is.
    const int current = grid()->currentRow();
    QueryDocuments* docs = documents();
    if (current < 0 || !docs || !docs->approves()) return;
    if (!checkKindRights(TRightOp::roApprove, {current})) return;
    const Row row = grid()->rows().at(current);
    const qint64 key = row.id(DeleteKeyField);
    if (const std::optional<QString> refusal = docs->refuseApprove(ctx().dm, key)) {
        info(*refusal);
        return;
    }
    // The approval question is shown with the icon and names the document number.
    if (!confirm(queryText::confirmApprove(row.text(QStringLiteral("BillNo"))), true)) return;
    const QueryOutcome out = docs->approve(ctx().dm, key, ctx().session.OperatorName);
    if (!out.ok) {
        info(out.message);
        return;
    }
    info(queryText::approved());
    // reloadKeepingRow brings back the row whose SHDate is now set, so rowStateChanged locks its
    // actions.
    reloadKeepingRow();
}

std::optional<Row> Tfm_BaseOperate::drillFrom(const QString& right, const QString& keyField, const QString& emptyKey) {
    // The right is checked before the row, so an operator without the right never sees the
    // empty-key notice.
    if (!ctx().hasRight(right)) {
        info(noRightMessage());
        return std::nullopt;
    }
    std::optional<Row> row = grid()->isOpen() ? grid()->currentRecord() : std::nullopt;
    // The key must be both non-empty text and a non-zero id; a group row with a blank key is
    // refused with emptyKey.
    if (!row || row->text(keyField).isEmpty() || row->id(keyField) == 0) {
        info(emptyKey);
        return std::nullopt;
    }
    return row;
}

Tfm_BaseOperate* Tfm_BaseOperate::createDrillTarget(const QString& targetClass, const QString& targetForm) {
    // Anything created that is not a query form is deleted, and a notice names the missing form.
    QWidget* w = FormRegistry::create(targetClass, ctx(), this);
    auto* target = qobject_cast<Tfm_BaseOperate*>(w);
    if (!target) {
        delete w;
        info(queryText::noDocumentForm(targetForm));
        return nullptr;
    }
    target->setObjectName(targetForm);
    return target;
}

void Tfm_BaseOperate::drill() {
    // This assumes def_.drill is set, as gd_ListCellDblClick checks before calling.
    const QueryDrill& d = *def_.drill;
    const std::optional<Row> row = drillFrom(d.right, d.keyField, d.emptyKey);
    if (!row) return;
    // The group's lines: the filter of the last load and the group's key.
    SqlFilter preset = CurrentWhere;
    preset.andWhere(d.condition + QStringLiteral(" = ?"), {row->id(d.keyField)});
    if (Tfm_BaseOperate* target = createDrillTarget(d.targetClass, d.targetForm)) target->showAsDrillTarget(preset, kindPosition());
}

// ---------------------------------------------------------------- report variables

void Tfm_BaseOperate::DefineReportVariables(std::vector<ReportVariable>& vars) {
    TGridForm::DefineReportVariables(vars);
    // The variable is declared with an empty value; FillReportVariables sets it from the kind
    // combo.
    if (def_.kindVariable) vars.push_back({QStringLiteral("报表变量"), QStringLiteral("单据类型"), QString()});
}

void Tfm_BaseOperate::FillReportVariables(std::vector<ReportVariable>& vars) {
    TGridForm::FillReportVariables(vars);  // the declared variables, the company and the operator
    // This overwrites the value of the variable declared above with the combo's current text.
    for (ReportVariable& v : vars)
        if (v.name == QStringLiteral("单据类型")) v.value = kindText();
}

void registerDeclaredQueries(const std::vector<QueryDefinition>& catalog) {
    for (const QueryDefinition& d : catalog)
        FormRegistry::registerForm(d.className, [&d](AppContext& ctx, QWidget* parent) -> QWidget* { return new Tfm_BaseOperate(ctx, d, parent); });
}

}  // namespace lnjxc
