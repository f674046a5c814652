#pragma once
#include "shell/LoginService.h"
#include "frameworks/Tfm_BaseForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace lnjxc {

// The login dialog shown once at start-up: connects with the settings of
// Config.ini (creating the database on a first start), lists the operators and
// checks the chosen operator's password.
class Tfm_Login : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_Login(AppContext& ctx, QWidget* parent = nullptr);

    QComboBox* cmb_User = nullptr;
    QLineEdit* edt_PWD = nullptr;
    QPushButton* btn_Login = nullptr;
    QPushButton* btn_Cancel = nullptr;
    QPushButton* btn_Con = nullptr;
    QLabel* lbl_Version = nullptr;

    void FormShow() override;
    // Connects and fills the operator list (run when the dialog is shown).
    void connectAndList();
    void btn_LoginClick();
    void btn_ConClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint dragOffset_;
    bool dragging_ = false;
};

}  // namespace lnjxc
