/*
 * Implements the catalogue list form shared by the flat and the tree lists. The constructor builds
 * the title label, the toolbar, a splitter holding the grid (a tree or a flat grid, per the
 * traits) and an optional class tree, and a search panel whose controls all reload the list.
 * LoadList composes the condition from the search kind and text, the stop checkbox, the picker
 * filter, the class tree and ListFilter, and OpenList loads the rows through ListService. The add,
 * edit, view and delete handlers run the descendant's Before* hook, then the right check, then the
 * editor or the delete, and on success reload and reposition. FormShow applies the stored ShowStop
 * setting, and FormClose saves it together with the layout.
 */
#include "frameworks/ListBase.h"

#include "frameworks/AppStyle.h"
#include "data/Config.h"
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

#include <QAbstractItemView>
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

TListBase::TListBase(AppContext& ctx, const ListDefinition& definition, const ListTraits& traits, QWidget* parent)
    : TGridForm(ctx, parent), def_(definition), traits_(traits) {
    RightsPrefix = def_.rightsPrefix;
    // An empty module caption falls back to the list's title.
    ModuleCaption = def_.moduleCaption.isEmpty() ? def_.title : def_.moduleCaption;
    ReportKey = def_.reportKey;
    DeleteTableName = def_.deleteTableName();
    DeleteKeyField = def_.keyField;
    setKeyField(def_.keyField);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    f.setBold(true);
    f.setUnderline(true);
    Label1->setFont(f);
    Label1->setContentsMargins(12, 6, 6, 6);
    rootLayout()->addWidget(Label1);
    // The label goes first, so it sits above the toolbar, and the splitter follows below both.
    rootLayout()->addWidget(ToolBar);

    body_ = new QSplitter(Qt::Horizontal, this);
    // Stretch 1 gives the splitter all spare height.
    rootLayout()->addWidget(body_, 1);
    TGridBase* g = nullptr;
    if (traits_.tree) {
        auto* t = new TTreeGrid(body_, QStringLiteral("gd_list"));
        t->setKeys(def_.keyField, def_.parentField);
        g = t;
    } else {
        g = new TDataGrid(body_, QStringLiteral("gd_List"));
    }
    body_->addWidget(g);
    setGrid(g, traits_.multiSelect);
    // The base draws stopped rows only when the traits ask for it and the definition names a stop
    // column.
    if (traits_.stopRowStyle && !def_.stopColumn.isEmpty()) {
        // Rows whose stop column reads "1" are red, when the view shows a column gd_Liststop.
        const QString stop = def_.stopColumn;
        // The lambda captures the grid pointer and a copy of the column name, so each call tests
        // the grid's columns at that moment.
        g->setRowColor([g, stop](const Row& row) -> std::optional<QColor> {
            // No colour when the row lacks the field or the view has no column named view name +
            // stop column; for example, view "gd_List" with stop column "stop" needs a column
            // "gd_Liststop".
            if (!row.has(stop) || g->columnIndex(g->viewName() + stop) < 0) return std::nullopt;
            if (row.text(stop) == QLatin1String("1")) return AppStyle::styleRed();
            return std::nullopt;
        });
    } else if (traits_.tree && !def_.stopColumn.isEmpty()) {
        g->setRowColor(stopRowStyle(def_.stopColumn));
    }
    // Both signals pick the row only while the form is a picker; in a normal list they do nothing
    // here.
    if (traits_.pickByGridInput) {
        connect(g, &TGridBase::rowActivated, this, [this](int) {
            if (isPicker()) act_SelectExecute();
        });
        connect(g, &TGridBase::charTyped, this, [this](const QString&) {
            if (isPicker()) act_SelectExecute();
        });
    }
    if (!traits_.keyNavigation) KeyNavigator::exclude(this);

    // Search panel.
    pnl_Query = new QWidget(this);
    pnl_Query->setObjectName(QStringLiteral("pnl_Query"));
    auto* q = new QHBoxLayout(pnl_Query);
    q->setContentsMargins(8, 0, 4, 0);
    lbl_Query = new QLabel(QStringLiteral("查询："), pnl_Query);
    cmb_Query = new QComboBox(pnl_Query);
    cmb_Query->setObjectName(QStringLiteral("cmb_Query"));
    cmb_Query->addItems({QStringLiteral("按编码名称助记码"), QStringLiteral("按编码"), QStringLiteral("按名称"), QStringLiteral("按助记码")});
    // No search kind is chosen yet; FormShow sets index 0 if it is still -1.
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
    // Return, the edit's button and a click on the checkbox each reload with a freshly composed
    // condition.
    connect(edt_Value, &QLineEdit::returnPressed, this, [this] { LoadList(); });
    connect(edt_Value, &TButtonEdit::buttonClicked, this, [this] { LoadList(); });
    connect(chk_ShowStop, &QCheckBox::clicked, this, [this] { LoadList(); });

    // The tree goes to the splitter's left and starts at 180 pixels wide against 720 for the grid.
    if (def_.classTree.isSet()) {
        // The class tree is read when the form is created; a click on a node reloads.
        classTree_ = new TClassTree(ctx, def_.classTree, body_);
        insertSideWidget(classTree_);
        body_->setSizes({180, 720});
        connect(classTree_, &TClassTree::chosen, this, [this] { LoadList(); });
    }

    // Must follow the search panel's construction, because buildToolbar adds pnl_Query to the
    // toolbar.
    buildToolbar();
    Label1->setText(def_.title);
    setWindowTitle(def_.title);
    setPrintTitle(def_.title);
    g->setColumns(def_.columns);
}

TListBase::~TListBase() = default;

TTreeGrid* TListBase::treeGrid() const { return qobject_cast<TTreeGrid*>(grid()); }

void TListBase::buildToolbar() {
    // A tree list's add button is a drop-down of its sibling and child actions; a flat list uses
    // act_Add directly.
    if (traits_.tree) {
        act_AddSibling = new QAction(QStringLiteral("添加同级"), this);
        act_AddSibling->setObjectName(QStringLiteral("dxBarButton2"));
        connect(act_AddSibling, &QAction::triggered, this, &TListBase::dxBarButton2Click);
        act_AddChild = new QAction(QStringLiteral("添加下级"), this);
        act_AddChild->setObjectName(QStringLiteral("dxBarButton3"));
        connect(act_AddChild, &QAction::triggered, this, &TListBase::dxBarButton3Click);
        bar_Add = addDropDown(QStringLiteral(" 添 加 "), {act_AddSibling, act_AddChild}, nullptr);
    } else {
        ToolBar->addAction(act_Add);
        bar_Add = act_Add;
    }
    ToolBar->addAction(act_Edit);
    ToolBar->addAction(act_Del);
    ToolBar->addSeparator();
    ToolBar->addAction(act_View);
    ToolBar->addAction(act_Query);
    bar_Display = addDropDown(QStringLiteral("显 示"), {act_Refresh, act_Unsort}, nullptr);
    bar_Print = addDropDown(QStringLiteral("打 印"), {act_Print, act_Export, act_Design, act_Upload, act_Download}, act_Print);
    ToolBar->addAction(act_Select);
    ToolBar->addAction(act_Exit);
    ToolBar->addWidget(pnl_Query);
    act_Query->setVisible(false);
    // Printing stays disabled unless ListPrinting reports it available.
    bar_Print->setEnabled(ListPrinting::current().available());
}

// Index 0 places the widget left of the grid; the stretch factors give all extra width to the
// grid.
void TListBase::insertSideWidget(QWidget* w) {
    body_->insertWidget(0, w);
    body_->setStretchFactor(0, 0);
    body_->setStretchFactor(1, 1);
}

// A picker never shows stopped rows, whatever the checkbox says.
bool TListBase::ShowStopped() const { return !isPicker() && chk_ShowStop->isChecked(); }

RowColorFn TListBase::stopRowStyle(const QString& field) { return lnjxc::stopRowStyle(field); }

SqlFilter TListBase::composeWhere() const {
    ListService::ListState state;
    state.searchKind = cmb_Query->currentIndex();
    state.searchText = edt_Value->text();
    state.showStopped = ShowStopped();
    state.picker = PickerFilter;
    // The own condition starts with the class tree's filter on the qualified class column;
    // ListFilter is then appended to it.
    if (classTree_) state.own = classTree_->filter(ListDefinition::qualified(def_.classTree.column));
    state.own += ListFilter();
    return ListService::compose(def_, state);
}

void TListBase::LoadList() { OpenList(composeWhere()); }

bool TListBase::OpenList(const SqlFilter& where) {
    // The condition is kept even when the load below fails.
    CurrentWhere = where;
    // The guard is engaged only in a multi-select list that is not a picker, and it lasts until
    // OpenList returns.
    MultiSelectOff off(grid(), traits_.multiSelect && !isPicker());
    try {
        grid()->setRows(ListService::load(ctx().dm, def_, where));
        return true;
    } catch (const DbError& e) {
        grid()->close();
        info(ListService::readFailure(e));
        return false;
    }
}

// A picker shows Select and hides editing, viewing, display, print and the stop checkbox; a normal
// list does the reverse.
void TListBase::applyMode() {
    act_Query->setVisible(false);
    const bool picker = isPicker();
    act_Select->setVisible(picker);
    // In a picker Enter chooses the focused row.
    grid()->itemView()->setProperty(KeyNavigator::enterPicksProperty(), picker && traits_.pickByGridInput);
    for (QAction* a : {act_Edit, act_Del, act_View, bar_Display, bar_Print}) a->setVisible(!picker);
    chk_ShowStop->setVisible(!picker);
}

void TListBase::FormShow() {
    Tfm_BaseForm::FormShow();
    // The setup below runs only while shown() is false.
    if (shown()) return;
    {
        // The checkbox's signals are blocked while its stored value is set.
        const QSignalBlocker block(chk_ShowStop);
        chk_ShowStop->setChecked(Config::showStop(objectName()));
    }
    // Keeps a kind already chosen and defaults only when none is chosen.
    if (cmb_Query->currentIndex() < 0) cmb_Query->setCurrentIndex(0);
    if (classTree_) classTree_->clearChoice();
    applyMode();
    showRows();
}

void TListBase::FormClose() {
    if (!beginClose()) return;
    QString error;
    // A failed settings write shows a notice, but the close still goes on to save the layout.
    if (!Config::setShowStop(objectName(), chk_ShowStop->isChecked(), &error))
        info(failure(Text::ConfigWriteFailed, error));
    saveLayout(traits_.saveLayoutAlways);
}

// With current row key 7 and parent 3, a child gets parent 7 and a sibling gets parent 3; with no
// current row the new node has no parent.
TRecordId TListBase::parentForNew() const {
    // An empty tree: a top-level node; a sibling: the current node's parent; a child: the current node.
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return TRecordId::none();
    return TRecordId::fromVariant(row->value(AddKind == TAddKind::Child ? def_.keyField : def_.parentField));
}

void TListBase::OpenEditor(TOpenMode mode, TRecordId id) {
    // Preset to Cancel so a missing editor leaves callers seeing Cancel.
    EditorResult = TModalResult::Cancel;
    // QPointer notices if the dialog is destroyed during exec.
    QPointer<TEditBase> dlg = CreateEditor();
    if (!dlg) return;
    dlg->OpenMode = mode;
    dlg->RecordID = id;
    if (traits_.tree) {
        dlg->AddKind = AddKind;
        dlg->ParentID = parentForNew();
    }
    EditorResult = modalResultOf(dlg->exec());
    // A dialog with WA_DeleteOnClose deletes itself; only a surviving dialog without it is deleted
    // here.
    if (dlg && !dlg->testAttribute(Qt::WA_DeleteOnClose)) delete dlg.data();
}

void TListBase::runAdd() {
    // The descendant's hook runs before the right check; either may stop the add.
    if (!BeforeAdd() || !checkRight(TRightOp::roAdd)) return;
    OpenEditor(TOpenMode::Add, TRecordId::none());
    if (EditorResult != TModalResult::Ok) return;
    LoadList();
    if (grid()->isOpen() && !grid()->isEmpty()) moveTo(grid()->lastRow());
}

void TListBase::act_AddExecute() {
    // In a tree list the add button is a drop-down, and only its two items start an add.
    if (traits_.tree) return;  // the tree's add button only offers its two items
    runAdd();
}

void TListBase::dxBarButton2Click() {
    // AddKind must be set before runAdd, because OpenEditor passes it and parentForNew reads it.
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
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return;
    // The key is taken as text before the reload, so the same record can be found again
    // afterwards.
    const QString key = row->text(def_.keyField);
    OpenEditor(TOpenMode::Edit, TRecordId::fromText(key));
    if (EditorResult != TModalResult::Ok) return;
    LoadList();
    moveTo(grid()->findRow(def_.keyField, key));
}

void TListBase::act_ViewExecute() {
    if (!BeforeView() || !checkRight(TRightOp::roView)) return;
    if (!ensureData()) return;
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return;
    OpenEditor(TOpenMode::View, TRecordId::fromVariant(row->value(def_.keyField)));
}

// Falls back to the current row when nothing is selected; the result is empty when there is
// neither.
std::vector<int> TListBase::rowsToDelete() const {
    std::vector<int> rows = grid()->selectedRows();
    if (rows.empty() && grid()->currentRow() >= 0) rows.push_back(grid()->currentRow());
    return rows;
}

bool TListBase::refuseRowsInUse(const std::vector<UsageCheck>& checks) {
    // No checks means no refusal and no query.
    if (checks.empty()) return false;
    const std::vector<int> rows = rowsToDelete();
    std::vector<Row> tested;
    for (int r : rows) tested.push_back(grid()->rows().at(r));
    const ListService::Refusal refusal = ListService::deleteRefusal(ctx().dm, checks, tested);
    if (!refusal) return false;
    // refusal.row indexes `tested`, which runs parallel to `rows`, so this maps it back to the
    // source row.
    grid()->setCurrentRow(rows[size_t(refusal.row)]);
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
    // Selects the current row when nothing is selected, so the refusal check and the key list both
    // see it.
    if (grid()->selectedRows().empty() && grid()->currentRow() >= 0) grid()->selectRow(grid()->currentRow());
    if (RefuseDelete()) return;
    const std::vector<int> rows = grid()->selectedRows();
    if (rows.empty()) return;
    // The tree question names no count; the flat one includes the number of selected rows.
    const QString question = traits_.tree ? QStringLiteral("请确认是否删除当前记录")
                                          : QStringLiteral("请确认是否删除当前选中的［%1］条记录").arg(rows.size());
    if (!confirm(question, false)) return;
    DeleteOK = true;
    DeleteError.clear();
    const std::optional<Row> current = grid()->currentRecord();
    // Remembered so the cursor can return to this record if the delete fails.
    const QString rememberedKey = current ? current->text(DeleteKeyField) : QString();
    QStringList keys;
    for (int r : rows) keys << grid()->rows().at(r).text(DeleteKeyField);
    const ListService::Outcome out = DeleteRecords(keys);
    DeleteOK = out.ok;
    DeleteError = out.error;
    if (DeleteOK) {
        LoadList();
        info(QStringLiteral("删除记录成功!"));
    } else {
        info(QStringLiteral("删除记录失败,\r") + DeleteError);
        moveTo(grid()->findRow(DeleteKeyField, rememberedKey));
    }
    // A non-picker multi-select list has multi-select switched back on after each delete attempt.
    if (traits_.multiSelect && !isPicker()) grid()->setMultiSelect(true);
}

}  // namespace lnjxc
