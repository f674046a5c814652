#pragma once
#include "frameworks/Tfm_BaseForm.h"
#include "masterdata/GroupSms.h"

#include <QPointer>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lnjxc {

// A group-SMS dialog over the list that opened it: the message (loaded from
// and saved to the dialog's template file), the placeholder hint, and the save
// that queues one message per ticked row with a mobile number. Enter in the
// message breaks the line.
class TGroupSmsDialog : public Tfm_BaseForm {
    Q_OBJECT
public:
    TGroupSmsDialog(AppContext& ctx, const GroupSmsKind& kind, QWidget* parent);

    const GroupSmsKind& kind() const { return kind_; }
    // The rows to send to: by default the ticked rows of the list the dialog was
    // opened over (an SmsRecipientSource).
    void setRecipients(std::vector<Row> rows) { recipients_ = std::move(rows); }
    std::vector<Row> recipients() const;

    // ---- handlers
    void FormShow() override;
    void btn_SaveClick();
    void btn_ExitClick();

    // ---- components
    QLabel* lbl_SMS = nullptr;
    QPlainTextEdit* mmo_SMS = nullptr;
    QLabel* lbl_Hint = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;

private:
    GroupSmsKind kind_;
    QPointer<QWidget> source_;
    std::optional<std::vector<Row>> recipients_;
    bool shown_ = false;
};

// 职员信息[短信群发]: "[zy]" stands for the employee's name.
class Tfm_EmpSMS : public TGroupSmsDialog {
    Q_OBJECT
public:
    explicit Tfm_EmpSMS(AppContext& ctx, QWidget* parent = nullptr) : TGroupSmsDialog(ctx, employeeGroupSms(), parent) {}
};

// 往来单位信息[短信群发]: "[dwm]" stands for the partner's name.
class Tfm_UnitSMS : public TGroupSmsDialog {
    Q_OBJECT
public:
    explicit Tfm_UnitSMS(AppContext& ctx, QWidget* parent = nullptr) : TGroupSmsDialog(ctx, partnerGroupSms(), parent) {}
};

}  // namespace lnjxc
