#pragma once
// The SMS queue "短信管理": the outbox listed on the query base, with new
// messages, viewing, deleting and resending; and its dialog.
#include "frameworks/EditBase.h"
#include "frameworks/QueryBase.h"

class QButtonGroup;
class QLineEdit;

namespace lnjxc {

// Registers the queue and its dialog with the shell (called once at the program's start).
void registerSmsForms();

class Tfm_SMS : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_SMS(AppContext& ctx, QWidget* parent = nullptr);
    static const QueryDefinition& definition();

    // Opens Tfm_SMSEdit modally under the mode's right (+01 new, +04 view).
    void OpenEditor(TOpenMode mode, TRecordId key) override;
    // " 重 发 " (+02): the selected messages back to pending, in one transaction.
    void act_ResendExecute();

    QAction* act_Resend = nullptr;
};

class Tfm_SMSEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    explicit Tfm_SMSEdit(AppContext& ctx, QWidget* parent = nullptr);
    static const EditDefinition& definition();

    void FormShow() override;
    void NewRecord() override;
    // A new message takes the server's time as its creation time.
    bool BeforeSave() override;

    QLineEdit* edt_DTDATE = nullptr;
    QLineEdit* edt_SENDDATE = nullptr;
    QButtonGroup* rg_SENDFLAG = nullptr;

private:
    void showSenderColumns();
};

}  // namespace lnjxc
