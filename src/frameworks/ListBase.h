#pragma once
// How a catalogue list is declared. The base composes the query, binds the
// search text, builds the grid and runs the toolbar; a descendant only states
// what differs, through the virtual steps below:
//
//   class Tfm_Dept : public Tfm_BaseTreeList {
//   public:
//       Tfm_Dept(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseTreeList(ctx, definition(), parent) {}
//       static const ListDefinition& definition() {
//           static const ListDefinition d{
//               .title = QStringLiteral("部门信息"), .rightsPrefix = QStringLiteral("0202"),
//               .reportKey = QStringLiteral("fm_Dept"), .table = QStringLiteral("tDepartment"),
//               .columns = {GridColumn::text(QStringLiteral("name"), QStringLiteral("部门名称"), 160),
//                           GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用"))},
//               .parentField = QStringLiteral("pid")};
//           return d;
//       }
//   protected:
//       TEditBase* CreateEditor() override { return new Tfm_DeptEdit(ctx(), this); }
//       bool RefuseDelete() override;  // a notice and true while the node is in use
//   };
//
// A class tree beside the grid is declared (.classTree = {table, column, root
// name, caption}); the base reads it, clears its choice on show, reloads on a
// click and restricts the rows to the chosen class and those below it. Other
// conditions from the form's state (a dictionary kind) come from ListFilter(),
// checks before an operation from Before*().
// Open lists reload by themselves when a change to their tables is committed.
#include "data/Vocabulary.h"
#include "frameworks/GridColumn.h"
#include "frameworks/GridForm.h"
#include "frameworks/ListDefinition.h"
#include "frameworks/ListService.h"
#include "frameworks/LookupService.h"
#include "frameworks/SqlFilter.h"

#include <QVariant>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;

namespace lnjxc {

class TButtonEdit;
class TClassTree;
class TEditBase;
class TTreeGrid;


// What differs between the flat and the tree list.
struct ListTraits {
    bool tree = false;
    bool multiSelect = true;        // several rows selected, counted in the delete question
    bool keyNavigation = true;      // Enter and arrow keys move between controls
    bool pickByGridInput = true;    // in a picker a double click or a typed key chooses the row
    bool saveLayoutAlways = false;  // save the layout at every close (else only when changed)
    bool stopRowStyle = true;       // rows with stop "1" drawn red by the base

    static ListTraits flat() { return {}; }
    static ListTraits treeList() { return {true, false, false, false, true, false}; }
};

// The one implementation of the catalogue lists. Opened from the main window it
// is a child window named "<form>child"; opened by TRefer it is a modal picker
// (SelectMode Picker) under the plain form name. The instance name keys the
// ShowStop setting and the layout file.
class TListBase : public TGridForm {
    Q_OBJECT
public:
    TListBase(AppContext& ctx, const ListDefinition& definition, const ListTraits& traits, QWidget* parent);
    ~TListBase() override;

    const ListDefinition& definition() const { return def_; }
    const ListTraits& traits() const { return traits_; }

    // ---- fields (filled from the definition; the shared ones are TGridForm's)
    SqlFilter CurrentWhere;  // the whole condition of the last load
    TAddKind AddKind = TAddKind::Sibling;
    PickFilter PickerFilter;  // set by the picker opener before showing

    // ---- virtual steps
    // Composes the condition (fixed filter, picker types, ListFilter, search,
    // stopped rows, the picker's extra condition) and loads the rows.
    void LoadList() override;
    // The descendant's own condition on alias A, from the form's state.
    virtual SqlFilter ListFilter() const { return {}; }
    // The edit dialog of the catalogue; the base hands it the open mode, the
    // record id (tree: also the add kind and the parent) and runs it modally.
    virtual TEditBase* CreateEditor() { return nullptr; }
    virtual void OpenEditor(TOpenMode mode, TRecordId id);
    // Runs before the operation and its right check; false stops it (the
    // descendant has shown its reason).
    virtual bool BeforeAdd() { return true; }
    virtual bool BeforeEdit() { return true; }
    virtual bool BeforeView() { return true; }
    virtual bool BeforeDelete() { return true; }
    // True stops a delete before the question, with a notice of the reason. The
    // base tests the declared in-use checks on every row about to be deleted and
    // stands on the first row refused.
    virtual bool RefuseDelete();
    // Deletes the rows of these keys once the operator said yes: by default the
    // rows of DeleteTableName in one statement; a catalogue whose rows take
    // others with them replaces it.
    virtual ListService::Outcome DeleteRecords(const QStringList& keys);

    // ---- handlers
    void FormShow() override;
    void FormClose() override;
    void act_AddExecute() override;
    void act_EditExecute() override;
    void act_DelExecute() override;
    void act_ViewExecute() override;
    void dxBarButton2Click();  // 添加同级
    void dxBarButton3Click();  // 添加下级

    // ---- components (the toolbar's actions are TGridForm's)
    QLabel* Label1 = nullptr;
    QAction* act_AddSibling = nullptr;  // tree
    QAction* act_AddChild = nullptr;    // tree
    QAction* bar_Add = nullptr;         // the add button (tree: a drop-down)
    QWidget* pnl_Query = nullptr;
    QLabel* lbl_Query = nullptr;
    QComboBox* cmb_Query = nullptr;
    TButtonEdit* edt_Value = nullptr;
    QCheckBox* chk_ShowStop = nullptr;

    TTreeGrid* treeGrid() const;  // nullptr in a flat list
    // The class tree beside the grid (declared by ListDefinition::classTree), or nullptr.
    TClassTree* classTree() const { return classTree_; }

    // ---- helpers for the descendants
    // A widget left of the grid (a class tree beside a flat list).
    void insertSideWidget(QWidget* w);
    // Stopped rows are shown only in a normal list with " 显示停用记录" checked.
    bool ShowStopped() const;
    // The red text of stopped rows (tree descendants install it themselves).
    static RowColorFn stopRowStyle(const QString& field = QStringLiteral("stop"));
    // The rows a delete would remove (flat: the selected rows in selection
    // order; tree: the current node), as source rows.
    std::vector<int> rowsToDelete() const;
    // Tests `checks` on those rows; a refusal stands on its row, shows its notice and answers true.
    bool refuseRowsInUse(const std::vector<UsageCheck>& checks);

protected:
    // Loads the rows under the whole condition `where` (kept in CurrentWhere).
    // A failure shows the read-failure notice and leaves the list closed.
    bool OpenList(const SqlFilter& where);

private:
    void buildToolbar();
    void runAdd();
    void applyMode();
    SqlFilter composeWhere() const;
    TRecordId parentForNew() const;
    const ListDefinition def_;
    ListTraits traits_;
    TClassTree* classTree_ = nullptr;
    QSplitter* body_ = nullptr;
};

// Flat catalogue lists (employees, goods, partners, dictionary, operators).
class Tfm_BaseSingle : public TListBase {
    Q_OBJECT
public:
    Tfm_BaseSingle(AppContext& ctx, const ListDefinition& definition, QWidget* parent = nullptr)
        : TListBase(ctx, definition, ListTraits::flat(), parent) {}
};

// Tree catalogue lists (departments, goods classes, partner classes); the
// definition's key and parent fields link the nodes.
class Tfm_BaseTreeList : public TListBase {
    Q_OBJECT
public:
    Tfm_BaseTreeList(AppContext& ctx, const ListDefinition& definition, QWidget* parent = nullptr)
        : TListBase(ctx, definition, ListTraits::treeList(), parent) {}
};

}  // namespace lnjxc
