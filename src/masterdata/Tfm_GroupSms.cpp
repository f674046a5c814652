/*
 * Runs a modal group-SMS dialog whose kind supplies its object name, caption, hint and template
 * file. The first show fills the message from the template. Saving rejects blank text, asks for
 * confirmation and passes the kind, recipients, text, company name and operator name to
 * sendGroupSms. The dialog closes with Ok only on success. Recipients come from setRecipients when
 * it was called, else from the opening widget when that widget is an SmsRecipientSource.
 */
#include "masterdata/Tfm_GroupSms.h"

#include "data/Paths.h"
#include "data/Session.h"
#include "masterdata/SmsMarks.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lnjxc {

TGroupSmsDialog::TGroupSmsDialog(AppContext& ctx, const GroupSmsKind& kind, QWidget* parent)
    : Tfm_BaseForm(ctx, parent), kind_(kind), source_(parent) {
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.caption);
    setModal(true);
    resize(520, 340);
    // Enter in the message is a line break, not a move to the next control.
    KeyNavigator::exclude(this);

    auto* root = new QVBoxLayout(this);
    lbl_SMS = new QLabel(QStringLiteral("短信内容："), this);
    lbl_SMS->setObjectName(QStringLiteral("lbl_SMS"));
    mmo_SMS = new QPlainTextEdit(this);
    mmo_SMS->setObjectName(QStringLiteral("mmo_SMS"));
    lbl_SMS->setBuddy(mmo_SMS);
    lbl_Hint = new QLabel(kind_.hint, this);
    lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
    lbl_Hint->setWordWrap(true);
    root->addWidget(lbl_SMS);
    root->addWidget(mmo_SMS, 1);
    root->addWidget(lbl_Hint);

    btn_Save = pushButton(this, "btn_Save", QStringLiteral("保存(&S)"));
    btn_Exit = pushButton(this, "btn_Exit", QStringLiteral("退出(&X)"));
    root->addLayout(buttonRow({btn_Save, btn_Exit}));
    connect(btn_Save, &QPushButton::clicked, this, &TGroupSmsDialog::btn_SaveClick);
    connect(btn_Exit, &QPushButton::clicked, this, &TGroupSmsDialog::btn_ExitClick);
}

std::vector<Row> TGroupSmsDialog::recipients() const {
    if (recipients_) return *recipients_;
    // The QPointer reads null once the source widget is gone, and dynamic_cast of null, or of a
    // widget that is not a source, yields null; either way the list is empty.
    if (auto* source = dynamic_cast<SmsRecipientSource*>(source_.data())) return source->smsRecipients();
    return {};
}

void TGroupSmsDialog::FormShow() {
    Tfm_BaseForm::FormShow();
    // The template is loaded on the first show only, so a later show keeps what the user typed.
    if (shown_) return;
    shown_ = true;
    // The message saved last from this dialog, when there is one.
    mmo_SMS->setPlainText(readSmsTemplate(Paths::file(kind_.templateFile)));
    mmo_SMS->setFocus();
}

void TGroupSmsDialog::btn_SaveClick() {
    const QString text = mmo_SMS->toPlainText();
    // Whitespace-only text counts as empty, but the untrimmed text is what gets sent.
    if (text.trimmed().isEmpty()) {
        info(smsText(SmsText::EnterMessage));
        mmo_SMS->setFocus();
        return;
    }
    if (!confirm(smsText(SmsText::ConfirmSave))) return;
    const Session& s = ctx().session;
    const Outcome out = sendGroupSms(ctx().dm, kind_, recipients(), text, s.CompanyName, s.OperatorName);
    info(out.message);
    // On failure the dialog stays open with its text, so the user can try again.
    if (out.ok) done(toInt(TModalResult::Ok));
}

void TGroupSmsDialog::btn_ExitClick() { done(toInt(TModalResult::Cancel)); }

}  // namespace lnjxc
