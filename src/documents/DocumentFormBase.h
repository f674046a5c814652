#pragma once
// The shape every document form shares, whatever its tables: the toolbar with
// browsing, add, edit, delete, save, cancel, approve, un-approve, the print
// menu and exit; the header panel with the approval stamp; the body; the foot
// panel; view and entry mode; the line grid's stored layout; printing through
// the report templates. The stock documents fill it from their kind's
// description (TStockDocumentForm); receipts and payments, other income and
// expense and the service forms fill it from their own models.
#include "frameworks/DocumentForm.h"
#include "frameworks/Tfm_BaseForm.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"

#include <functional>

class QAction;
class QGridLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace lnjxc {
class TGridView;
}

namespace lnjxc::reports {
struct ReportHost;
}

namespace lnjxc::documents {

// The approval stamp: a red ellipse with the bold red text "已审核".
class TApprovalStamp : public QWidget {
    Q_OBJECT
public:
    explicit TApprovalStamp(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {108, 44}; }

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TDocumentFormBase : public Tfm_BaseForm, public IDocumentForm {
    Q_OBJECT
public:
    TDocumentFormBase(AppContext& ctx, QWidget* parent);

    // ---- set by the opener (IDocumentForm)
    void setOpenMode(TOpenMode mode) override { OpenMode = mode; }
    void setBillID(TRecordId billId) override { BillID = billId; }

    // ---- fields
    TOpenMode OpenMode = TOpenMode::View;
    TRecordId BillID;          // the header shown; none for no document
    QString RightsPrefix;      // four digits; an operation's right appends its two
    QString ModuleCaption;     // the template chooser's heading
    QString ReportKey;         // the form's plain name (tReport.FrmName)
    QString ReportCode;        // the template chosen last
    bool LayoutChanged = false;
    int ColumnCount = 0;
    bool InGrid = false;

    // ---- components
    QWidget* pnl_Tool = nullptr;
    QAction *act_First = nullptr, *act_Pre = nullptr, *act_Next = nullptr, *act_End = nullptr;
    QAction *act_Add = nullptr, *act_Edit = nullptr, *act_Delete = nullptr, *act_Save = nullptr, *act_Cancel = nullptr;
    QAction *act_SH = nullptr, *act_QS = nullptr;
    QToolButton *btn_First = nullptr, *btn_Pre = nullptr, *btn_Next = nullptr, *btn_End = nullptr;
    QToolButton *btn_Add = nullptr, *btn_Edit = nullptr, *btn_Del = nullptr, *btn_Save = nullptr, *btn_Cancel = nullptr;
    QToolButton *btn_SP = nullptr, *btn_QS = nullptr, *btn_Report = nullptr, *btn_Exit = nullptr;
    QMenu* pm_Print = nullptr;
    QAction *btn_Print = nullptr, *btn_Design = nullptr, *btn_Up = nullptr, *btn_Down = nullptr;
    QWidget* Panel1 = nullptr;  // the header editors
    QGridLayout* headerLayout = nullptr;
    TApprovalStamp* pnl_SH = nullptr;
    QWidget* body = nullptr;    // the lines
    QVBoxLayout* bodyLayout = nullptr;
    QWidget* Panel2 = nullptr;  // the foot editors
    QGridLayout* footLayout = nullptr;

    // View mode (read-only, browsing) or entry mode (adding or editing): the
    // buttons, then the editors (applyViewMode), then the approval state.
    void SetViewMode(bool viewOnly);
    // The buttons and the stamp for the document shown.
    void refreshActions();

    // ---- handlers
    void FormShow() override;
    void btn_ExitClick() { close(); }
    void btn_ReportClick();
    void btn_PrintClick();
    void btn_DesignClick();
    void btn_UpClick();
    void btn_DownClick();

protected:
    // ---- what a document form fills in
    // FormShow's lists; false stops the showing (the read failure was shown).
    virtual bool fillLists() { return true; }
    virtual void LoadBill() = 0;
    virtual void act_FirstExecute() = 0;
    virtual void act_PreExecute() = 0;
    virtual void act_NextExecute() = 0;
    virtual void act_EndExecute() = 0;
    virtual void act_AddExecute() = 0;
    virtual void act_EditExecute() = 0;
    virtual void act_DeleteExecute() = 0;
    virtual void act_SaveExecute() = 0;
    virtual void act_CancelExecute() = 0;
    virtual void act_SHExecute() = 0;
    virtual void act_QSExecute() = 0;
    // The editors for the mode.
    virtual void applyViewMode(bool viewOnly) = 0;
    virtual bool entering() const = 0;
    virtual bool hasDocument() const = 0;
    virtual bool approved() const = 0;
    // Entered values not saved yet: Esc leaves them alone.
    virtual bool hasUnsavedChanges() const = 0;
    // The grid whose layout is kept (nullptr: none).
    virtual TGridView* lineGrid() const { return nullptr; }
    // The data sets and variables of a print (design: the designer's samples).
    virtual void fillReport(reports::ReportEngine& engine, bool design) = 0;
    // The report of a form that has no template yet.
    virtual reports::ReportTemplate defaultReport() const = 0;

    // The grid's cursor entered or left it: Enter and the arrows belong to the grid meanwhile.
    void setInGrid(bool inGrid);
    // Adds a label and its editor to a grid layout at (row, pair).
    static void addPair(QGridLayout* layout, int row, int pair, QWidget* label, QWidget* editor);

    void closeEvent(QCloseEvent* e) override;
    void withReportHost(const std::function<void(reports::ReportHost&)>& flow);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildToolbar();
    QAction* action(const char* name, const QString& caption, const QKeySequence& key, void (TDocumentFormBase::*handler)());
    QToolButton* button(const char* name, QAction* action);
    bool shown_ = false;
    bool viewOnly_ = true;
};

}  // namespace lnjxc::documents
