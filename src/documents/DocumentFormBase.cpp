#include "documents/DocumentFormBase.h"

#include "app/Rights.h"
#include "documents/DocumentTexts.h"
#include "frameworks/Grid.h"
#include "frameworks/GridStorage.h"
#include "reports/ReportFlows.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::documents {

// ---------------------------------------------------------------- stamp

TApprovalStamp::TApprovalStamp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_SH"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TApprovalStamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(0xD0, 0x10, 0x10);
    p.setPen(QPen(red, 2.5));
    p.drawEllipse(rect().adjusted(3, 3, -3, -3));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.35);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, docText::stamp());
}

// ---------------------------------------------------------------- form

TDocumentFormBase::TDocumentFormBase(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildToolbar();
    root->addWidget(pnl_Tool);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    headerLayout = new QGridLayout(Panel1);
    headerLayout->setContentsMargins(8, 6, 8, 4);
    headerLayout->setHorizontalSpacing(4);
    headerLayout->setVerticalSpacing(4);
    pnl_SH = new TApprovalStamp(Panel1);
    pnl_SH->hide();
    headerLayout->addWidget(pnl_SH, 0, 6, 1, 2, Qt::AlignCenter);
    root->addWidget(Panel1);

    body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(4, 0, 4, 0);
    root->addWidget(body, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    footLayout = new QGridLayout(Panel2);
    footLayout->setContentsMargins(8, 4, 8, 6);
    root->addWidget(Panel2);
}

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
    return a;
}

QToolButton* TDocumentFormBase::button(const char* name, QAction* a) {
    auto* b = new QToolButton(pnl_Tool);
    b->setObjectName(QLatin1String(name));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(52);
    pnl_Tool->layout()->addWidget(b);
    return b;
}

void TDocumentFormBase::buildToolbar() {
    pnl_Tool = new QWidget(this);
    pnl_Tool->setObjectName(QStringLiteral("pnl_Tool"));
    pnl_Tool->setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(pnl_Tool);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(0);
    QStyle* s = style();
    using F = TDocumentFormBase;
    // Keys for working without the mouse: Alt with the operation's initial.
    act_First = action("act_First", QStringLiteral("首页"), QKeySequence(Qt::ALT | Qt::Key_Home), &F::act_FirstExecute);
    act_Pre = action("act_Pre", QStringLiteral("上一页"), QKeySequence(Qt::ALT | Qt::Key_PageUp), &F::act_PreExecute);
    act_Next = action("act_Next", QStringLiteral("下一页"), QKeySequence(Qt::ALT | Qt::Key_PageDown), &F::act_NextExecute);
    act_End = action("act_End", QStringLiteral("末页"), QKeySequence(Qt::ALT | Qt::Key_End), &F::act_EndExecute);
    act_Add = action("act_Add", QStringLiteral("添加"), QKeySequence(Qt::ALT | Qt::Key_A), &F::act_AddExecute);
    act_Edit = action("act_Edit", QStringLiteral("编辑"), QKeySequence(Qt::ALT | Qt::Key_E), &F::act_EditExecute);
    act_Delete = action("act_Delete", QStringLiteral("删除"), QKeySequence(Qt::ALT | Qt::Key_D), &F::act_DeleteExecute);
    act_Save = action("act_Save", QStringLiteral("保存"), QKeySequence(Qt::ALT | Qt::Key_S), &F::act_SaveExecute);
    act_Cancel = action("act_Cancel", QStringLiteral("取消"), QKeySequence(Qt::ALT | Qt::Key_C), &F::act_CancelExecute);
    act_SH = action("act_SH", QStringLiteral("审核"), QKeySequence(Qt::ALT | Qt::Key_H), &F::act_SHExecute);
    act_QS = action("act_QS", QStringLiteral("弃审"), QKeySequence(Qt::ALT | Qt::Key_Q), &F::act_QSExecute);
    act_First->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    act_Pre->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    act_Next->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    act_End->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    act_Add->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    act_Edit->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    act_Delete->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    act_Save->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    act_Cancel->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    act_SH->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    act_QS->setIcon(s->standardIcon(QStyle::SP_DialogResetButton));

    btn_First = button("btn_First", act_First);
    btn_Pre = button("btn_Pre", act_Pre);
    btn_Next = button("btn_Next", act_Next);
    btn_End = button("btn_End", act_End);
    lay->addSpacing(8);
    btn_Add = button("btn_Add", act_Add);
    btn_Edit = button("btn_Edit", act_Edit);
    btn_Del = button("btn_Del", act_Delete);
    btn_Save = button("btn_Save", act_Save);
    btn_Cancel = button("btn_Cancel", act_Cancel);
    lay->addSpacing(8);
    btn_SP = button("btn_SP", act_SH);
    btn_QS = button("btn_QS", act_QS);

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
    auto* report = action("act_Report", QStringLiteral("打印"), QKeySequence(Qt::ALT | Qt::Key_P), &F::btn_ReportClick);
    report->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    btn_Report = button("btn_Report", report);
    btn_Report->setMenu(pm_Print);
    btn_Report->setPopupMode(QToolButton::MenuButtonPopup);
    // Designing needs the designer; until one is installed the item stays off.
    btn_Design->setEnabled(reports::ReportFlows::designAvailable());

    auto* exit = action("act_Exit", QStringLiteral("退出"), QKeySequence(Qt::ALT | Qt::Key_X), &F::btn_ExitClick);
    exit->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    btn_Exit = button("btn_Exit", exit);
    lay->addStretch(1);
}

void TDocumentFormBase::addPair(QGridLayout* layout, int row, int pair, QWidget* label, QWidget* editor) {
    if (auto* l = qobject_cast<QLabel*>(label)) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(editor);
    }
    layout->addWidget(label, row, pair * 2);
    layout->addWidget(editor, row, pair * 2 + 1);
}

void TDocumentFormBase::SetViewMode(bool viewOnly) {
    viewOnly_ = viewOnly;
    applyViewMode(viewOnly);
    refreshActions();
}

void TDocumentFormBase::refreshActions() {
    const bool view = !entering();
    const bool stamped = hasDocument() && approved();
    for (QAction* a : {act_First, act_Pre, act_Next, act_End, act_Add}) a->setEnabled(view);
    for (QAction* a : {act_Edit, act_Delete, act_SH}) a->setEnabled(view && !stamped);
    act_QS->setEnabled(view && stamped);
    btn_Print->setEnabled(view && stamped);
    act_Save->setEnabled(!view);
    act_Cancel->setEnabled(!view);
    pnl_SH->setVisible(stamped);
}

void TDocumentFormBase::setInGrid(bool inGrid) {
    if (InGrid == inGrid) return;
    InGrid = inGrid;
    KeyNavigator::exclude(this, inGrid);
}

void TDocumentFormBase::FormShow() {
    Tfm_BaseForm::FormShow();
    if (shown_) return;
    shown_ = true;
    if (!fillLists()) return;
    SetViewMode(true);
    LoadBill();
    if (OpenMode == TOpenMode::Add) act_AddExecute();
    else if (OpenMode == TOpenMode::Edit) act_EditExecute();
    if (TGridView* grid = lineGrid()) {
        TGirdStorage::RestoreLayout(objectName(), grid);
        ColumnCount = grid->visibleColumnCount();
        LayoutChanged = false;
        connect(grid, &TGridView::layoutEdited, this, [this] { LayoutChanged = true; });
    }
    // The mode decides the columns kept for entering, whatever the stored layout says.
    SetViewMode(!entering());
}

void TDocumentFormBase::closeEvent(QCloseEvent* e) {
    TGridView* grid = lineGrid();
    if (grid && LayoutChanged) {
        TGirdStorage storage;
        storage.OwnerName = objectName();
        storage.FileName = TGirdStorage::fileNameOf(objectName(), grid);
        storage.View = grid;
        storage.SaveGridLayout();
        LayoutChanged = false;
    }
    setInGrid(false);
    Tfm_BaseForm::closeEvent(e);
}

void TDocumentFormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Esc closes the form, but never over entries not saved yet: those are
        // kept until the operator saves, cancels or exits.
        e->accept();
        if (!(entering() && hasUnsavedChanges())) close();
        return;
    }
    Tfm_BaseForm::keyPressEvent(e);
}

// ---------------------------------------------------------------- printing

namespace {
reports::ReportHost hostOf(TDocumentFormBase& f) {
    return reports::ReportHost{&f.ctx(), &f, f.RightsPrefix, f.ModuleCaption, f.ReportKey, f.ReportCode};
}
}  // namespace

void TDocumentFormBase::btn_ReportClick() {
    // Only an approved document prints: the menu item is on exactly then.
    if (btn_Print->isEnabled()) btn_PrintClick();
    else info(docText::printOnlyApproved());
}

void TDocumentFormBase::btn_PrintClick() {
    if (!ctx().hasRight(RightsPrefix, TRightOp::roPrint)) {
        info(noRightMessage());
        return;
    }
    if (!hasDocument()) {
        info(docText::noData());
        return;
    }
    reports::ReportHost host = hostOf(*this);
    reports::ReportFlows::PrintRequest request;
    request.fill = [this](reports::ReportEngine& e) { fillReport(e, false); };
    request.fallback = [this] { return defaultReport(); };
    reports::ReportFlows::print(host, request);
    ReportCode = host.ReportCode;
}

void TDocumentFormBase::btn_DesignClick() {
    reports::ReportHost host = hostOf(*this);
    reports::ReportFlows::design(host, [this](reports::ReportEngine& e) { fillReport(e, true); });
    ReportCode = host.ReportCode;
}

void TDocumentFormBase::btn_UpClick() {
    reports::ReportHost host = hostOf(*this);
    reports::ReportFlows::upload(host);
    ReportCode = host.ReportCode;
}

void TDocumentFormBase::btn_DownClick() {
    reports::ReportHost host = hostOf(*this);
    reports::ReportFlows::download(host);
    ReportCode = host.ReportCode;
}

}  // namespace lnjxc::documents
