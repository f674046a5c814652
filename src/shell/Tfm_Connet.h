#pragma once
#include "frameworks/Tfm_BaseForm.h"

class QLineEdit;
class QPushButton;

namespace lnjxc {

// The database connection settings of Config.ini. Saving ends the program;
// the new settings take effect at the next start.
class Tfm_Connet : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_Connet(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* edt_SeverName = nullptr;
    QLineEdit* edt_UserName = nullptr;
    QLineEdit* edt_PWD = nullptr;
    QLineEdit* edt_Alias = nullptr;
    QLineEdit* edt_Port = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;

    void FormShow() override;
    void loadSettings();
    void btn_SaveClick();
};

}  // namespace lnjxc
