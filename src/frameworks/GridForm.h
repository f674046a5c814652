#pragma once
// What the catalogue lists and the query forms share: the fields their
// descendants set, the toolbar's actions, the grid with its saved layout, the
// window list entry, reloading when a change to the rows' tables is committed,
// the right and "no data" checks, and template printing. TListBase (catalogue
// lists) and Tfm_BaseOperate (queries) build their own toolbar order, panels
// and protocols on it.
#include "frameworks/Tfm_BaseForm.h"
#include "data/Vocabulary.h"
#include "frameworks/GridColumn.h"
#include "frameworks/ListPrinting.h"

#include <QStringList>
#include <optional>
#include <vector>

class QAction;
class QToolBar;
class QVBoxLayout;

namespace lnjxc {

enum class TRightOp;
class TDataGrid;
class TGridBase;

class TGridForm : public Tfm_BaseForm, public PrintableList {
    Q_OBJECT
public:
    TGridForm(AppContext& ctx, QWidget* parent);
    ~TGridForm() override;

    // ---- fields the descendants set
    QString RightsPrefix;
    QString ModuleCaption;
    QString ReportKey;
    QString ReportCode;
    QString DeleteTableName;
    QString DeleteKeyField;
    // ---- kept by the base
    TSelectMode SelectMode = TSelectMode::List;
    TModalResult EditorResult = TModalResult::None;
    bool LayoutChanged = false;
    int ColumnCount = 0;
    bool DeleteOK = true;
    QString DeleteError;

    // ---- virtual steps
    virtual void LoadList() = 0;
    virtual void DefineReportVariables(std::vector<ReportVariable>& vars);
    virtual void FillReportVariables(std::vector<ReportVariable>& vars);

    // ---- handlers shared by lists and queries
    virtual void act_AddExecute() {}
    virtual void act_EditExecute() {}
    virtual void act_DelExecute() {}
    virtual void act_ViewExecute() {}
    virtual void act_QueryExecute() {}
    void act_RefreshExecute() { LoadList(); }
    void act_UnsortExecute();
    void act_SelectExecute();
    void act_ExitExecute();
    virtual void btn_PrintClick();
    virtual void btn_DesignClick();
    virtual void btn_DownClick();

    // ---- components
    QToolBar* ToolBar = nullptr;
    QAction* act_Add = nullptr;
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

    TGridBase* grid() const { return grid_; }
    TDataGrid* flatGrid() const;  // nullptr for a tree

    bool isPicker() const { return SelectMode == TSelectMode::Picker; }
    bool isChildWindow() const;
    // The modal result of a picker (Ok chosen, Cancel left).
    TModalResult pickResult() const { return modalResultOf(result()); }

    // Reloads and stands on the same row again (by `keyField`) if it is still there.
    void reloadKeepingRow();

    // ---- printing (PrintableList)
    AppContext& printContext() override { return ctx(); }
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
    // The multi-select switch of a flat grid, off for the duration of a scope
    // and then back as it was (a picker stays single-select).
    class MultiSelectOff {
    public:
        MultiSelectOff(TGridBase* g, bool active);
        ~MultiSelectOff();

    private:
        TGridBase* grid_;
        bool was_;
    };

    // Called by the descendant's constructor, in this order.
    QVBoxLayout* rootLayout() const { return root_; }
    void setGrid(TGridBase* grid, bool multiSelect);
    // A toolbar drop-down; `own` runs when the button itself is clicked.
    QAction* addDropDown(const QString& text, const QList<QAction*>& items, QAction* own);
    // The column that finds the current row again after a reload.
    void setKeyField(const QString& keyField);
    // The heading printed above the rows (the window title when empty).
    void setPrintTitle(const QString& t) { printTitle_ = t; }

    bool checkRight(TRightOp op);
    // False when the rows are not loaded; a notice "对不起,当前无数据!" when empty.
    bool ensureData();
    void moveTo(int sourceRow);
    bool multiSelectGrid() const { return multiSelect_; }

    // The common part of showing: window list entry (a child window), layout
    // restored, first load, picker without multi-select, layout tracking reset.
    void showRows();
    // The common part of closing: the layout is saved when changed (or always).
    void saveLayout(bool always);
    // The closing steps of the descendant (its settings, its layout); run once
    // per showing, when the window closes or the dialog ends.
    virtual void FormClose() = 0;
    // True the first time after a showing: the closing steps run then.
    bool beginClose();
    bool shown() const { return shown_; }

private:
    QVBoxLayout* root_ = nullptr;
    TGridBase* grid_ = nullptr;
    bool multiSelect_ = true;
    QString keyField_;
    QString printTitle_;
    bool shown_ = false;
    bool closed_ = false;
    bool windowEntry_ = false;
};

}  // namespace lnjxc
