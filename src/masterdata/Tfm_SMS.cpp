/*
 * Lists the SMS outbox on the query base and opens a modal dialog for a single message. The list
 * adds a resend action that sets the selected rows back to pending through SmsQueue::resend and
 * then reloads. The dialog edits the phone and text and shows the sender's columns read-only. On a
 * new record it fills in the operator, the pending state and zero attempts, and before saving it
 * stamps the server time as the creation time. registerSmsForms registers both forms under their
 * class names.
 */
#include "masterdata/Tfm_SMS.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/Grid.h"
#include "frameworks/ListService.h"
#include "masterdata/SmsQueue.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>

namespace lnjxc {

void registerSmsForms() {
    // Function-local statics register each form only once, however often this is called.
    static FormRegistrar<Tfm_SMS> sms("Tfm_SMS");
    static FormRegistrar<Tfm_SMSEdit> edit("Tfm_SMSEdit");
}

// ---------------------------------------------------------------- the queue

Tfm_SMS::Tfm_SMS(AppContext& ctx, QWidget* parent) : Tfm_BaseOperate(ctx, definition(), parent) {
    act_Add->setText(QStringLiteral(" 新 建 "));
    act_Resend = new QAction(QStringLiteral(" 重 发 "), this);
    act_Resend->setObjectName(QStringLiteral("act_Resend"));
    connect(act_Resend, &QAction::triggered, this, &Tfm_SMS::act_ResendExecute);
    ToolBar->insertAction(act_View, act_Resend);
}

const QueryDefinition& Tfm_SMS::definition() { return SmsQueue::listDefinition(); }

void Tfm_SMS::OpenEditor(TOpenMode mode, TRecordId key) {
    // Reset first, so that a refused right leaves Cancel rather than the previous dialog's result.
    EditorResult = TModalResult::Cancel;
    // The right follows the mode: add, edit, and view for any other mode.
    if (!checkRight(mode == TOpenMode::Add ? TRightOp::roAdd : mode == TOpenMode::Edit ? TRightOp::roEdit : TRightOp::roView)) return;
    QPointer<Tfm_SMSEdit> dlg = new Tfm_SMSEdit(ctx(), this);
    dlg->OpenMode = mode;
    dlg->RecordID = key;
    EditorResult = modalResultOf(dlg->exec());
    // Through the QPointer, data() is null if the dialog was already destroyed during exec, and
    // deleting null does nothing.
    delete dlg.data();
}

void Tfm_SMS::act_ResendExecute() {
    if (!checkRight(TRightOp::roEdit)) return;
    if (!ensureData()) return;
    // With nothing selected, the focused row is selected so that resend acts on it; with no
    // current row, rows stays empty and the method returns.
    if (grid()->selectedRows().empty() && grid()->currentRow() >= 0) grid()->selectRow(grid()->currentRow());
    const std::vector<int> rows = grid()->selectedRows();
    if (rows.empty()) return;
    if (!confirm(QStringLiteral("请确认是否重发当前选中的［%1］条记录").arg(rows.size()), false)) return;
    const std::optional<Row> current = grid()->currentRecord();
    // The focused row's AutoID is remembered so the cursor can return to the same message after
    // the reload.
    const QString remembered = current ? current->text(QStringLiteral("AutoID")) : QString();
    const QueryOutcome out = SmsQueue::resend(ctx().dm, keysOf(rows));
    info(out.message);
    if (out.ok) LoadList();
    // This runs even after a failed resend, searching the rows currently loaded.
    moveTo(grid()->findRow(QStringLiteral("AutoID"), remembered));
    grid()->setMultiSelect(true);
}

// ---------------------------------------------------------------- the dialog

const EditDefinition& Tfm_SMSEdit::definition() {
    // Built once and then reused. The defaults make a new row pending with a SENDCOUNT of 0, and
    // no pinyin source or target column is named.
    static const EditDefinition d{
        .table = QStringLiteral("TSMSTASK"),
        .pageCaption = QStringLiteral("短信管理"),
        .fields = {{.column = QStringLiteral("PHONE"), .label = QStringLiteral("接收号码："),
                    .required = QStringLiteral("对不起,接收号码不能为空!")},
                   {.column = QStringLiteral("MSG"), .label = QStringLiteral("消息内容："), .kind = FieldKind::Memo,
                    .required = QStringLiteral("对不起,消息内容不能为空!")},
                   {.column = QStringLiteral("OPTNAME"), .label = QStringLiteral("创 建 人：")},
                   {.column = QStringLiteral("SENDCOUNT"), .label = QStringLiteral("重发次数：")},
                   {.column = QStringLiteral("MEMO"), .label = QStringLiteral("错误信息：")}},
        .layoutColumns = 2,
        .defaults = {{QStringLiteral("SENDFLAG"), int(TSmsSendFlag::Pending)}, {QStringLiteral("SENDCOUNT"), 0}},
        .pinyinOf = QString(),
        .pinyinTo = QString()};
    return d;
}

Tfm_SMSEdit::Tfm_SMSEdit(AppContext& ctx, QWidget* parent) : Tfm_BaseSingleEdit(ctx, definition(), parent) {
    setWindowTitle(QStringLiteral("短信管理"));
    editorOf(QStringLiteral("PHONE"))->setToolTip(QStringLiteral("多个号码用逗号分隔"));
    // The sender's columns: shown, never edited.
    QGridLayout* g = fieldLayout();
    // The extra rows go below the generated fields: creation and send time on row rowCount, and
    // the state buttons on the next row, spanning three columns.
    const int row = g->rowCount();
    edt_DTDATE = new QLineEdit(this);
    edt_DTDATE->setObjectName(QStringLiteral("edt_DTDATE"));
    edt_SENDDATE = new QLineEdit(this);
    edt_SENDDATE->setObjectName(QStringLiteral("edt_SENDDATE"));
    for (QLineEdit* e : {edt_DTDATE, edt_SENDDATE}) e->setReadOnly(true);
    auto* created = new QLabel(QStringLiteral("创建时间："), this);
    created->setBuddy(edt_DTDATE);
    auto* sent = new QLabel(QStringLiteral("发送时间："), this);
    sent->setBuddy(edt_SENDDATE);
    g->addWidget(created, row, 0);
    g->addWidget(edt_DTDATE, row, 1);
    g->addWidget(sent, row, 2);
    g->addWidget(edt_SENDDATE, row, 3);
    auto* flags = new QWidget(this);
    flags->setObjectName(QStringLiteral("rg_SENDFLAG"));
    auto* h = new QHBoxLayout(flags);
    h->setContentsMargins(0, 0, 0, 0);
    rg_SENDFLAG = new QButtonGroup(this);
    // Each button's id is the stored flag value, so showSenderColumns can check the button for
    // SENDFLAG directly. The buttons are disabled, so the state is only displayed.
    for (TSmsSendFlag f : {TSmsSendFlag::Pending, TSmsSendFlag::Sent, TSmsSendFlag::Failed}) {
        auto* b = new QRadioButton(smsSendFlagText(int(f)), flags);
        b->setEnabled(false);
        rg_SENDFLAG->addButton(b, int(f));
        h->addWidget(b);
    }
    auto* state = new QLabel(QStringLiteral("发送状态："), this);
    g->addWidget(state, row + 1, 0);
    g->addWidget(flags, row + 1, 1, 1, 3);
}

void Tfm_SMSEdit::showSenderColumns() {
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    edt_DTDATE->setText(DisplayFormat::dateTime(field(QStringLiteral("DTDATE")), format));
    edt_SENDDATE->setText(DisplayFormat::dateTime(field(QStringLiteral("SENDDATE")), format));
    // A stored value with no matching button leaves the buttons as they were.
    if (QAbstractButton* b = rg_SENDFLAG->button(field(QStringLiteral("SENDFLAG")).toInt())) b->setChecked(true);
    // Runs on each show of a loaded record and again after a new message's time is set.
    for (const char* c : {"OPTNAME", "SENDCOUNT", "MEMO"}) setFieldReadOnly(QLatin1String(c));
}

void Tfm_SMSEdit::FormShow() {
    Tfm_BaseSingleEdit::FormShow();
    // Nothing is displayed when no record is loaded.
    if (!loaded()) return;
    showSenderColumns();
    if (QWidget* phone = editorOf(QStringLiteral("PHONE"))) phone->setFocus();
}

void Tfm_SMSEdit::NewRecord() {
    setField(QStringLiteral("OPTNAME"), ctx().session.OperatorName);
    // These repeat the definition's defaults; the operator's name is filled in as well.
    setField(QStringLiteral("SENDFLAG"), int(TSmsSendFlag::Pending));
    setField(QStringLiteral("SENDCOUNT"), 0);
}

bool Tfm_SMSEdit::BeforeSave() {
    // Only a new message gets a creation time; an edited message keeps its stored time.
    if (OpenMode != TOpenMode::Add) return true;
    try {
        setField(QStringLiteral("DTDATE"), SmsQueue::serverNow(ctx().dm));
    } catch (const DbError& e) {
        info(ListService::readFailure(e));
        return false;
    }
    // Redisplays the sender columns so the creation time just set appears in its read-only box.
    showSenderColumns();
    if (QWidget* phone = editorOf(QStringLiteral("PHONE"))) phone->setFocus();
    return true;
}

}  // namespace lnjxc
