#include "frameworks/Notifier.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace lnjxc {

namespace {
// A box belongs to the window it speaks for and comes up in front of it; told
// of none, to the window the operator is working in.
QWidget* ownerOf(QWidget* parent) {
    if (parent) return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A text taller than the screen leaves room for (a refusal listing many
// document numbers) scrolls inside the box, so that its buttons stay on the
// screen; the box itself keeps its own layout and sizes itself from it.
void scrollLongText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen) return;
    // The title bar, the margins and the row of buttons.
    const int room = std::max(screen->availableGeometry().height() - 200, 120);
    const QSize hint = label->sizeHint();
    if (hint.height() <= room) return;
    const int at = grid->indexOf(label);
    if (at < 0) return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("lnjxcMessageText"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedHeight(room);
    scroll->setMinimumWidth(hint.width() + box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box) + 4);
    grid->addWidget(scroll, row, column, rows, columns);
}

class MessageBoxNotifier : public Notifier {
public:
    void showInfo(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, ownerOf(parent));
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        scrollLongText(box);
        box.exec();
    }
    bool askYesNo(QWidget* parent, const QString& text, bool withIcon) override {
        QMessageBox box(withIcon ? QMessageBox::Question : QMessageBox::NoIcon, QStringLiteral("确认"), text,
                        QMessageBox::Yes | QMessageBox::No, ownerOf(parent));
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        box.setDefaultButton(QMessageBox::No);
        scrollLongText(box);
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
