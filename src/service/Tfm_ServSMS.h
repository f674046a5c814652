#pragma once
// The template dialog of the ticket's staff SMS, and the ticket form's 短信
// button: the checks, the template, then one queued message per staff member.
#include "frameworks/Tfm_BaseForm.h"
#include "service/Ticket.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lnjxc::service {

// 服务人员信息[短信群发]: the message edited each time before sending, loaded
// from and saved to ServSMS.cfg beside the program. Returns 1 when the template
// was saved, 2 on exit. Enter and the arrows keep their editing meaning.
class Tfm_ServSMS : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_ServSMS(AppContext& ctx, QWidget* parent = nullptr);

    QString text() const;

    // ---- handlers
    void FormShow() override;
    void btn_SaveClick();
    void btn_ExitClick();

    // ---- components
    QLabel *lbl_Legend1 = nullptr, *lbl_Legend2 = nullptr, *lbl_Legend3 = nullptr;
    QPlainTextEdit* edt_SMS = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;

private:
    bool shown_ = false;
};

// The ticket form's 短信 (btn_SMSClick): with the right, for a stored open
// ticket with staff, the template dialog (owned by `owner`) and, when it was
// saved, the messages queued for the values `shown` holds now. Every notice is shown here.
void sendTicketSms(AppContext& ctx, QWidget* owner, const Ticket& shown);

}  // namespace lnjxc::service
