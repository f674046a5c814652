/*
 * Builds the frame that document forms share and passes its toolbar to a document model. The
 * constructor stacks the toolbar, the header panel with its hidden approval stamp, a stretching
 * body and the foot panel. A derived form then names itself with describeForm, attaches its model
 * and line grid, and places its editors in the panels. Toolbar actions forward to the model. The
 * model's documentChanged and headerChanged signals come back as showHeader and SetViewMode, and
 * refreshActions derives the button states from entering, hasDocument and approved. done() and the
 * close box both run through closeEvent, which saves an edited grid layout, while printing lends
 * the form's report fields to the report flows through withReportHost.
 */
#include "documents/DocumentFormBase.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "data/Rights.h"
#include "documents/DocumentModelBase.h"
#include "documents/EditingLineGrid.h"
#include "frameworks/ButtonEdit.h"
#include "documents/DocumentTexts.h"
#include "documents/FormEditors.h"
#include "frameworks/Grid.h"
#include "frameworks/GridStorage.h"
#include "frameworks/WindowPlacement.h"
#include "reports/ReportFlows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::documents {

// ---------------------------------------------------------------- stamp

TApprovalStamp::TApprovalStamp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_SH"));
    // Fixed at the size hint of 108 by 44, so the grid cell cannot stretch or squash the ellipse.
    setFixedSize(sizeHint());
    // Clicks pass through to whatever lies beneath, so the stamp never takes the mouse from the
    // header.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TApprovalStamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(0xD0, 0x10, 0x10);
    p.setPen(QPen(red, 2.5));
    // Inset by 3 pixels on each side so the 2.5-pixel pen is not clipped at the widget's edge.
    p.drawEllipse(rect().adjusted(3, 3, -3, -3));
    QFont f = font();
    f.setBold(true);
    // Scales the form font's size, so a 9-point font draws the stamp text at about 12.2 points.
    f.setPointSizeF(f.pointSizeF() * 1.35);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, docText::stamp());
}

// ---------------------------------------------------------------- form

// The document model speaks to the operator through the form's notifier.
class TDocumentFormBase::Prompter : public DocumentPrompter {
public:
    explicit Prompter(TDocumentFormBase& form) : form_(form) {}
    // Notices go to the form's info and questions to confirm, whose answer the model gets back as
    // the return value.
    void notice(const QString& text) override { form_.info(text); }
    bool ask(const QString& text) override { return form_.confirm(text); }

private:
    // Held by reference: the form owns this object through prompter_, so it never outlives the
    // form it points at.
    TDocumentFormBase& form_;
};

TDocumentFormBase::~TDocumentFormBase() {
    // The grid, which works on the model, goes first; the model before the
    // prompter it speaks through.
    delete lineGrid_;
    // Nulled so that anything still reached during destruction, such as the model_ test in
    // setToolPanelShown, sees no grid and no model.
    lineGrid_ = nullptr;
    delete model_;
    model_ = nullptr;
}

// prompter_ is made in the constructor's initializer list, so the reference is valid for the whole
// life of the form, before any model exists.
DocumentPrompter& TDocumentFormBase::prompter() { return *prompter_; }

TDocumentFormBase::TDocumentFormBase(AppContext& ctx, QWidget* parent)
    : Tfm_BaseForm(ctx, parent), prompter_(std::make_unique<Prompter>(*this)) {
    // Zero margins and spacing let the four panels meet each other and the window edge with no
    // gaps.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Must run before the next line, because buildToolbar is what creates pnl_Tool.
    buildToolbar();
    root->addWidget(pnl_Tool);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    headerLayout = new QGridLayout(Panel1);
    headerLayout->setContentsMargins(8, 6, 8, 4);
    headerLayout->setHorizontalSpacing(4);
    headerLayout->setVerticalSpacing(4);
    // The stamp takes row 0, columns 6 and 7, of the header grid and stays hidden until
    // refreshActions finds an approved document.
    pnl_SH = new TApprovalStamp(Panel1);
    pnl_SH->hide();
    headerLayout->addWidget(pnl_SH, 0, 6, 1, 2, Qt::AlignCenter);
    root->addWidget(Panel1);

    body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(4, 0, 4, 0);
    // Stretch factor 1 gives the body all spare height, while the toolbar, header and foot keep
    // their natural heights.
    root->addWidget(body, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    footLayout = new QGridLayout(Panel2);
    footLayout->setContentsMargins(8, 4, 8, 6);
    root->addWidget(Panel2);
}

// The action is added to the form itself, so its shortcut fires anywhere in the window even when
// its button is hidden. That is why each action is also recorded in toolActions_, where
// refreshActions can turn it off. With a key, the tooltip reads, for example, "保存 (Alt+S)".
QAction* TDocumentFormBase::action(const char* name, const QString& caption, const QKeySequence& key,
                                   void (TDocumentFormBase::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    addAction(a);
    connect(a, &QAction::triggered, this, handler);
    toolActions_.push_back(a);
    return a;
}

// The button is placed just before `before` when that widget is in the toolbar layout. Otherwise
// indexOf gives -1 and the button is appended at count(), which after buildToolbar lies past the
// trailing stretch, at the far right.
QToolButton* TDocumentFormBase::button(const char* name, QAction* a, QWidget* before) {
    auto* b = new QToolButton(pnl_Tool);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Clicking a button takes no focus, so the editor being typed in keeps focus, and flushEditors
    // can still find a lookup box through focusWidget.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(52);
    auto* lay = static_cast<QBoxLayout*>(pnl_Tool->layout());
    const int at = before ? lay->indexOf(before) : -1;
    lay->insertWidget(at >= 0 ? at : lay->count(), b);
    return b;
}

void TDocumentFormBase::buildToolbar() {
    pnl_Tool = new QWidget(this);
    pnl_Tool->setObjectName(QStringLiteral("pnl_Tool"));
    pnl_Tool->setAutoFillBackground(true);
    // On a screen too small for the form the tool bar stays in view while the rest scrolls.
    pnl_Tool->setProperty(WindowPlacement::staysInViewProperty(), true);
    auto* lay = new QHBoxLayout(pnl_Tool);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(0);
    QStyle* s = style();
    using F = TDocumentFormBase;
    // Keys for working without the mouse: Alt with the operation's initial.
    struct Item {
        const char* action;
        const char* button;
        const char16_t* caption;
        QKeyCombination key;
        void (F::*handler)();
        QStyle::StandardPixmap icon;
        QAction* F::*field;
        QToolButton* F::*buttonField;
        bool gapAfter;
    };
    // The array order is the toolbar order, because each button is appended. The groups are
    // browsing, then add to cancel, then approve and un-approve, with the gaps after 末页 and 取消.
    const Item items[] = {
        {"act_First", "btn_First", u"首页", Qt::ALT | Qt::Key_Home, &F::act_FirstExecute, QStyle::SP_MediaSkipBackward, &F::act_First, &F::btn_First, false},
        {"act_Pre", "btn_Pre", u"上一页", Qt::ALT | Qt::Key_PageUp, &F::act_PreExecute, QStyle::SP_MediaSeekBackward, &F::act_Pre, &F::btn_Pre, false},
        {"act_Next", "btn_Next", u"下一页", Qt::ALT | Qt::Key_PageDown, &F::act_NextExecute, QStyle::SP_MediaSeekForward, &F::act_Next, &F::btn_Next, false},
        {"act_End", "btn_End", u"末页", Qt::ALT | Qt::Key_End, &F::act_EndExecute, QStyle::SP_MediaSkipForward, &F::act_End, &F::btn_End, true},
        {"act_Add", "btn_Add", u"添加", Qt::ALT | Qt::Key_A, &F::act_AddExecute, QStyle::SP_FileIcon, &F::act_Add, &F::btn_Add, false},
        {"act_Edit", "btn_Edit", u"编辑", Qt::ALT | Qt::Key_E, &F::act_EditExecute, QStyle::SP_FileDialogDetailedView, &F::act_Edit, &F::btn_Edit, false},
        {"act_Delete", "btn_Del", u"删除", Qt::ALT | Qt::Key_D, &F::act_DeleteExecute, QStyle::SP_TrashIcon, &F::act_Delete, &F::btn_Del, false},
        {"act_Save", "btn_Save", u"保存", Qt::ALT | Qt::Key_S, &F::act_SaveExecute, QStyle::SP_DialogSaveButton, &F::act_Save, &F::btn_Save, false},
        {"act_Cancel", "btn_Cancel", u"取消", Qt::ALT | Qt::Key_C, &F::act_CancelExecute, QStyle::SP_DialogCancelButton, &F::act_Cancel, &F::btn_Cancel, true},
        {"act_SH", "btn_SP", u"审核", Qt::ALT | Qt::Key_H, &F::act_SHExecute, QStyle::SP_DialogApplyButton, &F::act_SH, &F::btn_SP, false},
        {"act_QS", "btn_QS", u"弃审", Qt::ALT | Qt::Key_Q, &F::act_QSExecute, QStyle::SP_DialogResetButton, &F::act_QS, &F::btn_QS, false},
    };
    for (const Item& i : items) {
        QAction* a = action(i.action, QString::fromUtf16(i.caption), QKeySequence(i.key), i.handler);
        a->setIcon(s->standardIcon(i.icon));
        // Written through member pointers, so after the loop every act_ and btn_ member from
        // act_First to btn_QS is set, which refreshActions and withoutApproval dereference.
        this->*i.field = a;
        this->*i.buttonField = button(i.button, a);
        if (i.gapAfter) lay->addSpacing(8);
    }

    // The print menu's four entries are plain menu actions made without action(): they carry no
    // key and are not added to the form.
    pm_Print = new QMenu(this);
    pm_Print->setObjectName(QStringLiteral("pm_Print"));
    btn_Print = pm_Print->addAction(QStringLiteral("报表打印"), this, &TDocumentFormBase::btn_PrintClick);
    btn_Print->setObjectName(QStringLiteral("btn_Print"));
    btn_Design = pm_Print->addAction(QStringLiteral("报表设计"), this, &TDocumentFormBase::btn_DesignClick);
    btn_Design->setObjectName(QStringLiteral("btn_Design"));
    btn_Up = pm_Print->addAction(QStringLiteral("报表上传"), this, &TDocumentFormBase::btn_UpClick);
    btn_Up->setObjectName(QStringLiteral("btn_Up"));
    btn_Down = pm_Print->addAction(QStringLiteral("报表下载"), this, &TDocumentFormBase::btn_DownClick);
    btn_Down->setObjectName(QStringLiteral("btn_Down"));
    // Its main part runs btn_ReportClick, which decides whether to print. MenuButtonPopup splits
    // the button into this default action and an arrow that opens pm_Print.
    auto* report = action("act_Report", QStringLiteral("打印"), QKeySequence(Qt::ALT | Qt::Key_P), &F::btn_ReportClick);
    report->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    btn_Report = button("btn_Report", report);
    btn_Report->setMenu(pm_Print);
    btn_Report->setPopupMode(QToolButton::MenuButtonPopup);

    auto* exit = action("act_Exit", QStringLiteral("退出"), QKeySequence(Qt::ALT | Qt::Key_X), &F::btn_ExitClick);
    exit->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    btn_Exit = button("btn_Exit", exit);
    // The stretch after 退出 keeps all the buttons packed to the left.
    lay->addStretch(1);
    // The menu entries join toolActions_ here so that a hidden tool panel turns them off too.
    for (QAction* a : {btn_Print, btn_Design, btn_Up, btn_Down}) toolActions_.push_back(a);
}

// A pair takes columns pair*2 and pair*2+1, so pair 2 on row 1 puts the label at (1,4) and the
// editor at (1,5). Only a QLabel is right-aligned and made the editor's buddy, which is what
// labelOf searches for.
void TDocumentFormBase::addPair(QGridLayout* layout, int row, int pair, QWidget* label, QWidget* editor) {
    if (auto* l = qobject_cast<QLabel*>(label)) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(editor);
    }
    layout->addWidget(label, row, pair * 2);
    layout->addWidget(editor, row, pair * 2 + 1);
}

namespace {
void grey(QLineEdit* e) {
    QPalette p = e->palette();
    // A light grey base marks a box the operator does not type into during normal entry.
    p.setColor(QPalette::Base, QColor(0xEE, 0xEE, 0xEE));
    e->setPalette(p);
}
}  // namespace

// The object name also becomes ReportKey and is the key under which FormShow and closeEvent store
// the grid layout. ReportCode is cleared, so no earlier template choice carries over. The flags
// leave out a maximize button, and the font takes the first of the listed families that is
// installed.
void TDocumentFormBase::describeForm(const QString& formName, const QString& title, const QString& rightsPrefix) {
    setObjectName(formName);
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    RightsPrefix = rightsPrefix;
    ReportCode.clear();
    ModuleCaption = title;
    ReportKey = formName;
    QFont f = font();
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(f);
}

QLineEdit* TDocumentFormBase::numberBox() {
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(QStringLiteral("edt_BillNo"));
    // Click focus only: standingEditors needs TabFocus, so Tab passes over the number box while a
    // click still reaches it.
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMaxLength(30);
    grey(e);
    return e;
}

QDateEdit* TDocumentFormBase::dateBox() {
    auto* e = new QDateEdit(Panel1);
    e->setObjectName(QStringLiteral("edt_Date"));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setMinimumDate(editors::noDate());
    // Together with the minimum of editors::noDate(), the special text makes a date equal to that
    // minimum show as blank.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// Read-only with no focus at all: neither Tab nor a click enters the operator box.
QLineEdit* TDocumentFormBase::operatorBox() {
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(QStringLiteral("edt_OptName"));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    grey(e);
    return e;
}

QLabel* TDocumentFormBase::caption(const QString& text, bool required, QWidget* parent) {
    // Without a parent the caption goes to the header panel, so a foot caption passes Panel2.
    auto* l = new QLabel(text, parent ? parent : Panel1);
    if (required) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        l->setPalette(p);
    }
    return l;
}

// findChildren searches all descendants, so the first label anywhere in the form whose buddy is
// the editor is returned. nullptr is returned when no label was given that buddy.
QLabel* TDocumentFormBase::labelOf(QWidget* editor) const {
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == editor) return l;
    return nullptr;
}

void TDocumentFormBase::SetViewMode(bool viewOnly) {
    viewOnly_ = viewOnly;
    // The derived form sets up its editors for the mode before refreshActions reads the model's
    // state for the buttons.
    applyViewMode(viewOnly);
    refreshActions();
}

// Runs after the constructor built the toolbar. Hiding the buttons keeps them off screen,
// refreshActions' !approves_ branch keeps their actions off, and stamped stays false, so the stamp
// never shows.
void TDocumentFormBase::withoutApproval() {
    approves_ = false;
    printsSaved_ = true;
    for (QToolButton* b : {btn_Edit, btn_SP, btn_QS}) b->hide();
}

// Every query here goes to the model, so it needs attachModel first. For example, in an approving
// form browsing an approved document, view and stamped are both true: browsing, add, un-approve
// and print are on, while edit, delete, approve, save and cancel are off and the stamp shows. In
// entry mode only save and cancel are on.
void TDocumentFormBase::refreshActions() {
    const bool view = !entering();
    const bool stamped = approves_ && hasDocument() && approved();
    for (QAction* a : {act_First, act_Pre, act_Next, act_End, act_Add}) a->setEnabled(view);
    for (QAction* a : {act_Edit, act_Delete, act_SH}) a->setEnabled(view && !stamped);
    act_QS->setEnabled(view && stamped);
    // A form that prints saved documents needs only a shown document; an approving form needs an
    // approved one. Entry mode turns printing off in both.
    btn_Print->setEnabled(view && (printsSaved_ ? hasDocument() : stamped));
    act_Save->setEnabled(!view);
    act_Cancel->setEnabled(!view);
    pnl_SH->setVisible(stamped);
    // This overrides the lines above: act_Delete keeps its state, and since stamped is false here,
    // deleting stays available in view mode.
    if (!approves_)
        for (QAction* a : {act_Edit, act_SH, act_QS}) a->setEnabled(false);
    // Without its tool panel the form offers no operation at all, by key or otherwise.
    if (!toolPanelShown_)
        for (QAction* a : toolActions_) a->setEnabled(false);
}

void TDocumentFormBase::setToolPanelShown(bool shown) {
    // Kept apart from the panel's visibility, which also changes while the
    // window is first shown or its contents move into a scroll area.
    toolPanelShown_ = shown;
    pnl_Tool->setVisible(shown);
    // The model_ test matters because refreshActions queries the model. Before attachModel only
    // the panel changes, and the flag takes effect at the next refresh.
    if (model_) refreshActions();
}

void TDocumentFormBase::setInGrid(bool inGrid) {
    // Only a real change reaches KeyNavigator::exclude, so repeated calls with the same state cost
    // nothing.
    if (InGrid == inGrid) return;
    InGrid = inGrid;
    KeyNavigator::exclude(this, inGrid);
}

namespace {
// The editors of a grid layout that Tab stops at, row by row and left to right.
std::vector<QWidget*> standingEditors(QGridLayout* layout) {
    std::vector<std::tuple<int, int, QWidget*>> placed;
    // A null layout yields an empty list through the `layout &&` test. Labels and widgets without
    // TabFocus, such as the number, date and operator boxes, are skipped.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QLabel*>(w)) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        layout->getItemPosition(i, &row, &column, &rows, &columns);
        placed.emplace_back(row, column, w);
    }
    // Tuples sort by row, then by column, so editors at (1,3), (0,5) and (0,1) come out as (0,1),
    // (0,5), (1,3).
    std::sort(placed.begin(), placed.end());
    std::vector<QWidget*> out;
    for (const auto& p : placed) out.push_back(std::get<2>(p));
    return out;
}
}  // namespace

void TDocumentFormBase::orderTabs() {
    // Tab goes through the header's editors as they stand, then into the
    // lines and on to the foot's editors, whatever order the form made them
    // or moved them in.
    std::vector<QWidget*> order = standingEditors(headerLayout);
    if (TEditingLineGrid* grid = lineGrid()) {
        order.push_back(grid->itemView());
        // Foot editors join only when a line grid exists, so a form without one chains its header
        // editors alone.
        for (QWidget* w : standingEditors(footLayout)) order.push_back(w);
    }
    // Each widget is chained to the one after it; with fewer than two widgets nothing changes.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TDocumentFormBase::FormShow() {
    Tfm_BaseForm::FormShow();
    // The base runs on every show, but the rest runs once per form.
    if (shown_) return;
    shown_ = true;
    orderTabs();
    // A failed list read stops before any document loads, leaving the toolbar as it was built.
    if (!fillLists()) return;
    SetViewMode(true);
    // The document loads in view mode from BillID, which the opener set, before Add or Edit starts
    // entry on it.
    LoadBill();
    if (OpenMode == TOpenMode::Add) act_AddExecute();
    else if (OpenMode == TOpenMode::Edit) act_EditExecute();
    if (TGridView* grid = lineGrid()) {
        TGirdStorage::RestoreLayout(objectName(), grid);
        ColumnCount = grid->visibleColumnCount();
        // Reset after the restore, so restoring the stored layout never counts as an edit that
        // closeEvent would save again.
        LayoutChanged = false;
        connect(grid, &TGridView::layoutEdited, this, [this] { LayoutChanged = true; });
    }
    // The mode decides the columns kept for entering, whatever the stored layout says.
    SetViewMode(!entering());
}

void TDocumentFormBase::closeEvent(QCloseEvent* e) {
    TGridView* grid = lineGrid();
    // Only a layout edited since FormShow or the last save is written back.
    if (grid && LayoutChanged) {
        TGirdStorage::SaveLayout(objectName(), grid);
        LayoutChanged = false;
    }
    // Returns the keys from the grid to KeyNavigator before the window goes away.
    setInGrid(false);
    // QDialog's close sets the result through done(): the one a done() asked for.
    inClose_ = true;
    // The base close can end the dialog through done(); with inClose_ set, that call delivers
    // closeResult_ in place of its own result.
    Tfm_BaseForm::closeEvent(e);
    inClose_ = false;
}

// For example, accept() calls done(1): closeResult_ becomes 1 and close() runs closeEvent. If the
// base close there calls done() with another result, inClose_ routes it to the first branch, which
// sets finished_ and ends with 1. A close refused by closeEvent leaves the form open with no
// result set.
void TDocumentFormBase::done(int result) {
    if (inClose_) {
        finished_ = true;
        Tfm_BaseForm::done(closeResult_ >= 0 ? closeResult_ : result);
        return;
    }
    // A result set by the form closes it as the close box does.
    closeResult_ = result;
    finished_ = false;
    QPointer<TDocumentFormBase> self(this);
    const bool closed = close();
    // The form may have been deleted during close(); the QPointer then reads null and no member is
    // touched.
    if (!self) return;
    // A form never shown has no dialog to end inside its close: its result is set here.
    if (closed && !finished_) Tfm_BaseForm::done(result);
    // Reset so that a later close from the close box delivers its own result, not this one.
    closeResult_ = -1;
}

void TDocumentFormBase::keyPressEvent(QKeyEvent* e) {
    // Only a bare Esc is handled here; Esc with a modifier goes to the base.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc closes the form, but never over entries not saved yet: those are
        // kept until the operator saves, cancels or exits.
        e->accept();
        if (!(entering() && hasUnsavedChanges())) close();
        return;
    }
    Tfm_BaseForm::keyPressEvent(e);
}

// ---------------------------------------------------------------- the model behind the toolbar

void TDocumentFormBase::attachModel(DocumentModelBase* model) {
    model_ = model;
    connect(model_, &DocumentModelBase::documentChanged, this, &TDocumentFormBase::documentChanged);
    // A header change redraws with all false, so the editor being typed in keeps its text;
    // documentChanged redraws every field.
    connect(model_, &DocumentModelBase::headerChanged, this, [this] { showHeader(false); });
}

void TDocumentFormBase::documentChanged() {
    // BillID follows the model first, so the header shown and later prints refer to the new
    // document; the mode is then taken from the model.
    BillID = model_->billId();
    showHeader(true);
    SetViewMode(!model_->entering());
}

void TDocumentFormBase::focusFirstEditor() {
    if (QWidget* e = firstEditor()) e->setFocus(Qt::OtherFocusReason);
}

void TDocumentFormBase::flushEditors() {
    if (TEditingLineGrid* grid = lineGrid()) grid->commitEditor();
    if (auto* box = qobject_cast<TLookupEdit*>(QApplication::focusWidget()))
        if (box->window() == this && !box->isReadOnly() && box->text() != box->storedText()) box->lookup();
}

void TDocumentFormBase::LoadBill() { model_->loadBill(BillID); }
void TDocumentFormBase::act_FirstExecute() { model_->browse(BillStep::First); }
void TDocumentFormBase::act_PreExecute() { model_->browse(BillStep::Previous); }
void TDocumentFormBase::act_NextExecute() { model_->browse(BillStep::Next); }
void TDocumentFormBase::act_EndExecute() { model_->browse(BillStep::Last); }

void TDocumentFormBase::act_AddExecute() {
    // The cursor moves only when the model agreed to begin entry.
    if (model_->add()) focusFirstEditor();
}

void TDocumentFormBase::act_EditExecute() {
    if (model_->edit()) focusFirstEditor();
}

void TDocumentFormBase::act_DeleteExecute() { model_->remove(); }

void TDocumentFormBase::act_SaveExecute() {
    // Typing still in a cell or a lookup box reaches the model before the model saves.
    flushEditors();
    model_->save();
}

void TDocumentFormBase::act_CancelExecute() {
    // The open cell is dropped first, so its typed text does not reach the model that is
    // discarding the entry.
    if (TEditingLineGrid* grid = lineGrid()) grid->dropEditor();
    model_->cancel();
}

void TDocumentFormBase::act_SHExecute() { model_->approve(); }
void TDocumentFormBase::act_QSExecute() { model_->unapprove(); }
// These queries dereference model_, so they need attachModel to have run first.
bool TDocumentFormBase::entering() const { return model_->entering(); }
bool TDocumentFormBase::hasDocument() const { return model_->hasDocument(); }
bool TDocumentFormBase::approved() const { return model_->approved(); }
bool TDocumentFormBase::hasUnsavedChanges() const { return model_->dirty(); }

// ---------------------------------------------------------------- printing

// Runs a printing flow with the form's printing fields and keeps the template it chose.
void TDocumentFormBase::withReportHost(const std::function<void(reports::ReportHost&)>& flow) {
    // The flow may choose another template; host.ReportCode is read back so the next print or
    // design starts from that choice.
    reports::ReportHost host{&ctx(), this, RightsPrefix, ModuleCaption, ReportKey, ReportCode};
    flow(host);
    ReportCode = host.ReportCode;
}

// For example, an approving form showing an unapproved document gets printOnlyApproved. A form
// that prints saved documents gets printOnlySaved while entering. With no document in view mode,
// btn_PrintClick reports that there is no data.
void TDocumentFormBase::btn_ReportClick() {
    // Only an approved (a saved) document prints: the menu item is on exactly then.
    // A form whose saved documents print, showing none, says there is nothing to print.
    if (btn_Print->isEnabled() || (printsSaved_ && !entering() && !hasDocument())) btn_PrintClick();
    else info(printsSaved_ ? docText::printOnlySaved() : docText::printOnlyApproved());
}

void TDocumentFormBase::btn_PrintClick() {
    // The print right is checked before the document, so an operator without it sees only the
    // rights message.
    if (!ctx().hasRight(RightsPrefix, TRightOp::roPrint)) {
        info(noRightMessage());
        return;
    }
    if (!hasDocument()) {
        info(docText::noData());
        return;
    }
    reports::ReportFlows::PrintRequest request;
    request.fill = [this](reports::ReportEngine& e) { fillReport(e, false); };
    request.fallback = [this] { return defaultReport(); };
    request.onPrinted = [this] { reportPrinted(); };
    // request is captured by reference, which holds because withReportHost runs the flow before
    // returning.
    withReportHost([&request](reports::ReportHost& host) { reports::ReportFlows::print(host, request); });
}

void TDocumentFormBase::btn_DesignClick() {
    reports::ReportFlows::DesignRequest request;
    // With design true, fillReport supplies the designer's sample data rather than the document
    // shown.
    request.data = [this](reports::ReportEngine& e) { fillReport(e, true); };
    // A form without templates starts from its own printed document.
    request.fallback = [this] { return defaultReport(); };
    withReportHost([&request](reports::ReportHost& host) { reports::ReportFlows::design(host, request); });
}

// The upload and download flows take a ReportHost directly, so they pass as the flow without a
// wrapper.
void TDocumentFormBase::btn_UpClick() { withReportHost(&reports::ReportFlows::upload); }
void TDocumentFormBase::btn_DownClick() { withReportHost(&reports::ReportFlows::download); }

}  // namespace lnjxc::documents
