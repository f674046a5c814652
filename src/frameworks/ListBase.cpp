#include "frameworks/ListBase.h"

#include "frameworks/AppStyle.h"
#include "data/Config.h"
#include "data/DataChanges.h"
#include "data/Messages.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/ClassTree.h"
#include "frameworks/EditBase.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/GridStorage.h"
#include "frameworks/ListPrinting.h"
#include "frameworks/ListService.h"
#include "frameworks/RowStyles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc {

namespace {
// The multi-select switch of a flat list, off for the duration of a scope and
// then back as it was (a picker stays single-select).
class MultiSelectOff {
public:
    explicit MultiSelectOff(TGridBase* g, bool active) : grid_(active ? g : nullptr), was_(g && g->multiSelect()) {
        if (grid_) grid_->setMultiSelect(false);
    }
    ~MultiSelectOff() {
        if (grid_) grid_->setMultiSelect(was_);
    }

private:
    TGridBase* grid_;
    bool was_;
};
}  // namespace

TListBase::TListBase(AppContext& ctx, const ListDefinition& definition, const ListTraits& traits, QWidget* parent)
    : Tfm_BaseForm(ctx, parent), def_(definition), traits_(traits), watched_(definition.watchedTables()) {
    RightsPrefix = def_.rightsPrefix;
    ModuleCaption = def_.moduleCaption.isEmpty() ? def_.title : def_.moduleCaption;
    ReportKey = def_.reportKey;
    DeleteTableName = def_.deleteTableName();
    DeleteKeyField = def_.keyField;
    resize(900, 600);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    f.setBold(true);
    f.setUnderline(true);
    Label1->setFont(f);
    Label1->setContentsMargins(12, 6, 6, 6);
    root->addWidget(Label1);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    root->addWidget(ToolBar);

    body_ = new QSplitter(Qt::Horizontal, this);
    root->addWidget(body_, 1);
    if (traits_.tree) {
        auto* t = new TTreeGrid(body_, QStringLiteral("gd_list"));
        t->setKeys(def_.keyField, def_.parentField);
        grid_ = t;
    } else {
        grid_ = new TDataGrid(body_, QStringLiteral("gd_List"));
    }
    body_->addWidget(grid_);
    grid_->setMultiSelect(traits_.multiSelect);
    if (traits_.stopRowStyle && !def_.stopColumn.isEmpty()) {
        // Rows whose stop column reads "1" are red, when the view shows a column gd_Liststop.
        TGridBase* g = grid_;
        const QString stop = def_.stopColumn;
        grid_->setRowColor([g, stop](const Row& row) -> std::optional<QColor> {
            if (!row.has(stop) || g->columnIndex(g->viewName() + stop) < 0) return std::nullopt;
            if (row.value(stop).toString().trimmed() == QLatin1String("1")) return AppStyle::styleRed();
            return std::nullopt;
        });
    } else if (traits_.tree && !def_.stopColumn.isEmpty()) {
        grid_->setRowColor(stopRowStyle(def_.stopColumn));
    }
    connect(grid_, &TGridBase::layoutEdited, this, [this] { LayoutChanged = true; });
    if (traits_.pickByGridInput) {
        connect(grid_, &TGridBase::rowActivated, this, [this](int) {
            if (isPicker()) act_SelectExecute();
        });
        connect(grid_, &TGridBase::charTyped, this, [this](const QString&) {
            if (isPicker()) act_SelectExecute();
        });
    }
    if (!traits_.keyNavigation) KeyNavigator::exclude(this);
    connect(&DataChanges::hub(), &DataChanges::committed, this, &TListBase::onCommitted);

    // Search panel.
    pnl_Query = new QWidget(this);
    pnl_Query->setObjectName(QStringLiteral("pnl_Query"));
    auto* q = new QHBoxLayout(pnl_Query);
    q->setContentsMargins(8, 0, 4, 0);
    lbl_Query = new QLabel(QStringLiteral("查询："), pnl_Query);
    cmb_Query = new QComboBox(pnl_Query);
    cmb_Query->setObjectName(QStringLiteral("cmb_Query"));
    cmb_Query->addItems({QStringLiteral("按编码名称助记码"), QStringLiteral("按编码"), QStringLiteral("按名称"), QStringLiteral("按助记码")});
    cmb_Query->setCurrentIndex(-1);
    if (!def_.search.byKind()) cmb_Query->hide();  // one column searched: no kind to choose
    edt_Value = new TButtonEdit(pnl_Query);
    edt_Value->setObjectName(QStringLiteral("edt_Value"));
    edt_Value->setMinimumWidth(140);
    chk_ShowStop = new QCheckBox(QStringLiteral(" 显示停用记录"), pnl_Query);
    chk_ShowStop->setObjectName(QStringLiteral("chk_ShowStop"));
    lbl_Query->setBuddy(cmb_Query);
    q->addWidget(lbl_Query);
    q->addWidget(cmb_Query);
    q->addWidget(edt_Value);
    q->addWidget(chk_ShowStop);
    connect(edt_Value, &QLineEdit::returnPressed, this, [this] { LoadList(); });
    connect(edt_Value, &TButtonEdit::buttonClicked, this, [this] { LoadList(); });
    connect(chk_ShowStop, &QCheckBox::clicked, this, [this] { LoadList(); });

    if (def_.classTree.isSet()) {
        // The class tree is read when the form is created; a click on a node reloads.
        classTree_ = new TClassTree(ctx, def_.classTree, body_);
        insertSideWidget(classTree_);
        body_->setSizes({180, 720});
        connect(classTree_, &TClassTree::chosen, this, [this] { LoadList(); });
    }

    buildToolbar();
    Label1->setText(def_.title);
    setWindowTitle(def_.title);
    grid_->setColumns(def_.columns);
}

TListBase::~TListBase() {
    // FormDestroy: the window list forgets the window.
    if (windowEntry_) ctx().shell.removeWindowEntry(this);
}

const RowSet& TListBase::printRows() const { return grid_->rows(); }

QString TListBase::printTitle() const { return Label1->text(); }

std::vector<int> TListBase::printRowOrder() const {
    std::vector<int> out;
    if (auto* flat = flatGrid()) {
        for (int v = 0; v < flat->model()->rowCount(); ++v) out.push_back(flat->model()->sourceRow(v));
    } else if (auto* tree = treeGrid()) {
        out = tree->model()->displayOrder();
    }
    return out;
}

namespace {
PrintColumn printColumnOf(const GridColumn& c, int width) {
    const bool numeric = c.kind == ColumnKind::Number;  // money and quantities; integers print as they are
    return {c.field, c.caption, c.format, width, numeric, c.summary == SummaryKind::Sum};
}
}  // namespace

std::vector<PrintColumn> TListBase::printFields() const {
    std::vector<PrintColumn> out;
    // Tick marks are the operator's, not the rows' data: they are not printed.
    for (const GridColumn& c : grid_->columns())
        if (!c.tickable) out.push_back(printColumnOf(c, c.width));
    return out;
}

std::vector<PrintColumn> TListBase::printColumns() const {
    std::vector<std::pair<int, PrintColumn>> placed;
    const std::vector<ColumnLayout> layout = grid_->layout();
    const auto& cols = grid_->columns();
    for (size_t i = 0; i < cols.size() && i < layout.size(); ++i) {
        if (!layout[i].visible || !grid_->isColumnShown(int(i)) || cols[i].tickable) continue;
        placed.push_back({layout[i].index, printColumnOf(cols[i], layout[i].width)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PrintColumn> out;
    for (auto& p : placed) out.push_back(std::move(p.second));
    return out;
}

TDataGrid* TListBase::flatGrid() const { return qobject_cast<TDataGrid*>(grid_); }
TTreeGrid* TListBase::treeGrid() const { return qobject_cast<TTreeGrid*>(grid_); }

void TListBase::buildToolbar() {
    auto action = [this](const QString& text, const char* name, auto handler) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    act_Add = action(QStringLiteral(" 添 加 "), "act_Add", &TListBase::act_AddExecute);
    act_Edit = action(QStringLiteral(" 编 辑 "), "act_Edit", &TListBase::act_EditExecute);
    act_Del = action(QStringLiteral(" 删 除 "), "act_Del", &TListBase::act_DelExecute);
    act_View = action(QStringLiteral(" 查 看 "), "act_View", &TListBase::act_ViewExecute);
    act_Query = action(QStringLiteral(" 查 询 "), "act_Query", &TListBase::act_QueryExecute);
    act_Refresh = action(QStringLiteral("刷新"), "act_Refresh", &TListBase::act_RefreshExecute);
    act_Unsort = action(QStringLiteral("取消排序"), "act_Unsort", &TListBase::act_UnsortExecute);
    act_Print = action(QStringLiteral("报表打印"), "act_Print", &TListBase::btn_PrintClick);
    act_Export = new QAction(QStringLiteral("报表导出"), this);
    act_Design = action(QStringLiteral("报表设计"), "act_Design", &TListBase::btn_DesignClick);
    act_Upload = new QAction(QStringLiteral("报表上传"), this);
    act_Download = action(QStringLiteral("报表下载"), "act_Download", &TListBase::btn_DownClick);
    act_Select = action(QStringLiteral(" 选 择 "), "act_Select", &TListBase::act_SelectExecute);
    act_Exit = action(QStringLiteral(" 退 出 "), "act_Exit", &TListBase::act_ExitExecute);
    act_Export->setEnabled(false);
    act_Upload->setEnabled(false);

    auto dropDown = [this](const QString& text, const QList<QAction*>& items, QAction* own) {
        auto* b = new QToolButton(ToolBar);
        b->setText(text);
        auto* m = new QMenu(b);
        m->addActions(items);
        b->setMenu(m);
        b->setPopupMode(own ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        if (own) connect(b, &QToolButton::clicked, own, &QAction::trigger);
        return ToolBar->addWidget(b);
    };

    if (traits_.tree) {
        act_AddSibling = action(QStringLiteral("添加同级"), "dxBarButton2", &TListBase::dxBarButton2Click);
        act_AddChild = action(QStringLiteral("添加下级"), "dxBarButton3", &TListBase::dxBarButton3Click);
        bar_Add = dropDown(QStringLiteral(" 添 加 "), {act_AddSibling, act_AddChild}, nullptr);
    } else {
        ToolBar->addAction(act_Add);
        bar_Add = act_Add;
    }
    ToolBar->addAction(act_Edit);
    ToolBar->addAction(act_Del);
    ToolBar->addSeparator();
    ToolBar->addAction(act_View);
    ToolBar->addAction(act_Query);
    bar_Display = dropDown(QStringLiteral("显 示"), {act_Refresh, act_Unsort}, nullptr);
    bar_Print = dropDown(QStringLiteral("打 印"), {act_Print, act_Export, act_Design, act_Upload, act_Download}, act_Print);
    ToolBar->addAction(act_Select);
    ToolBar->addAction(act_Exit);
    ToolBar->addWidget(pnl_Query);
    act_Query->setVisible(false);

    const bool printing = ListPrinting::current().available();
    for (QAction* a : {act_Print, act_Download}) a->setEnabled(printing);
    act_Design->setEnabled(ListPrinting::current().designAvailable());
    bar_Print->setEnabled(printing);
}

void TListBase::insertSideWidget(QWidget* w) {
    body_->insertWidget(0, w);
    body_->setStretchFactor(0, 0);
    body_->setStretchFactor(1, 1);
}

bool TListBase::isChildWindow() const { return objectName().endsWith(QLatin1String("child")); }

bool TListBase::checkRight(TRightOp op) {
    if (ctx().hasRight(RightsPrefix, op)) return true;
    info(noRightMessage());
    return false;
}

bool TListBase::ensureData() {
    if (!grid_->isOpen()) return false;
    if (grid_->isEmpty()) {
        info(ListService::noData());
        return false;
    }
    return true;
}

void TListBase::moveTo(int sourceRow) {
    if (sourceRow < 0) return;
    MultiSelectOff off(grid_, traits_.multiSelect);
    grid_->setCurrentRow(sourceRow);
}

bool TListBase::ShowStopped() const { return !isPicker() && chk_ShowStop->isChecked(); }

RowColorFn TListBase::stopRowStyle(const QString& field) { return lnjxc::stopRowStyle(field); }

SqlFilter TListBase::composeWhere() const {
    ListService::ListState state;
    state.searchKind = cmb_Query->currentIndex();
    state.searchText = edt_Value->text();
    state.showStopped = ShowStopped();
    state.picker = PickerFilter;
    if (classTree_) state.own = classTree_->filter(ListDefinition::qualified(def_.classTree.column));
    state.own += ListFilter();
    return ListService::compose(def_, state);
}

void TListBase::LoadList() { OpenList(composeWhere()); }

bool TListBase::OpenList(const SqlFilter& where) {
    CurrentWhere = where;
    reloadQueued_ = false;  // this load sees every change committed so far
    MultiSelectOff off(grid_, traits_.multiSelect && !isPicker());
    try {
        grid_->setRows(ListService::load(ctx().dm, def_, where));
        return true;
    } catch (const DbError& e) {
        grid_->close();
        info(ListService::readFailure(e));
        return false;
    }
}

void TListBase::reloadKeepingRow() {
    const Row* row = grid_->currentRecord();
    const QString key = row ? row->text(def_.keyField) : QString();
    LoadList();
    if (!key.isEmpty() && grid_->isOpen()) moveTo(grid_->findRow(def_.keyField, key));
}

void TListBase::onCommitted(const QString& database, const QStringList& tables) {
    if (!shown_ || reloadQueued_ || database != ctx().dm.databaseKey()) return;
    for (const QString& t : tables)
        if (watched_.contains(t)) {
            // Reload once the committing code has returned to the event loop:
            // several announcements, or a reload of the list's own, count once.
            reloadQueued_ = true;
            QMetaObject::invokeMethod(this, &TListBase::reloadAfterChange, Qt::QueuedConnection);
            return;
        }
}

void TListBase::reloadAfterChange() {
    if (!reloadQueued_ || !shown_) return;
    reloadKeepingRow();
}

void TListBase::applyMode() {
    act_Query->setVisible(false);
    const bool picker = isPicker();
    act_Select->setVisible(picker);
    for (QAction* a : {act_Edit, act_Del, act_View, bar_Display, bar_Print}) a->setVisible(!picker);
    chk_ShowStop->setVisible(!picker);
}

void TListBase::FormShow() {
    Tfm_BaseForm::FormShow();
    if (shown_) return;
    shown_ = true;
    closed_ = false;
    {
        const QSignalBlocker block(chk_ShowStop);
        chk_ShowStop->setChecked(Config::showStop(objectName()));
    }
    if (cmb_Query->currentIndex() < 0) cmb_Query->setCurrentIndex(0);
    if (classTree_) classTree_->clearChoice();
    applyMode();
    if (isChildWindow() && !isPicker()) {
        ctx().shell.addWindowEntry(this, windowTitle());
        windowEntry_ = true;
    }
    grid_->setUpdatesEnabled(false);
    TGirdStorage::RestoreLayout(objectName(), grid_);
    LoadList();
    if (isPicker()) grid_->setMultiSelect(false);
    LayoutChanged = false;
    ColumnCount = grid_->visibleColumnCount();
    grid_->setUpdatesEnabled(true);
}

void TListBase::FormClose() {
    if (closed_) return;
    closed_ = true;
    shown_ = false;
    QString error;
    if (!Config::setShowStop(objectName(), chk_ShowStop->isChecked(), &error))
        info(failure(Text::ConfigWriteFailed, error));
    error.clear();
    if (grid_->visibleColumnCount() != ColumnCount) LayoutChanged = true;
    TGirdStorage storage;
    storage.OwnerName = objectName();
    storage.FileName = TGirdStorage::fileNameOf(objectName(), grid_);
    bool ok = true;
    if (traits_.tree) {
        storage.Tree = treeGrid();
        if (traits_.saveLayoutAlways || LayoutChanged) ok = storage.SaveTreeLayout(&error);
    } else if (LayoutChanged || traits_.saveLayoutAlways) {
        storage.View = flatGrid();
        ok = storage.SaveGridLayout(&error);
    }
    if (!ok) info(error);
}

void TListBase::done(int r) {
    FormClose();
    Tfm_BaseForm::done(r == QDialog::Rejected ? toInt(TModalResult::Cancel) : r);
}

TRecordId TListBase::parentForNew() const {
    // An empty tree: a top-level node; a sibling: the current node's parent; a child: the current node.
    const Row* row = grid_->currentRecord();
    if (!row) return TRecordId::none();
    return TRecordId::fromVariant(row->value(AddKind == TAddKind::Child ? def_.keyField : def_.parentField));
}

void TListBase::OpenEditor(TOpenMode mode, TRecordId id) {
    EditorResult = TModalResult::Cancel;
    QPointer<TEditBase> dlg = CreateEditor();
    if (!dlg) return;
    dlg->OpenMode = mode;
    dlg->RecordID = id;
    if (traits_.tree) {
        dlg->AddKind = AddKind;
        dlg->ParentID = parentForNew();
    }
    EditorResult = modalResultOf(dlg->exec());
    if (dlg && !dlg->testAttribute(Qt::WA_DeleteOnClose)) delete dlg.data();
}

void TListBase::runAdd() {
    if (!BeforeAdd() || !checkRight(TRightOp::roAdd)) return;
    OpenEditor(TOpenMode::Add, TRecordId::none());
    if (EditorResult != TModalResult::Ok) return;
    LoadList();
    if (grid_->isOpen() && !grid_->isEmpty()) moveTo(grid_->lastRow());
}

void TListBase::act_AddExecute() {
    if (traits_.tree) return;  // the tree's add button only offers its two items
    runAdd();
}

void TListBase::dxBarButton2Click() {
    AddKind = TAddKind::Sibling;
    runAdd();
}

void TListBase::dxBarButton3Click() {
    AddKind = TAddKind::Child;
    runAdd();
}

void TListBase::act_EditExecute() {
    if (!BeforeEdit() || !checkRight(TRightOp::roEdit)) return;
    if (!ensureData()) return;
    const Row* row = grid_->currentRecord();
    if (!row) return;
    const QString key = row->text(def_.keyField);
    OpenEditor(TOpenMode::Edit, TRecordId::fromText(key));
    if (EditorResult != TModalResult::Ok) return;
    LoadList();
    moveTo(grid_->findRow(def_.keyField, key));
}

void TListBase::act_ViewExecute() {
    if (!BeforeView() || !checkRight(TRightOp::roView)) return;
    if (!ensureData()) return;
    const Row* row = grid_->currentRecord();
    if (!row) return;
    OpenEditor(TOpenMode::View, TRecordId::fromVariant(row->value(def_.keyField)));
}

std::vector<int> TListBase::rowsToDelete() const {
    std::vector<int> rows = grid_->selectedRows();
    if (rows.empty() && grid_->currentRow() >= 0) rows.push_back(grid_->currentRow());
    return rows;
}

bool TListBase::refuseRowsInUse(const std::vector<UsageCheck>& checks) {
    if (checks.empty()) return false;
    const std::vector<int> rows = rowsToDelete();
    std::vector<Row> tested;
    for (int r : rows) tested.push_back(grid_->rows().at(r));
    const ListService::Refusal refusal = ListService::deleteRefusal(ctx().dm, checks, tested);
    if (!refusal) return false;
    grid_->setCurrentRow(rows[size_t(refusal.row)]);
    info(refusal.message);
    return true;
}

bool TListBase::RefuseDelete() { return refuseRowsInUse(def_.inUse); }

ListService::Outcome TListBase::DeleteRecords(const QStringList& keys) {
    return ListService::deleteByKeys(ctx().dm, DeleteTableName, DeleteKeyField, keys);
}

void TListBase::act_DelExecute() {
    if (!BeforeDelete() || !checkRight(TRightOp::roDelete)) return;
    if (!ensureData()) return;
    if (grid_->selectedRows().empty() && grid_->currentRow() >= 0) grid_->selectRow(grid_->currentRow());
    if (RefuseDelete()) return;
    const std::vector<int> rows = grid_->selectedRows();
    if (rows.empty()) return;
    const QString question = traits_.tree ? QStringLiteral("请确认是否删除当前记录")
                                          : QStringLiteral("请确认是否删除当前选中的［%1］条记录").arg(rows.size());
    if (!confirm(question, false)) return;
    DeleteOK = true;
    DeleteError.clear();
    const Row* current = grid_->currentRecord();
    const QString rememberedKey = current ? current->text(DeleteKeyField) : QString();
    QStringList keys;
    for (int r : rows) keys << grid_->rows().at(r).text(DeleteKeyField);
    const ListService::Outcome out = DeleteRecords(keys);
    DeleteOK = out.ok;
    DeleteError = out.error;
    if (DeleteOK) {
        LoadList();
        info(QStringLiteral("删除记录成功!"));
    } else {
        info(QStringLiteral("删除记录失败,\r") + DeleteError);
        moveTo(grid_->findRow(DeleteKeyField, rememberedKey));
    }
    if (traits_.multiSelect && !isPicker()) grid_->setMultiSelect(true);
}

void TListBase::act_UnsortExecute() {
    for (TGridBase* g : findChildren<TGridBase*>()) g->clearSort();
}

void TListBase::act_SelectExecute() {
    if (!isPicker()) return;
    if (!grid_->isOpen() || grid_->isEmpty()) return;
    done(toInt(TModalResult::Ok));
}

void TListBase::act_ExitExecute() {
    if (isPicker() && isModal()) done(toInt(TModalResult::Cancel));
    else close();
}

void TListBase::btn_PrintClick() {
    if (!checkRight(TRightOp::roPrint)) return;
    if (!ensureData()) return;
    MultiSelectOff off(grid_, traits_.multiSelect);
    ListPrinting::current().print(*this);
}

void TListBase::btn_DesignClick() {
    if (!checkRight(TRightOp::roDesign)) return;
    if (!grid_->isOpen()) return;
    ListPrinting::current().design(*this);
}

void TListBase::btn_DownClick() { ListPrinting::current().download(*this); }

void TListBase::DefineReportVariables(std::vector<ReportVariable>& vars) {
    vars.clear();
    vars.push_back({QStringLiteral("报表变量"), QStringLiteral("单位名称"), QStringLiteral("单位名称")});
    vars.push_back({QStringLiteral("报表变量"), QStringLiteral("操作员"), QStringLiteral("操作员")});
}

void TListBase::FillReportVariables(std::vector<ReportVariable>& vars) {
    DefineReportVariables(vars);
    for (ReportVariable& v : vars) {
        if (v.name == QStringLiteral("单位名称")) v.value = ctx().session.CompanyName;
        if (v.name == QStringLiteral("操作员")) v.value = ctx().session.OperatorName;
    }
}

}  // namespace lnjxc
