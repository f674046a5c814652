/*
 * Builds the toolbar actions shared by catalogue lists and queries and runs their common steps
 * around one grid that the descendant supplies. The descendant's constructor calls setGrid and the
 * other setters before showRows, which restores the saved layout and calls LoadList. done calls
 * FormClose, and beginClose and saveLayout are the shared closing steps. LayoutChanged and
 * ColumnCount, reset at showing, decide whether the layout is written. Printing goes through
 * ListPrinting with this form as the PrintableList, answering with the grid's rows, their display
 * order and its columns.
 */
#include "frameworks/GridForm.h"

#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/GridStorage.h"
#include "frameworks/ListService.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc {

// When active is false, grid_ stays null, so neither the constructor nor the destructor touches
// the grid; was_ is still recorded (false for a null grid) but never applied.
TGridForm::MultiSelectOff::MultiSelectOff(TGridBase* g, bool active) : grid_(active ? g : nullptr), was_(g && g->multiSelect()) {
    if (grid_) grid_->setMultiSelect(false);
}
// Puts the switch back as it was at construction, whatever the scope did to it in between.
TGridForm::MultiSelectOff::~MultiSelectOff() {
    if (grid_) grid_->setMultiSelect(was_);
}

TGridForm::TGridForm(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    resize(900, 600);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Makes one action owned by the form; a null handler leaves it unconnected, so triggering it
    // does nothing here.
    auto action = [this](const QString& text, const char* name, void (TGridForm::*handler)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (handler) connect(a, &QAction::triggered, this, handler);
        return a;
    };
    act_Add = action(QStringLiteral(" 添 加 "), "act_Add", &TGridForm::act_AddExecute);
    act_Edit = action(QStringLiteral(" 编 辑 "), "act_Edit", &TGridForm::act_EditExecute);
    act_Del = action(QStringLiteral(" 删 除 "), "act_Del", &TGridForm::act_DelExecute);
    act_View = action(QStringLiteral(" 查 看 "), "act_View", &TGridForm::act_ViewExecute);
    act_Query = action(QStringLiteral(" 查 询 "), "act_Query", &TGridForm::act_QueryExecute);
    act_Refresh = action(QStringLiteral("刷新"), "act_Refresh", &TGridForm::act_RefreshExecute);
    act_Unsort = action(QStringLiteral("取消排序"), "act_Unsort", &TGridForm::act_UnsortExecute);
    act_Print = action(QStringLiteral("报表打印"), "act_Print", &TGridForm::btn_PrintClick);
    act_Export = action(QStringLiteral("报表导出"), "act_Export", nullptr);
    act_Design = action(QStringLiteral("报表设计"), "act_Design", &TGridForm::btn_DesignClick);
    act_Upload = action(QStringLiteral("报表上传"), "act_Upload", nullptr);
    act_Download = action(QStringLiteral("报表下载"), "act_Download", &TGridForm::btn_DownClick);
    act_Select = action(QStringLiteral(" 选 择 "), "act_Select", &TGridForm::act_SelectExecute);
    act_Exit = action(QStringLiteral(" 退 出 "), "act_Exit", &TGridForm::act_ExitExecute);
    // Export and upload stay disabled in every list and query.
    act_Export->setEnabled(false);
    act_Upload->setEnabled(false);
    // Print and download follow one availability check of the current printing service; design has
    // its own check.
    const bool printing = ListPrinting::current().available();
    for (QAction* a : {act_Print, act_Download}) a->setEnabled(printing);
    act_Design->setEnabled(ListPrinting::current().designAvailable());
}

TGridForm::~TGridForm() {
    // FormDestroy: the window list forgets the window.
    if (windowEntry_) ctx().shell.removeWindowEntry(this);
}

// Must run before showRows, the checks and the printing calls, which all use grid_ without a null
// check. Any layout edit the grid reports marks LayoutChanged, so saveLayout writes on close.
void TGridForm::setGrid(TGridBase* grid, bool multiSelect) {
    grid_ = grid;
    multiSelect_ = multiSelect;
    grid_->setMultiSelect(multiSelect);
    connect(grid_, &TGridBase::layoutEdited, this, [this] { LayoutChanged = true; });
}

// With own set, the button is split: clicking its face triggers own and the arrow opens the menu;
// without it, any click opens the menu. The returned action is the toolbar's handle for the button
// widget.
QAction* TGridForm::addDropDown(const QString& text, const QList<QAction*>& items, QAction* own) {
    auto* b = new QToolButton(ToolBar);
    b->setText(text);
    auto* m = new QMenu(b);
    m->addActions(items);
    b->setMenu(m);
    b->setPopupMode(own ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    if (own) connect(b, &QToolButton::clicked, own, &QAction::trigger);
    return ToolBar->addWidget(b);
}

void TGridForm::setKeyField(const QString& keyField) { keyField_ = keyField; }

TDataGrid* TGridForm::flatGrid() const { return qobject_cast<TDataGrid*>(grid_); }

// A form counts as a child window only when its object name ends in "child"; only those, when not
// pickers, get a window list entry in showRows.
bool TGridForm::isChildWindow() const { return objectName().endsWith(QLatin1String("child")); }

// The right is looked up with RightsPrefix and the operation; a refusal shows the no-right notice
// and returns false.
bool TGridForm::checkRight(TRightOp op) {
    if (ctx().hasRight(RightsPrefix, op)) return true;
    info(noRightMessage());
    return false;
}

// A closed grid fails without any notice; an open but empty one fails with the no-data notice.
bool TGridForm::ensureData() {
    if (!grid_->isOpen()) return false;
    if (grid_->isEmpty()) {
        info(ListService::noData());
        return false;
    }
    return true;
}

// A negative row, such as a key findRow did not find, leaves the current row alone. For a
// multi-select grid that is not a picker, multi-select is off only while the current row is set.
void TGridForm::moveTo(int sourceRow) {
    if (sourceRow < 0) return;
    MultiSelectOff off(grid_, multiSelect_ && !isPicker());
    grid_->setCurrentRow(sourceRow);
}

// The key is read before LoadList, which replaces the rows. Example: keyField "code" on a row with
// code "A01" means findRow looks up "A01" after the reload. An empty key field or no current row
// skips the move.
void TGridForm::reloadKeepingRow() {
    const std::optional<Row> row = grid_->currentRecord();
    const QString key = row && !keyField_.isEmpty() ? row->text(keyField_) : QString();
    LoadList();
    if (!key.isEmpty() && grid_->isOpen()) moveTo(grid_->findRow(keyField_, key));
}

void TGridForm::showRows() {
    // Clearing closed_ lets beginClose return true once for this showing.
    shown_ = true;
    closed_ = false;
    if (isChildWindow() && !isPicker()) {
        ctx().shell.addWindowEntry(this, windowTitle());
        windowEntry_ = true;
    }
    // Painting is off while the saved layout is applied and the first load runs, and back on at
    // the end.
    grid_->setUpdatesEnabled(false);
    TGirdStorage::RestoreLayout(objectName(), grid_);
    LoadList();
    // Applied after the restore and the load, so a picker ends single-select whatever they set.
    if (isPicker()) grid_->setMultiSelect(false);
    // Reset after the restore and load, so only later edits count as changes; ColumnCount keeps
    // the visible count to compare at close.
    LayoutChanged = false;
    ColumnCount = grid_->visibleColumnCount();
    grid_->setUpdatesEnabled(true);
}

// False on every call after the first since the last showRows, so the closing steps run once per
// showing.
bool TGridForm::beginClose() {
    if (closed_) return false;
    closed_ = true;
    shown_ = false;
    return true;
}

void TGridForm::saveLayout(bool always) {
    // A different number of visible columns counts as a change even when no edit was reported,
    // e.g. 8 at showing and 7 now.
    if (grid_->visibleColumnCount() != ColumnCount) LayoutChanged = true;
    if (!always && !LayoutChanged) return;
    QString error;
    bool ok = true;
    // A tree grid is saved through a storage object holding its file name and tree; any other grid
    // is saved as a flat grid. A failure only shows the error.
    if (auto* tree = qobject_cast<TTreeGrid*>(grid_)) {
        TGirdStorage storage;
        storage.OwnerName = objectName();
        storage.FileName = TGirdStorage::fileNameOf(objectName(), grid_);
        storage.Tree = tree;
        ok = storage.SaveTreeLayout(&error);
    } else {
        ok = TGirdStorage::SaveLayout(objectName(), flatGrid(), &error);
    }
    if (!ok) info(error);
}

// FormClose runs before the dialog ends. A QDialog rejection is reported as the Cancel modal
// result; any other code passes unchanged.
void TGridForm::done(int r) {
    FormClose();
    Tfm_BaseForm::done(r == QDialog::Rejected ? toInt(TModalResult::Cancel) : r);
}

// Clears the sort of every grid under the form, not only the main one.
void TGridForm::act_UnsortExecute() {
    for (TGridBase* g : findChildren<TGridBase*>()) g->clearSort();
}

// Ends the dialog with Ok only for a picker whose rows are loaded and not empty; otherwise nothing
// happens.
void TGridForm::act_SelectExecute() {
    if (!isPicker()) return;
    if (!grid_->isOpen() || grid_->isEmpty()) return;
    done(toInt(TModalResult::Ok));
}

// A modal picker ends with Cancel so the caller can read pickResult; any other window just closes.
void TGridForm::act_ExitExecute() {
    if (isPicker() && isModal()) done(toInt(TModalResult::Cancel));
    else close();
}

// Needs the print right and loaded, non-empty rows; multi-select is off during printing and
// restored when the guard leaves scope.
void TGridForm::btn_PrintClick() {
    if (!checkRight(TRightOp::roPrint)) return;
    if (!ensureData()) return;
    MultiSelectOff off(grid_, multiSelect_);
    ListPrinting::current().print(*this);
}

// Unlike printing, an open but empty list may be designed.
void TGridForm::btn_DesignClick() {
    if (!checkRight(TRightOp::roDesign)) return;
    if (!grid_->isOpen()) return;
    ListPrinting::current().design(*this);
}

// Download checks neither a right nor the data.
void TGridForm::btn_DownClick() { ListPrinting::current().download(*this); }

// Clears vars first, so the list always holds exactly these two variables.
void TGridForm::DefineReportVariables(std::vector<ReportVariable>& vars) {
    vars.clear();
    vars.push_back({QStringLiteral("报表变量"), QStringLiteral("单位名称"), QStringLiteral("单位名称")});
    vars.push_back({QStringLiteral("报表变量"), QStringLiteral("操作员"), QStringLiteral("操作员")});
}

// Defines the variables first and then fills values by name from the session, so the overridable
// definition decides which variables exist; variables with other names keep the values they were
// defined with.
void TGridForm::FillReportVariables(std::vector<ReportVariable>& vars) {
    DefineReportVariables(vars);
    for (ReportVariable& v : vars) {
        if (v.name == QStringLiteral("单位名称")) v.value = ctx().session.CompanyName;
        if (v.name == QStringLiteral("操作员")) v.value = ctx().session.OperatorName;
    }
}

// ---------------------------------------------------------------- printing

const RowSet& TGridForm::printRows() const { return grid_->rows(); }

// An empty print title falls back to the window title at the time of printing.
QString TGridForm::printTitle() const { return printTitle_.isEmpty() ? windowTitle() : printTitle_; }

// Source row numbers in displayed order: for a flat grid the model's sorted view order, for a tree
// the depth-first display order; any other grid gives an empty list.
std::vector<int> TGridForm::printRowOrder() const {
    std::vector<int> out;
    if (auto* flat = flatGrid()) {
        for (int v = 0; v < flat->model()->rowCount(); ++v) out.push_back(flat->model()->sourceRow(v));
    } else if (auto* tree = qobject_cast<TTreeGrid*>(grid_)) {
        out = tree->model()->displayOrder();
    }
    return out;
}

namespace {
// Numeric is set only for Number columns; the last flag only for columns summed in the footer.
PrintColumn printColumnOf(const GridColumn& c, int width) {
    const bool numeric = c.kind == ColumnKind::Number;  // money and quantities; integers print as they are
    return {c.field, c.caption, c.format, width, numeric, c.summary == SummaryKind::Sum};
}
}  // namespace

// Every non-tick column in declared order with its design width, visible or not.
std::vector<PrintColumn> TGridForm::printFields() const {
    std::vector<PrintColumn> out;
    // Tick marks are the operator's, not the rows' data: they are not printed.
    for (const GridColumn& c : grid_->columns())
        if (!c.tickable) out.push_back(printColumnOf(c, c.width));
    return out;
}

// Only columns visible in the layout, shown by the grid and not tick columns, ordered by layout
// position with the layout width. The loop stops at the shorter of the two lists. Example: columns
// a, b, c at positions 2, 0, 1 print as b, c, a.
std::vector<PrintColumn> TGridForm::printColumns() const {
    std::vector<std::pair<int, PrintColumn>> placed;
    const std::vector<ColumnLayout> layout = grid_->layout();
    const auto& cols = grid_->columns();
    for (size_t i = 0; i < cols.size() && i < layout.size(); ++i) {
        if (!layout[i].visible || !grid_->isColumnShown(int(i)) || cols[i].tickable) continue;
        placed.push_back({layout[i].index, printColumnOf(cols[i], layout[i].width)});
    }
    // Stable, so columns with equal positions keep their declared order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PrintColumn> out;
    for (auto& p : placed) out.push_back(std::move(p.second));
    return out;
}

}  // namespace lnjxc
