/*
 * A modal dialog edits the staff SMS template, and sendTicketSms drives the whole send. The dialog
 * loads the saved template file on its first showing and writes it back on Save. It closes with Ok
 * only once the write succeeds; Exit closes with Cancel. sendTicketSms first asks TicketSms::check
 * whether sending may proceed. It then runs the dialog and passes the dialog's text to
 * TicketSms::send only on Ok, showing the outcome.
 */
#include "service/Tfm_ServSMS.h"

#include "data/Paths.h"
#include "data/Session.h"
#include "data/Vocabulary.h"
#include "frameworks/Notifier.h"
#include "masterdata/GroupSms.h"
#include "service/ServiceSms.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace lnjxc::service {

Tfm_ServSMS::Tfm_ServSMS(AppContext& ctx, QWidget* parent)
    : Tfm_BaseForm(ctx, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fm_ServSMS"));
    setWindowTitle(QStringLiteral("服务人员信息[短信群发]"));
    setModal(true);
    // Enter in the message is a line break, not a move to the next control.
    KeyNavigator::exclude(this);

    auto* root = new QVBoxLayout(this);
    // value(i) yields empty text when the legend has fewer than three lines, so the label is
    // simply blank.
    const QStringList legend = servSmsLegend();
    QLabel** labels[] = {&lbl_Legend1, &lbl_Legend2, &lbl_Legend3};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(legend.value(i), this);
        (*labels[i])->setObjectName(QStringLiteral("lbl_Legend%1").arg(i + 1));
        root->addWidget(*labels[i]);
    }
    edt_SMS = new QPlainTextEdit(this);
    edt_SMS->setObjectName(QStringLiteral("edt_SMS"));
    edt_SMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(edt_SMS, 1);

    btn_Save = pushButton(this, "btn_Save", QStringLiteral("保存(&S)"));
    btn_Exit = pushButton(this, "btn_Exit", QStringLiteral("退出(&X)"));
    root->addLayout(buttonRow({btn_Save, btn_Exit}));
    connect(btn_Save, &QPushButton::clicked, this, &Tfm_ServSMS::btn_SaveClick);
    connect(btn_Exit, &QPushButton::clicked, this, &Tfm_ServSMS::btn_ExitClick);
    setFixedSize(600, 360);
}

QString Tfm_ServSMS::text() const { return edt_SMS->toPlainText(); }

void Tfm_ServSMS::FormShow() {
    Tfm_BaseForm::FormShow();
    // Loading happens once, so showing the dialog again does not overwrite the operator's edits.
    if (shown_) return;
    shown_ = true;
    // The template saved last, when there is one.
    edt_SMS->setPlainText(readSmsTemplate(Paths::file(servSmsTemplateFile())));
    edt_SMS->setFocus();
}

void Tfm_ServSMS::btn_SaveClick() {
    // A whitespace-only message is refused before any confirmation is asked.
    if (text().trimmed().isEmpty()) {
        info(smsText(SmsText::EnterMessage));
        edt_SMS->setFocus();
        return;
    }
    if (!confirm(smsText(SmsText::ConfirmSave))) return;
    QString error;
    // If the write fails, the dialog stays open with the text intact so the operator can retry.
    if (!writeSmsTemplate(Paths::file(servSmsTemplateFile()), text(), &error)) {
        info(failure(Text::ConfigWriteFailed, error));
        return;
    }
    done(toInt(TModalResult::Ok));
}

void Tfm_ServSMS::btn_ExitClick() { done(toInt(TModalResult::Cancel)); }

void sendTicketSms(AppContext& ctx, QWidget* owner, const Ticket& shown) {
    TicketSms sms(ctx.dm, ctx.session);
    const TicketGuard c = sms.check(shown);
    if (!c.go) {
        // A refusal with empty text returns silently.
        if (!c.refusal.isEmpty()) ctx.notifier.showInfo(owner, c.refusal);
        return;
    }
    QString text;
    {
        // The QPointer guards against the dialog being destroyed during exec. Text is read only
        // while it still exists, and the dialog is deleted here rather than left to its owner.
        QPointer<Tfm_ServSMS> dialog = new Tfm_ServSMS(ctx, owner);
        const int result = dialog->exec();
        if (dialog) {
            text = dialog->text();
            delete dialog.data();
        }
        // Any result other than Ok, whether Exit or closing the window, sends nothing.
        if (modalResultOf(result) != TModalResult::Ok) return;
    }
    const Outcome out = sms.send(shown, text);
    ctx.notifier.showInfo(owner, out.message);
}

}  // namespace lnjxc::service
