/*
 * A modal dialog for the database connection settings. The constructor builds the fields and fills
 * them from the settings in force. Saving checks the required fields and writes them through
 * Config, then accepts and ends the program. The new values are used only at the next start, and
 * the login dialog reacts to the termination by closing too.
 */
#include "shell/Tfm_Connet.h"

#include "data/Config.h"
#include "data/Messages.h"
#include "frameworks/Notifier.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lnjxc {

// A fixed-size dialog with minimise and close boxes but no maximise box.
Tfm_Connet::Tfm_Connet(AppContext& ctx, QWidget* parent)
    : Tfm_BaseForm(ctx, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fm_Connet"));
    setWindowTitle(QStringLiteral("数据库连接参数配置"));
    setModal(true);

    // Every field shares the same 200-pixel minimum width, so the form column lines up.
    auto make = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(200);
        return e;
    };
    edt_SeverName = make("edt_SeverName");
    edt_SeverName->setToolTip(QStringLiteral("“.”表示本机内置数据库,其他为PostgreSQL服务器地址"));
    edt_UserName = make("edt_UserName");
    edt_PWD = make("edt_PWD");
    edt_PWD->setEchoMode(QLineEdit::Password);
    edt_Alias = make("edt_Alias");
    edt_Port = make("edt_Port");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("服务器IP："), edt_SeverName);
    form->addRow(QStringLiteral("用 户 名："), edt_UserName);
    form->addRow(QStringLiteral("用户密码："), edt_PWD);
    form->addRow(QStringLiteral("数据库名："), edt_Alias);
    form->addRow(QStringLiteral("端口："), edt_Port);

    auto* note = new QLabel(QStringLiteral("提示：用户密码区别大小写，请注意！"), this);
    note->setStyleSheet(QStringLiteral("color: #0000C0"));

    btn_Save = new QPushButton(QStringLiteral("保存(&S)"), this);
    btn_Save->setObjectName(QStringLiteral("btn_Save"));
    btn_Exit = new QPushButton(QStringLiteral("退出(&X)"), this);
    btn_Exit->setObjectName(QStringLiteral("btn_Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Save);
    buttons->addWidget(btn_Exit);

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(note);
    top->addLayout(buttons);
    // Fixed to the size hint only after all rows and buttons are in the layout, so none of them is
    // cut off.
    setFixedSize(sizeHint());

    connect(btn_Save, &QPushButton::clicked, this, &Tfm_Connet::btn_SaveClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, once every field it fills exists.
    loadSettings();
}

// Adds nothing to the base form's show handling.
void Tfm_Connet::FormShow() { Tfm_BaseForm::FormShow(); }

void Tfm_Connet::loadSettings() {
    // The settings in force, with the login's defaults: an install on the
    // embedded database shows "." and keeps it when saved unchanged.
    const ConnectSettings s = Config::readConnect(QStringLiteral("."));
    edt_SeverName->setText(s.serverName.trimmed());
    edt_UserName->setText(s.userName.trimmed());
    // The password is shown as read, untrimmed, unlike the other fields.
    edt_PWD->setText(s.password);
    edt_Port->setText(s.dbPort.trimmed());
    edt_Alias->setText(s.dbAlias.trimmed());
}

void Tfm_Connet::btn_SaveClick() {
    ConnectSettings s;
    s.serverName = edt_SeverName->text().trimmed();
    s.userName = edt_UserName->text().trimmed();
    // Trimmed on save, so leading or trailing spaces in the password are not stored.
    s.password = edt_PWD->text().trimmed();
    s.dbPort = edt_Port->text().trimmed();
    s.dbAlias = edt_Alias->text().trimmed();
    // Port and password may be empty; only server, user and database name are required, and the
    // first empty one stops the save.
    if (s.serverName.isEmpty()) {
        Notifier::info(this, QStringLiteral("对不起,服务器IP不能为空!"));
        return;
    }
    if (s.userName.isEmpty()) {
        Notifier::info(this, QStringLiteral("对不起,数据库用户不能为空!"));
        return;
    }
    if (s.dbAlias.isEmpty()) {
        Notifier::info(this, QStringLiteral("对不起,数据库别名不能为空!"));
        return;
    }
    QString error;
    if (!Config::writeConnect(s, &error)) {
        // Nothing was saved: the program keeps running with the old settings.
        Notifier::info(this, failure(Text::ConfigWriteFailed, error));
        return;
    }
    // Accept and terminate follow the success notice. Tfm_Login::btn_ConClick sees the termination
    // and rejects the login, so runProgram returns without opening the main window.
    Notifier::info(this, QStringLiteral("设置成功,请重新运行软件!"));
    accept();
    AppControl::terminate();
}

}  // namespace lnjxc
