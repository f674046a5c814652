#include "frameworks/Notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace lnjxc {

namespace {
// A box belongs to the window it speaks for and comes up in front of it; told
// of none, to the window the operator is working in.
QWidget* ownerOf(QWidget* parent) {
    if (parent) return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

class MessageBoxNotifier : public Notifier {
public:
    void showInfo(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, ownerOf(parent));
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    }
    bool askYesNo(QWidget* parent, const QString& text, bool withIcon) override {
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, QStringLiteral("确认"), text,
                        QMessageBox::Yes | QMessageBox::No, ownerOf(parent));
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

Notifier*& installed() {
    static Notifier* n = nullptr;
    return n;
}
bool& terminatedFlag() {
    static bool t = false;
    return t;
}
bool& mainLoopRunning() {
    static bool running = false;
    return running;
}
}  // namespace

Notifier& Notifier::current() {
    static MessageBoxNotifier boxes;
    return installed() ? *installed() : boxes;
}

void Notifier::install(Notifier* n) { installed() = n; }

int AppControl::runMainLoop() {
    if (terminatedFlag()) return 0;
    mainLoopRunning() = true;
    const int code = QCoreApplication::exec();
    mainLoopRunning() = false;
    return code;
}

void AppControl::terminate() {
    terminatedFlag() = true;
    // Only a running main loop is told to quit: a quit request made without one
    // would end every later dialog's loop at once.
    if (mainLoopRunning() && QCoreApplication::instance()) QCoreApplication::exit(0);
}

bool AppControl::terminated() { return terminatedFlag(); }
void AppControl::resetForTests() { terminatedFlag() = false; }

}  // namespace lnjxc
