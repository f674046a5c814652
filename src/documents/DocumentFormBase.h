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
#include <memory>
#include <vector>

class QAction;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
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

class DocumentModelBase;
class DocumentPrompter;
class TEditingLineGrid;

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
    ~TDocumentFormBase() override;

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
    // Hides or shows the tool panel. A document shown without it is only
    // looked at: none of the toolbar's actions fires, by key or otherwise.
    void setToolPanelShown(bool shown);

    // The label that names an editor.
    QLabel* labelOf(QWidget* editor) const;
    // A toolbar button for `action`, placed before `before` (nullptr: at the end).
    QToolButton* button(const char* name, QAction* action, QWidget* before = nullptr);

    // The one way the form closes: the close box, Esc, 退出 and a result set by
    // the form (accept, reject, done) all run closeEvent, which keeps the
    // grid's layout and what a derived form keeps on closing.
    void done(int result) override;

    // ---- handlers
    void FormShow() override;
    // Chains Tab through the header's editors in the order they stand, then
    // the lines and the foot's editors.
    void orderTabs();
    void btn_ExitClick() { close(); }
    void btn_ReportClick();
    void btn_PrintClick();
    void btn_DesignClick();
    void btn_UpClick();
    void btn_DownClick();

protected:
    // ---- the toolbar, forwarded to the document model the form attached
    virtual void LoadBill();
    virtual void act_FirstExecute();
    virtual void act_PreExecute();
    virtual void act_NextExecute();
    virtual void act_EndExecute();
    virtual void act_AddExecute();
    virtual void act_EditExecute();
    virtual void act_DeleteExecute();
    virtual void act_SaveExecute();
    virtual void act_CancelExecute();
    virtual void act_SHExecute();
    virtual void act_QSExecute();
    virtual bool entering() const;
    virtual bool hasDocument() const;
    virtual bool approved() const;
    // Entered values not saved yet: Esc leaves them alone.
    virtual bool hasUnsavedChanges() const;

    // ---- what a document form fills in
    // The form's document model (made by the derived form's constructor, owned
    // by the form): the toolbar works on it and its changes reach the editors.
    void attachModel(DocumentModelBase* model);
    DocumentModelBase& documentModel() const { return *model_; }
    // FormShow's lists; false stops the showing (the read failure was shown).
    virtual bool fillLists() { return true; }
    // The header's values onto the editors; with `all` false the editor being
    // typed in keeps its text.
    virtual void showHeader(bool all) { Q_UNUSED(all); }
    // The editors for the mode.
    virtual void applyViewMode(bool viewOnly) = 0;
    // The editor the cursor goes to when entry begins (nullptr: none).
    virtual QWidget* firstEditor() const { return nullptr; }
    // Hands pending typing (an open cell, a lookup box left unresolved) to the model.
    virtual void flushEditors();
    // The line grid (owned by the form; made after the model): its layout is
    // kept, a save commits its open cell and a cancel drops it.
    void attachLineGrid(TEditingLineGrid* grid) { lineGrid_ = grid; }
    TEditingLineGrid* lineGrid() const { return lineGrid_; }
    // The data sets and variables of a print (design: the designer's samples).
    virtual void fillReport(reports::ReportEngine& engine, bool design) = 0;
    // The report of a form that has no template yet.
    virtual reports::ReportTemplate defaultReport() const = 0;

    // Documents that are entered, viewed, browsed, deleted and printed but never
    // edited or approved (receipts and payments, other income and expense): no
    // edit, approve or un-approve buttons, no stamp, and every saved document
    // prints ("单据保存后才能打印!" while one is entered). Called by the
    // constructor of such a form.
    void withoutApproval();
    bool approves() const { return approves_; }
    // Documents that are never approved but may be edited (the service
    // ticket): every saved document prints, in view mode.
    void printsWhenSaved() { printsSaved_ = true; }
    // A print really went to a printer (or a PDF file), not just to the preview.
    virtual void reportPrinted() {}

    // The grid's cursor entered or left it: Enter and the arrows belong to the grid meanwhile.
    void setInGrid(bool inGrid);
    // Adds a label and its editor to a grid layout at (row, pair).
    static void addPair(QGridLayout* layout, int row, int pair, QWidget* label, QWidget* editor);
    // The form's names (instance name and ReportKey, caption and
    // ModuleCaption, rights prefix), its window flags and font.
    void describeForm(const QString& formName, const QString& title, const QString& rightsPrefix);
    // The boxes every document's header has, in the header panel: the number
    // (grey, reached by the mouse only), the date (its minimum date shown
    // empty) and the entering operator (grey, read-only).
    QLineEdit* numberBox();
    QDateEdit* dateBox();
    QLineEdit* operatorBox();
    // A caption (in the header panel unless told); the fields a save requires are maroon.
    QLabel* caption(const QString& text, bool required, QWidget* parent = nullptr);
    // The notices and questions of the form's document model, through the form's notifier.
    DocumentPrompter& prompter();

    void closeEvent(QCloseEvent* e) override;
    void withReportHost(const std::function<void(reports::ReportHost&)>& flow);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void documentChanged();
    void focusFirstEditor();
    void buildToolbar();
    QAction* action(const char* name, const QString& caption, const QKeySequence& key, void (TDocumentFormBase::*handler)());
    class Prompter;
    std::unique_ptr<Prompter> prompter_;
    // Every action of the toolbar (its keys included): off while the panel is hidden.
    std::vector<QAction*> toolActions_;
    bool toolPanelShown_ = true;
    bool inClose_ = false;
    int closeResult_ = -1;  // the result a done() asked for, delivered by the close
    bool finished_ = false;
    DocumentModelBase* model_ = nullptr;
    TEditingLineGrid* lineGrid_ = nullptr;
    bool shown_ = false;
    bool viewOnly_ = true;
    bool approves_ = true;
    bool printsSaved_ = false;
};

}  // namespace lnjxc::documents
