#pragma once
#include "frameworks/AppContext.h"
#include "shell/MainActions.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QMdiArea;
class QLabel;
class QMenu;

namespace lnjxc {

// The main window: parent of the list and query windows, the main menu with one
// action per function (enabled by the operator's rights), the window list, the
// status bar and the end of the program.
class Tfm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfm_Main(AppContext& ctx, QWidget* parent = nullptr);
    AppContext& ctx() const { return ctx_; }
    ~Tfm_Main() override;

    QMdiArea* mdiArea() const { return mdi_; }
    // Status bar panels 0..4.
    QLabel* statusPanel(int i) const { return i >= 0 && i < 5 ? panels_[i] : nullptr; }
    // Fills the panels from the login values.
    void fillStatusBar();

    // The action of that name ("act_CGGL"), or nullptr.
    QAction* action(const QString& name) const { return actions_.value(name); }
    // Runs an action's handler (the navigation desktop calls these after its own
    // right check; the action's enabled state does not apply).
    void execute(const QString& name);
    // False for an action whose form is not part of the program.
    bool isAvailable(const QString& name) const;
    // Enables each action that carries a right code exactly when the operator holds
    // it; an action whose form is not part of the program stays disabled.
    void applyRights();
    // Opens the navigation desktop, or brings it forward.
    QWidget* showDesktop();

    // Backup and restore once the file is chosen: the question, the work, the notice.
    void backupTo(const QString& file);
    void restoreFrom(const QString& file);

    // Asks the exit question; on Yes the folder `Record` goes to the trash. True on Yes.
    bool confirmExit();
    // Sends a folder to the user's trash. Where no trash can be found (no data
    // folder of the desktop) the folder is left in place; true when it was moved.
    static bool DeleteRecordFolder(const QString& path);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void rebuildWindowList();
    void closeCurrent();
    void closeAll();
    void minimizeAll();
    void runBackup();
    void runRestore();
    bool isDesktop(const QWidget* w) const;

    AppContext& ctx_;
    QMdiArea* mdi_ = nullptr;
    QWidget* pnl_Main = nullptr;
    QLabel* panels_[5] = {};
    QHash<QString, QAction*> actions_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowEntries_;
    bool shown_ = false;
    bool leaving_ = false;
    bool busy_ = false;
};

}  // namespace lnjxc
