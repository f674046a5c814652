/*
 * The main window of the program after login. It hands an MDI area to the shared shell, builds the
 * menu bar from the mainActions table, and routes every action by name through execute. On the
 * first show it opens the navigation desktop, fills the status bar and enables actions by rights.
 * A blank panel covers the client area while windows open; backup and restore run under a modal
 * progress window guarded by busy_. Exit asks once, moves the Record folder to the trash, and sets
 * leaving_ so closing does not ask again.
 */
#include "shell/Tfm_Main.h"

#include "shell/BackupService.h"
#include "data/Database.h"
#include "shell/DesktopIcons.h"
#include "frameworks/Notifier.h"
#include "data/Paths.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "frameworks/Shell.h"
#include "shell/Tfm_Navigate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

namespace lnjxc {

namespace {

// Shows the blank panel over the client area while a window is opened or
// brought forward, and hides it again however the opening ends.
class PanelCover {
public:
    // A null panel makes the cover do nothing. Otherwise the panel spans its parent's whole client
    // area and is raised above the sub-windows.
    explicit PanelCover(QWidget* panel) : panel_(panel) {
        if (!panel_) return;
        panel_->setGeometry(panel_->parentWidget()->rect());
        panel_->raise();
        panel_->show();
    }
    // Runs however the enclosing scope ends, including an early return or an exception.
    ~PanelCover() {
        if (panel_) panel_->hide();
    }
    // Not copyable, so each cover hides the panel exactly once.
    PanelCover(const PanelCover&) = delete;
    PanelCover& operator=(const PanelCover&) = delete;

private:
    QWidget* panel_;
};

}  // namespace

Tfm_Main::Tfm_Main(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("fm_Main"));
    setWindowTitle(QStringLiteral("蓝岭.进销存财务一体化管理软件"));
    setWindowIcon(desktopIcon(QStringLiteral("KC"), 32));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(0x8C, 0x9D, 0xB5));
    setCentralWidget(mdi_);
    ctx_.shell.setMdiArea(mdi_);
    Shell* shell = &ctx_.shell;
    // Clears the shell's pointer when the area is destroyed, so the shell never uses a deleted
    // area.
    connect(mdi_, &QObject::destroyed, this, [shell] { shell->setMdiArea(nullptr); });

    // A child of the MDI area, hidden except while a PanelCover is alive.
    pnl_Main = new QWidget(mdi_);
    pnl_Main->setObjectName(QStringLiteral("pnl_Main"));
    pnl_Main->setAutoFillBackground(true);
    pnl_Main->hide();

    // Five status panels; only the last gets stretch factor 1 and takes the spare width. Panels 0
    // and 2 hold fixed text, and fillStatusBar fills 1, 3 and 4.
    const int widths[5] = {200, 160, 120, 120, 250};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
    }
    panels_[0]->setText(QStringLiteral("蓝岭软件工作室"));
    panels_[2]->setText(QStringLiteral("版本：V.2012.02"));
    buildMenus();
}

// Without this, a windowListChanged signal during teardown could rebuild the list on a
// half-destroyed window.
Tfm_Main::~Tfm_Main() {
    // The child windows go with the main window: the window list no longer concerns it.
    disconnect(&ctx_.shell, nullptr, this, nullptr);
}

// Menus appear in the order their first action occurs in the table. Later actions with the same
// menu name join that menu, and submenus are found by the menu and submenu names joined together.
void Tfm_Main::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    bar->setNativeMenuBar(false);
    QHash<QString, QMenu*> menus;
    QHash<QString, QMenu*> submenus;
    for (const MainAction& a : mainActions()) {
        auto* act = new QAction(a.caption, this);
        act->setObjectName(a.name);
        act->setMenuRole(QAction::NoRole);
        actions_.insert(a.name, act);
        const QString name = a.name;
        // Only the name is captured; execute looks the action up again each time it fires.
        connect(act, &QAction::triggered, this, [this, name] { execute(name); });

        if (a.kind == ActionKind::Exit) {
            // The last entry of the bar is the exit action itself.
            bar->addAction(act);
            continue;
        }
        QMenu* menu = menus.value(a.menu);
        if (!menu) {
            menu = bar->addMenu(a.menu);
            menu->setObjectName(a.menu);
            // A hidden menu is still built with its actions; only its entry on the bar is
            // invisible.
            if (isHiddenMenu(a.menu)) menu->menuAction()->setVisible(false);
            menus.insert(a.menu, menu);
        }
        if (a.separator) menu->addSeparator();
        if (a.submenu.isEmpty()) {
            menu->addAction(act);
        } else {
            QMenu* sub = submenus.value(a.menu + a.submenu);
            if (!sub) {
                sub = menu->addMenu(a.submenu);
                submenus.insert(a.menu + a.submenu, sub);
            }
            sub->addAction(act);
        }
        // The menu holding the show-desktop action becomes the window menu; if several held one,
        // the last would win.
        if (a.kind == ActionKind::ShowDesktop) windowMenu_ = menu;
    }
    // The separator divides the fixed entries from the list of open windows appended after it.
    if (windowMenu_) {
        windowMenu_->addSeparator();
        connect(windowMenu_, &QMenu::aboutToShow, this, &Tfm_Main::rebuildWindowList);
        connect(&ctx_.shell, &Shell::windowListChanged, this, &Tfm_Main::rebuildWindowList);
    }
}

// Called both before the menu opens and whenever the shell's window list changes. Old entries are
// removed and deleted later, since this may run from one of their own signals.
void Tfm_Main::rebuildWindowList() {
    if (!windowMenu_) return;
    for (QAction* a : windowEntries_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowEntries_.clear();
    QWidget* active = mdi_->activeSubWindow() ? mdi_->activeSubWindow()->widget() : nullptr;
    for (const Shell::WindowEntry& e : ctx_.shell.windowEntries()) {
        auto* act = new QAction(e.caption, windowMenu_);
        act->setObjectName(QStringLiteral("barlst_Window"));
        act->setCheckable(true);
        act->setChecked(e.window == active);
        // A guarded pointer, so picking an entry whose window has closed since the list was built
        // does nothing.
        QPointer<QWidget> target = e.window;
        connect(act, &QAction::triggered, this, [this, target] {
            PanelCover cover(pnl_Main);
            if (target) ctx_.shell.activate(target);
        });
        windowMenu_->addAction(act);
        windowEntries_ << act;
    }
}

void Tfm_Main::fillStatusBar() {
    const Session& s = ctx_.session;
    panels_[1]->setText(QStringLiteral("当前数据库：") + s.DatabaseName.trimmed());
    panels_[3]->setText(QStringLiteral("操作员：") + s.OperatorName.trimmed());
    panels_[4]->setText(QStringLiteral("使用单位：") + s.CompanyName.trimmed());
}

// Actions that open a form are available only when their form class is registered; other kinds
// always are.
bool Tfm_Main::isAvailable(const QString& name) const {
    const MainAction* a = findMainAction(name);
    if (!a) return false;
    const bool needsForm = a->kind == ActionKind::Child || a->kind == ActionKind::Document || a->kind == ActionKind::ModalDocument ||
                           a->kind == ActionKind::Dialog;
    return !needsForm || FormRegistry::contains(a->formClass);
}

void Tfm_Main::applyRights() {
    for (const MainAction& a : mainActions()) {
        QAction* act = actions_.value(a.name);
        if (!act) continue;
        // Enabled when available and either no right is named or the context grants it.
        act->setEnabled(isAvailable(a.name) && (a.right.isEmpty() || ctx_.hasRight(a.right)));
    }
    // The desktop's entries are refreshed too, so they follow the same rights.
    if (auto* nav = qobject_cast<Tfm_Navigate*>(ctx_.shell.findChild(desktopChildName()))) nav->refreshEntries();
}

void Tfm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Runs once: the desktop opens before the rights are applied, so applyRights finds the
    // navigation child to refresh.
    if (shown_) return;
    shown_ = true;
    showDesktop();
    fillStatusBar();
    applyRights();
}

QWidget* Tfm_Main::showDesktop() {
    PanelCover cover(pnl_Main);
    QWidget* desktop =
        ctx_.shell.ShowChildForm([this] { return new Tfm_Navigate(ctx_, this); }, QStringLiteral("fm_Navigate"));
    // The desktop's frame offers the system menu, maximise and the (ignored)
    // close box, never minimise: a minimised desktop would leave an empty window.
    auto* sub = desktop ? qobject_cast<QMdiSubWindow*>(desktop->parentWidget()) : nullptr;
    // The property marks a frame already set up, so the flags and the minimise hook are set only
    // once per frame; later calls just return the desktop.
    if (sub && !sub->property("lnjxcDesktopFrame").toBool()) {
        sub->setProperty("lnjxcDesktopFrame", true);
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        connect(sub, &QMdiSubWindow::windowStateChanged, sub, [sub](Qt::WindowStates, Qt::WindowStates now) {
            // Deferred by a zero timer so the maximise runs after the minimise has completed.
            if (now & Qt::WindowMinimized) QTimer::singleShot(0, sub, [sub] { sub->showMaximized(); });
        });
        sub->showMaximized();
        mdi_->setActiveSubWindow(sub);
    }
    return desktop;
}

bool Tfm_Main::isDesktop(const QWidget* w) const {
    // Compared without regard to case, so a name that differs only in case still counts as the
    // desktop.
    return w && w->objectName().compare(desktopChildName(), Qt::CaseInsensitive) == 0;
}

void Tfm_Main::execute(const QString& name) {
    const MainAction* a = findMainAction(name);
    if (!a) return;
    switch (a->kind) {
    // Only child forms are covered by the blank panel; documents open in add mode with no record.
    case ActionKind::Child: {
        PanelCover cover(pnl_Main);
        ctx_.shell.ShowChildForm(ctx_, a->formClass, a->formName);
        break;
    }
    case ActionKind::Document:
        ctx_.shell.OpenDocument(ctx_, a->formClass, TOpenMode::Add, TRecordId::none(), this);
        break;
    case ActionKind::ModalDocument:
        ctx_.shell.OpenModalDocument(ctx_, a->formClass, TOpenMode::Add, TRecordId::none(), this);
        break;
    case ActionKind::Dialog:
        ctx_.shell.ShowModalForm(ctx_, a->formClass, this);
        break;
    case ActionKind::Backup:
        runBackup();
        break;
    case ActionKind::Restore:
        runRestore();
        break;
    case ActionKind::CloseCurrent:
        closeCurrent();
        break;
    case ActionKind::CloseAll:
        closeAll();
        break;
    case ActionKind::MinimizeAll:
        minimizeAll();
        break;
    case ActionKind::ShowDesktop:
        showDesktop();
        break;
    // Help does nothing.
    case ActionKind::Help:
        break;
    case ActionKind::Exit:
        if (confirmExit()) {
            // Set before terminating, so the close event that follows accepts without asking
            // again.
            leaving_ = true;
            AppControl::terminate();
        }
        break;
    }
}

void Tfm_Main::closeCurrent() {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // The desktop is never closed by these commands.
    if (sub && !isDesktop(sub->widget())) sub->close();
}

void Tfm_Main::closeAll() {
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    // Walks the list from its end, skipping the desktop.
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (!isDesktop((*it)->widget())) (*it)->close();
}

void Tfm_Main::minimizeAll() {
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (!isDesktop((*it)->widget())) (*it)->showMinimized();
}

bool Tfm_Main::confirmExit() {
    if (!Notifier::confirm(this, QStringLiteral("请确认是否退出系统"))) return false;
    const QString record = Paths::file(QStringLiteral("Record"));
    // On yes the Record folder is moved to the trash if it exists. The exit goes ahead whatever
    // the move returns.
    if (QDir(record).exists()) DeleteRecordFolder(record);
    return true;
}

bool Tfm_Main::DeleteRecordFolder(const QString& path) {
    // The user's trash lies in the desktop's data folder. Without one the
    // platform's fallback would build a trash of "files" and "info" folders in
    // whatever folder the program was started from: then nothing is moved.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a usable data folder (empty, relative, not a directory, or the root), nothing is
    // moved and false is returned.
    if (data.isEmpty() || !QDir::isAbsolutePath(data) || !QFileInfo(QDir::cleanPath(data)).isDir() ||
        QDir::cleanPath(data) == QDir::rootPath())
        return false;
    return QFile::moveToTrash(path);
}

void Tfm_Main::closeEvent(QCloseEvent* e) {
    // Once leaving_ is set, the window closes without asking.
    if (leaving_ || confirmExit()) {
        leaving_ = true;
        e->accept();
    } else {
        e->ignore();
    }
}

// ---------------------------------------------------------------- backup and restore

namespace {

// A progress window for the long database work; the window is modal, so nothing
// else can be started while it runs.
class WorkProgress {
public:
    // A range of 0 to 0 shows a busy indicator. There is no cancel button, and it appears at once.
    // Auto close and reset are off, so reaching 100 does not hide it. Processing events lets it
    // paint before the work starts.
    WorkProgress(QWidget* parent, const QString& text) : dlg_(text, QString(), 0, 0, parent) {
        dlg_.setWindowTitle(QStringLiteral("请稍候"));
        dlg_.setWindowModality(Qt::ApplicationModal);
        dlg_.setCancelButton(nullptr);
        dlg_.setMinimumDuration(0);
        dlg_.setAutoClose(false);
        dlg_.setAutoReset(false);
        dlg_.setMinimumWidth(360);
        dlg_.show();
        QCoreApplication::processEvents();
    }
    BackupService::Progress callback() {
        // A negative percent switches back to the busy indicator; otherwise the bar shows 0 to
        // 100. User input is excluded so no clicks reach other windows during the work. The
        // callback refers to this object, so it is valid only while the progress window lives.
        return [this](int percent) {
            if (percent < 0) {
                dlg_.setRange(0, 0);
            } else {
                dlg_.setRange(0, 100);
                dlg_.setValue(percent);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    QProgressDialog dlg_;
};

QString chooseFile(QWidget* parent, bool save) {
    QFileDialog dlg(parent, save ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"), BackupService::backupFolder());
    dlg.setObjectName(save ? QStringLiteral("dlg_Save") : QStringLiteral("dlg_Open"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("BAK"));
    dlg.setNameFilter(QStringLiteral("*.BAK (*.BAK *.bak)"));
    // The dialog's own overwrite question is off because backupTo asks itself.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    // Saving proposes a name built from the current time, with the BAK suffix.
    if (save) dlg.selectFile(BackupService::proposedBaseName(QDateTime::currentDateTime()) + QStringLiteral(".BAK"));
    // Cancelling returns an empty name, which both callers treat as nothing to do.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().constFirst().trimmed();
}

}  // namespace

void Tfm_Main::runBackup() {
    if (busy_) return;
    backupTo(chooseFile(this, true));
}

void Tfm_Main::backupTo(const QString& file) {
    if (busy_ || file.isEmpty()) return;
    if (QFile::exists(file) && !Notifier::confirm(this, QStringLiteral("备份文件已存在,请确认是否覆盖"))) return;
    busy_ = true;
    BackupOutcome outcome;
    {
        WorkProgress progress(this, QStringLiteral("正在备份数据,请稍候..."));
        outcome = BackupService(ctx_.dm).backup(file, progress.callback());
    }
    busy_ = false;
    Notifier::info(this, outcome.message);
}

void Tfm_Main::runRestore() {
    if (busy_) return;
    restoreFrom(chooseFile(this, false));
}

void Tfm_Main::restoreFrom(const QString& file) {
    if (busy_ || file.isEmpty()) return;
    if (!Notifier::confirm(this, QStringLiteral("请确认是否恢复数据"))) return;
    busy_ = true;
    BackupOutcome outcome;
    {
        WorkProgress progress(this, QStringLiteral("正在恢复数据,请稍候..."));
        outcome = BackupService(ctx_.dm).restore(file, progress.callback());
    }
    busy_ = false;
    Notifier::info(this, outcome.message);
    // When the restore asks for termination, leaving_ is set first so no exit question appears.
    if (outcome.terminate) {
        leaving_ = true;
        AppControl::terminate();
    }
}

}  // namespace lnjxc
