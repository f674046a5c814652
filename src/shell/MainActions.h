#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {

// What a main-window action does when run.
enum class ActionKind {
    Child,        // a list, query or report form as a child window (ShowChildForm)
    Document,     // a new document: open mode Add, no record id yet, modeless, on top
    ModalDocument,  // the same shown modally, freed when closed (the service forms)
    Dialog,       // a modal dialog
    Backup,
    Restore,
    CloseCurrent,
    CloseAll,
    MinimizeAll,
    ShowDesktop,
    Help,         // does nothing
    Exit,
};

// One action of the main window, in menu order.
struct MainAction {
    QString name;       // "act_CGGL"
    QString menu;       // "【采购管理】"
    QString submenu;    // "采购汇总查询" for an entry of a sub-menu, else empty
    QString caption;    // "采购进货"
    bool separator;     // a separator stands above the entry
    QString right;      // the right code; empty for actions open to every operator
    ActionKind kind;
    QString formClass;  // the form it opens (Child, Document, Dialog, ShowDesktop)
    QString formName;   // the plain instance name of a child window ("fm_CGJHCX")
};

// Every action of the main window, in menu order.
const std::vector<MainAction>& mainActions();
// The entries of the menu bar that show, in order. The last one is the exit action itself.
const QStringList& mainMenus();
// A menu that exists with its actions but never shows (【维修管理】).
bool isHiddenMenu(const QString& menu);
// The action of that name, or nullptr.
const MainAction* findMainAction(const QString& name);

// The navigation desktop: its pages and the buttons and links on them.
struct DesktopPage {
    QString name;     // "CG"
    QString caption;  // "采购"
};
struct DesktopEntry {
    QString page;     // "CG"
    QString caption;  // "采购进货"
    QString right;    // the code asked at the click; empty for none
    QString action;   // the main window's action it runs
    bool link;        // a query link (nb_CX) rather than a function button (nb_YW)
};
const std::vector<DesktopPage>& desktopPages();
// The function buttons and query links of every page, page by page in order.
const std::vector<DesktopEntry>& desktopEntries();

// The name of the navigation desktop's child window.
inline QString desktopChildName() { return QStringLiteral("fm_Navigatechild"); }

}  // namespace lnjxc
