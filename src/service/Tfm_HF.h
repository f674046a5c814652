#pragma once
// The follow-up dialog of a ticket, and the ticket form's 回访 action: the
// checks, the kind 21 items added once, the dialog, and the ticket reloaded
// after a save.
#include "frameworks/Tfm_BaseForm.h"
#include "service/FollowUp.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lnjxc::service {

// 用户回访: the ticket's number and customer, its follow-up items with a rating
// each (回访结果, chosen from the list), and the overall rating (总体评价, chosen
// or typed). Returns 1 after a save, 2 on exit, and frees itself when closed.
class Tfm_HF : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_HF(AppContext& ctx, QWidget* parent = nullptr);

    // Set by the opener before the dialog is shown.
    void setTicket(qint64 ticketId, const QString& billNo, const QString& cusName);
    qint64 ticketId() const { return ticketId_; }
    // The items with the ratings as chosen now.
    std::vector<FollowUpItem> items() const;

    // ---- handlers
    void FormShow() override;
    void btn_SaveClick();
    void btn_ExitClick();

    // ---- components
    QLineEdit* edt_BillNO = nullptr;
    QLineEdit* edt_CusName = nullptr;
    QTableWidget* gd_HF = nullptr;
    QComboBox* cmb_HF = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;
    // The rating box of an item row.
    QComboBox* ratingBox(int row) const;

private:
    void showItems();
    qint64 ticketId_ = 0;
    std::vector<FollowUpItem> items_;
    bool shown_ = false;
};

// The ticket form's 回访 (act_HFExecute): with the right, for a stored open
// ticket, adds the follow-up items it lacks and opens the dialog owned by
// `owner`. True when a follow-up was saved: the ticket is to be reloaded.
bool followUpTicket(AppContext& ctx, QWidget* owner, qint64 ticketId, const QString& billNo, const QString& cusName);

}  // namespace lnjxc::service
