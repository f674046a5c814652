/*
 * A borderless start-up dialog that logs an operator in. Once shown, it queues a connection
 * attempt with the configured settings and fills the operator list. Login closes and reopens the
 * database, checks the password through LoginService, and remembers the operator in Config. It
 * copies the login values into the session and freezes the session before accepting. The dialog
 * paints its own background and header, and since it has no frame, dragging the background moves
 * it.
 */
#include "shell/Tfm_Login.h"

#include "data/Config.h"
#include "data/Messages.h"
#include "shell/Connection.h"
#include "frameworks/Notifier.h"
#include "shell/Tfm_Connet.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace lnjxc {

namespace {
// Shared by the window title and the painted header.
const char* const kTitle = "蓝岭.进销存财务一体化管理软件";
}

// Frameless and always on top, with a fixed 460 by 290 size; every child is placed by absolute
// coordinates that match the painted background.
Tfm_Login::Tfm_Login(AppContext& ctx, QWidget* parent)
    : Tfm_BaseForm(ctx, parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fm_Login"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(460, 290);

    auto* lblUser = new QLabel(QStringLiteral("用户名："), this);
    lblUser->setGeometry(110, 140, 70, 22);
    cmb_User = new QComboBox(this);
    cmb_User->setObjectName(QStringLiteral("cmb_User"));
    cmb_User->setEditable(false);
    cmb_User->setGeometry(180, 140, 180, 24);

    auto* lblPwd = new QLabel(QStringLiteral("密  码："), this);
    lblPwd->setGeometry(110, 176, 70, 22);
    edt_PWD = new QLineEdit(this);
    edt_PWD->setObjectName(QStringLiteral("edt_PWD"));
    edt_PWD->setEchoMode(QLineEdit::Password);
    edt_PWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
    edt_PWD->setText(QStringLiteral("516273"));
    edt_PWD->setGeometry(180, 176, 180, 24);

    btn_Login = new QPushButton(QStringLiteral(" 登录"), this);
    btn_Login->setObjectName(QStringLiteral("btn_Login"));
    btn_Login->setGeometry(150, 222, 80, 28);
    btn_Cancel = new QPushButton(QStringLiteral(" 退出"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->setGeometry(250, 222, 80, 28);
    btn_Con = new QPushButton(QStringLiteral("…"), this);
    btn_Con->setObjectName(QStringLiteral("btn_Con"));
    btn_Con->setToolTip(QStringLiteral("数据库连接参数配置"));
    // Sits right of the user list; it is left out of the tab chain set below.
    btn_Con->setGeometry(366, 140, 28, 24);

    lbl_Version = new QLabel(QStringLiteral("版本：V.2012.02"), this);
    lbl_Version->setObjectName(QStringLiteral("lbl_Version"));
    lbl_Version->setGeometry(330, 262, 120, 20);
    lbl_Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblUser->setBuddy(cmb_User);
    lblPwd->setBuddy(edt_PWD);
    setTabOrder(cmb_User, edt_PWD);
    setTabOrder(edt_PWD, btn_Login);
    setTabOrder(btn_Login, btn_Cancel);

    connect(btn_Login, &QPushButton::clicked, this, &Tfm_Login::btn_LoginClick);
    connect(edt_PWD, &QLineEdit::returnPressed, this, &Tfm_Login::btn_LoginClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Con, &QPushButton::clicked, this, &Tfm_Login::btn_ConClick);

    // Centres the dialog in the screen's available area. A 460 by 290 dialog has its centre at
    // (229,144); on a 1920 by 1040 area the centre is (959,519), so the dialog moves to (730,375).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
}

void Tfm_Login::FormShow() {
    Tfm_BaseForm::FormShow();
    // Connect once the dialog is on screen, so failures are reported over it.
    QMetaObject::invokeMethod(this, &Tfm_Login::connectAndList, Qt::QueuedConnection);
}

void Tfm_Login::connectAndList() {
    // Cleared first, so a repeated attempt does not list operators twice.
    cmb_User->clear();
    ConnectionService service(ctx().dm);
    const ConnectOutcome outcome = service.connectOnShow(Config::readConnect(QStringLiteral(".")));
    // Terminate ends the whole program: rejecting makes runProgram see a refused login and return
    // 0.
    if (outcome.kind == ConnectOutcome::Terminate) {
        Notifier::info(this, outcome.message);
        AppControl::terminate();
        reject();
        return;
    }
    // On failure the dialog stays open with an empty list, and the login then refuses because no
    // name is chosen.
    if (outcome.kind == ConnectOutcome::Failed) {
        Notifier::info(this, outcome.message);
        return;
    }
    LoginService login(ctx().dm);
    // The remembered operator id picks the preselected entry; a negative index leaves the list's
    // own choice.
    const OperatorList list = login.loadOperators(Config::loginUserId());
    if (!list.ok) {
        Notifier::info(this, list.message);
        return;
    }
    // Each entry carries the operator id, which the login passes along with the shown text.
    for (const OperatorItem& item : list.items) cmb_User->addItem(item.text, item.id);
    if (list.selected >= 0) cmb_User->setCurrentIndex(list.selected);
    edt_PWD->setFocus();
    edt_PWD->selectAll();
}

void Tfm_Login::btn_LoginClick() {
    if (cmb_User->currentText().trimmed().isEmpty()) {
        Notifier::info(this, QStringLiteral("请选择用户名"));
        return;
    }
    const ConnectSettings settings = Config::readConnect(QStringLiteral("."));
    QString message;
    ConnectionService service(ctx().dm);
    // Each attempt reconnects from scratch with the settings read just now. A failed reconnect
    // keeps the dialog open.
    ctx().dm.close();
    if (!service.reconnect(settings, &message)) {
        Notifier::info(this, message);
        return;
    }
    LoginService login(ctx().dm);
    const LoginOutcome out = login.login(cmb_User->currentText(), cmb_User->currentData().toLongLong(),
                                         edt_PWD->text(), settings.dbAlias);
    if (!out.values.OperatorAutoID.isEmpty()) {
        // The password was right: the operator is remembered even if a later read failed.
        QString error;
        // The config-write failure is shown only when the login as a whole succeeded; otherwise
        // only the login's own message appears.
        if (!Config::setLoginUserId(out.values.OperatorAutoID.toLongLong(), &error) && out.ok) {
            Notifier::info(this, failure(Text::ConfigWriteFailed, error));
        }
        // Assigns only while the session is not frozen. Freezing happens only after a full
        // success, so failed attempts may each assign again.
        if (!Session::frozen()) Session::assign(out.values);
    }
    if (!out.ok) {
        Notifier::info(this, out.message);
        return;
    }
    Session::freeze();
    accept();
}

// If the settings were saved, the program is terminating and the login closes with it.
void Tfm_Login::btn_ConClick() {
    Tfm_Connet dlg(ctx(), this);
    dlg.exec();
    if (AppControl::terminated()) reject();
}

// The gradient jumps between stops 0.42 and 0.43, so the window shows a dark upper band and a
// light lower band with a sharp edge. On the 290-pixel height the edge is near y = 122, under the
// ridge and title and above the user row at 140.
void Tfm_Login::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0x1F, 0x5F, 0x9F));
    g.setColorAt(0.42, QColor(0x3C, 0x8D, 0xC8));
    g.setColorAt(0.43, QColor(0xF4, 0xF8, 0xFC));
    g.setColorAt(1.0, QColor(0xDD, 0xE8, 0xF3));
    p.fillRect(rect(), g);
    // Ridge lines of the emblem.
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    QPainterPath ridge;
    ridge.moveTo(0, 110);
    ridge.cubicTo(90, 60, 150, 100, 230, 70);
    ridge.cubicTo(310, 40, 380, 90, 460, 60);
    p.drawPath(ridge);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 20, width(), 50), Qt::AlignCenter, QString::fromUtf8(kTitle));
    p.setPen(QColor(0x1F, 0x5F, 0x9F));
    // Shrunk by one pixel so the one-pixel border falls inside the widget on the right and bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Borderless: the window is moved by dragging its background.
void Tfm_Login::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        dragging_ = true;
        // Stores the cursor's offset from the frame's corner. A press at (800,400) with the frame
        // at (730,375) gives (70,25).
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    Tfm_BaseForm::mousePressEvent(e);
}

void Tfm_Login::mouseReleaseEvent(QMouseEvent* e) {
    dragging_ = false;
    Tfm_BaseForm::mouseReleaseEvent(e);
}

void Tfm_Login::mouseMoveEvent(QMouseEvent* e) {
    // Keeps that offset: with the cursor at (900,450), the window moves to (830,425). The button
    // check stops the drag if the release was missed.
    if (dragging_ && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragOffset_);
    Tfm_BaseForm::mouseMoveEvent(e);
}

}  // namespace lnjxc
