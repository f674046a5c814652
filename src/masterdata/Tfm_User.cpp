/*
 * Manages operators through a list, an edit dialog with a rights page, and a checkbox tree that
 * shows rights. TRightsTreeView mirrors a TRightsTree model: each item stores its node number, and
 * each check change goes to the model and is redrawn from it. The dialog reads the rights
 * catalogue and the operator's granted rights when the rights page opens, and saves rights only
 * when both reads succeeded. The list refuses edit and delete of built-in operators, opens the
 * dialog on the rights page alone for its rights action, and serves the dialog's view-mode
 * navigation through step().
 */
#include "masterdata/Tfm_User.h"

#include "frameworks/Shell.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/Refer.h"
#include "masterdata/Operators.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lnjxc {

namespace {
// Maps the model's three states; any other value falls through to Unchecked.
Qt::CheckState qtState(TCheckState s) {
    switch (s) {
    case TCheckState::Checked: return Qt::Checked;
    case TCheckState::Partial: return Qt::PartiallyChecked;
    case TCheckState::Unchecked: break;
    }
    return Qt::Unchecked;
}
}  // namespace

// ---------------------------------------------------------------- the tree

TRightsTreeView::TRightsTreeView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("trv_Auth"));
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemChanged, this, &TRightsTreeView::onItemChanged);
    rebuild();
}

void TRightsTreeView::rebuild() {
    // Signals are blocked so that creating and checking items never reaches onItemChanged and
    // writes back into the model.
    const QSignalBlocker block(this);
    clear();
    // items_ is indexed by node number. Each child is created under items_[parent], which is still
    // null unless treeOrder visited the parent first.
    items_.assign(size_t(model_.size()), nullptr);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (int n : model_.treeOrder()) {
        const int p = model_.parent(n);
        auto* item = p < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(items_[size_t(p)]);
        item->setData(0, Qt::UserRole, n);
        item->setIcon(0, icon);
        items_[size_t(n)] = item;
    }
    // The flags are reapplied because every item is new.
    setCheckable(checkable_);
    refresh();
    // The root is expanded and made current only if it exists; after a failed catalogue read the
    // model is empty.
    if (QTreeWidgetItem* root = item(TRightsTree::kRoot)) {
        root->setExpanded(true);
        setCurrentItem(root);
    }
}

void TRightsTreeView::refresh() {
    const QSignalBlocker block(this);
    // Text and state are copied from the model for every node, so states the model derives for
    // other nodes, such as partial checks, show as well.
    for (size_t n = 0; n < items_.size(); ++n) {
        items_[n]->setText(0, model_.caption(int(n)));
        items_[n]->setCheckState(0, qtState(model_.state(int(n))));
    }
}

void TRightsTreeView::setCheckable(bool on) {
    checkable_ = on;
    for (QTreeWidgetItem* i : items_) {
        // In read-only mode the items stay selectable; only the checkbox is withheld.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (on) f |= Qt::ItemIsUserCheckable;
        i->setFlags(f);
    }
}

void TRightsTreeView::toggle(int node) {
    // Ignored while read-only, or for a node number outside 0 to size-1.
    if (!checkable_ || node < 0 || node >= model_.size()) return;
    // An unchecked or partly checked node becomes checked, and a checked node becomes unchecked.
    model_.setChecked(node, model_.state(node) != TCheckState::Checked);
    refresh();
}

void TRightsTreeView::onItemChanged(QTreeWidgetItem* changed, int column) {
    // Changes made by rebuild and refresh never arrive here, because both block signals.
    if (column != 0 || !checkable_) return;
    // A click leaves the box checked (it was unchecked or partly checked) or unchecked.
    model_.setChecked(changed->data(0, Qt::UserRole).toInt(), changed->checkState(0) == Qt::Checked);
    // Redraws the whole tree so that whatever the model changed for other nodes becomes visible.
    refresh();
}

// ---------------------------------------------------------------- the dialog

Tfm_UserEdit::Tfm_UserEdit(AppContext& ctx, QWidget* parent) : Tfm_BaseSingleEdit(ctx, userEdit(), parent) {
    setObjectName(QStringLiteral("fm_UserEdit"));
    resize(460, 520);
    // The pick button is attached only if the definition produced a QLineEdit for OptCode.
    if (auto* code = editor<QLineEdit>(QStringLiteral("OptCode"))) {
        btn_Code = code->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        btn_Code->setObjectName(QStringLiteral("btn_Code"));
        connect(btn_Code, &QAction::triggered, this, &Tfm_UserEdit::btn_CodeClick);
    }
    tab_Auth = new QWidget(PageControl1);
    tab_Auth->setObjectName(QStringLiteral("tab_Auth"));
    auto* page = new QVBoxLayout(tab_Auth);
    trv_Auth = new TRightsTreeView(tab_Auth);
    page->addWidget(trv_Auth);
    PageControl1->addTab(tab_Auth, userText(UserText::RightsPage));
    // Tab changes load the rights lazily through PageChange.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfm_UserEdit::PageChange);

    const std::pair<const char*, void (Tfm_UserEdit::*)()> nav[] = {{"btn_First", &Tfm_UserEdit::btn_FirstClick},
                                                                    {"btn_Pri", &Tfm_UserEdit::btn_PriClick},
                                                                    {"btn_Next", &Tfm_UserEdit::btn_NextClick},
                                                                    {"btn_End", &Tfm_UserEdit::btn_EndClick}};
    // Navigation buttons are looked up by object name in pnl_Navigate; any name not found is
    // skipped.
    for (const auto& [name, handler] : nav)
        if (auto* b = pnl_Navigate->findChild<QPushButton*>(QLatin1String(name))) connect(b, &QPushButton::clicked, this, handler);
}

void Tfm_UserEdit::showRightsPageOnly() {
    // The list calls this before exec; the flag marks a dialog opened for rights only.
    rightsOnly_ = true;
    // Without the page-change handler: the show loads the page.
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentWidget(tab_Auth);
    // Hiding the field page's tab leaves the rights page as the only visible one.
    PageControl1->setTabVisible(PageControl1->indexOf(pnl_Edit), false);
}

bool Tfm_UserEdit::rightsPageActive() const { return PageControl1->currentWidget() == tab_Auth; }

void Tfm_UserEdit::setIdentityReadOnly() {
    // Code, name and initials come from the employee chosen, never typed.
    for (const char* c : {"OptCode", "OptName", "OptPY"}) setFieldReadOnly(QLatin1String(c), true);
}

void Tfm_UserEdit::FormShow() {
    TEditBase::FormShow();
    // The setup below runs on the first show only.
    if (shown_) return;
    shown_ = true;
    setIdentityReadOnly();
    if (btn_Code) btn_Code->setVisible(OpenMode == TOpenMode::Add);
    trv_Auth->setCheckable(OpenMode != TOpenMode::View);
    if (OpenMode == TOpenMode::View && loaded()) pnl_Navigate->show();
    // While adding, the rights tab is hidden, so rights can be set only on an existing operator.
    if (OpenMode == TOpenMode::Add) PageControl1->setTabVisible(PageControl1->indexOf(tab_Auth), false);
    // The tab switch in showRightsPageOnly ran with signals blocked, so the rights page is loaded
    // here instead.
    if (loaded() && rightsPageActive()) PageChange(PageControl1->currentIndex());
}

void Tfm_UserEdit::PageChange(int index) {
    // Reading happens only for the rights tab and with a record loaded.
    if (PageControl1->widget(index) != tab_Auth || !loaded()) return;
    // After a successful read the catalogue is not read again; after a failed read it is retried
    // on the next visit to the page.
    if (!catalogOk_) LoadAuthTree();
    // The granted rights are reread on every visit to the page.
    loadRights();
}

void Tfm_UserEdit::LoadAuthTree() {
    TRightsTree& m = trv_Auth->model();
    // Cleared before the read, so an exception leaves it false and saveRights refuses to save.
    catalogOk_ = false;
    try {
        m.build(OperatorService::readCatalog(ctx().dm));
        catalogOk_ = true;
    } catch (const DbError& e) {
        // The model is emptied on failure so that no stale catalogue is shown.
        m.clear();
        logFailure(userText(UserText::CatalogReadFailed), e);
        info(userText(UserText::CatalogReadFailed));
    }
    // Rebuilt in both cases, because the set of nodes has changed.
    trv_Auth->rebuild();
}

void Tfm_UserEdit::loadRights() {
    TRightsTree& m = trv_Auth->model();
    m.setCaption(TRightsTree::kRoot, userText(UserText::UserRoot).arg(field(QStringLiteral("OptName")).toString().trimmed()));
    // Every box is cleared before applying, so a failed read shows nothing checked rather than the
    // previous record's rights.
    m.uncheckAll();
    grantedOk_ = false;
    try {
        m.applyStored(OperatorService::readGranted(ctx().dm, field(QStringLiteral("OptCode")).toString()));
        grantedOk_ = true;
    } catch (const DbError& e) {
        logFailure(userText(UserText::RightsReadFailed), e);
        info(userText(UserText::RightsReadFailed));
    }
    // refresh rather than rebuild: the nodes stay, and only captions and states change.
    trv_Auth->refresh();
}

bool Tfm_UserEdit::saveRights() {
    // Returns false without a message in view mode or when no record is loaded.
    if (OpenMode == TOpenMode::View || !loaded()) return false;
    // What the tree shows is not the operator's rights: saving it would replace them.
    if (!rightsReadOk()) {
        // The message names the catalogue failure when that read failed, and otherwise the rights
        // failure.
        info(userText(catalogOk_ ? UserText::RightsReadFailed : UserText::CatalogReadFailed));
        return false;
    }
    // The model's granted set replaces the operator's rights through OperatorService, which
    // reports the outcome; the dialog closes with Ok only on success.
    const Outcome out = OperatorService::saveRights(ctx().dm, field(QStringLiteral("OptCode")).toString(), trv_Auth->model().granted());
    info(out.message);
    if (out.ok) done(toInt(TModalResult::Ok));
    return out.ok;
}

void Tfm_UserEdit::btn_ContinueClick(bool continueAdding) {
    // On the rights page, the continue button saves the rights instead of the record, and
    // continueAdding is ignored.
    if (rightsPageActive()) {
        saveRights();
        return;
    }
    TEditBase::btn_ContinueClick(continueAdding);
}

bool Tfm_UserEdit::BeforeSave() {
    // A new row gets the initial password cipher; an existing built-in operator cannot be saved at
    // all.
    if (dst_List()->state() == RecordBuffer::State::Insert) {
        setField(QStringLiteral("OptPWD"), initialPasswordCipher());
    } else if (isBuiltInOperator(field(QStringLiteral("OptCode")).toString())) {
        info(userText(UserText::BuiltInNoEdit));
        return false;
    }
    // Boxes never set are stored as 0.
    for (const char* c : {"bAdmin", "Stop"}) {
        const QString column = QLatin1String(c);
        auto* box = editor<QCheckBox>(column);
        // A missing or unchecked box writes 0, and a checked box writes 1.
        setField(column, box && box->isChecked() ? 1 : 0);
    }
    return true;
}

void Tfm_UserEdit::btn_CodeClick() {
    // Works only while adding and with the buffer in edit.
    if (OpenMode != TOpenMode::Add || !dst_List()->editing()) return;
    TRefer refer(ctx(), this);
    // Any result other than Ok leaves the fields as they were; only code and name are taken from
    // the chosen employee.
    if (refer.SelectRecord(QStringLiteral("fm_Employee")) != TModalResult::Ok) return;
    setField(QStringLiteral("OptCode"), refer.Code);
    setField(QStringLiteral("OptName"), refer.Name);
}

void Tfm_UserEdit::navigate(int step) {
    if (OpenMode != TOpenMode::View) return;
    // The list is found through the shell by the object name fm_Userchild; without it, navigation
    // does nothing.
    auto* list = qobject_cast<Tfm_User*>(ctx().shell.findChild(QStringLiteral("fm_Userchild")));
    if (!list) return;
    QString notice;
    // step moves the list's cursor and returns the row's key, or no key plus a notice at either
    // end of the list.
    const TRecordId id = list->step(Tfm_User::Step(step), &notice);
    if (!notice.isEmpty()) info(notice);
    // If the record fails to load, the rights page is left as it was.
    if (id.isNone() || !viewRecord(id)) return;
    // The rights are reread for the new record only when the rights page is showing; otherwise
    // PageChange loads them later.
    if (rightsPageActive()) loadRights();
}

// Steps are passed as int and cast back to Tfm_User::Step in navigate.
void Tfm_UserEdit::btn_FirstClick() { navigate(int(Tfm_User::Step::First)); }
void Tfm_UserEdit::btn_PriClick() { navigate(int(Tfm_User::Step::Prior)); }
void Tfm_UserEdit::btn_NextClick() { navigate(int(Tfm_User::Step::Next)); }
void Tfm_UserEdit::btn_EndClick() { navigate(int(Tfm_User::Step::Last)); }

// ---------------------------------------------------------------- the list

Tfm_User::Tfm_User(AppContext& ctx, QWidget* parent) : Tfm_BaseSingle(ctx, userList(), parent) {
    act_Auth = new QAction(QStringLiteral(" 权 限 "), this);
    act_Auth->setObjectName(QStringLiteral("act_Auth"));
    connect(act_Auth, &QAction::triggered, this, &Tfm_User::act_AuthExecute);
    const QList<QAction*> bar = ToolBar->actions();
    const qsizetype del = bar.indexOf(act_Del);
    // act_Auth goes right after act_Del, or last when act_Del is the last action. If act_Del is
    // not on the bar, del is -1, so act_Auth goes before the first action.
    ToolBar->insertAction(del + 1 < bar.size() ? bar[del + 1] : nullptr, act_Auth);
}

TEditBase* Tfm_User::CreateEditor() {
    auto* d = new Tfm_UserEdit(ctx(), this);
    // rightsOnly_ is raised only around act_AuthExecute's OpenEditor call, so every other edit
    // gets the full dialog.
    if (rightsOnly_) d->showRightsPageOnly();
    return d;
}

bool Tfm_User::checkFocused(TRightOp op, std::optional<UserText> builtInRefusal) {
    // Checks the right, then the data, then a focused row. A built-in operator is refused only
    // when a refusal text is passed in.
    if (!checkRight(op) || !ensureData()) return false;
    const std::optional<Row> row = grid()->currentRecord();
    if (!row) return false;
    if (builtInRefusal && isBuiltInOperator(row->text(QStringLiteral("OptCode")))) {
        info(userText(*builtInRefusal));
        return false;
    }
    return true;
}

bool Tfm_User::BeforeEdit() { return checkFocused(TRightOp::roEdit, UserText::BuiltInNoEdit); }

// Deleting asks for the edit right first; the base then asks for the delete right.
bool Tfm_User::BeforeDelete() { return checkFocused(TRightOp::roEdit, UserText::BuiltInNoDelete); }

bool Tfm_User::RefuseDelete() {
    // ADMIN among the selected rows, not only the focused one, stops the delete.
    for (int r : rowsToDelete()) {
        if (!isBuiltInOperator(grid()->rows().at(r).text(QStringLiteral("OptCode")))) continue;
        grid()->setCurrentRow(r);
        info(userText(UserText::BuiltInNoDelete));
        return true;
    }
    // When no selected row is built in, the base's own refusal checks still apply.
    return TListBase::RefuseDelete();
}

// Deletion goes through OperatorService with the selected keys.
ListService::Outcome Tfm_User::DeleteRecords(const QStringList& keys) { return OperatorService::deleteOperators(ctx().dm, keys); }

void Tfm_User::act_AuthExecute() {
    // The rights of ADMIN too may be set here.
    if (!checkFocused(TRightOp::roApprove, std::nullopt)) return;
    // checkFocused has already required a current record, so this dereference happens only when
    // there is one.
    const TRecordId id = TRecordId::fromVariant(grid()->currentRecord()->value(definition().keyField));
    rightsOnly_ = true;
    // With rightsOnly_ raised, CreateEditor opens the dialog on the rights page alone; the flag is
    // cleared straight after.
    OpenEditor(TOpenMode::Edit, id);
    rightsOnly_ = false;
    // The list reloads, keeping its row, only after an Ok close, which saveRights gives on
    // success.
    if (EditorResult == TModalResult::Ok) reloadKeepingRow();
}

TRecordId Tfm_User::step(Step s, QString* notice) {
    TDataGrid* g = flatGrid();
    // Returns no key when there is no grid, the grid is closed, or it is empty.
    if (!g || !g->isOpen() || g->isEmpty()) return {};
    const int count = g->model()->rowCount();
    // Works in view positions, converting with viewRow and back with sourceRow, so steps follow
    // the displayed order; with no current row, current is -1.
    const int current = g->currentRow() < 0 ? -1 : g->model()->viewRow(g->currentRow());
    int to = 0;
    switch (s) {
    case Step::First: to = 0; break;
    case Step::Prior:
        // With current -1 or 0, Prior gives the first-record notice instead of moving.
        if (current <= 0) {
            if (notice) *notice = userText(UserText::FirstRecord);
            return {};
        }
        to = current - 1;
        break;
    case Step::Next:
        // For example, with count 5 and current 4, Next gives the last-record notice; with current
        // 2, it moves to view row 3.
        if (current >= count - 1) {
            if (notice) *notice = userText(UserText::LastRecord);
            return {};
        }
        to = current + 1;
        break;
    case Step::Last: to = count - 1; break;
    }
    const int row = g->model()->sourceRow(to);
    // The list cursor moves before the key is returned, so the list stays on the record the dialog
    // shows.
    moveTo(row);
    return TRecordId::fromVariant(g->rows().at(row).value(definition().keyField));
}

}  // namespace lnjxc
