#pragma once
#include "app/Tfm_BaseForm.h"
#include "frameworks/GridColumn.h"
#include "frameworks/ListPrinting.h"
#include "frameworks/LookupService.h"
#include "frameworks/SqlFilter.h"

#include <QVariant>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;

namespace lnjxc {

class TButtonEdit;
class TDataGrid;
class TGridBase;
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

// The one implementation of the catalogue lists. A descendant sets the fields
// in its constructor, declares its columns and supplies LoadList, OpenEditor and
// RefuseDelete. Opened from the main window it is a child window named
// "<form>child"; opened by TRefer it is a modal picker (SelectMode 1) under the
// plain form name. The instance name keys the ShowStop setting and the layout file.
class TListBase : public Tfm_BaseForm, public PrintableList {
    Q_OBJECT
public:
    TListBase(const ListTraits& traits, QWidget* parent);
    ~TListBase() override;

    // ---- fields
    QString RightsPrefix;
    QString ModuleCaption;
    QString ReportKey;
    QString ReportCode;
    QString DeleteTableName;
    QString DeleteKeyField = QStringLiteral("autoid");
    SqlFilter CurrentWhere;
    int SelectMode = 0;
    int EditorResult = 0;
    int AddKind = 1;  // tree: 1 sibling, 2 child
    bool LayoutChanged = false;
    int ColumnCount = 0;
    bool DeleteOK = true;
    QString DeleteError;
    PickFilter PickerFilter;  // set by the picker opener before showing

    const ListTraits& traits() const { return traits_; }

    // ---- virtual operations
    virtual void LoadList() {}
    virtual void OpenEditor(int mode, const QString& id);
    virtual bool RefuseDelete() { return false; }
    virtual void DefineReportVariables(std::vector<ReportVariable>& vars);
    virtual void FillReportVariables(std::vector<ReportVariable>& vars);

    // ---- handlers
    void FormShow() override;
    void FormClose();
    void act_AddExecute();
    void act_EditExecute();
    void act_DelExecute();
    void act_ViewExecute();
    void act_QueryExecute() {}
    void act_RefreshExecute() { LoadList(); }
    void act_UnsortExecute();
    void act_SelectExecute();
    void act_ExitExecute();
    void dxBarButton2Click();  // 添加同级
    void dxBarButton3Click();  // 添加下级
    virtual void btn_PrintClick();
    virtual void btn_DesignClick();
    virtual void btn_DownClick();

    // ---- components
    QLabel* Label1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* act_Add = nullptr;
    QAction* act_AddSibling = nullptr;  // tree
    QAction* act_AddChild = nullptr;    // tree
    QAction* act_Edit = nullptr;
    QAction* act_Del = nullptr;
    QAction* act_View = nullptr;
    QAction* act_Query = nullptr;
    QAction* act_Refresh = nullptr;
    QAction* act_Unsort = nullptr;
    QAction* act_Print = nullptr;
    QAction* act_Export = nullptr;
    QAction* act_Design = nullptr;
    QAction* act_Upload = nullptr;
    QAction* act_Download = nullptr;
    QAction* act_Select = nullptr;
    QAction* act_Exit = nullptr;
    QAction* bar_Display = nullptr;  // the "显 示" drop-down on the toolbar
    QAction* bar_Print = nullptr;    // the "打 印" drop-down on the toolbar
    QAction* bar_Add = nullptr;      // the add button (tree: a drop-down)
    QWidget* pnl_Query = nullptr;
    QLabel* lbl_Query = nullptr;
    QComboBox* cmb_Query = nullptr;
    TButtonEdit* edt_Value = nullptr;
    QCheckBox* chk_ShowStop = nullptr;

    TGridBase* grid() const { return grid_; }
    TDataGrid* gd_List() const;  // flat lists
    TTreeGrid* gd_list() const;  // tree lists

    // ---- helpers for the descendants
    void setTitle(const QString& title);
    void setColumns(std::vector<GridColumn> columns);
    // A widget left of the grid (a class tree beside a flat list).
    void insertSideWidget(QWidget* w);
    // Loads the list: select + " WHERE 1=1" + where + orderBy; remembers the
    // filter in CurrentWhere. A failure shows the read-failure notice and leaves
    // the list closed. Multi-select is off while loading.
    bool OpenList(const QString& select, const SqlFilter& where, const QString& orderBy);
    // The search box's term by the search kind, over alias.code/name/py.
    SqlFilter SearchFilter(const QString& alias = QStringLiteral("A.")) const;
    // Stopped rows are shown only in a normal list with " 显示停用记录" checked.
    bool ShowStopped() const;
    // " AND alias.STOP=0" unless stopped rows are shown.
    SqlFilter StopFilter(const QString& alias = QStringLiteral("A.")) const;
    // The red text of stopped rows (tree descendants install it themselves).
    static RowColorFn stopRowStyle(const QString& field = QStringLiteral("stop"));

    bool isPicker() const { return SelectMode == 1; }
    bool isChildWindow() const;
    // The modal result of a picker (1 chosen, 2 left).
    int pickResult() const { return result(); }

    // ---- printing (PrintableList)
    QWidget* printWindow() override { return this; }
    QString printRightsPrefix() const override { return RightsPrefix; }
    QString printTitle() const override;
    std::vector<int> printRowOrder() const override;
    std::vector<PrintColumn> printColumns() const override;
    std::vector<PrintColumn> printFields() const override;
    QString printReportKey() const override { return ReportKey; }
    QString printModuleCaption() const override { return ModuleCaption; }
    QString& printReportCode() override { return ReportCode; }
    const RowSet& printRows() const override;
    void printDefineVariables(std::vector<ReportVariable>& vars) override { DefineReportVariables(vars); }
    void printFillVariables(std::vector<ReportVariable>& vars) override { FillReportVariables(vars); }

public slots:
    void done(int r) override;

protected:
    // The right code for an operation ("0203" + "02").
    bool checkRight(const char* op);
    bool ensureData();
    void moveTo(int sourceRow);

private:
    void buildToolbar();
    void runAdd();
    void applyMode();
    ListTraits traits_;
    TGridBase* grid_ = nullptr;
    QSplitter* body_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool windowEntry_ = false;
};

// Flat catalogue lists (employees, goods, partners, dictionary, operators).
class Tfm_BaseSingle : public TListBase {
    Q_OBJECT
public:
    explicit Tfm_BaseSingle(QWidget* parent = nullptr) : TListBase(ListTraits::flat(), parent) {}
};

// Tree catalogue lists (departments, goods classes, partner classes); the key
// and parent fields are set with gd_list()->setKeys().
class Tfm_BaseTreeList : public TListBase {
    Q_OBJECT
public:
    explicit Tfm_BaseTreeList(QWidget* parent = nullptr) : TListBase(ListTraits::treeList(), parent) {}
};

}  // namespace lnjxc
