/*
 * Builds the 回访 and 短信 actions as children of the form, gives each an Alt shortcut and a tooltip
 * showing that key, and has the form's button helper place them beside btn_Report. Their enabled
 * state follows the model's documentChanged signal. The follow-up handler reloads the bill only
 * when followUpTicket returns true, so the form shows what the follow-up stored. The SMS handler
 * first commits any half-typed line edit, so the message carries the values on screen.
 */
#include "service/TicketSmsAndFollowUp.h"

#include "service/Tfm_HF.h"
#include "service/Tfm_JJLR.h"
#include "service/Tfm_ServSMS.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace lnjxc::service {

namespace {

// Typing not yet handed to the ticket (a box still being edited) goes to it first:
// the message carries the values the form shows.
void finishTyping(Tfm_JJLR& form) {
    // focusWidget can be null or belong to another window, and qobject_cast gives null for
    // anything but a QLineEdit. Only a writable line edit of this form is flushed; emitting
    // editingFinished runs the form's own handlers, which push the text into the ticket before it
    // is read.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box && box->window() == &form && !box->isReadOnly()) emit box->editingFinished();
}

}  // namespace

void addSmsAndFollowUp(Tfm_JJLR& form) {
    QStyle* s = form.style();
    auto* act_HF = new QAction(s->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("回访"), &form);
    act_HF->setObjectName(QStringLiteral("act_HF"));
    auto* act_SMS = new QAction(s->standardIcon(QStyle::SP_MessageBoxInformation), QStringLiteral("短信"), &form);
    act_SMS->setObjectName(QStringLiteral("act_SMS"));
    // Keys as the toolbar's own: Alt with the operation's initial.
    for (auto [a, k] : {std::pair{act_HF, QKeySequence(Qt::ALT | Qt::Key_F)}, std::pair{act_SMS, QKeySequence(Qt::ALT | Qt::Key_M)}}) {
        a->setShortcut(k);
        // WindowShortcut limits the keys to this form's window, so another open window using Alt+F
        // or Alt+M does not trigger them.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(a->text() + QStringLiteral(" (") + k.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        form.addAction(a);
    }
    form.button("btn_HF", act_HF, form.btn_Report);
    form.button("btn_SMS", act_SMS, form.btn_Report);

    // The lambdas capture a raw pointer, and each connection uses the form as its context object.
    // Qt drops the connection when the form is destroyed, so no handler runs on a dead form.
    Tfm_JJLR* f = &form;
    QObject::connect(act_HF, &QAction::triggered, f, [f] {
        const Ticket& t = f->model().ticket();
        if (followUpTicket(f->ctx(), f, t.AutoID, t.BillNo, t.CusName)) f->model().loadBill(f->model().billId());
    });
    QObject::connect(act_SMS, &QAction::triggered, f, [f] {
        finishTyping(*f);
        sendTicketSms(f->ctx(), f, f->model().ticket());
    });
    // With a document in view mode both actions are enabled, and in edit mode only SMS is. In add
    // mode, or with no document, neither is.
    const auto enable = [f, act_HF, act_SMS] {
        const TicketModel& m = f->model();
        act_HF->setEnabled(m.hasDocument() && m.mode() == TOpenMode::View);
        act_SMS->setEnabled(m.hasDocument() && m.mode() != TOpenMode::Add);
    };
    QObject::connect(&form.model(), &TicketModel::documentChanged, f, enable);
    // Called once directly, so the actions start in the right state before the first
    // documentChanged.
    enable();
}

}  // namespace lnjxc::service
