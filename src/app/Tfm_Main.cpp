/*
 * The main window of the program: a single MDI area in the centre, registered with the Shell so
 * other windows can open inside it, and five sunken label panels along the status bar. Panels 0
 * and 2 hold fixed text, while 1, 3 and 4 come from the current Session through fillStatusBar.
 */
#include "app/Tfm_Main.h"

#include "app/Session.h"
#include "app/Shell.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace lnjxc {

Tfm_Main::Tfm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fm_Main"));
    setWindowTitle(QStringLiteral("蓝岭.进销存财务一体化管理软件"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
    Shell::instance().setMdiArea(mdi_);
    // Clears the Shell's pointer once the MDI area is gone, so the Shell is never left holding a
    // destroyed widget.
    connect(mdi_, &QObject::destroyed, this, [] { Shell::instance().setMdiArea(nullptr); });
    const int widths[5] = {200, 160, 120, 120, 250};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // Only the last panel gets stretch 1, so it takes all width left over after the minimum
        // widths.
        statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
    }
    panels_[0]->setText(QStringLiteral("蓝岭软件工作室"));
    panels_[2]->setText(QStringLiteral("版本：V.2012.02"));
    // Reads the Session at call time, so it must be called again once the login values change.
    fillStatusBar();
}

void Tfm_Main::fillStatusBar() {
    const Session& s = Session::current();
    panels_[1]->setText(QStringLiteral("当前数据库：") + s.DatabaseName.trimmed());
    panels_[3]->setText(QStringLiteral("操作员：") + s.OperatorName.trimmed());
    panels_[4]->setText(QStringLiteral("使用单位：") + s.CompanyName.trimmed());
}

}  // namespace lnjxc
