#pragma once
#include "shell/ShellServices.h"
#include "frameworks/Tfm_BaseForm.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lnjxc {

// 企业信息: the company row and the SMS account row.
class Tfm_Company : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_Company(AppContext& ctx, QWidget* parent = nullptr);
    void FormShow() override;
    void save();

    QLineEdit *edt_name, *edt_jcname, *edt_contact, *edt_phone, *edt_address, *edt_fax, *edt_post, *edt_kfh, *edt_zh;
    QLineEdit *edt_SMSID, *edt_SMSUser, *edt_SMSPWD;
    QPushButton *btn_Save, *btn_Exit;

private:
    void load();
    CompanyData loaded_;
    bool loadedOnce_ = false;
};

// 修改密码.
class Tfm_ChangePWD : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_ChangePWD(AppContext& ctx, QWidget* parent = nullptr);
    // Its show handler does nothing: no common styling.
    void FormShow() override {}
    void save();

    QLineEdit *edt_Old, *edt_New, *edt_Confirm;
    QPushButton *btn_Save, *btn_Exit;
};

// 系统参数设置: the rows of tSysSet; edits are held until saved.
class Tfm_SysSet : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_SysSet(AppContext& ctx, QWidget* parent = nullptr);
    void FormShow() override;
    void save();
    // The value editor of row `row` (tests).
    QLineEdit* valueEditor(int row) const;

    QTableWidget* gd_list;
    QPushButton *btn_Save, *btn_Exit;

private:
    void load();
    std::vector<SysSetRow> rows_;
    bool loadedOnce_ = false;
};

// 关于...
class Tfm_About : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_About(AppContext& ctx, QWidget* parent = nullptr);
};

// Registers the shell's dialogs with the form registry (called at program start).
void registerAppForms();

}  // namespace lnjxc
